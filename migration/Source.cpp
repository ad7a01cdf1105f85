/*
 * Copies the old product's databases into the work folder, proves each copy by size and SHA-256,
 * and reads from those copies afterwards. Designer must come first, since it fixes the folders;
 * Copier then clears an earlier run's copies, makes new ones and lists their tables with row
 * counts; Lire and Scalaire come after that. Connections open on first use and are shared, while
 * the table list answers lookups and collects the outcome recorded through Classer and
 * MarquerIncomplete. A reader starts on its first row, converts cells by column category, and at
 * Fermer compares the rows it passed with the count taken at listing.
 */
#include "migration/Source.h"

#include "migration/TablesCherchees.h"

#include "core/FormatNombre.h"
#include "core/Types.h"
#include "platform/mdb/BaseMdb.h"
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

// The column, connection and column-list maps are all keyed through this function, so a lookup has
// to fold its name the same way as the insertion did. "Numéro" gives "NUMéRO": two names differing
// only by the case of an accented letter remain distinct keys.
QString xMajuscules(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(char16_t(c.unicode() - u'a' + u'A'));
    return r;
}

namespace {

// The bytes live only as long as the returned array, so constData() has to be used within the same
// call expression, not stored.
QByteArray Local(const QString& chemin) { return QFile::encodeName(chemin); }

// Trimmed, without a trailing separator.
QString Nettoyer(const QString& dossier)
{
    QString d = Rogner(dossier);
    // The length test keeps the root: "/" stays as it is, while "/a/b//" becomes "/a/b".
    while (d.size() > 1 && d.endsWith(u'/'))
        d.chop(1);
    return d;
}

// The folder's entries matching the test, sorted by name ignoring case
// (the Windows names of the old product are matched the same way).
QStringList Entrees(const QString& dossier, const std::function<bool(const QString&)>& garder)
{
    QStringList r;
    for (const QString& n : QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (garder(n))
            r << n;
    // Names differing only by case can coexist here and compare equal; the stable sort keeps the
    // listing's order between them, and Chercher takes the first.
    std::stable_sort(r.begin(), r.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return r;
}

// The file of that name ignoring case, as spelled on disk; empty when none.
QString Chercher(const QString& dossier, const QString& nom)
{
    const QStringList l = Entrees(dossier, [&](const QString& n) { return n.compare(nom, Qt::CaseInsensitive) == 0; });
    return l.isEmpty() ? QString() : l.first();
}

bool EstMdb(const QString& n) { return n.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive); }

// The canonical form of a path that may not exist yet: its longest existing
// part with links resolved, then the rest.
QString Canonique(const QString& chemin)
{
    QString absolu = QDir::cleanPath(QDir::current().absoluteFilePath(chemin));
    QString reste;
    QString existant = absolu;
    // Climbs one folder at a time until something exists, moving each missing part to the front of
    // the rest. With "/w" a link to "/data" and nothing below it, "/w/new/sub" leaves "/new/sub"
    // as the rest and gives "/data/new/sub".
    while (!QFileInfo::exists(existant)) {
        const qsizetype i = existant.lastIndexOf(u'/');
        if (i <= 0) {
            existant = QStringLiteral("/");
            break;
        }
        reste = existant.mid(i) + reste;
        existant.truncate(i);
    }
    QString r = QFileInfo(existant).canonicalFilePath();
    // canonicalFilePath() is empty when the path cannot be resolved; the unresolved text then
    // stands in for it.
    if (r.isEmpty())
        r = existant;
    return QDir::cleanPath(r + reste);
}

// Both sides are resolved first, so a link leading into the old folder is seen for what it is. The
// added slash makes the test stop at folder boundaries: "/d/gestion2" is not inside "/d/gestion",
// but a folder does count as inside itself.
bool Dedans(const QString& travail, const QString& ancien)
{
    const QString t = Canonique(travail) + u'/';
    const QString a = Canonique(ancien) + u'/';
    return t.startsWith(a);
}

// The hash pulls the file through in pieces, so a large database is not held whole in memory. An
// unreadable file raises instead of giving a digest that could be compared.
QString Empreinte(const QString& fichier)
{
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        throw EMigration(QStringLiteral("Le fichier %1 ne se lit pas : %2").arg(fichier, f.errorString()));
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        throw EMigration(QStringLiteral("Le fichier %1 ne se lit pas : %2").arg(fichier, f.errorString()));
    return QString::fromLatin1(h.result().toHex());
}

// Streams the source into a new file (never replaced); the source is opened
// read only and, where the system allows it, without touching its access time.
bool CopierFichier(const QString& source, const QString& cible, QString& erreur)
{
    int de = ::open(Local(source).constData(), O_RDONLY | O_CLOEXEC | O_NOATIME);
    // Linux refuses O_NOATIME with EPERM to a process that neither owns the file nor has the
    // privilege for it; the second try accepts that the access time may move.
    if (de < 0 && errno == EPERM)
        de = ::open(Local(source).constData(), O_RDONLY | O_CLOEXEC);
    if (de < 0) {
        erreur = MessageSysteme(errno);
        return false;
    }
    const int vers = CreerFichierExclusif(cible, erreur, 0644);
    // This return skips the unlink at the end: if the creation failed, a file of that name is not
    // one this call made.
    if (vers < 0) {
        ::close(de);
        return false;
    }
    bool ok = true;
    // In the kernel when the file systems allow it, else through a buffer.
    bool parTampon = false;
    for (;;) {
        // With null offsets the call advances both descriptors' own positions. It may copy less
        // than the 1 GiB asked for, hence the loop, and zero means the end of the source.
        const ssize_t n = ::copy_file_range(de, nullptr, vers, nullptr, size_t(1) << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            break;
        if (errno == EINTR)
            continue;
        // These errors mean the kernel route is not available for this pair of files. The buffer
        // loop carries on from the current positions, so bytes already copied are neither lost nor
        // written twice.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
            parTampon = true;
            break;
        }
        erreur = MessageSysteme(errno);
        ok = false;
        break;
    }
    std::vector<char> tampon(parTampon ? (1 << 20) : 0);
    while (ok && parTampon) {
        const ssize_t lus = ::read(de, tampon.data(), tampon.size());
        if (lus < 0) {
            if (errno == EINTR)
                continue;
            erreur = MessageSysteme(errno);
            ok = false;
            break;
        }
        if (lus == 0)
            break;
        // write() may take only part of the buffer: if 600000 of 1048576 bytes go out, the next
        // turn sends the remaining 448576.
        for (ssize_t ecrits = 0; ecrits < lus;) {
            const ssize_t n = ::write(vers, tampon.data() + ecrits, size_t(lus - ecrits));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                erreur = MessageSysteme(errno);
                // The break below leaves only the inner loop; it is this flag that stops the outer
                // one.
                ok = false;
                break;
            }
            ecrits += n;
        }
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // copy. An earlier error keeps its own message.
    if (::close(vers) != 0 && ok) {
        erreur = MessageSysteme(errno);
        ok = false;
    }
    ::close(de);
    // A partial copy is removed, so a file left under the target name is one whose writing went
    // through.
    if (!ok)
        ::unlink(Local(cible).constData());
    return ok;
}

// A value without a time of day prints as the date alone, whatever the flag says; the flag only
// chooses whether a time shows its seconds.
QString TexteDate(DateHeure d, bool secondes)
{
    const QDateTime dt = d.VersDateHeure();
    if (!d.AUneHeure())
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(secondes ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : QStringLiteral("dd/MM/yyyy hh:mm"));
}

// Halves go away from zero, so 2.5 gives "3", where TxLecteur::E gives 2 in the default rounding
// mode. Going through an integer also keeps large values free of an exponent.
QString TexteEntier(double v) { return QString::number(qint64(std::llround(v))); }

} // namespace

// ---------------------------------------------------------------- TxLecteur

TxLecteur::TxLecteur(TxSource& source, QString base, QString tableControlee, std::unique_ptr<IxCurseurAccess> curseur)
    : FSource(source), FBase(std::move(base)), FTable(std::move(tableControlee)), FCurseur(std::move(curseur))
{
    const QVector<TxColonneAccess>& colonnes = FCurseur->Colonnes();
    for (const TxColonneAccess& c : colonnes)
        FCategories << c.Categorie;
    for (int i = 0; i < colonnes.size(); ++i)
        FParNom.insert(xMajuscules(colonnes[i].Nom), i); // the later of two namesakes wins
    // Both spellings of a pair of namesakes lead to the same column: with "Nom" at 0 and "NOM" at
    // 3, each of them gives 3. Asking by exact spelling therefore cannot reach the column that the
    // folded name hides.
    for (int i = 0; i < colonnes.size(); ++i)
        FParOrthographe.insert(colonnes[i].Nom, FParNom.value(xMajuscules(colonnes[i].Nom)));
    // The first row is fetched here, so a caller tests Fin() and reads before its first Suivant().
    // A damaged file can thus raise from the constructor.
    FFin = !Avancer();
}

// Destruction closes the query without comparing row counts; a controlled reading has to end with
// Fermer() to be checked.
TxLecteur::~TxLecteur() = default;

void TxLecteur::Suivant()
{
    if (FFin || !FCurseur)
        return;
    // Counts the row being left, not the one arrived at. Over three rows, the count reaches 3 only
    // with the Suivant() that finds the end; stopping while still on the third leaves 2, which
    // Fermer() takes as a short reading.
    ++FNb;
    FFin = !Avancer();
}

// Only damage to the file is turned into a migration error with its remedy; other exceptions pass
// through unchanged. The cursor must be present, which the constructor relies on and Suivant()
// tests.
bool TxLecteur::Avancer()
{
    try {
        return FCurseur->Suivant();
    } catch (const EAccessAbime& e) {
        throw EMigration(e.Message() + u' ' + xRemedeBaseAbimee(FBase));
    }
}

void TxLecteur::Fermer()
{
    // A second call finds no cursor and does nothing, so the check runs at most once per reader.
    if (!FCurseur)
        return;
    if (!FTable.isEmpty()) {
        const int64_t attendu = FSource.Lignes(FBase, FTable);
        // The comparison is for equality, so too many rows is refused as well as too few. A
        // filtered or grouped query must not name a controlled table: 117 rows selected out of 120
        // would be reported as an incomplete reading.
        if (attendu != FNb) {
            const QString t = FTable, b = FBase;
            const QString a = xFormaterEntier(attendu), n = xFormaterEntier(FNb);
            if (!FSource.Tolerant) {
                // The query is closed before the throw, so a later Fermer() during the handling
                // returns at once instead of raising again.
                FCurseur.reset();
                // The table report says why it was left, not that it has no place.
                FSource.MarquerIncomplete(b, t, xFormat(QStringLiteral("non reprise : lecture incomplète, %s lignes lues sur %s"), {n, a}));
                QString refus = xFormat(QStringLiteral("La table %s de %s a %s lignes, la lecture en a parcouru %s : lecture incomplète."),
                                        {t, b, a, n});
                // Rows the file no longer gives (a step that stopped early
                // is no fault of the file).
                if (FFin && FNb < attendu)
                    refus += u' ' + xRemedeBaseAbimee(b);
                throw EBloquant(refus);
            }
            FSource.Rapport().Dire(QStringLiteral("  DÉMONSTRATION : la table %s de %s compte %s lignes, l'ancien logiciel n'en rend que "
                                                  "%s (lignes abîmées) : les autres sont reprises"),
                                   {t, b, a, n});
        }
    }
    FCurseur.reset();
    FFin = true;
}

// Looks first among the recent names by character address, which costs no hashing, then by exact
// spelling, then by folded name. An absent column gives -1, and that answer is remembered too.
// Because this const method writes the mutable cache, one reader must not be used from two threads
// at once.
int TxLecteur::Indice(const QString& nom) const
{
    const QChar* adresse = nom.constData();
    for (const TxRapide& r : FRapides)
        if (r.Adresse == adresse && r.Taille == nom.size())
            return r.Indice;
    auto it = FParOrthographe.constFind(nom);
    const int i = it != FParOrthographe.constEnd() ? *it : FParNom.value(xMajuscules(nom), -1);
    if (!nom.isEmpty()) {
        // The kept string and its address entry share a slot and must be replaced together. Once
        // the 24 slots are full, the oldest is overwritten; dropping its text is harmless because
        // its address goes in the same turn.
        FGardes[FProchain] = nom;
        FRapides[FProchain] = {FGardes[FProchain].constData(), nom.size(), i};
        FProchain = (FProchain + 1) % NbRapides;
    }
    return i;
}

// A null pointer covers four cases alike: reading over, query closed, column absent, cell NULL.
// The category is then left unset, so callers must test the pointer before looking at it.
const TxCelluleAccess* TxLecteur::Cellule(const QString& nom, TxCategorieAccess& categorie) const
{
    if (FFin || !FCurseur)
        return nullptr;
    const int i = Indice(nom);
    if (i < 0)
        return nullptr;
    const TxCelluleAccess& c = FCurseur->Cellule(i);
    if (c.Nul)
        return nullptr;
    categorie = FCategories[i];
    return &c;
}

// True for an absent column and after the last row as well; A() tells an absent column from an
// empty cell.
bool TxLecteur::Nul(const QString& nom) const
{
    TxCategorieAccess cat;
    return Cellule(nom, cat) == nullptr;
}

QStringList TxLecteur::Colonnes() const
{
    QStringList r;
    if (FCurseur)
        for (const TxColonneAccess& c : FCurseur->Colonnes())
            r << c.Nom;
    return r;
}

QString TxLecteur::S(const QString& nom) const
{
    TxCategorieAccess cat;
    const TxCelluleAccess* c = Cellule(nom, cat);
    if (!c)
        return {};
    // The category of the column, not the content of the cell, picks the conversion. Boolean words
    // are the English ones whatever the locale, and categories without a text form give an empty
    // string.
    switch (cat) {
    case caTexte:
    case caMemo:
    case caBinaire:
        return Rogner(c->Texte);
    case caEntier:
        return TexteEntier(c->Nombre);
    // Fifteen digits hide binary noise: 0.30000000000000004 reads "0,3" and 12.50 reads "12,5".
    case caDecimal: {
        // Up to 15 significant digits, the decimal comma of the program.
        QString t = QString::number(c->Nombre, 'g', 15);
        return t.replace(u'.', SeparateurDecimal);
    }
    case caBooleen:
        return c->Nombre != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case caDate:
        return TexteDate(DateHeure(c->Nombre), true);
    default:
        return {};
    }
}

QString TxLecteur::T(const QString& nom) const { return xTexteMultiligne(S(nom)); }

// Text is accepted with either decimal mark, so "12,5" gives 12.5. Text that is not wholly a
// number gives 0, as "12 kg" or "1.234,5" do, the latter because it ends up with two points. Dates
// come back as their day number.
double TxLecteur::N(const QString& nom) const
{
    TxCategorieAccess cat;
    const TxCelluleAccess* c = Cellule(nom, cat);
    if (!c)
        return 0;
    if (cat == caTexte || cat == caMemo) {
        QString t = Rogner(c->Texte);
        t.replace(u',', u'.');
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        // The parser accepts words such as "inf" and "nan" as valid, hence the separate test for a
        // finite value.
        return ok && std::isfinite(v) ? v : 0;
    }
    if (cat == caBinaire || cat == caObjet)
        return 0;
    return c->Nombre;
}

int32_t TxLecteur::E(const QString& nom) const
{
    // Halves to the even neighbour (the rounding mode in force).
    const double v = std::nearbyint(N(nom));
    // The clamp comes before the cast because converting a double outside the target range is
    // undefined in C++. 3000000000 gives 2147483647, while 2.5 gives 2 and 3.5 gives 4.
    return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

Monnaie TxLecteur::C(const QString& nom) const { return xArrondirCentime(N(nom)); }

DateHeure TxLecteur::D(const QString& nom) const
{
    TxCategorieAccess cat;
    const TxCelluleAccess* c = Cellule(nom, cat);
    if (!c)
        return {};
    // Zero days stands for "no date" until a branch finds better, so unreadable text and
    // categories not handled below all end as an empty date.
    double jours = 0;
    if (cat == caDate || cat == caEntier || cat == caDecimal)
        jours = c->Nombre;
    else if (cat == caTexte || cat == caMemo) {
        const QString t = Rogner(c->Texte);
        // A format must match the whole text: "05/03/2001 14:30" fails the first, which wants
        // seconds, and is taken by the second.
        for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
            const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
            if (dt.isValid()) {
                jours = DateHeure::Depuis(dt).Jours();
                break;
            }
        }
    }
    // The old files' zero dates (30 and 31/12/1899) and anything earlier.
    return jours < 2 ? DateHeure() : DateHeure(jours);
}

bool TxLecteur::B(const QString& nom) const
{
    TxCategorieAccess cat;
    const TxCelluleAccess* c = Cellule(nom, cat);
    if (!c)
        return false;
    if (cat == caBooleen)
        return c->Nombre != 0;
    static const QStringList vrais = {QStringLiteral("O"),  QStringLiteral("OUI"), QStringLiteral("TRUE"),
                                      QStringLiteral("-1"), QStringLiteral("1"),   QStringLiteral("VRAI")};
    // Numbers and text meet here through S(): an integer -1 becomes "-1" and is true, 2 is false,
    // and "Oui" is folded to "OUI" before the comparison.
    return vrais.contains(xMajuscules(S(nom)));
}

// Meant for a reader rather than for parsing: zero, false and the zero dates give an empty string,
// where S() would give "0", "False" or a date. An empty result therefore does not prove the cell
// was NULL.
QString TxLecteur::Lisible(const QString& nom) const
{
    TxCategorieAccess cat;
    const TxCelluleAccess* c = Cellule(nom, cat);
    if (!c)
        return {};
    switch (cat) {
    case caEntier:
    case caDecimal:
        return c->Nombre == 0 ? QString() : FormaterAuPlus(c->Nombre, 4);
    case caBooleen:
        return c->Nombre != 0 ? QStringLiteral("oui") : QString();
    case caDate:
        return c->Nombre < 2 ? QString() : TexteDate(DateHeure(c->Nombre), false);
    default:
        return T(nom);
    }
}

// Unlike S(), decimals keep the point and dates use year-month-day order with the time written
// even at midnight, so the text depends neither on the program's decimal mark nor on whether a
// time is present.
QString TxLecteur::TexteTsv(const QString& nom) const
{
    TxCategorieAccess cat;
    const TxCelluleAccess* c = Cellule(nom, cat);
    if (!c)
        return {};
    switch (cat) {
    case caEntier:
        return TexteEntier(c->Nombre);
    case caBooleen:
        return c->Nombre != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case caDecimal:
        return QString::number(c->Nombre, 'g', 15);
    case caDate:
        return DateHeure(c->Nombre).VersDateHeure().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return S(nom);
    }
}

// ---------------------------------------------------------------- TxSource

TxSource::TxSource(TxRapport& rapport)
    : FabriqueBase([](const QString& chemin) { return std::make_unique<TxBaseMdb>(chemin); }), FRapport(rapport)
{
}

TxSource::~TxSource() = default;

void TxSource::Designer(const QString& gestion, const QString& financier, const QString& travail)
{
    const QString g = Nettoyer(gestion), f = Nettoyer(financier), t = Nettoyer(travail);
    if (g.isEmpty() || !QFileInfo(g).isDir())
        throw EMigration(QStringLiteral("Le dossier de gestion est introuvable : ") + g);
    // GestMra.mdb wins when both are present. The name is kept as spelled on disk and becomes the
    // main management database returned by Gestion().
    QString base = Chercher(g, QStringLiteral("GestMra.mdb"));
    if (base.isEmpty())
        base = Chercher(g, QStringLiteral("GestAgt.mdb"));
    if (base.isEmpty())
        throw EMigration(QStringLiteral("Ce dossier n'est pas un dossier de gestion de l'ancien logiciel : ni GestMra.mdb ni GestAgt.mdb n'y sont."));
    // The financial folder is optional: an empty one passes and makes AFinancier() false, but one
    // that is given must hold its database.
    if (!f.isEmpty() && (!QFileInfo(f).isDir() || Chercher(f, Financier).isEmpty()))
        throw EMigration(QStringLiteral("Le dossier du financier n'a pas FINANCE.mdb."));
    if (t.isEmpty())
        throw EMigration(QStringLiteral("Le dossier de travail n'est pas donné."));
    // The copies are written under the work folder, so it may not lie in either old folder, even
    // by way of a link.
    if (Dedans(t, g) || (!f.isEmpty() && Dedans(t, f)))
        throw EMigration(QStringLiteral("Le dossier de travail ne peut pas être dans un dossier de l'ancien logiciel."));
    // Nothing is stored until all the checks have passed; a refused choice leaves the previous
    // folders in place.
    FDossierGestion = g;
    FFinancier = f;
    FTravail = t;
    FGestion = base;
    // The last parts of these two paths are the only folder names ViderCopies accepts; changing
    // one here without the other makes the next run refuse its own copies.
    FCopieGestion = t + QStringLiteral("/copie/gestion");
    FCopieFinancier = t + QStringLiteral("/copie/financier");
}

void TxSource::ViderCopies()
{
    const QString copie = FTravail + QStringLiteral("/copie");
    struct stat st;
    // lstat does not follow links, so a link named "copie" is seen as a link and refused below
    // instead of its target being emptied.
    if (::lstat(Local(copie).constData(), &st) != 0)
        return; // no earlier run
    auto refuser = [](const QString& element) {
        throw EMigration(QStringLiteral("Le dossier copie du dossier de travail contient %1, que l'outil n'y a pas mis : "
                                        "videz-le ou choisissez un autre dossier de travail.")
                             .arg(element));
    };
    if (!S_ISDIR(st.st_mode))
        refuser(copie + (S_ISLNK(st.st_mode) ? QStringLiteral(" (lien)") : QString()));
    // Everything is checked before anything is deleted: only the copies an
    // earlier run made go, in the two folders it made.
    QStringList fichiers, dossiers;
    // Hidden and system entries are listed as well, so dangling links and special files are found
    // and refused rather than overlooked.
    const QDir::Filters tout = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& e : QDir(copie).entryInfoList(tout, QDir::Name)) {
        // Tested before isDir(), which follows links and would take a link to a folder for a
        // folder.
        if (e.isSymLink())
            refuser(e.filePath() + QStringLiteral(" (lien)"));
        if (!e.isDir() || (e.fileName() != QStringLiteral("gestion") && e.fileName() != QStringLiteral("financier")))
            refuser(e.filePath());
        for (const QFileInfo& x : QDir(e.filePath()).entryInfoList(tout, QDir::Name)) {
            if (x.isSymLink())
                refuser(x.filePath() + QStringLiteral(" (lien)"));
            if (!x.isFile() || !EstMdb(x.fileName()))
                refuser(x.filePath());
            fichiers << x.filePath();
        }
        dossiers << e.filePath();
    }
    for (const QString& x : fichiers)
        if (::unlink(Local(x).constData()) != 0)
            throw EMigration(QStringLiteral("La copie %1 d'une reprise précédente ne se supprime pas : %2").arg(x, MessageSysteme(errno)));
    // The parent goes last, since rmdir removes only empty folders. For the same reason an entry
    // that appeared after the checks stops the run here instead of being deleted.
    dossiers << copie;
    for (const QString& d : dossiers)
        if (::rmdir(Local(d).constData()) != 0)
            throw EMigration(QStringLiteral("Le dossier %1 d'une reprise précédente ne se supprime pas : %2").arg(d, MessageSysteme(errno)));
}

