#pragma once
// Periodicities: when a recurring piece of work falls due (every n days, on
// some weekdays every n weeks, on a day of the month or the n-th weekday of
// the month every n months within chosen months, once a year), with the
// date arithmetic and the label they would have by default. A sales
// document names one by its code; the periodic invoicing asks for the next
// due date of that code.
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxPeriodicite {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    QString Famille;          // "JOUR", "SEMAINE", "MOIS" or "AN"
    int32_t Intervalle = 0;   // below 1 counts as 1
    int32_t JourMois = 0;     // <= 0 or past the month's end: its last day
    int32_t Ordinal = 0;      // 1..4: n-th JourSemaine of the month, 5+: the last one
    int32_t JourSemaine = 0;  // 1 Monday .. 7 Sunday
    int32_t JoursSemaine = 0; // bit 0 Monday .. bit 6 Sunday; 0 means Monday
    int32_t Mois = 0;         // bit 0 January .. bit 11 December; 0 or 4095: all
    bool ReportOuvre = false; // a Saturday or Sunday moves to the Monday
    bool Actif = false;
    DateHeure CreeLe;
    int32_t VersionLigne = 0;

    void Vider();
    bool EstNouvelle() const { return Id <= 0; }
    // The first due date strictly after the day of depuis.
    DateHeure Suivante(DateHeure depuis) const;
    QVector<DateHeure> Prochaines(DateHeure depuis, int32_t nombre) const;
    QString LibelleAuto() const;
};

class TxPeriodicites {
public:
    TxPeriodicites() = delete;

    static TxPeriodicite Nouveau();
    static QString LibelleFamille(const QString& famille);
    static TxPeriodicite Lire(int32_t id);
    // An emptied record (Id 0) when the code is blank or unknown.
    static TxPeriodicite LireCode(const QString& code);
    // 0 when no periodicity has the code.
    static DateHeure ProchaineDate(const QString& code, DateHeure depuis);
    static bool CodePris(const QString& code, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxPeriodicite& periodicite);
    static void Supprimer(int32_t id);
};

// Names used in labels: 1..7 and 1..12, empty otherwise.
QString NomJour(int32_t jour);
QString NomMois(int32_t mois);

} // namespace zov
