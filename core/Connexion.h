#pragma once
// The one road from the program to the database of a dossier: one
// attachment, its transaction (started implicitly by the first statement,
// ended by the outermost DansTransaction), queries and scalar reads.
#include "core/Types.h"
#include "platform/fb/Firebird.h"

#include <QVariantList>

#include <functional>
#include <memory>

namespace zov {

class TxConnexion;

// One field of the current row, as data units read it.
using TxChamp = fb::Champ;

// A query bound to a connection and to its current transaction. The caller
// sets parameters by position or by name, then opens it and walks its rows
// or executes it and reads the affected-row count.
class TxRequete {
public:
    TxRequete(TxConnexion& c, const QString& sql);
    // Runs in t (a read-only transaction of TransactionLecture) instead of
    // the connection's own transaction.
    TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql);
    // telQuel: the text reaches the server as written (":NOM" is no
    // parameter; each "?" the server finds is one, by position).
    TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql, bool telQuel);
    // With fb::ModePreparation::Gardee the statement stays prepared on the
    // connection's attachment for the next query of the same text.
    TxRequete(TxConnexion& c, const QString& sql, fb::ModePreparation mode);
    // The same, run in t.
    TxRequete(TxConnexion& c, fb::Transaction& t, const QString& sql, fb::ModePreparation mode);
    ~TxRequete();

    const QString& Sql() const { return FSql; }
    TxRequete& Lier(int position, const QVariant& v);
    TxRequete& Lier(const QString& nom, const QVariant& v);
    TxRequete& LierPositions(const QVariantList& valeurs);
    bool AParametre(const QString& nom);

    // SELECT (or RETURNING): runs and moves to the first row; false when
    // there is none. Walk on with Suivant() while !Eof().
    bool Ouvrir();
    // Ouvrir sending no parameter values: a "?" is the server's to refuse.
    bool OuvrirSansParametres();
    bool Eof() const { return FEof; }
    bool Suivant();
    void Fermer();
    // Any statement; the number of rows it affected.
    qint64 Executer();
    qint64 LignesAffectees() const;

    TxChamp Champ(const QString& nom) const;
    TxChamp Champ(int index) const;
    TxChamp operator[](const QString& nom) const { return Champ(nom); }
    bool AChamp(const QString& nom) const;
    int NbChamps() const;
    QString NomChamp(int i) const;
    fb::Instruction& Instruction();

private:
    void Assurer();
    // A write in the connection's own transaction: its commit is a save.
    void NoterEcriture();
    TxConnexion& FConnexion;
    QString FSql;
    std::unique_ptr<fb::Instruction> FInstr;
    fb::Transaction* FTransaction = nullptr;
    fb::Transaction* FPropre = nullptr;
    fb::ModePreparation FMode = fb::ModePreparation::Liberee;
    QVector<std::pair<int, QVariant>> FPositions;
    QVector<std::pair<QString, QVariant>> FNoms;
    bool FEof = true;
    bool FTelQuel = false;
};

// How a read-only transaction of TransactionLecture sees others' commits.
enum class TxIsolationLecture {
    ilValidee,         // read committed: each statement sees what is committed when it runs
    ilDerniereVersion, // the same, but a row another transaction is still writing fails at once
                       // (fb::Transaction::DefinirDerniereVersion)
    ilInstantane,      // snapshot: one state of the dossier, the one at its start
};

class TxConnexion {
public:
    TxConnexion();
    ~TxConnexion(); // disconnects without calling the close hook
    TxConnexion(const TxConnexion&) = delete;
    TxConnexion& operator=(const TxConnexion&) = delete;

    static TxConnexion& Instance();
    static void Liberer();
    // The parameterless procedure the singleton's Fermer calls first.
    static void DefinirCrochetFermeture(std::function<void()> crochet);

    void Ouvrir(const TxParamsConnexion& params);
    void Fermer();
    bool EstOuverte() const;
    qint64 IdConnexion();

    std::unique_ptr<TxRequete> Requete(const QString& sql = {});
    // A query whose statement, once prepared, is kept by the attachment
    // until it closes, for the fixed texts read again and again (loading a
    // document): the next one of the same text skips preparing.
    std::unique_ptr<TxRequete> RequeteGardee(const QString& sql);
    int ScalaireEntier(const QString& sql, const QVariantList& params, int defaut);
    QString ScalaireChaine(const QString& sql, const QVariantList& params, const QString& defaut);
    Monnaie ScalaireDevise(const QString& sql, const QVariantList& params, Monnaie defaut);
    double ScalaireReel(const QString& sql, const QVariantList& params, double defaut = 0);
    qint64 ScalaireInt64(const QString& sql, const QVariantList& params, qint64 defaut = 0);
    int Executer(const QString& sql, const QVariantList& params = {});

