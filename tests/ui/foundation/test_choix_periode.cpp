// The period chooser: its entries, its widths, free dates started from the
// bounds shown, validated dates, events, and the home period saved for the
// next login.
#include "core/Connexion.h"
#include "core/Periode.h"
#include "core/Session.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Gives each test a chooser in a 900 by 200 window, with the density, work area and clock fixed.
// FChangements counts calls to OnChange, which is how the tests tell a user's change from one made
// by the program.
class ChoixPeriode : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxFenetreEssai FFenetre{900, 200};
    TZov_ChoixPeriode* FChoix = nullptr;
    int FChangements = 0;

    void SetUp() override
    {
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));
        // Periods are computed from this clock, so expected bounds such as 1 January to 31
        // December 2026 do not depend on the day of the run.
        DefinirHorlogePeriode(DateHeure::Depuis(2026, 5, 14));
        // Comes last, so the chooser is built under the density and clock set above.
        Creer();
    }
    void TearDown() override
    {
        // These settings reach beyond the fixture, so they are put back for the tests that follow.
        DefinirHorlogePeriode({});
        ForcerZoneDeTravail(QRect());
        ForcerPixelsParPouce(0);
    }
    // Callable again within a test to rebuild the chooser under another density. Deleting the null
    // pointer of the first call does nothing. The counter is connected after construction and is
    // not reset here.
    void Creer()
    {
        delete FChoix;
        FChoix = new TZov_ChoixPeriode(FFenetre.Vue());
        FChoix->OnChange = [this](QObject*) { ++FChangements; };
        FChoix->show();
    }
    // The host lays the chooser out at its preferred width.
    void Poser() { FChoix->setGeometry(10, 10, FChoix->LargeurSouhaitee(), FChoix->height()); }
    QStringList Codes() const
    {
        QStringList r;
        for (int i = 0; i < FChoix->Liste()->NbElements(); ++i)
            r << FChoix->Liste()->Element(i).Code;
        return r;
    }
    // Enters a date as a user would: focus, text, then Enter. setText() replaces the whole
    // content, so an empty string stands for a cleared field.
    void Valider(TZov_Date* d, const QString& texte)
    {
        d->Edit()->setFocus(Qt::OtherFocusReason);
        d->Edit()->setText(texte);
        QTest::keyClick(d->Edit(), Qt::Key_Return);
    }
};

TEST_F(ChoixPeriode, EntreesDansLOrdreEtSixMoisSeulementDemande)
{
    const QStringList sans = {"12M", "AN", "EXO", "TRI", "MOIS", "LIBRE"};
    EXPECT_EQ(Codes(), sans);
    EXPECT_EQ(FChoix->Liste()->Element(5).Libelle, QStringLiteral("Du … au …"));
    EXPECT_EQ(FChoix->Liste()->Valeur(), QStringLiteral("12M"));
    FChoix->Liste()->ChoisirCode(QStringLiteral("TRI"));
    // Choosing TRI counted as a change; starting again from 0 isolates what SetAvecSixMois() does.
    FChangements = 0;
    FChoix->SetAvecSixMois(true);
    EXPECT_EQ(Codes(), QStringList{"6M"} + sans);
    EXPECT_EQ(FChoix->Liste()->Element(0).Libelle, QStringLiteral("Les six derniers mois"));
    // The selection stays, and refilling the list is no change of the user's.
    EXPECT_EQ(FChoix->Liste()->Valeur(), QStringLiteral("TRI"));
    EXPECT_EQ(FChangements, 0);
}

