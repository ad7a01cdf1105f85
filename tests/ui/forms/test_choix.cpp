// Pick dialogs driven through their real widgets on a copy of the model:
// width, the F parameter, the highlight kept across refreshes, free entry,
// the word search and its fall-back, errors of a later refresh; the currency
// caption and dialog.
#include "core/Connexion.h"
#include "data/reference/Fournisseurs.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Choix.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Six rows A1..C6 whose code holds the filter.
const QString Six = QStringLiteral(
    "SELECT ID, CODE, LIB FROM (SELECT 1 AS ID, 'AB1' AS CODE, 'Un' AS LIB FROM RDB$DATABASE "
    "UNION ALL SELECT 2, 'AB2', 'Deux' FROM RDB$DATABASE UNION ALL SELECT 3, 'AB3', 'Trois' FROM RDB$DATABASE "
    "UNION ALL SELECT 4, 'AC4', 'Quatre' FROM RDB$DATABASE UNION ALL SELECT 5, 'AC5', 'Cinq' FROM RDB$DATABASE "
    "UNION ALL SELECT 6, 'AC6', ' Six ' FROM RDB$DATABASE) WHERE (UPPER(CODE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY ID");

class Choix : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    QStringList FBoites;
    QStringList FErreurs;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxReferences::Vider();
        TxApplication::DefinirGestionnaire([this](const std::exception&, const QString& m) { FErreurs << m; });
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        TxApplication::DefinirGestionnaire({});
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    static QStringList Textes(QWidget* d)
    {
        QStringList t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        return t;
    }
};

TEST_F(Choix, LargeurEtParametreF)
{
    EXPECT_EQ(xLargeurChoix({140, 320, 140}), 660);
    EXPECT_EQ(xLargeurChoix({100}), 660);
    EXPECT_EQ(xLargeurChoix({400, 400, 400}), 1260);
    EXPECT_EQ(xLargeurChoix({1000, 1000}), 1560); // the work area less 40
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Fournisseur"), QStringLiteral("SELECT 1, CAST(:F AS VARCHAR(250)) FROM RDB$DATABASE"),
                    {QStringLiteral("Code")}, {140, 320, 140}, QStringLiteral("  garage du pont "), o);
    EXPECT_EQ(p.Fenetre()->width(), 660);
    ASSERT_EQ(p.Lignes().size(), 1);
    EXPECT_EQ(p.Lignes()[0].Code, QStringLiteral("%GARAGE DU PONT%"));
    // Only a to z are upper-cased; the caret at the end.
    EXPECT_EQ(xParametreChoix(QStringLiteral(" garçon é ")), QStringLiteral("%GARçON é%"));
    EXPECT_EQ(p.Filtre()->Edit()->cursorPosition(), p.Filtre()->Edit()->text().size());
    // Fewer than four columns: no label, no detail.
    EXPECT_TRUE(p.Lignes()[0].Libelle.isEmpty());
    EXPECT_TRUE(p.Lignes()[0].Detail.isEmpty());
}

TEST_F(Choix, SurbrillanceGardeeOuRameneeALaDerniere)
{
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Code"), Six, {}, {140, 320}, QString(), o);
    ASSERT_EQ(p.Lignes().size(), 6);
    EXPECT_EQ(p.Courante(), 0);
    EXPECT_EQ(p.Lignes()[5].Libelle, QStringLiteral("Six")); // trimmed
    p.Liste()->setCurrentRow(4);
    p.Filtre()->SetTexte(QStringLiteral("a"));
    EXPECT_TRUE(p.Minuterie()->isActive());
    p.Vidanger();
    EXPECT_EQ(p.Courante(), 4); // long enough: the same index
    p.Filtre()->SetTexte(QStringLiteral("ab"));
    p.Vidanger();
    ASSERT_EQ(p.Lignes().size(), 3);
    EXPECT_EQ(p.Courante(), 2); // a shorter list: its last row
    // Down within 250 ms reads the list first, then moves.
    p.Filtre()->Focaliser();
    p.Liste()->setCurrentRow(0);
    Taper(p.Filtre()->Edit(), QStringLiteral("3"));
    QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Down);
    EXPECT_FALSE(p.Minuterie()->isActive());
    ASSERT_EQ(p.Lignes().size(), 1);
    EXPECT_EQ(p.Courante(), 0);
    // Nothing found: "Choisir" does nothing.
    p.Filtre()->SetTexte(QStringLiteral("zz"));
    p.Vidanger();
    EXPECT_EQ(p.Courante(), -1);
    auto* choisir = p.Fenetre()->findChild<TZov_Bouton*>(QStringLiteral("Choisir"));
    ASSERT_TRUE(choisir);
    EXPECT_FALSE(choisir->isEnabled());
    p.Choisir();
    EXPECT_EQ(p.Fenetre()->result(), 0);
    p.Filtre()->SetTexte(QStringLiteral("ab"));
    p.Vidanger();
    EXPECT_TRUE(choisir->isEnabled());
}

