/*
 * Checks that TextesCoupes names the texts that do not fit their boxes and leaves out those that
 * fit or are not on view. Each test builds a TxEtatUi, then a TxFenetreEssai, places controls in
 * its TxVue and hands TextesCoupes a callback that renders the view into a QImage. The answer is a
 * list of strings compared whole, so an extra entry fails a test as surely as a missing one. The
 * tests never look at the pixels themselves.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

const QString Long = QStringLiteral("Jamais avant le dernier mouvement du stock");

// Each control given the long text in a box too narrow, then in a box wide
// enough: the gallery's check names the first and not the second.
struct TxCas {
    const char* Nom;
    // The control is built with the given parent, which then owns it: the test keeps a bare
    // pointer and never deletes it.
    std::function<QWidget*(QWidget* parent)> Creer;
    // The one entry expected, as TextesCoupes words it: the class name, the object name in
    // brackets where one is set, then the full text between « and ».
    QString Attendu;
    int Hauteur = 24; // of the narrow box
};

TEST(TextesEntiers, UnTexteTropLargePourSaBoiteEstNomme)
{
    // arg() replaces every %1 of a pattern, so "%1 %1 %1 %1" matches four copies of Long joined by
    // spaces. The radio button's "&" marks its shortcut key and is not part of the expected text.
    const QVector<TxCas> cas = {
        {"étiquette", [](QWidget* p) { auto* w = new TZov_Etiquette(p); w->SetTexte(Long); return w; },
         QStringLiteral("TZov_Etiquette « %1 »").arg(Long)},
        {"étiquette sur plusieurs lignes",
         [](QWidget* p) { auto* w = new TZov_Etiquette(p); w->SetMultiligne(true); w->SetTexte(QStringList(4, Long).join(u' ')); return w; },
         QStringLiteral("TZov_Etiquette « %1 %1 %1 %1 »").arg(Long)},
        {"case", [](QWidget* p) { auto* w = new TZov_Case(p); w->SetLibelle(Long); return w; },
         QStringLiteral("TZov_Case « %1 »").arg(Long)},
        {"bouton", [](QWidget* p) { auto* w = new TZov_Bouton(p); w->SetLibelle(Long); return w; },
         QStringLiteral("TZov_Bouton « %1 »").arg(Long)},
        {"titre de champ", [](QWidget* p) { auto* w = new TZov_Champ(p); w->SetTitre(Long); return w; },
         QStringLiteral("TZov_Champ « %1 »").arg(Long), 72},
        {"aide de champ sur ses lignes",
         [](QWidget* p) { auto* w = new TZov_Champ(p); w->SetMessage(QStringList(3, Long).join(u' ')); return w; },
         QStringLiteral("TZov_Champ « %1 %1 %1 »").arg(Long), 104},
        {"case sur deux lignes",
         [](QWidget* p) { auto* w = new TZov_Case(p); w->SetLibelle(QStringList(3, Long).join(u' ')); return w; },
         QStringLiteral("TZov_Case « %1 %1 %1 »").arg(Long), 40},
        {"liste déroulante",
         [](QWidget* p) {
             auto* w = new TZov_ListeDeroulante(p);
             // The object name comes back in brackets in the expected entry; the code R of the
             // chosen line does not.
             w->setObjectName(QStringLiteral("Regime"));
             w->SetAvecCode(false);
             w->Definir({{QStringLiteral("R"), Long, 0, {}}});
             w->SetValeur(QStringLiteral("R"));
             return w;
         },
         QStringLiteral("TZov_ListeDeroulante[Regime] « %1 »").arg(Long), 72},
        {"indication d'une liste déroulante",
         [](QWidget* p) { auto* w = new TZov_ListeDeroulante(p); w->SetIndication(Long); return w; },
         QStringLiteral("TZov_ListeDeroulante « %1 »").arg(Long), 72},
        {"QLabel", [](QWidget* p) { auto* w = new QLabel(Long, p); w->setObjectName(QStringLiteral("aide")); return w; },
         QStringLiteral("QLabel[aide] « %1 »").arg(Long)},
        {"QLabel à la ligne",
         [](QWidget* p) { auto* w = new QLabel(QStringList(4, Long).join(u' '), p); w->setWordWrap(true); return w; },
         QStringLiteral("QLabel « %1 %1 %1 %1 »").arg(Long)},
        {"QCheckBox", [](QWidget* p) { return new QCheckBox(Long, p); }, QStringLiteral("QCheckBox « %1 »").arg(Long)},
        {"QRadioButton", [](QWidget* p) { return new QRadioButton(QStringLiteral("&") + Long, p); },
         QStringLiteral("QRadioButton « %1 »").arg(Long)},
        {"indication d'un QLineEdit",
         [](QWidget* p) { auto* w = new QLineEdit(p); w->setPlaceholderText(Long); return w; },
         QStringLiteral("QLineEdit « %1 »").arg(Long)},
    };
    for (const TxCas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // State and window are made anew for each case, so a control of an earlier case cannot add
        // its entry to the list.
        TxEtatUi etat;
        TxFenetreEssai fenetre(900, 300);
        TxVue* vue = fenetre.Vue();
        QWidget* w = c.Creer(vue);
        w->setGeometry(10, 10, 120, c.Hauteur);
        w->show();
        QImage image(vue->size(), QImage::Format_ARGB32);
        // Renders the view as it stands when called, so the same callback serves the narrow and
        // the wide box.
        auto peindre = [&] { vue->render(&image); };
        EXPECT_EQ(TextesCoupes(vue, peindre), QStringList{c.Attendu});
        // From x = 10, a width of 860 stays within the 900 of the window. The height is raised to
        // at least 72 to leave room for several lines: 24 and 40 become 72, while 104 is kept.
        w->setGeometry(10, 10, 860, std::max(c.Hauteur, 72));
        EXPECT_EQ(TextesCoupes(vue, peindre), QStringList());
    }
}

// An indicator card too narrow for its title on one line asks one line
// more, and at that height shows it whole on two.
TEST(TextesEntiers, LaCarteIndicateurDonneDeuxLignesASonTitre)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre(900, 300);
    TxVue* vue = fenetre.Vue();
    auto* k = new TZov_CarteKpi(vue);
    k->Definir(QStringLiteral("Ordres de réparation en cours"), QStringLiteral("1"), QStringLiteral("300 € de travaux"), 0,
               TxTonKpi::tkNeutre);
    // The height with a one-line title is 104 at 96 pixels per inch, scaled to the card's own
    // density: 156 at 144.
    EXPECT_EQ(k->HauteurPour(600), Echelle(104, PixelsParPouce(k)));
    EXPECT_GT(k->HauteurPour(200), k->HauteurPour(600));
    // The height depends on the width, so it is asked for the same 200 the card receives; the
    // height for 600 has no room for the second title line.
    k->setGeometry(10, 10, 200, k->HauteurPour(200));
    k->show();
    QImage image(vue->size(), QImage::Format_ARGB32);
    EXPECT_EQ(TextesCoupes(vue, [&] { vue->render(&image); }), QStringList());
}

TEST(TextesEntiers, UnTexteCacheNEstPasJuge)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre(900, 300);
    TxVue* vue = fenetre.Vue();
    auto* l = new TZov_Etiquette(vue);
    l->SetTexte(Long);
    l->setGeometry(10, 10, 60, 24);
    auto* q = new QLabel(Long, vue);
    q->setGeometry(10, 40, 60, 24);
    auto* e = new QLineEdit(vue);
    e->setPlaceholderText(Long);
    // A QLineEdit shows its placeholder only while it is empty. With a text entered, the long
    // placeholder is not on view and must not be reported.
    e->setText(QStringLiteral("Saisi"));
    e->setGeometry(10, 70, 60, 24);
    // At 60 wide both labels are far too narrow for their text, so being hidden is what keeps them
    // out of the list.
    l->hide();
    q->hide();
    QImage image(vue->size(), QImage::Format_ARGB32);
    EXPECT_EQ(TextesCoupes(vue, [&] { vue->render(&image); }), QStringList());
}

} // namespace
