// Sheets "feuille-saisie" and "feuille-lignes" of the gallery: typing in the
// document-lines sheet. The first shows each editor open: a reference with
// its proposals, a formatted designation with the palette over a selection,
// a unit list dropped down, a price refused by the owner. The second shows
// a selected block dragged (its drop marker), a column dragged in the header
// (its marker), and the line and text menus.
#include "core/Rtf.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Popups.h"
#include "ui/forms/Feuille.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_feuille_saisie {

// Builds two gallery sheets over the same six sample lines, each in two steps: a planche function
// creates the controls at once and returns a function to be run later, which opens editors, sends
// mouse events and prepares menus. States that cannot be live together, such as several open
// editors, are kept as pictures: Image grabs a widget into a label laid over the view. The
// enumerators number the columns for the definitions, the cells of a line and the callbacks, so
// these must keep one order.
enum { REF, LIB, QTE, UNITE, PU, TOTAL };

QVector<TxColonneFeuille> ColonnesSaisie()
{
    TxColonneFeuille ref = ColonneFeuille(QStringLiteral("REF"), QStringLiteral("Référence"), 96, cfTexte);
    ref.Recherche = true;
    TxColonneFeuille unite = ColonneFeuille(QStringLiteral("UNITE"), QStringLiteral("Unité"), 64, cfListe);
    unite.Elements = {{QStringLiteral("H"), QStringLiteral("Heure"), 0, {}},
                      {QStringLiteral("U"), QStringLiteral("Pièce"), 0, {}},
                      {QStringLiteral("L"), QStringLiteral("Litre"), 0, {}},
                      {QStringLiteral("KG"), QStringLiteral("Kilogramme"), 0, {}}};
    TxColonneFeuille total = ColonneFeuille(QStringLiteral("TOTAL"), QStringLiteral("Total HT"), 76, cfFige);
    total.Total = true;
    return {ref, ColonneFeuille(QStringLiteral("LIB"), QStringLiteral("Désignation"), 0, cfTexteRiche),
            ColonneFeuille(QStringLiteral("QTE"), QStringLiteral("Qté"), 48, cfNombre), unite,
            ColonneFeuille(QStringLiteral("PU"), QStringLiteral("PU HT"), 66, cfNombre), total};
}

// Texts are decoded as UTF-8 because they hold accents. The sixth cell is left empty for TOTAL,
// whose text comes from the OnTexteFige callback set in Feuille. Numbers stay text with a decimal
// comma.
TxLigneFeuille LigneSaisie(const char* ref, const char* lib, const char* qte, const char* unite, const char* pu,
                           TxTypeLigneFeuille type = lfNormale)
{
    TxLigneFeuille l;
    l.Cellules = {QString::fromUtf8(ref), QString::fromUtf8(lib), QString::fromUtf8(qte), QString::fromUtf8(unite),
                  QString::fromUtf8(pu), QString()};
    l.TypeLigne = type;
    return l;
}

// Indexes count from 0, title included: articles are 1 to 4 and the subtotal is 5. The sheets
// address lines by these numbers, so inserting one here shifts what they open, select and drag.
QVector<TxLigneFeuille> LignesSaisie()
{
    return {LigneSaisie("", "Freinage avant", "", "", "", lfTitre),
            LigneSaisie("MO-FREIN", "Main-d'œuvre freinage", "1,20", "H", "62,00"),
            LigneSaisie("DISQ-280", "Disques de frein ventilés 280 mm, la paire", "1", "U", "84,50"),
            LigneSaisie("PLAQ-AV", "Plaquettes avant", "1", "U", "39,90"),
            LigneSaisie("LIQ-DOT4", "Liquide de frein DOT 4", "0,50", "L", "14,00"),
            LigneSaisie("", "", "", "", "", lfSousTotal)};
}

