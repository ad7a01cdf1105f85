#pragma once
// Small helpers of the stock tests: articles and depots written behind the
// holders' back, a movement call ready to fill, single values read back.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/catalogue/Stocks.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

#include <functional>

namespace zov::test {

inline int32_t NouvelArticle(const QString& code, const QString& libelle = {})
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES (?, ?) RETURNING ID_ARTICLE"));
        q->LierPositions({code, libelle.isEmpty() ? code : libelle});
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

inline int32_t NouveauDepot(const QString& code, bool actif = true)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES (?, ?, ?) RETURNING ID_DEPOT"));
        q->LierPositions({code, code, actif});
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

inline TxAppelMouvement Appel(int32_t article, int32_t depot, int32_t sens, double quantite)
{
    TxAppelMouvement a;
    a.IdArticle = article;
    a.IdDepot = depot;
    a.Sens = sens;
    a.TypeMvt = sens > 0 ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE");
    a.Motif = sens > 0 ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE");
    a.DateMvt = DateHeure::Depuis(2026, 3, 2, 10);
    a.Quantite = quantite;
    return a;
}

// Recorded in a transaction of its own, as a saved document would.
inline TxResultatMouvement Mouvementer(const TxAppelMouvement& a)
{
    TxResultatMouvement r;
    Connexion().DansTransaction([&] { r = TxStocks::Mouvementer(a); });
    return r;
}

// The custom exception the database raises for the call, "<autre>" for any
// other database error, "<rien>" when none.
inline QString ErreurBase(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZov&) {
        throw;
    } catch (const std::exception& e) {
        if (!EstErreurBase(e))
            throw;
        const QString nom = NomExceptionBase(e);
        return nom.isEmpty() ? QStringLiteral("<autre>") : nom;
    }
    return QStringLiteral("<rien>");
}

// The foreign key that refuses the call; empty when none does.
inline QString CleEtrangere(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        QString contrainte;
        if (EstCleEtrangere(e, &contrainte))
            return contrainte;
        throw;
    }
    return {};
}

} // namespace zov::test
