#pragma once
// Sheets of every themed control in every state, one PNG per sheet, theme
// and DPI, for a person to look at; or one sheet as a live window.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QLabel;
class QWidget;

namespace zov {
class TxVue;
}

namespace zov::test {

// A sheet of a later folder: it builds its controls in the view (live: for
// a person, on a scratch dossier) and may give a step to run once the
// window shows, before it is painted.
using TxConstructionPlanche = std::function<std::function<void()>(TxVue* vue, bool vivant)>;
// Appends the sheet to the list; called by the sheet's own file before main.
bool InscrirePlanche(const QString& nom, QSize taille, TxConstructionPlanche construire);

// The picture of a window that shows outside the view (a hint, a drop-down),
// placed in the view where the window stands.
void CopierFenetre(TxVue* vue, QWidget* fenetre);

// From now on, each dialog shown is drawn into `image` (sized to it), then
// hidden and cancelled; the hook it replaces, to put back.
std::function<int(QDialog*)> BoitesEnImage(QLabel* image);

// The sheets in order ("base", "controles"...); later screens add theirs.
QStringList NomsPlanches();
// "<sheet>-<theme key>-<dpi>.png" for every sheet, the six themes and 96
// and 144 dpi.
// With part/parts: only the sheets whose rank modulo parts is part.
// unTheme: each sheet in one theme at each DPI, the theme turning with the
// sheet's rank. A theme changes colours only (no font, no measure), so
// nothing the checks read (cut texts, reach, the file) differs from one
// theme to another: the tests' run checks every sheet at both DPIs, and a
// person's run draws the six themes.
QStringList FichiersAttendus(int part = 0, int parts = 1, bool unTheme = false);
// Writes every file of FichiersAttendus into the folder (made when
// missing); the files written. The theme and DPI are set back afterwards.
// With part/parts, only the sheets whose rank modulo parts is part, so that
// several processes share the work.
QStringList EcrireGalerie(const QString& dossier, int part = 0, int parts = 1, bool unTheme = false);
// The files of the list (of that share) missing from the folder or not
// readable as PNG.
QStringList FichiersManquants(const QString& dossier, int part = 0, int parts = 1, bool unTheme = false);
// A file that holds a PNG of some size, whole: its header read, each chunk
// checked against its CRC up to the end chunk, its pixels not decoded again
// (decoding each sheet again cost a tenth of the gallery's time).
bool PngLisible(const QString& chemin);
// The texts under racine that the painting by peindre does not show whole:
// labels, check boxes, radio buttons, buttons, tab and group titles, the
// placeholders of empty line edits, the chosen item of a drop-down list,
// and every text the themed controls
// draw cut short or clipped. Each as "Classe[nom] « texte »", once.
QStringList TextesCoupes(QWidget* racine, const std::function<void()>& peindre);
// A text the check of whole texts found on a sheet and does not accept:
// "planche-thème-dpi : Classe[nom] « texte »". Filled by EcrireGalerie.
QStringList& TextesCoupesGalerie();

// A check of a later folder, run on every sheet once it is shown and
// painted: each fault it finds as "Classe : défaut" (a form that fits its
// window and shows a scroll bar, the badge of an untouched record...).
using TxVerificationPlanche = std::function<QStringList(QWidget* vue)>;
bool InscrireVerification(TxVerificationPlanche verifier);
// What those checks found: "planche-thème-dpi : défaut". Filled by EcrireGalerie.
QStringList& DefautsGalerie();

// What a person on a screen whose work area is zone could not reach in
// the window: the window larger than the area or beyond it (its frame
// counted), a shown control outside its window or cut by the control that
// holds it (the content of a scrolled area excepted, which scrolls, and a
// plan a view scrolls itself, marked by the property « ZovDefile »). Each
// as "Classe[nom] « texte » : défaut".
QStringList DefautsEcran(QWidget* fenetre, const QRect& zone);

// A window showing the sheet with live controls; nullptr for an unknown
// sheet. The caller shows and deletes it.
QWidget* PlancheVivante(const QString& nom);

} // namespace zov::test
