/*
 * Edits a vehicle's warranties in memory: the host hands a list to Montrer, the grid and buttons
 * change FGaranties, and Lire gives the result back, so nothing here writes to the database.
 * Adding and editing go through SaisirGarantie, a modal dialog that fills one record; every
 * accepted change is followed by Rafraichir, then by OnModifie to tell the host. FLigne, the
 * selected row, is shared by the grid events and the buttons, and -1 means no selection. The
 * host's hooks are optional and are read at the time of use, not stored.
 */
#include "screens/19-vehicles/Garanties.h"

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"

#include <cmath>
#include <memory>

namespace zov {

// The coordinates are those of the page; bas is the bottom edge of the whole block. The buttons
// take the last 30 units, then comes a gap of 8, hence the 38 taken off the grid's height.
TxCadreGaranties::TxCadreGaranties(QObject* fiche, QWidget* page, int x, int y, int largeur, int bas) : QObject(fiche)
{
    FTab = xPlacer(new TZov_Tableau(page), page, x, y, largeur, bas - 38 - y);
    FTab->setObjectName(QStringLiteral("Garanties"));
    FTab->SetLignesLibres(false);
    FTab->SetLectureSeule(true);
    FTab->SetMessageVide(Traduire("Aucune garantie."));
    TxColonneTableau km = ColonneTableau(QStringLiteral("KM"), Traduire("ou km"), 84, ceFige);
    km.Droite = true;
    // The fixed columns take 80 + 84 = 164 and the first one the rest less 168, which leaves 4
    // units of slack: with largeur 400, the first is 232 wide and the total 396.
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("NATURE"), Traduire("Garantie"), largeur - 168, ceFige),
                           ColonneTableau(QStringLiteral("FIN"), Traduire("Jusqu'au"), 80, ceFige), km});
    FTab->OnLireCellule = [this](QObject*, int l, int c) -> QString {
        // The grid pulls its text from FGaranties on demand, so the row is checked against the
        // list as it stands now, not as it was when the row count was last set.
        if (l < 0 || l >= FGaranties.size())
            return {};
        const TxGarantieVehicule& g = FGaranties[l];
        switch (c) {
        case 0: {
            QString n = TxGarantieVehicule::LibelleNature(g.Nature);
            if (!g.Libelle.isEmpty())
                n += QStringLiteral(" (") + g.Libelle + u')';
            return n;
        }
        case 1: return g.Fin.EstVide() ? QString() : FormaterDateCourte(g.Fin.VersDate());
        // Zero kilometres means no distance limit and shows as an empty cell, as a missing end
        // date does.
        default: return g.Km > 0 ? FormaterDecimales(double(g.Km), 0) : QString();
        }
    };
    FTab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l >= 0 && l < FGaranties.size())
            texte = CouleurLigne(l);
    };
    FTab->OnLigneChangee = [this](QObject*, int l) { ChoisirLigne(l); };
    FTab->OnDoubleClic = [this](QObject*) { Modifier(); };
    // Three buttons with two gaps of 8 fill the width: with largeur 316, the step p is 108, each
    // button is 100 wide, and the last ends at 216 + 100 = 316. The division drops up to 2 units
    // otherwise.
    const int p = (largeur + 8) / 3;
    const int yb = bas - 30;
    auto bouton = [&](const QString& texte, int bx, TxGenreBouton g, const char* nom) {
        TZov_Bouton* b = AjouterBouton(page, texte, bx, yb, p - 8, g);
        b->setObjectName(QString::fromLatin1(nom));
        xPlacer(b, page, bx, yb, p - 8, 30);
        return b;
    };
    FBtAjouter = bouton(Traduire("Ajouter"), x, TxGenreBouton::gbPrimaire, "GarantieAjouter");
    FBtModifier = bouton(Traduire("Modifier"), x + p, TxGenreBouton::gbSecondaire, "GarantieModifier");
    FBtRetirer = bouton(Traduire("Retirer"), x + 2 * p, TxGenreBouton::gbSecondaire, "GarantieRetirer");
    FBtAjouter->OnClick = [this](QObject*) { Ajouter(); };
    FBtModifier->OnClick = [this](QObject*) { Modifier(); };
    FBtRetirer->OnClick = [this](QObject*) { Retirer(); };
    // OnModifiable cannot be set yet, so Modifiable() answers true and the add button starts
    // enabled. A host that sets the hook later needs another Rafraichir, or Montrer, for the
    // buttons to follow it.
    Rafraichir();
}

