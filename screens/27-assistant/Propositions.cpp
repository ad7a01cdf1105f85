/*
 * Turns a proposal received from the assistant into bubbles for the conversation and, for
 * transfers, record links. AppliquerProposition dispatches on the kind: transfers and e-mails go
 * to their own functions, while a client or a sales document is handled in place, with the client
 * record created first when the proposal names a new one. User rights are checked before a
 * question is put or a PDF is made, since the ids and kinds come from the model. Results are
 * appended to the caller's bubbles, and failures caught on the way become error bubbles. Windows
 * are opened through the SurOuvrirFiche hook, which is tested before each call.
 */
#include "screens/27-assistant/Propositions.h"

#include "assistant/Accords.h"
#include "assistant/Propositions.h"
#include "assistant/Transferts.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/reference/Clients.h"
#include "data/reference/Messagerie.h"
#include "report/preview/Passerelle.h"
#include "report/templates/Destinations.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Courriel.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"

#include <QApplication>
#include <QFile>

namespace zov {

namespace {

// Separates the parts of a text shown in one bubble or one question; doubled, it leaves a blank
// line between them.
const QString Crlf = QStringLiteral("\r\n");

// The error flag comes before the note, so an ordinary bubble with a note must pass false
// explicitly.
TxBulle Bulle(const QString& texte, bool erreur = false, const QString& note = {})
{
    TxBulle b;
    b.Texte = texte;
    b.Erreur = erreur;
    b.Note = note;
    return b;
}

} // namespace

// Appends to bulles and never clears it; liens changes only when a transfer has created documents.
// Every path after the Recue test leaves at least one bubble, so the user always gets an answer.
void AppliquerProposition(const TxPropositionPiece& proposition, const QVector<TxEtablissementAnnuaire>& etablissements,
                          QVector<TxBulle>& bulles, QVector<TxLienAssistant>& liens)
{
    // A working copy: IdClient is filled in below once the client exists, and the caller's
    // proposal stays as it was received.
    TxPropositionPiece p = proposition;
    if (!p.Recue)
        return;
    try {
        // Kinds are compared without regard to case. Transfers and e-mails return here, before the
        // client logic; any kind other than CLIENT that gets past these two tests is treated as a
        // sales document.
        if (p.Genre.compare(QLatin1String("TRANSFERT"), Qt::CaseInsensitive) == 0) {
            AppliquerTransfert(p.Transfert, bulles, liens);
            return;
        }
        if (p.Genre.compare(QLatin1String("COURRIER"), Qt::CaseInsensitive) == 0) {
            AppliquerCourriel(p, bulles);
            return;
        }
        const bool client = p.Genre.compare(QLatin1String("CLIENT"), Qt::CaseInsensitive) == 0;
        const TxNouveauClientProposition& n = p.NouveauClient;
        bool cree = false;
        // An existing client id wins over a proposed new client, and a name made only of blanks
        // does not count as one. With IdClient 0 and a name, the user is asked; with IdClient 12,
        // this whole block is skipped.
        if (p.IdClient < 1 && !Rogner(n.RaisonSociale).isEmpty()) {
            // The model chose to create: the user's rights decide, before any question.
            if (!Autorise(QStringLiteral("TIERS.CLIENTS"), dCreer)) {
                bulles << Bulle(Traduire(QStringLiteral("La fiche client n'est pas créée : vous n'avez pas le droit de créer "
                                                        "un client.")),
                                true);
                return;
            }
            QString details;
            // Builds the optional tail of the question: with both values it reads " (SIRET …),
            // 75001 Paris", and with neither it is empty, so the name stands alone. Trimming
            // removes the leading space left by a missing postcode.
            if (!n.Siret.isEmpty())
                details = Format(QStringLiteral(" (SIRET %s)"), {n.Siret});
            if (!n.Ville.isEmpty())
                details += QStringLiteral(", ") + Rogner(n.CodePostal + u' ' + n.Ville);
            const QString question =
                client ? Format(Traduire(QStringLiteral("Créer la fiche client « %s »%s ?")), {n.RaisonSociale, details})
                       : Format(Traduire(QStringLiteral("Créer la fiche client « %s »%s, puis ouvrir le document ?")),
                                {n.RaisonSociale, details});
            // A refusal is not an error: IdClient stays below 1 and cree stays false, and the
            // tests below turn that into the matching message for a client or for a document.
            if (Confirmer(TxPhrase::DuProgramme(question), Traduire(QStringLiteral("Nouveau client")), TxGenreBouton::gbPrimaire)) {
                p.IdClient = xCreerClientPropose(p, etablissements);
                cree = true;
            }
        }
        if (client) {
            // Tests cree rather than IdClient, because a CLIENT proposal that already carries an
            // id skips creation and must not be announced as a new record.
            if (!cree) {
                bulles << Bulle(Traduire(QStringLiteral("La fiche client n'a pas été créée.")));
                return;
            }
            if (SurOuvrirFiche)
                SurOuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(p.IdClient),
                               QStringLiteral("TIERS.CLIENTS"));
            bulles << Bulle(Format(Traduire(QStringLiteral("Fiche client « %s » créée (code %s), ouverte dans sa fenêtre : "
                                                           "complétez-la si besoin.")),
                                   {n.RaisonSociale, TxClients::Lire(p.IdClient).Code}));
            return;
        }
        // Reached without a party when none was proposed or when the user declined the creation;
        // xPiecePropose is not called in that case.
        if (p.IdClient < 1) {
            bulles << Bulle(Traduire(QStringLiteral("Le document n'est pas ouvert : il lui faut un client, ou un fournisseur "
                                                    "pour une commande fournisseur.")));
            return;
        }
        const TxPieceVente d = xPiecePropose(p);
        const QString libelle = TxPiecesVente::LibelleType(d.TypePiece);
        // The document is deposited before the window is asked for, and the key returned takes the
        // place of the record id in the call, as the document is opened from the waiting store.
        const QString cle = DeposerPieceEnAttente(d);
        const QString droits = TxPiecesVente::CleDroits(d.TypePiece);
        if (SurOuvrirFiche)
            SurOuvrirFiche(droits + QStringLiteral(".FICHE"), cle, droits);
        // The line count is passed twice: once to choose between singular and plural, once to fill
        // %d.
        QString texte = Format(TraduirePluriel(QStringLiteral("%s pour %s : %d ligne, %s € HT. Le document est ouvert dans sa "
                                                              "fenêtre : vérifiez-le, puis enregistrez."),
                                               QStringLiteral("%s pour %s : %d lignes, %s € HT. Le document est ouvert dans sa "
                                                              "fenêtre : vérifiez-le, puis enregistrez."),
                                               int(d.Lignes.size())),
                               {libelle, d.NomTiers, int(d.Lignes.size()), FormaterDecimales(d.TotalHtNet, 2)});
        if (cree)
            texte = Format(Traduire(QStringLiteral("Fiche client « %s » créée (code %s).")), {d.NomTiers, d.CodeTiers}) + Crlf
                    + texte;
        bulles << Bulle(texte, false, Traduire(QStringLiteral("Rien ne s'enregistre sans vous.")));
    } catch (const std::exception& e) {
        bulles << Bulle(PhraseAvecRaison(Traduire(QStringLiteral("La proposition n'a pas pu être ouverte")), TexteException(e)),
                        true);
    }
}

