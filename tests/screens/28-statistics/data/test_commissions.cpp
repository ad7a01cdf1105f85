// Commission scales in the dossier and the calculation run of a user.
#include "core/Connexion.h"
#include "screens/28-statistics/data/Commissions.h"
#include "tests/screens/28-statistics/data/DossierStats.h"

using namespace zov;
using namespace zov::test;

namespace {

class CommissionsDossier : public TestBaseEmbarquee {
protected:
    static TxLigneBareme Generale(double de, double a, double taux, const char* fixe = "0")
    {
        TxLigneBareme l;
        l.De = de;
        l.A = a;
        l.Taux = taux;
        l.Fixe = M(fixe);
        return l;
    }
    static TxBareme Std()
    {
        TxBareme b = TxCommissions::Nouveau();
        b.Code = QStringLiteral(" STD ");
        b.Libelle = QStringLiteral("Standard");
        b.Lignes = {Generale(0, 0, 5, "10")};
        return b;
    }
    static int Nb(const QString& sql, const QVariantList& v = {}) { return Connexion().ScalaireEntier(sql, v, -1); }
};

} // namespace

TEST_F(CommissionsDossier, UnBaremeSEnregistreSeRelitEtSeDuplique)
{
    TxBareme b = Std();
    b.Mode = mcoTranche;
    b.Lignes = {Generale(0, 1000, 3), Generale(1000, 5000, 5), Generale(5000, 0, 8)};
    b.Lignes[1].Debut = DateHeure::Depuis(2025, 1, 1);
    EXPECT_EQ(TxCommissions::Enregistrer(b), u"STD");
    EXPECT_TRUE(b.Existant);
    b.Lignes.removeAt(1);
    TxCommissions::Enregistrer(b);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'STD' AND ORDRE IN (1, 2)")), 2);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES")), 2);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE BORNE_A IS NULL AND DATE_DEBUT IS NULL AND ORDRE = 2")), 1);
    const TxBareme lu = TxCommissions::Lire(QStringLiteral("std "));
    EXPECT_FALSE(TxCommissions::Lire(QStringLiteral("std ")).Existant); // codes keep their case
    const TxBareme relu = TxCommissions::Lire(QStringLiteral("STD"));
    ASSERT_TRUE(relu.Existant);
    EXPECT_EQ(relu.Mode, mcoTranche);
    ASSERT_EQ(relu.Lignes.size(), 2);
    EXPECT_DOUBLE_EQ(relu.Lignes[1].De, 5000);
    EXPECT_DOUBLE_EQ(relu.Lignes[1].A, 0);

    TxBareme atelier = Std();
    atelier.Code = QStringLiteral("ATELIER");
    TxCommissions::Enregistrer(atelier);
    EXPECT_EQ(TxCommissions::Dupliquer(QStringLiteral("ATELIER")), u"ATELIER-2");
    EXPECT_EQ(TxCommissions::Dupliquer(QStringLiteral("ATELIER")), u"ATELIER-3");
    EXPECT_EQ(TxCommissions::CodeCopie(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), u"ABCDEFGHIJKLMNOPQR-2");
    EXPECT_EQ(TxCommissions::Lire(QStringLiteral("ATELIER-2")).Lignes.size(), 1);
    EXPECT_EQ(Refus([] { TxCommissions::Dupliquer(QStringLiteral("AUCUN")); }), u"Ce barème n'existe plus.");

    // Scales that do not pass the check, or whose row went meanwhile: nothing written.
    TxBareme pct = Std();
    pct.Code = QStringLiteral("PCT");
    pct.Base = gcoPctMarge;
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(pct); }),
              u"Le pourcentage se calcule sur le chiffre d'affaires ou sur la marge.");
    pct.Base = gcoCa;
    pct.Lignes.resize(201);
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(pct); }), u"Un barème a 200 lignes au plus.");
    pct.Code = QStringLiteral("  ");
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(pct); }), u"Le code du barème est obligatoire.");
    EXPECT_FALSE(TxCommissions::Existe(QStringLiteral("PCT")));
    TxBareme perdu = TxCommissions::Lire(QStringLiteral("ATELIER-3"));
    TxCommissions::Supprimer(QStringLiteral("ATELIER-3"));
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'ATELIER-3'")), 0);
    perdu.Libelle = QStringLiteral("Autre");
    EXPECT_EQ(Refus([&] { TxCommissions::Enregistrer(perdu); }), u"Le barème n'a pas pu être enregistré.");
    EXPECT_FALSE(TxCommissions::Existe(QStringLiteral("ATELIER-3")));
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = 'ATELIER-3'")), 0);

    const QVector<TxCodeLibelle> liste = TxCommissions::Liste();
    ASSERT_EQ(liste.size(), 3);
    EXPECT_EQ(liste[0].Code, u"ATELIER");
    EXPECT_EQ(TxCommissions::MessageVerification(7, 2),
              u"Ligne 3 : la borne « À » doit dépasser la borne « De » (laissez-la vide pour une tranche sans plafond).");
    EXPECT_EQ(TxCommissions::MessageVerification(12, 0), QString());
}

