/*
 * Cuts script text into coloured tokens with 1-based positions, and converts between positions,
 * lines and columns. TxColoration splits the text into lines and hands each to the tokenizer;
 * Scanner then finds every token again in the source with a cursor and asks TxLigne for the
 * category of words, which depends on their neighbours. Only buffers and shared texts pass from
 * one line to the next, so a line can be coloured alone. The entry points differ in how they
 * gather the lines and whether they keep comments.
 */
#include "report/designer/ColorationScript.h"

#include "report/language/Lexique.h"
#include "report/language/Valeur.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace zov::report {

namespace {

// The words the colouring knows, with what it needs of each.
enum TxMot : uint8_t {
    // mAutre marks a known word that no rule looks for by name: its flags alone decide its colour.
    mAutre, mSi, mAlors, mSinon, mPour, mChaque, mSelon, mGlobal, mForm, mVar, mListe, mListeParam, mClassee,
    mExecute, mDans, mPar, mDe, mFiltre, mEntre, mFin
};
// fStructure and fEdition give the default colour, fType counts only at the end of a declaration,
// and fSansValeur marks a word that cannot end a value, which FinitValeur reads.
enum : uint8_t { fStructure = 1, fEdition = 2, fType = 4, fSansValeur = 8 };

struct TxMotConnu {
    const char16_t* Texte;
    qsizetype Taille;
    TxMot Mot;
    uint8_t Drapeaux;
};

template <size_t N>
constexpr TxMotConnu M(const char16_t (&t)[N], TxMot mot, uint8_t drapeaux)
{
    // N counts the literal's closing zero, which is not part of the word: u"Si" has N = 3 and a
    // size of 2.
    return TxMotConnu{t, qsizetype(N - 1), mot, drapeaux};
}

// Filtre, Entre and Fin carry no flag because their neighbours alone decide whether they are
// keywords; Regles treats them as plain names otherwise.
constexpr TxMotConnu MotsConnus[] = {
    M(u"Si", mSi, fStructure), M(u"Alors", mAlors, fStructure | fSansValeur),
    M(u"Sinon", mSinon, fStructure | fSansValeur), M(u"FinSi", mAutre, fStructure), M(u"Pour", mPour, fStructure),
    M(u"Chaque", mChaque, fStructure), M(u"Faire", mAutre, fStructure), M(u"Boucler", mAutre, fStructure),
    M(u"Selon", mSelon, fStructure), M(u"Global", mGlobal, fStructure), M(u"PageDef", mAutre, fStructure),
    M(u"Form", mForm, fStructure), M(u"FinForm", mAutre, fStructure), M(u"Affiche", mAutre, fStructure),
    M(u"Var", mVar, fStructure),
    M(u"Liste", mListe, fEdition | fSansValeur), M(u"ListeParam", mListeParam, fEdition | fSansValeur),
    M(u"classée", mClassee, fEdition | fSansValeur), M(u"Imprimer", mAutre, fEdition), M(u"Lit", mAutre, fEdition),
    M(u"LitSupEgal", mAutre, fEdition), M(u"LitPremier", mAutre, fEdition), M(u"LitDernier", mAutre, fEdition),
    M(u"LitSuivant", mAutre, fEdition), M(u"LitPrecedent", mAutre, fEdition), M(u"Changement", mAutre, fEdition),
    M(u"EjectePage", mAutre, fEdition), M(u"ModifBloc", mAutre, fEdition), M(u"Voir", mAutre, fEdition),
    M(u"Execute", mExecute, fEdition), M(u"Demander", mAutre, fEdition), M(u"Format", mAutre, fEdition),
    M(u"Arrêter", mAutre, fEdition), M(u"SelectImprimante", mAutre, fEdition),
    M(u"Nombre", mAutre, fType), M(u"Texte", mAutre, fType), M(u"Table", mAutre, fType),
    M(u"RefChamp", mAutre, fType), M(u"Date", mAutre, fType),
    M(u"dans", mDans, fSansValeur), M(u"et", mAutre, fSansValeur), M(u"ou", mAutre, fSansValeur),
    M(u"non", mAutre, fSansValeur), M(u"Comme", mAutre, fSansValeur), M(u"par", mPar, fSansValeur),
    M(u"de", mDe, fSansValeur), M(u"Filtre", mFiltre, 0), M(u"Entre", mEntre, 0), M(u"Fin", mFin, 0),
};

bool EstLatin1(QStringView t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// The known word the text is, case and accents ignored; null when none.
// Latin-1 folds one character to one, so lengths must match first.
const TxMotConnu* Connu(QStringView mot, bool ascii)
{
    // Text outside Latin-1 skips the length test, since it may write an accent as a separate
    // combining character and be longer than the word it equals.
    const bool latin1 = ascii || EstLatin1(mot);
    for (const TxMotConnu& m : MotsConnus) {
        if (latin1 && m.Taille != mot.size())
            continue;
        if (MemeTexteSansAccents(mot, QStringView(m.Texte, m.Taille)))
            return &m;
    }
    return nullptr;
}

bool EstBlanc(QChar c) { return c.isSpace(); }
bool EstBlancOuControle(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }
bool DansMot(QChar c) { return c.isLetter() || c.isDigit() || c == u'_'; }

// The tokens of one line, with what the word rules read of each.
class TxLigne {
public:
    // The two arrays are the caller's, kept from line to line for their room.
    TxLigne(const std::vector<TxJetonVue>& jetons, std::vector<const TxMotConnu*>& mots, std::vector<uint8_t>& categories)
        : J(jetons), FMots(mots), FCategories(categories)
    {
        FMots.resize(J.size());
        // 0xFF means not decided yet; Categorie fills the entry on first demand.
        FCategories.assign(J.size(), 0xFF);
        for (size_t k = 0; k < J.size(); ++k) {
            FMots[k] = nullptr;
            // Only bare words are looked up, so a name in brackets is never taken for a keyword,
            // even [Si].
            if (J[k].Sorte == jtMot)
                FMots[k] = Connu(J[k].Texte, J[k].Ascii);
        }
    }

    TxCategorieJeton Categorie(qsizetype k);

private:
    qsizetype N() const { return qsizetype(J.size()); }
    // An index outside the line reads as jtFin, and Mot answers false for it, so the rules can
    // look at k - 3 or k + 1 without testing the bounds.
    TxSorteJeton Sorte(qsizetype k) const { return k >= 0 && k < N() ? J[size_t(k)].Sorte : jtFin; }
    bool Mot(qsizetype k, TxMot mot) const
    {
        return k >= 0 && k < N() && FMots[size_t(k)] && FMots[size_t(k)]->Mot == mot;
    }
    bool EstNom(qsizetype k) const { return Sorte(k) == jtMot || Sorte(k) == jtCrochet; }
    bool Signe(qsizetype k, QStringView s) const
    {
        return Sorte(k) == jtOperateur && J[size_t(k)].Texte == s;
    }
    bool Separateur(qsizetype k) const { return Sorte(k) == jtSeparateur; }
    bool OuvreInstruction(qsizetype k) const
    {
        // A statement starts at the head of the line, after a separator, or right after Alors or
        // Sinon.
        return k == 0 || Separateur(k - 1) || Mot(k - 1, mAlors) || Mot(k - 1, mSinon);
    }
    // A Var that stands where a declaration starts.
    bool VarDeDeclaration(qsizetype v) const
    {
        if (!Mot(v, mVar))
            return false;
        if (v == 0 || Separateur(v - 1))
            return true;
        // Global Var counts too, provided Global itself stands at the head of the line or after a
        // separator.
        return Mot(v - 1, mGlobal) && (v - 1 == 0 || Separateur(v - 2));
    }
    bool FinitValeur(qsizetype k) const
    {
        switch (Sorte(k)) {
        // An unknown word is a name and so ends a value; a known one does unless it is flagged
        // fSansValeur.
        case jtMot: return !(FMots[size_t(k)] && (FMots[size_t(k)]->Drapeaux & fSansValeur));
        case jtNombre:
        case jtChaine:
        case jtCrochet:
        case jtParFerme: return true;
        default: return false;
        }
    }
    bool TestDans(qsizetype k) const;
    bool FinDeclaration(qsizetype k) const;
    TxCategorieJeton Regles(qsizetype k);

    const std::vector<TxJetonVue>& J;
    std::vector<const TxMotConnu*>& FMots;
    std::vector<uint8_t>& FCategories;
};

bool TxLigne::TestDans(qsizetype k) const
{
    // Walks back from k to the start of a statement that accepts dans: Execute, a name assigned
    // Liste or ListeParam, or a name assigned a string followed by classée. A separator met first
    // means there is none.
    int si = 0, alors = 0, sinon = 0;
    for (qsizetype j = k - 1; j >= 0; --j) {
        si += Mot(j, mSi);
        alors += Mot(j, mAlors);
        sinon += Mot(j, mSinon);
        if (Separateur(j))
            return false;
        bool succes = false;
        // At least one token must stand between Execute and dans, and likewise between the equals
        // sign and dans below.
        if (Mot(j, mExecute) && j != k - 1 && OuvreInstruction(j))
            succes = true;
        else if (Signe(j, u"=") && j >= 1 && EstNom(j - 1) && OuvreInstruction(j - 1) && k - j - 1 >= 1
                 && (Mot(j + 1, mListe) || Mot(j + 1, mListeParam)
                     || (Sorte(j + 1) == jtChaine && j + 2 < k && Mot(j + 2, mClassee))))
            succes = true;
        // More Alors or Sinon than Si between that start and k means that k lies in a branch
        // opened after it, hence in another statement. In L = Liste T Alors A dans B, one Alors
        // has no Si, so the answer is false.
        if (succes)
            return si >= alors && si >= sinon;
    }
    return false;
}

bool TxLigne::FinDeclaration(qsizetype k) const
{
    // The shortest form has four tokens: Var, a name, a separator and the type, which puts the
    // type at index 3 or later.
    if (k < 3 || !Separateur(k - 1))
        return false;
    qsizetype j = k - 2;
    if (!EstNom(j))
        return false;
    // Steps back over the list of names. In Var a, b, a separator, then Nombre, k is 5 and j goes
    // from 3 to 1, so Var is looked for at 0.
    while (Sorte(j - 1) == jtVirgule && EstNom(j - 2))
        j -= 2;
    return VarDeDeclaration(j - 1);
}

TxCategorieJeton TxLigne::Categorie(qsizetype k)
{
    // Decided once per token: Scanner asks again for the word before a minus, and the rule of dans
    // asks for the one before it. That recursion only goes backwards, so it ends.
    if (FCategories[size_t(k)] == 0xFF)
        FCategories[size_t(k)] = Regles(k);
    return TxCategorieJeton(FCategories[size_t(k)]);
}

TxCategorieJeton TxLigne::Regles(qsizetype k)
{
    const TxMotConnu* m = FMots[size_t(k)];
    const TxMot mot = m ? m->Mot : mAutre;
    // Words whose colour depends entirely on their neighbours return from this switch; the others
    // go on to the flag tests below, where the order matters.
    switch (mot) {
    case mVar:
        if ((OuvreInstruction(k) || (Mot(k - 1, mGlobal) && (k - 1 == 0 || Separateur(k - 2))))
            && (EstNom(k + 1) || Separateur(k + 1)))
            return cjStructure;
        return cjIdentifiant;
    case mListeParam: {
        const TxSorteJeton s = Sorte(k + 1);
        // ListeParam is a keyword only when something that can begin a value follows. Before
        // Alors, Sinon, et or ou it is a variable of that name.
        if (s == jtMot && !Mot(k + 1, mAlors) && !Mot(k + 1, mSinon) && !MemeTexteSansAccents(J[size_t(k + 1)].Texte, u"et")
            && !MemeTexteSansAccents(J[size_t(k + 1)].Texte, u"ou"))
            return cjEdition;
        if (s == jtNombre || s == jtChaine || s == jtCrochet || s == jtParOuvre || Signe(k + 1, u"-") || Signe(k + 1, u"+"))
            return cjEdition;
        return cjIdentifiant;
    }
    case mFiltre:
        // Only as a property being assigned at the start of a statement: a name, a point, Filtre,
        // then an equals sign.
        return k >= 2 && Sorte(k - 1) == jtPoint && EstNom(k - 2) && OuvreInstruction(k - 2) && Signe(k + 1, u"=")
            ? cjEdition
            : cjIdentifiant;
    case mDans:
        if (k == 0 || !TestDans(k))
            return cjIdentifiant;
        // Of two dans in a row one is the operator and the other a name, so the colours alternate.
        // In L = Liste T dans dans, the first follows the value T and is the operator, and the
        // second is a name.
        if (Mot(k - 1, mDans))
            return Categorie(k - 1) == cjEdition ? cjIdentifiant : cjEdition;
        return FinitValeur(k - 1) ? cjEdition : cjIdentifiant;
    case mEntre:
        // Needs exactly Pour Chaque, one name, then Entre.
        return k >= 3 && Mot(k - 3, mPour) && Mot(k - 2, mChaque) && EstNom(k - 1) ? cjStructure : cjIdentifiant;
    default: break;
    }
    // A type word used anywhere else falls through to the end and is coloured as an identifier,
    // since it has no other flag.
    if (m && (m->Drapeaux & fType) && FinDeclaration(k))
        return cjType;
    if (mot == mFin)
        return Mot(k + 1, mSelon) || Mot(k + 1, mForm) ? cjStructure : cjIdentifiant;
    if (mot == mPar)
        return Mot(k - 1, mClassee) ? cjEdition : cjIdentifiant;
    if (mot == mDe)
        return Sorte(k - 1) == jtChaine ? cjEdition : cjIdentifiant;
    if (m && (m->Drapeaux & fStructure))
        return cjStructure;
    if (m && (m->Drapeaux & fEdition))
        return cjEdition;
    return cjIdentifiant;
}

// One pass over a text, line by line.
class TxColoration {
public:
    // Keeps a pointer to the characters, not a copy: the text must outlive this object and stay
    // unchanged.
    explicit TxColoration(const QString& texte) : T(texte.constData()), N(texte.size()) {}

    // Each line's tokens go to the array cible() gives for it, then fin(that
    // array) is called; the last line too.
    template <class C, class F>
    void ParLigne(C cible, F finLigne)
    {
        qsizetype i = 0;
        int32_t ligne = 1;
        for (;;) {
            // A line is delivered even when empty, so an empty text gives one line and a final
            // line break gives an empty last one. Callers rely on this to have one entry per line.
            qsizetype fin = i;
            while (fin < N && T[fin] != u'\r' && T[fin] != u'\n')
                ++fin;
            TxJetonsColores& jetons = cible();
            Scanner(i, fin - i, ligne, jetons);
            finLigne(jetons);
            if (fin >= N)
                return;
            // CR followed by LF is a single break; either of them alone is one as well.
            // xDebutsDeLignes follows the same rule, and the two must agree for line numbers to
            // match.
            i = fin + ((T[fin] == u'\r' && fin + 1 < N && T[fin + 1] == u'\n') ? 2 : 1);
            ++ligne;
        }
    }

private:
    void Scanner(qsizetype debut, qsizetype n, int32_t ligne, TxJetonsColores& sortie);
    void Ajouter(TxJetonsColores& sortie, qsizetype debut, qsizetype colonne, qsizetype longueur, int32_t ligne,
                 TxCategorieJeton categorie)
    {
        // Offsets count from 0 inside this class and from 1 in the tokens handed out, both for the
        // position in the text and for the column.
        sortie.append(TxJetonColore{int32_t(debut + colonne + 1), int32_t(longueur), ligne, int32_t(colonne + 1),
                                    categorie, TexteDe(debut + colonne, longueur)});
    }
    // The rest of the line from the cursor, less its white space, as one token.
    void Reste(TxJetonsColores& sortie, qsizetype debut, qsizetype c, qsizetype n, int32_t ligne,
               TxCategorieJeton categorie)
    {
        const QChar* L = T + debut;
        while (c < n && EstBlanc(L[c]))
            ++c;
        qsizetype f = n;
        while (f > c && EstBlanc(L[f - 1]))
            --f;
        if (f > c)
            Ajouter(sortie, debut, c, f - c, ligne, categorie);
    }

    // A token's text: one per distinct text of the call, shared, so that
    // colouring makes about as many texts as the tokenizer does.
    QString TexteDe(qsizetype debut, qsizetype longueur)
    {
        const QStringView v(T + debut, longueur);
        // One-character ASCII tokens, such as most operators, come from a table shared by all
        // calls and skip the hash.
        if (longueur == 1 && v[0].unicode() < 0x80)
            return Caracteres()[v[0].unicode()];
        auto it = FTextes.constFind(v);
        if (it == FTextes.cend()) {
            const QString t = v.toString();
            // The key views t, not v. The stored value shares t's characters, so the key stays
            // valid as long as the entry does.
            it = FTextes.insert(QStringView(t), t);
        }
        return it.value();
    }
    static const std::array<QString, 128>& Caracteres()
    {
        static const std::array<QString, 128> c = [] {
            std::array<QString, 128> r;
            for (char16_t i = 0; i < 128; ++i)
                r[i] = QString(QChar(i));
            return r;
        }();
        return c;
    }

    const QChar* const T;
    const qsizetype N;
    std::vector<TxJetonVue> FVues;
    std::vector<const TxMotConnu*> FMots;
    std::vector<uint8_t> FCategories;
    QHash<QStringView, QString> FTextes; // each key views its own text
};

void TxColoration::Scanner(qsizetype debut, qsizetype n, int32_t ligne, TxJetonsColores& sortie)
{
    const QChar* L = T + debut;
    // Nothing is produced for an empty line or one made of white space and control characters.
    if (std::all_of(L, L + n, EstBlancOuControle))
        return;
    // Borrows the characters without copying them; they belong to the text being coloured.
    const QString texteLigne = QString::fromRawData(L, n);
    try {
        DecouperEnVues(texteLigne, FVues);
    } catch (...) {
        // A line the tokenizer refuses, as may happen while it is being typed, becomes one plain
        // token, and the following lines are still coloured.
        Reste(sortie, debut, 0, n, ligne, cjIdentifiant);
        return;
    }
    TxLigne regles(FVues, FMots, FCategories);
    const qsizetype premier = sortie.size();
    qsizetype c = 0;
    const qsizetype nj = qsizetype(FVues.size());
    // The tokens tell what was read, the cursor c where it is: after the white space is skipped,
    // each token has to start at c, and c then advances by the token's length in the source.
    for (qsizetype k = 0; k < nj; ++k) {
        const TxJetonVue& j = FVues[size_t(k)];
        if (j.Sorte == jtFinLigne || j.Sorte == jtFin)
            continue;
        while (c < n && EstBlanc(L[c]))
            ++c;
        if (c >= n)
            break;
        // By default the character found is the one expected, so only strings and brackets are
        // checked against their opening sign.
        QChar attendu = L[c];
        qsizetype longueur = 1;
        TxCategorieJeton categorie = cjIdentifiant;
        switch (j.Sorte) {
        case jtMot: longueur = j.Texte.size(); categorie = regles.Categorie(k); break;
        case jtNombre: longueur = j.Texte.size(); categorie = cjNombre; break;
        // The token's text comes without its two quotes, which are counted back here; the same
        // goes for brackets.
        case jtChaine: attendu = u'"'; longueur = j.Texte.size() + 2; categorie = cjChaine; break;
        case jtCrochet: attendu = u'['; longueur = j.Texte.size() + 2; break;
        // The multiplication sign × takes one character in the source whatever the text of its
        // token.
        case jtOperateur: longueur = L[c] == QChar(0x00D7) ? 1 : j.Texte.size(); break;
        default: break;
        }
        // The cursor no longer agrees with the tokens: the rest of the line is given as one plain
        // token rather than with wrong positions.
        if (L[c] != attendu || c + longueur > n) {
            Reste(sortie, debut, c, n, ligne, cjIdentifiant);
            return;
        }
        if (j.Sorte == jtChaine && sortie.size() > premier) {
            TxJetonColore& p = sortie.last();
            // Two string tokens that touch are shown as one. For "a""b" the first has Debut 1 and
            // length 3, the second starts at 4, and the merged token covers all 6 characters.
            if (p.Categorie == cjChaine && p.Debut + p.Longueur == int32_t(debut + c + 1)) {
                p.Longueur += int32_t(longueur);
                p.Texte = QString(T + p.Debut - 1, p.Longueur);
                c += longueur;
                continue;
            }
        }
        // A minus right against a number is coloured with it when it is a sign and not a
        // subtraction: = -5 gives one number token after the equals sign, while a -5 keeps the
        // minus apart because a name precedes it.
        if (j.Sorte == jtOperateur && j.Texte == u"-" && k + 1 < nj && FVues[size_t(k + 1)].Sorte == jtNombre
            && c + 1 < n && L[c + 1].isDigit()) {
            bool unaire = k == 0;
            if (!unaire) {
                const TxSorteJeton s = FVues[size_t(k - 1)].Sorte;
                unaire = s == jtOperateur || s == jtParOuvre || s == jtVirgule || s == jtSeparateur;
                if (!unaire && s == jtMot) {
                    const TxCategorieJeton p = regles.Categorie(k - 1);
                    // After a keyword no value has been given yet, so the minus is a sign.
                    unaire = p == cjStructure || p == cjEdition;
                }
            }
            const qsizetype total = FVues[size_t(k + 1)].Texte.size() + 1;
            if (unaire && c + total <= n) {
                Ajouter(sortie, debut, c, total, ligne, cjNombre);
                c += total;
                // The number has been consumed together with its sign.
                ++k;
                continue;
            }
        }
        Ajouter(sortie, debut, c, longueur, ligne, categorie);
        c += longueur;
    }
    while (c < n && EstBlanc(L[c]))
        ++c;
    if (c >= n)
        return;
    // What the tokens did not cover is a comment if it starts with an apostrophe or with the whole
    // word rem; a longer word such as remarque does not count.
    bool commentaire = L[c] == u'\'';
    if (!commentaire) {
        qsizetype f = c;
        while (f < n && DansMot(L[f]))
            ++f;
        commentaire = MemeTexteSansAccents(QStringView(L + c, f - c), u"rem");
    }
    Reste(sortie, debut, c, n, ligne, commentaire ? cjCommentaire : cjIdentifiant);
}

// The comment, when a line has one, is its last token.
void SansCommentaire(TxJetonsColores& jetons)
{
    if (!jetons.isEmpty() && jetons.last().Categorie == cjCommentaire)
        jetons.removeLast();
}

qsizetype FinDeLigne(const QString& texte, qsizetype i)
{
    while (i < texte.size() && texte[i] != u'\r' && texte[i] != u'\n')
        ++i;
    return i;
}

} // namespace

int32_t xBorner(int32_t valeur, int32_t bas, int32_t haut)
{
    // Unlike std::clamp, an empty range is accepted and gives bas.
    if (haut < bas)
        haut = bas;
    return valeur < bas ? bas : valeur > haut ? haut : valeur;
}

TxJetonsColores xJetonsColores(const QString& texte)
{
    TxJetonsColores r;
    try {
        // A guess of one token per four characters, to limit reallocations.
        r.reserve(texte.size() / 4);
        TxColoration(texte).ParLigne([&]() -> TxJetonsColores& { return r; }, [](TxJetonsColores&) {});
    } catch (...) {
    }
    return r;
}

QVector<TxJetonsColores> xJetonsParLigne(const QString& texte)
{
    QVector<TxJetonsColores> r;
    try {
        // The reference from emplace_back stays valid for the line, because the next element is
        // added only once this one is finished.
        TxColoration(texte).ParLigne([&]() -> TxJetonsColores& { return r.emplace_back(); }, SansCommentaire);
    } catch (...) {
    }
    return r;
}

void xParcourirLignes(const QString& texte, const std::function<void(const TxJetonsColores&)>& f)
{
    TxJetonsColores ligne;
    TxColoration(texte).ParLigne(
        [&]() -> TxJetonsColores& {
            // One array serves all the lines, so f must copy what it wants to keep. Nothing is
            // caught here: an exception raised by f reaches the caller.
            ligne.clear();
            return ligne;
        },
        [&](TxJetonsColores& jetons) {
            SansCommentaire(jetons);
            f(jetons);
        });
}

TxJetonsColores xJetonsDeLaLigne(const QString& texte, int32_t ligne)
{
    const QVector<int32_t> debuts = xDebutsDeLignes(texte);
    if (ligne < 1 || ligne > debuts.size())
        return {};
    const int32_t debut = debuts[ligne - 1];
    // The line is coloured alone, then its tokens are moved back into the whole text: in a line
    // starting at 11, a token at 1 goes to 11. Columns need no change.
    const QString l = texte.mid(debut - 1, xLongueurDeLigne(texte, debut));
    TxJetonsColores r;
    for (TxJetonColore& j : xJetonsColores(l)) {
        if (j.Categorie == cjCommentaire)
            continue;
        j.Debut += debut - 1;
        j.Ligne = ligne;
        r.append(std::move(j));
    }
    return r;
}

QVector<int32_t> xDebutsDeLignes(const QString& texte)
{
    QVector<int32_t> r{1};
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (c == u'\r' && i + 1 < n && texte[i + 1] == u'\n')
            ++i;
        else if (c != u'\r' && c != u'\n')
            continue;
        // i is the 0-based index of the break's last character, so the next line starts at i + 2
        // counted from 1. For ab, CR, LF, cd the result is 1 and 5.
        r.append(int32_t(i + 2));
    }
    return r;
}

