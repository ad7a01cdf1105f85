#pragma once
// A sentence that knows who wrote its first word. Format (core/Format.h)
// makes one: when a placeholder's value opens it (« Dupont n'a pas… »,
// « Garage Martin a encore… », « 12 lignes… »), its first letter is the
// value's own and no rule changes it; when a word of the program's own text
// opens it (« Le client… »), it reads after a colon with that word in lower
// case (SuiteApresDeuxPoints, core/Echecs.h). An exception made from one
// keeps the fact with its message (Exception::TeteValeur).
#include <QString>

#include <utility>

namespace zov {

class TxPhrase : public QString {
public:
    TxPhrase() = default;
    TxPhrase(QString texte, bool teteValeur) : QString(std::move(texte)), FTeteValeur(teteValeur) {}
    // A sentence the program wrote whole: its first word is its own.
    static TxPhrase DuProgramme(QString texte) { return {std::move(texte), false}; }

    // A value opens it: its first letter stays as the value wrote it.
    bool TeteValeur() const noexcept { return FTeteValeur; }

private:
    bool FTeteValeur = false;
};

} // namespace zov
