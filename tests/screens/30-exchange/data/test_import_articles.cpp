#include "screens/30-exchange/data/ImportBilan.h"

#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Technique.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

class ArticlesImport : public TestImport {
protected:
    // A code that matches no article gives -1, which lets a test prove that a refused row left no
    // record.
    static int32_t Id(const char* code)
    {
        return Compte(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"), {QString::fromLatin1(code)});
    }

    // Inserts a bare supplier, with a code and a type and nothing else, for the Fournisseur column
    // to resolve against.
    static int32_t Fournisseur(const char* code)
    {
        // Declared outside the lambda and captured by reference, so that the key read from
        // RETURNING outlives the transaction block.
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR') RETURNING ID_TIERS"));
            q->LierPositions({QString::fromLatin1(code)});
            q->Executer();
            id = q->Champ(0).Entier();
        });
        return id;
    }
};

TEST_F(ArticlesImport, NaturesTypesTechniqueEtFournisseur)
{
    // A dossier without any VAT code: an account cannot go without a rate.
    ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
    const int32_t fa = Fournisseur("FA"), fb = Fournisseur("FB");
    // S1 must exist before the import, with FA as its principal supplier: its row then takes the
    // update path and has a principal to displace.
    TxArticle s = TxArticles::Nouveau(QStringLiteral("UNITE"));
    s.Code = QStringLiteral("S1");
    s.Libelle = QStringLiteral("Filtre");
    TxFournisseurArticle f;
    f.IdTiers = fa;
    f.Principal = f.Actif = true;
    s.Fournisseurs << f;
    TxArticles::Enregistrer(s);

    // Rows may stop short of the last heading; the cells left out count as blank. P1, for
    // instance, ends at the purchase price and has no supplier price.
    const TxTableauFichier t = Fichier(
        {"Code", "Libellé", "Nature", "Géré en stock", "Fournisseur", "Compte de vente", "Dimension", "Valable du",
         "Prix d'achat", "Prix fournisseur"},
        {
            {"P1", "Plaquettes", "", "non", "", "", "", "", "12,34567"},
            {"T1", "Pneu été", "pneu", "", "", "", "1956515"},
            {"T2", "Pneu utilitaire", "Pneus", "", "", "", "19565155"},
            {"V1", "Vidange", "forfait", "", "", "", "", "2025-06-30"},
            {"V2", "Vidange plus", "forfaits", "", "", "", "", "30.06.2025"},
            {"V3", "Vidange totale", "Forfait", "", "", "", "", "45838"},
            {"X1", "Avec compte", "", "", "", "706000"},
            {"S1", "", "", "", "FB", "", "", "", "abc", "8,5"},
            {"S2", "Sans fournisseur", "", "", "FZ"},
        });
    // Deviner leaves updating off, and S1 would then be counted as already there instead of being
    // changed.
    TxCorrespondanceImport c = TxImport::Deviner(qiArticles, t);
    c.MettreAJour = true;
    const TxBilanImport b = TxImport::Importer(qiArticles, t, c, false);
    EXPECT_EQ(b.Texte(), "9 lignes lues : 6 créées, 1 mise à jour, 0 ignorée (déjà là), 2 rejetées.\r\n"
                         "Ligne 8 : un compte de vente ou d'achat exige le taux de TVA de l'article\r\n"
                         "Ligne 10 : fournisseur « FZ » inconnu");

    const TxArticle p = TxArticles::Lire(Id("P1"));
    // A blank nature gives an ordinary stock item, UNITE with nature PIECE.
    EXPECT_EQ(p.TypeArticle, "UNITE");
    EXPECT_FALSE(p.GestionStock);
    // Amounts keep four decimals and round the rest: 12,34567 becomes 12.3457.
    EXPECT_EQ(p.DernierPrixAchat, M("12.3457"));
    EXPECT_EQ(LireArticleRivura(p.Id).Nature, "PIECE");

    // A tyre size may come as bare digits. 1956515 splits into 195, 65 and 15; the eighth digit of
    // 19565155 is a half inch, so the diameter is 15.5.
    const TxTechniqueArticle t1 = LireTechnique(Id("T1")), t2 = LireTechnique(Id("T2"));
    EXPECT_EQ(LireArticleRivura(Id("T1")).Nature, "PNEU");
    EXPECT_EQ(TxArticles::Lire(Id("T1")).TypeArticle, "UNITE");
    EXPECT_EQ(t1.PneuLargeur, 195);
    EXPECT_EQ(t1.PneuSerie, 65);
    EXPECT_DOUBLE_EQ(t1.PneuDiametre, 15);
    EXPECT_DOUBLE_EQ(t2.PneuDiametre, 15.5);

    // The three rows spell the nature differently and write one date in three ways: ISO, day first
    // with dots, and 45838, the spreadsheet's serial number for 30 June 2025.
    for (const char* code : {"V1", "V2", "V3"}) {
        EXPECT_EQ(TxArticles::Lire(Id(code)).TypeArticle, "NOMENCLATURE") << code;
        EXPECT_EQ(LireTechnique(Id(code)).ForfaitValideDu, DateHeure::Depuis(2025, 6, 30)) << code;
    }

    // The new supplier is the only principal; "abc" keeps the price.
    const TxArticle s1 = TxArticles::Lire(Id("S1"));
    EXPECT_EQ(s1.Libelle, "Filtre");
    ASSERT_EQ(s1.Fournisseurs.size(), 2);
    // FA stays on the article but loses its principal flag to FB, so the test holds for both
    // entries whatever their order. A supplier price also stamps its date with today.
    for (const TxFournisseurArticle& e : s1.Fournisseurs) {
        EXPECT_EQ(e.Principal, e.IdTiers == fb) << e.IdTiers;
        if (e.IdTiers == fb) {
            EXPECT_EQ(e.PrixAchat, M("8.5"));
            EXPECT_EQ(e.DatePrixAchat, DateHeure::Aujourdhui());
        }
    }
    EXPECT_EQ(Id("X1"), -1);
}

