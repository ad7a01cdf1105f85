/*
 * Builds an unsaved document of another kind from a stored one, for sales and purchases alike.
 * Transformer loads the source, throws if it may not be transformed, copies the header field by
 * field, then hands the draft to one of three builders: a deposit, the credit of a deposit, or
 * ordinary lines. Each builder ends by computing the totals, so codes, rates and quantities must
 * be in place before that. Copied lines keep their old order numbers until RenumeroterLignes
 * rewrites them, which is how components find their parent again.
 */
#include "data/documents/TransformationPiece.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/Ingredients.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Fournisseurs.h"

#include <QLocale>

namespace zov::TxPiecesVente {

namespace {

// Quantities are doubles, so a remainder this small counts as nothing: 0.00003 left on a line is
// not taken.
constexpr double Tolerance = 0.00005;

// The template is translated before the values go in, so the translation key stays constant.
// Without values, Format is not called at all.
[[noreturn]] void Refuser(const char* texte, const QVariantList& valeurs = {})
{
    const QString t = Traduire(QString::fromUtf8(texte));
    throw EZov(valeurs.isEmpty() ? t : Format(t, valeurs));
}

QString Jour(DateHeure d) { return d.VersDateHeure().date().toString(QStringLiteral("dd/MM/yyyy")); }

QString Minuscules(const QString& texte) { return QLocale().toLower(texte); }

// The type goes through its sales equivalent first, so one test written with a sales name also
// serves purchase documents. The second name is optional.
bool VenteEst(const QString& type, const char* a, const char* b = nullptr)
{
    const QString v = TypeEquivalentVente(type);
    return v == QLatin1String(a) || (b && v == QLatin1String(b));
}

// A copied line starts afresh: no id, nothing transferred, not settled.
TxLigneVente Copie(const TxLigneVente& l, qint64 idPiece, qint64 idLigne)
{
    TxLigneVente c = l;
    c.Id = 0;
    c.IdPieceOrigine = idPiece;
    c.IdLigneOrigine = idLigne;
    c.QuantiteTransformee = 0;
    c.Solde = false;
    return c;
}

// Returns false for a line absent from a non-empty choice, which is not the same as a chosen
// quantity of 0. If a line is chosen twice, the first entry wins.
bool QuantiteAPrendre(const TxPieceVente& source, const TxLigneVente& l, const QVector<TxChoixTransformation>& choix,
                      double& quantite)
{
    if (choix.isEmpty()) {
        // A quote offers its full quantity each time; other documents offer only what is left on
        // the line.
        quantite = source.EstDevis() ? l.Quantite : l.Reste();
        return true;
    }
    for (const TxChoixTransformation& c : choix)
        if (c.IdLigne == l.Id) {
            quantite = c.Quantite;
            return true;
        }
    return false;
}

// Taking more than a line's rest: always from a quote; from an order, for a
// note or an invoice while something of the order remains.
bool DepassementPermis(const TxPieceVente& source, const QString& cible)
{
    if (source.EstDevis())
        return true;
    if (!source.EstCommande())
        return false;
    // The remainder tested is that of the whole order, not of the line being exceeded.
    return VenteEst(cible, "BLCLI", "FACCLI") && source.ResteATransformer() > Tolerance;
}

// One pass in document order: parent and ratio are set by a main article line and reused by the
// component lines after it, so components must follow their parent in the source.
void LignesOrdinaires(TxPieceVente& t, const TxPieceVente& s, const QString& cible,
                      const QVector<TxChoixTransformation>& choix)
{
    // Carriage, fees and free lines go with the first transfer only; a second partial delivery of
    // the same order would otherwise charge them again.
    const bool premier = s.EstDevis() || !s.Transformee();
    int parent = -1;
    double ratio = 1;
    for (const TxLigneVente& l : s.Lignes) {
        if (l.EstVide() && !l.NonImprimable)
            continue;
        // A module line with a negative quantity would fail the test on the quantity to take and
        // vanish. It falls through to the last branch instead, copied whole and without an origin.
        const bool moduleNegatif = !l.LienModule.isEmpty() && l.Quantite < 0;
        if (l.EstArticle() && l.OrdreParent == 0 && !moduleNegatif) {
            double quantite = 0;
            if (!QuantiteAPrendre(s, l, choix, quantite) || quantite <= Tolerance) {
                // Marks the parent as dropped, so that its components are dropped too.
                parent = -1;
                continue;
            }
            if (quantite > l.Reste() + Tolerance && !DepassementPermis(s, cible))
                Refuser("%s : il ne reste que %s à prendre.", {LibelleLigne(l), FormaterAuPlus(l.Reste(), 4)});
            // Components follow the share taken of their parent: 1 taken out of 4 gives 0.25, so a
            // component of 8 becomes 2. A parent quantity of zero or less uses 1, which avoids the
            // division.
            ratio = l.Quantite > 0 ? quantite / l.Quantite : 1.0;
            // Only the sign of this index is used, to tell that the parent was kept; the real link
            // is still the source's OrdreParent.
            parent = int(t.Lignes.size());
            TxLigneVente c = Copie(l, s.Id, l.Id);
            c.Quantite = quantite;
            t.Lignes << c;
        } else if ((l.EstArticle() || l.EstComposant()) && l.OrdreParent > 0) {
            if (parent < 0)
                continue;
            TxLigneVente c = Copie(l, s.Id, l.Id);
            c.Quantite = l.Quantite * ratio;
            t.Lignes << c;
        } else {
            t.Lignes << Copie(l, 0, 0);
        }
    }
    if (t.Lignes.isEmpty())
        Refuser("%s %s : plus rien à transformer.", {LibelleType(s.TypePiece), s.NumeroAffiche()});
    // Must run while the copies still carry the source's order numbers, since parent links are
    // resolved from them.
    RenumeroterLignes(t.Lignes);

    t.RemisePied = s.RemisePied;
    t.EscomptePied = s.EscomptePied;
    t.RemisePiedMontant = s.RemisePiedMontant;
    if (premier) {
        t.PortHt = s.PortHt;
        t.PortCodeTva = s.PortCodeTva;
        t.FraisHt = s.FraisHt;
        t.FraisCodeTva = s.FraisCodeTva;
        t.Libres = s.Libres;
        t.Ingredients = s.Ingredients;
        // The deposit request moves on to an order only; other targets do not ask for it again.
        if (VenteEst(cible, "CDECLI")) {
            t.Acompte = s.Acompte;
            t.AcompteTaux = s.AcompteTaux;
        }
    }
    // Ceilings of the paint ingredients follow the document even when the
    // ingredients themselves were billed already.
    t.Ingredients.PlafondsPropres = s.Ingredients.PlafondsPropres;
    t.Ingredients.PlafondMin = s.Ingredients.PlafondMin;
    t.Ingredients.PlafondMax = s.Ingredients.PlafondMax;
    if (VenteEst(cible, "FACCLI"))
        t.AcomptesFactures = AcomptesFacturesSur(s.Id);
    // The charge codes copied above came without the carriage and fee rates, so these are read
    // again before the totals use them.
    CompleterTvaFrais(t);
    t.CalculerTotaux();
}

void LigneAcompte(TxPieceVente& t, const TxPieceVente& s)
{
    if (s.Etat != QLatin1String("VALIDE"))
        Refuser("%s %s est déjà transformé : la facture d'acompte part du document suivant.",
                {LibelleType(s.TypePiece), s.NumeroAffiche()});
    // A fixed deposit amount wins over the percentage: with no amount, 30 % of a total of 1200
    // including tax asks for 360.
    Monnaie montant = s.Acompte;
    if (montant.EstNul() && s.AcompteTaux > 0)
        montant = ArrondiCentime(s.TotalTtc.VersDouble() * s.AcompteTaux / 100);
    if (!(montant > Monnaie()))
        Refuser("%s %s ne demande pas d'acompte.", {LibelleType(s.TypePiece), s.NumeroAffiche()});

    // At the order's rates: one line per rate that carries an amount; one
    // line at its own rate for a single-rate order, the normal rate when it
    // has none.
    QVector<TxVentilationTva> ventilation = VentilationTva(s);
    const QVector<TxPartAcompte> parts = PartsAcompte(montant, ventilation);
    const QString libelle = Format(Traduire(QStringLiteral("Acompte sur %s %s du %s")),
                                   {Minuscules(LibelleType(s.TypePiece)), s.NumeroAffiche(), Jour(s.DatePiece)});
    // Makes one line of quantity 1, numbered from the lines already in the draft; the list is
    // therefore cleared before the first call.
    const auto ligne = [&](const QString& texte, Monnaie prix, const QString& code, double taux) {
        TxLigneVente l;
        l.Vider();
        l.TypeLigne = QStringLiteral("ARTICLE");
        l.Ordre = int32_t(t.Lignes.size()) + 1;
        l.Libelle = texte;
        l.Quantite = 1;
        l.PrixUnitaireHt = prix;
        l.CodeTva = code;
        l.TauxTva = taux;
        l.OriginePrix = QStringLiteral("MANUEL");
        return l;
    };
    t.Lignes.clear();
    if (parts.size() > 1) {
        for (const TxPartAcompte& a : parts)
            t.Lignes << ligne(Format(Traduire(QStringLiteral("%s, TVA %s %%")), {libelle, FormaterAuPlus(a.Taux, 2)}), a.Ht,
                              CodeDuTaux(s, a.Taux), a.Taux);
    } else {
        QString code;
        double taux = 0;
        if (parts.size() == 1 && !CodeDuTaux(s, parts[0].Taux).isEmpty()) {
            taux = parts[0].Taux;
            // With no usable code at the single rate, the normal rate is tried; failing that, the
            // code stays blank at rate 0 and the net price equals the deposit.
            code = CodeDuTaux(s, taux);
        } else if (!TvaNormale(code, taux)) {
            code.clear();
            taux = 0;
        }
        // The hook runs before the net price is worked out, because the division below depends on
        // the rate.
        if (!s.EstAchat() && xModuleTvaAcompte)
            xModuleTvaAcompte(s, code, taux);
        // The deposit includes tax, so the tax is taken out: 360 at 20 % gives 300.
        t.Lignes << ligne(libelle, ArrondiCentime(montant.VersDouble() / (1 + taux / 100)), code, taux);
    }
    t.CalculerTotaux();
}

void LignesAvoirAcompte(TxPieceVente& t, const TxPieceVente& s)
{
    // A deposit invoice already deducted or credited has this state, which prevents crediting it
    // twice.
    if (s.Etat == QLatin1String("TRANSFORME"))
        Refuser("La facture d'acompte %s est déjà déduite ou avoirée.", {s.NumeroAffiche()});
    t.Lignes.clear();
    for (const TxLigneVente& l : s.Lignes)
        t.Lignes << Copie(l, s.Id, 0);
    t.CalculerTotaux();
}

} // namespace

TxPieceVente Transformer(qint64 idOrigine, const QString& cible, const QVector<TxChoixTransformation>& choix)
{
    // Existence is checked first, because the later refusals quote the type and number of the
    // loaded document.
    const TxPieceVente s = Charger(idOrigine);
    if (!s.Existant)
        Refuser("Ce document n'existe plus.");
    if (s.EstBrouillon())
        Refuser("%s en brouillon : enregistrez-la d'abord, elle aura son numéro.", {LibelleType(s.TypePiece)});
    if (s.EstRemplacee())
        Refuser("Cette version du devis est remplacée par la suivante : c'est elle qui se transforme.");
    if (SuiviBloqueTransfert(s.Suivi))
        Refuser("%s %s est %s : elle ne se transforme pas.",
                {LibelleType(s.TypePiece), s.NumeroAffiche(), Minuscules(LibelleSuivi(s.Suivi))});
    if (!CiblesTransfert(s.TypePiece).contains(cible))
        Refuser("%s ne se transforme pas en %s.", {LibelleType(s.TypePiece), Minuscules(LibelleType(cible))});

    // Fields not copied below keep the values of a new document, so a field added to TxPieceVente
    // reaches the target only if it is added here.
    TxPieceVente t = Nouvelle(cible);
    t.IdTiers = s.IdTiers;
    t.CodeTiers = s.CodeTiers;
    t.NomTiers = s.NomTiers;
    t.Facturation = s.Facturation;
    t.Livraison = s.Livraison;
    t.CategorieVente = s.CategorieVente;
    t.TypeTarif = s.TypeTarif;
    t.ModeReglement = s.ModeReglement;
    t.Devise = s.Devise;
    t.IdRepresentant = s.IdRepresentant;
    t.IdTransporteur = s.IdTransporteur;
    t.NbColis = s.NbColis;
    t.IdClasseur = s.IdClasseur;
    t.IdDepot = s.IdDepot;
    t.IdTiersPayeur = s.IdTiersPayeur;
    t.ReferenceClient = s.ReferenceClient;
    t.Objet = s.Objet;
    t.Note = s.Note;

    const bool achat = EstTypeAchat(cible);
    t.DateLivraison = VenteEst(cible, "BLCLI", "BRCLI") ? t.DatePiece : s.DateLivraison;
    // A purchase order without a date takes the supplier's lead time from its own date; a delay of
    // zero or less leaves it empty.
    if (achat && VenteEst(cible, "CDECLI") && t.DateLivraison.EstVide()) {
        const int32_t delai = TxFournisseurs::DelaiLivraison(t.IdTiers);
        if (delai > 0)
            t.DateLivraison = t.DatePiece + double(delai);
    }
    t.IdPieceOrigine = s.Id;
    t.NumeroOrigine = s.NumeroAffiche();
    t.CategorieAchat = s.CategorieAchat;
    t.ModeLivraison = s.ModeLivraison;
    t.ModeModule = s.ModeModule;

    // Repair data and finished work never follow the source, whichever the target.
    t.Reparation.Vider();
    t.Vehicules.clear();
    t.Travaux.clear();
    t.TravauxFaits.clear();
    if (!achat) {
        // Rows of the copy are inserted anew; planned work comes back as
        // recalls of the vehicle file.
        t.Vehicules = s.Vehicules;
        for (TxVehiculeDePiece& v : t.Vehicules)
            v.Id = 0;
        if (!VenteEst(cible, "AVOCLI") && !VenteEst(cible, "ACOCLI") && !VenteEst(cible, "AVACLI")) {
            t.Travaux = s.Travaux;
            for (TxTravailDePiece& w : t.Travaux) {
                w.Id = 0;
                w.Rappel = true;
            }
        }
    }
    // Needs the categories copied above, which decide the default code. The deposit builders rely
    // on this call; the ordinary one repeats it after copying the source's charges.
    CompleterTvaFrais(t);

    if (VenteEst(cible, "ACOCLI"))
        LigneAcompte(t, s);
    else if (VenteEst(cible, "AVACLI"))
        LignesAvoirAcompte(t, s);
    else
        LignesOrdinaires(t, s, cible, choix);
    return t;
}

void AjouterRappelOrigine(TxPieceVente& piece, const TxPieceVente& origine)
{
    const bool achat = EstTypeAchat(piece.TypePiece);
    if (piece.Lignes.isEmpty() || achat != EstTypeAchat(origine.TypePiece) || VenteEst(piece.TypePiece, "ACOCLI", "AVACLI")
        || !TxPreferences::RappelOrigine(achat))
        return;
    const QString texte = Format(Traduire(QStringLiteral("- %s n° %s du %s")),
                                 {LibelleType(origine.TypePiece), origine.NumeroAffiche(), Jour(origine.DatePiece)});
    // The text itself is what identifies an existing reminder, ignoring case and outer blanks, so
    // a second call adds nothing.
    for (const TxLigneVente& l : piece.Lignes)
        if (l.EstTexte() && Rogner(l.Libelle).compare(texte, Qt::CaseInsensitive) == 0)
            return;
    TxLigneVente rappel;
    rappel.Vider();
    rappel.TypeLigne = QStringLiteral("TEXTE");
    rappel.Libelle = texte;
    rappel.Ordre = 0;
    piece.Lignes.prepend(rappel);
    RenumeroterLignes(piece.Lignes);
}

void RenumeroterLignes(QVector<TxLigneVente>& lignes)
{
    // The old numbers are saved first because the loop overwrites Ordre as it goes. Orders 3 and
    // 5, the second with parent 3, become 1 and 2 with parent 1.
    QVector<int32_t> anciens;
    anciens.reserve(lignes.size());
    for (const TxLigneVente& l : lignes)
        anciens << l.Ordre;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        lignes[i].Ordre = int32_t(i + 1);
        if (lignes[i].OrdreParent < 1)
            continue;
        for (qsizetype j = 0; j < lignes.size(); ++j)
            if (j != i && anciens[j] == lignes[i].OrdreParent) {
                lignes[i].OrdreParent = int32_t(j + 1);
                break;
            }
    }
}

