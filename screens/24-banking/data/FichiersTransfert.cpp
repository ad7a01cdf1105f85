#include "screens/24-banking/data/FichiersTransfert.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/PagesCode.h"
#include "platform/rtl/Texte.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

const QChar Tab = u'\t';
const QString FinDeLigne = QStringLiteral("\r\n");

// The absolute amount in cents, a half going to the even cent.
int64_t CentimesAbsolus(Monnaie m)
{
    int64_t u = m.Unites();
    if (u < 0)
        u = -u;
    int64_t q = u / 100;
    const int64_t r = u % 100;
    if (r > 50 || (r == 50 && q % 2 != 0))
        ++q;
    return q;
}

QString Blancs(int n) { return QString(n, u' '); }

// TAB, CR and LF as blanks.
QString SansSauts(QString t)
{
    for (QChar& c : t)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return t;
}

QString Jour(DateHeure d, const char* format)
{
    return d.EstVide() ? QString() : d.VersDate().toString(QString::fromLatin1(format));
}

// --- Placing

[[noreturn]] void EchecEcriture(const QString& chemin, const QString& raison)
{
    throw EZov(Format(Traduire(QStringLiteral("Le fichier %s ne s'écrit pas : %s")), {QDir::toNativeSeparators(chemin), raison}));
}

QString Systeme(int erreur) { return QString::fromLocal8Bit(std::strerror(erreur)); }

bool NomSimple(const QString& nom)
{
    return !nom.isEmpty() && nom != u"." && nom != u".." && !nom.contains(u'/') && !nom.contains(u'\\') && !nom.contains(QChar(0));
}

// All of the content at the current end of fd; false with errno on failure.
bool ToutEcrire(int fd, const QByteArray& contenu)
{
    qsizetype fait = 0;
    while (fait < contenu.size()) {
        const ssize_t n = ::write(fd, contenu.constData() + fait, size_t(contenu.size() - fait));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        fait += n;
    }
    return ::fsync(fd) == 0;
}

// The existing ECR file grows. Other programs may read it meanwhile; a
// write lock keeps other writers that honour advisory locks away (the
// accounting software may not).
void Ajouter(const QString& chemin, const QByteArray& contenu)
{
    const QByteArray local = QFile::encodeName(chemin);
    // Never through a link planted at the accounting software's name.
    const int fd = ::open(local.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        EchecEcriture(chemin, Systeme(errno));
    struct flock verrou{};
    verrou.l_type = F_WRLCK;
    verrou.l_whence = SEEK_SET;
    verrou.l_start = 0;
    verrou.l_len = 0;
    if (::fcntl(fd, F_SETLK, &verrou) != 0) {
        const int e = errno;
        ::close(fd);
        EchecEcriture(chemin, (e == EACCES || e == EAGAIN)
                                  ? Traduire(QStringLiteral("un autre programme l'écrit en ce moment ; réessayez quand il l'aura fermé."))
                                  : Systeme(e));
    }
    struct stat etat{};
    if (::fstat(fd, &etat) != 0) {
        const int e = errno;
        ::close(fd);
        EchecEcriture(chemin, Systeme(e));
    }
    if (!ToutEcrire(fd, contenu)) {
        const int e = errno;
        // What was there before stays exactly as it was.
        if (::ftruncate(fd, etat.st_size) == 0)
            ::fsync(fd);
        ::close(fd);
        EchecEcriture(chemin, Systeme(e));
    }
    ::close(fd); // releases the lock
}

// Creates the file only when the name is free; false when it is taken.
bool Creer(const QString& chemin, const QByteArray& contenu)
{
    QString raison;
    const int fd = CreerFichierExclusif(chemin, raison);
    if (fd < 0) {
        struct stat etat{};
        if (::lstat(QFile::encodeName(chemin).constData(), &etat) == 0)
            return false;
        EchecEcriture(chemin, raison);
    }
    if (!ToutEcrire(fd, contenu) || ::fsync(fd) != 0) {
        const QString e = Systeme(errno);
        ::close(fd);
        QFile::remove(chemin); // ours, from the exclusive creation
        EchecEcriture(chemin, e);
    }
    ::close(fd);
    return true;
}

} // namespace

// --- FEC columns

QString MontantFec(Monnaie montant)
{
    const int64_t c = CentimesAbsolus(montant);
    return QStringLiteral("%1,%2").arg(c / 100).arg(c % 100, 2, 10, QChar(u'0'));
}

QString DateFec(DateHeure date) { return Jour(date, "yyyyMMdd"); }

QString NettoyerFec(const QString& texte)
{
    return Rogner(SansSauts(texte));
}

