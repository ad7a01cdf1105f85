// A document of the test dossier to PDF and to Factur-X, and the contexts
// of print requests.
#include "report/output/AssemblageFacturX.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/language/Fonctions.h"
#include "report/preview/Passerelle.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Runs f and returns the message of the ExReport it throws, so that a test can compare the whole
// wording. When f ends normally the result is "(pas de refus)", which no expected message equals,
// so a refusal that did not happen fails the comparison. Other exception types are not caught
// here.
QString Refus(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ExReport& e) {
        return e.Message();
    }
    return U("(pas de refus)");
}

class Passerelle : public test::EditionsReglees {
protected:
    void TearDown() override
    {
        // The assembler is held outside the fixture, and the one a test installs captures that
        // test's locals by reference. It must be gone before another test runs, and
        // RefusAvantToutRendu expects none to be installed.
        DefinirAssembleurFacturX(nullptr);
        test::EditionsReglees::TearDown();
    }
    // Called by each test that needs it rather than from a SetUp: one test installs the delivered
    // models instead, and another needs the folder to have no FACTURE model at first.
    void PoserFacture()
    {
        test::TxReglagesEssai::Copier(test::FixtureEdition("facture-impression.modele"),
                                      D + U("/FACTURE/1 Facture.modele"));
    }
    // Reads the expected value through the report source itself, so the tests compare the PDF with
    // the data and not with copied literals. Each call creates a new source.
    QString Racine(const char* champ)
    {
        const auto source = TxSourceEditions::Creer();
        source->DeclarerDocument(Facture());
        return source->Racine(U("Facture"))->Valeur(U(champ)).EnTexte();
    }
    qint64 Facture() const { return FPieces.value(U("FACCLI")); }
};

