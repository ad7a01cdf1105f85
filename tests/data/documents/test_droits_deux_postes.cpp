// « comptoir » works on a workstation while the administrator, on another,
// switches her account off or withdraws her right: her next numbered
// invoice is refused inside its own save, nothing is numbered under her
// name, and her session knows it. On the embedded engine and on the test
// server the other workstation is a second attachment; on the server the
// saves also run in a process of their own (tests/support/ZovRivura-poste-test).
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Journal.h"
#include "core/Postes.h"
#include "core/Utilisateurs.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Compteurs.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <functional>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

const TxDroits ToutSaufTout{dVoir, dCreer, dModifier, dSupprimer, dValider, dExporter, dImprimer};
const char* const MotComptoir = "Julie-comptoir-1";

// What the administrator does on his workstation, through the program's own
// operations (the users screen's).
struct TxChangementCompte {
    const char* Nom;
    std::function<void(int32_t comptoir)> Faire;
    QString Refus;
};

QVector<TxChangementCompte> Changements()
{
    return {
        {"compte désactivé",
         [](int32_t id) {
             TxFicheUtilisateur f = TxUtilisateurs::Lire(id);
             f.Actif = false;
             TxUtilisateurs::Modifier(f, {});
         },
         TexteCompteInactif()},
        {"droit retiré",
         [](int32_t id) { TxUtilisateurs::EnregistrerDroits(id, {{QStringLiteral("STOCKS"), {dVoir}}}); },
         TexteDroitRetire(QStringLiteral("VENTES.FACTURES"), dValider)},
        {"droits réduits",
         [](int32_t id) {
             TxUtilisateurs::EnregistrerDroits(id, {{QStringLiteral("VENTES"), {dVoir, dCreer, dModifier}}});
         },
         TexteDroitRetire(QStringLiteral("VENTES.FACTURES"), dValider)},
    };
}

class DroitsDeuxPostes : public TestBaseVentes {
protected:
    void SetUp() override
    {
        TestBaseVentes::SetUp();
        if (IsSkipped())
            return;
        Preparer();
    }
    void TearDown() override
    {
        Session().Fermer();
        TestBaseVentes::TearDown();
    }
    void Preparer()
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
        FPatron = CompteDeTest(QStringLiteral("patron"), QStringLiteral("Patron-du-garage-1"), true);
        FComptoir = CompteDeTest(QStringLiteral("comptoir"), QString::fromLatin1(MotComptoir), false);
        CommeAdministrateur();
        TxUtilisateurs::EnregistrerDroits(FComptoir, {{QStringLiteral("VENTES"), ToutSaufTout}});
        Session().Fermer();
    }
    // Signed in as the login does it.
    void Connecter(int32_t id) { ConnecterCommeLeLogin(id, Session().Poste()); }
    void CommeAdministrateur() { Connecter(FPatron); }

    TxPieceVente Facture() const
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
        p.IdTiers = FClient;
        TxLigneVente l;
        l.Reference = QStringLiteral("REF1");
        l.Libelle = QStringLiteral("Vidange");
        l.Quantite = 1;
        l.PrixUnitaireHt = M("60.00");
        p.Lignes << l;
        return p;
    }
    int Numerotees() { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND NUMERO IS NOT NULL")); }

    int32_t FClient = 0, FPatron = 0, FComptoir = 0;
};

