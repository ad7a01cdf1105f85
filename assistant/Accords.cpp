/*
 * Tells whether the dossier's consent to the assistant is in force, builds the texts shown for it,
 * and records or withdraws it. The read side goes from the table check to the newest row not yet
 * withdrawn, then to a state from 0 to 3 that xTexteCoupure can put into words. The write side
 * works inside DansTransaction and marks consents as withdrawn rather than deleting them. No state
 * is kept here between calls: each one asks the database again through the shared Connexion().
 */
#include "assistant/Accords.h"

#include "assistant/JournalAssistant.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/NomFichier.h"
#include "core/Session.h"
#include "core/Versions.h"

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");

} // namespace

QString xTexteTableAbsente()
{
    return Traduire(QStringLiteral("Ce dossier n'a pas encore la table des accords de l'assistant : sa mise à niveau est "
                                   "à faire (Paramètres ▸ Maintenance de la base)."));
}

bool TableAccordsPresente()
{
    // A closed connection gives false before any query runs. Firebird stores unquoted names in
    // upper case, hence the capitals in the literal.
    TxConnexion& c = Connexion();
    if (!c.EstOuverte())
        return false;
    return c.ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ASSISTANT_ACCORDS'"), {}, 0)
           > 0;
}

bool AccordActif(TxAccordAssistant& accord)
{
    // Cleared before the first return, so that a false result never leaves the caller with the
    // values of an earlier read.
    accord = {};
    if (!TableAccordsPresente())
        return false;
    // Should several rows be active, the highest ID_ACCORD wins. The fields below are read by
    // position, so a change in this column list must be carried over to the Champ indexes.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 ID_ACCORD, ACCORDE_LE, UTILISATEUR, COURRIEL, VERSION_TEXTE FROM ASSISTANT_ACCORDS "
        "WHERE RETIRE_LE IS NULL ORDER BY ID_ACCORD DESC"));
    // A query that fails to open counts as no consent, like an empty result; EtatAccordAssistant
    // then gives 1.
    if (!q->Ouvrir() || q->Eof())
        return false;
    accord.Id = q->Champ(0).Entier64();
    accord.AccordeLe = q->Champ(1).Date().VersDateHeure();
    accord.Utilisateur = q->Champ(2).Texte().trimmed();
    accord.Courriel = q->Champ(3).Texte().trimmed();
    accord.VersionTexte = q->Champ(4).Texte().trimmed();
    return true;
}

int EtatAccordAssistant()
{
    // Tested here although AccordActif tests it again: that function gives false both for a
    // missing table and for a missing consent, and only this line tells 0 from 1.
    if (!TableAccordsPresente())
        return 0;
    TxAccordAssistant a;
    if (!AccordActif(a))
        return 1;
    // Versions are compared for equality, not order: a consent to any other version, earlier or
    // later, gives 2.
    return a.VersionTexte == QLatin1String(VersionTexteAccord) ? 3 : 2;
}

// The user's name, or the code when the name is blank, cut to 80 characters. Enregistrer and
// Retirer both use it, so UTILISATEUR and RETIRE_PAR read alike.
QString NomUtilisateurAccord()
{
    const TxUtilisateur& u = Session().Utilisateur();
    QString n = u.Nom.trimmed();
    if (n.isEmpty())
        n = u.Code.trimmed();
    return n.left(80);
}

// Each paragraph goes through Traduire by itself. The row limit comes from LignesParRechercheIa,
// so the text says "200 lignes au plus par recherche". A new wording here does not by itself call
// for a new consent: EtatAccordAssistant looks at VersionTexteAccord alone, which has to change
// along with the text.
QString TexteAccordAssistant()
{
    const QString puce = QStringLiteral("• ");
    return Traduire(QStringLiteral("L'assistant IA répond aux questions des utilisateurs avec les données de ce dossier. "
                                   "Pour cela, il transmet à Anthropic PBC (États-Unis), le fournisseur du modèle "
                                   "d'intelligence artificielle :"))
           + Crlf + puce + Traduire(QStringLiteral("les questions posées ;")) + Crlf + puce
           + Format(Traduire(QStringLiteral("les extraits du dossier qu'il lit pour y répondre (par exemple des chiffres de "
                                            "ventes ou des noms de clients), %d lignes au plus par recherche ;")),
                    {LignesParRechercheIa})
           + Crlf + puce
           + Traduire(QStringLiteral("la description des données qu'il a le droit de lire, selon les droits de chaque "
                                     "utilisateur."))
           + Crlf
           + Traduire(QStringLiteral("Les réponses qu'il rédige, avec leurs chiffres et leurs tableaux, sont produites chez "
                                     "Anthropic."))
           + Crlf + Crlf
           + Traduire(QStringLiteral("Anthropic s'engage à ne pas utiliser ces données pour entraîner ses modèles et les "
                                     "efface de ses serveurs sous 30 jours, sauf si un échange est signalé comme contraire à "
                                     "ses règles d'usage (il peut alors être conservé jusqu'à deux ans) ou si la loi "
                                     "l'exige. Ce traitement est encadré par l'accord de traitement des données "
                                     "d'Anthropic."))
           + Crlf + Crlf
           + Traduire(QStringLiteral("L'historique des échanges est gardé dans ce dossier, sur votre serveur. Rien ne part "
                                     "tant que personne ne pose de question. Ne saisissez pas de données dont la "
                                     "transmission serait interdite, notamment des données de santé."))
           + Crlf + Crlf
           + Traduire(QStringLiteral("Un administrateur peut couper l'assistant à tout moment, depuis son panneau, et "
                                     "effacer le texte des échanges gardés dans le dossier."));
}