TEST_F(ChoixPeriode, LargeursEtPlacesSelonLaDefinition)
{
    struct Cas {
        int Dpi, Liste, Date, Ecart;
    };
    for (const Cas c : {Cas{96, 200, 112, 6}, Cas{144, 300, 168, 9}}) {
        ForcerPixelsParPouce(c.Dpi);
        // Rebuilt after the density changes, so both rows start from a fresh chooser showing only
        // its list.
        Creer();
        Poser();
        EXPECT_EQ(FChoix->LargeurSouhaitee(), c.Liste) << c.Dpi;
        EXPECT_FALSE(FChoix->Du()->isVisible());
        FChoix->Liste()->ChoisirCode(QStringLiteral("LIBRE"));
        // Each date adds its own width and one gap: 200 + 2 * (112 + 6) = 436 at 96 dpi, and 300 +
        // 2 * (168 + 9) = 654 at 144.
        EXPECT_EQ(FChoix->LargeurSouhaitee(), c.Liste + 2 * (c.Date + c.Ecart)) << c.Dpi;
        // The preferred width has just grown, and the chooser does not take it by itself: the host
        // has to lay it out again before positions are read.
        Poser();
        EXPECT_EQ(FChoix->Liste()->geometry(), QRect(FChoix->width() - c.Liste, 0, c.Liste, FChoix->height()));
        // QRect::right() is the last pixel inside, hence the + 1. At 96 dpi the list starts at 236
        // and the end date covers 118 to 229, so 229 + 1 + 6 = 236.
        EXPECT_EQ(FChoix->Au()->geometry().right() + 1 + c.Ecart, FChoix->Liste()->x());
        EXPECT_EQ(FChoix->Du()->geometry().right() + 1 + c.Ecart, FChoix->Au()->x());
        EXPECT_EQ(FChoix->Au()->width(), c.Date);
        EXPECT_TRUE(FChoix->Du()->isVisible() && FChoix->Au()->isVisible());
    }
}

TEST_F(ChoixPeriode, DatesLibresPartentDeLaPeriodeMontree)
{
    FChoix->Liste()->ChoisirCode(QStringLiteral("AN"));
    ASSERT_EQ(FChangements, 1);
    FChoix->Liste()->ChoisirCode(QStringLiteral("LIBRE"));
    // Moving to free dates counts as a change even though the bounds stay those of the year just
    // shown.
    EXPECT_EQ(FChangements, 2);
    EXPECT_EQ(FChoix->Periode().Code, cpLibre);
    EXPECT_EQ(FChoix->Periode().Du.VersDate(), QDate(2026, 1, 1));
    EXPECT_EQ(FChoix->Periode().Au.VersDate(), QDate(2026, 12, 31));
    EXPECT_EQ(FChoix->Du()->Valeur().VersDate(), QDate(2026, 1, 1));
    EXPECT_EQ(FChoix->Au()->Valeur().VersDate(), QDate(2026, 12, 31));
}

