/*
 * Converts the values of the extra fields between three forms: what the user types, the typed
 * QVariant the program holds, and the "ZS_" column of the record. Typed text goes through
 * ValeurSaisie, which parses it, has Controler apply the field's rules and returns the result of
 * Normaliser. Ecrire normalises again before its UPDATE, and the reading methods type each column
 * by its field's kind. Lists of values are paired with lists of fields by index, so both must keep
 * the same order. The last methods build the SQL and the list columns from the same definitions,
 * with column names checked by ColonneSure on the way.
 */
#include "core/Zones.h"
#include "core/ZonesCommun.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// ---------------------------------------------------------------------------
// Text helpers

bool EstVariantTexte(const QVariant& v) { return v.metaType().id() == QMetaType::QString; }

// Zero, false and an empty string are not caught here; ValeurVide adds the blank text case.
bool EstSansValeur(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The shortest decimal form, with the program's decimal comma.
QString NombreCourt(double x)
{
    QString t = QString::number(x, 'f', QLocale::FloatingPointShortest);
    t.replace(u'.', QChar(SeparateurDecimal));
    return t;
}

// A typed number: blanks and no-break spaces (thin ones too) removed, "."
// and "," both the decimal separator.
bool LireNombre(const QString& texte, double& x)
{
    QString t = Rogner(texte);
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.replace(u',', u'.');
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    // By now "1 234,5" has become "1234.5" and passes. "1.234,5" has become "1.234.5" and is
    // refused, since no thousands separator other than a blank is understood; "1,234" therefore
    // reads as 1.234.
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    x = t.toDouble(&ok);
    // The pattern accepts any exponent, so a number too large for a double, such as "1e999", is
    // stopped here.
    return ok && std::isfinite(x);
}

// The short date "jj/mm/aaaa"; "jj/mm/aa" takes the year within fifty years
// of today's, "jj/mm" this year.
bool LireDate(const QString& texte, DateHeure& d)
{
    const QStringList p = Rogner(texte).split(u'/');
    if (p.size() < 2 || p.size() > 3)
        return false;
    static const QRegularExpression chiffres(QStringLiteral("^\\d{1,4}$"));
    // The year starts as the current one, so "jj/mm" leaves it untouched while a third part
    // overwrites it.
    int v[3] = {0, 0, QDate::currentDate().year()};
    for (int i = 0; i < int(p.size()); ++i) {
        const QString x = p[i].trimmed();
        // An empty part fails the pattern, so "12//2024" is refused. Day and month take at most
        // two digits, the year up to four.
        if (!chiffres.match(x).hasMatch() || (i < 2 && x.size() > 2))
            return false;
        v[i] = x.toInt();
        if (i == 2 && x.size() <= 2) {
            // The two digits are placed in the hundred years that start fifty years back. With
            // 2025 as the current year, base is 1975: "80" gives 1980, while "30" first gives
            // 1930, which is below base, and so becomes 2030.
            const int base = QDate::currentDate().year() - 50;
            v[2] += base / 100 * 100;
            if (v[2] < base)
                v[2] += 100;
        } else if (i == 2 && x.size() == 3) {
            // Three digits are neither a short year nor a full one, so they are refused rather
            // than guessed.
            return false;
        }
    }
    const QDate q(v[2], v[1], v[0]);
    // Rejects days the calendar does not have, such as 31/02; the checks above only look at the
    // digits.
    if (!q.isValid())
        return false;
    d = DateHeure::Depuis(q);
    return true;
}

// Expects text already trimmed and in lower case. The translated word is accepted besides the
// fixed list, so what TexteValeur displays can be typed back.
bool EstOui(const QString& l)
{
    static const char* const oui[] = {"oui", "o", "1", "yes", "true", "vrai", "x"};
    if (l == Traduire(QStringLiteral("Oui")).toLower())
        return true;
    return std::any_of(std::begin(oui), std::end(oui), [&](const char* m) { return l == QLatin1String(m); });
}

bool EstNon(const QString& l)
{
    static const char* const non[] = {"non", "n", "0", "no", "false", "faux"};
    if (l == Traduire(QStringLiteral("Non")).toLower())
        return true;
    return std::any_of(std::begin(non), std::end(non), [&](const char* m) { return l == QLatin1String(m); });
}

QString MessageNombre(const TxZone& z) { return Format(Traduire(QStringLiteral("« %s » : un nombre est attendu.")), {z.Libelle}); }
QString MessageDate(const TxZone& z)
{
    return Format(Traduire(QStringLiteral("« %s » : une date est attendue (jj/mm/aaaa).")), {z.Libelle});
}
QString MessageOuiNon(const TxZone& z) { return Format(Traduire(QStringLiteral("« %s » : Oui ou Non.")), {z.Libelle}); }

// Converts a value of any origin for a NOMBRE field; x is only meaningful when the result is true.
// Text follows the typing rules of LireNombre, not QVariant's own conversion, which does not know
// the decimal comma.
bool VersDouble(const QVariant& v, double& x)
{
    const int id = v.metaType().id();
    if (id == QMetaType::QString)
        return LireNombre(v.toString(), x);
    if (id == qMetaTypeId<Monnaie>()) {
        x = v.value<Monnaie>().VersDouble();
        return true;
    }
    // QVariant would turn true into 1; a boolean is not accepted as a number.
    if (id == QMetaType::Bool)
        return false;
    bool ok = false;
    x = v.toDouble(&ok);
    return ok && std::isfinite(x);
}

// Tries the date types first, then text by the rules of LireDate. Any other value that converts to
// a number is handed to DateHeure as its numeric form. An empty DateHeure counts as read, so
// callers test EstVide themselves.
bool VersDate(const QVariant& v, DateHeure& d)
{
    const int id = v.metaType().id();
    if (id == qMetaTypeId<DateHeure>()) {
        d = v.value<DateHeure>();
        return true;
    }
    if (id == QMetaType::QDate) {
        d = DateHeure::Depuis(v.toDate());
        return true;
    }
    if (id == QMetaType::QDateTime) {
        d = DateHeure::Depuis(v.toDateTime());
        return true;
    }
    if (id == QMetaType::QString)
        return LireDate(v.toString(), d);
    if (id == QMetaType::Bool)
        return false;
    bool ok = false;
    const double j = v.toDouble(&ok);
    if (!ok || !std::isfinite(j))
        return false;
    d = DateHeure(j);
    return true;
}

// Text must be one of the known words, whereas a number is true as soon as it is not zero: the
// number 2 gives true, the text "2" is refused. On failure b is left as it was.
bool VersBooleen(const QVariant& v, bool& b)
{
    const int id = v.metaType().id();
    if (id == QMetaType::Bool) {
        b = v.toBool();
        return true;
    }
    if (id == QMetaType::QString) {
        const QString l = Rogner(v.toString()).toLower();
        if (EstOui(l) || EstNon(l)) {
            b = EstOui(l);
            return true;
        }
        return false;
    }
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok)
        return false;
    b = x != 0;
    return true;
}

