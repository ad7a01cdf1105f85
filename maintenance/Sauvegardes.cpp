#include "maintenance/Sauvegardes.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/DossierProvisoire.h"
#include "core/ErreursBase.h"
#include "core/Echecs.h"
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/StatistiquesIndex.h"
#include "maintenance/Installateurs.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/NiveauDossier.h"
#include "maintenance/ProgresSauvegarde.h"
#include "platform/fb/MoteurIsole.h"
#include "platform/fb/Pages.h"
#include "platform/fb/Partage.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <ibase.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <pwd.h>
#include <unistd.h>

namespace zov {

namespace {

const QLatin1String NomRepertoire("_Sauvegardes");

// A root the server sees as Windows keeps its backslashes; any other takes "/".
QChar Separateur(const QString& racine)
{
    if (racine.endsWith(u'/') || racine.endsWith(u'\\'))
        return racine.back();
    return racine.contains(u'\\') && !racine.contains(u'/') ? QChar(u'\\') : QChar(u'/');
}

QString AvecSeparateur(const QString& r)
{
    if (r.isEmpty() || r.endsWith(u'/') || r.endsWith(u'\\'))
        return r;
    return r + Separateur(r);
}

// The folder of the configured database, as its path is written.
QString DossierDeLaBase()
{
    TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
    p.MotDePasse.clear();
    const QString c = Rogner(p.Chemin);
    const qsizetype i = std::max(c.lastIndexOf(u'/'), c.lastIndexOf(u'\\'));
    return i < 0 ? QString() : c.left(i + 1);
}

QString SousRepertoire(const QString& racine)
{
    const QString r = racine.isEmpty() ? DossierDeLaBase() : racine;
    if (r.isEmpty())
        return {};
    return r + NomRepertoire + Separateur(r);
}

bool Chiffres(const QString& s, int& v)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    v = s.toInt();
    return true;
}

bool CodeRestaurable(const QString& code)
{
    for (QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_'))
            return false;
    }
    return true;
}

QString SansSeparateurFinal(QString c)
{
    while (c.size() > 1 && (c.endsWith(u'/') || c.endsWith(u'\\')))
        c.chop(1);
    return c;
}

// A backup being written, or cut off: never listed.
const QLatin1String ExtensionPartielle(".partiel");

// Beside each backup, the digest of what it wrote, in sha256sum's form: the
// engine may fall over reading a backup damaged inside its data (the server
// with every workstation on it), so a file that is no longer what was
// written is refused before the engine sees it.
const QLatin1String ExtensionEmpreinte(".sha256");

QByteArray EmpreinteFichier(const QString& chemin)
{
    try {
        return TxMiseAJour::Empreinte(chemin).toLatin1();
    } catch (const std::exception&) {
        return {};
    }
}

// The digest of a finished backup, beside it under its final name; false
// with the system's reason.
bool EcrireEmpreinte(const QString& fichier, const QByteArray& empreinte, QString& raison)
{
    return EcrireFichierPartage(fichier + ExtensionEmpreinte,
                                empreinte + "  " + QFile::encodeName(QFileInfo(fichier).fileName()) + '\n', raison);
}

bool EmpreintePresente(const QString& fichier)
{
    const QFileInfo e(fichier + ExtensionEmpreinte);
    return e.isFile() && !e.isSymLink();
}

enum class TxEtatEmpreinte { Absente, Juste, Changee };

// What the digest beside a backup says of its bytes.
TxEtatEmpreinte EtatEmpreinte(const QString& fichier)
{
    QFile f(fichier + ExtensionEmpreinte);
    if (!QFileInfo(f.fileName()).isFile() || QFileInfo(f.fileName()).isSymLink() || !f.open(QIODevice::ReadOnly))
        return TxEtatEmpreinte::Absente;
    const QByteArray attendue = f.read(64).toLower();
    // A digest file that is not one says nothing about the backup.
    if (!EstEmpreinteSha256(QString::fromLatin1(attendue)))
        return TxEtatEmpreinte::Absente;
    return EmpreinteFichier(fichier) == attendue ? TxEtatEmpreinte::Juste : TxEtatEmpreinte::Changee;
}

// The partial backups of a dossier left in the folder by a run that stopped.
void RetirerPartielles(const QString& repertoire, const QString& code)
{
    const QDir d(repertoire);
    for (const QFileInfo& f : d.entryInfoList({QStringLiteral("*.fbk") + ExtensionPartielle},
                                              QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        const QString nom = f.fileName().chopped(ExtensionPartielle.size());
        if (TxSauvegardes::Info(repertoire + nom).CodeDossier.compare(Rogner(code), Qt::CaseInsensitive) == 0)
            QFile::remove(f.filePath());
    }
}

// One backup of a dossier at a time on this workstation: a lock on a file
// beside its backups, held for the whole backup and let go by the system
// however the process ends. Under it, a partial file of the dossier can only
// be what a dead backup left.
class TxVerrouSauvegarde {
public:
    TxVerrouSauvegarde(const QString& repertoire, const QString& code)
    {
        const QString chemin = repertoire + u'.' + QLocale().toUpper(Rogner(code)) + QStringLiteral(".verrou");
        FDescripteur = OuvrirVerrouPartage(chemin);
        if (FDescripteur < 0)
            throw EZov(Format(Traduire(QStringLiteral("Le verrou des sauvegardes %s n'a pas pu être ouvert : %s")),
                              {chemin, MessageSysteme(errno)}));
        while (::flock(FDescripteur, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            if (e == EINTR)
                continue;
            ::close(FDescripteur);
            if (e == EWOULDBLOCK)
                throw EZov(Traduire(QStringLiteral("Une sauvegarde de ce dossier est déjà en cours sur ce poste.")));
            throw EZov(Format(Traduire(QStringLiteral("Le verrou des sauvegardes %s n'a pas pu être pris : %s")),
                              {chemin, MessageSysteme(e)}));
        }
    }
    ~TxVerrouSauvegarde() { ::close(FDescripteur); }
    TxVerrouSauvegarde(const TxVerrouSauvegarde&) = delete;
    TxVerrouSauvegarde& operator=(const TxVerrouSauvegarde&) = delete;

private:
    int FDescripteur = -1;
};

// A backup holds what the dossier holds: it gets the mode of the dossier's
// file (never readable by everyone), 0640 when this workstation cannot see it.
mode_t ModeDuDossier(const TxDossier& dossier)
{
    const QString chemin = Rogner(dossier.Chemin);
    const QString nom = chemin.mid(std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\')) + 1);
    for (const QString& c : {AvecSeparateur(dossier.Repertoire) + nom, chemin}) {
        struct stat s {};
        if (!c.isEmpty() && ::stat(QFile::encodeName(c).constData(), &s) == 0 && S_ISREG(s.st_mode))
            return s.st_mode & 0660;
    }
    return 0640;
}

// Why a file is no backup a restore can take.
enum class TxDefautSauvegarde { dsIllisible, dsPasUneSauvegarde, dsEmpreinteChangee, dsNonRelue, dsCoupee };

// What an engine's backup begins with: its first record (rec_burp, 0),
// then the attributes of the program that wrote it, the format first (2).
// Nothing when the file begins so, else why it is not a backup.
std::optional<TxDefautSauvegarde> DefautEnteteSauvegarde(const QString& fichier)
{
    int fd = -1;
    QString raison;
    if (OuvrirFichierOrdinaire(fichier, std::numeric_limits<qint64>::max(), fd, raison) != ilLu)
        return TxDefautSauvegarde::dsIllisible;
    unsigned char t[8] = {};
    const ssize_t lu = ::read(fd, t, sizeof t);
    ::close(fd);
    // The format: 4 bytes, a version the engines wrote (FB 2.5: 9, FB 3: 10).
    if (lu < 7 || t[0] != 0 || t[1] != 2 || t[2] != 4 || t[3] == 0 || t[4] != 0 || t[5] != 0 || t[6] != 0)
        return TxDefautSauvegarde::dsPasUneSauvegarde;
    return std::nullopt;
}

// A gbak code (facility 12): the engine could not read the backup through.
bool EchecDeLecture(const std::exception& e)
{
    const auto* b = dynamic_cast<const fb::EBase*>(&e);
    if (!b)
        return false;
    for (const qint64 code : b->Codes())
        if ((code & 0xFFFF0000) == 0x140C0000)
            return true;
    return false;
}

// What a restore takes of the disk for what its backup holds: the indexes
// the backup leaves out, rebuilt, and the pages' free room; a dossier's own
// system tables and indexes, even an empty one's.
qint64 PlaceRestauration(qint64 sauvegarde)
{
    return std::max(2 * sauvegarde, sauvegarde + (qint64(16) << 20));
}

qint64 Mo(qint64 octets) { return (octets + 1048575) / 1048576; }

// The free bytes of the file system that holds `chemin`; -1 when unknown.
qint64 PlaceLibre(const QString& chemin)
{
    struct statvfs s {};
    if (chemin.isEmpty() || ::statvfs(QFile::encodeName(chemin).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

// « Le disque de /var/lib/zovrivura/ est plein : 3 Mo libres, il en faut environ 40 Mo. »
QString TexteDisquePlein(const QString& dossier, qint64 besoin)
{
    const qint64 libres = Mo(std::max<qint64>(0, PlaceLibre(dossier)));
    if (besoin <= 0)
        return Format(Traduire(QStringLiteral("Le disque de %s est plein : %d Mo libres.")), {dossier, libres});
    return Format(Traduire(QStringLiteral("Le disque de %s est plein : %d Mo libres, il en faut environ %d Mo.")),
                  {dossier, libres, Mo(besoin)});
}

} // namespace

std::function<QDateTime()>& HorlogeSauvegardes()
{
    static std::function<QDateTime()> h;
    return h;
}

QDateTime MaintenantSauvegardes()
{
    const auto& h = HorlogeSauvegardes();
    return h ? h() : QDateTime::currentDateTime();
}

QString TxSauvegardeInfo::TailleLisible() const
{
    const auto decimal = [](double v) { return QString::number(v, 'f', 1).replace(u'.', u','); };
    if (Taille < 1048576)
        return QString::number(qRound64(double(Taille) / 1024.0)) + QStringLiteral(" Ko");
    if (Taille < 1073741824)
        return decimal(double(Taille) / 1048576.0) + QStringLiteral(" Mo");
    return decimal(double(Taille) / 1073741824.0) + QStringLiteral(" Go");
}

QString TxSauvegardes::Repertoire() { return SousRepertoire(TxConnexion::RacineVue()); }

QStringList TxSauvegardes::RetirerPartiellesInterrompues()
{
    const QString repertoire = Repertoire();
    QStringList retirees;
    if (repertoire.isEmpty())
        return retirees;
    QSet<QString> codes;
    for (const QFileInfo& f : QDir(repertoire).entryInfoList({QStringLiteral("*.fbk") + ExtensionPartielle},
                                                             QDir::Files | QDir::NoSymLinks | QDir::Hidden))
        codes.insert(QLocale().toUpper(Info(repertoire + f.fileName().chopped(ExtensionPartielle.size())).CodeDossier));
    for (const QString& code : codes) {
        if (code.isEmpty())
            continue;
        // Only when no backup of the dossier holds its lock: what is left is
        // a dead one's.
        try {
            const TxVerrouSauvegarde verrou(repertoire, code);
            const QStringList avant = QDir(repertoire).entryList({QStringLiteral("*.fbk") + ExtensionPartielle},
                                                                 QDir::Files | QDir::NoSymLinks | QDir::Hidden);
            RetirerPartielles(repertoire, code);
            for (const QString& f : avant)
                if (!QFileInfo::exists(repertoire + f))
                    retirees << repertoire + f;
        } catch (const std::exception&) {
        }
    }
    return retirees;
}

QString TxSauvegardes::RepertoireServeur() { return SousRepertoire(TxConnexion::RacineServeur()); }

QString TxSauvegardes::CheminServeur(const QString& cheminPoste)
{
    const QString vue = TxConnexion::RacineVue();
    const QString serveur = TxConnexion::RacineServeur();
    // Linux paths are compared exactly.
    if (!vue.isEmpty() && !serveur.isEmpty() && cheminPoste.startsWith(vue))
        return serveur + cheminPoste.mid(vue.size());
    return cheminPoste;
}

QString TxSauvegardes::NomFichier(const QString& code, const QDateTime& quand)
{
    return QLocale().toUpper(Rogner(code)) + u'_' + quand.toString(QStringLiteral("yyyyMMdd")) + u'_' +
           quand.toString(QStringLiteral("HHmmss")) + QStringLiteral(".fbk");
}

void TxSauvegardes::CompteService(QString& utilisateur, QString& motDePasse)
{
    const TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
    utilisateur = Rogner(p.Utilisateur);
    motDePasse = p.MotDePasse;
}

fb::ParametresService TxSauvegardes::PreparerService(const QString& serveur, int32_t port)
{
    fb::ParametresService s;
    CompteService(s.Utilisateur, s.MotDePasse);
    const QString hote = NormaliserServeur(serveur);
    if (s.Utilisateur.isEmpty()) {
        // No account: only this machine's database, through the engine in this process.
        if (hote == QLatin1String("127.0.0.1"))
            return s;
        throw EZov(Traduire(QStringLiteral("La sauvegarde passe par le service Firebird, qui exige un compte nomme : renseignez "
                                           "Utilisateur et MotDePasse dans la section [Base] du fichier de configuration.")));
    }
    s.Hote = hote;
    s.Port = port > 0 ? port : 3050;
    s.Bibliotheque = Rogner(TxConnexion::LireParams(TxConnexion::CheminConfig()).ClientLib);
    return s;
}

namespace {

// A backup under way: the dossier's base, the folder and the names its file
// takes, the service that writes it.
struct TxSauvegardeEnCours {
    QString Code;
    QString Base;
    QString Repertoire;
    QString Nom;
    // Its final name, and the temporary one the engine writes under.
    QString Fichier;
    QString Partiel;
    mode_t Mode = 0640;
    fb::ParametresService Service;
};

// Its refusal names the backup that failed, as every other does.
EDossierAbime SauvegardeAbimee(const QString& base, const QString& code)
{
    return EchecExplique(EDossierAbime(base, Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué")), {code})));
}

// The folder of the backups, named and made; the dossier's pages read.
TxSauvegardeEnCours PreparerSauvegarde(const TxDossier& dossier)
{
    if (Rogner(dossier.Chemin).isEmpty())
        throw EZov(Traduire(QStringLiteral("Ce dossier n'a pas de base : rien à sauvegarder.")));
    TxSauvegardeEnCours s;
    s.Code = dossier.Code;
    s.Repertoire = TxSauvegardes::Repertoire();
    // No folder to name: the sentence says where it was looked for.
    if (s.Repertoire.isEmpty()) {
        const QString config = TxConnexion::CheminConfig();
        throw EZov(Format(TxFichierIni::Existe(config)
                              ? Traduire(QStringLiteral("Le répertoire des sauvegardes n'a pas pu être nommé : le fichier de "
                                                        "configuration %s ne donne ni le dossier des données (Local de la section "
                                                        "[Donnees]) ni le chemin de la base (Chemin de la section [Base])."))
                              : Traduire(QStringLiteral("Le répertoire des sauvegardes n'a pas pu être nommé : le fichier de "
                                                        "configuration %s, qui donne le dossier des données, est absent.")),
                          {config}));
    }
    QString erreur;
    if (!CreerDossierPartage(s.Repertoire, erreur))
        throw EZov(Format(Traduire(QStringLiteral("Le répertoire des sauvegardes %s n'a pas pu être créé : %s")),
                          {s.Repertoire, erreur}));
    s.Nom = TxSauvegardes::NomFichier(dossier.Code, MaintenantSauvegardes());
    s.Service = TxSauvegardes::PreparerService(dossier.Serveur, dossier.Port);
    // A dossier met damaged, or one of whose pages is, is not backed up: its
    // backup would carry the damage, and reading it could make an engine
    // fall or wait forever. Its pages are read first (the backup reads them
    // all anyway).
    s.Base = Rogner(dossier.Chemin);
    if (TxDossierAbime::EstMarque(s.Base))
        throw SauvegardeAbimee(s.Base, s.Code);
    if (const fb::BilanPages bilan = fb::InspecterPages(s.Base, fb::PorteePages::Entier); bilan.Lu && bilan.Abimee()) {
        const QString brut = QStringLiteral("Structure de %1 :\n").arg(s.Base) + bilan.Texte();
        JournaliserErreur(QString(), brut);
        TxDossierAbime::Marquer(s.Base, brut);
        throw SauvegardeAbimee(s.Base, s.Code);
    }
    // The server writes under a temporary name, renamed once it has
    // finished: a backup cut off (program killed, disk full) is never taken
    // for one.
    s.Fichier = s.Repertoire + s.Nom;
    s.Partiel = s.Fichier + ExtensionPartielle;
    s.Mode = ModeDuDossier(dossier);
    return s;
}

// The backup itself, under its temporary name: by the engine of a child for
// this machine's, else by the server. A failure leaves no partial file.
void EcrireSauvegarde(const TxSauvegardeEnCours& s, const TxProgresSauvegarde& progres)
{
    // The engine of this process writes into the file made here, by its
    // descriptor: whatever another member puts at its name meanwhile (a
    // link among them) is never written through. A server writes under its
    // own account instead.
    int fd = -1;
    QString cible = TxSauvegardes::RepertoireServeur() + s.Nom + ExtensionPartielle;
    if (s.Service.Hote.isEmpty()) {
        QString raison;
        fd = CreerFichierExclusif(s.Partiel, raison, s.Mode);
        if (fd < 0)
            throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : %s")), {s.Code, raison}));
        if (!EstDossierPartage(s.Repertoire))
            (void)::fchmod(fd, s.Mode); // past the umask
        cible = QStringLiteral("/proc/self/fd/%1").arg(fd);
    }
    try {
        // The engine says each step only to a listener: a line a query.
        fb::LigneService lignes;
        if (progres)
            lignes = [&progres](const QString& l) { progres(TexteProgresSauvegarde(l, false)); };
        if (!s.Service.Hote.isEmpty()) {
            fb::SauvegarderBase(s.Service, s.Base, cible, lignes);
        } else {
            // This machine's engine reads every page of the dossier in a
            // child: a damaged one makes that child fall, not the program.
            try {
                fb::SauvegarderBaseIsolee(s.Base, s.Partiel, lignes);
            } catch (const fb::EBase& e) {
                // This process's engine holds the file alone (it could not
                // join the workstation's): the backup is its own.
                if (!EstBaseOuverteAilleurs(e) || !fb::VerrousEnService().isEmpty())
                    throw;
                fb::SauvegarderBase(s.Service, s.Base, cible, lignes);
            }
        }
    } catch (const fb::EMoteurArrete& e) {
        if (fd >= 0)
            ::close(fd);
        QFile::remove(s.Partiel);
        if (e.Interrompu())
            throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s s'est arrêtée avant sa fin : le programme qui la faisait "
                                                      "a été arrêté. Relancez-la ; le dossier n'a pas changé.")),
                              {s.Code}));
        const QString brut = QStringLiteral("Sauvegarde de %1 : %2").arg(s.Base, e.Message());
        JournaliserErreur(QString(), brut);
        TxDossierAbime::Marquer(s.Base, brut);
        throw SauvegardeAbimee(s.Base, s.Code);
    } catch (const std::exception& e) {
        if (fd >= 0)
            ::close(fd);
        QFile::remove(s.Partiel);
        if (TxDossierAbime::Noter(s.Base, e))
            throw SauvegardeAbimee(s.Base, s.Code);
        // Said once its partial file is gone: the room left is the real one.
        if (EstDisquePlein(e))
            throw EZov(TxPhrase::DuProgramme(
                           TexteDisquePlein(s.Repertoire, QFileInfo(s.Base).size()) + u' '
                           + Format(Traduire(QStringLiteral("La sauvegarde de %s n'a pas été faite, et le dossier n'a pas changé : "
                                                            "libérez de la place, puis recommencez.")),
                                    {s.Code})));
        throw EZov(PhraseAvecCause(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué")), {s.Code}), e));
    }
    if (fd >= 0)
        ::close(fd);
}

// The finished backup under its own name, its digest beside it: what
// restores it checks it before any engine reads it.
QString RangerSauvegarde(const TxSauvegardeEnCours& s)
{
    if (!QFileInfo::exists(s.Partiel))
        throw EZov(Format(Traduire(QStringLiteral("Le serveur a écrit %s, mais ce poste ne le voit pas sous %s : vérifiez les "
                                                  "chemins Local et UNC de la section [Donnees].")),
                          {s.Nom, s.Repertoire}));
    // What the server made under its own account takes the group's, or the dossier's, mode.
    if (!s.Service.Hote.isEmpty())
        DonnerAuGroupe(s.Partiel, s.Mode);
    const QByteArray empreinte = EmpreinteFichier(s.Partiel);
    if (empreinte.isEmpty()) {
        QFile::remove(s.Partiel);
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : son fichier ne se relit pas sur ce poste pour en "
                                                  "écrire l'empreinte.")),
                          {s.Code}));
    }
    // Another backup of the same second (an upgrade's, another workstation's)
    // may hold the name: the finished file never replaces it, it takes the
    // next free suffix instead.
    const QString sansExtension = s.Fichier.left(s.Fichier.size() - 4);
    QString place = s.Fichier;
    for (int n = 2;; ++n) {
        if (DeplacerSansRemplacer(s.Partiel, place)) {
            QString raison;
            if (!EcrireEmpreinte(place, empreinte, raison)) {
                QFile::remove(place);
                throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : son empreinte n'a pas pu être écrite à "
                                                          "côté d'elle : %s")),
                                  {s.Code, raison}));
            }
            return place;
        }
        const int erreurRenommage = errno;
        if (erreurRenommage != EEXIST || n > 999) {
            QFile::remove(s.Partiel);
            throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : %s")),
                              {s.Code, MessageSysteme(erreurRenommage)}));
        }
        place = sansExtension + u'-' + QString::number(n) + QStringLiteral(".fbk");
    }
}

} // namespace

