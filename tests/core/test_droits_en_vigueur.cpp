// A right held at the moment of a save: the account signed in on this
// workstation, changed meanwhile on another one (a second attachment, on the
// embedded engine and on the test server), is read again inside the save's
// transaction; what the administrator withdrew holds at once.
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Groupes.h"
#include "core/Journal.h"
#include "core/Utilisateurs.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

const TxDroits ToutSaufTout{dVoir, dCreer, dModifier, dSupprimer, dValider, dExporter, dImprimer};

class DroitsEnVigueur : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        if (IsSkipped())
            return;
        PoserComptes();
    }
    void PoserComptes()
    {
        FPatron = CompteDeTest(QStringLiteral("patron"), QStringLiteral("Patron-du-garage-1"), true);
        FComptoir = CompteDeTest(QStringLiteral("comptoir"), QStringLiteral("Julie-comptoir-1"), false);
        FAtelier = CompteDeTest(QStringLiteral("atelier"), QStringLiteral("Marc-atelier-1"), false);
        // Rights laid by the administrator, as the screens do.
        OuvrirSessionDe(FPatron);
        TxUtilisateurs::EnregistrerDroits(FComptoir, {{QStringLiteral("VENTES"), ToutSaufTout},
                                                      {QStringLiteral("ACHATS"), ToutSaufTout},
                                                      {QStringLiteral("STOCKS"), {dVoir}}});
        const int32_t groupe = TxGroupes::Creer(QStringLiteral("ATELIER"), QStringLiteral("Atelier"));
        TxGroupes::EnregistrerDroits(groupe, {{QStringLiteral("VENTES"), ToutSaufTout}});
        TxUtilisateurs::PoserGroupe(FAtelier, groupe);
        Session().Fermer();
    }
    void TearDown() override
    {
        Session().Fermer();
        SurCompteModifie = nullptr;
        TestBase::TearDown();
    }

    // Signed in as the program's login does it.
    void Connecter(int32_t id) { ConnecterCommeLeLogin(id, Session().Poste()); }

    // The save's check, inside a transaction of the process-wide connection:
    // what it raised, empty when it let the save through.
    QString Enregistrer(const QString& cle, TxDroit droit, bool* compteModifie = nullptr)
    {
        try {
            Connexion().DansTransaction([&] {
                const TxDroitEnVigueur garde = cle.isEmpty() ? TxDroitEnVigueur() : TxDroitEnVigueur(cle, droit);
            });
        } catch (const EZovCompteModifie& e) {
            if (compteModifie)
                *compteModifie = true;
            return MessageDe(e);
        } catch (const EZovDroitRefuse& e) {
            if (compteModifie)
                *compteModifie = false;
            return MessageDe(e);
        }
        return {};
    }

    int32_t FPatron = 0, FComptoir = 0, FAtelier = 0;
};