int32_t xLongueurDeLigne(const QString& texte, int32_t debut)
{
    // A start of size + 1, that of an empty last line, is allowed and gives length 0.
    const qsizetype i = xBorner(debut, 1, int32_t(texte.size()) + 1) - 1;
    return int32_t(FinDeLigne(texte, i) - i);
}

QStringList xLignes(const QString& texte)
{
    QStringList r;
    for (int32_t d : xDebutsDeLignes(texte))
        r << texte.mid(d - 1, xLongueurDeLigne(texte, d));
    return r;
}

int32_t xPosition(const QString& texte, int32_t ligne, int32_t colonne)
{
    const QVector<int32_t> debuts = xDebutsDeLignes(texte);
    const int32_t l = xBorner(ligne, 1, int32_t(debuts.size()));
    const int32_t debut = debuts[l - 1];
    return debut + xBorner(colonne, 1, xLongueurDeLigne(texte, debut) + 1) - 1;
}

TxLigneColonne xLigneColonne(const QString& texte, int32_t position)
{
    const QVector<int32_t> debuts = xDebutsDeLignes(texte);
    const int32_t p = xBorner(position, 1, int32_t(texte.size()) + 1);
    const auto it = std::upper_bound(debuts.cbegin(), debuts.cend(), p);
    const int32_t ligne = it == debuts.cbegin() ? 1 : int32_t(it - debuts.cbegin());
    const int32_t debut = debuts[ligne - 1];
    return {ligne, xBorner(p - debut + 1, 1, xLongueurDeLigne(texte, debut) + 1)};
}

bool xEstIdentifiant(const QString& texte)
{
    // A digit is accepted from the second character on; an empty text is no identifier.
    if (texte.isEmpty() || !(texte[0].isLetter() || texte[0] == u'_'))
        return false;
    return std::all_of(texte.begin(), texte.end(), DansMot);
}

} // namespace zov::report