QString TxSauvegardes::Sauvegarder(const TxDossier& dossier, const TxProgresSauvegarde& progres)
{
    // Before: a dossier with a base, undamaged, and the folder of its backups.
    const TxSauvegardeEnCours s = PreparerSauvegarde(dossier);
    // One backup of the dossier at a time: what an earlier stop left of it goes now.
    const TxVerrouSauvegarde verrou(s.Repertoire, s.Code);
    RetirerPartielles(s.Repertoire, s.Code);
    // The backup, under a temporary name.
    EcrireSauvegarde(s, progres);
    // After: under its own name, with its digest.
    return RangerSauvegarde(s);
}

TxSauvegardeInfo TxSauvegardes::Info(const QString& chemin)
{
    TxSauvegardeInfo i;
    const QFileInfo f(chemin);
    i.Fichier = chemin;
    i.NomFichier = f.fileName();
    i.Taille = f.exists() ? f.size() : -1;
    i.Empreinte = EmpreintePresente(chemin);
    i.Horodate = f.exists() ? DateHeure::Depuis(f.lastModified()) : DateHeure();
    QString b = f.completeBaseName();
    i.CodeDossier = b;
    // "-2", "-3"... after the time: a later backup of the same second.
    const qsizetype tiret = b.lastIndexOf(u'-');
    if (tiret > 16 && tiret < b.size() - 1 && b[tiret - 16] == u'_' && b[tiret - 7] == u'_') {
        int n = 0;
        if (Chiffres(b.mid(tiret + 1), n) && n >= 2)
            b.truncate(tiret);
    }
    const qsizetype l = b.size();
    if (l > 16 && b[l - 16] == u'_' && b[l - 7] == u'_') {
        int a = 0, mo = 0, j = 0, h = 0, mi = 0, s = 0;
        const QString d = b.mid(l - 15, 8);
        const QString t = b.mid(l - 6, 6);
        if (Chiffres(d.mid(0, 4), a) && Chiffres(d.mid(4, 2), mo) && Chiffres(d.mid(6, 2), j) && Chiffres(t.mid(0, 2), h) &&
            Chiffres(t.mid(2, 2), mi) && Chiffres(t.mid(4, 2), s) && QDate::isValid(a, mo, j) && QTime::isValid(h, mi, s)) {
            i.Horodate = DateHeure::Depuis(a, mo, j, h, mi, s);
            i.CodeDossier = b.left(l - 16);
        }
    }
    return i;
}

