/*
 * Carries the consequences of a validated document to other rows: its origins, stock, backorders,
 * purchase prices, deposits and instalments. AppliquerEffets runs the steps in order and
 * AnnulerEffets reverses those that can be, mostly through the same methods called with a sign of
 * 1 or -1. Origin documents move between the states VALIDE and TRANSFORME, and guarded updates
 * leave a row in an unexpected state alone. Errors are thrown partway through, so the caller's
 * transaction has to undo what was already written.
 */
#include "data/documents/EffetsPiece.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/Ingredients.h" // ArrondiCentime
#include "data/documents/CrochetsModules.h"
#include "data/documents/EcheancesPiece.h"
#include "data/documents/StockPiece.h"

#include <cmath>

namespace zov::TxPiecesVente {

namespace {

constexpr double Tolerance = 0.00005;

TxAppuisEffets& Appuis()
{
    // Created on the first call, so the functions can be installed whatever the initialisation
    // order of other static objects.
    static TxAppuisEffets appuis;
    return appuis;
}

bool Est(const QString& texte, const char* code)
{
    return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// Not cancelled: the follow-up of a row, NULL counting as none.
const QString NonAnnule = QStringLiteral("UPPER(TRIM(COALESCE(%1SUIVI, ''))) <> 'ANNULE'");

// Builds the condition for a table alias: "P" tests P.SUIVI, and an empty alias tests the bare
// column SUIVI.
QString NonAnnuleSur(const QString& alias) { return NonAnnule.arg(alias.isEmpty() ? QString() : alias + u'.'); }

bool AEcheances(const TxPieceVente& piece)
{
    return piece.EstFacture() || piece.EstAvoir() || piece.EstAcompte() || piece.EstAvoirAcompte();
}

// Moves an origin between two states; only a row in the expected state changes.
void ChangerEtat(qint64 idPiece, const char* de, const char* vers)
{
    // The expected state is part of the WHERE clause, so a repeated call changes nothing and does
    // not raise VERSION_LIGNE again. The row count is ignored: finding no row to change is not an
    // error.
    Connexion().Executer(QStringLiteral("UPDATE ") + TableDeId(idPiece)
                             + QStringLiteral(" SET ETAT = ?, MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                              "WHERE ID_PIECE = ? AND ETAT = ?"),
                         {QString::fromLatin1(vers), idPiece, QString::fromLatin1(de)});
}

// A write on the document being saved: its row version stays the one the
// save gave back to the caller.
void SansVersion(const std::function<void()>& travail)
{
    // Sets a Firebird context variable of the current transaction around the work, then puts the
    // former value back. Restoring instead of clearing lets calls nest: an inner call leaves the
    // outer one still in force.
    TxConnexion& c = Connexion();
    const QVariant avant = [&] {
        auto q = c.Requete(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION') FROM RDB$DATABASE"));
        q->Ouvrir();
        return q->Champ(0).Valeur();
    }();
    const auto poser = [&](const QVariant& v) {
        // The CAST gives the bare parameter a type. Binding NULL removes the variable, which
        // restores the situation where it was not set.
        auto q = c.Requete(QStringLiteral(
            "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_SANS_VERSION', CAST(? AS VARCHAR(255))) FROM RDB$DATABASE"));
        q->Lier(0, v);
        q->Ouvrir();
    };
    poser(QStringLiteral("1"));
    try {
        travail();
    } catch (...) {
        // A failure while restoring is swallowed here so that the exception raised by the work
        // itself is the one that reaches the caller.
        try {
            poser(avant);
        } catch (...) {
        }
        throw;
    }
    poser(avant);
}

} // namespace

// Replaces both functions at once; one left empty makes its instalment step be skipped.
void DefinirAppuisEffets(const TxAppuisEffets& appuis) { Appuis() = appuis; }

void AppliquerEffets(const TxPieceVente& piece, qint64 idPiece)
{
    // Origins come first because this step refuses quantities that are no longer available, before
    // stock, prices or deposits are touched.
    AppliquerOrigines(piece, idPiece, 1);
    FigerOrigines(piece);
    // An order adjusts backorders and does not reach the stock branch, even if BougeLeStock would
    // be true for it.
    if (piece.EstCommande()) {
        AjusterReliquats(piece, piece.Lignes, 1);
    } else if (piece.BougeLeStock()) {
        MouvementerStock(piece, idPiece);
        if (piece.EstAchat())
            ReporterLivraisonsDirectes(piece, 1);
    }
    if (piece.EstAchat())
        MettreAJourPrixAchat(piece);
    if (piece.EstFacture() && !piece.AcomptesFactures.EstNul())
        DeduireAcomptes(piece, idPiece);
    // A due date already on the document is kept. The computed one goes straight to the stored
    // row; `piece` is constant, so the caller's copy still shows none.
    if ((piece.EstFacture() || piece.EstAcompte()) && piece.DateEcheance.EstVide()) {
        const DateHeure echeance = PremiereEcheanceDuMode(piece.ModeReglement, DateBaseEcheances(piece));
        if (!echeance.EstVide())
            SansVersion([&] {
                Connexion().Executer(QStringLiteral("UPDATE ") + TableDuType(piece.TypePiece)
                                         + QStringLiteral(" SET DATE_ECHEANCE = ? WHERE ID_PIECE = ?"),
                                     {QVariant::fromValue(echeance.SansHeure()), idPiece});
            });
    }
    // The rows may carry their first date back to the header.
    if (AEcheances(piece) && Appuis().PoserEcheances)
        SansVersion([&] { Appuis().PoserEcheances(piece.EstAchat(), idPiece); });
    // The module hook is optional, concerns sales documents alone and runs last, when the rows
    // written by the steps above are in place.
    if (!piece.EstAchat() && xModuleEffets)
        xModuleEffets(idPiece, piece);
}

void AnnulerEffets(const TxPieceVente& piece, qint64 idPiece, const QString& motif, bool avecOrigines,
                   bool avecEcheances)
{
    // The ids are read in full before any cancellation, because cancelling a movement affects the
    // very state this query filters on.
    QVector<qint64> mouvements;
    {
        // The "+ 0" turns the sort key into an expression, which keeps Firebird from walking an
        // index on ID_MOUVEMENT to order the rows.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT ID_MOUVEMENT FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = ? AND ID_DOC_SOURCE = ? AND ETAT = 'VALIDE' "
            "ORDER BY ID_MOUVEMENT + 0"));
        q->LierPositions({piece.TypePiece, idPiece});
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); ok = q->Suivant())
            mouvements << q->Champ(0).Entier64();
    }
    if (!mouvements.isEmpty()) {
        auto annuler = Connexion().Requete(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', ?)"));
        for (qint64 id : mouvements) {
            annuler->LierPositions({id, motif.left(60)});
            annuler->Executer();
        }
    }
    if (piece.EstCommande())
        AjusterReliquats(piece, piece.Lignes, -1);
    if (piece.EstAchat() && piece.BougeLeStock())
        ReporterLivraisonsDirectes(piece, -1);
    if (avecOrigines)
        AppliquerOrigines(piece, idPiece, -1);
    // Same condition as for the deduction in AppliquerEffets, so `piece` must still hold the
    // AcomptesFactures amount it was validated with.
    if (piece.EstFacture() && !piece.AcomptesFactures.EstNul())
        RestituerAcomptes(piece, idPiece);
    // Removing instalments can be refused when a payment is allocated to one. By then the other
    // effects are already undone, so the caller must roll back on that error.
    if (avecEcheances && AEcheances(piece) && Appuis().SupprimerEcheances)
        Appuis().SupprimerEcheances(piece.EstAchat(), idPiece);
}

// Works in two passes: the lines first update the quantities taken and collect the origin
// documents without duplicates, then each origin changes state once. The table names follow the
// type of `piece`, so origins are looked up on its own side, sales or purchase.
void AppliquerOrigines(const TxPieceVente& piece, qint64 idPiece, int32_t sens)
{
    const QString lignes = TableLignesDuType(piece.TypePiece);
    const QString pieces = TableDuType(piece.TypePiece);
    QVector<qint64> origines;
    const auto noter = [&](qint64 id) {
        if (id > 0 && !origines.contains(id))
            origines << id;
    };

    auto lire = Connexion().Requete(QStringLiteral("SELECT L.QUANTITE, L.QUANTITE_TRANSFORMEE, L.ID_PIECE, "
                                                   "COALESCE(L.SOLDE, FALSE) AS SOLDE, P.TYPE_PIECE FROM ")
                                    + lignes + QStringLiteral(" L LEFT JOIN ") + pieces
                                    + QStringLiteral(" P ON P.ID_PIECE = L.ID_PIECE WHERE L.ID_LIGNE = ?"));
    // NULL counts as 0 and the result cannot fall below 0: giving back 5 when 3 are recorded
    // leaves 0.
    auto ajouter = Connexion().Requete(
        QStringLiteral("UPDATE ") + lignes
        + QStringLiteral(" SET QUANTITE_TRANSFORMEE = MAXVALUE(COALESCE(QUANTITE_TRANSFORMEE, 0) + ?, 0) WHERE ID_LIGNE = ?"));
    for (const TxLigneVente& l : piece.Lignes) {
        if (!l.EstArticle() || l.IdLigneOrigine <= 0 || l.EstVide() || l.NonCompris)
            continue;
        // The origin line is read again for each line, after the previous update. Two lines of 3
        // on an origin of 5 are thus caught: the first leaves 2 and the second is refused.
        lire->Lier(0, l.IdLigneOrigine);
        // A missing origin line raises the error when giving back as well as when taking.
        if (!lire->Ouvrir())
            throw EZov(Format(Traduire(QStringLiteral("%s : la ligne d'origine n'existe plus.")), {LibelleLigne(l)}));
        const double quantite = lire->Champ(QStringLiteral("QUANTITE")).Double();
        const double transformee = lire->Champ(QStringLiteral("QUANTITE_TRANSFORMEE")).Double();
        const qint64 idOrigine = lire->Champ(QStringLiteral("ID_PIECE")).Entier64();
        const bool solde = lire->Champ(QStringLiteral("SOLDE")).Booleen();
        const QString typeOrigine = TypeEquivalentVente(Rogner(lire->Champ(QStringLiteral("TYPE_PIECE")).Texte()));
        lire->Fermer();

        // The sign of the line is dropped, so a line of -2 takes 2 from its origin; the direction
        // comes from `sens` alone.
        const double demande = std::fabs(l.Quantite);
        if (sens > 0) {
            // A settled line has nothing left, whatever its figures. Otherwise, 10 with 7 already
            // taken leaves 3, and a request for 4 is refused unless `libre` holds.
            const double reste = solde ? 0.0 : quantite - transformee;
            // These origins may be exceeded. The type is first brought to its sales equivalent, so
            // a purchase order follows the same rule as a CDECLI. The excess is still recorded: 4
            // more on 7 of 10 gives 11, and a later remainder of -1 is shown as 0 in the message.
            const bool libre = typeOrigine == QLatin1String("DEVCLI")
                || (typeOrigine == QLatin1String("CDECLI") && (piece.EstLivraison() || piece.EstFacture()));
            if (demande > reste + Tolerance && !libre)
                throw EZov(Format(
                    Traduire(QStringLiteral("%s : il ne reste que %s à prendre sur le document d'origine (%s demandés).")),
                    {LibelleLigne(l), FormaterAuPlus(std::max(reste, 0.0), 4), FormaterAuPlus(demande, 4)}));
        }
        ajouter->LierPositions({sens * demande, l.IdLigneOrigine});
        ajouter->Executer();
        noter(idOrigine);
    }
    // A deposit document or its credit note is linked to its origin through the header, so that id
    // is added to those found on the lines.
    if (piece.EstAcompte() || piece.EstAvoirAcompte())
        noter(piece.IdPieceOrigine);

    for (qint64 idOrigine : origines) {
        // A deposit leaves the state of its origins as it is, in both directions.
        if (piece.EstAcompte())
            continue;
        // The credit note of a deposit switches the deposit directly, without looking for other
        // documents that refer to it.
        if (piece.EstAvoirAcompte()) {
            if (sens > 0)
                ChangerEtat(idOrigine, "VALIDE", "TRANSFORME");
            else
                ChangerEtat(idOrigine, "TRANSFORME", "VALIDE");
            continue;
        }
        if (sens > 0) {
            ChangerEtat(idOrigine, "VALIDE", "TRANSFORME");
            continue;
        }
        // Another live document that took lines from it keeps it transferred.
        const int autres = Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM ") + pieces
                + QStringLiteral(" P WHERE P.ID_PIECE <> ? AND P.ETAT <> 'BROUILLON' AND ") + NonAnnuleSur(QStringLiteral("P"))
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + lignes
                + QStringLiteral(" L WHERE L.ID_PIECE = P.ID_PIECE AND L.ID_PIECE_ORIGINE = ?)"),
            {idPiece, idOrigine}, 0);
        // If two deliveries took lines from one order, undoing the first leaves the order
        // TRANSFORME; undoing the second, when no other live document remains, returns it to
        // VALIDE.
        if (autres == 0)
            ChangerEtat(idOrigine, "TRANSFORME", "VALIDE");
    }
}

