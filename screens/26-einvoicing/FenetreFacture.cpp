// The e-invoice window of one document: the issuing face until a live file
// exists, then the follow-up face. Each button ends the modal loop with its
// code; the action runs once the window is freed, then the next pass reads
// everything again.
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Interne.h"
#include "screens/26-einvoicing/ReglagesPlateforme.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "einvoice/EvenementsFe.h"
#include "platform/rtl/FichiersPartages.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Fichier.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace zov {

namespace {

// Takes one document through issuing, sending or saving, and follow-up. Each turn gathers its data
// in a TxPasse, and the last stored file decides the face: if it exists and is not rejected the
// follow-up is shown, otherwise the issuing face, so a rejection makes issuing possible again.
// Only the chosen format, the result and the first-turn flag outlive a turn; the result is set
// once something changed and is not cleared again. The right named here is asked for viewing on
// entry and for validating before issuing, sending, marking, adding a status or declaring a
// receipt.
const QString CleFe = QStringLiteral("VENTES.FACTURE_ELECTRONIQUE");

// These values link the buttons to the switch in xOuvrirFactureElectronique. cFermer has no case
// there: it falls into the default, which ends the loop. A new button therefore needs both a code
// here and a case there, or clicking it closes the window.
enum : int {
    cFermer = 2,
    cEmettre = 100,
    cEnregistrer = 101,
    cMarquer = 102,
    cStatut = 103,
    cPlateforme = 104,
    cControler = 105,
    cEnvoyer = 106,
    cRelever = 107,
    cEncaisser = 108,
};

// The button does no work itself: its code becomes the result of MontrerModal, and the loop acts
// on it.
TZov_Bouton* Bouton(QWidget* f, const QString& libelle, int x, int y, int largeur, TxGenreBouton genre, int code,
                    const char* nom)
{
    TZov_Bouton* b = AjouterBouton(f, libelle, x, y, largeur, genre);
    b->SetModalResult(code);
    b->setObjectName(QLatin1String(nom));
    return b;
}

TZov_Memo* Memo(QWidget* f, const QString& titre, const QString& texte, int x, int y, int l, int h, const char* nom)
{
    auto* m = new TZov_Memo(f);
    m->setObjectName(QLatin1String(nom));
    m->SetTitre(titre);
    m->SetTexte(texte);
    m->SetLectureSeule(true);
    xPlacer(m, f, x, y, l, h);
    return m;
}

TZov_Etiquette* Etiquette(QWidget* f, const QString& texte, int x, int y, int l, TxRoleTexte role, const char* nom)
{
    TZov_Etiquette* e = AjouterEtiquette(f, texte, x, y, l, role);
    e->setObjectName(QLatin1String(nom));
    return e;
}

// What one pass reads.
struct TxPasse {
    TxReglagesPlateforme Reglages;
    // The order counts: the last entry is taken as the document's current file, and the history
    // shows the whole list.
    QVector<TxFluxFacture> Flux;
    TxPreparationFacture Preparation;
    // True when the document carries a validation date, with or without an issued file. It changes
    // the explanation and the confirmation text, not what can be done.
    bool Validee = false;
    TxFluxFacture Vivant; // Id 0: none
    // Why the automatic collection of statuses failed, empty otherwise. It is shown under the
    // summary, so a platform that does not answer does not keep the window from opening.
    QString Note;
};

QString Entete(const TxFacture& m)
{
    return Format(Traduire("%s %s du %s, %s, %s TTC."),
                  {LibelleGenreFacture(m.TypeCode), m.Numero, JourFe(m.DateEmission), m.Acheteur.Nom, MontantFe(m.TotalTtc)});
}

QString TexteControle(const TxPreparationFacture& p)
{
    QString t;
    for (const QString& b : p.Bloquants)
        t += QStringLiteral("• ") + b + Crlf;
    if (!p.Remarques.isEmpty()) {
        // The blank line separates remarks from blocking points, so it is added only when there
        // are some of both. One of each gives a bullet, a blank line, the heading and a bullet.
        if (!t.isEmpty())
            t += Crlf;
        t += Traduire("Remarques, qui n'empêchent pas l'envoi :") + Crlf;
        for (const QString& r : p.Remarques)
            t += QStringLiteral("• ") + r + Crlf;
    }
    return t.isEmpty() ? Traduire("Rien à signaler.") : t;
}

// Two conditions give four texts. The validated cases return first, so the last two can announce
// that issuing also validates the document and makes it final.
QString Explication(bool validee, const TxReglagesPlateforme& r)
{
    if (validee && r.EnvoieParApi())
        return Format(Traduire("Le document est déjà validé. Le fichier émis est gardé tel quel, dix ans, et remis aussitôt à %s, "
                               "qui le dépose."),
                      {r.NomPlateforme()});
    if (validee)
        return Traduire("Le document est déjà validé. Le fichier émis est gardé tel quel, dix ans ; vous l'enregistrez ensuite "
                        "pour le déposer sur le portail de votre plateforme.");
    if (r.EnvoieParApi())
        return Format(Traduire("Émettre valide la facture : elle ne se modifiera plus et ne se supprimera plus, une erreur se "
                               "corrigera par un avoir. Le fichier est gardé tel quel, dix ans, et remis aussitôt à %s, qui le "
                               "dépose."),
                      {r.NomPlateforme()});
    return Traduire("Émettre valide la facture : elle ne se modifiera plus et ne se supprimera plus, une erreur se corrigera par "
                    "un avoir. Le fichier est gardé tel quel, dix ans ; vous l'enregistrez ensuite pour le déposer sur le "
                    "portail de votre plateforme.");
}

void FaceSuivi(QWidget* f, const TxPasse& p)
{
    const TxFluxFacture& v = p.Vivant;
    QString resume = ResumeFlux(v, p.Reglages);
    if (!p.Note.isEmpty())
        resume += Crlf + Traduire("La relève des statuts a échoué : ") + p.Note;
    Etiquette(f, resume, 20, 48, 720, TxRoleTexte::rtCorps, "EtiResume");
    Memo(f, Traduire("Historique"), HistoriqueFlux(p.Flux), 20, 160, 720, 320, "MmHistorique");
    Bouton(f, Traduire("Fermer"), 20, 516, 110, TxGenreBouton::gbSecondaire, cFermer, "BtnFermer");
    // The file's own platform decides the buttons, not the present settings, so a file issued by
    // hand keeps its manual follow-up after the folder moves to another platform.
    const bool manuel = v.Plateforme == QLatin1String("MANUEL");
    if (!manuel && v.EstEnvoye()) {
        TZov_Bouton* b = Bouton(f, Traduire("Déclarer un encaissement…"), 190, 516, 170, TxGenreBouton::gbSecondaire,
                                cEncaisser, "BtnEncaisser");
        // Receipts go only to the platform that holds the file, hence the comparison with the
        // current settings. Types 381 and 503 are excluded. The rest is tested last, so it is read
        // only for files that pass the other tests; an unreadable rest counts as 0 and hides the
        // button.
        b->setVisible(p.Reglages.SaitEncaisser() && v.Plateforme == p.Reglages.Code && v.TypeCode != QLatin1String("381")
                      && v.TypeCode != QLatin1String("503") && ResteAEncaisserSur(v.Id) > Monnaie());
        Bouton(f, Traduire("Relever les statuts"), 370, 516, 170, TxGenreBouton::gbSecondaire, cRelever, "BtnRelever");
        Bouton(f, Traduire("Enregistrer le fichier…"), 550, 516, 190, TxGenreBouton::gbPrimaire, cEnregistrer,
               "BtnEnregistrer");
    } else if (!manuel) {
        // This is the state left when a file was issued but its sending failed. The stored file
        // can be sent again from here without a new issue.
        Bouton(f, Traduire("Enregistrer le fichier…"), 380, 516, 180, TxGenreBouton::gbSecondaire, cEnregistrer,
               "BtnEnregistrer");
        Bouton(f, Traduire("Envoyer à la plateforme"), 570, 516, 170, TxGenreBouton::gbPrimaire, cEnvoyer, "BtnEnvoyer");
    } else {
        Bouton(f, Traduire("Ajouter un statut…"), 200, 516, 170, TxGenreBouton::gbSecondaire, cStatut, "BtnStatut");
        TZov_Bouton* b =
            Bouton(f, Traduire("Marquer « Déposée »"), 380, 516, 170, TxGenreBouton::gbSecondaire, cMarquer, "BtnMarquer");
        // Once a deposit date exists the button is hidden, while other statuses can still be
        // added.
        b->setVisible(v.DeposeLe.EstVide());
        Bouton(f, Traduire("Enregistrer le fichier…"), 560, 516, 180, TxGenreBouton::gbPrimaire, cEnregistrer,
               "BtnEnregistrer");
    }
}

// Returns the format list so that the caller can read the choice after the modal loop, while the
// window still exists.
TZov_ListeDeroulante* FaceEmission(QWidget* f, const TxPasse& p, TxFormatFacture format)
{
    const TxPreparationFacture& prep = p.Preparation;
    // With no file at all, an empty record stands in; its Id of 0 fails the test below, and the
    // text becomes "not yet issued".
    const TxFluxFacture dernier = p.Flux.isEmpty() ? TxFluxFacture() : p.Flux.last();
    QString etat;
    // A document taken over from other software comes first, whatever its files say; then a
    // rejected last file, then the plain case.
    if (!prep.RepriseDe.isEmpty())
        etat = Format(Traduire("Document repris du logiciel %s."), {prep.RepriseDe});
    else if (dernier.Id >= 1 && dernier.EstRejete())
        etat = Format(Traduire("Le fichier émis le %s a été refusé par la plateforme : la facture peut partir à nouveau, une "
                               "fois corrigé ce qui l'a fait refuser."),
                      {JourFe(dernier.CreeLe)});
    else
        etat = Traduire("Pas encore émise.");
    etat += u' ' + Format(Traduire("Plateforme du dossier : %s."), {p.Reglages.EnClair()});
    Etiquette(f, etat, 20, 48, 720, TxRoleTexte::rtCorps, "EtiEtat");

    TZov_Etiquette* verdict = nullptr;
    if (prep.PeutPartir()) {
        verdict = Etiquette(f, Traduire("Elle peut partir."), 20, 88, 720, TxRoleTexte::rtTitre, "EtiVerdict");
        // Green for ready and red for blocked. The taken-over document between them keeps the
        // default colour, since the user has nothing to correct.
        verdict->SetCouleur(Couleurs().Succes);
    } else if (!prep.RepriseDe.isEmpty()) {
        verdict = Etiquette(f, Traduire("Elle ne part pas en facture électronique."), 20, 88, 720, TxRoleTexte::rtTitre,
                            "EtiVerdict");
    } else {
        verdict = Etiquette(f, Traduire("Elle ne peut pas partir : à corriger d'abord."), 20, 88, 720, TxRoleTexte::rtTitre,
                            "EtiVerdict");
        verdict->SetCouleur(Couleurs().Danger);
    }
    Memo(f, Traduire("Ce que dit le contrôle"), TexteControle(prep), 20, 120, 720, 246, "MmControle");

    auto* liste = new TZov_ListeDeroulante(f);
    liste->setObjectName(QStringLiteral("LsFormat"));
    liste->SetTitre(Traduire("Format du fichier"));
    liste->SetAvecVide(false);
    liste->SetAvecCode(false);
    // Factur-X needs the installed print hook to make its PDF, so it is offered only when there is
    // one.
    if (FabriqueFacturX())
        liste->Ajouter(QStringLiteral("FACTURX"), Traduire("Factur-X, le PDF de la facture qui porte le CII : recommandé"));
    liste->Ajouter(QStringLiteral("CII"), Traduire("CII seul : le XML, sans PDF"));
    liste->Ajouter(QStringLiteral("UBL"), Traduire("UBL, la syntaxe du réseau Peppol"));
    // The starting format follows the same hook test in xOuvrirFactureElectronique, so the value
    // set here is among the entries just added.
    liste->SetValeur(TxFluxFactures::CodeFormat(format));
    xPlacer(liste, f, 20, 380, 420, 55);

    Etiquette(f, Explication(p.Validee, p.Reglages), 20, 446, 720, TxRoleTexte::rtFaible, "EtiExplication");
    Bouton(f, Traduire("Fermer"), 20, 516, 110, TxGenreBouton::gbSecondaire, cFermer, "BtnFermer");
    // Offered even when blocking points remain: only the issue button below is disabled by them.
    if (p.Reglages.EstApi() && p.Reglages.SaitControler())
        Bouton(f, Format(Traduire("Contrôler chez %s"), {p.Reglages.NomPlateforme()}), 340, 516, 210,
               TxGenreBouton::gbSecondaire, cControler, "BtnControler");
    TZov_Bouton* emettre =
        Bouton(f, p.Reglages.EnvoieParApi() ? Traduire("Émettre et envoyer…") : Traduire("Émettre…"), 560, 516, 180,
               TxGenreBouton::gbPrimaire, cEmettre, "BtnEmettre");
    emettre->setEnabled(prep.PeutPartir());
    return liste;
}

// The way back from CodeFormat. An empty or unknown code gives CII, which needs no print hook.
TxFormatFacture FormatDeCode(const QString& code)
{
    if (code == QLatin1String("UBL"))
        return TxFormatFacture::ffUBL;
    if (code == QLatin1String("FACTURX"))
        return TxFormatFacture::ffFacturX;
    return TxFormatFacture::ffCII;
}

// Runs the action; false when an exception must end the window.
void Emettre(qint64 idPiece, const TxPasse& p, TxFormatFacture format, bool& resultat)
{
    if (!ExigerDroit(CleFe, dValider))
        return;
    const TxFacture& m = p.Preparation.Facture;
    const QString genre = GenreFactureDansLaPhrase(m.TypeCode);
    const QString code = NomFormatFacture(TxFluxFactures::CodeFormat(format));
    QString question = p.Reglages.EnvoieParApi()
        ? Format(Traduire("Émettre %s %s en %s et l'envoyer à %s (%s) ?"),
                 {genre, m.Numero, code, p.Reglages.NomPlateforme(), p.Reglages.EnClair()})
        : Format(Traduire("Émettre %s %s en %s ?"), {genre, m.Numero, code});
    question += Crlf + Crlf + TxFluxFactures::TexteConfirmation(m.TypeCode, p.Validee);
    if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
        return;
    try {
        if (p.Reglages.EnvoieParApi()) {
            // The file is stored under the platform's code first, then sent. The result is set
            // between the two because the file exists even if sending then fails, and the caller
            // must reload in that case too.
            const int32_t id = TxFluxFactures::Emettre(idPiece, format, p.Reglages.Code);
            resultat = true;
            TxFluxFactures::Envoyer(id);
            // Collects statuses at once, so the next pass can already show the platform's first
            // answer.
            TxFluxFactures::Relever();
        } else {
            // This code is what the follow-up face tests to show the manual buttons.
            TxFluxFactures::Emettre(idPiece, format, QStringLiteral("MANUEL"));
            resultat = true;
            // The file is read back as stored, then offered for saving. If the user cancels the
            // save, the issue stands and the follow-up face offers the saving again.
            xEnregistrerFichierFlux(TxFluxFactures::Dernier(idPiece));
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'émission"), ObjetFacture(m.TypeCode).Suivi(m.Numero)));
    }
}

// Keeps a failed action from leaving the loop: the error is shown with the given sentence, and the
// next pass displays the state as it then is.
void Guarde(const QString& echec, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        MontrerException(e, {}, echec);
    }
}

} // namespace

