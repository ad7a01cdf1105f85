// Closures of the customer payments: the catch-up year by year, the months
// and their payments frozen, the refusals, the schema that keeps closures
// and archives for good, the integrity check against tampering (the head of
// the closures included), two workstations closing one year at once, and a
// payment written while another workstation closes.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "data/reference/Periodicites.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/Sql.h"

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
        return Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = ?"), {QString::fromLatin1(nature)});
    }
    static qint64 IdMois(int a, int m)
    {
        return Entier64Lu(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND DU = ?"), {QDate(a, m, 1)});
    }
    static QString Geste(qint64 id)
    {
        return TexteLu(QStringLiteral("SELECT COALESCE(GESTE_VALIDATION, '') FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)});
    }
    // The checks of the schema switched off in this copy, as a tamperer would.
    static void SansGardes()
    {
        for (const char* t : {"TR_CLOTURES_REGLEMENTS_FIGEES", "TR_REG_CLI_MOIS_CLOS", "TR_REG_CLI_VALIDE_FIGE",
                              "TR_ARCHIVES_REGLEMENTS_FIGEES"})
            Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    }
    static void SansFigees()
    {
        for (const char* t : {"TR_CLOTURES_REGLEMENTS_FIGEES", "TR_ARCHIVES_REGLEMENTS_FIGEES"})
            Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    }
    void Rouvrir()
    {
        FermerBase();
        OuvrirBase(Mode());
        FClient = Tiers(QStringLiteral("C1"));
    }
    // A payment written by another workstation, in its transaction.
    static void ReglementAilleurs(TxConnexion& c, DateHeure date, const char* montant = "7")
    {
        static int numero = 0;
        c.Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                  "VALUES (?, 'ENCAISSEMENT', (SELECT MIN(ID_TIERS) FROM TIERS), ?, ?)"),
                   {QStringLiteral("RC-A%1").arg(++numero), date.VersDate(), QVariant::fromValue(M(montant))});
    }
    // The refusal of a payment written, and committed, by another workstation.
    static QString RefusAilleurs(TxConnexion& c, DateHeure date)
    {
        try {
            c.DansTransaction([&] { ReglementAilleurs(c, date); });
        } catch (const std::exception& e) {
            return TxConnexion::TraduireErreurOuMessage(e);
        }
        return {};
    }

    int32_t FClient = 0;
};

// The years due, oldest first, each told before it closes: the login says
// which one it waits for.
TEST_P(Clotures, LeRattrapageDitChaqueAnneeAvantDeLaClore)
{
    Reglement("120", J(2022, 3, 15));
    Reglement("80", J(2024, 6, 1));
    EXPECT_EQ(TxClotures::AnneesARattraper(J(2025, 1, 1)), QVector<int32_t>({2022, 2023, 2024}));
    QStringList dites;
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 1),
                                    [&](int32_t annee, int rang, int nombre) {
                                        dites << QStringLiteral("%1 %2/%3 %4").arg(annee).arg(rang).arg(nombre).arg(NbClotures("ANNEE"));
                                    }),
              3);
    EXPECT_EQ(dites, QStringList({QStringLiteral("2022 1/3 0"), QStringLiteral("2023 2/3 1"), QStringLiteral("2024 3/3 2")}));
    EXPECT_TRUE(TxClotures::AnneesARattraper(J(2025, 1, 1)).isEmpty());
}

// What has ended is the engine's to say, as the closing trigger does: a
// catch-up given a day after the server's (a workstation whose clock runs
// ahead) closes no month the server holds open, and says no refusal; the
// trigger's own refusal dates in French, by the server's day.
TEST_P(Clotures, LeMoteurDitQuelMoisEstFini)
{
    const QDate jour = TxClotures::AujourdhuiMoteur().VersDate();
    ASSERT_TRUE(jour.isValid());
    const QDate debut(jour.year(), jour.month(), 1);
    Reglement("10", DateHeure::Depuis(debut.addMonths(-2)));
    Reglement("20", DateHeure::Depuis(debut));
    const DateHeure enAvance = DateHeure::Depuis(jour.addDays(75));
    EXPECT_NO_THROW(TxClotures::Rattraper(enAvance));
    EXPECT_EQ(TxClotures::DernierMoisClos().VersDate(), debut.addDays(-1));
    EXPECT_TRUE(TxClotures::MoisARattraper(enAvance).isEmpty());
    DateHeure du;
    DateHeure au;
    EXPECT_FALSE(TxClotures::ProchainMois(du, au, enAvance));
    EXPECT_EQ(du.VersDate(), debut);
    // The trigger, asked for the month still open, says it with the server's day.
    const auto texte = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    QString refus;
    try {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU, NB, TOTAL, CUMUL) "
                                                "VALUES ('MOIS', ?, ?, 0, 0, 0)"),
                                 {debut, debut.addMonths(1).addDays(-1)});
        });
    } catch (const std::exception& e) {
        refus = TxConnexion::TraduireErreurOuMessage(e);
    }
    EXPECT_EQ(refus, QStringLiteral("La période du %1 au %2 n'est pas finie au %3, date du serveur : elle ne se clôture qu'à partir du "
                                    "%4.")
                         .arg(texte(debut), texte(debut.addMonths(1).addDays(-1)), texte(jour), texte(debut.addMonths(1))));
    // A payment of a closed month: the refusal names the month and the first day still open.
    EXPECT_EQ(TxClotures::RefusMoisClos(DateHeure::Depuis(debut.addMonths(-2).addDays(4))),
              QStringLiteral("Ce règlement est daté du %1 : %2 est clos, comme chaque mois jusqu'au %3, et ses règlements ne "
                             "s'ajoutent, ne se modifient ni ne se suppriment plus. Datez-le du %4 ou après ; un règlement d'un mois "
                             "clos s'annule par un contre-règlement daté d'un mois ouvert, puis se ressaisit.")
                  .arg(texte(debut.addMonths(-2).addDays(4)), NomMois(debut.addMonths(-2).month()) + u' '
                                                                   + QString::number(debut.addMonths(-2).year()),
                       texte(debut.addDays(-1)), texte(debut)));
    EXPECT_EQ(TxClotures::RefusMoisClos(DateHeure::Depuis(debut)), QString());
}

