#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/DossierProvisoire.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/ConnexionInterne.h"
#include "core/DossierAbime.h"
#include "core/FichierIni.h"
#include "core/IdentitesDossier.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ReglagesSysteme.h"
#include "platform/fb/Pages.h"
#include "platform/rtl/JournalErreurs.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

const QLatin1String Donnees("Donnees");
const QLatin1String SectionMarqueur("Dossier");
const QLatin1String NomCorbeille("_Supprimes");
constexpr int LongueurMaxCodeDossier = 20;

// A root seen by a Windows server keeps its backslashes; any other takes "/".
QChar Separateur(const QString& racine)
{
    if (racine.endsWith(u'/') || racine.endsWith(u'\\'))
        return racine.back();
    return racine.contains(u'\\') && !racine.contains(u'/') ? QChar(u'\\') : QChar(u'/');
}

QString AvecSeparateur(const QString& racine)
{
    if (racine.isEmpty() || racine.endsWith(u'/') || racine.endsWith(u'\\'))
        return racine;
    return racine + Separateur(racine);
}

qsizetype DernierSeparateur(const QString& chemin)
{
    return std::max(chemin.lastIndexOf(u'/'), chemin.lastIndexOf(u'\\'));
}

QString PartieDossier(const QString& chemin)
{
    const qsizetype i = DernierSeparateur(chemin);
    return i < 0 ? QString() : chemin.left(i);
}

QString PartieNom(const QString& chemin) { return chemin.mid(DernierSeparateur(chemin) + 1); }

QString CheminMarqueur(const QString& repertoire) { return AvecSeparateur(Rogner(repertoire)) + QStringLiteral("dossier.ini"); }

// A marker names a file inside its own folder, never a path elsewhere.
bool NomDeBaseSur(const QString& base)
{
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return false;
    for (QChar c : base)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    return true;
}

bool CodeDossierValide(const QString& code)
{
    for (QChar c : code) {
        const char16_t u = c.unicode();
        if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_'))
            return false;
    }
    return true;
}


bool Chiffres(const QString& s, int& valeur)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    valeur = s.toInt();
    return true;
}

// The model is copied only while no attachment holds it.
bool CopierModele(const QString& modele, const QString& cible, QString& erreur)
{
    bool occupe = false;
    if (CopierSousVerrou(modele, cible, erreur, occupe))
        return true;
    if (occupe)
        erreur = Traduire("la base modèle est ouverte par une connexion ; fermez-la avant de créer un dossier");
    return false;
}

void AjouterDossier(QVector<TxDossier>& liste, const TxDossier& d)
{
    const QString chemin = Rogner(d.Chemin);
    if (chemin.isEmpty())
        return;
    for (TxDossier& e : liste) {
        if (Rogner(e.Chemin).compare(chemin, Qt::CaseInsensitive) != 0)
            continue;
        if (d.ParDefaut)
            e.ParDefaut = true;
        if (d.Exemple)
            e.Exemple = true;
        if (d.Archive) {
            e.Archive = true;
            e.Origine = d.Origine;
            e.ArchiveLe = d.ArchiveLe;
        }
        return;
    }
    liste.push_back(d);
}

} // namespace

bool TxConnexion::EstMachineHote()
{
    const QString machine = Rogner(LireReglage(Donnees, QStringLiteral("Machine")));
    if (machine.isEmpty())
        return true;
    const QString nom = QSysInfo::machineHostName().section(u'.', 0, 0);
    if (nom.isEmpty())
        return false;
    // Windows names are cut to 15 characters: either form designates us.
    return machine.compare(nom, Qt::CaseInsensitive) == 0 || machine.compare(nom.left(15), Qt::CaseInsensitive) == 0;
}

QString TxConnexion::RacineServeur() { return AvecSeparateur(Rogner(LireReglage(Donnees, QStringLiteral("Local")))); }

QString TxConnexion::RacineVue()
{
    const QString unc = Rogner(LireReglage(Donnees, QStringLiteral("UNC")));
    if (!unc.isEmpty() && !EstMachineHote())
        return AvecSeparateur(unc);
    return RacineServeur();
}

QString TxConnexion::DossierMiseAJour()
{
    QString racine = RacineVue();
    if (racine.isEmpty())
        racine = AvecSeparateur(QFileInfo(CheminConfig()).absolutePath());
    return racine + QStringLiteral("MiseAJour") + Separateur(racine);
}

bool TxConnexion::LireMarqueur(const QString& repertoire, QString& nom, QString& base)
{
    bool exemple = false;
    return LireMarqueurExemple(repertoire, nom, base, exemple);
}

