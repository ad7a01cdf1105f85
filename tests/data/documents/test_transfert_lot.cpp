/*
 * Checks the batch transfer of source documents, such as delivery notes or goods receipts, into
 * invoices or orders, by building real rows, running the transfer and reading both the returned
 * results and the stored documents. Requests go in as a list and one result comes back for each,
 * in the same order, so the assertions match them by index. Sources are saved first, since the
 * transfer takes only their ids. The tests share one fixture, which seeds payment modes and a
 * second client, and the module hooks are globals that it clears after every test.
 */
#include "data/documents/TransfertLot.h"

#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/Outils.h"

#include <QDate>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// A quantity of 0 is meaningful: with solder it settles the line and takes nothing, without it the
// request is refused as having nothing to do.
TxChoixTransformation Choix(qint64 idLigne, double quantite, bool solder = false)
{
    TxChoixTransformation c;
    c.IdLigne = idLigne;
    c.Quantite = quantite;
    c.Solder = solder;
    return c;
}

// With no choices the source is taken whole: a note with lines of 3 and 4 ends with 4 transformed
// on its second line.
TxDemandeTransfert Demande(qint64 id, const QVector<TxChoixTransformation>& choix = {})
{
    TxDemandeTransfert d;
    d.IdOrigine = id;
    d.Choix = choix;
    return d;
}

// Draft labels in the results carry the day they were made in this format, so the expected text
// has to be computed at run time.
QString AujourdhuiTransfertLot() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

// FMartin is a client distinct from FClient, so that one test can give two clients different
// settings or make only one of them fail.
class TransfertLot : public PiecesEcrites {
protected:
    void SetUp() override
    {
        PiecesEcrites::SetUp();
        InstallerAppuisPaiements();
        // Two modes are needed because the payment mode is one of the grouping conditions:
        // Document uses CHQ, and a test switches to VIR to keep two notes apart.
        Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('CHQ', 'Chèque')"));
        Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('VIR', 'Virement')"));
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
        // The insert gives no id, so the one the database assigned is read back by code.
        FMartin = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"));
    }
    void TearDown() override
    {
        // These hooks outlive the fixture object. One left in place would act on the next test,
        // for instance by refusing its invoices, so they are cleared whether or not the test set
        // them.
        xModuleEnregistrement = nullptr;
        P::DefinirAppuisEnregistrementVehicules({});
        P::DefinirLecturesVehicules({});
        P::DefinirAppuisCopieVehicules({});
        P::DefinirAppuisFusionTransfert({});
        RetirerAppuisPaiements();
        PiecesEcrites::TearDown();
    }

