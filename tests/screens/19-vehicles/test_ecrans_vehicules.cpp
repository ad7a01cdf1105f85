// The vehicle screens on a copy of the model: the open argument, the
// identity checks, the VIN advice, the plate's band, the previous plates and
// holders, makes and models from the vehicle form and in their own forms,
// the secondary action, the list and the fields the form keeps untouched.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Dispositions.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "screens/19-vehicles/Plaque.h"
#include "tests/support/Attente.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QImage>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// One recorded request to open a form, in the parameter order of the SurOuvrirFiche hook. The hook
// fills it by position, so reordering the fields would silently swap view, record and right.
struct TxOuvertureEcrans {
    QString Vue, Enreg, Droit;
};

// Runs each test on a fresh setting: an embedded database with one company, an administrator
// session, and two hooks that replace dialogs and form openings. A test prepares its data with the
// static helpers, shows one view at a time through Fiche or Liste, acts on it, then checks the
// controls, the database and what the hooks recorded in FBoites and FOuvertures.
class EcransVehicules : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    // Holds the window of the current view only. Fiche and Liste replace it, so a pointer they
    // returned earlier must not be used after the next call.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog met, its label texts joined with a bar. It grows through the test, so a
    // test clears it just before the action whose message it looks for.
    QStringList FBoites;
    QVector<TxOuvertureEcrans> FOuvertures;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // The density is pinned because some tests compare pixel widths, such as the 560 and 1000
        // of the summary line, which would otherwise vary with the screen.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        Connexion().DansTransaction([] {
            // This company's name is what the list shows in the customer column for a vehicle
            // without holder, as ListeDesVehicules expects.
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage Central', 'FR')"));
        });
        TxReferences::Vider();
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Stands in for the user: the texts are kept and the answer is yes, so a confirmation
        // never blocks a test. A refusal seen after it therefore comes from the code behind the
        // question. The search for labels goes through nested widgets too.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
        // Nothing is opened: the request is only recorded, so the form that asked stays in place
        // and can be checked further.
        SurOuvrirFiche = [this](const QString& vue, const QString& enreg, const QString& droit) {
            FOuvertures.push_back({vue, enreg, droit});
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks, the session and the database its views may use
        // are still there.
        FFenetre.reset();
        // Both hooks capture this fixture, which is destroyed after TearDown; left in place, they
        // would point to a dead object in the next test.
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        DefinirJourCourant(QDate());
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Saves through the data layer, not the form, and returns the new id. Zero means no customer,
    // make or model; without customer the vehicle counts as the garage's own.
    static int32_t Vehicule(const QString& immat, int32_t client = 0, int32_t marque = 0, int32_t modele = 0)
    {
        TxVehicule v = TxVehicules::Nouveau();
        v.Immatriculation = immat;
        v.IdClient = client;
        v.IdMarque = marque;
        v.IdModele = modele;
        return TxVehicules::Enregistrer(v);
    }
    static int32_t Marque(const QString& nom, bool actif = true)
    {
        TxMarqueVehicule m = TxMarquesVehicule::Nouveau();
        m.Nom = nom;
        m.Actif = actif;
        return TxMarquesVehicule::Enregistrer(m);
    }
    // The make must be saved first, since its id is what attaches the model to it.
    static int32_t Modele(int32_t marque, const QString& nom, bool actif = true)
    {
        TxModeleVehicule m = TxModelesVehicule::Nouveau(marque);
        m.Nom = nom;
        m.Actif = actif;
        return TxModelesVehicule::Enregistrer(m);
    }
    // The key is set and the view shown before the record is opened, then pending events are run
    // so that checks see a settled form. An empty record opens a new one, a number an existing
    // one, and a NOUVEAU: argument a new one already filled in.
    template <class F>
    F* Fiche(const QString& cle, const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 860);
        auto* f = new F;
        f->SetCle(cle);
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    TxVueFicheVehicule* FicheVehicule(const QString& enreg = QString())
    {
        return Fiche<TxVueFicheVehicule>(QStringLiteral("VEHICULES.FICHIER.FICHE"), enreg);
    }
    // Same path as Fiche, but a list is activated instead of opened on a record. Its rows may not
    // be there on return, so callers wait for the expected count.
    template <class V>
    V* Liste(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 700);
        auto* v = new V;
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
};

