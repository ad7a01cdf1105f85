/*
 * Sends runs of e-mail from a worker thread while a panel that is not modal follows them on the
 * main thread. Starting a run checks each message and copies its attachments on the main thread,
 * then hands those that pass to the run's own thread, which transmits them one by one and posts
 * each start and end back as a queued call. The thread's end closes the run: copies removed,
 * summary noted, the caller's last callback run. Session state sits in one static record used on
 * the main thread; the thread reads its run's messages and an atomic stop flag.
 */
#include "ui/forms/EnvoiCourriels.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Fichiers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/FichiersPrives.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/forms/Fiche.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTextCursor>
#include <QTimer>

#include <atomic>
#include <memory>

#include <unistd.h>

namespace zov {

namespace {

const char* const NomArreter = "Arreter";
// The largest attachment a message takes (mail servers refuse far less).
constexpr qint64 PieceJointeMax = 64LL * 1024 * 1024;
const char* const NomSuite = "Suite";

// One run: its messages (attachments copied), their outcomes, its thread.
struct TxLot {
    QString Titre;
    // Changed while the run is prepared (the copies' paths replace the caller's), then left alone
    // once the thread reads it.
    QVector<TxEnvoiCourriel> Envois;
    QVector<int> Partants; // indexes of the messages that go to the thread
    // Same indexes as Envois, sized before the first message ends, so a message refused early
    // still lands at its own place.
    QVector<TxIssueCourriel> Issues;
    QVector<QString> Copies; // by message: the folder of its attachments' copies
    TxOptionsEnvoi Options;
    // Raised on the main thread and polled from the run's thread, before each message and during a
    // transmission, hence atomic.
    std::atomic<bool> Arret{false};
    // Null for a run that needed no thread, and null again once the thread has ended.
    QThread* Fil = nullptr;
    int EnCours = -1; // index in Partants of the message under way
    QElapsedTimer Horloge;
    bool Fini = false;
    int Envoyes = 0, Echecs = 0, Arretes = 0;
};

// The session's sends: the runs, their journal and the panel (main thread).
struct TxEnvois {
    // Ended runs stay listed until OublierEnvois: their kept attachment copies are found through
    // them.
    QVector<std::shared_ptr<TxLot>> Lots;
    QStringList Journal;
    QString Etat;
    // One slot for the session: a later run's follow-up replaces it, a run without one leaves it
    // in place.
    TxSuiteEnvoi Suite;
    // The raw widget pointers below are used in MajPanneau after this one has been found set.
    QPointer<TxFenetreDialogue> Panneau;
    TZov_Etiquette* EtiEtat = nullptr;
    TZov_Etiquette* EtiDuree = nullptr;
    TZov_Memo* Memo = nullptr;
    TZov_Bouton* Arreter = nullptr;
    TZov_Bouton* BoutonSuite = nullptr;
    QTimer* Minuterie = nullptr;
    bool FinBranchee = false;
};

TxEnvois& Envois()
{
    static TxEnvois e;
    return e;
}

// Newest first: with two runs going, the panel describes the one started last. An empty pointer
// means that every run has ended.
std::shared_ptr<TxLot> LotEnCours()
{
    for (auto it = Envois().Lots.crbegin(); it != Envois().Lots.crend(); ++it)
        if (!(*it)->Fini)
            return *it;
    return {};
}

// Redraws the panel from the session's state. Does nothing before the panel exists, so Noter can
// be called at any time.
void MajPanneau()
{
    TxEnvois& e = Envois();
    if (!e.Panneau)
        return;
    const std::shared_ptr<TxLot> lot = LotEnCours();
    // Nothing sent yet: a title and what the panel will follow, never blank.
    const bool rien = e.Etat.isEmpty() && e.Journal.isEmpty() && !lot;
    e.EtiEtat->SetTexte(rien ? Traduire("Aucun envoi depuis l'ouverture du programme") : e.Etat);
    e.EtiDuree->SetTexte(lot    ? TxSuiviTravail::TexteDuree(lot->Horloge.elapsed() / 1000)
                         : rien ? Traduire("Les courriels envoyés par les écrans (relances, documents) s'y suivent, un par un.")
                                : QString());
    const QString journal = e.Journal.join(QStringLiteral("\r\n"));
    // The timer passes here every second: setting the same text again would pull the reader back
    // to the end of the journal each time.
    if (e.Memo->Texte() != journal) {
        e.Memo->SetTexte(journal);
        // The latest line in view.
        e.Memo->Memo()->moveCursor(QTextCursor::End);
        e.Memo->Memo()->ensureCursorVisible();
    }
    e.Arreter->setEnabled(lot && !lot->Arret.load());
    // A follow-up waits until no run goes, even when the run that offered it has already ended.
    e.BoutonSuite->setVisible(!lot && !e.Suite.Libelle.isEmpty());
    e.BoutonSuite->SetLibelle(e.Suite.Libelle);
}

void Noter(const QString& ligne)
{
    Envois().Journal << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") + ligne;
    MajPanneau();
}

void Construire()
{
    TxEnvois& e = Envois();
    if (e.Panneau)
        return;
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Envois de courriels"), 560, 330);
    // Never modal: the person goes on with the other windows meanwhile.
    f->setModal(false);
    // This form of setParent replaces the window flags, so the present ones are passed along with
    // the new one.
    f->setParent(nullptr, f->windowFlags() | Qt::Tool);
    AttacherFenetre(f);
    f->setWindowFlag(Qt::Tool, true);
    // The runs use the panel as the context of their queued calls; deleting it would drop the
    // outcomes still to come.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    e.Panneau = f;
    // The state on two lines: a long subject shows whole.
    e.EtiEtat = AjouterEtiquette(f, QString(), 20, 12, 520, TxRoleTexte::rtTitre);
    e.EtiEtat->setObjectName(QStringLiteral("Etat"));
    e.EtiEtat->SetMultiligne(true);
    // At 96 dpi the label runs from 12 to 58, clear of the duration line placed at 62.
    e.EtiEtat->setFixedHeight(Echelle(46, PixelsParPouce(f)));
    e.EtiDuree = AjouterEtiquette(f, QString(), 20, 62, 520, TxRoleTexte::rtFaible);
    e.EtiDuree->setObjectName(QStringLiteral("Duree"));
    e.Memo = xPlacer(new TZov_Memo, f, 20, 88, 520, TZov_Memo::HauteurPour(8, 96));
    e.Memo->setObjectName(QStringLiteral("Journal"));
    e.Memo->SetTitre(Traduire("Journal des envois de cette session"));
    e.Memo->SetLectureSeule(true);
    e.Memo->SetAvecDefilement(true);
    const int yBoutons = 88 + TZov_Memo::HauteurPour(8, 96) + 14;
    e.BoutonSuite = AjouterBouton(f, QString(), 20, yBoutons, 230, TxGenreBouton::gbPrimaire);
    e.BoutonSuite->setObjectName(QLatin1String(NomSuite));
    e.BoutonSuite->OnClick = [](QObject*) {
        // Taken out and cleared before it runs: the button goes at once, and a follow-up set by a
        // run the action starts is not wiped afterwards.
        const TxSuiteEnvoi s = Envois().Suite;
        Envois().Suite = {};
        MajPanneau();
        if (s.Action)
            s.Action();
    };
    e.Arreter = AjouterBouton(f, Traduire("Arrêter"), 310, yBoutons, 110, TxGenreBouton::gbSecondaire);
    e.Arreter->setObjectName(QLatin1String(NomArreter));
    e.Arreter->OnClick = [](QObject*) { ArreterEnvois(); };
    AjouterBouton(f, Traduire("Fermer"), 430, yBoutons, 110, TxGenreBouton::gbSecondaire)->OnClick = [f](QObject*) {
        f->hide();
    };
    f->setFixedHeight(Echelle(yBoutons + 50, PixelsParPouce(f)));
    // Closing only hides it: what goes goes on, and the journal stays.
    f->OnPeutFermer = [f] {
        f->hide();
        return false;
    };
    // Keeps the elapsed time moving during a long transmission, when no other event would refresh
    // the panel.
    e.Minuterie = new QTimer(f);
    e.Minuterie->setInterval(1000);
    QObject::connect(e.Minuterie, &QTimer::timeout, f, [] { MajPanneau(); });
    e.Minuterie->start();
    MajPanneau();
}

// The folders of the attachments' copies a run still holds.
void OterCopies(const TxLot& lot)
{
    // Entries are empty for a message without attachments or copies already removed. They must be
    // skipped: QDir takes an empty path for the current directory.
    for (const QString& d : lot.Copies)
        if (!d.isEmpty())
            QDir(d).removeRecursively();
}

// The end of the program stops what goes and waits for it (a second or so:
// each exchange is cut at once).
void BrancherFin()
{
    // Connected once. Without an application object nothing is marked, so the next run tries
    // again.
    if (Envois().FinBranchee || !QCoreApplication::instance())
        return;
    Envois().FinBranchee = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        // Every run is told to stop before the first wait, so the threads wind down together; each
        // wait is then bounded at 5 seconds.
        ArreterEnvois();
        for (const auto& lot : Envois().Lots) {
            if (lot->Fil)
                lot->Fil->wait(5000);
            // Copies kept for failed messages go here too, at the latest.
            OterCopies(*lot);
        }
    });
}

