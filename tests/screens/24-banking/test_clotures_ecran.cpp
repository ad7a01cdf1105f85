// Closures and integrity on screen: the three chains intact in three lines,
// an archive changed in the database named with the advice and refused to
// a file, a monthly closure without archive, a saved archive equal to the
// stored text byte for byte, and a write that fails. The check runs in a
// background task: the window answers and says its step, « Arrêter »
// gives it back without a verdict, on a server that hangs too.
#include "core/Connexion.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/TetesClotures.h"
#include "screens/24-banking/Clotures.h"
#include "screens/24-banking/Installation.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/ServeurPrive.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture over the embedded test database: one client payment dated May 2024, closed month by
// month and then for the year. Boxes are never shown: a hook records their text and answers them,
// so a test acts on the view and then reads the last entry of FBoites.
class EcranClotures : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: the payment, the closures and the query further down all go
        // through the connection it opens.
        TestBaseEmbarquee::SetUp();
        // The schema steps whose guards the check reads, as beside the program.
        TxConnexion::DefinirDossierProgramme(qEnvironmentVariable("ZOV_RACINE"));
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Stands in for showing a modal box. The texts of its labels are joined with " | " and
        // recorded, so a box with a single label gives exactly its message. A box with one button
        // is answered with that button's result; with several buttons, or none, the answer is
        // cancel, so a question is refused unless a test installs its own hook.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            const auto boutons = d->findChildren<TZov_Bouton*>();
            return boutons.size() == 1 ? boutons[0]->ModalResult() : int(mrCancel);
        };
        // The only payment of the dossier. Several expected texts rest on it: "1 dans le fichier",
        // the chain's "rang 1", and the amount of 100,00 that the archive keeps.
        TxReglementEcrit r;
        r.IdTiers = Tiers(QStringLiteral("CCL"));
        r.Date = J(2024, 5, 5);
        r.Geste = QStringLiteral("SAISIE");
        ReglementEcrit(r);
        // 2024 closes with its December; January 2025 is not over.
        TxClotures::Rattraper(J(2025, 1, 10));
        // Stays 0 when the catch-up made no year closure; the first test asserts that it is above
        // 0 before anything else.
        FAnnee = Connexion().ScalaireInt64(
            QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'ANNEE' AND DU = '2024-01-01'"), {}, 0);
    }
    void TearDown() override
    {
        // The window goes first, while the session and the database that its view uses are still
        // open. The hooks are then emptied because they are global and capture the fixture or
        // locals of the finished test: left in place, the next test to open a box or a file dialog
        // would call into dead objects.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurDemanderFichierExport = nullptr;
        SurDemanderFichierOuvrir = nullptr;
        Session().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
        TestBaseEmbarquee::TearDown();
    }
    // Builds a fresh window around a new view and gives the view back ready to use. The window
    // owns the view: callers never delete it, and a second call, or a reset of FFenetre, destroys
    // the previous one. The key is set before activation, and the events that activation posted
    // are handled before returning.
    TxVueClotures* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 500);
        auto* v = new TxVueClotures;
        v->SetCle(QStringLiteral("ADMIN.CLOTURES"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // « Vérifier l'intégrité » clicked, then its task's end awaited.
    static void Verifier(TxVueClotures* v)
    {
        // The click only starts the task; its end comes through the event loop that Attendre
        // turns, within 60 seconds. ASSERT_TRUE needs a function returning void and leaves only
        // this helper: after a timeout the calling test still goes on to its next line.
        v->ClicVerifier();
        ASSERT_TRUE(Attendre([v] { return !v->VerificationEnCours(); }, 60000));
    }
    static void Alterer()
    {
        // The guard goes off first so that the update can pass. One character added to the stored
        // text is enough for it to stop matching the fingerprint kept beside it, which is left
        // alone. The trigger stays off, so a later check reports two things: the archive and the
        // guard.
        Ecrire(QStringLiteral("ALTER TRIGGER TR_ARCHIVES_REGLEMENTS_FIGEES INACTIVE"));
        Ecrire(QStringLiteral("UPDATE ARCHIVES_REGLEMENTS SET FICHIER = FICHIER || 'x' WHERE ANNEE = 2024"));
    }
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Texts of the boxes in the order they were opened. last() needs at least one entry, so a test
    // reads it after an action that must have opened a box.
    QStringList FBoites;
    qint64 FAnnee = 0;
};

TEST_F(EcranClotures, ChainesEtGardesIntactsEnQuatreLignes)
{
    ASSERT_GT(FAnnee, 0);
    QStringList lignes;
    EXPECT_TRUE(TxVueClotures::Bilan(lignes));
    // An ASSERT and not an EXPECT: the lines are indexed just below, and a shorter list would be
    // read out of its range.
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_TRUE(lignes[0].startsWith(u"Règlements : ")) << lignes[0].toStdString();
    EXPECT_TRUE(lignes[1].endsWith(u", leurs totaux et leur chaîne sont intacts.")) << lignes[1].toStdString();
    EXPECT_TRUE(lignes[2].endsWith(u", chacune redonne son empreinte et ses règlements.")) << lignes[2].toStdString();
    EXPECT_TRUE(lignes[3].startsWith(u"Gardes : ")
                && lignes[3].endsWith(u", chacun en place, actif et tel que l'a posé son étape, aucun déclencheur étranger."))
        << lignes[3].toStdString();
    Verifier(Liste());
    // The verdict computed directly on this thread and the one the background task shows must be
    // the same text: four lines in a single label.
    EXPECT_EQ(FBoites.last(), lignes.join(QStringLiteral("\n")));
}

TEST_F(EcranClotures, ArchiveAltereeNommeeEtRefusee)
{
    // Only the archive's text is touched, neither the payments nor the closures, so the fault must
    // be pinned on the archive and on its guard.
    Alterer();
    Verifier(Liste());
    // The guard switched off to change it is named too, before the advice.
    EXPECT_TRUE(FBoites.last().contains(u"Archives : celle de 2024 ne redonne plus son empreinte.\nGardes : le garde "
                                        u"TR_ARCHIVES_REGLEMENTS_FIGEES est désactivé : la table ARCHIVES_REGLEMENTS n'est plus "
                                        u"tenue comme l'a posé l'étape « Archives annuelles des règlements clients ».\nUne donnée "
                                        u"a changé hors du logiciel"))
        << FBoites.last().toStdString();
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("archive.csv"));
    // The archive is checked before the file is written: the call returns false, the box gives the
    // reason, and the last expectation proves that not even an empty file was left at the path.
    EXPECT_FALSE(TxVueClotures::EnregistrerArchive(FAnnee, chemin));
    EXPECT_EQ(FBoites.last(), u"Archives : celle de 2024 ne redonne plus son empreinte : elle ne s'enregistre pas.");
    EXPECT_FALSE(QFile::exists(chemin));
}

