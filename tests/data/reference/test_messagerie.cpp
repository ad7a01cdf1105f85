// Mail settings of the dossier and of the accounts, their combination, typed
// addresses, and messages sent to the python3-aiosmtpd peer over implicit
// TLS or in clear.
#include "core/Connexion.h"
#include "data/reference/Messagerie.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/core/SecretsAnciens.h"
#include "core/Chiffrement.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "platform/net/Smtp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// Closing advice expected at the end of every failed sending. It is kept here in full so that any
// change of wording shows up as a failure.
const QString Verifiez = QStringLiteral("Vérifiez le serveur, le port et la sécurité (SSL : 465 ; Aucune : 587 ou 25, en "
                                        "STARTTLS quand le serveur le propose), l'identifiant et le mot de passe.");

// Gives the tests accounts to work on and a direct view of the stored columns. What TxMessagerie
// writes can thus be checked without going through its own reading, which decrypts passwords.
class Messagerie : public TestBaseEmbarquee {
protected:
    // Creates an account, not a count, and returns its id. A null QVariant for the address or the
    // name is bound as NULL.
    int32_t Compte(const QString& code, const QVariant& email, const QVariant& nom)
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM, EMAIL) VALUES (?, ?, ?) RETURNING ID_UTILISATEUR"),
                {code, nom, email}, 0);
        });
        return id;
    }
    // A missing row gives a text no column holds here, so it cannot be mistaken for an empty
    // value.
    QString Colonne(const QString& sql, const QVariantList& p = {})
    {
        return Connexion().ScalaireChaine(sql, p, QStringLiteral("<aucune ligne>"));
    }
    // Built with the fixture, before SetUp and the test body, and destroyed after TearDown.
    ConfigDeTest FConfig;
};

TEST_F(Messagerie, SansLigneLeDossierALesValeursParDefautEtLeCompteSonAdresse)
{
    const TxReglagesMessagerie d = TxMessagerie::LireDossier();
    EXPECT_EQ(d.Serveur, QString());
    EXPECT_EQ(d.Port, 465);
    EXPECT_EQ(d.Securite, QStringLiteral("SSL"));
    EXPECT_EQ(d.DelaiS, 30);
    const int32_t id = Compte(QStringLiteral("ERIC"), QStringLiteral("  eric@garage.fr "), QStringLiteral("Éric Martin"));
    // Reglages puts the dossier and the account together. The account has saved no settings, so
    // its own EMAIL, trimmed, and its NOM become the sender.
    const TxReglagesMessagerie r = TxMessagerie::Reglages(id);
    EXPECT_EQ(r.Port, 465);
    EXPECT_EQ(r.Securite, QStringLiteral("SSL"));
    EXPECT_EQ(r.DelaiS, 30);
    EXPECT_EQ(r.Expediteur, QStringLiteral("eric@garage.fr"));
    EXPECT_EQ(r.NomExpediteur, QStringLiteral("Éric Martin"));
    EXPECT_EQ(r.De(), QStringLiteral("\"Éric Martin\" <eric@garage.fr>"));
    // LireUtilisateur returns just what the account saved for itself; the address and name
    // borrowed above do not count.
    EXPECT_TRUE(TxMessagerie::LireUtilisateur(id).Vides());
}

