// One door for every write: an account switched off, deprived of a right or
// given a lower limit on another workstation (a second attachment, on the
// embedded engine and on the test server) writes nothing more, whatever unit
// writes and whatever table, and nothing leaves on its behalf; each case is
// checked by reading the database. The journal carries what the engine knows
// of the connection beside what the workstation claims.
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Journal.h"
#include "core/Preferences.h"
#include "core/Utilisateurs.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/reference/Messagerie.h"
#include "data/reference/Societe.h"
#include "data/reference/TablesReference.h"
#include "data/reference/Tva.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

#include <functional>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

const TxDroits Tous{dVoir, dCreer, dModifier, dSupprimer, dValider, dTous, dExporter, dImprimer};

// A write a person does, as its door names it: the right the screen asks,
// the program's own operation, and what the database holds afterwards.
struct TxEcritureEssai {
    const char* Nom;
    const char* Compte; // who writes: the counter, or the administrator
    const char* Cle; // the named right's key; empty: a unit that names none
    TxDroit Droit;
    std::function<void()> Faire;
    const char* Lire; // one value the write changes
};

QVector<TxEcritureEssai> Ecritures()
{
    return {
        {"adresse d'un client", "comptoir", "TIERS.CLIENTS.FICHE", dModifier,
         [] {
             Connexion().DansTransaction([] {
                 Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES SET ADRESSE = '12 rue des Peupliers bis' "
                                                     "WHERE ID_TIERS = (SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPRE')"));
             });
         },
         "SELECT ADRESSE FROM TIERS_ADRESSES WHERE ID_TIERS = (SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPRE')"},
        {"taux d'un code de TVA", "patron", "PARAM.TVA.FICHE", dModifier,
         [] {
             TxTva t = TxTvas::Lire(QStringLiteral("N20"));
             t.Taux = 5.5;
             TxTvas::Enregistrer(t);
         },
         "SELECT CAST(TAUX AS VARCHAR(20)) FROM TVA WHERE CODE = 'N20'"},
        {"IBAN de la société", "patron", "PARAM.SOCIETE", dModifier,
         [] {
             TxRenseignements r = TxSocieteDal::Lire();
             r.Iban = QStringLiteral("FR7610107001011234567890129");
             TxSocieteDal::Enregistrer(r);
         },
         "SELECT COALESCE(IBAN, '') FROM SOCIETES"},
        {"serveur de messagerie du dossier", "patron", "ADMIN.MESSAGERIE", dModifier,
         [] {
             TxReglagesMessagerie m;
             m.Serveur = QStringLiteral("smtp.ailleurs.example");
             m.Expediteur = QStringLiteral("garage@ailleurs.example");
             TxMessagerie::EnregistrerDossier(m);
         },
         "SELECT COALESCE((SELECT SERVEUR FROM MESSAGERIE WHERE ID_MESSAGERIE = 1), '') FROM RDB$DATABASE"},
        {"préférence du dossier", "patron", "ADMIN.PREFERENCES", dModifier,
         [] {
             Connexion().DansTransaction([] { TxPreferences::Ecrire(QStringLiteral("ESSAI.PORTE"), QStringLiteral("ECRIT")); });
         },
         "SELECT COALESCE((SELECT VALEUR FROM PARAMETRES WHERE CLE = 'ESSAI.PORTE'), '') FROM RDB$DATABASE"},
        {"secteur géographique", "comptoir", "TIERS.CLIENTS", dCreer,
         [] {
             TxSecteurGeo s = TxSecteursGeo::Nouveau();
             s.Code = QStringLiteral("NORD");
             s.Libelle = QStringLiteral("Nord");
             TxSecteursGeo::Enregistrer(s);
         },
         "SELECT COUNT(*) FROM SECTEURS_GEO WHERE CODE = 'NORD'"},
        {"une unité qui ne nomme aucun droit", "comptoir", "", dVoir,
         [] {
             Connexion().DansTransaction([] {
                 Connexion().Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'écrit sans droit nommé' WHERE CODE = 'DUPRE'"));
             });
         },
         "SELECT COALESCE(CAST(NOTE AS VARCHAR(100)), '') FROM TIERS WHERE CODE = 'DUPRE'"},
    };
}

// What the administrator changes on his workstation, and whether a write
// that names the given right is then refused (the sentence the person reads).
struct TxChangementEssai {
    const char* Nom;
    const char* Comptoir; // on the other attachment, as the users screen writes it
    const char* Patron;
    std::function<QString(const TxEcritureEssai&)> Refus;
};

