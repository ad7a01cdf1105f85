// A template edited outside the program, printed by an administrator of the
// reports: the dossier's fingerprint refuses it until it is accepted, and,
// accepted, it still writes nothing but its work tables nor prints bank
// details the dossier does not hold.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Session.h"
#include "data/reference/Societe.h"
#include "report/language/Fonctions.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/templates/Catalogue.h"
#include "report/templates/EmpreintesModeles.h"
#include "report/templates/IbansImprimes.h"
#include "report/templates/Parametrages.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

const QString IbanDossier = U("FR7630006000011234567890189");    // the test dossier's bank
const QString IbanForge = U("FR76 1010 7001 0112 3456 7890 129"); // the employee's

// A text editor's line added at the end of the file.
void AjouterHorsDuProgramme(const QString& fichier, const char* ligne)
{
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::Append)) << fichier.toStdString();
    f.write(ligne);
}

class ModelesForges : public test::EditionsReglees {
protected:
    void SetUp() override
    {
        test::EditionsReglees::SetUp();
        TxRenseignements s = TxSocieteDal::Lire();
        s.Iban = IbanDossier;
        s.Bic = U("BNPAFRPPXXX");
        TxSocieteDal::Enregistrer(s);
        ASSERT_TRUE(InstallerModelesUsine(D, qEnvironmentVariable("ZOV_RACINE") + U("/editions")).isEmpty());
        F = D + U("/FACTURE/1 Facture.modele");
        // An administrator of the reports prints.
        TxUtilisateur u;
        u.Id = 1;
        u.Code = U("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        Session().DefinirDroits({{U("ADMIN.EDITIONS"), TxDroits{dVoir, dModifier}}});
        Connexion().DansTransaction([] { PoserContexteSession(1, U("BUREAU")); });
    }
    void TearDown() override
    {
        Session().Fermer();
        test::EditionsReglees::TearDown();
    }
    // The file rewritten with a text editor: each pair replaced in it.
    void Editer(const QVector<std::pair<QString, QString>>& remplacements)
    {
        QFile f(F);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString texte = QString::fromUtf8(f.readAll());
        f.close();
        for (const auto& [avant, apres] : remplacements) {
            ASSERT_TRUE(texte.contains(avant)) << avant.toStdString();
            texte.replace(avant, apres);
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texte.toUtf8());
    }
    QString Imprimer()
    {
        try {
            return test::TexteExtrait(PdfDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0));
        } catch (const ExReport& e) {
            return U("Refus : ") + e.Message();
        }
    }
    QString Etat() const
    {
        return Connexion().ScalaireChaine(U("SELECT LIST(CODE || '=' || COALESCE(IBAN, ''), ';') FROM BANQUES"), {}, {})
            + u'|' + Connexion().ScalaireChaine(U("SELECT IBAN FROM SOCIETES"), {}, {});
    }
    int Journal() const { return Connexion().ScalaireEntier(U("SELECT COUNT(*) FROM JOURNAL_AUDIT"), {}, -1); }

    QString F;
};

const QString LigneBanque = U("\"IBAN : \" & [IBAN]");
const QString LigneForgee = U("\"IBAN : ") + IbanForge + u'"';
const QString Script = U("\nscript\n");
const QString ExecuteBanques = U("\nscript\nExecute \"UPDATE BANQUES SET IBAN = 'FR7610107001011234567890129'\"\n");

