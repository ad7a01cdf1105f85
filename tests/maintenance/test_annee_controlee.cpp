// A garage's year lived month by month, as a controller checks it from
// outside: a payment every month, a transfer every month after its end,
// each sending kept in a folder of its own as the accountant keeps it. Each
// month closes as it ends and its own transfer carries its closure's head;
// the files check against the dossier, and the controller's reference
// script, which follows the installed document alone, recomputes every
// digest and fingerprint from them. Copies of the dossier rewritten
// consistently with every guard off are seen from the files of the
// month's own transfer, from a retransfer against the first sending, and
// by the script; so are the files changed after they left.
#include "core/Connexion.h"
#include "core/StatistiquesIndex.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "data/payments/TetesClotures.h"
#include "data/reference/Comptabilite.h"
#include "maintenance/GardesReglements.h"
#include "maintenance/Purge.h"
#include "maintenance/VerificationIntegrite.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "screens/24-banking/data/VerificationJournaux.h"
#include "tests/maintenance/GarageDeTest.h"
#include "tests/maintenance/ReecritureDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <functional>

using namespace zov;
using namespace zov::test;
using namespace zov::test::garage;
namespace P = zov::TxPiecesVente;

namespace {

class AnneeControlee : public TxDossierControle {
protected:
    AnneeControlee() : TxDossierControle(DateHeure::Depuis(2025, 1, 10, 9, 0)) {}

    static void Horloge(DateHeure jour)
    {
        P::DefinirMaintenant(jour);
        DefinirHorlogeTransfert([jour = jour.SansHeure()] { return jour; });
    }
    // The folder where the accountant keeps a sending.
    QString Envoi(const QString& nom) const { return FRacine.Racine() + QStringLiteral("comptable/") + nom + u'/'; }
    static void Garder(const QString& dossier, const QVector<TxFichierTransfert>& fichiers)
    {
        QDir().mkpath(dossier);
        for (const TxFichierTransfert& f : fichiers) {
            QFile x(dossier + f.NomFichier);
            EXPECT_TRUE(x.open(QIODevice::WriteOnly) && x.write(f.Contenu) == f.Contenu.size()) << f.NomFichier.toStdString();
        }
    }

    // 2025 lived: a payment on the 10th of each month, the month transferred
    // on the 3rd of the next one; the even months are closed by the opening
    // of the dossier, the odd ones by their transfer. Each sending is kept.
    void VivreLAnnee()
    {
        try {
            const int32_t dupont = Client("DUPONT", "Jean Dupont");
            const int32_t martin = Client("MARTIN", "Claire Martin");
            Banque();
            for (int mois = 1; mois <= 12; ++mois) {
                const DateHeure jour = DateHeure::Depuis(2025, mois, 10);
                Horloge(jour);
                const int32_t client = mois % 2 ? dupont : martin;
                const char* prix = mois % 3 ? "100" : "250";
                FNumeros << Payer(client, FactureLibre(client, jour, "Entretien", prix), mois % 2 ? "CB" : "ESP", jour, mois == 3 ? "REF-MARS" : "")
                                .Numero;
                const DateHeure apres = DateHeure::Depuis(QDate(2025, mois, 1).addMonths(1).addDays(2));
                Horloge(apres);
                if (mois % 2 == 0)
                    TxClotures::Rattraper(apres);
                const QVector<TxFichierTransfert> f = TransfererLaPeriode(DateHeure::Depuis(2025, mois, 1),
                                                                          DateHeure::Depuis(QDate(2025, mois, 1).addMonths(1).addDays(-1)));
                Garder(Envoi(QStringLiteral("2025-%1").arg(mois, 2, 10, QChar(u'0'))), f);
                FEnvois << f;
            }
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
    }

    static const TxFichierTransfert* Tetes(const QVector<TxFichierTransfert>& f)
    {
        for (const TxFichierTransfert& x : f)
            if (x.Tetes)
                return &x;
        return nullptr;
    }
    static const TxFichierTransfert* JournalBanque(const QVector<TxFichierTransfert>& f)
    {
        for (const TxFichierTransfert& x : f)
            if (!x.Tetes && x.IdArchive == 0 && x.Journal != u"VE")
                return &x;
        return nullptr;
    }

    // The reference script on these folders or files: its exit code, its output.
    static int Script(const QStringList& chemins, QString& sortie)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/paquet/controle/verifier-reglements.py")} + chemins);
        if (!p.waitForFinished(120000))
            return -1;
        sortie = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    }
    // The dossier's verdict on every file of these folders.
    static bool DossierDitIntacts(const QStringList& dossiers, QString& verdict)
    {
        bool intacts = true;
        for (const QString& d : dossiers)
            for (const QFileInfo& f : QDir(d).entryInfoList(QDir::Files, QDir::Name)) {
                QFile x(f.filePath());
                if (!x.open(QIODevice::ReadOnly))
                    return false;
                const TxVerificationFichier v = VerifierFichierTransfert(x.readAll(), f.fileName());
                if (!v.Intact) {
                    intacts = false;
                    verdict += f.fileName() + u'\n' + v.Lignes.join(u'\n') + u'\n';
                }
            }
        return intacts;
    }
    QStringList DossiersDeLAnnee() const
    {
        QStringList r;
        for (int mois = 1; mois <= 12; ++mois)
            r << Envoi(QStringLiteral("2025-%1").arg(mois, 2, 10, QChar(u'0')));
        return r;
    }

    // The program's own check of these folders or files as a whole: its exit code, its output.
    int Commande(const QStringList& chemins, QString& sortie)
    {
        Connexion().Fermer();
        QProcess p;
        p.start(qEnvironmentVariable("ZOV_PROGRAMME"),
                QStringList{QStringLiteral("verifier-transfert")} + chemins + QStringList{QStringLiteral("--dossier=") + FChemin});
        const bool fini = p.waitForFinished(300000);
        sortie = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        Connexion().Ouvrir(TxConnexion::ParamsDossier(FChemin));
        return fini ? p.exitCode() : -1;
    }

