/*
 * Exercises the first window inside the test process, and the program's start-up both by direct
 * calls and as a child process. The window tests open a view by its key, send it real mouse events
 * and read back labels, pixels, activity calls and caught exceptions. The program tests write a
 * configuration, run the executable named by ZOV_PROGRAMME and judge it by its exit code and by
 * what it leaves in the file. The order inside each test matters, since later checks build on the
 * view, handler or configuration set before them.
 */
#include "core/Types.h"
#include "maintenance/Incidents.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/shell/Demarrage.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAConstruire.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

TEST(PremiereFenetre, CleSansEcranOuvreLaPageAConstruire)
{
    // Declared before the window, so it is destroyed after it; the other window tests keep the
    // same order.
    TxEtatUi etat;
    TxPremiereFenetre fenetre;
    // The cast gives null for a view of another class, and the assertion then stops the test
    // before the labels are read.
    auto* vue = qobject_cast<TxVueAConstruire*>(fenetre.OuvrirVue(QStringLiteral("VENTES.DEVIS")));
    ASSERT_TRUE(vue);
    EXPECT_EQ(vue->Cle(), QStringLiteral("VENTES.DEVIS"));
    EXPECT_TRUE(DernieresActions().back().endsWith(QStringLiteral("  ecran VENTES.DEVIS"))); // incident breadcrumb
    EXPECT_EQ(vue->lblMessage->Texte(), QStringLiteral("Écran à construire"));
    EXPECT_EQ(vue->lblCle->Texte(), QStringLiteral("Clé fonctionnelle : VENTES.DEVIS"));
    EXPECT_EQ(vue->lblTitre->Texte(), vue->Titre());
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    // The label spans the whole view, rows 248 to 267; taking the width from the view keeps the
    // check free of the window's size.
    EXPECT_EQ(vue->lblCle->geometry(), QRect(0, 248, vue->width(), 20));
    // A tolerance of 0 asks for the exact background colour.
    EXPECT_TRUE(Proche(Pixel(Capture(&fenetre), 5, 5), Hex(0xF4F6F8), 0));
    // The window stays open across the change: the same pixel must turn to the new theme's colour
    // without the view being opened again.
    ChoisirTheme(5);
    MajThemeFenetres();
    EXPECT_TRUE(Proche(Pixel(Capture(&fenetre), 5, 5), Hex(0x1A0A14), 0));
}

TEST(PremiereFenetre, UnClicDansLaVueSignaleUneActivite)
{
    TxEtatUi etat;
    TxPremiereFenetre fenetre;
    TxVue* vue = fenetre.OuvrirVue(QStringLiteral("VENTES.DEVIS"));
    auto* bouton = new TZov_Bouton(vue);
    bouton->SetLibelle(QStringLiteral("Essai"));
    bouton->move(10, 10);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    int activites = 0;
    // The sender must be the view itself, although the press lands on one of its children.
    vue->OnActivite = [&](QObject* s) {
        EXPECT_EQ(s, vue);
        ++activites;
    };
    QTest::mouseClick(bouton, Qt::LeftButton);
    // Press and release together count as one activity, not two.
    EXPECT_EQ(activites, 1);
    // A label ignores the press, which travels up to the view: still once.
    QTest::mouseClick(static_cast<TxVueAConstruire*>(vue)->lblMessage, Qt::LeftButton);
    EXPECT_EQ(activites, 2);
    // The right button counts as well, even if it triggers nothing on the button.
    QTest::mouseClick(bouton, Qt::RightButton);
    EXPECT_EQ(activites, 3);
}