void EcrireFichierEntier(const QString& chemin, const QByteArray& octets)
{
    QString raison;
    // Turns the returned failure into an exception carrying path and reason, so callers need no
    // test of their own.
    if (!EcrireFichierPartage(chemin, octets, raison))
        throw EZov(Format(Traduire("Le fichier %s ne s'écrit pas : %s"), {chemin, raison}));
}

void xEnregistrerFichierFlux(const TxFluxFacture& flux)
{
    // These are the bytes kept when the file was issued, not a new build, so a copy saved later
    // has the same content.
    const QByteArray octets = TxFluxFactures::Fichier(flux.Id);
    // Formats other than Factur-X are plain XML, so this one test settles both the filter and the
    // extension.
    const bool facturX = flux.Format.compare(QLatin1String("FACTURX"), Qt::CaseInsensitive) == 0;
    const QString filtre = facturX ? Traduire("Facture électronique Factur-X (*.pdf)") : Traduire("Facture électronique (*.xml)");
    QString chemin;
    int index = 0;
    if (!DemanderFichierExport(nullptr, Traduire("Enregistrer le fichier de la facture électronique"), filtre,
                               TxFluxFactures::NomExport(flux), chemin, index))
        return;
    // An extension is added only when the name has none: "F-102" becomes "F-102.pdf" for Factur-X,
    // and a typed extension is kept.
    if (QFileInfo(chemin).suffix().isEmpty())
        chemin += facturX ? QStringLiteral(".pdf") : QStringLiteral(".xml");
    // Tested before writing, so the user is told which folder is missing. Like a failed write,
    // this leaves by exception and is shown by Guarde or by Emettre.
    if (!QFileInfo(chemin).absoluteDir().exists())
        throw EZov(Format(Traduire("Le dossier %s n'existe pas."), {QFileInfo(chemin).absolutePath()}));
    EcrireFichierEntier(chemin, octets);
    QString message = Format(Traduire("Le fichier est enregistré : %s"), {chemin});
    if (flux.Plateforme == QLatin1String("MANUEL"))
        message += Crlf + Crlf
            + Traduire("Déposez-le sur le portail de votre plateforme, puis revenez marquer la facture « Déposée ».");
    Informer(TxPhrase::DuProgramme(message));
}

