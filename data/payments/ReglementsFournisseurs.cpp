/*
 * Stores what is paid to suppliers and which instalments of purchase documents each payment
 * covers. A payment enters through Enregistrer, which checks the record alone, then inside a
 * transaction checks it against the database, numbers and inserts it and writes its allocations;
 * the steps in the financier namespace are shared by the other gestures. A payment stays open to
 * change until FIGE_LE is set by Figer; after that Modifier, Supprimer and Desaffecter refuse it
 * and Annuler adds a reversing payment instead. The gestures reread the stored payment inside
 * their transaction before judging it, so a stale record on screen does not decide. Amounts are
 * signed throughout: a payment is positive, a refund from the supplier negative.
 */
#include "data/payments/ReglementsFournisseurs.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/ValeursSql.h"
#include "data/payments/EtapesReglements.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "data/reference/Compteurs.h"

#include <QSet>

namespace zov {

namespace {

// The common head of the readings of a payment, ending in a space so that a WHERE clause on alias
// R can be appended. Neither the cancelled state nor the allocated total is a column of the
// payment: NB_ANNULE counts the rows whose ID_ANNULE points at it, and AFFECTE sums its
// allocations, 0 when it has none.
const QString SqlReglements = QStringLiteral(
    "SELECT R.ID_REGLEMENT, R.NUMERO, R.NATURE, R.ID_TIERS, R.DATE_REGLEMENT, R.MONTANT, R.MODE_REGLEMENT, R.MOYEN_NORME, "
    "R.MOYEN, R.REFERENCE, R.ID_BANQUE, R.ID_ANNULE, R.MOTIF, R.ID_PIECE, R.NOTE, R.CREE_LE, R.FIGE_LE, R.GESTE_FIGE, "
    "(SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) AS NB_ANNULE, "
    "(SELECT COALESCE(SUM(A.MONTANT), 0) FROM REGLEMENTS_FOU_AFFECTATIONS A WHERE A.ID_REGLEMENT = R.ID_REGLEMENT) AS AFFECTE "
    "FROM REGLEMENTS_FOURNISSEURS R ");

// SQL text, not a bound value: it is concatenated into the INSERT statements, so that the server
// itself takes the user from the session's context variable. The variable is NULL in a session
// that has not set it, and so is the cast.
const QString UtilisateurSql = QStringLiteral("CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER)");

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Turns the empty record that Lire gives for an unknown id into an error. The gestures call it
// inside their transaction, so the state they test is the one read there and not the one the
// caller had.
TxReglement Exiger(qint64 id)
{
    TxReglement r = TxReglementsFournisseurs::Lire(id);
    if (!r.Existant)
        throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
    return r;
}

} // namespace

namespace financier {

// Checks the allocations against the stored instalments and returns their signed sum, zero for an
// empty list. With 100 on an invoice and -20 on a credit note the sum is 80. Nothing is written
// here, so the caller must run it in the transaction that then writes the allocations.
Monnaie ControlerPosesFournisseur(int32_t idFournisseur, const QVector<TxPose>& poses)
{
    Monnaie somme;
    QSet<qint64> vues;
    for (const TxPose& p : poses) {
        if (p.Montant.EstNul())
            throw EZov(Traduire(QStringLiteral("Un montant posé sur une échéance ne peut pas être nul.")));
        // Each allocation is compared with the stored remainder on its own. Two of 60 on an
        // instalment with 100 left would both pass, and together settle 120; hence one per
        // instalment.
        if (vues.contains(p.IdEcheance))
            throw EZov(Traduire(QStringLiteral("Une échéance ne se pose qu'une fois par règlement.")));
        vues.insert(p.IdEcheance);
        const TxEcheance e = TxEcheancierFournisseurs::Lire(p.IdEcheance);
        if (e.Id <= 0)
            throw EZov(Traduire(QStringLiteral("Cette échéance n'existe plus.")));
        if (e.IdTiers != idFournisseur)
            throw EZov(Format(Traduire(QStringLiteral("L'échéance de %s n'est pas due à ce fournisseur.")),
                              {LibellePieceAchat(e.IdPiece)}));
        // The sign must be tested before the sizes, because the next test compares absolute
        // values: -30 against a remainder of 50 would pass there. The sign comes from the
        // instalment's full amount, which still has one when the remainder is zero.
        if (SigneMontant(p.Montant) != SigneMontant(e.Montant))
            throw EZov(Format(Traduire(QStringLiteral("Sur %s, le montant posé doit être du signe de l'échéance (%s).")),
                              {LibellePieceAchat(e.IdPiece), MontantEnTexte(e.Montant)}));
        // Equality is accepted, as it settles the instalment exactly. With 40 left, 40 passes and
        // 50 is refused; with -60 left on a credit note, -20 passes.
        if (AbsMontant(e.Reste()) < AbsMontant(p.Montant))
            throw EZov(Format(Traduire(QStringLiteral("Sur %s, il ne reste que %s à régler (%s demandés).")),
                              {LibellePieceAchat(e.IdPiece), MontantEnTexte(e.Reste()), MontantEnTexte(p.Montant)}));
        somme += p.Montant;
    }
    return somme;
}

// Keeps one row per payment and instalment by adding to the row already there: 30 now and 20 later
// on the same instalment make a single row of 50. Desaffecter relies on this to take back the
// whole allocation with one DELETE. The amounts are not checked here; ControlerPosesFournisseur
// must have run first, except where the caller allocates the remainder it has just read.
void EcrirePosesFournisseur(qint64 idReglement, const QVector<TxPose>& poses)
{
    for (const TxPose& p : poses) {
        const QString existante = Connexion().ScalaireChaine(
            QStringLiteral("SELECT ID_AFFECTATION FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT = ? AND ID_ECHEANCE = ?"),
            {Id64(idReglement), Id64(p.IdEcheance)}, {});
        // No row gives an empty text, which converts to 0, and that selects the INSERT below.
        const qint64 id = Rogner(existante).toLongLong();
        if (id <= 0)
            Connexion().Executer(QStringLiteral("INSERT INTO REGLEMENTS_FOU_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT, "
                                                "ID_UTILISATEUR) VALUES (?, ?, ?, ")
                                     + UtilisateurSql + u')',
                                 {Id64(idReglement), Id64(p.IdEcheance), QVariant::fromValue(p.Montant)});
        else
            Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_FOU_AFFECTATIONS SET MONTANT = MONTANT + ? WHERE ID_AFFECTATION = ?"),
                                 {QVariant::fromValue(p.Montant), Id64(id)});
    }
}

// Numbers and inserts the payment, then completes the record with the id and creation time the
// server returns. It does not check amounts or nature, which lets reversals and write-offs pass
// through it. The callers wrap it in a transaction together with the writing of the allocations or
// the freezing, so that a number is not taken for half a payment.
qint64 InsererReglementFournisseur(TxReglement& r)
{
    // Every numbered payment, whatever gesture makes it: the account still active.
    const TxDroitEnVigueur droit;
    r.Numero = TxCompteurs::NumeroSuivant(QStringLiteral("REGFOU"));
    auto q = Connexion().Requete(QStringLiteral(
        "INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MODE_REGLEMENT, MOYEN_NORME, "
        "MOYEN, REFERENCE, ID_BANQUE, ID_ANNULE, MOTIF, ID_PIECE, NOTE, CLE_ENREGISTREMENT, ID_UTILISATEUR) VALUES (:N, :NAT, "
        ":T, :D, :M, :MODE, :MOYEN, :MP, :REF, :B, :ANN, :MOTIF, :P, :NOTE, :CLE, ")
        + UtilisateurSql + QStringLiteral(") RETURNING ID_REGLEMENT, CREE_LE"));
    q->Lier(QStringLiteral("N"), r.Numero);
    LierParametresReglement(*q, r);
    q->Lier(QStringLiteral("CLE"), TexteOuNull(r.CleEnregistrement));
    q->Executer();
    r.Id = q->Champ(0).Entier64();
    r.CreeLe = q->Champ(1).Date();
    r.Existant = true;
    // A new row has no FIGE_LE, so the record must not keep a validation date copied from
    // elsewhere.
    r.ValideLe = DateHeure();
    return r.Id;
}

// Tests and sets in one statement: the condition on FIGE_LE lets the first gesture win and keeps
// its date. False means either already frozen or no such row, which is why Figer checks existence
// beforehand.
bool FigerReglementFournisseur(qint64 id, const QString& geste)
{
    return Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_FOURNISSEURS SET FIGE_LE = CURRENT_TIMESTAMP, GESTE_FIGE = ? "
                                               "WHERE ID_REGLEMENT = ? AND FIGE_LE IS NULL"),
                                {geste, Id64(id)})
           == 1;
}

