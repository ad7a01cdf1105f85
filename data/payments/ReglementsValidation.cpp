/*
 * Takes customer payments through what follows their entry: validation, cancellation, allocation
 * to instalments, offsetting, write-off of small remainders and settlement of a backlog. The usual
 * path opens the DansGardesReglements guard, then a transaction inside it, reads the payment
 * afresh, refuses with an EZov message and leaves the row work to the financier steps. Desaffecter
 * and RegrouperCumuls take the transaction alone, VerifierChaine the guard alone. SolderHistorique
 * builds on the others: it groups instalments by customer, creates payments through CompenserPoses
 * or Enregistrer, then passes them together to Valider. Amounts are signed, so a credit note's
 * allocation is negative.
 */
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/TacheFond.h"
#include "data/catalogue/Ingredients.h"
#include "data/payments/EcartsArchives.h"
#include "data/payments/EtapesReglements.h"
#include "data/payments/Reglements.h"
#include "data/reference/AdresseFacturation.h"

#include <QHash>

#include <cmath>

namespace zov {

namespace {

// Names the 64-bit variant type outright, so an identifier is bound the same way whatever integer
// type qint64 is on the platform.
QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Every open customer instalment, with the display columns of the others.
const QString SqlOuvertes = QStringLiteral(
    "SELECT E.ID_ECHEANCE, E.ID_PIECE, E.NUMERO, E.ID_TIERS, E.DATE_ECHEANCE, E.MONTANT, E.REGLE, "
    "E.MODE_REGLEMENT, E.LITIGE, E.NIVEAU_RELANCE, E.RELANCEE_LE, E.NOTE, E.ID_PIECE_INDEMNITE, "
    "E.VERSION_LIGNE, P.TYPE_PIECE, P.NUMERO AS NUMERO_PIECE, P.DATE_PIECE, P.FACT_NOM AS NOM_PIECE, "
    "T.CODE AS CODE_TIERS, "
    "COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS")) +
    QStringLiteral(", T.CODE) AS NOM_TIERS "
    "FROM PIECES_VENTE_ECHEANCES E "
    "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
    "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS "
    "WHERE E.MONTANT <> E.REGLE");

// Turns a payment that is gone into a message for the user. Callers run it inside their
// transaction, so the state they test is read within the same unit of work as their writes.
TxReglement Exiger(qint64 id)
{
    TxReglement r = TxReglements::Lire(id);
    if (!r.Existant)
        throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
    return r;
}

} // namespace

// Returns how many payments ValiderReglement reported as validated by this call, which can be
// fewer than the ids given. One transaction covers the list: an id that no longer exists throws
// out of the whole batch.
int TxReglements::Valider(const QVector<qint64>& ids, const QString& geste)
{
    // The match is exact and case-sensitive, and comes before any guard is taken. "ANNULATION" is
    // not accepted here: Annuler passes it straight to financier::ValiderReglement.
    static const QStringList gestes = {QStringLiteral("VALIDATION"), QStringLiteral("REMISE"), QStringLiteral("PRELEVEMENT"),
                                       QStringLiteral("COMPTABILITE"), QStringLiteral("PLATEFORME"), QStringLiteral("CLOTURE"),
                                       QStringLiteral("REPRISE")};
    if (!gestes.contains(geste))
        throw EZov(Format(Traduire(QStringLiteral("Geste de validation inconnu : %s.")), {geste}));
    int n = 0;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            for (qint64 id : ids) {
                // A false from ValiderReglement merely leaves the count unchanged, so a vanished
                // payment has to be caught beforehand to become an error.
                if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                               {Id64(id)}, 0)
                    == 0)
                    throw EZov(Traduire(QStringLiteral("Ce règlement n'existe plus.")));
                if (financier::ValiderReglement(id, geste))
                    ++n;
            }
        });
    });
    return n;
}

// Cancels by adding an opposite payment and keeping the original row; the id returned is that of
// the new payment. Only a validated payment qualifies, since a provisional one can still be
// modified or deleted.
qint64 TxReglements::Annuler(qint64 idReglement, const QString& motif, DateHeure date)
{
    qint64 id = 0;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            // The delete right is required although the payment's row stays.
            const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), dSupprimer);
            const TxReglement r = Exiger(idReglement);
            if (r.Nature == u"ANNULATION")
                throw EZov(Traduire(QStringLiteral("Une annulation ne s'annule pas : le règlement se ressaisit.")));
            if (r.Annule)
                throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est déjà annulé.")), {r.Numero}));
            if (!r.EstValide())
                throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est provisoire : il se modifie ou se supprime.")), {r.Numero}));
            // The order matters: the cancelling payment is built from the original, inserted, then
            // validated, and only after that can the original's allocations be removed.
            TxReglement a = financier::ReglementAnnulant(r, date, motif);
            id = financier::InsererReglement(a);
            financier::ValiderReglement(id, QStringLiteral("ANNULATION"));
            // Its allocations leave once the cancellation is validated: the
            // schema frees a validated payment's allocations for that alone.
            Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {Id64(r.Id)});
        });
    });
    return id;
}