QVector<TxSauvegardeInfo> TxSauvegardes::Lister()
{
    QVector<TxSauvegardeInfo> r;
    const QString repertoire = Repertoire();
    if (repertoire.isEmpty() || !QFileInfo(repertoire).isDir())
        return r;
    for (const QFileInfo& f : QDir(repertoire).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden))
        if (f.suffix().compare(QLatin1String("fbk"), Qt::CaseInsensitive) == 0)
            r << Info(repertoire + f.fileName());
    std::stable_sort(r.begin(), r.end(),
                     [](const TxSauvegardeInfo& a, const TxSauvegardeInfo& b) { return a.Horodate > b.Horodate; });
    return r;
}

bool TxSauvegardes::DerniereSauvegarde(const QString& code, DateHeure& quand)
{
    quand = DateHeure();
    for (const TxSauvegardeInfo& i : Lister()) {
        if (i.CodeDossier.compare(code, Qt::CaseInsensitive) == 0) {
            quand = i.Horodate;
            return true;
        }
    }
    return false;
}

namespace {

// What a restore settles before anything is made, for both its forms (a
// new dossier, or a dossier's damaged database replaced).
struct TxRestauration {
    QString Fichier;
    QString NomFichier;
    QString Code;
    // What did not happen, ending each refusal.
    QString Fin;
    bool SansEmpreinte = false;
    // Its digest beside it, which its bytes match: the backup is as it was written.
    bool EmpreinteJuste = false;
    TxParamsConnexion Params; // [Base], without its password
    fb::ParametresService Service;
    qint64 Besoin = 0;
};

// A restore's refusal: whole sentences, then what did not happen.
EZov Refus(const TxRestauration& r, std::initializer_list<TxPhrase> phrases)
{
    QString t;
    for (const TxPhrase& p : phrases)
        t += p.Texte() + u' ';
    return EZov(TxPhrase(t + r.Fin, phrases.size() > 0 && phrases.begin()->TeteValeur()));
}

EZov Abimee(const TxRestauration& r, TxDefautSauvegarde defaut)
{
    QString t;
    switch (defaut) {
    case TxDefautSauvegarde::dsIllisible:
        t = Traduire(QStringLiteral("Le fichier %s est incomplet ou abîmé : il ne se lit pas."));
        break;
    case TxDefautSauvegarde::dsPasUneSauvegarde:
        t = Traduire(QStringLiteral("Le fichier %s est incomplet ou abîmé : ce n'est pas une sauvegarde de dossier."));
        break;
    case TxDefautSauvegarde::dsEmpreinteChangee:
        t = Traduire(QStringLiteral("Le fichier %s est incomplet ou abîmé : il n'est plus tel que la sauvegarde l'a écrit (son "
                                    "empreinte a changé)."));
        break;
    case TxDefautSauvegarde::dsNonRelue:
        t = Traduire(QStringLiteral("Le fichier %s est incomplet ou abîmé : ce n'est pas une sauvegarde que le moteur sait relire "
                                    "entière."));
        break;
    case TxDefautSauvegarde::dsCoupee:
        t = Traduire(QStringLiteral("Le fichier %s est incomplet ou abîmé : la restauration s'est arrêtée avant sa fin : il a été "
                                    "coupé."));
        break;
    }
    return Refus(r, {Format(t, {r.NomFichier})});
}

// The disk that takes the restore is full.
EZov PlaceManquante(const TxRestauration& r)
{
    return Refus(r, {TxPhrase::DuProgramme(TexteDisquePlein(TxConnexion::RacineVue(), r.Besoin)),
                     TxPhrase::DuProgramme(Traduire(QStringLiteral("Libérez de la place, puis relancez la restauration.")))});
}

TxPhrase Echouee(const TxRestauration& r, const std::exception& e)
{
    return PhraseAvecCause(Format(Traduire(QStringLiteral("La restauration dans %s a échoué")), {r.Code}), e);
}

// The file checked as a backup, its digest read, the service and the room
// it needs settled; the code already checked by the caller.
TxRestauration Preparer(const QString& fichier, const QString& code, const QString& fin)
{
    TxRestauration r;
    r.Fichier = fichier;
    r.NomFichier = QFileInfo(fichier).fileName();
    r.Code = code;
    r.Fin = fin;
    // Refused before anything is made: another file, or one cut inside a block.
    if (const std::optional<TxDefautSauvegarde> defaut = DefautEnteteSauvegarde(fichier))
        throw Abimee(r, *defaut);
    r.SansEmpreinte = !EmpreintePresente(fichier);
    if (!r.SansEmpreinte) {
        const TxEtatEmpreinte etat = EtatEmpreinte(fichier);
        if (etat == TxEtatEmpreinte::Changee)
            throw Abimee(r, TxDefautSauvegarde::dsEmpreinteChangee);
        r.EmpreinteJuste = etat == TxEtatEmpreinte::Juste;
    }
    r.Params = TxConnexion::LireParams(TxConnexion::CheminConfig());
    r.Params.MotDePasse.clear();
    try {
        r.Service = TxSauvegardes::PreparerService(r.Params.Serveur, r.Params.Port);
    } catch (const std::exception& e) {
        throw EZov(Echouee(r, e));
    }
    // Room for it where it is made, before it starts.
    r.Besoin = PlaceRestauration(std::max<qint64>(QFileInfo(fichier).size(), 0));
    const QString vue = TxConnexion::RacineVue();
    if (const qint64 libre = PlaceLibre(vue); libre >= 0 && libre < r.Besoin)
        throw PlaceManquante(r);
    return r;
}

// The child that read the backup stopped: the backup said damaged only
// when nothing else can be the cause.
EZov MoteurArrete(const TxRestauration& r, const fb::EMoteurArrete& e)
{
    JournaliserErreur(QStringLiteral("Restauration"), e.Message());
    if (!e.Interrompu() && !r.EmpreinteJuste)
        return EchecExplique(Refus(r, {Format(Traduire(QStringLiteral("La sauvegarde %s est abîmée : le moteur de la base s'est "
                                                                      "arrêté en la lisant.")),
                                              {r.NomFichier})}));
    const TxPhrase arret =
        e.Muet()         ? Format(Traduire(QStringLiteral("La restauration dans %s s'est arrêtée avant sa fin : le programme qui la "
                                                          "faisait ne répondait plus.")),
                                  {r.Code})
        : e.Signal() > 0 ? Format(Traduire(QStringLiteral("La restauration dans %s s'est arrêtée avant sa fin : le programme qui la "
                                                          "faisait a été arrêté (signal %d).")),
                                  {r.Code, e.Signal()})
                         : Format(Traduire(QStringLiteral("La restauration dans %s s'est arrêtée avant sa fin : le programme qui la "
                                                          "faisait a été arrêté.")),
                                  {r.Code});
    const TxPhrase relancer = TxPhrase::DuProgramme(Traduire(QStringLiteral("Relancez la restauration.")));
    if (!r.EmpreinteJuste)
        return EchecExplique(Refus(r, {arret, relancer}));
    return EchecExplique(
        Refus(r, {arret, Format(Traduire(QStringLiteral("La sauvegarde %s n'est pas en cause : son empreinte est juste.")), {r.NomFichier}),
                  relancer}));
}

// A backup without its digest goes to a server only once read whole here,
// by the engine of a child into a private folder: a damaged one would take
// the server down with every workstation on it. Without a server, the
// restore in the child is that reading.
void RelireAvantLeServeur(const TxRestauration& r, const TxProgresSauvegarde& progres)
{
    if (r.Service.Hote.isEmpty() || !r.SansEmpreinte)
        return;
    QTemporaryDir essai(QDir::tempPath() + QStringLiteral("/zov-lecture-sauvegarde-XXXXXX"));
    if (!essai.isValid())
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s n'a pas d'empreinte et n'a pas pu être relue avant de la "
                                                  "confier au serveur : %s")),
                          {r.NomFichier, essai.errorString()}));
    bool lue = false;
    try {
        fb::RestaurerBaseIsolee(r.Fichier, essai.path() + QStringLiteral("/lecture.fdb"), [&](const QString& l) {
            lue = lue || fb::EstLigneFinRestauration(l);
            if (progres)
                progres(Traduire(QStringLiteral("relecture de la sauvegarde, qui n'a pas d'empreinte…")));
        });
    } catch (const fb::EMoteurArrete& e) {
        throw MoteurArrete(r, e);
    } catch (const fb::EBase& e) {
        if (EchecDeLecture(e))
            throw Abimee(r, TxDefautSauvegarde::dsNonRelue);
        // Not the backup's fault (this machine's engine could not work, its
        // temporary folder full): the server reads it as before.
        JournaliserErreur(QStringLiteral("Restauration"), e.Message());
        lue = true;
    }
    if (!lue)
        throw Abimee(r, TxDefautSauvegarde::dsCoupee);
}

