/*
 * Keeps, for the whole process, the list of database files found damaged, and refuses them with
 * EDossierAbime. A file gets there through Marquer, either from an error that Noter recognises or
 * from a reading of its pages by InspecterUneFois. The marks are keyed by path, while files that
 * read sound are remembered by device and inode to spare a second reading. This state sits in one
 * Marques behind a mutex that is not recursive, so methods release it before calling one another.
 * Oublier takes marks away again.
 */
#include "core/DossierAbime.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Connexion.h"
#include "core/FichierIni.h"
#include "core/Langue.h"
#include "core/ReglagesSysteme.h"
#include "core/Session.h"
#include "core/Versions.h"
#include "platform/fb/MoteurIsole.h"
#include "platform/fb/Pages.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSet>

#include <atomic>
#include <sys/stat.h>
#include <mutex>

namespace zov {

namespace {

struct Marques {
    std::mutex Verrou;
    QSet<QString> Fichiers;
    // Paths for which Annoncer has already answered true, kept apart from the marks themselves.
    QSet<QString> Annonces;
    // Files whose structure read sound, by device and inode; those read
    // whole so.
    QSet<QPair<quint64, quint64>> Sains;
    QSet<QPair<quint64, quint64>> Entiers;
    // The path last given to Marquer; EstAbime falls back on it when the error names no marked
    // file.
    QString Dernier;
    // Spares the common case (nothing damaged) the lock.
    std::atomic<int> Compte{0};
};

Marques& LesMarques()
{
    static Marques m;
    return m;
}

QString Cle(const QString& chemin) { return Rogner(chemin); }

} // namespace

namespace {

// The dossier of a file: its folder's name, else its own.
QString DossierDuFichier(const QString& fichier)
{
    // "/data/garage/base.fdb" gives "garage", while "base.fdb" or "/base.fdb" has no folder name
    // to offer and gives "base". Backslashes are turned first so that Windows paths split as well.
    const QFileInfo f(QString(fichier).replace(u'\\', u'/'));
    QString dossier = f.dir().dirName();
    if (dossier.isEmpty() || dossier == QLatin1String("."))
        dossier = f.completeBaseName();
    return dossier;
}

} // namespace

QString TexteDossierAbime(const QString& chemin)
{
    // The remedy is the login's: a damaged dossier opens no session, and
    // one open when the damage is met is left first.
    if (Session().EstOuverte())
        return TexteDossierAbimeSession(chemin);
    const QString fichier = Rogner(chemin);
    if (fichier.isEmpty())
        return Traduire(QStringLiteral("Le fichier de ce dossier est abîmé : n'y enregistrez plus rien, gardez-le de côté et "
                                       "restaurez sa dernière sauvegarde (« Restaurer une sauvegarde… » dans la fenêtre de "
                                       "connexion), ou faites-le vérifier."));
    return Format(Traduire(QStringLiteral("Le fichier du dossier %s est abîmé (%s) : n'y enregistrez plus rien, gardez-le de "
                                          "côté et restaurez sa dernière sauvegarde (« Restaurer une sauvegarde… » dans la "
                                          "fenêtre de connexion), ou faites-le vérifier.")),
                  {DossierDuFichier(fichier), fichier});
}

QString TexteDossierAbimeSession(const QString& chemin)
{
    const QString fichier = Rogner(chemin);
    if (fichier.isEmpty())
        return Traduire(QStringLiteral("Le fichier de ce dossier est abîmé : n'y enregistrez plus rien. Déconnectez-vous (« Se "
                                       "déconnecter »), puis, dans la fenêtre de connexion, « Restaurer une sauvegarde… » met "
                                       "sa dernière sauvegarde à sa place et garde le fichier abîmé à côté ; ou faites-le "
                                       "vérifier."));
    return Format(Traduire(QStringLiteral("Le fichier du dossier %s est abîmé (%s) : n'y enregistrez plus rien. Déconnectez-vous "
                                          "(« Se déconnecter »), puis, dans la fenêtre de connexion, « Restaurer une "
                                          "sauvegarde… » met sa dernière sauvegarde à sa place et garde le fichier abîmé à "
                                          "côté ; ou faites-le vérifier.")),
                  {DossierDuFichier(fichier), fichier});
}

QString TexteDossierAbimeConnexion(const QString& chemin)
{
    const QString fichier = Rogner(chemin);
    if (fichier.isEmpty())
        return Traduire(QStringLiteral("Le fichier de ce dossier est abîmé : n'y enregistrez plus rien. « Restaurer une "
                                       "sauvegarde… » met sa dernière sauvegarde à sa place et garde le fichier abîmé à côté ; "
                                       "ou choisissez un autre dossier, ou faites-le vérifier."));
    return Format(Traduire(QStringLiteral("Le fichier du dossier %s est abîmé (%s) : n'y enregistrez plus rien. « Restaurer une "
                                          "sauvegarde… » met sa dernière sauvegarde à sa place et garde le fichier abîmé à "
                                          "côté ; ou choisissez un autre dossier, ou faites-le vérifier.")),
                  {DossierDuFichier(fichier), fichier});
}

EDossierAbime::EDossierAbime(const QString& chemin) : EZov(TexteDossierAbime(chemin)), FChemin(Rogner(chemin)) {}

// The temporary EDossierAbime hands PhraseAvecCause the usual text for this file as the cause of
// the failure.
EDossierAbime::EDossierAbime(const QString& chemin, const TxPhrase& echec)
    : EZov(PhraseAvecCause(echec, EDossierAbime(chemin))), FChemin(Rogner(chemin))
{
}

// The tag marks the overload that takes its message ready made, for a case whose remedy is not the
// usual one.
EDossierAbime::EDossierAbime(const QString& chemin, const QString& texte, TxTexteDonne) : EZov(texte), FChemin(Rogner(chemin)) {}

// Still an EDossierAbime, so Noter and EstAbime recognise it by their cast; only the remedy in the
// text differs.
EModeleAbime::EModeleAbime(const QString& modele)
    : EDossierAbime(modele,
                    Format(Traduire(QStringLiteral("La base modèle %s est abîmée : aucun dossier n'en est fait. Réinstallez le "
                                                   "programme, ou faites désigner une autre base modèle dans %s ([Dossiers] Modele).")),
                           {modele, TxReglagesSysteme::FichierAdministrateur()}),
                    TxTexteDonne{})
{
}

// True means that the error speaks of damage, and the file is then marked unless the error is
// itself a refusal. Other errors return false and leave the marks alone.
bool TxDossierAbime::Noter(const QString& chemin, const std::exception& e)
{
    if (dynamic_cast<const EDossierAbime*>(&e))
        return true; // the refusal of a file already marked
    if (!EstDossierAbime(e))
        return false;
    Marquer(chemin, ClasserEchec(e).Brut);
    return true;
}

void TxDossierAbime::Marquer(const QString& chemin, const QString& brut)
{
    const QString cle = Cle(chemin);
    Marques& m = LesMarques();
    {
        std::lock_guard l(m.Verrou);
        // Set before the test below, so that a file marked again becomes the last one once more.
        m.Dernier = cle;
        if (m.Fichiers.contains(cle))
            return;
        m.Fichiers.insert(cle);
        // Raised under the lock and only for a new path, so that it stays equal to the size of
        // Fichiers; EstMarque and Dernier trust a zero without locking.
        ++m.Compte;
    }
    // Told once the failing statement is over, on the main thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [cle, brut] {
                // The handler is looked up when the event runs, not when it is queued. The path
                // and the raw text are captured by copy because Marquer has returned by then.
                // Without an application object the mark stands but nobody is told.
                if (SurDossierAbime)
                    SurDossierAbime(cle, brut);
            },
            Qt::QueuedConnection);
}

