/*
 * Checks how LireFactureElectronique turns CII and UBL invoices into a TxFacture, which syntax it
 * reports and what it refuses. Small fragments are wrapped into a minimal document, then go
 * through Lue when they must be read and through Refus when the error text matters. Content that
 * is readable but has no place in the model must show up in Manques, so many cases compare that
 * list word for word. Whole invoices are covered by writing models out and reading them back, by
 * damaging written files, and by comparing the totals of the standard's examples with values
 * xmllint extracts independently.
 */
#include "einvoice/CII.h"
#include "tests/support/Controles.h"
#include "einvoice/Lecture.h"
#include "einvoice/UBL.h"

#include "tests/einvoice/Factures.h"
#include "tests/support/Outils.h"

#include <QDir>

#include <gtest/gtest.h>

#include <random>

using namespace zov;
using zov::test::M;

namespace {

// Wraps a fragment in the least CII the reader accepts: the transaction and its header settlement.
// The second argument lands before the settlement, where the agreement with the seller belongs.
// Only rsm is declared, so these cases also rely on the reader accepting ram and udt without a
// declaration.
QByteArray CiiReglement(const char* reglement, const char* avant = "")
{
    return QByteArray("<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
                      "<rsm:SupplyChainTradeTransaction>")
        + avant + "<ram:ApplicableHeaderTradeSettlement>" + reglement
        + "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>";
}

// The root name also goes into the default namespace, so both change together: Invoice with
// Invoice-2, CreditNote with CreditNote-2. The reader checks that pair, as the root case shows.
QByteArray Ubl(const char* corps, bool avoir = false)
{
    const QByteArray racine = avoir ? "CreditNote" : "Invoice";
    return "<" + racine + " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + racine
        + "-2\" xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\""
          " xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
        + corps + "</" + racine + ">";
}

// Reads a document that must be accepted; an exception leaves the helper and fails the case. A
// syntaxe of 0 means that the detected syntax is not checked.
TxFacture Lue(const QByteArray& xml, uint8_t syntaxe = 0)
{
    TxFacture f;
    const uint8_t s = LireFactureElectronique(xml, f);
    if (syntaxe) {
        EXPECT_EQ(s, syntaxe);
    }
    return f;
}

// The counterpart of Lue: the document must be refused with EXmlLecture, and the message comes
// back for comparison.
QString Refus(const QByteArray& xml)
{
    return zov::test::Refus<EXmlLecture>([&] {
        TxFacture f;
        LireFactureElectronique(xml, f);
    });
}

// What a written model becomes when read back: the items that no writer
// carries, or that one syntax carries one way only.
TxFacture AuRetour(TxFacture f, uint8_t syntaxe)
{
    // The changes apply to the expected model, never to the one read, so a loss that is not listed
    // here still shows as a difference.
    f.Acheteur.InfosJuridiques.clear();
    for (TxFeLigne& l : f.Lignes) {
        l.EstService = false;
        // A base quantity of 1 means a price per single unit, the same as giving none, and reads
        // back as 0. Another base, such as 100, has to survive the trip.
        if (l.QuantiteBase == 1)
            l.QuantiteBase = 0;
        // The category and rate of a line's allowance or charge do not come back from either
        // syntax, so they are emptied on the expected side.
        for (TxFeRemiseCharge& rc : l.RemisesCharges) {
            rc.Categorie.clear();
            rc.TauxTva = 0;
        }
    }
    // Tax numbers and bank details come back without blanks, so the expected side goes through the
    // same SansBlancs before the comparison.
    f.Vendeur.NumeroTva = SansBlancs(f.Vendeur.NumeroTva);
    f.Acheteur.NumeroTva = SansBlancs(f.Acheteur.NumeroTva);
    f.Iban = SansBlancs(f.Iban);
    f.Bic = SansBlancs(f.Bic);
    const bool avoir = EstAvoirUBL(f.TypeCode);
    // UBL keeps the payment reference inside PaymentMeans, which requires a code, so a reference
    // without a means comes back with code 1. Credit notes are left out because there the reader
    // turns code 1 back into an empty means, as ParticularitesUbl checks.
    if (syntaxe == SyntaxeUbl && !avoir && f.MoyenPaiement.isEmpty() && !f.ReferencePaiement.isEmpty())
        f.MoyenPaiement = QStringLiteral("1");
    // Without a payment means, the account and the bank code do not come back from CII.
    if (syntaxe == SyntaxeCii && f.MoyenPaiement.isEmpty()) {
        f.Iban.clear();
        f.Bic.clear();
    }
    // In UBL the bank code hangs below the account, so without an IBAN it has no place to be
    // written.
    if (syntaxe == SyntaxeUbl && f.Iban.isEmpty())
        f.Bic.clear();
    // CII holds this code inside the VAT breakdown; an invoice with no breakdown rows has nowhere
    // to carry it.
    if (syntaxe == SyntaxeCii && f.Tva.isEmpty())
        f.CodeDateTva.clear();
    return f;
}

} // namespace

