#include "maintenance/Sauvegardes.h"
#include "core/Connexion.h"
#include "core/DossierProvisoire.h"
#include "core/Echecs.h"
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/StatistiquesIndex.h"
#include "maintenance/Installateurs.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/ProgresSauvegarde.h"
#include "platform/fb/MoteurIsole.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <limits>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <ibase.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// True when the backup has a digest beside it that its bytes no longer match.
bool EmpreinteChangee(const QString& fichier)
{
    QFile f(fichier + ExtensionEmpreinte);
    if (!QFileInfo(f.fileName()).isFile() || QFileInfo(f.fileName()).isSymLink() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray attendue = f.read(64).toLower();
    // A digest file that is not one says nothing about the backup.
    if (!EstEmpreinteSha256(QString::fromLatin1(attendue)))
        return false;
    return EmpreinteFichier(fichier) != attendue;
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

// What an engine's backup begins with: its first record (rec_burp, 0),
// then the attributes of the program that wrote it, the format first (2).
// Empty when the file begins so, else why it is not a backup.
QString RaisonEnteteSauvegarde(const QString& fichier)
{
    int fd = -1;
    QString raison;
    if (OuvrirFichierOrdinaire(fichier, std::numeric_limits<qint64>::max(), fd, raison) != ilLu)
        return Traduire(QStringLiteral("il ne se lit pas."));
    unsigned char t[8] = {};
    const ssize_t lu = ::read(fd, t, sizeof t);
    ::close(fd);
    // The format: 4 bytes, a version the engines wrote (FB 2.5: 9, FB 3: 10).
    if (lu < 7 || t[0] != 0 || t[1] != 2 || t[2] != 4 || t[3] == 0 || t[4] != 0 || t[5] != 0 || t[6] != 0)
        return Traduire(QStringLiteral("ce n'est pas une sauvegarde de dossier."));
    return {};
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

QString TxSauvegardes::Sauvegarder(const TxDossier& dossier, const TxProgresSauvegarde& progres)
{
    if (Rogner(dossier.Chemin).isEmpty())
        throw EZov(Traduire(QStringLiteral("Ce dossier n'a pas de base : rien à sauvegarder.")));
    const QString repertoire = Repertoire();
    // No folder to name: the sentence says where it was looked for.
    if (repertoire.isEmpty()) {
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
    if (!CreerDossierPartage(repertoire, erreur))
        throw EZov(Format(Traduire(QStringLiteral("Le répertoire des sauvegardes %s n'a pas pu être créé : %s")),
                          {repertoire, erreur}));
    const QString nom = NomFichier(dossier.Code, MaintenantSauvegardes());
    const fb::ParametresService service = PreparerService(dossier.Serveur, dossier.Port);
    const TxVerrouSauvegarde verrou(repertoire, dossier.Code);
    // The server writes under a temporary name, renamed once it has
    // finished: a backup cut off (program killed, disk full) is never taken
    // for one. What an earlier stop left of this dossier goes now.
    RetirerPartielles(repertoire, dossier.Code);
    const QString fichier = repertoire + nom;
    const QString partiel = fichier + ExtensionPartielle;
    const mode_t mode = ModeDuDossier(dossier);
    // The engine of this process writes into the file made here, by its
    // descriptor: whatever another member puts at its name meanwhile (a
    // link among them) is never written through. A server writes under its
    // own account instead.
    int fd = -1;
    QString cible = RepertoireServeur() + nom + ExtensionPartielle;
    if (service.Hote.isEmpty()) {
        QString raison;
        fd = CreerFichierExclusif(partiel, raison, mode);
        if (fd < 0)
            throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : %s")), {dossier.Code, raison}));
        if (!EstDossierPartage(repertoire))
            (void)::fchmod(fd, mode); // past the umask
        cible = QStringLiteral("/proc/self/fd/%1").arg(fd);
    }
    try {
        // The engine says each step only to a listener: a line a query.
        fb::LigneService lignes;
        if (progres)
            lignes = [&progres](const QString& l) { progres(TexteProgresSauvegarde(l, false)); };
        fb::SauvegarderBase(service, Rogner(dossier.Chemin), cible, lignes);
    } catch (const std::exception& e) {
        if (fd >= 0)
            ::close(fd);
        QFile::remove(partiel);
        throw EZov(PhraseAvecCause(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué")), {dossier.Code}), e),
                   std::current_exception());
    }
    if (fd >= 0)
        ::close(fd);
    if (!QFileInfo::exists(partiel))
        throw EZov(Format(Traduire(QStringLiteral("Le serveur a écrit %s, mais ce poste ne le voit pas sous %s : vérifiez les "
                                                  "chemins Local et UNC de la section [Donnees].")),
                          {nom, repertoire}));
    // What the server made under its own account takes the group's, or the dossier's, mode.
    if (fd < 0)
        DonnerAuGroupe(partiel, mode);
    // Every backup made here has its digest: what restores it checks it
    // before any engine reads it.
    const QByteArray empreinte = EmpreinteFichier(partiel);
    if (empreinte.isEmpty()) {
        QFile::remove(partiel);
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : son fichier ne se relit pas sur ce poste pour en "
                                                  "écrire l'empreinte.")),
                          {dossier.Code}));
    }
    // Another backup of the same second (an upgrade's, another workstation's)
    // may hold the name: the finished file never replaces it, it takes the
    // next free suffix instead.
    const QString base = fichier.left(fichier.size() - 4); // without ".fbk"
    QString place = fichier;
    for (int n = 2;; ++n) {
        if (DeplacerSansRemplacer(partiel, place)) {
            QString raison;
            if (!EcrireEmpreinte(place, empreinte, raison)) {
                QFile::remove(place);
                throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : son empreinte n'a pas pu être écrite à "
                                                          "côté d'elle : %s")),
                                  {dossier.Code, raison}));
            }
            return place;
        }
        const int erreurRenommage = errno;
        if (erreurRenommage != EEXIST || n > 999) {
            QFile::remove(partiel);
            throw EZov(Format(Traduire(QStringLiteral("La sauvegarde de %s a échoué : %s")),
                              {dossier.Code, MessageSysteme(erreurRenommage)}));
        }
        place = base + u'-' + QString::number(n) + QStringLiteral(".fbk");
    }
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

