// The wait of a save shows at once: a stock entry validated while the server
// of the test's own hangs (SIGSTOP as the commit leaves) says at its delay,
// within a second, that it waits for the server, the seconds counting from
// the save, every command grey,
// while the main thread waits for the commit; its box comes once, and what
// the server says at its return takes the strip's place. A payment whose
// answer the relay drops keeps its dialog on screen under the box that
// speaks of it, and the outcome replaces that box rather than stacking on it.
#include "core/EnregistrementIncertain.h"
#include "core/Reconnexion.h"
#include "data/catalogue/Depots.h"
#include "data/lists/LectureFond.h"
#include "data/payments/Financier.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Installation.h"
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/Paiements.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/ShellSurServeur.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/BandeauConnexion.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace zov;
using namespace zov::test;

namespace {

class AttenteVisibleServeur : public ::testing::Test, protected ShellSurServeur {
protected:
    std::function<int(QDialog*)> FSurBoite;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        TxConnexion::DefinirBorneReponse(3000);
        InstallerAttenteValidation();
        DemarrerSurServeur(
            [this](QDialog* d) {
                if (FSurBoite)
                    if (const int r = FSurBoite(d); r != mrNone)
                        return r;
                FMessages << TextesBoite(d);
                const QString voulu = FReponses.isEmpty() ? QStringLiteral("OK") : FReponses.takeFirst();
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == voulu)
                        return b->ModalResult();
                return int(mrOk);
            },
            false, true);
        InstallerEcransStock();
        InstallerEcransPaiements();
        LectureFondActive = false;
        TxPreferences::Ecrire(QStringLiteral("STOCK.APRES_VALIDATION"), QStringLiteral("RESTER"));
        TxPreferences::Ecrire(QStringLiteral("STOCK.MEMORISER_PA"), QStringLiteral("NON"));
    }
    void TearDown() override
    {
        SurAvantValidation = nullptr;
        SurAttentePeinte = nullptr;
        SurValidation = nullptr;
        QString erreur;
        FServeur.Reprendre(erreur);
        TxConnexion::DefinirBorneReponse(0);
        TxReconnexion::DefinirDureeSurveillance(0);
        ArreterSurServeur();
    }
    static QString Bandeau(TxVueFiche* f)
    {
        TxBandeauConnexion* b = f ? f->BandeauConnexion() : nullptr;
        return b && !b->isHidden() ? b->Texte() : QString();
    }
};

struct TxPeinture {
    qint64 Ms = 0;          // since the commit left
    qint64 MsDepuisClic = 0; // since the save was asked
    QString Texte;
    bool BoutonsGris = false;
};

// The window speaks DelaiAvisMs after the commit left, within the second;
// only a hang of its painting passes ten times that.
static_assert(TxAttenteEnregistrement::DelaiAvisMs < 1000);
constexpr int GardeAvisMs = 10 * TxAttenteEnregistrement::DelaiAvisMs;

