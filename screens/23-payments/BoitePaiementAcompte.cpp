/*
 * Builds and runs the modal box that records the payment behind a deposit invoice, received from a
 * customer or paid to a supplier. SaisirPaiementAcompte creates the window and shows it until the
 * user gives up or Refus has no objection, then returns what Paiement reads from the fields. The
 * payment can be new, or one already entered that still has money to place: choosing the latter
 * runs AppliquerCredit, which fills and locks fields. The document, the list of credits and the
 * proposed means and bank are set by the constructor, and the later steps rely on them.
 */
#include "screens/23-payments/Paiements.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/payments/Banques.h"
#include "data/payments/Clotures.h"
#include "data/payments/MoyensPaiement.h"
#include "data/reference/ListesChoix.h"
#include "data/payments/Reglements.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"

#include <memory>

namespace zov {

// The box is a child of the window it fills: the window destroys it, and findChild can reach it
// from there.
TxBoitePaiementAcompte::TxBoitePaiementAcompte(TxFenetreDialogue* form, const TxPieceVente& piece)
    : QObject(form), FPiece(piece)
{
    setObjectName(QStringLiteral("BoitePaiementAcompte"));
    const bool achat = FPiece.EstAchat();
    QWidget* f = form;
    EtiTexte = AjouterEtiquette(
        f,
        achat ? Traduire("La facture d'acompte d'un fournisseur atteste un paiement versé : elle prend son numéro avec ce "
                         "paiement. Pas encore payée ? Annulez, et gardez-la en brouillon.")
              : Traduire("Une facture d'acompte atteste un paiement reçu : elle prend son numéro avec ce paiement. Pas "
                         "encore payée ? Annulez, et gardez-la en brouillon : elle s'imprime comme une demande "
                         "d'acompte."),
        20, 12, 740, TxRoleTexte::rtCorps);
    EtiTexte->SetMultiligne(true);
    xPlacer(EtiTexte, f, 20, 12, 740, 64);

    DtDate = new TZov_Date(f);
    DtDate->setObjectName(QStringLiteral("DtDate"));
    DtDate->SetTitre(Traduire("Date du paiement"));
    DtDate->SetValeur(DateHeure::Aujourdhui());
    xPlacer(DtDate, f, 20, 86, 150, 55);

    NbMontant = new TZov_Nombre(f);
    NbMontant->setObjectName(QStringLiteral("NbMontant"));
    NbMontant->SetTitre(achat ? Traduire("Montant versé") : Traduire("Montant reçu"));
    NbMontant->SetDecimales(2);
    NbMontant->SetMinimum(0);
    NbMontant->SetMaximum(99999999);
    NbMontant->SetUnite(QStringLiteral("€"));
    NbMontant->SetValeur(FPiece.NetAPayer.VersDouble());
    xPlacer(NbMontant, f, 180, 86, 150, 55);

    // A temporary payment, used to work out the proposed means and bank. A mode set on the invoice
    // replaces the one Nouveau gave, and has to be in place before CompleterMoyen runs.
    TxReglement propose = achat ? TxReglementsFournisseurs::Nouveau(FPiece.IdTiers) : TxReglements::Nouveau(FPiece.IdTiers);
    if (!Rogner(FPiece.ModeReglement).isEmpty())
        propose.ModeReglement = Rogner(FPiece.ModeReglement);
    if (achat)
        TxReglementsFournisseurs::CompleterMoyen(propose);
    else
        TxReglements::CompleterMoyen(propose);
    // Kept so that AppliquerCredit can restore them when the user goes back to a new payment.
    FMoyenPropose = propose.Moyen;
    FBanquePropose = propose.IdBanque;

    LsMoyen = new TZov_ListeDeroulante(f);
    LsMoyen->setObjectName(QStringLiteral("LsMoyen"));
    LsMoyen->SetTitre(Traduire("Moyen de paiement"));
    LsMoyen->SetAvecVide(false);
    LsMoyen->SetAvecCode(false);
    for (const TxCodeLibelle& m : TxMoyensPaiement::Choix(QString()))
        LsMoyen->Ajouter(m.Code, m.Libelle);
    LsMoyen->ChoisirCode(FMoyenPropose);
    xPlacer(LsMoyen, f, 340, 86, 210, 55);

    ChReference = new TZov_Champ(f);
    ChReference->setObjectName(QStringLiteral("ChReference"));
    ChReference->SetTitre(Traduire("Référence"));
    ChReference->SetLongueurMax(60);
    xPlacer(ChReference, f, 560, 86, 200, 55);

    LsBanque = new TZov_ListeDeroulante(f);
    LsBanque->setObjectName(QStringLiteral("LsBanque"));
    LsBanque->SetTitre(Traduire("Banque"));
    LsBanque->SetAvecCode(false);
    LsBanque->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("banques")));
    for (const TxCodeLibelle& b : TxBanques::Choix())
        LsBanque->Ajouter(b.Code, b.Libelle);
    if (FBanquePropose > 0)
        LsBanque->ChoisirCode(QString::number(FBanquePropose));
    xPlacer(LsBanque, f, 20, 152, 310, 55);
    // A new means brings its own bank if the list has it; otherwise the chosen bank stays. A
    // read-only list means that a credit is applied, whose bank must not be replaced.
    LsMoyen->OnChange = [this](QObject*) {
        if (LsBanque->LectureSeule())
            return;
        const int32_t banque = TxMoyensPaiement::Banque(LsMoyen->Valeur());
        if (banque > 0 && LsBanque->IndexDuCode(QString::number(banque)) >= 0)
            LsBanque->ChoisirCode(QString::number(banque));
    };

    // The payer's credits after the third party's own.
    FCredits = TxPiecesVente::ReglementsDisponibles(FPiece.IdTiers, achat);
    // A payer identical to the third party is skipped, or its credits would be listed twice.
    if (FPiece.IdTiersPayeur > 0 && FPiece.IdTiersPayeur != FPiece.IdTiers)
        FCredits += TxPiecesVente::ReglementsDisponibles(FPiece.IdTiersPayeur, achat);
    // With no credit, the list is not created: code that uses LsCredit has to test the pointer
    // first.
    if (!FCredits.isEmpty()) {
        LsCredit = new TZov_ListeDeroulante(f);
        LsCredit->setObjectName(QStringLiteral("LsCredit"));
        LsCredit->SetTitre(Traduire("Règlement déjà saisi"));
        LsCredit->SetAvecVide(false);
        LsCredit->SetAvecCode(false);
        // Code 0 stands for a new payment, which CreditChoisi turns into null by asking for an id
        // above 0.
        LsCredit->Ajouter(QStringLiteral("0"), Traduire("Non : c'est un nouveau paiement"));
        for (const TxReglementPiece& c : FCredits)
            LsCredit->Ajouter(QString::number(c.Id),
                              Format(Traduire("%s du %s : %s à poser"),
                                     {c.Numero, TexteDateReglement(c.DateReglement), FormaterMontantSymbole(c.NonAffecte)}));
        LsCredit->ChoisirCode(QStringLiteral("0"));
        LsCredit->OnChange = [this](QObject*) { AppliquerCredit(); };
        xPlacer(LsCredit, f, 340, 152, 420, 55);
    }

    TZov_Bouton* annuler = AjouterBouton(f, Traduire("Annuler"), 380, 256, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* ok =
        ToucheEnregistrer(AjouterBouton(f, Traduire("Enregistrer la facture d'acompte"), 500, 256, 260, TxGenreBouton::gbPrimaire));
    // OK closes the window before any check; SaisirPaiementAcompte checks afterwards and shows it
    // again if needed.
    ok->SetModalResult(mrOk);
    form->OnMontre = [this] { ChReference->Focaliser(); };
}