void TxSource::CopierDossier(const QString& dossier, const QString& copie)
{
    QString raison;
    if (!CreerDossierPartage(copie, raison))
        throw EMigration(QStringLiteral("Le dossier %1 ne se crée pas.").arg(copie));
    const QStringList verrous = Entrees(dossier, [](const QString& n) { return n.endsWith(QStringLiteral(".ldb"), Qt::CaseInsensitive); });
    for (const QString& nom : Entrees(dossier, EstMdb)) {
        const QString source = dossier + u'/' + nom;
        const QString cible = copie + u'/' + nom;
        // "GestMra.mdb" loses its four last characters and becomes "GestMra.ldb", looked for
        // ignoring case. A lock only brings a warning; the copy goes ahead and the checks below
        // decide.
        const QString verrou = nom.left(nom.size() - 4) + QStringLiteral(".ldb");
        if (verrous.contains(verrou, Qt::CaseInsensitive))
            FRapport.Avertir(QStringLiteral("un fichier de verrou est présent à côté de ") + nom +
                             QStringLiteral(" : l'ancien logiciel est peut-être ouvert. Fermez-le sur tous les postes avant la reprise définitive."));
        FRapport.Avancer(QStringLiteral("copie de ") + nom, true);
        // CopierFichier will not write over an existing file, so one of that name has to go first.
        QFile::remove(cible);
        QString erreur;
        if (!CopierFichier(source, cible, erreur))
            throw EMigration(xFormat(QStringLiteral("La copie de %s a échoué : %s"), {nom, erreur}));
        if (ApresCopie)
            ApresCopie(cible);
        // The original changed while it was copied: the old product writes in it.
        const QString ferme = QStringLiteral(" Fermez l'ancien logiciel sur tous les postes, puis relancez la reprise.");
        const qint64 taille = QFileInfo(source).size();
        if (taille != QFileInfo(cible).size())
            throw EMigration(xFormat(QStringLiteral("La copie de %s n'a pas la taille de l'original."), {nom}) + ferme);
        // The original is hashed after the copy, so a write made to it during the copy shows up
        // even when the size is unchanged. Size is compared first because it needs no reading.
        const QString empreinte = Empreinte(source);
        if (empreinte.compare(Empreinte(cible), Qt::CaseInsensitive) != 0)
            throw EMigration(xFormat(QStringLiteral("La copie de %s diffère de l'original (empreinte)."), {nom}) + ferme);
        // Comes last, when the content is proved; the copy has to stay writable until ApresCopie
        // has run.
        if (::chmod(Local(cible).constData(), 0444) != 0)
            throw EMigration(QStringLiteral("La copie %1 ne se met pas en lecture seule : %2").arg(cible, MessageSysteme(errno)));
        FRapport.Noter(QStringLiteral("  copie vérifiée : %s, %s octets, SHA-256 %s"), {nom, xFormaterEntier(taille), empreinte});
    }
}

