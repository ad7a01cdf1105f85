/*
 * Proposes the supplier instalments that can be paid by transfer, turns a chosen set of them into
 * one numbered lot, and reads that lot back or cancels one of its payments. The list and the
 * creation pass bank details through the same normalising and checking functions, so the anomaly
 * shown beside an instalment is the one that makes the creation refuse it. Creation groups
 * instalments by supplier, records one payment per group, links it to the lot through ID_VIREMENT
 * and stores the pain.001 file on the lot. That link is what later finds a lot's payments and lets
 * a returned transfer be recognised.
 */
#include "screens/24-banking/data/Virements.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/payments/Banques.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Compteurs.h"
#include "data/reference/ListesChoix.h"
#include "screens/24-banking/data/Prelevements.h"

#include <QDate>
#include <QHash>

namespace zov {

namespace {

// An instalment qualifies by what is left to pay, not by a status: a part-paid one stays in the
// list with its remainder. The payment means comes from the instalment's mode, else from the first
// company, else '58', so an instalment with no mode at all is still listed when the company sets
// nothing. The joins on TIERS_BANQUE and MODES_REGLEMENT are LEFT so that a supplier without bank
// details still appears, and LITIGE IS NOT TRUE also keeps rows where the flag is null.
const QString SqlAVirer = QStringLiteral(
    "SELECT E.ID_ECHEANCE, E.ID_PIECE, P.NUMERO AS NUMERO_PIECE, P.REFERENCE_FOURNISSEUR, P.TYPE_PIECE, E.ID_TIERS, "
    "T.CODE AS CODE_TIERS, "
    "COALESCE(") + SqlAdresseFacturation(QStringLiteral("E.ID_TIERS")) + QStringLiteral(", T.CODE) AS NOM_TIERS, "
    "E.DATE_ECHEANCE, E.MONTANT - E.REGLE AS RESTE, E.MODE_REGLEMENT, B.IBAN, B.BIC "
    "FROM PIECES_ACHAT_ECHEANCES E "
    "JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
    "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS "
    "LEFT JOIN TIERS_BANQUE B ON B.ID_TIERS = E.ID_TIERS "
    "LEFT JOIN MODES_REGLEMENT M ON M.CODE = E.MODE_REGLEMENT "
    "WHERE E.MONTANT - E.REGLE > 0 AND E.LITIGE IS NOT TRUE AND E.DATE_ECHEANCE <= ? "
    "AND COALESCE(NULLIF(TRIM(M.MOYEN_NORME), ''), "
    "NULLIF(TRIM((SELECT FIRST 1 S.MOYEN_PAIEMENT FROM SOCIETES S ORDER BY S.ID_SOCIETE)), ''), '58') "
    "IN ('30', '31', '42', '58') "
    "ORDER BY E.DATE_ECHEANCE, E.ID_ECHEANCE");

} // namespace

// Gives IBAN and BIC one form whatever way they were typed, so "fr76 3000-6000" becomes
// "FR7630006000". The checks and the file both work on this form.
QString NormaliserCompte(const QString& texte)
{
    QString t = texte;
    t.remove(u' ');
    t.remove(u'-');
    return Rogner(t).toUpper();
}

// Returns the first problem found, or an empty string when the account can be used. Both arguments
// are expected already normalised. A missing BIC is accepted; only one that is present and
// malformed is reported.
QString AnomalieFournisseur(const QString& iban, const QString& bic)
{
    if (iban.isEmpty())
        return Traduire(QStringLiteral("Pas d'IBAN sur la fiche du fournisseur (onglet Banque)."));
    if (!IbanValide(iban))
        return Traduire(QStringLiteral("L'IBAN de la fiche du fournisseur est faux."));
    if (!bic.isEmpty() && !BicValide(bic))
        return Traduire(QStringLiteral("Le BIC de la fiche du fournisseur est faux."));
    return {};
}

// Rows with unusable bank details are returned too, with Anomalie filled, so that the user sees
// why an instalment cannot be paid instead of missing it.
QVector<TxEcheanceAVirer> TxVirements::EcheancesAVirer(DateHeure date)
{
    QVector<TxEcheanceAVirer> r;
    auto q = Connexion().Requete(SqlAVirer);
    // The bound is inclusive and carries no time: an instalment due on the given day is in the
    // list.
    q->Lier(0, date.SansHeure().VersDate());
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxEcheanceAVirer e;
        e.IdEcheance = q->Champ("ID_ECHEANCE").Entier64();
        e.IdPiece = q->Champ("ID_PIECE").Entier64();
        e.NumeroPiece = sepa::TexteDe(*q, "NUMERO_PIECE");
        e.ReferenceFournisseur = sepa::TexteDe(*q, "REFERENCE_FOURNISSEUR");
        e.TypePiece = sepa::TexteDe(*q, "TYPE_PIECE");
        e.IdTiers = q->Champ("ID_TIERS").Entier();
        e.CodeTiers = sepa::TexteDe(*q, "CODE_TIERS");
        e.NomTiers = sepa::TexteDe(*q, "NOM_TIERS");
        e.DateEcheance = q->Champ("DATE_ECHEANCE").Date().SansHeure();
        e.Reste = q->Champ("RESTE").Devise();
        e.ModeReglement = sepa::TexteDe(*q, "MODE_REGLEMENT");
        e.Iban = NormaliserCompte(q->Champ("IBAN").Texte());
        e.Bic = NormaliserCompte(q->Champ("BIC").Texte());
        e.Anomalie = AnomalieFournisseur(e.Iban, e.Bic);
        r.append(e);
    }
    return r;
}

