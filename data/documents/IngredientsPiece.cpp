/*
 * Works out the paint ingredients charge of a sales document and places it in its footer. Flagged
 * article lines give painted hours per vehicle; each vehicle is priced with the default rules,
 * overridden by its own paint, and the discount tiers; the sum is then capped and written into one
 * of the two free footer lines. A text fingerprint of hours and caps, kept with the document,
 * decides whether a change calls for a new calculation, new caps only, or neither. The rest
 * maintains the tier table, reads the settings, and loads, saves and copies the stored result.
 * Purchase documents are left out throughout.
 */
#include "data/documents/IngredientsPiece.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/documents/Sections.h"
#include "data/documents/TarifPiece.h"

#include <QSet>

#include <cmath>

namespace zov {

namespace {

double DeuxDecimalesPair(double v) { return std::nearbyint(v * 100.0) / 100.0; }

// Reads by position, so the selects in Lister and Lire must keep the same four columns in the same
// order.
TxAbattementPeinture DepuisLigne(const TxRequete& q)
{
    TxAbattementPeinture a;
    a.Id = q.Champ(0).Entier();
    a.HeuresMin = q.Champ(1).Double(0);
    a.Taux = q.Champ(2).Double(0);
    a.VersionLigne = q.Champ(3).Entier();
    return a;
}

// "0.####": up to four decimals, "." as separator.
QString HeuresEnTexte(double h)
{
    QString t = QString::number(h, 'f', 4);
    // The decimal point stops the loop: "10.0000" becomes "10." and then "10", keeping the zero
    // that belongs to the number.
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    // A tiny negative such as -0.00001 prints as "-0.0000" and ends up here as "-0"; without this,
    // the fingerprint would differ from that of a plain zero.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

} // namespace

// ---------------------------------------------------------------------------
// Discount tiers

QVector<TxAbattementPeinture> TxAbattementsPeinture::Lister()
{
    QVector<TxAbattementPeinture> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_ABATTEMENT, HEURES_MIN, TAUX, VERSION_LIGNE FROM ABATTEMENTS_PEINTURE ORDER BY HEURES_MIN, ID_ABATTEMENT"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(DepuisLigne(*q));
    return r;
}

// Keeps the ascending order of thresholds that Lister gives.
QVector<TxPalierAbattement> TxAbattementsPeinture::Paliers()
{
    QVector<TxPalierAbattement> r;
    for (const TxAbattementPeinture& a : Lister())
        r.append({a.HeuresMin, a.Taux});
    return r;
}

TxAbattementPeinture TxAbattementsPeinture::Lire(int32_t id)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_ABATTEMENT, HEURES_MIN, TAUX, VERSION_LIGNE FROM ABATTEMENTS_PEINTURE WHERE ID_ABATTEMENT = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Ce palier d'abattement n'existe plus.")));
    return DepuisLigne(*q);
}

TxAbattementPeinture TxAbattementsPeinture::Nouveau() { return {}; }

// Thresholds are kept to two decimals, so a gap of half a hundredth separates equal from different
// despite floating-point noise: 2.00 clashes with 2.00 but not with 2.01. The edited tier is left
// out, or it would clash with itself.
bool TxAbattementsPeinture::SeuilExiste(double heures, int32_t idEdite)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ABATTEMENTS_PEINTURE "
                                                     "WHERE ABS(HEURES_MIN - ?) <= 0.005000001 AND ID_ABATTEMENT <> ?"),
                                      {heures, idEdite}, 0)
        > 0;
}

