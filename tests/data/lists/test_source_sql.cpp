/*
 * Checks the SQL text that a list source composes, with no database open. Columns, filters, sorts,
 * grouping and the free condition go in; key queries, totals queries and selections come out, with
 * the values to bind returned in a separate list. Names are matched with the declared columns
 * before they enter a sort, and the key is added at the end when nothing else makes the order
 * certain.
 */
#include "data/lists/Source.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

const QString BaseVilles = QStringLiteral("SELECT ID_VILLE, NOM, CP FROM VILLES");

// The order of declaration counts: the test of loaded columns relies on NOM, CP, ID_VILLE.
// ID_VILLE is both the key and an ordinary column, so it can be sorted and filtered too.
std::unique_ptr<TxSourceListe> Villes()
{
    auto s = std::make_unique<TxSourceListe>(BaseVilles, QStringLiteral("ID_VILLE"));
    s->AjouterColonne(QStringLiteral("NOM"), QStringLiteral("Nom"), tcTexte, 200);
    s->AjouterColonne(QStringLiteral("CP"), QStringLiteral("Code postal"), tcTexte, 80);
    s->AjouterColonne(QStringLiteral("ID_VILLE"), QStringLiteral("N°"), tcEntier, 60);
    return s;
}

// Drops the bound values, for the tests that look at the text alone.
QString Cles(const TxSourceListe& s)
{
    QVariantList v;
    return s.RequeteCles(v);
}

TEST(SourceSql, RequeteDesClesSansFiltreNiTri)
{
    auto s = Villes();
    // The base query is wrapped as a derived table, so conditions and sorts can be added without
    // parsing it. With no sort chosen, the key alone gives a stable order.
    EXPECT_EQ(Cles(*s), QStringLiteral("SELECT ID_VILLE FROM (%1) X ORDER BY ID_VILLE").arg(BaseVilles));
}

TEST(SourceSql, DepartageParLaCle)
{
    auto s = Villes();
    s->DefinirColonnesUniques({QStringLiteral("CP")});
    struct Cas {
        QVector<TxTriListe> Tris;
        const char* Ordre;
    };
    // Two towns may share a name, so a sort on NOM needs the key to settle ties. CP is declared
    // unique here and ID_VILLE is the key, so a sort that contains either gets nothing more. Names
    // come out as declared: "nom" gives NOM.
    const Cas cas[] = {
        {{{QStringLiteral("nom"), stCroissant}}, " ORDER BY NOM, ID_VILLE"},
        {{{QStringLiteral("cp"), stDecroissant}}, " ORDER BY CP DESC"},
        {{{QStringLiteral("id_ville"), stCroissant}}, " ORDER BY ID_VILLE"},
        {{{QStringLiteral("NOM"), stDecroissant}, {QStringLiteral("CP"), stCroissant}}, " ORDER BY NOM DESC, CP"},
    };
    for (const Cas& c : cas) {
        s->DefinirTri(c.Tris);
        EXPECT_EQ(s->ClauseOrderBy(), QString::fromLatin1(c.Ordre));
    }
}

// The totals read their own statement while every filter is on its
// columns and every totalled column among its own; the full one otherwise,
// and never for a free condition.
TEST(SourceSql, TotauxParLeurPropreRequete)
{
    auto s = Villes();
    s->Colonne(QStringLiteral("CP"))->Totalisable = true;
    const QString propre = QStringLiteral("SELECT ID_VILLE, NOM, CP FROM VILLES_TOTAUX");
    // The second argument lists the columns this statement can filter on, the third those it can
    // sum.
    s->DefinirSqlTotaux(propre, {QStringLiteral("nom")}, {QStringLiteral("CP")});
    struct Cas {
        const char* Nom;
        const char* FiltreNom;
        const char* FiltreCp;
        const char* Requete;
        bool Propre;
    };
    const Cas cas[] = {
        {"sans filtre", "", "", "", true},
        {"filtre sur ses colonnes", "Par", "", "", true},
        {"filtre hors de ses colonnes", "", "75", "", false},
        {"condition libre", "", "", "CP <> ''", false},
    };
    for (const Cas& c : cas) {
        s->Colonne(QStringLiteral("NOM"))->Filtre = QString::fromLatin1(c.FiltreNom);
        s->Colonne(QStringLiteral("CP"))->Filtre = QString::fromLatin1(c.FiltreCp);
        s->DefinirRequete(QString::fromLatin1(c.Requete));
        QVariantList v;
        const QString sql = s->RequeteTotaux(v);
        // Only the start is compared, since a WHERE clause follows when there is a filter.
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT SUM(CP) FROM (%1) X").arg(c.Propre ? propre : BaseVilles))) << c.Nom << " " << qPrintable(sql);
    }
    // A totalled column it does not carry.
    s->DefinirRequete(QString());
    s->Colonne(QStringLiteral("CP"))->Filtre.clear();
    s->Colonne(QStringLiteral("NOM"))->Filtre.clear();
    s->Colonne(QStringLiteral("ID_VILLE"))->Totalisable = true;
    QVariantList v;
    EXPECT_TRUE(s->RequeteTotaux(v).contains(QStringLiteral("FROM (%1) X").arg(BaseVilles)));
}

