/*
 * A query on one table is collected by chained calls, then either written as Jet SQL by Jet() or
 * carried out by Executer over the cursor of a base. Executer does not go through the SQL text: it
 * resolves names against the table's columns, checks the query, then reads. Without sort or group
 * the rows stream from the source cursor; otherwise the needed cells are read into memory with
 * their keys, ordered, cut to the TOP count and given by a second kind of cursor. Both forms are
 * built from the same lists, so a change to the meaning of one clause has to be made in both.
 */
#include "platform/mdb/RequeteAccess.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace zov {

namespace {

// Brackets let Jet accept names that hold spaces or are reserved words.
QString Crochets(const QString& nom) { return QLatin1Char('[') + nom + QLatin1Char(']'); }

QString Liste(const QStringList& noms)
{
    QStringList r;
    for (const QString& n : noms)
        r << Crochets(n);
    return r.join(QStringLiteral(", "));
}

// Long columns are refused as sort or grouping keys, though they can still be selected, tested for
// NULL or aggregated.
bool EstLongue(TxCategorieAccess c) { return c == caMemo || c == caObjet; }

// A key as the engine orders it: NULL first, texts without regard to case.
struct TxCle {
    // One of Nombre and Texte is filled, according to the column's category; the other keeps its
    // default and so compares equal between two keys of the same column.
    bool Nul = true;
    double Nombre = 0;
    QString Texte; // case-folded

    static TxCle De(const TxCelluleAccess& c, TxCategorieAccess cat)
    {
        TxCle k;
        k.Nul = c.Nul;
        if (c.Nul)
            return k;
        if (cat == caTexte || cat == caMemo || cat == caBinaire)
            k.Texte = c.Texte.toCaseFolded();
        else
            k.Nombre = c.Nombre;
        return k;
    }
};

int Comparer(const TxCle& a, const TxCle& b)
{
    // With a NULL and b not, this gives 0 - 1 = -1, so a comes first; two NULLs give 0 and count
    // as equal, which also lets them tie under TOP.
    if (a.Nul || b.Nul)
        return int(b.Nul) - int(a.Nul);
    if (a.Nombre != b.Nombre)
        return a.Nombre < b.Nombre ? -1 : 1;
    return a.Texte.compare(b.Texte);
}

// Rows as read, with the keys they are sorted or grouped on.
struct TxLignes {
    int NbCles = 0;
    QVector<QVector<TxCelluleAccess>> Cellules;
    // Flat array: key k of row r is at r * NbCles + k, so with 3 keys, key 1 of row 2 is at 7.
    // Each row kept must add exactly NbCles keys, or all later rows read the wrong ones.
    QVector<TxCle> Cles; // NbCles per row