TColor TxCadreGaranties::CouleurLigne(int ligne) const
{
    if (ligne < 0 || ligne >= FGaranties.size())
        return Couleurs().Texte;
    // Without the mileage hook the vehicle counts as being at 0 km. Mileage and date are read at
    // each call, so a repaint is enough to follow a mileage being typed.
    const int32_t km = OnKilometrage ? OnKilometrage() : 0;
    return FGaranties[ligne].EnCours(DateHeure::Depuis(JourCourant()), km) ? Couleurs().Succes : Couleurs().Texte;
}

void TxCadreGaranties::Montrer(const QVector<TxGarantieVehicule>& garanties)
{
    FGaranties = garanties;
    // The old selection belongs to the previous list; clearing it keeps Modifier and Retirer from
    // acting on an unrelated warranty at the same position.
    FLigne = -1;
    Rafraichir();
}

void TxCadreGaranties::Rafraichir()
{
    // Keeps the selection valid after a removal: with three rows and the last one (2) removed,
    // FLigne becomes 1; with the only row removed it becomes -1, which disables the two row
    // buttons.
    if (FLigne >= FGaranties.size())
        FLigne = int(FGaranties.size()) - 1;
    FTab->SetNbLignes(int(FGaranties.size()));
    FTab->Rafraichir();
    const bool m = Modifiable();
    const bool ligne = FLigne >= 0 && FLigne < FGaranties.size();
    FBtAjouter->setEnabled(m);
    FBtModifier->setEnabled(m && ligne);
    FBtRetirer->setEnabled(m && ligne);
}

void TxCadreGaranties::ChoisirLigne(int ligne)
{
    FLigne = ligne;
    Rafraichir();
}

void TxCadreGaranties::Ajouter()
{
    if (!Modifiable())
        return;
    TxGarantieVehicule g;
    g.Vider();
    // Proposes this nature only when the list already has warranties and none carries it; the
    // first warranty keeps the nature left by Vider. It is just a preset, which the dialog lets
    // the user change.
    if (!FGaranties.isEmpty()
        && std::none_of(FGaranties.cbegin(), FGaranties.cend(),
                        [](const TxGarantieVehicule& x) { return x.Nature == QLatin1String("RIVURA"); }))
        g.Nature = QStringLiteral("RIVURA");
    if (!SaisirGarantie(g, Traduire("Nouvelle garantie")))
        return;
    FGaranties << g;
    FLigne = int(FGaranties.size()) - 1;
    Rafraichir();
    if (OnModifie)
        OnModifie();
}

void TxCadreGaranties::Modifier()
{
    // The guards are repeated here because a double click on the grid reaches this method without
    // passing through the button's enabled state.
    if (!Modifiable() || FLigne < 0 || FLigne >= FGaranties.size())
        return;
    // Works on a copy, so the list changes only once the dialog is accepted.
    TxGarantieVehicule g = FGaranties[FLigne];
    if (!SaisirGarantie(g, g.Nom()))
        return;
    FGaranties[FLigne] = g;
    Rafraichir();
    if (OnModifie)
        OnModifie();
}

void TxCadreGaranties::Retirer()
{
    if (!Modifiable() || FLigne < 0 || FLigne >= FGaranties.size())
        return;
    // FLigne is left alone: it then points to the following row, or is brought back by Rafraichir
    // if the last row went.
    FGaranties.removeAt(FLigne);
    Rafraichir();
    if (OnModifie)
        OnModifie();
}

// ----- Dialog ----------------------------------------------------------------------

namespace {

// The list holds at most the current payer, not all the customers; others come from the search
// dialog. An id of 0 or less leaves it empty with nothing selected, which the dialog reads back as
// no payer.
void MontrerPayeur(TZov_ListeDeroulante* l, int32_t id, const QString& nom)
{
    l->Vider();
    if (id <= 0) {
        l->SetIndexElement(-1);
        return;
    }
    l->Ajouter(QString::number(id), nom, id);
    l->ChoisirDonnee(id);
}

} // namespace

