#pragma once
// The analysis period of the home screen, its drill-downs, the statistics and
// the stock-movement list: its bounds from today and from the company's
// financial year, its label, its months, its text code, and the period each
// user last chose on the home screen (user preferences of the dossier).
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

enum TxCodePeriode { cpDouzeMois, cpAnnee, cpExercice, cpTrimestre, cpMois, cpLibre, cpSixMois };

struct TxPeriode {
    TxCodePeriode Code = cpDouzeMois;
    DateHeure Du; // first day included
    DateHeure Au; // last day included

    // du and au only count for cpLibre.
    static TxPeriode Par(TxCodePeriode code, DateHeure du = {}, DateHeure au = {});
    static TxPeriode DouzeMois() { return Par(cpDouzeMois); }
    static TxPeriode SixMois() { return Par(cpSixMois); }
    // The signed-in user's home period; twelve months without a user or an
    // open connection.
    static TxPeriode Memorisee();
    void Memoriser() const;

    QString Libelle() const;
    int NbMois() const;
    // First day of the index-th month of the period (0: the month of Du).
    DateHeure Mois(int index) const;
    QString CodeTexte() const;
    static TxCodePeriode CodeDe(const QString& texte);
    // Slot of a row of that year and month, -1 outside the period's months.
    int Case(int annee, int mois) const;
};

// The workstation's day the periods start from; tests fix it (an empty date
// gives back the real one).
DateHeure AujourdhuiPeriode();
void DefinirHorlogePeriode(DateHeure jour);

// Sizes both arrays to the period's months, amounts 0, labels "mmm yy" (12
// months or fewer) or "mm/yy"; the number of months.
int xPreparerMois(const TxPeriode& periode, QVector<Monnaie>& montants, QStringList& libelles);
// The month label of a series of n months.
QString LibelleMoisSerie(DateHeure mois, int nbMois);
// "dd/mm/yyyy" read strictly as "yyyy-mm-dd"; 0 for anything else.
DateHeure LireDateJour(const QString& texte);

} // namespace zov