bool TxConnexion::LireMarqueurExemple(const QString& repertoire, QString& nom, QString& base, bool& exemple)
{
    nom.clear();
    base.clear();
    exemple = false;
    if (Rogner(repertoire).isEmpty())
        return false;
    const QString marqueur = CheminMarqueur(repertoire);
    if (!TxFichierIni::Existe(marqueur))
        return false;
    try {
        const TxFichierIni ini(marqueur);
        nom = ini.Lire(SectionMarqueur, QStringLiteral("Nom"));
        base = ini.Lire(SectionMarqueur, QStringLiteral("Base"));
        exemple = ini.LireBooleen(SectionMarqueur, QStringLiteral("Exemple"), false);
    } catch (...) {
        nom.clear();
        base.clear();
        exemple = false;
        return false;
    }
    if (!NomDeBaseSur(base))
        base.clear();
    return !base.isEmpty();
}

namespace {

// The marker's write that raises, for the creation of a dossier. Its
// sentences name place, the folder the dossier will have, when it is built
// in another (a hidden one, renamed once whole).
void EcrireMarqueurOuLever(const QString& repertoire, const QString& nom, const QString& base, int exemple,
                           const QString& place = {})
{
    const QString b = Rogner(base);
    const QString nomme = place.isEmpty() ? repertoire : place;
    if (Rogner(repertoire).isEmpty() || b.isEmpty() || !NomDeBaseSur(b) || !QFileInfo(Rogner(repertoire)).isDir())
        throw EZov(Format(Traduire("Le répertoire %s ne peut pas recevoir de marqueur de dossier."), {nomme}));
    const QString marqueur = CheminMarqueur(repertoire);
    TxFichierIni::Modifier(marqueur, CheminMarqueur(nomme), [&](TxFichierIni& ini) {
        ini.Ecrire(SectionMarqueur, QStringLiteral("Nom"), Rogner(nom));
        ini.Ecrire(SectionMarqueur, QStringLiteral("Base"), b);
        if (exemple >= 0)
            ini.EcrireBooleen(SectionMarqueur, QStringLiteral("Exemple"), exemple > 0);
    });
}

} // namespace

void TxConnexion::EcrireMarqueur(const QString& repertoire, const QString& nom, const QString& base, int exemple)
{
    const QString b = Rogner(base);
    if (Rogner(repertoire).isEmpty() || b.isEmpty() || !NomDeBaseSur(b) || !QFileInfo(Rogner(repertoire)).isDir())
        return;
    try {
        EcrireMarqueurOuLever(repertoire, nom, b, exemple);
    } catch (...) {
    }
}

void TxConnexion::GarderNomMarqueur(const QString& repertoire)
{
    if (Rogner(repertoire).isEmpty() || !TxFichierIni::Existe(CheminMarqueur(repertoire)))
        return;
    try {
        TxFichierIni::Modifier(CheminMarqueur(repertoire),
                               [](TxFichierIni& ini) { ini.EcrireBooleen(SectionMarqueur, QStringLiteral("NomGarde"), true); });
    } catch (...) {
    }
}

bool TxConnexion::NomMarqueurGarde(const QString& repertoire)
{
    if (Rogner(repertoire).isEmpty() || !TxFichierIni::Existe(CheminMarqueur(repertoire)))
        return false;
    try {
        return TxFichierIni(CheminMarqueur(repertoire)).LireBooleen(SectionMarqueur, QStringLiteral("NomGarde"), false);
    } catch (...) {
        return false;
    }
}

bool TxConnexion::LireMarqueurArchive(const QString& repertoire, QString& origine, DateHeure& quand)
{
    origine.clear();
    quand = DateHeure();
    if (Rogner(repertoire).isEmpty())
        return false;
    const QString marqueur = CheminMarqueur(repertoire);
    if (!TxFichierIni::Existe(marqueur))
        return false;
    try {
        const TxFichierIni ini(marqueur);
        const bool archive = ini.LireBooleen(SectionMarqueur, QStringLiteral("Archive"), false);
        origine = ini.Lire(SectionMarqueur, QStringLiteral("Origine"));
        const QString le = ini.Lire(SectionMarqueur, QStringLiteral("ArchiveLe"));
        int a = 0, mo = 0, j = 0, h = 0, mi = 0, s = 0;
        if (le.size() >= 19 && Chiffres(le.mid(0, 4), a) && Chiffres(le.mid(5, 2), mo) && Chiffres(le.mid(8, 2), j) &&
            Chiffres(le.mid(11, 2), h) && Chiffres(le.mid(14, 2), mi) && Chiffres(le.mid(17, 2), s) &&
            QDate::isValid(a, mo, j) && QTime::isValid(h, mi, s))
            quand = DateHeure::Depuis(a, mo, j, h, mi, s);
        return archive;
    } catch (...) {
        origine.clear();
        quand = DateHeure();
        return false;
    }
}