// The restore itself, into the provisional folder: by the child for this
// machine's engine, else by the server.
void RestaurerDans(const TxRestauration& r, const TxDossier& provisoire, const TxProgresSauvegarde& progres)
{
    bool fini = false;
    const fb::LigneService lignes = [&](const QString& l) {
        fini = fini || fb::EstLigneFinRestauration(l);
        if (progres)
            progres(TexteProgresSauvegarde(l, true));
    };
    try {
        if (r.Service.Hote.isEmpty())
            fb::RestaurerBaseIsolee(TxSauvegardes::CheminServeur(r.Fichier), provisoire.Chemin, lignes);
        else
            fb::RestaurerBase(r.Service, TxSauvegardes::CheminServeur(r.Fichier), provisoire.Chemin, lignes);
    } catch (const fb::EMoteurArrete& e) {
        throw MoteurArrete(r, e);
    } catch (const fb::EMoteurIntrouvable&) {
        throw;
    } catch (const std::exception& e) {
        if (EstDisquePlein(e)) {
            // Said once what it had begun is gone: the room left is the real one.
            AbandonnerProvisoire(provisoire);
            throw PlaceManquante(r);
        }
        if (EchecDeLecture(e))
            throw Abimee(r, TxDefautSauvegarde::dsNonRelue);
        throw EZov(Echouee(r, e));
    }
    if (!fini)
        throw Abimee(r, TxDefautSauvegarde::dsCoupee);
}

