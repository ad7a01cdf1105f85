/*
 * Checks the navigation tree and its search against the real tables of headings and screens. Each
 * test opens a TxSessionEssai, which gives the rights, or frees the tree and closes the session
 * itself, then questions the shared Navigation() by key, shortcut or text. Rights, hidden keys and
 * the entries given to DefinirTraitements decide what is visible, and search and suggestions
 * follow from that. Since the tree and the session are shared by the process, a test that changes
 * them affects what comes after it in the same run. Counts, scores and orders are exact, so a
 * change in the tables or in the scoring shows up here.
 */
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/shell/Navigation.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Walks depth first, a parent before its children. The starting node itself is not passed to f, so
// starting from the root leaves the root out.
void Parcourir(const TxNoeudNav* n, const std::function<void(const TxNoeudNav*)>& f)
{
    for (const auto& e : n->Enfants()) {
        f(e.get());
        Parcourir(e.get(), f);
    }
}

// Keeps the order of the results, so comparing the list checks the ranking as well as the content.
QStringList Cles(const QVector<TxResultatRecherche>& r)
{
    QStringList l;
    for (const TxResultatRecherche& x : r)
        l << x.Noeud->Cle;
    return l;
}

QVector<int> Scores(const QVector<TxResultatRecherche>& r)
{
    QVector<int> l;
    for (const TxResultatRecherche& x : r)
        l << x.Score;
    return l;
}

TEST(Arbre, ClesEtRaccourcisUniquesSurToutLArbre)
{
    TxSessionEssai session;
    QSet<QString> cles, raccourcis;
    int ecrans = 0;
    Parcourir(Navigation().Racine(), [&](const TxNoeudNav* n) {
        // A separator has neither key nor children. It leaves before the uniqueness checks, where
        // a second empty key would count as a duplicate, and is not counted as a screen.
        if (n->EstSeparateur) {
            EXPECT_TRUE(n->Cle.isEmpty());
            EXPECT_FALSE(n->EstRubrique());
            return;
        }
        // Compared in capitals because Trouver ignores case: two keys differing only by case could
        // not both be found.
        EXPECT_FALSE(cles.contains(n->Cle.toUpper())) << n->Cle.toStdString();
        cles.insert(n->Cle.toUpper());
        if (!n->Raccourci.isEmpty()) {
            EXPECT_FALSE(raccourcis.contains(n->Raccourci)) << n->Raccourci.toStdString();
            raccourcis.insert(n->Raccourci);
        }
        // The same pointer is expected, not just an equal key: the index must lead to the node
        // that stands in the tree.
        EXPECT_EQ(Navigation().Trouver(n->Cle), n);
        ++ecrans;
    });
    EXPECT_EQ(raccourcis.size(), 8);
    EXPECT_EQ(Navigation().Racine()->NbEnfants(), 12);
    // Twelve headings and every screen of their tables.
    EXPECT_EQ(ecrans, 12 + 14 + 14 + 7 + 13 + 13 + 6 + 13 + 8 + 11 + 13);
}

TEST(Arbre, RubriqueDeCle)
{
    TxSessionEssai session;
    const TxNoeudNav* ventes = Navigation().Trouver(QStringLiteral("VENTES"));
    ASSERT_TRUE(ventes);
    // A "#12" suffix, an unknown further part and small letters all lead to the heading of the
    // known beginning.
    for (const char* cle : {"VENTES.DEVIS", "VENTES.DEVIS#12", "VENTES.DEVIS.X", "ventes.devis"})
        EXPECT_EQ(RubriqueDeCle(QString::fromLatin1(cle)), ventes) << cle;
    EXPECT_EQ(RubriqueDeCle(QStringLiteral("FOO")), nullptr);
    EXPECT_EQ(RubriqueDeCle(QString()), nullptr);
    EXPECT_EQ(RubriqueDeCle(QStringLiteral("ACCUEIL")), Navigation().Trouver(QStringLiteral("ACCUEIL")));
    // The place in the tree wins over the prefix: this PARAM key stands under TIERS.
    EXPECT_EQ(RubriqueDeCle(QStringLiteral("PARAM.COMMISSIONS"))->Cle, QStringLiteral("TIERS"));
    // A screen takes the glyph of its heading; a key with no heading gives 0.
    EXPECT_EQ(GlypheDeRubrique(QStringLiteral("STOCKS.DEPOTS")), 0xE81E);
    EXPECT_EQ(GlypheDeRubrique(QStringLiteral("SYS.QUITTER")), 0);
}

