// The editor's pick lists, its adaptation to the document's kind and side,
// the internal-transfer layout and the responsive layout of the pages.
#include "ui/editor/Editeur.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Depots.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Periodicites.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace zov {

namespace {

// Fills the pick lists, fits the editor to the kind of document and places its controls in the
// room available. AdapterAuType sets texts and visibility from FPiece, then DisposerPages converts
// the page size into units of 96 per inch and DisposerSur does the placing. Visibility has to be
// settled first, because the layout looks at which controls are hidden to share out the room.
// FReunir selects the page that gathers addresses, conditions and note, and FEnDisposition keeps
// one layout from starting inside another. DisposerCession follows the general placing, since it
// moves controls already placed.
int Borner(int v, int mini, int maxi) { return std::max(mini, std::min(maxi, v)); }

} // namespace

void TxVueFicheDevis::RemplirListes()
{
    for (TZov_ListeDeroulante* l : {LsFCivilite, LsLCivilite})
        l->Definir(TxReferences::Civilites());
    for (TZov_ListeDeroulante* l : {LsFPays, LsLPays})
        l->Definir(TxReferences::Pays());
    LsCategorie->Definir(TxReferences::CategoriesVente());
    LsTarif->Definir(TxReferences::TypesTarif());
    LsReglement->Definir(TxReferences::ModesReglement());
    LsPeriodicite->Definir(TxReferences::Periodicites());
    LsDevise->Definir(TxReferences::Devises());
    LsRepresentant->Definir(TxReferences::Representants());
    LsTransporteur->Definir(TxReferences::Transporteurs());
    LsClasseur->Definir(TxReferences::Classeurs());
    LsRepresentant->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("representants")));
    LsTransporteur->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("transporteurs")));
    LsClasseur->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("classeurs")));
    LsPeriodicite->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("periodicites")));
    LsDepot->Definir(TxDepots::Actifs());
    LsSuivi->Definir(TxReferences::EtatsSuivi());
}

// AdapterAuType uses this choice to show the pair and DisposerSur to place it, so both agree on
// which field fills the place.
void TxVueFicheDevis::TroisiemeChamp(TZov_Etiquette*& etiquette, QWidget*& controle) const
{
    switch (ChampVariable(FPiece)) {
    case TxChampVariable::cvLivraison:
        etiquette = EtLivraison;
        controle = DtLivraison;
        return;
    case TxChampVariable::cvReference:
        etiquette = EtReference;
        controle = ChReference;
        return;
    case TxChampVariable::cvNature:
        etiquette = EtNature;
        controle = LsNature;
        return;
    default:
        // Returns and deposit credit notes show none: the validity pair is
        // placed but stays hidden.
        etiquette = EtValidite;
        controle = DtValidite;
        return;
    }
}