QVector<TxChangementEssai> ChangementsPorteEcritures()
{
    return {
        {"rien ne change", "", "", [](const TxEcritureEssai&) { return QString(); }},
        {"compte désactivé", "UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'comptoir'",
         "UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'patron'", [](const TxEcritureEssai&) { return TexteCompteInactif(); }},
        {"droits retirés",
         "UPDATE DROITS SET PEUT_CREER = FALSE, PEUT_MODIFIER = FALSE, PEUT_SUPPRIMER = FALSE WHERE ID_UTILISATEUR = "
         "(SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = 'comptoir')",
         "UPDATE UTILISATEURS SET EST_ADMIN = FALSE WHERE CODE = 'patron'",
         [](const TxEcritureEssai& e) {
             return *e.Cle ? TexteDroitRetire(QString::fromLatin1(e.Cle), e.Droit) : QString();
         }},
    };
}

class PorteEcritures : public TestBaseVentes {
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
        PoserContexteSession(0, QString());
        DeclarerProgrammeDesPersonnes(false);
        SurCompteModifie = nullptr;
        TestBaseVentes::TearDown();
    }
    void Preparer()
    {
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPRE', 'CLIENT')"));
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, FACTURATION_PRINCIPALE) "
                              "SELECT ID_TIERS, 'DUPRE', '12 rue des Peupliers', TRUE FROM TIERS WHERE CODE = 'DUPRE'"));
        Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS) SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPRE'"));
        if (Compte(QStringLiteral("SELECT COUNT(*) FROM SOCIETES")) == 0)
            Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, IBAN) VALUES ('GARAGE', 'Garage', "
                                  "'FR7630006000011234567890189')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPRE'"));
        FPatron = CompteDeTest(QStringLiteral("patron"), QStringLiteral("Patron-du-garage-1"), true);
        FComptoir = CompteDeTest(QStringLiteral("comptoir"), QStringLiteral("Julie-comptoir-1"), false);
        OuvrirSessionDe(FPatron);
        TxUtilisateurs::EnregistrerDroits(FComptoir, {{QStringLiteral("TIERS"), Tous},
                                                      {QStringLiteral("VENTES"), Tous}});
        Session().Fermer();
    }
    // Signed in as the program's login does it.
    void Connecter(int32_t id) { ConnecterCommeLeLogin(id, QStringLiteral("COMPTOIR-1")); }
    // The change, made on the other workstation by the administrator.
    void Changer(const char* sql)
    {
        if (!*sql)
            return;
        auto autre = AutrePoste();
        autre->DansTransaction([&] { autre->Executer(QString::fromUtf8(sql)); });
    }
    QString Lu(const char* sql) { return Connexion().ScalaireChaine(QString::fromUtf8(sql), {}, QStringLiteral("<aucun>")); }
    // What the write raised, empty when it went through; always as its door does it.
    QString Tenter(const TxEcritureEssai& e)
    {
        try {
            if (*e.Cle) {
                const TxDroitNomme droit(QString::fromLatin1(e.Cle), e.Droit);
                e.Faire();
            } else {
                e.Faire();
            }
        } catch (const std::exception& x) {
            return MessageDe(x);
        }
        return {};
    }
    int32_t FClient = 0, FPatron = 0, FComptoir = 0;
};

// Every kind of write × every change: refused at once, nothing written, the
// session told; what the change leaves still goes through.
TEST_P(PorteEcritures, ChaqueEcritureRelitLeCompteEtSonDroitDansSaTransaction)
{
    for (const TxChangementEssai& c : ChangementsPorteEcritures()) {
        for (const TxEcritureEssai& e : Ecritures()) {
            SCOPED_TRACE(std::string(c.Nom) + " / " + e.Nom);
            FermerBase();
            OuvrirBase(Mode());
            Preparer();
            const bool patron = QLatin1String(e.Compte) == QLatin1String("patron");
            Connecter(patron ? FPatron : FComptoir);
            Changer(patron ? c.Patron : c.Comptoir);
            const QString avant = Lu(e.Lire);
            const QString refus = c.Refus(e);
            EXPECT_EQ(Tenter(e), refus);
            if (refus.isEmpty()) {
                EXPECT_NE(Lu(e.Lire), avant);
            } else {
                EXPECT_EQ(Lu(e.Lire), avant);
                EXPECT_TRUE(Session().CompteModifie());
                EXPECT_EQ(Session().TexteCompteModifie(), refus);
            }
        }
    }
}

