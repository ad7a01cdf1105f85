#include "platform/mdb/BaseMdb.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <mdbtools.h>

namespace zov {

void PreparerLibMdb()
{
    std::setlocale(LC_NUMERIC, "C");
    ::setenv("MDB_JET3_CHARSET", "CP1252", 1);
}

namespace {

TxCategorieAccess CategorieDe(int type)
{
    switch (type) {
    case MDB_BOOL:
        return caBooleen;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return caEntier;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return caDecimal;
    case MDB_DATETIME:
        return caDate;
    case MDB_TEXT:
        return caTexte;
    case MDB_MEMO:
        return caMemo;
    case MDB_BINARY:
    case MDB_REPID:
        return caBinaire;
    default:
        return caObjet;
    }
}

QString Nom(const char* s) { return QString::fromUtf8(s); }

int64_t Entier64(const unsigned char* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return int64_t(v);
}

uint32_t Entier32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Scaled decimal: a sign byte (0x80 negative), then a 128-bit magnitude as
// four little-endian 32-bit words, the most significant first.
double Numerique(const unsigned char* p, int echelle)
{
    unsigned __int128 m = 0;
    for (int mot = 0; mot < 4; ++mot)
        m = (m << 32) | Entier32(p + 1 + 4 * mot);
    long double v = static_cast<long double>(m);
    for (int i = 0; i < echelle; ++i)
        v /= 10;
    return double((p[0] & 0x80) ? -v : v);
}

QString Abime(const QString& chemin, const QString& raison)
{
    return QStringLiteral("Le fichier %1 est incomplet ou abîmé : %2").arg(QFileInfo(chemin).fileName(), raison);
}

class TxCurseurMdb : public IxCurseurAccess {
public:
    TxCurseurMdb(MdbHandle* mdb, MdbTableDef* t, QVector<TxColonneAccess> colonnes, guint32 nbPages, QString chemin)
        : FMdb(mdb), FTable(t), FColonnes(std::move(colonnes)), FCellules(FColonnes.size()), FNbPages(nbPages),
          FChemin(std::move(chemin))
    {
        FTampons.resize(t->num_cols);
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            // Texts come converted by libmdb (UCS-2 or CP1252 to UTF-8);
            // numbers are read raw from cur_value_start.
            if (col->col_type == MDB_TEXT || col->col_type == MDB_MEMO || col->col_type == MDB_REPID) {
                FTampons[i].reset(new char[TxBaseMdb::TailleLiaison]);
                FTampons[i][0] = '\0';
                mdb_bind_column(t, int(i) + 1, FTampons[i].get(), nullptr);
            }
        }
        mdb_rewind_table(t);
    }
    ~TxCurseurMdb() override { mdb_free_tabledef(FTable); }

    const QVector<TxColonneAccess>& Colonnes() const override { return FColonnes; }

    bool Suivant() override
    {
        if (FFini || !mdb_fetch_row(FTable)) {
            FFini = true;
            return false;
        }
        const unsigned char* page = FMdb->pg_buf;
        for (unsigned i = 0; i < FTable->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(FTable->columns, i));
            TxCelluleAccess& c = FCellules[int(i)];
            if (col->col_type == MDB_BOOL) {
                // The value lives in the null mask: "null" there means false.
                c.Nul = false;
                c.Nombre = col->cur_value_len ? 0 : -1;
                continue;
            }
            const int lg = col->cur_value_len;
            c.Nul = lg == 0;
            c.Nombre = 0;
            c.Texte.clear();
            if (c.Nul)
                continue;
            const unsigned char* p = page + col->cur_value_start;
            if ((col->col_type == MDB_MEMO || col->col_type == MDB_OLE) && lg >= 12)
                VerifierValeurLongue(col, p);
            switch (col->col_type) {
            case MDB_BYTE:
                c.Nombre = p[0];
                break;
            case MDB_INT:
                c.Nombre = int16_t(uint16_t(p[0] | p[1] << 8));
                break;
            case MDB_LONGINT:
                c.Nombre = int32_t(Entier32(p));
                break;
            case MDB_MONEY:
                c.Nombre = double(Entier64(p)) / 10000.0;
                break;
            case MDB_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                c.Nombre = f;
                break;
            }
            case MDB_DOUBLE:
            case MDB_DATETIME:
                std::memcpy(&c.Nombre, p, 8);
                break;
            case MDB_NUMERIC:
                // A scale is never above its precision: libmdb 1.0 reads the
                // two bytes the other way round from the format's notes, and
                // the smaller one is the scale either way.
                c.Nombre = Numerique(p, std::min(col->col_scale, col->col_prec));
                break;
            case MDB_TEXT:
            case MDB_MEMO:
            case MDB_REPID: {
                const char* t = FTampons[i].get();
                const size_t taille = TxBaseMdb::TailleLiaison;
                const size_t n = ::strnlen(t, taille);
                if (n + 8 >= taille)
                    throw EAccess(QStringLiteral("Un texte de la colonne %1 de la table %2 dépasse %3 octets : il ne se lit pas en entier.")
                                      .arg(Nom(col->name), Nom(FTable->name), QString::number(taille - 8)));
                c.Texte = QString::fromUtf8(t, qsizetype(n));
                break;
            }
            default:
                break; // objects and binaries: present, not read
            }
        }
        return true;
    }

    const TxCelluleAccess& Cellule(int i) const override { return FCellules[i]; }

