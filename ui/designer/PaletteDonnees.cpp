/*
 * Offers the fields of a template dictionary and gives the chosen one to the designer's model, by
 * key, double-click or drag; a menu sets the statistic of the selected data zones. The free
 * functions hold the selection rules and make the change, while the window keeps a copy of the
 * dictionary, the chosen root and the pressed leaf. Charger fills the upper list, and the choice
 * of a root refills the lower one. A row in either list is also the index in the dictionary's
 * vector, so the lists must keep its order. The window does not listen to the selection itself:
 * Refleter reads it afresh when called.
 */
#include "ui/designer/PaletteDonnees.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "report/language/Valeur.h"
#include "ui/designer/Concepteur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zov {

namespace {

// Indexed by the TxStatistique value when the menu is built, so the order here must follow the
// enum from stAucune to stMaximum. The texts go through Traduire there.
const char* const NomsStatistiques[] = {"Aucune", "Somme", "Cumul", "Nombre", "Moyenne", "Minimum", "Maximum"};

QListWidget* Liste(QWidget* parent, const char* nom)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setFrameShape(QFrame::NoFrame);
    QPalette p = l->palette();
    p.setColor(QPalette::Base, Qt::white);
    l->setPalette(p);
    return l;
}

QLabel* Titre(QWidget* parent, const char* texte)
{
    auto* t = new QLabel(Traduire(texte), parent);
    t->setFixedHeight(30);
    t->setContentsMargins(8, 0, 8, 0);
    QFont f = t->font();
    f.setWeight(QFont::DemiBold);
    t->setFont(f);
    QPalette p = t->palette();
    p.setColor(QPalette::WindowText, QColor(0x6A, 0x76, 0x85));
    t->setPalette(p);
    return t;
}

} // namespace

// Keeps the order of the selection, so the first entry is the one StatistiqueCourante reads. Image
// and barcode zones are left out, as is a reference for which Zone gives null. The result is empty
// without a designer or a model.
report::TxRefsZones ZonesDeDonnees(const report::TxConcepteur* c)
{
    report::TxRefsZones r;
    if (!c || !c->Modele())
        return r;
    for (const report::TxRefZone& ref : c->Selection())
        if (const report::TxZone* z = c->Zone(ref); z && (z->Sorte == report::szChamp || z->Sorte == report::szFormule))
            r.append(ref);
    return r;
}

bool StatistiquePossible(const report::TxConcepteur* c)
{
    return c && c->Modele() && !c->Verrouille() && !ZonesDeDonnees(c).isEmpty();
}

// Zone needs no null test here: ZonesDeDonnees kept just the references that gave a zone, and its
// empty result for a null designer ends the expression before c is used.
report::TxStatistique StatistiqueCourante(const report::TxConcepteur* c)
{
    const report::TxRefsZones r = ZonesDeDonnees(c);
    return r.isEmpty() ? report::stAucune : c->Zone(r.first())->Statistique;
}

// The kinds differ from those of ZonesDeDonnees: an image or barcode zone can take a field but has
// no statistic here, while a formula zone has a statistic but takes no field.
report::TxRefZone ZoneDeDonneesSeule(const report::TxConcepteur* c)
{
    if (!c || !c->Modele() || c->Selection().size() != 1)
        return {};
    const report::TxZone* z = c->Zone(c->Selection().first());
    if (z && (z->Sorte == report::szChamp || z->Sorte == report::szImage || z->Sorte == report::szCodeBarre))
        return c->Selection().first();
    return {};
}

// A leaf of unknown kind passes both this test and AccepteZoneDonnees, so only a kind known to be
// wrong is refused. A leaf without a field name fails both.
bool AccepteZoneImage(const report::TxFeuille& f) { return !f.Champ.isEmpty() && (f.Sorte == report::scImage || f.Sorte == report::scInconnue); }

bool AccepteZoneDonnees(const report::TxFeuille& f) { return !f.Champ.isEmpty() && f.Sorte != report::scImage; }

// The zone is checked before the leaf: with no suitable selection the user gets the advice even if
// no field is chosen. With a good zone and a null leaf the result is false with an empty message,
// which InsererChamp takes as nothing to say.
bool DonnerChamp(report::TxConcepteur* c, const report::TxFeuille* f, QString& message)
{
    message.clear();
    const report::TxRefZone ref = ZoneDeDonneesSeule(c);
    if (!ref.Valide()) {
        message = Traduire("Glissez le champ dans un bloc, ou sélectionnez d'abord une zone de données.");
        return false;
    }
    if (!f)
        return false;
    try {
        if (c->Zone(ref)->Sorte == report::szImage) {
            if (!AccepteZoneImage(*f)) {
                message = Format(Traduire("« %s » n'est pas un champ image : une zone image prend un champ image (DefSte.Logo)."),
                                 {f->NomEnClair});
                return false;
            }
            c->DefinirImageChamp(ref, f->Prefixe, f->Champ, f->Crochets);
        } else {
            if (!AccepteZoneDonnees(*f)) {
                message = Format(Traduire("« %s » est un champ image : glissez-le dans un bloc (une image), ou sélectionnez "
                                   "une zone image."),
                                 {f->NomEnClair});
                return false;
            }
            c->DefinirChamp(ref, f->Prefixe, f->Champ, f->Crochets);
        }
    } catch (const report::ExReport& e) {
        // A refusal by the model becomes the reason shown to the user; exceptions of other types
        // go on to the caller.
        message = e.Message();
        return false;
    }
    return true;
}

