/*
 * Answers catalogue questions from a per-connection record, querying the Firebird system tables
 * when the answer is not there yet. The object list is read whole and marked as read; columns are
 * read one table at a time and filed under the upper-case name. Existe goes through Objets, so it
 * shares the same record.
 */
#include "screens/29-settings/data/Catalogue.h"
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Types.h"

#include <QHash>

namespace zov {

namespace {

struct Lu {
    bool ObjetsLus = false;
    QVector<TxObjetBase> Objets;
    QHash<QString, QStringList> Colonnes; // trimmed upper-case name
};

// Built on first use and shared by the four functions below.
TxCacheConnexion<Lu>& Cache()
{
    static TxCacheConnexion<Lu> c;
    return c;
}

} // namespace

QVector<TxObjetBase> TxCatalogue::Objets()
{
    TxConnexion& c = Connexion();
    const std::shared_ptr<Lu> lu = Cache().De(c);
    if (lu->ObjetsLus)
        return lu->Objets;
    QVector<TxObjetBase> r;
    r.reserve(64);
    TxRequete q(c, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS NOM, "
                                  "IIF(RDB$VIEW_BLR IS NULL, 0, 1) AS EST_VUE "
                                  "FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
    // The record is filled after this loop ends: an exception on the way leaves ObjetsLus false
    // and no half list behind.
    for (q.Ouvrir(); !q.Eof(); q.Suivant())
        r.push_back(TxObjetBase{q[QStringLiteral("NOM")].Texte(), q[QStringLiteral("EST_VUE")].Entier() == 1});
    lu->Objets = r;
    lu->ObjetsLus = true;
    return r;
}

QStringList TxCatalogue::Colonnes(const QString& nom)
{
    // Firebird stores unquoted names in upper case, so " client " and "CLIENT" share one entry and
    // match the system table.
    const QString cle = Rogner(nom).toUpper();
    if (cle.isEmpty())
        return {};
    TxConnexion& c = Connexion();
    const std::shared_ptr<Lu> lu = Cache().De(c);
    const auto it = lu->Colonnes.constFind(cle);
    if (it != lu->Colonnes.constEnd())
        return *it;
    QStringList r;
    r.reserve(32);
    TxRequete q(c, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) AS NOM FROM RDB$RELATION_FIELDS "
                                  "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
    q.Lier(0, cle);
    for (q.Ouvrir(); !q.Eof(); q.Suivant())
        r << q[QStringLiteral("NOM")].Texte();
    // An empty result is stored too, which spares a second query for an unknown name.
    lu->Colonnes.insert(cle, r);
    return r;
}

bool TxCatalogue::Existe(const QString& nom)
{
    const QString n = Rogner(nom);
    for (const TxObjetBase& o : Objets())
        if (o.Nom.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TxCatalogue::Vider() { Cache().Vider(); }

} // namespace zov
