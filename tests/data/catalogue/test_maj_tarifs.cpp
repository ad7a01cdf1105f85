/*
 * Checks bulk price updates in their two stages: Preparer reads the matching articles or tariff
 * lines and computes old and new values, then Appliquer writes the lines that change. A request
 * carries the target, the action, the value and the filters, and the fixture builds one from a few
 * arguments. The tests compare the prepared lines first, then reread the database for the linked
 * prices, coefficients and row versions. They also cover rounding, the choice of VAT rate,
 * progress reports and the rollback when another connection holds a row. The last test reads two
 * views on third parties.
 */
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Preferences.h"
#include "data/catalogue/MajTarifs.h"
#include "tests/data/catalogue/CatalogueDeTest.h"
#include "tests/support/Outils.h"

#include <QStringList>

using namespace zov;
using namespace zov::test;

namespace {

// Fills a small catalogue in which each article stands for one case: a zero price, a reduced VAT
// rate, no VAT code, an inactive card, or a nature that is not priced. Tests change these rows
// freely and find them by code.
class MajTarifs : public Catalogue {
protected:
    void SetUp() override
    {
        Catalogue::SetUp();
        // The family, tariff types and rounding policy come before the articles and tariff lines
        // that use their codes. COMPTOIR is the one tariff type created with TTC on.
        Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('PNEUS', 'Pneus')"));
        Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
        Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE, TTC) VALUES ('COMPTOIR', 'Comptoir', TRUE)"));
        Ecrire(QStringLiteral("INSERT INTO POLITIQUES_ARRONDI (CODE, LIBELLE, PAS, MODE_ARRONDI) VALUES ('QUART', 'Quarts', 0.025, 'PROCHE')"));
        // The coefficient of 1.6 deliberately differs from 100 / 50 = 2, so a test can tell the
        // stored coefficient from one worked out from the price.
        FP100 = Prix(Article("P100", "UNITE", "PNEUS"), "100", "120", "40", "50", 1.6, "N20");
        FZero = Prix(Article("ZERO"), "0", "0", "0", "0", 0, "N20");
        FXab = Prix(Article("XAB1"), "10", "12", "5", "5", 2, "N20");
        FTabac = Prix(Article("T1"), "20", "22", "8", "10", 2, "R10");
        // The label now contains "ab" while the code T1 does not, which lets the search test match
        // one article by label and another by code.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Tabac' WHERE ID_ARTICLE = ?"), {FTabac});
        FCoef = Prix(Article("COEF15"), "30", "36", "20", "20", 1.5, "N20");
        FSansTva = Prix(Article("SANSTVA"), "10", "12", "5", "5", 2, nullptr);
        Ecrire(QStringLiteral("UPDATE ARTICLES SET ACTIF = FALSE WHERE ID_ARTICLE = ?"), {Prix(Article("VIEUX"), "1", "1", "1", "1", 1, "N20")});
        Prix(Article("KIT", "COMPOSE"), "1", "1", "1", "1", 1, "N20");
        Prix(Article("NOTE", "TEXTE"), "1", "1", "1", "1", 1, "N20");
    }

