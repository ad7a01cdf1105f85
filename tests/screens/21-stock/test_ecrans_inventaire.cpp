// The stock-taking screens on a copy of the model, through the real
// widgets: the list, and the form that prepares, counts, validates and
// cancels a stock-taking.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Inventaires.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/Inventaires.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include "core/FichierTableau.h"
#include "tests/support/Controles.h"
#include "ui/lists/Fichier.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the stock-taking views with dialogs, file choosers and closings replaced by hooks. Most
// tests build a form with AvecArticle, move it on to counting, type counts with Taper, then
// compare the recorded boxes, the form's copy and the database.
class EcransInventaire : public StockPieces {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    int FFermetures = 0;
    QString FChoisir; // the code the article chooser picks
    // The answer given to every dialog other than the mapping and the article chooser. It starts
    // as yes, so a test sets mrNo to stop at a question.
    int FReponse = mrYes;
    QString FCorrespondance; // "reference/quantity" columns the mapping dialog showed

    void SetUp() override
    {
        StockPieces::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Sorts dialogs into three kinds. The column mapping is noted and accepted, the article
        // chooser gets FChoisir, and the rest are recorded and answered with FReponse. The first
        // two leave nothing in FBoites, so its size counts messages and questions alone.
        SurMontrerModal = [this](QDialog* d) {
            if (d->objectName() == QLatin1String("ImportComptage")) {
                FCorrespondance = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Reference"))->Valeur() + u'/'
                                  + d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Quantite"))->Valeur();
                return int(mrOk);
            }
            // A dialog is taken for the article chooser when it holds a list named "Lignes". The
            // row is matched on its exact text.
            if (auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"))) {
                for (int i = 0; i < liste->count(); ++i)
                    if (liste->item(i)->text() == FChoisir)
                        liste->setCurrentRow(i);
                // Cancels when the list has no current row, for instance when it is empty.
                return liste->currentRow() >= 0 ? int(mrOk) : int(mrCancel);
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return FReponse;
        };
        SurFermerVue = [this](QObject*) { ++FFermetures; };
    }
    void TearDown() override
    {
        // The window is destroyed while the hooks are still in place, and the hooks are cleared
        // afterwards because they capture this fixture.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        // Tests set the two file hooks with lambdas that hold references to their local variables.
        // Those are gone once the test body ends, so the hooks must go too.
        SurDemanderFichierExport = nullptr;
        SurDemanderFichierOuvrir = nullptr;
        SurFermerVue = nullptr;
        Session().Fermer();
        // One test narrows the rights. Resetting them here covers the case where it stops on a
        // failed ASSERT.
        Session().DefinirDroits({});
        ForcerZoneDeTravail(QRect());
        StockPieces::TearDown();
    }
    // With an empty key the form opens on a new stock-taking, which isn't in the database until a
    // save. Each call replaces the window, and with it the form of an earlier call.
    TxVueFicheInventaire* Fiche(const QString& cle = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(980, 700);
        auto* f = new TxVueFicheInventaire;
        f->SetCle(QStringLiteral("STOCKS.INVENTAIRES.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Adds the article through the chooser, which also saves the new stock-taking if it has a
    // depot. The article must exist beforehand. FChoisir keeps the code, so a later AjouterArticle
    // picks the same article unless the test changes it.
    TxVueFicheInventaire* AvecArticle(const char* code)
    {
        TxVueFicheInventaire* f = Fiche();
        FChoisir = QString::fromLatin1(code);
        f->AjouterArticle();
        return f;
    }
    // Searches the boxes recorded since the last clear, joined into one text.
    bool Boite(const QString& texte) const { return FBoites.join(u'\n').contains(texte); }
    // Writes in the counted column, found by its name so that the tests don't depend on the column
    // order. The message is handed back after a success too, where it is expected to be empty.
    static bool Taper(TxVueFicheInventaire* f, int ligne, const QString& texte, QString* message = nullptr)
    {
        QString m;
        const bool ok = f->EcrireCellule(ligne, f->ColonneDe(QStringLiteral("CONSTATE")), texte, m);
        if (message)
            *message = m;
        return ok;
    }
};

TEST_F(EcransInventaire, UnPremierArticleEnregistreLInventaire)
{
    Article("VIS");
    // With no main depot, the new form has none to propose. Adding an article then stops at the
    // save, before anything is written.
    Ecrire(QStringLiteral("UPDATE DEPOTS SET PRINCIPAL = FALSE"));
    TxVueFicheInventaire* f = AvecArticle("VIS");
    EXPECT_TRUE(Boite(QStringLiteral("Choisissez le dépôt."))) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 0);
    // Once the depot is chosen, the same call goes through, as FChoisir still holds VIS.
    f->LsDepot()->ChoisirDonnee(D1);
    FBoites.clear();
    f->AjouterArticle();
    // The first article forces the save, because a line needs a stock-taking to belong to.
    ASSERT_TRUE(f->Inventaire().Existant) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->EtiEtat()->Texte(), QStringLiteral("%1 en préparation : 1 ligne. Les articles de la liste sont bloqués "
                                                    "dans le dépôt D1. Passez au comptage pour saisir.")
                                         .arg(f->Inventaire().Numero));
    EXPECT_FALSE(f->LsDepot()->isEnabled()) << "a line fixes the depot";
}

TEST_F(EcransInventaire, LesArticlesDejaPris)
{
    Article("VIS");
    Article("ECROU");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    // FChoisir is still VIS, so this asks for the same article a second time.
    f->AjouterArticle();
    EXPECT_TRUE(Boite(QStringLiteral("VIS est déjà dans cet inventaire.")));
    // ECROU in another stock-taking in progress of the depot.
    TxInventaire autre = TxInventaires::Nouveau();
    autre.IdDepot = D1;
    // Saved before the article is added, since the next call needs its identifier.
    TxInventaires::Enregistrer(autre);
    // Compte returns the single number a query gives, so it serves here to read an identifier, not
    // a count.
    TxInventaires::AjouterArticle(autre.Id, Compte(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'ECROU'")));
    FBoites.clear();
    FChoisir = QStringLiteral("ECROU");
    f->AjouterArticle();
    EXPECT_TRUE(Boite(QStringLiteral("ECROU est déjà dans un autre inventaire en cours de ce dépôt.")));
    FBoites.clear();
    // Adding everything skips what is already held: VIS by this stock-taking and ECROU by the
    // other one. That leaves 0 lines to add, and no error.
    f->AjouterTout();
    EXPECT_TRUE(Boite(QStringLiteral("0 ligne ajoutée."))) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Inventaire().Lignes.size(), 1);
}

// A refusal the import meets names the article by its code as it is
// written, after the sentence that says what did not happen.
TEST_F(EcransInventaire, LeRefusDUnImportGardeLeCodeDeLArticle)
{
    Article("VIS");
    Article("A2");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    ASSERT_TRUE(f->Inventaire().Existant) << FBoites.join(u'\n').toStdString();
    TxInventaire autre = TxInventaires::Nouveau();
    // The other stock-taking takes A2 in the same depot, so the import can't add it here.
    autre.IdDepot = D1;
    TxInventaires::Enregistrer(autre);
    TxInventaires::AjouterArticle(autre.Id, Compte(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'A2'")));
    QTemporaryDir dossier;
    const QString csv = QDir(dossier.path()).filePath(QStringLiteral("compte.csv"));
    QFile fichier(csv);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The first line carries the titles by which the import finds its columns. VIS could be
    // counted, A2 is the one that fails.
    fichier.write(QStringLiteral("Référence;Quantité comptée\r\nVIS;5\r\nA2;3\r\n").toUtf8());
    // Closing writes out what is still buffered, so the import reads the whole file.
    fichier.close();
    // Stands in for the file chooser: the path goes back through the reference, and true means a
    // file was chosen.
    SurDemanderFichierOuvrir = [&](QWidget*, const QString&, const QString&, QString& choisi) {
        choisi = csv;
        return true;
    };
    FBoites.clear();
    f->ImporterComptage();
    // The reason joined after the colon begins in lower case in other refusals, such as "un
    // inventaire validé" in LaListe. A reason that begins with an article code must keep its
    // capital: "A2", not "a2".
    EXPECT_TRUE(Boite(QStringLiteral("L'import du comptage n'a pas abouti : A2 est déjà dans un autre inventaire en cours de "
                                     "ce dépôt.")))
        << FBoites.join(u'\n').toStdString();
}

TEST_F(EcransInventaire, LeComptage)
{
    const int32_t vis = Article("VIS");
    const int32_t s = Article("MOTEUR", "SERIALISE");
    Entrer(vis, D1, 5);
    // A serialised article comes in one unit per serial number, so its line can be counted as 0 or
    // 1 and nothing else.
    Entrer(s, D1, 1, {}, QStringLiteral("SN1"));
    TxVueFicheInventaire* f = AvecArticle("VIS");
    FChoisir = QStringLiteral("MOTEUR");
    f->AjouterArticle();
    ASSERT_EQ(f->Inventaire().Lignes.size(), 2);
    // The order of the two lines isn't assumed: the index of VIS is looked up and the other line
    // is 1 minus it.
    const int ligneVis = f->Inventaire().Lignes[0].CodeArticle == QLatin1String("VIS") ? 0 : 1;
    const int ligneSerie = 1 - ligneVis;
    QString m;
    // During preparation the table is read-only, and writing a cell directly is refused as well,
    // with its reason.
    EXPECT_TRUE(f->TabLignes()->LectureSeule());
    EXPECT_FALSE(Taper(f, ligneVis, QStringLiteral("3"), &m));
    EXPECT_EQ(m, QStringLiteral("Le constaté se saisit une fois l'inventaire passé au comptage."));
    f->PasserAuComptage();
    EXPECT_FALSE(f->TabLignes()->LectureSeule());
    // Moving on to counting also puts the cursor in the column to fill.
    EXPECT_EQ(f->TabLignes()->ColonneCourante(), f->ColonneDe(QStringLiteral("CONSTATE")));
    // The cases follow one another on the same lines. Point and comma both mark decimals, so
    // "1.000" is 1 and not a thousand, while a space separates thousands. A refused text keeps the
    // last count: 1250.5 survives "-2" and "abc", and the serial line stays at 0.
    const struct {
        int Ligne;
        const char* Texte;
        bool Ok;
        double Constate;
        const char* Message;
    } cas[] = {
        {ligneVis, "1.000", true, 1, ""},
        {ligneVis, "1,000", true, 1, ""},
        {ligneVis, "1 250,5", true, 1250.5, ""},
        {ligneVis, "-2", false, 1250.5, "Une quantité constatée n'est pas négative."},
        {ligneVis, "abc", false, 1250.5, "Un nombre est attendu."},
        {ligneSerie, "2", false, 0, "Un exemplaire est présent (1) ou absent (0)."},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Taper(f, c.Ligne, QString::fromUtf8(c.Texte), &m), c.Ok) << c.Texte;
        EXPECT_EQ(m, QString::fromUtf8(c.Message)) << c.Texte;
        EXPECT_DOUBLE_EQ(f->Inventaire().Lignes[c.Ligne].Constate, c.Constate) << c.Texte;
    }
    // The only entry tried on the serialised line was refused, so that line is still uncounted and
    // validation stays closed.
    EXPECT_FALSE(f->BtValider()->isEnabled()) << "a line is left to count";
    ASSERT_TRUE(Taper(f, ligneSerie, QStringLiteral("1")));
    EXPECT_TRUE(f->BtValider()->isEnabled());
    // An emptied cell uncounts the line and clears its time.
    ASSERT_TRUE(Taper(f, ligneVis, QString()));
    // Whether a line is counted is held apart from its quantity. Zero is a real count, and an
    // empty cell is no count.
    EXPECT_FALSE(f->Inventaire().Lignes[ligneVis].Compte);
    EXPECT_TRUE(f->Inventaire().Lignes[ligneVis].DateComptage.EstVide());
    EXPECT_FALSE(f->BtValider()->isEnabled());
}

TEST_F(EcransInventaire, LaValidationPoseLesEcarts)
{
    const int32_t a = Article("VIS");
    const int32_t b = Article("ECROU");
    // Both articles start at 5. Counting 6 and 4 then gives one surplus and one shortage of the
    // same size.
    Entrer(a, D1, 5);
    Entrer(b, D1, 5);
    TxVueFicheInventaire* f = AvecArticle("VIS");
    FChoisir = QStringLiteral("ECROU");
    f->AjouterArticle();
    f->PasserAuComptage();
    ASSERT_TRUE(Taper(f, 0, QStringLiteral("6")));
    ASSERT_TRUE(Taper(f, 1, QStringLiteral("4")));
    ASSERT_TRUE(f->BtValider()->isEnabled());
    // Uncounted meanwhile elsewhere: told, nothing validated.
    Ecrire(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = NULL, DATE_COMPTAGE = NULL WHERE ID_LIGNE = ?"),
           {qlonglong(f->Inventaire().Lignes[1].Id)});
    // The form still shows the second line as counted. Validation has to check the lines in the
    // database, and finds the one just cleared there.
    f->ValiderInventaire();
    EXPECT_TRUE(Boite(QStringLiteral("1 ligne n'est pas encore comptée."))) << FBoites.join(u'\n').toStdString();
    // Typing the count again puts it back in the database, so the next attempt goes through.
    ASSERT_TRUE(Taper(f, 1, QStringLiteral("4")));
    FBoites.clear();
    f->ValiderInventaire();
    EXPECT_TRUE(Boite(QStringLiteral("Valider l'inventaire %1 ?").arg(f->Inventaire().Numero)));
    EXPECT_EQ(f->Inventaire().Etat, QStringLiteral("VALIDE"));
    // One movement per line with a difference: +1 for ECROU and -1 for VIS.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'INVENT'")), 2);
    // Lines in article code order: ECROU counted 6, VIS 4.
    EXPECT_DOUBLE_EQ(Physique(b, D1), 6);
    EXPECT_DOUBLE_EQ(Physique(a, D1), 4);
    // After validation the state text ends with the summary of differences, in the company's
    // currency.
    EXPECT_TRUE(f->EtiEtat()->Texte().endsWith(ResumeEcarts(f->Inventaire(), Session().Societe().Devise)))
        << f->EtiEtat()->Texte().toStdString();
    // One unit more and one less, each worth 2,00, cancel out in the net amount.
    EXPECT_TRUE(ResumeEcarts(f->Inventaire(), QStringLiteral("EUR")) ==(
        QStringLiteral(" Écarts : 1 en plus (2,00 EUR), 1 en moins (-2,00 EUR), net 0,00 EUR.")))
        << ResumeEcarts(f->Inventaire(), QStringLiteral("EUR")).toStdString();
    EXPECT_EQ(FFermetures, 1) << "unset after-validation choice: the form closes";

    // Cancelled after validation: its movements are cancelled.
    FBoites.clear();
    f->AnnulerInventaire();
    EXPECT_TRUE(Boite(QStringLiteral("Annuler l'inventaire %1 ? Ses mouvements d'écart passent à l'état annulé et le stock "
                                     "est recalculé. Rien n'est effacé.")
                          .arg(f->Inventaire().Numero)));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'INVENT' AND ETAT = "
                                    "'VALIDE'")),
              0);
    // With its -1 movement cancelled, VIS goes back from 4 to the 5 it had before the
    // stock-taking.
    EXPECT_DOUBLE_EQ(Physique(a, D1), 5);
}

TEST_F(EcransInventaire, AbandonnerSupprimerLiberer)
{
    const int32_t huile = ArticleLot("HUILE");
    // Two batches of the same article in the depot make two lines in the stock-taking.
    Entrer(huile, D1, 3, QStringLiteral("L1"));
    Entrer(huile, D1, 2, QStringLiteral("L2"));
    Article("VIS");
    // Without line: deleted after the base question, the form closes.
    TxVueFicheInventaire* f = Fiche();
    f->LsDepot()->ChoisirDonnee(D1);
    // The form is marked as modified by hand, so that a stock-taking with a depot and no line gets
    // saved.
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer());
    const QString numero = f->Inventaire().Numero;
    // The same command acts according to the state. Without lines it deletes, with lines not yet
    // validated it abandons and keeps the document, and after validation it cancels the movements.
    f->AnnulerInventaire();
    EXPECT_TRUE(Boite(QStringLiteral("Supprimer définitivement %1 ?").arg(numero))) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 0);
    EXPECT_EQ(FFermetures, 1);
    // A two-batch article released: both lines go.
    f = AvecArticle("HUILE");
    ASSERT_EQ(f->Inventaire().Lignes.size(), 2);
    FChoisir = QStringLiteral("VIS");
    f->AjouterArticle();
    // The two HUILE lines stand together. If the first line isn't HUILE it is VIS, and HUILE fills
    // rows 1 and 2, so row 2 is right in that case.
    const int ligne = f->Inventaire().Lignes[0].CodeArticle == QLatin1String("HUILE") ? 0 : 2;
    f->TabLignes()->AllerA(ligne, 0, false);
    // Releasing works on the article, not on the current row alone: both batches leave and the VIS
    // line remains.
    f->LibererArticle();
    EXPECT_EQ(f->TabLignes()->MessageCourant(), QStringLiteral("HUILE libéré : 2 lignes retirées."));
    EXPECT_EQ(f->Inventaire().Lignes.size(), 1);
    // With lines: abandoned, the form stays open and read-only.
    FBoites.clear();
    f->AnnulerInventaire();
    EXPECT_TRUE(Boite(QStringLiteral("Abandonner l'inventaire %1 ? Rien n'a été écrit dans le stock ; ses articles sont "
                                     "libérés.")
                          .arg(f->Inventaire().Numero)));
    EXPECT_EQ(f->Inventaire().Etat, QStringLiteral("ANNULE"));
    EXPECT_FALSE(f->BtArticle()->isEnabled());
    // Still 1, the closing counted for the deletion above. Abandoning has not closed this form.
    EXPECT_EQ(FFermetures, 1);
}