TEST_F(ChoixPeriode, DatesValideesParEntree)
{
    FChoix->SetPeriode(TxPeriode::Par(cpLibre, DateHeure::Depuis(2026, 1, 1), DateHeure::Depuis(2026, 3, 31)));
    Poser();
    EXPECT_EQ(FChangements, 0);
    // A new first date applies at once.
    Valider(FChoix->Du(), QStringLiteral("01/02/2026"));
    EXPECT_EQ(FChangements, 1);
    EXPECT_EQ(FChoix->Periode().Du.VersDate(), QDate(2026, 2, 1));
    EXPECT_EQ(FChoix->Periode().Au.VersDate(), QDate(2026, 3, 31));
    QStringList boites;
    // The hook stands in for showing a modal dialog: it gathers the texts of the labels and
    // answers OK, so no box waits for a user.
    SurMontrerModal = [&boites](QDialog* d) {
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            if (!e->Texte().isEmpty())
                boites << e->Texte();
        return int(mrOk);
    };
    // An end before the start is refused as typed, never made one day: the
    // period stays, the field keeps what was typed and the keyboard.
    Valider(FChoix->Au(), QStringLiteral("15/01/2026"));
    EXPECT_EQ(FChangements, 1);
    EXPECT_EQ(FChoix->Periode().Au.VersDate(), QDate(2026, 3, 31));
    // The text typed and the period applied part ways here: the field reads 15 January while the
    // period still ends on 31 March.
    EXPECT_EQ(FChoix->Au()->ValeurSaisie().VersDate(), QDate(2026, 1, 15));
    EXPECT_TRUE(boites.contains(QStringLiteral("Au : date attendue à partir du 01/02/2026, où commence la période.")))
        << boites.join(u'|').toStdString();
    EXPECT_TRUE(FChoix->Au()->EnErreur());
    // Puts a valid end back, so the refusals that follow concern the start date alone.
    FChoix->Au()->Edit()->setText(QStringLiteral("31/03/2026"));
    // A text that is no date is refused, said in a box naming the field
    // (the field is compact and its host keeps no line for it) with the
    // keyboard back on it: nothing changes with the date it held before.
    for (const char* faux : {"32/13/xx", "32/13/2026", "30/02/2026"}) {
        // Emptied on each pass, or the box of the previous text would satisfy the check for this
        // one.
        boites.clear();
        Valider(FChoix->Du(), QString::fromLatin1(faux));
        EXPECT_EQ(FChangements, 1) << faux;
        EXPECT_EQ(FChoix->Periode().Du.VersDate(), QDate(2026, 2, 1)) << faux;
        EXPECT_EQ(FChoix->Du()->Message(), QStringLiteral("Du : date attendue")) << faux;
        EXPECT_TRUE(boites.contains(QStringLiteral("Du : date attendue."))) << faux << " " << boites.join(u'|').toStdString();
    }
    FChoix->Du()->Edit()->setText(QStringLiteral("01/02/2026"));
    // An emptied field is refused too, and changes nothing.
    const TxPeriode avant = FChoix->Periode();
    boites.clear();
    Valider(FChoix->Du(), QString());
    EXPECT_EQ(FChangements, 1);
    EXPECT_EQ(FChoix->Periode().Du.Jours(), avant.Du.Jours());
    EXPECT_EQ(FChoix->Periode().Au.Jours(), avant.Au.Jours());
    EXPECT_TRUE(boites.contains(QStringLiteral("Du : date attendue."))) << boites.join(u'|').toStdString();
    // The hook holds a reference to a local list, so it must be gone before the test returns.
    SurMontrerModal = nullptr;
}

// A host with a line under the dates says the refusal there, no box; the
// dates typed apply when it asks, the period before never computed again.
TEST_F(ChoixPeriode, LHoteDitLeRefusEtAppliqueLaSaisie)
{
    FChoix->SetPeriode(TxPeriode::Par(cpLibre, DateHeure::Depuis(2026, 1, 1), DateHeure::Depuis(2026, 3, 31)));
    Poser();
    QStringList refus, boites;
    // Called when the refusal changes, including when it is withdrawn; the text is then empty, as
    // the last check on this list shows.
    FChoix->OnRefus = [&](QObject*) { refus << FChoix->TexteRefus(); };
    SurMontrerModal = [&boites](QDialog*) {
        boites << QStringLiteral("boîte");
        return int(mrOk);
    };
    // The first four rows fail on the start date and the fifth on an empty end. In the last, both
    // dates read but the end, 15 January, falls before the start, 1 February.
    const struct {
        const char* Du;
        const char* Au;
        const char* Refus;
    } cas[] = {{"31/02/2026", "31/03/2026", "Du : date attendue."},
               {"12/13/26", "31/03/2026", "Du : date attendue."},
               {"abc", "31/03/2026", "Du : date attendue."},
               {"", "31/03/2026", "Du : date attendue."},
               {"01/02/2026", "", "Au : date attendue."},
               {"01/02/2026", "15/01/2026", "Au : date attendue à partir du 01/02/2026, où commence la période."}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Du) + " - " + c.Au);
        FChoix->Du()->Edit()->setText(QString::fromLatin1(c.Du));
        FChoix->Au()->Edit()->setText(QString::fromLatin1(c.Au));
        // Neither field gets an Enter: the call itself reads both texts, and one bad date is
        // enough to leave the period as it was.
        EXPECT_FALSE(FChoix->AppliquerSaisie());
        EXPECT_EQ(FChoix->TexteRefus(), QString::fromUtf8(c.Refus));
        EXPECT_EQ(FChangements, 0);
        EXPECT_EQ(FChoix->Periode().Du.VersDate(), QDate(2026, 1, 1));
    }
    EXPECT_TRUE(boites.isEmpty());
    // Dates that read apply once and withdraw the refusal.
    FChoix->Du()->Edit()->setText(QStringLiteral("01/02/2026"));
    FChoix->Au()->Edit()->setText(QStringLiteral("28/02/2026"));
    EXPECT_TRUE(FChoix->AppliquerSaisie());
    EXPECT_TRUE(FChoix->TexteRefus().isEmpty());
    EXPECT_EQ(FChangements, 1);
    EXPECT_EQ(FChoix->Periode().Du.VersDate(), QDate(2026, 2, 1));
    EXPECT_EQ(FChoix->Periode().Au.VersDate(), QDate(2026, 2, 28));
    // Applying the same dates again still succeeds, since they are valid, but raises no second
    // change.
    EXPECT_TRUE(FChoix->AppliquerSaisie());
    EXPECT_EQ(FChangements, 1) << "la même période ne se recalcule pas";
    ASSERT_FALSE(refus.isEmpty());
    EXPECT_TRUE(refus.last().isEmpty());
    SurMontrerModal = nullptr;
}

