/*
 * Holds the document editor's rules as plain functions, apart from its widgets: what a record key
 * means, the titles and questions, which fields a kind shows, where blocks are placed, the columns
 * of the lines sheet, and the checks before a save. The functions take the document or bare values
 * and return a result, and the editor's state reaches them as arguments. The sheet's columns are
 * known by position, so ColonnesLignes and TexteNombre have to agree on the same numbers.
 * RangerLignes makes a line's order match its row.
 */
#include "ui/editor/ReglesEditeur.h"
#include "data/documents/OrdreNumeros.h"

#include "core/Calcul.h"
#include "core/RechercheEnregistrement.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/documents/OrdreNumeros.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/SuiviPiece.h"
#include "ui/forms/ClesFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

struct TxCleVue {
    const char* Cle;
    const char* Type;
};

// Ties each editor view to the kind it opens on. ClesVuesEditeur lists the keys in this order and
// TypeDeLaVue searches them, so a new view needs one row here.
constexpr TxCleVue KClesVues[] = {
    {"VENTES.DEVIS.FICHE", "DEVCLI"},         {"VENTES.COMMANDES.FICHE", "CDECLI"},
    {"VENTES.OR.FICHE", "ORCLI"},             {"VENTES.CESSIONS.FICHE", "CESINT"},
    {"VENTES.BL.FICHE", "BLCLI"},             {"VENTES.RETOURS.FICHE", "BRCLI"},
    {"VENTES.FACTURES.FICHE", "FACCLI"},      {"VENTES.AVOIRS.FICHE", "AVOCLI"},
    {"ACHATS.DEMANDES_PRIX.FICHE", "DEMPRX"}, {"ACHATS.COMMANDES.FICHE", "CDEFOU"},
    {"ACHATS.BR.FICHE", "BRFOU"},             {"ACHATS.RENVOIS.FICHE", "RMFOU"},
    {"ACHATS.FACTURES.FICHE", "FACFOU"},
};

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The lower bound is applied last and wins when the bounds cross: Borner(5, 0, -3) gives 0.
// ElargirEnTete relies on it when there is no room to share.
int Borner(int v, int mini, int maxi) { return std::max(mini, std::min(maxi, v)); }

} // namespace

// ----- Keys ------------------------------------------------------------------

const QStringList& ClesVuesEditeur()
{
    static const QStringList cles = [] {
        QStringList l;
        for (const auto& c : KClesVues)
            l << QLatin1String(c.Cle);
        return l;
    }();
    return cles;
}

