/*
 * Stores, reads and deletes the typed due dates of a sale or purchase document, and fits such a
 * list to a total. Reading, deleting and saving first turn away an id of zero or less and a
 * dossier without the tables, then take their table from `achat`. The adjustment works on values
 * alone, without the database, so it can run before anything is saved.
 */
#include "data/payments/EcheancesSaisies.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "core/ValeursSql.h"

namespace zov {

namespace {

int Signe(Monnaie m) { return m > Monnaie() ? 1 : (m < Monnaie() ? -1 : 0); }

} // namespace

QString TableEcheancesSaisies(bool achat)
{
    return achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES_SAISIES") : QStringLiteral("PIECES_VENTE_ECHEANCES_SAISIES");
}

bool EcheancesSaisiesPresentes()
{
    if (!Connexion().EstOuverte())
        return false;
    // Asked at each load of an invoice: the statement is kept.
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS "
                                                      "WHERE RDB$RELATION_NAME = 'PIECES_ACHAT_ECHEANCES_SAISIES'"));
    return q->Ouvrir() && q->Champ(0).Entier() == 1;
}

QVector<TxEcheanceSaisie> LireEcheancesSaisies(bool achat, qint64 idPiece)
{
    QVector<TxEcheanceSaisie> r;
    if (idPiece <= 0 || !EcheancesSaisiesPresentes())
        return r;
    auto q = Connexion().RequeteGardee(QStringLiteral("SELECT DATE_ECHEANCE, MONTANT FROM %1 WHERE ID_PIECE = ? ORDER BY NUMERO")
                                     .arg(TableEcheancesSaisies(achat)));
    q->Lier(0, idPiece);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back(TxEcheanceSaisie::De(q->Champ(0).Date().SansHeure(), q->Champ(1).Devise()));
    return r;
}

void SupprimerEcheancesSaisies(bool achat, qint64 idPiece)
{
    if (idPiece <= 0 || !EcheancesSaisiesPresentes())
        return;
    Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE ID_PIECE = ?").arg(TableEcheancesSaisies(achat)),
                         {idPiece});
}

void EnregistrerEcheancesSaisies(bool achat, qint64 idPiece, const QVector<TxEcheanceSaisie>& echeances)
{
    if (idPiece <= 0 || !EcheancesSaisiesPresentes())
        return;
    // Alone, the delete and each insert would commit apart.
    if (!Connexion().DansUneTransaction())
        throw EZov(Traduire("Les échéances saisies s'écrivent dans la transaction qui enregistre le document."));
    const QString table = TableEcheancesSaisies(achat);
    Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE ID_PIECE = ?").arg(table), {idPiece});
    // A list of none or one stops here, after the delete: saving it clears the rows the document
    // had.
    if (echeances.size() < 2)
        return;
    auto q = Connexion().Requete(
        QStringLiteral("INSERT INTO %1 (ID_PIECE, NUMERO, DATE_ECHEANCE, MONTANT) VALUES (?, ?, ?, ?)").arg(table));
    for (int i = 0; i < echeances.size(); ++i) {
        const TxEcheanceSaisie& e = echeances[i];
        // Thrown after the delete and maybe some inserts: the caller must let its transaction roll
        // back, or the document keeps a partial list.
        if (e.DateEcheance.EstVide())
            throw EZov(Format(Traduire("L'échéance saisie n° %d n'a pas de date."), {i + 1}));
        q->LierPositions({idPiece, i + 1, e.DateEcheance.SansHeure().VersDate(), QVariant::fromValue(e.Montant)});
        q->Executer();
    }
}

bool AjusterEcheancesSaisies(const QVector<TxEcheanceSaisie>& echeances, Monnaie total,
                             QVector<TxEcheanceSaisie>& ajustees)
{
    // `ajustees` must not be the vector passed as `echeances`: this line would empty the input.
    ajustees.clear();
    const int signe = Signe(total);
    if (echeances.size() < 2 || signe == 0)
        return false;
    Monnaie somme;
    for (int i = 0; i < echeances.size(); ++i) {
        const TxEcheanceSaisie& e = echeances[i];
        if (e.DateEcheance.EstVide())
            return false;
        if (i < echeances.size() - 1) {
            if (Signe(e.Montant) != signe)
                return false;
            somme += e.Montant;
        }
    }
    // With a total of 100 and 30, 30, 50 typed, the last becomes 40, its typed amount being
    // ignored. With a total of 50 it would be -10, so the list is refused. A negative total works
    // alike, with every amount negative.
    const Monnaie dernier = total - somme;
    if (Signe(dernier) != signe)
        return false;
    ajustees = echeances;
    ajustees.last().Montant = dernier;
    return true;
}

} // namespace zov
