// The checks before a save, the save itself (draft, numbered, touched up,
// deposit invoice with its payment) and what follows it.
#include "ui/editor/Editeur.h"
#include "ui/editor/BandeVehicules.h"
#include "ui/editor/SuppressionPiece.h"
#include "ui/editor/ReglesEditeur.h"
#include "core/RechercheEnregistrement.h"

#include "core/Connexion.h"
#include "core/Reconnexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Technique.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/ExonerationsPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/OrdreNumeros.h"
#include "data/documents/RetouchesPiece.h"
#include "data/payments/Releves.h"
#include "data/reference/FormatMonnaie.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/forms/ClesFiche.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"

#include <QDate>
#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTimer>

namespace zov {

namespace {

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Takes off trailing blanks and line breaks only: the indentation of a note's first line is kept,
// which Rogner would not promise.
QString SansBlancsADroite(QString t)
{
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

} // namespace

// Runs the checks in order and stops at the first refusal, or at the first question answered by a
// cancel. It reads the fields directly, as FPiece receives most of them only later, in
// LireFormulaire.
bool TxVueFicheDevis::Valider()
{
    // The sheet's pending cell first, once the document may still change.
    if (FPiece.Modifiable() && FRegle.EstNul() && !EnRetouche(FPiece, Consultation()) && !ValiderCelluleEnCours())
        return false;
    TxEtatControle e;
    e.Modifiable = FPiece.Modifiable();
    e.Retouche = EnRetouche(FPiece, Consultation());
    e.Regle = !FRegle.EstNul();
    // A transfer has no customer to choose here: having at least one vehicle stands for it.
    e.TiersChoisi = FPiece.EstCession() ? !FPiece.Vehicules.isEmpty() : LsClient->DonneeCourante() >= 1;
    e.Date = DtDate->Valeur();
    e.Validite = DtValidite->Valeur();
    e.Livraison = DtLivraison->Valeur();
    bool retouche = false;
    const TxRefusControle refus = PremierRefus(FPiece, e, retouche);
    // A touch-up changes neither amounts nor number, so none of the later checks or questions
    // apply to it.
    if (retouche)
        return true;
    if (!refus.Phrase.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(refus.Phrase));
        switch (refus.Champ) {
        case TxChampControle::ccTiers: LsClient->Focaliser(); break;
        case TxChampControle::ccDate: DtDate->Focaliser(); break;
        case TxChampControle::ccValidite: DtValidite->Focaliser(); break;
        case TxChampControle::ccLivraison: DtLivraison->Focaliser(); break;
        case TxChampControle::ccAucun: break;
        }
        return false;
    }
    if (!LireReparation())
        return false;
    if (!ControlerEcheancier())
        return false;
    // A cancellation chosen in the follow-up list is confirmed.
    const bool suiviAnnulable = FPiece.EstCommande() || FPiece.EstLivraison() || FPiece.EstRetour();
    // Asked only on the move to ANNULE: the list is compared with the follow-up held in FPiece, so
    // saving a document already cancelled does not ask again.
    if (FPiece.Existant && !FPiece.EstBrouillon() && suiviAnnulable
        && LsSuivi->Valeur().compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0
        && Rogner(FPiece.Suivi).compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) != 0
        && !Confirmer(TxPhrase::DuProgramme(xTexteAnnulation(FPiece)), {}, TxGenreBouton::gbDanger))
        return false;
    // Numbering date.
    const DateHeure aujourdhui = DateHeure::Aujourdhui();
    // Settles the date a draft will be numbered with. Keeping it as a draft skips all of this.
    if (FPiece.EstBrouillon() && !FGarderBrouillon) {
        // An invoice is never numbered before the last one of its series.
        TxPiecesVente::TxDernierNumero dernier;
        if (TxPiecesVente::NumerosChronologiques(FPiece.TypePiece)) {
            try {
                // The document's own id is passed along when it exists, 0 for one never saved. A
                // failed read stops the save, since the order of the series could not be checked.
                dernier = TxPiecesVente::DernierNumerote(FPiece.TypePiece, FPiece.Existant ? FPiece.Id : 0);
            } catch (const std::exception& e) {
                MontrerEchecEnregistrement(e,
                                           EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("dernier numéro de la série"))));
                return false;
            }
        }
        // An empty number means the type has no chronological rule, or no number was found; the
        // date is then free.
        const bool apres = !dernier.Numero.isEmpty() && DtDate->Valeur().SansHeure() < dernier.Date;
        // Today is no way out either. With the last number dated 12/03 and the document 10/03, the
        // save is refused on 11/03, while on 15/03 today's date is offered.
        if (apres && aujourdhui < dernier.Date) {
            Alerter(TxPhrase::DuProgramme(TexteNumerotationAttendue(FPiece.TypePiece, dernier.Numero, Jour(dernier.Date))));
            DtDate->Focaliser();
            return false;
        }
        // 0 means take today's date, 1 means keep the document's. Starting at 1 leaves the date
        // alone when neither question is asked.
        int r = 1;
        if (apres) {
            // Its own date would number it out of order: only today's is offered.
            r = ChoisirParmi(TxPhrase::DuProgramme(QuestionDateAvantDernier(FPiece.TypePiece, Jour(DtDate->Valeur()), dernier.Numero,
                                                      Jour(dernier.Date), Jour(aujourdhui))
                                 + QStringLiteral("\r\n\r\n") + Traduire("Oui : la date du jour. Annuler : ne pas enregistrer.")),
                             {Traduire("Oui"), Traduire("Annuler")}, TxGenreDialogue::gdQuestion, {}, 0);
            // This dialogue has two answers, so 1 is Annuler here, whereas it is Non in the next
            // one.
            if (r != 0)
                return false;
        } else if (DtDate->Valeur().SansHeure() != aujourdhui) {
            // The text explains the three answers: exactly "Oui", "Non", "Annuler".
            r = ChoisirParmi(
                TxPhrase::DuProgramme(QuestionDateNumerotation(FPiece.TypePiece, Jour(DtDate->Valeur()), Jour(aujourdhui))
                    + QStringLiteral("\r\n\r\n")
                    + Traduire("Oui : la date du jour. Non : garder cette date. Annuler : ne pas enregistrer.")),
                {Traduire("Oui"), Traduire("Non"), Traduire("Annuler")}, TxGenreDialogue::gdQuestion, {}, 0);
            if (r != 0 && r != 1)
                return false;
        }
        if (r == 0) {
            // The old date is read before the field changes; the delivery date is compared with it
            // just below.
            const DateHeure avant = DtDate->Valeur();
            DtDate->SetValeur(aujourdhui);
            // A delivery date that followed the document date follows it still.
            if ((FPiece.EstLivraison() || FPiece.EstCommande()) && DtLivraison->Valeur().SansHeure() == avant.SansHeure())
                DtLivraison->SetValeur(aujourdhui);
            // So do the due dates while nothing is paid.
            RecalculerEcheances(true);
        }
    }
    // Comes after the date is settled, because the packages are checked at the date in the field.
    if (!ControlerForfaits())
        return false;
    if (!ControlerExonerations())
        return false;
    return AvertirEncours();
}

