/*
 * Builds customer statements by writing a statement's id on the sales documents it gathers. No
 * list of lines is stored: PIECES_VENTE.ID_RELEVE alone says what a statement holds. A flagged
 * document waits until Generer takes it, under the same condition AFaire uses to count and sum
 * what each customer has waiting. Lire, Documents and EcheancesOuvertes read a statement back,
 * with amounts computed from the instalments at that moment. Supprimer clears the link, so the
 * documents can wait again.
 */
#include "data/payments/Releves.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/payments/Financier.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Compteurs.h"

namespace zov {

namespace {

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// A document waiting for a statement; P is PIECES_VENTE. Drafts never go.
const QString EnAttente = QStringLiteral(
    "P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') AND P.SUR_RELEVE IS TRUE AND P.ID_RELEVE IS NULL "
    "AND P.ETAT IS DISTINCT FROM 'BROUILLON'");

// Needs TIERS aliased T in the query that embeds it. NULLIF turns a blank billing name into NULL,
// so COALESCE falls back on the customer code: a name made of three spaces shows the code.
const QString NomTiers = QStringLiteral("COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS"), QStringLiteral("NULLIF(TRIM(A.NOM), '')")) +
                         QStringLiteral(", T.CODE)");

} // namespace

// A customer without a TIERS_CLIENT row, or whose flag is NULL, counts 0 rows and so is not on
// statement.
bool TxReleves::SurReleve(int32_t idTiers)
{
    if (idTiers <= 0)
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE ID_TIERS = ? AND RELEVE_FACTURE IS TRUE"), {idTiers}, 0)
           > 0;
}

// IS DISTINCT FROM also compares NULL, so a flag never set is written even when the value is
// false, while a row that already has the value is left alone. No TIERS_CLIENT row is created for
// a customer who has none.
void TxReleves::PoserSurReleve(int32_t idTiers, bool valeur)
{
    if (idTiers <= 0)
        return;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET RELEVE_FACTURE = ? WHERE ID_TIERS = ? "
                                            "AND RELEVE_FACTURE IS DISTINCT FROM ?"),
                             {valeur, idTiers, valeur});
    });
}

bool TxReleves::PieceSurReleve(qint64 idPiece)
{
    if (idPiece <= 0)
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND SUR_RELEVE IS TRUE"), {Id64(idPiece)}, 0)
           > 0;
}

// Here NULL counts as false, so clearing a flag that was never set writes nothing. The test on
// ID_RELEVE keeps the flag of a document already gathered from changing under its statement.
void TxReleves::PoserPieceSurReleve(qint64 idPiece, bool valeur)
{
    if (idPiece <= 0)
        return;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET SUR_RELEVE = ? WHERE ID_PIECE = ? AND ID_RELEVE IS NULL "
                                            "AND COALESCE(SUR_RELEVE, FALSE) <> ?"),
                             {valeur, Id64(idPiece), valeur});
    });
}

// The inner join gives no row for a document without a statement, so the result is then an empty
// string.
QString TxReleves::NumeroReleveDePiece(qint64 idPiece)
{
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT R.NUMERO FROM PIECES_VENTE P JOIN RELEVES_CLIENTS R "
                                                            "ON R.ID_RELEVE = P.ID_RELEVE WHERE P.ID_PIECE = ?"),
                                             {Id64(idPiece)}, {}));
}

