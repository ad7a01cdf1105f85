#include "ui/lists/ListeReference.h"

#include "core/Connexion.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Dialogues.h"
#include "ui/lists/ReglesCouleur.h"

#include <utility>

namespace zov {

void ViderListeReference(const QString& liste)
{
    if (!liste.isEmpty())
        TxReferences::Vider(liste);
}

bool SupprimerReference(const TxServiceReference& service, const QString& code, bool alerterEchec)
{
    const QString refus = service.Refus ? service.Refus(code) : QString();
    if (!refus.isEmpty()) {
        Alerter(refus);
        return false;
    }
    if (alerterEchec) {
        try {
            service.Supprimer(code);
        } catch (const std::exception& e) {
            Alerter(TxConnexion::TraduireErreurOuMessage(e));
            return false;
        }
    } else {
        service.Supprimer(code);
    }
    ViderListeReference(service.Liste);
    return true;
}

TxVueListeReference::TxVueListeReference(TxListeReference description, QWidget* parent)
    : TxVueFichier(parent), FD(std::move(description))
{
    SetTitre(FD.Titre);
    Construire();
}

void TxVueListeReference::DefinirColonnes()
{
    Source()->ViderColonnes();
    for (const TxColonneReference& c : FD.Colonnes)
        AjouterColonne(c.Nom, c.Titre, c.Type, c.Largeur, c.Visible, c.Protegee);
}

void TxVueListeReference::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    if (!FD.Tri.isEmpty())
        Source()->DefinirTri(FD.Tri);
    for (const TxGrisageReference& g : FD.Grisages)
        GriserSi(Disposition(), g.Colonne, g.Valeur);
}

bool TxVueListeReference::SupprimerCle(const QString& cle) { return SupprimerReference(FD.Service, cle, FD.AlerterEchec); }

} // namespace zov