// Counts of zero are left out: three sent and one failed give « 3 envoyés, 1 en échec ». With none
// at all, the run had no message.
QString Bilan(const TxLot& lot)
{
    QStringList p;
    if (lot.Envoyes)
        p << Format(TraduirePluriel(QStringLiteral("%d envoyé"), QStringLiteral("%d envoyés"), lot.Envoyes), {lot.Envoyes});
    if (lot.Echecs)
        p << Format(TraduirePluriel(QStringLiteral("%d en échec"), QStringLiteral("%d en échec"), lot.Echecs), {lot.Echecs});
    if (lot.Arretes)
        p << Format(TraduirePluriel(QStringLiteral("%d arrêté"), QStringLiteral("%d arrêtés"), lot.Arretes), {lot.Arretes});
    if (p.isEmpty())
        return Format(Traduire("%s : aucun message à envoyer."), {lot.Titre});
    return Format(Traduire("%s, terminé : %s."), {lot.Titre, p.join(QStringLiteral(", "))});
}

// One message's end, on the main thread.
void Terminer(const std::shared_ptr<TxLot>& lot, int i, TxIssueCourriel issue)
{
    // The copies' paths once copying succeeded; for a message refused before that, still the
    // caller's own.
    issue.Pieces = lot->Envois[i].Courriel.PiecesJointes;
    lot->Issues[i] = issue;
    QString note;
    if (lot->Options.Apres) {
        // The callback belongs to the caller: what it throws becomes a note on the line, so the
        // message is still counted and nothing escapes into the event loop.
        try {
            note = lot->Options.Apres(i, issue);
        } catch (const std::exception& x) {
            note = TexteException(x);
        }
    }
    const QString libelle = lot->Envois[i].Libelle;
    QString ligne;
    if (issue.Envoye) {
        ++lot->Envoyes;
        ligne = Format(Traduire("%s : envoyé"), {libelle});
    } else if (issue.Arrete) {
        ++lot->Arretes;
        ligne = Format(Traduire("%s : arrêté avant son envoi, à envoyer de nouveau"), {libelle});
    } else {
        ++lot->Echecs;
        ligne = Format(Traduire("%s : non envoyé — %s"), {libelle, issue.Erreur});
    }
    if (!note.isEmpty())
        ligne += QStringLiteral(" ; ") + note;
    // Through NoterEnvoi, since an error text may hold line breaks and the journal keeps one line
    // for each entry.
    NoterEnvoi(ligne);
}