TEST_F(EcransVehicules, ArgumentEtOuverture)
{
    struct Cas {
        int32_t Client;
        const char* Immat;
        const char* Attendu;
    };
    // The plate is trimmed but its case is kept, and a field that is empty or zero is left out.
    // The bar and the equals sign separate the fields of the argument, so inside a plate they
    // become spaces: a|b=c gives "a b c". With neither field the result is empty, without even the
    // prefix.
    for (const Cas& c : {Cas{12, " ab-123-cd ", "NOUVEAU:CLIENT=12|IMMAT=ab-123-cd"}, Cas{0, "   ", ""},
                         Cas{0, "a|b=c", "NOUVEAU:IMMAT=a b c"}, Cas{5, "", "NOUVEAU:CLIENT=5"}})
        EXPECT_EQ(ArgumentNouveauVehicule(c.Client, QString::fromUtf8(c.Immat)), QString::fromUtf8(c.Attendu)) << c.Immat;

    const int32_t client = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    struct Ouv {
        QString Argument;
        int32_t Client;
        const char* Immat;
    };
    const QString c = QString::number(client);
    // Field names are read whatever their case, as client= shows, but the prefix is not: nouveau:
    // still gives a blank new form, with no customer taken from it and no modification.
    for (const Ouv& o : {Ouv{QStringLiteral("NOUVEAU:CLIENT=") + c + QStringLiteral("|IMMAT=AB-123-CD"), client, "AB-123-CD"},
                         Ouv{QStringLiteral("NOUVEAU:client=") + c, client, ""},
                         Ouv{QStringLiteral("NOUVEAU:IMMAT=XY"), 0, "XY"},
                         Ouv{QStringLiteral("nouveau:CLIENT=") + c, 0, ""}}) {
        TxVueFicheVehicule* f = FicheVehicule(o.Argument);
        EXPECT_EQ(f->LsClient()->DonneeCourante(), o.Client) << o.Argument.toStdString();
        EXPECT_EQ(f->ChImmat()->Texte(), QString::fromUtf8(o.Immat)) << o.Argument.toStdString();
        // Only the exact prefix opens a new record, modified at once.
        EXPECT_EQ(f->Modifiee(), o.Argument.startsWith(QStringLiteral("NOUVEAU:"))) << o.Argument.toStdString();
        EXPECT_EQ(f->TitreOnglet(), QStringLiteral("Nouveau véhicule"));
    }
    // The argument carries only the id, so the name shown must have been read from the customer's
    // record.
    EXPECT_EQ(FicheVehicule(QStringLiteral("NOUVEAU:CLIENT=") + c)->LsClient()->Libelle(), QStringLiteral("Martin Paul"));
}

TEST_F(EcransVehicules, VehiculeInconnuSansFiche)
{
    // Built by hand rather than through Fiche, so no test window owns it and the test has to
    // delete it.
    auto* f = new TxVueFicheVehicule;
    f->SetCle(QStringLiteral("VEHICULES.FICHIER.FICHE"));
    try {
        f->Ouvrir(QStringLiteral("999"));
        ADD_FAILURE() << "pas d'erreur";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Ce véhicule n'existe plus."));
    }
    // Placed after the try block so that it runs whether or not the error came: ADD_FAILURE
    // records the failure without leaving the function.
    delete f;
}

TEST_F(EcransVehicules, ImmatriculationNormaliseeEtUnique)
{
    TxVueFicheVehicule* f = FicheVehicule();
    // Typed without dashes, the plate is put in its standard form on saving, both in the field and
    // in the database.
    f->ChImmat()->SetTexte(QStringLiteral("AB123CD"));
    ASSERT_TRUE(f->Enregistrer());
    const int32_t id = f->CleEnreg().toInt();
    EXPECT_EQ(f->ChImmat()->Texte(), QStringLiteral("AB-123-CD"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT IMMATRICULATION FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}, {}),
              QStringLiteral("AB-123-CD"));
    // Re-saved with its own plate: accepted.
    f->ChVersion()->SetTexte(QStringLiteral("1.5 dCi"));
    EXPECT_TRUE(f->Enregistrer());

    struct Cas {
        const char* Immat;
        const char* Vin;
        const char* Message;
    };
    // The first case is the saved plate spelled otherwise, so duplicates have to be compared after
    // normalising: ab 123 cd becomes AB-123-CD. In the second, spaces alone count as no plate, and
    // with no VIN either, the message lands on the plate.
    for (const Cas& c : {Cas{"ab 123 cd", "", "Cette immatriculation est déjà celle d'un autre véhicule"},
                         Cas{"  ", "", "Indiquez l'immatriculation, ou à défaut le VIN"}}) {
        TxVueFicheVehicule* g = FicheVehicule();
        g->ChImmat()->SetTexte(QString::fromUtf8(c.Immat));
        g->ChVin()->SetTexte(QString::fromUtf8(c.Vin));
        EXPECT_FALSE(g->Enregistrer());
        EXPECT_EQ(g->ChImmat()->Message(), QString::fromUtf8(c.Message));
        EXPECT_TRUE(g->ChImmat()->EnErreur());
        // Without an active window, as on a headless run, Qt reports no focus widget at all; that
        // case is accepted so the check does not depend on the desktop.
        EXPECT_TRUE(g->ChImmat()->Edit()->hasFocus() || QApplication::focusWidget() == nullptr);
        EXPECT_TRUE(g->Modifiee());
        // Still the single vehicle saved at the start: a refused save writes nothing.
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 1);
    }
    // A VIN alone identifies it.
    TxVueFicheVehicule* h = FicheVehicule();
    h->ChVin()->SetTexte(QStringLiteral("VF1RFB00X12345678"));
    EXPECT_TRUE(h->Enregistrer());
    // With no plate to show, the tab takes the VIN as its title.
    EXPECT_EQ(h->TitreOnglet(), QStringLiteral("VF1RFB00X12345678"));
}