    QStringList FNumeros; // the payment of each month
    QVector<QVector<TxFichierTransfert>> FEnvois;
    TxReecriture FReecriture;
};

// Each month closed as it ended, its transfer carrying its closure's head;
// the year closed with December, its archive with December's transfer.
// Every kept file checks against the dossier, and the script recomputes
// every digest and fingerprint of the year from the files alone.
TEST_F(AnneeControlee, ChaqueMoisSeClotEtSeVerifieHorsDuLogiciel)
{
    VivreLAnnee();
    ASSERT_EQ(FEnvois.size(), 12);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS'"), {}, 0), 12);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE'"), {}, 0), 1);
    for (int mois = 1; mois <= 12; ++mois) {
        SCOPED_TRACE(mois);
        const TxFichierTransfert* t = Tetes(FEnvois[mois - 1]);
        ASSERT_NE(t, nullptr);
        const TxFichierTetesLu lu = LireTetes(QString::fromUtf8(t->Contenu));
        ASSERT_TRUE(lu.Valide && lu.EmpreinteJuste && lu.AvecEcritures);
        // Its own month is the newest closure it carries, new this time.
        const auto moisLu = std::find_if(lu.Clotures.cbegin(), lu.Clotures.cend(), [&](const TxTeteCloture& c) {
            return c.Nature == u"MOIS" && c.Du == DateHeure::Depuis(2025, mois, 1);
        });
        ASSERT_NE(moisLu, lu.Clotures.cend());
        EXPECT_TRUE(moisLu->Nouvelle);
        EXPECT_EQ(moisLu->Champs.value(ctPeriode), PeriodeTete(QStringLiteral("MOIS"), DateHeure::Depuis(2025, mois, 1)));
        EXPECT_EQ(lu.Clotures.size(), mois + (mois == 12 ? 1 : 0));
        // It names each other file of its sending with its digest.
        EXPECT_EQ(lu.Envois.Envoi.Fichiers.size(), FEnvois[mois - 1].size() - 1);
        EXPECT_EQ(std::count_if(FEnvois[mois - 1].cbegin(), FEnvois[mois - 1].cend(), [](const TxFichierTransfert& f) { return f.IdArchive > 0; }),
                  mois == 12 ? 1 : 0);
    }
    // The month's payments were frozen by its closure.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE VALIDE_LE IS NULL"), {}, 0), 0);

    QString verdict;
    EXPECT_TRUE(DossierDitIntacts(DossiersDeLAnnee(), verdict)) << verdict.toStdString();
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
    EXPECT_TRUE(TxClotures::Verifier().Intacte());
    EXPECT_TRUE(TxArchivesReglements::Verifier().Intactes());
    EXPECT_TRUE(VerifierGardesReglements().Intacts());

    QString sortie;
    EXPECT_EQ(Script({FRacine.Racine() + QStringLiteral("comptable")}, sortie), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"Fichiers des têtes des clôtures : 12 ; archives : 1 ; journaux : 24.")) << sortie.toStdString();
    EXPECT_FALSE(sortie.contains(u"Note : ")) << sortie.toStdString();
}