TxDossier TxSauvegardes::Restaurer(const QString& fichier, const QString& code, const QString& nom,
                                   const TxProgresSauvegarde& progres)
{
    if (!QFileInfo(fichier).isFile())
        throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s est introuvable.")), {fichier}));
    const QString c = Rogner(code);
    if (c.isEmpty())
        throw EZov(Traduire(QStringLiteral("Le code du nouveau dossier est obligatoire.")));
    if (!CodeRestaurable(c))
        throw EZov(Traduire(QStringLiteral("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne.")));
    const QString vue = TxConnexion::RacineVue();
    const QString serveur = TxConnexion::RacineServeur();
    if (vue.isEmpty() || serveur.isEmpty())
        throw EZov(Traduire(QStringLiteral("Restaurer crée un nouveau dossier, et il faut une racine pour l'accueillir : renseignez "
                                           "la section [Donnees] du fichier de configuration.")));
    const QString repertoire = vue + c;
    if (QFileInfo::exists(repertoire) || QFileInfo(repertoire).isSymLink())
        throw EZov(Format(Traduire(QStringLiteral("Le dossier %s existe déjà : une restauration ne remplace jamais un dossier "
                                                  "existant. Choisissez un autre code.")),
                          {c}));
    const QString nomFichier = QFileInfo(fichier).fileName();
    const auto abime = [&](const QString& raison) {
        return EZov(Format(Traduire(QStringLiteral("Le fichier %s est incomplet ou abîmé : %s Aucun dossier n'a été créé.")),
                           {nomFichier, raison}));
    };
    // Refused before anything is made: another file, or one cut inside a block.
    if (const QString raison = RaisonEnteteSauvegarde(fichier); !raison.isEmpty())
        throw abime(raison);
    if (EmpreinteChangee(fichier))
        throw abime(Traduire(QStringLiteral("il n'est plus tel que la sauvegarde l'a écrit (son empreinte a changé).")));
    const bool sansEmpreinte = !EmpreintePresente(fichier);
    TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
    p.MotDePasse.clear();
    const QString base = c + QStringLiteral(".FDB");
    // The engine that reads a backup may fall over on a damaged one: in a
    // child, only that child goes, with this sentence.
    const auto moteurArrete = [&](const fb::EMoteurArrete& e) {
        JournaliserErreur(QStringLiteral("Restauration"), e.Message());
        return EZov(Format(Traduire(QStringLiteral("La sauvegarde %s est abîmée : le moteur de la base s'est arrêté en la lisant. "
                                                   "Aucun dossier n'a été créé.")),
                           {nomFichier}));
    };
    const auto echecDeLecture = [&](const std::exception& e) {
        (void)TxConnexion::TraduireErreurOuMessage(e); // the engine's own text to the log
        return abime(Traduire(QStringLiteral("ce n'est pas une sauvegarde que le moteur sait relire entière.")));
    };
    const QString coupee = Traduire(QStringLiteral("la restauration s'est arrêtée avant sa fin : il a été coupé."));
    // A backup cut at a block's end restores "successfully" as far as it
    // goes: the service then never says its closing line, which alone tells
    // a whole restore.
    const auto finie = [](const QString& l) { return l.contains(QLatin1String("finishing, closing, and going home"), Qt::CaseInsensitive); };

    fb::ParametresService service;
    try {
        service = PreparerService(p.Serveur, p.Port);
    } catch (const std::exception& e) {
        throw EZov(PhraseAvecCause(Format(Traduire(QStringLiteral("La restauration dans %s a échoué")), {c}), e),
                       std::current_exception());
    }
    // A backup without its digest goes to a server only once read whole
    // here, by the engine of a child into a private folder: a damaged one
    // would take the server down with every workstation on it. Without a
    // server, the restore in the child is that reading.
    if (!service.Hote.isEmpty() && sansEmpreinte) {
        QTemporaryDir essai(QDir::tempPath() + QStringLiteral("/zov-lecture-sauvegarde-XXXXXX"));
        if (!essai.isValid())
            throw EZov(Format(Traduire(QStringLiteral("La sauvegarde %s n'a pas d'empreinte et n'a pas pu être relue avant de la "
                                                      "confier au serveur : %s")),
                              {nomFichier, essai.errorString()}));
        bool lue = false;
        try {
            fb::RestaurerBaseIsolee(fichier, essai.path() + QStringLiteral("/lecture.fdb"), [&](const QString& l) {
                lue = lue || finie(l);
                if (progres)
                    progres(Traduire(QStringLiteral("relecture de la sauvegarde, qui n'a pas d'empreinte…")));
            });
        } catch (const fb::EMoteurArrete& e) {
            throw moteurArrete(e);
        } catch (const fb::EBase& e) {
            if (EchecDeLecture(e))
                throw echecDeLecture(e);
            // Not the backup's fault (this machine's engine could not work):
            // the server reads it as before.
            JournaliserErreur(QStringLiteral("Restauration"), e.Message());
            lue = true;
        }
        if (!lue)
            throw abime(coupee);
    }

    TxDossier provisoire = PreparerDossierProvisoire(c, nom);
    try {
        bool fini = false;
        const fb::LigneService lignes = [&](const QString& l) {
            fini = fini || finie(l);
            if (progres)
                progres(TexteProgresSauvegarde(l, true));
        };
        try {
            if (service.Hote.isEmpty())
                fb::RestaurerBaseIsolee(CheminServeur(fichier), provisoire.Chemin, lignes);
            else
                fb::RestaurerBase(service, CheminServeur(fichier), provisoire.Chemin, lignes);
        } catch (const fb::EMoteurArrete& e) {
            throw moteurArrete(e);
        } catch (const fb::EMoteurIntrouvable&) {
            throw;
        } catch (const std::exception& e) {
            if (EchecDeLecture(e))
                throw echecDeLecture(e);
            throw EZov(PhraseAvecCause(Format(Traduire(QStringLiteral("La restauration dans %s a échoué")), {c}), e),
                       std::current_exception());
        }
        if (!fini)
            throw abime(coupee);
        // Whole only once it opens as a dossier and its level reads. Then its
        // company row bears its own code, not the source's (its header and
        // home show it; a code longer than the column, as an archive's may
        // be, leaves the source's), and only the size of its indexes is noted
        // (the restore built them with their statistics), so that the next
        // start does not redo them. Both only finish the dossier: the
        // restore stands without them.
        {
            TxConnexion nouvelle;
            TxParamsConnexion q = p;
            q.Chemin = provisoire.Chemin;
            q.MotDePasse = TxConnexion::LireParams(TxConnexion::CheminConfig()).MotDePasse;
            try {
                nouvelle.Ouvrir(q);
            } catch (const std::exception& e) {
                throw EZov(PhraseAvecCause(Format(Traduire(QStringLiteral("La restauration dans %s a échoué")), {c}), e),
                       std::current_exception());
            }
            try {
                (void)TxMiseANiveau::NiveauDossier(&nouvelle);
            } catch (const std::exception& e) {
                (void)TxConnexion::TraduireErreurOuMessage(e); // the engine's own text to the log
                throw abime(Traduire(QStringLiteral("ce n'est pas une sauvegarde de dossier.")));
            }
            try {
                nouvelle.DansTransaction([&] {
                    nouvelle.Executer(QStringLiteral("UPDATE SOCIETES SET CODE = ? WHERE CHAR_LENGTH(CAST(? AS VARCHAR(100))) <= 20"),
                                      {c, c});
                });
            } catch (const std::exception&) {
            }
            try {
                NoterStatistiquesIndex(nouvelle);
            } catch (const std::exception&) {
            }
            nouvelle.Fermer();
        }
        // The engine of the child made the file under this account's umask.
        DonnerAuGroupe(AvecSeparateur(provisoire.Repertoire) + base);
        const TxDossier place = MettreEnPlace(provisoire, -1);
        // The label chosen at the restore tells this copy from its original, whose company it keeps.
        TxConnexion::GarderNomMarqueur(place.Repertoire);
        TxDossier d;
        d.Code = c;
        d.Nom = place.Nom;
        d.Repertoire = AvecSeparateur(place.Repertoire);
        d.Serveur = p.Serveur;
        d.Port = p.Port;
        d.Chemin = place.Chemin;
        return d;
    } catch (...) {
        AbandonnerProvisoire(provisoire);
        throw;
    }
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
