// Printing through the workstation's print service: a logo with transparent
// edges reaches the printer on white, a service that does not answer keeps
// nobody waiting, and a real queue (a cupsd of the test's own) gets the job
// with its title and keeps its text as text.
#include "core/Connexion.h"
#include "report/language/Valeur.h"
#include "report/preview/Peintre.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"
#include "tests/ui/impression/CupsEssai.h"
#include "tests/ui/impression/ImprimantesEssai.h"
#include "ui/impression/Imprimantes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

const char* const TexteFacture = "Facture FA-0042 Garage du Port";

// A page with a line of text and a logo whose edges are transparent.
std::unique_ptr<TxDocumentRendu> PageAvecLogo(const QString& dossier)
{
    QImage logo(120, 60, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1F, 0x4E, 0x9A));
        p.drawEllipse(QRectF(10, 5, 100, 50));
    }
    EXPECT_TRUE(logo.save(dossier + U("/logo.png")));
    auto d = test::Document(1);
    d->Pages[0]->Primitives.push_back(test::Texte(20, 20, U(TexteFacture)));
    d->Pages[0]->Primitives.push_back(test::Image(20, 40, 60, 30, U("logo.png")));
    return d;
}

// The rows of pdfimages -list, one column of each ("image", "smask"; a size).
QStringList Images(const QString& fichier, int premiere, int derniere)
{
    const test::TxSortieOutil l = test::Lancer(U("pdfimages"), {U("-list"), fichier});
    EXPECT_EQ(l.Code, 0) << l.Erreur.toStdString();
    QStringList colonnes;
    const QStringList lignes = QString::fromUtf8(l.Sortie).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < lignes.size(); ++i)
        colonnes << lignes[i].simplified().section(u' ', premiere, derniere);
    return colonnes;
}
QStringList GenresImages(const QString& fichier) { return Images(fichier, 2, 2); }

TEST(ImagesSurBlanc, LePapierNeRecoitAucuneTransparence)
{
    EXIGER_OUTIL("pdfimages");
    QTemporaryDir dossier;
    auto d = PageAvecLogo(dossier.path());
    // the same page painted as the screen has it: the writer keeps a soft mask
    {
        const QString fichier = dossier.filePath(U("ecran.pdf"));
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(fichier);
        QPainter peintre(&p);
        TxOptionsPeintre o;
        o.Document = d.get();
        PeindrePage(&peintre, d->Pages[0].get(), p.resolution() / 25.4, {}, dossier.path(), o);
        peintre.end();
        EXPECT_EQ(GenresImages(fichier), (QStringList{U("image"), U("smask")}));
    }
    test::TxImprimantesEssai port;
    ImprimerDocumentRendu(*d, TxDestination::VersImprimante({}, 1), dossier.path());
    ASSERT_EQ(port.Travaux.size(), 1u);
    EXPECT_EQ(GenresImages(port.Travaux[0]->Fichier), QStringList{U("image")});
    // its edges are white, its middle the logo's colour
    ASSERT_EQ(test::Lancer(U("pdfimages"), {U("-png"), port.Travaux[0]->Fichier, dossier.filePath(U("extrait"))}).Code, 0);
    const QImage extrait(dossier.filePath(U("extrait-000.png")));
    ASSERT_FALSE(extrait.isNull());
    EXPECT_FALSE(extrait.hasAlphaChannel());
    EXPECT_EQ(extrait.pixelColor(2, 2), QColor(Qt::white));
    const QColor milieu = extrait.pixelColor(extrait.width() / 2, extrait.height() / 2);
    EXPECT_TRUE(std::abs(milieu.red() - 0x1F) <= 2 && std::abs(milieu.green() - 0x4E) <= 2 && std::abs(milieu.blue() - 0x9A) <= 2)
        << milieu.name().toStdString();
}

TEST(ImprimerDocumentRendu, TitreDuTravailBorne)
{
    const struct {
        QString Demande;
        int Caracteres; // of the job's title, ellipsis included
    } cas[] = {{QString(255, u'a'), 255}, {QString(300, u'a'), 253}, {QString(200, QChar(0xE9)), 127}};
    for (const auto& c : cas) {
        test::TxImprimantesEssai port;
        auto d = test::Document(1);
        TxDestination dest = TxDestination::VersImprimante({}, 1);
        dest.Titre = c.Demande;
        ImprimerDocumentRendu(*d, dest, {});
        const QString titre = port.Travaux[0]->Titre;
        EXPECT_LE(titre.toUtf8().size(), 255);
        EXPECT_EQ(titre.size(), c.Caracteres);
        EXPECT_EQ(titre.endsWith(U("…")), c.Caracteres != c.Demande.size());
    }
}

