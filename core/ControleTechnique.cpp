/*
 * Works out when a vehicle's next roadworthiness visit is due and of which nature.
 * CalculerEcheanceCt settles the regime first, then counts from the latest dated visit through
 * EcheanceApresVisite or, without one, from the first registration. Dates are cut to whole days
 * before they are compared, and day 0 stands for no date. The regimes' durations come from one
 * table, searched by normalised code.
 */
#include "core/ControleTechnique.h"

#include "core/Langue.h"
#include "core/Types.h"

#include <cmath>

namespace zov {

namespace {

struct Regime {
    const char* Code;
    int32_t Premier, Periode, Pollution, ContreVisite;
    const char* Libelle;
};

// Durations are in months. AUTO is here for its label and for CodesRegimeCt; RegimeCtDuCode never
// returns it. AUCUN must stay, since LibelleRegimeCt falls back on it without testing the result.
// COLL has no first delay, so such a vehicle gets no date until a visit is recorded.
const Regime Regimes[] = {
    {"AUTO", 0, 0, 0, 0, "Automatique, selon le genre (J.1)"},
    {"VL", 48, 24, 0, 2, "Véhicule léger : à 4 ans, puis tous les 2 ans"},
    {"VUL", 48, 24, 12, 2, "Utilitaire léger : à 4 ans, puis tous les 2 ans, pollution entre deux"},
    {"L", 60, 36, 0, 2, "Deux-roues, voiturette : à 5 ans, puis tous les 3 ans"},
    {"PL", 12, 12, 0, 1, "Véhicule lourd : tous les ans"},
    {"TCP", 6, 6, 0, 1, "Transport en commun : tous les 6 mois"},
    {"ANNUEL", 12, 12, 0, 2, "Taxi, VTC, ambulance, dépannage : tous les ans"},
    {"COLL", 0, 60, 0, 2, "Véhicule de collection : tous les 5 ans"},
    {"AUCUN", 0, 0, 0, 0, "Non soumis au contrôle technique"},
};

QString Normaliser(const QString& code) { return Rogner(code).toUpper(); }

bool Egal(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Whole days: the rules never look at the time of day.
double Jour(DateHeure d) { return std::floor(d.Jours()); }

const Regime* Chercher(const QString& normalise)
{
    for (const Regime& r : Regimes)
        if (normalise == QLatin1String(r.Code))
            return &r;
    return nullptr;
}

// The latest dated visit of all; a later element wins within one day.
int DerniereDatee(const QVector<TxVisiteCt>& visites)
{
    int meilleure = -1;
    for (int i = 0; i < visites.size(); ++i)
        if (Jour(visites[i].Jour) > 0 && (meilleure < 0 || Jour(visites[i].Jour) >= Jour(visites[meilleure].Jour)))
            meilleure = i;
    return meilleure;
}

} // namespace

bool TxVisiteCt::Favorable() const { return Resultat != QLatin1String("S") && Resultat != QLatin1String("R"); }

QStringList CodesRegimeCt()
{
    QStringList r;
    for (const Regime& g : Regimes)
        r << QLatin1String(g.Code);
    return r;
}

TxRegimeCt RegimeCtDuCode(const QString& code)
{
    const QString n = Normaliser(code);
    const Regime* g = Chercher(n);
    TxRegimeCt r;
    if (!g || n == QLatin1String("AUTO")) {
        // The durations keep their zero defaults, so Soumis() is false.
        r.Code = QStringLiteral("AUCUN");
        return r;
    }
    r.Code = n;
    r.PremierMois = g->Premier;
    r.PeriodeMois = g->Periode;
    r.PollutionMois = g->Pollution;
    r.ContreVisiteMois = g->ContreVisite;
    return r;
}

QString RegimeCtDuGenre(const QString& genre)
{
    static const QStringList deuxRoues = {"MTL", "MTT1", "MTT2", "CL", "QM", "TM", "CYCL", "TQM", "QLEM", "QLOMP"};
    static const QStringList lourds = {"CAM", "TRR", "SREM", "SRAT"};
    static const QStringList exemptes = {"TRA", "REM", "MAGA", "MIAR", "REA", "SREA", "RESP"};
    const QString g = Normaliser(genre);
    if (g == QLatin1String("CTTE"))
        return QStringLiteral("VUL");
    if (deuxRoues.contains(g))
        return QStringLiteral("L");
    if (lourds.contains(g))
        return QStringLiteral("PL");
    if (g == QLatin1String("TCP"))
        return QStringLiteral("TCP");
    if (exemptes.contains(g))
        return QStringLiteral("AUCUN");
    // A kind in none of the lists, an empty one included, is treated as subject to the test, not
    // as exempt.
    return QStringLiteral("VL");
}

QString RegimeCtEffectif(const QString& regime, const QString& genre, const QString& energie)
{
    static const QStringList sansPollution = {"EL", "H2", "HE", "HH", "AC", "GA"};
    const QString n = Normaliser(regime);
    // A regime that is set wins over the kind, even an unknown one: "XX" with the kind CTTE gives
    // AUCUN, not VUL.
    QString r = !n.isEmpty() && n != QLatin1String("AUTO") ? RegimeCtDuCode(n).Code : RegimeCtDuGenre(genre);
    // VL has the same 48 and 24 months as VUL without the pollution visit at 12, so the change
    // removes that visit and nothing else. It applies to a VUL set by hand too.
    if (r == QLatin1String("VUL") && sansPollution.contains(Normaliser(energie)))
        r = QStringLiteral("VL");
    return r;
}

QString LibelleRegimeCt(const QString& code)
{
    const QString n = Normaliser(code);
    const Regime* g = Chercher(n.isEmpty() ? QStringLiteral("AUTO") : n);
    if (!g)
        g = Chercher(QStringLiteral("AUCUN"));
    return Traduire(QString::fromUtf8(g->Libelle));
}

QString LibelleNatureVisite(const QString& nature)
{
    if (Egal(nature, "CV"))
        return Traduire(QStringLiteral("Contre-visite"));
    if (Egal(nature, "POL"))
        return Traduire(QStringLiteral("Complémentaire pollution"));
    return Traduire(QStringLiteral("Visite périodique"));
}

QString LibelleNatureControle(const QString& nature)
{
    if (Egal(nature, "CV"))
        return Traduire(QStringLiteral("Contre-visite"));
    if (Egal(nature, "POL"))
        return Traduire(QStringLiteral("Visite complémentaire pollution"));
    return Traduire(QStringLiteral("Contrôle technique"));
}

QString LibelleResultatCt(const QString& resultat)
{
    if (Egal(resultat, "S"))
        return Traduire(QStringLiteral("Défavorable, défaillances majeures"));
    if (Egal(resultat, "R"))
        return Traduire(QStringLiteral("Défavorable, défaillances critiques"));
    return Traduire(QStringLiteral("Favorable"));
}

DateHeure JourEcheance(DateHeure jour, int32_t mois)
{
    const QDate d = DateHeure(Jour(jour)).VersDate();
    if (!d.isValid())
        return {};
    // From 15 March 2024, 24 months give 14 March 2026. From 31 January 2024, one month gives 29
    // February, then 28 February once the day is taken off.
    return DateHeure::Depuis(d.addMonths(mois).addDays(-1));
}

bool DerniereVisite(const QVector<TxVisiteCt>& visites, DateHeure jour, const QString& nature, TxVisiteCt& trouvee)
{
    const double limite = Jour(jour);
    int meilleure = -1;
    for (int i = 0; i < visites.size(); ++i) {
        const TxVisiteCt& v = visites[i];
        const double j = Jour(v.Jour);
        if (j == 0 || j > limite)
            continue;
        const bool retenue = nature.isEmpty() ? !Egal(v.Nature, "CV")
                                              : v.Nature.compare(nature, Qt::CaseInsensitive) == 0;
        if (retenue && (meilleure < 0 || j >= Jour(visites[meilleure].Jour)))
            meilleure = i;
    }
    // Overwritten even when nothing matches, so the caller never keeps an earlier content.
    trouvee = meilleure >= 0 ? visites[meilleure] : TxVisiteCt();
    return meilleure >= 0;
}

TxVisiteCt VisiteDeReference(const TxVisiteCt& visite, const QVector<TxVisiteCt>& autres)
{
    if (!Egal(visite.Nature, "CV"))
        return visite;
    TxVisiteCt precedente;
    // The empty nature skips the other counter-visits, so a chain of them leads back to the
    // periodic or pollution visit that started it.
    if (DerniereVisite(autres, visite.Jour, QString(), precedente))
        return precedente;
    // With no earlier visit to count from, the counter-visit itself stands in as a periodic one.
    TxVisiteCt r = visite;
    r.Nature = QStringLiteral("PER");
    return r;
}

DateHeure EcheanceApresVisite(const QString& regime, const TxVisiteCt& visite, const QVector<TxVisiteCt>& autres)
{
    const TxRegimeCt r = RegimeCtDuCode(regime);
    if (Jour(visite.Jour) == 0 || !r.Soumis())
        return {};
    const TxVisiteCt ref = VisiteDeReference(visite, autres);
    // The delay runs from the reference visit, so a second failure does not extend it: a VL failed
    // on 10 March and again at a counter-visit on 2 April is still due by 9 May.
    if (!visite.Favorable())
        return JourEcheance(ref.Jour, r.ContreVisiteMois);
    // After a periodic visit the pollution visit comes first where the regime has one: from 10
    // March 2024, a VUL is due by 9 March 2025, a VL by 9 March 2026.
    if (!Egal(ref.Nature, "POL"))
        return JourEcheance(ref.Jour, r.PollutionMois > 0 ? r.PollutionMois : r.PeriodeMois);
    TxVisiteCt periodique;
    // Counting from the periodic visit keeps an early pollution visit from moving the cycle:
    // periodic on 10 March 2024 and pollution on 1 February 2025 still give 9 March 2026.
    if (DerniereVisite(autres, ref.Jour, QStringLiteral("PER"), periodique))
        return JourEcheance(periodique.Jour, r.PeriodeMois);
    // Without that periodic visit, the rest of the period is counted from the pollution visit: 24
    // - 12 = 12 months for VUL.
    return JourEcheance(ref.Jour, r.PollutionMois > 0 ? r.PeriodeMois - r.PollutionMois : r.PeriodeMois);
}

TxEcheanceCt CalculerEcheanceCt(const QString& regime, const QString& genre, const QString& energie, DateHeure mec,
                                DateHeure reference, const QVector<TxVisiteCt>& visites)
{
    TxEcheanceCt e;
    e.Regime = RegimeCtEffectif(regime, genre, energie);
    const TxRegimeCt r = RegimeCtDuCode(e.Regime);
    e.Soumis = r.Soumis();
    if (!e.Soumis)
        return e;

    const int derniere = DerniereDatee(visites);
    if (derniere >= 0) {
        const TxVisiteCt& v = visites[derniere];
        QVector<TxVisiteCt> autres;
        autres.reserve(visites.size());
        // Leaves out one entry only, the visit v itself; a duplicate of the same day and nature
        // stays among the others.
        bool sautee = false;
        for (int i = int(visites.size()) - 1; i >= 0; --i) {
            if (!sautee && Jour(visites[i].Jour) == Jour(v.Jour) && visites[i].Nature == v.Nature) {
                sautee = true;
                continue;
            }
            autres.push_back(visites[i]);
        }
        // A limit written on the report takes precedence over the computed date.
        e.Jour = Jour(v.Limite) > 0 ? DateHeure(Jour(v.Limite)) : EcheanceApresVisite(e.Regime, v, autres);
        if (!v.Favorable())
            e.Attendu = QStringLiteral("CV");
        else
            e.Attendu = r.PollutionMois > 0 && !Egal(VisiteDeReference(v, autres).Nature, "POL") ? QStringLiteral("POL")
                                                                                                  : QStringLiteral("PER");
        if (e.Jour.EstVide())
            e.Attendu.clear();
        return e;
    }

    // The result then says that the vehicle is subject but carries no date.
    if (Jour(mec) == 0 || r.PremierMois <= 0)
        return e;
    e.Estimee = true;
    e.Attendu = QStringLiteral("PER");
    e.Jour = JourEcheance(mec, r.PremierMois);
    const double ref = Jour(reference);
    // Each step counts again from the first registration, so the day taken off does not add up. A
    // VL registered on 10 May 2015 with the reference 1 January 2024 goes through 9 May 2019, 2021
    // and 2023 and stops at 9 May 2025. A due date equal to the reference is kept, and 400 bounds
    // the loop.
    for (int n = 1; n <= 400 && ref > Jour(e.Jour); ++n)
        e.Jour = JourEcheance(mec, r.PremierMois + n * r.PeriodeMois);
    return e;
}

} // namespace zov
