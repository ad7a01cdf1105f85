// Closures of the customer payments: the catch-up year by year, the months
// and their payments frozen, the refusals, the schema that keeps closures
// and archives for good, the integrity check against tampering, and two
// workstations closing one year at once.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"

#include <QCryptographicHash>

using namespace zov;
using namespace zov::test;

namespace {

class Clotures : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        if (IsSkipped())
            return;
        FClient = Tiers(QStringLiteral("C1"));
    }
    qint64 Reglement(const char* montant, DateHeure date, const QString& geste = {})
    {
        TxReglementEcrit r;
        r.Montant = montant;
        r.Date = date;
        r.Geste = geste;
        r.IdTiers = FClient;
        return ReglementEcrit(r);
    }
    static qint64 NbClotures(const char* nature)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = ?"), {QString::fromLatin1(nature)});
    }
    static qint64 IdMois(int a, int m)
    {
        return Compte(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND DU = ?"), {QDate(a, m, 1)});
    }
    static QString Geste(qint64 id)
    {
        return TexteLu(QStringLiteral("SELECT COALESCE(GESTE_VALIDATION, '') FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)});
    }
    // The checks of the schema switched off in this copy, as a tamperer would.
    static void SansGardes()
    {
        for (const char* t : {"TR_CLOTURES_REGLEMENTS_FIGEES", "TR_REG_CLI_MOIS_CLOS", "TR_ARCHIVES_REGLEMENTS_FIGEES"})
            Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    }

    int32_t FClient = 0;
};

TEST_P(Clotures, LeRattrapageClotureLesAnneesDuesUneParUne)
{
    const qint64 ouvert = Reglement("120", J(2023, 3, 15));
    const qint64 valide = Reglement("30.5", J(2023, 5, 10), QStringLiteral("REMISE"));
    const qint64 suivant = Reglement("80", J(2024, 6, 1));

    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 10)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 10);
    EXPECT_EQ(NbClotures("ANNEE"), 1);
    EXPECT_EQ(TexteLu(QStringLiteral("SELECT NOM_FICHIER FROM ARCHIVES_REGLEMENTS")), u"Reglements-clients-2023.csv");
    EXPECT_EQ(Geste(ouvert), u"CLOTURE");
    EXPECT_EQ(Geste(valide), u"REMISE");
    EXPECT_EQ(Geste(suivant), u"");
    EXPECT_EQ(TxClotures::DernierMoisClos(), J(2023, 12, 31));
    EXPECT_EQ(Compte(QStringLiteral("SELECT NB FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'")), 2);
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT TOTAL FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {}, {}),
              M("150.5"));

    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 31)), 0);
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 2, 1)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 22);
    EXPECT_EQ(NbClotures("ANNEE"), 2);
    EXPECT_EQ(Geste(suivant), u"CLOTURE");
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT CUMUL FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = ?"),
                                         {QDate(2024, 1, 1)}, {}),
              M("230.5"));
    // A second run the same day closes and writes nothing.
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 2, 1)), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 24);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 2);

    const TxVerificationClotures v = TxClotures::Verifier();
    EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
    EXPECT_EQ(v.Nb, 24);
}

TEST_P(Clotures, UneAnneeSansArchiveLaRecoitAuRattrapageSuivant)
{
    Reglement("10", J(2023, 11, 2));
    const qint64 annee = TxClotures::CloturerAnnee(2023, J(2025, 1, 10));
    EXPECT_GT(annee, 0);
    EXPECT_FALSE(TxArchivesReglements::DeCloture(annee).Existant);
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 10)), 0);
    EXPECT_TRUE(TxArchivesReglements::DeCloture(annee).Existant);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 3);
}

TEST_P(Clotures, SansReglementRienNeSeCloture)
{
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 6, 1)), 0);
    DateHeure du;
    DateHeure au;
    EXPECT_FALSE(TxClotures::ProchainMois(du, au, J(2025, 6, 1)));
    EXPECT_TRUE(du.EstVide() && au.EstVide());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
}

TEST_P(Clotures, LesAnneesNonFiniesOuDejaClosesSontRefusees)
{
    Reglement("10", J(2023, 11, 2));
    const QString pasFinie = QStringLiteral("L'année 2025 n'est pas finie : elle se clôture à partir du 1er janvier suivant.");
    EXPECT_EQ(Refus([] { TxClotures::CloturerAnnee(2025, J(2025, 12, 31)); }), pasFinie);
    EXPECT_EQ(Refus([] { TxClotures::CloturerAnnee(2025, J(2025, 6, 30)); }), pasFinie);
    // Today, whatever today is: the current year is never over.
    const int32_t courante = DateHeure::Aujourdhui().Annee();
    EXPECT_EQ(Refus([&] { TxClotures::CloturerAnnee(courante); }),
              QStringLiteral("L'année %1 n'est pas finie : elle se clôture à partir du 1er janvier suivant.").arg(courante));
    TxClotures::CloturerAnnee(2023, J(2024, 1, 1));
    EXPECT_EQ(Refus([] { TxClotures::CloturerAnnee(2023, J(2025, 1, 1)); }), u"L'année 2023 est déjà close.");
    EXPECT_EQ(NbClotures("MOIS"), 2);

    struct Cas {
        DateHeure Date;
        int32_t Annee;
    };
    for (const Cas& k : {Cas{J(2025, 1, 10), 2023}, Cas{J(2025, 1, 31), 2023}, Cas{J(2025, 2, 1), 2024}, Cas{J(2025, 12, 31), 2024}})
        EXPECT_EQ(TxClotures::DerniereAnneeACloturer(k.Date), k.Annee) << Jj(k.Date).toStdString();
}

