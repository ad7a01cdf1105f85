/*
 * Lets the user edit the vehicles of a document on a copy of its list, and hands the list back
 * with the keys that changed once the dialog is validated. The buttons and the double-click change
 * Vehicules and Ligne, then call Rafraichir, which brings the workshop data, the row count and the
 * button states back in step. The table keeps no texts of its own: it asks Cellule, which reads
 * Vehicules and Ateliers at the same index. One small dialog serves both a passing vehicle, whose
 * identity is typed, and a vehicle of the file, where the reading alone can be entered. Changed
 * keys pile up in Renommages, so that the caller can follow a vehicle from its old key to its new
 * one.
 */
#include "ui/editor/BoiteVehicules.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Theme.h"

#include <QLocale>

#include <memory>

namespace zov {

namespace {

// Built on the first call rather than when the program loads, so Traduire is not run during static
// initialisation. The texts then stay as they were translated at that first call.
const QStringList& TitresChoix()
{
    static const QStringList t{Traduire("Immatriculation"), Traduire("Marque"), Traduire("Modèle"), Traduire("Client"),
                               Traduire("VIN")};
    return t;
}

// One width per title of TitresChoix, in the same order: 130 for the registration, 150 for the
// VIN. The id, first column of the SELECT, has neither title nor width.
const QVector<int> LargeursChoix{130, 120, 140, 270, 150};

// Positions in the column list built by Creer. They index that list and select the case in
// Cellule, so a column moved in one place has to move in all three.
enum { coImmat, coMarque, coModele, coReleve, coPeinture, coGarantie, coPassage };

} // namespace

QString xSqlVehiculesSelon(int32_t idClient, bool rivuraSeul)
{
    // The same owner expression is selected and searched, so a typed name matches what the row
    // shows.
    const QString c = SqlNomProprietaire(QStringLiteral("V"));
    const QString w = rivuraSeul ? QStringLiteral(" AND V.ID_CLIENT IS NULL") : FiltreVehicules(QStringLiteral("V"));
    // A negative id becomes 0. The number serves the sort alone: it puts the vehicles of this
    // customer first without hiding the others.
    const QString n = QString::number(idClient > 0 ? idClient : 0);
    // The one search text is compared with the registration, its key, make, model, owner, VIN and
    // the former registrations. A former one is tried as stored and without hyphens or spaces:
    // AB-123-CD is also compared as AB123CD. The 200-row limit applies after the sort, so the
    // customer's own vehicles are kept before the others when many match.
    return QStringLiteral("SELECT V.ID_VEHICULE, COALESCE(V.IMMATRICULATION, V.VIN), V.MARQUE, V.MODELE, ") + c
        + QStringLiteral(", V.VIN") + QStringLiteral("  FROM V_VEHICULES V") + QStringLiteral(" WHERE V.ACTIF") + w
        + QStringLiteral("   AND (UPPER(V.IMMATRICULATION) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.IMMAT_CLE) LIKE "
                         "CAST(:F AS VARCHAR(250))")
        + QStringLiteral("     OR UPPER(V.MARQUE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.MODELE) LIKE CAST(:F AS "
                         "VARCHAR(250))")
        + QStringLiteral("     OR UPPER(") + c
        + QStringLiteral(") LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.VIN) LIKE CAST(:F AS VARCHAR(250))")
        + QStringLiteral("     OR EXISTS (SELECT 1 FROM VEHICULES_HISTORIQUE H")
        + QStringLiteral("                 WHERE H.ID_VEHICULE = V.ID_VEHICULE")
        + QStringLiteral("                   AND (UPPER(H.IMMATRICULATION) LIKE CAST(:F AS VARCHAR(250))")
        + QStringLiteral("                     OR UPPER(REPLACE(REPLACE(H.IMMATRICULATION, '-', ''), ' ', '')) LIKE "
                         "CAST(:F AS VARCHAR(250)))))")
        + QStringLiteral(" ORDER BY CASE WHEN V.ID_CLIENT = ") + n + QStringLiteral(" THEN 0 ELSE 1 END,")
        + QStringLiteral("          V.IMMATRICULATION FETCH FIRST 200 ROWS ONLY");
}

int32_t xChoisirVehicule(int32_t idClient)
{
    TxLigneChoix ligne;
    if (!xChoisirColonnes(Traduire("Véhicule du document"), xSqlVehiculesSelon(idClient, false), TitresChoix(),
                          LargeursChoix, ligne))
        return 0;
    return ligne.Id;
}

bool xSaisirVehiculeDePiece(TxVehiculeDePiece& vehicule, const QString& titre)
{
    // Read once, before any edit: it decides the hint, the writable fields, the first focus and
    // what is copied back.
    const bool passage = vehicule.DePassage();
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre, 640, 200));
    f->setObjectName(QStringLiteral("DialogueVehiculeDePiece"));
    TxBlocs b(f.get(), f.get(), 2, 640, 120);
    TZov_Champ* immat = b.Champ(0, Traduire("Immatriculation"), 15, true);
    immat->setObjectName(QStringLiteral("ChImmatriculation"));
    immat->SetMajuscules(true);
    TZov_Champ* marque = b.Champ(0, Traduire("Marque"), 60, true);
    marque->setObjectName(QStringLiteral("ChMarque"));
    TZov_Champ* modele = b.Champ(0, Traduire("Modèle"), 60, true);
    modele->setObjectName(QStringLiteral("ChModele"));
    TZov_Champ* vin = b.Champ(1, Traduire("VIN"), 20, true);
    vin->setObjectName(QStringLiteral("ChVin"));
    vin->SetMajuscules(true);
    TZov_Nombre* km = b.Nombre(1, Traduire("Kilométrage"), 0, true);
    km->setObjectName(QStringLiteral("NbKilometrage"));
    km->SetUnite(QStringLiteral("km"));
    km->SetAvecGroupes(true);
    km->SetMinimum(0);
    km->SetZeroVide(true);
    TZov_Nombre* heures = b.Nombre(1, Traduire("Heures"), 1, true);
    heures->setObjectName(QStringLiteral("NbHeures"));
    heures->SetUnite(QStringLiteral("h"));
    heures->SetMinimum(0);
    heures->SetZeroVide(true);
    const int yEti = b.Bas() + 8;
    TZov_Etiquette* eti = AjouterEtiquette(
        f.get(),
        passage ? Traduire("Un véhicule de passage reste sur ce document : aucune fiche véhicule n'est créée.")
                : Traduire("Le relevé du jour : il met à jour la fiche du véhicule quand il est plus récent que le sien."),
        20, yEti, 600, TxRoleTexte::rtFaible);
    const int ppp = PixelsParPouce(f.get());
    // The label's height is in device pixels while positions here are in units of 96 per inch. At
    // 144 pixels per inch a label 48 pixels high counts for 48 * 96 / 144 = 32 units. The max
    // avoids a division by zero, and Echelle converts back for the window size.
    const int yBoutons = yEti + eti->height() * 96 / std::max(1, ppp) + 14;
    TZov_Bouton* annuler = AjouterBouton(f.get(), Traduire("Annuler"), 390, yBoutons, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* valider = ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Valider"), 510, yBoutons, 110, TxGenreBouton::gbPrimaire));
    valider->SetModalResult(mrOk);
    f->setFixedSize(Echelle(640, ppp), Echelle(yBoutons + Mesures().HauteurBouton + 16, ppp));
    f->SetTag(mrOk);

    immat->SetTexte(vehicule.Immatriculation);
    marque->SetTexte(vehicule.Marque);
    modele->SetTexte(vehicule.Modele);
    vin->SetTexte(vehicule.Vin);
    km->SetValeur(vehicule.Kilometrage);
    heures->SetValeur(vehicule.Heures);
    // The identity of a vehicle of the file belongs to its own record: shown here, but locked.
    // Mileage and hours stay open in both cases.
    if (!passage)
        for (TZov_Champ* c : {immat, marque, modele, vin})
            c->SetLectureSeule(true);
    // The focus goes to the first field that can be typed in: the registration for a passing
    // vehicle, the mileage otherwise.
    TZov_ChampBase* premier = passage ? static_cast<TZov_ChampBase*>(immat) : km;
    f->OnMontre = [premier] { premier->Focaliser(); };

    // A refused validation shows the dialog again, the field in error.
    while (MontrerModal(f.get()) == mrOk) {
        // Spaces alone count as empty. One of the two is enough, as the table shows the VIN when
        // there is no registration.
        if (Rogner(immat->Texte()).isEmpty() && Rogner(vin->Texte()).isEmpty()) {
            immat->Refuser(Traduire("Indiquez l'immatriculation, ou à défaut le VIN"));
            // Replaces the focus set for the first showing, so the next turn of the loop opens on
            // the refused field.
            f->OnMontre = [immat] { immat->Focaliser(); };
            continue;
        }
        // The caller's vehicle is written from here on, after validation: a cancelled dialog
        // leaves it as it was. The identity is copied for a passing vehicle alone.
        if (passage) {
            vehicule.Immatriculation = FormaterImmatriculation(immat->Texte());
            vehicule.Marque = Rogner(marque->Texte());
            vehicule.Modele = Rogner(modele->Texte());
            vehicule.Vin = QLocale().toUpper(Rogner(vin->Texte()));
        }
        // Rounds to the nearest kilometre, since the cast truncates: 1234.6 + 0.5 = 1235.1 gives
        // 1235. This holds for values of zero or more, which the field's minimum ensures.
        vehicule.Kilometrage = int32_t(km->Valeur() + 0.5);
        vehicule.Heures = heures->Valeur();
        return true;
    }
    return false;
}

