/*
 * Turns one invoice model into UBL XML bytes in a single forward pass. EcrireUBL builds a
 * short-lived writer whose Ecrire opens the root, walks the model from header to lines and returns
 * the text encoded in UTF-8. The credit-note test is made once, at construction, and steers the
 * names that differ between the two document types. The XML writer drops blank leaves but cannot
 * take back an opened group, so most optional groups are tested before they are opened. UBL
 * schemas fix the order of sibling elements, so the order of the calls is part of the format.
 */
#include "einvoice/UBL.h"

#include "core/Types.h"
#include "einvoice/Xml.h"

namespace zov {

namespace {

// Good for one Ecrire: X keeps its text, so a second call would append a second root after the
// first. F is a reference, so the invoice must outlive this object.
class TxEcrivainUbl {
public:
    // Devise holds the whole attribute, leading blank included, such as currencyID="EUR", formed
    // once and reused by Montant and Prix.
    explicit TxEcrivainUbl(const TxFacture& f)
        : F(f), Avoir(EstAvoirUBL(f.TypeCode)), Devise(AttributXml(QStringLiteral("currencyID"), f.Devise))
    {
    }
    QByteArray Ecrire();

private:
    // A zero amount becomes "0.00", which is not blank, so Element still writes it. Callers that
    // want a zero left out test EstNul first.
    void Montant(const QString& nom, Monnaie m) { X.Element(QStringLiteral("cbc:") + nom, MontantXml(m), Devise); }
    // Unit prices keep up to six decimals where Montant has two: 0.1234 stays "0.1234".
    void Prix(const QString& nom, double v) { X.Element(QStringLiteral("cbc:") + nom, QuantiteXml(v), Devise); }
    // The form carries neither time of day nor zone. Callers test EstVide before the optional
    // dates.
    void Date(const QString& balise, DateHeure d) { X.Element(balise, d.VersDate().toString(QStringLiteral("yyyy-MM-dd"))); }
    void Adresse(const QString& nom, const TxFeAdresse& a);
    // With code and motif left empty, Element omits both exemption leaves. The VAT breakdown in
    // Ecrire is the caller that passes them.
    void CategorieTva(const QString& nom, const QString& categorie, double taux, const QString& code = QString(),
                      const QString& motif = QString());
    void Partie(const QString& role, const TxFePartie& p, bool vendeur);
    void RemiseCharge(const TxFeRemiseCharge& rc, bool document);
    void Ligne(const TxFeLigne& l);