    // A numbered document of free lines (nothing moves stock), of 10.00 each.
    static TxPieceVente Document(const char* type, int32_t tiers, const QVector<double>& quantites,
                                 const std::function<void(TxPieceVente&)>& regler = {})
    {
        TxPieceVente p = P::Nouvelle(QString::fromLatin1(type));
        p.IdTiers = tiers;
        p.ModeReglement = QStringLiteral("CHQ");
        for (int i = 0; i < quantites.size(); ++i) {
            TxLigneVente l;
            // References and labels restart at 1 in each document, so two notes both have a "Ligne
            // 1" and only the titles tell them apart once grouped.
            l.Reference = QStringLiteral("REF%1").arg(i + 1);
            l.Libelle = QStringLiteral("Ligne %1").arg(i + 1);
            l.Quantite = quantites[i];
            l.PrixUnitaireHt = M("10.00");
            p.Lignes << l;
        }
        // Runs after the defaults and lines are set but before the save, so it can override
        // anything, payment mode included, and the change is stored.
        if (regler)
            regler(p);
        // The save fills in the ids of the document and its lines on p itself. Callers depend on
        // this, as they build their requests from the returned p.Id and p.Lignes[i].Id.
        P::EnregistrerValide(p);
        return p;
    }
    // The stored number and date as the tests name them.
    static void Renommer(const TxPieceVente& p, const char* numero, QDate date)
    {
        // Writes straight to the table that the id belongs to, without going through a save. The
        // caller's copy keeps its old number and date, so only its ids should be used afterwards.
        Ecrire(QStringLiteral("UPDATE ") + P::TableDeId(p.Id) + QStringLiteral(" SET NUMERO = ?, DATE_PIECE = ? WHERE ID_PIECE = ?"),
               {QString::fromLatin1(numero), date, p.Id});
    }
    // A document made from another and saved.
    static TxPieceVente Issu(qint64 origine, const char* cible, const QVector<TxChoixTransformation>& choix = {},
                             bool brouillon = false)
    {
        // Empty choices take what the origin has left. Saved as a draft, the new document leaves
        // its origin VALIDE, which lets a test then transfer the same origin again.
        TxPieceVente t = P::Transformer(origine, QString::fromLatin1(cible), choix);
        if (brouillon)
            P::EnregistrerBrouillon(t);
        else
            P::EnregistrerValide(t);
        return t;
    }
    static bool Existe(qint64 id)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM ") + P::TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"), {id}) == 1;
    }
    static bool Soldee(qint64 idLigne)
    {
        // A line never settled may hold NULL, which is read as FALSE. The cast gives a text that
        // can be compared with "TRUE".
        return Valeur(QStringLiteral("SELECT CAST(COALESCE(SOLDE, FALSE) AS VARCHAR(5)) FROM ") + P::TableLignesDeId(idLigne)
                          + QStringLiteral(" WHERE ID_LIGNE = ?"),
                      {idLigne})
            == u"TRUE";
    }
    static int NbFacturesValides()
    {
        // Drafts are left out, so a test can hold draft invoices and still expect 0 here.
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND ETAT = 'VALIDE'"));
    }
    static QStringList Libelles(const TxPieceVente& p)
    {
        // One text per line, "order type label", such as "2 ARTICLE Ligne 1", so a single
        // comparison checks numbering, kind and content. The last two values are substituted in
        // one pass, so a percent sign in the type cannot be taken for a placeholder.
        QStringList r;
        for (const TxLigneVente& l : p.Lignes)
            r << QStringLiteral("%1 %2 %3").arg(l.Ordre).arg(l.TypeLigne, l.Libelle);
        return r;
    }
    // Runs a real transfer to FACCLI, dated today. The last argument, off here, is the deduction
    // of a supplier's returns, which only the supplier test turns on. When pas is given it
    // collects each progress call as a pair of done and total.
    static QVector<TxResultatTransfert> Facturer(const QVector<TxDemandeTransfert>& demandes, bool regrouper = true,
                                                 bool remplacer = false, QVector<std::pair<int, int>>* pas = nullptr)
    {
        return P::Transferer(
            demandes, QStringLiteral("FACCLI"), DateHeure::Aujourdhui(), false, regrouper,
            [pas](int fait, int total) {
                if (pas)
                    *pas << std::make_pair(fait, total);
            },
            remplacer, false);
    }
    // Makes saving an invoice throw, for one client or, with 0, for all. The condition looks at
    // type and client but not at state, so tests create their FACCLI drafts before calling this.
    // The client is captured by value because the hook runs long after this method returns.
    void RefuserFactures(int32_t tiers)
    {
        xModuleEnregistrement = [tiers](qint64, const TxPieceVente& p) {
            if (p.TypePiece == u"FACCLI" && (tiers == 0 || p.IdTiers == tiers))
                throw EZov(QStringLiteral("Facture refusée par le module."));
        };
    }

    int32_t FMartin = 0;
};

} // namespace