// One catch-up told: what it closed, in the words of the main window's
// strip, or what failed and when it is tried again.
TEST_P(Clotures, LeRattrapageDitCeQuIlACloturOuPourquoiIlAEchoue)
{
    Reglement("10", J(2024, 11, 15));
    TxBilanRattrapage b = TxClotures::RattraperEtDire(J(2025, 1, 10));
    EXPECT_EQ(b.Natures, (QVector<QString>{QStringLiteral("MOIS"), QStringLiteral("MOIS"), QStringLiteral("ANNEE")}));
    EXPECT_EQ(b.Archives, QVector<int32_t>{2024});
    EXPECT_EQ(b.Texte(), u"Les règlements de novembre 2024, de décembre 2024 et de l'année 2024 sont clos : ils ne s'ajoutent, ne "
                         u"se modifient ni ne se suppriment plus. L'archive des règlements de 2024 est écrite ; elle part avec le "
                         u"prochain transfert comptable.");
    // On the strip's one line, the rest a click away.
    EXPECT_EQ(b.Resume(), u"Clôtures à l'ouverture : les règlements sont clos jusqu'à la fin de décembre 2024 (3 clôtures) ; ils ne "
                          u"changent plus.");
    // Nothing due: nothing to say.
    EXPECT_TRUE(TxClotures::RattraperEtDire(J(2025, 1, 10)).Texte().isEmpty());
    // The head of the closures gone: the next month cannot close, and says so.
    Reglement("10", J(2025, 1, 15));
    Ecrire(QStringLiteral("ALTER TRIGGER TR_CLOTURES_TETE_GARDE INACTIVE"));
    Ecrire(QStringLiteral("DELETE FROM CLOTURES_REGLEMENTS_TETE"));
    b = TxClotures::RattraperEtDire(J(2025, 2, 10));
    EXPECT_TRUE(b.Natures.isEmpty());
    EXPECT_EQ(b.EchecDu, J(2025, 1, 1));
    EXPECT_TRUE(b.Texte().startsWith(u"La clôture des règlements de janvier 2025 n'a pas abouti : ")) << b.Texte().toStdString();
    EXPECT_TRUE(b.Texte().contains(u"(CLOTURES_REGLEMENTS_TETE) manque")) << b.Texte().toStdString();
    EXPECT_TRUE(b.Texte().endsWith(u"Elle se refait à la prochaine ouverture du dossier et au prochain transfert comptable ; "
                                   u"jusque-là, le mois reste ouvert."))
        << b.Texte().toStdString();
    EXPECT_EQ(b.Resume(), u"La clôture des règlements de janvier 2025 n'a pas abouti : elle se refait à la prochaine ouverture.");
    // Two catch-ups of one opening: the second's outcome stands.
    TxBilanRattrapage connexion;
    connexion.Natures = {QStringLiteral("MOIS")};
    connexion.Debuts = {J(2024, 12, 1)};
    connexion.Ajouter(b);
    EXPECT_FALSE(connexion.Echec.isEmpty());
    connexion.Ajouter(TxBilanRattrapage());
    EXPECT_EQ(connexion.Texte(), u"Les règlements de décembre 2024 sont clos : ils ne s'ajoutent, ne se modifient ni ne se suppriment "
                                 u"plus.");
    EXPECT_EQ(connexion.Resume(), connexion.Texte());
}

// The cumulative total of each closure is that of every payment up to its
// end, months without a payment and years included: read from the closure
// before it, it never drifts from the sum.
TEST_P(Clotures, LeCumulDeChaqueClotureEstLeTotalJusquaSaFin)
{
    Reglement("120", J(2022, 3, 15));
    Reglement("30.5", J(2022, 3, 20));
    Reglement("80", J(2022, 11, 2));
    Reglement("45.25", J(2023, 7, 1));
    Reglement("10", J(2024, 1, 31));
    ASSERT_EQ(TxClotures::Rattraper(J(2025, 1, 1)), 3);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT C.NATURE, C.AU, C.CUMUL, (SELECT COALESCE(SUM(R.MONTANT), 0) FROM REGLEMENTS_CLIENTS R WHERE R.DATE_REGLEMENT <= C.AU) "
        "FROM CLOTURES_REGLEMENTS C ORDER BY C.ID_CLOTURE"));
    int n = 0;
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant(), ++n)
        EXPECT_EQ(q->Champ(2).Devise(), q->Champ(3).Devise())
            << q->Champ(0).Texte().toStdString() << ' ' << q->Champ(1).Date().VersDate().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(n, 34 + 3);
    const TxVerificationClotures v = TxClotures::Verifier();
    EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
}

