/*
 * Checks the operations that change a stored document after it has been entered: reassignment to
 * another user, touch-up of a validated invoice, follow-up state, deletion, new version, copy, and
 * the choice of a recipient address. Rows are put in place with plain SQL, one of the P functions
 * is called, then the result is read back both from the object in memory and from the table.
 * Refusals are compared by their full message, so a reworded message fails here. The session, the
 * clock and the copy hooks outlive a single test and have to be put back after use.
 */
#include "core/Session.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/CompteDeSession.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Fixture that adds raw header and line inserts to DossierPieces. The helpers bypass the business
// functions, so a test can start from states those functions would refuse to produce, such as a
// quote already at version 99.
class RetouchesPiece : public DossierPieces {
protected:
    void TearDown() override
    {
        // The session and the fixed clock are not members of the fixture, so they would leak into
        // the next test. Both are reset before the base class tears down its own part; an empty
        // DateHeure removes the time set by DefinirMaintenant.
        Session().Fermer();
        P::DefinirMaintenant(DateHeure());
        DossierPieces::TearDown();
    }

    // A header of the kind with the columns given; its id.
    qint64 Piece(const char* type, const QString& colonnes = {}, const QVariantList& valeurs = {})
    {
        const QString t = QString::fromLatin1(type);
        QString marques;
        // One extra mark per value, so colonnes must name exactly as many columns as valeurs
        // holds. With "NUMERO, ETAT" and two values the marks are ", ?, ?", which makes four
        // columns and four marks with the two fixed ones.
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            marques += QStringLiteral(", ?");
        // A purchase kind gets the supplier and any other kind the customer. FFournisseur() may
        // itself insert a row, which happens here, before the header is written.
        QVariantList p{t, P::EstTypeAchat(t) ? FFournisseur() : FClient};
        p << valeurs;
        return Inserer(QStringLiteral("INSERT INTO %1 (TYPE_PIECE, ID_TIERS%2) VALUES (?, ?%3) RETURNING ID_PIECE")
                           .arg(P::TableDuType(t), colonnes.isEmpty() ? QString() : QStringLiteral(", ") + colonnes, marques),
                       p);
    }
    // Needs only the document id: TableLignesDeId picks the sales or purchase line table from it.
    // The same rule holds as for Piece(), one value for each extra column, in the same order.
    static qint64 Ligne(qint64 idPiece, int ordre, const char* reference, const QString& colonnes = {},
                        const QVariantList& valeurs = {})
    {
        QString marques;
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            marques += QStringLiteral(", ?");
        QVariantList p{idPiece, ordre, QString::fromLatin1(reference)};
        p << valeurs;
        return Inserer(QStringLiteral("INSERT INTO %1 (ID_PIECE, ORDRE, REFERENCE%2) VALUES (?, ?, ?%3) RETURNING ID_LIGNE")
                           .arg(P::TableLignesDeId(idPiece), colonnes.isEmpty() ? QString() : QStringLiteral(", ") + colonnes,
                                marques),
                       p);
    }
    // The supplier is created on first use, so tests without purchases leave TIERS as the base
    // fixture filled it. Later calls return the id kept in FIdFournisseur; a second insert would
    // make a second 'FOURN'.
    int32_t FFournisseur()
    {
        if (FIdFournisseur == 0) {
            Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOURN', 'FOURNISSEUR')"));
            FIdFournisseur = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'FOURN'"));
        }
        return FIdFournisseur;
    }
    // A null nom is stored as SQL NULL, not as an empty string, which is how a test gets a user
    // known by its code alone.
    int32_t Utilisateur(const char* code, const char* nom)
    {
        return int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES (?, ?) RETURNING ID_UTILISATEUR"),
                               {QString::fromLatin1(code), nom ? QVariant(QString::fromLatin1(nom)) : QVariant()}));
    }
    // Opens the session on a user built in memory with just an id, a code and the administrator
    // flag. The session must be open before AlignerCompteSurSession(), which works from it.
    void OuvrirSession(int32_t id, bool admin)
    {
        TxUtilisateur u;
        u.Id = id;
        u.Code = QStringLiteral("U%1").arg(id);
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        // The dossier's account as the session holds it: reassigning reads it again.
        AlignerCompteSurSession();
    }
    // Reads one header column as text. NULL comes back as an empty string, so a test using it
    // cannot tell the two apart, and the cast limits it to values of at most 60 characters.
    static QString Col(qint64 id, const char* colonne)
    {
        return Valeur(QStringLiteral("SELECT COALESCE(CAST(%1 AS VARCHAR(60)), '') FROM %2 WHERE ID_PIECE = ?")
                          .arg(QString::fromLatin1(colonne), P::TableDeId(id)),
                      {id});
    }
    // A validated sales invoice with its billing address.
    qint64 FactureValidee()
    {
        // The two blanks before the street are deliberate: the touch-up test relies on them to
        // show that leading and trailing blanks are treated differently.
        return Piece("FACCLI",
                     QStringLiteral("NUMERO, ETAT, VALIDEE_LE, DATE_PIECE, FACT_NOM, FACT_ADRESSE, FACT_CODE_POSTAL, FACT_VILLE, NOTE"),
                     {QStringLiteral("FA-1"), QStringLiteral("VALIDE"), QStringLiteral("2026-03-01 10:00:00"),
                      QStringLiteral("2026-03-01"), QStringLiteral("Dupont"), QStringLiteral("  3 rue Haute"),
                      QStringLiteral("75001"), QStringLiteral("Paris"), QStringLiteral("Note")});
    }

    // 0 means not created yet. GoogleTest builds a new fixture object for each test, so the cached
    // id never carries over.
    int32_t FIdFournisseur = 0;
};

