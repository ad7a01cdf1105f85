/*
 * Shared steps for batches of bank payments: checking the bank's account, reading a batch's
 * payments, recording its totals and file, and holding a due date. The batch functions receive
 * their table name from the caller and splice it into the SQL, as a name cannot be bound; it must
 * therefore be a fixed identifier, while ids and values are bound. Refusals leave as EZov, so the
 * caller's work stops there.
 */
#include "screens/24-banking/data/LotsSepa.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/payments/Banques.h"
#include "data/reference/AdresseFacturation.h"
#include "screens/24-banking/data/Prelevements.h"

namespace zov {

namespace sepa {

// The text is translated before its values are inserted, so the lookup uses the constant French
// phrase.
void Refuser(const char* texte, std::initializer_list<QVariant> valeurs)
{
    throw EZov(Format(Traduire(QString::fromUtf8(texte)), valeurs));
}

void Refuser(const TxPhrase& phrase) { throw EZov(phrase); }

TxCompteBanque CompteDeLaBanque(const TxBanque& banque)
{
    // Hyphens are removed before normalising, so an IBAN typed in hyphenated groups is still
    // accepted.
    const auto compact = [](QString t) { return NormaliserIdentifiant(t.remove(u'-')); };
    const TxCompteBanque c{compact(banque.Iban), compact(banque.Bic)};
    if (!IbanValide(c.Iban))
        Refuser("L'IBAN de la banque %s est absent ou faux (Administration ▸ Banques).", {banque.Libelle});
    // The BIC may be missing, but one that is present must be valid.
    if (!c.Bic.isEmpty() && !BicValide(c.Bic))
        Refuser("Le BIC de la banque %s est faux (Administration ▸ Banques).", {banque.Libelle});
    return c;
}

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

QString TexteDe(const TxRequete& q, const char* colonne) { return Rogner(q.Champ(QString::fromLatin1(colonne)).Texte()); }

QVector<TxReglementDeLot> ReglementsDuLot(const QString& table, const QString& colonneLot, bool sansSupprimes, qint64 idLot)
{
    // The inner %1 is filled later with the alias X or R, so that the same condition serves the
    // subquery and the main query.
    const QString vivant = sansSupprimes ? QStringLiteral(" AND %1.SUPPRIME_LE IS NULL") : QString();
    QVector<TxReglementDeLot> r;
    auto q = Connexion().Requete(
        (QStringLiteral("SELECT R.ID_REGLEMENT, R.NUMERO, R.ID_TIERS, R.MONTANT, R.REFERENCE, ")
         + SqlAdresseFacturation(QStringLiteral("R.ID_TIERS"))
         + QStringLiteral(" AS NOM_TIERS, (SELECT COUNT(*) FROM %1 X WHERE X.ID_ANNULE = R.ID_REGLEMENT%3) AS NB_ANNULE "
                          "FROM %1 R WHERE R.%2 = ?%4 ORDER BY R.REFERENCE"))
            .arg(table, colonneLot, sansSupprimes ? vivant.arg(QStringLiteral("X")) : QString(),
                 sansSupprimes ? vivant.arg(QStringLiteral("R")) : QString()));
    q->Lier(0, Id64(idLot));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxReglementDeLot p;
        p.IdReglement = q->Champ("ID_REGLEMENT").Entier64();
        p.Numero = TexteDe(*q, "NUMERO");
        p.IdTiers = q->Champ("ID_TIERS").Entier();
        p.NomTiers = TexteDe(*q, "NOM_TIERS");
        p.Montant = q->Champ("MONTANT").Devise();
        p.Reference = TexteDe(*q, "REFERENCE");
        // A payment counts as cancelled when another row names it in ID_ANNULE. With
        // sansSupprimes, a deleted cancelling row no longer counts, nor are deleted payments
        // listed.
        p.Annule = q->Champ("NB_ANNULE").Entier() > 0;
        r.append(p);
    }
    return r;
}

// The batch row must exist beforehand, since an UPDATE creates none.
void FinirLot(const QString& table, int nb, Monnaie total, const QString& fichier, qint64 idLot)
{
    Connexion().Executer(QStringLiteral("UPDATE %1 SET NB = ?, MONTANT = ?, FICHIER = ? WHERE ID_LOT = ?").arg(table),
                         {nb, QVariant::fromValue(total), fichier, Id64(idLot)});
}

QString FichierDuLot(const QString& table, qint64 idLot)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT FICHIER FROM %1 WHERE ID_LOT = ?").arg(table));
    q->Lier(0, Id64(idLot));
    // An unknown batch gives an empty name rather than an error.
    return q->Ouvrir() ? QString::fromUtf8(q->Champ(0).Octets()) : QString();
}

// Binds the id to the caller's query and tells whether a row came back. The query is not closed
// here.
bool TenirEcheance(TxRequete& q, qint64 idEcheance)
{
    try {
        q.Lier(0, Id64(idEcheance));
        const bool trouvee = q.Ouvrir();
        return trouvee;
    } catch (const std::exception& e) {
        // A lock conflict or a deadlock becomes a translated EZov; any other error is rethrown
        // with its own type.
        if (EstConflitVerrou(e) || EstInterblocage(e))
            throw EZov(TxConnexion::TraduireErreur(e));
        throw;
    }
}

// Fourteen digits, so text order is time order; two calls within one second give the same stamp.
QString Horodatage() { return MaintenantSepa().VersDateHeure().toString(QStringLiteral("yyyyMMddHHmmss")); }

} // namespace sepa

} // namespace zov
