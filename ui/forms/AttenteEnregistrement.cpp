#include "ui/forms/AttenteEnregistrement.h"

#include "core/Connexion.h"
#include "core/SuiviEnregistrements.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/fb/Borne.h"
#include "platform/rtl/Signaux.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/forms/BandeauConnexion.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

#include <QApplication>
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

namespace {

// Every wait of a window now open.
QVector<TxAttenteEnregistrement*>& Toutes()
{
    static QVector<TxAttenteEnregistrement*> v;
    return v;
}

// The wait whose save is being committed (Enregistrer): where the wait of
// the commit shows.
TxAttenteEnregistrement*& AttenteEnCours()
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

constexpr char MarqueDecalage[] = "ZovDecalageAttente";

// A dialog makes room for its strip above its first line (its title, the
// person it is about), grown by its height, and takes it back as it goes.
void FairePlace(QWidget* fenetre, TxBandeauConnexion* b)
{
    const int voulu = b->isHidden() ? 0 : b->height();
    const int delta = voulu - fenetre->property(MarqueDecalage).toInt();
    if (delta == 0)
        return;
    fenetre->setProperty(MarqueDecalage, voulu);
    for (QObject* o : fenetre->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w != b && !w->isWindow())
            w->move(w->x(), w->y() + delta);
    // A dialog of a fixed size keeps it fixed, taller.
    if (fenetre->minimumHeight() == fenetre->maximumHeight())
        fenetre->setFixedHeight(fenetre->height() + delta);
    else
        fenetre->resize(fenetre->width(), fenetre->height() + delta);
}

// The strip that says the wait: a form's own; a dialog's above its first
// line; else one over the top of the window.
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
        if (qobject_cast<TxFenetreDialogue*>(fenetre)) {
            QPointer<QWidget> f = fenetre;
            b->OnVisibilite = [f, b] {
                if (f)
                    FairePlace(f, b);
            };
        }
    }
    if (b) {
        // A narrow dialog takes its longest sentence on two lines.
        const int ppp = PixelsParPouce(fenetre);
        const int hauteur = qobject_cast<TxFenetreDialogue*>(fenetre)
            ? TxBandeauConnexion::HauteurPour(TexteAttenteIncertaine(30), fenetre->width() * 96 / std::max(1, ppp), ppp)
            : TxBandeauConnexion::HauteurStandard(ppp);
        b->setGeometry(0, 0, fenetre->width(), hauteur);
    }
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

TxAttenteEnregistrement::TxAttenteEnregistrement(QWidget* fenetre)
    : QObject(fenetre), FFenetre(fenetre), FRecherche([this] { Revenir(); }, this)
{
    Toutes() << this;
    // A dialog's or a view's ways out ask the truth while its save waits;
    // once the wait went to the session, it closes with no other question.
    // A form asks in its own PeutFermer.
    auto* d = qobject_cast<TxFenetreDialogue*>(fenetre);
    auto* vue = qobject_cast<TxVue*>(fenetre);
    if (d || (vue && !qobject_cast<TxVueFiche*>(vue))) {
        QPointer<QWidget> garde(fenetre);
        const std::function<int()> sortie = [this, garde] {
            if (Confiee())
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
            return FEtat == TxEtatAttente::eaAboutiBoucle && garde && garde->isVisible() ? 2 : 1;
        };
        if (d)
            d->OnSortieEnAttente = sortie;
        else
            vue->OnSortieEnAttente = sortie;
    }
}