// Normalises the record in place and checks it without the database. Sign and nature must agree:
// 100 is a payment, -100 a refund, and a REPRISE may have either sign but not zero. Natures such
// as ECART or ANNULATION are refused here, so they cannot come in through Enregistrer or Modifier.
void ControlerSaisieReglementFournisseur(TxReglement& r)
{
    r.Nature = Rogner(r.Nature).toUpper();
    if (r.Nature.isEmpty())
        r.Nature = QStringLiteral("DECAISSEMENT");
    if (r.Nature != u"DECAISSEMENT" && r.Nature != u"REMBOURSEMENT" && r.Nature != u"REPRISE")
        throw EZov(Traduire(QStringLiteral("Seuls un paiement, un remboursement ou une reprise s'enregistrent ainsi.")));
    if (r.IdTiers <= 0)
        throw EZov(Traduire(QStringLiteral("Le règlement n'a pas de fournisseur.")));
    if (r.DateReglement.EstVide())
        throw EZov(Traduire(QStringLiteral("Le règlement n'a pas de date.")));
    r.DateReglement = Jour(r.DateReglement);
    if (r.Nature == u"DECAISSEMENT" && r.Montant <= Monnaie())
        throw EZov(Traduire(QStringLiteral("Un paiement est un montant positif.")));
    if (r.Nature == u"REMBOURSEMENT" && r.Montant >= Monnaie())
        throw EZov(Traduire(QStringLiteral("Un remboursement du fournisseur est un montant négatif : ce qu'il nous rend.")));
    if (r.Nature == u"REPRISE" && r.Montant.EstNul())
        throw EZov(Traduire(QStringLiteral("Une reprise porte un montant.")));
    // A payment entered by hand cancels nothing and gives no reason. Clearing both fields keeps a
    // copied record from marking another payment as cancelled through ID_ANNULE.
    r.IdAnnule = 0;
    r.Motif.clear();
    ExigerLongueursReglement(r);
}

