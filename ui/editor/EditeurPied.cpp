// The footer of the editor: the charges table, the totals with their VAT
// breakdown, the deposit and the forced VAT; the state phrase, the payment
// state with its "Règlement…" entry, and the credit-limit question before a
// save; the supplementary zones of documents.
#include "ui/editor/Editeur.h"
#include "ui/editor/BoiteIngredients.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Zones.h"
#include "data/documents/EncoursPiece.h"
#include "data/documents/IngredientsPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <cmath>

namespace zov {

namespace {

// Tells the two free rows of the charges table from the fixed ones. Check it before using an index
// into FPiece.Libres, which is worked out as the row minus rcLibre1.
bool Libre(int ligne) { return ligne == rcLibre1 || ligne == rcLibre2; }

// A rate or amount as the table shows or the user types it; empty is 0.
bool LireValeurCondition(QString texte, double& valeur)
{
    // "5 %" and "5" both read as 5. Text that is not a number returns false.
    texte.remove(u'%');
    texte = Rogner(texte);
    valeur = 0;
    return texte.isEmpty() || LireNombre(texte, valeur);
}

// A field being typed in keeps the user's text.
void Poser(TZov_Nombre* n, double v)
{
    if (!n->EnFrappe())
        n->SetValeur(v);
}

} // namespace

// Connects the footer's controls to this form. The charges table holds no data of its own: it asks
// for each cell's text through LireCondition and hands typed text to EcrireCondition.
void TxVueFicheDevis::LierPied()
{
    // The table as a whole is open to typing; ConditionFigee then closes cells one by one.
    FTabConditions->SetLectureSeule(false);
    FTabConditions->OnLireCellule = [this](QObject*, int l, int c) { return LireCondition(l, c); };
    FTabConditions->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        return EcrireCondition(l, c, v, m);
    };
    FTabConditions->OnCelluleFigee = [this](QObject*, int l, int c) { return ConditionFigee(l, c); };
    FTabConditions->OnLigneChangee = [this](QObject*, int l) { ConditionChoisie(l); };
    FTabConditions->OnDoubleClic = [this](QObject*) { ConditionDoubleClic(); };
    try {
        // The "TVA" column picks among the dossier's rates; a blank code is
        // the document's default.
        QVector<TxColonneTableau> c = FTabConditions->Colonnes();
        c[ccTva].Elements = TxReferences::TauxTva();
        c[ccTva].SansVide = false;
        FTabConditions->DefinirColonnes(c);
    } catch (const std::exception&) {
        // Without a dossier the cell takes a typed code.
    }
    FTabTva->OnLireCellule = [this](QObject*, int l, int c) { return LireTva(l, c); };
    NbAcompte->OnChange = [this](QObject* s) { AcompteChange(s); };
    NbAcompteTaux->OnChange = [this](QObject* s) { AcompteChange(s); };
    CbTvaForcee->OnChange = [this](QObject*) { TvaForceeChange(); };
    NbTva->OnChange = [this](QObject*) { TotalTvaChange(); };
    LnReglement->OnClick = [this](QObject*) { ClicReglement(); };
    BtReglement->OnClick = [this](QObject*) { ClicReglement(); };
}

// ----- Charges table

TxPlaceIngredients TxVueFicheDevis::PlaceIngredients() const
{
    // Purchases get the default place and do not read the setting. For sales, a setting that
    // cannot be read counts as switched off, so the table can still be drawn.
    if (FPiece.EstAchat())
        return {};
    bool actifs = false;
    try {
        actifs = IngredientsActifs();
    } catch (const std::exception&) {
        actifs = false;
    }
    return PlaceDesIngredients(FPiece, actifs);
}

QString TxVueFicheDevis::LireCondition(int ligne, int colonne)
{
    // The zov:: prefix is needed: inside the class, the plain name would find this method instead
    // of the free function that does the work.
    return zov::LireCondition(FPiece, PlaceIngredients(), ligne, colonne);
}

bool TxVueFicheDevis::ConditionFigee(int ligne, int colonne)
{
    return zov::ConditionFigee(FPiece, PlaceIngredients(), TvaImposee(), ligne, colonne);
}

