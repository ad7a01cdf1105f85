// The widget-free rules of typing in a row, on tables: number refusals,
// costs and margins, the kind after an edit, frozen cells, the replacement
// question, the stock hint and its freshness.
#include "ui/editor/ReglesSaisie.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// Only the article fields are filled; the line type, quantity and prices keep the defaults of
// TxLigneVente. The frozen cell tests pass COMPOSE, TEXTE, SURFACE or VOLUME here, so what changes
// between their lines is the article's type and not the line's.
TxLigneVente Article(const char* typeArticle = "STANDARD")
{
    TxLigneVente l;
    l.IdArticle = 7;
    l.Reference = QStringLiteral("ART1");
    l.Libelle = QStringLiteral("Filtre");
    l.TypeArticle = QLatin1String(typeArticle);
    return l;
}

TEST(ReglesSaisie, RefusDesNombres)
{
    TxLigneVente l = Article();
    EXPECT_EQ(RefusQuantite(-1, l), QStringLiteral("La quantité n'est pas négative."));
    EXPECT_TRUE(RefusQuantite(0, l).isEmpty());
    // A line linked to a module may go negative: the same -1 refused above passes once LienModule
    // is filled.
    l.LienModule = QStringLiteral("VO:12");
    EXPECT_TRUE(RefusQuantite(-1, l).isEmpty());

    // A Max of -1 sets no personal ceiling, which leaves the 0 to 100 range alone. Both limits are
    // inclusive: 15 passes under a ceiling of 15 and 15.5 does not. The ceiling is written in the
    // French way, so 12.5 reads 12,5.
    const struct {
        double Valeur, Max;
        const char* Attendu;
    } remises[] = {
        {100, -1, ""},
        {100.01, -1, "La remise va de 0 à 100 %."},
        {-0.5, -1, "La remise va de 0 à 100 %."},
        {15, 15, ""},
        {15.5, 15, "Votre remise maximale est de 15 %."},
        {12, 12.5, ""},
        {13, 12.5, "Votre remise maximale est de 12,5 %."},
    };
    // An empty Attendu means accepted. QString compares null and empty as equal, so either form of
    // "no refusal" passes.
    for (const auto& c : remises)
        EXPECT_EQ(RefusRemise(c.Valeur, c.Max), QString::fromUtf8(c.Attendu)) << c.Valeur;

    // The price is the cost divided by (1 - margin / 100), so a margin of 100 would divide by
    // zero. A negative margin is allowed, as it only gives a price below cost.
    EXPECT_EQ(RefusCout(clMarge, 100), QStringLiteral("La marge est en pourcentage du prix de vente : moins de 100 %."));
    EXPECT_TRUE(RefusCout(clMarge, -20).isEmpty());
    EXPECT_EQ(RefusCout(clAchat, -1), QStringLiteral("Un coût n'est pas négatif."));
    EXPECT_EQ(RefusCout(clCoef, -1), QStringLiteral("Un coût n'est pas négatif."));
}

TEST(ReglesSaisie, CoutsEtMarges)
{
    TxLigneVente l = Article();
    l.PrixRevient = Monnaie::DepuisDouble(75);
    // 75 / (1 - 0.25) = 100: the cost stays and the selling price moves. The text below finds the
    // margin again from the two prices, (100 - 75) / 100, and writes 25 without empty decimals.
    EXPECT_TRUE(AppliquerCout(l, clMarge, 25, false, 2));
    EXPECT_EQ(l.PrixUnitaireHt, Monnaie::DepuisDouble(100));
    EXPECT_EQ(TexteCout(l, clMarge, 2), QStringLiteral("25"));

    l.PrixRevient = Monnaie::DepuisDouble(10);
    // The coefficient multiplies the cost price, 10 x 1.5 = 15, while a margin is taken on the
    // selling price.
    EXPECT_TRUE(AppliquerCout(l, clCoef, 1.5, false, 2));
    EXPECT_EQ(l.PrixUnitaireHt, Monnaie::DepuisDouble(15));
    // An erased margin leaves the price.
    EXPECT_FALSE(AppliquerCout(l, clMarge, 0, true, 2));
    EXPECT_EQ(l.PrixUnitaireHt, Monnaie::DepuisDouble(15));

    TxLigneVente a = Article();
    // Purchase price, charges and cost price are tied, and these steps build on one another: 10
    // plus 20 % gives 12; typing a cost price of 15 keeps the purchase at 10 and turns the charges
    // into 50 %; typing 10 % then brings the cost price to 11.
    a.FraisPourcent = 20;
    AppliquerCout(a, clAchat, 10, false, 2);
    EXPECT_EQ(a.PrixRevient, Monnaie::DepuisDouble(12));
    AppliquerCout(a, clPr, 15, false, 2);
    // The percentage is a ratio kept as a double, hence a tolerance here where the amounts are
    // compared exactly.
    EXPECT_NEAR(a.FraisPourcent, 50, 1e-9);
    AppliquerCout(a, clFraisPct, 10, false, 2);
    EXPECT_EQ(a.PrixRevient, Monnaie::DepuisDouble(11));

    // Margin rounded to the price decimals, halves to even.
    TxLigneVente m = Article();
    m.PrixRevient = Monnaie::DepuisDouble(10);
    // 10 / 0.67 = 14.9254, kept as 14.93 with two price decimals.
    AppliquerCout(m, clMarge, 33, false, 2);
    EXPECT_EQ(m.PrixUnitaireHt, Monnaie::DepuisDouble(14.93));
    // No cost text on a line without article work.
    TxLigneVente t;
    t.TypeLigne = QStringLiteral("TEXTE");
    // The stored cost of 5 must not show: the line's type decides before the amount is looked at.
    t.PrixRevient = Monnaie::DepuisDouble(5);
    EXPECT_TRUE(TexteCout(t, clPr, 2).isEmpty());
}

