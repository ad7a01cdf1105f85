// The template reader has its own line splitter and tokenizer: a template
// is line-oriented with ";" comments and doubled quotes, nothing like the
// script language, whose bodies it keeps as raw text.
#include "report/templates/Modele.h"

#include "report/language/Lexique.h"
#include "report/language/TextesPartages.h"
#include "report/language/Valeur.h"
#include "platform/rtl/Fichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zov::report {

namespace {

enum TxSorteJetonModele : uint8_t { sjMot, sjChaine };

// The words the format knows, folded as MemeTexteSansAccents folds them.
enum TxMot : int8_t {
    mInconnu = -1, mNonCherche = -2,
    mModele = 0, mBloc, mScript, mFin, mType, mNumero, mLibelle, mPage, mLargeur, mHauteur, mA4, mA5, mLetter,
    mPaysage, mPortrait, mMarges, mPolice, mVerrouille, mAttributs, mC, mSav, mSap, mB, mV, mTexte, mChamp,
    mFormule, mLigne, mCadre, mImage, mCodeBarre, mTaille, mGras, mItalique, mSouligne, mAligne, mGauche,
    mCentre, mDroite, mVertical, mHaut, mMilieu, mBas, mEncre, mFond, mFormat, mStat, mSomme, mCumul, mNombre,
    mMoyenne, mMinimum, mMaximum, mDeborde, mBasDeBloc, mReplie, mEpaisseur, mArrondi, mDouble, mOrientation,
    mNormal, mInverse, mTexteInclus, mLien, mOuvert, NombreDeMots
};

// In the order of TxMot, already folded; their lengths known at compile time.
constexpr std::u16string_view Mots[NombreDeMots] = {
    u"modele", u"bloc", u"script", u"fin", u"type", u"numero", u"libelle", u"page", u"largeur", u"hauteur",
    u"a4", u"a5", u"letter", u"paysage", u"portrait", u"marges", u"police", u"verrouille", u"attributs", u"c",
    u"sav", u"sap", u"b", u"v", u"texte", u"champ", u"formule", u"ligne", u"cadre", u"image", u"codebarre",
    u"taille", u"gras", u"italique", u"souligne", u"aligne", u"gauche", u"centre", u"droite", u"vertical",
    u"haut", u"milieu", u"bas", u"encre", u"fond", u"format", u"stat", u"somme", u"cumul", u"nombre",
    u"moyenne", u"minimum", u"maximum", u"deborde", u"basdebloc", u"replie", u"epaisseur", u"arrondi",
    u"double", u"orientation", u"normal", u"inverse", u"texteinclus", u"lien", u"ouvert"};

constexpr qsizetype MotLePlusLong = 11;

// The words packed eight bits a letter into two integers with their
// length: a plain word is folded while it is packed, then found in one
// probe of a small open table, without a copy of the word.
class TxTableMots {
public:
    constexpr TxTableMots()
    {
        for (int m = 0; m < NombreDeMots; ++m) {
            uint64_t a = 0, b = 0;
            Emballer(Mots[m].data(), Mots[m].size(), a, b);
            size_t k = Indice(a, b);
            while (FCases[k].Mot != mInconnu)
                k = (k + 1) % Taille;
            FCases[k] = {a, b, int8_t(m)};
        }
    }

    // The word's entry, or mInconnu; mNonCherche when the word holds a
    // letter beyond ASCII and must be folded first. At most MotLePlusLong;
    TxMot Chercher(const char16_t* t, size_t n) const
    {
        uint64_t a = 0, b = 0;
        if (!Emballer(t, n, a, b))
            return mNonCherche;
        for (size_t k = Indice(a, b);; k = (k + 1) % Taille) {
            const TxCase& c = FCases[k];
            if (c.Mot == mInconnu)
                return mInconnu;
            if (c.A == a && c.B == b)
                return (c.Mot == mA4 || c.Mot == mA5) && t[1] < u'0' ? mInconnu : TxMot(c.Mot);
        }
    }

private:
    static constexpr size_t Taille = 256; // well over the words: probes are short
    struct TxCase {
        uint64_t A = 0, B = 0;
        int8_t Mot = mInconnu;
    };
    // False for a letter beyond ASCII. The length goes in the top byte, so
    // that a word ending in NUL characters is not taken for a shorter one.
    // Setting the bit 0x20 folds a capital into its small letter and leaves
    // small letters and digits as they are: the only other characters it
    // brings onto a letter or digit of a word are the controls 0x14 and 0x15
    // onto the 4 and 5 of A4 and A5, which Chercher tells apart.
    static constexpr bool Emballer(const char16_t* t, size_t n, uint64_t& a, uint64_t& b)
    {
        uint64_t x = 0;
        unsigned tous = 0;
        const size_t premiers = n < 8 ? n : 8;
        for (size_t i = 0; i < premiers; ++i) {
            tous |= t[i];
            x |= uint64_t(uint8_t(t[i] | 0x20)) << (8 * i);
        }
        a = x;
        return Reste(t, n, b) && tous < 0x80;
    }
    // The length and the letters after the eighth into b; false for a
    // letter beyond ASCII among them.
    static constexpr bool Reste(const char16_t* t, size_t n, uint64_t& b)
    {
        uint64_t y = uint64_t(n) << 56;
        unsigned tous = 0;
        for (size_t i = 8; i < n; ++i) {
            tous |= t[i];
            y |= uint64_t(uint8_t(t[i] | 0x20)) << (8 * (i - 8));
        }
        b = y;
        return tous < 0x80;
    }
    static constexpr size_t Indice(uint64_t a, uint64_t b) { return size_t(((a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull) >> 56); }
    std::array<TxCase, Taille> FCases{};
};

constexpr TxTableMots Table;

// Accented: folded as every name is, then looked up.
[[gnu::noinline]] TxMot MotAccentue(QStringView v)
{
    const QString s = SansAccents(v.toString());
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return mInconnu;
    return Table.Chercher(reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()));
}

// The word's entry, case and accents ignored; mInconnu for any other text.
inline TxMot MotDe(QStringView v)
{
    const qsizetype n = v.size();
    // Folding gives one letter for one: a longer word is no keyword.
    if (n == 0 || n > MotLePlusLong)
        return mInconnu;
    const TxMot m = Table.Chercher(reinterpret_cast<const char16_t*>(v.data()), size_t(n));
    return m != mNonCherche ? m : MotAccentue(v);
}

// Tokens are views: into their line, or, for a quoted text with doubled
// quotes, into its text made single, which the token array keeps.
struct TxJetonModele {
    TxSorteJetonModele Sorte = sjMot;
    mutable TxMot Mot = mNonCherche; // found on first use
    QStringView Vue;