QVector<TxReleveAFaire> TxReleves::AFaire(DateHeure date)
{
    QVector<TxReleveAFaire> r;
    // Instalments summed per document first, so a document counts once
    // whatever its number of instalments.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT T.ID_TIERS, T.CODE, ") + NomTiers
        + QStringLiteral(" AS NOM_TIERS, COUNT(*) AS NB, COALESCE(SUM(D.MONTANT), 0) AS MONTANT, "
                         "COALESCE(SUM(D.RESTE), 0) AS RESTE, MIN(D.DATE_PIECE) AS PREMIERE, MAX(D.DATE_PIECE) AS DERNIERE "
                         "FROM (SELECT P.ID_PIECE, P.ID_TIERS, P.DATE_PIECE, "
                         "(SELECT SUM(E.MONTANT) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE) AS MONTANT, "
                         "(SELECT SUM(E.MONTANT - E.REGLE) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE) AS RESTE "
                         "FROM PIECES_VENTE P WHERE ")
        + EnAttente
        + QStringLiteral(" AND P.DATE_PIECE <= ?) D JOIN TIERS T ON T.ID_TIERS = D.ID_TIERS "
                         "GROUP BY T.ID_TIERS, T.CODE ORDER BY T.CODE"));
    q->Lier(0, financier::DateSql(date));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxReleveAFaire a;
        a.IdTiers = q->Champ("ID_TIERS").Entier();
        a.Code = financier::TexteRogne(*q, QStringLiteral("CODE"));
        a.Nom = financier::TexteRogne(*q, QStringLiteral("NOM_TIERS"));
        a.NbDocuments = q->Champ("NB").Entier();
        a.Montant = q->Champ("MONTANT").Devise();
        a.Reste = q->Champ("RESTE").Devise();
        a.PremiereDate = q->Champ("PREMIERE").Date().SansHeure();
        a.DerniereDate = q->Champ("DERNIERE").Date().SansHeure();
        r.append(a);
    }
    return r;
}

// All customers share one transaction, so a failure on one leaves no statement for the others. A
// customer listed twice gets one statement: the first pass links his documents, and the second
// finds none waiting.
int TxReleves::Generer(const QVector<int32_t>& idsTiers, DateHeure jusquau, DateHeure dateReleve)
{
    if (idsTiers.isEmpty())
        return 0;
    const DateHeure jour = dateReleve.EstVide() ? DateHeure::Aujourdhui() : dateReleve.SansHeure();
    // The same bound serves the count, the stored DATE_AU and the final update, so the statement
    // shows the limit that really chose its documents.
    const QVariant au = financier::DateSql(jusquau);
    int nb = 0;
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.RELEVES_CLIENTS"), dCreer);
        for (int32_t idTiers : idsTiers) {
            // Counting first avoids an empty statement, and a skipped customer uses no number of
            // the series.
            if (Connexion().ScalaireEntier(
                    QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.ID_TIERS = ? AND ") + EnAttente
                        + QStringLiteral(" AND P.DATE_PIECE <= ?"),
                    {idTiers, au}, 0)
                == 0)
                continue;
            const QString mode = Rogner(Connexion().ScalaireChaine(
                QStringLiteral("SELECT MODE_REGLEMENT FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {idTiers}, {}));
            const QString numero = TxCompteurs::NumeroSuivant(QStringLiteral("RELCLI"));
            // Stays at the statement's own date when the customer has no payment terms or when his
            // terms have no line.
            DateHeure echeance = jour;
            if (!mode.isEmpty()) {
                const QVector<TxLigneMode> lignes = TxEcheancier::LignesDuMode(mode);
                // A statement carries a single due date, taken from the last line of the terms:
                // with lines at 30 then 60 days, the one at 60 days sets it.
                if (!lignes.isEmpty())
                    echeance = TxEcheancier::DateDeLigne(jour, lignes.last());
            }
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO RELEVES_CLIENTS (NUMERO, ID_TIERS, DATE_RELEVE, DATE_AU, DATE_ECHEANCE, MODE_REGLEMENT, ID_UTILISATEUR) "
                "VALUES (?, ?, ?, ?, ?, ?, CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER)) "
                "RETURNING ID_RELEVE"));
            q->LierPositions({numero, idTiers, financier::DateSql(jour), au, financier::DateSql(echeance), TexteOuNull(mode)});
            q->Executer();
            // RETURNING hands back the new id, which must be read before the query is released,
            // since the update below links the documents with it.
            const qint64 id = q->Champ(0).Entier64();
            q.reset();
            // The alias P is required because the shared condition names it. That condition also
            // asks for a NULL ID_RELEVE, so a document held by an earlier statement is not moved
            // to this one.
            Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE P SET P.ID_RELEVE = ? WHERE P.ID_TIERS = ? AND ") + EnAttente
                                     + QStringLiteral(" AND P.DATE_PIECE <= ?"),
                                 {Id64(id), idTiers, au});
            ++nb;
        }
    });
    return nb;
}

