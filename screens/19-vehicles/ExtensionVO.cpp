/*
 * Lets one sales document switch between an ordinary repair sale and a sale of vehicles from the
 * VO/VN stock, and adds the stock vehicles or trade-ins as lines. Montrer reads the current
 * document and sets the two flags, FChoix and FModeVO, that the buttons, the links, the layout and
 * the reference search test before doing anything. The document itself stays with the form FFiche:
 * lines are built here, then handed over through it, as are changes of mode. Later hooks act after
 * a save, before a deposit invoice is numbered and before an order is printed. Two preferences
 * supply the order models, one for each mode.
 */
#include "screens/19-vehicles/ExtensionVO.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/reference/FormatMonnaie.h"
#include "data/vehicles/VORetours.h"
#include "data/vehicles/VOVentes.h"
#include "report/preview/Editions.h"
#include "screens/19-vehicles/VenteVO.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

namespace zov {

namespace {

// Tells whoever listens that the stock and vehicle records changed, by sending both keys to one
// global callback. With no callback set it does nothing.
void Annoncer()
{
    if (!SurDonneesChangees)
        return;
    SurDonneesChangees(QStringLiteral("VOVN.PARC.FICHE"));
    SurDonneesChangees(QStringLiteral("VEHICULES.FICHIER.FICHE"));
}

} // namespace

// The controls are created at 0,0 and hidden. Montrer decides which ones appear and Disposer gives
// them their place, so neither can be skipped before the page is usable.
TxExtensionVO::TxExtensionVO(TxVueFicheDevis* fiche, QWidget* page) : TxExtensionDocument(fiche, page)
{
    FBtReparation = xPlacer(new TZov_Bouton(page), page, 0, 0, 132, 24);
    FBtReparation->setObjectName(QStringLiteral("VenteReparation"));
    FBtReparation->SetLibelle(Traduire("Vente réparation"));
    FBtReparation->setToolTip(Traduire("Le document ordinaire : le véhicule du client, ses travaux, les articles et la main-d'œuvre."));
    FBtReparation->OnClick = [this](QObject*) { RevenirEnReparation(); };
    FBtVente = xPlacer(new TZov_Bouton(page), page, 0, 0, 108, 24);
    FBtVente->setObjectName(QStringLiteral("VenteVO"));
    FBtVente->SetLibelle(Traduire("Vente VO/VN"));
    FBtVente->setToolTip(Traduire("Le document vend des véhicules du parc VO/VN : une ligne par véhicule, la reprise en moins."));
    FBtVente->OnClick = [this](QObject*) { PasserEnVente(); };
    FLnParc = xPlacer(new TZov_Lien(page), page, 0, 0, 200, 18);
    FLnParc->setObjectName(QStringLiteral("LienParc"));
    FLnParc->SetTexte(Traduire("Véhicule du parc VO/VN…"));
    FLnParc->OnClick = [this](QObject*) { AjouterVehiculesDuParc(); };
    FLnReprise = xPlacer(new TZov_Lien(page), page, 0, 0, 200, 18);
    FLnReprise->setObjectName(QStringLiteral("LienReprise"));
    FLnReprise->SetTexte(Traduire("Reprise d'un véhicule…"));
    FLnReprise->OnClick = [this](QObject*) { AjouterReprise(); };
    for (QWidget* w : {static_cast<QWidget*>(FBtReparation), static_cast<QWidget*>(FBtVente), static_cast<QWidget*>(FLnParc),
                       static_cast<QWidget*>(FLnReprise)})
        w->hide();
}

// Recomputes the mode from the document, so it has to run again whenever the document or its mode
// changes; the other methods trust the flags it leaves.
void TxExtensionVO::Montrer()
{
    const TxPieceVente d = FFiche->PieceCourante();
    const bool dispo = TxVentesVO::Disponible();
    // The && keeps both document tests from being called when the module is unavailable, and then
    // both flags are false and all four controls stay hidden.
    FModeVO = dispo && TxVentesVO::EstPieceVO(d);
    FChoix = dispo && TxVentesVO::PieceVendable(d);
    FCache = FModeVO;
    FBtReparation->setVisible(FChoix);
    FBtVente->setVisible(FChoix);
    // The primary style marks the mode in force, so the two buttons work as a two-way switch.
    FBtVente->SetGenre(FModeVO ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    FBtReparation->SetGenre(FModeVO ? TxGenreBouton::gbSecondaire : TxGenreBouton::gbPrimaire);
    FLnParc->setVisible(FChoix && FModeVO);
    FLnReprise->setVisible(FChoix && FModeVO);
    // A document that can't be changed still shows its mode, with the controls greyed.
    const bool modifiable = FFiche->PieceModifiable();
    for (QWidget* w : {static_cast<QWidget*>(FBtReparation), static_cast<QWidget*>(FBtVente), static_cast<QWidget*>(FLnParc),
                       static_cast<QWidget*>(FLnReprise)})
        w->setEnabled(modifiable);
}

// Returns 0 when there is no choice to show, otherwise 258: the second button ends at 134 + 108 =
// 242, and 16 more make the gap. The result is the same in both modes, so it doesn't count the
// links, which start at that offset.
int TxExtensionVO::Disposer(int x, int y)
{
    if (!FChoix)
        return 0;
    xPlacer(FBtReparation, FPage, x, y, 132, 24);
    xPlacer(FBtVente, FPage, x + 134, y, 108, 24);
    if (FModeVO) {
        xPlacer(FLnParc, FPage, x + 258, y + 3, 200, 18);
        FLnParc->AjusterLargeur();
        xPlacer(FLnReprise, FPage, x + 468, y + 3, 200, 18);
        FLnReprise->AjusterLargeur();
        // The second link follows the real right edge of the first, whose width depends on the
        // translated text. QRect's right() is the last pixel inside, hence the + 1; move() takes
        // real pixels, hence the scaled gap of 22.
        FLnReprise->move(FLnParc->geometry().right() + 1 + Echelle(22, PixelsParPouce(FPage)), FLnReprise->y());
    }
    return 258;
}

// Blank lines and lines tied to a vehicle section don't count, so a document holding only those
// changes mode without a question.
bool TxExtensionVO::PorteDesLignes() const
{
    for (const TxLigneVente& l : FFiche->PieceCourante().Lignes)
        if (!l.EstBlanche() && l.SectionVehicule.isEmpty())
            return true;
    return false;
}

void TxExtensionVO::PasserEnVente()
{
    if (!FChoix || FModeVO || !FFiche->PieceModifiable())
        return;
    // Stays true when there was nothing to ask about.
    bool garder = true;
    if (PorteDesLignes()) {
        const int r = ChoisirParmi(TxPhrase::DuProgramme(Traduire("Ce document porte déjà des lignes. Les garder sur la vente VO/VN ?") + u'\n'
                                       + Traduire("Oui : elles restent. Non : elles sont retirées. Le véhicule du client quitte "
                                                  "le document dans les deux cas.")),
                                   {Traduire("Oui"), Traduire("Non"), Traduire("Annuler")}, TxGenreDialogue::gdQuestion, {}, 0);
        // The answer is the index of the button: 0 keeps the lines, 1 removes them. Anything else,
        // Annuler included, leaves the document as it was.
        if (r != 0 && r != 1)
            return;
        garder = r == 0;
    }
    FFiche->PoserModeModule(QStringLiteral("VOVN"), garder);
}

// Going back always drops the lines, unlike PasserEnVente which offers to keep them; the
// confirmation appears only if there are lines to lose.
void TxExtensionVO::RevenirEnReparation()
{
    if (!FChoix || !FModeVO || !FFiche->PieceModifiable())
        return;
    if (PorteDesLignes()
        && !Confirmer(TraduirePhrase("Revenir à « Vente réparation » retire toutes les lignes de ce document. Continuer ?"),
                      {}, TxGenreBouton::gbDanger))
        return;
    FFiche->PoserModeModule(QString(), false);
}

void TxExtensionVO::AjouterVehiculesDuParc()
{
    if (!FModeVO || !FFiche->PieceModifiable())
        return;
    // Stock ids the document already sells, passed to the picker. Trade-in lines are left out
    // because only links for which EstVente() holds are taken.
    QVector<int32_t> sauf;
    for (const TxLigneVente& l : FFiche->PieceCourante().Lignes) {
        const TxLienVO lien = TxLienVO::De(l.LienModule);
        if (lien.EstVente())
            sauf << lien.IdParc;
    }
    QVector<int32_t> choisis;
    // The picker is built inside the try as well, so a failure while it loads is reported as a
    // failed read.
    try {
        TxBoiteParcAVendre b(sauf);
        if (MontrerModal(b.Form()) != mrOk)
            return;
        choisis = b.Choisis();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Le(Traduire("parc VO/VN"))));
        return;
    }
    QVector<TxLigneVente> lignes;
    try {
        // All the chosen vehicles or none.
        for (int32_t id : choisis) {
            // A non-empty text is a refusal for this customer. Throwing it sends it down the same
            // path as a failed read: with three vehicles chosen and the second refused, the first
            // line is already in the local list but never reaches the document.
            const QString refus = TxParcVO::TexteVehicule(id, FFiche->PieceCourante().IdTiers);
            if (!refus.isEmpty())
                throw EZov(refus);
            lignes << TxVentesVO::LignePourVendre(id);
        }
    } catch (const std::exception& e) {
        const TxObjet vehicules = choisis.size() == 1 ? TxObjet::Le(Traduire("véhicule")) : TxObjet::Les(Traduire("véhicules"));
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), vehicules));
        return;
    }
    if (!lignes.isEmpty())
        FFiche->AjouterLignesModule(lignes);
}