QString TexteRacine(const report::TxRacine& r)
{
    if (!r.Libelle.isEmpty())
        return r.Libelle;
    if (!r.Variable.isEmpty())
        return r.Variable;
    return Traduire("Sans nom");
}

QString TexteFeuille(const report::TxFeuille& f) { return f.NomEnClair.isEmpty() ? f.Reference : f.NomEnClair; }

// ---------------------------------------------------------------- the palette

TFPaletteDonnees::TFPaletteDonnees(QWidget* proprietaire) : QWidget(proprietaire, Qt::Tool)
{
    setObjectName(QStringLiteral("PaletteDonnees"));
    setWindowTitle(Traduire("Données"));
    // light whatever the theme, as the designer it serves
    HabillerFenetre(this, Hex(0xFFFFFF));
    resize(260, 480);

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(Titre(this, "Tables"));
    FTables = Liste(this, "ArbreTables");
    colonne->addWidget(FTables, 2);
    auto* filet = new QWidget(this);
    filet->setFixedHeight(1);
    filet->setAutoFillBackground(true);
    QPalette pf = filet->palette();
    pf.setColor(QPalette::Window, QColor(0xE4, 0xE8, 0xED));
    filet->setPalette(pf);
    colonne->addWidget(filet);
    colonne->addWidget(Titre(this, "Champs"));
    FChamps = Liste(this, "ArbreChamps");
    colonne->addWidget(FChamps, 3);
    auto* bas = new QWidget(this);
    bas->setObjectName(QStringLiteral("PanneauBas"));
    bas->setFixedHeight(48);
    FBouton = new TZov_Bouton(bas);
    FBouton->setObjectName(QStringLiteral("BoutonStatistiques"));
    FBouton->SetLibelle(Traduire("Fonctions statistiques  ▾"));
    FBouton->setGeometry(8, 7, 244, 34);
    colonne->addWidget(bas);

    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("MenuStatistiques"));
    auto* groupe = new QActionGroup(FMenu);
    for (int i = report::stAucune; i <= report::stMaximum; ++i) {
        QAction* a = FMenu->addAction(Traduire(NomsStatistiques[i]));
        a->setCheckable(true);
        // Refleter compares this number with the current statistic to place the check mark.
        a->setData(i);
        groupe->addAction(a);
        QObject::connect(a, &QAction::triggered, this, [this, i] { ChoisirStatistique(report::TxStatistique(i)); });
    }
    QObject::connect(FBouton, &TZov_Bouton::clicked, this, [this] { OuvrirStatistiques(); });
    // Qt gives row -1 when the list loses its current row, hence the lower bound.
    QObject::connect(FTables, &QListWidget::currentRowChanged, this, [this](int ligne) {
        if (ligne >= 0 && ligne < FDictionnaire.Racines.size())
            ChoisirRacine(ligne);
    });
    QObject::connect(FChamps, &QListWidget::itemDoubleClicked, this, [this] { InsererChamp(); });
    // Both filters are needed: the list itself receives the keys, its viewport the mouse events.
    FChamps->installEventFilter(this);
    FChamps->viewport()->installEventFilter(this);
    // Comes last because Refleter uses the button and the menu.
    Refleter();
}

// Finds the former root by its kind, table, variable and label, not by its index: a root that was
// at row 2 and is now at row 0 stays chosen, at row 0. Of several equal roots the first wins; with
// none the first row is taken, and an empty dictionary leaves -1.
void TFPaletteDonnees::Charger(const report::TxDictionnaire& d)
{
    report::TxRacine avant;
    const bool avecAvant = FRacine >= 0 && FRacine < FDictionnaire.Racines.size();
    if (avecAvant)
        avant = FDictionnaire.Racines[FRacine];
    FDictionnaire = d;
    FRacine = -1;
    // Without this, filling the list would emit currentRowChanged and ChoisirRacine would refill
    // the fields halfway through. RemplirChamps runs once, at the end.
    FTables->blockSignals(true);
    FTables->clear();
    for (int i = 0; i < d.Racines.size(); ++i) {
        const report::TxRacine& r = d.Racines[i];
        FTables->addItem(TexteRacine(r));
        if (avecAvant && FRacine < 0 && r.Sorte == avant.Sorte && r.Table == avant.Table && r.Variable == avant.Variable
            && r.Libelle == avant.Libelle)
            FRacine = i;
    }
    if (FRacine < 0 && !d.Racines.isEmpty())
        FRacine = 0;
    FTables->setCurrentRow(FRacine);
    FTables->blockSignals(false);
    RemplirChamps();
}

