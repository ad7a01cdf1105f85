// The due inspections on a copy of the model: the view's rows and order
// placed from the real today, the colours, the visit's label in the loaded
// language, the reminder's text, the refusals of "Courriel…" and the reminders
// noted for a selection, with and without the right.
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Messagerie.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/ControlesTechniques.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the list of due inspections against a real database with a non-administrator whose rights
// can be changed on the way. Dialogs are answered by the hook, and their text is kept for the
// checks.
class ControlesTechniques : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per dialog shown: its labels joined by a bar, or its title in the test that sends
    // a mail. Tests clear it just before the action they look at.
    QStringList FBoites;
    // Id of the client made at the end of SetUp; vehicles created with 0 instead have no client.
    int32_t FClient = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxReferences::Vider();
        Connecter(true);
        // Answers Yes, so confirmation questions go through and the refusals that come after them
        // can be seen as well.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
        // The due dates below are the stored ones: the one-off rule first.
        TxVehicules::AppliquerRegleCt();
        FClient = Client(QStringLiteral("TARN"), QStringLiteral("Rorade Tarn"));
    }
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        // The rights are held by the shared session and are taken back explicitly, so the next
        // test starts without them.
        Session().DefinirDroits({});
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // The user is not an administrator, so that the dictionary alone decides. With `modifier`
    // false only viewing is left. It closes the session first and can thus be called in mid-test,
    // under a list already open.
    static void Connecter(bool modifier)
    {
        Session().Fermer();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ATELIER");
        u.EstAdmin = false;
        Session().Ouvrir(u);
        TxDictionnaireDroits d;
        d.insert(QStringLiteral("VEHICULES.CONTROLES"), modifier ? TxDroits{dVoir, dModifier} : TxDroits{dVoir});
        d.insert(QStringLiteral("VEHICULES.FICHIER"), TxDroits{dVoir});
        Session().DefinirDroits(d);
    }
    // A vehicle due in `jours` days from the server's today.
    static int32_t Du(const QString& immat, int32_t client, int jours, const QString& attendu = QStringLiteral("PER"))
    {
        // The date is written after Stocker, by a direct update, so it is exactly the one asked
        // for. A negative `jours` gives a due date already passed. `attendu` is the visit's code:
        // PER for the periodic inspection, CV for the second visit, POL for the pollution visit.
        const int32_t id = Stocker(immat, client);
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = DATEADD(DAY, ? , CURRENT_DATE), CT_ATTENDU = ? "
                                                "WHERE ID_VEHICULE = ?"),
                                 {jours, attendu, id});
        });
        return id;
    }
    // Activating the view starts the reading, whose rows may come after this method returns:
    // callers wait for the expected number with Attendre before reading a cell.
    TxVueControlesTechniques* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 700);
        auto* v = new TxVueControlesTechniques;
        v->SetCle(QStringLiteral("VEHICULES.CONTROLES"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Values in the order of the source's rows, so comparing the whole list checks the sort as
    // well as the content.
    static QStringList Colonne(TxVueControlesTechniques* v, const QString& nom)
    {
        QStringList r;
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            r << v->Source()->Valeur(i, nom);
        return r;
    }
    // First row with this plate, or -1. Tests go through it rather than rely on a position in the
    // list.
    static int LigneDe(TxVueControlesTechniques* v, const QString& immat)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("IMMATRICULATION")) == immat)
                return i;
        return -1;
    }
    // Counts the reminders by how they were made: AUTRE for those noted by hand, COURRIEL for
    // those that left by mail.
    static int Relances(const QString& moyen)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CONTROLE WHERE MOYEN = ?"), {moyen});
    }
};