// Keeps one pair from the first key to the latest. With A to B already noted, a change from B to C
// turns the pair into A to C; a change from D to E finds no pair ending in D and is appended. The
// caller can then go from the key it knew to the final one in a single step.
void NoterRenommage(QVector<TxCleRenommee>& renommages, const QString& avant, const QString& apres)
{
    if (avant == apres)
        return;
    bool suivi = false;
    for (TxCleRenommee& r : renommages)
        if (r.Apres == avant) {
            // The loop goes on after a match: two vehicles may have been given the same key, and
            // each pair that ends in it is moved.
            r.Apres = apres;
            suivi = true;
        }
    if (!suivi)
        renommages << TxCleRenommee{avant, apres};
}

// ----- The vehicles dialog ---------------------------------------------------------------

TxBoiteVehicules::TxBoiteVehicules(const QVector<TxVehiculeDePiece>& vehicules, int32_t idClient, DateHeure jour)
    : Vehicules(vehicules), IdClient(idClient), Jour(jour)
{
}

// The table and the buttons are children of the window and go with it. The callbacks capture this
// object, so the window must not outlive it. Without a window, deleting null does nothing.
TxBoiteVehicules::~TxBoiteVehicules() { delete Form; }

// Builds a new window at each call and keeps it in Form, which is why Executer tests Form first.
// It can be called alone to get the window without running it.
TxFenetreDialogue* TxBoiteVehicules::Creer()
{
    const int hb = Mesures().HauteurBouton;
    // The bottom row sits 18 under the list's buttons, and the window ends 16 under that row. With
    // buttons 32 high: 214 + 32 + 18 = 264, and a window of 264 + 32 + 16 = 312.
    const int yBas = 214 + hb + 18;
    Form = CreerFenetreDialogue(Traduire("Véhicules du document"), 860, yBas + hb + 16);
    Form->setObjectName(QStringLiteral("DialogueVehicules"));
    Tab = new TZov_Tableau(Form);
    Tab->setObjectName(QStringLiteral("TabVehicules"));
    QVector<TxColonneTableau> colonnes{
        ColonneTableau(QStringLiteral("IMMAT"), Traduire("Immatriculation"), 140, ceFige),
        ColonneTableau(QStringLiteral("MARQUE"), Traduire("Marque"), 120, ceFige),
        ColonneTableau(QStringLiteral("MODELE"), Traduire("Modèle"), 140, ceFige),
        ColonneTableau(QStringLiteral("RELEVE"), Traduire("Relevé"), 100, ceFige),
        ColonneTableau(QStringLiteral("PEINTURE"), Traduire("Peinture"), 84, ceFige),
        ColonneTableau(QStringLiteral("GARANTIE"), Traduire("Sous garantie"), 150, ceFige),
        ColonneTableau(QStringLiteral("PASSAGE"), QString(), 82, ceFige)};
    // Frozen in place; the table is read-only, its cells drawn as text.
    for (TxColonneTableau& c : colonnes) {
        c.TypeCellule = ceTexte;
        c.Fixe = true;
    }
    colonnes[coReleve].Droite = true;
    Tab->DefinirColonnes(colonnes);
    Tab->SetLignesLibres(false);
    Tab->SetLectureSeule(true);
    Tab->SetMessageVide(Traduire("Ce document ne porte aucun véhicule."));
    xPlacer(Tab, Form, 20, 14, 820, 190);
    // Cells are asked for when needed, so a change to Vehicules shows after a repaint, with
    // nothing to copy into the table.
    Tab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    // Ligne follows the table's row before the refresh, so Rafraichir finds both equal and does
    // not move the table again.
    Tab->OnLigneChangee = [this](QObject*, int l) {
        Ligne = l;
        Rafraichir();
    };
    Tab->OnDoubleClic = [this](QObject*) { Releve(); };
    BtAjouter = AjouterBouton(Form, Traduire("Ajouter un véhicule…"), 20, 214, 170, TxGenreBouton::gbSecondaire);
    BtPassage = AjouterBouton(Form, Traduire("Véhicule de passage…"), 198, 214, 190, TxGenreBouton::gbSecondaire);
    BtReleve = AjouterBouton(Form, Traduire("Relevé…"), 396, 214, 110, TxGenreBouton::gbSecondaire);
    BtRetirer = AjouterBouton(Form, Traduire("Retirer"), 514, 214, 110, TxGenreBouton::gbSecondaire);
    BtAjouter->OnClick = [this](QObject*) { Ajouter(); };
    BtPassage->OnClick = [this](QObject*) { Passage(); };
    BtReleve->OnClick = [this](QObject*) { Releve(); };
    BtRetirer->OnClick = [this](QObject*) { Retirer(); };
    TZov_Bouton* annuler = AjouterBouton(Form, Traduire("Annuler"), 610, yBas, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* valider = ToucheEnregistrer(AjouterBouton(Form, Traduire("Valider"), 730, yBas, 110, TxGenreBouton::gbPrimaire));
    valider->SetModalResult(mrOk);
    Form->SetTag(mrOk);
    // Comes last, once the table and the buttons exist, to set the row count and the state of the
    // buttons.
    Rafraichir();
    return Form;
}

bool TxBoiteVehicules::Executer()
{
    if (!Form)
        Creer();
    return MontrerModal(Form) == mrOk;
}

// Keeps Ateliers parallel to Vehicules, one entry per row, and reads again when the list of ids
// has changed. A new reading leaves the ids alone and costs no query; adding 31 to {12, 7} gives
// {12, 7, 31}, and all are read again. Order counts as well, because Cellule pairs the two lists
// by index.
void TxBoiteVehicules::AssurerAteliers()
{
    QVector<int32_t> ids;
    ids.reserve(Vehicules.size());
    for (const TxVehiculeDePiece& v : Vehicules)
        ids << v.IdVehicule;
    if (ids == IdsLus && Ateliers.size() == Vehicules.size())
        return;
    Ateliers.clear();
    for (const TxVehiculeDePiece& v : Vehicules) {
        // A passing vehicle has no record to read and gets an empty entry, which keeps the indexes
        // aligned.
        TxAtelierVehicule a;
        if (!v.DePassage()) {
            try {
                a = TxVehicules::PourAtelier(v.IdVehicule);
            } catch (const std::exception&) {
                // A failed read leaves paint and warranty blank instead of stopping the dialog.
                // The empty entry stays until the ids change.
                a = TxAtelierVehicule();
            }
        }
        Ateliers << a;
    }
    IdsLus = ids;
}

void TxBoiteVehicules::Rafraichir()
{
    // After the last row is removed the selection falls back one: Ligne 2 with two vehicles left
    // becomes 1. An empty list gives -1, which disables the two buttons that act on a row.
    if (Ligne >= Vehicules.size())
        Ligne = int(Vehicules.size()) - 1;
    AssurerAteliers();
    if (Tab) {
        Tab->SetNbLignes(int(Vehicules.size()));
        if (Ligne >= 0 && Tab->LigneCourante() != Ligne)
            Tab->AllerA(Ligne, 0, false);
        Tab->update();
    }
    const bool ligne = Ligne >= 0 && Ligne < Vehicules.size();
    if (BtReleve)
        BtReleve->setEnabled(ligne);
    if (BtRetirer)
        BtRetirer->setEnabled(ligne);
}

QString TxBoiteVehicules::Cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= Vehicules.size())
        return {};
    const TxVehiculeDePiece& v = Vehicules[ligne];
    // The table may ask for a cell after a vehicle was added and before AssurerAteliers has run;
    // the row is then shown without workshop data.
    const TxAtelierVehicule a = ligne < Ateliers.size() ? Ateliers[ligne] : TxAtelierVehicule();
    switch (colonne) {
    case coImmat:
        return v.Immatriculation.isEmpty() ? v.Vin : v.Immatriculation;
    case coMarque:
        return v.Marque;
    case coModele:
        return v.Modele;
    case coReleve:
        return v.Releve();
    case coPeinture:
        return a.CodePeinture;
    // Three outcomes: blank without any warranty, the kinds still running, or "Terminée". The
    // mileage is that of the edited copy, so a new reading can end a warranty on screen at once.
    case coGarantie:
        if (!a.AGarantie())
            return {};
        return a.SousGarantie(Jour, v.Kilometrage) ? a.NaturesEnCours(Jour, v.Kilometrage) : Traduire("Terminée");
    case coPassage:
        return v.DePassage() ? Traduire("De passage") : QString();
    default:
        return {};
    }
}

