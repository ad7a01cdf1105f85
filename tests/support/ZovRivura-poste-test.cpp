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
//   quitter
// The password comes from the environment, never from the command line.
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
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
            if (commande == QLatin1String("ouvrir")) {
                TxParamsConnexion p;
                p.Chemin = ligne.section(u' ', 1);
                p.Serveur = Env("ZOV_FB_SERVEUR");
                p.Port = Env("ZOV_FB_PORT").toInt();
                p.Utilisateur = Env("ZOV_FB_UTILISATEUR").isEmpty() ? QStringLiteral("SYSDBA") : Env("ZOV_FB_UTILISATEUR");
                p.MotDePasse = Env("ZOV_FB_MOT_DE_PASSE");
                auto c = std::make_unique<TxConnexion>();
                c->Ouvrir(p);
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
    fb::Arreter();
    return 0;
}
