#include "einvoice/Lecture.h"

#include "core/Types.h"
#include "einvoice/Decimales.h"
#include "einvoice/FacturX.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov {

namespace {

using Noeud = TxNoeudXml;

const QString EspaceCii = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
const QString EspaceFacture = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString EspaceAvoir = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2");

// ---------------------------------------------------------------------------
// Conversions

double LireNombreXml(const QString& t)
{
    double v = 0;
    if (!t.isEmpty() && !LireDecimal(t, v))
        throw EXmlLecture(QStringLiteral("nombre illisible : ") + t);
    return v;
}

Monnaie LireMontantXml(const QString& t)
{
    Monnaie m;
    if (!t.isEmpty() && !LireDecimal(t, m))
        throw EXmlLecture(QStringLiteral("montant illisible : ") + t);
    return m;
}

bool LireBooleenXml(const QString& t) { return t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1"; }

bool Entier(QStringView s, int& v)
{
    bool negatif = false;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        negatif = s[0] == u'-';
        s = s.sliced(1);
    }
    if (s.isEmpty())
        return false;
    v = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (negatif)
        v = -v;
    return true;
}

// What the report shows of a value: control characters by their code, at
// most 60 characters.
QString ValeurLisible(const QString& t)
{
    QString r;
    for (QChar c : t) {
        if (r.size() >= 60) {
            r += QStringLiteral("…");
            break;
        }
        r += c.isPrint() || c == u' ' ? QString(c) : QStringLiteral("[U+%1]").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return r;
}

// A date the file holds that does not read is dropped with a note, never
// silently: `nom` names it ("la date d'échéance").
void NoterDateIllisible(TxFacture* f, const QString& nom, const QString& texte, const QString& forme)
{
    if (f && !nom.isEmpty())
        f->NoterManque(QStringLiteral("non lu : ") + nom + QStringLiteral(" « ") + ValeurLisible(texte)
                       + QStringLiteral(" », qui n'est pas une date écrite ") + forme);
}

// A date whose parts read but name no day of the calendar (30 February, a
// month 13) is set aside like any unreadable date: the rest of the file
// still reads.
DateHeure Date(int annee, int mois, int jour, const QString& texte, TxFacture* f, const QString& nom)
{
    const QDate d(annee, mois, jour);
    if (annee >= 1 && annee <= 9999 && d.isValid())
        return DateHeure::Depuis(d);
    if (f && !nom.isEmpty())
        f->NoterManque(QStringLiteral("non lu : ") + nom + QStringLiteral(" « ") + ValeurLisible(texte)
                       + QStringLiteral(" », qui n'est pas une date du calendrier"));
    return {};
}

DateHeure LireDateCii(Noeud* e, TxFacture* f = nullptr, const QString& nom = {})
{
    Noeud* d = e ? e->Enfant(u"DateTimeString") : nullptr;
    if (!d)
        return {};
    const QString format = d->Attribut(u"format");
    const QString t = Rogner(d->Texte);
    int a, m, j = 1;
    if (format.isEmpty() || format == u"102") {
        if (t.size() != 8 || !Entier(QStringView(t).sliced(0, 4), a) || !Entier(QStringView(t).sliced(4, 2), m)
            || !Entier(QStringView(t).sliced(6, 2), j)) {
            NoterDateIllisible(f, nom, t, QStringLiteral("AAAAMMJJ (format 102)"));
            return {};
        }
    } else if (format == u"610") {
        if (t.size() != 6 || !Entier(QStringView(t).sliced(0, 4), a) || !Entier(QStringView(t).sliced(4, 2), m)) {
            NoterDateIllisible(f, nom, t, QStringLiteral("AAAAMM (format 610)"));
            return {};
        }
    } else {
        NoterDateIllisible(f, nom, t, QStringLiteral("dans un format connu (102 ou 610, pas « ") + ValeurLisible(format)
                                          + QStringLiteral(" »)"));
        return {};
    }
    return Date(a, m, j, t, f, nom);
}

DateHeure LireDateIso(const QString& t, TxFacture* f = nullptr, const QString& nom = {})
{
    int a, m, j;
    if (t.isEmpty())
        return {};
    if (t.size() < 10 || !Entier(QStringView(t).sliced(0, 4), a) || !Entier(QStringView(t).sliced(5, 2), m)
        || !Entier(QStringView(t).sliced(8, 2), j)) {
        NoterDateIllisible(f, nom, t, QStringLiteral("AAAA-MM-JJ"));
        return {};
    }
    return Date(a, m, j, t, f, nom);
}

// The name a report line gives the date of a cited earlier invoice.
QString DateAnterieure(const QString& numero)
{
    return numero.isEmpty() ? QStringLiteral("la date d'une facture antérieure citée")
                            : QStringLiteral("la date de la facture antérieure ") + ValeurLisible(numero);
}

QString CodeDateTvaDeCii(const QString& code)
{
    if (code == u"5")
        return QStringLiteral("3");
    if (code == u"29")
        return QStringLiteral("35");
    if (code == u"72")
        return QStringLiteral("432");
    return code;
}

void LireIdentifiant(Noeud* n, TxFeIdentifiant& id)
{
    if (!n)
        return;
    id.Valeur = Rogner(n->Texte);
    id.Schema = n->Attribut(u"schemeID");
}

// ---------------------------------------------------------------------------
// CII

void LireAdresseCii(Noeud* a, TxFeAdresse& r)
{
    if (!a)
        return;
    r.CodePostal = a->Valeur({u"PostcodeCode"});
    r.Ligne1 = a->Valeur({u"LineOne"});
    r.Ligne2 = a->Valeur({u"LineTwo"});
    r.Ligne3 = a->Valeur({u"LineThree"});
    r.Ville = a->Valeur({u"CityName"});
    r.Pays = a->Valeur({u"CountryID"});
    r.Subdivision = a->Valeur({u"CountrySubDivisionName"});
}

void LirePartieCii(Noeud* p, TxFePartie& r)
{
    if (!p)
        return;
    for (const auto& e : p->Enfants()) {
        if ((e->Nom == u"ID" || e->Nom == u"GlobalID") && r.Identifiant.EstVide()) {
            e->Lu = true;
            LireIdentifiant(e.get(), r.Identifiant);
        }
    }
    r.Nom = p->Valeur({u"Name"});
    r.InfosJuridiques = p->Valeur({u"Description"});
    if (Noeud* o = p->Enfant(u"SpecifiedLegalOrganization")) {
        LireIdentifiant(o->Enfant(u"ID"), r.IdentifiantLegal);
        r.NomCommercial = o->Valeur({u"TradingBusinessName"});
    }
    if (Noeud* c = p->Enfant(u"DefinedTradeContact")) {
        r.Contact.Nom = c->Valeur({u"PersonName"});
        r.Contact.Telephone = c->Valeur({u"TelephoneUniversalCommunication", u"CompleteNumber"});
        r.Contact.Courriel = c->Valeur({u"EmailURIUniversalCommunication", u"URIID"});
    }
    LireAdresseCii(p->Enfant(u"PostalTradeAddress"), r.Adresse);
    LireIdentifiant(p->Chemin({u"URIUniversalCommunication", u"URIID"}), r.AdresseElectronique);
    for (const auto& e : p->Enfants()) {
        if (e->Nom != u"SpecifiedTaxRegistration")
            continue;
        Noeud* id = e->Enfant(u"ID");
        if (id && id->Attribut(u"schemeID") == u"VA") {
            e->Lu = true;
            r.NumeroTva = Rogner(id->Texte);
        } else if (id) {
            id->Lu = false; // the whole registration is reported
        }
    }
}

TxFeRemiseCharge LireRemiseChargeCii(Noeud* n)
{
    TxFeRemiseCharge rc;
    rc.EstCharge = LireBooleenXml(n->Valeur({u"ChargeIndicator", u"Indicator"}));
    rc.Pourcentage = LireNombreXml(n->Valeur({u"CalculationPercent"}));
    rc.Base = LireMontantXml(n->Valeur({u"BasisAmount"}));
    rc.Montant = LireMontantXml(n->Valeur({u"ActualAmount"}));
    rc.CodeMotif = n->Valeur({u"ReasonCode"});
    rc.Motif = n->Valeur({u"Reason"});
    if (Noeud* t = n->Enfant(u"CategoryTradeTax")) {
        t->Valeur({u"TypeCode"});
        rc.Categorie = t->Valeur({u"CategoryCode"});
        rc.TauxTva = LireNombreXml(t->Valeur({u"RateApplicablePercent"}));
    }
    return rc;
}

TxFeLigne LireLigneCii(Noeud* n)
{
    TxFeLigne l;
    l.Numero = n->Valeur({u"AssociatedDocumentLineDocument", u"LineID"});
    l.Note = n->Valeur({u"AssociatedDocumentLineDocument", u"IncludedNote", u"Content"});
    l.ReferenceVendeur = n->Valeur({u"SpecifiedTradeProduct", u"SellerAssignedID"});
    l.ReferenceAcheteur = n->Valeur({u"SpecifiedTradeProduct", u"BuyerAssignedID"});
    l.Designation = n->Valeur({u"SpecifiedTradeProduct", u"Name"});
    l.Description = n->Valeur({u"SpecifiedTradeProduct", u"Description"});
    if (Noeud* a = n->Enfant(u"SpecifiedLineTradeAgreement")) {
        if (Noeud* b = a->Enfant(u"GrossPriceProductTradePrice")) {
            l.PrixBrut = LireNombreXml(b->Valeur({u"ChargeAmount"}));
            b->Valeur({u"BasisQuantity"});
            if (Noeud* r = b->Enfant(u"AppliedTradeAllowanceCharge")) {
                r->Valeur({u"ChargeIndicator", u"Indicator"});
                l.RemisePrix = LireNombreXml(r->Valeur({u"ActualAmount"}));
            }
        }
        if (Noeud* p = a->Enfant(u"NetPriceProductTradePrice")) {
            l.PrixNet = LireNombreXml(p->Valeur({u"ChargeAmount"}));
            l.QuantiteBase = LireNombreXml(p->Valeur({u"BasisQuantity"}));
        }
    }
    if (Noeud* q = n->Chemin({u"SpecifiedLineTradeDelivery", u"BilledQuantity"})) {
        l.Quantite = LireNombreXml(Rogner(q->Texte));
        l.Unite = q->Attribut(u"unitCode");
    }
    if (Noeud* s = n->Enfant(u"SpecifiedLineTradeSettlement")) {
        if (Noeud* t = s->Enfant(u"ApplicableTradeTax")) {
            t->Valeur({u"TypeCode"});
            l.Categorie = t->Valeur({u"CategoryCode"});
            l.TauxTva = LireNombreXml(t->Valeur({u"RateApplicablePercent"}));
        }
        for (Noeud* rc : s->EnfantsNommes(u"SpecifiedTradeAllowanceCharge"))
            l.RemisesCharges << LireRemiseChargeCii(rc);
        l.MontantNet = LireMontantXml(s->Valeur({u"SpecifiedTradeSettlementLineMonetarySummation", u"LineTotalAmount"}));
    }
    return l;
}

void LireReglementCii(Noeud* s, TxFacture& f)
{
    f.ReferencePaiement = s->Valeur({u"PaymentReference"});
    f.Devise = s->Valeur({u"InvoiceCurrencyCode"});
    if (Noeud* m = s->Enfant(u"SpecifiedTradeSettlementPaymentMeans")) {
        f.MoyenPaiement = m->Valeur({u"TypeCode"});
        f.Iban = m->Valeur({u"PayeePartyCreditorFinancialAccount", u"IBANID"});
        f.Bic = m->Valeur({u"PayeeSpecifiedCreditorFinancialInstitution", u"BICID"});
    }
    for (Noeud* t : s->EnfantsNommes(u"ApplicableTradeTax")) {
        TxFeTva v;
        v.Montant = LireMontantXml(t->Valeur({u"CalculatedAmount"}));
        t->Valeur({u"TypeCode"});
        v.MotifExoneration = t->Valeur({u"ExemptionReason"});
        v.Base = LireMontantXml(t->Valeur({u"BasisAmount"}));
        v.Categorie = t->Valeur({u"CategoryCode"});
        v.CodeExoneration = t->Valeur({u"ExemptionReasonCode"});
        const QString code = t->Valeur({u"DueDateTypeCode"});
        if (!code.isEmpty())
            f.CodeDateTva = CodeDateTvaDeCii(code);
        v.Taux = LireNombreXml(t->Valeur({u"RateApplicablePercent"}));
        f.Tva << v;
    }
    f.PeriodeDebut = LireDateCii(s->Chemin({u"BillingSpecifiedPeriod", u"StartDateTime"}), &f, QStringLiteral("le début de la période facturée"));
    f.PeriodeFin = LireDateCii(s->Chemin({u"BillingSpecifiedPeriod", u"EndDateTime"}), &f, QStringLiteral("la fin de la période facturée"));
    for (Noeud* rc : s->EnfantsNommes(u"SpecifiedTradeAllowanceCharge"))
        f.RemisesCharges << LireRemiseChargeCii(rc);
    if (Noeud* c = s->Enfant(u"SpecifiedTradePaymentTerms")) {
        f.ConditionsPaiement = c->Valeur({u"Description"});
        f.DateEcheance = LireDateCii(c->Enfant(u"DueDateDateTime"), &f, QStringLiteral("la date d'échéance"));
    }
    if (Noeud* t = s->Enfant(u"SpecifiedTradeSettlementHeaderMonetarySummation")) {
        f.TotalLignes = LireMontantXml(t->Valeur({u"LineTotalAmount"}));
        f.TotalCharges = LireMontantXml(t->Valeur({u"ChargeTotalAmount"}));
        f.TotalRemises = LireMontantXml(t->Valeur({u"AllowanceTotalAmount"}));
        f.TotalHt = LireMontantXml(t->Valeur({u"TaxBasisTotalAmount"}));
        for (const auto& e : t->Enfants()) {
            if (e->Nom != u"TaxTotalAmount")
                continue;
            const QString devise = e->Attribut(u"currencyID");
            if (devise.isEmpty() || devise == f.Devise) {
                e->Lu = true;
                f.TotalTva = LireMontantXml(Rogner(e->Texte));
                break;
            }
        }
        f.Arrondi = LireMontantXml(t->Valeur({u"RoundingAmount"}));
        f.TotalTtc = LireMontantXml(t->Valeur({u"GrandTotalAmount"}));
        f.DejaPaye = LireMontantXml(t->Valeur({u"TotalPrepaidAmount"}));
        f.NetAPayer = LireMontantXml(t->Valeur({u"DuePayableAmount"}));
    }
    for (Noeud* r : s->EnfantsNommes(u"InvoiceReferencedDocument")) {
        const QString numero = r->Valeur({u"IssuerAssignedID"});
        f.FacturesAnterieures << TxFeFactureAnterieure{numero, LireDateCii(r->Enfant(u"FormattedIssueDateTime"), &f, DateAnterieure(numero))};
    }
}

void LireCii(Noeud* racine, TxFacture& f)
{
    f.CadreFacturation =
        racine->Valeur({u"ExchangedDocumentContext", u"BusinessProcessSpecifiedDocumentContextParameter", u"ID"});
    f.Profil = racine->Valeur({u"ExchangedDocumentContext", u"GuidelineSpecifiedDocumentContextParameter", u"ID"});
    f.Numero = racine->Valeur({u"ExchangedDocument", u"ID"});
    f.TypeCode = racine->Valeur({u"ExchangedDocument", u"TypeCode"});
    f.DateEmission = LireDateCii(racine->Chemin({u"ExchangedDocument", u"IssueDateTime"}), &f, QStringLiteral("la date de la facture"));
    if (Noeud* d = racine->Enfant(u"ExchangedDocument"))
        for (Noeud* n : d->EnfantsNommes(u"IncludedNote"))
            f.AjouterNote(n->Valeur({u"Content"}), n->Valeur({u"SubjectCode"}));
    Noeud* t = racine->Enfant(u"SupplyChainTradeTransaction");
    if (!t)
        throw EXmlLecture(QStringLiteral("CII sans SupplyChainTradeTransaction"));
    for (Noeud* l : t->EnfantsNommes(u"IncludedSupplyChainTradeLineItem"))
        f.Lignes << LireLigneCii(l);
    if (Noeud* a = t->Enfant(u"ApplicableHeaderTradeAgreement")) {
        f.ReferenceAcheteur = a->Valeur({u"BuyerReference"});
        LirePartieCii(a->Enfant(u"SellerTradeParty"), f.Vendeur);
        LirePartieCii(a->Enfant(u"BuyerTradeParty"), f.Acheteur);
        f.ReferenceCommande = a->Valeur({u"BuyerOrderReferencedDocument", u"IssuerAssignedID"});
        f.ReferenceContrat = a->Valeur({u"ContractReferencedDocument", u"IssuerAssignedID"});
    }
    if (Noeud* l = t->Enfant(u"ApplicableHeaderTradeDelivery")) {
        f.LivraisonNom = l->Valeur({u"ShipToTradeParty", u"Name"});
        LireAdresseCii(l->Chemin({u"ShipToTradeParty", u"PostalTradeAddress"}), f.LivraisonAdresse);
        f.DateLivraison = LireDateCii(l->Chemin({u"ActualDeliverySupplyChainEvent", u"OccurrenceDateTime"}), &f,
                                      QStringLiteral("la date de livraison"));
        f.ReferenceExpedition = l->Valeur({u"DespatchAdviceReferencedDocument", u"IssuerAssignedID"});
    }
    Noeud* s = t->Enfant(u"ApplicableHeaderTradeSettlement");
    if (!s)
        throw EXmlLecture(QStringLiteral("CII sans ApplicableHeaderTradeSettlement"));
    LireReglementCii(s, f);
}

// ---------------------------------------------------------------------------
// UBL

void LireAdresseUbl(Noeud* a, TxFeAdresse& r)
{
    if (!a)
        return;
    r.Ligne1 = a->Valeur({u"StreetName"});
    r.Ligne2 = a->Valeur({u"AdditionalStreetName"});
    r.Ville = a->Valeur({u"CityName"});
    r.CodePostal = a->Valeur({u"PostalZone"});
    r.Subdivision = a->Valeur({u"CountrySubentity"});
    r.Ligne3 = a->Valeur({u"AddressLine", u"Line"});
    r.Pays = a->Valeur({u"Country", u"IdentificationCode"});
}

void LirePartieUbl(Noeud* p, TxFePartie& r)
{
    if (!p)
        return;
    LireIdentifiant(p->Enfant(u"EndpointID"), r.AdresseElectronique);
    for (const auto& e : p->Enfants()) {
        if (e->Nom == u"PartyIdentification" && r.Identifiant.EstVide()) {
            e->Lu = true;
            LireIdentifiant(e->Enfant(u"ID"), r.Identifiant);
        }
    }
    r.NomCommercial = p->Valeur({u"PartyName", u"Name"});
    LireAdresseUbl(p->Enfant(u"PostalAddress"), r.Adresse);
    for (const auto& e : p->Enfants()) {
        if (e->Nom == u"PartyTaxScheme" && e->Valeur({u"TaxScheme", u"ID"}).compare(u"VAT", Qt::CaseInsensitive) == 0) {
            e->Lu = true;
            r.NumeroTva = e->Valeur({u"CompanyID"});
        }
    }
    if (Noeud* j = p->Enfant(u"PartyLegalEntity")) {
        r.Nom = j->Valeur({u"RegistrationName"});
        LireIdentifiant(j->Enfant(u"CompanyID"), r.IdentifiantLegal);
        r.InfosJuridiques = j->Valeur({u"CompanyLegalForm"});
    }
    if (Noeud* c = p->Enfant(u"Contact")) {
        r.Contact.Nom = c->Valeur({u"Name"});
        r.Contact.Telephone = c->Valeur({u"Telephone"});
        r.Contact.Courriel = c->Valeur({u"ElectronicMail"});
    }
}

TxFeRemiseCharge LireRemiseChargeUbl(Noeud* n)
{
    TxFeRemiseCharge rc;
    rc.EstCharge = LireBooleenXml(n->Valeur({u"ChargeIndicator"}));
    rc.CodeMotif = n->Valeur({u"AllowanceChargeReasonCode"});
    rc.Motif = n->Valeur({u"AllowanceChargeReason"});
    rc.Pourcentage = LireNombreXml(n->Valeur({u"MultiplierFactorNumeric"}));
    rc.Montant = LireMontantXml(n->Valeur({u"Amount"}));
    rc.Base = LireMontantXml(n->Valeur({u"BaseAmount"}));
    if (Noeud* t = n->Enfant(u"TaxCategory")) {
        rc.Categorie = t->Valeur({u"ID"});
        rc.TauxTva = LireNombreXml(t->Valeur({u"Percent"}));
        t->Valeur({u"TaxScheme", u"ID"});
    }
    return rc;
}

TxFeLigne LireLigneUbl(Noeud* n)
{
    TxFeLigne l;
    l.Numero = n->Valeur({u"ID"});
    l.Note = n->Valeur({u"Note"});
    Noeud* q = n->Enfant(u"InvoicedQuantity");
    if (!q)
        q = n->Enfant(u"CreditedQuantity");
    if (q) {
        l.Quantite = LireNombreXml(Rogner(q->Texte));
        l.Unite = q->Attribut(u"unitCode");
    }
    l.MontantNet = LireMontantXml(n->Valeur({u"LineExtensionAmount"}));
    for (Noeud* rc : n->EnfantsNommes(u"AllowanceCharge"))
        l.RemisesCharges << LireRemiseChargeUbl(rc);
    if (Noeud* i = n->Enfant(u"Item")) {
        l.Description = i->Valeur({u"Description"});
        l.Designation = i->Valeur({u"Name"});
        l.ReferenceVendeur = i->Valeur({u"SellersItemIdentification", u"ID"});
        l.ReferenceAcheteur = i->Valeur({u"BuyersItemIdentification", u"ID"});
        if (Noeud* t = i->Enfant(u"ClassifiedTaxCategory")) {
            l.Categorie = t->Valeur({u"ID"});
            l.TauxTva = LireNombreXml(t->Valeur({u"Percent"}));
            t->Valeur({u"TaxScheme", u"ID"});
        }
    }
    if (Noeud* p = n->Enfant(u"Price")) {
        l.PrixNet = LireNombreXml(p->Valeur({u"PriceAmount"}));
        l.QuantiteBase = LireNombreXml(p->Valeur({u"BaseQuantity"}));
        if (Noeud* r = p->Enfant(u"AllowanceCharge")) {
            r->Valeur({u"ChargeIndicator"});
            l.RemisePrix = LireNombreXml(r->Valeur({u"Amount"}));
            l.PrixBrut = LireNombreXml(r->Valeur({u"BaseAmount"}));
        }
    }
    return l;
}

// "#AAI#text" is the text with its subject AAI.
void AjouterNoteUbl(const QString& note, TxFacture& f)
{
    const qsizetype diese = note.size() > 2 && note.startsWith(u'#') ? note.indexOf(u'#', 2) : -1;
    if (diese < 0)
        f.AjouterNote(note, QString());
    else
        f.AjouterNote(note.mid(diese + 1), note.mid(1, diese - 1));
}

void LireUbl(Noeud* racine, bool avoir, TxFacture& f)
{
    f.Profil = racine->Valeur({u"CustomizationID"});
    f.CadreFacturation = racine->Valeur({u"ProfileID"});
    f.Numero = racine->Valeur({u"ID"});
    f.DateEmission = LireDateIso(racine->Valeur({u"IssueDate"}), &f, QStringLiteral("la date de la facture"));
    f.DateEcheance = LireDateIso(racine->Valeur({u"DueDate"}), &f, QStringLiteral("la date d'échéance"));
    f.TypeCode = racine->Valeur({avoir ? u"CreditNoteTypeCode" : u"InvoiceTypeCode"});
    for (Noeud* n : racine->EnfantsNommes(u"Note"))
        AjouterNoteUbl(Rogner(n->Texte), f);
    f.Devise = racine->Valeur({u"DocumentCurrencyCode"});
    f.ReferenceAcheteur = racine->Valeur({u"BuyerReference"});
    if (Noeud* p = racine->Enfant(u"InvoicePeriod")) {
        f.PeriodeDebut = LireDateIso(p->Valeur({u"StartDate"}), &f, QStringLiteral("le début de la période facturée"));
        f.PeriodeFin = LireDateIso(p->Valeur({u"EndDate"}), &f, QStringLiteral("la fin de la période facturée"));
        f.CodeDateTva = p->Valeur({u"DescriptionCode"});
    }
    f.ReferenceCommande = racine->Valeur({u"OrderReference", u"ID"});
    for (Noeud* b : racine->EnfantsNommes(u"BillingReference")) {
        const QString numero = b->Valeur({u"InvoiceDocumentReference", u"ID"});
        f.FacturesAnterieures << TxFeFactureAnterieure{
            numero, LireDateIso(b->Valeur({u"InvoiceDocumentReference", u"IssueDate"}), &f, DateAnterieure(numero))};
    }
    f.ReferenceExpedition = racine->Valeur({u"DespatchDocumentReference", u"ID"});
    f.ReferenceContrat = racine->Valeur({u"ContractDocumentReference", u"ID"});
    LirePartieUbl(racine->Chemin({u"AccountingSupplierParty", u"Party"}), f.Vendeur);
    LirePartieUbl(racine->Chemin({u"AccountingCustomerParty", u"Party"}), f.Acheteur);
    if (Noeud* l = racine->Enfant(u"Delivery")) {
        f.DateLivraison = LireDateIso(l->Valeur({u"ActualDeliveryDate"}), &f, QStringLiteral("la date de livraison"));
        LireAdresseUbl(l->Chemin({u"DeliveryLocation", u"Address"}), f.LivraisonAdresse);
        f.LivraisonNom = l->Valeur({u"DeliveryParty", u"PartyName", u"Name"});
    }
    if (Noeud* m = racine->Enfant(u"PaymentMeans")) {
        f.MoyenPaiement = m->Valeur({u"PaymentMeansCode"});
        const QString echeance = m->Valeur({u"PaymentDueDate"});
        if (!echeance.isEmpty())
            f.DateEcheance = LireDateIso(echeance, &f, QStringLiteral("la date d'échéance"));
        // The code a credit note gets when it has a due date and no means.
        if (avoir && f.MoyenPaiement == u"1")
            f.MoyenPaiement.clear();
        f.ReferencePaiement = m->Valeur({u"PaymentID"});
        f.Iban = m->Valeur({u"PayeeFinancialAccount", u"ID"});
        f.Bic = m->Valeur({u"PayeeFinancialAccount", u"FinancialInstitutionBranch", u"ID"});
    }
    f.ConditionsPaiement = racine->Valeur({u"PaymentTerms", u"Note"});
    for (Noeud* rc : racine->EnfantsNommes(u"AllowanceCharge"))
        f.RemisesCharges << LireRemiseChargeUbl(rc);
    for (const auto& e : racine->Enfants()) {
        if (e->Nom != u"TaxTotal")
            continue;
        const bool ventilee = std::any_of(e->Enfants().begin(), e->Enfants().end(),
                                          [](const auto& s) { return s->Nom == u"TaxSubtotal"; });
        if (!ventilee)
            continue;
        e->Lu = true;
        f.TotalTva = LireMontantXml(e->Valeur({u"TaxAmount"}));
        for (Noeud* s : e->EnfantsNommes(u"TaxSubtotal")) {
            TxFeTva v;
            v.Base = LireMontantXml(s->Valeur({u"TaxableAmount"}));
            v.Montant = LireMontantXml(s->Valeur({u"TaxAmount"}));
            if (Noeud* c = s->Enfant(u"TaxCategory")) {
                v.Categorie = c->Valeur({u"ID"});
                v.Taux = LireNombreXml(c->Valeur({u"Percent"}));
                v.CodeExoneration = c->Valeur({u"TaxExemptionReasonCode"});
                v.MotifExoneration = c->Valeur({u"TaxExemptionReason"});
                c->Valeur({u"TaxScheme", u"ID"});
            }
            f.Tva << v;
        }
        break;
    }
    if (Noeud* t = racine->Enfant(u"LegalMonetaryTotal")) {
        f.TotalLignes = LireMontantXml(t->Valeur({u"LineExtensionAmount"}));
        f.TotalHt = LireMontantXml(t->Valeur({u"TaxExclusiveAmount"}));
        f.TotalTtc = LireMontantXml(t->Valeur({u"TaxInclusiveAmount"}));
        f.TotalRemises = LireMontantXml(t->Valeur({u"AllowanceTotalAmount"}));
        f.TotalCharges = LireMontantXml(t->Valeur({u"ChargeTotalAmount"}));
        f.DejaPaye = LireMontantXml(t->Valeur({u"PrepaidAmount"}));
        f.Arrondi = LireMontantXml(t->Valeur({u"PayableRoundingAmount"}));
        f.NetAPayer = LireMontantXml(t->Valeur({u"PayableAmount"}));
    }
    for (const auto& e : racine->Enfants()) {
        if (e->Nom == u"InvoiceLine" || e->Nom == u"CreditNoteLine") {
            e->Lu = true;
            f.Lignes << LireLigneUbl(e.get());
        }
    }
}

// ---------------------------------------------------------------------------
// The report of what was not read: each element named in French, with its
// value, the party and the line it belongs to; never an XML path.

// The French name of an element, from its own name (CII and UBL alike).
QString NomFrancais(const QString& nom)
{
    static const QHash<QString, QString> Noms = [] {
        QHash<QString, QString> h;
        const auto poser = [&h](std::initializer_list<const char*> cles, const char* texte) {
            for (const char* c : cles)
                h.insert(QString::fromLatin1(c), QString::fromUtf8(texte));
        };
        poser({"BuyerAssignedID", "BuyersItemIdentification"}, "la référence de l'acheteur");
        poser({"SellerAssignedID", "SellersItemIdentification"}, "la référence du vendeur");
        poser({"IndustryAssignedID", "ManufacturersItemIdentification"}, "la référence du fabricant");
        poser({"GlobalID", "StandardItemIdentification"}, "l'identifiant normalisé");
        poser({"ModelID", "ModelName"}, "le modèle");
        poser({"BatchID"}, "le numéro de lot");
        poser({"BrandName"}, "la marque");
        poser({"OriginTradeCountry", "OriginCountry"}, "le pays d'origine");
        poser({"DesignatedProductClassification", "CommodityClassification"}, "la classification de l'article");
        poser({"ApplicableProductCharacteristic", "AdditionalItemProperty"}, "une caractéristique de l'article");
        poser({"IncludedReferencedProduct"}, "un article compris");
        poser({"SpecifiedTaxRegistration", "PartyTaxScheme"}, "un numéro d'enregistrement fiscal");
        poser({"SpecifiedLegalOrganization", "PartyLegalEntity"}, "l'identité légale");
        poser({"TaxTotalAmount", "TaxTotal"}, "le total de TVA");
        poser({"PayeeTradeParty", "PayeeParty"}, "le bénéficiaire du paiement");
        poser({"ShipFromTradeParty"}, "l'expéditeur");
        poser({"InvoiceeTradeParty"}, "le destinataire de la facture");
        poser({"InvoicerTradeParty"}, "l'émetteur de la facture");
        poser({"SellerTaxRepresentativeTradeParty", "TaxRepresentativeParty"}, "le représentant fiscal du vendeur");
        poser({"UltimateShipToTradeParty"}, "le destinataire final");
        poser({"BuyerAgentTradeParty"}, "le mandataire de l'acheteur");
        poser({"ProductEndUserTradeParty"}, "l'utilisateur final");
        poser({"SellerOrderReferencedDocument", "OrderReference"}, "la référence de commande");
        poser({"AdditionalReferencedDocument", "AdditionalDocumentReference"}, "un document joint ou cité");
        poser({"ReceivingAdviceReferencedDocument", "ReceiptDocumentReference"}, "le bon de réception cité");
        poser({"DespatchAdviceReferencedDocument", "DespatchDocumentReference"}, "le bon de livraison cité");
        poser({"ContractReferencedDocument", "ContractDocumentReference"}, "le contrat cité");
        poser({"SpecifiedProcuringProject", "ProjectReference"}, "le projet");
        poser({"ReceivableSpecifiedTradeAccountingAccount", "AccountingCost"}, "le compte comptable de l'acheteur");
        poser({"URIUniversalCommunication", "EndpointID"}, "l'adresse électronique");
        poser({"DefinedTradeContact", "Contact"}, "le contact");
        poser({"PostalTradeAddress", "PostalAddress", "Address"}, "l'adresse");
        poser({"BillingSpecifiedPeriod", "InvoicePeriod"}, "la période facturée");
        poser({"SpecifiedTradeAllowanceCharge", "AllowanceCharge", "AppliedTradeAllowanceCharge"}, "une remise ou une charge");
        poser({"ApplicableTradeTax", "ClassifiedTaxCategory", "TaxCategory", "CategoryTradeTax"}, "la TVA");
        poser({"TaxSubtotal"}, "une ligne du détail de la TVA");
        poser({"SpecifiedTradeSettlementPaymentMeans", "PaymentMeans"}, "le moyen de paiement");
        poser({"SpecifiedTradePaymentTerms", "PaymentTerms"}, "les conditions de paiement");
        poser({"DirectDebitMandateID", "PaymentMandate"}, "la référence du mandat de prélèvement");
        poser({"CreditorReferenceID"}, "l'identifiant du créancier");
        poser({"PayerPartyDebtorFinancialAccount", "PaymentMandatePayerFinancialAccount"}, "le compte du payeur");
        poser({"PayeePartyCreditorFinancialAccount", "PayeeFinancialAccount"}, "le compte du bénéficiaire");
        poser({"ApplicableTradeDeliveryTerms", "DeliveryTerms"}, "les conditions de livraison");
        poser({"TaxPointDate", "TaxPointDateTime"}, "la date d'exigibilité de la TVA");
        poser({"ActualDeliverySupplyChainEvent", "Delivery"}, "la livraison");
        poser({"TradingBusinessName"}, "le nom commercial");
        poser({"CountrySubDivisionName", "CountrySubentity"}, "la région");
        poser({"LineOne", "LineTwo", "LineThree", "StreetName", "AdditionalStreetName", "AddressLine"}, "une ligne d'adresse");
        poser({"PostcodeCode", "PostalZone"}, "le code postal");
        poser({"CityName"}, "la ville");
        poser({"CountryID", "IdentificationCode", "Country"}, "le pays");
        poser({"PersonName"}, "le nom du contact");
        poser({"TelephoneUniversalCommunication", "Telephone"}, "le téléphone");
        poser({"EmailURIUniversalCommunication", "ElectronicMail"}, "le courriel");
        poser({"DepartmentName"}, "le service");
        poser({"LineID"}, "le numéro de ligne");
        poser({"LineStatusCode", "LineStatusReasonCode"}, "l'état de la ligne");
        poser({"IncludedNote", "Note"}, "une note");
        poser({"Content"}, "le texte");
        poser({"SubjectCode"}, "le sujet de la note");
        poser({"BilledQuantity", "InvoicedQuantity", "CreditedQuantity"}, "la quantité");
        poser({"BasisQuantity", "BaseQuantity"}, "la quantité de base du prix");
        poser({"ChargeFreeQuantity", "PackageQuantity", "PackQuantity"}, "une autre quantité");
        poser({"GrossPriceProductTradePrice", "NetPriceProductTradePrice", "Price"}, "le prix");
        poser({"ChargeAmount", "PriceAmount"}, "le prix");
        poser({"LineTotalAmount", "LineExtensionAmount"}, "le montant de la ligne");
        poser({"TotalAllowanceChargeAmount"}, "le total des remises et charges de la ligne");
        poser({"Description", "Reason"}, "la description");
        poser({"Name", "RegistrationName"}, "le nom");
        poser({"ID", "CompanyID"}, "l'identifiant");
        poser({"TypeCode", "InvoiceTypeCode", "ReasonCode"}, "le code");
        poser({"IssuerAssignedID"}, "le numéro du document");
        poser({"FormattedIssueDateTime", "IssueDateTime", "IssueDate"}, "la date du document");
        poser({"AttachmentBinaryObject", "EmbeddedDocumentBinaryObject", "Attachment"}, "un fichier joint");
        poser({"ExchangedDocumentContext"}, "le contexte du document");
        poser({"TestIndicator"}, "l'indicateur d'essai");
        poser({"CopyIndicator"}, "l'indicateur de copie");
        poser({"LanguageID"}, "la langue");
        poser({"EffectiveSpecifiedPeriod"}, "une période de validité");
        poser({"TaxCurrencyCode"}, "la devise de la TVA");
        poser({"BuyerReference"}, "la référence de service de l'acheteur");
        poser({"SellerTradeParty", "AccountingSupplierParty"}, "le vendeur");
        poser({"BuyerTradeParty", "AccountingCustomerParty"}, "l'acheteur");
        poser({"ShipToTradeParty", "DeliveryParty"}, "le lieu de livraison");
        poser({"PaymentReference"}, "la référence du paiement");
        poser({"InvoiceCurrencyCode", "DocumentCurrencyCode"}, "la devise");
        poser({"DueDateTypeCode"}, "le code d'exigibilité de la TVA");
        poser({"ExemptionReason", "ExemptionReasonCode", "TaxExemptionReason", "TaxExemptionReasonCode"}, "le motif d'exonération");
        poser({"CalculationPercent", "RateApplicablePercent", "Percent", "MultiplierFactorNumeric"}, "un taux");
        poser({"BasisAmount", "BaseAmount", "TaxableAmount"}, "une base");
        poser({"ActualAmount", "Amount", "CalculatedAmount", "TaxAmount"}, "un montant");
        poser({"RoundingAmount", "PayableRoundingAmount"}, "l'arrondi");
        poser({"TotalPrepaidAmount", "PrepaidAmount"}, "le montant déjà payé");
        poser({"DuePayableAmount", "PayableAmount"}, "le net à payer");
        poser({"GrandTotalAmount", "TaxInclusiveAmount"}, "le total TTC");
        poser({"TaxBasisTotalAmount", "TaxExclusiveAmount"}, "le total HT");
        poser({"ChargeTotalAmount"}, "le total des charges");
        poser({"AllowanceTotalAmount"}, "le total des remises");
        return h;
    }();
    const auto i = Noms.constFind(nom);
    if (i != Noms.cend())
        return *i;
    return QStringLiteral("l'élément « ") + nom + QStringLiteral(" »");
}

// The party an element belongs to, for "… du vendeur".
QString PartieDe(const QString& nom)
{
    if (nom == u"SellerTradeParty" || nom == u"AccountingSupplierParty")
        return QStringLiteral("du vendeur");
    if (nom == u"BuyerTradeParty" || nom == u"AccountingCustomerParty")
        return QStringLiteral("de l'acheteur");
    if (nom == u"ShipToTradeParty" || nom == u"DeliveryParty")
        return QStringLiteral("du lieu de livraison");
    if (nom == u"PayeeTradeParty" || nom == u"PayeeParty")
        return QStringLiteral("du bénéficiaire");
    return {};
}

bool EstLigne(const QString& nom)
{
    return nom == u"IncludedSupplyChainTradeLineItem" || nom == u"InvoiceLine" || nom == u"CreditNoteLine";
}

// The texts under an element not read, one run of at most 60 characters.
void TextesSous(const Noeud& n, QString& r)
{
    const QString t = Rogner(n.Texte);
    if (!t.isEmpty()) {
        if (!r.isEmpty())
            r += u' ';
        r += t;
    }
    for (const auto& e : n.Enfants()) {
        if (r.size() > 60)
            return;
        TextesSous(*e, r);
    }
}

struct TxLieuNonLu {
    QString Partie; // "du vendeur"
    int Ligne = 0;  // 1 to n; 0 outside the lines
};

void NoterNonLus(const Noeud& n, TxLieuNonLu lieu, QStringList& r)
{
    int lignes = 0;
    for (const auto& e : n.Enfants()) {
        TxLieuNonLu l = lieu;
        if (EstLigne(e->Nom))
            l.Ligne = ++lignes;
        if (e->Lu) {
            const QString partie = PartieDe(e->Nom);
            if (!partie.isEmpty())
                l.Partie = partie;
            NoterNonLus(*e, l, r);
            continue;
        }
        QString m = QStringLiteral("non lu : ");
        if (EstLigne(e->Nom)) {
            m += QStringLiteral("une ligne");
        } else {
            m += NomFrancais(e->Nom);
            if (PartieDe(e->Nom).isEmpty() && !l.Partie.isEmpty())
                m += u' ' + l.Partie;
        }
        QString valeur;
        TextesSous(*e, valeur);
        if (!valeur.isEmpty())
            m += u' ' + ValeurLisible(valeur);
        if (l.Ligne > 0)
            m += QStringLiteral(" (ligne %1)").arg(l.Ligne);
        r << m;
    }
}

} // namespace

uint8_t LireFactureElectronique(const QByteArray& octets, TxFacture& facture)
{
    TxFacture f;
    f.Vider();
    f.Profil.clear();
    f.TypeCode.clear();
    f.Devise.clear();
    facture = f;
    // A Factur-X file is read through the invoice XML it carries.
    const bool pdf = EstPdf(octets);
    QByteArray xml = octets;
    if (pdf) {
        TxXmlJoint joint = ExtraireXmlJoint(octets);
        switch (joint.Etat) {
        case ejTrouve:
            break;
        case ejCoupe:
            throw EFactureIllisible(QStringLiteral("PDF dont la facture XML jointe est coupée"), gfJointCoupe);
        case ejTropGros:
            throw EFactureIllisible(QStringLiteral("PDF dont la facture XML jointe dépasse %1 octets une fois décompressée")
                                        .arg(PlafondFluxFacturX),
                                    gfJointTropGros);
        case ejIllisible:
            throw EFactureIllisible(QStringLiteral("PDF dont la facture XML jointe ne se décompresse pas"), gfJointIllisible);
        case ejAbsent:
            throw EFactureIllisible(QStringLiteral("PDF sans facture XML jointe : ce n'est pas un Factur-X"), gfSansXmlJoint);
        }
        xml = std::move(joint.Xml);
    }
    std::unique_ptr<TxNoeudXml> racine;
    try {
        racine = LireXml(xml);
    } catch (const EXmlLecture& e) {
        throw EFactureIllisible(e.Message(), xml.size() > PlafondLectureXml ? gfTropGros : gfXml);
    } catch (const Exception& e) {
        throw EFactureIllisible(e.Message(), gfEncodage);
    }
    racine->Lu = true;
    uint8_t syntaxe;
    const QString& espace = racine->EspaceNoms;
    try {
        if (racine->Nom == u"CrossIndustryInvoice" && (espace.isEmpty() || espace == EspaceCii)) {
            LireCii(racine.get(), f);
            syntaxe = SyntaxeCii;
        } else if (racine->Nom == u"Invoice" && espace == EspaceFacture) {
            LireUbl(racine.get(), false, f);
            syntaxe = SyntaxeUbl;
        } else if (racine->Nom == u"CreditNote" && espace == EspaceAvoir) {
            LireUbl(racine.get(), true, f);
            syntaxe = SyntaxeUbl;
        } else {
            QString m = QStringLiteral("ce XML n'est pas une facture CII ni UBL : ") + racine->Nom;
            if (!espace.isEmpty())
                m += QStringLiteral(" (") + espace + u')';
            throw EFactureIllisible(m, gfPasUneFacture);
        }
    } catch (const EFactureIllisible&) {
        throw;
    } catch (const EXmlLecture& e) {
        throw EFactureIllisible(e.Message(), gfIncomplete);
    }
    // NoterManque's rule, through a set: a hostile file may leave many
    // thousands of elements unread.
    QSet<QString> notes(f.Manques.cbegin(), f.Manques.cend());
    QStringList nonLus;
    NoterNonLus(*racine, {}, nonLus);
    for (QString& m : nonLus) {
        if (!notes.contains(m)) {
            notes.insert(m);
            f.Manques << std::move(m);
        }
    }
    facture = std::move(f);
    return pdf ? SyntaxeFacturX : syntaxe;
}

QString xRaisonFactureIllisible(TxGenreFactureIllisible genre)
{
    const QString lisible = QStringLiteral("ce n'est pas une facture électronique lisible (CII, UBL ou Factur-X) : ");
    const auto mo = [](qint64 octets) { return QString::number((octets + (1 << 20) - 1) >> 20); };
    switch (genre) {
    case gfXml:
        break;
    case gfTropGros:
        return lisible + QStringLiteral("il dépasse %1 Mo, bien plus qu'une facture").arg(mo(PlafondLectureXml));
    case gfEncodage:
        return lisible + QStringLiteral("il est écrit dans un codage des caractères que le programme ne lit pas");
    case gfPasUneFacture:
        return lisible + QStringLiteral("son XML n'est pas une facture CII ni UBL");
    case gfIncomplete:
        return lisible + QStringLiteral("il lui manque une partie qu'une facture porte, ou l'une de ses valeurs ne se lit pas");
    case gfSansXmlJoint:
        return lisible + QStringLiteral("ce PDF ne porte pas de facture XML, ce n'est pas un Factur-X");
    case gfJointCoupe:
        return QStringLiteral("la facture XML que porte ce PDF est coupée");
    case gfJointTropGros:
        return QStringLiteral("la facture XML que porte ce PDF dépasse %1 Mo une fois décompressée").arg(mo(PlafondFluxFacturX));
    case gfJointIllisible:
        return QStringLiteral("la facture XML que porte ce PDF ne se décompresse pas");
    }
    return lisible + QStringLiteral("son XML ne se lit pas, il a été coupé ou abîmé en chemin");
}

} // namespace zov