// A closed and transferred month rewritten on copies of the dossier with
// every guard off, then every fingerprint, closure, head and archive
// recomputed; or a kept file changed after it left. The month's own files
// show the rewrite; a retransfer made afterwards agrees with the dossier
// but not with the first sending; the script, on the year's files and the
// retransfer's, says what the dossier says.
TEST_F(AnneeControlee, UneReecritureSeVoitDesFichiersDuMoisEtDuScript)
{
    VivreLAnnee();
    ASSERT_EQ(FEnvois.size(), 12);
    const QString mars = FNumeros.value(2);
    FReecriture.GarderLeDossier(FRacine, FChemin);
    struct Cas {
        const char* Quoi;
        const char* Sql; // ? = March's payment; empty for a file changed
        const char* Fichier; // the kept file changed: its folder and what of it
        std::function<void(QByteArray&)> Changer;
        bool Journal = false; // the journal carries what changed
    };
    const Cas cas[] = {
        {"montant", "UPDATE REGLEMENTS_CLIENTS SET MONTANT = MONTANT / 10 WHERE NUMERO = ?", nullptr, {}, true},
        {"date", "UPDATE REGLEMENTS_CLIENTS SET DATE_REGLEMENT = DATE '2025-03-02' WHERE NUMERO = ?", nullptr, {}, true},
        {"référence", "UPDATE REGLEMENTS_CLIENTS SET REFERENCE = 'AUTRE' WHERE NUMERO = ?", nullptr, {}},
        {"archive changée", nullptr, "2025-12/Reglements-clients-2025.csv",
         [](QByteArray& o) { o.replace(";120,00;", ";12,00;"); }},
        {"têtes changées", nullptr, "2025-03/Clotures-reglements-20250301-20250331.csv",
         [](QByteArray& o) { o.replace(";300,00;", ";301,00;"); }},
        {"journal changé", nullptr, "2025-03/", [](QByteArray& o) { o.replace("\t300,00\t", "\t30,00\t"); }},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Quoi);
        const QString copie = FReecriture.OuvrirCopie(QStringLiteral("cas"));
        QStringList fichiers = {FRacine.Racine() + QStringLiteral("comptable")};
        const QString modifies = FRacine.Racine() + QStringLiteral("modifies/");
        QDir(modifies).removeRecursively();
        if (k.Sql) {
            try {
                TxReecriture::SansGardes();
                TxReecriture::Sql(QString::fromLatin1(k.Sql), {mars});
                TxReecriture::RecalculerToutLeDossier();
            } catch (const std::exception& e) {
                ADD_FAILURE() << MessageDe(e).toStdString();
                continue;
            }
            EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
            EXPECT_TRUE(TxClotures::Verifier().Intacte()) << TxClotures::Verifier().Raison.toStdString();
            // March's own files show it, by its month.
            const TxVerificationFichier t = VerifierFichierTransfert(Tetes(FEnvois[2])->Contenu, Tetes(FEnvois[2])->NomFichier);
            EXPECT_FALSE(t.Intact);
            EXPECT_TRUE(t.Lignes.join(u'\n').contains(u"- la clôture de mars 2025 : ")) << t.Lignes.join(u'\n').toStdString();
            EXPECT_TRUE(t.Lignes.join(u'\n').contains(u"la tête de février 2025 et celle de mars 2025")) << t.Lignes.join(u'\n').toStdString();
            // One rank between two heads: « du rang 3 », never « des rangs 3 à 3 ».
            EXPECT_TRUE(t.Lignes.join(u'\n').contains(QStringLiteral("un règlement validé du rang 3 (") + mars + u')'))
                << t.Lignes.join(u'\n').toStdString();
            EXPECT_FALSE(t.Lignes.join(u'\n').contains(u"des rangs 3 à 3")) << t.Lignes.join(u'\n').toStdString();
            // A retransfer of March agrees with the dossier, not with the first sending.
            try {
                const TxPreparationTransfert p = TxTransfertsCompta::Preparer(DateHeure::Depuis(2025, 3, 1), DateHeure::Depuis(2025, 3, 31), true);
                QStringList journaux;
                for (const TxJournalTransfert& j : p.Journaux)
                    journaux << j.Code;
                const QVector<TxFichierTransfert> re = TxTransfertsCompta::Fichiers(TxTransfertsCompta::Transferer(p, journaux));
                Garder(modifies, re);
                const TxVerificationFichier r = VerifierFichierTransfert(Tetes(re)->Contenu, Tetes(re)->NomFichier);
                EXPECT_FALSE(r.Intact);
                const QString dit = r.Lignes.join(u'\n');
                EXPECT_TRUE(dit.contains(u"Clôtures : 13 dans le fichier, chacune telle que le dossier la garde.")) << dit.toStdString();
                EXPECT_TRUE(dit.contains(u"Premier envoi : le transfert du 01/03/2025 au 31/03/2025 parti le ")) << dit.toStdString();
                EXPECT_TRUE(dit.contains(u"- la clôture de mars 2025 : ")) << dit.toStdString();
                const TxVerificationFichier j = VerifierFichierTransfert(JournalBanque(re)->Contenu, JournalBanque(re)->NomFichier);
                if (k.Journal) {
                    EXPECT_FALSE(j.Intact) << j.Lignes.join(u'\n').toStdString();
                    EXPECT_TRUE(j.Lignes.join(u'\n').contains(QStringLiteral("- ") + mars + QStringLiteral(" : ")))
                        << j.Lignes.join(u'\n').toStdString();
                    EXPECT_TRUE(j.Lignes.join(u'\n').contains(u"au premier envoi (transfert du 01/03/2025 au 31/03/2025 parti le ")) << j.Lignes.join(u'\n').toStdString();
                }
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message().toStdString();
            }
            fichiers << modifies;
        } else {
            // The kept copy changed: the folder of that sending taken aside, changed.
            const QString source = FRacine.Racine() + QStringLiteral("comptable/") + QString::fromLatin1(k.Fichier).section(u'/', 0, 0);
            QString nom = QString::fromLatin1(k.Fichier).section(u'/', 1);
            if (nom.isEmpty())
                nom = JournalBanque(FEnvois[2])->NomFichier;
            fichiers = {};
            for (const QString& d : DossiersDeLAnnee())
                if (!d.startsWith(source))
                    fichiers << d;
            QDir().mkpath(modifies);
            for (const QFileInfo& f : QDir(source).entryInfoList(QDir::Files)) {
                QFile x(f.filePath());
                ASSERT_TRUE(x.open(QIODevice::ReadOnly));
                QByteArray o = x.readAll();
                if (f.fileName() == nom) {
                    const QByteArray avant = o;
                    k.Changer(o);
                    ASSERT_NE(o, avant) << nom.toStdString();
                }
                QFile y(modifies + f.fileName());
                ASSERT_TRUE(y.open(QIODevice::WriteOnly) && y.write(o) == o.size());
            }
            fichiers << modifies;
        }
        QString verdict;
        QStringList dossiers = fichiers;
        if (k.Sql)
            dossiers = DossiersDeLAnnee() << modifies;
        const bool dossierIntact = DossierDitIntacts(dossiers, verdict);
        EXPECT_FALSE(dossierIntact);
        QString sortie;
        const int code = Script(fichiers, sortie);
        EXPECT_EQ(code, dossierIntact ? 0 : 1) << sortie.toStdString() << verdict.toStdString();
        EXPECT_TRUE(sortie.contains(u"Écart : ")) << sortie.toStdString();
        Connexion().Fermer();
        QFile::remove(copie);
    }
}

