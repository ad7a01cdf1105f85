/*
 * Handles what customers owe by instalment: reads instalments and payments from query rows, turns
 * payment terms into dates and amounts, and splits or lists instalments. Most methods of
 * TxEcheancier pass CoteClients() to routines written for either side, sales or purchases; that
 * record names the tables, the select and the two functions that read a row and a document. Dates
 * typed by the user are kept apart from the instalments, so changes to the instalments of a
 * document not yet validated are copied back by MemoriserEcheancesSaisies. Helpers with a bool
 * achat choose between the purchase and the sales tables.
 */
#include "data/payments/Financier.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"
#include "data/catalogue/Ingredients.h" // ArrondiCentime
#include "data/documents/Ventes.h"      // NomType
#include "data/payments/CotesEcheances.h"
#include "data/payments/EcheancesSaisies.h"
#include "data/reference/AdresseFacturation.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace zov {

namespace financier {

// Rounds an amount to the cent and gives it the sign of signeDe; the sign of montant itself is
// dropped, and a zero signeDe gives a positive result. 12,3450 is 123450 units, so 1234 cents and
// a rest of 50: 1234 is even and the result is 12,34. 12,3550 gives 1235 cents and the same rest,
// and goes up to 12,36.
Monnaie PartFraction(Monnaie montant, Monnaie signeDe)
{
    // Exact on the ten-thousandths: halves go to the even cent.
    int64_t u = montant.Unites();
    if (u < 0)
        u = -u;
    int64_t cents = u / 100;
    const int64_t reste = u % 100;
    if (reste > 50 || (reste == 50 && (cents % 2) != 0))
        ++cents;
    Monnaie part = Monnaie::DepuisUnites(cents * 100);
    return signeDe < Monnaie() ? -part : part;
}

// Drops the time of day, so that two moments of the same day compare as equal.
DateHeure Jour(DateHeure d) { return DateHeure(std::floor(d.Jours())); }

QVariant DateSql(DateHeure d) { return DateOuNull(Jour(d)); }

QString TexteRogne(const TxRequete& q, const QString& colonne) { return Rogner(q.Champ(colonne).Texte()); }

bool EstAvoir(const QString& typePiece)
{
    // The comparison is exact, so the code has to be trimmed first, as MemoriserEcheancesSaisies
    // does. Any other code, an empty one included, counts as not being a credit note.
    return typePiece == QLatin1String("AVOCLI") || typePiece == QLatin1String("AVACLI")
        || typePiece == QLatin1String("AVOFOU") || typePiece == QLatin1String("AVAFOU");
}

} // namespace financier

namespace {

// Ends with a blank and without a WHERE clause, so that callers can append their own joins and
// conditions. They rely on the aliases E, P and T, and EcheanceDeRequete finds the columns by the
// names given here. A third party without a billing name is shown by its code.
const QString SqlEcheances = QStringLiteral(
    "SELECT E.ID_ECHEANCE, E.ID_PIECE, E.NUMERO, E.ID_TIERS, E.DATE_ECHEANCE, E.MONTANT, E.REGLE, "
    "E.MODE_REGLEMENT, E.LITIGE, E.NIVEAU_RELANCE, E.RELANCEE_LE, E.NOTE, E.ID_PIECE_INDEMNITE, "
    "E.VERSION_LIGNE, P.TYPE_PIECE, P.NUMERO AS NUMERO_PIECE, P.DATE_PIECE, P.FACT_NOM AS NOM_PIECE, "
    "T.CODE AS CODE_TIERS, "
    "COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS")) +
    QStringLiteral(", T.CODE) AS NOM_TIERS "
    "FROM PIECES_VENTE_ECHEANCES E "
    "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
    "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS ");

QString LibelleDe(const QString& table, qint64 idPiece)
{
    // The table name goes into the text of the query, as a parameter cannot stand for it; both
    // callers pass a fixed name. The id is bound.
    const QString type = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT TYPE_PIECE FROM %1 WHERE ID_PIECE = ?").arg(table), {idPiece}, QString()));
    const QString numero = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT NUMERO FROM %1 WHERE ID_PIECE = ?").arg(table), {idPiece}, QString()));
    // With neither type nor number found, for instance for an unknown id, the label is empty. If
    // one of them is missing, the trimming below removes the blank that would have joined them.
    if (type.isEmpty() && numero.isEmpty())
        return {};
    return Rogner(TxPiecesVente::NomType(type, 0) + u' ' + numero);
}