TEST(ReglesSaisie, GenreApresSaisie)
{
    const struct {
        const char* Type;
        int IdArticle;
        const char* TypeArticle;
        const char* Reference;
        const char* Libelle;
        double Quantite;
        const char* Attendu;
    } cas[] = {
        {"ARTICLE", 7, "STANDARD", "ART1", "Filtre", 0, "ARTICLE"}, // quantity 0 keeps the article
        {"ARTICLE", 7, "TEXTE", "TXT", "Mention", 0, "TEXTE"},
        {"VIDE", 0, "", "", "  Note ", 0, "TEXTE"},
        {"TEXTE", 0, "", "", "", 0, "VIDE"},
        {"VIDE", 0, "", "", "", 2, "ARTICLE"},
        {"COMPOSANT", 7, "STANDARD", "ART1", "", 2, "COMPOSANT"},
        {"TITRE", 0, "", "", "", 0, "TITRE"},
        {"SOUS_TOTAL", 0, "", "", "", 0, "SOUS_TOTAL"},
    };
    // Each case starts from a new line and fills every field before the call, because the kind
    // depends on several of them together. Without an article, a label gives TEXTE, a quantity
    // alone gives ARTICLE and nothing at all gives VIDE, while COMPOSANT, TITRE and SOUS_TOTAL
    // keep their kind.
    for (const auto& c : cas) {
        TxLigneVente l;
        l.TypeLigne = QLatin1String(c.Type);
        l.IdArticle = c.IdArticle;
        l.TypeArticle = QLatin1String(c.TypeArticle);
        l.Reference = QLatin1String(c.Reference);
        l.Libelle = QLatin1String(c.Libelle);
        l.Quantite = c.Quantite;
        PoserGenreApresSaisie(l);
        EXPECT_EQ(l.TypeLigne, QLatin1String(c.Attendu)) << c.Type << " " << c.Libelle;
    }
}

TEST(ReglesSaisie, CellulesFigees)
{
    // The default context is a sale with purchase prices visible and no imposed VAT. The contexts
    // below change one flag each, so a frozen cell can be traced to that flag.
    TxContexteCellule x;
    TxLigneVente a = Article();
    EXPECT_FALSE(CelluleFigeeLigne(a, clPr, x));
    TxContexteCellule sansDroit;
    sansDroit.VoitPrixAchat = false;
    // Margin and coefficient are frozen along with the costs, since either one gives the cost away
    // next to the selling price: 100 at a margin of 25 means 75.
    for (int c : {clPr, clAchat, clMarge, clFraisPct, clCoef})
        EXPECT_TRUE(CelluleFigeeLigne(a, c, sansDroit)) << c;

    // A composed article freezes its price and every cost column, yet discount, VAT, account,
    // quantity and label stay open on it.
    TxLigneVente compose = Article("COMPOSE");
    for (int c : {clPu, clPr, clMarge, clAchat, clFraisPct, clCoef})
        EXPECT_TRUE(CelluleFigeeLigne(compose, c, x)) << c;
    for (int c : {clRemise, clTva, clCompte, clQte, clLib})
        EXPECT_FALSE(CelluleFigeeLigne(compose, c, x)) << c;

    TxLigneVente composant = Article();
    composant.TypeLigne = QStringLiteral("COMPOSANT");
    // A component is nearly the reverse of its header: discount, VAT and account are frozen too,
    // and the quantity stays open.
    for (int c : {clPu, clRemise, clTva, clCompte, clPr})
        EXPECT_TRUE(CelluleFigeeLigne(composant, c, x)) << c;
    EXPECT_FALSE(CelluleFigeeLigne(composant, clQte, x));

    TxLigneVente texte = Article("TEXTE");
    EXPECT_FALSE(CelluleFigeeLigne(texte, clLib, x));
    EXPECT_TRUE(CelluleFigeeLigne(texte, clQte, x));

    TxContexteCellule imposee;
    imposee.TvaImposee = true;
    EXPECT_TRUE(CelluleFigeeLigne(a, clTva, imposee));
    TxContexteCellule achat;
    achat.Achat = true;
    EXPECT_TRUE(CelluleFigeeLigne(a, clIngr, achat));
    EXPECT_TRUE(CelluleFigeeLigne(a, clRepr, achat));
    EXPECT_FALSE(CelluleFigeeLigne(a, clRepr, x));
}