// Works on a copy, so the exemption rules applied for the test do not reach FPiece. The third
// party comes from the list, as the form has not been read yet.
bool TxVueFicheDevis::ControlerExonerations()
{
    if (FPiece.EstAchat())
        return true;
    TxPieceVente p = FPiece;
    p.IdTiers = LsClient->DonneeCourante();
    QStringList manques;
    try {
        // As the save will have it.
        TxPiecesVente::AppliquerFranchise(p);
        manques = TxPiecesVente::FondementsManquants(p);
    } catch (const std::exception& e) {
        MontrerEchecEnregistrement(e, EchecDe(Traduire("Le contrôle"), TxObjet::Les(Traduire("exonérations de TVA"))));
        return false;
    }
    if (manques.isEmpty())
        return true;
    // A document that has a number, or is about to get one, is blocked when the grounds are
    // compulsory. Otherwise, as for a draft, the user is warned and may save anyway.
    const bool numerote = NumeroteEnEnregistrant() || (!FPiece.EstBrouillon() && !Rogner(FPiece.Numero).isEmpty());
    if (numerote && TxPiecesVente::FondementsExiges(p)) {
        Alerter(TxPhrase::DuProgramme(manques.join(QStringLiteral("\r\n"))));
        return false;
    }
    return Confirmer(TxPhrase::DuProgramme(manques.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + Traduire("Enregistrer quand même ?")), {}, TxGenreBouton::gbPrimaire);
}

