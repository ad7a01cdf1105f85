// A dossier whose file arrives damaged, as a garage would receive it: the
// header overwritten, one byte of it changed (the page size, the next
// transaction, the encryption flags), index or data pages of the customers
// overwritten, the file cut. Each goes through the login (« Se connecter »
// twice), the main window and the customers' list, a saved quote, the
// upgrade program and the connection check, each in a process of its own:
// none crashes, each says the dossier's sentence with its remedy, no save
// lands once the damage was met, and the upgrade stops before any step.
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/Exemple.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "platform/fb/Pages.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/lists/LectureFond.h"
#include "maintenance/EnvoiIncidents.h"
#include "maintenance/JeuExemple.h"
#include "tests/maintenance/Lancement.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/DossierAbimeEssai.h"
#include "tests/ui/shell/ParoleEnfant.h"
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "screens/31-maintenance/Signalement.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Login.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace zov;
using namespace zov::test;

namespace {

QString Env(const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); }

// Where the damage is met: by the login (at the opening, or in what it
// reads), no session begins; or inside the session; or either, where the
// sample's pages fall.
enum class TxRencontre { Connexion, Session, LUneOuLAutre };

// The damage of one case, done to the file's bytes.
struct TxAbime {
    const char* Nom;
    // The table whose pages are overwritten, for the cases of pages.
    const char* Table;
    TxRencontre Rencontre;
};

const TxAbime Abimes[] = {
    {"en-tete-ecrase", nullptr, TxRencontre::Connexion},
    {"taille-de-page", nullptr, TxRencontre::Connexion},
    {"transaction-suivante", nullptr, TxRencontre::Connexion},
    {"drapeau-chiffrement", nullptr, TxRencontre::Connexion},
    {"coupe", nullptr, TxRencontre::Connexion},
    {"pages-comptes", "UTILISATEURS", TxRencontre::Connexion},
    {"pages-index", "TIERS", TxRencontre::Session},
    {"pages-donnees", "PIECES_VENTE", TxRencontre::Session},
    {"fin-ecrasee", nullptr, TxRencontre::LUneOuLAutre},
};

quint16 Mot(const QByteArray& d, qsizetype i) { return quint16(uchar(d[i])) | quint16(uchar(d[i + 1]) << 8); }

// Overwrites with noise, page headers included.
void Bruit(QByteArray& d, qsizetype debut, qsizetype taille, QRandomGenerator& g)
{
    for (qsizetype i = debut; i < std::min(d.size(), debut + taille); ++i)
        d[i] = char(g.bounded(256));
}

// relation: the table of the case. A data page (type 5) carries its table
// at byte 20, an index page (type 7) at byte 28 (ODS 12).
void Abimer(QByteArray& d, const QString& nom, int relation)
{
    QRandomGenerator g(214);
    const int page = Mot(d, 16);
    const qsizetype pages = d.size() / page;
    const auto pagesDe = [&](char type, int decalage) {
        for (qsizetype p = 1; p < pages; ++p)
            if (d[p * page] == type && Mot(d, p * page + decalage) == relation)
                Bruit(d, p * page, page, g);
    };
    if (nom == QLatin1String("en-tete-ecrase"))
        Bruit(d, 0, 4096, g);
    else if (nom == QLatin1String("taille-de-page"))
        d[16] = char(0x20);
    else if (nom == QLatin1String("transaction-suivante"))
        std::memset(d.data() + 36, 0, 4);
    else if (nom == QLatin1String("drapeau-chiffrement"))
        d[42] = char(uchar(d[42]) | 0x04);
    else if (nom == QLatin1String("coupe"))
        d.truncate(d.size() * 2 / 3);
    else if (nom == QLatin1String("pages-index"))
        pagesDe(7, 28);
    else if (nom == QLatin1String("pages-donnees") || nom == QLatin1String("pages-comptes"))
        pagesDe(5, 20);
    else if (nom == QLatin1String("fin-ecrasee"))
        Bruit(d, d.size() * 93 / 100, 65536, g);
}

QMap<QString, QString> Lignes(const QString& sortie) { return LignesDeLEnfant(sortie, "ABIME"); }

void Dire(const char* cle, const QString& valeur) { DireAuParent("ABIME", cle, valeur); }

int Compter(const char* sql)
{
    try {
        return Connexion().ScalaireEntier(QString::fromLatin1(sql), {}, -1);
    } catch (const std::exception&) {
        return -1;
    }
}