    void DansTransaction(const std::function<void()>& action);
    // One unit of a batch: its own transaction when none is open, else a
    // savepoint inside the caller's, so that a failure it raises leaves
    // nothing of it even when the caller catches it and goes on.
    void DansPointDeReprise(const std::function<void()>& action);
    // A started read-only transaction of its own on this attachment, for
    // reads that must write nothing; the caller ends it. Read committed
    // unless `isolation` says otherwise.
    std::unique_ptr<fb::Transaction> TransactionLecture(TxIsolationLecture isolation = TxIsolationLecture::ilValidee);
    // Runs one statement, sent as written, in a read-write transaction of
    // its own on this attachment, committed, or rolled back before the error
    // goes on. attenteVerrou: seconds to wait for a lock (0: fail at once).
    // The rows it affected.
    qint64 ExecuterIsole(const QString& sql, int attenteVerrou = 0);
    bool EnTransaction() const;
    bool DansUneTransaction() const { return FNiveauTx > 0; }
    // The file is opened in-process by the embedded engine (no account):
    // no process may end in the middle of its calls.
    bool Embarquee() const;
    int NiveauTransaction() const { return FNiveauTx; }

    // The bound on what the process-wide connection waits for the server,
    // milliseconds (0: none, the default of programs without windows): a
    // call without an answer by then is cancelled, its link cut, and the
    // connection is lost (core/Reconnexion.h). The program with windows
    // sets BorneFenetres at its start.
    static void DefinirBorneReponse(int millisecondes);
    static int BorneReponse();
    // 15 s: ten times what the slowest statement a window waits for takes on
    // a busy dossier (a validation, a list's first page), and with the cut
    // that follows a cancellation the window answers again within 17 s,
    // before a person gives up on it.
    static constexpr int BorneFenetres = 15000;

    // What the outermost transaction open names for its writes
    // (core/DroitsEnVigueur.h: EcritureNommee), empty when nothing.
    const QString& EcritureEnCours() const { return FEcriture; }

    int Generation() const { return FGeneration; }
    const TxParamsConnexion& Params() const { return FParams; }
    // The attachment and its transaction, for the few units that need the
    // layer itself (context variables, events, scripts).
    fb::Attachement& Attachement();
    fb::Transaction& Transaction();

    // Error translation into French user messages.
    static QString TraduireErreur(const std::exception& e);
    // Any exception as the sentence a person reads (ClasserEchec,
    // core/Echecs.h); whenever the text is not the raw one, the raw text goes
    // to the error log.
    static TxPhrase TraduireErreurOuMessage(const std::exception& e);
    // Only the raw text of a failure the caller handles otherwise, to the
    // error log under its context (nothing when the sentence is the raw one).
    static void JournaliserEchec(const std::exception& e, const QString& contexte = QString());
    static bool EstDossierEnRetard(const std::exception& e, QString& objet);
    static bool ErreurBasePrevue(const std::exception& e);

    // --- Configuration files. None needs an open database; reading and
    // writing a setting never raise (a setting that cannot be read gives its
    // default, one that cannot be written is not kept).

    // "ZovRivura.ini" beside the program when it is there, else in the
    // common folder when it is there, else the (missing) one beside the program.
    static QString CheminConfig();
    // Zov/ZovRivura under $PUBLIC, or under /var/lib when it is blank.
    static QString DossierConfigCommune();
    // The per-user twin (under $APPDATA, else $XDG_CONFIG_HOME, else
    // ~/.config) when the configuration lies in the common folder; else the
    // configuration itself.
    static QString CheminReglagesPerso();
    // The user's own settings root: $APPDATA, else $XDG_CONFIG_HOME (when
    // absolute), else ~/.config; empty without a home folder.
    static QString DossierPerso();
    // "Base", "Donnees", "Assistant" and names beginning with "Dossier".
    static bool SectionCommune(const QString& section);
    static QString FichierDuReglage(const QString& section);
    static QString LireReglageDans(const QString& fichier, const QString& repli, const QString& section,
                                   const QString& cle, const QString& defaut);
    // Clear secrets ("MotDePasse" of "Base", "Cle" of "Assistant") are never
    // written: a non-empty value for them is not kept.
    static void EcrireReglageDans(const QString& fichier, const QString& section, const QString& cle,
                                  const QString& valeur);
    static QString LireReglage(const QString& section, const QString& cle, const QString& defaut = {});
    static void EcrireReglage(const QString& section, const QString& cle, const QString& valeur);
    static bool LireDrapeauPoste(const QString& cle, bool defaut);
    // Section "Base"; the protected password first, the clear one when it
    // gives nothing. A complete configuration refreshes its saved copy.
    static TxParamsConnexion LireParams(const QString& fichierIni);
    // Raises EZov when the file cannot be written or the password cannot be
    // protected on this machine (nothing is written then).
    static void EcrireParams(const QString& fichierIni, const TxParamsConnexion& params);
    // Replaces a clear password of "Base" by its protected form, every other
    // line kept; false when the file is missing or the protection fails.
    static bool ProtegerConfig(const QString& fichierIni);
    static QString CheminSauvegarde();
    static bool SauvegardeExiste();
    static bool RestaurerSauvegarde();
    static void Sauvegarder(const QString& fichierIni);
    static QString LireLangue(const QString& fichierIni);
    static void EcrireLangue(const QString& fichierIni, const QString& code);
    // The program's own folder. Test seam: DefinirDossierProgramme makes it
    // another folder; empty restores the program's.
    static QString DossierProgramme();
    static void DefinirDossierProgramme(const QString& dossier);
    // The files that come with the program (db, editions, exemples, donnees,
    // the model): the program's folder in a build, ../share/zovrivura from it
    // in an installation (core/Emplacements.h).
    static QString DossierFichiers();

