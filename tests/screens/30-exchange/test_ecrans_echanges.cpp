// The import and export screens driven through their controls: the
// refusals before anything runs, the analysis and its mapping grid, the
// synthesis before the import, and the export of one set or all of them.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "screens/30-exchange/Echanges.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/StatistiquesAJour.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Fichier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Shows one screen at a time in a test window, on the import fixture's base and with an
// administrator's session.
class EcransEchanges : public TestImport {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QTemporaryDir FSortie;

    void SetUp() override
    {
        TestImport::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        // The session is open before any screen is created, as it would be in use.
        Session().Ouvrir(u);
        InstallerEcransEchanges();
    }
    void TearDown() override
    {
        // An import's statistics recomputed in the background end before the base goes.
        Attendre([] { return !StatistiquesIndexEnFond() && TxTacheFond::EnCours() == 0; }, 60000);
        // The window is destroyed before the hooks, session and base, so its screen does not lose
        // them while it still exists.
        FFenetre.reset();
        SurDemanderDossier = nullptr;
        SurDemanderFichierOuvrir = nullptr;
        SurOuvrirAvecLeBureau = nullptr;
        // Tests install clocks that refer to their own local variables; one left behind by a
        // failed assertion would point at variables that are gone.
        HorlogeJournalEchange() = nullptr;
        Session().Fermer();
        TestImport::TearDown();
    }
    // Builds a screen from the registry by its key, shows it and activates it. The window of an
    // earlier call is replaced, so a test keeps to the latest pointer.
    template <class V>
    V* Vue(const char* cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 800);
        auto* v = dynamic_cast<V*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(nullptr));
        // ASSERT_NE can't be used in a function that returns a value, so a wrong type is reported
        // here without stopping.
        EXPECT_NE(v, nullptr);
        // The key is set before the screen is shown and activated, so both steps can rely on it.
        v->SetCle(QString::fromLatin1(cle));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Writes the bytes as given, with no line-ending conversion, and returns the path. The file
    // closes on leaving the function, so its content is on disk when the caller reads it.
    QString Texte(const char* nom, const QByteArray& contenu)
    {
        const QString chemin = FDossier.filePath(QString::fromLatin1(nom));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return chemin;
    }
    // Finds the grid row of a field by its key, so the tests do not depend on the order of the
    // fields; -1 means the current kind has no such field.
    static int Ligne(TxVueImport* v, const char* cle)
    {
        for (int i = 0; i < v->ChampsImport().size(); ++i)
            if (v->ChampsImport()[i].Cle == QLatin1String(cle))
                return i;
        return -1;
    }
    static QString DernieresLignes(TZov_Memo* journal) { return journal->Texte(); }
};

// ----- Export ---------------------------------------------------------------------------------

TEST_F(EcransEchanges, ExportRefusAvantToutEcrire)
{
    auto* v = Vue<TxVueExport>("ADMIN.EXPORT");
    v->ChDossier()->SetTexte(FSortie.path());
    {
        // Each block has its own recorder, so its count of boxes starts from zero.
        TxBoites boites;
        v->ExporterChoisi();
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, u"Choisissez d'abord un jeu dans le tableau.");
    }
    // An end before the start is refused under « Au », as every period is.
    {
        v->DtDu()->SetTexte(QStringLiteral("31/12/2026"));
        v->DtAu()->SetTexte(QStringLiteral("01/01/2026"));
        TxBoites boites;
        v->ToutExporter();
        // A box is tolerated here but not required; what must appear is the error on the end date.
        EXPECT_LE(boites.Vues.size(), 1u);
        EXPECT_TRUE(v->DtAu()->EnErreur());
        EXPECT_TRUE(v->DtAu()->Message().contains(u"à partir du 31/12/2026, où commence la période"))
            << v->DtAu()->Message().toStdString();
    }
    // With one end missing there is no order to check, and the refusal comes as a box instead of a
    // field error.
    const char* periodes[][2] = {{"", "31/12/2026"}, {"01/01/2026", ""}};
    for (const auto& p : periodes) {
        v->DtDu()->SetTexte(QString::fromLatin1(p[0]));
        v->DtAu()->SetTexte(QString::fromLatin1(p[1]));
        TxBoites boites;
        v->ToutExporter();
        ASSERT_EQ(boites.Vues.size(), 1u) << p[0] << "-" << p[1];
        EXPECT_EQ(boites.Vues[0].Texte, u"Dites la période : du … au …, la fin après le début.");
    }
    // This holds after every refusal above: the checks run before the first file is written.
    EXPECT_TRUE(QDir(FSortie.path()).isEmpty());
    // An undated set still exports with the dates reversed.
    v->DtDu()->SetTexte(QStringLiteral("31/12/2026"));
    v->DtAu()->SetTexte(QStringLiteral("01/01/2026"));
    // Takes the first set without a period, whatever its place in the list.
    int ligne = -1;
    for (int i = 0; i < v->Jeux().size(); ++i)
        if (!v->Jeux()[i].AvecPeriode && ligne < 0)
            ligne = i;
    ASSERT_GE(ligne, 0);
    v->Tableau()->AllerA(ligne, 0, true);
    TxBoites boites;
    v->ExporterChoisi();
    // The same reversed dates stopped the export of everything; for this set they are not looked
    // at.
    EXPECT_TRUE(boites.Vues.empty());
    EXPECT_TRUE(QFileInfo::exists(QDir(FSortie.path()).filePath(v->Jeux()[ligne].Fichier + QStringLiteral(".xlsx"))));
}

