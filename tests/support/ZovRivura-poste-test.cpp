// Another workstation for the server tests: a process whose name contains
// "ZovRivura", as the program's attachments are recognised by it, that
// opens attachments to a test database and holds them while the test reads
// the monitoring tables. Driven on stdin, one command a line; one answer a
// line on stdout, "OK ..." or "ERREUR <message>":
//   ouvrir <chemin>               a new attachment (server of ZOV_FB_*) -> OK <n> <attachment id>
//   sql <n> <instruction>         in a transaction of its own           -> OK <rows>
//   garder <n> <instruction>      in the attachment's transaction, left open -> OK <rows>
//   valider <n>                   commits what garder left open
//   contexte <n> <nom> <valeur>   USER_SESSION variable; "-" removes it
//   fermer <n>                    detaches
//   valider-pieces <type> <id client> <nombre> <lignes> <chemin>
//                                 validates <nombre> documents of free lines
//                                 through the program's own save, on the
//                                 process-wide connection to <chemin>
//                                 -> OK <validés> <refusés> <ms> [<premier refus>]
//                                 a validation whose answer was lost is
//                                 looked up once the server is back, and
//                                 counted as it landed (told on stderr)
//   valider-reglements <id client> <nombre> <chemin>
//                                 the same with payments received of 10 €
//   preparer-stock <chemin>       the article the stock entries move, made
//                                 when missing -> OK <id article> <id dépôt>
//   valider-entrees <id article> <id dépôt> <nombre> <chemin>
//                                 the same with stock entries of one line of 5
//   session <code> <chemin>       signs the account in as the login does it,
//                                 on the process-wide connection to <chemin>
//                                 (its password in ZOV_POSTE_MOT_DE_PASSE);
//                                 "-" signs out -> OK <id>
//   etat-session                  -> OK <1 when the session learnt its
//                                 account changed, else 0> [<its sentence>]
//   quitter
// The password comes from the environment, never from the command line.
// Started with "--partage <racine> <verrous> [<racine des données>]", it
// opens the files in-process with the engine shared by the processes of the
// workstation, its lock folder given to the data root's group.
#include "tests/support/ServeurDeTest.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/PiecesStock.h"
#include "core/Journal.h"
#include "core/Postes.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Reglements.h"
#include "platform/fb/Firebird.h"
#include "platform/fb/Partage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>

using namespace zov;

namespace {

QString Env(const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); }

void Repondre(const QString& ligne)
{
    std::cout << ligne.toStdString() << std::endl;
}

QString SurUneLigne(const QString& m)
{
    QString r = m;
    r.replace(QRegularExpression(QStringLiteral("[\r\n]+")), QStringLiteral(" | "));
    return r;
}

bool Partage = false;

TxParamsConnexion ParamsServeur(const QString& chemin)
{
    if (!Partage)
        return test::ParamsServeurDeTest(chemin);
    TxParamsConnexion p;
    p.Chemin = chemin; // no account: in-process
    return p;
}

// A line on stderr, which the tools keep.
void Noter(const QString& ligne)
{
    std::cerr << ligne.toStdString() << std::endl;
}

// Asks the server whether the save of the key landed, again and again
// while it is away (the first statement after the watcher saw it answer
// attaches again), at most four minutes: the callers wait five for an answer.
TxIssueEnregistrement AttendreIssue(const TxEnregistrementEnAttente& attente, qint64& id)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        TxIssueEnregistrement issue = TxIssueEnregistrement::ieInconnue;
        try {
            issue = ChercherEnregistrement(Connexion(), attente, id);
        } catch (const std::exception& e) {
            Noter(QStringLiteral("recherche de la clé : ") + SurUneLigne(MessageDe(e)));
        }
        if (issue != TxIssueEnregistrement::ieInconnue || t.elapsed() > 240000)
            return issue;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

void Ouvrir(const QString& chemin)
{
    if (!Connexion().EstOuverte() || Connexion().Params().Chemin != chemin)
        Connexion().Ouvrir(ParamsServeur(chemin));
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
}

