/*
 * Saves, reads, links and deletes shipping grids through TxGrillesTransport on a real database,
 * and checks which of their bands end up stored. The tests build grids in memory with Grille and
 * Tranche, hand them to Enregistrer, then compare what the holder reads back with what plain SQL
 * finds in GRILLES_TRANSPORTEUR_LIGNES. A grid named as complement has to be saved before the grid
 * whose bands name it, since the database refuses a band pointing to an absent grid.
 */
#include "core/Connexion.h"
#include "data/reference/Transport.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// The amount follows from the bound, so that a band read back can be recognised: a bound of 3
// gives 3 * 1.5 + 0.25 = 4.75.
TxLignePort Tranche(double borne, const char* cp = "", const char* comp = "")
{
    TxLignePort l;
    l.Borne = borne;
    l.CodePostal = QString::fromLatin1(cp);
    l.Montant = Monnaie::DepuisDouble(borne * 1.5 + 0.25);
    l.Pourcentage = 2.5;
    l.CodeGrilleComp = QString::fromLatin1(comp);
    return l;
}

class GrillesTransport : public TestBaseEmbarquee {
protected:
    // Starts from Nouvelle, so whatever is not set here keeps the holder's own defaults. Nothing
    // is written until the test calls Enregistrer.
    static TxGrilleTransport Grille(const char* code, TxCalculPort k, QVector<TxLignePort> lignes = {})
    {
        TxGrilleTransport g = TxGrillesTransport::Nouvelle();
        g.Code = QString::fromLatin1(code);
        g.Libelle = QStringLiteral("Grille ") + g.Code;
        g.CalculSur = k;
        g.Lignes = lignes;
        return g;
    }
    // Gives the stored bands as ORDRE:BORNE:CODE_POSTAL:CODE_GRILLE_COMP, separated by spaces, as
    // in "1:3:-:STD". COALESCE prints a dash for NULL alone, so a dash shows that the column holds
    // no value at all.
    static QString Colonnes(const QString& code)
    {
        QStringList r;
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT ORDRE, BORNE, COALESCE(CODE_POSTAL, '-'), COALESCE(CODE_GRILLE_COMP, '-') "
            "FROM GRILLES_TRANSPORTEUR_LIGNES WHERE CODE_GRILLE = ? ORDER BY ORDRE"));
        q->Lier(0, code);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            r << QStringLiteral("%1:%2:%3:%4").arg(q->Champ(0).Entier()).arg(q->Champ(1).Double()).arg(q->Champ(2).Texte(),
                                                                                                        q->Champ(3).Texte());
        return r.join(u' ');
    }
};

