/*
 * Turns open customer instalments into a direct-debit batch, reads batches back, and records a
 * bank's rejection of a collected payment. LignesAPrelever is the common source:
 * EcheancesAPrelever returns its rows with their anomalies, and Creer looks the ticked ids up in
 * it and groups them into one TxDebit per customer. Creer then works in one transaction: it holds
 * the instalments, inserts the batch row, books and links one payment per debit, writes the file,
 * and updates the mandate memory in TIERS_BANQUE. That memory ties batches together, since what
 * one leaves there decides the sequence type and the amendments of the next.
 */
#include "screens/24-banking/data/Prelevements.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/EnregistrementIncertain.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/payments/Banques.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Compteurs.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Societe.h"

#include <QDate>
#include <QHash>
#include <QSet>

namespace zov {

namespace {

// An instalment as the garage knows it: its document, named and numbered
// (« la facture FA-000012 »); empty when it is gone.
QString NommerEcheance(qint64 idEcheance)
{
    // The fallback of 0 stands for a row that is gone, which the test below turns into an empty
    // name. Creer relies on that to tell a deleted instalment from one that merely stopped being
    // collectable.
    const qint64 piece = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"),
                                                   {sepa::Id64(idEcheance)}, 0);
    return piece > 0 ? LibellePiece(piece) : QString();
}

// An instalment as the batch needs it: the listed fields and the mandate
// memory of its customer, read by the same statement.
struct TxLigneAPrelever {
    // The part handed to callers; the three fields below stay inside this unit and only feed
    // TxDebit.
    TxEcheanceAPrelever Echeance;
    // Mandate reference, IBAN and BIC as the customer's last batch left them, to be compared with
    // the current ones. All are empty for a customer never collected.
    QString RumAvant;
    QString IbanAvant;
    QString BicAvant;
};

// Ordered by due date, billing name (column 7: a sub-select, named by its
// place), document number and instalment number.
const QString SqlAPrelever = QStringLiteral(
    "SELECT E.ID_ECHEANCE, E.ID_PIECE, P.NUMERO AS NUMERO_PIECE, P.TYPE_PIECE, E.ID_TIERS, T.CODE AS CODE_TIERS, ")
    + SqlAdresseFacturation(QStringLiteral("E.ID_TIERS")) + QStringLiteral(" AS NOM_TIERS, "
    "E.DATE_ECHEANCE, E.MONTANT - E.REGLE AS RESTE, E.MODE_REGLEMENT, E.NUMERO AS NUMERO_ECHEANCE, "
    "B.MANDAT_SEPA, B.DATE_MANDAT, B.IBAN, B.BIC, B.TITULAIRE, B.MANDAT_PONCTUEL, B.MANDAT_DERNIER, "
    "B.MANDAT_RUM_PRELEVE, B.MANDAT_IBAN_PRELEVE, B.MANDAT_BIC_PRELEVE "
    "FROM PIECES_VENTE_ECHEANCES E "
    "JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
    "JOIN MODES_REGLEMENT M ON M.CODE = E.MODE_REGLEMENT "
    "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS "
    "LEFT JOIN TIERS_BANQUE B ON B.ID_TIERS = E.ID_TIERS "
    "WHERE TRIM(M.MOYEN_NORME) IN ('59', '49') AND E.MONTANT > E.REGLE AND E.LITIGE IS NOT TRUE "
    "AND E.DATE_ECHEANCE <= ? AND P.TYPE_PIECE IN ('FACCLI', 'ACOCLI') AND P.ETAT IN ('VALIDE', 'TRANSFORME') "
    "ORDER BY E.DATE_ECHEANCE, 7, P.NUMERO, E.NUMERO");

// Keeps customers that have no TIERS_BANQUE row, thanks to the LEFT JOIN: their mandate fields
// come back empty and AnomalieMandat explains why, instead of the instalment vanishing from the
// list. A null LITIGE counts as no dispute, and RESTE is above zero because the query asks for
// MONTANT > REGLE.
QVector<TxLigneAPrelever> LignesAPrelever(DateHeure date)
{
    QVector<TxLigneAPrelever> r;
    auto q = Connexion().Requete(SqlAPrelever);
    // The bound is inclusive and has no time part, so an instalment due on the given day is
    // listed.
    q->Lier(0, date.SansHeure().VersDate());
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxLigneAPrelever ligne;
        TxEcheanceAPrelever& e = ligne.Echeance;
        e.IdEcheance = q->Champ("ID_ECHEANCE").Entier64();
        e.IdPiece = q->Champ("ID_PIECE").Entier64();
        e.NumeroPiece = sepa::TexteDe(*q, "NUMERO_PIECE");
        e.TypePiece = sepa::TexteDe(*q, "TYPE_PIECE");
        e.IdTiers = q->Champ("ID_TIERS").Entier();
        e.CodeTiers = sepa::TexteDe(*q, "CODE_TIERS");
        e.NomTiers = sepa::TexteDe(*q, "NOM_TIERS");
        e.DateEcheance = q->Champ("DATE_ECHEANCE").Date().SansHeure();
        e.Reste = q->Champ("RESTE").Devise();
        e.ModeReglement = sepa::TexteDe(*q, "MODE_REGLEMENT");
        e.Rum = sepa::TexteDe(*q, "MANDAT_SEPA");
        e.DateMandat = q->Champ("DATE_MANDAT").Date().SansHeure();
        // Compacted on reading, as are the remembered values below, so that later comparisons see
        // a change of account and not a change of typing: "fr76 3000" and "FR763000" are equal.
        e.Iban = NormaliserIdentifiant(q->Champ("IBAN").Texte());
        e.Bic = NormaliserIdentifiant(q->Champ("BIC").Texte());
        e.Titulaire = sepa::TexteDe(*q, "TITULAIRE");
        e.Ponctuel = q->Champ("MANDAT_PONCTUEL").Booleen(false);
        e.Dernier = q->Champ("MANDAT_DERNIER").Date().SansHeure();
        // Must come after the mandate, account and last-collection fields are filled, since
        // AnomalieMandat judges the record as it stands.
        e.Anomalie = AnomalieMandat(e);
        ligne.RumAvant = sepa::TexteDe(*q, "MANDAT_RUM_PRELEVE");
        ligne.IbanAvant = NormaliserIdentifiant(q->Champ("MANDAT_IBAN_PRELEVE").Texte());
        ligne.BicAvant = NormaliserIdentifiant(q->Champ("MANDAT_BIC_PRELEVE").Texte());
        r.append(ligne);
    }
    return r;
}

