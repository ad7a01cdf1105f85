#pragma once
// The workshop data of a repair order: when the vehicle came in, the
// promised return time, where the work stands and how the customer agreed;
// the fixed lists of workshop states and agreement means, and the reading
// of an hour as the user types it. No table here: the document keeps the
// record and stores it for repair orders.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QStringList>

namespace zov {

struct TxReparation {
    QString EtatAtelier = QStringLiteral("NON_DEBUTE"); // one of EtatsAtelier()
    DateHeure EntreeLe;                                // 0 = not yet
    DateHeure HeureRestitution = DateHeure(-1);        // time of day; negative = none
    bool Accord = false;
    DateHeure AccordLe;  // 0 without agreement
    QString AccordMode;  // one of ModesAccord(), empty without agreement

    void Vider() { *this = TxReparation(); }
    // Midnight is a valid return time.
    bool AvecHeureRestitution() const { return HeureRestitution.Jours() >= 0; }
    // An unknown state becomes "NON_DEBUTE"; an agreement gets its date
    // (maintenant) and means ("SIGNE") when it lacks them; without agreement
    // both are cleared.
    void Normaliser(DateHeure maintenant);
};

// "NON_DEBUTE", "EN_COURS", "EN_ATTENTE", "TERMINE".
QStringList EtatsAtelier();
bool EstEtatAtelier(const QString& code); // exact, case included
// "SIGNE", "TELEPHONE", "COURRIEL", "ORAL".
QStringList ModesAccord();
bool EstModeAccord(const QString& code);

// A typed hour: 8, 8h30, 8:30, 830... False for anything else. A blank
// text is valid and gives -1 (no hour); the result is a time of day.
bool LireHeure(const QString& saisie, DateHeure& heure);
// "08:30" from the time of day of the value; empty when negative.
QString TexteHeure(DateHeure heure);

} // namespace zov
