// A rendered document on the printers of the workstation.
#include "report/language/Valeur.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"
#include "tests/ui/impression/ImprimantesEssai.h"
#include "ui/impression/Imprimantes.h"

#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Builds n pages, each carrying its own number as text ("Page 1", "Page 2"), so a test can tell
// from the extracted text which pages were printed. Sizes are in millimetres, A4 portrait by
// default. With n = 0 the loop adds nothing and the document has no page to print.
std::unique_ptr<TxDocumentRendu> Pages(int n, double largeur = 210, double hauteur = 297)
{
    auto d = test::Document(n);
    d->LargeurPage = largeur;
    d->HauteurPage = hauteur;
    for (int i = 0; i < n; ++i)
        d->Pages[size_t(i)]->Primitives.push_back(test::Texte(20, 20, U("Page %1").arg(i + 1)));
    return d;
}

// Turns a refusal into its message so that tests compare texts. When nothing is thrown, the marker
// returned matches no expected message, so a missing refusal fails the comparison. Exceptions
// other than ExReport pass through and fail the test.
QString Refus(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ExReport& e) {
        return e.Message();
    }
    return U("(pas de refus)");
}

// A file that cannot be opened gives empty bytes, so the failure shows up in the caller's
// comparison and not here.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads one field from what pdfinfo prints. The multiline option lets ^ and $ match at each line,
// and the colon right after the key keeps "Pages" apart from "Page size". The key goes into the
// pattern unescaped, so it must hold no regular expression characters. A field that is not found
// gives an empty string.
QString Info(const QByteArray& pdf, const char* cle)
{
    const QString info = test::Poppler(U("pdfinfo"), {}, pdf);
    const QRegularExpression re(U("^%1:\\s*(.*)$").arg(U(cle)), QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

// The cases share one port and strip it step by step, so their order matters: first an unknown
// name, then no default printer, then no printer at all.
TEST(ImprimerDocumentRendu, Refus)
{
    test::TxImprimantesEssai port;
    auto vide = Pages(0);
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*vide, {}, {}); }), U("Impression : aucune page à imprimer"));
    auto interrompu = Pages(1);
    interrompu->Interrompu = true;
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*interrompu, {}, {}); }),
              U("Le document s'est arrêté sur une erreur : il ne s'imprime pas (il lui manque le bas de page, les fins "
                "de paire et leurs totaux). Corrigez le script, puis rechargez."));
    auto d = Pages(1);
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*d, TxDestination::VersImprimante(U("Inconnue"), 1), {}); }),
              U("Imprimante introuvable : Inconnue"));
    port.ParDefaut.clear();
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*d, TxDestination::VersImprimante({}, 1), {}); }),
              U("Aucune imprimante par défaut sur ce poste"));
    // With an empty list, even "Bureau" gets the message about having no printer installed, not
    // the one about a printer that cannot be found.
    port.Noms.clear();
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*d, TxDestination::VersImprimante(U("Bureau"), 1), {}); }),
              U("Aucune imprimante n'est installée sur ce poste : installez-en une dans les paramètres du système, ou "
                "enregistrez le document en PDF."));
    EXPECT_TRUE(port.Travaux.empty());
}

TEST(ImprimerDocumentRendu, PosteSansFileDAttente)
{
    // No test port stands in here, so on a workstation with printers the page would really be sent
    // to one.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "ce poste a des imprimantes";
    DefinirImprimantes({});
    auto d = Pages(1);
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*d, {}, {}); }), TexteAucuneImprimante());
}

TEST(ImprimerDocumentRendu, ImprimanteQuiRefuseLeTravail)
{
    test::TxImprimantesEssai port;
    port.Refuser = true;
    auto d = Pages(1);
    EXPECT_EQ(Refus([&] { ImprimerDocumentRendu(*d, TxDestination::VersImprimante(U("Atelier"), 1), {}); }),
              U("L'imprimante Atelier refuse le travail : rien n'est imprimé."));
}

