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
// 0) and its own number (offset 12).
constexpr int OdsMajeur = 12;
constexpr uint16_t DrapeauFirebird = 0x8000;
constexpr int TeteNumero = 12;

// Header page.
constexpr int HdrTaillePage = 16;
constexpr int HdrOds = 18;
constexpr int HdrPages = 20; // RDB$PAGES' first pointer page

// Page inventory: pip_min, pip_extent, pip_used, then one bit a page (1: free).
constexpr int PipBits = 28;
// SCN page: its rank among them, then one SCN a page.
constexpr int ScnRang = 16;
// Transaction inventory: the next one.
constexpr int TipSuivante = 16;
// Generator page: its rank among them.
constexpr int GenRang = 16;
// Pointer page: rank, next, count, relation, then the data pages, then a
// byte of fill bits a data page.
constexpr int PpgRang = 16;
constexpr int PpgSuivante = 20;
constexpr int PpgNombre = 24;
constexpr int PpgRelation = 26;
constexpr int PpgPages = 32;
// Data page: rank, relation, count, then (offset, length) a record.
constexpr int DpgRelation = 20;
constexpr int DpgNombre = 22;
constexpr int DpgLignes = 24;
// Index root: relation, count, then 12 bytes an index (root, transaction,
// description's offset, keys, flags), each key's description 8 bytes.
constexpr int IrtRelation = 16;
constexpr int IrtNombre = 18;
constexpr int IrtIndex = 20;
constexpr int IrtTailleIndex = 12;
constexpr int IrtTailleCle = 8;
constexpr uint8_t IrtEnCreation = 4;
constexpr int ClesMax = 16;
// B-tree page.
constexpr int BtrSuivante = 16;
constexpr int BtrPrecedente = 20;
constexpr int BtrRelation = 28;
constexpr int BtrLongueur = 30;
constexpr int BtrId = 32;
constexpr int BtrNoeuds = 39;
// A record: its header (transaction, back page, back line, flags, format).
constexpr int RhdDrapeaux = 10;
constexpr int RhdDonnees = 13;
constexpr uint16_t RhdSupprime = 1, RhdFragment = 4, RhdIncomplet = 8, RhdBlob = 16;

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

struct Ligne {
    uint32_t Page = 0;
    uint16_t Relation = 0;
    uint32_t Sequence = 0;
    uint16_t Genre = 0;
};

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
    // structure said (its table's pointer pages, its indexes); the pages
    // found wrong, for a second reading.
    QVector<uint32_t> Contenu();
    // One page of the file's content, as Contenu checks it; false, said.
    bool VerifierContenu(uint32_t page, const QByteArray& b);

    QVector<ConstatPage> Constats;
    QVector<PageDecrite> Decrites;
    uint32_t Taille = 0;
    uint32_t Nombre = 0;

private:
    bool Lire(uint32_t page, QByteArray& b);
    void Dire(uint32_t page, GenrePage genre, const QString& texte) { Constats.append({page, genre, texte}); }
    // The page read with the type and number it must carry; false, said, otherwise.
    bool LirePage(uint32_t page, GenrePage genre, QByteArray& b);
    bool Utilisee(uint32_t page);
    QString Numero(uint32_t page) const
    {
        return page < Nombre ? QString::number(page)
                             : QStringLiteral("%1, au-delà des %2 pages du fichier").arg(page).arg(Nombre);
    }

    int FFd;
    const std::atomic<bool>* FAbandon;
    QHash<uint32_t, QByteArray> FInventaires; // the PIPs read, by rank
    uint32_t FParInventaire = 0;
    QVector<Ligne> FLignes;
    // What the content is checked against: each data page a pointer page
    // lists (its table and rank), the number of indexes of each table.
    QHash<uint32_t, std::pair<uint16_t, uint32_t>> FDonnees;
    QHash<uint16_t, uint16_t> FIndex;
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
        Dire(page, genre,
             QStringLiteral("elle porte le type %1 (%2)").arg(type).arg(type <= 10 ? NomGenrePage(GenrePage(type)) : QStringLiteral("aucun")));
        return false;
    }
    if (U32(b, TeteNumero) != page) {
        Dire(page, genre, QStringLiteral("elle se dit la page %1").arg(U32(b, TeteNumero)));
        return false;
    }
    return true;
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
    Decrites.append({0, GenrePage::Entete, 0, 0});
    return true;
}