void TxSource::Copier()
{
    FRapport.Etape(QStringLiteral("Copie des bases de l'ancien logiciel"));
    // Open connections and both cached lists belong to the previous copies and must go before
    // those files are deleted. References obtained from Connexion() end here too.
    FConnexions.clear();
    FColonnes.clear();
    FTables.clear();
    ViderCopies();
    CopierDossier(FDossierGestion, FCopieGestion);
    if (AFinancier())
        CopierDossier(FFinancier, FCopieFinancier);
    FRapport.Etape(QStringLiteral("Relevé des tables"));
    // The financial database is read from its own folder only: a copy of it
    // lying among the management files is not listed twice.
    for (const QString& nom : Entrees(FCopieGestion, EstMdb))
        if (nom.compare(Financier, Qt::CaseInsensitive) != 0)
            ListerBase(nom, nom);
    // Listed under the fixed name whatever its spelling on disk.
    if (AFinancier())
        ListerBase(Chercher(FCopieFinancier, Financier), Financier);
}

void TxSource::ListerBase(const QString& fichier, const QString& nomBase)
{
    // A file cut short or damaged is refused whole as it opens, before any
    // step reads it.
    IxBaseAccess* ouverte = nullptr;
    QStringList tables;
    try {
        ouverte = &Connexion(nomBase.isEmpty() ? fichier : nomBase);
        tables = ouverte->Tables();
    } catch (const EMigration&) {
        throw;
    } catch (const EAccess& e) {
        // Refused as it opens: the file is not what the old product wrote.
        throw EMigration(e.Message() + u' ' + xRemedeBaseAbimee(nomBase));
    } catch (const Exception& e) {
        throw EMigration(QStringLiteral("La base %1 ne se lit pas : %2").arg(nomBase, e.Message()));
    }
    IxBaseAccess& base = *ouverte;
    for (const QString& t : tables) {
        // Leaves out Access's own system tables and its temporary objects, which then have no
        // place in ATable() or the report of tables.
        if (t.startsWith(QStringLiteral("MSys"), Qt::CaseInsensitive) || t.startsWith(u'~'))
            continue;
        TxTableSource ts;
        ts.Base = nomBase;
        ts.Table = t;
        try {
            // This count is the reference that Fermer() later holds a controlled reading to.
            ts.Lignes = base.Lignes(t);
        } catch (const EAccessAbime& e) {
            throw EMigration(e.Message() + u' ' + xRemedeBaseAbimee(nomBase));
        } catch (const Exception& e) {
            throw EMigration(xFormat(QStringLiteral("La table %s de %s ne se lit pas : %s"), {t, nomBase, e.Message()}));
        }
        FTables << ts;
    }
}

