/*
 * Suggests and checks towns and postal codes from two sources: a text file with fields split by
 * semicolons, loaded once into memory, and the VILLES table of the open database, kept for 30
 * seconds. Names are compared through the key made by Normaliser. A search first gets the table's
 * towns from DossierFrais, then takes the lock, calls Charger and walks both lists, the table's
 * first. The methods that write to VILLES end with OublierCacheDossier, so the next search reads
 * the table again. The lock covers the file's data, not the memory of the table.
 */
#include "data/reference/Villes.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace zov {

namespace {

// Codes and names are cut to these lengths before they are written to VILLES.
constexpr int LongueurCodePostal = 10;
constexpr int LongueurVille = 60;

// Kind of a key of the name index.
constexpr quint8 NomPrincipal = 0;
// A name known only as the fifth line of an address. When the same code and name are also a main
// town, the entry of the index becomes NomPrincipal.
constexpr quint8 NomLigne5 = 1;

// Entrees and Couverts run in parallel, and MotsSuivants refers to Entrees by position, so the
// three are filled and cleared together.
struct Fichier {
    QString CheminDefini;
    bool Charge = false;
    QVector<TxVilles::TxEntree> Entrees;
    QVector<bool> Couverts; // PaysCouvert of each entry, computed once
    // Each word of a town key after its first, with its entry: the later-word
    // search is one prefix pass over them.
    QVector<QPair<int, QString>> MotsSuivants;
    // The key is the postal code, a bar and the comparison key of the name, as in "42000|ST
    // ETIENNE".
    QHash<QString, quint8> Index;
    int Couples = 0;
};

Fichier& Etat()
{
    static Fichier f;
    return f;
}

// The maintenance description reads the file from a background task.
QMutex& Verrou()
{
    static QMutex m;
    return m;
}

// Chemin tells which database the rest belongs to: AvecTableDossier empties the lists when it
// changes. Villes and Couverts run in parallel.
struct Table {
    QString Chemin;
    bool Existe = false;
    // The dossier's towns and the tick of their reading (0: not read).
    QVector<TxVilles::TxEntree> Villes;
    QVector<bool> Couverts;
    qint64 Lues = 0;
};

Table& TableMemorisee()
{
    static Table t;
    return t;
}

constexpr qint64 DureeCacheMs = 30000;

// Milliseconds of a monotonic clock, never 0.
qint64 Tic()
{
    // The clock starts at the first call, where elapsed() may be 0. The added 1 keeps 0 free to
    // mean "not read" in Table::Lues.
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return depart.elapsed() + 1;
}

QString CheminParDefaut() { return QDir(TxConnexion::DossierFichiers()).filePath(QStringLiteral("donnees/villes-fr.txt")); }

// Gives the base letters of an accented letter or ligature, two of them for Æ and Œ. An empty
// answer means no equivalent, and Normaliser then treats the character as a separator.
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
    f.Entrees.clear();
    f.Couverts.clear();
    f.MotsSuivants.clear();
    f.Index.clear();
    f.Couples = 0;
    // When the file can't be opened or read, the lists stay empty, and the searches go on with the
    // table's towns alone.
    QFile fichier(f.CheminDefini.isEmpty() ? CheminParDefaut() : f.CheminDefini);
    if (!fichier.open(QIODevice::ReadOnly))
        return;
    QByteArray d = fichier.readAll();
    if (fichier.error() != QFileDevice::NoError)
        return;
    // The UTF-8 byte order mark would otherwise become part of the first line's first field.
    if (d.startsWith("\xEF\xBB\xBF"))
        d.remove(0, 3);
    const QString texte = QString::fromUtf8(d);
    // The number of lines sizes the lists in advance, with an eighth more for the index, which
    // also takes the fifth-line names. The lines and fields below are views into texte, which must
    // live until the loop ends.
    const qsizetype lignes = texte.count(u'\n') + 1;
    f.Entrees.reserve(lignes);
    f.Couverts.reserve(lignes);
    f.Index.reserve(lignes + lignes / 8);
    for (QStringView ligne : QStringView(texte).split(u'\n')) {
        if (ligne.endsWith(u'\r'))
            ligne.chop(1);
        if (ligne.isEmpty() || ligne.startsWith(u'#'))
            continue;
        // The fields are postal code, town, country and, if present, the fifth line. A line with
        // fewer than three is skipped.
        const QList<QStringView> champs = ligne.split(u';');
        if (champs.size() < 3)
            continue;
        TxVilles::TxEntree e;
        e.CodePostal = champs[0].toString();
        e.Ville = champs[1].toString();
        e.Pays = champs[2].toString();
        if (champs.size() > 3)
            e.Ligne5 = champs[3].toString();
        e.CleVille = TxVilles::Normaliser(e.Ville);
        if (!e.Ligne5.isEmpty())
            e.CleLigne5 = TxVilles::Normaliser(e.Ligne5);
        const QString principale = e.CodePostal + u'|' + e.CleVille;
        // Counts each pair of code and main town once, however many lines repeat it. A pair first
        // seen as a fifth-line name is counted only when it turns up as a main town, and it then
        // changes kind.
        auto it = f.Index.find(principale);
        if (it == f.Index.end()) {
            f.Index.insert(principale, NomPrincipal);
            ++f.Couples;
        } else if (it.value() == NomLigne5) {
            it.value() = NomPrincipal;
            ++f.Couples;
        }
        if (!e.CleLigne5.isEmpty()) {
            const QString lieu = e.CodePostal + u'|' + e.CleLigne5;
            // An existing key is left alone, so a main town is never turned back into a fifth-line
            // name.
            if (!f.Index.contains(lieu))
                f.Index.insert(lieu, NomLigne5);
        }
        f.Couverts.push_back(TxVilles::PaysCouvert(e.Pays));
        // "ST DENIS EN BUGEY" adds DENIS, EN and BUGEY. The position stored is the one this entry
        // is about to take, so this loop must run before the entry is added to Entrees.
        for (qsizetype i = e.CleVille.indexOf(u' '); i >= 0; i = e.CleVille.indexOf(u' ', i + 1)) {
            const qsizetype fin = e.CleVille.indexOf(u' ', i + 1);
            f.MotsSuivants.push_back({int(f.Entrees.size()), e.CleVille.mid(i + 1, fin < 0 ? -1 : fin - i - 1)});
        }
        f.Entrees.push_back(std::move(e));
    }
}

