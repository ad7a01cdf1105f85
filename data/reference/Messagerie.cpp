/*
 * Keeps the mail settings of the dossier and of each user, merges them, and sends messages over
 * SMTP. Reglages is the usual path to usable settings: it reads both rows and the user's account,
 * then Combiner lays the user's choices over the dossier's. Envoyer runs Controler, then
 * Transmettre; the latter repeats none of those checks, so code that calls it directly must call
 * Controler first. A password is encrypted for a place made of table, column and row key, so the
 * reading and the writing of a row have to name the same one.
 */
#include "data/reference/Messagerie.h"
#include "core/Chiffrement.h"
#include "core/DroitsEnVigueur.h"
#include "core/SecretsDossier.h"
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Exemple.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/ValeursSql.h"
#include "platform/net/Smtp.h"

#include <QFileInfo>
#include <QLocale>

namespace zov {

namespace {

const QLatin1String Ssl("SSL");
const QLatin1String Aucune("AUCUNE");

// Any other text, empty or unknown included, counts as secured. The default port, the label and
// the TLS choice all rest on this test.
bool EstAucune(const QString& securite) { return Rogner(securite).compare(Aucune, Qt::CaseInsensitive) == 0; }

// Where each table keeps its row's password.
TxPlaceSecret PlaceDossier()
{
    // The dossier has a single row, with key 1, as written in the SQL of LireDossier and
    // EnregistrerDossier.
    return {QStringLiteral("MESSAGERIE"), QStringLiteral("MDP_CHIFFRE"), QStringLiteral("ID_MESSAGERIE"), QStringLiteral("1")};
}

// The user's id is part of the place, so each account's password is tied to its own row.
TxPlaceSecret PlaceUtilisateur(int32_t idUtilisateur)
{
    return {QStringLiteral("MESSAGERIE_UTILISATEURS"), QStringLiteral("MDP_CHIFFRE"), QStringLiteral("ID_UTILISATEUR"),
            QString::number(idUtilisateur)};
}

// The columns of one settings row, as both tables hold them; the password
// as stored, read once the query is closed (LireSecretDossier).
TxReglagesMessagerie DepuisLigne(const TxRequete& q)
{
    TxReglagesMessagerie r;
    const auto texte = [&](const char* c) { return Rogner(q.Champ(QString::fromLatin1(c)).Texte()); };
    r.Serveur = texte("SERVEUR");
    r.Port = q.Champ(QStringLiteral("PORT")).Entier(0);
    r.Securite = QLocale().toUpper(texte("SECURITE"));
    r.Identifiant = texte("IDENTIFIANT");
    // Left untrimmed, unlike the texts around it: this is still the encrypted value, which the
    // caller replaces with the readable password.
    r.MotDePasse = q.Champ(QStringLiteral("MDP_CHIFFRE")).Texte();
    r.Expediteur = texte("EXPEDITEUR");
    r.NomExpediteur = texte("NOM_EXPEDITEUR");
    // NULL means that no choice was made, which differs from a refusal. Combiner needs the
    // difference to know whether the user's row overrides the dossier's.
    const TxChamp copie = q.Champ(QStringLiteral("COPIE_EXPEDITEUR"));
    r.CopieRenseignee = !copie.EstNull();
    r.CopieExpediteur = copie.Booleen(false);
    return r;
}

// Lengths are in UTF-16 units, as QString counts them. The label is passed untranslated and
// translated only for the message.
void ExigerLongueur(const QString& valeur, int max, const char* libelle)
{
    if (valeur.size() > max)
        throw ExMessagerie(Format(Traduire(QStringLiteral("La messagerie n'est pas enregistrée : %s dépasse %d caractères.")),
                                  {Traduire(QString::fromUtf8(libelle)), max}));
}

// A copy fit for the columns: texts trimmed, security upper-cased and known,
// sizes checked. The password comes back encrypted for its place in mdp.
TxReglagesMessagerie Normaliser(const TxReglagesMessagerie& r, const TxPlaceSecret& place, QString& mdp)
{
    // The result still carries MotDePasse as it was given; only mdp may go to the column. An empty
    // security passes, since a user's row may leave it open.
    TxReglagesMessagerie n = r;
    n.Serveur = Rogner(r.Serveur);
    n.Securite = QLocale().toUpper(Rogner(r.Securite));
    n.Identifiant = Rogner(r.Identifiant);
    n.Expediteur = Rogner(r.Expediteur);
    n.NomExpediteur = Rogner(r.NomExpediteur);
    if (!n.Securite.isEmpty() && n.Securite != Ssl && n.Securite != Aucune)
        throw ExMessagerie(Format(Traduire(QStringLiteral("La sécurité « %s » n'est pas connue : SSL ou AUCUNE.")), {r.Securite}));
    // Only the upper bound is tested: both callers treat 0 or less as "not set", the dossier
    // storing PortSsl and the user's row NULL.
    if (n.Port > 65535)
        throw ExMessagerie(Format(Traduire(QStringLiteral("Le port %d n'est pas valide (1 à 65535).")), {n.Port}));
    ExigerLongueur(n.Serveur, 253, "le serveur");
    ExigerLongueur(n.Identifiant, 254, "l'identifiant");
    ExigerLongueur(n.Expediteur, 254, "l'adresse de l'expéditeur");
    ExigerLongueur(n.NomExpediteur, 120, "le nom de l'expéditeur");
    // The length limit applies to the encrypted text because that is what gets stored.
    mdp = Chiffrer(r.MotDePasse, place);
    ExigerLongueur(mdp, 2000, "le mot de passe chiffré");
    return n;
}

// Binds the parameters that both tables treat alike. Port, security and copy stay with the
// callers, because the dossier stores definite values where a user's row may hold NULL.
void LierCommun(TxRequete& q, const TxReglagesMessagerie& n, const QString& mdp)
{
    q.Lier(QStringLiteral("SRV"), TexteOuNull(n.Serveur));
    q.Lier(QStringLiteral("IDENT"), TexteOuNull(n.Identifiant));
    q.Lier(QStringLiteral("MDP"), TexteOuNull(mdp));
    q.Lier(QStringLiteral("EXP"), TexteOuNull(n.Expediteur));
    q.Lier(QStringLiteral("NOM"), TexteOuNull(n.NomExpediteur));
}

bool AControle(const QString& t) { return !net::SansCaractereDeControle(t); }

// The name is put between double quotes in De, where a quote of its own would end it early: Ventes
// "Nord" becomes Ventes Nord.
QString SansGuillemets(const QString& nom) { return QString(Rogner(nom)).remove(u'"'); }

} // namespace

bool TxReglagesMessagerie::ServeurRenseigne() const { return !Rogner(Serveur).isEmpty(); }

// Decides whether a user's row is kept at all. DelaiS is left out because that table has no such
// column. A copy choice alone, even a refusal, makes the settings non-empty.
bool TxReglagesMessagerie::Vides() const
{
    return Rogner(Serveur).isEmpty() && Port == 0 && Securite.isEmpty() && Rogner(Identifiant).isEmpty() &&
           MotDePasse.isEmpty() && Rogner(Expediteur).isEmpty() && Rogner(NomExpediteur).isEmpty() && !CopieRenseignee;
}

// Gives the bare address when there is no name, else the quoted name followed by the address in
// angle brackets.
QString TxReglagesMessagerie::De() const
{
    const QString adresse = Rogner(Expediteur);
    if (Rogner(NomExpediteur).isEmpty())
        return adresse;
    return u'"' + SansGuillemets(NomExpediteur) + QStringLiteral("\" <") + adresse + u'>';
}

TxReglagesMessagerie TxMessagerie::LireDossier()
{
    TxReglagesMessagerie r;
    // These defaults are returned as they are when the dossier has no row yet; a row found
    // replaces them all, which is why the delay is checked again below.
    r.Port = PortSsl;
    r.Securite = Ssl;
    r.DelaiS = DelaiParDefaut;
    TxConnexion& c = ConnexionCourante();
    auto q = c.Requete(QStringLiteral(
        "SELECT SERVEUR, PORT, SECURITE, IDENTIFIANT, MDP_CHIFFRE, EXPEDITEUR, NOM_EXPEDITEUR, COPIE_EXPEDITEUR, DELAI_S "
        "FROM MESSAGERIE WHERE ID_MESSAGERIE = 1"));
    if (!q->Ouvrir())
        return r;
    r = DepuisLigne(*q);
    r.DelaiS = q->Champ(QStringLiteral("DELAI_S")).Entier(0);
    if (r.DelaiS <= 0)
        r.DelaiS = DelaiParDefaut;
    q->Fermer();
    r.MotDePasse = LireSecretDossier(c, PlaceDossier(), r.MotDePasse);
    return r;
}

// Blanks are replaced by defaults before storing, so the dossier's row always has a port, a
// security and a delay for users to fall back on.
void TxMessagerie::EnregistrerDossier(const TxReglagesMessagerie& reglages)
{
    TxReglagesMessagerie r = reglages;
    if (r.Port <= 0)
        r.Port = PortSsl; // whatever the security, as the screen shows it
    if (Rogner(r.Securite).isEmpty())
        r.Securite = Ssl;
    if (r.DelaiS <= 0)
        r.DelaiS = DelaiParDefaut;
    QString mdp;
    // Checked and encrypted before the transaction opens, so refused settings touch nothing in the
    // database.
    const TxReglagesMessagerie n = Normaliser(r, PlaceDossier(), mdp);
    TxConnexion& c = ConnexionCourante();
    c.DansTransaction([&] {
        // MATCHING on the fixed key replaces the row if it exists and creates it otherwise, so a
        // first save and a later one take the same path.
        auto q = c.Requete(QStringLiteral(
            "UPDATE OR INSERT INTO MESSAGERIE (ID_MESSAGERIE, SERVEUR, PORT, SECURITE, IDENTIFIANT, MDP_CHIFFRE, EXPEDITEUR, "
            "NOM_EXPEDITEUR, COPIE_EXPEDITEUR, DELAI_S) "
            "VALUES (1, :SRV, :PORT, :SEC, :IDENT, :MDP, :EXP, :NOM, :COPIE, :DELAI) MATCHING (ID_MESSAGERIE)"));
        LierCommun(*q, n, mdp);
        q->Lier(QStringLiteral("PORT"), n.Port);
        q->Lier(QStringLiteral("SEC"), n.Securite);
        q->Lier(QStringLiteral("COPIE"), n.CopieExpediteur);
        q->Lier(QStringLiteral("DELAI"), n.DelaiS);
        q->Executer();
    });
}

// Without an account or a row, the settings come back as constructed, with no defaults filled in:
// Combiner has to see what the user left open.
TxReglagesMessagerie TxMessagerie::LireUtilisateur(int32_t idUtilisateur)
{
    TxReglagesMessagerie r;
    if (idUtilisateur <= 0)
        return r;
    TxConnexion& c = ConnexionCourante();
    auto q = c.Requete(QStringLiteral(
        "SELECT SERVEUR, PORT, SECURITE, IDENTIFIANT, MDP_CHIFFRE, EXPEDITEUR, NOM_EXPEDITEUR, COPIE_EXPEDITEUR "
        "FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = :ID"));
    q->Lier(QStringLiteral("ID"), idUtilisateur);
    if (!q->Ouvrir())
        return r;
    r = DepuisLigne(*q);
    q->Fermer();
    r.MotDePasse = LireSecretDossier(c, PlaceUtilisateur(idUtilisateur), r.MotDePasse);
    return r;
}

void TxMessagerie::EnregistrerUtilisateur(int32_t idUtilisateur, const TxReglagesMessagerie& reglages)
{
    if (idUtilisateur <= 0)
        throw EZov(Traduire(QStringLiteral("Aucun utilisateur : la messagerie du compte ne peut pas être enregistrée.")));
    TxConnexion& c = ConnexionCourante();
    // Clearing every field deletes the row, and the account goes back to the dossier's settings.
    if (reglages.Vides()) {
        c.DansTransaction([&] {
            c.Executer(QStringLiteral("DELETE FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = ?"), {idUtilisateur});
        });
        return;
    }
    QString mdp;
    const TxReglagesMessagerie n = Normaliser(reglages, PlaceUtilisateur(idUtilisateur), mdp);
    c.DansTransaction([&] {
        auto q = c.Requete(QStringLiteral(
            "UPDATE OR INSERT INTO MESSAGERIE_UTILISATEURS (ID_UTILISATEUR, SERVEUR, PORT, SECURITE, IDENTIFIANT, "
            "MDP_CHIFFRE, EXPEDITEUR, NOM_EXPEDITEUR, COPIE_EXPEDITEUR) "
            "VALUES (:ID, :SRV, :PORT, :SEC, :IDENT, :MDP, :EXP, :NOM, :COPIE) MATCHING (ID_UTILISATEUR)"));
        q->Lier(QStringLiteral("ID"), idUtilisateur);
        LierCommun(*q, n, mdp);
        // Port, security and copy are stored as NULL when unset, not as a default, so that the
        // choice is made at merge time.
        q->Lier(QStringLiteral("PORT"), n.Port > 0 ? QVariant(n.Port) : QVariant());
        q->Lier(QStringLiteral("SEC"), TexteOuNull(n.Securite));
        q->Lier(QStringLiteral("COPIE"), n.CopieRenseignee ? QVariant(n.CopieExpediteur) : QVariant());
        q->Executer();
    });
}

TxReglagesMessagerie TxMessagerie::Combiner(const TxReglagesMessagerie& dossier, const TxReglagesMessagerie& utilisateur,
                                             const QString& emailCompte, const QString& nomCompte)
{
    TxReglagesMessagerie r = dossier;
    // Once merged, the copy choice is settled, from the user or from the dossier.
    r.CopieRenseignee = true;
    // The server group goes whole: a login or a port alone never meets
    // another group's server.
    if (utilisateur.ServeurRenseigne()) {
        r.Serveur = utilisateur.Serveur;
        r.Identifiant = utilisateur.Identifiant;
        r.MotDePasse = utilisateur.MotDePasse;
        // The port follows the user's security, not the dossier's port. With port 0, AUCUNE gives
        // PortClair while SSL or an empty security gives PortSsl; a port of 587 is kept as it is.
        r.Port = utilisateur.Port > 0 ? utilisateur.Port : (EstAucune(utilisateur.Securite) ? PortClair : PortSsl);
        r.Securite = Rogner(utilisateur.Securite).isEmpty() ? QString(Ssl) : utilisateur.Securite;
    }
    // Tells whether the sender address belongs to the user, either set in the mail settings or
    // taken from the account, or is still the dossier's.
    bool duCompte = true;
    if (!Rogner(utilisateur.Expediteur).isEmpty())
        r.Expediteur = Rogner(utilisateur.Expediteur);
    else if (!Rogner(emailCompte).isEmpty())
        r.Expediteur = Rogner(emailCompte);
    else
        duCompte = false;
    // The account's name goes only with an address of the user's, so the dossier's address keeps
    // the dossier's name. If the address is the user's and the account has no name, the name ends
    // up empty instead of being the dossier's. A name set in the user's settings wins in both
    // cases.
    if (!Rogner(utilisateur.NomExpediteur).isEmpty())
        r.NomExpediteur = Rogner(utilisateur.NomExpediteur);
    else if (duCompte)
        r.NomExpediteur = Rogner(nomCompte);
    if (utilisateur.CopieRenseignee)
        r.CopieExpediteur = utilisateur.CopieExpediteur;
    if (r.DelaiS <= 0)
        r.DelaiS = DelaiParDefaut;
    return r;
}

// With an id of 0 or less, or an unknown user, email and name stay empty and the dossier's
// settings decide.
TxReglagesMessagerie TxMessagerie::Reglages(int32_t idUtilisateur)
{
    QString email;
    QString nom;
    if (idUtilisateur > 0) {
        auto q = ConnexionCourante().Requete(QStringLiteral("SELECT EMAIL, NOM FROM UTILISATEURS WHERE ID_UTILISATEUR = :ID"));
        q->Lier(QStringLiteral("ID"), idUtilisateur);
        if (q->Ouvrir()) {
            email = q->Champ(0).Texte();
            nom = q->Champ(1).Texte();
        }
    }
    return Combiner(LireDossier(), LireUtilisateur(idUtilisateur), email, nom);
}

// A shape test, not a proof that the mailbox exists. Blanks around the address are tolerated, so
// whoever uses it must trim it, as Transmettre does.
bool TxMessagerie::AdresseValide(const QString& adresse)
{
    const QString t = Rogner(adresse);
    // An index of 0 or less covers both a missing @ and an empty local part; comparing with the
    // last index refuses a second @.
    const qsizetype i = t.indexOf(u'@');
    if (t.isEmpty() || i <= 0 || t.lastIndexOf(u'@') != i)
        return false;
    // Nothing a header or the envelope could read as a separator or a line.
    for (QChar c : t)
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c == u';' || c == u',' || c == u'<')
            return false;
    // The domain needs a last dot with text on both sides. With the @ at index 4, a dot at 5 is
    // refused, one at 6 is accepted, and one that ends the address is refused.
    const qsizetype d = t.lastIndexOf(u'.');
    if (d <= i + 1)
        return false;
    return d < t.size() - 1;
}