// Opens a copy on first request and hands back the same connection afterwards. The map holds
// pointers, so the reference survives later insertions. FINANCE.mdb is looked for in the financial
// copies alone: without a financial folder the request raises, even if a file of that name was
// copied with the management ones.
IxBaseAccess& TxSource::Connexion(const QString& base)
{
    const QString cle = xMajuscules(base);
    if (auto it = FConnexions.constFind(cle); it != FConnexions.constEnd())
        return **it;
    const bool financier = base.compare(Financier, Qt::CaseInsensitive) == 0;
    const QString dossier = financier ? (AFinancier() ? FCopieFinancier : QString()) : FCopieGestion;
    const QString fichier = dossier.isEmpty() ? QString() : Chercher(dossier, base);
    if (fichier.isEmpty())
        throw EMigration(QStringLiteral("Base absente des copies : ") + base);
    std::shared_ptr<IxBaseAccess> b(FabriqueBase(dossier + u'/' + fichier));
    FConnexions.insert(cle, b);
    return *b;
}

bool TxSource::ABase(const QString& base) const
{
    return std::any_of(FTables.begin(), FTables.end(), [&](const TxTableSource& t) { return t.Base.compare(base, Qt::CaseInsensitive) == 0; });
}

bool TxSource::ATable(const QString& base, const QString& table) const
{
    // Called before the search, so tables that turn out to be absent are reported too.
    if (OnChercher)
        OnChercher(base, table);
    return std::any_of(FTables.begin(), FTables.end(), [&](const TxTableSource& t) {
        return t.Base.compare(base, Qt::CaseInsensitive) == 0 && t.Table.compare(table, Qt::CaseInsensitive) == 0;
    });
}

