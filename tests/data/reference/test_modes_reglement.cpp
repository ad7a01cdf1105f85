#include "data/reference/ModesReglement.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

TxLigneMode Ligne(double part, int jours = 0, bool finDeMois = false, int jour = 0)
{
    // Ordre is not set here: saving numbers the lines from 1 in list order.
    TxLigneMode l;
    l.Pourcentage = part;
    l.NbJours = jours;
    l.FinDeMois = finDeMois;
    l.JourPaiement = jour;
    return l;
}

TxModeReglement Termes(const char* code, QVector<TxLigneMode> lignes = {})
{
    // Starting from Nouveau gives terms that do not exist yet, so Existant turns true only through
    // a successful save.
    TxModeReglement m = TxModesReglement::Nouveau();
    m.Code = QString::fromLatin1(code);
    m.Libelle = QStringLiteral("Libellé ") + m.Code;
    m.Lignes = lignes;
    return m;
}

TEST(ModesReglementTextes, TermeEtRepartition)
{
    struct Cas {
        int Jours;
        bool FinDeMois;
        int Jour;
        const char* Attendu;
    };
    // A delay of 0 reads "comptant", 1 takes the singular, and a payment day is appended after the
    // end of month. Day 0 means no set day, so it adds nothing to the text.
    const Cas cas[] = {{0, false, 0, "comptant"},
                       {1, false, 0, "1 jour"},
                       {30, false, 0, "30 jours"},
                       {45, true, 0, "45 jours fin de mois"},
                       {30, true, 10, "30 jours fin de mois le 10"},
                       {0, false, 15, "comptant le 15"}};
    for (const Cas& c : cas) {
        EXPECT_EQ(Ligne(100, c.Jours, c.FinDeMois, c.Jour).LibelleEcheance(), QString::fromLatin1(c.Attendu));
        TxModeReglement m;
        m.NbJours = c.Jours;
        m.FinDeMois = c.FinDeMois;
        m.JourPaiement = c.Jour;
        // One line or none: the header term, whatever the line says.
        m.Lignes = {Ligne(40, 90)};
        EXPECT_EQ(m.LibelleEcheance(), QString::fromLatin1(c.Attendu));
    }
    TxModeReglement m;
    // From two lines on, the header term is ignored and each line gives its share followed by its
    // own term, joined by commas.
    m.Lignes = {Ligne(30), Ligne(70, 30, true)};
    EXPECT_EQ(m.LibelleEcheance(), QStringLiteral("30 % comptant, 70 % 30 jours fin de mois"));
    // Shares print with a decimal comma and only the decimals they need: 33.33 gives "33,33 %",
    // while 30 above gives "30 %".
    m.Lignes = {Ligne(33.33), Ligne(66.67, 60)};
    EXPECT_EQ(m.LibelleEcheance(), QStringLiteral("33,33 % comptant, 66,67 % 60 jours"));
}

TEST(ModesReglementTextes, DateDEcheance)
{
    struct Cas {
        QDate Facture;
        int Jours;
        bool FinDeMois;
        int Jour;
        QDate Attendue;
    };
    // The steps run in a fixed order: add the days, go to the end of that month, then move forward
    // to the payment day. For 15 January 2025 with 30 days, end of month and day 10: 14 February,
    // 28 February, then 10 March. A day already reached is kept (10 March stays), one already past
    // goes to the next month (20 December with day 5 gives 5 January), and day 31 is clipped to
    // the last day of a short month.
    const Cas cas[] = {
        {QDate(2025, 1, 15), 30, false, 0, QDate(2025, 2, 14)},
        {QDate(2025, 1, 15), 30, true, 0, QDate(2025, 2, 28)},
        {QDate(2024, 1, 15), 30, true, 0, QDate(2024, 2, 29)},
        {QDate(2025, 1, 15), 30, true, 10, QDate(2025, 3, 10)},
        {QDate(2025, 1, 31), 30, true, 0, QDate(2025, 3, 31)},
        {QDate(2025, 2, 5), 0, false, 31, QDate(2025, 2, 28)},
        {QDate(2024, 2, 5), 0, false, 31, QDate(2024, 2, 29)},
        {QDate(2025, 12, 20), 0, false, 5, QDate(2026, 1, 5)},
        {QDate(2025, 3, 10), 0, false, 10, QDate(2025, 3, 10)},
    };
    for (const Cas& c : cas) {
        TxModeReglement m;
        m.NbJours = c.Jours;
        m.FinDeMois = c.FinDeMois;
        m.JourPaiement = c.Jour;
        EXPECT_EQ(m.Echeance(DateHeure::Depuis(c.Facture)), DateHeure::Depuis(c.Attendue))
            << c.Facture.toString(Qt::ISODate).toStdString() << " " << c.Jours << " " << c.FinDeMois << " " << c.Jour;
    }
    TxModeReglement m;
    m.NbJours = 30;
    // An empty invoice date gives an empty due date, even with a delay set.
    EXPECT_TRUE(m.Echeance(DateHeure()).EstVide());
    // The time of day goes only when the date moves to a set day.
    EXPECT_EQ(m.Echeance(DateHeure::Depuis(2025, 1, 15, 14, 30)), DateHeure::Depuis(2025, 2, 14, 14, 30));
    m.FinDeMois = true;
    EXPECT_EQ(m.Echeance(DateHeure::Depuis(2025, 1, 15, 14, 30)), DateHeure::Depuis(2025, 2, 28));
}