TEST(Arbre, EcranEnFenetre)
{
    TxSessionEssai session;
    // The prefix doesn't decide: PARAM.SOCIETE opens in a window, PARAM.COMMISSIONS does not. Case
    // is ignored, and an unknown key gives false.
    const struct {
        const char* Cle;
        bool Fenetre;
    } cas[] = {{"PARAM.SOCIETE", true},      {"PARAM.ZONES_SUP", true},     {"ADMIN.SAUVEGARDE", true},
               {"admin.utilisateurs", true}, {"TIERS.MODIF_GROUPEE", true}, {"PARAM.COMMISSIONS", false},
               {"PARAM.MESSAGERIE", false},  {"VENTES.DEVIS", false},       {"FOO", false}};
    for (const auto& c : cas)
        EXPECT_EQ(EcranEnFenetre(QString::fromLatin1(c.Cle)), c.Fenetre) << c.Cle;
}

TEST(Arbre, MasquerDeuxFoisAppelleUneFoisLeChangement)
{
    TxSessionEssai session;
    int changements = 0;
    Navigation().OnChangement = [&] { ++changements; };
    Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), true);
    // The state is already the one asked for, so no second notification goes out; a listener may
    // rely on a call meaning a real change.
    Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), true);
    EXPECT_EQ(changements, 1);
    EXPECT_TRUE(Navigation().Masquee(QStringLiteral("stocks.depots")));
    EXPECT_FALSE(Navigation().Visible(QStringLiteral("STOCKS.DEPOTS")));
    // Hiding affects visibility and not the index: the node can still be found by its key.
    EXPECT_TRUE(Navigation().Trouver(QStringLiteral("STOCKS.DEPOTS")));
    Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), false);
    EXPECT_EQ(changements, 2);
    EXPECT_TRUE(Navigation().Visible(QStringLiteral("STOCKS.DEPOTS")));
}

TEST(Arbre, RaccourcisEtTitres)
{
    TxSessionEssai session;
    EXPECT_EQ(Navigation().TrouverParRaccourci(QStringLiteral("ctrl+3"))->Cle, QStringLiteral("VENTES.DEVIS"));
    // Nodes without a shortcut hold an empty one, so a blank question has to be turned away before
    // it matches one of them.
    EXPECT_EQ(Navigation().TrouverParRaccourci(QStringLiteral("   ")), nullptr);
    EXPECT_EQ(Navigation().TrouverParRaccourci(QStringLiteral("Ctrl+9")), nullptr);
    // The tab title is distinct from the menu text: a screen may carry a longer one of its own.
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("TIERS.CLIENTS"))->TitreOnglet(), QStringLiteral("Liste Clients"));
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("PARAM.COMMISSIONS"))->TitreOnglet(), QStringLiteral("Calcul des commissions"));
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("VENTES.DEVIS"))->Chemin(), QStringLiteral("Ventes  /  Devis"));
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("ACCUEIL"))->Chemin(), QStringLiteral("Accueil"));
    // A heading has no heading above it, hence the empty string.
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("VENTES"))->Rubrique(), QString());
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("TIERS.FAMILLES"))->TexteRail(), QStringLiteral("Familles"));
    // The keys and the texts cross over: PARAM reads "Administration" while ADMIN reads
    // "Paramètres". Go by the key when changing either.
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("PARAM"))->Texte(), QStringLiteral("Administration"));
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("ADMIN"))->Texte(), QStringLiteral("Paramètres"));
}

TEST(Arbre, ClesRubriques)
{
    TxSessionEssai session;
    // The order is part of the check. ACCUEIL and ADMIN are headings too, yet are left out of this
    // list.
    const QStringList attendues{"PARAM", "TIERS", "VEHICULES", "CATALOGUE", "VENTES", "ACHATS", "FINANCIER", "STOCKS", "STATS", "TRAIT"};
    EXPECT_EQ(ClesRubriques(), attendues);
}