TEST_F(EcransEchanges, ExportDesClientsEtEchecsNotes)
{
    for (const char* code : {"ZE1", "ZE2", "ZE3"})
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?)"),
                                 {QString::fromLatin1(code)});
        });
    // Counted from the base after the inserts, so clients already present are included in the
    // number expected.
    const int avant = int(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'"), {}, 0));
    auto* v = Vue<TxVueExport>("ADMIN.EXPORT");
    int clients = -1;
    // The row is looked up by file name, which is also what column 2 shows with the extension of
    // the chosen format.
    for (int i = 0; i < v->Jeux().size(); ++i)
        if (v->Jeux()[i].Fichier == u"clients")
            clients = i;
    ASSERT_GE(clients, 0);
    EXPECT_EQ(v->Cellule(clients, 2), u"clients.xlsx");
    v->ChDossier()->SetTexte(FSortie.path());
    v->Tableau()->AllerA(clients, 0, true);
    v->ExporterChoisi();
    EXPECT_TRUE(v->Journal()->Texte().endsWith(QStringLiteral("Clients : %1 lignes dans clients.xlsx").arg(avant)))
        << v->Journal()->Texte().toStdString();
    // The workbook is read back by another library, openpyxl, so the row count does not rest on
    // the program's own code. The header row is taken off.
    const QString lu = Python(QStringLiteral("import openpyxl,sys\nw=openpyxl.load_workbook(sys.argv[1])\n"
                                             "print(w.active.max_row-1)"),
                              {QDir(FSortie.path()).filePath(QStringLiteral("clients.xlsx"))});
    EXPECT_EQ(lu.trimmed().toInt(), avant);
    // A successful export stores its folder for the next visit.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Export"), QStringLiteral("Dossier")), FSortie.path());

    // A folder under a file cannot be made: each set fails, the run goes on.
    const QString fichier = Texte("bloque", "x");
    v->ChDossier()->SetTexte(fichier + QStringLiteral("/sous"));
    v->DtDu()->SetTexte(QStringLiteral("01/01/2026"));
    v->DtAu()->SetTexte(QStringLiteral("31/12/2026"));
    // The log is emptied so that the lines counted below belong to this run alone.
    v->Journal()->SetTexte(QString());
    // Mid-run (each log line): no button to click, no closing.
    int pendant = 0, libres = 0;
    // The clock is read for each log line, which gives the test a way to look at the screen while
    // the export runs. A moment when closing or a button is allowed adds to libres.
    HorlogeJournalEchange() = [&] {
        ++pendant;
        if (v->PeutFermer() || v->BtTous()->isEnabled() || v->BtUn()->isEnabled() || v->BtDossier()->isEnabled())
            ++libres;
        return QTime(9, 5, 7);
    };
    v->ToutExporter();
    HorlogeJournalEchange() = nullptr;
    // Without this check, a clock that was never called would leave libres at 0 and prove nothing.
    EXPECT_GT(pendant, 0);
    EXPECT_EQ(libres, 0);
    EXPECT_TRUE(v->BtTous()->isEnabled());
    const QStringList lignes = v->Journal()->Texte().split(u'\n');
    // One line per set, plus an opening line and the closing "Terminé.".
    ASSERT_EQ(lignes.size(), v->Jeux().size() + 2);
    EXPECT_TRUE(lignes[1].contains(u"échec, "));
    EXPECT_TRUE(lignes.last().endsWith(u"Terminé."));
    EXPECT_TRUE(v->PeutFermer());
}