// Allocates an existing payment to further instalments. An empty list returns at once, before the
// account or the payment is looked at.
void TxReglements::Affecter(qint64 idReglement, const QVector<TxPose>& poses)
{
    if (poses.isEmpty())
        return;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            // What the payment pays changes: the account still active.
            const TxDroitEnVigueur droit;
            const TxReglement r = Exiger(idReglement);
            // The other natures get their allocations when they are created, as CompenserPoses,
            // SolderEnEcart and SolderHistorique do.
            if (r.Nature != u"ENCAISSEMENT" && r.Nature != u"REMBOURSEMENT")
                throw EZov(Traduire(QStringLiteral("Seul un encaissement ou un remboursement se pose sur des échéances après coup.")));
            if (r.Annule)
                throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est annulé.")), {r.Numero}));
            // The amount that comes back from checking the allocations is weighed with the
            // payment's total and what it has already allocated; nothing is written before both
            // checks pass.
            const Monnaie p = financier::ControlerPoses(r.IdTiers, poses);
            financier::ControlerApport(r.Montant, r.Affecte, p);
            // This payment may already be validated, hence the flag; the methods that have just
            // inserted a payment pass false.
            financier::EcrirePoses(r.Id, poses, r.EstValide());
        });
    });
}

// Removes one allocation, for one payment and one instalment, and leaves the payment itself in
// place. A validated payment is refused, then one already remitted.
void TxReglements::Desaffecter(qint64 idReglement, qint64 idEcheance)
{
    Connexion().DansTransaction([&] {
        // What the payment pays changes: the account still active.
        const TxDroitEnVigueur droit;
        const TxReglement r = Exiger(idReglement);
        if (r.EstValide())
            throw EZov(Format(Traduire(QStringLiteral("Le règlement %s est validé : il ne retire pas ce qu'il a posé, il s'annule.")),
                              {r.Numero}));
        if (r.EstRemis())
            throw EZov(MotifBlocage(r));
        // An offset only holds as a whole: with -50 on a credit note and +50 on an invoice, taking
        // one away would leave 50 unbalanced. REPRISE is accepted here although Affecter refuses
        // it.
        if (r.Nature != u"ENCAISSEMENT" && r.Nature != u"REMBOURSEMENT" && r.Nature != u"REPRISE")
            throw EZov(Traduire(QStringLiteral("Une compensation ou un écart ne se défont pas : ils se suppriment.")));
        // No row deleted means the pair did not exist, which is reported rather than passed over.
        if (Connexion().Executer(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ? AND ID_ECHEANCE = ?"),
                                 {Id64(idReglement), Id64(idEcheance)})
            == 0)
            throw EZov(Traduire(QStringLiteral("Ce règlement n'est pas posé sur cette échéance.")));
    });
}

// Records credit notes set against invoices as a payment whose allocations cancel out, for example
// -30 on a credit note and +30 on an invoice. The payment is left unvalidated; its id is returned.
qint64 TxReglements::CompenserPoses(int32_t idTiers, const QVector<TxPose>& poses, DateHeure date)
{
    bool negatif = false;
    bool positif = false;
    Monnaie somme;
    for (const TxPose& p : poses) {
        negatif = negatif || p.Montant < Monnaie();
        positif = positif || p.Montant > Monnaie();
        somme += p.Montant;
    }
    // Tested before the sum because an empty list, or one of zero amounts, also totals zero and
    // would pass the next test.
    if (!negatif || !positif)
        throw EZov(Traduire(QStringLiteral("Une compensation pose au moins un avoir sur une facture.")));
    // With -50 and +80 the sum is 30, and the message gives that 30 as what is left over.
    if (!somme.EstNul())
        throw EZov(Format(Traduire(QStringLiteral("Une compensation pose autant sur les avoirs que sur les factures : il reste %s.")),
                          {MontantEnTexte(somme)}));
    const DateHeure jour = date.EstVide() ? DateHeure::Aujourdhui() : financier::Jour(date);
    qint64 id = 0;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            // The returned amount is not needed, as the allocations are already known to total
            // zero; the call is made for its checks.
            financier::ControlerPoses(idTiers, poses);
            QString avoirs;
            QString factures;
            const auto ajouter = [](QString& liste, const QString& libelle) {
                if (liste.contains(libelle))
                    return;
                if (!liste.isEmpty())
                    liste += QStringLiteral(", ");
                liste += libelle;
            };
            for (const TxPose& p : poses) {
                const QString libelle = LibellePiece(TxEcheancier::Lire(p.IdEcheance).IdPiece);
                ajouter(p.Montant < Monnaie() ? avoirs : factures, libelle);
            }
            // Montant is not set: this payment brings no money, it only links the two sides.
            TxReglement c;
            c.Nature = QStringLiteral("COMPENSATION");
            c.IdTiers = idTiers;
            c.DateReglement = jour;
            // The text grows with the number of documents, so it is cut to 250 characters.
            c.Motif = Format(Traduire(QStringLiteral("%s posé sur %s")), {avoirs, factures}).Texte().left(250);
            id = financier::InsererReglement(c);
            financier::EcrirePoses(id, poses, false);
        });
    });
    return id;
}