void TxBoiteVehicules::Ajouter()
{
    const int32_t id = xChoisirVehicule(IdClient);
    if (id <= 0)
        return;
    // Duplicates are found by id, so this concerns vehicles of the file; Passage adds its entry
    // without such a test.
    for (const TxVehiculeDePiece& v : Vehicules)
        if (v.IdVehicule == id) {
            Informer(TraduirePhrase("Ce véhicule est déjà sur le document."));
            return;
        }
    // A vehicle gone meanwhile raises: the list stays as it was.
    Vehicules << VehiculeDePiece(id);
    Ligne = int(Vehicules.size()) - 1;
    Rafraichir();
}

void TxBoiteVehicules::Passage()
{
    TxVehiculeDePiece v;
    v.Vider();
    if (!xSaisirVehiculeDePiece(v, Traduire("Véhicule de passage")))
        return;
    Vehicules << v;
    Ligne = int(Vehicules.size()) - 1;
    Rafraichir();
}

void TxBoiteVehicules::Releve()
{
    if (Ligne < 0 || Ligne >= Vehicules.size())
        return;
    // The dialog edits a copy, and the old key is taken before it opens, because a passing
    // vehicle's registration or VIN may change in it.
    TxVehiculeDePiece v = Vehicules[Ligne];
    const QString avant = v.Cle();
    const QString titre = v.DePassage() ? Traduire("Véhicule de passage")
                                        : Format(Traduire("Relevé du véhicule %s"), {v.Designation()});
    if (!xSaisirVehiculeDePiece(v, titre))
        return;
    Vehicules[Ligne] = v;
    NoterRenommage(Renommages, avant, v.Cle());
    Rafraichir();
}

void TxBoiteVehicules::Retirer()
{
    if (Ligne < 0 || Ligne >= Vehicules.size())
        return;
    // Ligne is not changed, so the selection moves to the vehicle that followed; Rafraichir
    // corrects it when the last row went.
    Vehicules.removeAt(Ligne);
    Rafraichir();
}

bool xSaisirVehicules(QVector<TxVehiculeDePiece>& vehicules, int32_t idClient, QVector<TxCleRenommee>& renommages,
                      DateHeure jour)
{
    // Cleared before the run, so a cancelled dialog returns no key change, while the caller's
    // vehicles stay untouched.
    renommages.clear();
    TxBoiteVehicules b(vehicules, idClient, jour);
    if (!b.Executer())
        return false;
    vehicules = b.Vehicules;
    renommages = b.Renommages;
    return true;
}

} // namespace zov