// Only the modes each test saves: the lines are counted whole.
class ModesReglement : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        if (!FBase)
            return;
        // The lines refer to their header by code, so their table is emptied before the header
        // table.
        ViderListesLivrees({"MODES_REGLEMENT_LIGNES", "MODES_REGLEMENT"});
    }
};

TEST_P(ModesReglement, UneLigneOuAucune)
{
    // The spaces around the code are deliberate: saving and reading both trim it, so the two forms
    // reach the same row.
    TxModeReglement m = Termes(" 30FM ");
    m.NbJours = 30;
    m.FinDeMois = true;
    m.MoyenNorme = QStringLiteral(" ");
    EXPECT_EQ(TxModesReglement::Enregistrer(m), QStringLiteral("30FM"));
    EXPECT_TRUE(m.Existant);
    ASSERT_EQ(m.Lignes.size(), 1);
    // Read in SQL because the object cannot show it: a payment day of 0 and a blank MoyenNorme are
    // both stored as NULL.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT WHERE CODE = '30FM' AND JOUR_PAIEMENT IS NULL "
                                    "AND MOYEN_NORME IS NULL")),
              1);
    TxModeReglement lu = TxModesReglement::Lire(QStringLiteral(" 30FM "));
    ASSERT_EQ(lu.Lignes.size(), 1);
    EXPECT_EQ(lu.Lignes[0].Ordre, 1);
    EXPECT_DOUBLE_EQ(lu.Lignes[0].Pourcentage, 100);
    EXPECT_EQ(lu.Lignes[0].NbJours, 30);
    EXPECT_TRUE(lu.Lignes[0].FinDeMois);

    // A single line keeps neither its share nor its term.
    TxModeReglement un = Termes("UN", {Ligne(40, 60, false, 5)});
    // The header says 10 days and the line says 40 %, 60 days, day 5. The header wins on each
    // point: what comes back is 100 %, 10 days, day 0.
    un.NbJours = 10;
    TxModesReglement::Enregistrer(un);
    lu = TxModesReglement::Lire(QStringLiteral("UN"));
    ASSERT_EQ(lu.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(lu.Lignes[0].Pourcentage, 100);
    EXPECT_EQ(lu.Lignes[0].NbJours, 10);
    EXPECT_EQ(lu.Lignes[0].JourPaiement, 0);

    // Terms stored without lines read as one line of the header term.
    Ecrire(QStringLiteral("DELETE FROM MODES_REGLEMENT_LIGNES WHERE MODE_REGLEMENT = 'UN'"));
    lu = TxModesReglement::Lire(QStringLiteral("UN"));
    ASSERT_EQ(lu.Lignes.size(), 1);
    EXPECT_EQ(lu.Lignes[0].NbJours, 10);
    // An unknown code is refused with a message, not returned as empty terms.
    EXPECT_EQ(Refus([&] { TxModesReglement::Lire(QStringLiteral("AUCUN")); }), QStringLiteral("Ce mode de règlement n'existe plus."));
}

TEST_P(ModesReglement, PartsAcceptees)
{
    struct Cas {
        const char* Code;
        QVector<TxLigneMode> Lignes;
    };
    // Case B adds up to 99.996, which is 0.004 short and so accepted as it stands. The shares are
    // not adjusted to make 100: 69.996 must be read back unchanged.
    const Cas cas[] = {
        {"A", {Ligne(30), Ligne(70, 30, true)}},
        {"B", {Ligne(30), Ligne(69.996, 30)}},
        // Within the tolerance of 0.005: 100.0001 % in all.
        {"C", {Ligne(50), Ligne(50.0001, 30)}},
    };
    for (const Cas& c : cas) {
        TxModeReglement m = Termes(c.Code, c.Lignes);
        m.NbJours = 99;
        TxModesReglement::Enregistrer(m);
        EXPECT_EQ(m.NbJours, 0) << "header term from line 1";
        EXPECT_EQ(m.Lignes[1].Ordre, 2);
        const TxModeReglement lu = TxModesReglement::Lire(QString::fromLatin1(c.Code));
        ASSERT_EQ(lu.Lignes.size(), 2) << c.Code;
        EXPECT_DOUBLE_EQ(lu.Lignes[1].Pourcentage, c.Lignes[1].Pourcentage);
        EXPECT_EQ(lu.NbJours, 0);
    }
}

