// Differences between two template texts. Zones are paired first by their
// whole text, then by their content (moved or resized), then by their
// place (changed in place); what stays alone was added or removed. Lines
// of the script are paired by longest common subsequence.
#include "report/designer/DifferencesVersions.h"

#include "report/designer/VueConcepteur.h"
#include "report/designer/ZonesCopiees.h"
#include "report/language/Valeur.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zov::report {

namespace {

// ---------------------------------------------------------------- texts of the sentences

QString Nombre(double v)
{
    // Rounds to hundredths and writes a decimal comma: 12.5 gives "12,5" and 3 gives "3". Heights,
    // margins, positions and sizes are compared through this text, so two values that print alike
    // count as equal.
    QString t = QString::number(std::round(v * 100) / 100, 'f', 2);
    // Two decimals are asked for, so a point precedes the zeros and stops the loop: "100.00"
    // becomes "100." and then "100", not "1".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A small negative such as -0.001 rounds to negative zero, whose sign must not show.
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', u',');
}

QString Page(const TxModele& m)
{
    static const struct {
        double L, H;
        const char* Nom;
    } Formats[] = {{210, 297, "A4 portrait"},       {297, 210, "A4 paysage"},          {148, 210, "A5 portrait"},
                   {210, 148, "A5 paysage"},        {215.9, 279.4, "Letter portrait"}, {279.4, 215.9, "Letter paysage"}};
    // Sizes within 0.001 mm of a listed format take its name: 210.0005 × 297 still reads "A4
    // portrait". Other sizes are written as numbers.
    for (const auto& f : Formats)
        if (std::abs(m.LargeurPage - f.L) <= 0.001 && std::abs(m.HauteurPage - f.H) <= 0.001)
            return QString::fromLatin1(f.Nom);
    return Nombre(m.LargeurPage) + QStringLiteral(" × ") + Nombre(m.HauteurPage) + QStringLiteral(" mm");
}

QString Marges(const TxModele& m)
{
    // Top, right, bottom, left: the sentence in Entete announces this order, so both change
    // together.
    return Nombre(m.MargeHaut) + QStringLiteral(" / ") + Nombre(m.MargeDroite) + QStringLiteral(" / ") + Nombre(m.MargeBas)
        + QStringLiteral(" / ") + Nombre(m.MargeGauche);
}

QString Attributs(TxAttributsBloc a)
{
    static const struct {
        TxAttributBloc A;
        const char* Nom;
    } Noms[] = {{abNonImprime, "non imprimé"},
                {abSautAvant, "saut de page avant"},
                {abSautApres, "saut de page après"},
                {abBasDePage, "imprimé en bas de page"},
                {abVide, "imprimable vide"}};
    QStringList l;
    // Names come out in the order of the table, whatever the order in which the attributes were
    // set, so equal sets give equal texts.
    for (const auto& n : Noms)
        if (a.Contient(n.A))
            l << QString::fromUtf8(n.Nom);
    return l.isEmpty() ? QStringLiteral("aucun") : l.join(QStringLiteral(", "));
}

QString NombreDeZones(size_t n)
{
    if (n == 0)
        return QStringLiteral("sans zone");
    if (n == 1)
        return QStringLiteral("1 zone");
    return QString::number(n) + QStringLiteral(" zones");
}

QString Court(const QString& t)
{
    const QString r = Rogner(t);
    // The result has at most 60 characters: a text of 61 keeps its first 59 and gains the
    // ellipsis.
    return r.size() > 60 ? r.left(59) + QStringLiteral("…") : r;
}

QString Cite(const QString& t) { return QStringLiteral("« ") + Court(t) + QStringLiteral(" »"); }

QString Contenu(const TxZone& z)
{
    // What names a zone in a sentence. It is empty for kinds without a case here, and Libelle then
    // gives the kind alone. Quoted texts are shortened by Cite, so two long texts can give the
    // same result.
    switch (z.Sorte) {
    case szTexte:
        return Cite(z.Texte);
    case szChamp:
    case szCodeBarre: {
        const QString champ = z.Crochets ? u'[' + z.Champ + u']' : z.Champ;
        return z.Prefixe.isEmpty() ? champ : z.Prefixe + u'.' + champ;
    }
    case szFormule:
        // A formula is named by its first line that is not blank; one with only blank lines gives
        // empty quotes.
        for (const QString& l : LignesDe(z.Formule))
            if (!Rogner(l).isEmpty())
                return Cite(l);
        return Cite(QString());
    case szImage:
        return Cite(LibelleImageZone(&z));
    default:
        return {};
    }
}

// Indexed by the zone's kind in Libelle, so the order must follow the values of TxSorteZone, and a
// new kind needs its word here. The words are read as Latin-1.
const char* const Mots[] = {"texte", "rubrique", "formule", "trait", "cadre", "image", "code-barres"};

// The kinds whose word in Mots is feminine: rubrique, formule and image. Accorde relies on it to
// turn "retiré" into "retirée".
bool Feminin(TxSorteZone s) { return s == szChamp || s == szFormule || s == szImage; }

QString Accorde(const char* participe, TxSorteZone s)
{
    return QString::fromUtf8(participe) + (Feminin(s) ? QStringLiteral("e") : QString());
}

QString Libelle(const TxZone& z)
{
    const QString c = Contenu(z);
    return QString::fromLatin1(Mots[z.Sorte]) + (c.isEmpty() ? QString() : u' ' + c);
}

QString Position(const TxZone& z)
{
    // A line shows both of its ends, as in "(10 ; 20)–(50 ; 20)"; other kinds show one corner.
    // Zones compares these texts to decide whether a zone has moved.
    QString t = u'(' + Nombre(z.X) + QStringLiteral(" ; ") + Nombre(z.Y) + u')';
    if (z.Sorte == szLigne)
        t += QStringLiteral("–(") + Nombre(z.X2) + QStringLiteral(" ; ") + Nombre(z.Y2) + u')';
    return t;
}

// Kept apart from Taille so that a resize names the unit once: "de 10 × 5 à 12 × 5 mm".
QString Dimensions(const TxZone& z) { return Nombre(z.Largeur) + QStringLiteral(" × ") + Nombre(z.Hauteur); }

QString Taille(const TxZone& z) { return Dimensions(z) + QStringLiteral(" mm"); }

// ---------------------------------------------------------------- zones reduced to what is compared

// The text pairs most zones; content and options, only for the others,
// are made on demand by Detailler.
struct TxZoneComparee {
    TxSorteZone Sorte = szTexte;
    QString Texte;
    // Set by the first call to Detailler; before that, Contenu and Options are empty and must not
    // be compared.
    bool Detaillee = false;
    // The kind, the first line after its first five words, and the lines that follow: equal for
    // two zones that differ only in those words.
    QString Contenu;
    // The tail of the first line without its content token, for the kinds that have one.
    QString Options;
};

bool Blanc(QChar c) { return c == u' ' || c == u'\t'; }

// The content token of a zone line's tail, and what follows it.
QString ApresContenu(QStringView queue)
{
    // Returns what follows the first token of the tail. Quoted or bracketed blanks belong to the
    // token: [Nom du client] gras gives "gras".
    qsizetype i = 0;
    if (queue.startsWith(u'"')) {
        for (i = 1; i < queue.size(); ++i)
            if (queue[i] == u'"') {
                // A doubled quote is part of the text, and only a single one closes it: for "a
                // ""b""" gras the token ends after the last quote and "gras" remains. Without a
                // closing quote, nothing remains.
                if (i + 1 < queue.size() && queue[i + 1] == u'"')
                    ++i;
                else {
                    ++i;
                    break;
                }
            }
    } else {
        // Outside quotes, the token ends at the first blank that is not between brackets. A
        // closing bracket with none open leaves the depth at 0.
        int profondeur = 0;
        for (; i < queue.size(); ++i) {
            const QChar c = queue[i];
            if (c == u'[')
                ++profondeur;
            else if (c == u']' && profondeur > 0)
                --profondeur;
            else if (Blanc(c) && profondeur == 0)
                break;
        }
    }
    return Rogner(queue.mid(i)).toString();
}

TxZoneComparee ZoneComparee(const TxZone& z)
{
    TxZoneComparee r;
    r.Sorte = z.Sorte;
    // A zone that the writer refuses with ExReport gets an empty text, so that it does not stop
    // the whole comparison.
    try {
        r.Texte = TexteZone(z);
    } catch (const ExReport&) {
        r.Texte.clear();
    }
    // Line ends are made alike, so that CRLF against LF is no difference and Detailler can cut the
    // first line at '\n'.
    if (r.Texte.contains(u'\r')) {
        r.Texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        r.Texte.replace(u'\r', u'\n');
    }
    return r;
}

TxZoneComparee& Detailler(TxZoneComparee& r)
{
    // The second round of Zones asks for the same zone many times; the cutting is done once and
    // kept.
    if (r.Detaillee)
        return r;
    r.Detaillee = true;
    const QStringView texte(r.Texte);
    const qsizetype lf = texte.indexOf(u'\n');
    const QStringView premiere = lf < 0 ? texte : texte.left(lf);
    const QStringView reste = lf < 0 ? QStringView() : texte.mid(lf + 1);
    qsizetype i = 0;
    // Skips five words with the blanks before them: of "a b c d e f g" the tail is "f g". A
    // shorter line leaves an empty tail.
    for (int mot = 0; mot < 5; ++mot) {
        while (i < premiere.size() && Blanc(premiere[i]))
            ++i;
        while (i < premiere.size() && !Blanc(premiere[i]))
            ++i;
    }
    const QStringView queue = Rogner(premiere.mid(i));
    // The kind leads the content, so zones of different kinds do not match even when their tails
    // are the same.
    r.Contenu = QString::number(int(r.Sorte));
    r.Contenu.reserve(r.Contenu.size() + queue.size() + reste.size() + 2);
    r.Contenu.append(u'|').append(queue).append(u'|').append(reste);
    // For these kinds the tail opens with the content, which must not show up as a change of
    // style. For the others the whole tail counts as options.
    const bool avecContenu = r.Sorte == szTexte || r.Sorte == szChamp || r.Sorte == szImage || r.Sorte == szCodeBarre;
    r.Options = avecContenu ? ApresContenu(queue) : queue.toString();
    return r;
}

// Gives for each line of a, and for each line of b, the index of its partner on the other side, or
// -1. Pairs keep the order of both lists and never cross, which the walk in Script relies on.
// Equal lines at both ends are paired first, so the costly table covers only the middle.
template <class Lignes>
std::pair<QVector<int32_t>, QVector<int32_t>> ApparierLignes(const Lignes& a, const Lignes& b)
{
    QVector<int32_t> ra(qsizetype(a.size()), -1), rb(qsizetype(b.size()), -1);
    qsizetype debut = 0;
    const qsizetype na = qsizetype(a.size()), nb = qsizetype(b.size());
    // Equal heads pair index for index: with x y z against x w z, this takes x and the next loop
    // takes z, leaving one line on each side.
    while (debut < na && debut < nb && a[size_t(debut)] == b[size_t(debut)]) {
        ra[debut] = int32_t(debut);
        rb[debut] = int32_t(debut);
        ++debut;
    }
    qsizetype fa = na, fb = nb;
    // Stopping at debut keeps a line from being paired twice: for x against x x, the head loop
    // takes the only x of a and nothing is left for the tail.
    while (fa > debut && fb > debut && a[size_t(fa - 1)] == b[size_t(fb - 1)]) {
        --fa;
        --fb;
        ra[fa] = int32_t(fb);
        rb[fb] = int32_t(fa);
    }
    const qint64 n = fa - debut, m = fb - debut;
    // Beyond the bound the middles stay at -1, so they read as wholly removed and added. The
    // product is computed on 64 bits, where two large line counts do not overflow.
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > PlafondAppariement)
        return {ra, rb};
    // Lines become numbers, equal for equal lines: the table compares numbers.
    QHash<QStringView, int32_t> numeros;
    // The keys are views into the lines of a and b, which must stay unchanged while the table is
    // in use.
    numeros.reserve(qsizetype(n + m));
    const auto numero = [&](QStringView ligne) {
        auto it = numeros.constFind(ligne);
        if (it == numeros.cend())
            it = numeros.insert(ligne, int32_t(numeros.size()));
        return *it;
    };
    std::vector<int32_t> numA(static_cast<size_t>(n)), numB(static_cast<size_t>(m));
    for (qint64 i = 0; i < n; ++i)
        numA[size_t(i)] = numero(a[size_t(debut + i)]);
    for (qint64 j = 0; j < m; ++j)
        numB[size_t(j)] = numero(b[size_t(debut + j)]);
    // L(i, j), the longest common subsequence of the middles from i and j,
    // is kept row by row as bits (Allison and Dix): row k is read from the
    // last k lines of a, bit s of it is clear where the length grows with
    // the s-th line from b's end, and L(i, j) counts the clear bits of row
    // n - i below m - j. A row is made from the one before by one addition
    // across its words: 64 cells at a time, and (n + 1) × m bits instead of
    // a table of lengths.
    using TxMot = uint64_t;
    // Words in a row, rounded up: 70 lines take 2.
    const qint64 mots = (m + 63) / 64;
    // For each number both hold, the bits of its lines from b's end: at
    // most min(n, m) masks of m bits, within the bound as the rows are.
    constexpr int32_t SansMasque = -1, DansA = -2;
    // One entry per number: SansMasque for a line found only in b, DansA for a line of a without a
    // mask yet, otherwise the rank of its mask. Only lines held by both sides cost memory for a
    // mask.
    std::vector<int32_t> rangMasque(size_t(numeros.size()), SansMasque);
    for (const int32_t v : numA)
        rangMasque[size_t(v)] = DansA;
    std::vector<TxMot> masques;
    // s counts from the end of b, as the bits of a row do: s = 0 is the last line of the middle.
    for (qint64 s = 0; s < m; ++s) {
        int32_t& r = rangMasque[size_t(numB[size_t(m - 1 - s)])];
        if (r == SansMasque)
            continue;
        if (r == DansA) {
            // A rank is kept rather than a pointer, because the resize below can move the masks
            // already made.
            r = int32_t(qint64(masques.size()) / mots);
            masques.resize(masques.size() + size_t(mots), 0);
        }
        masques[size_t(r * mots + s / 64)] |= TxMot(1) << (s % 64);
    }
    std::vector<TxMot> rangs(size_t((n + 1) * mots));
    // Row 0 uses no line of a, so every length is 0: no bit is clear.
    std::fill_n(rangs.begin(), mots, ~TxMot(0));
    for (qint64 k = 1; k <= n; ++k) {
        const TxMot* avant = &rangs[size_t((k - 1) * mots)];
        TxMot* rang = &rangs[size_t(k * mots)];
        const int32_t r = rangMasque[size_t(numA[size_t(n - k)])];
        // The line of a occurs nowhere in b's middle, so it cannot lengthen any subsequence and
        // the row stays as it was.
        if (r < 0) {
            std::copy_n(avant, mots, rang);
            continue;
        }
        const TxMot* masque = &masques[size_t(r * mots)];
        TxMot retenue = 0;
        // Low words come first, because the carry goes up into the next one. From a row of ones
        // and a mask with only bit 2 set, the sum leaves 011 and a carry; the OR then restores all
        // the other bits, and bit 2 alone is clear: one more common line from there on.
        for (qint64 w = 0; w < mots; ++w) {
            const TxMot v = avant[w], u = v & masque[w];
            const TxMot somme = v + u, total = somme + retenue;
            // Either addition can overflow, but not both: when the first wraps, its result is at
            // most the largest word less one, and the carry still fits.
            retenue = TxMot(somme < v) | TxMot(total < somme);
            rang[w] = total | (v & ~masque[w]);
        }
    }
    // Bits counted by shifts and masks: the program is built without
    // intrinsics, where std::popcount is a library call.
    const auto bits = [](TxMot x) {
        // Adds the bits by pairs, by fours, then by bytes; the product gathers the eight byte sums
        // in the top byte, where the largest count, 64, fits.
        x -= (x >> 1) & 0x5555555555555555ULL;
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return qint64((x * 0x0101010101010101ULL) >> 56);
    };
    const auto L = [&](qint64 i, qint64 j) {
        // p is the number of b's lines still ahead. With m = 70 and j = 3, p is 67: one full word
        // and the low 3 bits of the next.
        const qint64 p = m - j;
        const TxMot* rang = &rangs[size_t((n - i) * mots)];
        qint64 poses = 0;
        for (qint64 w = 0; w < p / 64; ++w)
            poses += bits(rang[w]);
        // When p is a multiple of 64 there is no partial word, and reading one could run past the
        // row: with m = 64 a row has a single word.
        if (p % 64)
            poses += bits(rang[p / 64] & ((TxMot(1) << (p % 64)) - 1));
        return p - poses;
    };
    const auto A = [&](qint64 i) { return numA[size_t(i)]; };
    const auto B = [&](qint64 j) { return numB[size_t(j)]; };
    qint64 i = 0, j = 0;
    while (i < n && j < m) {
        // Pairing two equal lines at once loses nothing: some longest subsequence of what remains
        // starts with them.
        if (A(i) == B(j)) {
            ra[qsizetype(debut + i)] = int32_t(debut + j);
            rb[qsizetype(debut + j)] = int32_t(debut + i);
            ++i;
            ++j;
        } else if (L(i + 1, j) < L(i, j + 1)) {
            // Skipping b's line keeps a longer subsequence than skipping a's.
            ++j;
        } else {
            // A tie skips a's line too: for x y against y x both lengths are 1, so x is left and
            // the two y are paired.
            ++i;
        }
    }
    return {ra, rb};
}