TEST_F(EcransInventaire, LaListe)
{
    Article("VIS");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    // The identifier is kept because the form is destroyed when the list takes its window.
    const int64_t premier = f->Inventaire().Id;
    f->PasserAuComptage();
    // VIS has no stock, so a count of 0 matches it. The line is counted all the same and
    // validation is possible.
    ASSERT_TRUE(Taper(f, 0, QStringLiteral("0")));
    f->ValiderInventaire();
    TxInventaire second = TxInventaires::Nouveau();
    second.IdDepot = D1;
    TxInventaires::Enregistrer(second);
    FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
    auto* v = new TxVueInventaires;
    v->SetCle(QStringLiteral("STOCKS.INVENTAIRES"));
    FFenetre->Montrer(v);
    v->Activer();
    ASSERT_EQ(v->Source()->NbLignes(), 2);
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("NUMERO")), second.Numero) << "newest first";
    FBoites.clear();
    // Checks that row 1 is the validated stock-taking before trying to delete it.
    ASSERT_EQ(v->Source()->Cle(1).toLongLong(), premier);
    v->Grille()->AllerA(1);
    // The confirmation is answered yes, so what stops the deletion is the rule on validated
    // documents, and the box gives that reason.
    v->SupprimerLigne();
    EXPECT_TRUE(Boite(QStringLiteral("La suppression de l'inventaire %1 n'a pas abouti : un inventaire validé ou annulé ne se "
                                     "supprime pas : il fait partie de l'histoire du stock. Un inventaire valide s'annule depuis "
                                     "sa fiche.")
                          .arg(v->Source()->Valeur(1, QStringLiteral("NUMERO")).trimmed())))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 2);
    // A stock-taking still in preparation and without lines can be deleted for good from the list.
    EXPECT_TRUE(v->SupprimerCle(QString::number(second.Id)));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 1);
}