// The limits a save reads are the stored ones: a maximum discount lowered
// from 30 % to 5 % on the other workstation refuses the next invoice at
// 25 %, and nothing is numbered.
TEST_P(PorteEcritures, UneRemiseMaximaleAbaisseeTientAuProchainEnregistrement)
{
    Ecrire(QStringLiteral("UPDATE UTILISATEURS SET REMISE_MAX = 30 WHERE CODE = 'comptoir'"));
    Connecter(FComptoir);
    EXPECT_DOUBLE_EQ(Session().RemiseMax(), 30);
    const auto facture = [this] {
        TxPieceVente p = P::Nouvelle(QStringLiteral("FACCLI"));
        p.IdTiers = FClient;
        TxLigneVente l;
        l.Reference = QStringLiteral("REF1");
        l.Libelle = QStringLiteral("Vidange");
        l.Quantite = 1;
        l.PrixUnitaireHt = M("60.00");
        l.Remise = 25;
        l.OriginePrix = QStringLiteral("MANUEL");
        p.Lignes << l;
        return p;
    };
    TxPieceVente une = facture();
    P::EnregistrerValide(une);
    EXPECT_FALSE(une.Numero.isEmpty());
    Changer("UPDATE UTILISATEURS SET REMISE_MAX = 5 WHERE CODE = 'comptoir'");
    const int avant = Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE NUMERO IS NOT NULL"));
    TxPieceVente deux = facture();
    const QString refus = Refus<EZov>([&] { P::EnregistrerValide(deux); });
    EXPECT_TRUE(refus.contains(QStringLiteral("5 %"))) << qPrintable(refus);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE NUMERO IS NOT NULL")), avant);
}

// Nothing leaves the machine on behalf of an account the dossier no longer
// lets do it: a mail (TxMessagerie::Controler, before any exchange), a file
// or a print (the account and the named right read again at that moment).
TEST_P(PorteEcritures, RienNeSortPourUnCompteQueLeDossierArrete)
{
    Connecter(FComptoir);
    TxReglagesMessagerie m;
    m.Serveur = QStringLiteral("127.0.0.1");
    m.Port = 25;
    m.Expediteur = QStringLiteral("garage@example.org");
    TxCourriel courriel;
    courriel.Destinataires << QStringLiteral("client@example.org");
    EXPECT_NO_THROW(TxMessagerie::Controler(m, courriel));
    EXPECT_NO_THROW(ExigerDroitEnVigueur(QStringLiteral("TIERS.CLIENTS"), dExporter));
    Changer("UPDATE DROITS SET PEUT_EXPORTER = FALSE WHERE ID_UTILISATEUR = (SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE "
            "CODE = 'comptoir')");
    EXPECT_EQ(Refus<EZovCompteModifie>([] { ExigerDroitEnVigueur(QStringLiteral("TIERS.CLIENTS"), dExporter); }),
              TexteDroitRetire(QStringLiteral("TIERS.CLIENTS"), dExporter));
    EXPECT_NO_THROW(TxMessagerie::Controler(m, courriel));
    Changer("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'comptoir'");
    EXPECT_EQ(Refus<EZovCompteModifie>([&] { TxMessagerie::Controler(m, courriel); }), TexteCompteInactif());
    EXPECT_EQ(Refus<EZovCompteModifie>([] { ExigerCompteEnVigueur(); }), TexteCompteInactif());
    // Without a key, the named right of the gesture.
    const TxDroitNomme imprimer(QStringLiteral("TIERS.CLIENTS"), dImprimer);
    EXPECT_EQ(Refus<EZovCompteModifie>([] { ExigerCompteEnVigueur(); }), TexteCompteInactif());
}

