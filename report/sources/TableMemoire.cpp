/*
 * Stores rows of report values under named columns, deduces what each column holds, and defines
 * the comparison that sorts and conditions share. Ajouter gives a row exactly one value per
 * column, which lets SorteColonne read a row by column number without checking its length.
 * ComparerValeurs picks one of three ways to compare, numeric, by date or by collated text, from
 * the kinds of its two operands. The collator behind the text order is kept per thread and follows
 * the default locale.
 */
#include "report/sources/TableMemoire.h"

#include "core/Types.h"

#include <QCollator>
#include <QDir>
#include "platform/rtl/Fichiers.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zov::report {

namespace {

// One collator per thread, built again when the default locale changes.
const QCollator& Collation()
{
    // The locale is remembered beside the collator so that a long sort builds it once, not at each
    // comparison. The returned reference belongs to the calling thread and should not be kept
    // across calls, as a locale change replaces the object.
    thread_local QLocale locale;
    thread_local std::optional<QCollator> collator;
    const QLocale courante;
    if (!collator || courante != locale) {
        locale = courante;
        collator.emplace(courante);
        // A newly built collator is case-sensitive, so this has to be set again after each
        // rebuild.
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return *collator;
}

int32_t Signe(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

bool EstFichier(const QString& t) { return t.startsWith(QLatin1String("fichier:"), Qt::CaseInsensitive); }

} // namespace

TxTableMemoire::TxTableMemoire(const QString& nom, const QStringList& champs) : FNom(nom), FChamps(champs) {}

int32_t TxTableMemoire::IndiceChamp(const QString& champ) const
{
    for (qsizetype i = 0; i < FChamps.size(); ++i)
        if (MemeTexteSansAccents(FChamps[i], champ))
            return int32_t(i);
    return -1;
}

void TxTableMemoire::Ajouter(const TxValeurs& valeurs)
{
    // The row gets its full width first; the loop then stops at the shorter of the two lists.
    TxValeurs ligne(FChamps.size(), TxValeur::DeTexte(QString()));
    for (qsizetype i = 0; i < ligne.size() && i < valeurs.size(); ++i)
        ligne[i] = valeurs[i];
    FLignes.append(std::move(ligne));
}

void TxTableMemoire::AjouterIndex(const QString& nomIndex, const QStringList& champs)
{
    // Both checks come before FNomsIndex and FSegments are touched, so a throw leaves no
    // half-declared index.
    if (champs.isEmpty())
        throw ExReport(QStringLiteral("Index \"%1\" de %2 sans segment").arg(nomIndex, FNom));
    for (const QString& c : champs)
        if (IndiceChamp(c) < 0)
            throw ExReport(QStringLiteral("Index \"%1\" : champ %2 inconnu dans %3").arg(nomIndex, c, FNom));
    const QString cle = SansAccents(nomIndex);
    // The name is listed on its first declaration only, which keeps PremierIndex stable when an
    // index is declared again.
    if (!FSegments.contains(cle))
        FNomsIndex << nomIndex;
    FSegments.insert(cle, champs);
}

QStringList TxTableMemoire::SegmentsIndex(const QString& nomIndex) const
{
    return FSegments.value(SansAccents(nomIndex));
}

QString TxTableMemoire::PremierIndex() const { return FNomsIndex.isEmpty() ? QString() : FNomsIndex.first(); }

TxSorteChamp TxTableMemoire::SorteColonne(int32_t indice) const
{
    if (indice < 0 || indice >= FChamps.size())
        return scInconnue;
    // The first date or non-empty text settles the kind at once; numbers decide only after all
    // rows are read. So 0, -1 gives scBooleen, 0, -1, 5 gives scNombre, and 5 followed by "abc"
    // gives scTexte.
    int nombres = 0;
    bool booleens = true;
    for (const TxValeurs& ligne : FLignes) {
        const TxValeur& v = ligne[indice];
        if (v.Sorte == svDate || (v.Sorte == svTexte && !v.Texte.isEmpty()))
            return SorteDeValeur(v);
        if (v.Sorte == svNombre) {
            ++nombres;
            // An absent number counts as 0 here, so it does not stop a column from being boolean.
            const double x = v.EstAbsente() ? 0 : v.Nombre;
            booleens = booleens && (x == 0 || x == -1);
        }
    }
    if (nombres == 0)
        return scInconnue;
    return booleens ? scBooleen : scNombre;
}

bool ValeurEnDate(const TxValeur& v, DateHeure& date)
{
    if (v.Sorte == svDate) {
        date = v.Date;
        return true;
    }
    if (v.Sorte == svTexte)
        return TexteEnDate(v.Texte, date);
    date = DateHeure();
    return false;
}

int32_t ComparerValeurs(const TxValeur& a, const TxValeur& b)
{
    // A number on either side forces a numeric comparison, even against a date. A date facing a
    // text that does not read as one falls through to the text comparison.
    const bool nombre = a.Sorte == svNombre || b.Sorte == svNombre;
    if (!nombre && (a.Sorte == svDate || b.Sorte == svDate)) {
        DateHeure da, db;
        if (ValeurEnDate(a, da) && ValeurEnDate(b, db)) {
            const double x = da.Jours(), y = db.Jours();
            // Day counts carry rounding noise, so the tolerance grows with their size: near day
            // 45000 it is 4.5e-8 day, about 4 milliseconds. The 1e-12 floor serves dates close to
            // day zero.
            const double tolerance = std::max(1e-12, 1e-12 * std::min(std::fabs(x), std::fabs(y)));
            if (std::fabs(x - y) <= tolerance)
                return 0;
            return x < y ? -1 : 1;
        }
    } else if (nombre) {
        const double x = a.EnNombre(), y = b.EnNombre();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const QString ta = a.EnTexte(), tb = b.EnTexte();
    // Empty texts are settled before the collator: they come first, and two of them are equal.
    if (ta.isEmpty() || tb.isEmpty())
        return ta.isEmpty() ? (tb.isEmpty() ? 0 : -1) : 1;
    return Signe(Collation().compare(ta, tb));
}

bool RessembleADate(const QString& t)
{
    if (t.size() != 8 && t.size() != 10)
        return false;
    // Only the shape and the ranges are tested, not the calendar: "31/02/24" passes, "2024-05-01"
    // fails at its third character.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == 2 || i == 5) {
            if (t[i] != u'/')
                return false;
        } else if (t[i] < u'0' || t[i] > u'9') {
            return false;
        }
    }
    const int jour = t.left(2).toInt(), mois = t.mid(3, 2).toInt();
    return jour >= 1 && jour <= 31 && mois >= 1 && mois <= 12;
}

TxSorteChamp SorteDeValeur(const TxValeur& v)
{
    switch (v.Sorte) {
    case svNombre:
        if (v.EstAbsente())
            return scInconnue;
        return v.Nombre == 0 || v.Nombre == -1 ? scBooleen : scNombre;
    case svTexte:
        if (v.Texte.isEmpty())
            return scInconnue;
        if (RessembleADate(v.Texte))
            return scDate;
        return EstFichier(v.Texte) ? scImage : scTexte;
    case svDate:
        return scDate;
    default:
        return scInconnue;
    }
}

QByteArray OctetsDeValeur(const TxValeur& v, const QString& dossier)
{
    if (v.Sorte != svTexte || !EstFichier(v.Texte))
        return {};
    // Skips the eight characters of "fichier:", which EstFichier has just matched in any case.
    QString chemin = Rogner(v.Texte.mid(8));
    if (chemin.isEmpty() || chemin.contains(QChar(0)))
        return {};
    // Only a relative path is joined to the folder, with a separator added when the folder lacks
    // one: "photos" and "a.png" give "photos/a.png".
    if (!QDir::isAbsolutePath(chemin) && !dossier.isEmpty())
        chemin = dossier.endsWith(u'/') || dossier.endsWith(u'\\') ? dossier + chemin : dossier + u'/' + chemin;
    TxLectureBornee lu = LireFichierBorne(chemin, PlafondFichierEdition);
    return lu.Lu() ? std::move(lu.Octets) : QByteArray();
}

} // namespace zov::report