bool TxSource::AColonne(const QString& base, const QString& table, const QString& colonne)
{
    if (!ATable(base, table))
        return false;
    const QString cle = xMajuscules(base) + u'|' + xMajuscules(table);
    auto it = FColonnes.find(cle);
    if (it == FColonnes.end()) {
        QStringList noms;
        for (const TxColonneAccess& c : Connexion(base).Colonnes(table))
            noms << c.Nom;
        it = FColonnes.insert(cle, noms);
    }
    return it->contains(colonne, Qt::CaseInsensitive);
}

QString TxSource::Biblio() const
{
    static const QString biblio = QStringLiteral("Biblio.mdb");
    return ABase(biblio) ? biblio : FGestion;
}

// Zero means either an empty table or one that is not listed; ATable() tells them apart.
int64_t TxSource::Lignes(const QString& base, const QString& table) const
{
    for (const TxTableSource& t : FTables)
        if (t.Base.compare(base, Qt::CaseInsensitive) == 0 && t.Table.compare(table, Qt::CaseInsensitive) == 0)
            return t.Lignes;
    return 0;
}

std::unique_ptr<TxLecteur> TxSource::Lire(const QString& base, const TxRequeteAccess& requete, const QString& tableControlee)
{
    if (OnChercher)
        OnChercher(base, requete.Table());
    std::unique_ptr<IxCurseurAccess> curseur;
    try {
        curseur = requete.Executer(Connexion(base));
    } catch (const EAccessAbime& e) {
        throw EMigration(e.Message() + u' ' + xRemedeBaseAbimee(base));
    }
    // Building the reader already fetches the first row. The controlled table is not compared with
    // the query's own, so the caller must pass the name of the table it reads in full.
    return std::make_unique<TxLecteur>(*this, base, tableControlee, std::move(curseur));
}

