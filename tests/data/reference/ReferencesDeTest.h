#pragma once
// Small helpers of the reference-data tests: rows written behind the
// holders' back, single values read back, and the message a call refuses with.
#include "core/Connexion.h"

#include <functional>

namespace zov::test {

// Committed at once, as a screen of this workstation would.
inline void Ecrire(const QString& sql, const QVariantList& params = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
}

inline int Compte(const QString& sql, const QVariantList& params = {}) { return Connexion().ScalaireEntier(sql, params, -1); }

inline QString Valeur(const QString& sql, const QVariantList& params = {})
{
    return Connexion().ScalaireChaine(sql, params, QStringLiteral("<aucune ligne>"));
}

// The message of the EZov the call raises; "<rien>" when it raises none.
inline QString Refus(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZov& e) {
        return e.Message();
    }
    return QStringLiteral("<rien>");
}

// The translated message of a database refusal; "<rien>" when none.
inline QString RefusBase(const std::function<void()>& f)
{
    try {
        f();
    } catch (const fb::EBase& e) {
        return TxConnexion::TraduireErreurOuMessage(e);
    }
    return QStringLiteral("<rien>");
}

} // namespace zov::test