    // Writes the price columns by direct SQL, so the values need not agree with one another as
    // they would after an update through TxMajTarifs. A null tva stores NULL, which is how SANSTVA
    // ends up without a code.
    static int32_t Prix(int32_t id, const char* ht, const char* ttc, const char* achat, const char* revient, double coef,
                        const char* tva)
    {
        Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = ?, PRIX_BASE_TTC = ?, DERNIER_PRIX_ACHAT = ?, "
                              "PRIX_REVIENT_REF = ?, COEFFICIENT = ?, CODE_TVA = ? WHERE ID_ARTICLE = ?"),
               {QVariant::fromValue(M(ht)), QVariant::fromValue(M(ttc)), QVariant::fromValue(M(achat)),
                QVariant::fromValue(M(revient)), coef, tva ? QVariant(QString::fromLatin1(tva)) : QVariant(), id});
        return id;
    }

    static TxDemandeMaj Demande(TxCibleMaj cible, TxActionMaj action, double valeur)
    {
        TxDemandeMaj d;
        // Vider sets the defaults, so it must come before the fields. Among them is the
        // restriction to active articles, which the filter test has to switch off itself.
        d.Vider();
        d.Cible = cible;
        d.Action = action;
        d.Valeur = valeur;
        return d;
    }

    // Returns a pointer into the list it was given, so the result is valid only while that list
    // exists and is not resized. With several lines for one code it gives the first, and nullptr
    // when there is none.
    static const TxLigneMaj* Ligne(const QVector<TxLigneMaj>& lignes, const char* code)
    {
        for (const TxLigneMaj& l : lignes)
            if (l.Code == QLatin1String(code))
                return &l;
        return nullptr;
    }

    // Keeps the order of the lines, so comparing with a fixed list also checks that Preparer sorts
    // by code.
    static QStringList Codes(const QVector<TxLigneMaj>& lignes)
    {
        QStringList r;
        for (const TxLigneMaj& l : lignes)
            r << l.Code;
        return r;
    }

    static int Version(const char* table, const char* cle, int32_t id)
    {
        // Table and column names cannot be bound as SQL parameters, so they are inserted in the
        // text. The id stays a parameter.
        return Compte(QStringLiteral("SELECT VERSION_LIGNE FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(cle)),
                      {id});
    }

    // Inserts one tariff line, with a gamme of 0 stored as NULL. The new id is read as the highest
    // one, which holds as long as nothing else inserts tariff lines in between.
    static int32_t Tarif(int32_t article, const char* type, const char* mode, const char* prix, bool fixe, int32_t gamme1 = 0)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES_TARIFS (ID_ARTICLE, TYPE_TARIF, MODE, PRIX, PRIX_FIXE, ID_LIGNE_GAMME_1) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {article, QString::fromLatin1(type), QString::fromLatin1(mode), QVariant::fromValue(M(prix)), fixe,
                gamme1 > 0 ? QVariant(gamme1) : QVariant()});
        return Compte(QStringLiteral("SELECT MAX(ID_TARIF) FROM ARTICLES_TARIFS"));
    }

    int32_t FP100 = 0, FZero = 0, FXab = 0, FTabac = 0, FCoef = 0, FSansTva = 0;
};