void FigerOrigines(const TxPieceVente& piece)
{
    // Header and line origins are merged without duplicates, as a document may gather lines from
    // several others.
    QVector<qint64> ids;
    const auto noter = [&](qint64 id) {
        if (id > 0 && !ids.contains(id))
            ids << id;
    };
    noter(piece.IdPieceOrigine);
    for (const TxLigneVente& l : piece.Lignes)
        noter(l.IdPieceOrigine);
    // The first freezing date is kept: a row with VALIDEE_LE already set is not matched, so its
    // version does not move either. Types outside the list, orders for instance, stay unfrozen.
    for (qint64 id : ids)
        Connexion().Executer(
            QStringLiteral("UPDATE ") + TableDeId(id)
                + QStringLiteral(" SET VALIDEE_LE = CURRENT_TIMESTAMP, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                 "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ? AND VALIDEE_LE IS NULL AND TYPE_PIECE IN "
                                 "('BLCLI', 'BRCLI', 'FACCLI', 'AVOCLI', 'ACOCLI', 'AVACLI', 'BRFOU', 'RMFOU', 'FACFOU', "
                                 "'AVOFOU', 'ACOFOU', 'AVAFOU')"),
            {id});
}

namespace {

// Walks up the origin chain of the invoice, at most four generations, and
// hands each document to `etape`.
void ParcourirOrigines(const TxPieceVente& piece, const std::function<void(qint64 idDocument)>& etape)
{
    const QString table = TableDuType(piece.TypePiece);
    qint64 courant = piece.IdPieceOrigine;
    // `etape` receives the direct origin first and never the invoice itself. The walk ends at a
    // missing row or a NULL origin, both read as 0, and the limit of four also ends it if the
    // links form a loop.
    for (int generation = 0; generation < 4 && courant > 0; ++generation) {
        etape(courant);
        courant = Connexion().ScalaireInt64(
            QStringLiteral("SELECT COALESCE(ID_PIECE_ORIGINE, 0) FROM ") + table + QStringLiteral(" WHERE ID_PIECE = ?"),
            {courant}, 0);
    }
}

} // namespace