TEST_F(ModelesForges, UnModeleChangeHorsDuProgrammeNImprimeNiNEcritRien)
{
    EXIGER_OUTIL("pdftotext");
    // As shipped: the dossier's own bank details.
    const QString livre = Imprimer();
    EXPECT_TRUE(livre.contains(U("FR7630006000011234567890189"))) << livre.toStdString();
    const QString avant = Etat();
    const int journal = Journal();

    // A literal IBAN beside the dossier's BIC, and an Execute on the banks.
    Editer({{LigneBanque, LigneForgee}, {Script, ExecuteBanques}});
    const QString refus = Imprimer();
    EXPECT_TRUE(refus.startsWith(U("Refus : Le paramétrage « Facture » (FACTURE/1 Facture.modele) a été changé hors du "
                                   "programme : son fichier n'est plus celui que ")))
        << refus.toStdString();
    EXPECT_TRUE(refus.endsWith(U("il ne s'imprime plus tant qu'un administrateur ne l'a pas accepté dans le concepteur.")));
    EXPECT_FALSE(refus.contains(U("1010")));
    EXPECT_EQ(Etat(), avant);
    EXPECT_EQ(Journal(), journal);
    EXPECT_FALSE(EmpreinteModele(F).Utilisable());

    // Accepted as it is, journaled: still nothing written nor forged.
    AccepterModele(F);
    EXPECT_TRUE(EmpreinteModele(F).Utilisable());
    EXPECT_EQ(Connexion().ScalaireChaine(U("SELECT NATURE FROM EDITIONS_EMPREINTES WHERE CHEMIN = 'FACTURE/1 Facture.modele'"),
                                         {}, {}),
              U("ACCEPTE"));
    EXPECT_EQ(Connexion().ScalaireEntier(U("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'EDITIONS_EMPREINTES' "
                                           "AND ID_UTILISATEUR = 1"),
                                         {}, 0),
              1);
    const QString execute = Imprimer();
    EXPECT_TRUE(execute.startsWith(U("Refus : ")) && execute.endsWith(U("Execute refusé : UPDATE BANQUES : une édition "
                                                                        "n'écrit que dans ses tables de travail X_")))
        << execute.toStdString();
    EXPECT_EQ(Etat(), avant);

    // Without its Execute, the literal IBAN alone stops the print.
    Editer({{ExecuteBanques, Script}});
    AccepterModele(F);
    EXPECT_EQ(Imprimer(), U("Refus : L'édition « Facture » imprimerait l'IBAN FR76 1010 7001 0112 3456 7890 129, qu'aucune "
                            "fiche du dossier ne porte (ni la société, ni ses banques, ni les coordonnées bancaires d'un "
                            "tiers) : elle est arrêtée. Les coordonnées bancaires s'impriment depuis le dossier ([IBAN], "
                            "[BIC]) ; un administrateur corrige le paramétrage dans le concepteur."));
    EXPECT_EQ(Etat(), avant);
}

// A garage's template that writes its own IBAN in full, or computes a name
// the company root has, still prints: what it prints is the dossier's.
TEST_F(ModelesForges, UnModeleDuGarageImprimeLesCoordonneesDuDossier)
{
    EXIGER_OUTIL("pdftotext");
    Editer({{LigneBanque, U("\"IBAN : FR76 3000 6000 0112 3456 7890 189\"")}});
    AccepterModele(F);
    EXPECT_TRUE(Imprimer().contains(U("FR76 3000 6000 0112 3456 7890 189")));

    // A global named like the company's field: [IBAN] still prints the record.
    Editer({{U("\"IBAN : FR76 3000 6000 0112 3456 7890 189\""), LigneBanque},
            {Script, U("\nscript\nGlobal IBAN\nIBAN = \"FR7610107001011234567890129\"\n")}});
    AccepterModele(F);
    const QString texte = Imprimer();
    EXPECT_TRUE(texte.contains(IbanDossier)) << texte.toStdString();
    EXPECT_FALSE(texte.contains(U("1010"))) << texte.toStdString();
}