TEST_P(Clotures, LesMoisSansReglementSeCloturentAussi)
{
    Reglement("10", J(2022, 11, 20));
    Reglement("20", J(2024, 2, 5));
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 3, 1)), 3);
    // November 2022 to December 2024 without a gap.
    EXPECT_EQ(NbClotures("MOIS"), 26);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND NB = 0")), 24);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

TEST_P(Clotures, ClotureEtArchiveNeSeModifientPlusNiLesReglementsDesMoisClos)
{
    const qint64 clos = Reglement("10", J(2023, 11, 2));
    TxClotures::Rattraper(J(2025, 1, 10));
    const auto refus = [](const QString& sql, const QVariantList& v, const char* exception) {
        try {
            Ecrire(sql, v);
            ADD_FAILURE() << sql.toStdString();
        } catch (const std::exception& e) {
            EXPECT_TRUE(EstExceptionBase(e, QString::fromLatin1(exception))) << MessageDe(e).toStdString();
        }
    };
    refus(QStringLiteral("UPDATE CLOTURES_REGLEMENTS SET TOTAL = TOTAL + 1"), {}, "E_CLOTURE_FIGEE");
    refus(QStringLiteral("DELETE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {}, "E_CLOTURE_FIGEE");
    refus(QStringLiteral("UPDATE ARCHIVES_REGLEMENTS SET FICHIER = 'x'"), {}, "E_ARCHIVE_FIGEE");
    refus(QStringLiteral("DELETE FROM ARCHIVES_REGLEMENTS"), {}, "E_ARCHIVE_FIGEE");
    refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 11 WHERE ID_REGLEMENT = ?"), {Id64(clos)}, "E_REGLEMENT_MOIS_CLOS");
    refus(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(clos)}, "E_REGLEMENT_MOIS_CLOS");
    try {
        Reglement("5", J(2023, 12, 31));
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_TRUE(EstExceptionBase(e, QStringLiteral("E_REGLEMENT_MOIS_CLOS"))) << MessageDe(e).toStdString();
    }
    const qint64 ouvert = Reglement("5", J(2024, 1, 1));
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 6 WHERE ID_REGLEMENT = ?"), {Id64(ouvert)});
    refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET DATE_REGLEMENT = '2023-12-01' WHERE ID_REGLEMENT = ?"), {Id64(ouvert)},
          "E_REGLEMENT_MOIS_CLOS");
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

TEST_P(Clotures, LEmpreinteSeRecalculeHorsDeLaBase)
{
    Reglement("1234.5", J(2023, 10, 2));
    Reglement("-0.5", J(2023, 12, 20));
    TxClotures::Rattraper(J(2025, 1, 10));
    QString precedente(64, u'0');
    int n = 0;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, ID_UTILISATEUR, POSTE, EMPREINTE "
        "FROM CLOTURES_REGLEMENTS ORDER BY ID_CLOTURE"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        const auto montant = [&](const char* c) {
            const int64_t u = q->Champ(c).Devise().Unites();
            const int64_t a = u < 0 ? -u : u;
            return QStringLiteral("%1%2.%3").arg(u < 0 ? QStringLiteral("-") : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QChar(u'0'));
        };
        const auto jour = [&](const char* c) { return q->Champ(c).Date().VersDate().toString(QStringLiteral("yyyy-MM-dd")); };
        const QString rendu = QStringList{QString::number(q->Champ("ID_CLOTURE").Entier64()),
                                          q->Champ("NATURE").Texte(),
                                          jour("DU"),
                                          jour("AU"),
                                          QString::number(q->Champ("NB").Entier()),
                                          montant("TOTAL"),
                                          montant("CUMUL"),
                                          q->Champ("CREE_LE").Date().VersDateHeure().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                                              QStringLiteral(".0000"),
                                          q->Champ("ID_UTILISATEUR").EstNull() ? QString() : QString::number(q->Champ("ID_UTILISATEUR").Entier()),
                                          q->Champ("POSTE").Texte().trimmed()}
                                  .join(u'|');
        const QString attendue = QString::fromLatin1(
            QCryptographicHash::hash((precedente + u'|' + rendu).toUtf8(), QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(q->Champ("EMPREINTE").Texte(), attendue) << rendu.toStdString();
        precedente = attendue;
        ++n;
    }
    EXPECT_EQ(n, 4);
}

TEST_P(Clotures, LaVerificationNommeLaPremiereClotureQuiNeTientPlus)
{
    struct Cas {
        const char* Quoi;
        std::function<qint64(qint64 avril)> Alterer; // the closure expected broken
    };
    const Cas cas[] = {
        {"total d'une clôture",
         [](qint64) {
             Ecrire(QStringLiteral("UPDATE CLOTURES_REGLEMENTS SET TOTAL = TOTAL + 1 WHERE ID_CLOTURE = ?"), {Id64(IdMois(2023, 5))});
             return IdMois(2023, 5);
         }},
        {"poste d'une clôture",
         [](qint64) {
             Ecrire(QStringLiteral("UPDATE CLOTURES_REGLEMENTS SET POSTE = 'ailleurs' WHERE ID_CLOTURE = ?"), {Id64(IdMois(2023, 6))});
             return IdMois(2023, 6);
         }},
        {"clôture du milieu supprimée",
         [](qint64) {
             const qint64 juillet = IdMois(2023, 7);
             Ecrire(QStringLiteral("DELETE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"), {Id64(IdMois(2023, 6))});
             return juillet;
         }},
        {"montant d'un règlement clos",
         [](qint64 avril) {
             Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 99 WHERE ID_REGLEMENT = ?"), {Id64(avril)});
             return IdMois(2023, 4);
         }},
    };
    for (const Cas& k : cas) {
        FermerBase();
        OuvrirBase(Mode());
        FClient = Tiers(QStringLiteral("C1"));
        Reglement("10", J(2023, 3, 15));
        const qint64 avril = Reglement("20", J(2023, 4, 15));
        Reglement("30", J(2023, 9, 15));
        TxClotures::Rattraper(J(2025, 1, 10));
        const TxVerificationClotures intacte = TxClotures::Verifier();
        EXPECT_TRUE(intacte.Intacte()) << intacte.Raison.toStdString();
        EXPECT_EQ(intacte.Nb, 11);
        SansGardes();
        const qint64 attendu = k.Alterer(avril);
        const TxVerificationClotures v = TxClotures::Verifier();
        EXPECT_EQ(v.IdRompu, attendu) << k.Quoi;
        EXPECT_FALSE(v.Raison.isEmpty()) << k.Quoi;
        EXPECT_FALSE(v.Intacte());
    }
}

TEST_P(Clotures, DeuxPostesQuiCloturentLaMemeAnneeNeLaCloturentQuUneFois)
{
    const qint64 mars = Reglement("10", J(2023, 3, 15));
    Reglement("20", J(2023, 9, 15));
    // The other workstation is closing March in a transaction still open.
    auto autre = AutrePoste();
    qint64 perdu = -1;
    int rattrapes = -1;
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU) VALUES ('MOIS', '2023-03-01', '2023-03-31')"));
        perdu = TxClotures::CloturerAnnee(2023, J(2025, 1, 10));
        rattrapes = TxClotures::Rattraper(J(2025, 1, 10));
    });
    EXPECT_EQ(perdu, 0);
    EXPECT_EQ(rattrapes, 0);
    // Nothing of the loser stayed: the payment is still open.
    EXPECT_EQ(Geste(mars), u"");
    EXPECT_EQ(NbClotures("MOIS"), 1);
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 10)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 10);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 1);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