int32_t TxAbattementsPeinture::Enregistrer(TxAbattementPeinture& abattement)
{
    // Works on a copy, so a refusal leaves the caller's object as the user typed it.
    TxAbattementPeinture a = abattement;
    // Rounded before the checks, so that these judge the values that will be stored: a rate of
    // 100.004 becomes 100 and is accepted.
    a.HeuresMin = DeuxDecimalesPair(a.HeuresMin);
    a.Taux = DeuxDecimalesPair(a.Taux);
    // NaN compares false with everything, so the range test alone would let it through.
    if (!std::isfinite(a.HeuresMin) || a.HeuresMin < 0)
        throw EZov(Traduire(QStringLiteral("Un palier d'abattement ne part pas d'un nombre d'heures négatif.")));
    if (!std::isfinite(a.Taux) || a.Taux < 0 || a.Taux > 100)
        throw EZov(Traduire(QStringLiteral("L'abattement est un pourcentage, de 0 à 100.")));
    if (SeuilExiste(a.HeuresMin, a.Id))
        throw EZov(Traduire(QStringLiteral("Un palier part déjà de ce nombre d'heures.")));
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        if (a.EstNouveau()) {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO ABATTEMENTS_PEINTURE (HEURES_MIN, TAUX) VALUES (?, ?) RETURNING ID_ABATTEMENT"));
            q->LierPositions({a.HeuresMin, a.Taux});
            q->Ouvrir();
            id = q->Champ(0).Entier();
        } else {
            // The affected count tells a lost race: Firebird 3 gives a row
            // of NULLs back when the update matches nothing.
            const int n = Connexion().Executer(
                QStringLiteral("UPDATE ABATTEMENTS_PEINTURE SET HEURES_MIN = ?, TAUX = ? "
                               "WHERE ID_ABATTEMENT = ? AND VERSION_LIGNE = ?"),
                {a.HeuresMin, a.Taux, a.Id, a.VersionLigne});
            if (n != 1)
                throw EZov(Traduire(QStringLiteral("Ce palier d'abattement a été modifié par un autre poste depuis son "
                                                   "ouverture. Rechargez-le avant d'enregistrer.")));
            id = a.Id;
        }
    });
    // Rereads the row so that the caller holds the stored values and the current row version; with
    // the old version, its next save would be refused as a conflict.
    abattement = Lire(id);
    return id;
}

// Checks no row version, and deleting a tier that is already gone passes without error.
void TxAbattementsPeinture::Supprimer(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM ABATTEMENTS_PEINTURE WHERE ID_ABATTEMENT = ?"), {id}); });
}

// ---------------------------------------------------------------------------
// Settings

bool IngredientsActifs()
{
    return Rogner(TxPreferences::Lire(QStringLiteral("PEINTURE.INGREDIENTS"), QStringLiteral("OUI")))
               .compare(QLatin1String("NON"), Qt::CaseInsensitive)
        != 0;
}

TxReglesIngredients ReglesIngredientsParDefaut()
{
    TxReglesIngredients r;
    r.PrixHeure = ArrondiCentime(TxPreferences::Nombre(QStringLiteral("PEINTURE.INGREDIENT_BASE"), 0));
    r.Supplement = TxPreferences::Nombre(QStringLiteral("PEINTURE.SUPPLEMENT"), 0);
    r.PriseEnCharge = TxPreferences::Nombre(QStringLiteral("PEINTURE.PRISE_EN_CHARGE"), 0);
    return r;
}

void PlafondsIngredientsParDefaut(Monnaie& minimum, Monnaie& maximum)
{
    minimum = ArrondiCentime(TxPreferences::Nombre(QStringLiteral("PEINTURE.PLAFOND_MIN"), 0));
    maximum = ArrondiCentime(TxPreferences::Nombre(QStringLiteral("PEINTURE.PLAFOND_MAX"), 0));
}

// An empty result, given for no vehicle, an unknown one or one without a paint, has zeros
// everywhere, which FusionnerReglesPeinture reads as nothing to override.
TxPeintureDuVehicule LirePeintureDuVehicule(int32_t idVehicule)
{
    TxPeintureDuVehicule p;
    if (idVehicule <= 0)
        return p;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.CODE, P.INGREDIENT, P.SUPPLEMENT, P.PRISE_EN_CHARGE, P.TARIF_HORAIRE FROM VEHICULES V "
        "JOIN TARIFS_PEINTURE P ON P.ID_TARIF_PEINTURE = V.ID_TARIF_PEINTURE WHERE V.ID_VEHICULE = ?"));
    q->Lier(0, idVehicule);
    if (!q->Ouvrir())
        return p;
    p.CodePeinture = Rogner(q->Champ(0).Texte());
    p.Regles.PrixHeure = q->Champ(1).Devise();
    p.Regles.Supplement = q->Champ(2).Double(0);
    p.Regles.PriseEnCharge = q->Champ(3).Double(0);
    p.TarifHoraire = q->Champ(4).Devise();
    return p;
}

