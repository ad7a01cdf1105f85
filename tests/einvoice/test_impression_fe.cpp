// The printed document and its e-invoice say the same: the shipped invoice
// and credit note print through the program's own path, read back by
// pdftotext, give the e-invoice's lines, allowances, charges and totals; a
// document without VAT cites on paper and in the file the one ground of
// each of its VAT codes, and the file passes the schemas and the EN 16931
// rules.
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/ExonerationsPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/reference/Societe.h"
#include "data/reference/Tva.h"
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

namespace {

// The CII and UBL of each prepared document, written for the validators.
struct TxFichiersFe {
    QTemporaryDir Dossier;
    QStringList Cii, Ubl;

    TxFichiersFe()
    {
        QDir(Dossier.path()).mkpath(QStringLiteral("cii"));
        QDir(Dossier.path()).mkpath(QStringLiteral("ubl"));
    }
    void Ajouter(const QString& nom, const TxFacture& f)
    {
        const QString fc = Dossier.filePath(QStringLiteral("cii/%1.xml").arg(nom));
        const QString fu = Dossier.filePath(QStringLiteral("ubl/%1.xml").arg(nom));
        for (const auto& [chemin, octets] : {std::pair{fc, EcrireCII(f)}, std::pair{fu, EcrireUBL(f)}}) {
            QFile fichier(chemin);
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size());
        }
        Cii << fc;
        Ubl << fu;
    }
    void Valider()
    {
        ValiderSchema(En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), Cii);
        ValiderSchema(Normes() + QStringLiteral("/ubl-2.1/xsd/maindoc/UBL-Invoice-2.1.xsd"), Ubl);
        ValiderRegles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), Dossier.filePath(QStringLiteral("cii")),
                      int(Cii.size()));
        ValiderRegles(En16931() + QStringLiteral("/ubl/xslt/EN16931-UBL-validation.xslt"), Dossier.filePath(QStringLiteral("ubl")),
                      int(Ubl.size()));
    }
};

} // namespace

