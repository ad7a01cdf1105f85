#include "platform/fb/Pages.h"
#include "platform/rtl/Fichiers.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace zov::fb {

namespace {

// The layout of ODS 12 (Firebird 3): every page begins with its type (byte
// 0), its flags (1), its SCN (8) and its own number (12).
constexpr int OdsMajeur = 12;
constexpr uint16_t DrapeauFirebird = 0x8000;
constexpr int TeteDrapeaux = 1;
constexpr int TeteScn = 8;
constexpr int TeteNumero = 12;

// Header page.
constexpr int HdrTaillePage = 16;
constexpr int HdrOds = 18;
constexpr int HdrPages = 20; // RDB$PAGES' first pointer page
constexpr int HdrPlusAncienne = 28;
constexpr int HdrPlusAncienneActive = 32;
constexpr int HdrSuivante = 36; // the last transaction handed out
constexpr int HdrOdsMineur = 64;
constexpr int HdrFin = 66; // end of its clumplets
constexpr int HdrPlusAncienInstantane = 72;
constexpr int HdrDonnees = 132; // its clumplets: kind, length, bytes

// Page inventory: pip_min, pip_extent, pip_used, then one bit a page (1: free).
constexpr int PipBits = 28;
// SCN page: its rank among them, then the SCN of each page of its span.
constexpr int ScnRang = 16;
constexpr int ScnValeurs = 20;
// Transaction inventory: the next one, then two bits a transaction.
constexpr int TipSuivante = 16;
constexpr int TipEtats = 20;
// Generator page: its rank among them, then a 64-bit value a generator (the
// first one counts the generators ever made).
constexpr int GenRang = 16;
constexpr int GenValeurs = 24;
// Pointer page: rank, next, count, relation, then the data pages, then a
// byte of fill bits a data page.
constexpr int PpgRang = 16;
constexpr int PpgSuivante = 20;
constexpr int PpgNombre = 24;
constexpr int PpgRelation = 26;
constexpr int PpgPages = 32;
// Data page: rank, relation, count, then (offset, length) a record. A
// page holding only the rest of a record too long for one is in no pointer
// page: the record's head names it.
constexpr int DpgRang = 16;
constexpr int DpgRelation = 20;
constexpr int DpgNombre = 22;
constexpr int DpgLignes = 24;
// Index root: relation, count, then 12 bytes an index (root, transaction,
// description's offset, keys, flags), each key's description 8 bytes.
constexpr int IrtRelation = 16;
constexpr int IrtIndex = 20;
constexpr int IrtTailleIndex = 12;
constexpr int IrtTailleCle = 8;
constexpr uint8_t IrtEnCreation = 4;
constexpr int ClesMax = 16;
// A key's kind: numbers, dates, texts of no collation… up to 9, then from
// 64 a text of a character set (its low byte) and collation (its high one).
constexpr uint16_t IdxDernierGenre = 9;
constexpr uint16_t IdxPremierTexte = 64;
// B-tree page: siblings, relation, length used, index, level, jump nodes'
// size; its nodes follow the jump nodes.
constexpr int BtrSuivante = 16;
constexpr int BtrPrecedente = 20;
constexpr int BtrRelation = 28;
constexpr int BtrLongueur = 30;
constexpr int BtrId = 32;
constexpr int BtrNiveau = 33;
constexpr int BtrTailleSauts = 36;
constexpr int BtrNoeuds = 39;
constexpr uint8_t BtrLiberee = 32;
// Blob page: the blob's first page, its rank in the blob, its length, then
// its bytes (or, for a page of pointers, the pages of the blob).
constexpr int BlpTete = 16;
constexpr int BlpRang = 20;
constexpr int BlpLongueur = 24;
constexpr int BlpDonnees = 28;
constexpr uint8_t BlpPointeurs = 1;
// A record: its header (transaction, back page, back line, flags, format);
// the head of a record too long for a page names its next part (16); a
// blob's header names its first page (0), its level (12) and, from 28, its
// pages (level 1) or its pages of pointers (level 2).
constexpr int RhdBPage = 4;
constexpr int RhdDrapeaux = 10;
constexpr int RhdDonnees = 13;
constexpr int RhdfSuite = 16;
constexpr int RhdfTaille = 22;
constexpr int BlhNiveau = 12;
constexpr int BlhPages = 28;
constexpr uint16_t RhdSupprime = 1, RhdFragment = 4, RhdIncomplet = 8, RhdBlob = 16, RhdAbime = 128;
constexpr uint16_t RhdConnus = 0x3FF;

uint16_t U16(const QByteArray& b, int o)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + o;
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t U32(const QByteArray& b, int o)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + o;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int64_t I64(const QByteArray& b, int o) { return int64_t(uint64_t(U32(b, o)) | (uint64_t(U32(b, o + 4)) << 32)); }

uint8_t U8(const QByteArray& b, int o) { return uint8_t(b.at(o)); }

// The records of a data page written by the compressor of the engine: a
// signed count, positive for that many bytes as they are, negative for one
// byte repeated. Empty when the record does not decompress.
QByteArray Decompresser(const char* p, int n, int plafond)
{
    QByteArray r;
    int i = 0;
    while (i < n) {
        const int c = static_cast<signed char>(p[i++]);
        if (c >= 0) {
            if (i + c > n)
                return {};
            r.append(p + i, c);
            i += c;
        } else {
            if (i >= n)
                return {};
            r.append(-c, p[i++]);
        }
        if (r.size() > plafond)
            return {};
    }
    return r;
}

// What a page of the wrong kind says of itself.
QString TypeLu(uint8_t type)
{
    if (type == 0)
        return QStringLiteral("elle est vide (des zéros)");
    return QStringLiteral("elle porte le type %1 (%2)").arg(type).arg(type <= 10 ? NomGenrePage(GenrePage(type)) : QStringLiteral("aucun"));
}

struct Ligne {
    uint32_t Page = 0;
    uint16_t Relation = 0;
    uint32_t Sequence = 0;
    uint16_t Genre = 0;
};

// What one page says of itself, as the reading of the whole file keeps it:
// enough to check what the pages naming it expect.
struct Resume {
    uint8_t Type = 0;
    uint8_t Drapeaux = 0;
    uint8_t Index = 0;
    uint8_t Niveau = 0;
    uint16_t Relation = 0;
    uint32_t Rang = 0; // a data page's rank, a blob page's rank
    uint32_t Tete = 0; // a blob page's first page
};

// A page named by another, and what it must be: marked used in its
// inventory, of the kind said, and for its own kinds of that table, index,
// level or blob.
struct Attendu {
    uint32_t Page = 0;
    uint32_t Par = 0; // the page naming it
    GenrePage Genre = GenrePage::Inconnu;
    GenrePage GenrePar = GenrePage::Inconnu;
    uint16_t Relation = 0;
    uint8_t Index = 0;
    // What is compared besides the kind.
    enum : uint8_t { Rien = 0, Table = 1, RangDonnees = 2, Arbre = 4, NiveauArbre = 8, DuBlob = 16, RangBlob = 32 };
    uint8_t Compare = Rien;
    uint8_t Niveau = 0;
    uint32_t Rang = 0; // a data page's rank, a blob page's rank
    uint32_t Tete = 0; // a blob's first page
};

// The page `page` as `par` names it, of its kind.
Attendu Nommee(uint32_t page, uint32_t par, GenrePage genre, GenrePage genrePar)
{
    Attendu a;
    a.Page = page;
    a.Par = par;
    a.Genre = genre;
    a.GenrePar = genrePar;
    return a;
}

class Inspection {
public:
    explicit Inspection(int fd, const std::atomic<bool>* abandon = nullptr) : FFd(fd), FAbandon(abandon) {}
    bool Abandonnee() const { return FAbandon && FAbandon->load(); }

