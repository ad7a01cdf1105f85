#pragma once
// Rules of the French periodic roadworthiness test as the workshop applies
// them: regimes (first visit, period, pollution visit, counter-visit delay),
// the regime chosen from the kind of the registration certificate, labels,
// and the next due date of a vehicle from its first registration and its
// recorded visits. Pure computation: no database.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxRegimeCt {
    QString Code;
    int32_t PremierMois = 0;      // 0 = no estimate without a visit
    int32_t PeriodeMois = 0;      // 0 = not subject to the test
    int32_t PollutionMois = 0;    // 0 = no pollution visit
    int32_t ContreVisiteMois = 0;

    bool Soumis() const { return PeriodeMois > 0; }
};

struct TxVisiteCt {
    DateHeure Jour;
    QString Nature;   // "PER", "CV", "POL"
    QString Resultat; // "A", "S", "R"
    DateHeure Limite; // written on the report; 0 = none

    // An empty result counts as favourable.
    bool Favorable() const;
};

struct TxEcheanceCt {
    DateHeure Jour;   // 0 = none
    QString Attendu;  // "PER", "POL", "CV"; empty without a date
    bool Estimee = false;
    bool Soumis = false;
    QString Regime;
};

QStringList CodesRegimeCt();
// "AUTO", empty and unknown codes give the "AUCUN" regime.
TxRegimeCt RegimeCtDuCode(const QString& code);
QString RegimeCtDuGenre(const QString& genre);
QString RegimeCtEffectif(const QString& regime, const QString& genre, const QString& energie);

QString LibelleRegimeCt(const QString& code);
QString LibelleNatureVisite(const QString& nature);
QString LibelleNatureControle(const QString& nature);
QString LibelleResultatCt(const QString& resultat);

// Calendar months later (the day lowered to the month's last when shorter),
// less one day.
DateHeure JourEcheance(DateHeure jour, int32_t mois);

// The latest dated visit on or before the day, of the nature (ignoring
// case) or, with an empty nature, of any nature but "CV"; a later element
// wins between visits of one day.
bool DerniereVisite(const QVector<TxVisiteCt>& visites, DateHeure jour, const QString& nature, TxVisiteCt& trouvee);
// The visit a period is counted from: the visit itself, or for a
// counter-visit the visit it follows.
TxVisiteCt VisiteDeReference(const TxVisiteCt& visite, const QVector<TxVisiteCt>& autres);
DateHeure EcheanceApresVisite(const QString& regime, const TxVisiteCt& visite, const QVector<TxVisiteCt>& autres);

// reference: the day an estimate without visit is rolled forward to (0: not
// rolled forward).
TxEcheanceCt CalculerEcheanceCt(const QString& regime, const QString& genre, const QString& energie, DateHeure mec,
                                DateHeure reference, const QVector<TxVisiteCt>& visites);

} // namespace zov