// Takes a typed charge into the document. True means accepted or nothing to do; false means
// refused, with the reason in the message. All checks come before the switch that stores the
// value, so a refused number leaves the document as it was.
bool TxVueFicheDevis::EcrireCondition(int ligne, int colonne, const QString& texte, QString& message)
{
    message.clear();
    const TxPlaceIngredients place = PlaceIngredients();
    // Only meaningful on the two free rows; on the others it must not be used as an index.
    const int i = ligne - rcLibre1;
    if (Libre(ligne) && CelluleIngredientsFigee(place, i, colonne))
        return true;
    if (colonne == ccLibelle) {
        if (Libre(ligne)) {
            // Labels are cut at 60 characters. Since they do not enter the totals, the document is
            // marked as changed but not recomputed.
            FPiece.Libres[size_t(i)].Libelle = Rogner(texte).left(60);
            MarquerModifiee();
        }
        return true;
    }
    if (colonne == ccTva) {
        QString code;
        if (!CodeTvaSaisi(TxReferences::TauxTva(), texte, code)) {
            message = Format(Traduire("Aucun taux de TVA « %s »."), {Rogner(texte)});
            return false;
        }
        if (ligne == rcPort)
            FPiece.PortCodeTva = code;
        else if (ligne == rcFrais)
            FPiece.FraisCodeTva = code;
        else if (Libre(ligne))
            FPiece.Libres[size_t(i)].CodeTva = code;
        else
            return true;
        // A changed code needs its rate before the totals are computed, hence this call ahead of
        // Recalculer.
        TxPiecesVente::CompleterTvaFrais(FPiece);
        Recalculer();
        MarquerModifiee();
        return true;
    }
    if (colonne != ccTaux && colonne != ccMontant)
        return true;
    double v = 0;
    if (!LireValeurCondition(texte, v)) {
        message = Traduire("Nombre attendu");
        return false;
    }
    // A value within 0.005 of the one shown counts as unchanged. Without this test, confirming a
    // displayed amount as it stands would reach the switch below, where storing an amount sets the
    // rate to zero, and a percentage discount would turn into a fixed sum.
    double affiche = 0;
    if (LireValeurCondition(LireCondition(ligne, colonne), affiche) && std::abs(v - affiche) <= 0.005)
        return true;
    // A discount is stored as a positive value, so typing -5 or 5 gives the same result.
    if (ligne == rcRemise || ligne == rcEscompte)
        v = std::abs(v);
    // Only carriage and fees refuse a negative value; the free rows accept one.
    if ((ligne == rcPort || ligne == rcFrais) && v < 0) {
        message = Traduire("Pas de valeur négative ici.");
        return false;
    }
    if (colonne == ccTaux && std::abs(v) > 100) {
        message = Traduire("Un taux va de 0 à 100 %.");
        return false;
    }
    if (ligne == rcRemise && colonne == ccTaux && !Session().RemiseAdmise(v)) {
        message = Format(Traduire("Votre remise maximale est de %s %%."), {FormaterAuPlus(Session().RemiseMax(), 2)});
        return false;
    }
    // Converted before any field is touched: a number that Monnaie cannot hold is refused here
    // with its own message.
    Monnaie montant;
    try {
        montant = Monnaie::DepuisDouble(v);
    } catch (const std::exception& e) {
        message = TexteException(e);
        return false;
    }
    // For the footer discount, rate and amount exclude each other: typing one clears the other, so
    // only one of them can drive the computation.
    switch (ligne) {
    case rcRemise:
        if (colonne == ccTaux) {
            FPiece.RemisePied = v;
            FPiece.RemisePiedMontant = Monnaie();
        } else {
            FPiece.RemisePiedMontant = montant;
            FPiece.RemisePied = 0;
        }
        break;
    case rcEscompte:
        if (colonne == ccTaux)
            FPiece.EscomptePied = v;
        break;
    case rcPort:
        if (colonne == ccMontant) {
            FPiece.PortHt = montant;
            // Marks the carriage as the user's own, which stops Recalculer from removing it when
            // the free-carriage threshold is reached.
            FPortManuel = true;
        }
        break;
    case rcFrais:
        if (colonne == ccMontant)
            FPiece.FraisHt = montant;
        break;
    default: {
        // The free rows follow the same rule as the discount: an amount clears the rate and a rate
        // clears the amount.
        TxLigneLibre& l = FPiece.Libres[size_t(i)];
        if (colonne == ccMontant) {
            l.Montant = montant;
            l.Taux = 0;
        } else {
            l.Taux = v;
            l.Montant = Monnaie();
        }
        // The typed value replaces the computed ingredients; the own
        // ceilings stay.
        if (i == FPiece.PlaceIngredients())
            FPiece.ViderIngredients();
        break;
    }
    }
    Recalculer();
    MarquerModifiee();
    return true;
}