// Each rule is overridden on its own, and only by a positive value. With a default supplement of
// 10, a paint at 15 gives 15 and a paint at 0 keeps 10, so a paint cannot bring a default down to
// zero.
TxReglesIngredients FusionnerReglesPeinture(const TxReglesIngredients& defaut, const TxPeintureDuVehicule& peinture)
{
    TxReglesIngredients r = defaut;
    if (peinture.Regles.PrixHeure > Monnaie())
        r.PrixHeure = peinture.Regles.PrixHeure;
    if (peinture.Regles.Supplement > 0)
        r.Supplement = peinture.Regles.Supplement;
    if (peinture.Regles.PriseEnCharge > 0)
        r.PriseEnCharge = peinture.Regles.PriseEnCharge;
    return r;
}

// Empty when the setting is zero or no active code has exactly that rate; the caller then leaves
// the line's code alone. Among several matches the default code wins, then the first in
// alphabetical order.
QString CodeTvaIngredients()
{
    const double taux = TxPreferences::Nombre(QStringLiteral("PEINTURE.INGREDIENT_TVA"), 0);
    if (taux <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 TRIM(CODE) FROM TVA WHERE ACTIF AND TAUX = ? "
                       "ORDER BY COALESCE(PAR_DEFAUT, FALSE) DESC, CODE"),
        {taux}, QString()));
}

QString LibelleIngredients() { return Traduire(QStringLiteral("Ingrédients peinture")); }

// The VAT code is not looked at: a line that carries nothing else still counts as free.
bool LigneLibreVide(const TxLigneLibre& ligne)
{
    return Rogner(ligne.Libelle).isEmpty() && ligne.Taux == 0 && ligne.Montant.EstNul();
}

// Two vehicles with 2.5 and 1 hours under the default caps give "A=2.5;B=1|-"; a document with its
// own caps ends in "min/max" instead of the dash. The dash stands for the default caps whatever
// their amounts, so changing that setting does not alter the fingerprint. No painted hours gives
// an empty text.
QString EmpreinteIngredients(const TxIngredientsPiece& ingredients, const QStringList& cles, const QVector<double>& heures)
{
    if (cles.isEmpty())
        return {};
    QStringList parts;
    for (int i = 0; i < cles.size(); ++i) {
        QString cle = cles[i];
        // Keys lose the two separators, otherwise a bar inside a key would cut the hours part
        // short in PartieHeuresEmpreinte.
        cle.replace(u';', u' ');
        cle.replace(u'|', u' ');
        parts << cle + u'=' + HeuresEnTexte(heures.value(i));
    }
    QString e = parts.join(u';') + u'|';
    if (ingredients.PlafondsPropres)
        e += ingredients.PlafondMin.Texte() + u'/' + ingredients.PlafondMax.Texte();
    else
        e += u'-';
    // The same limit applies when saving, so a fingerprint read back still equals a freshly built
    // one.
    return e.left(500);
}

// Empty when there is no bar, as with an empty fingerprint or the "?" that forces a new
// calculation.
QString PartieHeuresEmpreinte(const QString& empreinte)
{
    const qsizetype i = empreinte.indexOf(u'|');
    return i < 0 ? QString() : empreinte.left(i);
}

// ---------------------------------------------------------------------------
// The document's ingredients

int32_t TxPieceVente::PlaceIngredients() const
{
    return (Ingredients.Rang == 1 || Ingredients.Rang == 2) ? Ingredients.Rang - 1 : -1;
}

// Tells beforehand whether the second line could take the charge, either because it already holds
// it or because it is blank. The first line is not considered here, although
// PoserIngredientsEnPied may fall back on it.
int32_t TxPieceVente::PlaceIngredientsPrevue() const
{
    if (EstAchat() || !IngredientsActifs())
        return -1;
    return (Ingredients.Rang == 2 || LigneLibreVide(Libres[1])) ? 1 : -1;
}