QString TypeDeLaVue(const QString& cleVue)
{
    for (const auto& c : KClesVues)
        if (cleVue.compare(QLatin1String(c.Cle), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.Type);
    // A view outside the table opens as a quote.
    return QStringLiteral("DEVCLI");
}

// Tells the four forms of a record key apart. The marked forms are tested before the text is read
// as a number; the id is set for a copy (its source) and for a stored document, and stays 0
// otherwise. " 42 " is stored document 42, while "0", "-3" or an unreadable text count as a new
// document.
TxFormeCle FormeDeCle(const QString& cle, qint64& id)
{
    id = 0;
    if (EstCleEnAttente(cle))
        return TxFormeCle::fcAttente;
    if (EstCleCopie(cle)) {
        id = IdDeCleCopie(cle);
        return TxFormeCle::fcCopie;
    }
    if (EstCleNouveau(cle))
        return TxFormeCle::fcNouvelle;
    bool ok = false;
    const qint64 v = Rogner(cle).toLongLong(&ok);
    if (!ok || v < 1)
        return TxFormeCle::fcNouvelle;
    id = v;
    return TxFormeCle::fcStockee;
}

bool EstCleNouvelle(const QString& cle)
{
    return cle.isEmpty() || EstCleCopie(cle) || EstCleNouveau(cle) || EstCleEnAttente(cle);
}

// ----- Titles ----------------------------------------------------------------

QString TitreDocument(const TxPieceVente& piece)
{
    const QString libelle = TxPiecesVente::LibelleType(piece.TypePiece);
    QString t;
    if (!piece.Existant)
        t = Format(Traduire("%s (nouveau)"), {libelle});
    else if (!Rogner(piece.Numero).isEmpty())
        t = libelle + u' ' + piece.NumeroAffiche();
    else
        t = Format(Traduire("%s en brouillon"), {libelle});
    // The billing name typed on the document comes before the customer's or supplier's own name;
    // with neither, the title ends after the kind and number.
    QString nom = Rogner(piece.Facturation.Nom);
    if (nom.isEmpty())
        nom = Rogner(piece.NomTiers);
    if (!nom.isEmpty())
        t += QStringLiteral("  -  ") + nom;
    return t;
}

// A tab always gets some text: the number, else the kind's label, else "Devis" when no kind is set
// yet.
QString TitreOngletDocument(const TxPieceVente& piece)
{
    if (!Rogner(piece.Numero).isEmpty())
        return piece.NumeroAffiche();
    if (!Rogner(piece.TypePiece).isEmpty())
        return TxPiecesVente::LibelleType(piece.TypePiece);
    return Traduire("Devis");
}

QString SousTitreDocument(const TxPieceVente& piece)
{
    QString t = TxPiecesVente::LibelleEtat(piece.Etat);
    const QString suivi = Rogner(piece.Suivi);
    if (piece.Existant && !piece.EstBrouillon() && !suivi.isEmpty()) {
        // Kinds with a follow-up block show any follow-up status. Internal transfers, and kinds
        // that have no such block, show it just when it is ANNULE.
        const bool seulAnnule = !piece.HorsFacturation() || piece.EstCession();
        if (!seulAnnule || suivi.compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0)
            t += QStringLiteral(" · ") + TxPiecesVente::LibelleSuivi(suivi);
    }
    if (!piece.DatePiece.EstVide())
        t += QStringLiteral("  -  ") + Jour(piece.DatePiece);
    if (!Rogner(piece.Objet).isEmpty())
        t += QStringLiteral("  -  ") + Rogner(piece.Objet);
    return t;
}

TxObjet DesignationDocument(const TxPieceVente& piece)
{
    // The base form's questions read "%s a été modifiée." after it.
    return TxObjet::La(Traduire("fiche") + u' ' + TxPiecesVente::NomType(piece.TypePiece, 1));
}

TxObjet ObjetType(const QString& typePiece)
{
    return TxObjet::Formes(TxPiecesVente::NomType(typePiece, 0), TxPiecesVente::NomType(typePiece, 1),
                           TxPiecesVente::EstFeminin(typePiece));
}

TxObjet ObjetDocument(const TxPieceVente& piece) { return ObjetType(piece.TypePiece).Suivi(piece.NumeroAffiche()); }

TxObjet ObjetDocumentNomme(const TxPieceVente& piece)
{
    // The total tells apart drafts of the same party; the number is joined on once the document
    // has one.
    const TxObjet o = ObjetAvecTiers(ObjetType(piece.TypePiece), Rogner(piece.Facturation.Nom), FormaterMontantSymbole(piece.TotalTtc));
    return piece.Numero.trimmed().isEmpty() ? o : ObjetNumerote(o, piece.NumeroAffiche());
}

namespace {

// "La facture", "L'avoir": the kind with its article, at the head of a sentence.
QString TypeEnTete(const QString& typePiece)
{
    QString t = TxPiecesVente::NomType(typePiece, 0);
    // Indexing an empty string is not allowed, hence the test.
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

} // namespace

QString QuestionValiderDocument(const QString& typePiece, const QString& numero)
{
    return Format(Traduire("Valider %s %s ?"), {TxPiecesVente::NomType(typePiece, 0), numero});
}

QString QuestionDateNumerotation(const QString& typePiece, const QString& date, const QString& aujourdhui)
{
    // Each gender has its own whole sentence, because the participle and the pronoun both agree
    // with the kind and a translator needs the full text.
    return Format(TxPiecesVente::EstFeminin(typePiece)
                      ? Traduire("%s est datée du %s. La numéroter à la date du jour, le %s ?")
                      : Traduire("%s est daté du %s. Le numéroter à la date du jour, le %s ?"),
                  {TypeEnTete(typePiece), date, aujourdhui});
}

QString QuestionDateAvantDernier(const QString& typePiece, const QString& date, const QString& numero, const QString& numeroLe,
                                 const QString& aujourdhui)
{
    // The data layer's refusal, then the editor's way out.
    return TxPiecesVente::TexteDateAvantDernier(typePiece, date, numero, numeroLe) + u' '
           + Format(TxPiecesVente::EstFeminin(typePiece) ? Traduire("La numéroter à la date du jour, le %s ?")
                                                         : Traduire("Le numéroter à la date du jour, le %s ?"),
                    {aujourdhui});
}

QString TexteNumerotationAttendue(const QString& typePiece, const QString& numero, const QString& numeroLe)
{
    return TxPiecesVente::TexteNumerotationAttendue(typePiece, numero, numeroLe);
}

QString TexteDejaValide(const QString& typePiece, const QString& numero, const QString& le)
{
    return Format(TxPiecesVente::EstFeminin(typePiece) ? Traduire("%s %s est déjà validée, le %s.")
                                                       : Traduire("%s %s est déjà validé, le %s."),
                  {TypeEnTete(typePiece), numero, le});
}

QString TexteDesIssus(const QStringList& libelles)
{
    // Names the first four and counts the others: six labels give four names and " et 2 autres",
    // five give " et 1 autre", four or fewer no count.
    QString t = libelles.mid(0, 4).join(QStringLiteral(", "));
    if (libelles.size() > 4)
        t += Format(TraduirePluriel(" et %d autre", " et %d autres", int(libelles.size() - 4)),
                    {int(libelles.size() - 4)});
    return t;
}

QString TexteInfoPeriode(DateHeure derniere, const QVector<DateHeure>& suivantes)
{
    // The two sentences are independent: a schedule that has generated nothing can still announce
    // its next dates, and an empty list leaves the second sentence out.
    QString t = derniere.EstVide() ? Traduire("Aucun document généré encore.")
                                   : Format(Traduire("Dernier document généré le %s."), {Jour(derniere)});
    if (!suivantes.isEmpty()) {
        QStringList dates;
        for (DateHeure d : suivantes)
            dates << Jour(d);
        t += u' ' + Format(Traduire("Après la prochaine échéance : %s. Les documents se génèrent par Ventes ▸ Factures "
                                    "périodiques."),
                           {dates.join(QStringLiteral(", "))});
    }
    return t;
}

// ----- Kind table ------------------------------------------------------------

bool ReferenceEnTete(const TxPieceVente& piece)
{
    return piece.EstFacture() || piece.EstAcompte() || piece.TypePiece == QLatin1String("ORCLI");
}

bool AvecSuivi(const TxPieceVente& piece) { return piece.HorsFacturation(); }

QString CleFeuille(const TxPieceVente& piece)
{
    // Purchases are tested first, so a purchase kind gets the purchase sheet whatever the later
    // test would say.
    if (piece.EstAchat())
        return QStringLiteral("ACHAT");
    if (piece.EstCession())
        return QStringLiteral("CESSION");
    return QStringLiteral("DEVIS");
}

// Picks the single field shown in the variable place of the heading. The order of the tests
// matters: returns and deposit credit notes leave first, and ORCLI is taken out of the orders so
// that it reaches the reference case rather than the delivery date. What matches nothing, such as
// a quote, gets the validity date.
TxChampVariable ChampVariable(const TxPieceVente& piece)
{
    if (piece.EstRetour() || piece.EstAvoirAcompte())
        return TxChampVariable::cvAucun;
    const bool reparation = piece.TypePiece == QLatin1String("ORCLI");
    if ((piece.EstCommande() && !reparation) || piece.EstLivraison())
        return TxChampVariable::cvLivraison;
    if (piece.EstFacture() || piece.EstAcompte() || reparation)
        return TxChampVariable::cvReference;
    if (piece.EstAvoir())
        return TxChampVariable::cvNature;
    return TxChampVariable::cvValidite;
}

// Gathers every label and switch that depends on the kind, so the editor can adapt in one pass.
// Purchases change the wording and trade the price list for the delivery mode; the other switches
// follow the document's family.
TxAdaptationType AdaptationDuType(const TxPieceVente& piece)
{
    TxAdaptationType a;
    const bool achat = piece.EstAchat();
    a.Client = achat ? Traduire("Fournisseur") : Traduire("Client");
    a.Reference = achat ? Traduire("Réf. fournisseur") : Traduire("Réf. client");
    a.Categorie = achat ? Traduire("Catégorie d'achat") : Traduire("Catégorie de vente");
    a.TitreFact = achat ? Traduire("Fournisseur") : Traduire("Facturation");
    a.TitreLivr = achat ? Traduire("Livrer à") : Traduire("Livraison");
    a.BoutonAdresses = achat ? Traduire("Reprendre les adresses du fournisseur") : Traduire("Reprendre les adresses du client");
    a.BoutonConditions =
        achat ? Traduire("Reprendre les conditions du fournisseur") : Traduire("Reprendre les conditions du client");
    a.Livraison = piece.TypePiece == QLatin1String("ORCLI") ? Traduire("Restitution le") : Traduire("Livraison le");
    a.Tarif = !achat;
    a.ModeLivraison = achat;
    a.TvaForcee = achat && (piece.EstFacture() || piece.EstAvoir());
    a.SurReleve = !achat && (piece.EstFacture() || piece.EstAvoir());
    a.Periodique = piece.EstDevis();
    a.Suivi = AvecSuivi(piece);
    // The schedule and the follow-up block exclude each other, in line with AvecEcheancier.
    a.Echeancier = !a.Suivi;
    a.Variable = ChampVariable(piece);
    if (piece.EstFacture()) {
        // 1 stands for deposits already deducted or invoiced, 2 for a deposit asked for on a quote
        // or an order. Other kinds keep the structure's initial value.
        a.Acompte = 1;
        a.LibelleAcompte = achat ? Traduire("Acomptes déduits") : Traduire("Acomptes facturés");
    } else if (piece.EstDevis() || piece.EstCommande()) {
        a.Acompte = 2;
        a.LibelleAcompte = achat ? Traduire("Acompte à verser") : Traduire("Demande d'acompte");
    }
    // A credit note without a stated nature is treated as one for goods.
    a.Nature = Rogner(piece.NatureAvoir).isEmpty() ? QStringLiteral("MARCHANDISE") : Rogner(piece.NatureAvoir);
    a.Cession = piece.EstCession();
    return a;
}

// ----- Editing state ---------------------------------------------------------

bool EditionOuverte(const TxPieceVente& piece, bool consultation) { return piece.Modifiable() && !consultation; }

bool EnRetouche(const TxPieceVente& piece, bool consultation)
{
    return TxPiecesVente::Retouchable(piece) && !consultation;
}

bool UtilisateurModifiable(bool administrateur, const TxPieceVente& piece) { return administrateur && piece.Existant; }

// Warns of a sale price strictly below the cost price: 9 against 10 warns, 10 against 10 does not.
// The message quotes the cost, so a user who may not see purchase prices gets no text at all. A
// zero or negative price on either side is not compared.
QString AlertePrixLigne(const TxLigneVente& ligne, bool alerteActive, bool voitPrixAchat, int decimalesPrix)
{
    if (!alerteActive || !voitPrixAchat || !ligne.EstArticle())
        return {};
    const Monnaie zero;
    // Monnaie values are compared as they are; the conversion to double below serves the display
    // alone.
    if (ligne.PrixRevient <= zero || ligne.PrixUnitaireHt <= zero || ligne.PrixUnitaireHt >= ligne.PrixRevient)
        return {};
    return Format(Traduire("Prix de vente %s sous le prix de revient %s."),
                  {TexteNombre(7, ligne.PrixUnitaireHt.VersDouble(), decimalesPrix),
                   TexteNombre(7, ligne.PrixRevient.VersDouble(), decimalesPrix)});
}

QString MessageProprietaire(const TxPieceVente& piece)
{
    return Format(Traduire("%s de %s : se consulte. Modifier demande le droit de gérer tous les documents de ce type."),
                  {TxPiecesVente::LibelleType(piece.TypePiece), Rogner(piece.NomUtilisateur)});
}

// ----- Layout ----------------------------------------------------------------

TxDispositionGenerale DisposerGenerale(int largeur, int hauteur, int bande, bool resteVisible)
{
    // Places the blocks of the general page. At 1200 by 700 with a band of 40 and the rest shown:
    // R = 238, G = 150, X = 1030, C = 1200, Y0 = 488, and the sheet gets 488 - 40 - 122 = 326
    // units of height from 152 down.
    TxDispositionGenerale d;
    // Below 600 wide or 320 high nothing is computed and Placee is not set; the caller has to look
    // at it before using the positions.
    if (largeur <= 599 || hauteur <= 319)
        return d;
    d.Placee = true;
    d.R = Borner(largeur - 962, 118, 260);
    d.G = Borner(largeur - 812 - d.R, 90, 150);
    // On a narrow page the second term wins and keeps the right column clear of what stands before
    // it: at 1000 wide, R = 118 and G = 90, so X = 910 rather than 890.
    d.X = std::max(largeur - 20 - d.G, 792 + d.R);
    // The bottom blocks are placed from the right edge, but as if the page were at least 1195
    // wide, so CX does not go below 261.
    d.C = std::max(largeur, 1195);
    d.Y0 = hauteur - (resteVisible ? 212 : 202);
    d.TX = d.C - 316;
    d.VX = d.TX - 269;
    d.CX = d.VX - 349;
    d.HauteurConditions = TZov_Tableau::HauteurDessin(6, false, true);
    d.YEtat = bande + 72;
    d.YFeuille = bande + 112;
    d.HauteurFeuille = std::max(120, d.Y0 - bande - 122);
    return d;
}

// Hands the spare width of R, down to its minimum of 118, first to the third-party field and then
// to the right column. With R = 238, G = 150 and X = 1030, wishes of 50 more for each give R =
// 138, G = 200 and X = 980: the right edge X + G stays at 1180. A wish smaller than the present
// width changes nothing.
void ElargirEnTete(TxDispositionGenerale& d, int tiers, int colonneDroite)
{
    const int t = Borner(tiers - d.Tiers, 0, d.R - 118);
    const int g = Borner(colonneDroite - d.G, 0, d.R - 118 - t);
    d.Tiers += t;
    d.R -= t + g;
    d.G += g;
    d.X -= g;
}

// ----- Lines sheet -----------------------------------------------------------

QVector<TxColonneFeuille> ColonnesLignes(bool achat, bool cession, int decimalesPrix, bool ingredients,
                                         const QString& mentionCompte, int longueurCompte,
                                         const QVector<TxCodeLibelle>& tauxTva,
                                         const QVector<TxCodeLibelle>& representants)
{
    struct TxDef {
        const char* Cle;
        const char* Titre;
        TxTypeColonneFeuille Type;
        int Largeur;
    };
    // The position in this table is the column's number, used by the settings below and by the
    // switch in TexteNombre. Inserting a row in the middle shifts them all; a new column goes at
    // the end or every number has to follow.
    static constexpr TxDef defs[] = {
        {"REF", "Référence", cfTexte, 130},      {"LIB", "Désignation", cfTexteRiche, 0},
        {"UNITE", "U.", cfTexte, 50},            {"LONG", "Longueur", cfNombre, 72},
        {"LARG", "Largeur", cfNombre, 72},       {"EPAIS", "Épaisseur", cfNombre, 72},
        {"QTE", "Quantité", cfNombre, 80},       {"PU", "PU HT", cfNombre, 100},
        {"REMISE", "Remise %", cfNombre, 76},    {"TVA", "TVA", cfListe, 84},
        {"HT", "Total HT", cfFige, 110},         {"COMPTE", "Compte", cfTexte, 90},
        {"PR", "Prix de revient", cfNombre, 100}, {"MARGE", "Marge %", cfNombre, 70},
        {"PUTTC", "PU TTC", cfFige, 100},        {"TTC", "Total TTC", cfFige, 110},
        {"POIDS", "Poids", cfFige, 80},          {"ACHAT", "Prix d'achat", cfNombre, 100},
        {"FRAISPCT", "Frais %", cfNombre, 64},   {"COEF", "Coef.", cfNombre, 64},
        {"TARIF", "Tarif", cfFige, 190},         {"GAMME", "Gamme", cfFige, 120},
        {"CB", "Code-barres", cfFige, 130},      {"POSTE", "Poste", cfTexte, 70},
        {"REFFOU", "Réf. fournisseur", cfTexte, 130}, {"REPR", "Représentant", cfListe, 150},
        {"VEHICULE", "Véhicule", cfFige, 120},   {"INGR", "Ingr.", cfListe, 64},
    };
    QVector<TxColonneFeuille> c;
    for (const auto& d : defs)
        c << ColonneFeuille(QLatin1String(d.Cle), Traduire(d.Titre), d.Largeur, d.Type);
    // COMPTE to COEF start hidden and right-aligned. COMPTE is text and is set back to the left
    // further down, so that line has to stay after this loop.
    for (int i = 11; i <= 19; ++i) {
        c[i].Optionnelle = true;
        c[i].Cachee = true;
        c[i].Droite = true;
    }
    for (int i = 20; i <= 23; ++i) {
        c[i].Optionnelle = true;
        c[i].Cachee = true;
    }
    c[24].Optionnelle = true;
    // The supplier's reference is shown from the start on purchases and merely on offer elsewhere.
    c[24].Cachee = !achat;
    c[24].LongueurMax = 50;
    c[25].Optionnelle = !achat;
    // Representative and vehicle are optional on sales; on purchases they are hidden without being
    // optional. The ingredients column further asks for the ingredients switch.
    c[25].Cachee = true;
    c[25].Elements = representants;
    c[26].Optionnelle = !achat;
    c[26].Cachee = true;
    c[27].Optionnelle = !achat && ingredients;
    c[27].Cachee = true;
    c[27].Elements = {{Traduire("Oui"), Traduire("Oui")}, {Traduire("Non"), Traduire("Non")}};
    c[10].Total = true;
    c[10].Droite = true;
    c[8].Taux = true;
    c[9].Droite = true;
    c[11].Droite = false;
    c[11].LongueurMax = longueurCompte;
    c[11].Titre += mentionCompte;
    c[0].Recherche = true;
    c[0].Indice = Traduire("Référence ou recherche…");
    c[0].LongueurMax = 50;
    c[1].Recherche = true;
    c[1].LongueurMax = 2000;
    c[2].LongueurMax = 20;
    c[6].Decimales = 4;
    // Length, width and thickness share one group key, which ties the three columns together under
    // a single title.
    for (int i = 3; i <= 5; ++i) {
        c[i].Decimales = 4;
        c[i].Optionnelle = true;
        c[i].Cachee = true;
        c[i].Groupe = QStringLiteral("DIM");
        c[i].TitreGroupe = Traduire("Dimensions (longueur, largeur, épaisseur)");
    }
    // Unit price, cost price and purchase price follow the price precision; TexteNombre formats
    // these same three numbers with it.
    for (int i : {7, 12, 17})
        c[i].Decimales = decimalesPrix;
    for (int i : {8, 13, 18})
        c[i].Decimales = 2;
    c[19].Decimales = 4;
    c[9].Elements = tauxTva;
    // Stays last, because it takes back the optional mark given above: discount, VAT, cost,
    // margin, prices with tax, coefficient and price list have no place on an internal transfer,
    // which shows its unit price and total as costs.
    if (cession) {
        c[7].Titre = Traduire("Coût unitaire");
        c[10].Titre = Traduire("Coût");
        for (int i : {8, 9, 12, 13, 14, 15, 19, 20}) {
            c[i].Optionnelle = false;
            c[i].Cachee = true;
        }
    }
    return c;
}

// Builds the sheet column of a user-defined field. It starts as text, and a type that none of the
// tests knows stays plain text without a length set here.
TxColonneFeuille ColonneDeZone(const TxZone& zone)
{
    TxColonneFeuille c = ColonneFeuille(zone.Colonne, zone.Libelle, zone.LargeurColonne(), cfTexte);
    if (zone.TypeZone == QLatin1String("NOMBRE")) {
        c.TypeColonne = cfNombre;
        c.Decimales = zone.Decimales;
        c.Droite = true;
    } else if (zone.TypeZone == QLatin1String("CHOIX")) {
        c.TypeColonne = cfListe;
        // The choice itself serves as both code and label, so the cell holds the text the user
        // sees.
        for (const QString& choix : zone.ListeChoix())
            c.Elements << TxCodeLibelle{choix, choix, 0, {}};
    } else if (zone.TypeZone == QLatin1String("OUI_NON")) {
        c.TypeColonne = cfListe;
        c.Elements = {{Traduire("Oui"), Traduire("Oui")}, {Traduire("Non"), Traduire("Non")}};
    } else if (zone.TypeZone == QLatin1String("TEXTE")) {
        c.LongueurMax = zone.Longueur;
        c.Majuscules = zone.Majuscules == QLatin1String("TOUTES");
    }
    // A field not meant as a column is still on offer, hidden; one meant as a column is shown and
    // not optional.
    c.Optionnelle = !zone.EnColonne;
    c.Cachee = !zone.EnColonne;
    c.Groupe = QStringLiteral("SUPPLEMENT");
    c.TitreGroupe = Traduire("Supplément");
    return c;
}

// Lists the columns that give the purchase price or let it be worked out, as a margin or a
// coefficient does beside the sale price. The keys must match those of ColonnesLignes.
QString ColonnesInterdites(bool voitPrixAchat)
{
    return voitPrixAchat ? QString() : QStringLiteral("ACHAT;FRAISPCT;PR;COEF;MARGE");
}

QString VisiblesPermises(const QString& visibles, const QString& interdites)
{
    const QStringList defendues = interdites.split(u';', Qt::SkipEmptyParts);
    auto estDefendue = [&](const QString& cle) {
        return std::any_of(defendues.begin(), defendues.end(),
                           [&](const QString& d) { return d.compare(cle, Qt::CaseInsensitive) == 0; });
    };
    bool une = false;
    QString reste;
    for (const QString& brut : visibles.split(u';', Qt::SkipEmptyParts)) {
        const QString cle = Rogner(brut);
        if (cle.isEmpty())
            continue;
        if (estDefendue(cle))
            une = true;
        else
            reste += cle + u';';
    }
    // Without a forbidden key the text is returned exactly as received. Otherwise it is rebuilt
    // with a closing separator: "REF;PR;QTE" without PR becomes "REF;QTE;".
    return une ? reste : visibles;
}

QString FormaterNombreFeuille(double valeur) { return FormaterAuPlusGroupe(valeur, 4); }

bool LireNombreFeuille(const QString& texte, double& valeur)
{
    QString t = Rogner(texte);
    // Thousands separators and spaces go from a plain number alone, so "12 500" reads as 12500; an
    // expression is passed on as typed.
    if (!EstExpression(t))
        t.remove(SeparateurMilliers).remove(QChar(0x202F)).remove(u' ');
    return LireNombre(t, valeur);
}

// Formats a number by its column position in ColonnesLignes: up to four decimals for dimensions
// and quantity, the price precision for prices, up to two decimals for percentages, up to four for
// the coefficient.
QString TexteNombre(int colonne, double valeur, int decimalesPrix)
{
    switch (colonne) {
    case 3:
    case 4:
    case 5:
    case 6:
        return FormaterNombreFeuille(valeur);
    case 7:
    case 12:
    case 17:
        // "0.00": no grouping.
        return FormaterDecimales(valeur, std::max(0, decimalesPrix)).remove(SeparateurMilliers);
    case 8:
    case 13:
    case 18:
        return FormaterAuPlus(valeur, 2);
    case 19:
        return FormaterAuPlus(valeur, 4);
    default:
        // Up to 15 significant digits, with the point changed to the decimal separator in use.
        return QString::number(valeur, 'g', 15).replace(u'.', SeparateurDecimal);
    }
}

double ArrondirQuantite(double valeur, int decimales)
{
    // Negative decimals stand for a line without a unit, whose quantity is kept as typed.
    if (decimales < 0)
        return valeur;
    // With 0 decimals 2.5 gives 2 and 3.5 gives 4; with 2 decimals 0.125 gives 0.12.
    const double f = std::pow(10.0, decimales);
    // nearbyint rounds halves to even under the default rounding mode.
    return std::nearbyint(valeur * f) / f;
}

QString TexteQuantite(double quantite, int decimales)
{
    // Without a unit (a free line) it shows as the other lines do, two
    // decimals at least (« 2,00 »), and up to four when typed so.
    return FormaterQuantite(quantite, decimales < 0 ? 2 : decimales);
}

TxLigneVente NouvelleLigneVide(int ordre)
{
    TxLigneVente l;
    l.TypeLigne = QStringLiteral("VIDE");
    l.Quantite = 0;
    l.Ordre = ordre;
    return l;
}

// Lays the lines out by their order, filling gaps with empty lines. Orders 3, 0, 3 for lines A, B,
// C: A takes row 3, C finds it taken and is appended as row 4, then B fills row 1; row 2 stays
// empty. Every line is kept, and its order is rewritten to the row it lands on.
QVector<TxLigneVente> RangerLignes(const QVector<TxLigneVente>& lignes)
{
    int n = int(lignes.size());
    // The highest order counts as well as the number of lines, so each order of 1 or more has a
    // slot to index.
    for (const auto& l : lignes)
        n = std::max(n, int(l.Ordre));
    QVector<TxLigneVente> r;
    QVector<bool> prise(n, false);
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r << NouvelleLigneVide(i + 1);
    auto poser = [&](const TxLigneVente& l, int slot) {
        // A negative slot asks for a new row at the end; the table of taken slots grows with the
        // rows so that both keep the same indexes.
        if (slot < 0) {
            r << NouvelleLigneVide(int(r.size()) + 1);
            prise << false;
            slot = int(r.size()) - 1;
        }
        r[slot] = l;
        r[slot].Ordre = slot + 1;
        prise[slot] = true;
    };
    // A line whose slot is taken goes to the end; lines without an order
    // (built in memory) then fill the free slots in their own order.
    for (const auto& l : lignes)
        if (l.Ordre >= 1)
            poser(l, prise[l.Ordre - 1] ? -1 : l.Ordre - 1);
    // Moves forward only, since a slot once taken is not freed. It stops at the initial count:
    // rows appended beyond are already taken.
    int libre = 0;
    for (const auto& l : lignes) {
        if (l.Ordre >= 1)
            continue;
        while (libre < n && prise[libre])
            ++libre;
        poser(l, libre < n ? libre : -1);
    }
    return r;
}

// ----- Checks before a save --------------------------------------------------

TxRefusControle PremierRefus(const TxPieceVente& piece, const TxEtatControle& etat, bool& retouche)
{
    using enum TxChampControle;
    // Returns the first reason not to save, with the field to go to, or an empty refusal when the
    // save may go on. The document's state is checked before the typed fields, so a locked
    // document is not reported for a missing date.
    retouche = false;
    const QString libelle = TxPiecesVente::LibelleType(piece.TypePiece);
    if (!etat.Modifiable && etat.Retouche) {
        // An empty refusal with this flag set tells the caller to save the limited changes rather
        // than the whole document.
        retouche = true;
        return {};
    }
    if (!etat.Modifiable)
        return {ccAucun, Format(Traduire("%s : transformé, remplacé ou validé, ce document ne se modifie plus."), {libelle})};
    if (etat.Regle)
        return {ccAucun, Format(Traduire("%s porte un règlement : elle ne se modifie ni ne se supprime tant qu'il y est posé."),
                                {libelle})};
    if (!etat.TiersChoisi)
        return {ccTiers, piece.EstCession() ? Traduire("Choisissez le véhicule du garage sur lequel porte la cession.")
                                            : Traduire("Choisissez le client.")};
    // Comes before the two comparisons below, which need a document date.
    if (etat.Date.EstVide())
        return {ccDate, Traduire("Saisissez la date du document.")};
    // Compared without the time, so a quote valid until its own day passes; an empty validity date
    // is accepted.
    if (piece.EstDevis() && !etat.Validite.EstVide() && etat.Validite.SansHeure() < etat.Date.SansHeure())
        return {ccValidite, Traduire("La date de validité précède la date du devis.")};
    if ((piece.EstCommande() || piece.EstLivraison()) && !etat.Livraison.EstVide()
        && etat.Livraison.SansHeure() < etat.Date.SansHeure())
        return {ccLivraison, Traduire("La date de livraison précède la date du document.")};
    return {};
}

} // namespace zov
