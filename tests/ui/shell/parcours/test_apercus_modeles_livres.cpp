// Every shipped template previewed on the sample dossier, with every screen
// installed as at start, from the list of templates (« Aperçu ») and from
// the designer's own button: a page that shows the dossier's rows, or the
// box that says the dossier has none of them; never an engine error. The
// table is the catalogue itself: a template added to it joins by itself.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/JeuExemple.h"
#include "platform/rtl/JournalErreurs.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/templates/Catalogue.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/Parametrages.h"
#include "ui/foundation/Controles.h"
#include "ui/impression/BarreEdition.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/Apercu.h"
#include "ui/shell/Demarrage.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// A shipped template as the catalogue holds it.
struct TxModeleDuCatalogue {
    // Type and Libelle come from the template's own description, not from its path. Fichier is the
    // full path and serves as the key of the list's results.
    QString Type, Libelle, Fichier;
};

// What one preview gave: the warning box (or the designer's message), or
// the window with its band and its pages' texts.
struct TxIssueApercu {
    // Empty means that nothing was refused; VerifierIssue chooses its checks on that.
    QString Refus;
    bool Fenetre = false;
    QString Bandeau;
    int Pages = 0;
    QStringList Textes;
};

// Anchored at both ends, so a box with anything before or after the sentence fails. "Aperçu :
// aucune remise dans ce dossier pour le montrer." would match.
const QRegularExpression RefusSansLignes(QStringLiteral("^Aperçu : aucun(e)? .+ dans ce dossier pour le montrer\\.$"));

// Returns the first visible preview, or null. Hidden ones are passed over, so a caller has to
// delete a preview it has read before it looks for the next.
TFApercu* ApercuOuvert()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TFApercu*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Copies what the checks need, so the window may be deleted right after. Without a document the
// page count stays 0, which VerifierIssue does not accept.
TxIssueApercu IssueDe(TFApercu* a)
{
    TxIssueApercu r;
    r.Fenetre = true;
    r.Bandeau = a->TexteBandeau();
    if (const report::TxDocumentRendu* d = a->Document()) {
        r.Pages = d->NbPages();
        // Of all that is drawn, only the texts are kept; they are what the dossier's values are
        // searched in.
        for (const auto& page : d->Pages)
            for (const report::TxPrimitive& p : page->Primitives)
                if (p.Sorte == report::spTexte)
                    r.Textes << p.Texte;
    }
    return r;
}

// The sample dossier and the copied templates are made once for the suite; connection, session and
// hooks are set anew for each test. Dialogs never wait for a user: Repondre answers them, guided
// by the two steps FListe and FEtape.
class ApercusModelesLivres : public ::testing::Test {
protected:
    static inline std::unique_ptr<RacineDeTest> SRacine;
    static inline TxDossierExemple SDossier;
    static inline std::unique_ptr<QTemporaryDir> SProgramme;