// The checks that need stored data, to be run inside the saving transaction. The allocations come
// before ControlerSuiteReglement because it needs their sum. The record is passed by reference, so
// the caller must write it after this call and not before.
void ControlerReglementFournisseur(TxReglement& r, const QVector<TxPose>& poses)
{
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?"), {r.IdTiers}, 0) == 0)
        throw EZov(Traduire(QStringLiteral("Ce tiers n'existe plus.")));
    const Monnaie s = ControlerPosesFournisseur(r.IdTiers, poses);
    ControlerSuiteReglement(r, s);
}

} // namespace financier

// Builds a record in memory with today's date and the supplier's usual mode; no row or number
// exists until Enregistrer. An id of 0 or less skips the reading of the mode.
TxReglement TxReglementsFournisseurs::Nouveau(int32_t idFournisseur)
{
    TxReglement r;
    r.Nature = QStringLiteral("DECAISSEMENT");
    r.IdTiers = idFournisseur;
    r.DateReglement = DateHeure::Aujourdhui();
    if (idFournisseur > 0)
        r.ModeReglement = Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT MODE_REGLEMENT FROM TIERS_FOURNISSEUR WHERE ID_TIERS = ?"), {idFournisseur}, {}));
    // A supplier is never paid from a cash box by default.
    r.IdBanque = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_BANQUE FROM BANQUES WHERE ACTIF AND NOT CAISSE ORDER BY PAR_DEFAUT DESC, ID_BANQUE"), {}, 0);
    return r;
}