// Marked used in its inventory (a page the engine handed out); true when
// its inventory is not known.
bool Inspection::Utilisee(uint32_t page)
{
    const uint32_t rang = page / FParInventaire;
    const auto it = FInventaires.constFind(rang);
    if (it == FInventaires.constEnd())
        return true;
    const uint32_t bit = page - rang * FParInventaire;
    return !(U8(*it, PipBits + int(bit / 8)) & (1u << (bit % 8)));
}

void Inspection::Inventaires()
{
    FParInventaire = (Taille - PipBits) * 8;
    for (uint32_t rang = 0;; ++rang) {
        const uint32_t page = rang == 0 ? 1 : rang * FParInventaire - 1;
        if (page >= Nombre || (rang > 0 && !Utilisee(page)))
            return;
        QByteArray b;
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
        if (!Utilisee(page))
            continue;
        QByteArray b;
        if (!LirePage(page, GenrePage::Scn, b))
            continue;
        if (U32(b, ScnRang) != rang) {
            Dire(page, GenrePage::Scn, QStringLiteral("elle se dit la %1e des pages SCN, à la place de la %2e").arg(U32(b, ScnRang)).arg(rang));
            continue;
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
    QSet<uint32_t> vues;
    for (uint32_t rang = 0; page != 0; ++rang) {
        if (vues.contains(page)) {
            Dire(page, GenrePage::Pointeurs, QStringLiteral("la chaîne des pointeurs de RDB$PAGES revient sur elle"));
            return;
        }
        vues.insert(page);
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
    for (const Ligne& l : FLignes) {
        const GenrePage genre = GenrePage(l.Genre <= 10 ? l.Genre : 0);
        QByteArray b;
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
                } else if (dp != 0) {
                    FDonnees.insert(dp, {l.Relation, l.Sequence * capacite + uint32_t(i)});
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
            break;
        }
        case GenrePage::Generateurs:
            if (!LirePage(l.Page, genre, b))
                continue;
            if (U32(b, GenRang) != l.Sequence)
                Dire(l.Page, genre, QStringLiteral("elle se dit la %1e page des générateurs, à la place de la %2e").arg(U32(b, GenRang)).arg(l.Sequence));
            break;
        default:
            continue;
        }
        Decrites.append({l.Page, genre, l.Relation, l.Sequence});
    }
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
            || (it != FDonnees.constEnd() && (U16(b, DpgRelation) != it->first || U32(b, 16) != it->second))) {
            Dire(page, genre,
                 QStringLiteral("elle se dit de la relation %1 au rang %2, avec %3 lignes").arg(U16(b, DpgRelation)).arg(U32(b, 16)).arg(lignes));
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
        constexpr uint8_t Liberee = 32;
        if (U8(b, 1) & Liberee)
            return true;
        const uint16_t relation = U16(b, BtrRelation);
        const auto index = FIndex.constFind(relation);
        const uint16_t longueur = U16(b, BtrLongueur);
        if (index == FIndex.constEnd() || U8(b, BtrId) >= *index || longueur < BtrNoeuds || longueur > Taille
            || U32(b, BtrSuivante) >= Nombre || U32(b, BtrPrecedente) >= Nombre || U16(b, 36) > longueur) {
            Dire(page, genre,
                 QStringLiteral("elle se dit de l'index %1 de la relation %2, %3 octets, voisines %4 et %5")
                     .arg(U8(b, BtrId)).arg(relation).arg(longueur).arg(U32(b, BtrPrecedente)).arg(U32(b, BtrSuivante)));
            return false;
        }
        return true;
    }
    case GenrePage::Blob: {
        constexpr uint8_t Pointeurs = 1;
        const uint32_t tete = U32(b, 16);
        const uint16_t longueur = U16(b, 24);
        // Its bytes follow its header (28 bytes).
        if (tete >= Nombre || tete < 3 || longueur > Taille - 28) {
            Dire(page, genre, QStringLiteral("elle se dit d'un blob commencé page %1, avec %2 octets").arg(Numero(tete)).arg(longueur));
            return false;
        }
        if (U8(b, 1) & Pointeurs)
            for (int i = 0; i < longueur / 4; ++i)
                if (const uint32_t suite = U32(b, 28 + 4 * i); suite >= Nombre || suite < 3) {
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

QVector<uint32_t> Inspection::Contenu()
{
    QVector<uint32_t> fautes;
    constexpr uint32_t ParLecture = 128;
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
            page = QByteArray::fromRawData(bloc.constData() + qsizetype(i) * Taille, qsizetype(Taille));
            if (!VerifierContenu(debut + i, page))
                fautes << debut + i;
        }
    }
    return fautes;
}

// One pass over the file; false when it is not read as a database of this
// structure (bilan says why, or holds the finding that stopped it). Whole:
// every page of its content besides, each page found wrong read again a
// moment later with the structure (a page an engine was writing then reads
// whole); contenu receives the number of such findings, the last ones of
// the bilan.
bool Inspecter(int fd, BilanPages& bilan, QVector<PageDecrite>* decrites, bool entier = false, int* contenu = nullptr,
               const std::atomic<bool>* abandon = nullptr)
{
    Inspection i(fd, abandon);
    if (contenu)
        *contenu = 0;
    if (i.Entete(bilan)) {
        i.Inventaires();
        i.Scns();
        i.RdbPages();
        if (i.Constats.isEmpty())
            i.Structure();
        if (entier && i.Constats.isEmpty()) {
            QVector<uint32_t> fautes = i.Contenu();
            bool structure = false;
            // An engine that writes meanwhile frees pages and takes them
            // again for another table, index or blob, and grows the file:
            // each page found wrong is read again a moment later against
            // the structure read again, three times, and only what stays
            // wrong each time is said.
            for (int essai = 0; essai < 3 && !fautes.isEmpty() && !i.Abandonnee(); ++essai) {
                QThread::msleep(50);
                Inspection j(fd, abandon);
                BilanPages tete;
                if (!j.Entete(tete))
                    break;
                j.Inventaires();
                j.Scns();
                j.RdbPages();
                if (j.Constats.isEmpty())
                    j.Structure();
                if (!j.Constats.isEmpty()) {
                    // The structure itself is wrong now: said as such, and
                    // read once more as any finding of the structure.
                    i.Constats = j.Constats;
                    structure = true;
                    break;
                }
                QVector<uint32_t> encore;
                QByteArray relue(qsizetype(j.Taille), '\0');
                for (const uint32_t p : fautes)
                    if (p < j.Nombre && ::pread(fd, relue.data(), size_t(relue.size()), off_t(p) * j.Taille) == ssize_t(relue.size())
                        && !j.VerifierContenu(p, relue))
                        encore << p;
                i.Constats = j.Constats;
                fautes = encore;
            }
            if (contenu && !structure)
                *contenu = int(i.Constats.size());
        }
    }
    bilan.Constats = i.Constats;
    if (decrites)
        *decrites = i.Decrites;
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
    QStringList l;
    for (const ConstatPage& c : Constats)
        l << QStringLiteral("page %1 (%2) : %3").arg(c.Page).arg(NomGenrePage(c.Genre), c.Texte);
    return l.join(u'\n');
}

BilanPages InspecterPages(const QString& fichier, PorteePages portee, const std::atomic<bool>* abandon)
{
    BilanPages bilan;
    int fd = -1;
    if (OuvrirFichierOrdinaire(fichier, std::numeric_limits<qint64>::max(), fd, bilan.Raison) != ilLu)
        return bilan;
    int contenu = 0;
    if (!Inspecter(fd, bilan, nullptr, portee == PorteePages::Entier, &contenu, abandon)) {
        bilan.Constats.clear();
        ::close(fd);
        return bilan;
    }
    // A page of the structure an engine was rewriting meanwhile reads right
    // the second time: only what both passes find is said (the content's
    // findings were read twice already).
    if (bilan.Abimee() && contenu == 0) {
        QThread::msleep(50);
        BilanPages encore;
        Inspecter(fd, encore, nullptr);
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