TEST_P(DroitsEnVigueur, UnChangementFaitSurUnAutrePosteArreteLEnregistrementSuivant)
{
    const QString inactif = TexteCompteInactif();
    const QString validerFactures = TexteDroitRetire(QStringLiteral("VENTES.FACTURES"), dValider);
    const struct {
        const char* Nom;
        const char* Compte;
        const char* Changement; // on the other workstation, as the administrator's screens write it
        const char* Cle;
        TxDroit Droit;
        QString Refus; // empty: the save goes through
    } cas[] = {
        {"rien ne change", "comptoir", "", "VENTES.FACTURES", dValider, {}},
        {"compte désactivé", "comptoir", "UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'comptoir'", "VENTES.FACTURES",
         dValider, inactif},
        {"désactivé, même pour un brouillon", "comptoir", "UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'comptoir'", "",
         dVoir, inactif},
        {"droit retiré", "comptoir",
         "DELETE FROM DROITS WHERE CLE_FONCTION = 'VENTES' AND ID_UTILISATEUR = (SELECT ID_UTILISATEUR FROM UTILISATEURS "
         "WHERE CODE = 'comptoir')",
         "VENTES.FACTURES", dValider, validerFactures},
        {"droit retiré, un brouillon passe encore", "comptoir",
         "DELETE FROM DROITS WHERE CLE_FONCTION = 'VENTES' AND ID_UTILISATEUR = (SELECT ID_UTILISATEUR FROM UTILISATEURS "
         "WHERE CODE = 'comptoir')",
         "", dVoir, {}},
        {"droits réduits", "comptoir",
         "UPDATE DROITS SET PEUT_VALIDER = FALSE WHERE CLE_FONCTION = 'VENTES' AND ID_UTILISATEUR = (SELECT ID_UTILISATEUR "
         "FROM UTILISATEURS WHERE CODE = 'comptoir')",
         "VENTES.FACTURES", dValider, validerFactures},
        {"droits réduits, ce qui reste passe", "comptoir",
         "UPDATE DROITS SET PEUT_VALIDER = FALSE WHERE CLE_FONCTION = 'VENTES' AND ID_UTILISATEUR = (SELECT ID_UTILISATEUR "
         "FROM UTILISATEURS WHERE CODE = 'comptoir')",
         "VENTES.FACTURES", dCreer, {}},
        {"une ligne plus proche décide", "comptoir",
         "INSERT INTO DROITS (ID_UTILISATEUR, CLE_FONCTION, PEUT_VOIR) SELECT ID_UTILISATEUR, 'VENTES.FACTURES', TRUE "
         "FROM UTILISATEURS WHERE CODE = 'comptoir'",
         "VENTES.FACTURES.FICHE", dValider, TexteDroitRetire(QStringLiteral("VENTES.FACTURES.FICHE"), dValider)},
        {"une autre fonction réduite", "comptoir",
         "UPDATE DROITS SET PEUT_VOIR = FALSE WHERE CLE_FONCTION = 'STOCKS' AND ID_UTILISATEUR = (SELECT ID_UTILISATEUR "
         "FROM UTILISATEURS WHERE CODE = 'comptoir')",
         "VENTES.FACTURES", dValider, {}},
        {"prix d'achat cachés", "comptoir", "UPDATE UTILISATEURS SET VOIT_PRIX_ACHAT = FALSE WHERE CODE = 'comptoir'",
         "ACHATS.COMMANDES", dCreer, TexteDroitRetire(QStringLiteral("ACHATS.COMMANDES"), dCreer)},
        {"droits du groupe réduits", "atelier",
         "UPDATE GROUPES_DROITS SET PEUT_VALIDER = FALSE WHERE CLE_FONCTION = 'VENTES'", "VENTES.FACTURES", dValider,
         validerFactures},
        {"sorti de son groupe", "atelier", "UPDATE UTILISATEURS SET ID_GROUPE = NULL WHERE CODE = 'atelier'", "VENTES.FACTURES",
         dCreer, TexteDroitRetire(QStringLiteral("VENTES.FACTURES"), dCreer)},
        {"administrateur rétrogradé", "patron", "UPDATE UTILISATEURS SET EST_ADMIN = FALSE WHERE CODE = 'patron'",
         "VENTES.FACTURES", dValider, validerFactures},
        {"administrateur désactivé", "patron", "UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'patron'", "VENTES.FACTURES",
         dValider, inactif},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case from the state of SetUp.
        FermerBase();
        OuvrirBase(Mode());
        PoserComptes();
        const int32_t id = Entier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = ?"),
                                  {QString::fromUtf8(c.Compte)});
        Connecter(id);
        int entendu = 0;
        SurCompteModifie = [&entendu] { ++entendu; };
        // Before the change, the save goes through.
        EXPECT_EQ(Enregistrer(QString::fromLatin1(c.Cle), c.Droit), QString());
        if (*c.Changement) {
            auto autre = AutrePoste();
            autre->DansTransaction([&] { autre->Executer(QString::fromUtf8(c.Changement)); });
        }
        bool modifie = false;
        EXPECT_EQ(Enregistrer(QString::fromLatin1(c.Cle), c.Droit, &modifie), c.Refus);
        EXPECT_EQ(modifie, !c.Refus.isEmpty());
        EXPECT_EQ(Session().CompteModifie(), !c.Refus.isEmpty());
        EXPECT_EQ(Session().TexteCompteModifie(), c.Refus);
        EXPECT_EQ(entendu, c.Refus.isEmpty() ? 0 : 1);
        // The session is told once; the next refusal says it again.
        if (!c.Refus.isEmpty()) {
            EXPECT_EQ(Enregistrer(QString::fromLatin1(c.Cle), c.Droit), c.Refus);
            EXPECT_EQ(entendu, 1);
        }
        SurCompteModifie = nullptr;
        Session().Fermer();
        EXPECT_FALSE(Session().CompteModifie());
    }
}

// What the session never held is the screen's refusal, said before any
// reading of the database; the session is not marked changed.
TEST_P(DroitsEnVigueur, UnDroitQueLaSessionNAJamaisEuEstLeRefusOrdinaire)
{
    Connecter(FComptoir);
    bool modifie = true;
    EXPECT_EQ(Enregistrer(QStringLiteral("FINANCIER.REMISES_CHEQUES"), dCreer, &modifie),
              TexteRefusDroit(QStringLiteral("FINANCIER.REMISES_CHEQUES"), dCreer));
    EXPECT_FALSE(modifie);
    EXPECT_FALSE(Session().CompteModifie());
    // Without a session (scripts, sample dossiers) nothing is asked.
    Session().Fermer();
    EXPECT_EQ(Enregistrer(QStringLiteral("FINANCIER.REMISES_CHEQUES"), dCreer), QString());
}

// A save nested in another (the payment of an advance invoice) is part of
// it: the right of the outer one was checked, the inner one asks nothing
// more; a draft around a numbered save still has that save's right read.
TEST_P(DroitsEnVigueur, UnEnregistrementDansUnAutreEnFaitPartie)
{
    Connecter(FComptoir);
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("DELETE FROM DROITS WHERE ID_UTILISATEUR = ? AND CLE_FONCTION = 'ACHATS'"), {FComptoir});
    });
    QString refus;
    try {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur facture(QStringLiteral("VENTES.FACTURES"), dValider);
            const TxDroitEnVigueur dedans(QStringLiteral("ACHATS.COMMANDES"), dCreer);
        });
    } catch (const std::exception& e) {
        refus = MessageDe(e);
    }
    EXPECT_EQ(refus, QString());
    try {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur brouillon;
            const TxDroitEnVigueur commande(QStringLiteral("ACHATS.COMMANDES"), dCreer);
        });
    } catch (const std::exception& e) {
        refus = MessageDe(e);
    }
    EXPECT_EQ(refus, TexteDroitRetire(QStringLiteral("ACHATS.COMMANDES"), dCreer));
}

ZOV_INSTANCIER_MODES(DroitsEnVigueur);

} // namespace
