// 1,000 CII invoices of 20 lines written by EcrireCII and read back by
// LireFactureElectronique, against libxml2 doing the same work on the same
// model: xmlTextWriter writing the same elements, and xmlReadMemory with a
// walk that reads the same values into the model. Both libxml2 sides are
// checked once to give what ours give. CPU time (all four are single-threaded),
// the sides in alternating order, the figure the median of the rounds' ratios.
#include "einvoice/CII.h"
#include "einvoice/Lecture.h"
#include "einvoice/Modele.h"
#include "einvoice/Xml.h"
#include "platform/rtl/Texte.h"

#include <QCoreApplication>
#include <QDate>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace zov;

// Verifier takes invoice number 7, so there must be at least eight.
constexpr int NbFactures = 1000;
constexpr int NbLignes = 20;
// An odd number, so the median is a ratio that was really measured.
constexpr int NbTours = 5;

// Monnaie counts in ten-thousandths, so a cent is 100 units: 1,250 cents become 125,000 units, or
// 12.50.
Monnaie Centimes(int64_t c) { return Monnaie::DepuisUnites(c * 100); }

// Everything is derived from n, so the invoices differ from one another yet are the same on each
// run. A field filled here that EcrireCII writes must also be handled by EcrireLibxml and
// LireLibxml, or Verifier stops the bench.
TxFacture Facture(int n)
{
    TxFacture f;
    // The profile, type code and currency written later are not set in this function; they are
    // those of a cleared invoice.
    f.Vider();
    f.Numero = QStringLiteral("FA-2024-%1").arg(n, 6, 10, QLatin1Char('0'));
    // Days stop at 28, so each date exists whatever the month. Invoice 7 is dated 8 August 2024.
    f.DateEmission = DateHeure::Depuis(2024, 1 + n % 12, 1 + n % 28);
    f.DateEcheance = f.DateEmission + 30;
    f.ReferenceAcheteur = QStringLiteral("BC-%1").arg(n);
    f.ReferenceCommande = QStringLiteral("CDE-%1").arg(n * 7);
    // Accents here and the euro sign in the next note make both writers encode characters of
    // several bytes.
    f.AjouterNote(QStringLiteral("Pénalités de retard : trois fois le taux d'intérêt légal."), QStringLiteral("PMD"));
    f.AjouterNote(QStringLiteral("Indemnité forfaitaire pour frais de recouvrement : 40 €"), QStringLiteral("PMT"));
    f.Vendeur.Nom = QStringLiteral("Garage des Tilleuls SARL");
    f.Vendeur.IdentifiantLegal = {QStringLiteral("732829320"), QStringLiteral("0002")};
    f.Vendeur.NumeroTva = QStringLiteral("FR44732829320");
    f.Vendeur.AdresseElectronique = {QStringLiteral("732829320"), QStringLiteral("0225")};
    f.Vendeur.Adresse = {QStringLiteral("12 rue des Tilleuls"), {}, {}, QStringLiteral("69003"), QStringLiteral("Lyon"), {}, QStringLiteral("FR")};
    f.Vendeur.Contact = {QStringLiteral("Service comptable"), QStringLiteral("04 72 00 00 00"), QStringLiteral("compta@tilleuls.example")};
    // The & has to be escaped on writing and restored on reading, so escaping is part of the
    // comparison.
    f.Acheteur.Nom = QStringLiteral("Client n° %1 & fils").arg(n);
    // No scheme for this identifier, so it is written without an attribute.
    f.Acheteur.Identifiant = {QStringLiteral("CLI-%1").arg(n), {}};
    f.Acheteur.NumeroTva = QStringLiteral("FR12552100554");
    f.Acheteur.Adresse = {QStringLiteral("%1 avenue de la Gare").arg(n % 90 + 1), {}, {}, QStringLiteral("75010"), QStringLiteral("Paris"), {}, QStringLiteral("FR")};
    f.DateLivraison = f.DateEmission;
    f.MoyenPaiement = QStringLiteral("30");
    f.Iban = QStringLiteral("FR7630006000011234567890189");
    f.Bic = QStringLiteral("AGRIFRPP");
    f.ConditionsPaiement = QStringLiteral("30 jours date de facture");
    Monnaie base20, base10;
    for (int i = 0; i < NbLignes; ++i) {
        TxFeLigne l;
        l.Numero = QString::number(i + 1);
        l.Designation = QStringLiteral("Pièce détachée référence %1-%2").arg(n).arg(i);
        l.ReferenceVendeur = QStringLiteral("REF-%1").arg(i * 13 + n % 100);
        l.Quantite = 1 + (i + n) % 5;
        l.Unite = QStringLiteral("C62");
        // Prices are whole cents from 1000 to 9999. For n = 7 and i = 2: 1000 + (634 + 77) % 9000
        // = 1711, or 17.11.
        const int64_t prix = 1000 + (i * 317 + n * 11) % 9000; // cents
        l.PrixNet = double(prix) / 100;
        // One line in three has a gross price 1.50 above the net one, so the optional gross price
        // block is written for some lines and left out for others.
        if (i % 3 == 0) {
            l.PrixBrut = double(prix + 150) / 100;
            l.RemisePrix = 1.5;
        }
        // Multiplied in whole cents, so the amount is exact: 1711 cents times 5 is 85.55.
        l.MontantNet = Centimes(prix * int64_t(l.Quantite));
        l.Categorie = QStringLiteral("S");
        // Of the 20 lines, 5 carry the 10 rate and 15 the 20 rate; the next statement adds each
        // amount to the base of its rate.
        l.TauxTva = i % 4 == 0 ? 10 : 20;
        (i % 4 == 0 ? base10 : base20) += l.MontantNet;
        f.Lignes << l;
    }
    // VAT to the cent, as every amount of the file.
    const auto tva = [](Monnaie base, int64_t diviseur) { return Centimes((base.Unites() / diviseur + 50) / 100); };
    f.Tva = {TxFeTva{QStringLiteral("S"), 20, base20, tva(base20, 5), {}, {}},
             TxFeTva{QStringLiteral("S"), 10, base10, tva(base10, 10), {}, {}}};
    // Comes last, once the lines and the VAT groups are in place.
    f.CalculerTotaux();
    return f;
}

