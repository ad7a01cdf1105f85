/*
 * Reads the towns file once into two counts, folds town names into comparable keys, and remembers
 * whether the open dossier has its own towns table. The counts and the chosen path share one state
 * behind one mutex; public methods take the lock, then call the loader, which returns at once if
 * the work is done. Setting a path clears that state, so the next count triggers a new read. Names
 * are not kept after loading, only their counts.
 */
#include "maintenance/Villes.h"
#include "core/Connexion.h"
#include "core/TacheFond.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

namespace zov {

namespace {

struct Fichier {
    QString CheminDefini;
    // Means a read was attempted, not that it succeeded: after a failed open it is true with both
    // counts at 0.
    bool Charge = false;
    int Entrees = 0;
    int Couples = 0;
};

Fichier& Etat()
{
    static Fichier f;
    return f;
}

QMutex& Verrou()
{
    static QMutex m;
    return m;
}

struct Table {
    QString Chemin;
    bool Existe = false;
};

Table& TableMemorisee()
{
    static Table t;
    return t;
}

// Returns a string because one letter may give two, as Œ gives OE. An empty result tells
// Normaliser to treat the character as a separator.
QString Pli(char16_t c)
{
    switch (c) {
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': case u'à': case u'á': case u'â': case u'ã': case u'ä':
        return QStringLiteral("A");
    case u'Æ': case u'æ':
        return QStringLiteral("AE");
    case u'Ç': case u'ç':
        return QStringLiteral("C");
    case u'È': case u'É': case u'Ê': case u'Ë': case u'è': case u'é': case u'ê': case u'ë':
        return QStringLiteral("E");
    case u'Í': case u'Î': case u'Ï': case u'í': case u'î': case u'ï':
        return QStringLiteral("I");
    case u'Ñ': case u'ñ':
        return QStringLiteral("N");
    case u'Ó': case u'Ô': case u'Õ': case u'Ö': case u'ó': case u'ô': case u'õ': case u'ö':
        return QStringLiteral("O");
    case u'Ù': case u'Ú': case u'Û': case u'Ü': case u'ù': case u'ú': case u'û': case u'ü':
        return QStringLiteral("U");
    case u'ÿ': case u'Ÿ':
        return QStringLiteral("Y");
    case u'Œ': case u'œ':
        return QStringLiteral("OE");
    default:
        return {};
    }
}

// Called with the lock held.
void Charger()
{
    Fichier& f = Etat();
    if (f.Charge)
        return;
    // A file that fails is not read again before the program starts again.
    f.Charge = true;
    f.Entrees = 0;
    f.Couples = 0;
    // The path is worked out here again because CheminFichier() takes the lock already held, and a
    // QMutex is not recursive by default: calling it would deadlock.
    QFile fichier(f.CheminDefini.isEmpty() ? QDir(TxConnexion::DossierProgramme()).filePath(QStringLiteral("donnees/villes-fr.txt"))
                                           : f.CheminDefini);
    if (!fichier.open(QIODevice::ReadOnly))
        return;
    QByteArray d = fichier.readAll();
    // Left in place, the byte order mark would become part of the first line, hiding a leading #
    // or altering the first postal code.
    if (d.startsWith("\xEF\xBB\xBF"))
        d.remove(0, 3);
    QSet<QString> couples;
    for (QString ligne : QString::fromUtf8(d).split(u'\n')) {
        if (ligne.endsWith(u'\r'))
            ligne.chop(1);
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        const QStringList champs = ligne.split(u';');
        // Three fields are enough, as the place is optional.
        if (champs.size() < 3)
            continue;
        ++f.Entrees;
        // Two lines with one postal code, naming "Saint-Denis" and "ST DENIS", give Entrees 2 but
        // Couples 1. Normaliser runs under the lock here, so it must never take it.
        couples.insert(champs[0] + u'|' + TxVilles::Normaliser(champs[1]));
    }
    f.Couples = int(couples.size());
}

} // namespace

QString TxVilles::CheminFichier()
{
    QMutexLocker l(&Verrou());
    const QString& c = Etat().CheminDefini;
    return c.isEmpty() ? QDir(TxConnexion::DossierProgramme()).filePath(QStringLiteral("donnees/villes-fr.txt")) : c;
}

void TxVilles::DefinirCheminFichier(const QString& chemin)
{
    QMutexLocker l(&Verrou());
    Etat() = Fichier();
    Etat().CheminDefini = chemin;
}

QString TxVilles::Normaliser(const QString& texte)
{
    QString r;
    // Starts true so that leading separators add no blank; a trailing one is chopped after the
    // loop. "Saint-Étienne" becomes "SAINT ETIENNE", then "ST ETIENNE".
    bool separe = true;
    for (QChar q : texte) {
        const char16_t c = q.unicode();
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) {
            r += q;
            separe = false;
        } else if (c >= u'a' && c <= u'z') {
            r += QChar(char16_t(c - u'a' + u'A'));
            separe = false;
        } else if (const QString p = Pli(c); !p.isEmpty()) {
            r += p;
            separe = false;
        } else {
            if (!separe)
                r += u' ';
            separe = true;
        }
    }
    while (r.endsWith(u' '))
        r.chop(1);
    // A cheap test that spares most names the split, since all four words contain SAINT. Whole
    // words are compared, so TOUSSAINT stays as it is.
    if (r.contains(QLatin1String("SAINT"))) {
        QStringList mots = r.split(u' ');
        for (QString& m : mots) {
            if (m == QLatin1String("SAINT"))
                m = QStringLiteral("ST");
            else if (m == QLatin1String("SAINTE"))
                m = QStringLiteral("STE");
            else if (m == QLatin1String("SAINTS"))
                m = QStringLiteral("STS");
            else if (m == QLatin1String("SAINTES"))
                m = QStringLiteral("STES");
        }
        r = mots.join(u' ');
    }
    return r;
}

bool TxVilles::Disponible()
{
    QMutexLocker l(&Verrou());
    Charger();
    return Etat().Entrees > 0;
}

int TxVilles::Nombre()
{
    QMutexLocker l(&Verrou());
    Charger();
    return Etat().Couples;
}

bool TxVilles::AvecTableDossier(TxConnexion* connexion)
{
    TxConnexion& c = connexion ? *connexion : ConnexionCourante();
    if (!c.EstOuverte())
        return false;
    Table& t = TableMemorisee();
    // Only the last path is remembered, compared without case; switching to another dossier asks
    // the database again. A closed connection returns earlier and leaves the memory untouched.
    if (c.Params().Chemin.compare(t.Chemin, Qt::CaseInsensitive) != 0) {
        t.Chemin = c.Params().Chemin;
        t.Existe = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VILLES'"), {}, 0) > 0;
    }
    return t.Existe;
}

} // namespace zov