TEST_F(EcransVehicules, ConseilVinEtLigneResume)
{
    TxVueFicheVehicule* f = FicheVehicule();
    f->ChImmat()->SetTexte(QStringLiteral("AA-001-AA"));
    struct Cas {
        const char* Vin;
        bool Conseil;
    };
    // In order: sixteen signs, seventeen with a letter O, seventeen valid ones, and none. An empty
    // VIN gives no advice, since it is optional when there is a plate.
    for (const Cas& c : {Cas{"VF1RFB00X1234567", true}, Cas{"VF1RFB00X1234567O", true}, Cas{"VF1RFB00X12345678", false},
                         Cas{"", false}}) {
        f->ChVin()->SetTexte(QString::fromUtf8(c.Vin));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->EtiConseil()->Texte(),
                  c.Conseil ? QStringLiteral("VIN à vérifier : dix-sept signes, sans I, O ni Q. Il s'enregistre tel quel.")
                            : QString())
            << c.Vin;
        // The summary gives up width while the advice is shown and takes it back once the advice
        // goes, so both have to be updated together on each change of the VIN.
        EXPECT_EQ(f->EtiResume()->width(), c.Conseil ? 560 : 1000) << c.Vin;
    }
    // The advice never blocks: the sixteen-sign VIN is saved unchanged.
    f->ChVin()->SetTexte(QStringLiteral("VF1RFB00X1234567"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(f->Vehicule().Vin, QStringLiteral("VF1RFB00X1234567"));
}

TEST_F(EcransVehicules, BandeBleueDeLaPlaque)
{
    // Drawn at two densities, since the band and its marks are sized from the pixels per inch and
    // could vanish or overflow at one of them only.
    for (int ppp : {96, 144}) {
        ForcerPixelsParPouce(ppp);
        TZov_Plaque p;
        p.resize(Echelle(200, ppp), TZov_ChampBase::HauteurStandard(ppp));
        p.SetTexte(QStringLiteral("AB-123-CD"));
        const QImage img = p.grab().toImage();
        const QRect bande = p.RectBande();
        ASSERT_GT(bande.width(), Echelle(20, ppp) - 2);
        int bleus = 0, blancs = 0;
        for (int y = bande.top(); y <= bande.bottom(); ++y)
            for (int x = bande.left(); x <= bande.right(); ++x) {
                // The grabbed image can have more pixels than the widget on a high-density screen,
                // so the position is scaled: with a widget 200 wide and an image 400 wide, x = 10
                // reads pixel 20.
                const QRgb c = img.pixel(x * img.width() / p.width(), y * img.height() / p.height());
                // Only the exact blue counts, while white has a tolerance. Blended edge pixels
                // mostly fall in neither group, hence the loose thresholds: over half the band
                // blue, and more than three white pixels to show that something is drawn on it.
                if (c == qRgb(0, 0x33, 0x99))
                    ++bleus;
                else if (qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240)
                    ++blancs;
            }
        EXPECT_GT(bleus, bande.width() * bande.height() / 2) << ppp;
        EXPECT_GT(blancs, 3) << ppp;
        EXPECT_TRUE(p.Edit()->font().bold());
        EXPECT_EQ(p.Edit()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }
    // Puts back the density the fixture works with. SetUp forces it again too, so stopping early
    // at the assertion does not affect the next test.
    ForcerPixelsParPouce(96);
}

TEST_F(EcransVehicules, PlaquesEtTitulairesPrecedents)
{
    const int32_t ancien = Client(QStringLiteral("A"), QStringLiteral("Ancien"));
    const int32_t nouveau = Client(QStringLiteral("N"), QStringLiteral("Nouveau"));
    // A first holder adds no row.
    const int32_t id = Vehicule(QStringLiteral("AB-123-CD"));
    TxVueFicheVehicule* f = FicheVehicule(QString::number(id));
    EXPECT_EQ(f->TabHistorique()->NbLignes(), 0);
    // The list has to hold the customer before it can be chosen by id, so the entry is added
    // first.
    f->LsClient()->Ajouter(QStringLiteral("A"), QStringLiteral("Ancien"), ancien);
    f->LsClient()->ChoisirDonnee(ancien);
    // Marked explicitly, so the save does not depend on whether a choice made from code counts as
    // a modification.
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer());
    // The vehicle went from no holder to Ancien: there was no former holder to remember, and the
    // plate did not change.
    EXPECT_TRUE(f->Historique().isEmpty());

    // Only the holder changes: one row, today, with the former plate and holder.
    f->LsClient()->Vider();
    f->LsClient()->Ajouter(QStringLiteral("N"), QStringLiteral("Nouveau"), nouveau);
    f->LsClient()->ChoisirDonnee(nouveau);
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer());
    ASSERT_EQ(f->Historique().size(), 1);
    // The row describes the state that ended, not the new one: its holder is Ancien although the
    // form now shows Nouveau.
    EXPECT_EQ(f->Historique()[0].JusquAu, DateHeure::Aujourdhui());
    EXPECT_EQ(f->Historique()[0].Immatriculation, QStringLiteral("AB-123-CD"));
    EXPECT_EQ(f->Historique()[0].IdClient, ancien);
    EXPECT_EQ(f->TabHistorique()->NbLignes(), 1);

    // Removed then saved: gone from the database.
    EXPECT_FALSE(f->BtRetirerAvant()->isEnabled());
    f->ChoisirLigneAvant(0);
    EXPECT_TRUE(f->BtRetirerAvant()->isEnabled());
    f->BtRetirerAvant()->Cliquer();
    // Removal happens in the form first and marks it modified; the database row goes only with the
    // save that follows.
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->TabHistorique()->NbLignes(), 0);
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES_HISTORIQUE WHERE ID_VEHICULE = ?"), {id}), 0);

    // Read-only: the row cannot be removed.
    f->LsClient()->Vider();
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer());
    ASSERT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES_HISTORIQUE WHERE ID_VEHICULE = ?"), {id}), 1);
    Session().Fermer();
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("LECTEUR");
    // This user is not set as administrator, so the rights defined next are what applies. The
    // session is changed before the form is built, so that the form opens in consultation mode.
    Session().Ouvrir(u);
    Session().DefinirDroits({{QStringLiteral("VEHICULES.FICHIER.FICHE"), TxDroits{dVoir}},
                             {QStringLiteral("VEHICULES.FICHIER"), TxDroits{dVoir}}});
    TxVueFicheVehicule* g = FicheVehicule(QString::number(id));
    ASSERT_TRUE(g->Consultation());
    ASSERT_EQ(g->Historique().size(), 1);
    g->ChoisirLigneAvant(0);
    EXPECT_FALSE(g->BtRetirerAvant()->isEnabled());
    // Called directly, past the disabled button: the method itself must refuse in consultation
    // mode, as other paths could reach it.
    g->RetirerLigneAvant();
    EXPECT_EQ(g->Historique().size(), 1);
    EXPECT_FALSE(g->Modifiee());
}

