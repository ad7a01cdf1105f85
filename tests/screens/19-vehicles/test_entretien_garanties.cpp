// The vehicle form's maintenance page and warranties on a copy of the model,
// today fixed: the due-date label and summary over the days left, the
// inspection dialog's proposals and refusals, the planned work's order,
// colours and summary, the editor's planned-work dialog, the warranty
// proposals and colours, the attachments added, refused and opened through
// private copies, and all of it saved and read back.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/documents/Ventes.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/19-vehicles/Documents.h"
#include "screens/19-vehicles/Entretien.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/Garanties.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/PiecesJointes.h"
#include "screens/19-vehicles/Plaque.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/editor/TravauxAPrevoir.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <deque>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the vehicle form's maintenance, warranty, attachment, document and cost price pages against
// the test database, with the current day fixed. Most tests save a vehicle, open its form in a
// test window, queue answers for the dialogs to come, act on a page, then read its state back.
// Each refusal shows the dialog again and uses up one more answer, so the order of the queue is
// the order of the showings. The other ways out of the form, such as the desktop opener and the
// file chooser, are replaced by hooks that tests fill with lambdas over their local variables.
// TearDown clears these hooks before the next test.
struct TxOuvertureGaranties {
    QString Vue, Enreg, Droit;
};

// Dates in these tests are offsets from this day: Jour(60) is 14 August 2025 and Jour(-1) is 14
// June. The results therefore do not depend on when the tests run.
const QDate Aujourdhui(2025, 6, 15);

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes on after
// a failure. The file is closed, and its content flushed, when f goes out of scope.
void EcrireFichier(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

DateHeure Jour(int decalage) { return DateHeure::Depuis(Aujourdhui.addDays(decalage)); }

QString Texte(DateHeure d) { return FormaterDateCourte(d.VersDate()); }

// Finds a dialog's control by type and object name, null when there is none.
// TravailNoteSurUnDocument uses the null to prove a field is absent; the other callers use the
// pointer at once and need the control to exist.
template <class C>
C* Enfant(QDialog* d, const char* nom)
{
    return d->findChild<C*>(QString::fromLatin1(nom));
}

// Holds the window under test and the scripted dialog answers, with helpers that build
// inspections, works, documents and forms in one call.
class EntretienGaranties : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    // One window at a time: Fiche replaces it, so a form obtained from an earlier call must no
    // longer be used.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Each dialog shown takes the next answer; none left: cancelled.
    std::deque<std::function<int(QDialog*)>> FReponses;
    // Gets the title of each dialog shown, even one that is cancelled for want of an answer. Tests
    // that install their own SurMontrerModal no longer feed it.
    QStringList FTitres;

    // The day, the screen size and the session are set before any form exists, because forms read
    // them when they are built or opened.
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        DefinirJourCourant(Aujourdhui);
        TxReferences::Vider();
        // A session left open by an earlier test is closed before the administrator's is opened.
        // Being an administrator matters for PrixDeRevient, whose section depends on a right.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) {
            FTitres << d->windowTitle();
            if (FReponses.empty())
                return int(mrCancel);
            // The answer is copied out and removed before it runs. A dialog opened from within an
            // answer therefore takes the next one, and the running function is not destroyed under
            // itself.
            auto r = FReponses.front();
            FReponses.pop_front();
            return r(d);
        };
    }
    // The window goes first, while the session and the database its form may use are still there.
    // The hooks follow: they hold references to variables of a test body that has already ended.
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurSaisirTravailAPrevoir = nullptr;
        SurOuvrirAvecLeBureau = nullptr;
        SurOuvrirFiche = nullptr;
        SurChoisirPiecesJointes = nullptr;
        // A null date releases the fixed day.
        DefinirJourCourant(QDate());
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Days are offsets from the fixed day. A limit of 0 means none given, so a due date falling
    // today cannot be built with this helper.
    static TxControleVehicule Controle(int jour, const char* resultat, int limite = 0)
    {
        TxControleVehicule c;
        c.Jour = Jour(jour);
        c.Resultat = QString::fromLatin1(resultat);
        if (limite != 0)
            c.Limite = Jour(limite);
        return c;
    }
    // The defaults are work noted thirty days ago and in state "A"; TravailNoteSurUnDocument
    // passes another state to see that it is kept.
    static TxTravailVehicule Travail(const char* libelle, int urgence, const char* etat = "A")
    {
        TxTravailVehicule t;
        t.Libelle = QString::fromUtf8(libelle);
        t.Urgence = urgence;
        t.NoteLe = Jour(-30);
        t.Etat = QString::fromLatin1(etat);
        return t;
    }
    // Opens the form in a new window; an empty id gives a new vehicle. The view is shown before
    // the record is opened, and pending events are run so that tests see the settled form.
    TxVueFicheVehicule* Fiche(const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 860);
        auto* f = new TxVueFicheVehicule;
        f->SetCle(QStringLiteral("VEHICULES.FICHIER.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    // A sales document carrying the vehicle with its reading; no number: a draft.
    static qint64 Piece(const char* type, const char* numero, int32_t vehicule, int32_t km = 0, double heures = 0,
                        double cout = 0)
    {
        qint64 id = 0;
        // The document and its link to the vehicle are written in one transaction, so neither
        // exists without the other. The id returned by the insert is what ties them.
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, "
                                                        "OBJET, TOTAL_HT_NET) VALUES (?, ?, ?, 'Préparation', ?) RETURNING ID_PIECE"));
            // An empty number is stored as NULL, not as an empty string; the pages then treat the
            // document as a draft.
            q->LierPositions({QString::fromLatin1(type), Aujourdhui,
                              *numero ? QVariant(QString::fromLatin1(numero)) : QVariant(), cout});
            q->Executer();
            id = q->Champ(0).Entier64();
            TxVehiculeDePiece v = VehiculeDePiece(vehicule);
            v.Kilometrage = km;
            v.Heures = heures;
            QVector<TxVehiculeDePiece> vs{v};
            EnregistrerVehiculesDocument(id, vs);
        });
        return id;
    }
    // Saves the vehicle and opens it by its id, so the form shows what was read back from the
    // database. A vehicle without registration gets AB-123-CD.
    TxVueFicheVehicule* FicheDe(TxVehicule v)
    {
        if (v.Immatriculation.isEmpty())
            v.Immatriculation = QStringLiteral("AB-123-CD");
        return Fiche(QString::number(TxVehicules::Enregistrer(v)));
    }
};