// Adds up quantities as hours, so a line with a negative quantity takes hours off its vehicle. The
// two lists run in parallel and must be changed together.
void TxPieceVente::HeuresPeintureParVehicule(QStringList& cles, QVector<double>& heures) const
{
    cles.clear();
    heures.clear();
    // Worked out once: the totals refresh the ingredients on every keystroke.
    QStringList sections;
    for (int32_t i = 0; i < Lignes.size(); ++i) {
        const TxLigneVente& l = Lignes[i];
        if (!l.Ingredient || !l.EstArticle() || l.NonCompris || l.Quantite == 0)
            continue;
        if (sections.isEmpty())
            sections = SectionsDesLignes();
        const QString& cle = sections[i];
        qsizetype k = cles.indexOf(cle);
        if (k < 0) {
            cles << cle;
            heures << 0.0;
            k = cles.size() - 1;
        }
        heures[k] += l.Quantite;
    }
    // The document's vehicle order first; unknown keys after.
    int suivante = 0;
    // Moves each vehicle's key to the next place in document order, so that reordering lines does
    // not change the fingerprint. With keys B, A and vehicles A, B, A is found at 1 and swapped to
    // 0, and B is then already in place. The test on k skips both a vehicle without hours, at -1,
    // and one already placed.
    for (const TxVehiculeDePiece& v : Vehicules) {
        const qsizetype k = cles.indexOf(CleVehicule(v));
        if (k < suivante)
            continue;
        cles.swapItemsAt(k, suivante);
        std::swap(heures[k], heures[suivante]);
        ++suivante;
    }
    // Goes backwards so that removing an entry does not shift those still to be visited. Hours
    // that cancel out or fall below zero drop the vehicle from the charge.
    for (qsizetype i = cles.size() - 1; i >= 0; --i)
        if (heures[i] <= 0.000005) {
            cles.removeAt(i);
            heures.removeAt(i);
        }
}

void TxPieceVente::CalculerIngredients(const QStringList& cles, const QVector<double>& heures, const QString& empreinte)
{
    Ingredients.Details.clear();
    Ingredients.MontantCalcule = Monnaie();
    if (!cles.isEmpty()) {
        // Tiers and defaults are read once for all vehicles, ahead of the loop.
        const QVector<TxPalierAbattement> paliers = TxAbattementsPeinture::Paliers();
        const TxReglesIngredients defaut = ReglesIngredientsParDefaut();
        for (int i = 0; i < cles.size(); ++i) {
            TxReglesIngredients regles = defaut;
            TxPeintureDuVehicule peinture;
            TxVehiculeDePiece v;
            // A key matching no vehicle is priced with the default rules, and its label comes from
            // a blank vehicle.
            const bool trouve = TrouverVehicule(Vehicules, cles[i], v);
            if (trouve) {
                peinture = LirePeintureDuVehicule(v.IdVehicule);
                regles = FusionnerReglesPeinture(defaut, peinture);
            }
            // Each vehicle is priced on its own hours: two vehicles with 5 hours each are looked
            // up as 5 and 5, not as 10. The caps, on the other hand, apply once to the sum.
            TxDetailIngredients d = DetailIngredientsPour(heures.value(i), regles, paliers);
            d.Cle = cles[i];
            d.Libelle = Rogner(v.Immatriculation);
            if (d.Libelle.isEmpty())
                d.Libelle = Rogner(DesignationVehicule(v));
            d.CodePeinture = peinture.CodePeinture;
            Ingredients.MontantCalcule += d.Montant;
            Ingredients.Details.append(d);
        }
    }
    AppliquerPlafondsIngredients(empreinte);
}

// Starts from the amount already calculated, so it can run alone when the caps change and leave
// the prices as they were.
void TxPieceVente::AppliquerPlafondsIngredients(const QString& empreinte)
{
    TxIngredientsPiece& g = Ingredients;
    // Caps that are not the document's own are taken from the settings again at each call.
    if (!g.PlafondsPropres)
        PlafondsIngredientsParDefaut(g.PlafondMin, g.PlafondMax);
    g.Montant = AppliquerPlafonds(g.MontantCalcule, g.PlafondMin, g.PlafondMax, g.Plafond);
    g.Empreinte = empreinte;
}

