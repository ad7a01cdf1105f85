#include "ui/forms/AttenteEnregistrement.h"

#include "core/Connexion.h"
#include "core/SuiviEnregistrements.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "platform/fb/Borne.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace zov {

void FigerSaisie(QWidget* conteneur, const char* marque)
{
    if (!conteneur)
        return;
    for (QObject* o : conteneur->children()) {
        if (auto* champ = qobject_cast<TZov_ChampBase*>(o)) {
            if (!champ->LectureSeule()) {
                champ->setProperty(marque, true);
                champ->SetLectureSeule(true);
            }
        } else if (auto* c = qobject_cast<TZov_Case*>(o)) {
            if (c->isEnabled()) {
                c->setProperty(marque, true);
                c->setEnabled(false);
            }
        } else if (auto* t = qobject_cast<TZov_Tableau*>(o)) {
            if (!t->LectureSeule()) {
                t->setProperty(marque, true);
                t->SetLectureSeule(true);
            }
        } else if (auto* f = qobject_cast<TZov_Feuille*>(o)) {
            // The sheet's own editors follow its read-only state: not walked.
            if (!f->LectureSeule()) {
                f->setProperty(marque, true);
                f->SetLectureSeule(true);
            }
            continue;
        }
        if (auto* w = qobject_cast<QWidget*>(o))
            FigerSaisie(w, marque);
    }
}

void DefigerSaisie(QWidget* conteneur, const char* marque)
{
    if (!conteneur)
        return;
    for (QObject* o : conteneur->children()) {
        const bool fige = o->property(marque).toBool();
        if (fige)
            o->setProperty(marque, QVariant());
        if (auto* champ = qobject_cast<TZov_ChampBase*>(o)) {
            if (fige)
                champ->SetLectureSeule(false);
        } else if (auto* c = qobject_cast<TZov_Case*>(o)) {
            if (fige)
                c->setEnabled(true);
        } else if (auto* t = qobject_cast<TZov_Tableau*>(o)) {
            if (fige)
                t->SetLectureSeule(false);
        } else if (auto* f = qobject_cast<TZov_Feuille*>(o)) {
            if (fige)
                f->SetLectureSeule(false);
            continue;
        }
        if (auto* w = qobject_cast<QWidget*>(o))
            DefigerSaisie(w, marque);
    }
}

QString TexteIssueEnregistrement(bool abouti, const TxObjet& objet, bool boite)
{
    QString t = !abouti ? Traduire("Connexion rétablie : l'enregistrement n'avait pas abouti ; ce qui est tapé est gardé, "
                                   "enregistrez de nouveau")
        : objet.EstVide() ? Traduire("Connexion rétablie : l'enregistrement a abouti")
                          : Format(Traduire("Connexion rétablie : l'enregistrement a abouti, %s"), {objet.Texte()});
    return boite ? t + u'.' : t;
}

namespace {

// Every wait of a window now open.
QVector<TxAttenteEnregistrement*>& Toutes()
{
    static QVector<TxAttenteEnregistrement*> v;
    return v;
}

// The wait whose save is being committed (Enregistrer): where the wait of
// the commit shows.
TxAttenteEnregistrement*& EnCours()
{
    static TxAttenteEnregistrement* a = nullptr;
    return a;
}

constexpr char MarqueCommandes[] = "ZovAttenteCommandes";
constexpr char NomBandeau[] = "AttenteServeur";

qint64 Maintenant()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The strip that says the wait: a form's own, else one over the top of the
// window.
TxBandeauConnexion* BandeauDe(QWidget* fenetre, bool creer)
{
    if (!fenetre)
        return nullptr;
    if (auto* fiche = qobject_cast<TxVueFiche*>(fenetre))
        return creer ? fiche->BandeauConnexionCree() : fiche->BandeauConnexion();
    auto* b = fenetre->findChild<TxBandeauConnexion*>(QLatin1String(NomBandeau), Qt::FindDirectChildrenOnly);
    if (!b && creer) {
        b = new TxBandeauConnexion(fenetre);
        b->setObjectName(QLatin1String(NomBandeau));
    }
    if (b)
        b->setGeometry(0, 0, fenetre->width(), TxBandeauConnexion::HauteurStandard(PixelsParPouce(fenetre)));
    return b;
}

} // namespace