// The due-date label and summary over the days left: warning up to 60 days,
// danger once past.
TEST_F(EntretienGaranties, EcheanceSelonLesJoursRestants)
{
    struct Cas {
        int Jours;
        const char* Fin;
        // A function instead of a stored colour: the palette is asked at the moment of the
        // comparison.
        TColor (*Couleur)();
        int Niveau;
        const char* Resume;
    };
    // The cases sit on both sides of each limit: 60 days left gives a warning at level 1, 61 gives
    // nothing at level 0, and one day past gives danger at level 2.
    const Cas cas[] = {
        {60, ", dans 60 jours.", [] { return Couleurs().Alerte; }, 1, "Contrôle technique : au plus tard le "},
        {61, ", dans 61 jours.", [] { return Couleurs().Texte; }, 0, "Contrôle technique : au plus tard le "},
        {-1, ", c'était hier.", [] { return Couleurs().Danger; }, 2, "Contrôle technique : en retard depuis le "},
    };
    for (const Cas& c : cas) {
        TxVehicule v = TxVehicules::Nouveau();
        // Gives each case its own registration, AB-160-CD, AB-161-CD and AB-99-CD, as all three
        // vehicles are saved in the same database.
        v.Immatriculation = QStringLiteral("AB-%1-CD").arg(100 + c.Jours);
        v.RegimeCt = QStringLiteral("VL");
        // The due date is given outright, so the case does not depend on how one is worked out
        // from the visit.
        v.Controles = {Controle(-700, "A", c.Jours)};
        TxVueFicheVehicule* f = FicheDe(v);
        TxPageEntretien* p = f->PageEntretien();
        const QString date = Texte(Jour(c.Jours));
        // The label keeps "au plus tard le" even once the date is past and lets its ending say so;
        // only the summary changes to "en retard depuis le".
        EXPECT_EQ(p->EtiEcheance()->Texte(), QStringLiteral("Contrôle technique : au plus tard le ") + date
                                                 + QString::fromUtf8(c.Fin))
            << c.Jours;
        EXPECT_EQ(p->EtiEcheance()->Couleur(), c.Couleur()) << c.Jours;
        // Starts at a value that no case expects, so the check proves that ResumeEcheance has set
        // it.
        int niveau = -1;
        EXPECT_EQ(p->ResumeEcheance(niveau), QString::fromUtf8(c.Resume) + date) << c.Jours;
        EXPECT_EQ(niveau, c.Niveau) << c.Jours;
        EXPECT_EQ(f->EtiResume()->Texte(), QString::fromUtf8(c.Resume) + date) << c.Jours;
        // At level 0 the form's summary is faint, whereas the page's own label uses the normal
        // text colour.
        EXPECT_EQ(f->EtiResume()->Couleur(), c.Niveau == 2   ? Couleurs().Danger
                                             : c.Niveau == 1 ? Couleurs().Alerte
                                                             : Couleurs().TexteFaible)
            << c.Jours;
    }
}

// After a failed visit "Ajouter" proposes a counter-visit dated today.
TEST_F(EntretienGaranties, ContreVisiteProposeeApresUnEchec)
{
    TxVehicule v = TxVehicules::Nouveau();
    v.RegimeCt = QStringLiteral("VL");
    // The latest visit, ten days ago, is the failed one. The older favourable visit must not
    // decide what is proposed.
    v.Controles = {Controle(-400, "A"), Controle(-10, "S")};
    TxVueFicheVehicule* f = FicheDe(v);
    QString nature;
    DateHeure jour;
    // Accepts the dialog untouched and only notes its proposals, so the inspection added below is
    // made of them.
    FReponses.push_back([&](QDialog* d) {
        nature = Enfant<TZov_ListeDeroulante>(d, "Nature")->Valeur();
        jour = Enfant<TZov_Date>(d, "Jour")->Valeur();
        return int(mrOk);
    });
    f->PageEntretien()->AjouterControle();
    EXPECT_EQ(FTitres, QStringList{QStringLiteral("Nouveau contrôle technique")});
    EXPECT_EQ(nature, QStringLiteral("CV"));
    EXPECT_EQ(jour, Jour(0));
    // Two saved visits and the new one. It comes first although the vehicle was given its visits
    // oldest first.
    ASSERT_EQ(f->PageEntretien()->Controles().size(), 3);
    EXPECT_EQ(f->PageEntretien()->Controles().first().Nature, QStringLiteral("CV")) << "most recent first";
    EXPECT_TRUE(f->Modifiee());
}