// A closed payment changed with the guards off: the closure named by its
// month and what no longer holds, the archive by the payment it no longer
// gives back.
TEST_F(EcranClotures, UneClotureRompueSeNommeParSonMois)
{
    // Two triggers hold this payment, one for its closed month and one for its validated state;
    // both must be off for the updates to pass.
    for (const char* t : {"TR_REG_CLI_MOIS_CLOS", "TR_REG_CLI_VALIDE_FIGE"})
        Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 10 WHERE DATE_REGLEMENT = '2024-05-05'"));
    const QString numero = TexteLu(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE DATE_REGLEMENT = '2024-05-05'"));
    QStringList lignes;
    // A broken chain does not cut the verdict short: Bilan returns false but still fills its four
    // lines, so one run names all that the change broke.
    EXPECT_FALSE(TxVueClotures::Bilan(lignes));
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_EQ(lignes[0], QStringLiteral("Règlements : la chaîne se rompt au règlement %1 (L'empreinte de ce règlement ne correspond "
                                        "plus à ce qu'il porte : il a été modifié après sa validation.).")
                             .arg(numero));
    // One amount going from 100 to 10 shows in three places: the payment's fingerprint, the totals
    // of the May closure, and the archive, which still reads « 100,00 » against « 10,00 » in the
    // dossier.
    EXPECT_EQ(lignes[1], u"Clôtures : la clôture de mai 2024 ne tient plus (ses totaux ne sont plus ceux de ses règlements).");
    EXPECT_EQ(lignes[2], QStringLiteral("Archives : celle de 2024 ne redonne plus ses règlements (%1 : montant « 100,00 » dans "
                                        "l'archive, « 10,00 » dans le dossier).")
                             .arg(numero));
    // The two guards switched off are named, with what they kept.
    EXPECT_TRUE(lignes[3].startsWith(u"Gardes : le garde TR_REG_CLI_MOIS_CLOS est désactivé : la table REGLEMENTS_CLIENTS n'est "
                                     u"plus tenue comme l'a posé l'étape « "))
        << lignes[3].toStdString();
    // Guards that are off share one line, separated by " ; ", with the closed-month guard ahead of
    // the other.
    EXPECT_TRUE(lignes[3].contains(u" ; le garde TR_REG_CLI_VALIDE_FIGE est désactivé : ")) << lignes[3].toStdString();
}

// An archive saved out of the dossier, checked back from the screen: the
// file, then the fingerprint of its closure kept outside; intact, then
// against a dossier whose payment changed.
TEST_F(EcranClotures, UnFichierDArchiveSeVerifieContreLeDossierEtLEmpreinteGardee)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("Reglements-clients-2024.csv"));
    ASSERT_TRUE(TxVueClotures::EnregistrerArchive(FAnnee, chemin));
    const QString cloture = TexteLu(QStringLiteral("SELECT EMPREINTE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"), {Id64(FAnnee)});
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("Empreinte de sa clôture : ") + cloture)) << FBoites.last().toStdString();
    // The file asked for, then the fingerprint typed into the question.
    QString demande;
    // Plays the file dialog: the path goes out through the reference, and true means that a file
    // was chosen. The title is kept to prove which dialog was asked for.
    SurDemanderFichierOuvrir = [&](QWidget*, const QString& titre, const QString&, QString& fichier) {
        demande = titre;
        fichier = chemin;
        return true;
    };
    // A copy of the fixture's hook, taken before it is replaced: boxes without an input field
    // still go through it and land in FBoites.
    const auto montrer = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        if (auto* champ = d->findChild<TZov_Champ*>()) {
            // The fingerprint is typed in capitals: the check must recognise it whatever its case.
            champ->SetTexte(cloture.toUpper());
            return int(mrOk);
        }
        return montrer(d);
    };
    TxVueClotures* v = Liste();
    v->ClicVerifierFichier();
    EXPECT_EQ(demande, u"Vérifier un fichier de transfert");
    EXPECT_EQ(FBoites.last(), u"Fichier : c'est l'archive de 2024 que garde le dossier, octet pour octet.\nClôture : celle de 2024 a "
                              u"toujours l'empreinte que porte le fichier.\nRèglements : 1 dans le fichier, tel que le dossier le garde.\n"
                              u"Empreinte gardée : le fichier et la clôture de 2024 du dossier la redonnent.")
        << FBoites.last().toStdString();

    for (const char* t : {"TR_REG_CLI_MOIS_CLOS", "TR_REG_CLI_VALIDE_FIGE"})
        Ecrire(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QString::fromLatin1(t)));
    // Now the dossier moves and the file does not. The payment had no means recorded, hence "rien"
    // on the file's side; code CB with norm 48 reads « Carte bancaire (48) » on the dossier's
    // side.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = 'CB', MOYEN_NORME = '48' WHERE DATE_REGLEMENT = '2024-05-05'"));
    // Called directly, without the file dialog and without a kept fingerprint, so the difference
    // must come out of comparing the file with the dossier alone.
    EXPECT_FALSE(TxVueClotures::VerifierFichier(chemin, QString()));
    EXPECT_TRUE(FBoites.last().contains(u"Règlements : 1 diffère du fichier :\n- RC-")) << FBoites.last().toStdString();
    EXPECT_TRUE(FBoites.last().contains(u" : moyen rien dans le fichier, « Carte bancaire (48) » dans le dossier"))
        << FBoites.last().toStdString();
    EXPECT_TRUE(FBoites.last().endsWith(u"signalez-le à votre revendeur avant toute nouvelle saisie.")) << FBoites.last().toStdString();
    // The hook captures locals of this test by reference, so it is emptied before they go.
    SurDemanderFichierOuvrir = nullptr;
}

