// What a person reads when a list's deletion or a form's save fails, for
// each kind of exception the screen's own code lets through, by every base
// that does the work (a list, a form, a reference form's service, the
// document editor): the box names what did not happen, its kind says
// whether the program explains the failure (a warning) or only the log
// holds its detail (an error), and the log gets the raw text of every
// exception that is not the program's own, once. A failure no base catches
// (a button's own gesture) and a list's reload go the same way through the
// application's handler.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/payments/AppuisPaiements.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/forms/support/FicheEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/FicheReference.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// The customers of the dossier; deleting one runs what the test gives.
class TxListeEchecs : public TxVueFichier {
public:
    // Construire runs in the constructor's body, when FSql and FSupprimer are already set:
    // overrides it reaches are those of this class and find their data ready. A class derived from
    // this one would not have its own overrides called at that point.
    explicit TxListeEchecs(std::function<void(const QString&)> supprimer,
                           QString sql = QStringLiteral("SELECT T.ID_TIERS, T.CODE FROM TIERS T WHERE T.TYPE_TIERS = 'CLIENT'"))
        : FSupprimer(std::move(supprimer)), FSql(std::move(sql))
    {
        SetTitre(QStringLiteral("Clients"));
        Construire();
    }

protected:
    QString SqlListe() override { return FSql; }
    QString ChampCle() override { return QStringLiteral("ID_TIERS"); }
    QString CleFiche() override { return QStringLiteral("TIERS.CLIENTS.FICHE"); }
    void DefinirColonnes() override
    {
        Source()->ViderColonnes();
        AjouterColonne(QStringLiteral("CODE"), QStringLiteral("Code"), tcTexte, 90, true, true);
    }
    QString NomSingulier() override { return QStringLiteral("client"); }
    QString NomPluriel() override { return QStringLiteral("clients"); }
    // Success is the plain return; a failure leaves as the exception FSupprimer throws and never
    // as false. The base therefore has to deal with the exception itself, which is what the
    // deletion path checks.
    bool SupprimerCle(const QString& cle) override
    {
        FSupprimer(cle);
        return true;
    }

private:
    std::function<void(const QString&)> FSupprimer;
    QString FSql;
};

// A reference form whose write goes through its service helper.
class TxFicheReferenceEchecs : public TxVueFicheReference {
public:
    // The function given stands for the service's write. It is stored and not run until Ecrire is
    // called by a save.
    explicit TxFicheReferenceEchecs(std::function<void()> ecrire)
        : TxVueFicheReference({}), FEcrire(std::move(ecrire))
    {
        // The noun comes with its article, so the failure sentence can read « L'enregistrement de
        // la devise ».
        SetTitres({.Nouveau = QStringLiteral("Nouvelle devise"), .Objet = TxObjet::La(QStringLiteral("devise"))});
        AjouterPageReference(this, 400, 120, 0);
        SurveillerControles(this);
    }

protected:
    void Charger(const QString&) override {}
    QString Ecrire() override
    {
        // The key EUR is returned only if the helper comes back normally. The test relies on this:
        // after a failure CleEnreg must still be empty.
        EnregistrerParService(FEcrire);
        return QStringLiteral("EUR");
    }

private:
    std::function<void()> FEcrire;
};

// What one box showed, copied while the dialog exists, since the checks run after it has closed.
struct TxBoite {
    QString Titre;
    TxGenreDialogue Genre = TxGenreDialogue::gdInfo;
    QStringList Textes;
};