// Built on the first call and kept for the whole run. Verifier makes that first call, so the
// construction is not timed.
const std::vector<TxFacture>& Factures()
{
    static const std::vector<TxFacture> r = [] {
        std::vector<TxFacture> v;
        for (int i = 0; i < NbFactures; ++i)
            v.push_back(Facture(i));
        return v;
    }();
    return r;
}

// ---------------------------------------------------------------------------
// libxml2 writing the elements EcrireCII writes for these invoices.

class EcrivainLibxml {
public:
    // The writer puts its output into the buffer, so the buffer must exist first; the order in
    // which B and W are declared ensures it.
    EcrivainLibxml() : B(xmlBufferCreate()), W(xmlNewTextWriterMemory(B, 0))
    {
        xmlTextWriterSetIndent(W, 1);
        xmlTextWriterSetIndentString(W, BAD_CAST "  ");
        xmlTextWriterStartDocument(W, "1.0", "UTF-8", nullptr);
    }
    ~EcrivainLibxml()
    {
        // The writer goes first because it still refers to the buffer.
        xmlFreeTextWriter(W);
        xmlBufferFree(B);
    }
    // The prefix is passed as part of the name, and the writer puts it out as it stands. Each
    // Ouvrir needs its own Fermer, which closes the innermost open element.
    void Ouvrir(const char* nom) { xmlTextWriterStartElement(W, BAD_CAST nom); }
    void Attribut(const char* nom, const char* valeur) { xmlTextWriterWriteAttribute(W, BAD_CAST nom, BAD_CAST valeur); }
    void Fermer() { xmlTextWriterEndElement(W); }
    void Element(const char* nom, const char* valeur, const char* attribut = nullptr, const char* valeurAttribut = nullptr)
    {
        // An empty value leaves out the whole element, attribute included, so callers can pass
        // optional fields without testing them.
        if (!*valeur)
            return;
        Ouvrir(nom);
        // An attribute can only be written between the start of the element and its content.
        if (attribut)
            Attribut(attribut, valeurAttribut);
        xmlTextWriterWriteString(W, BAD_CAST valeur);
        Fermer();
    }
    void Element(const char* nom, const QString& valeur, const char* attribut = nullptr, const QString& valeurAttribut = {})
    {
        // Trimmed first, so a value made of blanks counts as empty and is left out too.
        const QByteArray v = zov::Rogner(valeur).toUtf8();
        // The converted attribute value is a temporary that lives until the call returns, which is
        // as long as its pointer is used.
        Element(nom, v.constData(), attribut, attribut ? valeurAttribut.toUtf8().constData() : nullptr);
    }
    void Montant(const char* nom, Monnaie m, const char* attribut = nullptr, const char* valeurAttribut = nullptr)
    {
        const int64_t u = m.Unites();
        // Rounds to the nearest cent, halves away from zero: 1,234,567 units give 12,346 cents,
        // written 123.46.
        const int64_t c = (u >= 0 ? u + 50 : u - 50) / 100; // the bench's amounts are whole cents
        char t[32];
        // The sign is written apart because the whole part may be zero: -5 cents must give -0.05,
        // and 0 alone would lose the minus. A zero amount gives 0.00, which is not empty, so its
        // element is written.
        std::snprintf(t, sizeof t, "%s%lld.%02lld", c < 0 ? "-" : "", (long long)(std::llabs(c) / 100), (long long)(std::llabs(c) % 100));
        Element(nom, t, attribut, valeurAttribut);
    }
    void Nombre(const char* nom, double v, int decimales, const char* attribut = nullptr, const char* valeurAttribut = nullptr)
    {
        char t[64];
        std::snprintf(t, sizeof t, "%.*f", decimales, v);
        // Trailing zeros are cut only behind a decimal point, otherwise 100 written without
        // decimals would become 1. The point also stops the loop: 17.110000 gives 17.11, and 20.00
        // gives 20. and then 20.
        if (std::strchr(t, '.')) {
            char* f = t + std::strlen(t) - 1;
            while (*f == '0')
                *f-- = 0;
            if (*f == '.')
                *f = 0;
        }
        Element(nom, t, attribut, valeurAttribut);
    }
    void Date(const char* nom, DateHeure d, const char* prefixe = "udt:DateTimeString")
    {
        // An empty date leaves out the outer element as well as the inner one.
        if (d.EstVide())
            return;
        const QDate q = d.VersDate();
        char t[16];
        std::snprintf(t, sizeof t, "%04d%02d%02d", q.year(), q.month(), q.day());
        Ouvrir(nom);
        // 102 is the format code for eight digits, year, month and day: 20240808.
        Element(prefixe, t, "format", "102");
        Fermer();
    }
    QByteArray Texte()
    {
        // Ends the document and flushes what the writer still holds; before that the buffer may be
        // incomplete. The bytes are copied out, so the result outlives the writer. To be called
        // once, at the end.
        xmlTextWriterEndDocument(W);
        xmlTextWriterFlush(W);
        return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(B)), xmlBufferLength(B));
    }