// Lines as views into their text: a long script is compared without a
// copy of each line.
std::vector<QStringView> VuesLignes(const QString& texte)
{
    // The views point into texte, which must outlive them unchanged.
    std::vector<QStringView> l;
    const char16_t* const t = reinterpret_cast<const char16_t*>(texte.constData());
    const qsizetype n = texte.size();
    // About one line per 16 characters: a typical script grows the list once or twice.
    l.reserve(size_t(n / 16) + 1);
    qsizetype debut = 0;
    const auto couper = [&](qsizetype fin) {
        // Blanks and control characters at a line's end are left out, so they make no difference.
        // Leading ones are kept, so a new indentation does.
        qsizetype f = fin;
        while (f > debut && t[f - 1] <= 0x20)
            --f;
        l.emplace_back(t + debut, f - debut);
    };
    for (qsizetype i = 0;; ++i) {
        // Line ends are the only stops: anything above '\r' passes on one test.
        while (i < n && t[i] > u'\r')
            ++i;
        if (i >= n)
            break;
        const char16_t c = t[i];
        // A tab or another low control character also stops the scan, but it belongs to the line.
        if (c != u'\r' && c != u'\n')
            continue;
        couper(i);
        // CRLF is one line end; a lone '\r' or '\n' is one too. "a\r\n\nb" gives "a", an empty
        // line and "b".
        if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n')
            ++i;
        debut = i + 1;
    }
    // The text after the last line end is a line as well, perhaps an empty one.
    couper(n);
    // Empty lines at the end are dropped: "a" and "a\n\n" give the same list, and an empty text
    // gives no line.
    while (!l.empty() && l.back().isEmpty())
        l.pop_back();
    return l;
}

