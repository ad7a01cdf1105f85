/*
 * Quotes and unquotes SQL names, reads the sort columns back out of a SELECT, compares values as
 * they come from the database, and picks the foreign key that leads to a master table. The
 * functions are stateless and report a doubtful case by an empty list, scInconnue or -1 rather
 * than by an exception of their own. ColonnesDeTri relies on SansGuillemets and EstIdentifiant to
 * accept a name, and CleEtrangereDuMaitre on MemesNomsColonnes to match keys.
 */
#include "report/sources/NomsSql.h"

#include "core/Types.h"

#include <algorithm>
#include <cmath>

namespace zov::report {

namespace {

bool EstLettreAscii(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

int32_t ComparerTolerant(double x, double y)
{
    // The tolerance grows with the smaller magnitude but never drops under 1e-12: around 1000000
    // it is about 0.000001, while between 0 and a tiny value the floor applies.
    const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(x), std::fabs(y)));
    if (std::fabs(x - y) <= tolerance)
        return 0;
    return x < y ? -1 : 1;
}

} // namespace

QString CleNomEnClair(const QString& table, const QString& champ)
{
    return SansAccents(Rogner(table)) + u'|' + SansAccents(Rogner(champ));
}

QString SansGuillemets(const QString& nom)
{
    const QString t = Rogner(nom);
    // The size test keeps a lone quote from being taken as both the opening and the closing one.
    if (t.size() > 1 && t.startsWith(u'"') && t.endsWith(u'"'))
        return t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return t;
}

QString EntreGuillemets(const QString& nom)
{
    return u'"' + QString(nom).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

bool EstIdentifiant(const QString& texte)
{
    if (texte.isEmpty())
        return false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        const bool ok = EstLettreAscii(c) || c == u'_' || c == u'$' || (i > 0 && c >= u'0' && c <= u'9');
        if (!ok)
            return false;
    }
    return true;
}

QString ClauseOrdre(const QStringList& noms)
{
    if (noms.isEmpty())
        return {};
    QStringList cites;
    for (const QString& n : noms)
        cites << EntreGuillemets(n);
    return QStringLiteral(" ORDER BY ") + cites.join(QStringLiteral(", "));
}

// One pass finds the last ORDER at depth zero, then the text after it is cut at commas. A single
// unusable piece empties the whole result, so a caller never gets part of a sort. Directions are
// not reported: "ORDER BY T.NOM DESC, VILLE" gives NOM and VILLE.
QStringList ColonnesDeTri(const QString& sql)
{
    bool guillemets = false, apostrophes = false;
    int profondeur = 0;
    qsizetype dernier = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // A doubled quote inside a name flips the flag twice and so leaves the state as it was. A
        // quote of the other kind is plain text while one kind is open.
        if (c == u'"' && !apostrophes) {
            guillemets = !guillemets;
            continue;
        }
        if (c == u'\'' && !guillemets) {
            apostrophes = !apostrophes;
            continue;
        }
        if (guillemets || apostrophes)
            continue;
        if (c == u'(')
            ++profondeur;
        else if (c == u')')
            --profondeur;
        else if (profondeur == 0 && (i == 0 || sql[i - 1].unicode() <= u' ') &&
                 QStringView(sql).mid(i, 5).compare(QLatin1String("ORDER"), Qt::CaseInsensitive) == 0)
            dernier = i;
    }
    // No ORDER stands outside quotes and parentheses.
    if (dernier < 0)
        return {};
    QString reste = sql.mid(dernier + 5);
    qsizetype k = 0;
    while (k < reste.size() && reste[k].unicode() <= u' ')
        ++k;
    reste = reste.mid(k);
    if (!reste.startsWith(QLatin1String("BY"), Qt::CaseInsensitive))
        return {};
    QStringList r;
    for (const QString& piece : reste.mid(2).split(u',')) {
        QString morceau = Rogner(piece);
        for (QChar& c : morceau)
            if (c == u'\t' || c == u'\r' || c == u'\n')
                c = u' ';
        // Only the first word is kept, which drops ASC or DESC. A quoted name holding a space is
        // cut here, fails the identifier test below and empties the result.
        const QStringList parts = morceau.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return {};
        QString nom = parts.first();
        const qsizetype point = nom.lastIndexOf(u'.');
        if (point >= 0)
            nom = nom.mid(point + 1);
        nom = SansGuillemets(nom);
        // Rejects a position such as "2" and a call such as "UPPER(NOM)".
        if (!EstIdentifiant(nom))
            return {};
        r << nom;
    }
    return r;
}