void DeduireAcomptes(const TxPieceVente& piece, qint64 idPiece)
{
    const bool achat = piece.EstAchat();
    const QString table = TableDuType(piece.TypePiece);
    const QString acompte = TypeDuCote(QStringLiteral("ACOCLI"), achat);
    // A deposit may hang on any document of the chain, so each one is tried. Recording the invoice
    // in ID_DEDUITE_PAR lets RestituerAcomptes find its own deposits again, and a deposit already
    // TRANSFORME is not claimed a second time.
    ParcourirOrigines(piece, [&](qint64 document) {
        Connexion().Executer(QStringLiteral("UPDATE ") + table
                                 + QStringLiteral(" SET ETAT = 'TRANSFORME', ID_DEDUITE_PAR = ?, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                                  "VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                  "WHERE TYPE_PIECE = ? AND ID_PIECE_ORIGINE = ? AND ETAT = 'VALIDE' AND ")
                                 + NonAnnuleSur(QString()),
                             {idPiece, acompte, document});
    });
}

void RestituerAcomptes(const TxPieceVente& piece, qint64 idPiece)
{
    const bool achat = piece.EstAchat();
    const QString table = TableDuType(piece.TypePiece);
    const QString acompte = TypeDuCote(QStringLiteral("ACOCLI"), achat);
    const QString avoir = TypeDuCote(QStringLiteral("AVACLI"), achat);
    ParcourirOrigines(piece, [&](qint64 document) {
        // Frees deposits marked by this invoice, and those with no invoice recorded. A deposit
        // that has a live credit note of its own stays TRANSFORME, since that credit note also
        // holds it in this state.
        Connexion().Executer(
            QStringLiteral("UPDATE ") + table
                + QStringLiteral(" D SET ETAT = 'VALIDE', ID_DEDUITE_PAR = NULL, MODIFIE_LE = CURRENT_TIMESTAMP, "
                                 "VERSION_LIGNE = VERSION_LIGNE + 1 "
                                 "WHERE D.TYPE_PIECE = ? AND D.ID_PIECE_ORIGINE = ? AND D.ETAT = 'TRANSFORME' "
                                 "AND (D.ID_DEDUITE_PAR = ? OR D.ID_DEDUITE_PAR IS NULL) "
                                 "AND NOT EXISTS (SELECT 1 FROM ")
                + table
                + QStringLiteral(" A WHERE A.TYPE_PIECE = ? AND A.ID_PIECE_ORIGINE = D.ID_PIECE AND A.ETAT <> 'BROUILLON' AND ")
                + NonAnnuleSur(QStringLiteral("A")) + u')',
            {acompte, document, idPiece, avoir});
    });
}