void TxReglementsFournisseurs::CompleterMoyen(TxReglement& r) { TxReglements::CompleterMoyen(r); }

// An unknown id is not an error here: the default record comes back, and callers must test
// Existant.
TxReglement TxReglementsFournisseurs::Lire(qint64 id)
{
    auto q = Connexion().Requete(SqlReglements + QStringLiteral("WHERE R.ID_REGLEMENT = ?"));
    q->Lier(0, Id64(id));
    if (!q->Ouvrir())
        return TxReglement();
    return ReglementFournisseurDeRequete(*q);
}

// Oldest payment first; the id settles the order of payments made on the same day, so the list is
// stable from one reading to the next.
QVector<TxReglement> TxReglementsFournisseurs::DuTiers(int32_t idFournisseur)
{
    QVector<TxReglement> r;
    auto q = Connexion().Requete(SqlReglements + QStringLiteral("WHERE R.ID_TIERS = ? ORDER BY R.DATE_REGLEMENT, R.ID_REGLEMENT"));
    q->Lier(0, idFournisseur);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(ReglementFournisseurDeRequete(*q));
    return r;
}

QVector<TxAffectation> TxReglementsFournisseurs::LireAffectations(const QString& sql, qint64 valeur)
{
    return TxReglements::LireAffectations(sql, valeur);
}

QVector<TxAffectation> TxReglementsFournisseurs::AffectationsDuReglement(qint64 id)
{
    // The "+ 0" makes the sort key an expression, so Firebird cannot walk the index of
    // ID_AFFECTATION to get the order. It is left to find the rows by the WHERE column and sort
    // those few.
    return LireAffectations(QStringLiteral("SELECT ID_AFFECTATION, ID_REGLEMENT, ID_ECHEANCE, MONTANT FROM "
                                           "REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT = ? ORDER BY ID_AFFECTATION + 0"),
                            id);
}

QVector<TxAffectation> TxReglementsFournisseurs::AffectationsDeLEcheance(qint64 idEcheance)
{
    // The same columns in the same order as for a payment, since both queries go through one
    // reader; the "+ 0" serves the same purpose as above.
    return LireAffectations(QStringLiteral("SELECT ID_AFFECTATION, ID_REGLEMENT, ID_ECHEANCE, MONTANT FROM "
                                           "REGLEMENTS_FOU_AFFECTATIONS WHERE ID_ECHEANCE = ? ORDER BY ID_AFFECTATION + 0"),
                            idEcheance);
}

