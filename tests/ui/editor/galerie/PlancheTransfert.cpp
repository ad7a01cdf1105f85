// Sheets of moving a document on: the transfer menu of a stored order under
// its "Transférer" button, the line-by-line dialog of that order, and the
// received lines a supplier invoice takes. Each runs on a scratch copy of
// the model with an administrator signed in.
#include "data/documents/ChargementPiece.h"
#include "data/documents/TransformationPiece.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/editor/IntegrerReceptions.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"

#include <QLabel>
#include <QMenu>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_transfert {

using namespace galerie_editeur;

// Draws three gallery sheets about transferring a document: the menu of a stored order, its
// line-by-line dialog, and the received lines offered to a supplier invoice. Each sheet function
// starts from DossierTransfert, which seeds a scratch dossier and returns its state, and gives up
// with an empty function when the dossier did not open. It then leaves a live editor on the sheet
// (vivant) or a still picture, taken directly from the menu or through ImageDialogue for the
// dialogs. Two process-wide hooks, SurOuvrirFiche and SurMontrerModal, are replaced along the way
// and have to be put back. The constant at the end registers the sheets.
class TxEtatTransfert : public TxEtatEditeur {
public:
    using TxEtatEditeur::TxEtatEditeur;
    // Two of the sheets replace this global hook with a function that does nothing; clearing it
    // here ends the replacement when the state object goes.
    ~TxEtatTransfert() override { SurOuvrirFiche = nullptr; }
    // Set by DossierTransfert once the article and the order are saved; both stay 0 when the
    // scratch copy did not open.
    int32_t Article = 0;
    qint64 Commande = 0;
};

TxLigneVente Ligne(int32_t article, const char* ref, const char* libelle, double qte, double pu)
{
    // The namespace has to be spelled out: the five-argument function of this namespace hides the
    // gallery's four-argument one.
    TxLigneVente l = galerie_editeur::Ligne(ref, libelle, qte, pu);
    l.IdArticle = article;
    return l;
}

// A customer, a supplier, an article; a numbered order partly delivered.
TxEtatTransfert* DossierTransfert(TxVue* vue)
{
    auto* etat = new TxEtatTransfert(vue);
    // The state is returned even on failure, so callers test its Dossier before they use anything
    // else.
    if (!OuvrirCopie(etat, QStringLiteral("TRANSFERT.FDB")))
        return etat;
    Garnir(etat);
    Sql(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                       "MATCHING (CODE)"));
    ConnecterAdministrateur();
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("FH-203");
    a.Libelle = QStringLiteral("Filtre à huile");
    a.GestionStock = false;
    etat->Article = TxArticles::Enregistrer(a);
    TxPieceVente c = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("CDECLI"));
    c.Facturation.Nom = QStringLiteral("Garage Lenoir");
    c.Objet = QStringLiteral("Révision flotte");
    c.Lignes = {Ligne(etat->Article, "FH-203", "Filtre à huile", 12, 12.5),
                Ligne(etat->Article, "HM-5W30", "Huile moteur 5W30", 20, 9.8),
                Ligne(etat->Article, "BAL-AV", "Balais d'essuie-glace avant", 6, 18)};
    etat->Commande = TxPiecesVente::EnregistrerValide(c);
    // The order is read back because the transfer below names each source line by its stored Id.
    const TxPieceVente cde = TxPiecesVente::Charger(etat->Commande);
    // Delivers 4 of the 12 filters and the 6 wiper blades in full. The oil line is not named, so 8
    // filters and 20 of oil are still to be transferred.
    TxPieceVente bl = TxPiecesVente::Transformer(etat->Commande, QStringLiteral("BLCLI"),
                                                 {{cde.Lignes[0].Id, 4, false, false}, {cde.Lignes[2].Id, 6, false, false}});
    TxPiecesVente::EnregistrerValide(bl);
    return etat;
}

// The dialog as it first shows, put on the sheet as a picture.
void ImageDialogue(TxVue* vue, int x, int y, const std::function<void()>& ouvrir,
                   const std::function<void(QDialog*)>& preparer)
{
    auto* image = new QLabel(vue);
    image->move(vue->Echelle(x), vue->Echelle(y));
    // Kept so that the hook in force before the sheet comes back after ouvrir.
    const auto avant = SurMontrerModal;
    // The dialog's code calls this hook where it would wait for a person, so the picture is taken
    // inside ouvrir, while the dialog still exists.
    SurMontrerModal = [image, preparer](QDialog* d) {
        preparer(d);
        d->show();
        // Pending layout and paint events run first, otherwise the grab could catch a dialog not
        // yet laid out.
        QCoreApplication::processEvents();
        image->setPixmap(d->grab());
        image->adjustSize();
        d->hide();
        // Answering as a cancel lets ouvrir return without carrying out the transfer.
        return int(mrCancel);
    };
    ouvrir();
    SurMontrerModal = avant;
}