// Above the closures, the last head that left with a transfer and when;
// the closures file checked from the screen without any question.
TEST_F(EcranClotures, LaDerniereTetePartieSeLitAuDessusDesClotures)
{
    TxVueClotures* v = Liste();
    ASSERT_NE(v->EtiTete(), nullptr);
    // The 9 closures are the eight months from May, the month of the first payment, to December,
    // plus the year 2024.
    EXPECT_EQ(v->EtiTete()->Texte(), u"Aucune clôture n'est encore partie chez le comptable : les 9 partiront avec le prochain "
                                     u"transfert comptable, qui emporte les têtes de toutes les clôtures.");
    EXPECT_GT(v->EtiTete()->height(), 0);

    const QString texte = TxTetesClotures::Construire(J(2025, 1, 1), J(2025, 1, 31), 0);
    // The transfer is written by hand in its tables. Its row comes first because the file's row
    // needs the identifier that RETURNING gives back.
    const qint64 transfert = Connexion().ScalaireInt64(
        QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX) VALUES ('2025-01-01', '2025-01-31', 'BQ') "
                       "RETURNING ID_TRANSFERT"),
        {}, 0);
    // The stored bytes are those of the text written to disk further down, and ID_CLOTURE points
    // to the year closure: that is the head the label must then name.
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_FICHIERS (ID_TRANSFERT, JOURNAL, NOM_FICHIER, FICHIER, NB_ECRITURES, "
                          "TOTAL_DEBIT, ID_CLOTURE) VALUES (?, '', 'Clotures-reglements-20250101-20250131.csv', ?, 0, 0, ?)"),
           {Id64(transfert), texte.toUtf8(), Id64(FAnnee)});
    // The insert gives no creation time, so it is read back from the row and laid out as the label
    // shows it. LPAD keeps two digits: seven minutes past nine reads 09:07.
    const QString cree = Connexion().ScalaireChaine(
        QStringLiteral("SELECT LPAD(EXTRACT(DAY FROM CREE_LE), 2, '0') || '/' || LPAD(EXTRACT(MONTH FROM CREE_LE), 2, '0') || '/' || "
                       "EXTRACT(YEAR FROM CREE_LE) || ' à ' || LPAD(EXTRACT(HOUR FROM CREE_LE), 2, '0') || ':' || "
                       "LPAD(EXTRACT(MINUTE FROM CREE_LE), 2, '0') FROM TRANSFERTS_COMPTA WHERE ID_TRANSFERT = ?"),
        {Id64(transfert)}, {});
    const QString empreinte = TexteLu(QStringLiteral("SELECT EMPREINTE FROM CLOTURES_REGLEMENTS WHERE ID_CLOTURE = ?"), {Id64(FAnnee)});
    // The label still holds its first text; activating the view again makes it read the transfer
    // just added.
    v->Activer();
    EXPECT_EQ(v->EtiTete()->Texte(), QStringLiteral("Dernière tête partie chez le comptable : la clôture de l'année 2024, le %1, avec "
                                                    "le transfert du 01/01/2025 au 31/01/2025.\nSon empreinte : %2.")
                                         .arg(cree, empreinte));

    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("Clotures-reglements-20250101-20250131.csv"));
    {
        // The inner block closes the file, and so flushes it, before the view opens it by its
        // path.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte.toUtf8());
    }
    SurDemanderFichierOuvrir = [&](QWidget*, const QString&, const QString&, QString& fichier) {
        fichier = chemin;
        return true;
    };
    // The fixture's own box hook is still in place: had a question with several buttons been
    // asked, it would have been cancelled.
    v->ClicVerifierFichier();
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_EQ(FBoites.last(), u"Fichier : têtes des clôtures du transfert du 01/01/2025 au 31/01/2025, qui redonne son empreinte.\n"
                              u"Clôtures : 9 dans le fichier, chacune telle que le dossier la garde.\n"
                              u"Règlements : leur chaîne redonne, au rang 1 que garde le fichier, l'empreinte qu'il porte.")
        << FBoites.last().toStdString();
    SurDemanderFichierOuvrir = nullptr;
}