// Tells whether the customer's account moved to another bank since the last collection, from the
// strongest evidence to the weakest: BIC, country, then bank code. The answer forces a first
// collection in Creer and selects the kind of amendment written by EcrirePain008.
bool ChangeDeBanque(const TxDebit& d)
{
    // Without a remembered IBAN there is nothing to compare, and an unchanged IBAN settles the
    // matter even if the BIC was retyped.
    if (d.IbanAvant.isEmpty() || d.IbanAvant == d.Iban)
        return false;
    // The first eight characters identify the institution and the rest a branch, so AAAAFRPP and
    // AAAAFRPPXXX are the same bank. The test is skipped when either BIC is missing, as the BIC is
    // optional.
    if (!d.BicAvant.isEmpty() && !d.Bic.isEmpty() && d.BicAvant.left(8) != d.Bic.left(8))
        return true;
    // A different country code means a different bank, and it must be ruled out before the
    // national parts of the two IBANs can be compared.
    if (d.IbanAvant.left(2) != d.Iban.left(2))
        return true;
    // The five characters after the country code and the key: for an IBAN starting FR7630006 they
    // are 30006. Another account with the same five characters is a plain change of account.
    return d.IbanAvant.mid(4, 5) != d.Iban.mid(4, 5);
}

// Inside the batch's transaction: each instalment is held for the rest of
// it and must still owe what the list said. An instalment another
// workstation is settling right now fails at once, so that none is ever
// collected twice.
void TenirEcheances(const QVector<TxDebit>& debits)
{
    // One prepared statement serves every instalment, so each row must be closed before the next
    // id is run.
    auto q = Connexion().Requete(QStringLiteral("SELECT MONTANT, REGLE, LITIGE FROM PIECES_VENTE_ECHEANCES "
                                                "WHERE ID_ECHEANCE = ? WITH LOCK"));
    for (const TxDebit& d : debits) {
        for (const TxEcheanceAPrelever& e : d.Echeances) {
            // The && order matters: the fields are read only when a row is current. If the list
            // said 80.00 and a payment of 30.00 was posted since, the row now owes 50.00 and the
            // batch is refused.
            const bool pareille = sepa::TenirEcheance(*q, e.IdEcheance)
                                  && q->Champ("MONTANT").Devise() - q->Champ("REGLE").Devise() == e.Reste
                                  && !q->Champ("LITIGE").Booleen(false);
            // Closed before the refusal as well as before the next id. The lock belongs to the
            // transaction, not to the open row, so it outlives this call.
            q->Fermer();
            if (!pareille)
                sepa::Refuser("L'échéance de %s (%s) n'est plus à prélever : réglée, en litige ou d'un autre mode.",
                        {LibellePiece(e.IdPiece), e.NomTiers.isEmpty() ? e.CodeTiers : e.NomTiers});
        }
    }
}

} // namespace

