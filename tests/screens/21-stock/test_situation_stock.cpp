// The stock situation screen on a copy of the model: the day typed and its
// pause, the columns a user without purchase prices keeps, the buttons
// without a row, and a row that opens its movements.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/SituationStock.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Turns a displayed number back into a double: spaces and the narrow no-break space U+202F go, the
// comma becomes a point, so "1 234,5" gives 1234.5. The text is taken by value, so the caller's
// copy is untouched. An empty text gives 0.
double Nombre(QString t)
{
    t.remove(u' ').remove(QChar(0x202F)).replace(u',', u'.');
    return t.toDouble();
}

// A day counted from the machine's own date and written as a person types it. The screen compares
// with the real today, so a fixed date could not stand for "today" or "in three days".
QString Jour(int decalage) { return QDate::currentDate().addDays(decalage).toString(QStringLiteral("dd/MM/yyyy")); }

TEST(SituationStockRegles, JourTape)
{
    // Today is passed in as an argument, so the results do not depend on the day the test runs.
    const DateHeure aujourdhui = DateHeure::Depuis(2026, 5, 10);
    const struct {
        const char* Texte;
        bool Lu;
        double Jour; // 0: today
    } cas[] = {
        {"", true, 0},
        {"  ", true, 0},
        {"10/05/2026", true, 0},
        {"11/05/2026", true, 0},
        {"09/05/2026", true, DateHeure::Depuis(2026, 5, 9).Jours()},
        {"abc", false, 0},
    };
    for (const auto& c : cas) {
        // Starts from a date no case expects. When 0 is expected, the function must have written
        // it; a variable left untouched would fail.
        DateHeure j = DateHeure::Depuis(2000, 1, 1);
        EXPECT_EQ(LireJourSituation(QString::fromLatin1(c.Texte), aujourdhui, j), c.Lu) << c.Texte;
        // The day is compared only when the text was read; for "abc" only the refusal counts.
        if (c.Lu)
            EXPECT_DOUBLE_EQ(j.Jours(), c.Jour) << c.Texte;
    }
    // An empty DateHeure means today, the same convention as the 0 in the table above.
    EXPECT_EQ(ModeSituation(DateHeure()),
              QStringLiteral("La situation d'aujourd'hui. La valeur suit la valorisation de chaque article : PAMP, ou dernier "
                             "prix d'achat."));
    // The time of 15:00 does not show: a past situation is always worded as that of the evening.
    EXPECT_TRUE(ModeSituation(DateHeure::Depuis(2026, 5, 9, 15)).startsWith(QStringLiteral("Le stock du 09/05/2026 au soir, ")));
}

// Hosts the situation screen and, when a button opens another screen, the movements list in a
// second window. Both hooks write into the fixture: FBoites for the messages, FEcrans for the keys
// of the screens asked for.
class EcranSituation : public StockPieces {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    QStringList FEcrans;
    // Separate from FFenetre, so the situation screen stays alive while the movements list it
    // opened is examined.
    std::unique_ptr<TxFenetreEssai> FFenetreMouvements;
    // Null until SurOuvrirEcran has run, so tests check it before use.
    TxVueMouvements* FMouvements = nullptr;

