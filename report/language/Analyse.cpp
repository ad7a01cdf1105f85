// A hand-written recursive-descent parser over the token array. Each
// statement form and each precedence level is one short function; the
// statement dispatch is one table, in a fixed order, because the same word
// can start several forms (Var = 2 is an assignment, Var x a declaration).
//
// Nodes are appended to their list before they are filled: the script owns
// every node from the moment it exists, so an error anywhere frees the
// whole partial tree by itself.
#include "report/language/Analyse.h"

#include "core/Format.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace zov::report {

namespace {

// Keyword matching ignores case, so the spelling chosen here shows up in messages and nowhere
// else.
const QString Alors = QStringLiteral("alors");
const QString Sinon = QStringLiteral("Sinon");

QString N(qsizetype n) { return QString::number(n); }
QString TexteParametres(int32_t n) { return Denombrer(n, QStringLiteral("%d paramètre ?"), QStringLiteral("%d paramètres ?")); }
QString TexteValeurs(qsizetype n) { return Denombrer(int32_t(n), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")); }


// Tells whether the text of a query or condition is known while parsing, which is what allows its
// ? marks to be counted. Null gives false. The kind is tested before the cast, which depends on
// it.
bool EstConstanteTexte(const TxExpr* e)
{
    return e && e->Sorte() == snConstante && static_cast<const TxExprConstante*>(e)->Valeur.Sorte == svTexte;
}

// The lookup keys of the names, folded once for every run of the tree; one
// text per key, so that the run compares keys by their address. The names
// of expressions get theirs as they are read (TxAnalyseur::Nom); this walk
// gives the statements theirs.
class TxPoseCles {
public:
    // Holds references to the parser's tables and owns nothing, so Nom can make one for a single
    // lookup; an instance must not outlive those tables.
    TxPoseCles(QHash<QString, TxCle>& cles, QHash<QString, TxCle>& ecrits, TxTextesPartages<TxCle, true>& textes)
        : FCles(cles), FEcrits(ecrits), FTextes(textes)
    {
    }
    void Instructions(TxListeInstr& liste);
    QList<TxCle> ClesDe(const QStringList& noms);
    // The names a tree keeps were read as shared texts, which keep their key.
    TxCle Cle(const QString& nom)
    {
        // CleEcrite changes the two hashes but not FTextes, so the reference stays good across the
        // call.
        auto& e = FTextes.Trouver(nom);
        if (e.Valeur.EstNulle())
            e.Valeur = CleEcrite(nom);
        return e.Valeur;
    }
    // Two lookups, cheapest first: the name exactly as written, then its folded form. Two
    // spellings that CleNom folds alike get one entry each in FEcrits, and both entries hold the
    // TxCle found in FCles.
    TxCle CleEcrite(const QString& nom)
    {
        // A script writes its names the same way again and again.
        const auto ecrit = FEcrits.constFind(nom);
        if (ecrit != FEcrits.cend())
            return *ecrit;
        const QString k = CleNom(nom);
        auto it = FCles.constFind(k);
        if (it == FCles.cend())
            it = FCles.insert(k, TxCle(TexteDurable(k)));
        FEcrits.insert(nom, *it);
        return *it;
    }

private:
    QHash<QString, TxCle>& FCles;   // by key
    QHash<QString, TxCle>& FEcrits; // by name as written
    TxTextesPartages<TxCle, true>& FTextes;
};

// Keys come out in the order of the names, so the same index serves both lists.
QList<TxCle> TxPoseCles::ClesDe(const QStringList& noms)
{
    QList<TxCle> r;
    if (noms.isEmpty())
        return r; // reserving even nothing would allocate
    r.reserve(noms.size());
    for (const QString& n : noms)
        r << Cle(n);
    return r;
}

// Walks the statements and enters their bodies; Sorte() decides each cast, so a new statement form
// that holds names or a body needs its own case here, or the default leaves it without keys.
// Assignments are absent because their target received its key from Nom during the parse. The
// recursion goes no deeper than the nesting that TxGarde accepted.
void TxPoseCles::Instructions(TxListeInstr& liste)
{
    for (auto& i : liste) {
        switch (i->Sorte()) {
        case snGlobal: {
            auto* g = static_cast<TxInstrGlobal*>(i.get());
            g->Cles = ClesDe(g->Noms);
            break;
        }
        case snDeclaration: {
            auto* d = static_cast<TxInstrDeclaration*>(i.get());
            d->Cles = ClesDe(d->Noms);
            break;
        }
        case snListe: {
            auto* l = static_cast<TxInstrListe*>(i.get());
            l->Cle = Cle(l->Variable);
            break;
        }
        case snFiltre: {
            auto* f = static_cast<TxInstrFiltre*>(i.get());
            f->Cle = Cle(f->Variable);
            break;
        }
        case snInstrSi: {
            auto* si = static_cast<TxInstrSi*>(i.get());
            Instructions(si->Alors);
            Instructions(si->Sinon);
            break;
        }
        // Falls into the next case to share the walk of the body. That case casts to
        // TxInstrPourChaque, so TxInstrPourIndice has to remain usable as one.
        case snPourIndice: {
            auto* p = static_cast<TxInstrPourIndice*>(i.get());
            p->CleVariable = Cle(p->Variable);
            [[fallthrough]];
        }
        case snPourChaque: {
            auto* p = static_cast<TxInstrPourChaque*>(i.get());
            p->Cle = Cle(p->Liste);
            Instructions(p->Corps);
            break;
        }
        case snFaire:
            Instructions(static_cast<TxInstrFaire*>(i.get())->Corps);
            break;
        case snLecture: {
            auto* l = static_cast<TxInstrLecture*>(i.get());
            l->Cle = Cle(l->Liste);
            break;
        }
        case snSelon: {
            auto* s = static_cast<TxInstrSelon*>(i.get());
            for (auto& c : s->Cas)
                Instructions(c->Corps);
            Instructions(s->Sinon);
            break;
        }
        default:
            break;
        }
    }
}

// A list of the tree takes its room from the arena of its nodes; a list
// already filled (never by this parser) keeps its own.
template <class L>
L& DansArene(TxArene& arene, L& liste)
{
    // A list receives its allocator when it is made, so an empty list is replaced by a new one
    // tied to the arena. This has to come before the first element, as a filled list is left
    // alone.
    if (liste.empty() && liste.get_allocator().Arene != &arene)
        liste = L(typename L::allocator_type(&arene));
    return liste;
}

// Makes a node in the arena, hands it to the list and returns a plain pointer for the caller to
// fill. The pointer stays good when the list grows, because the list moves its owning pointers and
// not the nodes. It goes bad when the list drops the node, as ReplierSi does.
template <class T>
T* Ajouter(TxArene& arene, TxListeInstr& liste, int32_t ligne)
{
    DansArene(arene, liste);
    static_assert(alignof(T) <= TxArene::Alignement);
    auto noeud = std::unique_ptr<T>(new (arene) T(ligne));
    noeud->MarquerArene();
    T* p = noeud.get();
    liste.push_back(std::move(noeud));
    return p;
}

} // namespace

// Counts one level of the parser's recursion (and, for a statement body,
// one level of nesting) for as long as it lives.
class TxAnalyseur::TxGarde {
public:
    TxGarde(TxAnalyseur& a, bool corps = false) : A(a), FCorps(corps)
    {
        // If the limit throws here, the destructor does not run and the counters stay raised. That
        // does no harm to a parser used again, since Analyser sets both at the start of a text.
        if (++A.FImbrication > ProfondeurMaximale || (corps && ++A.FNiveau > ProfondeurMaximale))
            A.ErreurImbrication();
    }
    ~TxGarde()
    {
        --A.FImbrication;
        if (FCorps)
            --A.FNiveau;
    }
    TxGarde(const TxGarde&) = delete;
    TxGarde& operator=(const TxGarde&) = delete;

private:
    TxAnalyseur& A;
    bool FCorps;
};

// ---------------------------------------------------------------- tokens

QString TxAnalyseur::Texte(const TxJetonVue& j) { return FTextes.Trouver(j.Texte).Texte; }

// Returns the shared text of the token and puts its key in cle. The key is worked out the first
// time a text is met and kept beside it, so a name used a hundred times is folded once.
QString TxAnalyseur::Nom(const TxJetonVue& j, TxCle& cle)
{
    auto& e = FTextes.Trouver(j.Texte);
    if (e.Valeur.EstNulle())
        e.Valeur = TxPoseCles(FCles, FEcrits, FTextes).CleEcrite(e.Texte);
    // Copied, then moved: a copy assignment of a text is a call into Qt.
    cle = TxCle(e.Valeur);
    return e.Texte;
}

// EstMot, with the plainness of each word found once: most words and every
// keyword are plain ASCII, where folding is a case-blind comparison.
bool TxAnalyseur::EstMotA(const QString& mot, qsizetype n) const
{
    // A look-ahead past the end is answered by the last token, so callers can ask for the second
    // or third token ahead without a bounds test. The array must hold at least one token.
    return EstMotIndice(mot, std::min(FPos + n, qsizetype(FJetons.size()) - 1));
}

namespace {

// EstMot, with the plainness of the word known from the tokenizer.
bool MotEgal(const TxJetonVue& j, const QString& mot)
{
    // A bracketed name is a token of another kind, so [Sinon] is a name and not the keyword.
    if (j.Sorte != jtMot)
        return false;
    // A word with letters outside ASCII may still equal a keyword once folded; the general
    // comparison decides.
    if (!j.Ascii)
        return EstMot(j, mot);
    // The keywords' accented letters fold to one plain letter each.
    const qsizetype n = mot.size();
    if (j.Texte.size() != n)
        return false;
    // Case-blind over ASCII, in place: most tries fail on the first letter.
    const QChar* a = j.Texte.data();
    const QChar* b = mot.constData();
    qsizetype k = 0;
    for (; k < n; ++k) {
        const char16_t x = a[k].unicode(), y = b[k].unicode();
        if (x == y)
            continue;
        // Setting bit 0x20 turns 'S' (0x53) into 's' (0x73), but it also turns '[' (0x5B) into '{'
        // (0x7B); the range test keeps such pairs from matching.
        const char16_t bas = x | 0x20;
        if (bas != (y | 0x20) || bas < u'a' || bas > u'z' || y >= 0x80)
            break;
    }
    if (k == n)
        return true;
    // Reached on a mismatch. A keyword with an accent gets a second chance through EstMot, so that
    // classee typed without its accent still reads as classée; for a plain ASCII keyword the
    // mismatch is final.
    return std::any_of(mot.cbegin(), mot.cend(), [](QChar c) { return c.unicode() >= 0x80; }) && EstMot(j, mot);
}

} // namespace

// Takes an index into the array and does not check it; EstMotA clamps it beforehand.
bool TxAnalyseur::EstMotIndice(const QString& mot, qsizetype i) const { return MotEgal(FJetons[size_t(i)], mot); }

// Looks without consuming: a colon, a line end or the end of the text. The loops that read
// statements skip the separators themselves.
bool TxAnalyseur::FinInstruction() const
{
    const TxSorteJeton s = Courant().Sorte;
    return s == jtSeparateur || s == jtFinLigne || s == jtFin;
}

// Tells whether the token n places ahead can begin an expression. It settles whether a word is a
// keyword or a name: Affiche followed by a number is a statement, while in Affiche = 2 the sign =
// cannot start a value, so Affiche is a variable. The word non is accepted as a start, since it
// may be a prefix or a name.
bool TxAnalyseur::DebutExpression(qsizetype n) const
{
    const TxJetonVue& j = JetonA(n);
    switch (j.Sorte) {
    case jtMot: {
        const uint8_t mot = MotA(n);
        return mot != miAlors && mot != miSinon && mot != miEt && mot != miOu;
    }
    case jtNombre:
    case jtChaine:
    case jtCrochet:
    case jtParOuvre:
        return true;
    case jtOperateur:
        // A sign counts as a start, so Affiche -1 shows the value -1 and is not read as a
        // subtraction.
        return j.Signe == rsMoins || j.Signe == rsPlus;
    default:
        return false;
    }
}

// Throws in every case, so the code after a call is not reached and callers write no return for
// the failed path. A line of 0 means the line of the current token; a caller that has already
// moved past the culprit passes the line it noted.
void TxAnalyseur::Erreur(const QString& message, int32_t ligne, TxCibleRefus cible) const
{
    throw ExReport(message, ligne >= 1 ? ligne : Courant().Ligne, std::move(cible));
}

void TxAnalyseur::Attendre(const QString& mot)
{
    if (!EstMotA(mot))
        Erreur(QStringLiteral("%1 attendu, trouvé : %2").arg(mot, Trouve()), 0, AuJeton());
    Avancer();
}

// Same contract as Attendre, but compares the rank given by the tokenizer instead of the letters;
// the text serves the message alone. The test comes before Avancer so that the message shows the
// offending token.
void TxAnalyseur::AttendreMot(uint8_t mot, const QString& texte)
{
    if (MotA() != mot)
        Erreur(QStringLiteral("%1 attendu, trouvé : %2").arg(texte, Trouve()), 0, AuJeton());
    Avancer();
}

void TxAnalyseur::AttendreParFerme()
{
    if (!EstSorteA(jtParFerme))
        Erreur(QStringLiteral("parenthèse fermante attendue, trouvé : ") + Trouve(), 0, AuJeton());
    Avancer();
}

void TxAnalyseur::AttendreVirgule(const QString& contexte)
{
    if (!EstSorteA(jtVirgule))
        Erreur(contexte + QStringLiteral(" : virgule attendue, trouvé : ") + Trouve(), 0, AuJeton());
    Avancer();
}

QString TxAnalyseur::LireNom(const QString& quoi)
{
    if (!EstNomA())
        Erreur(quoi + QStringLiteral(" attendu, trouvé : ") + Trouve(), 0, AuJeton());
    QString nom = TexteCourant();
    Avancer();
    return nom;
}

// Words that end a statement list without belonging to it. Which structure is open is not checked
// here: the list just stops, and the caller that opened it compares the word with the one it
// expects.
bool TxAnalyseur::EstFinDeBloc() const
{
    switch (MotA()) {
    case miFinSi:
    case miSinon:
    case miBoucler:
    case miFinSelon:
        return true;
    case miSi:
        // With a colon, si opens the next case of a Selon and so closes the body before it;
        // without one it is an ordinary Si statement.
        return EstSorteA(jtSeparateur, 1);
    case miFin:
        return MotA(1) == miSelon;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- the parse

std::unique_ptr<TxScript> TxAnalyseur::Analyser(const QString& texte, bool formule)
{
    // Bounded: a designer that keeps one parser open parses many texts.
    if (FTextes.size() > 20000)
        FTextes.clear();
    // The tokens view the caller's text, which outlives the call; they are
    // read during it only, and cut again at the next.
    DecouperEnVues(texte, FJetons, true);
    // State of the previous text is dropped, as one parser serves many texts. FLigneSiOuvert is
    // not in the list because AnalyserSi restores it on its way out, even when an error is thrown.
    FPos = 0;
    FFormule = formule;
    FGlobales.clear();
    FListes.clear();
    FDemandes.clear();
    FAvertissements.clear();
    FTableaux.clear();
    FImbrication = 0;
    // Starts at 1, the script itself being the first level of nesting.
    FNiveau = 1;
    FProf = 0;

    // Some 64 bytes of nodes per token (a constant or a field per two or
    // three tokens, an operator per two): one block holds most formulas,
    // and little of it stays unused, so trees walked together stay close.
    auto script = TxScript::AvecPlace(FJetons.size() * 64);
    // Set before the first node is made, as nodes and lists take their room from it. It points
    // into the script being built and is of no use once that script is gone, for instance after an
    // error.
    FArene = &script->Arene;
    AnalyserInstructions(script->Instructions);
    // The top list stops at the end of the text or at a closing word. In the second case no
    // structure was waiting for that word, so what remains is to name it in the message.
    if (!EstSorteA(jtFin)) {
        // The list stopped on a closing word with nothing open.
        if (EstMotA(QStringLiteral("FinSi")))
            Erreur(QStringLiteral("FinSi sans Si ouvert"), 0, {cbMots, QStringLiteral("FinSi")});
        if (EstMotA(Sinon))
            Erreur(QStringLiteral("Sinon sans Si ouvert"), 0, {cbMots, QStringLiteral("Sinon")});
        if (EstMotA(QStringLiteral("Boucler")))
            Erreur(QStringLiteral("Boucler sans boucle ouverte"), 0, {cbMots, QStringLiteral("Boucler")});
        if (EstMotA(QStringLiteral("si")) && EstSorteA(jtSeparateur, 1))
            Erreur(QStringLiteral("si : sans Selon ouvert"), 0, {cbMots, QStringLiteral("si")});
        if (EstMotA(QStringLiteral("FinSelon")) || (EstMotA(QStringLiteral("Fin")) && EstMotA(QStringLiteral("Selon"), 1)))
            Erreur(QStringLiteral("Fin Selon sans Selon ouvert"), 0, {cbMots, QStringLiteral("Fin Selon")});
        Erreur(QStringLiteral("instruction inattendue : ") + Trouve());
    }
    // Kept from one text to the next, within bounds.
    if (FCles.size() > 20000) {
        FCles.clear();
        FEcrits.clear();
    }
    TxPoseCles cles(FCles, FEcrits, FTextes);
    // Run after the whole text is read, when one-line Si statements have taken their final form.
    cles.Instructions(script->Instructions);
    // Copied only when filled: the parser's empty lists keep the room of
    // earlier texts, and sharing it costs two atomic counts per list and
    // per formula.
    if (!FGlobales.isEmpty()) {
        script->Globales = FGlobales;
        script->ClesGlobales = cles.ClesDe(FGlobales);
    }
    if (!FListes.isEmpty()) {
        script->ListesDeclarees = FListes;
        // The assignment shares the list, and this non-const loop detaches it, so the keys are
        // written into the script's copy and the parser's own list is not touched.
        for (TxListeDeclaree& l : script->ListesDeclarees)
            l.Cle = cles.Cle(l.Variable);
    }
    if (!FDemandes.isEmpty()) {
        script->Demandes = FDemandes;
        script->ClesDemandes = cles.ClesDe(FDemandes);
    }
    if (!FAvertissements.isEmpty())
        script->Avertissements = FAvertissements;
    if (!FTableaux.isEmpty()) {
        script->Tableaux = FTableaux;
        for (TxTableauDeclare& t : script->Tableaux)
            t.Cle = cles.Cle(t.Nom);
    }
    return script;
}

// Reads statements until a closing word or the end of the text and leaves that token in place for
// the caller. Runs of separators are skipped first, so blank lines and repeated colons are
// accepted.
void TxAnalyseur::AnalyserInstructions(TxListeInstr& liste)
{
    for (;;) {
        while (EstSorteA(jtSeparateur) || EstSorteA(jtFinLigne))
            Avancer();
        if (EstSorteA(jtFin) || EstFinDeBloc())
            return;
        AnalyserInstruction(liste);
        // Two statements need a separator between them: in x = 1 y = 2 the value ends before y,
        // and y is reported here.
        if (!FinInstruction())
            Erreur(QStringLiteral("fin d'instruction attendue, trouvé : ") + Trouve(), 0, AuJeton());
    }
}

// The dispatch table: the first row that applies decides.
void TxAnalyseur::AnalyserInstruction(TxListeInstr& liste)
{
    // FinInstruction for a token further ahead. It lets a word standing alone be a statement while
    // the same word in a longer text remains a name.
    const auto finA = [this](qsizetype n) {
        const TxSorteJeton s = JetonA(n).Sorte;
        return s == jtSeparateur || s == jtFinLigne || s == jtFin;
    };

    // 1. list.Filtre = condition
    if (EstNomA() && EstSorteA(jtPoint, 1) && EstMotA(QStringLiteral("Filtre"), 2) && EstSigneA(rsEgal, 3)) {
        if (EstListeDeclaree(Courant().Texte))
            return AnalyserFiltre(liste);
        // In a script this form on an unknown list is an error. In a formula it goes on to the
        // last row, where it is read as a comparison between a field named Filtre and a value.
        if (!FFormule)
            ErreurFiltre();
    }
    // 2. Keywords are plain words, never bracketed names.
    if (EstSorteA(jtMot)) {
        // 3. array(index) = value
        if (EstSorteA(jtParOuvre, 1) && EstTableauDeclare(Courant().Texte) && EstAffectationIndicee())
            return AnalyserAffectationIndicee(liste);
        // The chain below only ever applies to these words: any other
        // word, as most statements of formulas and scripts start, skips it.
        if (const uint8_t mot = MotA(); mot <= miDemander) {
            // 4, 5. Var
            if (mot == miVar && EstNomA(1))
                return AnalyserDeclaration(liste, false, Courant().Ligne);
            // Var followed by a name was taken just above, so a colon here means that the name is
            // missing. A word added to this chain must rank no higher than miDemander, the bound
            // tested on entry, or its row will not be reached.
            if (mot == miVar && EstSorteA(jtSeparateur, 1))
                Erreur(QStringLiteral("nom de variable attendu après Var, trouvé : \":\""));
            // 6, 7. closing words of a Selon with none open
            if (mot == miSi && EstSorteA(jtSeparateur, 1))
                Erreur(QStringLiteral("si : sans Selon ouvert"), 0, {cbMots, QStringLiteral("si")});
            if (mot == miFinSelon || (mot == miFin && EstMotA(QStringLiteral("Selon"), 1)))
                Erreur(QStringLiteral("Fin Selon sans Selon ouvert"), 0, {cbMots, QStringLiteral("Fin Selon")});
            // 8. control structures
            if (mot == miSi)
                return AnalyserSi(liste);
            if (mot == miSelon)
                return AnalyserSelon(liste);
            if (mot == miPour)
                return AnalyserPour(liste);
            if (mot == miFaire)
                return AnalyserFaire(liste);
            // 8b-14
            if (mot == miImprimer)
                return AnalyserImprimer(liste);
            if (mot == miGlobal)
                return AnalyserGlobal(liste);
            if (mot == miPageDef)
                return AnalyserPageDef(liste);
            // The last column tells whether the reading accepts key values; AnalyserLecture
            // refuses them for the four moves that have false.
            static const struct {
                TxMotInstruction Mot;
                TxSorteLecture Sorte;
                bool Cles;
            } Lectures[] = {
                {miLit, leLit, true},
                {miLitSupEgal, leSupEgal, true},
                {miLitPremier, lePremier, false},
                {miLitDernier, leDernier, false},
                {miLitSuivant, leSuivant, false},
                {miLitPrecedent, lePrecedent, false},
            };
            for (const auto& l : Lectures)
                if (mot == l.Mot)
                    return AnalyserLecture(liste, l.Sorte, l.Cles);
            if (mot == miArreter) {
                // The node is made before Avancer, while the current token is still the keyword,
                // so that it carries the keyword's line. The statements below keep the same order.
                Ajouter<TxInstrArreter>(*FArene, liste, Courant().Ligne);
                return Avancer();
            }
            if (mot == miEjectePage) {
                Ajouter<TxInstrEjectePage>(*FArene, liste, Courant().Ligne);
                return Avancer();
            }
            if (mot == miModifBloc)
                return AnalyserModifBloc(liste);
            // 15-18: words that start a statement only in these forms
            if (mot == miForm && !EstSigneA(rsEgal, 1))
                return AnalyserForm(liste);
            // Followed by a string, demander is plainly a request outside its form. Otherwise it
            // stays an ordinary name, as FinForm does in the next test when more text follows it.
            if (mot == miDemander && EstSorteA(jtChaine, 1))
                Erreur(QStringLiteral("demander hors d'un Form ... Finform"), 0, {cbMots, QStringLiteral("demander")});
            if (mot == miFinForm && finA(1))
                Erreur(QStringLiteral("FinForm sans Form ouvert"), 0, {cbMots, QStringLiteral("FinForm")});
            if (mot == miFin && EstMotA(QStringLiteral("Form"), 1) && finA(2))
                Erreur(QStringLiteral("Fin Form sans Form ouvert"), 0, {cbMots, QStringLiteral("Fin Form")});
            if (mot == miNoCopyRight && finA(1)) {
                Ajouter<TxInstrDirective>(*FArene, liste, Courant().Ligne)->Nom = QStringLiteral("NoCopyRight");
                return Avancer();
            }
            // 19
            if (mot == miSelectImprimante) {
                auto* i = Ajouter<TxInstrSelectImprimante>(*FArene, liste, Courant().Ligne);
                Avancer();
                i->Nom = AnalyserExpression();
                return;
            }
            if (mot == miVoir) {
                auto* i = Ajouter<TxInstrVoir>(*FArene, liste, Courant().Ligne);
                Avancer();
                i->Expr = AnalyserExpression();
                return;
            }
            if (mot == miExecute) {
                auto* i = Ajouter<TxInstrExecute>(*FArene, liste, Courant().Ligne);
                Avancer();
                i->Requete = AnalyserExpression();
                // The word dans is no operator, so the query expression stops in front of it by
                // itself.
                if (EstMotA(QStringLiteral("dans"))) {
                    Avancer();
                    // Checked apart from the general case, since the message has to explain how
                    // the current database is written.
                    if (FinInstruction())
                        Erreur(QStringLiteral("Execute dans : le chemin de la base est attendu (une chaîne vide \"\" désigne la base courante)"));
                    i->Base = AnalyserExpression();
                    if (EstMotA(QStringLiteral("dans")))
                        Erreur(QStringLiteral("Execute : dans se place en fin, une seule fois"));
                }
                return;
            }
            // 20
            if (mot == miAffiche && DebutExpression(1)) {
                // Without something to show after it, Affiche is a name and reaches the assignment
                // or expression rows below.
                auto* i = Ajouter<TxInstrAffiche>(*FArene, liste, Courant().Ligne);
                Avancer();
                i->Expr = AnalyserExpression();
                return;
            }
            // 21: only reached when one statement is parsed on its own (one-line Si)
            if (mot == miFinSi)
                Erreur(QStringLiteral("FinSi sans Si ouvert"), 0, {cbMots, QStringLiteral("FinSi")});
            if (mot == miSinon)
                Erreur(QStringLiteral("Sinon sans Si ouvert"), 0, {cbMots, QStringLiteral("Sinon")});
            if (mot == miBoucler)
                Erreur(QStringLiteral("Boucler sans boucle ouverte"), 0, {cbMots, QStringLiteral("Boucler")});
        }
    }
    // 22
    if (EstNomA() && EstSigneA(rsEgal, 1))
        return AnalyserAffectation(liste);
    // 23
    if (!DebutExpression())
        Erreur(QStringLiteral("instruction attendue, trouvé : ") + Trouve(), 0, AuJeton(true));
    // 24
    auto* i = Ajouter<TxInstrExpression>(*FArene, liste, Courant().Ligne);
    i->Expr = AnalyserExpression();
}

// ---------------------------------------------------------------- output statements

void TxAnalyseur::AnalyserImprimer(TxListeInstr& liste)
{
    // Three forms: a bare name for one block, a string of names separated by commas, or a string
    // holding "..." that splits opening blocks from closing ones. "Haut,(Ligne)...Bas" gives Haut
    // and a reserved Ligne in Debuts, and Bas in Fins. Parentheses are refused after the dots.
    const int32_t ligne = Courant().Ligne;
    auto* i = Ajouter<TxInstrImprimer>(*FArene, liste, ligne);
    Avancer();
    if (EstNomA()) {
        i->Blocs.append(TxBlocDemande{TexteCourant(), false});
        return Avancer();
    }
    if (!EstSorteA(jtChaine))
        Erreur(QStringLiteral("Imprimer attend un nom de bloc, trouvé : ") + Trouve(), 0, AuJeton());
    const QString texte = TexteCourant();
    // From here on the current token may be on another line, so the errors below pass the line
    // noted at the start.
    Avancer();
    const qsizetype points = texte.indexOf(QStringLiteral("..."));
    if (points < 0) {
        i->Blocs = BlocsDemandes(texte, ligne, true);
        // BlocsDemandes returns an empty list for a blank string and leaves it to its callers to
        // accept or refuse it.
        if (i->Blocs.isEmpty())
            Erreur(QStringLiteral("Imprimer : nom de bloc vide"), ligne);
        return;
    }
    i->EstPaire = true;
    i->Debuts = BlocsDemandes(QStringView(texte).left(points), ligne, true);
    i->Fins = NomsDesBlocs(BlocsDemandes(QStringView(texte).mid(points + 3), ligne, false));
    // One side may be empty, as in "...Bas"; both may not.
    if (i->Debuts.isEmpty() && i->Fins.isEmpty())
        Erreur(QStringLiteral("Imprimer \"...\" : aucun bloc nommé"), ligne);
}

void TxAnalyseur::AnalyserPageDef(TxListeInstr& liste)
{
    const int32_t ligne = Courant().Ligne;
    auto* p = Ajouter<TxInstrPageDef>(*FArene, liste, ligne);
    Avancer();
    if (!EstSorteA(jtChaine))
        Erreur(QStringLiteral("PageDef attend une chaîne \"Haut...Bas\""));
    const QString texte = TexteCourant();
    Avancer();
    const qsizetype points = texte.indexOf(QStringLiteral("..."));
    // Without "..." the whole string names the top blocks and Bas stays empty. Unlike Imprimer, a
    // string that names no block raises no error here.
    if (points < 0) {
        p->Hauts = NomsDesBlocs(BlocsDemandes(texte, ligne, false));
        return;
    }
    p->Hauts = NomsDesBlocs(BlocsDemandes(QStringView(texte).left(points), ligne, false));
    p->Bas = NomsDesBlocs(BlocsDemandes(QStringView(texte).mid(points + 3), ligne, false));
}

void TxAnalyseur::AnalyserModifBloc(TxListeInstr& liste)
{
    const QString message = QStringLiteral("ModifBloc attend un bloc et des attributs séparés par une virgule");
    auto* m = Ajouter<TxInstrModifBloc>(*FArene, liste, Courant().Ligne);
    Avancer();
    // The parentheses are optional: ModifBloc a, b and ModifBloc(a, b) are the same statement. An
    // opening one is taken to enclose both operands, hence the closing one required after the
    // second.
    const bool parenthese = EstSorteA(jtParOuvre);
    if (parenthese)
        Avancer();
    if (FinInstruction())
        Erreur(message);
    m->Bloc = AnalyserExpression();
    if (!EstSorteA(jtVirgule))
        Erreur(message);
    Avancer();
    m->Attributs = AnalyserExpression();
    if (parenthese)
        AttendreParFerme();
}

// Views into the text until a name is kept, as a shared text.
QVector<TxBlocDemande> TxAnalyseur::BlocsDemandes(QStringView texte, int32_t ligne, bool parentheses)
{
    // Cuts at the commas and trims each piece: " A, (B) ,C" gives A, B marked Reserve, and C. A
    // blank text gives an empty list, but a blank piece between two commas, as in "A,,C", is an
    // error.
    QVector<TxBlocDemande> blocs;
    const QStringView t = Rogner(texte);
    if (t.isEmpty())
        return blocs;
    blocs.reserve(t.count(u',') + 1);
    for (qsizetype debut = 0;;) {
        const qsizetype virgule = t.indexOf(u',', debut);
        const qsizetype fin = virgule < 0 ? t.size() : virgule;
        QStringView morceau = Rogner(t.mid(debut, fin - debut));
        TxBlocDemande b;
        if (morceau.size() >= 2 && morceau.startsWith(u'(') && morceau.endsWith(u')')) {
            if (!parentheses)
                Erreur(QStringLiteral("bloc entre parenthèses inattendu : ") + morceau.toString(), ligne);
            b.Reserve = true;
            // Trimmed again, as blanks may stand inside the parentheses; an empty pair then falls
            // under the test below.
            morceau = Rogner(morceau.mid(1, morceau.size() - 2));
        }
        if (morceau.isEmpty())
            Erreur(QStringLiteral("nom de bloc vide dans \"") + texte.toString() + u'"', ligne);
        b.Nom = FTextes.Trouver(morceau).Texte;
        blocs.append(std::move(b));
        if (virgule < 0)
            return blocs;
        debut = virgule + 1;
    }
}

// Drops the Reserve flag, which is of no use to callers that refuse parentheses.
QStringList TxAnalyseur::NomsDesBlocs(const QVector<TxBlocDemande>& blocs)
{
    QStringList noms;
    for (const TxBlocDemande& b : blocs)
        noms << b.Nom;
    return noms;
}

// ---------------------------------------------------------------- declarations

void TxAnalyseur::AnalyserDeclaration(TxListeInstr& liste, bool global, int32_t ligne)
{
    // The current token must be Var. AnalyserGlobal has already stepped over Global and passes the
    // line of that word, so the node is placed where the statement begins.
    auto* d = Ajouter<TxInstrDeclaration>(*FArene, liste, ligne);
    d->EstGlobal = global;
    Avancer();
    const QString quoi = QStringLiteral("nom de variable après Var");
    d->Noms << LireNom(quoi);
    while (EstSorteA(jtVirgule)) {
        Avancer();
        d->Noms << LireNom(quoi);
    }
    // After the names a colon must introduce a type, so a second statement cannot follow Var x on
    // the same line. A line end is another kind of token and does not come here.
    if (EstSorteA(jtSeparateur)) {
        // The colon that types a declaration is the statement separator token.
        Avancer();
        if (!EstSorteA(jtMot))
            Erreur(QStringLiteral("type attendu après \":\" (Nombre, Texte, Table, RefChamp ou Date), trouvé : ") + Trouve(), 0, AuJeton());
        static const struct {
            QString Mot;
            TxTypeDeclare Type;
        } Types[] = {{QStringLiteral("Nombre"), tdNombre}, {QStringLiteral("Texte"), tdTexte}, {QStringLiteral("Table"), tdTable},
                     {QStringLiteral("RefChamp"), tdRefChamp}, {QStringLiteral("Date"), tdDate}};
        bool connu = false;
        for (const auto& t : Types)
            if (EstMotA(t.Mot)) {
                d->TypeDeclare = t.Type;
                connu = true;
            }
        if (!connu)
            Erreur(QStringLiteral("type inconnu : ") + TexteCourant() + QStringLiteral(" (Nombre, Texte, Table, RefChamp ou Date attendu)"));
        Avancer();
        if (EstSorteA(jtParOuvre)) {
            Avancer();
            if (EstSorteA(jtParFerme))
                Erreur(QStringLiteral("bornes du tableau attendues : (a..b)"));
            d->BorneBasse = LireBorne(QStringLiteral("basse"));
            // The two dots arrive as two separate point tokens, and both are tested before either
            // is consumed.
            if (!EstSorteA(jtPoint) || !EstSorteA(jtPoint, 1))
                Erreur(QStringLiteral("\"..\" attendu entre les bornes du tableau, trouvé : ") + Trouve(), 0, AuJeton());
            Avancer();
            Avancer();
            d->BorneHaute = LireBorne(QStringLiteral("haute"));
            AttendreParFerme();
            // Equal bounds are allowed: (3..3) is an array of one element.
            if (d->BorneHaute < d->BorneBasse)
                Erreur(QStringLiteral("bornes inversées : (%1..%2), la première doit être la plus petite")
                           .arg(N(d->BorneBasse), N(d->BorneHaute)),
                       ligne);
            d->EstTableau = true;
        }
    }
    // Names are recorded once the whole declaration has been read. From then on EstTableauDeclare
    // knows the array, and t(i) = v further down can be read as an assignment to an element.
    for (const QString& nom : d->Noms) {
        if (global)
            FGlobales << nom;
        if (d->EstTableau)
            FTableaux.append(TxTableauDeclare{nom, d->BorneBasse, d->BorneHaute, global, ligne, TxCle()});
    }
}

// Reads a bound as a sum and works it out at once: 2 * 3 + 1 gives 7. A name at the start is
// refused straight away; one further in, as in 1 + n, is caught when EvaluerConstante fails.
int32_t TxAnalyseur::LireBorne(const QString& laquelle)
{
    const int32_t ligne = Courant().Ligne;
    const QString message = QStringLiteral("borne %1 d'un tableau : une expression constante est attendue, trouvé : %2");
    if (EstNomA())
        Erreur(message.arg(laquelle, Trouve()), 0, AuJeton());
    PxExpr e = AnalyserSomme();
    double v = 0;
    if (!EvaluerConstante(e.get(), v))
        Erreur(message.arg(laquelle, TexteExpression(e.get())), ligne, {cbJeton, TexteExpression(e.get())});
    // The two tests complete each other: 7 / 2 gives 3.5 and a result that is not a number differs
    // from itself, so both stop here, while an infinite value equals its own truncation and is
    // stopped by the range test. The cast at the end needs both, as converting a double that does
    // not fit is undefined.
    if (v != std::trunc(v))
        Erreur(QStringLiteral("borne %1 d'un tableau : %2 n'est pas un entier").arg(laquelle, QLocale::system().toString(v, 'g', 15)), ligne);
    // A bound beyond 32 bits has no integer to become.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        Erreur(QStringLiteral("borne %1 d'un tableau : %2 dépasse les entiers admis (-2147483648 à 2147483647)")
                   .arg(laquelle, QLocale::system().toString(v, 'g', 15)),
               ligne);
    return int32_t(v);
}

void TxAnalyseur::AnalyserGlobal(TxListeInstr& liste)
{
    if (EstMotA(QStringLiteral("Var"), 1) && EstNomA(2)) {
        const int32_t ligne = Courant().Ligne;
        // Steps over Global so that AnalyserDeclaration finds Var as its current token, as it does
        // for a plain Var.
        Avancer();
        return AnalyserDeclaration(liste, true, ligne);
    }
    if (EstMotA(QStringLiteral("Var"), 1) && EstSorteA(jtSeparateur, 2))
        Erreur(QStringLiteral("nom de variable attendu après Global Var, trouvé : \":\""));
    auto* g = Ajouter<TxInstrGlobal>(*FArene, liste, Courant().Ligne);
    Avancer();
    const QString quoi = QStringLiteral("nom de variable globale");
    g->Noms << LireNom(quoi);
    while (EstSorteA(jtVirgule)) {
        Avancer();
        g->Noms << LireNom(quoi);
    }
    // Same list as the one AnalyserDeclaration fills for Global Var, so the script sees both
    // spellings alike. A name declared twice appears twice.
    FGlobales << g->Noms;
}

void TxAnalyseur::AnalyserAffectation(TxListeInstr& liste)
{
    // The name, its key, its line and its brackets are read before the two Avancer calls, which
    // step over the name and the = sign. What follows then decides between a list declaration and
    // an ordinary value.
    TxCle cle;
    const QString nom = Nom(Courant(), cle);
    const int32_t ligne = Courant().Ligne;
    const bool crochets = EstSorteA(jtCrochet);
    Avancer();
    Avancer();
    // Taken without a look at what follows, so a variable named Liste has to be written in
    // brackets when it is the value assigned. ListeParam, just below, is a keyword when an
    // expression can follow it and a name otherwise.
    if (EstMotA(QStringLiteral("Liste")))
        return AnalyserListe(liste, nom, ligne, true);
    if (EstMotA(QStringLiteral("ListeParam")) && DebutExpression(1))
        return AnalyserListe(liste, nom, ligne, true);
    // Short form without the word Liste: a string followed by classée or de can be nothing but a
    // list. A string alone remains a text value.
    if (EstSorteA(jtChaine) && (EstMotA(QStringLiteral("classée"), 1) || EstMotA(QStringLiteral("de"), 1)))
        return AnalyserListe(liste, nom, ligne, false);
    if (EstSorteA(jtChaine) && EstMotA(QStringLiteral("dans"), 1))
        Erreur(QStringLiteral("%1 = \"%2\" dans ... : une liste sur une autre base s'écrit %1 = Liste \"%2\" dans chemin")
                   .arg(nom, TexteCourant()));
    auto* a = Ajouter<TxInstrAffectation>(*FArene, liste, ligne);
    a->Cible = Nouveau<TxExprNom>(ligne);
    a->Cible->Nom = nom;
    a->Cible->Cle = std::move(cle);
    a->Cible->Crochets = crochets;
    if (FinInstruction())
        Erreur(QStringLiteral("valeur attendue après ="));
    a->Valeur = AnalyserExpression();
}

void TxAnalyseur::AnalyserAffectationIndicee(TxListeInstr& liste)
{
    TxCle cle;
    const QString nom = Nom(Courant(), cle);
    const int32_t ligne = Courant().Ligne;
    auto noeud = Nouveau<TxInstrAffectationIndicee>(ligne);
    auto* a = noeud.get();
    DansArene(*FArene, liste).push_back(std::move(noeud));
    a->Cible = Nouveau<TxExprNom>(ligne);
    a->Cible->Nom = nom;
    a->Cible->Cle = std::move(cle);
    // Steps over the name and the opening parenthesis, both checked by the dispatch together with
    // the closing one and the = after it.
    Avancer();
    Avancer();
    if (EstSorteA(jtParFerme))
        Erreur(QStringLiteral("le tableau %1 attend un indice : %1(i) = valeur").arg(nom));
    a->Indice = AnalyserExpression();
    if (EstSorteA(jtVirgule))
        Erreur(QStringLiteral("le tableau %1 prend un seul indice : %1(i) = valeur").arg(nom));
    AttendreParFerme();
    Avancer(); // the "=" seen by EstAffectationIndicee
    if (FinInstruction())
        Erreur(QStringLiteral("valeur attendue après ="));
    a->Valeur = AnalyserExpression();
}

// Looks ahead for the parenthesis that closes the first one and asks whether = follows. In t(f(2)
// + 1) = 5 the depth goes 1, 2, 1, 0 and the sign comes next, so it is an assignment; in t(1) + 2
// it is an expression. A separator met on the way ends the search, which also bounds the loop.
bool TxAnalyseur::EstAffectationIndicee() const
{
    int profondeur = 0;
    for (qsizetype n = 1;; ++n) {
        const TxJetonVue& j = JetonA(n);
        if (j.Sorte == jtSeparateur || j.Sorte == jtFinLigne || j.Sorte == jtFin)
            return false;
        if (j.Sorte == jtParOuvre)
            ++profondeur;
        else if (j.Sorte == jtParFerme && --profondeur == 0)
            return EstSigneA(rsEgal, n + 1);
    }
}

// FListes grows as the text is read, so what counts is a declaration placed higher up, whichever
// branch it stands in. EstTableauDeclare works in the same way.
bool TxAnalyseur::EstListeDeclaree(QStringView nom) const
{
    return std::any_of(FListes.cbegin(), FListes.cend(), [&](const TxListeDeclaree& l) { return MemeTexteSansAccents(l.Variable, nom); });
}

bool TxAnalyseur::EstTableauDeclare(QStringView nom) const
{
    return std::any_of(FTableaux.cbegin(), FTableaux.cend(), [&](const TxTableauDeclare& t) { return MemeTexteSansAccents(t.Nom, nom); });
}

// ---------------------------------------------------------------- lists and filters

void TxAnalyseur::AnalyserListe(TxListeInstr& liste, const QString& nom, int32_t ligne, bool motCle)
{
    // With motCle the current token is Liste or ListeParam; without it, the string itself. The
    // first token after that chooses the form: courante, a computed query, or a lone string that
    // is a table, a query or a linked list.
    auto* l = Ajouter<TxInstrListe>(*FArene, liste, ligne);
    l->Variable = nom;
    if (motCle) {
        l->EstListeParam = EstMotA(QStringLiteral("ListeParam"));
        Avancer();
    }
    const auto lireClassePar = [this, l] {
        if (!EstMotA(QStringLiteral("classée")))
            return;
        Avancer();
        Attendre(QStringLiteral("par"));
        if (!EstSorteA(jtChaine))
            Erreur(QStringLiteral("classée par attend un nom d'index entre guillemets"));
        l->Index = TexteCourant();
        Avancer();
    };
    // Tells whether the string is the whole source. In Liste "select ..." & x the token after it
    // is an operator, so the string is the beginning of a computed query and has to be read as an
    // expression.
    const auto seule = [this] {
        const TxJetonVue& j = JetonA(1);
        return j.Sorte == jtVirgule || j.Sorte == jtSeparateur || j.Sorte == jtFinLigne || j.Sorte == jtFin
            || MotEgal(j, QStringLiteral("classée")) || MotEgal(j, QStringLiteral("de")) || MotEgal(j, QStringLiteral("dans"));
    };
    QString table;
    if (motCle && !l->EstListeParam && EstMotA(QStringLiteral("courante"))) {
        Avancer();
        // The current list has no Source and takes no values, which is why its sort is read here
        // and not by LireValeursListe.
        l->Sorte = slCourante;
        lireClassePar();
        if (EstMotA(QStringLiteral("dans")))
            Erreur(QStringLiteral("Liste %1 : dans ne va pas avec la liste courante, qui est celle de l'écran appelant ; "
                                  "sur une autre base, écrire Liste \"Table\" dans chemin")
                       .arg(nom));
    } else if (!EstSorteA(jtChaine) || !seule()) {
        // A computed query.
        l->Sorte = slRequete;
        l->Source = AnalyserExpression();
        LireValeursListe(*l, nom, ligne);
    } else {
        const QString texte = TexteCourant();
        l->Source = Constante(TxValeur::DeTexte(texte), Courant().Ligne);
        Avancer();
        // A literal beginning with select, in any case and after leading blanks, is a query;
        // another one names a table, until de makes it a linked list.
        l->Sorte = Rogner(texte).startsWith(QStringLiteral("select"), Qt::CaseInsensitive) ? slRequete : slTable;
        if (EstMotA(QStringLiteral("de"))) {
            Avancer();
            l->Sorte = slLiee;
            l->De = LireNom(QStringLiteral("nom de la liste maître"));
            if (EstSorteA(jtVirgule))
                Erreur(QStringLiteral("Liste \"%1\" de %2 : des valeurs ne vont qu'avec une requête Select à paramètres ?").arg(texte, l->De), ligne);
            if (EstMotA(QStringLiteral("dans")))
                Erreur(QStringLiteral("Liste \"%1\" de %2 : dans ne va pas avec une liste liée, qui suit sa liste maître dans la base "
                                      "de celle-ci ; déclarer la liste maître dans l'autre base")
                           .arg(texte, l->De),
                       ligne);
        } else {
            LireValeursListe(*l, nom, ligne);
        }
        // Kept for the advice given by ErreurFiltre. A query or the current list leaves the table
        // empty, and that search skips it.
        if (l->Sorte == slTable || l->Sorte == slLiee)
            table = texte;
    }
    // Recorded last, so a declaration does not see itself. The empty key is filled by Analyser
    // once the text is read.
    FListes.append(TxListeDeclaree{nom, table, l->Sorte, TxCle()});
}

// Values, then sort, then database: the order is fixed.
void TxAnalyseur::LireValeursListe(TxInstrListe& l, const QString& nom, int32_t ligne)
{
    while (EstSorteA(jtVirgule)) {
        Avancer();
        if (FinInstruction())
            Erreur(QStringLiteral("valeur attendue après la virgule"));
        DansArene(*FArene, l.Valeurs).push_back(AnalyserExpression());
    }
    if (EstMotA(QStringLiteral("classée"))) {
        Avancer();
        Attendre(QStringLiteral("par"));
        if (!EstSorteA(jtChaine))
            Erreur(QStringLiteral("classée par attend un nom d'index entre guillemets"));
        l.Index = TexteCourant();
        Avancer();
    }
    if (EstMotA(QStringLiteral("dans"))) {
        Avancer();
        if (FinInstruction())
            Erreur(QStringLiteral("Liste %1 dans : le chemin de la base est attendu (une chaîne vide \"\" désigne la base courante)").arg(nom));
        l.Base = AnalyserExpression();
        if (EstSorteA(jtVirgule) || EstMotA(QStringLiteral("classée")) || EstMotA(QStringLiteral("dans")))
            Erreur(QStringLiteral("Liste %1 : dans se place en fin de déclaration, après les valeurs des ? et classée par, et une seule fois").arg(nom));
    }
    // Tested after the values are read, so the error concerns the statement as a whole and carries
    // its line.
    if (l.Sorte == slTable && !l.Valeurs.empty())
        Erreur(QStringLiteral("Liste \"%1\" : des valeurs ne vont qu'avec une requête Select à paramètres ?")
                   .arg(static_cast<const TxExprConstante*>(l.Source.get())->Valeur.Texte),
               ligne);
    // The count is possible when the query is a literal. Two ? with one value stop here, before
    // anything is run; for a computed text the number is not known yet and nothing is compared.
    if (l.Sorte == slRequete && EstConstanteTexte(l.Source.get())) {
        const int32_t n = NombreParametres(static_cast<const TxExprConstante*>(l.Source.get())->Valeur.Texte);
        if (n != qsizetype(l.Valeurs.size()))
            Erreur(QStringLiteral("la requête de %1 a %2 pour %3").arg(nom, TexteParametres(n), TexteValeurs(qsizetype(l.Valeurs.size()))),
                   ligne);
    }
}

void TxAnalyseur::AnalyserFiltre(TxListeInstr& liste)
{
    const QString nom = TexteCourant();
    const int32_t ligne = Courant().Ligne;
    auto* f = Ajouter<TxInstrFiltre>(*FArene, liste, ligne);
    f->Variable = nom;
    f->Crochets = EstSorteA(jtCrochet);
    // Steps over the four tokens the dispatch has recognised: the name, the point, Filtre and the
    // = sign.
    for (int k = 0; k < 4; ++k)
        Avancer();
    if (FinInstruction())
        Erreur(QStringLiteral("%1.Filtre = : une condition est attendue (une chaîne vide \"\" retire le filtre)").arg(nom));
    f->Condition = AnalyserExpression();
    while (EstSorteA(jtVirgule)) {
        Avancer();
        if (FinInstruction())
            Erreur(QStringLiteral("valeur attendue après la virgule"));
        DansArene(*FArene, f->Valeurs).push_back(AnalyserExpression());
    }
    // Same rule as for the query of a list: a literal condition must have as many ? as there are
    // values, a computed one is not counted.
    if (EstConstanteTexte(f->Condition.get())) {
        const int32_t n = NombreParametres(static_cast<const TxExprConstante*>(f->Condition.get())->Valeur.Texte);
        if (n != qsizetype(f->Valeurs.size()))
            Erreur(QStringLiteral("le filtre de %1 a %2 pour %3").arg(nom, TexteParametres(n), TexteValeurs(qsizetype(f->Valeurs.size()))),
                   ligne);
    }
}

// Users often filter the table where they meant the list declared on it:
// the message names that list.
void TxAnalyseur::ErreurFiltre() const
{
    const QString nom = Courant().Texte.toString();
    QString indice;
    // Searched from the end, so that with several lists on one table the message proposes the
    // latest one.
    for (auto it = FListes.crbegin(); it != FListes.crend(); ++it)
        if (!it->Table.isEmpty() && MemeTexteSansAccents(it->Table, nom)) {
            indice = QStringLiteral(" ; la liste %1 est déclarée sur la table %2 : écrire %1.Filtre").arg(it->Variable, it->Table);
            break;
        }
    Erreur(QStringLiteral("%1.Filtre : %1 n'est pas une liste déclarée plus haut par Liste ou ListeParam ; "
                          "un filtre ne se pose que sur une liste du script")
               .arg(nom)
           + indice);
}

// Lit and its variants differ by the two parameters alone. The parentheses are optional and
// enclose the list name and its keys together.
void TxAnalyseur::AnalyserLecture(TxListeInstr& liste, TxSorteLecture sorte, bool cles)
{
    const int32_t ligne = Courant().Ligne;
    auto* l = Ajouter<TxInstrLecture>(*FArene, liste, ligne);
    l->Sorte = sorte;
    Avancer();
    const bool parenthese = EstSorteA(jtParOuvre);
    if (parenthese)
        Avancer();
    l->Liste = LireNom(QStringLiteral("nom de liste"));
    while (EstSorteA(jtVirgule)) {
        Avancer();
        DansArene(*FArene, l->Cles).push_back(AnalyserExpression());
    }
    if (parenthese)
        AttendreParFerme();
    // Refused after the keys have been read, so a mistake inside a key is reported first.
    if (!cles && !l->Cles.empty())
        Erreur(QStringLiteral("cette lecture ne prend pas de clé"), ligne);
}

// ---------------------------------------------------------------- input forms

void TxAnalyseur::AnalyserForm(TxListeInstr& liste)
{
    const int32_t ligne = Courant().Ligne;
    auto* f = Ajouter<TxInstrForm>(*FArene, liste, ligne);
    Avancer();
    if (EstSorteA(jtChaine)) {
        f->Titre = TexteCourant();
        Avancer();
    }
    if (!FinInstruction())
        Erreur(QStringLiteral("fin d'instruction attendue après Form, trouvé : ") + Trouve(), 0, AuJeton());
    // A form holds requests and separators, no other statement; it therefore has no body to nest
    // and needs no guard.
    for (;;) {
        while (EstSorteA(jtSeparateur) || EstSorteA(jtFinLigne))
            Avancer();
        // Tested before the closing words, since the end of the text would otherwise be reported
        // as an unexpected token.
        if (EstSorteA(jtFin))
            Erreur(QStringLiteral("FinForm attendu pour le Form de la ligne %1").arg(ligne), ligne, {cbMots, QStringLiteral("Form")});
        if (EstMotA(QStringLiteral("FinForm")) || (EstMotA(QStringLiteral("Fin")) && EstMotA(QStringLiteral("Form"), 1)))
            break;
        if (!EstMotA(QStringLiteral("demander")))
            Erreur(QStringLiteral("demander ou FinForm attendu, trouvé : ") + Trouve(), 0, AuJeton(true));
        const TxDemande d = AnalyserDemande();
        f->Demandes.append(d);
        // The form keeps each request it contains, while FDemandes lists a variable once for the
        // whole script, even if two forms ask for it under different spellings.
        if (std::none_of(FDemandes.cbegin(), FDemandes.cend(), [&](const QString& v) { return MemeTexteSansAccents(v, d.Variable); }))
            FDemandes << d.Variable;
        if (!FinInstruction())
            Erreur(QStringLiteral("fin d'instruction attendue, trouvé : ") + Trouve(), 0, AuJeton());
    }
    // Fin Form is two tokens and FinForm one: the first step is for the extra word.
    if (EstMotA(QStringLiteral("Fin")))
        Avancer();
    Avancer();
}

// Takes both the comma and the word, or neither. A comma followed by something else is thus left
// for the caller, which reads a length or a search name after it.
bool TxAnalyseur::LirePlusieurs()
{
    if (!EstSorteA(jtVirgule) || !EstMotA(QStringLiteral("PLUSIEURS"), 1))
        return false;
    Avancer();
    Avancer();
    return true;
}

// Reads demander "label", variable, type, then the options of that type. Text takes, in this
// order, a length, a search name and PLUSIEURS: Text, 30, Clients, PLUSIEURS gives Longueur 30,
// Recherche Clients and Plusieurs true.
TxDemande TxAnalyseur::AnalyserDemande()
{
    TxDemande d;
    Avancer();
    if (!EstSorteA(jtChaine))
        Erreur(QStringLiteral("demander attend un libellé entre guillemets, trouvé : ") + Trouve(), 0, AuJeton());
    d.Libelle = TexteCourant();
    Avancer();
    AttendreVirgule(QStringLiteral("demander"));
    d.Variable = LireNom(QStringLiteral("nom de variable"));
    AttendreVirgule(QStringLiteral("demander"));
    // @Vue replaces the type: the request is a text with its search name, and no length can be
    // given.
    if (EstSigneA(rsArobase)) {
        Avancer();
        d.Sorte = sdTexte;
        d.Recherche = LireNom(QStringLiteral("nom de vue après @"));
        d.Plusieurs = LirePlusieurs();
        return d;
    }
    if (!EstSorteA(jtMot))
        Erreur(QStringLiteral("demander attend un type (Text, TEXTE, TXT, MULTI, DATE ou @Vue), trouvé : ") + Trouve(), 0, AuJeton());
    const QString type = TexteCourant();
    Avancer();
    if (MemeTexteSansAccents(type, QStringLiteral("Text")) || MemeTexteSansAccents(type, QStringLiteral("TEXTE"))
        || MemeTexteSansAccents(type, QStringLiteral("TXT"))) {
        d.Sorte = sdTexte;
        // PLUSIEURS is tried before the length here, and before the search name further down,
        // where it would otherwise be taken for a name.
        if (LirePlusieurs()) {
            d.Plusieurs = true;
        } else if (EstSorteA(jtVirgule)) {
            Avancer();
            if (!EstSorteA(jtNombre))
                Erreur(QStringLiteral("demander : longueur attendue, trouvé : ") + Trouve(), 0, AuJeton());
            const double n = Courant().Nombre;
            // Capped before the cast, which is undefined for a double too large for 32 bits.
            // Decimals are cut: 12.7 gives 12.
            d.Longueur = n < std::numeric_limits<int32_t>::max() ? int32_t(n) : std::numeric_limits<int32_t>::max();
            Avancer();
            if (LirePlusieurs()) {
                d.Plusieurs = true;
            } else if (EstSorteA(jtVirgule)) {
                Avancer();
                d.Recherche = LireNom(QStringLiteral("nom de recherche"));
                d.Plusieurs = LirePlusieurs();
            }
        }
    } else if (MemeTexteSansAccents(type, QStringLiteral("MULTI"))) {
        d.Sorte = sdMulti;
        AttendreVirgule(QStringLiteral("demander MULTI"));
        if (!EstSorteA(jtChaine))
            Erreur(QStringLiteral("demander MULTI attend la chaîne des choix, trouvé : ") + Trouve(), 0, AuJeton());
        d.Choix = TexteCourant();
        Avancer();
    } else if (MemeTexteSansAccents(type, QStringLiteral("DATE"))) {
        d.Sorte = sdDate;
    } else {
        Erreur(QStringLiteral("type de demande inconnu : ") + type + QStringLiteral(" (Text, TEXTE, TXT, MULTI, DATE ou @Vue attendu)"));
    }
    // MULTI and DATE do not consume PLUSIEURS; caught here, it gets a message of its own instead
    // of a general one about the end of the statement.
    if (EstSorteA(jtVirgule) && EstMotA(QStringLiteral("PLUSIEURS"), 1))
        Erreur(QStringLiteral("PLUSIEURS n'est admis qu'après un texte ou une vue (@Vue), pas après ") + type);
    return d;
}

// ---------------------------------------------------------------- control structures

void TxAnalyseur::AnalyserCorps(TxListeInstr& corps)
{
    // Counts one level of nesting for as long as the body is read. The closing word is left in
    // place, and the structure that called checks it.
    TxGarde garde(*this, true);
    AnalyserInstructions(corps);
}

void TxAnalyseur::AnalyserSi(TxListeInstr& liste)
{
    const int32_t ligne = Courant().Ligne;
    auto* si = Ajouter<TxInstrSi>(*FArene, liste, ligne);
    // The position is kept because ReplierSi may have to replace this statement in its list.
    const size_t indice = liste.size() - 1;
    Avancer();
    si->Condition = AnalyserExpression();
    AttendreMot(miAlors, Alors);

    // A line end right after alors chooses the block form closed by FinSi; anything else is the
    // one-line form, which has no FinSi.
    if (EstSorteA(jtFinLigne)) {
        Avancer();
        {
            // Restored on any exit: Selon reads it to explain a Sinon.
            struct TxRestaurer {
                int32_t& Champ;
                int32_t Avant;
                ~TxRestaurer() { Champ = Avant; }
            } restaurer{FLigneSiOuvert, FLigneSiOuvert};
            // Holds the line of the Si while its first branch is read, so that a Selon inside can
            // tell whose Sinon it met. The second branch is read after the old value is back,
            // since this Si can take no further Sinon.
            FLigneSiOuvert = ligne;
            AnalyserCorps(si->Alors);
        }
        // A Sinon followed by a colon belongs to an enclosing Selon.
        if (MotA() == miSinon && !EstSorteA(jtSeparateur, 1)) {
            Avancer();
            AnalyserCorps(si->Sinon);
        }
        // The end of the text is blamed on the line that opened the structure, as there is no
        // wrong word to show; a wrong word is blamed where it stands. The loops follow the same
        // rule.
        if (EstSorteA(jtFin))
            Erreur(QStringLiteral("FinSi attendu pour le Si de la ligne %1").arg(ligne), ligne, {cbMots, QStringLiteral("Si")});
        if (MotA() != miFinSi)
            Erreur(QStringLiteral("FinSi attendu pour le Si de la ligne %1, trouvé : %2").arg(N(ligne), Trouve()), 0, AuJeton(true));
        return Avancer();
    }

    // One line, one statement per branch.
    const auto uneInstruction = [this, ligne](TxListeInstr& branche) {
        {
            TxGarde garde(*this, true);
            AnalyserInstruction(branche);
        }
        // Si a alors x = 1 : y = 2 is refused, because it is unclear whether y = 2 depends on a.
        // The line is compared so that a branch which itself ran over several lines may be
        // followed by a colon.
        if (EstSorteA(jtSeparateur) && Courant().Ligne == ligne)
            Erreur(QStringLiteral("« : » après l'instruction d'un Si sur une ligne, qui n'en garde qu'une : "
                                  "écrivez Si … alors, puis les instructions, puis FinSi"), 0, {cbDeuxPointsSi, {}});
    };
    if (FinInstruction())
        Erreur(QStringLiteral("instruction attendue après alors"), 0, {cbDernierMot, QStringLiteral("alors")});
    uneInstruction(si->Alors);
    // In Si a alors Si b alors x Sinon y the inner Si reads first and takes the Sinon, so y is its
    // second branch.
    if (MotA() == miSinon) {
        Avancer();
        if (FinInstruction())
            Erreur(QStringLiteral("instruction attendue après Sinon"), 0, {cbDernierMot, QStringLiteral("Sinon")});
        uneInstruction(si->Sinon);
    }
    // Applies to the one-line form; a block Si stays a statement even when its branches are single
    // values.
    ReplierSi(liste, indice);
}

// Si c alors a Sinon b with two expression statements is a value: it
// becomes one expression statement, so a formula written that way has one.
void TxAnalyseur::ReplierSi(TxListeInstr& liste, size_t indice)
{
    // Requires that indice designate the Si just read. Both branches must be exactly one
    // expression, otherwise the statement is left untouched. Nested forms fold from the inside
    // out: in Si a alors 1 Sinon Si b alors 2 Sinon 3 the inner one is already an expression when
    // the outer one is examined.
    auto* si = static_cast<TxInstrSi*>(liste[indice].get());
    if (si->Alors.size() != 1 || si->Sinon.size() != 1 || !EstInstrExpression(si->Alors[0]->Sorte())
        || !EstInstrExpression(si->Sinon[0]->Sorte()))
        return;
    // The three expressions are moved, not copied, out of the old statement.
    auto e = Nouveau<TxExprSi>(si->Ligne());
    e->Condition = std::move(si->Condition);
    e->SiVrai = std::move(static_cast<TxInstrExpression*>(si->Alors[0].get())->Expr);
    e->SiFaux = std::move(static_cast<TxInstrExpression*>(si->Sinon[0].get())->Expr);
    auto instr = Nouveau<TxInstrExpression>(si->Ligne());
    instr->Expr = std::move(e);
    // Frees the old Si, so si must not be used after this line.
    liste[indice] = std::move(instr);
}

void TxAnalyseur::AnalyserSelon(TxListeInstr& liste)
{
    const int32_t ligne = Courant().Ligne;
    const QString ouvert = N(ligne);
    auto* selon = Ajouter<TxInstrSelon>(*FArene, liste, ligne);
    Avancer();
    if (FinInstruction())
        Erreur(QStringLiteral("Selon attend une expression"));
    selon->Sujet = AnalyserExpression();
    if (!FinInstruction())
        Erreur(QStringLiteral("fin d'instruction attendue après le sujet du Selon, trouvé : ") + Trouve(), 0, AuJeton());
    TxGarde garde(*this, true); // the cases are one level down
    // Set once Sinon : has been read; a case after it, or a second default, is then refused.
    bool defaut = false;
    for (;;) {
        while (EstSorteA(jtSeparateur) || EstSorteA(jtFinLigne))
            Avancer();
        if (EstSorteA(jtFin))
            Erreur(QStringLiteral("Fin Selon attendu pour le Selon de la ligne %1").arg(ligne), ligne, {cbMots, QStringLiteral("Selon")});
        if (MotA() == miFinSelon || (MotA() == miFin && MotA(1) == miSelon))
            break;
        if (MotA() == miSi && EstSorteA(jtSeparateur, 1)) {
            Avancer();
            Avancer();
            if (defaut)
                Erreur(QStringLiteral("si : après Sinon : dans le Selon de la ligne ") + ouvert);
            // The case is in the list before it is filled, so an error while reading its values
            // frees it with the tree. The reference stays good because the list holds pointers.
            selon->Cas.push_back(std::make_unique<TxCasSelon>());
            TxCasSelon& cas = *selon->Cas.back();
            if (FinInstruction())
                Erreur(QStringLiteral("si : attend au moins une valeur"));
            // The first value ties the list to the arena; the values after it go into the same
            // list and need no further call.
            DansArene(*FArene, cas.Valeurs).push_back(AnalyserExpression());
            while (EstSorteA(jtVirgule)) {
                Avancer();
                cas.Valeurs.push_back(AnalyserExpression());
            }
            if (!FinInstruction())
                Erreur(QStringLiteral("fin d'instruction attendue après les valeurs du si :, trouvé : ") + Trouve(), 0, AuJeton());
            // The body ends at the next si :, at a Sinon or at Fin Selon, and the loop then looks
            // at that word.
            AnalyserCorps(cas.Corps);
            continue;
        }
        if (MotA() == miSinon && EstSorteA(jtSeparateur, 1)) {
            Avancer();
            Avancer();
            if (defaut)
                Erreur(QStringLiteral("un seul Sinon : par Selon (Selon de la ligne %1)").arg(ligne));
            defaut = true;
            AnalyserCorps(selon->Sinon);
            continue;
        }
        // A Sinon without a colon cannot be the default branch. If the first branch of a block Si
        // is open around this Selon, the word most likely belongs to that Si and Fin Selon is
        // missing; otherwise the message shows how the default is written.
        if (MotA() == miSinon) {
            if (FLigneSiOuvert > 0)
                Erreur(QStringLiteral("Fin Selon attendu pour le Selon de la ligne %1 (le Sinon sans deux-points est celui du Si de la "
                                      "ligne %2 ; dans un Selon, la branche par défaut s'écrit Sinon :), trouvé : %3")
                           .arg(ouvert, N(FLigneSiOuvert), Trouve()), 0, AuJeton(true));
            if (EstMotA(QStringLiteral("Si"), 1))
                Erreur(QStringLiteral("dans un Selon, la branche par défaut s'écrit Sinon : (le Sinon sans deux-points est celui d'un Si) ; "
                                      "écrire Sinon : Si ... Alors (Selon de la ligne %1)")
                           .arg(ligne), 0, {cbMots, QStringLiteral("Sinon")});
            Erreur(QStringLiteral("dans un Selon, la branche par défaut s'écrit Sinon : (le Sinon sans deux-points est celui d'un Si) "
                                  "(Selon de la ligne %1)")
                       .arg(ligne), 0, {cbMots, QStringLiteral("Sinon")});
        }
        // Before the first case the user is told what a Selon must begin with; later on, what is
        // missing is its end.
        if (selon->Cas.empty() && !defaut)
            Erreur(QStringLiteral("si : attendu, trouvé : ") + Trouve(), 0, AuJeton(true));
        Erreur(QStringLiteral("Fin Selon attendu pour le Selon de la ligne %1, trouvé : %2").arg(ouvert, Trouve()), 0, AuJeton(true));
    }
    if (EstMotA(QStringLiteral("Fin")))
        Avancer();
    Avancer();
}

void TxAnalyseur::AnalyserPour(TxListeInstr& liste)
{
    // The loop's node cannot be made until the word after the name is known: Entre means a count
    // between two bounds, its absence a walk over a list. The line is noted beforehand for that
    // reason.
    const int32_t ligne = Courant().Ligne;
    Avancer();
    Attendre(QStringLiteral("Chaque"));
    const QString nom = LireNom(QStringLiteral("nom de liste"));
    TxListeInstr* corps = nullptr;
    if (EstMotA(QStringLiteral("Entre"))) {
        auto* p = Ajouter<TxInstrPourIndice>(*FArene, liste, ligne);
        p->Variable = nom;
        corps = &p->Corps;
        Avancer();
        // An et standing right here means that the first bound is missing.
        if (FinInstruction() || MotA() == miEt)
            Erreur(QStringLiteral("Pour Chaque %1 Entre : borne de début attendue, trouvé : %2").arg(nom, Trouve()), 0, AuJeton());
        // Read below the et level, so that et separates the two bounds.
        p->Debut = AnalyserComparaison();
        if (MotA() != miEt)
            Erreur(QStringLiteral("Pour Chaque %1 Entre : et attendu entre les deux bornes, trouvé : %2").arg(nom, Trouve()), 0, AuJeton());
        Avancer();
        if (FinInstruction())
            Erreur(QStringLiteral("Pour Chaque %1 Entre : borne de fin attendue après et").arg(nom));
        // A full expression this time: the separating et is behind, so a further et belongs to the
        // bound.
        p->Fin = AnalyserExpression();
        if (!FinInstruction())
            Erreur(QStringLiteral("fin d'instruction attendue après les bornes du Pour Chaque, trouvé : ") + Trouve(), 0, AuJeton());
    } else {
        auto* p = Ajouter<TxInstrPourChaque>(*FArene, liste, ligne);
        p->Liste = nom;
        corps = &p->Corps;
    }
    // Both forms share the rest. The pointer leads into a node that stays where it was made,
    // whatever happens to the list around it.
    AnalyserCorps(*corps);
    if (EstSorteA(jtFin))
        Erreur(QStringLiteral("Boucler attendu pour le Pour Chaque de la ligne %1").arg(ligne), ligne, {cbMots, QStringLiteral("Pour Chaque")});
    if (MotA() != miBoucler)
        Erreur(QStringLiteral("Boucler attendu pour le Pour Chaque de la ligne %1, trouvé : %2").arg(N(ligne), Trouve()), 0, AuJeton(true));
    Avancer();
}

void TxAnalyseur::AnalyserFaire(TxListeInstr& liste)
{
    const int32_t ligne = Courant().Ligne;
    auto* f = Ajouter<TxInstrFaire>(*FArene, liste, ligne);
    Avancer();
    // Like Pour Chaque, the body runs to Boucler; the loop carries no condition of its own.
    AnalyserCorps(f->Corps);
    if (EstSorteA(jtFin))
        Erreur(QStringLiteral("Boucler attendu pour le Faire de la ligne %1").arg(ligne), ligne, {cbMots, QStringLiteral("Faire")});
    if (MotA() != miBoucler)
        Erreur(QStringLiteral("Boucler attendu pour le Faire de la ligne %1, trouvé : %2").arg(N(ligne), Trouve()), 0, AuJeton(true));
    Avancer();
}

// ---------------------------------------------------------------- expressions
//
// Every function below leaves in FProf the depth of the tree it returns, so
// a left-grouped chain, which grows deeper without recursing, is bounded too.

void TxAnalyseur::ErreurImbrication() const
{
    Erreur(QStringLiteral("imbrication trop profonde : plus de %1 niveaux de parenthèses, d'opérateurs ou de structures")
               .arg(ProfondeurMaximale));
}

void TxAnalyseur::ErreurProfondeur(int32_t ligne) const
{
    Erreur(QStringLiteral("expression trop profonde : plus de %1 niveaux d'opérateurs").arg(ProfondeurMaximale), ligne);
}

PxExpr TxAnalyseur::Constante(TxValeur valeur, int32_t ligne)
{
    auto c = Nouveau<TxExprConstante>(ligne);
    c->Valeur = std::move(valeur);
    // A leaf is a tree of depth 1, the base of the counts made by the operators above it.
    FProf = 1;
    return c;
}

PxExpr TxAnalyseur::Binaire(TxOperateur op, int32_t ligne, PxExpr gauche, int32_t profGauche, PxExpr droite)
{
    // Needs FProf to hold the depth of the right operand, the last one read, while that of the
    // left one is passed in. For a + b + c the first node has depth 2 and the second 3. The limit
    // is checked before the node is made.
    Profondeur(std::max(profGauche, FProf) + 1, ligne);
    auto b = Nouveau<TxExprBinaire>(ligne);
    b->Operateur = op;
    b->Gauche = std::move(gauche);
    b->Droite = std::move(droite);
    return b;
}

namespace {

struct TxSigne {
    QString Texte;
    bool Mot; // a keyword, not a sign
    TxOperateur Operateur;
};

// Levels 1, 2 and 4 to 7, loosest first; level 3 is the prefix non.
const QVector<TxSigne> Signes[8] = {
    {},
    {{QStringLiteral("ou"), true, opOu}},
    {{QStringLiteral("et"), true, opEt}},
    {},
    {{QStringLiteral("="), false, opEgal}, {QStringLiteral("<>"), false, opDifferent}, {QStringLiteral("<"), false, opInferieur},
     {QStringLiteral(">"), false, opSuperieur}, {QStringLiteral("<="), false, opInferieurEgal},
     {QStringLiteral(">="), false, opSuperieurEgal}, {QStringLiteral("Comme"), true, opComme}},
    {{QStringLiteral("&"), false, opConcat}},
    {{QStringLiteral("+"), false, opPlus}, {QStringLiteral("-"), false, opMoins}},
    {{QStringLiteral("*"), false, opFois}, {QStringLiteral("/"), false, opDivise}, {QStringLiteral("%"), false, opPourcent}},
};

// Cannot be confused with a real rank: levels stop at 7, so the highest rank in use is 0x72.
constexpr uint8_t SansSigne = 0xFF;

// By the rank the tokenizer gives each sign (TxRangSigne): its level and
// its rank in Signes.
constexpr uint8_t Rang(int niveau, int k) { return uint8_t(niveau << 4 | k); }
// A rank holds the level in its high four bits and the place within that level in the low four:
// Rang(6, 1) is 0x61, that is Signes[6][1], the minus sign. Rows must follow the order of
// TxRangSigne, and a change in Signes has to be repeated here. SansSigne marks signs that join no
// two operands at these levels; ^ is read by AnalyserPuissance.
constexpr uint8_t RangsDesSignes[] = {Rang(7, 2), Rang(5, 0), Rang(7, 0), Rang(6, 0), Rang(6, 1),
                                      Rang(7, 1), Rang(4, 2), Rang(4, 0), Rang(4, 3), SansSigne,
                                      SansSigne,  Rang(4, 1), Rang(4, 4), Rang(4, 5)};
// Catches a sign added without its row, but not two rows swapped.
static_assert(std::size(RangsDesSignes) == rsSuperieurEgal + 1);

} // namespace

// Signs are told by the rank the tokenizer gave them, words by the three
// that are operators, which the tokenizer told too.
Q_ALWAYS_INLINE uint8_t TxAnalyseur::SigneCourant() const
{
    // Looks at the token without consuming it. A bracketed [et] is neither an operator nor a plain
    // word and gives SansSigne.
    const TxJetonVue& j = Courant();
    if (j.Sorte == jtOperateur)
        return j.Signe < std::size(RangsDesSignes) ? RangsDesSignes[j.Signe] : SansSigne;
    if (j.Sorte != jtMot)
        return SansSigne;
    switch (j.Mot) {
    case miOu: return Rang(1, 0);
    case miEt: return Rang(2, 0);
    case miComme: return Rang(4, 6);
    default: return SansSigne;
    }
}

PxExpr TxAnalyseur::AnalyserExpression()
{
    // The guard is here because parentheses, arguments and inline conditions all come back through
    // this function; a long run of opening parentheses is stopped before it exhausts the stack.
    TxGarde garde(*this);
    return AnalyserNiveau(1);
}

// Starting at level 4 leaves et, ou and a leading non to the caller. Pour Chaque and non rely on
// that.
PxExpr TxAnalyseur::AnalyserComparaison() { return AnalyserNiveau(4); }
PxExpr TxAnalyseur::AnalyserSomme() { return AnalyserNiveau(6); }

// The left-to-right levels from this one to 7, by precedence climbing: an
// operand is read once for all the levels, not once per level. Each level
// groups to the left; comparisons chain too, a = b = c compares the result
// of a = b with c. Levels 1 and 2 take the prefix non as operand, which
// holds the levels from 4 on.
//
// An operand without non is read here, not below AnalyserNon and
// AnalyserComparaison: this loop then folds the levels from 4 on as the
// loop of level 4 would, in the same order, and most operands have no non.
PxExpr TxAnalyseur::AnalyserNiveau(int niveau)
{
    // A leading non is accepted up to level 3, so after et or ou but not after =, where the word
    // is read as a name.
    PxExpr gauche = niveau <= 3 && MotA() == miNon && DebutExpression(1) ? AnalyserNon() : AnalyserPuissance();
    for (;;) {
        const uint8_t signe = SigneCourant();
        const int n = signe >> 4;
        // A looser sign is left for the call that handles its level. In 1 + 2 * 3 = 7 the call
        // made for the right side of + folds 2 * 3, then gives back at =, and the first call folds
        // the sum before comparing.
        if (signe == SansSigne || n < niveau || n > 7)
            return gauche;
        const TxSigne* trouve = &Signes[n][signe & 15];
        const int32_t ligne = Courant().Ligne;
        // Saved now, since reading the right operand overwrites FProf.
        const int32_t profGauche = FProf;
        Avancer();
        // The right operand holds only the tighter levels.
        PxExpr droite = AnalyserNiveau(n + 1);
        // The right side was read one level tighter, so an equal sign comes back to this loop: 8 -
        // 3 - 2 is (8 - 3) - 2.
        gauche = Binaire(trouve->Operateur, ligne, std::move(gauche), profGauche, std::move(droite));
    }
}

// Level 3: a non not followed by an expression is an ordinary name.
PxExpr TxAnalyseur::AnalyserNon()
{
    // Also ends the recursion below: in non non a the second call reads another non, the third
    // reads a.
    if (MotA() != miNon || !DebutExpression(1))
        return AnalyserComparaison();
    TxGarde garde(*this);
    const int32_t ligne = Courant().Ligne;
    Avancer();
    auto u = Nouveau<TxExprUnaire>(ligne);
    u->Operateur = opNon;
    // The operand reaches over the comparisons and stops at et or ou: non a = b is non (a = b),
    // while non a et b is (non a) et b.
    u->Operande = AnalyserNon();
    Profondeur(FProf + 1, ligne);
    return u;
}

// Level 8: right to left, its left operand read at level 9.
// In line: every operand passes here, and most have no sign and no ^.
Q_ALWAYS_INLINE PxExpr TxAnalyseur::AnalyserPuissance()
{
    // The sign is read before ^ is looked for, so it binds tighter: -2 ^ 2 is (-2) ^ 2, that is 4.
    PxExpr gauche = EstSigneCourant(rsMoins) || EstSigneCourant(rsPlus) ? AnalyserSigne() : AnalyserPrimaire();
    if (!EstSigneCourant(rsPuissance))
        return gauche;
    return SuitePuissance(std::move(gauche));
}

PxExpr TxAnalyseur::SuitePuissance(PxExpr gauche)
{
    // Each further ^ adds a call, hence the guard; the loops for the other operators do not
    // recurse along a chain.
    TxGarde garde(*this);
    const int32_t ligne = Courant().Ligne;
    const int32_t profGauche = FProf;
    Avancer();
    // Calling the same level again groups to the right: 2 ^ 3 ^ 2 is 2 ^ 9, that is 512. The
    // exponent may have a sign, as in 2 ^ -1.
    PxExpr droite = AnalyserPuissance();
    return Binaire(opPuissance, ligne, std::move(gauche), profGauche, std::move(droite));
}

// Level 9: -5 is one constant; -x a negation; +x is x.
PxExpr TxAnalyseur::AnalyserSigne()
{
    const bool moins = EstSigneCourant(rsMoins);
    if (!moins && !EstSigneCourant(rsPlus))
        return AnalyserPrimaire();
    TxGarde garde(*this);
    const int32_t ligne = Courant().Ligne;
    Avancer();
    // Signs may follow one another, and the innermost is applied first.
    PxExpr operande = AnalyserSigne();
    if (!moins)
        return operande;
    // The constant has just been read and belongs to nobody else yet, so it is changed in place.
    // With - - 5 the inner call returns -5 and this one 5. A text constant gets a negation node
    // instead.
    if (operande->Sorte() == snConstante) {
        auto* c = static_cast<TxExprConstante*>(operande.get());
        if (c->Valeur.Sorte == svNombre) {
            c->Valeur.Nombre = -c->Valeur.Nombre;
            return operande;
        }
    }
    auto u = Nouveau<TxExprUnaire>(ligne);
    u->Operateur = opNegation;
    u->Operande = std::move(operande);
    Profondeur(FProf + 1, ligne);
    return u;
}

// "(" expression ")", or a warning when Alors or Sinon closes it.
PxExpr TxAnalyseur::AnalyserParentheses(int32_t ligne)
{
    Avancer();
    PxExpr e = AnalyserExpression();
    // Parentheses make no node, so the depth given back is that of the expression inside.
    const int32_t prof = FProf;
    // Si (a = 1 alors is accepted with a warning. The keyword is not consumed, so the Si around it
    // still finds it, and with two parentheses left open each of them adds its warning.
    if (!EstSorteA(jtParFerme) && (MotA() == miAlors || MotA() == miSinon))
        FAvertissements << QStringLiteral("ligne %1 : parenthèse fermée implicitement devant %2")
                               .arg(N(ligne), EstMotA(Alors) ? QStringLiteral("Alors") : QStringLiteral("Sinon"));
    else
        AttendreParFerme();
    FProf = prof;
    return e;
}

// Si condition alors value sinon value, as a value.
PxExpr TxAnalyseur::AnalyserSiEnLigne(int32_t ligne)
{
    TxGarde garde(*this);
    auto si = Nouveau<TxExprSi>(ligne);
    Avancer();
    si->Condition = AnalyserExpression();
    // FProf holds one depth at a time, so the largest of the three parts is gathered on the way.
    int32_t prof = FProf;
    AttendreMot(miAlors, Alors);
    si->SiVrai = AnalyserExpression();
    prof = std::max(prof, FProf);
    AttendreMot(miSinon, QStringLiteral("sinon"));
    // The last value takes as much as it can: in Si a alors 1 sinon 2 + 3 the sum belongs to the
    // sinon part.
    si->SiFaux = AnalyserExpression();
    Profondeur(std::max(prof, FProf) + 1, ligne);
    return si;
}

// Out of line, so that the primary builds no message text of its own.
void TxAnalyseur::ErreurPrimaire(int quoi, int32_t ligne, const QString& nom) const
{
    // Erreur throws, so no case runs into the next one and no break is needed.
    switch (quoi) {
    case 0: Erreur(QStringLiteral("expression attendue, trouvé : ") + Trouve(), 0, AuJeton());
    case 1: Erreur(QStringLiteral("expression attendue après \"") + nom + QStringLiteral(".+\""), ligne);
    case 2: Erreur(QStringLiteral("nom de champ attendu après \"") + nom + QStringLiteral(".\""), ligne);
    default: Erreur(QStringLiteral("le tableau %1 prend un seul indice : %1(i)").arg(nom), ligne);
    }
}

PxExpr TxAnalyseur::AnalyserPrimaire()
{
    const TxJetonVue& j = Courant();
    const int32_t ligne = j.Ligne;
    switch (j.Sorte) {
    case jtNombre: {
        auto c = NouvelleConstante(svNombre, ligne);
        c->Valeur.Nombre = j.Nombre;
        Avancer();
        return c;
    }
    case jtChaine: {
        auto c = NouvelleConstante(svTexte, ligne);
        c->Valeur.Texte = Texte(j);
        Avancer();
        return c;
    }
    case jtParOuvre:
        return AnalyserParentheses(ligne);
    case jtMot:
    case jtCrochet:
        break;
    default:
        // Does not return, which is why the code below can count on a word or a bracketed name.
        ErreurPrimaire(0, ligne);
    }

    // 1. inline condition
    if (j.Sorte == jtMot && j.Mot == miSi)
        return AnalyserSiEnLigne(ligne);
    TxCle cle;
    QString nom = Nom(j, cle);
    // Noted before the name is consumed; the rules below depend on whether it was written in
    // brackets.
    const bool mot = j.Sorte == jtMot;
    // 2. a field of a list
    if (EstSorteA(jtPoint, 1)) {
        // Moved, not copied: each copy of a shared text is an atomic count.
        auto champ = Nouveau<TxExprChamp>(ligne);
        champ->Prefixe = std::move(nom);
        champ->ClePrefixe = std::move(cle);
        // The form L.+x takes the field name from a value computed at run time. A single primary
        // is read, so L.+a & b joins the field L.+a with b.
        if (EstSigneA(rsPlus, 2)) {
            Avancer();
            Avancer();
            Avancer();
            // The + of .+ is already consumed; another sign after it is refused instead of being
            // read as part of the value.
            if (!DebutExpression() || EstSigneA(rsMoins) || EstSigneA(rsPlus))
                ErreurPrimaire(1, ligne, champ->Prefixe);
            // L.+M.+x comes back into this function without passing through AnalyserExpression, so
            // the level is counted here.
            TxGarde garde(*this);
            champ->ChampCalcule = AnalyserPrimaire();
            Profondeur(FProf + 1, ligne);
            return champ;
        }
        if (EstNomA(2)) {
            // The text is taken while the token is still two places ahead; then the name, the
            // point and the field are stepped over.
            champ->Champ = Texte(JetonA(2));
            Avancer();
            Avancer();
            Avancer();
            FProf = 1;
            return champ;
        }
        ErreurPrimaire(2, ligne, champ->Prefixe);
    }
    // 3. a bracketed name is only ever a name
    if (!mot) {
        // Comes after the field rule, so [L].[C] is still a field. Even followed by a parenthesis,
        // a bracketed name is neither a call nor a keyword.
        auto n = Nouveau<TxExprNom>(ligne);
        n->Nom = std::move(nom);
        n->Cle = std::move(cle);
        n->Crochets = true;
        Avancer();
        FProf = 1;
        return n;
    }
    // 4. a call, or an array element
    if (EstSorteA(jtParOuvre, 1)) {
        Avancer();
        PxExpr appel = AnalyserAppel(std::move(nom), ligne, true);
        // An array element and a call look the same in the text and share one node. What can be
        // checked is that an array declared higher up has exactly one index.
        auto* a = static_cast<TxExprAppel*>(appel.get());
        a->Cle = std::move(cle);
        if (EstTableauDeclare(a->Nom) && a->Arguments.size() != 1)
            ErreurPrimaire(3, ligne, a->Nom);
        return appel;
    }
    // 5. functions called without parentheses
    if (const uint8_t m = MotA(); nom.startsWith(u'_') || m == miMaintenant || m == miAujourdhui || m == miHeure) {
        // These names are calls even when written alone; the same names with parentheses were
        // taken by the rule above. The flag passed on lets TexteExpression write them back as they
        // were.
        Avancer();
        PxExpr appel = AnalyserAppel(std::move(nom), ligne, false);
        static_cast<TxExprAppel*>(appel.get())->Cle = std::move(cle);
        return appel;
    }
    // 6. a name; the interpreter decides what it is
    auto n = Nouveau<TxExprNom>(ligne);
    n->Nom = std::move(nom);
    n->Cle = std::move(cle);
    Avancer();
    FProf = 1;
    return n;
}

PxExpr TxAnalyseur::AnalyserAppel(QString nom, int32_t ligne, bool parentheses)
{
    auto appel = Nouveau<TxExprAppel>(ligne);
    appel->Nom = std::move(nom);
    appel->Parentheses = parentheses;
    // Stays 0 without arguments, which gives the call a depth of 1, like any leaf.
    int32_t prof = 0;
    if (parentheses) {
        // The caller has moved past the name, so this steps over the opening parenthesis.
        Avancer();
        if (!EstSorteA(jtParFerme)) {
            // Most calls take one or two arguments: one allocation.
            DansArene(*FArene, appel->Arguments).reserve(2);
            appel->Arguments.push_back(AnalyserExpression());
            prof = FProf;
            while (EstSorteA(jtVirgule)) {
                Avancer();
                // An argument must follow each comma: f(a,) fails inside AnalyserExpression.
                appel->Arguments.push_back(AnalyserExpression());
                prof = std::max(prof, FProf);
            }
        }
        AttendreParFerme();
    }
    Profondeur(prof + 1, ligne);
    return appel;
}

// ---------------------------------------------------------------- entry points

std::unique_ptr<TxScript> AnalyserScript(const QString& texte)
{
    // The parser lives for this one call, so its caches start empty. The script it returns owns
    // its arena and does not depend on the parser.
    TxAnalyseur a;
    return a.Analyser(texte, false);
}

std::unique_ptr<TxScript> AnalyserFormule(const QString& texte)
{
    // The flag changes one rule: name.Filtre = x on something other than a declared list is an
    // expression here and an error in a script.
    TxAnalyseur a;
    return a.Analyser(texte, true);
}

// ---------------------------------------------------------------- folding and text form

bool EvaluerConstante(const TxExpr* e, double& valeur)
{
    // Works out a tree made of numbers, negation and arithmetic; a name, a call, a text or a
    // comparison gives false. The result is written on success only, so on failure valeur keeps
    // what the caller had put in it.
    if (!e)
        return false;
    switch (e->Sorte()) {
    case snConstante: {
        const auto* c = static_cast<const TxExprConstante*>(e);
        if (c->Valeur.Sorte != svNombre)
            return false;
        valeur = c->Valeur.Nombre;
        return true;
    }
    case snUnaire: {
        const auto* u = static_cast<const TxExprUnaire*>(e);
        if (u->Operateur != opNegation || !EvaluerConstante(u->Operande.get(), valeur))
            return false;
        valeur = -valeur;
        return true;
    }
    case snBinaire: {
        const auto* b = static_cast<const TxExprBinaire*>(e);
        // Each side has its own variable, so that one side failing leaves the caller's value
        // alone.
        double g = 0, d = 0;
        if (!EvaluerConstante(b->Gauche.get(), g) || !EvaluerConstante(b->Droite.get(), d))
            return false;
        switch (b->Operateur) {
        case opPlus:
            valeur = g + d;
            return true;
        case opMoins:
            valeur = g - d;
            return true;
        case opFois:
            valeur = g * d;
            return true;
        case opDivise:
            // Division by zero is reported as not constant, here and for the remainder, instead of
            // yielding an infinite bound.
            if (d == 0)
                return false;
            valeur = g / d;
            return true;
        case opPourcent:
            if (d == 0)
                return false;
            // The quotient is cut towards zero, so the remainder has the sign of the left operand:
            // -7 % 3 is -7 - 3 * -2, that is -1.
            valeur = g - d * std::trunc(g / d);
            return true;
        case opPuissance:
            // May give an infinite value or one that is not a number; LireBorne refuses both.
            valeur = std::pow(g, d);
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

QString TexteOperateur(TxOperateur op)
{
    // No default on purpose of the switch's shape: a compiler that checks enums can then point at
    // an operator left out. Minus and negation share a sign and are told apart by the number of
    // operands around it.
    switch (op) {
    case opPlus: return QStringLiteral("+");
    case opMoins:
    case opNegation: return QStringLiteral("-");
    case opFois: return QStringLiteral("*");
    case opDivise: return QStringLiteral("/");
    case opPourcent: return QStringLiteral("%");
    case opPuissance: return QStringLiteral("^");
    case opConcat: return QStringLiteral("&");
    case opEgal: return QStringLiteral("=");
    case opDifferent: return QStringLiteral("<>");
    case opInferieur: return QStringLiteral("<");
    case opSuperieur: return QStringLiteral(">");
    case opInferieurEgal: return QStringLiteral("<=");
    case opSuperieurEgal: return QStringLiteral(">=");
    case opComme: return QStringLiteral("Comme");
    case opEt: return QStringLiteral("et");
    case opOu: return QStringLiteral("ou");
    case opNon: return QStringLiteral("non");
    }
    return QStringLiteral("?");
}

QString TexteExpression(const TxExpr* e)
{
    // The text form shows the grouping: 1 + 2 * 3 gives (1 + (2 * 3)). LireBorne quotes it in its
    // messages, so it has to cope with a missing node as well.
    if (!e)
        return QStringLiteral("<nil>");
    switch (e->Sorte()) {
    case snConstante: {
        const TxValeur& v = static_cast<const TxExprConstante*>(e)->Valeur;
        // Fifteen digits keep 0.1 from being shown with the rounding of its binary form.
        if (v.Sorte == svNombre)
            return QString::number(v.Nombre, 'g', 15);
        if (v.Sorte == svTexte)
            return u'"' + v.Texte + u'"';
        return QStringLiteral("<vide>");
    }
    case snNom: {
        const auto* n = static_cast<const TxExprNom*>(e);
        return n->Crochets ? u'[' + n->Nom + u']' : n->Nom;
    }
    case snChamp: {
        const auto* c = static_cast<const TxExprChamp*>(e);
        if (c->ChampCalcule)
            return c->Prefixe + QStringLiteral(".+") + TexteExpression(c->ChampCalcule.get());
        return c->Prefixe + u'.' + c->Champ;
    }
    case snUnaire: {
        const auto* u = static_cast<const TxExprUnaire*>(e);
        return u'(' + TexteOperateur(u->Operateur) + u' ' + TexteExpression(u->Operande.get()) + u')';
    }
    case snBinaire: {
        const auto* b = static_cast<const TxExprBinaire*>(e);
        return u'(' + TexteExpression(b->Gauche.get()) + u' ' + TexteOperateur(b->Operateur) + u' '
            + TexteExpression(b->Droite.get()) + u')';
    }
    case snAppel: {
        const auto* a = static_cast<const TxExprAppel*>(e);
        // Written back without parentheses, as it was read.
        if (!a->Parentheses)
            return a->Nom;
        QStringList args;
        for (const auto& x : a->Arguments)
            args << TexteExpression(x.get());
        return a->Nom + u'(' + args.join(QStringLiteral(", ")) + u')';
    }
    case snSi: {
        const auto* s = static_cast<const TxExprSi*>(e);
        return QStringLiteral("(Si ") + TexteExpression(s->Condition.get()) + QStringLiteral(" alors ")
            + TexteExpression(s->SiVrai.get()) + QStringLiteral(" sinon ") + TexteExpression(s->SiFaux.get()) + u')';
    }
    default:
        return QStringLiteral("<TxExpr>");
    }
}

} // namespace zov::report
