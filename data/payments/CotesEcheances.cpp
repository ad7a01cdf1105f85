/*
 * Builds, reads and changes the instalments of sales and purchase documents with SQL whose table
 * names and row reader come from the TxCoteEcheances passed in. Generation reads the document,
 * refuses if a payment is posed, remembers disputes, notes and dunning by number, deletes the old
 * rows, then inserts the amounts and dates Repartir gives. Reads append their WHERE clause to the
 * side's Lecture and go through EcheancesLues. Nothing is held in memory between calls: balances
 * are summed again from the rows at each request.
 */
#include "data/payments/CotesEcheances.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"

namespace zov::financier {

namespace {

Monnaie Somme(const QString& sql, const QVariantList& valeurs)
{
    return Connexion().ScalaireDevise(sql, valeurs, Monnaie());
}

// One settled instalment blocks the whole document. The test is <> 0 rather than > 0 because
// credit note instalments are negative, so a negative settled amount must block too.
void ExigerSansReglement(const TxCoteEcheances& cote, qint64 idPiece)
{
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_PIECE = ? AND REGLE <> 0").arg(cote.Echeances),
                                   {idPiece}, 0)
        > 0)
        throw EZov(Format(Traduire("%s porte un règlement : elle ne se modifie ni ne se supprime tant qu'il y est posé."),
                          {Capitaliser(cote.Achat ? LibellePieceAchat(idPiece) : LibellePiece(idPiece))}));
}

// What the document's instalments have lived, by number; a dunning date
// alone is not worth keeping.
QVector<TxVecuEcheance> LireVecu(const TxCoteEcheances& cote, qint64 idPiece)
{
    QVector<TxVecuEcheance> r;
    // The dunning columns are named only for a side with Relances set, so the other side's table
    // is not asked for columns it may lack. COALESCE turns a NULL note or indemnity into '' or 0,
    // the values the filter below takes as nothing to keep.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT NUMERO, LITIGE, COALESCE(NOTE, '') AS NOTE%1 FROM %2 WHERE ID_PIECE = ? ORDER BY NUMERO")
            .arg(cote.Relances ? QStringLiteral(", NIVEAU_RELANCE, RELANCEE_LE, COALESCE(ID_PIECE_INDEMNITE, 0) AS ID_PIECE_INDEMNITE")
                               : QString(),
                 cote.Echeances));
    q->Lier(0, idPiece);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxVecuEcheance v;
        v.Numero = q->Champ(QStringLiteral("NUMERO")).Entier();
        v.Litige = q->Champ(QStringLiteral("LITIGE")).Booleen();
        v.Note = q->Champ(QStringLiteral("NOTE")).Texte();
        if (cote.Relances) {
            v.Niveau = q->Champ(QStringLiteral("NIVEAU_RELANCE")).Entier();
            v.RelanceeLe = q->Champ(QStringLiteral("RELANCEE_LE")).Date().SansHeure();
            v.IdIndemnite = q->Champ(QStringLiteral("ID_PIECE_INDEMNITE")).Entier64();
        }
        if (v.Litige || !v.Note.isEmpty() || v.Niveau > 0 || v.IdIndemnite > 0)
            r.push_back(v);
    }
    return r;
}

// Returns null when that number had nothing worth keeping. The pointer aims into vecu itself, so
// it holds only while that vector lives unchanged.
const TxVecuEcheance* VecuDe(const QVector<TxVecuEcheance>& vecu, int32_t numero)
{
    for (const TxVecuEcheance& v : vecu)
        if (v.Numero == numero)
            return &v;
    return nullptr;
}

// Must run after the new rows are inserted, since it updates them by document and number. A number
// that no longer exists matches no row: going from three instalments to two drops what the third
// had lived.
void RestaurerRelances(const TxCoteEcheances& cote, qint64 idPiece, const QVector<TxVecuEcheance>& vecu)
{
    if (vecu.isEmpty())
        return;
    auto q = Connexion().Requete(QStringLiteral("UPDATE %1 SET LITIGE = ?, NOTE = ?, NIVEAU_RELANCE = ?, RELANCEE_LE = ?, "
                                                "ID_PIECE_INDEMNITE = ? WHERE ID_PIECE = ? AND NUMERO = ?")
                                     .arg(cote.Echeances));
    for (const TxVecuEcheance& v : vecu) {
        q->LierPositions({v.Litige, v.Note.isEmpty() ? QVariant() : QVariant(v.Note), v.Niveau, DateSql(v.RelanceeLe),
                          v.IdIndemnite > 0 ? QVariant(v.IdIndemnite) : QVariant(), idPiece, v.Numero});
        q->Executer();
    }
}

