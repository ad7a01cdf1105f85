// Sheet of a save whose answer is pending: the form's strip while the commit
// waits, then while the server is away after the answer was lost (its
// commands grey); the question of a way out, Enter on « Attendre », for a
// save and for a validation, each named; the main window's line once the
// server told, with « Ouvrir »; and a dialog whose strip sits above its
// first line, the dialog grown by it.
#include "core/EnregistrementIncertain.h"
#include "core/SuiviEnregistrements.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/PetitsControles.h"

#include <QCoreApplication>
#include <QLabel>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_attente_enregistrement {

std::function<void()> PlancheAttente(TxVue* vue, bool)
{
    const int ppp = PixelsParPouce(vue);
    const auto bande = [vue, ppp](int y) {
        auto* b = new TxBandeauConnexion(vue);
        b->setGeometry(vue->Echelle(12), vue->Echelle(y), vue->Echelle(900), TxBandeauConnexion::HauteurStandard(ppp));
        return b;
    };
    bande(12)->MontrerAttente(TexteAttenteValidation(3));
    bande(48)->MontrerAttente(TexteAttenteIncertaine(21));
    const TxObjet entree = TxObjet::L(QStringLiteral("entrée en stock"), true);
    TxEnregistrementConfie e;
    e.Objet = entree;
    e.Quand = QDateTime::currentDateTime();
    bande(84)->MontrerIssue(TxRechercheEnregistrement::TexteIssue(e.Objet, true, QStringLiteral("ES-000002")), false, QStringLiteral("Ouvrir"),
                            [] {});
    bande(120)->MontrerIssue(TxRechercheEnregistrement::TexteIssue(e.Objet, false, QString()), true);
    // The footer of a form whose save waits: its commands grey.
    auto* pied = new QWidget(vue);
    pied->setGeometry(vue->Echelle(12), vue->Echelle(160), vue->Echelle(900), vue->Echelle(44));
    int x = 900;
    for (const char* libelle : {"Enregistrer", "Fermer", "Annuler les modifications", "Imprimer"}) {
        auto* b = new TZov_Bouton(pied);
        b->SetLibelle(QString::fromUtf8(libelle));
        const int l = std::max(110, LargeurLibelle(b->Libelle()) + 44);
        x -= l + 10;
        b->setGeometry(vue->Echelle(x), vue->Echelle(6), vue->Echelle(l), vue->Echelle(Mesures().HauteurBouton));
    }
    DesactiverCommandes(pied);
    // The question of a way out, as the window asks it.
    auto* image = new QLabel(vue);
    image->move(vue->Echelle(12), vue->Echelle(214));
    const auto avant = BoitesEnImage(image);
    auto* fenetre = new QWidget(vue);
    fenetre->hide();
    auto* attente = new TxAttenteEnregistrement(fenetre);
    attente->Objet = entree;
    EValidationIncertaine perdue(fb::EBase(QStringLiteral("Error writing data to the connection."), {}, QStringLiteral("08006")));
    perdue.Attente = {QStringLiteral("PIECES_STOCK"), QStringLiteral("ID_PIECE"), NouvelleCleEnregistrement()};
    attente->Poser(perdue);
    attente->DemanderSortie();
    // A validation's, named by its document, whom and how much.
    auto* imageValidation = new QLabel(vue);
    imageValidation->move(vue->Echelle(596), vue->Echelle(214));
    BoitesEnImage(imageValidation);
    auto* fenetreValidation = new QWidget(vue);
    fenetreValidation->hide();
    auto* validation = new TxAttenteEnregistrement(fenetreValidation);
    TxGesteEnregistrement geste;
    geste.Objet = ObjetNumerote(ObjetAvecTiers(TxObjet::Formes(QStringLiteral("la facture"), QStringLiteral("de la facture"), true),
                                               QStringLiteral("DUPONT Jean"), QStringLiteral("120,00 €")),
                                QStringLiteral("FA-000008"));
    geste.Verbe = TxVerbeEnregistrement::veValide;
    // Named as its act; its answer lost.
    validation->Agir(geste, [] {}, QString());
    EValidationIncertaine perdueValidation = perdue;
    perdueValidation.Attente.Cle = validation->Cle();
    validation->Poser(perdueValidation);
    validation->DemanderSortie();
    SurMontrerModal = avant;
    // A dialog's strip above its first line.
    std::unique_ptr<TxFenetreDialogue> dialogue(CreerFenetreDialogue(QStringLiteral("Nouveau règlement"), 560, 150));
    AjouterEtiquette(dialogue.get(), QStringLiteral("DUPONT Jean  -  doit 120,00 €, crédit 0,00 €"), 20, 12, 520, TxRoleTexte::rtTitre);
    AjouterBouton(dialogue.get(), QStringLiteral("Enregistrer"), 400, 90, 140, TxGenreBouton::gbPrimaire);
    auto* attenteDialogue = new TxAttenteEnregistrement(dialogue.get());
    EValidationIncertaine perdueDialogue = perdue;
    perdueDialogue.Attente.Cle = attenteDialogue->Cle();
    attenteDialogue->Poser(perdueDialogue);
    dialogue->show();
    QCoreApplication::processEvents();
    auto* imageDialogue = new QLabel(vue);
    imageDialogue->move(vue->Echelle(12), vue->Echelle(460));
    imageDialogue->setPixmap(dialogue->grab());
    imageDialogue->adjustSize();
    dialogue->hide();
    attenteDialogue->Confier();
    validation->Confier();
    return [fenetre, fenetreValidation] {
        TxSuiviEnregistrements::Oublier();
        delete fenetre;
        delete fenetreValidation;
    };
}

const bool Inscrite = InscrirePlanche(QStringLiteral("attente-enregistrement"), QSize(1180, 700), PlancheAttente);

} // namespace galerie_planche_attente_enregistrement

} // namespace zov::test