// Ends a run, either straight from xEnvoyerCourriels when no message leaves or when its thread has
// finished. Fini goes up first, so that the caller's Fin already sees the run as ended.
void Clore(const std::shared_ptr<TxLot>& lot)
{
    lot->Fini = true;
    // A copy survives only when GarderEnEchec is set and its message was not sent, whether failed
    // or stopped.
    for (int i = 0; i < lot->Copies.size(); ++i)
        if (!lot->Copies[i].isEmpty() && !(lot->Options.GarderEnEchec && !lot->Issues[i].Envoye)) {
            QDir(lot->Copies[i]).removeRecursively();
            lot->Copies[i].clear();
        }
    Envois().Etat = Bilan(*lot);
    Noter(Envois().Etat);
    if (lot->Options.Fin) {
        try {
            const TxSuiteEnvoi s = lot->Options.Fin(lot->Issues);
            if (!s.Libelle.isEmpty())
                Envois().Suite = s;
        } catch (const std::exception& x) {
            Noter(TexteException(x));
        }
    }
    // The refresh made by Noter came before the follow-up was stored; this one brings its button
    // up.
    MajPanneau();
}

// The attachments copied into a private folder of this message: the
// caller's files may go as soon as the run has started.
void CopierPieces(TxLot& lot, int i)
{
    TxEnvoiCourriel& envoi = lot.Envois[i];
    if (envoi.Courriel.PiecesJointes.isEmpty())
        return;
    // Shared by all runs, and joined to the process number: the third message with attachments in
    // process 4242 gets Envoi-4242-3, apart from another instance's folders.
    static std::atomic<int> numero{0};
    const QString dossier =
        DossierPrive(QStringLiteral("Envoi-%1-%2").arg(qint64(::getpid())).arg(numero.fetch_add(1) + 1));
    // Recorded before the first copy, so that a failure halfway still leaves a folder the run
    // knows how to remove.
    lot.Copies[i] = dossier;
    QStringList copies;
    for (const QString& p : envoi.Courriel.PiecesJointes) {
        // A file from anywhere: a regular one, never past what a message carries.
        const TxLectureBornee l = LireFichierBorne(p, PieceJointeMax);
        // One attachment unread or too large refuses the whole message rather than letting it
        // leave incomplete.
        if (!l.Lu())
            throw ExMessagerie(MessageLectureBornee(l, p, PieceJointeMax));
        copies << EcrireFichierPrive(dossier, QFileInfo(p).fileName(), l.Octets);
    }
    // Replaced once every copy is made: after a failure the message still lists the caller's
    // files.
    envoi.Courriel.PiecesJointes = copies;
}

} // namespace