// Shows a hint when the chosen row belongs to the paint ingredients, whether already computed or
// only reserved. FAideConditions records that the message on display is this hint, so moving to
// another row erases the hint but leaves a message from elsewhere alone.
void TxVueFicheDevis::ConditionChoisie(int ligne)
{
    const TxPlaceIngredients place = PlaceIngredients();
    const int i = Libre(ligne) ? ligne - rcLibre1 : -1;
    if (i >= 0 && i == place.Calculee) {
        FTabConditions->Dire(Traduire("Calculé par le logiciel : double-clic pour le détail et les plafonds."), false);
        FAideConditions = true;
    } else if (i >= 0 && i == place.Reservee) {
        FTabConditions->Dire(Traduire("Ligne réservée aux ingrédients peinture : le logiciel la remplit dès que le "
                                      "document porte de la main-d'œuvre de peinture. Double-clic pour les plafonds."),
                             false);
        FAideConditions = true;
    } else if (FAideConditions) {
        FTabConditions->Dire(QString(), false);
        FAideConditions = false;
    }
}

// Opens the ingredients dialog only from the row that is computed or reserved for them; a double
// click on any other row does nothing here.
void TxVueFicheDevis::ConditionDoubleClic()
{
    const int ligne = FTabConditions->LigneCourante();
    if (!Libre(ligne))
        return;
    const TxPlaceIngredients place = PlaceIngredients();
    const int i = ligne - rcLibre1;
    if (i != place.Calculee && i != place.Reservee)
        return;
    EditerIngredients();
}

// Totals are recomputed only if the dialog reports a change, but the table is redrawn in both
// cases.
void TxVueFicheDevis::EditerIngredients()
{
    CompleterLignes();
    if (xSaisirIngredients(FPiece)) {
        Recalculer();
        MarquerModifiee();
    }
    FTabConditions->Rafraichir();
}


// Called at each recomputation to redraw the charges when the computed ingredients have moved.
// Rank, amount and the no-room flag are joined into one text, for instance rank 1, amount 42.5 and
// flag 0, and compared with the last one seen, so an unchanged result costs nothing.
void TxVueFicheDevis::SurveillerIngredients()
{
    if (FPiece.EstAchat())
        return;
    const TxIngredientsPiece& g = FPiece.Ingredients;
    const QString vu = QStringLiteral("%1|%2|%3")
                           .arg(g.Rang)
                           .arg(FormaterDecimales(g.Montant, 4))
                           .arg(g.SansPlace ? 1 : 0);
    if (vu == FIngredientsVus)
        return;
    FIngredientsVus = vu;
    FTabConditions->Rafraichir();
    // The warning is given once, when the lack of room appears, and not again at each new amount.
    // The flag saved below goes back to false when a row is found, so a later shortage is
    // announced again.
    if (g.SansPlace && !FIngredientsSansPlaceDit && !EnChargement())
        FeLignes->Dire(Format(Traduire("Ingrédients peinture : %s à facturer, mais les deux lignes libres du pied sont "
                                       "prises. Libérez-en une."),
                              {FormaterMontantSymbole(g.Montant)}),
                       true);
    FIngredientsSansPlaceDit = g.SansPlace;
}

// ----- Totals