TEST(ServiceImpressionMuet, LaFenetreNAttendPasEtLeTexteLeNomme)
{
    test::TxServiceMuet muet;
    ASSERT_TRUE(muet.Ecoute());
    test::TxReglagesEssai reglages;
    DefinirImprimantes({});
    const QString attendu = TexteServiceMuet(U("CUPS, ") + muet.Adresse());
    EXPECT_EQ(attendu, U("Le service d'impression de ce poste (CUPS, %1) ne répond pas : réessayez dans un moment, ou "
                         "enregistrez le document en PDF.")
                           .arg(muet.Adresse()));
    auto d = test::Document(1);
    d->Pages[0]->Primitives.push_back(test::Texte(20, 20, U("Page 1")));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(test::Refus<ExReport>([&] { ImprimerDocumentRendu(*d, TxDestination::VersImprimante({}, 1), {}); }), attendu);
    EXPECT_LT(t.elapsed(), 10 * DelaiServiceImpressionMs);
    EXPECT_GE(t.elapsed(), DelaiServiceImpressionMs - 100);
    // the reading still hangs: the next asks do not wait for it again
    t.restart();
    EXPECT_EQ(test::Refus<ExReport>([&] { Imprimantes().Noms(); }), attendu);
    EXPECT_EQ(test::Refus<ExReport>([&] { Imprimantes().ParDefaut(); }), attendu);
    // Waiting again would take the delay once more.
    EXPECT_LT(t.elapsed(), DelaiServiceImpressionMs);
    // at start, the saved printer is kept: each print checks it again
    TxConnexion::EcrireReglage(U("Editions"), U("Imprimante"), U("Atelier"));
    AppliquerImprimanteEnregistree();
    EXPECT_EQ(ImprimanteDuProgramme(), U("Atelier"));
    DefinirImprimanteDuProgramme({});
    DefinirImprimantes({});
}

TEST(ServiceImpressionMuet, AucuneImprimanteDitQuoiFaire)
{
    EXPECT_EQ(TexteAucuneImprimante(), U("Aucune imprimante n'est installée sur ce poste : installez-en une dans les "
                                         "paramètres du système, ou enregistrez le document en PDF."));
    EXPECT_NE(TexteAucuneImprimante(), TexteServiceMuet(U("CUPS, 127.0.0.1:631")));
}

TEST(FileCupsPrivee, LeTravailSortAvecSonTitreEtSonTexte)
{
    test::TxCupsEssai cups;
    EXIGER_CUPS(cups);
    EXIGER_OUTIL("pdftotext");
    EXIGER_OUTIL("pdffonts");
    EXIGER_OUTIL("pdfimages");
    DefinirImprimantes({});
    EXPECT_EQ(Imprimantes().Noms(), QStringList{test::TxCupsEssai::File()});
    EXPECT_EQ(Imprimantes().ParDefaut(), test::TxCupsEssai::File());
    QTemporaryDir dossier;
    auto d = PageAvecLogo(dossier.path());
    TxDestination dest = TxDestination::VersImprimante({}, 1);
    dest.Titre = U("Relance – Garage du Port – FA-0042");
    const TxTravailEnvoye envoye = ImprimerDocumentRendu(*d, dest, dossier.path());
    EXPECT_EQ(envoye.Imprimante, test::TxCupsEssai::File());
    EXPECT_EQ(envoye.Pages, 1);
    EXPECT_EQ(envoye.Exemplaires, 1);
    QByteArray pdf;
    QString titre, raison;
    ASSERT_TRUE(cups.AttendreTravail(1, pdf, titre, raison)) << raison.toStdString();
    EXPECT_EQ(titre, dest.Titre);
    // Text stays text through the PostScript step: the page keeps a font
    // and its words, and its only picture is the logo (a page with
    // transparency would come out as one 300 dpi picture, without fonts).
    // The letters themselves are not read back: that step rebuilds the
    // fonts as Type 3 without their Unicode map.
    const QString polices = test::Poppler(U("pdffonts"), {}, pdf);
    EXPECT_GE(polices.split(u'\n', Qt::SkipEmptyParts).size(), 3) << polices.toStdString();
    EXPECT_EQ(test::TexteExtrait(pdf).simplified().split(u' ').size(), U(TexteFacture).split(u' ').size())
        << test::TexteExtrait(pdf).toStdString();
    const QString fichier = dossier.filePath(U("sortie.pdf"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    EXPECT_EQ(Images(fichier, 3, 4), QStringList{U("120 60")});
    DefinirImprimantes({});
}

} // namespace
