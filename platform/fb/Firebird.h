#pragma once
// Client layer over Firebird's object interface: attachments, transactions,
// prepared statements with positional and named parameters, typed values,
// BLOBs, events and errors. The client library is loaded at run time, so a
// missing library is an error the program can report, not a start failure.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
} // namespace Firebird

namespace zov::fb {

// Kinds of engine errors that callers tell apart.
enum GenreErreur { ekAutre, ekNoDataFound, ekRecordLocked, ekUKViolated, ekFKViolated, ekObjNotExists, ekServerGone };

// The kind of a status vector's error codes, from one table of isc codes:
// the first code of the vector that the table knows decides.
GenreErreur GenreDesCodes(const QVector<qint64>& codes);

// One argument of a status vector, copied out of the client's memory.
struct ArgumentStatut {
    int Type = 0;    // isc_arg_gds, isc_arg_number, isc_arg_string, ...
    qint64 Nombre = 0;
    QString Texte;
};

// Error raised by the database engine: what the engine said, raised over
// nothing, even when a handler makes it.
class EBase : public Exception {
public:
    EBase(QString message, QVector<ArgumentStatut> statut, QString sqlState);

    const QVector<ArgumentStatut>& Statut() const { return FStatut; }
    QVector<qint64> Codes() const; // every isc code of the vector, in order
    qint64 Gdscode() const;        // the first one
    const QString& SqlState() const { return FSqlState; }
    QStringList Lignes() const;    // the message lines
    GenreErreur Genre() const { return FGenre; }

private:
    QVector<ArgumentStatut> FStatut;
    QString FSqlState;
    GenreErreur FGenre;
};

// Any other failure of the layer: client library, misuse, conversions. The
// layer's own report, raised over nothing unless its cause is given.
class EPilote : public Exception {
public:
    explicit EPilote(QString message) : Exception(TxPhrase::DuProgramme(std::move(message)), TxSansCause{}) {}
    EPilote(QString message, std::exception_ptr cause) : Exception(std::move(message), std::move(cause)) {}
};

class Attachement;
class Instruction;
struct EtatAttachement;

struct ParametresAttachement {
    QString Base;            // "hote/port:chemin" or a file path for the embedded engine
    bool Embarque = false;   // open the file in-process, without a server
    QString Utilisateur;
    QString MotDePasse;      // never logged, never part of an error text
    QString Bibliotheque;    // client library; empty = the system's libfbclient
    QString NomProcessus;    // shown by the monitoring tables (remote attachments)
    qint64 IdProcessus = 0;
    // Changes the file's forced-writes flag on attaching (-1: left as it is).
    int EcrituresForcees = -1;
    // The bound of the attachment's calls (Attachement::DefinirBorne), the
    // attaching to a server included; 0: none.
    int BorneMs = 0;
};

// The loaded client library.
Firebird::IMaster* Maitre(const QString& bibliotheque = {});
// Orderly stop of the client (and of the embedded engine) at program end.
// False when a call given up at its bound still holds the client after a
// moment: the program then ends without it (std::_Exit).
bool Arreter();
// The engine's own stop on a signal, bounded: its calls under way give up,
// their locks released; whatever loaded (nothing when none did).
void ArreterSurSignal(int borneMs);
// Attachments a consistency check of the engine left broken since the
// process started (a damaged file): the embedded engine never comes back
// from their detach, so they are left as they are, and Arreter waits for the
// client's end a moment only, as after a call given up at its bound.
int AttachementsEnPanne();

// A transaction that can be started, committed and started again. Read
// committed, record version, no wait, read-write, as every write of the
// program expects (a lock conflict is reported at once).
class Transaction {
public:
    explicit Transaction(Attachement& att);
    // Read only (the rest as above): for the monitoring tables and other
    // reads that must never write.
    Transaction(Attachement& att, bool lectureSeule);
    // Waits up to attenteVerrou seconds for a lock instead of failing at once
    // (0: no wait, as above).
    Transaction(Attachement& att, bool lectureSeule, int attenteVerrou);
    // Snapshot isolation from the next start (one consistent state of the
    // database for the whole transaction).
    void DefinirInstantane(bool instantane) { FInstantane = instantane; }
    // Read committed without record versions, from the next start: a read
    // that meets a row another transaction is still writing (an insert not
    // yet committed included) fails at once with a conflict instead of
    // reading past it.
    void DefinirDerniereVersion(bool derniere) { FDerniereVersion = derniere; }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Demarrer();   // raises EPilote when already active
    void Valider();    // commit; afterwards the transaction is inactive, even on error
    void Annuler();    // rollback; afterwards inactive, even on error
    bool EstActive() const;
    void Assurer() { if (!EstActive()) Demarrer(); } // start when needed
    int Generation() const { return FGeneration; } // changes at every end
    Firebird::ITransaction* Interface() const { return FTra; }
    Attachement& Att() const { return *FAtt; }
    bool LectureSeule() const { return FLectureSeule; }

private:
    friend class Attachement;
    void Oublier();
    void Fin(bool liberer); // the interface is gone: forget it
    Attachement* FAtt;
    std::shared_ptr<EtatAttachement> FEtat; // outlives the Attachement object if need be
    Firebird::ITransaction* FTra = nullptr;
    int FGeneration = 0;
    bool FLectureSeule = false;
    int FAttenteVerrou = 0;
    bool FInstantane = false;
    bool FDerniereVersion = false;
};

class Attachement {
public:
    static std::unique_ptr<Attachement> Attacher(const ParametresAttachement& p);
    static std::unique_ptr<Attachement> Creer(const ParametresAttachement& p, int taillePage = 8192);
    ~Attachement(); // detaches, ignoring errors
    Attachement(const Attachement&) = delete;
    Attachement& operator=(const Attachement&) = delete;