// The customers' chooser: a long code shows whole, its column taking what
// the name and town columns leave; a click on a title sorts by that
// column (French order, accents and case aside), a second the other way,
// the highlighted row kept.
TEST_F(Choix, CodesEntiersEtTriParLaColonneCliquee)
{
    const QString sql = QStringLiteral(
        "SELECT ID, CODE, NOM, VILLE FROM (SELECT 1 AS ID, 'AMBULANCES-ESSAI' AS CODE, 'Ambulances de l''Essai' AS NOM, "
        "'Exempleville' AS VILLE FROM RDB$DATABASE UNION ALL SELECT 2, 'BOULANGERIE-PAIN', 'Émile Boulangerie', 'Essaiville' "
        "FROM RDB$DATABASE UNION ALL SELECT 3, 'DUPRE', 'eric Dupré', 'Arras' FROM RDB$DATABASE) "
        "WHERE UPPER(CODE) LIKE CAST(:F AS VARCHAR(250)) ORDER BY ID");
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Client"), sql, {QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Ville")},
                    {110, 230, 150}, QString(), o);
    ASSERT_EQ(p.Lignes().size(), 3);
    // The widest code, bold, within its column; the other columns keep what they show.
    const QFontMetrics gras(PolicePour(Polices().Nom, Polices().Taille, true, 96));
    const QFontMetrics normal(PolicePour(Polices().Nom, Polices().Taille, false, 96));
    EXPECT_GE(p.Largeurs()[0] - 8, gras.horizontalAdvance(QStringLiteral("BOULANGERIE-PAIN")));
    EXPECT_GE(p.Largeurs()[1] - 8, normal.horizontalAdvance(QStringLiteral("Ambulances de l'Essai")));
    EXPECT_EQ(p.Largeurs()[0] + p.Largeurs()[1] + p.Largeurs()[2], 110 + 230 + 150);
    ASSERT_TRUE(p.Entete(0) && p.Entete(1));
    EXPECT_EQ(p.Entete(1)->x(), 30 + p.Largeurs()[0]);

    const auto noms = [&p] {
        QStringList r;
        for (const TxLigneChoix& l : p.Lignes())
            r << l.Colonnes.value(1);
        return r;
    };
    p.Liste()->setCurrentRow(2); // DUPRE
    QTest::mouseClick(p.Entete(1), Qt::LeftButton);
    EXPECT_EQ(noms(), (QStringList{QStringLiteral("Ambulances de l'Essai"), QStringLiteral("Émile Boulangerie"),
                                   QStringLiteral("eric Dupré")}));
    EXPECT_EQ(p.Lignes()[p.Courante()].Code, QStringLiteral("DUPRE"));
    EXPECT_EQ(p.Entete(1)->Texte(), QStringLiteral("Nom ▲"));
    QTest::mouseClick(p.Entete(1), Qt::LeftButton);
    EXPECT_EQ(noms().first(), QStringLiteral("eric Dupré"));
    EXPECT_EQ(p.Entete(1)->Texte(), QStringLiteral("Nom ▼"));
    // A new reading keeps the order chosen.
    p.Filtre()->SetTexte(QStringLiteral("u"));
    p.Vidanger();
    EXPECT_EQ(noms(), (QStringList{QStringLiteral("eric Dupré"), QStringLiteral("Émile Boulangerie"),
                                   QStringLiteral("Ambulances de l'Essai")}));
    QTest::mouseClick(p.Entete(2), Qt::LeftButton);
    EXPECT_EQ(p.Lignes().first().Colonnes.value(2), QStringLiteral("Arras"));
    EXPECT_EQ(p.Entete(1)->Texte(), QStringLiteral("Nom"));
}