// Texts cut from shared blocks: ten thousand script lines that differ make
// ten thousand sentences, from a few allocations. Each text holds one
// reference to its block, as any copy of a QString does, so a text changed
// while others live is copied first; the block goes with its last text.
class TxBlocsTextes {
public:
    // A text of taille code units; remplir writes them.
    template <class Remplir>
    QString Texte(qsizetype taille, Remplir&& remplir)
    {
        // One more unit is needed for the final zero. When the rest is too short it is left unused
        // and a new block begins; a text longer than Capacite gets a block of its own size.
        if (taille + 1 > FReste) {
            const qsizetype capacite = std::max(Capacite, taille + 1);
            auto [entete, debut] = QTypedArrayData<char16_t>::allocate(capacite);
            Q_CHECK_PTR(entete);
            // Takes over the reference that comes with the allocation and lets go of the previous
            // block, which lives on as long as one of its texts does.
            FBloc = QStringPrivate(entete, debut, 0);
            FLibre = debut;
            FReste = capacite;
        }
        char16_t* const d = FLibre;
        // remplir must write exactly taille units: fewer would leave unset characters in the text,
        // more would run into the space of the next one.
        remplir(d);
        d[taille] = u'\0'; // QString's texts end with a zero
        FLibre += taille + 1;
        FReste -= taille + 1;
        QStringPrivate p(FBloc.d_ptr(), d, taille);
        // p was built on the shared header without counting itself. Without this, destroying a
        // text would give back a reference it never took, and the block could go while other texts
        // still point into it.
        p.ref();
        return QString(std::move(p));
    }

private:
    static constexpr qsizetype Capacite = 16384;
    QStringPrivate FBloc; // the block's own reference, dropped with the next block
    // The next free unit of FBloc; FReste units remain from there, and the two move together.
    char16_t* FLibre = nullptr;
    qsizetype FReste = 0;
};

