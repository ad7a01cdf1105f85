/*
 * Fills a modal dialog with the open tabs of the shell, grouped under headers, and lets the user
 * filter, reach or close one. ListerOnglets builds the controls and wires them to a
 * TxPiloteOnglets, whose Remplir rebuilds the list after each keystroke in the filter and each
 * close. The list mixes headers and tabs, so FIndices runs parallel to its rows and gives the tab
 * index, or -1 for a header. Those indices hold only until the strip changes, hence the refill
 * after a close.
 */
#include "ui/shell/OngletsOuverts.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Sections.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Shell.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

#include <memory>

namespace zov {

namespace {

// Drops the last dotted part until a node is found: for "a.b.c" it tries "a.b.c", "a.b", then "a".
// Returns null for an empty key or when no prefix is known.
TxNoeudNav* NoeudDeVue(QString cle)
{
    while (!cle.isEmpty()) {
        if (TxNoeudNav* n = Navigation().Trouver(cle))
            return n;
        const int point = cle.lastIndexOf(u'.');
        if (point < 0)
            break;
        cle.truncate(point);
    }
    return nullptr;
}

// Applied to both the filter and the searched text, which makes the match ignore case but not
// accents.
QString Majuscules(const QString& t) { return QLocale().toUpper(t); }

} // namespace

TxPiloteOnglets::TxPiloteOnglets(TfrmShell* shell, TxFenetreDialogue* form, TZov_Champ* filtre, QListWidget* liste)
    : QObject(form), FShell(shell), FForm(form), FFiltre(filtre), FListe(liste)
{
}

void TxPiloteOnglets::Remplir()
{
    const QString filtre = Majuscules(Rogner(FFiltre->Texte()));
    // Read before clear(), which loses the current row.
    const int avant = FListe->currentRow();
    struct Ligne {
        int Index;
        QString Rubrique, Texte, Titre;
    };
    QVector<Ligne> lignes;
    TxOnglets* o = FShell->onglets;
    for (int i = 0; i < o->Nombre(); ++i) {
        TxOnglet* t = o->Onglet(i);
        // Vue becomes null when its view is destroyed; the tab's own key then serves to find the
        // node.
        auto* vue = qobject_cast<TxVue*>(t->Vue.data());
        TxNoeudNav* n = NoeudDeVue(vue ? vue->Cle() : t->Cle);
        Ligne l{i, Traduire("Autres"), {}, t->Titre};
        if (n && !n->Rubrique().isEmpty()) {
            l.Rubrique = n->Rubrique();
            l.Texte = n->Texte();
        }
        if (!filtre.isEmpty() && !Majuscules(l.Titre + u' ' + l.Rubrique + u' ' + l.Texte).contains(filtre))
            continue;
        lignes << l;
    }
    FListe->clear();
    // Must be emptied and filled in step with the list: each row added below appends exactly one
    // entry here.
    FIndices.clear();
    QString precedente;
    for (int k = 0; k < lignes.size(); ++k) {
        const Ligne& l = lignes[k];
        // Tabs keep the order of the strip, so a header comes at each change of rubric: rubrics A,
        // A, B give FIndices -1, 0, 1, -1, 2, and A, B, A give three headers.
        if (k == 0 || l.Rubrique != precedente) {
            // Built with the list as parent, the item adds itself as the last row and belongs to
            // the list.
            auto* entete = new QListWidgetItem(Majuscules(l.Rubrique), FListe);
            QFont f = entete->font();
            f.setBold(true);
            entete->setFont(f);
            FIndices << -1;
        }
        precedente = l.Rubrique;
        QString texte = QStringLiteral("    ") + l.Titre;
        if (!l.Texte.isEmpty() && l.Texte.compare(l.Titre, Qt::CaseInsensitive) != 0)
            texte += QStringLiteral("   —   ") + l.Texte;
        new QListWidgetItem(texte, FListe);
        FIndices << l.Index;
    }
    if (FListe->count() > 0) {
        // If row 4 was current and only 3 rows remain, the search starts at row 2. On the first
        // fill, avant is -1 and the search starts at row 0, a header, then moves to row 1. A
        // header is always followed by a tab, so one of the two searches succeeds.
        const int depart = std::clamp(avant, 0, FListe->count() - 1);
        int ligne = LigneSelectionnable(depart, 1);
        if (ligne < 0)
            ligne = LigneSelectionnable(depart, -1);
        FListe->setCurrentRow(ligne);
    }
}

int TxPiloteOnglets::OngletChoisi() const
{
    const int r = FListe->currentRow();
    return r >= 0 && r < FIndices.size() ? FIndices[r] : -1;
}

// pas must not be 0, or the loop would never leave a header.
int TxPiloteOnglets::LigneSelectionnable(int index, int pas) const
{
    for (int i = index; i >= 0 && i < FIndices.size(); i += pas)
        if (FIndices[i] >= 0)
            return i;
    return -1;
}

void TxPiloteOnglets::Aller()
{
    const int i = OngletChoisi();
    if (i < 0)
        return;
    FShell->onglets->Activer(i);
    FForm->done(mrOk);
}

// The close may be refused by OnFermeture; the refill then shows the same tabs. The dialog also
// ends when other tabs remain but none matches the filter.
void TxPiloteOnglets::FermerOnglet()
{
    const int i = OngletChoisi();
    if (i < 0)
        return;
    FShell->onglets->DemanderFermeture(i);
    Remplir();
    if (FListe->count() == 0)
        FForm->done(mrCancel);
}

// The keyboard stays in the filter field while the arrows move the list. Returning true keeps
// these keys from the field and the dialog, even when there is nowhere to move.
bool TxPiloteOnglets::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FFiltre->Edit() && e->type() == QEvent::KeyPress) {
        const int t = static_cast<QKeyEvent*>(e)->key();
        if (t == Qt::Key_Return || t == Qt::Key_Enter) {
            Aller();
            return true;
        }
        if (t == Qt::Key_Up || t == Qt::Key_Down) {
            const int pas = t == Qt::Key_Up ? -1 : 1;
            // Starts one row further and skips headers; at either end the result is -1 and the
            // selection stays.
            const int l = LigneSelectionnable(FListe->currentRow() + pas, pas);
            if (l >= 0)
                FListe->setCurrentRow(l);
            return true;
        }
    }
    return QObject::eventFilter(objet, e);
}

