/*
 * Turns the text of a small SELECT into a table name, conditions and sort keys, then picks the
 * rows of an in-memory table that meet those conditions. The constructor cuts the text into tokens
 * closed by a jsFin mark; Lier must come before Analyser when the text holds "?" marks; Analyser
 * then walks the tokens with one shared cursor, FPosition. Each Lire method expects the cursor on
 * its first token and leaves it just past its last. LignesRetenues applies the conditions alone:
 * the sort keys are left to its caller.
 */
#include "report/sources/AnalyseSql.h"

#include "core/Format.h"

#include <QLocale>

#include <cmath>

namespace zov::report {

namespace {

QString Texte(const char* t) { return QString::fromUtf8(t); }

} // namespace

// Puts the whole query after the reason. It never returns, and callers count on that: LireValeur,
// for one, has no other way out when it finds no value. The constructor may call it because FSql
// is set before the scan starts.
void TxAnalyseSql::Refuser(const QString& raison) const
{
    throw ExReport(QStringLiteral("Requête non comprise : %1 — %2").arg(raison, FSql));
}

TxAnalyseSql::TxAnalyseSql(const QString& sql) : FSql(sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            // A doubled quote stands for one quote inside the string: 'l''an' gives l'an. The
            // token keeps the text without its outer quotes, so its sort alone tells it from a
            // word.
            QString t;
            qsizetype j = i + 1;
            bool fermee = false;
            while (j < n) {
                if (sql[j] == u'\'') {
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        t += u'\'';
                        j += 2;
                        continue;
                    }
                    fermee = true;
                    break;
                }
                t += sql[j++];
            }
            if (!fermee)
                Refuser(Texte("chaîne non fermée"));
            FJetons.append({jsChaine, t});
            i = j + 1;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            FJetons.append({jsMot, sql.mid(i, j - i)});
            i = j;
        } else if (c == u'[') {
            // Brackets let a name hold spaces: [Code client] gives the single word Code client.
            const qsizetype fin = sql.indexOf(u']', i + 1);
            FJetons.append({jsMot, sql.mid(i + 1, fin < 0 ? -1 : fin - i - 1)});
            i = fin < 0 ? n : fin + 1;
        } else if (c.isDigit() || (c == u'-' && i + 1 < n && sql[i + 1].isDigit())) {
            // A minus directly before a digit belongs to the number, as no arithmetic is read
            // here. Points are taken without counting them, so 1.2.3 is one token, which
            // LireValeur refuses.
            qsizetype j = i + 1;
            while (j < n && (sql[j].isDigit() || sql[j] == u'.'))
                ++j;
            FJetons.append({jsNombre, sql.mid(i, j - i)});
            i = j;
        } else if ((c == u'<' || c == u'>') && i + 1 < n &&
                   (sql[i + 1] == u'=' || (c == u'<' && sql[i + 1] == u'>'))) {
            // "<=" and ">=" are kept whole although no condition accepts them, so that the refusal
            // in LireCondition quotes the operator as it was written.
            FJetons.append({jsSigne, sql.mid(i, 2)});
            i += 2;
        } else {
            FJetons.append({jsSigne, QString(c)});
            ++i;
        }
    }
    // The closing mark is present even for an empty text. Jeton, Avancer and the loops that look
    // for jsFin all rely on it.
    FJetons.append({jsFin, QString()});
}