// The proposed due date follows the result unless typed; a visit to come and
// a due date before the visit are refused, the dialog staying open.
TEST_F(EntretienGaranties, DialogueDuControle)
{
    // A favourable visit made yesterday with no due date, which leaves the dialog to propose one.
    TxControleVehicule c = Controle(-1, "A");
    DateHeure favorable, defavorable, tapee;
    QString refus1, refus2;
    // A single call to SaisirControle uses three answers: the first two OK are refused and show
    // the dialog again, and the third cancels it.
    FReponses.push_back([&](QDialog* d) {
        auto* limite = Enfant<TZov_Date>(d, "Limite");
        favorable = limite->Valeur();
        Enfant<TZov_ListeDeroulante>(d, "Resultat")->ChoisirCode(QStringLiteral("S"));
        defavorable = limite->Valeur();
        // Once a date is typed, the result is switched back to favourable. If the proposal still
        // followed the result, the date read next would no longer be the typed one.
        limite->SetValeur(Jour(200));
        Enfant<TZov_ListeDeroulante>(d, "Resultat")->ChoisirCode(QStringLiteral("A"));
        tapee = limite->Valeur();
        Enfant<TZov_Date>(d, "Jour")->SetValeur(Jour(1));
        return int(mrOk);
    });
    FReponses.push_back([&](QDialog* d) {
        // The refusal is written after the previous OK, so it can only be read at the next
        // showing. The visit is then put right so that the second refusal concerns the due date
        // alone.
        refus1 = Enfant<TZov_Date>(d, "Jour")->Message();
        Enfant<TZov_Date>(d, "Jour")->SetValeur(Jour(-1));
        Enfant<TZov_Date>(d, "Limite")->SetValeur(Jour(-2));
        return int(mrOk);
    });
    FReponses.push_back([&](QDialog* d) {
        refus2 = Enfant<TZov_Date>(d, "Limite")->Message();
        // Ends with a cancel: nothing typed in the three showings may reach c, which is compared
        // with its earlier copy.
        return int(mrCancel);
    });
    const TxControleVehicule avant = c;
    EXPECT_FALSE(SaisirControle(c, QStringLiteral("VL"), {}, QStringLiteral("Contrôle")));
    EXPECT_TRUE(c.Egal(avant));
    // The expected date comes from the same rule the application offers, for the VL regime and the
    // date of this visit.
    EXPECT_EQ(favorable, EcheanceApresVisite(QStringLiteral("VL"), c.Visite(), {}));
    EXPECT_NE(defavorable, favorable);
    EXPECT_LT(defavorable, favorable) << "a counter-visit comes sooner";
    EXPECT_EQ(tapee, Jour(200)) << "a typed date stays";
    EXPECT_EQ(refus1, QStringLiteral("Cette date est à venir : une visite s'enregistre une fois passée"));
    EXPECT_EQ(refus2, QStringLiteral("L'échéance suivante est avant la visite"));
    // One title per showing: the first and the two after the refusals.
    EXPECT_EQ(FTitres.size(), 3);
}

// Done work leaves the grid unless asked for, then faint; urgent work first,
// in the danger colour.
TEST_F(EntretienGaranties, TravauxAPrevoir)
{
    TxVehicule v = TxVehicules::Nouveau();
    // Saved in the order 2, 3, 1 so that the order on screen, 3, 2, 1, can only come from sorting
    // by urgency.
    v.Travaux = {Travail("Pneus AR", 2), Travail("Plaquettes", 3), Travail("Essuie-glaces", 1)};
    TxVueFicheVehicule* f = FicheDe(v);
    TxPageEntretien* p = f->PageEntretien();
    ASSERT_EQ(p->Montres().size(), 3);
    EXPECT_EQ(p->TabTravaux()->OnLireCellule(nullptr, 0, 1), QStringLiteral("Plaquettes"));
    EXPECT_EQ(p->TabTravaux()->OnLireCellule(nullptr, 0, 2), QStringLiteral("Urgent"));
    EXPECT_EQ(p->CouleurTravail(0), Couleurs().Danger);
    // Urgency 2 keeps the normal colour; only the top level is marked.
    EXPECT_EQ(p->CouleurTravail(1), Couleurs().Texte);
    bool urgent = false;
    // Work of urgency 2 is not counted as urgent, hence one out of three.
    EXPECT_EQ(p->ResumeTravaux(urgent), QStringLiteral("3 travaux à prévoir, dont 1 urgent"));

    // Row 2 is the least urgent work, "Essuie-glaces". Marking it done lowers the total to two and
    // leaves the urgent count at one.
    p->ChoisirTravail(2);
    p->TravailFait();
    EXPECT_TRUE(f->Modifiee());
    ASSERT_EQ(p->Montres().size(), 2);
    EXPECT_EQ(p->ResumeTravaux(urgent), QStringLiteral("2 travaux à prévoir, dont 1 urgent"));
    EXPECT_TRUE(urgent);
    EXPECT_EQ(f->EtiResume()->Texte(), QStringLiteral("2 travaux à prévoir, dont 1 urgent"));
    EXPECT_EQ(f->EtiResume()->Couleur(), Couleurs().Alerte);
    // Done work comes back at the end of the grid, after what is still to do.
    p->CbFaits()->SetCoche(true);
    ASSERT_EQ(p->Montres().size(), 3);
    EXPECT_EQ(p->TabTravaux()->OnLireCellule(nullptr, 2, 2), QStringLiteral("Fait"));
    EXPECT_EQ(p->CouleurTravail(2), Couleurs().TexteFaible);
    // Finishing the work dates its state with the current day, here the fixed one.
    EXPECT_EQ(p->Travaux()[2].DateEtat, Jour(0));
}

