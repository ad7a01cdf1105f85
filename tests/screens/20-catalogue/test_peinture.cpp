// The paint prices and the paint-hour reductions on a copy of the model:
// the code upper-cased and unique, the usage note, the refused deletion of a
// code vehicles carry, the greyed inactive row, the tiers' titles and their
// refusals.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/Peinture.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Tests the paint price form and list and the hour-threshold form and list, each shown alone in a
// test window without the main shell. The fixture opens an administrator session and replaces
// modal boxes with a hook that records their labels and answers yes. Fiche and Liste build a view,
// give it its key, show it and load it; both put it in the single FFenetre, so a new view takes
// the place of the one before. The tests then fill in controls, save, and compare the messages,
// the titles and the row counts in the database.
class EcransPeinture : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // The pixel density and work area are fixed so that the layout does not depend on the
        // machine running the tests.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxReferences::Vider();
        // Any session left open is closed before the administrator's is opened.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            // One entry per box, its labels joined by a bar. The texts serve as failure details
            // after a save, and as the evidence of the refused deletion.
            FBoites << textes.join(u'|');
            return mrYes;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hook and the session its view may use are still there.
        // The hook captures this and must not outlive the fixture.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Shows a form of type F on a record, or on a new one when enreg is empty. The key is set
    // before the form is shown and opened. FFenetre is replaced at each call, so a pointer from an
    // earlier call must no longer be used.
    template <class F>
    F* Fiche(const QString& cle, const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(900, 600);
        auto* f = new F;
        f->SetCle(cle);
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    // The counterpart of Fiche for lists: same single window and same limit on earlier pointers,
    // but the view is loaded by Activer and takes no record.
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
    TxVueFicheTarifPeinture* FicheTarif(const QString& enreg = QString())
    {
        return Fiche<TxVueFicheTarifPeinture>(QStringLiteral("VEHICULES.PEINTURE.FICHE"), enreg);
    }
    // Finds the first row whose displayed text equals valeur exactly, or gives -1. Callers can
    // therefore poll it until the list has filled.
    int LigneDe(TxVueFichier* v, const QString& colonne, const QString& valeur)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, colonne) == valeur)
                return i;
        return -1;
    }
};

TEST_F(EcransPeinture, TarifsPeinture)
{
    TxVueFicheTarifPeinture* f = FicheTarif();
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Code peinture du garage"));
    EXPECT_EQ(f->EtiUsage()->Texte(),
              QStringLiteral("Une valeur laissée vide ne s'applique pas. Le code peinture se choisit dans la fiche du véhicule."));
    // A new price starts with an empty supplement, not 0, in keeping with the note that an empty
    // value does not apply.
    EXPECT_EQ(f->NbSupplement()->Texte(), QString());
    f->ChCode()->SetTexte(QStringLiteral("ly7c"));
    f->ChLibelle()->SetTexte(QStringLiteral("Gris graphite"));
    f->NbIngredient()->SetValeur(12.5);
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    // The id is copied out now because f is gone once the next form is shown; it later links the
    // vehicles and finds the row.
    const int32_t id = f->Tarif().Id;
    ASSERT_GT(id, 0);
    // Typed as ly7c, the code must come back in capitals both in the field and in the table, since
    // the duplicate check that follows relies on one single spelling.
    EXPECT_EQ(f->ChCode()->Texte(), QStringLiteral("LY7C"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM TARIFS_PEINTURE WHERE ID_TARIF_PEINTURE = ?"), {id}, QString()),
              QStringLiteral("LY7C"));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("LY7C  -  Gris graphite"));
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("LY7C"));
    EXPECT_TRUE(f->EtiUsage()->Texte().endsWith(QStringLiteral("Aucun véhicule ne porte ce code peinture : il peut être supprimé.")));

    // The same code again: refused by the form before any write.
    const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM TARIFS_PEINTURE"));
    TxVueFicheTarifPeinture* g = FicheTarif();
    // Other capitals and spaces around it: the code is still recognised as LY7C. The message lands
    // on the field itself, and the unchanged row count shows that nothing was written.
    g->ChCode()->SetTexte(QStringLiteral(" Ly7c "));
    g->ChLibelle()->SetTexte(QStringLiteral("Doublon"));
    EXPECT_FALSE(g->Enregistrer());
    EXPECT_EQ(g->ChCode()->Message(), QStringLiteral("Ce code peinture existe déjà"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TARIFS_PEINTURE")), avant);

    // Carried by two vehicles: the note, the list's deletion refused.
    for (const QString& immat : {QStringLiteral("PE-001-NT"), QStringLiteral("PE-002-NT")}) {
        TxVehicule v = Vehicule(immat);
        // Each vehicle is saved with the id of the price, and this link is what the usage note and
        // the NB_VEHICULES column count.
        v.IdTarifPeinture = id;
        TxVehicules::Enregistrer(v);
    }
    TxVueFicheTarifPeinture* h = FicheTarif(QString::number(id));
    EXPECT_TRUE(h->EtiUsage()->Texte().endsWith(
        QStringLiteral("2 véhicules portent ce code peinture : il ne se supprime pas, il se désactive.")))
        << h->EtiUsage()->Texte().toStdString();
    h->CbActif()->SetCoche(false);
    ASSERT_TRUE(h->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(h->Bandeau()->SousTitre(), QStringLiteral("Désactivé"));

    auto* v = Liste<TxVueTarifsPeinture>(QStringLiteral("VEHICULES.PEINTURE"));
    // Waits for the row to appear before its index is taken; an index of -1 would make the reads
    // below meaningless.
    ASSERT_TRUE(Attendre([&] { return LigneDe(v, QStringLiteral("CODE"), QStringLiteral("LY7C")) >= 0; }));
    const int ligne = LigneDe(v, QStringLiteral("CODE"), QStringLiteral("LY7C"));
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("ACTIF")), QStringLiteral("Non"));
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("NB_VEHICULES")), QStringLiteral("2"));
    // Looks for a display rule that targets the whole row when ACTIF reads Non. The test checks
    // that the rule exists, not the colour painted.
    bool grise = false;
    for (const auto& r : v->Disposition()->Regles())
        grise = grise || (r->Colonne == QStringLiteral("ACTIF") && r->Valeur == QStringLiteral("Non") && r->Cible == crLigne);
    EXPECT_TRUE(grise);
    v->Grille()->AllerA(ligne);
    // Earlier boxes are dropped so that the text checked below can only come from this deletion.
    // As the hook answers yes, the row survives because the deletion is refused and not because a
    // confirmation was declined.
    FBoites.clear();
    v->SupprimerLigne();
    QCoreApplication::processEvents();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TARIFS_PEINTURE WHERE ID_TARIF_PEINTURE = ?"), {id}), 1);
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("des véhicules portent ce code peinture")))
        << FBoites.join(u'\n').toStdString();
}