TEST_F(GrillesTransport, SeulesLesTranchesRenseigneesSontEcrites)
{
    // Bounds 0 and -1 count as not filled in. Only the band at 3 is stored, and it takes ORDRE 1
    // although it stands second in the array.
    TxGrilleTransport colis = Grille("COLIS", cpColis, {Tranche(0), Tranche(3, "", " STD "), Tranche(-1)});
    colis.TypeTarif = QStringLiteral(" TTC ");
    TxGrilleTransport std_ = Grille("STD", cpPoids);
    TxGrillesTransport::Enregistrer(std_);
    // Enregistrer marks the grid it was given as existing, so saving the same object again is an
    // update.
    EXPECT_EQ(TxGrillesTransport::Enregistrer(colis), QStringLiteral("COLIS"));
    EXPECT_TRUE(colis.Existant);
    EXPECT_EQ(Colonnes(QStringLiteral("COLIS")), QStringLiteral("1:3:-:STD"));

    const TxGrilleTransport lue = TxGrillesTransport::Lire(QStringLiteral(" COLIS "));
    EXPECT_TRUE(lue.Existant);
    EXPECT_EQ(lue.CalculSur, cpColis);
    EXPECT_EQ(lue.TypeTarif, QStringLiteral("TTC"));
    ASSERT_EQ(lue.Lignes.size(), 1);
    // The band at 3 was the one kept: 3 * 1.5 + 0.25 = 4.75.
    EXPECT_EQ(lue.Lignes[0].Montant, Monnaie::DepuisDouble(4.75));
    EXPECT_EQ(lue.Lignes[0].Pourcentage, 2.5);
    EXPECT_EQ(lue.Lignes[0].CodeGrilleComp, QStringLiteral("STD"));

    // Postal bands: blank codes skipped, stored in the array's order.
    TxGrilleTransport cp = Grille("CP", cpCodePostal, {Tranche(0, "75001"), Tranche(0, "  "), Tranche(0, " 2A004 ")});
    // In this mode the postal code decides whether a band is filled in, so a bound of 0 is no
    // reason to drop it. The third band is trimmed and becomes ORDRE 2.
    TxGrillesTransport::Enregistrer(cp);
    EXPECT_EQ(Colonnes(QStringLiteral("CP")), QStringLiteral("1:0:75001:- 2:0:2A004:-"));
    TxCalculPort k = cpMontant;
    EXPECT_EQ(TxGrillesTransport::LireLignes(QStringLiteral("CP"), k).size(), 2);
    EXPECT_EQ(k, cpCodePostal);
    // k holds cpCodePostal from the previous call. An unknown grid gives no bands and puts the
    // mode back to cpMontant instead of leaving the old value.
    EXPECT_TRUE(TxGrillesTransport::LireLignes(QStringLiteral("ABSENTE"), k).isEmpty());
    EXPECT_EQ(k, cpMontant);
}

TEST_F(GrillesTransport, GrilleAuMontantSansTarifNiComplementaire)
{
    // STD exists, so the complement missing from the stored bands below comes from the cpMontant
    // mode and not from an unknown code.
    TxGrilleTransport std_ = Grille("STD", cpPoids);
    TxGrillesTransport::Enregistrer(std_);
    TxGrilleTransport m = Grille("MONT", cpMontant, {Tranche(100, "", "STD"), Tranche(999999, "", "STD")});
    m.TypeTarif = QStringLiteral("TTC");
    TxGrillesTransport::Enregistrer(m);
    EXPECT_EQ(Colonnes(QStringLiteral("MONT")), QStringLiteral("1:100:-:- 2:999999:-:-"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(TYPE_TARIF, 'NULL') FROM GRILLES_TRANSPORTEUR "
                                                        "WHERE CODE = 'MONT'"),
                                         {}, QString()),
              QStringLiteral("NULL"));
    // A second save rewrites the bands whole.
    m.Lignes = {Tranche(50)};
    // m had two bands stored. Only the band at 50 remains, numbered from 1 again.
    TxGrillesTransport::Enregistrer(m);
    EXPECT_EQ(Colonnes(QStringLiteral("MONT")), QStringLiteral("1:50:-:-"));
}

TEST_F(GrillesTransport, ComplementairesEtUtilisations)
{
    // g is a copy of each element, so the Existant mark set by the save is lost with it. STD is
    // therefore read again further down before it is changed.
    for (auto g : {Grille("STD", cpPoids), Grille("EXPRESS", cpColis), Grille("MONT", cpMontant)})
        TxGrillesTransport::Enregistrer(g);
    TxGrilleTransport inactive = Grille("ANCIENNE", cpPoids);
    inactive.Actif = false;
    TxGrillesTransport::Enregistrer(inactive);
    const auto possibles = TxGrillesTransport::ComplementairesPossibles(QStringLiteral(" STD "));
    // Four grids are stored: STD is left out as the grid asking, MONT for its cpMontant mode and
    // ANCIENNE because it is inactive. That leaves EXPRESS, although its mode differs from STD's.
    ASSERT_EQ(possibles.size(), 1);
    EXPECT_EQ(possibles[0].Code, QStringLiteral("EXPRESS"));
    EXPECT_EQ(possibles[0].Libelle, QStringLiteral("Grille EXPRESS"));

    EXPECT_FALSE(TxGrillesTransport::EstComplementaire(QStringLiteral("EXPRESS")));
    TxGrilleTransport std_ = TxGrillesTransport::Lire(QStringLiteral("STD"));
    std_.Lignes = {Tranche(10, "", "EXPRESS"), Tranche(999999, "", "EXPRESS")};
    TxGrillesTransport::Enregistrer(std_);
    EXPECT_TRUE(TxGrillesTransport::EstComplementaire(QStringLiteral(" EXPRESS ")));
    EXPECT_FALSE(TxGrillesTransport::EstComplementaire(QString()));

    // The count of uses is checked only where the TIERS_TRANSPORTEUR table exists, which the
    // system catalogue tells.
    const bool transporteurs = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TIERS_TRANSPORTEUR'"), {}, 0) > 0;
    if (transporteurs) {
        // Uses are counted per band: STD alone names EXPRESS, but in two bands.
        EXPECT_EQ(TxGrillesTransport::NbUtilisations(QStringLiteral("EXPRESS")), 2);
    }
}

