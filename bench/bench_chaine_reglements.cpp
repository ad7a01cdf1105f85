// Cost of the check of the chain of validated customer payments: the stored
// procedure walks every payment from the anchor and recomputes its
// fingerprint, so its time per payment must stay the same from 10,000 to
// 100,000 payments. The figure is the time per payment at 100,000 over the
// time per payment at 10,000 (best of several runs each).
#include "core/Connexion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int NbTours = 3;

// Payments validated as they are written: the chain trigger runs for each.
void Ajouter(int premier, int nombre)
{
    zov::Connexion().DansTransaction([&] {
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (P INTEGER = ?, N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
                           "WHILE (I < N) DO BEGIN "
                           "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, VALIDE_LE, "
                           "GESTE_VALIDATION) VALUES ('RC-' || (:P + :I), 'ENCAISSEMENT', (SELECT MAX(ID_TIERS) FROM TIERS), "
                           "CURRENT_DATE, 10 + MOD(:P + :I, 97), CURRENT_TIMESTAMP, 'VALIDATION'); "
                           "I = I + 1; END END"),
            {premier, nombre});
    });
}

// The best time of a few checks, in seconds; -1 when the chain is broken.
double Verifier(qint64 attendus)
{
    double meilleur = -1;
    for (int t = 0; t < NbTours; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        qint64 nb = -1;
        qint64 rompu = -1;
        zov::Connexion().DansTransaction([&] {
            auto q = zov::Connexion().Requete(QStringLiteral("SELECT R_NB, R_ID_ROMPU FROM SP_VERIFIER_REGLEMENTS_CLIENTS"));
            if (q->Ouvrir()) {
                nb = q->Champ(0).Entier64();
                rompu = q->Champ(1).Entier64();
            }
        });
        const double s = double(chrono.nsecsElapsed()) / 1e9;
        if (nb != attendus || rompu != 0)
            return -1;
        meilleur = meilleur < 0 ? s : std::min(meilleur, s);
    }
    std::printf("  vérification de %lld règlements : %.3f s\n", static_cast<long long>(attendus), meilleur);
    return meilleur;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::Connexion().DansTransaction(
        [] { zov::Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'BENCH')")); });
    Ajouter(1, 10000);
    const double dixMille = Verifier(10000);
    Ajouter(10001, 90000);
    const double centMille = Verifier(100000);
    int code = 0;
    if (dixMille > 0 && centMille > 0) {
        std::printf("Vérification de la chaîne : temps par règlement à 100 000 règlements sur celui à 10 000 : %.2f "
                    "(objectif : 1.5 au plus)\n",
                    (centMille / 100000) / (dixMille / 10000));
    } else {
        std::fprintf(stderr, "Mesure de la vérification de la chaîne incomplète (chaîne rompue ?).\n");
        code = 1;
    }
    zov::mesure::FermerConnexion();
    return code;
}