// Starts from tomorrow and moves past Saturday and Sunday: on a Friday, Saturday is day 6 and
// Sunday day 7, so Monday is proposed. Only weekends are skipped.
DateHeure TxVirements::DateProposee()
{
    QDate d = AujourdhuiSepa().VersDate().addDays(1);
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return DateHeure::Depuis(d);
}

// Takes each choice as an instalment and an amount, which may be less than its remainder, and
// returns the new lot's ID_LOT. An empty `cle` is replaced by a fresh key, which is stored with
// the lot.
qint64 TxVirements::Creer(DateHeure dateExecution, int32_t idBanque, const QVector<TxChoixVirement>& choix, const QString& note,
                          const QString& cle)
{
    if (choix.isEmpty())
        sepa::Refuser("Aucune échéance à virer.");
    const DateHeure date = dateExecution.SansHeure();
    // The comparison is strict and on days, so today is accepted.
    if (date < AujourdhuiSepa())
        sepa::Refuser("La date d'exécution est passée.");

    qint64 idLot = 0;
    const QString k = cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("LOTS_VIREMENT"), QStringLiteral("ID_LOT"), k}, [&] {
        // Locks, checks, payments, lot and file share one transaction: a refusal on a late
        // instalment must not leave a lot or payments half made.
        Connexion().DansTransaction([&] {
            // The right is a named local so that it lasts until the end of this block, covering
            // the payments recorded further down.
            const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.VIREMENTS"), dCreer);
            const TxBanque banque = TxBanques::Lire(idBanque);
            // Two cases get two messages: no bank exists to choose from, or some exist but the
            // given one does not.
            if (!banque.Existant && TxBanques::Choix().isEmpty())
                throw EZov(TxReferences::TexteListeVide(QStringLiteral("banques")));
            if (!banque.Existant)
                sepa::Refuser("Choisissez la banque qui paie.");
            const sepa::TxCompteBanque compte = sepa::CompteDeLaBanque(banque);
            const QString debiteur = Rogner(Connexion().ScalaireChaine(
                QStringLiteral("SELECT FIRST 1 RAISON_SOCIALE FROM SOCIETES ORDER BY ID_SOCIETE"), {}, {}));

            // These three statements are prepared once and run again for each choice, which is why
            // each is closed before the next turn. WITH LOCK holds the instalment's row until the
            // transaction ends.
            auto tenue = Connexion().Requete(QStringLiteral("SELECT ID_ECHEANCE FROM PIECES_ACHAT_ECHEANCES WHERE ID_ECHEANCE = ? WITH LOCK"));
            auto comptes = Connexion().Requete(QStringLiteral("SELECT IBAN, BIC FROM TIERS_BANQUE WHERE ID_TIERS = ?"));
            auto pieces = Connexion().Requete(QStringLiteral("SELECT REFERENCE_FOURNISSEUR FROM PIECES_ACHAT WHERE ID_PIECE = ?"));
            QVector<TxGroupeVirement> groupes;
            QVector<QStringList> references;
            QHash<int32_t, int> indices;
            for (const TxChoixVirement& c : choix) {
                const bool existe = sepa::TenirEcheance(*tenue, c.IdEcheance);
                tenue->Fermer();
                if (!existe)
                    sepa::Refuser("Cette échéance n'existe plus.");
                // Read only after the row is locked, so the remainder checked below cannot be
                // changed by another user before the payment is recorded.
                const TxEcheance e = TxEcheancierFournisseurs::Lire(c.IdEcheance);
                if (e.Id <= 0)
                    sepa::Refuser("Cette échéance n'existe plus.");
                // With 120.00 left, 120.00 passes, while 0 and 120.01 are refused.
                if (c.Montant <= Monnaie() || c.Montant > e.Reste())
                    sepa::Refuser("Sur %s, on vire au plus ce qui reste (%s), et plus que zéro.",
                            {e.NumeroPiece, FormaterDecimales(e.Reste(), 2)});
                // The bank details are read again here, since the supplier's record may have
                // changed after the list was shown. With no row, the IBAN stays empty and the
                // anomaly check refuses it.
                QString iban;
                QString bic;
                comptes->Lier(0, e.IdTiers);
                if (comptes->Ouvrir()) {
                    iban = NormaliserCompte(comptes->Champ("IBAN").Texte());
                    bic = NormaliserCompte(comptes->Champ("BIC").Texte());
                }
                comptes->Fermer();
                const QString anomalie = AnomalieFournisseur(iban, bic);
                if (!anomalie.isEmpty())
                    sepa::Refuser("%s : %s", {e.NomTiers, anomalie});
                pieces->Lier(0, sepa::Id64(e.IdPiece));
                QString reference = pieces->Ouvrir() ? Rogner(pieces->Champ(0).Texte()) : QString();
                pieces->Fermer();
                // The supplier's own reference is what they will recognise on their statement; the
                // document's number stands in when there is none.
                if (reference.isEmpty())
                    reference = e.NumeroPiece;

                auto indice = indices.constFind(e.IdTiers);
                // Suppliers 7, 9, 7 give two groups, at positions 0 and 1, and the third choice
                // joins position 0. The first instalment met sets the payment mode for the whole
                // group.
                if (indice == indices.constEnd()) {
                    TxGroupeVirement g;
                    g.IdTiers = e.IdTiers;
                    g.Nom = e.NomTiers;
                    g.Iban = iban;
                    g.Bic = bic;
                    g.Mode = Rogner(e.ModeReglement);
                    // The size is taken before the append, so it is the position the new group is
                    // about to get. `groupes` and `references` grow together and share that
                    // position.
                    indice = indices.insert(e.IdTiers, int(groupes.size()));
                    groupes.append(g);
                    references.append(QStringList());
                }
                // Taken after any append, because growing the vector could move its elements and
                // leave an earlier reference dangling.
                TxGroupeVirement& g = groupes[*indice];
                g.Montant += c.Montant;
                g.Poses.append(TxPose::De(c.IdEcheance, c.Montant));
                references[*indice] << reference;
            }
            tenue.reset();
            comptes.reset();
            pieces.reset();
            // The label waits for the end of the loop, when each group has all its references.
            for (int i = 0; i < groupes.size(); ++i)
                groupes[i].Libelle = sepa::ListeSansRepetition(references[i]);

            TxLotVirement lot;
            // Drawn only once every choice has passed the checks above.
            lot.Numero = TxCompteurs::NumeroSuivant(QStringLiteral("VIRFOU"));
            lot.IdMessage = IdentifiantVirement(QStringLiteral("ZOV-") + lot.Numero + u'-' + sepa::Horodatage());
            lot.DateExecution = date;
            lot.IdBanque = idBanque;
            {
                // The lot goes in first with a count and amount of 0, because the payments need
                // its ID_LOT; FinirLot receives the real figures at the end.
                auto q = Connexion().Requete(QStringLiteral(
                    "INSERT INTO LOTS_VIREMENT (NUMERO, DATE_EXECUTION, ID_BANQUE, NB, MONTANT, ID_MESSAGE, NOTE, CLE_ENREGISTREMENT) "
                    "VALUES (?, ?, ?, 0, 0, ?, ?, ?) RETURNING ID_LOT"));
                q->LierPositions({lot.Numero, date.VersDate(), idBanque, lot.IdMessage, TexteOuNull(note), k});
                q->Executer();
                idLot = q->Champ(0).Entier64();
            }
            auto lien = Connexion().Requete(QStringLiteral("UPDATE REGLEMENTS_FOURNISSEURS SET ID_VIREMENT = ? WHERE ID_REGLEMENT = ?"));
            QVector<qint64> reglements;
            Monnaie total;
            for (int i = 0; i < groupes.size(); ++i) {
                TxGroupeVirement& g = groupes[i];
                // Position 0 of lot "V12" gives "V12-001". The payment and the group passed to the
                // file carry the same reference, which ties one to the other.
                g.Reference = Format(QStringLiteral("%s-%.3d"), {lot.Numero, i + 1});
                TxReglement r = TxReglementsFournisseurs::Nouveau(g.IdTiers);
                r.Nature = QStringLiteral("DECAISSEMENT");
                r.DateReglement = date;
                r.Montant = g.Montant;
                // Without a mode on the instalment, the one Nouveau gave is kept.
                if (!g.Mode.isEmpty())
                    r.ModeReglement = g.Mode;
                r.IdBanque = idBanque;
                r.Reference = g.Reference;
                // The payment's amount is the sum of the group's Poses, both built from the same
                // choices. It must be recorded before the link, which needs its id.
                const qint64 id = TxReglementsFournisseurs::Enregistrer(r, g.Poses);
                lien->LierPositions({sepa::Id64(idLot), sepa::Id64(id)});
                lien->Executer();
                reglements.append(id);
                total += g.Montant;
            }
            lien.reset();
            TxReglementsFournisseurs::Figer(reglements, QStringLiteral("VIREMENT"));
            // The count is of transfers, not instalments: 100 and 50 for one supplier plus 30 for
            // another give 2 transfers and 180.
            sepa::FinirLot(QStringLiteral("LOTS_VIREMENT"), int(groupes.size()), total,
                           EcrirePain001(lot, debiteur, compte.Iban, compte.Bic, groupes), idLot);
        });
    });
    return idLot;
}

