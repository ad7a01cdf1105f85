// Saved sales documents of every usual shape turned into e-invoices, then
// written in both syntaxes and passed through the official validators.
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TransformationPiece.h"
#include "einvoice/CII.h"
#include "einvoice/UBL.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/Factures.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Builds sales documents through the same calls that save and transform them, so that the links
// between order, deposit, final invoice and credit note are real ones. The test prepares each
// document once, writes it in CII and in UBL, and keeps the prepared result for the checks of
// detail. The validators run last, on the files, over the whole set. Documents that cite another
// must be saved after it.
class BoutEnBout : public DossierFe {
protected:
    qint64 Facture(int32_t client, const QVector<TxLigneVente>& lignes)
    {
        TxPieceVente p = Nouvelle("FACCLI", client);
        p.Lignes = lignes;
        return Valider(p);
    }
    // A deposit invoice of the order, numbered with its payment, then the
    // final invoice of the order that deducts it.
    qint64 FactureFinale(qint64& acompte)
    {
        // The order comes to 2 x 150.00 = 300.00 before tax and announces a deposit of 120.00,
        // from which the deposit invoice is drawn.
        TxPieceVente cde = Nouvelle("CDECLI", FClientFr);
        cde.Lignes = {Ligne(FPneu, 2, "150.00", "T20", "Pce")};
        cde.Acompte = M("120.00");
        const qint64 idCde = Valider(cde);
        TxPieceVente a = P::Transformer(idCde, QStringLiteral("ACOCLI"));
        a.DatePiece = DateDocuments();
        TxPaiementAcompte paiement;
        paiement.DateReglement = DateDocuments();
        // The payment settles the deposit invoice in full, from its own computed amount and not
        // from the 120.00 typed above.
        paiement.Montant = a.NetAPayer;
        acompte = P::ValiderAcompte(a, paiement);
        // Drawn from the order only once the deposit is validated, so that there is a numbered
        // deposit to deduct. The same order is the source of both documents.
        TxPieceVente f = P::Transformer(idCde, QStringLiteral("FACCLI"));
        f.DatePiece = DateDocuments();
        return Valider(f);
    }
};