// Expects the capped amount to be up to date. Running it again without a change gives the same
// footer.
void TxPieceVente::PoserIngredientsEnPied()
{
    TxIngredientsPiece& g = Ingredients;
    // Nothing to charge: the line that held the ingredients is blanked completely, label and VAT
    // code included, before the rank that locates it is reset.
    if (g.Montant <= Monnaie()) {
        const int32_t place = PlaceIngredients();
        if (place >= 0)
            Libres[place] = TxLigneLibre();
        g.Rang = 0;
        g.SansPlace = false;
        return;
    }
    // The second line is preferred, so the charge moves there with its label and VAT code once
    // that line is free.
    if (g.Rang == 1 && LigneLibreVide(Libres[1])) {
        Libres[1] = Libres[0];
        Libres[0] = TxLigneLibre();
        g.Rang = 2;
    }
    if (PlaceIngredients() < 0) {
        g.Rang = 0;
        if (LigneLibreVide(Libres[1]))
            g.Rang = 2;
        else if (LigneLibreVide(Libres[0]))
            g.Rang = 1;
    }
    // Both lines are taken by other entries: the amount stays known but is not in the footer, and
    // this flag says so.
    g.SansPlace = g.Rang == 0;
    if (g.SansPlace)
        return;
    TxLigneLibre& l = Libres[g.Rang - 1];
    // A label typed by the user is kept; only a blank one gets the standard text.
    if (Rogner(l.Libelle).isEmpty())
        l.Libelle = LibelleIngredients();
    l.Taux = 0;
    l.Montant = g.Montant;
}

// Does the least work that the change needs, since it runs at each refresh of the totals. The
// fingerprint is compared first, then its hours part.
void TxPieceVente::RecalculerIngredients()
{
    if (EstAchat())
        return;
    QStringList cles;
    QVector<double> heures;
    HeuresPeintureParVehicule(cles, heures);
    // A document with no painted hours now, and no trace of earlier ones, leaves before the
    // settings are read.
    if (cles.isEmpty() && Ingredients.Rang == 0 && Ingredients.Empreinte.isEmpty())
        return;
    // A document that can no longer be changed, or a feature switched off, keeps the stored
    // amounts as they are.
    if (!Modifiable() || !IngredientsActifs())
        return;
    const QString f = EmpreinteIngredients(Ingredients, cles, heures);
    bool recalcule = false;
    if (f != Ingredients.Empreinte) {
        const QString heuresF = PartieHeuresEmpreinte(f);
        // Different hours, or none left, call for a full calculation at today's prices and tiers.
        // If only the caps part differs, the calculated amount is kept and capped again.
        if (heuresF.isEmpty() || heuresF != PartieHeuresEmpreinte(Ingredients.Empreinte)) {
            CalculerIngredients(cles, heures, f);
            recalcule = true;
        } else {
            AppliquerPlafondsIngredients(f);
        }
    }
    // Done even when the fingerprint is unchanged, because the user may have edited or freed a
    // footer line in the meantime.
    PoserIngredientsEnPied();
    const int32_t place = PlaceIngredients();
    // The VAT code is set only after a full calculation, so a code chosen by hand survives other
    // edits.
    if (recalcule && place >= 0) {
        const QString code = CodeTvaIngredients();
        if (!code.isEmpty())
            Libres[place].CodeTva = code;
    }
}

void TxPieceVente::ForcerRecalculIngredients()
{
    // No fingerprint built from hours equals "?", and its hours part is empty, so the comparison
    // always leads to a full calculation.
    Ingredients.Empreinte = QStringLiteral("?");
    RecalculerIngredients();
    // Still there when the calculation was skipped; it is removed so that the marker is not saved
    // with the document.
    if (Ingredients.Empreinte == QLatin1String("?"))
        Ingredients.Empreinte.clear();
}

// Keeps the caps settings and forgets the rest, the rank included. The footer lines are not
// touched, so a caller who wants the line emptied must do it while the rank still locates it.
void TxPieceVente::ViderIngredients()
{
    TxIngredientsPiece vide;
    vide.PlafondsPropres = Ingredients.PlafondsPropres;
    vide.PlafondMin = Ingredients.PlafondMin;
    vide.PlafondMax = Ingredients.PlafondMax;
    Ingredients = vide;
}