private:
    // A long value kept out of its row names the page it lies on: a file cut
    // short names pages past its end, which libmdb would read as empty.
    void VerifierValeurLongue(MdbColumn* col, const unsigned char* p) const
    {
        const uint32_t longueur = Entier32(p);
        if (longueur & 0x80000000u)
            return; // within the row
        const uint32_t page = Entier32(p + 4) >> 8;
        if (page >= FNbPages)
            throw EAccessAbime(Abime(FChemin, QStringLiteral("la colonne %1 de la table %2 renvoie à la page %3, or le fichier n'en a que %4 : "
                                                        "il a été coupé.")
                                             .arg(Nom(col->name), Nom(FTable->name), QString::number(page), QString::number(FNbPages))));
    }

    MdbHandle* FMdb;
    MdbTableDef* FTable;
    QVector<TxColonneAccess> FColonnes;
    QVector<TxCelluleAccess> FCellules;
    std::vector<std::unique_ptr<char[]>> FTampons; // one per text column
    guint32 FNbPages;
    QString FChemin;
    bool FFini = false;
};

// Row `rang` of a data page as libmdb finds it (mdb_find_row): its start
// past the row offsets, and before the start of the row above it.
bool RangValide(const QByteArray& page, int rang, const MdbFormatConstants* fmt)
{
    const auto* p = reinterpret_cast<const unsigned char*>(page.constData());
    const int taille = int(page.size());
    const int rco = int(fmt->row_count_offset);
    if (taille == 0 || rco + 2 > taille)
        return false;
    const int lignes = int(p[rco]) | int(p[rco + 1]) << 8;
    if (rang < 0 || rang >= lignes || rco + 2 + 2 * lignes > taille)
        return false;
    const auto decalage = [&](int r) { return (int(p[rco + 2 + 2 * r]) | int(p[rco + 3 + 2 * r]) << 8) & 0x1FFF; };
    const int debut = decalage(rang);
    const int fin = rang == 0 ? taille : decalage(rang - 1);
    return debut >= rco + 2 + 2 * lignes && debut < fin && fin <= taille;
}