void TxVueFicheDevis::AdapterAuType()
{
    const TxAdaptationType a = AdaptationDuType(FPiece);
    SetTitre(LibelleDuType());
    // Addresses, conditions and note on one page.
    FReunir = true;
    ReunirChamps();
    Sections()->Renommer(QStringLiteral("ADRESSES"), Traduire("Adresses, conditions et note"));
    Sections()->Montrer(QStringLiteral("ADRESSES"), true);
    Sections()->Montrer(QStringLiteral("CONDITIONS"), false);
    Sections()->Montrer(QStringLiteral("NOTE"), false);
    EtClient->SetTexte(a.Client);
    EtReference->SetTexte(a.Reference);
    EtCategorie->SetTexte(a.Categorie);
    EtTitreFact->SetTexte(a.TitreFact);
    EtTitreLivr->SetTexte(a.TitreLivr);
    BtAdressesClient->SetLibelle(a.BoutonAdresses);
    BtConditionsClient->SetLibelle(a.BoutonConditions);
    EtLivraison->SetTexte(a.Livraison);
    for (QWidget* w : QVector<QWidget*>{EtTarif, LsTarif, LsRepresentant})
        w->setVisible(a.Tarif);
    for (QWidget* w : QVector<QWidget*>{LsModeLivraison, EtDocument, DtDocument})
        w->setVisible(a.ModeLivraison);
    CbTvaForcee->setVisible(a.TvaForcee);
    for (QWidget* w : QVector<QWidget*>{FiletPeriode, EtiTitrePeriode, LsPeriodicite, DtProchaine, LsCible, DtFin, EtiPeriode})
        w->setVisible(a.Periodique);
    // The candidates are hidden together before one pair is shown, so a field left by another kind
    // of document does not remain in the same place.
    for (QWidget* w : QVector<QWidget*>{EtValidite, DtValidite, EtLivraison, DtLivraison, EtNature, LsNature})
        w->hide();
    if (a.Variable != TxChampVariable::cvAucun) {
        TZov_Etiquette* e = nullptr;
        QWidget* c = nullptr;
        TroisiemeChamp(e, c);
        e->show();
        c->show();
    }
    // Shown whatever the kind: the reference may leave the variable place.
    EtReference->show();
    ChReference->show();
    DtLivraison->SetValeur(FPiece.DateLivraison);
    for (QWidget* w : QVector<QWidget*>{EtSuivi, LsSuivi, EtSuiviLe, EtNote, MeSuiviNote})
        w->setVisible(a.Suivi);
    PlacerModeReglement();
    LsNature->ChoisirCode(a.Nature);
    // Acompte is a level: 0 hides the deposit, 1 shows the amount as read-only, 2 shows the rate
    // as well and lets the amount be typed.
    EtAcompte->setVisible(a.Acompte > 0);
    NbAcompte->setVisible(a.Acompte > 0);
    NbAcompteTaux->setVisible(a.Acompte == 2);
    NbAcompte->SetLectureSeule(a.Acompte == 1);
    if (a.Acompte > 0)
        EtAcompte->SetTexte(a.LibelleAcompte);
    DefinirCleTaille(FPiece.TypePiece);
    DisposerCession();
}

// The payment mode has three homes: the general page, above the due dates, when the document has
// no follow-up; among the conditions of the merged page; or full size on a separate conditions
// page. There it takes the first place, and currency and payer move down a step of 80, from 44 and
// 124 to 124 and 204.
void TxVueFicheDevis::PlacerModeReglement()
{
    const bool echeancier = !AvecSuivi(FPiece);
    if (echeancier) {
        LsReglement->SetTitre(QString());
        LsReglement->SetCompact(true);
        LsReglement->setParent(FContenuGeneral);
        // In the place of the follow-up list, which these kinds do not show.
        QWidget::setTabOrder(LsSuivi, LsReglement);
        if (!FReunir) {
            xPlacer(LsDevise, FContenuConditions, 20, 44, 440, 72);
            xPlacer(LsPayeur, FContenuConditions, 20, 124, 440, 72);
        }
    } else if (FReunir) {
        // Placed among the conditions, its side label beside it.
        LsReglement->SetTitre(QString());
        LsReglement->SetCompact(true);
        LsReglement->setParent(FContenuAdresses);
        QWidget::setTabOrder(LsReglement, LsDevise);
    } else {
        LsReglement->SetCompact(false);
        LsReglement->SetTitre(Traduire("Mode de règlement"));
        xPlacer(LsReglement, FContenuConditions, 20, 44, 440, 72);
        xPlacer(LsDevise, FContenuConditions, 20, 124, 440, 72);
        xPlacer(LsPayeur, FContenuConditions, 20, 204, 440, 72);
    }
    // Needed after the moves above: Qt hides a widget when setParent gives it a parent.
    LsReglement->show();
    EtReglement->setVisible(echeancier);
    FTabEcheances->setVisible(echeancier);
    LnMode->setVisible(echeancier && AvecPlanSaisi() && FPiece.Modifiable() && !Consultation() && FRegle.EstNul());
    DisposerPages();
}

