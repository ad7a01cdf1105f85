/*
 * Watches two line edits and drives one popup that all links share, so at any time a single link,
 * held in Proprietaire(), may open, close or read it. Typing sets FTape and refreshes the
 * proposals; choosing one fills the fields and clears FTape. When a field loses the focus,
 * ChampQuitte first tries to complete the other field, and if the typed pair is still open it
 * queues Differer, which may ask whether to remember the town. FTape and FNiveauModal decide
 * whether that question is still wanted when the queued call runs.
 */
#include "ui/forms/LiaisonVille.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/Tiers.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Completion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include <functional>

#include <QCoreApplication>

namespace zov {

namespace {

// The link that last opened the shared list. As a QPointer it turns null by itself if that link is
// destroyed.
QPointer<TxLiaisonVille>& Proprietaire()
{
    static QPointer<TxLiaisonVille> p;
    return p;
}

// Returned by reference so that ListeVilles can create the list and the exit routine can delete it
// and reset the pointer.
TxListeCompletion*& Partagee()
{
    static TxListeCompletion* l = nullptr;
    return l;
}

} // namespace

// The application-wide filter of the mouse, apart from the link's own
// filter of its fields.
class TxFiltreSouris : public QObject {
public:
    explicit TxFiltreSouris(std::function<bool(QObject*, QEvent*)> f) : FFiltre(std::move(f)) {}

protected:
    // Installed on the application, this sees the events of every object, so it drops all but
    // button presses and releases before calling the function.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
            return FFiltre(o, e);
        return false;
    }

private:
    std::function<bool(QObject*, QEvent*)> FFiltre;
};

TxListeCompletion& TxLiaisonVille::ListeVilles()
{
    if (!Partagee()) {
        Partagee() = new TxListeCompletion;
        // ToucheListe counts on a negative IndexCourant while no row is picked: Enter then goes on
        // to the field instead of taking a town the user did not choose.
        Partagee()->SetSansPreselection(true);
        Partagee()->SetLargeur(380);
        Partagee()->SetSansFocus(true);
        // Freed while the application still stands (its window is a widget).
        qAddPostRoutine([] {
            delete Partagee();
            Partagee() = nullptr;
        });
    }
    return *Partagee();
}

int TxLiaisonVille::NiveauModal()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal())
            ++n;
    return n;
}

TxLiaisonVille* xLierVille(QObject* proprietaire, TZov_Champ* codePostal, TZov_Champ* ville, TZov_ListeDeroulante* pays)
{
    return new TxLiaisonVille(proprietaire, codePostal, ville, pays);
}

TxLiaisonVille::TxLiaisonVille(QObject* proprietaire, TZov_Champ* codePostal, TZov_Champ* ville, TZov_ListeDeroulante* pays)
    : QObject(proprietaire), FCp(codePostal), FVille(ville), FPays(pays)
{
    for (TZov_Champ* c : {codePostal, ville}) {
        if (!c)
            continue;
        QLineEdit* e = c->Edit();
        e->installEventFilter(this);
        // A change that is not typing clears the flag (Qt 6 signals
        // textEdited just before the textChanged of the same edit).
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Typing "L" emits textEdited, which sets FEnFrappe and FTape, then textChanged, which
            // uses up FEnFrappe and leaves FTape true. SetTexte emits textChanged alone, so FTape
            // falls to false and a filled text is not taken for a typed one.
            if (FEnFrappe)
                FEnFrappe = false;
            else
                FTape = false;
        });
        connect(e, &QLineEdit::textEdited, this, [this, c] {
            FEnFrappe = true;
            NoterFrappe();
            try {
                Rafraichir(c == FVille);
            } catch (const std::exception&) {
                // A failed lookup costs the proposals, not the keystroke: the list closes and
                // typing goes on.
                FermerListe();
            }
        });
    }
}

