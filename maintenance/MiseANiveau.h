#pragma once
// A dossier brought to the level of the running program: the script list
// "db/mise-a-niveau.txt", the guard of each step, the missing steps run
// after a backup (each script on a connection of its own, one transaction
// per command), one audit row per table a script wrote, and the level kept
// in the dossier's preferences, never lowered.
//
// The list reader, the level rule, the guard rule and the script runner are
// the model builder's too (maintenance/programmes/construire-modele.cpp).
//
// Operations that read or write the dossier take a connection: the calling
// thread's (ConnexionCourante) when none is given. A worker thread that is no
// background task passes its own, and the parameters it was opened with
// (a connection other than the process-wide one forgets its password once
// attached, and each script opens a connection of its own).
#include "core/Connexion.h"
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <exception>
#include <functional>

namespace zov {

// One line of the list.
struct TxEtapeMiseANiveau {
    QString Script;
    QString Garde;
    QString Attendu;
    QString Libelle;

    // No guard: the step runs on every upgrade.
    bool Rejouable() const;
    // The script file, relative to the list's folder ("db/" removed).
    QString Fichier() const;
};

// Rows one script changed in one audited table.
struct TxEcritureTable {
    QString Table;
    qint64 Creees = 0;
    qint64 Modifiees = 0;
    qint64 Supprimees = 0;
};

// A receiver of journal or progress lines; may be empty.
using TxJournalMiseANiveau = std::function<void(const QString&)>;

// --- The list format and its rules (no database)

// The steps of a list's text: comments ("#") and blank lines skipped, fields
// split on every "|", trimmed; a line without a script skipped.
QVector<TxEtapeMiseANiveau> LireListeEtapes(const QString& texte);
// A file read as UTF-8 (byte-order mark skipped); EZov when unreadable.
QString LireFichierUtf8(const QString& chemin);
// The leading digits of the script's file name; 0 without any or past 32 bits.
int32_t NiveauDuScript(const QString& script);
// The highest level among the guarded steps; 0 without any.
int32_t NiveauDesEtapes(const QVector<TxEtapeMiseANiveau>& etapes);
// What a guard answered (-1 for no row or NULL) against the expected
// value: ">0" for any positive number, else an integer; anything else never
// matches.
bool GardeSatisfaite(qint64 valeur, const QString& attendu);
// The script's text; EZov "Le script %s manque à côté du logiciel." when
// the file is not in the folder.
QString LireScript(const QString& dossier, const QString& fichier);
// Runs a script's commands in order, each in a transaction of its own that
// carries the batch label ZOV_AUDIT_LOT = 'MISE_A_NIVEAU'; commits each
// one. The first failing command is rolled back and its error raised as it
// came (the ones before stay committed); ligneEchec, when given, receives
// the line where that command begins.
void ExecuterCommandesScript(fb::Attachement& att, const QString& texte, int* ligneEchec = nullptr);

// --- The upgrade

class TxMiseANiveau {
public:
    TxMiseANiveau() = delete;

    // The folder of "mise-a-niveau.txt" with a trailing "/": "db/" among
    // the program's files (TxConnexion::DossierFichiers); empty without it.
    static QString RepertoireScripts();
    static bool ScriptsPresents();
    // Read again at every call.
    static QVector<TxEtapeMiseANiveau> LireEtapes();
    static bool EtapeAppliquee(const TxEtapeMiseANiveau& etape, TxConnexion* connexion = nullptr);
    static QVector<TxEtapeMiseANiveau> EtapesManquantes(TxConnexion* connexion = nullptr);
    // The dossier of the connection's database, else one made from its parameters.
    static TxDossier DossierCourant(TxConnexion* connexion = nullptr);
    static int32_t NiveauScripts();
    static int32_t NiveauDossier(TxConnexion* connexion = nullptr);
    static QString VersionDossier(TxConnexion* connexion = nullptr);
    // Writes the list's level and this program's version, unless that would
    // lower the dossier's level or the list has no level; at the same level,
    // the version of a newer program stays.
    static void EnregistrerNiveau(TxConnexion* connexion = nullptr);
    // Every guarded step is there but the dossier's level is below the list's:
    // an earlier program numbered the same steps lower. An upgrade raises it.
    static bool NiveauEnRetard(TxConnexion* connexion = nullptr);
    // The question of an upgrade that only raises the level.
    static QString QuestionNiveau(int32_t dossier, int32_t scripts);
    // The dossier's folder, its files and its backups, made by an earlier
    // release under its umask, take the group's modes of the data root
    // (a dossier the workstation's engine opens; this account's own files).
    static void RendreAuGroupe(const TxDossier& dossier);
    // The dossier was brought higher than this program's list knows.
    static bool DossierPlusRecent(QString& message, TxConnexion* connexion = nullptr);
    static QString QuestionMiseANiveau(const QVector<TxEtapeMiseANiveau>& manquantes, const QString& objetManquant);
    static QString ResumeJournal(const QString& journal);
    // Validates the dossier first (TxEntretien::VerifierAvantChangement: a
    // damaged one raises EDossierAbime before anything changes; verifie when
    // the caller did so before opening it), backs up when asked, then
    // applies the missing steps and every step without a guard; the number
    // of missing steps found at the start.
    static int32_t MettreANiveau(bool avecSauvegarde, const TxJournalMiseANiveau& journal = {},
                                 const TxJournalMiseANiveau& progres = {}, TxConnexion* connexion = nullptr,
                                 const TxParamsConnexion* parametres = nullptr, bool verifie = false);
    static void Appliquer(const QVector<TxEtapeMiseANiveau>& manquantes, const TxJournalMiseANiveau& journal = {},
                          const TxJournalMiseANiveau& progres = {}, TxConnexion* connexion = nullptr,
                          const TxParamsConnexion* parametres = nullptr);
    // One script file on a new connection opened with the parameters (those
    // of the connection when none are given).
    static void ExecuterScript(const QString& chemin, TxConnexion* connexion = nullptr,
                               const TxParamsConnexion* parametres = nullptr);
};

// One bulk audit row per table, in one transaction; every error ignored.
void JournaliserEcritures(const QString& fichier, const QVector<TxEcritureTable>& ecritures,
                          TxConnexion* connexion = nullptr);

// For the message dialogs: a missing object is expected while the dossier is
// behind the list (or its level cannot be read); otherwise the database's
// expected errors.
bool ErreurDeRetardPrevue(const std::exception& e);
// Start-up installs it in the session's hook; the end of the program takes it out.
void InstallerErreurDeRetardPrevue();
void RetirerErreurDeRetardPrevue();

} // namespace zov