    void Detacher(); // rolls back the open transactions
    bool EstAttache() const;
    const ParametresAttachement& Parametres() const { return FParams; }
    Firebird::IAttachment* Interface() const;
    Firebird::IMaster* Maitre() const;
    // Cancels what the attachment runs now (from another thread).
    void AnnulerOperation();
    // Every call made on this attachment by a thread outside fb::SansBorne
    // (platform/fb/Borne.h) waits at most borneMs for the server: it is then
    // cancelled, its link cut when the engine does not give the hand back
    // (DelaiCoupureMs later), and it raises the engine's lost server, as
    // does every later failure on this attachment. 0: no bound.
    void DefinirBorne(int borneMs);
    int Borne() const;
    // The bound passed once on this attachment.
    bool BorneDepassee() const;
    // Immediate SQL without parameters, in its own transaction or in t.
    void ExecuterImmediat(const QString& sql, Transaction* t = nullptr);

    // Context variables. The namespace and the name go into the statement,
    // so both are checked against the characters a name may hold.
    void PoserContexte(Transaction& t, const QString& espace, const QString& nom, const QVariant& valeur);
    QVariant LireContexte(Transaction& t, const QString& espace, const QString& nom);

    std::shared_ptr<EtatAttachement> Etat() const { return FEtat; }

    // Statements kept for reuse (see Instruction's ModePreparation), idle
    // now; freed by LibererInstructionsGardees, before any DDL the layer
    // runs on this attachment and before detaching.
    int InstructionsGardees() const;
    void LibererInstructionsGardees();
    // The most it keeps, the oldest freed beyond: 48 unless a batch whose
    // rows run more texts than that raises it for its own length (0: 48).
    void DefinirMaxInstructionsGardees(int nombre);

private:
    Attachement() = default;
    friend class Transaction;
    friend class Instruction;
    std::shared_ptr<EtatAttachement> FEtat;
    ParametresAttachement FParams;
};

// The kind of a result column, as a list needs it.
enum TypeChamp { tyTexte, tyEntier, tyDecimal, tyReel, tyBooleen, tyDate, tyHeure, tyHorodatage, tyBlob, tyAutre };

// A value of the current row.
class Champ {
public:
    Champ(const Instruction* i, int index) : FInstr(i), FIndex(index) {}
    bool EstNull() const;
    bool Booleen(bool defaut = false) const;
    int Entier(int defaut = 0) const;
    qint64 Entier64(qint64 defaut = 0) const;
    double Double(double defaut = 0) const;
    Monnaie Devise(Monnaie defaut = {}) const;
    QString Texte(const QString& defaut = {}) const; // CHAR values lose their trailing blanks
    QByteArray Octets() const;
    DateHeure Date() const; // 0 when NULL
    QVariant Valeur() const; // NULL gives an invalid QVariant
    QString Nom() const;
    // The column's description, without a current row: its kind (a scaled
    // integer is tyDecimal), its decimals (0 but for tyDecimal) and, for a
    // text, its length in characters (bytes over the bytes per character of
    // its character set; 0 for other kinds).
    TypeChamp Type() const;
    int SousType() const; // of a BLOB: 1 for text
    int Echelle() const;
    int LongueurCaracteres() const;

private:
    const Instruction* FInstr;
    int FIndex;
};

// What becomes of a statement once its Instruction goes: freed (Liberee),
// or kept idle by its attachment (Gardee) so that the next Instruction of
// the same text there runs it again without preparing it: preparing and
// freeing cost more than running a short SELECT. At most a few dozen are
// kept per attachment, the oldest freed first.
enum class ModePreparation { Liberee, Gardee };

// A prepared statement. Parameters are "?" markers or ":NOM" names (every
// occurrence of a name takes the same value); names inside quotes, comments
// and the body of an EXECUTE BLOCK are left alone.
class Instruction {
public:
    Instruction(Transaction& t, const QString& sql, ModePreparation mode = ModePreparation::Liberee);
    // telQuel: the text reaches the server as written; ":NOM" stays text
    // and each "?" the server finds is a positional marker. Never kept.
    Instruction(Transaction& t, const QString& sql, bool telQuel);
    ~Instruction();
    Instruction(const Instruction&) = delete;
    Instruction& operator=(const Instruction&) = delete;

