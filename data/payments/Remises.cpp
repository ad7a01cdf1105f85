/*
 * Records deposits of customer cheques at a bank, each payment being tied to its deposit by
 * REGLEMENTS_CLIENTS.ID_REMISE. Creer locks every chosen cheque, adds up the locked amounts,
 * writes the deposit, then links the cheques to it. Remettre runs Creer and validates the payments
 * in the same transaction. Supprimer first asks RaisonNonSupprimable, then frees the cheques and
 * either deletes the deposit or keeps it at zero, depending on whether its number is still the
 * last of the series.
 */
#include "data/payments/Remises.h"
#include "core/DroitsEnVigueur.h"
#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/payments/Banques.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Compteurs.h"
#include "data/reference/ListesChoix.h"

#include <algorithm>

namespace zov {

namespace {

// Longest note kept, in characters. It applies to the note typed at creation and to the text
// Supprimer builds in front of it.
constexpr int LgNote = 250;

// Has no WHERE of its own: LireCheques adds the condition, which must name the payment by the
// alias R. The customer name falls back on the code when the billing name is blank.
const QString SqlCheques = QStringLiteral(
    "SELECT R.ID_REGLEMENT, R.NUMERO, R.DATE_REGLEMENT, R.ID_TIERS, T.CODE, "
    "COALESCE(") + SqlAdresseFacturation(QStringLiteral("R.ID_TIERS"), QStringLiteral("NULLIF(TRIM(A.NOM), '')")) +
    QStringLiteral(", T.CODE) AS NOM_TIERS, "
    "R.REFERENCE, R.MONTANT, R.ID_BANQUE, R.VALIDE_LE "
    "FROM REGLEMENTS_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS ");

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// A cheque waiting for a deposit (payment aliased R).
const QString ConditionEnAttente = QStringLiteral(
    "R.NATURE = 'ENCAISSEMENT' AND R.MOYEN_NORME = '20' AND R.ID_REMISE IS NULL AND R.SUPPRIME_LE IS NULL "
    "AND R.MONTANT > 0 AND NOT EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT)");

QString Jj(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// The condition is joined to the SQL as it is, so callers pass fixed text and send values through
// the positional parameters, in the order of the question marks. The id breaks ties between
// payments of the same day, which keeps the list order stable.
QVector<TxChequeRemise> LireCheques(const QString& condition, const QVariantList& valeurs)
{
    QVector<TxChequeRemise> r;
    auto q = Connexion().Requete(SqlCheques + condition + QStringLiteral(" ORDER BY R.DATE_REGLEMENT, R.ID_REGLEMENT"));
    q->LierPositions(valeurs);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxChequeRemise c;
        c.IdReglement = q->Champ("ID_REGLEMENT").Entier64();
        c.Numero = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
        c.DateReglement = q->Champ("DATE_REGLEMENT").Date().SansHeure();
        c.IdTiers = q->Champ("ID_TIERS").Entier();
        c.CodeTiers = financier::TexteRogne(*q, QStringLiteral("CODE"));
        c.NomTiers = financier::TexteRogne(*q, QStringLiteral("NOM_TIERS"));
        c.Reference = financier::TexteRogne(*q, QStringLiteral("REFERENCE"));
        c.Montant = q->Champ("MONTANT").Devise();
        c.IdBanque = q->Champ("ID_BANQUE").Entier();
        c.Valide = !q->Champ("VALIDE_LE").EstNull();
        r.append(c);
    }
    return r;
}

// A cheque still waiting, locked by this transaction (WITH LOCK) before it
// is counted; false when it no longer waits or another workstation holds it.
bool TenirCheque(qint64 id, TxChequeRemise& c)
{
    try {
        // Reads the payments table alone, because Firebird does not accept WITH LOCK on a join.
        // Only the fields Creer needs are filled; date, customer and reference stay at their
        // defaults.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT R.NUMERO, R.MONTANT, R.ID_BANQUE, R.VALIDE_LE FROM REGLEMENTS_CLIENTS R WHERE R.ID_REGLEMENT = ? AND ")
                                     + ConditionEnAttente + QStringLiteral(" WITH LOCK"));
        q->Lier(0, Id64(id));
        // No row means that the payment no longer meets the waiting condition: deposited, deleted,
        // cancelled by another payment, or gone.
        if (!q->Ouvrir())
            return false;
        c.IdReglement = id;
        c.Numero = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
        c.Montant = q->Champ("MONTANT").Devise();
        c.IdBanque = q->Champ("ID_BANQUE").Entier();
        c.Valide = !q->Champ("VALIDE_LE").EstNull();
        return true;
    } catch (const std::exception& e) {
        // A lock held elsewhere is an ordinary refusal, which the caller turns into a message
        // naming the payment. Other database errors go up unchanged.
        if (EstConflitVerrou(e))
            return false;
        throw;
    }
}

// Named by its number, as the garage knows it; a payment gone meanwhile has none.
QString RefusCheque(qint64 id)
{
    const QString numero = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)}, QString()));
    if (numero.isEmpty())
        return Traduire(QStringLiteral("Un des chèques cochés n'existe plus : il a pu être supprimé sur un autre poste."));
    return Format(Traduire(QStringLiteral("Le règlement %s n'est pas un chèque à remettre : remis, supprimé ou annulé.")), {numero});
}

} // namespace