// Works on a copy, so that a refusal or a failed save leaves the caller's record as it was:
// without id or number, and still not Existant. The lambda fills the copy, which replaces the
// record only at the end.
qint64 TxReglementsFournisseurs::Enregistrer(TxReglement& r, const QVector<TxPose>& poses)
{
    if (r.Existant)
        throw EZov(Traduire(QStringLiteral("Ce règlement est déjà enregistré : il se modifie.")));
    TxReglement n = r;
    financier::ControlerSaisieReglementFournisseur(n);
    // A key already given by the caller is kept. It goes into the row as well as to
    // EnregistrerAvecCle, along with the table and id column, so the row of this very save can be
    // recognised.
    if (n.CleEnregistrement.isEmpty())
        n.CleEnregistrement = NouvelleCleEnregistrement();
    EnregistrerAvecCle(Connexion(), {QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("ID_REGLEMENT"), n.CleEnregistrement},
                       [&] {
                           Connexion().DansTransaction([&] {
                               const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), dCreer);
                               // The order matters: the checks may complete the record before it
                               // is inserted, and the allocations need the id that the insertion
                               // sets.
                               financier::ControlerReglementFournisseur(n, poses);
                               financier::InsererReglementFournisseur(n);
                               financier::EcrirePosesFournisseur(n.Id, poses);
                           });
                       });
    // The key belongs to one save. Left in the record, it would be taken up again by the next
    // Modifier, which draws a new one only when the field is empty.
    n.CleEnregistrement.clear();
    Monnaie somme;
    for (const TxPose& p : poses)
        somme += p.Montant;
    // The allocated total is summed from the list just written instead of being read again: 70 and
    // 20 give 90.
    n.Affecte = somme;
    r = n;
    return r.Id;
}

// Replaces the stored payment and all its allocations; the list given is the complete new one, not
// an addition, and an empty list leaves the payment unallocated. The number is not among the
// updated columns, so it stays. The record is read again at the end and then holds what the
// database holds.
void TxReglementsFournisseurs::Modifier(TxReglement& r, const QVector<TxPose>& poses)
{
    if (!r.Existant || r.Id <= 0)
        throw EZov(Traduire(QStringLiteral("Ce règlement n'est pas encore enregistré.")));
    TxReglement n = r;
    financier::ControlerSaisieReglementFournisseur(n);
    if (n.CleEnregistrement.isEmpty())
        n.CleEnregistrement = NouvelleCleEnregistrement();
    EnregistrerAvecCle(Connexion(), {QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("ID_REGLEMENT"), n.CleEnregistrement},
                       [&] { Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), dModifier);
        // The stored row decides, not the caller's record: it may have been frozen or removed
        // since it was read. Its nature is tested too, because a write-off presented as
        // DECAISSEMENT would pass the checks on the new values.
        const TxReglement stocke = Lire(n.Id);
        if (!stocke.Existant)
            throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
        if (stocke.EstValide())
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est remis en banque ou transféré en comptabilité : il ne se "
                                                      "modifie plus, il s'annule puis se ressaisit.")),
                              {stocke.Numero}));
        if (stocke.Nature != u"DECAISSEMENT" && stocke.Nature != u"REMBOURSEMENT" && stocke.Nature != u"REPRISE")
            throw EZov(Traduire(QStringLiteral("Une compensation ou un écart ne se modifient pas : ils se suppriment et se refont.")));
        // The old allocations go before the checks, so that they do not count against the new
        // ones. If this payment covered all of an instalment of 100 and is now to cover 80, the
        // remainder would otherwise be 0 and the 80 refused.
        Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {Id64(n.Id)});
        financier::ControlerReglementFournisseur(n, poses);
        auto q = Connexion().Requete(QStringLiteral(
            "UPDATE REGLEMENTS_FOURNISSEURS SET NATURE = :NAT, ID_TIERS = :T, DATE_REGLEMENT = :D, MONTANT = :M, "
            "MODE_REGLEMENT = :MODE, MOYEN_NORME = :MOYEN, MOYEN = :MP, REFERENCE = :REF, ID_BANQUE = :B, ID_ANNULE = :ANN, "
            "MOTIF = :MOTIF, ID_PIECE = :P, NOTE = :NOTE, CLE_ENREGISTREMENT = :CLE WHERE ID_REGLEMENT = :ID AND FIGE_LE IS NULL"));
        financier::LierParametresReglement(*q, n);
        q->Lier(QStringLiteral("CLE"), n.CleEnregistrement);
        q->Lier(QStringLiteral("ID"), Id64(n.Id));
        // The WHERE clause repeats the test on FIGE_LE, for a payment frozen by another
        // workstation after the reading above. No row is then updated, and the exception stops the
        // change before the new allocations are written.
        if (q->Executer() != 1)
            throw EZov(Traduire(QStringLiteral("Ce règlement a été remis en banque par un autre poste : il ne se modifie plus.")));
        q.reset();
        financier::EcrirePosesFournisseur(n.Id, poses);
    }); });
    r = Lire(n.Id);
}

