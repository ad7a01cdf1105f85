/*
 * Checks a destination and delivers a rendered document to it: a PDF file, the printing hook or
 * the mail callback. VerifierDestination makes its checks without producing anything, while Livrer
 * does the work and reports it in a TxLivraison. The mail path reserves a new file in a private
 * cache folder, writes the PDF into it, then hands its path to the application's callback. That
 * file is kept only when the callback accepts it. Refusals and system errors detected here are
 * raised as ExReport.
 */
#include "report/templates/Destinations.h"

#include "report/output/Pdf.h"
#include "report/templates/EditionGroupee.h"
#include "report/templates/Impression.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::report {

TxRappelApercu xRappelApercu;
TxRappelApercuGroupe xRappelApercuGroupe;
TxRappelImpression xRappelImpression;

// Walks down the path and creates one level at a time: for "/a/b" it tries "/a", then "/a/b".
// Calling it again on an existing folder is fine.
void CreerDossierPrive(const QString& chemin)
{
    const QString propre = QDir::cleanPath(chemin);
    const QStringList morceaux = propre.split(u'/');
    QString courant = propre.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& m : morceaux) {
        // The leading slash of an absolute path gives an empty first piece.
        if (m.isEmpty())
            continue;
        if (!courant.isEmpty() && !courant.endsWith(u'/'))
            courant += u'/';
        courant += m;
        const QByteArray c = QFile::encodeName(courant);
        // An existing name is accepted at this stage, and existing parents keep their mode. If the
        // name is a plain file, the next mkdir or the final check fails.
        if (::mkdir(c.constData(), 0700) != 0 && errno != EEXIST)
            throw ExReport(QStringLiteral("Le dossier %1 ne se crée pas : %2").arg(courant, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The last one must be a real folder of the user, not a link another
    // account could point elsewhere.
    const QByteArray c = QFile::encodeName(propre);
    struct stat s {};
    // lstat looks at the link itself where stat would follow it, so even a link to one of the
    // user's own folders is refused.
    if (::lstat(c.constData(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid())
        throw ExReport(QStringLiteral("Le dossier %1 n'est pas un dossier à vous : rien ne s'y écrit.").arg(propre));
    // mkdir does not touch the mode of a folder that was already there, hence this separate step.
    if ((s.st_mode & 0777) != 0700)
        ::chmod(c.constData(), 0700);
}

namespace {

const QString MessageSansCourriel = QStringLiteral(
    "Envoi par e-mail : l'application ne fournit pas de rappel courriel (TxContexteEdition.RappelCourriel)");


// True when the file was created by this call; false when it exists.
bool CreerExclusif(const QString& chemin)
{
    // O_EXCL makes the existence test and the creation a single step, so two processes cannot both
    // obtain the same name. Errors other than an existing file are raised, which keeps the
    // caller's retry loop from running on forever.
    const int f = ::open(QFile::encodeName(chemin).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (f >= 0) {
        ::close(f);
        return true;
    }
    if (errno == EEXIST)
        return false;
    throw ExReport(QStringLiteral("Fichier du courriel impossible à créer : %1 (%2)")
                       .arg(chemin, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

TxDestination TxDestination::Pdf(const QString& fichier)
{
    TxDestination d;
    d.Sortie = rdPdf;
    d.Fichier = fichier;
    return d;
}

TxDestination TxDestination::VersImprimante(const QString& nom, int32_t exemplaires)
{
    TxDestination d;
    d.Sortie = rdImprimante;
    // A name made of spaces becomes empty, which means the default printer.
    d.Imprimante = nom.trimmed();
    d.Exemplaires = exemplaires;
    return d;
}

TxDestination TxDestination::ParCourriel()
{
    TxDestination d;
    d.Sortie = rdCourriel;
    return d;
}

void VerifierDestination(const TxDestination& destination, const TxRappelCourriel& rappelCourriel)
{
    switch (destination.Sortie) {
    case rdPdf:
        if (destination.Fichier.trimmed().isEmpty())
            throw ExReport(QStringLiteral("Sortie PDF : le nom du fichier manque"));
        break;
    case rdImprimante:
        if (!xRappelImpression)
            throw ExReport(QStringLiteral("L'impression directe n'est pas disponible : l'application n'inclut pas "
                                          "Zov.Report.VCL.Impression"));
        break;
    case rdCourriel:
        if (!rappelCourriel)
            throw ExReport(MessageSansCourriel);
        break;
    case rdApercu:
        break;
    }
}

// Envoye keeps its default of true for the PDF and the printer; only the mail path can set it to
// false. For rdApercu nothing is done and the default result comes back.
TxLivraison Livrer(TxDocumentRendu& document, const TxDestination& destination, const QString& libelle,
                   const QString& dossierImages, const TxRappelCourriel& rappelCourriel)
{
    TxLivraison r;
    switch (destination.Sortie) {
    case rdPdf:
        EcrirePdf(&document, destination.Fichier, dossierImages);
        break;
    case rdImprimante: {
        if (!xRappelImpression)
            throw ExReport(QStringLiteral("L'impression directe n'est pas disponible : l'application n'inclut pas "
                                          "Zov.Report.VCL.Impression"));
        // The hook gets a copy so that the missing title can be filled in without changing the
        // caller's destination.
        TxDestination copie = destination;
        if (copie.Titre.trimmed().isEmpty())
            copie.Titre = libelle;
        xRappelImpression(document, copie, dossierImages);
        break;
    }
    case rdCourriel:
        // The attachment is named after the destination's title ("Facture FA-000009") when it has one.
        r.Envoye = EnvoyerParCourrielVers(&document, destination.Titre.trimmed().isEmpty() ? libelle : destination.Titre,
                                          dossierImages, rappelCourriel, r.FichierPdf);
        break;
    case rdApercu:
        break;
    }
    return r;
}

void ApercuParRappel(const TxContexteEdition& contexte)
{
    if (!contexte.Source)
        throw ExReport(QStringLiteral("Aperçu : aucune source de données dans le contexte"));
    if (!xRappelApercu)
        throw ExReport(QStringLiteral(
            "L'aperçu n'est pas encore disponible : aucune fenêtre d'aperçu n'est posée (xRappelApercu)"));
    xRappelApercu(contexte);
}

bool EnvoyerParCourriel(TxDocumentRendu* document, const QString& titre, const QString& dossierImages,
                        const TxRappelCourriel& rappel)
{
    QString fichier;
    return EnvoyerParCourrielVers(document, titre, dossierImages, rappel, fichier);
}

// Returns true with the path in fichier when the callback accepts the mail, and false with fichier
// empty when it gives up. An exception from the writing or from the callback goes on to the caller
// once the PDF has been removed.
bool EnvoyerParCourrielVers(TxDocumentRendu* document, const QString& titre, const QString& dossierImages,
                            const TxRappelCourriel& rappel, QString& fichier)
{
    // Cleared before the checks that can raise, so the caller never keeps a path from an earlier
    // send.
    fichier.clear();
    if (!rappel)
        throw ExReport(MessageSansCourriel);
    if (!document || document->NbPages() == 0)
        throw ExReport(QStringLiteral("Envoi par e-mail : aucune page à envoyer"));
    QString t = titre.trimmed();
    if (t.isEmpty())
        t = QStringLiteral("Édition");
    // The file exists from here on, empty, so each failing way out below has to remove it.
    const QString chemin = FichierCourriel(t);
    try {
        EcrirePdf(document, chemin, dossierImages);
    } catch (...) {
        QFile::remove(chemin);
        throw;
    }
    bool envoye = false;
    try {
        envoye = rappel(chemin, t);
    } catch (...) {
        QFile::remove(chemin);
        throw;
    }
    if (!envoye) {
        QFile::remove(chemin); // a failure to delete is of no consequence
        return false;
    }
    // From here the PDF stays on disk and nothing in this function deletes it; the caller learns
    // its path.
    fichier = chemin;
    return true;
}

// The file returned already exists and is closed. The caller must write to this very path, and
// remove it if the send does not go through.
QString FichierCourriel(const QString& titre)
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    const QString dossier = QDir(cache).filePath(QStringLiteral("Zov Report/Courriel"));
    // Must come before the creation loop, which needs the folder to exist and to be the user's
    // own.
    CreerDossierPrive(dossier);
    const QString base = NomDeFichierSur(titre) + u'-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString chemin = QDir(dossier).filePath(base + QStringLiteral(".pdf"));
    // The first name has no number and the following ones count from 2: "Facture-" plus the time
    // and ".pdf", then the same with "-2.pdf", "-3.pdf" and so on until one is free.
    for (int n = 2; !CreerExclusif(chemin); ++n)
        chemin = QDir(dossier).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    return chemin;
}

QString NomDeFichierSur(const QString& titre)
{
    QString r = titre;
    for (QChar& c : r)
        if (c.unicode() < 32 || QStringView(u"\"*/:<>?\\|").contains(c))
            c = u'_';
    // Underscores are trimmed too, since the replacement above may have just put them at the ends.
    // Removing leading dots also avoids a hidden file.
    const auto aRetirer = [](QChar c) { return c == u' ' || c == u'.' || c == u'_'; };
    qsizetype debut = 0, fin = r.size();
    while (debut < fin && aRetirer(r[debut]))
        ++debut;
    while (fin > debut && aRetirer(r[fin - 1]))
        --fin;
    r = r.mid(debut, fin - debut);
    return r.isEmpty() ? QStringLiteral("Édition") : r;
}

QString LibelleImprimante(const QString& nom)
{
    const QString n = nom.trimmed();
    return n.isEmpty() ? QStringLiteral("par défaut") : n;
}

QString RienProduit(TxSortie sortie)
{
    switch (sortie) {
    case rdImprimante:
        return QStringLiteral("rien n'est imprimé");
    case rdCourriel:
        return QStringLiteral("rien n'est envoyé");
    // Covers both rdPdf and rdApercu.
    default:
        return QStringLiteral("pas de PDF écrit");
    }
}

} // namespace zov::report