// Validated payments are listed too, since the waiting condition does not look at VALIDE_LE. Creer
// may still refuse one of them if it was validated on another bank.
QVector<TxChequeRemise> TxRemises::ChequesARemettre()
{
    return LireCheques(QStringLiteral("WHERE ") + ConditionEnAttente, {});
}

// Filters on the link alone, so a deposit that Supprimer kept at zero gives an empty list.
QVector<TxChequeRemise> TxRemises::ChequesDeRemise(qint64 idRemise)
{
    return LireCheques(QStringLiteral("WHERE R.ID_REMISE = ?"), {Id64(idRemise)});
}

// Throws when the deposit is gone, so callers never receive an empty record. The left join still
// returns a deposit whose bank no longer exists. The count and total are the stored ones, not sums
// over the cheques.
TxRemise TxRemises::Lire(qint64 idRemise)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT R.ID_REMISE, R.NUMERO, R.DATE_REMISE, R.ID_BANQUE, B.LIBELLE, B.IBAN, R.NB, R.MONTANT, R.NOTE, R.CREE_LE "
        "FROM REMISES_BANQUE R LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE WHERE R.ID_REMISE = ?"));
    q->Lier(0, Id64(idRemise));
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette remise n'existe plus.")));
    TxRemise r;
    r.Id = q->Champ("ID_REMISE").Entier64();
    r.Numero = financier::TexteRogne(*q, QStringLiteral("NUMERO"));
    r.DateRemise = q->Champ("DATE_REMISE").Date().SansHeure();
    r.IdBanque = q->Champ("ID_BANQUE").Entier();
    r.LibelleBanque = financier::TexteRogne(*q, QStringLiteral("LIBELLE"));
    r.Iban = financier::TexteRogne(*q, QStringLiteral("IBAN"));
    r.Nb = q->Champ("NB").Entier();
    r.Montant = q->Champ("MONTANT").Devise();
    r.Note = financier::TexteRogne(*q, QStringLiteral("NOTE"));
    r.CreeLe = q->Champ("CREE_LE").Date();
    r.Existant = true;
    return r;
}