// Loads the record into the fields, loops until the input is accepted, and only then copies the
// fields back, which is why a cancelled dialog leaves the caller's values alone.
bool SaisirGarantie(TxGarantieVehicule& garantie, const QString& titre)
{
    std::unique_ptr<TxFenetreDialogue> fenetre(CreerFenetreDialogue(titre, 720, 260));
    TxFenetreDialogue* f = fenetre.get();
    TxBlocs b(f, f, 2, 720, 130);
    TZov_ListeDeroulante* lsNature = b.Liste(0, Traduire("Garantie"));
    lsNature->setObjectName(QStringLiteral("Nature"));
    lsNature->SetAvecCode(false);
    lsNature->SetAvecVide(false);
    for (const QString& n : TxGarantieVehicule::Natures())
        lsNature->Ajouter(n, TxGarantieVehicule::LibelleNature(n));
    auto* dtFin = new TZov_Date(f);
    dtFin->setObjectName(QStringLiteral("Fin"));
    b.Poser(0, dtFin, Traduire("Jusqu'au"), true);
    TZov_ListeDeroulante* lsPayeur = b.Liste(0, Traduire("Payeur"));
    lsPayeur->setObjectName(QStringLiteral("Payeur"));
    lsPayeur->SetAvecVide(true);
    lsPayeur->SetAvecCode(false);
    lsPayeur->SetIndication(Traduire("Aucun : le garage"));
    lsPayeur->SetOnRechercher([lsPayeur](QObject*) {
        TxLigneChoix ligne;
        if (ChoisirClientActif(Traduire("Payeur de la garantie"), ligne) && ligne.Id > 0)
            MontrerPayeur(lsPayeur, ligne.Id, ligne.Libelle);
    });
    TZov_Champ* chLibelle = b.Champ(1, Traduire("Précision"), 60, true);
    chLibelle->setObjectName(QStringLiteral("Libelle"));
    TZov_Nombre* nbKm = b.Nombre(1, Traduire("ou jusqu'à"), 0, true);
    nbKm->setObjectName(QStringLiteral("Km"));
    nbKm->SetUnite(QStringLiteral("km"));
    nbKm->SetAvecGroupes(true);
    nbKm->SetMinimum(0);
    nbKm->SetZeroVide(true);
    TZov_Champ* chContrat = b.Champ(1, Traduire("N° de contrat"), 40, true);
    chContrat->setObjectName(QStringLiteral("Contrat"));
    int y = b.Bas() + 8;
    const QString aide =
        Traduire("Donnez une date, un kilométrage, ou les deux : avec les deux, la garantie finit au premier atteint. "
                 "Le payeur est le client à qui vous facturez ce qui est pris en garantie ; laissez-le vide quand "
                 "c'est le garage qui la porte.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, y, 680, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    // The help text wraps to a height that depends on the font and the translation, so it is
    // measured, and the buttons and the window's final height are derived from it.
    const int h = std::max(18, HauteurTexte(aide, 680));
    xPlacer(e, f, 20, y, 680, h);
    y += h + 14;
    AjouterBouton(f, Traduire("Annuler"), 470, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 590, y, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    f->SetTag(mrOk);
    const int ppp = PixelsParPouce(f);
    f->resize(Echelle(720, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));

    // The nature list has no empty entry: a code it does not know falls back to the first one,
    // which is then what validation stores.
    const int i = lsNature->IndexDuCode(garantie.Nature);
    lsNature->SetIndexElement(i >= 0 ? i : 0);
    chLibelle->SetTexte(garantie.Libelle);
    dtFin->SetValeur(garantie.Fin);
    nbKm->SetValeur(garantie.Km);
    MontrerPayeur(lsPayeur, garantie.IdPayeur, garantie.NomPayeur);
    chContrat->SetTexte(garantie.Contrat);
    f->OnMontre = [dtFin] { dtFin->Focaliser(); };

    // The same window is shown again after a refusal, so what was typed is kept. A date or a
    // distance is enough; the distance is tested rounded, as it is stored: 0.4 km counts as none,
    // 0.5 as 1 km.
    for (;;) {
        if (MontrerModal(f) != mrOk)
            return false;
        if (!dtFin->Valeur().EstVide() || std::round(nbKm->Valeur()) > 0)
            break;
        dtFin->Refuser(Traduire("Indiquez une date, ou un kilométrage"));
        dtFin->Focaliser();
    }
    garantie.Nature = lsNature->Valeur();
    garantie.Libelle = Rogner(chLibelle->Texte());
    garantie.Fin = dtFin->Valeur();
    // Clamped before the cast, since converting a double outside the range of int32_t is undefined
    // in C++.
    garantie.Km = int32_t(std::clamp(std::round(nbKm->Valeur()), 0.0, 2147483647.0));
    garantie.IdPayeur = lsPayeur->IndexElement() >= 0 ? lsPayeur->DonneeCourante() : 0;
    // The name follows the id, so a cleared payer leaves no stale name in the record.
    garantie.NomPayeur = garantie.IdPayeur > 0 ? lsPayeur->Libelle() : QString();
    if (garantie.IdPayeur <= 0)
        garantie.IdPayeur = 0;
    garantie.Contrat = Rogner(chContrat->Texte());
    return true;
}

} // namespace zov
