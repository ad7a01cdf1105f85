#pragma once
// SQL of the tests on the current connection: committed at once, as a screen of
// this workstation would, and single values read back. One definition for every
// test folder, so that files compiled together never define them twice.
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <QString>
#include <QVariantList>

namespace zov::test {

inline void Ecrire(const QString& sql, const QVariantList& params = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, params); });
}

inline int Compte(const QString& sql, const QVariantList& params = {}) { return Connexion().ScalaireEntier(sql, params, -1); }

inline QString Valeur(const QString& sql, const QVariantList& params = {})
{
    return Connexion().ScalaireChaine(sql, params, QStringLiteral("<aucune ligne>"));
}

// The engine's plan of a statement, prepared and not run.
inline QString Plan(const QString& sql)
{
    std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
    TxRequete q(Connexion(), *t, sql);
    return q.Instruction().Plan();
}

} // namespace zov::test