TEST_F(AttenteVisibleServeur, LaFicheDitSonAttenteDansLaSeconde)
{
    // The bound passes after the guard: a wait said only with the bound is no wait said.
    TxConnexion::DefinirBorneReponse(GardeAvisMs + 2000);
    const int32_t depot = TxDepots::Principal();
    HuileEnStock(depot, 20, DateHeure::Maintenant());
    SurOuvrirFiche(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTSTK"), QString());
    const QVector<TxFenetreFiche*> fenetres = TxFenetreFiche::Toutes();
    ASSERT_FALSE(fenetres.isEmpty());
    auto* f = qobject_cast<TxVueFichePieceStock*>(fenetres.back()->Fiche());
    ASSERT_TRUE(f);
    QString m;
    ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
    ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("5"), m)) << m.toStdString();

    // The server hangs as the commit leaves.
    QElapsedTimer depuis;
    SurAvantValidation = [&](TxConnexion& c) {
        if (&c != &TxConnexion::Instance())
            return;
        SurAvantValidation = nullptr;
        QString erreur;
        EXPECT_TRUE(FServeur.Suspendre(erreur)) << erreur.toStdString();
        depuis.start();
    };
    QVector<TxPeinture> peintures;
    QElapsedTimer clic;
    SurAttentePeinte = [&](QWidget* fenetre, const QString& texte) {
        bool gris = true;
        for (TZov_Bouton* b : {f->BtnEnregistrer(), f->BtnFermer(), f->BtnAnnuler(), f->BtnImprimer()})
            gris = gris && !b->isEnabled();
        EXPECT_EQ(fenetre, f);
        peintures.push_back({depuis.elapsed(), clic.elapsed(), texte, gris});
    };
    FMessages.clear();
    clic.start();
    EXPECT_FALSE(f->Enregistrer());
    SurAttentePeinte = nullptr;
    ASSERT_FALSE(peintures.isEmpty()) << "nothing said while the commit waited";
    EXPECT_GE(peintures.first().MsDepuisClic, TxAttenteEnregistrement::DelaiAvisMs) << "a commit that answers at once says nothing";
    EXPECT_LT(peintures.first().Ms, GardeAvisMs) << "said at its delay, long before the bound";
    EXPECT_TRUE(peintures.first().BoutonsGris) << "every command grey at once";
    const QString debut = QStringLiteral("En attente du serveur : l'enregistrement est parti, sa réponse n'est pas encore venue (");
    // The seconds count from this save: never more than have passed since it was asked.
    ASSERT_TRUE(peintures.first().Texte.startsWith(debut)) << peintures.first().Texte.toStdString();
    bool nombre = false;
    const int secondes = peintures.first().Texte.mid(debut.size()).section(u' ', 0, 0).toInt(&nombre);
    EXPECT_TRUE(nombre && peintures.first().Texte.mid(debut.size()).startsWith(QString::number(secondes) + QStringLiteral(" s)")))
        << peintures.first().Texte.toStdString();
    EXPECT_LE(secondes, peintures.first().MsDepuisClic / 1000) << peintures.first().Texte.toStdString();
    EXPECT_TRUE(peintures.last().Texte.startsWith(debut)) << peintures.last().Texte.toStdString();
    EXPECT_NE(peintures.last().Texte, peintures.first().Texte) << "the seconds count";

    // The bound passed: may have landed, said once; the wait goes on, grey.
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(FMessages[0], TexteValidationIncertaine(true));
    EXPECT_TRUE(f->EnregistrementEnAttente());
    EXPECT_TRUE(Bandeau(f).startsWith(QStringLiteral("Le serveur n'a pas répondu : l'enregistrement a peut-être abouti")))
        << Bandeau(f).toStdString();
    for (TZov_Bouton* b : {f->BtnEnregistrer(), f->BtnFermer(), f->BtnAnnuler()})
        EXPECT_FALSE(b->isEnabled()) << b->Libelle().toStdString();
    // A key pressed again: no second box.
    int touche = Qt::Key_F2;
    f->TraiterTouche(touche, Qt::NoModifier);
    EXPECT_EQ(FMessages.size(), 1) << FMessages.join(u'/').toStdString();

    QString erreur;
    ASSERT_TRUE(FServeur.Reprendre(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Attendre([f] { return !f->EnregistrementEnAttente(); }, 60000, 20)) << FMessages.join(u'/').toStdString();
    // What the strip says is what the dossier holds: the server resumed with
    // the commit and the cut of its link both waiting, and its order between
    // them is the server's (a loaded machine changes it).
    const bool enregistree =
        Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE NUMERO = 'ES-000001'"), {}, -1) == 1;
    EXPECT_TRUE(Bandeau(f).startsWith(
        enregistree ? QStringLiteral("Connexion rétablie : l'entrée en stock ES-000001 a été enregistrée avant la coupure du serveur")
                    : QStringLiteral("Connexion rétablie : l'entrée en stock n'avait pas été enregistrée avant la coupure du serveur ; "
                                     "ce qui est tapé est gardé")))
        << enregistree << " " << Bandeau(f).toStdString();
    EXPECT_TRUE(f->BtnFermer()->isEnabled()) << "the commands come back with the answer";
    EXPECT_EQ(FMessages.size(), 1) << FMessages.join(u'/').toStdString();
}

TEST_F(AttenteVisibleServeur, LeDialogueResteSousSaBoiteQueLIssueRemplace)
{
    const QVector<qint64> echeances = IdsEcheances(FactureDeCent());
    CouperALaValidation(*FRelais, true);
    QPointer<QDialog> dialogue;
    int appels = 0;
    bool visibleSousLaBoite = false, fermeeParLIssue = false;
    int boitesAuDessus = -1;
    FSurBoite = [&](QDialog* d) {
        if (d->objectName() == QLatin1String("DialogueReglement")) {
            dialogue = d;
            return ++appels == 1 ? int(mrEnregistrerReglement) : int(mrCancel);
        }
        const QString t = TextesBoite(d);
        if (t == TexteValidationIncertaine(true)) {
            FMessages << t;
            visibleSousLaBoite = dialogue && dialogue->isVisible();
            // Left open while the server comes back: the outcome closes it.
            fermeeParLIssue = Attendre([d] { return d->result() != 0; }, 60000, 20);
            return d->result();
        }
        if (t.startsWith(QStringLiteral("Connexion rétablie")))
            boitesAuDessus = int(BoitesOuvertes().size());
        return int(mrNone);
    };
    FMessages.clear();
    EXPECT_TRUE(SaisirReglement(FClient, 0, echeances));
    QCoreApplication::processEvents();
    EXPECT_TRUE(visibleSousLaBoite) << "the dialog stays on screen under its box";
    EXPECT_TRUE(fermeeParLIssue) << "the outcome closes the box that said it may have landed";
    ASSERT_EQ(FMessages.size(), 2) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(FMessages[1].startsWith(QStringLiteral("Connexion rétablie : le règlement RC-000001 ("))) << FMessages[1].toStdString();
    EXPECT_TRUE(FMessages[1].endsWith(QStringLiteral(") a été enregistré avant la coupure du serveur."))) << FMessages[1].toStdString();
    EXPECT_EQ(boitesAuDessus, 1) << "one box at a time";
    EXPECT_EQ(appels, 1) << "landed: the loop ends on it";
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, -1), 1);
}

} // namespace