TEST_F(TransfertLot, DeuxBonsDUnClientEnUneFacture)
{
    // The two subjects differ only in case. They must count as one, with the first spelling kept,
    // while the carriage amounts add up: 10.00 + 5.00 = 15.00.
    const TxPieceVente bl45 = Document("BLCLI", FClient, {1, 2}, [](TxPieceVente& p) {
        p.PortHt = M("10.00");
        p.Objet = QStringLiteral("Pneus");
    });
    const TxPieceVente bl46 = Document("BLCLI", FClient, {3, 4}, [](TxPieceVente& p) {
        p.PortHt = M("5.00");
        p.Objet = QStringLiteral("pneus");
    });
    // Has to come before the transfer, as the titles on the invoice quote the stored number and
    // date of each note.
    Renommer(bl45, "BL000045", QDate(2025, 3, 12));
    Renommer(bl46, "BL000046", QDate(2025, 3, 13));

    QVector<std::pair<int, int>> pas;
    const auto r = Facturer({Demande(bl45.Id), Demande(bl46.Id)}, true, false, &pas);
    ASSERT_EQ(r.size(), 2);
    for (const TxResultatTransfert& x : r) {
        EXPECT_TRUE(x.Erreur.isEmpty()) << x.Erreur.toStdString();
        EXPECT_TRUE(x.Regroupee);
        EXPECT_TRUE(x.Prete);
        // Groupe is the index of the group's first request, not a running group number, so both
        // results carry 0.
        EXPECT_EQ(x.Groupe, 0);
        EXPECT_TRUE(x.MotifSeule.isEmpty());
    }
    EXPECT_EQ(r[0].NumeroOrigine, u"BL000045");
    // Checked before comparing the two ids, since two failed results would both hold 0 and compare
    // equal.
    ASSERT_GT(r[0].IdPiece, 0);
    EXPECT_EQ(r[1].IdPiece, r[0].IdPiece);
    EXPECT_FALSE(r[0].NumeroPiece.isEmpty());
    EXPECT_EQ(r[1].NumeroPiece, r[0].NumeroPiece);
    ASSERT_FALSE(pas.isEmpty());
    // Progress is counted in sources, not invoices: one invoice made from two notes ends at 2 of
    // 2.
    EXPECT_EQ(pas.back(), std::make_pair(2, 2));

    const TxPieceVente f = P::Charger(r[0].IdPiece);
    // Each note contributes a title followed by its own lines, and the order runs on from 1 to 6
    // across both.
    EXPECT_EQ(Libelles(f), (QStringList{"1 TITRE Bon de livraison BL000045 du 12/03/2025", "2 ARTICLE Ligne 1",
                                        "3 ARTICLE Ligne 2", "4 TITRE Bon de livraison BL000046 du 13/03/2025",
                                        "5 ARTICLE Ligne 1", "6 ARTICLE Ligne 2"}));
    EXPECT_EQ(f.PortHt, M("15.00"));
    EXPECT_EQ(f.Objet, u"Pneus");
    EXPECT_EQ(f.Etat, u"VALIDE");
    EXPECT_EQ(Etat(bl45.Id), u"TRANSFORME");
    EXPECT_EQ(Etat(bl46.Id), u"TRANSFORME");
    // The second line of the second note had a quantity of 4, all of it now transformed.
    EXPECT_DOUBLE_EQ(Transformee(bl46.Lignes[1].Id), 4);
}

TEST_F(TransfertLot, ConditionsDifferentesEtSansRegroupement)
{
    const TxPieceVente bl45 = Document("BLCLI", FClient, {1});
    const TxPieceVente bl46 = Document("BLCLI", FClient, {2}, [](TxPieceVente& p) { p.ModeReglement = QStringLiteral("VIR"); });
    Renommer(bl45, "BL000045", QDate(2025, 3, 12));
    Renommer(bl46, "BL000046", QDate(2025, 3, 13));

    const auto r = Facturer({Demande(bl45.Id), Demande(bl46.Id)});
    ASSERT_EQ(r.size(), 2);
    // Each result names the other note and the condition that differs, so the reason reads
    // correctly from either side.
    EXPECT_EQ(r[0].MotifSeule, u"conditions différentes de BL000046 : mode de règlement");
    EXPECT_EQ(r[1].MotifSeule, u"conditions différentes de BL000045 : mode de règlement");
    EXPECT_EQ(r[0].Groupe, 0);
    // Both sources were eligible for grouping, so each heads a group of one under its own index.
    // That differs from -1, given to a source kept out of grouping altogether.
    EXPECT_EQ(r[1].Groupe, 1);
    ASSERT_GT(r[0].IdPiece, 0);
    ASSERT_GT(r[1].IdPiece, 0);
    EXPECT_NE(r[0].IdPiece, r[1].IdPiece);
    EXPECT_FALSE(r[0].Regroupee);
    // A single source keeps its own lines, without a title of its note.
    EXPECT_EQ(Libelles(P::Charger(r[1].IdPiece)).filter(u"TITRE").size(), 0);
    EXPECT_EQ(NbFacturesValides(), 2);
}

