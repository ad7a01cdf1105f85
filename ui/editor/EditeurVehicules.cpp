// The document editor's vehicle band: created with the general page, given
// the document at loading, read back at saving, laid out on the third row.
#include "ui/editor/Editeur.h"

#include "core/Langue.h"
#include "data/documents/Sections.h"
#include "ui/editor/BandeVehicules.h"
#include "ui/editor/ExtensionDocument.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

namespace zov {

void TxVueFicheDevis::CreerBandeVehicules()
{
    FBandeVehicules = new TxBandeVehiculesDocument(this, FContenuGeneral);
    FBandeVehicules->OnModifiable = [this] { return EditionOuverte(FPiece, Consultation()); };
    FBandeVehicules->OnModifie = [this](QObject*) { VehiculesChanges(); };
    FBandeVehicules->OnCleRenommee = [this](const QString& a, const QString& b) { CleVehiculeRenommee(a, b); };
    FBandeVehicules->OnClientDuVehicule = [this](int32_t id) { PrendreClientDuVehicule(id); };
    FBandeVehicules->OnDisposer = [this] { DisposerPages(); };
}

bool TxVueFicheDevis::BandeVehiculesVoulue() const
{
    return !FPiece.EstAchat() && Autorise(QStringLiteral("VEHICULES.FICHIER"), dVoir) && !ExtensionCacheVehicules();
}

void TxVueFicheDevis::MontrerBandeVehicules()
{
    TxBandeVehiculesDocument* b = FBandeVehicules;
    b->SetVisible(BandeVehiculesVoulue());
    b->ClientChange(FPiece.IdTiers);
    b->SetJour(FPiece.DatePiece);
    b->SetRivuraSeul(FPiece.EstCession());
    b->Montrer(FPiece.Vehicules, FPiece.IdTiers, FPiece.Travaux);
    if (!FPiece.Existant)
        b->ClientChoisi();
    FPiece.Vehicules = b->Lire();
    FPiece.Travaux = b->LireTravaux();
    FPiece.TravauxFaits = b->LireFaits();
}

void TxVueFicheDevis::LireBandeVehicules()
{
    if (!FBandeVehicules->Visible())
        return;
    FPiece.Vehicules = FBandeVehicules->Lire();
    FPiece.Travaux = FBandeVehicules->LireTravaux();
    FPiece.TravauxFaits = FBandeVehicules->LireFaits();
}

void TxVueFicheDevis::VehiculesChanges()
{
    // The document follows at once: the lines' sections and the "VEHICULE"
    // column read its vehicles.
    FPiece.Vehicules = FBandeVehicules->Lire();
    FPiece.Travaux = FBandeVehicules->LireTravaux();
    FPiece.TravauxFaits = FBandeVehicules->LireFaits();
    if (!EnChargement())
        MarquerModifiee();
    VehiculesModifies();
    FeLignes->update();
}

QString TxVueFicheDevis::VehiculeDeLigne(int ligne) const
{
    if (FPiece.EstAchat() || ligne < 0 || ligne >= FPiece.Lignes.size())
        return {};
    const TxLigneVente& l = FPiece.Lignes[ligne];
    if (l.SectionVehicule.isEmpty() && l.EstBlanche())
        return {};
    return FBandeVehicules->ImmatriculationDeCle(FPiece.SectionDeLaLigne(ligne));
}

void TxVueFicheDevis::FicheEnregistreeVehicules(const QString& cleVue)
{
    if (FBandeVehicules->Visible() && EditionOuverte(FPiece, Consultation()))
        FBandeVehicules->FicheEnregistree(cleVue);
}

// Taken as a customer picked in the list: addresses and conditions with it.
void TxVueFicheDevis::PrendreClientDuVehicule(int32_t idClient)
{
    if (idClient <= 0 || FPiece.EstAchat() || !EditionOuverte(FPiece, Consultation()) || LsClient->DonneeCourante() > 0)
        return;
    PrendreClient(idClient);
}

int TxVueFicheDevis::DisposerTroisiemeRangee(int largeur, int x, int g)
{
    const int e = DisposerExtensionRangee(20, 72);
    FBandeVehicules->SetDecalage(e);
    int b = 0;
    if (!CbSurReleve->isHidden()) {
        xPlacer(CbSurReleve, FContenuGeneral, x - 126, 74, g + 126, 22);
        b = FBandeVehicules->Disposer(72, x - 141);
    } else {
        b = FBandeVehicules->Disposer(72, largeur);
    }
    if (b == 0 && e > 0)
        b = 30;
    return b + DisposerReparation(72 + b);
}

// ----- The extension and the band on the third row ----------------------------------------

// The extension's controls come first on the row; the band starts after them.
int TxVueFicheDevis::DisposerExtensionRangee(int x, int y)
{
    FDecalageBande = FExtension ? FExtension->Disposer(x, y) : 0;
    return FDecalageBande;
}

bool TxVueFicheDevis::ExtensionCacheVehicules() const
{
    return FExtension && FExtension->CacheVehicules();
}

// The band's day (warranty, work due) follows the document's date.
void TxVueFicheDevis::SuivreJourBandeVehicules()
{
    FBandeVehicules->SetJour(DtDate->Valeur());
}

QVector<TxVehiculeDePiece> TxVueFicheDevis::VehiculesDeLaBande() const
{
    return FBandeVehicules->Lire();
}

bool TxVueFicheDevis::BandeVehiculesMontree() const
{
    return FBandeVehicules->Visible();
}

} // namespace zov