// Splits on commas and semicolons alike and drops empty pieces: "a; b,,c" gives a, b and c. The
// pieces are not validated here; Controler does that.
QStringList TxMessagerie::Adresses(const QString& texte)
{
    QStringList r;
    for (const QString& morceau : QString(texte).replace(u',', u';').split(u';')) {
        const QString a = Rogner(morceau);
        if (!a.isEmpty())
            r << a;
    }
    return r;
}

QString TxMessagerie::LibelleSecurite(const QString& securite)
{
    return EstAucune(securite) ? Traduire(QStringLiteral("Aucune (port 25)")) : Traduire(QStringLiteral("SSL (port 465)"));
}

void TxMessagerie::Envoyer(const TxReglagesMessagerie& reglages, const TxCourriel& courriel)
{
    Controler(reglages, courriel);
    Transmettre(reglages, courriel);
}

// Throws at the first problem and changes nothing. The dossier and the account are tested before
// the settings and the message, so an example dossier gets its own reason instead of a complaint
// about a missing server.
void TxMessagerie::Controler(const TxReglagesMessagerie& reglages, const TxCourriel& courriel)
{
    TxExemple::InterdireSiExemple(Traduire(QStringLiteral("Dossier d'exemple : aucun courriel ne part.")));
    // Nothing leaves on behalf of an account the dossier no longer lets do it.
    ExigerCompteEnVigueur();
    if (!reglages.ServeurRenseigne())
        throw ExMessagerie(Traduire(QStringLiteral("Aucun serveur de messagerie n'est réglé : Paramètres ▸ Messagerie.")));
    if (!AdresseValide(reglages.Expediteur))
        throw ExMessagerie(
            Traduire(QStringLiteral("L'adresse de l'expéditeur manque ou n'est pas valide : Paramètres ▸ Messagerie.")));
    // Copies alone are not enough: at least one direct recipient is required.
    if (courriel.Destinataires.isEmpty())
        throw ExMessagerie(Traduire(QStringLiteral("Aucun destinataire.")));
    // Blind copies are checked like the others, and one bad address in the three lists stops the
    // whole message.
    for (const QStringList* liste : {&courriel.Destinataires, &courriel.Copie, &courriel.CopieCachee})
        for (const QString& a : *liste)
            if (!AdresseValide(a))
                throw ExMessagerie(Format(Traduire(QStringLiteral("L'adresse « %s » n'est pas valide.")), {a}));
    // isFile also refuses a folder. The test holds only for this moment: a file can still
    // disappear before it is sent.
    for (const QString& p : courriel.PiecesJointes)
        if (!QFileInfo(p).isFile())
            throw ExMessagerie(Format(Traduire(QStringLiteral("La pièce jointe est introuvable : %s")), {p}));
    // Neither can add a header line: refused before anything leaves.
    if (AControle(courriel.Objet) || AControle(reglages.NomExpediteur))
        throw ExMessagerie(
            Traduire(QStringLiteral("L'objet ou le nom de l'expéditeur porte un caractère de contrôle : rien n'est envoyé.")));
}

