// The printed document and its e-invoice say the same: the shipped invoice
// and credit note print through the program's own path, read back by
// pdftotext, give the e-invoice's lines, allowances, charges and totals; a
// document without VAT cites on paper and in the file the one ground of
// each of its VAT codes, and the file passes the schemas and the EN 16931
// rules.
#include "data/documents/ChargementPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/reference/Societe.h"
#include "einvoice/CII.h"
#include "einvoice/UBL.h"
#include "report/preview/Passerelle.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/Factures.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/report/preview/TotauxImprimes.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class ImpressionFe : public DossierFe {
protected:
    void SetUp() override
    {
        DossierFe::SetUp();
        FReglages = std::make_unique<TxReglagesEssai>();
        FReglages->Modeles();
        // The shipped templates stand beside the program, as once installed.
        const QString livres = Racine() + QStringLiteral("/editions");
        QDirIterator it(livres, {QStringLiteral("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            TxReglagesEssai::Copier(f, FReglages->Chemin("programme") + QStringLiteral("/editions") + f.mid(livres.size()));
        }
    }
    void TearDown() override
    {
        FReglages.reset();
        DossierFe::TearDown();
    }
    static void Regime(const char* regime)
    {
        TxRenseignements s = TxSocieteDal::Lire();
        s.RegimeTva = QString::fromLatin1(regime);
        TxSocieteDal::Enregistrer(s);
    }
    static QString TextePdf(const QByteArray& pdf)
    {
        QString t = TexteExtrait(pdf);
        t.replace(QChar(0x00A0), u' ');
        t.replace(QChar(0x202F), u' ');
        return t;
    }
    std::unique_ptr<TxReglagesEssai> FReglages;
};

} // namespace