    bool Entete(BilanPages& bilan);
    void Inventaires();
    void Scns();
    void RdbPages();
    void Structure();
    // Every other page, read in order, checked by itself against what the
    // structure said (its table's pointer pages, its indexes), each page in
    // use read whole (its records' headers, its index nodes, its blob's
    // pages): what each names is kept for the check of the references.
    void Contenu();
    // Each page named by another against its inventory bit and, for the
    // whole file, against what it says of itself.
    void References(bool entier);

    QVector<ConstatPage> Constats;
    QVector<PageDecrite> Decrites;
    uint32_t Taille = 0;
    uint32_t Nombre = 0;

private:
    bool Lire(uint32_t page, QByteArray& b);
    void Dire(uint32_t page, GenrePage genre, const QString& texte) { Constats.append({page, genre, texte}); }
    // The page read with the type and number it must carry; false, said, otherwise.
    bool LirePage(uint32_t page, GenrePage genre, QByteArray& b);
    bool Utilisee(uint32_t page) const;
    // As Utilisee, its inventory read again now (an engine writes a page's
    // inventory before the page, and the page before any page naming it).
    bool UtiliseeMaintenant(uint32_t page);
    // The last transaction handed out and the database's SCN, read again
    // from the header now (a transaction's number reaches the header before
    // any page it writes).
    uint32_t SuivanteMaintenant();
    uint32_t ScnMaintenant();
    QString Numero(uint32_t page) const
    {
        return page < Nombre ? QString::number(page)
                             : QStringLiteral("%1, au-delà des %2 pages du fichier").arg(page).arg(Nombre);
    }
    void Attendre(const Attendu& a) { FAttendus.append(a); }
    // A page of the structure at its place: named by the header's layout.
    void AttendreStructure(uint32_t page, GenrePage genre, uint32_t par = 0, GenrePage genrePar = GenrePage::Entete)
    {
        Attendre(Nommee(page, par, genre, genrePar));
    }
    void Transactions(uint32_t page, uint32_t rang, const QByteArray& b);
    void Generateurs(const QVector<std::pair<uint32_t, QByteArray>>& pages);
    bool VerifierContenu(uint32_t page, const QByteArray& b);
    void LireDonnees(uint32_t page, const QByteArray& b);
    void LireIndex(uint32_t page, const QByteArray& b);
    void LireBlob(uint32_t page, const QByteArray& b);
    static Resume Resumer(const QByteArray& b);
    // The page fits what the one naming it expects; empty, else why not.
    QString Ecart(const Attendu& a, const Resume& r) const;
    // « la page 12 (une page de pointeurs) », « RDB$PAGES », « la structure du fichier ».
    static QString Referent(const Attendu& a);
    // The page naming a still names it, read again now.
    bool NommeEncore(const Attendu& a);