TEST_F(Choix, ResultatsEtSaisieLibre)
{
    // Enter: the highlighted row, the check box read back.
    SurMontrerModal = [](QDialog* d) {
        auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"));
        liste->setCurrentRow(1);
        d->findChild<TZov_Case*>()->SetCoche(true);
        return mrOk;
    };
    TxLigneChoix l;
    TxOptionsChoix o;
    o.LibelleCase = QStringLiteral("Voir les inactifs");
    o.Indication = QStringLiteral("Aide");
    EXPECT_TRUE(xChoisirAvecOptions(QStringLiteral("Code"), Six, {QStringLiteral("Code")}, {140, 320}, l, QString(), o));
    EXPECT_EQ(l.Id, 2);
    EXPECT_EQ(l.Code, QStringLiteral("AB2"));
    EXPECT_EQ(l.Colonnes, QStringList({QStringLiteral("AB2"), QStringLiteral("Deux")}));
    EXPECT_TRUE(o.CaseCochee);
    EXPECT_FALSE(o.Libre);

    // Free entry: true, Libre, an empty row and the trimmed text, even with a row highlighted.
    SurMontrerModal = [](QDialog* d) {
        d->findChild<TZov_Champ*>(QStringLiteral("Filtre"))->SetTexte(QStringLiteral("  Pièce libre  "));
        EXPECT_NE(d->findChild<TZov_Bouton*>(QStringLiteral("Libre")), nullptr);
        return mrYes; // the free-entry button's result
    };
    TxOptionsChoix libre;
    libre.LibelleLibre = QStringLiteral("Prendre le texte tapé");
    EXPECT_TRUE(xChoisirAvecOptions(QStringLiteral("Code"), Six, {}, {140}, l, QString(), libre));
    EXPECT_TRUE(libre.Libre);
    EXPECT_EQ(libre.TexteLibre, QStringLiteral("Pièce libre"));
    EXPECT_EQ(l.Id, 0);
    EXPECT_TRUE(l.Colonnes.isEmpty());

    // Cancel leaves the row as given; Enter on nothing found answers false.
    l.Id = 77;
    SurMontrerModal = [](QDialog*) { return mrCancel; };
    EXPECT_FALSE(xChoisir(QStringLiteral("Code"), Six, l));
    EXPECT_EQ(l.Id, 77);
    SurMontrerModal = [](QDialog*) { return mrOk; };
    EXPECT_FALSE(xChoisir(QStringLiteral("Code"), Six, l, QStringLiteral("rien")));
    EXPECT_EQ(l.Id, 77);
}