int xEnvoyerCourriels(const QString& titre, const QVector<TxEnvoiCourriel>& envois, const TxOptionsEnvoi& options)
{
    BrancherFin();
    // Shared by the session's list, the thread and the queued calls, so the run lives as long as
    // the last of them.
    auto lot = std::make_shared<TxLot>();
    lot->Titre = titre;
    lot->Envois = envois;
    lot->Issues.resize(envois.size());
    lot->Copies.resize(envois.size());
    lot->Options = options;
    lot->Horloge.start();
    Envois().Lots << lot;
    Construire();
    // What reads the dossier stays on the main thread.
    for (int i = 0; i < lot->Envois.size(); ++i) {
        // A refusal concerns this message alone: it ends now with its reason, and the loop goes on
        // with the next.
        try {
            TxMessagerie::Controler(lot->Envois[i].Reglages, lot->Envois[i].Courriel);
            CopierPieces(*lot, i);
            lot->Partants << i;
        } catch (const std::exception& e) {
            TxIssueCourriel x;
            x.Erreur = TexteException(e);
            x.Exception = std::current_exception();
            Terminer(lot, i, x);
        }
    }
    if (lot->Partants.isEmpty()) {
        Clore(lot);
        return 0;
    }
    Envois().Etat = Format(Traduire("%s : préparation…"), {titre});
    xMontrerEnvois();

    // From the thread, in order, never waiting: each message's start and
    // end, delivered to the panel, which lives as long as the program.
    QObject* contexte = Envois().Panneau;
    // Here k is a rank in Partants, not a message index: with three messages and the first
    // refused, k = 0 shows « envoi 1 sur 2 » and the label of message 1.
    const auto commencer = [lot](int k) {
        lot->EnCours = k;
        if (!lot->Arret.load())
            Envois().Etat = Format(Traduire("%s : envoi %d sur %d, %s"),
                                   {lot->Titre, k + 1, int(lot->Partants.size()), lot->Envois[lot->Partants[k]].Libelle});
        MajPanneau();
    };
    // Runs on the worker thread and touches no widget: what concerns the panel is posted to the
    // main thread.
    lot->Fil = QThread::create([lot, contexte, commencer] {
        for (int k = 0; k < lot->Partants.size(); ++k) {
            TxIssueCourriel x;
            const int i = lot->Partants[k];
            // After a stop the remaining messages still go through the loop, so each gets an
            // outcome and the counts cover the whole run.
            if (lot->Arret.load()) {
                x.Arrete = true;
            } else {
                QMetaObject::invokeMethod(contexte, [commencer, k] { commencer(k); }, Qt::QueuedConnection);
                const TxEnvoiCourriel& e = lot->Envois[i];
                try {
                    TxMessagerie::Transmettre(e.Reglages, e.Courriel, [lot] { return lot->Arret.load(); });
                    x.Envoye = true;
                } catch (const EAbandon&) {
                    // Caught ahead of the general handler, so that a cut asked for counts as
                    // stopped and not as a failure.
                    x.Arrete = true;
                } catch (const std::exception& ex) {
                    x.Erreur = TexteException(ex);
                    x.Exception = std::current_exception();
                }
            }
            QMetaObject::invokeMethod(contexte, [lot, i, x] { Terminer(lot, i, x); }, Qt::QueuedConnection);
        }
    });
    // Connected before the start, so a short run cannot end unseen. The call is queued behind the
    // messages' ends already posted to the same object, so Clore finds every outcome in place.
    QObject::connect(lot->Fil, &QThread::finished, contexte, [lot] {
        Clore(lot);
        lot->Fil->deleteLater();
        lot->Fil = nullptr;
    });
    lot->Fil->start();
    MajPanneau();
    return int(lot->Partants.size());
}