// Amounts and due dates of the document: its typed due dates adjusted,
// else one credit note instalment, else the payment terms' lines.
void Repartir(bool achat, qint64 idPiece, const TxDocumentEcheances& d, bool avoir, QVector<Monnaie>& montants,
              QVector<DateHeure>& dates)
{
    // Typed due dates come before everything else, and the call fills both vectors. For a credit
    // note its amounts are then negated, to give the same sign as the -d.Net of the next branch.
    if (EcheancesSaisiesAjustees(achat, idPiece, d.Net, montants, dates)) {
        if (avoir)
            for (Monnaie& m : montants)
                m = -m;
    } else if (avoir) {
        // A credit note ignores the payment terms' lines: a net of 120 gives one instalment of
        // -120, at the document's due date or, without one, at the base date.
        montants = {-d.Net};
        dates = {d.DateEcheance.EstVide() ? d.Base : d.DateEcheance};
    } else {
        const QVector<TxLigneMode> lignes = TxEcheancier::LignesDuMode(d.Mode);
        // With several lines each date is counted from Base and the document's own due date plays
        // no part. With one line or none that due date wins, then the single line's date, then
        // Base.
        if (lignes.size() > 1) {
            // The insert loop pairs montants[i] with dates[i], so the split has to give one amount
            // per line, in the order of the lines.
            montants = TxEcheancier::RepartirMontant(d.Net, lignes);
            for (const TxLigneMode& l : lignes)
                dates.push_back(TxEcheancier::DateDeLigne(d.Base, l));
        } else {
            montants = {d.Net};
            dates = {!d.DateEcheance.EstVide() ? d.DateEcheance
                                               : (lignes.isEmpty() ? d.Base : TxEcheancier::DateDeLigne(d.Base, lignes[0]))};
        }
    }
}

} // namespace

TxDocumentEcheances DocumentDeRequete(const TxRequete& q)
{
    TxDocumentEcheances d;
    d.Type = TexteRogne(q, QStringLiteral("TYPE_PIECE"));
    d.Etat = TexteRogne(q, QStringLiteral("ETAT"));
    d.Suivi = TexteRogne(q, QStringLiteral("SUIVI"));
    d.Mode = TexteRogne(q, QStringLiteral("MODE_REGLEMENT"));
    d.Net = q.Champ(QStringLiteral("NET_A_PAYER")).Devise();
    // Hours are dropped from both dates so that GenererEcheances can compare the due date with the
    // day of the first instalment.
    d.Base = q.Champ(QStringLiteral("DATE_BASE")).Date().SansHeure();
    d.DateEcheance = q.Champ(QStringLiteral("DATE_ECHEANCE")).Date().SansHeure();
    return d;
}

void GenererEcheances(const TxCoteEcheances& cote, qint64 idPiece)
{
    // The old rows are deleted before the new ones are inserted, in several statements. Without a
    // surrounding transaction, a failure halfway would leave the document with missing
    // instalments.
    if (!Connexion().DansUneTransaction())
        throw EZov(Traduire("Les échéances se posent dans la transaction qui enregistre le document."));
    TxDocumentEcheances d;
    if (!cote.LireDocument(idPiece, d))
        return;
    // With the suffix CLI, AVOCLI and AVACLI are credit notes and FACCLI and ACOCLI carry positive
    // instalments. Another type returns here with its rows untouched.
    const bool avoir = d.Type == QStringLiteral("AVO") + cote.Suffixe || d.Type == QStringLiteral("AVA") + cote.Suffixe;
    if (!avoir && d.Type != QStringLiteral("FAC") + cote.Suffixe && d.Type != QStringLiteral("ACO") + cote.Suffixe)
        return;
    ExigerSansReglement(cote, idPiece);
    // Has to come before the DELETE, which removes the very rows it reads.
    const QVector<TxVecuEcheance> vecu = LireVecu(cote, idPiece);
    Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE ID_PIECE = ?").arg(cote.Echeances), {idPiece});
    // Tested after the DELETE on purpose of the result: a document that is a draft, cancelled or
    // of zero net ends up with no instalments, rather than keeping its former ones.
    if (d.Etat == QLatin1String("BROUILLON") || d.Suivi.compare(QLatin1String("ANNULE"), Qt::CaseInsensitive) == 0
        || d.Net.EstNul())
        return;

    QVector<Monnaie> montants;
    QVector<DateHeure> dates;
    Repartir(cote.Achat, idPiece, d, avoir, montants, dates);

    auto ins = Connexion().Requete(QStringLiteral("INSERT INTO %1 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, "
                                                  "MODE_REGLEMENT, LITIGE, NOTE) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)")
                                       .arg(cote.Echeances));
    int32_t numero = 0;
    DateHeure premiere;
    for (int i = 0; i < montants.size(); ++i) {
        // A zero amount is skipped without using up a number: 50, 0, 50 gives instalments 1 and 2,
        // dated dates[0] and dates[2].
        if (montants[i].EstNul())
            continue;
        ++numero;
        // What was lived follows the number alone: the new instalment 2 takes the dispute and note
        // of the old 2, even if its amount or date has changed.
        const TxVecuEcheance* v = VecuDe(vecu, numero);
        ins->LierPositions({idPiece, numero, d.Proprietaire, DateSql(dates[i]), QVariant::fromValue(montants[i]),
                            TexteOuNull(d.Mode), v && v->Litige,
                            v && !v->Note.isEmpty() ? QVariant(v->Note) : QVariant()});
        ins->Executer();
        if (numero == 1)
            premiere = dates[i];
    }
    // A document split over several dates takes the first inserted instalment's date as its own.
    // premiere stays empty when all the amounts were zero, and the document is then left alone.
    if (montants.size() > 1 && !premiere.EstVide() && Jour(premiere) != d.DateEcheance)
        Connexion().Executer(QStringLiteral("UPDATE %1 SET DATE_ECHEANCE = ? WHERE ID_PIECE = ?").arg(cote.Pieces),
                             {DateSql(premiere), idPiece});
    if (cote.Relances)
        RestaurerRelances(cote, idPiece, vecu);
}

