// Another workstation with the document editor, for the server tests: a
// program of its own, offscreen, on the test database of the test server,
// signed in as « Administrateur » on the workstation « ATELIER-2 », that
// opens documents in a real editor. Driven on stdin, one command a line;
// one answer a line on stdout, "OK ..." or "ERREUR <message>":
//   ouvrir <chemin>        the process-wide connection     -> OK <attachment id>
//   editer <vue> <cle>     an editor opened on the record  -> the state
//   etat                   -> OK <holds the lock 0|1> <consultation 0|1> <banner notice>
//   attendre <ms>          runs the event loop (lock heartbeat) for that long -> the state
//   battement <ms>         the lock heartbeat's period
//   fermer                 closes the editor               -> OK
//   quitter
// The password comes from the environment, never from the command line;
// boxes are answered « Non » / cancelled, their text sent to stderr.
#include "tests/support/ServeurDeTest.h"
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace zov;

namespace {

void Repondre(const QString& ligne) { std::cout << ligne.toStdString() << std::endl; }

QString SurUneLigne(QString t)
{
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t;
}

std::unique_ptr<QWidget> Fenetre;
QPointer<TxVueFicheDevis> Editeur;

QString Etat()
{
    if (!Editeur)
        return QStringLiteral("ERREUR aucun éditeur");
    return QStringLiteral("OK %1 %2 %3")
        .arg(Editeur->TientVerrou() ? 1 : 0)
        .arg(Editeur->Consultation() ? 1 : 0)
        .arg(SurUneLigne(Editeur->Bandeau()->Avis()));
}

void Ouvrir(const QString& chemin)
{
    Connexion().Ouvrir(test::ParamsServeurDeTest(chemin));
    TxUtilisateur u;
    u.Id = 2;
    u.Code = QStringLiteral("ADMIN");
    u.Nom = QStringLiteral("Administrateur");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    InstallerEditeurDocuments();
    Repondre(QStringLiteral("OK %1").arg(Connexion().IdConnexion()));
}

void Editer(const QString& vue, const QString& cle)
{
    delete Editeur.data();
    if (!Fenetre) {
        Fenetre = std::make_unique<QWidget>();
        auto* disposition = new QVBoxLayout(Fenetre.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        Fenetre->resize(1200, 760);
    }
    Editeur = new TxVueFicheDevis;
    Editeur->SetCle(vue);
    Editeur->setParent(Fenetre.get());
    Fenetre->layout()->addWidget(Editeur);
    Fenetre->show();
    Editeur->Ouvrir(cle);
    Repondre(Etat());
}

void Attendre(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Repondre(Etat());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DefinirPolicesInstallees(std::nullopt);
    AppliquerTheme(0);
    AppliquerStyle();
    SurMontrerModal = [](QDialog* d) {
        QStringList textes;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            textes << e->Texte();
        std::cerr << "boîte : " << SurUneLigne(textes.join(u'|')).toStdString() << std::endl;
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == QLatin1String("Non"))
                return b->ModalResult();
        return mrCancel;
    };
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        const QString l = QString::fromStdString(ligne).trimmed();
        const QString commande = l.section(u' ', 0, 0);
        const QString reste = l.section(u' ', 1);
        try {
            if (commande == QLatin1String("ouvrir"))
                Ouvrir(reste);
            else if (commande == QLatin1String("editer"))
                Editer(reste.section(u' ', 0, 0), reste.section(u' ', 1));
            else if (commande == QLatin1String("etat"))
                Repondre(Etat());
            else if (commande == QLatin1String("attendre"))
                Attendre(reste.toInt());
            else if (commande == QLatin1String("battement")) {
                TxVueFiche::DefinirBattementVerrou(reste.toInt());
                Repondre(QStringLiteral("OK"));
            } else if (commande == QLatin1String("fermer")) {
                delete Editeur.data();
                Repondre(QStringLiteral("OK"));
            } else if (commande == QLatin1String("quitter")) {
                break;
            } else {
                Repondre(QStringLiteral("ERREUR commande inconnue"));
            }
        } catch (const std::exception& e) {
            Repondre(QStringLiteral("ERREUR ") + SurUneLigne(TxConnexion::TraduireErreurOuMessage(e)));
        }
    }
    delete Editeur.data();
    Fenetre.reset();
    Session().Fermer();
    Connexion().Fermer();
    return 0;
}