TEST_F(EcranClotures, LesArchivesSontAnnuelles)
{
    TxVueClotures* v = Liste();
    int mois = -1;
    // Stops at the first monthly row; mois stays at -1 when there is none, which the ASSERT
    // catches before the grid is moved.
    for (int i = 0; i < v->Source()->NbLignes() && mois < 0; ++i)
        if (v->Source()->Valeur(i, QStringLiteral("NATURE")) == u"Mois")
            mois = i;
    ASSERT_GE(mois, 0);
    v->Grille()->AllerA(mois);
    bool demande = false;
    // Answers like a cancelled dialog and notes that it was called. The refusal must come before
    // any file name is asked for, so the flag has to stay false.
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString&, int&) {
        demande = true;
        return false;
    };
    v->ClicArchive();
    EXPECT_TRUE(FBoites.last().startsWith(u"Les archives sont annuelles : ")) << FBoites.last().toStdString();
    EXPECT_FALSE(demande);
}

TEST_F(EcranClotures, ArchiveEnregistreeOctetPourOctet)
{
    TxVueClotures* v = Liste();
    int annee = -1;
    // The row is found by its key, the closure's identifier, so the test does not depend on how
    // the list is sorted.
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Cle(i).toLongLong() == FAnnee)
            annee = i;
    ASSERT_GE(annee, 0);
    v->Grille()->AllerA(annee);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("archive.csv"));
    QString propose;
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString& nom, QString& fichier, int& index) {
        propose = nom;
        fichier = chemin;
        index = 0;
        return true;
    };
    v->ClicArchive();
    const TxArchiveReglements a = TxArchivesReglements::DeCloture(FAnnee);
    EXPECT_EQ(propose, a.NomFichier);
    QFile f(chemin);
    // Opened without the text mode, so the bytes are compared as they lie on disk and a converted
    // line ending would show.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_EQ(octets, TxArchivesReglements::Texte(a.Id).toUtf8());
    // A byte order mark would add three bytes ahead of the text and change the digest.
    EXPECT_FALSE(octets.startsWith("\xEF\xBB\xBF"));
    const QString empreinte = QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex());
    // toHex gives lower case, so the stored fingerprint is lowered before the two are compared.
    EXPECT_EQ(empreinte, a.Empreinte.toLower());
    EXPECT_TRUE(FBoites.last().endsWith(QStringLiteral("Empreinte SHA-256 : ") + a.Empreinte)) << FBoites.last().toStdString();
    // What anyone checks the file with gives the same digest.
    QProcess sha;
    sha.start(QStringLiteral("sha256sum"), {chemin});
    // sha256sum must be on the machine: if it cannot start, the wait returns false and the test
    // fails. Its output is the digest, a space, then the file name, hence the first section.
    ASSERT_TRUE(sha.waitForFinished(30000));
    EXPECT_EQ(QString::fromLatin1(sha.readAllStandardOutput()).section(u' ', 0, 0), a.Empreinte.toLower());
}