// Gives every test an embedded database, an administrator's session and one customer who owns a
// vehicle. The Montrer functions build the screen under test around a function that throws; the
// boxes that follow are recorded in Boites, and the raw detail is read back from the log file.
class EchecsMontres : public TestBaseEmbarquee {
protected:
    // The base class comes first because the inserts need its database. The hook is in place
    // before any screen is built, so no box can wait for a real click.
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().DefinirDroits({});
        Session().Ouvrir(u);
        // Every box answered Oui (the deletion's question) or OK.
        SurMontrerModal = [this](QDialog* d) {
            TxBoite b;
            b.Titre = d->windowTitle();
            // A dialog without this badge keeps the default kind, gdInfo, which none of the
            // failures expects.
            if (auto* p = d->findChild<TxPastilleDialogue*>())
                b.Genre = p->Genre();
            // Blank labels are left out; the rest are kept whole, as the checks look for an exact
            // sentence among them.
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                if (!e->Texte().trimmed().isEmpty())
                    b.Textes << e->Texte();
            Boites.push_back(b);
            return int(mrYes);
        };
        // Both rows serve the failures: the vehicle's link to its customer makes the engine refuse
        // the DELETE, and the code C1 makes a second INSERT a duplicate. The customer's id is
        // taken from RETURNING, so no test assumes its value.
        Connexion().DansTransaction([this] {
            const QString sql =
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT') RETURNING ID_TIERS");
            Client = Connexion().ScalaireEntier(sql, {}, 0);
            Connexion().Executer(
                QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT) VALUES ('AA-123-BB', ?)"), {Client});
        });
    }
    // The order matters. The handler and the hook capture this fixture and go first; the window
    // goes before the session its screens may use is closed; background reads must end before the
    // base class takes the database away.
    void TearDown() override
    {
        // As the runner has it: an exception that leaves a handler fails the test.
        TxApplication::DefinirGestionnaire(
            [](const std::exception&, const QString& message) { ADD_FAILURE() << message.toStdString(); });
        SurMontrerModal = nullptr;
        TxPiecesVente::DefinirAppuisEnregistrementVehicules({});
        TxPiecesVente::DefinirAppuisTotaux({});
        Fenetre.reset();
        Session().Fermer();
        EXPECT_TRUE(AttendreLecturesFond(20000));
        TestBaseEmbarquee::TearDown();
    }
    static QStringList LignesJournal()
    {
        QFile f(CheminJournalErreurs());
        // A log that can't be opened reads as empty. The tests delete the file first, so its
        // absence means that nothing was written.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // An exception that leaves an event handler goes to the application's
    // handler, which the main window sets: an explained failure shown by
    // MontrerException. True once it came.
    bool PoserGestionnaire()
    {
        // Cleared on each call, so a failure reported by an earlier case can't pass for this
        // one's.
        Signale = false;
        TxApplication::DefinirGestionnaire([this](const std::exception& e, const QString&) {
            Signale = true;
            MontrerException(e);
        });
        return true;
    }
    // The list shown with its one customer on the current row.
    TxListeEchecs* MontrerListe(const std::function<void(const QString&)>& supprimer, const QString& sql = {})
    {
        // Replacing Fenetre destroys the window of the previous case, so a screen returned by one
        // of these functions is to be used only until the next one is called.
        Fenetre = std::make_unique<TxFenetreEssai>(900, 500);
        // An empty text selects the constructor's default query, which spares the callers from
        // repeating it.
        auto* v = sql.isEmpty() ? new TxListeEchecs(supprimer) : new TxListeEchecs(supprimer, sql);
        v->SetCle(QStringLiteral("TIERS.CLIENTS"));
        Fenetre->Montrer(v);
        v->Activer();
        // Both conditions are needed: with no read under way, a pending timer could still start
        // one, and the row chosen next might then be replaced.
        EXPECT_TRUE(
            Attendre([v] { return !v->Grille()->LectureEnCours() && !v->Grille()->MinuterieActive(); }, 20000));
        // The deletion works on the current row, so it has to be set first; the two checks make
        // sure it is the one customer.
        v->Grille()->AllerA(0);
        EXPECT_EQ(v->Source()->NbLignes(), 1);
        EXPECT_EQ(v->Grille()->LigneCourante(), 0);
        return v;
    }
    // The form opens on an empty key, as a new record. Its key stays empty until a save succeeds,
    // which is how the test sees that nothing was recorded. The write is set last and runs only on
    // saving.
    TxFicheEssai* MontrerFiche(const std::function<QString()>& ecrire)
    {
        Fenetre = std::make_unique<TxFenetreEssai>(1000, 640);
        auto* f = new TxFicheEssai();
        Fenetre->Montrer(f);
        f->Ouvrir(QString());
        f->Nom->SetTexte(QStringLiteral("Garage Martin"));
        f->SurEcrire = ecrire;
        return f;
    }

    TxFicheReferenceEchecs* MontrerFicheReference(const std::function<void()>& ecrire)
    {
        Fenetre = std::make_unique<TxFenetreEssai>(900, 500);
        auto* f = new TxFicheReferenceEchecs(ecrire);
        Fenetre->Montrer(f);
        f->Ouvrir(QString());
        return f;
    }
    // The customer's stored draft quote in the document editor; the save
    // meets the failure where it checks the document's vehicles.
    TxVueFicheDevis* MontrerDevis(const std::function<void()>& lever)
    {
        // The editor is installed once per process, though this function runs for each kind of
        // failure.
        static bool installe = false;
        if (!installe) {
            InstallerEditeurDocuments();
            installe = true;
        }
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        // The checks are emptied before the draft is stored, because those left by the previous
        // case would throw here. The draft has to be saved normally first; the failing check is
        // set afterwards, for the save under test.
        TxPiecesVente::DefinirAppuisEnregistrementVehicules({});
        TxPieceVente d = TxPiecesVente::NouvellePourClient(Client, QStringLiteral("DEVCLI"));
        const qint64 id = TxPiecesVente::EnregistrerBrouillon(d);
        TxAppuisEnregistrementVehicules a;
        // Of the six functions, only this one throws; the others do nothing or return an empty
        // list, so the failure comes from a known place. The function is captured by copy because
        // it is called long after this one has returned.
        a.ControlerVehicules = [lever](QVector<TxVehiculeDePiece>&) { lever(); };
        a.ControlerTravaux = [](QVector<TxTravailDePiece>&, const QVector<TxVehiculeDePiece>&) {};
        a.EcrireVehicules = [](qint64, const QVector<TxVehiculeDePiece>&) {};
        a.ReleverCompteurs = [](qint64, DateHeure) {};
        a.VehiculesDuDocument = [](qint64) { return QVector<TxVehiculeDePiece>(); };
        a.EcrireTravaux = [](qint64, DateHeure, QVector<TxTravailDePiece>&, const QVector<int32_t>&) {};
        TxPiecesVente::DefinirAppuisEnregistrementVehicules(a);
        Fenetre = std::make_unique<TxFenetreEssai>(1200, 760);
        auto* f = new TxVueFicheDevis;
        f->SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
        Fenetre->Montrer(f);
        // Opened by the id of the stored draft, so unlike the other forms this one has a key
        // before the save.
        f->Ouvrir(QString::number(id));
        return f;
    }

    std::unique_ptr<TxFenetreEssai> Fenetre;
    std::vector<TxBoite> Boites;
    int32_t Client = 0;
    bool Signale = false;
};