// From the editor: neither "Noté le" nor "État"; only a label needed, the
// day noted and the state untouched.
TEST_F(EntretienGaranties, TravailNoteSurUnDocument)
{
    // Fills SurSaisirTravailAPrevoir, which is then called directly, as the editor would; TearDown
    // empties it again.
    InstallerEcransVehicules();
    ASSERT_TRUE(SurSaisirTravailAPrevoir);
    // The empty label brings on the refusal. State "X" differs from the helper's default and the
    // state's date is five days back, so either being overwritten would show.
    TxTravailVehicule t = Travail("", 2, "X");
    t.DateEtat = Jour(-5);
    bool sansNote = false, sansEtat = false;
    QString refus;
    FReponses.push_back([&](QDialog* d) {
        sansNote = !Enfant<TZov_Date>(d, "NoteLe");
        sansEtat = !Enfant<TZov_ListeDeroulante>(d, "Etat");
        return int(mrOk);
    });
    FReponses.push_back([&](QDialog* d) {
        refus = Enfant<TZov_Champ>(d, "Libelle")->Message();
        // The spaces around the word are typed on purpose: the label must come back trimmed.
        Enfant<TZov_Champ>(d, "Libelle")->SetTexte(QStringLiteral("  Courroie  "));
        return int(mrOk);
    });
    ASSERT_TRUE(SurSaisirTravailAPrevoir(QStringLiteral("Travail à prévoir"), t));
    EXPECT_TRUE(sansNote);
    EXPECT_TRUE(sansEtat);
    EXPECT_EQ(refus, QStringLiteral("Indiquez le travail à prévoir"));
    EXPECT_EQ(t.Libelle, QStringLiteral("Courroie"));
    EXPECT_EQ(t.NoteLe, Jour(-30));
    EXPECT_EQ(t.Etat, QStringLiteral("X"));
    EXPECT_EQ(t.DateEtat, Jour(-5));

    // The editor's box opens it instead of the "à brancher" message.
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("EF-456-GH");
    const int32_t id = TxVehicules::Enregistrer(v);
    // The editor's own box for a saved vehicle. It is built first, then Noter opens the dialog as
    // its button would.
    TxBoiteTravaux b({}, {}, {VehiculeDePiece(id)}, true);
    b.Construire();
    // Emptied because the two showings above have already left their titles.
    FTitres.clear();
    FReponses.push_back([&](QDialog* d) {
        Enfant<TZov_Champ>(d, "Libelle")->SetTexte(QStringLiteral("Vidange"));
        return int(mrOk);
    });
    b.Noter();
    EXPECT_EQ(FTitres, QStringList{QStringLiteral("Nouveau travail à prévoir")});
    ASSERT_EQ(b.Travaux.size(), 1);
    EXPECT_EQ(b.Travaux[0].Libelle, QStringLiteral("Vidange"));
}

// The nature proposed, the refusal without bound, the colour following the
// mileage typed on the form.
TEST_F(EntretienGaranties, Garanties)
{
    // A new vehicle, never saved: warranties live on the form until it is saved.
    TxVueFicheVehicule* f = Fiche();
    TxCadreGaranties* g = f->CadreGaranties();
    QString nature;
    QString refus;
    // Accepts with neither date nor mileage. The refusal keeps the dialog open and the next answer
    // fills in the mileage alone, which is enough.
    FReponses.push_back([&](QDialog* d) {
        nature = Enfant<TZov_ListeDeroulante>(d, "Nature")->Valeur();
        return int(mrOk);
    });
    FReponses.push_back([&](QDialog* d) {
        refus = Enfant<TZov_Date>(d, "Fin")->Message();
        Enfant<TZov_Nombre>(d, "Km")->SetValeur(50000);
        return int(mrOk);
    });
    g->Ajouter();
    EXPECT_EQ(nature, QStringLiteral("CONSTRUCTEUR"));
    EXPECT_EQ(refus, QStringLiteral("Indiquez une date, ou un kilométrage"));
    ASSERT_EQ(g->Lire().size(), 1);
    EXPECT_EQ(g->Lire()[0].Km, 50000);
    EXPECT_TRUE(f->Modifiee());

    FReponses.push_back([&](QDialog* d) {
        nature = Enfant<TZov_ListeDeroulante>(d, "Nature")->Valeur();
        return int(mrCancel);
    });
    g->Ajouter();
    // The manufacturer's warranty is now present, so the dialog proposes the other nature. Below,
    // with only that other one listed, the manufacturer's is proposed again.
    EXPECT_EQ(nature, QStringLiteral("RIVURA"));
    TxGarantieVehicule garage;
    garage.Nature = QStringLiteral("RIVURA");
    garage.Fin = Jour(100);
    // Montrer replaces the whole list. The dialog that follows is cancelled, so it changes
    // nothing.
    g->Montrer({garage});
    FReponses.push_back([&](QDialog* d) {
        nature = Enfant<TZov_ListeDeroulante>(d, "Nature")->Valeur();
        return int(mrCancel);
    });
    g->Ajouter();
    EXPECT_EQ(nature, QStringLiteral("CONSTRUCTEUR"));

    // Without an end date only the mileage can decide: at 40000 km of 50000 the line is in the
    // success colour, at 60000 it falls back to the normal text colour.
    TxGarantieVehicule km;
    km.Km = 50000;
    g->Montrer({km});
    // The warranty is not shown again between the two readings: CouleurLigne looks at the mileage
    // typed on the form each time.
    f->NbKm()->SetValeur(40000);
    EXPECT_EQ(g->CouleurLigne(0), Couleurs().Succes);
    f->NbKm()->SetValeur(60000);
    EXPECT_EQ(g->CouleurLigne(0), Couleurs().Texte);
}

