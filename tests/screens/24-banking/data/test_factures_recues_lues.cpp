// A received CII read into a received invoice on a real dossier, from small
// hand-written files: a line that names the garage's article only by the
// buyer's own code (BT-156) gets that article and its goods reach stock;
// what is not read is named in words; values outside their rules are set
// aside with a line that says so, and nothing stored holds a character
// XML 1.0 does not admit.
#include "data/documents/ChargementPiece.h"
#include "screens/24-banking/data/FacturesRecuesPointage.h"
#include "tests/screens/24-banking/data/FacturesRecuesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace R = zov::TxFacturesRecues;

namespace {

// One line of a CII of the seller that FFournisseur is.
struct TxLigneCii {
    // Code given by the seller. FH-100 is the one that leads to FFiltre in these tests.
    const char* Vendeur = "";  // SellerAssignedID, "" = none
    // Code given by the buyer, BT-156, which is the garage's own article code.
    const char* Acheteur = ""; // BuyerAssignedID, "" = none
    const char* Nom = "Pneu 205/55 R16";
    // Each line is priced at 50.00, so the default 4 makes 200.00 before tax.
    double Quantite = 4;
};

// The settlement's `reglement` goes before the totals: means, terms.
QByteArray Cii(const QVector<TxLigneCii>& lignes, const QByteArray& reglement = {}, const QByteArray& date = "20261210",
               const QByteArray& numero = "FE-PNEU-1")
{
    // The values are joined into the XML as they come, without escaping. This lets a test pass a
    // character reference such as &#x1; through to the reader, and it means that a plain & or < in
    // an argument would break the document.
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
                   "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\" "
                   "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">"
                   "<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>"
                   "urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter>"
                   "</rsm:ExchangedDocumentContext>"
                   "<rsm:ExchangedDocument><ram:ID>"
                   + numero + "</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime>"
                   "<udt:DateTimeString format=\"102\">"
                   + date + "</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument><rsm:SupplyChainTradeTransaction>";
    int n = 0;
    double total = 0;
    for (const TxLigneCii& l : lignes) {
        // The price matches the ChargeAmount of 50.00 written below; changing one without the
        // other would make the line disagree with its own total.
        const double montant = l.Quantite * 50;
        total += montant;
        x += "<ram:IncludedSupplyChainTradeLineItem><ram:AssociatedDocumentLineDocument><ram:LineID>" + QByteArray::number(++n)
             + "</ram:LineID></ram:AssociatedDocumentLineDocument><ram:SpecifiedTradeProduct>";
        // The first character is tested, not the pointer: an empty text leaves the element out
        // altogether, which is not the same as sending it empty.
        if (*l.Vendeur)
            x += QByteArray("<ram:SellerAssignedID>") + l.Vendeur + "</ram:SellerAssignedID>";
        if (*l.Acheteur)
            x += QByteArray("<ram:BuyerAssignedID>") + l.Acheteur + "</ram:BuyerAssignedID>";
        x += QByteArray("<ram:Name>") + l.Nom + "</ram:Name></ram:SpecifiedTradeProduct>"
             "<ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>50.00</ram:ChargeAmount>"
             "</ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>"
             "<ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode=\"C62\">"
             + QByteArray::number(l.Quantite) + "</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>"
             "<ram:SpecifiedLineTradeSettlement><ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode>"
             "<ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>20</ram:RateApplicablePercent>"
             "</ram:ApplicableTradeTax><ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>"
             + QByteArray::number(montant, 'f', 2) + "</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>"
             "</ram:SpecifiedLineTradeSettlement></ram:IncludedSupplyChainTradeLineItem>";
    }
    // The totals are derived from the lines so that the checks before saving pass: 4 pieces give
    // 200.00, 40.00 and 240.00, and 2 pieces give 100.00, 20.00 and 120.00.
    const QByteArray ht = QByteArray::number(total, 'f', 2);
    const QByteArray tva = QByteArray::number(total * 0.2, 'f', 2);
    const QByteArray ttc = QByteArray::number(total * 1.2, 'f', 2);
    // The legal SIREN and the VAT number both lead to FFournisseur, so the invoices read here have
    // their supplier and can be saved without a choice by the user.
    x += "<ram:ApplicableHeaderTradeAgreement><ram:SellerTradeParty><ram:Name>Pièces Auto Lyon</ram:Name>"
         "<ram:SpecifiedLegalOrganization><ram:ID schemeID=\"0002\">732829320</ram:ID></ram:SpecifiedLegalOrganization>"
         "<ram:SpecifiedTaxRegistration><ram:ID schemeID=\"VA\">FR44732829320</ram:ID></ram:SpecifiedTaxRegistration>"
         "</ram:SellerTradeParty><ram:BuyerTradeParty><ram:Name>Garage</ram:Name></ram:BuyerTradeParty>"
         "</ram:ApplicableHeaderTradeAgreement><ram:ApplicableHeaderTradeDelivery/>"
         "<ram:ApplicableHeaderTradeSettlement><ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>"
         + reglement
         + "<ram:ApplicableTradeTax><ram:CalculatedAmount>" + tva + "</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode>"
           "<ram:BasisAmount>" + ht + "</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode>"
           "<ram:RateApplicablePercent>20</ram:RateApplicablePercent></ram:ApplicableTradeTax>"
           "<ram:SpecifiedTradeSettlementHeaderMonetarySummation><ram:LineTotalAmount>" + ht + "</ram:LineTotalAmount>"
           "<ram:TaxBasisTotalAmount>" + ht + "</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID=\"EUR\">" + tva
         + "</ram:TaxTotalAmount><ram:GrandTotalAmount>" + ttc + "</ram:GrandTotalAmount><ram:DuePayableAmount>" + ttc
         + "</ram:DuePayableAmount></ram:SpecifiedTradeSettlementHeaderMonetarySummation>"
           "</ram:ApplicableHeaderTradeSettlement></rsm:SupplyChainTradeTransaction></rsm:CrossIndustryInvoice>";
    return x;
}

// The content goes in as XML, so a test may pass elements or character references.
QByteArray Termes(const QByteArray& contenu) { return "<ram:SpecifiedTradePaymentTerms>" + contenu + "</ram:SpecifiedTradePaymentTerms>"; }
// The format attribute stays 102, AAAAMMJJ, even when the date given is not written that way: that
// contradiction is what the due date cases feed to the reader.
QByteArray Echeance(const QByteArray& date, const char* format = "102")
{
    return Termes(QByteArray("<ram:DueDateDateTime><udt:DateTimeString format=\"") + format + "\">" + date
                  + "</udt:DateTimeString></ram:DueDateDateTime>");
}
QByteArray Moyen(const QByteArray& code)
{
    return "<ram:SpecifiedTradeSettlementPaymentMeans><ram:TypeCode>" + code + "</ram:TypeCode></ram:SpecifiedTradeSettlementPaymentMeans>";
}

// Looks for control characters below U+0020. Of those, XML 1.0 admits only the tab, the line feed
// and the carriage return.
bool StockeXml10(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

class FacturesRecuesLues : public TestFacturesRecues {
protected:
    void SetUp() override
    {
        TestFacturesRecues::SetUp();
        // A skip in the base set-up only leaves the base method. Without this test the lines below
        // would go on and use a dossier that may not have been opened.
        if (IsSkipped())
            return;
        // The article's code is exactly the buyer's code that the invoices carry.
        FPneu = Article(QStringLiteral("PNEU-20555R16"));
        // Stock is kept only for articles with this flag, and the first test measures a stock
        // movement.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE WHERE ID_ARTICLE = ?"), {FPneu});
    }
    // Adds up the physical stock over the rows of the article. An article with no row yet counts
    // as 0, so a difference can be taken before its first movement.
    static double Stock(int32_t article)
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT COALESCE(SUM(STOCK_PHYSIQUE), 0) FROM STOCK WHERE ID_ARTICLE = ?"),
                                        {article});
    }
    int32_t FPneu = 0;
};