TxLiaisonVille::~TxLiaisonVille()
{
    delete FSouris;
    // OnValider captures this link, so it must be cleared before the link goes, or the shared list
    // would call a destroyed object. A list that another link has taken over is left alone.
    if (Proprietaire() == this) {
        ListeVilles().Fermer();
        ListeVilles().OnValider = nullptr;
        Proprietaire() = nullptr;
    }
}

TZov_Champ* TxLiaisonVille::ChampDe(QObject* edit) const
{
    if (FCp && edit == FCp->Edit())
        return FCp;
    if (FVille && edit == FVille->Edit())
        return FVille;
    return nullptr;
}

bool TxLiaisonVille::ListeOuverte() const { return Proprietaire() == this && ListeVilles().Ouverte(); }

QString TxLiaisonVille::PaysCourant() const { return FPays ? Rogner(FPays->Valeur()).toUpper() : QString(); }

void TxLiaisonVille::FermerListe()
{
    // A link that does not own the list must not close it under another one. Proprietaire() and
    // FPropositions are kept on closing; ListeValidee still reads the proposals afterwards.
    if (Proprietaire() != this)
        return;
    ListeVilles().Fermer();
    FChampListe = nullptr;
    SuivreSouris();
}

void TxLiaisonVille::SuivreSouris()
{
    // The filter is installed or removed only when the wanted state differs from FSuitSouris, so
    // callers may call this after any change. They must change the list or FAttendRelache first,
    // since both are read here.
    const bool voulu = FAttendRelache || ListeOuverte();
    if (voulu == FSuitSouris || !qApp)
        return;
    FSuitSouris = voulu;
    if (!FSouris)
        FSouris = new TxFiltreSouris([this](QObject* o, QEvent* e) { return SourisAppli(o, e); });
    if (voulu)
        qApp->installEventFilter(FSouris);
    else
        qApp->removeEventFilter(FSouris);
}

bool TxLiaisonVille::SourisAppli(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && ListeOuverte()) {
        auto* w = qobject_cast<QWidget*>(objet);
        // A press inside the field being typed in, or inside the popup, keeps the list open; a
        // press on any other widget closes it.
        const bool dansChamp = w && FChampListe && (w == FChampListe || FChampListe->isAncestorOf(w));
        if (w && !dansChamp && !ListeVilles().EstMaFenetre(w))
            FermerListe();
    } else if (e->type() == QEvent::MouseButtonRelease && FAttendRelache) {
        // Cleared before SuivreSouris, which would otherwise keep the filter installed. It also
        // makes the wait end at the first release.
        FAttendRelache = false;
        SuivreSouris();
        // After the release has been delivered: the click is done first.
        QMetaObject::invokeMethod(this, [this] { Differer(); }, Qt::QueuedConnection);
    }
    // The event is only observed: returning true would keep the click from its target.
    return false;
}

QVector<TxVilleProposee> TxLiaisonVille::Proposer(bool dansVille) const
{
    if (!FCp || !FVille)
        return {};
    const QString cp = Rogner(FCp->Texte());
    const QString ville = Rogner(FVille->Texte());
    QVector<TxVilleProposee> r = TxVilles::Chercher(cp, ville, PaysCourant(), dansVille, 40);
    // A single hit equal to what both fields already hold is no proposal: with 69001 and LYON
    // typed and only 69001 LYON found, the list stays closed.
    if (r.size() == 1 && r[0].CodePostal.compare(cp, Qt::CaseInsensitive) == 0
        && TxVilles::Normaliser(r[0].Ville) == TxVilles::Normaliser(ville))
        return {};
    return r;
}