void TxVueFicheDevis::MajTotaux()
{
    Poser(NbBrut, FPiece.TotalBrutHt.VersDouble());
    Poser(NbHtNet, FPiece.TotalHtNet.VersDouble());
    Poser(NbTva, FPiece.TotalTva.VersDouble());
    Poser(NbTtc, FPiece.TotalTtc.VersDouble());
    Poser(NbNet, FPiece.NetAPayer.VersDouble());
    EtNet->SetTexte(IntituleDuNet(FPiece, FRegle));
    const TColor net = NetEnAvertissement(FPiece) ? Couleurs().Alerte : clNone;
    EtNet->SetCouleur(net);
    NbNet->SetCouleurTexte(net);
    NbHtNet->setToolTip(BulleHtNet(FPiece));
    // Kept in a member because LireTva and MajTvaForcee read it later. It must be up to date
    // before the VAT field and the breakdown table are refreshed below.
    FTvaVentilation = TxPiecesVente::VentilationTva(FPiece);
    if (TvaImposee()) {
        EtTva->SetTexte(Traduire("TVA non appliquée"));
        EtTva->SetCouleur(Couleurs().Alerte);
        NbTva->setToolTip(Format(Traduire("La catégorie de vente %s n'est pas soumise à la TVA : celle des lignes, du port "
                                          "et des frais est imposée."),
                                 {Rogner(FPiece.CategorieVente)}));
    } else {
        EtTva->SetTexte(IntituleTva(FTvaVentilation));
        EtTva->SetCouleur(clNone);
        NbTva->setToolTip(BulleTva(FTvaVentilation));
    }
    NbNet->setToolTip(BulleNet(FPiece));
    // Closes all the total fields, the VAT one included. MajTvaForcee has to come after this loop,
    // since it may open that field again for a forced VAT.
    for (TZov_Nombre* n : {NbBrut, NbHtNet, NbTva, NbTtc, NbNet, NbReste})
        n->SetLectureSeule(true);
    MajTvaForcee();
    // The deposit.
    Poser(NbAcompte, (FPiece.EstFacture() ? FPiece.AcomptesFactures : FPiece.Acompte).VersDouble());
    // The amount above comes from the deposit invoices on an invoice and from the document's own
    // deposit otherwise. Like the totals, both fields go through Poser, so a number being typed is
    // not overwritten by the recomputation it sets off.
    Poser(NbAcompteTaux, TauxAcompteAffiche(FPiece));
    FTabConditions->Rafraichir();
    // The breakdown table.
    if (FContenuGeneral && FContenuGeneral->parentWidget()) {
        // The table keeps at least one row even without any VAT; LireTva then returns empty text
        // for it.
        const int n = std::max<int>(1, int(FTvaVentilation.size()));
        FTabTva->SetNbLignes(n);
        FTabTva->Rafraichir();
        // Pages are laid out again only when the number of rates changes, not at each
        // recomputation.
        if (n != FTvaNombre) {
            FTvaNombre = n;
            DisposerPages();
        }
    }
    RafraichirEcheancier();
}

// Reads the breakdown last stored by MajTotaux, not the document itself. A row beyond it gives
// empty text.
QString TxVueFicheDevis::LireTva(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FTvaVentilation.size())
        return {};
    const TxVentilationTva& v = FTvaVentilation[ligne];
    switch (colonne) {
    case 0: return FormaterAuPlus(v.Taux, 2) + QStringLiteral(" %");
    case 1: return FormaterMontant(v.Base);
    case 2: return FormaterMontant(v.Tva);
    default: return {};
    }
}

// Serves both deposit fields and keeps one basis at a time: a typed rate clears the amount and a
// typed amount clears the rate, leaving the other to follow from the computation. On an invoice
// nothing is taken, as the figure shown there comes from the deposit invoices.
void TxVueFicheDevis::AcompteChange(QObject* source)
{
    if (EnChargement() || FPiece.EstFacture())
        return;
    if (source == NbAcompteTaux) {
        FPiece.AcompteTaux = NbAcompteTaux->Valeur();
        FPiece.Acompte = Monnaie();
    } else {
        try {
            FPiece.Acompte = Monnaie::DepuisDouble(NbAcompte->Valeur());
        } catch (const std::exception&) {
            return; // the field's own range check tells
        }
        FPiece.AcompteTaux = 0;
    }
    Recalculer();
    MarquerModifiee();
}

// Brings the forced-VAT box and the VAT field in line with the document. The field opens only if
// the VAT is forced, the document can be changed and the form is not in consultation; with the box
// hidden it stays closed and without an error mark.
void TxVueFicheDevis::MajTvaForcee()
{
    if (!CbTvaForcee->isHidden()) {
        CbTvaForcee->SetCoche(FPiece.TvaForcee);
        NbTva->SetLectureSeule(!(FPiece.TvaForcee && FPiece.Modifiable() && !Consultation()));
        NbTva->SetEnErreur(TvaForceeEnErreur(FPiece, FTvaVentilation));
    } else {
        NbTva->SetLectureSeule(true);
        NbTva->SetEnErreur(false);
    }
}