TEST_F(ChoixPeriode, LeProgrammeNeSignaleRien)
{
    FChoix->Memoriser = true;
    // Setting the period from code updates the list and the date fields without calling OnChange.
    FChoix->SetPeriode(TxPeriode::Par(cpLibre, DateHeure::Depuis(2026, 4, 1), DateHeure::Depuis(2026, 4, 30)));
    EXPECT_EQ(FChangements, 0);
    EXPECT_EQ(FChoix->Liste()->Valeur(), QStringLiteral("LIBRE"));
    // Asks whether the field would show if the chooser did, which leaves the state of the window
    // out of the answer.
    EXPECT_TRUE(FChoix->Du()->isVisibleTo(FChoix));
    EXPECT_EQ(FChoix->Du()->Valeur().VersDate(), QDate(2026, 4, 1));
    // A date validated while the kind is not free dates is ignored.
    FChoix->SetPeriode(TxPeriode::Par(cpMois));
    // Shown by hand, as free dates are no longer the chosen kind; the test can then validate a
    // date in a field that should not count.
    FChoix->Du()->show();
    Valider(FChoix->Du(), QStringLiteral("02/04/2026"));
    EXPECT_EQ(FChangements, 0);
    EXPECT_EQ(FChoix->Periode().Code, cpMois);
}

// Runs on the embedded test base with a session open. The session is closed before the parent's
// TearDown(), while the base is still in place.
class ChoixPeriodeMemorise : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    void TearDown() override
    {
        Session().Fermer();
        DefinirHorlogePeriode({});
        TestBaseEmbarquee::TearDown();
    }
};

TEST_F(ChoixPeriodeMemorise, RelueApresUneNouvelleConnexion)
{
    DefinirHorlogePeriode(DateHeure::Depuis(2026, 5, 14));
    // The row and the user opened below share the identifier 1, so the session refers to a user
    // the base knows.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (1, 'CM', 'Camille Martin')"));
    });
    TxUtilisateur u;
    u.Id = 1;
    u.Nom = QStringLiteral("Camille Martin");
    Session().Ouvrir(u);
    {
        TxFenetreEssai fenetre(900, 200);
        auto* choix = new TZov_ChoixPeriode(fenetre.Vue());
        choix->Memoriser = true;
        // Starts the free dates from the period shown; only the first bound is then changed, and
        // only that one is checked after the new login.
        choix->Liste()->ChoisirCode(QStringLiteral("LIBRE"));
        choix->Du()->Edit()->setFocus(Qt::OtherFocusReason);
        choix->Du()->Edit()->setText(QStringLiteral("03/03/2026"));
        QTest::keyClick(choix->Du()->Edit(), Qt::Key_Return);
    }
    Session().Fermer();
    Session().Ouvrir(u);
    // Read after the session has been closed and opened again for the same user, so the period
    // must have been kept outside the first session.
    const TxPeriode p = TxPeriode::Memorisee();
    EXPECT_EQ(p.Code, cpLibre);
    EXPECT_EQ(p.Du.VersDate(), QDate(2026, 3, 3));
}

} // namespace