TEST_F(ControlesTechniques, ListeDesEcheances)
{
    Du(QStringLiteral("AB-123-CD"), FClient, 20);
    Du(QStringLiteral("EN-RET-AR"), FClient, -5, QStringLiteral("CV"));
    // No client, yet still expected in the list: only the sending of a mail needs somebody to
    // write to.
    Du(QStringLiteral("GA-RAG-EE"), 0, 3, QStringLiteral("POL"));
    const int32_t inactif = Du(QStringLiteral("IN-ACT-IF"), FClient, 1);
    const int32_t stock = Du(QStringLiteral("ST-OCK-VO"), 0, 2);
    // One vehicle made inactive, one taken out of the customers' fleet. Being due in 1 and 2 days,
    // they would land between -5 and 3 if the view let them through.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET ACTIF = FALSE WHERE ID_VEHICULE = ?"), {inactif});
        Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET HORS_PARC_CLIENT = TRUE WHERE ID_VEHICULE = ?"), {stock});
    });

    TxVueControlesTechniques* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 3; })) << v->Source()->NbLignes();
    // By due date, the most overdue first, whatever the order of creation.
    EXPECT_EQ(Colonne(v, QStringLiteral("IMMATRICULATION")),
              (QStringList{QStringLiteral("EN-RET-AR"), QStringLiteral("GA-RAG-EE"), QStringLiteral("AB-123-CD")}));
    EXPECT_EQ(Colonne(v, QStringLiteral("JOURS")), (QStringList{QStringLiteral("-5"), QStringLiteral("3"), QStringLiteral("20")}));
    // The codes CV, POL and PER turned into their labels, in the same row order as above.
    EXPECT_EQ(Colonne(v, QStringLiteral("VISITE")),
              (QStringList{QStringLiteral("Contre-visite"), QStringLiteral("Visite complémentaire pollution"),
                           QStringLiteral("Contrôle technique")}));
    EXPECT_EQ(v->Source()->Valeur(2, QStringLiteral("CLIENT")), QStringLiteral("Rorade Tarn"));
    // The rules are looked for by content, not by position. A negative number of days colours the
    // whole row, and the comparison is strict: a visit due today, at 0, stays plain. A reminder
    // date colours its own cell only.
    bool danger = false, succes = false;
    for (const auto& r : v->Disposition()->Regles()) {
        danger = danger || (r->Colonne == QStringLiteral("JOURS") && r->Operateur == orInferieur && r->Valeur == QStringLiteral("0")
                            && r->Texte == int32_t(Couleurs().Danger) && r->Cible == crLigne);
        succes = succes || (r->Colonne == QStringLiteral("RELANCE_LE") && r->Operateur == orNonVide
                            && r->Texte == int32_t(Couleurs().Succes) && r->Cible == crCellule);
    }
    EXPECT_TRUE(danger);
    EXPECT_TRUE(succes);
    // Rows here come from the vehicles' due dates, so there is nothing to create from the list.
    EXPECT_FALSE(v->ABouton(QStringLiteral("NOUVEAU")));
}