void TxVueFicheDevis::MajInfoPeriode()
{
    const QString code = LsPeriodicite->Valeur();
    if (code.isEmpty()) {
        EtiPeriode->SetTexte(QString());
        return;
    }
    QVector<DateHeure> suivantes;
    try {
        const TxPeriodicite p = TxPeriodicites::LireCode(code);
        if (!p.EstNouvelle() && !DtProchaine->Valeur().EstVide())
            suivantes = p.Prochaines(DtProchaine->Valeur(), 3);
    } catch (const std::exception&) {
        // The upcoming dates are dropped, but the text is still composed with the last period.
        suivantes.clear();
    }
    EtiPeriode->SetTexte(TexteInfoPeriode(FPiece.PeriodeDerniere, suivantes));
}

void TxVueFicheDevis::PeriodiciteChange()
{
    if (EnChargement())
        return;
    MarquerModifiee();
    const QString code = LsPeriodicite->Valeur();
    if (!code.isEmpty() && DtProchaine->Valeur().EstVide()) {
        try {
            // The search starts from yesterday so that today can be proposed. It runs just for an
            // empty date, which leaves a typed one alone.
            const DateHeure d = TxPeriodicites::ProchaineDate(code, DateHeure::Aujourdhui() - 1);
            if (d.Jours() > 0)
                DtProchaine->SetValeur(d);
        } catch (const std::exception&) {
            // No proposal: the date stays to be typed.
        }
    }
    MajInfoPeriode();
}

// An internal transfer has no third party to show, so the date takes the client's place and the
// note that of the follow-up list. DisposerSur puts the controls back in their usual places, which
// is why it calls this again at its end.
void TxVueFicheDevis::DisposerCession()
{
    if (!FPiece.EstCession())
        return;
    for (QWidget* w : ControlesCession())
        w->hide();
    EtHtNet->SetTexte(Traduire("Coût de la cession"));
    if (EtDate->parentWidget() && EtClient->width() > 0) {
        EtDate->setGeometry(EtClient->geometry());
        DtDate->move(LsClient->pos());
    }
    EtNote->show();
    MeSuiviNote->show();
    if (MeSuiviNote->parentWidget() && LsSuivi->height() > 0 && FTabConditions->width() > 0) {
        // QRect's bottom is y + height - 1, hence the + 1 below. A note at 400 with a height of
        // 100 has its bottom at 499; moved up to 350 it gets a height of 150 and still ends at
        // 499, so a second run changes nothing.
        const int bas = MeSuiviNote->geometry().bottom();
        EtNote->move(EtNote->x(), EtSuivi->y());
        MeSuiviNote->setGeometry(MeSuiviNote->x(), LsSuivi->y(),
                                 FTabConditions->geometry().right() - MeSuiviNote->x() + 1, bas - LsSuivi->y() + 1);
    }
    Sections()->Montrer(QStringLiteral("ADRESSES"), false);
}

// The widths of the header lists' chosen texts: the client's, then the
// price type's and the category's (-1 while hidden).
QVector<int> TxVueFicheDevis::LargeursEnTete() const
{
    const auto choisi = [](TZov_ListeDeroulante* l) { return l->LargeurPour(l->TexteElement(l->IndexElement())); };
    const auto montree = [&](TZov_ListeDeroulante* l) { return l->isHidden() ? -1 : choisi(l); };
    return {choisi(LsClient), montree(LsTarif), montree(LsCategorie)};
}

// A new choice in a header list may need more or less room. The comparison with the last values
// laid out avoids a full layout when nothing moved.
void TxVueFicheDevis::DisposerSiTextesChanges()
{
    if (LargeursEnTete() != FLargeursPosees || BesoinAdresses() != FBesoinAdressesPose)
        DisposerPages();
}

void TxVueFicheDevis::DisposerPages()
{
    if (!PageGeneral || !PageGeneral->parentWidget())
        return;
    // A viewport 1500 pixels wide at 144 per inch gives 1500 * 96 / 144 = 1000 units. The floor of
    // 1 keeps the division valid.
    const int ppp = std::max(1, PixelsParPouce(PageGeneral));
    const QSize s = PageGeneral->viewport()->size();
    DisposerSur(s.width() * 96 / ppp, s.height() * 96 / ppp);
}