// Printed lines and footer items against the e-invoice built from the same
// saved document: each line's amount is its net amount, the footer's
// discounts and charges are its allowances and charges, the totals its own.
TEST_F(ImpressionFe, LePapierPorteLesRemisesEtFraisDeLaFactureElectronique)
{
    EXIGER_OUTIL("pdftotext");
    const auto lignes = [this](TxPieceVente& p) {
        p.Lignes = {Ligne(FPneu, 2, "48.90", "T20", "Pce", 10), Ligne(FDiagnostic, 2, "35.00", "T10", "h"),
                    Ligne(FPneu, 3, "19.99", "EXO", "Pce", 5), Ligne(FMainOeuvre, 1, "27.48", "T20", "h")};
    };
    const std::vector<std::pair<const char*, std::function<void(TxPieceVente&)>>> formes = {
        {"remise de pied en taux, trois taux",
         [&](TxPieceVente& p) {
             lignes(p);
             p.RemisePied = 3;
         }},
        {"remise de pied en montant et escompte",
         [&](TxPieceVente& p) {
             lignes(p);
             p.RemisePiedMontant = M("10.00");
             p.EscomptePied = 2;
         }},
        {"port, frais et lignes libres",
         [&](TxPieceVente& p) {
             lignes(p);
             p.PortHt = M("15.00");
             p.PortCodeTva = QStringLiteral("T20");
             p.FraisHt = M("4.50");
             p.FraisCodeTva = QStringLiteral("T20");
             p.Libres[0] = {QStringLiteral("Participation aux déchets"), 0, M("3.20"), QStringLiteral("T20"), 20};
             p.Libres[1] = {QStringLiteral("Geste commercial"), 0, M("-5.00"), QString(), 0};
         }},
    };
    for (const auto& [nom, poser] : formes) {
        TxPieceVente f = Nouvelle("FACCLI", FClientFr);
        poser(f);
        const qint64 idFacture = Valider(f);
        TxPieceVente a = P::Transformer(idFacture, QStringLiteral("AVOCLI"));
        a.DatePiece = DateDocuments();
        const qint64 idAvoir = Valider(a);
        for (const auto& [type, id] : {std::pair{"FACTURE", idFacture}, std::pair{"AVOIR", idAvoir}}) {
            SCOPED_TRACE(std::string(nom) + " - " + type);
            const TxFePreparee r = Preparer(id);
            const TxPageTotaux page = LirePageTotaux(TextePdf(report::PdfDocument(QString::fromLatin1(type), id, 0)));
            for (const QString& m : r.Facture.Manques)
                EXPECT_FALSE(m.startsWith(QStringLiteral("ÉCART"))) << m.toStdString();

            // The lines, one for one.
            ASSERT_EQ(page.Lignes.size(), r.Facture.Lignes.size());
            for (qsizetype i = 0; i < page.Lignes.size(); ++i) {
                int64_t montant = 0;
                ASSERT_TRUE(CentimesImprimes(page.Lignes[i].last(), montant));
                EXPECT_EQ(montant, Centimes(r.Facture.Lignes[i].MontantNet)) << page.Lignes[i].join(u'|').toStdString();
            }

            // The footer between the lines and the net total: the e-invoice's
            // charges less its allowances.
            int64_t entre = 0;
            bool dans = false;
            for (const auto& [libelle, montant] : page.Pied) {
                if (libelle == u"Total HT net")
                    break;
                if (dans)
                    entre += montant;
                dans = dans || libelle == u"Total HT des lignes";
            }
            ASSERT_TRUE(dans) << "aucun pied";
            int64_t charges = 0, remises = 0;
            for (const TxFeRemiseCharge& rc : r.Facture.RemisesCharges)
                (rc.EstCharge ? charges : remises) += Centimes(rc.Montant);
            EXPECT_EQ(entre, charges - remises);
            for (const TxFeRemiseCharge& rc : r.Facture.RemisesCharges)
                if (rc.Motif == u"Port" || rc.Motif == u"Frais")
                    EXPECT_EQ(MontantDuPied(page, rc.Motif == u"Port" ? QStringLiteral("Port") : QStringLiteral("Frais de facturation")),
                              Centimes(rc.Montant));
            EXPECT_EQ(MontantDuPied(page, QStringLiteral("Total HT net")), Centimes(r.Facture.TotalHt));
            EXPECT_EQ(MontantDuPied(page, QStringLiteral("Total TVA")), Centimes(r.Facture.TotalTva));
            EXPECT_EQ(MontantDuPied(page, QStringLiteral("Total TTC")), Centimes(r.Facture.TotalTtc));
            EXPECT_EQ(MontantDuPied(page, QStringLiteral("Total HT net")), Centimes(r.Piece.TotalHtNet));
        }
    }
}

