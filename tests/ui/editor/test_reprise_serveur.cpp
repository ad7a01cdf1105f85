// Two workstations on a Firebird server that restarts (TERM, then KILL, then
// started again on the same root and port): the main window keeps the
// invoice being typed, says the server is away without offering a report,
// attaches again by itself and says so, saves the invoice, takes its lock
// again and hears the database events again; the other workstation, a
// process of its own, saves again without a restart, and its invoice shows
// in this one's invoices list unasked; nothing is half
// written and the database validates clean; a new login opens a new
// attachment. The server is one of the test's own, so that the other server
// cases keep theirs.
#include "core/Evenements.h"
#include "core/Reconnexion.h"
#include "core/Verrous.h"
#include "data/documents/ChargementPiece.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/ShellSurServeur.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Nombre.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Onglets.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace zov;
using namespace zov::test;

namespace {

// After the save it names: « L'enregistrement de la facture n'a pas abouti : … ».
const char* const PhraseAbsent =
    "le serveur Firebird ne répond pas ; ce qui est à l'écran est gardé, réessayez quand il sera revenu.";

class RepriseServeur : public ::testing::TestWithParam<ModeBase>, protected ShellSurServeur {
protected:
    QStringList FBoutons; // the buttons of every box shown

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        DemarrerSurServeur(
            [this](QDialog* d) {
                FMessages << TextesBoite(d);
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    FBoutons << b->Libelle();
                // A question the test answers by name, else OK.
                return ReponseNommee(d, int(mrOk));
            },
            true);
    }
    void TearDown() override { ArreterSurServeur(); }
    TxVueFicheDevis* Active() const { return qobject_cast<TxVueFicheDevis*>(FShell->VueActive()); }
    // Ctrl+S asks before it numbers a draft: « Numéroter ».
    void CtrlS(TxVueFicheDevis* f)
    {
        if (f->Piece().EstBrouillon() && f->Piece().Modifiable())
            FReponses.prepend(QStringLiteral("Numéroter"));
        int touche = Qt::Key_S;
        f->TraiterTouche(touche, Qt::ControlModifier);
    }
    QString Messages() const { return FMessages.join(QStringLiteral(" / ")); }
    // gfix -v -full through the server, the password in its environment only.
    QString Valider(const QString& chemin)
    {
        QProcess g;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), qEnvironmentVariable("ZOV_FB_UTILISATEUR", QStringLiteral("SYSDBA")));
        env.insert(QStringLiteral("ISC_PASSWORD"), qEnvironmentVariable("ZOV_FB_MOT_DE_PASSE"));
        g.setProcessEnvironment(env);
        g.setProcessChannelMode(QProcess::MergedChannels);
        g.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"),
                                        QStringLiteral("%1/%2:%3").arg(qEnvironmentVariable("ZOV_FB_SERVEUR"),
                                                                       qEnvironmentVariable("ZOV_FB_PORT"), chemin)});
        if (!g.waitForFinished(120000))
            return QStringLiteral("gfix ne finit pas");
        const QString sortie = QString::fromLocal8Bit(g.readAll()).trimmed();
        return g.exitCode() == 0 ? sortie : QStringLiteral("gfix en erreur %1 : %2").arg(g.exitCode()).arg(sortie);
    }
};

