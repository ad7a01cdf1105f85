#pragma once
// SQL of the tests on the current connection: committed at once, as a screen of
// this workstation would, and single values read back. One definition for every
// test folder, so that files compiled together never define them twice.
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace zov::test {

// An attachment of the layer's own named a tool's, as every program but the
// one with windows names its connections: the database's door refuses a
// write that names nobody.
inline void NommerOutil(fb::Attachement& a)
{
    fb::Transaction t(a);
    t.Demarrer();
    a.PoserContexte(t, QStringLiteral("USER_SESSION"), QStringLiteral("ZOV_OUTIL"), QStringLiteral("essais"));
    t.Valider();
}

inline std::unique_ptr<fb::Attachement> AttacherCommeOutil(const fb::ParametresAttachement& p)
{
    auto a = fb::Attachement::Attacher(p);
    NommerOutil(*a);
    return a;
}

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
