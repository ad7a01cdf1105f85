#include "tests/platform/mdb/EcritureJet4.h"

#include <cstring>
#include <map>
#include <stdexcept>

namespace zov::test {

namespace {

// What differs between the two versions of the format: Jet 4 (Access 2000
// and after) in pages of 4 Kio, its texts in UCS-2 and its counts and
// offsets on two bytes; Jet 3 (Access 97) in pages of 2 Kio, its texts in
// the file's code page (1252) and a row's counts and offsets on one byte.
struct TxFormat {
    bool Jet3 = false;
    int Page = 4096;
    int NombreLignes = 0x0c; // a data page's row count, its rows' offsets after it
    int DebutLignes() const { return NombreLignes + 2; }
};

void Poser16(QByteArray& b, int p, uint32_t v)
{
    b[p] = char(v & 0xFF);
    b[p + 1] = char((v >> 8) & 0xFF);
}

void Poser32(QByteArray& b, int p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[p + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray Ucs2(const QString& s)
{
    QByteArray r;
    for (QChar c : s) {
        r += char(c.unicode() & 0xFF);
        r += char(c.unicode() >> 8);
    }
    return r;
}

// A text as the version stores it (the tests' texts stay in Latin-1, which
// code page 1252 holds).
QByteArray Texte(const TxFormat& f, const QString& s) { return f.Jet3 ? s.toLatin1() : Ucs2(s); }

int Taille(TxTypeJet t)
{
    switch (t) {
    case tjBooleen:
        return 0;
    case tjOctet:
        return 1;
    case tjEntier:
        return 2;
    case tjEntierLong:
    case tjSimple:
        return 4;
    case tjMonnaie:
    case tjDouble:
    case tjDate:
        return 8;
    case tjNumerique:
        return 17;
    default:
        return -1; // variable
    }
}

void Rc4(const uint8_t* cle, int lg, uint8_t* donnees, int n)
{
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + cle[i % lg] + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, x = 0, y = 0; k < n; ++k) {
        x = (x + 1) & 0xFF;
        y = (y + s[x]) & 0xFF;
        std::swap(s[x], s[y]);
        donnees[k] ^= s[(s[x] + s[y]) & 0xFF];
    }
}

QByteArray Fixe(const TxColonneJet& c, const QVariant& v)
{
    QByteArray b(Taille(c.Type), '\0');
    switch (c.Type) {
    case tjOctet:
        b[0] = char(v.toInt());
        break;
    case tjEntier:
        Poser16(b, 0, uint16_t(int16_t(v.toInt())));
        break;
    case tjEntierLong:
        Poser32(b, 0, uint32_t(int32_t(v.toLongLong())));
        break;
    case tjSimple: {
        const float f = v.toFloat();
        std::memcpy(b.data(), &f, 4);
        break;
    }
    case tjDouble:
    case tjDate: {
        const double d = v.toDouble();
        std::memcpy(b.data(), &d, 8);
        break;
    }
    case tjMonnaie: {
        const int64_t u = v.toLongLong();
        for (int i = 0; i < 8; ++i)
            b[i] = char((uint64_t(u) >> (8 * i)) & 0xFF);
        break;
    }
    case tjNumerique: {
        const int64_t u = v.toLongLong();
        const uint64_t m = u < 0 ? 0 - uint64_t(u) : uint64_t(u);
        b[0] = char(u < 0 ? 0x80 : 0);
        // Four little-endian 32-bit words, the most significant first.
        Poser32(b, 1 + 8, uint32_t(m >> 32));
        Poser32(b, 1 + 12, uint32_t(m));
        break;
    }
    default:
        break;
    }
    return b;
}

QByteArray Variable(const TxFormat& f, const TxColonneJet& c, const QVariant& v)
{
    const QByteArray t = Texte(f, v.toString());
    if (c.Type != tjMemo)
        return t;
    QByteArray b(12, '\0'); // inline memo: length with the flag, then the text
    Poser32(b, 0, uint32_t(t.size()) | 0x80000000u);
    return b + t;
}

// One row as mdbtools reads it: column count, fixed values, variable
// values, end offset, variable offsets last first, their count, null mask;
// counts and offsets on one byte in Jet 3 (a row shorter than 256 bytes,
// without the jump table a longer one has), two in Jet 4.
QByteArray Ligne(const TxFormat& f, const QVector<TxColonneJet>& cols, const QVariantList& valeurs)
{
    const int n = int(cols.size());
    const int mot = f.Jet3 ? 1 : 2;
    const auto poser = [&](QByteArray& b, uint32_t v) {
        QByteArray m(mot, '\0');
        if (mot == 1)
            m[0] = char(v & 0xFF);
        else
            Poser16(m, 0, v);
        b += m;
    };
    QByteArray r;
    poser(r, uint16_t(n));
    QByteArray masque((n + 7) / 8, '\0');
    auto valeur = [&](int i) { return i < valeurs.size() ? valeurs[i] : QVariant(); };
    for (int i = 0; i < n; ++i) {
        const QVariant v = valeur(i);
        const bool present = v.isValid() && !v.isNull();
        if (cols[i].Type == tjBooleen) {
            if (present && v.toBool())
                masque[i / 8] = char(masque[i / 8] | (1 << (i % 8)));
            continue;
        }
        if (present)
            masque[i / 8] = char(masque[i / 8] | (1 << (i % 8)));
        if (Taille(cols[i].Type) >= 0)
            r += present ? Fixe(cols[i], v) : QByteArray(Taille(cols[i].Type), '\0');
    }
    QVector<int> decalages;
    bool variables = false;
    for (int i = 0; i < n; ++i) {
        if (Taille(cols[i].Type) >= 0)
            continue;
        variables = true;
        decalages << int(r.size());
        const QVariant v = valeur(i);
        if (v.isValid() && !v.isNull())
            r += Variable(f, cols[i], v);
    }
    if (variables) {
        poser(r, uint16_t(r.size()));
        for (qsizetype k = decalages.size() - 1; k >= 0; --k)
            poser(r, uint16_t(decalages[k]));
        poser(r, uint16_t(decalages.size()));
    }
    if (f.Jet3 && r.size() + masque.size() > 255)
        throw std::runtime_error("ligne Jet 3 de plus de 255 octets");
    return r + masque;
}

class TxFichier {
public:
    explicit TxFichier(const TxFormat& f) : F(f) {}
    int Nouvelle()
    {
        FPages.append(QByteArray(F.Page, '\0'));
        return int(FPages.size()) - 1;
    }
    QByteArray& operator[](int p) { return FPages[p]; }
    // Rows stored from the end of the page; false when it is full.
    bool AjouterLigne(QByteArray& page, const QByteArray& ligne) const
    {
        const int c = F.NombreLignes, debutLignes = F.DebutLignes();
        const int n = uint8_t(page[c]) | uint8_t(page[c + 1]) << 8;
        const int fin = n == 0 ? F.Page : (uint8_t(page[debutLignes + 2 * (n - 1)]) | uint8_t(page[debutLignes + 2 * (n - 1) + 1]) << 8);
        const int debut = fin - int(ligne.size());
        if (debut < debutLignes + 2 * (n + 1))
            return false;
        std::memcpy(page.data() + debut, ligne.constData(), size_t(ligne.size()));
        Poser16(page, debutLignes + 2 * n, uint16_t(debut));
        Poser16(page, c, uint16_t(n + 1));
        Poser16(page, 2, uint16_t(debut - (debutLignes + 2 * (n + 1))));
        return true;
    }
    static void Donnees(QByteArray& page, int tdef)
    {
        page[0] = 0x01;
        page[1] = 0x01;
        Poser32(page, 4, uint32_t(tdef));
    }
    QByteArray Tout() const
    {
        QByteArray r;
        for (const QByteArray& p : FPages)
            r += p;
        return r;
    }
    const TxFormat F;

private:
    QVector<QByteArray> FPages;
};

struct TxPlacee {
    int Tdef;
    QVector<int> Pages;
};

// Writes the table's rows on new data pages.
QVector<int> Remplir(TxFichier& f, int tdef, const TxTableJet& t)
{
    QVector<int> pages;
    int courante = -1;
    for (const QVariantList& valeurs : t.Lignes) {
        const QByteArray l = Ligne(f.F, t.Colonnes, valeurs);
        if (l.size() > f.F.Page - 64)
            throw std::runtime_error("ligne trop longue pour une page");
        if (courante < 0 || !f.AjouterLigne(f[courante], l)) {
            courante = f.Nouvelle();
            TxFichier::Donnees(f[courante], tdef);
            pages << courante;
            f.AjouterLigne(f[courante], l);
        }
    }
    return pages;
}

// The usage map of the pages: type 0, from page 0, one bit a page.
QByteArray Carte(const QVector<int>& pages)
{
    int dernier = 0;
    for (int p : pages)
        dernier = std::max(dernier, p);
    QByteArray c(5 + dernier / 8 + 1, '\0');
    for (int p : pages)
        c[5 + p / 8] = char(c[5 + p / 8] | (1 << (p % 8)));
    return c;
}

// A table's definition: its block (Jet 3: 35 bytes, Jet 4: 55), an entry a
// column (18 or 25 bytes), the columns' names (their length on one or two
// bytes), the end of the variable columns' list.
void Definition(const TxFormat& f, QByteArray& page, const TxTableJet& t, int64_t lignes, bool systeme, uint32_t carte,
                uint32_t libres)
{
    page[0] = 0x02;
    page[1] = 0x01;
    // Offsets from the page start: Jet 3 at 8 length, 12 rows, 20 kind, 21
    // columns ever, 23 variable ones, 25 columns, 27 and 31 indexes, 35 and
    // 39 maps; Jet 4 at 8 length, 16 rows, 40 kind, 41, 43, 45, 47 and 51,
    // 55 and 59.
    const int bloc = f.Jet3 ? 43 : 63;
    const int decalage = f.Jet3 ? 20 : 40;
    QByteArray d(bloc - 8, '\0');
    QByteArray cols, noms;
    int fixe = 0, variable = 0;
    for (int i = 0; i < t.Colonnes.size(); ++i) {
        const TxColonneJet& c = t.Colonnes[i];
        const int taille = Taille(c.Type);
        const bool texte = c.Type == tjTexte || c.Type == tjMemo;
        QByteArray e(f.Jet3 ? 18 : 25, '\0');
        e[0] = char(c.Type);
        // Jet 3: number 1, variable offset 3, number 5, sort order 7,
        // precision and scale 9 and 10, flags 13, fixed offset 14, size 16;
        // Jet 4: 5, 7, 9, then precision and scale (or sort order) 11 and
        // 12, flags 15, fixed offset 21, size 23.
        const int numero = f.Jet3 ? 1 : 5, variableA = f.Jet3 ? 3 : 7, numero2 = f.Jet3 ? 5 : 9, drapeaux = f.Jet3 ? 13 : 15,
                  fixeA = f.Jet3 ? 14 : 21, tailleA = f.Jet3 ? 16 : 23;
        Poser16(e, numero, uint16_t(i));
        Poser16(e, variableA, uint16_t(taille >= 0 ? 0 : variable));
        Poser16(e, numero2, uint16_t(i));
        if (c.Type == tjNumerique) {
            e[f.Jet3 ? 9 : 11] = char(18); // precision, then scale
            e[f.Jet3 ? 10 : 12] = char(c.Echelle);
        } else if (texte) {
            Poser16(e, f.Jet3 ? 7 : 11, 0x409);
        }
        e[drapeaux] = char(taille >= 0 ? 0x03 : 0x02);
        Poser16(e, fixeA, uint16_t(taille >= 0 ? fixe : 0));
        Poser16(e, tailleA, uint16_t(taille >= 0 ? taille : (c.Type == tjTexte ? (f.Jet3 ? 255 : 510) : 0)));
        if (taille >= 0)
            fixe += taille;
        else
            ++variable;
        cols += e;
        const QByteArray n = Texte(f, c.Nom);
        if (f.Jet3) {
            noms += char(n.size());
        } else {
            QByteArray lg(2, '\0');
            Poser16(lg, 0, uint16_t(n.size()));
            noms += lg;
        }
        noms += n;
    }
    auto ici = [](int p) { return p - 8; };
    Poser32(d, ici(f.Jet3 ? 12 : 16), uint32_t(lignes));
    d[ici(decalage)] = char(systeme ? 0x53 : 0x4e);
    Poser16(d, ici(decalage + 1), uint16_t(t.Colonnes.size()));
    Poser16(d, ici(decalage + 3), uint16_t(variable));
    Poser16(d, ici(decalage + 5), uint16_t(t.Colonnes.size()));
    Poser32(d, ici(decalage + 15), carte);
    Poser32(d, ici(decalage + 19), libres);
    QByteArray tout = d + cols + noms + QByteArray("\xff\xff", 2);
    Poser32(tout, 0, uint32_t(tout.size() + 8));
    if (tout.size() + 8 > f.Page)
        throw std::runtime_error("définition trop longue pour une page");
    std::memcpy(page.data() + 8, tout.constData(), size_t(tout.size()));
    if (f.Jet3) {
        page[2] = 'V';
        page[3] = 'C';
    } else {
        Poser16(page, 2, uint16_t(f.Page - 8 - tout.size()));
    }
}

QByteArray EcrireJet(const TxFormat& format, const QVector<TxTableJet>& tables)
{
    TxFichier f(format);
    const int entete = f.Nouvelle();
    const int cartes = f.Nouvelle(); // the usage maps, as rows
    const int catalogue = f.Nouvelle();
    if (catalogue != 2)
        throw std::logic_error("catalogue hors de la page 2");

    QByteArray& p0 = f[entete];
    p0[0] = 0x00;
    p0[1] = 0x01;
    std::memcpy(p0.data() + 4, "Standard Jet DB", 15);
    p0[0x14] = format.Jet3 ? 0x00 : 0x01;
    {
        // The header from 0x18 is scrambled by a fixed key (mdbtools' notes)
        // over 126 bytes (Jet 3) or 128 (Jet 4): the plain values are set,
        // then scrambled, so that reading them back gives code page 1252, no
        // database key and the General sort order (at 0x3a in Jet 3, 0x6e in
        // Jet 4).
        const int longueur = format.Jet3 ? 126 : 128;
        QByteArray clair(longueur, '\0');
        Poser16(clair, 0x3c - 0x18, 1252);
        Poser16(clair, (format.Jet3 ? 0x3a : 0x6e) - 0x18, 0x409);
        const uint8_t cle[4] = {0xc7, 0xda, 0x39, 0x6b};
        Rc4(cle, 4, reinterpret_cast<uint8_t*>(clair.data()), longueur);
        std::memcpy(p0.data() + 0x18, clair.constData(), size_t(longueur));
    }
    TxFichier::Donnees(f[cartes], 0);

    // Definitions first, then the data pages of each table.
    QVector<int> tdefs;
    for (qsizetype i = 0; i < tables.size(); ++i)
        tdefs << f.Nouvelle();
    QVector<QVector<int>> pages;
    for (qsizetype i = 0; i < tables.size(); ++i)
        pages << Remplir(f, tdefs[i], tables[i]);

    TxTableJet objets;
    objets.Nom = QStringLiteral("MSysObjects");
    objets.Colonnes = {{QStringLiteral("Id"), tjEntierLong},
                       {QStringLiteral("ParentId"), tjEntierLong},
                       {QStringLiteral("Name"), tjTexte},
                       {QStringLiteral("Type"), tjEntier},
                       {QStringLiteral("Flags"), tjEntierLong},
                       {QStringLiteral("LvProp"), TxTypeJet(0x0b)}};
    objets.Lignes << QVariantList{catalogue, 0, QStringLiteral("MSysObjects"), 1, qlonglong(0x80000002LL)};
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const QStringList& nuls = tables[i].NulsAuCatalogue;
        const auto champ = [&](const char* nom, const QVariant& v) { return nuls.contains(QLatin1String(nom)) ? QVariant() : v; };
        objets.Lignes << QVariantList{champ("Id", tdefs[i]), 0, champ("Name", tables[i].Nom), champ("Type", 1), tables[i].Drapeaux};
    }
    const QVector<int> pagesCatalogue = Remplir(f, catalogue, objets);

    auto cartesDe = [&](const QVector<int>& p) {
        const int c = format.NombreLignes;
        const int n = uint8_t(f[cartes][c]) | uint8_t(f[cartes][c + 1]) << 8;
        f.AjouterLigne(f[cartes], Carte(p));
        f.AjouterLigne(f[cartes], Carte({}));
        return std::pair<uint32_t, uint32_t>(uint32_t(cartes) << 8 | uint32_t(n), uint32_t(cartes) << 8 | uint32_t(n + 1));
    };
    auto [carte, libres] = cartesDe(pagesCatalogue);
    Definition(format, f[catalogue], objets, objets.Lignes.size(), true, carte, libres);
    for (qsizetype i = 0; i < tables.size(); ++i) {
        auto [c, l] = cartesDe(pages[i]);
        const int64_t n = tables[i].Compte >= 0 ? tables[i].Compte : tables[i].Lignes.size();
        Definition(format, f[tdefs[i]], tables[i], n, false, c, l);
    }
    return f.Tout();
}

} // namespace

QByteArray EcrireJet4(const QVector<TxTableJet>& tables) { return EcrireJet(TxFormat{}, tables); }

QByteArray EcrireJet3(const QVector<TxTableJet>& tables)
{
    TxFormat f;
    f.Jet3 = true;
    f.Page = 2048;
    f.NombreLignes = 0x08;
    return EcrireJet(f, tables);
}

} // namespace zov::test
