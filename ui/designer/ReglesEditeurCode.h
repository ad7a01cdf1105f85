#pragma once
// What the script and formula editor and its dictionary frame decide
// without widgets: the header's subtitle, the text a zone opens with, the
// "modified script" marker, the questions before blocks are lost, the status
// bar's figures, the script line a message names, the dictionary's filtered
// view and its texts, the switch's columns and the Escape decision. The
// windows only apply these answers.
#include "report/designer/Dictionnaire.h"
#include "report/language/ModeleEdition.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QFontMetrics;
class QPainter;

namespace zov {

enum TxModeEditeur : uint8_t { meScript, meFormule };
enum TxSorteMessage : uint8_t { smAucun, smSucces, smInfo, smAvertissement, smErreur };

struct TxEtatEditeur {
    QString Message;
    TxSorteMessage Sorte = smAucun;
    int32_t Ligne = 0, Colonne = 0, NbLignes = 0;
};

// "Clients  ·  Liste des clients  ·  bloc Lignes"; "Sans nom" for a
// template never saved.
QString xSousTitreEditeur(const QString& libelleType, const QString& libelle, const QString& bloc);
// A formula's text, or the reference of a data zone written as a formula.
QString TexteDeZone(const report::TxZone* zone);

// The comment line that marks a script changed from its factory script.
QString MarqueModification();
// The first line not blank, as written; reste the lines after it joined by
// CR LF (the whole text when every line is blank).
QString xPremiereLigneNonVide(const QString& texte, QString& reste);
bool xEstMarqueModification(const QString& ligne);
bool xCommenceParMarque(const QString& texte);
QString xSansMarque(const QString& texte);
bool xMemeScriptHorsMarque(const QString& a, const QString& b);
// The question before blocks go; empty for none.
QString QuestionSuppressionBlocs(const QStringList& blocs);

// "Ligne 3, colonne 7   ·   12 lignes".
QString xTexteBarreEtat(const TxEtatEditeur& etat);
// The line a "Ligne 5 : …" message names, 0 when none.
int32_t xLigneDuMessage(const QString& message);

// One shown root of the filtered dictionary and its shown leaves.
struct TxRacineVue {
    int32_t Racine = -1;
    QVector<int32_t> Feuilles;
};
QVector<TxRacineVue> FiltrerDictionnaire(const report::TxDictionnaire& d, const QString& filtre);
// The chosen root after a filtering: kept when shown, else the first shown.
int32_t RacineApresFiltre(const QVector<TxRacineVue>& vue, int32_t choisie);
// The root of d equal to r (kind, table, variable and label, accents and
// case ignored); -1 when none.
int32_t RetrouverRacine(const report::TxDictionnaire& d, const report::TxRacine& r);
QString TexteRacine(const report::TxRacine& r, bool references);
QString TexteFeuille(const report::TxFeuille& f, bool references);
// The other view's text when it says something else, else empty.
QString DetailRacine(const report::TxRacine& r, bool references);
QString DetailFeuille(const report::TxFeuille& f, bool references);

// Column i of n equal columns of r.
QRect DecouperRect(const QRect& r, int n, int i);

// What Escape does in the editor.
enum TxActionEchap : uint8_t { aeFermerRecherche, aeEffacerFiltre, aeAnnuler };
TxActionEchap ActionEchap(bool rechercheAFocus, bool filtreAFocus, const QString& filtre);

// Find: indices 0-based, -1 for none. Without case, only A to Z fold; a
// whole word has no letter, digit or "_" on either side.
bool xOccurrenceA(const QString& texte, const QString& mot, int indice, bool casse, bool motEntier);
QVector<int> xOccurrences(const QString& texte, const QString& mot, bool casse, bool motEntier);
// The next one from depuis (forward) or before it (backward), wrapping.
int xOccurrenceSuivante(const QString& texte, const QString& mot, int depuis, bool versLAvant, bool casse,
                        bool motEntier);
// The same among occurrences already found (in increasing order).
int xOccurrenceDans(const QVector<int>& toutes, int depuis, bool versLAvant);

// What the line-number gutter paints; lines 1-based, 0 for none.
struct TxEtatGouttiere {
    int32_t PremiereLigneVue = 1, NbLignes = 1, HauteurLigne = 0, Decalage = 0;
    int32_t LigneDuCaret = 0, LigneErreur = 0, DebutStructure = 0, FinStructure = 0;
};
// The digits of n (three at least) in "0" of the font, and 28 pixels.
int xLargeurGouttiere(int nbLignes, const QFontMetrics& m);
// With the painter's font for the numbers.
void xPeindreGouttiere(QPainter& p, const QRect& r, const TxEtatGouttiere& e);

// r fitted into the work area: cut to its size, then moved inside.
QRect AjusterDansZone(const QRect& r, const QRect& zone);

} // namespace zov
