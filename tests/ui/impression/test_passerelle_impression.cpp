// Print requests of the screens reach the preview through the gateway.
#include "einvoice/FacturXPdf.h"
#include "einvoice/FluxFacture.h"
#include "report/language/Valeur.h"
#include "report/output/AssemblageFacturX.h"
#include "report/templates/Destinations.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/FenetresEdition.h"
#include "ui/impression/PasserelleImpression.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Fixture that stands in for the preview window. Its xRappelApercu counts the calls and keeps a
// copy of the last context, so a test can inspect what ImprimerListe handed over once the call has
// returned.
class ImprimerListeEssai : public test::JeuEditions {
protected:
    void SetUp() override
    {
        test::JeuEditions::SetUp();
        FReglages = std::make_unique<test::TxReglagesEssai>();
        D = FReglages->Modeles();
        xRappelApercu = [this](const TxContexteEdition& c) {
            ++Apercus;
            Contexte = c;
        };
    }
    void TearDown() override
    {
        // The callback captures this fixture. Left in place, a print in a later test would write
        // into a destroyed object.
        xRappelApercu = nullptr;
        // Lets go of the context, with the Source it holds, while the settings and the base
        // fixture still exist.
        Contexte = {};
        FReglages.reset();
        test::JeuEditions::TearDown();
    }
    // Writes a minimal model at D/type/nom and returns its path. Poser("CLIENTS", "1
    // Essai.modele") gives D/CLIENTS/1 Essai.modele, whose second line reads "type CLIENTS". The
    // number and the label are the same in each model, so two models of one type differ by path
    // alone. The local QFile closes on return, which flushes the text before the caller prints.
    QString Poser(const char* type, const char* nom)
    {
        const QString f = D + U("/%1/%2").arg(U(type), U(nom));
        QDir().mkpath(QFileInfo(f).path());
        QFile fichier(f);
        EXPECT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(QStringLiteral("modele\n  type %1\n  numero 1\n  libelle \"Essai\"\nfin\nbloc B\n  hauteur 5\nfin\n"
                                     "script\nImprimer B\nfin\n")
                          .arg(U(type))
                          .toUtf8());
        return f;
    }
    std::unique_ptr<test::TxReglagesEssai> FReglages;
    QString D;
    int Apercus = 0;
    TxContexteEdition Contexte;
};

// The question box of the prints and of the designer says « Oui » and « Non », no « & » shown.
TEST(QuestionEdition, OuiEtNonSansEsperluette)
{
    QStringList boutons;
    // Replaces the modal display: the labels are read from the dialog while it exists, then mrNo
    // is returned, which must come back as false.
    SurMontrerModal = [&](QDialog* d) {
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            boutons << b->Libelle();
        return int(mrNo);
    };
    EXPECT_FALSE(DemanderConfirmation(TxPhrase::DuProgramme(U("Revenir à cette version ?")), U("Revenir à une version"), true, sqQuestion));
    // The hook refers to the local list of labels, so it is removed before the test ends.
    SurMontrerModal = nullptr;
    // Sorting makes the check independent of the order in which the buttons are found; the exact
    // comparison still rejects a third button.
    boutons.sort();
    EXPECT_EQ(boutons, (QStringList{U("Non"), U("Oui")}));
}

TEST_F(ImprimerListeEssai, RemiseDeCheques)
{
    Poser("REMISE", "1 Essai.modele");
    TxDemandeImpression d;
    d.TypeEdition = U("REMISE");
    d.LibelleType = U("Remise de chèques");
    d.Titre = U("Bordereau de remise de chèques");
    d.Document = QString::number(FRemise);
    ImprimerListe(d);
    ASSERT_EQ(Apercus, 1);
    // Stops here on a missing source, since the next lines dereference it.
    ASSERT_TRUE(Contexte.Source);
    EXPECT_TRUE(Contexte.Source->Racine(U("Remise")));
    EXPECT_EQ(Contexte.Source->Racine(U("Remise"))->Valeur(U("Banque")).EnTexte(), U("Banque du port"));
    EXPECT_EQ(Contexte.LibelleTypeEdition, U("Remise de chèques"));
}