QVariant TxSource::Scalaire(const QString& base, const TxRequeteAccess& requete)
{
    std::unique_ptr<IxCurseurAccess> c = requete.Executer(Connexion(base));
    // No column, no row and NULL all give an integer 0, whatever the column's category; a caller
    // expecting a date or text has to allow for it.
    if (c->Colonnes().isEmpty() || !c->Suivant() || c->Cellule(0).Nul)
        return QVariant(0);
    const TxCelluleAccess& v = c->Cellule(0);
    switch (c->Colonnes()[0].Categorie) {
    case caEntier:
        return QVariant(qlonglong(std::llround(v.Nombre)));
    case caDecimal:
        return QVariant(v.Nombre);
    case caBooleen:
        return QVariant(v.Nombre != 0);
    case caDate:
        return QVariant::fromValue(DateHeure(v.Nombre));
    default:
        return QVariant(v.Texte);
    }
}

void TxSource::Classer(const QString& base, const QString& table, const QString& statut, bool reprise)
{
    for (TxTableSource& t : FTables)
        if (t.Base.compare(base, Qt::CaseInsensitive) == 0 && t.Table.compare(table, Qt::CaseInsensitive) == 0) {
            // Successive notes are kept in call order: "a" then "b" gives "a ; b". The taken mark
            // is only ever raised here, so a later call with false does not withdraw it, and an
            // unlisted table is ignored without error.
            t.Statut = t.Statut.isEmpty() ? statut : t.Statut + QStringLiteral(" ; ") + statut;
            t.Reprise = t.Reprise || reprise;
            return;
        }
}