// An exemption only where its conditions hold: each kind of customer with
// each VAT code that needs something of it. Refused, the invoice is not
// stored and the sentence names the customer and what is missing, while a
// quote is saved with the same warning; accepted, the page cites its ground
// and the e-invoice its category and VATEX code, and every file passes the
// schemas and the EN 16931 rules.
TEST_F(ImpressionFe, ChaqueExonerationSelonSonClient)
{
    EXIGER_OUTIL("pdftotext");
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME, CODE_EXONERATION, MOTIF_EXONERATION) "
                          "VALUES ('AUTO', 'Autoliquidation', 0, TRUE, 'AE', 'VATEX-EU-AE', 'Autoliquidation') MATCHING (CODE)"));
    const int32_t francais = Client("BERTIN", "ENTREPRISE", 1, "542 107 651 00010", "FR13542107651", "FR", "542107651");
    const int32_t sansNumero = Client("SCHMIDT", "ENTREPRISE", 2, "", "", "DE", "DE0001");
    const int32_t numeroFaux = Client("WEBER", "ENTREPRISE", 2, "", "DE123456789", "DE", "DE0002");
    const int32_t sansPays = Client("ANONYME", "ENTREPRISE", 6, "", "", "", "ANON");
    const struct {
        const char* Nom;
        int32_t Id;
        const char* Refus; // what the sentence says is missing
    } clients[] = {{"français", francais, "est français"},       {"UE avec numéro", FClientDe, nullptr},
                   {"UE sans numéro", sansNumero, "n'a pas de numéro"}, {"UE numéro faux", numeroFaux, "n'est pas un numéro valide"},
                   {"hors UE", FClientUs, nullptr},                {"sans pays", sansPays, nullptr}};
    struct Code {
        const char* Code;
        QVector<const char*> Acceptes; // the customers it holds for
        const char* Categorie;
        const char* Vatex;
        QString Mention;
    };
    const QVector<Code> codes = {
        {"LIC", {"UE avec numéro"}, "K", "VATEX-EU-IC", QStringLiteral("Exonération de TVA, article 262 ter I du CGI.")},
        {"EXPORT", {"hors UE"}, "G", "VATEX-EU-G", QStringLiteral("Exportation exonérée, article 262 I du CGI.")},
        {"AUTO", {"français", "UE avec numéro"}, "AE", "VATEX-EU-AE", QStringLiteral("Autoliquidation : la TVA est due par le preneur.")},
        {"EXO",
         {"français", "UE avec numéro", "UE sans numéro", "UE numéro faux", "hors UE", "sans pays"},
         "E",
         "VATEX-EU-132",
         QStringLiteral("Exonération, article 261 du CGI.")},
        {"FRANCHISE", {}, "", "", QString()},
    };
    TxFichiersFe fichiers;
    int acceptes = 0;
    for (const Code& code : codes)
        for (const auto& client : clients) {
            SCOPED_TRACE(std::string(code.Code) + " - " + client.Nom);
            const bool accepte = std::any_of(code.Acceptes.begin(), code.Acceptes.end(),
                                             [&](const char* n) { return QLatin1String(n) == QLatin1String(client.Nom); });
            TxPieceVente p = Nouvelle("FACCLI", client.Id);
            p.Lignes = {Ligne(FPneu, 2, "400.00", code.Code, "Pce")};
            if (!accepte) {
                const qint64 avant = Valeur(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")).toLongLong();
                const QString refus = Refus<EZov>([&] { Valider(p); });
                EXPECT_EQ(Valeur(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")).toLongLong(), avant);
                EXPECT_TRUE(refus.contains(QStringLiteral("code de TVA ") + QLatin1String(code.Code))) << refus.toStdString();
                if (QLatin1String(code.Code) != QLatin1String("FRANCHISE")) {
                    EXPECT_TRUE(refus.contains(QStringLiteral("Client ") + Valeur(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"),
                                                                                  {client.Id})))
                        << refus.toStdString();
                    if (client.Refus && QLatin1String(code.Code) != QLatin1String("EXPORT"))
                        EXPECT_TRUE(refus.contains(QString::fromUtf8(client.Refus))) << refus.toStdString();
                }
                // A quote is saved, the same sentence its warning.
                TxPieceVente devis = Nouvelle("DEVCLI", client.Id);
                devis.Lignes = p.Lignes;
                devis.CalculerTotaux();
                EXPECT_GT(TxPiecesVente::EnregistrerBrouillon(devis), 0);
                EXPECT_EQ(TxPiecesVente::FondementsManquants(devis).value(0), refus);
                continue;
            }
            ++acceptes;
            const qint64 id = Valider(p);
            const QString t = TextePdf(report::PdfDocument(QStringLiteral("FACTURE"), id, 0));
            EXPECT_EQ(t.count(code.Mention), 1) << code.Mention.toStdString() << "\n" << t.toStdString();
            const TxFePreparee r = Preparer(id);
            ASSERT_EQ(r.Facture.Tva.size(), 1);
            EXPECT_EQ(r.Facture.Tva[0].Categorie, QString::fromLatin1(code.Categorie));
            EXPECT_EQ(r.Facture.Tva[0].CodeExoneration, QString::fromLatin1(code.Vatex));
            // No e-invoice stands without the buyer's country (BR-11), whatever its VAT.
            if (client.Id != sansPays)
                fichiers.Ajouter(QStringLiteral("%1-%2").arg(QLatin1String(code.Code)).arg(acceptes), r.Facture);
        }
    EXPECT_EQ(acceptes, 10);
    fichiers.Valider();
}

// The small-business regime whole: under the franchise no line charges VAT,
// whatever its article's code, the carriage and free lines neither; a code
// with its own ground keeps it. The page says the 293 B once and no VAT
// total; the e-invoice gives the franchise's VATEX code. A credit note of an
// invoice made before keeps that invoice's VAT, and switching the regime
// says what it changes.
TEST_F(ImpressionFe, LaFranchiseEnBaseEntiere)
{
    EXIGER_OUTIL("pdftotext");
    Regime("REEL_MENSUEL");
    TxPieceVente avant = Nouvelle("FACCLI", FClientFr);
    avant.Lignes = {Ligne(FPneu, 1, "100.00", "T20", "Pce")};
    const qint64 idAvant = Valider(avant);
    EXPECT_FALSE(TxTvas::ChangementDeRegime(QStringLiteral("REEL_MENSUEL"), QStringLiteral("FRANCHISE")).isEmpty());
    EXPECT_TRUE(TxTvas::ChangementDeRegime(QStringLiteral("REEL_MENSUEL"), QStringLiteral("SIMPLIFIE")).isEmpty());
    EXPECT_FALSE(TxTvas::ChangementDeRegime(QStringLiteral("FRANCHISE"), QStringLiteral("REEL_MENSUEL")).isEmpty());
    Regime("FRANCHISE");
    const QString franchise = QStringLiteral("TVA non applicable, article 293 B du CGI.");
    struct Cas {
        const char* Nom;
        std::function<void(TxPieceVente&)> Poser;
        QStringList Codes; // the lines' codes once saved
        const char* Vatex;
    };
    const std::vector<Cas> cas = {
        {"20 %", [&](TxPieceVente& p) { p.Lignes = {Ligne(FPneu, 2, "48.90", "T20", "Pce")}; }, {QStringLiteral("FRANCHISE")},
         "VATEX-FR-FRANCHISE"},
        {"20 % et exonéré",
         [&](TxPieceVente& p) { p.Lignes = {Ligne(FPneu, 2, "48.90", "T20", "Pce"), Ligne(FMainOeuvre, 1, "62.00", "EXO", "h")}; },
         {QStringLiteral("FRANCHISE"), QStringLiteral("EXO")}, "VATEX-FR-FRANCHISE"},
        {"10 %, port et ligne libre",
         [&](TxPieceVente& p) {
             p.Lignes = {Ligne(FDiagnostic, 2, "35.00", "T10", "h")};
             p.PortHt = M("15.00");
             p.PortCodeTva = QStringLiteral("T20");
             p.Libres[0] = {QStringLiteral("Participation aux déchets"), 0, M("3.20"), QStringLiteral("T20"), 20};
         },
         {QStringLiteral("FRANCHISE")}, "VATEX-FR-FRANCHISE"},
    };
    TxFichiersFe fichiers;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxPieceVente p = Nouvelle("FACCLI", FClientFr);
        c.Poser(p);
        const qint64 id = Valider(p);
        const TxPieceVente lu = P::Charger(id);
        EXPECT_TRUE(lu.TotalTva.EstNul());
        EXPECT_EQ(lu.TotalTtc, lu.TotalHtNet);
        QStringList lus;
        for (const TxLigneVente& l : lu.Lignes)
            lus << l.CodeTva;
        EXPECT_EQ(lus, c.Codes);
        for (const QString* code : {&lu.PortCodeTva, &lu.Libres[0].CodeTva})
            EXPECT_EQ(*code, QStringLiteral("FRANCHISE"));
        const QString t = TextePdf(report::PdfDocument(QStringLiteral("FACTURE"), id, 0));
        EXPECT_EQ(t.count(franchise), 1) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Total TVA"))) << t.toStdString();
        const TxFePreparee r = Preparer(id);
        ASSERT_EQ(r.Facture.Tva.size(), 1);
        EXPECT_EQ(r.Facture.Tva[0].Categorie, u"E");
        EXPECT_EQ(r.Facture.Tva[0].CodeExoneration, QString::fromLatin1(c.Vatex));
        EXPECT_TRUE(r.Facture.TotalTva.EstNul());
        fichiers.Ajouter(QStringLiteral("franchise-%1").arg(fichiers.Cii.size()), r.Facture);
    }
    // A credit note of the invoice made before: its VAT, no 293 B.
    TxPieceVente avoir = P::Transformer(idAvant, QStringLiteral("AVOCLI"));
    avoir.DatePiece = DateDocuments();
    const qint64 idAvoir = Valider(avoir);
    const TxPieceVente lu = P::Charger(idAvoir);
    EXPECT_EQ(lu.Lignes.value(0).CodeTva, u"T20");
    EXPECT_EQ(lu.TotalTva, M("20.00"));
    const QString t = TextePdf(report::PdfDocument(QStringLiteral("AVOIR"), idAvoir, 0));
    EXPECT_FALSE(t.contains(franchise)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Total TVA"))) << t.toStdString();
    fichiers.Valider();
    Regime("REEL_MENSUEL");
}

// A deposit at the order's rates: the deposit invoice of a mixed-rate order
// has one line per rate in proportion, its VAT the order's split; a payment
// of another amount fits its lines; the final invoice deducts it and prints
// each rate's share, the e-invoices pass the rules. A single-rate order keeps
// one line, at its own rate.
TEST_F(ImpressionFe, LAcompteAuxTauxDeLaCommande)
{
    EXIGER_OUTIL("pdftotext");
    TxPieceVente cde = Nouvelle("CDECLI", FClientFr);
    cde.Lignes = {Ligne(FPneu, 1, "212.02", "T20", "Pce"), Ligne(FDiagnostic, 1, "49.00", "T10", "h")};
    cde.AcompteTaux = 30;
    const qint64 idCde = Valider(cde);
    EXPECT_EQ(P::Charger(idCde).Acompte, M("92.50"));

    TxPieceVente aco = P::Transformer(idCde, QStringLiteral("ACOCLI"));
    ASSERT_EQ(aco.Lignes.size(), 2);
    EXPECT_EQ(aco.Lignes[0].PrixUnitaireHt, M("63.61"));
    EXPECT_EQ(aco.Lignes[0].CodeTva, u"T20");
    EXPECT_EQ(aco.Lignes[1].PrixUnitaireHt, M("14.70"));
    EXPECT_EQ(aco.Lignes[1].CodeTva, u"T10");
    EXPECT_EQ(aco.TotalTva, M("14.19"));
    EXPECT_EQ(aco.TotalTtc, M("92.50"));

    // Paid 90,00: each rate's share of it, to the cent.
    TxPieceVente ajuste = aco;
    ASSERT_TRUE(P::AjusterAcompte(ajuste, M("90.00")));
    EXPECT_EQ(ajuste.NetAPayer, M("90.00"));
    ASSERT_EQ(ajuste.Lignes.size(), 2);
    EXPECT_GT(ajuste.Lignes[1].PrixUnitaireHt, M("14.00"));

    aco.DatePiece = DateDocuments();
    TxPaiementAcompte paiement;
    paiement.Montant = M("92.50");
    paiement.Moyen = QStringLiteral("VIR");
    const qint64 idAco = P::ValiderAcompte(aco, paiement);
    TxFichiersFe fichiers;
    fichiers.Ajouter(QStringLiteral("acompte"), Preparer(idAco).Facture);

    TxPieceVente f = P::Transformer(idCde, QStringLiteral("FACCLI"));
    f.DatePiece = DateDocuments();
    EXPECT_EQ(f.AcomptesFactures, M("92.50"));
    const QVector<TxVentilationTva> parts = P::VentilationAcomptesDeduits(f);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].Base, M("63.61"));
    EXPECT_EQ(parts[0].Tva, M("12.72"));
    EXPECT_EQ(parts[1].Base, M("14.70"));
    EXPECT_EQ(parts[1].Tva, M("1.47"));
    const qint64 idFacture = Valider(f);
    EXPECT_EQ(P::VentilationAcomptesDeduits(P::Charger(idFacture)).size(), 2) << "déduits une fois la facture numérotée";
    const QString t = TextePdf(report::PdfDocument(QStringLiteral("FACTURE"), idFacture, 0));
    for (const char* a : {"Acomptes déjà facturés", "dont TVA à 20 % : 12,72 sur 63,61 HT", "dont TVA à 10 % : 1,47 sur 14,70 HT"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(a))) << a << "\n" << t.toStdString();
    fichiers.Ajouter(QStringLiteral("facture"), Preparer(idFacture).Facture);
    fichiers.Valider();

    // A single-rate order at 10 %: one line, at 10 %.
    TxPieceVente dix = Nouvelle("CDECLI", FClientFr);
    dix.Lignes = {Ligne(FDiagnostic, 2, "35.00", "T10", "h")};
    dix.Acompte = M("33.00");
    const TxPieceVente un = P::Transformer(Valider(dix), QStringLiteral("ACOCLI"));
    ASSERT_EQ(un.Lignes.size(), 1);
    EXPECT_EQ(un.Lignes[0].CodeTva, u"T10");
    EXPECT_EQ(un.Lignes[0].PrixUnitaireHt, M("30.00"));
    EXPECT_EQ(un.TotalTtc, M("33.00"));
}