    const QString& Sql() const { return FSql; }
    const QString& SqlServeur() const { return FSqlServeur; }
    void Utiliser(Transaction& t); // run the next executions in t

    int NbParametres() const { return int(FMarqueurs.size()); }
    QStringList NomsParametres() const;
    bool AParametre(const QString& nom) const;
    void Lier(int position, const QVariant& valeur); // 0-based, among the markers
    void Lier(const QString& nom, const QVariant& valeur); // raises EPilote for an unknown name
    // The i-th value to the i-th marker; extra values are ignored, markers
    // beyond the values keep what they had (NULL at first).
    void LierPositions(const QVariantList& valeurs);
    void EffacerParametres();

    // Runs the statement in its transaction (started when inactive). A
    // SELECT opens a cursor; any other statement runs at once and its
    // RETURNING values, when a row was affected, become the one row.
    void Executer();
    // The same with no input message at all: a statement that holds "?"
    // gets the server's own refusal.
    void ExecuterSansParametres();
    bool Suivante(); // moves to the next row; false at the end
    void Fermer();   // closes an open cursor
    bool EstSelection() const;
    // It changes what the transaction leaves: a row, a generator or the
    // schema (a savepoint changes nothing).
    bool Ecrit() const;
    qint64 LignesAffectees() const { return FAffectees; }
    // The access plan the engine chose at preparing, as isql's SET PLAN
    // shows it ("PLAN SORT (P INDEX (…))"); detailed, the tree form.
    QString Plan(bool detaille = false) const;

    int NbChamps() const;
    QString NomChamp(int i) const;
    int IndexChamp(const QString& nom) const; // case-insensitive; -1 when absent
    Champ operator[](int i) const;
    Champ operator[](const QString& nom) const; // raises EPilote for an unknown field

private:
    friend class Champ;
    friend class Attachement;
    friend struct EtatAttachement;
    struct Colonne;
    struct Marqueur;
    struct Etapes; // describe, bind and run: the steps of Executer
    struct Gardee; // a prepared statement idle in its attachment
    bool Reprendre(); // takes a kept statement of this text, if any
    void Rendre();    // hands this one back to the attachment
    void Preparer();
    void ReleverNoms();
    void PreparerNeuve();
    void ConstruireEntree();
    void LireBlob(const unsigned char* id, QByteArray& sortie) const;
    void EcrireBlob(const QByteArray& donnees, unsigned char* id);
    void Verifier(int i) const;

    Transaction* FTra;
    std::shared_ptr<EtatAttachement> FEtat;
    ModePreparation FMode = ModePreparation::Liberee;
    QString FSql;
    QString FSqlServeur;
    QVector<Marqueur*> FMarqueurs;
    QHash<QString, QVector<int>> FNoms;
    QVariantList FValeurs;
    Firebird::IStatement* FStmt = nullptr;
    Firebird::IResultSet* FCurseur = nullptr;
    int FGenCurseur = 0;
    unsigned FType = 0;
    bool FRenvoieLigneSiAffectee = false;
    Firebird::IMessageMetadata* FMetaSortie = nullptr;
    QVector<Colonne*> FColonnes;
    QByteArray FTampon;
    mutable QHash<QString, int> FIndexNoms;
    bool FLigne = false;
    bool FLigneUnique = false;
    bool FUniqueLue = false;
    qint64 FAffectees = 0;
    bool FTelQuel = false;
};

// Rewrites ":NOM" parameters into "?" markers, outside quotes and comments;
// the body of an EXECUTE BLOCK (after its AS) keeps its ":variables".
// noms receives, for each marker in order, its name (empty for a "?").
QString RemplacerParametresNommes(const QString& sql, QStringList& noms);

// Events of the database: queued at once, delivered on a thread of the
// layer (the callback runs there, never while a call of the caller's own
// thread is inside the client), re-queued after each delivery. That thread
// makes no other call on the attachment. A lost link is delivered once as
// one empty name, told by the client or by a re-queue that failed.
class Evenements {
public:
    using Rappel = std::function<void(const QStringList& declenches)>;
    Evenements(Attachement& att, const QStringList& noms, Rappel rappel);
    ~Evenements(); // cancels
    void Annuler();
    const QStringList& Noms() const { return FNoms; }
    struct Interne;

private:
    QStringList FNoms;
    std::shared_ptr<Interne> FInterne;
};

// SQL scripts: commands split on the terminator (";" or the one SET TERM
// sets), comments and quoted texts honoured.
struct CommandeScript {
    QString Texte;
    int Ligne = 1; // where it begins in the script
};
QVector<CommandeScript> DecouperScript(const QString& script);

// Runs the commands one per transaction, stopping at the first error, which
// it raises (EBase or EPilote) after rolling that command back. avantCommande
// runs in each command's transaction before the command (context variables).
struct ResultatScript {
    int Executees = 0;
};
ResultatScript ExecuterScript(Attachement& att, const QVector<CommandeScript>& commandes,
                              const std::function<void(Transaction&)>& avantCommande = {});

} // namespace zov::fb