TEST_F(MajTarifs, NouvellesValeursSelonLActionLArrondiEtLesDecimales)
{
    struct Cas {
        const char* Nom;
        TxCibleMaj Cible;
        TxActionMaj Action;
        double Valeur;
        const char* Arrondi;
        int Decimales;
        const char* Code;
        const char* Actuel;
        const char* Nouveau;
    };
    // A price from cost is cost x coefficient, and a value of 0 means the coefficient on the card:
    // P100 gives 50 x 1.6 = 80, then 96 with 20 % VAT, while 2.2 gives 110. Halves go to the even
    // digit, so 0.125 at two decimals is 0.12. An unknown rounding policy acts like none.
    const Cas cas[] = {
        {"baisse de 10 %", cjPrixBaseHt, ajPourcent, -10, "", 4, "P100", "100", "90"},
        {"un prix nul le reste", cjPrixBaseHt, ajPourcent, -10, "", 4, "ZERO", "0", "0"},
        {"multiplier", cjPrixBaseHt, ajMultiplier, 1.05, "", 4, "P100", "100", "105"},
        {"ajouter au prix d'achat", cjPrixAchat, ajAjouter, 2.5, "", 4, "P100", "40", "42.5"},
        {"revient x coefficient de la fiche, TTC", cjPrixBaseTtc, ajRevient, 0, "", 4, "P100", "120", "96"},
        {"revient x coefficient donné", cjPrixBaseHt, ajRevient, 2.2, "", 4, "P100", "100", "110"},
        {"fixer, moitié au pair", cjPrixBaseHt, ajFixer, 0.125, "", 2, "P100", "100", "0.12"},
        {"fixer, 4 décimales", cjPrixBaseHt, ajFixer, 0.125, "", 4, "P100", "100", "0.125"},
        // 101.23 goes to the quarter 101.225 first, then to the even cent.
        {"politique puis décimales", cjPrixBaseHt, ajPourcent, 1.23, "QUART", 2, "P100", "100", "101.22"},
        {"sans politique", cjPrixBaseHt, ajPourcent, 1.23, "", 2, "P100", "100", "101.23"},
        {"politique inconnue", cjPrixBaseHt, ajPourcent, 1.23, "ABSENTE", 2, "P100", "100", "101.23"},
        {"coefficient + 10 %", cjCoefficient, ajPourcent, 10, "", 4, "COEF15", "15000", "16500"},
        {"coefficient fixé", cjCoefficient, ajFixer, 1.6, "", 4, "COEF15", "15000", "16000"},
        {"coefficient ajouté", cjCoefficient, ajAjouter, 0.1, "", 4, "COEF15", "15000", "16000"},
        {"coefficient recalculé", cjCoefficient, ajRevient, 2.25, "", 2, "COEF15", "15000", "22500"},
        {"coefficient de la fiche", cjCoefficient, ajRevient, 0, "", 2, "COEF15", "15000", "15000"},
        {"revient de référence", cjRevientRef, ajMultiplier, 1.1, "", 4, "P100", "50", "55"},
    };
    for (const Cas& c : cas) {
        // Preparer takes the number of decimals from this preference, so it is set before each
        // call. Coefficients ignore it: they are carried as amounts times 10000, and 2.25 stays
        // 22500 even with two decimals.
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QString::number(c.Decimales));
        TxDemandeMaj d = Demande(c.Cible, c.Action, c.Valeur);
        d.Arrondi = QString::fromLatin1(c.Arrondi);
        const QVector<TxLigneMaj> lignes = TxMajTarifs::Preparer(d);
        const TxLigneMaj* l = Ligne(lignes, c.Code);
        // Stops at a missing line, since the pointer is dereferenced just below.
        ASSERT_NE(l, nullptr) << c.Nom;
        EXPECT_EQ(l->Actuel, M(c.Actuel)) << c.Nom;
        EXPECT_EQ(l->Nouveau, M(c.Nouveau)) << c.Nom;
        EXPECT_EQ(l->Change(), l->Actuel != l->Nouveau) << c.Nom;
    }

    const QVector<TxLigneMaj> baisse = TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, -10));
    EXPECT_DOUBLE_EQ(Ligne(baisse, "P100")->Ecart(), -10);
    EXPECT_TRUE(Ligne(baisse, "P100")->Change());
    // Ten percent off zero is still zero, so the line is listed but does not count as a change and
    // Appliquer will skip it.
    EXPECT_FALSE(Ligne(baisse, "ZERO")->Change());
    EXPECT_EQ(Ligne(baisse, "ZERO")->Ecart(), 0);
    EXPECT_EQ(Ligne(baisse, "P100")->Nature, u"BASE_HT");
    EXPECT_EQ(Ligne(baisse, "P100")->PrixRevientRef, M("50"));
    EXPECT_DOUBLE_EQ(Ligne(baisse, "P100")->Coefficient, 1.6);
    EXPECT_FALSE(Ligne(baisse, "P100")->Ttc);
    EXPECT_TRUE(Ligne(TxMajTarifs::Preparer(Demande(cjPrixBaseTtc, ajPourcent, 0)), "P100")->Ttc);

    const TxLigneMaj* trop = nullptr;
    // 100 x 1e15 does not fit in an amount. The whole preparation is refused instead of returning
    // a truncated value, and trop stays null because the exception comes before the assignment.
    EXPECT_EQ(Refus([&] { trop = Ligne(TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajMultiplier, 1e15)), "P100"); }),
              QStringLiteral("Une nouvelle valeur est trop grande pour un montant."));
    EXPECT_EQ(trop, nullptr);
}