TEST_F(EcransEchanges, ExportFormatEtDossierParDefaut)
{
    // The stored format is not one the screen offers, so the list must fall back to XLSX instead
    // of staying empty.
    TxConnexion::EcrireReglage(QStringLiteral("Export"), QStringLiteral("Format"), QStringLiteral("PDF"));
    auto* v = Vue<TxVueExport>("ADMIN.EXPORT");
    EXPECT_EQ(v->ListeFormat()->Valeur(), u"XLSX");
    v->ListeFormat()->ChoisirCode(QStringLiteral("CSV"));
    // Changing the format renames the files in the grid at once, before any export.
    EXPECT_TRUE(v->Cellule(0, 2).endsWith(u".csv"));
    // An empty folder exports into the default one, which is then stored.
    v->ChDossier()->SetTexte(QString());
    v->Tableau()->AllerA(0, 0, true);
    TxBoites boites;
    // The first set may be dated: a sound period.
    v->DtDu()->SetTexte(QStringLiteral("01/01/2026"));
    v->DtAu()->SetTexte(QStringLiteral("31/12/2026"));
    v->ExporterChoisi();
    // The folder actually used is stored, not the empty text of the field.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Export"), QStringLiteral("Dossier")), DossierExportParDefaut());
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Export"), QStringLiteral("Format")), u"CSV");
    // « Ouvrir le dossier » hands the folder to the desktop.
    QString ouvert;
    // The hook receives the path in place of the desktop, so no file manager opens during the
    // test.
    SurOuvrirAvecLeBureau = [&](const QString& c) {
        ouvert = c;
        return true;
    };
    v->OuvrirDossier();
    EXPECT_EQ(ouvert, DossierExportParDefaut());
    // Stands in for the folder dialog: it fills the output argument and returns true, as if the
    // user had accepted.
    SurDemanderDossier = [this](QWidget*, const QString&, const QString&, QString& d) {
        d = FSortie.path();
        return true;
    };
    v->ChoisirDossier();
    EXPECT_EQ(v->ChDossier()->Texte(), FSortie.path());
}

// ----- Import ---------------------------------------------------------------------------------

