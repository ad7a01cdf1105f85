/*
 * Builds the lists and the edit forms of vehicle makes and models. Each list is a descriptor
 * (query, columns, sort, greying, delete service) handed to the generic reference list. Each form
 * keeps the loaded record as a member: Charger fills the controls from it, Valider tests the input
 * against the data layer, and Ecrire saves a changed copy and takes it over with its id. List and
 * form of the same kind use the same delete service, so a deletion follows one path from either
 * place. Whether the record is new decides the usage text, the titles and, for a model, whether
 * its make can still be chosen.
 */
#include "screens/19-vehicles/MarquesModeles.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "screens/19-vehicles/Commun.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/ClesFiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QScrollArea>

namespace zov {

// The make travels inside the key of a new record, and the model form's Charger reads it back with
// ValeurCleNouveau. With 12 the new model opens on make 12; with 0 or less the argument is empty
// and the form opens without a make.
QString ArgumentNouveauModele(int32_t idMarque)
{
    return idMarque > 0 ? CleNouveau({{QStringLiteral("MARQUE"), QString::number(idMarque)}}) : QString();
}

namespace {

// Both forms place this label under their fields. It is multiline because the sentences MajUsage
// writes can be longer than its width.
TZov_Etiquette* EtiquetteUsage(QWidget* page, int y)
{
    auto* e = xPlacer(new TZov_Etiquette(page), page, 20, y, 600, 40);
    e->setObjectName(QStringLiteral("Usage"));
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    return e;
}

// A make or a model the vehicles carry: the data layer's refusal, in a warning box.
TxServiceReference ServiceMarques()
{
    return {{}, [](const QString& cle) { TxMarquesVehicule::Supprimer(IdDeCleVehicules(cle)); }};
}

TxServiceReference ServiceModeles()
{
    return {{}, [](const QString& cle) { TxModelesVehicule::Supprimer(IdDeCleVehicules(cle)); }};
}

TxListeReference ListeMarques()
{
    TxListeReference d{.Titre = Traduire("Marques"), .CleFiche = QStringLiteral("VEHICULES.MARQUES.FICHE"),
                       .ChampCle = QStringLiteral("ID_MARQUE"), .Singulier = Traduire("marque"),
                       .Pluriel = Traduire("marques"), .Feminin = true};
    // The count is a subquery, not a join, so a make without vehicles keeps its row with a count
    // of 0.
    d.Sql = [] {
        return QStringLiteral("SELECT M.ID_MARQUE, M.NOM, M.ACTIF, "
                              " (SELECT COUNT(*) FROM VEHICULES V WHERE V.ID_MARQUE = M.ID_MARQUE) AS NB_VEHICULES "
                              " FROM MARQUES_VEHICULE M");
    };
    d.Colonnes = {{QStringLiteral("NOM"), Traduire("Marque"), tcTexte, 260, true},
                  {QStringLiteral("NB_VEHICULES"), Traduire("Véhicules"), tcEntier, 100},
                  {QStringLiteral("ACTIF"), Traduire("Active"), tcBooleen, 80}};
    d.Tri = {{QStringLiteral("NOM"), stCroissant}};
    // No WHERE clause hides inactive makes: they stay listed so that they can be reactivated, and
    // greying tells them apart.
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    d.Service = ServiceMarques();
    return d;
}

TxListeReference ListeModeles()
{
    TxListeReference d{.Titre = Traduire("Modèles"), .CleFiche = QStringLiteral("VEHICULES.MODELES.FICHE"),
                       .ChampCle = QStringLiteral("ID_MODELE"), .Singulier = Traduire("modèle"),
                       .Pluriel = Traduire("modèles")};
    d.Sql = [] {
        // Both tables have a NOM column, so the make's name is aliased to MARQUE. The first column
        // and the first sort key rely on that alias.
        return QStringLiteral("SELECT MO.ID_MODELE, M.NOM AS MARQUE, MO.NOM, MO.ACTIF, "
                              " (SELECT COUNT(*) FROM VEHICULES V WHERE V.ID_MODELE = MO.ID_MODELE) AS NB_VEHICULES "
                              " FROM MODELES_VEHICULE MO "
                              " JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = MO.ID_MARQUE");
    };
    d.Colonnes = {{QStringLiteral("MARQUE"), Traduire("Marque"), tcTexte, 200, true},
                  {QStringLiteral("NOM"), Traduire("Modèle"), tcTexte, 240, true},
                  {QStringLiteral("NB_VEHICULES"), Traduire("Véhicules"), tcEntier, 100},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 80}};
    // Sorting by make first keeps the models of one make together; the model name orders them
    // within it.
    d.Tri = {{QStringLiteral("MARQUE"), stCroissant}, {QStringLiteral("NOM"), stCroissant}};
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    d.Service = ServiceModeles();
    return d;
}

} // namespace

