/*
 * Turns stock vehicles and trade-ins into sale document lines, and assembles whole invoices and
 * orders from them. LignePourVendre and LignePourReprendre check the vehicle and build one line
 * each; FactureDeVente joins them, and CommandeDeVente reuses its lines for an order. The
 * documents are returned to the caller, not saved here. Each line carries a text link (TxLienVO)
 * to its vehicle, which the other methods decode to find the sale line. Under the margin scheme
 * the price with tax sits in the field for the price without tax, at rate 0 and code MARGE. The
 * rest searches the stock, computes what an invoice really charges for a line, and reads settings.
 */
#include "data/vehicles/VOVentes.h"

#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Tva.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// The last answer of Disponible together with the id of the connection that gave it; an answer
// from another connection id is not reused.
struct TxDisponibilite {
    qint64 Connexion = 0;
    bool Reponse = false;
};

TxCacheConnexion<TxDisponibilite> GDisponibilite;

// Begins with a space and no AND, because it is appended straight after the WHERE that ends
// SourceAVendre. Chercher, TrouverParReference and SqlAVendre share both texts, so they agree on
// what is for sale.
const QString StatutsAVendre = QStringLiteral(" P.STATUT IN ('PREPARATION', 'VENTE', 'RESERVE')");
// The outer joins keep vehicles with no make or model; the inner join drops stock rows whose
// vehicle is missing.
const QString SourceAVendre = QStringLiteral(
    " FROM VOVN_VEHICULES P JOIN VEHICULES V ON V.ID_VEHICULE = P.ID_VEHICULE"
    " LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE"
    " LEFT JOIN MODELES_VEHICULE MO ON MO.ID_MODELE = V.ID_MODELE WHERE");

// A new sale document of the kind for the buyer, in the vehicle-trade mode.
// The vehicle sells at the price agreed: the customer's standing footer
// discount, cash discount, invoicing fees and carriage stay off, unless the
// person sets them on the sale in the editor.
TxPieceVente PieceDeVente(int32_t idAcheteur, const QString& typePiece, DateHeure date)
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(idAcheteur, typePiece);
    p.RemisePied = 0;
    p.RemisePiedMontant = Monnaie();
    p.EscomptePied = 0;
    p.FraisHt = Monnaie();
    p.PortHt = Monnaie();
    // An empty date leaves the one NouvellePourClient set.
    if (!date.EstVide())
        p.DatePiece = date.SansHeure();
    p.ModeModule = QStringLiteral("VOVN");
    p.Vehicules.clear();
    return p;
}