TEST_F(EcransEchanges, ImportAnalyseEtGrille)
{
    auto* v = Vue<TxVueImport>("ADMIN.IMPORT");
    {
        // With no file chosen the analysis stops at one box.
        TxBoites boites;
        v->Analyser();
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, u"Choisissez d'abord un fichier.");
    }
    // « Parcourir… » puts the chosen file in the field.
    const QString entete = Texte("entete.csv", "Code;Nom;Ville\n");
    SurDemanderFichierOuvrir = [&](QWidget*, const QString&, const QString& filtres, QString& fichier) {
        EXPECT_TRUE(filtres.contains(u"*.xlsx;*.csv;*.txt"));
        fichier = entete;
        return true;
    };
    v->BtParcourir()->Cliquer();
    // The hook refers to local variables, so it is removed as soon as it has served.
    SurDemanderFichierOuvrir = nullptr;
    EXPECT_EQ(v->ChFichier()->Texte(), entete);
    v->Analyser();
    EXPECT_TRUE(v->Charge());
    EXPECT_TRUE(v->BtImporter()->isEnabled());
    EXPECT_TRUE(v->EtiFichier()->Texte().startsWith(u"entete.csv : 0 ligne, 3 colonnes ; 3 champs reconnus"))
        << v->EtiFichier()->Texte().toStdString();

    v->ChFichier()->SetTexte(Texte("trois.csv", "Code;Nom;Ville\nC1;Dupont;Lyon\n"));
    v->Analyser();
    const int code = Ligne(v, "CODE"), nom = Ligne(v, "NOM"), ville = Ligne(v, "VILLE");
    ASSERT_GE(code, 0);
    QString message;
    // The code tells the records apart: with the same one on every row, the whole file would
    // become a single record. The refusal leaves the cell as it was, hence the sample still reads
    // C1.
    EXPECT_FALSE(v->EcrireCellule(code, 2, QStringLiteral("10"), message));
    EXPECT_EQ(message, u"Une valeur fixe sur le code ferait une seule fiche : laissez la colonne du fichier.");
    EXPECT_EQ(v->Cellule(code, 4), u"C1");
    // Column 2 also accepts free text, taken as a fixed value; the sample in column 4 then shows
    // 10 instead of the file's Lyon.
    EXPECT_TRUE(v->EcrireCellule(ville, 2, QStringLiteral("10"), message));
    EXPECT_EQ(v->Cellule(ville, 4), u"10");
    EXPECT_EQ(v->Cellule(nom, 0), u"Nom ou raison sociale *");

    // The creation box by kind.
    const struct {
        const char* Quoi;
        bool Visible, Coche;
        const char16_t* Libelle;
    } sortes[] = {{"VEHICULES", true, true, u"Créer les marques et les modèles manquants"},
                  {"ARTICLES", true, false, u"Créer les familles d'articles manquantes"},
                  {"MAINOEUVRE", true, false, u"Créer les familles d'articles manquantes"},
                  {"CLIENTS", false, false, nullptr}};
    for (const auto& s : sortes) {
        v->ListeQuoi()->ChoisirCode(QString::fromLatin1(s.Quoi));
        EXPECT_EQ(v->CaseFamilles()->isVisibleTo(v), s.Visible) << s.Quoi;
        if (s.Visible) {
            EXPECT_EQ(v->CaseFamilles()->Coche(), s.Coche) << s.Quoi;
            EXPECT_EQ(v->CaseFamilles()->Libelle(), QString::fromUtf16(s.Libelle)) << s.Quoi;
        }
    }
    v->ListeQuoi()->ChoisirCode(QStringLiteral("ARTICLES"));
    // Articles and labour share the same choice: ticking it for one must show on the other.
    v->CaseFamilles()->SetCoche(true);
    v->ListeQuoi()->ChoisirCode(QStringLiteral("MAINOEUVRE"));
    EXPECT_TRUE(v->CaseFamilles()->Coche());

    // Rules: « Annuler » keeps them, « Garder » with nothing clears them.
    v->ListeQuoi()->ChoisirCode(QStringLiteral("CLIENTS"));
    // The row is looked up again because each kind of import has its own list of fields.
    const int villeC = Ligne(v, "VILLE");
    // Builds an answer to the rules dialog: it writes the text into the memo, then returns the
    // result of the button with that label, as if it had been clicked. A missing button counts as
    // a cancel.
    auto regles = [](const QString& texte, const char* bouton) {
        return [texte, bouton](QDialog* d) {
            for (TZov_Memo* m : d->findChildren<TZov_Memo*>())
                m->SetTexte(texte);
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == QLatin1String(bouton))
                    return b->ModalResult();
            return int(mrCancel);
        };
    };
    TxBoites boites;
    boites.Repondre(regles(QStringLiteral("Lyon = LYON 1ER"), "Garder"));
    v->EditerRegles(villeC);
    EXPECT_EQ(v->Cellule(villeC, 3), u"1 règle");
    // The sample follows the new rule at once: the file's Lyon becomes LYON 1ER.
    EXPECT_EQ(v->Cellule(villeC, 4), u"LYON 1ER");
    // The memo is emptied before cancelling, so a rule still counted afterwards shows that the
    // edit was dropped.
    boites.Repondre(regles(QString(), "Annuler"));
    v->EditerRegles(villeC);
    EXPECT_EQ(v->Cellule(villeC, 3), u"1 règle");
    boites.Repondre(regles(QString(), "Garder"));
    v->EditerRegles(villeC);
    // With no rule left, the cell goes back to its invitation to double-click.
    EXPECT_EQ(v->Cellule(villeC, 3), u"double clic…");
}