// A workstation saving one record after another, as a user would, each
// refusal counted and the save not retried; a save whose answer was lost
// is looked up by its key once the server is back. enregistrer makes and
// saves the i-th.
QString Enregistrer(int nombre, const std::function<void(int i)>& enregistrer)
{
    int valides = 0, refus = 0;
    QString premierRefus;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < nombre; ++i) {
        try {
            enregistrer(i);
            ++valides;
        } catch (const EValidationIncertaine& e) {
            // The answer to the commit was lost: the server, once back,
            // tells whether it landed, before anything is said.
            qint64 id = 0;
            const TxIssueEnregistrement issue = AttendreIssue(e.Attente, id);
            if (issue == TxIssueEnregistrement::ieFait) {
                ++valides;
                Noter(QStringLiteral("réponse perdue, enregistrée : %1 %2").arg(e.Attente.Table).arg(id));
            } else {
                const QString raison = issue == TxIssueEnregistrement::iePasFait
                    ? QStringLiteral("réponse perdue, pas enregistrée")
                    : QStringLiteral("réponse perdue, issue inconnue");
                Noter(raison);
                if (refus++ == 0)
                    premierRefus = raison;
            }
        } catch (const std::exception& e) {
            if (refus++ == 0)
                premierRefus = SurUneLigne(TxConnexion::TraduireErreurOuMessage(e));
        }
    }
    return QStringLiteral("OK %1 %2 %3 %4").arg(valides).arg(refus).arg(t.elapsed()).arg(premierRefus).trimmed();
}

QString ValiderPieces(const QString& type, int idClient, int nombre, int lignes, const QString& chemin)
{
    Ouvrir(chemin);
    return Enregistrer(nombre, [&](int) {
        TxPieceVente p = TxPiecesVente::Nouvelle(type);
        p.IdTiers = idClient;
        for (int k = 1; k <= lignes; ++k) {
            TxLigneVente l;
            l.Reference = QStringLiteral("REF%1").arg(k);
            l.Libelle = QStringLiteral("Ligne %1").arg(k);
            l.Quantite = k;
            l.PrixUnitaireHt = Monnaie::DepuisEntier(10);
            p.Lignes << l;
        }
        TxPiecesVente::EnregistrerValide(p);
    });
}

QString ValiderReglements(int idClient, int nombre, const QString& chemin)
{
    Ouvrir(chemin);
    return Enregistrer(nombre, [&](int) {
        TxReglement r = TxReglements::Nouveau(idClient);
        r.Montant = Monnaie::DepuisEntier(10);
        TxReglements::Enregistrer(r, {});
    });
}

QString PreparerStock(const QString& chemin)
{
    Ouvrir(chemin);
    qint64 id = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'CHARGE'"), {}, 0);
    if (id <= 0) {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("CHARGE");
        a.Libelle = QStringLiteral("Article de charge");
        a.GestionStock = true;
        a.Valorisation = QStringLiteral("PAMP");
        a.CodeTva = QStringLiteral("N20");
        a.PrixBaseHt = Monnaie::DepuisEntier(10);
        id = TxArticles::Enregistrer(a);
    }
    return QStringLiteral("OK %1 %2").arg(id).arg(TxDepots::Principal());
}

QString ValiderEntrees(int idArticle, int idDepot, int nombre, const QString& chemin)
{
    Ouvrir(chemin);
    return Enregistrer(nombre, [&](int) {
        TxPieceStock p = TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
        p.IdDepot = idDepot;
        TxLignePiece l = TxPiecesStock::NouvelleLigne(idArticle);
        l.Quantite = 5;
        l.PrixUnitaire = Monnaie::DepuisEntier(4);
        p.Lignes << l;
        TxPiecesStock::Valider(p, false);
    });
}

