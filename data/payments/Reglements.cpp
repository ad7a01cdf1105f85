/*
 * Handles customer payments and their allocation to due dates, from the proposed record to saving,
 * changing, removal and the wording of their state. Enregistrer and Modifier first check the typed
 * fields, then check against the database and write inside one transaction, itself run through
 * EnregistrerAvecCle and DansGardesReglements. A payment stays open until it is validated or put
 * in a deposit; Modifier and Supprimer read the row again in the transaction and repeat that
 * condition in the statements that change it, as another workstation may close it in between.
 * MotifBlocage words the reason for a refusal.
 */
#include "data/payments/Reglements.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/ValeursSql.h"
#include "data/payments/EtapesReglements.h"
#include "data/payments/MoyensPaiement.h"

namespace zov {

namespace {

// NB_ANNULE and AFFECTE are subqueries, so a payment stays one row: a join to the allocations
// would repeat it, three times for three of them. A payment without allocations gives 0, not NULL.
// Callers add their WHERE after the alias R.
const QString SqlReglements = QStringLiteral(
    "SELECT R.ID_REGLEMENT, R.NUMERO, R.NATURE, R.ID_TIERS, R.DATE_REGLEMENT, R.MONTANT, R.MODE_REGLEMENT, R.MOYEN_NORME, "
    "R.MOYEN, R.REFERENCE, R.ID_BANQUE, R.ID_ANNULE, R.MOTIF, R.ID_PIECE, R.NOTE, R.CREE_LE, R.VALIDE_LE, "
    "R.GESTE_VALIDATION, R.SUPPRIME_LE, R.EMPREINTE, R.ORDRE_CHAINE, R.ID_REMISE, "
    "(SELECT COUNT(*) FROM REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) AS NB_ANNULE, "
    "(SELECT COALESCE(SUM(A.MONTANT), 0) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A WHERE A.ID_REGLEMENT = R.ID_REGLEMENT) AS AFFECTE "
    "FROM REGLEMENTS_CLIENTS R ");

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

} // namespace

TxReglement TxReglements::Nouveau(int32_t idTiers)
{
    TxReglement r;
    r.Nature = QStringLiteral("ENCAISSEMENT");
    r.IdTiers = idTiers;
    r.DateReglement = DateHeure::Aujourdhui();
    if (idTiers > 0)
        r.ModeReglement = Rogner(Connexion().ScalaireChaine(
            QStringLiteral("SELECT MODE_REGLEMENT FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {idTiers}, {}));
    // The default bank first, else the active one of lowest ID; 0 when no bank is active.
    r.IdBanque = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 ID_BANQUE FROM BANQUES WHERE ACTIF ORDER BY PAR_DEFAUT DESC, ID_BANQUE"), {}, 0);
    return r;
}

void TxReglements::CompleterMoyen(TxReglement& r)
{
    // The mode leads to a norm, and the norm to an active means. Moyen is empty when none serves
    // the norm, and Banque then answers 0.
    r.Moyen = TxMoyensPaiement::MoyenPourNorme(financier::NormeParDefaut(r.ModeReglement));
    const int32_t banque = TxMoyensPaiement::Banque(r.Moyen);
    // The means' own bank replaces the one proposed by Nouveau only while it is active; otherwise
    // IdBanque is left as it was.
    if (banque > 0
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE ID_BANQUE = ? AND ACTIF"), {banque}, 0) > 0)
        r.IdBanque = banque;
}

TxReglement TxReglements::Lire(qint64 id)
{
    auto q = Connexion().Requete(SqlReglements + QStringLiteral("WHERE R.ID_REGLEMENT = ?"));
    q->Lier(0, Id64(id));
    if (!q->Ouvrir())
        return TxReglement();
    return ReglementDeRequete(*q);
}

QVector<TxReglement> TxReglements::DuTiers(int32_t idTiers)
{
    QVector<TxReglement> r;
    // In Firebird the + 0 makes the date an expression, so no index on it is walked for the sort
    // and the filter on the customer can lead. Payments of one day follow in ID order.
    auto q = Connexion().Requete(SqlReglements + QStringLiteral("WHERE R.ID_TIERS = ? ORDER BY R.DATE_REGLEMENT + 0, R.ID_REGLEMENT"));
    q->Lier(0, idTiers);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(ReglementDeRequete(*q));
    return r;
}

QVector<TxAffectation> TxReglements::LireAffectations(const QString& sql, qint64 valeur)
{
    QVector<TxAffectation> r;
    auto q = Connexion().Requete(sql);
    q->Lier(0, Id64(valeur));
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append({q->Champ("ID_AFFECTATION").Entier64(), q->Champ("ID_REGLEMENT").Entier64(), q->Champ("ID_ECHEANCE").Entier64(),
                  q->Champ("MONTANT").Devise()});
    return r;
}

QVector<TxAffectation> TxReglements::AffectationsDuReglement(qint64 id)
{
    return LireAffectations(QStringLiteral("SELECT ID_AFFECTATION, ID_REGLEMENT, ID_ECHEANCE, MONTANT FROM "
                                           "REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ? ORDER BY ID_AFFECTATION + 0"),
                            id);
}

QVector<TxAffectation> TxReglements::AffectationsDeLEcheance(qint64 idEcheance)
{
    return LireAffectations(QStringLiteral("SELECT ID_AFFECTATION, ID_REGLEMENT, ID_ECHEANCE, MONTANT FROM "
                                           "REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_ECHEANCE = ? ORDER BY ID_AFFECTATION + 0"),
                            idEcheance);
}

// First half of the checks, run before the transaction is opened. It changes the record in place:
// the nature is trimmed, upper-cased and set to ENCAISSEMENT when empty, and the date goes through
// financier::Jour. Enregistrer and Modifier therefore pass a copy.
void TxReglements::ControlerSaisieReglement(TxReglement& r)
{
    r.Nature = Rogner(r.Nature).toUpper();
    if (r.Nature.isEmpty())
        r.Nature = QStringLiteral("ENCAISSEMENT");
    if (r.Nature != u"ENCAISSEMENT" && r.Nature != u"REMBOURSEMENT" && r.Nature != u"REPRISE")
        throw EZov(Traduire(QStringLiteral("Seuls un encaissement, un remboursement ou une reprise s'enregistrent ainsi.")));
    if (r.IdTiers <= 0)
        throw EZov(Traduire(QStringLiteral("Le règlement n'a pas de tiers.")));
    if (r.DateReglement.EstVide())
        throw EZov(Traduire(QStringLiteral("Le règlement n'a pas de date.")));
    r.DateReglement = financier::Jour(r.DateReglement);
    // The sign follows the nature: 50 is a receipt, -50 a refund, and a REPRISE takes either. Zero
    // is refused for all three.
    if (r.Nature == u"ENCAISSEMENT" && r.Montant <= Monnaie())
        throw EZov(Traduire(QStringLiteral("Un encaissement est un montant positif.")));
    if (r.Nature == u"REMBOURSEMENT" && r.Montant >= Monnaie())
        throw EZov(Traduire(QStringLiteral("Un remboursement est un montant négatif : ce que l'on rend.")));
    if (r.Nature == u"REPRISE" && r.Montant.EstNul())
        throw EZov(Traduire(QStringLiteral("Une reprise porte un montant.")));
    // A payment typed this way cancels no other, whatever the record carried in.
    r.IdAnnule = 0;
    r.Motif.clear();
    financier::ExigerLongueursReglement(r);
}

// Second half of the checks, run inside the transaction: the customer must still exist, then the
// sum that ControlerPoses returns for the allocations is set against the payment.
void TxReglements::ControlerReglement(TxReglement& r, const QVector<TxPose>& poses)
{
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?"), {r.IdTiers}, 0) == 0)
        throw EZov(Traduire(QStringLiteral("Ce tiers n'existe plus.")));
    const Monnaie s = financier::ControlerPoses(r.IdTiers, poses);
    financier::ControlerSuiteReglement(r, s);
}

qint64 TxReglements::Enregistrer(TxReglement& r, const QVector<TxPose>& poses)
{
    if (r.Existant)
        throw EZov(Traduire(QStringLiteral("Ce règlement est déjà enregistré : il se modifie.")));
    TxReglement n = r;
    ControlerSaisieReglement(n);
    // A key already in the record is kept, so that a repeated attempt goes under the same one.
    if (n.CleEnregistrement.isEmpty())
        n.CleEnregistrement = NouvelleCleEnregistrement();
    Monnaie somme;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_REGLEMENT"), n.CleEnregistrement}, [&] {
        financier::DansGardesReglements([&] {
            Connexion().DansTransaction([&] {
                const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), dCreer);
                ControlerReglement(n, poses);
                financier::InsererReglement(n);
                financier::EcrirePoses(n.Id, poses, false);
            });
        });
    });
    // The key has served: left in the record, it would be taken up again by a later save.
    n.CleEnregistrement.clear();
    for (const TxPose& p : poses)
        somme += p.Montant;
    n.Affecte = somme;
    // The caller's record changes only once everything has succeeded; an exception leaves it as
    // typed.
    r = n;
    return r.Id;
}

void TxReglements::Modifier(TxReglement& r, const QVector<TxPose>& poses)
{
    if (!r.Existant || r.Id <= 0)
        throw EZov(Traduire(QStringLiteral("Ce règlement n'est pas encore enregistré.")));
    TxReglement n = r;
    ControlerSaisieReglement(n);
    if (n.CleEnregistrement.isEmpty())
        n.CleEnregistrement = NouvelleCleEnregistrement();
    EnregistrerAvecCle(Connexion(), {QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_REGLEMENT"), n.CleEnregistrement},
                       [&] { financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), dModifier);
            const TxReglement stocke = Lire(n.Id);
            if (!stocke.Existant)
                throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
            if (stocke.EstValide())
                throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est validé : il ne se modifie plus, il s'annule puis se ressaisit.")),
                                  {stocke.Numero}));
            if (stocke.EstRemis())
                throw EZov(MotifBlocage(stocke));
            // The stored nature counts here; the typed one has already been limited to these three
            // by ControlerSaisieReglement.
            if (stocke.Nature != u"ENCAISSEMENT" && stocke.Nature != u"REMBOURSEMENT" && stocke.Nature != u"REPRISE")
                throw EZov(Traduire(QStringLiteral("Une compensation ou un écart ne se modifient pas : ils se suppriment et se refont.")));
            // The old allocations leave before the new ones are checked, so the table no longer
            // holds this payment's former share when ControlerPoses runs. A refusal undoes the
            // transaction and brings them back.
            Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {Id64(n.Id)});
            ControlerReglement(n, poses);
            // Only a payment still open and out of any deposit: one validated or
            // deposited by another workstation since it was read stays as it is.
            auto q = Connexion().Requete(QStringLiteral(
                "UPDATE REGLEMENTS_CLIENTS SET NATURE = :NAT, ID_TIERS = :T, DATE_REGLEMENT = :D, MONTANT = :M, MODE_REGLEMENT = :MODE, "
                "MOYEN_NORME = :MOYEN, MOYEN = :MP, REFERENCE = :REF, ID_BANQUE = :B, ID_ANNULE = :ANN, MOTIF = :MOTIF, ID_PIECE = :P, "
                "NOTE = :NOTE, CLE_ENREGISTREMENT = :CLE WHERE ID_REGLEMENT = :ID AND VALIDE_LE IS NULL AND ID_REMISE IS NULL"));
            financier::LierParametresReglement(*q, n);
            q->Lier(QStringLiteral("CLE"), n.CleEnregistrement);
            q->Lier(QStringLiteral("ID"), Id64(n.Id));
            int touches = 0;
            try {
                touches = q->Executer();
            } catch (const std::exception& e) {
                // A lock held by another workstation becomes a message the user can act on; any
                // other error goes up unchanged.
                if (!EstConflitVerrou(e))
                    throw;
                throw EchecExplique(EZov(Format(Traduire(QStringLiteral("Le règlement %s est en cours de remise ou de validation sur un autre poste : "
                                                          "il n'a pas été modifié. Réessayez dans un instant.")),
                                  {stocke.Numero})));
            }
            q.reset();
            // The WHERE no longer matched, although `stocke` was open when read. The row is read
            // again so that the message can tell a deposit from a validation.
            if (touches != 1) {
                const TxReglement maintenant = Lire(n.Id);
                if (maintenant.EstRemis() && !maintenant.EstValide())
                    throw EZov(MotifBlocage(maintenant));
                throw EZov(Traduire(QStringLiteral("Ce règlement a été validé par un autre poste : il ne se modifie plus.")));
            }
            financier::EcrirePoses(n.Id, poses, false);
        });
    }); });
    r = Lire(n.Id);
}