TEST_F(TransfertLot, UneFactureParCommande)
{
    // The settings row must exist first, because an UPDATE on a missing row would change nothing
    // and leave the option off.
    Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (?)"), {FClient});
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET UNE_FACTURE_PAR_CDE = TRUE WHERE ID_TIERS = ?"), {FClient});
    const TxPieceVente c1 = Document("CDECLI", FClient, {10});
    const TxPieceVente c2 = Document("CDECLI", FClient, {5});
    // The first order, of 10, is delivered in two notes: 4 here, then what remains in the next.
    // The third note comes from the second order, so its invoice must stay apart.
    const TxPieceVente a = Issu(c1.Id, "BLCLI", {Choix(c1.Lignes[0].Id, 4)});
    const TxPieceVente b = Issu(c1.Id, "BLCLI");
    const TxPieceVente c = Issu(c2.Id, "BLCLI");

    // PreparerTransferts only works out the grouping, which allows several calls in a row on the
    // same notes before the real run.
    const auto r = P::PreparerTransferts({Demande(a.Id), Demande(b.Id), Demande(c.Id)}, QStringLiteral("FACCLI"), true, false);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].Groupe, 0);
    EXPECT_EQ(r[1].Groupe, 0);
    // The second group starts at the third request, hence 2 and not 1.
    EXPECT_EQ(r[2].Groupe, 2);
    // The client's option does not isolate these two, as they share an order; the reason is given
    // only to a source that ends up alone.
    EXPECT_TRUE(r[0].MotifSeule.isEmpty());
    EXPECT_EQ(r[2].MotifSeule, u"ce client veut une facture par commande");

    // Without the second note, the first has no companion from its order, so now both results
    // carry the reason.
    const auto deux = P::PreparerTransferts({Demande(a.Id), Demande(c.Id)}, QStringLiteral("FACCLI"), true, false);
    EXPECT_EQ(deux[0].MotifSeule, u"ce client veut une facture par commande");
    EXPECT_EQ(deux[1].MotifSeule, u"ce client veut une facture par commande");

    // Without grouping, nothing is grouped and no reason is given.
    for (const TxResultatTransfert& x :
         P::PreparerTransferts({Demande(a.Id), Demande(b.Id), Demande(c.Id)}, QStringLiteral("FACCLI"), false, false)) {
        EXPECT_EQ(x.Groupe, -1);
        EXPECT_TRUE(x.MotifSeule.isEmpty());
        EXPECT_TRUE(x.Prete);
    }

    // The dry run wrote nothing; the run itself makes two invoices.
    EXPECT_EQ(NbFacturesValides(), 0);
    // The real run has to agree with the plan: the first two notes share an invoice and the third
    // gets its own.
    const auto f = Facturer({Demande(a.Id), Demande(b.Id), Demande(c.Id)});
    EXPECT_EQ(f[0].IdPiece, f[1].IdPiece);
    EXPECT_TRUE(f[0].Regroupee);
    EXPECT_NE(f[2].IdPiece, f[0].IdPiece);
    EXPECT_FALSE(f[2].Regroupee);
    EXPECT_EQ(NbFacturesValides(), 2);
}

TEST_F(TransfertLot, SoldeSeulEtBrouillonsExistants)
{
    // Settling only: nothing is built and nothing is wrong.
    const TxPieceVente bl1 = Document("BLCLI", FClient, {10});
    // Takes 0 of the 10 and settles the line. No invoice results, so IdPiece stays 0 and Prete is
    // false, yet the settling itself is written.
    const auto s = Facturer({Demande(bl1.Id, {Choix(bl1.Lignes[0].Id, 0, true)})});
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].Erreur.isEmpty()) << s[0].Erreur.toStdString();
    EXPECT_EQ(s[0].IdPiece, 0);
    EXPECT_FALSE(s[0].Prete);
    EXPECT_TRUE(Soldee(bl1.Lignes[0].Id));

    // The same quantity of 0 without settling leaves nothing to do, and that is reported as an
    // error.
    const QVector<TxDemandeTransfert> rien = {Demande(bl1.Id, {Choix(bl1.Lignes[0].Id, 0)})};
    EXPECT_EQ(Facturer(rien)[0].Erreur, u"Rien à prendre, rien à solder.");
    // An unknown id comes back as an error in its own result rather than as an exception, so a
    // batch can carry on with its other requests.
    EXPECT_EQ(Facturer({Demande(987654)})[0].Erreur, u"Ce document n'existe plus.");

    // A note with a draft invoice is refused unless the draft goes.
    const TxPieceVente bl2 = Document("BLCLI", FClient, {3});
    const TxPieceVente brouillon = Issu(bl2.Id, "FACCLI", {}, true);
    const QString libelle = QStringLiteral("Facture brouillon du %1, 1 ligne").arg(AujourdhuiTransfertLot());
    const auto refus = Facturer({Demande(bl2.Id)});
    // The refusal quotes the draft, and Brouillons holds the same label alone. Both the draft and
    // the absence of a new invoice are checked, as a refusal must change nothing.
    EXPECT_EQ(refus[0].Erreur, QStringLiteral("Un brouillon de transfert existe déjà : %1. Ouvrez-le, ou cochez "
                                              "« Remplacer les brouillons existants ».")
                                   .arg(libelle));
    EXPECT_EQ(refus[0].Brouillons, libelle);
    EXPECT_EQ(refus[0].IdPiece, 0);
    EXPECT_TRUE(Existe(brouillon.Id));

    const auto remplace = Facturer({Demande(bl2.Id)}, true, true);
    EXPECT_TRUE(remplace[0].Erreur.isEmpty()) << remplace[0].Erreur.toStdString();
    EXPECT_GT(remplace[0].IdPiece, 0);
    // Brouillons still names the draft after it has been deleted, so the result tells what was
    // replaced.
    EXPECT_EQ(remplace[0].Brouillons, libelle);
    EXPECT_FALSE(Existe(brouillon.Id));
    EXPECT_EQ(Etat(bl2.Id), u"TRANSFORME");

    // Quotes are never checked for drafts.
    const TxPieceVente devis = Document("DEVCLI", FClient, {2});
    const TxPieceVente commande = Issu(devis.Id, "CDECLI", {}, true);
    // Replacement is off here, so success can only mean that the draft order was not looked for.
    // It stays beside the new order.
    const auto d = P::Transferer({Demande(devis.Id)}, QStringLiteral("CDECLI"), DateHeure::Aujourdhui(), false, false, {},
                                 false, false);
    EXPECT_TRUE(d[0].Erreur.isEmpty()) << d[0].Erreur.toStdString();
    EXPECT_TRUE(d[0].Brouillons.isEmpty());
    EXPECT_GT(d[0].IdPiece, 0);
    EXPECT_TRUE(Existe(commande.Id));
}