// A sheet of the gallery with the sample lines and computed totals.
TZov_Feuille* Feuille(TxVue* vue, int x, int y, int largeur, int hauteur)
{
    auto* f = new TZov_Feuille(vue);
    f->setGeometry(vue->Echelle(x), vue->Echelle(y), vue->Echelle(largeur), vue->Echelle(hauteur));
    f->OnTexteFige = [f](QObject*, int l, int c) {
        // Title and subtotal have no price, so they get no amount.
        if (c != TOTAL || f->Cellule(l, PU).isEmpty())
            return QString();
        const double qte = f->Cellule(l, QTE).replace(u',', u'.').toDouble();
        const double pu = f->Cellule(l, PU).replace(u',', u'.').toDouble();
        return QString::number(qte * pu, 'f', 2).replace(u'.', u',');
    };
    f->DefinirColonnes(ColonnesSaisie());
    f->PoserLignes(LignesSaisie());
    return f;
}

// A picture of the control in the view, at a place; its right edge.
int Image(TxVue* vue, QWidget* w, QPoint position)
{
    if (auto* m = qobject_cast<QMenu*>(w)) {
        AppliquerThemeMenu(m);
        // A menu that was never shown has neither its final style nor its size, so both are forced
        // before the grab.
        m->ensurePolished();
        m->adjustSize();
    }
    auto* image = new QLabel(vue);
    image->setPixmap(w->grab());
    image->adjustSize();
    image->move(position);
    // A child added to a view already visible stays hidden until shown; raising puts it over the
    // control it pictures.
    image->show();
    image->raise();
    return position.x() + image->width();
}

// The picture of a control or of a window that shows outside the view,
// where it stands.
void Copier(TxVue* vue, QWidget* w)
{
    // Null and hidden widgets are skipped. A popup is a window, so its place goes through screen
    // coordinates; for others, mapTo needs the view to be an ancestor. A pictured sheet thus lands
    // exactly on itself.
    if (w && w->isVisible())
        Image(vue, w, w->isWindow() ? vue->mapFromGlobal(w->mapToGlobal(QPoint(0, 0))) : w->mapTo(vue, QPoint(0, 0)));
}

// A menu pictured at a place of the view; the picture's right edge.
int CopierMenu(TxVue* vue, QMenu* menu, QPoint position) { return Image(vue, menu, position); }

// A move names no button of its own, only those held. sendEvent delivers before it returns, so an
// event on the stack is enough. The callers send no release, which leaves the drag under way for
// the picture.
void Souris(TZov_Feuille* f, QEvent::Type type, QPoint p, Qt::MouseButtons boutons)
{
    QMouseEvent e(type, QPointF(p), f->mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  boutons, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &e);
}

std::function<void()> PlancheSaisie(TxVue* vue, bool vivant)
{
    TZov_Feuille* proposee = Feuille(vue, 16, 16, 500, 300);
    proposee->OnProposer = [](QObject*, int, int, const QString& texte) {
        QVector<TxCodeLibelle> r;
        const QStringList codes = {QStringLiteral("FILTRE-HUILE"), QStringLiteral("FILTRE-AIR"),
                                   QStringLiteral("FILTRE-HABITACLE"), QStringLiteral("FILTRE-GAZOLE")};
        const QStringList libelles = {QStringLiteral("Filtre à huile"), QStringLiteral("Filtre à air"),
                                      QStringLiteral("Filtre d'habitacle"), QStringLiteral("Filtre à gazole")};
        // Codes and labels are paired by index. Typing filt matches all four codes, whatever the
        // case; an empty text would match them all too.
        for (int i = 0; i < codes.size(); ++i)
            if (codes[i].contains(texte, Qt::CaseInsensitive) || libelles[i].contains(texte, Qt::CaseInsensitive))
                r.append({codes[i], libelles[i], 0, {}});
        return r;
    };
    TZov_Feuille* riche = Feuille(vue, 524, 16, 500, 300);
    TZov_Feuille* liste = Feuille(vue, 16, 332, 500, 292);
    TZov_Feuille* refus = Feuille(vue, 524, 332, 500, 292);
    refus->OnEcrireCellule = [](QObject*, int, int c, QString& valeur, QString& message) {
        // -14,00 in the price column is refused with this message; other columns and unsigned
        // prices are accepted as typed.
        if (c == PU && valeur.startsWith(u'-')) {
            message = QStringLiteral("Prix négatif");
            return false;
        }
        return true;
    };
    return [vue, proposee, riche, liste, refus, vivant] {
        // One editor holds the focus at a time: each sheet is pictured while
        // its editor is open, before the next one takes the focus.
        auto figer = [vue, vivant](TZov_Feuille* f) {
            // Pending events, such as layout and repaint requests, are handled before the grab. In
            // live mode no picture is laid over the control.
            QCoreApplication::processEvents();
            if (!vivant)
                Copier(vue, f);
        };
        riche->AllerA(2, LIB, false);
        riche->SelectionnerSaisie(10, 7);
        riche->Appliquer(ofGras);
        figer(riche);
        refus->AllerA(4, PU, false);
        refus->SetTexteSaisi(QStringLiteral("-14,00"));
        refus->ValiderSaisie();
        figer(refus);
        liste->AllerA(3, UNITE, false);
        // The list opens only for the pictures. The sheet is copied first and the list after it,
        // so the list's picture lies on top.
        if (!vivant)
            liste->ListeEditeur()->Derouler();
        figer(liste);
        if (!vivant) {
            Copier(vue, liste->ListeEditeur()->Liste());
            liste->ListeEditeur()->Enrouler();
        }
        // Comes last, so no later editor takes its focus and the sheet itself needs no picture.
        // The sample lines end at 5: 6 is one past them.
        proposee->AllerA(6, REF, false);
        proposee->SetTexteSaisi(QStringLiteral("filt"));
        QCoreApplication::processEvents();
        if (!vivant)
            Copier(vue, proposee->PopupPropositions());
    };
}

