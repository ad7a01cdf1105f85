/*
 * Extends the Catalogue fixture with depots, articles, suppliers and stock. The helpers return
 * identifiers that feed one another: those from Depot and the article helpers go into Entrer, and
 * then into Lot or Physique to read the result. Ranges, articles and movements are saved through
 * the program's own classes, while depots, suppliers and a few article settings are written
 * directly in SQL.
 */
#pragma once
// The small dossier of the stock document and stock-taking tests: three
// depots (D1 principal), articles saved through the store, suppliers, stock
// brought in by movements, and the movements a document recorded.
#include "core/ErreursBase.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "tests/data/catalogue/CatalogueDeTest.h"

namespace zov::test {

class StockPieces : public Catalogue {
protected:
    void SetUp() override
    {
        // Must come first: it prepares the database and the VAT codes before anything is added.
        Catalogue::SetUp();
        D1 = Depot("D1");
        D2 = Depot("D2");
        D3 = Depot("D3");
        Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {D1});
    }

    static int32_t Depot(const char* code)
    {
        Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES (?, ?, TRUE)"),
               {QString::fromLatin1(code), QString::fromLatin1(code)});
        // The identifier is found again by code, so a test should give each depot a code of its
        // own.
        return Compte(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = ?"), {QString::fromLatin1(code)});
    }
    // An article followed by batch.
    static int32_t ArticleLot(const char* code)
    {
        const int32_t id = Article(code);
        // The article is saved as an ordinary one first, then switched directly in the table.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET VALORISATION = 'LOT' WHERE ID_ARTICLE = ?"), {id});
        return id;
    }
    // A ranged article: sizes 35 and 36 by the colour Bleu.
    static int32_t ArticleAGammes(const char* code)
    {
        // Saves one range and returns its identifier. Each line takes its name in capitals as its
        // code: "Bleu" gives BLEU.
        const auto gamme = [](const char* g, std::initializer_list<const char*> noms) {
            TxGamme x = TxGammes::Nouvelle();
            x.Code = QString::fromLatin1(g);
            for (const char* n : noms) {
                TxLigneGamme l;
                l.Code = QString::fromUtf8(n).toUpper();
                l.Nom = QString::fromUtf8(n);
                x.Lignes.push_back(l);
            }
            return TxGammes::Enregistrer(x);
        };
        const int32_t tailles = gamme("TAILLE", {"35", "36"});
        const int32_t couleurs = gamme("COULEUR", {"Bleu"});
        const int32_t id = Article(code);
        // Both ranges must be saved by now, because the article refers to them by identifier.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET TYPE_ARTICLE = 'GAMME', ID_GAMME_1 = ?, ID_GAMME_2 = ? WHERE ID_ARTICLE = ?"),
               {tailles, couleurs, id});
        return id;
    }
    // The name is stored on the main billing address, not in TIERS, so a supplier with a name
    // needs both rows.
    static int32_t Fournisseur(const char* code, const char* nom, bool actif = true)
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES (?, 'FOURNISSEUR', ?)"),
               {QString::fromLatin1(code), actif});
        const int32_t id = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)});
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"),
               {id, QString::fromUtf8(nom)});
        return id;
    }
    // Brought in by an entry movement of its own, dated in the past.
    static TxResultatMouvement Entrer(int32_t article, int32_t depot, double quantite, const QString& lot = {},
                                      const QString& serie = {}, int32_t g1 = 0, int32_t g2 = 0)
    {
        // Adds quantity to the depot at a unit value of 2. The two range lines stay at 0 for an
        // article without ranges.
        TxAppelMouvement a;
        a.IdArticle = article;
        a.IdDepot = depot;
        a.IdLigneGamme1 = g1;
        a.IdLigneGamme2 = g2;
        a.Sens = 1;
        a.TypeMvt = a.Motif = QStringLiteral("ENTREE");
        a.DateMvt = DateHeure::Depuis(2026, 3, 2, 10);
        a.Quantite = quantite;
        a.Valorisation = M("2");
        a.NumeroLot = lot;
        a.NumeroSerie = serie;
        TxResultatMouvement r;
        // The movement has its own transaction, which ends before the result is returned, so later
        // steps find the stock in place.
        Connexion().DansTransaction([&] { r = TxStocks::Mouvementer(a); });
        return r;
    }
    // Returns 0 when there is no such batch. The search includes the depot, so the same number in
    // two depots means two different identifiers.
    static int64_t Lot(int32_t article, int32_t depot, const char* numero)
    {
        return Connexion().ScalaireEntier(
            QStringLiteral("SELECT ID_LOT FROM ARTICLES_LOTS WHERE ID_ARTICLE = ? AND ID_DEPOT = ? AND NUMERO_LOT = ?"),
            {article, depot, QString::fromLatin1(numero)}, 0);
    }
    static double Physique(int32_t article, int32_t depot) { return TxStocks::PhysiqueDepot(article, depot); }
    // With idLot left at 0, the batch is designated by its number alone.
    static TxVentilation Ventilation(double quantite, const QString& numeroLot, int64_t idLot = 0)
    {
        TxVentilation v;
        v.Quantite = quantite;
        v.NumeroLot = numeroLot;
        v.IdLot = idLot;
        return v;
    }
    // The last value handed out by the counter's current series.
    static QString Compteur(const char* code)
    {
        // Gives "0", not an empty text, when the counter has no series yet.
        return Valeur(QStringLiteral("SELECT COALESCE(MAX(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = ?"),
                      {QString::fromLatin1(code)});
    }
    // The custom exception of a database refusal, "<rien>" when none.
    static QString ExceptionBase(const std::function<void()>& f)
    {
        // The order of the handlers matters: the program's own EZov errors are passed on, so that
        // they are not reported as a database refusal. Another failure returns its own text, which
        // then shows in the failed comparison.
        try {
            f();
        } catch (const EZov&) {
            throw;
        } catch (const std::exception& e) {
            return EstErreurBase(e) ? NomExceptionBase(e) : QString::fromUtf8(e.what());
        }
        return QStringLiteral("<rien>");
    }

    // Depot identifiers, filled in by SetUp for each test.
    int32_t D1 = 0, D2 = 0, D3 = 0;
};

} // namespace zov::test
