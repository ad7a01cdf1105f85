/*
 * Checks tyre-size parsing and formatting, the matching of package lists against a vehicle, and
 * what saving does to an article's nature and technical data. The plain tests work on values in
 * memory. The fixture tests save through the catalogue functions, then mostly read the columns
 * back with SQL, so they see the stored form rather than what the reading functions make of it.
 * Within a test the steps build on each other: the same record is changed and saved again, and
 * later checks rely on the row left by earlier ones.
 */
#include "core/Connexion.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Technique.h"
#include "tests/data/catalogue/CatalogueDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

TEST(DimensionPneu, TextesTapes)
{
    struct Cas {
        const char* Texte;
        int32_t Largeur, Serie;
        double Diametre;
        bool Plausible;
    };
    // The result flag and the outputs are separate. 305/15 R16 is refused as implausible, yet its
    // 305, 15 and 16 are still handed back, while 99/55 R16 and the empty text give three zeros.
    // Digits without separators are split too: 22545175 reads as 225, 45 and 17.5.
    const Cas cas[] = {
        {"205/55 R16 91V", 205, 55, 16, true}, {"205/55 r16,5", 205, 55, 16.5, true}, {"2055516", 205, 55, 16, true},
        {"22545175", 225, 45, 17.5, true},     {"195 R14", 195, 0, 14, true},          {"245/40ZR18.5", 245, 40, 18.5, true},
        {"305/15 R16", 305, 15, 16, false},    {"99/55 R16", 0, 0, 0, false},          {"", 0, 0, 0, false},
    };
    for (const Cas& c : cas) {
        // No row expects -1, so an output the parser leaves unset fails its comparison, even in
        // the rows that expect 0.
        int32_t l = -1, s = -1;
        double d = -1;
        EXPECT_EQ(AnalyserDimensionPneu(QString::fromLatin1(c.Texte), l, s, d), c.Plausible) << c.Texte;
        EXPECT_EQ(l, c.Largeur) << c.Texte;
        EXPECT_EQ(s, c.Serie) << c.Texte;
        EXPECT_DOUBLE_EQ(d, c.Diametre) << c.Texte;
    }
    TxTechniqueArticle t;
    t.PneuLargeur = 225;
    t.PneuSerie = 45;
    t.PneuDiametre = 17.5;
    EXPECT_EQ(t.Dimension(), QStringLiteral("225/45 R17,5"));
    // The key drops the decimal separator: 225, 45 and 17.5 join into 22545175, a text the parser
    // above turns back into the same three numbers.
    EXPECT_EQ(ClePneu(225, 45, 17.5), QStringLiteral("22545175"));
    // A series of 0 is left out of the key, not written as a digit: 195, 0 and 14 give 19514.
    EXPECT_EQ(ClePneu(195, 0, 14), QStringLiteral("19514"));
    // A missing width is enough for an empty text, although series and diameter are still set.
    t.PneuLargeur = 0;
    EXPECT_EQ(t.Dimension(), QString());
}

TEST(ListeForfait, AccentsEtCasseIgnores)
{
    // The entry Citroën accepts "Citroen C3": the accent is ignored and the value may go on after
    // the entry.
    EXPECT_TRUE(ListeAccepte(QStringLiteral("Peugeot; Citroën"), QStringLiteral("Citroen C3")));
    EXPECT_FALSE(ListeAccepte(QStringLiteral("Peugeot; Citroën"), QStringLiteral("DS")));
    // A list holding nothing but separators sets no restriction, so even an empty value passes.
    // With a real entry, as on the next line, an empty value is refused.
    EXPECT_TRUE(ListeAccepte(QStringLiteral(" ; "), QString()));
    EXPECT_FALSE(ListeAccepte(QStringLiteral("Renault"), QString()));
    TxTechniqueArticle t;
    t.ForfaitMarques = QStringLiteral("Renault");
    t.ForfaitModeles = QStringLiteral("Clio");
    // The make Renault is in the list, so the model decides: Megane is not Clio. The message names
    // the models wanted, then the vehicle's make and model together.
    EXPECT_EQ(AvertissementForfait(t, QStringLiteral("F1"), DateHeure::Depuis(2025, 3, 1), {QStringLiteral("Renault")},
                                   {QStringLiteral("Megane")}),
              QStringLiteral("Le forfait F1 est fait pour Clio ; le véhicule du document : Renault Megane."));
    t.ForfaitValideDu = DateHeure::Depuis(2025, 3, 1);
    // The date is one day before the validity starts. The vehicle lists are empty, and the answer
    // is the date warning although the package still names Renault and Clio.
    EXPECT_EQ(AvertissementForfait(t, QStringLiteral("F1"), DateHeure::Depuis(2025, 2, 28), {}, {}),
              QStringLiteral("Le forfait F1 ne vaut qu'à partir du 01/03/2025."));
}