void MettreAJourPrixAchat(const TxPieceVente& piece)
{
    if (!piece.EstAchat())
        return;
    // With any preference other than the two tested here, no price is recorded.
    const QString preference = TxPreferences::MajPrixAchat();
    bool enregistre = false;
    if (Est(preference, "FACTURE"))
        enregistre = piece.EstFacture();
    else if (Est(preference, "RECEPTION"))
        enregistre = piece.EstLivraison() || piece.EstFacture();
    if (!enregistre || piece.IdTiers <= 0)
        return;

    const QVariant aujourdhui = QVariant::fromValue(DateHeure::Aujourdhui());
    auto fournisseur = Connexion().Requete(QStringLiteral(
        "UPDATE ARTICLES_FOURNISSEURS SET PRIX_ACHAT = ?, DATE_PRIX_ACHAT = ? WHERE ID_ARTICLE = ? AND ID_TIERS = ?"));
    auto article = Connexion().Requete(
        QStringLiteral("UPDATE ARTICLES SET DERNIER_PRIX_ACHAT = ?, DATE_MAJ_DERNIER_PA = ? WHERE ID_ARTICLE = ?"));
    for (const TxLigneVente& l : piece.Lignes) {
        // The quantity test leaves out returns and zero quantities, so a negative line does not
        // change the purchase price.
        if (!l.EstArticle() || l.IdArticle <= 0 || l.EstVide() || l.NonCompris || l.Quantite <= Tolerance)
            continue;
        // The discount is a percentage: 20.00 with 15 gives 17.00. A net price of zero or less is
        // not recorded, which keeps a free line from erasing the known price.
        const Monnaie net = ArrondiCentime(l.PrixUnitaireHt.VersDouble() * (1.0 - l.Remise / 100.0));
        if (net <= Monnaie())
            continue;
        const QVariant prix = QVariant::fromValue(net);
        fournisseur->LierPositions({prix, aujourdhui, l.IdArticle, piece.IdTiers});
        // No row updated means that the article is not yet linked to this supplier, so the link is
        // created. It becomes the main one when the article has no other marked as such.
        if (fournisseur->Executer() == 0) {
            const bool principal =
                Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS "
                                                          "WHERE ID_ARTICLE = ? AND PRINCIPAL = TRUE"),
                                           {l.IdArticle}, 0)
                == 0;
            const QString reference = Rogner(l.ReferenceFournisseur);
            Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS "
                                                "(ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, DATE_PRIX_ACHAT, PRINCIPAL) "
                                                "VALUES (?, ?, ?, ?, ?, ?)"),
                                 {l.IdArticle, piece.IdTiers, reference.isEmpty() ? QVariant() : QVariant(reference), prix,
                                  aujourdhui, principal});
        }
        // Runs for an existing link and a new one alike. If an article appears on several lines,
        // the last accepted one sets the final price.
        article->LierPositions({prix, aujourdhui, l.IdArticle});
        article->Executer();
    }
}

} // namespace zov::TxPiecesVente