void TxExtensionVO::AjouterReprise()
{
    if (!FModeVO || !FFiche->PieceModifiable())
        return;
    const int32_t client = FFiche->PieceCourante().IdTiers;
    // The dialog is built from the customer's id, so without one it isn't opened.
    if (client <= 0) {
        Informer(TraduirePhrase("Choisissez d'abord le client : la reprise est l'un de ses véhicules."));
        return;
    }
    // The block closes the dialog's life before the checks below; r holds what was entered.
    TxReprise r;
    {
        TxBoiteReprise b(client);
        if (MontrerModal(b.Form()) != mrOk)
            return;
        r = b.Zones()->Lire();
    }
    // The dialog can be accepted with no vehicle picked.
    if (r.IdVehicule <= 0) {
        Informer(TraduirePhrase("Choisissez le véhicule repris."));
        return;
    }
    TxLigneVente ligne;
    try {
        ligne = TxVentesVO::LignePourReprendre(r);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::La(Traduire("reprise"))));
        return;
    }
    FFiche->AjouterLignesModule({ligne});
}

// Offers at most eight stock vehicles for the typed text, and nothing outside VO/VN mode.
QVector<TxCodeLibelle> TxExtensionVO::Proposer(const QString& texte)
{
    QVector<TxCodeLibelle> r;
    if (!FChoix || !FModeVO)
        return r;
    for (const TxVehiculeAVendre& v : TxVentesVO::Chercher(texte, 8)) {
        TxCodeLibelle c;
        c.Code = v.Reference();
        c.Libelle = v.Designation + QStringLiteral(" · ") + LibelleStatutVO(v.Statut);
        // A zero price is left out of the label instead of being shown as an amount.
        if (v.PrixVenteTTC != Monnaie())
            c.Libelle += QStringLiteral(" · ") + FormaterMontantSymbole(v.PrixVenteTTC);
        // Negative: never taken for an article id.
        c.Donnee = -v.IdParc;
        r << c;
    }
    return r;
}