TEST(Lecture, AllerRetourSansPerte)
{
    for (const auto& [nom, f] : zov::test::FacturesTypes()) {
        SCOPED_TRACE(nom.toStdString());
        // Both syntaxes are tried on every sample, and the detected syntax must match the writer
        // used. An empty list from Ecarts means that no field differs.
        for (const uint8_t syntaxe : {SyntaxeCii, SyntaxeUbl}) {
            SCOPED_TRACE(syntaxe);
            const QByteArray xml = syntaxe == SyntaxeCii ? EcrireCII(f) : EcrireUBL(f);
            const TxFacture lue = Lue(xml, syntaxe);
            EXPECT_EQ(zov::test::Ecarts(AuRetour(f, syntaxe), lue), QStringList()) << lue.Manques.join(u'\n').toStdString();
        }
    }
}

TEST(Lecture, RacinesReconnues)
{
    // A CII root without any namespace is accepted, and its children are found by their bare
    // names.
    EXPECT_EQ(Lue("<CrossIndustryInvoice><SupplyChainTradeTransaction><ApplicableHeaderTradeSettlement>"
                  "<InvoiceCurrencyCode>EUR</InvoiceCurrencyCode></ApplicableHeaderTradeSettlement>"
                  "</SupplyChainTradeTransaction></CrossIndustryInvoice>",
                  SyntaxeCii)
                  .Devise,
              u"EUR");
    // The UBL root gets no such tolerance: without its namespace, Invoice is refused.
    EXPECT_EQ(Refus("<Invoice><ID>1</ID></Invoice>"), u"ce XML n'est pas une facture CII ni UBL : Invoice");
    // When the root has a namespace, the message adds it in parentheses, since the local name
    // alone would look right.
    EXPECT_EQ(Refus("<x:CrossIndustryInvoice xmlns:x=\"urn:autre\"/>"),
              u"ce XML n'est pas une facture CII ni UBL : CrossIndustryInvoice (urn:autre)");
    // The replacement touches the namespace only, not the root element, and the mismatch of the
    // two is enough for a refusal.
    EXPECT_EQ(Refus(Ubl("<cbc:ID>1</cbc:ID>").replace("Invoice-2", "CreditNote-2")),
              u"ce XML n'est pas une facture CII ni UBL : Invoice (urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2)");
    // The two mandatory blocks are checked from the outside in, and the message names the first
    // one missing.
    EXPECT_EQ(Refus("<CrossIndustryInvoice/>"), u"CII sans SupplyChainTradeTransaction");
    EXPECT_EQ(Refus("<CrossIndustryInvoice><SupplyChainTradeTransaction/></CrossIndustryInvoice>"),
              u"CII sans ApplicableHeaderTradeSettlement");
}