TxAttenteEnregistrement::~TxAttenteEnregistrement()
{
    Toutes().removeAll(this);
    if (AttenteEnCours() == this)
        AttenteEnCours() = nullptr;
    // Gone without being asked (a window freed at the end of a session):
    // the session keeps looking.
    if (Active())
        Confier();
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
    if (FEtat == TxEtatAttente::eaAboutiNonMontre)
        FEtat = TxEtatAttente::eaLibre;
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

void TxAttenteEnregistrement::Enregistrer(const std::function<void(const QString& cle)>& enregistrer,
                                          const TxGesteEnregistrement& geste)
{
    Tenir(geste, Cle(), enregistrer);
}

bool TxAttenteEnregistrement::Agir(const TxGesteEnregistrement& geste, const std::function<void()>& action, const QString& echec)
{
    if (!AvantEnregistrement())
        return false;
    TxGesteEnregistrement g = geste;
    if (!g.OnAbouti)
        g.OnAbouti = [this](qint64 id) { Aboutir(id); };
    if (!g.OnPasAbouti)
        g.OnPasAbouti = [this] { DireIssue(false, 0); };
    try {
        // Its own key: the window's, kept for its own save, is not this one's.
        Tenir(g, NouvelleCleEnregistrement(), [&](const QString&) { action(); });
    } catch (const EValidationIncertaine& e) {
        MontrerIncertain(e);
        return false;
    } catch (const std::exception& e) {
        MontrerException(e, {}, echec);
        return false;
    }
    // Its answer lost under a code that said it itself: not landed yet.
    return !Active();
}

void TxAttenteEnregistrement::Aboutir(qint64 id)
{
    // A record found deleted: its form closes, the outcome said in a box.
    auto* fiche = qobject_cast<TxVueFiche*>(FFenetre.data());
    if (fiche && FGeste.Verbe == TxVerbeEnregistrement::veSupprime) {
        Dire(TxRechercheEnregistrement::TexteRetour(true, NommerAbouti(id), true, FGeste.Verbe));
        fiche->Supprimee();
        return;
    }
    Relire();
    DireIssue(true, id);
}

void TxAttenteEnregistrement::Relire()
{
    auto* fiche = qobject_cast<TxVueFiche*>(FFenetre.data());
    if (fiche && !fiche->CleEnreg().isEmpty())
        fiche->Ouvrir(fiche->CleEnreg());
    if (auto* vue = qobject_cast<TxVue*>(FFenetre.data()); vue && SurDonneesChangees)
        SurDonneesChangees(vue->Cle());
}

void TxAttenteEnregistrement::DireIssue(bool abouti, qint64 id)
{
    auto* fiche = qobject_cast<TxVueFiche*>(FFenetre.data());
    const QString t = TxRechercheEnregistrement::TexteRetour(abouti, abouti ? NommerAbouti(id) : ObjetCourant(), !fiche, FGeste.Verbe);
    if (fiche)
        fiche->MontrerIssueEnregistrement(t, !abouti);
    else
        Dire(t);
}

TxObjet TxAttenteEnregistrement::ObjetCourant() const
{
    const TxObjet& o = FGeste.Objet.EstVide() ? Objet : FGeste.Objet;
    return o.EstVide() ? TxObjet::L(Traduire("enregistrement")) : o;
}

namespace {

// The window's save held while it runs: its lost answer poses the wait at
// the commit itself, whatever the code above it does with the exception (a
// box of its own, another exception).
class TxTenueFenetre : public TxEnregistrementTenu {
public:
    TxTenueFenetre(TxEnregistrementEnAttente& attente, TxAttenteEnregistrement* a) : TxEnregistrementTenu(attente), FAttente(a) {}
    void Perdue(const EValidationIncertaine& e) override { FAttente->Poser(e); }

private:
    TxAttenteEnregistrement* FAttente;
};

} // namespace

void TxAttenteEnregistrement::Tenir(const TxGesteEnregistrement& geste, const QString& cle,
                                    const std::function<void(const QString& cle)>& enregistrer)
{
    // What stood before this save comes back when it fails (a landed save
    // not shown keeps its key); a wait handed over is over.
    const TxEtatAttente etat = FEtat == TxEtatAttente::eaConfiee ? TxEtatAttente::eaLibre : FEtat;
    FGeste = geste;
    FEtat = TxEtatAttente::eaEnvoi;
    FDebut = Maintenant();
    TxAttenteEnregistrement* avant = std::exchange(AttenteEnCours(), this);
    // Every commit within writes the key (core/EnregistrementIncertain.h).
    TxEnregistrementEnAttente attente{geste.Table, geste.ColonneId, cle, geste.Id > 0 ? QString::number(geste.Id) : QString()};
    // Its answer lost, the wait stands, posed at the commit; otherwise the
    // window is back as it was.
    const auto finir = [&] {
        AttenteEnCours() = avant;
        if (Active())
            return true;
        if (FEtat == TxEtatAttente::eaEnvoi)
            FEtat = etat;
        FinirAttente();
        return false;
    };
    {
        const TxTenueFenetre tenu(attente, this);
        try {
            enregistrer(cle);
        } catch (...) {
            finir();
            throw;
        }
    }
    if (finir())
        return;
    // Landed: the window's next save is another one.
    FCle.clear();
    if (FEtat == etat || FEtat == TxEtatAttente::eaAboutiNonMontre)
        FEtat = TxEtatAttente::eaLibre;
}

bool TxAttenteEnregistrement::Poser(const EValidationIncertaine& e)
{
    if (e.Attente.EstVide())
        return false;
    // Posed once per lost answer (at the commit, then by its catch).
    if (Active() && FCle == e.Attente.Cle)
        return true;
    FEchec = e;
    FCle = e.Attente.Cle;
    FEtat = TxEtatAttente::eaIncertaine;
    FBoite = TxEtatBoite::ebAucune;
    FRecherche.Recommencer();
    if (!FDebut)
        FDebut = Maintenant();
    // Nothing typed from here could follow a save that landed, and nothing
    // that saves, closes or prints answers before the server tells.
    Figer(true);
    DesactiverCommandes(FFenetre);
    MontrerAttente();
    FRecherche.Suivre();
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
    FEtat = TxEtatAttente::eaRetour;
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
    if (FBoite != TxEtatBoite::ebAucune)
        return;
    // A loop's dialog stays on screen under the box that speaks of it.
    if (FDialogueBoucle && !FDialogueBoucle->isVisible())
        FDialogueBoucle->show();
    FRangBoite = int(BoitesOuvertes().size());
    FBoite = TxEtatBoite::ebOuverte;
    QPointer<TxAttenteEnregistrement> soi(this);
    MontrerException(e);
    if (soi && soi->FBoite == TxEtatBoite::ebOuverte)
        soi->FBoite = TxEtatBoite::ebDite;
}

bool TxAttenteEnregistrement::FermerBoite()
{
    if (FBoite != TxEtatBoite::ebOuverte)
        return false;
    FBoite = TxEtatBoite::ebRemplacee;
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
    if (FBoite == TxEtatBoite::ebRemplacee && QCoreApplication::instance()) {
        DireApres(FBoiteFermee, texte);
        return;
    }
    Informer(TxPhrase::DuProgramme(texte));
}

TxObjet TxAttenteEnregistrement::NommerAbouti(qint64 id) const
{
    return ObjetNumerote(ObjetCourant(), TxRechercheEnregistrement::Numero(FDernier, id > 0 ? QString::number(id) : FDernier.Ligne));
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
    const bool retour = FEtat == TxEtatAttente::eaRetour;
    FEtat = TxEtatAttente::eaIncertaine;
    QString ligne;
    const TxIssueEnregistrement issue = TxRechercheEnregistrement::Chercher(FEchec->Attente, ligne);
    const qint64 id = ligne.toLongLong();
    if (issue == TxIssueEnregistrement::ieInconnue) {
        // Still being committed by the server: asked again, a while.
        if (retour)
            FRecherche.Relancer();
        return issue;
    }
    FDernier = FEchec->Attente;
    FDernier.Ligne = ligne;
    FDerniereIssue = issue;
    FEchec.reset();
    FEtat = TxEtatAttente::eaLibre;
    FRecherche.Cesser();
    FermerBoite();
    FinirAttente();
    Figer(false);
    if (issue == TxIssueEnregistrement::ieFait) {
        // The key stays until the window shows what landed: a save tried
        // again meanwhile is refused by it, never made twice. A loop ends
        // on it.
        FEtat = FDialogueBoucle ? TxEtatAttente::eaAboutiBoucle : TxEtatAttente::eaAboutiNonMontre;
        try {
            if (FGeste.OnAbouti)
                FGeste.OnAbouti(id);
            else if (OnAbouti)
                OnAbouti(id);
            FCle.clear();
            if (FEtat == TxEtatAttente::eaAboutiNonMontre)
                FEtat = TxEtatAttente::eaLibre;
        } catch (const std::exception& e) {
            Figer(true);
            JournaliserErreur(QStringLiteral("Relecture d'un enregistrement retrouvé"), MessageDe(e));
            Dire(TxRechercheEnregistrement::TexteRetour(true, NommerAbouti(id), true, FGeste.Verbe) + u' '
                 + Traduire("Fermez cette fenêtre et rouvrez-le depuis sa liste."));
        }
    } else if (FGeste.OnPasAbouti) {
        FGeste.OnPasAbouti();
    } else if (OnPasAbouti) {
        OnPasAbouti();
    }
    if (FBoite == TxEtatBoite::ebRemplacee)
        FBoite = TxEtatBoite::ebDite;
    return issue;
}

void TxAttenteEnregistrement::FermerAuRetour(QDialog* dialogue)
{
    FDialogueBoucle = dialogue;
    SurRetour = [this] {
        // Its loop asks the server as the dialog closes; under the box of
        // the lost answer, the server is asked at once.
        if (FChoixMontre && FChoixMontre->isVisible()) {
            FChoixMontre->done(mrRetour);
            return;
        }
        Resoudre();
    };
}

int TxAttenteEnregistrement::Choix(QDialog* dialogue, const std::function<bool(int)>& enregistre, bool& fini)
{
    // Landed while the dialog was not asking: the loop ends on it.
    const auto finiAilleurs = [this, &fini] {
        if (FEtat != TxEtatAttente::eaAboutiBoucle)
            return false;
        FEtat = TxEtatAttente::eaLibre;
        fini = true;
        return true;
    };
    fini = false;
    if (finiAilleurs())
        return -1;
    int choix = mrRetour;
    if (!RetourArrive()) {
        FChoixMontre = dialogue;
        choix = MontrerModal(dialogue);
        FChoixMontre = nullptr;
    }
    if (finiAilleurs())
        return -1;
    // Handed to the session on a way out: the loop ends, nothing more asked.
    if (Confiee())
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
        if (FEtat == TxEtatAttente::eaAboutiBoucle)
            FEtat = TxEtatAttente::eaLibre;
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
    if (Confiee())
        return TxSortieAttente::saConfiee;
    if (!Active())
        return TxSortieAttente::saLibre;
    // The server asked once: known, the window shows it and closes as ever.
    if (Resoudre() != TxIssueEnregistrement::ieInconnue)
        return TxSortieAttente::saLibre;
    const TxObjet acte = TxRechercheEnregistrement::Acte(FGeste.Verbe);
    const int r = ChoisirParmi(
        Format(Traduire("%s %s a peut-être abouti : le serveur ne l'a pas encore dit, et le programme le vérifie dès qu'il "
                        "répond. Attendre sa réponse ?\r\n\r\nFermée quand même, cette fenêtre laisse la vérification au "
                        "programme, qui dira dans sa fenêtre principale ce que %s est devenu%s."),
               {acte.EnTete(), ObjetCourant().ApresDe(), acte.Texte(), acte.Feminin() ? QStringLiteral("e") : QString()}),
        {Traduire("Attendre"), Traduire("Fermer quand même")}, TxGenreDialogue::gdQuestion, {}, 0);
    if (r != 1)
        return TxSortieAttente::saAttendre;
    // It may have been told meanwhile.
    if (!Active())
        return Confiee() ? TxSortieAttente::saConfiee : TxSortieAttente::saLibre;
    Confier();
    return TxSortieAttente::saConfiee;
}

void TxAttenteEnregistrement::Confier()
{
    if (!Active())
        return;
    TxEnregistrementConfie c;
    c.Attente = FEchec->Attente;
    c.Objet = ObjetCourant();
    c.Verbe = FGeste.Verbe;
    c.CleVue = CleVue;
    c.CleDroit = CleDroit;
    FEchec.reset();
    FRecherche.Cesser();
    FEtat = TxEtatAttente::eaConfiee;
    if (FermerBoite())
        FBoite = TxEtatBoite::ebDite;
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
    TxAttenteEnregistrement* a = AttenteEnCours();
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
                // The event loop, which reads the end's signals, waits too.
                if (SurFinPendantValidation)
                    if (const int signal = SignalDeFinRecu())
                        SurFinPendantValidation(signal);
                l.lock();
            }
        }
    }
    fil.join();
    if (fin.Erreur)
        std::rethrow_exception(fin.Erreur);
}