// Rounds halves away from zero, working on the absolute value so that both signs behave alike. The
// 1e-9 makes up for binary representation: 1.005 * 100 is stored slightly under 100.5 and would
// round down to 1.00, but with the nudge gives 1.01, and -1.005 gives -1.01.
double Arrondir(double x, int decimales)
{
    const double p = std::pow(10.0, decimales);
    const double r = std::floor(std::fabs(x) * p + 0.5 + 1e-9) / p;
    return x < 0 ? -r : r;
}

QString PremiereMajuscule(const QString& t)
{
    if (t.isEmpty())
        return t;
    // A character outside the basic plane takes two UTF-16 units; cutting between them would break
    // it.
    const qsizetype n = t[0].isHighSurrogate() && t.size() > 1 ? 2 : 1;
    return QLocale().toUpper(t.left(n)) + t.mid(n);
}

} // namespace

// ---------------------------------------------------------------------------
// Values

QVariant TxZones::Valeur(const TxValeursZones& valeurs, const QString& nom)
{
    for (const TxValeurZone& v : valeurs)
        if (v.Nom.compare(nom, Qt::CaseInsensitive) == 0)
            return v.Valeur;
    // A name that is absent reads as an invalid QVariant, the same as a field without a value.
    return QVariant();
}

void TxZones::PoserValeur(TxValeursZones& valeurs, const QString& nom, const QVariant& valeur)
{
    for (TxValeurZone& v : valeurs)
        if (v.Nom.compare(nom, Qt::CaseInsensitive) == 0) {
            // Replaces the value in place: the entry keeps its position and the spelling of its
            // name. Only a new entry gets the trimmed, upper-case name.
            v.Valeur = valeur;
            return;
        }
    valeurs.push_back(TxValeurZone{Rogner(nom).toUpper(), valeur});
}