    void SetUp() override
    {
        StockPieces::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        Ouvrir(true);
        // Records the dialog's texts and answers mrOk instead of waiting for a click.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrOk;
        };
        // The shell opens the movements list, which takes the filters handed over.
        SurOuvrirEcran = [this](const QString& cle) {
            // The movements list is built whatever the key, so a test must check the key in
            // FEcrans as well.
            FEcrans << cle;
            FFenetreMouvements = std::make_unique<TxFenetreEssai>(1200, 600);
            FMouvements = new TxVueMouvements;
            FMouvements->SetCle(cle);
            FFenetreMouvements->Montrer(FMouvements);
            FMouvements->Activer();
        };
    }
    void TearDown() override
    {
        // Both windows go before the hooks are cleared and the session closed, so their views
        // never outlive what they rely on.
        FFenetre.reset();
        FFenetreMouvements.reset();
        SurMontrerModal = nullptr;
        SurOuvrirEcran = nullptr;
        Session().Fermer();
        StockPieces::TearDown();
    }
    // Also called inside a test to change user, hence the Fermer first. Options are set after the
    // session opens and left at their defaults, which give the plain user no access to purchase
    // prices. A screen built earlier should be rebuilt with Ecran.
    static void Ouvrir(bool admin)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = admin ? QStringLiteral("ADMIN") : QStringLiteral("VENDEUR");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        Session().DefinirOptions(TxOptionsFines{});
    }
    TxVueSituationStock* Ecran()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 700);
        auto* v = new TxVueSituationStock;
        v->SetCle(QStringLiteral("STOCKS.SITUATION"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Types into the field as a person does, then lets the pause run out.
    static void Taper(TxVueSituationStock* v, const QString& texte)
    {
        // The old text is removed first, or the new keys would be added to it.
        v->DtDate()->Edit()->selectAll();
        v->DtDate()->Edit()->del();
        QTest::keyClicks(v->DtDate()->Edit(), texte);
        // Typing must only start the countdown, not apply the day at once.
        EXPECT_TRUE(v->Minuterie()->isActive());
        EXPECT_EQ(v->Minuterie()->interval(), TxVueSituationStock::DelaiDate);
        // Polls and goes on as soon as the timer stops; ten times the delay is just the upper
        // limit on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!v->Minuterie()->isActive(), 10 * TxVueSituationStock::DelaiDate);
        QCoreApplication::processEvents();
    }
};

TEST_F(EcranSituation, LeJourTapeSAppliqueApresLaPause)
{
    const int32_t a = Article("VIS");
    Entrer(a, D1, 4);
    TxVueSituationStock* v = Ecran();
    // Taken from ModeSituation rather than copied, as its wording is already pinned in JourTape.
    const QString aujourdhui = ModeSituation(DateHeure());
    EXPECT_EQ(v->EtiMode()->Texte(), aujourdhui);
    ASSERT_TRUE(v->Source()->Charge());
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    EXPECT_EQ(Nombre(v->Source()->Valeur(0, QStringLiteral("PHYSIQUE"))), 4) << v->Source()->Valeur(0, QStringLiteral("PHYSIQUE")).toStdString();

    // Today or later: today.
    for (int d : {0, 3}) {
        // Jour(0) is today and Jour(3) lies ahead; both give an empty AuSoir, the mark of the
        // current situation.
        Taper(v, Jour(d));
        EXPECT_TRUE(v->AuSoir().EstVide()) << d;
        EXPECT_EQ(v->EtiMode()->Texte(), aujourdhui);
    }
    // Before the stock came in: nothing that evening.
    Taper(v, QStringLiteral("01/03/2026"));
    EXPECT_EQ(v->AuSoir(), DateHeure::Depuis(2026, 3, 1));
    EXPECT_TRUE(v->EtiMode()->Texte().startsWith(QStringLiteral("Le stock du 01/03/2026 au soir, "))) << v->EtiMode()->Texte().toStdString();
    ASSERT_TRUE(v->Source()->Charge());
    // The evening's keys, like today's, read no movement.
    QVariantList valeurs;
    EXPECT_FALSE(v->Source()->RequeteCles(valeurs).contains(QStringLiteral("MOUVEMENTS_STOCK")));
    // The row is still listed, with a quantity of 0: the article has stock today but had none that
    // evening.
    EXPECT_EQ(Nombre(v->Source()->Valeur(0, QStringLiteral("PHYSIQUE"))), 0);
    // Reservations are left blank for a past evening, not shown as 0.
    EXPECT_TRUE(v->Source()->Valeur(0, QStringLiteral("RESERVE")).isEmpty());
    // After it came in: that evening's quantity.
    Taper(v, QStringLiteral("05/03/2026"));
    ASSERT_TRUE(v->Source()->Charge());
    // The entry falls between the evenings of 1 and 5 March, so the quantity goes from 0 to 4.
    EXPECT_EQ(Nombre(v->Source()->Valeur(0, QStringLiteral("PHYSIQUE"))), 4);
    Taper(v, QStringLiteral("01/03/2026"));
    // The same day again reloads nothing: the source stays the one built.
    const TxSourceListe* source = v->Source();
    // Called directly, without the pause. 18:00 on 1 March is still 1 March, the day already
    // shown.
    v->AppliquerDate(DateHeure::Depuis(2026, 3, 1, 18));
    EXPECT_EQ(v->Source(), source);
    // Not a date: the situation shown stays.
    Taper(v, QStringLiteral("abc"));
    // Text that is no date changes neither the day nor the source, though the pause has run out.
    EXPECT_EQ(v->AuSoir(), DateHeure::Depuis(2026, 3, 1));
    EXPECT_EQ(v->Source(), source);
    // Emptied: today again.
    v->DtDate()->Edit()->selectAll();
    // Taper cannot be used for this: with an empty text it would send no key. Delete on the
    // selection is a real key stroke, and the wait is repeated here.
    QTest::keyClick(v->DtDate()->Edit(), Qt::Key_Delete);
    QTRY_VERIFY_WITH_TIMEOUT(!v->Minuterie()->isActive(), 10 * TxVueSituationStock::DelaiDate);
    EXPECT_TRUE(v->AuSoir().EstVide());
    EXPECT_EQ(v->EtiMode()->Texte(), aujourdhui);
}

TEST_F(EcranSituation, SansLeDroitAuxPrixDAchat)
{
    const QStringList prix = {"PAMP", "DERNIER_PA", "VALORISATION", "VALEUR"};
    for (bool admin : {true, false}) {
        // The user is changed before Ecran builds a new view, so that its columns are chosen for
        // that user.
        Ouvrir(admin);
        TxVueSituationStock* v = Ecran();
        // With admin the column must exist, without it must be absent from the source altogether,
        // not merely hidden.
        for (const QString& c : prix)
            EXPECT_EQ(v->Source()->Colonne(c) != nullptr, admin) << c.toStdString() << admin;
        EXPECT_NE(v->Source()->Colonne(QStringLiteral("PHYSIQUE")), nullptr);
        EXPECT_NE(v->Source()->Colonne(QStringLiteral("DERNIER_MVT")), nullptr);
    }
}

// The rows of one article by range value differ by their range only: it shows.
TEST_F(EcranSituation, LaGammeSeVoit)
{
    Ouvrir(true);
    TxVueSituationStock* v = Ecran();
    const TxColonneListe* gamme = v->Source()->Colonne(QStringLiteral("GAMME"));
    ASSERT_NE(gamme, nullptr);
    EXPECT_TRUE(gamme->Visible);
}

TEST_F(EcranSituation, LesBoutonsSansLigneEtUneLigneOuverte)
{
    TxVueSituationStock* v = Ecran();
    // No stock has been entered yet, so no row can be selected.
    ASSERT_EQ(v->Source()->NbLignes(), 0);
    for (const char* cle : {"SIT_MOUVEMENTS", "SIT_ARTICLE"}) {
        FBoites.clear();
        // The action counts as handled even without a row: it answers with a message.
        EXPECT_TRUE(v->ExecuterAction(QString::fromLatin1(cle)));
        ASSERT_EQ(FBoites.size(), 1) << cle;
        EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Choisissez d'abord une ligne."))) << cle;
    }
    EXPECT_TRUE(FEcrans.isEmpty());

    const int32_t a = Article("VIS");
    Entrer(a, D1, 4);
    Entrer(a, D2, 2);
    Entrer(Article("ECROU"), D2, 1);
    // The screen was built while empty, so it has to read again to see the entries.
    v->Rafraichir();
    QCoreApplication::processEvents();
    ASSERT_EQ(v->Source()->NbLignes(), 3);
    int ligne = -1;
    // Both conditions are needed: the rows are VIS in D1, VIS in D2 and ECROU in D2, so neither
    // the article nor the depot alone picks one.
    for (int i = 0; i < 3; ++i)
        if (v->Source()->Valeur(i, QStringLiteral("ARTICLE")) == QLatin1String("VIS")
            && v->Source()->Valeur(i, QStringLiteral("DEPOT")) == QLatin1String("D2"))
            ligne = i;
    ASSERT_GE(ligne, 0);
    v->Grille()->AllerA(ligne);
    EXPECT_TRUE(v->ExecuterAction(QStringLiteral("SIT_MOUVEMENTS")));
    // Exactly one key: the earlier attempts without a row opened nothing.
    ASSERT_EQ(FEcrans, QStringList{QStringLiteral("STOCKS.MOUVEMENTS")});
    ASSERT_NE(FMouvements, nullptr);
    // The movements list takes the article as its own choice, the depot as a filter.
    EXPECT_EQ(FMouvements->IdArticle(), a);
    // The leading "=" asks for the exact code, and the filter is set on the column itself.
    EXPECT_EQ(FMouvements->Source()->Colonne(QStringLiteral("DEPOT"))->Filtre, QStringLiteral("=D2"));
}

} // namespace
