#pragma once
// A sentence that knows who wrote its first word. Format (core/Format.h)
// makes one: when a placeholder's value opens it (« Dupont n'a pas… »,
// « Garage Martin a encore… », « 12 lignes… »), its first letter is the
// value's own and no rule changes it; when a word of the program's own text
// opens it (« Le client… »), it reads after a colon with that word in lower
// case (PhraseAvecRaison, core/Echecs.h). An exception made from one keeps
// it whole (Exception::PhraseMessage).
//
// A value, not a string: its text is read by Texte(), and nothing changes it
// in place, so that the fact never outlives the words it was said of. Only
// the changes below keep it, as they leave the first word's writer alone.
#include <QString>
#include <QVariant>

#include <utility>

namespace zov {

class TxPhrase {
public:
    TxPhrase() = default;
    TxPhrase(QString texte, bool teteValeur) : FTexte(std::move(texte)), FTeteValeur(teteValeur) {}
    // A sentence the program wrote whole: its first word is its own.
    static TxPhrase DuProgramme(QString texte) { return {std::move(texte), false}; }

    const QString& Texte() const noexcept { return FTexte; }
    // A value opens it: its first letter stays as the value wrote it.
    bool TeteValeur() const noexcept { return FTeteValeur; }

    // The same sentence without the blanks and control characters at its
    // ends (as Rogner), and on one line, each line break a space.
    TxPhrase Rognee() const;
    TxPhrase SurUneLigne() const;

    // A sentence just made (Format's, a classified failure's), given where a
    // text or a value of a Format is wanted, is read as that text; one kept
    // is read by Texte().
    operator QString() && { return std::move(FTexte); }
    operator QVariant() && { return QVariant(FTexte); }

    // The same words by the same writer.
    friend bool operator==(const TxPhrase&, const TxPhrase&) = default;

private:
    QString FTexte;
    bool FTeteValeur = false;
};

} // namespace zov