TEST(ReglesSaisie, EpaisseurSeulementEnVolume)
{
    TxContexteCellule x;
    TxLigneVente s = Article("SURFACE"), v = Article("VOLUME"), n = Article();
    // Asserted first because the checks on length and thickness only mean something on lines that
    // take dimensions.
    ASSERT_TRUE(s.Dimensionnee());
    ASSERT_TRUE(v.Dimensionnee());
    EXPECT_FALSE(CelluleFigeeLigne(s, clLong, x));
    // A surface opens the length but not the thickness, a volume opens the thickness as well, and
    // a standard article has no dimension to type.
    EXPECT_TRUE(CelluleFigeeLigne(s, clEpais, x));
    EXPECT_FALSE(CelluleFigeeLigne(v, clEpais, x));
    EXPECT_TRUE(CelluleFigeeLigne(n, clLarg, x));
}

TEST(ReglesSaisie, QuestionDeRemplacement)
{
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Quantite = 0;
    // The question quotes the first 40 characters and then an ellipsis, so the cut falls inside
    // the last word kept, after "quar".
    texte.Libelle = QStringLiteral("Un libellé assez long pour dépasser quarante caractères ici");
    EXPECT_TRUE(LigneARemplacer(texte));
    const QString q = TexteRemplacement(1, texte, QStringLiteral("ART2 - Filtre"), 2, 0);
    EXPECT_TRUE(q.startsWith(QStringLiteral("La ligne 2 porte « Un libellé assez long pour dépasser quar… ». "
                                            "La remplacer par ART2 - Filtre ?\r\n\r\nOui : remplacer")))
        << q.toStdString();

    TxLigneVente tape = Article();
    tape.Quantite = 3;
    tape.PrixUnitaireHt = Monnaie::DepuisDouble(12.5);
    EXPECT_FALSE(LigneARemplacer(tape));
    // Quantity and price alone do not call for the question. The same line asks once its price is
    // marked as typed by hand.
    tape.OriginePrix = QStringLiteral("MANUEL");
    EXPECT_TRUE(LigneARemplacer(tape));
    EXPECT_TRUE(TexteRemplacement(1, tape, QStringLiteral("ART2 - Filtre"), 2, 0)
                    .startsWith(QStringLiteral("La ligne 2 porte « Filtre, 3 à 12,50 ».")));
    TxLigneVente vide;
    vide.TypeLigne = QStringLiteral("VIDE");
    EXPECT_FALSE(LigneARemplacer(vide));
}