// ----- Lists -----------------------------------------------------------------------

TxVueMarquesVehicule::TxVueMarquesVehicule(QWidget* parent) : TxVueListeReference(ListeMarques(), parent) {}

TxVueModelesVehicule::TxVueModelesVehicule(QWidget* parent) : TxVueListeReference(ListeModeles(), parent) {}

// ----- Make form -------------------------------------------------------------------

TxVueFicheMarqueVehicule::TxVueFicheMarqueVehicule(QWidget* parent) : TxVueFicheReference(ServiceMarques(), parent)
{
    SetTitre(Traduire("Fiche marque"));
    SetTitres({.Objet = TxObjet::La(Traduire("marque"))});
    FPageGeneral = PageVehicules(this, 640, 120);
    QWidget* p = FPageGeneral->widget();
    TxBlocs b(this, p, 2, 640, 64);
    FChNom = b.Champ(0, Traduire("Marque"), 60, false);
    FChNom->setObjectName(QStringLiteral("Nom"));
    // Valider tests only for duplicates, so an empty name is left to this required flag.
    FChNom->SetObligatoire(true);
    FCbActif = b.Case_(1, Traduire("Marque active"));
    FCbActif->setObjectName(QStringLiteral("Actif"));
    // The label takes its position from the bottom of the blocks, so it has to be created after
    // the last field.
    FEtiUsage = EtiquetteUsage(p, b.Bas() + 10);
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 59396);
    DefinirTailleNaturelle(640, 224);
    SurveillerControles(this);
}

void TxVueFicheMarqueVehicule::Charger(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    // toInt leaves ok false on an empty or non-numeric key. Such a key, like 0 or a negative
    // number, opens a blank make; "12" reads make 12.
    FMarque = ok && id > 0 ? TxMarquesVehicule::Lire(id) : TxMarquesVehicule::Nouveau();
    FChNom->SetTexte(FMarque.Nom);
    FCbActif->SetCoche(FMarque.Actif);
    MajUsage();
}

void TxVueFicheMarqueVehicule::MajUsage()
{
    // An unsaved make has no id to count vehicles by. The label is cleared, so that it does not
    // promise a deletion that has no object yet.
    if (FMarque.EstNouvelle()) {
        FEtiUsage->SetTexte(QString());
        return;
    }
    const int32_t n = TxMarquesVehicule::NbUtilisations(FMarque.Id);
    // With n = 0 the text says the make can be deleted; with n = 3 the plural sentence is chosen
    // and 3 replaces %d.
    FEtiUsage->SetTexte(
        n == 0 ? Traduire("Aucun véhicule ne porte cette marque : elle peut être supprimée.")
               : Format(TraduirePluriel("%d véhicule porte cette marque : elle ne se supprime pas, elle se désactive.",
                                        "%d véhicules portent cette marque : elle ne se supprime pas, elle se désactive.", n),
                        {QVariant(n)}));
}

