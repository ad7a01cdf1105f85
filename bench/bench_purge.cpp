// Cost of a purge: 50,000 old documents of three lines (quotes, delivery
// notes, invoices paid in an archived year), against the same deletions
// written by hand with the id lists already known, on an identical copy, in
// one transaction: choosing what goes must stay a small share of removing
// it. And a counting run against the real purge it stands for.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/payments/Clotures.h"
#include "einvoice/Chaine.h"
#include "maintenance/Purge.h"
#include "maintenance/PurgeNoeuds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Quotes, delivery notes and invoices each; a smaller figure as argument
// for a quick look.
int NbParSorte = 16667;

// Seeds NbParSorte documents of each kind in one server-side block, so that no call per row is
// paid, then runs TxClotures::Rattraper. main calls it before copying the file, which is how both
// sides start from the same rows and the same ids.
void Preparer()
{
    // TYPES holds the three codes in cells of seven characters: I = 4 gives S = 1, so six
    // characters from position 8, trimmed to BLCLI. Document dates run over 300 days from
    // 2022-01-02 to 2022-10-28, all before the purge's limit. Where S = 2 the instalment, the
    // payment and its allocation are 60 each, so the invoice is paid in full; the other two kinds
    // get no payment and no validation date.
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'BENCH')"));
        zov::Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK (N INTEGER = ?) AS "
                "DECLARE I INTEGER = 0; DECLARE S INTEGER; DECLARE T INTEGER; DECLARE P BIGINT; DECLARE E BIGINT; "
                "DECLARE R BIGINT; DECLARE TYPES VARCHAR(30) = 'DEVCLI BLCLI  FACCLI'; DECLARE TP VARCHAR(6); BEGIN "
                "SELECT MAX(ID_TIERS) FROM TIERS INTO :T; "
                "WHILE (I < N * 3) DO BEGIN "
                "S = MOD(I, 3); TP = TRIM(SUBSTRING(TYPES FROM S * 7 + 1 FOR 6)); "
                "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, VALIDEE_LE) "
                "VALUES (:TP, 'VALIDE', :TP || '-' || :I, DATEADD(MOD(:I, 300) DAY TO DATE '2022-01-02'), :T, "
                "IIF(:S = 2, TIMESTAMP '2022-01-01 10:00:00', NULL)) RETURNING ID_PIECE INTO :P; "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, QUANTITE) VALUES (:P, 1, 'ARTICLE', 1); "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, QUANTITE) VALUES (:P, 2, 'ARTICLE', 1); "
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, QUANTITE) VALUES (:P, 3, 'ARTICLE', 1); "
                "IF (S = 2) THEN BEGIN "
                "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, MONTANT) VALUES (:P, 1, :T, 60) "
                "RETURNING ID_ECHEANCE INTO :E; "
                "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_PIECE, VALIDE_LE, "
                "GESTE_VALIDATION) VALUES ('RC-' || :I, 'ENCAISSEMENT', :T, DATEADD(MOD(:I, 300) DAY TO DATE '2022-01-03'), "
                "60, :P, TIMESTAMP '2022-12-31 12:00:00', 'VALIDATION') RETURNING ID_REGLEMENT INTO :R; "
                "INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (:R, :E, 60); "
                "END "
                "I = I + 1; END END"),
            {NbParSorte});
    });
    // Runs after the seeding transaction, on a date later than the seeded rows, whose last stamp
    // is 2022-12-31.
    zov::TxClotures::Rattraper(zov::DateHeure::Depuis(2024, 2, 10));
}

QVector<qint64> Ids(const QString& sql)
{
    QVector<qint64> ids;
    auto q = zov::Connexion().Requete(sql);
    // Ouvrir is called once and Eof is tested before each read, so a statement without rows gives
    // an empty vector. The id has to be the first column.
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        ids << q->Champ(0).Entier64();
    return ids;
}

