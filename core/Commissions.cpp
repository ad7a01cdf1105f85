/*
 * Turns sales into a commission against a scale. CalculerCommission first asks LigneDeVente which
 * article or family line takes each sale, then every line adds up the sales of its target and
 * compares the sum with its own bounds; sales that no such line takes go to the general lines.
 * Sums are rounded to the cent before they meet a bound. The calculation does not call Verifier,
 * so overlapping lines of an unchecked scale would each be paid.
 */
#include "core/Commissions.h"
#include "platform/rtl/Texte.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zov {

namespace {

// Each table is indexed by its enum's value, so the order here and in the header must stay the
// same.
const char* const KCalculeSur[] = {"FACTURES", "COMMANDES"};
const char* const KModes[] = {"GLOBALITE", "TRANCHE"};
const char* const KGrandeurs[] = {"CA", "MARGE", "PCT_MARGE", "REMISE"};
const char* const KTypes[] = {"GENERAL", "FAMILLE", "ARTICLE"};

template <int N>
int Indice(const char* const (&codes)[N], const QString& texte)
{
    const QString t = Rogner(texte);
    for (int i = 0; i < N; ++i)
        if (t.compare(QLatin1String(codes[i]), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

bool MemeTexteAscii(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Drops the time of day, so that a sale late on a line's last day still falls within it.
double Jour(DateHeure d) { return std::floor(d.Jours()); }

// A ceiling of 0 becomes the largest double, so the comparisons need no separate case for an open
// line.
constexpr double Plafond(double a) { return a == 0 ? std::numeric_limits<double>::max() : a; }

} // namespace

TxCalculeSur CalculeSurDeCode(const QString& t) { return TxCalculeSur(Indice(KCalculeSur, t)); }
TxModeCommission ModeCommissionDeCode(const QString& t) { return TxModeCommission(Indice(KModes, t)); }
TxGrandeurCommission GrandeurCommissionDeCode(const QString& t) { return TxGrandeurCommission(Indice(KGrandeurs, t)); }
TxTypeLigneBareme TypeLigneBaremeDeCode(const QString& t) { return TxTypeLigneBareme(Indice(KTypes, t)); }
QString CodeCalculeSur(TxCalculeSur v) { return QString::fromLatin1(KCalculeSur[v == csuCommandes ? 1 : 0]); }
QString CodeModeCommission(TxModeCommission v) { return QString::fromLatin1(KModes[v == mcoTranche ? 1 : 0]); }
QString CodeGrandeurCommission(TxGrandeurCommission v)
{
    return QString::fromLatin1(KGrandeurs[v >= gcoCa && v <= gcoRemise ? v : 0]);
}
QString CodeTypeLigneBareme(TxTypeLigneBareme v) { return QString::fromLatin1(KTypes[v >= tlbGeneral && v <= tlbArticle ? v : 0]); }

Monnaie ArrondiCommission(double x)
{
    const double s = x < 0 ? -1 : 1;
    // The 1e-9 makes up for binary fractions: 1.005 * 100 is held just under 100.5 and would
    // otherwise give 100 cents. It gives 101, then 10100 units. The sign is put back afterwards,
    // so -1.005 gives -1.01.
    const double cents = std::trunc(std::fabs(x) * 100 + 0.5 + 1e-9);
    // Beyond the money range DepuisEntier raises the overflow error.
    if (!std::isfinite(cents) || cents > double(std::numeric_limits<int64_t>::max() / 100))
        return Monnaie::DepuisEntier(std::numeric_limits<int64_t>::max());
    return Monnaie::DepuisUnites(int64_t(s * cents) * 100);
}

bool TxLigneBareme::ValideLe(DateHeure jour) const
{
    const double j = Jour(jour);
    if (!Debut.EstVide() && j < Jour(Debut))
        return false;
    if (!Fin.EstVide() && j > Jour(Fin))
        return false;
    return true;
}

bool TxLigneBareme::MemeCible(const TxLigneBareme& autre) const
{
    if (TypeLigne != autre.TypeLigne)
        return false;
    switch (TypeLigne) {
    case tlbFamille:
        return MemeTexteAscii(Famille.trimmed(), autre.Famille.trimmed());
    case tlbArticle:
        return IdArticle == autre.IdArticle;
    default:
        return true;
    }
}

bool TxBareme::Verifier(uint8_t& code, int& ligne) const
{
    code = 0;
    ligne = -1;
    auto echec = [&](uint8_t c, int l) {
        code = c;
        ligne = l;
        return false;
    };
    if (Base != gcoCa && Base != gcoMarge)
        return echec(1, -1);
    // In slices the base is cut out of the value tested against the bounds, so both must be the
    // same quantity.
    if (Mode == mcoTranche && Bornes != Base)
        return echec(2, -1);
    if (Lignes.size() > NbLignesBaremeMax)
        return echec(3, -1);
    for (int i = 0; i < Lignes.size(); ++i) {
        const TxLigneBareme& l = Lignes[i];
        if (l.TypeLigne == tlbFamille && l.Famille.trimmed().isEmpty())
            return echec(4, i);
        if (l.TypeLigne == tlbArticle && l.IdArticle <= 0)
            return echec(5, i);
        if (l.De < 0)
            return echec(6, i);
        if (l.A != 0 && l.A <= l.De + 1e-9)
            return echec(7, i);
        if (l.Taux < 0 || l.Taux > 100)
            return echec(8, i);
        if (l.Fixe < Monnaie())
            return echec(9, i);
        if (!l.Debut.EstVide() && !l.Fin.EstVide() && Jour(l.Fin) < Jour(l.Debut))
            return echec(10, i);
    }
    for (int i = 0; i < Lignes.size(); ++i)
        for (int j = i + 1; j < Lignes.size(); ++j) {
            const TxLigneBareme& a = Lignes[i];
            const TxLigneBareme& b = Lignes[j];
            // Only lines with the same target and the same period are compared. Bounds 0 to 1000
            // and 1000 to 0 pass, since a ceiling is excluded; 0 to 1000 and 900 to 0 give code 11
            // on the later line.
            if (!a.MemeCible(b) || Jour(a.Debut) != Jour(b.Debut) || Jour(a.Fin) != Jour(b.Fin))
                continue;
            if (a.De < Plafond(b.A) - 1e-9 && b.De < Plafond(a.A) - 1e-9)
                return echec(11, j);
        }
    return true;
}

// An article line beats a family line, a nearer family beats its parents, and within a level the
// first valid line wins. The index stands for a target, not a bracket: bounds are not looked at
// here.
int TxBareme::LigneDeVente(const TxVenteCommission& vente) const
{
    if (vente.IdArticle > 0)
        for (int i = 0; i < Lignes.size(); ++i)
            if (Lignes[i].TypeLigne == tlbArticle && Lignes[i].IdArticle == vente.IdArticle &&
                Lignes[i].ValideLe(vente.Jour))
                return i;
    const int niveaux = SousFamilles ? int(vente.Familles.size()) : std::min<int>(1, int(vente.Familles.size()));
    for (int k = 0; k < niveaux; ++k) {
        const QString f = vente.Familles[k].trimmed();
        if (f.isEmpty())
            continue;
        for (int i = 0; i < Lignes.size(); ++i)
            if (Lignes[i].TypeLigne == tlbFamille && MemeTexteAscii(Lignes[i].Famille.trimmed(), f) &&
                Lignes[i].ValideLe(vente.Jour))
                return i;
    }
    return -1;
}

double ValeurGrandeur(TxGrandeurCommission grandeur, double ca, double marge, double brut)
{
    switch (grandeur) {
    case gcoMarge:
        return marge;
    case gcoPctMarge:
        // A zero turnover gives 0 instead of a division by zero. The ratio is rounded before it
        // meets the bounds: a margin of 30 on 90 gives 33.33.
        return std::fabs(ca) < 1e-9 ? 0 : ArrondiCommission(marge / ca * 100).VersDouble();
    case gcoRemise:
        return std::fabs(brut) < 1e-9 ? 0 : ArrondiCommission((brut - ca) / brut * 100).VersDouble();
    default:
        return ca;
    }
}

TxResultatCommission CalculerCommission(const TxBareme& bareme, const QVector<TxVenteCommission>& ventes)
{
    TxResultatCommission r;
    QVector<int> m(ventes.size());
    for (int i = 0; i < ventes.size(); ++i) {
        m[i] = bareme.LigneDeVente(ventes[i]);
        r.Ca += ventes[i].Ca;
        r.Marge += ventes[i].Marge;
        r.Brut += ventes[i].Brut;
    }
    double t = 0;
    for (int j = 0; j < bareme.Lignes.size(); ++j) {
        const TxLigneBareme& l = bareme.Lignes[j];
        double ca = 0, marge = 0, brut = 0;
        for (int i = 0; i < ventes.size(); ++i) {
            // All brackets of a target receive its sales, whichever of them LigneDeVente returned.
            // The day is tested again because lines of one target may have different periods.
            const bool prise = l.TypeLigne == tlbGeneral ? m[i] == -1 : (m[i] >= 0 && l.MemeCible(bareme.Lignes[m[i]]));
            if (!prise || !l.ValideLe(ventes[i].Jour))
                continue;
            ca += ventes[i].Ca;
            marge += ventes[i].Marge;
            brut += ventes[i].Brut;
        }
        ca = ArrondiCommission(ca).VersDouble();
        marge = ArrondiCommission(marge).VersDouble();
        brut = ArrondiCommission(brut).VersDouble();
        const double valeur = ValeurGrandeur(bareme.Bornes, ca, marge, brut);
        double base = ValeurGrandeur(bareme.Base, ca, marge, brut);
        const double plafond = Plafond(l.A);
        bool atteinte = false;
        if (bareme.Mode == mcoTranche) {
            atteinte = valeur >= l.De - 1e-9;
            if (atteinte)
                base = std::min(valeur, plafond) - l.De;
        } else {
            atteinte = valeur >= l.De - 1e-9 && valeur < plafond - 1e-9;
        }
        if (!atteinte)
            continue;
        TxPartCommission p;
        p.Ligne = j;
        p.Valeur = valeur;
        p.Base = base;
        p.Taux = l.Taux;
        p.Fixe = l.Fixe;
        p.Montant = base * l.Taux / 100 + l.Fixe.VersDouble();
        t += p.Montant;
        r.Parts << p;
    }
    // Rounded once, on the sum: the parts keep their fractions and may not add up to it when each
    // is shown to the cent.
    r.Total = ArrondiCommission(t);
    return r;
}

} // namespace zov
