// What the CII and UBL writers make of particular models.
#include "einvoice/CII.h"
#include "einvoice/LectureXml.h"
#include "einvoice/UBL.h"

#include "tests/einvoice/Factures.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using zov::test::Descendants;
using zov::test::M;

namespace {

// Smallest model the writers are tried on: 2 × 5 = 10.00 net, 2.00 of VAT at 20 %, one line and
// one breakdown entry. Payment, delivery, notes and identifiers stay empty, so a test that sets
// one of them sees its effect alone. CalculerTotaux comes last because it needs the line and the
// breakdown in place.
TxFacture Simple()
{
    TxFacture f;
    f.Vider();
    f.Numero = QStringLiteral("F1");
    f.DateEmission = DateHeure::Depuis(2024, 5, 15);
    f.Vendeur.Nom = QStringLiteral("V");
    f.Acheteur.Nom = QStringLiteral("A");
    TxFeLigne l;
    l.Numero = QStringLiteral("1");
    l.Designation = QStringLiteral("Article");
    l.Quantite = 2;
    l.Unite = QStringLiteral("C62");
    l.PrixNet = 5;
    l.MontantNet = M("10");
    l.Categorie = QStringLiteral("S");
    l.TauxTva = 20;
    f.Lignes = {l};
    f.Tva = {TxFeTva{QStringLiteral("S"), 20, M("10"), M("2"), {}, {}}};
    f.CalculerTotaux();
    return f;
}

// Keeps the order of the nodes and any duplicates, so one comparison with a list checks number,
// order and content together.
QStringList Textes(const QList<TxNoeudXml*>& noeuds)
{
    QStringList r;
    for (const TxNoeudXml* n : noeuds)
        r << n->Texte;
    return r;
}

} // namespace

// The model holds one set of codes and CII writes another: 35 becomes 29, 3 becomes 5, 432 becomes
// 72. 99 goes through unchanged. An empty code writes no element at all.
TEST(EcritureCii, CodeDateTvaDansChaqueBlocDeTva)
{
    TxFacture f = Simple();
    // A second rate with zero amounts, there only to give the breakdown two blocks.
    f.Tva << TxFeTva{QStringLiteral("S"), 10, M("0"), M("0"), {}, {}};
    struct Cas {
        const char* Modele;
        const char* Ecrit;
    };
    for (const Cas c : {Cas{"35", "29"}, Cas{"3", "5"}, Cas{"432", "72"}, Cas{"99", "99"}}) {
        f.CodeDateTva = QString::fromLatin1(c.Modele);
        // x owns the tree and Descendants hands out plain pointers into it, so x has to outlive
        // the lists taken from it.
        const auto x = LireXml(EcrireCII(f));
        const auto blocs = Descendants(x.get(), u"ApplicableTradeTax");
        ASSERT_EQ(blocs.size(), 3); // one on the line, two in the breakdown
        // Two codes against three tax blocks: the block on the line carries none.
        EXPECT_EQ(Textes(Descendants(x.get(), u"DueDateTypeCode")), QStringList({QString::fromLatin1(c.Ecrit), QString::fromLatin1(c.Ecrit)}));
    }
    f.CodeDateTva.clear();
    EXPECT_TRUE(Descendants(LireXml(EcrireCII(f)).get(), u"DueDateTypeCode").isEmpty());
}

// Category O drops the rate from the line and from the breakdown. The match is case-sensitive:
// with a lower-case "o" both rates are written again, hence the 2.
TEST(EcritureCii, CategorieOSansTaux)
{
    TxFacture f = Simple();
    f.Lignes[0].Categorie = QStringLiteral("O");
    f.Tva[0].Categorie = QStringLiteral("O");
    EXPECT_TRUE(Descendants(LireXml(EcrireCII(f)).get(), u"RateApplicablePercent").isEmpty());
    f.Lignes[0].Categorie = QStringLiteral("o");
    f.Tva[0].Categorie = QStringLiteral("o");
    EXPECT_EQ(Descendants(LireXml(EcrireCII(f)).get(), u"RateApplicablePercent").size(), 2);
}