bool xOuvrirFactureElectronique(qint64 idPiece, const QString& cle)
{
    if (!ExigerDroit(CleFe, dVoir))
        return false;
    // Declared outside the loop so that the user's choice survives the rebuilding of the window.
    TxFormatFacture format = FabriqueFacturX() ? TxFormatFacture::ffFacturX : TxFormatFacture::ffCII;
    bool resultat = false, premier = true;
    for (;;) {
        TxPasse p;
        try {
            p.Reglages = TxPlateformes::Lire();
            // Statuses are collected automatically on the first pass only, and only for a file
            // already sent; otherwise each return from an action would wait for the platform. The
            // inner try keeps a failure there from being taken for a failed reading.
            if (premier && p.Reglages.EstApi() && TxFluxFactures::Dernier(idPiece).EstEnvoye()) {
                try {
                    if (TxFluxFactures::Relever() > 0)
                        resultat = true;
                } catch (const std::exception& e) {
                    p.Note = TexteException(e);
                }
            }
            premier = false;
            // Read after the collection above, so that statuses just received are part of what the
            // window shows.
            p.Flux = TxFluxFactures::DuDocument(idPiece);
            p.Preparation = TxFluxFactures::Preparer(idPiece);
            // A missing date comes back as the empty default and means not validated.
            p.Validee = !Connexion()
                             .ScalaireChaine(QStringLiteral("SELECT VALIDEE_LE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                             {QVariant::fromValue<qlonglong>(idPiece)}, {})
                             .isEmpty();
            // A rejected last file leaves Vivant at Id 0, which brings back the issuing face.
            if (!p.Flux.isEmpty() && p.Flux.last().Id >= 1 && !p.Flux.last().EstRejete())
                p.Vivant = p.Flux.last();
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::La(Traduire("facture électronique"))));
            // A failed reading ends the window, but changes made in earlier passes are still
            // reported.
            return resultat;
        }

        std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(
            Format(Traduire("Facture électronique : %s"), {p.Preparation.Facture.Numero}), 760, 580));
        f->setObjectName(QStringLiteral("FenetreFactureElectronique"));
        Etiquette(f.get(), Entete(p.Preparation.Facture), 20, 12, 540, TxRoleTexte::rtTitre, "EtiEntete");
        Bouton(f.get(), Traduire("Plateforme…"), 580, 10, 160, TxGenreBouton::gbDiscret, cPlateforme, "BtnPlateforme");
        TZov_ListeDeroulante* liste = nullptr;
        if (p.Vivant.Id > 0)
            FaceSuivi(f.get(), p);
        else
            liste = FaceEmission(f.get(), p, format);
        const int code = MontrerModal(f.get());
        // The list dies with the window, so its value is read before the reset. The follow-up face
        // has no list, and the format then stays as it was.
        if (liste)
            format = FormatDeCode(liste->Valeur());
        f.reset();

        switch (code) {
        case cEmettre:
            // Not wrapped in Guarde, because Emettre shows its own errors and names the document
            // in them.
            Emettre(idPiece, p, format, resultat);
            break;
        case cEnregistrer:
            // Only the follow-up face has this button, so Vivant is filled. Saving a copy changes
            // nothing in the document, so the result is left alone and no validating right is
            // asked.
            Guarde(EchecDe(Traduire("L'enregistrement"), TxObjet::Le(Traduire("fichier de la facture"))),
                   [&] { xEnregistrerFichierFlux(p.Vivant); });
            break;
        case cMarquer:
            if (ExigerDroit(CleFe, dValider)
                && Confirmer(Format(Traduire("Marquer %s déposée sur le portail de la plateforme, maintenant ?"), {p.Vivant.Numero}),
                             {}, TxGenreBouton::gbDanger))
                Guarde(EchecDe(Traduire("Le marquage"), TxObjet::La(Format(Traduire("facture %s"), {p.Vivant.Numero}))), [&] {
                    Connexion().DansTransaction([&] {
                        // The same entry as a status typed by hand, with code 200, the present
                        // time, and neither reason nor amount.
                        TxFluxFactures::AjouterStatut(p.Vivant.Id, 200, DateHeure::Maintenant(), {}, {},
                                                      QStringLiteral("UTILISATEUR"));
                    });
                    // Placed after the transaction, so an exception in it skips this line and no
                    // change is reported.
                    resultat = true;
                });
            break;
        case cStatut:
            if (ExigerDroit(CleFe, dValider) && xAjouterStatut(p.Vivant))
                resultat = true;
            break;
        case cPlateforme:
            // The settings are read again on the next pass, which adapts the buttons. They are not
            // the document's state, so the result stays unchanged.
            xReglerPlateforme(cle);
            break;
        case cControler:
            Guarde(EchecDe(Traduire("Le contrôle"), TxObjet::La(Traduire("facture chez la plateforme"))),
                   [&] { xControlerChezPlateforme(idPiece, p.Preparation, format); });
            break;
        case cEnvoyer:
            if (ExigerDroit(CleFe, dValider))
                Guarde(EchecDe(Traduire("L'envoi"), TxObjet::La(Format(Traduire("facture %s"), {p.Vivant.Numero}))), [&] {
                    TxFluxFactures::Envoyer(p.Vivant.Id);
                    // Set before the statuses are collected: if only the collection fails, the
                    // file has still been sent and the caller must reload.
                    resultat = true;
                    TxFluxFactures::Relever();
                });
            break;
        case cRelever:
            Guarde(EchecDe(Traduire("Le relevé"), TxObjet::Les(Traduire("statuts"))), [&] {
                // A collection that brings nothing new is not reported as a change.
                if (TxFluxFactures::Relever() > 0)
                    resultat = true;
            });
            break;
        case cEncaisser:
            if (ExigerDroit(CleFe, dValider) && xEncaisserFacture(p.Vivant, p.Reglages))
                resultat = true;
            break;
        default:
            return resultat;
        }
    }
}

} // namespace zov