// Each archive written is told before it, with the archives already there:
// the login's line moves through the archives as through the years.
TEST_P(Clotures, LeRattrapageDitChaqueArchiveAvantDeLEcrire)
{
    Reglement("120", J(2022, 3, 15));
    Reglement("80", J(2024, 6, 1));
    QStringList dites;
    const auto archives = [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")); };
    EXPECT_EQ(TxClotures::Rattraper(
                  J(2025, 2, 1), [&](int32_t annee, int, int) { dites << QStringLiteral("clôture %1").arg(annee); },
                  [&](int32_t annee, int rang, int nombre) {
                      dites << QStringLiteral("archive %1 %2/%3 %4").arg(annee).arg(rang).arg(nombre).arg(archives());
                  }),
              3);
    EXPECT_EQ(dites, QStringList({QStringLiteral("clôture 2022"), QStringLiteral("clôture 2023"), QStringLiteral("clôture 2024"),
                                  QStringLiteral("archive 2022 1/3 0"), QStringLiteral("archive 2023 2/3 1"),
                                  QStringLiteral("archive 2024 3/3 2")}));
    // Nothing left to write: nothing told.
    dites.clear();
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 2, 1), {}, [&](int32_t annee, int, int) { dites << QString::number(annee); }), 0);
    EXPECT_TRUE(dites.isEmpty());
}

TEST_P(Clotures, LeRattrapageClotureLesAnneesDuesUneParUne)
{
    const qint64 ouvert = Reglement("120", J(2023, 3, 15));
    const qint64 valide = Reglement("30.5", J(2023, 5, 10), QStringLiteral("REMISE"));
    const qint64 suivant = Reglement("80", J(2024, 6, 1));

    EXPECT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 10);
    EXPECT_EQ(NbClotures("ANNEE"), 1);
    EXPECT_EQ(TexteLu(QStringLiteral("SELECT NOM_FICHIER FROM ARCHIVES_REGLEMENTS")), u"Reglements-clients-2023.csv");
    EXPECT_EQ(Geste(ouvert), u"CLOTURE");
    EXPECT_EQ(Geste(valide), u"REMISE");
    EXPECT_EQ(Geste(suivant), u"");
    EXPECT_EQ(TxClotures::DernierMoisClos(), J(2023, 12, 31));
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT NB FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'")), 2);
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT TOTAL FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {}, {}),
              M("150.5"));

    // Each month of 2024 closes as it ends, its year with its December.
    EXPECT_EQ(TxClotures::Rattraper(J(2024, 7, 1)), 0);
    EXPECT_EQ(NbClotures("MOIS"), 16);
    EXPECT_EQ(Geste(suivant), u"CLOTURE");
    EXPECT_EQ(TxClotures::MoisARattraper(J(2024, 12, 31)).size(), 5);
    EXPECT_EQ(TxClotures::Rattraper(J(2024, 12, 31)), 0);
    EXPECT_EQ(NbClotures("MOIS"), 21);
    EXPECT_EQ(NbClotures("ANNEE"), 1);
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 1)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 22);
    EXPECT_EQ(NbClotures("ANNEE"), 2);
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT CUMUL FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = ?"),
                                         {QDate(2024, 1, 1)}, {}),
              M("230.5"));
    // A second run the same day closes and writes nothing.
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 1, 1)), 0);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 24);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 2);

    const TxVerificationClotures v = TxClotures::Verifier();
    EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
    EXPECT_EQ(v.Nb, 24);
}

TEST_P(Clotures, UneAnneeSansArchiveLaRecoitAuRattrapageSuivant)
{
    Reglement("10", J(2023, 11, 2));
    const qint64 annee = TxClotures::CloturerAnnee(2023, J(2024, 1, 10));
    EXPECT_GT(annee, 0);
    EXPECT_FALSE(TxArchivesReglements::DeCloture(annee).Existant);
    EXPECT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 0);
    EXPECT_TRUE(TxArchivesReglements::DeCloture(annee).Existant);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 3);
}

TEST_P(Clotures, SansReglementRienNeSeCloture)
{
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 6, 1)), 0);
    DateHeure du;
    DateHeure au;
    EXPECT_FALSE(TxClotures::ProchainMois(du, au, J(2025, 6, 1)));
    EXPECT_TRUE(du.EstVide() && au.EstVide());
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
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
    // A year closes with its December, from 1 January of the next.
    for (const Cas& k : {Cas{J(2024, 12, 31), 2023}, Cas{J(2025, 1, 1), 2024}, Cas{J(2025, 1, 31), 2024}, Cas{J(2025, 12, 31), 2024}})
        EXPECT_EQ(TxClotures::DerniereAnneeACloturer(k.Date), k.Annee) << Jj(k.Date).toStdString();
}