QString MajusculesLocales(const QString& t) { return QLocale().toUpper(t); }

} // namespace

QString TxVilles::CheminFichier()
{
    QMutexLocker l(&Verrou());
    const QString& c = Etat().CheminDefini;
    return c.isEmpty() ? CheminParDefaut() : c;
}

void TxVilles::DefinirCheminFichier(const QString& chemin)
{
    QMutexLocker l(&Verrou());
    // The whole state is replaced, so the next use loads the new file, even if an earlier load had
    // failed.
    Etat() = Fichier();
    Etat().CheminDefini = chemin;
}

namespace {

// Already in the comparison form (the towns file's own): digits and upper
// case letters, one blank between words, no SAINT word to shorten.
bool DejaNormalise(const QString& t)
{
    if (t.isEmpty())
        return true;
    if (t.front() == u' ' || t.back() == u' ')
        return false;
    char16_t avant = u'A';
    for (QChar q : t) {
        const char16_t c = q.unicode();
        // A blank is refused only after another blank; any other character must be a digit or an
        // upper-case letter.
        if (c == u' ' ? avant == u' ' : !((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
        avant = c;
    }
    // The test looks for SAINT anywhere in the text. TOUSSAINT therefore takes the long way
    // through Normaliser and comes out unchanged, because only whole words are shortened there.
    return !t.contains(QLatin1String("SAINT"));
}

} // namespace

QString TxVilles::Normaliser(const QString& texte)
{
    if (DejaNormalise(texte))
        return texte;
    QString r;
    // Starts as if a separator had just been seen, so leading ones add no blank, and a run of them
    // adds one. "Saint-Étienne" gives SAINT ETIENNE, then ST ETIENNE.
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
    // Done last, when the words are split by single blanks. The four forms are compared as whole
    // words, so names that only contain SAINT stay whole.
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

bool TxVilles::PaysCouvert(const QString& pays)
{
    // These codes count as one group: a filter on one of them lets through the entries of all the
    // others, as PasseFiltre shows.
    static const QStringList couverts = {"FR", "GP", "MQ", "GF", "RE", "PM", "YT", "BL", "MF", "WF", "PF", "NC", "MC"};
    return couverts.contains(Rogner(pays).toUpper());
}

bool TxVilles::Disponible()
{
    QMutexLocker l(&Verrou());
    Charger();
    // False when the file is absent or unreadable, or has no usable line.
    return !Etat().Entrees.isEmpty();
}

int TxVilles::Nombre()
{
    QMutexLocker l(&Verrou());
    Charger();
    // Counts the distinct pairs of code and main town, which can be fewer than the entries, as a
    // pair may come back with another fifth line.
    return Etat().Couples;
}

QVector<TxVilles::TxEntree> TxVilles::EntreesFichier()
{
    QMutexLocker l(&Verrou());
    Charger();
    return Etat().Entrees;
}

bool TxVilles::DansFichier(const QString& codePostal, const QString& ville, const QString& pays)
{
    QMutexLocker l(&Verrou());
    Charger();
    if (!PaysCouvert(pays))
        return false;
    // The index holds both kinds of names, so a fifth-line name with its code is found too.
    return Etat().Index.contains(Rogner(codePostal) + u'|' + Normaliser(ville));
}

bool TxVilles::AvecTableDossier(TxConnexion* connexion)
{
    TxConnexion& c = connexion ? *connexion : ConnexionCourante();
    if (!c.EstOuverte())
        return false;
    Table& t = TableMemorisee();
    // The system table is asked once per database path, and the answer is kept while the path
    // stays the same. A change of path also drops the towns read from the former database, which
    // would otherwise be offered in the new one.
    if (c.Params().Chemin.compare(t.Chemin, Qt::CaseInsensitive) != 0) {
        t.Chemin = c.Params().Chemin;
        t.Villes.clear();
        t.Couverts.clear();
        t.Lues = 0;
        t.Existe = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VILLES'"), {}, 0) > 0;
    }
    return t.Existe;
}

TxVilleDossier TxVilles::LireVille(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_VILLE, PAYS, CODE_POSTAL, VILLE FROM VILLES WHERE ID_VILLE = :ID"));
    q->Lier(QStringLiteral("ID"), id);
    q->Ouvrir();
    if (q->Eof())
        throw EZov(Traduire("Cette ville n'existe plus."));
    TxVilleDossier v;
    v.Id = q->Champ(QStringLiteral("ID_VILLE")).Entier();
    // Trimmed and put in upper case, as EnregistrerVille writes it.
    v.Pays = MajusculesLocales(Rogner(q->Champ(QStringLiteral("PAYS")).Texte()));
    v.CodePostal = Rogner(q->Champ(QStringLiteral("CODE_POSTAL")).Texte());
    v.Ville = Rogner(q->Champ(QStringLiteral("VILLE")).Texte());
    return v;
}

bool TxVilles::Doublon(const QString& pays, const QString& codePostal, const QString& ville, int32_t id)
{
    // The values take the same trimming and upper case as in EnregistrerVille, since that is how
    // they are stored. The row id itself is left out, so a town saved without change is not its
    // own duplicate.
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM VILLES WHERE PAYS = ? AND CODE_POSTAL = ? AND VILLE = ? AND ID_VILLE <> ?"),
               {MajusculesLocales(Rogner(pays)), Rogner(codePostal), MajusculesLocales(Rogner(ville)), id}, 0)
        > 0;
}

int32_t TxVilles::EnregistrerVille(TxVilleDossier& ville)
{
    // The work is done on a copy: if a test or the transaction throws, the caller's town keeps its
    // values and its Id.
    TxVilleDossier v = ville;
    v.Pays = MajusculesLocales(Rogner(v.Pays));
    v.CodePostal = Rogner(v.CodePostal).left(LongueurCodePostal);
    // The cut comes after the upper case, which can lengthen a text (ß becomes SS). The postal
    // code may be empty; the town and the country may not.
    v.Ville = MajusculesLocales(Rogner(v.Ville)).left(LongueurVille);
    if (v.Ville.isEmpty())
        throw EZov(Traduire("La ville est obligatoire."));
    if (v.Pays.isEmpty())
        throw EZov(Traduire("Le pays est obligatoire."));
    Connexion().DansTransaction([&] {
        // An Id of 0 or less means a new town. RETURNING gives back the new number, so the
        // insertion is opened and read like a query.
        if (v.Id <= 0) {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES (:P, :CP, :V) RETURNING ID_VILLE"));
            q->Lier(QStringLiteral("P"), v.Pays);
            q->Lier(QStringLiteral("CP"), v.CodePostal);
            q->Lier(QStringLiteral("V"), v.Ville);
            q->Ouvrir();
            v.Id = q->Champ(QStringLiteral("ID_VILLE")).Entier();
        } else {
            // A row deleted meanwhile is told by the count, not left as a silent success.
            if (Connexion().Executer(QStringLiteral("UPDATE VILLES SET PAYS = ?, CODE_POSTAL = ?, VILLE = ? WHERE ID_VILLE = ?"),
                                     {v.Pays, v.CodePostal, v.Ville, v.Id})
                != 1)
                throw EZov(Traduire("Cette ville n'existe plus."));
        }
    });
    // Reached only once the transaction has gone through. The caller then sees the texts as
    // stored, with the new Id.
    ville = v;
    OublierCacheDossier();
    return v.Id;
}

void TxVilles::SupprimerVille(int32_t id)
{
    // The count of deleted rows is not looked at, so a town that is already gone raises no error.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM VILLES WHERE ID_VILLE = ?"), {id}); });
    OublierCacheDossier();
}

// ----- Searches --------------------------------------------------------------

namespace {

// The country filter: pays trimmed and upper-cased, couvert its PaysCouvert.
bool PasseFiltre(const QString& pays, bool paysCouvert, const TxVilles::TxEntree& e, bool entreeCouverte)
{
    // An empty country lets everything through. A covered one accepts the covered entries of both
    // sources, so FR also shows MC. For another, such as BE, only the table's towns of that very
    // country pass, never the file's.
    if (pays.isEmpty())
        return true;
    if (paysCouvert)
        return entreeCouverte;
    return e.DuDossier && e.Pays == pays;
}

TxVilleProposee Proposition(const TxVilles::TxEntree& e, const QString& mention)
{
    TxVilleProposee p;
    p.CodePostal = e.CodePostal;
    p.Ville = e.Ville;
    p.Pays = e.Pays;
    p.DuDossier = e.DuDossier;
    p.Mention = mention;
    // The country is shown only when there is no fifth line to show and it is not FR. A table town
    // of BE thus reads "BE" and then the translated word for a personal entry.
    if (p.Mention.isEmpty() && e.Pays != QLatin1String("FR"))
        p.Mention = e.Pays;
    if (e.DuDossier)
        p.Mention = Rogner(p.Mention + u' ' + Traduire("personnalisée"));
    return p;
}

// The dossier's towns, fresh within 30 s; empty without the table.
const Table& DossierFrais()
{
    // The reference points to one shared list that a later call may refill, so neither it nor
    // pointers to its entries may be kept across another call.
    static const Table vide;
    if (!TxVilles::AvecTableDossier())
        return vide;
    Table& t = TableMemorisee();
    // An age of 30 seconds or more, or a tick of 0 set by OublierCacheDossier, leads to a new
    // reading.
    if (t.Lues != 0 && Tic() - t.Lues < DureeCacheMs)
        return t;
    t.Villes.clear();
    t.Couverts.clear();
    try {
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT PAYS, CODE_POSTAL, VILLE FROM VILLES ORDER BY CODE_POSTAL, VILLE"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            TxVilles::TxEntree e;
            e.Pays = MajusculesLocales(Rogner(q->Champ(0).Texte()));
            e.CodePostal = Rogner(q->Champ(1).Texte());
            e.Ville = Rogner(q->Champ(2).Texte());
            e.CleVille = TxVilles::Normaliser(e.Ville);
            e.DuDossier = true;
            t.Couverts.push_back(TxVilles::PaysCouvert(e.Pays));
            t.Villes.push_back(std::move(e));
        }
    } catch (const std::exception&) {
        // A failed reading leaves no partial list. The tick is set all the same, so a table that
        // can't be read is not asked again at every key typed, only after the delay.
        t.Villes.clear();
        t.Couverts.clear();
    }
    t.Lues = Tic();
    return t;
}

// Walks the dossier's towns, then the file's entries (file lock held).
template <class F>
void Parcourir(const Table& dossier, F&& f)
{
    // The table's towns must come first: the searches keep the first of two equal entries, so the
    // user's own town wins over the file's. The function f runs with the lock held and must not
    // call a method that takes it, as QMutex is not recursive by default.
    for (qsizetype i = 0; i < dossier.Villes.size(); ++i)
        f(dossier.Villes[i], dossier.Couverts[i]);
    const Fichier& fichier = Etat();
    for (qsizetype i = 0; i < fichier.Entrees.size(); ++i)
        f(fichier.Entrees[i], fichier.Couverts[i]);
}

// A later word of the key begins with mot (mot not empty).
bool MotSuivant(const QString& cle, const QString& mot)
{
    const QStringView v(cle);
    const qsizetype m = mot.size();
    // Starts at the first blank, so the first word is never tested; the callers do that with
    // startsWith. The bound on i + m makes sure that mot fits in what is left, and the first
    // letter is compared alone before the whole.
    for (qsizetype i = v.indexOf(u' '); i >= 0 && i + m < v.size(); i = v.indexOf(u' ', i + 1))
        if (v[i + 1] == mot.front() && v.mid(i + 1, m) == mot)
            return true;
    return false;
}

// Entree points into one of the two lists and is good only while the lock is held and the table's
// list is not refilled. A lower Rang is a better match.
struct Trouvee {
    int Rang = 0;
    const TxVilles::TxEntree* Entree = nullptr;
    QString Mention;
};

} // namespace

QString TxVilleProposee::Texte() const { return Rogner(CodePostal + QStringLiteral("  ") + Ville); }

QVector<TxVilles::TxEntree> TxVilles::VillesDossier() { return DossierFrais().Villes; }

// Only the tick is reset: the list stays as it is until DossierFrais reads it again, and the
// answer on the table's existence is kept.
void TxVilles::OublierCacheDossier() { TableMemorisee().Lues = 0; }

QVector<TxVilleProposee> TxVilles::Chercher(const QString& codePostal, const QString& ville, const QString& pays,
                                            bool parVille, int maximum)
{
    const QString cp = Rogner(codePostal);
    const QString cle = Normaliser(ville);
    // Too short a text would match too much. Searching by town takes two characters of name, or
    // four of the code when there is no name; searching by code takes two.
    if (parVille ? (cle.isEmpty() ? cp.size() < 4 : cle.size() < 2) : cp.size() < 2)
        return {};
    const QString p = Rogner(pays).toUpper();
    const bool pc = PaysCouvert(p);
    // Read before the lock is taken, so the file's data is not held during a database query.
    const Table& dossier = DossierFrais();

    QMutexLocker l(&Verrou());
    Charger();
    QVector<Trouvee> trouvees;
    QHash<QString, int> index;
    // Keeps one entry for each country, code and town. A better rank replaces the one held, in the
    // same place; an equal rank changes nothing, so the first found stays.
    const auto prendre = [&](const TxEntree& e, int rang, const QString* mention) {
        const QString k = e.Pays + u'|' + e.CodePostal + u'|' + e.CleVille;
        auto it = index.constFind(k);
        if (it == index.constEnd()) {
            index.insert(k, int(trouvees.size()));
            trouvees.push_back({rang, &e, mention ? *mention : QString()});
        } else if (rang < trouvees[it.value()].Rang) {
            trouvees[it.value()] = {rang, &e, mention ? *mention : QString()};
        }
    };
    // Whether the entry is taken; the later-word test left to the caller
    // when sansMotsSuivants.
    const auto evaluer = [&](const TxEntree& e, bool couverte, bool sansMotsSuivants) {
        if (!PasseFiltre(p, pc, e, couverte))
            return false;
        int rang = -1;
        const QString* mention = nullptr;
        if (!parVille) {
            if (e.CodePostal.startsWith(cp, Qt::CaseInsensitive))
                rang = 0;
        } else {
            // In a search by town, the rank is 0 when the code matches too. Otherwise it is 1 for
            // the start of the name, 2 for the fifth line and 3 for a later word: with DENIS and
            // no code, ST DENIS gets 3.
            const bool code = !cp.isEmpty() && e.CodePostal.startsWith(cp, Qt::CaseInsensitive);
            if (!cle.isEmpty()) {
                if (e.CleVille.startsWith(cle)) {
                    rang = code ? 0 : 1;
                } else if (!e.CleLigne5.isEmpty() && e.CleLigne5.startsWith(cle)) {
                    rang = code ? 0 : 2;
                    mention = &e.Ligne5;
                } else if (!sansMotsSuivants && cle.size() >= 3 && MotSuivant(e.CleVille, cle)) {
                    rang = code ? 0 : 3;
                }
            } else if (code && cp.size() >= 4) {
                rang = 0;
            }
        }
        if (rang < 0)
            return false;
        prendre(e, rang, mention);
        return true;
    };
    // The table's towns have no list of later words, so evaluer tests those words itself here.
    for (qsizetype i = 0; i < dossier.Villes.size(); ++i)
        evaluer(dossier.Villes[i], dossier.Couverts[i], false);
    const Fichier& f = Etat();
    const bool motsSuivants = parVille && cle.size() >= 3;
    // Marks the file's entries already taken, so the pass over the later words skips them and
    // takes an entry once even if several of its words match.
    std::vector<char> pris(motsSuivants ? size_t(f.Entrees.size()) : 0);
    for (qsizetype i = 0; i < f.Entrees.size(); ++i) {
        const bool pris1 = evaluer(f.Entrees[i], f.Couverts[i], motsSuivants);
        if (motsSuivants)
            pris[size_t(i)] = pris1;
    }
    if (motsSuivants)
        for (const auto& [i, mot] : f.MotsSuivants) {
            if (pris[size_t(i)] || !mot.startsWith(cle))
                continue;
            const TxEntree& e = f.Entrees[i];
            if (!PasseFiltre(p, pc, e, f.Couverts[i]))
                continue;
            pris[size_t(i)] = 1;
            prendre(e, !cp.isEmpty() && e.CodePostal.startsWith(cp, Qt::CaseInsensitive) ? 0 : 3, nullptr);
        }
    // Rank, then name and code (or code and name), ordinal: a name that
    // begins another sorts first.
    std::stable_sort(trouvees.begin(), trouvees.end(), [parVille](const Trouvee& a, const Trouvee& b) {
        // On a full tie the stable sort keeps the order in which the towns were first found.
        if (a.Rang != b.Rang)
            return a.Rang < b.Rang;
        const QString& a1 = parVille ? a.Entree->CleVille : a.Entree->CodePostal;
        const QString& b1 = parVille ? b.Entree->CleVille : b.Entree->CodePostal;
        if (const int c = a1.compare(b1); c != 0)
            return c < 0;
        const QString& a2 = parVille ? a.Entree->CodePostal : a.Entree->CleVille;
        const QString& b2 = parVille ? b.Entree->CodePostal : b.Entree->CleVille;
        return a2.compare(b2) < 0;
    });
    QVector<TxVilleProposee> r;
    // A negative maximum counts as 0 and gives an empty list. The proposals are copied while the
    // lock is still held, as the entries found are only pointers.
    const qsizetype n = std::min<qsizetype>(trouvees.size(), std::max(0, maximum));
    r.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        r.push_back(Proposition(*trouvees[i].Entree, trouvees[i].Mention));
    return r;
}

namespace {

// Walks the towns that pass the filter and match; counts one more each time
// the answer changes from the last counted (autre). True for exactly one.
template <class Accepte, class Autre>
bool Unique(const QString& pays, TxVilleProposee& reponse, Accepte&& accepte, Autre&& autre)
{
    // Each entry is compared with the last one counted, not with all of them. The count can thus
    // exceed the number of distinct answers (A, B, A gives 3), but it is 1 only when all the
    // matches agree.
    const QString p = Rogner(pays).toUpper();
    const bool pc = TxVilles::PaysCouvert(p);
    const Table& dossier = DossierFrais();
    QMutexLocker l(&Verrou());
    Charger();
    int n = 0;
    const TxVilles::TxEntree* dernier = nullptr;
    Parcourir(dossier, [&](const TxVilles::TxEntree& e, bool couverte) {
        if (!accepte(e) || !PasseFiltre(p, pc, e, couverte) || (dernier && !autre(*dernier, e)))
            return;
        ++n;
        dernier = &e;
    });
    if (n != 1)
        return false;
    // The first match is the one given, so a table town comes before the file's. When the answer
    // is not unique, reponse is left untouched.
    reponse = Proposition(*dernier, QString());
    return true;
}

} // namespace

bool TxVilles::VilleUniqueDuCode(const QString& codePostal, const QString& pays, TxVilleProposee& ville)
{
    const QString cp = Rogner(codePostal);
    // Several lines with the same code and town, differing only in the fifth line, still count as
    // one town.
    return !cp.isEmpty()
        && Unique(
               pays, ville, [&](const TxEntree& e) { return e.CodePostal.compare(cp, Qt::CaseInsensitive) == 0; },
               [](const TxEntree& a, const TxEntree& b) { return a.CleVille != b.CleVille; });
}

bool TxVilles::CodeUniqueDeVille(const QString& ville, const QString& pays, TxVilleProposee& proposee)
{
    const QString cle = Normaliser(ville);
    // The mirror case: the name is fixed and the codes must agree. A town with several postal
    // codes therefore gives no answer.
    return !cle.isEmpty()
        && Unique(
               pays, proposee, [&](const TxEntree& e) { return e.CleVille == cle; },
               [](const TxEntree& a, const TxEntree& b) { return a.CodePostal.compare(b.CodePostal, Qt::CaseInsensitive) != 0; });
}

bool TxVilles::Connue(const QString& codePostal, const QString& ville, const QString& pays)
{
    const QString cp = Rogner(codePostal);
    const QString cle = Normaliser(ville);
    const QString p = Rogner(pays).toUpper();
    if (cp.isEmpty() || cle.isEmpty())
        return false;
    const bool pc = PaysCouvert(p);
    {
        // The lock is limited to this block and released before DossierFrais, which may query the
        // database. The index says nothing of the country, so it is used only for a covered or
        // empty one.
        QMutexLocker l(&Verrou());
        Charger();
        if ((p.isEmpty() || pc) && Etat().Index.contains(cp + u'|' + cle))
            return true;
    }
    const Table& dossier = DossierFrais();
    for (qsizetype i = 0; i < dossier.Villes.size(); ++i) {
        const TxEntree& e = dossier.Villes[i];
        if (e.CodePostal.compare(cp, Qt::CaseInsensitive) != 0 || e.CleVille != cle)
            continue;
        // Two covered countries count as the same here: a town stored under MC is known when asked
        // for under FR.
        if (p.isEmpty() || p == e.Pays || (pc && dossier.Couverts[i]))
            return true;
    }
    return false;
}

void TxVilles::Retenir(const QString& codePostal, const QString& ville, const QString& pays)
{
    const QString cp = Rogner(codePostal);
    const QString v = MajusculesLocales(Rogner(ville));
    const QString p = Rogner(pays).toUpper();
    // Nothing is written for a town that either source already knows, or when the database has no
    // VILLES table. The table is tested before Connue, which would otherwise search for nothing.
    if (v.isEmpty() || p.isEmpty() || !AvecTableDossier() || Connue(cp, v, p))
        return;
    Connexion().DansTransaction([&] {
        // Firebird updates the row that matches on all three columns or inserts one, so keeping
        // the same town twice adds no second row.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO VILLES (PAYS, CODE_POSTAL, VILLE) VALUES (?, ?, ?) "
                                            "MATCHING (PAYS, CODE_POSTAL, VILLE)"),
                             {p, cp.left(LongueurCodePostal), v.left(LongueurVille)});
    });
    OublierCacheDossier();
}

void TxVilles::Oublier(const QString& codePostal, const QString& ville, const QString& pays)
{
    const QString cp = Rogner(codePostal);
    const QString v = MajusculesLocales(Rogner(ville));
    const QString p = Rogner(pays).toUpper();
    if (v.isEmpty() || p.isEmpty() || !AvecTableDossier())
        return;
    Connexion().DansTransaction([&] {
        // The values are put in the stored form, trimmed and in upper case for the name, as the
        // comparison is exact. A town that is not in the table raises no error, and those of the
        // file are not affected.
        Connexion().Executer(QStringLiteral("DELETE FROM VILLES WHERE PAYS = ? AND CODE_POSTAL = ? AND VILLE = ?"), {p, cp, v});
    });
    OublierCacheDossier();
}

} // namespace zov
