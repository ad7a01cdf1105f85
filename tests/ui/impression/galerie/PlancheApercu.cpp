// Sheets "apercu" and "questions" of the gallery: the preview of a two-page
// invoice with its journal open and a block chosen in it, and the questions
// window of a Form.
#include "report/sources/SourceMemoire.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/ui/foundation/galerie/Editions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/Formulaire.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

namespace {

// The sheet's data, freed with its view.
class TxDonneesApercu : public QObject {
public:
    using QObject::QObject;
    report::TxSourceMemoire Source;
};

std::function<void()> PlancheApercu(TxVue* vue, bool)
{
    // A child of the view, so the source stays alive after this function returns, while the
    // preview is on the sheet.
    auto* donnees = new TxDonneesApercu(vue);
    RemplirFacture(donnees->Source, 40);
    report::TxContexteEdition c = report::ContexteEdition(
        donnees->Source.Source(), nullptr,
        test::RacineSourcesGalerie() + QStringLiteral("/tests/report/fixtures/facture-complete.modele"), {},
        QStringLiteral("FACTURE"));
    c.LibelleTypeEdition = QStringLiteral("Facture");
    TFApercu* f = TFApercu::Montrer(c, {QStringLiteral("Facture F2024-0042"), vue});
    if (!f)
        return {};
    // inside the sheet rather than a window of its own
    f->hide();
    // The Qt::Widget flag turns the window into an ordinary child. setParent also hides a widget,
    // hence the show() once it is in the layout.
    f->setParent(vue, Qt::Widget);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(f);
    f->show();
    f->BasculerJournal();
    const report::TxJournalExecution& j = f->Document()->Journal();
    // Chooses the first placed block of page 1 that is more than 10 high. The event's index is
    // used directly as a row, so the journal's list must show the events one for one, in the same
    // order.
    for (int i = 0; i < j.Nombre(); ++i)
        if (j.Evenements(i).Sorte == report::sePose && j.Evenements(i).Page == 1 && j.Evenements(i).Hauteur > 10) {
            f->Journal()->setCurrentRow(i);
            break;
        }
    return {};
}

// A template whose script stops on a list its source lacks: the band says
// what failed, the template named, never the engine's words.
std::function<void()> PlancheApercuEchec(TxVue* vue, bool)
{
    // Unlike in PlancheApercu the source is left empty, with no call to RemplirFacture: that is
    // what makes the same template fail.
    auto* donnees = new TxDonneesApercu(vue);
    report::TxContexteEdition c = report::ContexteEdition(
        donnees->Source.Source(), nullptr,
        test::RacineSourcesGalerie() + QStringLiteral("/tests/report/fixtures/facture-complete.modele"), {},
        QStringLiteral("FACTURE"));
    c.LibelleTypeEdition = QStringLiteral("Facture");
    TFApercu* f = TFApercu::Montrer(c, {QStringLiteral("Facture"), vue});
    if (!f)
        return {};
    f->hide();
    f->setParent(vue, Qt::Widget);
    auto* disposition = new QVBoxLayout(vue);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(f);
    f->show();
    return {};
}

std::function<void()> PlancheQuestions(TxVue* vue, bool)
{
    // demandes and valeurs go together by index: "Client" is question 1 and receives C0042, and
    // the empty value in third place belongs to "Trier par".
    QVector<report::TxDemande> demandes(4);
    demandes[0].Libelle = QStringLiteral("Remise accordée");
    demandes[0].Longueur = 10;
    demandes[1].Libelle = QStringLiteral("Client");
    demandes[1].Recherche = QStringLiteral("Clients");
    demandes[2].Libelle = QStringLiteral("Trier par");
    demandes[2].Sorte = report::sdMulti;
    // One string holds the choices, separated by semicolons: three here.
    demandes[2].Choix = QStringLiteral("Nom;Code;Ville");
    demandes[3].Libelle = QStringLiteral("Arrêté au");
    demandes[3].Sorte = report::sdDate;
    report::TxValeurs valeurs = {report::TxValeur::DeTexte(QStringLiteral("12")),
                                 report::TxValeur::DeTexte(QStringLiteral("C0042")), {},
                                 report::TxValeur::DeDate(DateHeure::Depuis(2025, 4, 15))};
    QPixmap image;
    const auto avant = SurMontrerModal;
    // Takes the place of the modal display: the dialog is drawn into image and answered with
    // mrCancel, so nobody has to close it.
    SurMontrerModal = [&image](QDialog* d) {
        image = d->grab();
        return mrCancel;
    };
    TFFormulaire::Saisir({}, demandes, valeurs, [](const QString&, bool, QString&) { return false; });
    // The hook refers to the local variable image, so the previous one must be back before this
    // function returns.
    SurMontrerModal = avant;
    // The sheet shows a picture of the dialog, not the dialog itself, in a label of the same size.
    auto* l = new QLabel(vue);
    l->setPixmap(image);
    l->move(20, 20);
    l->resize(image.size());
    return {};
}

} // namespace

// Registration happens while the program starts, as a side effect of initialising a constant that
// nothing reads. The && chain sets the order and stops at the first call that returns false,
// leaving the later sheets unregistered.
[[maybe_unused]] const bool InscriteApercu =
    InscrirePlanche(QStringLiteral("apercu"), QSize(1100, 820), PlancheApercu)
    && InscrirePlanche(QStringLiteral("apercu-echec"), QSize(1100, 620), PlancheApercuEchec)
    && InscrirePlanche(QStringLiteral("questions"), QSize(560, 440), PlancheQuestions);

} // namespace zov::test