// The default rights of a new account open every heading but the two of
// administration, the settings kept under other headings included (what
// PARAM's row opened there), and no screen of « Administration » nor of
// « Paramètres » but the account's own preferences and mail, which every
// account opens for itself. A screen of another key the heading rows never
// opened (the park of trade vehicles, the tools) stays the administrator's
// to give.
TEST(Arbre, LesDroitsParDefautLaissentLAdministration)
{
    TxSessionEssai session;
    const QStringList cles = ClesDroitsNouveauCompte();
    // The list of ClesRubriques without PARAM, in the same order; the single PARAM screens come
    // after these nine.
    EXPECT_EQ(cles.mid(0, 9), (QStringList{"TIERS", "VEHICULES", "CATALOGUE", "VENTES", "ACHATS", "FINANCIER", "STOCKS", "STATS",
                                           "TRAIT"}));
    EXPECT_TRUE(cles.contains(QStringLiteral("PARAM.CIVILITES")));
    EXPECT_TRUE(cles.contains(QStringLiteral("PARAM.COMMISSIONS")));
    EXPECT_FALSE(cles.contains(QStringLiteral("VOVN.PARC")));
    EXPECT_FALSE(cles.contains(QStringLiteral("OUTILS.ASSISTANT")));
    // Covered by its parent key, not written twice.
    EXPECT_FALSE(cles.contains(QStringLiteral("PARAM.COMMISSIONS.BAREMES")));
    // PARAM itself must be absent, as that one key would open the whole heading; its screens are
    // listed one by one instead.
    for (const QString& c : cles) {
        EXPECT_NE(c, QStringLiteral("PARAM"));
        EXPECT_FALSE(c.startsWith(QStringLiteral("ADMIN")));
    }
    // Signed in with them as the account form gives them.
    TxUtilisateur u;
    u.Id = 7;
    u.Code = QStringLiteral("atelier");
    // Replaces the session opened by TxSessionEssai with an account that has just the rights
    // defined below.
    Session().Ouvrir(u);
    TxDictionnaireDroits droits;
    for (const QString& c : cles)
        droits.insert(c, TxDroits{dVoir, dCreer, dModifier, dSupprimer, dValider, dExporter, dImprimer});
    Session().DefinirDroits(droits);
    for (const auto& rubrique : Navigation().Racine()->Enfants()) {
        if (rubrique->EstSeparateur || rubrique->Cle == QLatin1String("ACCUEIL"))
            continue;
        const bool administration = rubrique->Cle == QLatin1String("PARAM") || rubrique->Cle == QLatin1String("ADMIN");
        for (const auto& n : rubrique->Enfants()) {
            if (n->EstSeparateur)
                continue;
            SCOPED_TRACE(n->Cle.toStdString());
            // The two screens an account opens for itself: dVoir is expected on them, dCreer is
            // not.
            const bool siens = n->Cle == QLatin1String("PARAM.PREFERENCES") || n->Cle == QLatin1String("PARAM.MESSAGERIE");
            // True for a screen whose key begins like its heading, and for a PARAM screen placed
            // elsewhere, such as PARAM.COMMISSIONS under TIERS. VOVN.PARC is neither, so no right
            // is expected on it.
            const bool sousSaRubrique = n->Cle.startsWith(rubrique->Cle + u'.') || n->Cle.startsWith(QStringLiteral("PARAM."));
            EXPECT_EQ(Session().A(n->Cle, dVoir), (!administration && sousSaRubrique) || siens);
            EXPECT_EQ(Session().A(n->Cle, dCreer), !administration && sousSaRubrique);
        }
    }
}