// Bank details are written only along with a payment means code: an IBAN and a BIC without one
// leave no trace. Zero charges and allowances are still written as 0.00, while zero rounding and
// prepaid amounts are left out.
TEST(EcritureCii, MoyenDePaiementEtTotaux)
{
    TxFacture f = Simple();
    f.Iban = QStringLiteral("FR76 3000 6000 0112 3456 7890 189");
    f.Bic = QStringLiteral("AGRI FRPP");
    const QByteArray sansMoyen = EcrireCII(f);
    EXPECT_FALSE(sansMoyen.contains("PaymentMeans"));
    EXPECT_FALSE(sansMoyen.contains("IBANID"));
    EXPECT_TRUE(sansMoyen.contains("<ram:ChargeTotalAmount>0.00</ram:ChargeTotalAmount>"));
    EXPECT_TRUE(sansMoyen.contains("<ram:AllowanceTotalAmount>0.00</ram:AllowanceTotalAmount>"));
    EXPECT_TRUE(sansMoyen.contains("<ram:TaxTotalAmount currencyID=\"EUR\">2.00</ram:TaxTotalAmount>"));
    EXPECT_FALSE(sansMoyen.contains("RoundingAmount"));
    EXPECT_FALSE(sansMoyen.contains("TotalPrepaidAmount"));
    f.MoyenPaiement = QStringLiteral("58");
    const QByteArray avecMoyen = EcrireCII(f);
    // The spaces typed in the IBAN and the BIC are gone in the output.
    EXPECT_TRUE(avecMoyen.contains("<ram:IBANID>FR7630006000011234567890189</ram:IBANID>"));
    EXPECT_TRUE(avecMoyen.contains("<ram:BICID>AGRIFRPP</ram:BICID>"));
}

// A base quantity of 1 is the default and is not written. The allowance comes from RemisePrix and
// is not deduced from the prices: gross 6 against net 5 writes none until RemisePrix is set.
TEST(EcritureCii, QuantiteDeBaseEtPrixBrut)
{
    TxFacture f = Simple();
    f.Lignes[0].QuantiteBase = 1;
    f.Lignes[0].PrixBrut = 6;
    EXPECT_FALSE(EcrireCII(f).contains("BasisQuantity"));
    EXPECT_FALSE(EcrireCII(f).contains("AppliedTradeAllowanceCharge"));
    f.Lignes[0].QuantiteBase = 100;
    f.Lignes[0].RemisePrix = 1;
    const auto x = LireXml(EcrireCII(f));
    const auto bases = Descendants(x.get(), u"BasisQuantity");
    // The base quantity appears under the gross price and again under the net price, with the
    // line's unit.
    ASSERT_EQ(bases.size(), 2);
    EXPECT_EQ(bases[0]->Texte, u"100");
    EXPECT_EQ(bases[1]->Attribut(u"unitCode"), u"C62");
    EXPECT_EQ(Descendants(x.get(), u"AppliedTradeAllowanceCharge").size(), 1);
    // A gross price of 0 means none: its whole element goes, even though RemisePrix is still 1.
    f.Lignes[0].PrixBrut = 0;
    EXPECT_FALSE(EcrireCII(f).contains("GrossPrice"));
}