bool LireDocumentClient(qint64 idPiece, financier::TxDocumentEcheances& d)
{
    auto p = Connexion().Requete(QStringLiteral(
        "SELECT P.TYPE_PIECE, P.ETAT, COALESCE(P.SUIVI, '') AS SUIVI, COALESCE(P.MODE_REGLEMENT, '') AS MODE_REGLEMENT, "
        "P.NET_A_PAYER, P.DATE_PIECE AS DATE_BASE, P.DATE_ECHEANCE, P.ID_TIERS, COALESCE(P.ID_TIERS_PAYEUR, 0) AS ID_TIERS_PAYEUR, "
        "COALESCE(C.TYPE_TIERS_PAYEUR, '') AS TYPE_TIERS_PAYEUR "
        "FROM PIECES_VENTE P LEFT JOIN TIERS_CLIENT C ON C.ID_TIERS = P.ID_TIERS WHERE P.ID_PIECE = ?"));
    p->Lier(0, idPiece);
    // When the document does not exist, d is left as the caller passed it.
    if (!p->Ouvrir())
        return false;
    d = financier::DocumentDeRequete(*p);
    const int32_t idTiers = p->Champ(QStringLiteral("ID_TIERS")).Entier();
    const int32_t idPayeur = p->Champ(QStringLiteral("ID_TIERS_PAYEUR")).Entier();
    const QString typePayeur = financier::TexteRogne(*p, QStringLiteral("TYPE_TIERS_PAYEUR"));
    // Decides who carries the instalments. For a document of client 12 with payer 40, the owner is
    // 40, unless the client's payer type is PAYEUR_SIMPLE, which leaves it at 12. A client without
    // a TIERS_CLIENT row has an empty type, so the payer owns them.
    d.Proprietaire =
        idPayeur > 0 && typePayeur.compare(QLatin1String("PAYEUR_SIMPLE"), Qt::CaseInsensitive) != 0 ? idPayeur : idTiers;
    return true;
}

} // namespace

const financier::TxCoteEcheances& financier::CoteClients()
{
    // Built once, on the first call, and then shared: the returned reference stays valid for the
    // rest of the run.
    static const TxCoteEcheances cote{.Pieces = QStringLiteral("PIECES_VENTE"),
                                      .Echeances = QStringLiteral("PIECES_VENTE_ECHEANCES"),
                                      .Suffixe = QStringLiteral("CLI"), .Lecture = SqlEcheances,
                                      .DeRequete = EcheanceDeRequete, .LireDocument = LireDocumentClient, .Relances = true};
    return cote;
}

// ---------------------------------------------------------------------------
// Records

int32_t TxEcheance::Retard(DateHeure date) const
{
    // Counts whole days: an instalment due on 1 March is 3 days late on 4 March, whatever the
    // hours. It is 0 when settled, without a due date, or due that very day or later, so the
    // result is never negative.
    const DateHeure jour = financier::Jour(date);
    if (Soldee() || DateEcheance.EstVide() || financier::Jour(DateEcheance) >= jour)
        return 0;
    return int32_t(jour - financier::Jour(DateEcheance));
}

bool TxReglement::EstArgent() const
{
    return Nature == QLatin1String("ENCAISSEMENT") || Nature == QLatin1String("REMBOURSEMENT")
        || Nature == QLatin1String("ANNULATION");
}