// Counts the marks before changing anything, so a refused call leaves the tokens as they were. A
// "?" inside a string is part of a jsChaine token and does not count. Marks already bound are no
// longer signs, so a second call counts none and accepts only an empty list.
void TxAnalyseSql::Lier(const TxValeurs& valeurs)
{
    int32_t marques = 0;
    for (const TxJetonSql& j : FJetons)
        marques += j.Sorte == jsSigne && j.Texte == u"?";
    if (marques != valeurs.size())
        Refuser(QStringLiteral("%1 pour %2")
                    .arg(Denombrer(marques, QStringLiteral("%d paramètre ?"), QStringLiteral("%d paramètres ?")).Texte(),
                         Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")).Texte()));
    int32_t k = 0;
    for (TxJetonSql& j : FJetons) {
        if (j.Sorte == jsSigne && j.Texte == u"?") {
            j.Sorte = jsParametre;
            // Numbers follow the order in the text: in "A = ? AND B = ?", B gets number 1 and so
            // the second value.
            j.Texte = QString::number(k++);
        }
    }
    FValeurs = valeurs;
}

// Stays on the last token once there, so the cursor never leaves the list and Jeton can index it
// without a test.
void TxAnalyseSql::Avancer()
{
    if (FPosition + 1 < FJetons.size())
        ++FPosition;
}

// The sort is tested as well as the text, so the string 'FROM' is not taken for the keyword.
bool TxAnalyseSql::EstMotCle(const char* mot) const
{
    return Jeton().Sorte == jsMot && Jeton().Texte.compare(QLatin1String(mot), Qt::CaseInsensitive) == 0;
}

bool TxAnalyseSql::EstSigne(const char* signe) const
{
    return Jeton().Sorte == jsSigne && Jeton().Texte == QLatin1String(signe);
}

// Keeps only the last part of a qualified name: T.Code gives Code. The qualifier is not compared
// with the table.
QString TxAnalyseSql::LireChamp()
{
    if (Jeton().Sorte != jsMot)
        Refuser(QStringLiteral("nom de champ attendu, trouvé \"%1\"").arg(Jeton().Texte));
    QString nom = Jeton().Texte;
    Avancer();
    while (EstSigne(".")) {
        Avancer();
        if (Jeton().Sorte != jsMot)
            Refuser(Texte("nom de champ attendu après le point"));
        nom = Jeton().Texte;
        Avancer();
    }
    return nom;
}

TxValeur TxAnalyseSql::LireValeur()
{
    const TxJetonSql j = Jeton();
    TxValeur v;
    if (j.Sorte == jsChaine) {
        v = TxValeur::DeTexte(j.Texte);
    } else if (j.Sorte == jsNombre) {
        bool ok = false;
        // The C locale makes the point the decimal mark whatever the user's settings.
        const double x = QLocale::c().toDouble(j.Texte, &ok);
        // Two points make no number: said as a missing value, not a crash.
        if (!ok || !std::isfinite(x))
            Refuser(QStringLiteral("valeur attendue, trouvé \"%1\"").arg(j.Texte));
        v = TxValeur::DeNombre(x);
    } else if (j.Sorte == jsParametre) {
        // The token's text is the index written by Lier. A "?" that was never bound is still a
        // jsSigne and ends in the refusal below.
        v = FValeurs.value(j.Texte.toInt());
    } else if (EstMotCle("NULL")) {
        v = TxValeur::Vide();
    } else {
        Refuser(QStringLiteral("valeur attendue, trouvé \"%1\"").arg(j.Texte));
    }
    Avancer();
    return v;
}

// Returns a condition with at least one value, which LignesRetenues needs since it reads the first
// one untested. LIKE and IN are stored in capitals however they were typed, because the operator
// is later compared exactly.
TxConditionSql TxAnalyseSql::LireCondition()
{
    TxConditionSql c;
    c.Champ = LireChamp();
    if (EstSigne("=") || EstSigne("<>")) {
        c.Operateur = Jeton().Texte;
        Avancer();
        c.Valeurs << LireValeur();
    } else if (EstMotCle("LIKE")) {
        c.Operateur = QStringLiteral("LIKE");
        Avancer();
        c.Valeurs << LireValeur();
    } else if (EstMotCle("IN")) {
        c.Operateur = QStringLiteral("IN");
        Avancer();
        if (!EstSigne("("))
            Refuser(Texte("parenthèse attendue après IN"));
        Avancer();
        c.Valeurs << LireValeur();
        while (EstSigne(",")) {
            Avancer();
            c.Valeurs << LireValeur();
        }
        if (!EstSigne(")"))
            Refuser(Texte("parenthèse fermante attendue après IN"));
        Avancer();
    } else {
        Refuser(QStringLiteral("opérateur inconnu \"%1\" (=, <>, IN, Like)").arg(Jeton().Texte));
    }
    return c;
}

TxRequeteSql TxAnalyseSql::Analyser()
{
    // Starting again from the first token lets the same object be analysed more than once.
    FPosition = 0;
    TxRequeteSql r;
    if (!EstMotCle("SELECT"))
        Refuser(QStringLiteral("%1 attendu, trouvé \"%2\"").arg(QStringLiteral("SELECT"), Jeton().Texte));
    // The selected columns are passed over unread, up to the first FROM.
    while (!EstMotCle("FROM")) {
        if (Jeton().Sorte == jsFin)
            Refuser(Texte("FROM absent"));
        Avancer();
    }
    Avancer();
    // Joins may open with parentheses before the first table, as in "FROM (A INNER JOIN B ...)".
    while (EstSigne("("))
        Avancer();
    if (Jeton().Sorte != jsMot)
        Refuser(Texte("nom de table attendu après FROM"));
    r.Table = Jeton().Texte;
    Avancer();
    const auto cheminEnCours = [&] { return EstSigne(".") || EstSigne(":") || EstSigne("\\") || EstSigne("/"); };
    // A table may follow the path of its database. Each word after a run of separators replaces
    // the one before: C:\d\base.mdb.T passes through C, d, base and mdb, and ends with T.
    while (cheminEnCours()) {
        while (cheminEnCours())
            Avancer();
        // A path that ends on a separator would otherwise take the next keyword for the table
        // name.
        if (Jeton().Sorte != jsMot || EstMotCle("WHERE") || EstMotCle("ORDER") || EstMotCle("IN"))
            Refuser(Texte("nom de table attendu après le chemin de la base"));
        r.Table = Jeton().Texte;
        Avancer();
    }
    // The form "FROM T IN 'path'" names another database; both tokens are passed over. Reading one
    // token ahead stays in range because jsFin follows any word.
    if (EstMotCle("IN") && FJetons[FPosition + 1].Sorte == jsChaine) {
        Avancer();
        Avancer();
    }
    // Aliases and joins are passed over up to WHERE or ORDER outside parentheses. The level may
    // fall below zero, since the "(" before the table name was not counted: in "FROM (A JOIN B ON
    // ...) WHERE" it is -1 at WHERE, hence the test on <= 0.
    int niveau = 0;
    while (Jeton().Sorte != jsFin && !(niveau <= 0 && (EstMotCle("WHERE") || EstMotCle("ORDER")))) {
        if (EstSigne("("))
            ++niveau;
        else if (EstSigne(")"))
            --niveau;
        Avancer();
    }
    if (EstMotCle("WHERE")) {
        Avancer();
        // Parentheses only have to balance, as AND is the sole link and grouping changes nothing.
        // In "((A = 1) AND (B = 2))" the count goes 2, 1, 2, then 0.
        int ouvertes = 0;
        for (;;) {
            while (EstSigne("(")) {
                ++ouvertes;
                Avancer();
            }
            r.Conditions << LireCondition();
            while (ouvertes > 0 && EstSigne(")")) {
                --ouvertes;
                Avancer();
            }
            if (!EstMotCle("AND"))
                break;
            Avancer();
        }
        if (ouvertes > 0)
            Refuser(Texte("parenthèse non fermée dans WHERE"));
        // Closes a parenthesis opened before the table name, as in "FROM (T WHERE A = 1)".
        while (EstSigne(")"))
            Avancer();
    }
    if (EstMotCle("ORDER")) {
        Avancer();
        if (!EstMotCle("BY"))
            Refuser(QStringLiteral("%1 attendu, trouvé \"%2\"").arg(QStringLiteral("BY"), Jeton().Texte));
        Avancer();
        for (;;) {
            r.Tri << LireChamp();
            bool descendant = false;
            if (EstMotCle("DESC")) {
                descendant = true;
                Avancer();
            } else if (EstMotCle("ASC")) {
                Avancer();
            }
            // One entry for each name in Tri, at the same index; without DESC the order is
            // ascending.
            r.Descendants << descendant;
            if (!EstSigne(","))
                break;
            Avancer();
        }
    }
    if (EstSigne(";"))
        Avancer();
    // Whatever is left over is refused rather than ignored. This is where "A = 1 OR B = 2" stops,
    // on the word OR.
    if (Jeton().Sorte != jsFin)
        Refuser(QStringLiteral("\"%1\" inattendu").arg(Jeton().Texte));
    return r;
}

// ---------------------------------------------------------------- evaluation

namespace {

// Iterative wildcard matching: only the last run of wildcards is retried.
bool CorrespondDe(QStringView t, QStringView m)
{
    const auto etoile = [](QChar c) { return c == u'%' || c == u'*'; };
    qsizetype i = 0, j = 0, reprendEn = -1, reprise = 0;
    const qsizetype n = t.size(), k = m.size();
    // Up to i and j, text and pattern agree. On a mismatch the last wildcard run takes one more
    // character: for "aab" against "*ab", the second a fails against b, so matching restarts at
    // index 1 and succeeds.
    while (i < n) {
        if (j < k && etoile(m[j])) {
            while (j < k && etoile(m[j]))
                ++j;
            if (j == k)
                return true;
            reprendEn = j;
            reprise = i;
        } else if (j < k && (m[j] == u'_' || t[i].toUpper() == m[j].toUpper())) {
            ++i;
            ++j;
        } else if (reprendEn >= 0) {
            j = reprendEn;
            i = ++reprise;
        } else {
            return false;
        }
    }
    // The text is used up; only wildcards, which match an empty run, may remain in the pattern.
    while (j < k && etoile(m[j]))
        ++j;
    return j == k;
}

enum TxOperateurCondition : uint8_t { ocEgal, ocDifferent, ocLike, ocIn };

struct TxCondition {
    // Points into the caller's request, which must outlive this structure; it does, as both live
    // within one call of LignesRetenues.
    const TxConditionSql* Source;
    TxOperateurCondition Operateur = ocEgal;
    int32_t Colonne = -2; // -2: not looked up yet
    QVector<bool> DatesTexte; // per value: a text that reads as a date
    QVector<double> Dates;
};

// Compares as dates only when both sides are texts that read as dates, so two spellings of one day
// can be equal; otherwise the general comparison decides. Zero means equal.
int32_t Comparer(const TxValeur& ligne, const TxValeur& valeur, bool dateTexte, double date)
{
    if (dateTexte && ligne.Sorte == svTexte) {
        DateHeure d;
        if (TexteEnDate(ligne.Texte, d)) {
            const double x = d.Jours();
            // The margin absorbs rounding in the conversion to days. For a value near 45000 days
            // it is 4.5e-8 day, about 4 milliseconds.
            const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(x), std::fabs(date)));
            if (std::fabs(x - date) <= tolerance)
                return 0;
            return x < date ? -1 : 1;
        }
    }
    return ComparerValeursVite(ligne, valeur);
}

} // namespace