// Warns without ever blocking by itself: the user may confirm. A check that fails to run does stop
// the save.
bool TxVueFicheDevis::ControlerForfaits()
{
    if (FPiece.EstAchat())
        return true;
    QVector<int32_t> ids;
    // Keeps catalogue items at the top level. Lines under a parent and those marked NonCompris are
    // left out, as are items without an id.
    for (const TxLigneVente& l : FPiece.Lignes)
        if (l.EstArticle() && l.IdArticle >= 1 && l.OrdreParent == 0 && !l.NonCompris)
            ids.push_back(l.IdArticle);
    if (ids.isEmpty())
        return true;
    QStringList marques, modeles;
    // Make and model are added together, so the same index in both lists is the same vehicle.
    for (const TxVehiculeDePiece& v : FBandeVehicules->Lire()) {
        marques << v.Marque;
        modeles << v.Modele;
    }
    QStringList avis;
    try {
        avis = AvertissementsForfaits(ids, DtDate->Valeur(), marques, modeles);
    } catch (const std::exception& e) {
        MontrerEchecEnregistrement(e, EchecDe(Traduire("Le contrôle"), TxObjet::Les(Traduire("forfaits"))));
        return false;
    }
    if (avis.isEmpty())
        return true;
    return Confirmer(TxPhrase::DuProgramme(avis.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + Traduire("Enregistrer quand même ?")), {}, TxGenreBouton::gbPrimaire);
}

// Copies the fields into FPiece just before the write. Fields that do not apply to the type are
// either cleared or left as they were, as noted below.
void TxVueFicheDevis::LireFormulaire()
{
    FPiece.IdTiers = LsClient->DonneeCourante();
    FPiece.DatePiece = DtDate->Valeur();
    // Any document other than a quote loses its validity date here, whereas the delivery date of
    // other types is left untouched.
    FPiece.DateValidite = FPiece.EstDevis() ? DtValidite->Valeur() : DateHeure();
    if (FPiece.EstCommande() || FPiece.EstLivraison())
        FPiece.DateLivraison = DtLivraison->Valeur();
    if (FPiece.EstAvoir())
        FPiece.NatureAvoir = LsNature->Valeur();
    // One field serves both sides: the supplier's reference on a purchase, the customer's on a
    // sale.
    if (FPiece.EstAchat()) {
        FPiece.ReferenceFournisseur = Rogner(ChReference->Texte());
        FPiece.DateDocumentFournisseur = DtDocument->Valeur();
    } else {
        FPiece.ReferenceClient = Rogner(ChReference->Texte());
    }
    FPiece.Objet = Rogner(ChObjet->Texte());
    LireAdresses();
    LireConditions();
    FPiece.Note = SansBlancsADroite(MeNote->Texte());
    // An empty list does not erase the follow-up already held.
    if (!Rogner(LsSuivi->Valeur()).isEmpty())
        FPiece.Suivi = LsSuivi->Valeur();
    FPiece.SuiviNote = Rogner(MeSuiviNote->Texte());
    LireBandeVehicules();
    // The result is not tested here: Valider makes the same call and stops on false.
    LireReparation();
    LireFeuille();
    RangerSections({}, false);
}