// ---------------------------------------------------------------- one run

class TxComparaison {
public:
    QVector<TxDifference> Liste;

    void Entete(const TxModele& a, const TxModele& n);
    void Blocs(const TxModele& a, const TxModele& n);
    void Zones(const TxBloc& a, const TxBloc& n);
    void Script(const TxModele& a, const TxModele& n);

private:
    // suite is the position in libelle where the sentence starts once its heading is left out; 0
    // keeps it whole.
    void Ajouter(TxSorteDifference s, const QString& bloc, int32_t zone, int32_t ligne, QString libelle, int32_t suite = 0)
    {
        Liste.append(TxDifference{s, bloc, zone, ligne, std::move(libelle), suite});
    }
    // What changed in a block, after « Bloc « A » : ».
    void AjouterAuBloc(TxSorteDifference s, const QString& bloc, int32_t zone, const QString& quoi)
    {
        const QString tete = QStringLiteral("Bloc « %1 » : ").arg(bloc);
        // For a block named A the heading has 13 characters, so suite is 13 and the rest starts at
        // quoi.
        Ajouter(s, bloc, zone, 0, tete + quoi, int32_t(tete.size()));
    }
};

void TxComparaison::Entete(const TxModele& a, const TxModele& n)
{
    const auto entete = [&](const QString& t) { Ajouter(sdEntete, {}, -1, 0, t); };
    if (a.TypeEdition != n.TypeEdition)
        entete(QStringLiteral("Type d'édition : %1 → %2").arg(a.TypeEdition, n.TypeEdition));
    if (a.Numero != n.Numero)
        entete(QStringLiteral("Numéro : %1 → %2").arg(a.Numero).arg(n.Numero));
    if (a.Libelle != n.Libelle)
        entete(QStringLiteral("Libellé : « %1 » → « %2 »").arg(a.Libelle, n.Libelle));
    // The written forms are compared rather than the values, so a sentence never shows the same
    // text on both sides of its arrow. The margins and the default font size follow the same rule.
    if (Page(a) != Page(n))
        entete(QStringLiteral("Format de page : %1 → %2").arg(Page(a), Page(n)));
    if (Marges(a) != Marges(n))
        entete(QStringLiteral("Marges (haut, droite, bas, gauche) : %1 → %2 mm").arg(Marges(a), Marges(n)));
    if (a.PoliceParDefaut != n.PoliceParDefaut || Nombre(a.TailleParDefaut) != Nombre(n.TailleParDefaut))
        entete(QStringLiteral("Police par défaut : %1 %2 → %3 %4")
                   .arg(a.PoliceParDefaut, Nombre(a.TailleParDefaut), n.PoliceParDefaut, Nombre(n.TailleParDefaut)));
    if (a.Verrouille != n.Verrouille)
        entete(n.Verrouille ? QStringLiteral("Verrouillé : non → oui") : QStringLiteral("Verrouillé : oui → non"));
}

