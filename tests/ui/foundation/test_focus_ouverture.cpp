// Where the typing goes when a screen or a dialog opens: its first field
// that takes it, never a button while a field is left, never a field that
// is read-only or hidden.
#include "tests/support/Attente.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

struct TxCasFocus {
    const char* Nom;
    // Builds the controls; answers the one that must get the focus (nullptr: none).
    std::function<QWidget*(QWidget* racine)> Construire;
};

TZov_Champ* Champ(QWidget* parent, bool lectureSeule = false)
{
    auto* c = new TZov_Champ(parent);
    c->SetLectureSeule(lectureSeule);
    return c;
}

bool Dans(const QWidget* attendu, const QWidget* w) { return w && (w == attendu || attendu->isAncestorOf(w)); }

TEST(FocusOuverture, LePremierChampPrendLaFrappe)
{
    const TxCasFocus cas[] = {
        {"bouton, champ figé, champ caché puis champ",
         [](QWidget* r) -> QWidget* {
             new TZov_Bouton(r);
             Champ(r, true);
             Champ(r)->hide();
             return Champ(r);
         }},
        {"deux champs : le premier", [](QWidget* r) -> QWidget* {
             QWidget* premier = Champ(r);
             Champ(r);
             return premier;
         }},
        {"des boutons seulement : le premier", [](QWidget* r) -> QWidget* {
             QWidget* b = new TZov_Bouton(r);
             new TZov_Bouton(r);
             return b;
         }},
        {"rien à focaliser", [](QWidget* r) -> QWidget* {
             Champ(r, true);
             return nullptr;
         }},
    };
    for (const TxCasFocus& c : cas) {
        QWidget fenetre;
        auto* vue = new TxVue(&fenetre);
        QWidget* attendu = c.Construire(vue);
        fenetre.resize(400, 300);
        fenetre.show();
        QWidget* premier = PremierChamp(vue);
        if (!attendu) {
            EXPECT_EQ(premier, nullptr) << c.Nom;
            EXPECT_FALSE(FocaliserPremierChamp(vue)) << c.Nom;
            continue;
        }
        EXPECT_TRUE(Dans(attendu, premier)) << c.Nom;
        vue->PrendreFocus();
        EXPECT_TRUE(Dans(attendu, fenetre.focusWidget())) << c.Nom;
        EXPECT_TRUE(FocusDansVue(vue)) << c.Nom;
    }
}

// A dialog opened without a window manager (nothing activates it, nothing
// gives it a focus): its first field takes the typing once it shows.
TEST(FocusOuverture, UnDialogueOuvreSurSonPremierChamp)
{
    ASSERT_FALSE(SurMontrerModal);
    QDialog d;
    new TZov_Bouton(&d);
    TZov_Champ* champ = Champ(&d);
    champ->move(0, 40);
    QWidget* vu = nullptr;
    // Queued from the dialog's own loop: it runs after the dialog's first step.
    QTimer::singleShot(0, &d, [&] {
        QTimer::singleShot(0, &d, [&] {
            vu = d.focusWidget();
            d.reject();
        });
    });
    MontrerModal(&d);
    EXPECT_TRUE(Dans(champ, vu)) << (vu ? vu->metaObject()->className() : "rien");
}

// Closed, a dialog hands the keyboard back to the window it came from, its
// field again: without a window manager nothing else does.
TEST(FocusOuverture, UnDialogueFermeRendLeClavierALaFenetreDOu)
{
    ASSERT_FALSE(SurMontrerModal);
    QWidget fenetre;
    fenetre.resize(400, 300);
    TZov_Champ* champ = Champ(&fenetre);
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
    fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    champ->Focaliser();
    QDialog d;
    Champ(&d);
    QTimer::singleShot(0, &d, [&] { QTimer::singleShot(0, &d, [&] { d.accept(); }); });
    MontrerModal(&d);
    EXPECT_TRUE(Attendre([&] { return QApplication::activeWindow() == &fenetre; })) << "la fenêtre d'où vient le dialogue reprend le clavier";
    EXPECT_TRUE(Dans(champ, QApplication::focusWidget()));
    // A chooser, then at once the dialog it leads to, opened while no window
    // holds the keyboard: that one still hands it back to its parent's window.
    for (QDialog* dialogue : {new QDialog, new QDialog(&fenetre)}) {
        QTimer::singleShot(0, dialogue, [dialogue] { QTimer::singleShot(0, dialogue, [dialogue] { dialogue->accept(); }); });
        MontrerModal(dialogue);
        delete dialogue;
    }
    EXPECT_TRUE(Attendre([&] { return QApplication::activeWindow() == &fenetre; })) << "après le dialogue ouvert sans fenêtre active";
    EXPECT_TRUE(Dans(champ, QApplication::focusWidget()));
    // The window a dialog opens as it closes (a preview) keeps the keyboard.
    QDialog d2(&fenetre);
    QWidget apercu(&fenetre, Qt::Window);
    QTimer::singleShot(0, &d2, [&] { QTimer::singleShot(0, &d2, [&] { d2.accept(); }); });
    MontrerModal(&d2);
    apercu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&apercu));
    apercu.activateWindow();
    EXPECT_TRUE(Attendre([&] { return QApplication::activeWindow() == &apercu; }));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), &apercu) << "la fenêtre d'origine ne reprend pas le clavier à la fenêtre ouverte ensuite";
}

} // namespace
