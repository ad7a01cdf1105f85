#pragma once
// What the script editor proposes for the word under the caret, with a
// short help text each, and what its hover bubble says of a list, a root or
// a field. Four sources: the language's vocabulary, the lists the script
// declares, the template's dictionary and its blocks. Stateless; a failure
// gives the empty answer.
#include "report/designer/Dictionnaire.h"
#include "report/designer/StructuresScript.h"
#include "report/language/Arbre.h"
#include "report/language/ModeleEdition.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

enum TxSorteProposition : uint8_t { spMot, spFonction, spListe, spRacine, spChamp, spVariable, spBloc, spTable };

struct TxProposition {
    QString Insertion; // replaces the word being typed
    QString Libelle;
    QString Detail;
    TxSorteProposition Sorte = spMot;
};

enum TxContexteCompletion : uint8_t { ccAucun, ccMots, ccChamps, ccBlocs, ccTables };

struct TxMotACompleter {
    int32_t Debut = 0;    // of the span to replace, which ends at the caret
    int32_t Longueur = 0;
    QString Mot;          // typed so far
    TxContexteCompletion Contexte = ccAucun;
    QString Prefixe;      // for ccChamps: the name before the point, without brackets
    bool Crochet = false; // typed after "[" (then in the span)
};

struct TxBulle {
    bool Trouvee = false;
    TxEtendue Etendue;
    QString Table;
    QString LibelleTable;
    QString Champ;      // field bubbles only
    QString NomEnClair; // field bubbles only
    TxSorteChamp Sorte = scInconnue;
    QString Texte; // lines joined by CR LF
};

struct TxTableDeListe {
    bool Trouvee = false;
    QString Table;
};

TxMotACompleter xMotACompleter(const QString& texte, int32_t curseur);
// Sorted by label, each insertion once. The template may be null.
QVector<TxProposition> xCompletions(const TxDictionnaire& dictionnaire, const TxModele* modele, const QString& texte,
                                    int32_t curseur);
QVector<TxProposition> xPropositionsDuLangage();
// In text order; a line the tokenizer rejects declares nothing.
QVector<TxListeDeclaree> xListesDeclarees(const QString& texte);
TxTableDeListe xTableDeListe(const TxModele* modele, const QString& texte, const QString& nom);
// The root a name before a point designates; -1 when none.
int32_t xIndiceRacinePour(const TxDictionnaire& dictionnaire, const TxModele* modele, const QString& texte,
                          const QString& nom);
TxBulle xBulle(const TxDictionnaire& dictionnaire, const QString& texte, int32_t position);
QString xNomSorteChamp(TxSorteChamp sorte);

} // namespace zov::report
