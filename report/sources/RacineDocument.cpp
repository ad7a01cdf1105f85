/*
 * Turns a sales or purchase document into the flat list of named fields that a report reads as its
 * root record. AjouterChampsRacine first derives number, title and payment wording, then adds
 * parties, totals, VAT, extra fields, vehicles and repair data to the TxChampsEnCours it is given.
 * Most values come straight from the document, while labels, payments and extra fields are looked
 * up through other classes. TextePrelevement runs its own queries to build the direct debit
 * notice. A field that does not apply is generally still added, with an empty value, so the
 * built-in field names do not depend on the document.
 */
#include "report/sources/RacineDocument.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Reparation.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/CommandesFournisseurs.h"
#include "data/documents/FigeagePiece.h"
#include "data/documents/ReparationPiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "report/sources/DocumentEdition.h"
#include "report/sources/SourceEditions.h"
#include "report/sources/SourceEditionsLiees.h"
#include "report/sources/TablesDocument.h"

#include <QLocale>

namespace zov::report {

// A group stays as soon as its base or its VAT is not zero, so a zero-rated group with a base of
// 100 and no VAT is kept. AjouterChampsRacine numbers its VAT fields by position in this filtered
// list.
QVector<TxVentilationTva> VentilationNonNulle(const TxPieceVente& piece)
{
    QVector<TxVentilationTva> r;
    for (const TxVentilationTva& v : TxPiecesVente::VentilationTva(piece))
        if (!v.Base.EstNul() || !v.Tva.EstNul())
            r.push_back(v);
    return r;
}

QString TexteTaux(double taux) { return FormaterDecimales(taux, 2) + QStringLiteral(" %"); }

namespace {

// A free footer line by rate says its rate, as the footer discount does.
QString TitreLigneLibre(const TxLigneLibre& l)
{
    const QString libelle = Rogner(l.Libelle).isEmpty() ? Traduire(QStringLiteral("Autre montant")) : Rogner(l.Libelle);
    // The rate is shown with at most two decimals, and a rate of 0 means an amount typed in, which
    // gets the label alone. A blank label at rate 2 gives the translated "Autre montant" followed
    // by "2 %".
    return l.Taux == 0 ? libelle : libelle + u' ' + FormaterAuPlus(l.Taux, 2) + QStringLiteral(" %");
}

} // namespace

bool LivraisonDistincte(const TxPieceVente& piece)
{
    const TxAdressePiece& l = piece.Livraison;
    const TxAdressePiece& f = piece.Facturation;
    // Without a delivery name the address counts as not filled in, whatever its other parts hold.
    if (Rogner(l.Nom).isEmpty())
        return false;
    // Case is ignored but spaces are not, so a trailing space makes two addresses differ. Title,
    // country and contact play no part in the comparison.
    const auto differe = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) != 0; };
    return differe(l.Nom, f.Nom) || differe(l.Adresse, f.Adresse) || differe(l.CodePostal, f.CodePostal)
        || differe(l.Ville, f.Ville);
}

QString CompteMasque(const QString& iban)
{
    // Up to eight characters, the first four and last four would already show the whole text, so
    // there is nothing to mask. With 27 characters, 19 are replaced by the ellipsis.
    // TextePrelevement removes the spaces first, so that they do not count among the visible
    // characters.
    if (iban.size() <= 8)
        return iban;
    return iban.left(4) + QStringLiteral(" … ") + iban.right(4);
}