void TxConnexion::EcrireMarqueurArchive(const QString& repertoire, const QString& origine, DateHeure quand)
{
    if (!Rogner(repertoire).isEmpty() && QFileInfo(Rogner(repertoire)).isDir()) {
        try {
            const QString marqueur = CheminMarqueur(repertoire);
            TxFichierIni::Modifier(marqueur, [&](TxFichierIni& ini) {
                ini.EcrireBooleen(SectionMarqueur, QStringLiteral("Archive"), true);
                ini.Ecrire(SectionMarqueur, QStringLiteral("Origine"), Rogner(origine));
                ini.Ecrire(SectionMarqueur, QStringLiteral("ArchiveLe"),
                           quand.EstVide() ? QString() : quand.VersDateHeure().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            });
        } catch (...) {
        }
    }
    connexion_interne::ArchiveMemorisee() = {};
}

bool TxConnexion::EstArchiveOuverte()
{
    TxConnexion& c = Connexion();
    if (!c.EstOuverte() || Rogner(c.Params().Chemin).isEmpty())
        return false;
    const QString chemin = c.Params().Chemin;
    connexion_interne::ReponseArchive& r = connexion_interne::ArchiveMemorisee();
    if (chemin.compare(r.Chemin, Qt::CaseInsensitive) != 0) {
        r.Chemin = chemin;
        r.Archive = false;
        try {
            for (const TxDossier& d : Dossiers())
                if (d.Chemin.compare(chemin, Qt::CaseInsensitive) == 0)
                    r.Archive = d.Archive;
        } catch (...) {
            r.Archive = false;
        }
    }
    return r.Archive;
}

namespace {

// The company row of the base at chemin; its refusal names the base as
// `montre` (a dossier built hidden is named where it will be).
// modele: the model chemin is a fresh copy of, whose counters are read
// first against the rows they number (EModeleAbime, nothing written).
void InscrireSociete(const QString& chemin, const QString& code, const QString& nom, const QString& montre,
                     const QString& modele = QString())
{
    if (Rogner(chemin).isEmpty() || Rogner(nom).isEmpty())
        return;
    TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
    p.Chemin = chemin;
    if (p.Port <= 0)
        p.Port = 3050;
    TxConnexion c;
    const TxEcritureSansCompte creation("CREATION_DOSSIER");
    try {
        c.Ouvrir(p);
        connexion_interne::EffacerMotDePasse(p.MotDePasse);
        if (const QStringList compteurs = modele.isEmpty() ? QStringList() : xCompteursImpossibles(c); !compteurs.isEmpty()) {
            JournaliserErreur(QString(), QStringLiteral("Base modèle %1 :\n").arg(modele) + compteurs.join(u'\n'));
            throw EModeleAbime(modele);
        }
        c.DansTransaction([&] {
            const QVariantList valeurs{Rogner(code), Rogner(nom)};
            // A model without a company row gets one: the name typed at
            // creation is not lost.
            if (c.Executer(QStringLiteral("UPDATE SOCIETES SET CODE = ?, RAISON_SOCIALE = ?"), valeurs) == 0)
                c.Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES (?, ?)"), valeurs);
        });
        c.Fermer();
    } catch (const EModeleAbime&) {
        c.Fermer();
        throw;
    } catch (const std::exception& e) {
        connexion_interne::EffacerMotDePasse(p.MotDePasse);
        try {
            c.Fermer();
        } catch (...) {
        }
        // A lost server goes up as it is: each caller says it in its own
        // words (a window keeps what is on screen, a command says to run again).
        if (EstServeurPerdu(e))
            throw;
        // A dossier without its company row cannot be used: its maker says why.
        throw EZov(PhraseAvecCause(Format(Traduire("La société n'a pas pu être inscrite dans la base %s"), {montre}), e));
    }
}

} // namespace

void TxConnexion::NommerSociete(const QString& chemin, const QString& code, const QString& nom)
{
    InscrireSociete(chemin, code, nom, chemin);
}

namespace {

// The hidden folder a dossier is built in before it is moved into place:
// without a marker it is no dossier, and no valid code begins with a dot.
QString NomProvisoire(const QString& code) { return u'.' + code + QStringLiteral(".en-creation"); }

// A build in progress holds an exclusive flock() on its provisional folder
// until it ends (the system drops it with a killed process): a provisional
// folder whose lock can be taken is what a dead build left.
QMutex& VerrouProvisoires()
{
    static QMutex m;
    return m;
}

QHash<QString, int>& ProvisoiresTenus()
{
    static QHash<QString, int> h;
    return h;
}

int OuvrirRepertoire(const QString& repertoire)
{
    return ::open(QFile::encodeName(repertoire).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

void LacherProvisoire(const QString& repertoire)
{
    QMutexLocker l(&VerrouProvisoires());
    const auto i = ProvisoiresTenus().constFind(repertoire);
    if (i == ProvisoiresTenus().constEnd())
        return;
    ::close(i.value());
    ProvisoiresTenus().erase(i);
}

// Held while the leftovers are looked at and a new provisional folder is
// made and locked: no clean-up of another process ever sees that folder
// before its lock. A file of the data root, never removed.
class TxVerrouCreations {
public:
    explicit TxVerrouCreations(const QString& vue) : FFd(OuvrirVerrouPartage(vue + QStringLiteral(".en-creation.verrou")))
    {
        if (FFd >= 0)
            while (::flock(FFd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~TxVerrouCreations()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TxVerrouCreations(const TxVerrouCreations&) = delete;
    TxVerrouCreations& operator=(const TxVerrouCreations&) = delete;

private:
    int FFd;
};

// Removes what dead builds left under the root, whatever their code (the
// names in `retires`); false when the build of that code is alive, its
// folder kept.
bool RetirerProvisoiresMorts(const QString& vue, const QString& code, QStringList* retires = nullptr)
{
    bool libre = true;
    const QStringList restes = QDir(vue).entryList({QStringLiteral(".*.en-creation")},
                                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    // Over the network another workstation's lock may not be seen here:
    // only the code's own leftover is looked at.
    const bool local = vue == TxConnexion::RacineServeur();
    for (const QString& nom : restes) {
        if (!local && nom != NomProvisoire(code))
            continue;
        const QString chemin = vue + nom;
        if (QFileInfo(chemin).isSymLink()) {
            QFile::remove(chemin);
            continue;
        }
        const int fd = OuvrirRepertoire(chemin);
        if (fd < 0)
            continue;
        const bool mort = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (mort && QDir(chemin).removeRecursively() && retires)
            *retires << nom;
        else if (!mort && nom == NomProvisoire(code))
            libre = false;
        ::close(fd);
    }
    return libre;
}

// The data root as this workstation sees it; EZov when none is configured.
QString RacineOuLever()
{
    const QString vue = TxConnexion::RacineVue();
    if (vue.isEmpty())
        throw EZov(Traduire("Aucune racine de données n'est configurée : renseignez la section [Donnees] du fichier de configuration."));
    return vue;
}

// The root, once the code's place in it is free.
QString PlaceLibreOuLever(const QString& c)
{
    const QString vue = RacineOuLever();
    const QString place = vue + c;
    if (QFileInfo::exists(place) || QFileInfo(place).isSymLink())
        throw EZov(Format(Traduire("Le dossier %s existe déjà."), {c}));
    return vue;
}

// The provisional folder of the code under the root `vue` (checked by the
// caller), made and locked by this process once what dead builds left
// went; the dossier record pointing into it.
TxDossier FaireProvisoire(const QString& c, const QString& nom, const QString& vue)
{
    const QString repertoire = vue + NomProvisoire(c);
    {
        const TxVerrouCreations creations(vue);
        if (!RetirerProvisoiresMorts(vue, c))
            throw EZov(Format(Traduire("Le dossier %s est déjà en création par un autre programme."), {c}));
        if (!CreerDossierNeuf(repertoire)) {
            if (errno == EEXIST)
                throw EZov(Format(Traduire("Le dossier %s est déjà en création par un autre programme."), {c}));
            throw EZov(Format(Traduire("Le répertoire %s n'a pas pu être créé : %s"), {repertoire, MessageSysteme(errno)}));
        }
        const int fd = OuvrirRepertoire(repertoire);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            QMutexLocker l(&VerrouProvisoires());
            ProvisoiresTenus().insert(repertoire, fd);
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
    connexion_interne::EffacerMotDePasse(p.MotDePasse);
    TxDossier d;
    d.Code = c;
    d.Nom = Rogner(nom).isEmpty() ? c : Rogner(nom);
    d.Repertoire = repertoire;
    d.Serveur = p.Serveur;
    d.Port = p.Port;
    const QString serveur = TxConnexion::RacineServeur();
    d.Chemin = serveur + NomProvisoire(c) + Separateur(serveur) + c + QStringLiteral(".FDB");
    return d;
}

// The model every new dossier starts from: the one an administrator of the
// machine named where only root writes, else the package's. A model in the
// shared data root is never taken (any member may have put it there, with
// its triggers and procedures); the refusal says so when one is there.
QString ModeleDesDossiers(const QString& vue)
{
    const TxReglageSysteme choisi = TxReglagesSysteme::LireChemin(QStringLiteral("Dossiers"), QStringLiteral("Modele"));
    if (!choisi.Refus.isEmpty())
        throw EZov(choisi.Refus);
    if (!choisi.Valeur.isEmpty()) {
        const QString modele = choisi.Valeur;
        const QString refus = TxReglagesSysteme::RefusFichier(modele);
        if (!refus.isEmpty())
            throw EZov(Format(Traduire("La base modèle choisie dans %s n'est pas prise : %s"), {choisi.Fichier, refus}));
        return modele;
    }
    const QString paquet = QDir(TxConnexion::DossierFichiers()).filePath(QStringLiteral("Modele.FDB"));
    if (!QFileInfo(paquet).isFile()) {
        QString message = Format(Traduire("La base modèle %s est introuvable dans %s : un dossier ne peut pas être créé sans "
                                          "elle. Elle se construit par tools/construire-modele.sh."),
                                 {QStringLiteral("Modele.FDB"), TxConnexion::DossierFichiers()});
        const QString planteeLa = vue + QStringLiteral("Modele.FDB");
        if (QFileInfo::exists(planteeLa) || QFileInfo(planteeLa).isSymLink())
            message += u' ' + Format(Traduire("Celle de la racine des données (%s) n'est pas prise : les membres du groupe "
                                              "l'écrivent ; un administrateur du poste en désigne une autre dans %s ([Dossiers] Modele)."),
                                     {planteeLa, TxReglagesSysteme::FichierAdministrateur()});
        throw EZov(message);
    }
    // Installed with the program, where whoever may change it may change the program.
    return paquet;
}

// A new dossier from the model, built whole in its provisional folder.
TxDossier CreerDossierDans(const QString& code, const QString& nom)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        throw EZov(Traduire("Le code du dossier est obligatoire."));
    if (!CodeDossierValide(c))
        throw EZov(Traduire("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne."));
    // The company code the dossier names is as long as that.
    if (c.size() > LongueurMaxCodeDossier)
        throw EZov(Format(Traduire("Le code du dossier tient en %d caractères au plus."), {LongueurMaxCodeDossier}));
    // A dossier under the trash folder's name would never be listed.
    if (c.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
        throw EZov(Format(Traduire("Le code %s est réservé aux dossiers supprimés."), {QString(NomCorbeille)}));
    const QString vue = PlaceLibreOuLever(c);
    const QString modele = ModeleDesDossiers(vue);
    TxDossier d = FaireProvisoire(c, nom, vue);
    const QString fichier = c + QStringLiteral(".FDB");
    QString erreur;
    const QString copie = d.Repertoire + Separateur(vue) + fichier;
    if (!CopierModele(modele, copie, erreur)) {
        AbandonnerProvisoire(d);
        throw EZov(Format(Traduire("La base du dossier n'a pas pu être écrite : %s"), {erreur}));
    }
    // The copy read whole before any engine opens it: a model a disk has
    // damaged, or the file an administrator named, makes no dossier and
    // takes no engine down.
    if (const fb::BilanPages bilan = fb::InspecterPages(copie, fb::PorteePages::Entier); bilan.Abimee()) {
        AbandonnerProvisoire(d);
        JournaliserErreur(QString(), QStringLiteral("Base modèle %1 :\n").arg(modele) + bilan.Texte());
        throw EModeleAbime(modele);
    }
    // Without its marker the folder is not a dossier: nothing half made stays.
    try {
        const QString serveur = TxConnexion::RacineServeur();
        InscrireSociete(d.Chemin, c, d.Nom, serveur + c + Separateur(serveur) + fichier, modele);
    } catch (const EModeleAbime&) {
        AbandonnerProvisoire(d);
        throw;
    } catch (const std::exception& e) {
        AbandonnerProvisoire(d);
        if (EstServeurPerdu(e))
            throw;
        throw EZov(PhraseAvecCause(Format(Traduire("Le dossier %s n'a pas pu être créé"), {c}), e));
    }
    return d;
}

} // namespace

TxDossier TxConnexion::CreerDossier(const QString& code, const QString& nom)
{
    // Built hidden, then placed in one rename: a creation cut off leaves no
    // dossier, and what it left goes at the next start.
    const TxDossier provisoire = CreerDossierDans(code, nom);
    try {
        return MettreEnPlace(provisoire, -1);
    } catch (const std::exception& e) {
        AbandonnerProvisoire(provisoire);
        throw EZov(PhraseAvecCause(Format(Traduire("Le dossier %s n'a pas pu être créé"), {provisoire.Code}), e));
    }
}

TxDossier CreerDossierProvisoire(const QString& code, const QString& nom) { return CreerDossierDans(code, nom); }

TxDossier PreparerDossierProvisoire(const QString& code, const QString& nom)
{
    const QString c = Rogner(code);
    return FaireProvisoire(c, nom, PlaceLibreOuLever(c));
}

TxDossier PreparerRemplacement(const TxDossier& dossier)
{
    const QString c = Rogner(dossier.Code);
    const QString vue = RacineOuLever();
    const QFileInfo place(vue + c);
    if (c.isEmpty() || !CodeDossierValide(c) || !place.isDir() || place.isSymLink()
        || AvecSeparateur(Rogner(dossier.Repertoire)) != AvecSeparateur(vue + c))
        throw EZov(Format(Traduire("Le dossier %s n'est pas un dossier de la racine des données : sa base ne se remplace pas ici."),
                          {c.isEmpty() ? Rogner(dossier.Chemin) : c}));
    return FaireProvisoire(c, dossier.Nom, vue);
}

QString RemplacerBase(const TxDossier& provisoire, const TxDossier& dossier, const QDateTime& quand)
{
    const QString vue = TxConnexion::RacineVue();
    if (vue.isEmpty() || provisoire.Repertoire != vue + NomProvisoire(provisoire.Code)
        || Rogner(provisoire.Code).compare(Rogner(dossier.Code), Qt::CaseInsensitive) != 0)
        throw EZov(Format(Traduire("Le dossier %s n'est pas un dossier en création."), {provisoire.Code}));
    const QString repertoire = AvecSeparateur(vue + Rogner(dossier.Code));
    const QString nom = PartieNom(Rogner(dossier.Chemin));
    const QString base = repertoire + nom;
    const QString neuve = AvecSeparateur(provisoire.Repertoire) + PartieNom(provisoire.Chemin);
    const QFileInfo suffixe(nom);
    const QString cote = repertoire + suffixe.completeBaseName() + QStringLiteral("-abime-")
                         + quand.toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'.' + suffixe.suffix();
    // Every engine's lock on the old file (embedded, Classic or a server on
    // this machine) keeps it: one still open somewhere is not replaced.
    const int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw EZov(Format(Traduire("La base du dossier %s est encore ouverte par un programme de ce poste ou par le serveur : "
                                   "fermez-le, puis recommencez. Rien n'a été remplacé."),
                          {dossier.Code}));
    }
    // The damaged file is kept beside, under a dated name it never shares.
    if (fd >= 0 && !DeplacerSansRemplacer(base, cote)) {
        const int e = errno;
        ::close(fd);
        throw EZov(Format(Traduire("La base du dossier %s n'a pas pu être mise de côté sous %s : %s. Rien n'a été remplacé."),
                          {dossier.Code, cote, MessageSysteme(e)}));
    }
    if (!DeplacerSansRemplacer(neuve, base)) {
        const int e = errno;
        if (fd >= 0)
            (void)DeplacerSansRemplacer(cote, base);
        if (fd >= 0)
            ::close(fd);
        throw EZov(Format(Traduire("La base restaurée n'a pas pu prendre la place de celle du dossier %s : %s. Rien n'a été "
                                   "remplacé."),
                          {dossier.Code, MessageSysteme(e)}));
    }
    if (fd >= 0)
        ::close(fd);
    AbandonnerProvisoire(provisoire);
    return fd >= 0 ? cote : QString();
}

QStringList RetirerCreationsInterrompues()
{
    const QString vue = TxConnexion::RacineVue();
    QStringList retires;
    // A root seen over the network (its UNC view) may not carry the locks
    // of another workstation's build: only the next build of a code there
    // removes what a dead one left.
    if (vue.isEmpty() || vue != TxConnexion::RacineServeur() || !QFileInfo(vue).isDir())
        return retires;
    const TxVerrouCreations creations(vue);
    RetirerProvisoiresMorts(vue, QString(), &retires);
    return retires;
}

TxParamsConnexion ParamsProvisoire(const TxDossier& provisoire)
{
    TxParamsConnexion p = TxConnexion::LireParams(TxConnexion::CheminConfig());
    p.Serveur = provisoire.Serveur;
    p.Port = provisoire.Port;
    p.Chemin = provisoire.Chemin;
    return p;
}

TxDossier MettreEnPlace(const TxDossier& provisoire, int exemple)
{
    const QString vue = TxConnexion::RacineVue();
    const QString serveur = TxConnexion::RacineServeur();
    const QString fichier = PartieNom(provisoire.Chemin);
    const QString place = vue + provisoire.Code;
    if (vue.isEmpty() || provisoire.Repertoire != vue + NomProvisoire(provisoire.Code))
        throw EZov(Format(Traduire("Le dossier %s n'est pas un dossier en création."), {provisoire.Code}));
    // Said of the place the dossier will have, not of its hidden folder.
    EcrireMarqueurOuLever(provisoire.Repertoire, provisoire.Nom, fichier, exemple, place);
    // rename() would take the place of an empty folder: it never does.
    if (QFileInfo::exists(place) || QFileInfo(place).isSymLink())
        throw EZov(Format(Traduire("Le dossier %s existe déjà."), {provisoire.Code}));
    if (::rename(QFile::encodeName(provisoire.Repertoire).constData(), QFile::encodeName(place).constData()) != 0)
        throw EZov(Format(Traduire("Le dossier %s n'a pas pu être mis en place : %s"),
                          {provisoire.Code, MessageSysteme(errno)}));
    LacherProvisoire(provisoire.Repertoire);
    TxDossier d = provisoire;
    d.Repertoire = place;
    d.Chemin = serveur + provisoire.Code + Separateur(serveur) + fichier;
    return d;
}

void AbandonnerProvisoire(const TxDossier& provisoire)
{
    const QString vue = TxConnexion::RacineVue();
    if (!vue.isEmpty() && !provisoire.Code.isEmpty() && provisoire.Repertoire == vue + NomProvisoire(provisoire.Code)) {
        QDir(provisoire.Repertoire).removeRecursively();
        LacherProvisoire(provisoire.Repertoire);
    }
}

bool EstResteInterrompu(const QString& code)
{
    const QString c = Rogner(code);
    const QString vue = TxConnexion::RacineVue();
    if (c.isEmpty() || !CodeDossierValide(c) || vue.isEmpty() || c.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
        return false;
    const QString repertoire = vue + c;
    const QFileInfo info(repertoire);
    if (!info.isDir() || info.isSymLink() || QFileInfo::exists(CheminMarqueur(repertoire)))
        return false;
    // Nothing in it but the code's own database file (or nothing at all).
    const QFileInfoList dedans =
        QDir(repertoire).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : dedans)
        if (f.isSymLink() || !f.isFile() || f.fileName().compare(c + QStringLiteral(".FDB"), Qt::CaseInsensitive) != 0)
            return false;
    // A folder this workstation's configuration opens as a dossier stays one.
    const QString serveur = TxConnexion::RacineServeur();
    for (const TxDossier& d : TxConnexion::Dossiers()) {
        const QString dossier = PartieDossier(Rogner(d.Chemin));
        if (dossier.compare(serveur + c, Qt::CaseInsensitive) == 0 || dossier.compare(repertoire, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

QString MettreDeCoteReste(const QString& code)
{
    const QString c = Rogner(code);
    if (!EstResteInterrompu(c))
        throw EZov(Format(Traduire("Le dossier %s n'est pas le reste d'une restauration ou d'une création interrompue : on n'y "
                                   "touche pas."),
                          {c}));
    const QString vue = TxConnexion::RacineVue();
    const QString corbeille = vue + NomCorbeille;
    if (!CreerDossierNeuf(corbeille) && (errno != EEXIST || !QFileInfo(corbeille).isDir()))
        throw EZov(Format(Traduire("Le répertoire %s n'a pas pu être créé : %s"),
                          {corbeille, MessageSysteme(errno == EEXIST ? ENOTDIR : errno)}));
    const QString cible = corbeille + Separateur(vue) + c + u'_' +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("_reste");
    if (!DeplacerSansRemplacer(vue + c, cible))
        throw EZov(Format(Traduire("Le dossier n'a pas pu être déplacé vers %s : %s"), {cible, MessageSysteme(errno)}));
    return cible;
}

void TxConnexion::SupprimerDossier(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return;
    if (!CodeDossierValide(c))
        throw EZov(Traduire("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne."));
    const QString vue = RacineVue();
    if (vue.isEmpty() || c.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
        return;
    // Only a real dossier folder right under the root moves.
    const QString repertoire = vue + c;
    const QFileInfo info(repertoire);
    QString nom, base;
    if (!info.exists() || !info.isDir() || info.isSymLink() || !LireMarqueur(repertoire, nom, base))
        return;
    const QChar sep = Separateur(vue);
    const QString corbeille = vue + NomCorbeille;
    if (!CreerDossierNeuf(corbeille) && (errno != EEXIST || !QFileInfo(corbeille).isDir()))
        throw EZov(Format(Traduire("Le répertoire %s n'a pas pu être créé : %s"),
                          {corbeille, MessageSysteme(errno == EEXIST ? ENOTDIR : errno)}));
    const QString cible =
        corbeille + sep + c + u'_' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    if (!DeplacerSansRemplacer(repertoire, cible))
        throw EZov(Format(Traduire("Le dossier n'a pas pu être déplacé vers %s : %s"), {cible, MessageSysteme(errno)}));
}

QVector<TxDossier> TxConnexion::Dossiers()
{
    QVector<TxDossier> liste;
    TxParamsConnexion p = LireParams(CheminConfig());
    connexion_interne::EffacerMotDePasse(p.MotDePasse);

    const QString vue = RacineVue();
    const QString serveur = RacineServeur();
    if (!vue.isEmpty() && !serveur.isEmpty()) {
        const QStringList sous =
            QDir(vue).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString& s : sous) {
            if (s.compare(NomCorbeille, Qt::CaseInsensitive) == 0)
                continue;
            TxDossier d;
            QString base;
            if (!LireMarqueurExemple(vue + s, d.Nom, base, d.Exemple))
                continue;
            d.Archive = LireMarqueurArchive(vue + s, d.Origine, d.ArchiveLe);
            d.Code = s;
            d.Repertoire = vue + s;
            d.Serveur = p.Serveur;
            d.Port = p.Port;
            d.Chemin = serveur + s + Separateur(serveur) + base;
            AjouterDossier(liste, d);
        }
    }

    if (!Rogner(p.Chemin).isEmpty()) {
        TxDossier d;
        d.Repertoire = PartieDossier(p.Chemin);
        QString base;
        if (!LireMarqueurExemple(d.Repertoire, d.Nom, base, d.Exemple)) {
            d.Nom.clear();
            d.Exemple = false;
        }
        d.Archive = LireMarqueurArchive(d.Repertoire, d.Origine, d.ArchiveLe);
        d.Code = PartieNom(d.Repertoire);
        d.Serveur = p.Serveur;
        d.Port = p.Port;
        d.Chemin = p.Chemin;
        d.ParDefaut = true;
        AjouterDossier(liste, d);
    }

    try {
        const QString config = CheminConfig();
        if (TxFichierIni::Existe(config)) {
            const TxFichierIni ini(config);
            const QLatin1String section("Dossiers");
            for (const QString& cle : ini.Cles(section)) {
                const QStringList champs = ini.Lire(section, cle).split(u'|');
                if (champs.size() < 4)
                    continue;
                TxDossier d;
                d.Code = Rogner(champs[0]);
                d.Serveur = Rogner(champs[1]);
                bool ok = false;
                d.Port = Rogner(champs[2]).toInt(&ok);
                if (!ok)
                    d.Port = 3050;
                d.Chemin = Rogner(champs[3]);
                d.Repertoire = PartieDossier(d.Chemin);
                AjouterDossier(liste, d);
            }
        }
    } catch (...) {
    }

    for (TxDossier& d : liste) {
        if (!Rogner(d.Code).isEmpty())
            continue;
        const QString fichier = PartieNom(Rogner(d.Chemin));
        const qsizetype point = fichier.lastIndexOf(u'.');
        d.Code = point > 0 ? fichier.left(point) : fichier;
    }
    return liste;
}

TxParamsConnexion TxConnexion::ParamsDossier(const QString& chemin)
{
    TxParamsConnexion p = LireParams(CheminConfig());
    const QString c = Rogner(chemin);
    for (const TxDossier& d : Dossiers()) {
        if (d.Chemin.compare(c, Qt::CaseInsensitive) == 0) {
            p.Serveur = d.Serveur;
            p.Port = d.Port;
            p.Chemin = d.Chemin;
            break;
        }
    }
    return p;
}

QString TxConnexion::DernierDossier() { return LireReglage(QStringLiteral("Poste"), QStringLiteral("DernierDossier")); }

void TxConnexion::MemoriserDossier(const QString& chemin)
{
    EcrireReglage(QStringLiteral("Poste"), QStringLiteral("DernierDossier"), chemin);
}

} // namespace zov