// Adds up what the sources charged instead of pricing the hours again: sources at 30 and 20 give
// 50, even if prices or tiers have changed since.
void TxPieceVente::ReprendreIngredients(const QVector<TxPieceVente>& sources)
{
    if (EstAchat())
        return;
    Monnaie total;
    Monnaie calcule;
    QVector<TxDetailIngredients> details;
    QString codeTva;
    bool premier = true;
    for (const TxPieceVente& s : sources) {
        // A source whose charge found no place in its footer was not billing it, so it adds
        // nothing here.
        if (s.Ingredients.Rang <= 0 || s.Ingredients.Montant <= Monnaie())
            continue;
        total += s.Ingredients.Montant;
        calcule += s.Ingredients.MontantCalcule;
        details += s.Ingredients.Details;
        // The VAT code comes from the first source that counts; the codes of the others are
        // ignored.
        if (premier) {
            const int32_t place = s.PlaceIngredients();
            if (place >= 0)
                codeTva = s.Libres[place].CodeTva;
            premier = false;
        }
    }
    // The target's own line is cleared before the reset below, which loses the rank needed to find
    // it.
    const int32_t place = PlaceIngredients();
    if (place >= 0)
        Libres[place] = TxLigneLibre();
    Ingredients = TxIngredientsPiece();
    if (total <= Monnaie())
        return;
    Ingredients.Rang = 2;
    Ingredients.Montant = total;
    Ingredients.MontantCalcule = calcule;
    Ingredients.Details = details;
    Libres[1] = TxLigneLibre();
    Libres[1].Libelle = LibelleIngredients();
    Libres[1].Montant = total;
    Libres[1].CodeTva = codeTva;
    // The fingerprint is taken from the target's own lines, so the next recalculation sees no
    // change and leaves the carried amounts alone until hours or caps are edited.
    QStringList cles;
    QVector<double> heures;
    HeuresPeintureParVehicule(cles, heures);
    Ingredients.Empreinte = EmpreinteIngredients(Ingredients, cles, heures);
}

// Replaces only a price whose origin is still "BASE", so a price from a tariff or typed by hand
// stays. Returns false with the line untouched when there is no vehicle, or no hourly rate above
// zero on its paint.
bool TxPieceVente::AppliquerTarifPeinture(int32_t index, TxLigneVente& ligne) const
{
    if (EstAchat() || EstCession() || !ligne.Ingredient || !ligne.TarifApplicable()
        || Rogner(ligne.OriginePrix).compare(QLatin1String("BASE"), Qt::CaseInsensitive) != 0)
        return false;
    TxVehiculeDePiece v;
    if (!TrouverVehicule(Vehicules, SectionDeLaLigne(index), v))
        return false;
    const TxPeintureDuVehicule p = LirePeintureDuVehicule(v.IdVehicule);
    if (p.TarifHoraire <= Monnaie())
        return false;
    ligne.PrixUnitaireHt = TxPiecesVente::ArrondiPair(p.TarifHoraire, TxPreferences::DecimalesPrix());
    ligne.OriginePrix = QStringLiteral("TARIF");
    // The price comes from the paint and not from a tariff row, so no tariff id may remain on the
    // line.
    ligne.IdTarifApplique = 0;
    ligne.DetailTarif = Format(Traduire(QStringLiteral("Tarif peinture %s")), {p.CodePeinture});
    return true;
}

// ---------------------------------------------------------------------------
// Storage