TEST_P(RepriseServeur, RedemarrageDuServeurPuisEnregistrement)
{
    QString erreur;
    // The other workstation saves a first invoice on its process-wide connection.
    PosteDeTest poste(FBase->Chemin());
    ASSERT_TRUE(poste.Demarre());
    const QString valider = QStringLiteral("valider-pieces FACCLI %1 1 3 %2").arg(FClient).arg(FBase->Chemin());
    ASSERT_TRUE(poste.Commande(valider).startsWith(QStringLiteral("OK 1 0"))) << "premier enregistrement de l'autre poste";

    // A draft opened from its id: editable, its lock held; a line typed.
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10", 1)};
    const qint64 id = Brouillon(p);
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    TxVueFicheDevis* f = Active();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->TientVerrou());
    ASSERT_TRUE(Evenements().Actif());
    const qint64 avant = Connexion().IdConnexion();
    ASSERT_TRUE(f->SaisirCellule(1, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, 6, QStringLiteral("3")));
    ASSERT_TRUE(f->SaisirCellule(1, 7, QStringLiteral("12,50")));
    ASSERT_TRUE(f->SaisirCellule(1, 9, QStringLiteral("N20")));

    // The server stops: saving says so, offers no report, keeps the typing.
    ASSERT_TRUE(FServeur.Couper(erreur)) << erreur.toStdString();
    EXPECT_FALSE(f->GarderEnBrouillon());
    EXPECT_TRUE(Vu(QString::fromUtf8(PhraseAbsent))) << Messages().toStdString();
    FMessages.clear();
    CtrlS(f);
    EXPECT_TRUE(Vu(QString::fromUtf8(PhraseAbsent))) << Messages().toStdString();
    EXPECT_FALSE(Vu(QStringLiteral("Une erreur imprévue"))) << Messages().toStdString();
    EXPECT_FALSE(Vu(QStringLiteral("Error reading data"))) << Messages().toStdString();
    EXPECT_FALSE(FBoutons.contains(QStringLiteral("Signaler au support"))) << FBoutons.join(u',').toStdString();
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->FeLignes->Cellule(1, 0), QStringLiteral("ART1"));
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));

    // Started again: the program attaches again by itself and says so.
    ASSERT_TRUE(FServeur.Relancer(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    ASSERT_TRUE(Attendre([this] { return FShell->entete->Annonce() == TxReconnexion::TexteRetablie(); }, 10000, 20));
    const qint64 apres = Connexion().IdConnexion();
    EXPECT_NE(apres, avant);
    // Its lock is its own again, on the new attachment.
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT CONNEXION FROM VERROUS WHERE ECRAN = ? AND CLE = ?"),
                                        {QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id)}),
              apres);
    EXPECT_TRUE(f->TientVerrou());
    ASSERT_TRUE(Evenements().Actif());

    // The typed invoice is saved now, numbered, with both its lines.
    FMessages.clear();
    CtrlS(f);
    ASSERT_FALSE(f->Piece().Numero.isEmpty()) << Messages().toStdString();
    EXPECT_FALSE(f->Modifiee());
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    ASSERT_EQ(lu.Lignes.size(), 2);
    EXPECT_EQ(lu.Lignes[1].Reference, QStringLiteral("ART1"));

    // The real invoices list (the environment puts its light view back
    // afterwards), in a tab of its own, read in full.
    TxRegistreVues::Enregistrer<TxVueFactures>(QStringLiteral("VENTES.FACTURES"));
    FShell->Ouvrir(QStringLiteral("VENTES.FACTURES"), true);
    auto* liste = qobject_cast<TxVueFactures*>(FShell->VueActive());
    ASSERT_TRUE(liste) << Messages().toStdString();
    ASSERT_TRUE(Attendre([liste] { return !liste->Source()->LectureEnCours() && liste->Source()->NbLignes() > 0; }, 10000, 20));
    const int lignes = liste->Source()->NbLignes();

    // The other workstation comes back without a restart, and its save
    // reaches this one through the database events.
    QString reponse;
    Attendre(
        [&] {
            reponse = poste.Commande(valider);
            return reponse.startsWith(QStringLiteral("OK 1 0"));
        },
        30000, 500);
    EXPECT_TRUE(reponse.startsWith(QStringLiteral("OK 1 0"))) << reponse.toStdString();
    EXPECT_TRUE(Attendre([this] { return FShell->MinuteurEvenements() && FShell->MinuteurEvenements()->isActive(); },
                         10000, 2));
    // The list shows that invoice without being asked: the events listened
    // to again on the new attachment were delivered.
    const QString numero = Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 NUMERO FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL "
                       "ORDER BY ID_PIECE DESC"),
        {}, QString());
    ASSERT_FALSE(numero.isEmpty());
    const auto montre = [liste, &numero] {
        TxSourceListe* s = liste->Source();
        for (int i = 0; !s->LectureEnCours() && i < s->NbLignes(); ++i)
            if (s->Valeur(i, QStringLiteral("NUMERO")) == numero)
                return true;
        return false;
    };
    EXPECT_TRUE(Attendre(montre, 10000, 20)) << numero.toStdString();
    EXPECT_EQ(liste->Source()->NbLignes(), lignes + 1);

    // Nothing half written: every invoice has its lines, no number twice.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE NOT EXISTS "
                                                        "(SELECT 1 FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE)"),
                                         {}, -1),
              0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMERO FROM PIECES_VENTE WHERE NUMERO "
                                                        "IS NOT NULL GROUP BY TYPE_PIECE, NUMERO HAVING COUNT(*) > 1)"),
                                         {}, -1),
              0);
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' "
                                                        "AND NUMERO IS NOT NULL"),
                                         {}, -1),
              3);

    // A new login after the server's return: a new attachment that works.
    f->OublierModifications();
    qint64 login = 0;
    int lus = -1;
    SurConnexion = [&](const QString&) {
        login = Connexion().IdConnexion();
        lus = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, -1);
        return false;
    };
    FShell->Deconnecter({});
    SurConnexion = nullptr;
    EXPECT_NE(login, 0);
    EXPECT_NE(login, apres);
    EXPECT_EQ(lus, 1);

    // The database validates clean once both have left it.
    FShell.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    poste.Arreter();
    const QString chemin = FBase->Chemin();
    Connexion().Fermer();
    EXPECT_EQ(Valider(chemin), QString());
}