// The whole text must be a number: "12" gives 12, while "12x" or an overflow gives 0, which De
// rejects as an id.
int32_t Entier(const QString& t)
{
    bool ok = false;
    const int32_t n = t.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Links

TxLienVO TxLienVO::De(const QString& texte)
{
    // Reads "VENTE:12" as the sale of stock row 12, and "REPRISE:7:TVA" as the trade-in of vehicle
    // 7 with VAT; "REPRISE:7" alone falls under MARGE. Role is set only once the id proves
    // positive, so callers must test Role before they use the other fields.
    TxLienVO l;
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return l;
    const QStringList parties = t.split(u':');
    if (parties.size() < 2)
        return l;
    if (parties[0].compare(QLatin1String("VENTE"), Qt::CaseInsensitive) == 0) {
        l.IdParc = Entier(parties[1]);
        if (l.IdParc > 0)
            l.Role = QStringLiteral("VENTE");
    } else if (parties[0].compare(QLatin1String("REPRISE"), Qt::CaseInsensitive) == 0) {
        l.IdVehicule = Entier(parties[1]);
        l.TypeTva = parties.size() > 2 && parties[2].compare(QLatin1String("TVA"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("TVA")
            : QStringLiteral("MARGE");
        if (l.IdVehicule > 0)
            l.Role = QStringLiteral("REPRISE");
    }
    return l;
}

// Holds the stock row's id, whereas Reprise holds the vehicle's id, since a vehicle being traded
// in has no stock row yet.
QString TxLienVO::Vente(int32_t idParc) { return QStringLiteral("VENTE:") + QString::number(idParc); }

// Any type other than TVA is written as MARGE, the same default De applies on reading.
QString TxLienVO::Reprise(int32_t idVehicule, const QString& typeTva)
{
    return QStringLiteral("REPRISE:") + QString::number(idVehicule) + u':'
        + (typeTva.compare(QLatin1String("TVA"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TVA")
                                                                             : QStringLiteral("MARGE"));
}

QString TxVehiculeAVendre::Reference() const
{
    const QString r = Rogner(Immatriculation);
    return r.isEmpty() ? Rogner(Vin) : r;
}

// ---------------------------------------------------------------------------
// Tests

bool TxVentesVO::Disponible()
{
    // The presence of VOVN_PIECES_LIGNES stands for the whole feature. The system table is queried
    // once per connection, then the cached answer serves.
    try {
        TxConnexion& c = Connexion();
        const std::shared_ptr<TxDisponibilite> d = GDisponibilite.De(c);
        const qint64 id = c.IdConnexion();
        // Id 0 never counts as a match, so without a connection id the question is asked each
        // time.
        if (id != 0 && d->Connexion == id)
            return d->Reponse;
        const bool r = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                                       "WHERE RDB$RELATION_NAME = 'VOVN_PIECES_LIGNES'"),
                                        {}, 0)
            == 1;
        // Stored only after the query succeeded, so a failure is not remembered and the next call
        // asks again.
        d->Connexion = id;
        d->Reponse = r;
        return r;
    } catch (const std::exception&) {
        // A database error reads as "not available" rather than reaching the caller.
        return false;
    }
}

bool TxVentesVO::EstPieceVO(const TxPieceVente& piece)
{
    return Rogner(piece.ModeModule).compare(QLatin1String("VOVN"), Qt::CaseInsensitive) == 0;
}

bool TxVentesVO::PieceVendable(const TxPieceVente& piece)
{
    return !piece.EstAchat() && (piece.EstDevis() || piece.EstCommande() || piece.EstLivraison() || piece.EstFacture());
}

// ---------------------------------------------------------------------------
// Texts of a vehicle

QString TxVentesVO::ReferenceVehicule(const TxVehicule& vehicule) { return ReferenceVehiculeVO(vehicule); }

QString TxVentesVO::DesignationVehicule(const TxVehicule& vehicule)
{
    QString d = Rogner(Rogner(vehicule.Marque) + u' ' + Rogner(vehicule.Modele) + u' ' + Rogner(vehicule.VersionModele));
    // A missing model leaves two spaces in a row; the loop repeats until single ones remain.
    while (d.contains(QStringLiteral("  ")))
        d.replace(QStringLiteral("  "), QStringLiteral(" "));
    return d;
}

QString TxVentesVO::LibelleVente(const TxVehicule& vehicule, bool surLaMarge)
{
    QString d = DesignationVehicule(vehicule);
    const QString m = surLaMarge ? Traduire("Régime particulier - Biens d'occasion") : QString();
    // 250 characters less the two of ". ". The untranslated mention takes 37, which leaves 211 for
    // the description: 211 + 2 + 37 = 250. The description is cut, so the margin mention stays
    // whole.
    const qsizetype place = 248 - m.size();
    if (d.size() > place)
        d = d.left(std::max<qsizetype>(0, place));
    QString l = d;
    if (!m.isEmpty())
        l = d.isEmpty() ? m : d + QStringLiteral(". ") + m;
    return l.left(250);
}

QString TxVentesVO::CodeTvaDuTaux(double taux)
{
    // Among active codes with this rate, the default one wins, then the first in code order. MARGE
    // is excluded so that a lookup by rate cannot put a line under the margin scheme.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 CODE FROM TVA WHERE ACTIF AND TAUX = ? AND CODE <> 'MARGE' "
        "ORDER BY CASE WHEN PAR_DEFAUT THEN 0 ELSE 1 END, CODE"));
    q->Lier(0, taux);
    if (q->Ouvrir()) {
        const QString code = Rogner(q->Champ(0).Texte());
        if (!code.isEmpty())
            return code;
    }
    // Reached when no active code has this rate, or when the one found is blank.
    return TxTvas::CodeParDefaut();
}

// ---------------------------------------------------------------------------
// Lines

TxLigneVente TxVentesVO::LignePourVendre(int32_t idParc)
{
    const TxVehiculeParc s = TxParcVO::Lire(idParc);
    if (s.Id <= 0)
        throw EZov(Traduire("Ce véhicule n'est plus dans le parc VO/VN."));
    TxVehicule v;
    // A read that throws and a read that finds nothing both end as Id 0, and so in the same
    // message.
    try {
        v = TxVehicules::Lire(s.IdVehicule);
    } catch (const EZov&) {
        v.Id = 0;
    }
    if (v.Id <= 0)
        throw EZov(Traduire("Ce véhicule n'est plus au fichier."));
    const QString ref = ReferenceVehicule(v);
    // The sold test precedes Ferme() so that a sold vehicle gets its own message.
    if (s.Statut == QLatin1String("VENDU"))
        throw EZov(Format(Traduire("%s est déjà vendu."), {ref}));
    if (s.Ferme())
        throw EZov(Format(Traduire("%s est sorti du parc VO/VN : il ne se vend plus."), {ref}));
    if (s.Statut == QLatin1String("DETRUIT"))
        throw EZov(Format(Traduire("%s est détruit : il ne se vend plus."), {ref}));
    TxLigneVente l;
    // Vider resets the line, so it must come before any field is filled.
    l.Vider();
    l.TypeLigne = QStringLiteral("ARTICLE");
    l.IdArticle = 0;
    l.Reference = ref;
    l.Libelle = LibelleVente(v, s.SurLaMarge());
    l.Quantite = 1;
    // Under the margin scheme the buyer's full price goes into PrixUnitaireHt at rate 0: a vehicle
    // at 12 000 with tax gives a line of 12 000 that shows no VAT.
    if (s.SurLaMarge()) {
        l.PrixUnitaireHt = s.PrixVenteTTC;
        l.CodeTva = QStringLiteral("MARGE");
        l.TauxTva = 0;
    } else {
        l.PrixUnitaireHt = s.PrixVenteHT;
        // A vehicle with no rate of its own takes the trade's default; the code is then looked up
        // from the rate actually used.
        l.TauxTva = s.TauxTvaVente > 0 ? s.TauxTvaVente : TauxTvaParDefautVO();
        l.CodeTva = CodeTvaDuTaux(l.TauxTva);
    }
    const Monnaie revient = s.Chiffres(TxParcVO::Cessions(s)).PrixRevient;
    l.PrixRevient = revient;
    l.PrixAchat = revient;
    l.OriginePrix = QStringLiteral("MANUEL");
    // The account comes from the vehicle, else from the default for its kind, else from the
    // general rule. That last step is given the VAT code, so the code must be set by then.
    l.CompteVente = Rogner(s.CompteVente);
    if (l.CompteVente.isEmpty())
        l.CompteVente = TxParcVO::CompteVenteParDefaut(s.Genre);
    if (l.CompteVente.isEmpty())
        l.CompteVente = TxPiecesVente::CompteDeLigne(l, l.CodeTva, false);
    l.LienModule = TxLienVO::Vente(s.Id);
    return l;
}

TxLigneVente TxVentesVO::LignePourReprendre(const TxReprise& reprise)
{
    TxVehicule v;
    try {
        v = TxVehicules::Lire(reprise.IdVehicule);
    } catch (const EZov&) {
        v.Id = 0;
    }
    if (v.Id <= 0)
        throw EZov(Traduire("Le véhicule repris n'est plus au fichier."));
    if (reprise.ValeurTTC <= Monnaie())
        throw EZov(Traduire("Indiquez la valeur de la reprise."));
    // Refused here because the trade-in would create a second stock entry for a vehicle that still
    // has one.
    if (TxParcVO::LireEnStock(v.Id).Id > 0)
        throw EZov(Format(Traduire("%s est déjà dans le parc VO/VN."), {ReferenceVehicule(v)}));
    TxLigneVente l;
    l.Vider();
    l.TypeLigne = QStringLiteral("ARTICLE");
    l.IdArticle = 0;
    l.Reference = ReferenceVehicule(v);
    l.Libelle = Rogner(Format(Traduire("Reprise de votre véhicule %s"), {DesignationVehicule(v)})).left(250);
    // The negative quantity makes the trade-in a deduction: a value of 3 000 lowers the document's
    // total by 3 000.
    l.Quantite = -1;
    // Anything but TVA means the margin scheme, as in TxLienVO::Reprise, so the line's VAT and its
    // link cannot disagree.
    if (reprise.TypeTva.compare(QLatin1String("TVA"), Qt::CaseInsensitive) != 0) {
        l.TauxTva = 0;
        l.CodeTva = QStringLiteral("MARGE");
        l.PrixUnitaireHt = reprise.ValeurTTC;
    } else {
        l.TauxTva = TauxTvaParDefautVO();
        l.CodeTva = CodeTvaDuTaux(l.TauxTva);
        // Unites() counts ten-thousandths, hence the division by 10000. For 6 000 with tax at 20
        // %: 60 000 000 / 1.2 / 10000 = 5 000 without tax.
        l.PrixUnitaireHt = ArrondirAuCentime(double(reprise.ValeurTTC.Unites()) / (1.0 + l.TauxTva / 100.0) / 10000.0);
    }
    l.OriginePrix = QStringLiteral("MANUEL");
    l.CompteVente = LirePreference(QStringLiteral("VOVN.COMPTE_REPRISE"));
    if (l.CompteVente.isEmpty())
        l.CompteVente = TxPiecesVente::CompteDeLigne(l, l.CodeTva, false);
    l.LienModule = TxLienVO::Reprise(v.Id, reprise.TypeTva);
    return l;
}

// The first sale line that counts wins; when there is none, `ligne` keeps what the caller put in
// it.
bool TxVentesVO::LigneDeVente(const TxPieceVente& piece, TxLigneVente& ligne)
{
    for (const TxLigneVente& l : piece.Lignes)
        if (TxLienVO::De(l.LienModule).EstVente() && l.Compte()) {
            ligne = l;
            return true;
        }
    return false;
}

// Works out a line's share of what the document charges, after block discounts, footer discount,
// cash discount and negative free lines. Lines of 10 000 and 2 000 followed by a discount of -600
// become 9 500 and 1 900; a footer reduction of 570 then takes 475 from the first, leaving 9 025,
// or 10 830 with 20 % VAT. `index` must be a valid position in piece.Lignes.
void TxVentesVO::PrixFacture(const TxPieceVente& piece, int index, Monnaie& ht, Monnaie& ttc)
{
    const TxLigneVente& cible = piece.Lignes[index];
    ht = cible.MontantHt;
    ttc = cible.MontantTtc;
    // Lines that do not count, are not articles or are not positive, such as a trade-in, keep
    // their own amounts.
    if (!cible.Compte() || !cible.EstArticle() || cible.MontantHt <= Monnaie())
        return;
    // Only positive article lines share the discounts, so a trade-in does not lower the price
    // found for the vehicle sold.
    const auto positif = [](const TxLigneVente& l) { return l.EstArticle() && l.Compte() && l.MontantHt > Monnaie(); };
    // Each positive line's amount once the discounts of its block are spread.
    QVector<double> nets(piece.Lignes.size(), 0.0);
    // Positions of the positive lines since the last title, subtotal or discount: the ones the
    // next discount line applies to.
    QVector<int> bloc;
    for (int i = 0; i < piece.Lignes.size(); ++i) {
        const TxLigneVente& l = piece.Lignes[i];
        if (l.EstTitre() || l.EstSousTotal()) {
            bloc.clear();
        } else if (l.EstRemise()) {
            // Shares follow the original line amounts, not the running nets. The discount's amount
            // is added with its sign, so a negative one lowers them.
            double base = 0;
            for (const int j : bloc)
                base += piece.Lignes[j].MontantHt.VersDouble();
            if (l.Compte() && base > 0)
                for (const int j : bloc)
                    nets[j] += l.MontantHt.VersDouble() * piece.Lignes[j].MontantHt.VersDouble() / base;
            // A discount closes its block whether it counts or not; the next one applies only to
            // lines placed after it.
            bloc.clear();
        } else if (positif(l)) {
            nets[i] += l.MontantHt.VersDouble();
            bloc << i;
        }
    }
    // Kept as a positive sum: the footer totals are added, and each negative free line is
    // subtracted, which raises it. Positive free lines do not change the vehicle's price.
    double reductions = (piece.TotalRemisePied + piece.TotalEscompte).VersDouble();
    for (const TxLigneLibre& l : piece.Libres)
        if (l.Montant < Monnaie())
            reductions -= l.Montant.VersDouble();
    // Lines brought below zero by their discount take no share of the footer reductions, and a
    // zero base avoids the division.
    double base = 0;
    for (const double n : std::as_const(nets))
        base += std::max(0.0, n);
    double net = nets[index];
    if (base > 0 && net > 0)
        net -= reductions * net / base;
    ht = ArrondiCentime(net);
    // Computed from the unrounded net, so the rounding of `ht` does not carry over into the price
    // with tax.
    ttc = ArrondiCentime(net * (1 + cible.TauxTva / 100));
}

// Changes the two references only when the first counted sale line is under the margin scheme;
// otherwise the caller's VAT values stand. A deposit thus follows the regime of the sale it
// belongs to.
void TxVentesVO::TvaAcompte(const TxPieceVente& piece, QString& codeTva, double& tauxTva)
{
    if (!EstPieceVO(piece))
        return;
    TxLigneVente l;
    if (LigneDeVente(piece, l) && Rogner(l.CodeTva).compare(QLatin1String("MARGE"), Qt::CaseInsensitive) == 0) {
        codeTva = QStringLiteral("MARGE");
        tauxTva = 0;
    }
}

// ---------------------------------------------------------------------------
// Settings

QString TxVentesVO::LirePreference(const QString& cle) { return Rogner(TxPreferences::Lire(cle, QString())); }

void TxVentesVO::EcrirePreference(const QString& cle, const QString& valeur) { TxPreferences::Ecrire(cle, Rogner(valeur)); }

// ---------------------------------------------------------------------------
// Stock search

QVector<TxVehiculeAVendre> TxVentesVO::Chercher(const QString& texte, int32_t maximum)
{
    QVector<TxVehiculeAVendre> r;
    const QString t = Rogner(texte);
    if (t.isEmpty() || maximum <= 0)
        return r;
    const QString cle = CleImmatriculation(t);
    QString sql = QStringLiteral("SELECT FIRST ") + QString::number(maximum)
        + QStringLiteral(" P.ID_VOVN, P.ID_VEHICULE, V.IMMATRICULATION, V.VIN, M.NOM AS MARQUE, MO.NOM AS MODELE, "
                         "V.VERSION_MODELE, P.STATUT, P.PRIX_VENTE_TTC")
        + SourceAVendre + StatutsAVendre
        + QStringLiteral(" AND (V.VIN CONTAINING :T OR M.NOM CONTAINING :T OR MO.NOM CONTAINING :T");
    // The plate test is added only with a key, because CONTAINING an empty text matches every
    // plate on file. The parameter K is bound under the same condition.
    if (!cle.isEmpty())
        sql += QStringLiteral(" OR V.IMMAT_CLE CONTAINING :K");
    sql += QStringLiteral(") ORDER BY V.IMMAT_CLE NULLS LAST, V.VIN, P.ID_VOVN");
    auto q = Connexion().Requete(sql);
    q->Lier(QStringLiteral("T"), t);
    if (!cle.isEmpty())
        q->Lier(QStringLiteral("K"), cle);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxVehiculeAVendre a;
        a.IdParc = q->Champ(QStringLiteral("ID_VOVN")).Entier();
        a.IdVehicule = q->Champ(QStringLiteral("ID_VEHICULE")).Entier();
        a.Immatriculation = Rogner(q->Champ(QStringLiteral("IMMATRICULATION")).Texte());
        a.Vin = Rogner(q->Champ(QStringLiteral("VIN")).Texte());
        a.Designation = Rogner(Rogner(q->Champ(QStringLiteral("MARQUE")).Texte()) + u' '
                               + Rogner(q->Champ(QStringLiteral("MODELE")).Texte()) + u' '
                               + Rogner(q->Champ(QStringLiteral("VERSION_MODELE")).Texte()));
        a.Designation.replace(QStringLiteral("  "), QStringLiteral(" "));
        a.Statut = Rogner(q->Champ(QStringLiteral("STATUT")).Texte());
        a.PrixVenteTTC = q->Champ(QStringLiteral("PRIX_VENTE_TTC")).Devise();
        r.push_back(a);
    }
    return r;
}