namespace {

QString JourEtHeure(DateHeure d)
{
    return Format(Traduire(QStringLiteral("%s à %s")), {TexteJour(d), TexteHeure(d)});
}

// Adds seven fields named by prefix and suffix, such as FactVille or LivrCodePostal. The names are
// never translated; the section and the word that make up the label are.
void AjouterAdresse(TxChampsEnCours& c, const char* prefixe, const char* section, const TxAdressePiece& a)
{
    // These three arrays run in parallel: the same index must mean the same part in each, and the
    // loop bound of 7 must follow when a part is added.
    static const char* const mots[] = {"civilité", "nom", "adresse", "code postal", "ville", "pays", "contact"};
    static const char* const suffixes[] = {"Civilite", "Nom", "Adresse", "CodePostal", "Ville", "Pays", "Contact"};
    const QString valeurs[] = {a.Civilite, a.Nom, a.Adresse, a.CodePostal, a.Ville, a.Pays, a.Contact};
    const QString debut = Traduire(QString::fromUtf8(section)) + QStringLiteral(" : ");
    for (int i = 0; i < 7; ++i)
        c.AjouterTel(QString::fromUtf8(prefixe) + QString::fromUtf8(suffixes[i]),
                     debut + Traduire(QString::fromUtf8(mots[i])), TxValeur::DeTexte(valeurs[i]), scTexte);
}

// Ids below 1 stand for no party and are not looked up.
QString LibelleTiersOuVide(int32_t id) { return id < 1 ? QString() : TxReferences::LibelleTiers(id); }

} // namespace

