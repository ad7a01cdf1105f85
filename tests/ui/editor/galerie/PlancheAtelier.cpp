// Sheets of the editor's workshop side: a repair order with its workshop row
// and two vehicle sections, and the planned-work box of a vehicle on file.
#include "data/documents/ReparationPiece.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/TravauxAPrevoir.h"
#include "ui/foundation/Dialogues.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_atelier {

using namespace galerie_editeur;

// Builds two gallery sheets from data made on the spot. Both open a scratch dossier through
// Dossier and give up with an empty function when it did not open. The repair order stays unsaved
// and reaches the editor as a pending document, its two vehicles being set on the open form. The
// planned-work sheet stores a vehicle first, because the box and its note refer to it by id, then
// shows the box's form inside the sheet.
TxVehiculeDePiece DePassage(const char* immat, const char* marque, const char* modele, int32_t km)
{
    TxVehiculeDePiece v;
    v.Immatriculation = QLatin1String(immat);
    v.Marque = QString::fromUtf8(marque);
    v.Modele = QString::fromUtf8(modele);
    v.Kilometrage = km;
    return v;
}

std::function<void()> PlancheOrdreAtelier(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("ORCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Freinage et vidange");
    p.Lignes = {Ligne("PL-114", "Plaquettes avant", 1, 42.8), Ligne("MO", "Main-d'œuvre freinage", 1.2, 58)};
    p.Reparation.EtatAtelier = QStringLiteral("EN_COURS");
    // Times are fractions of a day added to today's date: 8.5 / 24 is 08:30, and the agreement at
    // 9.25 / 24 is 09:15. The return time below is 17:30 with no day added.
    p.Reparation.EntreeLe = DateHeure::Aujourdhui() + 8.5 / 24;
    p.Reparation.HeureRestitution = DateHeure(17.5 / 24);
    p.Reparation.Accord = true;
    p.Reparation.AccordMode = QStringLiteral("TELEPHONE");
    p.Reparation.AccordLe = DateHeure::Aujourdhui() + 9.25 / 24;
    p.DateLivraison = DateHeure::Aujourdhui();
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(QStringLiteral("VENTES.OR.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(DeposerPieceEnAttente(p));
    f->show();
    f->PoserVehiculesDocument({DePassage("AB-123-CD", "Renault", "Clio", 51000),
                               DePassage("EF-456-GH", "Peugeot", "208", 23400)});
    return {};
}

std::function<void()> PlancheTravauxAPrevoir(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    // A work carries at most one deadline here: the belt has 120000 km, the wipers a date, the
    // brakes neither. DateHeure() and 0 fill the unused places.
    auto travail = [](const char* libelle, int urgence, DateHeure avantLe, int32_t avantKm, DateHeure noteLe) {
        TxTravailVehicule t;
        t.Vider();
        t.Libelle = QString::fromUtf8(libelle);
        t.Urgence = urgence;
        t.AvantLe = avantLe;
        t.AvantKm = avantKm;
        t.NoteLe = noteLe;
        return t;
    };
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("AB-123-CD");
    v.IdClient = etat->Client;
    v.Travaux = {travail("Disques et plaquettes arrière", 3, DateHeure(), 0, DateHeure::Depuis(2025, 1, 2)),
                 travail("Courroie de distribution", 2, DateHeure(), 120000, DateHeure::Depuis(2024, 11, 18)),
                 travail("Balais d'essuie-glace", 1, DateHeure::Depuis(2026, 3, 1), 0, DateHeure::Depuis(2025, 6, 9))};
    const int32_t id = TxVehicules::Enregistrer(v);
    TxTravailDePiece note;
    note.Vider();
    note.IdVehicule = id;
    note.Libelle = QStringLiteral("Pneus avant usés à 3 mm");
    note.AvantKm = 15000;
    auto* b = new TxBoiteTravaux({note}, {}, {VehiculeDePiece(id)}, true);
    b->Construire();
    b->ChoisirLigne(1);
    b->Rappeler();
    // Qt::Widget makes the form a plain child rather than a window; setParent hides it, hence the
    // show().
    b->Form->setParent(vue, Qt::Widget);
    b->Form->move(0, 0);
    b->Form->show();
    // The form now belongs to the sheet, so the box lets go of it before being deleted; the box
    // has no Qt parent and is freed here.
    QObject::connect(vue, &QObject::destroyed, [b] { b->Form = nullptr; delete b; });
    return {};
}

// Registration runs during static initialisation; && stops at the first refusal.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("editeur-or-atelier"), QSize(Largeur, Hauteur), PlancheOrdreAtelier)
    && InscrirePlanche(QStringLiteral("editeur-travaux-a-prevoir"), QSize(900, 440), PlancheTravauxAPrevoir);

} // namespace galerie_planche_atelier

} // namespace zov::test