// Enter right after typing, before the list read what was typed: its rows
// are read first; several answer: they show, nothing is taken, and the next
// Enter takes the highlighted one; a single one is taken at once.
TEST_F(Choix, EntreeJusteApresLaFrappeMontreToutesLesReponses)
{
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Code"), Six, {}, {140, 320}, QString(), o);
    p.Fenetre()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.Fenetre()));
    QTimer::singleShot(0, p.Fenetre(), [&p] {
        p.Filtre()->Focaliser();
        Taper(p.Filtre()->Edit(), QStringLiteral("ab"));
        ASSERT_TRUE(p.Minuterie()->isActive());
        QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Return);
        // Read, not taken: AB1 to AB3 show, the window stays.
        EXPECT_FALSE(p.Minuterie()->isActive());
        EXPECT_EQ(p.Lignes().size(), 3);
        EXPECT_TRUE(p.Fenetre()->isVisible());
        QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Down);
        QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(p.Fenetre()->exec(), mrOk);
    ASSERT_EQ(p.Courante(), 1);
    EXPECT_EQ(p.Lignes()[1].Code, QStringLiteral("AB2"));

    TxPiloteChoix un(QStringLiteral("Code"), Six, {}, {140, 320}, QString(), o);
    un.Fenetre()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(un.Fenetre()));
    QTimer::singleShot(0, un.Fenetre(), [&un] {
        un.Filtre()->Focaliser();
        Taper(un.Filtre()->Edit(), QStringLiteral("c6"));
        QTest::keyClick(un.Filtre()->Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(un.Fenetre()->exec(), mrOk);
    ASSERT_EQ(un.Lignes().size(), 1);
    EXPECT_EQ(un.Lignes()[un.Courante()].Code, QStringLiteral("AC6"));
}

// Two Leroux, the one whose code is the typed text listed second: once the
// rows are read it is the current one, so that Enter takes the row shown;
// a row the person moved to stays current when the list is read again.
TEST_F(Choix, LaLigneCouranteEstCelleQueLeTexteNomme)
{
    const QString sql = QStringLiteral(
        "SELECT ID, CODE, NOM FROM (SELECT 1 AS ID, 'CLI0000001' AS CODE, 'Leroux Martin' AS NOM FROM RDB$DATABASE "
        "UNION ALL SELECT 2, 'LEROUX', 'Thomas Leroux' FROM RDB$DATABASE UNION ALL SELECT 3, 'DUPRE', 'Arnaud Dupré' FROM RDB$DATABASE) "
        "WHERE UPPER(CODE || ' ' || NOM) LIKE CAST(:F AS VARCHAR(250)) ORDER BY ID");
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Client"), sql, {}, {140, 320}, QString(), o);
    p.Fenetre()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.Fenetre()));
    p.Filtre()->Focaliser();
    Taper(p.Filtre()->Edit(), QStringLiteral("leroux"));
    p.Vidanger();
    ASSERT_EQ(p.Lignes().size(), 2);
    ASSERT_GE(p.Courante(), 0);
    EXPECT_EQ(p.Lignes()[p.Courante()].Code, QStringLiteral("LEROUX")) << "la ligne montrée est celle qu'Entrée prend";
    // Moved to by the person, the first stays current when read again.
    QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Up);
    EXPECT_EQ(p.Courante(), 0);
    p.Rafraichir();
    EXPECT_EQ(p.Courante(), 0);
    QTimer::singleShot(0, p.Fenetre(), [&p] { QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Return); });
    EXPECT_EQ(p.Fenetre()->exec(), mrOk);
    EXPECT_EQ(p.Lignes()[p.Courante()].Code, QStringLiteral("CLI0000001"));
    // Nothing named: the list keeps its row and Enter gives it the keyboard.
    TxPiloteChoix q(QStringLiteral("Client"), sql, {}, {140, 320}, QString(), o);
    q.Fenetre()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(q.Fenetre()));
    QApplication::setActiveWindow(q.Fenetre());
    q.Filtre()->Focaliser();
    Taper(q.Filtre()->Edit(), QStringLiteral("lero"));
    q.Vidanger();
    EXPECT_EQ(q.Courante(), 0);
    EXPECT_FALSE(q.EntreeChoisit());
    EXPECT_TRUE(q.Liste()->hasFocus());
}

TEST_F(Choix, RechercheParMotsPuisLike)
{
    int appels = 0;
    // The word search answers with rows: they replace the LIKE search.
    TxSqlSelon mots = [&](const QString& t) {
        ++appels;
        EXPECT_EQ(t, QStringLiteral("ab"));
        return QStringLiteral("SELECT 9, 'MOT' FROM RDB$DATABASE");
    };
    auto lignes = xLignesChoix(Six, mots, QStringLiteral(" ab "));
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_EQ(lignes[0].Code, QStringLiteral("MOT"));
    EXPECT_EQ(appels, 1);
    // Finding nothing, failing, or building nothing: the LIKE search.
    for (const TxSqlSelon& f : {TxSqlSelon([](const QString&) { return QStringLiteral("SELECT 9, 'MOT' FROM RDB$DATABASE WHERE 1 = 0"); }),
                                TxSqlSelon([](const QString&) { return QStringLiteral("SELECT FAUX FROM NULLE_PART"); }),
                                TxSqlSelon([](const QString&) -> QString { throw EZov(QStringLiteral("x")); }),
                                TxSqlSelon([](const QString&) { return QString(); })})
        EXPECT_EQ(xLignesChoix(Six, f, QStringLiteral("ab")).size(), 3);
    // The caller's own errors reach the caller.
    EXPECT_ANY_THROW(xLignesChoix(QStringLiteral("SELECT FAUX FROM NULLE_PART"), {}, QString()));
}