TEST_P(Clotures, LesMoisSansReglementSeCloturentAussi)
{
    Reglement("10", J(2022, 11, 20));
    Reglement("20", J(2024, 2, 5));
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 3, 1)), 3);
    // November 2022 to February 2025 without a gap.
    EXPECT_EQ(NbClotures("MOIS"), 28);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND NB = 0")), 26);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

TEST_P(Clotures, ClotureEtArchiveNeSeModifientPlusNiLesReglementsDesMoisClos)
{
    const qint64 clos = Reglement("10", J(2023, 11, 2));
    TxClotures::Rattraper(J(2024, 1, 10));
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
    // Its means and reference as well, its bank not.
    refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48' WHERE ID_REGLEMENT = ?"), {Id64(clos)},
          "E_REGLEMENT_MOIS_CLOS");
    refus(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET REFERENCE = 'x' WHERE ID_REGLEMENT = ?"), {Id64(clos)}, "E_REGLEMENT_MOIS_CLOS");
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_BANQUE = NULL WHERE ID_REGLEMENT = ?"), {Id64(clos)});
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

// Payments and closures in their second rendering (« V2| »): a payment's
// covers its means and reference, each text after its length; a closure's
// the head of the payment chain it saw.
TEST_P(Clotures, LEmpreinteSeRecalculeHorsDeLaBase)
{
    TxReglementEcrit r;
    r.IdTiers = FClient;
    r.Montant = "1234.5";
    r.Date = J(2023, 10, 2);
    r.Moyen = QStringLiteral("CHQ");
    r.Reference = QStringLiteral("n° 12|34");
    ReglementEcrit(r);
    Reglement("-0.5", J(2023, 12, 20));
    TxClotures::Rattraper(J(2024, 1, 10));
    const auto sha = [](const QString& t) {
        return QString::fromLatin1(QCryptographicHash::hash(t.toUtf8(), QCryptographicHash::Sha256).toHex());
    };
    const auto montant = [](const TxChamp& c) {
        const int64_t u = c.Devise().Unites();
        const int64_t a = u < 0 ? -u : u;
        return QStringLiteral("%1%2.%3").arg(u < 0 ? QStringLiteral("-") : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QChar(u'0'));
    };
    const auto jour = [](const TxChamp& c) { return c.Date().VersDate().toString(QStringLiteral("yyyy-MM-dd")); };
    const auto instant = [](const TxChamp& c) {
        // The engine's own text of a timestamp: four decimals of a second.
        return c.EstNull() ? QString() : c.Date().VersDateHeure().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + u'0';
    };
    const auto texte = [](const TxChamp& c) {
        const QString t = c.Texte().trimmed();
        return QString::number(t.size()) + u':' + t;
    };

    QString precedente(64, u'0');
    int n = 0;
    auto p = Connexion().Requete(QStringLiteral(
        "SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_ANNULE, VALIDE_LE, GESTE_VALIDATION, "
        "SUPPRIME_LE, MOYEN, MOYEN_NORME, REFERENCE, RENDU_EMPREINTE, EMPREINTE FROM REGLEMENTS_CLIENTS ORDER BY ORDRE_CHAINE"));
    for (bool ok = p->Ouvrir(); ok; ok = p->Suivant()) {
        EXPECT_EQ(p->Champ("RENDU_EMPREINTE").Entier(), 2);
        const QString rendu = QStringList{QStringLiteral("V2"),
                                          QString::number(p->Champ("ID_REGLEMENT").Entier64()),
                                          p->Champ("NUMERO").Texte().trimmed(),
                                          p->Champ("NATURE").Texte().trimmed(),
                                          QString::number(p->Champ("ID_TIERS").Entier()),
                                          jour(p->Champ("DATE_REGLEMENT")),
                                          montant(p->Champ("MONTANT")),
                                          QString(),
                                          instant(p->Champ("VALIDE_LE")),
                                          p->Champ("GESTE_VALIDATION").Texte().trimmed(),
                                          instant(p->Champ("SUPPRIME_LE")),
                                          texte(p->Champ("MOYEN")),
                                          texte(p->Champ("MOYEN_NORME")),
                                          texte(p->Champ("REFERENCE"))}
                                  .join(u'|');
        const QString attendue = sha(precedente + u'|' + rendu);
        EXPECT_EQ(p->Champ("EMPREINTE").Texte(), attendue) << rendu.toStdString();
        precedente = attendue;
        ++n;
    }
    p.reset();
    EXPECT_EQ(n, 2);

    precedente = QString(64, u'0');
    n = 0;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_CLOTURE, NATURE, DU, AU, NB, TOTAL, CUMUL, CREE_LE, ID_UTILISATEUR, POSTE, RENDU_EMPREINTE, CHAINE_ORDRE, "
        "CHAINE_EMPREINTE, EMPREINTE FROM CLOTURES_REGLEMENTS ORDER BY ID_CLOTURE"));
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        EXPECT_EQ(q->Champ("RENDU_EMPREINTE").Entier(), 2);
        const QString rendu = QStringList{QStringLiteral("V2"),
                                          QString::number(q->Champ("ID_CLOTURE").Entier64()),
                                          q->Champ("NATURE").Texte(),
                                          jour(q->Champ("DU")),
                                          jour(q->Champ("AU")),
                                          QString::number(q->Champ("NB").Entier()),
                                          montant(q->Champ("TOTAL")),
                                          montant(q->Champ("CUMUL")),
                                          instant(q->Champ("CREE_LE")),
                                          q->Champ("ID_UTILISATEUR").EstNull() ? QString() : QString::number(q->Champ("ID_UTILISATEUR").Entier()),
                                          q->Champ("POSTE").Texte().trimmed(),
                                          QString::number(q->Champ("CHAINE_ORDRE").Entier64()),
                                          q->Champ("CHAINE_EMPREINTE").Texte().trimmed()}
                                  .join(u'|');
        const QString attendue = sha(precedente + u'|' + rendu);
        EXPECT_EQ(q->Champ("EMPREINTE").Texte(), attendue) << rendu.toStdString();
        precedente = attendue;
        ++n;
    }
    EXPECT_EQ(n, 4);
    // The last closure of 2023 saw both payments chained.
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT CHAINE_ORDRE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'")), 2);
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
        TxClotures::Rattraper(J(2024, 1, 10));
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