// Out-of-range bounds are brought back into the document, and a last page of 0 means up to the
// end. For three pages, 2..9 prints 2 and 3, 5..0 starts at 3 and prints only that, and 3..1 keeps
// page 3 because the end cannot come before the start.
TEST(ImprimerDocumentRendu, PagesDeLaPlage)
{
    EXIGER_OUTIL("pdftotext");
    const struct {
        int Premiere, Derniere;
        const char* Pages;
    } cas[] = {{2, 9, "Page 2|Page 3"}, {5, 0, "Page 3"}, {0, 0, "Page 1|Page 2|Page 3"}, {3, 1, "Page 3"}, {-4, 1, "Page 1"}};
    for (const auto& c : cas) {
        test::TxImprimantesEssai port;
        auto d = Pages(3);
        TxDestination dest = TxDestination::VersImprimante({}, 1);
        dest.PremierePage = c.Premiere;
        dest.DernierePage = c.Derniere;
        ImprimerDocumentRendu(*d, dest, {});
        ASSERT_EQ(port.Travaux.size(), 1u);
        EXPECT_EQ(port.Travaux[0]->Imprimante, U("Bureau"));
        const QStringList attendues = U(c.Pages).split(u'|');
        const QByteArray pdf = Lire(port.Travaux[0]->Fichier);
        EXPECT_EQ(Info(pdf, "Pages"), QString::number(attendues.size())) << c.Premiere << ".." << c.Derniere;
        const QString texte = test::TexteExtrait(pdf);
        // Pages outside the range are checked for absence too. The search is by substring, so the
        // document must stay under ten pages: "Page 1" would also be found in "Page 10".
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(texte.contains(U("Page %1").arg(i)), attendues.contains(U("Page %1").arg(i)))
                << c.Premiere << ".." << c.Derniere << " page " << i;
    }
}

// The number of copies is held between 1 and 999. When the printer makes the copies itself, the
// count travels with the job and the file keeps its single page.
TEST(ImprimerDocumentRendu, ExemplairesBornes)
{
    EXIGER_OUTIL("pdfinfo");
    const struct {
        int Demandes, Faits;
    } cas[] = {{0, 1}, {-3, 1}, {2, 2}, {1000, 999}};
    for (const auto& c : cas) {
        test::TxImprimantesEssai port;
        auto d = Pages(1);
        ImprimerDocumentRendu(*d, TxDestination::VersImprimante(U("Atelier"), c.Demandes), {});
        ASSERT_EQ(port.Travaux.size(), 1u);
        EXPECT_EQ(port.Travaux[0]->Copies, c.Faits) << c.Demandes;
        EXPECT_EQ(Info(Lire(port.Travaux[0]->Fichier), "Pages"), U("1"));
    }
    // A printer that makes no copies gets the pages once per copy.
    test::TxImprimantesEssai port;
    port.FaitLesCopies = false;
    auto d = Pages(3);
    ImprimerDocumentRendu(*d, TxDestination::VersImprimante(U("Atelier"), 2), {});
    EXPECT_EQ(port.Travaux[0]->Copies, 1);
    // Three pages written twice make six, and the job's own count stays at 1 so that the copies
    // are not multiplied again.
    EXPECT_EQ(Info(Lire(port.Travaux[0]->Fichier), "Pages"), U("6"));
}