    // Keys debut..fin-1 of rows a and b.
    int Comparer(int a, int b, int debut, int fin) const
    {
        for (int k = debut; k < fin; ++k)
            if (int c = zov::Comparer(Cles[a * NbCles + k], Cles[b * NbCles + k]))
                return c;
        return 0;
    }
};

// No sort, no group: rows pass through as the table gives them.
class TxCurseurFiltre : public IxCurseurAccess {
public:
    // The filter sees the source cursor and its column numbers, while callers of Cellule use
    // result numbers, translated by FIndices. An empty filter keeps all rows.
    TxCurseurFiltre(std::unique_ptr<IxCurseurAccess> source, QVector<TxColonneAccess> colonnes, QVector<int> indices,
                    std::function<bool(const IxCurseurAccess&)> garder, int premieres)
        : FSource(std::move(source)), FColonnes(std::move(colonnes)), FIndices(std::move(indices)), FGarder(std::move(garder)),
          FReste(premieres > 0 ? premieres : -1)
    {
    }
    const QVector<TxColonneAccess>& Colonnes() const override { return FColonnes; }
    bool Suivant() override
    {
        // FReste counts down the rows still allowed, and -1 means no limit. With a limit of 2 it
        // goes 2, 1, 0, and the third call ends without moving the source. The end of the source
        // also sets it to 0, so the source is not asked again.
        if (FReste == 0)
            return false;
        while (FSource->Suivant())
            if (!FGarder || FGarder(*FSource)) {
                if (FReste > 0)
                    --FReste;
                return true;
            }
        FReste = 0;
        return false;
    }
    const TxCelluleAccess& Cellule(int i) const override { return FSource->Cellule(FIndices[i]); }

private:
    std::unique_ptr<IxCurseurAccess> FSource;
    QVector<TxColonneAccess> FColonnes;
    QVector<int> FIndices;
    std::function<bool(const IxCurseurAccess&)> FGarder;
    int FReste;
};

// Rows held in memory, given in an order, their cells picked through a map.
class TxCurseurRangs : public IxCurseurAccess {
public:
    // Two maps avoid moving cells about: ordre lists row numbers in result order, cellules gives
    // the place of each result column within a stored row. Two result columns may point to the
    // same stored cell.
    TxCurseurRangs(QVector<TxColonneAccess> colonnes, QVector<QVector<TxCelluleAccess>> lignes, QVector<int> ordre, QVector<int> cellules)
        : FColonnes(std::move(colonnes)), FLignes(std::move(lignes)), FOrdre(std::move(ordre)), FCellules(std::move(cellules))
    {
    }
    const QVector<TxColonneAccess>& Colonnes() const override { return FColonnes; }
    bool Suivant() override
    {
        if (FRang < FOrdre.size())
            ++FRang;
        FLigne = FRang < FOrdre.size() ? &FLignes[FOrdre[FRang]] : nullptr;
        return FLigne != nullptr;
    }
    // Valid only after Suivant has returned true: FLigne is null before the first row and after
    // the last.
    const TxCelluleAccess& Cellule(int i) const override { return (*FLigne)[FCellules[i]]; }

private:
    QVector<TxColonneAccess> FColonnes;
    QVector<QVector<TxCelluleAccess>> FLignes;
    QVector<int> FOrdre;
    QVector<int> FCellules;
    qsizetype FRang = -1;
    const QVector<TxCelluleAccess>* FLigne = nullptr;
};

QString ExpressionJet(const TxRequeteAccess::TxElement& e)
{
    switch (e.Fonction) {
    case TxRequeteAccess::fMin:
        return QStringLiteral("MIN(%1)").arg(Crochets(e.Colonne));
    case TxRequeteAccess::fMax:
        return QStringLiteral("MAX(%1)").arg(Crochets(e.Colonne));
    case TxRequeteAccess::fCompte:
        return QStringLiteral("COUNT(%1)").arg(e.Colonne.isEmpty() ? QStringLiteral("*") : Crochets(e.Colonne));
    default:
        return Crochets(e.Colonne);
    }
}

} // namespace

TxRequeteAccess::TxRequeteAccess(QString table) : FTable(std::move(table)) {}

TxRequeteAccess& TxRequeteAccess::Colonnes(const QStringList& noms)
{
    // Elements add up over calls, and their order is the order of the result columns. Names are
    // not checked here but in Executer.
    for (const QString& n : noms)
        FElements.append({fColonne, n, {}});
    return *this;
}

TxRequeteAccess& TxRequeteAccess::Min(const QString& colonne, const QString& alias)
{
    FElements.append({fMin, colonne, alias});
    return *this;
}

TxRequeteAccess& TxRequeteAccess::Max(const QString& colonne, const QString& alias)
{
    FElements.append({fMax, colonne, alias});
    return *this;
}

TxRequeteAccess& TxRequeteAccess::Compter(const QString& colonne, const QString& alias)
{
    // An empty column name stands for COUNT(*), which counts rows; with a name, only rows where
    // that column is not NULL count.
    FElements.append({fCompte, colonne, alias});
    return *this;
}

TxRequeteAccess& TxRequeteAccess::NonNul(const QString& colonne)
{
    FConditions.append({colonne, false, {}});
    return *this;
}

TxRequeteAccess& TxRequeteAccess::DepuisLe(const QString& colonne, DateHeure jour)
{
    // Conditions are joined by AND. This one also drops rows where the column is NULL, so NonNul
    // need not be added for it.
    FConditions.append({colonne, true, jour});
    return *this;
}

TxRequeteAccess& TxRequeteAccess::Grouper(const QStringList& cles)
{
    FGroupes += cles;
    return *this;
}