// A month closure deleted is named by its own month, wherever it was: in
// the middle, the first one, or the last of a closed year.
TEST_P(Clotures, UneClotureDeMoisSupprimeeSeNommeParSonMois)
{
    struct Cas {
        QDate Mois;
        const char* Nom;
    };
    const Cas cas[] = {{QDate(2023, 6, 1), "de juin 2023"}, {QDate(2023, 3, 1), "de mars 2023"}, {QDate(2023, 12, 1), "de décembre 2023"}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        Rouvrir();
        Reglement("10", J(2023, 3, 15));
        Reglement("20", J(2023, 9, 15));
        ASSERT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
        SansGardes();
        Ecrire(QStringLiteral("DELETE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND DU = ?"), {k.Mois});
        const TxVerificationClotures v = TxClotures::Verifier();
        EXPECT_FALSE(v.Intacte());
        EXPECT_EQ(TxClotures::NomPeriode(v.Nature, v.Du), QString::fromUtf8(k.Nom)) << v.Raison.toStdString();
        EXPECT_TRUE(v.Raison.endsWith(u" : elle a été supprimée")) << v.Raison.toStdString();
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
        perdu = TxClotures::CloturerAnnee(2023, J(2024, 1, 10));
        rattrapes = TxClotures::Rattraper(J(2024, 1, 10));
    });
    EXPECT_EQ(perdu, 0);
    EXPECT_EQ(rattrapes, 0);
    // Nothing of the loser stayed: the payment is still open.
    EXPECT_EQ(Geste(mars), u"");
    EXPECT_EQ(NbClotures("MOIS"), 1);
    EXPECT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 10);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 1);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

TEST_P(Clotures, DeuxPostesQuiEcriventLaMemeArchiveNEnGardentQuUne)
{
    Reglement("10", J(2023, 3, 15));
    const qint64 annee = TxClotures::CloturerAnnee(2023, J(2024, 1, 10));
    auto autre = AutrePoste();
    int n = -1;
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("INSERT INTO ARCHIVES_REGLEMENTS (ID_CLOTURE, ANNEE, NB, TOTAL, NOM_FICHIER, FICHIER, EMPREINTE) "
                                       "VALUES (?, 2023, 1, 10, 'Reglements-clients-2023.csv', 'ailleurs', 'x')"),
                        {Id64(annee)});
        n = TxClotures::Rattraper(J(2024, 1, 10));
    });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 1);
    EXPECT_EQ(TexteLu(QStringLiteral("SELECT FICHIER FROM ARCHIVES_REGLEMENTS")), u"ailleurs");
}