// Whole only once it opens as a dossier and its level reads. Then its
// company row bears its own code, not the source's (its header and home
// show it; a code longer than the column, as an archive's may be, leaves
// the source's), and only the size of its indexes is noted (the restore
// built them with their statistics), so that the next start does not redo
// them. Both only finish the dossier: the restore stands without them.
void Achever(const TxRestauration& r, const TxDossier& provisoire)
{
    const TxEcritureSansCompte restauration("RESTAURATION");
    TxConnexion nouvelle;
    TxParamsConnexion q = r.Params;
    q.Chemin = provisoire.Chemin;
    q.MotDePasse = TxConnexion::LireParams(TxConnexion::CheminConfig()).MotDePasse;
    try {
        nouvelle.Ouvrir(q);
    } catch (const std::exception& e) {
        throw EZov(Echouee(r, e));
    }
    try {
        (void)LireNiveauDossier(nouvelle);
    } catch (const std::exception& e) {
        // A lost server, a lock, a full disk or a failure that is not the
        // engine's says nothing of the backup.
        if (!EstErreurBase(e) || EstServeurPerdu(e) || EstConflitVerrou(e) || EstDisquePlein(e) || EstBaseOuverteAilleurs(e))
            throw EZov(Echouee(r, e));
        throw Abimee(r, TxDefautSauvegarde::dsPasUneSauvegarde);
    }
    try {
        nouvelle.DansTransaction([&] {
            nouvelle.Executer(QStringLiteral("UPDATE SOCIETES SET CODE = ? WHERE CHAR_LENGTH(CAST(? AS VARCHAR(100))) <= 20"),
                              {r.Code, r.Code});
        });
    } catch (const std::exception& e) {
        TxConnexion::JournaliserEchec(e, QStringLiteral("Restauration"));
    }
    try {
        NoterStatistiquesIndex(nouvelle);
    } catch (const std::exception& e) {
        TxConnexion::JournaliserEchec(e, QStringLiteral("Restauration"));
    }
    nouvelle.Fermer();
    // The engine of the child made the file under this account's umask.
    DonnerAuGroupe(AvecSeparateur(provisoire.Repertoire) + r.Code + QStringLiteral(".FDB"));
}

} // namespace