TEST_F(MajTarifs, FiltresTvaEtCoutDeBase)
{
    TxDemandeMaj d = Demande(cjPrixBaseHt, ajPourcent, 0);
    // Composed and text articles are never priced; the inactive only on request.
    EXPECT_EQ(Codes(TxMajTarifs::Preparer(d)), QStringList({"COEF15", "P100", "SANSTVA", "T1", "XAB1", "ZERO"}));
    d.ActifsSeulement = false;
    EXPECT_EQ(Codes(TxMajTarifs::Preparer(d)), QStringList({"COEF15", "P100", "SANSTVA", "T1", "VIEUX", "XAB1", "ZERO"}));
    // The search is trimmed, ignores case and looks in both code and label: "ab" finds XAB1 by its
    // code and T1 by its label, Tabac.
    d.Recherche = QStringLiteral("  ab ");
    EXPECT_EQ(Codes(TxMajTarifs::Preparer(d)), QStringList({"T1", "XAB1"}));
    // A search text of 300 characters is accepted and simply finds nothing, with no database
    // error.
    d.Recherche = QString(300, u'x');
    EXPECT_TRUE(TxMajTarifs::Preparer(d).isEmpty());
    // The search is cleared first because the filters add up: the long text would hide the tyre
    // article as well. The family is trimmed like the search.
    d.Recherche.clear();
    d.Famille = QStringLiteral(" PNEUS ");
    EXPECT_EQ(Codes(TxMajTarifs::Preparer(d)), QStringList({"P100"}));

    QVector<TxLigneMaj> l = TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0));
    // T1 has its own code at 10 %. SANSTVA has none and falls back to the default code, here 20 %.
    EXPECT_EQ(Ligne(l, "T1")->TauxTva, 10);
    EXPECT_EQ(Ligne(l, "SANSTVA")->TauxTva, 20);
    // No code marked default: the highest active rate, as documents give it.
    Ecrire(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = FALSE"));
    l = TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0));
    EXPECT_EQ(Ligne(l, "SANSTVA")->TauxTva, 20);
    // An article with its own VAT code is not affected by the loss of the default.
    EXPECT_EQ(Ligne(l, "P100")->TauxTva, 20);
    // The code marked default wins over the highest rate.
    Ecrire(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = TRUE WHERE CODE = 'R10'"));
    EXPECT_EQ(Ligne(TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0)), "SANSTVA")->TauxTva, 10);
    // An inactive code marked default does not count; no active positive rate gives 0.
    Ecrire(QStringLiteral("UPDATE TVA SET ACTIF = FALSE WHERE CODE = 'R10'"));
    EXPECT_EQ(Ligne(TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0)), "SANSTVA")->TauxTva, 20);
    Ecrire(QStringLiteral("UPDATE TVA SET ACTIF = FALSE"));
    EXPECT_EQ(Ligne(TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0)), "SANSTVA")->TauxTva, 0);

    // Without a reference cost the basis is the retained purchase cost plus costs.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_REVIENT_REF = 0, FRAIS = 3 WHERE ID_ARTICLE = ?"), {FXab});
    // The purchase price of 5 plus the costs of 3 gives a basis of 8.
    EXPECT_EQ(Ligne(TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0)), "XAB1")->PrixRevientRef, M("8"));
}

TEST_F(MajTarifs, Libelles)
{
    EXPECT_EQ(LibelleCibleMaj(cjPrixBaseHt), u"Prix de base HT");
    EXPECT_EQ(LibelleCibleMaj(cjCoefficient), u"Coefficient de la fiche");
    EXPECT_EQ(LibelleCibleMaj(cjTarif), u"Lignes d'un type de tarif");
    EXPECT_EQ(LibelleActionMaj(ajPourcent), u"Augmenter de … % (négatif : baisser)");
    EXPECT_EQ(LibelleActionMaj(ajRevient), u"Recalculer depuis le prix de revient × coefficient");
    struct Cas {
        const char* Code;
        const char* Libelle;
    };
    // An unknown nature code is returned unchanged, and an empty one stays empty, so a new code
    // would still show as something readable.
    for (const Cas& c : {Cas{"BASE_TTC", "Prix de base TTC"}, Cas{"REVIENT", "Prix de revient de réf."}, Cas{"COEF", "Coefficient"},
                         Cas{"TARIF", "Prix du tarif"}, Cas{"PALIER", "Palier"}, Cas{"AUTRE", "AUTRE"}, Cas{"", ""}})
        EXPECT_EQ(LibelleNatureMaj(QString::fromLatin1(c.Code)), QString::fromUtf8(c.Libelle)) << c.Code;
}