// What the purge writes, statement for statement, with its id lists known
// beforehand: what is left to the purge itself is choosing them.
void ALaMain(const QVector<qint64>& v, const QVector<qint64>& rc)
{
    using namespace zov;
    // The order of the statements matters: rows found through another table go before that table's
    // own rows, and links to a document are cut before the document is deleted.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO PURGES (DATE_LIMITE) VALUES (DATE '2023-06-30')"));
        MarquerLotAudit();
        // Called while the FE_ rows of these documents still exist, since the statements below
        // remove them.
        TxFactureElectronique::FigerLesChaines(v);
        ExecuterParLots(QStringLiteral("DELETE FROM FE_ENCAISSEMENTS WHERE ID_REGLEMENT IN (%s)"), rc);
        // Finds its rows through FE_FLUX, as the deletion from FE_STATUTS does further down, so
        // both have to run before FE_FLUX is emptied of these documents.
        ExecuterParLots(QStringLiteral("DELETE FROM FE_ENCAISSEMENTS WHERE ID_FLUX IN (SELECT ID_FLUX FROM FE_FLUX WHERE "
                                       "ID_PIECE IN (%s))"), v);
        // As the purge: the anchor moves before anything a validated
        // payment posed goes, which the guards refuse until then.
        const Monnaie total =
            SommerParLots(QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT IN (%s)"), rc);
        // The anchor takes the place of the head because rc holds all the payments: none is left
        // between the two. The sum is read while the payments still exist; 16,667 payments of 60
        // add 1,000,020 to ANCRE_CUMUL.
        Connexion().Executer(
            QStringLiteral("UPDATE REGLEMENTS_CLIENTS_CHAINE SET ANCRE_ORDRE = TETE_ORDRE, ANCRE_ID = TETE_ID, ANCRE_NUMERO = "
                           "TETE_NUMERO, ANCRE_EMPREINTE = TETE_EMPREINTE, ANCRE_AU = '2022-12-31', ANCRE_CUMUL = ANCRE_CUMUL + ? "
                           "WHERE UN = 1"),
            {QVariant::fromValue(total)});
        ExecuterParLots(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT IN (%s)"), rc);
        ExecuterParLots(QStringLiteral("DELETE FROM FE_STATUTS WHERE ID_FLUX IN (SELECT ID_FLUX FROM FE_FLUX WHERE ID_PIECE IN (%s))"), v);
        ExecuterParLots(QStringLiteral("DELETE FROM FE_FLUX WHERE ID_PIECE IN (%s)"), v);
        // Keeps the origin's number as text before the link is lost: number A with index 2 becomes
        // A.02, and index 1 or none leaves A alone. It has to precede the next statement, which
        // clears the very column this one searches by.
        ExecuterParLots(QStringLiteral("UPDATE PIECES_VENTE D SET D.ORIGINE_PURGEE = (SELECT COALESCE(O.NUMERO, '') || CASE WHEN "
                                       "COALESCE(O.INDICE, 1) > 1 THEN '.' || LPAD(O.INDICE, 2, '0') ELSE '' END FROM PIECES_VENTE O "
                                       "WHERE O.ID_PIECE = D.ID_PIECE_ORIGINE) WHERE D.ID_PIECE_ORIGINE IN (%s)"), v);
        ExecuterParLots(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = NULL WHERE ID_PIECE_ORIGINE IN (%s)"), v);
        ExecuterParLots(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET ID_PIECE_ORIGINE = NULL WHERE ID_PIECE_ORIGINE IN (%s)"), v);
        // Lines can point at lines too, so each line about to go is looked up as an origin and
        // released, one id at a time.
        ExecuterParLots(QStringLiteral("EXECUTE BLOCK AS DECLARE L BIGINT; BEGIN FOR SELECT ID_LIGNE FROM PIECES_VENTE_LIGNES "
                                       "WHERE ID_PIECE IN (%s) INTO :L DO UPDATE PIECES_VENTE_LIGNES SET ID_LIGNE_ORIGINE = NULL "
                                       "WHERE ID_LIGNE_ORIGINE = :L; END"), v);
        // Run for its cost alone: the count is not used here.
        CompterParLots(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE IN (%s)"), v);
        ExecuterParLots(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE IN (%s)"), v);
        SupprimerEnChaine(QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_REGLEMENT"), QStringLiteral("ID_ANNULE"), rc);
        for (const char* table : {"PIECES_VENTE", "PIECES_VENTE_LIGNES", "REGLEMENTS_CLIENTS"})
            JournaliserLot(QString::fromLatin1(table), QStringLiteral("Purge"), 1);
    });
}

// Returns the seconds one call of f takes. What f computes comes back through its captures, not
// through a return value.
template <class F> double Chrono(F&& f)
{
    QElapsedTimer c;
    c.start();
    f();
    return double(c.nsecsElapsed()) / 1e9;
}

bool Ouvrir(const QString& chemin)
{
    zov::TxParamsConnexion p;
    p.Chemin = chemin;
    zov::Connexion().Ouvrir(p);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0 and is raised to 1, so at least three documents
    // are seeded. It must be read before Preparer, which uses the figure.
    if (argc > 1)
        NbParSorte = std::max(1, std::atoi(argv[1]));
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();
    const QString a = dossier.path() + QStringLiteral("/BENCH.FDB");
    const QString b = dossier.path() + QStringLiteral("/MAIN.FDB");
    // The file is copied with the connection closed, so that the copy is not taken from a database
    // in use, and before the purge, which would leave nothing to delete by hand.
    zov::Connexion().Fermer();
    if (!QFile::copy(a, b)) {
        std::fprintf(stderr, "Copie impossible de %s vers %s.\n", qPrintable(a), qPrintable(b));
        return 1;
    }

    zov::TxParamsPurge p;
    // Later than all seeded dates: with the three kinds ticked and payments included, the whole
    // set is to go.
    p.DateLimite = QDate(2023, 6, 30);
    p.ReglementsClients = true;
    for (const char* t : {"DEVCLI", "BLCLI", "FACCLI"})
        p.Cocher(QString::fromLatin1(t), true);

    Ouvrir(a);
    zov::TxBilanPurge simule, purge;
    // The counting run twice (it changes nothing), its better time kept:
    // the first also warms the engine's cache for the purge that follows.
    double simulation = Chrono([&] { simule = zov::TxPurge::Simuler(p); });
    simulation = std::min(simulation, Chrono([&] { simule = zov::TxPurge::Simuler(p); }));
    // Timed once only: the purge uses up its documents, and a second run would find none.
    const double reel = Chrono([&] { purge = zov::TxPurge::Purger(p, {}); });
    zov::Connexion().Fermer();

    Ouvrir(b);
    // Read outside the timer, as the hand-written side is given its choice for free. Whole tables
    // are taken because the purge is expected to remove all of their rows.
    const QVector<qint64> v = Ids(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE"));
    const QVector<qint64> rc = Ids(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS"));
    const double main = Chrono([&] { ALaMain(v, rc); });
    // The fallback is -1 rather than 0, so that a count that could not be read does not pass for
    // an emptied table.
    const qint64 restent = zov::Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"), {}, -1);

    int code = 0;
    std::printf("  purge de %d documents et %d règlements : %.2f s ; simulation : %.2f s ; à la main : %.2f s\n",
                purge.NbPieces, purge.Compte(QStringLiteral("REG_CLIENTS")).Nb, reel, simulation, main);
    // The ratios mean something only if both sides did the whole work: 50,001 documents by
    // default, the counting run reporting the same text as the purge, and nothing left on the
    // copy. The targets are printed, not enforced: a slow purge still exits with 0.
    if (purge.NbPieces == 3 * NbParSorte && simule.Texte() == purge.Texte() && restent == 0 && main > 0 && reel > 0) {
        std::printf("Purge de %d documents rapportée aux mêmes instructions écrites à la main : %.2f (objectif : 1.5 au plus)\n",
                    purge.NbPieces, reel / main);
        std::printf("Simulation de la purge rapportée à la purge : %.2f (objectif : 1.1 au plus)\n", simulation / reel);
    } else {
        std::fprintf(stderr, "Mesure de la purge incomplète (%d documents, %lld restants).\n", purge.NbPieces,
                     static_cast<long long>(restent));
        code = 1;
    }
    zov::mesure::FermerConnexion();
    return code;
}