// Returns the id as text, or an empty string when the user gave up on the way.
QString TxVueFicheDevis::Ecrire()
{
    // A document closed to changes takes only its note, addresses, representative, carrier and
    // binder; the rest of the form is not read.
    if (!FPiece.Modifiable() && EnRetouche(FPiece, Consultation())) {
        FPiece.Note = SansBlancsADroite(MeNote->Texte());
        // The data layer keeps the stored addresses of an invoice issued electronically.
        LireAdresses();
        // The lists can give a negative value when nothing is chosen; it is stored as 0.
        FPiece.IdRepresentant = std::max(0, LsRepresentant->DonneeCourante());
        FPiece.IdTransporteur = std::max(0, LsTransporteur->DonneeCourante());
        FPiece.IdClasseur = std::max(0, LsClasseur->DonneeCourante());
        TxPiecesVente::Retoucher(FPiece);
        MajEtatControles();
        return QString::number(FPiece.Id);
    }
    LireFormulaire();
    // A line typed while the server was away has its VAT code now, shown.
    ReprendreTvaManquantes();
    bool numeroter = FPiece.EstBrouillon() && !FGarderBrouillon;
    // The hook may question the year before a number is given: 0 goes on, 1 saves as a draft
    // instead, 2 gives up with nothing written. Without the right to number it is not asked, since
    // EcrireDocument will refuse.
    if (numeroter && Autorise(Cle(), dValider)) {
        const int r = SurConfirmerAnneeNumerotation ? SurConfirmerAnneeNumerotation(FPiece.TypePiece, FPiece.DatePiece) : 0;
        if (r == 1)
            numeroter = false;
        else if (r == 2)
            return {};
    }
    // A failure goes, as it was raised, to the form's save, which names it
    // (and waits on a lost answer); a conflict lets it offer to reload.
    FPiece.CleEnregistrement = CleDEnregistrement();
    return EcrireDocument(numeroter);
}

QString TxVueFicheDevis::EcrireDocument(bool numeroter)
{
    // Thrown rather than shown, so the refusal takes the same path as any failed save.
    if (numeroter && !Autorise(Cle(), dValider))
        throw EZov(Traduire("Vous n'avez pas le droit de numéroter ce document : Garder en brouillon, en bas, "
                            "l'enregistre sans numéro."));
    // The boolean is not needed: the id stays empty when the user gives up, and that empty text is
    // what Ecrire returns.
    if (numeroter && FPiece.EstAcompte()) {
        QString resultat;
        NumeroterAcompte(resultat);
        return resultat;
    }
    const qint64 id =
        numeroter ? TxPiecesVente::EnregistrerValide(FPiece) : TxPiecesVente::EnregistrerBrouillon(FPiece);
    ApresEcriture(id);
    // The grid is refilled from what was saved. Doing it in loading mode keeps the change
    // handlers, which test EnChargement, from marking the form modified.
    ExecuterEnChargement([this] {
        RemplirFeuille();
        AfficherSuivi();
    });
    // The payments are read before the schedule, whose rules depend on FRegle. ChargerEcheancier
    // then shows the stored instalments again in place of those computed while typing.
    LireReglements();
    ChargerEcheancier();
    AfficherTotaux();
    MajEtatControles();
    return QString::number(id);
}

// A hidden box means the choice does not apply to this document. The document is already written
// at this point, so a failure here is reported and goes no further: it must not pass for a failed
// save.
void TxVueFicheDevis::ApresEcriture(qint64 id)
{
    if (CbSurReleve->isHidden())
        return;
    try {
        TxReleves::PoserPieceSurReleve(id, CbSurReleve->Coche());
    } catch (const std::exception& e) {
        DireEchecLignes(e);
    }
}

TxObjet TxVueFicheDevis::ObjetEnAttente()
{
    // « la facture (DUPONT Jean, 120,00 €) », its gender for « … a été
    // enregistrée », its number once found.
    return ObjetDocumentNomme(FPiece);
}

QString TxVueFicheDevis::CleDroitFiche() { return TxPiecesVente::CleDroits(FPiece.TypePiece); }