TEST_P(FacturesRecuesLues, LaReferenceDeLAcheteurMeneLesPneusAuStock)
{
    // The line has no seller's code, so the buyer's is the only way to the article. It becomes the
    // line's Reference, the field that matching reads.
    TxFactureRecue f = R::DepuisFichier(Cii({TxLigneCii{"", "PNEU-20555R16"}}), QStringLiteral("pneus.xml"));
    ASSERT_EQ(f.Lignes.size(), 1);
    EXPECT_EQ(f.Lignes[0].Reference, u"PNEU-20555R16");
    // What was not read must be told in words. A slash would mean that the path of an XML element
    // got into the report.
    for (const QString& m : f.Manques)
        EXPECT_FALSE(m.contains(u'/')) << m.toStdString();
    R::Enregistrer(f);
    // The proposal starts from the stored invoice, as it would on a later day, so the article's
    // code must survive the save.
    const TxFactureRecue lue = R::Lire(f.Id);
    QVector<TxLignePointage> l;
    R::ProposerPointage(lue, l);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].IdArticle, FPneu);
    EXPECT_DOUBLE_EQ(l[0].Prise, 4);
    // The movement is measured as a difference, which holds whatever the stock was before.
    const double avant = Stock(FPneu);
    // No goods receipt exists for these tyres, so it is the supplier invoice made here that brings
    // the 4 pieces into stock.
    const qint64 id = R::CreerFacture(f.Id, l, {});
    const TxPieceVente facture = TxPiecesVente::Charger(id);
    ASSERT_EQ(facture.Lignes.size(), 1);
    EXPECT_EQ(facture.Lignes[0].IdArticle, FPneu);
    EXPECT_DOUBLE_EQ(Stock(FPneu) - avant, 4) << "the four tyres reach stock";
}

