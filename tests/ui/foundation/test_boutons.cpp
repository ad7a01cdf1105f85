/*
 * Exercises buttons, cards, labels and the generated gallery of sheets by setting properties and
 * reading back widths, rectangles or rendered pixels. Each test builds a TxEtatUi before any
 * widget, then forces a pixel density where sizes matter, so a literal such as 84 holds for 96 dpi
 * and becomes 126 at 144. Colour tests send the mouse events themselves, grab the widget again
 * after each change and compare one pixel within a tolerance. The gallery tests write PNG files to
 * a temporary folder and compare them with the list of expected names.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"

#include <QDialog>
#include <QEnterEvent>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include "tests/ui/foundation/support/Galerie.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

TEST(Boutons, LargeurSouhaitee)
{
    TxEtatUi etat;
    TZov_Bouton b;
    b.SetLibelle(QStringLiteral("OK"));
    // 84 holds at 96 dpi and 126 is the same width times 1.5, so a short label like this one
    // checks the scaling without depending on the font.
    EXPECT_EQ(b.LargeurSouhaitee(), 84);
    ForcerPixelsParPouce(144);
    EXPECT_EQ(b.LargeurSouhaitee(), 126);
    ForcerPixelsParPouce(96);
    b.SetLibelle(QStringLiteral("Enregistrer et fermer la fiche"));
    // Measured with the label alone, so the font's own width cancels out below: the glyph must add
    // 22 and the menu arrow 16, whatever the text measures.
    const int sans = b.LargeurSouhaitee();
    EXPECT_GT(sans, 84);
    b.SetGlyphe(0xE74E);
    b.SetAvecMenu(true);
    EXPECT_EQ(b.LargeurSouhaitee(), sans + 22 + 16);
}

TEST(Boutons, PrimaireAuReposSurvoleEtPresse)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* b = new TZov_Bouton(fenetre.Vue());
    b->SetGenre(TxGenreBouton::gbPrimaire);
    b->SetLibelle(QStringLiteral("Valider"));
    b->setFocusPolicy(Qt::NoFocus); // no focus ring over the probe
    b->move(200, 200);
    b->show();
    QEvent sortie(QEvent::Leave); // wherever the pointer of the platform starts
    QCoreApplication::sendEvent(b, &sortie);
    // The probe sits 8 pixels in from the left edge at mid-height. The same point serves the
    // drawing checks and the mouse events, so the pointer is over the pixel being read.
    const QPoint sonde(8, b->height() / 2);
    EXPECT_TRUE(Proche(Pixel(Capture(b), sonde.x(), sonde.y()), Hex(0x1F6FC4), 1));
    // QEnterEvent wants local, window and global positions. Only the last needs converting here,
    // as the first two take the same local point.
    QEnterEvent entree{QPointF(sonde), QPointF(sonde), QPointF(b->mapToGlobal(sonde))};
    QCoreApplication::sendEvent(b, &entree);
    EXPECT_TRUE(Proche(Pixel(Capture(b), sonde.x(), sonde.y()), Hex(0x2C80D8), 1));
    QTest::mousePress(b, Qt::LeftButton, {}, sonde);
    EXPECT_TRUE(Proche(Pixel(Capture(b), sonde.x(), sonde.y()), Hex(0x175CA6), 1));
    int clics = 0;
    // Connected after the press and before the release, so the single click counted below can come
    // from the release alone.
    b->OnClick = [&](QObject*) { ++clics; };
    QTest::mouseRelease(b, Qt::LeftButton, {}, sonde);
    EXPECT_EQ(clics, 1);
    EXPECT_FALSE(b->Presse());
}

TEST(Boutons, DiscretInactifSansFond)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* b = new TZov_Bouton(fenetre.Vue());
    b->SetGenre(TxGenreBouton::gbDiscret);
    b->SetLibelle(QStringLiteral("Annuler"));
    b->setEnabled(false);
    b->show();
    const QImage image = Capture(b);
    EXPECT_TRUE(Proche(Pixel(image, 8, b->height() / 2), Couleurs().Fond, 1));
    // Column 0 is where a border would show, so the window's background there proves that none is
    // drawn.
    EXPECT_TRUE(Proche(Pixel(image, 0, b->height() / 2), Couleurs().Fond, 1)); // no border
    // A secondary one, disabled, keeps a blended fill and a faint border.
    b->SetGenre(TxGenreBouton::gbSecondaire);
    // The button is still disabled and only its kind changes. It has to be captured again, because
    // the image above keeps the previous drawing.
    EXPECT_TRUE(Proche(Pixel(Capture(b), 8, b->height() / 2), Melanger(Couleurs().Fond, Couleurs().Surface, 0.35f), 1));
}

TEST(Boutons, DrapeauEtGlyphe)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* b = new TZov_Bouton(fenetre.Vue());
    b->SetLibelle(QStringLiteral("Français"));
    b->SetDrapeauFrance(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->show();
    const int milieu = b->height() / 2;
    const QImage drapeau = Capture(b);
    // The three probes fall in the blue, white and red bands at x = 12, 19 and 27. A tolerance of
    // 0 demands the exact colours.
    EXPECT_TRUE(Proche(Pixel(drapeau, 12, milieu), Hex(0x0055A4), 0));
    EXPECT_TRUE(Proche(Pixel(drapeau, 19, milieu), Hex(0xFFFFFF), 0));
    EXPECT_TRUE(Proche(Pixel(drapeau, 27, milieu), Hex(0xEF4135), 0));
    // With a glyph too, only the glyph is drawn.
    b->SetGlyphe(0xE74E);
    // The wide tolerance makes this negative check strict: the pixel must be far from the blue,
    // not merely a shade away from it.
    EXPECT_FALSE(Proche(Pixel(Capture(b), 12, milieu), Hex(0x0055A4), 40));
}

TEST(Boutons, EspaceFermeLeDialogueAvecSonResultat)
{
    TxEtatUi etat;
    QDialog dialogue;
    auto* disposition = new QVBoxLayout(&dialogue);
    auto* b = new TZov_Bouton(&dialogue);
    disposition->addWidget(b);
    b->SetLibelle(QStringLiteral("OK"));
    b->SetModalResult(QDialog::Accepted);
    // exec() blocks, so the key press is queued beforehand and runs once the dialog's own event
    // loop turns.
    QTimer::singleShot(0, &dialogue, [&] {
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    });
    // 99 differs from QDialog::Accepted, so running out of time fails the comparison below instead
    // of passing for a normal close.
    QTimer::singleShot(5000, &dialogue, [&] { dialogue.done(99); }); // never hang the run
    EXPECT_EQ(dialogue.exec(), QDialog::Accepted);
}

TEST(Cartes, MargesDesEnfants)
{
    TxEtatUi etat;
    TZov_Carte carte;
    carte.resize(300, 200);
    carte.SetAvecOmbre(false);
    EXPECT_EQ(carte.RectEnfants().left(), 12);
    EXPECT_EQ(carte.RectEnfants().top(), 0);
    carte.SetAvecOmbre(true);
    EXPECT_EQ(carte.RectEnfants().left(), 16);
    // QRect::right() is left + width - 1. With a width of 300 and a margin of 16 it is 283, and
    // 299 - 283 gives back 16.
    EXPECT_EQ(carte.width() - 1 - carte.RectEnfants().right(), 16);
    carte.SetTitre(QStringLiteral("Titre"));
    carte.SetSousTitre(QStringLiteral("Sous-titre"));
    // The shadow adds 4 pixels above the children as well as at the sides: 62 with it, 58 without.
    EXPECT_EQ(carte.RectEnfants().top(), 62);
    carte.SetAvecOmbre(false);
    EXPECT_EQ(carte.RectEnfants().top(), 58);
    carte.SetEnTeteRecouvert(true);
    EXPECT_EQ(carte.RectEnfants().top(), 6);
    // Covering the header moves the children up to 6 and reports the other 52 pixels here; 6 + 52
    // is the 58 found above with the header left clear.
    EXPECT_EQ(carte.EnTeteDansContenu(), 52);
    EXPECT_EQ(carte.LigneTitreDansContenu(), 28);
    carte.SetEnTeteRecouvert(false);
    // A child laid out in the card takes that rectangle.
    auto* disposition = new QVBoxLayout(&carte);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* enfant = new QWidget(&carte);
    disposition->addWidget(enfant);
    // Applies the layout now, as the card is never shown and no event loop runs to do it before
    // the geometry is read.
    disposition->activate();
    EXPECT_EQ(enfant->geometry(), carte.RectEnfants());
    ForcerPixelsParPouce(144);
    carte.SetAvecOmbre(true);
    EXPECT_EQ(carte.RectEnfants().left(), 24);
}

TEST(Cartes, AttenteTourne)
{
    TxEtatUi etat;
    TZov_Carte carte;
    carte.SetAttente(true);
    EXPECT_EQ(carte.Angle(), 90);
    carte.Tourner();
    EXPECT_EQ(carte.Angle(), 66); // 24 degrees clockwise
    carte.SetAttente(false);
    // Turning while the wait is off must leave the angle where it stopped, neither moving on nor
    // going back to 90.
    carte.Tourner();
    EXPECT_EQ(carte.Angle(), 66);
    // A negative indent is brought up to 0.
    carte.SetRetraitEnTete(-5);
    EXPECT_EQ(carte.RetraitEnTete(), 0);
}

TEST(Etiquettes, LargeurEtHauteur)
{
    TxEtatUi etat;
    TZov_Etiquette e;
    e.SetTexte(QStringLiteral("Un deux trois quatre"));
    const int a96 = e.LargeurPour(e.Texte());
    ForcerPixelsParPouce(144);
    // The text is measured at 144 dpi but the result is expressed at 96, so both calls should
    // agree. The 2 pixels allow for font metrics that do not scale exactly.
    EXPECT_NEAR(e.LargeurPour(e.Texte()), a96, 2); // given back at 96 dpi
    ForcerPixelsParPouce(96);
    e.SetMultiligne(true);
    // With no width at all, the four words wrap one to a line, hence a height above three lines.
    e.resize(0, 10);
    e.AjusterHauteur();
    EXPECT_GT(e.height(), 3 * QFontMetrics(e.PoliceRole()).height()); // a word per line
}

TEST(Galerie, DouzePlanchesParFeuille)
{
    TxEtatUi etat;
    QTemporaryDir dossier;
    const QStringList ecrits = EcrireGalerie(dossier.path());
    // Twelve files a sheet: six themes, each at 96 and 144 dpi.
    ASSERT_EQ(ecrits.size(), 12 * NomsPlanches().size());
    EXPECT_TRUE(NomsPlanches().contains(QStringLiteral("controles")));
    for (const QString& f : ecrits)
        EXPECT_FALSE(QImage(f).isNull()) << f.toStdString();
    EXPECT_TRUE(FichiersManquants(dossier.path()).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dossier.filePath(QStringLiteral("base-vampire-144.png"))));
    EXPECT_EQ(ThemeCourant(), 0);

    // A sheet cut short, or with one byte of its pixels changed, is no sheet.
    const QString coupee = ecrits.first(), changee = ecrits.last();
    QFile a(coupee);
    ASSERT_TRUE(a.open(QIODevice::ReadWrite));
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also bites into the chunk before
    // it.
    ASSERT_TRUE(a.resize(a.size() - 20));
    a.close();
    QFile b(changee);
    ASSERT_TRUE(b.open(QIODevice::ReadWrite));
    QByteArray o = b.readAll();
    const qsizetype idat = o.indexOf("IDAT");
    ASSERT_GT(idat, 0);
    // The chunk's data starts 4 bytes after the start of its name, so offset 40 lies within the
    // compressed pixels. XOR with a non-zero value is certain to change the byte, and the chunk's
    // CRC no longer matches.
    o[idat + 40] = char(o[idat + 40] ^ 0x5a);
    // readAll() left the position at the end. Writing from the start with the same length replaces
    // the content without growing the file.
    ASSERT_TRUE(b.seek(0));
    ASSERT_EQ(b.write(o), o.size());
    b.close();
    EXPECT_FALSE(PngLisible(coupee));
    EXPECT_FALSE(PngLisible(changee));
    // Both damaged files still exist, so the list of missing files has to test that they can be
    // read and not just that they are there.
    EXPECT_EQ(FichiersManquants(dossier.path()).size(), 2);
}

// The tests' run: each sheet at both DPIs in one theme, which turns with the
// sheet's rank; the share's files are checked against that list alone.
TEST(Galerie, UnThemeParPlancheAChaqueDefinition)
{
    TxEtatUi etat;
    QTemporaryDir dossier;
    const QStringList noms = NomsPlanches();
    const QStringList ecrits = EcrireGalerie(dossier.path(), 0, 1, true);
    ASSERT_EQ(ecrits.size(), 2 * noms.size());
    const QStringList attendus = FichiersAttendus(0, 1, true);
    ASSERT_EQ(attendus.size(), ecrits.size());
    for (int i = 0; i < noms.size(); ++i) {
        // The 144 dpi theme runs three ranks ahead of the 96 dpi one, modulo six. Sheet 4 takes
        // theme 4 at 96 and theme 1 at 144, so the two never coincide.
        const QString theme96 = CleTheme(i % 6).toLower(), theme144 = CleTheme((i + 3) % 6).toLower();
        EXPECT_EQ(attendus[2 * i], QStringLiteral("%1-%2-96.png").arg(noms[i], theme96));
        EXPECT_EQ(attendus[2 * i + 1], QStringLiteral("%1-%2-144.png").arg(noms[i], theme144));
    }
    for (const QString& f : attendus)
        EXPECT_TRUE(PngLisible(dossier.filePath(f))) << f.toStdString();
    EXPECT_TRUE(FichiersManquants(dossier.path(), 0, 1, true).isEmpty());
    // The six themes' list still asks for what this run did not draw.
    EXPECT_EQ(FichiersManquants(dossier.path()).size(), 10 * noms.size());
    EXPECT_EQ(ThemeCourant(), 0);
}

} // namespace
