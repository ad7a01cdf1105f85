// The document editor in a window of its own while the server of the
// program's connection stops answering: hung (its process stopped: the
// connections and the bytes are still taken, nothing comes back), killed and
// started again, or gone for longer than the watcher tries. The save returns
// within the bound with what is typed kept and saves once the server is back;
// the window says the loss and the return in a strip of its own; the first
// action after the watcher gave up attaches again and goes on; a takeover
// that fails during an outage leaves the form as it was, and Enter on the
// takeover question keeps the other workstation's lock. A server of the
// test's own (tools/serveur-firebird.sh), so that the other server cases
// keep theirs.
#include "core/Echecs.h"
#include "core/Reconnexion.h"
#include "core/Verrous.h"
#include "data/documents/ChargementPiece.h"
#include "platform/fb/Borne.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/ShellSurServeur.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Feuille.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Short, so that the case does not wait the program's own 15 s.
constexpr int Borne = 3000;

class ServeurSuspendu : public ::testing::Test, protected ShellSurServeur {
protected:
    // What the next boxes answer: Enter pressed on the shown box, else OK.
    bool FEntree = false;
    QStringList FFocus; // the focused button of every box, when one is

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        TxConnexion::DefinirBorneReponse(Borne);
        DemarrerSurServeur(
            [this](QDialog* d) {
                FMessages << TextesBoite(d);
                if (!FEntree)
                    return int(mrOk);
                d->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
                auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
                FFocus << (b ? b->Libelle() : QString());
                QTest::keyClick(d, Qt::Key_Return);
                return d->result();
            },
            false);
    }
    void TearDown() override
    {
        QString erreur;
        FServeur.Reprendre(erreur);
        TxConnexion::DefinirBorneReponse(0);
        TxReconnexion::DefinirDureeSurveillance(0);
        ArreterSurServeur();
    }
    QString Messages() const { return FMessages.join(QStringLiteral(" / ")); }
    // The invoice's draft opened as the lists open it: in a window of its own.
    TxVueFicheDevis* OuvrirFacture(qint64 id)
    {
        SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
        const QVector<TxFenetreFiche*> fenetres = TxFenetreFiche::Toutes();
        if (fenetres.isEmpty())
            return nullptr;
        return qobject_cast<TxVueFicheDevis*>(fenetres.back()->Fiche());
    }
    qint64 Brouillon()
    {
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = {Ligne("A", 1, "10", 1)};
        return DossierEditeur::Brouillon(p);
    }
    static QString Bandeau(TxVueFiche* f)
    {
        TxBandeauConnexion* b = f->BandeauConnexion();
        return b && !b->isHidden() ? b->Texte() : QString();
    }
    bool Revenue() { return Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 60000, 20); }
};

TEST_F(ServeurSuspendu, EnregistrementBorneTapeGardeePuisEnregistre)
{
    QString erreur;
    const qint64 id = Brouillon();
    TxVueFicheDevis* f = OuvrirFacture(id);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->TientVerrou());
    ASSERT_TRUE(f->SaisirCellule(1, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, 6, QStringLiteral("3")));

    // Hung: the save does not wait for it past the bound, names the
    // person's action, keeps what is typed, and the window says the loss.
    ASSERT_TRUE(FServeur.Suspendre(erreur)) << erreur.toStdString();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(f->GarderEnBrouillon());
    const qint64 attente = t.elapsed();
    // At least the bound (it ended the wait), at most ten times it and its cut.
    EXPECT_GE(attente, Borne) << attente;
    EXPECT_LT(attente, 10 * (Borne + fb::DelaiCoupureMs)) << attente;
    EXPECT_EQ(FMessages.value(0), PhraseAvecRaison(QStringLiteral("L'enregistrement de la facture n'a pas abouti"),
                                                   TxPhrase::DuProgramme(TexteServeurAbsent()))
                                      .Texte())
        << Messages().toStdString();
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->FeLignes->Cellule(1, 0), QStringLiteral("ART1"));
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    EXPECT_TRUE(Attendre([f] { return Bandeau(f) == TxBandeauConnexion::TextePerte(); }, 5000, 10));
    // Asked again while it hangs, it fails at once, without the network.
    FMessages.clear();
    t.restart();
    EXPECT_FALSE(f->GarderEnBrouillon());
    EXPECT_LT(t.elapsed(), Borne);
    EXPECT_TRUE(FMessages.value(0).endsWith(PhraseAvecRaison(QString(), TxPhrase::DuProgramme(TexteServeurAbsent())).Texte()))
        << Messages().toStdString();

    // It answers again: the program attaches again, the window says so,
    // and the typed invoice saves with its lines.
    ASSERT_TRUE(FServeur.Reprendre(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Revenue());
    EXPECT_TRUE(Attendre([f] { return Bandeau(f) == TxBandeauConnexion::TexteRetour(); }, 10000, 10));
    FMessages.clear();
    ASSERT_TRUE(f->GarderEnBrouillon()) << Messages().toStdString();
    EXPECT_FALSE(f->Modifiee());
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    ASSERT_EQ(lu.Lignes.size(), 2);
    EXPECT_EQ(lu.Lignes[1].Reference, QStringLiteral("ART1"));
    // Saved: the return is said no more.
    EXPECT_EQ(Bandeau(f), QString());
}