// Removes an open payment of whatever nature, which is also how a write-off is undone. The number
// counter is not touched here.
void TxReglementsFournisseurs::Supprimer(qint64 id)
{
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), dSupprimer);
        const TxReglement r = Exiger(id);
        if (r.EstValide())
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est remis en banque ou transféré en comptabilité : il ne se "
                                                      "supprime pas, il s'annule.")),
                              {r.Numero}));
        if (r.Annule)
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est annulé : il reste, avec son annulation.")), {r.Numero}));
        // Allocations first, so that none refers to a payment that is gone.
        Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {Id64(id)});
        Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_FOURNISSEURS WHERE ID_REGLEMENT = ?"), {Id64(id)});
    });
}

// Freezes the payments for a bank remittance or an accounting transfer and returns how many were
// open until then. With three ids of which one was already frozen, the result is 2. An id given
// twice counts once, since the second pass finds FIGE_LE set.
int TxReglementsFournisseurs::Figer(const QVector<qint64>& ids, const QString& geste)
{
    if (geste != u"VIREMENT" && geste != u"COMPTABILITE")
        throw EZov(Format(Traduire(QStringLiteral("Geste inconnu : %s.")), {geste}));
    int n = 0;
    Connexion().DansTransaction([&] {
        for (qint64 id : ids) {
            if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE ID_REGLEMENT = ?"),
                                           {Id64(id)}, 0)
                == 0)
                throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
            if (financier::FigerReglementFournisseur(id, geste))
                ++n;
            else if (geste == u"COMPTABILITE")
                Connexion().Executer(
                    QStringLiteral("UPDATE REGLEMENTS_FOURNISSEURS SET GESTE_FIGE = ? WHERE ID_REGLEMENT = ? AND GESTE_FIGE = 'VIREMENT'"),
                    {geste, Id64(id)});
        }
    });
    return n;
}

// Adds allocations to a stored payment, to those it has. A frozen payment is accepted, since its
// amount and bank do not change; this is how money paid in advance is set against a later invoice.
// An empty list returns at once.
void TxReglementsFournisseurs::Affecter(qint64 idReglement, const QVector<TxPose>& poses)
{
    if (poses.isEmpty())
        return;
    Connexion().DansTransaction([&] {
        // What the payment pays changes: the account still active.
        const TxDroitEnVigueur droit;
        const TxReglement r = Exiger(idReglement);
        if (r.Nature != u"DECAISSEMENT" && r.Nature != u"REMBOURSEMENT")
            throw EZov(Traduire(QStringLiteral("Seul un paiement ou un remboursement se pose sur des échéances après coup.")));
        if (r.Annule)
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est annulé.")), {r.Numero}));
        const Monnaie p = financier::ControlerPosesFournisseur(r.IdTiers, poses);
        // Takes the payment's amount, what it already covers and what is being added, for instance
        // 100, 70 and 30. Without this, only the instalments' remainders would limit the
        // allocations.
        financier::ControlerApport(r.Montant, r.Affecte, p);
        financier::EcrirePosesFournisseur(r.Id, poses);
    });
}

