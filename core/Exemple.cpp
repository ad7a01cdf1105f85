#include "core/Exemple.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QRegularExpression>

namespace zov {

namespace {

// The answer and the opening of the connection it was read on.
struct Memo {
    int Generation = 0;
    QString Base;
    bool Exemple = false;
};

Memo& LeMemo()
{
    static Memo m;
    return m;
}

bool NomDeTable(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    return re.match(t).hasMatch();
}

} // namespace

bool TxExemple::EstExemple()
{
    TxConnexion& c = Connexion();
    if (!c.EstOuverte())
        return false;
    Memo& m = LeMemo();
    const QString base = c.Params().ChaineBase();
    if (m.Generation != c.Generation() || m.Base != base) {
        m.Exemple = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE COALESCE(EXEMPLE, FALSE)"), {}, 0) > 0;
        m.Generation = c.Generation();
        m.Base = base;
    }
    return m.Exemple;
}

void TxExemple::ExigerPlafond(const QString& table, const QString& condition, const QString& libelle,
                              const QVariantList& parametres)
{
    if (!EstExemple())
        return;
    const QString t = table.trimmed().toUpper();
    if (!NomDeTable(t))
        throw EZov(Format(QStringLiteral("Table de comptage refusée : « %s »."), {table}));
    const QString cond = condition.trimmed().isEmpty() ? QStringLiteral("1 = 1") : condition;
    const int n = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t, cond), parametres, 0);
    if (n >= Plafond)
        throw EZov(Format(Traduire(QStringLiteral("Dossier d'exemple : %d %s au plus. Créez votre propre dossier pour aller plus loin.")),
                          {Plafond, libelle}));
}

} // namespace zov