void DesactiverCommandes(QWidget* fenetre)
{
    if (!fenetre)
        return;
    for (TZov_Bouton* b : fenetre->findChildren<TZov_Bouton*>()) {
        // One the window enabled again meanwhile stays off too.
        if (b->property(MarqueCommandes).toBool()) {
            b->setEnabled(false);
            continue;
        }
        if (!b->isEnabled() || qobject_cast<TxBandeauConnexion*>(b->parentWidget()))
            continue;
        b->setProperty(MarqueCommandes, true);
        b->setEnabled(false);
    }
}

void ReactiverCommandes(QWidget* fenetre)
{
    if (!fenetre)
        return;
    for (TZov_Bouton* b : fenetre->findChildren<TZov_Bouton*>()) {
        if (!b->property(MarqueCommandes).toBool())
            continue;
        b->setProperty(MarqueCommandes, QVariant());
        b->setEnabled(true);
    }
}

TxAttenteEnregistrement::TxAttenteEnregistrement(QWidget* fenetre) : QObject(fenetre), FFenetre(fenetre)
{
    Toutes() << this;
    // A dialog's ways out ask the truth while its save waits; once the wait
    // went to the session, the dialog closes with no other question.
    if (auto* d = qobject_cast<TxFenetreDialogue*>(fenetre)) {
        QPointer<TxFenetreDialogue> garde(d);
        d->OnSortieEnAttente = [this, garde] {
            if (FConfiee)
                return 2;
            if (!Active())
                return 0;
            const TxSortieAttente s = DemanderSortie();
            if (s == TxSortieAttente::saAttendre)
                return 1;
            if (s == TxSortieAttente::saConfiee)
                return 2;
            // Known now: landed, it closed on what landed (or its loop ends
            // on it); not landed, its typing is back and asks as ever.
            if (FDerniereIssue != TxIssueEnregistrement::ieFait)
                return 0;
            return FFiniHorsChoix && garde && garde->isVisible() ? 2 : 1;
        };
    }
}

TxAttenteEnregistrement::~TxAttenteEnregistrement()
{
    Toutes().removeAll(this);
    if (EnCours() == this)
        EnCours() = nullptr;
    // Gone without being asked (a window freed at the end of a session):
    // the session keeps looking.
    if (Active())
        Confier();
    TxReconnexion::DesabonnerRetour(FJeton);
}

QString TxAttenteEnregistrement::Cle()
{
    if (FCle.isEmpty())
        FCle = NouvelleCleEnregistrement();
    return FCle;
}

void TxAttenteEnregistrement::Oublier()
{
    if (!Active())
        FCle.clear();
    FAboutiNonMontre = false;
}

QVector<TxAttenteEnregistrement*> TxAttenteEnregistrement::Actives()
{
    QVector<TxAttenteEnregistrement*> r;
    for (TxAttenteEnregistrement* a : Toutes())
        if (a->Active())
            r << a;
    return r;
}

void TxAttenteEnregistrement::ConfierToutes()
{
    for (TxAttenteEnregistrement* a : Actives())
        a->Confier();
}

void TxAttenteEnregistrement::Enregistrer(const std::function<void(const QString& cle)>& enregistrer)
{
    const QString cle = Cle();
    FConfiee = false;
    FDebut = Maintenant();
    TxAttenteEnregistrement* avant = std::exchange(EnCours(), this);
    try {
        enregistrer(cle);
    } catch (const EValidationIncertaine& e) {
        EnCours() = avant;
        if (!Poser(e))
            FinirAttente();
        throw;
    } catch (...) {
        EnCours() = avant;
        FinirAttente();
        throw;
    }
    EnCours() = avant;
    FinirAttente();
    // Landed: the window's next save is another one.
    FCle.clear();
    FAboutiNonMontre = false;
}

bool TxAttenteEnregistrement::Poser(const EValidationIncertaine& e)
{
    if (e.Attente.EstVide())
        return false;
    FEchec = e;
    FCle = e.Attente.Cle;
    FEssais = 0;
    FRetour = false;
    FConfiee = false;
    FBoiteDite = false;
    if (!FDebut)
        FDebut = Maintenant();
    // Nothing typed from here could follow a save that landed, and nothing
    // that saves, closes or prints answers before the server tells.
    Figer(true);
    DesactiverCommandes(FFenetre);
    MontrerAttente();
    if (!FJeton)
        FJeton = TxReconnexion::AbonnerRetour([this] {
            FEssais = 0;
            Revenir();
        });
    return true;
}