    int FFd;
    const std::atomic<bool>* FAbandon;
    QHash<uint32_t, QByteArray> FInventaires; // the PIPs read, by rank
    uint32_t FParInventaire = 0;
    uint32_t FSuivante = 0;
    uint32_t FScn = 0;
    QVector<Ligne> FLignes;
    // What the content is checked against: each data page a pointer page
    // lists (its table and rank), the number of indexes of each table.
    QHash<uint32_t, std::pair<uint16_t, uint32_t>> FDonnees;
    QHash<uint16_t, uint16_t> FIndex;
    QVector<Attendu> FAttendus;
    std::vector<Resume> FResumes; // the whole file's pages, by number
};

bool Inspection::Lire(uint32_t page, QByteArray& b)
{
    if (page >= Nombre)
        return false;
    b.resize(qsizetype(Taille));
    const off_t debut = off_t(page) * off_t(Taille);
    qsizetype fait = 0;
    while (fait < b.size()) {
        const ssize_t n = ::pread(FFd, b.data() + fait, size_t(b.size() - fait), debut + fait);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        fait += n;
    }
    return true;
}

bool Inspection::LirePage(uint32_t page, GenrePage genre, QByteArray& b)
{
    if (page == 0 || page >= Nombre) {
        Dire(page, genre, QStringLiteral("elle est attendue à la page %1").arg(Numero(page)));
        return false;
    }
    if (!Lire(page, b)) {
        Dire(page, genre, QStringLiteral("elle ne se lit pas entière"));
        return false;
    }
    const uint8_t type = U8(b, 0);
    if (type != uint8_t(genre)) {
        Dire(page, genre, TypeLu(type));
        return false;
    }
    if (U32(b, TeteNumero) != page) {
        Dire(page, genre, QStringLiteral("elle se dit la page %1").arg(U32(b, TeteNumero)));
        return false;
    }
    return true;
}

uint32_t Inspection::SuivanteMaintenant()
{
    QByteArray b;
    if (Lire(0, b))
        FSuivante = std::max(FSuivante, U32(b, HdrSuivante));
    return FSuivante;
}

uint32_t Inspection::ScnMaintenant()
{
    QByteArray b;
    if (Lire(0, b))
        FScn = std::max(FScn, U32(b, TeteScn));
    return FScn;
}

bool Inspection::Entete(BilanPages& bilan)
{
    struct stat s {};
    if (::fstat(FFd, &s) != 0) {
        bilan.Raison = MessageSysteme(errno);
        return false;
    }
    QByteArray b(4096, '\0');
    if (::pread(FFd, b.data(), size_t(b.size()), 0) != ssize_t(b.size())) {
        // Shorter than the smallest page: no database.
        Dire(0, GenrePage::Entete, QStringLiteral("le fichier fait %1 octets, moins qu'une page").arg(qlonglong(s.st_size)));
        return false;
    }
    if (U8(b, 0) != uint8_t(GenrePage::Entete)) {
        Dire(0, GenrePage::Entete, QStringLiteral("elle porte le type %1").arg(U8(b, 0)));
        return false;
    }
    const uint16_t ods = U16(b, HdrOds);
    const uint32_t taille = U16(b, HdrTaillePage);
    if (taille != 4096 && taille != 8192 && taille != 16384 && taille != 32768) {
        Dire(0, GenrePage::Entete, QStringLiteral("elle donne des pages de %1 octets").arg(taille));
        return false;
    }
    // The header holds the major version with the Firebird flag (its minor apart).
    const int majeur = ods & ~DrapeauFirebird;
    if (!(ods & DrapeauFirebird) || majeur < OdsMajeur) {
        Dire(0, GenrePage::Entete, QStringLiteral("elle donne la structure 0x%1").arg(ods, 4, 16, QChar(u'0')));
        return false;
    }
    // A newer engine's structure is not read here: its engine says what it is.
    if (majeur != OdsMajeur) {
        bilan.Raison = QStringLiteral("structure %1 d'une autre version du moteur").arg(majeur);
        return false;
    }
    Taille = taille;
    if (U32(b, TeteNumero) != 0)
        Dire(0, GenrePage::Entete, QStringLiteral("elle se dit la page %1").arg(U32(b, TeteNumero)));
    if (qint64(s.st_size) % qint64(Taille) != 0)
        Dire(0, GenrePage::Entete,
             QStringLiteral("le fichier (%1 octets) s'arrête au milieu d'une page de %2 octets").arg(qlonglong(s.st_size)).arg(Taille));
    const qint64 n = qint64(s.st_size) / qint64(Taille);
    Nombre = uint32_t(std::min<qint64>(n, std::numeric_limits<uint32_t>::max()));
    const uint32_t pages = U32(b, HdrPages);
    if (pages == 0 || pages >= Nombre) {
        Dire(0, GenrePage::Entete, QStringLiteral("elle place la liste des pages (RDB$PAGES) à la page %1").arg(Numero(pages)));
        return false;
    }
    // Its body: this engine's only minor version, the oldest transactions
    // it keeps at or below the last one handed out, its clumplets ending
    // where it says.
    if (U16(b, HdrOdsMineur) != 0)
        Dire(0, GenrePage::Entete, QStringLiteral("elle donne la structure %1.%2").arg(majeur).arg(U16(b, HdrOdsMineur)));
    FSuivante = U32(b, HdrSuivante);
    FScn = U32(b, TeteScn);
    for (const auto& [decalage, nom] : {std::pair<int, const char*>{HdrPlusAncienne, "la plus ancienne transaction à suivre"},
                                        {HdrPlusAncienneActive, "la plus ancienne transaction active"},
                                        {HdrPlusAncienInstantane, "le plus ancien instantané"}})
        if (U32(b, decalage) > FSuivante)
            Dire(0, GenrePage::Entete,
                 QStringLiteral("%1 y est la %2, au-delà de la %3, la dernière donnée").arg(QString::fromUtf8(nom)).arg(U32(b, decalage)).arg(FSuivante));
    const int fin = U16(b, HdrFin);
    int o = HdrDonnees;
    while (o < fin && o + 1 < b.size() && U8(b, o) != 0)
        o += 2 + U8(b, o + 1);
    if (fin < HdrDonnees || fin > int(Taille) || o != fin)
        Dire(0, GenrePage::Entete, QStringLiteral("ses données finiraient à l'octet %1, ses blocs à l'octet %2").arg(fin).arg(o));
    Decrites.append({0, GenrePage::Entete, 0, 0});
    AttendreStructure(0, GenrePage::Entete);
    return true;
}

// Marked used in its inventory (a page the engine handed out); true when
// its inventory is not known.
bool Inspection::Utilisee(uint32_t page) const
{
    const uint32_t rang = page / FParInventaire;
    const auto it = FInventaires.constFind(rang);
    if (it == FInventaires.constEnd())
        return true;
    const uint32_t bit = page - rang * FParInventaire;
    return !(U8(*it, PipBits + int(bit / 8)) & (1u << (bit % 8)));
}

bool Inspection::UtiliseeMaintenant(uint32_t page)
{
    const uint32_t rang = page / FParInventaire;
    const auto it = FInventaires.find(rang);
    if (it == FInventaires.end())
        return true;
    QByteArray b;
    if (Lire(rang == 0 ? 1 : rang * FParInventaire - 1, b) && U8(b, 0) == uint8_t(GenrePage::Inventaire))
        *it = b;
    return Utilisee(page);
}

void Inspection::Inventaires()
{
    FParInventaire = (Taille - PipBits) * 8;
    for (uint32_t rang = 0;; ++rang) {
        const uint32_t page = rang == 0 ? 1 : rang * FParInventaire - 1;
        if (page >= Nombre)
            return;
        QByteArray b;
        // The next inventory, at its place once the file reaches it: in use
        // when the one before says so or when it is there already.
        if (rang > 0 && !Utilisee(page) && (!Lire(page, b) || U8(b, 0) == 0))
            return;
        if (!LirePage(page, GenrePage::Inventaire, b))
            return;
        const uint32_t min = U32(b, 16), etendue = U32(b, 20), utilisees = U32(b, 24);
        if (min > FParInventaire || etendue > FParInventaire || utilisees > FParInventaire) {
            Dire(page, GenrePage::Inventaire,
                 QStringLiteral("ses compteurs (%1, %2, %3) dépassent les %4 pages qu'elle décrit")
                     .arg(min).arg(etendue).arg(utilisees).arg(FParInventaire));
            return;
        }
        FInventaires.insert(rang, b);
        Decrites.append({page, GenrePage::Inventaire, 0, rang});
        AttendreStructure(page, GenrePage::Inventaire);
    }
}

void Inspection::Scns()
{
    // As many pages an SCN page as a page inventory counts over 32, so that
    // each inventory's span holds a whole number of them: fewer than its
    // slots could hold.
    const uint32_t parScn = FParInventaire / 32;
    for (uint32_t rang = 0;; ++rang) {
        const uint32_t page = rang == 0 ? 2 : rang * parScn;
        if (page >= Nombre)
            return;
        // One of a span the engine reached: the first, one written, or one
        // before a written page (the engine takes the pages of a span from
        // its first; the file's end may be room it made and left as zeros,
        // whatever an inventory says of it).
        QByteArray b;
        const bool atteinte = rang == 0 || (Lire(page, b) && U8(b, 0) != 0) || (Lire(page + 1, b) && U8(b, 0) != 0);
        if (!atteinte)
            continue;
        AttendreStructure(page, GenrePage::Scn);
        if (!LirePage(page, GenrePage::Scn, b))
            continue;
        if (U32(b, ScnRang) != rang) {
            Dire(page, GenrePage::Scn, QStringLiteral("elle se dit la %1e des pages SCN, à la place de la %2e").arg(U32(b, ScnRang)).arg(rang));
            continue;
        }
        // No page changed after the database's last SCN.
        for (uint32_t i = 0; i < parScn; ++i)
            if (const uint32_t scn = U32(b, ScnValeurs + 4 * int(i)); scn > FScn && scn > ScnMaintenant()) {
                Dire(page, GenrePage::Scn,
                     QStringLiteral("elle donne à la page %1 le numéro de changement %2, au-delà du %3 de l'en-tête")
                         .arg(page + i).arg(scn).arg(FScn));
                break;
            }
        Decrites.append({page, GenrePage::Scn, 0, rang});
    }
}

// RDB$PAGES (relation 0): its pointer pages from the header, its data
// pages, its rows (page, relation, rank, type).
void Inspection::RdbPages()
{
    QByteArray entete;
    if (!Lire(0, entete))
        return;
    const uint32_t capacite = (Taille - PpgPages) * 8 / 40;
    uint32_t page = U32(entete, HdrPages);
    uint32_t par = 0;
    GenrePage genrePar = GenrePage::Entete;
    QSet<uint32_t> vues;
    for (uint32_t rang = 0; page != 0; ++rang) {
        if (vues.contains(page)) {
            Dire(page, GenrePage::Pointeurs, QStringLiteral("la chaîne des pointeurs de RDB$PAGES revient sur elle"));
            return;
        }
        vues.insert(page);
        AttendreStructure(page, GenrePage::Pointeurs, par, genrePar);
        par = page;
        genrePar = GenrePage::Pointeurs;
        QByteArray p;
        if (!LirePage(page, GenrePage::Pointeurs, p))
            return;
        const uint16_t nombre = U16(p, PpgNombre);
        if (U16(p, PpgRelation) != 0 || U32(p, PpgRang) != rang || nombre > capacite) {
            Dire(page, GenrePage::Pointeurs,
                 QStringLiteral("pointeurs de RDB$PAGES : relation %1, rang %2, %3 pages (au plus %4)")
                     .arg(U16(p, PpgRelation)).arg(U32(p, PpgRang)).arg(nombre).arg(capacite));
            return;
        }
        Decrites.append({page, GenrePage::Pointeurs, 0, rang});
        for (int i = 0; i < nombre; ++i) {
            const uint32_t dp = U32(p, PpgPages + 4 * i);
            if (dp == 0)
                continue;
            FDonnees.insert(dp, {0, rang * capacite + uint32_t(i)});
            AttendreStructure(dp, GenrePage::Donnees, page, GenrePage::Pointeurs);
            QByteArray d;
            if (!LirePage(dp, GenrePage::Donnees, d))
                return;
            const uint16_t lignes = U16(d, DpgNombre);
            if (U16(d, DpgRelation) != 0 || DpgLignes + 4 * int(lignes) > int(Taille)) {
                Dire(dp, GenrePage::Donnees,
                     QStringLiteral("données de RDB$PAGES : relation %1, %2 lignes").arg(U16(d, DpgRelation)).arg(lignes));
                return;
            }
            for (int l = 0; l < lignes; ++l) {
                const uint16_t debut = U16(d, DpgLignes + 4 * l), longueur = U16(d, DpgLignes + 4 * l + 2);
                if (longueur == 0)
                    continue;
                if (debut < DpgLignes + 4 * lignes || int(debut) + longueur > int(Taille) || longueur <= RhdDonnees) {
                    Dire(dp, GenrePage::Donnees, QStringLiteral("la ligne %1 de RDB$PAGES déborde de sa page").arg(l));
                    return;
                }
                const uint16_t drapeaux = U16(d, debut + RhdDrapeaux);
                if (drapeaux & (RhdSupprime | RhdFragment | RhdIncomplet | RhdBlob))
                    continue;
                // A null byte, then page (4), relation (2), rank (4), type (2), aligned.
                const QByteArray r = Decompresser(d.constData() + debut + RhdDonnees, longueur - RhdDonnees, 64);
                if (r.size() < 18) {
                    Dire(dp, GenrePage::Donnees, QStringLiteral("la ligne %1 de RDB$PAGES ne se lit pas").arg(l));
                    return;
                }
                if (U8(r, 0) & 0x0F)
                    continue;
                FLignes.append({U32(r, 4), U16(r, 8), U32(r, 12), U16(r, 16)});
            }
        }
        page = U32(p, PpgSuivante);
    }
}

// A transaction inventory's states: none past the last transaction handed
// out (a page saying every transaction committed would have the engine take
// the changes of one in progress, or of none, for done).
void Inspection::Transactions(uint32_t page, uint32_t rang, const QByteArray& b)
{
    const uint64_t parPage = uint64_t(Taille - TipEtats) * 4;
    const uint64_t debut = uint64_t(rang) * parPage;
    const auto premiereApres = [&](uint64_t suivante) -> int64_t {
        for (uint64_t t = std::max(debut, suivante + 1); t < debut + parPage; ++t) {
            const uint64_t i = t - debut;
            if ((i % 4) == 0 && t + 4 <= debut + parPage) {
                // A whole byte at once.
                if (U8(b, TipEtats + int(i / 4)) == 0) {
                    t += 3;
                    continue;
                }
            }
            if ((U8(b, TipEtats + int(i / 4)) >> (2 * (i % 4))) & 3)
                return int64_t(t);
        }
        return -1;
    };
    if (premiereApres(FSuivante) < 0)
        return;
    const int64_t t = premiereApres(SuivanteMaintenant());
    if (t >= 0)
        Dire(page, GenrePage::Transactions,
             QStringLiteral("elle donne un état à la transaction %1, qui n'a pas commencé (la dernière donnée est la %2)").arg(t).arg(FSuivante));
}

// The generators' values: the first counts the generators ever made, none
// past it has a value, and none is below zero (each only ever goes up from
// where the schema started it).
void Inspection::Generateurs(const QVector<std::pair<uint32_t, QByteArray>>& pages)
{
    const uint32_t parPage = (Taille - GenValeurs) / 8;
    QVector<std::pair<uint32_t, QByteArray>> lues = pages;
    for (int essai = 0; essai < 2; ++essai) {
        int64_t crees = -1;
        for (const auto& [page, b] : lues)
            if (U32(b, GenRang) == 0)
                crees = I64(b, GenValeurs);
        QVector<ConstatPage> constats;
        for (const auto& [page, b] : lues) {
            const uint32_t rang = U32(b, GenRang);
            for (uint32_t i = 0; i < parPage; ++i) {
                const int64_t id = int64_t(rang) * parPage + i;
                const int64_t valeur = I64(b, GenValeurs + 8 * int(i));
                if (id == 0 && valeur < 0) {
                    constats.append({page, GenrePage::Generateurs, QStringLiteral("le compte des générateurs y vaut %1").arg(valeur)});
                    break;
                }
                if (id <= crees && valeur < 0) {
                    constats.append({page, GenrePage::Generateurs, QStringLiteral("le générateur %1 y vaut %2").arg(id).arg(valeur)});
                    break;
                }
                if (id > crees && crees >= 0 && valeur != 0) {
                    constats.append({page, GenrePage::Generateurs,
                                     QStringLiteral("le générateur %1, au-delà des %2 que le dossier a faits, y vaut %3").arg(id).arg(crees).arg(valeur)});
                    break;
                }
            }
        }
        if (constats.isEmpty())
            return;
        if (essai == 1) {
            Constats += constats;
            return;
        }
        // A generator made meanwhile takes its slot once counted: read again.
        for (auto& [page, b] : lues)
            if (!Lire(page, b))
                return;
    }
}

void Inspection::Structure()
{
    const uint32_t capacite = (Taille - PpgPages) * 8 / 40;
    // The next one of each chain, as RDB$PAGES lists it.
    std::map<std::tuple<uint16_t, uint16_t, uint32_t>, uint32_t> rangs;
    for (const Ligne& l : FLignes)
        rangs[{l.Genre, l.Relation, l.Sequence}] = l.Page;
    const auto suivante = [&](const Ligne& l) -> int64_t {
        const auto it = rangs.find({l.Genre, l.Relation, l.Sequence + 1});
        return it == rangs.end() ? -1 : int64_t(it->second);
    };
    QVector<std::pair<uint32_t, QByteArray>> generateurs;
    for (const Ligne& l : FLignes) {
        const GenrePage genre = GenrePage(l.Genre <= 10 ? l.Genre : 0);
        QByteArray b;
        switch (genre) {
        case GenrePage::Pointeurs:
        case GenrePage::RacineIndex:
        case GenrePage::Transactions:
        case GenrePage::Generateurs:
            if (!(genre == GenrePage::Pointeurs && l.Relation == 0)) {
                if (l.Page == 0 || l.Page >= Nombre) {
                    Dire(l.Page, genre, QStringLiteral("RDB$PAGES la place à la page %1").arg(Numero(l.Page)));
                    continue;
                }
                AttendreStructure(l.Page, genre, 0, GenrePage::Inconnu);
            }
            break;
        default:
            break;
        }
        switch (genre) {
        case GenrePage::Pointeurs: {
            if (l.Relation == 0)
                continue; // read with RDB$PAGES
            if (!LirePage(l.Page, genre, b))
                continue;
            const uint16_t nombre = U16(b, PpgNombre);
            const uint32_t apres = U32(b, PpgSuivante);
            const int64_t attendue = suivante(l);
            if (U16(b, PpgRelation) != l.Relation || U32(b, PpgRang) != l.Sequence || nombre > capacite) {
                Dire(l.Page, genre,
                     QStringLiteral("pointeurs de la relation %1 : elle se dit de la relation %2, au rang %3 (attendu %4), "
                                    "avec %5 pages (au plus %6)")
                         .arg(l.Relation).arg(U16(b, PpgRelation)).arg(U32(b, PpgRang)).arg(l.Sequence).arg(nombre).arg(capacite));
                continue;
            }
            if ((attendue < 0 && apres != 0) || (attendue >= 0 && apres != uint32_t(attendue))) {
                Dire(l.Page, genre,
                     QStringLiteral("pointeurs de la relation %1 : la suivante serait la page %2").arg(l.Relation).arg(Numero(apres)));
                continue;
            }
            bool bon = true;
            for (int i = 0; i < nombre && bon; ++i) {
                const uint32_t dp = U32(b, PpgPages + 4 * i);
                if (dp >= Nombre || (dp != 0 && dp < 3)) {
                    Dire(l.Page, genre,
                         QStringLiteral("pointeurs de la relation %1 : sa %2e page de données est la page %3").arg(l.Relation).arg(i + 1).arg(Numero(dp)));
                    bon = false;
                } else if (dp != 0 && FDonnees.contains(dp)) {
                    // One page holding two tables' rows, or one's twice.
                    Dire(l.Page, genre,
                         QStringLiteral("pointeurs de la relation %1 : sa %2e page de données, la page %3, est déjà celle de la relation %4")
                             .arg(l.Relation).arg(i + 1).arg(dp).arg(FDonnees.value(dp).first));
                    bon = false;
                } else if (dp != 0) {
                    const uint32_t rang = l.Sequence * capacite + uint32_t(i);
                    FDonnees.insert(dp, {l.Relation, rang});
                    Attendu a = Nommee(dp, l.Page, GenrePage::Donnees, GenrePage::Pointeurs);
                    a.Relation = l.Relation;
                    a.Rang = rang;
                    a.Compare = Attendu::Table | Attendu::RangDonnees;
                    Attendre(a);
                }
            }
            break;
        }
        case GenrePage::RacineIndex: {
            if (!LirePage(l.Page, genre, b))
                continue;
            const uint16_t nombre = U16(b, IrtRelation + 2);
            const int fin = IrtIndex + IrtTailleIndex * nombre;
            FIndex.insert(l.Relation, nombre);
            if (U16(b, IrtRelation) != l.Relation || fin > int(Taille)) {
                Dire(l.Page, genre,
                     QStringLiteral("racine des index de la relation %1 : elle se dit de la relation %2, avec %3 index")
                         .arg(l.Relation).arg(U16(b, IrtRelation)).arg(nombre));
                continue;
            }
            for (int i = 0; i < nombre; ++i) {
                const int o = IrtIndex + IrtTailleIndex * i;
                const uint32_t racine = U32(b, o);
                const uint16_t description = U16(b, o + 8);
                const uint8_t cles = U8(b, o + 10), drapeaux = U8(b, o + 11);
                if (racine == 0 || (drapeaux & IrtEnCreation))
                    continue;
                if (racine >= Nombre || racine < 3 || cles == 0 || cles > ClesMax || description < fin
                    || int(description) + IrtTailleCle * cles > int(Taille)) {
                    Dire(l.Page, genre,
                         QStringLiteral("racine des index de la relation %1 : l'index %2 part de la page %3, avec %4 clés décrites à "
                                        "l'octet %5")
                             .arg(l.Relation).arg(i).arg(Numero(racine)).arg(cles).arg(description));
                    break;
                }
                // Each key as the engine compares it: a known kind of key
                // (a number, a text of one collation…) and a selectivity
                // between 0 and 1.
                QString cle;
                for (int k = 0; k < cles && cle.isEmpty(); ++k) {
                    const int d = description + IrtTailleCle * k;
                    const uint16_t genreCle = U16(b, d + 2);
                    float selectivite = 0;
                    const uint32_t brute = U32(b, d + 4);
                    std::memcpy(&selectivite, &brute, sizeof selectivite);
                    if (!(genreCle <= IdxDernierGenre || (genreCle >= IdxPremierTexte && ((genreCle - IdxPremierTexte) & 0xFF) < 128))
                        || !(selectivite >= 0.0f && selectivite <= 1.0f))
                        cle = QStringLiteral("sa clé %1 est du genre %2, de sélectivité %3").arg(k + 1).arg(genreCle).arg(double(selectivite));
                }
                if (!cle.isEmpty()) {
                    Dire(l.Page, genre, QStringLiteral("racine des index de la relation %1 : l'index %2, %3").arg(l.Relation).arg(i).arg(cle));
                    break;
                }
                Attendu a = Nommee(racine, l.Page, GenrePage::Index, GenrePage::RacineIndex);
                a.Relation = l.Relation;
                a.Index = uint8_t(i);
                a.Compare = Attendu::Arbre;
                Attendre(a);
                QByteArray r;
                if (!LirePage(racine, GenrePage::Index, r))
                    break;
                // A root just split keeps its new right neighbour until the
                // index root page naming the new root reaches the disk (the
                // engine writes a page before any page pointing to it); it
                // never has a left one.
                if (U16(r, BtrRelation) != l.Relation || U8(r, BtrId) != i || U16(r, BtrLongueur) > Taille
                    || U16(r, BtrLongueur) < BtrNoeuds || U32(r, BtrSuivante) >= Nombre || U32(r, BtrPrecedente) != 0) {
                    Dire(racine, GenrePage::Index,
                         QStringLiteral("racine de l'index %1 de la relation %2 : elle se dit de l'index %3 de la relation %4, "
                                        "%5 octets, voisines %6 et %7")
                             .arg(i).arg(l.Relation).arg(U8(r, BtrId)).arg(U16(r, BtrRelation)).arg(U16(r, BtrLongueur))
                             .arg(U32(r, BtrPrecedente)).arg(U32(r, BtrSuivante)));
                    break;
                }
                Decrites.append({racine, GenrePage::Index, l.Relation, uint32_t(i)});
            }
            break;
        }
        case GenrePage::Transactions: {
            if (!LirePage(l.Page, genre, b))
                continue;
            const int64_t attendue = suivante(l);
            const uint32_t apres = U32(b, TipSuivante);
            if ((attendue < 0 && apres != 0) || (attendue >= 0 && apres != uint32_t(attendue)))
                Dire(l.Page, genre, QStringLiteral("la suivante serait la page %1").arg(Numero(apres)));
            else
                Transactions(l.Page, l.Sequence, b);
            break;
        }
        case GenrePage::Generateurs:
            if (!LirePage(l.Page, genre, b))
                continue;
            if (U32(b, GenRang) != l.Sequence)
                Dire(l.Page, genre, QStringLiteral("elle se dit la %1e page des générateurs, à la place de la %2e").arg(U32(b, GenRang)).arg(l.Sequence));
            else
                generateurs.append({l.Page, b});
            break;
        default:
            continue;
        }
        Decrites.append({l.Page, genre, l.Relation, l.Sequence});
    }
    Generateurs(generateurs);
}

Resume Inspection::Resumer(const QByteArray& b)
{
    Resume r;
    r.Type = U8(b, 0);
    r.Drapeaux = U8(b, TeteDrapeaux);
    switch (GenrePage(r.Type)) {
    case GenrePage::Donnees:
        r.Relation = U16(b, DpgRelation);
        r.Rang = U32(b, DpgRang);
        break;
    case GenrePage::Index:
        r.Relation = U16(b, BtrRelation);
        r.Index = U8(b, BtrId);
        r.Niveau = U8(b, BtrNiveau);
        break;
    case GenrePage::Blob:
        r.Tete = U32(b, BlpTete);
        r.Rang = U32(b, BlpRang);
        break;
    default:
        break;
    }
    return r;
}

bool Inspection::VerifierContenu(uint32_t page, const QByteArray& b)
{
    const uint8_t type = U8(b, 0);
    // Never written, or free: nothing an engine reads.
    if (type == 0)
        return true;
    if (type > uint8_t(GenrePage::Scn)) {
        Dire(page, GenrePage::Inconnu, QStringLiteral("elle porte le type %1, qu'aucune page n'a").arg(type));
        return false;
    }
    const GenrePage genre = GenrePage(type);
    if (U32(b, TeteNumero) != page) {
        Dire(page, genre, QStringLiteral("elle se dit la page %1").arg(U32(b, TeteNumero)));
        return false;
    }
    switch (genre) {
    case GenrePage::Donnees: {
        const uint16_t lignes = U16(b, DpgNombre);
        const int debutLignes = DpgLignes + 4 * int(lignes);
        const auto it = FDonnees.constFind(page);
        if (debutLignes > int(Taille)
            || (it != FDonnees.constEnd() && (U16(b, DpgRelation) != it->first || U32(b, DpgRang) != it->second))) {
            Dire(page, genre,
                 QStringLiteral("elle se dit de la relation %1 au rang %2, avec %3 lignes").arg(U16(b, DpgRelation)).arg(U32(b, DpgRang)).arg(lignes));
            return false;
        }
        for (int l = 0; l < lignes; ++l) {
            const uint16_t debut = U16(b, DpgLignes + 4 * l), longueur = U16(b, DpgLignes + 4 * l + 2);
            if (longueur != 0 && (debut < debutLignes || int(debut) + longueur > int(Taille))) {
                Dire(page, genre, QStringLiteral("sa ligne %1 déborde de la page (octet %2, %3 octets)").arg(l).arg(debut).arg(longueur));
                return false;
            }
        }
        return true;
    }
    case GenrePage::Index: {
        if (U8(b, TeteDrapeaux) & BtrLiberee)
            return true;
        const uint16_t relation = U16(b, BtrRelation);
        const auto index = FIndex.constFind(relation);
        const uint16_t longueur = U16(b, BtrLongueur);
        if (index == FIndex.constEnd() || U8(b, BtrId) >= *index || longueur < BtrNoeuds || longueur > Taille
            || U32(b, BtrSuivante) >= Nombre || U32(b, BtrPrecedente) >= Nombre || U16(b, BtrTailleSauts) > longueur) {
            Dire(page, genre,
                 QStringLiteral("elle se dit de l'index %1 de la relation %2, %3 octets, voisines %4 et %5")
                     .arg(U8(b, BtrId)).arg(relation).arg(longueur).arg(U32(b, BtrPrecedente)).arg(U32(b, BtrSuivante)));
            return false;
        }
        return true;
    }
    case GenrePage::Blob: {
        const uint32_t tete = U32(b, BlpTete);
        const uint16_t longueur = U16(b, BlpLongueur);
        if (tete >= Nombre || tete < 3 || longueur > Taille - BlpDonnees) {
            Dire(page, genre, QStringLiteral("elle se dit d'un blob commencé page %1, avec %2 octets").arg(Numero(tete)).arg(longueur));
            return false;
        }
        if (U8(b, TeteDrapeaux) & BlpPointeurs)
            for (int i = 0; i < longueur / 4; ++i)
                if (const uint32_t suite = U32(b, BlpDonnees + 4 * i); suite >= Nombre || suite < 3) {
                    Dire(page, genre, QStringLiteral("sa %1e page de blob serait la page %2").arg(i + 1).arg(Numero(suite)));
                    return false;
                }
        return true;
    }
    default:
        // Those of the structure were read with it.
        return true;
    }
}

// A data page in use, record by record: each header as the engine writes
// it (known flags, a transaction already handed out, pages within the
// file), the rest of a long record and a blob's pages named.
void Inspection::LireDonnees(uint32_t page, const QByteArray& b)
{
    const uint16_t relation = U16(b, DpgRelation);
    const uint16_t lignes = U16(b, DpgNombre);
    for (int l = 0; l < lignes; ++l) {
        const uint16_t debut = U16(b, DpgLignes + 4 * l), longueur = U16(b, DpgLignes + 4 * l + 2);
        if (longueur == 0)
            continue;
        const auto dire = [&](const QString& texte) { Dire(page, GenrePage::Donnees, QStringLiteral("sa ligne %1 ").arg(l) + texte); };
        if (longueur < RhdDonnees) {
            dire(QStringLiteral("fait %1 octets, moins que son en-tête").arg(longueur));
            return;
        }
        const uint16_t drapeaux = U16(b, debut + RhdDrapeaux);
        if ((drapeaux & ~RhdConnus) || (drapeaux & RhdAbime)) {
            dire(QStringLiteral("porte les drapeaux 0x%1").arg(drapeaux, 4, 16, QChar(u'0')));
            return;
        }
        if (drapeaux & RhdBlob) {
            const uint8_t niveau = U8(b, debut + BlhNiveau);
            if (niveau > 2 || (niveau > 0 && longueur < BlhPages + 4)) {
                dire(QStringLiteral("est un blob de niveau %1 en %2 octets").arg(niveau).arg(longueur));
                return;
            }
            if (niveau == 0)
                continue;
            const uint32_t tete = U32(b, debut);
            for (int k = 0; k < (longueur - BlhPages) / 4; ++k) {
                const uint32_t bp = U32(b, debut + BlhPages + 4 * k);
                if (bp < 3 || bp >= Nombre) {
                    dire(QStringLiteral("est un blob dont la %1e page serait la page %2").arg(k + 1).arg(Numero(bp)));
                    return;
                }
                Attendu a = Nommee(bp, page, GenrePage::Blob, GenrePage::Donnees);
                a.Tete = tete;
                a.Rang = uint32_t(k);
                a.Compare = Attendu::DuBlob | (niveau == 1 ? Attendu::RangBlob : Attendu::Rien);
                Attendre(a);
            }
            continue;
        }
        if (drapeaux & RhdFragment)
            continue; // the rest of a record: its head says the rest
        const uint32_t transaction = U32(b, debut);
        if (transaction > FSuivante && transaction > SuivanteMaintenant()) {
            dire(QStringLiteral("serait de la transaction %1, au-delà de la %2, la dernière donnée").arg(transaction).arg(FSuivante));
            return;
        }
        if (const uint32_t avant = U32(b, debut + RhdBPage); avant >= Nombre || (avant != 0 && avant < 3)) {
            dire(QStringLiteral("renvoie sa version précédente à la page %1").arg(Numero(avant)));
            return;
        }
        if (drapeaux & RhdIncomplet) {
            const uint32_t suite = longueur >= RhdfTaille ? U32(b, debut + RhdfSuite) : 0;
            if (suite < 3 || suite >= Nombre) {
                dire(QStringLiteral("continue à la page %1").arg(Numero(suite)));
                return;
            }
            Attendu a = Nommee(suite, page, GenrePage::Donnees, GenrePage::Donnees);
            a.Relation = relation;
            a.Compare = Attendu::Table;
            Attendre(a);
        }
    }
}

// An index page in use, node by node as the engine packs them (flags and
// record number, the child page above the leaves, the prefix and length of
// the key, its bytes), ending where the page says with the mark of the end
// of its level or of the page; the children and the right neighbour named.
void Inspection::LireIndex(uint32_t page, const QByteArray& b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const int longueur = U16(b, BtrLongueur);
    const int niveau = U8(b, BtrNiveau);
    const uint32_t voisine = U32(b, BtrSuivante);
    const auto reference = [&](uint32_t cible, uint8_t niveauCible) {
        Attendu a = Nommee(cible, page, GenrePage::Index, GenrePage::Index);
        a.Relation = U16(b, BtrRelation);
        a.Index = U8(b, BtrId);
        a.Niveau = niveauCible;
        a.Compare = Attendu::Arbre | Attendu::NiveauArbre;
        Attendre(a);
    };
    if (voisine != 0)
        reference(voisine, uint8_t(niveau));
    int i = BtrNoeuds + U16(b, BtrTailleSauts);
    int cle = 0; // the previous key's length
    const auto faute = [&](const QString& texte) {
        Dire(page, GenrePage::Index, QStringLiteral("son nœud à l'octet %1 ").arg(i) + texte);
    };
    // A varying number: 7 bits a byte, the high bit saying one more follows.
    const auto lire = [&](int& o, int bits, uint64_t& v) {
        v = 0;
        for (int decalage = 0; decalage < bits; decalage += 7) {
            if (o >= longueur)
                return false;
            const uint8_t c = p[o++];
            v |= uint64_t(c & 0x7F) << decalage;
            if (!(c & 0x80))
                return true;
        }
        return true;
    };
    for (bool premier = true;; premier = false) {
        if (i >= longueur) {
            faute(QStringLiteral("dépasse les %1 octets de la page").arg(longueur));
            return;
        }
        int o = i;
        const uint8_t tete = p[o++];
        const int genre = tete >> 5;
        constexpr int FinNiveau = 1, FinPage = 2, SansPrefixeNiLongueur = 3, SansLongueur = 4, LongueurUn = 5;
        if (genre == FinNiveau) {
            if (o != longueur || voisine != 0)
                faute(QStringLiteral("finit le niveau à l'octet %1 d'une page de %2 octets, voisine %3").arg(o).arg(longueur).arg(voisine));
            return;
        }
        if (genre > LongueurUn) {
            faute(QStringLiteral("porte le genre %1").arg(genre));
            return;
        }
        uint64_t numero = 0, enfant = 0, prefixe = 0, taille = 0;
        if (!lire(o, 35, numero) || (niveau > 0 && !lire(o, 32, enfant))) {
            faute(QStringLiteral("ne se lit pas"));
            return;
        }
        if (genre != SansPrefixeNiLongueur && !lire(o, 14, prefixe)) {
            faute(QStringLiteral("ne se lit pas"));
            return;
        }
        if (genre == SansLongueur || genre == SansPrefixeNiLongueur)
            taille = 0;
        else if (genre == LongueurUn)
            taille = 1;
        else if (!lire(o, 14, taille)) {
            faute(QStringLiteral("ne se lit pas"));
            return;
        }
        if (prefixe > uint64_t(cle) || (premier && prefixe != 0) || o + int(taille) > longueur
            || prefixe + taille > uint64_t(Taille)) {
            faute(QStringLiteral("reprend %1 octets d'une clé de %2 et en ajoute %3").arg(prefixe).arg(cle).arg(taille));
            return;
        }
        if (niveau > 0) {
            if (enfant < 3 || enfant >= Nombre) {
                faute(QStringLiteral("renvoie à la page %1").arg(Numero(uint32_t(std::min<uint64_t>(enfant, UINT32_MAX)))));
                return;
            }
            reference(uint32_t(enfant), uint8_t(niveau - 1));
        }
        cle = int(prefixe + taille);
        o += int(taille);
        if (genre == FinPage) {
            if (o != longueur || voisine == 0)
                faute(QStringLiteral("finit la page à l'octet %1 d'une page de %2 octets, voisine %3").arg(o).arg(longueur).arg(voisine));
            return;
        }
        i = o;
    }
}

// A blob's page of pointers names the pages of the blob.
void Inspection::LireBlob(uint32_t page, const QByteArray& b)
{
    if (!(U8(b, TeteDrapeaux) & BlpPointeurs))
        return;
    for (int i = 0; i < U16(b, BlpLongueur) / 4; ++i) {
        Attendu a = Nommee(U32(b, BlpDonnees + 4 * i), page, GenrePage::Blob, GenrePage::Blob);
        a.Tete = U32(b, BlpTete);
        a.Compare = Attendu::DuBlob;
        Attendre(a);
    }
}

void Inspection::Contenu()
{
    constexpr uint32_t ParLecture = 128;
    FResumes.assign(Nombre, Resume{});
    QByteArray bloc;
    QByteArray page;
    for (uint32_t debut = 0; debut < Nombre && !Abandonnee(); debut += ParLecture) {
        const uint32_t n = std::min(ParLecture, Nombre - debut);
        bloc.resize(qsizetype(n) * Taille);
        qsizetype fait = 0;
        while (fait < bloc.size()) {
            const ssize_t lu = ::pread(FFd, bloc.data() + fait, size_t(bloc.size() - fait), off_t(debut) * Taille + fait);
            if (lu < 0 && errno == EINTR)
                continue;
            if (lu <= 0)
                break;
            fait += lu;
        }
        for (uint32_t i = 0; i < n && qsizetype(i + 1) * Taille <= fait; ++i) {
            const uint32_t numero = debut + i;
            page = QByteArray::fromRawData(bloc.constData() + qsizetype(i) * Taille, qsizetype(Taille));
            FResumes[numero] = Resumer(page);
            if (!VerifierContenu(numero, page) || !Utilisee(numero))
                continue;
            // A page in use is read whole: what the engine will follow.
            switch (GenrePage(U8(page, 0))) {
            case GenrePage::Donnees:
                LireDonnees(numero, page);
                break;
            case GenrePage::Index:
                if (!(U8(page, TeteDrapeaux) & BtrLiberee))
                    LireIndex(numero, page);
                break;
            case GenrePage::Blob:
                LireBlob(numero, page);
                break;
            default:
                break;
            }
        }
    }
}

QString Inspection::Referent(const Attendu& a)
{
    if (a.Par != 0)
        return QStringLiteral("la page %1 (%2)").arg(a.Par).arg(NomGenrePage(a.GenrePar));
    return a.GenrePar == GenrePage::Entete ? QStringLiteral("la structure du fichier") : QStringLiteral("RDB$PAGES");
}

QString Inspection::Ecart(const Attendu& a, const Resume& r) const
{
    const QString comme = QStringLiteral(", or %1 la nomme").arg(Referent(a));
    if (r.Type != uint8_t(a.Genre))
        return TypeLu(r.Type) + comme;
    if (((a.Compare & Attendu::Table) && r.Relation != a.Relation) || ((a.Compare & Attendu::RangDonnees) && r.Rang != a.Rang))
        return QStringLiteral("elle se dit de la relation %1 au rang %2").arg(r.Relation).arg(r.Rang) + comme
               + QStringLiteral(" pour la relation %1").arg(a.Relation);
    if ((a.Compare & Attendu::Arbre) && (r.Relation != a.Relation || r.Index != a.Index || ((a.Compare & Attendu::NiveauArbre) && r.Niveau != a.Niveau)))
        return QStringLiteral("elle se dit du niveau %1 de l'index %2 de la relation %3").arg(r.Niveau).arg(r.Index).arg(r.Relation) + comme
               + QStringLiteral(" au niveau %1 de l'index %2 de la relation %3").arg(a.Niveau).arg(a.Index).arg(a.Relation);
    if (((a.Compare & Attendu::DuBlob) && r.Tete != a.Tete) || ((a.Compare & Attendu::RangBlob) && r.Rang != a.Rang))
        return QStringLiteral("elle se dit de rang %1 dans le blob commencé page %2").arg(r.Rang).arg(r.Tete) + comme
               + QStringLiteral(" au rang %1 de celui de la page %2").arg(a.Rang).arg(a.Tete);
    return {};
}

bool Inspection::NommeEncore(const Attendu& a)
{
    if (a.Par == 0)
        return true; // the file's layout, or RDB$PAGES read again with the structure
    QByteArray b;
    if (!Lire(a.Par, b) || U8(b, 0) != uint8_t(a.GenrePar) || U32(b, TeteNumero) != a.Par)
        return false;
    switch (a.GenrePar) {
    case GenrePage::Pointeurs:
        for (int i = 0; i < std::min<int>(U16(b, PpgNombre), int(Taille - PpgPages) / 4); ++i)
            if (U32(b, PpgPages + 4 * i) == a.Page)
                return true;
        return false;
    case GenrePage::RacineIndex:
        for (int i = 0; i < U16(b, IrtRelation + 2) && IrtIndex + IrtTailleIndex * (i + 1) <= int(Taille); ++i)
            if (U32(b, IrtIndex + IrtTailleIndex * i) == a.Page)
                return true;
        return false;
    case GenrePage::Donnees:
    case GenrePage::Index:
    case GenrePage::Blob: {
        // What the page names now, read as the scan reads it.
        QVector<Attendu> attendus;
        QVector<ConstatPage> constats;
        std::swap(attendus, FAttendus);
        std::swap(constats, Constats);
        if (a.GenrePar == GenrePage::Donnees)
            LireDonnees(a.Par, b);
        else if (a.GenrePar == GenrePage::Index)
            LireIndex(a.Par, b);
        else
            LireBlob(a.Par, b);
        std::swap(attendus, FAttendus);
        std::swap(constats, Constats);
        for (const Attendu& x : attendus)
            if (x.Page == a.Page)
                return true;
        return false;
    }
    default:
        return true;
    }
}

void Inspection::References(bool entier)
{
    QByteArray b;
    QSet<uint32_t> dites; // a page named by several is said once
    for (const Attendu& a : FAttendus) {
        if (a.Page >= Nombre || dites.contains(a.Page))
            continue; // said where it was named, or already
        // The page as read with the file; read again now when it differs
        // (an engine writes a page before any page naming it).
        QString ecart = entier ? Ecart(a, FResumes[a.Page]) : QString();
        if (!ecart.isEmpty() && Lire(a.Page, b)) {
            FResumes[a.Page] = Resumer(b);
            ecart = Ecart(a, FResumes[a.Page]);
        }
        const bool libre = ecart.isEmpty() && !Utilisee(a.Page) && !UtiliseeMaintenant(a.Page);
        if (libre)
            ecart = QStringLiteral("elle est marquée libre dans l'inventaire des pages, or %1 la nomme").arg(Referent(a));
        // A page freed meanwhile is named no more by the page that named it
        // when it was read (an engine clears the pointer to a page before it
        // frees it, then may take it again for anything).
        if (ecart.isEmpty() || !NommeEncore(a))
            continue;
        Constats.append({a.Page, a.Genre, ecart, libre});
        dites.insert(a.Page);
    }
}

// One pass over the file; false when it is not read as a database of this
// structure (bilan says why, or holds the finding that stopped it). Whole:
// every page of its content besides.
bool Inspecter(int fd, BilanPages& bilan, QVector<PageDecrite>* decrites, bool entier = false,
               const std::atomic<bool>* abandon = nullptr, uint32_t* taille = nullptr)
{
    Inspection i(fd, abandon);
    if (i.Entete(bilan)) {
        i.Inventaires();
        i.Scns();
        i.RdbPages();
        if (i.Constats.isEmpty())
            i.Structure();
        if (entier && i.Constats.isEmpty())
            i.Contenu();
        if (i.Constats.isEmpty() && !i.Abandonnee())
            i.References(entier);
    }
    bilan.Constats = i.Constats;
    if (decrites)
        *decrites = i.Decrites;
    if (taille)
        *taille = i.Taille;
    if (i.Abandonnee())
        return false;
    return i.Taille > 0 || !i.Constats.isEmpty();
}

} // namespace