    // The order matters: the test root gives the place for the model, the model is copied there
    // before the dossier is created, and the configuration is written once the dossier's path is
    // known.
    static void SetUpTestSuite()
    {
        InstallerAppuisDuProgramme();
        SRacine = std::make_unique<RacineDeTest>();
        QFile::copy(BaseDeTest::Modele(), SRacine->Config().ModelePaquet());
        // Points to the example data for the creation alone; it is emptied again just after.
        TxJeuExemple::DefinirDossierJeux(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/exemples"));
        SDossier = TxExemple::CreerDossier(QStringLiteral("APERCUS"), QString(), QStringLiteral("rivura"), {});
        TxJeuExemple::DefinirDossierJeux(QString());
        SRacine->EcrireConfig(SDossier.Chemin);
        InstallerEcransDuProgramme();
        // The shipped templates beside the program, as once installed.
        SProgramme = std::make_unique<QTemporaryDir>();
        for (const TxModeleDuCatalogue& m : Catalogue()) {
            // A template of type CLIENTS in a file x.modele goes to editions/CLIENTS/x.modele,
            // whatever its folder in the source tree.
            const QString copie = SProgramme->path() + QStringLiteral("/editions/") + m.Type + u'/' + QFileInfo(m.Fichier).fileName();
            // QFile::copy does not create folders, so the type's folder has to exist first.
            QDir().mkpath(QFileInfo(copie).path());
            QFile::copy(m.Fichier, copie);
        }
    }
    static void TearDownTestSuite()
    {
        // The dossier is erased while the test root still stands.
        SDossier.Effacer();
        SRacine.reset();
        SProgramme.reset();
    }

    // The catalogue of shipped templates: every file of editions/.
    static QVector<TxModeleDuCatalogue> Catalogue()
    {
        // Read from the disk at each call. If ZOV_RACINE is not set, the path becomes /editions;
        // the test's minimum of 20 templates guards against a list found empty.
        QVector<TxModeleDuCatalogue> r;
        const QString livres = qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions");
        QDirIterator it(livres, {QStringLiteral("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const report::TxFicheModele fiche = report::FicheModele(f);
            r.append({fiche.TypeEdition, fiche.Libelle, f});
        }
        // QDirIterator promises no order; sorting by type, then label, keeps the printed summary
        // the same from one run to the next.
        std::sort(r.begin(), r.end(), [](const TxModeleDuCatalogue& a, const TxModeleDuCatalogue& b) {
            return a.Type + a.Libelle < b.Type + b.Libelle;
        });
        return r;
    }

    void SetUp() override
    {
        // Set before anything asks for templates, so that they are taken from the copies made for
        // the suite.
        TxConnexion::DefinirDossierProgramme(SProgramme->path());
        // Forgets the installations noted by an earlier test, here and again in TearDown.
        report::OublierInstallations();
        // A fixed work area, so that window sizes do not depend on the machine's screen.
        ForcerZoneDeTravail(QRect(0, 0, 1360, 728));
        Connexion().Ouvrir(TxConnexion::ParamsDossier(SDossier.Chemin));
        TxCreationExemple::OuvrirSessionAdministrateur();
        // Captures this test object, hence the reset in TearDown.
        SurMontrerModal = [this](QDialog* d) { return Repondre(d); };
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so deleting windows does not disturb the
        // loop's iterators. It clears previews left by a test that stopped halfway.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFApercu*>(w))
                delete w;
        // Deletions asked with deleteLater wait for an event loop; this carries them out now,
        // while the connection is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A background task may still be using the dossier, so the end of all of them comes before
        // the session and connection close.
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        SurMontrerModal = nullptr;
        TFApercu::SurConception = nullptr;
        ForcerZoneDeTravail(QRect());
        report::OublierInstallations();
        Session().Fermer();
        Connexion().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
    }

    // Stands in for the modal loop and returns the dialog's result. The designer and the list are
    // driven by their steps; any other dialog is taken as a message box, its texts noted, and
    // cancelled.
    int Repondre(QDialog* d)
    {
        if (auto* f = dynamic_cast<TFConcepteur*>(d)) {
            // Given a normal state and a fixed size, then waited for up to 5 seconds, so that the
            // step works on a window that is really shown.
            f->setWindowState(Qt::WindowNoState);
            f->resize(1300, 700);
            f->show();
            QTest::qWaitForWindowExposed(f, 5000);
            QCoreApplication::processEvents();
            if (FEtape)
                FEtape(f);
            return mrCancel;
        }
        // Without a step the list is handled as a plain box, so it cannot stay open.
        if (auto* l = dynamic_cast<TFParametrages*>(d); l && FListe) {
            l->show();
            FListe(l);
            l->hide();
            // The step ends with reject(), whose result is passed on as if the user had closed the
            // list.
            return l->result();
        }
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            if (!e->Texte().trimmed().isEmpty())
                textes << e->Texte();
        // One entry per box. The preview loop watches this list grow to know that a box came up.
        FBoites << textes.join(u' ');
        return mrCancel;
    }

    // The copy the dossier's templates folder holds of a shipped template.
    static QString CopieInstallee(const TxModeleDuCatalogue& m)
    {
        // Matches on type and label, since the installed file has another path. Copies under «
        // Origine » are left out; an empty result means that none was found.
        for (const report::TxFicheModele& f : report::xListerModeles(report::DossierModelesCourant(), m.Type))
            if (f.Libelle == m.Libelle && !f.Fichier.contains(QStringLiteral("/Origine/")))
                return f.Fichier;
        return {};
    }

    // « Aperçu » of the list of templates (Paramétrage des éditions) on each one.
    QHash<QString, TxIssueApercu> ApercusDeLaListe(const QVector<TxModeleDuCatalogue>& modeles)
    {
        // xGererParametragesEditions opens the list, the modal hook calls Repondre, and that runs
        // the step below. All of it happens inside this call, so the step may capture the local
        // variables by reference.
        QHash<QString, TxIssueApercu> issues;
        FListe = [&](TFParametrages* l) {
            for (const TxModeleDuCatalogue& m : modeles) {
                SCOPED_TRACE(m.Fichier.toStdString());
                // The template's own node: its file, outside « Origine ».
                bool choisi = false;
                // Each item is made current because Selection() tells the node of the current one.
                // On a match the iterator still moves one further, but the current item stays the
                // right one.
                for (QTreeWidgetItemIterator i(l->Arbre()); *i && !choisi; ++i) {
                    l->Arbre()->setCurrentItem(*i);
                    const report::TxNoeudParametrage* n = l->Selection();
                    choisi = n && n->Sorte == report::TxSorteNoeudParametrage::snParametrage
                             && report::MemeTexteSansCasse(n->TypeEdition, m.Type)
                             && QFileInfo(n->Fichier).fileName() == QFileInfo(m.Fichier).fileName()
                             && !n->Fichier.contains(QStringLiteral("/Origine/"));
                }
                // Inside a lambda this leaves only the lambda: the remaining templates get no
                // result, and the test sees it by comparing the sizes.
                ASSERT_TRUE(choisi);
                auto* apercu = l->findChild<TZov_Bouton*>(QStringLiteral("btnApercu"));
                ASSERT_TRUE(apercu && apercu->isEnabled());
                // Boxes of earlier templates stay in the list. With 3 before the click, a refusal
                // makes 4, and mid(3) gives the new one alone.
                const qsizetype boites = FBoites.size();
                QTest::mouseClick(apercu, Qt::LeftButton);
                // Ends on whichever comes first: a new box, or a preview that has finished its
                // work.
                Attendre([&] { return FBoites.size() > boites || (ApercuOuvert() && !ApercuOuvert()->EnCours()); });
                TxIssueApercu issue;
                if (TFApercu* a = ApercuOuvert()) {
                    issue = IssueDe(a);
                    // Deleted at once, or ApercuOuvert would find it again for the next template.
                    delete a;
                }
                if (FBoites.size() > boites)
                    issue.Refus = FBoites.mid(boites).join(u'|');
                issues.insert(m.Fichier, issue);
            }
            l->reject();
        };
        xGererParametragesEditions();
        FListe = nullptr;
        return issues;
    }

    // The designer on the template, as the list's « Ouvrir » leaves it, then its own « Aperçu ».
    TxIssueApercu ApercuDuConcepteur(const QString& fichier, const TxModeleDuCatalogue& m)
    {
        // Filled from inside the designer: SurConception receives the preview window when one is
        // made. If none came, the designer's message becomes the refusal, so both ways give
        // results that can be compared.
        TxIssueApercu issue;
        TFApercu::SurConception = [&](TFApercu* a) { issue = IssueDe(a); };
        FEtape = [&](TFConcepteur* f) {
            f->Barre()->Cliquer(QStringLiteral("apercu"));
            if (!issue.Fenetre)
                issue.Refus = f->TexteMessage();
            // Closes the designer once its outcome is read.
            f->close();
        };
        report::TxDemandeEdition d;
        report::TxContexteEdition c = report::ContexteSansModele(d);
        c.AutoriserParametrage = true;
        TFConcepteur::Concevoir(c, fichier, m.Type, m.Libelle, 0);
        // Both hooks refer to the local issue, so they are cleared before it goes out of scope.
        FEtape = nullptr;
        TFApercu::SurConception = nullptr;
        return issue;
    }

    // Codes, names, numbers and plates of the dossier: a page with data
    // shows at least one of them.
    static QStringList ValeursDuDossier()
    {
        // Gathered from six queries, trimmed. Values under 4 characters are dropped: a "12" would
        // be found in almost any date or amount and prove nothing.
        QStringList r;
        for (const char* sql : {"SELECT CODE FROM TIERS", "SELECT NOM FROM TIERS_ADRESSES", "SELECT NUMERO FROM PIECES_VENTE",
                                "SELECT NUMERO FROM PIECES_ACHAT", "SELECT IMMATRICULATION FROM VEHICULES",
                                "SELECT NUMERO FROM REMISES_BANQUE"}) {
            auto q = Connexion().Requete(QString::fromLatin1(sql));
            // Ouvrir says whether there is a first row and Suivant whether there is another, so an
            // empty table adds nothing.
            for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
                if (const QString v = q->Champ(0).Texte().trimmed(); v.size() >= 4)
                    r << v;
        }
        return r;
    }

    // Set for the length of one call and cleared after it; Repondre tests both steps before using
    // them.
    std::function<void(TFConcepteur*)> FEtape;
    std::function<void(TFParametrages*)> FListe;
    // Starts empty for each test, as GoogleTest makes a new object for each, and grows until its
    // end.
    QStringList FBoites;
    TxEtatUi FEtat;
};

// Accepts two outcomes: the sentence saying that there are no rows, with no window, or a window
// with an empty band, at least one page and at least one known value of the dossier.
void VerifierIssue(const TxIssueApercu& issue, const QStringList& valeurs)
{
    if (!issue.Refus.isEmpty()) {
        EXPECT_TRUE(RefusSansLignes.match(issue.Refus).hasMatch()) << issue.Refus.toStdString();
        // A box and a window together count as a failure.
        EXPECT_FALSE(issue.Fenetre);
        return;
    }
    ASSERT_TRUE(issue.Fenetre);
    EXPECT_EQ(issue.Bandeau.toStdString(), "");
    EXPECT_GE(issue.Pages, 1);
    const QString textes = issue.Textes.join(u'\n');
    // One value is enough: templates print different things, and no single one is common to them
    // all.
    const bool donnees = std::any_of(valeurs.cbegin(), valeurs.cend(), [&](const QString& v) { return textes.contains(v); });
    EXPECT_TRUE(donnees) << textes.toStdString();
}

} // namespace

TEST_F(ApercusModelesLivres, ChaqueModeleLivreSApercoitDepuisLaListeEtDepuisLeConcepteur)
{
    const QVector<TxModeleDuCatalogue> modeles = Catalogue();
    // Without a minimum, an empty catalogue would let the loop below pass with nothing checked.
    ASSERT_GE(modeles.size(), 20);
    const QStringList valeurs = ValeursDuDossier();
    const QHash<QString, TxIssueApercu> liste = ApercusDeLaListe(modeles);
    // Fails when ApercusDeLaListe stopped partway.
    ASSERT_EQ(liste.size(), modeles.size());
    QStringList bilan;
    for (const TxModeleDuCatalogue& m : modeles) {
        SCOPED_TRACE((m.Type + u' ' + m.Libelle).toStdString());
        const TxIssueApercu& l = liste[m.Fichier];
        VerifierIssue(l, valeurs);
        const QString copie = CopieInstallee(m);
        // The designer is opened by path, so it must not be given an empty one.
        ASSERT_FALSE(copie.isEmpty());
        const TxIssueApercu c = ApercuDuConcepteur(copie, m);
        VerifierIssue(c, valeurs);
        // Both ways ask the same rows.
        EXPECT_EQ(l.Refus.toStdString(), c.Refus.toStdString());
        // The two ways have to agree on the outcome; their page counts are not compared.
        EXPECT_EQ(l.Fenetre, c.Fenetre);
        bilan << m.Type + QStringLiteral(" « ") + m.Libelle + QStringLiteral(" » : ")
                     + (l.Refus.isEmpty() ? QStringLiteral("%1 page(s)").arg(l.Pages) : l.Refus);
    }
    // One line per template, with its page count or its refusal, for whoever reads the run's
    // output.
    std::printf("%s\n", bilan.join(u'\n').toUtf8().constData());
}

// A template whose list the dossier does not have stops with the sentence of
// what failed, named; the engine's own words go to the error log only.
TEST_F(ApercusModelesLivres, UneSourceCasseeDitCeQuiAEchoueEnFrancais)
{
    // Placed in the dossier's own folder, under its type, and not among the shipped templates:
    // Catalogue() does not see it.
    const QString fichier = report::DossierModelesCourant() + QStringLiteral("/CLIENTS/9 Cassé.modele");
    // Written as the designer writes it: the dossier takes it.
    QDir().mkpath(QFileInfo(fichier).path());
    // The smallest template that gets as far as its script: one block, one field, and a loop over
    // a table that does not exist.
    report::RemplacerOctets(fichier, QByteArrayLiteral("modele\n  type CLIENTS\n  numero 9\n  libelle \"Cassé\"\nfin\n"
                                                       "bloc Corps\n  hauteur 20\n  champ 0 0 50 8 Lignes.NOM\nfin\n"
                                                       "script\nLignes = Liste \"TABLE_ABSENTE\"\nPour Chaque Lignes\n"
                                                       "  Imprimer Corps\nBoucler\nfin\n"));
    // The list compares file names, so this one path serves both the list and the designer.
    const TxModeleDuCatalogue casse{QStringLiteral("CLIENTS"), QStringLiteral("Cassé"), fichier};
    const QString attendu = QStringLiteral("L'aperçu du paramétrage « Cassé » n'a pas abouti : son script s'est arrêté sur une "
                                           "erreur ; le détail est noté dans le journal des erreurs de ce poste. "
                                           "Aucune page n'a été faite avant l'erreur.");
    // The log is emptied first, since the entries are counted below.
    QFile::remove(CheminJournalErreurs());
    // If the list gave no result, value() returns a blank outcome, and the check on Fenetre fails.
    const TxIssueApercu l = ApercusDeLaListe({casse}).value(fichier);
    const TxIssueApercu c = ApercuDuConcepteur(fichier, casse);
    for (const TxIssueApercu& i : {l, c}) {
        // Here the window does open, and the error is told in its band; no refusal box is
        // expected.
        ASSERT_TRUE(i.Fenetre);
        EXPECT_EQ(i.Bandeau.toStdString(), attendu.toStdString());
        EXPECT_FALSE(i.Bandeau.contains(QStringLiteral("TABLE_ABSENTE")));
    }
    QFile journal(CheminJournalErreurs());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString brut = QString::fromUtf8(journal.readAll());
    // Two entries, one for the preview from the list and one from the designer.
    EXPECT_EQ(brut.count(QStringLiteral("n'existe pas dans la base")), 2) << brut.toStdString();
    EXPECT_TRUE(brut.contains(QStringLiteral("L'aperçu du paramétrage « Cassé » n'a pas abouti"))) << brut.toStdString();
    // The dossier is shared by the suite, so the broken template is taken out of it.
    QFile::remove(fichier);
}