TEST(SourceSql, RegroupementDecroissantUneSeuleFoisEnTete)
{
    auto s = Villes();
    s->DefinirTri({{QStringLiteral("NOM"), stCroissant}, {QStringLiteral("cp"), stDecroissant}});
    // The names are trimmed, and the duplicate and the empty one dropped, which leaves CP alone.
    s->DefinirRegroupement({QStringLiteral(" CP "), QStringLiteral("cp"), QString()});
    EXPECT_EQ(s->Regroupement(), QStringList{QStringLiteral("CP")});
    // The grouping column comes first and takes its direction from the sort on the same column,
    // which is then not repeated; NOM follows, then the key.
    EXPECT_EQ(s->ClauseOrderBy(), QStringLiteral(" ORDER BY CP DESC, NOM, ID_VILLE"));
    // A unique grouping column does not end the tie-break.
    s->DefinirColonnesUniques({QStringLiteral("CP")});
    s->DefinirTri({});
    // With the sort emptied, the grouping column falls back to ascending.
    EXPECT_EQ(s->ClauseOrderBy(), QStringLiteral(" ORDER BY CP, ID_VILLE"));
}

TEST(SourceSql, NomsEtrangersHorsDuTri)
{
    auto s = Villes();
    // A column name in ORDER BY cannot be bound like a value and has to be part of the text. A
    // name that matches no declared column is therefore left out, and the valid sort beside it is
    // kept.
    s->DefinirTri({{QStringLiteral("1; DELETE FROM TIERS"), stCroissant}, {QStringLiteral("NOM"), stDecroissant}});
    s->DefinirRegroupement({QStringLiteral("(SELECT 1)")});
    EXPECT_EQ(s->ClauseOrderBy(), QStringLiteral(" ORDER BY NOM DESC, ID_VILLE"));
}

TEST(SourceSql, BasculerTri)
{
    auto s = Villes();
    // Writes the current sorts in a short form: + for ascending, - for descending, in order of
    // priority.
    auto tris = [&] {
        QStringList l;
        for (const TxTriListe& t : s->Tris())
            l << t.Colonne + (t.Sens == stDecroissant ? QStringLiteral("-") : QStringLiteral("+"));
        return l.join(u',');
    };
    s->BasculerTri(QStringLiteral("NOM"), false);
    EXPECT_EQ(tris(), QStringLiteral("NOM+"));
    s->BasculerTri(QStringLiteral("nom"), false);
    EXPECT_EQ(tris(), QStringLiteral("NOM-"));
    // Without the modifier a column goes back and forth between the two directions and does not
    // become unsorted.
    s->BasculerTri(QStringLiteral("NOM"), false);
    EXPECT_EQ(tris(), QStringLiteral("NOM+"));
    // With the modifier: ascending, descending, then no longer sorted.
    s->BasculerTri(QStringLiteral("CP"), true);
    EXPECT_EQ(tris(), QStringLiteral("NOM+,CP+"));
    s->BasculerTri(QStringLiteral("CP"), true);
    EXPECT_EQ(tris(), QStringLiteral("NOM+,CP-"));
    s->BasculerTri(QStringLiteral("CP"), true);
    EXPECT_EQ(tris(), QStringLiteral("NOM+"));
    TxSensTri sens;
    int rang;
    EXPECT_TRUE(s->SensTri(QStringLiteral("nom"), sens, rang));
    // The rank starts at 1; 0 goes with a column that is not sorted.
    EXPECT_EQ(rang, 1);
    EXPECT_FALSE(s->SensTri(QStringLiteral("CP"), sens, rang));
    EXPECT_EQ(rang, 0);
    // A plain click on another column replaces the sort.
    s->BasculerTri(QStringLiteral("CP"), false);
    EXPECT_EQ(tris(), QStringLiteral("CP+"));
}

TEST(SourceSql, CriteresEtConditionLibre)
{
    auto s = Villes();
    s->Colonne(QStringLiteral("NOM"))->Filtre = QStringLiteral(" dur ");
    s->Colonne(QStringLiteral("ID_VILLE"))->Filtre = QStringLiteral("abc"); // not a number: no filter
    s->DefinirRequete(QStringLiteral("  CP LIKE '75%'  "));
    QVariantList v;
    // The free condition is put in parentheses so that an OR inside it cannot cancel the filters
    // joined by AND.
    EXPECT_EQ(s->ClauseWhere(v), QStringLiteral(" WHERE NOM STARTING WITH CAST(? AS VARCHAR(255)) AND (CP LIKE '75%')"));
    // One value only: "dur" without its blanks. The number filter that could not be read adds
    // nothing, and the free condition is copied into the text.
    EXPECT_EQ(v, QVariantList{QStringLiteral("dur")});
    const TxSelectionListe sel = s->Selection({});
    // A selection carries its values as literals, so its query stands on its own, without a list
    // of parameters.
    EXPECT_EQ(sel.Requete(), QStringLiteral("SELECT * FROM (%1) X WHERE NOM STARTING WITH CAST('dur' AS VARCHAR(255)) AND "
                                            "(CP LIKE '75%') ORDER BY ID_VILLE")
                                 .arg(BaseVilles));
    s->DefinirRequete({});
    s->Colonne(QStringLiteral("NOM"))->Filtre.clear();
    // Without any criterion the condition is still one that can follow WHERE.
    EXPECT_EQ(s->Selection({}).Condition(), QStringLiteral("1 = 1"));
}