void ListerOnglets(TfrmShell* shell)
{
    if (!shell || shell->onglets->Nombre() == 0)
        return;
    std::unique_ptr<TxFenetreDialogue> form(CreerFenetreDialogue(Traduire("Onglets ouverts"), 560, 400));
    const int dpi = PixelsParPouce(form.get());
    const auto E = [dpi](int v) { return Echelle(v, dpi); };
    auto* filtre = new TZov_Champ(form.get());
    filtre->setGeometry(E(20), E(12), E(520), filtre->height());
    filtre->Configurer(Format(Traduire("%d onglets ouverts"), {shell->onglets->Nombre()}),
                       Traduire("Filtrer par nom ou par rubrique"), GlypheLoupe, false);
    auto* liste = new TZov_Liste(form.get());
    liste->setGeometry(E(20), E(90), E(520), E(250));
    // The filter, the list and the driver are children of the form, so the pointers captured below
    // live as long as the controls that use them, and all go when form is released.
    auto* pilote = new TxPiloteOnglets(shell, form.get(), filtre, liste);
    filtre->OnChange = [pilote](QObject*) { pilote->Remplir(); };
    filtre->Edit()->installEventFilter(pilote);
    QObject::connect(liste, &QListWidget::itemDoubleClicked, pilote, [pilote] { pilote->Aller(); });
    // Takes its position unscaled, unlike the setGeometry calls above.
    TZov_Bouton* fermer = AjouterBouton(form.get(), Traduire("Fermer cet onglet"), 20, 352, 160, TxGenreBouton::gbSecondaire);
    fermer->OnClick = [pilote](QObject*) { pilote->FermerOnglet(); };
    TZov_Bouton* annuler = AjouterBouton(form.get(), Traduire("Annuler"), 310, 352, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* aller = AjouterBouton(form.get(), Traduire("Aller à l'onglet"), 430, 352, 110, TxGenreBouton::gbPrimaire);
    aller->OnClick = [pilote](QObject*) { pilote->Aller(); };
    pilote->Remplir();
    filtre->Focaliser();
    // Called once the list is filled, since MontrerModal comes last and holds the function until
    // the dialog closes.
    if (SurListeOnglets)
        SurListeOnglets(form.get(), pilote);
    MontrerModal(form.get());
}

} // namespace zov