int32_t Rang(const TxModele& m, const TxBloc* b)
{
    // Finds the block by address, so b must belong to m itself; a block of the same name in
    // another template gives -1.
    for (size_t i = 0; i < m.Blocs.size(); ++i)
        if (m.Blocs[i].get() == b)
            return int32_t(i);
    return -1;
}

// The blocks by name as TxModele::Bloc finds them: the first of that name,
// accents and case ignored.
QHash<QString, const TxBloc*> BlocsParNom(const TxModele& m, QStringList& cles)
{
    // cles gains one key per block, repeated names included, so that the key at i goes with
    // m.Blocs[i]. The values point into m, which must outlive the result.
    QHash<QString, const TxBloc*> r;
    for (const auto& b : m.Blocs) {
        cles << SansAccents(b->Nom);
        if (!r.contains(cles.last()))
            r.insert(cles.last(), b.get());
    }
    return r;
}

void TxComparaison::Blocs(const TxModele& a, const TxModele& n)
{
    QStringList clesA, clesN;
    const QHash<QString, const TxBloc*> parNomA = BlocsParNom(a, clesA), parNomN = BlocsParNom(n, clesN);
    // Removed blocks come first, in their old order; added and changed ones follow in the new
    // order.
    for (size_t i = 0; i < a.Blocs.size(); ++i)
        if (const auto& b = a.Blocs[i]; !parNomN.contains(clesA[qsizetype(i)]))
            Ajouter(sdBlocRetire, b->Nom, -1, 0,
                    QStringLiteral("Bloc « %1 » retiré (%2)").arg(b->Nom, NombreDeZones(b->Zones.size())));

    QStringList nomsA, nomsN;
    QVector<int32_t> indicesN; // newer block index of each entry of nomsN
    // Only names held by both sides are ranked, so that adding or removing a block does not make
    // its neighbours look moved.
    for (const QString& cle : clesA)
        if (parNomN.contains(cle))
            nomsA << cle;
    for (size_t i = 0; i < n.Blocs.size(); ++i)
        if (parNomA.contains(clesN[qsizetype(i)])) {
            nomsN << clesN[qsizetype(i)];
            indicesN << int32_t(i);
        }
    // Blocks in the longest common order stay put and the others moved: from A B C to C A B, only
    // C is reported, from rank 3 to rank 1.
    const QVector<int32_t> partenaires = Apparier(nomsA, nomsN).second;
    QVector<bool> deplace(qsizetype(n.Blocs.size()), false);
    for (qsizetype k = 0; k < indicesN.size(); ++k)
        if (partenaires[k] < 0)
            deplace[indicesN[k]] = true;

    for (size_t i = 0; i < n.Blocs.size(); ++i) {
        const TxBloc& bn = *n.Blocs[i];
        // Null when the older template has no block of that name.
        const TxBloc* ba = parNomA.value(clesN[qsizetype(i)]);
        if (!ba) {
            Ajouter(sdBlocAjoute, bn.Nom, -1, 0,
                    QStringLiteral("Bloc « %1 » ajouté (%2 mm, %3)").arg(bn.Nom, Nombre(bn.Hauteur), NombreDeZones(bn.Zones.size())));
            continue;
        }
        if (deplace[qsizetype(i)])
            Ajouter(sdBlocDeplace, bn.Nom, -1, 0,
                    QStringLiteral("Bloc « %1 » déplacé : rang %2 → %3")
                        .arg(bn.Nom, QString::number(Rang(a, ba) + 1), QString::number(i + 1)));
        if (Nombre(ba->Hauteur) != Nombre(bn.Hauteur))
            AjouterAuBloc(sdBlocModifie, bn.Nom, -1, QStringLiteral("hauteur %1 → %2 mm").arg(Nombre(ba->Hauteur), Nombre(bn.Hauteur)));
        if (!(ba->Attributs == bn.Attributs))
            AjouterAuBloc(sdBlocModifie, bn.Nom, -1,
                          QStringLiteral("attributs %1 → %2").arg(Attributs(ba->Attributs), Attributs(bn.Attributs)));
        // Zones are compared even when the block has moved or changed its height.
        Zones(*ba, bn);
    }
}

