#pragma once
// The guards of the payment records: every trigger the schema steps put on
// the tables of the customer payments, their chain, their closures, their
// archives, the accounting transfers, the purges and the path from a
// payment to what it paid (its instalment and that one's document); every
// trigger of the database itself (at a connection, a transaction, a DDL
// statement), which runs beside all of them; every trigger of a table those
// guards read or write; and the routines all of them and the integrity
// checks call. Each one's definition (its table, event and type, position,
// active flag and the SHA-256 of its source as the engine keeps it) is
// recorded beside the steps (db/gardes-reglements.txt, written from a model
// built by the steps: zov-construire-modele --gardes) and compared with the
// dossier's: a guard dropped, switched off, moved, emptied or put on
// another event, and a trigger there that no step laid (the record holds
// what the steps lay, the generated ones included), let plain SQL rewrite
// what the dossier keeps for good, or who closed a month.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

enum class TxGenreGarde { Declencheur, Fonction, Procedure };

struct TxDefinitionGarde {
    TxGenreGarde Genre = TxGenreGarde::Declencheur;
    QString Table; // a trigger's table; empty for a trigger of the database itself
    QString Nom;
    qint64 Type = 0;      // a trigger's event and moment (RDB$TRIGGER_TYPE; 64 bits for a DDL trigger)
    int32_t Position = 0; // a trigger's position
    bool Actif = true;
    QString Empreinte; // SHA-256 of its source (an external routine: of its engine and entry point)
    QString Etape;     // the script of the step that installs it
};

enum class TxEcartGarde { Manque, Desactive, Evenement, Position, Texte, Etranger };

struct TxGardeEnDefaut {
    TxDefinitionGarde Garde; // as recorded; the dossier's own for a foreign trigger
    TxEcartGarde Ecart = TxEcartGarde::Manque;
    TxDefinitionGarde Dossier; // as the dossier holds it, when it has it
    QString Libelle;           // the label of the step that installs it

    // « le garde TR_… a changé de texte : … ».
    QString Phrase() const;
};

struct TxVerificationGardes {
    int32_t Nb = 0;                   // recorded definitions compared
    bool ListeAbsente = false;        // the schema steps or their record are not beside the program
    QVector<TxGardeEnDefaut> Defauts; // in the record's order, then the foreign triggers

    bool Intacts() const { return !ListeAbsente && Defauts.isEmpty(); }
};

// The tables whose every trigger is a guard, whatever they read.
bool TableGardee(const QString& table);
// « avant insertion ou modification » for a table trigger's type, « au
// début de chaque transaction » for a database trigger's.
QString EvenementDeclencheur(qint64 type);
// Every definition the dossier of the current connection holds now: the
// triggers of the guarded tables and of the database itself, those of the
// tables they and their routines read or write, then the routines all of
// them, the integrity checks and the fingerprint module call, by name. The
// tables read or written are those of `connus` only when it is given (the
// record's names): a foreign trigger widens nothing.
QVector<TxDefinitionGarde> DefinitionsDuDossier(const QStringList& connus = {});
// The record's text and back.
QString EcrireDefinitionsGardes(const QVector<TxDefinitionGarde>& definitions);
QVector<TxDefinitionGarde> LireDefinitionsGardes(const QString& texte);
// The script of the last step of that list (in the folder) that creates
// each name, or 199's for a generated trigger; empty when none.
void AttribuerEtapes(QVector<TxDefinitionGarde>& definitions, const QString& dossierScripts, const QStringList& scripts);
// The record beside the program's steps; EZov when it is missing.
QVector<TxDefinitionGarde> GardesReglementsLivres();
TxVerificationGardes VerifierGardesReglements();

} // namespace zov