void TxLiaisonVille::Rafraichir(bool dansVille)
{
    TZov_Champ* champ = dansVille ? FVille : FCp;
    if (!champ)
        return;
    // FPropositions and the rows of the popup are built in the same order, so a row index from the
    // list is also an index into FPropositions.
    FPropositions = Proposer(dansVille);
    if (FPropositions.isEmpty()) {
        FermerListe();
        return;
    }
    QVector<TxChoix> choix;
    for (const TxVilleProposee& p : FPropositions)
        choix.push_back({p.Texte(), p.Mention});
    TxListeCompletion& l = ListeVilles();
    // Taking the list from another link: its field is forgotten here, and its ListeOuverte turns
    // false as soon as the owner changes.
    if (Proprietaire() && Proprietaire() != this)
        Proprietaire()->FChampListe = nullptr;
    Proprietaire() = this;
    FChampListe = champ;
    l.OnValider = [this](QObject*) { ListeValidee(); };
    QLineEdit* e = champ->Edit();
    l.Ouvrir(choix, e->mapToGlobal(QPoint(0, e->height() + Echelle(4, PixelsParPouce(e)))), QString());
    SuivreSouris();
}

void TxLiaisonVille::ListeValidee()
{
    if (!ListeOuverte())
        return;
    // The index and the field are read before FermerListe, which closes the list and clears
    // FChampListe.
    const int i = ListeVilles().IndexCourant();
    QPointer<TZov_Champ> champ = FChampListe;
    FermerListe();
    if (i >= 0 && i < FPropositions.size())
        Choisir(FPropositions[i]);
    if (champ && (champ == FCp || champ == FVille)) {
        // Clicking a row may have taken the focus from the field; it is given back, with the
        // cursor at the end and nothing selected, so typing can go on.
        if (!champ->Edit()->hasFocus() && champ->isEnabled())
            champ->Focaliser();
        if (champ->Edit()->hasFocus())
            champ->Edit()->end(false);
    }
}

void TxLiaisonVille::Choisir(const TxVilleProposee& ville)
{
    if (!FCp || !FVille)
        return;
    // Equal texts are not set again. If both are equal no textChanged fires, which is why FTape is
    // also cleared explicitly below.
    if (FCp->Texte() != ville.CodePostal)
        FCp->SetTexte(ville.CodePostal);
    if (FVille->Texte() != ville.Ville)
        FVille->SetTexte(ville.Ville);
    PoserPays(ville.Pays);
    FTape = false;
    // Must stay last: ListeValidee passes an element of FPropositions by reference, and clearing
    // the vector destroys it.
    FPropositions.clear();
}

void TxLiaisonVille::PoserPays(const QString& pays)
{
    const QString p = Rogner(pays);
    const QString courant = PaysCourant();
    if (!FPays || p.isEmpty() || p.compare(courant, Qt::CaseInsensitive) == 0)
        return;
    // A country the user chose outside the towns file is never replaced.
    if (!courant.isEmpty() && !TxVilles::PaysCouvert(courant))
        return;
    FPays->ChoisirCode(p.toUpper());
}

void TxLiaisonVille::CompleterEnSortant(bool duCodePostal)
{
    // Completion needs typed input and two writable fields. It fills only an empty field, and only
    // when the lookup reports one answer, so a text already there is not overwritten.
    if (!FTape || !FCp || !FVille || FCp->LectureSeule() || FVille->LectureSeule())
        return;
    TxVilleProposee v;
    if (duCodePostal && Rogner(FVille->Texte()).isEmpty()) {
        if (TxVilles::VilleUniqueDuCode(Rogner(FCp->Texte()), PaysCourant(), v))
            Choisir(v);
    } else if (!duCodePostal && Rogner(FCp->Texte()).isEmpty()) {
        if (TxVilles::CodeUniqueDeVille(Rogner(FVille->Texte()), PaysCourant(), v))
            Choisir(v);
    }
}

