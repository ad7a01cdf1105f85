// A script run by the interpreter on an in-memory source, laid out by the
// real page layout and measured on the Helvetica tables (Arial 10).
#include "report/language/Analyse.h"
#include "report/language/Execution.h"
#include "report/output/Mesure.h"
#include "report/sources/SourceMemoire.h"
#include "report/templates/MiseEnPage.h"
#include "tests/report/templates/EssaiPage.h"
#include "tests/report/templates/LectureCodeBarre.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::TxEssaiPage;

namespace {

// Places a field at 1 mm from the block's top, 5 mm high. The prefix must stay equal to the
// variable that the script assigns with "Lignes = Liste".
TxZone& Champ(TxBloc& b, double x, double largeur, const QString& champ, TxAlignement aligne = alGauche)
{
    TxZone& z = TxEssaiPage::Zone(b, szChamp, x, 1, largeur, 5);
    z.Prefixe = QStringLiteral("Lignes");
    z.Champ = champ;
    z.Style.Aligne = aligne;
    return z;
}

} // namespace

TEST(EditionEnPages, FactureSurDeuxPages)
{
    TxSourceMemoire source;
    auto& lignes = source.CreerTable(QStringLiteral("LIGNES"), {"Designation", "Quantite", "Montant", "Code"});
    // Only two rows carry a code. Row 1 has twelve digits, which EAN-13 accepts; row 5 has three,
    // which gives the one warning expected in the journal. The empty codes of the other rows give
    // no warning.
    for (int i = 1; i <= 40; ++i)
        lignes.Ajouter({TxValeur::DeTexte(QStringLiteral("Article %1").arg(i)), TxValeur::DeNombre(2),
                        TxValeur::DeNombre(i),
                        TxValeur::DeTexte(i == 1 ? QStringLiteral("400638133393") : i == 5 ? QStringLiteral("123") : QString())});

    TxEssaiPage e;
    TxBloc& entete = e.Bloc("Entete", 20);
    TxEssaiPage::Zone(entete, szTexte, 0, 2, 120, 8, "Garage Zov").Style.Taille = 16;
    TxBloc& tete = e.Bloc("EnteteTableau", 8);
    TxZone& haut = TxEssaiPage::Zone(tete, szCadre, 0, 0, 190, 8);
    haut.Style.Fond = 0xE0E0E0;
    // The three titles start at 2, 100 and 130, the same positions as the columns of the Ligne
    // block below.
    for (const char* titre : {"Désignation", "Qté", "Montant"})
        TxEssaiPage::Zone(tete, szTexte, QByteArray(titre) == "Qté" ? 100 : QByteArray(titre) == "Montant" ? 130 : 2, 1,
                          30, 5, QString::fromUtf8(titre))
            .Style.Gras = true;
    TxBloc& ligne = e.Bloc("Ligne", 6);
    Champ(ligne, 2, 90, "Designation");
    Champ(ligne, 100, 20, "Quantite", alDroite);
    Champ(ligne, 130, 40, "Montant", alDroite);
    TxZone& code = Champ(ligne, 172, 18, "Code");
    // The zone is built as a field and then turned into a bar code, so it keeps the prefix and
    // field set by the helper.
    code.Sorte = szCodeBarre;
    code.TypeCodeBarre = QStringLiteral("EAN-13");
    code.Hauteur = 5.5;
    // Vertical rules at both edges of the table. They run from 0 to 6, the full height of the
    // block, so the rules of successive rows join without a gap.
    for (double x : {0.0, 190.0}) {
        TxZone& filet = TxEssaiPage::Zone(ligne, szLigne, x, 0, 0, 0);
        filet.X2 = x;
        filet.Y2 = 6;
    }
    TxBloc& fin = e.Bloc("FinTableau", 5);
    TxZone& bas = TxEssaiPage::Zone(fin, szLigne, 0, 0, 0, 0);
    bas.X2 = 190;
    TxBloc& total = e.Bloc("Total", 10);
    TxEssaiPage::Zone(total, szTexte, 100, 2, 28, 5, "Total");
    TxZone& somme = Champ(total, 130, 40, "Montant", alDroite);
    // The sum runs over the rows that were looped through: 1 + 2 + ... + 40 = 820. The block must
    // therefore be printed after the loop.
    somme.Statistique = stSomme;
    TxBloc& pied = e.Bloc("Pied", 15);
    TxEssaiPage::Zone(pied, szTexte, 0, 5, 190, 5, "Page " + MarqueNbPages).Style.Aligne = alCentre;

    // PageDef names the blocks for the top and bottom of each page. Printing
    // "EnteteTableau...FinTableau" opens a pair: a page break inside the loop closes the table
    // with FinTableau and sets EnteteTableau again on the next page. The last FinTableau is
    // printed by the script itself.
    e.Modele.Script = QStringLiteral("PageDef \"Entete...Pied\"\n"
                                     "Lignes = Liste \"LIGNES\"\n"
                                     "Imprimer \"EnteteTableau...FinTableau\"\n"
                                     "Pour Chaque Lignes\n"
                                     "  Imprimer Ligne\n"
                                     "Boucler\n"
                                     "Imprimer FinTableau\n"
                                     "Imprimer Total\n");
    // The script has to be analysed before the execution is created, since the model carries both
    // its text and its analysed form.
    e.Modele.ScriptAnalyse = AnalyserScript(e.Modele.Script);
    // The layout is shared with the execution, so the test can still read the finished document
    // from it after the run.
    auto page = std::make_shared<TxMiseEnPage>(&e.Modele, std::make_shared<TxMesure>());
    QStringList journal;
    TxExecution x(&e.Modele, source.Source(), page, &journal);
    x.Executer();
    TxDocumentRendu& d = *page->Document();

    // 277 mm less the top and bottom blocks, the table's head and the room
    // kept for its closing block: 38 lines of 6 mm on the first page.
    QStringList squelette;
    // The entries for single rows are dropped, which leaves the page breaks, the table's head and
    // closing blocks, and the messages.
    for (const QString& l : zov::test::Journal(d))
        if (!l.endsWith(QLatin1String(":Ligne Imprimer")))
            squelette << l;
    EXPECT_EQ(squelette.join('\n').toStdString(),
              QStringList({"# Lignes = Liste \"LIGNES\" : Table LIGNES", "1:Entete HautPage", "1:EnteteTableau DebutPaire",
                           "! code-barres Lignes.Code du bloc Ligne : EAN-13 : 12 ou 13 chiffres attendus (valeur « 123 »)",
                           "1:FinTableau FinEjection", "1:Pied BasPage", "1| SautPagePleine Ligne",
                           "2:Entete HautPage", "2:EnteteTableau Repose", "2:FinTableau FinExplicite",
                           "2:Total Imprimer", "2:Pied BasPage", "2| FinScript"})
                  .join('\n')
                  .toStdString());
    ASSERT_EQ(d.NbPages(), 2);
    const QStringList p1 = zov::test::TextesDePage(d, 1);
    const QStringList p2 = zov::test::TextesDePage(d, 2);
    // The worked sum: 277 - 20 - 15 - 8 - 5 = 229 mm for rows. 38 rows take 228 mm and a 39th
    // would need 234, so Article 39 opens the second page.
    EXPECT_TRUE(p1.contains("Article 38") && !p1.contains("Article 39"));
    EXPECT_EQ(p2.mid(0, 5), QStringList({"Garage Zov", "Désignation", "Qté", "Montant", "Article 39"}));
    EXPECT_TRUE(p2.contains("820")) << "the sum of the amounts";

    // The closing block right under the last line; the amounts flush right.
    for (const TxEvenement& ev : d.Journal().EnTableau()) {
        if (ev.Bloc == QLatin1String("FinTableau") && ev.Page == 1) {
            // Top margin 10, Entete 20, table head 8 and 38 rows of 6 give 266 mm.
            EXPECT_DOUBLE_EQ(ev.Y, 10 + 20 + 8 + 38 * 6);
        }
    }
    for (const TxPrimitive& p : d.Pages[1]->Primitives) {
        if (p.Texte == QLatin1String("820")) {
            // The field spans 130 to 170 in the block, and the left margin adds 10. The text's
            // start depends on its measured width, hence the small tolerance.
            EXPECT_NEAR(p.X + p.Largeur, 10 + 170, 1e-9);
        }
    }
    bool barres = false;
    // Bars are found as black filled rectangles to the right of 182 mm, the left margin plus the
    // code's position. The grey head frame has another colour, and row 5's bad code draws no bars.
    for (const TxPrimitive& p : d.Pages[0]->Primitives)
        barres = barres || (p.Sorte == spRectangle && p.Style.Fond == CouleurNoire && p.X > 10 + 172);
    EXPECT_TRUE(barres) << "the first line's EAN-13";

    // With ZOV_PAGES_PNG set to a folder, the pages are also saved there as images for viewing;
    // without it nothing is written.
    const QString dossier = qEnvironmentVariable("ZOV_PAGES_PNG");
    if (!dossier.isEmpty())
        for (const auto& p : d.Pages)
            zov::test::PeindrePage(*p, d.LargeurPage, d.HauteurPage, 4)
                .save(QDir(dossier).filePath(QStringLiteral("facture-%1.png").arg(p->Numero)));
}