private:
    // Members are initialised in the order of declaration, so B must stay before W.
    xmlBufferPtr B;
    xmlTextWriterPtr W;
};

// Covers the address fields that Facture fills; the others are empty there. AdresseDe reads the
// same four back.
void AdresseLibxml(EcrivainLibxml& x, const TxFeAdresse& a)
{
    x.Ouvrir("ram:PostalTradeAddress");
    x.Element("ram:PostcodeCode", a.CodePostal);
    x.Element("ram:LineOne", a.Ligne1);
    x.Element("ram:CityName", a.Ville);
    x.Element("ram:CountryID", a.Pays);
    x.Fermer();
}

// Writes the elements in the order the CII format sets, which is not that of the model. It covers
// what these invoices contain, not the whole format. The Ouvrir and Fermer calls have to balance
// by hand, since Fermer does not say which element it closes.
QByteArray EcrireLibxml(const TxFacture& f)
{
    EcrivainLibxml x;
    x.Ouvrir("rsm:CrossIndustryInvoice");
    // The prefixes are declared as plain attributes of the root, so they must come before its
    // first child.
    x.Attribut("xmlns:rsm", "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
    x.Attribut("xmlns:ram", "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
    x.Attribut("xmlns:qdt", "urn:un:unece:uncefact:data:standard:QualifiedDataType:100");
    x.Attribut("xmlns:udt", "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");
    x.Ouvrir("rsm:ExchangedDocumentContext");
    x.Ouvrir("ram:GuidelineSpecifiedDocumentContextParameter");
    x.Element("ram:ID", f.Profil);
    x.Fermer();
    x.Fermer();
    x.Ouvrir("rsm:ExchangedDocument");
    x.Element("ram:ID", f.Numero);
    x.Element("ram:TypeCode", f.TypeCode);
    x.Date("ram:IssueDateTime", f.DateEmission);
    for (const TxFeNote& n : f.Notes) {
        x.Ouvrir("ram:IncludedNote");
        x.Element("ram:Content", n.Texte);
        x.Element("ram:SubjectCode", n.Sujet);
        x.Fermer();
    }
    x.Fermer();
    x.Ouvrir("rsm:SupplyChainTradeTransaction");
    // In CII the lines come before the header's agreement, delivery and settlement.
    for (const TxFeLigne& l : f.Lignes) {
        x.Ouvrir("ram:IncludedSupplyChainTradeLineItem");
        x.Ouvrir("ram:AssociatedDocumentLineDocument");
        x.Element("ram:LineID", l.Numero);
        x.Fermer();
        x.Ouvrir("ram:SpecifiedTradeProduct");
        x.Element("ram:SellerAssignedID", l.ReferenceVendeur);
        x.Element("ram:Name", l.Designation);
        x.Fermer();
        x.Ouvrir("ram:SpecifiedLineTradeAgreement");
        // A gross price of 0 stands for no gross price, and the block with its allowance is then
        // left out.
        if (l.PrixBrut != 0) {
            x.Ouvrir("ram:GrossPriceProductTradePrice");
            x.Nombre("ram:ChargeAmount", l.PrixBrut, 6);
            x.Ouvrir("ram:AppliedTradeAllowanceCharge");
            x.Ouvrir("ram:ChargeIndicator");
            // False marks an allowance, true would mark a charge.
            x.Element("udt:Indicator", "false");
            x.Fermer();
            x.Nombre("ram:ActualAmount", l.RemisePrix, 6);
            x.Fermer();
            x.Fermer();
        }
        x.Ouvrir("ram:NetPriceProductTradePrice");
        x.Nombre("ram:ChargeAmount", l.PrixNet, 6);
        x.Fermer();
        x.Fermer();
        x.Ouvrir("ram:SpecifiedLineTradeDelivery");
        const QByteArray unite = l.Unite.toUtf8();
        x.Nombre("ram:BilledQuantity", l.Quantite, 6, "unitCode", unite.constData());
        x.Fermer();
        x.Ouvrir("ram:SpecifiedLineTradeSettlement");
        x.Ouvrir("ram:ApplicableTradeTax");
        x.Element("ram:TypeCode", "VAT");
        x.Element("ram:CategoryCode", l.Categorie);
        // At most two decimals, trimmed by Nombre: 20 is written as 20, not 20.00.
        x.Nombre("ram:RateApplicablePercent", l.TauxTva, 2);
        x.Fermer();
        x.Ouvrir("ram:SpecifiedTradeSettlementLineMonetarySummation");
        x.Montant("ram:LineTotalAmount", l.MontantNet);
        x.Fermer();
        x.Fermer();
        x.Fermer();
    }
    x.Ouvrir("ram:ApplicableHeaderTradeAgreement");
    x.Element("ram:BuyerReference", f.ReferenceAcheteur);
    x.Ouvrir("ram:SellerTradeParty");
    x.Element("ram:Name", f.Vendeur.Nom);
    x.Ouvrir("ram:SpecifiedLegalOrganization");
    x.Element("ram:ID", f.Vendeur.IdentifiantLegal.Valeur, "schemeID", f.Vendeur.IdentifiantLegal.Schema);
    x.Fermer();
    x.Ouvrir("ram:DefinedTradeContact");
    x.Element("ram:PersonName", f.Vendeur.Contact.Nom);
    x.Ouvrir("ram:TelephoneUniversalCommunication");
    x.Element("ram:CompleteNumber", f.Vendeur.Contact.Telephone);
    x.Fermer();
    x.Ouvrir("ram:EmailURIUniversalCommunication");
    x.Element("ram:URIID", f.Vendeur.Contact.Courriel);
    x.Fermer();
    x.Fermer();
    AdresseLibxml(x, f.Vendeur.Adresse);
    x.Ouvrir("ram:URIUniversalCommunication");
    x.Element("ram:URIID", f.Vendeur.AdresseElectronique.Valeur, "schemeID", f.Vendeur.AdresseElectronique.Schema);
    x.Fermer();
    x.Ouvrir("ram:SpecifiedTaxRegistration");
    // VA marks the identifier as a VAT number.
    x.Element("ram:ID", f.Vendeur.NumeroTva, "schemeID", QStringLiteral("VA"));
    x.Fermer();
    x.Fermer();
    x.Ouvrir("ram:BuyerTradeParty");
    x.Element("ram:ID", f.Acheteur.Identifiant.Valeur);
    x.Element("ram:Name", f.Acheteur.Nom);
    AdresseLibxml(x, f.Acheteur.Adresse);
    x.Ouvrir("ram:SpecifiedTaxRegistration");
    x.Element("ram:ID", f.Acheteur.NumeroTva, "schemeID", QStringLiteral("VA"));
    x.Fermer();
    x.Fermer();
    x.Ouvrir("ram:BuyerOrderReferencedDocument");
    x.Element("ram:IssuerAssignedID", f.ReferenceCommande);
    x.Fermer();
    x.Fermer();
    x.Ouvrir("ram:ApplicableHeaderTradeDelivery");
    x.Ouvrir("ram:ActualDeliverySupplyChainEvent");
    x.Date("ram:OccurrenceDateTime", f.DateLivraison);
    x.Fermer();
    x.Fermer();
    x.Ouvrir("ram:ApplicableHeaderTradeSettlement");
    x.Element("ram:InvoiceCurrencyCode", f.Devise);
    x.Ouvrir("ram:SpecifiedTradeSettlementPaymentMeans");
    x.Element("ram:TypeCode", f.MoyenPaiement);
    x.Ouvrir("ram:PayeePartyCreditorFinancialAccount");
    x.Element("ram:IBANID", f.Iban);
    x.Fermer();
    x.Ouvrir("ram:PayeeSpecifiedCreditorFinancialInstitution");
    x.Element("ram:BICID", f.Bic);
    x.Fermer();
    x.Fermer();
    // One group per rate, in the order of f.Tva: 20 first, then 10. The tax is written before its
    // base.
    for (const TxFeTva& t : f.Tva) {
        x.Ouvrir("ram:ApplicableTradeTax");
        x.Montant("ram:CalculatedAmount", t.Montant);
        x.Element("ram:TypeCode", "VAT");
        x.Montant("ram:BasisAmount", t.Base);
        x.Element("ram:CategoryCode", t.Categorie);
        x.Nombre("ram:RateApplicablePercent", t.Taux, 2);
        x.Fermer();
    }
    x.Ouvrir("ram:SpecifiedTradePaymentTerms");
    x.Element("ram:Description", f.ConditionsPaiement);
    x.Date("ram:DueDateDateTime", f.DateEcheance);
    x.Fermer();
    x.Ouvrir("ram:SpecifiedTradeSettlementHeaderMonetarySummation");
    const QByteArray devise = f.Devise.toUtf8();
    x.Montant("ram:LineTotalAmount", f.TotalLignes);
    // Charges and allowances are written even when they are zero, since an amount is never an
    // empty text.
    x.Montant("ram:ChargeTotalAmount", f.TotalCharges);
    x.Montant("ram:AllowanceTotalAmount", f.TotalRemises);
    x.Montant("ram:TaxBasisTotalAmount", f.TotalHt);
    // The tax total is the one amount here that carries its currency.
    x.Montant("ram:TaxTotalAmount", f.TotalTva, "currencyID", devise.constData());
    x.Montant("ram:GrandTotalAmount", f.TotalTtc);
    x.Montant("ram:DuePayableAmount", f.NetAPayer);
    // These four close the totals, the settlement, the transaction and the root.
    x.Fermer();
    x.Fermer();
    x.Fermer();
    x.Fermer();
    return x.Texte();
}

// ---------------------------------------------------------------------------
// libxml2 reading the same values into the model.

bool Nomme(xmlNodePtr n, const char* nom)
{
    // In the tree of libxml2 the name comes without its prefix, so callers ask for "ID" and not
    // "ram:ID". The type test passes over the text nodes that indentation leaves between elements.
    return n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), nom) == 0;
}