TEST_F(EcransVehicules, MarquesEtModelesDeLaFiche)
{
    const int32_t renault = Marque(QStringLiteral("Renault"));
    const int32_t simca = Marque(QStringLiteral("Simca"));
    const int32_t aronde = Modele(simca, QStringLiteral("Aronde"));
    const int32_t clio = Modele(renault, QStringLiteral("Clio"));
    // Both are put on the vehicle while active and deactivated afterwards, which is how a vehicle
    // comes to carry a make no longer offered.
    const int32_t id = Vehicule(QStringLiteral("AB-123-CD"), 0, simca, aronde);
    TxMarqueVehicule m = TxMarquesVehicule::Lire(simca);
    m.Actif = false;
    TxMarquesVehicule::Enregistrer(m);
    TxModeleVehicule mo = TxModelesVehicule::Lire(aronde);
    mo.Actif = false;
    TxModelesVehicule::Enregistrer(mo);

    // Deactivated: still shown and selected.
    TxVueFicheVehicule* f = FicheVehicule(QString::number(id));
    EXPECT_EQ(f->LsMarque()->DonneeCourante(), simca);
    EXPECT_EQ(f->LsMarque()->Libelle(), QStringLiteral("Simca"));
    EXPECT_EQ(f->LsModele()->DonneeCourante(), aronde);
    // Adding inactive entries to the lists in order to show them must not count as a change by the
    // user.
    EXPECT_FALSE(f->Modifiee());

    // Another make empties the model.
    f->LsMarque()->ChoisirCode(QString::number(renault));
    EXPECT_EQ(f->LsModele()->IndexElement(), -1);
    EXPECT_EQ(f->LsModele()->NbElements(), 1);
    EXPECT_TRUE(f->Modifiee());

    // Manage with no model: the model form of the make; one model saved selects it.
    f->GererModele();
    ASSERT_EQ(FOuvertures.size(), 1);
    EXPECT_EQ(FOuvertures[0].Vue, QStringLiteral("VEHICULES.MODELES.FICHE"));
    EXPECT_EQ(FOuvertures[0].Enreg, ArgumentNouveauModele(renault));
    // Saved directly, then announced under the key of the model form, as if that form had been
    // used. Mégane is the one model that appeared since GererModele, so it is the one the user
    // just made.
    const int32_t megane = Modele(renault, QStringLiteral("Mégane"));
    f->DonneesChangeesAilleurs(QStringLiteral("VEHICULES.MODELES.FICHE"));
    EXPECT_EQ(f->LsModele()->DonneeCourante(), megane);

    // Two saved at once: none chosen.
    f->LsModele()->SetIndexElement(-1);
    f->GererModele();
    Modele(renault, QStringLiteral("Twingo"));
    Modele(renault, QStringLiteral("Zoé"));
    f->DonneesChangeesAilleurs(QStringLiteral("VEHICULES.MODELES.FICHE"));
    // With both Twingo and Zoé new, picking one would be a guess. The list is still reloaded:
    // Clio, Mégane, Twingo and Zoé make four.
    EXPECT_EQ(f->LsModele()->IndexElement(), -1);
    EXPECT_EQ(f->LsModele()->NbElements(), 4);
    (void)clio;

    // With a model chosen, manage opens it; without make, the make's button asks for a new one.
    f->LsModele()->ChoisirDonnee(clio);
    f->GererModele();
    EXPECT_EQ(FOuvertures.last().Enreg, QString::number(clio));
    // With no make selected the record is empty, which opens a new make. The right asked for is
    // that of the list, without the .FICHE ending of the view.
    f->LsMarque()->SetIndexElement(-1);
    f->GererMarque();
    EXPECT_EQ(FOuvertures.last().Vue, QStringLiteral("VEHICULES.MARQUES.FICHE"));
    EXPECT_EQ(FOuvertures.last().Enreg, QString());
    EXPECT_EQ(FOuvertures.last().Droit, QStringLiteral("VEHICULES.MARQUES"));
}

