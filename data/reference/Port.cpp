/*
 * Orders and checks the bands of a rate grid held in memory, by postal code for cpCodePostal and
 * by numeric bound for the other kinds. Equality of bounds goes through one tolerance, shared by
 * sorting and the duplicate checks. DefautsGrille combines the ceiling and duplicate checks into
 * one set for the whole grid. The checks leave the bands as they are and need no sorted grid;
 * TrierLignesPort alone rearranges them.
 */
#include "data/reference/Port.h"

#include "core/Types.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

bool BornesEgales(double a, double b)
{
    // The tolerance grows with the smaller of the two values and never drops below 1e-12, so 0.1 +
    // 0.2 equals 0.3, and bounds near 300000 may differ by 3e-7.
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance;
}

bool Numerique(const QString& code, qint64& valeur)
{
    if (code.isEmpty())
        return false;
    // Checked digit by digit because toLongLong would also accept a sign or surrounding spaces.
    // Digits too many for 64 bits make ok false, and the code is then ordered as text.
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    valeur = code.toLongLong(&ok);
    return ok;
}

// < 0 when band a comes before band b.
int Comparer(TxCalculPort k, const TxLignePort& a, const TxLignePort& b)
{
    if (k == cpCodePostal)
        return ComparerCodesPostaux(a.CodePostal, b.CodePostal);
    if (BornesEgales(a.Borne, b.Borne))
        return 0;
    return a.Borne < b.Borne ? -1 : 1;
}

} // namespace

QString CodesCalculPort(TxCalculPort k)
{
    switch (k) {
    case cpColis: return QStringLiteral("COLIS");
    case cpPoids: return QStringLiteral("POIDS");
    case cpCodePostal: return QStringLiteral("CODE_POSTAL");
    case cpMontant: break;
    }
    // The fallback for a value outside the enum too, in line with CalculPortDeCode, which turns an
    // unknown text into cpMontant.
    return QStringLiteral("MONTANT");
}

QString LibelleCalculPort(TxCalculPort k)
{
    switch (k) {
    case cpColis: return QStringLiteral("Nombre de colis");
    case cpPoids: return QStringLiteral("Poids");
    case cpCodePostal: return QStringLiteral("Code postal");
    case cpMontant: break;
    }
    return QStringLiteral("Montant facturé");
}

TxCalculPort CalculPortDeCode(const QString& code)
{
    const QString c = Rogner(code);
    for (TxCalculPort k : {cpMontant, cpColis, cpPoids, cpCodePostal})
        if (c.compare(CodesCalculPort(k), Qt::CaseInsensitive) == 0)
            return k;
    return cpMontant;
}

bool AvecGrilleComplementaire(TxCalculPort k) { return k != cpMontant; }

bool AvecTypeTarif(TxCalculPort k) { return k != cpMontant; }

int ComparerCodesPostaux(const QString& a, const QString& b)
{
    const QString x = Rogner(a);
    const QString y = Rogner(b);
    qint64 vx = 0, vy = 0;
    const bool nx = Numerique(x, vx);
    const bool ny = Numerique(y, vy);
    int r = 0;
    if (nx != ny)
        r = nx ? -1 : 1;
    else if (nx)
        r = vx < vy ? -1 : (vx > vy ? 1 : 0);
    else
        r = x.compare(y, Qt::CaseInsensitive);
    // Also separates codes that differ only in case, so 0 means the trimmed texts are identical.
    // Of 01000 and 1000, 01000 comes first.
    if (r == 0)
        r = x.compare(y, Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void TrierLignesPort(QVector<TxLignePort>& lignes, TxCalculPort k, QVector<int>& permutation)
{
    const int n = int(lignes.size());
    // Filled before the early return, so the caller can apply it even to a grid of no or one band.
    permutation.resize(n);
    for (int i = 0; i < n; ++i)
        permutation[i] = i;
    if (n < 2)
        return;
    // Equal keys keep their order; a grid of hundreds of bands sorts in
    // n log n, never by a pass over those left for each one.
    QVector<int> ordre = permutation;
    // Indexes are sorted rather than bands, because the comparison reads lignes, which must stay
    // unchanged until the sort ends. Bounds 30, 10, 20 give the permutation 1, 2, 0.
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return Comparer(k, lignes[a], lignes[b]) < 0; });
    QVector<TxLignePort> triees;
    triees.reserve(n);
    for (int i : ordre)
        triees.push_back(lignes[i]);
    lignes = triees;
    permutation = ordre;
}

