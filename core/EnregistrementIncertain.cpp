#include "core/EnregistrementIncertain.h"
#include "core/ErreursBase.h"
#include "core/Langue.h"

#include <QRegularExpression>
#include <QUuid>

namespace zov {

QString NouvelleCleEnregistrement() { return QUuid::createUuid().toString(QUuid::Id128); }

EValidationIncertaine::EValidationIncertaine(const fb::EBase& origine)
    : fb::EBase(origine.Message(), origine.Statut(), origine.SqlState())
{
}

QString TexteValidationIncertaine(bool verifiee)
{
    const QString debut = QStringLiteral("Le serveur Firebird n'a pas répondu après l'envoi de l'enregistrement : il a "
                                         "peut-être abouti. Ce qui est à l'écran est gardé ; ");
    return Traduire(debut
                    + (verifiee ? QStringLiteral("dès le retour du serveur, le programme vérifie s'il a été fait, avant "
                                                 "tout nouvel enregistrement.")
                                : QStringLiteral("au retour du serveur, vérifiez s'il a été fait avant de l'enregistrer "
                                                 "de nouveau.")));
}

void EnregistrerAvecCle(TxConnexion& c, const TxEnregistrementEnAttente& attente, const std::function<void()>& action)
{
    const bool propre = c.NiveauTransaction() == 0;
    try {
        action();
    } catch (EValidationIncertaine& e) {
        if (propre && e.Attente.EstVide())
            e.Attente = attente;
        throw;
    }
}

namespace {

bool NomSql(const QString& nom)
{
    static const QRegularExpression motif(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$"));
    return motif.match(nom).hasMatch();
}

// The column, or the expression over the row T, that names a saved row.
QString ExpressionNumero(const QString& table)
{
    static const char* const numerotees[] = {"PIECES_VENTE",     "PIECES_ACHAT",       "PIECES_STOCK",
                                             "INVENTAIRES",      "REMISES_BANQUE",     "LOTS_PRELEVEMENT",
                                             "LOTS_VIREMENT",    "REGLEMENTS_CLIENTS", "REGLEMENTS_FOURNISSEURS"};
    for (const char* t : numerotees)
        if (table == QLatin1String(t))
            return QStringLiteral("T.NUMERO");
    if (table == QLatin1String("TRANSFERTS_COMPTA"))
        return QStringLiteral("'du ' || LPAD(EXTRACT(DAY FROM T.DATE_DU), 2, '0') || '/' || LPAD(EXTRACT(MONTH FROM T.DATE_DU), 2, "
                              "'0') || '/' || EXTRACT(YEAR FROM T.DATE_DU) || ' au ' || LPAD(EXTRACT(DAY FROM T.DATE_AU), 2, '0') "
                              "|| '/' || LPAD(EXTRACT(MONTH FROM T.DATE_AU), 2, '0') || '/' || EXTRACT(YEAR FROM T.DATE_AU)");
    if (table == QLatin1String("VOVN_VEHICULES"))
        return QStringLiteral("(SELECT COALESCE(V.IMMATRICULATION, V.VIN) FROM VEHICULES V WHERE V.ID_VEHICULE = T.ID_VEHICULE)");
    return {};
}

} // namespace

QString NumeroEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, qint64 id)
{
    if (id <= 0 || !NomSql(attente.Table) || !NomSql(attente.ColonneId))
        return {};
    const QString expression = ExpressionNumero(attente.Table);
    if (expression.isEmpty())
        return {};
    return c
        .ScalaireChaine(QStringLiteral("SELECT %1 FROM %2 T WHERE T.%3 = ?").arg(expression, attente.Table, attente.ColonneId),
                        {id}, QString())
        .trimmed();
}

TxIssueEnregistrement ChercherEnregistrement(TxConnexion& c, const TxEnregistrementEnAttente& attente, qint64& id)
{
    id = 0;
    if (attente.EstVide() || !NomSql(attente.Table) || !NomSql(attente.ColonneId))
        return TxIssueEnregistrement::iePasFait;
    try {
        const std::unique_ptr<fb::Transaction> t = c.TransactionLecture(true);
        bool trouve = false;
        {
            TxRequete q(c, *t,
                        QStringLiteral("SELECT %1 FROM %2 WHERE CLE_ENREGISTREMENT = ?").arg(attente.ColonneId, attente.Table));
            q.Lier(0, attente.Cle);
            if (q.Ouvrir()) {
                trouve = true;
                id = q.Champ(0).Entier64();
            }
        }
        t->Valider();
        return trouve ? TxIssueEnregistrement::ieFait : TxIssueEnregistrement::iePasFait;
    } catch (const std::exception& e) {
        // The save still being committed holds its row: asked again later.
        if (EstServeurPerdu(e) || EstConflitVerrou(e))
            return TxIssueEnregistrement::ieInconnue;
        throw;
    }
}

} // namespace zov