// Splits at the last dash: « RC-2027-0042 » gives the prefix « RC-2027 » and 42, while « 42 »
// gives an empty prefix and 42. Nothing or letters after the dash give -1, and Supprimer then
// leaves the counter alone.
void TxReglements::DecomposerNumero(const QString& numero, QString& prefixe, qint64& valeur)
{
    const QString n = Rogner(numero);
    const qsizetype tiret = n.lastIndexOf(u'-');
    const QString chiffres = tiret < 0 ? n : n.mid(tiret + 1);
    prefixe = tiret < 0 ? QString() : n.left(tiret);
    bool ok = false;
    valeur = chiffres.toLongLong(&ok);
    if (!ok)
        valeur = -1;
}

// Returns true when the row is really gone, false when it is to stay in the table at zero. The
// series decides: the row may go only if its number is the last one given, since the counter can
// then take it back.
bool TxReglements::Supprimer(qint64 id, const QString& motif)
{
    bool retire = false;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), dSupprimer);
            const TxReglement r = Lire(id);
            if (!r.Existant)
                throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
            if (r.EstValide() || r.EstRemis())
                throw EZov(MotifBlocage(r));
            // Either way the due dates are to be freed, and the allocations go before the payment
            // they refer to.
            Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {Id64(id)});
            QString prefixe;
            qint64 valeur = -1;
            DecomposerNumero(r.Numero, prefixe, valeur);
            // Test and step back are one statement: the counter moves only if it still stands at
            // this number. For number 42, a counter at 42 goes to 41 and 42 is free again; a
            // counter at 43 matches nothing and the row is not deleted.
            if (valeur > 0
                && Connexion().Executer(QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR - 1, DERNIER_LE = CURRENT_TIMESTAMP "
                                                       "WHERE CODE = ? AND PREFIXE = ? AND VALEUR = ?"),
                                        {QStringLiteral("REGCLI"), prefixe, Id64(valeur)})
                       == 1) {
                // Validated or deposited elsewhere since it was read: the step
                // back is undone with the rest.
                if (Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ? AND VALIDE_LE IS NULL "
                                                        "AND ID_REMISE IS NULL"),
                                         {Id64(id)})
                    != 1) {
                    const TxReglement maintenant = Lire(id);
                    const QString motifBlocage = maintenant.Existant ? MotifBlocage(maintenant) : QString();
                    throw EZov(!motifBlocage.isEmpty() ? motifBlocage : Traduire(QStringLiteral("Ce règlement n'existe plus.")));
                }
                retire = true;
            } else {
                // Kept at zero and validated: its number leaves no gap.
                Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MONTANT = 0, SUPPRIME_LE = CURRENT_TIMESTAMP, "
                                                    "VALIDE_LE = CURRENT_TIMESTAMP, MOTIF = ?, GESTE_VALIDATION = 'SUPPRESSION' "
                                                    "WHERE ID_REGLEMENT = ? AND VALIDE_LE IS NULL AND ID_REMISE IS NULL"),
                                     {TexteOuNull(motif), Id64(id)});
            }
            const QString code = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"), {r.IdTiers}, {}));
            // Built from `r`, read before the change, since by now the row may be gone or its
            // amount set to zero.
            QString detail = Format(Traduire(QStringLiteral("Règlement %s du %s, tiers %s, %s : ")),
                                    {r.Numero, r.DateReglement.VersDate().toString(QStringLiteral("dd/MM/yyyy")), code,
                                     MontantEnTexte(r.Montant)});
            detail += retire ? Traduire(QStringLiteral("supprimé, dernier de sa série, le compteur a reculé"))
                             : Traduire(QStringLiteral("gardé à zéro (pas le dernier de sa série)"));
            if (!Rogner(motif).isEmpty())
                detail += u'\n' + Traduire(QStringLiteral("Motif : ")) + Rogner(motif);
            // Written in the same transaction, so the audit entry is undone if the removal is.
            // User, workstation and function come from the context variables of the database
            // session; without a workstation the entry says SCRIPT.
            Connexion().Executer(
                QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, ID_CIBLE, DETAIL) "
                               "VALUES (CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), "
                               "COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE'), 'SCRIPT'), "
                               "RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION'), 'SUPPR', 'REGLEMENTS_CLIENTS', ?, ?)"),
                {Id64(id), detail});
        });
    });
    return retire;
}

