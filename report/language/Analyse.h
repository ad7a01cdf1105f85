#pragma once
// The parser of the report script language: a script or a zone formula
// becomes a syntax tree, or an ExReport naming the line of its first fault.
#include "report/language/Arbre.h"
#include "report/language/Lexique.h"
#include "report/language/TextesPartages.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zov::report {

// "Affiche expression": handled everywhere as an expression statement.
class TxInstrAffiche : public TxInstrExpression {
public:
    explicit TxInstrAffiche(int32_t ligne) : TxInstrExpression(snAffiche, ligne) {}
};

// No tree is deeper than this: the walks and frees of the interpreter and
// of the tree itself recurse, and a script must not be able to overflow
// their stack.
inline constexpr int32_t ProfondeurMaximale = 256;

// Each call starts from empty tables; the trees do not refer to the parser.
// One parser reused for a template's script and formulas shares the texts
// of the words they repeat and the room of its tables.
class TxAnalyseur {
public:
    TxAnalyseur() = default;
    TxAnalyseur(const TxAnalyseur&) = delete;
    TxAnalyseur& operator=(const TxAnalyseur&) = delete;

    // A formula cannot see the template's lists: a filter there is an
    // ordinary comparison.
    std::unique_ptr<TxScript> Analyser(const QString& texte, bool formule);

private:
    class TxGarde;
    friend class TxGarde;

    // tokens
    const TxJetonVue& Courant() const { return FJetons[size_t(FPos)]; }
    const TxJetonVue& JetonA(qsizetype n) const
    {
        const size_t i = size_t(FPos + n);
        return i < FJetons.size() ? FJetons[i] : FJetons.back();
    }
    // The text of a token that a tree keeps: one per distinct text, shared.
    QString Texte(const TxJetonVue& j);
    QString TexteCourant() { return Texte(Courant()); }
    // The same for a name, with its lookup key, folded once per text.
    QString Nom(const TxJetonVue& j, TxCle& cle);
    // In line: the parse moves on at every token.
    void Avancer()
    {
        if (size_t(FPos) + 1 < FJetons.size())
            ++FPos;
    }
    bool EstMotA(const QString& mot, qsizetype n = 0) const;
    bool EstMotIndice(const QString& mot, qsizetype i) const;
    // The token n further is that operator (TxRangSigne).
    bool EstSigneA(uint8_t signe, qsizetype n = 0) const
    {
        const TxJetonVue& j = JetonA(n);
        return j.Sorte == jtOperateur && j.Signe == signe;
    }
    bool EstSorteA(TxSorteJeton sorte, qsizetype n = 0) const { return JetonA(n).Sorte == sorte; }
    bool EstSigneCourant(uint8_t signe) const
    {
        const TxJetonVue& j = Courant();
        return j.Sorte == jtOperateur && j.Signe == signe;
    }
    bool EstNomA(qsizetype n = 0) const { return EstSorteA(jtMot, n) || EstSorteA(jtCrochet, n); }
    // The word the parser tests that the token n further is, told by the
    // tokenizer; miAucun for any other token.
    uint8_t MotA(qsizetype n = 0) const { return JetonA(n).Mot; }
    // The current token's operator level and rank, 0xFF when it is none.
    uint8_t SigneCourant() const;
    bool FinInstruction() const;
    bool DebutExpression(qsizetype n = 0) const;
    [[noreturn]] void Erreur(const QString& message, int32_t ligne = 0, TxCibleRefus cible = {}) const;
    // The token met, as the refusal points at it (from the line's first
    // token when duDebut).
    TxCibleRefus AuJeton(bool duDebut = false) const { return {duDebut ? cbJetonDuDebut : cbJeton, Trouve()}; }
    void Attendre(const QString& mot);
    // The same for a word of the keyword table, told by its rank (MotA).
    void AttendreMot(uint8_t mot, const QString& texte);
    void AttendreParFerme();
    void AttendreVirgule(const QString& contexte);
    QString LireNom(const QString& quoi);
    QString Trouve() const { return DecrireJeton(Courant()); }
    bool EstFinDeBloc() const;

    // statements
    void AnalyserInstructions(TxListeInstr& liste);
    void AnalyserInstruction(TxListeInstr& liste);
    void AnalyserImprimer(TxListeInstr& liste);
    void AnalyserPageDef(TxListeInstr& liste);
    void AnalyserModifBloc(TxListeInstr& liste);
    QVector<TxBlocDemande> BlocsDemandes(QStringView texte, int32_t ligne, bool parentheses);
    static QStringList NomsDesBlocs(const QVector<TxBlocDemande>& blocs);

