/*
 * Finds the text given for a field on a line and converts it to the type a writer needs.
 * ValeurChamp settles the text, from a fixed value or from the cell and its translation rules, and
 * the converters take that text with the value to keep when it is blank. Text they cannot read
 * also keeps that value, while a number that reads but does not fit its type throws EZov.
 * TxLigneImport ties these functions to one line, and ValeursZones runs the same lookup for the
 * extra fields.
 */
#include "screens/30-exchange/data/ImportValeurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace zov {

namespace {

// A run of line ends counts as one break, so both Windows and Unix text split alike and blank
// lines vanish.
QStringList LignesRegles(const QString& regles)
{
    static const QRegularExpression fins(QStringLiteral("[\r\n]+"));
    return regles.split(fins, Qt::SkipEmptyParts);
}

// Units of a ten-thousandth, halves to even, read from the number's 15
// significant digits so that 2.675 is 2.675 and not its binary neighbour;
// false beyond what an amount holds.
bool VersUnites(double valeur, int64_t& unites)
{
    if (!std::isfinite(valeur))
        return false;
    if (valeur == 0) {
        unites = 0;
        return true;
    }
    // One digit before the point and 14 after make the 15 digits. For 2.675, chiffres is
    // 267500000000000 and exposant 0, so decalage is -10 and the division by 10^10 gives 26750
    // units.
    const QString t = QString::number(valeur, 'e', 14); // [-]d.dddddddddddddde[+-]xx
    const qsizetype e = t.indexOf(u'e');
    QString chiffres = t.left(e);
    const bool negatif = chiffres.startsWith(u'-');
    chiffres.remove(u'-');
    chiffres.remove(u'.');
    const int exposant = t.mid(e + 1).toInt();
    __int128 n = chiffres.toLongLong();
    // valeur = n x 10^(exposant - 14); units = n x 10^(exposant - 10).
    const int decalage = exposant - 10;
    const __int128 max = std::numeric_limits<int64_t>::max();
    if (decalage >= 0) {
        // The limit is tested at each step, so n never passes ten times the 64-bit maximum and
        // cannot overflow its 128 bits.
        for (int i = 0; i < decalage; ++i) {
            n *= 10;
            if (n > max)
                return false;
        }
    } else if (-decalage > 20) {
        // n has 15 digits, so a shift of more than 20 places leaves far less than half a unit.
        // Stopping here also keeps p, a power of ten, within 128 bits.
        n = 0;
    } else {
        __int128 p = 1;
        for (int i = 0; i < -decalage; ++i)
            p *= 10;
        const __int128 q = n / p;
        const __int128 r = n % p;
        n = q;
        // A tie goes to the even unit: 0.00005 has q = 0 and gives 0, 0.00015 has q = 1 and gives
        // 2.
        if (r * 2 > p || (r * 2 == p && (q % 2) != 0))
            ++n;
    }
    // Tested on the magnitude, before the sign returns, so the range is the same on both sides of
    // zero.
    if (n > max)
        return false;
    unites = int64_t(negatif ? -n : n);
    return true;
}

} // namespace