TEST_F(TransfertLot, RenvoisDuFournisseurSurSaFacture)
{
    const TxPieceVente r1 = Document("BRFOU", FFournisseur, {10});
    const TxPieceVente r2 = Document("BRFOU", FFournisseur, {4});
    // This return takes 2 of the 10 received on r1 and stays linked to it, while the next one has
    // no origin. The two must be treated differently on the invoice.
    const TxPieceVente issu = Issu(r1.Id, "RMFOU", {Choix(r1.Lignes[0].Id, 2)});
    const TxPieceVente libre = Document("RMFOU", FFournisseur, {3});
    Renommer(libre, "RM000007", QDate(2025, 3, 14));

    // The final true asks for the supplier's returns to be deducted. The free return is not among
    // the requests: the transfer finds it by itself.
    const auto r = P::Transferer({Demande(r1.Id), Demande(r2.Id)}, QStringLiteral("FACFOU"), DateHeure::Aujourdhui(), false,
                                 true, {}, false, true);
    ASSERT_EQ(r.size(), 2);
    ASSERT_TRUE(r[0].Erreur.isEmpty()) << r[0].Erreur.toStdString();
    ASSERT_GT(r[0].IdPiece, 0);
    EXPECT_EQ(r[1].IdPiece, r[0].IdPiece);

    // The return made from the invoiced receipt is settled, not deducted.
    EXPECT_TRUE(Soldee(issu.Lignes[0].Id));
    EXPECT_FALSE(Soldee(libre.Lignes[0].Id));
    const TxPieceVente f = P::Charger(r[0].IdPiece);
    const QStringList l = Libelles(f);
    ASSERT_GE(l.size(), 2);
    // Exactly one deduction title is expected; a second would mean that the linked return had been
    // deducted as well.
    EXPECT_EQ(l.filter(u"déduit").size(), 1);
    // Order counts from 1 and the index from 0, so the title just before the last line, at index
    // size - 2, carries order size - 1. With 6 lines that is index 4, order 5.
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("%1 TITRE Renvoi de marchandises RM000007 du 14/03/2025, déduit").arg(l.size() - 1));
    const TxLigneVente& deduite = f.Lignes.back();
    // The 3 returned become -3, which lowers the invoice total. The origin ids link the deduction
    // to the return it came from.
    EXPECT_DOUBLE_EQ(deduite.Quantite, -3);
    EXPECT_EQ(deduite.IdLigneOrigine, libre.Lignes[0].Id);
    EXPECT_EQ(deduite.IdPieceOrigine, libre.Id);
    // Orders start at 1, so 0 attaches the deduction to no other line.
    EXPECT_EQ(deduite.OrdreParent, 0);
}