// Reads the largest remainder that may be written off. The preference is free text, so "0,50" and
// "0.50" both give 0.50.
Monnaie TxReglements::SeuilEcart()
{
    QString t = TxPreferences::Lire(QStringLiteral("FINANCIER.SEUIL_ECART"), QStringLiteral("0"));
    t.replace(u',', u'.');
    bool ok = false;
    double v = Rogner(t).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0)
        v = 0;
    return ArrondiCentime(v);
}

// Closes an instalment with an ECART payment equal to its exact remainder, sign included, so a
// credit note's remainder gives a negative payment.
qint64 TxReglements::SolderEnEcart(qint64 idEcheance)
{
    qint64 id = 0;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            const TxEcheance e = TxEcheancier::Lire(idEcheance);
            if (e.Id <= 0)
                throw EZov(Traduire(QStringLiteral("Cette échéance n'existe plus.")));
            if (e.Soldee())
                throw EZov(Traduire(QStringLiteral("Cette échéance est déjà soldée.")));
            const Monnaie seuil = SeuilEcart();
            // The limit itself is allowed: with a threshold of 0.50, a remainder of 0.50 or -0.50
            // passes and 0.51 is refused.
            if (financier::AbsMontant(e.Reste()) > seuil)
                throw EZov(Format(Traduire(QStringLiteral("Le reste (%s) dépasse l'écart de règlement admis par le dossier (%s).")),
                                  {MontantEnTexte(e.Reste()), MontantEnTexte(seuil)}));
            TxReglement r;
            r.Nature = QStringLiteral("ECART");
            r.IdTiers = e.IdTiers;
            r.DateReglement = DateHeure::Aujourdhui();
            r.Montant = e.Reste();
            r.Motif = Format(Traduire(QStringLiteral("Écart de règlement sur %s")), {LibellePiece(e.IdPiece)}).Texte().left(250);
            id = financier::InsererReglement(r);
            financier::EcrirePoses(id, {TxPose::De(e.Id, e.Reste())}, false);
        });
    });
    return id;
}