// A closure and a payment of its period, written at the same moment on two
// workstations: the later of the two gives way. The payment first: the
// closure leaves the period open, and closes it with the payment once that
// is committed. The closure first: the payment is refused, to be written
// again once the closure is over (into a later month).
TEST_P(Clotures, UnReglementEcritPendantUneClotureNeSeGlissePasDansSaPeriode)
{
    const QString enCours = QStringLiteral("Une clôture des règlements est en cours sur un autre poste : ce règlement n'a pas "
                                           "été enregistré. Réessayez une fois la clôture finie.");
    // The refusal names the payment's month, the last closed day and the next one.
    const auto moisClos = [](const QString& refus, bool annee) {
        return refus.contains(u"daté du 20/03/2023 : mars 2023 est clos, comme chaque mois jusqu'au")
               && refus.contains(annee ? u"jusqu'au 31/12/2023" : u"jusqu'au 31/03/2023")
               && refus.contains(annee ? u"Datez-le du 01/01/2024 ou après" : u"Datez-le du 01/04/2023 ou après");
    };
    for (const bool annee : {false, true}) {
        SCOPED_TRACE(annee ? "année" : "mois");
        const auto cloturer = [&] {
            return annee ? TxClotures::CloturerAnnee(2023, J(2024, 1, 10)) : TxClotures::CloturerMois(J(2023, 3, 1));
        };
        const auto periode = [&] {
            return Entier64Lu(QStringLiteral("SELECT NB FROM CLOTURES_REGLEMENTS WHERE NATURE = ? AND DU = ?"),
                          {annee ? QStringLiteral("ANNEE") : QStringLiteral("MOIS"), QDate(2023, annee ? 1 : 3, 1)});
        };

        Rouvrir();
        Reglement("10", J(2023, 3, 15));
        auto autre = AutrePoste();
        ReglementAilleurs(*autre, J(2023, 3, 20));
        EXPECT_EQ(cloturer(), 0);
        EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
        autre->Transaction().Valider();
        EXPECT_GT(cloturer(), 0);
        EXPECT_EQ(periode(), 2);
        TxVerificationClotures v = TxClotures::Verifier();
        EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
        autre->Fermer();

        Rouvrir();
        Reglement("10", J(2023, 3, 15));
        autre = AutrePoste();
        QString refus;
        QString plusTard;
        Connexion().DansTransaction([&] {
            EXPECT_GT(cloturer(), 0);
            refus = RefusAilleurs(*autre, J(2023, 3, 20));
            plusTard = RefusAilleurs(*autre, J(2024, 2, 1));
        });
        EXPECT_EQ(refus, enCours);
        EXPECT_EQ(plusTard, enCours);
        EXPECT_EQ(periode(), 1);
        EXPECT_TRUE(moisClos(RefusAilleurs(*autre, J(2023, 3, 20)), annee)) << RefusAilleurs(*autre, J(2023, 3, 20)).toStdString();
        EXPECT_EQ(RefusAilleurs(*autre, J(2024, 2, 1)), u"");
        v = TxClotures::Verifier();
        EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
        autre->Fermer();
    }
}

// Another workstation's payment on the same token as this attachment's (one
// pair of attachments in 32) is no closure: the payment takes the next free
// token. Only every token held, as a closure holds them, refuses it.
TEST_P(Clotures, UnReglementSurLeJetonDUnAutreNEstPasPrisPourUneCloture)
{
    const QString enCours = QStringLiteral("Une clôture des règlements est en cours sur un autre poste : ce règlement n'a pas "
                                           "été enregistré. Réessayez une fois la clôture finie.");
    const qint64 jeton = Entier64Lu(QStringLiteral("SELECT MOD(CURRENT_CONNECTION, 32) FROM RDB$DATABASE"));
    const auto tenir = [](TxConnexion& c, const QString& condition) {
        auto q = c.Requete(QStringLiteral("SELECT JETON FROM CLOTURES_REGLEMENTS_JETONS %1 WITH LOCK").arg(condition));
        int n = 0;
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            ++n;
        q->Fermer();
        return n;
    };
    const auto refus = [this]() -> QString {
        try {
            Reglement("10", J(2023, 3, 15));
        } catch (const std::exception& e) {
            return TxConnexion::TraduireErreurOuMessage(e);
        }
        return QString();
    };
    auto autre = AutrePoste();
    ASSERT_EQ(tenir(*autre, QStringLiteral("WHERE JETON = %1").arg(jeton)), 1);
    EXPECT_EQ(refus(), u"");
    autre->Transaction().Valider();
    ASSERT_EQ(tenir(*autre, QString()), 32);
    EXPECT_EQ(refus(), enCours);
    autre->Transaction().Valider();
    EXPECT_EQ(refus(), u"");
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 2);
    autre->Fermer();
}

