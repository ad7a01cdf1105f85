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

} // namespace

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
