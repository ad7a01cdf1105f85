// Loading a stored quote of 200 article lines (ranges, barcodes, one extra
// field on the lines) with everything that hangs from it, against the same
// header and lines SELECTs run raw through the layer, every column read.
#include "core/Connexion.h"
#include "core/Zones.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Used to write the lines and to check what each side reads, so the two cannot drift apart.
constexpr int NbLignes = 200;
// The id of the quote, set by Preparer and read by both benchmarks.
qint64 Piece = 0;

// The outer joins keep the header when a user, an address or an origin is missing. The address
// join counts on one main billing address per customer: a second would return two rows, and Brut
// accepts only one. An origin D000001 with index 2 reads D000001.02; index 1 or none adds nothing.
// The quote made here has no origin, so its number comes out empty.
const char* const SqlEnTete =
    "SELECT P.*, T.CODE AS T_CODE, COALESCE(A.NOM, T.CODE) AS T_NOM, "
    "COALESCE(U.NOM, U.CODE, '') AS U_NOM, COALESCE(V.NOM, V.CODE, '') AS V_NOM, "
    "COALESCE(O.NUMERO, P.ORIGINE_PURGEE, '') || "
    "CASE WHEN COALESCE(O.INDICE, 1) > 1 THEN '.' || LPAD(O.INDICE, 2, '0') ELSE '' END AS NUMERO_ORIGINE, "
    "COALESCE(P.TVA_FORCEE, FALSE) AS TVA_FORCEE_LUE, COALESCE(P.TOTAL_TVA_FORCE, 0) AS TOTAL_TVA_FORCE_LU "
    "FROM PIECES_VENTE P "
    "LEFT JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS "
    "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = P.ID_TIERS AND A.FACTURATION_PRINCIPALE "
    "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = P.ID_UTILISATEUR "
    "LEFT JOIN UTILISATEURS V ON V.ID_UTILISATEUR = P.ID_VALIDEE_PAR "
    "LEFT JOIN PIECES_VENTE O ON O.ID_PIECE = P.ID_PIECE_ORIGINE "
    "WHERE P.ID_PIECE = ?";

// Both second ranges go through COALESCE because NULL = NULL is not true in SQL: without it, a
// combination with a single range would never match its line. The joins must not multiply the
// lines, as Brut expects exactly NbLignes rows. ID_LIGNE settles the order of lines that share the
// same ORDRE.
const char* const SqlLignes =
    "SELECT L.ID_LIGNE, L.TYPE_LIGNE, L.ID_ARTICLE, L.REFERENCE, L.LIBELLE, L.QUANTITE, L.UNITE, "
    "L.PRIX_UNITAIRE_HT, L.REMISE, L.CODE_TVA, L.TAUX_TVA, L.MONTANT_HT, L.MONTANT_TVA, L.MONTANT_TTC, "
    "L.PRIX_REVIENT, L.ORDRE, L.NON_IMPRIMABLE, L.NON_COMPRIS, L.LIBELLE_RTF, L.COMPTE_VENTE, "
    "A.TYPE_ARTICLE AS A_TYPE_ARTICLE, COALESCE(A.POIDS_NET, 0) AS A_POIDS_NET, "
    "L.LONGUEUR, L.LARGEUR, L.EPAISSEUR, L.ORDRE_PARENT, L.QUANTITE_COMPOSITION, L.PRIX_ACHAT, L.FRAIS_PCT, "
    "COALESCE(A.ACTIF, TRUE) AS A_ACTIF, L.ORIGINE_PRIX, L.ID_TARIF_APPLIQUE, L.ID_LIGNE_GAMME_1, "
    "L.ID_LIGNE_GAMME_2, L.ID_PIECE_ORIGINE, L.ID_LIGNE_ORIGINE, L.QUANTITE_TRANSFORMEE, L.ID_DEPOT, "
    "COALESCE(L.SOLDE, FALSE) AS SOLDE, L.POSTE, L.REFERENCE_FOURNISSEUR, L.DESTINATION, "
    "L.ID_TIERS_DESTINATION, L.ID_PIECE_VENTE_ORIGINE, L.ID_LIGNE_VENTE_ORIGINE, L.ID_REPRESENTANT, "
    "G1.NOM AS G1_NOM, G2.NOM AS G2_NOM, CB.CODE_BARRE AS CB_CODE_BARRE, A.CODE_BARRE AS A_CODE_BARRE "
    "FROM PIECES_VENTE_LIGNES L "
    "LEFT JOIN ARTICLES A ON A.ID_ARTICLE = L.ID_ARTICLE "
    "LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = L.ID_LIGNE_GAMME_1 "
    "LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = L.ID_LIGNE_GAMME_2 "
    "LEFT JOIN ARTICLES_GAMMES_COMBINAISONS CB ON CB.ID_ARTICLE = L.ID_ARTICLE "
    "AND CB.ID_LIGNE_GAMME_1 = L.ID_LIGNE_GAMME_1 "
    "AND COALESCE(CB.ID_LIGNE_GAMME_2, 0) = COALESCE(L.ID_LIGNE_GAMME_2, 0) "
    "WHERE L.ID_PIECE = ? ORDER BY L.ORDRE, L.ID_LIGNE";

// Runs an INSERT with a RETURNING clause and gives back its first column, the new id. The
// parameters follow the order of the question marks.
qint64 Inserer(const QString& sql, const QVariantList& params = {})
{
    auto q = zov::Connexion().Requete(sql);
    q->LierPositions(params);
    q->Executer();
    return q->Champ(0).Entier64();
}