// Which code names the article, and what the report says of the other.
TEST_P(FacturesRecuesLues, LeCodeDuVendeurPuisCeluiDeLAcheteur)
{
    // Reference is what the reading must leave on the line, Pneu tells whether that code leads to
    // the tyre, and Note is the one remark expected about references.
    struct Cas {
        TxLigneCii Ligne;
        const char* Reference; // the line's, as matching reads it
        bool Pneu;             // the line names the tyre
        const char* Note;      // "" = none
    };
    // A seller's code that finds an article wins, and the buyer's code is then reported as unread.
    // A seller's code that no article carries gives way to a buyer's code that one does, with a
    // note naming both. A buyer's code without an article is not kept, so the reference stays
    // empty. A seller's code alone is kept without a remark.
    const Cas cas[] = {
        {{"FH-100", "PNEU-20555R16", "Filtre"}, "FH-100", false,
         "non lu : la référence de l'acheteur PNEU-20555R16 (ligne 1)"},
        {{"", "PNEU-20555R16"}, "PNEU-20555R16", true, ""},
        {{"ZZ-999", "PNEU-20555R16"}, "PNEU-20555R16", true,
         "non lu : la référence du vendeur ZZ-999 (ligne 1), qu'aucun article ne porte : la ligne prend l'article "
         "PNEU-20555R16, la référence de l'acheteur"},
        {{"", "INCONNU-1"}, "", false, "non lu : la référence de l'acheteur INCONNU-1 (ligne 1)"},
        {{"BOUGIE", ""}, "BOUGIE", false, ""},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Reference);
        const TxFactureRecue f =
            R::DepuisFichier(Cii({c.Ligne}, {}, "20261210", QByteArray("FE-C") + QByteArray::number(++n)), QStringLiteral("c.xml"));
        ASSERT_EQ(f.Lignes.size(), 1);
        EXPECT_EQ(f.Lignes[0].Reference, QString::fromUtf8(c.Reference));
        // The code is looked up as matching would do it, to prove that it leads to the tyre and is
        // not merely the right text.
        if (c.Pneu)
            EXPECT_EQ(R::ArticleDeReference(f.IdTiers, f.Lignes[0].Reference), FPneu);
        QStringList notes;
        // Only the remarks about references are compared, so another kind of remark would not
        // disturb this test.
        for (const QString& m : f.Manques)
            if (m.contains(QStringLiteral("référence")))
                notes << m;
        EXPECT_EQ(notes, *c.Note ? QStringList{QString::fromUtf8(c.Note)} : QStringList());
    }
    // The filter is still found by the seller's code of the first case.
    EXPECT_EQ(R::ArticleDeReference(FFournisseur, QStringLiteral("FH-100")), FFiltre);
}