TxAttenteEnregistrement* AttenteDe(QWidget* fenetre)
{
    if (!fenetre)
        return nullptr;
    for (TxAttenteEnregistrement* a : Toutes())
        if (a->Fenetre() == fenetre)
            return a;
    if (auto* fiche = qobject_cast<TxVueFiche*>(fenetre))
        return fiche->AttenteEnregistrement();
    return new TxAttenteEnregistrement(fenetre);
}

namespace {

// What a person's gesture acts on now: the dialog over everything, else the
// outermost view around the keyboard, else the active window's.
QWidget* FenetreDuGeste()
{
    if (auto* d = qobject_cast<TxFenetreDialogue*>(QApplication::activeModalWidget()))
        return d;
    QWidget* trouve = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<TxFenetreDialogue*>(w))
            return w;
        if (qobject_cast<TxVue*>(w))
            trouve = w;
        if (w->isWindow())
            break;
    }
    if (!trouve)
        if (QWidget* fenetre = QApplication::activeWindow())
            trouve = qobject_cast<TxVue*>(fenetre) ? fenetre : fenetre->findChild<TxVue*>();
    return trouve;
}

} // namespace

// The hold of a write no window held, by the window of the gesture, for its
// commit only: said, frozen and looked up as any save of that window, named
// by what it shows; its outcome re-reads it.
class TxTenueImplicite : public TxEnregistrementTenu {
public:
    explicit TxTenueImplicite(TxAttenteEnregistrement* a)
        : TxEnregistrementTenu(FCible), FAttente(a), FAvant(std::exchange(AttenteEnCours(), a)), FEtatAvant(a->FEtat)
    {
        FCible.Cle = NouvelleCleEnregistrement();
        TxGesteEnregistrement g;
        // What the gesture said it does, when it did.
        if (const TxActe* acte = TxActe::EnCours()) {
            g.Objet = acte->Objet;
            g.Verbe = acte->Verbe;
            FCible.Table = acte->Table;
            FCible.ColonneId = acte->ColonneId;
            FCible.Ligne = acte->Ligne;
        }
        g.OnAbouti = [a](qint64 id) { a->Aboutir(id); };
        g.OnPasAbouti = [a] { a->DireIssue(false, 0); };
        a->FGeste = g;
        a->FEtat = TxEtatAttente::eaEnvoi;
        a->FDebut = Maintenant();
    }
    ~TxTenueImplicite() override
    {
        AttenteEnCours() = FAvant;
        if (FAttente && FAttente->FEtat == TxEtatAttente::eaEnvoi) {
            FAttente->FEtat = FEtatAvant;
            FAttente->FinirAttente();
        }
    }
    void Perdue(const EValidationIncertaine& e) override
    {
        if (FAttente)
            FAttente->Poser(e);
    }

private:
    TxEnregistrementEnAttente FCible;
    QPointer<TxAttenteEnregistrement> FAttente;
    TxAttenteEnregistrement* FAvant;
    TxEtatAttente FEtatAvant;
};