// The key passed to EnregistrerAvecCle is also written to CLE_ENREGISTREMENT, which ties the saved
// row to this attempt. The two must stay the same value.
qint64 TxRemises::Creer(DateHeure date, int32_t idBanque, const QVector<qint64>& idsReglements, const QString& note,
                        const QString& cle)
{
    if (idsReglements.isEmpty())
        throw EZov(Traduire(QStringLiteral("Cochez au moins un chèque.")));
    // With no bank to choose from, the message speaks of the empty list instead of asking for a
    // choice the user cannot make.
    if (idBanque <= 0)
        throw EZov(TxBanques::Choix().isEmpty() ? TxReferences::TexteListeVide(QStringLiteral("banques"))
                                                : Traduire(QStringLiteral("Choisissez la banque de la remise.")));
    const DateHeure jour = date.EstVide() ? DateHeure::Aujourdhui() : date.SansHeure();
    // Trimmed before it is cut, so leading spaces do not use up the allowed length.
    const QString texteNote = Rogner(note).left(LgNote);
    qint64 id = 0;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("REMISES_BANQUE"), QStringLiteral("ID_REMISE"), cle}, [&] {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REMISES_CHEQUES"), dCreer);
            QVector<TxChequeRemise> gardes;
            Monnaie total;
            for (qint64 idReglement : idsReglements) {
                // Held before it counts: no workstation changes its amount, deposits
                // it or validates it until this deposit is written.
                const auto deja = std::find_if(gardes.cbegin(), gardes.cend(),
                                               [&](const TxChequeRemise& c) { return c.IdReglement == idReglement; });
                // A payment given twice refuses the whole deposit. Otherwise a cheque of 120.00
                // would count as 2 cheques and 240.00, and its second link below would find
                // ID_REMISE already filled.
                if (deja != gardes.cend())
                    throw EZov(RefusCheque(idReglement));
                TxChequeRemise c;
                if (!TenirCheque(idReglement, c))
                    throw EZov(RefusCheque(idReglement));
                // A validated cheque keeps its bank, while one not yet validated follows the
                // deposit. For a deposit at bank 5, a cheque validated on bank 3 is refused, but
                // the same cheque not validated is moved to bank 5 by the update below.
                if (c.Valide && c.IdBanque > 0 && c.IdBanque != idBanque)
                    throw EZov(Format(Traduire(QStringLiteral("Le chèque %s est validé sur une autre banque : il ne se remet pas à celle-ci.")),
                                      {c.Numero}));
                gardes.append(c);
                // The total uses the amount read under the lock, not one shown earlier on a
                // screen, so the stored sum matches the cheques linked.
                total += c.Montant;
            }
            // Taken once all the cheques are held, so a refused cheque stops the work before the
            // series is touched.
            const QString numero = TxCompteurs::NumeroSuivant(QStringLiteral("REMCHQ"));
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE, ID_BANQUE, NB, MONTANT, NOTE, CLE_ENREGISTREMENT) VALUES (?, ?, ?, "
                "?, ?, ?, ?) RETURNING ID_REMISE"));
            q->LierPositions({numero, jour.VersDate(), idBanque, int(gardes.size()), QVariant::fromValue(total), TexteOuNull(texteNote),
                              TexteOuNull(cle)});
            q->Executer();
            id = q->Champ(0).Entier64();
            q.reset();
            for (const TxChequeRemise& c : gardes) {
                // Held since it was counted; the condition stays as a last guard.
                int n = 0;
                try {
                    // The bank changes only while VALIDE_LE is NULL. The count of rows changed
                    // tells whether the cheque was really linked.
                    n = Connexion().Executer(
                        QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_BANQUE = CASE WHEN VALIDE_LE IS NULL THEN ? ELSE ID_BANQUE END, "
                                       "ID_REMISE = ? WHERE ID_REGLEMENT = ? AND ID_REMISE IS NULL AND SUPPRIME_LE IS NULL"),
                        {idBanque, Id64(id), Id64(c.IdReglement)});
                } catch (const std::exception& e) {
                    if (!EstConflitVerrou(e))
                        throw;
                    n = 0; // being deposited elsewhere right now
                }
                // Throwing here leaves the transaction with an error, so the deposit just inserted
                // and the cheques already linked are not kept without this one.
                if (n != 1)
                    throw EZov(RefusCheque(c.IdReglement));
            }
        });
    });
    return id;
}

qint64 TxRemises::Remettre(DateHeure date, int32_t idBanque, const QVector<qint64>& idsReglements, const QString& note,
                           const QString& cle)
{
    qint64 id = 0;
    // The key is fixed here because this method and Creer must both work under the same one; Creer
    // would otherwise receive an empty key.
    const QString k = cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    // A cheque taken to the bank is no longer the workshop's to change: it
    // is validated with its deposit, or neither is written.
    EnregistrerAvecCle(Connexion(), {QStringLiteral("REMISES_BANQUE"), QStringLiteral("ID_REMISE"), k}, [&] {
        Connexion().DansTransaction([&] {
            id = Creer(date, idBanque, idsReglements, note, k);
            // Must come after Creer, which sets the deposit's bank only on payments not yet
            // validated. Validating first would freeze a cheque on its old bank, and Creer would
            // then refuse it if that bank differs.
            TxReglements::Valider(idsReglements, QStringLiteral("REMISE"));
        });
    });
    return id;
}

