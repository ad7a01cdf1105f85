/*
 * Checks the reading of typed dates, the calendar popup on its own, and the date field driven by
 * focus, keys and mouse. The current day is pinned, since short forms such as "5" take their
 * missing month and year from it. The fixture sets a second field beside the one under test:
 * moving the focus there ends an entry, which is then rewritten in full or refused. The other
 * tests go through the setters, or write straight into the line edit and then ask for the verdict.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Today is 14 March 2026 for these tests.
struct TxAujourdhui {
    TxAujourdhui() { DefinirJourCourant(QDate(2026, 3, 14)); }
    // A null date replaces the pinned one when the object goes out of scope, even if an ASSERT
    // leaves the test early.
    ~TxAujourdhui() { DefinirJourCourant(QDate()); }
};

// Folds the three outcomes into one string a table can compare: "refus" when the text does not
// read, "vide" when it reads as no date, otherwise the date as dd/mm/yyyy. Empty text thus counts
// as a success, also in ok.
QString Lu(const char* texte, bool* ok = nullptr)
{
    DateHeure d;
    const bool r = TZov_Date::Interpreter(QString::fromUtf8(texte), d);
    if (ok)
        *ok = r;
    return r ? (d.EstVide() ? QStringLiteral("vide") : FormaterDateCourte(d.VersDate())) : QStringLiteral("refus");
}

TEST(LireDate, Formes)
{
    TxAujourdhui jour;
    // Bare digits are split by their number: 1 or 2 give the day, 4 add the month, 6 a short year,
    // 8 a full one; 3 or 5 are refused. Short years up to 76 are read here in the 2000s and 80 in
    // the 1900s. "3102" has a good length but is refused, as 31 February does not exist.
    const struct {
        const char* Texte;
        const char* Attendu;
    } cas[] = {
        {"5", "05/03/2026"},         {"05", "05/03/2026"},       {"0503", "05/03/2026"},
        {"050327", "05/03/2027"},    {"05031980", "05/03/1980"}, {"050380", "05/03/1980"},
        {"050376", "05/03/2076"},    {"3102", "refus"},          {"310226", "refus"},
        {"5.3.2026", "05/03/2026"},  {"5-3-2026", "05/03/2026"}, {"5/3/2026", "05/03/2026"},
        {"5/3", "05/03/2026"},       {"5/3/27", "05/03/2027"},   {"05/03/80", "05/03/1980"},
        {"123", "refus"},            {"12345", "refus"},         {"31/02/2026", "refus"},
        {"abc", "refus"},            {"5/3/20266", "refus"},     {"", "vide"},
        {"  ", "vide"},              {"29/02/2028", "29/02/2028"}, {"0/3", "refus"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Lu(c.Texte), QString::fromUtf8(c.Attendu)) << c.Texte;
}

TEST(Calendrier, GrilleEtBornes)
{
    // Declared before the calendar, hence destroyed after it.
    TxEtatUi etat;
    TxAujourdhui jour;
    TxPopupCalendrier cal(nullptr);
    EXPECT_EQ(cal.LargeurSouhaitee(), 240);
    EXPECT_EQ(cal.HauteurSouhaitee(), 278);
    cal.resize(cal.LargeurSouhaitee(), cal.HauteurSouhaitee());
    cal.Preparer(QDate(2026, 3, 14), QDate(2026, 3, 10), QDate());
    // 1 March 2026 is a Sunday, so the Monday-first grid opens on 23 February; six rows of seven
    // days then end on 5 April, the bottom right cell.
    EXPECT_EQ(cal.PremierJourGrille(), QDate(2026, 2, 23));
    const QRect g = cal.RectGrille();
    EXPECT_EQ(cal.JourEn(g.right(), g.bottom()), QDate(2026, 4, 5));
    EXPECT_FALSE(cal.JourEn(g.left() - 1, g.top()).isValid());
    // Page Up to 14 February is before the minimum: nothing.
    cal.Deplacer(-28);
    // The move is dropped whole, not cut short at the minimum of 10 March.
    EXPECT_EQ(cal.Selection(), QDate(2026, 3, 14));
    EXPECT_EQ(cal.Mois(), 3);
    cal.Deplacer(-4);
    // The minimum itself can be selected.
    EXPECT_EQ(cal.Selection(), QDate(2026, 3, 10));
    // 9 March is drawn in the border colour, 11 March in the text colour.
    const QImage image = Capture(&cal);
    // Glyph edges blend into the background, so the darkest pixel of a cell is the closest to the
    // pure ink colour. This holds while the ink is darker than what lies behind it.
    auto plusSombre = [&](const QDate& d) {
        const QRect r = cal.RectJour(d);
        TColor sombre = Hex(0xFFFFFF);
        int min = 255 * 3;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const TColor c = Pixel(image, x, y);
                const int l = Rouge(c) + Vert(c) + Bleu(c);
                if (l < min) {
                    min = l;
                    sombre = c;
                }
            }
        return sombre;
    };
    EXPECT_TRUE(Proche(plusSombre(QDate(2026, 3, 9)), Couleurs().Bordure, 12));
    // 11 March is neither the selection (the 10th) nor today (the 14th), so its number has the
    // ordinary text colour.
    EXPECT_TRUE(Proche(plusSombre(QDate(2026, 3, 11)), Couleurs().Texte, 40));
    cal.ChangerMois(-1);
    // Turning pages is not held back by the minimum: February shows although its days all precede
    // 10 March.
    EXPECT_EQ(cal.Mois(), 2);
    cal.ChangerMois(11);
    // 11 months on from February 2026 carries into the next year: January 2027.
    EXPECT_EQ(cal.Annee(), 2027);
    EXPECT_EQ(cal.Mois(), 1);
}

// Members are built in declaration order and destroyed in reverse, so the interface state and the
// pinned day are in place before the window and outlast it.
class Date : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxAujourdhui FJour;
    TxFenetreEssai FFenetre{600, 500};
    TZov_Date* FChamp = nullptr;
    TZov_Champ* FAutre = nullptr;
    // Notifications received from the field; tests set it back to 0 just before the action they
    // measure.
    int FChanges = 0;

    void SetUp() override
    {
        ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));
        FChamp = new TZov_Date(FFenetre.Vue());
        FChamp->OnChange = [this](QObject*) { ++FChanges; };
        FAutre = new TZov_Champ(FFenetre.Vue());
        FAutre->move(300, 0);
        FChamp->show();
        FAutre->show();
    }
    void TearDown() override { ForcerZoneDeTravail(QRect()); }
    void Entrer() { FChamp->Edit()->setFocus(Qt::OtherFocusReason); }
    void Sortir() { FAutre->Edit()->setFocus(Qt::OtherFocusReason); }
    // Replaces the content as a user would, then leaves the field, which triggers the reading. An
    // empty text leaves the field cleared.
    void Saisir(const QString& texte)
    {
        Entrer();
        FChamp->Edit()->selectAll();
        QTest::keyClick(FChamp->Edit(), Qt::Key_Delete);
        Taper(FChamp->Edit(), texte);
        Sortir();
    }
};

TEST_F(Date, SortieReecritOuRefuse)
{
    Saisir(QStringLiteral("0503"));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 5));
    Saisir(QStringLiteral("3102"));
    EXPECT_TRUE(FChamp->EnErreur());
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Date attendue"));
    // A refused entry leaves the last good value in place, so the value alone does not tell that
    // the text is wrong.
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 5));
    EXPECT_FALSE(FChamp->SaisieCorrecte());
    Saisir(QString());
    EXPECT_TRUE(FChamp->Valeur().EstVide());
    EXPECT_TRUE(FChamp->SaisieCorrecte());
    FChamp->SetObligatoire(true);
    // The same empty content, accepted a moment ago, is refused once a date is mandatory.
    EXPECT_FALSE(FChamp->SaisieCorrecte());
}

TEST_F(Date, ValeurParLeProgrammeEtBornes)
{
    FChamp->SetValeur(DateHeure::Depuis(2026, 3, 1, 15, 30));
    EXPECT_EQ(FChanges, 1);
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("01/03/2026"));
    FChamp->SetValeur(DateHeure::Depuis(2026, 3, 1));
    // Values are compared by day: 15:30 and midnight on 1 March are no change.
    EXPECT_EQ(FChanges, 1) << "the same day";
    FChamp->SetMinimum(DateHeure::Depuis(2026, 3, 10));
    FChamp->SetMaximum(DateHeure::Depuis(2026, 3, 20));
    // Bounds set afterwards also judge the value already there.
    EXPECT_FALSE(FChamp->SaisieCorrecte());
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Date attendue à partir du 10/03/2026"));
    FChamp->SetTexte(QStringLiteral("25/03/2026"));
    EXPECT_FALSE(FChamp->SaisieCorrecte());
    EXPECT_EQ(FChamp->Message(), QStringLiteral("Date attendue jusqu'au 20/03/2026"));
    FChamp->SetTexte(QStringLiteral("31/02/2026"));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("31/02/2026"));
    // The 25th was kept as the value despite being past the maximum; the unreadable text that
    // follows does not replace it.
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 25));
    EXPECT_EQ(FChamp->ValeurSaisie(), DateHeure::Depuis(2026, 3, 25));
}

// The end of a period is read against its start as typed: before it,
// refused under the end's field, the start named; a start that does not
// read, or none, leaves the refusal to its own field; the same day reads.
TEST_F(Date, LaFinDUnePeriodeNePrecedePasSonDebut)
{
    auto* du = new TZov_Date(FFenetre.Vue());
    du->move(0, 100);
    du->show();
    FChamp->SetDebut(du);
    const struct {
        const char* Du;
        const char* Au;
        bool Lue;
    } cas[] = {{"05/03/2026", "04/03/2026", false}, {"05/03/2026", "05/03/2026", true}, {"05/03/2026", "06/03/2026", true},
               {"31/02/2026", "04/03/2026", true},  {"", "04/03/2026", true},            {"05/03/2026", "", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Du) + " - " + c.Au);
        // Written without any focus change: the check must work from the text of both fields, not
        // from values settled on exit.
        du->Edit()->setText(QString::fromLatin1(c.Du));
        FChamp->Edit()->setText(QString::fromLatin1(c.Au));
        EXPECT_EQ(FChamp->SaisieCorrecte(), c.Lue);
        if (!c.Lue)
            EXPECT_EQ(FChamp->Message(), QStringLiteral("Date attendue à partir du 05/03/2026, où commence la période"));
    }
    // Every screen's check before it writes passes through it too.
    du->Edit()->setText(QStringLiteral("05/03/2026"));
    FChamp->Edit()->setText(QStringLiteral("01/03/2026"));
    int boites = 0;
    // Stands in for the modal display, counting the boxes and answering at once so that the test
    // does not block.
    SurMontrerModal = [&boites](QDialog*) {
        ++boites;
        return int(mrOk);
    };
    EXPECT_FALSE(xDatesLisibles(FFenetre.Vue()));
    // The hook holds a reference to a local counter and must be removed before the test returns.
    SurMontrerModal = nullptr;
    EXPECT_TRUE(FChamp->EnErreur());
    EXPECT_LE(boites, 1);
}

TEST_F(Date, FlechesSansCalendrier)
{
    Entrer();
    QTest::keyClick(FChamp->Edit(), Qt::Key_Up);
    // With no value yet, the step starts from today: the 14th plus one.
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 15));
    QTest::keyClick(FChamp->Edit(), Qt::Key_Down);
    QTest::keyClick(FChamp->Edit(), Qt::Key_Down);
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 13));
    FChamp->Edit()->clear();
    QTest::keyClick(FChamp->Edit(), Qt::Key_Down);
    // On a cleared text the arrow restores the 13th instead of stepping to the 12th.
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 13));
    EXPECT_EQ(FChamp->Texte(), QStringLiteral("13/03/2026")) << "the value is written again";
}

TEST_F(Date, CalendrierAuClavierEtALaSouris)
{
    FChamp->SetValeur(DateHeure::Depuis(2026, 3, 14));
    Entrer();
    QTest::keyClick(FChamp->Edit(), Qt::Key_F4);
    ASSERT_TRUE(FChamp->EstDeroule());
    EXPECT_EQ(FChamp->Calendrier()->width(), 240);
    QTest::keyClick(FChamp->Edit(), Qt::Key_Down);
    QTest::keyClick(FChamp->Edit(), Qt::Key_PageDown);
    FChanges = 0;
    QTest::keyClick(FChamp->Edit(), Qt::Key_Return);
    EXPECT_FALSE(FChamp->EstDeroule());
    // Down adds a week (21 March), Page Down 28 days (18 April); the value is notified once, on
    // Return.
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 4, 18));
    EXPECT_EQ(FChanges, 1);
    // A day chosen with the mouse clears an error under the box.
    FChamp->Refuser(QStringLiteral("Date attendue"));
    QTest::mouseClick(FChamp, Qt::LeftButton, Qt::NoModifier, FChamp->RectBouton().center());
    ASSERT_TRUE(FChamp->EstDeroule());
    // This pointer is used again after the popup has closed and reopened, so the test relies on
    // the field keeping the same object.
    TxPopupCalendrier* cal = FChamp->Calendrier();
    EXPECT_EQ(cal->Mois(), 4);
    FChanges = 0;
    QTest::mouseClick(cal, Qt::LeftButton, Qt::NoModifier, cal->RectJour(QDate(2026, 4, 2)).center());
    EXPECT_FALSE(FChamp->EstDeroule());
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 4, 2));
    EXPECT_FALSE(FChamp->EnErreur());
    EXPECT_TRUE(FChamp->Message().isEmpty());
    EXPECT_EQ(FChanges, 1);
    // Today's row.
    QTest::mouseClick(FChamp, Qt::LeftButton, Qt::NoModifier, FChamp->RectBouton().center());
    QTest::mouseClick(cal, Qt::LeftButton, Qt::NoModifier, cal->RectAujourdhui().center());
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 14));
    // Escape closes without a choice.
    QTest::keyClick(FChamp->Edit(), Qt::Key_F4);
    QTest::keyClick(FChamp->Edit(), Qt::Key_Up);
    QTest::keyClick(FChamp->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(FChamp->EstDeroule());
    // The arrow moved the calendar's selection, not the field's value, so Escape has nothing to
    // undo there.
    EXPECT_EQ(FChamp->Valeur(), DateHeure::Depuis(2026, 3, 14));
}

TEST_F(Date, LectureSeuleNOuvrePas)
{
    FChamp->SetLectureSeule(true);
    FChamp->Derouler();
    EXPECT_FALSE(FChamp->EstDeroule());
    // Lifted before the field is disabled, so that each state is shown to block the opening by
    // itself.
    FChamp->SetLectureSeule(false);
    FChamp->setEnabled(false);
    FChamp->Derouler();
    EXPECT_FALSE(FChamp->EstDeroule());
}

} // namespace