TEST_F(ArticlesImport, MainOeuvre)
{
    // Without the unit H, the labour record must still be created, with its unit left blank; the
    // second half of the test puts H back and expects it to be used.
    Ecrire(QStringLiteral("DELETE FROM UNITES_MESURE WHERE CODE = 'H'")); // the model's hour, taken out
    const TxTableauFichier t = Fichier({"Code", "Libellé", "Taux horaire", "Coût horaire", "Atelier", "Peinture"},
                                       {{"MO1", "Mécanique", "62", "30", "AT1", "oui"}, {"P1", "Plaquettes"}});
    // P1 is stored as an ordinary item first, so its row meets a record of type UNITE that cannot
    // be turned into labour.
    TxArticle p = TxArticles::Nouveau(QStringLiteral("UNITE"));
    p.Code = QStringLiteral("P1");
    p.Libelle = QStringLiteral("Plaquettes");
    TxArticles::Enregistrer(p);
    // Updating has to be on for P1 to reach the check of its type; otherwise the known code would
    // merely be ignored.
    TxCorrespondanceImport c = TxImport::Deviner(qiMainOeuvre, t);
    c.MettreAJour = true;
    EXPECT_EQ(Bilan(qiMainOeuvre, t, c),
              "2 lignes lues : 1 créée, 0 mise à jour, 0 ignorée (déjà là), 1 rejetée. 1 atelier créé.\r\n"
              "Ligne 3 : la nature « Main-d'œuvre » ne convient pas à cette fiche (type UNITE)");
    const TxArticle mo = TxArticles::Lire(Id("MO1"));
    EXPECT_EQ(mo.TypeArticle, "PRESTATION");
    EXPECT_TRUE(mo.PrestationHoraire);
    EXPECT_EQ(mo.UniteVente, "") << "no unit H in the dossier";
    // The hourly rate lands in the base price and the hourly cost in the average cost, since
    // labour has no price fields of its own here.
    EXPECT_EQ(mo.PrixBaseHt, Monnaie(62));
    EXPECT_EQ(mo.Pamp, Monnaie(30));
    const TxArticleRivura r = LireArticleRivura(mo.Id);
    EXPECT_EQ(r.Nature, "MO");
    EXPECT_TRUE(r.MoPeinture);
    // A workshop created on the fly has nothing but its code to go by, so the code serves as its
    // label too.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CODE || '/' || LIBELLE FROM ATELIERS WHERE ID_ATELIER = ?"), {r.IdAtelier}),
              "AT1/AT1");

    Ecrire(QStringLiteral("INSERT INTO UNITES_MESURE (CODE, LIBELLE) VALUES ('H', 'Heure')"));
    const TxTableauFichier u = Fichier({"Code", "Libellé", "Atelier"}, {{"MO2", "Carrosserie", "AT1"}});
    // AT1 was created by the first import, so this run must find it and create none.
    EXPECT_EQ(TxImport::Importer(qiMainOeuvre, u, TxImport::Deviner(qiMainOeuvre, u), false).NbAteliersCrees, 0);
    const TxArticle mo2 = TxArticles::Lire(Id("MO2"));
    EXPECT_EQ(mo2.UniteVente, "H");
    EXPECT_EQ(mo2.UniteStockage, "H");
}