void TxLiaisonVille::ChampQuitte(TZov_Champ* champ)
{
    if (!FTape)
        return;
    TZov_Champ* autre = champ == FCp ? FVille : FCp;
    // Kept to tell, after the completion, whether the other field was filled.
    const QString avant = autre ? autre->Texte() : QString();
    try {
        CompleterEnSortant(champ == FCp);
    } catch (const std::exception&) {
        // completion is a help: its failures never stop the focus change
    }
    QWidget* focus = QApplication::focusWidget();
    // Filled while the focus goes into it: what is typed next replaces the
    // filled text (« LYON » then « Lyon » typed is not « LYONLyon »).
    if (autre && focus && (focus == autre || autre->isAncestorOf(focus)) && autre->Texte() != avant) {
        // Queued so that the selection is made after the focus change in progress; the QPointer
        // covers a field deleted in between.
        QPointer<TZov_Champ> p = autre;
        QMetaObject::invokeMethod(this, [p] {
            if (p && p->Edit()->hasFocus())
                p->Edit()->selectAll();
        }, Qt::QueuedConnection);
    }
    // No offer when the focus has left the application, when completion has settled the pair
    // (FTape cleared), or while the user moves to the other field and may still finish the pair.
    if (!focus || !FTape || (autre && (focus == autre || autre->isAncestorOf(focus))))
        return;
    FNiveauModal = NiveauModal();
    // A box opened under a held button would swallow its click.
    if (QApplication::mouseButtons() != Qt::NoButton) {
        FAttendRelache = true;
        SuivreSouris();
        return;
    }
    QMetaObject::invokeMethod(this, [this] { Differer(); }, Qt::QueuedConnection);
}

void TxLiaisonVille::Differer()
{
    // A window that opened or closed since the focus left changes the count, for instance 0 to 1,
    // and the question is dropped.
    if (NiveauModal() != FNiveauModal || !FTape)
        return;
    try {
        ProposerDeRetenir();
    } catch (const std::exception& e) {
        TxApplication::SignalerException(e);
    }
}

// Identifies a refused pair as country|code|town, such as FR|69001| followed by the normalized
// town, so that another case of the code does not ask again. Missing fields give empty parts.
QString TxLiaisonVille::CleRefus() const
{
    return PaysCourant() + u'|' + (FCp ? Rogner(FCp->Texte()).toUpper() : QString()) + u'|'
        + TxVilles::Normaliser(FVille ? FVille->Texte() : QString());
}

QString TxLiaisonVille::LibellePays(const QString& code) const
{
    if (FPays) {
        const int i = FPays->IndexDuCode(code);
        if (i >= 0)
            return FPays->Element(i).Libelle;
    }
    return code;
}

bool TxLiaisonVille::ARetenir() const
{
    if (!FCp || !FVille)
        return false;
    const QString cp = Rogner(FCp->Texte()), v = Rogner(FVille->Texte());
    // The lookup in the known towns comes last, after the cheaper tests on blanks and refusals
    // have had their chance to end the check.
    return !cp.isEmpty() && !v.isEmpty() && TxVilles::AvecTableDossier() && !FRefusees.contains(CleRefus())
        && !TxVilles::Connue(cp, v, PaysCourant());
}

bool TxLiaisonVille::ProposerDeRetenir()
{
    if (!ARetenir())
        return false;
    QString pays = PaysCourant();
    // With no country chosen the company's own is proposed, and set in the form only if the user
    // accepts.
    const bool sansPays = pays.isEmpty();
    if (sansPays)
        pays = Rogner(TxTiers::PaysSociete()).toUpper();
    if (pays.isEmpty())
        return false;
    const QString cp = Rogner(FCp->Texte()), v = Rogner(FVille->Texte());
    const QString message = Format(Traduire("« %s %s » (%s) n'est pas dans les villes connues."), {cp, v, LibellePays(pays)})
        + u'\n' + Traduire("La retenir pour les prochaines saisies ?");
    // Computed before the box, while the fields surely exist, and with the country as it stands,
    // possibly empty, so that it matches the key ARetenir builds next time.
    const QString refus = CleRefus();
    // The box runs an event loop: the form that the click closed (saved,
    // then closed) is deleted meanwhile, and this link with it.
    const QPointer<TxLiaisonVille> moi(this);
    const int r = Dialogue(TxPhrase::DuProgramme(message), Traduire("Nouvelle ville"), TxGenreDialogue::gdQuestion, TxBoutonsDialogue::bdOuiNon,
                           TxGenreBouton::gbPrimaire);
    if (r != mrYes) {
        if (moi)
            FRefusees.insert(refus);
        return false;
    }
    if (sansPays && moi)
        PoserPays(pays);
    // Uses only local values, so an accepted town is stored even if the link was destroyed while
    // the box was open.
    TxVilles::Retenir(cp, v, pays);
    if (moi)
        FTape = false;
    return true;
}

