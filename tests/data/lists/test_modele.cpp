/*
 * Checks how a list layout is captured from a source, written to JSON, read back and applied to a
 * source whose columns may differ, and how its colour rules match a cell. Except in the last test,
 * the sources carry a query that is never run, because a layout works on column names, widths,
 * filters and sorts alone. The last test reads real rows to show that foreign names in a stored
 * layout do not reach the engine.
 */
#include "data/lists/Modele.h"

#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds a source from a list such as "C,A,B", in that order. The width of 50 given to each column
// is what a later test expects when a stored width is refused.
std::unique_ptr<TxSourceListe> Source(const char* ordre)
{
    auto s = std::make_unique<TxSourceListe>(QStringLiteral("SELECT * FROM T"), QStringLiteral("ID"));
    for (const QString& n : QString::fromLatin1(ordre).split(u','))
        s->AjouterColonne(n, n, tcTexte, 50);
    return s;
}

QString Ordre(const TxSourceListe& s)
{
    QStringList l;
    for (const auto& c : s.Colonnes())
        l << c->Nom;
    return l.join(u',');
}

// A layout stored from columns C, A, B, all visible.
std::unique_ptr<TxDispositionListe> Disposition(int figees)
{
    auto stockee = Source("C,A,B");
    auto d = std::make_unique<TxDispositionListe>();
    d->Capturer(*stockee, false);
    // Set after Capturer, so that the number asked for wins over whatever the capture stored.
    d->Options.ColonnesFigees = figees;
    return d;
}

TEST(Disposition, ColonneNouvelleApresSaVoisine)
{
    // A column unknown to the layout goes just after its left neighbour in the standard order.
    // With C, A frozen, N placed after C falls inside the zone, which grows to 3; placed after A,
    // the last frozen column, it stays outside and the zone keeps 2. With C, A, B frozen, N after
    // A is inside again, hence 4.
    struct Cas {
        const char* Standard;
        int Figees;
        const char* Ordre;
        int FigeesApres;
    };
    const Cas cas[] = {
        {"A,B,C,N", 2, "C,N,A,B", 3},
        {"A,N,B,C", 2, "C,A,N,B", 2},
        {"A,N,B,C", 3, "C,A,N,B", 4},
    };
    for (const Cas& c : cas) {
        auto s = Source(c.Standard);
        auto d = Disposition(c.Figees);
        d->Appliquer(*s, false);
        EXPECT_EQ(Ordre(*s), QString::fromLatin1(c.Ordre)) << c.Standard;
        EXPECT_EQ(d->Options.ColonnesFigees, c.FigeesApres) << c.Standard;
    }
}

TEST(Disposition, LargeursVisibiliteEtProtection)
{
    auto s = Source("A,B,C");
    s->Colonne(QStringLiteral("B"))->Protegee = true;
    TxDispositionListe d;
    // Names match whatever their case ("b" finds B), and X, which the source does not have, is
    // ignored.
    ASSERT_TRUE(d.DepuisJson(QStringLiteral(
        R"({"colonnes":[{"nom":"b","largeur":0,"visible":false},{"nom":"C","largeur":77,"visible":false},{"nom":"X"}],)"
        R"("regroupement":["  ","c","X"],"filtres":[{"colonne":"a","motif":" du "}],"requete":"1 = 1"})")));
    d.Appliquer(*s, true);
    // A is unknown to the layout: it keeps its standard place, first, and
    // the frozen zone grows to end where it did.
    EXPECT_EQ(Ordre(*s), QStringLiteral("A,B,C"));
    // The text gives no options, so the zone starts from its default of 1, ending at B; A placed
    // before it makes 2.
    EXPECT_EQ(d.Options.ColonnesFigees, 2);
    // A protected column cannot be hidden by a layout, and a stored width of 0 is ignored in
    // favour of the current 50.
    EXPECT_TRUE(s->Colonne(QStringLiteral("B"))->Visible);
    EXPECT_EQ(s->Colonne(QStringLiteral("B"))->Largeur, 50);
    EXPECT_FALSE(s->Colonne(QStringLiteral("C"))->Visible);
    EXPECT_EQ(s->Colonne(QStringLiteral("C"))->Largeur, 77);
    // The blank and unknown names are dropped; the one kept retains the spelling of the layout.
    EXPECT_EQ(s->Regroupement(), QStringList{QStringLiteral("c")});
    EXPECT_EQ(s->Colonne(QStringLiteral("A"))->Filtre, QStringLiteral(" du "));
    EXPECT_EQ(s->Requete(), QStringLiteral("1 = 1"));

    // Captured with filters: the blank filter stays out, the other keeps its blanks.
    s->Colonne(QStringLiteral("C"))->Filtre = QStringLiteral("   ");
    TxDispositionListe e;
    e.Capturer(*s, true);
    EXPECT_TRUE(e.VersJson().contains(QStringLiteral(R"("filtres":[{"colonne":"A","motif":" du "}],"requete":"1 = 1")")));
    // The same object is captured again: without filters, those of the first capture go, and the
    // free condition with them.
    e.Capturer(*s, false);
    EXPECT_TRUE(e.VersJson().contains(QStringLiteral(R"("filtres":[],"options")")));
}