bool CorrespondLike(const QString& texte, const QString& motif) { return CorrespondDe(texte, motif); }

// Prepares each condition once, then tests the rows one by one and stops at the first condition a
// row fails. An empty table thus returns no row and does not look up a column.
QVector<int32_t> LignesRetenues(const TxRequeteSql& requete, const TxTableMemoire& table)
{
    QVector<TxCondition> conditions;
    for (const TxConditionSql& c : requete.Conditions) {
        TxCondition e;
        e.Source = &c;
        e.Operateur = c.Operateur == u"IN"     ? ocIn
                      : c.Operateur == u"LIKE" ? ocLike
                      : c.Operateur == u"<>"   ? ocDifferent
                                               : ocEgal;
        for (const TxValeur& v : c.Valeurs) {
            DateHeure d;
            const bool date = v.Sorte == svTexte && TexteEnDate(v.Texte, d);
            // Both lists get an entry for each value, date or not, so that index k means the same
            // value in all three lists.
            e.DatesTexte << date;
            e.Dates << d.Jours();
        }
        conditions << e;
    }
    QVector<int32_t> r;
    const QVector<TxValeurs>& lignes = table.Lignes();
    for (qsizetype l = 0; l < lignes.size(); ++l) {
        bool retenue = true;
        for (TxCondition& c : conditions) {
            // The lookup is done by the first row that gets this far, and the result is kept for
            // the following rows.
            if (c.Colonne == -2)
                c.Colonne = table.IndiceChamp(c.Source->Champ);
            if (c.Colonne < 0)
                throw ExReport(QStringLiteral("Champ %1 inconnu dans %2").arg(c.Source->Champ, table.Nom()));
            const TxValeur& v = lignes[l][c.Colonne];
            const TxValeurs& valeurs = c.Source->Valeurs;
            bool vrai = false;
            if (c.Operateur == ocIn) {
                // A null in the list matches nothing, and the search ends at the first equal
                // value.
                for (qsizetype k = 0; k < valeurs.size() && !vrai; ++k)
                    vrai = valeurs[k].Sorte != svVide && Comparer(v, valeurs[k], c.DatesTexte[k], c.Dates[k]) == 0;
            } else if (valeurs[0].Sorte == svVide) {
                // A comparison with null holds for no row, be it "=", "<>" or LIKE.
                vrai = false;
            } else if (c.Operateur == ocLike) {
                vrai = CorrespondDe(v.EnTexte(), valeurs[0].EnTexte());
            } else {
                const bool egal = Comparer(v, valeurs[0], c.DatesTexte[0], c.Dates[0]) == 0;
                vrai = c.Operateur == ocEgal ? egal : !egal;
            }
            if (!vrai) {
                retenue = false;
                break;
            }
        }
        if (retenue)
            r << int32_t(l);
    }
    return r;
}

} // namespace zov::report
