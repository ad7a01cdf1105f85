#include "ui/shell/FinDuProgramme.h"
#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "core/Verrous.h"
#include "data/lists/LectureFond.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/MiseANiveau.h"
#include "platform/rtl/Signaux.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/shell/EntreeMiseANiveau.h"
#include "ui/shell/Shell.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zov {

namespace {

int Tube = -1;
QtMessageHandler GestionnairePrecedent = nullptr;

// The platform plugins say so, then call exit(): the static objects'
// destructors would then run under the engine's live threads.
bool PerteDeLEcran(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg
        && (message.startsWith(QLatin1String("The X11 connection broke"))
            || message.startsWith(QLatin1String("The Wayland connection broke"))
            || message.startsWith(QLatin1String("The Wayland connection experienced a fatal error")));
}

void Messages(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (GestionnairePrecedent)
        GestionnairePrecedent(type, contexte, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (PerteDeLEcran(type, message))
        FinirSansQuestion(1, true);
}

} // namespace

void PreparerFinDuProgramme()
{
    BloquerSignauxDeFin();
    Tube = InstallerSignauxDeFin();
}

void InstallerFinDuProgramme()
{
    GestionnairePrecedent = qInstallMessageHandler(Messages);
    if (Tube < 0)
        return;
    // Asked while a commit waits for its answer (a hung server): the saves
    // go to the next session at once, and the program ends without waiting
    // for the link, before the desktop's or systemd's kill comes.
    SurFinPendantValidation = [](int) {
        static bool demandee = false;
        if (std::exchange(demandee, true))
            return;
        ConfierValidationEnCours();
        TxAttenteEnregistrement::ConfierToutes();
        // Never ended inside the embedded engine: its commit ends by itself.
        if (Connexion().Embarquee()) {
            QTimer::singleShot(0, qApp, [] { FinirSansQuestion(0, false); });
            return;
        }
        TerminerSansClient(0);
    };
    auto* lecteur = new QSocketNotifier(Tube, QSocketNotifier::Read, qApp);
    QObject::connect(lecteur, &QSocketNotifier::activated, qApp, [] {
        if (SignalDeFinRecu() != 0)
            FinirSansQuestion(0, false);
    });
}

void FinirSansQuestion(int code, bool ecranPerdu)
{
    // One end, on the main thread: a second signal or message meanwhile,
    // or one from another thread, changes nothing.
    static std::atomic<bool> enCours{false};
    if (QThread::currentThread() != qApp->thread() || enCours.exchange(true))
        return;
    std::fflush(stdout);
    if (!ecranPerdu) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shell = qobject_cast<TfrmShell*>(w))
                shell->FinirSession();
    } else {
        // No window is asked anything of a display that is gone; a save
        // still waiting is kept for the next session on its dossier.
        TxAttenteEnregistrement::ConfierToutes();
        try {
            if (Connexion().EstOuverte())
                TxVerrous::RelacherTous();
        } catch (const std::exception&) {
        }
    }
    // What still works in the background ends before the engine does (the
    // index statistics of a dossier just opened, the home screen's
    // figures, a list's reader): the readers abandoned, the tasks waited
    // for, so that neither the engine's shutdown nor a cancellation cuts a
    // write in the middle.
    AbandonnerLecturesFond();
    (void)TxTacheFond::Finir(30000, 10000);
    ArreterReprise();
    try {
        Connexion().Fermer();
    } catch (const std::exception&) {
    }
    if (!ecranPerdu)
        TxMiseAJour::LancerSiDemande();
    // A reader that does not end in time goes with the engine's shutdown:
    // it only reads.
    (void)AttendreLecturesFond(5000);
    RetirerErreurDeRetardPrevue();
    try {
        TxConnexion::Liberer();
        ArreterClientBase();
    } catch (const std::exception&) {
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace zov