// Completes the « est %s » of MotifBlocage, hence the past participles. A gesture not listed reads
// « validé ».
QString TxReglements::LibelleGeste(const QString& geste)
{
    const char* const gestes[][2] = {{"REMISE", "remis en banque"},
                                     {"PRELEVEMENT", "prélevé"},
                                     {"COMPTABILITE", "transféré en comptabilité"},
                                     {"PLATEFORME", "déclaré à la plateforme"},
                                     {"CLOTURE", "clos avec son année"},
                                     {"REPRISE", "repris de l'ancien logiciel"}};
    for (const auto& g : gestes)
        if (geste == QLatin1String(g[0]))
            return Traduire(QString::fromUtf8(g[1]));
    return Traduire(QStringLiteral("validé"));
}

// Empty when the payment is neither in a deposit nor validated, so nothing holds it. The deposit
// is tested first: a payment both deposited and validated is explained by its deposit, which has
// to go before anything else.
QString TxReglements::MotifBlocage(const TxReglement& r)
{
    if (r.EstRemis()) {
        const QString remise = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REMISES_BANQUE WHERE ID_REMISE = ?"),
                                                                 {Id64(r.IdRemise)}, {}));
        return Format(Traduire(QStringLiteral(
                          "Le règlement %s est dans la remise de chèques %s : il ne se modifie plus et ne se supprime plus. "
                          "Supprimez d'abord la remise (Financier ▸ Remises de chèques), tant qu'elle n'est ni en comptabilité "
                          "ni déclarée à la plateforme.")),
                      {r.Numero, remise});
    }
    if (!r.EstValide())
        return {};
    // A payment kept at zero is validated too, so this test and the next must come before the
    // general message, which would advise cancelling it.
    if (!r.SupprimeLe.EstVide())
        return Format(Traduire(QStringLiteral("Le règlement %s est déjà supprimé : il reste à zéro pour que les numéros ne fassent pas de trou.")),
                      {r.Numero});
    if (r.Annule || r.Nature == u"ANNULATION")
        return Format(Traduire(QStringLiteral("Le règlement %s est annulé : il ne se supprime plus.")), {r.Numero});
    // The lawful correction: cancelled on a day of an open month, then typed again.
    return Format(Traduire(QStringLiteral("Le règlement %s est %s : il ne se supprime plus ; il s'annule (Financier ▸ Règlements "
                                          "clients ▸ Annuler) puis se ressaisit.")),
                  {r.Numero, LibelleGeste(r.GesteValidation)});
}