// Her session on this process, the administrator's change written on the
// other attachment by the statements his screens make.
TEST_P(DroitsDeuxPostes, LaFactureSuivanteEstRefuseeDansSonEnregistrement)
{
    const struct {
        const char* Nom;
        const char* Sql;
        QString Refus;
    } cas[] = {
        {"compte désactivé", "UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'comptoir'", TexteCompteInactif()},
        {"droit retiré", "DELETE FROM DROITS WHERE CLE_FONCTION = 'VENTES'",
         TexteDroitRetire(QStringLiteral("VENTES.FACTURES"), dValider)},
        {"droits réduits", "UPDATE DROITS SET PEUT_VALIDER = FALSE WHERE CLE_FONCTION = 'VENTES'",
         TexteDroitRetire(QStringLiteral("VENTES.FACTURES"), dValider)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        FermerBase();
        OuvrirBase(Mode());
        Preparer();
        Connecter(FComptoir);
        TxPieceVente premiere = Facture();
        ASSERT_GT(P::EnregistrerValide(premiere), 0);
        const QString numero = premiere.Numero;
        auto autre = AutrePoste();
        autre->DansTransaction([&] { autre->Executer(QString::fromLatin1(c.Sql)); });

        TxPieceVente seconde = Facture();
        QString refus;
        try {
            P::EnregistrerValide(seconde);
        } catch (const EZovCompteModifie& e) {
            refus = MessageDe(e);
        }
        EXPECT_EQ(refus, c.Refus);
        EXPECT_FALSE(seconde.Existant);
        EXPECT_TRUE(Session().CompteModifie());
        // Nothing numbered, the counter where the first left it.
        EXPECT_EQ(Numerotees(), 1);
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), 1);
        EXPECT_EQ(Texte(QStringLiteral("SELECT MAX(NUMERO) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), numero);
        EXPECT_EQ(TxCompteurs::ValeurSerie(QStringLiteral("FACCLI"), QStringLiteral("FA")), 1);
    }
}

// Two processes on the server: she saves in the helper, the administrator
// changes her account here through the users screen's operations, and her
// next save there is refused.
class DroitsDeuxProcessus : public DroitsDeuxPostes {};

TEST_P(DroitsDeuxProcessus, LAutreProcessusEstArreteAussitot)
{
    qputenv("ZOV_POSTE_MOT_DE_PASSE", MotComptoir);
    for (const TxChangementCompte& c : Changements()) {
        SCOPED_TRACE(c.Nom);
        FermerBase();
        OuvrirBase(Mode());
        Preparer();
        PosteDeTest comptoir(FBase->Chemin());
        ASSERT_TRUE(comptoir.Demarre());
        const QString session = comptoir.Commande(QStringLiteral("session comptoir ") + FBase->Chemin());
        ASSERT_EQ(session, QStringLiteral("OK %1").arg(FComptoir));
        const QString commande = QStringLiteral("valider-pieces FACCLI %1 1 1 %2").arg(FClient).arg(FBase->Chemin());
        EXPECT_TRUE(comptoir.Commande(commande).startsWith(u"OK 1 0")) << c.Nom;
        EXPECT_EQ(comptoir.Commande(QStringLiteral("etat-session")), u"OK 0");

        // Her session is the one the administrator's question names.
        CommeAdministrateur();
        const QVector<TxPosteSession> ouvertes = SessionsDuCompte(FComptoir);
        ASSERT_EQ(ouvertes.size(), 1);
        EXPECT_FALSE(ouvertes.first().Courant);
        c.Faire(FComptoir);

        const QString r = comptoir.Commande(commande);
        EXPECT_TRUE(r.startsWith(u"OK 0 1 ")) << r.toStdString();
        EXPECT_TRUE(r.endsWith(c.Refus)) << r.toStdString();
        EXPECT_EQ(comptoir.Commande(QStringLiteral("etat-session")), QStringLiteral("OK 1 ") + c.Refus);
        EXPECT_EQ(Numerotees(), 1);
        EXPECT_EQ(TxCompteurs::ValeurSerie(QStringLiteral("FACCLI"), QStringLiteral("FA")), 1);
        comptoir.Commande(QStringLiteral("quitter"));
    }
    qunsetenv("ZOV_POSTE_MOT_DE_PASSE");
}

ZOV_INSTANCIER_MODES(DroitsDeuxPostes);
INSTANTIATE_TEST_SUITE_P(Serveur, DroitsDeuxProcessus, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