TEST_F(Passerelle, PdfDocumentDeLaFacture)
{
    EXIGER_OUTIL("pdftotext");
    PoserFacture();
    const QByteArray pdf = PdfDocument(U("FACTURE"), Facture(), 0);
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    const QString texte = test::TexteExtrait(pdf);
    // contains("") is true for any text, so an empty title or client name would let the two checks
    // below pass without proving anything.
    ASSERT_FALSE(Racine("Titre").isEmpty());
    ASSERT_FALSE(Racine("ClientNom").isEmpty());
    EXPECT_TRUE(texte.contains(Racine("Titre"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(Racine("ClientNom"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(U("Net à payer")));
    const QString net = QString::number(Racine("NetAPayer").replace(u',', u'.').toDouble(), 'f', 2);
    EXPECT_TRUE(texte.contains(net) || texte.contains(QString(net).replace(u'.', u','))) << net.toStdString();
    // A variant that does not exist gives the first.
    EXPECT_EQ(test::TexteExtrait(PdfDocument(U("FACTURE"), Facture(), 5)), texte);
}

TEST_F(Passerelle, LaFactureLivreeAvecLeLogiciel)
{
    EXIGER_OUTIL("pdftotext");
    // ZOV_RACINE must be set in the environment; when it is not, the path shrinks to "/editions".
    ASSERT_TRUE(InstallerModelesUsine(D, qEnvironmentVariable("ZOV_RACINE") + U("/editions")).isEmpty());
    const QByteArray pdf = PdfDocument(U("FACTURE"), Facture(), 0);
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    const QString texte = test::TexteExtrait(pdf);
    EXPECT_TRUE(texte.contains(Racine("Titre"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(Racine("ClientNom")));
    EXPECT_TRUE(texte.contains(U("Net à payer")));
    EXPECT_TRUE(texte.contains(U("Page 1 / 1")));
    // Every line of the invoice, with its amounts.
    for (const char* ligne : {"Kit de distribution", "Courroie", "Main-d'œuvre carrosserie"})
        EXPECT_TRUE(texte.contains(U(ligne))) << ligne;
    EXPECT_TRUE(texte.contains(U("110,00")));
}

TEST_F(Passerelle, RefusAvantToutRendu)
{
    // The first three calls run while no model is in place, which shows the order of the checks:
    // here the missing model is what gets reported.
    EXPECT_EQ(Refus([&] { PdfDocument(U("FACTURE"), Facture(), 0); }), U("Aucun modèle du type FACTURE dans %1").arg(D));
    // The model is missing here too, yet the empty XML is reported, so PdfFacturX looks at the XML
    // before the model and the assembler.
    EXPECT_EQ(Refus([&] { PdfFacturX(U("FACTURE"), Facture(), {}, U("urn:x"), {}, 0); }),
              U("Factur-X : le XML de la facture est vide"));
    // With a non-empty XML the missing assembler is reported, still ahead of the missing model.
    EXPECT_EQ(Refus([&] { PdfFacturX(U("FACTURE"), Facture(), "<x/>", U("urn:x"), {}, 0); }),
              U("Factur-X : l'assemblage des factures n'est pas installé"));
    PoserFacture();
    // With the model in place only the document can be at fault. Id 0 means that none was given,
    // while an unknown id is reported as a document that is gone; the two messages must stay
    // distinct.
    EXPECT_EQ(Refus([&] { PdfDocument(U("FACTURE"), 0, 0); }), U("Aucun document à imprimer (type FACTURE)"));
    EXPECT_EQ(Refus([&] { PdfDocument(U("FACTURE"), 987654321, 0); }), U("Ce document n'existe plus."));
}

TEST_F(Passerelle, FacturXJointLeXmlDonne)
{
    EXIGER_OUTIL("pdfdetach");
    PoserFacture();
    int appels = 0;
    QString identifiantRecu;
    // Attaches the XML it receives to a PDF/A and counts its calls, so the test sees exactly what
    // PdfFacturX passes on.
    DefinirAssembleurFacturX([&](const TxDocumentRendu* document, const QString& images, const QByteArray& cii,
                                 const QString& identifiant, const TxIdentiteFacturX& identite) {
        ++appels;
        identifiantRecu = identifiant;
        TxOptionsPdfA o;
        o.Titre = identite.Titre;
        o.Joints.push_back({U("factur-x.xml"), U("text/xml"), U("Alternative"), U("Factur-X"), cii, {}});
        return PdfAEnOctets(document, images, o);
    });
    // The accented letter and the final newline make the byte comparison at the end sensitive to
    // any re-encoding or trimming.
    const QByteArray xml = "<?xml version=\"1.0\"?><rsm:CrossIndustryInvoice>é</rsm:CrossIndustryInvoice>\n";
    TxIdentiteFacturX identite;
    identite.Titre = U("Facture d'essai");
    const QByteArray pdf = PdfFacturX(U("FACTURE"), Facture(), xml, U("urn:cen.eu:en16931:2017"), identite, 0);
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(identifiantRecu, U("urn:cen.eu:en16931:2017"));
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    EXPECT_TRUE(test::Poppler(U("pdfdetach"), {U("-list")}, pdf).contains(U("factur-x.xml")));
    QTemporaryDir t;
    const QString chemin = test::Poser(t, U("f.pdf"), pdf);
    // pdfdetach numbers attachments from 1, so this extracts the single one joined above.
    const test::TxSortieOutil s =
        test::Lancer(U("pdfdetach"), {U("-save"), U("1"), U("-o"), t.filePath(U("x.xml")), chemin});
    ASSERT_EQ(s.Code, 0) << s.Erreur.toStdString();
    QFile f(t.filePath(U("x.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), xml);
}

TEST_F(Passerelle, ContexteDUneDemande)
{
    QDir().mkpath(D + U("/REMISE"));
    QFile f(D + U("/REMISE/1 Bordereau.modele"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("modele\n  type REMISE\n  numero 1\n  libelle \"Bordereau\"\nfin\nbloc B\n  hauteur 5\nfin\n"
            "script\nImprimer B\nfin\n");
    // Closing flushes the buffered text, without which ContexteDemande could read an incomplete
    // model.
    f.close();
    TxDemandeEdition remise;
    remise.TypeEdition = U("REMISE");
    remise.Document = QString::number(FRemise);
    // The request names no model, so the file has to be found from the type, in the REMISE folder
    // under D.
    const TxContexteEdition c = ContexteDemande(remise);
    ASSERT_TRUE(c.Source);
    EXPECT_TRUE(c.Source->Racine(U("Remise")));
    EXPECT_EQ(c.TypeEdition, U("REMISE"));
    EXPECT_EQ(c.LibelleTypeEdition, U("Remise de chèques"));
    EXPECT_TRUE(c.FichierModele.endsWith(U("/REMISE/1 Bordereau.modele")));
    EXPECT_EQ(c.DossierModeles, D);
    EXPECT_FALSE(c.RappelVoir);
    EXPECT_FALSE(c.RappelFormulaire);
    EXPECT_FALSE(c.TypesEdition.isEmpty());

    TxDemandeEdition liste;
    liste.TypeEdition = U("CLIENTS");
    liste.Sql = U("SELECT CODE, NOM FROM V_CLIENTS");
    // One "field=label" pair per line: CODE then reads as "Code client", and an empty field name
    // gives the label of the list itself.
    liste.NomsEnClair = U("CODE=Code client\nNOM=Nom du client");
    liste.Modele = D + U("/REMISE/1 Bordereau.modele");
    const TxContexteEdition l = ContexteDemande(liste);
    EXPECT_EQ(l.FichierModele, liste.Modele);
    EXPECT_EQ(l.Source->NomEnClair(U("LISTE_COURANTE"), U("CODE")), U("Code client"));
    EXPECT_EQ(l.Source->NomEnClair(U("LISTE_COURANTE"), {}), U("Liste courante"));
    // A model named explicitly but absent is refused with its path.
    liste.Modele = D + U("/absent.modele");
    EXPECT_EQ(Refus([&] { ContexteDemande(liste); }), U("Modèle introuvable : %1").arg(liste.Modele));
}

} // namespace
