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

// This attachment's reads of a table so far, by an index and one after
// another, in a snapshot of their own (the caller's transaction would keep
// its first view of the monitoring tables).
inline qint64 LecturesDeLaTable(const QString& table)
{
    std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
    TxRequete q(Connexion(), *t,
                QStringLiteral("SELECT R.MON$RECORD_IDX_READS + R.MON$RECORD_SEQ_READS FROM MON$ATTACHMENTS A "
                               "JOIN MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID "
                               "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
                               "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = ?"));
    q.Lier(0, table);
    return q.Ouvrir() ? q.Champ(0).Entier64() : qint64(-1);
}

} // namespace zov::test
