/*
 * Keeps a dossier's schema level and version as text rows of PARAMETRES, one row per key. Both
 * values go through the same pair of helpers, which cut them to 40 characters when reading and
 * cast them to that width when writing.
 */
#include "maintenance/NiveauDossier.h"
#include "core/Format.h"

namespace zov {

namespace {

const QLatin1String CleNiveau("SCHEMA.NIVEAU");
const QLatin1String CleVersion("SCHEMA.VERSION");

QString LirePreference(TxConnexion& c, const QString& cle)
{
    return Rogner(c.ScalaireChaine(QStringLiteral("SELECT LEFT(VALEUR, 40) FROM PARAMETRES WHERE CLE = ?"), {cle}, QString()));
}

void EcrirePreference(TxConnexion& c, const QString& cle, const QString& valeur)
{
    // The insert runs only when the update touched no row, so the first write creates the key and
    // later ones replace its value.
    if (c.Executer(QStringLiteral("UPDATE PARAMETRES SET VALEUR = CAST(? AS VARCHAR(40)) WHERE CLE = ?"), {valeur, cle}) == 0)
        c.Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, CAST(? AS VARCHAR(40)))"), {cle, valeur});
}

} // namespace

int32_t LireNiveauDossier(TxConnexion& connexion)
{
    bool ok = false;
    const int32_t n = LirePreference(connexion, CleNiveau).toInt(&ok);
    // "12" gives 12; an absent row or "12b" gives 0.
    return ok ? n : 0;
}

QString LireVersionDossier(TxConnexion& connexion) { return LirePreference(connexion, CleVersion); }

void EcrireNiveauDossier(TxConnexion& connexion, int32_t niveau) { EcrirePreference(connexion, CleNiveau, QString::number(niveau)); }

void EcrireVersionDossier(TxConnexion& connexion, const QString& version) { EcrirePreference(connexion, CleVersion, version); }

} // namespace zov