TEST_F(RetouchesPiece, ReaffecterDemandeUnAdministrateurEtLaVersion)
{
    const int32_t a = Utilisateur("A", "Alice");
    // No name on purpose: the label shown after the reassignment then has to fall back on the
    // code.
    const int32_t b = Utilisateur("B", nullptr);
    const qint64 id = Piece("DEVCLI", QStringLiteral("ID_UTILISATEUR"), {a});
    TxPieceVente p = P::Charger(id);

    // The user of this session is the one the quote already belongs to, so the refusal shows that
    // owning a document does not give the right to hand it over.
    OuvrirSession(a, false);
    EXPECT_EQ(Refus([&] { P::ReaffecterUtilisateur(p, b); }),
              u"Seul un administrateur réaffecte un document à un autre utilisateur.");
    OuvrirSession(a, true);
    TxPieceVente neuve = P::Nouvelle(QStringLiteral("DEVCLI"));
    EXPECT_EQ(Refus([&] { P::ReaffecterUtilisateur(neuve, b); }), u"Enregistrez d'abord le document.");

    // Taken before the call because ReaffecterUtilisateur updates p in place. The object and the
    // row must both end one higher, or the next call with the same p would be refused as out of
    // date.
    const int32_t version = p.VersionLigne;
    P::ReaffecterUtilisateur(p, b);
    EXPECT_EQ(Col(id, "ID_UTILISATEUR"), QString::number(b));
    EXPECT_EQ(p.IdUtilisateur, b);
    EXPECT_EQ(p.NomUtilisateur, u"B"); // no name: the code
    EXPECT_EQ(p.VersionLigne, version + 1);
    EXPECT_EQ(Col(id, "VERSION_LIGNE"), QString::number(version + 1));

    // User 0 means nobody: the column is emptied and the name in memory is cleared with it.
    P::ReaffecterUtilisateur(p, 0);
    EXPECT_EQ(Col(id, "ID_UTILISATEUR"), u"");
    EXPECT_EQ(p.IdUtilisateur, 0);
    EXPECT_TRUE(p.NomUtilisateur.isEmpty());

    // Stands for another workstation that loaded the document earlier. After two reassignments p
    // is at version + 2, so this copy holds version + 1 and no longer matches the row.
    TxPieceVente ancienne = p;
    ancienne.VersionLigne -= 1;
    EXPECT_EQ(Refus([&] { P::ReaffecterUtilisateur(ancienne, a); }),
              u"Ce document a été modifié sur un autre poste : rechargez-le avant de le réaffecter.");
    EXPECT_EQ(Col(id, "ID_UTILISATEUR"), u"");
}