// A key is found whatever the case of its letters, accented ones included;
// nothing else is folded.
TEST(Arbre, TrouverSansEgardALaCasse)
{
    TxSessionEssai session;
    // Adds an entry with accented letters, as the comparison must fold É with é and not just plain
    // ASCII.
    Navigation().DefinirTraitements({{QStringLiteral("TRAIT.RÉPARÉ"), QStringLiteral("Réparé"), QStringLiteral("PROGRAMME"),
                                      QStringLiteral("/bin/true"), QString(), QString(), false}});
    const TxNoeudNav* devis = Navigation().Trouver(QStringLiteral("VENTES.DEVIS"));
    const TxNoeudNav* repare = Navigation().Trouver(QStringLiteral("TRAIT.RÉPARÉ"));
    ASSERT_TRUE(devis);
    ASSERT_TRUE(repare);
    // The null rows mark the limits: a trailing blank, an underscore for the dot, a missing accent
    // or an extra dot is a different key.
    const struct {
        const char16_t* Cle;
        const TxNoeudNav* Noeud;
    } cas[] = {{u"ventes.devis", devis},   {u"Ventes.Devis", devis},     {u"vEnTeS.dEvIs", devis},
               {u"VENTES.DEVIS ", nullptr}, {u"VENTES_DEVIS", nullptr},  {u"trait.réparé", repare},
               {u"Trait.Réparé", repare},   {u"TRAIT.REPARE", nullptr}, {u"TRAIT.RÉPARÉ.", nullptr}};
    for (const auto& c : cas)
        EXPECT_EQ(Navigation().Trouver(QString::fromUtf16(c.Cle)), c.Noeud) << QString::fromUtf16(c.Cle).toStdString();
    // Takes the added entry out of the shared tree again.
    Navigation().DefinirTraitements({});
}

TEST(Arbre, TraitementsRemplacesEtIndexes)
{
    TxSessionEssai session;
    int changements = 0;
    Navigation().OnChangement = [&] { ++changements; };
    // One program and one separator; the last flag makes the separator, whose other fields stay
    // empty.
    Navigation().DefinirTraitements({{QStringLiteral("TRAIT.T1"), QStringLiteral("Sauvegarde"), QStringLiteral("PROGRAMME"),
                                      QStringLiteral("/bin/true"), QString(), QStringLiteral("copie"), false},
                                     {QString(), QString(), QString(), QString(), QString(), QString(), true}});
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("trait.t1"))->Sorte, QStringLiteral("PROGRAMME"));
    const TxNoeudNav* trait = Navigation().Trouver(QStringLiteral("TRAIT"));
    // The separator counts as a child, hence 2.
    EXPECT_EQ(trait->NbEnfants(), 2);
    // The list replaces the previous one, so an empty list removes the entries from the index as
    // well. The heading node itself stays, which keeps the trait pointer valid for the checks
    // below.
    Navigation().DefinirTraitements({});
    EXPECT_EQ(Navigation().Trouver(QStringLiteral("TRAIT.T1")), nullptr);
    EXPECT_FALSE(trait->EstRubrique());
    // One notification for each of the two calls, whatever the number of entries.
    EXPECT_EQ(changements, 2);
    // The heading of the entries follows its own key alone.
    EXPECT_TRUE(Navigation().RubriqueVisible(trait));
}

TEST(Arbre, RubriqueVisibleSuitSesEntrees)
{
    // Rights on a single screen of STOCKS and on the TRAIT heading, nothing else.
    TxSessionEssai session(QStringList{"STOCKS.SITUATION", "TRAIT"});
    const TxNoeudNav* stocks = Navigation().Trouver(QStringLiteral("STOCKS"));
    // The heading shows because one of its screens does; once that screen is hidden below, the
    // heading goes with it.
    EXPECT_TRUE(Navigation().RubriqueVisible(stocks));
    EXPECT_FALSE(Navigation().RubriqueVisible(Navigation().Trouver(QStringLiteral("VENTES"))));
    Navigation().Masquer(QStringLiteral("STOCKS.SITUATION"), true);
    EXPECT_FALSE(Navigation().RubriqueVisible(stocks));
    // TRAIT shows without any entry, as its own key is granted.
    EXPECT_TRUE(Navigation().RubriqueVisible(Navigation().Trouver(QStringLiteral("TRAIT"))));
    EXPECT_FALSE(Navigation().RubriqueVisible(nullptr));
}

TEST(Arbre, RienNEstVisibleSansSession)
{
    // Drops the shared tree so that Navigation() starts afresh, with no session behind it.
    TxNavigation::Liberer();
    Session().Fermer();
    EXPECT_FALSE(Navigation().Visible(QStringLiteral("ACCUEIL")));
    EXPECT_TRUE(Navigation().Suggestions(8).isEmpty());
    TxNavigation::Liberer();
}

// ----- Search ---------------------------------------------------------------------