bool TxDossierAbime::EstMarque(const QString& chemin)
{
    Marques& m = LesMarques();
    if (m.Compte.load() == 0)
        return false;
    std::lock_guard l(m.Verrou);
    return m.Fichiers.contains(Cle(chemin));
}

bool TxDossierAbime::EstAbime(const std::exception& e, QString* chemin)
{
    if (const auto* a = dynamic_cast<const EDossierAbime*>(&e)) {
        if (chemin)
            *chemin = a->Chemin();
        return true;
    }
    QString nomme;
    if (!EstDossierAbime(e, &nomme))
        return false;
    if (chemin) {
        // The path named by the error is kept when that file is marked, or when nothing is marked
        // at all; otherwise the last marked file is returned. If the error names a.fdb and only
        // b.fdb is marked, the answer is b.fdb. With no mark and no name, the path comes out
        // empty.
        const QString dernier = Dernier();
        *chemin = dernier.isEmpty() || (!nomme.isEmpty() && EstMarque(nomme)) ? Rogner(nomme) : dernier;
    }
    return true;
}

void TxDossierAbime::RefuserSiMarque(const QString& chemin)
{
    if (EstMarque(chemin))
        throw EDossierAbime(chemin);
}

QString TxDossierAbime::Dernier()
{
    Marques& m = LesMarques();
    if (m.Compte.load() == 0)
        return {};
    std::lock_guard l(m.Verrou);
    return m.Dernier;
}