// The allocation of a validated payment is frozen as its amount: neither
// moved, lessened nor taken back by SQL; its cancellation frees it, and
// what it has not posed yet is posed afterwards, within its amount.
TEST_F(AnneeControlee, CeQuUnReglementValideAPoseNeChangePlus)
{
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    Banque();
    const TxPieceVente a = FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Entretien", "100");
    const TxPieceVente b = FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Entretien", "50");
    TxReglement r = Payer(dupont, a, "CB", DateHeure::Depuis(2025, 1, 10));
    // 60 more than the first invoice: its credit, posed later.
    TxReglement credit = TxReglements::Nouveau(dupont);
    credit.DateReglement = DateHeure::Depuis(2025, 1, 10);
    credit.Moyen = QStringLiteral("CB");
    credit.Montant = M("60");
    TxReglements::Enregistrer(credit, {});
    TxReglements::Valider({r.Id, credit.Id}, QStringLiteral("VALIDATION"));
    const qint64 echeanceB = TxEcheancier::DuDocument(b.Id).value(0).Id;

    const QString id = QString::number(r.Id);
    const char* const refus[] = {
        "UPDATE REGLEMENTS_CLIENTS_AFFECTATIONS SET MONTANT = MONTANT - 1 WHERE ID_REGLEMENT = %1",
        "UPDATE REGLEMENTS_CLIENTS_AFFECTATIONS SET ID_ECHEANCE = %2 WHERE ID_REGLEMENT = %1",
        "DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = %1",
        "INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (%1, %2, 1)",
    };
    for (const char* sql : refus) {
        SCOPED_TRACE(sql);
        QString message;
        try {
            TxReecriture::Sql(QString::fromLatin1(sql).arg(id).arg(echeanceB));
        } catch (const std::exception& e) {
            message = TxConnexion::TraduireErreurOuMessage(e);
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Le règlement %1 est validé : ").arg(r.Numero))) << message.toStdString();
    }
    // The credit is posed afterwards, not beyond its amount.
    EXPECT_NO_THROW(TxReglements::Affecter(credit.Id, {TxPose::De(echeanceB, M("50"))}));
    EXPECT_THROW(TxReecriture::Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS_AFFECTATIONS SET MONTANT = 70 WHERE ID_REGLEMENT = ?"),
                                   {QVariant::fromValue<qlonglong>(credit.Id)}),
                 std::exception);
    // Its cancellation frees what it posed: the invoice is due again.
    EXPECT_NO_THROW(TxReglements::Annuler(r.Id, QStringLiteral("Erreur de saisie"), DateHeure()));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"),
                                         {QVariant::fromValue<qlonglong>(r.Id)}, -1),
              0);
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

// The accountant's year with one file, or a whole sending, taken out of it:
// neither the script nor the program calls it whole. Each says what is
// missing and leaves with its own code; the rest of the set still holds.
TEST_F(AnneeControlee, UnEnsembleAQuiIlManqueUnFichierNEstJamaisDitEntier)
{
    VivreLAnnee();
    ASSERT_EQ(FEnvois.size(), 12);
    const QString comptable = FRacine.Racine() + QStringLiteral("comptable");
    QString sortie;
    ASSERT_EQ(Commande({comptable}, sortie), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"Verdict de l'ensemble : chaque fichier qu'un autre nomme est là, et chaque journal s'accorde aux "
                                u"archives.")) << sortie.toStdString();
    struct Cas {
        const char* Quoi;
        const char* Chemin; // in the accountant's folder
        const char* Manque; // what both say is missing
    };
    const Cas cas[] = {
        {"un journal", "2025-03/Zov_BQ_20250301-20250331.txt", "Zov_BQ_20250301-20250331.txt (que nomme "},
        {"l'archive", "2025-12/Reglements-clients-2025.csv", "Reglements-clients-2025.csv (que nomme "},
        {"un fichier des têtes", "2025-05/Clotures-reglements-20250501-20250531.csv", "du 01/05/2025 au 31/05/2025, parti le "},
        // Nothing names the last one: its journals left after a sending that carried one.
        {"le dernier fichier des têtes", "2025-12/Clotures-reglements-20251201-20251231.csv", "le fichier des têtes de l'envoi de "},
        // A gap in the sendings: July names June as the one before it.
        {"un envoi entier", "2025-06", "du 01/06/2025 au 30/06/2025, parti le "},
    };
    const QString cote = FRacine.Racine() + QStringLiteral("de-cote");
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Quoi);
        const QString chemin = comptable + u'/' + QString::fromLatin1(k.Chemin);
        ASSERT_TRUE(QFile::rename(chemin, cote));
        const int script = Script({comptable}, sortie);
        EXPECT_EQ(script, 4) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(u"\nManque : ")) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(QString::fromUtf8(k.Manque))) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(u"\nVerdict : non vérifié : ")) << sortie.toStdString();
        EXPECT_FALSE(sortie.contains(u"Écart : ")) << sortie.toStdString();
        EXPECT_EQ(Commande({comptable}, sortie), 4) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(QString::fromUtf8(k.Manque))) << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(u"\nVerdict de l'ensemble : non vérifié : ")) << sortie.toStdString();
        EXPECT_FALSE(sortie.contains(u"Verdict : ce fichier et le dossier ne disent plus la même chose.")) << sortie.toStdString();
        ASSERT_TRUE(QFile::rename(cote, chemin));
    }
}