TEST(Lecture, NombresEtMontants)
{
    struct Cas {
        const char* Montant;
        const char* Attendu; // null: refused
    };
    // Empty text counts as zero, and blanks around the number are ignored, but not those inside
    // it. Amounts keep four decimals and a half goes to the even neighbour: 0.00005 is half a unit
    // and gives 0, while 0.00015 is one and a half and gives 0.0002. A decimal comma, a currency
    // sign, NaN and an exponent too large for the type are refused.
    for (const Cas c : {Cas{"12.50", "12.5"}, Cas{" -3 ", "-3"}, Cas{"", "0"}, Cas{"1E3", "1000"}, Cas{".5", "0.5"},
                        Cas{"0.00005", "0"}, Cas{"0.00015", "0.0002"}, Cas{"12,50", nullptr}, Cas{"1 000", nullptr},
                        Cas{"12.5€", nullptr}, Cas{"1e400", nullptr}, Cas{"-", nullptr}, Cas{"NaN", nullptr}}) {
        SCOPED_TRACE(c.Montant);
        const QByteArray xml = CiiReglement((QByteArray("<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:GrandTotalAmount>")
                                   + c.Montant + "</ram:GrandTotalAmount></ram:SpecifiedTradeSettlementHeaderMonetarySummation>")
                                   .constData());
        if (c.Attendu) {
            EXPECT_EQ(Lue(xml).TotalTtc, M(c.Attendu));
        } else {
            // The message quotes the text as Rogner returns it, so the expected value goes through
            // the same function.
            EXPECT_EQ(Refus(xml), QStringLiteral("montant illisible : ") + Rogner(QString::fromUtf8(c.Montant)));
        }
    }
    // Quantities have a message of their own, "nombre" and not "montant".
    EXPECT_EQ(Refus(Ubl("<cac:InvoiceLine><cbc:InvoicedQuantity unitCode=\"C62\">1,5</cbc:InvoicedQuantity></cac:InvoiceLine>")),
              u"nombre illisible : 1,5");
    // An exponent is valid in quantities too: 2.5e1 is 25. The unit code is kept exactly as
    // written, leading space included.
    const TxFacture f = Lue(Ubl("<cac:InvoiceLine><cbc:InvoicedQuantity unitCode=\" C62\">2.5e1</cbc:InvoicedQuantity></cac:InvoiceLine>"));
    ASSERT_EQ(f.Lignes.size(), 1);
    EXPECT_EQ(f.Lignes[0].Quantite, 25);
    EXPECT_EQ(f.Lignes[0].Unite, u" C62");
}

TEST(Lecture, DatesCii)
{
    struct Cas {
        const char* Format;
        const char* Texte;
        DateHeure Attendue;
    };
    // Format 102 is a full day and 610 a month, which becomes its first day: 202405 gives 1 May
    // 2024. The text must fit its format exactly, so seven digits, a letter O in place of a zero,
    // or eight digits under 610 give no date.
    for (const Cas c : {Cas{"102", "20240515", DateHeure::Depuis(2024, 5, 15)}, Cas{"", "20240515", DateHeure::Depuis(2024, 5, 15)},
                        Cas{"610", "202405", DateHeure::Depuis(2024, 5, 1)}, Cas{"616", "202420", DateHeure()},
                        Cas{"102", "2024051", DateHeure()}, Cas{"102", "2024O515", DateHeure()},
                        Cas{"610", "20240515", DateHeure()}}) {
        SCOPED_TRACE(c.Texte);
        // An empty Format leaves the attribute out altogether; the reader then takes the text as
        // format 102.
        const QByteArray attribut = *c.Format ? QByteArray(" format=\"") + c.Format + "\"" : QByteArray();
        const QByteArray xml = CiiReglement(("<ram:BillingSpecifiedPeriod><ram:StartDateTime><udt:DateTimeString" + attribut + ">" + c.Texte
                                    + "</udt:DateTimeString></ram:StartDateTime></ram:BillingSpecifiedPeriod>")
                                       .constData());
        const TxFacture f = Lue(xml);
        EXPECT_EQ(f.PeriodeDebut, c.Attendue);
        // A date that does not read is dropped with a note, never silently.
        if (c.Attendue.EstVide()) {
            // The report line says which form was expected, so its ending depends on the declared
            // format; an unknown format is itself quoted.
            const QString forme = QByteArray(c.Format) == "616" ? QStringLiteral("dans un format connu (102 ou 610, pas « 616 »)")
                                : QByteArray(c.Format) == "610" ? QStringLiteral("AAAAMM (format 610)")
                                                                 : QStringLiteral("AAAAMMJJ (format 102)");
            EXPECT_EQ(f.Manques, QStringList{QStringLiteral("non lu : le début de la période facturée « %1 », qui n'est pas une "
                                                            "date écrite %2")
                                                 .arg(QString::fromLatin1(c.Texte), forme)});
        } else {
            EXPECT_TRUE(f.Manques.isEmpty()) << f.Manques.join(u'\n').toStdString();
        }
    }
    // Parts that read but name no calendar day: that date is set aside with
    // its report line, the rest of the invoice read, in both syntaxes.
    for (const char* impossible : {"20241301", "20270230", "00000101"}) {
        // Month 13, 30 February and year 0: eight digits are not enough, the day must exist.
        SCOPED_TRACE(impossible);
        const QByteArray xml = CiiReglement((QByteArray("<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode><ram:SpecifiedTradePaymentTerms>"
                                               "<ram:DueDateDateTime><udt:DateTimeString format=\"102\">")
                                    + impossible + "</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>")
                                       .constData());
        const TxFacture f = Lue(xml);
        EXPECT_EQ(f.DateEcheance, DateHeure());
        EXPECT_EQ(f.Devise, u"EUR");
        EXPECT_EQ(f.Manques, QStringList{QStringLiteral("non lu : la date d'échéance « %1 », qui n'est pas une date du calendrier")
                                             .arg(QString::fromLatin1(impossible))});
    }
    // Two bad dates in one UBL invoice, one of them on an earlier invoice that is referred to.
    // That reference keeps its number and loses only its date, and the number appears in the
    // report line to tell the two apart.
    const TxFacture u = Lue(Ubl("<cbc:IssueDate>2027-02-30</cbc:IssueDate><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"
                                "<cac:BillingReference><cac:InvoiceDocumentReference><cbc:ID>FA-12</cbc:ID>"
                                "<cbc:IssueDate>2026-13-01</cbc:IssueDate></cac:InvoiceDocumentReference></cac:BillingReference>"));
    EXPECT_EQ(u.DateEmission, DateHeure());
    EXPECT_EQ(u.Devise, u"EUR");
    ASSERT_EQ(u.FacturesAnterieures.size(), 1);
    EXPECT_EQ(u.FacturesAnterieures[0].Numero, u"FA-12");
    EXPECT_EQ(u.Manques, QStringList({QStringLiteral("non lu : la date de la facture « 2027-02-30 », qui n'est pas une date du calendrier"),
                                      QStringLiteral("non lu : la date de la facture antérieure FA-12 « 2026-13-01 », qui n'est pas "
                                                     "une date du calendrier")}));
}