TEST_F(RetouchesPiece, RetoucheDUneFactureDeposee)
{
    const qint64 id = FactureValidee();
    // What makes the invoice count as sent is an outgoing flow, 'EMIS', with a deposit time. The
    // next test stores the same row with 'RECU' and gets the opposite answer.
    Ecrire(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS, DEPOSE_LE) VALUES (?, 'EMIS', CURRENT_TIMESTAMP)"), {id});
    ASSERT_TRUE(P::EmiseElectroniquement(id));
    TxPieceVente p = P::Charger(id);
    ASSERT_TRUE(P::Retouchable(p));

    // The note may still change after the deposit. The address is altered only by blanks at its
    // end, which must neither trigger the refusal nor reach the column.
    p.Note = QStringLiteral("Nouvelle note");
    p.Facturation.Adresse = QStringLiteral("  3 rue Haute   "); // trailing blanks do not count
    const int32_t version = p.VersionLigne;
    P::Retoucher(p);
    EXPECT_EQ(p.VersionLigne, version + 1);
    EXPECT_FALSE(p.ModifieLe.EstVide());
    EXPECT_EQ(Col(id, "NOTE"), u"Nouvelle note");
    EXPECT_EQ(Col(id, "FACT_ADRESSE"), u"  3 rue Haute");

    const QString depose = QStringLiteral("Cette facture est déposée en facture électronique : ses adresses ne changent plus.");
    // Each refused edit is made on its own copy. p keeps its accepted contents and current
    // version, so a refusal can only come from the one field changed.
    TxPieceVente cp = p;
    cp.Facturation.CodePostal = QStringLiteral("75002");
    EXPECT_EQ(Refus([&] { P::Retoucher(cp); }), depose);
    TxPieceVente tete = p;
    tete.Facturation.Adresse = QStringLiteral("3 rue Haute"); // leading blanks do
    EXPECT_EQ(Refus([&] { P::Retoucher(tete); }), depose);
    EXPECT_EQ(Col(id, "FACT_CODE_POSTAL"), u"75001");

    // Only the note differs here, which is allowed on a deposited invoice, so the message must
    // come from the version check and not from the address check.
    TxPieceVente ancienne = p;
    ancienne.VersionLigne -= 1;
    ancienne.Note = QStringLiteral("Perdue");
    EXPECT_EQ(Refus([&] { P::Retoucher(ancienne); }),
              u"Ce document a été modifié par un autre poste : rechargez-le avant de le retoucher.");
    EXPECT_EQ(Col(id, "NOTE"), u"Nouvelle note");
}

TEST_F(RetouchesPiece, RetoucheDUneFactureNonDeposeeEcritLesAdresses)
{
    const qint64 id = FactureValidee();
    // A received flow does not lock the invoice, even with a deposit time, so the address changes
    // below are written.
    Ecrire(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS, DEPOSE_LE) VALUES (?, 'RECU', CURRENT_TIMESTAMP)"), {id});
    EXPECT_FALSE(P::EmiseElectroniquement(id));
    TxPieceVente p = P::Charger(id);
    p.Facturation.CodePostal = QStringLiteral("75002");
    p.Livraison.Ville = QStringLiteral("Lyon");
    P::Retoucher(p);
    EXPECT_EQ(Col(id, "FACT_CODE_POSTAL"), u"75002");
    EXPECT_EQ(Col(id, "LIVR_VILLE"), u"Lyon");

    // The quote is validated just like the invoice, so it is its kind that gets it refused, not
    // its state.
    const qint64 devis = Piece("DEVCLI", QStringLiteral("NUMERO, ETAT"), {QStringLiteral("DE-1"), QStringLiteral("VALIDE")});
    TxPieceVente d = P::Charger(devis);
    EXPECT_EQ(Refus([&] { P::Retoucher(d); }),
              u"Seule une facture, un avoir ou un acompte de vente validés se retouchent ainsi.");
}