TEST_F(CommissionsDossier, LibellesEtFamilles)
{
    TxBareme b = Std();
    b.Bornes = gcoPctMarge;
    TxLigneBareme l = Generale(0, 15, 5);
    l.Debut = DateHeure::Depuis(2025, 1, 1);
    l.Fin = DateHeure::Depuis(2025, 6, 30);
    EXPECT_EQ(TxCommissions::LibelleLigne(b, l), u"Général, de 0 % à 15 %, du 01/01/2025 au 30/06/2025");
    b.Bornes = gcoCa;
    l = Generale(1234.5, 0, 1);
    l.TypeLigne = tlbFamille;
    l.Famille = QStringLiteral("PNEUS");
    l.Fin = DateHeure::Depuis(2025, 6, 30);
    EXPECT_EQ(TxCommissions::LibelleLigne(b, l), QStringLiteral("Famille PNEUS, à partir de 1\u00A0234,5, jusqu'au 30/06/2025"));

    const TxParentsFamilles parents{{QStringLiteral("HIVER"), QStringLiteral("PNEUS")}, {QStringLiteral("PNEUS"), QStringLiteral("AUTO")},
                                    {QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("B"), QStringLiteral("A")}};
    EXPECT_EQ(TxCommissions::FamillesDe(parents, QStringLiteral(" hiver")),
              QStringList({QStringLiteral("hiver"), QStringLiteral("PNEUS"), QStringLiteral("AUTO")}));
    EXPECT_EQ(TxCommissions::FamillesDe(parents, QStringLiteral("A")).size(), 20);
}