bool TxZones::ValeurVide(const QVariant& valeur)
{
    if (EstSansValeur(valeur))
        return true;
    return EstVariantTexte(valeur) && Rogner(valeur.toString()).isEmpty();
}

// Gives one entry per field in the order of zones, with an invalid QVariant where no value is
// held. This is the index pairing that Ecrire requires.
QVariantList TxZones::ValeursDesZones(const QVector<TxZone>& zones, const TxValeursZones& valeurs)
{
    QVariantList r;
    for (const TxZone& z : zones)
        r << Valeur(valeurs, z.Nom);
    return r;
}

// Display text only, never an error: a number or date text that cannot be read is shown as it
// stands instead of raising EZov as Normaliser does.
QString TxZones::TexteValeur(const TxZone& zone, const QVariant& valeur)
{
    if (ValeurVide(valeur))
        return QString();
    if (zones_detail::Egal(zone.TypeZone, "NOMBRE")) {
        double x = 0;
        if (!VersDouble(valeur, x))
            return valeur.toString();
        // Tests for an exact zero. Values that went through Normaliser are already rounded to the
        // field's decimals, so one that rounds to nothing is exactly 0 by then.
        if (zone.BlancSiZero && x == 0)
            return QString();
        return FormaterDecimales(x, zone.Decimales <= 0 ? 0 : std::min(zone.Decimales, 6));
    }
    if (zones_detail::Egal(zone.TypeZone, "DATE")) {
        DateHeure d;
        if (!VersDate(valeur, d) || d.EstVide())
            return EstVariantTexte(valeur) ? valeur.toString() : QString();
        return d.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (zones_detail::Egal(zone.TypeZone, "OUI_NON")) {
        bool b = false;
        VersBooleen(valeur, b);
        return b ? Traduire(QStringLiteral("Oui")) : Traduire(QStringLiteral("Non"));
    }
    return valeur.toString();
}

QVariant TxZones::Normaliser(const TxZone& zone, const QVariant& valeur)
{
    if (EstSansValeur(valeur))
        return QVariant();
    const bool texte = EstVariantTexte(valeur);
    if (zones_detail::Egal(zone.TypeZone, "TEXTE") || zones_detail::Egal(zone.TypeZone, "CHOIX")) {
        QString t = Rogner(valeur.toString());
        if (t.isEmpty())
            return QVariant();
        // The case rule is applied after trimming, so PREMIERE acts on the first real character.
        // The length and choice checks in Controler see the text after this change.
        if (zones_detail::Egal(zone.Majuscules, "TOUTES"))
            t = QLocale().toUpper(t);
        else if (zones_detail::Egal(zone.Majuscules, "PREMIERE"))
            t = PremiereMajuscule(t);
        return t;
    }
    if (zones_detail::Egal(zone.TypeZone, "NOMBRE")) {
        if (texte && Rogner(valeur.toString()).isEmpty())
            return QVariant();
        double x = 0;
        if (!VersDouble(valeur, x))
            throw EZov(MessageNombre(zone));
        // Rounding comes before the bounds are compared in Controler. With one decimal and a
        // maximum of 10, 10.04 becomes 10.0 and passes, while 10.06 becomes 10.1 and is refused.
        return Arrondir(x, zones_detail::Borner(zone.Decimales, 0, 6));
    }
    if (zones_detail::Egal(zone.TypeZone, "DATE")) {
        if (texte && Rogner(valeur.toString()).isEmpty())
            return QVariant();
        DateHeure d;
        if (!VersDate(valeur, d))
            throw EZov(MessageDate(zone));
        if (d.EstVide())
            return QVariant();
        return QVariant::fromValue(d.SansHeure());
    }
    if (zones_detail::Egal(zone.TypeZone, "OUI_NON")) {
        if (texte && Rogner(valeur.toString()).isEmpty())
            return QVariant();
        bool b = false;
        if (!VersBooleen(valeur, b))
            throw EZov(MessageOuiNon(zone));
        return b;
    }
    // A kind that is none of the five yields no value.
    return QVariant();
}

// Applies the field's rules to the normalised value, not to the raw one, and turns the EZov of
// Normaliser into a message. The value itself is not handed back, so a caller that needs the
// normalised form calls Normaliser afterwards.
bool TxZones::Controler(const TxZone& zone, const QVariant& valeur, QString& message)
{
    message.clear();
    QVariant v;
    try {
        v = Normaliser(zone, valeur);
    } catch (const EZov& e) {
        message = e.Message();
        return false;
    }
    if (!v.isValid()) {
        // A missing value ends the check here, so bounds, length and choices only apply to a value
        // that exists. OUI_NON is exempt from the mandatory rule.
        if (zone.Obligatoire && !zones_detail::Egal(zone.TypeZone, "OUI_NON"))
            message = Format(Traduire(QStringLiteral("« %s » est obligatoire.")), {zone.Libelle});
        return message.isEmpty();
    }
    if (zones_detail::Egal(zone.TypeZone, "TEXTE")) {
        // Counts code points, not UTF-16 units, so a character stored as a surrogate pair counts
        // once.
        if (zones_detail::NbCaracteres(v.toString()) > zone.Longueur)
            message = Format(Traduire(QStringLiteral("« %s » : %d caractères au plus.")), {zone.Libelle, zone.Longueur});
    } else if (zones_detail::Egal(zone.TypeZone, "NOMBRE")) {
        const double x = v.toDouble();
        // Both bounds are inclusive, and each counts only when its flag is set; a Minimum of 0
        // without AvecMinimum restricts nothing.
        if (zone.AvecMinimum && x < zone.Minimum)
            message = Format(Traduire(QStringLiteral("« %s » : au moins %s.")), {zone.Libelle, NombreCourt(zone.Minimum)});
        else if (zone.AvecMaximum && x > zone.Maximum)
            message = Format(Traduire(QStringLiteral("« %s » : au plus %s.")), {zone.Libelle, NombreCourt(zone.Maximum)});
    } else if (zones_detail::Egal(zone.TypeZone, "CHOIX")) {
        const QString t = v.toString();
        const QStringList l = zone.ListeChoix();
        // Case is ignored because Normaliser may have changed it: with TOUTES, the choice "Rouge"
        // arrives as "ROUGE" and must still be found.
        if (std::none_of(l.begin(), l.end(), [&](const QString& c) { return c.compare(t, Qt::CaseInsensitive) == 0; }))
            message = Format(Traduire(QStringLiteral("« %s » : la valeur « %s » n'est pas dans la liste.")), {zone.Libelle, t});
    }
    return message.isEmpty();
}

bool TxZones::ValeurSaisie(const TxZone& zone, const QString& texte, QVariant& valeur, QString& message)
{
    // Cleared first, so a refusal leaves the caller with an invalid QVariant and not an earlier
    // value.
    valeur = QVariant();
    message.clear();
    const QString t = Rogner(texte);
    QVariant v;
    if (!t.isEmpty()) {
        if (zones_detail::Egal(zone.TypeZone, "NOMBRE")) {
            double x = 0;
            if (!LireNombre(t, x)) {
                message = MessageNombre(zone);
                return false;
            }
            v = x;
        } else if (zones_detail::Egal(zone.TypeZone, "DATE")) {
            DateHeure d;
            if (!LireDate(t, d)) {
                message = MessageDate(zone);
                return false;
            }
            v = QVariant::fromValue(d);
        } else if (zones_detail::Egal(zone.TypeZone, "OUI_NON")) {
            const QString l = t.toLower();
            if (EstOui(l)) {
                v = true;
            } else if (EstNon(l)) {
                v = false;
            } else {
                message = MessageOuiNon(zone);
                return false;
            }
        } else if (zones_detail::Egal(zone.TypeZone, "CHOIX")) {
            // The list's own spelling replaces the typed one: "rouge" becomes "Rouge" if that is
            // the line in Choix. Text without a match is kept so that Controler can quote it in
            // its message.
            v = t;
            for (const QString& c : zone.ListeChoix())
                if (c.compare(t, Qt::CaseInsensitive) == 0) {
                    v = c;
                    break;
                }
        } else {
            v = t;
        }
    }
    // Blank text reaches this point as an invalid v, which is how a mandatory field left empty is
    // refused.
    if (!Controler(zone, v, message))
        return false;
    valeur = Normaliser(zone, v);
    return true;
}

namespace {

// A column value of a row, typed by its field's kind.
QVariant LireColonne(const TxZone& z, const fb::Champ& c)
{
    // Null is tested before any typed read, so a stored 0 or false stays distinct from no value.
    if (c.EstNull())
        return QVariant();
    if (zones_detail::Egal(z.TypeZone, "NOMBRE"))
        return c.Double();
    if (zones_detail::Egal(z.TypeZone, "DATE"))
        return QVariant::fromValue(c.Date());
    if (zones_detail::Egal(z.TypeZone, "OUI_NON"))
        return c.Booleen();
    return c.Texte();
}

// Keeps the order of zones, which the readers rely on to match result columns with fields by
// index. One name that fails the check raises EZov for the whole list.
QStringList ColonnesSures(const QVector<TxZone>& zones)
{
    QStringList l;
    for (const TxZone& z : zones)
        l << zones_detail::ColonneSure(z.Colonne);
    return l;
}

// The value bound for a field: DATE as a date, the others as they are.
QVariant PourLier(const TxZone& z, const QVariant& normale)
{
    // Expects the output of Normaliser: a DATE value must hold a DateHeure, or the conversion
    // below would give an empty date.
    if (!normale.isValid())
        return QVariant();
    if (zones_detail::Egal(z.TypeZone, "DATE"))
        return normale.value<DateHeure>().VersDate();
    return normale;
}

} // namespace

QVariantList TxZones::LireValeurs(const QString& code, qint64 id, const QVector<TxZone>& zones)
{
    // Filled in advance so the result has one entry per field in every case, including an id of 0
    // or less and a row that is not found.
    QVariantList r;
    for (qsizetype i = 0; i < zones.size(); ++i)
        r << QVariant();
    if (zones.isEmpty() || id <= 0)
        return r;
    const TxEmplacementZone e = EmplacementDe(code);
    auto q = Connexion().Requete(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(ColonnesSures(zones).join(QStringLiteral(", ")), zones_detail::TableSure(e.Table), e.Cle));
    q->LierPositions({id});
    if (q->Ouvrir())
        for (qsizetype i = 0; i < zones.size(); ++i)
            r[i] = LireColonne(zones[i], q->Champ(int(i)));
    return r;
}

QHash<qint64, TxValeursZones> TxZones::LireValeursDe(const QString& code, const QString& colonne, qint64 id, const QVector<TxZone>& zones)
{
    QHash<qint64, TxValeursZones> r;
    if (zones.isEmpty() || id <= 0)
        return r;
    const TxEmplacementZone e = EmplacementDe(code);
    auto q = Connexion().Requete(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                     .arg(e.Cle, ColonnesSures(zones).join(QStringLiteral(", ")), zones_detail::TableSure(e.Table),
                                          zones_detail::IdentifiantSur(Rogner(colonne))));
    q->LierPositions({id});
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxValeursZones v;
        for (qsizetype i = 0; i < zones.size(); ++i) {
            // Column 0 of the SELECT is the row key, so field i is read at i + 1.
            const fb::Champ c = q->Champ(int(i) + 1);
            if (!c.EstNull())
                PoserValeur(v, zones[i].Nom, LireColonne(zones[i], c));
        }
        // A row whose fields are all null still gets an entry, with an empty list; a key absent
        // from the hash means the row was not returned.
        r.insert(q->Champ(0).Entier64(), v);
    }
    return r;
}