TxEcheance EcheanceDeRequete(const TxRequete& q)
{
    TxEcheance e;
    e.Id = q.Champ(QStringLiteral("ID_ECHEANCE")).Entier64();
    e.IdPiece = q.Champ(QStringLiteral("ID_PIECE")).Entier64();
    e.Numero = q.Champ(QStringLiteral("NUMERO")).Entier();
    e.IdTiers = q.Champ(QStringLiteral("ID_TIERS")).Entier();
    e.DateEcheance = q.Champ(QStringLiteral("DATE_ECHEANCE")).Date().SansHeure();
    e.Montant = q.Champ(QStringLiteral("MONTANT")).Devise();
    e.Regle = q.Champ(QStringLiteral("REGLE")).Devise();
    e.ModeReglement = financier::TexteRogne(q, QStringLiteral("MODE_REGLEMENT"));
    e.Litige = q.Champ(QStringLiteral("LITIGE")).Booleen();
    // The columns tested with AChamp may be missing from a select, and their fields then keep
    // their defaults. The other columns are read without a test, so a select meant for this
    // function has to name them.
    if (q.AChamp(QStringLiteral("NIVEAU_RELANCE")))
        e.NiveauRelance = q.Champ(QStringLiteral("NIVEAU_RELANCE")).Entier();
    if (q.AChamp(QStringLiteral("RELANCEE_LE")))
        e.RelanceeLe = q.Champ(QStringLiteral("RELANCEE_LE")).Date().SansHeure();
    if (q.AChamp(QStringLiteral("ID_PIECE_INDEMNITE")))
        e.IdPieceIndemnite = q.Champ(QStringLiteral("ID_PIECE_INDEMNITE")).Entier64();
    e.Note = q.Champ(QStringLiteral("NOTE")).Texte();
    e.VersionLigne = q.Champ(QStringLiteral("VERSION_LIGNE")).Entier();
    e.TypePiece = financier::TexteRogne(q, QStringLiteral("TYPE_PIECE"));
    e.NumeroPiece = financier::TexteRogne(q, QStringLiteral("NUMERO_PIECE"));
    e.DatePiece = q.Champ(QStringLiteral("DATE_PIECE")).Date().SansHeure();
    e.CodeTiers = financier::TexteRogne(q, QStringLiteral("CODE_TIERS"));
    e.NomTiers = financier::TexteRogne(q, QStringLiteral("NOM_TIERS"));
    if (q.AChamp(QStringLiteral("NOM_PIECE")))
        e.NomPiece = financier::TexteRogne(q, QStringLiteral("NOM_PIECE"));
    return e;
}

TxReglement ReglementDeRequete(const TxRequete& q)
{
    // The shared columns are read first, then those of customer payments. None of these is tested
    // for presence, so the select must give them all. The validation and deletion moments keep
    // their time of day, unlike the dates of an instalment.
    TxReglement r = financier::ReglementCommunDeRequete(q);
    r.ValideLe = q.Champ(QStringLiteral("VALIDE_LE")).Date();
    r.GesteValidation = financier::TexteRogne(q, QStringLiteral("GESTE_VALIDATION"));
    r.SupprimeLe = q.Champ(QStringLiteral("SUPPRIME_LE")).Date();
    r.Empreinte = financier::TexteRogne(q, QStringLiteral("EMPREINTE"));
    r.OrdreChaine = q.Champ(QStringLiteral("ORDRE_CHAINE")).Entier64();
    r.IdRemise = q.Champ(QStringLiteral("ID_REMISE")).Entier64();
    return r;
}

QVector<TxEcheance> EcheancesDeRequete(const QString& sql, const QVariantList& valeurs)
{
    return financier::EcheancesLues(sql, valeurs, EcheanceDeRequete);
}

QString MontantEnTexte(Monnaie montant) { return FormaterDecimales(montant, 2) + QStringLiteral(" €"); }

QString LibellePiece(qint64 idPiece) { return LibelleDe(QStringLiteral("PIECES_VENTE"), idPiece); }

QString LibellePieceAchat(qint64 idPiece) { return LibelleDe(QStringLiteral("PIECES_ACHAT"), idPiece); }

QString Capitaliser(const QString& texte)
{
    // Only the letters a to z are raised: « facture » becomes « Facture », while « échéance »
    // keeps its small accented letter.
    if (texte.isEmpty() || texte[0] < u'a' || texte[0] > u'z')
        return texte;
    return texte[0].toUpper() + texte.mid(1);
}

int SigneMontant(Monnaie montant) { return montant > Monnaie() ? 1 : (montant < Monnaie() ? -1 : 0); }

// ---------------------------------------------------------------------------
// Typed due dates against the instalments

bool EcheancesSaisiesAjustees(bool achat, qint64 idPiece, Monnaie total, QVector<Monnaie>& montants,
                              QVector<DateHeure>& dates)
{
    // Both lists are emptied first, so a false result leaves no stale instalments in them. On
    // success they run in parallel, one amount and one date for each instalment.
    montants.clear();
    dates.clear();
    const QVector<TxEcheanceSaisie> saisies = LireEcheancesSaisies(achat, idPiece);
    if (saisies.isEmpty())
        return false;
    QVector<TxEcheanceSaisie> ajustees;
    if (!AjusterEcheancesSaisies(saisies, total, ajustees)) {
        // Typed instalments that cannot be fitted to the new total are deleted, not just ignored,
        // so the next call finds none and also returns false.
        SupprimerEcheancesSaisies(achat, idPiece);
        return false;
    }
    for (const TxEcheanceSaisie& e : ajustees) {
        montants.push_back(e.Montant);
        dates.push_back(e.DateEcheance);
    }
    return true;
}