void NoterEnvoi(const QString& ligne) { Noter(QString(ligne).replace(QLatin1String("\r\n"), QLatin1String(" "))); }

// Counted by Fini: a run whose thread is over but whose closing is still queued counts as going.
int EnvoisEnCours()
{
    int n = 0;
    for (const auto& lot : Envois().Lots)
        n += lot->Fini ? 0 : 1;
    return n;
}

// Asks and does not wait. The exchange returns the former value, so a second request adds no
// second line to the journal.
void ArreterEnvois()
{
    for (const auto& lot : Envois().Lots)
        if (!lot->Fini && !lot->Arret.exchange(true))
            Noter(Format(Traduire("%s : arrêt demandé, le message en cours est interrompu, les suivants ne partent pas."),
                         {lot->Titre}));
    MajPanneau();
}

bool AttendreEnvois(int ms)
{
    QElapsedTimer t;
    t.start();
    // Events must be let through: the ends of the messages and of the run are queued calls, and
    // sleeping alone would never see them.
    while (EnvoisEnCours() > 0 && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // Made even when ms is 0 or the time is up, so that ends already posted count in the answer.
    QCoreApplication::processEvents();
    return EnvoisEnCours() == 0;
}

void xMontrerEnvois()
{
    Construire();
    MajPanneau();
    TxFenetreDialogue* f = Envois().Panneau;
    if (!f->isVisible())
        f->show();
    f->raise();
}

QWidget* PanneauEnvois() { return Envois().Panneau; }

TZov_Bouton* BoutonArreterEnvoi(QWidget* panneau)
{
    return panneau ? panneau->findChild<TZov_Bouton*>(QLatin1String(NomArreter)) : nullptr;
}

TZov_Bouton* BoutonSuiteEnvoi(QWidget* panneau)
{
    return panneau ? panneau->findChild<TZov_Bouton*>(QLatin1String(NomSuite)) : nullptr;
}

QString EtatEnvois() { return Envois().Etat; }

void OublierEnvois()
{
    TxEnvois& e = Envois();
    if (EnvoisEnCours() > 0)
        return;
    // Before the list is cleared, since the runs hold the only record of these folders.
    for (const auto& lot : e.Lots)
        OterCopies(*lot);
    e.Lots.clear();
    e.Journal.clear();
    e.Etat.clear();
    e.Suite = {};
    MajPanneau();
}

QStringList JournalEnvois() { return Envois().Journal; }

} // namespace zov