void TxZones::Ecrire(const QString& code, qint64 id, const QVector<TxZone>& zones, const QVariantList& valeurs)
{
    if (zones.isEmpty() || id <= 0)
        return;
    // Values are matched to fields by index alone, so a different count would put values in the
    // wrong columns.
    if (valeurs.size() != zones.size())
        throw EZov(QStringLiteral("Zones et valeurs : nombres différents."));
    const TxEmplacementZone e = EmplacementDe(code);
    const QStringList colonnes = ColonnesSures(zones);
    QStringList affectations;
    // Parameters are numbered by index, for example "ZS_COULEUR = :V0, ZS_POIDS = :V1", and bound
    // below under the same numbers.
    for (qsizetype i = 0; i < colonnes.size(); ++i)
        affectations << QStringLiteral("%1 = :V%2").arg(colonnes[i]).arg(i);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :ID").arg(zones_detail::TableSure(e.Table), affectations.join(QStringLiteral(", ")), e.Cle);
    // A value that is not of its kind is refused before anything is written.
    QVariantList liees;
    // Normaliser only enforces the kind, case and rounding. Mandatory fields, bounds, lengths and
    // choices are the work of Controler, which the caller runs beforehand.
    for (qsizetype i = 0; i < zones.size(); ++i)
        liees << PourLier(zones[i], Normaliser(zones[i], valeurs[i]));
    TxConnexion& c = Connexion();
    zones_detail::SansTrace(c, [&] {
        auto q = c.Requete(sql);
        for (qsizetype i = 0; i < liees.size(); ++i)
            q->Lier(QStringLiteral("V%1").arg(i), liees[i]);
        q->Lier(QStringLiteral("ID"), id);
        q->Executer();
    });
}