TxDossier TxSauvegardes::Restaurer(const QString& fichier, const QString& code, const QString& nom,
                                   const TxProgresSauvegarde& progres)
{
    // Before: the request, then the backup, checked before anything is made.
    if (!QFileInfo(fichier).isFile())
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s est introuvable.")), {fichier}));
    const QString c = Rogner(code);
    if (c.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le code du nouveau dossier est obligatoire.")));
    if (!CodeRestaurable(c))
        throw EZov(Traduire(QStringLiteral("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne.")));
    if (TxConnexion::RacineVue().isEmpty() || TxConnexion::RacineServeur().isEmpty())
        throw EZov(Traduire(QStringLiteral("Restaurer crée un nouveau dossier, et il faut une racine pour l'accueillir : renseignez "
                                           "la section [Donnees] du fichier de configuration.")));
    const QString repertoire = TxConnexion::RacineVue() + c;
    if (QFileInfo::exists(repertoire) || QFileInfo(repertoire).isSymLink())
        throw EZov(Format(Traduire(QStringLiteral("Le dossier %s existe déjà : une restauration ne remplace jamais un dossier "
                                                  "existant. Choisissez un autre code.")),
                          {c}));
    const TxRestauration r = Preparer(fichier, c, Traduire(QStringLiteral("Aucun dossier n'a été créé.")));
    RelireAvantLeServeur(r, progres);
    // The restore, under a hidden name, checked.
    const TxDossier provisoire = PreparerDossierProvisoire(c, nom);
    try {
        RestaurerDans(r, provisoire, progres);
        Achever(r, provisoire);
        // After: in place under its code, in one rename.
        const TxDossier place = MettreEnPlace(provisoire, -1);
        // The label chosen at the restore tells this copy from its original, whose company it keeps.
        TxConnexion::GarderNomMarqueur(place.Repertoire);
        TxDossier d;
        d.Code = c;
        d.Nom = place.Nom;
        d.Repertoire = AvecSeparateur(place.Repertoire);
        d.Serveur = r.Params.Serveur;
        d.Port = r.Params.Port;
        d.Chemin = place.Chemin;
        return d;
    } catch (...) {
        AbandonnerProvisoire(provisoire);
        throw;
    }
}

QString TxSauvegardes::RemplacerParSauvegarde(const QString& fichier, const TxDossier& dossier, const TxProgresSauvegarde& progres)
{
    if (!QFileInfo(fichier).isFile())
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s est introuvable.")), {fichier}));
    const QString c = Rogner(dossier.Code);
    const TxSauvegardeInfo info = Info(fichier);
    if (info.CodeDossier.compare(c, Qt::CaseInsensitive) != 0)
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s est celle du dossier %s, pas du dossier %s : rien n'a été "
                                                  "remplacé.")),
                          {info.NomFichier, info.CodeDossier, c}));
    QString raison;
    if (!PeutRemplacer(dossier, raison))
        throw EZov(raison);
    const TxRestauration r =
        Preparer(fichier, c, Format(Traduire(QStringLiteral("Le dossier %s n'a pas changé.")), {c}));
    RelireAvantLeServeur(r, progres);
    const TxDossier provisoire = PreparerRemplacement(dossier);
    try {
        RestaurerDans(r, provisoire, progres);
        Achever(r, provisoire);
        const QString cote = RemplacerBase(provisoire, dossier, MaintenantSauvegardes());
        TxDossierAbime::Oublier(dossier.Chemin);
        JournaliserErreur(QStringLiteral("Restauration"),
                          QStringLiteral("Base du dossier %1 remplacée par la sauvegarde %2%3")
                              .arg(c, fichier, cote.isEmpty() ? QString() : QStringLiteral(" ; l'ancienne gardée sous ") + cote));
        return cote;
    } catch (...) {
        AbandonnerProvisoire(provisoire);
        throw;
    }
}