TEST_F(RetouchesPiece, SuiviRefuseRemplaceEtLesCodesInconnus)
{
    // PoserSuivi accepts only codes it knows, so RELANCE is declared first. XYZ stays undeclared
    // for the refusal below.
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE) VALUES ('RELANCE', 'Relancé')"));
    const qint64 id = Piece("DEVCLI", QStringLiteral("NUMERO, ETAT, SUIVI"),
                            {QStringLiteral("DE-1"), QStringLiteral("VALIDE"), QStringLiteral("ATTENTE")});
    // The first two cases show that the reserved code is recognised whatever its case and outer
    // blanks. An empty code is not a way to clear the state: it is looked up like any other, and
    // the message then has nothing between "suivi" and the full stop.
    const struct {
        const char* code;
        const char* message;
    } cas[] = {{"remplace", "Le suivi Remplacée se pose par Nouvelle version, pas à la main."},
               {" REMPLACE ", "Le suivi Remplacée se pose par Nouvelle version, pas à la main."},
               {"XYZ", "Aucun état de suivi XYZ."},
               {"", "Aucun état de suivi ."}};
    for (const auto& c : cas)
        EXPECT_EQ(Refus([&] { P::PoserSuivi(id, QString::fromUtf8(c.code), {}); }), QString::fromUtf8(c.message)) << c.code;
    EXPECT_EQ(Col(id, "SUIVI"), u"ATTENTE");

    // The code is stored trimmed, while the free note keeps its blanks exactly as typed.
    P::PoserSuivi(id, QStringLiteral(" RELANCE "), QStringLiteral(" appelé "));
    EXPECT_EQ(Col(id, "SUIVI"), u"RELANCE");
    EXPECT_EQ(Col(id, "SUIVI_NOTE"), u" appelé ");
    EXPECT_EQ(Refus([&] { P::PoserSuivi(id + 1000, QStringLiteral("RELANCE"), {}); }), u"Ce document n'existe plus.");

    // Set by SQL because PoserSuivi refuses this code, as checked above. Once a quote is replaced,
    // even a valid state is turned down.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'REMPLACE' WHERE ID_PIECE = ?"), {id});
    EXPECT_EQ(Refus([&] { P::PoserSuivi(id, QStringLiteral("RELANCE"), {}); }),
              u"Cette version du devis est remplacée par la suivante : elle ne se modifie plus.");
}

TEST_F(RetouchesPiece, SupprimerNeSupprimeQueLesBrouillons)
{
    const qint64 numerote = Piece("BLCLI", QStringLiteral("NUMERO, ETAT"), {QStringLiteral("BL-1"), QStringLiteral("VALIDE")});
    EXPECT_EQ(Refus([&] { P::Supprimer(numerote); }),
              u"Un document numéroté ne se supprime pas : son suivi passe annulé, et il reste dans l'historique.");
    EXPECT_EQ(Col(numerote, "ETAT"), u"VALIDE");

    // A draft without a number, given one line so that the deletion can be seen to clear the line
    // table as well as the header.
    const qint64 brouillon = Piece("BLCLI", QStringLiteral("ETAT"), {QStringLiteral("BROUILLON")});
    Ligne(brouillon, 1, "A");
    P::Supprimer(brouillon);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {brouillon}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {brouillon}), 0);
    P::Supprimer(brouillon); // gone already: nothing to do
}

