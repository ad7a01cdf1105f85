#pragma once
// What a box says, in the three places a message box keeps for it (Qt's
// text, informativeText and detailedText): the heading a person reads
// first, the sentence under it that explains it or says what to do, and a
// detail shown on demand. The heading and the explanation are sentences of
// the program, TxPhrase (what Format, Denombrer, PhraseAvecRaison and
// EchecDe make, a classified failure's sentence, TraduirePhrase for one it
// wrote whole), never a bare text: a text the program did not write (an
// exception's, a library's errorString(), the system's) reaches a person
// only worded by them, after the colon of a sentence that says what it is,
// or as the detail.
#include "platform/rtl/Phrase.h"

#include <QString>

namespace zov {

class TxMessageBoite {
public:
    TxMessageBoite(TxPhrase tete, TxPhrase explication = {}, QString detail = {});
    // A bare text is no sentence of the program: Format it, or give a
    // sentence the program wrote whole by TraduirePhrase (core/Langue.h).
    TxMessageBoite(const QString&) = delete;

    const TxPhrase& Tete() const noexcept { return FTete; }
    const TxPhrase& Explication() const noexcept { return FExplication; }
    const QString& Detail() const noexcept { return FDetail; }
    // The heading, then its explanation after a blank line: the text a box
    // shows above its detail.
    QString Texte() const;

private:
    TxPhrase FTete;
    TxPhrase FExplication;
    QString FDetail;
};

} // namespace zov