TEST_F(MajTarifs, LignesDUnTypeDeTarif)
{
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE, NOM) VALUES ('COUL', 'Couleur')"));
    const int32_t gamme = Compte(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = 'COUL'"));
    Ecrire(QStringLiteral("INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE, NOM) VALUES (?, 'R', 'Rouge')"), {gamme});
    const int32_t rouge = Compte(QStringLiteral("SELECT ID_LIGNE_GAMME FROM GAMMES_LIGNES WHERE CODE = 'R'"));
    // The article is attached to the gamme so that its tariff line can point to the value Rouge,
    // whose name Preparer must return.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ? WHERE ID_ARTICLE = ?"), {gamme, FZero});

    // The mode is in lower case on purpose and must still be recognised as tiered. The tiers are
    // inserted with 10 before 1, so the expected order proves that the lines are sorted by Borne.
    const int32_t paliers = Tarif(FP100, "PRO", "net_qte", "0", true);
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_TARIFS_PALIERS (ID_TARIF, BORNE, VALEUR) VALUES (?, 10, 8)"), {paliers});
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_TARIFS_PALIERS (ID_TARIF, BORNE, VALEUR) VALUES (?, 1, 9)"), {paliers});
    // Neither this COEF_QTE line nor the T1 line whose price is not fixed may appear in the
    // result. With two tiers on P100 and one fixed price on ZERO, three lines remain.
    Tarif(FXab, "PRO", "COEF_QTE", "5", true);
    Tarif(FTabac, "PRO", "UNIQUE", "7", false);
    const int32_t unique = Tarif(FZero, "PRO", "UNIQUE", "12", true, rouge);
    Tarif(FP100, "COMPTOIR", "UNIQUE", "130", true);

    TxDemandeMaj d = Demande(cjTarif, ajPourcent, 10);
    // The spaces around the type are trimmed, like those of the other text filters.
    d.TypeTarif = QStringLiteral(" PRO ");
    const QVector<TxLigneMaj> l = TxMajTarifs::Preparer(d);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Nature, u"PALIER");
    EXPECT_EQ(l[0].Borne, 1);
    EXPECT_EQ(l[0].Actuel, M("9"));
    EXPECT_EQ(l[0].Nouveau, M("9.9"));
    EXPECT_EQ(l[1].Nature, u"PALIER");
    EXPECT_EQ(l[1].Borne, 10);
    EXPECT_EQ(l[1].IdTarif, paliers);
    EXPECT_EQ(l[2].Nature, u"TARIF");
    EXPECT_EQ(l[2].IdTarif, unique);
    EXPECT_EQ(l[2].Actuel, M("12"));
    EXPECT_EQ(l[2].Gamme, u"Rouge");
    // The tax basis comes from the tariff type: PRO lines are without tax, COMPTOIR lines with it.
    // The article's own base price is still supplied for comparison.
    EXPECT_FALSE(l[0].Ttc);
    EXPECT_EQ(l[0].PrixBaseHt, M("100"));

    d.TypeTarif = QStringLiteral("COMPTOIR");
    const QVector<TxLigneMaj> c = TxMajTarifs::Preparer(d);
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c[0].Ttc);
    EXPECT_EQ(c[0].Nouveau, M("143"));

    // Tiers and fixed prices are written, with the line's date and one more version.
    const int versionAvant = Version("ARTICLES_TARIFS", "ID_TARIF", unique);
    EXPECT_EQ(TxMajTarifs::Appliquer(l), 3);
    // The inner query sorts before LIST joins the values, which puts the tier from 1 first: 9 and
    // 8 raised by 10 % give 9.9 and 8.8.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(VALEUR, ';') FROM (SELECT VALEUR FROM ARTICLES_TARIFS_PALIERS "
                                    "WHERE ID_TARIF = ? ORDER BY BORNE)"),
                     {paliers}),
              QStringLiteral("9.9000;8.8000"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX FROM ARTICLES_TARIFS WHERE ID_TARIF = ?"), {unique}), QStringLiteral("13.2000"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TARIFS WHERE ID_TARIF = ? AND MODIFIE_LE IS NOT NULL"), {unique}), 1);
    EXPECT_EQ(Version("ARTICLES_TARIFS", "ID_TARIF", unique), versionAvant + 1);
}