// A line typed while the server is away: its VAT code cannot be read then.
// At the server's return the editor gives the line the code the rules give
// (the cell shows it), and the numbered invoice carries it, its VAT counted:
// never a priced line at 0 % without a code.
TEST_P(RepriseServeur, UneLigneTapeeServeurAbsentPrendSonTauxAuRetour)
{
    QString erreur;
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA) VALUES ('FR', 'France', TRUE)"));
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, CATEGORIE_VENTE) VALUES (?, 'FR') MATCHING (ID_TIERS)"),
              {FClient});
    TxPieceVente p = PourClient("FACCLI");
    ASSERT_EQ(p.CategorieVente, QStringLiteral("FR"));
    p.Lignes = {Ligne("A", 1, "10", 1)};
    const qint64 id = Brouillon(p);
    SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id), QStringLiteral("VENTES.FACTURES"));
    TxVueFicheDevis* f = Active();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->SaisirCellule(1, clLib, QStringLiteral("Essuie-glaces")));

    // The quantity and the price typed while the server is away.
    ASSERT_TRUE(FServeur.Couper(erreur)) << erreur.toStdString();
    EXPECT_TRUE(f->SaisirCellule(1, clQte, QStringLiteral("1")));
    EXPECT_TRUE(f->SaisirCellule(1, clPu, QStringLiteral("275")));
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    EXPECT_EQ(f->Piece().Lignes.value(1).PrixUnitaireHt, Monnaie::DepuisEntier(275)) << Messages().toStdString();
    EXPECT_EQ(f->FeLignes->Cellule(1, clTva), QString()) << "the rule could not be read";

    // Back: the cell shows the code the rules give.
    ASSERT_TRUE(FServeur.Relancer(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    ASSERT_TRUE(Attendre([this] { return FShell->entete->Annonce() == TxReconnexion::TexteRetablie(); }, 10000, 20));
    EXPECT_EQ(f->FeLignes->Cellule(1, clTva), QStringLiteral("N20"));
    EXPECT_EQ(f->Piece().Lignes.value(1).CodeTva, QStringLiteral("N20"));

    // Numbered with it: 275,00 at 20 %, beside the first line's 10,00.
    FMessages.clear();
    CtrlS(f);
    ASSERT_FALSE(f->Piece().Numero.isEmpty()) << Messages().toStdString();
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT COALESCE(TRIM(CODE_TVA), 'NULL') FROM PIECES_VENTE_LIGNES "
                                                        "WHERE ID_PIECE = ? AND LIBELLE = 'Essuie-glaces'"),
                                         {id}, QString()),
              QStringLiteral("N20"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT TOTAL_TVA FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, QString()),
              QStringLiteral("57.0000"));
}

INSTANTIATE_TEST_SUITE_P(Serveur, RepriseServeur, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