// Asks, runs the transfer and returns the sentence to show; the three output parameters are reset
// first, so old values cannot leak through. A refusal by the user returns with erreur false and no
// links, whereas missing rights, an exception or zero documents set erreur.
QString xConfirmerTransfert(const TxTransfertProposition& t, QVector<TxLienAssistant>& liens, QString& note, bool& erreur)
{
    liens.clear();
    note.clear();
    erreur = false;
    const QString droits = TxPiecesVente::CleDroits(t.Cible);
    if (!Autorise(droits, dCreer)) {
        erreur = true;
        return Format(Traduire(QStringLiteral("Le transfert n'est pas fait : vous n'avez pas le droit de créer ce document "
                                              "(%s).")),
                      {TxPiecesVente::LibelleType(t.Cible)});
    }
    // Without the validation right the transfer still goes ahead, but as drafts: the same flag
    // picks the wording of the question and, negated, the argument of xExecuterTransfert, so the
    // two must stay in step.
    const bool numerotes = Autorise(droits, dValider);
    const QString texte =
        t.Resume + Crlf + Crlf + Traduire(QStringLiteral("Les documents d'origine sont transférés en entier.")) + u' '
        + (numerotes ? Traduire(QStringLiteral("Chaque document créé sera numéroté, provisoire tant qu'il n'est pas validé."))
                     : Traduire(QStringLiteral("Chaque document créé sera gardé en brouillon : vous n'avez pas le droit de "
                                               "numéroter.")))
        + Crlf + Crlf + Traduire(QStringLiteral("Faire ce transfert ?"));
    if (!Confirmer(TxPhrase::DuProgramme(texte), Traduire(QStringLiteral("Transférer des documents")), TxGenreBouton::gbPrimaire))
        return Traduire(QStringLiteral("Le transfert n'a pas été fait."));
    QString erreurs;
    int n = 0;
    try {
        n = xExecuterTransfert(t, !numerotes, liens, erreurs);
    } catch (const std::exception& e) {
        liens.clear();
        erreur = true;
        return PhraseAvecRaison(Traduire(QStringLiteral("Le transfert n'a pas pu se faire")), TexteException(e));
    }
    QStringList noms;
    for (const TxLienAssistant& l : liens)
        noms << l.Libelle;
    QString r;
    // Success can be partial. With n = 2 and a non-empty erreurs, the text names the two
    // documents, then adds what was not transferred, and the bubble is not marked as an error;
    // only n = 0 does that.
    if (n > 0) {
        r = Format(TraduirePluriel(QStringLiteral("%d document créé : %s."), QStringLiteral("%d documents créés : %s."), n),
                   {n, noms.join(QStringLiteral(", "))});
    } else {
        r = Traduire(QStringLiteral("Aucun document n'a été créé."));
        erreur = true;
    }
    if (!erreurs.isEmpty())
        r += Crlf + Traduire(QStringLiteral("Non transféré :")) + erreurs;
    if (n > 0 && numerotes)
        note = Traduire(QStringLiteral("Provisoires tant qu'elles ne sont pas validées."));
    return r;
}