TEST_F(RetouchesPiece, NouvelleVersionDUnDevis)
{
    const QString colonnes = QStringLiteral("NUMERO, ETAT, INDICE, OBJET, SUIVI_NOTE, DATE_PIECE");
    // v2 and v3 share the number DE-5 and differ by INDICE, which decides which one is the latest.
    // v2 is not marked as replaced, so its refusal rests on the existence of version 3 alone.
    const qint64 v2 = Piece("DEVCLI", colonnes,
                            {QStringLiteral("DE-5"), QStringLiteral("VALIDE"), 2, QStringLiteral("Pare-brise"),
                             QStringLiteral("x"), QStringLiteral("2026-01-02")});
    const qint64 v3 = Piece("DEVCLI", colonnes,
                            {QStringLiteral("DE-5"), QStringLiteral("VALIDE"), 3, QStringLiteral("Pare-brise"),
                             QStringLiteral("note"), QStringLiteral("2026-01-02")});
    // Inserted in reverse, so the A then B order expected in the new version has to come from
    // ORDRE and not from the line ids.
    Ligne(v3, 2, "B", QStringLiteral("QUANTITE"), {2});
    Ligne(v3, 1, "A", QStringLiteral("QUANTITE"), {1});

    EXPECT_EQ(Refus([&] { P::NouvelleVersion(v2); }), u"Seule la dernière version d'un devis prend une version suivante.");
    QVector<std::pair<qint64, qint64>> copies;
    // All the hooks append to one list. Three equal pairs (v3, v4) therefore prove three calls,
    // each with the source first and the new document second.
    P::DefinirAppuisCopieVehicules({[&](qint64 a, qint64 b) { copies.push_back({a, b}); },
                                    [&](qint64 a, qint64 b) { copies.push_back({a, b}); }});
    xModuleNouvelleVersion = [&](qint64 a, qint64 b) { copies.push_back({a, b}); };
    const qint64 v4 = P::NouvelleVersion(v3);
    // The lambdas hold a reference to the local copies, so they must be removed before the test
    // ends. It is done ahead of ASSERT_GT, which leaves the function at once when it fails.
    P::DefinirAppuisCopieVehicules({});
    xModuleNouvelleVersion = nullptr;
    ASSERT_GT(v4, v3);
    // Vehicles, planned work and the vehicle-trade data follow a sales quote.
    EXPECT_EQ(copies, (QVector<std::pair<qint64, qint64>>(3, {v3, v4})));
    const TxPieceVente n = P::Charger(v4);
    // The version goes from 3 to 4 and is shown on two digits after the number, DE-5.04. The
    // object is carried over, while the follow-up state, its note and the dates start afresh, with
    // 30 days of validity from today.
    EXPECT_EQ(n.Indice, 4);
    EXPECT_EQ(n.NumeroAffiche(), u"DE-5.04");
    EXPECT_EQ(n.Etat, u"VALIDE");
    EXPECT_EQ(n.Suivi, u"ATTENTE");
    EXPECT_TRUE(n.SuiviNote.isEmpty());
    EXPECT_EQ(n.Objet, u"Pare-brise");
    EXPECT_EQ(n.DatePiece, DateHeure::Aujourdhui());
    EXPECT_EQ(n.DateValidite, DateHeure::Aujourdhui() + 30);
    ASSERT_EQ(n.Lignes.size(), 2);
    EXPECT_EQ(n.Lignes[0].Reference, u"A");
    EXPECT_EQ(n.Lignes[1].Reference, u"B");
    EXPECT_EQ(Col(v3, "SUIVI"), u"REMPLACE");
    // v3 was the latest until this call and is now marked REMPLACE, hence a different message from
    // the one v2 got.
    EXPECT_EQ(Refus([&] { P::NouvelleVersion(v3); }), u"Cette version est déjà remplacée : la nouvelle version part de la dernière.");
    EXPECT_EQ(Refus([&] { P::PoserSuivi(v3, QStringLiteral("ATTENTE"), {}); }),
              u"Cette version du devis est remplacée par la suivante : elle ne se modifie plus.");

    // 99 is the last version allowed, so the refusal is expected on the step from 99 to 100.
    const qint64 v99 = Piece("DEVCLI", QStringLiteral("NUMERO, ETAT, INDICE"), {QStringLiteral("DE-6"), QStringLiteral("VALIDE"), 99});
    EXPECT_EQ(Refus([&] { P::NouvelleVersion(v99); }), u"Un devis ne prend pas plus de 99 versions.");
    // Each document fails one condition only: the first is a quote but already transferred, the
    // second is validated but not a quote.
    const qint64 transfere = Piece("DEVCLI", QStringLiteral("NUMERO, ETAT"), {QStringLiteral("DE-7"), QStringLiteral("TRANSFORME")});
    const qint64 commande = Piece("CDECLI", QStringLiteral("NUMERO, ETAT"), {QStringLiteral("CC-7"), QStringLiteral("VALIDE")});
    for (qint64 id : {transfere, commande})
        EXPECT_EQ(Refus([&] { P::NouvelleVersion(id); }), u"Seul un devis numéroté et non transféré prend une nouvelle version.");
    // One row for DE-6 and one for DE-7: a refused call must leave no half-made version behind.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE NUMERO IN ('DE-6', 'DE-7')")), 2);
}