TEST(Recherche, ScoreTexte)
{
    // The scale, on a candidate of 18 letters: equal text 1000; same beginning 800 - 18 = 782;
    // beginning of a later word 600 - 18 = 582; inside a word 400 less the position 4 less 18 / 4
    // = 4, so 392; letters merely in order 150 - 4 = 146. The divisions are whole. Outer blanks,
    // case and accents don't count. The ligature œ is not unfolded, so "oeuvre" finds nothing.
    const struct {
        const char16_t* Question;
        const char16_t* Candidat;
        int Score;
    } cas[] = {
        {u"Clients", u"Clients", 1000},
        {u"Clients", u"clients", 1000},
        {u"  eche ", u"Échéancier clients", 800 - 18},
        {u"cli", u"Échéancier clients", 600 - 18},
        {u"anc", u"Échéancier clients", 400 - 4 - 18 / 4},
        {u"ecl", u"Échéancier clients", 150 - 18 / 4},
        {u"xyz", u"Échéancier clients", 0},
        {u"", u"Clients", 0},
        {u"a", u"", 0},
        {u"oeuvre", u"Main-d'œuvre", 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ScoreTexte(QString::fromUtf16(c.Question), QString::fromUtf16(c.Candidat)), c.Score)
            << QString::fromUtf16(c.Question).toStdString() << " / " << QString::fromUtf16(c.Candidat).toStdString();
    // Case survives here; PlierTexte below folds both accents and case. Ligatures and Ÿ pass
    // through unchanged.
    EXPECT_EQ(OterAccents(QStringLiteral("àÿÀÝœæŸ")), QStringLiteral("ayAYœæŸ"));
    EXPECT_EQ(PlierTexte(QStringLiteral("ÉCHÉANCE")), QStringLiteral("echeance"));
}

TEST(Recherche, Fact)
{
    TxSessionEssai session;
    const QVector<TxResultatRecherche> r = Navigation().Rechercher(QStringLiteral("fact"), 9);
    ASSERT_GE(r.size(), 5);
    // The two are tied at 792, so they are compared as a set and their order is left open.
    EXPECT_EQ((QSet<QString>{r[0].Noeud->Cle, r[1].Noeud->Cle}), (QSet<QString>{"VENTES.FACTURES", "ACHATS.FACTURES"}));
    // On the scale of ScoreTexte, 792 is 800 less a title of 8 letters, 780 one of 20, and 581 is
    // 600 less 19 for a match on a later word.
    EXPECT_EQ(Scores(r).mid(0, 5), (QVector<int>{792, 792, 780, 780, 581}));
    EXPECT_EQ(Cles(r).mid(2, 3), (QStringList{"VENTES.FACTURE_ELECTRONIQUE", "VENTES.PERIODIQUES", "FINANCIER.RELEVES_CLIENTS"}));
}

TEST(Recherche, Stock)
{
    TxSessionEssai session;
    const QVector<TxResultatRecherche> r = Navigation().Rechercher(QStringLiteral("stock"), 9);
    // Nine results for a limit of nine. The six tied at 40 come out in alphabetical order of their
    // keys, so the ranking stays stable between runs.
    EXPECT_EQ(Cles(r), (QStringList{"STOCKS.SITUATION", "ACHATS.BR", "VOVN.PARC", "STOCKS.DEPOTS", "STOCKS.EMPLACEMENTS",
                                    "STOCKS.FABRICATIONS", "STOCKS.INVENTAIRES", "STOCKS.MOTIFS", "STOCKS.MOUVEMENTS"}));
    EXPECT_EQ(Scores(r), (QVector<int>{620, 190, 171, 40, 40, 40, 40, 40, 40}));
}

TEST(Recherche, VidangeParSesMotsCles)
{
    TxSessionEssai session;
    const QVector<TxResultatRecherche> r = Navigation().Rechercher(QStringLiteral("vidange"), 9);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[0].Noeud->Cle, QStringLiteral("CATALOGUE.FORFAITS"));
    EXPECT_EQ(r[0].Score, 181);
    // Strictly less: the first place must not rest on how ties are settled.
    for (int i = 1; i < r.size(); ++i)
        EXPECT_LT(r[i].Score, 181);
}

