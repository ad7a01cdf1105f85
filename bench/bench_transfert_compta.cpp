// Cost of preparing an accounting transfer: TxTransfertsCompta::Preparer of
// 10,000 sales invoices of 3 lines (written by plain inserts), against their
// header and line rows read raw through the layer (for each document its
// header SELECT and its lines SELECT, prepared and run, every column of
// every row read), goal 4 or less,
// and against TxPiecesVente::Charger of the same documents, goal 1.3 or
// less. The sides run in turns and each keeps its best time. A third figure
// prepares 1,000 and 10,000 of them: the time per document at 10,000 over
// the time per document at 1,000, goal 1.3 or less, the preparation being
// linear.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"
#include "screens/24-banking/data/TransfertsCompta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// With 1,000 invoices a day, the 10,000 cover ten days, 1 to 10 January 2025, which the period
// from Debut to Fin contains. ParJour is also the number of entries expected from a preparation
// limited to the first day.
constexpr int NbDocuments = 10000;
constexpr int ParJour = 1000; // 1,000 documents a day from 1 January 2025
constexpr int NbTours = 3;

// Functions, not constants: the date epoch is not set before main.
zov::DateHeure Debut() { return zov::DateHeure::Depuis(2025, 1, 1); }
zov::DateHeure Fin() { return zov::DateHeure::Depuis(2025, 1, 31); }

// Filled by Preparer in date and number order. Brut and Chargement go through it in the same
// order, so they read the same documents.
std::vector<qint64> Ids;

// The rows themselves, every column.
const char* const SqlEnTete = "SELECT P.* FROM PIECES_VENTE P WHERE P.ID_PIECE = ?";
// ID_LIGNE settles the order of lines that share the same ORDRE.
const char* const SqlLignes = "SELECT L.* FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = ? ORDER BY L.ORDRE, L.ID_LIGNE";

// Writes the data with plain SQL, then collects the ids. It must run once, before the first
// measure.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, COMPTE_TVA_COLLECTEE) "
                                                 "VALUES ('T20', 'T20', 20, TRUE, '445710')"));
        zov::Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, COMPTE_COMPTABLE) VALUES ('BQ', 'Banque', '512000')"));
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?, J INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE T INTEGER; DECLARE P BIGINT; BEGIN "
            "WHILE (I < 20) DO BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || :I) RETURNING ID_TIERS INTO :T; "
            "INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE) VALUES (:T, '411C' || :I); "
            "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (:T, 'Client ' || :I, TRUE); "
            "I = I + 1; END "
            "I = 0; "
            "WHILE (I < N) DO BEGIN "
            "SELECT MIN(ID_TIERS) + MOD(:I, 20) FROM TIERS INTO :T; "
            "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, TOTAL_BRUT_HT, "
            "TOTAL_HT_LIGNES, TOTAL_HT_NET, TOTAL_TVA, TOTAL_TTC, NET_A_PAYER) VALUES ('FACCLI', 'VALIDE', "
            "'FA' || LPAD(:I, 6, '0'), DATEADD((:I / :J) DAY TO DATE '2025-01-01'), :T, 'Client', 60, 60, 60, 12, 72, 72) "
            "RETURNING ID_PIECE INTO :P; "
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, UNITE, PRIX_UNITAIRE_HT, "
            "CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, COMPTE_VENTE) VALUES "
            "(:P, 1, 'ARTICLE', 'R1', 'Main d''oeuvre', 1, 'H', 10, 'T20', 20, 10, 2, 12, '706000'); "
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, UNITE, PRIX_UNITAIRE_HT, "
            "CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, COMPTE_VENTE) VALUES "
            "(:P, 2, 'ARTICLE', 'R2', 'Filtre', 1, 'U', 20, 'T20', 20, 20, 4, 24, '707000'); "
            "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, REFERENCE, LIBELLE, QUANTITE, UNITE, PRIX_UNITAIRE_HT, "
            "CODE_TVA, TAUX_TVA, MONTANT_HT, MONTANT_TVA, MONTANT_TTC, COMPTE_VENTE) VALUES "
            "(:P, 3, 'ARTICLE', 'R3', 'Huile', 1, 'L', 30, 'T20', 20, 30, 6, 36, '707000'); "
            "I = I + 1; END END"),
            {NbDocuments, ParJour});
    });
    auto q = zov::Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE ORDER BY DATE_PIECE, NUMERO"));
    // If the query can't be opened, the loop is skipped and Ids stays empty. Main then sees that
    // the count differs from NbDocuments and measures nothing.
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        Ids.push_back(q->Champ(0).Entier64());
    zov::TxPiecesVente::InstallerAppuisTotaux();
}