std::function<void()> PlancheMenu(TxVue* vue, bool vivant)
{
    TxEtatTransfert* etat = DossierTransfert(vue);
    if (!etat->Dossier)
        return {};
    // Opening another record does nothing here, so the sheet keeps to its own editor.
    SurOuvrirFiche = [](const QString&, const QString&, const QString&) {};
    TxVueFicheDevis* f = Editeur(vue, QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(etat->Commande));
    if (vivant)
        return {};
    // Opening the menu is handed back as a function for the caller to run, not done while the
    // sheet is being built.
    return [vue, f] {
        f->DeclencherActionSecondaire();
        QMenu* menu = MenuTransfert().Menu();
        QCoreApplication::processEvents();
        auto* image = new QLabel(vue);
        // Grabbed while the menu is open; the label keeps the picture after the menu closes.
        image->setPixmap(menu->grab());
        image->adjustSize();
        menu->close();
        // Above the button, as it opens at the bottom of a screen.
        const QPoint p = f->BtnSecondaire()->mapTo(vue, QPoint(0, 0));
        // The picture's bottom edge meets the button's top edge: a button at y = 700 and a picture
        // 180 high give y = 520.
        image->move(p.x(), p.y() - image->height());
        image->show();
    };
}

std::function<void()> PlancheLigneALigne(TxVue* vue, bool vivant)
{
    TxEtatTransfert* etat = DossierTransfert(vue);
    if (!etat->Dossier)
        return {};
    SurOuvrirFiche = [](const QString&, const QString&, const QString&) {};
    if (vivant) {
        Editeur(vue, QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(etat->Commande));
        return {};
    }
    const qint64 id = etat->Commande;
    ImageDialogue(
        vue, 12, 12, [id] { xTransfererLigneALigne(id, QStringLiteral("VENTES.COMMANDES")); },
        [](QDialog*) {
            TxDialogueTransformation* d = TxDialogueTransformation::Courant;
            QString m;
            // Cells are written before the dialog is shown, so the picture has them as if typed.
            // 24 is above each quantity ordered (12, 20 and 6). The message returned in m is not
            // looked at.
            d->EcrireCellule(1, 6, QStringLiteral("24"), m);
            d->EcrireCellule(0, 7, QStringLiteral("1"), m);
        });
    return {};
}

std::function<void()> PlancheLignesRecues(TxVue* vue, bool vivant)
{
    TxEtatTransfert* etat = DossierTransfert(vue);
    if (!etat->Dossier)
        return {};
    // Saves one supplier receipt dated jour days before today; the two calls below give receipts
    // 20 and 6 days old.
    auto bon = [etat](int jour, std::initializer_list<TxLigneVente> lignes) {
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(etat->Fournisseur, QStringLiteral("BRFOU"));
        p.DatePiece = DateHeure::Aujourdhui() - jour;
        p.Lignes = lignes;
        TxPiecesVente::EnregistrerValide(p);
    };
    bon(20, {Ligne(etat->Article, "FH-203", "Filtre à huile", 24, 6.2),
             Ligne(etat->Article, "HM-5W30", "Huile moteur 5W30", 60, 4.15)});
    bon(6, {Ligne(etat->Article, "BAL-AV", "Balais d'essuie-glace avant", 10, 8.9)});
    if (vivant) {
        // The link under the lines opens the dialog.
        const TxPieceVente fa = TxPiecesVente::NouvellePourFournisseur(etat->Fournisseur, QStringLiteral("FACFOU"));
        // The invoice is not saved: it is parked as a waiting document and the editor opens on the
        // key that parking returns.
        Editeur(vue, QStringLiteral("ACHATS.FACTURES.FICHE"), DeposerPieceEnAttente(fa));
        return {};
    }
    ImageDialogue(
        vue, 12, 12,
        [etat] {
            // Needed for the call, then dropped with the lambda, as the dialog is answered as
            // cancelled.
            QVector<TxDemandeTransfert> demandes;
            xIntegrerReceptions(etat->Fournisseur, QStringLiteral("PIECAUTO"), demandes);
        },
        [](QDialog*) {
            QString m;
            TxDialogueIntegrer::Courant->EcrireCellule(1, 8, QStringLiteral("40"), m);
        });
    return {};
}

// Initialising this constant does the registration. The && chain stops at the first call that
// returns false, so a later sheet depends on the earlier ones being accepted.
const bool Inscrites = InscrirePlanche(QStringLiteral("editeur-transfert-menu"), QSize(Largeur, Hauteur), PlancheMenu)
    && InscrirePlanche(QStringLiteral("editeur-transfert-ligne-a-ligne"), QSize(860, 600), PlancheLigneALigne)
    && InscrirePlanche(QStringLiteral("editeur-lignes-recues"), QSize(1080, 640), PlancheLignesRecues);

} // namespace galerie_planche_transfert

} // namespace zov::test