// The mentions agree with the page: « Pas d'escompte pour paiement anticipé »
// only without a cash discount, on paper and in the e-invoice's notes; the
// late-payment mentions stay.
TEST_F(ImpressionFe, LaMentionDEscompteSelonLeDocument)
{
    EXIGER_OUTIL("pdftotext");
    const QString sansEscompte = QStringLiteral("Pas d'escompte pour paiement anticipé.");
    for (const double escompte : {0.0, 2.0}) {
        SCOPED_TRACE(escompte);
        TxPieceVente p = Nouvelle("FACCLI", FClientFr);
        p.Lignes = {Ligne(FPneu, 2, "48.90", "T20", "Pce")};
        p.EscomptePied = escompte;
        const qint64 id = Valider(p);
        const QString t = TextePdf(report::PdfDocument(QStringLiteral("FACTURE"), id, 0));
        EXPECT_EQ(t.contains(sansEscompte), escompte == 0) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Indemnité forfaitaire pour frais de recouvrement"))) << t.toStdString();
        bool note = false, penalites = false;
        for (const auto& n : Preparer(id).Facture.Notes) {
            note = note || n.Texte == sansEscompte;
            penalites = penalites || n.Sujet == u"PMD";
        }
        EXPECT_EQ(note, escompte == 0);
        EXPECT_TRUE(penalites);
    }
}