// Qt's PDF engine writes the paper in whole points.
TEST(ImprimerDocumentRendu, FormatEtTitre)
{
    EXIGER_OUTIL("pdfinfo");
    // Points are millimetres / 25.4 * 72, rounded: 297 gives 841.9, so 842, and 50 gives 141.7, so
    // 142. Titles lose their outer spaces, and a blank one falls back to "Zov Report".
    const struct {
        double Largeur, Hauteur;
        const char* Titre;
        const char* Format;
        const char* TitreJob;
    } cas[] = {{297, 210, "  ", "842 x 595 pts", "Zov Report"},
               {210, 297, " Facture 12 ", "595 x 842 pts", "Facture 12"},
               {100, 50, "", "283 x 142 pts", "Zov Report"}};
    for (const auto& c : cas) {
        test::TxImprimantesEssai port;
        auto d = Pages(1, c.Largeur, c.Hauteur);
        TxDestination dest = TxDestination::VersImprimante({}, 1);
        dest.Titre = U(c.Titre);
        ImprimerDocumentRendu(*d, dest, {});
        const QByteArray pdf = Lire(port.Travaux[0]->Fichier);
        // Only the start is compared, because pdfinfo may add the paper's name after the size, as
        // in "(A4)".
        EXPECT_TRUE(Info(pdf, "Page size").startsWith(U(c.Format))) << Info(pdf, "Page size").toStdString();
        EXPECT_EQ(port.Travaux[0]->Titre, U(c.TitreJob));
        EXPECT_EQ(Info(pdf, "Title"), U(c.TitreJob));
    }
}

TEST(ImprimerDocumentRendu, ImprimanteDuProgramme)
{
    test::TxImprimantesEssai port;
    test::TxReglagesEssai reglages;
    TxConnexion::EcrireReglage(U("Editions"), U("Imprimante"), U("Atelier"));
    AppliquerImprimanteEnregistree();
    EXPECT_EQ(ImprimanteDuProgramme(), U("Atelier"));
    auto d = Pages(1);
    // An empty printer name takes the program's printer before the workstation's default, which is
    // "Bureau" on this port.
    ImprimerDocumentRendu(*d, TxDestination::VersImprimante({}, 1), {});
    EXPECT_EQ(port.Travaux.back()->Imprimante, U("Atelier"));
    // A saved printer missing from the port's list is dropped when applied, which also leaves no
    // choice behind for later tests.
    TxConnexion::EcrireReglage(U("Editions"), U("Imprimante"), U("Disparue"));
    AppliquerImprimanteEnregistree();
    EXPECT_TRUE(ImprimanteDuProgramme().isEmpty());
}

class ImprimerUnDocument : public test::JeuEditions {
protected:
    void SetUp() override
    {
        test::JeuEditions::SetUp();
        FReglages = std::make_unique<test::TxReglagesEssai>();
        D = FReglages->Modeles();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the settings go before the base fixture they were
        // created after.
        FReglages.reset();
        test::JeuEditions::TearDown();
    }
    std::unique_ptr<test::TxReglagesEssai> FReglages;
    QString D;
};

TEST_F(ImprimerUnDocument, UnTravailSurLImprimanteParDefautEtLeMemePdf)
{
    EXIGER_OUTIL("pdftotext");
    test::TxReglagesEssai::Copier(test::FixtureEdition("facture-impression.modele"), D + U("/FACTURE/1 Facture.modele"));
    test::TxImprimantesEssai port;
    const QByteArray pdf = ImprimerDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0);
    ASSERT_EQ(port.Travaux.size(), 1u);
    EXPECT_EQ(port.Travaux[0]->Imprimante, U("Bureau"));
    EXPECT_EQ(port.Travaux[0]->Copies, 1);
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    const QString texte = test::TexteExtrait(pdf);
    EXPECT_TRUE(texte.contains(U("Net à payer")));
    // The PDF handed back and the one sent to the printer are compared by their words, with runs
    // of whitespace folded, so differences in spacing do not count.
    EXPECT_EQ(test::TexteExtrait(Lire(port.Travaux[0]->Fichier)).simplified(), texte.simplified());
}

// No template is copied in this test, so the refusal names the folder searched and comes before
// any job reaches the port.
TEST_F(ImprimerUnDocument, SansModeleRienNeSImprime)
{
    test::TxImprimantesEssai port;
    EXPECT_EQ(Refus([&] { ImprimerDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0); }),
              U("Aucun modèle du type FACTURE dans %1").arg(D));
    EXPECT_TRUE(port.Travaux.empty());
}

} // namespace