TEST(SourceSql, IndexDeMots)
{
    auto s = Villes();
    TxColonneListe* nom = s->Colonne(QStringLiteral("NOM"));
    // Given a word, returns a query for the keys of the rows that contain it.
    nom->MotsDuFiltre = [](const QString& mot) { return QStringLiteral("SELECT ID FROM MOTS WHERE MOT = '%1'").arg(mot); };
    nom->Filtre = QStringLiteral("*dur");
    QVariantList v;
    // The index narrows the rows through a join and an IN, while the LIKE stays as the actual test
    // on the name. DISTINCT matters in the join: a key listed twice in the index would otherwise
    // give its row twice.
    EXPECT_EQ(s->RequeteCles(v),
              QStringLiteral("SELECT ID_VILLE FROM (SELECT DISTINCT C FROM (SELECT ID FROM MOTS WHERE MOT = 'dur') AS K0 (C)) AS K1 "
                             "(K_CLE1) JOIN (%1) X ON X.ID_VILLE = K1.K_CLE1 WHERE NOM LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\' "
                             "AND ID_VILLE IN (SELECT ID FROM MOTS WHERE MOT = 'dur') ORDER BY ID_VILLE")
                  .arg(BaseVilles));
    // A failing word index counts as none.
    nom->MotsDuFiltre = [](const QString&) -> QString { throw EZov(QStringLiteral("index absent")); };
    // The exception does not reach the caller. The join and the IN disappear, but the LIKE
    // remains, so the filter still applies.
    EXPECT_EQ(s->RequeteCles(v), QStringLiteral("SELECT ID_VILLE FROM (%1) X WHERE NOM LIKE CAST(? AS VARCHAR(255)) ESCAPE '\\' "
                                                "ORDER BY ID_VILLE")
                                     .arg(BaseVilles));
}

TEST(SourceSql, LegereQuandToutSuffit)
{
    auto s = Villes();
    // A shorter query that can stand in for the base one while the sorts and filters use only the
    // key and the columns declared light. The sort on CP fits; the filter on NOM then forces the
    // full query.
    s->DefinirSqlCles(QStringLiteral("SELECT ID_VILLE, CP FROM VILLES"));
    s->DefinirColonnesLegeres({QStringLiteral("CP")});
    s->DefinirTri({{QStringLiteral("cp"), stCroissant}});
    EXPECT_TRUE(Cles(*s).contains(QStringLiteral("(SELECT ID_VILLE, CP FROM VILLES) X")));
    s->Colonne(QStringLiteral("NOM"))->Filtre = QStringLiteral("a");
    EXPECT_TRUE(Cles(*s).contains(QStringLiteral("(%1) X").arg(BaseVilles)));
}

TEST(SourceSql, ColonnesChargeesEtLues)
{
    auto s = Villes();
    s->Colonne(QStringLiteral("CP"))->Visible = false;
    s->DefinirColonnesLues({QStringLiteral(" cp "), QStringLiteral("CP"), QStringLiteral("ABSENTE"), QString()});
    const auto c = s->ColonnesChargees();
    ASSERT_EQ(c.size(), 3);
    // The visible columns come first, NOM and ID_VILLE, then the hidden ones asked for. CP is
    // named twice but loaded once, and the absent and empty names are ignored.
    EXPECT_EQ(c[2]->Nom, QStringLiteral("CP"));
    // The rank is that among loaded columns: 1, not the 2 of the declaration, because the hidden
    // CP has moved to the end.
    EXPECT_EQ(s->IndexColonneChargee(QStringLiteral("id_ville")), 1);
    EXPECT_EQ(s->NbColonnesVisibles(), 2);
    // An index past the last visible column gives null, so callers must test the result.
    EXPECT_EQ(s->ColonneVisible(2), nullptr);
}

TEST(SourceSql, EssayerRequeteRefuseSansBase)
{
    auto s = Villes();
    // Starts at -1 to show that an accepted blank condition writes its own 0.
    int n = -1;
    QString m;
    EXPECT_TRUE(s->EssayerRequete(QStringLiteral("   "), n, m));
    EXPECT_EQ(n, 0);
    // The first text is refused even though its semicolon is inside a string: the check looks at
    // the characters and does not parse the SQL.
    for (const char* t : {"NOM = 'a;b'", "1 = 1 -- x", "1 = 1 /* x */"}) {
        EXPECT_FALSE(s->EssayerRequete(QString::fromLatin1(t), n, m)) << t;
        EXPECT_EQ(m, QStringLiteral("Une condition ne contient ni point-virgule ni commentaire."));
    }
}

} // namespace