// Idle, the editor open: the server killed, then started again. The window
// says the loss without any action asked (the database events' link tells
// it), then the return.
TEST_F(ServeurSuspendu, BandeauDeLEditeurALaPerteEtAuRetour)
{
    QString erreur;
    TxVueFicheDevis* f = OuvrirFacture(Brouillon());
    ASSERT_TRUE(f);
    EXPECT_EQ(Bandeau(f), QString());
    ASSERT_TRUE(FServeur.Couper(erreur)) << erreur.toStdString();
    EXPECT_TRUE(Attendre([f] { return Bandeau(f) == TxBandeauConnexion::TextePerte(); }, 30000, 20));
    EXPECT_TRUE(FMessages.isEmpty()) << Messages().toStdString();
    ASSERT_TRUE(FServeur.Relancer(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Revenue());
    EXPECT_TRUE(Attendre([f] { return Bandeau(f) == TxBandeauConnexion::TexteRetour(); }, 10000, 20));
}

// Gone longer than the watcher tries: once it is back, the first action
// attaches again and goes on, without a second try.
TEST_F(ServeurSuspendu, PremiereActionApresLAbandonDuSurveillant)
{
    QString erreur;
    constexpr int DureeSurveillance = 1500;
    TxReconnexion::DefinirDureeSurveillance(DureeSurveillance);
    const qint64 id = Brouillon();
    TxVueFicheDevis* f = OuvrirFacture(id);
    ASSERT_TRUE(f);
    const qint64 avant = Connexion().IdConnexion();
    ASSERT_TRUE(FServeur.Couper(erreur)) << erreur.toStdString();
    f->MarquerModifiee();
    QElapsedTimer surveillance;
    surveillance.start();
    EXPECT_FALSE(f->GarderEnBrouillon());
    ASSERT_TRUE(TxReconnexion::Perdue(Connexion()));
    // The watcher tries a second and a half (a try a second), then gives up.
    ASSERT_TRUE(Attendre([] { return TxReconnexion::SurveillanceAbandonnee(); }, 10 * (DureeSurveillance + 1000), 20));
    EXPECT_GE(surveillance.elapsed(), DureeSurveillance);
    ASSERT_TRUE(FServeur.Relancer(erreur)) << erreur.toStdString();
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion())) << "nobody tries any more";
    FMessages.clear();
    EXPECT_TRUE(f->GarderEnBrouillon()) << Messages().toStdString();
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
    EXPECT_NE(Connexion().IdConnexion(), avant);
    EXPECT_TRUE(FMessages.isEmpty()) << Messages().toStdString();
}