TEST_F(ControlesTechniques, LibelleAvecApostrophe)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("lang")));
    TxLangue::DefinirDossier(dossier.filePath(QStringLiteral("lang")));
    // Dossier() is joined to the file name without a slash, so it must return the folder with its
    // separator at the end.
    QFile fichier(TxLangue::Dossier() + QStringLiteral("en.json"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // The translation contains an apostrophe, the character that closes a string in SQL: the label
    // must still reach the VISITE column whole.
    fichier.write(R"({"Contre-visite": "Contre-visite d'office"})");
    // Closed before Charger, so that the text is on disk when the language is read.
    fichier.close();
    TxLangue::Charger(QStringLiteral("en"));
    Du(QStringLiteral("EN-RET-AR"), FClient, -5, QStringLiteral("CV"));
    TxVueControlesTechniques* v = Liste();
    // Kept in a variable rather than asserted at once: a failed ASSERT leaves the test, and the
    // English labels would stay loaded for the tests after it.
    const bool lue = Attendre([&] { return v->Source()->NbLignes() == 1; });
    // Read while English is still loaded; French and the default folder come back just after,
    // before the checks.
    const QString visite = lue ? v->Source()->Valeur(0, QStringLiteral("VISITE")) : QString();
    TxLangue::Charger(QStringLiteral("fr"));
    TxLangue::DefinirDossier(QString());
    ASSERT_TRUE(lue);
    EXPECT_EQ(visite, QStringLiteral("Contre-visite d'office"));
}

TEST_F(ControlesTechniques, TexteDeLaRelance)
{
    // `Objet` and `Phrase` are the exact subject and sentence expected for a plate and a visit
    // code.
    struct Cas {
        const char* Immat;
        const char* Attendu;
        const char* Objet;
        const char* Phrase;
    };
    const QDate d(2027, 3, 9);
    // The three codes each have their own wording and gender in the sentence. The last case has no
    // plate: the subject then names the vehicle instead, and the sentence has no gap where the
    // plate would be.
    for (const Cas& c : {Cas{"AB-123-CD", "PER", "Contrôle technique de votre véhicule AB-123-CD",
                             "Le contrôle technique de votre véhicule Rorade Tarn AB-123-CD est à passer au plus tard le 09/03/2027."},
                         Cas{"AB-123-CD", "CV", "Contre-visite de votre véhicule AB-123-CD",
                             "La contre-visite du contrôle technique de votre véhicule Rorade Tarn AB-123-CD est à passer au plus tard le 09/03/2027."},
                         Cas{"", "POL", "Visite complémentaire pollution de votre véhicule Rorade Tarn",
                             "La visite complémentaire pollution de votre véhicule Rorade Tarn est à passer au plus tard le 09/03/2027."}}) {
        TxLigneControle l;
        l.Immatriculation = QString::fromUtf8(c.Immat);
        l.Vehicule = QStringLiteral("Rorade Tarn");
        l.Echeance = d;
        l.Attendu = QString::fromLatin1(c.Attendu);
        QString objet, texte;
        // The garage's name is given with spaces around it; the signature must come out without
        // them.
        TexteRelanceControle(l, QStringLiteral("  Garage Central "), objet, texte);
        EXPECT_EQ(objet, QString::fromUtf8(c.Objet));
        // Lines end in CR LF, as mail does. The count is asserted first because the greeting, the
        // sentence and the signature are then read by position.
        const QStringList lignes = texte.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lignes.size(), 8) << texte.toStdString();
        EXPECT_EQ(lignes[0], QStringLiteral("Bonjour,"));
        EXPECT_EQ(lignes[2], QString::fromUtf8(c.Phrase));
        EXPECT_EQ(lignes.last(), QStringLiteral("Garage Central"));
    }
}

TEST_F(ControlesTechniques, CourrielRefuse)
{
    Du(QStringLiteral("GA-RAG-EE"), 0, 3);
    Du(QStringLiteral("AB-123-CD"), FClient, 20);
    // The client gets an address, so the refusal expected for AB-123-CD can only come from the
    // mail settings.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, EMAIL, ACTIF) VALUES (?, 'tarn@exemple.fr', TRUE)"),
                             {FClient});
    });
    TxVueControlesTechniques* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 2; }));
    struct Cas {
        const char* Immat;
        const char* Message;
    };
    // One obstacle per vehicle: the first has nobody to write to, the second has a client and an
    // address but no mail server set up.
    for (const Cas& c : {Cas{"GA-RAG-EE", "Ce véhicule n'a pas de client : personne à prévenir."},
                         Cas{"AB-123-CD", "La messagerie n'est pas réglée : Paramètres ▸ Messagerie."}}) {
        v->Grille()->AllerA(LigneDe(v, QString::fromLatin1(c.Immat)));
        // Emptied for each click, so the message found belongs to this vehicle.
        FBoites.clear();
        v->Bouton(QStringLiteral("COURRIEL"))->Cliquer();
        EXPECT_TRUE(FBoites.join(u'\n').contains(QString::fromUtf8(c.Message))) << FBoites.join(u'\n').toStdString();
    }
    // A refused mail must not leave a trace: a noted reminder would tell the workshop that the
    // client had been warned.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CONTROLE")), 0);
}

