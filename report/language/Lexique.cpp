#include "report/language/Lexique.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace zov::report {

namespace {

bool DebutDeMot(QChar c) { return c.isLetter() || c == u'_'; }
// Letters, digits and "_" of ASCII, by code.
constexpr auto LettresAscii = [] {
    std::array<bool, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return t;
}();

bool DansMot(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return LettresAscii[u];
    return c.isLetter() || c.isDigit();
}
bool FinDeLigne(QChar c) { return c == u'\r' || c == u'\n'; }

// The signs' texts: the tokens view them, and the shared texts of the
// token records are these very texts.
const QString TexteVide;
const QString TextePoint = QStringLiteral(".");
const QString TexteParOuvre = QStringLiteral("(");
const QString TexteParFerme = QStringLiteral(")");
const QString TexteVirgule = QStringLiteral(",");
const QString TexteSeparateur = QStringLiteral(":");
const QString Signes[] = {
    QStringLiteral("%"), QStringLiteral("&"), QStringLiteral("*"), QStringLiteral("+"), QStringLiteral("-"),
    QStringLiteral("/"), QStringLiteral("<"), QStringLiteral("="), QStringLiteral(">"), QStringLiteral("@"),
    QStringLiteral("^"), QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
static_assert(std::size(Signes) == rsSuperieurEgal + 1);

// The parser's words in a small open-addressed table, placed by their length
// and their first and last letters, and the folding of Latin-1 as
// SansAccents does it, one character for one: most words are names, told
// apart by an empty place or a length without folding them.
class TxTableMots {
public:
    TxTableMots()
    {
        static const char* const Mots[] = {"Affiche", "Arrêter", "Boucler", "EjectePage", "Execute", "Faire", "Fin", "FinForm", "FinSelon", "FinSi", "Form", "Global", "Imprimer", "Lit", "LitDernier", "LitPremier", "LitPrécédent", "LitSuivant", "LitSupEgal", "ModifBloc", "NoCopyRight", "PageDef", "Pour", "SelectImprimante", "Selon", "Si", "Sinon", "Var", "Voir", "demander",
                                           "non", "alors", "et", "ou", "Comme", "Maintenant", "Aujourdhui", "Heure"};
        static_assert(std::size(Mots) == miHeure + 1);
        for (char16_t c = 0; c < 256; ++c)
            FPli[c] = SansAccents(QString(QChar(c))).at(0).unicode();
        for (auto& c : FCases)
            c.Mot = miAucun;
        for (size_t k = 0; k < std::size(Mots); ++k) {
            const QString plie = SansAccents(QString::fromUtf8(Mots[k]));
            const qsizetype n = plie.size();
            Q_ASSERT(n >= Court && n <= Long);
            size_t i = Indice(n, plie[0].unicode(), plie[n - 1].unicode());
            while (FCases[i].Mot != miAucun)
                i = (i + 1) % Taille;
            FDebuts[n] |= 1u << (plie[0].unicode() & 31);
            TxCase& c = FCases[i];
            c.Mot = uint8_t(k);
            c.Longueur = uint8_t(n);
            for (qsizetype m = 0; m < n; ++m)
                c.Texte[m] = plie[m].unicode();
        }
    }

    uint8_t Mot(QStringView texte, bool ascii) const
    {
        const qsizetype n = texte.size();
        if (n < Court || n > Long)
            return miAucun;
        const QChar* t = texte.data();
        if (!ascii) {
            // Beyond Latin-1, SansAccents folds the whole word.
            char16_t plie[Long];
            for (qsizetype k = 0; k < n; ++k) {
                const char16_t u = t[k].unicode();
                if (u >= 0x100)
                    return Plie(SansAccents(texte.toString()));
                plie[k] = FPli[u];
            }
            return Plie(QStringView(plie, n));
        }
        // Most names have no keyword of their length and first letter.
        if (!((FDebuts[n] >> (FPli[t[0].unicode()] & 31)) & 1))
            return miAucun;
        for (size_t i = Indice(n, FPli[t[0].unicode()], FPli[t[n - 1].unicode()]);; i = (i + 1) % Taille) {
            const TxCase& c = FCases[i];
            if (c.Mot == miAucun)
                return miAucun;
            if (c.Longueur == n) {
                qsizetype k = 0;
                while (k < n && FPli[t[k].unicode()] == c.Texte[k])
                    ++k;
                if (k == n)
                    return c.Mot;
            }
        }
    }

private:
    static constexpr qsizetype Court = 2, Long = 16; // the shortest and the longest word
    // Room for six times the words, placed so that most names meet an empty
    // place at the first try.
    static constexpr size_t Taille = 256;
    static size_t Indice(qsizetype n, char16_t premiere, char16_t derniere)
    {
        return (size_t(n) * 41 * 41 + size_t(premiere) * 41 + derniere) % Taille;
    }
    // A word already folded.
    uint8_t Plie(QStringView plie) const
    {
        const qsizetype n = plie.size();
        if (n < Court || n > Long)
            return miAucun;
        for (size_t i = Indice(n, plie[0].unicode(), plie[n - 1].unicode());; i = (i + 1) % Taille) {
            const TxCase& c = FCases[i];
            if (c.Mot == miAucun)
                return miAucun;
            if (c.Longueur == n && std::equal(plie.begin(), plie.end(), c.Texte, [](QChar a, char16_t b) { return a.unicode() == b; }))
                return c.Mot;
        }
    }

    struct TxCase {
        char16_t Texte[Long];
        uint8_t Longueur;
        uint8_t Mot;
    };
    char16_t FPli[256];
    uint32_t FDebuts[Long + 1] = {}; // per length: a bit per folded first letter, by its code modulo 32
    TxCase FCases[Taille];
};

const TxTableMots& TableDesMots()
{
    static const TxTableMots Table;
    return Table;
}

// The state of one pass: where we are, which line, and whether the line or
// the statement has started.
class TxDecoupeur {
public:
    TxDecoupeur(const QString& texte, std::vector<TxJetonVue>& jetons, const TxTableMots* mots = nullptr)
        : T(texte.constData()), N(texte.size()), FMots(mots), FJetons(jetons)
    {
        FJetons.clear();
        FJetons.reserve(size_t(N / 4 + 2));
        FSansBorne = N;
        while (FSansBorne > 0 && DansMot(T[FSansBorne - 1]))
            --FSansBorne;
    }

    void Decouper();

private:
    Q_ALWAYS_INLINE void Ajouter(TxSorteJeton sorte, QStringView texte, bool ascii = true, double nombre = 0, uint8_t signe = 0xFF,
                                 uint8_t mot = miAucun)
    {
        FJetons.push_back(TxJetonVue{sorte, ascii, signe, mot, FLigne, texte, nombre});
        FLigneEntamee = true;
        FDebutInstruction = sorte == jtSeparateur;
    }
    QStringView Vue(qsizetype debut, qsizetype n) const { return QStringView(T + debut, n); }
    void SauterLigne(); // up to, not including, the line break
    void Chaine();
    void Crochet();
    bool Origine();
    void Nombre();
    [[noreturn]] void Erreur(const QString& message, TxCibleRefus cible = {}) const
    {
        throw ExReport(message, FLigne, std::move(cible));
    }

    const QChar* const T;
    const qsizetype N;
    const TxTableMots* const FMots; // when the words are told as they are read
    // A word that starts before it ends on a character of the text that
    // is no part of a word: its scan needs no bound.
    qsizetype FSansBorne;
    // Where the rarer forms (numbers, strings, comments) start and end, and
    // their line; the main loop keeps its own copies.
    qsizetype I = 0;
    int32_t FLigne = 1;
    bool FLigneEntamee = false;
    bool FDebutInstruction = true;
    std::vector<TxJetonVue>& FJetons;
};

void TxDecoupeur::SauterLigne()
{
    while (I < N && !FinDeLigne(T[I]))
        ++I;
}

void TxDecoupeur::Chaine()
{
    const qsizetype debut = ++I;
    char16_t ou = 0;
    while (I < N && T[I] != u'"' && !FinDeLigne(T[I]))
        ou |= T[I++].unicode();
    if (I >= N || T[I] != u'"')
        Erreur(QStringLiteral("guillemet fermant manquant"), {cbOuvert, QStringLiteral("\"")});
    Ajouter(jtChaine, Vue(debut, I - debut), ou < 0x80);
    ++I;
}

void TxDecoupeur::Crochet()
{
    const qsizetype debut = ++I;
    char16_t ou = 0;
    while (I < N && T[I] != u']' && !FinDeLigne(T[I]))
        ou |= T[I++].unicode();
    if (I >= N || T[I] != u']')
        Erreur(QStringLiteral("crochet fermant manquant"), {cbOuvert, QStringLiteral("[")});
    Ajouter(jtCrochet, Vue(debut, I - debut), ou < 0x80);
    ++I;
}

// "<Origine" heading a line marks a line the script ignores.
bool TxDecoupeur::Origine()
{
    if (FLigneEntamee)
        return false;
    qsizetype fin = I + 1;
    while (fin < N && T[fin].isLetter())
        ++fin;
    if (!MemeTexteSansAccents(Vue(I + 1, fin - I - 1), u"origine"))
        return false;
    SauterLigne();
    return true;
}

void TxDecoupeur::Nombre()
{
    const qsizetype debut = I;
    // Read and converted in one pass. Digits of other scripts count as
    // digits here but do not convert.
    bool lisible = true;
    uint64_t mantisse = 0;
    int chiffres = 0, decimales = 0;
    const auto chiffresDe = [&](bool fraction) {
        for (; I < N; ++I) {
            const char16_t u = T[I].unicode();
            if (u >= u'0' && u <= u'9') {
                // Leading zeros carry nothing.
                if (mantisse != 0 || u != u'0')
                    ++chiffres;
                if (chiffres <= 19)
                    mantisse = mantisse * 10 + (u - u'0');
                if (fraction)
                    ++decimales;
            } else if (u >= 0x80 && T[I].isDigit()) {
                lisible = false;
            } else {
                break;
            }
        }
    };
    chiffresDe(false);
    if (I + 1 < N && T[I] == u'.' && T[I + 1].isDigit()) {
        ++I;
        chiffresDe(true);
    }
    const QStringView litteral = Vue(debut, I - debut);
    double v = 0;
    if (lisible && chiffres <= 15 && decimales <= 22) {
        // Both exact: their quotient is the correctly rounded value.
        static const double Puissances[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        v = double(mantisse) / Puissances[decimales];
    } else if (lisible) {
        std::string ascii;
        ascii.reserve(size_t(litteral.size()));
        for (QChar c : litteral)
            ascii += char(c.unicode());
        const auto [fin, erreur] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
        lisible = erreur == std::errc() && fin == ascii.data() + ascii.size();
    }
    if (!lisible)
        Erreur(QStringLiteral("nombre illisible : ") + litteral.toString(), {cbTexte, litteral.toString()});
    Ajouter(jtNombre, litteral, true, v);
}

// The rank in Signes of each one-character ASCII sign, -1 elsewhere.
constexpr auto SignesAscii = [] {
    std::array<int8_t, 128> t{};
    for (auto& k : t)
        k = -1;
    const char signes[] = "%&*+-/<=>@^";
    for (int k = 0; signes[k]; ++k)
        t[size_t(signes[k])] = int8_t(k);
    return t;
}();

bool EstOperateur(QChar c)
{
    switch (c.unicode()) {
    case u'%': case u'&': case u'*': case u'+': case u'-': case u'/': case u'<': case u'=': case u'>':
    case u'@': case u'^': case u'\u00D7':
        return true;
    default:
        return false;
    }
}

// What an ASCII character starts, found by one load instead of a chain of
// tests: most characters of a script are ASCII.
enum TxClasseAscii : uint8_t {
    caAutre, caBlanc, caEspace, caFinLigne, caMot, caChiffre, caApostrophe, caGuillemet, caCrochet, caInferieur,
    caOperateur, caParOuvre, caParFerme, caVirgule, caPoint, caSeparateur
};

constexpr auto ClassesAscii = [] {
    std::array<TxClasseAscii, 128> t{};
    const auto poser = [&t](const char* caracteres, TxClasseAscii k) {
        for (; *caracteres; ++caracteres)
            t[size_t(*caracteres)] = k;
    };
    poser(" \t", caBlanc);
    poser("\v\f", caEspace); // the other blanks of QChar::isSpace
    poser("\r\n", caFinLigne);
    poser("'", caApostrophe);
    poser("\"", caGuillemet);
    poser("[", caCrochet);
    poser("<", caInferieur);
    poser("%&*+-/=>@^", caOperateur);
    poser("(", caParOuvre);
    poser(")", caParFerme);
    poser(",", caVirgule);
    poser(".", caPoint);
    poser(":", caSeparateur);
    for (size_t c = 0; c < 128; ++c)
        if (LettresAscii[c])
            t[c] = c >= '0' && c <= '9' ? caChiffre : caMot;
    return t;
}();

// The same for a character beyond ASCII.
TxClasseAscii Classe(QChar c)
{
    if (c.isSpace())
        return caEspace;
    if (DebutDeMot(c))
        return caMot;
    if (c.isDigit())
        return caChiffre;
    return EstOperateur(c) ? caOperateur : caAutre;
}

void TxDecoupeur::Decouper()
{
    // The position, the line and the flags in locals, which the stores of
    // the tokens cannot alias: they stay in registers. The rarer forms read
    // them from the members and leave them there.
    const QChar* const t = T;
    const char16_t* const u16 = reinterpret_cast<const char16_t*>(T);
    const qsizetype n = N;
    const qsizetype sansBorne = FSansBorne;
    const TxTableMots* const mots = FMots;
    qsizetype i = 0;
    int32_t ligne = 1;
    bool entamee = false, debut = true;
    const auto ajouter = [&](TxSorteJeton sorte, QStringView texte, bool ascii = true, uint8_t signe = 0xFF, uint8_t mot = miAucun) {
        FJetons.push_back(TxJetonVue{sorte, ascii, signe, mot, ligne, texte, 0});
        entamee = true;
        debut = sorte == jtSeparateur;
    };
    const auto rare = [&](auto&& lire) {
        I = i;
        FLigne = ligne;
        FLigneEntamee = entamee;
        FDebutInstruction = debut;
        lire();
        i = I;
        entamee = FLigneEntamee;
        debut = FDebutInstruction;
    };
    const auto mot = [&] {
        const qsizetype depart = i;
        char16_t ou = u16[i++];
        if (depart < sansBorne) {
            for (;; ++i) {
                const char16_t u = u16[i];
                if (u < 0x80) {
                    if (!LettresAscii[u])
                        break;
                } else if (DansMot(QChar(u))) {
                    ou |= u;
                } else {
                    break;
                }
            }
        } else {
            while (i < n && DansMot(t[i]))
                ou |= u16[i++];
        }
        const QStringView v(t + depart, i - depart);
        // Rem opens a comment only where a statement starts.
        if (debut && v.size() == 3 && MemeTexteSansAccents(v, u"rem"))
            return rare([this] { SauterLigne(); });
        const bool ascii = ou < 0x80;
        ajouter(jtMot, v, ascii, 0xFF, mots ? mots->Mot(v, ascii) : uint8_t(miAucun));
    };
    const auto operateur = [&] {
        const char16_t c = u16[i++];
        const char16_t suivant = i < n ? u16[i] : 0;
        int k;
        if (c == u'<' && suivant == u'>') {
            k = rsDifferent;
        } else if (c == u'<' && suivant == u'=') {
            k = rsInferieurEgal;
        } else if (c == u'>' && suivant == u'=') {
            k = rsSuperieurEgal;
        } else {
            // × is the multiplication sign.
            k = c < 0x80 ? int(SignesAscii[c]) : int(rsFois);
        }
        if (k >= rsDifferent)
            ++i;
        ajouter(jtOperateur, Signes[k], true, uint8_t(k));
    };
    while (i < n) {
        const char16_t u = u16[i];
        // One switch, each form read at one place: the lambdas go in line.
        switch (u < 0x80 ? ClassesAscii[u] : Classe(QChar(u))) {
        case caBlanc:
            // Scripts are indented and spaced: a run of blanks at once.
            do
                ++i;
            while (i < n && (u16[i] == u' ' || u16[i] == u'\t'));
            continue;
        case caMot: mot(); continue;
        case caChiffre: rare([this] { Nombre(); }); continue;
        case caFinLigne:
            if (entamee)
                ajouter(jtFinLigne, TexteVide);
            entamee = false;
            debut = true;
            ++ligne;
            i += (u == u'\r' && i + 1 < n && u16[i + 1] == u'\n') ? 2 : 1;
            continue;
        case caEspace: ++i; continue;
        case caApostrophe: rare([this] { SauterLigne(); }); continue;
        case caGuillemet: rare([this] { Chaine(); }); continue;
        case caCrochet: rare([this] { Crochet(); }); continue;
        case caInferieur: {
            bool origine = false;
            rare([this, &origine] { origine = Origine(); });
            if (origine)
                continue;
        }
            [[fallthrough]];
        case caOperateur: operateur(); continue;
        case caParOuvre: ajouter(jtParOuvre, TexteParOuvre), ++i; continue;
        case caParFerme: ajouter(jtParFerme, TexteParFerme), ++i; continue;
        case caVirgule: ajouter(jtVirgule, TexteVirgule), ++i; continue;
        case caPoint: ajouter(jtPoint, TextePoint), ++i; continue;
        case caSeparateur: ajouter(jtSeparateur, TexteSeparateur), ++i; continue;
        case caAutre: break;
        }
        // A character outside the BMP is named whole when its pair is sound.
        const QChar c(u);
        const qsizetype k = c.isHighSurrogate() && i + 1 < n && t[i + 1].isLowSurrogate() ? 2 : 1;
        FLigne = ligne;
        Erreur(QStringLiteral("caractère inattendu \"") + Vue(i, k).toString() + u'"', {cbCaractere, Vue(i, k).toString()});
    }
    if (entamee)
        ajouter(jtFinLigne, TexteVide);
    else if (ligne > 1)
        --ligne;
    ajouter(jtFin, TexteVide);
}

// The token records of the views: the sign texts are the fixed ones they
// view, the other texts are made once per distinct text and shared.
void EnJetons(const std::vector<TxJetonVue>& vues, QVector<TxJeton>& jetons, QHash<QStringView, QString>& textes)
{
    jetons.clear();
    jetons.reserve(qsizetype(vues.size()));
    for (const TxJetonVue& v : vues) {
        const QString* texte = &TexteVide;
        QString propre;
        switch (v.Sorte) {
        case jtMot:
        case jtNombre:
        case jtChaine:
        case jtCrochet: {
            auto it = textes.constFind(v.Texte);
            if (it == textes.cend()) {
                const QString t = v.Texte.toString();
                it = textes.insert(QStringView(t), t);
            }
            texte = &it.value();
            break;
        }
        case jtOperateur:
            for (const QString& s : Signes)
                if (s.constData() == v.Texte.data())
                    texte = &s;
            break;
        case jtPoint: texte = &TextePoint; break;
        case jtParOuvre: texte = &TexteParOuvre; break;
        case jtParFerme: texte = &TexteParFerme; break;
        case jtVirgule: texte = &TexteVirgule; break;
        case jtSeparateur: texte = &TexteSeparateur; break;
        case jtFinLigne:
        case jtFin:
            break;
        }
        jetons.append(TxJeton{v.Sorte, *texte, v.Nombre, v.Ligne});
    }
}

} // namespace

void DecouperEnVues(const QString& texte, std::vector<TxJetonVue>& jetons, bool motsCles)
{
    TxDecoupeur(texte, jetons, motsCles ? &TableDesMots() : nullptr).Decouper();
}

QVector<TxJeton> DecouperEnJetons(const QString& texte)
{
    std::vector<TxJetonVue> vues;
    TxDecoupeur(texte, vues).Decouper();
    QVector<TxJeton> jetons;
    QHash<QStringView, QString> textes;
    EnJetons(vues, jetons, textes);
    return jetons;
}

void TxLexique::Decouper(const QString& texte, QVector<TxJeton>& jetons)
{
    jetons.clear();
    // Bounded: a designer that keeps one parser open parses many texts.
    if (FTextes.size() > 20000)
        FTextes.clear();
    TxDecoupeur(texte, FVues).Decouper();
    EnJetons(FVues, jetons, FTextes);
}

bool EstMot(const TxJeton& jeton, const QString& mot)
{
    return jeton.Sorte == jtMot && MemeTexteSansAccents(jeton.Texte, mot);
}

bool EstMot(const TxJetonVue& jeton, QStringView mot)
{
    return jeton.Sorte == jtMot && MemeTexteSansAccents(jeton.Texte, mot);
}

QString DecrireJeton(const TxJeton& j)
{
    return DecrireJeton(TxJetonVue{j.Sorte, true, 0xFF, miAucun, j.Ligne, j.Texte, j.Nombre});
}

QString DecrireJeton(const TxJetonVue& j)
{
    switch (j.Sorte) {
    case jtMot:
    case jtNombre:
    case jtOperateur:
        return j.Texte.toString();
    case jtChaine:
    case jtCrochet: {
        QString r;
        r.reserve(j.Texte.size() + 2);
        r += j.Sorte == jtChaine ? u'"' : u'[';
        r += j.Texte;
        r += j.Sorte == jtChaine ? u'"' : u']';
        return r;
    }
    case jtPoint:
        return QStringLiteral(".");
    case jtParOuvre:
        return QStringLiteral("(");
    case jtParFerme:
        return QStringLiteral(")");
    case jtVirgule:
        return QStringLiteral(",");
    case jtSeparateur:
        return QStringLiteral(":");
    case jtFinLigne:
        return QStringLiteral("fin de ligne");
    case jtFin:
        return QStringLiteral("fin du script");
    }
    return {};
}

// ---------------------------------------------------------------- SQL marks

QVector<int32_t> PositionsParametres(const QString& sql)
{
    QVector<int32_t> r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'[') {
            const QChar fermant = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == fermant) {
                    // A doubled quote is a quote inside; brackets have no escape.
                    if (fermant != u']' && i + 1 < n && sql[i + 1] == fermant) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\r' && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
        } else {
            if (c == u'?')
                r.append(int32_t(i + 1));
            ++i;
        }
    }
    return r;
}

int32_t NombreParametres(const QString& sql) { return int32_t(PositionsParametres(sql).size()); }

} // namespace zov::report