QVector<TxEcheance> EcheancesLues(const QString& sql, const QVariantList& valeurs, TxEcheance (*deRequete)(const TxRequete&))
{
    QVector<TxEcheance> r;
    auto q = Connexion().Requete(sql);
    q->LierPositions(valeurs);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(deRequete(*q));
    return r;
}

// An unknown id gives a default TxEcheance; the callers below recognise it by Id == 0.
TxEcheance LireEcheance(const TxCoteEcheances& cote, qint64 id)
{
    const QVector<TxEcheance> r = EcheancesLues(cote.Lecture + QStringLiteral("WHERE E.ID_ECHEANCE = ?"), {id}, cote.DeRequete);
    return r.isEmpty() ? TxEcheance() : r.first();
}

QVector<TxEcheance> EcheancesDuDocument(const TxCoteEcheances& cote, qint64 idPiece)
{
    return EcheancesLues(cote.Lecture + QStringLiteral("WHERE E.ID_PIECE = ? ORDER BY E.NUMERO"), {idPiece}, cote.DeRequete);
}

// The <> keeps credit notes in: -50 with nothing settled is open, -50 with -50 settled is not. A >
// would leave the first one out.
QVector<TxEcheance> EcheancesOuvertes(const TxCoteEcheances& cote, int32_t idTiers)
{
    return EcheancesLues(
        cote.Lecture + QStringLiteral("WHERE E.ID_TIERS = ? AND E.MONTANT <> E.REGLE ORDER BY E.DATE_ECHEANCE, E.ID_ECHEANCE"),
        {idTiers}, cote.DeRequete);
}

// Disputes, notes and dunning go with the rows: unlike GenererEcheances, nothing is read
// beforehand to be put back.
void SupprimerEcheances(const TxCoteEcheances& cote, qint64 idPiece)
{
    ExigerSansReglement(cote, idPiece);
    Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE ID_PIECE = ?").arg(cote.Echeances), {idPiece});
}

// Credit notes reduce the sum: an invoice of 100 with 40 settled and an open credit note of -30
// give 60 - 30 = 30. With no instalments, COALESCE gives 0 instead of NULL.
Monnaie DuTiers(const TxCoteEcheances& cote, int32_t idTiers)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT - REGLE), 0) FROM %1 WHERE ID_TIERS = ?").arg(cote.Echeances),
                 {idTiers});
}

// Zero means either fully settled or without instalments; the sum does not tell the two apart.
Monnaie ResteDocument(const TxCoteEcheances& cote, qint64 idPiece)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(MONTANT - REGLE), 0) FROM %1 WHERE ID_PIECE = ?").arg(cote.Echeances),
                 {idPiece});
}

Monnaie RegleDocument(const TxCoteEcheances& cote, qint64 idPiece)
{
    return Somme(QStringLiteral("SELECT COALESCE(SUM(REGLE), 0) FROM %1 WHERE ID_PIECE = ?").arg(cote.Echeances), {idPiece});
}