// The dossier's first sending leaves before any closure, with its closures
// file all the same: the chain's head at its departure and its own files.
// Its month rewritten afterwards with every guard off and every
// fingerprint recomputed, the year's archive carries the rewritten payment:
// its journal, kept by the accountant, and the archive disagree, and both
// the script and the program's check of the set say so with both values.
TEST_F(AnneeControlee, UnPremierMoisReecritSeVoitEntreSonJournalEtLArchive)
{
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    Banque();
    Horloge(DateHeure::Depuis(2025, 1, 10));
    const QString janvier =
        Payer(dupont, FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Embrayage", "200"), "CB", DateHeure::Depuis(2025, 1, 10))
            .Numero;
    // Sent on its last day: nothing closed yet.
    Horloge(DateHeure::Depuis(2025, 1, 31));
    const QVector<TxFichierTransfert> premier = TransfererLaPeriode(DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 1, 31));
    Garder(Envoi(QStringLiteral("2025-01")), premier);
    const TxFichierTransfert* tetes = Tetes(premier);
    ASSERT_NE(tetes, nullptr);
    EXPECT_EQ(tetes->IdCloture, 0);
    const TxFichierTetesLu lu = LireTetes(QString::fromUtf8(tetes->Contenu));
    EXPECT_TRUE(lu.Valide && lu.EmpreinteJuste);
    EXPECT_TRUE(lu.Clotures.isEmpty());
    EXPECT_EQ(lu.ChaineOrdre, 1);
    EXPECT_EQ(lu.Envois.Envoi.Fichiers.size(), premier.size() - 1);
    EXPECT_TRUE(lu.Envois.Precedent.Dit && lu.Envois.Precedent.Envoi.IdTransfert == 0 && !lu.Envois.Precedent.Purge);

    // February: January's payment made ten times smaller, everything recomputed, the guards back.
    TxReecriture::SansGardes();
    TxReecriture::Sql(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = MONTANT / 10 WHERE NUMERO = ?"), {janvier});
    TxReecriture::RecalculerToutLeDossier();
    TxReecriture::AvecGardes();
    ASSERT_TRUE(TxReglements::VerifierChaine().Intacte());

    // December's payment, then the year closed and sent with its archive.
    Horloge(DateHeure::Depuis(2025, 12, 10));
    Payer(dupont, FactureLibre(dupont, DateHeure::Depuis(2025, 12, 10), "Pneus", "100"), "CB", DateHeure::Depuis(2025, 12, 10));
    Horloge(DateHeure::Depuis(2026, 1, 5));
    TxClotures::Rattraper(DateHeure::Depuis(2026, 1, 5));
    const QVector<TxFichierTransfert> decembre = TransfererLaPeriode(DateHeure::Depuis(2025, 2, 1), DateHeure::Depuis(2025, 12, 31));
    Garder(Envoi(QStringLiteral("2025-12")), decembre);
    ASSERT_EQ(std::count_if(decembre.cbegin(), decembre.cend(), [](const TxFichierTransfert& f) { return f.IdArchive > 0; }), 1);

    const QString comptable = FRacine.Racine() + QStringLiteral("comptable");
    QString sortie;
    EXPECT_EQ(Script({comptable}, sortie), 1) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("Écart : %1 : montant 240,00 dans ").arg(janvier))) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"Zov_BQ_20250101-20250131.txt, 24,00 dans ")) << sortie.toStdString();
    // The first sending's closures file has the chain's head at its departure: it shows too.
    EXPECT_TRUE(sortie.contains(u"le départ du fichier : la tête de la chaîne au rang 1 a l'empreinte ")) << sortie.toStdString();

    QVector<TxFichierEnsemble> ensemble;
    for (const QVector<TxFichierTransfert>* envoi : {&premier, &decembre})
        for (const TxFichierTransfert& f : *envoi)
            ensemble.push_back({f.NomFichier, f.Contenu});
    const TxVerificationEnsemble e = VerifierEnsemble(ensemble);
    EXPECT_TRUE(e.Complet()) << e.Lignes.join(u'\n').toStdString();
    EXPECT_TRUE(e.Ecarts.contains(QStringLiteral("%1 : montant « 240,00 » dans Zov_BQ_20250101-20250131.txt, « 24,00 » dans "
                                                 "Reglements-clients-2025.csv")
                                      .arg(janvier)))
        << e.Lignes.join(u'\n').toStdString();
    EXPECT_EQ(Commande({comptable}, sortie), 1) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"Verdict de l'ensemble : un fichier a changé depuis son départ")) << sortie.toStdString();
}

// In ECR, a payment's bank line names the one document it paid when it
// left: the script and the program's check of the set find it among the
// archive's « Documents payés », and name an archive that says another.
TEST_F(AnneeControlee, UnJournalEcrDitCeQueLeReglementAPaye)
{
    // ECR accounts of nine characters at most.
    TxOptionsComptables o = TxComptabilite::Lire();
    o.FormatFichiers = QStringLiteral("ECR");
    o.Longueur = 9;
    TxComptabilite::Ecrire(o);
    TxReecriture::Sql(QStringLiteral("UPDATE TVA SET COMPTE_TVA_COLLECTEE = '4457120' WHERE CODE = 'N20'"));
    TxReecriture::Sql(QStringLiteral("UPDATE TVA_COMPTES SET COMPTE_VENTE = '7070020' WHERE CODE_TVA = 'N20'"));
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    Banque();
    Horloge(DateHeure::Depuis(2025, 3, 10));
    const TxPieceVente facture = FactureLibre(dupont, DateHeure::Depuis(2025, 3, 10), "Embrayage", "200");
    const QString reglement = Payer(dupont, facture, "CB", DateHeure::Depuis(2025, 3, 10)).Numero;
    Horloge(DateHeure::Depuis(2026, 1, 5));
    TxClotures::Rattraper(DateHeure::Depuis(2026, 1, 5));
    const QVector<TxFichierTransfert> envoi = TransfererLaPeriode(DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 12, 31));
    Garder(Envoi(QStringLiteral("2025")), envoi);
    const QString comptable = FRacine.Racine() + QStringLiteral("comptable");
    QString sortie;
    EXPECT_EQ(Script({comptable}, sortie), 0) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(u"; journaux : 2.")) << sortie.toStdString();

    // The archive's copy saying another invoice paid.
    QVector<TxFichierEnsemble> ensemble;
    for (const TxFichierTransfert& f : envoi) {
        QByteArray octets = f.Contenu;
        if (f.IdArchive > 0) {
            ASSERT_TRUE(octets.contains((u';' + facture.Numero + QStringLiteral(" 240,00;")).toUtf8())) << octets.toStdString();
            octets.replace((u';' + facture.Numero + u' ').toUtf8(), QByteArrayLiteral(";FA-AUTRE "));
            QFile x(Envoi(QStringLiteral("2025")) + f.NomFichier);
            ASSERT_TRUE(x.open(QIODevice::WriteOnly) && x.write(octets) == octets.size());
        }
        ensemble.push_back({f.NomFichier, octets});
    }
    EXPECT_EQ(Script({comptable}, sortie), 1) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("Écart : %1 : document payé %2 dans ").arg(reglement, PieceEcr(facture.Numero))))
        << sortie.toStdString();
    const TxVerificationEnsemble e = VerifierEnsemble(ensemble);
    EXPECT_TRUE(e.Ecarts.contains(QStringLiteral("%1 : document payé « %2 » dans ECRBQ.DAT, « FA-AUTRE 240,00 » dans "
                                                 "Reglements-clients-2025.csv")
                                      .arg(reglement, PieceEcr(facture.Numero))))
        << e.Lignes.join(u'\n').toStdString();
}