void ConfierValidationEnCours()
{
    TxAttenteEnregistrement* a = AttenteEnCours();
    const TxEnregistrementTenu* tenu = TxEnregistrementTenu::EnCours();
    if (!a || !tenu || tenu->Attente.EstVide() || !tenu->Attente.Marque)
        return;
    TxEnregistrementConfie c;
    c.Attente = tenu->Attente;
    c.Objet = a->ObjetCourant();
    c.Verbe = a->VerbeCourant();
    c.CleVue = a->CleVue;
    c.CleDroit = a->CleDroit;
    TxSuiviEnregistrements::Confier(c);
}

void InstallerAttenteValidation()
{
    SurValidation = ValiderEnAttendant;
    SurMontrerIncertaine = [](const EValidationIncertaine& e) {
        for (TxAttenteEnregistrement* a : TxAttenteEnregistrement::Actives())
            if (a->Cle() == e.Attente.Cle && !e.Attente.EstVide()) {
                // The wait's own box shows it.
                if (a->BoiteOuverte())
                    return false;
                a->MontrerIncertain(e);
                return true;
            }
        return false;
    };
    SurTenirValidation = []() -> std::unique_ptr<TxEnregistrementTenu> {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread() || AttenteEnCours())
            return {};
        TxAttenteEnregistrement* a = AttenteDe(FenetreDuGeste());
        if (!a || a->Active())
            return {};
        return std::make_unique<TxTenueImplicite>(a);
    };
}

TxAttenteEnregistrement* AttenteDeDialogue(TxFenetreDialogue* dialogue, const TxObjet& objet,
                                           std::function<void(qint64 id)> retenir)
{
    auto* a = new TxAttenteEnregistrement(dialogue);
    a->Objet = objet;
    QPointer<TxFenetreDialogue> d = dialogue;
    a->OnPasAbouti = [a] { a->Dire(TxRechercheEnregistrement::TexteRetour(false)); };
    a->OnAbouti = [a, d, retenir = std::move(retenir)](qint64 id) {
        if (retenir)
            retenir(id);
        a->Dire(TxRechercheEnregistrement::TexteRetour(true, a->NommerAbouti(id)));
        if (d)
            d->done(mrOk);
    };
    return a;
}

// Each freeze marks what it froze: frozen twice, it stays one freeze.
void TxAttenteEnregistrement::Figer(bool figer)
{
    if (!FFenetre)
        return;
    if (figer)
        FigerSaisie(FFenetre, "ZovAttente");
    else
        DefigerSaisie(FFenetre, "ZovAttente");
}

} // namespace zov