TEST(Recherche, LimitesEtBlancs)
{
    TxSessionEssai session;
    EXPECT_TRUE(Navigation().Rechercher(QStringLiteral("   "), 9).isEmpty());
    // One letter matches far and wide, so the limit alone sets the size here.
    EXPECT_EQ(Navigation().Rechercher(QStringLiteral("e"), 9).size(), 9);
    EXPECT_TRUE(Navigation().Rechercher(QStringLiteral("e"), 0).isEmpty());
}

TEST(Recherche, Suggestions)
{
    {
        // The braces end this session before the next one is built, since both act on the shared
        // session.
        TxSessionEssai session;
        EXPECT_EQ(Cles(Navigation().Suggestions(8)),
                  (QStringList{"ACCUEIL", "TIERS.CLIENTS", "CATALOGUE.ARTICLES", "VENTES.DEVIS", "VENTES.COMMANDES",
                               "VENTES.FACTURES", "ACHATS.COMMANDES", "STOCKS.SITUATION"}));
        EXPECT_EQ(Cles(Navigation().Suggestions(3)), (QStringList{"ACCUEIL", "TIERS.CLIENTS", "CATALOGUE.ARTICLES"}));
        // Suggestions answer no question, so they carry no score.
        EXPECT_EQ(Scores(Navigation().Suggestions(3)), (QVector<int>{0, 0, 0}));
    }
    // The leading minus takes one screen away from the rights its heading gives.
    TxSessionEssai session(QStringList{"PARAM", "TIERS", "VEHICULES", "CATALOGUE", "VENTES", "-VENTES.DEVIS", "ACHATS",
                                       "FINANCIER", "STOCKS", "STATS", "TRAIT"});
    // Seven and not eight: a suggestion without rights is dropped, and no other screen fills its
    // place.
    EXPECT_EQ(Cles(Navigation().Suggestions(8)),
              (QStringList{"ACCUEIL", "TIERS.CLIENTS", "CATALOGUE.ARTICLES", "VENTES.COMMANDES", "VENTES.FACTURES",
                           "ACHATS.COMMANDES", "STOCKS.SITUATION"}));
    EXPECT_FALSE(Cles(Navigation().Rechercher(QStringLiteral("devis"), 9)).contains(QStringLiteral("VENTES.DEVIS")));
}

TEST(Recherche, UnEcranMasqueNEstNiTrouveNiPropose)
{
    TxSessionEssai session;
    Navigation().Masquer(QStringLiteral("VENTES.FACTURES"), true);
    Navigation().Masquer(QStringLiteral("STOCKS.DEPOTS"), true);
    // Without the masking, this screen is one of the two at the top for "fact".
    EXPECT_FALSE(Cles(Navigation().Rechercher(QStringLiteral("fact"), 9)).contains(QStringLiteral("VENTES.FACTURES")));
    EXPECT_FALSE(Cles(Navigation().Rechercher(QStringLiteral("depot"), 9)).contains(QStringLiteral("STOCKS.DEPOTS")));
    EXPECT_FALSE(Cles(Navigation().Suggestions(8)).contains(QStringLiteral("VENTES.FACTURES")));
}

TEST(Recherche, EntreesDeTraitementsTrouveesAvecLeBonusDeLaRubrique)
{
    TxSessionEssai session;
    // The sixth field holds the search words of the entry.
    Navigation().DefinirTraitements({{QStringLiteral("TRAIT.T4"), QStringLiteral("Copie de la base"), QStringLiteral("PROGRAMME"),
                                      QStringLiteral("/bin/true"), QString(), QStringLiteral("sauvegarde nuit"), false}});
    const QVector<TxResultatRecherche> parMot = Navigation().Rechercher(QStringLiteral("nuit"), 9);
    ASSERT_FALSE(parMot.isEmpty());
    EXPECT_EQ(parMot[0].Noeud->Cle, QStringLiteral("TRAIT.T4"));
    // The word is in neither the title nor the search words of the entry, so it is found through
    // its heading.
    const QVector<TxResultatRecherche> parRubrique = Navigation().Rechercher(QStringLiteral("traitements"), 9);
    EXPECT_TRUE(Cles(parRubrique).contains(QStringLiteral("TRAIT.T4")));
    // The heading with entries is no result itself.
    EXPECT_FALSE(Cles(parRubrique).contains(QStringLiteral("TRAIT")));
}

} // namespace