TEST_F(CommissionsDossier, CalculDUnePeriode)
{
    const int32_t r1 = Tiers(QStringLiteral("R1"), QStringLiteral("Représentant Un"), QStringLiteral("REPRESENTANT"));
    Tiers(QStringLiteral("R9"), QStringLiteral("Inactif"), QStringLiteral("REPRESENTANT"), false);
    const int32_t client = Tiers(QStringLiteral("C1"), QStringLiteral("Client"));
    const int32_t x = Article(QStringLiteral("X"));
    TxBareme std = Std();
    TxCommissions::Enregistrer(std);
    TxCommissions::DefinirBareme(r1, QStringLiteral(" STD"));
    EXPECT_EQ(TxCommissions::BaremeDe(r1), u"STD");
    EXPECT_EQ(TxCommissions::NbRepresentants(QStringLiteral("STD")), 1);

    const QDate jour(2025, 3, 15);
    const qint64 fa = Piece({.Date = jour, .Tiers = client, .Net = 162, .Lignes = 180, .RemisePied = 18, .Representant = r1});
    Ligne(fa, {.Article = x, .Quantite = 2, .PrixUnitaire = 120, .Montant = 200, .Cout = 60});
    Ligne(fa, {.Quantite = 1, .Montant = -20, .Type = QStringLiteral("REMISE")});
    Ligne(fa, {.Quantite = 1, .Montant = 55, .Type = QStringLiteral("TEXTE")});
    const qint64 av = Piece({.Type = QStringLiteral("AVOCLI"), .Date = jour, .Tiers = client, .Net = 100, .Representant = r1});
    Ligne(av, {.Article = x, .Quantite = 1, .PrixUnitaire = 100, .Montant = 100, .Cout = 60});

    const QVector<TxVenteCommission> ventes =
        TxCommissions::Ventes(r1, csuFactures, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31), TxCommissions::ParentsFamilles());
    ASSERT_EQ(ventes.size(), 2);
    const TxVenteCommission& sansArticle = ventes[0].IdArticle == 0 ? ventes[0] : ventes[1];
    const TxVenteCommission& venteX = ventes[0].IdArticle == 0 ? ventes[1] : ventes[0];
    EXPECT_NEAR(venteX.Ca, 80, 1e-9);
    EXPECT_NEAR(venteX.Marge, 20, 1e-9);
    EXPECT_NEAR(venteX.Brut, 140, 1e-9);
    EXPECT_NEAR(sansArticle.Ca, -18, 1e-9);
    EXPECT_NEAR(sansArticle.Marge, -18, 1e-9);
    EXPECT_NEAR(sansArticle.Brut, 0, 1e-9);
    EXPECT_EQ(venteX.Jour, DateHeure::Depuis(2025, 3, 15));

    EXPECT_EQ(TxCommissions::Calculer(7, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31)), 1);
    auto q = Connexion().Requete(TxCommissions::SqlResultat(7) + QStringLiteral(" ORDER BY C.ORDRE"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("NIVEAU")).Texte(), u"TOTAL");
    EXPECT_EQ(q->Champ(QStringLiteral("REP_CODE")).Texte(), u"R1");
    EXPECT_EQ(q->Champ(QStringLiteral("COMMISSION")).Devise(), M("13.10"));
    EXPECT_EQ(q->Champ(QStringLiteral("CA")).Devise(), M("62"));
    EXPECT_EQ(q->Champ(QStringLiteral("MARGE")).Devise(), M("2"));
    EXPECT_TRUE(q->Champ(QStringLiteral("MONTANT")).EstNull());
    ASSERT_TRUE(q->Suivant());
    EXPECT_EQ(q->Champ(QStringLiteral("NIVEAU")).Texte(), u"DETAIL");
    EXPECT_EQ(q->Champ(QStringLiteral("LIGNE")).Texte(), u"Général, à partir de 0");
    EXPECT_EQ(q->Champ(QStringLiteral("VALEUR")).Devise(), M("62"));
    EXPECT_EQ(q->Champ(QStringLiteral("BASE_CALCUL")).Devise(), M("62"));
    EXPECT_EQ(q->Champ(QStringLiteral("TAUX")).Devise(), M("5"));
    EXPECT_EQ(q->Champ(QStringLiteral("FIXE")).Devise(), M("10"));
    EXPECT_EQ(q->Champ(QStringLiteral("MONTANT")).Devise(), M("13.10"));
    EXPECT_TRUE(q->Champ(QStringLiteral("CA")).EstNull());
    EXPECT_FALSE(q->Suivant());
    q.reset();

    // Another user's run leaves user 7's rows; a reversed period changes nothing.
    EXPECT_EQ(TxCommissions::Calculer(8, DateHeure::Depuis(2025, 4, 1), DateHeure::Depuis(2025, 4, 30)), 1);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7")), 2);
    // Another workstation sees both results, committed.
    auto autre = AutrePoste();
    EXPECT_EQ(autre->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR IN (7, 8)"), {}, -1), 4);
    autre.reset();
    EXPECT_EQ(Refus([] { TxCommissions::Calculer(7, DateHeure::Depuis(2025, 4, 2), DateHeure::Depuis(2025, 4, 1)); }),
              u"La fin de la période précède son début.");
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7")), 2);
    // Without a scale the representative shows its invoiced sales only.
    TxCommissions::DefinirBareme(r1, QString());
    EXPECT_EQ(TxCommissions::Calculer(7, DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31)), 1);
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT LIGNE FROM COMMISSIONS_CALCUL WHERE ID_UTILISATEUR = 7"), {}, {}),
              u"Pas de barème");
}