// An inspection, a work and a warranty added, saved and read back.
TEST_F(EntretienGaranties, EnregistresEtRelus)
{
    TxVueFicheVehicule* f = Fiche();
    f->ChImmat()->SetTexte(QStringLiteral("GH-789-IJ"));
    // Only the centre is filled in. The visit's date is left as proposed and must come back as
    // today after the reload.
    FReponses.push_back([](QDialog* d) {
        Enfant<TZov_Champ>(d, "Centre")->SetTexte(QStringLiteral("Autosur"));
        return int(mrOk);
    });
    f->PageEntretien()->AjouterControle();
    FReponses.push_back([](QDialog* d) {
        Enfant<TZov_Champ>(d, "Libelle")->SetTexte(QStringLiteral("Distribution"));
        // The list works with text codes; the saved work holds the number 3.
        Enfant<TZov_ListeDeroulante>(d, "Urgence")->ChoisirCode(QStringLiteral("3"));
        return int(mrOk);
    });
    f->PageEntretien()->AjouterTravail();
    FReponses.push_back([](QDialog* d) {
        Enfant<TZov_Date>(d, "Fin")->SetValeur(Jour(365));
        return int(mrOk);
    });
    f->CadreGaranties()->Ajouter();
    f->PageEntretien()->LsRegime()->ChoisirCode(QStringLiteral("PL"));
    QTemporaryDir dossier;
    const QString pdf = dossier.filePath(QStringLiteral("carte.pdf"));
    EcrireFichier(pdf, QByteArray("%PDF-1.4 carte grise"));
    // Stands in for the file chooser, so pressing the button adds this file without opening a
    // system dialog.
    SurChoisirPiecesJointes = [&] { return QStringList{pdf}; };
    f->PagePiecesJointes()->Page()->findChild<TZov_Bouton*>(QStringLiteral("PjAjouter"))->Cliquer();
    // The suffix marks a file that is on the form only. It must be gone once the form has been
    // saved and reopened.
    EXPECT_EQ(f->PagePiecesJointes()->Tab()->OnLireCellule(nullptr, 0, 1), QStringLiteral("carte.pdf  (à enregistrer)"));
    ASSERT_TRUE(f->Enregistrer());
    // Read before the next Fiche, which destroys this form with its window.
    const int32_t id = f->Vehicule().Id;

    TxVueFicheVehicule* g = Fiche(QString::number(id));
    ASSERT_EQ(g->PageEntretien()->Controles().size(), 1);
    EXPECT_EQ(g->PageEntretien()->Controles()[0].Centre, QStringLiteral("Autosur"));
    EXPECT_EQ(g->PageEntretien()->Controles()[0].Jour, Jour(0));
    ASSERT_EQ(g->PageEntretien()->Travaux().size(), 1);
    EXPECT_EQ(g->PageEntretien()->Travaux()[0].Urgence, 3);
    EXPECT_EQ(g->PageEntretien()->Travaux()[0].NoteLe, Jour(0));
    EXPECT_EQ(g->PageEntretien()->LsRegime()->Valeur(), QStringLiteral("PL"));
    ASSERT_EQ(g->CadreGaranties()->Lire().size(), 1);
    EXPECT_EQ(g->CadreGaranties()->Lire()[0].Fin, Jour(365));
    ASSERT_EQ(g->PagePiecesJointes()->Lire().size(), 1);
    EXPECT_EQ(g->PagePiecesJointes()->Tab()->OnLireCellule(nullptr, 0, 1), QStringLiteral("carte.pdf"));
    // No nature was chosen: the first file attached to a vehicle is taken as its registration
    // certificate.
    EXPECT_EQ(g->PagePiecesJointes()->Tab()->OnLireCellule(nullptr, 0, 0), QStringLiteral("Carte grise"));
    // Filling the form from the database must not count as a change by the user.
    EXPECT_FALSE(g->Modifiee());
    // Tested with contains because the summary may also speak of the inspection.
    EXPECT_TRUE(g->EtiResume()->Texte().contains(QStringLiteral("1 travail à prévoir, dont 1 urgent")))
        << g->EtiResume()->Texte().toStdString();
}