TEST(ComptageExporte, FichierDuFormat)
{
    struct Cas {
        const char* choisi;
        int filtre;
        const char* ecrit;
        bool csv;
    };
    // Filter 0 stands for a workbook and 1 for CSV. A name that already ends in .csv or .xlsx wins
    // over the filter, whatever its case: "compte.CSV" with filter 0 stays CSV. Otherwise the
    // filter's extension is added, or takes the place of the last one: "a.b.ods" with filter 1
    // gives "a.b.csv".
    const Cas cas[] = {
        {"/t/compte.txt", 0, "/t/compte.xlsx", false}, {"/t/compte.txt", 1, "/t/compte.csv", true},
        {"/t/compte", 0, "/t/compte.xlsx", false},     {"/t/compte.CSV", 0, "/t/compte.CSV", true},
        {"/t/compte.xlsx", 1, "/t/compte.xlsx", false}, {"/t/a.b.ods", 1, "/t/a.b.csv", true},
    };
    for (const Cas& c : cas) {
        // Starts as the opposite of the expected value, so the check fails if the function doesn't
        // set it.
        bool csv = !c.csv;
        EXPECT_EQ(FichierDuFormat(QString::fromLatin1(c.choisi), c.filtre, csv), QString::fromLatin1(c.ecrit)) << c.choisi;
        EXPECT_EQ(csv, c.csv) << c.choisi;
    }
}