void TxVueFicheDevis::TvaForceeChange()
{
    // A call that brings no real change ends here, so setting the box from MajTvaForcee cannot
    // mark the document as modified.
    if (EnChargement() || CbTvaForcee->Coche() == FPiece.TvaForcee)
        return;
    FPiece.TvaForcee = CbTvaForcee->Coche();
    // Forcing starts from the computed VAT, so ticking the box does not shift the total by itself.
    // An amount forced earlier is kept. This comes before Recalculer, which needs the amount.
    if (FPiece.TvaForcee && FPiece.TotalTvaForce.EstNul())
        FPiece.TotalTvaForce = FPiece.TotalTva;
    Recalculer();
    MajTvaForcee();
    MarquerModifiee();
    if (FPiece.TvaForcee && !NbTva->LectureSeule())
        NbTva->Focaliser();
}

void TxVueFicheDevis::TotalTvaChange()
{
    if (EnChargement() || !FPiece.TvaForcee || NbTva->LectureSeule())
        return;
    Monnaie tape;
    try {
        tape = Monnaie::DepuisDouble(NbTva->Valeur());
    } catch (const std::exception&) {
        return;
    }
    // Gaps smaller than 50 Monnaie units, in either direction, are not taken as typing, so a field
    // that shows a rounded amount does not replace the exact one behind it.
    const Monnaie ecart = tape - FPiece.TotalTvaForce;
    if ((ecart < Monnaie() ? -ecart : ecart) < Monnaie::DepuisUnites(50))
        return;
    FPiece.TotalTvaForce = tape;
    Recalculer();
    MajTvaForcee();
    MarquerModifiee();
}

// ----- State phrase and payment

void TxVueFicheDevis::MajPhraseEtat()
{
    // Gathers what the state sentence needs and shows it, along with the name of a different
    // payer. Each reading that fails has its own fallback, so a label that cannot be read does not
    // stop the form from being displayed.
    TxContextePhrase c;
    c.Deposee = FDeposee;
    try {
        c.Retouchable = TxPiecesVente::Retouchable(FPiece);
    } catch (const std::exception&) {
        c.Retouchable = false;
    }
    // The settled amount is the one MajReglement read last; call that first if payments may have
    // changed.
    c.Regle = FRegle;
    if (FPiece.Existant && FPiece.Etat == QLatin1String("TRANSFORME"))
        c.Issus = TexteIssus();
    c.PrisPar = TexteRepris();
    c.Aujourdhui = DateHeure::Aujourdhui();
    QString payeur;
    if (AutrePayeur(FPiece)) {
        try {
            payeur = Format(Traduire("Payeur : %s"), {TxReferences::LibelleTiers(FPiece.IdTiersPayeur)});
        } catch (const std::exception&) {
            payeur.clear();
        }
    }
    QString phrase;
    try {
        phrase = zov::PhraseEtat(FPiece, c);
    } catch (const std::exception&) {
        // A label that cannot be read leaves the phrase as it was.
        phrase = EtiEtat->Texte();
    }
    EtiEtat->SetTexte(phrase);
    if (Bandeau())
        Bandeau()->SetInfoDroite(payeur);
    EtiPayeur->SetTexte(payeur);
    const bool montrer = !payeur.isEmpty();
    // True only when the label's visibility is not the one wanted: hidden with a payer to show, or
    // visible with none. The pages are laid out again in that case alone.
    if (EtiPayeur->isHidden() == montrer) {
        EtiPayeur->setVisible(montrer);
        DisposerPages();
    }
}

bool TxVueFicheDevis::AvecReglement() const { return zov::AvecReglement(FPiece); }

// Reads the payment state of the document as it is stored. It also notes the total with VAT, which
// AvertirEncours later uses as the saved reference, so it belongs after a load or a save and not
// after a mere recomputation.
void TxVueFicheDevis::MajReglement()
{
    FTtcEnregistre = FPiece.TotalTtc;
    // Reset first, so a document without payments does not keep the settled amount of the one
    // shown before.
    FRegle = Monnaie();
    ChargerEcheancier();
    const bool avec = AvecReglement();
    if (avec) {
        Monnaie reste;
        try {
            if (FPiece.EstAchat()) {
                FRegle = TxEcheancierFournisseurs::RegleDuDocument(FPiece.Id);
                reste = TxEcheancierFournisseurs::ResteDuDocument(FPiece.Id);
            } else {
                FRegle = TxEcheancier::RegleDuDocument(FPiece.Id);
                reste = TxEcheancier::ResteDuDocument(FPiece.Id);
            }
        } catch (const std::exception& e) {
            DireEchecLignes(e);
        }
        NbReste->SetValeur(reste.VersDouble());
        NbReste->setToolTip(FRegle.EstNul() ? Traduire("Rien n'est encore réglé.")
                                            : Format(Traduire("Réglé : %s"), {FormaterMontantSymbole(FRegle)}));
    }
    NbReste->SetLectureSeule(true);
    // Hidden while it should show, or the reverse: only then does the layout need to be redone.
    if (NbReste->isHidden() == avec)
        DisposerPages();
}