// Fields are added in a fixed sequence, and the values shared by several of them (title, payment
// wording, net label) are worked out beforehand. The method only adds to the list it receives and
// leaves the document untouched.
void TxSourceEditions::AjouterChampsRacine(const TxPieceVente& p, TxChampsEnCours& c)
{
    const QString libelleType = TxPiecesVente::LibelleType(p.TypePiece);
    const bool achat = p.EstAchat();
    const bool sansNumero = Rogner(p.Numero).isEmpty();
    const bool acompteSansNumero = p.EstAcompte() && sansNumero;
    QVector<TxReglementPiece> reglements;
    // Payments are read only for a deposit invoice that already has its number. For other
    // documents the list stays empty, which keeps acomptePaye false and the ordinary wording
    // below.
    if (p.EstAcompte() && !sansNumero)
        reglements = TxPiecesVente::ReglementsAffectes(p.Id);
    const bool acomptePaye = !reglements.isEmpty();
    int32_t nbLignes = 0;
    double poids = 0;
    // Empty lines and components are left out of both the count and the weight, so a component's
    // own weight adds nothing. Three units at 2.5 each add 7.5 to the weight and 1 to the count.
    for (const TxLigneVente& l : p.Lignes)
        if (l.EstArticle() && !l.EstVide() && !l.EstComposant()) {
            ++nbLignes;
            poids += l.Quantite * l.PoidsUnitaire;
        }

    // Number, title and header.
    QString titre;
    // The unnumbered deposit is tested first because it also satisfies the second test and would
    // otherwise get the plain type label.
    if (acompteSansNumero)
        titre = Traduire(QStringLiteral("Demande d'acompte"));
    else if (sansNumero)
        titre = libelleType;
    else
        titre = libelleType + QStringLiteral(" n° ") + p.NumeroAffiche();
    QString paiementRecu, paiementDetail;
    if (acomptePaye) {
        // With several payments, the last one in the order ReglementsAffectes returns gives the
        // date, the mode and the reference.
        const TxReglementPiece& r = reglements.last();
        paiementRecu = Format(Traduire(achat ? QStringLiteral("Acompte versé le %s") : QStringLiteral("Acompte reçu le %s")),
                              {TexteJour(r.DateReglement)});
        paiementDetail = TxReferences::LibelleDe(TxReferences::ModesReglement(), r.ModeReglement);
        const QString reference = Rogner(r.Reference);
        // The outer trim drops trailing space from the mode label, so exactly one space separates
        // it from the reference.
        if (!reference.isEmpty())
            paiementDetail = Rogner(paiementDetail) + QLatin1Char(' ')
                + Format(Traduire(QStringLiteral("(réf. %s)")), {reference});
    }
    // The due date takes the same two fields when no payment was found. With neither a payment nor
    // a due date, both stay empty.
    if (paiementRecu.isEmpty() && !p.DateEcheance.EstVide()) {
        paiementRecu = Traduire(QStringLiteral("Date d'échéance"));
        paiementDetail = TexteJour(p.DateEcheance);
    }
    // Three cases: a deposit still without number is asked for, a paid one is received or, on a
    // purchase, paid out, and everything else, including a numbered deposit without payment, shows
    // the ordinary net label.
    QString libelleNet;
    if (acompteSansNumero)
        libelleNet = Traduire(QStringLiteral("Acompte demandé"));
    else if (acomptePaye)
        libelleNet = Traduire(achat ? QStringLiteral("Acompte versé") : QStringLiteral("Acompte reçu"));
    else
        libelleNet = Traduire(QStringLiteral("Net à payer"));

    c.Texte("Numero", "Numéro affiché (avec l'indice)",
            acompteSansNumero ? Traduire(QStringLiteral("attribué après paiement")) : p.NumeroAffiche());
    c.Texte("Titre", "Titre du document : son type et son numéro ; « Demande d'acompte » pour une facture d'acompte sans numéro",
            titre);
    c.Texte("MentionNumero", "« N° attribué après paiement » sur une facture d'acompte sans numéro ; vide sinon",
            acompteSansNumero ? Traduire(QStringLiteral("N° attribué après paiement")) : QString());
    c.Texte("PaiementRecu", "« Acompte reçu le … » sur une facture d'acompte payée ; sinon « Date d'échéance »",
            paiementRecu);
    c.Texte("PaiementDetail", "Le mode et la référence du paiement d'une facture d'acompte ; sinon la date d'échéance",
            paiementDetail);
    c.Texte("LibelleNet", "L'intitulé du net : « Net à payer », « Acompte demandé » ou « Acompte reçu »", libelleNet);
    c.Texte("NumeroSeul", "Numéro sans indice", p.Numero);
    c.Nombre("Indice", "Indice de version", p.Indice);
    c.Date("Date", "Date du document", p.DatePiece);
    c.Date("Validite", "Valable jusqu'au", p.DateValidite);
    c.Texte("Objet", "Objet", p.Objet);
    c.Texte("ReferenceClient", "Référence client", p.ReferenceClient);
    c.Texte("Etat", "État", TxPiecesVente::LibelleEtat(p.Etat));
    c.Texte("Suivi", "Suivi commercial", TxPiecesVente::LibelleSuivi(p.Suivi));
    // Version 3 says that it replaces version 2. Versions below 2 have no predecessor to name and
    // leave the field empty.
    c.Texte("AnnuleEtRemplace", "Mention « annule et remplace »",
            p.Indice >= 2 ? Format(Traduire(QStringLiteral("Annule et remplace l'indice %d")), {p.Indice - 1}) : QString());

    // Parties, references and addresses.
    TxIdentifiantsClientFe fe;
    // The identifiers come from a function that may not be set, hence the test before the call. A
    // purchase does not ask for them, and the four fields that use them then keep their default
    // values.
    if (!achat && xIdentifiantsClientEdition) {
        try {
            fe = xIdentifiantsClientEdition(p);
        } catch (...) {
            // Any exception is swallowed so that a failed lookup costs these identifiers and not
            // the whole record.
            fe = {};
        }
    }
    c.Texte("ClientCode", "Code du client", p.CodeTiers);
    c.Texte("ClientNom", "Nom du client", p.NomTiers);
    c.Texte("ClientTVA", "N° TVA intracommunautaire du client", NumeroTvaTiers(p.IdTiers));
    c.Texte("ClientSiren", "SIREN du client, celui que la facture électronique transmet", fe.Siren);
    c.Texte("ClientSiret", "SIRET du client, celui que la facture électronique transmet", fe.Siret);
    c.Texte("ClientAdresseFE",
            "Adresse électronique de facturation du client, celle que la facture électronique transmet (« 123456789 »)",
            fe.Adresse);
    c.Texte("ClientAdresseFESchema",
            "Schéma de l'adresse électronique du client (« 0225 » : l'annuaire français), vide sans adresse", fe.Schema);
    // The supplier fields read the same code and name as the client fields above, and both sets
    // are filled whatever the document type.
    c.Texte("FournisseurCode", "Code du fournisseur (document d'achat)", p.CodeTiers);
    c.Texte("FournisseurNom", "Nom du fournisseur (document d'achat)", p.NomTiers);
    c.Texte("ReferenceFournisseur", "Référence du fournisseur", p.ReferenceFournisseur);
    c.Date("DateDocumentFournisseur", "Date du document du fournisseur", p.DateDocumentFournisseur);
    c.Texte("ModeLivraison", "Mode de livraison : SOCIETE, CLIENT, FOURNISSEUR", p.ModeLivraison);
    c.Texte("ModeLivraisonLibelle", "Mode de livraison en clair", TxPiecesVente::LibelleModeLivraison(p.ModeLivraison));
    AjouterAdresse(c, "Fact", "Facturation", p.Facturation);
    AjouterAdresse(c, "Livr", "Livraison", p.Livraison);
    // Left empty when the payer is missing or is the client, so a template can test the field to
    // know whether to print it.
    c.Texte("Payeur", "Payeur, s'il diffère du client",
            p.IdTiersPayeur < 1 || p.IdTiersPayeur == p.IdTiers ? QString() : TxReferences::LibelleTiers(p.IdTiersPayeur));
    c.Texte("Representant", "Représentant", LibelleTiersOuVide(p.IdRepresentant));
    c.Texte("Transporteur", "Transporteur", LibelleTiersOuVide(p.IdTransporteur));
    c.Nombre("NbColis", "Nombre de colis", p.NbColis);
    c.Nombre("PoidsTotal", "Poids total des lignes (quantité × poids unitaire)", poids);
    c.Texte("ModeReglement", "Mode de règlement", TxReferences::LibelleDe(TxReferences::ModesReglement(), p.ModeReglement));
    c.Texte("Devise", "Devise", p.Devise);
    c.Texte("CategorieVente", "Catégorie de vente",
            TxReferences::LibelleDe(TxReferences::CategoriesVente(), p.CategorieVente));
    c.Texte("TypeTarif", "Type de tarif", TxReferences::LibelleDe(TxReferences::TypesTarif(), p.TypeTarif));

    // Totals.
    c.Montant("TotalBrutHT", "Total brut HT", p.TotalBrutHt);
    c.Montant("TotalHTLignes", "Total HT des lignes", p.TotalHtLignes);
    c.Nombre("RemisePiedTaux", "Remise en pied, en %", p.RemisePied);
    c.Montant("RemisePiedMontant", "Remise en pied, montant", p.TotalRemisePied);
    c.Nombre("EscompteTaux", "Escompte, en %", p.EscomptePied);
    c.Montant("EscompteMontant", "Escompte, montant", p.TotalEscompte);
    c.Montant("PortHT", "Port HT", p.PortHt);
    c.Montant("FraisHT", "Frais HT", p.FraisHt);
    // The two footer lines are read by fixed index, so Libres must hold at least two entries, even
    // when nothing was typed in them.
    c.Texte("Libre1Libelle", "Ligne libre 1 : libellé", p.Libres[0].Libelle);
    c.Nombre("Libre1Taux", "Ligne libre 1 : taux en %, 0 pour un montant saisi", p.Libres[0].Taux);
    c.Texte("Libre1Titre", "Ligne libre 1 : son libellé (« Autre montant » sans libellé), suivi de son taux quand elle en a un",
            TitreLigneLibre(p.Libres[0]));
    c.Montant("Libre1Montant", "Ligne libre 1 : montant", p.Libres[0].Montant);
    c.Texte("Libre2Libelle", "Ligne libre 2 : libellé", p.Libres[1].Libelle);
    c.Nombre("Libre2Taux", "Ligne libre 2 : taux en %, 0 pour un montant saisi", p.Libres[1].Taux);
    c.Texte("Libre2Titre", "Ligne libre 2 : son libellé (« Autre montant » sans libellé), suivi de son taux quand elle en a un",
            TitreLigneLibre(p.Libres[1]));
    c.Montant("Libre2Montant", "Ligne libre 2 : montant", p.Libres[1].Montant);
    c.Montant("TotalHTNet", "Total HT net", p.TotalHtNet);
    c.Booleen("RemisesLignes", "Une ligne imprimée au moins porte une remise (vrai / faux)", RemisesSurLignes(p));
    // A document without any VAT to show: the franchise, or the margin scheme.
    const TxAffichageTva affichage = AffichageTva(p, CodesTvaMotifs(), RegimeTva());
    c.Booleen("SansTva", "Le document ne montre pas de TVA : franchise en base, ou vente sur la marge (vrai / faux)",
              affichage.SansTva());
    c.Booleen("TvaNonApplicable", "La société est en franchise en base : aucune TVA, l'article 293 B le dit (vrai / faux)",
              affichage.Franchise);
    c.Booleen("VenteSurLaMarge", "Vente sur la marge : le prix comprend une TVA qui n'est pas montrée (vrai / faux)",
              affichage.Marge);
    // The margin scheme is tested before the franchise, so it decides the label if both are set.
    // LibelleTotalHTNet follows the same order.
    c.Texte("LibelleTotalHT", "Le libellé du total : « Total HT », « Prix » sur la marge, « Total » en franchise",
            affichage.Marge       ? Traduire(QStringLiteral("Prix"))
            : affichage.Franchise ? Traduire(QStringLiteral("Total"))
                                  : Traduire(QStringLiteral("Total HT")));
    c.Texte("LibelleTotalHTLignes", "Le libellé du total des lignes : « Total HT des lignes », sans « HT » quand le document "
            "ne montre pas de TVA",
            affichage.SansTva() ? Traduire(QStringLiteral("Total des lignes")) : Traduire(QStringLiteral("Total HT des lignes")));
    c.Texte("LibelleTotalHTNet", "Le libellé du total net : « Total HT net », « Prix » sur la marge, « Total net » en franchise",
            affichage.Marge       ? Traduire(QStringLiteral("Prix"))
            : affichage.Franchise ? Traduire(QStringLiteral("Total net"))
                                  : Traduire(QStringLiteral("Total HT net")));
    c.Texte("LibellePU", "Le titre de la colonne des prix : « P.U. HT », « P.U. » quand le document ne montre pas de TVA",
            affichage.SansTva() ? Traduire(QStringLiteral("P.U.")) : Traduire(QStringLiteral("P.U. HT")));
    c.Texte("LibelleMontantHT", "Le titre de la colonne des montants : « Montant HT », « Montant » quand le document ne "
            "montre pas de TVA",
            affichage.SansTva() ? Traduire(QStringLiteral("Montant")) : Traduire(QStringLiteral("Montant HT")));
    c.Texte("LibelleColonneTva", "Le titre de la colonne des taux de TVA des lignes : « TVA », vide quand le document ne "
            "montre pas de TVA",
            affichage.SansTva() ? QString() : Traduire(QStringLiteral("TVA")));
    c.Montant("TotalTVA", "Total TVA", p.TotalTva);
    c.Montant("TotalTTC", "Total TTC", p.TotalTtc);
    c.Nombre("AcompteTaux", "Acompte demandé, en %", p.AcompteTaux);
    c.Montant("Acompte", "Acompte demandé, montant TTC", p.Acompte);
    c.Montant("NetAPayer", "Net à payer", p.NetAPayer);
    // Three numbered groups are offered, whatever the document holds. With four groups the count
    // says 4 while Tva1 to Tva3 carry the first three, so a template can compare the count with 3
    // to know that the fields are not the full breakdown.
    const QVector<TxVentilationTva> tva = VentilationNonNulle(p);
    c.Nombre("NbTauxTVA", "Nombre de taux dans la ventilation de la TVA", tva.size());
    for (int g = 1; g <= 3; ++g) {
        // The group number goes into the middle of the name: group 2 with "Base" gives Tva2Base.
        const auto nom = [g](const char* suffixe) { return QStringLiteral("Tva%1").arg(g) + QString::fromLatin1(suffixe); };
        const auto description = [g](const char* d) { return Format(Traduire(QString::fromUtf8(d)), {g}); };
        const bool present = g <= tva.size();
        // Groups count from 1 and the list from 0. The default value stands in for a missing
        // group, so the list is not read past its end.
        const TxVentilationTva v = present ? tva[g - 1] : TxVentilationTva();
        c.AjouterTel(nom("Taux"), description("Total Net TVA Grp %d, Taux"),
                     TxValeur::DeTexte(present ? TexteTaux(v.Taux) : QString()), scTexte);
        // A missing group gives an empty value and not a zero, which would print as a real amount.
        c.AjouterTel(nom("Base"), description("Total Net TVA Grp %d, Base HT"),
                     present ? ValeurMontant(v.Base) : TxValeur::Vide(), scNombre);
        c.AjouterTel(nom("TVA"), description("Total Net TVA Grp %d, Montant TVA"),
                     present ? ValeurMontant(v.Tva) : TxValeur::Vide(), scNombre);
        // The total is added up here from the group itself: a base of 100 and VAT of 20 give 120.
        c.AjouterTel(nom("TTC"), description("Total Net TVA Grp %d, Montant TTC"),
                     present ? ValeurMontant(v.Base + v.Tva) : TxValeur::Vide(), scNombre);
    }

    // Document data.
    c.Texte("Note", "Note", p.Note);
    c.Texte("Utilisateur", "Utilisateur", p.NomUtilisateur);
    c.Date("DateValidation", "Date d'enregistrement", p.ValideLe);
    c.Nombre("NbLignes", "Nombre de lignes d'article", nbLignes);
    c.Texte("Type", "Code du type de document (DEVCLI, CDECLI, BLCLI…)", p.TypePiece);
    c.Texte("TypeLibelle", "Type de document, en clair", libelleType);
    c.Date("DateLivraison", "Date de livraison (commande, bon de livraison)", p.DateLivraison);
    c.Date("DateEcheance", "Échéance (facture, facture d'acompte)", p.DateEcheance);
    c.Texte("NatureAvoir", "Nature de l'avoir : MARCHANDISE ou FINANCIER", p.NatureAvoir);
    // Only the two known codes have a wording. For another code this text stays empty, while
    // NatureAvoir above still carries the code itself.
    QString natureAvoir;
    if (p.NatureAvoir == QLatin1String("FINANCIER"))
        natureAvoir = Traduire(QStringLiteral("Avoir financier"));
    else if (p.NatureAvoir == QLatin1String("MARCHANDISE"))
        natureAvoir = Traduire(QStringLiteral("Avoir sur marchandise"));
    c.Texte("NatureAvoirLibelle", "Nature de l'avoir, en clair", natureAvoir);
    c.Montant("AcomptesFactures", "Acomptes déjà facturés, déduits du net à payer", p.AcomptesFactures);
    c.Texte("Origine", "Numéro du document dont celui-ci est issu", p.NumeroOrigine);
    c.Date("PeriodeDu", "Période couverte : du", p.PeriodeDu);
    c.Date("PeriodeAu", "Période couverte : au", p.PeriodeAu);
    // The start date alone decides whether there is a period; the end date is then printed without
    // a test of its own.
    c.Texte("Periode", "Période couverte, en clair (vide s'il n'y en a pas)",
            p.PeriodeDu.Jours() > 0
                ? Format(Traduire(QStringLiteral("du %s au %s")), {TexteJour(p.PeriodeDu), TexteJour(p.PeriodeAu)})
                : QString());
    c.Texte("Prelevement",
            "Pré-notification du prélèvement SEPA (dates, compte, RUM, ICS) ; vide si le document n'est pas prélevé",
            TextePrelevement(p));
    c.Booleen("LivraisonDistincte", "L'adresse de livraison diffère de celle de facturation (vrai / faux)",
              LivraisonDistincte(p));
    // The flag is derived from the mention, so it is true exactly when there is a text to print.
    const QString provisoire = TxPiecesVente::MentionProvisoire(p);
    c.Booleen("Provisoire", "Le document n'est pas encore validé (vrai / faux)", !provisoire.isEmpty());
    c.Texte("MentionProvisoire",
            "La mention à imprimer sur un document provisoire ; vide quand il est validé ou sans mention", provisoire);

    // Extra fields of the document.
    const QVector<zov::TxZone> zones = TxZones::PourEmplacement(TxZones::EmplacementPiece(achat), p.TypePiece);
    const TxValeurs valeursZones =
        LireValeursZones(TxPiecesVente::TableDuType(p.TypePiece), QStringLiteral("ID_PIECE"), p.Id, zones);
    // Values are matched to zones by position. A zone beyond the values read still gets its field,
    // empty, so the declared fields do not depend on what was read.
    for (int i = 0; i < zones.size(); ++i)
        c.AjouterTel(zones[i].Colonne, zones[i].Libelle, i < valeursZones.size() ? valeursZones[i] : TxValeur::Vide(),
                     SorteZone(zones[i]));

    // Vehicles, planned work and repair order.
    const QString vehicules = TexteVehiculesImprime(p.Vehicules);
    // One line with a vehicle section is enough to empty VehiculesEntete, as the vehicles are then
    // named by the section titles. VehiculesTexte keeps them in both cases.
    bool sections = false;
    for (const TxLigneVente& l : p.Lignes)
        sections = sections || !l.SectionVehicule.isEmpty();
    // The single-vehicle fields describe the first vehicle only. Without any, the default-built
    // one supplies their values, which avoids calling first() on an empty list.
    TxVehiculeDePiece premier;
    if (!p.Vehicules.isEmpty())
        premier = p.Vehicules.first();
    c.Texte("VehiculesTexte", "Les véhicules du document sur une ligne : immatriculation, marque, modèle, relevé",
            vehicules);
    c.Nombre("NbVehicules", "Nombre de véhicules du document", p.Vehicules.size());
    c.Texte("VehiculesEntete",
            "Les véhicules du document pour l'en-tête : vide quand les lignes ont leurs titres de section",
            sections ? QString() : vehicules);
    c.Texte("VehiculeImmatriculation", "Immatriculation du véhicule", premier.Immatriculation);
    c.Texte("VehiculeMarque", "Marque du véhicule", premier.Marque);
    c.Texte("VehiculeModele", "Modèle du véhicule", premier.Modele);
    c.Texte("VehiculeVin", "VIN du véhicule", premier.Vin);
    c.Nombre("VehiculeKilometrage", "Kilométrage relevé du véhicule", premier.Kilometrage);
    c.Nombre("VehiculeHeures", "Heures relevées du véhicule", premier.Heures);
    c.Texte("VehiculeReleve", "Relevé du véhicule, avec son unité", premier.Releve());
    c.Texte("TravauxTexte", "Les travaux à prévoir notés sur le document, un par ligne",
            TexteTravauxImprime(p.Travaux, p.Vehicules));
    c.Nombre("NbTravaux", "Nombre de travaux à prévoir notés sur le document", p.Travaux.size());

    // Declared outside the test so that the repair fields are added for every document type, empty
    // when it is not a repair order.
    QString entree, restitution, etatAtelier, accord;
    const bool reparation = p.TypePiece == QLatin1String("ORCLI");
    if (reparation) {
        const TxReparation& r = p.Reparation;
        // The time is printed only if one was recorded with the entry date.
        if (!r.EntreeLe.EstVide())
            entree = r.EntreeLe.AUneHeure() ? JourEtHeure(r.EntreeLe) : TexteJour(r.EntreeLe);
        if (!p.DateLivraison.EstVide()) {
            restitution = TexteJour(p.DateLivraison);
            // The day comes from the document and the hour from the repair data, so an hour
            // without a delivery date prints nothing.
            if (r.AvecHeureRestitution())
                restitution = Format(Traduire(QStringLiteral("%s à %s")), {restitution, TexteHeure(r.HeureRestitution)});
        }
        etatAtelier = TxPiecesVente::LibelleEtatAtelier(r.EtatAtelier);
        // A state without a label is shown by its code rather than left blank. The mode of
        // agreement below follows the same rule.
        if (etatAtelier.isEmpty())
            etatAtelier = r.EtatAtelier;
        if (r.Accord) {
            QString mode = TxPiecesVente::LibelleModeAccord(r.AccordMode);
            if (mode.isEmpty())
                mode = r.AccordMode;
            // The mode is lowered because it stands in the middle of the sentence.
            accord = Format(Traduire(QStringLiteral("Accord du client : %s, le %s")),
                            {QLocale().toLower(mode), JourEtHeure(r.AccordLe)});
        }
    }
    c.Texte("EntreeTexte", "Ordre de réparation : l'entrée du véhicule, le jour et l'heure", entree);
    c.Texte("RestitutionTexte", "Ordre de réparation : la restitution prévue, le jour et l'heure", restitution);
    c.Texte("EtatAtelier", "Ordre de réparation : l'état d'atelier", etatAtelier);
    // The type is tested as well, so an agreement flag held by another kind of document reads as
    // false.
    c.Booleen("AccordDonne", "Ordre de réparation : le client a donné son accord", reparation && p.Reparation.Accord);
    c.Texte("AccordTexte", "Ordre de réparation : l'accord du client en une phrase - comment, et quand", accord);
}