std::function<void()> PlancheLignes(TxVue* vue, bool vivant)
{
    TZov_Feuille* bloc = Feuille(vue, 16, 16, 500, 300);
    TZov_Feuille* colonne = Feuille(vue, 16, 332, 500, 292);
    return [vue, bloc, colonne, vivant] {
        bloc->SelectionnerLignes(1, 3);
        if (!vivant) {
            const QPoint depart = bloc->RectDuFlanc(2).center();
            Souris(bloc, QEvent::MouseButtonPress, depart, Qt::LeftButton);
            const QRect cible = bloc->RectDeLigne(5);
            Souris(bloc, QEvent::MouseMove, QPoint(depart.x(), cible.top() + 2), Qt::LeftButton);
            const QPoint prise(colonne->XColonne(PU) + vue->Echelle(12), colonne->HauteurEnTete() / 2);
            Souris(colonne, QEvent::MouseButtonPress, prise, Qt::LeftButton);
            Souris(colonne, QEvent::MouseMove, QPoint(colonne->XColonne(LIB) + vue->Echelle(8), prise.y()), Qt::LeftButton);
        }
        colonne->AllerA(2, LIB, false);
        colonne->SelectionnerSaisie(0, 6);
        colonne->AjouterCommandeMenu(QStringLiteral("Historique de l'article"), [](QObject*) {});
        bloc->OnFiche = [](QObject*, int) {};
        bloc->AjouterCommandeMenu(QStringLiteral("Historique de l'article"), [](QObject*) {});
        bloc->PreparerMenuLignes();
        // The sheet ends at 16 + 500 = 516, so the menus start at 540. The first menu's width is
        // known only once it is pictured, and its right edge places the next two.
        const int droite = CopierMenu(vue, bloc->MenuLignes(), QPoint(vue->Echelle(540), vue->Echelle(16)));
        QMenu* texte = colonne->PreparerMenuTexte(QPoint(-1, -1));
        const QPoint sous(droite + vue->Echelle(16), vue->Echelle(16));
        CopierMenu(vue, texte, sous);
        CopierMenu(vue, colonne->MenuCouleur(), QPoint(sous.x(), vue->Echelle(332)));
    };
}

// Initialising these constants is what registers the sheets. The sizes are unscaled: 524 + 500 +
// 16 = 1040 wide, 332 + 292 + 16 = 640 high.
const bool InscriteSaisie = InscrirePlanche(QStringLiteral("feuille-saisie"), QSize(1040, 640), PlancheSaisie);
const bool InscriteLignes = InscrirePlanche(QStringLiteral("feuille-lignes"), QSize(1140, 640), PlancheLignes);

} // namespace galerie_planche_feuille_saisie

} // namespace zov::test
