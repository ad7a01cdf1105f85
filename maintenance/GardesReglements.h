#pragma once
// The guards of the payment records: every trigger the schema steps put on
// the tables of the customer payments, their chain, their closures, their
// archives and the accounting transfers, and the routines those triggers
// and the integrity checks call. Each one's definition (its table, event
// and type, position, active flag and the SHA-256 of its source as the
// engine keeps it) is recorded beside the steps (db/gardes-reglements.txt,
// written from a model built by the steps: zov-construire-modele --gardes)
// and compared with the dossier's: a guard dropped, switched off, moved,
// emptied or put on another event, and a trigger on a guarded table that
// no step installed, let plain SQL rewrite what the dossier keeps for good.
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

enum class TxGenreGarde { Declencheur, Fonction, Procedure };

struct TxDefinitionGarde {
    TxGenreGarde Genre = TxGenreGarde::Declencheur;
    QString Table; // a trigger's table
    QString Nom;
    int32_t Type = 0;     // a trigger's event and moment (RDB$TRIGGER_TYPE)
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

// The tables whose every trigger is a guard.
bool TableGardee(const QString& table);
// « avant insertion ou modification » for a table trigger's type.
QString EvenementDeclencheur(int32_t type);
// Every definition the dossier of the current connection holds now: the
// triggers of the guarded tables, then the routines they, the integrity
// checks and the fingerprint module call, by name.
QVector<TxDefinitionGarde> DefinitionsDuDossier();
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