void TxAttenteEnregistrement::MontrerAttente()
{
    TxBandeauConnexion* b = BandeauDe(FFenetre, true);
    if (!b)
        return;
    const int s = int(std::max<qint64>(0, Maintenant() - FDebut) / 1000);
    b->MontrerAttente(Active() ? TexteAttenteIncertaine(s) : TexteAttenteValidation(s));
    if (!FSecondes && Active()) {
        FSecondes = new QTimer(this);
        FSecondes->setInterval(1000);
        connect(FSecondes, &QTimer::timeout, this, [this] { MontrerAttente(); });
    }
    if (FSecondes && Active() && !FSecondes->isActive())
        FSecondes->start();
}

void TxAttenteEnregistrement::FinirAttente()
{
    if (FSecondes)
        FSecondes->stop();
    if (TxBandeauConnexion* b = BandeauDe(FFenetre, false))
        b->FinirAttente();
    ReactiverCommandes(FFenetre);
    FDebut = 0;
}

QString TexteAttenteValidation(int secondes)
{
    return Format(Traduire("En attente du serveur : l'enregistrement est parti, sa réponse n'est pas encore venue (%d s)"),
                  {secondes});
}

QString TexteAttenteIncertaine(int secondes)
{
    return Format(Traduire("Le serveur n'a pas répondu : l'enregistrement a peut-être abouti, le programme le vérifie dès son "
                           "retour (%d s)"),
                  {secondes});
}

void TxAttenteEnregistrement::Revenir()
{
    if (!Active())
        return;
    FRetour = true;
    if (SurRetour)
        SurRetour();
    else
        Resoudre();
}

void TxAttenteEnregistrement::MontrerIncertain(const EValidationIncertaine& e)
{
    // No key: nothing waits, and its box says to look before saving again.
    if (e.Attente.EstVide() || !Active()) {
        MontrerException(e);
        return;
    }
    if (FBoiteDite)
        return;
    FBoiteDite = true;
    // A loop's dialog stays on screen under the box that speaks of it.
    if (FDialogueBoucle && !FDialogueBoucle->isVisible())
        FDialogueBoucle->show();
    FRangBoite = int(BoitesOuvertes().size());
    FBoiteOuverte = true;
    QPointer<TxAttenteEnregistrement> soi(this);
    MontrerException(e);
    if (soi)
        soi->FBoiteOuverte = false;
}

bool TxAttenteEnregistrement::FermerBoite()
{
    if (!FBoiteOuverte)
        return false;
    FBoiteOuverte = false;
    const QVector<QPointer<TxFenetreDialogue>>& boites = BoitesOuvertes();
    FBoiteFermee = FRangBoite < boites.size() ? boites[FRangBoite].data() : nullptr;
    if (FBoiteFermee)
        FBoiteFermee->done(mrOk);
    return true;
}

namespace {

// Said once the box it replaces has left the screen (its loop ended).
void DireApres(const QPointer<QDialog>& boite, const QString& texte)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [boite, texte] {
        for (const QPointer<TxFenetreDialogue>& b : BoitesOuvertes())
            if (boite && b.data() == boite.data()) {
                DireApres(boite, texte);
                return;
            }
        Informer(TxPhrase::DuProgramme(texte));
    });
}

} // namespace

void TxAttenteEnregistrement::Dire(const QString& texte)
{
    // In place of the lost answer's box, once that one has gone.
    if (FRemplacer && QCoreApplication::instance()) {
        DireApres(FBoiteFermee, texte);
        return;
    }
    Informer(TxPhrase::DuProgramme(texte));
}

TxObjet TxAttenteEnregistrement::NommerAbouti(qint64 id) const
{
    const TxObjet objet = Objet.EstVide() ? TxObjet::L(Traduire("enregistrement")) : Objet;
    QString numero;
    try {
        numero = NumeroEnregistrement(Connexion(), FDernier, id);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Numéro d'un enregistrement retrouvé"), MessageDe(e));
    }
    return ObjetNumerote(objet, numero);
}

bool TxAttenteEnregistrement::AvantEnregistrement()
{
    if (!Active())
        return true;
    const TxIssueEnregistrement issue = Resoudre();
    // Not known yet: the window says it, its box came once.
    if (issue == TxIssueEnregistrement::ieInconnue && Active())
        MontrerIncertain(*FEchec);
    return issue == TxIssueEnregistrement::iePasFait;
}