// Every page a table stands on (its definition and the pages it goes on
// to, each page of its usage map) lies within the file: a file cut short
// keeps a catalogue that names pages past its end, which libmdb would read
// as empty.
void VerifierPagesTable(MdbHandle* mdb, MdbCatalogEntry* e, guint32 nbPages, const QString& chemin)
{
    const QString nom = Nom(e->object_name);
    const QString table = nom.compare(QLatin1String("MSysObjects"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("son catalogue des tables")
                              : QStringLiteral("la table %1").arg(nom);
    const auto coupe = [&](unsigned long page) {
        return EAccessAbime(Abime(chemin, QStringLiteral("%1 renvoie à la page %2, or le fichier n'en a que %3 : il a été coupé.")
                                         .arg(table, QString::number(page), QString::number(nbPages))));
    };
    if (e->table_pg >= nbPages)
        throw coupe(e->table_pg);
    // Read raw before libmdb does: it follows these without a check. A
    // long definition goes on over pages, each naming the next (offset 4);
    // the first names the rows that hold its usage maps.
    {
        const auto illisible = [&] { return EAccessAbime(Abime(chemin, QStringLiteral("la définition de %1 ne se lit pas.").arg(table))); };
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            throw illisible();
        const MdbFormatConstants* fmt = mdb->fmt;
        const qint64 taille = qint64(fmt->pg_size);
        const auto lirePage = [&](guint32 n) {
            QByteArray b;
            if (n < nbPages && f.seek(qint64(n) * taille))
                b = f.read(taille);
            return b.size() == taille ? b : QByteArray();
        };
        const QByteArray premiere = lirePage(guint32(e->table_pg));
        if (premiere.isEmpty())
            throw illisible();
        for (const int decalage : {int(fmt->tab_usage_map_offset), int(fmt->tab_free_map_offset)}) {
            const uint32_t pointeur = Entier32(reinterpret_cast<const unsigned char*>(premiere.constData()) + decalage);
            const guint32 page = pointeur >> 8;
            if (page >= nbPages)
                throw coupe(page);
            if (!RangValide(lirePage(page), int(pointeur & 0xFF), fmt))
                throw EAccessAbime(Abime(chemin, QStringLiteral("la carte des pages de %1 ne se lit pas.").arg(table)));
        }
        guint32 suivante = Entier32(reinterpret_cast<const unsigned char*>(premiere.constData()) + 4);
        for (guint32 n = 0; suivante != 0; ++n) {
            if (suivante >= nbPages)
                throw coupe(suivante);
            const QByteArray b = lirePage(suivante);
            if (n > nbPages || b.isEmpty())
                throw illisible();
            suivante = Entier32(reinterpret_cast<const unsigned char*>(b.constData()) + 4);
        }
    }
    MdbTableDef* t = mdb_read_table(e);
    if (!t)
        throw EAccessAbime(Abime(chemin, QStringLiteral("la définition de %1 ne se lit pas.").arg(table)));
    gint32 page = 0;
    while ((page = mdb_map_find_next(mdb, t->usage_map, unsigned(t->map_sz), guint32(page))) > 0)
        if (guint32(page) >= nbPages) {
            mdb_free_tabledef(t);
            throw coupe(guint32(page));
        }
    mdb_free_tabledef(t);
    if (page < 0)
        throw EAccessAbime(Abime(chemin, QStringLiteral("la carte des pages de %1 ne se lit pas.").arg(table)));
}

// A catalogue row's flags of a system object (either bit), as libmdb hides it.
constexpr uint32_t DrapeauxSysteme = 0x80000002u;

// Access's own tables, which it flags as its system objects: those it names
// MSys… and its temporary ones ~…, whatever their flags, and the hidden
// ones a recent Access adds to any base it opens, named f_, 32 hexadecimal
// digits, _ and a word (« f_…_Data », flagged 0x800A0000), the system bit
// set. A user table flagged so is none of them: libmdb would hide it.
bool TableDAccess(const QString& nom, uint32_t drapeaux)
{
    if (nom.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) || nom.startsWith(u'~'))
        return true;
    static const QRegularExpression cachee(QStringLiteral("^f_[0-9A-Fa-f]{32}_[A-Za-z]+$"));
    return (drapeaux & 0x80000000u) && cachee.match(nom).hasMatch();
}

// The catalogue's rows as its definition counts them, each whole: a page
// of it lost (zeroed, overwritten) reads as fewer rows, a row whose null
// mask is damaged reads with its id, name or kind empty, and a user table
// whose flags turned to a system one's is hidden by libmdb; in each case a
// table would be missing without a word.
void VerifierLignesCatalogue(MdbCatalogEntry* objets, const QString& chemin)
{
    MdbTableDef* t = mdb_read_table(objets);
    if (!t)
        throw EAccessAbime(Abime(chemin, QStringLiteral("la définition de son catalogue des tables ne se lit pas.")));
    struct TxFin {
        MdbTableDef* T;
        ~TxFin() { mdb_free_tabledef(T); }
    } fin{t};
    if (!mdb_read_columns(t))
        throw EAccessAbime(Abime(chemin, QStringLiteral("les colonnes de son catalogue des tables ne se lisent pas.")));
    int rangNom = -1;
    const auto colonne = [&](const char* nom) -> MdbColumn* {
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            if (g_ascii_strcasecmp(c->name, nom) == 0) {
                if (std::strcmp(nom, "Name") == 0)
                    rangNom = int(i);
                return c;
            }
        }
        return nullptr;
    };
    MdbColumn* id = colonne("Id");
    MdbColumn* nom = colonne("Name");
    MdbColumn* type = colonne("Type");
    MdbColumn* drapeaux = colonne("Flags");
    const bool colonnes = id && nom && type;
    // The name is read through libmdb (UCS-2 or CP1252 to UTF-8).
    std::vector<char> texte(std::max<size_t>(objets->mdb->bind_size, MDB_BIND_SIZE) + 1, '\0');
    if (colonnes)
        mdb_bind_column(t, rangNom + 1, texte.data(), nullptr);
    const auto entier = [&](MdbColumn* c) -> int64_t {
        const unsigned char* p = objets->mdb->pg_buf + c->cur_value_start;
        switch (c->col_type) {
        case MDB_BYTE:
            return p[0];
        case MDB_INT:
            return int16_t(uint16_t(p[0] | p[1] << 8));
        case MDB_LONGINT:
            return int32_t(Entier32(p));
        default:
            return 0;
        }
    };
    mdb_rewind_table(t);
    unsigned int lues = 0;
    while (mdb_fetch_row(t)) {
        ++lues;
        if (!colonnes)
            continue;
        if (id->cur_value_len == 0 || nom->cur_value_len == 0 || type->cur_value_len == 0 || texte[0] == '\0')
            throw EAccessAbime(Abime(chemin, QStringLiteral("une ligne de son catalogue des tables n'a pas son numéro, son nom ou son genre : "
                                                            "il a été abîmé.")));
        if (entier(type) != MDB_TABLE || !drapeaux || drapeaux->cur_value_len == 0)
            continue;
        const QString table = QString::fromUtf8(texte.data());
        if (TableDAccess(table, uint32_t(entier(drapeaux))))
            continue;
        if (uint32_t(entier(drapeaux)) & DrapeauxSysteme)
            throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue donne la table %1 pour une table système : il a été abîmé.").arg(table)));
    }
    const unsigned int annoncees = t->num_rows;
    if (lues < annoncees)
        throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue des tables compte %1 objets, %2 seulement se lisent : il a été coupé ou abîmé.")
                                        .arg(QString::number(annoncees), QString::number(lues))));
    if (!colonnes)
        throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue des tables n'a pas ses colonnes Id, Name et Type : il a été abîmé.")));
}