// Each VAT code without VAT under each regime: the printed mentions and the
// e-invoice's category, reason and VATEX code name the same one ground, and
// every file passes the schemas and the EN 16931 rules.
TEST_F(ImpressionFe, ChaqueCodeDeTvaNulleCiteSonMotif)
{
    EXIGER_OUTIL("pdftotext");
    // A code of the garage's own, exempt without a stated reason.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) "
                          "VALUES ('ZERO', 'Sans TVA', 0, TRUE, 'E') MATCHING (CODE)"));
    const QString franchise = QStringLiteral("TVA non applicable, article 293 B du CGI"),
                  exo = QStringLiteral("Exonération, article 261 du CGI"),
                  livraison = QStringLiteral("Exonération de TVA, article 262 ter I du CGI"),
                  export_ = QStringLiteral("Exportation exonérée, article 262 I du CGI"),
                  marge = QStringLiteral("Régime particulier - Biens d'occasion : TVA sur la marge, article 297 A du CGI");
    const QStringList tous = {franchise, exo, livraison, export_, marge};
    struct Cas {
        const char* Nom;
        const char* Regime;
        const char* Code;
        int32_t Client;
        QStringList Imprimes;
        const char* Categorie;
        const char* Vatex;
        QString Motif;
    };
    const QString motifLic = QStringLiteral("Livraison intracommunautaire exonérée, article 262 ter I du CGI (autoliquidation par l'acquéreur)");
    const std::vector<Cas> cas = {
        {"exonere", "REEL_MENSUEL", "EXO", FClientFr, {exo}, "E", "VATEX-EU-132", exo},
        {"export", "REEL_MENSUEL", "EXPORT", FClientUs, {export_}, "G", "VATEX-EU-G", export_},
        {"intracom", "REEL_MENSUEL", "LIC", FClientDe, {livraison}, "K", "VATEX-EU-IC", motifLic},
        {"marge", "REEL_MENSUEL", "MARGE", FParticulier, {marge}, "E", "VATEX-EU-F", marge},
        {"franchise", "FRANCHISE", "ZERO", FClientFr, {franchise}, "E", "VATEX-FR-FRANCHISE", franchise},
        {"franchise-exonere", "FRANCHISE", "EXO", FClientFr, {franchise, exo}, "E", "VATEX-EU-132", exo},
    };
    QTemporaryDir dossier;
    ASSERT_TRUE(QDir(dossier.path()).mkpath(QStringLiteral("cii")) && QDir(dossier.path()).mkpath(QStringLiteral("ubl")));
    QStringList cii, ubl;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Regime(c.Regime);
        TxPieceVente p = Nouvelle("FACCLI", c.Client);
        p.Lignes = {Ligne(FPneu, 2, "400.00", c.Code, "Pce")};
        const qint64 id = Valider(p);

        const QString t = TextePdf(report::PdfDocument(QStringLiteral("FACTURE"), id, 0));
        for (const QString& m : tous)
            EXPECT_EQ(t.count(m + u'.'), c.Imprimes.contains(m) ? 1 : 0) << m.toStdString() << "\n" << t.toStdString();
        // The VAT breakdown prints its rate; the franchise and the margin
        // scheme show none, nor a VAT total beside them, the margin calling
        // its total « Prix ».
        const bool sansTva = QLatin1String(c.Vatex) == QLatin1String("VATEX-EU-F") || QLatin1String(c.Regime) == QLatin1String("FRANCHISE");
        EXPECT_EQ(QRegularExpression(QStringLiteral("\\n\\s*0 ?%\\s+800,00\\s+0,00")).match(t).hasMatch(), !sansTva) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Total TVA")), !sansTva) << t.toStdString();
        EXPECT_EQ(QRegularExpression(QStringLiteral("\\n\\s*Prix\\s+800,00\\n")).match(t).hasMatch(),
                  QLatin1String(c.Vatex) == QLatin1String("VATEX-EU-F"))
            << t.toStdString();

        const TxFePreparee r = Preparer(id);
        ASSERT_EQ(r.Facture.Tva.size(), 1);
        EXPECT_EQ(r.Facture.Tva[0].Categorie, QString::fromLatin1(c.Categorie));
        EXPECT_EQ(r.Facture.Tva[0].CodeExoneration, QString::fromLatin1(c.Vatex));
        EXPECT_EQ(r.Facture.Tva[0].MotifExoneration, c.Motif);
        for (const QString& m : r.Remarques)
            EXPECT_FALSE(m.contains(QStringLiteral("VATEX"))) << m.toStdString();
        const QString fc = dossier.filePath(QStringLiteral("cii/%1.xml").arg(QLatin1String(c.Nom)));
        const QString fu = dossier.filePath(QStringLiteral("ubl/%1.xml").arg(QLatin1String(c.Nom)));
        for (const auto& [chemin, octets] : {std::pair{fc, EcrireCII(r.Facture)}, std::pair{fu, EcrireUBL(r.Facture)}}) {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
        }
        cii << fc;
        ubl << fu;
    }
    ValiderSchema(En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), cii);
    ValiderSchema(Normes() + QStringLiteral("/ubl-2.1/xsd/maindoc/UBL-Invoice-2.1.xsd"), ubl);
    ValiderRegles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), dossier.filePath(QStringLiteral("cii")),
                  int(cii.size()));
    ValiderRegles(En16931() + QStringLiteral("/ubl/xslt/EN16931-UBL-validation.xslt"), dossier.filePath(QStringLiteral("ubl")),
                  int(ubl.size()));
}