// One group is one unit: its failing save takes back the settling and the
// deletion of the drafts it replaces.
TEST_F(TransfertLot, EchecDUnGroupeDeTroisSansTrace)
{
    QVector<TxPieceVente> bons;
    QVector<qint64> brouillons;
    QVector<TxDemandeTransfert> demandes;
    // Every note has something to lose: a draft that would be replaced, and a line of 10 of which
    // 4 are taken and the rest settled. A partial rollback would show on at least one of them.
    for (int i = 0; i < 3; ++i) {
        bons << Document("BLCLI", FClient, {10});
        brouillons << Issu(bons[i].Id, "FACCLI", {}, true).Id;
        demandes << Demande(bons[i].Id, {Choix(bons[i].Lignes[0].Id, 4, true)});
    }
    // Set only now, once the drafts are saved, so that the failure falls on the grouped invoice.
    RefuserFactures(0);

    QVector<std::pair<int, int>> pas;
    const auto r = Facturer(demandes, true, true, &pas);
    ASSERT_EQ(r.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The single failed save is reported on all three sources, since none of them was
        // invoiced.
        EXPECT_EQ(r[i].Erreur, u"Facture refusée par le module.") << i;
        EXPECT_EQ(r[i].IdPiece, 0) << i;
        EXPECT_EQ(r[i].Groupe, 0) << i;
        EXPECT_TRUE(Existe(brouillons[i])) << i;
        EXPECT_FALSE(Soldee(bons[i].Lignes[0].Id)) << i;
        EXPECT_EQ(Etat(bons[i].Id), u"VALIDE") << i;
    }
    ASSERT_FALSE(pas.isEmpty());
    // Progress still reaches the total when the group fails, so a caller can rely on it to finish.
    EXPECT_EQ(pas.back(), std::make_pair(3, 3));
    EXPECT_EQ(NbFacturesValides(), 0);
}

// Inside the caller's transaction each group has a savepoint of its own: a
// failed group leaves nothing, the others and the caller's own work stay.
TEST_F(TransfertLot, DansLaTransactionDeLAppelant)
{
    // The failing client comes first in the batch, so the two good notes are handled after a
    // rollback, and its draft and settling give that rollback something to restore.
    const TxPieceVente bm = Document("BLCLI", FMartin, {10});
    const qint64 brouillon = Issu(bm.Id, "FACCLI", {}, true).Id;
    const TxPieceVente b1 = Document("BLCLI", FClient, {1});
    const TxPieceVente b2 = Document("BLCLI", FClient, {2});
    RefuserFactures(FMartin);

    QVector<TxResultatTransfert> r;
    Dans([&] {
        // A row of the caller's own, written before the transfer in the same transaction. Finding
        // it at the end shows that the failed group did not undo work done before it.
        Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('LOT', 'Lot')"));
        r = Facturer({Demande(bm.Id, {Choix(bm.Lignes[0].Id, 4, true)}), Demande(b1.Id), Demande(b2.Id)}, true, true);
    });
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].Erreur, u"Facture refusée par le module.");
    EXPECT_EQ(r[0].IdPiece, 0);
    EXPECT_TRUE(Existe(brouillon));
    EXPECT_FALSE(Soldee(bm.Lignes[0].Id));
    EXPECT_EQ(Etat(bm.Id), u"VALIDE");

    EXPECT_TRUE(r[1].Erreur.isEmpty()) << r[1].Erreur.toStdString();
    ASSERT_GT(r[1].IdPiece, 0);
    // The two FClient notes still share one invoice, which with the refused one makes a single
    // valid invoice in all.
    EXPECT_EQ(r[2].IdPiece, r[1].IdPiece);
    EXPECT_TRUE(Existe(r[1].IdPiece));
    EXPECT_EQ(Etat(b1.Id), u"TRANSFORME");
    EXPECT_EQ(Etat(b2.Id), u"TRANSFORME");
    EXPECT_EQ(NbFacturesValides(), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT WHERE CODE = 'LOT'")), 1);
}