void ChargerIngredientsPiece(TxPieceVente& piece)
{
    piece.Ingredients = TxIngredientsPiece();
    if (piece.Id <= 0 || piece.EstAchat())
        return;
    QSet<qint64> marquees;
    {
        auto q = Connexion().RequeteGardee(QStringLiteral(
            "SELECT G.ID_LIGNE FROM PIECES_VENTE_LIGNES_RIVURA G JOIN PIECES_VENTE_LIGNES L ON L.ID_LIGNE = G.ID_LIGNE "
            "WHERE L.ID_PIECE = :P AND G.INGREDIENT"));
        q->Lier(QStringLiteral("P"), piece.Id);
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            marquees.insert(q->Champ(0).Entier64());
    }
    for (TxLigneVente& l : piece.Lignes)
        if (l.Id > 0 && marquees.contains(l.Id))
            l.Ingredient = true;
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT RANG, PLAFONDS_PROPRES, PLAFOND_MIN, PLAFOND_MAX, MONTANT_CALCULE, MONTANT, EMPREINTE, DETAIL "
        "FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ?"));
    q->Lier(0, piece.Id);
    if (!q->Ouvrir())
        return;
    TxIngredientsPiece& g = piece.Ingredients;
    g.Rang = q->Champ(QStringLiteral("RANG")).Entier();
    g.PlafondsPropres = q->Champ(QStringLiteral("PLAFONDS_PROPRES")).Booleen(false);
    g.PlafondMin = q->Champ(QStringLiteral("PLAFOND_MIN")).Devise();
    g.PlafondMax = q->Champ(QStringLiteral("PLAFOND_MAX")).Devise();
    g.MontantCalcule = q->Champ(QStringLiteral("MONTANT_CALCULE")).Devise();
    g.Montant = q->Champ(QStringLiteral("MONTANT")).Devise();
    g.Empreinte = q->Champ(QStringLiteral("EMPREINTE")).Texte();
    g.DetailDepuisTexte(q->Champ(QStringLiteral("DETAIL")).Texte());
    // The cap that applied is not stored but deduced: 120 calculated and 100 charged means the
    // maximum, 30 calculated and 50 charged means the minimum, and equal amounts mean none.
    g.Plafond = g.Montant < g.MontantCalcule ? piMaximum : (g.Montant > g.MontantCalcule ? piMinimum : piAucun);
    // Comes after the rank has been read, since the place depends on it.
    g.SansPlace = g.Montant > Monnaie() && piece.PlaceIngredients() < 0;
}