bool TxSauvegardes::PeutRemplacer(const TxDossier& dossier, QString& raison)
{
    raison.clear();
    const QString vue = TxConnexion::RacineVue();
    const QString repertoire = vue.isEmpty() ? QString() : vue + Rogner(dossier.Code);
    if (vue.isEmpty() || !QFileInfo(repertoire).isDir()) {
        raison = Format(Traduire(QStringLiteral("Le dossier %s n'est pas dans la racine des données de ce poste : sa base ne se "
                                                "restaure pas depuis la connexion.")),
                        {Rogner(dossier.Code)});
        return false;
    }
    // The file system's rights decide: a damaged file cannot say who its
    // administrators are, and whoever writes these folders could replace
    // the file by hand all the same.
    for (const QString& d : {vue, repertoire})
        if (::faccessat(AT_FDCWD, QFile::encodeName(d).constData(), W_OK | X_OK, AT_EACCESS) != 0) {
            const passwd* p = ::getpwuid(::geteuid());
            const QString compte = p ? QString::fromLocal8Bit(p->pw_name) : QString::number(::geteuid());
            raison = Format(Traduire(QStringLiteral("Restaurer le dossier %s depuis la connexion demande d'écrire dans %s, ce que le "
                                                    "compte %s ne peut pas : demandez à l'administrateur du poste de l'ajouter au "
                                                    "groupe zovrivura (adduser %s zovrivura, valable à la session suivante), ou "
                                                    "restaurez depuis un compte de ce groupe. Rien n'a été remplacé.")),
                            {Rogner(dossier.Code), d, compte, compte});
            return false;
        }
    return true;
}