TEST_F(RetouchesPiece, NouvelleVersionDUneDemandeDePrix)
{
    // INDICE is not given here, yet the next version is 2, so a document without an explicit
    // version counts as the first.
    const qint64 id = Piece("DEMPRX", QStringLiteral("NUMERO, ETAT, OBJET"),
                            {QStringLiteral("DP-3"), QStringLiteral("VALIDE"), QStringLiteral("Pneus")});
    Ligne(id, 1, "P1", QStringLiteral("QUANTITE"), {4});
    int appels = 0;
    // Both hooks feed one counter that must stay at 0: a price request lives in the purchase
    // tables, and the vehicle copies are for sales quotes.
    P::DefinirAppuisCopieVehicules({[&](qint64, qint64) { ++appels; }, [&](qint64, qint64) { ++appels; }});
    const qint64 n = P::NouvelleVersion(id);
    P::DefinirAppuisCopieVehicules({});
    EXPECT_TRUE(P::EstIdAchat(n));
    EXPECT_EQ(appels, 0); // header and lines only
    EXPECT_EQ(Col(n, "INDICE"), u"2");
    EXPECT_EQ(Col(n, "OBJET"), u"Pneus");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT_LIGNES WHERE ID_PIECE = ? AND REFERENCE = 'P1' AND QUANTITE = 4"),
                     {n}),
              1);
    EXPECT_EQ(Col(id, "SUIVI"), u"REMPLACE");
}

