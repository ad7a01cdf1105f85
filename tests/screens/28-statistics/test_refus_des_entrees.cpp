// Every way into a screen or an action refuses a missing right the same way,
// before anything opens or is asked: the one box naming the screen by its
// title and the remedy, never a key. The real main window, its home and
// rail, the transfer menu and the advance invoice, on an embedded dossier,
// as a workshop account that may see and make quotes and orders only.
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Evenements.h"
#include "core/OptionsAffichage.h"
#include "core/TacheFond.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/Installation.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Rail.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

const TxDroits Faire{dVoir, dCreer, dModifier, dSupprimer, dValider, dExporter, dImprimer};

class RefusDesEntrees : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TfrmShell> FShell;
    int32_t FClient = 0;
    qint64 FCommande = 0, FDevis = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        PreparerEcranShell();
        Affichage().Animations = false;
        TxNavigation::Liberer();
        InstallerEcransStatistiques();
        for (const QString& cle : ClesVuesEditeur())
            TxRegistreVues::Enregistrer<TxVueFicheDevis>(cle);
        P::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
        SurTitreFonction = [](const QString& c) { return TitreFonction(c); };
        // What the workshop account works on, saved by the administrator.
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
        OuvrirSessionDe(CompteDeTest(QStringLiteral("patron"), QStringLiteral("Patron-du-garage-1"), true));
        FCommande = Numerote("CDECLI", 0);
        FDevis = Numerote("DEVCLI", 50);
        Session().Fermer();
        // The workshop account: quotes and orders, the home, nothing else.
        const int32_t atelier = CompteDeTest(QStringLiteral("atelier"), QStringLiteral("Marc-atelier-1"), false);
        TxUtilisateur u;
        u.Id = atelier;
        u.Code = QStringLiteral("atelier");
        Session().Ouvrir(u);
        Session().DefinirDroits({{QStringLiteral("VENTES.DEVIS"), Faire}, {QStringLiteral("VENTES.COMMANDES"), Faire},
                                 {QStringLiteral("TIERS.CLIENTS"), TxDroits{dVoir}}});
        TxOptionsFines o;
        o.VoitPrixAchat = true;
        Session().DefinirOptions(o);
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        Evenements().Arreter();
        Session().Fermer();
        Session().DefinirDroits({});
        SurTitreFonction = nullptr;
        RetirerAppuisPaiements();
        P::DefinirAppuisTotaux({});
        TxRegistreVues::Enregistrer(QStringLiteral("ACCUEIL"), TxClasseVue());
        for (const QString& cle : ClesVuesEditeur())
            TxRegistreVues::Enregistrer(cle, TxClasseVue());
        TxNavigation::Liberer();
        Affichage().Animations = true;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TestBaseEmbarquee::TearDown();
    }
    qint64 Numerote(const char* type, double acompte)
    {
        TxPieceVente p = P::Nouvelle(QString::fromLatin1(type));
        p.IdTiers = FClient;
        TxLigneVente l;
        l.Reference = QStringLiteral("VID");
        l.Libelle = QStringLiteral("Vidange");
        l.Quantite = 1;
        l.PrixUnitaireHt = M("100.00");
        p.Lignes << l;
        p.Acompte = Monnaie::DepuisDouble(acompte);
        return P::EnregistrerValide(p);
    }
    TxVueAccueil* Accueil() const { return qobject_cast<TxVueAccueil*>(FShell->VueActive()); }
    // What shows besides the main window's own: tabs and windows.
    int Ouvertes() const
    {
        int n = FShell->onglets->Nombre();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<TxFenetreEcran*>(w) || w->inherits("zov::TxFenetreFiche")))
                ++n;
        return n;
    }
};