// Every value the writer writes is equal: the two zones have one text.
bool MemesValeurs(const TxZone& a, const TxZone& b)
{
    // Zones skips a block on the strength of this test, so a value newly written by TexteZone must
    // be added here too, or a change to it alone would go unreported. Numbers are compared
    // exactly: a tiny gap only costs the full comparison.
    const TxStyle &s = a.Style, &t = b.Style;
    return a.Sorte == b.Sorte && a.X == b.X && a.Y == b.Y && a.Largeur == b.Largeur && a.Hauteur == b.Hauteur
        && s.Police == t.Police && s.Taille == t.Taille && s.Gras == t.Gras && s.Italique == t.Italique
        && s.Souligne == t.Souligne && s.Aligne == t.Aligne && s.AligneV == t.AligneV && s.Encre == t.Encre
        && s.Fond == t.Fond && a.Texte == b.Texte && a.Prefixe == b.Prefixe && a.Champ == b.Champ
        && a.Crochets == b.Crochets && a.Formule == b.Formule && a.Format == b.Format && a.Statistique == b.Statistique
        && a.Deborde == b.Deborde && a.BasDeBloc == b.BasDeBloc && a.Replie == b.Replie && a.X2 == b.X2 && a.Y2 == b.Y2
        && a.Epaisseur == b.Epaisseur && a.Arrondi == b.Arrondi && a.Fichier == b.Fichier
        && a.TypeCodeBarre == b.TypeCodeBarre && a.DoubleTrait == b.DoubleTrait
        && a.OrientationCodeBarre == b.OrientationCodeBarre && a.TexteInclus == b.TexteInclus && a.Lien == b.Lien
        && a.Ouvert == b.Ouvert;
}