// For a save found to have succeeded after its answer was lost. Setting the id and Existant makes
// the next save an update instead of a second document, and clearing the key ends this attempt.
// ApresEcriture is run here because the interrupted write did not reach it.
void TxVueFicheDevis::EnregistrementAbouti(qint64 id)
{
    FPiece.Id = id;
    FPiece.Existant = true;
    FPiece.CleEnregistrement.clear();
    ApresEcriture(id);
    TxVueFiche::EnregistrementAbouti(id);
}

// Numbers a deposit invoice together with its payment. Each refusal or cancel returns false with
// id empty, before anything is written.
bool TxVueFicheDevis::NumeroterAcompte(QString& id)
{
    id.clear();
    const QString droit = FPiece.EstAchat() ? QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS")
                                            : QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS");
    if (!Autorise(droit, dCreer))
        throw EZov(Traduire("Numéroter une facture d'acompte enregistre son paiement : il faut le droit de saisir des "
                            "règlements. Garder en brouillon, en bas, l'enregistre sans numéro."));
    if (!AvantNumeroAcompteExtension())
        return false;
    if (!SurSaisirPaiementAcompte) {
        ActionABrancher(Traduire("Paiement de l'acompte"), true);
        return false;
    }
    TxPaiementAcompte paiement;
    if (!SurSaisirPaiementAcompte(FPiece, paiement))
        return false;
    // All adjustments go to a copy: giving up at any question leaves the form's document as it
    // was.
    TxPieceVente copie = FPiece;
    copie.CalculerTotaux();
    if (copie.NetAPayer != paiement.Montant) {
        const Monnaie net = copie.NetAPayer;
        // The document is brought to the amount paid, not the reverse. When that cannot be done,
        // the user has to correct the lines.
        if (!TxPiecesVente::AjusterAcompte(copie, paiement.Montant)) {
            Alerter(Format(Traduire("Le paiement est de %s et le document de %s, sur plusieurs lignes : corrigez ses "
                                    "lignes pour qu'il porte le montant du paiement, puis enregistrez."),
                           {FormaterMontantSymbole(paiement.Montant), FormaterMontantSymbole(net)}));
            return false;
        }
        // Rounding can make an amount unreachable. With prices before tax kept to the cent and VAT
        // at 20 %, 8,37 gives 10,04 and 8,38 gives 10,06, so a payment of 10,05 has no exact
        // match. The user is told what will remain as credit.
        if (copie.NetAPayer != paiement.Montant
            && !Confirmer(Format(Traduire("%s ne s'obtient pas au centime avec la TVA de la ligne : la facture d'acompte "
                                          "sera de %s, et %s resteront au crédit du tiers. Continuer ?"),
                                 {FormaterMontantSymbole(paiement.Montant), FormaterMontantSymbole(copie.NetAPayer),
                                  FormaterMontantSymbole(paiement.Montant - copie.NetAPayer)}), {}, TxGenreBouton::gbPrimaire))
            return false;
    }
    QString origine;
    Monnaie totalOrigine, deja;
    // Checked on the adjusted amount. The second wording is used when earlier deposits count too:
    // 300,00 already invoiced and 800,00 now exceed an order of 1 000,00, though neither does
    // alone.
    if (TxPiecesVente::AcompteDepasseOrigine(copie, copie.NetAPayer, origine, totalOrigine, deja)) {
        const QString q = deja.EstNul()
            ? Format(Traduire("Cet acompte de %s dépasse %s (%s TTC). Enregistrer quand même ?"),
                     {FormaterMontantSymbole(copie.NetAPayer), origine, FormaterMontantSymbole(totalOrigine)})
            : Format(Traduire("Cet acompte de %s, avec les %s déjà facturés en acompte, dépasse %s (%s TTC). Enregistrer "
                              "quand même ?"),
                     {FormaterMontantSymbole(copie.NetAPayer), FormaterMontantSymbole(deja), origine,
                      FormaterMontantSymbole(totalOrigine)});
        if (!Confirmer(TxPhrase::DuProgramme(q), {}, TxGenreBouton::gbPrimaire))
            return false;
    }
    // FPiece is replaced only after the write has succeeded; if it throws, the form still holds
    // the draft as it was. Relire then takes up the saved state.
    const qint64 n = TxPiecesVente::ValiderAcompte(copie, paiement);
    FPiece = copie;
    Relire();
    id = QString::number(n);
    return true;
}

