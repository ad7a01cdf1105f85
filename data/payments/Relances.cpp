/*
 * Works out reminder letters for overdue customer instalments, stores them as drafts, records
 * their sending and bills the recovery indemnity. Calculer, Prochaine and Preparer share
 * CalculerAvec, so a preview and a stored run follow the same rules. A stored letter is a
 * snapshot: MarquerEnvoyee has Verifier compare it with the live instalments, then moves it from
 * PREPAREE to ENVOYEE and writes level and date on the instalments, which the next calculation
 * starts from. The indemnity has its own path: IndemnitesProposees picks the invoices,
 * FactureIndemnite builds the document and FacturerIndemnite saves it and marks the invoices
 * charged.
 */
#include "data/payments/Relances.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/Ventes.h"
#include "data/payments/Financier.h"
#include "data/payments/NiveauxRelance.h"
#include "data/payments/Reglements.h"
#include "data/reference/AdresseFacturation.h"

#include <algorithm>

namespace zov {

namespace {

// MarquerEnvoyee trims the recipient and the subject and cuts them to these lengths before storing
// them.
constexpr int LgDestinataire = 250;
constexpr int LgObjet = 200;
// Ceiling for the days late that Preparer stores: 40000 days would be written as 32767. The
// calculated line keeps the real figure.
constexpr int RetardMax = 32767;

// One right key for the three writes: create for Preparer, modify for MarquerEnvoyee, delete for
// Supprimer.
const QString CleRelances = QStringLiteral("FINANCIER.RELANCES_CLIENTS");

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// NULLIF turns a blank name into null, so that COALESCE can fall back to the customer's code
// instead of showing nothing.
const QString NomTiers = QStringLiteral("COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS"), QStringLiteral("NULLIF(TRIM(A.NOM), '')")) +
                         QStringLiteral(", T.CODE)");

// %1 takes NomTiers, and the trailing space lets callers append their WHERE. The outer join on the
// levels keeps a letter whose level has since been removed.
const QString SqlRelances = QStringLiteral(
    "SELECT R.ID_RELANCE, R.ID_TIERS, T.CODE, %1 AS NOM_TIERS, R.NIVEAU, N.LIBELLE AS LIBELLE_NIVEAU, R.ETAT, R.MONTANT, "
    "R.A_DEDUIRE, R.PREPAREE_LE, R.ENVOYEE_LE, R.MOYEN, R.DESTINATAIRE, R.OBJET, R.ID_UTILISATEUR, R.NOTE "
    "FROM RELANCES_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS LEFT JOIN NIVEAUX_RELANCE N ON N.NIVEAU = R.NIVEAU ");

// Reads the letter's header only. Lire adds the lines; Envoyees leaves them empty.
TxRelance RelanceDeRequete(const TxRequete& q)
{
    using financier::TexteRogne;
    TxRelance r;
    r.Id = q.Champ("ID_RELANCE").Entier64();
    r.IdTiers = q.Champ("ID_TIERS").Entier();
    r.CodeTiers = TexteRogne(q, QStringLiteral("CODE"));
    r.NomTiers = TexteRogne(q, QStringLiteral("NOM_TIERS"));
    r.Niveau = q.Champ("NIVEAU").Entier();
    r.LibelleNiveau = TexteRogne(q, QStringLiteral("LIBELLE_NIVEAU"));
    // Covers a level without a label or no longer defined: level 2 is then shown as "Niveau 2".
    if (r.LibelleNiveau.isEmpty())
        r.LibelleNiveau = Format(Traduire(QStringLiteral("Niveau %d")), {r.Niveau});
    r.Etat = TexteRogne(q, QStringLiteral("ETAT"));
    r.Montant = q.Champ("MONTANT").Devise();
    r.ADeduire = q.Champ("A_DEDUIRE").Devise();
    r.PrepareeLe = q.Champ("PREPAREE_LE").Date();
    r.EnvoyeeLe = q.Champ("ENVOYEE_LE").Date();
    r.Moyen = TexteRogne(q, QStringLiteral("MOYEN"));
    r.Destinataire = TexteRogne(q, QStringLiteral("DESTINATAIRE"));
    r.Objet = TexteRogne(q, QStringLiteral("OBJET"));
    r.IdUtilisateur = q.Champ("ID_UTILISATEUR").Entier();
    r.Note = q.Champ("NOTE").Texte();
    return r;
}

// Returns the lines as stored when the letter was prepared, not the current state of the
// instalments; Verifier relies on that difference. The line id settles the order of equal due
// dates.
QVector<TxLigneRelance> LignesDe(qint64 id)
{
    QVector<TxLigneRelance> r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_LIGNE, ID_ECHEANCE, ID_PIECE, TYPE_PIECE, NUMERO_PIECE, DATE_PIECE, DATE_ECHEANCE, MONTANT, REGLE, RESTE, "
        "RETARD, NIVEAU, DECLENCHE FROM RELANCES_CLIENTS_LIGNES WHERE ID_RELANCE = ? ORDER BY DATE_ECHEANCE, ID_LIGNE"));
    q->Lier(0, Id64(id));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxLigneRelance g;
        g.Id = q->Champ("ID_LIGNE").Entier64();
        g.IdEcheance = q->Champ("ID_ECHEANCE").Entier64();
        g.IdPiece = q->Champ("ID_PIECE").Entier64();
        g.TypePiece = financier::TexteRogne(*q, QStringLiteral("TYPE_PIECE"));
        g.NumeroPiece = financier::TexteRogne(*q, QStringLiteral("NUMERO_PIECE"));
        g.DatePiece = q->Champ("DATE_PIECE").Date().SansHeure();
        g.DateEcheance = q->Champ("DATE_ECHEANCE").Date().SansHeure();
        g.Montant = q->Champ("MONTANT").Devise();
        g.Regle = q->Champ("REGLE").Devise();
        g.Reste = q->Champ("RESTE").Devise();
        g.Retard = q->Champ("RETARD").Entier();
        g.Niveau = q->Champ("NIVEAU").Entier();
        g.Declenche = q->Champ("DECLENCHE").Booleen();
        r.append(g);
    }
    return r;
}

