// Declaring a validated invoice of 200 article lines for printing (its root,
// its seven tables and the deposit root) against loading it alone.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "report/sources/SourceEditions.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int NbLignes = 200;
qint64 Piece = 0;

qint64 Inserer(const QString& sql, const QVariantList& params = {})
{
    auto q = zov::Connexion().Requete(sql);
    q->LierPositions(params);
    q->Executer();
    return q->Champ(0).Entier64();
}

void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T20', 'T20', 20, TRUE)"));
        const qint64 client =
            Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        zov::Connexion().Executer(
            QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Mesure SA', TRUE)"),
            {client});
        const qint64 atelier =
            Inserer(QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('MEC', 'Mécanique') RETURNING ID_ATELIER"));
        qint64 articles[20];
        for (int i = 0; i < 20; ++i) {
            articles[i] = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES (?, ?) RETURNING ID_ARTICLE"),
                                  {QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i)});
            if (i % 2)
                zov::Connexion().Executer(
                    QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, ID_ATELIER) VALUES (?, ?)"),
                    {articles[i], atelier});
        }
        Piece = Inserer(QStringLiteral(
                            "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, "
                            "TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER) VALUES ('FACCLI', 'VALIDE', 'FA000001', "
                            "DATE '2025-03-01', ?, 'Mesure', 2000, 400, 2400, 2400) RETURNING ID_PIECE"),
                        {client});
        auto l = zov::Connexion().Requete(QStringLiteral(
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, QUANTITE, "
            "UNITE, PRIX_UNITAIRE_HT, CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC) "
            "VALUES (?, ?, 'ARTICLE', ?, ?, ?, 1, 'U', 10, 'T20', 20, 10, 2, 12)"));
        for (int i = 0; i < NbLignes; ++i) {
            const int a = i % 20;
            l->LierPositions({Piece, i + 1, articles[a], QStringLiteral("ART%1").arg(a),
                              QStringLiteral("Article %1 - ligne %2").arg(a).arg(i)});
            l->Executer();
        }
    });
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerAppuisPaiements();
}

void Chargement(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxPieceVente p = zov::TxPiecesVente::Charger(Piece);
        if (p.Lignes.size() != NbLignes || !p.Existant)
            s.SkipWithError("document incomplet");
        benchmark::DoNotOptimize(p.Lignes.data());
    }
}

void Declaration(benchmark::State& s)
{
    const zov::report::PxSourceEditions source = zov::report::TxSourceEditions::Creer();
    for (auto _ : s) {
        source->DeclarerDocument(Piece);
        if (source->OuvrirTable(QStringLiteral("FactureLignes"), {})->Nombre() != NbLignes)
            s.SkipWithError("lignes incomplètes");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();
    benchmark::RegisterBenchmark("editions/chargement", Chargement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("editions/declaration", Declaration)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double declaration = releve.Temps["editions/declaration"];
    const double charge = releve.Temps["editions/chargement"];
    if (charge > 0)
        std::printf("Déclaration d'une facture de %d lignes pour l'impression : %.2f ms ; son chargement seul : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    NbLignes, declaration, charge, declaration / charge);
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