void TrierLignesPort(QVector<TxLignePort>& lignes, TxCalculPort k)
{
    QVector<int> permutation;
    TrierLignesPort(lignes, k, permutation);
}

bool LigneEnDouble(TxCalculPort k, const QVector<TxLignePort>& lignes, int index)
{
    // The first band has none before it, and of several equal bands the first is not marked.
    if (index <= 0 || index >= lignes.size())
        return false;
    const TxLignePort& l = lignes[index];
    for (int i = 0; i < index; ++i) {
        if (k == cpCodePostal) {
            // Compared as text, not by value: 01000 and 1000 are no duplicates, although they have
            // the same number.
            if (Rogner(lignes[i].CodePostal).compare(Rogner(l.CodePostal), Qt::CaseInsensitive) == 0)
                return true;
        } else if (BornesEgales(lignes[i].Borne, l.Borne)) {
            return true;
        }
    }
    return false;
}

QVector<bool> LignesEnDouble(TxCalculPort k, const QVector<TxLignePort>& lignes)
{
    const int n = int(lignes.size());
    QVector<bool> r(n, false);
    if (k == cpCodePostal) {
        QSet<QString> vus;
        for (int i = 0; i < n; ++i) {
            const QString code = Rogner(lignes[i].CodePostal).toCaseFolded();
            r[i] = vus.contains(code);
            vus.insert(code);
        }
        return r;
    }
    // Equal bounds lie side by side once sorted: each band is compared with
    // those of its run, never with every band before it.
    QVector<int> ordre(n);
    for (int i = 0; i < n; ++i)
        ordre[i] = i;
    std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return lignes[a].Borne < lignes[b].Borne; });
    // A run grows while neighbours are equal within the tolerance, so its two ends may differ by
    // more; that is why pairs inside it are compared again. The test on ordre looks for an earlier
    // place in the grid: bounds 20, 10, 20 sort as indexes 1, 0, 2, and only index 2 is marked.
    for (int debut = 0; debut < n;) {
        int fin = debut + 1;
        while (fin < n && BornesEgales(lignes[ordre[fin - 1]].Borne, lignes[ordre[fin]].Borne))
            ++fin;
        for (int a = debut; a < fin; ++a)
            for (int b = debut; b < fin; ++b)
                if (ordre[b] < ordre[a] && BornesEgales(lignes[ordre[b]].Borne, lignes[ordre[a]].Borne))
                    r[ordre[a]] = true;
        debut = fin;
    }
    return r;
}

double BornePrecedente(const QVector<TxLignePort>& lignes, int index)
{
    if (index < 0 || index >= lignes.size())
        return 0;
    const double borne = lignes[index].Borne;
    double r = 0;
    // Lets the first lower bound in even when it is below the starting 0. The grid need not be
    // sorted: for bounds 10, 30, 20 and index 1 the result is 20.
    bool trouvee = false;
    for (const TxLignePort& l : lignes)
        if (l.Borne < borne && (!trouvee || l.Borne > r)) {
            r = l.Borne;
            trouvee = true;
        }
    return trouvee ? r : 0;
}

bool LignesRenseignees(TxCalculPort k, const QVector<TxLignePort>& lignes)
{
    // An empty grid gives true; DefautsGrille reports that case separately.
    return std::all_of(lignes.cbegin(), lignes.cend(), [&](const TxLignePort& l) {
        return k == cpCodePostal ? !Rogner(l.CodePostal).isEmpty() : l.Borne > 0;
    });
}

bool PlafondManquant(TxCalculPort k, const QVector<TxLignePort>& lignes)
{
    if (k == cpCodePostal)
        return false;
    // Also protects the dereference below, since max_element of an empty range points at no band.
    if (lignes.isEmpty())
        return true;
    const double plus = std::max_element(lignes.cbegin(), lignes.cend(), [](const TxLignePort& a, const TxLignePort& b) {
                            return a.Borne < b.Borne;
                        })->Borne;
    return plus < BorneSansLimite;
}

TxDefautsPort DefautsGrille(TxCalculPort k, const QVector<TxLignePort>& lignes)
{
    // Returned alone: going on would add dpPlafondManquant for an empty grid with numeric bounds.
    if (lignes.isEmpty())
        return {dpVide};
    TxDefautsPort r;
    if (PlafondManquant(k, lignes))
        r.Ajouter(dpPlafondManquant);
    if (LignesEnDouble(k, lignes).contains(true))
        r.Ajouter(dpDoublon);
    return r;
}

} // namespace zov