    const TxFacture& F;
    const bool Avoir;
    const QString Devise;
    TxEcrivainXml X;
};

// A blank scheme gives an empty string instead of schemeID="", so the identifier goes out without
// the attribute.
QString Schema(const TxFeIdentifiant& id)
{
    return Rogner(id.Schema).isEmpty() ? QString() : AttributXml(QStringLiteral("schemeID"), id.Schema);
}

void TxEcrivainUbl::Adresse(const QString& nom, const TxFeAdresse& a)
{
    // Leaving before Ouvrir keeps an empty address from producing a bare group.
    if (a.EstVide())
        return;
    X.Ouvrir(QStringLiteral("cac:") + nom);
    X.Element(QStringLiteral("cbc:StreetName"), a.Ligne1);
    X.Element(QStringLiteral("cbc:AdditionalStreetName"), a.Ligne2);
    X.Element(QStringLiteral("cbc:CityName"), a.Ville);
    X.Element(QStringLiteral("cbc:PostalZone"), a.CodePostal);
    X.Element(QStringLiteral("cbc:CountrySubentity"), a.Subdivision);
    // The two street elements are taken by Ligne1 and Ligne2, so the third line goes into an
    // AddressLine group, which the schema places between the subdivision and the country.
    if (!Rogner(a.Ligne3).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:AddressLine"));
        X.Element(QStringLiteral("cbc:Line"), a.Ligne3);
        X.Fermer();
    }
    X.Ouvrir(QStringLiteral("cac:Country"));
    X.Element(QStringLiteral("cbc:IdentificationCode"), a.Pays);
    X.Fermer();
    X.Fermer();
}

// Shared by lines, document allowances and the VAT breakdown; nom is the group name, which differs
// between them (ClassifiedTaxCategory on a line, TaxCategory elsewhere).
void TxEcrivainUbl::CategorieTva(const QString& nom, const QString& categorie, double taux, const QString& code,
                                 const QString& motif)
{
    X.Ouvrir(QStringLiteral("cac:") + nom);
    X.Element(QStringLiteral("cbc:ID"), categorie);
    // Category O means outside the scope of VAT and has no rate. In the other categories a zero
    // rate is still information and is written as "0". The comparison is exact, so the model has
    // to hold the bare letter.
    if (categorie != u"O")
        X.Element(QStringLiteral("cbc:Percent"), PourcentageXml(taux));
    X.Element(QStringLiteral("cbc:TaxExemptionReasonCode"), code);
    X.Element(QStringLiteral("cbc:TaxExemptionReason"), motif);
    X.Ouvrir(QStringLiteral("cac:TaxScheme"));
    X.Element(QStringLiteral("cbc:ID"), QStringLiteral("VAT"));
    X.Fermer();
    X.Fermer();
}

// role names the outer group, seller or buyer; both share the same inner Party layout, apart from
// the legal form.
void TxEcrivainUbl::Partie(const QString& role, const TxFePartie& p, bool vendeur)
{
    X.Ouvrir(QStringLiteral("cac:") + role);
    X.Ouvrir(QStringLiteral("cac:Party"));
    // Unlike the identifiers that go through Schema, the electronic address carries its schemeID
    // attribute whatever the scheme holds.
    if (!p.AdresseElectronique.EstVide())
        X.Element(QStringLiteral("cbc:EndpointID"), p.AdresseElectronique.Valeur,
                  AttributXml(QStringLiteral("schemeID"), p.AdresseElectronique.Schema));
    if (!p.Identifiant.EstVide()) {
        X.Ouvrir(QStringLiteral("cac:PartyIdentification"));
        X.Element(QStringLiteral("cbc:ID"), p.Identifiant.Valeur, Schema(p.Identifiant));
        X.Fermer();
    }
    if (!Rogner(p.NomCommercial).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:PartyName"));
        X.Element(QStringLiteral("cbc:Name"), p.NomCommercial);
        X.Fermer();
    }
    Adresse(QStringLiteral("PostalAddress"), p.Adresse);
    if (!Rogner(p.NumeroTva).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:PartyTaxScheme"));
        // Element trims the two ends of a value and no more; SansBlancs is applied first because
        // VAT numbers are often typed in groups.
        X.Element(QStringLiteral("cbc:CompanyID"), SansBlancs(p.NumeroTva));
        X.Ouvrir(QStringLiteral("cac:TaxScheme"));
        X.Element(QStringLiteral("cbc:ID"), QStringLiteral("VAT"));
        X.Fermer();
        X.Fermer();
    }
    // Opened without a test, since it carries the party's name; the trading name above is a
    // separate, optional group.
    X.Ouvrir(QStringLiteral("cac:PartyLegalEntity"));
    X.Element(QStringLiteral("cbc:RegistrationName"), p.Nom);
    if (!p.IdentifiantLegal.EstVide())
        X.Element(QStringLiteral("cbc:CompanyID"), p.IdentifiantLegal.Valeur, Schema(p.IdentifiantLegal));
    // The legal information is written for the seller alone, whatever the buyer's record contains.
    if (vendeur)
        X.Element(QStringLiteral("cbc:CompanyLegalForm"), p.InfosJuridiques);
    X.Fermer();
    if (!p.Contact.EstVide()) {
        X.Ouvrir(QStringLiteral("cac:Contact"));
        X.Element(QStringLiteral("cbc:Name"), p.Contact.Nom);
        X.Element(QStringLiteral("cbc:Telephone"), p.Contact.Telephone);
        X.Element(QStringLiteral("cbc:ElectronicMail"), p.Contact.Courriel);
        X.Fermer();
    }
    X.Fermer();
    X.Fermer();
}

// Serves both levels. ChargeIndicator gives the direction, true for a charge and false for an
// allowance, so the sign of the amount is not used for it.
void TxEcrivainUbl::RemiseCharge(const TxFeRemiseCharge& rc, bool document)
{
    X.Ouvrir(QStringLiteral("cac:AllowanceCharge"));
    X.Element(QStringLiteral("cbc:ChargeIndicator"), rc.EstCharge ? QStringLiteral("true") : QStringLiteral("false"));
    X.Element(QStringLiteral("cbc:AllowanceChargeReasonCode"), rc.CodeMotif);
    X.Element(QStringLiteral("cbc:AllowanceChargeReason"), rc.Motif);
    // The percentage goes out as a percentage and not as a fraction: 12.5 gives "12.5", not
    // "0.125". Zero stands for none given.
    if (rc.Pourcentage != 0)
        X.Element(QStringLiteral("cbc:MultiplierFactorNumeric"), PourcentageXml(rc.Pourcentage));
    Montant(QStringLiteral("Amount"), rc.Montant);
    if (!rc.Base.EstNul())
        Montant(QStringLiteral("BaseAmount"), rc.Base);
    // A document-level allowance belongs to no line and must name its own VAT category; on a line,
    // the category written in the Item group applies.
    if (document)
        CategorieTva(QStringLiteral("TaxCategory"), rc.Categorie, rc.TauxTva);
    X.Fermer();
}

void TxEcrivainUbl::Ligne(const TxFeLigne& l)
{
    // The line element and its quantity must match the root: CreditNoteLine with CreditedQuantity,
    // or InvoiceLine with InvoicedQuantity.
    X.Ouvrir(Avoir ? QStringLiteral("cac:CreditNoteLine") : QStringLiteral("cac:InvoiceLine"));
    X.Element(QStringLiteral("cbc:ID"), l.Numero);
    X.Element(QStringLiteral("cbc:Note"), l.Note);
    X.Element(Avoir ? QStringLiteral("cbc:CreditedQuantity") : QStringLiteral("cbc:InvoicedQuantity"), QuantiteXml(l.Quantite),
              AttributXml(QStringLiteral("unitCode"), l.Unite));
    Montant(QStringLiteral("LineExtensionAmount"), l.MontantNet);
    // These follow the line's net amount and precede Item because the schema orders them so; false
    // leaves out their VAT category.
    for (const TxFeRemiseCharge& rc : l.RemisesCharges)
        RemiseCharge(rc, false);
    X.Ouvrir(QStringLiteral("cac:Item"));
    X.Element(QStringLiteral("cbc:Description"), l.Description);
    X.Element(QStringLiteral("cbc:Name"), l.Designation);
    if (!Rogner(l.ReferenceAcheteur).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:BuyersItemIdentification"));
        X.Element(QStringLiteral("cbc:ID"), l.ReferenceAcheteur);
        X.Fermer();
    }
    if (!Rogner(l.ReferenceVendeur).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:SellersItemIdentification"));
        X.Element(QStringLiteral("cbc:ID"), l.ReferenceVendeur);
        X.Fermer();
    }
    CategorieTva(QStringLiteral("ClassifiedTaxCategory"), l.Categorie, l.TauxTva);
    X.Fermer();
    X.Ouvrir(QStringLiteral("cac:Price"));
    Prix(QStringLiteral("PriceAmount"), l.PrixNet);
    // A price is for one unit unless a base is given, so 1 is left implicit and 0 is taken as not
    // given. A price of 12.5 with a base of 100 means 12.5 per hundred units.
    if (l.QuantiteBase != 0 && l.QuantiteBase != 1)
        X.Element(QStringLiteral("cbc:BaseQuantity"), QuantiteXml(l.QuantiteBase), AttributXml(QStringLiteral("unitCode"), l.Unite));
    // A gross price brings the price-level discount with it, for example BaseAmount 10, Amount 1.5
    // and PriceAmount 8.5. The three come from the model and are not recomputed. A zero gross
    // price leaves the group out.
    if (l.PrixBrut != 0) {
        X.Ouvrir(QStringLiteral("cac:AllowanceCharge"));
        X.Element(QStringLiteral("cbc:ChargeIndicator"), QStringLiteral("false"));
        Prix(QStringLiteral("Amount"), l.RemisePrix);
        Prix(QStringLiteral("BaseAmount"), l.PrixBrut);
        X.Fermer();
    }
    X.Fermer();
    X.Fermer();
}

QByteArray TxEcrivainUbl::Ecrire()
{
    // The root has no prefix and lives in the default namespace, which changes with the document
    // type; the cac and cbc namespaces are common to both. The attributes can be joined directly
    // because each begins with a blank.
    X.Ouvrir(Avoir ? QStringLiteral("CreditNote") : QStringLiteral("Invoice"),
             AttributXml(QStringLiteral("xmlns"), Avoir ? QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2")
                                                        : QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"))
                 + AttributXml(QStringLiteral("xmlns:cac"),
                               QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"))
                 + AttributXml(QStringLiteral("xmlns:cbc"),
                               QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2")));
    X.Element(QStringLiteral("cbc:CustomizationID"), F.Profil);
    X.Element(QStringLiteral("cbc:ProfileID"), F.CadreFacturation);
    X.Element(QStringLiteral("cbc:ID"), F.Numero);
    Date(QStringLiteral("cbc:IssueDate"), F.DateEmission);
    // A UBL 2.1 CreditNote has no DueDate at this level; its due date goes into PaymentMeans
    // further down.
    if (!Avoir && !F.DateEcheance.EstVide())
        Date(QStringLiteral("cbc:DueDate"), F.DateEcheance);
    X.Element(Avoir ? QStringLiteral("cbc:CreditNoteTypeCode") : QStringLiteral("cbc:InvoiceTypeCode"), F.TypeCode);
    // The subject code is put in front of the text between two # signs: subject AAI with text
    // Merci gives "#AAI#Merci". Without a subject the text goes out alone.
    for (const TxFeNote& n : F.Notes)
        X.Element(QStringLiteral("cbc:Note"),
                  Rogner(n.Sujet).isEmpty() ? n.Texte : QStringLiteral("#") + n.Sujet + QStringLiteral("#") + n.Texte);
    X.Element(QStringLiteral("cbc:DocumentCurrencyCode"), F.Devise);
    X.Element(QStringLiteral("cbc:BuyerReference"), F.ReferenceAcheteur);
    // The VAT date code shares this group with the billing period, so any one of the three values
    // opens it, and each is then written only if present.
    if (!Rogner(F.CodeDateTva).isEmpty() || !F.PeriodeDebut.EstVide() || !F.PeriodeFin.EstVide()) {
        X.Ouvrir(QStringLiteral("cac:InvoicePeriod"));
        if (!F.PeriodeDebut.EstVide())
            Date(QStringLiteral("cbc:StartDate"), F.PeriodeDebut);
        if (!F.PeriodeFin.EstVide())
            Date(QStringLiteral("cbc:EndDate"), F.PeriodeFin);
        X.Element(QStringLiteral("cbc:DescriptionCode"), F.CodeDateTva);
        X.Fermer();
    }
    // Tested here because a blank ID would be dropped by Element while the group's tags stayed
    // behind. The despatch and contract references do the same.
    if (!Rogner(F.ReferenceCommande).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:OrderReference"));
        X.Element(QStringLiteral("cbc:ID"), F.ReferenceCommande);
        X.Fermer();
    }
    // One BillingReference per earlier invoice, so an invoice or credit note can refer to several.
    for (const TxFeFactureAnterieure& fa : F.FacturesAnterieures) {
        X.Ouvrir(QStringLiteral("cac:BillingReference"));
        X.Ouvrir(QStringLiteral("cac:InvoiceDocumentReference"));
        X.Element(QStringLiteral("cbc:ID"), fa.Numero);
        if (!fa.Date.EstVide())
            Date(QStringLiteral("cbc:IssueDate"), fa.Date);
        X.Fermer();
        X.Fermer();
    }
    if (!Rogner(F.ReferenceExpedition).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:DespatchDocumentReference"));
        X.Element(QStringLiteral("cbc:ID"), F.ReferenceExpedition);
        X.Fermer();
    }
    if (!Rogner(F.ReferenceContrat).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:ContractDocumentReference"));
        X.Element(QStringLiteral("cbc:ID"), F.ReferenceContrat);
        X.Fermer();
    }
    Partie(QStringLiteral("AccountingSupplierParty"), F.Vendeur, true);
    Partie(QStringLiteral("AccountingCustomerParty"), F.Acheteur, false);
    // Date, place and recipient are independent, and each is tested again inside the group.
    if (F.ALivraison()) {
        X.Ouvrir(QStringLiteral("cac:Delivery"));
        if (!F.DateLivraison.EstVide())
            Date(QStringLiteral("cbc:ActualDeliveryDate"), F.DateLivraison);
        if (!F.LivraisonAdresse.EstVide()) {
            X.Ouvrir(QStringLiteral("cac:DeliveryLocation"));
            Adresse(QStringLiteral("Address"), F.LivraisonAdresse);
            X.Fermer();
        }
        if (!Rogner(F.LivraisonNom).isEmpty()) {
            X.Ouvrir(QStringLiteral("cac:DeliveryParty"));
            X.Ouvrir(QStringLiteral("cac:PartyName"));
            X.Element(QStringLiteral("cbc:Name"), F.LivraisonNom);
            X.Fermer();
            X.Fermer();
        }
        X.Fermer();
    }
    const bool moyen = !Rogner(F.MoyenPaiement).isEmpty();
    // A credit note's due date is enough to open the group, since this is its only place in the
    // output. A payment reference alone opens it too.
    if (moyen || !Rogner(F.ReferencePaiement).isEmpty() || (Avoir && !F.DateEcheance.EstVide())) {
        X.Ouvrir(QStringLiteral("cac:PaymentMeans"));
        // The schema requires a code in this group, hence the fallback "1" when a reference or a
        // due date opened it without a means of payment.
        X.Element(QStringLiteral("cbc:PaymentMeansCode"), moyen ? F.MoyenPaiement : QStringLiteral("1"));
        if (Avoir && !F.DateEcheance.EstVide())
            Date(QStringLiteral("cbc:PaymentDueDate"), F.DateEcheance);
        X.Element(QStringLiteral("cbc:PaymentID"), F.ReferencePaiement);
        if (!Rogner(F.Iban).isEmpty()) {
            X.Ouvrir(QStringLiteral("cac:PayeeFinancialAccount"));
            X.Element(QStringLiteral("cbc:ID"), SansBlancs(F.Iban));
            // The BIC is nested in the account and is therefore written only along with an IBAN.
            if (!Rogner(F.Bic).isEmpty()) {
                X.Ouvrir(QStringLiteral("cac:FinancialInstitutionBranch"));
                X.Element(QStringLiteral("cbc:ID"), SansBlancs(F.Bic));
                X.Fermer();
            }
            X.Fermer();
        }
        X.Fermer();
    }
    if (!Rogner(F.ConditionsPaiement).isEmpty()) {
        X.Ouvrir(QStringLiteral("cac:PaymentTerms"));
        X.Element(QStringLiteral("cbc:Note"), F.ConditionsPaiement);
        X.Fermer();
    }
    for (const TxFeRemiseCharge& rc : F.RemisesCharges)
        RemiseCharge(rc, true);
    // The total comes first, then one subtotal per entry of F.Tva. Nothing is added up here: the
    // model must already hold amounts that agree.
    X.Ouvrir(QStringLiteral("cac:TaxTotal"));
    Montant(QStringLiteral("TaxAmount"), F.TotalTva);
    for (const TxFeTva& t : F.Tva) {
        X.Ouvrir(QStringLiteral("cac:TaxSubtotal"));
        Montant(QStringLiteral("TaxableAmount"), t.Base);
        Montant(QStringLiteral("TaxAmount"), t.Montant);
        CategorieTva(QStringLiteral("TaxCategory"), t.Categorie, t.Taux, t.CodeExoneration, t.MotifExoneration);
        X.Fermer();
    }
    X.Fermer();
    X.Ouvrir(QStringLiteral("cac:LegalMonetaryTotal"));
    Montant(QStringLiteral("LineExtensionAmount"), F.TotalLignes);
    Montant(QStringLiteral("TaxExclusiveAmount"), F.TotalHt);
    Montant(QStringLiteral("TaxInclusiveAmount"), F.TotalTtc);
    // The allowance and charge totals are written even at "0.00", whereas the prepaid and rounding
    // amounts below disappear when zero.
    Montant(QStringLiteral("AllowanceTotalAmount"), F.TotalRemises);
    Montant(QStringLiteral("ChargeTotalAmount"), F.TotalCharges);
    if (!F.DejaPaye.EstNul())
        Montant(QStringLiteral("PrepaidAmount"), F.DejaPaye);
    if (!F.Arrondi.EstNul())
        Montant(QStringLiteral("PayableRoundingAmount"), F.Arrondi);
    Montant(QStringLiteral("PayableAmount"), F.NetAPayer);
    X.Fermer();
    // The schema puts the lines after the totals, so they close the document.
    for (const TxFeLigne& l : F.Lignes)
        Ligne(l);
    X.Fermer();
    return X.Texte().toUtf8();
}

} // namespace

// Decides the whole vocabulary of the output: " 381 " selects CreditNote after trimming, "380"
// selects Invoice, and so does an empty or unknown code.
bool EstAvoirUBL(const QString& typeCode)
{
    static const QStringList Codes = {QStringLiteral("381"), QStringLiteral("261"), QStringLiteral("262"),
                                      QStringLiteral("396"), QStringLiteral("502"), QStringLiteral("503")};
    return Codes.contains(Rogner(typeCode));
}

// A new writer for each call, so no text carries over from one invoice to the next.
QByteArray EcrireUBL(const TxFacture& facture)
{
    TxEcrivainUbl e(facture);
    return e.Ecrire();
}

} // namespace zov