// Finds the one vehicle for sale with exactly this VIN or plate; no match and several matches both
// give 0, so an ambiguous reference never picks a vehicle.
int32_t TxVentesVO::TrouverParReference(const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return 0;
    const QString cle = CleImmatriculation(t);
    // Two rows are enough to tell a unique match from an ambiguous one. The cast gives the
    // parameter a type, which Firebird cannot infer inside UPPER.
    QString sql = QStringLiteral("SELECT FIRST 2 P.ID_VOVN") + SourceAVendre + StatutsAVendre
        + QStringLiteral(" AND (UPPER(V.VIN) = UPPER(CAST(:T AS VARCHAR(100)))");
    if (!cle.isEmpty())
        sql += QStringLiteral(" OR V.IMMAT_CLE = :K");
    sql += u')';
    auto q = Connexion().Requete(sql);
    q->Lier(QStringLiteral("T"), t);
    if (!cle.isEmpty())
        q->Lier(QStringLiteral("K"), cle);
    int32_t id = 0;
    int n = 0;
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        id = q->Champ(0).Entier();
        ++n;
    }
    return n == 1 ? id : 0;
}

// Ends inside the WHERE clause and has no ORDER BY, so further conditions can be appended with
// AND.
QString TxVentesVO::SqlAVendre()
{
    return QStringLiteral("SELECT P.ID_VOVN, V.IMMATRICULATION, M.NOM AS MARQUE, MO.NOM AS MODELE, V.VERSION_MODELE, ")
        + SqlLibelleGenreVO(QStringLiteral("P.GENRE")) + QStringLiteral(" AS GENRE, ")
        + SqlLibelleStatutVO(QStringLiteral("P.STATUT")) + QStringLiteral(" AS STATUT,")
        + QStringLiteral(" V.KILOMETRAGE, P.PRIX_VENTE_TTC, V.VIN") + SourceAVendre + StatutsAVendre;
}