// Works out one customer's letter for a day and writes nothing. The resulting Niveau is the
// highest level triggered, and 0 means no letter is due. The levels come in as a parameter so that
// a run over many customers reads them once; without any level, the amounts stay at zero.
TxRelance CalculerAvec(const QVector<TxNiveauRelance>& niveaux, int32_t idTiers, DateHeure jour)
{
    TxRelance r;
    r.IdTiers = idTiers;
    r.Etat = QStringLiteral("PREPAREE");
    if (niveaux.isEmpty())
        return r;
    Monnaie credits;
    // The customer's instalments lead, by their customer's index, each
    // meeting its document by its key: the outer join keeps that order
    // whatever the index statistics say (every instalment has its document).
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT E.ID_ECHEANCE, E.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.DATE_PIECE, E.DATE_ECHEANCE, E.MONTANT, E.REGLE, "
        "E.LITIGE, E.NIVEAU_RELANCE, E.RELANCEE_LE FROM PIECES_VENTE_ECHEANCES E LEFT JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
        "WHERE E.ID_TIERS = ? AND E.MONTANT <> E.REGLE AND P.SUR_RELEVE IS NOT TRUE "
        "ORDER BY E.DATE_ECHEANCE, E.ID_ECHEANCE"));
    q->Lier(0, idTiers);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const Monnaie montant = q->Champ("MONTANT").Devise();
        const Monnaie regle = q->Champ("REGLE").Devise();
        const Monnaie reste = montant - regle;
        // Tested before the due date and the dispute flag, so a credit counts whatever those say.
        // With MONTANT -80 and REGLE -30 the remainder is -50, and subtracting it adds 50 to the
        // credits.
        if (montant < Monnaie()) {
            // A credit note's instalment is a credit, never a line.
            credits -= reste;
            continue;
        }
        const DateHeure echeance = q->Champ("DATE_ECHEANCE").Date().SansHeure();
        // An instalment due on the day itself is not late yet. Disputed ones stay out of both the
        // lines and the amount.
        if (echeance.EstVide() || !(echeance < jour) || q->Champ("LITIGE").Booleen())
            continue;
        TxLigneRelance g;
        g.IdEcheance = q->Champ("ID_ECHEANCE").Entier64();
        g.IdPiece = q->Champ("ID_PIECE").Entier64();
        g.TypePiece = financier::TexteRogne(*q, QStringLiteral("TYPE_PIECE"));
        g.NumeroPiece = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
        g.DatePiece = q->Champ("DATE_PIECE").Date().SansHeure();
        g.DateEcheance = echeance;
        g.Montant = montant;
        g.Regle = regle;
        g.Reste = reste;
        g.Retard = int32_t(jour - echeance);
        const int32_t actuel = q->Champ("NIVEAU_RELANCE").Entier();
        int32_t suivant = 0;
        int32_t delai = 0;
        // Gives the level after the current one and the days to wait for it; a result below 1 is
        // treated as no further level.
        TxNiveauxRelance::NiveauSuivant(niveaux, actuel, suivant, delai);
        const DateHeure relancee = q->Champ("RELANCEE_LE").Date().SansHeure();
        // The wait runs from the due date for a first reminder and from the last reminder
        // afterwards. A level without a reminder date falls back to the due date.
        const DateHeure reference = actuel != 0 && !relancee.EstVide() ? relancee : echeance;
        // Due on 1 March with a wait of 10 days, the line triggers from 11 March. If reminded that
        // day and the next wait is 15 days, it triggers again from 26 March.
        g.Declenche = suivant >= 1 && !(jour < reference + delai);
        // A line still waiting keeps its current level but stays in the letter, and its remainder
        // counts in the amount.
        g.Niveau = g.Declenche ? suivant : actuel;
        r.Montant += reste;
        // Only triggered lines set the letter's level: a line waiting at level 3 does not raise a
        // letter triggered at level 1.
        if (g.Declenche && g.Niveau > r.Niveau)
            r.Niveau = g.Niveau;
        r.Lignes.append(g);
    }
    q.reset();
    const Monnaie credit = TxReglements::Credit(idTiers);
    // A negative credit counts as zero, so it never adds to the debt: 50 of credit notes with a
    // credit of 20 deduct 70, with -20 they deduct 50.
    r.ADeduire = credits + (credit > Monnaie() ? credit : Monnaie());
    // When the deductions cover what is overdue, level 0 makes Prochaine and Preparer pass over
    // the customer, even if lines were triggered.
    if (r.NetARegler().EstNul())
        r.Niveau = 0;
    for (const TxNiveauRelance& n : niveaux)
        if (n.Niveau == r.Niveau)
            r.LibelleNiveau = n.Libelle;
    return r;
}

} // namespace

