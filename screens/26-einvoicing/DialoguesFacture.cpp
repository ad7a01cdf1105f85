// The small dialogs of the e-invoice window: the check at the platform, a
// status entered by hand, a receipt declared; and what the program start
// installs (the editor's hook, the Factur-X print hook, the browser opener).
#include "core/Types.h"
#include "screens/26-einvoicing/FactureElectronique.h"
#include "screens/26-einvoicing/Interne.h"
#include "screens/26-einvoicing/ListeFe.h"
#include "screens/26-einvoicing/Lot.h"
#include "screens/26-einvoicing/ReglagesPlateforme.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Versions.h"
#include "data/documents/ChargementPiece.h"
#include "data/reference/Societe.h"
#include "einvoice/CII.h"
#include "einvoice/Eligibilite.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/JournalPlateforme.h"
#include "einvoice/UBL.h"
#include "platform/rtl/Processus.h"
#include "report/preview/Passerelle.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/forms/CrochetPlateforme.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"

#include <memory>

namespace zov {

// Runs the user's side of four e-invoice actions and hands the real work to the platform object or
// to TxFluxFactures. The two dialogs follow one course: fill a modal window, copy its fields into
// locals, free it, then write and show any error raised by the write. Their true result means the
// caller has something to reload; cancelling, a refused amount and a shown error give false. The
// check at the platform catches nothing itself, and the print and browser functions at the end
// open no window of their own.
void xControlerChezPlateforme(qint64 idPiece, const TxPreparationFacture& preparation, TxFormatFacture format)
{
    QByteArray octets;
    QString extension = QStringLiteral(".xml");
    switch (format) {
    // The file is built afresh from the preparation for this check. Factur-X also needs the
    // document id, because its PDF part is printed from the document.
    case TxFormatFacture::ffUBL: octets = EcrireUBL(preparation.Facture); break;
    case TxFormatFacture::ffCII: octets = EcrireCII(preparation.Facture); break;
    case TxFormatFacture::ffFacturX:
        octets = TxFluxFactures::AssemblerFacturX(idPiece, preparation);
        extension = QStringLiteral(".pdf");
        break;
    }
    const std::unique_ptr<TxPlateformeFe> plateforme = TxPlateformes::OuvrirDossier();
    // Without an opened platform the check ends here, with no message of its own.
    if (!plateforme)
        return;
    const TxRapportPlateforme r = plateforme->Controler(octets, preparation.Facture.Numero + extension);
    if (r.Valide)
        Informer(Format(Traduire("%s a contrôlé le fichier : il est valide. Rien n'a été envoyé."), {plateforme->Nom()}));
    else
        Alerter(TxPhrase::DuProgramme(Format(Traduire("%s a contrôlé la facture : elle la refuserait."), {plateforme->Nom()}) + Crlf + Crlf
                + TexteEchecs(r.Echecs)));
}

bool xAjouterStatut(const TxFluxFacture& flux)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Format(Traduire("Un statut pour %s"), {flux.Numero}), 560, 400));
    f->setObjectName(QStringLiteral("DialogueStatut"));
    AjouterEtiquette(f.get(),
                     Traduire("Ce que la plateforme ou le client a dit de la facture. Un statut ne se modifie plus et ne se "
                              "supprime pas."),
                     20, 12, 520, TxRoleTexte::rtFaible);
    auto* code = new TZov_ListeDeroulante(f.get());
    code->setObjectName(QStringLiteral("LsStatut"));
    code->SetTitre(Traduire("Statut"));
    code->SetAvecVide(false);
    code->SetAvecCode(true);
    // Both bounds are included, so fourteen codes are offered. The list holds them as text, which
    // is why the choice is converted back to a number after the window closes.
    for (int c = 200; c <= 213; ++c)
        code->Ajouter(QString::number(c), TxFluxFactures::LibelleStatut(c));
    // A file with no deposit date opens on 200, the code that the follow-up window also writes for
    // « Déposée »; a file already deposited opens on 212.
    code->SetValeur(flux.DeposeLe.EstVide() ? QStringLiteral("200") : QStringLiteral("212"));
    xPlacer(code, f.get(), 20, 70, 320, 55);
    auto* jour = new TZov_Date(f.get());
    jour->setObjectName(QStringLiteral("DtLe"));
    jour->SetTitre(Traduire("Le"));
    jour->SetValeur(DateHeure::Aujourdhui());
    xPlacer(jour, f.get(), 360, 70, 180, 55);
    auto* montant = new TZov_Nombre(f.get());
    montant->setObjectName(QStringLiteral("NbMontant"));
    montant->SetTitre(Traduire("Montant encaissé (pour Encaissée)"));
    montant->SetDecimales(2);
    montant->SetMinimum(-99999999);
    montant->SetMaximum(99999999);
    // The whole total is only a proposal. Amount and reason are both passed to AjouterStatut
    // whichever status is chosen.
    montant->SetValeur(flux.TotalTtc.VersDouble());
    xPlacer(montant, f.get(), 20, 140, 240, 55);
    auto* motif = new TZov_Champ(f.get());
    motif->setObjectName(QStringLiteral("ChMotif"));
    motif->SetTitre(Traduire("Motif (demandé pour Refusée et Rejetée)"));
    motif->SetLongueurMax(500);
    xPlacer(motif, f.get(), 20, 210, 520, 55);
    AjouterBouton(f.get(), Traduire("Annuler"), 270, 336, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Ajouter"), 390, 336, 150, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    if (MontrerModal(f.get()) != mrOk)
        return false;
    const DateHeure choisi = jour->Valeur().SansHeure();
    // Today takes the present time, so the status falls after those entered earlier in the day.
    // Another day has no known hour and is set to noon: the 12th chosen on the 14th gives the 12th
    // at 12:00.
    const DateHeure date = choisi == DateHeure::Aujourdhui() ? DateHeure::Maintenant() : choisi + 0.5;
    bool ok = false;
    // A value that is not a number goes on as 0, which is none of the codes offered.
    int valeur = code->Valeur().toInt(&ok);
    if (!ok)
        valeur = 0;
    const Monnaie somme = Monnaie::DepuisDouble(montant->Valeur());
    const QString raison = motif->Texte();
    // The fields are children of the window and disappear with it, so everything needed from them
    // must be copied above this line.
    f.reset();
    try {
        Connexion().DansTransaction([&] {
            TxFluxFactures::AjouterStatut(flux.Id, valeur, date, raison, somme, QStringLiteral("UTILISATEUR"));
        });
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::Le(Traduire("statut"))));
        return false;
    }
    return true;
}