TxRequeteAccess& TxRequeteAccess::Trier(const QStringList& cles)
{
    FTri += cles;
    return *this;
}

TxRequeteAccess& TxRequeteAccess::Premieres(int n)
{
    // Replaces an earlier count, unlike the lists above; zero or less means no limit.
    FPremieres = n;
    return *this;
}

QString TxRequeteAccess::Jet() const
{
    // Clauses come out in the order SQL wants, whatever the order of the calls that built the
    // query.
    QString s = QStringLiteral("SELECT ");
    if (FPremieres > 0)
        s += QStringLiteral("TOP %1 ").arg(FPremieres);
    if (FElements.isEmpty())
        s += QLatin1Char('*');
    else {
        QStringList items;
        for (const TxElement& e : FElements)
            items << (e.Alias.isEmpty() ? ExpressionJet(e) : ExpressionJet(e) + QStringLiteral(" AS ") + e.Alias);
        s += items.join(QStringLiteral(", "));
    }
    s += QStringLiteral(" FROM ") + Crochets(FTable);
    QStringList conditions;
    for (const TxCondition& c : FConditions) {
        if (!c.Depuis)
            conditions << Crochets(c.Colonne) + QStringLiteral(" IS NOT NULL");
        else {
            const QDateTime dt = c.Jour.VersDateHeure();
            // Jet reads a date between # signs as month first, whatever the user's locale: 5 March
            // 2024 is written #03/05/2024#. Without an AM/PM mark in the format, hh gives hours
            // from 0 to 23.
            const QString format = c.Jour.AUneHeure() ? QStringLiteral("MM/dd/yyyy hh:mm:ss") : QStringLiteral("MM/dd/yyyy");
            conditions << Crochets(c.Colonne) + QStringLiteral(" >= #") + dt.toString(format) + QLatin1Char('#');
        }
    }
    if (!conditions.isEmpty())
        s += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!FGroupes.isEmpty())
        s += QStringLiteral(" GROUP BY ") + Liste(FGroupes);
    if (!FTri.isEmpty())
        s += QStringLiteral(" ORDER BY ") + Liste(FTri);
    return s;
}