TEST_F(EchecsMontres, ChaqueGenreDitCeQuiNaPasAbouti)
{
    // One row for each kind of failure. Texte is the sentence as it stands alone, with its
    // capital; AuJournal is a fragment of a regular expression, not plain text. The engine's
    // refusals are provoked by real statements, so their translation starts from the engine's own
    // message. The foreign key case shows that the two outputs are separate: the person gets a
    // warning that explains, and the log still gets the raw text.
    const struct {
        const char* Genre;
        std::function<void()> Lever;
        QString Texte;
        TxGenreDialogue Boite;
        const char* AuJournal; // the raw text logged after the date; nullptr: nothing logged
    } cas[] = {
        {"exception du programme",
         [] { throw EZov(QStringLiteral("Ce client a des factures : suppression refusée.")); },
         QStringLiteral("Ce client a des factures : suppression refusée."), TxGenreDialogue::gdAlerte, nullptr},
        {"clé étrangère du moteur",
         [this] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {Client}); },
         QStringLiteral("Ce client a encore des véhicules : retirez-les ou rattachez-les ailleurs, puis recommencez la "
                        "suppression."),
         TxGenreDialogue::gdAlerte, "EBase : .*FK_VEHICULES_CLIENT"},
        {"doublon du moteur",
         [] { Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT')")); },
         QStringLiteral("Cette valeur existe déjà. Le code doit être unique."), TxGenreDialogue::gdAlerte,
         "EBase : .*duplicate value"},
        {"erreur du moteur sans traduction",
         [] { Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION E_X_ABSENTE; END")); },
         QStringLiteral("La base de données a refusé l'opération. Le détail technique est noté dans le journal des "
                        "erreurs de ce poste."),
         TxGenreDialogue::gdErreur, "EBase : .*E_X_ABSENTE"},
        {"bibliothèque standard", [] { throw std::runtime_error("basic_string::_M_create"); },
         QStringLiteral("Une erreur inattendue a arrêté l'opération. Le détail technique est noté dans le journal des "
                        "erreurs de ce poste."),
         TxGenreDialogue::gdErreur, "\\S*runtime_error : basic_string::_M_create$"},
        {"mémoire", [] { throw std::bad_alloc(); },
         QStringLiteral("La mémoire de ce poste ne suffit pas pour cette opération : fermez des fenêtres ou d'autres "
                        "programmes, puis réessayez."),
         TxGenreDialogue::gdErreur, "\\S*bad_alloc : std::bad_alloc$"},
    };
    // One row for each way to the failure. Echec is the opening of the sentence that names what
    // did not happen; it is empty for the path where no base knows what was being done. Faire
    // builds its screen afresh, runs the gesture and checks that the screen was left as it was.
    const struct {
        const char* Chemin;
        QString Echec;
        std::function<bool(const std::function<void()>&)> Faire; // true when the failure was caught
    } chemins[] = {
        {"suppression d'une ligne de la liste", QStringLiteral("La suppression du client C1 n'a pas abouti"),
         [this](const std::function<void()>& lever) {
             TxListeEchecs* v = MontrerListe([lever](const QString&) { lever(); });
             // The generation is compared before and after: if it moved, the list was read again
             // although nothing was deleted.
             const int generation = v->Source()->Generation();
             v->SupprimerLigne();
             return v->Source()->Generation() == generation; // no refresh after a failure
         }},
        {"enregistrement d'une fiche", QStringLiteral("L'enregistrement de la fiche du client n'a pas abouti"),
         [this](const std::function<void()>& lever) {
             // Should the failure be swallowed on the way, the write would return 57 and the key
             // would no longer be empty, so the check would notice it.
             TxFicheEssai* f = MontrerFiche([lever]() -> QString {
                 lever();
                 return QStringLiteral("57");
             });
             return !f->Enregistrer() && f->CleEnreg().isEmpty();
         }},
        {"enregistrement d'une fiche de référence par son service",
         QStringLiteral("L'enregistrement de la devise n'a pas abouti"),
         [this](const std::function<void()>& lever) {
             TxFicheReferenceEchecs* f = MontrerFicheReference(lever);
             return !f->Enregistrer() && f->CleEnreg().isEmpty();
         }},
        {"enregistrement d'un document dans l'éditeur", QStringLiteral("L'enregistrement du devis n'a pas abouti"),
         [this](const std::function<void()>& lever) {
             TxVueFicheDevis* f = MontrerDevis(lever);
             // The draft already has a key, so the test is that it didn't change, not that it is
             // empty.
             const QString cle = f->CleEnreg();
             // The document has just been loaded and nothing was typed in it; the mark stands for
             // the user's change.
             f->MarquerModifiee();
             return !f->GarderEnBrouillon() && f->CleEnreg() == cle;
         }},
        // A button whose gesture no base catches: the failure leaves the
        // event handler, translated and logged once on its way to the box.
        {"échec non attrapé d'un bouton", QString(),
         [this](const std::function<void()>& lever) {
             Fenetre = std::make_unique<TxFenetreEssai>(400, 200);
             auto* b = new TZov_Bouton(Fenetre->Vue());
             b->SetLibelle(QStringLiteral("Essai"));
             b->setGeometry(10, 10, 120, 32);
             b->show();
             b->OnClick = [lever](QObject*) { lever(); };
             // Set before the click, since the exception leaves the button's handler during
             // mouseClick. TearDown installs another handler in its place.
             PoserGestionnaire();
             QTest::mouseClick(b, Qt::LeftButton);
             return Signale;
         }},
    };
    // Five paths by six kinds make thirty runs in one test. They share the database and its
    // customer, which holds because none of the writes succeeds.
    for (const auto& ch : chemins) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(ch.Chemin) + " / " + c.Genre);
            // The log and the boxes are emptied for each run, so the counts below concern this
            // failure alone.
            QFile::remove(CheminJournalErreurs());
            Boites.clear();
            EXPECT_TRUE(ch.Faire(c.Lever));
            // The list asks first; the failure's box comes last, alone.
            ASSERT_FALSE(Boites.empty());
            // In the deletion path the first box is the question, so the failure is looked for at
            // the end and not at index 0.
            const TxBoite& b = Boites.back();
            // After the colon the sentence goes on in lower case.
            const QString suite = c.Texte.left(1).toLower() + c.Texte.mid(1);
            EXPECT_TRUE(b.Textes.contains(ch.Echec.isEmpty() ? c.Texte : ch.Echec + QStringLiteral(" : ") + suite))
                << b.Textes.join(u'|').toStdString();
            // Compared as integers so that a mismatch prints two readable numbers.
            EXPECT_EQ(int(b.Genre), int(c.Boite));
            EXPECT_EQ(b.Titre, TitreParDefaut(c.Boite));
            // Pieces of the raw messages that must stay out of the box: the standard library's
            // internal name, the engine's SQL wording and its constraint wording.
            for (const QString& t : b.Textes)
                EXPECT_FALSE(t.contains(QLatin1String("_M_create")) || t.contains(QLatin1String("SQL"))
                             || t.contains(QLatin1String("violation")))
                    << t.toStdString();
            const QStringList journal = LignesJournal();
            // The program's own exception already says everything to the person, so the log must
            // stay empty and there is no line to match.
            if (!c.AuJournal) {
                EXPECT_TRUE(journal.isEmpty()) << journal.join(u'\n').toStdString();
                continue;
            }
            // Two lines would mean that the failure was logged at two levels on its way up. A raw
            // message spread over several lines would fail here too, so it has to be written on
            // one.
            ASSERT_EQ(journal.size(), 1) << journal.join(u'\n').toStdString();
            // Date, time and two spaces, then the fragment of the case. The end is open unless the
            // fragment closes it with $: the engine's messages may go on, while bad_alloc must end
            // the line. The \S* before some type names accepts a prefix in front of them.
            const QRegularExpression ligne(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ")
                                           + QString::fromUtf8(c.AuJournal));
            EXPECT_TRUE(ligne.match(journal[0]).hasMatch()) << journal[0].toStdString();
        }
    }
}