TEST_F(EcransVehicules, FichesMarqueEtModele)
{
    const int32_t renault = Marque(QStringLiteral("Renault"));
    const int32_t peugeot = Marque(QStringLiteral("Peugeot"));
    auto* mo = Fiche<TxVueFicheModeleVehicule>(QStringLiteral("VEHICULES.MODELES.FICHE"), ArgumentNouveauModele(renault));
    EXPECT_EQ(mo->LsMarque()->DonneeCourante(), renault);
    // The make can be changed until the first save and is locked from then on, so a saved model
    // cannot move to another make.
    EXPECT_FALSE(mo->LsMarque()->LectureSeule());
    mo->ChNom()->SetTexte(QStringLiteral("Clio"));
    ASSERT_TRUE(mo->Enregistrer());
    EXPECT_TRUE(mo->LsMarque()->LectureSeule());
    EXPECT_EQ(mo->EtiUsage()->Texte(), QStringLiteral("Aucun véhicule ne porte ce modèle : il peut être supprimé."));

    // Same name: refused under the same make, accepted under another.
    for (int32_t marque : {renault, peugeot}) {
        auto* g = Fiche<TxVueFicheModeleVehicule>(QStringLiteral("VEHICULES.MODELES.FICHE"), ArgumentNouveauModele(marque));
        g->ChNom()->SetTexte(QStringLiteral("Clio"));
        const bool ok = g->Enregistrer();
        EXPECT_EQ(ok, marque == peugeot);
        if (!ok)
            EXPECT_EQ(g->ChNom()->Message(), QStringLiteral("Ce modèle existe déjà pour cette marque"));
    }
    // A make of no id: refused for want of make.
    auto* sans = Fiche<TxVueFicheModeleVehicule>(QStringLiteral("VEHICULES.MODELES.FICHE"), QStringLiteral("NOUVEAU:MARQUE=9999"));
    sans->ChNom()->SetTexte(QStringLiteral("Fantôme"));
    EXPECT_FALSE(sans->Enregistrer());
    EXPECT_EQ(sans->LsMarque()->Message(), QStringLiteral("Choisissez la marque"));

    // Make form: "0" is new and not modified; the notice follows the count.
    auto* ma = Fiche<TxVueFicheMarqueVehicule>(QStringLiteral("VEHICULES.MARQUES.FICHE"), QStringLiteral("0"));
    EXPECT_TRUE(ma->Marque().EstNouvelle());
    // Unlike a NOUVEAU: argument, which brings data into the form, "0" leaves nothing to save yet.
    // The form becomes modified at the first input.
    EXPECT_FALSE(ma->Modifiee());
    EXPECT_TRUE(ma->CbActif()->Coche());
    ma->ChNom()->SetTexte(QStringLiteral("Citroën"));
    EXPECT_TRUE(ma->Modifiee());
    ASSERT_TRUE(ma->Enregistrer());
    EXPECT_EQ(ma->EtiUsage()->Texte(), QStringLiteral("Aucun véhicule ne porte cette marque : elle peut être supprimée."));
    struct Cas {
        int Nb;
        const char* Texte;
    };
    // The cases depend on their order: each turn adds one vehicle, so the second finds two. They
    // cover the singular and the plural of the notice.
    for (const Cas& c : {Cas{1, "1 véhicule porte cette marque : elle ne se supprime pas, elle se désactive."},
                         Cas{2, "2 véhicules portent cette marque : elle ne se supprime pas, elle se désactive."}}) {
        Vehicule(QStringLiteral("AA-00%1-AA").arg(c.Nb), 0, renault);
        auto* r = Fiche<TxVueFicheMarqueVehicule>(QStringLiteral("VEHICULES.MARQUES.FICHE"), QString::number(renault));
        EXPECT_EQ(r->EtiUsage()->Texte(), QString::fromUtf8(c.Texte));
    }
    auto* doublon = Fiche<TxVueFicheMarqueVehicule>(QStringLiteral("VEHICULES.MARQUES.FICHE"));
    // The spaces are dropped before comparing, otherwise this would pass as a different name.
    doublon->ChNom()->SetTexte(QStringLiteral(" Renault "));
    EXPECT_FALSE(doublon->Enregistrer());
    EXPECT_EQ(doublon->ChNom()->Message(), QStringLiteral("Cette marque existe déjà"));
}