void TxSource::MarquerIncomplete(const QString& base, const QString& table, const QString& statut)
{
    for (TxTableSource& t : FTables)
        if (t.Base.compare(base, Qt::CaseInsensitive) == 0 && t.Table.compare(table, Qt::CaseInsensitive) == 0) {
            // Here the new reason goes in front, and the taken mark is cleared, the reverse of
            // Classer on both counts.
            t.Statut = t.Statut.isEmpty() ? statut : statut + QStringLiteral(" ; ") + t.Statut;
            t.Reprise = false;
            return;
        }
}

QMap<QString, QString> TxSource::ColonnesConstantes(const QString& base, const QString& table)
{
    QMap<QString, QString> r;
    // With fewer than two rows a single value proves nothing about the column.
    if (Lignes(base, table) < 2)
        return r;
    const QVector<TxColonneAccess> colonnes = Connexion(base).Colonnes(table);
    for (const TxColonneAccess& c : colonnes) {
        std::unique_ptr<TxLecteur> l;
        try {
            // Grouping leaves one row per distinct value, and two are enough to decide: a column
            // holding "A" 500 times gives one row and is kept, one holding "A" and "B" gives two
            // and is not.
            l = Lire(base, TxRequeteAccess(table).Colonnes({c.Nom}).Grouper({c.Nom}).Premieres(2));
        } catch (const EAccess&) {
            continue; // a column the engine cannot group on
        }
        // The value is read before moving on, because after the Suivant() that reaches the end the
        // cell reads as empty.
        const QString valeur = l->S(c.Nom);
        l->Suivant();
        if (l->Fin())
            r.insert(xMajuscules(c.Nom), valeur);
    }
    return r;
}

QString xFichierDuDossier(const QString& dossier, const QString& nom) { return Chercher(dossier, nom); }

} // namespace zov
