/*
 * Checks an in-memory table and the value helpers used with it: row padding, index declaration,
 * ordering of mixed values, column kinds and the bytes behind a "fichier:" value. Each test builds
 * its own tables or temporary folder, so no rows or files pass from one to another. Expected
 * results mostly sit in case arrays walked by a loop.
 */
#include "report/sources/TableMemoire.h"

#include "tests/report/language/Valeurs.h"
#include "tests/report/sources/SourceDeTest.h"
#include "tests/support/Enfant.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace zov::report;
using zov::test::RefusSource;
using zov::DateHeure;

namespace {


TEST(TableMemoire, LignesEtIndex)
{
    // Two columns differ only in case, so finding "prix" at 0 shows that the first match wins.
    TxTableMemoire t(U("LIGNES"), {U("Prix"), U("PRIX"), U("LIBELLE")});
    t.Ajouter({N(1), N(2)});
    // Four cells for three columns: the extra one is dropped, while the two-cell row above is
    // completed with an empty text.
    t.Ajouter({N(1), N(2), T("a"), T("de trop")});
    ASSERT_EQ(t.Lignes()[0].size(), 3);
    EXPECT_EQ(t.Lignes()[0][2].Sorte, svTexte);
    EXPECT_TRUE(t.Lignes()[0][2].EstVide());
    EXPECT_EQ(t.Lignes()[1].size(), 3);
    EXPECT_EQ(t.IndiceChamp(U("Libellé")), 2);
    EXPECT_EQ(t.IndiceChamp(U("prix")), 0);
    EXPECT_EQ(t.IndiceChamp(U("autre")), -1);

    t.AjouterIndex(U("Ordre"), {U("PRIX")});
    t.AjouterIndex(U("Autre"), {U("LIBELLE")});
    // Declaring a known name again, in any case, replaces its segments but keeps its place and
    // first spelling.
    t.AjouterIndex(U("ORDRE"), {U("LIBELLE"), U("Prix")});
    EXPECT_EQ(t.NomsIndex(), QStringList({U("Ordre"), U("Autre")}));
    EXPECT_EQ(t.SegmentsIndex(U("ordre")), QStringList({U("LIBELLE"), U("Prix")}));
    EXPECT_EQ(t.PremierIndex(), U("Ordre"));

    EXPECT_EQ(RefusSource([&] { t.AjouterIndex(U("Vide"), {}); }), U("Index \"Vide\" de LIGNES sans segment"));
    EXPECT_EQ(RefusSource([&] { t.AjouterIndex(U("Ordre"), {U("PRIX"), U("X")}); }),
              U("Index \"Ordre\" : champ X inconnu dans LIGNES"));
    // The refused declaration began with a valid field, so this proves that the old segments
    // survive a failure part way.
    EXPECT_EQ(t.SegmentsIndex(U("Ordre")), QStringList({U("LIBELLE"), U("Prix")}));
}

TEST(TableMemoire, OrdreDesValeurs)
{
    // Needed by the cases that read "12,5" as 12.5.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const TxValeur date = TxValeur::DeDate(DateHeure::Depuis(2024, 12, 31));
    // Text "10" against number 9 compares as numbers, but against text "9" as texts, where "1"
    // comes first. Text that is no number counts as 0 against a number.
    const struct {
        TxValeur A, B;
        int Signe;
    } cas[] = {
        {T("10"), N(9), 1},
        {T("10"), T("9"), -1},
        {T("abc"), T("ABC"), 0},
        {T("e"), T("é"), -1},
        {T("é"), T("f"), -1},
        {T("12,5"), N(12.5), 0},
        {T("x"), N(0), 0},
        {TxValeur::Vide(), N(0), 0},
        {TxValeur::Absente(), N(-1), 1},
        {date, T("31/12/2024"), 0},
        {date, T("01/01/2025"), -1},
        {date, T("zèbre"), -1},
        {T(""), T("a"), -1},
        {TxValeur::Vide(), T(""), 0},
    };
    for (const auto& c : cas) {
        const int r = ComparerValeurs(c.A, c.B);
        // Only the sign is part of the contract: a result of 7 becomes 1 and -3 becomes -1.
        EXPECT_EQ((r > 0) - (r < 0), c.Signe) << c.A.EnTexte().toStdString() << " / " << c.B.EnTexte().toStdString();
    }
}

TEST(TableMemoire, SorteDesColonnes)
{
    // A later cell can change the kind: 5 then a "fichier:" text gives an image. 0 and -1 make a
    // boolean, 0 and 1 a number.
    const struct {
        TxValeurs Valeurs;
        TxSorteChamp Sorte;
    } cas[] = {
        {{N(0), N(-1), TxValeur::Absente()}, scBooleen},
        {{N(0), N(1)}, scNombre},
        {{N(5), T("fichier:logo.png")}, scImage},
        {{T(""), T("")}, scInconnue},
        {{T("01/02/24")}, scDate},
        {{T("1/2/2024")}, scTexte},
        {{N(3), TxValeur::DeDate(DateHeure::Depuis(2024, 1, 1))}, scDate},
        {{}, scInconnue},
    };
    for (const auto& c : cas) {
        TxTableMemoire t(U("T"), {U("A")});
        for (const TxValeur& v : c.Valeurs)
            t.Ajouter({v});
        EXPECT_EQ(t.SorteColonne(0), c.Sorte) << c.Valeurs.size();
    }
    TxTableMemoire t(U("T"), {U("A")});
    // One column exists, so 1 and -1 fall just outside on either side.
    EXPECT_EQ(t.SorteColonne(1), scInconnue);
    EXPECT_EQ(t.SorteColonne(-1), scInconnue);
    EXPECT_TRUE(RessembleADate(U("31/12/2024")));
    EXPECT_FALSE(RessembleADate(U("32/12/2024")));
    EXPECT_FALSE(RessembleADate(U("31-12-2024")));
}

TEST(TableMemoire, OctetsDeFichier)
{
    QTemporaryDir dossier;
    QFile f(dossier.filePath(U("logo.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNGDATA");
    // Closing flushes the bytes to disk before they are read back by path.
    f.close();
    EXPECT_EQ(OctetsDeValeur(T("FICHIER: logo.png "), dossier.path()), QByteArray("PNGDATA"));
    EXPECT_EQ(OctetsDeValeur(TxValeur::DeTexte(U("fichier:") + dossier.filePath(U("logo.png"))), QString()),
              QByteArray("PNGDATA"));
    EXPECT_TRUE(OctetsDeValeur(T("fichier:"), dossier.path()).isEmpty());
    EXPECT_TRUE(OctetsDeValeur(T("fichier:absent.png"), dossier.path()).isEmpty());
    // The name is joined from pieces to put a null character in its middle.
    EXPECT_TRUE(OctetsDeValeur(TxValeur::DeTexte(U("fichier:a") + QChar(0) + U("b")), dossier.path()).isEmpty());
    EXPECT_TRUE(OctetsDeValeur(T("logo.png"), dossier.path()).isEmpty());
}

// A "fichier:" value on a device or a pipe gives nothing, at once.
TEST(TableMemoire, OctetsDUnFichierSansFin)
{
    QTemporaryDir dossier;
    QString zero, tube;
    ASSERT_TRUE(zov::test::PoserFichiersSansFin(dossier.path(), zero, tube));
    for (const char* nom : {"fichier:zero", "fichier:tube"}) {
        // The read runs in a bounded child process, so one that never ends fails this check
        // instead of hanging the whole run.
        const zov::test::TxIssueEnfant e = zov::test::DansUnEnfantBorne(
            [&] { return std::to_string(OctetsDeValeur(T(nom), dossier.path()).size()) + " octets"; });
        EXPECT_TRUE(e.Fini) << nom << " : " << e.Texte;
        EXPECT_EQ(e.Texte, "0 octets") << nom;
    }
}

} // namespace