void Preparer()
{
    // The extra field comes before the transaction below, whose line INSERT already names its
    // column ZS_LOT.
    zov::TxZone z = zov::TxZones::Nouvelle(QStringLiteral("PIECE_VENTE_LIGNE"));
    z.Nom = QStringLiteral("LOT");
    z.Libelle = QStringLiteral("Lot");
    z.TypeZone = QStringLiteral("TEXTE");
    z.Longueur = 20;
    zov::TxZones::Creer(z);
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T20', 'T20', 20, TRUE) MATCHING (CODE)"));
        const qint64 client =
            Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        zov::Connexion().Executer(
            QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Mesure SA', TRUE)"),
            {client});
        const qint64 gamme = Inserer(QStringLiteral("INSERT INTO GAMMES (CODE, NOM) VALUES ('T', 'Taille') RETURNING ID_GAMME"));
        // Four sizes are created, but the combinations and the lines use only the first two.
        qint64 tailles[4];
        for (int i = 0; i < 4; ++i)
            tailles[i] = Inserer(
                QStringLiteral("INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE, NOM) VALUES (?, ?, ?) RETURNING ID_LIGNE_GAMME"),
                {gamme, QStringLiteral("T%1").arg(i), QStringLiteral("Taille %1").arg(i)});
        qint64 articles[20];
        for (int i = 0; i < 20; ++i) {
            articles[i] = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_BARRE, POIDS_NET) "
                                                 "VALUES (?, ?, 'UNITE', ?, 0.5) RETURNING ID_ARTICLE"),
                                  {QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i),
                                   QStringLiteral("30000%1").arg(i)});
            // One combination per article, size T0 with T1, each with its own barcode.
            zov::Connexion().Executer(
                QStringLiteral("INSERT INTO ARTICLES_GAMMES_COMBINAISONS (ID_ARTICLE, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, "
                               "CODE_BARRE) VALUES (?, ?, ?, ?)"),
                {articles[i], tailles[0], tailles[1], QStringLiteral("40000%1").arg(i)});
        }
        // The totals are written by hand to suit the lines: 200 lines at 10 make 2000 before tax,
        // and 2400 with tax at 20 %. Another NbLignes would put them out of step.
        Piece = Inserer(QStringLiteral(
                            "INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, PORT_HT, "
                            "PORT_CODE_TVA, TOTAL_HT_NET, TOTAL_TTC) VALUES ('DEVCLI', 'D000001', DATE '2025-03-01', ?, "
                            "'Mesure', 10, 'T20', 2000, 2400) RETURNING ID_PIECE"),
                        {client});
        // One statement, bound again for each of the 200 lines.
        auto l = zov::Connexion().Requete(QStringLiteral(
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, QUANTITE, "
            "UNITE, PRIX_UNITAIRE_HT, CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, ID_LIGNE_GAMME_1, "
            "ID_LIGNE_GAMME_2, ZS_LOT) VALUES (?, ?, 'ARTICLE', ?, ?, ?, 1, 'U', 10, 'T20', 20, 10, 2, 12, ?, ?, ?)"));
        for (int i = 0; i < NbLignes; ++i) {
            const int a = i % 20;
            // Odd lines carry both sizes and find the barcode of their combination. Even lines
            // have no second size, so no combination matches and only the article's own barcode
            // remains.
            l->LierPositions({Piece, i + 1, articles[a], QStringLiteral("ART%1").arg(a),
                              QStringLiteral("Article %1 - ligne %2").arg(a).arg(i), tailles[0],
                              i % 2 ? QVariant(tailles[1]) : QVariant(), QStringLiteral("L-%1").arg(i)});
            l->Executer();
        }
    });
    zov::TxPiecesVente::InstallerAppuisTotaux();
}

void Chargement(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxPieceVente p = zov::TxPiecesVente::Charger(Piece);
        // A document with missing lines would load faster and flatter the figure, so the run is
        // marked as failed instead.
        if (p.Lignes.size() != NbLignes || !p.Existant)
            s.SkipWithError("document incomplet");
        benchmark::DoNotOptimize(p.Lignes.data());
    }
}

// Every column of every row read as a value.
qint64 Parcourir(const char* sql)
{
    // The query is created again at each call, so that cost is part of the raw reading.
    auto q = zov::Connexion().Requete(QString::fromLatin1(sql));
    q->Lier(0, Piece);
    qint64 n = 0;
    const int colonnes = q->NbChamps();
    // Ouvrir moves to the first row and tells whether there is one, so an empty result skips the
    // loop and returns 0.
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        for (int i = 0; i < colonnes; ++i)
            benchmark::DoNotOptimize(q->Champ(i).Valeur());
        ++n;
    }
    return n;
}

void Brut(benchmark::State& s)
{
    for (auto _ : s) {
        // The row counts prove that both queries found the quote; if the header fails, the lines
        // are not read.
        if (Parcourir(SqlEnTete) != 1 || Parcourir(SqlLignes) != NbLignes)
            s.SkipWithError("lecture incomplète");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the connection is opened, so the folder is removed only when main returns,
    // after FermerConnexion.
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // The data is written before any benchmark runs, so none of it is timed.
    Preparer();
    benchmark::RegisterBenchmark("documents/chargement", Chargement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("documents/selects_bruts", Brut)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // No iteration count was fixed at registration, so the names carry no suffix here.
    const double charge = releve.Temps["documents/chargement"];
    const double brut = releve.Temps["documents/selects_bruts"];
    // Also skips the division when the raw reading left no time. With 6 ms against 4 ms the ratio
    // printed is 1.50.
    if (brut > 0)
        std::printf("Chargement d'un document de %d lignes : %.2f ms ; en-tête et lignes lus bruts : %.2f ms ; "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    NbLignes, charge, brut, charge / brut);
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