// Collects the article's values that a document line can take over. A field is shared when name
// and kind both match: COULEUR as TEXTE on both sides is kept, COULEUR as CHOIX on one side is
// not. Lengths, decimals and rules are not compared, so a value may still fail the line field's
// own check.
TxValeursZones TxZones::ValeursDeLArticle(qint64 idArticle, const QString& emplacementLigne)
{
    TxValeursZones r;
    if (idArticle <= 0 || !Disponible())
        return r;
    const QVector<TxZone> lignes = PourEmplacement(emplacementLigne);
    if (lignes.isEmpty())
        return r;
    const QVector<TxZone> articles = PourEmplacement(QStringLiteral("ARTICLE"));
    QVector<TxZone> retenues;
    for (const TxZone& l : lignes)
        for (const TxZone& a : articles)
            if (a.Nom.compare(l.Nom, Qt::CaseInsensitive) == 0 && a.TypeZone.compare(l.TypeZone, Qt::CaseInsensitive) == 0) {
                // The article's definition is kept, not the line's, because the read that follows
                // is on the article's table.
                retenues.push_back(a);
                break;
            }
    if (retenues.isEmpty())
        return r;
    const QVariantList v = LireValeurs(QStringLiteral("ARTICLE"), idArticle, retenues);
    // Fields without a value are left out, so the result never holds an empty entry.
    for (qsizetype i = 0; i < retenues.size(); ++i)
        if (!ValeurVide(v[i]))
            PoserValeur(r, retenues[i].Nom, v[i]);
    return r;
}