// The verdict's four checks, each told before it runs, in their order.
TEST_F(EcranClotures, LeBilanDitChaqueEtapeAvantDeLaFaire)
{
    QStringList lignes;
    QVector<int> rangs;
    // The callback receives the rank of each step, from 1 to 5, once each. There is one step more
    // than the four lines an intact dossier gives.
    EXPECT_TRUE(TxVueClotures::Bilan(lignes, [&](int rang) { rangs << rang; }));
    EXPECT_EQ(rangs, (QVector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(TxVueClotures::TexteEtape(1), u"Vérification en cours, étape 1 sur 5 : la chaîne des règlements…");
    EXPECT_EQ(TxVueClotures::TexteEtape(4), u"Vérification en cours, étape 4 sur 5 : les gardes des règlements…");
    EXPECT_EQ(TxVueClotures::TexteEtape(5), u"Vérification en cours, étape 5 sur 5 : les envois et les purges…");
}

// The check runs beside the window: the window's loop turns meanwhile, the
// line under the head names the step with « Arrêter » beside it, and
// « Vérifier l'intégrité » waits; at the end the line goes and the box says
// the verdict.
TEST_F(EcranClotures, LaVerificationTourneEnFondLaFenetreRepond)
{
    TxVueClotures* v = Liste();
    TZov_Bouton* verifier = v->Bouton(QStringLiteral("VERIFIER"));
    ASSERT_NE(verifier, nullptr);
    const int boites = int(FBoites.size());
    int tours = 0;
    QTimer minuterie;
    minuterie.setInterval(10);
    // Counts only the ticks that fall during the check. The timer lives on this thread, so it can
    // tick only if the event loop is free while the task works.
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        if (v->VerificationEnCours())
            ++tours;
    });
    minuterie.start();
    v->ClicVerifier();
    ASSERT_TRUE(v->VerificationEnCours());
    // Read before any event is handled: ClicVerifier itself puts up the first step, shows «
    // Arrêter » and disables its own button, without waiting for the task to report.
    EXPECT_EQ(v->EtiVerification()->Texte(), TxVueClotures::TexteEtape(1));
    EXPECT_TRUE(v->EtiVerification()->isVisible());
    EXPECT_TRUE(v->BoutonArreter()->isVisible());
    EXPECT_FALSE(verifier->isEnabled());
    // The line has its room under the head: nothing over the grid.
    EXPECT_LE(v->EtiVerification()->geometry().bottom(), v->Grille()->geometry().top());
    EXPECT_GE(v->EtiVerification()->geometry().top(), v->EtiTete()->geometry().bottom());
    ASSERT_TRUE(Attendre([v] { return !v->VerificationEnCours(); }, 60000));
    EXPECT_GT(tours, 1);
    EXPECT_FALSE(v->EtiVerification()->isVisible());
    EXPECT_FALSE(v->BoutonArreter()->isVisible());
    EXPECT_TRUE(verifier->isEnabled());
    // Counting the boxes, and not just reading the last one, proves that the verdict was said
    // exactly once.
    ASSERT_EQ(int(FBoites.size()), boites + 1);
    QStringList lignes;
    TxVueClotures::Bilan(lignes);
    EXPECT_EQ(FBoites.last(), lignes.join(QStringLiteral("\n")));
}