TEST(Lecture, CodesEtParticularitesCii)
{
    // This invoice offers several candidates for the same field, to show which one the reader
    // takes and that the others are reported.
    const TxFacture f = Lue(CiiReglement("<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>"
                                "<ram:ApplicableTradeTax><ram:DueDateTypeCode>72</ram:DueDateTypeCode></ram:ApplicableTradeTax>"
                                "<ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
                                "<ram:TaxTotalAmount currencyID=\"USD\">9.00</ram:TaxTotalAmount>"
                                "<ram:TaxTotalAmount currencyID=\"EUR\">8.00</ram:TaxTotalAmount>"
                                "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>",
                                "<ram:ApplicableHeaderTradeAgreement><ram:SellerTradeParty>"
                                "<ram:ID>A</ram:ID><ram:GlobalID schemeID=\"0088\">B</ram:GlobalID>"
                                "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">FR44732829320</ram:ID></ram:SpecifiedTaxRegistration>"
                                "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"FC\">123/456</ram:ID></ram:SpecifiedTaxRegistration>"
                                "</ram:SellerTradeParty></ram:ApplicableHeaderTradeAgreement>"));
    // CII has its own code list for the VAT date: its 72 is stored as 432. UBL codes are stored as
    // they stand, like the 35 in ParticularitesUbl.
    EXPECT_EQ(f.CodeDateTva, u"432");
    // The total in the invoice's own currency wins, although the USD one comes first in the
    // document.
    EXPECT_EQ(f.TotalTva, M("8"));
    // ID is preferred to GlobalID, and the scheme of the rejected one must not stick to the value
    // kept.
    EXPECT_EQ(f.Vendeur.Identifiant.Valeur, u"A");
    EXPECT_TRUE(f.Vendeur.Identifiant.Schema.isEmpty());
    // Scheme VA marks the VAT number; the registration under FC has no field and goes to the
    // report.
    EXPECT_EQ(f.Vendeur.NumeroTva, u"FR44732829320");
    // Named in words, with their value and party: never an XML path.
    EXPECT_EQ(f.Manques, QStringList({QStringLiteral("non lu : l'identifiant normalisé du vendeur B"),
                                      QStringLiteral("non lu : un numéro d'enregistrement fiscal du vendeur 123/456"),
                                      QStringLiteral("non lu : le total de TVA 9.00")}));
    const TxFacture g = Lue(CiiReglement("<ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode><ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
                                "<ram:TaxTotalAmount currencyID=\"USD\">9.00</ram:TaxTotalAmount>"
                                "</ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
                                "<ram:PayeeTradeParty/><ram:PayeeTradeParty/>"));
    EXPECT_EQ(g.TotalTva, Monnaie());
    EXPECT_EQ(g.Manques.size(), 2); // the amount, and the two payees as one entry
    EXPECT_EQ(g.Manques[1], QStringLiteral("non lu : le bénéficiaire du paiement"));
}

