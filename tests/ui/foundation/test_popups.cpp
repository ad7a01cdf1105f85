/*
 * Tests the drop-down list and the popup mechanism under it. The ListePopup tests fill a list
 * without opening it and check rows, filter, pointer and the matching of a typed text. The
 * Ouverture tests open it under an anchor and check where it is placed and what closes it, with or
 * without a choice. One popup at most is open in the process, and OnFerme with Valide is how its
 * owner learns the outcome.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Popups.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The two fields left at 0 and empty play no part in these tests.
TxCodeLibelle El(const char* code, const char* libelle)
{
    return {QString::fromUtf8(code), QString::fromUtf8(libelle), 0, QString()};
}

// A separator is an ordinary element recognised by its code alone; its label is the title, which
// may be empty.
TxCodeLibelle Sep(const char* titre = "") { return {QString(CodeSeparateur), QString::fromUtf8(titre), 0, QString()}; }

// The labels of the rows, "(aucun)" for the empty entry.
QStringList Lignes(const TxPopupListe& l)
{
    QStringList r;
    for (int i = 0; i < l.NbLignes(); ++i) {
        // A row is not an element: the empty entry takes a row of its own and shifts the others,
        // and a filter removes some. ElementDeLigne gives the index in Elements(), negative for
        // the empty entry.
        const int e = l.ElementDeLigne(i);
        r << (e < 0 ? QStringLiteral("(aucun)") : l.Elements()[e].Code + u'|' + l.Elements()[e].Libelle);
    }
    return r;
}

// A zone of work set for the test, and the real one again afterwards.
struct TxZoneForcee {
    explicit TxZoneForcee(const QRect& z) { ForcerZoneDeTravail(z); }
    // Also runs when a failed ASSERT leaves the test early, so a forced zone does not leak into
    // the next one.
    ~TxZoneForcee() { ForcerZoneDeTravail(QRect()); }
};

TEST(ListePopup, HauteurEtPouce)
{
    TxEtatUi etat;
    TxPopupListe liste(nullptr);
    liste.Definir({El("A", "Un"), El("B", "Deux"), El("C", "Trois")}, true, true);
    liste.Filtrer(QString());
    EXPECT_EQ(liste.NbLignes(), 4);
    // Rows are 26 px high with 4 px above and below: 4 * 26 + 8 = 112, the fourth row being the
    // empty entry. All of them show, so there is no thumb.
    EXPECT_EQ(liste.HauteurSouhaitee(), 112);
    EXPECT_TRUE(liste.RectPouce().isEmpty());

    QVector<TxCodeLibelle> trente;
    for (int i = 0; i < 30; ++i)
        trente << El(QByteArray::number(i).constData(), "Élément");
    liste.Definir(trente, false, false);
    liste.Filtrer(QString());
    EXPECT_EQ(liste.NbVisibles(), 14);
    // At most 14 rows show at once, however many there are: 14 * 26 + 8 = 372.
    EXPECT_EQ(liste.HauteurSouhaitee(), 372);
    liste.resize(220, liste.HauteurSouhaitee());
    // The thumb takes the visible share of the track: 364 * 14 / 30 = 169.9, cut to 169.
    EXPECT_EQ(liste.RectPouce().height(), 169);
    // The thumb is painted in the border colour, the track is not.
    const QImage image = Capture(&liste);
    const QRect pouce = liste.RectPouce();
    EXPECT_TRUE(Proche(Pixel(image, pouce.center().x(), pouce.center().y()), Couleurs().Bordure, 6));
    EXPECT_TRUE(Proche(Pixel(image, pouce.center().x(), pouce.bottom() + 20), Couleurs().Surface, 6));
}

TEST(ListePopup, FiltreSansAccentsNiSeparateurs)
{
    TxEtatUi etat;
    TxPopupListe liste(nullptr);
    liste.Definir({Sep("Pièces"), El("AB12", "Joint"), El("X1", "Cabine"), Sep(), El("Z9", "Abri"), El("Q", "Quai")}, true,
                  true);
    liste.Filtrer(QString());
    // Six elements and the empty entry.
    EXPECT_EQ(liste.NbLignes(), 7) << "separators stay without a filter";
    // The spaces around the text are ignored. "ab" is looked for in codes and labels, anywhere in
    // them: AB12, Cabine, Abri. With a filter the separators go and the empty entry stays.
    liste.Filtrer(QStringLiteral(" ab "));
    EXPECT_EQ(Lignes(liste), (QStringList{"(aucun)", "AB12|Joint", "X1|Cabine", "Z9|Abri"}));
    // Case and accents aside, as a person types.
    liste.Filtrer(QStringLiteral("ÂB"));
    EXPECT_EQ(Lignes(liste), (QStringList{"(aucun)", "AB12|Joint", "X1|Cabine", "Z9|Abri"}));
    liste.Filtrer(QStringLiteral("zz"));
    EXPECT_EQ(Lignes(liste), (QStringList{"(aucun)"}));
    // Only the empty entry is left, and the list does not point it by itself, so nothing is
    // pointed.
    liste.PointerPremier();
    EXPECT_EQ(liste.IndexPointe(), -1);
    EXPECT_EQ(liste.ElementPointe(), -1);
}

TEST(ListePopup, DeplacerSauteLesSeparateurs)
{
    TxEtatUi etat;
    TxPopupListe liste(nullptr);
    liste.Definir({El("A", "Un"), Sep("Autres"), El("B", "Deux"), Sep()}, false, false);
    liste.Filtrer(QString());
    liste.PointerPremier();
    EXPECT_EQ(liste.ElementPointe(), 0);
    // Row 1 is a separator, so one step down goes from 0 to 2.
    liste.Deplacer(1);
    EXPECT_EQ(liste.ElementPointe(), 2);
    // The last row is a separator: the pointer turns back.
    liste.Deplacer(1);
    EXPECT_EQ(liste.ElementPointe(), 2);
    // A move past the start stops on the first row that can be chosen.
    liste.Deplacer(-10);
    EXPECT_EQ(liste.ElementPointe(), 0);
    liste.Pointer(2);
    EXPECT_EQ(liste.IndexPointe(), 2);
    // There is no row 7, so the pointer is cleared and not kept on row 2.
    liste.Pointer(7);
    EXPECT_EQ(liste.IndexPointe(), -1);
}

// What a typed text names among rows: its exact code, else its exact label,
// else the only choice (letters and digits, case and accents aside);
// several that hold it name none.
TEST(ListePopup, LeTexteTapeNommeUneLigne)
{
    const QStringList moyens{QStringLiteral("CHQ"), QStringLiteral("CHQCAD"), QStringLiteral("CB"), QStringLiteral("CBANC")};
    const QStringList libelles{QStringLiteral("Chèque"), QStringLiteral("Chèques cadeaux"), QStringLiteral("CB"),
                               QStringLiteral("Carte bancaire")};
    // An exact match wins over longer ones: "cb" names CB although CBANC also starts with it. Two
    // equals name none, as with A-1 and A1, which are the same once the hyphen is dropped. Rows
    // without a code are no choice: among "", "A" and "", the text "b" names row 1, the only one
    // left.
    const struct {
        const char* Tape;
        QStringList Codes;
        int Attendu;
        QStringList Libelles = {};
    } cas[] = {
        {"Cheque", moyens, 0, libelles},
        {"CHÈQUE", moyens, 0, libelles},
        {"chèques cadeaux", moyens, 1, libelles},
        {"chq", moyens, 0, libelles},
        {"cb", moyens, 2, libelles},
        {"carte-bancaire", moyens, 3, libelles},
        {"Chè", moyens, -1, libelles},
        {"carte", moyens, -1, libelles},
        {"Dupont", {QStringLiteral("C1"), QStringLiteral("C2")}, -1, {QStringLiteral("Dupont"), QStringLiteral("DUPONT")}},
        {"éte", {QStringLiteral("ETE")}, 0},
        {"ete", {QStringLiteral("ÉTÉ"), QStringLiteral("HIVER")}, 0},
        {"leroux", {QStringLiteral("LEROUX-M"), QStringLiteral("LEROUX-T")}, -1},
        {"leroux-t", {QStringLiteral("LEROUX-M"), QStringLiteral("LEROUX-T")}, 1},
        {" Leroux-T ", {QStringLiteral("LEROUX-M"), QStringLiteral("LEROUX-T")}, 1},
        {"mar", {QStringLiteral("MARTIN")}, 0},
        {"", {QStringLiteral("MARTIN")}, 0},
        {"", {QStringLiteral("A"), QStringLiteral("B")}, -1},
        {"b", {QString(), QStringLiteral("A"), QString()}, 1},
        {"a", {QStringLiteral("A"), QStringLiteral("a")}, -1},
        {"ab123cd", {QStringLiteral("AB-123-CD"), QStringLiteral("AB-123-CE")}, 0},
        {"ab123", {QStringLiteral("AB-123-CD"), QStringLiteral("AB-123-CE")}, -1},
        {"a1", {QStringLiteral("A-1"), QStringLiteral("A1")}, -1},
        {"x", {}, -1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LigneNommee(QString::fromUtf8(c.Tape), c.Codes, c.Libelles), c.Attendu)
            << c.Tape << " / " << c.Codes.join(u',').toStdString();
}

// A proposal Enter may take: pointed by the person (keys), or named by the
// text; the first row the list pointed by itself is not.
TEST(ListePopup, UneLignePointeeParLaListeNEstPasDesignee)
{
    TxEtatUi etat;
    TxPopupListe liste(nullptr);
    liste.Definir({El("LEROUX-M", "Leroux Marie"), El("LEROUX-T", "Leroux Thomas")}, true, false);
    liste.Filtrer(QString());
    liste.PointerPremier();
    EXPECT_FALSE(liste.Designee());
    // Both labels hold "Leroux", and row 0 was pointed by the list itself, so neither the text nor
    // the pointer settles it.
    EXPECT_FALSE(liste.NommeeOuDesignee(QStringLiteral("Leroux")));
    EXPECT_TRUE(liste.NommeeOuDesignee(QStringLiteral("leroux-t")));
    // Beyond its answer, the call moves the pointer to the row the text names.
    EXPECT_EQ(liste.ElementPointe(), 1);
    liste.PointerPremier();
    // Down then up comes back to row 0, but by the person's moves this time. The row is the same;
    // what changed is who pointed it, and that makes the ambiguous "Leroux" acceptable.
    liste.Deplacer(1);
    liste.Deplacer(-1);
    EXPECT_TRUE(liste.Designee());
    EXPECT_TRUE(liste.NommeeOuDesignee(QStringLiteral("Leroux")));
    EXPECT_EQ(liste.ElementPointe(), 0);
}

// A host with an anchor box; the list opened under it.
class Ouverture : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxFenetreEssai FFenetre{600, 500};
    QWidget* FAncre = nullptr;
    TxPopupListe* FListe = nullptr;
    int FFermetures = 0;
    // Starts at true, so a false seen later proves that OnFerme ran and found no choice made.
    bool FValideAuFerme = true;

    void SetUp() override
    {
        FAncre = new QWidget(FFenetre.Vue());
        FAncre->setGeometry(20, 20, 200, 30);
        FAncre->show();
        FListe = new TxPopupListe(FAncre);
        FListe->Definir({El("A", "Un"), El("B", "Deux")}, false, false);
        FListe->Filtrer(QString());
        // Valide is read inside the handler, because the outcome has to be known already when the
        // owner is told of the closing.
        FListe->OnFerme = [this](QObject*) {
            ++FFermetures;
            FValideAuFerme = FListe->Valide();
        };
    }
    // The rectangle is in the anchor's own coordinates. The list is 220 px wide, 20 more than the
    // anchor, so the two cannot be confused in the placement checks.
    void Ouvrir() { FListe->Ouvrir(FAncre, FAncre->rect(), 220, FListe->HauteurSouhaitee()); }
};

TEST_F(Ouverture, SousLaBoiteOuAuDessus)
{
    // The system decides where the window goes, so zones and expected positions are worked out
    // from the anchor's place on the screen.
    const QPoint haut = FAncre->mapToGlobal(QPoint(0, 0));
    {
        TxZoneForcee zone(QRect(0, 0, 2000, 2000));
        Ouvrir();
        ASSERT_TRUE(FListe->Ouvert());
        // With room below, the list starts 2 px under the box, which is 30 px high, and lines up
        // with its left edge.
        EXPECT_EQ(FListe->geometry().topLeft(), haut + QPoint(0, 30 + 2));
        FListe->Fermer(false);
    }
    {
        // Near the bottom of the work area: above the box, 2 px away; and
        // pushed left to the work area's edge.
        TxZoneForcee zone(QRect(-500, 0, 500 + haut.x() + 100, haut.y() + 60));
        Ouvrir();
        // The zone ends 60 px below the top of the anchor, which leaves 28 px under the box and
        // its gap, while the list needs 2 * 26 + 8 = 60. Its right edge is at haut.x() + 100, less
        // than the 220 px wanted, hence the shift to the left.
        EXPECT_EQ(FListe->geometry().top() + FListe->height(), haut.y() - 2);
        EXPECT_EQ(FListe->geometry().left() + FListe->width(), haut.x() + 100);
        FListe->Fermer(false);
    }
    EXPECT_EQ(FFermetures, 2);
}

TEST_F(Ouverture, ClicSurLAncre)
{
    // The interval belongs to the whole application, so it is saved and put back. Setting 300 ms
    // keeps the wait below short and the same on any desktop.
    const int avant = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(300);
    Ouvrir();
    // Within the double-click interval a press on the anchor counts as part of the click that
    // opened the list; otherwise a double click would open it and close it at once.
    QTest::mouseClick(FAncre, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(FListe->Ouvert()) << "the click that opened the list";
    // Longer than the 300 ms set above, so the next click is a new one and closes the list without
    // a choice.
    QTest::qWait(350);
    QTest::mouseClick(FAncre, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_EQ(FFermetures, 1);
    EXPECT_FALSE(FValideAuFerme);
    QApplication::setDoubleClickInterval(avant);
}

TEST_F(Ouverture, ClicDehorsEtChoix)
{
    Ouvrir();
    // A press elsewhere closes without a choice and reaches nobody.
    bool atteint = false;
    auto* autre = new TZov_Bouton(FFenetre.Vue());
    autre->setGeometry(300, 300, 100, 30);
    autre->show();
    autre->OnClick = [&](QObject*) { atteint = true; };
    // The press is used up by the closing; the button under it must not act as well.
    QTest::mouseClick(autre, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_FALSE(FValideAuFerme);
    EXPECT_FALSE(atteint);
    // A click on a row chooses it.
    Ouvrir();
    // 4 px of margin, one row of 26, then 5 px into the second row.
    QTest::mouseClick(FListe, Qt::LeftButton, Qt::NoModifier, QPoint(20, 4 + 26 + 5));
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_TRUE(FValideAuFerme);
    EXPECT_EQ(FListe->ElementPointe(), 1);
}

TEST_F(Ouverture, UneSeuleOuverteEtDestruction)
{
    Ouvrir();
    EXPECT_TRUE(TxPopup::UneOuverte());
    auto* seconde = new TxPopupListe(FAncre);
    seconde->Definir({El("C", "Trois")}, false, false);
    seconde->Filtrer(QString());
    // Opening a second popup closes the first without a choice, and its owner is told as for any
    // other closing.
    seconde->Ouvrir(FAncre, FAncre->rect(), 220, seconde->HauteurSouhaitee());
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_EQ(FFermetures, 1);
    EXPECT_FALSE(FValideAuFerme);
    EXPECT_EQ(TxPopup::PopupOuverte(), seconde);
    // Deleting an open popup also clears the shared record of which one is open, so no dangling
    // pointer remains there.
    delete seconde;
    EXPECT_FALSE(TxPopup::UneOuverte());

    Ouvrir();
    // A list deleted while open still calls OnFerme, which reads Valide through FListe; the
    // pointer is therefore cleared after the delete, not before.
    delete FListe;
    FListe = nullptr;
    EXPECT_EQ(FFermetures, 2);
    EXPECT_FALSE(TxPopup::UneOuverte());
}

TEST_F(Ouverture, AncreCacheeNOuvrePas)
{
    // A field written by the program in a window not yet shown.
    FAncre->hide();
    Ouvrir();
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_FALSE(TxPopup::UneOuverte());
    // Closing a list that never opened does nothing, even with true: OnFerme is not called.
    FListe->Fermer(true);
    EXPECT_EQ(FFermetures, 0);
}

TEST_F(Ouverture, UnMenuLaFerme)
{
    Ouvrir();
    QMenu menu(FFenetre.Vue());
    menu.addAction(QStringLiteral("Copier"));
    // popup() returns at once, where exec() would wait for a choice, so the list can be looked at
    // while the menu is open.
    menu.popup(QPoint(300, 300));
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_FALSE(FValideAuFerme);
    menu.close();
    // So does a modal window, not a plain one.
    Ouvrir();
    // Has no parent and is not modal, so showing it leaves the list open.
    QWidget simple;
    simple.show();
    EXPECT_TRUE(FListe->Ouvert());
    QDialog boite(FFenetre.Vue());
    // Modal but shown with show(), so the test keeps running. The count of 2 below is the menu and
    // this box.
    boite.setModal(true);
    boite.show();
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_EQ(FFermetures, 2);
}

TEST_F(Ouverture, GlisserDuChampSurUneLigne)
{
    Ouvrir();
    // Pressed on the field, released over the second row: the field holds
    // the mouse, the list takes the release.
    const QPoint ligne = FListe->mapToGlobal(QPoint(20, 4 + 26 + 5));
    // The release is sent to the anchor, as Qt sends it to the widget where the button went down.
    // Its local position therefore lies outside the anchor, and the global one tells the list
    // which row it is over.
    QMouseEvent relache(QEvent::MouseButtonRelease, FAncre->mapFromGlobal(ligne), ligne, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(FAncre, &relache);
    EXPECT_FALSE(FListe->Ouvert());
    EXPECT_TRUE(FValideAuFerme);
    EXPECT_EQ(FListe->ElementPointe(), 1);
}

TEST(ListePopup, MoletteParCrans)
{
    TxEtatUi etat;
    // LignesMolette is a global setting, saved here and put back on the last line.
    const int avant = LignesMolette;
    LignesMolette = 40;
    // The lines per notch are kept between 1 and 10: 40 gives 10, and 0 gives 1, so the wheel
    // still moves the list.
    EXPECT_EQ(LignesParCran(), 10);
    LignesMolette = 0;
    EXPECT_EQ(LignesParCran(), 1);
    LignesMolette = 3;
    TxPopupListe liste(nullptr);
    QVector<TxCodeLibelle> vingt;
    for (int i = 0; i < 20; ++i)
        vingt << El(QByteArray::number(i).constData(), "x");
    liste.Definir(vingt, false, false);
    liste.Filtrer(QString());
    liste.resize(220, liste.HauteurSouhaitee());
    // 120 is one notch in Qt's units, and the minus sign scrolls down: 3 rows with the setting
    // above.
    QWheelEvent bas(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&liste, &bas);
    EXPECT_EQ(liste.Premier(), 3);
    QCoreApplication::sendEvent(&liste, &bas);
    // Of 20 rows 14 show, so the first visible row can be at most 20 - 14 = 6.
    EXPECT_EQ(liste.Premier(), 6) << "clamped to rows - visible";
    LignesMolette = avant;
}

} // namespace