void TxComparaison::Zones(const TxBloc& a, const TxBloc& n)
{
    // An unchanged block pairs every zone with its twin: nothing to say,
    // and no zone text to write.
    if (a.Zones.size() == n.Zones.size()
        && std::equal(a.Zones.begin(), a.Zones.end(), n.Zones.begin(),
                      [](const auto& x, const auto& y) { return MemesValeurs(*x, *y); }))
        return;
    std::vector<TxZoneComparee> ca, cn;
    QStringList ta, tn;
    for (const auto& z : a.Zones) {
        ca.push_back(ZoneComparee(*z));
        ta << ca.back().Texte;
    }
    for (const auto& z : n.Zones) {
        cn.push_back(ZoneComparee(*z));
        tn << cn.back().Texte;
    }
    // First round: zones with equal texts, in an order common to both blocks.
    auto [pa, pn] = Apparier(ta, tn);
    // Taken before the next rounds fill pn: these pairs have the same text and need no sentence,
    // while later pairs do.
    QVector<bool> premierTour(pn.size());
    for (qsizetype j = 0; j < pn.size(); ++j)
        premierTour[j] = pn[j] >= 0;
    for (qsizetype i = 0; i < pa.size(); ++i) {
        if (pa[i] >= 0)
            continue;
        // Second round: each zone left takes the first free one with the same content, whatever
        // its rank, so a zone moved or resized is not told as one removed and one added.
        for (qsizetype j = 0; j < pn.size(); ++j)
            if (pn[j] < 0 && Detailler(cn[size_t(j)]).Contenu == Detailler(ca[size_t(i)]).Contenu) {
                pa[i] = int32_t(j);
                pn[j] = int32_t(i);
                break;
            }
    }
    for (qsizetype i = 0; i < pa.size(); ++i) {
        if (pa[i] >= 0)
            continue;
        const TxZone& z = *a.Zones[size_t(i)];
        for (qsizetype j = 0; j < pn.size(); ++j) {
            const TxZone& y = *n.Zones[size_t(j)];
            // Third round: same kind at the same place, within 0.001, so what changed is the
            // content. It comes after the round by content, so that a zone which moved away is not
            // paired with the one that took its place. For a line only the first end counts.
            if (pn[j] < 0 && y.Sorte == z.Sorte && std::abs(y.X - z.X) <= 0.001 && std::abs(y.Y - z.Y) <= 0.001) {
                pa[i] = int32_t(j);
                pn[j] = int32_t(i);
                break;
            }
        }
    }

    const QString bloc = n.Nom;
    for (qsizetype i = 0; i < pa.size(); ++i)
        if (pa[i] < 0) {
            const TxZone& z = *a.Zones[size_t(i)];
            // The index is that of the older block here, since the zone is gone; added and changed
            // zones carry their index in the newer one.
            AjouterAuBloc(sdZoneRetiree, bloc, int32_t(i),
                          QStringLiteral("%1 %2 de %3").arg(Libelle(z), Accorde("retiré", z.Sorte), Position(z)));
        }
    for (qsizetype j = 0; j < pn.size(); ++j) {
        const TxZone& y = *n.Zones[size_t(j)];
        if (pn[j] < 0) {
            QString t = QStringLiteral("%1 %2 en %3").arg(Libelle(y), Accorde("ajouté", y.Sorte), Position(y));
            // The position of a line already gives both ends, so a size would add nothing.
            if (y.Sorte != szLigne)
                t += QStringLiteral(", ") + Taille(y);
            AjouterAuBloc(sdZoneAjoutee, bloc, int32_t(j), t);
            continue;
        }
        if (premierTour[j])
            continue;
        const TxZone& z = *a.Zones[size_t(pn[j])];
        const TxZoneComparee& cz = Detailler(ca[size_t(pn[j])]);
        const TxZoneComparee& cy = Detailler(cn[size_t(j)]);
        QStringList parts;
        const bool memePlace = Position(z) == Position(y);
        if (!memePlace)
            parts << QStringLiteral("%1 de %2 à %3").arg(Accorde("déplacé", y.Sorte), Position(z), Position(y));
        if (y.Sorte != szLigne && Dimensions(z) != Dimensions(y))
            parts << QStringLiteral("%1 de %2 à %3").arg(Accorde("retaillé", y.Sorte), Dimensions(z), Taille(y));
        if (y.Sorte == szFormule) {
            const QStringList la = LignesDe(z.Formule), ly = LignesDe(y.Formule);
            for (qsizetype k = 0; k < std::max(la.size(), ly.size()); ++k) {
                const bool dansA = k < la.size(), dansY = k < ly.size();
                if (dansA && dansY && la[k] == ly[k])
                    continue;
                parts << QStringLiteral("ligne %1 de la formule : %2 → %3")
                             .arg(k + 1)
                             .arg(dansA ? Cite(la[k]) : QStringLiteral("(rien)"), dansY ? Cite(ly[k]) : QStringLiteral("(rien)"));
                break;
            }
        } else if (Contenu(z) != Contenu(y)) {
            parts << QStringLiteral("devient ") + Contenu(y);
        }
        // Options leave out the content, so a changed text is not told a second time as a style.
        if (cz.Options != cy.Options)
            parts << QStringLiteral("style « %1 » → « %2 »")
                         .arg(cz.Options.isEmpty() ? QStringLiteral("aucun") : cz.Options,
                              cy.Options.isEmpty() ? QStringLiteral("aucun") : cy.Options);
        // The pair differs, yet nothing above shows it: for instance a zone that only changed its
        // rank in the block, or a long text changed beyond the part that Court keeps.
        if (parts.isEmpty())
            parts << Accorde("modifié", y.Sorte);
        QString t = Libelle(z);
        // When the zone has moved, the sentence already gives both positions; otherwise this one
        // tells which zone is meant.
        if (memePlace)
            t += QStringLiteral(" en ") + Position(y);
        t += u' ' + parts.join(QStringLiteral(", "));
        AjouterAuBloc(sdZoneModifiee, bloc, int32_t(j), t);
    }
}

// « Script, ligne 3 retirée : … », listed under « Script » from « ligne ».
constexpr QStringView DebutLigneScript = u"Script, ligne ";
// 8 characters, the length of "Script, ", which must remain the start of DebutLigneScript.
constexpr int32_t SuiteLigneScript = int32_t(QStringView(u"Script, ").size());

