/*
 * Exercises depots, their storage locations and the reasons stock movements carry, through saves,
 * reads and deletions on the database of the TestBaseEmbarquee fixture. A save writes the
 * normalised values back into the struct it receives, so the tests check that struct as well as
 * the stored row. Steps inside a test build on each other: ids returned by an early save serve the
 * later checks, and deletions come last so that reads and saves of a vanished row can be tried.
 * Refus turns an expected refusal into its message, which is compared word for word.
 */
#include "data/catalogue/Depots.h"
#include "tests/data/catalogue/StockDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

using Depots = TestBaseEmbarquee;

TEST_F(Depots, EnregistrerSansToucherAuPrincipal)
{
    // No principal depot yet: the model's is taken out.
    ViderListesLivrees({"DEPOTS"});
    TxDepot d = TxDepots::Nouveau();
    EXPECT_TRUE(d.Actif);
    d.Code = QStringLiteral(" ab ");
    d.Libelle = QStringLiteral(" Atelier ");
    d.Adresse = QStringLiteral("  3 rue des Forges\nBâtiment B  ");
    d.Ville = QStringLiteral("   ");
    d.Principal = true;
    // The code comes back trimmed and in capitals, " ab " giving "AB". The raised Principal flag
    // comes back lowered: a save does not make a depot principal, so Principal() still answers 0
    // below.
    const int32_t id = TxDepots::Enregistrer(d);
    EXPECT_EQ(d.Code, QStringLiteral("AB"));
    EXPECT_FALSE(d.Principal);
    EXPECT_TRUE(d.Existant);
    EXPECT_EQ(TxDepots::Principal(), 0);
    // A town made of blanks and a telephone that was never filled in are both stored as NULL, not
    // as empty text.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE VILLE IS NULL AND TELEPHONE IS NULL AND ID_DEPOT = ?"), {id}), 1);
    const TxDepot lu = TxDepots::Lire(id);
    // Trimming touches the two ends only; the line break inside the address has to survive.
    EXPECT_EQ(lu.Adresse, QStringLiteral("3 rue des Forges\nBâtiment B"));
    EXPECT_EQ(lu.Libelle, QStringLiteral("Atelier"));

    TxDepot autre = TxDepots::Nouveau();
    autre.Code = QStringLiteral("CD");
    const int32_t id2 = TxDepots::Enregistrer(autre);
    TxDepots::DefinirPrincipal(id);
    // The second call takes the flag from the first depot without being asked to, which the count
    // of one below confirms.
    TxDepots::DefinirPrincipal(id2);
    EXPECT_EQ(TxDepots::Principal(), id2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE PRINCIPAL")), 1);
    // A save with the flag down leaves the principal depot as it is.
    autre.Principal = false;
    TxDepots::Enregistrer(autre);
    EXPECT_TRUE(autre.Principal);
    // By code "AB" would come before "CD", so finding "CD" at index 0 shows that the principal
    // depot leads the list.
    EXPECT_EQ(TxDepots::Actifs().at(0).Code, QStringLiteral("CD"));
    EXPECT_EQ(TxDepots::Actifs().at(0).Donnee, id2);

    // The second argument is the depot left out of the search: "AB" belongs to id, hence it is
    // taken for id2 but free for id itself. Case does not count.
    EXPECT_TRUE(TxDepots::CodeExiste(QStringLiteral("ab"), id2));
    EXPECT_FALSE(TxDepots::CodeExiste(QStringLiteral("AB"), id));

    TxDepots::Supprimer(id);
    // The struct still has Existant up while its row is gone, so the save must be refused rather
    // than create the depot again.
    EXPECT_EQ(Refus([&] { TxDepots::Enregistrer(d); }), QStringLiteral("Le dépôt n'a pas pu être enregistré."));
    EXPECT_EQ(Refus([&] { TxDepots::Lire(id); }), QStringLiteral("Ce dépôt n'existe plus."));
}

TEST_F(Depots, HistoriqueEtStockDuDepot)
{
    const int32_t article = NouvelArticle(QStringLiteral("A"));
    const int32_t depot = NouveauDepot(QStringLiteral("D"));
    EXPECT_FALSE(TxDepots::AHistorique(depot));
    EXPECT_FALSE(TxDepots::PorteStock(depot));
    // An inventory line is enough to give the depot a history, although it holds no stock until
    // the movement that follows.
    Ecrire(QStringLiteral("INSERT INTO INVENTAIRES_LIGNES (ID_DEPOT, ID_ARTICLE) VALUES (?, ?)"), {depot, article});
    EXPECT_TRUE(TxDepots::AHistorique(depot));
    const TxResultatMouvement r = Mouvementer(Appel(article, depot, 1, 1));
    EXPECT_TRUE(TxDepots::PorteStock(depot));
    // Cancelling the single entry of 1 brings the stock back to 0, and the depot no longer counts
    // as holding any.
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', NULL)"), {qlonglong(r.IdMouvement)});
    EXPECT_FALSE(TxDepots::PorteStock(depot));
}

TEST_F(Depots, Emplacements)
{
    const int32_t depot = NouveauDepot(QStringLiteral("D"));
    // Built by hand instead of through Nouveau(depot), this location has no depot, and the save
    // refuses it.
    TxEmplacement sans;
    sans.Code = QStringLiteral("X");
    EXPECT_EQ(Refus([&] { TxEmplacements::Enregistrer(sans); }), QStringLiteral("Un emplacement appartient à un dépôt."));

    TxEmplacement e = TxEmplacements::Nouveau(depot);
    e.Code = QStringLiteral(" r1 ");
    e.Libelle = QStringLiteral("  ");
    const int32_t id = TxEmplacements::Enregistrer(e);
    EXPECT_EQ(e.Code, QStringLiteral("R1"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM EMPLACEMENTS WHERE LIBELLE IS NULL")), 1);
    const QVector<TxCodeLibelle> liste = TxEmplacements::DuDepot(depot);
    ASSERT_EQ(liste.size(), 1);
    // The label was blank and stored as NULL, so the list shows the code in its place.
    EXPECT_EQ(liste[0].Libelle, QStringLiteral("R1"));
    EXPECT_EQ(liste[0].Donnee, id);
    EXPECT_EQ(TxEmplacements::Lire(id).CodeDepot, QStringLiteral("D"));
    // Codes are looked up within one depot; 0 leaves no location out of the search, while passing
    // the location's own id makes its code free.
    EXPECT_TRUE(TxEmplacements::CodeExiste(depot, QStringLiteral("r1"), 0));
    EXPECT_FALSE(TxEmplacements::CodeExiste(depot, QStringLiteral("R1"), id));

    TxEmplacements::Supprimer(id);
    EXPECT_EQ(Refus([&] { TxEmplacements::Enregistrer(e); }), QStringLiteral("L'emplacement n'a pas pu être enregistré."));
    EXPECT_EQ(Refus([&] { TxEmplacements::Lire(id); }), QStringLiteral("Cet emplacement n'existe plus."));
}

TEST_F(Depots, Motifs)
{
    TxMotifMouvement m = TxMotifsMouvement::Nouveau();
    m.Code = QStringLiteral(" casse ");
    m.Libelle = QStringLiteral(" Casse ");
    m.SensAutorise = 2;
    // 2 is none of the accepted directions. The check after it makes sure the refused save left no
    // row behind.
    EXPECT_EQ(Refus([&] { TxMotifsMouvement::Enregistrer(m); }), QStringLiteral("Le sens autorisé vaut entrée, sortie ou les deux."));
    EXPECT_FALSE(TxMotifsMouvement::CodeExiste(QStringLiteral("CASSE")));
    m.SensAutorise = -1;
    m.Systeme = true;
    // The returned value is the normalised code, which is the key for later reads. The Systeme
    // flag raised by the caller is dropped, as the next read shows.
    EXPECT_EQ(TxMotifsMouvement::Enregistrer(m), QStringLiteral("CASSE"));
    EXPECT_FALSE(TxMotifsMouvement::Lire(QStringLiteral("casse")).Systeme);

    // A system reason keeps its direction; only label and flag change.
    TxMotifMouvement livraison = TxMotifsMouvement::Lire(QStringLiteral("LIVRAISON"));
    // The checks below make sense only for a system reason, so the test stops here if this one is
    // not.
    ASSERT_TRUE(livraison.Systeme);
    livraison.SensAutorise = 1;
    livraison.Libelle = QStringLiteral("Livraison");
    TxMotifsMouvement::Enregistrer(livraison);
    EXPECT_EQ(TxMotifsMouvement::Lire(QStringLiteral("LIVRAISON")).SensAutorise, -1);
    EXPECT_EQ(Refus([&] { TxMotifsMouvement::Supprimer(QStringLiteral("livraison")); }),
              QStringLiteral("Ce motif est posé par le logiciel : il se désactive, il ne se supprime pas."));

    QStringList entrees;
    // 1 asks for the reasons usable on an entry. CASSE was saved with -1, so it must not appear.
    for (const TxCodeLibelle& c : TxMotifsMouvement::PourSens(1))
        entrees << c.Code;
    EXPECT_TRUE(entrees.contains(QStringLiteral("RECEPTION")));
    EXPECT_TRUE(entrees.contains(QStringLiteral("TRANSFERT")));
    EXPECT_FALSE(entrees.contains(QStringLiteral("CASSE")));

    // Carried by a movement: never deleted, even inactive.
    TxAppelMouvement a = Appel(NouvelArticle(QStringLiteral("A")), NouveauDepot(QStringLiteral("D")), 1, 1);
    a.Motif = QStringLiteral("CASSE");
    Mouvementer(a);
    m = TxMotifsMouvement::Lire(QStringLiteral("CASSE"));
    m.Actif = false;
    TxMotifsMouvement::Enregistrer(m);
    // The count normalises its argument too: " casse" finds the movement carrying CASSE.
    EXPECT_EQ(TxMotifsMouvement::NbMouvements(QStringLiteral(" casse")), 1);
    EXPECT_EQ(Refus([&] { TxMotifsMouvement::Supprimer(QStringLiteral("CASSE")); }),
              QStringLiteral("Des mouvements portent ce motif : il se désactive, il ne se supprime pas."));
    // The message repeats the code as typed, "vol" and not "VOL".
    EXPECT_EQ(Refus([&] { TxMotifsMouvement::Supprimer(QStringLiteral("vol")); }), QStringLiteral("Motif vol introuvable."));

    TxMotifMouvement don = TxMotifsMouvement::Nouveau();
    // Neither a system reason nor named by a movement, this one can be deleted, and "don" in small
    // letters finds it.
    don.Code = QStringLiteral("DON");
    TxMotifsMouvement::Enregistrer(don);
    TxMotifsMouvement::Supprimer(QStringLiteral("don"));
    EXPECT_FALSE(TxMotifsMouvement::CodeExiste(QStringLiteral("DON")));
}

} // namespace