TEST_F(ImprimerListeEssai, ListeCouranteEtSesLibelles)
{
    Poser("CLIENTS", "1 Essai.modele");
    TxDemandeImpression d;
    d.TypeEdition = U("CLIENTS");
    d.Sql = U("SELECT CODE, NOM FROM V_CLIENTS");
    // One FIELD=label pair per line.
    d.NomsEnClair = U("CODE=Code client\nNOM=Nom");
    ImprimerListe(d);
    ASSERT_EQ(Apercus, 1);
    EXPECT_EQ(Contexte.Source->NomEnClair(U("LISTE_COURANTE"), U("CODE")), U("Code client"));
    EXPECT_GE(Contexte.Source->ListeCourante({})->Nombre(), 2);
}

TEST_F(ImprimerListeEssai, LeModeleDeLaDemande)
{
    // Two models share the type, so a gateway that took the first one it found would fail the
    // comparison of paths.
    Poser("TRAIT_LIBRE", "1 Essai.modele");
    const QString autre = Poser("TRAIT_LIBRE", "2 Autre.modele");
    TxDemandeImpression d;
    d.TypeEdition = U("TRAIT_LIBRE");
    d.Modele = autre;
    ImprimerListe(d);
    EXPECT_EQ(Contexte.FichierModele, autre);
}

TEST_F(ImprimerListeEssai, SansFenetreDApercu)
{
    Poser("CLIENTS", "1 Essai.modele");
    xRappelApercu = nullptr;
    TxDemandeImpression d;
    d.TypeEdition = U("CLIENTS");
    try {
        ImprimerListe(d);
        // FAIL returns from the test and throws nothing, so the catch below cannot mistake it for
        // the expected refusal.
        FAIL();
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(),
                  U("L'aperçu n'est pas encore disponible : aucune fenêtre d'aperçu n'est posée (xRappelApercu)"));
    }
}

TEST_F(ImprimerListeEssai, InstallationDesCrochets)
{
    InstallerImpression();
    // Both hooks are checked after installing as well as after removal; otherwise hooks that were
    // empty from the start would pass.
    EXPECT_TRUE(SurImprimer);
    EXPECT_TRUE(xRappelImpression);
    RetirerImpression();
    EXPECT_FALSE(SurImprimer);
    EXPECT_FALSE(xRappelImpression);
}

} // namespace

namespace {

// Fixture for the whole invoice path: real models, the assembler and the print hooks are
// installed, and no preview callback is set.
class FacturXDeLaPasserelle : public test::JeuEditions {
protected:
    void SetUp() override
    {
        test::JeuEditions::SetUp();
        FReglages = std::make_unique<test::TxReglagesEssai>();
        // ZOV_RACINE must name the folder that holds editions. When it is unset the path becomes
        // /editions.
        InstallerModelesUsine(FReglages->Modeles(), qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
        InstallerAssembleurFacturX();
        InstallerImpression();
    }
    void TearDown() override
    {
        // The hooks and the assembler outlive the fixture object, so both are withdrawn before the
        // settings go.
        RetirerImpression();
        DefinirAssembleurFacturX(nullptr);
        FReglages.reset();
        test::JeuEditions::TearDown();
    }
    std::unique_ptr<test::TxReglagesEssai> FReglages;
};

TEST_F(FacturXDeLaPasserelle, UneFactureDonneSonFacturX)
{
    const qint64 id = FPieces.value(QStringLiteral("FACCLI"));
    const QByteArray pdf = TxFluxFactures::AssemblerFacturX(id, TxFluxFactures::Preparer(id));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The header alone proves little: qpdf checks the structure, then the list of attachments
    // shows that the XML is really embedded.
    EXPECT_EQ(test::VerifierQpdf(pdf), 0);
    EXPECT_TRUE(test::Poppler(QStringLiteral("pdfdetach"), {QStringLiteral("-list")}, pdf).contains(QStringLiteral("factur-x.xml")));
}

} // namespace