TEST_F(MajTarifs, AppliquerEcritLesPrixQuiChangent)
{
    // The card already stands at 120 with tax. Without this change, fixing 120 would leave the
    // line unchanged and Appliquer would write nothing.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_TTC = 96 WHERE ID_ARTICLE = ?"), {FP100});
    const int versionP100 = Version("ARTICLES", "ID_ARTICLE", FP100);
    const int versionZero = Version("ARTICLES", "ID_ARTICLE", FZero);
    TxDemandeMaj d = Demande(cjPrixBaseTtc, ajFixer, 120);
    d.Recherche = QStringLiteral("P100");
    const QVector<TxLigneMaj> ttc = TxMajTarifs::Preparer(d);
    ASSERT_EQ(ttc.size(), 1);
    EXPECT_EQ(TxMajTarifs::Appliquer(ttc), 1);
    // The price with tax leads the others: 120 / 1.20 = 100 without tax, and 100 over the cost of
    // 50 gives a coefficient of 2. The old 1.6 is replaced.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_BASE_TTC || ' ' || PRIX_BASE_HT || ' ' || COEFFICIENT || ' ' || "
                                    "IIF(MODIFIE_LE IS NULL, 'non', 'daté') FROM ARTICLES WHERE ID_ARTICLE = ?"),
                     {FP100}),
              QStringLiteral("120.0000 100.0000 2.000000000000000 daté"));
    EXPECT_EQ(Version("ARTICLES", "ID_ARTICLE", FP100), versionP100 + 1);

    // A coefficient is written plain; the price follows the basis cost.
    d = Demande(cjCoefficient, ajPourcent, 10);
    d.Recherche = QStringLiteral("COEF15");
    EXPECT_EQ(TxMajTarifs::Appliquer(TxMajTarifs::Preparer(d)), 1);
    // 1.5 plus 10 % is 1.65, written as a plain number and not in the scaled form of the prepared
    // line. The prices follow: 20 x 1.65 = 33, and 39.60 with tax.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COEFFICIENT || ' ' || PRIX_BASE_HT || ' ' || PRIX_BASE_TTC FROM ARTICLES "
                                    "WHERE ID_ARTICLE = ?"),
                     {FCoef}),
              QStringLiteral("1.650000000000000 33.0000 39.6000"));
    // Target and search are kept from the request above, so just the action changes. The
    // coefficient of 1.6 brings the price to 32, the starting point of the increase below.
    d.Action = ajFixer;
    d.Valeur = 1.6;
    TxMajTarifs::Appliquer(TxMajTarifs::Preparer(d));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COEFFICIENT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FCoef}),
              QStringLiteral("1.6"));

    // Unchanged lines are skipped: the price at 0 keeps its version.
    const QVector<TxLigneMaj> hausse = TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 10));
    // The result counts the lines written: every prepared line except ZERO, whose price stays at
    // 0.
    EXPECT_EQ(TxMajTarifs::Appliquer(hausse), hausse.size() - 1);
    EXPECT_EQ(Version("ARTICLES", "ID_ARTICLE", FZero), versionZero);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_BASE_HT || ' ' || PRIX_BASE_TTC FROM ARTICLES WHERE ID_ARTICLE = ?"), {FTabac}),
              QStringLiteral("22.0000 24.2000"));
    // Adding 0 % changes no line, so nothing is written and the versions do not move.
    EXPECT_EQ(TxMajTarifs::Appliquer(TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 0))), 0);
    // A new base price moves the coefficient: 35.2 over the cost of 20.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COEFFICIENT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FCoef}), QStringLiteral("1.76"));

    // A new reference cost keeps the base price and moves the coefficient.
    d = Demande(cjRevientRef, ajFixer, 80);
    d.Recherche = QStringLiteral("P100");
    TxMajTarifs::Appliquer(TxMajTarifs::Preparer(d));
    // The price of 110 comes from the 10 % increase above, and 110 / 80 = 1.375.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_REVIENT_REF || ' ' || COEFFICIENT || ' ' || PRIX_BASE_HT FROM ARTICLES "
                                    "WHERE ID_ARTICLE = ?"),
                     {FP100}),
              QStringLiteral("80.0000 1.375000000000000 110.0000"));
    // The same request is aimed at the purchase price, still limited to P100. Writing it also sets
    // the date of the last purchase price to today.
    d.Cible = cjPrixAchat;
    d.Valeur = 41;
    TxMajTarifs::Appliquer(TxMajTarifs::Preparer(d));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE ID_ARTICLE = ? AND DERNIER_PRIX_ACHAT = 41 "
                                    "AND DATE_MAJ_DERNIER_PA = CURRENT_DATE"),
                     {FP100}),
              1);
}

