/*
 * Turns a TxFacture into a Cross Industry Invoice by walking the model once and appending XML
 * elements in the order the schema lays down. EcrireCII builds one TxEcrivainCii, whose Ecrire
 * opens the root, writes the context, the document heading, the lines, the parties, the delivery
 * and the settlement, then closes the root. Its helper methods append to the same XML writer, so
 * the order of the calls is the order of the elements, and an element opened in a method is closed
 * in that method. No total is worked out here: amounts are taken from the model as they stand.
 */
#include "einvoice/CII.h"

#include "core/Types.h"
#include "einvoice/Xml.h"

namespace zov {

namespace {

// The CII D16B schema takes only the codes of its own list (1 to 104 and
// "ZZZ"): a charge code of UNTDID 7161 ("FC") is refused there, so it is left
// out and the reason text alone carries the charge. UBL writes every code.
bool CodeMotifCii(const QString& code)
{
    const QString c = Rogner(code);
    if (c == u"ZZZ")
        return true;
    bool ok = false;
    const int n = c.toInt(&ok);
    // The number is written back and compared, so that only the plain spelling passes: "41" gives
    // 41 and "41" again, while "041" gives 41, comes back as "41" and is refused. "FC" fails the
    // conversion and "105" the range.
    return ok && n >= 1 && n <= 104 && QString::number(n) == c;
}

// Serves for one document: Ecrire appends to X, and nothing in the class empties it for a second
// run.
class TxEcrivainCii {
public:
    explicit TxEcrivainCii(const TxFacture& f) : F(f) {}
    QByteArray Ecrire();

private:
    void Date(const QString& nom, const QString& prefixe, DateHeure date);
    void Indicateur(bool charge);
    void Adresse(const TxFeAdresse& a);
    void Partie(const QString& role, const TxFePartie& p, bool vendeur);
    void RemiseCharge(const TxFeRemiseCharge& rc, bool document);
    void Tva(const TxFeTva& t);
    void Ligne(const TxFeLigne& l);
    void QuantiteBase(const TxFeLigne& l);
    QString CodeDateTva() const;