    TxMot MotCle() const
    {
        if (Mot == mNonCherche)
            Mot = MotDe(Vue);
        return Mot;
    }
};

class TxJetons {
public:
    void clear()
    {
        FJetons.clear();
        FPropres.clear();
    }
    size_t size() const { return FJetons.size(); }
    bool empty() const { return FJetons.empty(); }
    const TxJetonModele& operator[](size_t i) const { return FJetons[i]; }
    void Ajouter(TxSorteJetonModele sorte, QStringView vue) { FJetons.push_back(TxJetonModele{sorte, mNonCherche, vue}); }
    // The text of a quoted text whose quotes were doubled.
    QStringView Garder(QString texte)
    {
        FPropres.push_back(std::move(texte));
        return FPropres.back(); // a QString's characters stay where they are when it moves
    }

private:
    std::vector<TxJetonModele> FJetons;
    std::vector<QString> FPropres;
};

// Zone kinds as bits, for the kinds each option accepts.
constexpr unsigned Bit(TxSorteZone s) { return 1u << unsigned(s); }
constexpr unsigned KTexte = Bit(szTexte), KChamp = Bit(szChamp), KFormule = Bit(szFormule), KLigne = Bit(szLigne),
                   KCadre = Bit(szCadre), KImage = Bit(szImage), KCode = Bit(szCodeBarre);
constexpr unsigned KStyle = KTexte | KChamp | KFormule | KCode;
constexpr unsigned KDonnee = KChamp | KFormule;
constexpr unsigned KTous = KStyle | KLigne | KCadre | KImage;

// Each option with the kinds of zone that take it; 0 for the other words.
constexpr std::array<unsigned, NombreDeMots> SortesDesOptions = [] {
    std::array<unsigned, NombreDeMots> a{};
    a[mPolice] = a[mTaille] = a[mGras] = a[mItalique] = a[mSouligne] = a[mAligne] = a[mVertical] = KStyle;
    a[mEncre] = KStyle | KLigne | KCadre;
    a[mFond] = KStyle | KCadre;
    a[mFormat] = a[mStat] = a[mDeborde] = a[mBasDeBloc] = KDonnee;
    a[mReplie] = KTexte | KDonnee;
    a[mEpaisseur] = a[mDouble] = KLigne | KCadre;
    a[mArrondi] = a[mOuvert] = KCadre;
    a[mType] = a[mOrientation] = a[mTexteInclus] = KCode;
    a[mLien] = KTous;
    return a;
}();


// What a character is to the tokens, for every code. Word characters
// first: a word runs over the codes up to gCrochet but "[", which opens a
// bracketed part. NUL, the controls that are no blank and the letters
// beyond ASCII go on a word.
enum TxGenre : uint8_t { gMot, gGuillemet, gCrochet, gEspace, gBlanc, gFin, gCommentaire };

// The blanks beyond ASCII, as QChar::isSpace tells them (NEL, no-break
// space and the Unicode separators); a test holds the two together.
constexpr char16_t BlancsHorsAscii[] = {0x85,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
                                        0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

// One entry a code, so that a character is told by one read and nothing
// else; only the first 128 are touched by most templates.
constexpr auto Genres = [] {
    std::array<TxGenre, 0x10000> t{};
    for (size_t c = 0; c < 128; ++c)
        t[c] = c == ' '                           ? gEspace
               : c == '\n' || c == '\r'           ? gFin
               : (c >= 9 && c <= 13)              ? gBlanc
               : c == ';'                         ? gCommentaire
               : c == '['                         ? gCrochet
               : c == '"'                         ? gGuillemet
                                                  : gMot;
    for (const char16_t c : BlancsHorsAscii)
        t[c] = gBlanc;
    return t;
}();

inline TxGenre GenreDe(char16_t c) { return Genres[c]; }

// A line that closes a body: "fin" alone between blanks and control
// characters, case and accents ignored, as MemeTexteSansAccents compares.
bool EstFin(QStringView ligne)
{
    const QStringView v = Rogner(ligne);
    // A letter folds to one letter: a word of another length is never it.
    // Most lines of a body are told apart here.
    if (v.size() != 3)
        return false;
    const char16_t* c = reinterpret_cast<const char16_t*>(v.data());
    if (c[0] < 0x80 && c[1] < 0x80 && c[2] < 0x80)
        return (c[0] | 0x20) == u'f' && (c[1] | 0x20) == u'i' && (c[2] | 0x20) == u'n';
    return MemeTexteSansAccents(v, u"fin");
}

// The first place of c in the view, or -1: these views are short.
qsizetype Position(QStringView v, char16_t c)
{
    const char16_t* const t = reinterpret_cast<const char16_t*>(v.data());
    const char16_t* const p = std::find(t, t + v.size(), c);
    return p == t + v.size() ? -1 : p - t;
}

// What follows the last "." among the last five characters; empty when none.
QStringView Extension(QStringView v)
{
    for (qsizetype i = v.size() - 1; i >= 0 && i >= v.size() - 5; --i)
        if (v[i] == u'.')
            return v.mid(i + 1);
    return {};
}

// The first line feed or carriage return from p on; the text ends with
// one, which stops the scan.
const char16_t* FinDeLigne(const char16_t* p)
{
    while (*p != u'\n' && *p != u'\r')
        ++p;
    return p;
}

// The names of the blocks read whole, as TxModele::Bloc compares them: by
// the hash of the folded name, then against the block's own name. Nothing
// is made for a name but its folded copy, in a buffer kept.
class TxNomsBlocs {
public:
    // The hash of the name folded by SansAccents: an ASCII name folds to
    // its small letters, in place.
    uint32_t Hache(QStringView nom)
    {
        const char16_t* const c = reinterpret_cast<const char16_t*>(nom.data());
        const qsizetype n = nom.size();
        for (qsizetype i = 0; i < n; ++i)
            if (c[i] >= 0x80) {
                FCle = SansAccents(nom.toString());
                return Hacher(FCle);
            }
        FCle.resize(n);
        char16_t* const d = reinterpret_cast<char16_t*>(FCle.data());
        for (qsizetype i = 0; i < n; ++i)
            d[i] = c[i] >= u'A' && c[i] <= u'Z' ? char16_t(c[i] | 0x20) : c[i];
        return Hacher(FCle);
    }
    bool Contient(uint32_t h, QStringView nom, const std::vector<std::unique_ptr<TxBloc>>& blocs) const
    {
        const size_t masque = FCases.size() - 1;
        if (!FCases.empty())
            for (size_t i = h & masque; FCases[i] != 0; i = (i + 1) & masque)
                if (uint32_t(FCases[i] >> 32) == h && MemeTexteSansAccents(nom, blocs[uint32_t(FCases[i]) - 1]->Nom))
                    return true;
        return false;
    }
    // The block of that rank, named with that hash.
    void Ajouter(uint32_t h, size_t rang)
    {
        if ((FNombre + 1) * 2 > FCases.size()) {
            std::vector<uint64_t> anciennes(FCases.empty() ? 64 : 2 * FCases.size(), 0);
            anciennes.swap(FCases);
            for (const uint64_t c : anciennes)
                if (c != 0)
                    Placer(c);
        }
        Placer(uint64_t(h) << 32 | uint64_t(rang + 1));
        ++FNombre;
    }

private:
    // Names often differ by their last characters only (B1, B2…): Qt's
    // hash mixes every character.
    static uint32_t Hacher(const QString& cle) { return uint32_t(qHash(QStringView(cle), size_t(0))); }
    void Placer(uint64_t c)
    {
        const size_t masque = FCases.size() - 1;
        size_t i = uint32_t(c >> 32) & masque;
        while (FCases[i] != 0)
            i = (i + 1) & masque;
        FCases[i] = c;
    }
    QString FCle; // the last folded name, its room kept
    std::vector<uint64_t> FCases; // hash above, rank plus one below; 0 when free
    size_t FNombre = 0;
};

class TxLecteurModele {
public:
    TxLecteurModele(const QString& nom, const QString& texte);
    std::unique_ptr<TxModele> Lire();

private:
    [[noreturn]] void Erreur(const QString& message) const;
    // The current line's tokens; the next line's start is then known.
    void Jetons(TxJetons& jetons);
    // Onto the next line; false past the last one.
    bool Avancer()
    {
        FLigne = FSuivante;
        ++FCourante;
        return FLigne < FFin;
    }
    // Past the terminator at fin, a CR LF pair being one.
    const char16_t* Apres(const char16_t* fin) const { return fin + (fin[0] == u'\r' && fin + 1 < FFin && fin[1] == u'\n' ? 2 : 1); }
    // Back before the first line.
    void AuDebut()
    {
        FSuivante = FDebut;
        FCourante = -1;
    }
    [[gnu::always_inline]] bool EstMot(const TxJetonModele& j, TxMot mot) const { return j.Sorte == sjMot && Mot(j) == mot; }
    TxMot Mot(const TxJetonModele& j) const { return j.MotCle(); }
    // A text the model keeps: one per distinct text of the template, shared.
    QString Texte(QStringView v);
    QString Texte(const TxJetonModele& j) { return Texte(j.Vue); }
    // The label names the measure in the message; plain ASCII.
    double Mesure(const TxJetonModele& j, const char* quoi) const;
    double MesureGenerale(const TxJetonModele& j, const char* quoi) const;
    int32_t Couleur(const TxJetonModele& j, const QString& quoi) const;
    void LireEnTete();
    void LireSectionModele();
    void LireBloc(const TxJetons& ouverture);
    void LireZone(const TxJetons& j, TxSorteZone sorte);
    void LireReference(TxZone& zone, const TxJetonModele& j);
    QString LireCorps(const QString& messageNonFerme);

    QString FNom;
    // Lines are read in order, from the text itself: it ends with a line
    // end, which stops every scan of a line without a bound.
    QString FTexte;
    const char16_t* FDebut = nullptr; // past a byte-order mark
    const char16_t* FFin = nullptr;
    const char16_t* FLigne = nullptr; // the current line's start
    const char16_t* FSuivante = nullptr; // the next one's, once known
    TxNomsBlocs FNomsBlocs;
    struct TxRien {};
    // Durable: a zone copies and frees its names and words without an
    // atomic count, and a model read again finds them made.
    TxTextesPartages<TxRien, true> FTextes;
    qsizetype FCourante = -1; // the current line's index
    std::unique_ptr<TxModele> FModele;
    // The zones that name their font or size, in the order they were made,
    // which is the order of the blocks and of their zones: few do.
    std::vector<const TxZone*> FAvecPolice;
    std::vector<const TxZone*> FAvecTaille;
    TxJetons FJetonsBloc;
    TxLotZones FLotZones;
    // The zones of the block being read, its room kept from one block to
    // the next: each block gets them in one allocation of the right size.
    std::vector<std::unique_ptr<TxZone>> FZones;
};

TxLecteurModele::TxLecteurModele(const QString& nom, const QString& texte) : FNom(nom), FTexte(texte)
{
    // Read through the caller's text: FTexte shares it, untouched.
    const qsizetype debut = !texte.isEmpty() && texte.front() == QChar(0xFEFF) ? 1 : 0;
    // The last line of a text without a final line end gets one: the lines
    // stay the same. A copy, but such texts are rare.
    if (texte.size() > debut && texte.back() != u'\n' && texte.back() != u'\r')
        FTexte.append(u'\n');
    FDebut = reinterpret_cast<const char16_t*>(FTexte.constData()) + debut;
    FFin = reinterpret_cast<const char16_t*>(FTexte.constData()) + std::max(FTexte.size(), debut);
    AuDebut();
}

void TxLecteurModele::Erreur(const QString& message) const
{
    throw ExReport(FNom.isEmpty() ? message : message + QStringLiteral(" (") + FNom + u')', int32_t(FCourante + 1));
}

QString TxLecteurModele::Texte(QStringView v) { return FTextes.Trouver(v).Texte; }

// A quoted text whose quotes were doubled, made single and kept by the
// token array; out of line, so that Jetons keeps a small frame.
[[gnu::noinline]] QStringView Simple(TxJetons& jetons, QStringView vue)
{
    return jetons.Garder(vue.toString().replace(QStringLiteral("\"\""), QStringLiteral("\"")));
}

// Into the caller's array, which keeps its room from one line to the next.
void TxLecteurModele::Jetons(TxJetons& jetons)
{
    jetons.clear();
    const char16_t* const c = FLigne;
    const auto finDeLigne = [](char16_t u) { return u == u'\n' || u == u'\r'; };
    qsizetype i = 0;
    // The genre of c[i], carried from one token to the next.
    TxGenre genre = GenreDe(c[0]);
    for (;;) {
        // Columns are aligned with runs of spaces; the line's terminator
        // ends the run.
        if (genre == gEspace) {
            for (++i; c[i] == u' ';)
                ++i;
            genre = GenreDe(c[i]);
            continue;
        }
        if (genre == gMot || genre == gCrochet) {
            const qsizetype debut = i;
            for (;;) {
                // The characters of a word, in one tight loop, quotes
                // included; the line's terminator is not one.
                if (genre <= gGuillemet)
                    do
                        genre = GenreDe(c[++i]);
                    while (genre <= gGuillemet);
                if (genre != gCrochet)
                    break;
                // Up to the "]" on the same line.
                qsizetype f = i + 1;
                while (c[f] != u']' && !finDeLigne(c[f]))
                    ++f;
                if (c[f] != u']')
                    Erreur(QStringLiteral("Crochet non fermé"));
                i = f + 1;
                genre = GenreDe(c[i]);
            }
            jetons.Ajouter(sjMot, QStringView(c + debut, i - debut));
            continue;
        }
        if (genre == gGuillemet) {
            const qsizetype debut = ++i;
            bool double_ = false;
            for (;; ++i) {
                if (finDeLigne(c[i]))
                    Erreur(QStringLiteral("Chaîne non fermée"));
                if (c[i] != u'"')
                    continue;
                // The line's terminator follows: the next character is there.
                if (c[i + 1] == u'"') {
                    double_ = true;
                    ++i;
                    continue;
                }
                break;
            }
            const QStringView vue(c + debut, i - debut);
            jetons.Ajouter(sjChaine, double_ ? Simple(jetons, vue) : vue);
            genre = GenreDe(c[++i]);
            continue;
        }
        if (genre == gBlanc) {
            genre = GenreDe(c[++i]);
            continue;
        }
        if (genre == gCommentaire)
            i = FinDeLigne(c + i) - c;
        break;
    }
    FSuivante = Apres(c + i);
}

// Sign, digits, one "." or ",", optional exponent; never hex, inf or nan,
// and never the machine's regional settings.
inline double TxLecteurModele::Mesure(const TxJetonModele& j, const char* quoi) const
{
    // Up to 15 digits without exponent, as measures are written: the digits
    // and the power of ten are both exact, so is their quotient's rounding.
    const qsizetype n = j.Vue.size();
    if (j.Sorte == sjMot && n > 0 && n <= 16) {
        const char16_t* p = reinterpret_cast<const char16_t*>(j.Vue.data());
        const char16_t* const fin = p + n;
        {
            // Whole measures first, the most common, in the least work: a
            // word is never followed by a digit on its line, which ends
            // the loop at the word's end.
            uint64_t entier = 0;
            const char16_t* q = p;
            for (unsigned d; (d = unsigned(*q - u'0')) < 10u; ++q)
                entier = entier * 10 + d;
            if (q == fin && n <= 15)
                return double(entier);
        }
        const bool moins = *p == u'-';
        p += moins || *p == u'+';
        const char16_t* const chiffres = p;
        uint64_t mantisse = 0;
        for (unsigned d; p < fin && (d = unsigned(*p - u'0')) < 10u; ++p)
            mantisse = mantisse * 10 + d;
        qsizetype decimales = 0;
        bool lu = p > chiffres;
        if (p < fin && (*p == u'.' || *p == u',')) {
            const char16_t* const apres = ++p;
            for (unsigned d; p < fin && (d = unsigned(*p - u'0')) < 10u; ++p)
                mantisse = mantisse * 10 + d;
            decimales = p - apres;
            lu = lu || decimales > 0;
        }
        // 16 characters hold at most 15 digits besides a sign or a point.
        static constexpr double Puissances[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        if (p == fin && lu && mantisse < (uint64_t(1) << 53)) {
            // Most measures are whole: no division to wait for.
            const double v = decimales == 0 ? double(mantisse) : double(mantisse) / Puissances[decimales];
            return moins ? -v : v;
        }
    }
    return MesureGenerale(j, quoi);
}

[[gnu::noinline]] double TxLecteurModele::MesureGenerale(const TxJetonModele& j, const char* quoi) const
{
    const auto refus = [&] {
        Erreur(QStringLiteral("Mesure attendue pour %1, trouvé \"%2\"").arg(QLatin1String(quoi), j.Vue.toString()));
    };
    if (j.Sorte != sjMot)
        refus();
    const QStringView t = j.Vue;
    const qsizetype n = t.size();
    std::string a;
    a.reserve(size_t(n));
    qsizetype i = 0;
    const auto chiffres = [&] {
        const qsizetype debut = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            a += char(t[i++].unicode());
        return i - debut;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-')
            a += '-';
        ++i;
    }
    qsizetype mantisse = chiffres();
    if (i < n && (t[i] == u'.' || t[i] == u',')) {
        a += '.';
        ++i;
        mantisse += chiffres();
    }
    if (mantisse == 0)
        refus();
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        a += 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            a += char(t[i++].unicode());
        if (chiffres() == 0)
            refus();
    }
    if (i != n)
        refus();
    double v = 0;
    const auto r = std::from_chars(a.data(), a.data() + a.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        refus();
    return v;
}

int32_t TxLecteurModele::Couleur(const TxJetonModele& j, const QString& quoi) const
{
    bool ok = j.Sorte == sjMot && j.Vue.size() == 6;
    int32_t v = 0;
    for (qsizetype i = 0; ok && i < 6; ++i) {
        const char16_t c = j.Vue[i].unicode();
        const int d = (c >= u'0' && c <= u'9') ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        ok = d >= 0;
        v = v * 16 + d;
    }
    if (!ok)
        Erreur(QStringLiteral("Couleur RRGGBB attendue pour %1, trouvé \"%2\"").arg(quoi, j.Vue.toString()));
    return v;
}

std::unique_ptr<TxModele> TxLecteurModele::Lire()
{
    FModele = std::make_unique<TxModele>();
    LireEnTete();
    bool script = false;
    TxJetons j;
    AuDebut();
    while (Avancer()) {
        Jetons(j);
        if (j.empty())
            continue;
        if (EstMot(j[0], mModele)) {
            LireSectionModele();
        } else if (EstMot(j[0], mBloc)) {
            LireBloc(j);
        } else if (EstMot(j[0], mScript)) {
            if (script)
                Erreur(QStringLiteral("Une seule section script par modèle"));
            script = true;
            FModele->Script = LireCorps(QStringLiteral("Section jamais fermée par \"fin\""));
        } else {
            Erreur(QStringLiteral("Mot-clé inconnu hors section : \"%1\" (modele, bloc, script attendus)").arg(j[0].Vue.toString()));
        }
    }
    // A modele section may follow the blocks: the final defaults apply.
    // A zone is made with the usual defaults: most templates keep them.
    static const TxStyle Usuel;
    const bool police = FModele->PoliceParDefaut != Usuel.Police, taille = FModele->TailleParDefaut != Usuel.Taille;
    if (police || taille) {
        size_t p = 0, t = 0;
        for (const auto& b : FModele->Blocs)
            for (const auto& z : b->Zones) {
                if (p < FAvecPolice.size() && FAvecPolice[p] == z.get())
                    ++p;
                else if (police)
                    z->Style.Police = FModele->PoliceParDefaut;
                if (t < FAvecTaille.size() && FAvecTaille[t] == z.get())
                    ++t;
                else if (taille)
                    z->Style.Taille = FModele->TailleParDefaut;
            }
    }
    return std::move(FModele);
}

void TxLecteurModele::LireEnTete()
{
    for (const char16_t* p = FDebut; p < FFin;) {
        const char16_t* const fin = FinDeLigne(p);
        const QStringView l(p, fin - p);
        p = Apres(fin);
        const QStringView t = l.trimmed();
        if (t.isEmpty())
            continue;
        if (!t.startsWith(u';'))
            break;
        FModele->EnTete << l.toString();
    }
}

void TxLecteurModele::LireSectionModele()
{
    TxModele& m = *FModele;
    const qsizetype ouverture = FCourante;
    TxJetons j;
    while (Avancer()) {
        Jetons(j);
        if (j.empty())
            continue;
        const size_t n = j.size();
        const TxJetonModele& mot = j[0];
        const TxMot cle = mot.Sorte == sjMot ? Mot(mot) : mInconnu;
        if (cle == mFin && n == 1)
            return;
        switch (cle) {
        case mType:
            if (n != 2)
                Erreur(QStringLiteral("type attend un nom"));
            m.TypeEdition = Texte(j[1]);
            break;
        case mNumero: {
            if (n != 2 || j[1].Sorte == sjChaine)
                Erreur(QStringLiteral("numero attend un entier"));
            const double v = std::nearbyint(Mesure(j[1], "numero")); // halves to even
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                Erreur(QStringLiteral("numero attend un entier"));
            m.Numero = int32_t(v);
            break;
        }
        case mLibelle:
            if (n != 2)
                Erreur(QStringLiteral("libelle attend un texte"));
            m.Libelle = Texte(j[1]);
            break;
        case mPage: {
            if (n >= 2 && EstMot(j[1], mLargeur)) {
                if (n != 5 || !EstMot(j[3], mHauteur))
                    Erreur(QStringLiteral("page largeur L hauteur H attendu"));
                const double l = Mesure(j[2], "largeur");
                const double h = Mesure(j[4], "hauteur");
                m.LargeurPage = l;
                m.HauteurPage = h;
                break;
            }
            if (n < 2 || n > 3)
                Erreur(QStringLiteral("page attend un format (A4, A5, Letter) ou largeur L hauteur H"));
            double l = 0, h = 0;
            if (EstMot(j[1], mA4))
                l = 210, h = 297;
            else if (EstMot(j[1], mA5))
                l = 148, h = 210;
            else if (EstMot(j[1], mLetter))
                l = 215.9, h = 279.4;
            else
                Erreur(QStringLiteral("Format de page inconnu \"%1\"").arg(j[1].Vue.toString()));
            if (n == 3) {
                if (EstMot(j[2], mPaysage)) {
                    if (h > l)
                        std::swap(l, h);
                } else if (!EstMot(j[2], mPortrait)) {
                    Erreur(QStringLiteral("Orientation inconnue \"%1\" (portrait ou paysage)").arg(j[2].Vue.toString()));
                }
            }
            m.LargeurPage = l;
            m.HauteurPage = h;
            break;
        }
        case mMarges: {
            if (n != 5)
                Erreur(QStringLiteral("marges attend quatre mesures : haut droite bas gauche"));
            const double haut = Mesure(j[1], "marge haut");
            const double droite = Mesure(j[2], "marge droite");
            const double bas = Mesure(j[3], "marge bas");
            const double gauche = Mesure(j[4], "marge gauche");
            m.MargeHaut = haut;
            m.MargeDroite = droite;
            m.MargeBas = bas;
            m.MargeGauche = gauche;
            break;
        }
        case mPolice:
            if (n < 2 || n > 3)
                Erreur(QStringLiteral("police attend un nom et une taille"));
            if (n == 3)
                m.TailleParDefaut = Mesure(j[2], "taille");
            m.PoliceParDefaut = Texte(j[1]);
            break;
        case mVerrouille:
            if (n != 1)
                Erreur(QStringLiteral("verrouille ne prend pas de valeur : le mot seul verrouille le modèle"));
            m.Verrouille = true;
            break;
        default:
            Erreur(QStringLiteral("Mot-clé inconnu dans la section modele : \"%1\"").arg(mot.Vue.toString()));
        }
    }
    FCourante = ouverture;
    Erreur(QStringLiteral("Section modele jamais fermée par \"fin\""));
}

void TxLecteurModele::LireBloc(const TxJetons& ouverture)
{
    if (ouverture.size() != 2)
        Erreur(QStringLiteral("bloc attend un nom (entre guillemets s'il contient un espace)"));
    // Names are unique, so not shared with the other texts.
    const QString nom = ouverture[1].Vue.toString();
    const uint32_t hache = FNomsBlocs.Hache(ouverture[1].Vue);
    if (FNomsBlocs.Contient(hache, ouverture[1].Vue, FModele->Blocs))
        Erreur(QStringLiteral("Bloc \"%1\" déjà défini").arg(nom));
    auto bloc = std::make_unique<TxBloc>();
    bloc->Nom = nom;
    FZones.clear();
    const qsizetype debut = FCourante;
    TxJetons& j = FJetonsBloc; // its room kept from one block to the next
    while (Avancer()) {
        Jetons(j);
        if (j.empty())
            continue;
        // The zone kind is compared by its text, quoted or not.
        const TxMot sorte = Mot(j[0]);
        switch (sorte) {
        case mTexte: LireZone(j, szTexte); continue;
        case mChamp: LireZone(j, szChamp); continue;
        case mFormule: LireZone(j, szFormule); continue;
        case mLigne: LireZone(j, szLigne); continue;
        case mCadre: LireZone(j, szCadre); continue;
        case mImage: LireZone(j, szImage); continue;
        case mCodeBarre: LireZone(j, szCodeBarre); continue;
        default: break;
        }
        if (EstMot(j[0], mHauteur)) {
            if (j.size() != 2)
                Erreur(QStringLiteral("hauteur attend une mesure"));
            bloc->Hauteur = Mesure(j[1], "hauteur");
            continue;
        }
        if (EstMot(j[0], mAttributs)) {
            static const struct {
                TxMot Mot;
                TxAttributBloc Attribut;
            } Attributs[] = {{mC, abNonImprime}, {mSav, abSautAvant}, {mSap, abSautApres}, {mB, abBasDePage}, {mV, abVide}};
            TxAttributsBloc a;
            for (size_t k = 1; k < j.size(); ++k) {
                bool connu = false;
                for (const auto& x : Attributs)
                    if (EstMot(j[k], x.Mot)) {
                        a.Ajouter(x.Attribut);
                        connu = true;
                    }
                if (!connu)
                    Erreur(QStringLiteral("Attribut inconnu \"%1\" (C, SAV, SAP, B, V)").arg(j[k].Vue.toString()));
            }
            bloc->Attributs = a;
            continue;
        }
        if (EstMot(j[0], mFin) && j.size() == 1) {
            bloc->Zones.assign(std::make_move_iterator(FZones.begin()), std::make_move_iterator(FZones.end()));
            FZones.clear();
            FModele->Blocs.push_back(std::move(bloc));
            FNomsBlocs.Ajouter(hache, FModele->Blocs.size() - 1);
            return;
        }
        Erreur(QStringLiteral("Mot-clé inconnu dans un bloc : \"%1\"").arg(j[0].Vue.toString()));
    }
    FCourante = debut;
    Erreur(QStringLiteral("Bloc \"%1\" jamais fermé par \"fin\"").arg(nom));
}

void TxLecteurModele::LireZone(const TxJetons& j, TxSorteZone sorte)
{
    const size_t n = j.size();
    if (n < 5)
        Erreur(QStringLiteral("%1 attend quatre mesures").arg(j[0].Vue.toString()));
    auto zone = FLotZones.Nouvelle();
    TxZone& z = *zone;
    z.Sorte = sorte;
    z.X = Mesure(j[1], "x");
    z.Y = Mesure(j[2], "y");
    if (sorte == szLigne) {
        z.X2 = Mesure(j[3], "x2");
        z.Y2 = Mesure(j[4], "y2");
        z.Largeur = std::abs(z.X2 - z.X);
        z.Hauteur = std::abs(z.Y2 - z.Y);
    } else {
        z.Largeur = Mesure(j[3], "largeur");
        z.Hauteur = Mesure(j[4], "hauteur");
    }
    // The model's defaults are given at the end of the reading, once known.
    bool sansPolice = true, sansTaille = true;
    size_t options = 5;
    switch (sorte) {
    case szTexte:
        if (n < 6 || j[5].Sorte != sjChaine)
            Erreur(QStringLiteral("texte attend une chaîne entre guillemets après les mesures"));
        z.Texte = Texte(j[5]);
        options = 6;
        break;
    case szChamp:
    case szCodeBarre:
        if (n < 6)
            Erreur(QStringLiteral("%1 attend une référence de champ après les mesures").arg(j[0].Vue.toString()));
        LireReference(z, j[5]);
        options = 6;
        break;
    case szImage:
        if (n < 6)
            Erreur(QStringLiteral("image attend un nom de fichier entre guillemets ou une référence de champ après les mesures"));
        if (j[5].Sorte == sjChaine) {
            z.Fichier = Texte(j[5]);
        } else {
            static const char* const Extensions[] = {"png", "jpg", "jpeg", "bmp"};
            const QStringView x = Extension(j[5].Vue);
            for (const char* e : Extensions)
                if (x.size() == qsizetype(std::strlen(e)) && x.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
                    Erreur(QStringLiteral("image : un nom de fichier s'écrit entre guillemets (\"%1\") ; sans guillemets, c'est une "
                                          "référence de champ (DefSte.Logo)")
                               .arg(j[5].Vue.toString()));
            LireReference(z, j[5]);
        }
        options = 6;
        break;
    default:
        break;
    }
    // Options, left to right; a later one overrides an earlier one.
    for (size_t k = options; k < n; ++k) {
        const TxJetonModele& o = j[k];
        const auto valeur = [&]() -> const TxJetonModele& {
            if (k + 1 >= n)
                Erreur(QStringLiteral("%1 attend une valeur").arg(o.Vue.toString()));
            return j[++k];
        };
        const TxMot option = o.Sorte == sjMot ? Mot(o) : mInconnu;
        if (option < 0 || !(SortesDesOptions[size_t(option)] & Bit(sorte)))
            Erreur(QStringLiteral("Option inconnue \"%1\"").arg(o.Vue.toString()));
        switch (option) {
        case mPolice:
            z.Style.Police = Texte(valeur());
            sansPolice = false;
            break;
        case mTaille:
            z.Style.Taille = Mesure(valeur(), "taille");
            sansTaille = false;
            break;
        case mGras:
            z.Style.Gras = true;
            break;
        case mItalique:
            z.Style.Italique = true;
            break;
        case mSouligne:
            z.Style.Souligne = true;
            break;
        case mAligne: {
            const TxJetonModele& v = valeur();
            if (EstMot(v, mGauche))
                z.Style.Aligne = alGauche;
            else if (EstMot(v, mCentre))
                z.Style.Aligne = alCentre;
            else if (EstMot(v, mDroite))
                z.Style.Aligne = alDroite;
            else
                Erreur(QStringLiteral("Alignement inconnu \"%1\" (gauche, centre, droite)").arg(v.Vue.toString()));
            break;
        }
        case mVertical: {
            const TxJetonModele& v = valeur();
            if (EstMot(v, mHaut))
                z.Style.AligneV = avHaut;
            else if (EstMot(v, mMilieu))
                z.Style.AligneV = avMilieu;
            else if (EstMot(v, mBas))
                z.Style.AligneV = avBas;
            else
                Erreur(QStringLiteral("Alignement vertical inconnu \"%1\" (haut, milieu, bas)").arg(v.Vue.toString()));
            break;
        }
        case mEncre:
            z.Style.Encre = Couleur(valeur(), QStringLiteral("encre"));
            break;
        case mFond:
            z.Style.Fond = Couleur(valeur(), QStringLiteral("fond"));
            break;
        case mFormat:
            z.Format = Texte(valeur());
            break;
        case mStat: {
            static const struct {
                TxMot Mot;
                TxStatistique Stat;
            } Stats[] = {{mSomme, stSomme},     {mCumul, stCumul},     {mNombre, stNombre},
                         {mMoyenne, stMoyenne}, {mMinimum, stMinimum}, {mMaximum, stMaximum}};
            const TxJetonModele& v = valeur();
            bool connue = false;
            for (const auto& s : Stats)
                if (EstMot(v, s.Mot)) {
                    z.Statistique = s.Stat;
                    connue = true;
                }
            if (!connue)
                Erreur(QStringLiteral("Statistique inconnue \"%1\"").arg(v.Vue.toString()));
            break;
        }
        case mDeborde:
            z.Deborde = true;
            break;
        case mBasDeBloc:
            z.BasDeBloc = true;
            break;
        case mReplie:
            z.Replie = true;
            break;
        case mEpaisseur:
            z.Epaisseur = Mesure(valeur(), "epaisseur");
            break;
        case mArrondi:
            z.Arrondi = Mesure(valeur(), "arrondi");
            break;
        case mType:
            z.TypeCodeBarre = Texte(valeur());
            break;
        case mDouble:
            z.DoubleTrait = true;
            break;
        case mOrientation: {
            const TxJetonModele& v = valeur();
            if (EstMot(v, mNormal))
                z.OrientationCodeBarre.clear();
            else if (EstMot(v, mGauche))
                z.OrientationCodeBarre = QStringLiteral("Gauche");
            else if (EstMot(v, mDroite))
                z.OrientationCodeBarre = QStringLiteral("Droite");
            else if (EstMot(v, mInverse))
                z.OrientationCodeBarre = QStringLiteral("Inverse");
            else
                Erreur(QStringLiteral("Orientation inconnue \"%1\" (normal, gauche, droite, inverse)").arg(v.Vue.toString()));
            break;
        }
        case mTexteInclus:
            z.TexteInclus = true;
            break;
        case mLien: {
            const TxJetonModele& v = valeur();
            const double l = Mesure(v, "lien");
            if (l < 1 || l != std::trunc(l) || l > std::numeric_limits<int32_t>::max())
                Erreur(QStringLiteral("lien attend un entier positif (1, 2, ...), pas \"%1\"").arg(v.Vue.toString()));
            z.Lien = int32_t(l);
            break;
        }
        case mOuvert: {
            const TxJetonModele& v = valeur();
            const auto bord = [&](const TxJetonModele& t) {
                if (EstMot(t, mHaut))
                    z.Ouvert.Ajouter(bcHaut);
                else if (EstMot(t, mBas))
                    z.Ouvert.Ajouter(bcBas);
                else
                    return false;
                return true;
            };
            if (!bord(v))
                Erreur(QStringLiteral("ouvert attend haut, bas ou haut bas, pas \"%1\"").arg(v.Vue.toString()));
            while (k + 1 < n && bord(j[k + 1]))
                ++k;
            break;
        }
        default:
            Erreur(QStringLiteral("Option inconnue \"%1\"").arg(o.Vue.toString()));
        }
    }
    if (sorte == szFormule)
        z.Formule = LireCorps(QStringLiteral("Section jamais fermée par \"fin\""));
    if (!sansPolice)
        FAvecPolice.push_back(zone.get());
    if (!sansTaille)
        FAvecTaille.push_back(zone.get());
    FZones.push_back(std::move(zone));
}

void TxLecteurModele::LireReference(TxZone& z, const TxJetonModele& j)
{
    // Views into the line: only the two parts kept are copied.
    const QStringView t = j.Vue;
    if (j.Sorte != sjMot || t.isEmpty())
        Erreur(QStringLiteral("Référence de champ attendue (Liste.Champ ou [Nom en clair])"));
    const auto malFormee = [&] { Erreur(QStringLiteral("Référence de champ mal formée \"%1\"").arg(t)); };
    QStringView liste, champ;
    if (t.startsWith(u'[')) {
        const qsizetype fin = Position(t, u']');
        if (fin == t.size() - 1) {
            z.Prefixe.clear();
            z.Champ = Texte(t.mid(1, t.size() - 2));
            z.Crochets = true;
            return;
        }
        liste = t.mid(1, fin - 1);
        if (t.mid(fin + 1, 1) != u".")
            malFormee();
        champ = t.mid(fin + 2);
    } else {
        const qsizetype point = Position(t, u'.');
        if (point < 0) {
            z.Prefixe.clear();
            z.Champ = Texte(t);
            z.Crochets = false;
            return;
        }
        liste = t.left(point);
        champ = t.mid(point + 1);
    }
    if (liste.isEmpty() || champ.isEmpty())
        malFormee();
    z.Prefixe = Texte(liste);
    if (champ.size() >= 2 && champ.startsWith(u'[') && champ.endsWith(u']')) {
        z.Champ = Texte(champ.mid(1, champ.size() - 2));
        z.Crochets = true;
    } else {
        z.Champ = Texte(champ);
        z.Crochets = false;
    }
}

// The lines after the opening line up to the closing one, joined with
// their own terminators; the current line ends on the closing line.
QString TxLecteurModele::LireCorps(const QString& messageNonFerme)
{
    const qsizetype ouverture = FCourante;
    const char16_t* const debut = FSuivante;
    const char16_t* fin = debut; // of the last line before the closing one
    while (Avancer()) {
        const char16_t* const f = FinDeLigne(FLigne);
        FSuivante = Apres(f);
        if (!EstFin(QStringView(FLigne, f - FLigne))) {
            fin = f;
            continue;
        }
        if (FCourante == ouverture + 1)
            return QString();
        // One copy of the stretch, in place of one append per line.
        return fin == debut ? QString() : QStringView(debut, fin - debut).toString();
    }
    FCourante = ouverture;
    Erreur(messageNonFerme);
}

} // namespace

std::unique_ptr<TxModele> LireModeleTexte(const QString& texte, const QString& nom)
{
    TxLecteurModele lecteur(nom, texte);
    return lecteur.Lire();
}

QByteArray LireOctetsModele(const QString& fichier)
{
    // Never more than the bound, even from a file that grows while read.
    const TxLectureBornee lu = LireFichierBorne(fichier, PlafondModele);
    if (lu.Issue == ilAbsent)
        throw ExReport(QStringLiteral("Modèle introuvable : ") + fichier);
    if (!lu.Lu())
        throw ExReport(MessageLectureBornee(lu, fichier, PlafondModele));
    return lu.Octets;
}

std::unique_ptr<TxModele> LireModeleOctets(const QByteArray& octets, const QString& fichier)
{
    return LireModeleTexte(QString::fromUtf8(octets), QFileInfo(fichier).fileName());
}

std::unique_ptr<TxModele> LireModele(const QString& fichier) { return LireModeleOctets(LireOctetsModele(fichier), fichier); }

} // namespace zov::report