// The customer's code and name are those of today, whereas the dates and payment terms are those
// saved when the statement was made.
TxReleve TxReleves::Lire(qint64 id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT R.ID_RELEVE, R.NUMERO, R.ID_TIERS, T.CODE, ") + NomTiers
                                 + QStringLiteral(" AS NOM_TIERS, R.DATE_RELEVE, R.DATE_AU, R.DATE_ECHEANCE, R.MODE_REGLEMENT "
                                                  "FROM RELEVES_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                                                  "WHERE R.ID_RELEVE = ?"));
    q->Lier(0, Id64(id));
    TxReleve r;
    if (!q->Ouvrir())
        return r;
    r.Id = q->Champ("ID_RELEVE").Entier64();
    r.Numero = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
    r.IdTiers = q->Champ("ID_TIERS").Entier();
    r.CodeTiers = financier::TexteRogne(*q, QStringLiteral("CODE"));
    r.NomTiers = financier::TexteRogne(*q, QStringLiteral("NOM_TIERS"));
    r.DateReleve = q->Champ("DATE_RELEVE").Date().SansHeure();
    r.DateAu = q->Champ("DATE_AU").Date().SansHeure();
    r.DateEcheance = q->Champ("DATE_ECHEANCE").Date().SansHeure();
    r.ModeReglement = financier::TexteRogne(*q, QStringLiteral("MODE_REGLEMENT"));
    r.Existant = true;
    return r;
}

// Both amounts are summed from the instalments at each call, so a payment recorded after the
// statement was made lowers what Reste gives. A document without instalments shows zero for both.
QVector<TxDocumentReleve> TxReleves::Documents(qint64 id)
{
    QVector<TxDocumentReleve> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.DATE_PIECE, "
        "(SELECT COALESCE(SUM(E.MONTANT), 0) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE) AS MONTANT, "
        "(SELECT COALESCE(SUM(E.REGLE), 0) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE) AS REGLE "
        "FROM PIECES_VENTE P WHERE P.ID_RELEVE = ? ORDER BY P.DATE_PIECE, P.NUMERO"));
    q->Lier(0, Id64(id));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxDocumentReleve d;
        d.IdPiece = q->Champ("ID_PIECE").Entier64();
        d.TypePiece = financier::TexteRogne(*q, QStringLiteral("TYPE_PIECE"));
        d.Numero = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
        d.DatePiece = q->Champ("DATE_PIECE").Date().SansHeure();
        d.Montant = q->Champ("MONTANT").Devise();
        d.Regle = q->Champ("REGLE").Devise();
        r.append(d);
    }
    return r;
}

// The test is "different" rather than "greater", so an instalment with a negative balance is kept
// too: 100.00 with 40.00 paid is returned, and so is -50.00 with nothing paid. IS NOT TRUE keeps
// instalments whose dispute flag is NULL.
QVector<qint64> TxReleves::EcheancesOuvertes(qint64 id)
{
    QVector<qint64> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT E.ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES E JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
        "WHERE P.ID_RELEVE = ? AND E.MONTANT <> E.REGLE AND E.LITIGE IS NOT TRUE "
        "ORDER BY E.DATE_ECHEANCE, P.DATE_PIECE, E.ID_ECHEANCE"));
    q->Lier(0, Id64(id));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(q->Champ(0).Entier64());
    return r;
}

// The documents keep their SUR_RELEVE flag, so freeing them is enough for AFaire to list them
// again. The statement's number is not given back to its series.
void TxReleves::Supprimer(qint64 id)
{
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.RELEVES_CLIENTS"), dSupprimer);
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RELEVES_CLIENTS WHERE ID_RELEVE = ?"), {Id64(id)}, 0) == 0)
            throw EZov(Traduire(QStringLiteral("Ce relevé n'existe plus.")));
        // Done before the deletion so that no document is left pointing to a statement that is
        // gone.
        Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET ID_RELEVE = NULL WHERE ID_RELEVE = ?"), {Id64(id)});
        Connexion().Executer(QStringLiteral("DELETE FROM RELEVES_CLIENTS WHERE ID_RELEVE = ?"), {Id64(id)});
    });
}

} // namespace zov
