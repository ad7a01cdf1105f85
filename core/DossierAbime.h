#pragma once
// A dossier whose file is damaged takes no more work. The first damage a
// connection meets in it (EstDossierAbime, core/ErreursBase.h: a header that
// is no database's any more, a page the engine refuses, a cut file), or that
// the validation before an upgrade finds, marks its file for the rest of the
// process: from then on every save into it, on any connection, is refused
// with the sentence of the damage, while reads go on, so that what still
// reads can be printed or exported. The program hears of it once per file,
// on its main thread (SurDossierAbime), to write the incident of the support
// report and say it in a box.
#include "core/Types.h"

#include <QString>

#include <atomic>
#include <exception>
#include <functional>

namespace zov {

// « Le fichier du dossier DEMO est abîmé (/…/DEMO.FDB) : n'y enregistrez
// plus rien, … » : the dossier is the file's folder; without a file, this
// dossier's. With a session open, its remedy says to log out first.
QString TexteDossierAbime(const QString& chemin);
// The same said inside a session: log out, then restore from the login.
QString TexteDossierAbimeSession(const QString& chemin);
// The same said in the login, where its remedy is at hand: « Restaurer une
// sauvegarde… » puts its last backup in its place.
QString TexteDossierAbimeConnexion(const QString& chemin);

// A save refused, or an upgrade stopped before its first step, because the
// dossier's file is damaged; its message is TexteDossierAbime, after what
// failed when given (« La sauvegarde de DEMO a échoué : … »).
class EDossierAbime : public EZov {
public:
    explicit EDossierAbime(const QString& chemin);
    EDossierAbime(const QString& chemin, const TxPhrase& echec);
    const QString& Chemin() const { return FChemin; }

protected:
    // Its own sentence (a model's).
    struct TxTexteDonne {};
    EDossierAbime(const QString& chemin, const QString& texte, TxTexteDonne);

private:
    QString FChemin;
};

// The model a new dossier is made from is damaged (read on its copy): no
// dossier is made of it. Its sentence names the model and its remedy
// (reinstall the program, or have another model named).
class EModeleAbime : public EDossierAbime {
public:
    explicit EModeleAbime(const QString& modele);
};

class TxDossierAbime {
public:
    TxDossierAbime() = delete;

    // e met the file at chemin (the path its engine opens): when it is
    // damage, the file is marked and true is returned. Any thread.
    static bool Noter(const QString& chemin, const std::exception& e);
    // The file found damaged otherwise (a validation's report); brut is the
    // engine's own account, for the log and the support report. Any thread.
    static void Marquer(const QString& chemin, const QString& brut);
    static bool EstMarque(const QString& chemin);
    // e is damage (met by the engine, or a refusal of EDossierAbime);
    // chemin, when given, receives its file: the refusal's, else the one
    // the engine named when it is marked or none is, else the one marked
    // last (a connection marks the path it opened).
    static bool EstAbime(const std::exception& e, QString* chemin = nullptr);
    // Raises EDossierAbime when the file is marked: the refusal of a save.
    static void RefuserSiMarque(const QString& chemin);
    // The file marked last; empty while none is.
    static QString Dernier();
    // True the first time for the file: the caller is the one that says it
    // in a box (a failure shown, or the announcement of SurDossierAbime).
    static bool Annoncer(const QString& chemin);
    // The file's structure read before an engine opens it (platform/fb/
    // Pages.h): a damaged one is marked with what was found, true returned.
    // A file found sound is read again only when asked (toujours: the
    // opening of a dossier, not a background task's attachment to the one
    // open), or when another file takes its name (a restore). A file this
    // workstation does not see (a server's) is not read.
    static bool InspecterAvantOuverture(const QString& chemin, bool toujours = false);
    // The program's opening of a dossier (its process-wide connection: the
    // login, a command): the whole file read before any engine opens it
    // when this program has not read it whole yet for this account on this
    // workstation (its first opening, the first since the program changed,
    // a file put in its place), else its structure (InspecterAvantOuverture,
    // toujours). A damaged file is marked, true returned.
    static bool InspecterALOuverture(const QString& chemin);
    // Every page of the file read (platform/fb/Pages.h, whole): its tables'
    // data, index and blob pages each checked, what an engine would fall
    // over on in a session. A damaged file is marked, true returned. Once
    // found sound, not read again in this process unless asked (toujours:
    // before a change). abandon stops it (false). Any thread.
    static bool InspecterEntier(const QString& chemin, const std::atomic<bool>* abandon = nullptr, bool toujours = false);
    // Before a program's own engine attaches to a file this machine's engine
    // opens (a command-line program, a dossier copied in): the inspection
    // (whole when the program goes on to read its tables), then the file
    // opened by the engine of zov-moteur-isole, which alone falls over if
    // the file makes it. EDossierAbime, the file marked, for a damaged one
    // or a child that fell; the engine's other refusals as met.
    static void EprouverDansMoteurIsole(const QString& chemin, bool entier = false);
    // A file put back whole (the dossier restored from its backup): its mark
    // and announcement forgotten.
    static void Oublier(const QString& chemin);
    // Test seam: every mark forgotten.
    static void Oublier();
};

// Called on the main thread once per file, after its first mark, with the
// engine's raw text of what was met.
inline std::function<void(const QString& chemin, const QString& brut)> SurDossierAbime;

} // namespace zov