// Takes back the whole allocation on one instalment; the payment keeps its amount, so the sum
// taken back joins the supplier's credit.
void TxReglementsFournisseurs::Desaffecter(qint64 idReglement, qint64 idEcheance)
{
    Connexion().DansTransaction([&] {
        // What the payment pays changes: the account still active.
        const TxDroitEnVigueur droit;
        const TxReglement r = Exiger(idReglement);
        if (r.EstValide())
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est remis en banque ou transféré : il ne retire pas ce qu'il "
                                                      "a posé, il s'annule.")),
                              {r.Numero}));
        if (r.Nature != u"DECAISSEMENT" && r.Nature != u"REMBOURSEMENT" && r.Nature != u"REPRISE")
            throw EZov(Traduire(QStringLiteral("Une compensation ou un écart ne se défont pas : ils se suppriment.")));
        // The DELETE doubles as the test: no row removed means the payment was not set against
        // this instalment.
        if (Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT = ? AND ID_ECHEANCE = ?"),
                                 {Id64(idReglement), Id64(idEcheance)})
            == 0)
            throw EZov(Traduire(QStringLiteral("Ce règlement n'est pas posé sur cette échéance.")));
    });
}

// Cancels a frozen payment by a second, numbered one, whose id is returned; the first keeps its
// row and number. An open payment is refused, as it can still be changed or deleted.
qint64 TxReglementsFournisseurs::Annuler(qint64 idReglement, const QString& motif, DateHeure date)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), dSupprimer);
        const TxReglement r = Exiger(idReglement);
        if (r.Nature == u"ANNULATION")
            throw EZov(Traduire(QStringLiteral("Une annulation ne s'annule pas : le règlement se ressaisit.")));
        if (r.Annule)
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est déjà annulé.")), {r.Numero}));
        if (!r.EstValide())
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s n'est ni remis en banque ni transféré : il se modifie ou se "
                                                      "supprime.")),
                              {r.Numero}));
        // The instalments are owed again once the allocations are gone. The reversal gets none of
        // its own.
        Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {Id64(r.Id)});
        TxReglement a = financier::ReglementAnnulant(r, date, motif);
        id = financier::InsererReglementFournisseur(a);
        // Frozen at once, so that the reversal can be neither changed nor deleted, which would
        // bring the cancelled payment back to life. The result is not needed, the row having just
        // been inserted.
        financier::FigerReglementFournisseur(id, QStringLiteral("ANNULATION"));
    });
    return id;
}

// Settles a small remainder with a payment of nature ECART for exactly that amount. It calls the
// insertion directly because Enregistrer refuses this nature and clears the reason. The payment is
// left open, so Supprimer can undo it.
qint64 TxReglementsFournisseurs::SolderEnEcart(qint64 idEcheance)
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        const TxEcheance e = TxEcheancierFournisseurs::Lire(idEcheance);
        if (e.Id <= 0)
            throw EZov(Traduire(QStringLiteral("Cette échéance n'existe plus.")));
        if (e.Soldee())
            throw EZov(Traduire(QStringLiteral("Cette échéance est déjà soldée.")));
        const Monnaie seuil = TxReglements::SeuilEcart();
        // The absolute value lets a remainder on either side pass: with a threshold of 0.05, both
        // 0.03 and -0.03 are accepted, and 0.06 is not. The threshold is the one used for
        // customers.
        if (financier::AbsMontant(e.Reste()) > seuil)
            throw EZov(Format(Traduire(QStringLiteral("Le reste (%s) dépasse l'écart de règlement admis par le dossier (%s).")),
                              {MontantEnTexte(e.Reste()), MontantEnTexte(seuil)}));
        TxReglement r;
        r.Nature = QStringLiteral("ECART");
        r.IdTiers = e.IdTiers;
        r.DateReglement = DateHeure::Aujourdhui();
        r.Montant = e.Reste();
        r.Motif = Format(Traduire(QStringLiteral("Écart de règlement sur %s")), {LibellePieceAchat(e.IdPiece)}).Texte().left(250);
        id = financier::InsererReglementFournisseur(r);
        financier::EcrirePosesFournisseur(id, {TxPose::De(e.Id, e.Reste())});
    });
    return id;
}

