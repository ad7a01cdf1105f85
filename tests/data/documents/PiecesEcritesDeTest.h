/*
 * Sets up documents in two matching halves, rows in the base and records in memory, so that a test
 * can pass a record to the code it exercises and then read the effects back from the tables. A
 * test usually creates an article, enters stock for it, writes a header, adds lines to that
 * header's id and gathers them into a record. The depot, the supplier and the inherited customer
 * are shared by these steps, and one line counter runs through the whole test.
 */
#pragma once
// Documents of the effects tests: headers and lines written by SQL, their
// records built by hand with the stored ids, a depot, a supplier and
// stock-managed articles.
#include "core/Connexion.h"
#include "data/catalogue/Stocks.h"
#include "data/documents/Ventes.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

#include <functional>

namespace zov::test {

class PiecesEcrites : public DossierPieces {
protected:
    void SetUp() override
    {
        // Must run first: it prepares the base and creates the customer that sales headers use.
        DossierPieces::SetUp();
        FDepot = int32_t(Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('D1', 'D1', TRUE) "
                                                "RETURNING ID_DEPOT")));
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOURN', 'FOURNISSEUR')"));
        FFournisseur = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'FOURN'"));
        // The supplier needs a second row under the same id, so the id is read back before this
        // insert.
        Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {FFournisseur});
    }

    // Writes the row directly, with stock management on, where the inherited Article goes through
    // the article store. The code also serves as label.
    static int32_t ArticleStock(const char* code, const char* type = "UNITE", const char* valorisation = "PAMP",
                                bool prealable = false)
    {
        return int32_t(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK, VALORISATION, "
                                              "FABRICATION_PREALABLE) VALUES (?, ?, ?, TRUE, ?, ?) RETURNING ID_ARTICLE"),
                               {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(type),
                                QString::fromLatin1(valorisation), prealable}));
    }
    // Goes through the real stock movement code, in a transaction of its own. The entry is dated 1
    // March 2026, before the 10 March of the headers written below, so the stock is there before
    // the documents that draw on it.
    void Entrer(int32_t article, double quantite, const QString& lot = {}, DateHeure peremption = {})
    {
        TxAppelMouvement a;
        a.IdArticle = article;
        a.IdDepot = FDepot;
        a.Sens = 1;
        a.TypeMvt = QStringLiteral("ENTREE");
        a.Motif = QStringLiteral("ENTREE");
        a.DateMvt = DateHeure::Depuis(2026, 3, 1, 9);
        a.Quantite = quantite;
        a.NumeroLot = lot;
        a.Peremption = peremption;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(a); });
    }
    // The type chooses both the table and the third party: the supplier for a purchase, the
    // customer otherwise. The state is written as given by a plain insert, so a header marked
    // VALIDE has not gone through the validation code.
    qint64 Entete(const char* type, const char* numero, const char* etat = "VALIDE")
    {
        const QString t = QString::fromLatin1(type);
        return Inserer(QStringLiteral("INSERT INTO ") + TxPiecesVente::TableDuType(t)
                           + QStringLiteral(" (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, ID_DEPOT, DATE_PIECE) "
                                            "VALUES (?, ?, ?, ?, ?, '2026-03-10') RETURNING ID_PIECE"),
                       {t, QString::fromLatin1(numero), QString::fromLatin1(etat), TxPiecesVente::EstTypeAchat(t) ? FFournisseur : FClient,
                        FDepot});
    }
    // The stored line and its record.
    TxLigneVente Ligne(qint64 idPiece, int32_t article, double quantite, const TxLigneVente* origine = nullptr,
                       const char* typeLigne = "ARTICLE", int32_t ordreParent = 0)
    {
        TxLigneVente l;
        l.TypeLigne = QString::fromLatin1(typeLigne);
        l.IdArticle = article;
        l.Reference = Valeur(QStringLiteral("SELECT CODE FROM ARTICLES WHERE ID_ARTICLE = ?"), {article});
        l.Quantite = quantite;
        // The counter runs on across documents: after two lines in a first document, the first
        // line of the next one gets 3. Pass the parent's Ordre from its returned record as
        // ordreParent, not its position in the document.
        l.Ordre = ++FOrdre;
        l.OrdreParent = ordreParent;
        // The origin must already be stored, since its id is used to find the lines table and,
        // from there, the document it belongs to. Both ids go into the new row and the record.
        if (origine) {
            l.IdLigneOrigine = origine->Id;
            l.IdPieceOrigine = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_PIECE FROM ") + TxPiecesVente::TableLignesDeId(origine->Id)
                                                             + QStringLiteral(" WHERE ID_LIGNE = ?"),
                                                         {origine->Id});
        }
        // Table names cannot be bound as parameters, hence the concatenation. Missing origins and
        // parents are stored as NULL, not 0, while the record keeps its plain numbers.
        l.Id = Inserer(QStringLiteral("INSERT INTO ") + TxPiecesVente::TableLignesDeId(idPiece)
                           + QStringLiteral(" (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, QUANTITE, ID_LIGNE_ORIGINE, "
                                            "ID_PIECE_ORIGINE, ORDRE_PARENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_LIGNE"),
                       {idPiece, l.Ordre, l.TypeLigne, article, l.Reference, quantite,
                        l.IdLigneOrigine > 0 ? QVariant(l.IdLigneOrigine) : QVariant(),
                        l.IdPieceOrigine > 0 ? QVariant(l.IdPieceOrigine) : QVariant(),
                        ordreParent > 0 ? QVariant(ordreParent) : QVariant()});
        return l;
    }
    // Only the number is read back from the base; the other header values repeat what Entete
    // writes. The state is VALIDE whatever the stored row says, so a test that wrote another state
    // must change the record too. The type must be the one the header was created with.
    TxPieceVente Piece(const char* type, qint64 id, const QVector<TxLigneVente>& lignes)
    {
        TxPieceVente p;
        p.Vider();
        p.Id = id;
        p.Existant = true;
        p.TypePiece = QString::fromLatin1(type);
        p.Etat = QStringLiteral("VALIDE");
        p.Numero = Valeur(QStringLiteral("SELECT NUMERO FROM ") + TxPiecesVente::TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"), {id});
        p.IdTiers = p.EstAchat() ? FFournisseur : FClient;
        p.IdDepot = FDepot;
        p.DatePiece = DateHeure::Depuis(2026, 3, 10);
        p.Lignes = lignes;
        return p;
    }
    static void Dans(const std::function<void()>& f) { Connexion().DansTransaction(f); }
    double Physique(int32_t article) { return TxStocks::PhysiqueDepot(article, FDepot); }
    // Sums over the article's STOCK rows in every depot, unlike Physique, which looks at the test
    // depot. The column name goes straight into the SQL, so it must be a real column of STOCK.
    double Reliquat(const char* colonne, int32_t article)
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT SUM(") + QString::fromLatin1(colonne)
                                            + QStringLiteral(") FROM STOCK WHERE ID_ARTICLE = ?"),
                                        {article}, -1);
    }
    // Movements in another state than VALIDE are left out, and so is the stock brought in by
    // Entrer, which names no source document.
    int NbMouvements(qint64 idPiece)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? AND ETAT = 'VALIDE'"), {idPiece});
    }

    // The stored value as Firebird writes it as text; NULL gives "".
    static QString Colonne(qint64 idPiece, const char* colonne)
    {
        // A NULL and a stored empty text both come back as "", so this cannot tell them apart.
        // Firebird raises an error if the text is longer than the 40 characters of the cast.
        return Valeur(QStringLiteral("SELECT COALESCE(CAST(") + QString::fromLatin1(colonne)
                          + QStringLiteral(" AS VARCHAR(40)), '') FROM ")
                          + TxPiecesVente::TableDeId(idPiece) + QStringLiteral(" WHERE ID_PIECE = ?"),
                      {idPiece});
    }
    static QString Etat(qint64 idPiece) { return Colonne(idPiece, "ETAT"); }
    // Takes a line id, not a document id; the lines table is found from that id.
    static double Transformee(qint64 idLigne)
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE_TRANSFORMEE FROM ") + TxPiecesVente::TableLignesDeId(idLigne)
                                            + QStringLiteral(" WHERE ID_LIGNE = ?"),
                                        {idLigne}, -1);
    }

    int32_t FDepot = 0;
    int32_t FFournisseur = 0;
    // Last line order given out. GoogleTest builds a new fixture object for each test, so
    // numbering starts again at 1 there.
    int32_t FOrdre = 0;
};

} // namespace zov::test