// The whole file before anything is read from it: whole pages only, and
// the catalogue (MSysObjects, page 2) within them and read to its last row.
// The number of pages.
guint32 VerifierEntier(MdbHandle* mdb, const QString& chemin)
{
    const qint64 taille = QFileInfo(chemin).size();
    const qint64 page = qint64(mdb->fmt->pg_size);
    if (page <= 0 || taille % page != 0)
        throw EAccessAbime(Abime(chemin, QStringLiteral("ses %1 octets ne font pas un nombre entier de pages de %2 : il a été coupé.")
                                        .arg(QString::number(taille), QString::number(page))));
    const guint32 nbPages = guint32(taille / page);
    MdbCatalogEntry objets{};
    objets.mdb = mdb;
    objets.object_type = MDB_TABLE;
    objets.table_pg = 2;
    std::strcpy(objets.object_name, "MSysObjects");
    VerifierPagesTable(mdb, &objets, nbPages, chemin);
    VerifierLignesCatalogue(&objets, chemin);
    return nbPages;
}

} // namespace

struct TxBaseMdb::Prive {
    QString Chemin;
    MdbHandle* Mdb = nullptr;
    guint32 NbPages = 0;
    QVector<MdbCatalogEntry*> Entrees; // user tables, owned by the handle

    MdbCatalogEntry* Entree(const QString& table) const
    {
        for (MdbCatalogEntry* e : Entrees)
            if (Nom(e->object_name).compare(table, Qt::CaseInsensitive) == 0)
                return e;
        throw EAccess(MessageTableAbsente(table));
    }