TEST_F(EcransInventaire, LExportDeLaFeuilleDeComptage)
{
    Article("VIS");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    ASSERT_TRUE(f->BtExporter()->isEnabled());
    QTemporaryDir dossier;
    QString choisi;
    int filtre = 0;
    QString titre;
    QString propose;
    // Captures by reference, so changing choisi or filtre later steers the next export without
    // setting the hook again.
    SurDemanderFichierExport = [&](QWidget*, const QString& t, const QString&, const QString& nom, QString& fichier,
                                   int& index) {
        titre = t;
        propose = nom;
        fichier = QDir(dossier.path()).filePath(choisi);
        index = filtre;
        return true;
    };
    // Neither .xlsx nor .csv, so filter 0 decides and the file becomes compte.xlsx.
    choisi = QStringLiteral("compte.txt");
    FBoites.clear();
    f->ExporterComptage();
    const QString xlsx = QDir(dossier.path()).filePath(QStringLiteral("compte.xlsx"));
    EXPECT_EQ(titre, QStringLiteral("Exporter le comptage de l'inventaire %1").arg(f->Inventaire().Numero));
    EXPECT_EQ(propose, QStringLiteral("Inventaire-") + f->Inventaire().Numero);
    ASSERT_TRUE(QFile::exists(xlsx));
    // Nothing may be left under the name that was typed.
    EXPECT_FALSE(QFile::exists(QDir(dossier.path()).filePath(choisi)));
    EXPECT_TRUE(Boite(QStringLiteral("1 ligne écrite dans compte.xlsx. Comptez dans le fichier, puis « Importer le "
                                     "comptage… » avec la référence et la quantité comptée.")))
        << FBoites.join(u'\n').toStdString();
    // Reads the workbook back with the program's own reader: the titles and one article line. The
    // reference is in column 0 and the quantity to fill in column 11.
    const TxTableauFichier lu = LireFichierTableau(xlsx);
    ASSERT_EQ(lu.NbLignes(), 2);
    EXPECT_EQ(lu.NbColonnes, 13);
    EXPECT_EQ(lu.Cellule(0, 0), QStringLiteral("Référence"));
    EXPECT_EQ(lu.Cellule(0, 11), QStringLiteral("Quantité comptée"));
    EXPECT_EQ(lu.Cellule(1, 0), QStringLiteral("VIS"));

    // The replaced name exists: No writes nothing.
    QFile::remove(xlsx);
    // The name chosen is compte.txt, so the file chooser can't know that compte.xlsx is about to
    // be replaced. The form itself has to ask.
    QFile ancien(xlsx);
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien");
    ancien.close();
    FReponse = mrNo;
    FBoites.clear();
    f->ExporterComptage();
    EXPECT_TRUE(Boite(QStringLiteral("Le fichier compte.xlsx existe déjà. Le remplacer ?")))
        << FBoites.join(u'\n').toStdString();
    // The old content must be intact after the answer No, which shows that the question comes
    // before any writing.
    ASSERT_TRUE(ancien.open(QIODevice::ReadOnly));
    EXPECT_EQ(ancien.readAll(), QByteArray("ancien"));
    ancien.close();
    // Back to yes for the exports that follow.
    FReponse = mrYes;

    choisi = QStringLiteral("compte.csv");
    f->ExporterComptage();
    QFile csv(QDir(dossier.path()).filePath(choisi));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(texte.contains(QStringLiteral("Référence;Désignation;Lot;"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("\nVIS;"))) << texte.toStdString();

    // Removes the "ancien" file, so that the last export makes a new workbook for the outside
    // reader.
    QFile::remove(xlsx);
    choisi = QStringLiteral("compte.txt");
    f->ExporterComptage();
    SurDemanderFichierExport = nullptr;
    const QString python = QStringLiteral("/usr/bin/python3");
    // What follows needs Python with openpyxl, so its import is tried first.
    EXIGER_CONTROLE(QProcess::execute(python, {"-c", "import openpyxl"}) == 0, "python3-openpyxl");
    QProcess p;
    // A reader independent of the program opens the sheet by its name, then prints the titles
    // joined by ';' and the number of lines under them. The join fails if a title isn't text.
    p.start(python, {"-c", "import sys, openpyxl\nf = openpyxl.load_workbook(sys.argv[1])['Comptage']\n"
                           "print(';'.join(c.value for c in f[1]))\nprint(f.max_row - 1)",
                     xlsx});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList sortie = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    // Two printed lines, and the last line break adds an empty element, hence at least 2.
    ASSERT_GE(sortie.size(), 2);
    EXPECT_EQ(sortie[0].split(u';').size(), 13);
    EXPECT_EQ(sortie[1], QStringLiteral("1"));
}

// The exported workbook, filled by a spreadsheet program (here openpyxl, which
// writes the counts as numbers), comes back through the import: each count
// lands on its line.
TEST_F(EcransInventaire, LAllerRetourDuClasseur)
{
    Article("VIS");
    Article("ECROU");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    FChoisir = QStringLiteral("ECROU");
    f->AjouterArticle();
    ASSERT_EQ(f->Inventaire().Lignes.size(), 2);
    QTemporaryDir dossier;
    const QString xlsx = QDir(dossier.path()).filePath(QStringLiteral("compte.xlsx"));
    // Answers for the export chooser with a fixed path. Index 0 asks for a workbook.
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& fichier, int& index) {
        fichier = xlsx;
        index = 0;
        return true;
    };
    FBoites.clear();
    f->ExporterComptage();
    EXPECT_TRUE(Boite(QStringLiteral("2 lignes écrites dans"))) << FBoites.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(xlsx));

    const QString python = QStringLiteral("/usr/bin/python3");
    EXIGER_CONTROLE(QProcess::execute(python, {"-c", "import openpyxl"}) == 0, "python3-openpyxl");
    QProcess p;
    // Finds both columns by their titles and each count by the reference on the row, so the order
    // of the lines doesn't matter. It writes 7 for VIS and 2.5 for ECROU as numbers, saves over
    // the same file and prints the number of lines filled.
    p.start(python, {"-c", "import sys, openpyxl\n"
                           "c = openpyxl.load_workbook(sys.argv[1])\n"
                           "f = c['Comptage']\n"
                           "titres = [x.value for x in f[1]]\n"
                           "ref = titres.index('Référence') + 1\n"
                           "qte = titres.index('Quantité comptée') + 1\n"
                           "comptes = {'VIS': 7, 'ECROU': 2.5}\n"
                           "for r in range(2, f.max_row + 1):\n"
                           "    f.cell(row=r, column=qte, value=comptes[f.cell(row=r, column=ref).value])\n"
                           "c.save(sys.argv[1])\n"
                           "print(f.max_row - 1)",
                     {xlsx}});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Without a filled workbook the import would prove nothing, so the test stops here if the
    // script fails.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("2"));

    SurDemanderFichierOuvrir = [&](QWidget*, const QString&, const QString&, QString& choisi) {
        choisi = xlsx;
        return true;
    };
    // The import ends by offering to validate. No keeps the stock-taking open, so that its counts
    // can be checked.
    FReponse = mrNo;
    FBoites.clear();
    f->ImporterComptage();
    // Indexes start at 0: the reference is in the first column, the counted quantity in the
    // twelfth.
    EXPECT_EQ(FCorrespondance, QStringLiteral("0/11")) << "every column found by its title";
    // The form was still in preparation, so the import itself has moved it on to counting.
    EXPECT_EQ(f->Inventaire().Etat, QStringLiteral("COMPTAGE"));
    // Keyed by article code, so the comparison doesn't depend on the order of the lines.
    QMap<QString, double> lus;
    for (const TxLigneInventaire& l : f->Inventaire().Lignes) {
        EXPECT_TRUE(l.Compte) << l.CodeArticle.toStdString();
        lus.insert(l.CodeArticle, l.Constate);
    }
    EXPECT_EQ(lus, (QMap<QString, double>{{QStringLiteral("ECROU"), 2.5}, {QStringLiteral("VIS"), 7}}));
    EXPECT_TRUE(Boite(QStringLiteral("Valider l'inventaire %1 maintenant ?").arg(f->Inventaire().Numero)))
        << FBoites.join(u'\n').toStdString();
}