void MemoriserEcheancesSaisies(bool achat, qint64 idPiece)
{
    const QString pieces = achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE");
    const QString echeances = achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES") : QStringLiteral("PIECES_VENTE_ECHEANCES");
    auto t = Connexion().Requete(
        QStringLiteral("SELECT TYPE_PIECE FROM %1 WHERE ID_PIECE = ? AND VALIDEE_LE IS NULL").arg(pieces));
    t->Lier(0, idPiece);
    // No row means that the document is unknown or already validated; in both cases what was typed
    // is left alone.
    if (!t->Ouvrir())
        return;
    // Amounts of a credit note change sign on the way: an instalment of -150,00 is remembered as
    // 150,00.
    const int facteur = financier::EstAvoir(Rogner(t->Champ(0).Texte())) ? -1 : 1;
    t->Fermer();
    QVector<TxEcheanceSaisie> lues;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT DATE_ECHEANCE, MONTANT FROM %1 WHERE ID_PIECE = ? ORDER BY NUMERO").arg(echeances));
    q->Lier(0, idPiece);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        lues.push_back(TxEcheanceSaisie::De(q->Champ(0).Date().SansHeure(), q->Champ(1).Devise() * int64_t(facteur)));
    q->Fermer();
    if (lues.size() == 1) {
        // A single instalment has nothing to share out, so its date goes into the document itself
        // and any typed list is removed. Two or more are stored as a list, and none at all changes
        // nothing.
        Connexion().Executer(QStringLiteral("UPDATE %1 SET DATE_ECHEANCE = ? WHERE ID_PIECE = ?").arg(pieces),
                             {financier::DateSql(lues[0].DateEcheance), idPiece});
        SupprimerEcheancesSaisies(achat, idPiece);
    } else if (lues.size() > 1) {
        EnregistrerEcheancesSaisies(achat, idPiece, lues);
    }
}

// ---------------------------------------------------------------------------
// Payment terms

QVector<TxLigneMode> TxEcheancier::LignesDuMode(const QString& mode)
{
    QVector<TxLigneMode> r;
    const QString code = Rogner(mode);
    if (code.isEmpty())
        return r;
    // Kept prepared: the document editor reads it again at every recomputation.
    auto q = Connexion().RequeteGardee(QStringLiteral(
        "SELECT ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS, COALESCE(JOUR_PAIEMENT, 0) "
        "FROM MODES_REGLEMENT_LIGNES WHERE MODE_REGLEMENT = ? ORDER BY ORDRE"));
    q->Lier(0, code);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxLigneMode m;
        m.Ordre = q->Champ(0).Entier();
        m.Pourcentage = q->Champ(1).Double();
        m.NbJours = q->Champ(2).Entier();
        m.FinDeMois = q->Champ(3).Booleen();
        m.JourPaiement = q->Champ(4).Entier();
        r.push_back(m);
    }
    q->Fermer();
    // A payment mode without detail lines falls back on its own row, taken as one line of 100 %. A
    // code found in neither table gives an empty list, as a blank code does.
    if (!r.isEmpty())
        return r;
    auto t = Connexion().Requete(QStringLiteral(
        "SELECT COALESCE(NB_JOURS, 0), COALESCE(FIN_DE_MOIS, FALSE), COALESCE(JOUR_PAIEMENT, 0) "
        "FROM MODES_REGLEMENT WHERE CODE = ?"));
    t->Lier(0, code);
    if (t->Ouvrir()) {
        TxLigneMode m;
        m.Ordre = 1;
        m.Pourcentage = 100;
        m.NbJours = t->Champ(0).Entier();
        m.FinDeMois = t->Champ(1).Booleen();
        m.JourPaiement = t->Champ(2).Entier();
        r.push_back(m);
    }
    return r;
}