bool TxRelance::EstEnvoyee() const { return Etat.compare(QLatin1String("ENVOYEE"), Qt::CaseInsensitive) == 0; }

// Never negative: 100 owed with 120 to deduct gives 0, not -20.
Monnaie TxRelance::NetARegler() const
{
    const Monnaie net = Montant - ADeduire;
    return net < Monnaie() ? Monnaie() : net;
}

// Calculates a letter without storing it. An empty date means today, and a time of day is dropped
// because the rules compare whole days.
TxRelance TxRelances::Calculer(int32_t idTiers, DateHeure date)
{
    return CalculerAvec(TxNiveauxRelance::Liste(true), idTiers, date.EstVide() ? DateHeure::Aujourdhui() : date.SansHeure());
}

namespace {

// The customers a run at that day looks at: an overdue, undisputed
// instalment still owed, the customer not kept out of dunning. Only the
// instalments still owed are read (A_REGLER and its index, never the
// ten years paid), each leading to its document and its customer.
QVector<int32_t> ClientsARelancer(DateHeure jour)
{
    QVector<int32_t> clients;
    // This is a first sieve that knows neither waiting times nor credits, so a customer found here
    // may still come out at level 0. IS NOT TRUE also lets nulls through, which keeps customers
    // without a TIERS_CLIENT row.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT DISTINCT E.ID_TIERS FROM PIECES_VENTE_ECHEANCES E LEFT JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
        "LEFT JOIN TIERS_CLIENT C ON C.ID_TIERS = E.ID_TIERS "
        "WHERE E.A_REGLER = TRUE AND E.DATE_ECHEANCE < ? AND E.MONTANT > E.REGLE AND E.MONTANT > 0 AND E.LITIGE IS NOT TRUE "
        "AND C.EXCLURE_RELANCES IS NOT TRUE AND P.SUR_RELEVE IS NOT TRUE ORDER BY E.ID_TIERS"));
    q->Lier(0, financier::DateSql(jour));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        clients.append(q->Champ(0).Entier());
    return clients;
}

} // namespace

