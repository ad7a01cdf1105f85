// Sheets of the incident windows, in the colours of each theme: the report
// window, the unexpected-error window, and the request window for a
// question, an idea and a problem.
#include "maintenance/DemandesSupport.h"
#include "screens/31-maintenance/DemandeSupport.h"
#include "screens/31-maintenance/Signalement.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/APropos.h"
#include "ui/foundation/Controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace zov::test {

namespace {

// The same record on every machine, so the sheets can be compared.
TxIncident Exemple(TxGenreIncident genre)
{
    TxIncident i;
    // The date and time in the number are those of Quand below: 20260315-143012 is 15 March 2026
    // at 14:30:12. Change one and the other must follow, or the sheet shows a record that
    // contradicts itself.
    i.Id = QStringLiteral("20260315-143012-0000002A");
    i.Genre = genre;
    i.Quand = QDateTime(QDate(2026, 3, 15), QTime(14, 30, 12));
    i.Produit = QStringLiteral("Zov Rorade");
    i.Version = QStringLiteral("1.3.2");
    i.Construction = QStringLiteral("4f1c2a9b");
    i.Langue = QStringLiteral("fr");
    // Classe, Message and Pile are filled for an exception alone; another genre leaves the three
    // as the record's constructor made them.
    if (genre == TxGenreIncident::giException) {
        i.Classe = QStringLiteral("Exception");
        i.Message = QStringLiteral("Le fichier /var/lib/zovrivura/ATELIER/logo.png est illisible.");
        i.Pile = {QStringLiteral("libzov_editeur.so+0x1a2b3c"), QStringLiteral("libzov_ui_impression.so+0x4d5e")};
    }
    i.Fenetre = QStringLiteral("TfrmShell");
    i.Controle = QStringLiteral("TxVueFicheDevis");
    // Oldest first, and both times fall just before the incident at 14:30:12.
    i.Fil = {QStringLiteral("14:29:58  ouverture VENTES.FACTURES"), QStringLiteral("14:30:07  impression FACTURE")};
    i.NomPoste = QStringLiteral("ATELIER-PC1");
    i.Poste = {QStringLiteral("Debian GNU/Linux 12, 8 processeurs, 15,6 Go de mémoire"),
               QStringLiteral("Écran 1920 × 1080, 96 points par pouce")};
    i.Contexte.Ecran = QStringLiteral("VENTES.FACTURES");
    i.Contexte.Dossier = QStringLiteral("ATELIER");
    i.Contexte.Utilisateur = QStringLiteral("CAMILLE");
    return i;
}

// The window laid in the view as a plain child, in the theme's colours.
template <class F> void Poser(TxVue* vue, F* f)
{
    // The flag Qt::Widget replaces the window flags, so a dialog becomes a child drawn inside the
    // view instead of a window of its own. Changing the parent hides the widget, which is why
    // show() comes last.
    f->setParent(vue, Qt::Widget);
    f->move(0, 0);
    f->show();
}

// Runs first in each of the sheets, before the window is built, so that the product's name, the
// folder and the theme's colours are in place when its constructor runs.
void Configurer()
{
    // Static: made at the first sheet, shared by the following ones, and removed when the program
    // ends.
    static QTemporaryDir dossier;
    // The reporting address is on the loopback interface, so nothing addressed to it leaves the
    // machine.
    PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(),
                          QStringLiteral("http://127.0.0.1:1/support/incident/"), QString(), dossier.path(), false});
    AppliquerCouleurs(CouleursAProposDuTheme());
}

std::function<void()> PlancheRapport(TxVue* vue, bool)
{
    Configurer();
    TxIncident i = Exemple(TxGenreIncident::giException);
    i.Courriel = QStringLiteral("camille@garage-atelier.fr");
    auto* f = new TxFenetreSignaler(vue, i);
    f->Phrase()->setText(QStringLiteral("J'imprimais la facture FA-2026-0142"));
    Poser(vue, f);
    // An empty function: the sheet is complete once the window is laid, with nothing left to run
    // afterwards.
    return {};
}

std::function<void()> PlancheErreur(TxVue* vue, bool)
{
    Configurer();
    auto* f = new TxFenetreErreur(vue, Exemple(TxGenreIncident::giException));
    Poser(vue, f);
    return {};
}

// The body shared by the question, idea and problem sheets; the lambdas below bind the genre and
// the text to fit the signature InscrirePlanche takes.
std::function<void()> PlancheDemande(TxVue* vue, TxGenreIncident genre, const QString& texte)
{
    Configurer();
    auto* f = new TxFenetreDemande(vue, {}, genre);
    f->Texte()->setPlainText(texte);
    f->Courriel()->setText(QStringLiteral("camille@garage-atelier.fr"));
    Poser(vue, f);
    return {};
}

// The constant exists for its initialiser, which registers the sheets when the program loads. The
// calls are chained with &&, so one that returned false would leave the sheets after it
// unregistered.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("incident-rapport"), QSize(640, 574), PlancheRapport)
    && InscrirePlanche(QStringLiteral("incident-erreur"), QSize(540, 264), PlancheErreur)
    && InscrirePlanche(QStringLiteral("incident-question"), QSize(640, 622),
                       [](TxVue* v, bool) {
                           return PlancheDemande(v, TxGenreIncident::giQuestion,
                                                 QStringLiteral("Comment envoyer une relance par e-mail à tous les "
                                                                "clients en retard de paiement ?"));
                       })
    && InscrirePlanche(QStringLiteral("incident-idee"), QSize(640, 622),
                       [](TxVue* v, bool) {
                           return PlancheDemande(v, TxGenreIncident::giEvolution,
                                                 QStringLiteral("Pouvoir trier les ordres de réparation par "
                                                                "immatriculation."));
                       })
    && InscrirePlanche(QStringLiteral("incident-probleme"), QSize(640, 622), [](TxVue* v, bool) {
           return PlancheDemande(v, TxGenreIncident::giManuel,
                                 QStringLiteral("Le bouton « Imprimer » de la facture ne répond plus depuis ce matin."));
       });

} // namespace
} // namespace zov::test