std::unique_ptr<IxCurseurAccess> TxRequeteAccess::Executer(IxBaseAccess& base) const
{
    // All names and rules are checked against this definition before Parcourir is called, so a bad
    // query throws before any row is read.
    const QVector<TxColonneAccess> source = base.Colonnes(FTable);
    auto indice = [&](const QString& nom) {
        for (int i = 0; i < source.size(); ++i)
            if (source[i].Nom.compare(nom, Qt::CaseInsensitive) == 0)
                return i;
        throw EAccess(QStringLiteral("La colonne « %1 » est absente de la table %2.").arg(nom, FTable));
    };
    // Sort and grouping keys go through here, so that a memo or object column is refused for both.
    auto cleCourte = [&](const QString& nom) {
        const int i = indice(nom);
        if (EstLongue(source[i].Categorie))
            throw EAccess(QStringLiteral("Tri ou regroupement impossible sur la colonne longue « %1 ».").arg(source[i].Nom));
        return i;
    };

    // Result columns and where they come from.
    QVector<TxColonneAccess> colonnes;
    QVector<int> origines; // source index, -1 for COUNT(*)
    const bool agregats = std::any_of(FElements.begin(), FElements.end(), [](const TxElement& e) { return e.Fonction != fColonne; });
    // A single aggregate is enough to make the query grouped, even without GROUP BY: the whole
    // table is then one group.
    const bool groupe = agregats || !FGroupes.isEmpty();
    if (FElements.isEmpty()) {
        if (groupe)
            throw EAccess(QStringLiteral("Une requête regroupée ne peut pas choisir ses colonnes par *."));
        colonnes = source;
        for (int i = 0; i < source.size(); ++i)
            origines << i;
    }
    int expressions = 0;
    for (const TxElement& e : FElements) {
        const int i = e.Colonne.isEmpty() ? -1 : indice(e.Colonne);
        TxColonneAccess c;
        if (e.Fonction == fColonne) {
            c = source[i];
            // Without this check the column would silently show the value of one row of the group,
            // picked by reading order.
            if (groupe && !FGroupes.contains(e.Colonne, Qt::CaseInsensitive))
                throw EAccess(QStringLiteral("La colonne « %1 » n'est ni regroupée ni agrégée.").arg(source[i].Nom));
        } else {
            // The number counts aggregates, including those with an alias: an aliased MIN followed
            // by a plain COUNT gives the latter the name Expr1001.
            c.Nom = QStringLiteral("Expr%1").arg(1000 + expressions++);
            // A count is a whole number whatever it counts; MIN and MAX give back a cell of the
            // source column, so they keep its category.
            c.Categorie = e.Fonction == fCompte ? caEntier : source[i].Categorie;
        }
        if (!e.Alias.isEmpty())
            c.Nom = e.Alias;
        colonnes << c;
        origines << i;
    }
    QVector<int> groupes, tri;
    for (const QString& g : FGroupes)
        groupes << cleCourte(g);
    for (const QString& t : FTri) {
        // Groups are sorted by the keys of their first row, which stand for the whole group only
        // when the sort column is itself a grouping key.
        if (groupe && !FGroupes.contains(t, Qt::CaseInsensitive))
            throw EAccess(QStringLiteral("La colonne « %1 » n'est ni regroupée ni agrégée.").arg(t));
        tri << cleCourte(t);
    }
    struct TxTest {
        int Colonne;
        bool Depuis;
        double Jours;
    };
    QVector<TxTest> tests;
    for (const TxCondition& c : FConditions) {
        const int i = indice(c.Colonne);
        const TxCategorieAccess cat = source[i].Categorie;
        // The comparison is made on Nombre as a count of days, which a text, for one, does not
        // fill.
        if (c.Depuis && cat != caDate && cat != caEntier && cat != caDecimal)
            throw EAccess(QStringLiteral("Type de données incompatible dans l'expression du critère (colonne « %1 »).").arg(source[i].Nom));
        tests.append({i, c.Depuis, c.Jour.Jours()});
    }
    std::function<bool(const IxCurseurAccess&)> garder;
    // The tests are captured by value because the filter may live on in the returned cursor after
    // Executer has ended. With no condition garder stays empty, and callers test for that.
    if (!tests.isEmpty())
        garder = [tests](const IxCurseurAccess& c) {
            for (const TxTest& t : tests) {
                const TxCelluleAccess& v = c.Cellule(t.Colonne);
                // NULL fails both kinds of condition, as in SQL. Written as a negated >=, the test
                // would also turn away a NaN.
                if (v.Nul || (t.Depuis && !(v.Nombre >= t.Jours)))
                    return false;
            }
            return true;
        };

    std::unique_ptr<IxCurseurAccess> lecture = base.Parcourir(FTable);
    // Nothing here needs the whole table, so rows stay in the source cursor and a TOP stops the
    // reading early. With no sort there are no ties to keep: TOP gives exactly the first rows that
    // pass.
    if (!groupe && tri.isEmpty()) {
        if (FElements.isEmpty() && tests.isEmpty() && FPremieres <= 0)
            return lecture; // the table as it is
        return std::make_unique<TxCurseurFiltre>(std::move(lecture), colonnes, origines, garder, FPremieres);
    }

    // Read what the result needs: its columns, then its keys.
    TxLignes lignes;
    const QVector<int> cles = groupes + tri; // grouping keys, then sort keys
    const int nbGroupes = int(groupes.size());
    lignes.NbCles = int(cles.size());
    auto comparerTri = [&](int a, int b) {
        // Sort keys sit after the grouping keys, hence the range starting at nbGroupes. Without
        // ORDER BY, groups come in the order of their grouping keys.
        return tri.isEmpty() ? lignes.Comparer(a, b, 0, nbGroupes) : lignes.Comparer(a, b, nbGroupes, lignes.NbCles);
    };
    // The engine keeps the rows tied with the last one of a TOP under ORDER BY.
    auto couper = [&](QVector<int>& o, auto premiere) {
        if (FPremieres <= 0 || o.size() <= FPremieres)
            return;
        qsizetype n = FPremieres;
        while (!tri.isEmpty() && n < o.size() && comparerTri(premiere(o[n - 1]), premiere(o[n])) == 0)
            ++n;
        o.resize(n);
    };
    QVector<int> lues; // source columns kept per row
    auto garde = [&](int i) {
        // Each source column is kept once, even if it is selected and is also a key; the -1 of
        // COUNT(*) needs no cell.
        if (i >= 0 && !lues.contains(i))
            lues << i;
    };
    for (int i : origines)
        garde(i);
    for (int i : cles)
        garde(i);
    while (lecture->Suivant()) {
        // Rows are filtered before their cells are copied, so the refused ones cost no memory. The
        // filter must run on the cursor, as it uses source column numbers and may test a column
        // that is not kept.
        if (garder && !garder(*lecture))
            continue;
        QVector<TxCelluleAccess> l;
        l.reserve(lues.size());
        for (int i : lues)
            l << lecture->Cellule(i);
        lignes.Cellules << std::move(l);
        for (int i : cles)
            lignes.Cles << TxCle::De(lecture->Cellule(i), source[i].Categorie);
    }
    // Cells and keys have been copied by now, so the source cursor can be released before the
    // sort.
    lecture.reset();
    // If column 1 was kept first and column 0 second, lues is {1, 0} and versLu gives place 0 for
    // column 1 and place 1 for column 0. Columns not read stay at -1.
    QVector<int> versLu(source.size(), -1); // source column to its place in a row read
    for (int k = 0; k < lues.size(); ++k)
        versLu[lues[k]] = k;
    auto rangLu = [&](int i) { return versLu[i]; };

    QVector<int> ordre; // rows (or first rows of groups) in result order
    QVector<QVector<TxCelluleAccess>> resultat;
    if (!groupe) {
        // The first two keys travel with their row: comparisons read them
        // in place, without a look into the table of keys.
        constexpr int EnLigne = 2;
        const int enLigne = std::min(lignes.NbCles, EnLigne);
        struct TxEntree {
            int Ligne;
            TxCle Cles[EnLigne];
        };
        std::vector<TxEntree> entrees(size_t(lignes.Cellules.size()));
        for (int r = 0; r < lignes.Cellules.size(); ++r) {
            entrees[size_t(r)].Ligne = r;
            // The move empties these slots of lignes.Cles. From here on the first enLigne keys may
            // be compared only through the entries, so comparerTri and couper, which read the
            // table, must not be used on this path.
            for (int k = 0; k < enLigne; ++k)
                entrees[size_t(r)].Cles[k] = std::move(lignes.Cles[r * lignes.NbCles + k]);
        }
        auto comparer = [&](const TxEntree& a, const TxEntree& b) {
            for (int k = 0; k < enLigne; ++k)
                if (const int c = Comparer(a.Cles[k], b.Cles[k]))
                    return c;
            // Keys from the third on are still in the table; with one or two keys the range is
            // empty and the result is 0.
            return lignes.Comparer(a.Ligne, b.Ligne, enLigne, lignes.NbCles);
        };
        // Stable, so rows with equal keys stay in the order the table gave them.
        std::stable_sort(entrees.begin(), entrees.end(), [&](const TxEntree& a, const TxEntree& b) { return comparer(a, b) < 0; });
        if (FPremieres > 0 && entrees.size() > size_t(FPremieres)) {
            size_t n = size_t(FPremieres);
            while (n < entrees.size() && comparer(entrees[n - 1], entrees[n]) == 0)
                ++n; // the engine keeps the rows tied with the last one
            entrees.resize(n);
        }
        ordre.resize(qsizetype(entrees.size()));
        for (size_t k = 0; k < entrees.size(); ++k)
            ordre[qsizetype(k)] = entrees[k].Ligne;
        entrees.clear();
        QVector<int> cellules;
        for (int i : origines)
            cellules << rangLu(i);
        return std::make_unique<TxCurseurRangs>(colonnes, std::move(lignes.Cellules), std::move(ordre), std::move(cellules));
    }

    // Groups: one per distinct key (texts ignoring case), in key order; the
    // plain columns show the group's first row.
    struct TxGroupe {
        // Number of the first row read for the group, or -1 for a group without rows.
        int Premiere;
        QVector<int> Lignes;
    };
    QVector<TxGroupe> liste;
    QHash<QString, int> parCle;
    for (int r = 0; r < lignes.Cellules.size(); ++r) {
        QString cle;
        for (int k = 0; k < nbGroupes; ++k) {
            const TxCle& c = lignes.Cles[r * lignes.NbCles + k];
            // Marks 1 and 2 keep NULL apart from zero and from an empty text, and 0x1f closes each
            // key. The text Abc gives 0x02, 0, 0x03, abc, 0x1f. Seventeen digits are enough to
            // tell any two different doubles apart, so close numbers do not fall into one group.
            cle += c.Nul ? QStringLiteral("\x01") : QStringLiteral("\x02") + QString::number(c.Nombre, 'g', 17) + QLatin1Char('\x03') + c.Texte;
            cle += QLatin1Char('\x1f');
        }
        auto it = parCle.constFind(cle);
        if (it == parCle.constEnd()) {
            // The hash holds the group's place in liste, not the group itself, so it stays right
            // when liste grows and moves its items.
            it = parCle.insert(cle, int(liste.size()));
            liste.append(TxGroupe{r, {}});
        }
        liste[*it].Lignes << r;
    }
    // The -1 is never used as a row number: without grouping keys, plain columns and sort keys
    // have been refused above, and the sort is skipped. With grouping keys, an empty table gives
    // no row at all.
    if (groupes.isEmpty() && liste.isEmpty())
        liste.append(TxGroupe{-1, {}}); // aggregates over no row still give one row
    ordre.resize(liste.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    if (!groupes.isEmpty())
        std::stable_sort(ordre.begin(), ordre.end(),
                         [&](int a, int b) { return comparerTri(liste[a].Premiere, liste[b].Premiere) < 0; });
    // The cut comes after the sort and before the aggregates are worked out, so groups left out by
    // TOP cost no further work.
    couper(ordre, [&](int g) { return liste[g].Premiere; });
    for (int g : ordre) {
        const TxGroupe& groupeCourant = liste[g];
        QVector<TxCelluleAccess> l;
        for (int e = 0; e < colonnes.size(); ++e) {
            // FElements, origines and colonnes run in step here, since a grouped query with an
            // empty element list was refused above.
            const TxElement& el = FElements[e];
            const int i = origines[e];
            if (el.Fonction == fColonne) {
                l << lignes.Cellules[groupeCourant.Premiere][rangLu(i)];
                continue;
            }
            if (el.Fonction == fCompte) {
                qsizetype n = 0;
                for (int r : groupeCourant.Lignes)
                    if (i < 0 || !lignes.Cellules[r][rangLu(i)].Nul)
                        ++n;
                l << TxCelluleAccess::DeNombre(double(n));
                continue;
            }
            const TxCelluleAccess* retenue = nullptr;
            TxCle cleRetenue;
            for (int r : groupeCourant.Lignes) {
                const TxCelluleAccess& v = lignes.Cellules[r][rangLu(i)];
                // NULL sorts first in Comparer, so without this skip it would win each MIN; a
                // group holding only NULLs gives a NULL cell.
                if (v.Nul)
                    continue;
                const TxCle k = TxCle::De(v, source[i].Categorie);
                const int c = retenue ? Comparer(k, cleRetenue) : 0;
                // Strict comparison keeps the first of equal cells: where abc is read before ABC,
                // abc is the text returned.
                if (!retenue || (el.Fonction == fMin ? c < 0 : c > 0)) {
                    retenue = &v;
                    cleRetenue = k;
                }
            }
            l << (retenue ? *retenue : TxCelluleAccess());
        }
        resultat << std::move(l);
    }
    // The result rows were built in final order with one cell per column, so both maps are the
    // identity: 0, 1, 2 and so on.
    QVector<int> rangs(resultat.size()), cellules(colonnes.size());
    std::iota(rangs.begin(), rangs.end(), 0);
    std::iota(cellules.begin(), cellules.end(), 0);
    return std::make_unique<TxCurseurRangs>(colonnes, std::move(resultat), std::move(rangs), std::move(cellules));
}

} // namespace zov
