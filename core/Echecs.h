#pragma once
// What a caught failure is to a person, decided once from the exception's
// type and the engine's codes, never from a sentence: its kind, the French
// sentence to read and the raw text for the error log. Nothing here writes,
// marks or starts anything: the loss of the server is signalled where a
// connection or a task meets it (core/Reconnexion.h), the raw text is
// logged by whoever shows the sentence.
#include "core/Objet.h"

#include <QString>

#include <exception>
#include <functional>

namespace zov {

enum class TxGenreEchec {
    geAbandon,       // the person cancelled: nothing to show
    geExplique,      // a refusal the program explains and the person can act on
    geServeurAbsent, // the server does not answer: what is on screen is kept
    geDefaut         // a fault whose detail only the log holds
};

struct TxEchec {
    TxGenreEchec Genre = TxGenreEchec::geDefaut;
    // The sentence a person reads; empty for an abandon.
    QString Phrase;
    // The raw text behind it, for the error log ("EBase : …"); empty when
    // the sentence is the program's own French message.
    QString Brut;

    // A warning, never offered to the support: anything but a fault.
    bool Explique() const { return Genre != TxGenreEchec::geDefaut; }
};

TxEchec ClasserEchec(const std::exception& e);

// The sentence of a server that does not answer.
QString TexteServeurAbsent();
// The words a screen shows in place of what it could not read (a list, the
// home's figures) while the server does not answer: « Le serveur ne
// répond pas », and a list's, which reads again by itself at the return.
QString TexteLectureSansServeur();
QString TexteListeSansServeur();

// The sentence as it reads after a colon: its first letter in lower case
// when its first word is one of ordinary French (« Le », « Choisissez »:
// lower-case letters after the first, no digit); a code, an acronym or a
// product's name (« A2 », « ECROU », « TVA », « Zov Rorade ») stays. A value
// a placeholder of Format put first (core/TetesFormatees.h) is lowered only
// when SurMotCommun knows it for a common word (« Commande », « Ce client »),
// never a name (« Dupont »), and stays without it.
QString SuiteApresDeuxPoints(const QString& phrase);

// The sentence naming what did not happen: EchecDe("La suppression",
// TxObjet::La("banque BQ1")) is « La suppression de la banque BQ1 n'a pas
// abouti », « de » contracted with the article the object was given.
QString EchecDe(const QString& operation, const TxObjet& objet);

// True when the word is a common one of the interface language, not a
// proper name: the spell checker's dictionary, which the interface installs
// (InstallerMotsCommuns, ui/foundation/Orthographe.h). Called from any thread.
inline std::function<bool(const QString& mot)> SurMotCommun;

} // namespace zov