QString TxZones::EmplacementPiece(bool achat) { return achat ? QStringLiteral("PIECE_ACHAT") : QStringLiteral("PIECE_VENTE"); }

QString TxZones::EmplacementLigne(bool achat) { return achat ? QStringLiteral("PIECE_ACHAT_LIGNE") : QStringLiteral("PIECE_VENTE_LIGNE"); }

// ---------------------------------------------------------------------------
// Lists

QString TxZones::SqlAvecZones(const QString& code, const QString& select, const QStringList& typesPieces, bool jointureGauche)
{
    const QVector<TxZone> d = PourEmplacementTypes(code, typesPieces);
    // Without fields the caller's SELECT comes back unchanged, with no needless join.
    if (d.isEmpty())
        return select;
    const TxEmplacementZone e = EmplacementDe(code);
    QString colonnes;
    for (const QString& c : ColonnesSures(d))
        colonnes += QStringLiteral(", T.") + c;
    // For ARTICLE with one field COULEUR and a left join, this gives "SELECT X.*, T.ZS_COULEUR
    // FROM (...) X LEFT JOIN ARTICLES T ON T.ID_ARTICLE = X.ID_ARTICLE". A plain JOIN drops list
    // rows without a matching record; LEFT JOIN keeps them with null fields. All texts go in
    // through one arg call, because chained calls would also replace a "%1" found inside select.
    return QStringLiteral("SELECT X.*%1 FROM (%2) X %3 %4 T ON T.%5 = X.%5")
        .arg(colonnes, select, jointureGauche ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"), zones_detail::TableSure(e.Table), e.Cle);
}

QString TxZones::ColonnesSql(const QString& code, const QString& alias, const QStringList& typesPieces)
{
    const QVector<TxZone> d = PourEmplacementTypes(code, typesPieces);
    if (d.isEmpty())
        return QString();
    const QString a = zones_detail::IdentifiantSur(Rogner(alias));
    QString r;
    // Each column brings its own leading comma, as in ", A.ZS_COULEUR, A.ZS_POIDS", so the text is
    // appended directly after an existing column list and may be empty.
    for (const QString& c : ColonnesSures(d))
        r += QStringLiteral(", ") + a + u'.' + c;
    return r;
}

QStringList TxZones::Colonnes(const QString& code, const QStringList& typesPieces)
{
    return ColonnesSures(PourEmplacementTypes(code, typesPieces));
}

std::vector<std::unique_ptr<TxColonneListe>> TxZones::ColonnesListe(const QString& code, const QString& groupe,
                                                                    const QStringList& typesPieces)
{
    std::vector<std::unique_ptr<TxColonneListe>> r;
    for (const TxZone& z : PourEmplacementTypes(code, typesPieces)) {
        // The column is identified by the name SqlAvecZones exposes, so code and typesPieces must
        // be the same in both calls for the list to find its data.
        auto c = std::make_unique<TxColonneListe>(zones_detail::ColonneSure(z.Colonne), z.Libelle, z.TypeColonne(), z.LargeurColonne());
        c->Totalisable = zones_detail::Egal(z.TypeZone, "NOMBRE");
        // Fields not marked EnColonne are still added, only hidden at first.
        c->Visible = z.EnColonne;
        c->Groupe = groupe;
        r.push_back(std::move(c));
    }
    return r;
}

} // namespace zov
