#pragma once
// The report script tokenizer, read by the parser and by the designer's
// colouring, and the scanner of "?" marks in SQL texts.
#include "platform/rtl/Texte.h"
#include "report/language/Valeur.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <cstdint>
#include <vector>

namespace zov::report {

enum TxSorteJeton : uint8_t {
    jtMot, jtNombre, jtChaine, jtCrochet, jtPoint, jtOperateur, jtParOuvre, jtParFerme,
    jtVirgule, jtSeparateur, jtFinLigne, jtFin
};

// The rank of an operator in TxJetonVue::Signe; × is rsFois.
enum TxRangSigne : uint8_t {
    rsPourcent, rsEt, rsFois, rsPlus, rsMoins, rsDivise, rsInferieur, rsEgal, rsSuperieur, rsArobase, rsPuissance,
    rsDifferent, rsInferieurEgal, rsSuperieurEgal
};

struct TxJeton {
    TxSorteJeton Sorte = jtFin;
    QString Texte;  // a word as written, a literal, a string's content, an operator
    double Nombre = 0; // only for jtNombre
    int32_t Ligne = 0;
};

// Always ends with one jtFin. Raises ExReport, with the line, at the first
// lexical error; nothing partial is returned.
QVector<TxJeton> DecouperEnJetons(const QString& texte);

// The words the parser tests, folded as names are: those that start a
// statement (up to miDemander, in this order), then those of expressions.
// A word outside them opens an assignment or an expression.
enum TxMotInstruction : uint8_t {
    miAffiche, miArreter, miBoucler, miEjectePage, miExecute, miFaire, miFin, miFinForm, miFinSelon, miFinSi, miForm, miGlobal, miImprimer, miLit, miLitDernier, miLitPremier, miLitPrecedent, miLitSuivant, miLitSupEgal, miModifBloc, miNoCopyRight, miPageDef, miPour, miSelectImprimante, miSelon, miSi, miSinon, miVar, miVoir, miDemander,
    miNon, miAlors, miEt, miOu, miComme, miMaintenant, miAujourdhui, miHeure,
    miAucun = 0xFF
};

// The parser's form of a token: its text is a view, into the text cut for
// words, literals, strings and names, into fixed texts for the signs, so
// that cutting makes no text at all; the parser makes one only for what a
// tree keeps. Valid while the text cut lives, unchanged.
struct TxJetonVue {
    TxSorteJeton Sorte = jtFin;
    bool Ascii = true; // plain ASCII text: keywords compare without folding
    // Only for jtOperateur: its TxRangSigne.
    uint8_t Signe = 0xFF;
    // Only for jtMot, when asked for: its TxMotInstruction, miAucun for a name.
    uint8_t Mot = miAucun;
    int32_t Ligne = 0;
    QStringView Texte;
    double Nombre = 0; // only for jtNombre
};

// DecouperEnJetons in views, into the caller's array, which keeps its room;
// with motsCles, each word is told as it is read (TxJetonVue::Mot).
// On an error the array holds the tokens read so far.
void DecouperEnVues(const QString& texte, std::vector<TxJetonVue>& jetons, bool motsCles = false);

// The same, for texts cut one after another: the texts of the words and
// strings they repeat are made once and shared, and the token array keeps
// its room. On an error the array is left empty.
class TxLexique {
public:
    void Decouper(const QString& texte, QVector<TxJeton>& jetons);

private:
    QHash<QStringView, QString> FTextes; // each key views its own text
    std::vector<TxJetonVue> FVues;
};

// A word equal to the keyword, case and accents ignored; never a bracketed name.

bool EstMot(const TxJeton& jeton, const QString& mot);
bool EstMot(const TxJetonVue& jeton, QStringView mot);

// How an error message names the token after "trouvé : ".
QString DecrireJeton(const TxJeton& jeton);
QString DecrireJeton(const TxJetonVue& jeton);

// 1-based positions of the "?" marks outside quotes, brackets and comments.
QVector<int32_t> PositionsParametres(const QString& sql);
int32_t NombreParametres(const QString& sql);

} // namespace zov::report