bool TxVueFicheDevis::GarderEnBrouillon()
{
    if (!FPiece.Modifiable() || Consultation() || !FPiece.EstBrouillon())
        return false;
    // The flag holds for the length of the save and goes back by itself, even on an exception.
    // Valider then skips the numbering date, Ecrire writes without a number, and
    // ApresEnregistrement leaves the view open.
    const QScopedValueRollback<bool> brouillon(FGarderBrouillon, true);
    return Enregistrer();
}

// False while GarderEnBrouillon runs, so the checks that ask this treat the save as that of a
// draft.
bool TxVueFicheDevis::NumeroteEnEnregistrant() const
{
    return FPiece.Modifiable() && FPiece.EstBrouillon() && !Consultation() && !FGarderBrouillon;
}

bool TxVueFicheDevis::ConfirmerEnregistrementParTouche()
{
    // A number is for good: a key that saves never gives it without asking.
    if (!NumeroteEnEnregistrant())
        return true;
    const int r = ChoisirParmi(TraduirePhrase("Ce document reçoit son numéro en s'enregistrant. Le numéroter maintenant, ou le "
                                        "garder en brouillon ?"),
                               {Traduire("Garder en brouillon"), Traduire("Numéroter"), Traduire("Annuler")},
                               TxGenreDialogue::gdQuestion, {}, 0);
    // The draft is saved here, and false is returned so that the caller does not save a second
    // time. Numéroter alone returns true.
    if (r == 0)
        GarderEnBrouillon();
    return r == 1;
}

// The question must match what EnregistrerAvantFermeture does: it announces a draft exactly when
// closing will save one.
QString TxVueFicheDevis::QuestionFermeture()
{
    if (!NumeroteEnEnregistrant())
        return TxVueFiche::QuestionFermeture();
    return Format(Traduire("%s a été modifiée. L'enregistrer en brouillon avant de fermer ?"), {Designation().EnTete()});
}

bool TxVueFicheDevis::EnregistrerAvantFermeture()
{
    // Closing keeps the work, never numbers it.
    return NumeroteEnEnregistrant() ? GarderEnBrouillon() : Enregistrer();
}

void TxVueFicheDevis::ApresEnregistrement()
{
    TxVueFiche::ApresEnregistrement();
    MajPhraseEtat();
    // The band takes the stored vehicles and work back; done marks end here.
    ExecuterEnChargement([this] { MontrerBandeVehicules(); });
    ApresEnregistrementExtension();
    // Keeping a draft or printing is a step in the middle of the work, so the view is neither
    // closed nor replaced.
    if (FGarderBrouillon || FImpressionEnCours)
        return;
    AppliquerSuiteEnregistrement();
}

// RESTER keeps the view; any other value ends by closing it. NOUVELLE first opens a blank form,
// and without the right to create, it simply closes.
void TxVueFicheDevis::AppliquerSuiteEnregistrement()
{
    const QString suite = FPiece.EstAchat() ? TxPreferences::ApresDocumentAchat() : TxPreferences::ApresDocumentVente();
    if (suite == QLatin1String("RESTER"))
        return;
    if (suite == QLatin1String("NOUVELLE") && SurOuvrirFiche && Autorise(Cle(), dCreer)) {
        // Started once and shared by all views. The elapsed milliseconds give each new form its
        // own key, unless two are opened within the same millisecond.
        static QElapsedTimer horloge = [] {
            QElapsedTimer h;
            h.start();
            return h;
        }();
        SurOuvrirFiche(Cle(), CleNouveau() + QString::number(horloge.elapsed()), QString());
    }
    // Closing comes last, after the new form is asked for, and nothing uses this view afterwards.
    if (SurFermerVue)
        SurFermerVue(this);
}

} // namespace zov