// A folder dropped with two files adds the two silently; the first is the
// registration certificate; a big picture shrinks, a big PDF is refused.
TEST_F(EntretienGaranties, PiecesJointesAjoutees)
{
    TxVueFicheVehicule* f = Fiche();
    TxPagePiecesJointesVehicule* p = f->PagePiecesJointes();
    QTemporaryDir d;
    QDir(d.path()).mkdir(QStringLiteral("scans"));
    EcrireFichier(d.filePath(QStringLiteral("a.pdf")), QByteArray("%PDF-1.4 a"));
    EcrireFichier(d.filePath(QStringLiteral("b.pdf")), QByteArray("%PDF-1.4 b"));
    QStringList boites;
    // Takes the place of the fixture's handler: each box is accepted and its labels kept, so an
    // unexpected message shows up in boites.
    SurMontrerModal = [&](QDialog* dl) {
        QStringList t;
        for (TZov_Etiquette* e : dl->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        boites << t.join(u'|');
        return int(mrOk);
    };
    // The result is the number of files added. The folder is neither counted nor reported.
    EXPECT_EQ(p->AjouterFichiers({d.filePath(QStringLiteral("scans")), d.filePath(QStringLiteral("a.pdf")),
                                  d.filePath(QStringLiteral("b.pdf"))}),
              2);
    EXPECT_TRUE(boites.isEmpty()) << boites.join(u'\n').toStdString();
    ASSERT_EQ(p->Lire().size(), 2);
    // The list reads newest first: a.pdf, added first, is at index 1 and b.pdf at index 0.
    EXPECT_EQ(p->Lire()[1].NomFichier, QStringLiteral("a.pdf"));
    EXPECT_EQ(p->Lire()[1].Nature, QStringLiteral("CARTE_GRISE"));
    EXPECT_EQ(p->Lire()[0].Nature, QStringLiteral("AUTRE"));
    EXPECT_EQ(p->EtiNombre()->Texte(), QStringLiteral("2 pièces jointes"));
    EXPECT_TRUE(f->Modifiee());

    // 4000 by 3000 pixels must be stored as 2000 by 1500: halved, with the proportions kept.
    QImage grande(4000, 3000, QImage::Format_RGB32);
    grande.fill(Qt::darkGreen);
    ASSERT_TRUE(grande.save(d.filePath(QStringLiteral("photo.jpg")), "JPG"));
    QFile gros(d.filePath(QStringLiteral("x.pdf")));
    ASSERT_TRUE(gros.open(QIODevice::WriteOnly));
    // Extending the file to 30 × 1048576 = 31457280 bytes puts it over the 20 Mo limit without
    // writing any content.
    ASSERT_TRUE(gros.resize(30 * 1048576));
    gros.close();
    // The refused PDF does not stop the picture given with it, and a single box names the refused
    // file.
    EXPECT_EQ(p->AjouterFichiers({d.filePath(QStringLiteral("photo.jpg")), d.filePath(QStringLiteral("x.pdf"))}), 1);
    ASSERT_EQ(boites.size(), 1);
    EXPECT_TRUE(boites[0].contains(QStringLiteral("Ces fichiers ne sont pas joints :\n"
                                                  "Le fichier x.pdf dépasse 20 Mo : il ne se joint pas.")))
        << boites[0].toStdString();
    // Decoded from the stored content, so the reduction is checked on what would be saved and not
    // on a preview.
    const QImage stockee = QImage::fromData(p->Lire()[0].Contenu, "JPG");
    EXPECT_EQ(stockee.size(), QSize(2000, 1500));

    // Showing a single file checks the singular of the label.
    p->Montrer({p->Lire()[0]});
    EXPECT_EQ(p->EtiNombre()->Texte(), QStringLiteral("1 pièce jointe"));
}

// Dropped with Qt: local files only, the folder and a remote address skipped.
TEST_F(EntretienGaranties, PiecesJointesDeposees)
{
    TxVueFicheVehicule* f = Fiche();
    TxPagePiecesJointesVehicule* p = f->PagePiecesJointes();
    QTemporaryDir d;
    QDir(d.path()).mkdir(QStringLiteral("scans"));
    EcrireFichier(d.filePath(QStringLiteral("a.pdf")), QByteArray("%PDF-1.4 a"));
    // The events only point to this object, so it must outlive both of them.
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(d.filePath(QStringLiteral("scans"))),
                     QUrl(QStringLiteral("https://exemple.invalid/b.pdf")),
                     QUrl::fromLocalFile(d.filePath(QStringLiteral("a.pdf")))});
    EXPECT_TRUE(p->Page()->viewport()->acceptDrops());
    // Sent to the viewport, the widget of a scroll area that gets the drops. As in a real drag,
    // the enter event comes first and must be accepted.
    QDragEnterEvent entree(QPoint(50, 50), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p->Page()->viewport(), &entree);
    EXPECT_TRUE(entree.isAccepted());
    // sendEvent delivers at once, so the list can be read on the next line without running the
    // event loop.
    QDropEvent depot(QPointF(50, 50), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(p->Page()->viewport(), &depot);
    ASSERT_EQ(p->Lire().size(), 1);
    EXPECT_EQ(p->Lire()[0].NomFichier, QStringLiteral("a.pdf"));
    // The folder and the remote address are passed over without a message.
    EXPECT_TRUE(FTitres.isEmpty()) << FTitres.join(u'\n').toStdString();
}