const QStringList& ColonnesFec()
{
    static const QStringList colonnes = {
        QStringLiteral("JournalCode"), QStringLiteral("JournalLib"), QStringLiteral("EcritureNum"), QStringLiteral("EcritureDate"),
        QStringLiteral("CompteNum"),   QStringLiteral("CompteLib"),  QStringLiteral("CompAuxNum"),  QStringLiteral("CompAuxLib"),
        QStringLiteral("PieceRef"),    QStringLiteral("PieceDate"),  QStringLiteral("EcritureLib"), QStringLiteral("Debit"),
        QStringLiteral("Credit"),      QStringLiteral("EcritureLet"), QStringLiteral("DateLet"),    QStringLiteral("ValidDate"),
        QStringLiteral("Montantdevise"), QStringLiteral("Idevise")};
    return colonnes;
}

bool EstContenuFec(const QByteArray& octets) { return octets.startsWith((ColonnesFec().join(Tab) + FinDeLigne).toLatin1()); }

bool EstContenuEcr(const QByteArray& octets)
{
    // Every record signed by this program where its software zone begins.
    constexpr qsizetype ZoneLogiciel = 922;
    if (octets.isEmpty() || octets.size() % (LongueurEnregistrementEcr + 2) != 0)
        return false;
    for (qsizetype p = 0; p < octets.size(); p += LongueurEnregistrementEcr + 2)
        if (octets.mid(p + ZoneLogiciel, 9) != "ZovRivura" || octets.mid(p + LongueurEnregistrementEcr, 2) != "\r\n")
            return false;
    return true;
}

QByteArray EcrireFichierFec(const QVector<TxEcriture>& ecritures, DateHeure dateValidation)
{
    QString t = ColonnesFec().join(Tab) + FinDeLigne;
    const QString validation = DateFec(dateValidation);
    for (const TxEcriture& e : ecritures) {
        const QString journal = NettoyerFec(e.Journal);
        const QString journalLib = NettoyerFec(e.JournalLib);
        const QString numero = NettoyerFec(e.Numero);
        const QString date = DateFec(e.DateEcriture);
        const QString pieceRef = NettoyerFec(e.PieceRef);
        const QString pieceDate = DateFec(e.PieceDate);
        // A currency code is trimmed and upper-cased already: cleaning it
        // only keeps a stray control character from breaking the columns.
        const QString devise = NettoyerFec(e.Devise);
        for (const TxLigneEcriture& l : e.Lignes) {
            t += journal + Tab + journalLib + Tab + numero + Tab + date + Tab + NettoyerFec(l.Compte) + Tab + NettoyerFec(l.CompteLib)
                 + Tab + NettoyerFec(l.CompteAux) + Tab + (l.CompteAux.isEmpty() ? QString() : NettoyerFec(l.CompteAuxLib)) + Tab
                 + pieceRef + Tab + pieceDate + Tab + NettoyerFec(l.Libelle.isEmpty() ? e.Libelle : l.Libelle) + Tab
                 + MontantFec(l.Debit()) + Tab + MontantFec(l.Credit()) + Tab + Tab + Tab + validation + Tab
                 + (devise.isEmpty() ? QString() : MontantFec(l.MontantDevise)) + Tab + devise + FinDeLigne;
        }
    }
    return VersPageCode(t, pcIso885915);
}

QString NomFichierFec(const QString& journal, DateHeure du, DateHeure au)
{
    QString code;
    for (QChar c : journal)
        if (c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            code += c;
    return QStringLiteral("Zov_%1_%2-%3.txt").arg(code, DateFec(du), DateFec(au));
}

// --- ECR

QString NomFichierEcr(const QString& journal)
{
    QString code;
    for (QChar c : journal.toUpper())
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            code += c;
    return QStringLiteral("ECR") + code + QStringLiteral(".DAT");
}

QString CompteEcr(const QString& compte)
{
    QString c = Rogner(compte).toUpper();
    if (c.isEmpty() || c.size() >= 9)
        return c;
    for (QChar x : c)
        if (x < u'0' || x > u'9')
            return c;
    return c.leftJustified(9, u'0');
}

QString PieceEcr(const QString& numero)
{
    QString t = Rogner(numero);
    if (t.size() <= 8)
        return t;
    QString s;
    for (QChar c : t)
        if (c != u'-' && c != u' ' && c != u'/' && c != u'.' && c != u'_')
            s += c;
    qsizetype debut = s.size();
    while (debut > 0 && s[debut - 1] >= u'0' && s[debut - 1] <= u'9')
        --debut;
    while (s.size() > 8 && s.size() - debut > 1 && s[debut] == u'0')
        s.remove(debut, 1);
    if (s.size() > 8)
        s = s.right(8);
    return s;
}

QString ZoneEcr(const QString& texte, int largeur)
{
    // Through the code page first, so that every character is one byte.
    const QString t = SansSauts(DepuisPageCode(VersPageCode(texte, pcWindows1252), pcWindows1252));
    return t.size() >= largeur ? t.left(largeur) : t.leftJustified(largeur, u' ');
}

QString MontantEcr(Monnaie montant)
{
    const int64_t c = CentimesAbsolus(montant);
    if (c == 0)
        return Blancs(20);
    return QStringLiteral("%1.%2").arg(c / 100, 17, 10, QChar(u'0')).arg(c % 100, 2, 10, QChar(u'0'));
}

QString NomDossierEcr(const QString& cheminBase)
{
    QString nom = cheminBase;
    const qsizetype barre = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    nom = nom.mid(barre + 1);
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0)
        nom.truncate(point);
    return nom.toUpper();
}