QString NomGenrePage(GenrePage genre)
{
    switch (genre) {
    case GenrePage::Entete: return QStringLiteral("l'en-tête");
    case GenrePage::Inventaire: return QStringLiteral("l'inventaire des pages");
    case GenrePage::Transactions: return QStringLiteral("l'inventaire des transactions");
    case GenrePage::Pointeurs: return QStringLiteral("une page de pointeurs");
    case GenrePage::Donnees: return QStringLiteral("une page de données");
    case GenrePage::RacineIndex: return QStringLiteral("la racine des index");
    case GenrePage::Index: return QStringLiteral("une page d'index");
    case GenrePage::Blob: return QStringLiteral("une page de blob");
    case GenrePage::Generateurs: return QStringLiteral("une page des générateurs");
    case GenrePage::Scn: return QStringLiteral("une page SCN");
    case GenrePage::Inconnu: break;
    }
    return QStringLiteral("une page");
}

QString BilanPages::Texte() const
{
    // A page inventory gone bad names hundreds of pages: the first ones say it.
    constexpr int Plafond = 40;
    QStringList l;
    for (const ConstatPage& c : Constats) {
        if (l.size() == Plafond) {
            l << QStringLiteral("… et %1 pages de plus").arg(Constats.size() - Plafond);
            break;
        }
        l << QStringLiteral("page %1 (%2) : %3").arg(c.Page).arg(NomGenrePage(c.Genre), c.Texte);
    }
    return l.join(u'\n');
}