    // The definition with its columns; the caller frees it.
    MdbTableDef* Definition(const QString& table) const
    {
        MdbCatalogEntry* e = Entree(table);
        MdbTableDef* t = mdb_read_table(e);
        if (!t)
            throw EAccessAbime(Abime(Chemin, QStringLiteral("la définition de la table %1 ne se lit pas.").arg(table)));
        if (!mdb_read_columns(t)) {
            mdb_free_tabledef(t);
            throw EAccessAbime(Abime(Chemin, QStringLiteral("les colonnes de la table %1 ne se lisent pas.").arg(table)));
        }
        return t;
    }

    static QVector<TxColonneAccess> ColonnesDe(MdbTableDef* t)
    {
        QVector<TxColonneAccess> r;
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            r.append({Nom(col->name), CategorieDe(col->col_type)});
        }
        return r;
    }
};

TxBaseMdb::TxBaseMdb(const QString& chemin) : F(std::make_unique<Prive>())
{
    static const bool prepare = (PreparerLibMdb(), true);
    (void)prepare;
    F->Chemin = chemin;
    if (!QFileInfo(chemin).isFile())
        throw EAccess(QStringLiteral("Le fichier %1 est introuvable.").arg(QFileInfo(chemin).fileName()));
    if (QFileInfo(chemin).size() == 0)
        throw EAccessAbime(Abime(chemin, QStringLiteral("il est vide.")));
    F->Mdb = mdb_open(QFile::encodeName(chemin).constData(), MDB_NOFLAGS);
    if (!F->Mdb)
        throw EAccessAbime(Abime(chemin, QStringLiteral("ce n'est pas une base Access.")));
    try {
        mdb_set_bind_size(F->Mdb, TailleLiaison);
        const guint32 nbPages = VerifierEntier(F->Mdb, chemin);
        F->NbPages = nbPages;
        if (!mdb_read_catalog(F->Mdb, MDB_TABLE))
            throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue des tables ne se lit pas.")));
        int tables = 0;
        // Each table once, by a name, on a definition of its own: a damaged
        // catalogue row would give a table twice, or none by that name.
        QSet<QString> noms;
        QSet<unsigned long> definitions;
        for (unsigned i = 0; i < F->Mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(F->Mdb->catalog, i));
            if (e->object_type != MDB_TABLE)
                continue;
            ++tables;
            const QString nom = Nom(e->object_name);
            if (nom.trimmed().isEmpty() || std::any_of(nom.begin(), nom.end(), [](QChar c) { return c.unicode() < 0x20; }))
                throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue nomme une table sans nom lisible : il a été coupé ou abîmé.")));
            if (noms.contains(nom.toUpper()) || definitions.contains(e->table_pg))
                throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue nomme deux fois la table %1 : il a été coupé ou abîmé.").arg(nom)));
            noms.insert(nom.toUpper());
            definitions.insert(e->table_pg);
            VerifierPagesTable(F->Mdb, e, nbPages, chemin);
            if (mdb_is_user_table(e))
                F->Entrees.append(e);
        }
        // Every Access file lists its own system tables, MSysObjects first.
        if (tables == 0)
            throw EAccessAbime(Abime(chemin, QStringLiteral("son catalogue ne nomme aucune table : il a été coupé ou abîmé.")));
    } catch (...) {
        mdb_close(F->Mdb);
        F->Mdb = nullptr;
        throw;
    }
}

TxBaseMdb::~TxBaseMdb()
{
    if (F->Mdb)
        mdb_close(F->Mdb);
}

QStringList TxBaseMdb::Tables()
{
    QStringList r;
    for (MdbCatalogEntry* e : F->Entrees)
        r << Nom(e->object_name);
    return r;
}

QVector<TxColonneAccess> TxBaseMdb::Colonnes(const QString& table)
{
    MdbTableDef* t = F->Definition(table);
    QVector<TxColonneAccess> r = Prive::ColonnesDe(t);
    mdb_free_tabledef(t);
    return r;
}

int64_t TxBaseMdb::Lignes(const QString& table)
{
    MdbTableDef* t = F->Definition(table);
    const int64_t n = t->num_rows;
    mdb_free_tabledef(t);
    return n;
}

std::unique_ptr<IxCurseurAccess> TxBaseMdb::Parcourir(const QString& table)
{
    MdbTableDef* t = F->Definition(table);
    return std::make_unique<TxCurseurMdb>(F->Mdb, t, Prive::ColonnesDe(t), F->NbPages, F->Chemin);
}

} // namespace zov
