/*
 * Edits one e-mail in a modal window, checks it at each validation, then hands it to the
 * background send. TxPiloteCourriel lays the window out from measured text heights; its Executer
 * reads the fields into the caller's message, checks addresses, subject and settings in that
 * order, and shows the window again after a refusal. xSaisirCourriel destroys that window before
 * the send starts and leaves a callback that outlives the call, so what the callback needs is
 * copied into it. After a failure, that callback offers to open xSaisirCourriel again with the
 * same settings and notice.
 */
#include "ui/forms/Courriel.h"
#include "ui/forms/EnvoiCourriels.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QFileInfo>

namespace zov {

namespace {

TZov_Champ* Champ(QWidget* f, const char* nom, int x, int y, int w, const QString& titre, const QStringList& valeurs)
{
    auto* c = xPlacer(new TZov_Champ, f, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    // The separator is the semicolon the recipients field asks for; Executer splits the text again
    // through TxMessagerie::Adresses.
    c->SetTexte(valeurs.join(QStringLiteral(" ; ")));
    return c;
}

} // namespace

TxPiloteCourriel::TxPiloteCourriel(const TxReglagesMessagerie& reglages, const TxCourriel& c, const QString& avis)
    : FReglages(reglages)
{
    const QString compte =
        reglages.ServeurRenseigne()
            ? Format(Traduire("De : %s  -  par %s"), {reglages.De(), Rogner(reglages.Serveur)})
            : Traduire("Aucun serveur de messagerie n'est réglé (Paramètres ▸ Messagerie) : l'envoi sera refusé.");
    // Heights are measured first because the window receives its own height when it is created.
    // With hCompte at 20, y1 is 46, the message field ends at 46 + 228 + 190 = 464 and the
    // attachments start at y2 = 470.
    const int hCompte = HauteurTexte(compte, 600);
    const int y1 = hCompte + 26;
    QString pieces;
    if (c.PiecesJointes.isEmpty()) {
        pieces = Traduire("Aucune pièce jointe");
    } else {
        QStringList noms;
        for (const QString& p : c.PiecesJointes)
            noms << QFileInfo(p).fileName();
        // The names start on a line of their own, one per line and without their folder, so
        // hPieces grows with the number of attachments and pushes down all that follows.
        pieces = Format(TraduirePluriel(QStringLiteral("Pièce jointe : %s"), QStringLiteral("Pièces jointes : %s"), int(noms.size())),
                        {u'\n' + noms.join(u'\n')});
    }
    const int y2 = y1 + 424;
    const int hPieces = HauteurTexte(pieces, 600);
    const int yAvis = y2 + hPieces + 8;
    const int hAvis = avis.isEmpty() ? 0 : HauteurTexte(avis, 600);
    // An empty notice takes no room, not even its gap: with yAvis at 500 the status line starts at
    // 500, and with a notice 20 high it starts at 528. The buttons come 80 further down, the
    // status label's 72 plus 8.
    const int yStatut = yAvis + (hAvis ? hAvis + 8 : 0);
    const int yBoutons = yStatut + 80;
    FForm = CreerFenetreDialogue(Traduire("Envoyer par e-mail"), 640, yBoutons + Mesures().HauteurBouton + 16);
    QWidget* f = FForm;
    FEtiCompte = AjouterEtiquette(f, compte, 20, 16, 600, TxRoleTexte::rtFaible);
    FEtiCompte->setObjectName(QStringLiteral("Compte"));
    FChA = Champ(f, "A", 20, y1, 600, Traduire("À"), c.Destinataires);
    FChA->SetObligatoire(true);
    FChA->SetIndication(Traduire("prenom.nom@exemple.fr") + Traduire(" ; une autre..."));
    FChA->SetMessage(Traduire("Plusieurs adresses : séparées par un point-virgule"));
    FChCc = Champ(f, "Cc", 20, y1 + 76, 294, Traduire("Cc"), c.Copie);
    FChCci = Champ(f, "Cci", 326, y1 + 76, 294, Traduire("Cci"), c.CopieCachee);
    if (reglages.CopieExpediteur)
        FChCci->SetMessage(Traduire("Une copie vous est envoyée (réglage de la messagerie)"));
    FChObjet = xPlacer(new TZov_Champ, f, 20, y1 + 152, 600, 72);
    FChObjet->setObjectName(QStringLiteral("Objet"));
    FChObjet->SetTitre(Traduire("Objet"));
    FChObjet->SetLongueurMax(200);
    FChObjet->SetTexte(c.Objet);
    FMmTexte = xPlacer(new TZov_Memo, f, 20, y1 + 228, 600, 190);
    FMmTexte->setObjectName(QStringLiteral("Message"));
    FMmTexte->SetTitre(Traduire("Message"));
    FMmTexte->SetOrthographe(true);
    FMmTexte->SetTexte(c.Texte);
    FEtiPieces = AjouterEtiquette(f, pieces, 20, y2, 600, TxRoleTexte::rtFaible);
    FEtiPieces->setObjectName(QStringLiteral("Pieces"));
    // Without a notice FEtiAvis stays null, so whoever calls EtiAvis() has to test it.
    if (!avis.isEmpty()) {
        FEtiAvis = AjouterEtiquette(f, avis, 20, yAvis, 600, TxRoleTexte::rtCorps);
        FEtiAvis->setObjectName(QStringLiteral("Avis"));
        FEtiAvis->SetCouleur(Couleurs().Alerte);
    }
    FEtiStatut = xPlacer(new TZov_Etiquette, f, 20, yStatut, 600, 72);
    FEtiStatut->setObjectName(QStringLiteral("Statut"));
    FEtiStatut->SetRole(TxRoleTexte::rtCorps);
    FEtiStatut->SetMultiligne(true);
    AjouterBouton(f, Traduire("Annuler"), 350, yBoutons, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    TZov_Bouton* envoyer = AjouterBouton(f, Traduire("Envoyer"), 470, yBoutons, 150, TxGenreBouton::gbPrimaire);
    envoyer->setObjectName(QStringLiteral("Envoyer"));
    envoyer->SetModalResult(mrOk);
    FForm->SetTag(mrOk);
    // Decided once, from the recipients the message came with: one already addressed opens on its
    // subject, another on its recipients. The lambda keeps a copy, since the local is gone when
    // the window is shown.
    const bool aQuelquUn = !Rogner(FChA->Texte()).isEmpty();
    FForm->OnMontre = [this, aQuelquUn] { (aQuelquUn ? FChObjet : FChA)->Focaliser(); };
}

TxPiloteCourriel::~TxPiloteCourriel() { delete FForm; }

// Stops at the first wrong address, so a field shows one refusal at a time. An empty list passes
// unless requis is set, which is how Cc and Cci may stay blank.
bool TxPiloteCourriel::VerifierAdresses(TZov_Champ* champ, const QStringList& adresses, bool requis)
{
    if (requis && adresses.isEmpty()) {
        champ->Refuser(Traduire("Au moins un destinataire"));
        champ->Focaliser();
        return false;
    }
    for (const QString& a : adresses)
        if (!TxMessagerie::AdresseValide(a)) {
            champ->Refuser(Format(Traduire("« %s » n'est pas une adresse valide"), {a}));
            champ->Focaliser();
            return false;
        }
    champ->Accepter();
    return true;
}

bool TxPiloteCourriel::Executer(TxCourriel& courriel)
{
    DemanderAvantAbandon(FForm);
    for (;;) {
        if (MontrerModal(FForm) != mrOk)
            return false;
        // The fields are read before any check, so courriel changes even on a pass that ends in a
        // refusal. PiecesJointes is not read here and stays as the caller set it.
        courriel.Destinataires = TxMessagerie::Adresses(FChA->Texte());
        courriel.Copie = TxMessagerie::Adresses(FChCc->Texte());
        courriel.CopieCachee = TxMessagerie::Adresses(FChCci->Texte());
        courriel.Objet = Rogner(FChObjet->Texte());
        courriel.Texte = FMmTexte->Texte();
        // The || stops at the first refused field, which leaves the focus there; the fields after
        // it are checked on a later pass.
        if (!VerifierAdresses(FChA, courriel.Destinataires, true) || !VerifierAdresses(FChCc, courriel.Copie, false)
            || !VerifierAdresses(FChCci, courriel.CopieCachee, false))
            continue;
        if (courriel.Objet.isEmpty()) {
            FChObjet->Refuser(Traduire("Un objet, pour le destinataire"));
            FChObjet->Focaliser();
            continue;
        }
        FChObjet->Accepter();
        // The checks that read the dossier before the dialog closes: what
        // they refuse is corrected here.
        try {
            // Comes last, when the addresses and the subject have passed. A refusal arrives as an
            // exception, whose text goes to the status line while the loop keeps the window alive.
            TxMessagerie::Controler(FReglages, courriel);
        } catch (const std::exception& e) {
            FEtiStatut->SetCouleur(Couleurs().Danger);
            FEtiStatut->SetTexte(TexteException(e));
            continue;
        }
        return true;
    }
}

bool xSaisirCourriel(const TxReglagesMessagerie& reglages, TxCourriel& courriel, QWidget* proprietaire, const QString& avis,
                     const TxApresCourriel& apres)
{
    (void)proprietaire; // the dialog centres itself on the main window
    {
        // The inner braces destroy the pilot, and its window with it, before the send begins.
        TxPiloteCourriel pilote(reglages, courriel, avis);
        if (!pilote.Executer(courriel))
            return false;
    }
    // Off the main thread, « Arrêter » in the panel; a failure offers the
    // message again as it was typed.
    TxOptionsEnvoi o;
    o.GarderEnEchec = true;
    // The outcome comes after this function has returned, when the caller's courriel may no longer
    // exist: the callback holds copies, never references.
    const TxCourriel envoye = courriel;
    o.Fin = [reglages, envoye, avis, apres](const QVector<TxIssueCourriel>& issues) {
        // value(0) gives a default-constructed outcome if the list is empty, where an index would
        // read out of range.
        const TxIssueCourriel issue = issues.value(0);
        if (apres)
            apres(issue);
        if (issue.Envoye)
            return TxSuiteEnvoi();
        // The run's copies of the attachments: the caller's own may be gone.
        TxCourriel c = envoye;
        c.PiecesJointes = issue.Pieces;
        // The action keeps its own copies, as it runs after this callback has returned. Captures
        // are const inside it and xSaisirCourriel writes into its message, hence the local repris.
        // The same apres is passed on, so it is called again with the outcome of the new attempt.
        return TxSuiteEnvoi{Traduire("Reprendre le message"), [reglages, c, avis, apres] {
                                TxCourriel repris = c;
                                xSaisirCourriel(reglages, repris, nullptr, avis, apres);
                            }};
    };
    xEnvoyerCourriels(Traduire("Envoi du courriel"), {{reglages, courriel, courriel.Objet}}, o);
    return true;
}

} // namespace zov