// Takes one of two routes. When customer payments are already allocated to the invoice's
// instalments, those payments are declared in the batch window and no amount is asked here;
// otherwise the user enters an amount and a date, limited by what is left to cash.
bool xEncaisserFacture(const TxFluxFacture& flux, const TxReglagesPlateforme& reglages)
{
    QVector<qint64> reglements;
    // DISTINCT matters because one payment can cover several instalments: payment 7 allocated to
    // two of them must be declared once. The + 0 turns the join column into an expression, so an
    // index on that column does not drive the join and the search can start from the document.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT DISTINCT A.ID_REGLEMENT FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN PIECES_VENTE_ECHEANCES E "
                       "ON A.ID_ECHEANCE = E.ID_ECHEANCE + 0 WHERE E.ID_PIECE = :P"));
    q->Lier(QStringLiteral("P"), QVariant::fromValue<qlonglong>(flux.IdPiece));
    for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant())
        reglements << q->Champ(0).Entier64();
    // The query is released before a modal window opens, so it is not held for as long as the user
    // stays there.
    q.reset();
    if (!reglements.isEmpty())
        return xDeclarerEncaissements(reglements);

    const Monnaie reste = TxFluxFactures::ResteAEncaisser(flux.Id);
    // A negative rest is treated like zero: there is nothing to declare, and the caller has
    // nothing to reload.
    if (reste <= Monnaie()) {
        Informer(Format(Traduire("La facture %s est déjà encaissée en entier."), {flux.Numero}));
        return false;
    }
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Format(Traduire("Encaissement de %s"), {flux.Numero}), 560, 320));
    f->setObjectName(QStringLiteral("DialogueEncaissement"));
    AjouterEtiquette(f.get(),
                     Format(Traduire("Ce que vous avez reçu, et quand. Reste à encaisser : %s. Un paiement partiel se déclare "
                                     "de même ; le suivant viendra sur ce qui restera."),
                            {MontantFe(reste)}),
                     20, 12, 520, TxRoleTexte::rtFaible);
    auto* montant = new TZov_Nombre(f.get());
    montant->setObjectName(QStringLiteral("NbMontant"));
    montant->SetTitre(Traduire("Montant reçu (TTC)"));
    montant->SetDecimales(2);
    montant->SetMinimum(-99999999);
    montant->SetMaximum(99999999);
    montant->SetValeur(reste.VersDouble());
    xPlacer(montant, f.get(), 20, 84, 240, 55);
    auto* jour = new TZov_Date(f.get());
    jour->setObjectName(QStringLiteral("DtPayeLe"));
    jour->SetTitre(Traduire("Payé le"));
    jour->SetValeur(DateHeure::Aujourdhui());
    xPlacer(jour, f.get(), 280, 84, 180, 55);
    AjouterEtiquette(f.get(), Traduire("Le montant se répartit sur les taux de TVA de la facture, au prorata de leur TTC."), 20,
                     156, 520, TxRoleTexte::rtFaible);
    AjouterBouton(f.get(), Traduire("Annuler"), 270, 256, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Continuer…"), 390, 256, 150, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    if (MontrerModal(f.get()) != mrOk)
        return false;
    const Monnaie somme = Monnaie::DepuisDouble(montant->Valeur());
    // Only the day is kept, unlike a status entered by hand, which also gets a time.
    const DateHeure date = jour->Valeur().SansHeure();
    f.reset();
    // The field itself admits negative values, so the real bounds are tested here. With 120.00
    // left, 0.01 and 120.00 pass, while 0 and 120.01 are refused. A refusal ends the action, and
    // the user has to open the dialog again.
    if (somme <= Monnaie() || somme > reste) {
        Alerter(Format(Traduire("Le montant reçu doit être positif, et au plus ce qui reste à encaisser : %s."), {MontantFe(reste)}));
        return false;
    }
    try {
        // The split by VAT rate is worked out before the question so that the user confirms the
        // figures per rate. It stands inside the try so that a failure here is shown like a failed
        // declaration.
        const TxEncaissement partage = TxFluxFactures::Encaissement(flux.Id, somme, date);
        const QString question =
            Format(Traduire("Déclarer à %s %s encaissés le %s sur la facture %s ?"),
                   {reglages.NomPlateforme(), MontantFe(somme), JourFe(date), flux.Numero})
            + Crlf + Crlf + Format(Traduire("Par taux : %s."), {partage.EnClair()}) + Crlf
            + Format(Traduire("Il restera %s à encaisser."), {MontantFe(reste - somme)});
        if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbDanger))
            return false;
        // False does not mean failure: the receipt is declared but its status has not come back.
        // The function still returns true, so that the caller reloads, and the message warns
        // against declaring the same money twice.
        if (!TxFluxFactures::Encaisser(flux.Id, somme, date))
            Informer(Format(Traduire("L'encaissement est déclaré à %s, mais son statut n'est pas encore revenu : « Relever les "
                                     "statuts » le ramènera. Ne le déclarez pas une seconde fois."),
                            {reglages.NomPlateforme()}));
        return true;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La déclaration"), TxObjet::L(Traduire("encaissement"))));
        return false;
    }
}

