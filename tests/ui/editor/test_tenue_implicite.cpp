// A commit no window held, made by a view's own button (an action nobody
// routed through the wait), against the test server through a relay that
// drops its answer once the server has done it: the program with windows
// holds it by the window of the gesture. That view waits, its commands grey,
// the box said once; its way out asks, Enter waiting; closed anyway, the
// session says it by what the gesture said it does and by its number, and
// one row shows it. The same commit as the workstation's upkeep is held by
// nobody.
#include "core/EnregistrementIncertain.h"
#include "core/RechercheEnregistrement.h"
#include "core/Reconnexion.h"
#include "core/SuiviEnregistrements.h"
#include "data/lists/LectureFond.h"
#include "tests/support/Attente.h"
#include "tests/support/ReponsePerdue.h"
#include "tests/support/Sql.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/foundation/MessagesErreur.h"

#include <QApplication>
#include <QCoreApplication>

using namespace zov;
using namespace zov::test;

namespace {

// A view whose button writes a stock entry in a transaction of its own,
// saying what it does, as any action of a screen would.
class TxVueEcrivante : public TxVue {
public:
    TxVueEcrivante()
    {
        FBouton = new TZov_Bouton(this);
        FBouton->SetLibelle(QStringLiteral("Entrer"));
        FBouton->setGeometry(20, 20, 160, 32);
        FBouton->OnClick = [this](QObject*) { Entrer(); };
    }
    TZov_Bouton* FBouton = nullptr;
    bool Poste = false;

private:
    void Entrer()
    {
        const TxActe acte(TxObjet::L(QStringLiteral("entrée en stock"), true), TxVerbeEnregistrement::veEnregistre);
        std::unique_ptr<TxTenuePoste> poste(Poste ? new TxTenuePoste : nullptr);
        try {
            Connexion().DansTransaction([] {
                TxRequete q(Connexion(), QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT) VALUES ('ENTSTK', "
                                                        "'ES-000001', 'VALIDE') RETURNING ID_PIECE"));
                q.Executer();
                NoterCreation(q);
            });
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(QStringLiteral("L'entrée"), TxObjet::L(QStringLiteral("article"))));
        }
    }
};

class TenueImpliciteServeur : public ::testing::Test, public DossierEditeur {
protected:
    std::unique_ptr<TxRelaisServeur> FRelais;
    QPointer<TxVueEcrivante> FVue;
    QVector<TxIssueConfiee> FDites;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        FRelais = std::make_unique<TxRelaisServeur>();
        ASSERT_TRUE(FRelais->Pret());
        Preparer(ModeBase::Serveur);
        LectureFondActive = false;
        TxSuiviEnregistrements::Oublier();
        InstallerAttenteValidation();
        SurIssueConfiee = [this](const TxIssueConfiee& i) { FDites << i; };
        FFenetre = std::make_unique<TxFenetreEssai>(600, 300);
        FVue = new TxVueEcrivante;
        FFenetre->Montrer(FVue);
        FFenetre->activateWindow();
        QApplication::setActiveWindow(FFenetre.get());
        FVue->FBouton->setFocus(Qt::OtherFocusReason);
    }
    void TearDown() override
    {
        SurAvantValidation = nullptr;
        SurValidation = nullptr;
        SurTenirValidation = nullptr;
        SurMontrerIncertaine = nullptr;
        SurIssueConfiee = nullptr;
        if (!FRelais)
            return;
        (*FRelais)->Refuser(false);
        TxReconnexion::Relancer();
        Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20);
        FFenetre.reset();
        TxSuiviEnregistrements::Oublier();
        Finir();
        FRelais.reset();
    }
    static int Entrees() { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE NUMERO = 'ES-000001'")); }
};

TEST_F(TenueImpliciteServeur, LaFenetreDuGesteTientEtLaSessionDit)
{
    (*FRelais)->Refuser(true);
    CouperALaValidation(*FRelais, true, 100);
    FVue->FBouton->Cliquer();
    TxAttenteEnregistrement* attente = AttenteDe(FVue);
    ASSERT_TRUE(attente->Active()) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(FMessages, QStringList{TexteValidationIncertaine(true)}) << "the box said once, as the wait's";
    EXPECT_FALSE(FVue->FBouton->isEnabled()) << "its commands grey while it waits";

    // Its way out asks, Enter waiting; then closed anyway.
    FMessages.clear();
    FReponses = {QStringLiteral("Attendre")};
    EXPECT_FALSE(FVue->DemanderFermeture());
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].startsWith(QStringLiteral("L'enregistrement de l'entrée en stock a peut-être abouti"))) << FMessages[0].toStdString();
    FReponses = {QStringLiteral("Fermer quand même")};
    EXPECT_TRUE(FVue->DemanderFermeture());
    EXPECT_TRUE(attente->Confiee());

    (*FRelais)->Refuser(false);
    TxReconnexion::Relancer();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    ASSERT_TRUE(Attendre([&] { return !FDites.isEmpty(); }, 30000, 20));
    EXPECT_EQ(FDites[0].Texte, QStringLiteral("L'entrée en stock ES-000001 a été enregistrée avant la coupure du serveur"));
    EXPECT_EQ(Entrees(), 1);
}

// The workstation's upkeep: held by nobody, its lost answer is a lost
// server as ever, and no key of it is written.
TEST_F(TenueImpliciteServeur, LaTenueDuPosteNEstTenueParPersonne)
{
    FVue->Poste = true;
    const int faits = Compte(QStringLiteral("SELECT COUNT(*) FROM ENREGISTREMENTS_FAITS"));
    (*FRelais)->Refuser(true);
    CouperALaValidation(*FRelais, true, 100);
    FVue->FBouton->Cliquer();
    EXPECT_FALSE(AttenteDe(FVue)->Active());
    EXPECT_TRUE(FVue->FBouton->isEnabled());
    (*FRelais)->Refuser(false);
    TxReconnexion::Relancer();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ENREGISTREMENTS_FAITS")), faits);
    EXPECT_TRUE(FDites.isEmpty());
}

} // namespace