bool TxLiaisonVille::Oublier(const TxVilleProposee& ville)
{
    if (!ville.DuDossier)
        return false;
    const QString message = Format(Traduire("Ne plus proposer « %s %s » ?"), {ville.CodePostal, ville.Ville}) + u'\n'
        + Traduire("Les adresses déjà enregistrées ne changent pas.");
    if (Dialogue(TxPhrase::DuProgramme(message), Traduire("Ville personnalisée"), TxGenreDialogue::gdQuestion, TxBoutonsDialogue::bdOuiNon,
                 TxGenreBouton::gbPrimaire)
        != mrYes)
        return false;
    TxVilles::Oublier(ville.CodePostal, ville.Ville, ville.Pays);
    return true;
}

bool TxLiaisonVille::ToucheListe(int touche)
{
    TxListeCompletion& l = ListeVilles();
    switch (touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with a row picked validates it and is used up. With none, the list closes and
        // false lets the field handle the key.
        if (l.IndexCourant() >= 0) {
            ListeValidee();
            return true;
        }
        FermerListe();
        return false;
    case Qt::Key_Escape: FermerListe(); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        int k = touche;
        l.Touche(k, Qt::NoModifier);
        return true;
    }
    case Qt::Key_Delete: {
        const int i = l.IndexCourant();
        if (i < 0 || i >= FPropositions.size() || !FPropositions[i].DuDossier)
            return false;
        // Copied, as is the field choice on the next line: FermerListe clears FChampListe, and
        // Rafraichir replaces FPropositions.
        const TxVilleProposee v = FPropositions[i];
        const bool dansVille = FChampListe == FVille;
        FermerListe();
        Oublier(v);
        Rafraichir(dansVille);
        return true;
    }
    default: return false;
    }
}

bool TxLiaisonVille::eventFilter(QObject* objet, QEvent* e)
{
    TZov_Champ* champ = ChampDe(objet);
    if (!champ)
        return QObject::eventFilter(objet, e);
    switch (e->type()) {
    case QEvent::FocusOut: {
        // Pressing on the popup can take the focus from the field. Closing the list at that moment
        // would remove the row before its click arrives, so this is not treated as leaving.
        const bool surListe = (QApplication::mouseButtons() & Qt::LeftButton)
            && ListeVilles().EstMaFenetre(QApplication::widgetAt(QCursor::pos()));
        if (!surListe) {
            FermerListe();
            ChampQuitte(champ);
        }
        break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (ListeOuverte()) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (e->type() == QEvent::ShortcutOverride) {
                // Keys the open list takes are not shortcuts of the window.
                if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
                    // Accepting the override makes Qt send the key as an ordinary KeyPress, which
                    // then reaches ToucheListe.
                    e->accept();
                    return true;
                }
                break;
            }
            try {
                if (ToucheListe(k))
                    return true;
            } catch (const std::exception& ex) {
                // The error is reported and the key counts as used, so the field does not act on
                // it as well.
                TxApplication::SignalerException(ex);
                return true;
            }
        }
        break;
    case QEvent::Wheel:
        if (ListeOuverte()) {
            ListeVilles().Roulette(static_cast<QWheelEvent*>(e)->angleDelta().y());
            return true;
        }
        break;
    case QEvent::FocusIn:
        FNiveauModal = NiveauModal();
        // Reached after a typed code that completion could not settle, such as one shared by
        // several towns: the candidates open as soon as the empty town field gets the focus.
        if (champ == FVille && FTape && Rogner(FVille->Texte()).isEmpty() && !FVille->LectureSeule() && !ListeOuverte()) {
            try {
                Rafraichir(true);
            } catch (const std::exception&) {
            }
        }
        break;
    default: break;
    }
    return QObject::eventFilter(objet, e);
}

} // namespace zov