TEST_F(BoutEnBout, SeptDocumentsPassentLesValidateurs)
{
    // The footer discount and the carriage are there to give the two document-level entries
    // checked further down, and the unit is written "Pce." with its full stop to test its
    // translation to H87.
    TxPieceVente biens = Nouvelle("FACCLI", FClientFr);
    biens.Lignes = {Ligne(FPneu, 4, "89.90", "T20", "Pce."), Ligne(FPneu, 2, "12.34", "T20", "U", 10)};
    biens.RemisePied = 5;
    biens.PortHt = M("15.00");
    biens.PortCodeTva = QStringLiteral("T20");
    const qint64 idBiens = Valider(biens);

    qint64 acompte = 0;
    const qint64 idFinale = FactureFinale(acompte);

    // Needs the goods invoice already saved: the credit note cites its number.
    TxPieceVente avoir = P::Transformer(idBiens, QStringLiteral("AVOCLI"));
    avoir.DatePiece = DateDocuments();
    const qint64 idAvoir = Valider(avoir);

    // The names serve as file names and as keys for the later checks. The documents that depend on
    // one another are saved above; the others are saved while this list is built.
    const QVector<std::pair<QString, qint64>> documents = {
        {QStringLiteral("biens"), idBiens},
        {QStringLiteral("services"), Facture(FClientFr, {Ligne(FMainOeuvre, 1.5, "55.00", "T20", "h"),
                                                         Ligne(FDiagnostic, 1, "40.00", "T10", "forfait")})},
        {QStringLiteral("finale"), idFinale},
        {QStringLiteral("avoir"), idAvoir},
        {QStringLiteral("intracom"), Facture(FClientDe, {Ligne(FPneu, 10, "80.00", "T0", "Pce")})},
        {QStringLiteral("export"), Facture(FClientUs, {Ligne(FPneu, 3, "95.00", "T0", "Pce")})},
        {QStringLiteral("exonere"), Facture(FClientFr, {Ligne(FMainOeuvre, 2, "60.00", "EXO", "h")})},
    };

    // The folder is deleted with this object, so it has to live until the last validator has read
    // the files.
    QTemporaryDir dossier;
    ASSERT_TRUE(QDir(dossier.path()).mkpath(QStringLiteral("cii")) && QDir(dossier.path()).mkpath(QStringLiteral("ubl")));
    QStringList cii, ublFactures, ublAvoirs;
    // The checks below hold references into this table. Asking it for an unknown name would insert
    // an empty entry and could move the others, so the names must match those of the list.
    QHash<QString, TxFePreparee> prepares;
    for (const auto& [nom, id] : documents) {
        SCOPED_TRACE(nom.toStdString());
        const TxFePreparee r = Preparer(id);
        prepares.insert(nom, r);
        // Missing details are tolerated, except those marked ÉCART.
        for (const QString& m : r.Facture.Manques)
            EXPECT_FALSE(m.startsWith(QStringLiteral("ÉCART"))) << m.toStdString();
        EXPECT_EQ(SansAvertissements(ControlerFacture(r.Facture)), QStringList());
        // The export invoice is blocked from sending, yet it is still written and validated in
        // both syntaxes like the rest.
        if (nom == u"export")
            EXPECT_EQ(r.Bloquants, QStringList{QStringLiteral("Client établi hors de France : la vente relève de l'e-reporting, "
                                                              "pas de la facture électronique.")});
        else
            EXPECT_EQ(r.Bloquants, QStringList());
        const QString c = dossier.filePath(QStringLiteral("cii/") + nom + QStringLiteral(".xml"));
        const QString u = dossier.filePath(QStringLiteral("ubl/") + nom + QStringLiteral(".xml"));
        // The file is closed at the end of each turn, which flushes it before the validators open
        // it.
        for (const auto& [chemin, octets] : {std::pair{c, EcrireCII(r.Facture)}, std::pair{u, EcrireUBL(r.Facture)}}) {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
        }
        // UBL has one schema for invoices and another for credit notes, hence two lists; CII uses
        // a single one for both.
        cii << c;
        (EstAvoirUBL(r.Facture.TypeCode) ? ublAvoirs : ublFactures) << u;
    }

    // What each shape carries of its own.
    const TxFacture& b = prepares[QStringLiteral("biens")].Facture;
    // The carriage comes first, as a charge, then the footer discount, as an allowance; the checks
    // below depend on that order.
    ASSERT_EQ(b.RemisesCharges.size(), 2);
    EXPECT_TRUE(b.RemisesCharges[0].EstCharge);
    EXPECT_EQ(b.RemisesCharges[0].Motif, u"Port");
    EXPECT_EQ(b.RemisesCharges[0].CodeMotif, u"FC");
    EXPECT_FALSE(b.RemisesCharges[1].EstCharge);
    EXPECT_EQ(b.RemisesCharges[1].Motif, u"Remise");
    EXPECT_EQ(b.RemisesCharges[1].CodeMotif, u"95");
    // The carriage code goes out in UBL; the CII schema has no room for it.
    EXPECT_TRUE(EcrireUBL(b).contains("<cbc:AllowanceChargeReasonCode>FC</cbc:AllowanceChargeReasonCode>"));
    EXPECT_FALSE(EcrireCII(b).contains("<ram:ReasonCode>FC</ram:ReasonCode>"));
    EXPECT_TRUE(EcrireCII(b).contains("<ram:ReasonCode>95</ram:ReasonCode>"));
    EXPECT_EQ(b.Lignes[0].Unite, u"H87");
    EXPECT_EQ(b.CadreFacturation, u"B1");
    EXPECT_FALSE(b.DateEcheance.EstVide());
    EXPECT_EQ(b.ConditionsPaiement, u"30 jours fin de mois");

    const TxFacture& s = prepares[QStringLiteral("services")].Facture;
    EXPECT_EQ(s.CadreFacturation, u"S1");
    // T20 and T10 give two separate tax groups, and the second keeps category S like a standard
    // rate.
    ASSERT_EQ(s.Tva.size(), 2);
    EXPECT_EQ(s.Tva[1].Categorie, u"S");

    const TxFacture& f = prepares[QStringLiteral("finale")].Facture;
    const TxPieceVente aco = P::Charger(acompte);
    EXPECT_EQ(f.CadreFacturation, u"B4");
    // The deposit is read back from the database, so the amount already paid is compared with the
    // total as stored.
    EXPECT_EQ(f.DejaPaye, aco.TotalTtc);
    ASSERT_EQ(f.FacturesAnterieures.size(), 1);
    EXPECT_EQ(f.FacturesAnterieures[0].Numero, aco.NumeroAffiche());

    const TxFacture& a = prepares[QStringLiteral("avoir")].Facture;
    EXPECT_EQ(a.TypeCode, u"381");
    ASSERT_EQ(a.FacturesAnterieures.size(), 1);
    EXPECT_EQ(a.FacturesAnterieures[0].Numero, prepares[QStringLiteral("biens")].Piece.NumeroAffiche());
    EXPECT_EQ(a.FacturesAnterieures[0].Date, DateDocuments());

    const TxFacture& k = prepares[QStringLiteral("intracom")].Facture;
    ASSERT_EQ(k.Tva.size(), 1);
    // The tax code T0 is the same for the German and the American client; the category differs, K
    // here and G for the export. The exempt code EXO gives E, with its own reason.
    EXPECT_EQ(k.Tva[0].Categorie, u"K");
    EXPECT_EQ(k.Tva[0].CodeExoneration, u"VATEX-EU-IC");
    EXPECT_EQ(k.Acheteur.NumeroTva, u"DE136695976");
    // An intra-community supply must state where and when it was delivered. No delivery note is
    // linked here, and the date is that of the document.
    EXPECT_EQ(k.LivraisonAdresse.Pays, u"DE");
    EXPECT_EQ(k.DateLivraison, DateDocuments());

    EXPECT_EQ(prepares[QStringLiteral("export")].Facture.Tva[0].Categorie, u"G");
    const TxFacture& e = prepares[QStringLiteral("exonere")].Facture;
    EXPECT_EQ(e.Tva[0].Categorie, u"E");
    EXPECT_EQ(e.Tva[0].CodeExoneration, u"VATEX-EU-132");
    EXPECT_EQ(e.Tva[0].MotifExoneration, u"Exonération, article 261 du CGI");

    const QString xsd = Normes() + QStringLiteral("/ubl-2.1/xsd/maindoc/");
    ValiderSchema(En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), cii);
    ValiderSchema(xsd + QStringLiteral("UBL-Invoice-2.1.xsd"), ublFactures);
    ValiderSchema(xsd + QStringLiteral("UBL-CreditNote-2.1.xsd"), ublAvoirs);
    // The schemas receive lists of files, the rules a whole folder with the number of files in it:
    // seven for CII, and seven for UBL once invoices and credit notes are added up.
    ValiderRegles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), dossier.filePath(QStringLiteral("cii")),
                  int(cii.size()));
    ValiderRegles(En16931() + QStringLiteral("/ubl/xslt/EN16931-UBL-validation.xslt"), dossier.filePath(QStringLiteral("ubl")),
                  int(ublFactures.size() + ublAvoirs.size()));
}

} // namespace