TEST_F(Choix, MotsDesTiersEnFirebird3)
{
    TxFicheTiers t;
    TxExtFournisseur x;
    TxFournisseurs::Nouveau(t, x);
    t.Code = QStringLiteral("F901");
    ASSERT_FALSE(t.Adresses.isEmpty());
    t.Adresses[0].Nom = QStringLiteral("Garage du Pont");
    t.Adresses[0].Ville = QStringLiteral("Nancy");
    const int32_t id = TxFournisseurs::Enregistrer(t, x);
    // A customer of the same name: in the word index, never in a supplier pick.
    TxFicheTiers c = TxTiers::Nouveau(TxTiers::TypeClient, QStringLiteral("CLI"));
    c.Adresses[0].Nom = QStringLiteral("Garage du Pont");
    Connexion().DansTransaction([&] { TxTiers::Enregistrer(c, TxTiers::TypeClient); });
    const QString sql = QStringLiteral(
        "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE FROM V_FOURNISSEURS V WHERE (UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) "
        "OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250))) ORDER BY V.NOM");
    // Two words, in another order than the name: only the word index finds it,
    // read from the ids (a left join, the unmatched ids left out).
    const QString mots = xSqlTiersSelon(sql, QStringLiteral("V"))(QStringLiteral("pont gar"));
    EXPECT_TRUE(mots.contains(QStringLiteral(" XM LEFT JOIN V_FOURNISSEURS V ON V.ID_TIERS = XM.ID_TIERS WHERE V.ID_TIERS IS NOT NULL AND 1 = 1")))
        << mots.toStdString();
    const auto l = xLignesChoix(sql, xSqlTiersSelon(sql, QStringLiteral("V")), QStringLiteral("pont gar"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Id, id);
    EXPECT_EQ(l[0].Libelle, QStringLiteral("Garage du Pont"));
    EXPECT_TRUE(xLignesChoix(sql, {}, QStringLiteral("pont gar")).isEmpty());
}

TEST_F(Choix, ErreurDUnRafraichissementPlusTard)
{
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Code"), QStringLiteral("SELECT 1, CAST(:F AS VARCHAR(4)) FROM RDB$DATABASE"), {}, {140}, QString(), o);
    ASSERT_EQ(p.Lignes().size(), 1);
    p.Filtre()->SetTexte(QStringLiteral("abcdef"));
    // The timer fires; the value no longer fits.
    EXPECT_TRUE(Attendre([this] { return !FErreurs.isEmpty(); }));
    EXPECT_EQ(FErreurs.size(), 1);
    ASSERT_EQ(p.Lignes().size(), 1);
    EXPECT_EQ(p.Lignes()[0].Code, QStringLiteral("%%"));
    EXPECT_EQ(p.Liste()->count(), 1);
}

TEST_F(Choix, Devises)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE, SYMBOLE) VALUES ('EUR', 'Euro', '€') MATCHING (CODE)"));
    });
    EXPECT_EQ(xLibelleDevise(QStringLiteral(" EUR ")), QStringLiteral("€  EUR"));
    EXPECT_EQ(xLibelleDevise(QStringLiteral(" XYZ ")), QStringLiteral("XYZ"));
    EXPECT_EQ(xLibelleDevise(QStringLiteral("  ")), QString());

    // One currency: no dialog, the information names it.
    SurMontrerModal = [this](QDialog* d) {
        FBoites << Textes(d).join(u'|');
        EXPECT_EQ(d->findChild<TZov_ListeDeroulante*>(), nullptr);
        return mrOk;
    };
    QString devise = QStringLiteral("EUR");
    EXPECT_FALSE(xChoisirDeviseFiche(devise));
    ASSERT_EQ(FBoites.size(), 1);
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Le dossier ne gère qu'une devise : €  EUR."))) << FBoites[0].toStdString();

    Connexion().DansTransaction([] {
        // The model ships the Swiss franc inactive.
        Connexion().Executer(QStringLiteral("UPDATE DEVISES SET ACTIF = TRUE WHERE CODE = 'CHF'"));
    });
    TxReferences::Vider();
    SurMontrerModal = [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Devise de la fiche"));
        d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Devise"))->ChoisirCode(QStringLiteral("CHF"));
        return mrOk;
    };
    EXPECT_TRUE(xChoisirDeviseFiche(devise));
    EXPECT_EQ(devise, QStringLiteral("CHF"));
    // The one already set: false.
    EXPECT_FALSE(xChoisirDeviseFiche(devise));
}

} // namespace