// A password of an earlier version (under the program's old phrase) reads
// the same and is written again under the site key at its first read, the
// row's journal kept to that one change; read inside a save, it waits.
TEST_F(Messagerie, UnMotDePasseAncienSeRechiffreALaPremiereLecture)
{
    const int32_t id = Compte(QStringLiteral("PAUL"), QVariant(), QVariant());
    // Both rows receive the same old ciphertext, written directly since a normal save would
    // encrypt with the site key.
    Connexion().DansTransaction([&] {
        // Works whether or not row 1 is already there, as MATCHING turns the insert into an
        // update.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MESSAGERIE (ID_MESSAGERIE, SERVEUR, MDP_CHIFFRE) "
                                            "VALUES (1, 'smtp.garage.fr', ?) MATCHING (ID_MESSAGERIE)"),
                             {ValeurAncienne});
        Connexion().Executer(QStringLiteral("INSERT INTO MESSAGERIE_UTILISATEURS (ID_UTILISATEUR, SERVEUR, MDP_CHIFFRE) "
                                            "VALUES (?, 'smtp.perso.fr', ?)"),
                             {id, ValeurAncienne});
    });
    const QString dossier = QStringLiteral("SELECT MDP_CHIFFRE FROM MESSAGERIE WHERE ID_MESSAGERIE = 1");
    const QString compte = QStringLiteral("SELECT MDP_CHIFFRE FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = ?");
    // Inside a transaction the password is readable but the row stays as it was: the rewriting is
    // left to a read made outside one.
    Connexion().DansTransaction([] { EXPECT_EQ(TxMessagerie::LireDossier().MotDePasse, TexteAncien); });
    EXPECT_EQ(Colonne(dossier), ValeurAncienne);

    // The first read outside a transaction returns the same password and replaces the stored
    // value.
    EXPECT_EQ(TxMessagerie::LireDossier().MotDePasse, TexteAncien);
    const QString neuf = Colonne(dossier);
    EXPECT_TRUE(neuf.startsWith(QLatin1String("AES2:"))) << neuf.toStdString();
    // A second read finds a value already in the new form and must leave it alone; an identical
    // column shows that it was not encrypted again.
    EXPECT_EQ(TxMessagerie::LireDossier().MotDePasse, TexteAncien);
    EXPECT_EQ(Colonne(dossier), neuf);

    EXPECT_EQ(TxMessagerie::LireUtilisateur(id).MotDePasse, TexteAncien);
    const QString neufCompte = Colonne(compte, {id});
    EXPECT_TRUE(neufCompte.startsWith(QLatin1String("AES2:")));
    // Each under its own place: the account's value is not the dossier's.
    Connexion().DansTransaction([&] {
        // Both values hold the same password under the same key, yet the dossier's one cannot be
        // read from the account's row. The encryption is tied to the place where the value is
        // stored, so a ciphertext cannot be copied from one row to another.
        Connexion().Executer(QStringLiteral("UPDATE MESSAGERIE_UTILISATEURS SET MDP_CHIFFRE = ? WHERE ID_UTILISATEUR = ?"),
                             {neuf, id});
    });
    EXPECT_THROW(TxMessagerie::LireUtilisateur(id), EChiffrement);
}