TEST_F(EcransInventaire, LAllerRetourDeLaFeuille)
{
    Article("VIS");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    QTemporaryDir dossier;
    const QString csv = QDir(dossier.path()).filePath(QStringLiteral("compte.csv"));
    // Index 1 asks for CSV, in line with the extension of the path.
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& fichier, int& index) {
        fichier = csv;
        index = 1;
        return true;
    };
    f->ExporterComptage();
    // The count typed in the sheet's "Quantité comptée" column.
    QFile fichier(csv);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    QStringList lignes = QString::fromUtf8(fichier.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    fichier.close();
    // Fewer than two pieces means the file doesn't end its lines with CR LF, so it is split again
    // on the line feed alone.
    if (lignes.size() < 2)
        lignes = lignes.join(QString()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 2);
    QStringList cellules = lignes[1].split(u';');
    // Empty cells are kept by the split, so the line has as many cells as the sheet has columns,
    // and index 11 is the counted quantity.
    ASSERT_EQ(cellules.size(), 13);
    cellules[11] = QStringLiteral("5");
    lignes[1] = cellules.join(u';');
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    fichier.write(lignes.join(QStringLiteral("\r\n")).toUtf8());
    fichier.close();

    // The hook reads this variable at each call, so later steps change the file to import by
    // assigning it.
    QString ouvert = csv;
    QString titre;
    SurDemanderFichierOuvrir = [&](QWidget*, const QString& t, const QString&, QString& choisi) {
        titre = t;
        choisi = ouvert;
        return true;
    };
    // Answering No to the last question leaves the state at COMPTAGE, which the second import
    // below needs.
    FReponse = mrNo;
    FBoites.clear();
    f->ImporterComptage();
    EXPECT_EQ(titre, QStringLiteral("Importer le comptage de l'inventaire %1").arg(f->Inventaire().Numero));
    EXPECT_EQ(FCorrespondance, QStringLiteral("0/11")) << "every column found by its title";
    ASSERT_EQ(f->Inventaire().Lignes.size(), 1);
    EXPECT_TRUE(f->Inventaire().Lignes[0].Compte);
    EXPECT_EQ(f->Inventaire().Lignes[0].Constate, 5);
    EXPECT_EQ(f->Inventaire().Etat, QStringLiteral("COMPTAGE"));
    EXPECT_TRUE(Boite(QStringLiteral("Valider l'inventaire %1 maintenant ?").arg(f->Inventaire().Numero)))
        << FBoites.join(u'\n').toStdString();

    // Without the right to validate: the report only.
    Session().Fermer();
    TxUtilisateur compteur;
    compteur.Id = 1;
    compteur.Code = QStringLiteral("COMPTEUR");
    Session().Ouvrir(compteur);
    TxDictionnaireDroits droits;
    // This user may see, create and modify, but has no right to validate and is not an
    // administrator.
    droits.insert(QStringLiteral("STOCKS.INVENTAIRES.FICHE"), TxDroits{dVoir, dCreer, dModifier});
    Session().DefinirDroits(droits);
    FBoites.clear();
    f->ImporterComptage();
    // A single box, the report. The mapping dialog isn't recorded in FBoites, so it doesn't count.
    EXPECT_EQ(FBoites.size(), 1) << FBoites.join(u'\n').toStdString();
    EXPECT_FALSE(Boite(QStringLiteral("maintenant ?"))) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Inventaire().Etat, QStringLiteral("COMPTAGE"));
    // The administrator comes back before the last two cases, so that the limited rights play no
    // part in them.
    Session().Fermer();
    Session().DefinirDroits({});
    TxUtilisateur admin;
    admin.Id = 1;
    admin.Code = QStringLiteral("ADMIN");
    admin.EstAdmin = true;
    Session().Ouvrir(admin);

    // A file of zero bytes must be reported as empty, which is not the same as damaged.
    const QString vide = QDir(dossier.path()).filePath(QStringLiteral("vide.csv"));
    QFile v(vide);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.close();
    ouvert = vide;
    FBoites.clear();
    f->ImporterComptage();
    EXPECT_TRUE(Boite(QStringLiteral("Le fichier est vide."))) << FBoites.join(u'\n').toStdString();

    // A new stock-taking without depot stops at its save.
    Ecrire(QStringLiteral("UPDATE DEPOTS SET PRINCIPAL = FALSE"));
    // Opens a second form on a new stock-taking. The window of f is replaced, so f must not be
    // used after this.
    TxVueFicheInventaire* g = Fiche();
    ouvert = csv;
    FBoites.clear();
    g->ImporterComptage();
    // A stock-taking that isn't saved has no number to show, so the title is the general one.
    EXPECT_EQ(titre, QStringLiteral("Importer le comptage…"));
    EXPECT_TRUE(Boite(QStringLiteral("Choisissez le dépôt."))) << FBoites.join(u'\n').toStdString();
    // Still the one from the start of the test: the refused import has not left a second
    // stock-taking behind.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 1);
}

} // namespace