// Finds the first customer, by ascending id, for whom a letter is due and stops there. It stores
// nothing, takes no account of existing drafts, and returns a default letter when nobody is due.
TxRelance TxRelances::Prochaine(DateHeure date)
{
    const DateHeure jour = date.EstVide() ? DateHeure::Aujourdhui() : date.SansHeure();
    const QVector<TxNiveauRelance> niveaux = TxNiveauxRelance::Liste(true);
    for (int32_t idTiers : ClientsARelancer(jour))
        if (const TxRelance r = CalculerAvec(niveaux, idTiers, jour); r.Niveau != 0)
            return r;
    return {};
}

// Considers drafts and sent letters alike, and gives 0 when there are none. The id separates
// letters prepared at the same moment.
qint64 TxRelances::Derniere()
{
    return Connexion().ScalaireInt64(
        QStringLiteral("SELECT FIRST 1 ID_RELANCE FROM RELANCES_CLIENTS ORDER BY PREPAREE_LE DESC, ID_RELANCE DESC"), {}, 0);
}

// Replaces the existing drafts with a new run and returns the number of letters created. Sent
// letters are left alone.
int TxRelances::Preparer(DateHeure date)
{
    const DateHeure jour = date.EstVide() ? DateHeure::Aujourdhui() : date.SansHeure();
    const QVector<TxNiveauRelance> niveaux = TxNiveauxRelance::Liste(true);
    const QVector<int32_t> clients = ClientsARelancer(jour);
    int nb = 0;
    // The create right also covers the removal of the old drafts below.
    const TxDroitNomme droit(CleRelances, dCreer);
    Connexion().DansTransaction([&] {
        // Drafts are snapshots of an earlier day. Clearing them in the same transaction as the
        // inserts means the old run goes only if the new one is stored.
        Connexion().Executer(QStringLiteral("DELETE FROM RELANCES_CLIENTS WHERE ETAT = 'PREPAREE'"));
        for (int32_t idTiers : clients) {
            const TxRelance r = CalculerAvec(niveaux, idTiers, jour);
            if (r.Niveau == 0)
                continue;
            // RETURNING hands back the new id, which the lines need as their parent.
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO RELANCES_CLIENTS (ID_TIERS, NIVEAU, ETAT, MONTANT, A_DEDUIRE) "
                                                        "VALUES (?, ?, 'PREPAREE', ?, ?) RETURNING ID_RELANCE"));
            q->LierPositions({idTiers, r.Niveau, QVariant::fromValue(r.Montant), QVariant::fromValue(r.ADeduire)});
            q->Executer();
            const qint64 id = q->Champ(0).Entier64();
            q.reset();
            // Prepared once per letter, then run again for each line with new values.
            auto l = Connexion().Requete(QStringLiteral(
                "INSERT INTO RELANCES_CLIENTS_LIGNES (ID_RELANCE, ID_ECHEANCE, ID_PIECE, TYPE_PIECE, NUMERO_PIECE, DATE_PIECE, "
                "DATE_ECHEANCE, MONTANT, REGLE, RESTE, RETARD, NIVEAU, DECLENCHE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const TxLigneRelance& g : r.Lignes) {
                l->LierPositions({Id64(id), Id64(g.IdEcheance), Id64(g.IdPiece), TexteOuNull(g.TypePiece), TexteOuNull(g.NumeroPiece),
                                  financier::DateSql(g.DatePiece), financier::DateSql(g.DateEcheance), QVariant::fromValue(g.Montant),
                                  QVariant::fromValue(g.Regle), QVariant::fromValue(g.Reste),
                                  std::min(g.Retard, RetardMax), g.Niveau, g.Declenche});
                l->Executer();
            }
            ++nb;
        }
    });
    return nb;
}