namespace TxImport {

void Poser(QString& cible, const QString& valeur)
{
    if (!valeur.isEmpty())
        cible = valeur;
}

QString Majuscules(const QString& texte) { return QLocale().toUpper(texte); }

QString ValeurChamp(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                    const TxChampsImport& champs, const QString& cle)
{
    // A key that has no row reads as blank, which the writers take as "not given".
    const int i = corr.Index(champs, cle);
    if (i < 0)
        return {};
    // Fixes, Colonnes and Tables follow the order of champs, but each may be shorter, hence the
    // bound checks. A fixed value wins over the cell and skips the rules.
    const QString fixe = i < corr.Fixes.size() ? Rogner(corr.Fixes[i]) : QString();
    if (!fixe.isEmpty())
        return fixe;
    const int32_t colonne = i < corr.Colonnes.size() ? corr.Colonnes[i] : -1;
    QString valeur = colonne >= 0 ? Rogner(tableau.Cellule(ligne, colonne)) : QString();
    const QString regles = i < corr.Tables.size() ? corr.Tables[i] : QString();
    // Applied even to a blank cell or an unmapped field, so a "*" rule can supply a value there.
    if (!Rogner(regles).isEmpty())
        valeur = AppliquerRegles(regles, valeur);
    return valeur;
}

QString AppliquerRegles(const QString& regles, const QString& valeur)
{
    const QString pliee = Normaliser(valeur);
    bool avecRepli = false;
    QString repli;
    for (const QString& ligne : LignesRegles(regles)) {
        const qsizetype egal = ligne.indexOf(u'=');
        // A rule needs something left of its first "="; further "=" signs belong to the right
        // side.
        if (egal <= 0)
            continue;
        const QString gauche = Rogner(ligne.left(egal));
        const QString droite = Rogner(ligne.mid(egal + 1));
        if (gauche == QLatin1String("*")) {
            // Only remembered, so that a precise rule further down still wins. With "*=Z" then
            // "a=B", the value a gives B and c gives Z.
            avecRepli = true;
            repli = droite;
            continue;
        }
        // The first match decides. Its right side may be empty, which blanks the field.
        if (Normaliser(gauche) == pliee)
            return droite;
    }
    return avecRepli ? repli : valeur;
}

// Counts by the same test as AppliquerRegles, "*" rules included.
int NbRegles(const QString& regles)
{
    int n = 0;
    for (const QString& ligne : LignesRegles(regles))
        if (ligne.indexOf(u'=') > 0)
            ++n;
    return n;
}

bool OuiNon(const QString& texte, bool defaut)
{
    const QString t = Normaliser(texte);
    if (t.isEmpty())
        return defaut;
    // These lists are searched with folded text, so a new word must be entered in the form
    // Normaliser gives.
    static const QStringList oui = {"oui", "o", "1", "x", "vrai", "true", "yes", "y", "ok"};
    static const QStringList non = {"non", "n", "0", "faux", "false", "no"};
    if (oui.contains(t))
        return true;
    if (non.contains(t))
        return false;
    return defaut;
}

double Nombre(const QString& texte, double defaut)
{
    if (Rogner(texte).isEmpty())
        return defaut;
    double v = 0;
    return EssayerNombre(texte, v) ? v : defaut;
}

Monnaie Montant(const QString& texte, Monnaie defaut, const QString& libelle)
{
    if (Rogner(texte).isEmpty())
        return defaut;
    double v = 0;
    if (!EssayerNombre(texte, v))
        return defaut;
    int64_t unites = 0;
    if (!VersUnites(v, unites))
        throw EZov(Format(Traduire(QStringLiteral("%s : « %s » est hors des montants permis")), {libelle, Rogner(texte)}));
    return Monnaie::DepuisUnites(unites);
}

int32_t Jours(const QString& texte, int32_t defaut, const QString& libelle)
{
    // NaN serves as the marker for blank or unreadable text, because a plain number such as 0
    // could be a real entry.
    const double v = Nombre(texte, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(v))
        return defaut;
    const double j = std::nearbyint(v); // the default rounding: halves to even
    // Checked on the double, since converting one that is out of range to int32_t is undefined.
    if (!(j >= std::numeric_limits<int32_t>::min() && j <= std::numeric_limits<int32_t>::max()))
        throw EZov(Format(Traduire(QStringLiteral("%s : « %s » est hors des nombres permis")), {libelle, Rogner(texte)}));
    return int32_t(j);
}

int32_t IdGamme(const QString& code)
{
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = ?"),
                                                  {Rogner(code)}, 0);
    if (id == 0)
        throw EZov(Format(Traduire(QStringLiteral("gamme « %s » inconnue")), {code}));
    return id;
}

void ValeursZones(TxQuoiImport quoi, const TxChampsImport& champs, const TxTableauFichier& tableau, int ligne,
                  const TxCorrespondanceImport& corr, QVector<TxZone>& zones, QVariantList& valeurs)
{
    zones.clear();
    valeurs.clear();
    if (quoi == qiVehicules || !TxZones::Disponible())
        return;
    for (const TxZone& z : TxZones::PourEmplacement(EmplacementZones(quoi))) {
        // An extra field the import does not fill is left out, so an update does not overwrite its
        // stored value with a blank.
        if (!corr.Renseigne(champs, z.Colonne))
            continue;
        QVariant v;
        QString message;
        if (!TxZones::ValeurSaisie(z, ValeurChamp(tableau, ligne, corr, champs, z.Colonne), v, message))
            throw EZov(message);
        // The two lists grow together: the value at an index belongs to the zone at that index.
        zones << z;
        valeurs << v;
    }
}

} // namespace TxImport

QString TxLigneImport::Libelle(const char* cle) const
{
    const int i = FCorr.Index(FChamps, QLatin1String(cle));
    return i < 0 ? QString::fromLatin1(cle) : FChamps[i].Libelle;
}

Monnaie TxLigneImport::Montant(const char* cle, Monnaie defaut) const
{
    return TxImport::Montant(Valeur(QLatin1String(cle)), defaut, Libelle(cle));
}

int32_t TxLigneImport::Jours(const char* cle, int32_t defaut) const
{
    return TxImport::Jours(Valeur(QLatin1String(cle)), defaut, Libelle(cle));
}

} // namespace zov