// Opened from memory, two of one name as two files, owner-only, the path to
// the desktop's opener.
TEST_F(EntretienGaranties, PiecesJointesOuvertes)
{
    TxVueFicheVehicule* f = Fiche();
    TxPagePiecesJointesVehicule* p = f->PagePiecesJointes();
    TxPieceJointeVehicule a;
    a.Nature = QStringLiteral("AUTRE");
    a.NomFichier = QStringLiteral("scan.pdf");
    a.Contenu = QByteArray("un");
    a.Taille = 2;
    // A copy under the same file name with other content: if both went to one path, the second
    // would overwrite the first.
    TxPieceJointeVehicule b = a;
    b.Contenu = QByteArray("deux");
    p->Montrer({a, b});
    QStringList ouverts;
    // Notes the path and answers true, as if the desktop had opened the file.
    SurOuvrirAvecLeBureau = [&](const QString& chemin) {
        ouverts << chemin;
        return true;
    };
    for (int i = 0; i < 2; ++i) {
        p->ChoisirLigne(i);
        p->Ouvrir();
    }
    ASSERT_EQ(ouverts.size(), 2);
    EXPECT_NE(ouverts[0], ouverts[1]);
    QFile un(ouverts[0]), deux(ouverts[1]);
    ASSERT_TRUE(un.open(QIODevice::ReadOnly));
    ASSERT_TRUE(deux.open(QIODevice::ReadOnly));
    // Reading both copies after both were opened shows that the second did not replace the first.
    EXPECT_EQ(un.readAll(), QByteArray("un"));
    EXPECT_EQ(deux.readAll(), QByteArray("deux"));
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(ouverts[0]).constData(), &s), 0);
    // The mask drops the file type bits. What remains lets the owner read and write the copy and
    // gives others nothing; the folder has 0700, as it must also be entered.
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    const QString dossier = QFileInfo(ouverts[0]).absolutePath();
    EXPECT_EQ(dossier, DossierPrive(QStringLiteral("Pièces jointes")));
    ASSERT_EQ(::stat(QFile::encodeName(dossier).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    EXPECT_TRUE(dossier.contains(QStringLiteral("/Zov Rorade/")));
}

// The documents carrying the vehicle, each opened in its kind's form.
TEST_F(EntretienGaranties, DocumentsDuVehicule)
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("KL-321-MN");
    const int32_t id = TxVehicules::Enregistrer(v);
    // The three documents differ in what the reading column depends on: hours only, both mileage
    // and hours, and neither.
    const qint64 facture = Piece("FACCLI", "FA-0001", id, 0, 12.5);
    const qint64 ordre = Piece("ORCLI", "", id, 45000, 3);
    const qint64 cession = Piece("CESINT", "CI-0001", id);
    TxVueFicheVehicule* f = Fiche(QString::number(id));
    TxPageDocumentsVehicule* p = f->PageDocuments();
    ASSERT_EQ(p->Documents().size(), 3);
    EXPECT_EQ(p->EtiNombre()->Texte(), QStringLiteral("3 documents"));
    QVector<TxOuvertureGaranties> ouvertures;
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertures.push_back({vue, enreg, droit});
    };
    QStringList vues;
    // Rows are recognised by document id, so the test does not depend on the order of the list.
    for (int i = 0; i < p->Documents().size(); ++i) {
        const qint64 piece = p->Documents()[i].IdPiece;
        const QString releve = p->Tab()->OnLireCellule(nullptr, i, 3);
        const QString document = p->Tab()->OnLireCellule(nullptr, i, 1);
        if (piece == facture) {
            // The mileage is 0, so the hours are shown instead. The repair order has 45000 km and
            // 3 hours, and there the mileage wins.
            EXPECT_EQ(releve, QStringLiteral("12,5 h"));
            EXPECT_EQ(document, TxPiecesVente::LibelleType(QStringLiteral("FACCLI")) + QStringLiteral(" FA-0001"));
        } else if (piece == ordre) {
            EXPECT_EQ(releve, FormaterDecimales(45000.0, 0) + QStringLiteral(" km"));
            EXPECT_EQ(document, QStringLiteral("Ordre de réparation (brouillon)"));
        }
        p->ChoisirLigne(i);
        // Emptied before each opening, so exactly one call is expected per row.
        ouvertures.clear();
        p->Ouvrir();
        ASSERT_EQ(ouvertures.size(), 1);
        EXPECT_EQ(ouvertures[0].Enreg, QString::number(piece));
        if (piece == facture)
            EXPECT_EQ(ouvertures[0].Vue, QStringLiteral("VENTES.FACTURES.FICHE"));
        if (piece == cession) {
            EXPECT_EQ(ouvertures[0].Vue, QStringLiteral("VENTES.CESSIONS.FICHE"));
            EXPECT_EQ(ouvertures[0].Droit, QStringLiteral("VENTES.CESSIONS"));
        }
    }
    ouvertures.clear();
    // Ids are positive, so the sum plus 1000 is greater than each of the three and matches none of
    // them. Neither it nor 0 may open a form.
    OuvrirPieceVente(facture + cession + ordre + 1000);
    OuvrirPieceVente(0);
    EXPECT_TRUE(ouvertures.isEmpty());
    // A type without a sales form gives an empty key. AVACLI shares the credit note form.
    EXPECT_EQ(CleFichePieceVente(QStringLiteral("FACFOU")), QString());
    EXPECT_EQ(CleFichePieceVente(QStringLiteral("AVACLI")), QStringLiteral("VENTES.AVOIRS.FICHE"));
}

