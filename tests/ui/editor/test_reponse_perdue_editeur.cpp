// The editor numbering an invoice whose commit loses its answer, against a
// server of the test's own reached through a relay: the link cut once the
// commit has reached the server (the answer dropped), cut before it is
// sent, or the server stopped (SIGSTOP) just before the commit leaves.
// The box says the save may have landed, never « réessayez » nor « n'a pas
// abouti »; the form keeps what is typed, frozen; at the server's return it
// shows the invoice saved with its number, or not saved with the typing
// given back; a second save never makes a second invoice.
#include "core/EnregistrementIncertain.h"
#include "core/Reconnexion.h"
#include "data/documents/ChargementPiece.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/ShellSurServeur.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Feuille.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/ClesFiche.h"

#include <QCoreApplication>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

constexpr int BorneEssai = 3000;

enum class TxCoupure { tcApresEnvoi, tcAvantEnvoi, tcServeurFige };

class ReponsePerdueEditeur : public ::testing::Test, protected ShellSurServeur {
protected:
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        TxConnexion::DefinirBorneReponse(BorneEssai);
        DemarrerSurServeur(
            [this](QDialog* d) {
                FMessages << TextesBoite(d);
                return int(mrOk);
            },
            false, true);
    }
    void TearDown() override
    {
        SurAvantValidation = nullptr;
        QString erreur;
        FServeur.Reprendre(erreur);
        TxConnexion::DefinirBorneReponse(0);
        TxReconnexion::DefinirDureeSurveillance(0);
        ArreterSurServeur();
    }
    QString Messages() const { return FMessages.join(QStringLiteral(" / ")); }
    static int Factures()
    {
        return Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL"), {}, -1);
    }
    static QString Bandeau(TxVueFiche* f)
    {
        TxBandeauConnexion* b = f->BandeauConnexion();
        return b && !b->isHidden() ? b->Texte() : QString();
    }
    // A new invoice typed in a window of its own, one line.
    TxVueFicheDevis* NouvelleFacture()
    {
        SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(PourClient("FACCLI")),
                       QStringLiteral("VENTES.FACTURES"));
        const QVector<TxFenetreFiche*> fenetres = TxFenetreFiche::Toutes();
        auto* f = fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFicheDevis*>(fenetres.back()->Fiche());
        if (f) {
            EXPECT_TRUE(f->SaisirCellule(0, 0, QStringLiteral("ART1")));
            EXPECT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("3")));
        }
        return f;
    }
    // The next commit of the program's connection meets the cut.
    void Couper(TxCoupure c)
    {
        if (c != TxCoupure::tcServeurFige) {
            CouperALaValidation(*FRelais, c == TxCoupure::tcApresEnvoi);
            return;
        }
        SurAvantValidation = [this](TxConnexion& cx) {
            if (&cx != &TxConnexion::Instance())
                return;
            SurAvantValidation = nullptr;
            QString erreur;
            EXPECT_TRUE(FServeur.Suspendre(erreur)) << erreur.toStdString();
        };
    }
    // The save that loses its answer: what the box says, the form as it was.
    void EnregistrerSansReponse(TxVueFicheDevis* f)
    {
        FMessages.clear();
        EXPECT_FALSE(f->Enregistrer());
        ASSERT_EQ(FMessages.size(), 1) << Messages().toStdString();
        EXPECT_EQ(FMessages[0], TexteValidationIncertaine(true));
        EXPECT_FALSE(FMessages[0].contains(QStringLiteral("réessayez")));
        EXPECT_FALSE(FMessages[0].contains(QStringLiteral("n'a pas abouti")));
        EXPECT_TRUE(f->EnregistrementEnAttente());
        EXPECT_TRUE(f->Modifiee());
        EXPECT_TRUE(f->Piece().Numero.isEmpty());
        EXPECT_EQ(f->FeLignes->Cellule(0, 0), QStringLiteral("ART1"));
        EXPECT_TRUE(f->FeLignes->LectureSeule()) << "nothing typed may follow a save that landed";
    }
    // At the return: what the form says, shown saved once or given back.
    void ApresLeRetour(TxVueFicheDevis* f, bool& fait)
    {
        ASSERT_TRUE(Attendre([f] { return !f->EnregistrementEnAttente(); }, 60000, 20)) << Messages().toStdString();
        fait = Factures() == 1;
        if (fait) {
            EXPECT_FALSE(f->Piece().Numero.isEmpty());
            EXPECT_TRUE(Bandeau(f).startsWith(QStringLiteral("Connexion rétablie : la facture ") + f->Piece().NumeroAffiche()))
                << Bandeau(f).toStdString();
            EXPECT_TRUE(Bandeau(f).endsWith(QStringLiteral(" a été enregistrée avant la coupure du serveur"))) << Bandeau(f).toStdString();
            EXPECT_FALSE(f->Modifiee());
            EXPECT_EQ(TxPiecesVente::Charger(f->Piece().Id).Lignes.value(0).Reference, QStringLiteral("ART1"));
        } else {
            EXPECT_EQ(Factures(), 0);
            EXPECT_TRUE(Bandeau(f).startsWith(QStringLiteral("Connexion rétablie : la facture (")))
                << Bandeau(f).toStdString();
            EXPECT_TRUE(Bandeau(f).endsWith(QStringLiteral(") n'avait pas été enregistrée avant la coupure du serveur ; ce qui est "
                                                           "tapé est gardé, enregistrez de nouveau")))
                << Bandeau(f).toStdString();
            EXPECT_TRUE(f->Modifiee());
            EXPECT_TRUE(f->Piece().Numero.isEmpty());
            EXPECT_EQ(f->FeLignes->Cellule(0, 0), QStringLiteral("ART1"));
            EXPECT_FALSE(f->FeLignes->LectureSeule());
        }
        // Saved again by the person: one invoice in all, whichever it was.
        FMessages.clear();
        f->Enregistrer();
        EXPECT_EQ(Factures(), 1) << Messages().toStdString();
    }
};

