// Cost of rebuilding the VAT on receipts: 2,000 allocations over 500
// invoices (each with a service line and a goods line), against loading
// those 500 documents once with the document read side. The shares of a
// document are computed once per run, so the rebuild must stay close to one
// load of each document. The figure is the rebuild's processor time over
// the loads' (best of several rounds, the two in turn within each).
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/payments/TvaEncaissements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <functional>

namespace {

constexpr int NbFactures = 500;
constexpr int NbPoses = 4; // per invoice
constexpr int NbTours = 3;

void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'BENCH')"));
        zov::Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES (NATURE, TYPE_ARTICLE) VALUES ('SERVICE', 'PRESTATION')"));
        zov::Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES (NATURE, TYPE_ARTICLE) VALUES ('BIEN', 'ARTICLE')"));
        zov::Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK (N INTEGER = ?, K INTEGER = ?) AS "
                "DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE T INTEGER; DECLARE P BIGINT; DECLARE E BIGINT; "
                "DECLARE R BIGINT; DECLARE S INTEGER; DECLARE B INTEGER; BEGIN "
                "SELECT MAX(ID_TIERS) FROM TIERS INTO :T; "
                "SELECT MIN(ID_ARTICLE), MAX(ID_ARTICLE) FROM ARTICLES INTO :S, :B; "
                "WHILE (I < N) DO BEGIN "
                "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, TOTAL_BRUT_HT, TOTAL_HT_LIGNES, "
                "TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER) VALUES ('FACCLI', 'VALIDE', 'FA-' || :I, DATE '2025-01-15', "
                ":T, 200, 200, 200, 40, 240, 240) RETURNING ID_PIECE INTO :P; "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, LIBELLE, QUANTITE, PRIX_UNITAIRE_HT, "
                "MONTANT_HT, TAUX_TVA) VALUES (:P, 1, 'ARTICLE', :S, 'main-d''oeuvre', 1, 100, 100, 20); "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, LIBELLE, QUANTITE, PRIX_UNITAIRE_HT, "
                "MONTANT_HT, TAUX_TVA) VALUES (:P, 2, 'ARTICLE', :B, 'pièce', 1, 100, 100, 20); "
                "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                "VALUES (:P, 1, :T, DATE '2025-02-15', 240) RETURNING ID_ECHEANCE INTO :E; "
                "J = 0; "
                "WHILE (J < K) DO BEGIN "
                "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                "VALUES ('RC-' || (:I * :K + :J), 'ENCAISSEMENT', :T, DATEADD(MOD(:I, 60) DAY TO DATE '2025-02-01'), 60) "
                "RETURNING ID_REGLEMENT INTO :R; "
                "INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (:R, :E, 60); "
                "J = J + 1; END "
                "I = I + 1; END END"),
            {NbFactures, NbPoses});
    });
}

// The processor time of the process (the engine's threads included), in
// seconds: both sides run on one thread, and a machine others share slows
// their clock, not their work.
double Processeur()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The best time of each side over a few rounds, the two in turn within a round.
std::pair<double, double> Meilleurs(const std::function<void()>& a, const std::function<void()>& b)
{
    double ma = -1, mb = -1;
    for (int t = 0; t < NbTours; ++t) {
        double debut = Processeur();
        a();
        const double sa = Processeur() - debut;
        debut = Processeur();
        b();
        const double sb = Processeur() - debut;
        ma = ma < 0 ? sa : std::min(ma, sa);
        mb = mb < 0 ? sb : std::min(mb, sb);
    }
    return {ma, mb};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();
    QVector<qint64> ids;
    {
        auto q = zov::Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE ORDER BY ID_PIECE"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            ids.push_back(q->Champ(0).Entier64());
    }
    int lignes = 0;
    int chargees = 0;
    const auto [calcul, chargement] = Meilleurs([&] { lignes = zov::TxTvaEncaissements::Calculer(); },
                                                [&] {
                                                    chargees = 0;
                                                    for (qint64 id : ids)
                                                        chargees += zov::TxPiecesVente::Charger(id).Existant ? 1 : 0;
                                                });
    int code = 0;
    std::printf("  calcul de %d lignes sur %d affectations : %.3f s de processeur ; chargement de %d documents : %.3f s\n", lignes,
                NbFactures * NbPoses, calcul, chargees, chargement);
    if (lignes == NbFactures * NbPoses && chargees == NbFactures && chargement > 0) {
        std::printf("TVA sur les encaissements : calcul de %d affectations sur %d factures rapporté au chargement des factures : %.2f "
                    "(objectif : 1.5 au plus)\n",
                    NbFactures * NbPoses, NbFactures, calcul / chargement);
    } else {
        std::fprintf(stderr, "Mesure de la TVA sur les encaissements incomplète.\n");
        code = 1;
    }
    zov::mesure::FermerConnexion();
    return code;
}