// A file past the readers' row cap is refused in the import's own words,
// not in the stock count's.
TEST_F(EcransEchanges, ImportTropLongDitSonPropreRefus)
{
    auto* v = Vue<TxVueImport>("ADMIN.IMPORT");
    // 500000 rows plus the header make 500001 lines, just past the cap named in the message.
    v->ChFichier()->SetTexte(Texte("clients.csv", "Code;Nom\n" + QByteArray("C;Dupont\n").repeated(500000)));
    TxBoites boites;
    v->Analyser();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte, u"Plus de 500000 lignes : ce fichier est trop long pour une importation. Découpez-le en "
                                    u"plusieurs fichiers, puis importez-les l'un après l'autre.");
    // No earlier analysis exists to fall back on, so the screen stays unloaded.
    EXPECT_FALSE(v->Charge());
}

// Damaged files handed to the import, after a good one was analysed: each
// refused whole, in French, the file named; nothing of it is read, the
// analysis shown stays the good file's, and nothing is written.
TEST_F(EcransEchanges, ImportDUnFichierAbimeNeLaisseRienAImporter)
{
    auto* v = Vue<TxVueImport>("ADMIN.IMPORT");
    const QString bon = Texte("bon.csv", "Code;Nom;Ville\nC1;Dupont;Lyon\nC2;Martin;Nantes\n");
    const QString xlsx = FDossier.filePath(QStringLiteral("bon.xlsx"));
    // A genuine workbook is written first, so that its first half is a truly truncated file and
    // its whole is a binary file to pass off as CSV.
    TxExportListe::EcrireTableau(xlsx, feXlsx, {TxExportListe::ColonneExport(QStringLiteral("Code"), tcTexte, 80)},
                                 {{QStringLiteral("C9")}, {QStringLiteral("C10")}});
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray classeur = f.readAll();
    f.close();
    // The default of -1 can't be mistaken for a real count if the query returns nothing.
    const int64_t tiers = Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM TIERS"), {}, -1);
    // Two cases spoil a workbook, by cutting it or by putting text under its extension; the two
    // others put a workbook or a PDF under a text extension. The extension chooses the reader, and
    // the content decides whether it is accepted.
    const struct {
        const char* Nom;
        QByteArray Octets;
        const char* Raison;
    } cas[] = {
        {"coupe.xlsx", classeur.left(classeur.size() / 2), "ce n'est pas un classeur Excel (.xlsx) lisible ("},
        {"texte.xlsx", QByteArray("Code;Nom\nC1;Dupont\n"), "ce n'est pas un classeur Excel (.xlsx) lisible ("},
        {"classeur.csv", classeur, "ce n'est pas un fichier texte (CSV ou TXT)"},
        {"releve.txt", QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n"), "ce n'est pas un fichier texte (CSV ou TXT)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The good file is analysed again before each case, so the label checked at the end comes
        // from this round.
        v->ChFichier()->SetTexte(bon);
        v->Analyser();
        ASSERT_TRUE(v->Charge());
        v->ChFichier()->SetTexte(Texte(c.Nom, c.Octets));
        TxBoites boites;
        v->Analyser();
        ASSERT_EQ(boites.Vues.size(), 1u);
        // Only the beginning is compared, since the reason for a workbook continues with details
        // after the bracket.
        EXPECT_TRUE(boites.Vues[0].Texte.startsWith(QStringLiteral("La lecture du fichier n'a pas abouti : le fichier %1 est incomplet "
                                                                   "ou abîmé : %2")
                                                        .arg(QString::fromLatin1(c.Nom), QString::fromUtf8(c.Raison))))
            << boites.Vues[0].Texte.toStdString();
        EXPECT_TRUE(v->EtiFichier()->Texte().startsWith(u"bon.csv : 2 lignes")) << v->EtiFichier()->Texte().toStdString();
    }
    // One count after the loop covers the four cases together.
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM TIERS"), {}, -1), tiers);
}

// An import leaves the index statistics those of the dossier's rows, even
// when the file has not grown by the share that has them recomputed at the
// next start; they are recomputed in the background, the screen free again
// as soon as the rows are written.
TEST_F(EcransEchanges, ImportRecalculeLesStatistiquesDesIndexEnFond)
{
    // The page count recorded with the statistics is set to the base's present size, so growth
    // alone gives no reason to recompute them.
    const qint64 pages = Connexion().ScalaireInt64(QStringLiteral("SELECT MON$PAGES FROM MON$DATABASE"), {}, 0);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"),
                             {QString::fromLatin1(CleStatistiquesIndex), QString::number(pages)});
    });
    // Confirms the starting point: if the statistics already counted as old, the recomputation
    // below would prove nothing about the import.
    ASSERT_FALSE(StatistiquesIndexAnciennes(Connexion()));
    auto* v = Vue<TxVueImport>("ADMIN.IMPORT");
    v->ChFichier()->SetTexte(Texte("clients.csv", "Code;Nom\nZS1;Un\nZS2;Deux\n"));
    v->Analyser();
    ASSERT_TRUE(v->Charge());
    {
        TxBoites boites;
        // The answer is prepared before the call because the synthesis box opens inside Importer.
        boites.Cliquer(QStringLiteral("Importer"));
        v->Importer();
    }
    // Back from the import, its end not yet handed back: the screen answers.
    EXPECT_TRUE(StatistiquesIndexEnFond());
    EXPECT_TRUE(v->BtImporter()->isEnabled());
    EXPECT_TRUE(v->PeutFermer());
    ASSERT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE IN ('ZS1', 'ZS2')"), {}, 0), 2);
    // Two conditions are awaited: the recomputation has been handed back and no background task
    // remains. The wait gives up after 60 seconds.
    ASSERT_TRUE(Attendre([] { return !StatistiquesIndexEnFond() && TxTacheFond::EnCours() == 0; }, 60000));
    // An empty list means that no index is left with outdated statistics.
    EXPECT_EQ(StatistiquesIndexAnciennesDe(Connexion()), QStringList());
}