TEST_F(EcransVehicules, ActionSecondaire)
{
    const int32_t client = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    // The holder decides the button: without customer, the garage's own vehicle leads to an
    // internal transfer; with one, to a repair order.
    const int32_t garage = Vehicule(QStringLiteral("GA-001-RA"));
    const int32_t clientele = Vehicule(QStringLiteral("CL-001-NT"), client);

    TxVueFicheVehicule* f = FicheVehicule(QString::number(garage));
    EXPECT_EQ(f->BtnSecondaire()->Libelle(), QStringLiteral("Nouvelle cession interne"));
    EXPECT_TRUE(f->BtnSecondaire()->isEnabled());
    f->BtnSecondaire()->Cliquer();
    ASSERT_EQ(FOuvertures.size(), 1);
    EXPECT_EQ(FOuvertures[0].Vue, QStringLiteral("VENTES.CESSIONS.FICHE"));
    EXPECT_EQ(FOuvertures[0].Droit, QStringLiteral("VENTES.CESSIONS"));
    // The opening passes a key, not the data: the prepared document waits under it until taken. It
    // must already carry the type and the vehicle, so the document form has nothing to ask again.
    TxPieceVente cession = PrendrePieceEnAttente(FOuvertures[0].Enreg);
    EXPECT_EQ(cession.TypePiece, QStringLiteral("CESINT"));
    ASSERT_EQ(cession.Vehicules.size(), 1);
    EXPECT_EQ(cession.Vehicules[0].IdVehicule, garage);

    TxVueFicheVehicule* g = FicheVehicule(QString::number(clientele));
    EXPECT_EQ(g->BtnSecondaire()->Libelle(), QStringLiteral("Nouvel ordre de réparation"));
    g->BtnSecondaire()->Cliquer();
    // Requests add up over the test, so the second opening is at index 1, and the count must still
    // be 2 after the refused one below.
    ASSERT_EQ(FOuvertures.size(), 2);
    EXPECT_EQ(FOuvertures[1].Vue, QStringLiteral("VENTES.OR.FICHE"));
    TxPieceVente ordre = PrendrePieceEnAttente(FOuvertures[1].Enreg);
    EXPECT_EQ(ordre.TypePiece, QStringLiteral("ORCLI"));
    EXPECT_EQ(ordre.IdTiers, client);

    // Modified: only the reminder.
    g->ChVersion()->SetTexte(QStringLiteral("GT"));
    EXPECT_TRUE(g->Modifiee());
    FBoites.clear();
    g->BtnSecondaire()->Cliquer();
    EXPECT_EQ(FOuvertures.size(), 2);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Enregistrez d'abord la fiche du véhicule."))) << FBoites.join(u'\n').toStdString();

    // A vehicle not saved yet has no id for a document to refer to, so the button is disabled. It
    // is labelled for a customer's vehicle even though no holder is chosen.
    TxVueFicheVehicule* n = FicheVehicule();
    EXPECT_EQ(n->BtnSecondaire()->Libelle(), QStringLiteral("Nouvel ordre de réparation"));
    EXPECT_FALSE(n->BtnSecondaire()->isEnabled());
}