// Works on a local list so that a declined or failed transfer leaves the links already in liens
// untouched.
void AppliquerTransfert(const TxTransfertProposition& t, QVector<TxBulle>& bulles, QVector<TxLienAssistant>& liens)
{
    QVector<TxLienAssistant> crees;
    QString note;
    bool erreur = false;
    const QString texte = xConfirmerTransfert(t, crees, note, erreur);
    bulles << Bulle(texte, erreur, note);
    if (crees.isEmpty())
        return;
    const QString droits = TxPiecesVente::CleDroits(t.Cible);
    if (SurDonneesChangees)
        SurDonneesChangees(droits);
    // Opens the record only when there is exactly one; with several, the user chooses from the
    // links, which are capped at MaxLiensAssistant although the bubble names them all.
    if (crees.size() == 1 && SurOuvrirFiche)
        SurOuvrirFiche(droits + QStringLiteral(".FICHE"), QString::number(crees[0].Id), droits);
    liens = crees.mid(0, MaxLiensAssistant);
}

// Prepares the message, then either opens the input dialog or, with no mail server set, shows the
// text to copy. A PDF that is refused or fails does not stop the e-mail: it goes on without an
// attachment, after an error bubble.
void AppliquerCourriel(const TxPropositionPiece& p, QVector<TxBulle>& bulles)
{
    TxCourriel m;
    // An invalid address is dropped rather than shown, which leaves the list empty and lets the
    // document's own contact fill it below.
    if (TxMessagerie::AdresseValide(p.Courriel.Destinataire))
        m.Destinataires = {Rogner(p.Courriel.Destinataire)};
    m.Objet = p.Courriel.Objet;
    m.Texte = p.Courriel.Texte;
    QString jointe;
    if (p.Courriel.IdPiece > 0) {
        try {
            const TxPieceVente d = TxPiecesVente::Charger(p.Courriel.IdPiece);
            if (d.Existant) {
                // The model chose the id: the PDF goes only where the user may print it.
                const QString droits = TxPiecesVente::CleDroits(d.TypePiece);
                if (Autorise(droits, dVoir) && Autorise(droits, dImprimer)) {
                    const QByteArray pdf = report::PdfDocument(TxPiecesVente::TypeEdition(d.TypePiece), d.Id, 0);
                    jointe = report::FichierCourriel(
                        xNomFichier(TxPiecesVente::LibelleType(d.TypePiece) + u' ' + d.NumeroAffiche()));
                    QFile f(jointe);
                    // Comparing the bytes written with the PDF's size also catches a partial
                    // write, such as on a full disk.
                    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(pdf) != pdf.size()) {
                        // Read before close(), which resets the device's error string.
                        const QString motif = f.errorString();
                        f.close();
                        QFile::remove(jointe);
                        // Emptied before the throw so that the handler below does not try to
                        // remove the file again.
                        jointe.clear();
                        throw EZov(motif);
                    }
                    f.close();
                    m.PiecesJointes = {jointe};
                } else {
                    bulles << Bulle(Traduire(QStringLiteral("Le PDF n'est pas joint : vous n'avez pas le droit d'imprimer ce "
                                                            "document.")),
                                    true);
                }
                if (m.Destinataires.isEmpty()) {
                    const QString contact = TxPiecesVente::CourrielDestinataire(d);
                    if (TxMessagerie::AdresseValide(contact))
                        m.Destinataires = {Rogner(contact)};
                }
            }
        } catch (const std::exception& e) {
            bulles << Bulle(
                PhraseAvecRaison(Traduire(QStringLiteral("Le PDF du document n'a pas pu être produit")), TexteException(e)), true);
            // Covers a failure after the file was written, for instance while looking up the
            // contact: the file goes, and so does its entry in the attachments.
            if (!jointe.isEmpty())
                QFile::remove(jointe);
            jointe.clear();
            m.PiecesJointes.clear();
        }
    }
    const TxReglagesMessagerie reglages = TxMessagerie::Reglages(Session().Utilisateur().Id);
    if (!reglages.Serveur.isEmpty()) {
        const bool envoye = xSaisirCourriel(reglages, m, QApplication::activeWindow());
        // On its way: the sends' panel tells when it has left, or why not.
        bulles << Bulle(envoye ? Format(Traduire(QStringLiteral("Courriel en cours d'envoi à %s : le panneau des envois dit "
                                                                "quand il est parti.")),
                                        {m.Destinataires.join(QStringLiteral(", "))})
                               : Traduire(QStringLiteral("Courriel non envoyé.")),
                        false, Traduire(QStringLiteral("Rien ne part sans vous.")));
        // Removed whether the user sent or cancelled. The branch without a mail server keeps the
        // file instead, since its bubble gives the path for the user to attach it by hand.
        if (!jointe.isEmpty())
            QFile::remove(jointe);
        return;
    }
    QString texte = Traduire(QStringLiteral("La messagerie n'est pas réglée (Paramètres ▸ Messagerie) : voici le courriel "
                                            "préparé, à copier."))
                    + Crlf + Crlf + Format(Traduire(QStringLiteral("Objet : %s")), {m.Objet}) + Crlf + Crlf + m.Texte;
    if (!jointe.isEmpty())
        texte += Crlf + Crlf + Format(Traduire(QStringLiteral("Pièce jointe préparée : %s")), {jointe});
    bulles << Bulle(texte);
}

} // namespace zov