void ReporterEcheance(const TxCoteEcheances& cote, qint64 id, DateHeure nouvelleDate)
{
    if (nouvelleDate.EstVide())
        throw EZov(Traduire("La nouvelle date d'échéance est vide."));
    Connexion().DansTransaction([&] {
        const TxEcheance e = LireEcheance(cote, id);
        if (e.Id == 0)
            throw EZov(Traduire("Cette échéance n'existe plus."));
        if (e.Soldee())
            throw EZov(Traduire("Une échéance soldée ne se reporte pas."));
        Connexion().Executer(QStringLiteral("UPDATE %1 SET DATE_ECHEANCE = ? WHERE ID_ECHEANCE = ?").arg(cote.Echeances),
                             {DateSql(nouvelleDate), id});
        // Counted in the table rather than taken from the instalment, since only a document with
        // exactly one row follows the new date; with several, its own due date stays as it was.
        if (cote.DateSuitEcheanceUnique
            && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_PIECE = ?").arg(cote.Echeances),
                                          {e.IdPiece}, 0)
                   == 1)
            Connexion().Executer(QStringLiteral("UPDATE %1 SET DATE_ECHEANCE = ? WHERE ID_PIECE = ?").arg(cote.Pieces),
                                 {DateSql(nouvelleDate), e.IdPiece});
        // Comes last, once both tables carry the new date, and within the same transaction.
        MemoriserEcheancesSaisies(cote.Achat, e.IdPiece);
    });
}

qint64 FractionnerEcheance(const TxCoteEcheances& cote, qint64 id, Monnaie montant, DateHeure date)
{
    if (date.EstVide())
        throw EZov(Traduire("La date de la nouvelle échéance est vide."));
    qint64 nouvelle = 0;
    Connexion().DansTransaction([&] {
        const TxEcheance e = LireEcheance(cote, id);
        if (e.Id == 0)
            throw EZov(Traduire("Cette échéance n'existe plus."));
        // Only the date and the instalment's existence are checked here; the amount goes to
        // DetacherPart as given. The new id leaves the lambda through the captured variable.
        nouvelle = DetacherPart(cote.Achat, e, montant, date);
    });
    return nouvelle;
}

void PoserLitigeEcheance(const TxCoteEcheances& cote, qint64 id, bool litige, const QString& note)
{
    Connexion().DansTransaction([&] {
        // The number of updated rows serves as the existence test, so no prior read is needed. A
        // settled instalment can be disputed too.
        if (Connexion().Executer(QStringLiteral("UPDATE %1 SET LITIGE = ?, NOTE = ? WHERE ID_ECHEANCE = ?").arg(cote.Echeances),
                                 {litige, TexteOuNull(note), id})
            == 0)
            throw EZov(Traduire("Cette échéance n'existe plus."));
    });
}

TxReglement ReglementCommunDeRequete(const TxRequete& q)
{
    TxReglement r;
    r.Id = q.Champ(QStringLiteral("ID_REGLEMENT")).Entier64();
    r.Numero = TexteRogne(q, QStringLiteral("NUMERO"));
    r.Nature = TexteRogne(q, QStringLiteral("NATURE"));
    r.IdTiers = q.Champ(QStringLiteral("ID_TIERS")).Entier();
    r.DateReglement = q.Champ(QStringLiteral("DATE_REGLEMENT")).Date().SansHeure();
    r.Montant = q.Champ(QStringLiteral("MONTANT")).Devise();
    r.ModeReglement = TexteRogne(q, QStringLiteral("MODE_REGLEMENT"));
    r.MoyenNorme = TexteRogne(q, QStringLiteral("MOYEN_NORME"));
    r.Moyen = TexteRogne(q, QStringLiteral("MOYEN"));
    r.Reference = q.Champ(QStringLiteral("REFERENCE")).Texte();
    r.IdBanque = q.Champ(QStringLiteral("ID_BANQUE")).Entier();
    r.IdAnnule = q.Champ(QStringLiteral("ID_ANNULE")).Entier64();
    r.Motif = q.Champ(QStringLiteral("MOTIF")).Texte();
    r.IdPiece = q.Champ(QStringLiteral("ID_PIECE")).Entier64();
    r.Note = q.Champ(QStringLiteral("NOTE")).Texte();
    r.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    // NB_ANNULE and AFFECTE are read like the other columns, so a query handed to this reader must
    // supply them. One cancellation or more marks the payment as cancelled.
    r.Annule = q.Champ(QStringLiteral("NB_ANNULE")).Entier() > 0;
    r.Affecte = q.Champ(QStringLiteral("AFFECTE")).Devise();
    r.Existant = true;
    return r;
}

} // namespace zov::financier
