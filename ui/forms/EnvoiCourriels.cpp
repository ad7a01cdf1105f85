#include "ui/forms/EnvoiCourriels.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace zov {

namespace {

const char* const NomArreter = "Arreter";

// What the thread shares with the window: the stop, and what it hands back.
struct TxEtatEnvoi {
    std::atomic<bool> Arret{false};
};

} // namespace

TZov_Bouton* BoutonArreterEnvoi(QWidget* fenetre)
{
    return fenetre ? fenetre->findChild<TZov_Bouton*>(QLatin1String(NomArreter)) : nullptr;
}

QVector<TxIssueCourriel> xEnvoyerCourriels(const QString& titre, const QVector<TxEnvoiCourriel>& envois,
                                           const std::function<void(int, const TxIssueCourriel&)>& apres)
{
    QVector<TxIssueCourriel> issues(envois.size());
    const auto finir = [&](int i, TxIssueCourriel issue) {
        issues[i] = std::move(issue);
        if (apres)
            apres(i, issues[i]);
    };
    // What reads the dossier stays on the main thread.
    QVector<int> partants;
    for (int i = 0; i < envois.size(); ++i) {
        try {
            TxMessagerie::Controler(envois[i].Reglages, envois[i].Courriel);
            partants << i;
        } catch (const std::exception& e) {
            TxIssueCourriel x;
            x.Erreur = TexteException(e);
            x.Exception = std::current_exception();
            finir(i, std::move(x));
        }
    }
    if (partants.isEmpty())
        return issues;

    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(titre, 520, 170));
    // No close box: the window ends with the last message (Échap stops).
    f->setWindowFlags((f->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                      & ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    TZov_Etiquette* etape = AjouterEtiquette(f.get(), Traduire(QStringLiteral("Préparation…")), 20, 18, 480,
                                             TxRoleTexte::rtTitre);
    TZov_Etiquette* duree = AjouterEtiquette(f.get(), QString(), 20, 70, 480, TxRoleTexte::rtFaible);
    TZov_Bouton* arreter = AjouterBouton(f.get(), Traduire(QStringLiteral("Arrêter")), 390, 112, 110,
                                         TxGenreBouton::gbSecondaire);
    arreter->setObjectName(QLatin1String(NomArreter));
    auto etat = std::make_shared<TxEtatEnvoi>();
    bool fini = false;
    const auto demanderArret = [etat, etape, arreter] {
        if (etat->Arret.exchange(true))
            return;
        arreter->setEnabled(false);
        etape->SetTexte(Traduire(QStringLiteral("Arrêt demandé : le message en cours est interrompu, les suivants ne "
                                                "partent pas.")));
    };
    arreter->OnClick = [demanderArret](QObject*) { demanderArret(); };
    f->OnPeutFermer = [&fini, demanderArret] {
        if (!fini)
            demanderArret();
        return fini;
    };
    QElapsedTimer horloge;
    horloge.start();
    auto* minuterie = new QTimer(f.get());
    minuterie->setInterval(1000);
    QObject::connect(minuterie, &QTimer::timeout, f.get(),
                     [duree, &horloge] { duree->SetTexte(TxSuiviTravail::TexteDuree(horloge.elapsed() / 1000)); });

    // From the thread, in order, never waiting: each message's start and
    // end, delivered to the window (alive until the thread has ended).
    TxFenetreDialogue* fenetre = f.get();
    const int total = int(partants.size());
    const auto commencer = [etape, etat, total, &envois, &partants](int k) {
        if (!etat->Arret.load())
            etape->SetTexte(Format(Traduire(QStringLiteral("Envoi %d sur %d : %s")),
                                   {k + 1, total, envois[partants[k]].Libelle}));
    };
    const auto terminer = [&](int k, const TxIssueCourriel& x) { finir(partants[k], x); };
    QThread* fil = QThread::create([fenetre, etat, &envois, partants, commencer, terminer] {
        for (int k = 0; k < partants.size(); ++k) {
            TxIssueCourriel x;
            if (etat->Arret.load()) {
                x.Arrete = true;
            } else {
                QMetaObject::invokeMethod(fenetre, [commencer, k] { commencer(k); }, Qt::QueuedConnection);
                const TxEnvoiCourriel& e = envois[partants[k]];
                try {
                    TxMessagerie::Transmettre(e.Reglages, e.Courriel, [etat] { return etat->Arret.load(); });
                    x.Envoye = true;
                } catch (const EAbandon&) {
                    x.Arrete = true;
                } catch (const std::exception& ex) {
                    x.Erreur = TexteException(ex);
                    x.Exception = std::current_exception();
                }
            }
            QMetaObject::invokeMethod(fenetre, [terminer, k, x] { terminer(k, x); }, Qt::QueuedConnection);
        }
    });
    QObject::connect(fil, &QThread::finished, fenetre, [&fini, fenetre] {
        fini = true;
        fenetre->done(mrOk);
    });
    f->OnMontre = [fil, minuterie] {
        if (!fil->isRunning() && !fil->isFinished())
            fil->start();
        minuterie->start();
    };
    MontrerModal(f.get());
    // A window a hook answered at once: the run goes on to its end here.
    if (!fil->isRunning() && !fil->isFinished())
        fil->start();
    fil->wait();
    QCoreApplication::sendPostedEvents(f.get());
    QCoreApplication::sendPostedEvents(fil);
    delete fil;
    return issues;
}

} // namespace zov