// Every column of the rows the statement, prepared for this id, returns.
int Parcourir(const char* sql, qint64 id)
{
    // The statement is requested anew for each id, so reading the header and the lines of 10,000
    // documents takes 20,000 of them. That repeated preparation is meant to be part of the raw
    // cost.
    auto q = zov::Connexion().Requete(QString::fromLatin1(sql));
    q->Lier(0, id);
    int n = 0;
    const int colonnes = q->NbChamps();
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        // Fetches each value of the row; a loop that merely counted rows would leave out the cost
        // of reading the columns.
        for (int i = 0; i < colonnes; ++i)
            benchmark::DoNotOptimize(q->Champ(i).Valeur());
        ++n;
    }
    // The row count lets Brut check what it read. A query that fails to open gives 0, which
    // matches neither of the expected counts.
    return n;
}

double Secondes(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// Gives the time in seconds, or -1 if the result is not the expected one. The clock is read before
// the checks, so they don't weigh on the measure.
double Preparation(zov::DateHeure au, int attendues)
{
    QElapsedTimer t;
    t.start();
    const zov::TxPreparationTransfert p = zov::TxTransfertsCompta::Preparer(Debut(), au, false);
    const double s = Secondes(t);
    // One entry per invoice is expected, and the preparation must be fit to go. A run that stopped
    // early on errors would otherwise pass for a fast one.
    if (p.Ecritures.size() != attendues || !p.PeutPartir()) {
        std::fprintf(stderr, "Préparation inattendue : %d écritures, %d messages (%s)\n", int(p.Ecritures.size()), int(p.Erreurs.size()),
                     p.Erreurs.value(0).toStdString().c_str());
        return -1;
    }
    return s;
}

double Brut()
{
    QElapsedTimer t;
    t.start();
    // Each document must give one header and three lines. The first mismatch ends the pass with
    // -1.
    for (qint64 id : Ids)
        if (Parcourir(SqlEnTete, id) != 1 || Parcourir(SqlLignes, id) != 3)
            return -1;
    return Secondes(t);
}

// Loads the same documents through the sales layer, with the same -1 convention. The line count
// shows that the document was really loaded.
double Chargement()
{
    QElapsedTimer t;
    t.start();
    for (qint64 id : Ids) {
        const zov::TxPieceVente p = zov::TxPiecesVente::Charger(id);
        if (p.Lignes.size() != 3)
            return -1;
        benchmark::DoNotOptimize(p.Lignes.data());
    }
    return Secondes(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();
    const zov::DateHeure premierJour = Debut();
    // Starting from the largest double, the first round's time always replaces it in std::min.
    double preparation = std::numeric_limits<double>::max();
    double brut = preparation;
    double chargement = preparation;
    double mille = preparation;
    bool complet = Ids.size() == size_t(NbDocuments);
    for (int t = 0; t < NbTours && complet; ++t) {
        // The four measures follow one another within each round, so a slow spell of the machine
        // is less likely to fall on one side alone.
        const double p = Preparation(Fin(), NbDocuments);
        const double b = Brut();
        const double c = Chargement();
        const double m = Preparation(premierJour, ParJour);
        // A single -1 ends the loop after this round. It may still enter the minimums below, but
        // these are printed only when complet is true.
        complet = p > 0 && b > 0 && c > 0 && m > 0;
        preparation = std::min(preparation, p);
        brut = std::min(brut, b);
        chargement = std::min(chargement, c);
        mille = std::min(mille, m);
        std::printf("tour %d : préparation %.3f s, lus bruts %.3f s, chargés %.3f s, préparation de %d %.3f s\n", t + 1, p, b, c,
                    ParJour, m);
    }
    int code = 0;
    if (complet) {
        std::printf("Préparation du transfert de %d factures de 3 lignes : %.3f s ; en-têtes et lignes lus bruts : %.3f s ; "
                    "rapport %.2f (objectif : 4 au plus)\n",
                    NbDocuments, preparation, brut, preparation / brut);
        std::printf("Préparation du transfert de %d factures sur leur chargement (TxPiecesVente::Charger, %.3f s) : %.2f "
                    "(objectif : 1.3 au plus)\n",
                    NbDocuments, chargement, preparation / chargement);
        // Compares times per invoice: 2 s for 10,000 and 0.2 s for 1,000 both give 0.2 ms, hence a
        // ratio of 1.00. A preparation slower than linear would push the ratio above 1.
        std::printf("Préparation : temps par facture à %d factures sur celui à %d : %.2f (objectif : 1.3 au plus)\n", NbDocuments,
                    ParJour, (preparation / NbDocuments) / (mille / ParJour));
    } else {
        std::fprintf(stderr, "Mesure du transfert comptable incomplète.\n");
        code = 1;
    }
    // Undoes the InstallerAppuisTotaux of Preparer while the connection is still open.
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    zov::mesure::FermerConnexion();
    return code;
}