// False means no line was made, and ligne is then empty: it is cleared on entry and again after an
// exception. Failures stay silent here, whereas a refusal is shown before returning false.
bool TxExtensionVO::LigneDeReference(const QString& texte, TxLigneVente& ligne)
{
    ligne.Vider();
    if (!FChoix || !FModeVO)
        return false;
    try {
        const int32_t id = TxVentesVO::TrouverParReference(texte);
        if (id <= 0)
            return false;
        const QString refus = TxParcVO::TexteVehicule(id, FFiche->PieceCourante().IdTiers);
        if (!refus.isEmpty()) {
            Alerter(TxPhrase::DuProgramme(refus));
            return false;
        }
        ligne = TxVentesVO::LignePourVendre(id);
        return true;
    } catch (const std::exception&) {
        ligne.Vider();
        return false;
    }
}

// Drafts and documents of another kind are ignored. An invoice, credit note or order is announced
// first; only a credit note goes on to the question of what happens to each vehicle.
void TxExtensionVO::ApresEnregistrement()
{
    const TxPieceVente d = FFiche->PieceCourante();
    if (!TxVentesVO::Disponible() || !TxVentesVO::EstPieceVO(d) || d.EstBrouillon())
        return;
    if (d.EstFacture() || d.EstAvoir() || d.EstCommande())
        Annoncer();
    if (!d.EstAvoir())
        return;
    QVector<TxRetourVO> retours;
    try {
        retours = TxPiecesVO::RetoursPossibles(d);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("véhicules que l'avoir annule"))));
        return;
    }
    for (const TxRetourVO& r : retours) {
        if (FRetoursVus.contains(r.IdParc))
            continue;
        // Noted before the question, so a vehicle is asked about once by this object, even if the
        // answer is no or the return fails.
        FRetoursVus << r.IdParc;
        const bool vente = r.Role == QLatin1String("VENTE");
        const QString question =
            vente ? Format(Traduire("Cet avoir annule la vente de %s (%s). Remettre ce véhicule dans le parc VO/VN ?"),
                           {r.Reference, r.Designation})
                        + u'\n' + Traduire("Il n'aura plus de client, et retrouvera le statut et le prix qu'il avait avant sa vente.")
                  : Format(Traduire("Cet avoir annule la reprise de %s (%s). Rendre ce véhicule à son client ?"),
                           {r.Reference, r.Designation})
                        + u'\n' + Traduire("Il sort du parc VO/VN.");
        // A no skips this vehicle only; the next one is still asked about.
        if (!Confirmer(TxPhrase::DuProgramme(question), {}, TxGenreBouton::gbPrimaire))
            continue;
        // One try per vehicle, so an error on one doesn't stop the others.
        try {
            if (vente)
                TxPiecesVO::Remettre(r.IdParc);
            else
                TxPiecesVO::Rendre(r.IdParc);
            // Announced again, since the first notice went out before this vehicle changed.
            Annoncer();
        } catch (const std::exception& e) {
            const TxObjet vehicule = TxObjet::Le(Traduire("véhicule")).Suivi(r.Reference);
            MontrerException(e, {}, vente ? EchecDe(Traduire("Le retour dans le parc VO/VN"), vehicule)
                                          : EchecDe(Traduire("Le retour au client"), vehicule));
        }
    }
}