// Every counted line printed: the mark « non imprimable » on a line with an
// amount leaves it on the page, as on the e-invoice; it hides a line at zero
// from both; the page adds up.
TEST_F(ImpressionFe, ChaqueLigneCompteeSImprime)
{
    EXIGER_OUTIL("pdftotext");
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    p.Lignes = {Ligne(FPneu, 2, "48.90", "T20", "Pce"), Ligne(FMainOeuvre, 4, "62.00", "T20", "h"),
                Ligne(FDiagnostic, 1, "0", "T20", "h")};
    p.Lignes[1].NonImprimable = true;
    p.Lignes[2].NonImprimable = true;
    p.RemisePied = 5;
    const qint64 id = Valider(p);
    const TxFePreparee r = Preparer(id);
    const TxPageTotaux page = LirePageTotaux(TextePdf(report::PdfDocument(QStringLiteral("FACTURE"), id, 0)));
    ASSERT_EQ(page.Lignes.size(), 2);
    ASSERT_EQ(r.Facture.Lignes.size(), 2);
    int64_t lignes = 0;
    for (qsizetype i = 0; i < page.Lignes.size(); ++i) {
        int64_t montant = 0;
        ASSERT_TRUE(CentimesImprimes(page.Lignes[i].last(), montant));
        EXPECT_EQ(montant, Centimes(r.Facture.Lignes[i].MontantNet));
        lignes += montant;
    }
    EXPECT_EQ(lignes, Centimes(r.Piece.TotalHtLignes));
    EXPECT_EQ(MontantDuPied(page, QStringLiteral("Total HT des lignes")), 34580);
}