TEST_F(ArticlesImport, RienDeDemiEcrit)
{
    const QStringList entetes = {"Code", "Libellé", "Famille", "Nature", "Atelier", "Dimension"};
    // A2 carries three things that could leave traces: an unknown family, a new workshop and a
    // size that cannot be read. A3 differs by having a valid size.
    const TxTableauFichier t = Fichier(entetes, {{"A1", "Avant", "", "", "AT1"},
                                                 {"A2", "Pneu raté", "PNEUS", "pneu", "AT9", "abc"},
                                                 {"A3", "Après", "FILTRES", "pneu", "", "205/55 R16 91V"}});
    TxCorrespondanceImport c = TxImport::Deviner(qiArticles, t);
    // Family creation is off, so A2 stops at its family before its size is reported. AT9 is not
    // counted among the workshops created, because its row was refused.
    EXPECT_EQ(Bilan(qiArticles, t, c),
              "3 lignes lues : 1 créée, 0 mise à jour, 0 ignorée (déjà là), 2 rejetées. "
              "1 atelier créé.\r\n"
              "Ligne 3 : famille d'articles « PNEUS » inconnue\r\n"
              "Ligne 4 : famille d'articles « FILTRES » inconnue");
    // With families allowed, A2 now gets as far as its size, and A1, stored by the first run,
    // becomes an update.
    c.CreerFamilles = true;
    c.MettreAJour = true;
    EXPECT_EQ(Bilan(qiArticles, t, c, true),
              "3 lignes lues : 1 à créer, 1 à mettre à jour, 0 ignorée (déjà là), 1 rejetée. "
              "1 famille d'articles à créer.\r\n"
              "Ligne 3 : Dimension : « abc » n'est pas une dimension de pneu");
    // The analysis announced one family to create, yet the table must still be empty afterwards.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_ARTICLE")), 0);

    const TxBilanImport b = TxImport::Importer(qiArticles, t, c, false);
    EXPECT_EQ(b.Details, QStringList{"Ligne 3 : Dimension : « abc » n'est pas une dimension de pneu"});
    EXPECT_EQ(b.NbFamillesCreees, 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 2);
    // PNEUS and AT9 belong to the refused A2, so neither may survive it. LIST joins the codes with
    // commas, and a single code therefore proves there is no second one.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(CODE) FROM FAMILLES_ARTICLE")), "FILTRES");
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(CODE) FROM ATELIERS")), "AT1");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_RIVURA")), 2);
    // Two articles but one technical record: A1 has no technical data, and only A3 brings a tyre
    // size.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TECHNIQUE")), 1);
    EXPECT_EQ(LireTechnique(Id("A3")).PneuLargeur, 205);
}

TEST_F(ArticlesImport, ClasseurEcritParOpenpyxl)
{
    // A workbook written by another library has real typed cells: a number as a code, dates and
    // empty cells, which the in-memory tables, made of text, cannot exercise.
    const QString chemin = FDossier.filePath("catalogue.xlsx");
    Python(QStringLiteral(R"(
import sys, datetime, openpyxl
c = openpyxl.Workbook()
f = c.active
f.append(["Code", "Désignation", "Prix de vente HT", "Nature", "Valable du", "Valable au"])
f.append([1001, "Forfait freins", 89.9, "Forfait", datetime.date(2025, 6, 30), datetime.datetime(2025, 12, 31, 0, 0)])
f.append(["1002", "Pneu hiver", 12.5, "pneu", None, None])
c.save(sys.argv[1])
)"),
           {chemin});
    const TxTableauFichier t = LireFichierTableau(chemin);
    // The heading counts as a line here, so two articles make three.
    ASSERT_EQ(t.NbLignes(), 3);
    const TxBilanImport b = TxImport::Importer(qiArticles, t, TxImport::Deviner(qiArticles, t), false);
    EXPECT_EQ(b.Texte(), "2 lignes lues : 2 créées, 0 mise à jour, 0 ignorée (déjà là), 0 rejetée.");
    // The numeric cell 1001 has to come back as the text "1001", without decimals, or the lookup
    // by code would fail.
    const TxArticle a = TxArticles::Lire(Id("1001"));
    EXPECT_EQ(a.Libelle, "Forfait freins");
    EXPECT_EQ(a.PrixBaseHt, M("89.9"));
    const TxTechniqueArticle tq = LireTechnique(a.Id);
    // A date cell and a date with a midnight time must both give the plain day.
    EXPECT_EQ(tq.ForfaitValideDu, DateHeure::Depuis(2025, 6, 30));
    EXPECT_EQ(tq.ForfaitValideAu, DateHeure::Depuis(2025, 12, 31));
    EXPECT_EQ(TxArticles::Lire(Id("1002")).PrixBaseHt, M("12.5"));
}

} // namespace
