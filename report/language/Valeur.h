#pragma once
// The one value the report language handles, the engine's exception, and the
// text helpers every report unit shares: name folding, dates in their French
// forms, image recognition and short quotes for messages.
//
// The report engine lives in zov::report: the core already has names such as
// TxZone and TxAlignement for other things.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Texte.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace zov::report {

class IxListe;

enum TxSorteValeur : uint8_t { svVide, svNombre, svTexte, svListe, svDate };

// Copied by value: the text is implicitly shared and the list is shared, so
// a copy costs a few reference counts. Booleans are the numbers -1 and 0.
struct TxValeur {
    TxSorteValeur Sorte = svVide;
    double Nombre = 0;
    QString Texte;
    std::shared_ptr<IxListe> Liste;
    DateHeure Date;

    static TxValeur Vide() { return {}; }
    static TxValeur DeNombre(double nombre);
    static TxValeur DeTexte(const QString& texte);
    static TxValeur DeBooleen(bool b) { return DeNombre(b ? -1 : 0); }
    static TxValeur DeListe(std::shared_ptr<IxListe> liste);
    static TxValeur DeDate(DateHeure date);
    // A missing number: computes as 0, prints as empty text.
    static TxValeur Absente();

    bool EstVide() const;
    bool EstAbsente() const;

    // Never fail: what cannot be read gives 0, empty text or false.
    double EnNombre() const;
    QString EnTexte() const;
    bool EnBooleen() const;
};

// What a refusal of the script's reading points at on its line, so that the
// editor marks it from the refusal itself, never from its sentence.
enum TxSorteCible : uint8_t {
    cbLigne,        // the whole line
    cbJeton,        // the token met (Sujet: as the sentence quotes it; « fin de
                    // ligne », « fin du script »: the last one), after the first
    cbJetonDuDebut, // the same, the line's first token included
    cbMots,         // the first place of these words (« Fin Selon »)
    cbDernierMot,   // the last place of this word (« alors »)
    cbDeuxPointsSi, // the « : » after the statement of a one-line Si
    cbOuvert,       // the quote or bracket (Sujet) still open at the line's end
    cbCaractere,    // the first place of this character outside strings
    cbTexte         // the first place of this text as written (a number)
};

struct TxCibleRefus {
    TxSorteCible Sorte = cbLigne;
    QString Sujet;
};

// The report engine's error: its sentence, the script line of the fault (0
// when none is known), which a known line leads in the message (« Ligne 12 :
// … »), what it points at on that line, and the failure it was raised over
// (a source that could not read keeps the lost server as its cause).
class ExReport : public Exception {
public:
    explicit ExReport(const QString& phrase, int32_t ligne = 0);
    explicit ExReport(const TxPhrase& phrase, int32_t ligne = 0, std::exception_ptr cause = nullptr);
    ExReport(const QString& phrase, int32_t ligne, TxCibleRefus cible);
    int32_t Ligne() const noexcept { return FLigne; }
    // The sentence without its line.
    const TxPhrase& Phrase() const noexcept { return FPhrase; }
    const TxCibleRefus& Cible() const noexcept { return FCible; }

private:
    TxPhrase FPhrase;
    int32_t FLigne;
    TxCibleRefus FCible;
};

// A source that refuses to run an Execute statement; the run notes it and
// goes on.
class ExExecuteNonExecute : public ExReport {
public:
    using ExReport::ExReport;
};

// A template the dossier does not let print as it is (changed outside the
// program, bank details it does not hold): the program's own sentence, said
// as it is wherever a print fails.
class ExModeleRefuse : public ExReport {
public:
    using ExReport::ExReport;
};

// The lookup key of every name of the engine: accented Latin letters made
// plain, then lower-cased. Letters outside the table keep their accent.
QString SansAccents(const QString& texte);
bool MemeTexteSansAccents(QStringView a, QStringView b);
// The key a script name is stored and looked up under: the name without its
// blanks and control characters at both ends, then folded by SansAccents.
QString CleNom(const QString& nom);

// A name's key with its hash, made once: the dictionaries of a run look a
// name up by it without hashing its text again.
class TxCle {
public:
    TxCle() = default;
    explicit TxCle(QString texte) : FTexte(std::move(texte)), FHache(qHash(FTexte, 0)) {}
    const QString& Texte() const { return FTexte; }
    bool EstNulle() const { return FTexte.isNull(); }
    size_t Hache() const { return FHache; }
    // Keys copied from one another share their text: no need to compare it.
    bool operator==(const TxCle& b) const
    {
        if (FHache != b.FHache || FTexte.size() != b.FTexte.size())
            return false;
        const QChar* x = FTexte.constData();
        const QChar* y = b.FTexte.constData();
        return x == y || std::memcmp(x, y, size_t(FTexte.size()) * sizeof(QChar)) == 0;
    }
    bool operator!=(const TxCle& b) const { return !(*this == b); }

private:
    QString FTexte;
    size_t FHache = 0;
};

inline size_t qHash(const TxCle& cle, size_t seed = 0) noexcept { return cle.Hache() ^ seed; }
inline TxCle CleDeNom(const QString& nom) { return TxCle(CleNom(nom)); }

// "d/m/y" (a year of one or two digits is 1980-2079) or "yyyy-mm-dd",
// optionally followed by "hh:mm[:ss]". False, and a zero date, otherwise.
bool TexteEnDate(const QString& texte, DateHeure& date);
// "dd/mm/yyyy", with " hh:mm:ss" when the value holds a time.
QString DateEnTexte(DateHeure date);

// The number as the language prints it: up to 15 significant digits, a
// decimal comma, exponent form beyond 15 integer digits or below 0,00001.
QString NombreEnTexte(double nombre);

// "jpg", "png", "bmp", "svg", or empty text when the bytes are no image.
QString SorteImage(const QByteArray& octets);

// A text quoted in a message: at most 80 characters, "..." when cut.
QString Abreger(const QString& texte);

} // namespace zov::report