// The account signed in as the program's login does: its rights and options
// read once, the journal's context and the workstation's session row laid.
QString OuvrirSession(const QString& code, const QString& chemin)
{
    if (code == QLatin1String("-")) {
        Session().Fermer();
        PoserContexteSession(0, QString());
        return QStringLiteral("OK 0");
    }
    if (!Connexion().EstOuverte() || Connexion().Params().Chemin != chemin)
        Connexion().Ouvrir(ParamsServeur(chemin));
    const TxUtilisateur u = TxUtilisateurs::Authentifier(code, Env("ZOV_POSTE_MOT_DE_PASSE"));
    Session().Ouvrir(u);
    Session().DefinirDroits(TxUtilisateurs::LireDroits(u.Id));
    Session().DefinirOptions(TxUtilisateurs::LireOptionsFines(u.Id));
    PoserContexteSession(u.Id, Session().Poste());
    EnregistrerSession(u.Id, u.Nom, Session().Poste());
    return QStringLiteral("OK %1").arg(u.Id);
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--partage") {
        Partage = fb::PartagerMoteurEmbarque(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                             argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString());
        if (!Partage) {
            const QString raison = fb::RaisonMoteurExclusif();
            Repondre(QStringLiteral("ERREUR le moteur embarqué n'a pas pu être partagé")
                     + (raison.isEmpty() ? QString() : QStringLiteral(" : ") + raison));
            return 1;
        }
        argc = 1;
    }
    QCoreApplication app(argc, argv);
    std::map<int, std::unique_ptr<TxConnexion>> postes;
    int suivant = 1;
    std::string brut;
    while (std::getline(std::cin, brut)) {
        const QString ligne = QString::fromStdString(brut).trimmed();
        const QString commande = ligne.section(u' ', 0, 0);
        try {
            if (commande == QLatin1String("quitter")) {
                Repondre(QStringLiteral("OK"));
                break;
            }
            if (commande == QLatin1String("valider-pieces")) {
                Repondre(ValiderPieces(ligne.section(u' ', 1, 1), ligne.section(u' ', 2, 2).toInt(),
                                       ligne.section(u' ', 3, 3).toInt(), ligne.section(u' ', 4, 4).toInt(),
                                       ligne.section(u' ', 5)));
                continue;
            }
            if (commande == QLatin1String("valider-reglements")) {
                Repondre(ValiderReglements(ligne.section(u' ', 1, 1).toInt(), ligne.section(u' ', 2, 2).toInt(),
                                           ligne.section(u' ', 3)));
                continue;
            }
            if (commande == QLatin1String("preparer-stock")) {
                Repondre(PreparerStock(ligne.section(u' ', 1)));
                continue;
            }
            if (commande == QLatin1String("valider-entrees")) {
                Repondre(ValiderEntrees(ligne.section(u' ', 1, 1).toInt(), ligne.section(u' ', 2, 2).toInt(),
                                        ligne.section(u' ', 3, 3).toInt(), ligne.section(u' ', 4)));
                continue;
            }
            if (commande == QLatin1String("session")) {
                Repondre(OuvrirSession(ligne.section(u' ', 1, 1), ligne.section(u' ', 2)));
                continue;
            }
            if (commande == QLatin1String("etat-session")) {
                Repondre(QStringLiteral("OK %1 %2")
                             .arg(Session().CompteModifie() ? 1 : 0)
                             .arg(SurUneLigne(Session().TexteCompteModifie()))
                             .trimmed());
                continue;
            }
            if (commande == QLatin1String("ouvrir")) {
                auto c = std::make_unique<TxConnexion>();
                c->Ouvrir(test::ParamsServeurDeTest(ligne.section(u' ', 1)));
                const qint64 id = c->IdConnexion();
                c->DansTransaction([] {});
                postes[suivant] = std::move(c);
                Repondre(QStringLiteral("OK %1 %2").arg(suivant++).arg(id));
                continue;
            }
            const int n = ligne.section(u' ', 1, 1).toInt();
            auto it = postes.find(n);
            if (it == postes.end()) {
                Repondre(QStringLiteral("ERREUR attachement inconnu : %1").arg(n));
                continue;
            }
            TxConnexion& c = *it->second;
            const QString reste = ligne.section(u' ', 2);
            if (commande == QLatin1String("sql")) {
                qint64 lignes = 0;
                c.DansTransaction([&] { lignes = c.Executer(reste); });
                Repondre(QStringLiteral("OK %1").arg(lignes));
            } else if (commande == QLatin1String("garder")) {
                Repondre(QStringLiteral("OK %1").arg(c.Executer(reste)));
            } else if (commande == QLatin1String("valider")) {
                c.DansTransaction([] {});
                Repondre(QStringLiteral("OK"));
            } else if (commande == QLatin1String("contexte")) {
                const QString nom = reste.section(u' ', 0, 0);
                const QString valeur = reste.section(u' ', 1);
                c.DansTransaction([&] {
                    c.Attachement().PoserContexte(c.Transaction(), QStringLiteral("USER_SESSION"), nom,
                                                  valeur == QLatin1String("-") ? QVariant() : QVariant(valeur));
                });
                Repondre(QStringLiteral("OK"));
            } else if (commande == QLatin1String("fermer")) {
                c.Fermer();
                postes.erase(it);
                Repondre(QStringLiteral("OK"));
            } else {
                Repondre(QStringLiteral("ERREUR commande inconnue : %1").arg(commande));
            }
        } catch (const std::exception& e) {
            Repondre(QStringLiteral("ERREUR ") + SurUneLigne(MessageDe(e)));
        }
    }
    postes.clear();
    if (Connexion().EstOuverte())
        Connexion().Fermer();
    fb::Arreter();
    return 0;
}
