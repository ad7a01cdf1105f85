// A dossier made by « Nouveau » from the model, with its reference rows and
// nothing added but the company and the documents: those VAT codes,
// countries and units carry an invoice for a German business through the
// official validators.
#include "core/Connexion.h"
#include "data/catalogue/Articles.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Clients.h"
#include "einvoice/CII.h"
#include "einvoice/Contexte.h"
#include "einvoice/Conversion.h"
#include "einvoice/Eligibilite.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/Factures.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Each test gets its own test root, a dossier created from the model and the shared connection
// opened on it. The clock and the totals and payment hooks live outside the fixture object, so
// TearDown has to undo them or they would reach the next test.
class DossierNeufFe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model has to be in place before CreerDossier runs. QFile::copy does not overwrite,
        // so a file already at that path fails here; the ASSERT then leaves SetUp and the test
        // body is skipped, though TearDown still runs.
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FRacine.Config().ModelePaquet()));
        const TxDossier d = TxConnexion::CreerDossier(QStringLiteral("NEUF"), QStringLiteral("Garage neuf"));
        Connexion().Ouvrir(TxConnexion::ParamsDossier(d.Chemin));
        // With the clock held at 31 March 2026, 10:00, the documents dated 10 March below lie in
        // the past whatever day the test runs.
        P::DefinirMaintenant(DateHeure::Depuis(2026, 3, 31, 10));
        P::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. The connection closes while FRacine still exists,
        // since members are destroyed after TearDown.
        RetirerAppuisPaiements();
        P::DefinirAppuisTotaux({});
        P::DefinirMaintenant(DateHeure());
        Connexion().Fermer();
    }

    static int32_t ClientAllemand()
    {
        TxFicheClient c = TxClients::Nouveau();
        c.Code = QStringLiteral("MUELLER");
        c.Statut = QStringLiteral("ENTREPRISE");
        c.AssujettiTva = true;
        c.NumeroTva = QStringLiteral("DE136695976");
        c.Adresses[0].Nom = QStringLiteral("Müller Autoteile GmbH");
        c.Adresses[0].Adresse = QStringLiteral("Hauptstraße 5");
        c.Adresses[0].CodePostal = QStringLiteral("10115");
        c.Adresses[0].Ville = QStringLiteral("Berlin");
        c.Adresses[0].Pays = QStringLiteral("DE");
        return TxClients::Enregistrer(c);
    }
    // Saves a new article as a side effect, then builds a line that points at it by its id. The
    // rate is looked up from the code by TauxDuCode and not passed in, so a wrong VAT rate would
    // show in the totals the test expects.
    static TxLigneVente Ligne(const char* code, const char* libelle, double quantite, const char* prix, const char* tva)
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QString::fromUtf8(libelle);
        a.UniteVente = a.UniteStockage = QStringLiteral("U");
        a.EquivStockageVente = 1;
        a.CodeTva = QString::fromLatin1(tva);
        a.GestionStock = false; // nothing in stock yet: the dossier refuses negative stock
        a.Actif = true;
        const int32_t id = TxArticles::Enregistrer(a);
        TxLigneVente l;
        l.IdArticle = id;
        l.Reference = a.Code;
        l.Libelle = a.Libelle;
        l.Quantite = quantite;
        l.Unite = QStringLiteral("U");
        l.PrixUnitaireHt = M(prix);
        l.CodeTva = a.CodeTva;
        l.TauxTva = P::TauxDuCode(l.CodeTva);
        return l;
    }

    RacineDeTest FRacine;
};

TEST_F(DossierNeufFe, FactureDUnDevisPourUnClientAllemandPasseLesValidateurs)
{
    PoserSocieteFe();
    const int32_t client = ClientAllemand();
    TxPieceVente devis = P::NouvellePourClient(client, QStringLiteral("DEVCLI"));
    devis.DatePiece = DateHeure::Depuis(2026, 3, 10);
    devis.Lignes = {Ligne("PNEU", "Pneu 205/55 R16", 4, "89.90", "N20"), Ligne("GUIDE", "Guide d'entretien", 1, "20.00", "R55")};
    devis.CalculerTotaux();
    const qint64 idDevis = P::EnregistrerValide(devis);

    // Transformer starts from the saved quote's id, which is why the quote is stored first. The
    // date is set before the totals are worked out again and the invoice is saved.
    TxPieceVente f = P::Transformer(idDevis, QStringLiteral("FACCLI"));
    f.DatePiece = DateHeure::Depuis(2026, 3, 10);
    f.CalculerTotaux();
    const qint64 id = P::EnregistrerValide(f);

    namespace Fe = TxFactureElectronique;
    // Read back by id, so that the conversion works on the stored invoice and not on the object
    // still in memory.
    const TxPieceVente piece = P::Charger(id);
    EXPECT_EQ(piece.TypePiece, u"FACCLI");
    EXPECT_EQ(piece.TotalTva, M("73.02")); // 359.60 × 20 % + 20.00 × 5.5 %
    const TxFeContexte contexte = Fe::Contexte(piece);
    const TxFacture facture = Fe::Convertir(piece, contexte);
    EXPECT_EQ(SansAvertissements(ControlerFacture(facture)), QStringList());
    // Other notes may remain in Manques; one about a category, an exemption code or a unit would
    // mean that a reference row did not convert.
    for (const QString& m : facture.Manques)
        EXPECT_FALSE(m.contains(QStringLiteral("catégorie")) || m.contains(QStringLiteral("VATEX")) || m.contains(QStringLiteral("unité")))
            << m.toStdString();
    ASSERT_EQ(facture.Tva.size(), 2);
    for (const auto& t : facture.Tva)
        EXPECT_EQ(t.Categorie, u"S");
    EXPECT_EQ(facture.Acheteur.NumeroTva, u"DE136695976");
    ASSERT_EQ(facture.Lignes.size(), 2);
    EXPECT_EQ(facture.Lignes[0].Unite, u"C62");

    QTemporaryDir dossier;
    ASSERT_TRUE(QDir(dossier.path()).mkpath(QStringLiteral("cii")));
    // ValiderRegles takes the folder and not the file, so the folder holds this one invoice and
    // nothing else.
    const QString chemin = dossier.filePath(QStringLiteral("cii/allemand.xml"));
    const QByteArray xml = EcrireCII(facture);
    QFile fichier(chemin);
    // The && keeps write from running on a file that did not open. The close that follows flushes
    // the bytes before the validators read the path.
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write(xml) == xml.size());
    fichier.close();
    ValiderSchema(En16931() + QStringLiteral("/cii/schema/D16B/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), {chemin});
    ValiderRegles(En16931() + QStringLiteral("/cii/xslt/EN16931-CII-validation.xslt"), dossier.filePath(QStringLiteral("cii")), 1);
}

} // namespace