// « Arrêter » gives the window back at once: no verdict comes afterwards,
// the line says the check stopped, and the next « Vérifier » starts anew.
TEST_F(EcranClotures, ArreterLaVerificationNeLaisseAucunVerdict)
{
    TxVueClotures* v = Liste();
    const int boites = int(FBoites.size());
    v->ClicVerifier();
    ASSERT_TRUE(v->VerificationEnCours());
    // Clicked before the event loop has turned again. The state is checked on the very next line:
    // stopping changes the view within the click and waits for nothing.
    v->BoutonArreter()->Cliquer();
    EXPECT_FALSE(v->VerificationEnCours());
    EXPECT_EQ(v->EtiVerification()->Texte(), u"Vérification arrêtée avant sa fin : « Vérifier l'intégrité » la reprend du début.");
    EXPECT_FALSE(v->BoutonArreter()->isVisible());
    EXPECT_TRUE(v->Bouton(QStringLiteral("VERIFIER"))->isEnabled());
    // The abandoned task may still be working. The count of boxes proves something only once no
    // task is left and the events it may have posted have been handled; checked earlier, it would
    // miss a late verdict.
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(int(FBoites.size()), boites);
    Verifier(v);
    EXPECT_EQ(int(FBoites.size()), boites + 1);
    EXPECT_FALSE(v->EtiVerification()->isVisible());
}

// A view closed while it checks: its task's end reaches nothing.
TEST_F(EcranClotures, UneVueFermeePendantSaVerificationNeRecoitRien)
{
    const int boites = int(FBoites.size());
    // The view's pointer is not kept: resetting the window just below destroys the view while its
    // task may still be running.
    Liste()->ClicVerifier();
    FFenetre.reset();
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(int(FBoites.size()), boites);
}

TEST_F(EcranClotures, EcritureImpossible)
{
    QTemporaryDir dir;
    // The folder "absent" is never created inside the temporary one, so opening the file for
    // writing fails.
    const QString chemin = dir.filePath(QStringLiteral("absent/archive.csv"));
    EXPECT_FALSE(TxVueClotures::EnregistrerArchive(FAnnee, chemin));
    EXPECT_TRUE(FBoites.last().startsWith(u"L'archive n'a pas pu être écrite : ")) << FBoites.last().toStdString();
}

