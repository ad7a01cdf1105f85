/*
 * Checks the text field: validation and its messages, the placing of the inner editor, focus and
 * Enter, masking, upper case, length limit and read-only state. Keys are sent to the editor
 * returned by Edit(), while results are read from the field around it, which shows that the two
 * stay in step. Each test begins with a TxEtatUi, and those that place the editor compare whole
 * pixels at 96 and 144 dpi.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

TEST(Champs, ObligatoireVideRefuseEnRouge)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* champ = new TZov_Champ(fenetre.Vue());
    champ->SetTitre(QStringLiteral("Nom"));
    champ->SetObligatoire(true);
    // Spaces alone count as empty for a required field.
    champ->SetTexte(QStringLiteral("   "));
    // The call does more than answer: a failure also leaves the field in error with its message,
    // which the next lines read.
    EXPECT_FALSE(champ->SaisieCorrecte());
    EXPECT_TRUE(champ->EnErreur());
    EXPECT_EQ(champ->Message(), QStringLiteral("Ce champ est obligatoire"));
    const QRect boite = champ->RectBoite();
    const QImage image = Capture(champ);
    // Column 0 at the middle of the box is its left border. The box has its own rectangle because
    // the title takes up the top of the widget.
    EXPECT_TRUE(Proche(Pixel(image, 0, boite.center().y()), Couleurs().Danger, 8));
    // One typed key withdraws the error by itself, before SaisieCorrecte() is asked again.
    QTest::keyClick(champ->Edit(), Qt::Key_A);
    EXPECT_FALSE(champ->EnErreur());
    EXPECT_TRUE(champ->Message().isEmpty());
    EXPECT_TRUE(champ->SaisieCorrecte());
    EXPECT_TRUE(Proche(Pixel(Capture(champ), 0, boite.center().y()), Couleurs().BordureForte, 8));
}

TEST(Champs, SignalerPuisTaperRendLAide)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* champ = new TZov_Champ(fenetre.Vue());
    champ->SetMessage(QStringLiteral("Aide"));
    champ->Signaler(QStringLiteral("Premier avis"));
    // A second notice replaces the first but must not save it as the text to return to, or typing
    // would bring back "Premier avis" instead of the help.
    champ->Signaler(QStringLiteral("Second avis"));
    EXPECT_EQ(champ->Message(), QStringLiteral("Second avis"));
    EXPECT_FALSE(champ->EnErreur());
    QTest::keyClick(champ->Edit(), Qt::Key_B);
    EXPECT_EQ(champ->Message(), QStringLiteral("Aide"));
    EXPECT_FALSE(champ->Signale());
    champ->Refuser(QStringLiteral("Erreur"));
    // Accepting clears the message altogether, whereas typing after a notice puts the help back.
    champ->Accepter();
    EXPECT_TRUE(champ->Message().isEmpty());
    EXPECT_FALSE(champ->EnErreur());
}

TEST(Champs, PlaceDeLEditeur)
{
    TxEtatUi etat;
    // The 144 dpi values are the 96 dpi ones times 1.5, halves rounded up: 11 gives 17, 33 gives
    // 50 and 21 gives 32. A glyph moves the editor 22 pixels right at 96 dpi and 33 at 144.
    const struct {
        int Dpi, Glyphe, X, Haut;
    } cas[] = {{96, 0, 11, 21}, {96, 0xE721, 33, 21}, {144, 0, 17, 32}, {144, 0xE721, 50, 32}};
    for (const auto& c : cas) {
        ForcerPixelsParPouce(c.Dpi);
        TZov_Champ champ;
        champ.SetGlyphe(c.Glyphe);
        champ.MajTheme();
        const QRect boite = champ.RectBoite();
        EXPECT_EQ(champ.Edit()->x(), c.X) << c.Dpi << " " << c.Glyphe;
        EXPECT_EQ(boite.top(), c.Haut);
        EXPECT_EQ(champ.height(), TZov_ChampBase::HauteurStandard(c.Dpi));
        EXPECT_LE(champ.Edit()->height(), Echelle(20, c.Dpi));
        // Centred in the box, the division truncating.
        EXPECT_EQ(champ.Edit()->y(), boite.top() + (boite.height() - champ.Edit()->height()) / 2);
    }
}

TEST(Champs, ChangementDEcranReplaceLEditeur)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* champ = new TZov_Champ(fenetre.Vue());
    fenetre.Vue()->show();
    champ->show();
    EXPECT_EQ(champ->Edit()->x(), 11);
    ForcerPixelsParPouce(144); // the window now lies on a 150 % monitor
    // The event is sent directly, as no real screen changes here; the field must place its editor
    // again on receiving it, from 11 to 17.
    QEvent ecran(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(champ, &ecran);
    EXPECT_EQ(champ->Edit()->x(), 17);
    EXPECT_EQ(champ->RectBoite().top(), 32);
}

TEST(Champs, BoiteCompacte)
{
    TxEtatUi etat;
    TZov_Champ champ;
    champ.SetCompact(true);
    champ.resize(200, 20);
    EXPECT_EQ(champ.RectBoite(), QRect(0, 0, 200, 20));
    champ.resize(200, 10);
    // The box keeps at least 16 pixels even when the widget is only 10 high.
    EXPECT_EQ(champ.RectBoite().height(), 16);
}

TEST(Champs, EntreeValideEtPasseAuSuivant)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* premier = new TZov_Champ(fenetre.Vue());
    auto* second = new TZov_Champ(fenetre.Vue());
    second->move(0, 100);
    premier->show();
    second->show();
    int valides = 0;
    premier->OnValider = [&](QObject* s) {
        EXPECT_EQ(s, premier);
        ++valides;
    };
    premier->Focaliser();
    // Focus may arrive only after the window system has activated the window, so the test waits
    // for it instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return premier->Edit()->hasFocus(); }));
    EXPECT_TRUE(premier->AFocus());
    QTest::keyClicks(premier->Edit(), QStringLiteral("ab"));
    QTest::keyClick(premier->Edit(), Qt::Key_Return);
    EXPECT_EQ(valides, 1);
    EXPECT_EQ(premier->Texte(), QStringLiteral("ab"));
    // Enter reports the value and then moves the keyboard on, with no code in OnValider asking for
    // it.
    EXPECT_TRUE(second->Edit()->hasFocus());
    EXPECT_FALSE(premier->AFocus());
}

TEST(Champs, MotDePasseEtMajuscules)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* champ = new TZov_Champ(fenetre.Vue());
    champ->Configurer(QStringLiteral("Mot de passe"), QStringLiteral("Saisir"), 0, true);
    champ->show();
    QTest::keyClicks(champ->Edit(), QStringLiteral("sesame"));
    EXPECT_EQ(champ->Texte(), QStringLiteral("sesame"));
    // Only the display is masked, with one U+25CF per letter; Texte() still returns what was
    // typed.
    EXPECT_EQ(champ->Edit()->displayText(), QString(6, QChar(0x25CF)));
    EXPECT_EQ(champ->Edit()->placeholderText(), QStringLiteral("Saisir"));
    auto* code = new TZov_Champ(fenetre.Vue());
    code->SetMajuscules(true);
    code->SetLongueurMax(4);
    code->show();
    QTest::keyClicks(code->Edit(), QStringLiteral("abcdef"));
    // Six letters typed, four kept, in upper case: both settings apply as keys come in.
    EXPECT_EQ(code->Texte(), QStringLiteral("ABCD"));
    EXPECT_EQ(code->LongueurMax(), 4);
}

TEST(Champs, LectureSeule)
{
    TxEtatUi etat;
    TZov_Champ champ;
    champ.SetLectureSeule(true);
    EXPECT_TRUE(champ.Edit()->isReadOnly());
    EXPECT_EQ(champ.CouleurBoite(), Couleurs().SurfaceSurvol);
    // The field leaves the keyboard's path although its editor still exists and is merely
    // read-only.
    EXPECT_EQ(champ.focusPolicy(), Qt::NoFocus);
}

} // namespace