TEST(Disposition, VersJson)
{
    auto s = std::make_unique<TxSourceListe>(QStringLiteral("SELECT CODE FROM T"), QStringLiteral("CODE"));
    s->AjouterColonne(QStringLiteral("CODE"), QStringLiteral("Code"), tcTexte, 120);
    s->DefinirTri({{QStringLiteral("CODE"), stDecroissant}});
    TxDispositionListe d;
    d.Capturer(*s, false);
    // Compared as a whole to fix the order of the fields and the default options. Empty filters
    // and colours are written as [], while an empty grouping or free condition is left out.
    EXPECT_EQ(d.VersJson(),
              QStringLiteral(R"({"version":1,"colonnes":[{"nom":"CODE","largeur":120,"visible":true}],)"
                             R"("tris":[{"colonne":"CODE","sens":"desc"}],"filtres":[],"options":{"figees":1,"totaux":false,)"
                             R"("zebrage":true,"quadrillage":true,"hauteur":1},"couleurs":[]})"));

    // One character for each kind of escape: an accent, a quote, a backslash, a line feed and a
    // control character.
    s->Colonne(QStringLiteral("CODE"))->Filtre = QStringLiteral("é\"\\\n\x01");
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = QStringLiteral("CODE");
    r->Operateur = orContient;
    r->Valeur = QStringLiteral("€");
    r->Texte = 255;
    d.Capturer(*s, true);
    d.Regroupement = {QStringLiteral("CODE")};
    // The layout takes ownership of the rule, so r is empty from here on.
    d.AjouterRegle(std::move(r));
    const QString json = d.VersJson();
    EXPECT_TRUE(json.contains(QStringLiteral(R"("motif":"\u00e9\"\\\n\u0001")"))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral(R"("regroupement":["CODE"],)")));
    EXPECT_TRUE(json.contains(QStringLiteral(R"("valeur":"\u20ac","fond":536870911,"texte":255,)")));
    for (QChar c : json)
        EXPECT_LT(c.unicode(), 0x7F);

    TxDispositionListe relue;
    ASSERT_TRUE(relue.DepuisJson(json));
    // Reading then writing must give the same text, or a layout would drift each time it is saved.
    EXPECT_EQ(relue.VersJson(), json);
    ASSERT_EQ(relue.Regles().size(), 1u);
    EXPECT_EQ(relue.Regles()[0]->Valeur, QStringLiteral("€"));
}

TEST(Disposition, DepuisJson)
{
    TxDispositionListe d;
    // The name is not part of the JSON; the last check shows that reading a text leaves it alone.
    d.Nom = QStringLiteral("garde");
    // The direction is read whatever its case, and an unknown word such as "x" falls back to
    // ascending.
    ASSERT_TRUE(d.DepuisJson(QStringLiteral(R"({"tris":[{"colonne":"A","sens":"DESC"},{"colonne":"B","sens":"x"}]})")));
    EXPECT_EQ(d.NbTris(), 2);
    const QString avant = d.VersJson();
    EXPECT_TRUE(avant.contains(QStringLiteral(R"({"colonne":"A","sens":"desc"},{"colonne":"B","sens":"asc"})")));
    // Refused texts leave the layout as it was.
    for (const char* t : {"", "   ", "{pas du json", R"({"version":2,"tris":[]})"}) {
        EXPECT_FALSE(d.DepuisJson(QString::fromLatin1(t))) << t;
        EXPECT_EQ(d.VersJson(), avant);
    }
    // Valid JSON of the wrong shape throws instead of returning false, so callers must be ready
    // for both.
    EXPECT_THROW(d.DepuisJson(QStringLiteral("[1]")), std::exception);
    EXPECT_THROW(d.DepuisJson(QStringLiteral(R"({"colonnes":[1]})")), std::exception);

    ASSERT_TRUE(d.DepuisJson(QStringLiteral(
        R"({"options":{"figees":"3","zebrage":false},"couleurs":[{"texte":289474,"fond":289474,"operateur":12},{}]})")));
    // The frozen count is given as a string, "3", which is not converted: the default of 1
    // applies.
    EXPECT_EQ(d.Options.ColonnesFigees, 1);
    EXPECT_FALSE(d.Options.AvecZebrage);
    EXPECT_TRUE(d.Options.AvecQuadrillage);
    ASSERT_EQ(d.Regles().size(), 2u);
    // The same number is changed when read as a text colour and kept when read as a background.
    EXPECT_EQ(d.Regles()[0]->Texte, 287411);
    EXPECT_EQ(d.Regles()[0]->Fond, 289474);
    EXPECT_FALSE(d.Regles()[0]->Correspond(QString()));
    EXPECT_EQ(d.Regles()[1]->Fond, SansCouleur);
    EXPECT_TRUE(d.Regles()[1]->Active);
    // An accepted text replaces the content: the two sorts read earlier are gone, since this one
    // has none.
    EXPECT_EQ(d.NbTris(), 0);
    EXPECT_EQ(d.Nom, QStringLiteral("garde"));
}

TEST(Disposition, ReglesCorrespondent)
{
    struct Cas {
        TxOperateurRegle Op;
        const char* Valeur;
        const char* Cellule;
        bool Attendu;
    };
    // Blanks around the cell are ignored. Equality joins abc and ABC but not é and É, whereas
    // orContient does find é in CAFÉ. When both sides are numbers they are compared as such:
    // 1234.50 is above 999 and 10 above 9, where a text comparison would say the opposite.
    // Otherwise the text order decides, so "abc" comes before "b".
    const Cas cas[] = {
        {orEgal, "abc", "  ABC ", true},
        {orEgal, "é", "É", false},
        {orContient, "é", "CAFÉ", true},
        {orCommencePar, "ca", "Café", true},
        {orDifferent, "abc", "abd", true},
        {orSuperieur, "999", "1\u00A0234,50\u00A0€", true},
        {orInferieur, "999", "1\u00A0234,50\u00A0€", false},
        {orSuperieur, "9", "10", true},
        {orSuperieur, "b", "c", true},
        {orSuperieur, "b", "abc", false},
        {orInferieur, "b", "abc", true},
        {orVide, "", "   ", true},
        {orNonVide, "", " x ", true},
    };
    for (const Cas& c : cas) {
        TxRegleCouleur r;
        r.Operateur = c.Op;
        r.Valeur = QString::fromUtf8(c.Valeur);
        EXPECT_EQ(r.Correspond(QString::fromUtf8(c.Cellule)), c.Attendu) << c.Valeur << " / " << c.Cellule;
        r.Active = false;
        // Switched off, the rule refuses even the cells it has just accepted.
        EXPECT_FALSE(r.Correspond(QString::fromUtf8(c.Cellule)));
    }
    TxRegleCouleur r;
    r.Colonne = QStringLiteral("CODE");
    r.Operateur = orVide;
    EXPECT_EQ(r.Libelle(), QStringLiteral("CODE est vide"));
    r.Operateur = orCommencePar;
    r.Valeur = QStringLiteral("A");
    EXPECT_EQ(r.Libelle(), QStringLiteral("CODE commence par A"));
}

// A stored sort on something that is no column never reaches SQL.
class DispositionSurBase : public TestBaseEmbarquee {};

TEST_F(DispositionSurBase, TriEtrangerLuDansLOrdreDesCles)
{
    // The keys go in as 3, 2, 1, so rows returned in insertion order would not pass for rows
    // sorted by key.
    Connexion().DansTransaction([] {
        for (int i = 1; i <= 3; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, LIBELLE_CIBLE) VALUES (?, 'TEST', ?)"),
                                 {4 - i, QStringLiteral("L%1").arg(i)});
    });
    const int tiers = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS"), {}, -1);
    TxSourceListe s(QStringLiteral("SELECT ID_JOURNAL, LIBELLE_CIBLE FROM JOURNAL_AUDIT WHERE ACTION = 'TEST'"),
                    QStringLiteral("ID_JOURNAL"));
    s.AjouterColonne(QStringLiteral("LIBELLE_CIBLE"), QStringLiteral("Libellé"), tcTexte, 100);
    TxDispositionListe d;
    // The foreign text is put in both the sort and the grouping, because both feed the ORDER BY
    // clause.
    ASSERT_TRUE(d.DepuisJson(QStringLiteral(R"({"tris":[{"colonne":"1; DELETE FROM TIERS","sens":"desc"}],)"
                                            R"("regroupement":["1; DELETE FROM TIERS"]})")));
    d.Appliquer(s, false);
    s.Recharger();
    ASSERT_EQ(s.NbLignes(), 3);
    // With the foreign names left out, only the ascending key remains as the sort.
    EXPECT_EQ(s.Cle(0), QStringLiteral("1"));
    EXPECT_EQ(s.Cle(2), QStringLiteral("3"));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS"), {}, -1), tiers);
}

} // namespace
