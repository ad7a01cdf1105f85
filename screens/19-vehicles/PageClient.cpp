/*
 * Shows one customer's vehicles in a read-only table on a page of the customer form. Remplir loads
 * the vehicles of a customer and drops the selection; the table then asks TexteCellule for its
 * text, and ChoisirLigne keeps the selected row that the buttons depend on. Vehicle forms are
 * opened through the SurOuvrirFiche callback, so the page does not create them itself. Disposer
 * recomputes the positions whenever the content is resized.
 */
#include "screens/19-vehicles/PageClient.h"

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "screens/19-vehicles/Commun.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {
const QString CleFicheVehicule = QStringLiteral("VEHICULES.FICHIER.FICHE");
const QString CleDroitVehicules = QStringLiteral("VEHICULES.FICHIER");
} // namespace

TxPageVehiculesClient::TxPageVehiculesClient(QObject* proprietaire) : TxPageVehiculesClientHote(proprietaire)
{
    auto* vue = qobject_cast<QWidget*>(proprietaire);
    // The table shrinks to its least height before the page scrolls: the buttons stay in sight.
    FPage = PageVehicules(vue, 880, 220);
    FPage->setObjectName(QStringLiteral("PageVehiculesClient"));
    FContenu = FPage->widget();
    // The host's sections parent the page; until then the form keeps it.
    QObject::connect(proprietaire, &QObject::destroyed, FPage, [p = FPage] {
        // The page is the context object of this connection, so the handler is dropped if the page
        // dies first and p cannot dangle here. A page that has a parent is left for that parent to
        // delete.
        if (!p->parent())
            delete p;
    });
    FEtiTitre = xPlacer(new TZov_Etiquette(FContenu), FContenu, 20, 12, 600, 24);
    FEtiTitre->SetRole(TxRoleTexte::rtTitre);
    FEtiTitre->SetTexte(Traduire("Les véhicules de ce client"));
    FTab = xPlacer(new TZov_Tableau(FContenu), FContenu, 20, 44, 860, 300);
    FTab->setObjectName(QStringLiteral("VehiculesClient"));
    FTab->SetLignesLibres(false);
    FTab->SetLectureSeule(true);
    FTab->SetMessageVide(Traduire("Aucun véhicule pour ce client."));
    TxColonneTableau compteur =
        ColonneTableau(QStringLiteral("COMPTEUR"), TraduireContexte(QStringLiteral("véhicule"), QStringLiteral("Compteur")), 100, ceFige);
    compteur.Droite = true;
    // TexteCellule relies on this order: 0 is the registration, 5 the counter, 6 the state. A
    // column inserted here shifts the cases there.
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("IMMAT"), Traduire("Immatriculation"), 120, ceFige),
                           ColonneTableau(QStringLiteral("MARQUE"), Traduire("Marque"), 130, ceFige),
                           ColonneTableau(QStringLiteral("MODELE"), Traduire("Modèle"), 140, ceFige),
                           ColonneTableau(QStringLiteral("VERSION"), Traduire("Version"), 170, ceFige),
                           ColonneTableau(QStringLiteral("MEC"), Traduire("1re immat."), 90, ceFige), compteur,
                           ColonneTableau(QStringLiteral("ETAT"), Traduire("État"), 90, ceFige)});
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return TexteCellule(l, c); };
    FTab->OnLigneChangee = [this](QObject*, int l) { ChoisirLigne(l); };
    FTab->OnDoubleClic = [this](QObject*) { OuvrirVehicule(); };
    FBtNouveau = AjouterBouton(FContenu, Traduire("Nouveau véhicule"), 20, 352, 200, TxGenreBouton::gbPrimaire);
    FBtNouveau->setObjectName(QStringLiteral("NouveauVehicule"));
    // The button is placed again to set its height of 32, since the call that creates it takes
    // only a width.
    xPlacer(FBtNouveau, FContenu, 20, 352, 200, 32);
    FBtOuvrir = AjouterBouton(FContenu, Traduire("Ouvrir le véhicule"), 232, 352, 200, TxGenreBouton::gbSecondaire);
    FBtOuvrir->setObjectName(QStringLiteral("OuvrirVehicule"));
    xPlacer(FBtOuvrir, FContenu, 232, 352, 200, 32);
    FEtiAttente = xPlacer(new TZov_Etiquette(FContenu), FContenu, 444, 358, 420, 24);
    FEtiAttente->SetRole(TxRoleTexte::rtFaible);
    FEtiAttente->SetTexte(Traduire("Enregistrez le client pour lui ajouter un véhicule."));
    FBtNouveau->OnClick = [this](QObject*) { Nouveau(); };
    FBtOuvrir->OnClick = [this](QObject*) { OuvrirVehicule(); };
    // The resize of the content reaches this object only through the filter, and Disposer has no
    // other trigger.
    FContenu->installEventFilter(this);
    MajBoutons();
}