// Drops the mandate memory and keeps the rows that carry an anomaly, so a caller must look at
// Anomalie before offering one for collection; Creer refuses them.
QVector<TxEcheanceAPrelever> TxPrelevements::EcheancesAPrelever(DateHeure date)
{
    QVector<TxEcheanceAPrelever> r;
    for (const TxLigneAPrelever& l : LignesAPrelever(date))
        r.append(l.Echeance);
    return r;
}

// Counts Monday to Friday as working days, starting from tomorrow. From a Thursday, Friday is the
// first, the weekend is passed over, and Monday is proposed.
DateHeure TxPrelevements::DateProposee()
{
    QDate d = AujourdhuiSepa().VersDate();
    int ouvres = 0;
    while (ouvres < 2) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5)
            ++ouvres;
    }
    return DateHeure::Depuis(d);
}

// Works in two halves. The first validates the arguments and builds the debits in memory without
// writing; the second redoes the critical check under lock and then writes everything in one
// transaction, so a failure at any step leaves no batch, payment or memory behind.
qint64 TxPrelevements::Creer(DateHeure datePrelevement, int32_t idBanque, const QString& schema, const QVector<qint64>& idsEcheances,
                             const QString& note, const QString& cle)
{
    if (idsEcheances.isEmpty())
        sepa::Refuser("Cochez au moins une échéance.");
    const DateHeure date = datePrelevement.SansHeure();
    // Both sides are without time, so today itself is refused and tomorrow is the earliest date
    // accepted.
    if (date <= AujourdhuiSepa())
        sepa::Refuser("La date du prélèvement est à venir : au plus tôt demain, et la plupart des banques veulent le fichier deux "
                "jours ouvrés avant.");
    // Case and outer blanks do not matter: " b2b " is taken as B2B, and an empty schema means
    // CORE.
    QString sch = Rogner(schema).toUpper();
    if (sch.isEmpty())
        sch = QStringLiteral("CORE");
    if (sch != u"CORE" && sch != u"B2B")
        sepa::Refuser("Le schéma d'un prélèvement est CORE ou B2B.");
    // Tested before the plain missing choice, because asking the user to choose a bank would be no
    // help when the list has none.
    if (idBanque < 1 && TxBanques::Choix().isEmpty())
        throw EZov(TxReferences::TexteListeVide(QStringLiteral("banques")));
    if (idBanque < 1)
        sepa::Refuser("Choisissez la banque qui prélève.");
    const TxBanque banque = TxBanques::Lire(idBanque);
    if (!banque.Existant)
        sepa::Refuser("Cette banque n'existe plus.");
    // The compact form is kept, since this same text goes into the file as the creditor
    // identifier.
    const QString ics = NormaliserIdentifiant(banque.Ics);
    if (ics.isEmpty())
        sepa::Refuser("La banque %s n'a pas d'identifiant créancier SEPA (ICS) : il se pose sur sa fiche (Administration ▸ Banques).",
                {banque.Libelle});
    if (!IcsValide(ics))
        sepa::Refuser("L'ICS %s de la banque %s a une clé fausse.", {ics, banque.Libelle});
    const sepa::TxCompteBanque compte = sepa::CompteDeLaBanque(banque);

    const QString creancier = TxSocieteDal::Lire().RaisonSociale;
    QHash<qint64, TxLigneAPrelever> ouvertes;
    // The far date lifts the due-date limit, so an instalment ticked ahead of its due date is
    // found too. This read takes no lock; TenirEcheances confirms the amounts later.
    for (const TxLigneAPrelever& l : LignesAPrelever(DateHeure::Depuis(9999, 12, 31)))
        ouvertes.insert(l.Echeance.IdEcheance, l);

    QVector<TxDebit> debits;
    // Maps a customer to a position in debits rather than to a pointer, because append may move
    // the elements.
    QHash<int32_t, int> indices;
    QSet<qint64> vues;
    for (qint64 id : idsEcheances) {
        // The same id twice is one request.
        if (vues.contains(id))
            continue;
        vues.insert(id);
        const auto it = ouvertes.constFind(id);
        // Not among the open instalments: either the row is gone, or it was settled, disputed or
        // changed since it was ticked. NommerEcheance tells the two apart for the message.
        if (it == ouvertes.constEnd()) {
            const QString piece = NommerEcheance(id);
            if (piece.isEmpty())
                sepa::Refuser("Une des échéances cochées n'existe plus.");
            sepa::Refuser("L'échéance de %s n'est plus à prélever : réglée, en litige ou d'un autre mode.", {piece});
        }
        const TxEcheanceAPrelever& e = it->Echeance;
        if (!e.Anomalie.isEmpty())
            sepa::Refuser("%s (%s) : %s", {e.NumeroPiece, e.NomTiers, e.Anomalie});
        // One debit per customer, in the order customers first appear. Ids of customers 7, 9 and 7
        // with 60.00, 25.00 and 40.00 left give two debits: 100.00 over two instalments for
        // customer 7, and 25.00 for customer 9.
        auto indice = indices.constFind(e.IdTiers);
        if (indice == indices.constEnd()) {
            TxDebit d;
            d.IdTiers = e.IdTiers;
            d.Nom = e.NomTiers;
            d.Titulaire = e.Titulaire;
            d.Rum = e.Rum;
            d.DateMandat = e.DateMandat;
            d.Iban = e.Iban;
            d.Bic = e.Bic;
            d.RumAvant = it->RumAvant;
            d.IbanAvant = it->IbanAvant;
            d.BicAvant = it->BicAvant;
            // Needs the current and the remembered accounts, all set just above, and must come
            // before the sequence is chosen.
            d.ChangeDeBanque = ChangeDeBanque(d);
            // A one-off mandate wins over everything else. Otherwise a mandate never collected, or
            // an account moved to another bank, starts again with FRST, and the rest is RCUR.
            if (e.Ponctuel)
                d.Sequence = QStringLiteral("OOFF");
            else if (e.Dernier.EstVide() || d.ChangeDeBanque)
                d.Sequence = QStringLiteral("FRST");
            else
                d.Sequence = QStringLiteral("RCUR");
            indice = indices.insert(e.IdTiers, int(debits.size()));
            debits.append(d);
        }
        TxDebit& d = debits[*indice];
        d.Echeances.append(e);
        d.Montant += e.Reste;
    }
    // The debits hold their own copies by now, so the lookup table can be released before the
    // transaction starts.
    ouvertes.clear();

    qint64 idLot = 0;
    const QString k = cle.isEmpty() ? NouvelleCleEnregistrement() : cle;
    EnregistrerAvecCle(Connexion(), {QStringLiteral("LOTS_PRELEVEMENT"), QStringLiteral("ID_LOT"), k}, [&] {
        Connexion().DansTransaction([&] {
            // A named object, so that it lives until the end of the transaction's lambda; a
            // temporary would be destroyed on this very line.
            const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.PRELEVEMENTS"), dCreer);
            // First of the batch's work on the data: the number is drawn and rows are written only
            // once every instalment is held and unchanged.
            TenirEcheances(debits);
            TxLotPrelevement lot;
            lot.Numero = TxCompteurs::NumeroSuivant(QStringLiteral("PRLV"));
            // The prefix, the two hyphens around the number and the 14-digit moment leave 16
            // characters for the number within the limit of 35; a longer one would cut the end of
            // the moment.
            lot.IdMessage = IdentifiantSepa(QStringLiteral("ZOV-") + lot.Numero + u'-' + sepa::Horodatage());
            lot.DatePrelevement = date;
            lot.IdBanque = idBanque;
            lot.Schema = sch;
            const QString texteNote = Rogner(note).left(250);
            {
                // The row goes in with a zero count and total because the payments need its id
                // first; FinirLot sets the real figures and the file.
                auto q = Connexion().Requete(QStringLiteral(
                    "INSERT INTO LOTS_PRELEVEMENT (NUMERO, DATE_PRELEVEMENT, ID_BANQUE, SCHEMA_SEPA, NB, MONTANT, ID_MESSAGE, NOTE, "
                    "CLE_ENREGISTREMENT) VALUES (?, ?, ?, ?, 0, 0, ?, ?, ?) RETURNING ID_LOT"));
                q->LierPositions({lot.Numero, date.VersDate(), idBanque, sch, lot.IdMessage, TexteOuNull(texteNote), k});
                q->Executer();
                idLot = q->Champ(0).Entier64();
            }
            auto lien = Connexion().Requete(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_PRELEVEMENT = ? WHERE ID_REGLEMENT = ?"));
            QVector<qint64> reglements;
            reglements.reserve(debits.size());
            Monnaie total;
            const QString libelleNote = Format(Traduire(QStringLiteral("Prélèvement %s")), {lot.Numero});
            for (int i = 0; i < debits.size(); ++i) {
                TxDebit& d = debits[i];
                // Numbered from 1 within the batch on at least three digits, so the third debit
                // ends in -003. It must be set before the payment and the file are made, as both
                // carry it and it links them.
                d.Reference = IdentifiantSepa(Format(QStringLiteral("%s-%.3d"), {lot.Numero, i + 1}));
                TxReglement r = TxReglements::Nouveau(d.IdTiers);
                r.Nature = QStringLiteral("ENCAISSEMENT");
                r.DateReglement = date;
                r.Montant = d.Montant;
                // A payment has a single mode, so the debit's first ticked instalment gives it
                // even when the others have different ones.
                r.ModeReglement = d.Echeances.first().ModeReglement;
                r.Reference = d.Reference;
                r.IdBanque = idBanque;
                r.Note = libelleNote;
                QVector<TxPose> poses;
                poses.reserve(d.Echeances.size());
                // Each instalment is settled for its whole remainder, so the allocations add up to
                // the payment's amount.
                for (const TxEcheanceAPrelever& e : d.Echeances)
                    poses.append(TxPose::De(e.IdEcheance, e.Reste));
                d.IdReglement = TxReglements::Enregistrer(r, poses);
                lien->LierPositions({sepa::Id64(idLot), sepa::Id64(d.IdReglement)});
                lien->Executer();
                reglements.append(d.IdReglement);
                total += d.Montant;
            }
            lien.reset();
            // Called once for the whole batch, after every payment is saved and linked to it.
            TxReglements::Valider(reglements, QStringLiteral("PRELEVEMENT"));
            // Inside the transaction, so the batch is never committed without the file that
            // describes it.
            const QString fichier = EcrirePain008(lot, creancier, compte.Iban, compte.Bic, ics, debits);
            sepa::FinirLot(QStringLiteral("LOTS_PRELEVEMENT"), int(debits.size()), total, fichier, idLot);
            auto memoire = Connexion().Requete(QStringLiteral("UPDATE TIERS_BANQUE SET MANDAT_RUM_PRELEVE = ?, MANDAT_IBAN_PRELEVE = ?, "
                                                              "MANDAT_BIC_PRELEVE = ?, MANDAT_DERNIER = ? WHERE ID_TIERS = ?"));
            // Becomes the "before" values of the next batch. The collection date in MANDAT_DERNIER
            // makes a later debit RCUR, and makes AnomalieMandat refuse a one-off mandate that was
            // used.
            for (const TxDebit& d : debits) {
                memoire->LierPositions({d.Rum, d.Iban, TexteOuNull(d.Bic), date.VersDate(), d.IdTiers});
                memoire->Executer();
            }
        });
    });
    return idLot;
}

// For an unknown id, returns a default record whose Existant is false; callers must test it. The
// aliases and column names matter, since LireLotCommun reads its fields by name.
TxLotPrelevement TxPrelevements::LireLot(qint64 idLot)
{
    auto q = Connexion().Requete(
        QStringLiteral("SELECT L.ID_LOT, L.NUMERO, L.DATE_PRELEVEMENT, L.ID_BANQUE, B.LIBELLE, L.SCHEMA_SEPA, L.NB, L.MONTANT, "
                       "L.ID_MESSAGE, L.NOTE, L.CREE_LE FROM LOTS_PRELEVEMENT L JOIN BANQUES B ON B.ID_BANQUE = L.ID_BANQUE "
                       "WHERE L.ID_LOT = ?"));
    q->Lier(0, sepa::Id64(idLot));
    TxLotPrelevement lot;
    if (!q->Ouvrir())
        return lot;
    sepa::LireLotCommun(*q, lot);
    lot.DatePrelevement = q->Champ("DATE_PRELEVEMENT").Date().SansHeure();
    lot.Schema = sepa::TexteDe(*q, "SCHEMA_SEPA");
    lot.Note = q->Champ("NOTE").Texte();
    return lot;
}

QString TxPrelevements::Fichier(qint64 idLot) { return sepa::FichierDuLot(QStringLiteral("LOTS_PRELEVEMENT"), idLot); }

// Passes true to leave out deleted payments and cancellations, so after a rejection the list does
// not gain the cancelling payment as if it were another collection.
QVector<TxPrelevementFait> TxPrelevements::PrelevementsDuLot(qint64 idLot)
{
    return sepa::ReglementsDuLot(QStringLiteral("REGLEMENTS_CLIENTS"), QStringLiteral("ID_PRELEVEMENT"), true, idLot);
}

// The codes are fixed but their labels are translated at each call, so they follow the language in
// force.
QVector<TxCodeRejet> TxPrelevements::CodesRejet()
{
    static const char* const Codes[][2] = {
        {"AM04", "Provision insuffisante"},
        {"AC04", "Compte clôturé"},
        {"AC06", "Compte bloqué"},
        {"AC01", "Identifiant de compte (IBAN) incorrect"},
        {"AC13", "Compte de particulier : le prélèvement B2B est refusé"},
        {"AG01", "Opération interdite sur ce compte"},
        {"AG02", "Code d'opération invalide"},
        {"AM05", "Opération en double"},
        {"BE05", "Créancier non reconnu"},
        {"MD01", "Pas de mandat"},
        {"MD02", "Mandat incomplet ou incorrect"},
        {"MD06", "Remboursement demandé par le débiteur"},
        {"MD07", "Débiteur décédé"},
        {"MS02", "Refus du débiteur"},
        {"MS03", "Raison non communiquée"},
        {"RC01", "BIC incorrect"},
        {"RR01", "Raison réglementaire : identification du débiteur"},
        {"RR02", "Raison réglementaire : nom ou adresse du débiteur"},
        {"RR03", "Raison réglementaire : nom ou adresse du créancier"},
        {"RR04", "Raison réglementaire"},
        {"SL01", "Service propre à la banque du débiteur"},
        {"FF01", "Fichier mal formé"},
    };
    QVector<TxCodeRejet> r;
    r.reserve(int(std::size(Codes)));
    for (const auto& c : Codes)
        r.append({QString::fromLatin1(c[0]), Traduire(QString::fromUtf8(c[1]))});
    return r;
}

// Checks that the payment exists, comes from a batch and is not yet cancelled, then cancels it
// through TxReglements with the bank's reason. The batch row, its file and the mandate memory are
// not touched here.
qint64 TxPrelevements::Rejeter(qint64 idReglement, const QString& code, DateHeure date)
{
    const TxReglement r = TxReglements::Lire(idReglement);
    if (!r.Existant)
        sepa::Refuser("Ce règlement n'existe plus.");
    if (Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ? AND ID_PRELEVEMENT IS NOT NULL"),
            {sepa::Id64(idReglement)}, 0)
        == 0)
        sepa::Refuser("Le règlement %s ne vient pas d'un prélèvement.", {r.Numero});
    if (r.Annule)
        sepa::Refuser("Le règlement %s est déjà annulé.", {r.Numero});
    const QString c = Rogner(code).toUpper();
    if (c.isEmpty())
        sepa::Refuser("Le code du rejet est obligatoire : la banque le donne avec le rejet.");
    // The label used for a code that is not in the list: such a code is still accepted, because
    // the bank may send others. " am04 " becomes AM04 and takes its own label.
    QString libelle = Traduire(QStringLiteral("Rejet de la banque"));
    for (const TxCodeRejet& connu : CodesRejet()) {
        if (connu.Code == c) {
            libelle = connu.Libelle;
            break;
        }
    }
    // The reason column holds 250 characters; a code typed far too long is cut with it.
    const QString motif = Format(Traduire(QStringLiteral("Prélèvement rejeté, %s : %s")), {c, libelle}).Texte().left(250);
    // The bank's return cancels the payment, under the right the lots screen asks.
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        const TxDroitEnVigueur droit(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), dModifier);
        // An empty date means today by the SEPA clock.
        id = TxReglements::Annuler(idReglement, motif, date.EstVide() ? AujourdhuiSepa() : date.SansHeure());
    });
    return id;
}

} // namespace zov