// Expects lines that already have their stored ids; a line without one is skipped. Flags are saved
// by difference, so unchanged rows cost no write.
void EnregistrerIngredientsPiece(qint64 idPiece, const TxPieceVente& piece)
{
    if (idPiece <= 0 || piece.EstAchat())
        return;
    TxConnexion& c = Connexion();
    QSet<qint64> lus;
    QSet<qint64> eteints; // rows whose flag is down
    {
        auto q = c.Requete(QStringLiteral(
            "SELECT G.ID_LIGNE, G.INGREDIENT FROM PIECES_VENTE_LIGNES_RIVURA G JOIN PIECES_VENTE_LIGNES L "
            "ON L.ID_LIGNE = G.ID_LIGNE WHERE L.ID_PIECE = :P"));
        q->Lier(QStringLiteral("P"), idPiece);
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            lus.insert(q->Champ(0).Entier64());
            if (!q->Champ(1).Booleen(false))
                eteints.insert(q->Champ(0).Entier64());
        }
    }
    std::unique_ptr<TxRequete> ajout;
    for (const TxLigneVente& l : piece.Lignes) {
        if (l.Id <= 0 || !l.Ingredient || !l.EstArticle())
            continue;
        // Striking off each id still wanted leaves in this set just the rows to delete further
        // down.
        if (lus.remove(l.Id)) {
            // A stored row always says true for a flagged line.
            if (eteints.contains(l.Id))
                c.Executer(QStringLiteral("UPDATE PIECES_VENTE_LIGNES_RIVURA SET INGREDIENT = TRUE WHERE ID_LIGNE = ?"),
                           {l.Id});
            continue;
        }
        // Prepared at the first new flag and reused after that, so a document without new flags
        // prepares nothing.
        if (!ajout)
            ajout = c.Requete(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_RIVURA (ID_LIGNE, INGREDIENT) VALUES (?, TRUE)"));
        ajout->Lier(0, l.Id);
        ajout->Executer();
    }
    if (!lus.isEmpty()) {
        auto suppr = c.Requete(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES_RIVURA WHERE ID_LIGNE = ?"));
        for (qint64 id : std::as_const(lus)) {
            suppr->Lier(0, id);
            suppr->Executer();
        }
    }
    const TxIngredientsPiece& g = piece.Ingredients;
    // A row is kept as soon as there is a place, own caps or a fingerprint; otherwise it is
    // deleted, so that an old charge does not come back at the next load.
    if (g.Rang > 0 || g.PlafondsPropres || !g.Empreinte.isEmpty()) {
        auto q = c.Requete(QStringLiteral(
            "UPDATE OR INSERT INTO PIECES_VENTE_INGREDIENTS (ID_PIECE, RANG, PLAFONDS_PROPRES, PLAFOND_MIN, PLAFOND_MAX, "
            "MONTANT_CALCULE, MONTANT, EMPREINTE, DETAIL) VALUES (:P, :R, :PP, :PMIN, :PMAX, :MC, :M, :E, :D) "
            "MATCHING (ID_PIECE)"));
        q->Lier(QStringLiteral("P"), idPiece);
        q->Lier(QStringLiteral("R"), std::clamp(g.Rang, 0, 2));
        q->Lier(QStringLiteral("PP"), g.PlafondsPropres);
        q->Lier(QStringLiteral("PMIN"), QVariant::fromValue(g.PlafondMin));
        q->Lier(QStringLiteral("PMAX"), QVariant::fromValue(g.PlafondMax));
        q->Lier(QStringLiteral("MC"), QVariant::fromValue(g.MontantCalcule));
        q->Lier(QStringLiteral("M"), QVariant::fromValue(g.Montant));
        // Cut to the same length as in EmpreinteIngredients, otherwise the reloaded text would
        // differ and set off a new calculation.
        q->Lier(QStringLiteral("E"), g.Empreinte.left(500));
        q->Lier(QStringLiteral("D"), g.DetailEnTexte().left(4000));
        q->Executer();
    } else {
        c.Executer(QStringLiteral("DELETE FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ?"), {idPiece});
    }
}

// Both documents' lines must be stored beforehand, as they are paired by their order number. What
// the target already has is left alone, so a second call adds nothing.
void CopierIngredientsPiece(qint64 idSource, qint64 idCible)
{
    if (idSource <= 0 || idCible <= 0 || idSource == idCible)
        return;
    TxConnexion& c = Connexion();
    // Grouping gives one row per target line even if several source lines share its order number;
    // the flag is then true if any of them had it.
    c.Executer(QStringLiteral(
                   "INSERT INTO PIECES_VENTE_LIGNES_RIVURA (ID_LIGNE, INGREDIENT) "
                   "SELECT LT.ID_LIGNE, MAX(CASE WHEN G.INGREDIENT THEN 1 ELSE 0 END) = 1 "
                   "FROM PIECES_VENTE_LIGNES_RIVURA G JOIN PIECES_VENTE_LIGNES LS ON LS.ID_LIGNE = G.ID_LIGNE "
                   "JOIN PIECES_VENTE_LIGNES LT ON LT.ID_PIECE = ? AND LT.ORDRE = LS.ORDRE "
                   "WHERE LS.ID_PIECE = ? AND NOT EXISTS "
                   "(SELECT 1 FROM PIECES_VENTE_LIGNES_RIVURA Y WHERE Y.ID_LIGNE = LT.ID_LIGNE) GROUP BY LT.ID_LIGNE"),
               {idCible, idSource});
    // Amounts, caps and fingerprint are copied as stored, without a new calculation.
    c.Executer(QStringLiteral(
                   "INSERT INTO PIECES_VENTE_INGREDIENTS (ID_PIECE, RANG, PLAFONDS_PROPRES, PLAFOND_MIN, PLAFOND_MAX, "
                   "MONTANT_CALCULE, MONTANT, EMPREINTE, DETAIL) "
                   "SELECT ?, RANG, PLAFONDS_PROPRES, PLAFOND_MIN, PLAFOND_MAX, MONTANT_CALCULE, MONTANT, EMPREINTE, DETAIL "
                   "FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ? AND NOT EXISTS "
                   "(SELECT 1 FROM PIECES_VENTE_INGREDIENTS Y WHERE Y.ID_PIECE = ?)"),
               {idCible, idSource, idCible});
}

} // namespace zov