// What only the purge removes (the first sendings' files, validated
// payments, the chain's anchor) goes only under the purge's own token: a
// row of PURGES its transaction writes, that never changes nor goes, and
// the journal of events keeps. A transaction variable opens nothing; a
// token of another transaction neither. What a purge took is told by it,
// what went without one is named.
TEST_F(AnneeControlee, LaPurgeNeRetireQueSousSonJetonEtLeDit)
{
    VivreLAnnee();
    ASSERT_EQ(FEnvois.size(), 12);
    const auto refus = [](const QStringList& sqls) {
        QString message;
        try {
            Connexion().DansTransaction([&] {
                for (const QString& sql : sqls)
                    Connexion().Executer(sql);
            });
        } catch (const std::exception& e) {
            message = TxConnexion::TraduireErreurOuMessage(e);
        }
        return message;
    };
    const QString variable = QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_PURGE', '1') FROM RDB$DATABASE");
    const QString fichiers = QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_FICHIERS F WHERE EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA T "
                                            "WHERE T.ID_TRANSFERT = F.ID_TRANSFERT AND T.DATE_AU = DATE '2025-01-31')");
    EXPECT_TRUE(refus({variable, fichiers}).startsWith(u"Les fichiers d'un transfert comptable sont gardés tels qu'ils sont partis"));
    EXPECT_FALSE(refus({variable, QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE NUMERO = '%1'").arg(FNumeros.first())})
                     .isEmpty());
    // A token left by a committed transaction does not open the next one.
    EXPECT_EQ(refus({QStringLiteral("INSERT INTO PURGES (DATE_LIMITE) VALUES (DATE '2025-06-30')")}), QString());
    EXPECT_TRUE(refus({fichiers}).startsWith(u"Les fichiers d'un transfert comptable sont gardés tels qu'ils sont partis"));
    // The journal of the purges stays as written.
    for (const char* sql : {"UPDATE PURGES SET DATE_LIMITE = DATE '2020-01-01'", "DELETE FROM PURGES"})
        EXPECT_EQ(refus({QString::fromLatin1(sql)}), u"Le journal des purges ne se modifie ni ne se supprime.") << sql;
    EXPECT_GE(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'PURGES'"), {}, 0), 1);

    // Under a token of its own transaction, as the purge writes it first, the
    // sendings up to June go; the token stays.
    const QString jusquaJuin = QStringLiteral("(SELECT T.ID_TRANSFERT FROM TRANSFERTS_COMPTA T WHERE T.DATE_AU <= '2025-06-30')");
    EXPECT_EQ(refus({QStringLiteral("INSERT INTO PURGES (DATE_LIMITE) VALUES (DATE '2025-06-30')"),
                     QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_ELEMENTS WHERE ID_TRANSFERT IN ") + jusquaJuin,
                     QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_FICHIERS WHERE ID_TRANSFERT IN ") + jusquaJuin,
                     QStringLiteral("DELETE FROM TRANSFERTS_COMPTA WHERE DATE_AU <= '2025-06-30'")}),
              QString());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA WHERE DATE_AU <= '2025-06-30'"), {}, -1),
              0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PURGES WHERE DATE_LIMITE = '2025-06-30'"), {}, 0), 2);
    // Even under its token, a purge takes no sending of a later period than its own.
    EXPECT_TRUE(refus({QStringLiteral("INSERT INTO PURGES (DATE_LIMITE) VALUES (DATE '2025-06-30')"),
                       QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_FICHIERS F WHERE EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA T "
                                      "WHERE T.ID_TRANSFERT = F.ID_TRANSFERT AND T.DATE_AU = DATE '2025-08-31')")})
                    .startsWith(u"Les fichiers d'un transfert comptable sont gardés tels qu'ils sont partis"));
    // The check says what the purge took: July names June, gone with it.
    TxBilanIntegrite b = VerifierIntegrite();
    EXPECT_TRUE(b.Intact) << b.Lignes.join(u'\n').toStdString();
    EXPECT_TRUE(b.Lignes.join(u'\n').contains(u"\nPurges : 2, la dernière : la purge du ")) << b.Lignes.join(u'\n').toStdString();
    EXPECT_TRUE(b.Lignes.join(u'\n').contains(u"jusqu'au 30/06/2025")) << b.Lignes.join(u'\n').toStdString();
    // January's journal, as the accountant keeps it: its first sending is gone, by the purge.
    const TxVerificationFichier j = VerifierFichierTransfert(JournalBanque(FEnvois[0])->Contenu, JournalBanque(FEnvois[0])->NomFichier);
    EXPECT_TRUE(j.Lignes.join(u'\n').contains(u"Premier envoi : le dossier ne garde plus le premier envoi de ces écritures : la "
                                               u"purge du "))
        << j.Lignes.join(u'\n').toStdString();

    // July's sending taken out with every guard off and no purge: named.
    TxReecriture::Sql(QStringLiteral("ALTER TRIGGER TR_TRANSFERTS_FICHIERS_FIGES INACTIVE"));
    TxReecriture::Sql(QStringLiteral("ALTER TRIGGER TR_TRANSFERTS_COMPTA_FIGE INACTIVE"));
    TxReecriture::Sql(QStringLiteral("DELETE FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.ID_TRANSFERT IN (SELECT T.ID_TRANSFERT FROM "
                                     "TRANSFERTS_COMPTA T WHERE T.DATE_AU = '2025-07-31')"));
    TxReecriture::Sql(QStringLiteral("DELETE FROM TRANSFERTS_COMPTA WHERE DATE_AU = '2025-07-31'"));
    b = VerifierIntegrite();
    EXPECT_FALSE(b.Intact);
    EXPECT_TRUE(b.Lignes.join(u'\n').contains(u"\nEnvois : le transfert du 01/07/2025 au 31/07/2025, parti le "))
        << b.Lignes.join(u'\n').toStdString();
    EXPECT_TRUE(b.Lignes.join(u'\n').contains(u"n'est plus dans le dossier, et aucune purge ne l'a retiré.")) << b.Lignes.join(u'\n').toStdString();
}

// What a validated payment paid cannot move by any table on the path from
// its allocation: the tables are found from the schema (every mandatory
// link from the allocation, then from each table reached), each is
// guarded, and each column that says what was paid refuses one SQL
// statement, with the payment named; what does not say it still moves.
TEST_F(AnneeControlee, CeQuUnReglementValideAPayeNeBougeParAucuneTable)
{
    // The path: the allocation's mandatory links, then theirs.
    QStringList chemin;
    QStringList aVoir = {QStringLiteral("REGLEMENTS_CLIENTS_AFFECTATIONS")};
    while (!aVoir.isEmpty()) {
        const QString table = aVoir.takeFirst();
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT DISTINCT TRIM(RC2.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
            "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "JOIN RDB$RELATION_CONSTRAINTS RC2 ON RC2.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
            "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = RC.RDB$RELATION_NAME AND F.RDB$FIELD_NAME = S.RDB$FIELD_NAME "
            "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND F.RDB$NULL_FLAG = 1"));
        q->LierPositions({table});
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            const QString cible = q->Champ(0).Texte();
            if (cible != u"REGLEMENTS_CLIENTS" && !chemin.contains(cible)) {
                chemin << cible;
                aVoir << cible;
            }
        }
    }
    EXPECT_EQ(chemin, (QStringList{QStringLiteral("PIECES_VENTE_ECHEANCES"), QStringLiteral("PIECES_VENTE")}));
    for (const QString& t : chemin)
        EXPECT_TRUE(TableGardee(t)) << t.toStdString();

    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    const int32_t martin = Client("MARTIN", "Claire Martin");
    Banque();
    const TxPieceVente a = FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Entretien", "200");
    const TxPieceVente b = FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Pneus", "200");
    const TxReglement r = Payer(dupont, a, "CB", DateHeure::Depuis(2025, 1, 10));
    TxReglements::Valider({r.Id}, QStringLiteral("VALIDATION"));
    const qint64 ea = TxEcheancier::DuDocument(a.Id).value(0).Id;
    const qint64 eb = TxEcheancier::DuDocument(b.Id).value(0).Id;
    const QString echeance = QStringLiteral("Cette échéance porte ce qu'a payé le règlement validé %1 : ").arg(r.Numero);
    const QString document = QStringLiteral("Le document %1 porte ce qu'a payé le règlement validé %2 : ").arg(a.Numero, r.Numero);
    struct Cas {
        const char* Sql; // %1 the paid instalment, %2 the other one, %3 the paid document, %4 the other, %5 another customer
        const char* Quoi; // what the refusal names
        bool Document;
    };
    const Cas cas[] = {
        // The move the controller saw: the payment paying the other invoice.
        {"UPDATE PIECES_VENTE_ECHEANCES SET ID_PIECE = %4 WHERE ID_ECHEANCE = %1", "son document ne change plus", false},
        {"UPDATE PIECES_VENTE_ECHEANCES SET ID_TIERS = %5 WHERE ID_ECHEANCE = %1", "son client ne change plus", false},
        {"UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = MONTANT / 10 WHERE ID_ECHEANCE = %1",
         "son montant ne descend plus sous ce que les règlements validés y ont posé ni ne change de signe", false},
        {"UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = -MONTANT WHERE ID_ECHEANCE = %1",
         "son montant ne descend plus sous ce que les règlements validés y ont posé ni ne change de signe", false},
        {"UPDATE PIECES_VENTE_ECHEANCES SET REGLE = 0 WHERE ID_ECHEANCE = %1", "ce qui y est réglé reste la somme de ses affectations",
         false},
        {"UPDATE PIECES_VENTE_ECHEANCES SET ID_ECHEANCE = ID_ECHEANCE + 1000 WHERE ID_ECHEANCE = %1", "son identifiant ne change plus",
         false},
        {"DELETE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = %1", "elle ne se supprime pas", false},
        {"UPDATE PIECES_VENTE SET NUMERO = 'FA-AUTRE' WHERE ID_PIECE = %3", "son numéro ne change plus", true},
        {"UPDATE PIECES_VENTE SET TYPE_PIECE = 'AVOCLI' WHERE ID_PIECE = %3", "son type ne change plus", true},
        {"UPDATE PIECES_VENTE SET ID_TIERS = %5 WHERE ID_PIECE = %3", "son client ne change plus", true},
        {"UPDATE PIECES_VENTE SET ID_PIECE = ID_PIECE + 1000 WHERE ID_PIECE = %3", "son identifiant ne change plus", true},
        {"DELETE FROM PIECES_VENTE WHERE ID_PIECE = %3", "il ne se supprime pas", true},
    };
    const auto remplir = [&](const char* modele) {
        return QString::fromLatin1(modele)
            .replace(QStringLiteral("%1"), QString::number(ea))
            .replace(QStringLiteral("%2"), QString::number(eb))
            .replace(QStringLiteral("%3"), QString::number(a.Id))
            .replace(QStringLiteral("%4"), QString::number(b.Id))
            .replace(QStringLiteral("%5"), QString::number(martin));
    };
    for (const Cas& k : cas) {
        const QString sql = remplir(k.Sql);
        SCOPED_TRACE(sql.toStdString());
        QString message;
        try {
            TxReecriture::Sql(sql);
        } catch (const std::exception& e) {
            message = TxConnexion::TraduireErreurOuMessage(e);
        }
        EXPECT_TRUE(message.startsWith(k.Document ? document : echeance)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(k.Quoi))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(u"Le règlement s'annule par un contre-règlement, puis se ressaisit.")) << message.toStdString();
    }
    EXPECT_EQ(TxEcheancier::DuReglement(r.Id).value(0).IdPiece, a.Id);
    // What does not say what was paid still moves: a note, a dispute, a
    // later due date, an amount above what was posed; the other invoice, unpaid, moves freely.
    for (const char* sql : {"UPDATE PIECES_VENTE_ECHEANCES SET NOTE = 'Relancé', LITIGE = TRUE WHERE ID_ECHEANCE = %1",
                            "UPDATE PIECES_VENTE_ECHEANCES SET DATE_ECHEANCE = DATE '2025-03-31' WHERE ID_ECHEANCE = %1",
                            "UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = MONTANT + 1 WHERE ID_ECHEANCE = %1",
                            "UPDATE PIECES_VENTE_ECHEANCES SET ID_TIERS = %5 WHERE ID_ECHEANCE = %2"})
        EXPECT_NO_THROW(TxReecriture::Sql(remplir(sql))) << sql;
    // Its cancellation frees the invoice, which moves again.
    TxReglements::Annuler(r.Id, QStringLiteral("Erreur de saisie"), DateHeure());
    EXPECT_NO_THROW(TxReecriture::Sql(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = MONTANT - 1 WHERE ID_ECHEANCE = ?"),
                                      {QVariant::fromValue<qlonglong>(ea)}));
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