BilanPages InspecterPages(const QString& fichier, PorteePages portee, const std::atomic<bool>* abandon)
{
    BilanPages bilan;
    int fd = -1;
    if (OuvrirFichierOrdinaire(fichier, std::numeric_limits<qint64>::max(), fd, bilan.Raison) != ilLu)
        return bilan;
    const bool entier = portee == PorteePages::Entier;
    uint32_t taille = 0;
    if (!Inspecter(fd, bilan, nullptr, entier, abandon, &taille)) {
        bilan.Constats.clear();
        ::close(fd);
        return bilan;
    }
    // A file an engine writes meanwhile frees pages and takes them again for
    // another table, index or blob, and grows: a page found wrong may have
    // been read half way through a change. The file is read once more a
    // moment later, and only what both passes find is said.
    if (bilan.Abimee()) {
        QThread::msleep(50);
        BilanPages encore;
        if (!Inspecter(fd, encore, nullptr, entier, abandon)) {
            bilan.Constats.clear();
            ::close(fd);
            return bilan;
        }
        QVector<ConstatPage> gardes;
        for (const ConstatPage& c : bilan.Constats)
            for (const ConstatPage& d : encore.Constats)
                if (c.Page == d.Page && c.Genre == d.Genre) {
                    gardes << d;
                    break;
                }
        bilan.Constats = gardes;
    }
    ::close(fd);
    bilan.Lu = true;
    // The inventory that hands out pages in use is said first, then each page.
    if (taille > PipBits) {
        const uint32_t parInventaire = (taille - PipBits) * 8;
        std::map<uint32_t, std::pair<int, uint32_t>> libres; // by inventory: how many, the first
        for (const ConstatPage& c : bilan.Constats)
            if (c.MarqueeLibre) {
                auto& [nombre, premiere] = libres[c.Page / parInventaire];
                if (nombre++ == 0)
                    premiere = c.Page;
            }
        QVector<ConstatPage> inventaires;
        for (const auto& [rang, compte] : libres)
            inventaires.append({rang == 0 ? 1 : rang * parInventaire - 1, GenrePage::Inventaire,
                                QStringLiteral("elle marque libres %1 pages que le fichier emploie (la première, page %2)")
                                    .arg(compte.first)
                                    .arg(compte.second)});
        bilan.Constats = inventaires + bilan.Constats;
    }
    return bilan;
}

QVector<PageDecrite> PagesDeStructure(const QString& fichier)
{
    BilanPages bilan;
    int fd = -1;
    QVector<PageDecrite> r;
    if (OuvrirFichierOrdinaire(fichier, std::numeric_limits<qint64>::max(), fd, bilan.Raison) != ilLu)
        return r;
    Inspecter(fd, bilan, &r);
    ::close(fd);
    return r;
}

} // namespace zov::fb