TEST(Lecture, ParticularitesUbl)
{
    // A note of the form #code#text is split into subject and text. "#AAI#" has no text left and
    // is dropped, "##x" has no code and stays whole, and plain text is trimmed, so four notes give
    // three.
    const TxFacture f = Lue(Ubl("<cbc:Note>#AAI#Pénalités de retard</cbc:Note><cbc:Note>#AAI#</cbc:Note><cbc:Note>##x</cbc:Note>"
                                "<cbc:Note> texte seul </cbc:Note><cac:InvoicePeriod><cbc:DescriptionCode>35</cbc:DescriptionCode></cac:InvoicePeriod>"
                                "<cac:PaymentMeans><cbc:PaymentMeansCode>1</cbc:PaymentMeansCode></cac:PaymentMeans>"
                                "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">2.00</cbc:TaxAmount><cac:TaxSubtotal>"
                                "<cbc:TaxAmount currencyID=\"EUR\">2.00</cbc:TaxAmount></cac:TaxSubtotal></cac:TaxTotal>"
                                "<cac:TaxTotal><cbc:TaxAmount currencyID=\"USD\">2.20</cbc:TaxAmount></cac:TaxTotal>"),
                            SyntaxeUbl);
    ASSERT_EQ(f.Notes.size(), 3);
    EXPECT_EQ(f.Notes[0].Texte, u"Pénalités de retard");
    EXPECT_EQ(f.Notes[0].Sujet, u"AAI");
    EXPECT_EQ(f.Notes[1].Texte, u"##x");
    EXPECT_EQ(f.Notes[2].Texte, u"texte seul");
    EXPECT_TRUE(f.Notes[2].Sujet.isEmpty());
    EXPECT_EQ(f.CodeDateTva, u"35");
    EXPECT_EQ(f.MoyenPaiement, u"1");
    // The first VAT total is in EUR and carries the breakdown; the second, in USD with no
    // breakdown, is only reported.
    EXPECT_EQ(f.TotalTva, M("2"));
    ASSERT_EQ(f.Tva.size(), 1);
    EXPECT_EQ(f.Manques, QStringList({QStringLiteral("non lu : le total de TVA 2.20")}));
    // A credit note with both due dates keeps the one inside PaymentMeans, 14 June and not 1 June.
    // Its payment code 1 reads back as no means at all, and neither choice is reported as a loss.
    const TxFacture a = Lue(Ubl("<cbc:DueDate>2024-06-01</cbc:DueDate><cac:PaymentMeans><cbc:PaymentMeansCode>1</cbc:PaymentMeansCode>"
                                "<cbc:PaymentDueDate>2024-06-14</cbc:PaymentDueDate></cac:PaymentMeans>"
                                "<cac:CreditNoteLine><cbc:CreditedQuantity unitCode=\"C62\">1</cbc:CreditedQuantity></cac:CreditNoteLine>"
                                "<cac:InvoiceLine><cbc:InvoicedQuantity unitCode=\"C62\">2</cbc:InvoicedQuantity></cac:InvoiceLine>",
                                true),
                            SyntaxeUbl);
    EXPECT_TRUE(a.MoyenPaiement.isEmpty());
    EXPECT_EQ(a.DateEcheance, DateHeure::Depuis(2024, 6, 14));
    // Both kinds of line are read whatever the root is, so an InvoiceLine inside a credit note
    // counts as well.
    ASSERT_EQ(a.Lignes.size(), 2);
    EXPECT_EQ(a.Lignes[1].Quantite, 2);
    EXPECT_TRUE(a.Manques.isEmpty()) << a.Manques.join(u'\n').toStdString();
    // The tax scheme is compared without regard to case, so "vat" still marks the VAT number. A
    // number under another scheme is reported together with that scheme's name.
    const TxFacture p = Lue(Ubl("<cac:AccountingSupplierParty><cac:Party>"
                                "<cac:PartyTaxScheme><cbc:CompanyID>FR44732829320</cbc:CompanyID><cac:TaxScheme><cbc:ID>vat</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"
                                "<cac:PartyTaxScheme><cbc:CompanyID>123</cbc:CompanyID><cac:TaxScheme><cbc:ID>LOC</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"
                                "</cac:Party></cac:AccountingSupplierParty>"));
    EXPECT_EQ(p.Vendeur.NumeroTva, u"FR44732829320");
    EXPECT_EQ(p.Manques, QStringList({QStringLiteral("non lu : un numéro d'enregistrement fiscal du vendeur 123 LOC")}));
}