// Looks at direct children and returns the first match. A null node gives null, so calls can be
// chained without a test at each step.
xmlNodePtr Enfant(xmlNodePtr n, const char* nom)
{
    for (xmlNodePtr e = n ? n->children : nullptr; e; e = e->next)
        if (Nomme(e, nom))
            return e;
    return nullptr;
}

// Once a step is missing, n stays null through the remaining names.
xmlNodePtr Chemin(xmlNodePtr n, std::initializer_list<const char*> noms)
{
    for (const char* nom : noms)
        n = Enfant(n, nom);
    return n;
}

QString Texte(xmlNodePtr n)
{
    if (!n)
        return {};
    // The content is a buffer allocated by libxml2; it is copied into the QString and must then be
    // released with xmlFree. An absent node has already returned an empty text.
    xmlChar* c = xmlNodeGetContent(n);
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(c)).trimmed();
    xmlFree(c);
    return r;
}

QString Valeur(xmlNodePtr n, std::initializer_list<const char*> noms) { return Texte(Chemin(n, noms)); }

QString AttributDe(xmlNodePtr n, const char* nom)
{
    if (!n)
        return {};
    // An absent attribute gives null here, which becomes an empty string.
    xmlChar* c = xmlGetProp(n, BAD_CAST nom);
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(c));
    xmlFree(c);
    return r;
}