// True lets the numbering go on. The warning is advisory: if it can't be worked out, it counts as
// empty and doesn't block.
bool TxExtensionVO::AvantNumeroAcompte()
{
    QString avis;
    try {
        avis = TxVentesVO::AvertissementAcompte(FFiche->PieceCourante());
    } catch (const std::exception&) {
        avis.clear();
    }
    if (avis.isEmpty())
        return true;
    return Confirmer(TxPhrase::DuProgramme(avis + u'\n' + Traduire("Numéroter cette facture d'acompte ?")), {}, TxGenreBouton::gbDanger);
}

// Fills in the model only for a sales order whose request names none yet, so a model already
// chosen wins.
void TxExtensionVO::AvantImpression(TxDemandeImpression& demande)
{
    try {
        const TxPieceVente d = FFiche->PieceCourante();
        if (!d.EstCommande() || d.EstAchat() || !demande.Modele.isEmpty())
            return;
        const int32_t n = TxVentesVO::ModeleCommande(FModeVO);
        report::TxParametrages p;
        // Numeros and Fichiers are read as parallel lists, so unequal sizes rule out the lookup.
        // With Numeros 3, 7, 9 and n = 7, the index is 1 and Fichiers[1] is used; a number no
        // longer in the list leaves the request unchanged.
        if (n <= 0 || !report::ParametragesDuType(demande.TypeEdition, p) || p.Numeros.size() != p.Fichiers.size())
            return;
        const int i = p.Numeros.indexOf(n);
        if (i >= 0)
            demande.Modele = p.Fichiers[i];
    } catch (const std::exception&) {
        // The request as it was.
    }
}