// Goes through a chain of conditions and returns an empty text at the first one that fails: a
// saved invoice or deposit invoice, a payment mode of the right kind, then a mandate for the
// debtor. Only after that are the creditor identifier and the instalments read, and neither is
// required.
QString TxSourceEditions::TextePrelevement(const TxPieceVente& p)
{
    if (p.Id <= 0 || (p.TypePiece != QLatin1String("FACCLI") && p.TypePiece != QLatin1String("ACOCLI")))
        return {};
    // The account debited is the payer's when there is one: with client 3 and payer 7, the mandate
    // of 7 is read.
    const int32_t debiteur = p.IdTiersPayeur > 0 ? p.IdTiersPayeur : p.IdTiers;
    {
        // Each query lives in its own block, so its handle is released before the next one is
        // opened.
        auto q = RequeteGardee(QStringLiteral("SELECT MOYEN_NORME FROM MODES_REGLEMENT WHERE CODE = ?"));
        q->Lier(0, p.ModeReglement);
        if (!q->Ouvrir())
            return {};
        const QString norme = Rogner(q->Champ(0).Texte());
        // Any other code, a blank one included, means that the document is not collected by direct
        // debit.
        if (norme != QLatin1String("59") && norme != QLatin1String("49"))
            return {};
    }
    QString mandat, compte;
    {
        auto q = RequeteGardee(QStringLiteral("SELECT MANDAT_SEPA, IBAN FROM TIERS_BANQUE WHERE ID_TIERS = ?"));
        q->Lier(0, debiteur);
        if (!q->Ouvrir())
            return {};
        mandat = Rogner(q->Champ(0).Texte());
        // Without a mandate reference there is nothing to notify, even if an account is known.
        if (mandat.isEmpty())
            return {};
        // Spaces inside the number are removed here, as CompteMasque counts characters to choose
        // what it shows.
        compte = Rogner(q->Champ(1).Texte().remove(u' ')).toUpper();
    }
    QString ics;
    {
        // Among the active banks that have an identifier, the default one comes first, then the
        // lowest id. Finding none only leaves the creditor out of the sentence.
        auto q = NouvelleRequete(QStringLiteral(
            "SELECT FIRST 1 ICS FROM BANQUES WHERE ICS IS NOT NULL AND ACTIF ORDER BY PAR_DEFAUT DESC, ID_BANQUE"));
        if (q->Ouvrir())
            ics = Rogner(q->Champ(0).Texte());
    }
    QStringList echeances;
    {
        auto q = NouvelleRequete(QStringLiteral(
            "SELECT DATE_ECHEANCE, MONTANT FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? ORDER BY NUMERO"));
        q->Lier(0, p.Id);
        // Ouvrir already stands on the first row, so the loop reads before it moves on, and an
        // empty result skips the body.
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            echeances << QStringLiteral("%1 (%2 €)").arg(TexteJour(q->Champ(0).Date()),
                                                          FormaterDecimales(q->Champ(1).Devise(), 2));
    }
    const int nb = echeances.size();
    // A document without an instalment plan is collected once, for its whole net amount on its due
    // date.
    if (echeances.isEmpty())
        echeances << QStringLiteral("%1 (%2 €)").arg(TexteJour(p.DateEcheance), FormaterDecimales(p.NetAPayer, 2));
    // Zero and one instalment both take the singular sentence, since the fallback above gives a
    // single date. The two patterns must keep the same three arguments in the same order: dates,
    // masked account, mandate.
    QString texte = Format(Traduire(nb < 2 ? QStringLiteral("Prélèvement SEPA le %s, sur le compte %s ; mandat (RUM) %s")
                                           : QStringLiteral("Prélèvements SEPA : %s, sur le compte %s ; mandat (RUM) %s")),
                           {echeances.join(QStringLiteral(", ")), CompteMasque(compte), mandat});
    // Added before the full stop, which closes the sentence in either case.
    if (!ics.isEmpty())
        texte += Format(Traduire(QStringLiteral(" ; créancier (ICS) %s")), {ics});
    return texte + QLatin1Char('.');
}

} // namespace zov::report