    // declarations, lists, reads, forms
    void AnalyserDeclaration(TxListeInstr& liste, bool global, int32_t ligne);
    void AnalyserGlobal(TxListeInstr& liste);
    void AnalyserAffectation(TxListeInstr& liste);
    void AnalyserAffectationIndicee(TxListeInstr& liste);
    void AnalyserListe(TxListeInstr& liste, const QString& nom, int32_t ligne, bool motCle);
    void LireValeursListe(TxInstrListe& instr, const QString& nom, int32_t ligne);
    void AnalyserFiltre(TxListeInstr& liste);
    [[noreturn]] void ErreurFiltre() const;
    void AnalyserLecture(TxListeInstr& liste, TxSorteLecture sorte, bool cles);
    void AnalyserForm(TxListeInstr& liste);
    TxDemande AnalyserDemande();
    bool LirePlusieurs();
    bool EstListeDeclaree(QStringView nom) const;
    bool EstTableauDeclare(QStringView nom) const;
    bool EstAffectationIndicee() const;
    int32_t LireBorne(const QString& laquelle);

    // control structures
    void AnalyserSi(TxListeInstr& liste);
    void AnalyserSelon(TxListeInstr& liste);
    void AnalyserPour(TxListeInstr& liste);
    void AnalyserFaire(TxListeInstr& liste);
    void AnalyserCorps(TxListeInstr& corps);
    void ReplierSi(TxListeInstr& liste, size_t indice);

    // expressions
    PxExpr AnalyserExpression();  // the ou level
    PxExpr AnalyserComparaison(); // below et: the start bound of Pour Chaque ... Entre
    PxExpr AnalyserSomme();       // the + and - level: array bounds
    PxExpr AnalyserNiveau(int niveau);
    PxExpr AnalyserNon();
    PxExpr AnalyserPuissance();
    PxExpr SuitePuissance(PxExpr gauche); // from the ^ on
    PxExpr AnalyserSigne();
    PxExpr AnalyserPrimaire();
    PxExpr AnalyserParentheses(int32_t ligne);
    PxExpr AnalyserSiEnLigne(int32_t ligne);
    // 0: no expression, 1: none after prefix.+, 2: no field after prefix.,
    // 3: an array with other than one index.
    [[noreturn]] void ErreurPrimaire(int quoi, int32_t ligne, const QString& nom = QString()) const;
    PxExpr AnalyserAppel(QString nom, int32_t ligne, bool parentheses);
    PxExpr Constante(TxValeur valeur, int32_t ligne);
    // A constant of that kind, its value to be set in place.
    std::unique_ptr<TxExprConstante> NouvelleConstante(TxSorteValeur sorte, int32_t ligne)
    {
        auto c = Nouveau<TxExprConstante>(ligne);
        c->Valeur.Sorte = sorte;
        FProf = 1;
        return c;
    }
    PxExpr Binaire(TxOperateur op, int32_t ligne, PxExpr gauche, int32_t profGauche, PxExpr droite);
    // In line: every operator passes here.
    void Profondeur(int32_t profondeur, int32_t ligne)
    {
        if (FNiveau + profondeur > ProfondeurMaximale)
            ErreurProfondeur(ligne);
        FProf = profondeur;
    }
    [[noreturn]] void ErreurProfondeur(int32_t ligne) const;
    [[noreturn]] void ErreurImbrication() const;

    // A new node of the tree being built, in its arena.
    template <class T>
    std::unique_ptr<T> Nouveau(int32_t ligne)
    {
        static_assert(alignof(T) <= TxArene::Alignement);
        auto noeud = std::unique_ptr<T>(new (*FArene) T(ligne));
        noeud->MarquerArene();
        return noeud;
    }

    std::vector<TxJetonVue> FJetons;
    // With its key, once the text has been read as a name; lasting texts,
    // which the trees copy without counting.
    TxTextesPartages<TxCle, true> FTextes;
    QHash<QString, TxCle> FCles;   // the keys of the names, by key
    QHash<QString, TxCle> FEcrits; // and by name as written
    TxArene* FArene = nullptr;     // the arena of the script being built
    qsizetype FPos = 0;
    QStringList FGlobales;
    QVector<TxListeDeclaree> FListes;
    QStringList FDemandes;
    QStringList FAvertissements;
    QVector<TxTableauDeclare> FTableaux;
    bool FFormule = false;
    int32_t FLigneSiOuvert = 0;
    // Depth guards: FImbrication counts the parser's own recursion, FNiveau
    // the statement nesting, FProf the depth of the expression just read.
    int32_t FImbrication = 0;
    int32_t FNiveau = 0;
    int32_t FProf = 0;
};

std::unique_ptr<TxScript> AnalyserScript(const QString& texte);
std::unique_ptr<TxScript> AnalyserFormule(const QString& texte);

// True, with the number, when the tree is a constant numeric expression.
bool EvaluerConstante(const TxExpr* expr, double& valeur);
// The text form of a tree, for messages.
QString TexteExpression(const TxExpr* expr);
QString TexteOperateur(TxOperateur op);

} // namespace zov::report