TEST(ReglesSaisie, InformationEtFraicheurDuStock)
{
    // An article not followed in stock has no hint at all, rather than a stock of 0.
    TxSituationArticle s;
    EXPECT_TRUE(TexteStock(s).isEmpty());
    s.Gere = true;
    s.Physique = 1234.5;
    s.Unite = QStringLiteral("PCE");
    s.ReliquatClient = 2;
    s.ReliquatFournisseur = 0;
    const QString t = TexteStock(s);
    EXPECT_EQ(t, QStringLiteral("Stock : 1\u00A0234,5 PCE   \u00B7   reliquat clients : 2   \u00B7   "
                                "reliquat fournisseurs : 0"));
    EXPECT_EQ(JoindreInfoLigne(t, TexteRappelTarif()), t + QStringLiteral("     ") + TexteRappelTarif());
    // Stock elsewhere than the line's depot: said depot by depot; held
    // there alone, or in no depot of the line, the plain total.
    auto depot = [](int32_t id, const char* code, double physique) {
        TxStockDepot d;
        d.IdDepot = id;
        d.CodeDepot = QString::fromLatin1(code);
        d.Physique = physique;
        return d;
    };
    TxSituationArticle p = s;
    p.Physique = 12;
    p.Unite = QStringLiteral("U");
    // The line's own depot is named even when it holds 0, as that is the useful news. Another
    // depot at 0, here ATELIER, is left out.
    p.Depots = {depot(1, "PRINCIPAL", 0), depot(2, "RESERVE", 12), depot(3, "ATELIER", 0)};
    EXPECT_TRUE(TexteStock(p, 1).startsWith(QStringLiteral("Stock : 12 U, dont 0 au dépôt PRINCIPAL de la ligne et 12 au dépôt RESERVE   \u00B7   ")))
        << TexteStock(p, 1).toStdString();
    // 2 + 12 + 1 = 15. The test sets the total by hand, so it has to agree with the depots listed.
    p.Depots = {depot(1, "PRINCIPAL", 2), depot(2, "RESERVE", 12), depot(3, "ATELIER", 1)};
    p.Physique = 15;
    EXPECT_TRUE(TexteStock(p, 1).startsWith(
        QStringLiteral("Stock : 15 U, dont 2 au dépôt PRINCIPAL de la ligne, 12 au dépôt RESERVE et 1 au dépôt ATELIER   ")))
        << TexteStock(p, 1).toStdString();
    p.Depots = {depot(1, "PRINCIPAL", 15), depot(2, "RESERVE", 0)};
    EXPECT_TRUE(TexteStock(p, 1).startsWith(QStringLiteral("Stock : 15 U   \u00B7   "))) << TexteStock(p, 1).toStdString();
    // With no stock text the reminder stands alone, without the five spaces that join the two
    // parts above.
    EXPECT_EQ(JoindreInfoLigne({}, TexteRappelTarif()), TexteRappelTarif());

    uint64_t maintenant = 1000;
    TxCacheStock cache;
    // The clock is replaced by a local variable captured by reference, so the test moves time
    // forward without waiting.
    cache.Horloge = [&] { return maintenant; };
    EXPECT_FALSE(cache.Frais(7));
    cache.Poser(7, s);
    maintenant += 59999;
    EXPECT_TRUE(cache.Frais(7));
    ASSERT_NE(cache.Lecture(7), nullptr);
    // The entry set at 1000 is fresh up to 60999 and stale at 61000, exactly 60000 later. Once
    // stale, Lecture gives a null pointer instead of the old value.
    maintenant += 1;
    EXPECT_FALSE(cache.Frais(7));
    EXPECT_EQ(cache.Lecture(7), nullptr);
}

TEST(ReglesSaisie, RemiseDeGroupeEtResume)
{
    EXPECT_EQ(TexteRemiseGroupe(10, 1),
              QStringLiteral("Remise de 10 % posée sur 1 ligne ; elle s'ajoute à celle que la ligne portait."));
    EXPECT_EQ(TexteRemiseGroupe(7.5, 3),
              QStringLiteral("Remise de 7,5 % posée sur 3 lignes ; elle s'ajoute à celle que chaque ligne portait."));

    TxLigneVente entete = Article("COMPOSE"), a = Article(), b = Article();
    a.CodeTva = b.CodeTva = QStringLiteral("T1");
    a.TauxTva = b.TauxTva = 20;
    a.CompteVente = QStringLiteral("707");
    b.CompteVente = QStringLiteral("707");
    a.Remise = b.Remise = 5;
    // The header takes a value only where all its components agree, field by field.
    ResumerDepuisComposants(entete, {&a, &b});
    EXPECT_EQ(entete.CodeTva, QStringLiteral("T1"));
    EXPECT_EQ(entete.Remise, 5);
    b.CodeTva = QStringLiteral("t2");
    b.Remise = 6;
    // The header still holds T1 and 5 from the first call, so this one must clear them and not
    // merely skip them. The VAT rate falls to 0 although both components are at 20, because it
    // follows the code; the account, still shared, stays.
    ResumerDepuisComposants(entete, {&a, &b});
    EXPECT_TRUE(entete.CodeTva.isEmpty());
    EXPECT_EQ(entete.TauxTva, 0);
    EXPECT_EQ(entete.CompteVente, QStringLiteral("707"));
    EXPECT_EQ(entete.Remise, 0);
}

} // namespace