QString PhraseAcceptation(const QString& societe)
{
    // A blank company gets a sentence of its own, as the other one would show a gap where the name
    // goes.
    const QString s = societe.trimmed();
    if (s.isEmpty())
        return Traduire(QStringLiteral("Habilité à engager la société, j'accepte en son nom que ces données soient transmises "
                                       "ainsi."));
    return Format(Traduire(QStringLiteral("Habilité à engager la société %s, j'accepte en son nom que ces données soient "
                                          "transmises ainsi.")),
                  {s});
}

qint64 TxAccordsAssistant::Enregistrer(const QString& courriel, const QString& societe, const QString& texteAccepte)
{
    // Both refusals are thrown before the transaction opens, so a refused call changes no row.
    if (!TableAccordsPresente())
        throw EZov(xTexteTableAbsente());
    const QString adresse = courriel.trimmed();
    if (adresse.isEmpty())
        throw EZov(Traduire(QStringLiteral("L'accord se donne avec une adresse e-mail confirmée.")));
    const TxSession& s = Session();
    const QString nom = NomUtilisateurAccord();
    qint64 id = 0;
    TxConnexion& c = Connexion();
    c.DansTransaction([&] {
        // The withdrawal has to come before the insert: the new row is active as well, and this
        // UPDATE run after it would withdraw it at once.
        c.Executer(QStringLiteral("UPDATE ASSISTANT_ACCORDS SET RETIRE_LE = CURRENT_TIMESTAMP, RETIRE_PAR = ? "
                                  "WHERE RETIRE_LE IS NULL"),
                   {nom});
        // ACCORDE_LE and RETIRE_LE are not in the list, so the database gives them their values.
        // RETURNING hands back the new key without a second query.
        auto q = c.Requete(QStringLiteral(
            "INSERT INTO ASSISTANT_ACCORDS (ID_UTILISATEUR, UTILISATEUR, POSTE, COURRIEL, SOCIETE, VERSION_TEXTE, LANGUE, "
            "TEXTE, VERSION_LOGICIEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID_ACCORD"));
        const int idUtil = s.Utilisateur().Id;
        // The values follow the order of the question marks. A user id of 0 or less is stored as
        // NULL; the accepted text goes in uncut, as the caller passed it, and is not rebuilt here.
        q->LierPositions({idUtil > 0 ? QVariant(idUtil) : QVariant(), nom, s.Poste().left(60), adresse.left(254),
                          societe.trimmed().left(120), QString::fromLatin1(VersionTexteAccord),
                          TxLangue::CodeLangue().left(5), texteAccepte,
                          QString::fromLatin1(VersionProgramme).left(20)});
        if (q->Ouvrir())
            id = q->Champ(0).Entier64();
    });
    return id;
}

int TxAccordsAssistant::Retirer(bool effacer)
{
    // Counts journal rows only: without effacer the result is 0 even when a consent was withdrawn.
    int n = 0;
    TxConnexion& c = Connexion();
    const QString nom = NomUtilisateurAccord();
    c.DansTransaction([&] {
        // The consent table and the journal are tested separately, so a dossier without the first
        // can still have its exchanges blanked.
        if (TableAccordsPresente())
            c.Executer(QStringLiteral("UPDATE ASSISTANT_ACCORDS SET RETIRE_LE = CURRENT_TIMESTAMP, RETIRE_PAR = ?, "
                                      "TEXTE_EFFACE = ? WHERE RETIRE_LE IS NULL"),
                       {nom, effacer});
        // Counts, tokens, model, outcome and duration stay for the consumption.
        if (effacer && TablesAssistantPresentes())
            n = c.Executer(QStringLiteral(
                "UPDATE ASSISTANT_ECHANGES SET QUESTION = NULL, REPONSE = NULL, RECHERCHES = NULL, ERREUR = NULL "
                "WHERE QUESTION IS NOT NULL OR REPONSE IS NOT NULL OR RECHERCHES IS NOT NULL OR ERREUR IS NOT NULL"));
    });
    return n;
}

QString xTexteCoupure(int etat, bool administrateur)
{
    // Returns without the closing sentence, since neither the button nor the administrator's
    // consent helps before the upgrade. Below, state 2 has its own text and the other values share
    // the general one.
    if (etat == 0)
        return Traduire(QStringLiteral("L'assistant IA est coupé : ce dossier n'a pas encore sa mise à niveau "
                                       "(Paramètres ▸ Maintenance de la base)."));
    QString t;
    if (etat == 2)
        t = Traduire(QStringLiteral("L'assistant IA est coupé dans ce dossier : le texte de l'accord a changé depuis le "
                                    "dernier accord. Un administrateur le relit et le confirme pour le réactiver."));
    else
        t = Traduire(QStringLiteral("L'assistant IA est coupé dans ce dossier : rien n'est envoyé à l'intelligence "
                                    "artificielle tant qu'un administrateur ne l'a pas activé."))
            + Crlf + Crlf
            + Traduire(QStringLiteral("Pour l'activer, l'administrateur lit ce que l'assistant transmet et à qui, donne "
                                      "l'accord de la société et le confirme par un code reçu par e-mail."));
    return t + Crlf + Crlf
           + (administrateur ? Traduire(QStringLiteral("Cliquez sur « Activer l'assistant… »."))
                             : Traduire(QStringLiteral("Demandez-le à votre administrateur.")));
}

QString xNomFichier(const QString& texte)
{
    // Trimmed first: a text of blanks and tabs names no file.
    return xNomDeFichier(texte.trimmed(), u'-', QStringLiteral("document"), 80);
}

} // namespace zov