QByteArray EcrireFichierEcr(const QVector<TxEcriture>& ecritures, const QString& nomDossier)
{
    static const QString marque = QStringLiteral("E") + Blancs(7) + QStringLiteral("1") + Blancs(19);
    const QString logiciel = ZoneEcr(QStringLiteral("ZovRivura"), 60);
    const QString dossier = ZoneEcr(nomDossier, 60);
    QString t;
    for (const TxEcriture& e : ecritures) {
        const DateHeure creation = e.CreeLe.EstVide() ? e.DateEcriture : e.CreeLe;
        const QString origine = e.Elements.isEmpty() ? QString() : QString::number(e.Elements.first().Id);
        const QString date = ZoneEcr(Jour(e.DateEcriture, "ddMMyy"), 6);
        const QString libelle = ZoneEcr(e.Libelle, 60);
        const QString fin = Blancs(50) + logiciel + dossier + ZoneEcr(e.TypePiece, 60) + ZoneEcr(origine, 30)
                            + ZoneEcr(Rogner(Jour(creation, "ddMMyy") + u' ' + e.CreePar), 120) + ZoneEcr(e.Numero, 30) + FinDeLigne;
        for (qsizetype i = 0; i < e.Lignes.size(); ++i) {
            const TxLigneEcriture& l = e.Lignes[i];
            t += ZoneEcr(PieceEcr(l.Reference.isEmpty() ? e.Numero : l.Reference), 8)
                 + ZoneEcr(CompteEcr(l.CompteAux.isEmpty() ? l.Compte : l.CompteAux), 9) + date
                 + ZoneEcr(l.Libelle.isEmpty() ? e.Libelle : l.Libelle, 60) + MontantEcr(l.Debit()) + MontantEcr(l.Credit()) + Blancs(660)
                 + marque + libelle + (i == 0 ? u'1' : u'0') + fin;
        }
    }
    return VersPageCode(t, pcWindows1252);
}

// --- Placing

bool EstFichierEcr(const QString& nomFichier)
{
    return nomFichier.startsWith(QStringLiteral("ECR"), Qt::CaseInsensitive)
           && nomFichier.endsWith(QStringLiteral(".DAT"), Qt::CaseInsensitive) && nomFichier.size() >= 7;
}

int EcrireFichiersTransfert(const QVector<TxFichierTransfert>& fichiers, const QString& dossier)
{
    for (const TxFichierTransfert& f : fichiers)
        if (!NomSimple(f.NomFichier))
            throw EZov(Format(Traduire(QStringLiteral("Le nom « %s » n'est pas celui d'un fichier du dossier choisi : aucun fichier "
                                                      "n'est écrit.")),
                              {f.NomFichier}));
    const QDir d(dossier);
    int n = 0;
    for (const TxFichierTransfert& f : fichiers) {
        const QString cible = d.filePath(f.NomFichier);
        if (EstFichierEcr(f.NomFichier)) {
            // Created when the name is free, else the file there grows.
            if (!Creer(cible, f.Contenu) && !f.Contenu.isEmpty())
                Ajouter(cible, f.Contenu);
            ++n;
            continue;
        }
        const qsizetype point = f.NomFichier.lastIndexOf(u'.');
        const QString base = point > 0 ? f.NomFichier.left(point) : f.NomFichier;
        const QString extension = point > 0 ? f.NomFichier.mid(point) : QString();
        bool ecrit = Creer(cible, f.Contenu);
        for (int i = 2; !ecrit && i < 100000; ++i)
            ecrit = Creer(d.filePath(QStringLiteral("%1-%2%3").arg(base).arg(i).arg(extension)), f.Contenu);
        if (!ecrit)
            EchecEcriture(cible, Traduire(QStringLiteral("tous les noms qui en dérivent sont pris.")));
        ++n;
    }
    return n;
}

} // namespace zov