// Reads a letter with its lines. An id held by a caller can vanish, since each Preparer deletes
// every draft; hence the advice in the message.
TxRelance TxRelances::Lire(qint64 id)
{
    auto q = Connexion().Requete(SqlRelances.arg(NomTiers) + QStringLiteral("WHERE R.ID_RELANCE = ?"));
    q->Lier(0, Id64(id));
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette relance n'existe plus : préparez de nouveau.")));
    TxRelance r = RelanceDeRequete(*q);
    q.reset();
    r.Lignes = LignesDe(id);
    return r;
}

// The customer's history, latest sending first. The letters come without their lines; Lire gives
// those.
QVector<TxRelance> TxRelances::Envoyees(int32_t idTiers)
{
    QVector<TxRelance> r;
    auto q = Connexion().Requete(SqlRelances.arg(NomTiers)
                                 + QStringLiteral("WHERE R.ID_TIERS = ? AND R.ETAT = 'ENVOYEE' ORDER BY R.ENVOYEE_LE DESC, "
                                                  "R.ID_RELANCE DESC"));
    q->Lier(0, idTiers);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(RelanceDeRequete(*q));
    return r;
}

// Returns an empty text when each line still matches its instalment, otherwise a sentence about
// the first mismatch. Per line it checks that the instalment exists, that its remainder is
// unchanged and that it is not disputed.
QString TxRelances::Verifier(qint64 id)
{
    const TxRelance r = Lire(id);
    for (const TxLigneRelance& g : r.Lignes) {
        const QString type = TxPiecesVente::LibelleType(g.TypePiece);
        auto q = Connexion().Requete(
            QStringLiteral("SELECT MONTANT - REGLE AS RESTE, LITIGE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"));
        q->Lier(0, Id64(g.IdEcheance));
        if (!q->Ouvrir())
            return Format(Traduire(QStringLiteral("L'échéance de %s %s n'existe plus.")), {type, g.NumeroPiece});
        const Monnaie reste = q->Champ("RESTE").Devise();
        const bool litige = q->Champ("LITIGE").Booleen();
        // Any change counts, up or down: if the letter says 100 and 40 has been paid since, the
        // message quotes 60 against 100.
        if (reste != g.Reste)
            return Format(Traduire(QStringLiteral("%s %s : il en reste %s, la relance dit %s.")),
                          {type, g.NumeroPiece, FormaterDecimales(reste, 2), FormaterDecimales(g.Reste, 2)});
        if (litige)
            return Format(Traduire(QStringLiteral("%s %s est passée en litige.")), {type, g.NumeroPiece});
    }
    return {};
}

