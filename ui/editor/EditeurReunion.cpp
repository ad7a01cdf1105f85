// The addresses, conditions and note gathered on one page, each field with
// a label beside it instead of its caption above, laid out for the page's
// width and height.
#include "ui/editor/Editeur.h"

#include "core/Langue.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QScrollArea>

#include <algorithm>

namespace zov {

namespace {

// The lower bound wins when mini exceeds maxi, so a page too small for both limits still gets
// mini.
int Borner(int v, int mini, int maxi) { return std::max(mini, std::min(maxi, v)); }

// One row of the table in ReunirChamps: a field and the text of the label set beside it.
struct TxChampReuni {
    QWidget* Champ;
    const char* Libelle; // nullptr: the field's own caption
};

} // namespace

// The order here is the keyboard order, since ReunirChamps chains each entry to the one before it.
// The two buttons and the note belong to the list although they get no label.
QVector<QWidget*> TxVueFicheDevis::ChampsReunis() const
{
    return {LsFAdresseClient, LsFCivilite, ChFNom, MeFAdresse, ChFCp, ChFVille, LsFPays, LsFContact, BtAdressesClient,
            LsLAdresseClient, LsLCivilite, ChLNom, MeLAdresse, ChLCp, ChLVille, LsLPays, LsLContact,
            LsReglement, LsDevise, LsPayeur, BtConditionsClient,
            LsRepresentant, LsModeLivraison, LsTransporteur, NbColis, LsClasseur, LsDepot, LsUtilisateur,
            LsPeriodicite, DtProchaine, LsCible, DtFin, MeNote};
}

void TxVueFicheDevis::ReunirChamps()
{
    // DisposerReunion calls this at each layout. A second pass would read captions already emptied
    // and create every label and rule again.
    if (FReuniPret)
        return;
    FReuniPret = true;
    QWidget* p = FContenuAdresses;
    const QVector<TxChampReuni> champs{
        {LsFAdresseClient, "Reprise de"}, {LsFCivilite, nullptr}, {ChFNom, nullptr}, {MeFAdresse, nullptr},
        {ChFCp, nullptr}, {ChFVille, nullptr}, {LsFPays, nullptr}, {LsFContact, nullptr},
        {LsLAdresseClient, "Reprise de"}, {LsLCivilite, nullptr}, {ChLNom, nullptr}, {MeLAdresse, nullptr},
        {ChLCp, nullptr}, {ChLVille, nullptr}, {LsLPays, nullptr}, {LsLContact, nullptr},
        {LsReglement, "Mode de règlement"}, {LsDevise, nullptr}, {LsPayeur, nullptr},
        {LsRepresentant, nullptr}, {LsModeLivraison, nullptr}, {LsTransporteur, nullptr}, {NbColis, nullptr},
        {LsClasseur, nullptr}, {LsDepot, nullptr}, {LsUtilisateur, nullptr},
        {LsPeriodicite, nullptr}, {DtProchaine, nullptr}, {LsCible, "Chaque échéance génère"}, {DtFin, nullptr}};
    for (const TxChampReuni& c : champs) {
        // The cast is unchecked: each widget of the table must be a TZov_ChampBase. The buttons
        // and the note are moved separately below.
        auto* champ = static_cast<TZov_ChampBase*>(c.Champ);
        auto* e = xPlacer(new TZov_Etiquette, p, 0, 0, 100, 24);
        // The caption has to be read before SetTitre empties it a few lines down.
        e->SetTexte(c.Libelle ? Traduire(c.Libelle) : champ->Titre());
        e->SetAlignement(Qt::AlignRight | Qt::AlignVCenter);
        FEtisReunies.insert(champ, e);
        champ->SetTitre(QString());
        // A message shown under the field would not fit the compact row, so its text moves to the
        // detail, unless the field already has one.
        if (!champ->Message().isEmpty() && champ->MessageDetail().isEmpty())
            champ->SetMessageDetail(champ->Message());
        champ->SetMessage(QString());
        if (champ == LsReglement)
            continue; // placed by PlacerModeReglement
        // Qt hides a widget when its parent changes, so the state is read first and put back
        // after. isHidden gives the field's own state, where isVisible would also be false because
        // of a hidden page.
        const bool montre = !champ->isHidden();
        champ->setParent(p);
        champ->SetCompact(true);
        champ->setVisible(montre);
    }
    for (QWidget* b : {static_cast<QWidget*>(BtAdressesClient), static_cast<QWidget*>(BtConditionsClient)}) {
        const bool montre = !b->isHidden();
        b->setParent(p);
        b->setVisible(montre);
    }
    MeNote->SetTitre(QString());
    MeNote->setParent(p);
    MeNote->SetCompact(true);
    MeNote->show();
    for (TZov_Etiquette* t : {EtTitreFact, EtTitreLivr, EtTitreTarif, EtTitreSuivi, EtiTitrePeriode}) {
        const bool montre = !t->isHidden();
        t->setParent(p);
        t->SetRole(TxRoleTexte::rtSurtitre);
        t->setVisible(montre);
    }
    EtTitreNote = xPlacer(new TZov_Etiquette, p, 0, 0, 296, 18);
    EtTitreNote->SetTexte(Traduire("Note"));
    EtTitreNote->SetRole(TxRoleTexte::rtSurtitre);
    for (QWidget* w : {static_cast<QWidget*>(EtiPeriode), static_cast<QWidget*>(FiletPeriode)}) {
        const bool montre = !w->isHidden();
        w->setParent(p);
        w->setVisible(montre);
    }
    // The sizes given here are provisional: DisposerReunion places each of these rules again.
    for (TZov_Filet** f : {&FiletFact, &FiletLivr, &FiletTarif, &FiletSuivi, &FiletNote})
        *f = xPlacer(new TZov_Filet, p, 0, 0, 100, 7);
    for (TZov_Filet** f : {&FiletVAdresses, &FiletVConditions, &FiletVNote}) {
        *f = xPlacer(new TZov_Filet, p, 0, 0, 9, 100);
        (*f)->SetVertical(true);
    }
    // Tab order: the table of gathered fields, the note last.
    const QVector<QWidget*> ordre = ChampsReunis();
    // Each call moves the second widget behind the first, so the pairs must go from the first
    // entry to the last.
    for (int i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre[i - 1], ordre[i]);
}

// Measures the widest label among the fields that are shown on this page. With none, the result is
// mini; with bounds 84 and 130, a text of 100 gives 100 and one of 140 gives 130.
int TxVueFicheDevis::LargeurEtiquettes(const QVector<QWidget*>& champs, int mini, int maxi) const
{
    int l = 0;
    for (QWidget* c : champs) {
        TZov_Etiquette* e = FEtisReunies.value(c, nullptr);
        if (e && !c->isHidden() && c->parentWidget() == FContenuAdresses)
            l = std::max(l, e->LargeurPour(e->Texte()));
    }
    return Borner(l, mini, maxi);
}

// The field starts 8 after its label: with x = 20 and a label of 100, it stands at 128. The label
// follows the field's hidden state, so a hidden field leaves no stray text.
void TxVueFicheDevis::PlacerReunion(QWidget* champ, int x, int y, int largeurEtiquette, int largeurChamp, int hauteur)
{
    if (TZov_Etiquette* e = FEtisReunies.value(champ, nullptr)) {
        xPlacer(e, FContenuAdresses, x, y, largeurEtiquette, 24);
        e->setVisible(!champ->isHidden());
    }
    xPlacer(champ, FContenuAdresses, x + largeurEtiquette + 8, y, largeurChamp, hauteur);
}

// The widest text of the address blocks' lists.
int TxVueFicheDevis::BesoinAdresses() const
{
    int besoin = 0;
    for (TZov_ListeDeroulante* l : {LsFAdresseClient, LsFContact, LsLAdresseClient, LsLContact})
        besoin = std::max(besoin, l->LargeurPourTous());
    return besoin;
}

// W and H are unscaled units; the minimum size at the end is converted with Echelle. The columns
// are worked out first, then the vertical gaps, then the blocks from top to bottom.
void TxVueFicheDevis::DisposerReunion(int W, int H)
{
    ReunirChamps();
    QWidget* p = FContenuAdresses;
    auto titre = [p](QWidget* t, TZov_Filet* f, int x, int y, int l) {
        xPlacer(t, p, x, y, l, 18);
        xPlacer(f, p, x, y + 18, l, 7);
        f->setVisible(!t->isHidden());
    };
    // Measured on the invoicing block and used for both address blocks, so that their fields line
    // up.
    const int L = LargeurEtiquettes({LsFAdresseClient, LsFCivilite, ChFNom, MeFAdresse, ChFCp, LsFPays, LsFContact}, 84, 130);
    // The note column gives up to a third of its width for the address
    // blocks' lists to show their longest texts whole.
    const int besoin = BesoinAdresses();
    FBesoinAdressesPose = besoin;
    // 96 is the sum of the fixed margins, 68 and 28, taken off below. With W = 1200, a need of 300
    // and L = 100, N is 288, w is 408 and each field gets 408 - 100 - 8 = 300, exactly the need.
    const int N = Borner(W - 96 - 2 * (besoin + L + 8), 200, 296);
    const int w = (W - N - 68 - 28) / 2;
    const int x1 = 20, x2 = w + 48;
    const int LV = LargeurEtiquettes({ChFVille}, 36, 80);
    const int P = LargeurEtiquettes({LsReglement, LsDevise, LsPayeur}, 120, 170);
    const int S = LargeurEtiquettes({LsRepresentant, LsModeLivraison, LsTransporteur, LsClasseur, LsDepot, LsUtilisateur},
                                    FPiece.EstAchat() ? 108 : 96, 150);
    const int LC = LargeurEtiquettes({NbColis}, 36, 80);
    const int LP = LargeurEtiquettes({LsPeriodicite, DtProchaine, LsCible, DtFin}, 150, 190);

    // Address blocks.
    const int y0 = 14;
    const int wf = w - L - 8;
    auto bloc = [&](int x, QWidget* t, TZov_Filet* f, QWidget* choix, QWidget* civ, QWidget* nom, QWidget* adr,
                    QWidget* cp, QWidget* ville, QWidget* pays, QWidget* contact) {
        titre(t, f, x, y0, w);
        int y = y0 + 30;
        PlacerReunion(choix, x, y, L, wf);
        PlacerReunion(civ, x, y += 30, L, std::min(250, wf));
        PlacerReunion(nom, x, y += 30, L, wf);
        PlacerReunion(adr, x, y += 30, L, wf, 54);
        y += 60;
        PlacerReunion(cp, x, y, L, 70);
        // The postcode field ends at x + L + 78, which leaves 4 before the town's label. The
        // town's field then ends at x + w, level with the others.
        PlacerReunion(ville, x + L + 82, y, LV, w - L - LV - 90);
        PlacerReunion(pays, x, y += 30, L, std::min(190, wf));
        PlacerReunion(contact, x, y += 30, L, wf);
    };
    bloc(x1, EtTitreFact, FiletFact, LsFAdresseClient, LsFCivilite, ChFNom, MeFAdresse, ChFCp, ChFVille, LsFPays,
         LsFContact);
    bloc(x2, EtTitreLivr, FiletLivr, LsLAdresseClient, LsLCivilite, ChLNom, MeLAdresse, ChLCp, ChLVille, LsLPays,
         LsLContact);
    // The contact row starts at y0 + 240, so the blocks end 30 lower. A row added to bloc has to
    // be counted here too.
    const int E = y0 + 270;
    xPlacer(FiletVAdresses, p, w + 30, y0, 9, E - y0);
    xPlacer(BtAdressesClient, p, L + 28, E + 2, 250, 26);

    // Vertical room.
    const bool info = !EtiPeriode->isHidden() && !EtiPeriode->Texte().isEmpty();
    // 342 is the fixed height below E: 40, 180, 10 and 90 for the blocks, and 22 at the bottom.
    // With E = 284 and H = 700, 74 is left and each gap gets 37, or 37 and 21 when the period's
    // text needs its 16. A page too low gets gaps of 0.
    const int libre = H - E - 342;
    const int ecart1 = Borner(libre / 2, 0, 46);
    const int ecart2 = Borner(libre - ecart1 - (info ? 16 : 0), 0, 46);
    const int T = E + 40 + ecart1;

    // Payment.
    titre(EtTitreTarif, FiletTarif, x1, T, w);
    int y = T + 30;
    // When the payment mode is hidden or has another parent, its label is hidden and the currency
    // takes its row.
    const bool modeIci = LsReglement->parentWidget() == p && !LsReglement->isHidden();
    if (modeIci) {
        PlacerReunion(LsReglement, x1, y, P, w - P - 8);
        y += 30;
    } else if (TZov_Etiquette* e = FEtisReunies.value(LsReglement, nullptr)) {
        e->hide();
    }
    PlacerReunion(LsDevise, x1, y, P, std::min(170, w - P - 8));
    PlacerReunion(LsPayeur, x1, y += 30, P, w - P - 8);
    xPlacer(BtConditionsClient, p, P + 28, y + 34, std::min(250, w - P - 8), 26);

    // Follow-up.
    titre(EtTitreSuivi, FiletSuivi, x2, T, w);
    y = T + 30;
    const int ws = w - S - 8;
    PlacerReunion(LsRepresentant, x2, y, S, ws);
    // Same row as the representative: the two fields are laid over each other, so at most one of
    // them may be shown at a time.
    PlacerReunion(LsModeLivraison, x2, y, S, ws);
    y += 30;
    PlacerReunion(LsTransporteur, x2, y, S, ws - LC - 74);
    // Counted back from the right edge: the field's 62, the gap of 8, then the label. The
    // carrier's field stops 4 before it.
    PlacerReunion(NbColis, x2 + w - 62 - 8 - LC, y, LC, 62);
    PlacerReunion(LsClasseur, x2, y += 30, S, ws);
    PlacerReunion(LsDepot, x2, y += 30, S, ws);
    PlacerReunion(LsUtilisateur, x2, y += 30, S, ws);
    xPlacer(FiletVConditions, p, w + 30, T, 9, 180);

    // Periodic invoicing.
    const int Y = T + 180 + 10 + ecart2;
    titre(EtiTitrePeriode, FiletPeriode, x1, Y, W - N - 68);
    PlacerReunion(LsPeriodicite, x1, Y + 30, LP, w - LP - 8);
    PlacerReunion(DtProchaine, x2, Y + 30, LP, std::min(150, w - LP - 8));
    PlacerReunion(LsCible, x1, Y + 60, LP, w - LP - 8);
    PlacerReunion(DtFin, x2, Y + 60, LP, std::min(150, w - LP - 8));
    xPlacer(EtiPeriode, p, x1, Y + 60 + 28, W - N - 68, 18);

    // Note column.
    const int contenu = EtiTitrePeriode->isHidden() ? T + 180 : Y + 90 + (info ? 16 : 0);
    const int bas = std::max(contenu, H - 22);
    xPlacer(FiletVNote, p, W - N - 38, 14, 9, bas - 14);
    titre(EtTitreNote, FiletNote, W - N - 20, 14, N);
    xPlacer(MeNote, p, W - N - 20, 44, N, bas - 44);
    const int ppp = std::max(1, PixelsParPouce(p));
    // When the content fits, bas is H - 22 and the minimum height H - 10, below the page's own.
    // When it does not, the minimum exceeds H and the rows keep their pitch.
    p->setMinimumSize(::zov::Echelle(std::max(W, 0), ppp), ::zov::Echelle(bas + 12, ppp));
}

} // namespace zov