TEST_F(EcransPeinture, PaliersAbattement)
{
    auto* f = Fiche<TxVueFicheAbattementPeinture>(QStringLiteral("VEHICULES.ABATTEMENTS.FICHE"));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouveau palier d'abattement"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Table d'abattement des ingrédients peinture"));
    f->NbHeures()->SetValeur(10);
    f->NbTaux()->SetValeur(15);
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("À partir de 10 h"));
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("À partir de 10 h"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("15 % d'abattement"));
    // The label keeps a fraction only where there is one, with a decimal comma: 10 gives 10 h and
    // 10.5 gives 10,5 h.
    EXPECT_EQ(xLibelleSeuil(10.5), QStringLiteral("À partir de 10,5 h"));

    const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM ABATTEMENTS_PEINTURE"));
    auto* g = Fiche<TxVueFicheAbattementPeinture>(QStringLiteral("VEHICULES.ABATTEMENTS.FICHE"));
    // 10.004 is not equal to 10 as a number, yet it must be refused as the same threshold. A plain
    // comparison of the raw values would let it through as a second row.
    g->NbHeures()->SetValeur(10.004);
    g->NbTaux()->SetValeur(20);
    EXPECT_FALSE(g->Enregistrer());
    EXPECT_EQ(g->NbHeures()->Message(), QStringLiteral("Un palier part déjà de ce nombre d'heures"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ABATTEMENTS_PEINTURE")), avant);

    // Out of the box's bounds.
    struct Cas {
        const char* Texte;
        bool Correct;
    };
    // Both bounds are included: 0 and 100 are correct, -1 and 100,5 are not. The values are set as
    // text, with a decimal comma, to go through the check a typed entry gets.
    for (const Cas& c : {Cas{"100,5", false}, Cas{"-1", false}, Cas{"100", true}, Cas{"0", true}}) {
        g->NbTaux()->SetTexte(QString::fromUtf8(c.Texte));
        EXPECT_EQ(g->NbTaux()->SaisieCorrecte(), c.Correct) << c.Texte;
    }

    auto* v = Liste<TxVueAbattementsPeinture>(QStringLiteral("VEHICULES.ABATTEMENTS"));
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() >= 1; }));
}

TEST_F(EcransPeinture, EcransEnregistres)
{
    InstallerEcransCatalogue();
    // Views are opened by key, so a key missing from the registry would leave its screen out of
    // reach. The other tests here build their views directly and would not notice.
    for (const char* cle : {"VEHICULES.PEINTURE", "VEHICULES.PEINTURE.FICHE", "VEHICULES.ABATTEMENTS", "VEHICULES.ABATTEMENTS.FICHE"})
        EXPECT_TRUE(TxRegistreVues::EstInscrite(QString::fromLatin1(cle))) << cle;
}

} // namespace
