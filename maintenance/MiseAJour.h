#pragma once
// The update announcement: the maker's "version.json" read on a thread of
// its own once per session, the answer kept for the process and handed to
// whoever asks on the main thread. Nothing here raises: every failure is an
// error text. The version rules themselves are core/Versions.
#include "core/ReglagesSysteme.h"
#include "core/Versions.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zov {

// One announced version; an empty Version means that none is known.
struct TxInfoVersion {
    QString Version;
    QString Page;
    QString Fichier;
    QString Taille;
    qint64 Octets = 0;
    QString Sha256;   // lower case
    QString Date;
    QString Adresse;  // where the installer is fetched
    QString Source;   // where the announcement was read

    void Vider() { *this = TxInfoVersion(); }
    bool Vide() const { return Version.isEmpty(); }
    QString VersionAffichee() const { return VersionAffichable(Version); }
    bool PlusRecente() const;
};

// Where the announcement is read: the machine's address (empty: the maker's
// built-in one), or, when root's settings are refused, why none is read.
struct TxSourceAnnonce {
    QString Adresse;
    QString Refus;
};

// Called on the main thread with the announcement and the error text
// (empty when the check succeeded).
using TxSurVersion = std::function<void(const TxInfoVersion&, const QString&)>;

// The verdict on one installer file.
struct TxEtatFichier {
    QString Chemin;
    bool Existe = false;
    qint64 Octets = 0;
    QString Empreinte;         // SHA-256, lower case; "" when not computed
    QString EmpreinteAttendue; // given, else read from the sidecar
    bool EmpreinteOk = false;
    bool Signe = false;        // a detached signature verifies over the file
    QString Signataire;        // common name of its signer
    bool SignataireOk = false; // signed by the maker's certificate, under the expected name
    QString Message;
    QString MessageSignature;  // the signature's part of Message
    bool Pret = false;
};

// Called on the main thread: bytes received, length the server announced
// (0 or negative when none); then once with the error text (empty: done).
using TxSurProgres = std::function<void(qint64 recus, qint64 annonces)>;
using TxSurFin = std::function<void(const QString& erreur)>;

// How an installation ended.
enum class TxGenreInstallation {
    giInstallee, // the installer said it is done
    giRefusee,   // the administrator's authorisation was not given
    giEchec      // not started, refused by the checks, or the installer failed
};
struct TxIssueInstallation {
    TxGenreInstallation Genre = TxGenreInstallation::giEchec;
    QString Version;       // of the installer's file
    int Code = -1;         // the installer's exit code; -1 when it never ran
    QString DerniereLigne; // the installer's last line of output (apt's)
    QString Message;       // the sentence for the person, in French
    bool Installee() const { return Genre == TxGenreInstallation::giInstallee; }
};
// A step of a running installation, to show.
using TxSurAvancement = std::function<void(const QString&)>;

// "1023 o", "1 Ko", "1,0 Mo".
QString TailleLisible(qint64 octets);
// A file's name alone: no folder, no separator, no "..", no escape.
bool EstNomDeFichierNu(const QString& nom);
// Why nothing of an announcement that names its file with a folder is
// fetched, said before anything is asked or fetched; empty for a bare name.
QString TexteRefusFichierAnnonce(const TxInfoVersion& info);

class TxMiseAJour {
public:
    TxMiseAJour() = delete;

    // Main thread, once at start-up: keeps the configured address and
    // starts the first check.
    static void Demarrer(const TxSourceAnnonce& source);
    static void Demarrer(const QString& adresse) { Demarrer(TxSourceAnnonce{adresse, {}}); }
    // Where the configured address is read again before each check started
    // (the machine's settings, which root may change while the program runs);
    // none keeps the one given to Demarrer.
    static void DefinirLectureAdresse(const std::function<TxSourceAnnonce()>& lire);
    // The address checked: the configured one, else the maker's; empty while
    // root's settings are refused, and RefusAdresse says why: a refused
    // setting is never replaced by the maker's address in silence.
    static QString Adresse();
    static QString RefusAdresse();
    // A check is started when none has completed, when forced, or joined
    // when one runs (the later callback replaces a pending one); otherwise
    // the callback gets the stored answer at once.
    static void VerifierEnLigne(const TxSurVersion& sur, bool forcer);
    static TxInfoVersion Derniere();
    static QString DerniereErreur();
    static bool Verifiee();
    static bool Disponible();
    static bool EnCours();

    // Any thread.
    static QString LireTexte(const QString& adresse, QString& erreur);
    static bool Analyser(const QString& json, const QString& source, TxInfoVersion& info, QString& erreur);
    static bool Lire(const QString& adresse, TxInfoVersion& info, QString& erreur);

    // Installers of the shared update folder (Installateurs.cpp). Their
    // names: "ZovRivura-<version>-installation.exe", or the Debian package
    // "zovrivura_<version>_<architecture>.deb", any case; beside each, its
    // digest (".sha256") and its detached CMS signature (".sig", DER). A
    // checked copy of a package goes to the package's own installer as root:
    // "pkexec <libexec>/zovrivura/zov-installer-paquet <version> <copy>",
    // which checks it again and hands it to apt-get.
    static QString CheminDans(const TxInfoVersion& info, const QString& dossier);
    static void Telecharger(const TxInfoVersion& info, const QString& dossier, const TxSurProgres& progres,
                            const TxSurFin& fin);
    static QString TelechargerIci(const TxInfoVersion& info, const QString& dossier, QString& erreur);
    static QString Empreinte(const QString& chemin);
    static void EcrireEmpreinte(const QString& chemin, const QString& sha256);
    static QString LireEmpreinte(const QString& chemin);
    static bool Signature(const QString& chemin, QString& signataire);
    // A maker's certificate is set, in the machine's settings only root
    // writes (AncreMiseAJour), and trusted: only then may an installer be ready.
    static bool ExeSigne();
    static TxEtatFichier Examiner(const QString& chemin, const QString& sha256Attendu);
    static QString VersionDuFichier(const QString& chemin);
    // The ready installer of the folder strictly above this program, the highest.
    static QString FichierPret(const QString& dossier, TxEtatFichier& etat);
    // The highest version among the installers' names of the folder, whatever
    // their state and whatever this program's version; empty without any.
    static QString VersionPartagee(const QString& dossier);
    static void InstallerALaSortie(const QString& chemin);
    static QString InstallateurEnAttente();
    static bool LancerSiDemande();
    // Installs the file from a private copy checked again, on the calling
    // thread (a window runs it behind its progress): the installer is this
    // process's child, waited for to its end; the copy goes afterwards,
    // whatever the outcome. `avancement` sees each step (apt's progress).
    static TxIssueInstallation Installer(const QString& chemin, const TxSurAvancement& avancement = {});
    static QString LigneCommandeSilencieuse(const QString& fichier);
    // The package's installer run as root: <program's folder>/../libexec/zovrivura/zov-installer-paquet.
    static QString AideInstallation();
    // Test seam: the program (and its first arguments) a checked package is
    // handed to, before its version and path; an empty program restores
    // pkexec and the package's installer.
    static void DefinirInstallateurPaquets(const QString& programme, const QStringList& arguments);

    // Tests: back to the state before Demarrer (a running check's answer is dropped).
    static void Reinitialiser();
    // The state a finished check leaves (tests and the gallery).
    static void PoserReponse(const TxInfoVersion& info, const QString& erreur);
};

} // namespace zov
