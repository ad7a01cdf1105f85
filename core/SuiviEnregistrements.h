#pragma once
// The saves whose answer was lost and whose window closed before the server
// told what became of them: from then on they belong to the session, which
// looks their keys up as a window does (core/RechercheEnregistrement.h) and
// says each once, by its number, where the person is (SurIssueConfiee: the
// main window's strip), and kept in the session's journal. Each is written,
// as it is handed over, in a file of the user's state folder and taken off
// once said: a session that ended before the server came back (« Quitter »,
// the desktop's logout, a program killed) leaves them to the next one
// opened on the same dossier.
#include "core/EnregistrementIncertain.h"
#include "core/Objet.h"
#include "core/RechercheEnregistrement.h"
#include "core/Types.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace zov {

struct TxEnregistrementConfie {
    TxEnregistrementEnAttente Attente;
    // What the save makes, singular (« l'entrée en stock »): its number
    // follows it once found.
    TxObjet Objet;
    TxVerbeEnregistrement Verbe = TxVerbeEnregistrement::veEnregistre;
    // The form that shows it, opened on the row's id; empty: none.
    QString CleVue;
    QString CleDroit;
    // The dossier it was saved in (DossierDe).
    QString Dossier;
    QDateTime Quand;
};

struct TxIssueConfiee {
    TxEnregistrementConfie Enregistrement;
    bool Abouti = false;
    qint64 Id = 0;
    // The row's key as its form opens it (an id, or a code).
    QString Ligne;
    // The line said, as the journal keeps it (without its time).
    QString Texte;
};

class TxSuiviEnregistrements {
public:
    TxSuiviEnregistrements() = delete;

    // Main thread. Taken over, written in the file, and looked up at once
    // when the server answers, else at its return.
    static void Confier(const TxEnregistrementConfie& e);
    // Those of the open dossier not said yet.
    static QVector<TxEnregistrementConfie> EnAttente();
    // Looks them up now; main thread. Each one known is said and forgotten.
    static void Verifier();
    // At the start of a session: those an earlier one left on this dossier
    // are taken back and looked up.
    static void Reprendre();
    // The session ends (a logout): nothing is looked up nor said until the
    // next one starts (Reprendre), which the file hands them to.
    static void Suspendre();
    // What was said in this program, each line after its time, oldest first.
    static const QStringList& Journal();

    // The dossier a connection's settings open (server and path; the port
    // is left out, a relay or a new port serving the same file).
    static QString DossierDe(const TxParamsConnexion& p);
    // The file of the user's state folder that keeps them between sessions.
    static QString CheminFichier();
    // Tests: the memory emptied, the file and the journal too.
    static void Oublier();
};

// What one of them turned out to be, once (main thread).
inline std::function<void(const TxIssueConfiee&)> SurIssueConfiee;

} // namespace zov