class Natures : public Catalogue {};

TEST_F(Natures, NatureDansCeQuePermetLeType)
{
    const int32_t id = Article("S1", "SERIALISE");
    EXPECT_EQ(LireArticleRivura(id).Nature, QStringLiteral("PIECE"));
    // Surrounding spaces and lower case are normalised to PNEU on saving, and the flag passed as
    // true is stored as N for this nature.
    EnregistrerArticleRivura({id, QStringLiteral(" pneu "), true, 0});
    EXPECT_EQ(Valeur(QStringLiteral("SELECT NATURE_RIVURA || '/' || IIF(MO_PEINTURE, 'O', 'N') FROM ARTICLES_RIVURA "
                                    "WHERE ID_ARTICLE = ?"),
                     {id}),
              QStringLiteral("PNEU/N"));
    // FLUIDE is a known nature but does not suit an article created as SERIALISE. An unknown word
    // such as "roue" gets a different message, which lists the accepted natures.
    EXPECT_EQ(Refus([&] { EnregistrerArticleRivura({id, QStringLiteral("FLUIDE"), false, 0}); }),
              QStringLiteral("La nature « Fluide » ne convient pas à cette fiche : elle a été créée pour autre chose, et "
                             "cela ne se change plus. Créez une fiche neuve."));
    EXPECT_EQ(Refus([&] { EnregistrerArticleRivura({id, QStringLiteral("roue"), false, 0}); }),
              QStringLiteral("Indiquez la nature : pièce, pneu, fluide, divers, main-d'œuvre, forfait ou texte."));
    // The answer follows the ids asked for, one entry per position: the unknown id 0 yields an
    // empty nature, and the repeated id appears twice.
    const QVector<TxArticleRivura> l = LireArticlesRivura({0, id, id});
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Nature, QString());
    EXPECT_EQ(l[2].Nature, QStringLiteral("PNEU"));
    EXPECT_EQ(SqlDansListe(QStringLiteral("X"), {QStringLiteral("l'un")}), QStringLiteral("X IN ('l''un')"));
}

TEST_F(Natures, DonneesTechniquesDuPneu)
{
    const int32_t id = Article("P1");
    EnregistrerArticleRivura({id, QStringLiteral("PNEU"), false, 0});
    TxTechniqueArticle t;
    t.IdArticle = id;
    t.PneuLargeur = 205;
    t.PneuSerie = 55;
    t.PneuDiametre = 16;
    t.PneuSaison = QStringLiteral("hiver");
    t.FluideViscosite = QStringLiteral("5W30"); // not a tyre's
    EnregistrerTechnique(t);
    // COALESCE keeps the check readable: in SQL, joining a NULL to a text makes the whole result
    // NULL, and the viscosity is expected to be NULL here.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PNEU_CLE || '/' || PNEU_SAISON || '/' || COALESCE(FLUIDE_VISCOSITE, 'NULL') "
                                    "FROM ARTICLES_TECHNIQUE WHERE ID_ARTICLE = ?"),
                     {id}),
              QStringLiteral("2055516/HIVER/NULL"));
    // Saving again must recompute the key, from 2055516 to 20555175, or the stored key would no
    // longer match the diameter.
    t.PneuDiametre = 17.5;
    EnregistrerTechnique(t);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PNEU_CLE FROM ARTICLES_TECHNIQUE WHERE ID_ARTICLE = ?"), {id}),
              QStringLiteral("20555175"));
    // The refused save must leave the row alone, which is why the diameter read afterwards is
    // still 17.5 and not 0.
    t.PneuDiametre = 0;
    EXPECT_EQ(Refus([&] { EnregistrerTechnique(t); }),
              QStringLiteral("La dimension du pneu est incomplète : il lui faut une largeur, une série et un diamètre, "
                             "comme 205/55 R16."));
    EXPECT_DOUBLE_EQ(LireTechnique(id).PneuDiametre, 17.5);

    // A dossier without the package columns still reads.
    Connexion().DansTransaction([] {
        // The columns are dropped from the test base itself, so whatever follows this block runs
        // on the narrower table. The read must still return the tyre size, with the package fields
        // left empty.
        for (const char* c : {"FORFAIT_MARQUES", "FORFAIT_MODELES", "FORFAIT_VALIDE_DU", "FORFAIT_VALIDE_AU"})
            Connexion().Executer(QStringLiteral("ALTER TABLE ARTICLES_TECHNIQUE DROP %1").arg(QLatin1String(c)));
    });
    const TxTechniqueArticle lu = LireTechnique(id);
    EXPECT_EQ(lu.Dimension(), QStringLiteral("205/55 R17,5"));
    EXPECT_TRUE(lu.ForfaitMarques.isEmpty());
}

} // namespace