// An unknown id gives a default lot rather than an error, so the caller has to test for it. The
// LEFT JOIN keeps a lot readable when its bank's row is not found.
TxLotVirement TxVirements::LireLot(qint64 idLot)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT L.ID_LOT, L.NUMERO, L.DATE_EXECUTION, L.ID_BANQUE, B.LIBELLE, L.NB, L.MONTANT, L.ID_MESSAGE, "
                       "L.NOTE, L.CREE_LE FROM LOTS_VIREMENT L LEFT JOIN BANQUES B ON B.ID_BANQUE = L.ID_BANQUE "
                       "WHERE L.ID_LOT = ?"));
    q->Lier(0, sepa::Id64(idLot));
    TxLotVirement lot;
    if (!q->Ouvrir())
        return lot;
    sepa::LireLotCommun(*q, lot);
    lot.DateExecution = q->Champ("DATE_EXECUTION").Date().SansHeure();
    lot.Note = q->Champ("NOTE").EstNull() ? QString() : QString::fromUtf8(q->Champ("NOTE").Octets());
    return lot;
}

QString TxVirements::Fichier(qint64 idLot) { return sepa::FichierDuLot(QStringLiteral("LOTS_VIREMENT"), idLot); }

QVector<TxVirementFait> TxVirements::VirementsDuLot(qint64 idLot)
{
    return sepa::ReglementsDuLot(QStringLiteral("REGLEMENTS_FOURNISSEURS"), QStringLiteral("ID_VIREMENT"), false, idLot);
}

// Works on a whole payment: when it grouped several instalments, they are all concerned by the
// return. The returned id is the one Annuler gives.
qint64 TxVirements::Retourner(qint64 idReglement, const QString& motif, DateHeure date)
{
    // The count is 0 both for an unknown payment and for one that no lot holds, so one refusal
    // covers the two.
    if (Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE ID_REGLEMENT = ? AND ID_VIREMENT IS NOT NULL"),
            {sepa::Id64(idReglement)}, 0)
        == 0)
        sepa::Refuser("Ce règlement n'est pas un virement d'un lot.");
    const QString m = Rogner(motif);
    if (m.isEmpty())
        sepa::Refuser("Le motif du retour est obligatoire.");
    // The reason column holds 250 characters.
    const QString texte = Format(Traduire(QStringLiteral("Virement revenu : %s")), {m}).Texte().left(250);
    // The bank's return cancels the payment, under the right the lots screen asks.
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), dModifier);
        // An empty date means today; otherwise the time part is dropped.
        id = TxReglementsFournisseurs::Annuler(idReglement, texte, date.EstVide() ? AujourdhuiSepa() : date.SansHeure());
    });
    return id;
}

} // namespace zov
