// The editor from the running main window: a document parked by another
// screen opened through the record-form opening, a line typed, Ctrl+S
// numbering it, the tab taking the number, the document opened again by id;
// the after-save choice "NOUVELLE"; another workstation that saved first or
// holds the lock, in this process or in a process of its own.
#include "core/Journal.h"
#include "core/Verrous.h"
#include "data/documents/ChargementPiece.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Onglets.h"

#include <QCoreApplication>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Plays whole editing scenarios through a real main window, once for each database mode the suite
// is given. SetUp prepares the database, then the environment, then the window. The tests open a
// document through SurOuvrirFiche, pick the form up with Active, and compare the form, its tab and
// the stored rows. Boxes never wait for a user: the modal hook takes its answers from FReponses
// and leaves what it read in FMessages.
class EditeurBoutEnBout : public ::testing::TestWithParam<ModeBase>, protected DossierEditeur {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FOuvertures;

    void SetUp() override
    {
        // The skip leaves before Preparer, so no database is set up; TearDown still runs after it
        // and has to cope with that.
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Preparer(GetParam());
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        FEnv = std::make_unique<TxEnvironnementShell>();
        // Has to follow the environment's construction, which would otherwise keep its own
        // answers, and comes before the shell starts so that a box shown during startup is
        // recorded too.
        Preparer2();
        ASSERT_TRUE(DemarrerShell(FShell));
        FShell->SetFichesEnOnglet(true);
    }
    // The environment answers boxes its own way: ours again.
    void Preparer2()
    {
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            // One entry per box, its labels joined by a bar; failing checks print this list to
            // show why a save was refused.
            FMessages << textes.join(u'|');
            // A question the test answers by name, else OK.
            return ReponseNommee(d, int(mrOk));
        };
    }
    void TearDown() override
    {
        // The window goes first, then the deletions Qt has deferred are run by hand, as no event
        // loop runs here to do it. Views are thus destroyed while the environment still exists.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        if (FBase)
            Finir();
    }
    // Null when the active view is of another kind or there is none, hence the ASSERT_TRUE after
    // each call.
    TxVueFicheDevis* Active() const { return qobject_cast<TxVueFicheDevis*>(FShell->VueActive()); }
    QString TitreOngletActif() const
    {
        for (int i = 0; i < FShell->onglets->Nombre(); ++i)
            if (FShell->onglets->Onglet(i)->Vue == FShell->VueActive())
                return FShell->onglets->Onglet(i)->Titre;
        return {};
    }
    // Ctrl+S asks before it numbers a draft: « Numéroter ».
    void CtrlS(TxVueFicheDevis* f)
    {
        // Queued only for a draft that can be modified, the case where the question is expected,
        // and put ahead of any answer the test has already prepared.
        if (f->Piece().EstBrouillon() && f->Piece().Modifiable())
            FReponses.prepend(QStringLiteral("Numéroter"));
        int touche = Qt::Key_S;
        f->TraiterTouche(touche, Qt::ControlModifier);
    }
};

TEST_P(EditeurBoutEnBout, FactureEnAttenteNumeroteePuisRouverte)
{
    ASSERT_TRUE(SurOuvrirFiche);
    // The returned key stands in for an id until the document is saved: CleEnreg gives this key at
    // first, then the database id once Ctrl+S has gone through.
    const QString cle = DeposerPieceEnAttente(PourClient("FACCLI"));
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), cle, QStringLiteral("VENTES.FACTURES"));
    TxVueFicheDevis* f = Active();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Piece().IdTiers, FClient);
    EXPECT_EQ(f->CleEnreg(), cle);
    // Columns are given by position: 0 the article code, 6 the quantity, 7 the unit price typed
    // with a decimal comma, 9 the VAT code. 3 x 12.50 gives the 37.5 expected below.
    ASSERT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("3")));
    ASSERT_TRUE(f->SaisirCellule(0, 7, QStringLiteral("12,50")));
    ASSERT_TRUE(f->SaisirCellule(0, 9, QStringLiteral("N20")));
    EXPECT_EQ(f->NbHtNet->Valeur(), 37.5); // the totals follow the typed cells
    CtrlS(f);
    ASSERT_FALSE(f->Piece().Numero.isEmpty()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(f->Modifiee());
    EXPECT_EQ(TitreOngletActif(), f->Piece().Numero);
    EXPECT_EQ(f->CleEnreg(), QString::number(f->Piece().Id));
    EXPECT_EQ(f->NbNet->Valeur(), 45.0); // 3 x 12.50 + 20 %
    // Copied now because the form, and the document in it, are gone once the view is closed.
    const qint64 id = f->Piece().Id;

    // Opened again by id: a form of its own with the same lines.
    FShell->FermerVue(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    f = Active();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Piece().Id, id);
    EXPECT_EQ(f->FeLignes->Cellule(0, 0), QStringLiteral("ART1"));
    // Typed as "3", it comes back as "3,00": the cell is filled from the stored number, not from
    // the text typed.
    EXPECT_EQ(f->FeLignes->Cellule(0, 6), QStringLiteral("3,00"));
    EXPECT_EQ(f->FeLignes->DerniereLigneUtile(), 0);
    EXPECT_EQ(TitreOngletActif(), f->Piece().Numero);
}