TEST_F(GrillesTransport, SuppressionDefinitive)
{
    TxGrilleTransport g = Grille("PALETTE", cpPoids, {Tranche(100), Tranche(1000)});
    TxGrillesTransport::Enregistrer(g);
    TxGrillesTransport::Supprimer(QStringLiteral(" PALETTE "));
    // A new connection sees only what was committed, so the checks below prove that the deletion
    // was not left in an open transaction.
    Connexion().Fermer();
    Connexion().Ouvrir(FBase->Params());
    EXPECT_FALSE(TxGrillesTransport::Existe(QStringLiteral("PALETTE")));
    EXPECT_FALSE(TxGrillesTransport::Lire(QStringLiteral("PALETTE")).Existant);
    // No other grid of this test has bands, so the whole table must be empty. The fallback of -1
    // keeps a query without an answer from passing for zero.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR_LIGNES"), {}, -1), 0);

    // Inside a caller's transaction the deletion goes with it.
    TxGrillesTransport::Enregistrer(g = Grille("PALETTE", cpPoids));
    // The exception leaves DansTransaction after the deletion, which is rolled back. Supprimer
    // must therefore join the transaction already open and not commit by itself.
    EXPECT_ANY_THROW(Connexion().DansTransaction([] {
        TxGrillesTransport::Supprimer(QStringLiteral("PALETTE"));
        throw EZov(QStringLiteral("abandon"));
    }));
    EXPECT_TRUE(TxGrillesTransport::Existe(QStringLiteral("PALETTE")));
}

TEST_F(GrillesTransport, EchecDEnregistrementSansRienChanger)
{
    TxGrilleTransport g = Grille("STD", cpPoids, {Tranche(10)});
    TxGrillesTransport::Enregistrer(g);
    // Deleted by another workstation, then saved from the open form.
    auto autre = AutrePoste();
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("DELETE FROM GRILLES_TRANSPORTEUR WHERE CODE = 'STD'")); });
    // g is still marked as existing, so this save looks for a row to update and must not create
    // the grid again.
    g.Lignes = {Tranche(20)};
    try {
        TxGrillesTransport::Enregistrer(g);
        ADD_FAILURE() << "grille disparue enregistrée";
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("La grille n'a pas pu être enregistrée."));
    }
    // The band at 10 went with its grid, and the band at 20 from the failed save was not kept.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR_LIGNES"), {}, -1), 0);
    // A band naming a grid that does not exist: the database refuses, nothing is kept.
    TxGrilleTransport h = Grille("EXP", cpColis, {Tranche(5, "", "FANTOME")});
    EXPECT_ANY_THROW(TxGrillesTransport::Enregistrer(h));
    // A failed save must leave the object marked as new, otherwise the next attempt would try to
    // update a row that was never written.
    EXPECT_FALSE(h.Existant);
    EXPECT_FALSE(TxGrillesTransport::Existe(QStringLiteral("EXP")));
}

} // namespace