// Records that a letter has gone out, with its PDF; the sending itself is not done here. The
// letter, its state and the levels of its instalments change in one transaction.
void TxRelances::MarquerEnvoyee(qint64 id, const QString& moyen, const QString& destinataire, const QString& objet,
                                const QByteArray& pdf)
{
    // Compared exactly, so lower case is refused here although LibelleMoyen accepts it.
    if (moyen != u"COURRIEL" && moyen != u"COURRIER")
        throw EZov(Traduire(QStringLiteral("Une relance part par courriel ou par courrier.")));
    const TxDroitNomme droit(CleRelances, dModifier);
    Connexion().DansTransaction([&] {
        const TxRelance r = Lire(id);
        if (r.EstEnvoyee())
            throw EZov(Traduire(QStringLiteral("Cette relance est déjà envoyée.")));
        // Run again at the last moment, because payments or disputes may have come in since the
        // letter was prepared.
        const QString ecart = Verifier(id);
        if (!ecart.isEmpty())
            throw EZov(ecart + u' ' + Traduire(QStringLiteral("Préparez de nouveau les relances.")));
        // Stays at 0 if the update meets a lock conflict, so that case ends in the same message as
        // a letter whose state has already changed.
        int n = 0;
        try {
            // The condition on ETAT makes the update itself decide: if the letter stopped being a
            // draft after it was read, no row matches. An empty PDF is stored as null.
            n = Connexion().Executer(QStringLiteral("UPDATE RELANCES_CLIENTS SET ETAT = 'ENVOYEE', ENVOYEE_LE = CURRENT_TIMESTAMP, "
                                                    "MOYEN = ?, DESTINATAIRE = ?, OBJET = ?, PDF = ? "
                                                    "WHERE ID_RELANCE = ? AND ETAT = 'PREPAREE'"),
                                     {moyen, TexteOuNull(Rogner(destinataire).left(LgDestinataire)),
                                      TexteOuNull(Rogner(objet).left(LgObjet)), pdf.isEmpty() ? QVariant() : QVariant(pdf), Id64(id)});
        } catch (const std::exception& e) {
            // Another workstation holds the letter (sending or deleting it).
            if (!EstConflitVerrou(e))
                throw;
        }
        if (n != 1)
            throw EZov(Traduire(QStringLiteral("Cette relance a été envoyée ou supprimée par un autre poste.")));
        // Lines that did not trigger keep their level and date, so their own wait goes on
        // undisturbed. The date written is the day of sending, not of preparation, and the next
        // wait counts from it.
        for (const TxLigneRelance& g : r.Lignes)
            if (g.Declenche)
                Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET NIVEAU_RELANCE = ?, RELANCEE_LE = CURRENT_DATE "
                                                    "WHERE ID_ECHEANCE = ?"),
                                     {g.Niveau, Id64(g.IdEcheance)});
    });
}

// Only drafts can be deleted. The state is tested for the message and repeated in the DELETE,
// which spares a letter sent in between.
void TxRelances::Supprimer(qint64 id)
{
    const TxDroitNomme droit(CleRelances, dSupprimer);
    Connexion().DansTransaction([&] {
        const TxRelance r = Lire(id);
        if (r.EstEnvoyee())
            throw EZov(Traduire(QStringLiteral("Une relance envoyée ne se supprime pas : elle reste dans l'historique du client.")));
        Connexion().Executer(QStringLiteral("DELETE FROM RELANCES_CLIENTS WHERE ID_RELANCE = ? AND ETAT = 'PREPAREE'"), {Id64(id)});
    });
}

// Empty both when the letter is gone and when it holds no document, as with a draft, since the PDF
// is written on sending.
QByteArray TxRelances::Pdf(qint64 id)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT PDF FROM RELANCES_CLIENTS WHERE ID_RELANCE = ?"));
    q->Lier(0, Id64(id));
    if (!q->Ouvrir() || q->Champ(0).EstNull())
        return {};
    return q->Champ(0).Octets();
}

// An unknown value comes back as it is, so that the screen still shows something.
QString TxRelances::LibelleMoyen(const QString& moyen)
{
    if (moyen.compare(QLatin1String("COURRIEL"), Qt::CaseInsensitive) == 0)
        return Traduire(QStringLiteral("Courriel"));
    if (moyen.compare(QLatin1String("COURRIER"), Qt::CaseInsensitive) == 0)
        return Traduire(QStringLiteral("Courrier"));
    return moyen;
}

// Only "PARTICULIER" counts as a private customer, in any case; an empty status therefore counts
// as professional.
bool TxRelances::EstProfessionnel(int32_t idTiers)
{
    const QString statut = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT STATUT FROM TIERS WHERE ID_TIERS = ?"), {idTiers}, {}));
    return statut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) != 0;
}

// Finds the address for the customer's letters: first that of the contact an invoice would be
// billed to, then that of an active contact. The result may be empty.
QString TxRelances::CourrielClient(int32_t idTiers)
{
    if (idTiers <= 0)
        return {};
    // A new invoice is prepared in memory just to learn which billing contact it would get; it is
    // not saved.
    const TxPieceVente piece = TxPiecesVente::NouvellePourClient(idTiers, QStringLiteral("FACCLI"));
    QString courriel;
    if (piece.Facturation.IdContact > 0)
        courriel = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT EMAIL FROM TIERS_CONTACTS WHERE ID_CONTACT = ?"),
                                                     {piece.Facturation.IdContact}, {}));
    // Takes the lowest contact id among active contacts with an address. In Firebird, the + 0
    // keeps the ID_CONTACT index from being used for the sort.
    if (courriel.isEmpty())
        courriel = Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT FIRST 1 EMAIL FROM TIERS_CONTACTS WHERE ID_TIERS = ? AND ACTIF AND EMAIL IS NOT NULL "
                           "AND TRIM(EMAIL) <> '' ORDER BY ID_CONTACT + 0"),
            {idTiers}, {}));
    return courriel;
}

