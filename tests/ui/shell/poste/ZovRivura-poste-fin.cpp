// A workstation ended by the system while a save waits for its answer: a
// program of its own, offscreen, that ends as the program with windows
// does (its signals read, its commits waited for off the main thread), on
// the test database of the test server. Driven on stdin, one command a line;
// one answer a line on stdout:
//   ouvrir <chemin>   the process-wide connection (server of ZOV_FB_*) -> OK
//   enregistrer       a stock entry saved by a window's wait, its key in
//                     its row -> "VALIDATION <key>" just before its commit
//                     leaves, which it does on the next line read; then
//                     "OK" once it answered (a signal meanwhile ends the
//                     program)
//   supprimer         the same for the deletion of that entry, an act on a
//                     stored record held by the same wait (Agir)
//   quitter
// The password comes from the environment, never from the command line.
#include "tests/support/ServeurDeTest.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/FinDuProgramme.h"

#include <iostream>
#include <memory>
#include <string>

using namespace zov;

namespace {

void Repondre(const QString& ligne) { std::cout << ligne.toStdString() << std::endl; }

void Ouvrir(const QString& chemin)
{
    Connexion().Ouvrir(test::ParamsServeurDeTest(chemin));
    Repondre(QStringLiteral("OK"));
}

// The held save's key said just before its commit leaves, which it does on
// the next line read: the test silences the server's answers from then on.
void AttendreAvantValidation()
{
    SurAvantValidation = [](TxConnexion&) {
        SurAvantValidation = nullptr;
        const TxEnregistrementTenu* tenu = TxEnregistrementTenu::EnCours();
        Repondre(QStringLiteral("VALIDATION ") + (tenu ? tenu->Attente.Cle : QString()));
        std::string suite;
        std::getline(std::cin, suite);
    };
}

void Enregistrer(TxAttenteEnregistrement& attente)
{
    attente.Objet = TxObjet::L(QStringLiteral("entrée en stock"), true);
    AttendreAvantValidation();
    attente.Enregistrer([](const QString& cle) {
        Connexion().DansTransaction([&] {
            TxRequete q(Connexion(), QStringLiteral("INSERT INTO PIECES_STOCK (TYPE_PIECE, NUMERO, ETAT, CLE_ENREGISTREMENT) "
                                                    "VALUES ('ENTSTK', 'ES-000001', 'VALIDE', ?) RETURNING ID_PIECE"));
            q.Lier(0, cle);
            q.Executer();
            NoterCreation(q);
        });
    });
    Repondre(QStringLiteral("OK"));
}

void Supprimer(TxAttenteEnregistrement& attente)
{
    TxGesteEnregistrement geste;
    geste.Objet = TxObjet::L(QStringLiteral("entrée en stock"), true).Suivi(QStringLiteral("ES-000001"));
    geste.Verbe = TxVerbeEnregistrement::veSupprime;
    geste.Table = QStringLiteral("PIECES_STOCK");
    geste.ColonneId = QStringLiteral("ID_PIECE");
    geste.Id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_PIECE FROM PIECES_STOCK WHERE NUMERO = 'ES-000001'"), {}, 0);
    AttendreAvantValidation();
    const bool faite = attente.Agir(geste, [&] {
        Connexion().DansTransaction(
            [&] { Connexion().Executer(QStringLiteral("DELETE FROM PIECES_STOCK WHERE ID_PIECE = ?"), {geste.Id}); });
    }, QStringLiteral("La suppression de l'entrée en stock n'a pas abouti"));
    Repondre(faite ? QStringLiteral("OK") : QStringLiteral("ERREUR non supprimée"));
}

} // namespace

int main(int argc, char** argv)
{
    // As the program: before any thread, the signals of the end blocked
    // and read by a thread of ours.
    PreparerFinDuProgramme();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    InstallerFinDuProgramme();
    TxConnexion::DefinirBorneReponse(TxConnexion::BorneFenetres);
    InstallerAttenteValidation();
    SurMontrerModal = [](QDialog*) { return int(mrOk); };
    auto fenetre = std::make_unique<QWidget>();
    fenetre->resize(600, 300);
    fenetre->show();
    auto* attente = new TxAttenteEnregistrement(fenetre.get());
    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        const QString l = QString::fromStdString(ligne).trimmed();
        const QString commande = l.section(u' ', 0, 0);
        try {
            if (commande == QLatin1String("ouvrir"))
                Ouvrir(l.section(u' ', 1));
            else if (commande == QLatin1String("enregistrer"))
                Enregistrer(*attente);
            else if (commande == QLatin1String("supprimer"))
                Supprimer(*attente);
            else if (commande == QLatin1String("quitter"))
                break;
            else
                Repondre(QStringLiteral("ERREUR commande inconnue"));
        } catch (const std::exception& e) {
            Repondre(QStringLiteral("ERREUR ") + QString::fromUtf8(e.what()).replace(u'\n', u' '));
        }
    }
    Connexion().Fermer();
    return 0;
}