// Settles a list of instalments with one payment per customer. Ids that are not open are skipped
// silently, and the result counts payments validated, not instalments.
int TxReglements::SolderHistorique(const QVector<qint64>& idsEcheances, const std::function<void(const QString&)>& dire)
{
    if (idsEcheances.isEmpty())
        return 0;
    int resultat = 0;
    // The progress callback is global. Clearing it in a destructor covers exceptions too, so later
    // payments never report to this caller's dire.
    struct Nettoyage {
        ~Nettoyage() { financier::ProgressionReglements = nullptr; }
    } nettoyage;
    financier::DansGardesReglements([&] {
        Connexion().DansTransaction([&] {
            if (dire)
                dire(Traduire(QStringLiteral("Lecture des échéances…")));
            // All open instalments are read in one query and looked up by id, instead of one query
            // per id.
            QHash<qint64, TxEcheance> ouvertes;
            {
                const QVector<TxEcheance> toutes = EcheancesDeRequete(SqlOuvertes, {});
                for (const TxEcheance& e : toutes)
                    ouvertes.insert(e.Id, e);
            }
            // QHash has no stable order; this list keeps customers in the order first met, which
            // is the order their payments are created in.
            QVector<int32_t> ordreTiers;
            QHash<int32_t, QVector<TxPose>> groupes;
            int n = 0;
            for (qint64 id : idsEcheances) {
                const auto it = ouvertes.constFind(id);
                if (it == ouvertes.constEnd())
                    continue;
                // Must come before groupes[...], which creates the entry being tested for.
                if (!groupes.contains(it->IdTiers))
                    ordreTiers.append(it->IdTiers);
                groupes[it->IdTiers].append(TxPose::De(it->Id, it->Reste()));
                // Passed once: the same id twice is one request.
                ouvertes.erase(it);
                ++n;
            }
            ouvertes.clear();
            if (dire) {
                // Progress expects three steps per instalment: with 50 instalments the total is
                // 150 and the 75th step shows 50 %. The 1 avoids a division by zero when nothing
                // was kept.
                const int total = n > 0 ? 3 * n : 1;
                // The lambda captures by value and cannot change its copies, so the counters live
                // behind shared pointers.
                auto faits = std::make_shared<int>(0);
                // Starts at -1 so that 0 % is announced too; afterwards dire is called only when
                // the percentage changes.
                auto dernier = std::make_shared<int>(-1);
                const QString nombre = FormaterDecimales(double(n), 0);
                financier::ProgressionReglements = [=] {
                    ++*faits;
                    // Capped at 99, as the work is not finished while steps are still being
                    // counted.
                    const int pourcent = std::min(99, int(qint64(*faits) * 100 / total));
                    if (pourcent != *dernier) {
                        *dernier = pourcent;
                        dire(Format(TraduirePluriel(QStringLiteral("Règlements de reprise : %d %% de %s échéance…"),
                                                    QStringLiteral("Règlements de reprise : %d %% de %s échéances…"), n),
                                    {pourcent, nombre}));
                    }
                };
            }
            QVector<qint64> crees;
            for (int32_t tiers : ordreTiers) {
                const QVector<TxPose>& poses = groupes[tiers];
                Monnaie s;
                for (const TxPose& p : poses)
                    s += p.Montant;
                // Invoices of 100 with a credit note of -100 become an offset; 100 with -30 become
                // one REPRISE payment of 70. Since open instalments have a non-zero remainder, a
                // zero total implies both signs, which CompenserPoses demands.
                if (s.EstNul()) {
                    crees.append(CompenserPoses(tiers, poses, DateHeure::Aujourdhui()));
                } else {
                    TxReglement r;
                    r.Nature = QStringLiteral("REPRISE");
                    r.IdTiers = tiers;
                    r.DateReglement = DateHeure::Aujourdhui();
                    r.Montant = s;
                    r.Note = Traduire(QStringLiteral("Réglé avant la tenue des règlements dans Zov Rorade"));
                    crees.append(Enregistrer(r, poses));
                }
            }
            // Validation comes last and in one batch; the offsets are validated under REPRISE as
            // well.
            resultat = Valider(crees, QStringLiteral("REPRISE"));
        });
    });
    return resultat;
}

void TxReglements::RegrouperCumuls()
{
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_REG_CLI_CUMULS_REGROUPER")); });
}

// Asks the database procedure whether the chain of validated payments is intact, then makes the
// answer clearer from the archives when a rank is missing.
TxVerificationReglements TxReglements::VerifierChaine()
{
    TxVerificationReglements v;
    financier::DansGardesReglements([&] {
        auto q = ConnexionCourante().Requete(
            QStringLiteral("SELECT R_NB, R_ID_ROMPU, R_NUMERO_ROMPU, R_MOTIF, R_ROMPUE, R_ORDRE_MANQUANT FROM SP_VERIFIER_REGLEMENTS_CLIENTS"));
        // This leaves only the lambda: with no row, v keeps its default values and the method
        // carries on below.
        if (!q->Ouvrir())
            return;
        v.Nb = q->Champ("R_NB").Entier64();
        v.IdRompu = q->Champ("R_ID_ROMPU").Entier64();
        v.NumeroRompu = Rogner(q->Champ("R_NUMERO_ROMPU").Texte());
        v.Motif = Rogner(q->Champ("R_MOTIF").Texte());
        v.Rompue = q->Champ("R_ROMPUE").Booleen(true);
        v.OrdreManquant = q->Champ("R_ORDRE_MANQUANT").Entier64();
    });
    // A deleted payment is named by its own number when an archive holds it,
    // not by the one that follows the gap.
    if (v.OrdreManquant > 0) {
        int32_t annee = 0;
        // Fills annee along with the number. An empty number means no archive was found for that
        // rank, and the procedure's own number and reason stand.
        const QString numero = NumeroDuRangArchive(v.OrdreManquant, annee);
        if (!numero.isEmpty()) {
            v.NumeroRompu = numero;
            v.Motif = Format(Traduire(QStringLiteral("Il a été supprimé après sa validation : son rang %d manque à la chaîne, "
                                                     "l'archive de %d le garde.")),
                             {v.OrdreManquant, annee});
        }
    }
    return v;
}

} // namespace zov