// Starts a payment on the document's open instalments. Each obstacle ends the method with its own
// message: unsaved changes, instalments that cannot be read, nothing left to pay, or no payment
// entry connected.
void TxVueFicheDevis::ClicReglement()
{
    if (!AvecReglement())
        return;
    const QString K = LibelleDuType();
    if (Modifiee()) {
        Alerter(Format(Traduire("%s est modifiée : enregistrez-la d'abord, le règlement se pose sur ce qui est "
                                "enregistré."),
                       {K}));
        return;
    }
    const bool achat = FPiece.EstAchat();
    // Only the identifiers of instalments not yet settled are passed on, from the suppliers' or
    // the customers' schedule according to the kind of document.
    QVector<qint64> ouvertes;
    try {
        for (const TxEcheance& e : achat ? TxEcheancierFournisseurs::DuDocument(FPiece.Id)
                                         : TxEcheancier::DuDocument(FPiece.Id))
            if (!e.Soldee())
                ouvertes << e.Id;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("échéances du document"))));
        return;
    }
    if (ouvertes.isEmpty()) {
        Informer(Format(achat ? Traduire("%s %s est réglée : rien ne reste à poser. Ses règlements se voient dans "
                                         "Financier ▸ Règlements fournisseurs.")
                              : Traduire("%s %s est réglée : rien ne reste à poser. Ses règlements se voient dans "
                                         "Financier ▸ Règlements clients."),
                        {K, FPiece.NumeroAffiche()}));
        return;
    }
    // The payment entry is reached through a function variable, one for suppliers and one for
    // customers. It may be unset, so it is tested before the call.
    const auto& saisie = achat ? SurReglerEcheancesFournisseurs : SurReglerEcheances;
    if (!saisie) {
        ActionABrancher(Traduire("Règlement"), true);
        return;
    }
    const QString droits = achat ? QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS")
                                 : QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS");
    // The form is read again only when the entry reports success, so that the settled and
    // remaining amounts show the new payment.
    if (saisie(ouvertes, droits))
        Relire();
}

// Asks before saving a document that exceeds the credit limit. True lets the save go on; false
// means the user declined.
bool TxVueFicheDevis::AvertirEncours()
{
    if (!EncoursAControler(FPiece, FTtcEnregistre, FGarderBrouillon))
        return true;
    TxReponseEncours r;
    try {
        r = TxPiecesVente::ControlerEncours(FPiece);
    } catch (const std::exception&) {
        return true; // the save itself checks again
    }
    // Only the "AVERTIR" action asks a question here. Any other action passes, even over the
    // limit, and is left to the check made by the save.
    if (!r.Depasse() || r.Action.compare(QLatin1String("AVERTIR"), Qt::CaseInsensitive) != 0)
        return true;
    return Confirmer(TxPhrase::DuProgramme(r.Message + QStringLiteral("\r\n\r\n") + Traduire("Enregistrer quand même ?")), {},
                     TxGenreBouton::gbDanger);
}

// ----- Checks before saving

bool TxVueFicheDevis::ValiderCelluleEnCours()
{
    // Nothing being typed, or a cell that validates now, lets the caller go on. The order of the
    // two tests matters: validation is tried only if a cell is open.
    if (!FeLignes->EnEdition() || FeLignes->ValiderSaisie())
        return true;
    Alerter(Format(Traduire("Une cellule de la feuille n'est pas acceptée : %s Corrigez-la, ou Échap pour l'abandonner."),
                   {FeLignes->MessageCourant()}));
    // Puts the user back into the refused cell once the message is closed, with false telling the
    // caller to stop.
    FeLignes->ReprendreSaisie();
    return false;
}

// ----- Supplementary zones

QString TxVueFicheDevis::TableZones() { return TxZones::EmplacementPiece(FPiece.EstAchat()); }

QString TxVueFicheDevis::SousTypeZones() { return FPiece.TypePiece; }

} // namespace zov