TEST(EcritureCii, PartiesEtLivraison)
{
    TxFacture f = Simple();
    f.Vendeur.NomCommercial = QStringLiteral("Enseigne");
    // An identifier with a scheme is written as GlobalID with its schemeID; the buyer's below has
    // no scheme and becomes a plain ID.
    f.Vendeur.Identifiant = {QStringLiteral("123"), QStringLiteral("0088")};
    f.Acheteur.Identifiant = {QStringLiteral("C42"), QString()};
    f.AjouterFactureAnterieure(QStringLiteral("FA-0"), DateHeure());
    const QByteArray sansLivraison = EcrireCII(f);
    // Without a delivery date the element is still written, empty. The UBL writer differs and
    // leaves Delivery out.
    EXPECT_TRUE(sansLivraison.contains("    <ram:ApplicableHeaderTradeDelivery>\n    </ram:ApplicableHeaderTradeDelivery>\n"));
    const auto x = LireXml(sansLivraison);
    TxNoeudXml* vendeur = Descendants(x.get(), u"SellerTradeParty").first();
    EXPECT_EQ(vendeur->Valeur({u"GlobalID"}), u"123");
    EXPECT_EQ(vendeur->Enfant(u"GlobalID")->Attribut(u"schemeID"), u"0088");
    TxNoeudXml* organisation = vendeur->Enfant(u"SpecifiedLegalOrganization");
    ASSERT_TRUE(organisation);
    // The trading name is the only child, since Simple gives the seller no legal identifier.
    EXPECT_EQ(organisation->Enfants().size(), 1u);
    EXPECT_EQ(organisation->Valeur({u"TradingBusinessName"}), u"Enseigne");
    EXPECT_EQ(Descendants(x.get(), u"BuyerTradeParty").first()->Valeur({u"ID"}), u"C42");
    TxNoeudXml* anterieure = Descendants(x.get(), u"InvoiceReferencedDocument").first();
    // The earlier invoice was added with an empty date, so its number is all that is written.
    EXPECT_EQ(anterieure->Enfants().size(), 1u);
    f.DateLivraison = DateHeure::Depuis(2024, 5, 2);
    const auto y = LireXml(EcrireCII(f));
    TxNoeudXml* livraison = Descendants(y.get(), u"ApplicableHeaderTradeDelivery").first();
    ASSERT_EQ(livraison->Enfants().size(), 1u);
    EXPECT_EQ(livraison->Valeur({u"ActualDeliverySupplyChainEvent", u"OccurrenceDateTime", u"DateTimeString"}), u"20240502");
}