// The pointer aims into FCredits, so it holds as long as that list is neither changed nor
// destroyed.
const TxReglementPiece* TxBoitePaiementAcompte::CreditChoisi() const
{
    if (!LsCredit)
        return nullptr;
    const qint64 id = LsCredit->Valeur().toLongLong();
    for (const TxReglementPiece& c : FCredits)
        if (id > 0 && c.Id == id)
            return &c;
    return nullptr;
}

void TxBoitePaiementAcompte::ChoisirCredit(qint64 idReglement)
{
    if (!LsCredit)
        return;
    // The fields are filled by an explicit call, whether or not the list reports a choice made
    // from code.
    LsCredit->ChoisirCode(QString::number(idReglement));
    AppliquerCredit();
}

void TxBoitePaiementAcompte::AppliquerCredit()
{
    const TxReglementPiece* c = CreditChoisi();
    if (c) {
        DtDate->SetValeur(c->DateReglement);
        // A means missing from the list is added with its code as label, so that the credit's own
        // means can still be selected.
        if (!c->Moyen.isEmpty() && LsMoyen->IndexDuCode(c->Moyen) < 0)
            LsMoyen->Ajouter(c->Moyen, c->Moyen);
        LsMoyen->ChoisirCode(c->Moyen);
        ChReference->SetTexte(c->Reference);
        // Set after the means, so the credit's bank has the last word over the one a change of
        // means may propose. An unknown bank leaves nothing selected.
        if (c->IdBanque <= 0 || !LsBanque->ChoisirCode(QString::number(c->IdBanque)))
            LsBanque->SetIndexElement(-1);
        // The amount is lowered to what the credit has left but not raised: with 500 in the field,
        // a credit of 300 gives 300 and one of 800 leaves 500.
        if (c->NonAffecte < AuCentime(Monnaie::DepuisDouble(NbMontant->Valeur())))
            NbMontant->SetValeur(c->NonAffecte.VersDouble());
    } else {
        DtDate->SetValeur(DateHeure::Aujourdhui());
        LsMoyen->ChoisirCode(FMoyenPropose);
        if (FBanquePropose <= 0 || !LsBanque->ChoisirCode(QString::number(FBanquePropose)))
            LsBanque->SetIndexElement(-1);
        ChReference->SetTexte(QString());
        NbMontant->SetValeur(FPiece.NetAPayer.VersDouble());
    }
    // The amount stays editable, since part of a credit can be used. The same loop unlocks the
    // four fields for a new payment.
    for (TZov_ChampBase* champ : std::initializer_list<TZov_ChampBase*>{DtDate, LsMoyen, ChReference, LsBanque})
        champ->SetLectureSeule(c != nullptr);
}