class DossierAbime : public ::testing::Test {
protected:
    static inline std::unique_ptr<RacineDeTest> SRacine;
    static inline TxDossierExemple SDossier;
    static inline QMap<QString, int> SRelations;
    static inline int SClient = 0;

    static void SetUpTestSuite()
    {
        InstallerAppuisDuProgramme();
        SRacine = std::make_unique<RacineDeTest>();
        SDossier = CreerDossierSain(*SRacine);
        Connexion().Ouvrir(SRacine->Params(SDossier.Chemin));
        for (const char* table : {"TIERS", "UTILISATEURS", "PIECES_VENTE"})
            SRelations.insert(QString::fromLatin1(table),
                              Connexion().ScalaireEntier(QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS "
                                                                        "WHERE RDB$RELATION_NAME = ?"),
                                                         {QString::fromLatin1(table)}, 0));
        SClient = Connexion().ScalaireEntier(
            QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"), {}, 0);
        Connexion().Fermer();
    }
    static void TearDownTestSuite()
    {
        SDossier.Effacer();
        SRacine.reset();
    }

    // The sample's copy, damaged, as the dossier CODE of the root.
    TxDossier Copie(const TxAbime& a, const QString& code)
    {
        const TxDossier d = SRacine->Creer(code, QString::fromLatin1(a.Nom), SDossier.Chemin);
        QFile f(d.Chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray octets = f.readAll();
        Abimer(octets, QString::fromLatin1(a.Nom), a.Table ? SRelations.value(QString::fromLatin1(a.Table)) : 0);
        f.seek(0);
        f.write(octets);
        f.resize(octets.size());
        f.close();
        return d;
    }
};

TEST_F(DossierAbime, ChaqueAbimeSeDitAvecSonRemedeEtNeRecoitRien)
{
    const QString programme = Env("ZOV_PROGRAMME");
    const QString miseANiveau = QFileInfo(programme).absolutePath() + QStringLiteral("/zov-mettre-a-niveau");
    int n = 0;
    for (const TxAbime& a : Abimes) {
        SCOPED_TRACE(a.Nom);
        const QString code = QStringLiteral("ABIME%1").arg(++n);
        const TxDossier d = Copie(a, code);
        const QString phrase = TexteDossierAbime(d.Chemin);
        const int incidents = int(RapportsEnAttente().size());

        // The program's sessions, in a child of this runner.
        SRacine->EcrireConfig(SDossier.Chemin);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOV_ABIME_CHEMIN"), d.Chemin);
        env.insert(QStringLiteral("ZOV_ABIME_PUBLIC"), Env("PUBLIC"));
        env.insert(QStringLiteral("ZOV_ABIME_APPDATA"), Env("APPDATA"));
        env.insert(QStringLiteral("ZOV_ABIME_PROGRAMME"), TxConnexion::DossierProgramme());
        env.insert(QStringLiteral("ZOV_ABIME_CLIENT"), QString::number(SClient));
        env.insert(QStringLiteral("ZOV_ABIME_MOT_DE_PASSE"), SDossier.MotDePasseAdministrateur);
        QProcess enfant;
        LancerCasCache(enfant, QStringLiteral("DossierAbimeEnfant.DISABLED_Session"), env);
        ASSERT_TRUE(enfant.waitForFinished(240000));
        const QString sortie = QString::fromUtf8(enfant.readAll());
        ASSERT_EQ(enfant.exitStatus(), QProcess::NormalExit) << sortie.toStdString();
        EXPECT_EQ(enfant.exitCode(), 0) << sortie.toStdString();
        const QMap<QString, QString> dit = Lignes(sortie);
        // Pages of the file's structure among those overwritten: refused at
        // every opening, before any engine reads it; any page the login's
        // reading of the whole file finds: refused by the login.
        const bool structure = fb::InspecterPages(d.Chemin).Abimee();
        const bool entier = fb::InspecterPages(d.Chemin, fb::PorteePages::Entier).Abimee();
        const bool connexion = entier || a.Rencontre == TxRencontre::Connexion
            || (a.Rencontre == TxRencontre::LUneOuLAutre && dit.value(QStringLiteral("session")) == QLatin1String("non"));
        if (connexion) {
            // Refused for what it is, the second time as the first, with the
            // remedy the login offers.
            EXPECT_EQ(dit.value(QStringLiteral("connexion1")), TexteDossierAbimeConnexion(d.Chemin)) << sortie.toStdString();
            EXPECT_EQ(dit.value(QStringLiteral("connexion2")), TexteDossierAbimeConnexion(d.Chemin)) << sortie.toStdString();
            EXPECT_EQ(dit.value(QStringLiteral("session")), QStringLiteral("non")) << sortie.toStdString();
        } else {
            // Met after the opening: said in a box at once (the announcement,
            // or the failure's own), and every save refused with it.
            EXPECT_EQ(dit.value(QStringLiteral("session")), QStringLiteral("oui")) << sortie.toStdString();
            EXPECT_GE(dit.value(QStringLiteral("boites-abime")).toInt(), 1) << sortie.toStdString();
            EXPECT_EQ(dit.value(QStringLiteral("boites-autres")), QStringLiteral("0")) << sortie.toStdString();
            EXPECT_LE(dit.value(QStringLiteral("annonces-en-boite")).toInt(), 1) << sortie.toStdString();
            const QString refus = QStringLiteral("L'enregistrement du devis n'a pas abouti : l") + TexteDossierAbimeSession(d.Chemin).mid(1);
            EXPECT_EQ(dit.value(QStringLiteral("enregistrement")), refus) << sortie.toStdString();
            EXPECT_EQ(dit.value(QStringLiteral("second-enregistrement")), refus) << sortie.toStdString();
            EXPECT_EQ(dit.value(QStringLiteral("devis-avant")), dit.value(QStringLiteral("devis-apres"))) << sortie.toStdString();
        }
        // Announced once, its incident in the support report's queue.
        EXPECT_EQ(dit.value(QStringLiteral("annonces")), QStringLiteral("1")) << sortie.toStdString();
        EXPECT_EQ(int(RapportsEnAttente().size()), incidents + 1);

        // The upgrade program: refused before its first step, no backup made.
        QProcess mise;
        LancerSansHeritage(mise, miseANiveau, {code});
        ASSERT_TRUE(mise.waitForFinished(240000));
        const QString sortieMise = QString::fromUtf8(mise.readAllStandardOutput());
        const QString erreursMise = QString::fromUtf8(mise.readAllStandardError());
        EXPECT_EQ(mise.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(mise.exitCode(), 3) << sortieMise.toStdString() << erreursMise.toStdString();
        EXPECT_TRUE(erreursMise.contains(phrase)) << erreursMise.toStdString();
        EXPECT_FALSE(sortieMise.contains(QStringLiteral("appliqué"))) << sortieMise.toStdString();
        EXPECT_FALSE(sortieMise.contains(QStringLiteral("Sauvegarde"))) << sortieMise.toStdString();
        EXPECT_TRUE(QDir(SRacine->Racine() + QStringLiteral("_Sauvegardes"))
                        .entryList({code + QStringLiteral("_*")}, QDir::Files)
                        .isEmpty());

        // The connection check on this dossier: a file refused at its opening is said so.
        SRacine->EcrireConfig(d.Chemin);
        QProcess verification;
        LancerSansHeritage(verification, programme, {QStringLiteral("verifier-connexion")});
        ASSERT_TRUE(verification.waitForFinished(120000));
        const QString erreursVerification = QString::fromUtf8(verification.readAllStandardError());
        EXPECT_EQ(verification.exitStatus(), QProcess::NormalExit);
        // Its first opening here reads the file whole: a damage only the
        // engine meets inside a table's rows leaves its connection sound.
        if ((a.Rencontre == TxRencontre::Connexion && !a.Table) || structure || entier) {
            EXPECT_EQ(verification.exitCode(), 3);
            EXPECT_EQ(erreursVerification.trimmed(), phrase);
        } else {
            EXPECT_EQ(verification.exitCode(), 0) << erreursVerification.toStdString();
        }
    }
    SRacine->EcrireConfig(SDossier.Chemin);
}

// The child: the program's start, its login on the damaged dossier with
// « Se connecter » twice, then, once a session is open, the main window, the
// customers' list and two saves. It says what it saw, « ABIME clé<TAB>… ».
TEST(DossierAbimeEnfant, DISABLED_Session)
{
    const QString chemin = Env("ZOV_ABIME_CHEMIN");
    if (chemin.isEmpty())
        GTEST_SKIP();
    qputenv("PUBLIC", qgetenv("ZOV_ABIME_PUBLIC"));
    qputenv("APPDATA", qgetenv("ZOV_ABIME_APPDATA"));
    TxConnexion::DefinirDossierProgramme(Env("ZOV_ABIME_PROGRAMME"));
    TxEtatUi etat;
    ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
    ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
    SurVerifierVersion = [](const TxSurVersion& sur) { sur(TxInfoVersion(), {}); };
    SurSonnerie = [] {};
    LectureFondActive = false;
    InstallerAppuisDuProgramme();
    InstallerEcransDuProgramme();
    TxConnexion::MemoriserDossier(chemin);

    // Said inside the session, where its remedy begins with logging out.
    const QString phrase = TexteDossierAbimeSession(chemin);
    QStringList boites;
    // The program's announcement, counted with the boxes it shows.
    int annonces = 0, annoncesEnBoite = 0;
    const auto annoncer = SurDossierAbime;
    SurDossierAbime = [&](const QString& c, const QString& brut) {
        ++annonces;
        const qsizetype avant = boites.size();
        annoncer(c, brut);
        annoncesEnBoite += int(boites.size() - avant);
    };
    const auto dire = [&] {
        QApplication::processEvents();
        Dire("annonces", QString::number(annonces));
        Dire("annonces-en-boite", QString::number(annoncesEnBoite));
    };
    SurBoiteDemarrage = [&](TxBoiteDemarrage, const QString& texte) {
        boites << texte;
        return false;
    };
    SurMontrerModal = [&](QDialog* d) {
        if (auto* login = qobject_cast<TfrmLogin*>(d)) {
            const bool ouverte = ConnecterAdministrateur(login, Env("ZOV_ABIME_MOT_DE_PASSE"), Dire);
            return ouverte ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        QStringList t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            if (!e->Texte().trimmed().isEmpty())
                t << e->Texte();
        boites << t.join(u' ');
        return int(mrOk);
    };
    if (!OuvrirBaseAuDemarrage() || !TfrmLogin::Executer(QString())) {
        Dire("session", QStringLiteral("non"));
        dire();
        Connexion().Fermer();
        if (fb::AttachementsEnPanne() > 0)
            TerminerSansClient(0);
        return;
    }
    Dire("session", QStringLiteral("oui"));
    {
        auto shell = std::make_unique<TfrmShell>();
        shell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        // What leaves an event handler reaches the program's interceptor.
        try {
            shell->Demarrer();
            shell->Ouvrir(QStringLiteral("TIERS.CLIENTS"));
        } catch (const std::exception& e) {
            MontrerErreurImprevue(e);
        }
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
        Dire("boites-abime", QString::number(boites.filter(phrase.mid(1)).size()));
        Dire("boites-autres", QString::number(boites.size() - boites.filter(phrase.mid(1)).size()));
        // A quote saved as a screen does it, its refusal in its box.
        const auto enregistrer = [&](const char* cle) {
            try {
                TxPieceVente p = TxPiecesVente::NouvellePourClient(Env("ZOV_ABIME_CLIENT").toInt(), QStringLiteral("DEVCLI"));
                p.Objet = QStringLiteral("Après l'abîme");
                TxPiecesVente::EnregistrerBrouillon(p);
                Dire(cle, QStringLiteral("enregistré"));
            } catch (const std::exception& e) {
                MontrerException(e, {}, EchecDe(QStringLiteral("L'enregistrement"), TxObjet::Le(QStringLiteral("devis"))));
                Dire(cle, boites.isEmpty() ? QString() : boites.last());
            }
        };
        Dire("devis-avant", QString::number(Compter("SELECT COUNT(*) FROM PIECES_VENTE")));
        enregistrer("enregistrement");
        enregistrer("second-enregistrement");
        Dire("devis-apres", QString::number(Compter("SELECT COUNT(*) FROM PIECES_VENTE")));
        dire();
        Dire("boites", boites.join(QStringLiteral(" | ")));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Attendre([] { return TxTacheFond::EnCours() == 0; });
    Session().Fermer();
    Connexion().Fermer();
    SurMontrerModal = nullptr;
    SurBoiteDemarrage = nullptr;
    // After a consistency check the embedded engine never ends: the child
    // leaves as the program does then (TerminerSansClient).
    if (fb::AttachementsEnPanne() > 0)
        TerminerSansClient(0);
}

} // namespace