namespace {

// Damaged count files: each refused whole as it is read, in French, the
// file named; not a line of the stock-taking counted.
TEST_F(EcransInventaire, UnComptageAbimeNeCompteRien)
{
    Article("VIS");
    TxVueFicheInventaire* f = AvecArticle("VIS");
    QTemporaryDir dossier;
    const QString xlsx = QDir(dossier.path()).filePath(QStringLiteral("compte.xlsx"));
    SurDemanderFichierExport = [&](QWidget*, const QString&, const QString&, const QString&, QString& fichier, int& index) {
        fichier = xlsx;
        index = 0;
        return true;
    };
    f->ExporterComptage();
    QFile lu(xlsx);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    // The bytes of a good workbook serve to make both damaged files.
    const QByteArray classeur = lu.readAll();
    lu.close();
    // An .xlsx file is a ZIP archive, which begins with "PK". This makes sure the starting point
    // is sound before it is damaged.
    ASSERT_TRUE(classeur.startsWith("PK"));
    // The first file loses its last third, and with it the directory that a ZIP archive keeps at
    // its end. The second is whole, but its .csv name promises text and it holds binary data. The
    // first reason stops at the parenthesis, since the detail that follows isn't checked.
    const struct {
        const char* Nom;
        QByteArray Octets;
        const char* Raison;
    } cas[] = {
        {"coupe.xlsx", classeur.left(classeur.size() * 2 / 3), "ce n'est pas un classeur Excel (.xlsx) lisible ("},
        {"compte.csv", classeur, "ce n'est pas un fichier texte (CSV ou TXT)"},
    };
    QString ouvert;
    SurDemanderFichierOuvrir = [&](QWidget*, const QString&, const QString&, QString& choisi) {
        choisi = ouvert;
        return true;
    };
    for (const auto& c : cas) {
        // Names the file in any failure inside the loop.
        SCOPED_TRACE(c.Nom);
        ouvert = QDir(dossier.path()).filePath(QString::fromLatin1(c.Nom));
        QFile e(ouvert);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly | QIODevice::Truncate));
        e.write(c.Octets);
        e.close();
        FBoites.clear();
        f->ImporterComptage();
        // Exactly one box: the refusal, with neither an import report nor an offer to validate
        // after it.
        ASSERT_EQ(FBoites.size(), 1) << FBoites.join(u'\n').toStdString();
        EXPECT_TRUE(FBoites[0].contains(QStringLiteral("La lecture du fichier %1 n'a pas abouti : le fichier %1 est incomplet ou "
                                                       "abîmé : %2")
                                            .arg(QString::fromLatin1(c.Nom), QString::fromUtf8(c.Raison))))
            << FBoites[0].toStdString();
        // The form's lines are checked here and the database just below, so that a partial import
        // would show in either place.
        for (const TxLigneInventaire& l : f->Inventaire().Lignes)
            EXPECT_FALSE(l.Compte) << l.CodeArticle.toStdString();
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE DATE_COMPTAGE IS NOT NULL")), 0);
    }
}

} // namespace