// A connection the process opens to the same dossier (a background task's)
// writes as the person of the program's connection; in the program with
// windows a connection that names nobody writes nothing, unless the write
// names itself the program's; a tool writes as itself.
TEST_P(PorteEcritures, UnEcrivainSeNommeToujours)
{
    Connecter(FComptoir);
    Changer("UPDATE UTILISATEURS SET ACTIF = FALSE WHERE CODE = 'comptoir'");
    {
        TxConnexion tache;
        tache.Ouvrir(Connexion().Params());
        EXPECT_EQ(Refus<EZovCompteModifie>([&] {
                      tache.DansTransaction([&] { tache.Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'tâche' WHERE CODE = 'DUPRE'")); });
                  }),
                  TexteCompteInactif());
        tache.Fermer();
    }
    Session().Fermer();
    PoserContexteSession(0, QString());
    const auto ecrire = [](TxConnexion& c) {
        c.DansTransaction([&] { c.Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'sans compte' WHERE CODE = 'DUPRE'")); });
    };
    DeclarerProgrammeDesPersonnes(true);
    {
        TxConnexion programme;
        programme.Ouvrir(Connexion().Params());
        EXPECT_THROW(ecrire(programme), EZov);
        EXPECT_EQ(Lu("SELECT COALESCE(CAST(NOTE AS VARCHAR(100)), '') FROM TIERS WHERE CODE = 'DUPRE'"), QString());
        {
            const TxEcritureSansCompte connexion("CONNEXION");
            EXPECT_NO_THROW(ecrire(programme));
        }
        programme.Fermer();
    }
    DeclarerProgrammeDesPersonnes(false);
    {
        TxConnexion outil;
        outil.Ouvrir(Connexion().Params());
        EXPECT_NO_THROW(ecrire(outil));
        outil.Fermer();
    }
    EXPECT_EQ(Lu("SELECT CAST(NOTE AS VARCHAR(100)) FROM TIERS WHERE CODE = 'DUPRE'"), QStringLiteral("sans compte"));
}

// The program with windows attaches as no tool: the login's own writes (a
// failed attempt counted and journaled, the stamp of a sign-in) name
// themselves and go through before anyone is signed in; a write nobody
// names does not.
TEST_P(PorteEcritures, LaConnexionDuProgrammeAFenetresNommeSesEcritures)
{
    DeclarerProgrammeDesPersonnes(true);
    const TxParamsConnexion p = Connexion().Params();
    Connexion().Ouvrir(p);
    EXPECT_ANY_THROW(TxUtilisateurs::Authentifier(QStringLiteral("comptoir"), QStringLiteral("pas-le-bon")));
    EXPECT_EQ(Compte(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE CODE = 'comptoir'")), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'CNX_ECHEC'")), 1);
    const TxUtilisateur u = TxUtilisateurs::Authentifier(QStringLiteral("comptoir"), QStringLiteral("Julie-comptoir-1"));
    EXPECT_EQ(u.Id, FComptoir);
    EXPECT_EQ(Compte(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE CODE = 'comptoir'")), 0);
    EXPECT_THROW(Ecrire(QStringLiteral("UPDATE TIERS SET NOTE = 'personne' WHERE CODE = 'DUPRE'")), EZov);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE NOTE = 'personne'")), 0);
    // Signed in, the same write is hers.
    Connecter(FComptoir);
    EXPECT_NO_THROW(Ecrire(QStringLiteral("UPDATE TIERS SET NOTE = 'elle' WHERE CODE = 'DUPRE'")));
}

// Beside the author and workstation the workstation claims, each journal row
// carries the engine's facts of the connection that wrote it: another
// attachment that sets the administrator's context leaves its own.
TEST_P(PorteEcritures, LeJournalPorteCeQueLeMoteurSaitDeLaConnexion)
{
    Connecter(FPatron);
    const qint64 moi = Connexion().IdConnexion();
    Connexion().DansTransaction(
        [] { Connexion().Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'patron' WHERE CODE = 'DUPRE'")); });
    const auto derniere = [](const QString& colonne) {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 CAST(%1 AS VARCHAR(255)) FROM JOURNAL_AUDIT "
                                                         "WHERE TABLE_CIBLE = 'TIERS' ORDER BY ID_JOURNAL DESC")
                                              .arg(colonne),
                                          {}, QStringLiteral("<aucun>"));
    };
    EXPECT_EQ(derniere(QStringLiteral("ID_UTILISATEUR")), QString::number(FPatron));
    EXPECT_EQ(derniere(QStringLiteral("CNX_ID")), QString::number(moi));
    EXPECT_EQ(derniere(QStringLiteral("CNX_COMPTE")),
              Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE"), {}, {}));
    if (Mode() == ModeBase::Serveur) {
        // The address and port the server saw.
        EXPECT_TRUE(derniere(QStringLiteral("CNX_ADRESSE")).startsWith(QStringLiteral("127.0.0.1")))
            << qPrintable(derniere(QStringLiteral("CNX_ADRESSE")));
        EXPECT_TRUE(derniere(QStringLiteral("CNX_PROCESSUS")).endsWith(QStringLiteral("tests_documents")))
            << qPrintable(derniere(QStringLiteral("CNX_PROCESSUS")));
    }
    // A forged context on another attachment: the claim is the
    // administrator's, the connection is not his.
    auto autre = AutrePoste();
    const qint64 faux = autre->IdConnexion();
    autre->Executer(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR', '%1'), "
                                   "RDB$SET_CONTEXT('USER_SESSION', 'ZOV_POSTE', 'COMPTOIR-1') FROM RDB$DATABASE")
                        .arg(FPatron));
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'faux' WHERE CODE = 'DUPRE'")); });
    EXPECT_EQ(derniere(QStringLiteral("ID_UTILISATEUR")), QString::number(FPatron));
    EXPECT_EQ(derniere(QStringLiteral("CNX_ID")), QString::number(faux));
    EXPECT_NE(faux, moi);
    // A row inserted with made-up facts gets the engine's own.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ACTION, TABLE_CIBLE, CNX_ID, CNX_ADRESSE) "
                                            "VALUES ('MODIF', 'TIERS', 1, '10.9.9.9')"));
    });
    EXPECT_EQ(derniere(QStringLiteral("CNX_ID")), QString::number(moi));
    EXPECT_NE(derniere(QStringLiteral("CNX_ADRESSE")), QStringLiteral("10.9.9.9"));
}

ZOV_INSTANCIER_MODES(PorteEcritures);

} // namespace