TxSorteChamp SorteDeTypeFirebird(int32_t type, int32_t sousType)
{
    switch (type) {
    case 7: case 8: case 9: case 10: case 11: case 16: case 24: case 25: case 26: case 27:
        return scNombre;
    case 12: case 13: case 28: case 29: case 35:
        return scDate;
    case 23:
        return scBooleen;
    case 14: case 15: case 37: case 40:
        return scTexte;
    case 261:
        // The sub-type matters for this type alone: 1 is read as text, the others as an image.
        return sousType == 1 ? scTexte : scImage;
    default:
        return scInconnue;
    }
}

int32_t ComparerValeurLue(const TxValeur& a, const TxValeur& b)
{
    // One number is enough to compare as numbers; the other side is then converted by EnNombre.
    if (a.Sorte == svNombre || b.Sorte == svNombre)
        return ComparerTolerant(a.EnNombre(), b.EnNombre());
    const QString ta = a.EnTexte(), tb = b.EnTexte();
    DateHeure da, db;
    // Both texts must read as dates; otherwise the pair is compared as text.
    if (TexteEnDate(ta, da) && TexteEnDate(tb, db))
        return ComparerTolerant(da.Jours(), db.Jours());
    const QString pa = SansAccents(ta), pb = SansAccents(tb);
    const auto haut = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
    };
    const qsizetype n = std::min(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = haut(pa[i]), y = haut(pb[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal beginning the shorter text comes first: "ABC" before "abcd".
    return pa.size() < pb.size() ? -1 : pa.size() > pb.size() ? 1 : 0;
}

bool EstDateIso(const QString& t)
{
    // The length test comes first because it guards the indexes. Only the shape is checked, so
    // month and day may be out of range.
    return t.size() >= 10 && t[0] >= u'0' && t[0] <= u'9' && t[4] == u'-' && t[7] == u'-';
}

bool MemesNomsColonnes(const QStringList& a, const QStringList& b)
{
    // Two empty lists do not match, so a table without key columns never satisfies the first rule
    // of CleEtrangereDuMaitre.
    if (a.isEmpty() || a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (qsizetype k = 0; k < a[i].size(); ++k) {
            const auto haut = [](QChar c) {
                const char16_t u = c.unicode();
                return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
            };
            if (haut(a[i][k]) != haut(b[i][k]))
                return false;
        }
    }
    return true;
}

// The rules go from strongest to weakest and the first that answers wins. With child key ID_PIECE
// and foreign keys on ID_TIERS and ID_PIECE, the second is chosen and 1 is returned.
int32_t CleEtrangereDuMaitre(const QVector<TxCleEtrangere>& cles, const QStringList& colonnes)
{
    for (qsizetype i = 0; i < cles.size(); ++i)
        if (MemesNomsColonnes(cles[i].Filles, colonnes))
            return int32_t(i);
    if (cles.size() == 1)
        return 0;
    int32_t trouvee = -1;
    for (qsizetype i = 0; i < cles.size(); ++i) {
        if (MemesNomsColonnes(cles[i].Filles, cles[i].Meres)) {
            // A second candidate makes the choice ambiguous, so none is returned.
            if (trouvee >= 0)
                return -1;
            trouvee = int32_t(i);
        }
    }
    return trouvee;
}

QString TexteClesEtrangeres(const QVector<TxCleEtrangere>& cles)
{
    QStringList r;
    for (const TxCleEtrangere& c : cles)
        r << c.Nom + QStringLiteral(" (") + c.Filles.join(QStringLiteral(", ")) + u')';
    return r.join(QStringLiteral(", "));
}

} // namespace zov::report