// Builds both preferences from one shared list of choices, so they differ only in key, label and
// the mode named in the help.
QVector<TxDefinitionPreference> DefinitionsVO()
{
    // DERNIER goes in before the models are read, so the default value is among the choices even
    // if that read fails.
    QVector<TxCodeLibelle> choix;
    TxCodeLibelle dernier;
    dernier.Code = QStringLiteral("DERNIER");
    dernier.Libelle = Traduire("Le dernier utilisé");
    choix << dernier;
    try {
        report::TxParametrages p;
        if (report::ParametragesDuType(TxPiecesVente::TypeEdition(QStringLiteral("CDECLI")), p))
            for (int i = 0; i < p.Numeros.size(); ++i) {
                TxCodeLibelle c;
                c.Code = QString::number(p.Numeros[i]);
                // Labels may be fewer than numbers; a missing one is replaced by an empty text.
                c.Libelle = Format(QStringLiteral("%d - %s"), {QVariant(p.Numeros[i]), i < p.Libelles.size() ? p.Libelles[i] : QString()});
                choix << c;
            }
    } catch (const std::exception&) {
        // The choices gathered so far.
    }
    const QString aide = Traduire(
        "Module VO/VN. Le modèle sur lequel l'aperçu s'ouvre quand vous imprimez, depuis sa fiche, une commande sur « %s ». "
        "« Le dernier utilisé » : le dernier modèle choisi dans l'aperçu sur ce poste, comme sans ce réglage. Si le modèle "
        "choisi ici n'existe plus, l'aperçu s'ouvre sur le dernier utilisé. Dans l'aperçu, vous pouvez toujours en prendre un "
        "autre. La liste montre les modèles de commande déjà dans le dossier : les modèles livrés y viennent à la première "
        "impression d'une commande.");
    // The %s in the shared help text is filled here with the mode's button label.
    auto definition = [&](const char* cle, const QString& libelle, const QString& mode) {
        TxDefinitionPreference d;
        d.Cle = QLatin1String(cle);
        d.Portee = ppDossier;
        d.Theme = QStringLiteral("VENTES");
        d.Libelle = libelle;
        d.Aide = Format(aide, {mode});
        d.Choix = choix;
        d.Defaut = QStringLiteral("DERNIER");
        return d;
    };
    return {definition("VOVN.MODELE_COMMANDE_REPARATION", Traduire("Modèle d'une commande de réparation"), Traduire("Vente réparation")),
            definition("VOVN.MODELE_COMMANDE_VOVN", Traduire("Modèle d'un bon de commande VO/VN"), Traduire("Vente VO/VN"))};
}

} // namespace zov