// True once per path, so that one caller alone tells the user; after Oublier the same path can be
// announced again.
bool TxDossierAbime::Annoncer(const QString& chemin)
{
    Marques& m = LesMarques();
    std::lock_guard l(m.Verrou);
    const QString cle = Cle(chemin);
    if (m.Annonces.contains(cle))
        return false;
    m.Annonces.insert(cle);
    return true;
}

namespace {

// Reads the file's pages, its structure or all of them, once per file
// (device and inode) unless asked again; a damaged file is marked.
bool InspecterUneFois(const QString& chemin, fb::PorteePages portee, bool toujours, const std::atomic<bool>* abandon)
{
    const bool entier = portee == fb::PorteePages::Entier;
    const QString fichier = Cle(chemin);
    struct stat s {};
    // False means that no damage was found, not that the file is sound: an empty path, a failed
    // stat and anything but a regular file end here too.
    if (fichier.isEmpty() || ::stat(QFile::encodeName(fichier).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    // Follows the file and not its name: a renamed file is still known, and another file put at
    // the same path usually has a new inode and is read.
    const QPair<quint64, quint64> cle(quint64(s.st_dev), quint64(s.st_ino));
    {
        Marques& m = LesMarques();
        std::lock_guard l(m.Verrou);
        if (!toujours && (entier ? m.Entiers : m.Sains).contains(cle))
            return false;
    }
    // Read outside the lock, so that a long reading does not hold up the other threads asking
    // about marks.
    const fb::BilanPages bilan = fb::InspecterPages(fichier, portee, abandon);
    // Nothing is remembered in this case, so the next call tries to read the file again.
    if (!bilan.Lu)
        return false;
    if (!bilan.Abimee()) {
        Marques& m = LesMarques();
        std::lock_guard l(m.Verrou);
        if (entier)
            m.Entiers.insert(cle);
        // A whole reading counts for the structure as well, but a structure reading does not count
        // as a whole one.
        m.Sains.insert(cle);
        return false;
    }
    const QString brut = (entier ? QStringLiteral("Pages de %1 :\n") : QStringLiteral("Structure de %1 :\n")).arg(fichier) + bilan.Texte();
    JournaliserErreur(QString(), brut);
    // Called with the lock released, since Marquer takes it itself.
    TxDossierAbime::Marquer(fichier, brut);
    return true;
}

} // namespace

bool TxDossierAbime::InspecterAvantOuverture(const QString& chemin, bool toujours)
{
    return InspecterUneFois(chemin, fb::PorteePages::Structure, toujours, nullptr);
}

namespace {

// Where this account keeps, a dossier's file each, the program that last
// read it whole here, and which file it was (its device and inode).
QString FichierLectures() { return TxConnexion::DossierPerso() + QStringLiteral("/lectures-entieres.ini"); }
const QString SectionLectures = QStringLiteral("LecturesEntieres");

QString CleLecture(const QString& fichier)
{
    // The path may hold characters that mean something in an ini file; the first 32 hexadecimal
    // digits of its hash make a key of fixed length without any.
    return QString::fromLatin1(QCryptographicHash::hash(fichier.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

bool TxDossierAbime::InspecterALOuverture(const QString& chemin)
{
    const QString fichier = Cle(chemin);
    struct stat s {};
    if (fichier.isEmpty() || ::stat(QFile::encodeName(fichier).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return false;
    // Inode 77 on device 2049 gives the program's version followed by "2049:77". A new version or
    // a replaced file no longer matches the record, which brings back a whole reading.
    const QString lu = QStringLiteral("%1 %2:%3").arg(QString::fromLatin1(VersionProgramme)).arg(quint64(s.st_dev)).arg(quint64(s.st_ino));
    const QString registre = FichierLectures();
    try {
        // The whole reading is already on record, so the structure is enough. It is read even if
        // this process has done so before. A register that cannot be read falls through to the
        // whole reading.
        if (TxFichierIni::Existe(registre) && TxFichierIni(registre).Lire(SectionLectures, CleLecture(fichier)) == lu)
            return InspecterAvantOuverture(fichier, true);
    } catch (const std::exception&) {
    }
    if (InspecterUneFois(fichier, fb::PorteePages::Entier, false, nullptr))
        return true;
    // Read whole and sound (here, or by this process a moment ago): the
    // next openings read its structure, and the login the rest in the
    // background.
    try {
        // Failing to write the record does not block the opening; it only costs another whole
        // reading next time.
        QDir().mkpath(QFileInfo(registre).absolutePath());
        TxFichierIni::Modifier(registre, [&](TxFichierIni& ini) { ini.Ecrire(SectionLectures, CleLecture(fichier), lu); });
    } catch (const std::exception&) {
    }
    return false;
}

bool TxDossierAbime::InspecterEntier(const QString& chemin, const std::atomic<bool>* abandon, bool toujours)
{
    return InspecterUneFois(chemin, fb::PorteePages::Entier, toujours, abandon);
}

void TxDossierAbime::EprouverDansMoteurIsole(const QString& chemin, bool entier)
{
    const QString fichier = Cle(chemin);
    // The tests go from the cheapest to the dearest: the mark, the structure, all the pages if
    // asked, and last a real opening by the engine. The inspections mark the file themselves, so a
    // plain throw is enough after them.
    RefuserSiMarque(fichier);
    if (InspecterAvantOuverture(fichier) || (entier && InspecterEntier(fichier)))
        throw EDossierAbime(fichier);
    try {
        fb::OuvrirBaseIsolee(fichier);
    } catch (const fb::EMoteurArrete& e) {
        // Asked to end from outside: nothing is known of the file.
        if (e.Interrompu())
            throw;
        // An engine that stopped without being asked to is taken as a sign of damage, and the file
        // is marked.
        const QString brut = QStringLiteral("Ouverture de %1 dans zov-moteur-isole : %2").arg(fichier, ClasserEchec(e).Brut);
        JournaliserErreur(QString(), brut);
        Marquer(fichier, brut);
        throw EchecExplique(EDossierAbime(fichier));
    } catch (const fb::EBase& e) {
        // Only errors that Noter recognises as damage become a refusal; the others go on to the
        // caller unchanged.
        if (Noter(fichier, e))
            throw EchecExplique(EDossierAbime(fichier));
        throw;
    }
}

void TxDossierAbime::Oublier(const QString& chemin)
{
    const QString cle = Cle(chemin);
    Marques& m = LesMarques();
    std::lock_guard l(m.Verrou);
    // Lowered only if the path was really marked. Otherwise the count could reach zero with marks
    // left, and EstMarque would stop seeing them.
    if (m.Fichiers.remove(cle))
        --m.Compte;
    m.Annonces.remove(cle);
    // Left empty rather than replaced, even if other files are still marked.
    if (m.Dernier == cle)
        m.Dernier.clear();
}

void TxDossierAbime::Oublier()
{
    Marques& m = LesMarques();
    std::lock_guard l(m.Verrou);
    m.Fichiers.clear();
    m.Annonces.clear();
    // The sound files are forgotten too, so the next inspection reads them again.
    m.Sains.clear();
    m.Entiers.clear();
    m.Dernier.clear();
    m.Compte = 0;
}

} // namespace zov