void TxComparaison::Script(const TxModele& a, const TxModele& n)
{
    // The views point into the scripts of a and n, which must stay unchanged until the last
    // sentence is written.
    const std::vector<QStringView> la = VuesLignes(a.Script), ln = VuesLignes(n.Script);
    const auto [pa, pn] = ApparierLignes(la, ln);
    // Long scripts that differ everywhere give a sentence per line: they are
    // cut from shared blocks.
    TxBlocsTextes blocs;
    const auto phrase = [&blocs](QStringView debut, qsizetype numero, QStringView milieu, QStringView ligne) {
        // Indentation is left out of the sentence but not of the comparison: a line that was only
        // indented gives one removal and one addition with the same quoted text. A blank line
        // reads "(ligne vide)".
        qsizetype k = 0;
        while (k < ligne.size() && ligne[k].unicode() <= 0x20)
            ++k;
        const QStringView t = k < ligne.size() ? ligne.mid(k) : QStringView(u"(ligne vide)");
        char16_t chiffres[24];
        qsizetype nc = 0;
        // Digits are stored from the lowest, 120 as 0, 2, 1, and copied back in reverse below. A
        // 64-bit number has at most 19 of them, so 24 places are enough.
        for (qint64 v = numero; v > 0 || nc == 0; v /= 10)
            chiffres[nc++] = char16_t(u'0' + v % 10);
        // The size must match what the function writes, part by part. It is worked out before the
        // function runs, and so before nc is counted down to 0.
        return blocs.Texte(debut.size() + nc + milieu.size() + t.size(), [&](char16_t* d) {
            std::memcpy(d, debut.utf16(), size_t(debut.size()) * 2);
            d += debut.size();
            while (nc > 0)
                *d++ = chiffres[--nc];
            std::memcpy(d, milieu.utf16(), size_t(milieu.size()) * 2);
            d += milieu.size();
            std::memcpy(d, t.utf16(), size_t(t.size()) * 2);
        });
    };
    // Each line without a partner gives one sentence, so the list grows at most once here.
    Liste.reserve(Liste.size() + std::count(pa.begin(), pa.end(), -1) + std::count(pn.begin(), pn.end(), -1));
    const qsizetype na = qsizetype(la.size()), nn = qsizetype(ln.size());
    qsizetype i = 0, j = 0;
    // Between two pairs, removals come before additions. As pairs never cross, two current lines
    // that both have a partner are partners of each other, so both sides advance together. Line
    // numbers are from 1, in the older script for a removal and in the newer one for an addition.
    while (i < na || j < nn) {
        if (i < na && pa[i] < 0) {
            Ajouter(sdLigneRetiree, {}, -1, int32_t(i + 1), phrase(DebutLigneScript, i + 1, u" retirée : ", la[size_t(i)]),
                    SuiteLigneScript);
            ++i;
        } else if (j < nn && pn[j] < 0) {
            Ajouter(sdLigneAjoutee, {}, -1, int32_t(j + 1), phrase(DebutLigneScript, j + 1, u" ajoutée : ", ln[size_t(j)]),
                    SuiteLigneScript);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
}

QVector<TxDifference> Comparer(const TxModele& a, const TxModele& n)
{
    TxComparaison c;
    // The order of these calls is the order of the result: header, blocks with their zones, then
    // script.
    c.Entete(a, n);
    c.Blocs(a, n);
    c.Script(a, n);
    return c.Liste;
}

} // namespace

QStringList LignesDe(const QString& texte)
{
    QStringList l;
    // Each line is copied, so the list does not depend on texte afterwards.
    for (QStringView v : VuesLignes(texte))
        l.append(v.toString());
    return l;
}

std::pair<QVector<int32_t>, QVector<int32_t>> Apparier(const QStringList& a, const QStringList& b)
{
    return ApparierLignes(a, b);
}

QVector<TxDifference> DifferencesTextes(const QString& ancien, const QString& nouveau)
{
    const auto a = LireModeleTexte(ancien, QStringLiteral("ancien"));
    const auto n = LireModeleTexte(nouveau, QStringLiteral("nouveau"));
    return Comparer(*a, *n);
}

// The version given the identity of the current template is compared as
// read: its text would read back into the same template.
QVector<TxDifference> ReprendreIdentite(const QString& version, const QString& actuel)
{
    const auto v = LireModeleTexte(version);
    const auto courant = LireModeleTexte(actuel);
    // Type, number and label are made equal before comparing, so Entete reports none of them. The
    // version stands on the older side, and the sentences go from it to the current template.
    v->TypeEdition = courant->TypeEdition;
    v->Numero = courant->Numero;
    v->Libelle = courant->Libelle;
    return Comparer(*v, *courant);
}

// The current template is compared as it stands: its text would read back
// into the same values.
QVector<TxDifference> TxConcepteur::ComparerVersion(const QString& version) const
{
    // Must come first, since FModele is read below.
    ExigerModele();
    QFile f(version);
    // isFile turns away a folder as well as a missing path; both, like a file that cannot be
    // opened, end in the same ExReport.
    if (!QFileInfo(version).isFile() || !f.open(QIODevice::ReadOnly))
        throw ExReport(QStringLiteral("Version introuvable : %1").arg(version));
    QByteArray octets = f.readAll();
    // The UTF-8 byte order mark takes three bytes and is not part of the template.
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    const auto v = LireModeleTexte(QString::fromUtf8(octets));
    // Only the template just read takes the current identity; FModele is left as it is.
    v->TypeEdition = FModele->TypeEdition;
    v->Numero = FModele->Numero;
    v->Libelle = FModele->Libelle;
    return Comparer(*v, *FModele);
}

} // namespace zov::report