// Lists the overdue invoices that can still bear the indemnity, one entry per invoice however many
// instalments are late. Private customers get an empty list.
QVector<TxIndemniteProposee> TxRelances::IndemnitesProposees(int32_t idTiers, DateHeure date)
{
    QVector<TxIndemniteProposee> r;
    if (idTiers <= 0 || !EstProfessionnel(idTiers))
        return r;
    const DateHeure jour = date.EstVide() ? DateHeure::Aujourdhui() : date.SansHeure();
    // Only late instalments enter the group: 50 due on 1 March, 50 on 1 April and 50 not yet due
    // give one entry dated 1 March with 100 remaining. The first NOT EXISTS drops invoices already
    // charged, the second drops the indemnity invoices themselves. The order is by earliest due
    // date, then document id.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT P.ID_PIECE, P.NUMERO, P.DATE_PIECE, MIN(E.DATE_ECHEANCE) AS ECHEANCE, SUM(E.MONTANT - E.REGLE) AS RESTE "
        "FROM PIECES_VENTE P JOIN PIECES_VENTE_ECHEANCES E ON E.ID_PIECE = P.ID_PIECE "
        "WHERE E.ID_TIERS = ? AND P.TYPE_PIECE = 'FACCLI' AND P.SUR_RELEVE IS NOT TRUE "
        "AND E.MONTANT > E.REGLE AND E.DATE_ECHEANCE < ? AND E.LITIGE IS NOT TRUE "
        "AND NOT EXISTS (SELECT 1 FROM PIECES_VENTE_ECHEANCES X WHERE X.ID_PIECE = P.ID_PIECE AND X.ID_PIECE_INDEMNITE IS NOT NULL) "
        "AND NOT EXISTS (SELECT 1 FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE "
        "AND L.REFERENCE = 'INDEMNITE-RECOUVREMENT') "
        "GROUP BY P.ID_PIECE, P.NUMERO, P.DATE_PIECE ORDER BY 4, 1"));
    q->LierPositions({idTiers, financier::DateSql(jour)});
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxIndemniteProposee p;
        p.IdPiece = q->Champ("ID_PIECE").Entier64();
        p.NumeroPiece = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
        p.DatePiece = q->Champ("DATE_PIECE").Date().SansHeure();
        p.DateEcheance = q->Champ("ECHEANCE").Date().SansHeure();
        p.Reste = q->Champ("RESTE").Devise();
        // Counted from the earliest late instalment of the invoice.
        p.Retard = int32_t(jour - p.DateEcheance);
        r.append(p);
    }
    return r;
}

// Prefers the code "HC" when it is active, otherwise the first active code of category O with a
// zero rate. It throws when there is neither, so no indemnity invoice is built without such a
// code.
QString TxRelances::CodeTvaHorsChamp()
{
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = 'HC' AND ACTIF IS TRUE"), {}, 0) > 0)
        return QStringLiteral("HC");
    const QString code = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM TVA WHERE ACTIF IS TRUE AND CATEGORIE_NORME = 'O' AND TAUX = 0 ORDER BY CODE"), {}, {}));
    if (code.isEmpty())
        throw EZov(Traduire(QStringLiteral("Aucun code de TVA hors champ (catégorie O, taux nul) n'est actif : "
                                           "l'indemnité de recouvrement ne se facture pas sans lui.")));
    return code;
}