// A list's reload that the engine refuses, by the Actualiser button: the
// failure reaches the box as the engine raised it, its kind choosing the
// box, translated and logged once.
TEST_F(EchecsMontres, RechargementDeLaListe)
{
    // The query is sound and the fault lies in the condition, added later, so that the first
    // display succeeds and the reload alone fails. The absent table is refused whatever the data;
    // the division by zero needs a row to be evaluated on, which the one customer provides.
    const struct {
        const char* Genre;
        QString Sql, Condition;
        QString Texte;
        TxGenreDialogue Boite;
        const char* AuJournal;
    } cas[] = {
        {"objet absent du dossier", QStringLiteral("SELECT T.ID_TIERS, T.CODE FROM TIERS T WHERE T.TYPE_TIERS = 'CLIENT'"),
         QStringLiteral("ID_TIERS IN (SELECT ID FROM TABLE_VENUE_PLUS_TARD)"),
         QStringLiteral("Objet absent de la base. Le script de mise à jour du schéma n'a peut-être pas été appliqué."),
         TxGenreDialogue::gdAlerte, "EBase : .*TABLE_VENUE_PLUS_TARD"},
        {"erreur du moteur sans traduction", QStringLiteral("SELECT T.ID_TIERS, T.CODE FROM TIERS T WHERE T.TYPE_TIERS = 'CLIENT'"),
         QStringLiteral("1 / (ID_TIERS - ID_TIERS) = 1"),
         QStringLiteral("La base de données a refusé l'opération. Le détail technique est noté dans le journal des "
                        "erreurs de ce poste."),
         TxGenreDialogue::gdErreur, "EBase : .*divide by zero"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Genre);
        TxListeEchecs* v = MontrerListe([](const QString&) {}, c.Sql);
        // Put on the source after the first read has ended. The log and the boxes are cleared
        // next, so what is counted comes from the click.
        v->Source()->DefinirRequete(c.Condition);
        QFile::remove(CheminJournalErreurs());
        Boites.clear();
        PoserGestionnaire();
        TZov_Bouton* actualiser = v->Bouton(QStringLiteral("ACTUALISER"));
        ASSERT_NE(actualiser, nullptr);
        QTest::mouseClick(actualiser, Qt::LeftButton);
        EXPECT_TRUE(Signale);
        // A reload asks no question, so the failure's box must be the only one.
        ASSERT_EQ(Boites.size(), 1u);
        // The sentence stands alone with its capital: the application's handler shows it without
        // naming an operation.
        EXPECT_TRUE(Boites[0].Textes.contains(c.Texte)) << Boites[0].Textes.join(u'|').toStdString();
        EXPECT_EQ(int(Boites[0].Genre), int(c.Boite));
        const QStringList journal = LignesJournal();
        ASSERT_EQ(journal.size(), 1) << journal.join(u'\n').toStdString();
        const QRegularExpression ligne(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  ")
                                       + QString::fromUtf8(c.AuJournal));
        EXPECT_TRUE(ligne.match(journal[0]).hasMatch()) << journal[0].toStdString();
        // The list lives until the next turn or TearDown replaces it; with the condition removed,
        // a later read can't fail again outside the checks.
        v->Source()->DefinirRequete(QString());
    }
}

} // namespace