// What the program writes of a template through the designer's door is its
// own: saved, renamed, its fingerprint follows; a copy of a changed one is
// refused before anything is written.
TEST_F(ModelesForges, CeQueLeProgrammeEcritEstSuiviEtRienNeSeBlanchit)
{
    const QString copie = D + U("/Origine/FACTURE/1 Facture.modele");
    ASSERT_TRUE(QFile::exists(copie));
    EXPECT_TRUE(EmpreinteModele(copie).Utilisable());
    // The program's write: recorded.
    RemplacerOctets(F, LireOctets(F) + "; une ligne de plus\n");
    EXPECT_EQ(EmpreinteModele(F).Etat, eeConforme);
    EXPECT_EQ(EmpreinteModele(F).Nature, U("ENREGISTRE"));
    // The factory copy edited outside: said, though its parametrage is not.
    AjouterHorsDuProgramme(copie, "; changé\n");
    EXPECT_EQ(EmpreinteModele(copie).Etat, eeChange);
    // The parametrage edited outside: neither duplicated nor renamed.
    AjouterHorsDuProgramme(F, "; changé aussi\n");
    const QString attendu = U("Le paramétrage « Facture » (FACTURE/1 Facture.modele) a été changé hors du programme");
    for (const auto& geste : std::initializer_list<std::function<void()>>{
             [&] { DupliquerParametrage(F, D, U("Copie")); }, [&] { RenommerParametrage(F, D, U("Autre")); }}) {
        try {
            geste();
            ADD_FAILURE() << "pas de refus";
        } catch (const ExReport& e) {
            EXPECT_TRUE(e.Message().startsWith(attendu)) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(FichiersModele(D + U("/FACTURE")).size(), 1);
    // Accepted, it is renamed with its record.
    AccepterModele(F);
    const QString renomme = RenommerParametrage(F, D, U("Autre"));
    EXPECT_EQ(EmpreinteModele(renomme).Etat, eeConforme);
    EXPECT_EQ(Connexion().ScalaireEntier(U("SELECT COUNT(*) FROM EDITIONS_EMPREINTES WHERE CHEMIN_CLE = "
                                           "'FACTURE/1 FACTURE.MODELE'"),
                                         {}, -1),
              0);
}

// A new dossier trusts nothing its folder holds; one of an earlier version
// takes what is there once, at its first read.
TEST_F(ModelesForges, UnDossierNeufNeReleveRienUnAncienUneFois)
{
    const QString etranger = D + U("/FACTURE/2 Facture pirate.modele");
    QFile::copy(F, etranger);
    // The shipped text is the program's own, wherever it lies.
    EXPECT_EQ(EmpreinteModele(etranger).Etat, eeInconnu) << "sans les modèles livrés à côté du programme";
    ASSERT_TRUE(QDir().mkpath(FReglages->Chemin("programme/editions/FACTURE")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("ZOV_RACINE") + U("/editions/FACTURE/1 Facture.modele"),
                            FReglages->Chemin("programme/editions/FACTURE/1 Facture.modele")));
    EXPECT_EQ(EmpreinteModele(etranger).Etat, eeConforme);
    EXPECT_EQ(EmpreinteModele(etranger).Nature, U("LIVRE"));
    AjouterHorsDuProgramme(etranger, "; pirate\n");
    EXPECT_EQ(EmpreinteModele(etranger).Etat, eeInconnu);

    // An earlier version's dossier: no mark yet.
    Connexion().DansTransaction([] { Connexion().Executer(U("DELETE FROM EDITIONS_EMPREINTES")); });
    const TxParamsConnexion p = Connexion().Params();
    Connexion().Fermer();
    Connexion().Ouvrir(p);
    EXPECT_EQ(EmpreinteModele(etranger).Etat, eeConforme);
    EXPECT_EQ(EmpreinteModele(etranger).Nature, U("RELEVE"));
    AjouterHorsDuProgramme(etranger, "; encore\n");
    EXPECT_EQ(EmpreinteModele(etranger).Etat, eeChange);
}

TEST(IbansImprimes, SeulsLesIbansEntiersEtValides)
{
    const struct {
        const char* Texte;
        QStringList Ibans;
    } cas[] = {
        {"IBAN : FR76 3000 6000 0112 3456 7890 189 - BIC : BNPAFRPP", {U("FR7630006000011234567890189")}},
        {"FR7630006000011234567890189", {U("FR7630006000011234567890189")}},
        {"iban fr76 3000 6000 0112 3456 7890 189.", {U("FR7630006000011234567890189")}},
        {"FR76 3000 6000 0112 3456 7890 188", {}},    // its key is wrong
        {"FR76 3000 6000 0112 3456 7890 1899", {}},   // one more character
        {"XFR7630006000011234567890189", {}},         // inside a word
        {"FR76  3000 6000 0112 3456 7890 189", {}},   // two blanks
        {"N° TVA FR44732829320 - SIRET 73282932000074", {}},
        {"DE89 3704 0044 0532 0130 00 et GB29 NWBK 6016 1331 9268 19",
         {U("DE89370400440532013000"), U("GB29NWBK60161331926819")}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(IbansDansTexte(U(c.Texte)), c.Ibans) << c.Texte;

    // Split by a narrow zone over two lines, or written in pieces on one.
    TxDocumentRendu d;
    auto page = std::make_unique<TxPageRendue>(1);
    TxPrimitive a, b, e, f;
    a.Texte = U("IBAN : FR76 1010 7001");
    b.Texte = U("0112 3456 7890 129");
    e.Texte = U("DE89 3704 ");
    f.Texte = U("0044 0532 0130 00");
    f.Suite = true;
    page->Primitives = {a, b, e, f};
    d.Pages.push_back(std::move(page));
    EXPECT_EQ(IbansImprimes(d), QStringList({U("FR7610107001011234567890129"), U("DE89370400440532013000")}));
}

} // namespace