// Another workstation holds the invoice: the form opens in « consultation »
// with a banner naming it and « Ouvrir quand même ». Taken over while the
// server is down, the form stays as it was; once it is back, the banner is
// asked again (the holder's attachment went with the server: the record is
// this form's).
TEST_F(ServeurSuspendu, ReprisePendantUneCoupure)
{
    QString erreur;
    const qint64 id = Brouillon();
    TxConnexion autre;
    autre.Ouvrir(FBase->Params());
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), info, &autre));
    TxVueFicheDevis* f = OuvrirFacture(id);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Consultation());
    ASSERT_EQ(f->AvisGenre(), 1);
    const QString avis = f->Bandeau()->Avis();
    EXPECT_TRUE(avis.startsWith(QStringLiteral("Ouverte par "))) << avis.toStdString();

    ASSERT_TRUE(FServeur.Couper(erreur)) << erreur.toStdString();
    f->ClicAvis();
    EXPECT_TRUE(Messages().contains(
                    PhraseAvecRaison(QStringLiteral("n'a pas abouti"), TxPhrase::DuProgramme(TexteServeurAbsent())).Texte()))
        << Messages().toStdString();
    EXPECT_TRUE(f->Consultation());
    EXPECT_FALSE(f->TientVerrou());
    EXPECT_EQ(f->AvisGenre(), 1);
    EXPECT_EQ(f->Bandeau()->Avis(), avis);
    ASSERT_TRUE(f->Bandeau()->AvisBouton());
    EXPECT_FALSE(f->Bandeau()->AvisBouton()->isHidden());
    EXPECT_EQ(f->Bandeau()->AvisBouton()->Libelle(), QStringLiteral("Ouvrir quand même"));
    // The loss's strip leaves the notice and its button in sight.
    const auto aLaVue = [f] {
        const TxBandeauConnexion* b = f->BandeauConnexion();
        // Nothing to keep in sight: no strip, or no notice (taken back at the return).
        if (!b || b->isHidden() || f->Bandeau()->Avis().isEmpty() || f->Bandeau()->AvisBouton()->isHidden())
            return true;
        const QRect bouton(f->Bandeau()->AvisBouton()->mapTo(f, QPoint()), f->Bandeau()->AvisBouton()->size());
        const QRect avis(f->Bandeau()->mapTo(f, f->Bandeau()->RectAvis().topLeft()), f->Bandeau()->RectAvis().size());
        return !b->geometry().intersects(bouton) && !b->geometry().intersects(avis);
    };
    ASSERT_TRUE(Attendre([f] { return f->BandeauConnexion() && !f->BandeauConnexion()->isHidden(); }, 5000, 20));
    EXPECT_TRUE(aLaVue());

    ASSERT_TRUE(FServeur.Relancer(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Revenue());
    EXPECT_TRUE(aLaVue());
    EXPECT_TRUE(Attendre([f] { return f->TientVerrou(); }, 10000, 20)) << Messages().toStdString();
    EXPECT_FALSE(f->Consultation());
    EXPECT_EQ(f->AvisGenre(), 0);
}

// The takeover question opens with « Non » focused: Enter keeps the other
// workstation's lock and leaves the form in « consultation ».
TEST_F(ServeurSuspendu, EntreeSurLaQuestionDeRepriseGardeLeVerrou)
{
    const qint64 id = Brouillon();
    TxConnexion autre;
    autre.Ouvrir(FBase->Params());
    TxVerrouInfo info;
    const QString ecran = QStringLiteral("VENTES.FACTURES.FICHE");
    ASSERT_TRUE(TxVerrous::Prendre(ecran, QString::number(id), info, &autre));
    TxVueFicheDevis* f = OuvrirFacture(id);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->AvisGenre(), 1);
    FEntree = true;
    f->ClicAvis();
    FEntree = false;
    ASSERT_EQ(FMessages.size(), 1) << Messages().toStdString();
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral(" : reprendre la main ? Ce qu'il n'a pas enregistré sera perdu.")))
        << Messages().toStdString();
    EXPECT_EQ(FFocus, QStringList{QStringLiteral("Non")});
    EXPECT_TRUE(f->Consultation());
    EXPECT_FALSE(f->TientVerrou());
    EXPECT_EQ(f->AvisGenre(), 1);
    EXPECT_TRUE(TxVerrous::TenuAilleurs(ecran, QString::number(id), info));
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT CONNEXION FROM VERROUS WHERE ECRAN = ? AND CLE = ?"),
                                        {ecran, QString::number(id)}),
              autre.IdConnexion());
    autre.Fermer();
}

} // namespace
