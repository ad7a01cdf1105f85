/*
 * Reads and writes the packaging units, one row of CONDITIONNEMENTS per code. A record comes from
 * Nouveau or Lire, and its Existant flag then decides whether Enregistrer updates or inserts.
 * Codes are trimmed on their way to and from the database, so a padded code finds the same row.
 * Saving and deleting each run inside DansTransaction.
 */
#include "data/reference/Conditionnements.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Langue.h"

namespace zov {

void TxConditionnement::Vider()
{
    *this = TxConditionnement();
    // A new unit differs from a default-constructed one: it holds a quantity of 1 and is active,
    // where the bare struct has 0 and false.
    Quantite = 1;
    Actif = true;
}

TxConditionnement TxConditionnements::Nouveau()
{
    TxConditionnement c;
    c.Vider();
    return c;
}

TxConditionnement TxConditionnements::Lire(const QString& code)
{
    TxConditionnement c = Nouveau();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT CODE, LIBELLE, UNITE_MESURE, QUANTITE, TARE, ACTIF FROM CONDITIONNEMENTS WHERE CODE = ?"));
    q->Lier(0, Rogner(code));
    if (q->Ouvrir()) {
        c.Code = Rogner(q->Champ(0).Texte());
        c.Libelle = q->Champ(1).Texte();
        c.UniteMesure = Rogner(q->Champ(2).Texte());
        // A null quantity reads as 0, not as the 1 that Nouveau has put in the record.
        c.Quantite = q->Champ(3).Double(0);
        c.Tare = q->Champ(4).Double(0);
        c.Actif = q->Champ(5).Booleen();
        c.Existant = true;
    }
    return c;
}

bool TxConditionnements::Existe(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CONDITIONNEMENTS WHERE CODE = ?"),
                                      {Rogner(code)}, 0)
        > 0;
}

int32_t TxConditionnements::NbUtilisations(const QString& code)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_CONDITIONNEMENTS WHERE CODE = ?"),
                                      {Rogner(code)}, 0);
}

QString TxConditionnements::Enregistrer(TxConditionnement& conditionnement)
{
    const TxConditionnement& c = conditionnement;
    const QString unite = Rogner(c.UniteMesure);
    // A unit of measure left blank is stored as null rather than as an empty code.
    const QVariant uniteOuNull = unite.isEmpty() ? QVariant() : QVariant(unite);
    QString code;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (c.Existant) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE CONDITIONNEMENTS SET LIBELLE = ?, UNITE_MESURE = ?, QUANTITE = ?, TARE = ?, ACTIF = ? "
                "WHERE CODE = ? RETURNING CODE"));
            q->LierPositions({Rogner(c.Libelle), uniteOuNull, c.Quantite, c.Tare, c.Actif, Rogner(c.Code)});
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, UNITE_MESURE, QUANTITE, TARE, ACTIF) "
                "VALUES (?, ?, ?, ?, ?, ?) RETURNING CODE"));
            q->LierPositions({Rogner(c.Code), Rogner(c.Libelle), uniteOuNull, c.Quantite, c.Tare, c.Actif});
        }
        // The layer reports no row for an update that matched none.
        q->Executer();
        NoterCreation(*q);
        if (!q->Eof())
            code = Rogner(q->Champ(0).Texte());
    });
    // Reached with an empty code when the update matched no row, for instance because the unit was
    // deleted after it was read. The caller's record is changed only below this point, so a failed
    // save leaves its Code and Existant as they were.
    if (code.isEmpty())
        throw EZov(Traduire("Le conditionnement n'a pas pu être enregistré."));
    conditionnement.Code = code;
    conditionnement.Existant = true;
    return code;
}

void TxConditionnements::Supprimer(const QString& code)
{
    // Its own transaction when the caller has none, so that the deletion is
    // committed rather than left in the connection's implicit transaction.
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM CONDITIONNEMENTS WHERE CODE = ?"), {Rogner(code)}); });
}

} // namespace zov