// The type code picks the document kind: 381, 261 and 503 give a CreditNote, 380, 384 and 386 an
// Invoice. Root name, namespace, line element, quantity element and type-code element must all
// follow the same choice, and EstAvoirUBL must agree with the writer. Spaces around the code are
// ignored for the choice and trimmed in the output.
TEST(EcritureUbl, GenreDuDocumentSelonLeType)
{
    struct Cas {
        const char* Type;
        bool Avoir;
    };
    for (const Cas c : {Cas{"381", true}, Cas{" 381 ", true}, Cas{"380", false}, Cas{"386", false}, Cas{"384", false},
                        Cas{"261", true}, Cas{"503", true}}) {
        SCOPED_TRACE(c.Type);
        TxFacture f = Simple();
        f.TypeCode = QString::fromLatin1(c.Type);
        EXPECT_EQ(EstAvoirUBL(f.TypeCode), c.Avoir);
        const auto x = LireXml(EcrireUBL(f));
        EXPECT_EQ(x->Nom, c.Avoir ? u"CreditNote" : u"Invoice");
        EXPECT_EQ(x->EspaceNoms, c.Avoir ? u"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2"
                                         : u"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
        EXPECT_EQ(x->Enfant(u"CreditNoteLine") != nullptr, c.Avoir);
        EXPECT_EQ(x->Enfant(u"InvoiceLine") != nullptr, !c.Avoir);
        EXPECT_EQ(Descendants(x.get(), u"CreditedQuantity").size(), c.Avoir ? 1 : 0);
        EXPECT_EQ(x->Valeur({c.Avoir ? u"CreditNoteTypeCode" : u"InvoiceTypeCode"}), QString::fromLatin1(c.Type).trimmed());
    }
}

// An invoice carries its due date in the header; a credit note carries it inside PaymentMeans,
// which is then written for that reason alone. As the model names no payment means, the code falls
// back to 1.
TEST(EcritureUbl, EcheanceEtMoyenDePaiement)
{
    TxFacture f = Simple();
    f.DateEcheance = DateHeure::Depuis(2024, 6, 14);
    {
        const auto x = LireXml(EcrireUBL(f));
        EXPECT_EQ(x->Valeur({u"DueDate"}), u"2024-06-14");
        EXPECT_FALSE(x->Enfant(u"PaymentMeans"));
    }
    f.TypeCode = QStringLiteral("381");
    {
        const auto x = LireXml(EcrireUBL(f));
        EXPECT_FALSE(x->Enfant(u"DueDate"));
        EXPECT_EQ(x->Valeur({u"PaymentMeans", u"PaymentMeansCode"}), u"1");
        EXPECT_EQ(x->Valeur({u"PaymentMeans", u"PaymentDueDate"}), u"2024-06-14");
    }
    // Starting afresh drops the due date and the type 381, so the payment reference is now what
    // brings PaymentMeans in.
    f = Simple();
    f.ReferencePaiement = QStringLiteral("REF-9");
    f.Bic = QStringLiteral("AGRIFRPP");
    const auto x = LireXml(EcrireUBL(f));
    EXPECT_EQ(x->Valeur({u"PaymentMeans", u"PaymentMeansCode"}), u"1");
    EXPECT_EQ(x->Valeur({u"PaymentMeans", u"PaymentID"}), u"REF-9");
    EXPECT_TRUE(Descendants(x.get(), u"FinancialInstitutionBranch").isEmpty()); // a BIC without IBAN
}

TEST(EcritureUbl, NotesPeriodeEtPrix)
{
    TxFacture f = Simple();
    f.AjouterNote(QStringLiteral("Pénalités"), QStringLiteral("AAI"));
    // A subject made of spaces counts as none, so this note gets no "#…#" prefix.
    f.AjouterNote(QStringLiteral("Sans sujet"), QStringLiteral(" "));
    f.CodeDateTva = QStringLiteral("35");
    f.Lignes[0].PrixBrut = 5;
    const QByteArray ubl = EcrireUBL(f);
    const auto x = LireXml(ubl);
    EXPECT_EQ(Textes(x->EnfantsNommes(u"Note")), QStringList({QStringLiteral("#AAI#Pénalités"), QStringLiteral("Sans sujet")}));
    TxNoeudXml* periode = x->Enfant(u"InvoicePeriod");
    ASSERT_TRUE(periode);
    ASSERT_EQ(periode->Enfants().size(), 1u);
    // UBL writes the model's 35 as it is, where CII turns it into 29. The code alone is enough to
    // create the period, without start or end date.
    EXPECT_EQ(periode->Valeur({u"DescriptionCode"}), u"35");
    // A gross price equal to the net price of 5 still writes the allowance, with amount 0 and base
    // 5.
    EXPECT_TRUE(ubl.contains("<cbc:Amount currencyID=\"EUR\">0</cbc:Amount>\n"
                             "        <cbc:BaseAmount currencyID=\"EUR\">5</cbc:BaseAmount>"));
    EXPECT_TRUE(ubl.contains("<cbc:AllowanceTotalAmount currencyID=\"EUR\">0.00</cbc:AllowanceTotalAmount>"));
    EXPECT_TRUE(ubl.contains("<cbc:ChargeTotalAmount currencyID=\"EUR\">0.00</cbc:ChargeTotalAmount>"));
    EXPECT_FALSE(ubl.contains("PrepaidAmount"));
    EXPECT_FALSE(ubl.contains("PayableRoundingAmount"));
    EXPECT_FALSE(ubl.contains("cac:PartyName"));
    EXPECT_EQ(Descendants(x.get(), u"PartyLegalEntity").size(), 2);
    EXPECT_FALSE(x->Enfant(u"Delivery"));
    f.DateLivraison = DateHeure::Depuis(2024, 5, 2);
    const auto y = LireXml(EcrireUBL(f));
    ASSERT_TRUE(y->Enfant(u"Delivery"));
    EXPECT_EQ(y->Enfant(u"Delivery")->Enfants().size(), 1u);
}

// The checks run on the raw bytes, because parsing would hide the line ends, the encoding
// declaration and the escaping. Accented letters stay as UTF-8, while &, < and > are escaped.
TEST(Ecriture, Utf8SansMarqueEtLf)
{
    const TxFacture f = zov::test::FacturesTypes().first().second;
    for (const QByteArray& x : {EcrireCII(f), EcrireUBL(f)}) {
        EXPECT_TRUE(x.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<"));
        EXPECT_FALSE(x.contains('\r'));
        EXPECT_TRUE(x.contains("Bâtiment B")); // UTF-8, not escaped
        EXPECT_TRUE(x.contains("&amp; à bientôt &lt;atelier&gt;"));
    }
}