// Due date, means and terms outside their rules: each set aside with its
// line in the report; the rest of the invoice is read.
TEST_P(FacturesRecuesLues, ValeursHorsDeLeursReglesMisesDeCote)
{
    // Twenty times the 500 characters that the received invoice keeps for its terms.
    const QByteArray longues(10000, 'x');
    // An empty Echeance, Moyen or Conditions means that nothing may be stored for it; an empty
    // Note means that the report must be empty.
    struct Cas {
        QByteArray Reglement;
        const char* Note;
        DateHeure Echeance;
        const char* Moyen;
        QString Conditions;
    };
    // The invoice is dated 10/12/2026 and the due dates are judged against it: 01/12/2026 comes
    // before it and 01/01/2099 more than a year after, so both are set aside, while 09/01/2027, 30
    // days later, is kept. For the means of payment, 999 has the look of a code but is not in the
    // list, and 58 is. Terms that are too long are dropped whole, not cut.
    const QVector<Cas> cas = {
        {Echeance("2026-12-31"),
         "non lu : la date d'échéance « 2026-12-31 », qui n'est pas une date écrite AAAAMMJJ (format 102)", {}, "", {}},
        {Echeance("ABCDEFGH"), "non lu : la date d'échéance « ABCDEFGH », qui n'est pas une date écrite AAAAMMJJ (format 102)",
         {}, "", {}},
        {Echeance("20261201"), "non reprise : la date d'échéance du 01/12/2026, avant la date de la facture (10/12/2026)", {}, "", {}},
        {Echeance("20990101"), "non reprise : la date d'échéance du 01/01/2099, plus d'un an après la date de la facture (10/12/2026)",
         {}, "", {}},
        {Echeance("20270109"), "", J(2027, 1, 9), "", {}},
        {Moyen("999"),
         "non repris : le moyen de paiement « 999 », qui n'est pas un code de la liste UNTDID 4461 (30 pour un virement, 58 pour "
         "un virement SEPA…)",
         {}, "", {}},
        {Moyen("Virement"),
         "non repris : le moyen de paiement « Virement », qui n'est pas un code de la liste UNTDID 4461 (30 pour un virement, 58 "
         "pour un virement SEPA…)",
         {}, "", {}},
        {Moyen("58"), "", {}, "58", {}},
        {Termes("<ram:Description>Virement &#x1;à 30 jours&#x1F;</ram:Description>"),
         "non reprises : les conditions de paiement, qui portent des caractères de contrôle qu'une facture XML n'admet pas", {}, "",
         {}},
        {Termes("<ram:Description>" + longues + "</ram:Description>"),
         "non reprises : les conditions de paiement, de 10000 caractères, plus que les 500 que la facture reçue garde", {}, "", {}},
        {Termes("<ram:Description>Virement à 30 jours</ram:Description>"), "", {}, "", QStringLiteral("Virement à 30 jours")},
    };
    int n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Note);
        // These invoices are saved, all for one supplier, so each needs its own number, FE-V1,
        // FE-V2 and so on: with a repeated one the second save would be refused as a duplicate.
        TxFactureRecue f = R::DepuisFichier(Cii({TxLigneCii{"FH-100", "", "Filtre", 2}}, c.Reglement, "20261210",
                                                QByteArray("FE-V") + QByteArray::number(++n)),
                                            QStringLiteral("v.xml"));
        EXPECT_EQ(f.DateDocument, J(2026, 12, 10));
        // The whole report is compared, so a value set aside gives its one line and brings no
        // other with it.
        EXPECT_EQ(f.Manques, *c.Note ? QStringList{QString::fromUtf8(c.Note)} : QStringList());
        R::Enregistrer(f);
        // Read back from the database, to show that the value set aside was not stored either.
        const TxFactureRecue lue = R::Lire(f.Id);
        EXPECT_EQ(lue.DateEcheance, c.Echeance);
        EXPECT_EQ(lue.MoyenPaiement, QString::fromLatin1(c.Moyen));
        EXPECT_EQ(lue.ConditionsPaiement, c.Conditions);
        // 2 × 50.00 plus 20 % makes 120.00 in each case: a rejected due date, means or terms
        // leaves the amounts alone.
        EXPECT_EQ(lue.TotalTtc, M("120.00"));
    }
}

// Control characters in the texts that are kept go, with a line; what is
// stored reads back as XML 1.0 admits it.
TEST_P(FacturesRecuesLues, RienNEstStockeQuXml10NAdmetPas)
{
    // The control characters are written as character references, &#x7; in the name and &#x1B; in
    // the number. The reading goes through and takes them out, where the bare bytes 0x01 in a
    // damaged file make it refuse.
    TxFactureRecue f = R::DepuisFichier(Cii({TxLigneCii{"FH-100", "", "Filtre&#x7; à huile", 2}}, {}, "20261210",
                                            "FE-&#x1B;CTRL"),
                                        QStringLiteral("ctrl.xml"));
    EXPECT_EQ(f.Reference, u"FE-CTRL");
    ASSERT_EQ(f.Lignes.size(), 1);
    EXPECT_EQ(f.Lignes[0].Designation, u"Filtre à huile");
    // The order counts: the remark about the invoice number comes before the one about its line.
    EXPECT_EQ(f.Manques,
              QStringList({QStringLiteral("retiré : dans le numéro de la facture, des caractères de contrôle qu'une facture XML "
                                          "n'admet pas"),
                           QStringLiteral("retiré : dans la désignation (ligne 1), des caractères de contrôle qu'une facture XML "
                                          "n'admet pas")}));
    R::Enregistrer(f);
    // The check is made again on the stored texts, since those are what later documents are built
    // from.
    const TxFactureRecue lue = R::Lire(f.Id);
    EXPECT_TRUE(StockeXml10(lue.Reference));
    ASSERT_EQ(lue.Lignes.size(), 1);
    EXPECT_TRUE(StockeXml10(lue.Lignes[0].Designation));
}

// The tests of this suite run only through this line, once for each mode it supplies.
ZOV_INSTANCIER_MODES(FacturesRecuesLues);

} // namespace