TxPaiementAcompte TxBoitePaiementAcompte::Paiement() const
{
    TxPaiementAcompte p;
    p.DateReglement = DtDate->Valeur();
    // Rounded to the cent, so that Refus compares the same amount as the one handed to the caller.
    p.Montant = AuCentime(Monnaie::DepuisDouble(NbMontant->Valeur()));
    p.ModeReglement = Rogner(FPiece.ModeReglement);
    p.Moyen = Rogner(LsMoyen->Valeur());
    p.Reference = Rogner(ChReference->Texte());
    // An empty choice converts to 0, meaning no bank.
    p.IdBanque = Rogner(LsBanque->Valeur()).toInt();
    p.IdReglementExistant = LsCredit ? LsCredit->Valeur().toLongLong() : 0;
    return p;
}

// Gives the first reason to refuse, or an empty text when the payment can be accepted.
QString TxBoitePaiementAcompte::Refus() const
{
    const TxPaiementAcompte p = Paiement();
    if (p.Montant <= Monnaie())
        return Traduire("Saisissez le montant du paiement.");
    if (p.DateReglement.EstVide())
        return Traduire("Saisissez la date du paiement.");
    const TxReglementPiece* c = CreditChoisi();
    // The amount may have been raised after the credit was chosen: with 300.00 left, 300.00 passes
    // and 300.01 is refused.
    if (c && c->NonAffecte < p.Montant)
        return Format(Traduire("Le règlement %s n'a plus que %s à poser."), {c->Numero, FormaterMontantSymbole(c->NonAffecte)});
    // A new customer payment in a closed month would be refused once the
    // box is gone, and what was typed with it.
    if (!c && !FPiece.EstAchat()) {
        try {
            return TxClotures::RefusMoisClos(p.DateReglement);
        } catch (const std::exception&) {
            // The save says it, if it must.
        }
    }
    return {};
}

TxFenetreDialogue* CreerBoitePaiementAcompte(const TxPieceVente& piece)
{
    // The smart pointer frees the window if building the box throws; release then hands ownership
    // to the caller.
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(
        piece.EstAchat() ? Traduire("Paiement versé au fournisseur") : Traduire("Paiement reçu du client"), 780, 320));
    f->setObjectName(QStringLiteral("DialoguePaiementAcompte"));
    new TxBoitePaiementAcompte(f.get(), piece);
    return f.release();
}

bool SaisirPaiementAcompte(const TxPieceVente& piece, TxPaiementAcompte& paiement)
{
    // Cleared first, so a false return leaves an empty payment and not the caller's earlier
    // values.
    paiement = TxPaiementAcompte();
    std::unique_ptr<TxFenetreDialogue> f;
    try {
        f.reset(CreerBoitePaiementAcompte(piece));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ouverture"), TxObjet::La(Traduire("saisie du paiement"))));
        return false;
    }
    auto* boite = f->findChild<TxBoitePaiementAcompte*>();
    DemanderAvantAbandon(f.get());
    // After a refusal the same window is shown again with what was typed. A result other than mrOk
    // ends the loop.
    while (MontrerModal(f.get()) == mrOk) {
        const QString refus = boite->Refus();
        if (refus.isEmpty()) {
            paiement = boite->Paiement();
            return true;
        }
        Alerter(TxPhrase::DuProgramme(refus));
    }
    return false;
}

} // namespace zov