// The same check on a server that stops answering (SIGSTOP): the window
// never waits for it, « Arrêter » gives it back at once, and what the task
// meets once the server goes on reaches no one.
class EcranCloturesServeur : public ::testing::Test {
protected:
    // Serves twice: as the connection's answer bound during the test, and as the time under which
    // « Arrêter » must give the window back.
    static constexpr int BorneReponseMs = 3000;
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        QString erreur;
        ASSERT_TRUE(FServeur.Demarrer(erreur)) << erreur.toStdString();
        // The server must be running before a database is created on it. This fixture has no
        // embedded base, so it opens the shared connection itself and closes it in TearDown.
        FBase = std::make_unique<BaseDeTest>(ModeBase::Serveur);
        Connexion().Ouvrir(FBase->Params());
        TxConnexion::DefinirBorneReponse(BorneReponseMs);
        TxConnexion::DefinirDossierProgramme(qEnvironmentVariable("ZOV_RACINE"));
        // As the program starts: lists read in the background.
        LectureFondActive = true;
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog*) {
            ++FBoites;
            return int(mrCancel);
        };
        TxReglementEcrit r;
        r.IdTiers = Tiers(QStringLiteral("CCL"));
        r.Date = J(2024, 5, 5);
        r.Geste = QStringLiteral("SAISIE");
        ReglementEcrit(r);
        TxClotures::Rattraper(J(2025, 1, 10));
    }
    void TearDown() override
    {
        QString erreur;
        // Resumed before all else: a suspended server would leave the tasks awaited below without
        // an answer. The window then goes, the tasks and background reads finish, and only after
        // that are the connection, the database and the server taken down, in that order.
        FServeur.Reprendre(erreur);
        FFenetre.reset();
        Attendre([] { return TxTacheFond::EnCours() == 0 && NbLecturesFond.load() == 0; }, 60000);
        LectureFondActive = false;
        SurMontrerModal = nullptr;
        Session().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
        TxConnexion::DefinirBorneReponse(0);
        TxReconnexion::DefinirDureeSurveillance(0);
        Connexion().Fermer();
        FBase.reset();
        FServeur.Arreter();
    }
    ServeurPrive FServeur;
    std::unique_ptr<BaseDeTest> FBase;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Only the number of boxes matters here, as none may open.
    int FBoites = 0;
};

TEST_F(EcranCloturesServeur, UnServeurFigeNeFigePasLaFenetreEtArreterLaRend)
{
    FFenetre = std::make_unique<TxFenetreEssai>(1200, 500);
    auto* v = new TxVueClotures;
    v->SetCle(QStringLiteral("ADMIN.CLOTURES"));
    FFenetre->Montrer(v);
    v->Activer();
    // The list is read in the background too. It must be complete before the server is suspended,
    // or the hang would hit that read and not only the check.
    ASSERT_TRUE(Attendre([v] { return !v->Source()->LectureEnCours(); }, 30000));
    QString erreur;
    ASSERT_TRUE(FServeur.Suspendre(erreur)) << erreur.toStdString();
    int tours = 0;
    QTimer minuterie;
    minuterie.setInterval(10);
    QObject::connect(&minuterie, &QTimer::timeout, [&] { ++tours; });
    minuterie.start();
    v->ClicVerifier();
    ASSERT_TRUE(v->VerificationEnCours());
    // Half a second of the hang: the loop turns all along.
    QElapsedTimer montre;
    montre.start();
    // Lets the event loop turn for 500 ms with the server suspended. The timer ticks every 10 ms,
    // so the two ticks required leave a wide margin on a slow machine.
    Attendre([&] { return montre.elapsed() >= 500; }, 5000);
    EXPECT_GT(tours, 1);
    EXPECT_TRUE(v->VerificationEnCours());
    montre.restart();
    v->BoutonArreter()->Cliquer();
    // At once: a wait would take the bound.
    EXPECT_LT(montre.elapsed(), BorneReponseMs);
    EXPECT_FALSE(v->VerificationEnCours());
    EXPECT_TRUE(v->Bouton(QStringLiteral("VERIFIER"))->isEnabled());
    // The abandoned task can end only once the server answers again; the wait that follows would
    // otherwise depend on the answer bound.
    ASSERT_TRUE(FServeur.Reprendre(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(FBoites, 0);
}

TEST_F(EcranClotures, Inscrite)
{
    InstallerEcransBanque();
    // The registry gives back a factory, called here without a parent: nothing else owns the view,
    // so the test deletes it. The screens must be installed first for the key to lead to this
    // class.
    auto* v = TxRegistreVues::Classe(QStringLiteral("ADMIN.CLOTURES"))(nullptr);
    EXPECT_NE(dynamic_cast<TxVueClotures*>(v), nullptr);
    delete v;
}

} // namespace