TEST_F(RetouchesPiece, CopieEstUnBrouillonDuJourSansOrigine)
{
    // Fixed in mid-December so that the validity crosses the year: 16 days to the 31st and 14 more
    // make the 30 days end on 14 January 2027. TearDown() releases the clock.
    P::DefinirMaintenant(DateHeure::Depuis(2026, 12, 15, 9, 30));
    const qint64 source = Piece("CDECLI", QStringLiteral("NUMERO, ETAT"), {QStringLiteral("CC-1"), QStringLiteral("VALIDE")});
    const qint64 srcLigne = Ligne(source, 1, "A", QStringLiteral("QUANTITE, PRIX_UNITAIRE_HT"), {5, 10});
    // Each field a copy has to reset is given a telling value here: number, state, origin,
    // follow-up, note and date. A field left out of the reset would show in the checks below.
    const qint64 id = Piece("ORCLI", QStringLiteral("NUMERO, ETAT, ID_PIECE_ORIGINE, SUIVI, SUIVI_NOTE, DATE_PIECE"),
                            {QStringLiteral("OR-4"), QStringLiteral("TRANSFORME"), source, QStringLiteral("RELANCE"),
                             QStringLiteral("vu"), QStringLiteral("2026-02-01")});
    // The line is linked to its origin, 3 of 5 transferred and marked as closed. The copy must
    // keep the quantity and the price but drop all of that.
    Ligne(id, 1, "A",
          QStringLiteral("QUANTITE, PRIX_UNITAIRE_HT, ID_PIECE_ORIGINE, ID_LIGNE_ORIGINE, QUANTITE_TRANSFORMEE, SOLDE"),
          {5, 10, source, srcLigne, 3, true});

    // The copy is only an object in memory, with Id 0 and Existant false; it has no row until it
    // is saved.
    const TxPieceVente c = P::Copier(id);
    EXPECT_EQ(c.Id, 0);
    EXPECT_FALSE(c.Existant);
    EXPECT_EQ(c.Etat, u"BROUILLON");
    EXPECT_TRUE(c.Numero.isEmpty());
    EXPECT_EQ(c.Suivi, u"ATTENTE");
    EXPECT_TRUE(c.SuiviNote.isEmpty());
    EXPECT_EQ(c.DatePiece, DateHeure::Depuis(2026, 12, 15));
    EXPECT_EQ(c.DateValidite, DateHeure::Depuis(2027, 1, 14));
    EXPECT_EQ(c.IdPieceOrigine, 0);
    EXPECT_EQ(c.IdTiers, FClient);
    ASSERT_EQ(c.Lignes.size(), 1);
    EXPECT_EQ(c.Lignes[0].Id, 0);
    EXPECT_EQ(c.Lignes[0].IdPieceOrigine, 0);
    EXPECT_EQ(c.Lignes[0].IdLigneOrigine, 0);
    EXPECT_EQ(c.Lignes[0].QuantiteTransformee, 0);
    EXPECT_FALSE(c.Lignes[0].Solde);
    // 5 at 10 gives 50, so the total is already worked out on the copy before any save.
    EXPECT_EQ(c.TotalHtLignes, M("50"));
    EXPECT_EQ(Refus([&] { P::Copier(id + 1000); }), u"Ce document n'existe plus.");
}

TEST_F(RetouchesPiece, CourrielDuContactSinonDuPremierContactActif)
{
    // Adds a contact to the customer and returns its id. A null email is stored as NULL, a case
    // distinct from the blank one below.
    const auto contact = [&](const char* email, bool actif) {
        return int32_t(Inserer(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, EMAIL, ACTIF) VALUES (?, ?, ?) "
                                              "RETURNING ID_CONTACT"),
                               {FClient, email ? QVariant(QString::fromLatin1(email)) : QVariant(), actif}));
    };
    const int32_t sans = contact(nullptr, true);
    // The order of these inserts matters, as the first usable contact wins. The inactive one and
    // the blank one are passed over, and the address found is returned without its outer blanks.
    contact("inactif@x.fr", false);
    contact("  ", true);
    contact(" premier@x.fr ", true);
    contact("second@x.fr", true);
    TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = FClient;
    p.Facturation.IdContact = sans;
    EXPECT_EQ(P::CourrielDestinataire(p), u"premier@x.fr");
    // This contact is inactive and is still used: the active flag only counts when searching for a
    // substitute, not for a contact named on the document.
    p.Facturation.IdContact = contact("direct@x.fr", false);
    EXPECT_EQ(P::CourrielDestinataire(p), u"direct@x.fr");
    p.Facturation.IdContact = 0;
    p.IdTiers = 0;
    EXPECT_TRUE(P::CourrielDestinataire(p).isEmpty());
}

} // namespace