    // A reference, not a copy: the invoice must outlive the writer and stay unchanged while Ecrire
    // runs.
    const TxFacture& F;
    // Holds the text and the elements still open. An Ouvrir without its Fermer would put whatever
    // follows one level too deep.
    TxEcrivainXml X;
};

// Writes a date inside its own "ram:" element. The prefix picks the namespace of DateTimeString:
// "udt" for plain dates, "qdt" for the date of an earlier invoice. Format 102 is year, month and
// day without separators, so 5 March 2025 becomes "20250305".
void TxEcrivainCii::Date(const QString& nom, const QString& prefixe, DateHeure date)
{
    // Tested before the element opens, so a missing date leaves no empty wrapper. Callers can pass
    // optional dates as they are, unless they open a parent element of their own first.
    if (date.EstVide())
        return;
    X.Ouvrir(QStringLiteral("ram:") + nom);
    X.Element(prefixe + QStringLiteral(":DateTimeString"), date.VersDate().toString(QStringLiteral("yyyyMMdd")),
              AttributXml(QStringLiteral("format"), QStringLiteral("102")));
    X.Fermer();
}

// The indicator is a boolean nested in ram:ChargeIndicator: "true" marks a charge, "false" an
// allowance. The amounts beside it do not depend on it, so this flag alone tells the direction.
void TxEcrivainCii::Indicateur(bool charge)
{
    X.Ouvrir(QStringLiteral("ram:ChargeIndicator"));
    X.Element(QStringLiteral("udt:Indicator"), charge ? QStringLiteral("true") : QStringLiteral("false"));
    X.Fermer();
}

// Used for both parties and for the delivery place. The schema wants the postcode ahead of the
// address lines and the city after them, so the calls must not be put back into the usual postal
// order.
void TxEcrivainCii::Adresse(const TxFeAdresse& a)
{
    if (a.EstVide())
        return;
    X.Ouvrir(QStringLiteral("ram:PostalTradeAddress"));
    X.Element(QStringLiteral("ram:PostcodeCode"), a.CodePostal);
    X.Element(QStringLiteral("ram:LineOne"), a.Ligne1);
    X.Element(QStringLiteral("ram:LineTwo"), a.Ligne2);
    X.Element(QStringLiteral("ram:LineThree"), a.Ligne3);
    X.Element(QStringLiteral("ram:CityName"), a.Ville);
    X.Element(QStringLiteral("ram:CountryID"), a.Pays);
    X.Element(QStringLiteral("ram:CountrySubDivisionName"), a.Subdivision);
    X.Fermer();
}

// The schemeID attribute of an identifier, or an empty string when the scheme is blank, so that no
// schemeID without a value is written.
QString Schema(const TxFeIdentifiant& id)
{
    return Rogner(id.Schema).isEmpty() ? QString() : AttributXml(QStringLiteral("schemeID"), id.Schema);
}

// Writes the seller or the buyer; the role is the element name without its prefix. Both share one
// sequence: identifiers, name, legal organization, contact, postal address, electronic address,
// VAT number. The flag for the seller adds the legal information, which is not written for a
// buyer.
void TxEcrivainCii::Partie(const QString& role, const TxFePartie& p, bool vendeur)
{
    X.Ouvrir(QStringLiteral("ram:") + role);
    if (!p.Identifiant.EstVide()) {
        // CII keeps two elements for this identifier: one with a scheme goes into GlobalID, with
        // the scheme as its attribute, and one without goes into the plain ID. Just one of them is
        // written.
        if (!Rogner(p.Identifiant.Schema).isEmpty())
            X.Element(QStringLiteral("ram:GlobalID"), p.Identifiant.Valeur, Schema(p.Identifiant));
        else
            X.Element(QStringLiteral("ram:ID"), p.Identifiant.Valeur);
    }
    X.Element(QStringLiteral("ram:Name"), p.Nom);
    if (vendeur)
        X.Element(QStringLiteral("ram:Description"), p.InfosJuridiques);
    // The trading name lives inside the legal organization, so either value is enough to open the
    // block. A party with a trading name and no legal identifier still gets it.
    if (!p.IdentifiantLegal.EstVide() || !Rogner(p.NomCommercial).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:SpecifiedLegalOrganization"));
        X.Element(QStringLiteral("ram:ID"), p.IdentifiantLegal.Valeur, Schema(p.IdentifiantLegal));
        X.Element(QStringLiteral("ram:TradingBusinessName"), p.NomCommercial);
        X.Fermer();
    }
    if (!p.Contact.EstVide()) {
        X.Ouvrir(QStringLiteral("ram:DefinedTradeContact"));
        X.Element(QStringLiteral("ram:PersonName"), p.Contact.Nom);
        // The number sits in a wrapper of its own, hence a second test inside the contact: a
        // contact with a name alone must not carry an empty telephone block. The e-mail below
        // follows the same rule.
        if (!Rogner(p.Contact.Telephone).isEmpty()) {
            X.Ouvrir(QStringLiteral("ram:TelephoneUniversalCommunication"));
            X.Element(QStringLiteral("ram:CompleteNumber"), p.Contact.Telephone);
            X.Fermer();
        }
        if (!Rogner(p.Contact.Courriel).isEmpty()) {
            X.Ouvrir(QStringLiteral("ram:EmailURIUniversalCommunication"));
            X.Element(QStringLiteral("ram:URIID"), p.Contact.Courriel);
            X.Fermer();
        }
        X.Fermer();
    }
    Adresse(p.Adresse);
    if (!p.AdresseElectronique.EstVide()) {
        X.Ouvrir(QStringLiteral("ram:URIUniversalCommunication"));
        X.Element(QStringLiteral("ram:URIID"), p.AdresseElectronique.Valeur,
                  AttributXml(QStringLiteral("schemeID"), p.AdresseElectronique.Schema));
        X.Fermer();
    }
    if (!Rogner(p.NumeroTva).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:SpecifiedTaxRegistration"));
        // The scheme "VA" marks the registration as a VAT number.
        X.Element(QStringLiteral("ram:ID"), SansBlancs(p.NumeroTva), AttributXml(QStringLiteral("schemeID"), QStringLiteral("VA")));
        X.Fermer();
    }
    X.Fermer();
}

// Serves both levels. A document allowance or charge belongs to no line, so it must state its own
// VAT category and rate; one on a line falls under the VAT of that line, and the tax block is left
// out.
void TxEcrivainCii::RemiseCharge(const TxFeRemiseCharge& rc, bool document)
{
    X.Ouvrir(QStringLiteral("ram:SpecifiedTradeAllowanceCharge"));
    Indicateur(rc.EstCharge);
    // Percentage and base only explain the amount, so a zero is taken as not given and left out.
    // ActualAmount is written in either case and is not recomputed from them: 5 % of 200.00 is
    // written beside whatever amount the model holds.
    if (rc.Pourcentage != 0)
        X.Element(QStringLiteral("ram:CalculationPercent"), PourcentageXml(rc.Pourcentage));
    if (!rc.Base.EstNul())
        X.Element(QStringLiteral("ram:BasisAmount"), MontantXml(rc.Base));
    X.Element(QStringLiteral("ram:ActualAmount"), MontantXml(rc.Montant));
    if (CodeMotifCii(rc.CodeMotif))
        X.Element(QStringLiteral("ram:ReasonCode"), rc.CodeMotif);
    X.Element(QStringLiteral("ram:Reason"), rc.Motif);
    if (document) {
        X.Ouvrir(QStringLiteral("ram:CategoryTradeTax"));
        X.Element(QStringLiteral("ram:TypeCode"), QStringLiteral("VAT"));
        X.Element(QStringLiteral("ram:CategoryCode"), rc.Categorie);
        // Category O means outside the scope of VAT, and EN 16931 wants no rate there, not even 0.
        // The other categories carry their rate, zero included.
        if (rc.Categorie != u"O")
            X.Element(QStringLiteral("ram:RateApplicablePercent"), PourcentageXml(rc.TauxTva));
        X.Fermer();
    }
    X.Fermer();
}

// The model holds the code in the list used by UBL (UNTDID 2005), while CII takes UNTDID 2475:
// invoice date 3 becomes 5, delivery date 35 becomes 29, payment date 432 becomes 72. Any other
// value passes through trimmed, so a code already in the CII list, such as "72", stays as it is.
QString TxEcrivainCii::CodeDateTva() const
{
    const QString code = Rogner(F.CodeDateTva);
    if (code == u"3")
        return QStringLiteral("5");
    if (code == u"35")
        return QStringLiteral("29");
    if (code == u"432")
        return QStringLiteral("72");
    return code;
}

// One row of the VAT breakdown, for one category and rate. The due date code belongs to the whole
// invoice in the model, but CII has its place in the tax block, so it is repeated in each row.
void TxEcrivainCii::Tva(const TxFeTva& t)
{
    X.Ouvrir(QStringLiteral("ram:ApplicableTradeTax"));
    X.Element(QStringLiteral("ram:CalculatedAmount"), MontantXml(t.Montant));
    X.Element(QStringLiteral("ram:TypeCode"), QStringLiteral("VAT"));
    X.Element(QStringLiteral("ram:ExemptionReason"), t.MotifExoneration);
    X.Element(QStringLiteral("ram:BasisAmount"), MontantXml(t.Base));
    X.Element(QStringLiteral("ram:CategoryCode"), t.Categorie);
    X.Element(QStringLiteral("ram:ExemptionReasonCode"), t.CodeExoneration);
    X.Element(QStringLiteral("ram:DueDateTypeCode"), CodeDateTva());
    if (t.Categorie != u"O")
        X.Element(QStringLiteral("ram:RateApplicablePercent"), PourcentageXml(t.Taux));
    X.Fermer();
}

// The number of units the price stands for: a price of 12.50 with a base of 100 means 12.50 per
// hundred. Zero (not given) and 1 both mean a price per unit and write nothing. Gross and net
// price call this with the same line, so they stay on the same base.
void TxEcrivainCii::QuantiteBase(const TxFeLigne& l)
{
    if (l.QuantiteBase != 0 && l.QuantiteBase != 1)
        X.Element(QStringLiteral("ram:BasisQuantity"), QuantiteXml(l.QuantiteBase), AttributXml(QStringLiteral("unitCode"), l.Unite));
}

// Writes one line in the five blocks of the schema: line number and note, product, prices,
// quantity, then VAT, allowances and net amount. The quantity therefore comes after the prices,
// and the line total at the very end.
void TxEcrivainCii::Ligne(const TxFeLigne& l)
{
    X.Ouvrir(QStringLiteral("ram:IncludedSupplyChainTradeLineItem"));
    X.Ouvrir(QStringLiteral("ram:AssociatedDocumentLineDocument"));
    X.Element(QStringLiteral("ram:LineID"), l.Numero);
    if (!Rogner(l.Note).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:IncludedNote"));
        X.Element(QStringLiteral("ram:Content"), l.Note);
        X.Fermer();
    }
    X.Fermer();
    X.Ouvrir(QStringLiteral("ram:SpecifiedTradeProduct"));
    X.Element(QStringLiteral("ram:SellerAssignedID"), l.ReferenceVendeur);
    X.Element(QStringLiteral("ram:BuyerAssignedID"), l.ReferenceAcheteur);
    X.Element(QStringLiteral("ram:Name"), l.Designation);
    X.Element(QStringLiteral("ram:Description"), l.Description);
    X.Fermer();
    X.Ouvrir(QStringLiteral("ram:SpecifiedLineTradeAgreement"));
    // The gross price is optional and the price discount is nested in it, so a discount is written
    // only when there is a gross price. With gross 10, discount 2 and net 8, all three come from
    // the model; the net is not derived here.
    if (l.PrixBrut != 0) {
        X.Ouvrir(QStringLiteral("ram:GrossPriceProductTradePrice"));
        X.Element(QStringLiteral("ram:ChargeAmount"), QuantiteXml(l.PrixBrut));
        QuantiteBase(l);
        if (l.RemisePrix != 0) {
            X.Ouvrir(QStringLiteral("ram:AppliedTradeAllowanceCharge"));
            // A price discount is an allowance in this syntax, so the indicator is fixed.
            Indicateur(false);
            X.Element(QStringLiteral("ram:ActualAmount"), QuantiteXml(l.RemisePrix));
            X.Fermer();
        }
        X.Fermer();
    }
    // The net price is written for each line, even at zero, as for a free item.
    X.Ouvrir(QStringLiteral("ram:NetPriceProductTradePrice"));
    X.Element(QStringLiteral("ram:ChargeAmount"), QuantiteXml(l.PrixNet));
    QuantiteBase(l);
    X.Fermer();
    X.Fermer();
    X.Ouvrir(QStringLiteral("ram:SpecifiedLineTradeDelivery"));
    X.Element(QStringLiteral("ram:BilledQuantity"), QuantiteXml(l.Quantite), AttributXml(QStringLiteral("unitCode"), l.Unite));
    X.Fermer();
    X.Ouvrir(QStringLiteral("ram:SpecifiedLineTradeSettlement"));
    X.Ouvrir(QStringLiteral("ram:ApplicableTradeTax"));
    X.Element(QStringLiteral("ram:TypeCode"), QStringLiteral("VAT"));
    X.Element(QStringLiteral("ram:CategoryCode"), l.Categorie);
    if (l.Categorie != u"O")
        X.Element(QStringLiteral("ram:RateApplicablePercent"), PourcentageXml(l.TauxTva));
    X.Fermer();
    // These follow the tax block and come before the line total, as the schema orders them. They
    // carry no category of their own, since the one just written covers them.
    for (const TxFeRemiseCharge& rc : l.RemisesCharges)
        RemiseCharge(rc, false);
    X.Ouvrir(QStringLiteral("ram:SpecifiedTradeSettlementLineMonetarySummation"));
    X.Element(QStringLiteral("ram:LineTotalAmount"), MontantXml(l.MontantNet));
    X.Fermer();
    X.Fermer();
    X.Fermer();
}

// Writes the whole document and returns it as UTF-8. The three children of the root come in a
// fixed order: context, document heading, transaction.
QByteArray TxEcrivainCii::Ecrire()
{
    // The four prefixes used in the element names are declared once, on the root. A new prefix
    // anywhere below needs its declaration here, or the document is not well formed for a parser
    // that knows namespaces.
    X.Ouvrir(QStringLiteral("rsm:CrossIndustryInvoice"),
             AttributXml(QStringLiteral("xmlns:rsm"), QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"))
                 + AttributXml(QStringLiteral("xmlns:ram"),
                               QStringLiteral("urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"))
                 + AttributXml(QStringLiteral("xmlns:qdt"), QStringLiteral("urn:un:unece:uncefact:data:standard:QualifiedDataType:100"))
                 + AttributXml(QStringLiteral("xmlns:udt"), QStringLiteral("urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100")));

    X.Ouvrir(QStringLiteral("rsm:ExchangedDocumentContext"));
    // The business process is optional and comes before the guideline, which is written for every
    // invoice and names the profile the document follows.
    if (!Rogner(F.CadreFacturation).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:BusinessProcessSpecifiedDocumentContextParameter"));
        X.Element(QStringLiteral("ram:ID"), F.CadreFacturation);
        X.Fermer();
    }
    X.Ouvrir(QStringLiteral("ram:GuidelineSpecifiedDocumentContextParameter"));
    X.Element(QStringLiteral("ram:ID"), F.Profil);
    X.Fermer();
    X.Fermer();

    X.Ouvrir(QStringLiteral("rsm:ExchangedDocument"));
    X.Element(QStringLiteral("ram:ID"), F.Numero);
    X.Element(QStringLiteral("ram:TypeCode"), F.TypeCode);
    Date(QStringLiteral("IssueDateTime"), QStringLiteral("udt"), F.DateEmission);
    for (const TxFeNote& n : F.Notes) {
        X.Ouvrir(QStringLiteral("ram:IncludedNote"));
        X.Element(QStringLiteral("ram:Content"), n.Texte);
        X.Element(QStringLiteral("ram:SubjectCode"), n.Sujet);
        X.Fermer();
    }
    X.Fermer();

    X.Ouvrir(QStringLiteral("rsm:SupplyChainTradeTransaction"));
    // The lines come first in the transaction, ahead of the header blocks with the parties and the
    // totals.
    for (const TxFeLigne& l : F.Lignes)
        Ligne(l);

    X.Ouvrir(QStringLiteral("ram:ApplicableHeaderTradeAgreement"));
    X.Element(QStringLiteral("ram:BuyerReference"), F.ReferenceAcheteur);
    Partie(QStringLiteral("SellerTradeParty"), F.Vendeur, true);
    Partie(QStringLiteral("BuyerTradeParty"), F.Acheteur, false);
    if (!Rogner(F.ReferenceCommande).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:BuyerOrderReferencedDocument"));
        X.Element(QStringLiteral("ram:IssuerAssignedID"), F.ReferenceCommande);
        X.Fermer();
    }
    if (!Rogner(F.ReferenceContrat).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:ContractReferencedDocument"));
        X.Element(QStringLiteral("ram:IssuerAssignedID"), F.ReferenceContrat);
        X.Fermer();
    }
    X.Fermer();

    // Opened even when there is nothing to put in it: agreement, delivery and settlement are the
    // three header parts of a transaction, and the delivery part is expected even when empty.
    X.Ouvrir(QStringLiteral("ram:ApplicableHeaderTradeDelivery"));
    if (!Rogner(F.LivraisonNom).isEmpty() || !F.LivraisonAdresse.EstVide()) {
        X.Ouvrir(QStringLiteral("ram:ShipToTradeParty"));
        X.Element(QStringLiteral("ram:Name"), F.LivraisonNom);
        Adresse(F.LivraisonAdresse);
        X.Fermer();
    }
    // Date would skip an empty date by itself, but the event around it would remain, so the test
    // is needed here too.
    if (!F.DateLivraison.EstVide()) {
        X.Ouvrir(QStringLiteral("ram:ActualDeliverySupplyChainEvent"));
        Date(QStringLiteral("OccurrenceDateTime"), QStringLiteral("udt"), F.DateLivraison);
        X.Fermer();
    }
    if (!Rogner(F.ReferenceExpedition).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:DespatchAdviceReferencedDocument"));
        X.Element(QStringLiteral("ram:IssuerAssignedID"), F.ReferenceExpedition);
        X.Fermer();
    }
    X.Fermer();

    X.Ouvrir(QStringLiteral("ram:ApplicableHeaderTradeSettlement"));
    X.Element(QStringLiteral("ram:PaymentReference"), F.ReferencePaiement);
    X.Element(QStringLiteral("ram:InvoiceCurrencyCode"), F.Devise);
    // IBAN and BIC are nested in the payment means, so without a means code neither of them is
    // written.
    if (!Rogner(F.MoyenPaiement).isEmpty()) {
        X.Ouvrir(QStringLiteral("ram:SpecifiedTradeSettlementPaymentMeans"));
        X.Element(QStringLiteral("ram:TypeCode"), F.MoyenPaiement);
        if (!Rogner(F.Iban).isEmpty()) {
            X.Ouvrir(QStringLiteral("ram:PayeePartyCreditorFinancialAccount"));
            X.Element(QStringLiteral("ram:IBANID"), SansBlancs(F.Iban));
            X.Fermer();
        }
        if (!Rogner(F.Bic).isEmpty()) {
            X.Ouvrir(QStringLiteral("ram:PayeeSpecifiedCreditorFinancialInstitution"));
            X.Element(QStringLiteral("ram:BICID"), SansBlancs(F.Bic));
            X.Fermer();
        }
        X.Fermer();
    }
    for (const TxFeTva& t : F.Tva)
        Tva(t);
    // One bound is enough to open the period, and Date leaves out the missing one: a period with a
    // start alone gives StartDateTime and no EndDateTime.
    if (!F.PeriodeDebut.EstVide() || !F.PeriodeFin.EstVide()) {
        X.Ouvrir(QStringLiteral("ram:BillingSpecifiedPeriod"));
        Date(QStringLiteral("StartDateTime"), QStringLiteral("udt"), F.PeriodeDebut);
        Date(QStringLiteral("EndDateTime"), QStringLiteral("udt"), F.PeriodeFin);
        X.Fermer();
    }
    for (const TxFeRemiseCharge& rc : F.RemisesCharges)
        RemiseCharge(rc, true);
    if (!Rogner(F.ConditionsPaiement).isEmpty() || !F.DateEcheance.EstVide()) {
        X.Ouvrir(QStringLiteral("ram:SpecifiedTradePaymentTerms"));
        X.Element(QStringLiteral("ram:Description"), F.ConditionsPaiement);
        Date(QStringLiteral("DueDateDateTime"), QStringLiteral("udt"), F.DateEcheance);
        X.Fermer();
    }
    X.Ouvrir(QStringLiteral("ram:SpecifiedTradeSettlementHeaderMonetarySummation"));
    X.Element(QStringLiteral("ram:LineTotalAmount"), MontantXml(F.TotalLignes));
    X.Element(QStringLiteral("ram:ChargeTotalAmount"), MontantXml(F.TotalCharges));
    X.Element(QStringLiteral("ram:AllowanceTotalAmount"), MontantXml(F.TotalRemises));
    X.Element(QStringLiteral("ram:TaxBasisTotalAmount"), MontantXml(F.TotalHt));
    // The VAT total is the one amount written with its currency, which is that of the invoice.
    X.Element(QStringLiteral("ram:TaxTotalAmount"), MontantXml(F.TotalTva), AttributXml(QStringLiteral("currencyID"), F.Devise));
    // Rounding and prepaid amount are left out at zero, while the totals around them are written
    // even then.
    if (!F.Arrondi.EstNul())
        X.Element(QStringLiteral("ram:RoundingAmount"), MontantXml(F.Arrondi));
    X.Element(QStringLiteral("ram:GrandTotalAmount"), MontantXml(F.TotalTtc));
    if (!F.DejaPaye.EstNul())
        X.Element(QStringLiteral("ram:TotalPrepaidAmount"), MontantXml(F.DejaPaye));
    X.Element(QStringLiteral("ram:DuePayableAmount"), MontantXml(F.NetAPayer));
    X.Fermer();
    // One reference per earlier invoice, such as the one a credit note corrects. The date here
    // takes the "qdt" prefix, unlike the other dates of the document.
    for (const TxFeFactureAnterieure& fa : F.FacturesAnterieures) {
        X.Ouvrir(QStringLiteral("ram:InvoiceReferencedDocument"));
        X.Element(QStringLiteral("ram:IssuerAssignedID"), fa.Numero);
        Date(QStringLiteral("FormattedIssueDateTime"), QStringLiteral("qdt"), fa.Date);
        X.Fermer();
    }
    X.Fermer();

    // Closes the transaction, then the root; the text is complete only after both.
    X.Fermer();
    X.Fermer();
    return X.Texte().toUtf8();
}

} // namespace

// The writer lives only for this call, so its reference to the invoice cannot outlast the
// argument.
QByteArray EcrireCII(const TxFacture& facture)
{
    TxEcrivainCii e(facture);
    return e.Ecrire();
}

} // namespace zov
