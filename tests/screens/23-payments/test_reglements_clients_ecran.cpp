// The customer payments list: the state and what is set on documents read
// per row, a provisional payment that « Annuler… » sends back to its entry,
// a validated one cancelled by its opposite, the base's delete refused.
#include "core/Preferences.h"
#include "core/Session.h"
#include "screens/23-payments/Paiements.h"
#include "data/lists/Source.h"
#include "screens/23-payments/ReglementsClients.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

class EcranReglementsClients : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QStringLiteral("0"));
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            if (QLineEdit* l = d->findChild<QLineEdit*>(); l && !FMotif.isEmpty())
                l->setText(FMotif);
            const auto boutons = d->findChildren<TZov_Bouton*>();
            if (boutons.size() == 1)
                return boutons[0]->ModalResult();
            return FReponse;
        };
    }
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueReglementsClients* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 500);
        auto* v = new TxVueReglementsClients;
        v->SetCle(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    static int Ligne(TxVueFichier* v, const QString& numero)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("NUMERO")) == numero)
                return i;
        return -1;
    }
    static QString Numero(qint64 id)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                          {Id64(id)}, QString());
    }
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    QString FMotif;
    int FReponse = int(mrCancel);
};

TEST_F(EcranReglementsClients, EtatsEtPoses)
{
    const int32_t client = Tiers(QStringLiteral("CRG"));
    const int32_t service = Article(QStringLiteral("SERVICE"));
    TxEnTete e;
    e.Type = QStringLiteral("FACCLI");
    e.Numero = QStringLiteral("FA-RG1");
    e.IdTiers = client;
    const qint64 piece = Document(e, {{"100", 20, service}});
    const qint64 echeance = EcheanceDe(piece, client, M("120"));
    TxReglementEcrit p;
    p.Montant = "120";
    p.IdTiers = client;
    const qint64 provisoire = ReglementEcrit(p);
    Poser(provisoire, echeance, "80");
    TxReglementEcrit v = p;
    v.Montant = "40";
    v.Geste = QStringLiteral("SAISIE");
    const qint64 valide = ReglementEcrit(v);

    TxVueReglementsClients* liste = Liste();
    const int l = Ligne(liste, Numero(provisoire));
    ASSERT_GE(l, 0);
    EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT")), u"Provisoire");
    EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("PIECES")), u"FA-RG1");
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(valide)), QStringLiteral("ETAT")), u"Validé");

    // A provisional payment is not cancelled.
    liste->Grille()->AllerA(l);
    liste->ClicAnnuler();
    EXPECT_EQ(FBoites.last(), u"Un règlement provisoire ne s'annule pas : ouvrez-le, il se corrige ou se supprime.");
}

TEST_F(EcranReglementsClients, ValideAnnuleParSonOppose)
{
    const int32_t client = Tiers(QStringLiteral("CRA"));
    TxReglementEcrit v;
    v.Montant = "40";
    v.IdTiers = client;
    v.Geste = QStringLiteral("SAISIE");
    const qint64 valide = ReglementEcrit(v);
    TxVueReglementsClients* liste = Liste();
    const int l = Ligne(liste, Numero(valide));
    ASSERT_GE(l, 0);
    liste->Grille()->AllerA(l);
    FMotif = QStringLiteral("Chèque sans provision");
    FReponse = int(mrOk);
    liste->ClicAnnuler();
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ?"), {Id64(valide)}),
              1)
        << FBoites.join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(valide)), QStringLiteral("ETAT")), u"Annulé");
}

TEST_F(EcranReglementsClients, LaListeNeSupprimePas)
{
    const int32_t client = Tiers(QStringLiteral("CRS"));
    TxReglementEcrit p;
    p.IdTiers = client;
    const qint64 id = ReglementEcrit(p);
    TxVueReglementsClients* liste = Liste();
    liste->Grille()->AllerA(Ligne(liste, Numero(id)));
    FReponse = int(mrYes);
    liste->SupprimerLigne();
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)}), 1);
}

TEST_F(EcranReglementsClients, Inscrite)
{
    InstallerEcransPaiements();
    auto* v = TxRegistreVues::Classe(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"))(nullptr);
    EXPECT_NE(dynamic_cast<TxVueReglementsClients*>(v), nullptr);
    delete v;
}

} // namespace