TEST_P(EditeurBoutEnBout, ApresEnregistrementNouvelle)
{
    TxPreferences::Ecrire(QStringLiteral("VENTES.APRES_ENREGISTREMENT"), QStringLiteral("NOUVELLE"));
    SurOuvrirFiche(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(PourClient("DEVCLI")), QStringLiteral("VENTES.DEVIS"));
    TxVueFicheDevis* f = Active();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("1")));
    // A QPointer turns null if saving destroys the form, so the comparison below never handles a
    // dangling pointer, and it still tells the two forms apart if the old one survives.
    QPointer<TxVueFicheDevis> ancienne(f);
    ASSERT_TRUE(f->Enregistrer());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TxVueFicheDevis* nouvelle = Active();
    ASSERT_TRUE(nouvelle);
    EXPECT_NE(nouvelle, ancienne.data());
    EXPECT_TRUE(nouvelle->CleEnreg().startsWith(QStringLiteral("NOUVEAU:")));
    EXPECT_FALSE(nouvelle->Piece().Existant);
    EXPECT_EQ(nouvelle->Piece().TypePiece, QStringLiteral("DEVCLI"));
}

TEST_P(EditeurBoutEnBout, UnAutrePosteEnregistreDAbordPuisTientLeVerrou)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10", 1)};
    const qint64 id = Brouillon(p);
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    TxVueFicheDevis* f = Active();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->TientVerrou());
    auto autre = AutrePoste();
    // Plain SQL does not consult the application's lock, so the row changes even though this form
    // holds it. The save must then notice the change by itself.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Autre poste' WHERE ID_PIECE = ?"), {id});
    });
    ASSERT_TRUE(f->SaisirCellule(1, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, 6, QStringLiteral("2")));
    CtrlS(f);
    EXPECT_TRUE(Vu(QStringLiteral("ce document a été modifié par un autre poste depuis son ouverture. Rechargez-le avant "
                                  "d'enregistrer.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->FeLignes->Cellule(1, 0), QStringLiteral("ART1"));
    // Read from the database, not the form: the other workstation's OBJET is there and one line is
    // stored, while the screen still shows the second line typed. The refused save wrote nothing
    // and lost nothing.
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    EXPECT_EQ(lu.Objet, QStringLiteral("Autre poste"));
    EXPECT_EQ(lu.Lignes.size(), 1);

    // Closed here; the other workstation takes the lock and holds it.
    f->OublierModifications();
    FShell->FermerVue(f);
    // The closed form must really be gone, and its lock with it, before the other workstation asks
    // for the same one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PoserContexteSession(2, QStringLiteral("ATELIER-2"), autre.get());
    TxVerrouInfo info;
    // Same screen code and same id text as the opening that follows; with another pair the form
    // would find no lock and open for editing.
    ASSERT_TRUE(TxVerrous::Prendre(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), info, autre.get()));
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    f = Active();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Consultation());
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Ouverte par "))) << f->Bandeau()->Avis().toStdString();
    EXPECT_TRUE(f->FeLignes->LectureSeule());
    autre->Fermer();
}

ZOV_INSTANCIER_MODES(EditeurBoutEnBout);

// The same two workstations, the other one in a process of its own.
class EditeurServeur : public EditeurBoutEnBout {};

TEST_P(EditeurServeur, PosteDeTestEnregistrePuisVerrouille)
{
    if (GetParam() != ModeBase::Serveur)
        GTEST_SKIP() << "contre le serveur seulement";
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10", 1)};
    const qint64 id = Brouillon(p);
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    TxVueFicheDevis* f = Active();
    ASSERT_TRUE(f);
    PosteDeTest poste(FBase->Chemin());
    ASSERT_TRUE(poste.Demarre());
    const int n = poste.Ouvrir();
    ASSERT_TRUE(poste.Sql(n, QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Atelier 2' WHERE ID_PIECE = %1").arg(id))
                    .startsWith(QStringLiteral("OK")));
    // This time a header field is changed instead of a line, so the conflict is also checked when
    // the lines are untouched.
    f->ChObjet->SetTexte(QStringLiteral("Comptoir"));
    CtrlS(f);
    EXPECT_TRUE(Vu(QStringLiteral("ce document a été modifié par un autre poste depuis son ouverture.")));
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(TxPiecesVente::Charger(id).Objet, QStringLiteral("Atelier 2"));

    f->OublierModifications();
    FShell->FermerVue(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The lock is written as a bare row, tied by CURRENT_CONNECTION to connection n, which stays
    // open until the checks are done. The banner must show the user name stored in this row.
    ASSERT_TRUE(poste.Sql(n, QStringLiteral("INSERT INTO VERROUS (ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, CONNEXION) "
                                            "VALUES ('VENTES.FACTURES.FICHE', '%1', 2, 'Dominique Petit', 'ATELIER-2', "
                                            "CURRENT_CONNECTION)")
                                 .arg(id))
                    .startsWith(QStringLiteral("OK")));
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    f = Active();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Consultation());
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Ouverte par Dominique Petit")));
    poste.Fermer(n);
}

// Tests declared on the base fixture belong to its own suite and are not run again here.
INSTANTIATE_TEST_SUITE_P(Serveur, EditeurServeur, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