TEST_P(ModesReglement, PartsRefuseesSansRienEcrire)
{
    struct Cas {
        QVector<TxLigneMode> Lignes;
        QString Message;
    };
    const Cas cas[] = {
        {{Ligne(30), Ligne(69.99)}, QStringLiteral("Les échéances du mode de règlement font 99,99 % : il faut 100 %.")},
        {{Ligne(30), Ligne(60), Ligne(20)}, QStringLiteral("Les échéances du mode de règlement font 110 % : il faut 100 %.")},
        {{Ligne(100), Ligne(0)}, QStringLiteral("L'échéance 2 du mode de règlement : sa part est comprise entre 0 et 100 %.")},
        {{Ligne(100.0001), Ligne(0.0001)}, QStringLiteral("L'échéance 1 du mode de règlement : sa part est comprise entre 0 et 100 %.")},
        {{Ligne(100.5), Ligne(-0.5)}, QStringLiteral("L'échéance 1 du mode de règlement : sa part est comprise entre 0 et 100 %.")},
        {{Ligne(50), Ligne(50, 0, false, 32)},
         QStringLiteral("L'échéance 2 du mode de règlement : un délai ou un jour de paiement impossible.")},
        {{Ligne(50, -1), Ligne(50)}, QStringLiteral("L'échéance 1 du mode de règlement : un délai ou un jour de paiement impossible.")},
    };
    for (const Cas& c : cas) {
        TxModeReglement m = Termes("REFUS", c.Lignes);
        EXPECT_EQ(Refus([&] { TxModesReglement::Enregistrer(m); }), c.Message);
        // A refused save must leave the object marked as new, or a corrected second attempt would
        // be taken for an update.
        EXPECT_FALSE(m.Existant);
        EXPECT_FALSE(TxModesReglement::Existe(QStringLiteral("REFUS")));
    }
    // Texts too long for their columns: nothing of the terms is written.
    TxModeReglement trop = Termes("LONG", {Ligne(50), Ligne(50, 30)});
    trop.Libelle = QString(101, u'l');
    EXPECT_ANY_THROW(TxModesReglement::Enregistrer(trop));
    EXPECT_FALSE(TxModesReglement::Existe(QStringLiteral("LONG")));
    // Counts the whole table, so it also covers lines left behind by the refusals in the loop
    // above.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT_LIGNES")), 0);
}

TEST_P(ModesReglement, VersionEtSuppression)
{
    TxModeReglement m = Termes("M", {Ligne(30), Ligne(70, 30)});
    TxModesReglement::Enregistrer(m);
    TxModeReglement lu = TxModesReglement::Lire(QStringLiteral("M"));
    lu.Lignes = {Ligne(50), Ligne(50, 45)};
    // This save moves the stored version on while lu keeps the one it was read with. The next save
    // of lu is therefore refused as if another workstation had made the change; terms must be read
    // again before being saved a second time.
    TxModesReglement::Enregistrer(lu);
    lu.Lignes = {Ligne(100, 10)};
    EXPECT_EQ(Refus([&] { TxModesReglement::Enregistrer(lu); }),
              QStringLiteral("Ce mode de règlement a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer."));
    const TxModeReglement apres = TxModesReglement::Lire(QStringLiteral("M"));
    ASSERT_EQ(apres.Lignes.size(), 2) << "lines rolled back with the header";
    EXPECT_EQ(apres.Lignes[1].NbJours, 45);
    EXPECT_EQ(apres.LibelleEcheance(), QStringLiteral("50 % comptant, 50 % 45 jours"));

    int32_t id = 0;
    // Both inserts share one transaction because the client row needs the generated ID_TIERS of
    // the first. That client row is what makes the terms count as used.
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT') RETURNING ID_TIERS"), {}, 0);
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (?, 'M')"), {id});
    });
    EXPECT_EQ(TxModesReglement::NbUtilisations(QStringLiteral(" M ")), 1);
    EXPECT_EQ(RefusBase([&] { TxModesReglement::Supprimer(QStringLiteral("M")); }),
              QStringLiteral("Ce mode de règlement a encore des clients : retirez-les ou rattachez-les ailleurs, puis recommencez la suppression."));
    EXPECT_TRUE(TxModesReglement::Existe(QStringLiteral("M")));

    // With the client gone nothing uses the terms any more, so the deletion refused above now
    // passes and takes the lines with it.
    Ecrire(QStringLiteral("DELETE FROM TIERS"));
    TxModesReglement::Supprimer(QStringLiteral(" M "));
    EXPECT_FALSE(TxModesReglement::Existe(QStringLiteral("M")));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MODES_REGLEMENT_LIGNES")), 0);
}

// TEST_P bodies run only for an instantiated suite, so this line must stay after the class for the
// database tests above to run.
ZOV_INSTANCIER_MODES(ModesReglement);

} // namespace