void TxVueFicheDevis::DisposerSur(int W, int H)
{
    // Placing controls can bring the layout back here, which the flag stops. A null LnMode means
    // that the controls are not built yet.
    if (FEnDisposition || !LnMode)
        return;
    if (!FCompactPose) {
        FCompactPose = true;
        for (TZov_ChampBase* c : QVector<TZov_ChampBase*>{
                 LsClient, DtDate, DtValidite, ChReference, DtLivraison, LsNature, DtEntree, ChEntreeHeure, ChRestitHeure,
                 LsEtatAtelier, LsAccordMode, LsCategorie, LsTarif, ChObjet, NbAcompte, NbAcompteTaux, NbBrut, NbHtNet,
                 NbTva, NbTtc, NbNet, NbReste, LsSuivi, MeSuiviNote, LsFAdresseClient, LsLAdresseClient, DtDocument})
            c->SetCompact(true);
    }
    // Row counts come before any placing, because the height of the VAT table and the place of the
    // box under it are computed from them. An empty breakdown still gets one row.
    FTabConditions->SetNbLignes(6);
    FTabTva->SetNbLignes(std::max<int>(1, int(FTvaVentilation.size())));
    const bool reste = AvecReglement();
    // The lists of the header ask the widths of their chosen texts.
    const QVector<int> largeurs = LargeursEnTete();
    const int droite = std::max({0, largeurs[1], largeurs[2]});
    // Two passes, as each part needs the other: the third row is placed with the X and G of the
    // right column, while the general layout needs that row's height. The first pass assumes 0,
    // the second uses B.
    TxDispositionGenerale d0 = DisposerGenerale(W, H, 0, reste);
    ElargirEnTete(d0, largeurs[0], droite);
    if (!d0.Placee) {
        // The merged page has a size of its own: a general page not sized
        // yet (hidden behind it) does not leave it unplaced.
        if (FReunir && PageAdresses->isVisible() && !PageAdresses->viewport()->size().isEmpty())
            DisposerReunionSurSaPage(W, H);
        // FLargeursPosees is left as it was, so DisposerSiTextesChanges goes on comparing with the
        // last layout really placed.
        return;
    }
    FEnDisposition = true;
    // The third row's height moves everything below it.
    const int B = DisposerTroisiemeRangee(W, d0.X, d0.G);
    TxDispositionGenerale d = DisposerGenerale(W, H, B, reste);
    ElargirEnTete(d, largeurs[0], droite);
    QWidget* p = FContenuGeneral;
    auto placer = [p](QWidget* w, int x, int y, int l, int h) { xPlacer(w, p, x, y, l, h); };

    // First row.
    TZov_Etiquette* e3 = nullptr;
    QWidget* c3 = nullptr;
    TroisiemeChamp(e3, c3);
    // "Fournisseur" needs more than the 50 units of "Client": the label
    // grows to the left, its right edge stays.
    const int lc = std::min(70, std::max(50, EtClient->LargeurPour(EtClient->Texte())));
    // A text 66 wide puts the label at 4, and one of 50 or less at 20; both end at 70.
    placer(EtClient, 70 - lc, 12, lc, 24);
    // A long name widens the third party's list: the row moves right.
    const int t = d.Tiers - 270;
    placer(LsClient, 76, 12, d.Tiers, 24);
    // 270 is the list's base width: a list of 330 gives t = 60 and moves the date label from 361
    // to 421.
    placer(EtDate, 361 + t, 12, 40, 24);
    placer(DtDate, 407 + t, 12, 118, 24);
    placer(e3, 540 + t, 12, 105, 24);
    placer(c3, 651 + t, 12, 118, 24);
    // Second row.
    placer(EtObjet, 20, 42, 50, 24);
    if (ReferenceEnTete(FPiece)) {
        placer(EtReference, 540 + t, 12, 105, 24);
        placer(ChReference, 651 + t, 12, d.R, 24);
        // The subject ends level with the reference above it: 76 + 575 + t + R is 651 + t + R. In
        // the other case it ends under the date, at 525 + t.
        placer(ChObjet, 76, 42, 575 + t + d.R, 24);
    } else {
        placer(ChObjet, 76, 42, 449 + t, 24);
        placer(EtReference, 540 + t, 42, 105, 24);
        placer(ChReference, 651 + t, 42, d.R, 24);
    }
    // Right column.
    placer(LsTarif, d.X, 12, d.G, 24);
    placer(DtDocument, d.X, 12, d.G, 24);
    placer(EtTarif, d.X - 126, 12, 120, 24);
    placer(EtDocument, d.X - 126, 12, 120, 24);
    placer(LsCategorie, d.X, 42, d.G, 24);
    placer(EtCategorie, d.X - 126, 42, 120, 24);
    // State lines.
    int P = W - 20;
    // P is the right limit left to the state lines. The statement box takes the end of the row,
    // and each item placed below pushes the limit further left.
    if (!CbSurReleve->isHidden())
        P = std::min(P, d.X - 126 - 10);
    if (!LnIntegrer->isHidden()) {
        // Placed once so that AjusterLargeur can fit it to its text; the width in pixels is then
        // converted back to units and the link set against P. With P at 1180 and a width of 90 it
        // starts at 1090, and P drops to 1075.
        placer(LnIntegrer, W - 300, B + 78, 280, 18);
        LnIntegrer->AjusterLargeur();
        const int l = LnIntegrer->width() * 96 / std::max(1, PixelsParPouce(p));
        placer(LnIntegrer, P - l, B + 78, l, 18);
        P -= l + 15;
    }
    if (!EtiPayeur->isHidden()) {
        placer(EtiPayeur, P - 320, B + 72, 320, 18);
        // The state text ends at P - 330, 10 short of the payer's label.
        placer(EtiEtat, 20, B + 72, P - 350, 36);
    } else {
        placer(EtiEtat, 20, B + 72, P - 20, 36);
    }
    // Totals.
    const int Y0 = d.Y0, TX = d.TX;
    const QVector<QPair<TZov_Etiquette*, TZov_Nombre*>> totaux{{EtBrut, NbBrut}, {EtHtNet, NbHtNet}, {EtTva, NbTva}, {EtTtc, NbTtc}};
    // Rows are 28 apart, so these four end with the one at 84; the deposit, the net and the
    // balance go on at 112, 140 and 168.
    for (int i = 0; i < totaux.size(); ++i) {
        placer(totaux[i].first, TX, Y0 + 28 * i, 130, 24);
        placer(totaux[i].second, TX + 136, Y0 + 28 * i, 160, 24);
    }
    placer(EtAcompte, TX, Y0 + 112, 130, 24);
    // The rate, its gap and the amount, 64 + 6 + 90, fill the same 160 as the other totals.
    placer(NbAcompteTaux, TX + 136, Y0 + 112, 64, 24);
    placer(NbAcompte, TX + 206, Y0 + 112, 90, 24);
    placer(EtNet, TX, Y0 + 140, 130, 24);
    placer(NbNet, TX + 136, Y0 + 140, 160, 24);
    EtReste->setVisible(reste);
    NbReste->setVisible(reste);
    BtReglement->setVisible(reste);
    LnReglement->hide();
    placer(EtReste, TX, Y0 + 168, 130, 24);
    placer(NbReste, TX + 136, Y0 + 168, 160, 24);
    placer(BtReglement, TX - 155, Y0 + 167, 140, 26);
    // VAT and charges.
    placer(FTabTva, d.VX, Y0, 254, TZov_Tableau::HauteurDessin(FTabTva->NbLignes(), false, false));
    placer(CbTvaForcee, d.VX, Y0 + TZov_Tableau::HauteurDessin(FTabTva->NbLignes(), false, false) + 6, 254, 18);
    placer(FTabConditions, d.CX, Y0, 334, d.HauteurConditions);
    // Follow-up.
    const int ppp = std::max(1, PixelsParPouce(p));
    // The sample date reserves room for a full date even when none shows, so the column does not
    // change width once the follow-up has one.
    const int S = std::max(EtSuiviLe->LargeurPour(EtSuiviLe->Texte()),
                           EtSuiviLe->LargeurPour(Format(Traduire("depuis le %s"), {QStringLiteral("00/00/0000 00:00")})));
    // The column starts at 76 and stops 15 short of the conditions table. With S at 120 its width
    // is kept from 170 to 300: CX at 340 gives 249, CX at 500 gives 300.
    const int WS = Borner(d.CX - 91, 170, S + 180);
    placer(EtSuivi, 20, Y0, 50, 24);
    placer(LsSuivi, 76, Y0, 170, 24);
    placer(EtSuiviLe, 76, Y0 + 28, WS, 18);
    placer(EtNote, 20, Y0 + 54, 50, 18);
    placer(MeSuiviNote, 76, Y0 + 50, WS, std::max(60, H - Y0 - 58));
    // Due dates.
    if (!AvecSuivi(FPiece)) {
        LsReglement->SetCompact(true);
        // With CX at 400, PW is 365 and a label 50 wide leaves 309 for the list. If the widest
        // mode needs 320, the label gets a line of its own and the table moves down by 22.
        const int PW = Borner(d.CX - 35, 226, 420);
        const int LW = std::max(50, EtReglement->LargeurPour(EtReglement->Texte()));
        // Beside its label when the widest mode fits there, else under it
        // on the column's whole width.
        const int dessous = LsReglement->LargeurPourTous() > PW - LW - 6 ? 22 : 0;
        EtReglement->SetAlignement((dessous ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (dessous) {
            placer(EtReglement, 20, Y0, PW, 18);
            placer(LsReglement, 20, Y0 + dessous, PW, 24);
        } else {
            placer(EtReglement, 20, Y0, LW, 24);
            placer(LsReglement, LW + 26, Y0, PW - LW - 6, 24);
        }
        const int YT = Y0 + 30 + dessous;
        int lignes = 8;
        // The height left for the table, less the line of LnMode when it shows. Rows are removed
        // from 8 until the table fits, but 2 are kept even when the page is too low for them.
        const int A = H - YT - 8 - (LnMode->isHidden() ? 0 : 22);
        while (lignes > 2 && TZov_Tableau::HauteurDessin(lignes, false, false) > A)
            --lignes;
        const int h = TZov_Tableau::HauteurDessin(lignes, false, false);
        placer(FTabEcheances, 20, YT, PW, h);
        FLignesEcheances = lignes;
        DefinirColonnesEcheances(PW);
        placer(LnMode, 20, YT + h + 2, PW, 18);
    }
    // Lines sheet.
    placer(FeLignes, 20, d.YFeuille, W - 40, d.HauteurFeuille);
    // The footer keeps its width: the page scrolls below it.
    p->setMinimumWidth(::zov::Echelle(std::max(d.C, FDroiteReparation), ppp));
    // Note page, or the merged page.
    if (!FReunir)
        xPlacer(MeNote, FContenuNote, 20, 12, W - 40, std::max(120, H - 24));
    if (FReunir)
        DisposerReunionSurSaPage(W, H);
    FEnDisposition = false;
    FLargeursPosees = largeurs;
    // Comes after the general placing, which has just put the date and the note of an internal
    // transfer back in the ordinary layout. The tab order is computed afterwards, from the final
    // positions.
    DisposerCession();
    // Tab in reading order: the header, the vehicles, the lines, the footer.
    OrdonnerTabulationParLecture(FContenuGeneral);
}

// On the merged page's own size when it shows, else on the general page's.
void TxVueFicheDevis::DisposerReunionSurSaPage(int W, int H)
{
    const QSize sa = PageAdresses->viewport()->size();
    const int ppp = std::max(1, PixelsParPouce(PageAdresses));
    if (PageAdresses->isVisible() && !sa.isEmpty())
        DisposerReunion(sa.width() * 96 / ppp, sa.height() * 96 / ppp);
    else
        DisposerReunion(W, H);
}

} // namespace zov