TEST(Lecture, EchecLaisseLaFactureVide)
{
    const TxFacture pleine = zov::test::FacturesTypes().first().second;
    const QByteArray bon = EcrireCII(pleine);
    // Three kinds of failure: a file cut in half, an amount that turns unreadable once other
    // fields have been read, and a DOCTYPE. The second needs the first sample to contain 342.00;
    // otherwise the replacement changes nothing and the read succeeds.
    for (const QByteArray& mauvais : {bon.left(bon.size() / 2), QByteArray(bon).replace("342.00", "342,00"),
                                      QByteArray("<!DOCTYPE x><x/>")}) {
        // Starting from a full invoice shows that a failed read also clears what the caller had
        // there, and leaves no mix of old and new values.
        TxFacture f = pleine;
        EXPECT_THROW(LireFactureElectronique(mauvais, f), EXmlLecture);
        EXPECT_TRUE(f.Numero.isEmpty());
        EXPECT_TRUE(f.Lignes.isEmpty());
        EXPECT_TRUE(f.Vendeur.Nom.isEmpty());
        EXPECT_EQ(f.TotalTtc, Monnaie());
    }
}

// Seeded: the same cuts and flips on every run.
TEST(Lecture, FichiersAbimesSansPlantage)
{
    // The generator's sequence is fixed by the C++ standard, but the distributions are not, so
    // another standard library may cut and flip at other places.
    std::mt19937 alea(20240515);
    QVector<QByteArray> sources;
    for (const auto& [nom, f] : zov::test::FacturesTypes())
        sources << EcrireCII(f) << EcrireUBL(f);
    int lues = 0, refusees = 0;
    for (const QByteArray& source : sources) {
        for (int i = 0; i < 150; ++i) {
            QByteArray x = source;
            if (i % 2 == 0) {
                // The upper bound is size minus one, so a cut removes at least one byte and may
                // leave nothing at all.
                x.truncate(std::uniform_int_distribution<qsizetype>(0, x.size() - 1)(alea));
            } else {
                const int n = std::uniform_int_distribution<int>(1, 8)(alea);
                // Overwrites one to eight bytes. A position may come up twice or receive the value
                // it already had, and a change inside free text may leave the document readable.
                for (int k = 0; k < n; ++k)
                    x[std::uniform_int_distribution<qsizetype>(0, x.size() - 1)(alea)] = char(alea() & 0xFF);
            }
            TxFacture f;
            try {
                LireFactureElectronique(x, f);
                ++lues;
            } catch (const Exception& e) {
                // The reader may accept or refuse a damaged file, but a refusal must be an
                // Exception with a message and leave no lines behind. An exception of another type
                // is not caught here and fails the case.
                ++refusees;
                EXPECT_FALSE(e.Message().isEmpty());
                EXPECT_TRUE(f.Lignes.isEmpty());
            }
        }
    }
    // Both outcomes must occur, or the damage would be too light or too heavy to test anything.
    EXPECT_GT(lues, 0);
    EXPECT_GT(refusees, 0);
}