// Drafts listed, never counted; the cost price follows the typed price and
// marks the form modified, showing a vehicle does not.
TEST_F(EntretienGaranties, PrixDeRevient)
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("OP-654-QR");
    v.PrixAchat = Monnaie::DepuisEntier(8000);
    const int32_t id = TxVehicules::Enregistrer(v);
    // The two numbered transfers make 250 + 120.5 = 370.5, and with the purchase price 8000 +
    // 370.5 = 8370.5. The draft's 999 appears in neither figure.
    Piece("CESINT", "CI-1", id, 0, 0, 250);
    Piece("CESINT", "CI-2", id, 0, 0, 120.5);
    Piece("CESINT", "", id, 0, 0, 999);
    TxVueFicheVehicule* f = Fiche(QString::number(id));
    TxPageRevientVehicule* p = f->PageRevient();
    EXPECT_FALSE(f->Sections()->GetRubrique(f->Sections()->IndexDe(QStringLiteral("PRIX_REVIENT"))).Masquee);
    EXPECT_EQ(p->EtiNombre()->Texte(), QStringLiteral("2 cessions internes ; un brouillon ne compte pas"));
    EXPECT_DOUBLE_EQ(p->NbCessions()->Valeur(), 370.5);
    EXPECT_DOUBLE_EQ(p->NbRevient()->Valeur(), 8370.5);
    EXPECT_FALSE(f->Modifiee());
    p->NbAchat()->Focaliser();
    // Everything is selected first so that the typing replaces the old price instead of adding
    // digits to it.
    p->NbAchat()->Edit()->selectAll();
    Taper(p->NbAchat()->Edit(), QStringLiteral("9000"));
    // Recalculated from the typed value before any save: 9000 + 370.5 = 9370.5.
    EXPECT_DOUBLE_EQ(p->NbRevient()->Valeur(), 9370.5);
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxVehicules::Lire(id).PrixAchat, Monnaie::DepuisEntier(9000));
}

// Without the right to see purchase prices the section stays hidden, even
// for a garage vehicle.
TEST_F(EntretienGaranties, PrixDeRevientSansLeDroit)
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("ST-987-UV");
    // A purchase price is set so that the section is not hidden merely for want of something to
    // show.
    v.PrixAchat = Monnaie::DepuisEntier(5000);
    const int32_t id = TxVehicules::Enregistrer(v);
    // The administrator's session is replaced before the form is opened, since the section's
    // visibility is read from that form. This user is not an administrator and has default
    // options.
    Session().Fermer();
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("ATELIER");
    Session().Ouvrir(u);
    Session().DefinirOptions(TxOptionsFines{});
    // Checks the premise: if this user could see purchase prices, the test would say nothing about
    // the right.
    ASSERT_FALSE(Session().VoitPrixAchat());
    TxVueFicheVehicule* f = Fiche(QString::number(id));
    EXPECT_TRUE(f->Sections()->GetRubrique(f->Sections()->IndexDe(QStringLiteral("PRIX_REVIENT"))).Masquee);
}

// A private folder replaced by a link: the copy is not written, a warning
// says so and nothing opens.
TEST_F(EntretienGaranties, CopieNonEcrite)
{
    TxVueFicheVehicule* f = Fiche();
    TxPagePiecesJointesVehicule* p = f->PagePiecesJointes();
    TxPieceJointeVehicule a;
    a.Nature = QStringLiteral("AUTRE");
    a.NomFichier = QStringLiteral("scan.pdf");
    a.Contenu = QByteArray("un");
    p->Montrer({a});
    const QString dossier = DossierPrive(QStringLiteral("Pièces jointes"));
    // The real folder has to go before a link can take its path. Both steps are asserted,
    // otherwise the copy would be written normally and the test would check another case.
    ASSERT_TRUE(QDir(dossier).removeRecursively());
    QTemporaryDir ailleurs;
    ASSERT_TRUE(QFile::link(ailleurs.path(), dossier));
    bool ouvert = false;
    // Assigns and returns true in one go; ouvert stays false as long as the opener is not called.
    SurOuvrirAvecLeBureau = [&](const QString&) { return ouvert = true; };
    QStringList boites;
    SurMontrerModal = [&](QDialog* d) {
        QStringList t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t << e->Texte();
        boites << t.join(u'|');
        return int(mrOk);
    };
    p->ChoisirLigne(0);
    p->Ouvrir();
    EXPECT_FALSE(ouvert);
    ASSERT_EQ(boites.size(), 1);
    EXPECT_TRUE(boites[0].contains(QStringLiteral("n'est pas un dossier à vous"))) << boites[0].toStdString();
    // Looks behind the link: the copy must not have been written through it either.
    EXPECT_TRUE(QDir(ailleurs.path()).isEmpty());
    // Removes the link itself, not the folder it points to, so that later tests can have a private
    // folder at this path again.
    QFile::remove(dossier);
}

// Works on the name alone, so it needs neither the fixture nor a database.
TEST(FichiersPrives, NomsNettoyes)
{
    // Forbidden characters are replaced one for one, so the seven in the second name give seven
    // underscores; tab and NUL count among them. An empty name, "." and ".." name no file and get
    // the default name, while spaces and accents are kept.
    const struct {
        QString Nom, Attendu;
    } cas[] = {{QStringLiteral("a/b\\c.pdf"), QStringLiteral("a_b_c.pdf")},
               {QStringLiteral("x<>:\"|?*.jpg"), QStringLiteral("x_______.jpg")},
               {QStringLiteral("tab\tnul") + QChar(0) + QStringLiteral(".txt"), QStringLiteral("tab_nul_.txt")},
               {QStringLiteral("."), QStringLiteral("piece-jointe")},
               {QStringLiteral(".."), QStringLiteral("piece-jointe")},
               {QString(), QStringLiteral("piece-jointe")},
               {QStringLiteral("Carte grise é.pdf"), QStringLiteral("Carte grise é.pdf")}};
    for (const auto& c : cas)
        EXPECT_EQ(xNomDeFichier(c.Nom), c.Attendu) << c.Nom.toStdString();
}

} // namespace