QWidget* TxPageVehiculesClient::Page() const { return FPage; }

void TxPageVehiculesClient::Remplir(int32_t idClient)
{
    FIdClient = idClient;
    FVehicules.clear();
    // The old row number could point to another vehicle in the new list, so the selection is
    // dropped before loading.
    FLigne = -1;
    if (idClient > 0) {
        try {
            FVehicules = TxVehicules::DuClient(idClient);
        } catch (const std::exception&) {
            // The page stays empty: the customer form works without it.
            FVehicules.clear();
        }
    }
    // The row count comes after the data, because the table reads its cells from FVehicules.
    FTab->SetNbLignes(int(FVehicules.size()));
    FTab->Rafraichir();
    MajBoutons();
}

QString TxPageVehiculesClient::TexteCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FVehicules.size())
        return {};
    const TxVehiculeDeClient& v = FVehicules[ligne];
    switch (colonne) {
    // A vehicle without a registration shows its VIN, so that its row can still be recognised.
    case 0: return v.Immatriculation.isEmpty() ? v.Vin : v.Immatriculation;
    case 1: return v.Marque;
    case 2: return v.Modele;
    case 3: return v.VersionModele;
    case 4: return v.DateMec.EstVide() ? QString() : FormaterDateCourte(v.DateMec.VersDate());
    case 5: {
        // A vehicle counted in hours but with none recorded falls through to its kilometres; when
        // those are 0 too, the cell stays empty.
        if (v.Compteur == QLatin1String("H") && v.Heures > 0) {
            // "#,##0.#": one decimal at most.
            const double h = std::round(v.Heures * 10.0) / 10.0;
            // The value is rounded first, then tested for a fraction: 12.34 gives 12.3 and one
            // decimal, 12.04 gives 12.0 and shows as 12.
            return FormaterDecimales(h, h == std::floor(h) ? 0 : 1) + QStringLiteral(" h");
        }
        return v.Kilometrage > 0 ? FormaterDecimales(double(v.Kilometrage), 0) + QStringLiteral(" km") : QString();
    }
    case 6: return v.Actif ? Traduire("Actif") : Traduire("Désactivé");
    default: return {};
    }
}

void TxPageVehiculesClient::ChoisirLigne(int ligne)
{
    // A row outside the list becomes -1, which disables the open button.
    FLigne = ligne >= 0 && ligne < FVehicules.size() ? ligne : -1;
    MajBoutons();
}

void TxPageVehiculesClient::MajBoutons()
{
    FBtNouveau->setEnabled(FIdClient > 0);
    FBtOuvrir->setEnabled(FLigne >= 0 && FLigne < FVehicules.size());
    FEtiAttente->setVisible(FIdClient <= 0);
}

void TxPageVehiculesClient::Nouveau()
{
    if (FIdClient <= 0 || !SurOuvrirFiche)
        return;
    SurOuvrirFiche(CleFicheVehicule, ArgumentNouveauVehicule(FIdClient, QString()), CleDroitVehicules);
}

void TxPageVehiculesClient::OuvrirVehicule()
{
    // A double click arrives here without passing through the button, so its conditions are tested
    // again. An unset callback makes the call do nothing.
    if (FLigne < 0 || FLigne >= FVehicules.size() || !SurOuvrirFiche)
        return;
    SurOuvrirFiche(CleFicheVehicule, QString::number(FVehicules[FLigne].Id), CleDroitVehicules);
}

void TxPageVehiculesClient::Disposer()
{
    const int ppp = PixelsParPouce(FContenu);
    auto px = [ppp](int v) { return Echelle(v, ppp); };
    const int larg = FContenu->width();
    const int marge = px(20);
    FEtiTitre->setGeometry(marge, px(12), std::max(larg - 2 * marge, px(300)), px(24));
    // In unscaled units, a content 500 high leaves 500 - 44 - 56 = 400 for the table and puts the
    // buttons at 44 + 400 + 8 = 452. At 220, the height given to PageVehicules, the table is at
    // its least, 120.
    const int haut = std::max(FContenu->height() - px(44) - px(56), px(120));
    FTab->setGeometry(marge, px(44), std::max(larg - 2 * marge, px(400)), haut);
    const int yb = px(44) + haut + px(8);
    FBtNouveau->move(marge, yb);
    FBtOuvrir->move(px(232), yb);
    FEtiAttente->move(px(444), yb + px(6));
}

bool TxPageVehiculesClient::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == FContenu && evenement->type() == QEvent::Resize)
        Disposer();
    // The event goes on to the base class and is not consumed, so the content still handles its
    // own resize.
    return TxPageVehiculesClientHote::eventFilter(objet, evenement);
}

} // namespace zov