QByteArray ImprimerFacturX(qint64 idPiece, const QByteArray& xml, const QString& profil)
{
    const TxPieceVente piece = TxPiecesVente::Charger(idPiece);
    report::TxIdentiteFacturX identite;
    // The kind comes from the document's own type, through the invoice type code. The outer Rogner
    // removes the space left at the end when the document has no number.
    identite.Titre =
        Rogner(LibelleGenreFacture(TxFactureElectronique::CodeType(piece.TypePiece)) + u' ' + Rogner(piece.Numero));
    identite.Auteur = Rogner(TxSocieteDal::Lire().RaisonSociale);
    identite.Sujet = QStringLiteral("Factur-X");
    identite.Createur = QStringLiteral("Zov Rorade ") + QLatin1String(VersionProgramme);
    // printed from the record just read: the document is read once per print
    return report::PdfFacturX(piece, xml, profil, identite, 0);
}

void OuvrirDansLeNavigateur(const QString& adresse)
{
    QString erreur;
    // The address travels as one separate argument. A failed start is only written to the platform
    // journal; the caller gets no result and the user no message.
    if (!LancerDetache(QStringLiteral("xdg-open"), {adresse}, &erreur))
        JournaliserPlateforme(QStringLiteral("navigateur : ") + erreur);
}

} // namespace zov