void TxMessagerie::Transmettre(const TxReglagesMessagerie& reglages, const TxCourriel& courriel,
                               const std::function<bool()>& arreter)
{
    // Controler accepts addresses with blanks around them, so they are trimmed here before they go
    // to the SMTP layer.
    const auto rogner = [](const QStringList& l) {
        QStringList r;
        for (const QString& a : l)
            r << Rogner(a);
        return r;
    };
    net::TxEnvoiSmtp e;
    e.Serveur = Rogner(reglages.Serveur);
    e.Port = reglages.Port;
    // "AUCUNE" is no TLS from the first byte: STARTTLS when the server
    // offers it, and never a password in clear to another machine. An
    // unknown or empty security keeps TLS, as the settings screen labels it.
    e.Tls = !EstAucune(reglages.Securite);
    e.Identifiant = Rogner(reglages.Identifiant);
    e.MotDePasse = reglages.MotDePasse;
    // Settings that did not go through LireDossier or Combiner may have no delay, so the default
    // is applied here as well.
    e.DelaiS = reglages.DelaiS > 0 ? reglages.DelaiS : DelaiParDefaut;
    e.Expediteur = Rogner(reglages.Expediteur);
    // The SMTP layer gets the name and the address separately, so the name loses its quotes here
    // too instead of going through De.
    e.NomExpediteur = Rogner(reglages.NomExpediteur).isEmpty() ? QString() : SansGuillemets(reglages.NomExpediteur);
    e.Destinataires = rogner(courriel.Destinataires);
    e.Copie = rogner(courriel.Copie);
    e.CopieCachee = rogner(courriel.CopieCachee);
    // The sender's copy is a blind one, so the recipient lists do not show it. It uses
    // e.Expediteur, which must be filled in before this point.
    if (reglages.CopieExpediteur)
        e.CopieCachee << e.Expediteur;
    e.Objet = courriel.Objet;
    e.Texte = courriel.Texte;
    e.PiecesJointes = courriel.PiecesJointes;
    e.Arreter = arreter;
    try {
        net::EnvoyerCourriel(e);
    } catch (const EAbandon&) {
        // A requested stop leaves unchanged, so the caller can tell it from a failed send. This
        // handler has to stay ahead of the general one below.
        throw;
    } catch (const net::ExSmtp& x) {
        // The exchange's own words (a server's reply, a cut step) follow as they are.
        throw ExMessagerie(Format(Traduire(QStringLiteral("L'envoi a échoué : %s")), {Rogner(x.Message())}) +
                               QStringLiteral("\r\n") +
                               Traduire(QStringLiteral("Vérifiez le serveur, le port et la sécurité (SSL : 465 ; Aucune : 587 ou "
                                                       "25, en STARTTLS quand le serveur le propose), l'identifiant et le "
                                                       "mot de passe.")));
    } catch (const std::exception& x) {
        // Other standard exceptions also become ExMessagerie, with their cause in the message, but
        // without the advice on server and port that only fits an SMTP failure.
        throw ExMessagerie(PhraseAvecCause(TxPhrase::DuProgramme(Traduire(QStringLiteral("L'envoi a échoué"))), x));
    }
}

} // namespace zov