DateHeure TxEcheancier::DateDeLigne(DateHeure base, const TxLigneMode& ligne)
{
    // The steps apply in this order: days, end of month, payment day. From 15 January 2025 with 30
    // days, end of month and payment day 10, the date goes to 14 February, then 28 February, then
    // 10 March.
    QDate d = financier::Jour(base).VersDate();
    // Date arithmetic on an invalid QDate stays invalid, so a fixed day takes its place.
    if (!d.isValid())
        d = QDate(1899, 12, 30);
    d = d.addDays(ligne.NbJours);
    if (ligne.FinDeMois)
        d = QDate(d.year(), d.month(), d.daysInMonth());
    // A payment day outside 1 to 31, such as the 0 read for an empty column, skips this step.
    if (ligne.JourPaiement >= 1 && ligne.JourPaiement <= 31) {
        // The day is limited to the length of the month: payment day 31 means the 30th in April.
        // The limit is computed again after a change of month, since the next one may be shorter.
        // The date only ever moves forward here.
        int j = std::min(ligne.JourPaiement, d.daysInMonth());
        if (d.day() > j) {
            d = d.addMonths(1); // the day clamped to the month's length
            j = std::min(ligne.JourPaiement, d.daysInMonth());
        }
        d = QDate(d.year(), d.month(), j);
    }
    return DateHeure::Depuis(d);
}

QVector<Monnaie> TxEcheancier::RepartirMontant(Monnaie total, const QVector<TxLigneMode>& lignes)
{
    QVector<Monnaie> r;
    Monnaie somme;
    for (int i = 0; i < lignes.size(); ++i) {
        // The last line takes what is left, whatever its percentage, so that the parts add up to
        // the total exactly. 10,00 over three lines of 33,33 % gives 3,33, 3,33 and 3,34. A single
        // line gets the whole total, and an empty list of lines gives no part at all.
        if (i == lignes.size() - 1) {
            r.push_back(total - somme);
            break;
        }
        const Monnaie part = ArrondiCentime(total.VersDouble() * lignes[i].Pourcentage / 100.0);
        somme += part;
        r.push_back(part);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Generation

void TxEcheancier::Generer(qint64 idPiece) { financier::GenererEcheances(financier::CoteClients(), idPiece); }

void TxEcheancier::SupprimerDuDocument(qint64 idPiece) { financier::SupprimerEcheances(financier::CoteClients(), idPiece); }

// ---------------------------------------------------------------------------
// Reads

TxEcheance TxEcheancier::Lire(qint64 id) { return financier::LireEcheance(financier::CoteClients(), id); }

QVector<TxEcheance> TxEcheancier::DuDocument(qint64 idPiece) { return financier::EcheancesDuDocument(financier::CoteClients(), idPiece); }

QVector<TxEcheance> TxEcheancier::DuReglement(qint64 idReglement)
{
    // Starts from the allocations of the payment, so instalments are listed whether or not they
    // are settled by now.
    return EcheancesDeRequete(SqlEcheances
                                  + QStringLiteral("JOIN REGLEMENTS_CLIENTS_AFFECTATIONS F ON F.ID_ECHEANCE = E.ID_ECHEANCE "
                                                   "WHERE F.ID_REGLEMENT = ? ORDER BY E.DATE_ECHEANCE, E.ID_ECHEANCE"),
                              {idReglement});
}

QVector<TxEcheance> TxEcheancier::Ouvertes(int32_t idTiers)
{
    // Gathers two sets: the open instalments from the shared routine, and those of documents that
    // name this third party as payer while the instalment stays with the document's own client,
    // the PAYEUR_SIMPLE case of LireDocumentClient.
    QVector<TxEcheance> r = financier::EcheancesOuvertes(financier::CoteClients(), idTiers);
    // Asks first whether the third party pays for any document at all. FIRST 1 stops at the first
    // one found, and with none the larger query below is skipped.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 P.ID_PIECE FROM PIECES_VENTE P "
                                                  "WHERE P.ID_TIERS_PAYEUR = ?)"),
                                   {idTiers}, 0)
        == 0)
        return r;
    // The test is « different from » rather than « greater than », so negative instalments still
    // open are taken too. The last condition leaves out what the third party owes in its own name.
    const QVector<TxEcheance> payees = EcheancesDeRequete(
        SqlEcheances
            + QStringLiteral("WHERE E.MONTANT <> E.REGLE AND P.ID_TIERS_PAYEUR = ? AND E.ID_TIERS = P.ID_TIERS "
                             "AND E.ID_TIERS <> ?"),
        {idTiers, idTiers});
    if (payees.isEmpty())
        return r;
    r += payees;
    // The added rows follow the first list, so the whole is put back in order of date, with the id
    // deciding between instalments due on the same day.
    std::stable_sort(r.begin(), r.end(), [](const TxEcheance& a, const TxEcheance& b) {
        if (a.DateEcheance != b.DateEcheance)
            return a.DateEcheance < b.DateEcheance;
        return a.Id < b.Id;
    });
    return r;
}