TEST(PremiereFenetre, UneExceptionDUnSlotVaAuGestionnaire)
{
    TxEtatUi etat;
    TxPremiereFenetre fenetre;
    TxVue* vue = fenetre.OuvrirVue(QStringLiteral("ACCUEIL"));
    auto* bouton = new TZov_Bouton(vue);
    bouton->SetLibelle(QStringLiteral("Essai"));
    // The throw leaves the slot while the mouse event is being delivered, so it has to be caught
    // around that delivery to reach the handler.
    QObject::connect(bouton, &TZov_Bouton::clicked, [] { throw EZov(QStringLiteral("Refus de l'essai")); });
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    QStringList recus;
    TxApplication::DefinirGestionnaire([&](const std::exception&, const QString& m) { recus << m; });
    QTest::mouseClick(bouton, Qt::LeftButton);
    // One entry exactly: the handler runs once and gets the text given to EZov unchanged.
    EXPECT_EQ(recus, QStringList{QStringLiteral("Refus de l'essai")});
    // A handler that throws itself is reported on the standard error.
    TxApplication::DefinirGestionnaire([](const std::exception&, const QString&) { throw std::runtime_error("gestionnaire"); });
    QTest::mouseClick(bouton, Qt::LeftButton);
    // Replaces the throwing handler before the test ends. This one captures no local variable, so
    // it can stay in place, and it turns an unexpected exception in a later test into a failure.
    TxApplication::DefinirGestionnaire(
        [](const std::exception&, const QString& message) { ADD_FAILURE() << message.toStdString(); });
    EXPECT_TRUE(fenetre.isVisible());
}

// The program itself, with neither display nor platform plugin setting.
int LancerPremiereFenetre(const QString& mode)
{
    // Runs the program with a single argument and returns its exit code. A crash gives -99, which
    // cannot be mistaken for the 0 or 1 the callers expect.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZOV_PROGRAMME"), {mode});
    EXPECT_TRUE(p.waitForFinished(60000));
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -99;
}

TEST(Programme, ModesEnLigneDeCommandeSansEcran)
{
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    // An unset variable gives an empty path, which fails here rather than as a puzzling exit code
    // further down.
    ASSERT_TRUE(QFileInfo(programme).isExecutable()) << programme.toStdString();
    // The exit codes below depend on the configuration this test writes; a file beside the program
    // is outside its control, so the test is skipped.
    if (QFileInfo::exists(QFileInfo(programme).absolutePath() + QStringLiteral("/ZovRivura.ini")))
        GTEST_SKIP() << "a configuration lies beside the program";
    ConfigDeTest config;
    BaseDeTest base;
    // Nothing has been written yet, so both modes must end with 1.
    EXPECT_EQ(LancerPremiereFenetre(QStringLiteral("verifier-connexion")), 1);
    EXPECT_EQ(LancerPremiereFenetre(QStringLiteral("proteger-config")), 1);
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(base.Chemin()));
    // The leading dashes are accepted here, while the calls above pass the bare word.
    EXPECT_EQ(LancerPremiereFenetre(QStringLiteral("--verifier-connexion")), 0);
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nChemin=%1\nMotDePasse=clair\n").arg(base.Chemin()));
    EXPECT_EQ(LancerPremiereFenetre(QStringLiteral("proteger-config")), 0);
    // Success is not enough: the password's text must also have gone from the file.
    EXPECT_FALSE(ConfigDeTest::LireTexte(config.ConfigCommune()).contains(QLatin1String("clair")));
}

TEST(Programme, ThemeDuPoste)
{
    ConfigDeTest config;
    EXPECT_EQ(ThemeDuPoste(), 0); // no configuration: Classique
    // The blank before the name and its lower case do not prevent the match.
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=/d/a.fdb\n[Poste]\nTheme= vampire\n"));
    EXPECT_EQ(ThemeDuPoste(), 5);
    // An unknown name gives 1, not the 0 of a missing configuration: the two fallbacks differ.
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=/d/a.fdb\n[Poste]\nTheme=Inconnu\n"));
    EXPECT_EQ(ThemeDuPoste(), 1);
}

TEST(Programme, ModeReconnu)
{
    // The first argument is the program's name and the second the mode. A slash and capitals are
    // accepted; a missing or unknown word is not a mode.
    EXPECT_TRUE(EstModeLigneDeCommande({QStringLiteral("ZovRivura"), QStringLiteral("/Verifier-Connexion")}));
    EXPECT_TRUE(EstModeLigneDeCommande({QStringLiteral("ZovRivura"), QStringLiteral("proteger-config")}));
    EXPECT_FALSE(EstModeLigneDeCommande({QStringLiteral("ZovRivura")}));
    EXPECT_FALSE(EstModeLigneDeCommande({QStringLiteral("ZovRivura"), QStringLiteral("autre")}));
}

} // namespace