// Builds the indemnity invoice in memory, one line per chosen invoice, and saves nothing. A single
// unsuitable choice refuses the whole request.
TxPieceVente TxRelances::FactureIndemnite(int32_t idTiers, const QVector<qint64>& idsPieces)
{
    if (idsPieces.isEmpty())
        throw EZov(Traduire(QStringLiteral("Choisissez au moins une facture.")));
    if (!EstProfessionnel(idTiers))
        throw EZov(Traduire(QStringLiteral("L'indemnité de recouvrement ne se facture qu'entre professionnels : ce client est un particulier.")));
    // Worked out again for today instead of trusting the ids received, so an invoice paid,
    // disputed or charged since the user's choice is refused.
    const QVector<TxIndemniteProposee> proposees = IndemnitesProposees(idTiers, {});
    const QString code = CodeTvaHorsChamp();
    TxPieceVente f = TxPiecesVente::NouvellePourClient(idTiers, QStringLiteral("FACCLI"));
    f.DatePiece = TxPiecesVente::MaintenantPieces().SansHeure();
    f.Objet = Traduire(QStringLiteral("Indemnité forfaitaire pour frais de recouvrement"));
    // The new document may come with the customer's usual terms. Discounts, carriage, fees,
    // deposit and free lines are cleared so that the total is the indemnity alone.
    f.RemisePied = 0;
    f.RemisePiedMontant = Monnaie();
    f.EscomptePied = 0;
    f.PortHt = Monnaie();
    f.FraisHt = Monnaie();
    f.Acompte = Monnaie();
    f.AcompteTaux = 0;
    for (TxLigneLibre& l : f.Libres)
        l = TxLigneLibre();
    f.Lignes.clear();
    QVector<qint64> pris;
    for (qint64 id : idsPieces) {
        const auto it = std::find_if(proposees.cbegin(), proposees.cend(), [&](const TxIndemniteProposee& p) { return p.IdPiece == id; });
        // Twice in the list would charge one invoice twice.
        if (it == proposees.cend() || pris.contains(id)) {
            // An empty label is taken to mean that the document is gone, which deserves a
            // different message from an invoice that does not qualify.
            const QString facture = LibellePiece(id);
            if (facture.isEmpty())
                throw EZov(Traduire(QStringLiteral("Une des factures choisies n'existe plus.")));
            throw EZov(Format(Traduire(QStringLiteral("%s n'est pas échue, est en litige, ou a déjà porté son indemnité.")),
                              {Capitaliser(facture)}));
        }
        pris.append(id);
        TxLigneVente l;
        // The id has just been added to pris, so line numbers start at 1 and follow the order of
        // the choice.
        l.Ordre = int32_t(pris.size());
        l.TypeLigne = QStringLiteral("ARTICLE");
        l.Reference = QStringLiteral("INDEMNITE-RECOUVREMENT");
        l.Libelle = Format(Traduire(QStringLiteral("Indemnité forfaitaire pour frais de recouvrement, facture %s du %s")),
                           {it->NumeroPiece, it->DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy"))});
        l.Quantite = 1;
        // The amount is fixed per invoice, whatever remains due on it: three invoices give 3 × 40
        // = 120, with no tax added as the rate is 0.
        l.PrixUnitaireHt = Monnaie::DepuisEntier(40);
        l.CodeTva = code;
        l.TauxTva = 0;
        f.Lignes.append(l);
    }
    // Comes last, since the totals depend on the lines and on the terms cleared above.
    f.CalculerTotaux();
    return f;
}

// Saves the indemnity invoice and marks the invoices it covers in one transaction, so that none is
// marked without the invoice existing, nor charged without being marked. Returns the id of the new
// invoice.
qint64 TxRelances::FacturerIndemnite(int32_t idTiers, const QVector<qint64>& idsPieces)
{
    // Done before the transaction opens: an empty list, a duplicate or an unsuitable invoice
    // throws before anything is written.
    TxPieceVente facture = FactureIndemnite(idTiers, idsPieces);
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        id = TxPiecesVente::EnregistrerValide(facture);
        // Marks every instalment of each invoice, paid or not yet due included.
        // IndemnitesProposees then leaves the whole invoice out as soon as it finds one mark.
        auto q = Connexion().Requete(
            QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET ID_PIECE_INDEMNITE = ? WHERE ID_PIECE = ?"));
        for (const qint64 idPiece : idsPieces) {
            q->LierPositions({id, idPiece});
            q->Executer();
        }
    });
    return id;
}

} // namespace zov