TEST_F(Messagerie, CeQuiSEnregistre)
{
    const int32_t id = Compte(QStringLiteral("ERIC"), QVariant(), QVariant());
    const QString ligne = QStringLiteral("SELECT COUNT(*) FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = ?");

    TxReglagesMessagerie u;
    u.CopieRenseignee = true; // "no copy", a choice of its own
    // CopieRenseignee tells "no copy" apart from "nothing chosen", so this is enough for a row to
    // be written although every other field is empty.
    TxMessagerie::EnregistrerUtilisateur(id, u);
    // COALESCE falls to '-' only if all the listed columns are NULL, so "non-" proves at once that
    // the copy is stored as FALSE and that nothing else was filled in. PORT is cast to text to sit
    // among the others, and TRIM removes the padding CASE can add to the shorter word.
    EXPECT_EQ(Colonne(QStringLiteral("SELECT TRIM(CASE WHEN COPIE_EXPEDITEUR IS FALSE THEN 'non' ELSE 'autre' END) || "
                                     "COALESCE(SERVEUR, SECURITE, MDP_CHIFFRE, EXPEDITEUR, CAST(PORT AS VARCHAR(11)), '-') "
                                     "FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = ?"),
                      {id}),
              QStringLiteral("non-"));
    const TxReglagesMessagerie relu = TxMessagerie::LireUtilisateur(id);
    EXPECT_TRUE(relu.CopieRenseignee);
    EXPECT_FALSE(relu.CopieExpediteur);

    // Saving settings that are all empty deletes the row instead of keeping a blank one. The
    // default of -1 cannot pass for the expected 0.
    u.Vider();
    TxMessagerie::EnregistrerUtilisateur(id, u);
    EXPECT_EQ(Connexion().ScalaireEntier(ligne, {id}, -1), 0);

    // The server is trimmed when saved, but the password keeps its spaces, since they may belong
    // to it. The read at the end of this block compares it unchanged.
    u.Serveur = QStringLiteral(" smtp.perso.fr ");
    u.MotDePasse = QStringLiteral(" secret é ");
    TxMessagerie::EnregistrerUtilisateur(id, u);
    const QString stocke = Colonne(QStringLiteral("SELECT MDP_CHIFFRE FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id});
    EXPECT_TRUE(stocke.startsWith(QLatin1String("AES2:"))) << stocke.toStdString();
    EXPECT_FALSE(stocke.contains(QLatin1String("secret")));
    // A port the account did not choose is stored as NULL, which leaves the choice to the
    // combination. The dossier, below, gets a real value.
    EXPECT_EQ(Colonne(QStringLiteral("SELECT COALESCE(CAST(PORT AS VARCHAR(11)), 'NULL') || SERVEUR FROM MESSAGERIE_UTILISATEURS")),
              QStringLiteral("NULLsmtp.perso.fr"));
    EXPECT_EQ(TxMessagerie::LireUtilisateur(id).MotDePasse, u.MotDePasse);

    TxReglagesMessagerie d;
    d.Serveur = QStringLiteral("smtp.garage.fr");
    d.Securite = QStringLiteral("AUCUNE");
    TxMessagerie::EnregistrerDossier(d);
    // The port stays 465 although the security is AUCUNE: saving does not derive one from the
    // other. An empty password is stored as NULL and read back empty.
    EXPECT_EQ(Colonne(QStringLiteral("SELECT PORT || ' ' || SECURITE || ' ' || DELAI_S || ' ' || "
                                     "COALESCE(MDP_CHIFFRE, 'NULL') FROM MESSAGERIE")),
              QStringLiteral("465 AUCUNE 30 NULL"));
    const TxReglagesMessagerie dl = TxMessagerie::LireDossier();
    EXPECT_EQ(dl.MotDePasse, QString());
    EXPECT_EQ(dl.Port, 465);

    // Id 0 means no account and is refused with its own message.
    EXPECT_EQ(Refus([&] { TxMessagerie::EnregistrerUtilisateur(0, u); }),
              QStringLiteral("Aucun utilisateur : la messagerie du compte ne peut pas être enregistrée."));
    d.Securite = QStringLiteral("STARTTLS");
    EXPECT_EQ(Refus<ExMessagerie>([&] { TxMessagerie::EnregistrerDossier(d); }),
              QStringLiteral("La sécurité « STARTTLS » n'est pas connue : SSL ou AUCUNE."));
    // Cleared so that the length is the sole fault left; an empty security is not reported as
    // unknown.
    d.Securite.clear();
    d.Serveur = QString(300, u'x');
    EXPECT_EQ(Refus<ExMessagerie>([&] { TxMessagerie::EnregistrerDossier(d); }),
              QStringLiteral("La messagerie n'est pas enregistrée : le serveur dépasse 253 caractères."));
    // The row still holds the server of the last accepted save, so both refusals came before any
    // change.
    EXPECT_EQ(Colonne(QStringLiteral("SELECT SERVEUR FROM MESSAGERIE")), QStringLiteral("smtp.garage.fr"));

    // A database refusal comes through as it is, nothing written.
    TxReglagesMessagerie v;
    v.Serveur = QStringLiteral("smtp.perso.fr");
    EXPECT_ANY_THROW(TxMessagerie::EnregistrerUtilisateur(id + 1000, v));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MESSAGERIE_UTILISATEURS"), {}, -1), 1);
    // The failed save must also have ended its transaction, or the next writes would run inside
    // it.
    EXPECT_FALSE(Connexion().DansUneTransaction());

    // The account's row goes with the account.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}); });
    EXPECT_EQ(Connexion().ScalaireEntier(ligne, {id}, -1), 0);
}

// Combiner receives everything as arguments, so no database is needed. Server, port, security,
// login and password form one group, taken from the account if it names a server and otherwise
// from the dossier. Address and name form another: the account's setting first, then its own
// e-mail, then the dossier's sender.
TEST(MessagerieCombiner, ChaqueGroupeVientEntierDUnCote)
{
    TxReglagesMessagerie dossier;
    dossier.Serveur = QStringLiteral("smtp.garage.fr");
    dossier.Port = 587;
    dossier.Securite = QStringLiteral("SSL");
    dossier.Identifiant = QStringLiteral("garage");
    dossier.MotDePasse = QStringLiteral("mdp-garage");
    dossier.Expediteur = QStringLiteral("atelier@garage.fr");
    dossier.NomExpediteur = QStringLiteral("Garage du Pont");
    dossier.CopieExpediteur = true;
    // No usable delay: each combination below must come out with 30 seconds.
    dossier.DelaiS = 0;

    struct Cas {
        const char* Nom;
        // Fills settings that start empty, so each case shows just what the account has chosen.
        std::function<void(TxReglagesMessagerie&)> Utilisateur;
        QString Email, NomCompte;
        QString Serveur, Securite, Identifiant, MotDePasse, Expediteur, NomExpediteur;
        int Port;
    };
    const Cas cas[] = {
        {"serveur propre, port 0, aucune",
         [](TxReglagesMessagerie& u) {
             // The login and password come out empty here. Taking the dossier's would send its
             // password to a server it was not meant for. A port of 0 follows the security:
             // "aucune", in any case, gives 25.
             u.Serveur = QStringLiteral("smtp.perso.fr");
             u.Securite = QStringLiteral("aucune");
         },
         {}, {}, QStringLiteral("smtp.perso.fr"), QStringLiteral("aucune"), QString(), QString(),
         QStringLiteral("atelier@garage.fr"), QStringLiteral("Garage du Pont"), 25},
        {"serveur propre, port 0, sans sécurité",
         [](TxReglagesMessagerie& u) {
             // Without a security the result is SSL, and the missing port becomes 465. The
             // dossier's 587 does not cross over, because the server is the account's.
             u.Serveur = QStringLiteral("smtp.perso.fr");
             u.Identifiant = QStringLiteral("moi");
         },
         {}, {}, QStringLiteral("smtp.perso.fr"), QStringLiteral("SSL"), QStringLiteral("moi"), QString(),
         QStringLiteral("atelier@garage.fr"), QStringLiteral("Garage du Pont"), 465},
        {"seulement une adresse",
         [](TxReglagesMessagerie& u) { u.Expediteur = QStringLiteral(" eric@perso.fr "); },
         QStringLiteral("compte@garage.fr"), QStringLiteral("Éric"), QStringLiteral("smtp.garage.fr"), QStringLiteral("SSL"),
         QStringLiteral("garage"), QStringLiteral("mdp-garage"), QStringLiteral("eric@perso.fr"), QStringLiteral("Éric"), 587},
        {"seulement un identifiant",
         [](TxReglagesMessagerie& u) {
             // Without a server the account's other connection fields are ignored altogether: port
             // 2525 and AUCUNE give way to the dossier's 587 and SSL, and its login and password
             // stay together.
             u.Identifiant = QStringLiteral("moi");
             u.MotDePasse = QStringLiteral("à moi");
             u.Port = 2525;
             u.Securite = QStringLiteral("AUCUNE");
         },
         {}, {}, QStringLiteral("smtp.garage.fr"), QStringLiteral("SSL"), QStringLiteral("garage"), QStringLiteral("mdp-garage"),
         QStringLiteral("atelier@garage.fr"), QStringLiteral("Garage du Pont"), 587},
        {"adresse du compte sans nom",
         [](TxReglagesMessagerie&) {}, QStringLiteral(" compte@garage.fr "), QStringLiteral("  "), QStringLiteral("smtp.garage.fr"),
         QStringLiteral("SSL"), QStringLiteral("garage"), QStringLiteral("mdp-garage"), QStringLiteral("compte@garage.fr"),
         QString(), 587},
    };
    for (const Cas& c : cas) {
        TxReglagesMessagerie u;
        c.Utilisateur(u);
        const TxReglagesMessagerie r = TxMessagerie::Combiner(dossier, u, c.Email, c.NomCompte);
        EXPECT_EQ(r.Serveur, c.Serveur) << c.Nom;
        EXPECT_EQ(r.Port, c.Port) << c.Nom;
        EXPECT_EQ(r.Securite, c.Securite) << c.Nom;
        EXPECT_EQ(r.Identifiant, c.Identifiant) << c.Nom;
        EXPECT_EQ(r.MotDePasse, c.MotDePasse) << c.Nom;
        EXPECT_EQ(r.Expediteur, c.Expediteur) << c.Nom;
        EXPECT_EQ(r.NomExpediteur, c.NomExpediteur) << c.Nom;
        // None of the cases makes a choice about the copy, so the dossier's applies, and the
        // result is marked as decided.
        EXPECT_TRUE(r.CopieExpediteur) << c.Nom;
        EXPECT_TRUE(r.CopieRenseignee) << c.Nom;
        EXPECT_EQ(r.DelaiS, 30) << c.Nom;
        // Reached by the account that has an address and a blank name. The dossier's name is not
        // borrowed for someone else's address, and De() is then the bare address, without quotes
        // or angle brackets.
        if (c.NomExpediteur.isEmpty()) {
            EXPECT_EQ(r.De(), c.Expediteur) << c.Nom;
        }
    }
    TxReglagesMessagerie u;
    // An explicit "no" from the account wins over the dossier's "yes"; with the flag unset, the
    // same false would have been ignored.
    u.CopieRenseignee = true;
    EXPECT_FALSE(TxMessagerie::Combiner(dossier, u, {}, {}).CopieExpediteur);
}

TEST(MessagerieAdresses, CeQuiEstUneAdresse)
{
    // One bare address is expected. Spaces around it and accented letters are accepted, but a
    // display name, a list, a domain without an inner dot or a control character is not. A line
    // break matters most: in a mail header it would start a new line, such as a Bcc.
    const struct {
        QString Adresse;
        bool Valide;
    } cas[] = {
        {QStringLiteral("  a@b.fr  "), true},
        {QStringLiteral("prénom.nom@garage-du-pont.fr"), true},
        {QStringLiteral("@b.fr"), false},
        {QStringLiteral("a@.fr"), false},
        {QStringLiteral("a@b.fr."), false},
        {QStringLiteral("a@@b.fr"), false},
        {QStringLiteral("a@bfr"), false},
        {QStringLiteral("<a@b.fr>"), false},
        {QStringLiteral("Garage <a@b.fr>"), false},
        {QStringLiteral("a@b.fr, c@d.fr"), false},
        {QStringLiteral("a@b.fr;c@d.fr"), false},
        {QStringLiteral("a@b.fr\r\nBcc: x@y.fr"), false},
        {QStringLiteral("a\t@b.fr"), false},
        {QStringLiteral("a@b.fr") + QChar(0x7F), false},
        {QString(), false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxMessagerie::AdresseValide(c.Adresse), c.Valide) << c.Adresse.toStdString();
    // Commas and semicolons both separate, each part is trimmed, and empty parts are dropped, so
    // ";; " at the end adds nothing.
    EXPECT_EQ(TxMessagerie::Adresses(QStringLiteral(" a@x.fr , b@y.fr ;; ")), (QStringList{QStringLiteral("a@x.fr"), QStringLiteral("b@y.fr")}));
    EXPECT_TRUE(TxMessagerie::Adresses(QStringLiteral(" ; , ")).isEmpty());
    TxReglagesMessagerie r;
    r.Expediteur = QStringLiteral(" atelier@garage.fr ");
    // De() puts the name between double quotes, so those inside it are removed; left in, they
    // would close the quoted name too early.
    r.NomExpediteur = QStringLiteral(" Garage \"Le Pont\" ");
    EXPECT_EQ(r.De(), QStringLiteral("\"Garage Le Pont\" <atelier@garage.fr>"));
    // The value is recognised in any case, as in the combination.
    EXPECT_EQ(TxMessagerie::LibelleSecurite(QStringLiteral("aucune")), QStringLiteral("Aucune (port 25)"));
    EXPECT_EQ(TxMessagerie::LibelleSecurite(QStringLiteral("SSL")), QStringLiteral("SSL (port 465)"));
}

// Sending: the peer, its authority, and settings that reach it.
class MessagerieEnvoi : public Messagerie {
protected:
    // The base comes first. The peer's authority is then declared, so that its certificate can be
    // verified on the TLS port.
    void SetUp() override
    {
        Messagerie::SetUp();
        net::DefinirAutoriteEssai(TxPairSmtp::FichierAutorite());
    }
    // The authority is set through a free function and would outlive the fixture, so it is
    // withdrawn here, in the reverse order of SetUp.
    void TearDown() override
    {
        net::DefinirAutoriteEssai(QString());
        Messagerie::TearDown();
    }
    // Settings that pass every check, without a login; tests that authenticate add one. The delay
    // of 5 seconds keeps a stuck exchange short.
    static TxReglagesMessagerie Reglages(int port, const char* securite)
    {
        TxReglagesMessagerie r;
        r.Serveur = QStringLiteral("127.0.0.1");
        r.Port = port;
        r.Securite = QString::fromLatin1(securite);
        r.Expediteur = QStringLiteral("eric@garage.fr");
        r.NomExpediteur = QStringLiteral("Garage Éric");
        r.DelaiS = 5;
        return r;
    }
    // The least that can be sent: one recipient, a subject and a text. Tests spoil or extend their
    // own copy.
    static TxCourriel Courriel()
    {
        TxCourriel c;
        c.Destinataires = {QStringLiteral("client@exemple.fr")};
        c.Objet = QStringLiteral("Essai");
        c.Texte = QStringLiteral("Bonjour");
        return c;
    }
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The file is closed when f goes out of scope, so its bytes are written before the
    // caller uses the path.
    QString Fichier(const QString& nom, const QByteArray& octets)
    {
        const QString chemin = FPieces.path() + u'/' + nom;
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return chemin;
    }
    // Marks the dossier as a sample and opens the connection again. There is no way back within
    // the test, so the ordinary cases must run before it.
    void Exemple()
    {
        Connexion().DansTransaction(
            [&] { Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, EXEMPLE) VALUES ('EX', TRUE)")); });
        Connexion().Fermer();
        Connexion().Ouvrir(FBase->Params());
    }
    // The directory and the attachments written to it are removed with the fixture.
    QTemporaryDir FPieces;
};

TEST_F(MessagerieEnvoi, LesControlesPassentDansLOrdreEtRienNeSeConnecte)
{
    // Listens during the whole test, so that the count of connections at the end covers every
    // refusal.
    TxPairSmtp pair;
    const TxReglagesMessagerie bons = Reglages(pair.PortClair(), "AUCUNE");
    const TxCourriel bon = Courriel();
    const QString manquant = FPieces.path() + QStringLiteral("/absente.pdf");

    // Several cases break more than one thing. The message expected is that of the first check to
    // fail, which fixes the order: server, sender, recipients, addresses, attachments, then
    // control characters.
    struct Cas {
        std::function<void(TxReglagesMessagerie&, TxCourriel&)> Abimer;
        QString Message;
    };
    const Cas cas[] = {
        {[](TxReglagesMessagerie& r, TxCourriel& c) {
             // All three faults are present, and the server is the one reported.
             r.Serveur = QStringLiteral("  ");
             r.Expediteur.clear();
             c.Destinataires.clear();
         },
         QStringLiteral("Aucun serveur de messagerie n'est réglé : Paramètres ▸ Messagerie.")},
        {[](TxReglagesMessagerie& r, TxCourriel& c) {
             // A domain without a dot is not a valid sender, and this is reported before the
             // missing recipient.
             r.Expediteur = QStringLiteral("eric@garage");
             c.Destinataires.clear();
         },
         QStringLiteral("L'adresse de l'expéditeur manque ou n'est pas valide : Paramètres ▸ Messagerie.")},
        {[](TxReglagesMessagerie&, TxCourriel& c) {
             // A copy does not replace a recipient: the main list must hold at least one.
             c.Destinataires.clear();
             c.Copie = {QStringLiteral("x@y.fr")};
         },
         QStringLiteral("Aucun destinataire.")},
        {[&](TxReglagesMessagerie&, TxCourriel& c) {
             // The bad address comes before the missing file. The message quotes it as typed,
             // spaces included, which makes it easier to find.
             c.Copie = {QStringLiteral("a@b.fr"), QStringLiteral("  x@y  ")};
             c.PiecesJointes = {manquant};
         },
         QStringLiteral("L'adresse «   x@y   » n'est pas valide.")},
        {[&](TxReglagesMessagerie&, TxCourriel& c) { c.PiecesJointes = {manquant}; },
         QStringLiteral("La pièce jointe est introuvable : ") + manquant},
        {[](TxReglagesMessagerie& r, TxCourriel&) { r.NomExpediteur += QStringLiteral("\nBcc: x@y.fr"); },
         QStringLiteral("L'objet ou le nom de l'expéditeur porte un caractère de contrôle : rien n'est envoyé.")},
    };
    for (const Cas& c : cas) {
        // Each case spoils fresh copies, so a fault does not carry over to the next one.
        TxReglagesMessagerie r = bons;
        TxCourriel m = bon;
        c.Abimer(r, m);
        EXPECT_EQ(Refus<ExMessagerie>([&] { TxMessagerie::Envoyer(r, m); }), c.Message);
    }
    // A sample dossier refuses first, whatever else is wrong.
    Exemple();
    // Empty settings would fail the server check, so this message shows that the sample check runs
    // ahead of it. The next call shows that good settings do not get past it either.
    TxReglagesMessagerie vide;
    EXPECT_EQ(Refus([&] { TxMessagerie::Envoyer(vide, TxCourriel()); }), QStringLiteral("Dossier d'exemple : aucun courriel ne part."));
    EXPECT_EQ(Refus([&] { TxMessagerie::Envoyer(bons, bon); }), QStringLiteral("Dossier d'exemple : aucun courriel ne part."));
    EXPECT_EQ(pair.NbConnexions(), 0);
}

TEST_F(MessagerieEnvoi, LeMessageArriveEntierEnTlsCommeEnClair)
{
    // The login and password the peer accepts; the third list, empty here, holds the recipients it
    // refuses.
    TxPairSmtp pair({QStringLiteral("eric"), QStringLiteral("mot de passe é"), {}});
    // Unprintable bytes and bare line feeds, which any conversion to text on the way would damage.
    const QByteArray pdf = "%PDF-1.7\n" + QByteArray(3000, '\x01') + "\n%%EOF\n";
    const QByteArray texte = "colonne;valeur\r\nun;1\r\n";
    TxCourriel c;
    // The leading space must be gone from the envelope.
    c.Destinataires = {QStringLiteral(" client@exemple.fr"), QStringLiteral("compta@exemple.fr")};
    c.Copie = {QStringLiteral("chef@garage.fr")};
    c.CopieCachee = {QStringLiteral("archive@garage.fr")};
    c.Objet = QStringLiteral("Facture n° 12 — été");
    c.Texte = QStringLiteral("Bonjour,\nvoici votre facture.\n— L'atelier");
    c.PiecesJointes = {Fichier(QStringLiteral("Facture 12.pdf"), pdf), Fichier(QStringLiteral("détail.csv"), texte)};

    // The same message goes out twice, and the checks below are identical for both paths.
    const struct {
        int Port;
        const char* Securite;
    } cas[] = {{pair.PortTls(), "SSL"}, {pair.PortClair(), "AUCUNE"}};
    for (const auto& k : cas) {
        TxReglagesMessagerie r = Reglages(k.Port, k.Securite);
        // The login is trimmed before it is used; the peer reports it without its spaces.
        r.Identifiant = QStringLiteral(" eric ");
        r.MotDePasse = QStringLiteral("mot de passe é");
        // Adds the sender to the envelope, at its end, without showing it in a header.
        r.CopieExpediteur = true;
        TxMessagerie::Envoyer(r, c);
    }
    const QVector<QJsonObject> recus = pair.Messages();
    ASSERT_EQ(recus.size(), 2);
    for (const QJsonObject& m : recus) {
        const QJsonObject env = m[QStringLiteral("enveloppe")].toObject();
        EXPECT_EQ(env[QStringLiteral("de")].toString(), QStringLiteral("eric@garage.fr"));
        // The envelope lists everyone who receives the message, in a fixed order: recipients,
        // copy, hidden copy, then the sender's own copy.
        EXPECT_EQ(env[QStringLiteral("a")].toArray().toVariantList(),
                  (QVariantList{QStringLiteral("client@exemple.fr"), QStringLiteral("compta@exemple.fr"),
                                QStringLiteral("chef@garage.fr"), QStringLiteral("archive@garage.fr"),
                                QStringLiteral("eric@garage.fr")}));
        EXPECT_TRUE(m[QStringLiteral("authentifie")].toBool());
        EXPECT_EQ(m[QStringLiteral("identifiant")].toString(), QStringLiteral("eric"));
        EXPECT_EQ(m[QStringLiteral("objet")].toString(), c.Objet);
        const QJsonObject de = m[QStringLiteral("de")].toArray().at(0).toObject();
        EXPECT_EQ(de[QStringLiteral("nom")].toString(), QStringLiteral("Garage Éric"));
        EXPECT_EQ(de[QStringLiteral("adresse")].toString(), QStringLiteral("eric@garage.fr"));
        // Takes the bare addresses of one header as the peer parsed it, leaving the display names
        // aside.
        const auto adresses = [&](const char* entete) {
            QStringList l;
            for (const QJsonValue& a : m[QString::fromLatin1(entete)].toArray())
                l << a[QStringLiteral("adresse")].toString();
            return l;
        };
        EXPECT_EQ(adresses("a"), (QStringList{QStringLiteral("client@exemple.fr"), QStringLiteral("compta@exemple.fr")}));
        EXPECT_EQ(adresses("cc"), QStringList{QStringLiteral("chef@garage.fr")});
        QStringList entetes;
        for (const QJsonValue& e : m[QStringLiteral("entetes")].toArray())
            entetes << e.toString().toLower();
        // A hidden recipient belongs to the envelope alone. The absence of the header is not
        // enough, so the raw message is searched for the address as well.
        EXPECT_FALSE(entetes.contains(QStringLiteral("bcc")));
        EXPECT_TRUE(entetes.contains(QStringLiteral("date")));
        EXPECT_TRUE(entetes.contains(QStringLiteral("message-id")));
        EXPECT_FALSE(QByteArray::fromBase64(m[QStringLiteral("brut")].toString().toLatin1()).contains("archive@garage.fr"));
        // Mail carries its lines with CRLF while the text was given with a plain line feed, so the
        // ends are levelled before comparing.
        EXPECT_EQ(m[QStringLiteral("corps")].toString().replace(QLatin1String("\r\n"), QLatin1String("\n")), c.Texte);
        const QJsonArray pieces = m[QStringLiteral("pieces")].toArray();
        ASSERT_EQ(pieces.size(), 2);
        EXPECT_EQ(pieces.at(0)[QStringLiteral("nom")].toString(), QStringLiteral("Facture 12.pdf"));
        EXPECT_EQ(pieces.at(0)[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
        EXPECT_EQ(QByteArray::fromBase64(pieces.at(0)[QStringLiteral("octets")].toString().toLatin1()), pdf);
        EXPECT_EQ(pieces.at(1)[QStringLiteral("nom")].toString(), QStringLiteral("détail.csv"));
        // An attachment keeps its own CRLF line ends; unlike the body, it must come back byte for
        // byte.
        EXPECT_EQ(QByteArray::fromBase64(pieces.at(1)[QStringLiteral("octets")].toString().toLatin1()), texte);
    }
}

TEST_F(MessagerieEnvoi, UnEchecDitLaReponseDuServeurJamaisLeMotDePasse)
{
    TxPairSmtp pair({QStringLiteral("eric"), QStringLiteral("le-bon"), {QStringLiteral("refuse@exemple.fr")}});
    // A password distinctive enough that finding it in a message could not be chance.
    const QString faux = QStringLiteral("Secret-Faux-42");
    struct Cas {
        const char* Nom;
        int Port;
        const char* Securite;
        QString MotDePasse;
        QString Destinataire;
        QString Attendu; // in the failure text
    };
    const Cas cas[] = {
        {"mauvais mot de passe", pair.PortTls(), "SSL", faux, QStringLiteral("client@exemple.fr"), QStringLiteral("535 5.7.8")},
        {"SSL sur le port en clair", pair.PortClair(), "SSL", QStringLiteral("le-bon"), QStringLiteral("client@exemple.fr"),
         QStringLiteral("le serveur n'a pas répondu en TLS sur ce port")},
        {"destinataire refusé", pair.PortClair(), "AUCUNE", QStringLiteral("le-bon"), QStringLiteral("refuse@exemple.fr"),
         QStringLiteral("550 5.1.1 <refuse@exemple.fr>")},
    };
    // Three stages of the exchange fail in turn: the login, the TLS handshake and the recipient.
    // Where the server gave a reply, its own code is expected in the text.
    for (const Cas& c : cas) {
        TxReglagesMessagerie r = Reglages(c.Port, c.Securite);
        r.Identifiant = QStringLiteral("eric");
        r.MotDePasse = c.MotDePasse;
        TxCourriel m = Courriel();
        m.Destinataires = {c.Destinataire};
        const QString message = Refus<ExMessagerie>([&] { TxMessagerie::Envoyer(r, m); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("L'envoi a échoué : "))) << c.Nom << " : " << message.toStdString();
        // The text has three parts: a fixed beginning, the reason, then the advice on a line of
        // its own.
        EXPECT_TRUE(message.endsWith(QStringLiteral("\r\n") + Verifiez)) << c.Nom << " : " << message.toStdString();
        EXPECT_TRUE(message.contains(c.Attendu)) << c.Nom << " : " << message.toStdString();
        // Both passwords are searched for in every case, the wrong one and the right one, since
        // such a message may be shown or copied elsewhere.
        EXPECT_FALSE(message.contains(faux)) << c.Nom;
        EXPECT_FALSE(message.contains(QLatin1String("le-bon"))) << c.Nom;
    }
    EXPECT_TRUE(pair.Messages().isEmpty());

    // A peer that never speaks: the exchange ends after the delay, TLS or not.
    for (const char* securite : {"AUCUNE", "SSL"}) {
        TxReglagesMessagerie r = Reglages(pair.PortMuet(), securite);
        // Short, so that the test does not wait for long; it is the value the two bounds below are
        // built around.
        r.DelaiS = 2;
        QElapsedTimer t;
        t.start();
        const QString message = Refus<ExMessagerie>([&] { TxMessagerie::Envoyer(r, Courriel()); });
        // For a delay of 2 seconds, at least 1.8 shows that the sending really waited and did not
        // fail for another reason. Under 6 shows that the delay was respected, with some room for
        // a slow machine.
        EXPECT_GE(t.elapsed(), 1800) << securite;
        EXPECT_LT(t.elapsed(), 6000) << securite;
        EXPECT_TRUE(message.startsWith(QStringLiteral("L'envoi a échoué : ")) && message.endsWith(Verifiez))
            << securite << " : " << message.toStdString();
    }
}

TEST_F(MessagerieEnvoi, UnObjetNAjouteNiEnTeteNiDestinataire)
{
    TxPairSmtp pair;
    TxCourriel m = Courriel();
    // The line break would turn the rest of the subject into a header of its own. The message is
    // refused before any connection, not cleaned up and sent.
    m.Objet = QStringLiteral("Objet\r\nBcc: x@y.fr");
    EXPECT_EQ(Refus<ExMessagerie>([&] { TxMessagerie::Envoyer(Reglages(pair.PortClair(), "AUCUNE"), m); }),
              QStringLiteral("L'objet ou le nom de l'expéditeur porte un caractère de contrôle : rien n'est envoyé."));
    EXPECT_EQ(pair.NbConnexions(), 0);
    // A subject that looks like a header stays the subject.
    m.Objet = QStringLiteral("Objet Bcc: x@y.fr");
    TxMessagerie::Envoyer(Reglages(pair.PortClair(), "AUCUNE"), m);
    const QVector<QJsonObject> recus = pair.Messages();
    ASSERT_EQ(recus.size(), 1);
    EXPECT_EQ(recus[0][QStringLiteral("objet")].toString(), m.Objet);
    // The address written in the subject is not among the recipients.
    EXPECT_EQ(recus[0][QStringLiteral("enveloppe")].toObject()[QStringLiteral("a")].toArray().toVariantList(),
              QVariantList{QStringLiteral("client@exemple.fr")});
}

} // namespace