void TFPaletteDonnees::ChoisirRacine(int32_t racine)
{
    if (racine < 0 || racine >= FDictionnaire.Racines.size() || racine == FRacine)
        return;
    // Set before the list's row: setCurrentRow emits currentRowChanged, which calls this method
    // again, and that inner call stops because the root is already the chosen one.
    FRacine = racine;
    if (FTables->currentRow() != racine)
        FTables->setCurrentRow(racine);
    RemplirChamps();
}

void TFPaletteDonnees::RemplirChamps()
{
    FChamps->clear();
    if (FRacine < 0 || FRacine >= FDictionnaire.Racines.size())
        return;
    for (const report::TxFeuille& f : FDictionnaire.Racines[FRacine].Feuilles)
        FChamps->addItem(TexteFeuille(f));
    // No field is chosen after a change of root, so Entrée gives nothing until the user picks a
    // row.
    FChamps->setCurrentRow(-1);
}

void TFPaletteDonnees::Refleter()
{
    FBouton->setEnabled(StatistiquePossible(FConcepteur));
    const report::TxStatistique s = StatistiqueCourante(FConcepteur);
    for (QAction* a : FMenu->actions())
        a->setChecked(a->data().toInt() == int(s));
}

bool TFPaletteDonnees::Feuille(int ligne, report::TxFeuille& feuille) const
{
    if (FRacine < 0 || FRacine >= FDictionnaire.Racines.size())
        return false;
    const auto& feuilles = FDictionnaire.Racines[FRacine].Feuilles;
    if (ligne < 0 || ligne >= feuilles.size())
        return false;
    feuille = feuilles[ligne];
    return true;
}

bool TFPaletteDonnees::FeuilleGlissee(report::TxFeuille& feuille) const
{
    // Filled even when the result is false; the caller must go by the result.
    feuille = FFeuille;
    return FAvecFeuille;
}

void TFPaletteDonnees::InsererChamp()
{
    report::TxFeuille f;
    const bool avecFeuille = Feuille(FChamps->currentRow(), f);
    QString message;
    if (DonnerChamp(FConcepteur, avecFeuille ? &f : nullptr, message)) {
        if (OnApresGeste)
            OnApresGeste(this);
    } else if (!message.isEmpty() && OnMessage) {
        OnMessage(this, message);
    }
}

void TFPaletteDonnees::ChoisirStatistique(report::TxStatistique statistique)
{
    const report::TxRefsZones zones = ZonesDeDonnees(FConcepteur);
    if (!zones.isEmpty()) {
        try {
            FConcepteur->DefinirStatistique(zones, statistique);
        } catch (const report::ExReport& e) {
            if (OnMessage)
                OnMessage(this, e.Message());
        }
    }
    // Also runs after a refusal: the click has already moved the check mark, and this puts it back
    // on the value the model holds.
    Refleter();
}

void TFPaletteDonnees::OuvrirStatistiques()
{
    Refleter();
    FMenu->popup(FBouton->mapToGlobal(QPoint(0, FBouton->height())));
}

void TFPaletteDonnees::closeEvent(QCloseEvent* e)
{
    // Refusing the close and hiding instead keeps the dictionary and the chosen root for the next
    // showing.
    e->ignore();
    hide();
}

bool TFPaletteDonnees::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FChamps && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            InsererChamp();
            return true;
        }
    }
    if (objet == FChamps->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Forgets the former leaf at each press, so a right click or a press on the empty area
            // cannot start a drag of the field pressed before.
            FAvecFeuille = false;
            FFeuille = {};
            if (m->button() == Qt::LeftButton) {
                FAppui = m->position().toPoint();
                const QListWidgetItem* item = FChamps->itemAt(FAppui);
                FAvecFeuille = item && Feuille(FChamps->row(item), FFeuille);
            }
        } else if (e->type() == QEvent::MouseMove && FAvecFeuille) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The distance is the sum of both axes: with a start distance of 10, a move from (20,
            // 20) to (26, 25) counts 11 and starts the drag, while a shaky click does not.
            if ((m->buttons() & Qt::LeftButton)
                && (m->position().toPoint() - FAppui).manhattanLength() >= QApplication::startDragDistance()) {
                auto* drag = new QDrag(FChamps);
                drag->setMimeData(TFConcepteur::MimeFeuille(FFeuille));
                // Blocks until the drop or its cancelling. The true that follows keeps the list
                // from treating the same move as a change of selection.
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
    }
    return QWidget::eventFilter(objet, e);
}

} // namespace zov