bool TxVueFicheMarqueVehicule::Valider()
{
    // The name is trimmed here exactly as in Ecrire, so the value tested is the value saved. The
    // id goes along to tell the make being edited from another one with the same name.
    if (TxMarquesVehicule::NomPris(Rogner(FChNom->Texte()), FMarque.Id)) {
        FChNom->Refuser(Traduire("Cette marque existe déjà"));
        FChNom->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheMarqueVehicule::Ecrire()
{
    // Edits go into a copy. If the save throws, FMarque still holds the record as it was before,
    // and the titles built from it stay true.
    TxMarqueVehicule m = FMarque;
    m.Nom = Rogner(FChNom->Texte());
    m.Actif = FCbActif->Coche();
    int32_t id = 0;
    EnregistrerParService([&] { id = TxMarquesVehicule::Enregistrer(m); });
    FMarque = m;
    // After a first save the copy still lacks its new id. It must be set before MajUsage, which
    // would otherwise take the make for a new one.
    FMarque.Id = id;
    MajUsage();
    // The saved key is returned as text; an empty string means that no id came back.
    return id > 0 ? QString::number(id) : QString();
}

bool TxVueFicheMarqueVehicule::SupprimerFiche() { return SupprimerParService(QString::number(FMarque.Id)); }

QString TxVueFicheMarqueVehicule::TitreFiche()
{
    return FMarque.EstNouvelle() ? Traduire("Nouvelle marque") : FMarque.Nom;
}

QString TxVueFicheMarqueVehicule::SousTitreFiche()
{
    if (FMarque.EstNouvelle())
        return Traduire("Marque de véhicules");
    return FMarque.Actif ? QString() : Traduire("Désactivée");
}

// ----- Model form ------------------------------------------------------------------

TxVueFicheModeleVehicule::TxVueFicheModeleVehicule(QWidget* parent) : TxVueFicheReference(ServiceModeles(), parent)
{
    SetTitre(Traduire("Fiche modèle"));
    SetTitres({.Objet = TxObjet::Le(Traduire("modèle"))});
    FPageGeneral = PageVehicules(this, 640, 150);
    QWidget* p = FPageGeneral->widget();
    TxBlocs b(this, p, 2, 640, 64);
    FLsMarque = b.Liste(0, Traduire("Marque"));
    FLsMarque->setObjectName(QStringLiteral("Marque"));
    FLsMarque->SetAvecCode(false);
    FLsMarque->SetAvecVide(false);
    // Not a required field: Valider says which choice is missing.
    FLsMarque->OnChange = [this](QObject*) { MarquerModifiee(); };
    FCbActif = b.Case_(1, Traduire("Modèle actif"));
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FChNom = b.Champ(0, Traduire("Modèle"), 60, true);
    FChNom->setObjectName(QStringLiteral("Nom"));
    FChNom->SetObligatoire(true);
    FEtiUsage = EtiquetteUsage(p, b.Bas() + 10);
    Sections()->Ajouter(QStringLiteral("GENERAL"), Traduire("Général"), FPageGeneral, 59396);
    // The height goes with that of the page: 254 - 150 leaves 104 around it, the same as 224 - 120
    // in the make form. Change both numbers together when a row is added.
    DefinirTailleNaturelle(640, 254);
    SurveillerControles(this);
}

// A key that presets a make is not empty, yet it still means a new model. The prefix is built by
// CleNouveau without a make value, to recognise such keys whatever make they carry.
bool TxVueFicheModeleVehicule::EstNouvelle(const QString& cle)
{
    return cle.isEmpty() || cle.startsWith(CleNouveau({{QStringLiteral("MARQUE"), QString()}}));
}

void TxVueFicheModeleVehicule::Charger(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    if (ok && id > 0) {
        FModele = TxModelesVehicule::Lire(id);
    } else if (cle.startsWith(CleNouveau({{QStringLiteral("MARQUE"), QString()}}))) {
        bool okMarque = false;
        const int32_t marque = ValeurCleNouveau(cle, QStringLiteral("MARQUE")).toInt(&okMarque);
        // A make value that does not parse becomes 0, and the user then picks the make in the
        // form.
        FModele = TxModelesVehicule::Nouveau(okMarque ? marque : 0);
    } else {
        FModele = TxModelesVehicule::Nouveau(0);
    }
    // The list is refilled at each load; without this call a second load would append the makes
    // again.
    FLsMarque->Vider();
    for (const TxMarqueVehicule& m : TxMarquesVehicule::Liste(true))
        FLsMarque->Ajouter(QString::number(m.Id), m.Nom, m.Id);
    if (FModele.IdMarque > 0) {
        // The model's own make may be absent from Liste(true). It is then added from the id and
        // name stored with the model, so the form shows the real make instead of an empty choice.
        if (!FLsMarque->ChoisirDonnee(FModele.IdMarque)) {
            FLsMarque->Ajouter(QString::number(FModele.IdMarque), FModele.Marque, FModele.IdMarque);
            FLsMarque->ChoisirDonnee(FModele.IdMarque);
        }
    } else {
        // With nothing selected, Valider asks for a make; a preselected first entry would be saved
        // unnoticed.
        FLsMarque->SetIndexElement(-1);
    }
    // Once the model exists its make is fixed. Valider and Ecrire then use FModele.IdMarque and no
    // longer read the list.
    FLsMarque->SetLectureSeule(!FModele.EstNouveau());
    FChNom->SetTexte(FModele.Nom);
    FCbActif->SetCoche(FModele.Actif);
    MajUsage();
}

void TxVueFicheModeleVehicule::MajUsage()
{
    if (FModele.EstNouveau()) {
        FEtiUsage->SetTexte(Traduire("La marque se choisit à la création : elle ne change plus ensuite."));
        return;
    }
    const int32_t n = TxModelesVehicule::NbUtilisations(FModele.Id);
    FEtiUsage->SetTexte(
        n == 0 ? Traduire("Aucun véhicule ne porte ce modèle : il peut être supprimé.")
               : Format(TraduirePluriel("%d véhicule porte ce modèle : il ne se supprime pas, il se désactive.",
                                        "%d véhicules portent ce modèle : il ne se supprime pas, il se désactive.", n),
                        {QVariant(n)}));
}

bool TxVueFicheModeleVehicule::Valider()
{
    // The current data is read only when an element is selected; otherwise 0 stands for no make.
    const int32_t marque = FLsMarque->IndexElement() >= 0 ? FLsMarque->DonneeCourante() : 0;
    if (FModele.EstNouveau() && marque <= 0) {
        FLsMarque->Refuser(Traduire("Choisissez la marque"));
        FLsMarque->Focaliser();
        return false;
    }
    const int32_t idMarque = FModele.EstNouveau() ? marque : FModele.IdMarque;
    // A name has to be unique within its make only: two makes may each have a model of the same
    // name.
    if (TxModelesVehicule::NomPris(idMarque, Rogner(FChNom->Texte()), FModele.Id)) {
        FChNom->Refuser(Traduire("Ce modèle existe déjà pour cette marque"));
        FChNom->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheModeleVehicule::Ecrire()
{
    TxModeleVehicule m = FModele;
    if (m.EstNouveau()) {
        // Only a new model takes its make from the list. The make's name is copied as well,
        // because TitreFiche shows it right after the save without a reload.
        m.IdMarque = FLsMarque->IndexElement() >= 0 ? FLsMarque->DonneeCourante() : 0;
        m.Marque = FLsMarque->Libelle();
    }
    m.Nom = Rogner(FChNom->Texte());
    m.Actif = FCbActif->Coche();
    int32_t id = 0;
    EnregistrerParService([&] { id = TxModelesVehicule::Enregistrer(m); });
    FModele = m;
    FModele.Id = id;
    // The first save turns the form into that of an existing model, so the make is locked here
    // without waiting for another Charger.
    FLsMarque->SetLectureSeule(id > 0);
    MajUsage();
    return id > 0 ? QString::number(id) : QString();
}

bool TxVueFicheModeleVehicule::SupprimerFiche() { return SupprimerParService(QString::number(FModele.Id)); }

QString TxVueFicheModeleVehicule::TitreFiche()
{
    // Trimming removes the space left in front when the make has no name.
    return FModele.EstNouveau() ? Traduire("Nouveau modèle") : Rogner(FModele.Marque + u' ' + FModele.Nom);
}

// The tab shows the model name alone, while the form's title puts the make before it.
QString TxVueFicheModeleVehicule::TitreOnglet()
{
    return FModele.EstNouveau() ? Traduire("Nouveau modèle") : FModele.Nom;
}

QString TxVueFicheModeleVehicule::SousTitreFiche()
{
    if (FModele.EstNouveau())
        return Traduire("Modèle de véhicules");
    return FModele.Actif ? QString() : Traduire("Désactivé");
}

} // namespace zov
