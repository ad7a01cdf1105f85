/*
 * Drives the page layout with small templates measured in millimetres and compares the journal of
 * each run with the expected one. Blocks are declared first, Demarrer starts the layout, the calls
 * a script would make follow, and Terminer closes what is still open. In the journal, "1:Corps
 * Imprimer" is a block laid on page 1 and why, "1| SautPagePleine Corps" the end of page 1 and the
 * block that caused it. The usable height is 277 mm, from 10 to 287, and the expected positions
 * all derive from it.
 */
#include "report/templates/MiseEnPage.h"
#include "report/templates/PoseZones.h"
#include "tests/report/templates/EssaiPage.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::Refus;
using zov::test::TxEssaiPage;

namespace {

TxEvaluationZone Valeur(const QString& texte)
{
    // Fixed text zones keep their own text; every other zone gets the same value, whatever its
    // content. The text is captured by copy, so the evaluator can outlive the argument.
    return [texte](const TxZone& z) { return z.Sorte == szTexte ? z.Texte : texte; };
}

// The journal as one text per line, for a readable failure.
std::string Lignes(const QStringList& l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// Compares the whole journal, so an event too many fails as surely as a missing one or a wrong
// order.
#define EXPECT_JOURNAL(essai, ...) EXPECT_EQ(Lignes((essai).Evenements()), Lignes(QStringList{__VA_ARGS__}))

TxEvenement DernierePose(TxDocumentRendu& d, const QString& bloc)
{
    // Overwritten at each match so that the last one remains; a block never laid gives a default
    // event.
    TxEvenement r;
    for (const TxEvenement& e : d.Journal().EnTableau())
        if (e.Sorte == sePose && e.Bloc == bloc)
            r = e;
    return r;
}

} // namespace

TEST(MiseEnPage, CreationRefusee)
{
    TxModele m;
    EXPECT_EQ(Refus<ExReport>([&] { TxMiseEnPage(nullptr, std::make_shared<zov::test::TxMesureEssai>()); }),
              QStringLiteral("Mise en page : aucun modèle"));
    EXPECT_EQ(Refus<ExReport>([&] { TxMiseEnPage(&m, nullptr); }), QStringLiteral("Mise en page : aucune mesure de texte"));
    TxEssaiPage e;
    e.Bloc("Corps", 10);
    auto& p = e.Demarrer();
    EXPECT_EQ(Refus<ExReport>([&] { p.Imprimer("Absent", {}); }), QStringLiteral("Bloc inconnu : \"Absent\""));
    EXPECT_EQ(Refus<ExReport>([&] { p.PageDef("Corps", "Absent"); }), QStringLiteral("Bloc inconnu : \"Absent\""));
    // The page number is 1 from the start, although the document holds no page until a block is
    // placed. The refused calls above have not changed that.
    EXPECT_EQ(p.Page(), 1);
    p.Terminer();
    EXPECT_EQ(e.Document().NbPages(), 0) << "a run that placed nothing has no page";
}

// A block of 300 mm cannot fit in 277 on any page, so moving it to a new one would never help: it
// is accepted as it is when its page is still empty.
TEST(MiseEnPage, BlocPlusHautQueLaPage)
{
    TxEssaiPage e;
    e.Bloc("Petit", 10);
    e.Bloc("Grand", 300);
    auto& p = e.Demarrer();
    p.Imprimer("Grand", {});
    p.Imprimer("Petit", {});
    p.Imprimer("Grand", {});
    p.Terminer();
    // Placed whole when first on its page; first ends a begun page.
    EXPECT_JOURNAL(e, "1:Grand Imprimer", "1| SautPagePleine Petit", "2:Petit Imprimer",
                   "2| SautPagePleine Grand", "3:Grand Imprimer", "3| FinScript");
}

// Heights such as 277 - 100.3 are not exact in binary, so a block may pass the bottom by 0.01 mm.
// An excess of 0.01 still gives one page, 0.011 gives two.
TEST(MiseEnPage, PlaceAuCentiemePres)
{
    const struct {
        double Exces;
        int Pages;
    } cas[] = {{0, 1}, {0.01, 1}, {0.011, 2}};
    for (const auto& c : cas) {
        TxEssaiPage e;
        e.Bloc("Haut", 100.3);
        e.Bloc("Reste", 277 - 100.3 + c.Exces);
        auto& p = e.Demarrer();
        p.Imprimer("Haut", {});
        p.Imprimer("Reste", {});
        p.Terminer();
        EXPECT_EQ(e.Document().NbPages(), c.Pages) << c.Exces;
    }
}

TEST(MiseEnPage, OccurrencesSurDeuxPages)
{
    TxEssaiPage e;
    e.Bloc("Tete", 20);
    TxBloc& ligne = e.Bloc("Ligne", 100);
    // The field is too narrow for more than one word and may overflow, so the block is laid once
    // for each piece: three times for "un deux trois". After 20 + 100 + 100 mm only 57 are left,
    // and the third goes to page 2 below a new head.
    e.Zone(ligne, szChamp, 0, 0, 5, 5).Deborde = true;
    auto& p = e.Demarrer();
    p.PageDef("Tete", "");
    p.Imprimer("Ligne", Valeur("un deux trois"));
    p.Terminer();
    EXPECT_JOURNAL(e, "1:Tete HautPage", "1:Ligne Imprimer 1/3", "1:Ligne Imprimer 2/3", "1| SautPagePleine Ligne",
                   "2:Tete HautPage", "2:Ligne Imprimer 3/3", "2| FinScript");
    EXPECT_EQ(zov::test::TextesDePage(e.Document(), 2), QStringList{"trois"});

    // The space test counts every occurrence when it has the evaluator.
    TxEssaiPage f;
    // 240 mm used, 37 left. With the evaluator "a b c d" makes four occurrences of 10 mm, 40 in
    // all, which do not fit; without it the block counts once, for 10 mm. An empty list always
    // fits.
    f.Bloc("Gros", 240);
    TxBloc& l4 = f.Bloc("L", 10);
    f.Zone(l4, szChamp, 0, 0, 1, 5).Deborde = true;
    auto& q = f.Demarrer();
    q.Imprimer("Gros", {});
    EXPECT_FALSE(q.EspaceSuffisant({"L"}, Valeur("a b c d")));
    EXPECT_TRUE(q.EspaceSuffisant({"L"}, {}));
    EXPECT_TRUE(q.EspaceSuffisant({}, {}));
}

TEST(MiseEnPage, ModifBloc)
{
    TxEssaiPage e;
    e.Bloc("Corps", 10);
    e.Bloc("Entête", 10);
    e.Bloc("Pied", 10, {abBasDePage});
    auto& p = e.Demarrer();
    // TEMP C skips the next printing only.
    p.ModifBloc("Corps", "TEMP C");
    p.Imprimer("Corps", {});
    p.Imprimer("Corps", {});
    // Accents and case ignored: the same block, the same overrides.
    p.ModifBloc("ENTETE", "c");
    p.Imprimer("entête", {});
    // A lasting break before, and no more anchoring.
    p.ModifBloc("pied", "SAV, -B");
    // SAV stays in force, so each of the two printings starts a new page.
    p.Imprimer("Pied", {});
    p.Imprimer("Pied", {});
    p.Terminer();
    EXPECT_JOURNAL(e, "1:Corps Imprimer", "1| SautAvant Pied", "2:Pied Imprimer", "2| SautAvant Pied",
                   "3:Pied Imprimer", "3| FinScript");
    EXPECT_DOUBLE_EQ(DernierePose(e.Document(), "Pied").Hauteur, 10) << "not stretched";

    // Attributes are read without case, so "sav" is accepted and only the unknown one is named, in
    // capitals.
    EXPECT_EQ(Refus<ExReport>([&] { p.ModifBloc("Corps", "sav Gras"); }),
              QStringLiteral("ModifBloc : attribut inconnu \"GRAS\""));
    EXPECT_EQ(Refus<ExReport>([&] { p.ModifBloc("Absent", "C"); }), QStringLiteral("Bloc inconnu : \"Absent\""));
}

TEST(MiseEnPage, PageDefEtEjectePage)
{
    TxEssaiPage e;
    e.Bloc("H1", 10);
    e.Bloc("H2", 10);
    e.Bloc("Corps", 10);
    auto& p = e.Demarrer();
    p.PageDef("H1", "");
    p.Imprimer("Corps", {});
    // Page 1 has already begun with H1, so the new head waits for page 2. The name made of a space
    // means no bottom block.
    p.PageDef("H2", " ");
    p.Imprimer("Corps", {});
    p.EjectePage();
    // Nothing has been placed since the last break, so this one has no effect: one SautEjectePage
    // in the journal, and no blank page.
    p.EjectePage();
    p.Imprimer("Corps", {});
    p.EjectePage();
    // Page 3 has been numbered but not begun, so the end of the script adds no event and no page.
    p.Terminer();
    EXPECT_JOURNAL(e, "1:H1 HautPage", "1:Corps Imprimer", "1:Corps Imprimer", "1| SautEjectePage", "2:H2 HautPage",
                   "2:Corps Imprimer", "2| SautEjectePage");
    EXPECT_EQ(p.Page(), 3);
}

TEST(MiseEnPage, RappelDePage)
{
    TxEssaiPage e;
    e.Bloc("Corps", 100);
    auto& p = e.Demarrer();
    QVector<int> rappels;
    // Called when a page is finished, with that page already in the document, hence as many pages
    // as its number. Returning false at page 3 ends the layout with an exception.
    p.RappelPage = [&](TxDocumentRendu& d, int32_t n) {
        rappels << n;
        EXPECT_EQ(d.NbPages(), n);
        return n != 3;
    };
    const QString m = Refus<ExArretMiseEnPage>([&] {
        // Two blocks of 100 mm fit on a page, so the seventh call is the one that closes page 3
        // and throws; the last three never happen.
        for (int i = 0; i < 10; ++i)
            p.Imprimer("Corps", {});
    });
    EXPECT_EQ(m, QStringLiteral("Mise en page arrêtée par le rappel de page"));
    EXPECT_EQ(rappels, (QVector<int>{1, 2, 3}));
    EXPECT_EQ(e.Document().NbPages(), 3);
    EXPECT_EQ(e.Evenements().last(), QStringLiteral("3| SautPagePleine Corps"));
}

TEST(MiseEnPage, EtirementDuPremierBlocB)
{
    TxEssaiPage e;
    e.Bloc("Corps", 10);
    TxBloc& tableau = e.Bloc("Tableau", 20, {abBasDePage});
    // The three zones show what stretching does: the frame and the vertical line reach the bottom
    // of the block and grow with it, while the text is moved down whole.
    TxZone& cadre = e.Zone(tableau, szCadre, 0, 0, 100, 20);
    cadre.Ouvert.Ajouter(bcHaut);
    cadre.DoubleTrait = true;
    TxZone& filet = e.Zone(tableau, szLigne, 50, 0, 0, 0);
    filet.X2 = 50;
    filet.Y2 = 20;
    e.Zone(tableau, szTexte, 2, 5, 40, 5, "texte");
    e.Bloc("Total", 10);
    e.Bloc("Pied", 15);
    auto& p = e.Demarrer();
    p.PageDef("", "Pied");
    p.Imprimer("Corps", {});
    p.Imprimer("Tableau", {});
    p.Imprimer("Total", {});
    p.Terminer();

    // Ending at 55 mm of 277: the table stretches by 222 mm.
    const double d = 277 - 55;
    const auto& prims = e.Document().Pages[0]->Primitives;
    // Four primitives for three zones, because the double frame draws an inner one as well.
    ASSERT_EQ(prims.size(), 4);
    EXPECT_DOUBLE_EQ(prims[0].Y, 20);
    EXPECT_DOUBLE_EQ(prims[0].Hauteur, 20 + d);
    EXPECT_DOUBLE_EQ(prims[1].Y, 20) << "inner frame up to the open top";
    EXPECT_DOUBLE_EQ(prims[1].Hauteur, 19.5 + d);
    EXPECT_DOUBLE_EQ(prims[2].Y2, 40 + d);
    EXPECT_DOUBLE_EQ(prims[3].Y, 25 + d) << "the text keeps its distance to the bottom";
    const TxEvenement tab = DernierePose(e.Document(), "Tableau");
    EXPECT_DOUBLE_EQ(tab.Hauteur, 20 + d);
    // What follows the stretched block moves down by the same 222 mm: Total starts at 262 and ends
    // at 272, where the 15 mm of Pied begin and run to 287.
    EXPECT_DOUBLE_EQ(DernierePose(e.Document(), "Total").Y, 40 + d);
    const TxEvenement pied = DernierePose(e.Document(), "Pied");
    EXPECT_DOUBLE_EQ(pied.Y + pied.Hauteur, 287);

    // Without a "B" block in the body, the first bottom block stretches.
    TxEssaiPage f;
    f.Bloc("Corps", 10);
    TxBloc& bas = f.Bloc("Bas", 20);
    TxZone& ouvert = f.Zone(bas, szCadre, 0, 0, 100, 20);
    ouvert.Ouvert.Ajouter(bcHaut);
    f.Zone(bas, szTexte, 2, 15, 40, 5, "total");
    f.Bloc("Note", 10);
    auto& q = f.Demarrer();
    // 10 + 20 + 10 = 40 mm are used, so Bas grows by 237 and ends at 277, where Note starts. Its
    // text goes from 35 to 272.
    q.PageDefs({}, {"Bas", "Note"});
    q.Imprimer("Corps", {});
    q.Terminer();
    const auto& pb = f.Document().Pages[0]->Primitives;
    ASSERT_EQ(pb.size(), 2);
    EXPECT_DOUBLE_EQ(pb[0].Y + pb[0].Hauteur, 277);
    EXPECT_DOUBLE_EQ(pb[1].Y, 35 + 277 - 40);
    EXPECT_DOUBLE_EQ(DernierePose(f.Document(), "Note").Y, 277);
}

TEST(MiseEnPage, AvertissementUneFoisParExecution)
{
    TxEssaiPage e;
    TxBloc& b = e.Bloc("Corps", 10);
    TxZone& z = e.Zone(b, szTexte, 0, 0, 50, 5, "texte");
    z.Style.Police = QStringLiteral("Zov Police Absente");
    z.Style.Gras = z.Style.Italique = true;
    auto& p = e.Demarrer();
    p.Imprimer("Corps", {});
    p.EjectePage();
    p.Imprimer("Corps", {});
    p.Terminer();
    const QStringList j = e.Evenements();
    // The count is the real check: two blocks laid, two page ends and one warning. A warning
    // repeated on page 2 would make it six.
    ASSERT_EQ(j.size(), 5);
    EXPECT_TRUE(j[1].startsWith(QStringLiteral("! police « Zov Police Absente » gras italique remplacée par Arial : ")))
        << j[1].toStdString();
    EXPECT_EQ(j[3], QStringLiteral("2:Corps Imprimer"));
}

// ---------------------------------------------------------------- pairs

namespace {

// Heads, body and closing blocks in template order, then a block outside.
void BlocsDeGroupe(TxEssaiPage& e, double ligne = 10)
{
    // The order matters as much as the heights: the body of a pair is what lies between its head
    // and its closing block, so Ligne belongs to it and Autre, after PiedGroupe, does not.
    e.Bloc("Haut", 10);
    e.Bloc("Reserve", 50);
    e.Bloc("EnteteGroupe", 10);
    e.Bloc("Ligne", ligne);
    TxBloc& pied = e.Bloc("PiedGroupe", 20);
    e.Zone(pied, szChamp, 0, 0, 100, 5);
    e.Bloc("Autre", 10);
    e.Bloc("Bas", 10);
}

} // namespace

TEST(PairesDeBlocs, FinInconnueEtRupture)
{
    TxEssaiPage e;
    BlocsDeGroupe(e);
    auto& p = e.Demarrer();
    // With an unknown closing block no pair is opened: the head is laid as a plain block, marked
    // Groupe, and nothing is closed later.
    p.ImprimerPaires({{"EnteteGroupe", false}}, {"Inexistant"}, {}, {}, false);
    p.ImprimerPaire("EnteteGroupe", "PiedGroupe", {});
    p.Imprimer("Ligne", {});
    // Opening the same pair again closes the one in progress first, as a group break.
    p.ImprimerPaire("EnteteGroupe", "PiedGroupe", {});
    p.Imprimer("Ligne", {});
    // Printing the closing block by hand ends the pair, so the last Ligne is outside it and
    // Terminer has nothing left to close.
    p.Imprimer("PiedGroupe", {});
    p.Imprimer("Ligne", {});
    p.Terminer();
    EXPECT_JOURNAL(e, "1:EnteteGroupe Groupe", "1:EnteteGroupe DebutPaire", "1:Ligne Imprimer",
                   "1:PiedGroupe FinRupture", "1:EnteteGroupe DebutPaire", "1:Ligne Imprimer",
                   "1:PiedGroupe FinExplicite", "1:Ligne Imprimer", "1| FinScript");
}

// A pair cut by a full page is closed at the bottom and its head laid again on the next one. Page
// 1 takes 10 + 10 + 100 + 100 = 220 mm, then 20 for the closing block and 10 for the bottom one,
// which leaves no room for the third Ligne.
TEST(PairesDeBlocs, PortageAuSautDePage)
{
    TxEssaiPage e;
    BlocsDeGroupe(e, 100);
    auto& p = e.Demarrer();
    p.PageDef("Haut", "Bas");
    p.ImprimerPaire("EnteteGroupe", "PiedGroupe", Valeur("ancien"));
    for (int i = 0; i < 3; ++i)
        p.Imprimer("Ligne", {});
    // Asked again on the page where its heads were laid again: it goes on.
    p.ImprimerPaire("EnteteGroupe", "PiedGroupe", Valeur("nouveau"));
    p.Terminer();
    EXPECT_JOURNAL(e, "1:Haut HautPage", "1:EnteteGroupe DebutPaire", "1:Ligne Imprimer", "1:Ligne Imprimer",
                   "1:PiedGroupe FinEjection", "1:Bas BasPage", "1| SautPagePleine Ligne", "2:Haut HautPage",
                   "2:EnteteGroupe Repose", "2:Ligne Imprimer", "2:PiedGroupe FinScript", "2:Bas BasPage",
                   "2| FinScript");
    // The closing block right below the body, in the room kept above the bottom block.
    const auto evenements = e.Document().Journal().EnTableau();
    EXPECT_DOUBLE_EQ(evenements[4].Y, 10 + 220);
    EXPECT_DOUBLE_EQ(evenements[5].Y, 10 + 240);
    EXPECT_EQ(zov::test::TextesDePage(e.Document(), 1), QStringList{"ancien"});
    EXPECT_EQ(zov::test::TextesDePage(e.Document(), 2), QStringList{"nouveau"});
}

TEST(PairesDeBlocs, TeteReservee)
{
    TxEssaiPage e;
    BlocsDeGroupe(e, 100);
    auto& p = e.Demarrer();
    p.Imprimer("Ligne", {});
    p.Imprimer("Ligne", {});
    // 60 mm of heads in 77 mm: fit; then 57 mm left for 60.
    p.ImprimerPaires({{"Reserve", true}, {"EnteteGroupe", false}}, {"PiedGroupe"}, {}, {}, false);
    // Closes the pair by request, with a cause of its own, FinLignes, so that the next call does
    // not count as a group break.
    p.FermerPaires();
    p.ImprimerPaires({{"Reserve", true}, {"EnteteGroupe", false}}, {"PiedGroupe"}, {}, {}, false);
    p.Imprimer("Ligne", {});
    p.Imprimer("Ligne", {});
    p.Imprimer("Ligne", {});
    p.Terminer();
    EXPECT_JOURNAL(e, "1:Ligne Imprimer", "1:Ligne Imprimer", "1:EnteteGroupe DebutPaire", "1:PiedGroupe FinLignes",
                   "1| SautPagePleine Reserve", "2:EnteteGroupe DebutPaire", "2:Ligne Imprimer",
                   "2:Ligne Imprimer", "2:PiedGroupe FinEjection", "2| SautPagePleine Ligne",
                   "3:EnteteGroupe Repose", "3:Ligne Imprimer", "3:PiedGroupe FinScript", "3| FinScript");
}

TEST(PairesDeBlocs, HorsCorpsEtImbrication)
{
    TxEssaiPage e;
    // Template order nests the three bodies. M comes after P3 and P2 but before P1, so printing it
    // leaves the two inner bodies, closed from the inside out, and stays in the outer one.
    for (const char* nom : {"E1", "E2", "E3", "L", "P3", "P2", "M", "P1"})
        e.Bloc(nom, 10);
    auto& p = e.Demarrer();
    p.ImprimerPaire("E1", "P1", {});
    p.ImprimerPaire("E2", "P2", {});
    p.ImprimerPaire("E3", "P3", {});
    p.Imprimer("L", {});
    p.Imprimer("M", {});
    p.Terminer();
    EXPECT_JOURNAL(e, "1:E1 DebutPaire", "1:E2 DebutPaire", "1:E3 DebutPaire", "1:L Imprimer",
                   "1:P3 FinHorsCorps", "1:P2 FinHorsCorps", "1:M Imprimer", "1:P1 FinScript", "1| FinScript");
}

// When a full page cuts two nested pairs, only one is closed and laid again; the flag of the inner
// pair decides which. The other stays open without a trace at the break, and both are closed at
// the end, the inner one first.
TEST(PairesDeBlocs, PaireEmporteeAuSaut)
{
    const struct {
        bool SurPageInterieure;
        QStringList Journal;
    } cas[] = {
        {false,
         {"1:E1 DebutPaire", "1:E2 DebutPaire", "1:L Imprimer", "1:P1 FinEjection", "1| SautPagePleine L",
          "2:E1 Repose", "2:L Imprimer", "2:P2 FinScript", "2:P1 FinScript", "2| FinScript"}},
        {true,
         {"1:E1 DebutPaire", "1:E2 DebutPaire", "1:L Imprimer", "1:P2 FinEjection", "1| SautPagePleine L",
          "2:E2 Repose", "2:L Imprimer", "2:P2 FinScript", "2:P1 FinScript", "2| FinScript"}},
    };
    for (const auto& c : cas) {
        TxEssaiPage e;
        // 10 + 10 + 200 mm on page 1: there is room for a closing block, not for a second L.
        for (const char* nom : {"E1", "E2", "L", "P2", "P1"})
            e.Bloc(nom, QByteArray(nom) == "L" ? 200 : 10);
        auto& p = e.Demarrer();
        p.ImprimerPaire("E1", "P1", {});
        p.ImprimerPaires({{"E2", false}}, {"P2"}, {}, {}, c.SurPageInterieure);
        p.Imprimer("L", {});
        p.Imprimer("L", {});
        p.Terminer();
        EXPECT_EQ(Lignes(e.Evenements()), Lignes(c.Journal));
    }
}

TEST(PairesDeBlocs, EjectePageEtTerminerFermentAvantLesBas)
{
    TxEssaiPage e;
    BlocsDeGroupe(e);
    auto& p = e.Demarrer();
    p.PageDef("", "Bas");
    p.ImprimerPaire("EnteteGroupe", "PiedGroupe", {});
    p.Imprimer("Ligne", {});
    // Unlike a full page, a break asked for by the script ends the pair for good: its head is not
    // laid again on page 2, and the next call opens a new one without a group break. In both cases
    // the closing block is laid before the bottom block.
    p.EjectePage();
    p.ImprimerPaire("EnteteGroupe", "PiedGroupe", {});
    // The second pair has no body line, yet its closing block is still laid.
    p.Terminer();
    EXPECT_JOURNAL(e, "1:EnteteGroupe DebutPaire", "1:Ligne Imprimer", "1:PiedGroupe FinEjectePage", "1:Bas BasPage",
                   "1| SautEjectePage", "2:EnteteGroupe DebutPaire", "2:PiedGroupe FinScript", "2:Bas BasPage",
                   "2| FinScript");
}