// ---------------------------------------------------------------------------
// Order templates

int32_t TxVentesVO::ModeleCommande(bool modeVehicules)
{
    // A setting that cannot be read counts as 0, the same result as the default DERNIER.
    try {
        return NumeroModele(TxPreferences::Lire(modeVehicules ? QStringLiteral("VOVN.MODELE_COMMANDE_VOVN")
                                                              : QStringLiteral("VOVN.MODELE_COMMANDE_REPARATION"),
                                                QStringLiteral("DERNIER")));
    } catch (const std::exception&) {
        return 0;
    }
}

// "12" gives 12; DERNIER, a negative number or text that is no number gives 0.
int32_t TxVentesVO::NumeroModele(const QString& valeur)
{
    const QString t = Rogner(valeur);
    if (t.compare(QLatin1String("DERNIER"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int32_t n = t.toInt(&ok);
    return ok && n >= 0 ? n : 0;
}

// ---------------------------------------------------------------------------
// Prepared sales

TxPieceVente TxVentesVO::FactureDeVente(int32_t idParc, int32_t idAcheteur, DateHeure date, Monnaie prixTtc,
                                        const TxReprise& reprise)
{
    if (idAcheteur <= 0)
        throw EZov(Traduire("Choisissez l'acheteur."));
    TxLigneVente vente = LignePourVendre(idParc);
    // A zero price means "keep the stock record's price". Under the margin scheme the agreed price
    // is used as it is; otherwise the tax is taken out: 18 000 at 20 % gives 15 000.
    if (!prixTtc.EstNul()) {
        if (TxParcVO::Lire(idParc).SurLaMarge())
            vente.PrixUnitaireHt = prixTtc;
        else
            vente.PrixUnitaireHt = ArrondirAuCentime(prixTtc.VersDouble() / (1.0 + vente.TauxTva / 100.0));
    }
    // Tested after the override, so it catches both a stock record without a price and a negative
    // price passed in.
    if (vente.PrixUnitaireHt <= Monnaie())
        throw EZov(Traduire("Indiquez le prix de vente."));
    TxPieceVente p = PieceDeVente(idAcheteur, QStringLiteral("FACCLI"), date);
    // Order numbers identify the lines when links are copied to a new version, so sale and
    // trade-in need distinct ones.
    vente.Ordre = 1;
    p.Lignes = {vente};
    if (reprise.IdVehicule > 0) {
        TxLigneVente r = LignePourReprendre(reprise);
        r.Ordre = 2;
        p.Lignes << r;
    }
    // Totals come last, once all the lines are in place.
    p.CalculerTotaux();
    return p;
}

TxPieceVente TxVentesVO::CommandeDeVente(int32_t idParc, int32_t idAcheteur, DateHeure date, Monnaie prixTtc,
                                         const TxReprise& reprise, DateHeure livraisonPrevue, Monnaie acompte)
{
    // TexteVehicule returns the reason this buyer cannot have the vehicle; empty text lets the
    // order go on.
    const QString reservation = TxParcVO::TexteVehicule(idParc, idAcheteur);
    if (!reservation.isEmpty())
        throw EZov(reservation);
    // Built for its checks and its lines: the order gets the same prices and refusals as an
    // invoice, and the rest of this document is dropped.
    const TxPieceVente facture = FactureDeVente(idParc, idAcheteur, date, prixTtc, reprise);
    if (acompte < Monnaie())
        throw EZov(Traduire("L'acompte demandé ne peut pas être négatif."));
    TxPieceVente p = PieceDeVente(idAcheteur, QStringLiteral("CDECLI"), date);
    p.Lignes = facture.Lignes;
    if (!livraisonPrevue.EstVide())
        p.DateLivraison = livraisonPrevue.SansHeure();
    if (!acompte.EstNul()) {
        // The rate is cleared so that the deposit rests on the fixed amount alone.
        p.AcompteTaux = 0;
        p.Acompte = ArrondirAuCentime(acompte.VersDouble());
    }
    p.CalculerTotaux();
    // Compared after CalculerTotaux, because the trade-in lowers the total: a sale at 18 000 with
    // a trade-in of 3 000 totals 15 000, so a deposit of 16 000 is refused.
    if (!acompte.EstNul() && p.TotalTtc < p.Acompte)
        throw EZov(Traduire("L'acompte demandé dépasse le total du bon de commande."));
    return p;
}

// Gives the warning text for a customer deposit invoice drawn from a vehicle-trade document, and
// empty text for anything else. The cheap tests come first, so the source document is loaded only
// when needed.
QString TxVentesVO::AvertissementAcompte(const TxPieceVente& acompte)
{
    if (!acompte.EstAcompte() || acompte.EstAchat() || acompte.IdPieceOrigine <= 0 || !Disponible())
        return {};
    const TxPieceVente origine = TxPiecesVente::Charger(acompte.IdPieceOrigine);
    if (!origine.Existant || !EstPieceVO(origine))
        return {};
    // The first counted article line decides the wording; with none there is no warning.
    for (const TxLigneVente& l : acompte.Lignes) {
        if (!l.EstArticle() || !l.Compte())
            continue;
        // The rate is a double, so anything under 0.00005 is taken as zero and worded as "without
        // VAT", like the MARGE code.
        const QString w = Rogner(l.CodeTva).compare(QLatin1String("MARGE"), Qt::CaseInsensitive) == 0
                || std::abs(l.TauxTva) < 0.00005
            ? Traduire("Cette facture d'acompte part sans TVA (véhicule à la TVA sur la marge).")
            : Format(Traduire("Cette facture d'acompte part avec %s %% de TVA."), {FormaterAuPlus(l.TauxTva, 2)});
        return w + QStringLiteral("\r\n")
            + Traduire("Une fois validée ou déposée, elle ne se corrige plus que par un avoir d'acompte.")
            + QStringLiteral("\r\n")
            + Traduire("Un chèque gardé jusqu'à la vente n'a pas besoin de facture d'acompte : il se saisit sur la facture.");
    }
    return {};
}

} // namespace zov