// The key joins fourteen fields in a fixed order with bars, and notes with different keys are not
// grouped. The numeric values all differ, so two swapped fields would change the text. Decimals
// use a comma, 2.5 giving "2,5", and a zero discount is written "0" rather than left empty.
// Nothing is saved, so the ids need no matching rows.
TEST_F(TransfertLot, CleDesConditions)
{
    TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = 12;
    p.TypeTarif = QStringLiteral("PRO");
    p.CategorieVente = QStringLiteral("FR");
    p.Devise = QStringLiteral("EUR");
    p.ModeReglement = QStringLiteral("CHQ");
    p.RemisePied = 2.5;
    p.EscomptePied = 0;
    p.IdTiersPayeur = 3;
    p.IdDepot = 4;
    p.IdRepresentant = 5;
    p.Livraison.Nom = QStringLiteral("Garage");
    p.Livraison.Adresse = QStringLiteral("1 rue");
    p.Livraison.CodePostal = QStringLiteral("75001");
    p.Livraison.Ville = QStringLiteral("Paris");
    EXPECT_EQ(P::CleConditions(p), u"12|PRO|FR|EUR|CHQ|2,5|0|3|4|5|Garage|1 rue|75001|Paris");
}

// What keeps a source out of any group, found before grouping.
TEST_F(TransfertLot, MotifsDUnBonSeul)
{
    // Set for FMartin only, which leaves the two FClient cases to be decided by the document
    // itself.
    Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, UNE_FACTURE_PAR_BL) VALUES (?, TRUE)"), {FMartin});
    // tiers is a switch and not an id: 0 picks FClient and 1 picks FMartin. The ids exist only at
    // run time, and the loop below translates.
    const struct {
        const char* motif;
        int32_t tiers;
        std::function<void(TxPieceVente&)> regler;
    } cas[] = {
        {"porte des lignes libres en pied", 0, [](TxPieceVente& p) {
             p.Libres[0].Libelle = QStringLiteral("Emballage");
             p.Libres[0].Montant = M("3.00");
         }},
        {"porte une remise en montant", 0, [](TxPieceVente& p) { p.RemisePiedMontant = M("2.00"); }},
        {"ce client veut une facture par bon de livraison", 1, {}},
    };
    for (const auto& c : cas) {
        const int32_t tiers = c.tiers ? FMartin : FClient;
        const TxPieceVente seul = Document("BLCLI", tiers, {1}, c.regler);
        // An ordinary second note for the same client, so that the first has a possible partner
        // and is alone only for the reason under test.
        const TxPieceVente autre = Document("BLCLI", tiers, {2});
        const auto r = P::PreparerTransferts({Demande(seul.Id), Demande(autre.Id)}, QStringLiteral("FACCLI"), true, false);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].MotifSeule, QString::fromUtf8(c.motif));
        // Kept out before grouping, hence -1 instead of an index of its own. Prete stays true
        // because the note can still be invoiced by itself.
        EXPECT_EQ(r[0].Groupe, -1) << c.motif;
        EXPECT_TRUE(r[0].Prete) << c.motif;
    }
}

// A grouped invoice carries each vehicle once, whatever way its
// registration was typed.
TEST_F(TransfertLot, VehiculesSansDoublon)
{
    InstallerFiltreParcVO();
    auto vehicule = [](const char* immat) {
        TxVehiculeDePiece v;
        v.Immatriculation = QString::fromLatin1(immat);
        v.Marque = QStringLiteral("Renault");
        return v;
    };
    const TxPieceVente b1 = Document("BLCLI", FClient, {1}, [&](TxPieceVente& p) { p.Vehicules = {vehicule("AB-123-CD")}; });
    // The first vehicle here is the one on b1, typed in lower case with spaces for dashes. Case
    // and separators must not count in the comparison, so three entries make two vehicles.
    const TxPieceVente b2 = Document("BLCLI", FClient, {2}, [&](TxPieceVente& p) {
        p.Vehicules = {vehicule("ab 123 cd"), vehicule("XY-999-ZZ")};
    });
    const auto r = Facturer({Demande(b1.Id), Demande(b2.Id)});
    ASSERT_TRUE(r[0].Erreur.isEmpty()) << r[0].Erreur.toStdString();
    ASSERT_EQ(r[1].IdPiece, r[0].IdPiece);
    // Read back from the stored invoice. Vehicles keep the order in which they first appear, and a
    // repeated one keeps its first spelling, "AB-123-CD".
    const QVector<TxVehiculeDePiece> v = P::Charger(r[0].IdPiece).Vehicules;
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].Immatriculation, u"AB-123-CD");
    EXPECT_EQ(v[1].Immatriculation, u"XY-999-ZZ");
}