TEST_P(Clotures, DeuxPostesQuiEcriventLaMemeArchiveNEnGardentQuUne)
{
    Reglement("10", J(2023, 3, 15));
    const qint64 annee = TxClotures::CloturerAnnee(2023, J(2025, 1, 10));
    auto autre = AutrePoste();
    int n = -1;
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("INSERT INTO ARCHIVES_REGLEMENTS (ID_CLOTURE, ANNEE, NB, TOTAL, NOM_FICHIER, FICHIER, EMPREINTE) "
                                       "VALUES (?, 2023, 1, 10, 'Reglements-clients-2023.csv', 'ailleurs', 'x')"),
                        {Id64(annee)});
        n = TxClotures::Rattraper(J(2025, 1, 10));
    });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 1);
    EXPECT_EQ(TexteLu(QStringLiteral("SELECT FICHIER FROM ARCHIVES_REGLEMENTS")), u"ailleurs");
}

ZOV_INSTANCIER_MODES(Clotures);

// The other workstation in a process of its own, on the test server.
class CloturesDeuxPostes : public Clotures {};

TEST_P(CloturesDeuxPostes, UnAutreProcessusQuiClotureLAnneeLaGardePourLui)
{
    Reglement("10", J(2023, 3, 15));
    PosteDeTest poste(FBase->Chemin());
    ASSERT_TRUE(poste.Demarre());
    const int n = poste.Ouvrir();
    EXPECT_EQ(poste.Garder(n, QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU) VALUES ('MOIS', '2023-03-01', "
                                             "'2023-03-31')")),
              u"OK 1");
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 10)), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
    EXPECT_EQ(poste.Valider(n), u"OK");
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 10)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 10);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

INSTANTIATE_TEST_SUITE_P(Serveur, CloturesDeuxPostes, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