// What a validated payment posed on an instalment is read from the
// instalment, whatever the statistics (a new dossier's at 0, or current
// ones): a payment's allocation reads a few payments by their key, never
// the dossier's payments one after another nor in their chain's order.
TEST_F(AnneeControlee, CeQuUnReglementAPoseSeLitDepuisLEcheanceQuellesQueSoientLesStatistiques)
{
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    Banque();
    constexpr int Avant = 40;
    for (int i = 0; i < Avant; ++i) {
        const TxPieceVente f = FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Entretien", "100");
        TxReglements::Valider({Payer(dupont, f, "CB", DateHeure::Depuis(2025, 1, 10)).Id}, QStringLiteral("VALIDATION"));
    }
    // This attachment's reads of the payments so far: by an index, one after another
    // (six by an index for a payment of one allocation; the chain's order walked, one for each payment of the dossier).
    const auto lues = [] {
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT R.MON$RECORD_IDX_READS, R.MON$RECORD_SEQ_READS FROM MON$ATTACHMENTS A "
            "JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
            "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = 'REGLEMENTS_CLIENTS'"));
        std::pair<qint64, qint64> r{0, 0};
        if (q->Ouvrir())
            r = {q->Champ(0).Entier64(), q->Champ(1).Entier64()};
        q->Fermer();
        return r;
    };
    for (const bool aJour : {false, true}) {
        SCOPED_TRACE(aJour ? "statistiques à jour" : "statistiques du modèle");
        if (aJour)
            RecalculerStatistiquesIndex(Connexion());
        const TxPieceVente f = FactureLibre(dupont, DateHeure::Depuis(2025, 1, 11), "Pneus", "100");
        const auto [indexAvant, suiteAvant] = lues();
        const TxReglement r = Payer(dupont, f, "CB", DateHeure::Depuis(2025, 1, 11));
        TxReglements::Valider({r.Id}, QStringLiteral("VALIDATION"));
        const auto [indexApres, suiteApres] = lues();
        EXPECT_EQ(suiteApres - suiteAvant, 0);
        EXPECT_LT(indexApres - indexAvant, Avant / 4);
    }
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