// A month that another workstation is closing at the same moment is left to
// it, as a year is: no engine message about a unique key.
TEST_P(Clotures, UnMoisQueDeuxPostesCloturentNeSeClotQuUneFois)
{
    Reglement("10", J(2023, 3, 15));
    auto autre = AutrePoste();
    autre->Executer(QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (NATURE, DU, AU) VALUES ('MOIS', '2023-03-01', '2023-03-31')"));
    qint64 id = -1;
    EXPECT_NO_THROW(id = TxClotures::CloturerMois(J(2023, 3, 1)));
    EXPECT_EQ(id, 0);
    autre->Transaction().Valider();
    EXPECT_EQ(NbClotures("MOIS"), 1);
    EXPECT_GT(TxClotures::CloturerMois(J(2023, 4, 1)), 0);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
    autre->Fermer();
}

// The head of the closures keeps the count and the last fingerprint of the
// closures and of the archives: removing the last ones, even with the frozen
// triggers off, is reported, and their months stay closed.
TEST_P(Clotures, LaDerniereClotureOuArchiveSupprimeeSeVoitEtSonMoisResteClos)
{
    struct Cas {
        const char* Quoi;
        std::function<void()> Alterer;
    };
    const auto supprimer = [](const char* sql) { Ecrire(QString::fromLatin1(sql)); };
    const Cas cas[] = {
        {"dernière clôture et son archive",
         [&] {
             supprimer("DELETE FROM ARCHIVES_REGLEMENTS");
             supprimer("DELETE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'");
         }},
        {"l'année et son décembre",
         [&] {
             supprimer("DELETE FROM ARCHIVES_REGLEMENTS");
             supprimer("DELETE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' OR DU = '2023-12-01'");
         }},
        {"l'archive seule", [&] { supprimer("DELETE FROM ARCHIVES_REGLEMENTS"); }},
        {"l'archive réécrite avec son empreinte",
         [&] {
             QString t = TexteLu(QStringLiteral("SELECT FICHIER FROM ARCHIVES_REGLEMENTS"));
             t.replace(QStringLiteral(";20,00;"), QStringLiteral(";2,00;"));
             Ecrire(QStringLiteral("UPDATE ARCHIVES_REGLEMENTS SET FICHIER = ?, EMPREINTE = ?"),
                    {t, TxArchivesReglements::Empreinte(t)});
             // Its text gives its digest, but no longer the dossier's payment.
             const TxVerificationArchives a = TxArchivesReglements::Verifier();
             EXPECT_EQ(a.AnneeRompue, 2023);
             EXPECT_TRUE(a.Ecart.endsWith(u" : montant « 2,00 » dans l'archive, « 20,00 » dans le dossier")) << a.Ecart.toStdString();
         }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Quoi);
        Rouvrir();
        Reglement("10", J(2023, 3, 15));
        Reglement("20", J(2023, 12, 15), QStringLiteral("VALIDATION"));
        ASSERT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
        const qint64 annee = Entier64Lu(QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"));
        ASSERT_TRUE(TxClotures::Verifier().Intacte());
        SansFigees();
        k.Alterer();
        const TxVerificationClotures v = TxClotures::Verifier();
        EXPECT_FALSE(v.Intacte());
        EXPECT_EQ(v.IdRompu, annee) << v.Raison.toStdString();
        EXPECT_FALSE(v.Raison.isEmpty());
        try {
            Reglement("5", J(2023, 12, 20));
            ADD_FAILURE() << "règlement accepté dans un mois clos";
        } catch (const std::exception& e) {
            EXPECT_TRUE(EstExceptionBase(e, QStringLiteral("E_REGLEMENT_MOIS_CLOS"))) << MessageDe(e).toStdString();
        }
    }
}

// A closure of id 0 is refused; one written before the check existed, once
// broken, is reported: the verdict is not its id.
TEST_P(Clotures, UneClotureDIdentifiantZeroNeFaitPasDireLesCloturesIntactes)
{
    Reglement("10", J(2023, 3, 15));
    const QString inserer = QStringLiteral("INSERT INTO CLOTURES_REGLEMENTS (ID_CLOTURE, NATURE, DU, AU) "
                                           "VALUES (?, 'MOIS', '2023-03-01', '2023-03-31')");
    for (qint64 id : {0, -3}) {
        try {
            Ecrire(inserer, {Id64(id)});
            ADD_FAILURE() << id;
        } catch (const std::exception& e) {
            EXPECT_TRUE(MessageDe(e).contains(u"CK_CLOTURES_ID")) << MessageDe(e).toStdString();
        }
    }
    EXPECT_EQ(NbClotures("MOIS"), 0);

    Ecrire(QStringLiteral("ALTER TABLE CLOTURES_REGLEMENTS DROP CONSTRAINT CK_CLOTURES_ID"));
    Ecrire(inserer, {Id64(0)});
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
    SansGardes();
    Ecrire(QStringLiteral("UPDATE CLOTURES_REGLEMENTS SET TOTAL = 99 WHERE ID_CLOTURE = 0"));
    const TxVerificationClotures v = TxClotures::Verifier();
    EXPECT_FALSE(v.Intacte());
    EXPECT_EQ(v.IdRompu, 0);
    EXPECT_FALSE(v.Raison.isEmpty());
}

// The anchor of the payment chain moves only as a purge sets it: forward,
// past payments already removed from a closed and archived year, onto the
// fingerprint the first payment left chains on. The checks then start from
// it, and the closures of the purged year are no longer recounted.
TEST_P(Clotures, LAncreDeLaChaineNeSePoseQueCommeUnePurge)
{
    Reglement("10", J(2023, 3, 15));
    Reglement("20", J(2023, 5, 10));
    const qint64 suivant = Reglement("30", J(2024, 2, 1));
    ASSERT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
    TxReglements::Valider({suivant}, QStringLiteral("VALIDATION"));
    const QString empreinte2 = TexteLu(QStringLiteral("SELECT EMPREINTE FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = 2"));
    const qint64 id2 = Entier64Lu(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE = 2"));
    const QString ancre = QStringLiteral(
        "UPDATE REGLEMENTS_CLIENTS_CHAINE SET ANCRE_ORDRE = ?, ANCRE_ID = ?, ANCRE_NUMERO = ?, ANCRE_EMPREINTE = ?, "
        "ANCRE_AU = MAXVALUE(COALESCE(ANCRE_AU, CAST(? AS DATE)), CAST(? AS DATE)), ANCRE_CUMUL = ANCRE_CUMUL + ? WHERE UN = 1");
    const auto poser = [&](qint64 ordre, const QString& empreinte, QDate au) {
        try {
            Ecrire(ancre, {Id64(ordre), Id64(id2), QStringLiteral("RC-000002"), empreinte, au, au, QVariant::fromValue(M("30"))});
        } catch (const std::exception& e) {
            return EstExceptionBase(e, QStringLiteral("E_CHAINE_TETE")) ? QStringLiteral("refus") : MessageDe(e);
        }
        return QString();
    };
    // The payments are still there.
    EXPECT_EQ(poser(2, empreinte2, QDate(2023, 12, 31)), u"refus");

    // What the purge removes: the first two, of the archived year (its door
    // through the guards is its own).
    for (const char* t : {"TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_MOIS_CLOS"})
        Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ORDRE_CHAINE <= 2"));
    for (const char* t : {"TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_MOIS_CLOS"})
        Ecrire(QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(QString::fromLatin1(t)));
    EXPECT_EQ(poser(2, QString(64, u'f'), QDate(2023, 12, 31)), u"refus");   // not what the next chains on
    EXPECT_EQ(poser(2, empreinte2, QDate(2024, 12, 31)), u"refus");          // beyond the archived years
    EXPECT_EQ(poser(3, empreinte2, QDate(2023, 12, 31)), u"refus");          // over a payment that stays
    EXPECT_EQ(poser(2, empreinte2, QDate(2023, 12, 31)), u"");
    EXPECT_EQ(poser(1, empreinte2, QDate(2023, 12, 31)), u"refus");          // never back

    TxVerificationReglements chaine = TxReglements::VerifierChaine();
    EXPECT_TRUE(chaine.Intacte()) << chaine.Motif.toStdString();
    EXPECT_EQ(chaine.Nb, 1);
    TxVerificationClotures v = TxClotures::Verifier();
    EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
    // The next year's cumulative total still counts what the purge removed.
    EXPECT_EQ(TxClotures::Rattraper(J(2025, 2, 1)), 1);
    EXPECT_EQ(Connexion().ScalaireDevise(QStringLiteral("SELECT CUMUL FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = ?"),
                                         {QDate(2024, 1, 1)}, {}),
              M("60"));
    v = TxClotures::Verifier();
    EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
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
    EXPECT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 0);
    EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
    EXPECT_EQ(poste.Valider(n), u"OK");
    EXPECT_EQ(TxClotures::Rattraper(J(2024, 1, 10)), 1);
    EXPECT_EQ(NbClotures("MOIS"), 10);
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
}

// The same meeting of a closure and a payment, the payment written by
// another process: months and years.
TEST_P(CloturesDeuxPostes, UnReglementDUnAutreProcessusPendantUneClotureAttendOuLaRetarde)
{
    const auto inserer = [](const char* jour) {
        return QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) VALUES "
                              "('RC-P%1', 'ENCAISSEMENT', (SELECT MIN(ID_TIERS) FROM TIERS), '%1', 7)")
            .arg(QString::fromLatin1(jour));
    };
    for (const bool annee : {false, true}) {
        SCOPED_TRACE(annee ? "année" : "mois");
        const auto cloturer = [&] {
            return annee ? TxClotures::CloturerAnnee(2023, J(2024, 1, 10)) : TxClotures::CloturerMois(J(2023, 3, 1));
        };
        Rouvrir();
        Reglement("10", J(2023, 3, 15));
        {
            PosteDeTest poste(FBase->Chemin());
            ASSERT_TRUE(poste.Demarre());
            const int n = poste.Ouvrir();
            // The payment first: the closure waits for it.
            EXPECT_EQ(poste.Garder(n, inserer("2023-03-20")), u"OK 1");
            EXPECT_EQ(cloturer(), 0);
            EXPECT_EQ(poste.Valider(n), u"OK");
            EXPECT_GT(cloturer(), 0);
            EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT MAX(NB) FROM CLOTURES_REGLEMENTS")), 2);
        }

        // The closure first: the payment is refused, whatever its month.
        Rouvrir();
        Reglement("10", J(2023, 3, 15));
        PosteDeTest poste(FBase->Chemin());
        ASSERT_TRUE(poste.Demarre());
        const int m = poste.Ouvrir();
        QString refus;
        QString plusTard;
        Connexion().DansTransaction([&] {
            EXPECT_GT(cloturer(), 0);
            refus = poste.Sql(m, inserer("2023-03-20"));
            plusTard = poste.Sql(m, inserer("2024-02-01"));
        });
        for (const QString& r : {refus, plusTard}) {
            EXPECT_TRUE(r.startsWith(u"ERREUR")) << r.toStdString();
            EXPECT_TRUE(r.contains(u"Une clôture des règlements est en cours sur un autre poste")) << r.toStdString();
        }
        EXPECT_TRUE(poste.Sql(m, inserer("2023-03-21")).contains(u"mois clos"));
        EXPECT_EQ(poste.Sql(m, inserer("2024-02-01")), u"OK 1");
        EXPECT_EQ(Entier64Lu(QStringLiteral("SELECT MAX(NB) FROM CLOTURES_REGLEMENTS")), 1);
        const TxVerificationClotures v = TxClotures::Verifier();
        EXPECT_TRUE(v.Intacte()) << v.Raison.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Serveur, CloturesDeuxPostes, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