TEST_F(RefusDesEntrees, ChaqueEntreeRefuseAvantDOuvrirParLaMemeBoite)
{
    ASSERT_TRUE(Accueil());
    QStringList fiches;
    const auto ouvrirFiche = SurOuvrirFiche;
    SurOuvrirFiche = [&](const QString& v, const QString& e, const QString& d) {
        fiches << v;
        ouvrirFiche(v, e, d);
    };
    const auto carte = [this](const QString& cle) {
        for (int i = 0; i < 4; ++i)
            if (Accueil()->Kpi(i)->CleCible() == cle) {
                Accueil()->Kpi(i)->OnClick(Accueil()->Kpi(i));
                return;
            }
        ADD_FAILURE() << "pas de carte pour " << cle.toStdString();
    };
    const struct {
        const char* Entree;
        std::function<void()> Faire;
        const char* Cle;
        TxDroit Droit;
    } cas[] = {
        {"la navigation (rail)",
         [this] { FShell->railNav->OnSelection(FShell->railNav, Navigation().Trouver(QStringLiteral("VENTES.FACTURES"))); },
         "VENTES.FACTURES", dVoir},
        {"une carte de l'accueil", [&] { carte(QStringLiteral("VENTES.OR")); }, "VENTES.OR", dVoir},
        {"Créer ▸ Client", [this] { QTest::mouseClick(Accueil()->BoutonAction(4), Qt::LeftButton); }, "TIERS.CLIENTS", dCreer},
        {"Créer ▸ Facture", [this] { QTest::mouseClick(Accueil()->BoutonAction(3), Qt::LeftButton); }, "VENTES.FACTURES",
         dCreer},
        {"un lien vers une fiche",
         [] { SurOuvrirFiche(QStringLiteral("TIERS.FOURNISSEURS.FICHE"), QStringLiteral("1"), QStringLiteral("TIERS.FOURNISSEURS")); },
         "TIERS.FOURNISSEURS", dVoir},
        {"Transférer", [this] { xOuvrirMenuTransfert(FCommande, QStringLiteral("VENTES.COMMANDES"), 0, 0, false, {}); },
         "VENTES.BL", dCreer},
        {"Facture d'acompte", [this] { xFactureAcompte(FDevis, QStringLiteral("VENTES.DEVIS")); }, "VENTES.FACTURES", dCreer},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Entree);
        const int avant = Ouvertes();
        FEnv.Boites.clear();
        fiches.clear();
        c.Faire();
        QCoreApplication::processEvents();
        ASSERT_EQ(FEnv.Boites.size(), 1) << FEnv.Boites.join(u'\n').toStdString();
        const QString boite = FEnv.Boites[0];
        EXPECT_TRUE(boite.contains(TexteRefusDroit(QString::fromLatin1(c.Cle), c.Droit))) << boite.toStdString();
        EXPECT_TRUE(boite.contains(QStringLiteral("un administrateur du dossier peut vous le donner"))) << boite.toStdString();
        // Never a key: the screen by its title.
        EXPECT_FALSE(boite.contains(QStringLiteral("VENTES.")) || boite.contains(QStringLiteral("TIERS.")))
            << boite.toStdString();
        EXPECT_EQ(Ouvertes(), avant);
        EXPECT_TRUE(MenuTransfert().Menu()->isHidden());
        // Nothing was made nor parked for a form.
        for (const QString& f : fiches)
            EXPECT_TRUE(f.isEmpty() || f == QStringLiteral("TIERS.FOURNISSEURS.FICHE")) << f.toStdString();
    }
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 2);
    SurOuvrirFiche = ouvrirFiche;
}

// The transfer menu offers only what the account may make: with the right
// to deliver, the delivery note, never the supplier orders it may not make.
TEST_F(RefusDesEntrees, TransfererNOffreQueCeQueLeComptePeutCreer)
{
    TxDictionnaireDroits d{{QStringLiteral("VENTES.COMMANDES"), Faire}, {QStringLiteral("VENTES.BL"), Faire}};
    Session().DefinirDroits(d);
    FEnv.Boites.clear();
    xOuvrirMenuTransfert(FCommande, QStringLiteral("VENTES.COMMANDES"), 0, 0, false, {});
    const QStringList codes = MenuTransfert().Codes();
    MenuTransfert().Menu()->close();
    EXPECT_TRUE(codes.contains(QStringLiteral("BLCLI"))) << codes.join(u' ').toStdString();
    EXPECT_FALSE(codes.contains(QStringLiteral("FACCLI")));
    EXPECT_FALSE(codes.contains(QStringLiteral("ACHAT:CDEFOU")));
    EXPECT_TRUE(FEnv.Boites.isEmpty());
    // With the right to order from suppliers too, it is offered.
    d.insert(QStringLiteral("ACHATS.COMMANDES"), Faire);
    Session().DefinirDroits(d);
    xOuvrirMenuTransfert(FCommande, QStringLiteral("VENTES.COMMANDES"), 0, 0, false, {});
    EXPECT_TRUE(MenuTransfert().Codes().contains(QStringLiteral("ACHAT:CDEFOU")));
    MenuTransfert().Menu()->close();
}

// The advance invoice asks both its rights before it opens: with the right
// to make invoices but not to number them, it is refused before anything
// is typed.
TEST_F(RefusDesEntrees, LaFactureDAcompteDemandeSesDeuxDroitsDAbord)
{
    Session().DefinirDroits({{QStringLiteral("VENTES.DEVIS"), Faire},
                             {QStringLiteral("VENTES.FACTURES"), TxDroits{dVoir, dCreer, dModifier}}});
    FEnv.Boites.clear();
    const int avant = Ouvertes();
    EXPECT_FALSE(xFactureAcompte(FDevis, QStringLiteral("VENTES.DEVIS")));
    ASSERT_EQ(FEnv.Boites.size(), 1);
    EXPECT_TRUE(FEnv.Boites[0].contains(TexteRefusDroit(QStringLiteral("VENTES.FACTURES"), dValider))) << FEnv.Boites[0].toStdString();
    EXPECT_EQ(Ouvertes(), avant);
}

} // namespace