// A click on the row cut by the bottom edge chooses it where it stands,
// also once the double-click delay has passed: the row under the mouse
// stays the one chosen.
TEST_F(Choix, UnClicSurLaLigneCoupeeNeDefilePas)
{
    const QString trente = QStringLiteral(
        "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 30) "
        "SELECT I, 'ART' || LPAD(I, 2, '0'), 'Article ' || I FROM N WHERE 'ART' || LPAD(I, 2, '0') LIKE CAST(:F AS VARCHAR(250)) "
        "ORDER BY I");
    TxOptionsChoix o;
    TxPiloteChoix p(QStringLiteral("Choisir un article"), trente, {}, {140, 320}, QString(), o);
    ASSERT_EQ(p.Lignes().size(), 30);
    p.Fenetre()->show();
    QCoreApplication::processEvents();
    TZov_Liste* l = p.Liste();
    const QRect vue = l->viewport()->rect();
    int coupee = -1;
    for (int i = 0; i < l->count() && coupee < 0; ++i) {
        const QRect r = l->visualItemRect(l->item(i));
        if (r.top() < vue.bottom() && r.bottom() > vue.bottom())
            coupee = i;
    }
    ASSERT_GT(coupee, 0);
    const int haut = l->verticalScrollBar()->value();
    const QPoint point(l->visualItemRect(l->item(coupee)).center().x(), vue.bottom() - 1);
    ASSERT_EQ(l->indexAt(point).row(), coupee);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, point);
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(p.Courante(), coupee);
    EXPECT_EQ(l->verticalScrollBar()->value(), haut);
    EXPECT_EQ(l->indexAt(point).row(), coupee);
    // The keyboard still brings the highlighted row into view.
    QTest::keyClick(p.Filtre()->Edit(), Qt::Key_Down);
    EXPECT_EQ(p.Courante(), coupee + 1);
    EXPECT_GT(l->verticalScrollBar()->value(), haut);
}

// The engine writes its decimals with a point: the chooser's rows show the
// house's number format, and a row's code stays the engine's text.
TEST_F(Choix, NombresDesLignesEnFrancais)
{
    const QVector<TxLigneChoix> lignes = xLignesChoix(
        QStringLiteral("SELECT 7, CAST(5 AS NUMERIC(15,2)), CAST(14.8377 AS NUMERIC(18,4)), CAST(-1234.5 AS NUMERIC(18,2)), "
                       "CAST(5.2 AS DOUBLE PRECISION), CAST(1234567.25 AS DOUBLE PRECISION), 42, NULL FROM RDB$DATABASE"),
        {}, QString());
    ASSERT_EQ(lignes.size(), 1);
    const QStringList attendus = {QStringLiteral("5,00"), QStringLiteral("14,8377"), QStringLiteral("-1\u00A0234,50"),
                                  QStringLiteral("5,2"), QStringLiteral("1\u00A0234\u00A0567,25"), QStringLiteral("42"),
                                  QString()};
    EXPECT_EQ(lignes[0].Colonnes, attendus);
    EXPECT_EQ(lignes[0].Code, QStringLiteral("5.00"));
    EXPECT_EQ(lignes[0].Id, 7);
}