// A TTC base fixed on an article without a VAT code, no code marked
// default: its HT price comes off at 20 %, the rate its lines get.
TEST_F(MajTarifs, BaseTtcSansCodeDeTvaAuTauxDesDocuments)
{
    Ecrire(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = FALSE"));
    TxDemandeMaj d = Demande(cjPrixBaseTtc, ajFixer, 24);
    d.Recherche = QStringLiteral("SANSTVA");
    const QVector<TxLigneMaj> l = TxMajTarifs::Preparer(d);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].TauxTva, 20);
    EXPECT_EQ(TxMajTarifs::Appliquer(l), 1);
    // 24 / 1.20 = 20. The card had 12 and 10 before, so both prices were rewritten together.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_BASE_TTC || ' ' || PRIX_BASE_HT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FSansTva}),
              QStringLiteral("24.0000 20.0000"));
}

TEST_F(MajTarifs, ProgressionParVingtLignes)
{
    QVector<std::pair<int32_t, int32_t>> etapes;
    // Default lines have equal old and new values, so nothing is written and the result is 0, yet
    // progress is still reported. The calls come at the first line, every twenty lines after it,
    // and at the end: 1, 21, 41, 45.
    EXPECT_EQ(TxMajTarifs::Appliquer(QVector<TxLigneMaj>(45), [&](int32_t p, int32_t n) { etapes.push_back({p, n}); }), 0);
    EXPECT_EQ(etapes, (QVector<std::pair<int32_t, int32_t>>{{1, 45}, {21, 45}, {41, 45}, {45, 45}}));
    // An empty list is accepted and returns 0, with no progress function needed.
    EXPECT_EQ(TxMajTarifs::Appliquer({}), 0);
}

TEST_F(MajTarifs, UnArticleTenuAilleursNeLaisseRienEcrit)
{
    const QVector<TxLigneMaj> l = TxMajTarifs::Preparer(Demande(cjPrixBaseHt, ajPourcent, 10));
    auto autre = AutrePoste();
    // The other connection changes the row and leaves its transaction open, so this one cannot
    // update XAB1.
    autre->Executer(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'ailleurs' WHERE ID_ARTICLE = ?"), {FXab});
    bool conflit = false;
    try {
        // Lines are applied in code order, so COEF15 and P100 have already been updated when XAB1
        // meets the lock. This makes the rollback checks below meaningful.
        TxMajTarifs::Appliquer(l);
    } catch (const std::exception& e) {
        conflit = EstConflitVerrou(e);
    }
    // Ends the other connection's transaction before the prices are read again.
    autre->DansTransaction([] {});
    EXPECT_TRUE(conflit);
    // P100 comes before XAB1 and was rolled back with it.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_BASE_HT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FP100}), QStringLiteral("100.0000"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_BASE_HT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FCoef}), QStringLiteral("30.0000"));
}

TEST_F(MajTarifs, VuesDesRepresentantsEtDesTransporteurs)
{
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE) VALUES ('G1', 'Grille 1')"));
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('REP1', 'REPRESENTANT')"));
    // The carrier is inactive on purpose: the view must list it and show its state, leaving the
    // choice to the reader.
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES ('TR1', 'TRANSPORTEUR', FALSE)"));
    // A plain client, which must appear in neither view.
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('CLI1', 'CLIENT')"));
    const int32_t rep = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'REP1'"));
    const int32_t tr = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'TR1'"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) VALUES (?, 'Paul Rep', 'Tours', TRUE)"),
           {rep});
    Ecrire(QStringLiteral("INSERT INTO TIERS_TRANSPORTEUR (ID_TIERS, CODE_GRILLE) VALUES (?, 'G1')"), {tr});
    // LIST joins every row of the view, so an extra third party would show up in the text.
    // COALESCE keeps a row without a name or town visible, because joining text with NULL gives
    // NULL and LIST skips it.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(CODE || ':' || COALESCE(NOM, '') || ':' || COALESCE(VILLE, ''), ';') FROM V_REPRESENTANTS")),
              QStringLiteral("REP1:Paul Rep:Tours"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(CODE || ':' || CODE_GRILLE || ':' || IIF(ACTIF, 'actif', 'inactif'), ';') "
                                    "FROM V_TRANSPORTEURS")),
              QStringLiteral("TR1:G1:inactif"));
}

} // namespace