    // --- Dossiers on disk: the data root of section "Donnees", the marker
    // "dossier.ini" of each dossier folder, the model "Modele.FDB".

    static bool EstMachineHote();
    static QString RacineServeur();
    static QString RacineVue();
    static QString DossierMiseAJour();
    static bool LireMarqueur(const QString& repertoire, QString& nom, QString& base);
    static bool LireMarqueurExemple(const QString& repertoire, QString& nom, QString& base, bool& exemple);
    // exemple below 0 leaves the sample flag as it is.
    static void EcrireMarqueur(const QString& repertoire, const QString& nom, const QString& base, int exemple);
    // The marker's name was given by a person (a restore's label): the login
    // keeps it instead of the company's name.
    static void GarderNomMarqueur(const QString& repertoire);
    static bool NomMarqueurGarde(const QString& repertoire);
    static bool LireMarqueurArchive(const QString& repertoire, QString& origine, DateHeure& quand);
    static void EcrireMarqueurArchive(const QString& repertoire, const QString& origine, DateHeure quand);
    // The open database of the process-wide connection is an archive
    // (answer kept per database path).
    static bool EstArchiveOuverte();
    static void NommerSociete(const QString& chemin, const QString& code, const QString& nom);
    // Raises EZov; a failed creation leaves no folder behind.
    static TxDossier CreerDossier(const QString& code, const QString& nom);
    // Moves the dossier's folder into "_Supprimes"; nothing is deleted.
    static void SupprimerDossier(const QString& code);
    static QVector<TxDossier> Dossiers();
    static TxParamsConnexion ParamsDossier(const QString& chemin);
    static QString DernierDossier();
    static void MemoriserDossier(const QString& chemin);

private:
    friend class TxRequete;
    std::unique_ptr<fb::Attachement> FAtt;
    std::unique_ptr<fb::Transaction> FTra;
    qint64 FIdConnexion = 0;
    TxParamsConnexion FParams;
    int FNiveauTx = 0;
    int FGeneration = 0;
    QString FEcriture;
    // The transaction wrote something since it started.
    bool FEcrit = false;
};

// Test seam: called with the connection just before the commit of its
// outermost transaction is sent (a test cuts the link there). Empty in the
// program.
inline std::function<void(TxConnexion&)> SurAvantValidation;

// Runs the commit of the process-wide connection's outermost transaction
// (valider): the program with windows sends it off the main thread, which
// says meanwhile that it waits for the server (ui/forms/AttenteEnregistrement.h).
// Empty: the commit runs where it is asked.
inline std::function<void(const std::function<void()>& valider)> SurValidation;

TxConnexion& Connexion();
// Stops the database client (and the embedded engine): the program's last
// call. False when a call given up at its bound still holds the client: the
// program ends then by std::_Exit, its output flushed (TerminerSansClient).
bool ArreterClientBase();
// std::_Exit(code) once stdout and stderr are flushed.
[[noreturn]] void TerminerSansClient(int code);

// Trimmed; empty or "localhost" (any case) becomes "127.0.0.1".
QString NormaliserServeur(const QString& serveur);

// Parameters of the layer for a connection's settings: the embedded engine
// for a blank user on this machine, TCP otherwise.
fb::ParametresAttachement VersParametresAttachement(const TxParamsConnexion& p);

} // namespace zov