TxIssueEnregistrement TxAttenteEnregistrement::Resoudre()
{
    if (!Active())
        return TxIssueEnregistrement::iePasFait;
    const bool retour = std::exchange(FRetour, false);
    qint64 id = 0;
    TxIssueEnregistrement issue = TxIssueEnregistrement::ieInconnue;
    try {
        issue = ChercherEnregistrement(Connexion(), FEchec->Attente, id);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Recherche d'un enregistrement sans réponse"), MessageDe(e));
    }
    if (issue == TxIssueEnregistrement::ieInconnue) {
        // Still being committed by the server: asked again, a while.
        if (retour && ++FEssais <= 30)
            QTimer::singleShot(1000, this, [this] { Revenir(); });
        return issue;
    }
    FDernier = FEchec->Attente;
    FDerniereIssue = issue;
    FEchec.reset();
    TxReconnexion::DesabonnerRetour(FJeton);
    FJeton = 0;
    FRemplacer = FermerBoite();
    FinirAttente();
    Figer(false);
    if (issue == TxIssueEnregistrement::ieFait) {
        // The key stays until the window shows what landed: a save tried
        // again meanwhile is refused by it, never made twice.
        FAboutiNonMontre = true;
        if (FDialogueBoucle)
            FFiniHorsChoix = true;
        try {
            if (OnAbouti)
                OnAbouti(id);
            FCle.clear();
            FAboutiNonMontre = false;
        } catch (const std::exception& e) {
            Figer(true);
            JournaliserErreur(QStringLiteral("Relecture d'un enregistrement retrouvé"), MessageDe(e));
            Dire(TexteIssueEnregistrement(true, NommerAbouti(id)) + u' '
                 + Traduire("Fermez cette fenêtre et rouvrez-le depuis sa liste."));
        }
    } else if (OnPasAbouti) {
        OnPasAbouti();
    }
    FRemplacer = false;
    return issue;
}

void TxAttenteEnregistrement::FermerAuRetour(QDialog* dialogue)
{
    FDialogueBoucle = dialogue;
    SurRetour = [this] {
        // Its loop asks the server as the dialog closes; under the box of
        // the lost answer, the server is asked at once.
        if (FDansChoix && FDialogueBoucle && FDialogueBoucle->isVisible()) {
            FDialogueBoucle->done(mrRetour);
            return;
        }
        Resoudre();
    };
}

int TxAttenteEnregistrement::Choix(QDialog* dialogue, const std::function<bool(int)>& enregistre, bool& fini)
{
    fini = false;
    if (std::exchange(FFiniHorsChoix, false)) {
        fini = true;
        return -1;
    }
    int choix = mrRetour;
    if (!RetourArrive()) {
        FDansChoix = true;
        choix = MontrerModal(dialogue);
        FDansChoix = false;
    }
    if (std::exchange(FFiniHorsChoix, false)) {
        fini = true;
        return -1;
    }
    // Handed to the session on a way out: the loop ends, nothing more asked.
    if (FConfiee)
        return mrCancel;
    if (!Active()) {
        if (choix == mrRetour)
            return -1;
        // The save runs under the dialog, which shows its wait.
        if (enregistre(choix) && !dialogue->isVisible())
            dialogue->show();
        return choix;
    }
    if (choix == mrCancel)
        return -1;
    if (choix != mrRetour && !enregistre(choix))
        return choix;
    const TxIssueEnregistrement issue = Resoudre();
    if (issue == TxIssueEnregistrement::ieFait) {
        FFiniHorsChoix = false;
        fini = true;
        return -1;
    }
    if (issue == TxIssueEnregistrement::ieInconnue) {
        if (choix != mrRetour)
            MontrerIncertain(*FEchec);
        return -1;
    }
    if (choix == mrRetour)
        return -1;
    if (!dialogue->isVisible())
        dialogue->show();
    return choix;
}

TxSortieAttente TxAttenteEnregistrement::DemanderSortie()
{
    if (FConfiee)
        return TxSortieAttente::saConfiee;
    if (!Active())
        return TxSortieAttente::saLibre;
    // The server asked once: known, the window shows it and closes as ever.
    if (Resoudre() != TxIssueEnregistrement::ieInconnue)
        return TxSortieAttente::saLibre;
    const TxObjet objet = Objet.EstVide() ? TxObjet::L(Traduire("enregistrement")) : Objet;
    const int r = ChoisirParmi(
        Format(Traduire("L'enregistrement %s a peut-être abouti : le serveur ne l'a pas encore dit, et le programme le vérifie dès "
                        "qu'il répond. Attendre sa réponse ?\r\n\r\nFermée quand même, cette fenêtre laisse la vérification au "
                        "programme, qui dira dans sa fenêtre principale ce que l'enregistrement est devenu."),
               {objet.ApresDe()}),
        {Traduire("Attendre"), Traduire("Fermer quand même")}, TxGenreDialogue::gdQuestion, {}, 0);
    if (r != 1)
        return TxSortieAttente::saAttendre;
    // It may have been told meanwhile.
    if (!Active())
        return FConfiee ? TxSortieAttente::saConfiee : TxSortieAttente::saLibre;
    Confier();
    return TxSortieAttente::saConfiee;
}