TEST_F(EcransEchanges, ImportDeBoutEnBout)
{
    Connexion().DansTransaction([] {
        // ZI1 is in the base beforehand, so the file holds one known client and two new ones.
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'ZI1')"));
    });
    auto* v = Vue<TxVueImport>("ADMIN.IMPORT");
    const QString csv = Texte("clients.csv", "Code;Nom\nZI1;Un\nZI2;Deux\nZI3;Trois\n");
    v->ChFichier()->SetTexte(csv);
    v->Analyser();
    ASSERT_TRUE(v->Charge());
    int libres = 0;
    // Called for each log line of the import; it counts the moments when the screen could be
    // closed or a run started again.
    HorlogeJournalEchange() = [&] {
        if (v->PeutFermer() || v->BtImporter()->isEnabled() || v->BtAnalyser()->isEnabled())
            ++libres;
        return QTime(9, 5, 7);
    };
    {
        TxBoites boites;
        boites.Cliquer(QStringLiteral("Importer"));
        v->Importer();
        // Removed before the checks, since later log lines would still call it and change libres.
        HorlogeJournalEchange() = nullptr;
        EXPECT_EQ(libres, 0);
        EXPECT_TRUE(v->BtImporter()->isEnabled());
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Titre, u"Synthèse avant l'import : Clients");
        EXPECT_TRUE(boites.Vues[0].Texte.contains(u"3 lignes lues : 2 à créer, 0 à mettre à jour, 1 ignorée"));
    }
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE IN ('ZI2', 'ZI3')"), {}, 0), 2);
    // The known client is neither duplicated nor removed: still one row.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'ZI1'"), {}, -1), 1);

    // The same headers again: the remembered mapping comes back.
    v->Analyser();
    EXPECT_TRUE(v->Journal()->Texte().contains(u"Une correspondance retenue sur ce poste pour ces en-têtes a été reprise."));
    // Nothing left to create: « Fermer » alone, nothing written.
    {
        TxBoites boites;
        // The three clients now exist, so the synthesis has nothing to offer, and closing it is
        // logged as an abandoned import.
        v->Importer();
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Boutons, QStringList{QStringLiteral("Fermer")});
    }
    EXPECT_TRUE(v->Journal()->Texte().endsWith(u"Import abandonné : rien n'a été écrit."));

    // An old workbook: the reader's message, the previous analysis kept.
    v->ChFichier()->SetTexte(Texte("ancien.xls", "x"));
    TxBoites boites;
    v->Analyser();
    ASSERT_EQ(boites.Vues.size(), 1u);
    // The wording belongs to the reader; the screen just has to show it.
    EXPECT_FALSE(boites.Vues[0].Texte.isEmpty());
    EXPECT_TRUE(v->Charge());
    EXPECT_TRUE(v->EtiFichier()->Texte().startsWith(u"clients.csv"));
}

} // namespace