double Double(const QString& t)
{
    const QByteArray a = t.toLatin1();
    // Text that is empty or not a number leaves 0. A line without a gross price thus reads back as
    // PrixBrut 0, which the writer takes as absent.
    double v = 0;
    // Reads independently of the locale, so the point is the decimal sign on any machine.
    std::from_chars(a.constData(), a.constData() + a.size(), v);
    return v;
}

// Amounts go from text to Monnaie without passing through a double.
Monnaie Montant(const QString& t)
{
    Monnaie m;
    Monnaie::Lire(t, m);
    return m;
}

DateHeure Date(xmlNodePtr n)
{
    // Takes the outer element and looks for the date text inside it.
    const QString t = Texte(Enfant(n, "DateTimeString"));
    // Anything but eight characters, an absent date included, gives an empty date. "20240808" is
    // cut into 2024, 08 and 08.
    if (t.size() != 8)
        return {};
    return DateHeure::Depuis(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
}

void AdresseDe(xmlNodePtr a, TxFeAdresse& r)
{
    r.CodePostal = Valeur(a, {"PostcodeCode"});
    r.Ligne1 = Valeur(a, {"LineOne"});
    r.Ville = Valeur(a, {"CityName"});
    r.Pays = Valeur(a, {"CountryID"});
}

// Builds the whole tree, then picks the values by path. It is the counterpart of EcrireLibxml and
// covers the same fields, so a field added to one belongs in the other.
TxFacture LireLibxml(const QByteArray& octets)
{
    TxFacture f;
    f.Vider();
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    xmlDocPtr doc = xmlReadMemory(octets.constData(), int(octets.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlNodePtr r = xmlDocGetRootElement(doc);
    f.Profil = Valeur(r, {"ExchangedDocumentContext", "GuidelineSpecifiedDocumentContextParameter", "ID"});
    xmlNodePtr d = Enfant(r, "ExchangedDocument");
    f.Numero = Valeur(d, {"ID"});
    f.TypeCode = Valeur(d, {"TypeCode"});
    f.DateEmission = Date(Enfant(d, "IssueDateTime"));
    // Notes repeat, so the children are walked one by one; Enfant would return the first alone.
    // The lines and the VAT groups below are read in the same way.
    for (xmlNodePtr n = d->children; n; n = n->next)
        if (Nomme(n, "IncludedNote"))
            f.AjouterNote(Valeur(n, {"Content"}), Valeur(n, {"SubjectCode"}));
    xmlNodePtr t = Enfant(r, "SupplyChainTradeTransaction");
    for (xmlNodePtr n = t->children; n; n = n->next) {
        if (!Nomme(n, "IncludedSupplyChainTradeLineItem"))
            continue;
        TxFeLigne l;
        l.Numero = Valeur(n, {"AssociatedDocumentLineDocument", "LineID"});
        l.ReferenceVendeur = Valeur(n, {"SpecifiedTradeProduct", "SellerAssignedID"});
        l.Designation = Valeur(n, {"SpecifiedTradeProduct", "Name"});
        xmlNodePtr a = Enfant(n, "SpecifiedLineTradeAgreement");
        l.PrixBrut = Double(Valeur(a, {"GrossPriceProductTradePrice", "ChargeAmount"}));
        l.RemisePrix = Double(Valeur(a, {"GrossPriceProductTradePrice", "AppliedTradeAllowanceCharge", "ActualAmount"}));
        l.PrixNet = Double(Valeur(a, {"NetPriceProductTradePrice", "ChargeAmount"}));
        // The node is kept because both its text and its unit attribute are needed.
        xmlNodePtr q = Chemin(n, {"SpecifiedLineTradeDelivery", "BilledQuantity"});
        l.Quantite = Double(Texte(q));
        l.Unite = AttributDe(q, "unitCode");
        xmlNodePtr s = Enfant(n, "SpecifiedLineTradeSettlement");
        l.Categorie = Valeur(s, {"ApplicableTradeTax", "CategoryCode"});
        l.TauxTva = Double(Valeur(s, {"ApplicableTradeTax", "RateApplicablePercent"}));
        l.MontantNet = Montant(Valeur(s, {"SpecifiedTradeSettlementLineMonetarySummation", "LineTotalAmount"}));
        f.Lignes << l;
    }
    xmlNodePtr a = Enfant(t, "ApplicableHeaderTradeAgreement");
    f.ReferenceAcheteur = Valeur(a, {"BuyerReference"});
    xmlNodePtr v = Enfant(a, "SellerTradeParty");
    f.Vendeur.Nom = Valeur(v, {"Name"});
    // One node gives two values here too: the identifier and its scheme.
    xmlNodePtr id = Chemin(v, {"SpecifiedLegalOrganization", "ID"});
    f.Vendeur.IdentifiantLegal = {Texte(id), AttributDe(id, "schemeID")};
    f.Vendeur.Contact.Nom = Valeur(v, {"DefinedTradeContact", "PersonName"});
    f.Vendeur.Contact.Telephone = Valeur(v, {"DefinedTradeContact", "TelephoneUniversalCommunication", "CompleteNumber"});
    f.Vendeur.Contact.Courriel = Valeur(v, {"DefinedTradeContact", "EmailURIUniversalCommunication", "URIID"});
    AdresseDe(Enfant(v, "PostalTradeAddress"), f.Vendeur.Adresse);
    xmlNodePtr ae = Chemin(v, {"URIUniversalCommunication", "URIID"});
    f.Vendeur.AdresseElectronique = {Texte(ae), AttributDe(ae, "schemeID")};
    f.Vendeur.NumeroTva = Valeur(v, {"SpecifiedTaxRegistration", "ID"});
    xmlNodePtr b = Enfant(a, "BuyerTradeParty");
    f.Acheteur.Identifiant.Valeur = Valeur(b, {"ID"});
    f.Acheteur.Nom = Valeur(b, {"Name"});
    AdresseDe(Enfant(b, "PostalTradeAddress"), f.Acheteur.Adresse);
    f.Acheteur.NumeroTva = Valeur(b, {"SpecifiedTaxRegistration", "ID"});
    f.ReferenceCommande = Valeur(a, {"BuyerOrderReferencedDocument", "IssuerAssignedID"});
    f.DateLivraison = Date(Chemin(t, {"ApplicableHeaderTradeDelivery", "ActualDeliverySupplyChainEvent", "OccurrenceDateTime"}));
    xmlNodePtr s = Enfant(t, "ApplicableHeaderTradeSettlement");
    f.Devise = Valeur(s, {"InvoiceCurrencyCode"});
    xmlNodePtr m = Enfant(s, "SpecifiedTradeSettlementPaymentMeans");
    f.MoyenPaiement = Valeur(m, {"TypeCode"});
    f.Iban = Valeur(m, {"PayeePartyCreditorFinancialAccount", "IBANID"});
    f.Bic = Valeur(m, {"PayeeSpecifiedCreditorFinancialInstitution", "BICID"});
    // Only direct children of the header settlement are seen, so the ApplicableTradeTax elements
    // inside the lines are not mixed in.
    for (xmlNodePtr n = s->children; n; n = n->next) {
        if (!Nomme(n, "ApplicableTradeTax"))
            continue;
        // The values are in the order of TxFeTva, category, rate, base and tax, and not in that of
        // the file.
        f.Tva << TxFeTva{Valeur(n, {"CategoryCode"}), Double(Valeur(n, {"RateApplicablePercent"})), Montant(Valeur(n, {"BasisAmount"})),
                         Montant(Valeur(n, {"CalculatedAmount"})), {}, {}};
    }
    f.ConditionsPaiement = Valeur(s, {"SpecifiedTradePaymentTerms", "Description"});
    f.DateEcheance = Date(Chemin(s, {"SpecifiedTradePaymentTerms", "DueDateDateTime"}));
    xmlNodePtr ms = Enfant(s, "SpecifiedTradeSettlementHeaderMonetarySummation");
    // The totals are taken as written and not computed again, so the comparison in Verifier covers
    // them as well.
    f.TotalLignes = Montant(Valeur(ms, {"LineTotalAmount"}));
    f.TotalCharges = Montant(Valeur(ms, {"ChargeTotalAmount"}));
    f.TotalRemises = Montant(Valeur(ms, {"AllowanceTotalAmount"}));
    f.TotalHt = Montant(Valeur(ms, {"TaxBasisTotalAmount"}));
    f.TotalTva = Montant(Valeur(ms, {"TaxTotalAmount"}));
    f.TotalTtc = Montant(Valeur(ms, {"GrandTotalAmount"}));
    f.NetAPayer = Montant(Valeur(ms, {"DuePayableAmount"}));
    // The nodes die with the document. Nothing in f points to them, since the texts were copied on
    // reading.
    xmlFreeDoc(doc);
    return f;
}

// ---------------------------------------------------------------------------

std::vector<QByteArray> Ecrits;

// One iteration writes all 1,000 invoices, which is long enough to time with a single iteration
// per round.
void EcritureZov(benchmark::State& s)
{
    for (auto _ : s)
        for (const TxFacture& f : Factures())
            benchmark::DoNotOptimize(EcrireCII(f));
}

void EcritureLibxml(benchmark::State& s)
{
    for (auto _ : s)
        for (const TxFacture& f : Factures())
            benchmark::DoNotOptimize(EcrireLibxml(f));
}

void LectureZov(benchmark::State& s)
{
    for (auto _ : s)
        for (const QByteArray& x : Ecrits) {
            // A new invoice each time, as LireLibxml makes its own, so both sides pay for building
            // the model.
            TxFacture f;
            LireFactureElectronique(x, f);
            benchmark::DoNotOptimize(f);
        }
}

void LectureLibxml(benchmark::State& s)
{
    for (auto _ : s)
        for (const QByteArray& x : Ecrits)
            benchmark::DoNotOptimize(LireLibxml(x));
}

// Keeps the CPU time of each benchmark under its full name while still printing the usual table.
class ReleveCpu : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Temps;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                Temps[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Used both to register and to look up, so the two cannot drift apart. "ecriture", "zov" and 0
// give "ecriture/zov/tour0"; the library then adds "/iterations:1".
std::string Nom(const char* mesure, const char* cote, int tour)
{
    return std::string(mesure) + "/" + cote + "/tour" + std::to_string(tour);
}

// Takes a copy because it sorts. Five values give index 2, the middle one. The list must not be
// empty, which main checks first.
double Mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both sides must give the same: the libxml2 text reads back to the model
// ours reads, and the libxml2 walk takes what our reader takes.
bool Verifier()
{
    const TxFacture& f = Factures()[7];
    const QByteArray nous = EcrireCII(f);
    TxFacture lueNous, lueLibxml;
    LireFactureElectronique(nous, lueNous);
    LireFactureElectronique(EcrireLibxml(f), lueLibxml);
    // Models are compared by writing them again with EcrireCII: equal bytes mean equal values for
    // all that it writes. Manques must also be empty, so that a reading with gaps does not pass.
    const bool ecriture = lueNous.Manques.isEmpty() && lueLibxml.Manques.isEmpty() && EcrireCII(lueNous) == nous
        && EcrireCII(lueLibxml) == nous;
    // Here our own text goes through the libxml2 walk, which checks LireLibxml apart from
    // EcrireLibxml.
    const bool lecture = EcrireCII(LireLibxml(nous)) == nous;
    if (!ecriture)
        std::fprintf(stderr, "L'écriture par libxml2 ne relit pas comme la nôtre.\n");
    if (!lecture)
        std::fprintf(stderr, "Le parcours libxml2 ne lit pas ce que lit LireFactureElectronique.\n");
    return ecriture && lecture;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Sets up libxml2 before its first use, so that this is not charged to a timed run.
    xmlInitParser();
    if (!Verifier())
        return 1;
    qsizetype octets = 0;
    for (const TxFacture& f : Factures()) {
        Ecrits.push_back(EcrireCII(f));
        octets += Ecrits.back().size();
    }
    std::printf("%d factures de %d lignes, %lld octets de CII\n", NbFactures, NbLignes, (long long)octets);
    for (int t = 0; t < NbTours; ++t) {
        // Rounds 0, 2 and 4 begin with our side, rounds 1 and 3 with libxml2, so that neither
        // always gains from running second.
        const bool zovDAbord = t % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            // In round 1 zovDAbord is false: i = 0 fails the test and registers libxml2, then i =
            // 1 passes it and registers our side.
            if ((i == 0) == zovDAbord)
                benchmark::RegisterBenchmark(Nom("ecriture", "zov", t).c_str(), EcritureZov)->Unit(benchmark::kMillisecond)->Iterations(1);
            else
                benchmark::RegisterBenchmark(Nom("ecriture", "libxml2", t).c_str(), EcritureLibxml)->Unit(benchmark::kMillisecond)->Iterations(1);
        }
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == zovDAbord)
                benchmark::RegisterBenchmark(Nom("lecture", "zov", t).c_str(), LectureZov)->Unit(benchmark::kMillisecond)->Iterations(1);
            else
                benchmark::RegisterBenchmark(Nom("lecture", "libxml2", t).c_str(), LectureLibxml)->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    std::vector<double> ecriture, lecture;
    // Each ratio pairs two runs of the same round, close in time, so a change in the machine's
    // speed between rounds largely cancels out.
    for (int t = 0; t < NbTours; ++t) {
        const double ez = releve.Temps[Nom("ecriture", "zov", t) + "/iterations:1"];
        const double el = releve.Temps[Nom("ecriture", "libxml2", t) + "/iterations:1"];
        const double lz = releve.Temps[Nom("lecture", "zov", t) + "/iterations:1"];
        const double ll = releve.Temps[Nom("lecture", "libxml2", t) + "/iterations:1"];
        // A round with a missing time is left out here, and the count is checked further down.
        if (ez > 0 && el > 0)
            ecriture.push_back(ez / el);
        if (lz > 0 && ll > 0)
            lecture.push_back(lz / ll);
    }
    benchmark::Shutdown();
    // Comes after the last use of libxml2 in the program.
    xmlCleanupParser();
    // Fewer ratios than rounds, for instance after a command-line filter, ends with an error
    // rather than a median of part of them.
    if (ecriture.size() != size_t(NbTours) || lecture.size() != size_t(NbTours)) {
        std::fprintf(stderr, "Mesure des factures XML incomplète.\n");
        return 1;
    }
    // The goals are printed for the reader; a ratio above them does not change the exit status.
    std::printf("Écriture de %d factures CII de %d lignes, EcrireCII sur xmlTextWriter (temps processeur, médiane de %d tours) : "
                "%.2f (objectif : 1.5 au plus)\n",
                NbFactures, NbLignes, NbTours, Mediane(ecriture));
    std::printf("Lecture des mêmes factures, LireFactureElectronique sur xmlReadMemory et parcours (temps processeur, médiane de %d tours) : "
                "%.2f (objectif : 2.5 au plus)\n",
                NbTours, Mediane(lecture));
    return 0;
}