void TxAttenteEnregistrement::Confier()
{
    if (!Active())
        return;
    TxEnregistrementConfie c;
    c.Attente = FEchec->Attente;
    c.Objet = Objet.EstVide() ? TxObjet::L(Traduire("enregistrement")) : Objet;
    c.CleVue = CleVue;
    c.CleDroit = CleDroit;
    FEchec.reset();
    TxReconnexion::DesabonnerRetour(FJeton);
    FJeton = 0;
    FConfiee = true;
    FermerBoite();
    if (FSecondes)
        FSecondes->stop();
    TxSuiviEnregistrements::Confier(c);
}

void TxAttenteEnregistrement::MontrerAttenteEnvoi()
{
    if (!FFenetre)
        return;
    DesactiverCommandes(FFenetre);
    MontrerAttente();
    PeindreAttente();
}

void TxAttenteEnregistrement::PeindreAttente()
{
    if (!FFenetre)
        return;
    // The main thread waits for the commit: what it shows is painted here,
    // through no event loop, so that nothing else runs meanwhile.
    if (TxBandeauConnexion* b = BandeauDe(FFenetre, false)) {
        b->MontrerAttente(TexteAttenteValidation(int(std::max<qint64>(0, Maintenant() - FDebut) / 1000)));
        if (b->isVisible())
            b->repaint();
    }
    for (TZov_Bouton* bouton : FFenetre->findChildren<TZov_Bouton*>())
        if (bouton->property(MarqueCommandes).toBool() && bouton->isVisible())
            bouton->repaint();
    if (SurAttentePeinte)
        if (TxBandeauConnexion* b = BandeauDe(FFenetre, false))
            SurAttentePeinte(FFenetre, b->Texte());
}

void ValiderEnAttendant(const std::function<void()>& valider)
{
    TxAttenteEnregistrement* a = EnCours();
    QCoreApplication* app = QCoreApplication::instance();
    if (!a || !a->FFenetre || !app || QThread::currentThread() != app->thread() || fb::SansBorne::Active()) {
        valider();
        return;
    }
    struct Fin {
        std::mutex Verrou;
        std::condition_variable Signal;
        bool Fini = false;
        std::exception_ptr Erreur;
    } fin;
    // The bound of the connection holds on that thread as on this one.
    std::thread fil([&fin, &valider] {
        std::exception_ptr erreur;
        try {
            valider();
        } catch (...) {
            erreur = std::current_exception();
        }
        std::lock_guard l(fin.Verrou);
        fin.Erreur = erreur;
        fin.Fini = true;
        fin.Signal.notify_all();
    });
    {
        std::unique_lock l(fin.Verrou);
        // A commit that answers at once shows nothing.
        if (!fin.Signal.wait_for(l, std::chrono::milliseconds(TxAttenteEnregistrement::DelaiAvisMs), [&] { return fin.Fini; })) {
            l.unlock();
            a->MontrerAttenteEnvoi();
            l.lock();
            while (!fin.Signal.wait_for(l, std::chrono::milliseconds(250), [&] { return fin.Fini; })) {
                l.unlock();
                a->PeindreAttente();
                l.lock();
            }
        }
    }
    fil.join();
    if (fin.Erreur)
        std::rethrow_exception(fin.Erreur);
}

void InstallerAttenteValidation() { SurValidation = ValiderEnAttendant; }

TxAttenteEnregistrement* AttenteDeDialogue(TxFenetreDialogue* dialogue, const TxObjet& objet,
                                           std::function<void(qint64 id)> retenir)
{
    auto* a = new TxAttenteEnregistrement(dialogue);
    a->Objet = objet;
    QPointer<TxFenetreDialogue> d = dialogue;
    a->OnPasAbouti = [a] { a->Dire(TexteIssueEnregistrement(false)); };
    a->OnAbouti = [a, d, retenir = std::move(retenir)](qint64 id) {
        if (retenir)
            retenir(id);
        a->Dire(TexteIssueEnregistrement(true, a->NommerAbouti(id)));
        if (d)
            d->done(mrOk);
    };
    return a;
}

void TxAttenteEnregistrement::Figer(bool figer)
{
    if (!FFenetre || figer == FFigee)
        return;
    FFigee = figer;
    if (figer)
        FigerSaisie(FFenetre, "ZovAttente");
    else
        DefigerSaisie(FFenetre, "ZovAttente");
}

} // namespace zov
