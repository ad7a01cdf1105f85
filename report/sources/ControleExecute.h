#pragma once
// The check of a template's Execute statement before anything runs it: one
// statement, a data statement on a work table X_ (whatever right the person
// printing holds), or the definition of a work table or index X_.
// Whatever its form, the statement calls no stored routine, sets no context
// variable, advances no generator and defines no computed column: each of
// these writes where the check cannot see. A pure function of the text (and
// of the dossier's routine names when the caller gives them).
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zov::report {

struct TxAnalyseExecute {
    QString Verbe;      // "INSERT INTO", "UPDATE"... empty when none recognised
    QString Cible;      // the table, or the index for CREATE and DROP INDEX
    QString TableIndex; // the table after ON of CREATE INDEX
    bool EstDefinition = false;
    QStringList Noms;   // every distinct name, keywords included, in order
    QString Refus;      // empty when accepted
};

// The stored routines of a dossier, by upper-cased name: 'P' procedure,
// 'F' function, 'K' package.
using TxRoutinesBase = QHash<QString, QChar>;

// routines: the dossier's routines; a statement naming one is refused even
// where the text alone cannot tell a call (a procedure without arguments).
// Never raises: a refusal is in Refus.
TxAnalyseExecute AnalyserExecute(const QString& sql, const TxRoutinesBase& routines = {});

// The call among the tokens that writes even inside a read-only transaction:
// "RDB$SET_CONTEXT" (a context variable of the session, under which writes
// are checked and journaled), "GEN_ID" or "NEXT VALUE FOR" (a generator no
// rollback undoes); empty when there is none. A quoted name is not one.
QString AppelQuiEcrit(const QStringList& jetons);

// What a template reads runs on the person's own attachment: one SELECT (or
// WITH), which neither sets a context variable of the session (the account
// and workstation every later write is journaled and checked under) nor
// advances a generator, both of which a read-only transaction lets through.
// Empty when accepted.
QString RefusLectureEdition(const QString& sql);

// The tokens of the text: strings give "'", quoted names stay whole.
// plusieurs: a token follows a ";". nonFerme: the last quote is not closed.
void DecouperInstruction(const QString& sql, QStringList& jetons, bool& plusieurs, bool& nonFerme);
// The name a token stands for, upper-cased; empty when it is no name.
QString NomNormalise(const QString& jeton);

} // namespace zov::report
