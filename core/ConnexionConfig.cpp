/*
 * Locates, reads and writes the program's INI configuration, protects the database password in it
 * and keeps a saved copy beside it. An ordinary setting passes through FichierDuReglage, which
 * picks the common or the per-user file by section, and then through the two ...Dans functions,
 * which swallow errors. Connection parameters take a stricter road: LireParams and EcrireParams
 * raise EZov when the password or the file cannot be used. LireParams also writes: it may have a
 * clear password protected, and then refreshes the copy. The paths derive from the program's
 * folder and the environment at each call, and the only state kept here is the imposed program
 * folder.
 */
#include "core/Connexion.h"
#include "core/Reglages.h"
#include "core/ConnexionInterne.h"
#include "core/Emplacements.h"
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Protection.h"
#include "platform/rtl/Comptes.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

namespace zov {

namespace {

const QLatin1String NomConfig("ZovRivura.ini");
const QLatin1String DossiersProduit("/Zov/ZovRivura");

// Built at its first use, so it is ready whatever the order of static initialisation. It hands out
// a reference because DefinirDossierProgramme assigns through it.
QString& DossierProgrammeImpose()
{
    static QString d;
    return d;
}

QString Environnement(const char* nom) { return Rogner(qEnvironmentVariable(nom)); }

// Stops at one character so that the root "/" survives: "/srv/data//" gives "/srv/data", "/" stays
// "/", and an empty path stays empty.
QString SansSeparateurFinal(QString d)
{
    while (d.size() > 1 && (d.endsWith(u'/') || d.endsWith(u'\\')))
        d.chop(1);
    return d;
}

// Compares text only, ignoring case and final separators; links and ".." are not resolved.
bool MemeDossier(const QString& a, const QString& b)
{
    return SansSeparateurFinal(a).compare(SansSeparateurFinal(b), Qt::CaseInsensitive) == 0;
}

// Where the per-user file goes: $APPDATA, else $XDG_CONFIG_HOME (absolute
// only, as that convention asks), else ~/.config.
QString RacinePerso()
{
    const QString appdata = Environnement("APPDATA");
    if (!appdata.isEmpty())
        return SansSeparateurFinal(appdata);
    const QString xdg = Environnement("XDG_CONFIG_HOME");
    // A relative value is ignored and falls through to ~/.config, so the per-user file does not
    // depend on the current directory.
    if (xdg.startsWith(u'/'))
        return SansSeparateurFinal(xdg);
    const QString maison = QDir::homePath();
    if (maison.isEmpty())
        return {};
    return SansSeparateurFinal(maison) + QStringLiteral("/.config");
}

bool Meme(const QString& a, const QLatin1String& b) { return Rogner(a).compare(b, Qt::CaseInsensitive) == 0; }

// Clear secrets may be read from a file a person wrote, never written by us.
bool EstSecretClair(const QString& section, const QString& cle)
{
    // The section counts as much as the key: "Cle" is a secret in "Assistant" and an ordinary
    // setting anywhere else.
    return (Meme(section, QLatin1String("Base")) && Meme(cle, QLatin1String("MotDePasse"))) ||
           (Meme(section, QLatin1String("Assistant")) && Meme(cle, QLatin1String("Cle")));
}

// Every account of the machine may read the file.
bool LisibleParTous(const QString& chemin)
{
    // stat follows links, so the mode tested is that of the real file. A file that cannot be
    // examined counts as not readable by all.
    struct stat st {};
    return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 && (st.st_mode & S_IROTH) != 0;
}

// Why a configuration that is there cannot be read by this account, in
// French; empty when it can. The package gives it to its group alone (0660).
QString RaisonIllisible(const QString& chemin)
{
    const QByteArray c = QFile::encodeName(chemin);
    // Really opens the file instead of judging by its mode bits, so the kernel decides with
    // everything it takes into account. O_NONBLOCK keeps a pipe found under that name from
    // blocking the call, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(c.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // Saved at once, because the calls below may overwrite errno before the message is built.
    const int erreur = errno;
    struct stat st {};
    // The advice to join the group is given only where it would help: access denied, the group may
    // read, and the account is not in it. A file in mode 0600 gets the plain system message
    // instead, since membership would change nothing.
    if (erreur == EACCES && ::stat(c.constData(), &st) == 0 && (st.st_mode & S_IRGRP) != 0 && !MembreDuGroupe(st.st_gid)) {
        const QString groupe = NomGroupe(st.st_gid), compte = NomCompte(::geteuid());
        return Format(Traduire("La configuration %s ne peut pas être lue : ce compte n'est pas du groupe %s ; adduser %s %s "
                               "(par un administrateur, valable à la session suivante)."),
                      {chemin, groupe, compte, groupe});
    }
    return Format(Traduire("La configuration %s ne peut pas être lue : %s"), {chemin, MessageSysteme(erreur)});
}

// An empty file counts as absent, so it neither replaces a good copy when saving nor overwrites
// the configuration when restoring.
bool NonVide(const QString& chemin)
{
    const QFileInfo i(chemin);
    return TxFichierIni::Existe(chemin) && i.size() > 0;
}

// Copies through a temporary file renamed over the target (a link planted
// at the copy's name is replaced, never written through). The copy is never
// more open than its source, and in a group's folder never open to others.
// A source not read whole, or a write that fails when synced (full disk),
// leaves the target as it was.
bool CopierSur(const QString& source, const QString& cible)
{
    QFile s(source);
    if (!s.open(QIODevice::ReadOnly))
        return false;
    // Taken before the read and compared with what was read: a source that grows or shrinks
    // meanwhile is refused, not copied in part.
    const qint64 taille = s.size();
    const QByteArray octets = s.readAll();
    if (s.error() != QFileDevice::NoError || octets.size() != taille || octets.isEmpty())
        return false;
    TxFichierPartage c(cible);
    if (!c.open(QIODevice::WriteOnly))
        return false;
    // Asks the open handle and not the name, so the mode belongs to the very file whose bytes were
    // read, even if the name has since been given to another.
    struct stat st {};
    if (::fstat(s.handle(), &st) != 0)
        return false;
    // A source in mode 0664 gives 0660 in a group's folder and 0664 elsewhere; one in 0600 stays
    // 0600 in both. The mask also drops the file-type bits of st_mode.
    c.DefinirMode(st.st_mode & (EstDossierPartage(QFileInfo(cible).absolutePath()) ? 0660 : 0777));
    if (c.write(octets) != octets.size())
        return false;
    return c.Valider();
}

// The key and value of an INI line outside comments, as the reader sees it.
bool CleValeur(const QString& ligne, QString& cle, QString& valeur)
{
    // Splits at the first "=", so a password may contain others: " MotDePasse = a=b " gives
    // "MotDePasse" and "a=b". When the result is false, both outputs are left untouched.
    const QString t = Rogner(ligne);
    const qsizetype egal = t.indexOf(u'=');
    if (t.startsWith(u';') || egal < 0)
        return false;
    cle = Rogner(t.left(egal));
    valeur = Rogner(t.mid(egal + 1));
    return true;
}

// One pass of ProtegerConfig over one file.
bool ProtegerFichier(const QString& chemin)
{
    // Held from the read to the save, so that another change made under the same lock cannot fall
    // between the two and be lost.
    std::lock_guard<std::recursive_mutex> verrou(TxFichierIni::VerrouModifications());
    try {
        TxFichierIni ini(chemin);
        const QStringList& lignes = ini.Lignes();
        const QLatin1String chiffre("MotDePasseChiffre");
        // A section header is read as the reader reads it ("[ base ]" too).
        const auto estBase = [](const QString& t) {
            return t.endsWith(u']') && t.size() >= 2 &&
                   Rogner(t.mid(1, t.size() - 2)).compare(QLatin1String("Base"), Qt::CaseInsensitive) == 0;
        };
        // First pass: a protected password that this machine reads back. An
        // empty one, or one from another machine, is the line that takes the
        // new protected value, so the reader (first key wins) finds it.
        bool present = false;
        // Index of the first protected line that gives nothing here, -1 when there is none. The
        // second pass uses it, so replacements must keep the number of lines.
        int aRemplir = -1;
        bool dansBase = false;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString t = Rogner(lignes[i]);
            if (t.startsWith(u'[')) {
                dansBase = estBase(t);
                continue;
            }
            QString cle, valeur;
            if (!dansBase || !CleValeur(lignes[i], cle, valeur) || cle.compare(chiffre, Qt::CaseInsensitive) != 0)
                continue;
            // Being filled is not enough: the value must decrypt on this machine, otherwise the
            // clear password would be erased with nothing usable left in its place.
            if (!valeur.isEmpty() && !DeprotegerTexte(valeur).isEmpty())
                present = true;
            else if (aRemplir < 0)
                aRemplir = i;
        }
        // Second pass: the clear password lines.
        bool change = false;
        dansBase = false;
        for (int i = 0; i < lignes.size(); ++i) {
            const QString t = Rogner(lignes[i]);
            if (t.startsWith(u'[')) {
                dansBase = estBase(t);
                continue;
            }
            QString cle, valeur;
            if (!dansBase || !CleValeur(lignes[i], cle, valeur) ||
                cle.compare(QLatin1String("MotDePasse"), Qt::CaseInsensitive) != 0 || valeur.isEmpty())
                continue;
            if (!present) {
                const QString protege = ProtegerTexte(valeur);
                if (protege.isEmpty())
                    return false; // the file stays as it was
                if (aRemplir >= 0) {
                    ini.RemplacerLigne(aRemplir, chiffre + u'=' + protege);
                    ini.RemplacerLigne(i, QStringLiteral("MotDePasse="));
                } else {
                    ini.RemplacerLigne(i, chiffre + u'=' + protege);
                }
                // Later clear lines are now only emptied. The first one supplies the password,
                // which is also the one the reader would have used.
                present = true;
            } else {
                ini.RemplacerLigne(i, QStringLiteral("MotDePasse="));
            }
            change = true;
        }
        // Nothing to change means no write, and the result is still true: it says that no clear
        // password remains in "Base", not that the file was rewritten.
        if (change)
            ini.Enregistrer(chemin);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

QString TxConnexion::DossierProgramme()
{
    if (!DossierProgrammeImpose().isEmpty())
        return DossierProgrammeImpose();
    // applicationDirPath needs a living application object; before one exists, the folder comes
    // from the executable's own path.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(connexion_interne::CheminProgramme()).absolutePath();
}

void TxConnexion::DefinirDossierProgramme(const QString& dossier) { DossierProgrammeImpose() = SansSeparateurFinal(dossier); }

QString TxConnexion::DossierFichiers() { return DossierFichiersDe(DossierProgramme()); }

QString TxConnexion::DossierConfigCommune()
{
    QString racine = SansSeparateurFinal(Environnement("PUBLIC"));
    if (racine.isEmpty())
        racine = QStringLiteral("/var/lib");
    // DossiersProduit starts with a slash, so a root of "/" is emptied to give "/Zov/ZovRivura"
    // and not "//Zov/ZovRivura".
    if (racine == QLatin1String("/"))
        racine.clear();
    return racine + DossiersProduit;
}

QString TxConnexion::CheminConfig()
{
    // Existence is tested at each call, so a file created beside the program takes over from the
    // common one for the calls that follow.
    const QString programme = SansSeparateurFinal(DossierProgramme()) + u'/' + NomConfig;
    if (TxFichierIni::Existe(programme))
        return programme;
    const QString commune = DossierConfigCommune() + u'/' + NomConfig;
    if (TxFichierIni::Existe(commune))
        return commune;
    return programme;
}

QString TxConnexion::DossierPerso() { return RacinePerso(); }

QString TxConnexion::CheminReglagesPerso()
{
    const QString config = CheminConfig();
    const QString perso = RacinePerso();
    const QString commune = DossierConfigCommune();
    // With the configuration in /var/lib/Zov/ZovRivura and a home of /home/u, the result is
    // /home/u/.config/Zov/ZovRivura/ZovRivura.ini. That file need not exist yet.
    if (!perso.isEmpty() && !Rogner(commune).isEmpty() && MemeDossier(QFileInfo(config).path(), commune))
        return perso + DossiersProduit + u'/' + NomConfig;
    return config;
}

// Decides for reading and writing alike, through FichierDuReglage. Moving a section from one side
// to the other leaves the values already stored in the former file.
bool TxConnexion::SectionCommune(const QString& section)
{
    const QString s = Rogner(section);
    return Meme(s, QLatin1String("Base")) || Meme(s, QLatin1String("Donnees")) || Meme(s, QLatin1String("Assistant")) ||
           s.startsWith(QLatin1String("Dossier"), Qt::CaseInsensitive);
}

QString TxConnexion::FichierDuReglage(const QString& section)
{
    return SectionCommune(section) ? CheminConfig() : CheminReglagesPerso();
}

QString TxConnexion::LireReglageDans(const QString& fichier, const QString& repli, const QString& section,
                                     const QString& cle, const QString& defaut)
{
    try {
        if (TxFichierIni::Existe(fichier)) {
            const TxFichierIni ini(fichier);
            // The key's presence decides, not its value: a key left empty in the first file gives
            // an empty string and hides both the fallback and the default.
            if (ini.ACle(section, cle))
                return ini.Lire(section, cle);
        }
        // Skipped when both paths are the same, since that file has just been searched. An
        // exception on the first file also skips the fallback and gives the default.
        if (!repli.isEmpty() && repli.compare(fichier, Qt::CaseInsensitive) != 0 && TxFichierIni::Existe(repli))
            return TxFichierIni(repli).Lire(section, cle, defaut);
    } catch (...) {
    }
    return defaut;
}

void TxConnexion::EcrireReglageDans(const QString& fichier, const QString& section, const QString& cle,
                                    const QString& valeur)
{
    // An empty value passes even for a secret, so a clear one can still be blanked through here.
    if (fichier.isEmpty() || (EstSecretClair(section, cle) && !valeur.isEmpty()))
        return;
    try {
        TxFichierIni::Modifier(fichier, [&](TxFichierIni& ini) { ini.Ecrire(section, cle, valeur); });
    } catch (...) {
    }
}

QString TxConnexion::LireReglage(const QString& section, const QString& cle, const QString& defaut)
{
    // A per-user setting not yet written takes its value from the main configuration. For a common
    // section both paths are equal and the fallback does nothing.
    return LireReglageDans(FichierDuReglage(section), CheminConfig(), section, cle, defaut);
}

void TxConnexion::EcrireReglage(const QString& section, const QString& cle, const QString& valeur)
{
    EcrireReglageDans(FichierDuReglage(section), section, cle, valeur);
}

// Same order as LireReglage, the user's file before the configuration, but the text is interpreted
// by LireBooleen. A key present in the user's file settles the answer.
bool TxConnexion::LireDrapeauPoste(const QString& cle, bool defaut)
{
    const QLatin1String poste("Poste");
    try {
        const QString perso = CheminReglagesPerso();
        if (TxFichierIni::Existe(perso)) {
            const TxFichierIni ini(perso);
            if (ini.ACle(poste, cle))
                return ini.LireBooleen(poste, cle, defaut);
        }
        const QString config = CheminConfig();
        if (TxFichierIni::Existe(config))
            return TxFichierIni(config).LireBooleen(poste, cle, defaut);
    } catch (...) {
    }
    return defaut;
}

TxParamsConnexion TxConnexion::LireParams(const QString& fichierIni)
{
    TxParamsConnexion p;
    // Carried out of the try block and thrown after it: thrown inside, the exception would be
    // caught by catch (...) and turned into empty parameters.
    QString probleme;
    bool clair = false;
    if (!TxFichierIni::Existe(fichierIni))
        return p;
    // A file that is there but shut to this account is not an empty one.
    const QString illisible = RaisonIllisible(fichierIni);
    // A missing file gives default parameters, while an unreadable one raises, so the user is not
    // told to configure what is already configured.
    if (!illisible.isEmpty())
        throw EZov(illisible);
    try {
        const TxFichierIni ini(fichierIni);
        const QLatin1String base("Base");
        p.Serveur = ini.Lire(base, QStringLiteral("Serveur"));
        bool ok = false;
        p.Port = ini.Lire(base, QStringLiteral("Port")).toInt(&ok);
        // A missing or non-numeric port becomes 3050, Firebird's usual one. A number is kept as it
        // stands, even 0.
        if (!ok)
            p.Port = 3050;
        p.Chemin = ini.Lire(base, QStringLiteral("Chemin"));
        p.Utilisateur = ini.Lire(base, QStringLiteral("Utilisateur"));
        const QString chiffre = ini.Lire(base, QStringLiteral("MotDePasseChiffre"));
        p.MotDePasse = DeprotegerTexte(chiffre);
        // The clear password serves only when the protected one gives nothing; clair records this
        // for the check on who may read the file.
        if (p.MotDePasse.isEmpty()) {
            p.MotDePasse = ini.Lire(base, QStringLiteral("MotDePasse"));
            clair = !p.MotDePasse.isEmpty();
        }
        p.ClientLib = ini.Lire(base, QStringLiteral("ClientLib"));
        // A protected password that an unusable key file hides would reach
        // the server as no password: say which file is at fault instead.
        if (!chiffre.isEmpty() && p.MotDePasse.isEmpty())
            probleme = ProblemeCleMachine();
    } catch (...) {
        return TxParamsConnexion();
    }
    if (!probleme.isEmpty())
        throw EZov(probleme);
    // A clear password that every account of the machine reads: protected
    // at once when this account may rewrite the file, refused otherwise.
    if (clair && LisibleParTous(fichierIni) && !ProtegerConfig(fichierIni))
        throw EZov(Format(Traduire("La configuration %s garde le mot de passe de la base en clair, et tous les comptes de ce "
                                   "poste peuvent la lire : un administrateur la protège par « ZovRivura proteger-config » "
                                   "(ou lui retire la lecture par les autres comptes) avant que la base ne s'ouvre."),
                          {fichierIni}));
    // Comes after ProtegerConfig, so that a file it has just rewritten is copied in its protected
    // form. It also precedes the environment's account, so only what the file holds decides
    // whether it is complete.
    if (p.EstRenseigne())
        Sauvegarder(fichierIni);
    // As Firebird's own tools: on a server, the account of ISC_USER and
    // ISC_PASSWORD when both are set (the dossiers' owner, for an upgrade,
    // a backup or a supplementary zone), never written anywhere.
    const QString compte = Environnement("ISC_USER"), mot = qEnvironmentVariable("ISC_PASSWORD");
    // User and password are replaced together or not at all, never one from each source. The
    // password itself is not trimmed, as its spaces may count. A blank server keeps the file's
    // account.
    if (!Rogner(p.Serveur).isEmpty() && !compte.isEmpty() && !mot.isEmpty()) {
        p.Utilisateur = compte;
        p.MotDePasse = mot;
    }
    return p;
}

void TxConnexion::EcrireParams(const QString& fichierIni, const TxParamsConnexion& params)
{
    QString protege;
    // Protection comes before the file is touched, so a failure leaves the old configuration
    // whole. An empty password is no error and is stored as an empty protected value.
    if (!params.MotDePasse.isEmpty()) {
        protege = ProtegerTexte(params.MotDePasse);
        // The key file's own problem is reported first, being more precise than the general
        // message below.
        if (protege.isEmpty() && !ProblemeCleMachine().isEmpty())
            throw EZov(ProblemeCleMachine());
        if (protege.isEmpty())
            throw EZov(Traduire("Le mot de passe de la base n'a pas pu être protégé sur ce poste : la configuration n'est pas enregistrée."));
    }
    TxFichierIni::Modifier(fichierIni, [&](TxFichierIni& ini) {
        const QLatin1String base("Base");
        ini.Ecrire(base, QStringLiteral("Serveur"), params.Serveur);
        ini.Ecrire(base, QStringLiteral("Port"), QString::number(params.Port));
        ini.Ecrire(base, QStringLiteral("Chemin"), params.Chemin);
        ini.Ecrire(base, QStringLiteral("Utilisateur"), params.Utilisateur);
        ini.Ecrire(base, QStringLiteral("ClientLib"), params.ClientLib);
        ini.Ecrire(base, QStringLiteral("MotDePasseChiffre"), protege);
        // Removed because LireParams falls back on it when the protected value is empty: after
        // saving an empty password, an old clear one would come back into use.
        ini.Effacer(base, QStringLiteral("MotDePasse"));
    });
}

bool TxConnexion::ProtegerConfig(const QString& fichierIni)
{
    if (!TxFichierIni::Existe(fichierIni))
        return false;
    if (!ProtegerFichier(fichierIni))
        return false;
    // The copy is treated too, since restoring it would otherwise bring the clear password back.
    // Its outcome is ignored: the result speaks of the main file alone.
    const QString copie = fichierIni + QStringLiteral(".sauvegarde");
    if (TxFichierIni::Existe(copie))
        (void)ProtegerFichier(copie);
    return true;
}

// The suffix must stay the same here, in ProtegerConfig and in Sauvegarder. Those two start from
// the file they are given, so they meet this path only when that file is CheminConfig().
QString TxConnexion::CheminSauvegarde() { return CheminConfig() + QStringLiteral(".sauvegarde"); }

bool TxConnexion::SauvegardeExiste() { return NonVide(CheminSauvegarde()); }

bool TxConnexion::RestaurerSauvegarde()
{
    const QString copie = CheminSauvegarde();
    if (!NonVide(copie))
        return false;
    // Overwrites the current configuration, or creates it when it is missing; the saved copy stays
    // in place.
    return CopierSur(copie, CheminConfig());
}

// A failed copy is ignored, so it does not keep LireParams from returning its parameters. The
// previous copy then remains.
void TxConnexion::Sauvegarder(const QString& fichierIni)
{
    if (NonVide(fichierIni))
        (void)CopierSur(fichierIni, fichierIni + QStringLiteral(".sauvegarde"));
}

// Reads the given file alone, with no fallback to another. A missing file, a missing key and a
// failed read all give an empty string.
QString TxConnexion::LireLangue(const QString& fichierIni)
{
    try {
        if (TxFichierIni::Existe(fichierIni))
            return Rogner(TxFichierIni(fichierIni).Lire(QStringLiteral("Poste"), QStringLiteral("Langue")));
    } catch (...) {
    }
    return {};
}

// Goes through EcrireReglageDans, so a failed write is silent: the next LireLangue gives the
// former language.
void TxConnexion::EcrireLangue(const QString& fichierIni, const QString& code)
{
    EcrireReglageDans(fichierIni, QStringLiteral("Poste"), QStringLiteral("Langue"), code);
}

} // namespace zov

namespace zov::reglages {

QString DossierCommun() { return TxConnexion::DossierConfigCommune(); }

// Follows LireReglage's choice of file and its fallback, and like it gives the default instead of
// raising when a file cannot be read.
QString Lire(const QString& section, const QString& cle, const QString& defaut)
{
    return TxConnexion::LireReglage(section, cle, defaut);
}

} // namespace zov::reglages