TEST_F(ReponsePerdueEditeur, ValidationArriveeDiteEnregistreeAuRetour)
{
    TxVueFicheDevis* f = NouvelleFacture();
    ASSERT_TRUE(f);
    Couper(TxCoupure::tcApresEnvoi);
    EnregistrerSansReponse(f);
    bool fait = false;
    ApresLeRetour(f, fait);
    EXPECT_TRUE(fait) << "the commit reached the server";
}

TEST_F(ReponsePerdueEditeur, ValidationPerdueAvantLEnvoiRendLaSaisie)
{
    TxVueFicheDevis* f = NouvelleFacture();
    ASSERT_TRUE(f);
    Couper(TxCoupure::tcAvantEnvoi);
    EnregistrerSansReponse(f);
    bool fait = true;
    ApresLeRetour(f, fait);
    EXPECT_FALSE(fait) << "the commit never left";
}

// The server stopped as the commit leaves: past the bound the link is cut;
// once it goes on, what it did with the commit is what the form says.
TEST_F(ReponsePerdueEditeur, ServeurFigeALaValidation)
{
    TxVueFicheDevis* f = NouvelleFacture();
    ASSERT_TRUE(f);
    Couper(TxCoupure::tcServeurFige);
    EnregistrerSansReponse(f);
    // Asked again while it cannot tell: nothing saved, and no second box
    // over the first; the form's strip says it waits, with the seconds.
    FMessages.clear();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(FMessages.isEmpty()) << Messages().toStdString();
    EXPECT_TRUE(Bandeau(f).startsWith(QStringLiteral("Le serveur n'a pas répondu : l'enregistrement a peut-être abouti, le "
                                                      "programme le vérifie dès son retour (")))
        << Bandeau(f).toStdString();
    EXPECT_TRUE(f->EnregistrementEnAttente());
    QString erreur;
    ASSERT_TRUE(FServeur.Reprendre(erreur)) << erreur.toStdString();
    bool fait = false;
    ApresLeRetour(f, fait);
}

} // namespace