Monnaie AcomptesFacturesSur(qint64 idPiece)
{
    Monnaie total;
    // Four steps cover the document and three ancestors; the bound also ends the walk if origins
    // form a loop.
    for (int etape = 0; etape < 4 && idPiece > 0; ++etape) {
        const QString table = TableDeId(idPiece);
        total += Connexion().ScalaireDevise(
            QStringLiteral("SELECT COALESCE(SUM(TOTAL_TTC), 0) FROM ") + table
                + QStringLiteral(" WHERE TYPE_PIECE = ? AND ID_PIECE_ORIGINE = ? AND ETAT = 'VALIDE' "
                                 "AND UPPER(TRIM(COALESCE(SUIVI, ''))) <> 'ANNULE'"),
            {EstIdAchat(idPiece) ? QStringLiteral("ACOFOU") : QStringLiteral("ACOCLI"), idPiece}, Monnaie());
        // Climbs to the origin; no row or a NULL gives 0, which stops the loop.
        idPiece = Connexion().ScalaireInt64(QStringLiteral("SELECT COALESCE(ID_PIECE_ORIGINE, 0) FROM ") + table
                                                + QStringLiteral(" WHERE ID_PIECE = ?"),
                                            {idPiece}, 0);
    }
    return total;
}

DateHeure LireDate(const TxChamp& champ) { return champ.EstNull() ? DateHeure() : champ.Date().SansHeure(); }

} // namespace zov::TxPiecesVente
