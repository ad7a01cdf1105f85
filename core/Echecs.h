#pragma once
// What a caught failure is to a person, decided once from the exception's
// type and the engine's codes, never from a sentence: its kind, the French
// sentence to read and the raw text for the error log. An exception raised
// over another (Exception::Cause) is what its cause is: a lost server stays
// one, a memory fault a fault. Nothing here writes, marks or starts
// anything: the loss of the server is signalled where a connection or a task
// meets it (core/Reconnexion.h), the raw text is logged by whoever shows the
// sentence.
#include "core/Objet.h"
#include "platform/rtl/Phrase.h"

#include <QString>

#include <exception>

namespace zov {

enum class TxGenreEchec {
    geAbandon,       // the person cancelled: nothing to show
    geExplique,      // a refusal the program explains and the person can act on
    geServeurAbsent, // the server does not answer: what is on screen is kept
    geDefaut         // a fault whose detail only the log holds
};

struct TxEchec {
    TxGenreEchec Genre = TxGenreEchec::geDefaut;
    // The sentence a person reads, and whether a value opens it; empty for
    // an abandon.
    TxPhrase Phrase;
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

// A heading and its reason in one sentence, the only place they meet:
// « tête : raison », then suite, the rest of that sentence (« (l'instruction
// a été annulée) »). After the colon, the reason's case is decided by who
// wrote its first word: a value that opens it (« Dupont », « Garage
// Martin », « 12 ») stays as written; a word of the program's own text
// takes a lower-case first letter when it is one of ordinary French (« Le »,
// « Choisissez »: lower-case letters after the first, no digit), while a
// code, an acronym or a product's name (« A2 », « ECROU », « TVA », « Zov
// Rorade ») stays. A text the program did not write (an engine's, a
// library's, a server's, the system's) is never given as a TxPhrase of the
// program: it follows the colon as it is. A heading given as a text is the
// program's own words; one a value opens is the TxPhrase Format made, and
// the sentence keeps that fact.
TxPhrase PhraseAvecRaison(const TxPhrase& tete, const TxPhrase& raison, const QString& suite = {});
TxPhrase PhraseAvecRaison(const QString& tete, const TxPhrase& raison, const QString& suite = {});

// The sentence of a failure met while doing something: what did not happen,
// then, after the colon, what stopped it (PhraseAvecRaison) (« La sauvegarde de RIVURA1 a
// échoué : le serveur Firebird ne répond pas… »). The exception raised with
// it in the handler keeps its cause (platform/rtl/Exception.h), whose kind
// ClasserEchec reads.
TxPhrase PhraseAvecCause(const TxPhrase& contexte, const std::exception& cause);

// The sentence naming what did not happen: EchecDe("La suppression",
// TxObjet::La("banque BQ1")) is « La suppression de la banque BQ1 n'a pas
// abouti », « de » contracted with the article the object was given.
TxPhrase EchecDe(const QString& operation, const TxObjet& objet);

} // namespace zov
