/*
 * Looks a setting up in two ini files, the administrator's and then the package's, and takes the
 * value from the first one that holds the key. Before a file is opened, its type, owner and
 * permissions are checked, as are the folders above it; a failed check or a read error ends the
 * search with a reason in place of a value. LireChemin builds on Lire and turns a bare file name
 * into an absolute path beside the settings file. The folder override is the one piece of shared
 * state, and it is read again at each lookup.
 */
#include "core/ReglagesSysteme.h"

#include "core/Connexion.h"
#include "core/FichierIni.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

const QLatin1String NomFichier("zovrivura.ini");

QString& DossierAdministrateurImpose()
{
    // Empty means no override; the setter writes through the returned reference.
    static QString d;
    return d;
}

bool ProprietaireSur(const struct stat& s) { return s.st_uid == 0 || s.st_uid == ::geteuid(); }

} // namespace

QString TxReglagesSysteme::FichierAdministrateur()
{
    const QString d = DossierAdministrateurImpose();
    return (d.isEmpty() ? QStringLiteral("/etc/zovrivura") : d) + u'/' + NomFichier;
}

QString TxReglagesSysteme::FichierPaquet() { return TxConnexion::DossierFichiers() + u'/' + NomFichier; }

void TxReglagesSysteme::DefinirDossierAdministrateur(const QString& dossier) { DossierAdministrateurImpose() = dossier; }

QString TxReglagesSysteme::RefusFichier(const QString& chemin)
{
    // Symbolic links are resolved first, so the checks below bear on the real file and its real
    // folders. The result is empty when the file is missing or the link leads nowhere.
    const QString fichier = QFileInfo(chemin).canonicalFilePath();
    struct stat s {};
    if (fichier.isEmpty() || ::stat(QFile::encodeName(fichier).constData(), &s) != 0)
        return Format(Traduire("Le fichier %s est introuvable."), {chemin});
    if (!S_ISREG(s.st_mode))
        return Format(Traduire("%s n'est pas un fichier ordinaire : il n'est pas pris en compte."), {chemin});
    if (!ProprietaireSur(s))
        return Format(Traduire("Le fichier %s appartient à un autre compte que root : il n'est pas pris en compte."), {chemin});
    if (s.st_mode & (S_IWGRP | S_IWOTH))
        return Format(Traduire("Le fichier %s peut être modifié par d'autres comptes que root : il n'est pas pris en compte."),
                      {chemin});
    // Whoever may rename entries of a folder above may put another file there.
    for (QString d = QFileInfo(fichier).absolutePath();; d = QFileInfo(d).absolutePath()) {
        struct stat sd {};
        // Group or other write access is accepted on a sticky folder, where an account cannot
        // rename entries that belong to others: a root-owned folder in mode 1777 passes, in mode
        // 0777 it is refused.
        if (::stat(QFile::encodeName(d).constData(), &sd) != 0 || !ProprietaireSur(sd)
            || ((sd.st_mode & (S_IWGRP | S_IWOTH)) && !(sd.st_mode & S_ISVTX)))
            return Format(Traduire("Le fichier %s est dans %s, que d'autres comptes que root peuvent modifier : il n'est pas "
                                   "pris en compte."),
                          {chemin, d});
        // Tested after the check, so "/" itself is examined before the loop ends.
        if (d == QLatin1String("/"))
            break;
    }
    return {};
}

TxReglageSysteme TxReglagesSysteme::Lire(const QString& section, const QString& cle)
{
    for (const QString& fichier : {FichierAdministrateur(), FichierPaquet()}) {
        const QFileInfo info(fichier);
        // A link to nothing does not "exist" but is still a link: it goes on to be refused, not
        // skipped like an absent file.
        if (!info.exists() && !info.isSymLink())
            continue;
        TxReglageSysteme r;
        r.Fichier = fichier;
        r.Refus = RefusFichier(fichier);
        if (!r.Refus.isEmpty())
            return r;
        try {
            const TxFichierIni ini(fichier);
            // A file without the key lets the next one answer; a key present with an empty value
            // ends the search.
            if (ini.ACle(section, cle)) {
                r.Valeur = Rogner(ini.Lire(section, cle));
                return r;
            }
        } catch (const std::exception& e) {
            // Shown as the refusal of the setting: the French sentence.
            r.Refus = TxConnexion::TraduireErreurOuMessage(e);
            return r;
        }
    }
    return {};
}

bool EstAdresseWeb(const QString& texte)
{
    return texte.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           texte.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

TxReglageSysteme TxReglagesSysteme::LireChemin(const QString& section, const QString& cle, bool adresseWeb)
{
    TxReglageSysteme r = Lire(section, cle);
    if (!r.Refus.isEmpty() || r.Valeur.isEmpty() || QDir::isAbsolutePath(r.Valeur) || (adresseWeb && EstAdresseWeb(r.Valeur)))
        return r;
    // The value is relative here. "." and ".." hold no slash, so without their own test they would
    // pass for file names.
    if (r.Valeur.contains(u'/') || r.Valeur == QLatin1String("..") || r.Valeur == QLatin1String(".")) {
        r.Refus = Format(Traduire("%s, [%s] %s : « %s » est un chemin relatif, qui se lirait depuis le dossier de chaque "
                                  "utilisateur ; seul un chemin absolu, ou un nom de fichier seul (pris dans le dossier de "
                                  "ce fichier), est suivi. Le réglage n'est pas pris en compte."),
                         {r.Fichier, section, cle, r.Valeur});
        r.Valeur.clear();
        return r;
    }
    // With "modele.dat" set in /etc/zovrivura/zovrivura.ini, the result is
    // /etc/zovrivura/modele.dat.
    r.Valeur = QFileInfo(r.Fichier).absolutePath() + u'/' + r.Valeur;
    return r;
}

} // namespace zov