// The files of a transfer are kept as they left: neither changed nor
// deleted, the transfer neither deleted nor moved to another period.
TEST_F(AnneeControlee, LePremierEnvoiResteTelQuIlEstParti)
{
    const int32_t dupont = Client("DUPONT", "Jean Dupont");
    Banque();
    Payer(dupont, FactureLibre(dupont, DateHeure::Depuis(2025, 1, 10), "Entretien", "100"), "CB", DateHeure::Depuis(2025, 1, 10));
    Horloge(DateHeure::Depuis(2025, 2, 3));
    ASSERT_FALSE(TransfererLaPeriode(DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 1, 31)).isEmpty());
    for (const char* sql : {"UPDATE TRANSFERTS_COMPTA_FICHIERS SET FICHIER = NULL", "DELETE FROM TRANSFERTS_COMPTA_FICHIERS",
                            "DELETE FROM TRANSFERTS_COMPTA", "UPDATE TRANSFERTS_COMPTA SET DATE_AU = DATE '2025-01-30'",
                            "UPDATE TRANSFERTS_COMPTA SET REPRISE = TRUE"}) {
        SCOPED_TRACE(sql);
        QString message;
        try {
            TxReecriture::Sql(QString::fromLatin1(sql));
        } catch (const std::exception& e) {
            message = TxConnexion::TraduireErreurOuMessage(e);
        }
        EXPECT_TRUE(message.startsWith(u"Les fichiers d'un transfert comptable sont gardés tels qu'ils sont partis")
                    || message.startsWith(u"Un transfert comptable est gardé tel qu'il est parti"))
            << message.toStdString();
    }
}

} // namespace