TEST_F(EcransVehicules, ListeDesVehicules)
{
    const int32_t client = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    Vehicule(QStringLiteral("GA-001-RA"));
    const int32_t porte = Vehicule(QStringLiteral("CL-001-NT"), client);
    TxVehicule inactif = TxVehicules::Nouveau();
    inactif.Immatriculation = QStringLiteral("IN-001-AC");
    inactif.Actif = false;
    TxVehicules::Enregistrer(inactif);

    auto* v = Liste<TxVueVehicules>(QStringLiteral("VEHICULES.FICHIER"));
    // Two rows out of three vehicles: the arrangement shown at opening filters out the inactive
    // one. The rows are waited for, not assumed to be there.
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 2; }));
    // Indexed by plate, so the checks do not depend on the sort order.
    QHash<QString, QString> clients;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        clients[v->Source()->Valeur(i, QStringLiteral("IMMATRICULATION"))] = v->Source()->Valeur(i, QStringLiteral("CLIENT"));
    EXPECT_EQ(clients.value(QStringLiteral("GA-001-RA")), QStringLiteral("Garage Central (véhicule du garage)"));
    EXPECT_EQ(clients.value(QStringLiteral("CL-001-NT")), QStringLiteral("Martin Paul"));
    EXPECT_FALSE(clients.contains(QStringLiteral("IN-001-AC")));
    ASSERT_TRUE(v->MenuActif());
    QStringList vues;
    for (const TxEntreeDisposition& e : TxDispositions::Lister(QStringLiteral("VEHICULES.FICHIER")))
        vues << e.Nom;
    EXPECT_TRUE(vues.contains(QStringLiteral("Actifs")) && vues.contains(QStringLiteral("Inactifs"))) << vues.join(u',').toStdString();

    // The filter removed: the inactive vehicle, its row muted.
    v->Source()->Colonne(QStringLiteral("ACTIF"))->Filtre.clear();
    v->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 3; }));
    // Looks for the rule rather than the colour painted: a value of "Non" in ACTIF must act on the
    // whole row, not on one cell.
    bool regle = false;
    for (const auto& r : v->Disposition()->Regles())
        regle = regle || (r->Colonne == QStringLiteral("ACTIF") && r->Valeur == QStringLiteral("Non") && r->Cible == crLigne);
    EXPECT_TRUE(regle);

    // A vehicle a document carries stays, with the hint.
    Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_VEHICULE) VALUES (?)"), {porte});
    // Deletion acts on the current row, so the grid is first moved to the vehicle by its plate.
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Valeur(i, QStringLiteral("IMMATRICULATION")) == QStringLiteral("CL-001-NT"))
            v->Grille()->AllerA(i);
    FBoites.clear();
    // The hook answers yes to a confirmation, so what keeps the vehicle is the link to the
    // document, and the user is told what to do instead.
    v->SupprimerLigne();
    QCoreApplication::processEvents();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE ID_VEHICULE = ?"), {porte}), 1);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral(
        "des documents portent ce véhicule : il ne se supprime pas. Décochez « Véhicule actif » pour cesser de le proposer.")))
        << FBoites.join(u'\n').toStdString();
}

TEST_F(EcransVehicules, ChampsDesAutresPagesGardes)
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("AB-123-CD");
    // Two inspections, Centre 0 on 1 March 2024 and Centre 1 on 1 March 2025, so that losing one
    // or all of them shows in the count.
    for (int i = 0; i < 2; ++i) {
        TxControleVehicule c;
        c.Jour = DateHeure::Depuis(2024 + i, 3, 1);
        c.Centre = QStringLiteral("Centre %1").arg(i);
        v.Controles << c;
    }
    TxTravailVehicule t;
    t.Libelle = QStringLiteral("Pneus AV");
    v.Travaux << t;
    TxGarantieVehicule g;
    g.Nature = QStringLiteral("CONSTRUCTEUR");
    // Far enough ahead for the warranty to be running on the day of the test; the summary checked
    // below depends on it.
    g.Fin = DateHeure::Depuis(2099, 12, 31);
    v.Garanties << g;
    v.DateAchat = DateHeure::Depuis(2023, 6, 1);
    v.PrixAchat = Monnaie::DepuisEntier(8500);
    v.AcheteA = QStringLiteral("Enchères");
    v.RegimeCt = QStringLiteral("AUCUN");
    const int32_t id = TxVehicules::Enregistrer(v);
    // Read back from the database, so the comparison is between two stored states and not with
    // values storage may have adjusted.
    const TxVehicule avant = TxVehicules::Lire(id);

    TxVueFicheVehicule* f = FicheVehicule(QString::number(id));
    EXPECT_EQ(f->EtiResume()->Texte(), QStringLiteral("1 travail à prévoir  ·  Sous garantie (constructeur)"));
    f->ChCnit()->SetTexte(QStringLiteral("m10abc"));
    f->NbF2()->SetValeur(1650);
    f->NbPuissanceKw()->SetValeur(66.25);
    ASSERT_TRUE(f->Enregistrer());
    const TxVehicule apres = TxVehicules::Lire(id);
    // A form that saved only what it shows would empty these lists or reset the purchase fields.
    // They have to go back as they were read.
    EXPECT_EQ(apres.Controles.size(), 2);
    EXPECT_EQ(apres.Travaux.size(), 1);
    EXPECT_EQ(apres.Garanties.size(), 1);
    EXPECT_EQ(apres.PrixAchat, avant.PrixAchat);
    EXPECT_EQ(apres.DateAchat, avant.DateAchat);
    EXPECT_EQ(apres.AcheteA, avant.AcheteA);
    EXPECT_EQ(apres.RegimeCt, avant.RegimeCt);
    // Typed in lower case, stored in capitals. The power keeps its decimals: 66.25 must not be
    // rounded to 66.
    EXPECT_EQ(apres.Cnit, QStringLiteral("M10ABC"));
    EXPECT_EQ(apres.MasseF2, 1650);
    EXPECT_DOUBLE_EQ(apres.PuissanceKw, 66.25);
}