TEST_F(ControlesTechniques, CourrielEnvoye)
{
    // A mail server inside the test: the settings below point to this machine and to its
    // unencrypted port, so nothing leaves for the outside, and the message received can be read
    // back.
    TxPairSmtp pair;
    TxReglagesMessagerie r;
    r.Serveur = QStringLiteral("127.0.0.1");
    r.Port = pair.PortClair();
    r.Securite = QStringLiteral("AUCUNE");
    r.Expediteur = QStringLiteral("atelier@garage.fr");
    r.DelaiS = 5;
    TxMessagerie::EnregistrerDossier(r);
    TxSociete societe;
    societe.RaisonSociale = QStringLiteral("Garage Central");
    // This name ends the message as its signature.
    Session().DefinirSociete(societe);
    // The make comes first, since the model is created under it; together they give the "Rorade
    // Tarn" of the sentence.
    const int32_t marque = TxMarquesVehicule::Trouver(QStringLiteral("Rorade"), true);
    TxModeleVehicule mo = TxModelesVehicule::Nouveau(marque);
    mo.Nom = QStringLiteral("Tarn");
    const int32_t modele = TxModelesVehicule::Enregistrer(mo);
    const int32_t id = Du(QStringLiteral("AB-123-CD"), FClient, 20);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET ID_MARQUE = ?, ID_MODELE = ? WHERE ID_VEHICULE = ?"), {marque, modele, id});
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, EMAIL, ACTIF) VALUES (?, 'tarn@exemple.fr', TRUE)"),
                             {FClient});
    });
    // The due date is read back from the database instead of being worked out here, because Du
    // counted from the server's day. It comes as 2027-03-09 and is turned into 09/03/2027, the
    // form used in the mail.
    const QString d = Connexion().ScalaireChaine(
        QStringLiteral("SELECT CAST(CT_ECHEANCE AS VARCHAR(10)) FROM VEHICULES WHERE ID_VEHICULE = ?"), {id}, QString());
    const QString echeance = QDate::fromString(d, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));

    TxVueControlesTechniques* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    v->Grille()->AllerA(0);
    // The mail dialog: sent as prepared.
    SurMontrerModal = [this](QDialog* dlg) {
        FBoites << dlg->windowTitle();
        return mrOk;
    };
    v->EnvoyerRelance();
    // The message leaves off the main thread; the reminder is noted once it has left.
    ASSERT_TRUE(AttendreEnvois(60000));
    const auto recus = pair.Messages();
    // Exactly one message; on failure the dialogs' titles are printed, which shows how far the
    // sending went.
    ASSERT_EQ(recus.size(), 1) << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(recus[0].value(QStringLiteral("objet")).toString(), QStringLiteral("Contrôle technique de votre véhicule AB-123-CD"));
    const QString corps = recus[0].value(QStringLiteral("corps")).toString();
    EXPECT_TRUE(corps.contains(QStringLiteral("Le contrôle technique de votre véhicule Rorade Tarn AB-123-CD est à passer au plus tard le ")
                               + echeance + u'.'))
        << corps.toStdString();
    // Trimmed first, as the body received may end with line breaks.
    EXPECT_TRUE(corps.trimmed().endsWith(QStringLiteral("Garage Central"))) << corps.toStdString();
    // The reminder must carry the vehicle, the means, the address actually used and the server's
    // day; a mismatch in one of them brings the count to 0.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM RELANCES_CONTROLE WHERE ID_VEHICULE = ? AND MOYEN = 'COURRIEL' "
                                    "AND DESTINATAIRE = 'tarn@exemple.fr' AND DATE_RELANCE = CURRENT_DATE"),
                     {id}),
              1);
    // The list is read again by itself after the sending, so the new date is waited for.
    ASSERT_TRUE(Attendre([&] { return !v->Source()->Valeur(0, QStringLiteral("RELANCE_LE")).isEmpty(); }));
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("RELANCE_LE")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(ControlesTechniques, NoterLaRelance)
{
    // Four vehicles, of which three will be selected: the fourth shows that the reminders stay
    // within the selection.
    for (const char* immat : {"AA-001-AA", "AA-002-AA", "AA-003-AA", "AA-004-AA"})
        Du(QString::fromLatin1(immat), FClient, 10);
    TxVueControlesTechniques* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 4; }));

    // Without the right: the refusal, nothing noted.
    Connecter(false);
    // The right is withdrawn while the list is open and the method is called without its button,
    // so the check has to be made at the moment of noting.
    v->Grille()->SelectionnerLignes({0, 1, 2});
    FBoites.clear();
    v->NoterRelances();
    EXPECT_EQ(FBoites.size(), 1);
    EXPECT_EQ(Relances(QStringLiteral("AUTRE")), 0);

    Connecter(true);
    // Same selection with the right given back. The click asks for confirmation, which the hook
    // accepts.
    v->Grille()->SelectionnerLignes({0, 1, 2});
    FBoites.clear();
    v->Bouton(QStringLiteral("RELANCE"))->Cliquer();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Noter que les clients de ces 3 véhicules ont été prévenus aujourd'hui ?")))
        << FBoites.join(u'\n').toStdString();
    EXPECT_EQ(Relances(QStringLiteral("AUTRE")), 3);
    // Of four rows, three now have a date and one is still blank.
    ASSERT_TRUE(Attendre([&] { return Colonne(v, QStringLiteral("RELANCE_LE")).count(QString()) == 1; }))
        << Colonne(v, QStringLiteral("RELANCE_LE")).join(u',').toStdString();

    // A due date gone meanwhile: the data layer's refusal, the list read again.
    const int ligne = LigneDe(v, QStringLiteral("AA-004-AA"));
    const int32_t id = v->Source()->Cle(ligne).toInt();
    // Changed behind the list's back: the row is still on screen with its old due date, as when a
    // colleague has just cleared it.
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("UPDATE VEHICULES SET CT_ECHEANCE = NULL WHERE ID_VEHICULE = ?"), {id}); });
    // The selection is emptied and only the current row is set: the action must then bear on that
    // single vehicle, hence a message in the singular.
    v->Grille()->SelectionnerLignes({});
    v->Grille()->AllerA(ligne);
    FBoites.clear();
    v->NoterRelances();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("ce véhicule n'a pas d'échéance de contrôle technique : rien à relancer.")))
        << FBoites.join(u'\n').toStdString();
    // A vehicle without a due date has no place in the view: once the list is read again after the
    // refusal, 4 rows become 3.
    EXPECT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 3; }));
}

} // namespace