// Settles old instalments with one REPRISE per supplier and returns the number of payments, not of
// instalments. Repeated, unknown and already settled ids are passed over without error, so a wide
// selection can be given.
int TxReglementsFournisseurs::SolderHistorique(const QVector<qint64>& idsEcheances)
{
    if (idsEcheances.isEmpty())
        return 0;
    int n = 0;
    Connexion().DansTransaction([&] {
        // A QHash has no order of its own, so this list keeps the suppliers as first met, and the
        // payments are numbered in that order. Instalments of suppliers 7, 3 and 7 give two
        // payments, the one for 7 first.
        QVector<int32_t> ordre;
        QHash<int32_t, QVector<TxPose>> groupes;
        QSet<qint64> vues;
        for (qint64 id : idsEcheances) {
            if (vues.contains(id))
                continue;
            vues.insert(id);
            const TxEcheance e = TxEcheancierFournisseurs::Lire(id);
            if (e.Id <= 0 || e.Soldee())
                continue;
            if (!groupes.contains(e.IdTiers))
                ordre.append(e.IdTiers);
            groupes[e.IdTiers].append(TxPose::De(e.Id, e.Reste()));
        }
        for (int32_t tiers : ordre) {
            Monnaie s;
            for (const TxPose& p : groupes[tiers])
                s += p.Montant;
            // Invoices and credit notes may cancel out, as 50 and -50 do. A REPRISE must carry an
            // amount, so such a supplier is left as it is and is not counted.
            if (s.EstNul())
                continue;
            TxReglement r;
            r.Nature = QStringLiteral("REPRISE");
            r.IdTiers = tiers;
            r.DateReglement = DateHeure::Aujourdhui();
            r.Montant = s;
            r.Note = Traduire(QStringLiteral("Payé avant la tenue des règlements fournisseurs dans Zov Rorade"));
            Enregistrer(r, groupes[tiers]);
            ++n;
        }
    });
    return n;
}

// Sums what each payment has not yet allocated: 100 with 60 allocated leaves 40, and a write-off,
// fully allocated, adds 0. A refund not yet allocated lowers the result, which can be negative.
Monnaie TxReglementsFournisseurs::Credit(int32_t idFournisseur)
{
    // As the customers' credit: the supplier's payments lead.
    return Connexion().ScalaireDevise(
        QStringLiteral("SELECT COALESCE(SUM(R.MONTANT - COALESCE((SELECT SUM(A.MONTANT) FROM REGLEMENTS_FOU_AFFECTATIONS A "
                       "WHERE A.ID_REGLEMENT = R.ID_REGLEMENT), 0)), 0) FROM REGLEMENTS_FOURNISSEURS R WHERE R.ID_TIERS = ?"),
        {idFournisseur}, Monnaie());
}

// A SQL expression for a list query, which must name the payments table R. The order of the cases
// matters: a cancelled payment keeps its VIREMENT or COMPTABILITE gesture, so cancellation is
// tested first. The translated labels go through LitteralSql because they become part of the SQL
// text.
QString TxReglementsFournisseurs::ExpressionEtat()
{
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM REGLEMENTS_FOURNISSEURS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) THEN ")
           + LitteralSql(Traduire(QStringLiteral("Annulé"))) + QStringLiteral(" WHEN R.GESTE_FIGE = 'VIREMENT' THEN ")
           + LitteralSql(Traduire(QStringLiteral("Remis en banque"))) + QStringLiteral(" WHEN R.GESTE_FIGE = 'COMPTABILITE' THEN ")
           + LitteralSql(Traduire(QStringLiteral("Transféré"))) + QStringLiteral(" WHEN R.GESTE_FIGE = 'ANNULATION' THEN ")
           + LitteralSql(Traduire(QStringLiteral("Annulation"))) + QStringLiteral(" ELSE ")
           + LitteralSql(Traduire(QStringLiteral("Libre"))) + QStringLiteral(" END");
}

} // namespace zov
