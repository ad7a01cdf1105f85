#include "ui/forms/AttenteEnregistrement.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "platform/rtl/JournalErreurs.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"

#include <QTimer>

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

TxAttenteEnregistrement::TxAttenteEnregistrement(QWidget* fenetre) : QObject(fenetre), FFenetre(fenetre) {}

TxAttenteEnregistrement::~TxAttenteEnregistrement() { TxReconnexion::DesabonnerRetour(FJeton); }

QString TxAttenteEnregistrement::Cle()
{
    if (FCle.isEmpty())
        FCle = NouvelleCleEnregistrement();
    return FCle;
}

void TxAttenteEnregistrement::Enregistrer(const std::function<void(const QString& cle)>& enregistrer)
{
    const QString cle = Cle();
    try {
        enregistrer(cle);
    } catch (const EValidationIncertaine& e) {
        Poser(e);
        throw;
    }
    // Landed: the window's next save is another one.
    FCle.clear();
}

bool TxAttenteEnregistrement::Poser(const EValidationIncertaine& e)
{
    if (e.Attente.EstVide())
        return false;
    FEchec = e;
    FCle = e.Attente.Cle;
    FEssais = 0;
    FRetour = false;
    // Nothing typed from here could follow a save that landed.
    Figer(true);
    if (!FJeton)
        FJeton = TxReconnexion::AbonnerRetour([this] {
            FEssais = 0;
            Revenir();
        });
    return true;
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

bool TxAttenteEnregistrement::AvantEnregistrement()
{
    if (!Active())
        return true;
    const TxIssueEnregistrement issue = Resoudre();
    if (issue == TxIssueEnregistrement::ieInconnue)
        MontrerException(*FEchec);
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
    FEchec.reset();
    TxReconnexion::DesabonnerRetour(FJeton);
    FJeton = 0;
    Figer(false);
    if (issue == TxIssueEnregistrement::ieFait) {
        FCle.clear();
        if (OnAbouti)
            OnAbouti(id);
    } else if (OnPasAbouti) {
        OnPasAbouti();
    }
    return issue;
}

void TxAttenteEnregistrement::FermerAuRetour(QDialog* dialogue)
{
    QPointer<QDialog> d = dialogue;
    SurRetour = [d] {
        if (d && d->isVisible())
            d->done(mrRetour);
    };
}

int TxAttenteEnregistrement::Choix(QDialog* dialogue, const std::function<bool(int)>& enregistre, bool& fini)
{
    fini = false;
    const int choix = RetourArrive() ? mrRetour : MontrerModal(dialogue);
    if (!Active())
        return choix == mrRetour ? -1 : choix;
    if (choix == mrCancel) {
        fini = Resoudre() == TxIssueEnregistrement::ieFait;
        return fini ? -1 : choix;
    }
    if (choix != mrRetour && !enregistre(choix))
        return choix;
    const TxIssueEnregistrement issue = Resoudre();
    if (issue == TxIssueEnregistrement::ieFait) {
        fini = true;
        return -1;
    }
    if (issue == TxIssueEnregistrement::ieInconnue) {
        if (choix != mrRetour)
            MontrerException(*FEchec);
        return -1;
    }
    return choix == mrRetour ? -1 : choix;
}

TxAttenteEnregistrement* AttenteDeDialogue(TxFenetreDialogue* dialogue, std::function<TxObjet(qint64 id)> retenir)
{
    auto* a = new TxAttenteEnregistrement(dialogue);
    QPointer<TxFenetreDialogue> d = dialogue;
    a->OnPasAbouti = [] { Informer(TexteIssueEnregistrement(false)); };
    a->OnAbouti = [d, retenir = std::move(retenir)](qint64 id) {
        Informer(TexteIssueEnregistrement(true, retenir(id)));
        if (d)
            d->done(mrOk);
    };
    std::function<bool()> avant = dialogue->OnPeutFermer;
    dialogue->OnPeutFermer = [a, avant] {
        // Found landed, the dialog has just closed on it.
        if (a->Active() && a->Resoudre() == TxIssueEnregistrement::ieFait)
            return false;
        return !avant || avant();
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