void TxSauvegardes::Supprimer(const QString& chemin)
{
    const QString horsRepertoire =
        Traduire(QStringLiteral("Ce fichier n'est pas dans le répertoire des sauvegardes : on n'y touche pas."));
    const QFileInfo f(chemin);
    const QString repertoire = QFileInfo(SansSeparateurFinal(Repertoire())).canonicalFilePath();
    // Links resolved: a link never leads outside the folder, and is never
    // itself what goes.
    const QString dossierFichier = QFileInfo(f.absolutePath()).canonicalFilePath();
    if (repertoire.isEmpty() || f.isSymLink() || dossierFichier != repertoire)
        throw EZov(horsRepertoire);
    if (f.suffix().compare(QLatin1String("fbk"), Qt::CaseInsensitive) != 0)
        throw EZov(Traduire(QStringLiteral("Seul un fichier de sauvegarde (.fbk) se supprime ici.")));
    const QString cible = dossierFichier + u'/' + f.fileName();
    if (!QFileInfo::exists(cible))
        return;
    if (!QFileInfo(cible).isFile())
        throw EZov(Traduire(QStringLiteral("Seul un fichier de sauvegarde (.fbk) se supprime ici.")));
    if (::unlink(QFile::encodeName(cible).constData()) != 0)
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s n'a pas pu être supprimée : %s")),
                          {f.fileName(), MessageSysteme(errno)}));
    const QFileInfo empreinte(cible + ExtensionEmpreinte);
    if (empreinte.isFile() && !empreinte.isSymLink())
        (void)::unlink(QFile::encodeName(empreinte.filePath()).constData());
}

} // namespace zov