// The standard's examples read, and their totals are those xmllint finds.
TEST(Lecture, ExemplesDeLaNorme)
{
    EXIGER_PROGRAMME("xmllint");
    struct Syntaxe {
        const char* Dossier;
        const char* Sommes; // XPath: the totals joined by "|"
    };
    // Inside this test the name hides the helper function above. The query matches on local-name()
    // because xmllint --xpath takes no namespace prefixes. It joins, in this order, the line
    // total, the net total, the VAT, the gross total, the amount due and the number of lines; the
    // VAT is the first total with no currency or with the invoice's own.
    const char* const CiiReglement =
        "concat(//*[local-name()='SpecifiedTradeSettlementHeaderMonetarySummation']/*[local-name()='LineTotalAmount'],'|',"
        "//*[local-name()='SpecifiedTradeSettlementHeaderMonetarySummation']/*[local-name()='TaxBasisTotalAmount'],'|',"
        "//*[local-name()='SpecifiedTradeSettlementHeaderMonetarySummation']/*[local-name()='TaxTotalAmount']"
        "[not(@currencyID) or @currencyID=//*[local-name()='InvoiceCurrencyCode']][1],'|',"
        "//*[local-name()='SpecifiedTradeSettlementHeaderMonetarySummation']/*[local-name()='GrandTotalAmount'],'|',"
        "//*[local-name()='SpecifiedTradeSettlementHeaderMonetarySummation']/*[local-name()='DuePayableAmount'],'|',"
        "count(//*[local-name()='IncludedSupplyChainTradeLineItem']))";
    // Same order as the CII query, since the checks below read both by position. The VAT comes
    // from the first TaxTotal that has a breakdown, in line with the reader's choice.
    const char* const Ubl =
        "concat(/*/*[local-name()='LegalMonetaryTotal']/*[local-name()='LineExtensionAmount'],'|',"
        "/*/*[local-name()='LegalMonetaryTotal']/*[local-name()='TaxExclusiveAmount'],'|',"
        "/*/*[local-name()='TaxTotal'][*[local-name()='TaxSubtotal']][1]/*[local-name()='TaxAmount'],'|',"
        "/*/*[local-name()='LegalMonetaryTotal']/*[local-name()='TaxInclusiveAmount'],'|',"
        "/*/*[local-name()='LegalMonetaryTotal']/*[local-name()='PayableAmount'],'|',"
        "count(/*/*[local-name()='InvoiceLine' or local-name()='CreditNoteLine']))";
    int fichiers = 0;
    for (const auto& [dossier, sommes] : {std::pair{"en16931/cii/examples", CiiReglement}, std::pair{"en16931/ubl/examples", Ubl}}) {
        const QDir d(zov::test::Normes() + u'/' + QString::fromLatin1(dossier));
        const QStringList noms = d.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        // Stops the case when the examples are missing, as an empty folder would otherwise pass
        // without a single check.
        ASSERT_GE(noms.size(), 10) << d.path().toStdString();
        for (const QString& nom : noms) {
            SCOPED_TRACE(nom.toStdString());
            const QString chemin = d.filePath(nom);
            QString sortie;
            ASSERT_EQ(zov::test::Lancer(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QString::fromLatin1(sommes), chemin}, sortie), 0)
                << sortie.toStdString();
            const QStringList v = sortie.trimmed().split(u'|');
            // The separators are part of the query, so a missing total leaves an empty piece and
            // the count stays at five amounts plus the number of lines.
            ASSERT_EQ(v.size(), 6) << sortie.toStdString();
            TxFacture f;
            try {
                LireFactureElectronique(zov::test::LireFichier(chemin), f);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message().toStdString();
                // A file that cannot be read is recorded as a failure and the next one is still
                // tried.
                continue;
            }
            // A total missing from the file stays at the zero amount, which is also what the
            // reader must give for it.
            Monnaie attendus[5];
            for (int i = 0; i < 5; ++i)
                if (!v[i].trimmed().isEmpty())
                    attendus[i] = M(v[i].trimmed().toLatin1().constData());
            EXPECT_EQ(f.TotalLignes, attendus[0]);
            EXPECT_EQ(f.TotalHt, attendus[1]);
            EXPECT_EQ(f.TotalTva, attendus[2]);
            EXPECT_EQ(f.TotalTtc, attendus[3]);
            EXPECT_EQ(f.NetAPayer, attendus[4]);
            EXPECT_EQ(f.Lignes.size(), v[5].toInt());
            EXPECT_FALSE(f.Numero.isEmpty());
            ++fichiers;
        }
    }
    EXPECT_GE(fichiers, 20);
}