Monnaie TxReglements::Credit(int32_t idTiers)
{
    // The customer's payments lead, each one's allocations read beside it
    // through their payment's index: a join of the two tables let stale
    // index statistics start from every allocation of the dossier.
    return Connexion().ScalaireDevise(
        QStringLiteral("SELECT COALESCE(SUM(R.MONTANT - COALESCE((SELECT SUM(A.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A "
                       "WHERE A.ID_REGLEMENT = R.ID_REGLEMENT), 0)), 0) FROM REGLEMENTS_CLIENTS R WHERE R.ID_TIERS = ?"),
        {idTiers}, Monnaie());
}

// Builds the SQL expression of a payment's state, for a query where REGLEMENTS_CLIENTS has the
// alias R. The order of the branches decides: a removed payment also has VALIDE_LE set, so removal
// and cancellation come before the tests on that column. With VALIDE_LE null, ID_REMISE separates
// « Remis en banque » from « Provisoire ». The labels are translated text, so they pass through
// LitteralSql instead of being pasted bare into the statement.
QString TxReglements::ExpressionEtat()
{
    return QStringLiteral("CASE WHEN R.SUPPRIME_LE IS NOT NULL THEN ") + LitteralSql(Traduire(QStringLiteral("Supprimé")))
           + QStringLiteral(" WHEN EXISTS (SELECT 1 FROM REGLEMENTS_CLIENTS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) THEN ")
           + LitteralSql(Traduire(QStringLiteral("Annulé")))
           + QStringLiteral(" WHEN R.VALIDE_LE IS NULL AND R.ID_REMISE IS NOT NULL THEN ")
           + LitteralSql(Traduire(QStringLiteral("Remis en banque"))) + QStringLiteral(" WHEN R.VALIDE_LE IS NULL THEN ")
           + LitteralSql(Traduire(QStringLiteral("Provisoire"))) + QStringLiteral(" ELSE ")
           + LitteralSql(Traduire(QStringLiteral("Validé"))) + QStringLiteral(" END");
}

} // namespace zov