// Saved elsewhere since it was opened: the error, the form open, modified and
// holding its input; nothing of it written.
TEST_F(EcransVehicules, ConflitDeVersion)
{
    const int32_t id = Vehicule(QStringLiteral("AB-123-CD"));
    TxVueFicheVehicule* f = FicheVehicule(QString::number(id));
    // Read and saved after the form was opened, so the form now holds an older version than the
    // database.
    TxVehicule autre = TxVehicules::Lire(id);
    autre.Note = QStringLiteral("Autre poste");
    TxVehicules::Enregistrer(autre);
    f->ChVersion()->SetTexte(QStringLiteral("GT Line"));
    FBoites.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->ChVersion()->Texte(), QStringLiteral("GT Line"));
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("modifié par un autre poste"))) << FBoites.join(u'\n').toStdString();
    // COALESCE makes a null column read as an empty string; empty here proves that GT Line was not
    // written over the other save.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(VERSION_MODELE, '') FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}, {}),
              QString());
}

TEST_F(EcransVehicules, EntiersDe32Bits)
{
    // The largest 32-bit value is still accepted, and decimals are rounded rather than cut: 12.6
    // gives 13.
    EXPECT_EQ(Entier32(2147483647.0, QStringLiteral("Kilométrage")), 2147483647);
    EXPECT_EQ(Entier32(12.6, QStringLiteral("Kilométrage")), 13);
    try {
        // One more than the limit throws instead of wrapping to a negative number, and the message
        // names the field so the user knows which one to correct.
        Entier32(2147483648.0, QStringLiteral("Kilométrage"));
        ADD_FAILURE();
    } catch (const EZov& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Kilométrage")));
    }
}

// A derived form's zones reach the build: the stock form relies on it.
class TxFicheAvecZones : public TxVueFicheVehicule {
public:
    // The zones are built here and not by the base constructor, because during that one the
    // virtual calls would reach the base versions. The three pointers are also set to null before
    // this body runs, so what Construire stores in them is kept.
    TxFicheAvecZones() : TxVueFicheVehicule(nullptr, false) { Construire(); }
    TZov_Champ *Sans = nullptr, *Suivi = nullptr, *Carte = nullptr;

protected:
    // The holder list still exists in such a form but is hidden, so base code can go on using it.
    bool AvecClient() override { return false; }
    void AjouterZonesSansClient(TxBlocs& b) override { Sans = b.Champ(0, QStringLiteral("Vendeur"), 20, true); }
    void AjouterZonesSuivi(TxBlocs& b) override { Suivi = b.Champ(2, QStringLiteral("Emplacement"), 20, true); }
    void AjouterZonesCarteGrise(TxBlocs& b) override { Carte = b.Champ(1, QStringLiteral("Gage"), 20, true); }
};

TEST_F(EcransVehicules, ZonesDeLaClasseDerivee)
{
    auto* f = Fiche<TxFicheAvecZones>(QStringLiteral("VEHICULES.FICHIER.FICHE"));
    // Each pointer is set only by its own override, so a null one means that the build never
    // called it.
    ASSERT_TRUE(f->Sans && f->Suivi && f->Carte);
    EXPECT_EQ(f->Sans->parentWidget(), f->Entete());
    EXPECT_EQ(f->Suivi->parentWidget(), f->Entete());
    // The card's zone must sit in the widget inside the scroll area, not on the scroll area
    // itself, to move with the rest of the page.
    EXPECT_EQ(f->Carte->parentWidget(), f->PageCarte()->widget());
    // isHidden tells that this control was hidden itself; isVisible would also be false merely
    // because a parent is not shown.
    EXPECT_TRUE(f->LsClient()->isHidden());
}

} // namespace