Monnaie TxEcheancier::Du(int32_t idTiers) { return financier::DuTiers(financier::CoteClients(), idTiers); }

Monnaie TxEcheancier::ResteDuDocument(qint64 idPiece) { return financier::ResteDocument(financier::CoteClients(), idPiece); }

Monnaie TxEcheancier::RegleDuDocument(qint64 idPiece) { return financier::RegleDocument(financier::CoteClients(), idPiece); }

// ---------------------------------------------------------------------------
// Writes of the payment screens

void TxEcheancier::Reporter(qint64 id, DateHeure nouvelleDate) { financier::ReporterEcheance(financier::CoteClients(), id, nouvelleDate); }

// Moves part of what remains on an instalment to a new one with its own date, and returns the id
// of the new one. With 300,00 due and 100,00 paid, detaching 50,00 leaves 250,00 on the first, of
// which 150,00 is still open, and creates a second of 50,00 with nothing paid.
qint64 financier::DetacherPart(bool achat, const TxEcheance& e, Monnaie montant, DateHeure date)
{
    const QString table = achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES") : QStringLiteral("PIECES_VENTE_ECHEANCES");
    const Monnaie part = financier::PartFraction(montant, e.Montant);
    const Monnaie reste = e.Reste();
    const Monnaie absPart = part < Monnaie() ? -part : part;
    const Monnaie absReste = reste < Monnaie() ? -reste : reste;
    // Absolute values are compared so that negative instalments follow the same rule. The part
    // must be strictly less than the remainder: detaching all of it would leave the old instalment
    // with nothing open.
    if (part.EstNul() || !(absPart < absReste))
        throw EZov(Format(Traduire("La part à détacher doit être non nulle et moindre que le reste de l'échéance (%s)."),
                          {MontantEnTexte(reste)}));
    // The two writes belong together: between this one and the insertion, the document's
    // instalments add up to less than before by exactly the part.
    Connexion().Executer(QStringLiteral("UPDATE %1 SET MONTANT = MONTANT - ? WHERE ID_ECHEANCE = ?").arg(table),
                         {QVariant::fromValue(part), e.Id});
    // One aggregate row: the INSERT ... SELECT stays a singleton for RETURNING.
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO %1 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, "
        "MODE_REGLEMENT, NOTE) "
        "SELECT CAST(? AS BIGINT), COALESCE(MAX(E.NUMERO), 0) + 1, CAST(? AS INTEGER), CAST(? AS DATE), "
        "CAST(? AS NUMERIC(18,4)), 0, CAST(? AS VARCHAR(20)), CAST(? AS VARCHAR(1000)) "
        "FROM %1 E WHERE E.ID_PIECE = ? RETURNING ID_ECHEANCE")
                                     .arg(table));
    // The values follow the order of the question marks. The document id comes twice, first as a
    // value to insert and last as the filter that finds the highest number in use.
    q->LierPositions({e.IdPiece, e.IdTiers, financier::DateSql(date), QVariant::fromValue(part), TexteOuNull(e.ModeReglement),
                      Format(Traduire("Fractionnée de l'échéance %d"), {e.Numero}), e.IdPiece});
    q->Executer();
    const qint64 nouvelle = q->Champ(0).Entier64();
    q->Fermer();
    // Has to come after both writes, since it reads the instalments again from the table. The
    // division is thus remembered as typed dates while the document is not yet validated.
    MemoriserEcheancesSaisies(achat, e.IdPiece);
    return nouvelle;
}

qint64 TxEcheancier::Fractionner(qint64 id, Monnaie montant, DateHeure date)
{
    return financier::FractionnerEcheance(financier::CoteClients(), id, montant, date);
}

void TxEcheancier::PoserLitige(qint64 id, bool litige, const QString& note)
{
    financier::PoserLitigeEcheance(financier::CoteClients(), id, litige, note);
}

} // namespace zov