// An empty result means that the deposit can be deleted. The tests run from the deposit to its
// cheques: it must exist, must not have gone to accounting, and none of its cheques may be
// validated.
QString TxRemises::RaisonNonSupprimable(qint64 idRemise)
{
    const QString numero =
        Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {Id64(idRemise)}, {}));
    if (numero.isEmpty())
        return Traduire(QStringLiteral("Cette remise n'existe plus."));
    const QString annulerImpaye = Traduire(QStringLiteral("Un chèque impayé s'annule (Financier ▸ Règlements clients)."));
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'REMISE' AND ID_ELEMENT = ?"),
                                   {Id64(idRemise)}, 0)
        > 0)
        return Format(Traduire(QStringLiteral("La remise %s est partie en comptabilité : elle ne se supprime plus. "
                                              "Un chèque impayé s'annule (Financier ▸ Règlements clients).")),
                      {numero});
    // One validated cheque is enough to block the deletion. When there are several, the earliest
    // validation gives the reason shown, and the id settles ties.
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 1 GESTE_VALIDATION FROM REGLEMENTS_CLIENTS WHERE ID_REMISE = ? "
                                                "AND VALIDE_LE IS NOT NULL ORDER BY VALIDE_LE, ID_REGLEMENT"));
    q->Lier(0, Id64(idRemise));
    if (!q->Ouvrir())
        return {};
    const QString geste = Rogner(q->Champ(0).Texte());
    // Used when the validation gesture is empty or is none of those tested below, so a blocked
    // deposit still gets a reason.
    const char* texte = "Un chèque de la remise %s est figé : elle ne se supprime plus.";
    if (geste == u"COMPTABILITE")
        texte = "Un chèque de la remise %s est transféré en comptabilité : elle ne se supprime plus.";
    else if (geste == u"PLATEFORME")
        texte = "Un chèque de la remise %s est déclaré à la plateforme : elle ne se supprime plus.";
    else if (geste == u"CLOTURE")
        texte = "Un chèque de la remise %s est clos avec son année : elle ne se supprime plus.";
    else if (geste == u"REMISE")
        texte = "Les chèques de la remise %s ont été validés par elle, avant que les remises se suppriment : elle ne se supprime plus.";
    // The number is put in after translation, so the text looked up stays the same for every
    // deposit.
    return Format(Traduire(QString::fromUtf8(texte)), {numero}) + u' ' + annulerImpaye;
}

// Returns true when the row is really deleted, false when it is kept at zero. In both cases the
// cheques are freed and an audit line is written.
bool TxRemises::Supprimer(qint64 idRemise)
{
    bool retiree = false;
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REMISES_CHEQUES"), dSupprimer);
        // Asked again inside the transaction, whatever a screen was told before, because a cheque
        // may have been validated in between.
        const QString raison = RaisonNonSupprimable(idRemise);
        if (!raison.isEmpty())
            throw EZov(raison);
        // Read before anything changes: the number is needed for the counter, and the audit line
        // must show the count and amount the deposit had before they were set to zero.
        const TxRemise r = Lire(idRemise);
        // Frees the cheques for another deposit. Their bank stays the one Creer gave them until a
        // new deposit replaces it.
        Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = NULL WHERE ID_REMISE = ?"), {Id64(idRemise)});
        QString prefixe;
        qint64 valeur = -1;
        TxReglements::DecomposerNumero(r.Numero, prefixe, valeur);
        // The counter steps back only if it still stands at this deposit's number, tested and
        // changed in one statement. With the counter at 12, deposit 12 is deleted and the counter
        // returns to 11. If it already stands at 14, no row changes and deposit 12 is kept at
        // zero, which leaves no hole in the series.
        if (valeur > 0
            && Connexion().Executer(QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR - 1, DERNIER_LE = CURRENT_TIMESTAMP "
                                                   "WHERE CODE = 'REMCHQ' AND PREFIXE = ? AND VALEUR = ?"),
                                    {prefixe, Id64(valeur)})
                   == 1) {
            Connexion().Executer(QStringLiteral("DELETE FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {Id64(idRemise)});
            retiree = true;
        } else {
            // The deletion text goes in front of the old note, so when the whole is too long, it
            // is the end of the old note that is cut.
            QString texte = Format(Traduire(QStringLiteral("Supprimée le %s")), {Jj(DateHeure::Aujourdhui())});
            if (!r.Note.isEmpty())
                texte += QStringLiteral(" - ") + r.Note;
            Connexion().Executer(QStringLiteral("UPDATE REMISES_BANQUE SET NB = 0, MONTANT = 0, NOTE = ? WHERE ID_REMISE = ?"),
                                 {texte.left(LgNote), Id64(idRemise)});
        }
        QString detail = Format(TraduirePluriel(QStringLiteral("Remise %s du %s, %d chèque, %s : "),
                                                QStringLiteral("Remise %s du %s, %d chèques, %s : "), r.Nb),
                                {r.Numero, Jj(r.DateRemise), r.Nb, MontantEnTexte(r.Montant)});
        detail += retiree ? Traduire(QStringLiteral("supprimée, dernière de sa série, le compteur a reculé"))
                          : Traduire(QStringLiteral("gardée à zéro (pas la dernière de sa série)"));
        // Written in the same transaction, so the deletion and its trace are saved together. User,
        // workstation and function come from the session's context; without a workstation there,
        // the line says SCRIPT.
        Connexion().Executer(
            QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, ID_CIBLE, DETAIL) "
                           "VALUES (CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), "
                           "COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE'), 'SCRIPT'), "
                           "RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION'), 'SUPPR', 'REMISES_BANQUE', ?, ?)"),
            {Id64(idRemise), detail});
    });
    return retiree;
}

} // namespace zov
