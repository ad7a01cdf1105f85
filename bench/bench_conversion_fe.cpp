// The context and the conversion of a stored invoice of 50 lines (50
// distinct articles with natures) to the e-invoice model, against loading
// the same invoice.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"
#include "einvoice/Contexte.h"
#include "einvoice/Conversion.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Preparer inserts this many articles and lines, and both benchmarks report an error when the
// loaded lines, the converted lines or the natures differ from it. The totals typed into the
// header insert are worked out for 50 lines, so they must change with it.
constexpr int NbLignes = 50;
// Zero until Preparer has inserted the header; the lines, Chargement and the load in main all
// depend on it.
qint64 Piece = 0;

// Runs an insert that ends in RETURNING and gives back the first returned column, so the key must
// come first in that clause. The default empty list serves statements without placeholders.
qint64 Inserer(const QString& sql, const QVariantList& params = {})
{
    auto q = zov::Connexion().Requete(sql);
    q->LierPositions(params);
    q->Executer();
    return q->Champ(0).Entier64();
}

// Everything goes in under one transaction and in order of dependency: the customer's key feeds
// the addresses and the header, and the header's key feeds the lines.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        auto& c = zov::Connexion();
        // UPDATE OR INSERT with MATCHING leaves the row with these values whether or not the
        // copied database already holds the code, where a plain insert could collide with it.
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('T20', 'TVA 20 %', 20, TRUE, 'S') MATCHING (CODE)"));
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE, CIRCUIT_FE) VALUES ('FR', 'France', 'FR', 'FACTURE') MATCHING (CODE)"));
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS) VALUES ('30J', '30 jours', 30) MATCHING (CODE)"));
        const qint64 client = Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, STATUT, TYPE_IDENTIFIANT, IDENTIFIANT) "
                                                     "VALUES ('MESURE', 'CLIENT', 'ENTREPRISE', 1, '54210765100010') RETURNING ID_TIERS"));
        c.Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, PAYS, FACTURATION_PRINCIPALE) VALUES (?, 'Mesure SA', 'FR', TRUE)"),
                   {client});
        c.Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES_FE (ID_TIERS, ADRESSE, SCHEMA, PAR_DEFAUT) VALUES (?, '542107651', '0225', TRUE)"),
                   {client});
        // The totals are stored by hand and must agree with the lines: 50 lines of 10 net, 2 VAT
        // and 12 gross make 500, 100 and 600.
        Piece = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, DATE_PIECE, ID_TIERS, FACT_NOM, FACT_PAYS, "
                                       "MODE_REGLEMENT, TOTAL_HT_LIGNES, TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER) "
                                       "VALUES ('FACCLI', 'FA000001', 'VALIDE', DATE '2026-03-10', ?, 'Mesure SA', 'FR', '30J', "
                                       "500, 500, 100, 600, 600) RETURNING ID_PIECE"),
                        {client});
        // Prepared once and executed again for each line with new positions. Amounts are
        // constants: a quantity of 1 at 10 with 20 % VAT gives 10, 2 and 12.
        auto l = c.Requete(QStringLiteral(
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, QUANTITE, UNITE, "
            "PRIX_UNITAIRE_HT, CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC) "
            "VALUES (?, ?, 'ARTICLE', ?, ?, ?, 1, 'U', 10, 'T20', 20, 10, 2, 12)"));
        // One new article per line, so the context has to find 50 separate natures. Multiples of 3
        // from 0 to 48 are services, which makes 17 services and 33 goods.
        for (int i = 0; i < NbLignes; ++i) {
            const qint64 article = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, NATURE, GESTION_STOCK) "
                                                          "VALUES (?, ?, 'UNITE', ?, FALSE) RETURNING ID_ARTICLE"),
                                           {QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i),
                                            i % 3 ? QStringLiteral("BIEN") : QStringLiteral("SERVICE")});
            l->LierPositions({Piece, i + 1, article, QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i)});
            l->Executer();
        }
    });
    // Stays in place for the whole run; main takes it off again before closing the connection.
    zov::TxPiecesVente::InstallerAppuisTotaux();
}

// Loaded once in main, outside the timed loops, so that Conversion does not pay for the load it is
// compared with.
zov::TxPieceVente Document;

void Chargement(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxPieceVente p = zov::TxPiecesVente::Charger(Piece);
        // A document that is missing or short would load faster and distort the ratio, so it is
        // reported as an error instead of being timed silently.
        if (p.Lignes.size() != NbLignes || !p.Existant)
            s.SkipWithError("document incomplet");
        benchmark::DoNotOptimize(p.Lignes.data());
    }
}

void Conversion(benchmark::State& s)
{
    for (auto _ : s) {
        // The context is built again in each iteration and not kept, so its lookups count in the
        // measured time along with the conversion.
        const zov::TxFeContexte c = zov::TxFactureElectronique::Contexte(Document);
        const zov::TxFacture f = zov::TxFactureElectronique::Convertir(Document, c);
        if (f.Lignes.size() != NbLignes || c.Natures.size() != NbLignes)
            s.SkipWithError("facture incomplète");
        benchmark::DoNotOptimize(f.Lignes.data());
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
    // Must follow Preparer, which sets the key, and precede the run, since Conversion reads this
    // copy.
    Document = zov::TxPiecesVente::Charger(Piece);
    benchmark::RegisterBenchmark("fe/chargement", Chargement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fe/contexte_conversion", Conversion)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The keys are the registered names, spelled exactly as above. Loading is the divisor, so
    // nothing is printed without a positive time for it.
    const double charge = releve.Temps["fe/chargement"];
    const double conversion = releve.Temps["fe/contexte_conversion"];
    if (charge > 0)
        std::printf("Contexte et conversion d'une facture de %d lignes : %.2f ms ; chargement de la facture : %.2f ms ; "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbLignes, conversion, charge, conversion / charge);
    // The file-level document would otherwise outlive the connection, so it is emptied before the
    // connection closes.
    Document = {};
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
