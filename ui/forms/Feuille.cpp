/*
 * Holds the lines and columns of an editable sheet, works out its geometry and paints it. Cells
 * are addressed by declared column index, while FOrdre, a permutation of those indexes, gives the
 * order on screen. Line heights are cached, 0 meaning not yet measured, so a change of text or
 * width has to forget them before the scroll bar, the open editor and the picture are brought up
 * to date, in that order. During a paint the column geometry is frozen in FGeo, and the same
 * accessors then read it instead of computing.
 */
#include "ui/forms/Feuille.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Rtf.h"
#include "core/Types.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace zov {

namespace {

// Sizes ending in 96 are pixels at 96 dpi and go through E() before use.
constexpr int HauteurEnTete96 = 26;
constexpr int LargeurFlanc96 = 28;
constexpr int HauteurOrdinaire96 = 24;
constexpr int HauteurMessage96 = 18;
constexpr int Marge96 = 4;
constexpr int LargeurAutoMin96 = 60;
constexpr int Prise96 = 5;
// Compared with widths as declared, before scaling: a stored width below it is ignored.
constexpr int LargeurMinTexte = 30;

// The palette roles the sheet paints with.
TColor SurfaceAlternee() { return Couleurs().SurfaceSurvol; }
TColor Survol() { return Couleurs().SurfaceEnfoncee; }
TColor TexteSecondaire() { return Couleurs().TexteFaible; }
TColor AccentClair() { return Couleurs().AccentPale; }
TColor Erreur() { return Couleurs().Danger; }

// A rectangle given by its edges, right and bottom excluded.
QRect Bords(int gauche, int haut, int droite, int bas) { return QRect(gauche, haut, droite - gauche, bas - haut); }

// Splits a list of keys on semicolons and drops the empty parts: "REF;;PRIX" gives two keys.
QStringList Cles(const QString& texte)
{
    QStringList r;
    for (const QString& s : texte.split(u';'))
        if (!Rogner(s).isEmpty())
            r << Rogner(s);
    return r;
}

bool ContientCle(const QStringList& cles, const QString& cle)
{
    for (const QString& c : cles)
        if (c.compare(cle, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// One line cut with an ellipsis, vertically centred. With `largeurs`, the
// widths of the painter's font already measured, by text: a repaint shapes
// each text once, to draw it, rather than once more to measure it.
void TexteUneLigne(QPainter& p, const QString& texte, const QRect& r, Qt::Alignment alignement,
                   QHash<QString, int>* largeurs = nullptr)
{
    const QFontMetrics fm = p.fontMetrics();
    const int largeur = std::max(0, r.width());
    int avance = 0;
    // The table is keyed by text alone, so each table must serve a single font; PeindreCellule
    // keeps one for ordinary text and one for bold.
    if (!largeurs) {
        avance = fm.horizontalAdvance(texte);
    } else if (const auto vue = largeurs->constFind(texte); vue != largeurs->constEnd()) {
        avance = vue.value();
    } else {
        // Bounded: the visible cells of a few pages.
        if (largeurs->size() >= 4096)
            largeurs->clear();
        avance = fm.horizontalAdvance(texte);
        largeurs->insert(texte, avance);
    }
    const QString t = avance > largeur ? fm.elidedText(texte, Qt::ElideRight, largeur) : texte;
    p.drawText(r, int(alignement | Qt::AlignVCenter) | Qt::TextSingleLine, t);
}

} // namespace

// ----- Records ------------------------------------------------------------------------

void TxLigneFeuille::Vider(int nbColonnes)
{
    *this = TxLigneFeuille();
    // One cell for each column, so that the line can be indexed like the others.
    for (int i = 0; i < nbColonnes; ++i)
        Cellules << QString();
}

// Looks at the cells alone: a line whose formatted text is set but whose cells are empty is still
// empty here.
bool TxLigneFeuille::EstVide() const
{
    for (const QString& c : Cellules)
        if (!Rogner(c).isEmpty())
            return false;
    return true;
}

// Stricter than EstVide: a title without text is empty but not blank, so it still counts as a line
// in use.
bool TxLigneFeuille::EstBlanche() const { return EstVide() && TypeLigne == lfNormale && !NonImprimable && !NonCompris; }

// An index out of range gives an empty text, which spares callers the check.
QString TxLigneFeuille::Cellule(int index) const
{
    return index >= 0 && index < Cellules.size() ? Cellules[index] : QString();
}

TxColonneFeuille ColonneFeuille(const QString& cle, const QString& titre, int largeur, TxTypeColonneFeuille type)
{
    TxColonneFeuille c;
    c.Cle = cle;
    c.Titre = titre;
    c.Largeur = largeur;
    c.TypeColonne = type;
    return c;
}

// ----- Creation -------------------------------------------------------------------------

TZov_Feuille::TZov_Feuille(QWidget* parent) : QWidget(parent), FRendu(std::make_unique<TxRenduRtf>())
{
    // Qt no longer erases the background, so paintEvent has to fill the whole client area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click takes the focus itself (mousePressEvent), so that the editor
    // holding it is not left before the click is handled.
    setFocusPolicy(Qt::TabFocus);
    // Moves are wanted without a button down, for the hovered line and the magnifier.
    setMouseTracking(true);
    FBarreV = new TZov_Barre(this);
    FBarreV->setFixedWidth(TZov_Barre::Epaisseur(PixelsParPouce(this)));
    FBarreV->hide();
    FBarreV->OnChange = [this](QObject*) { BarreChangee(); };
    // The sheet starts with 30 blank lines, without cells as no column is declared yet;
    // DefinirColonnes adds them.
    FLignes.resize(30);
    for (TxLigneFeuille& l : FLignes)
        l.Vider(0);
    // As many entries as lines, with 0 for a height still to be measured.
    FHauteurs.fill(0, 30);
}

TZov_Feuille::~TZov_Feuille() = default;

int TZov_Feuille::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

TxPaletteTexte* TZov_Feuille::Palette()
{
    if (!FPalette) {
        FPalette = new TxPaletteTexte(this);
        FPalette->resize(E(TxPaletteTexte::LargeurDessin()), E(TxPaletteTexte::HauteurDessin()));
    }
    return FPalette;
}

// Asked relative to the sheet, so the answer does not depend on the sheet itself being on screen.
bool TZov_Feuille::PaletteVisible() const { return FPalette && FPalette->isVisibleTo(this); }

// ----- Columns ----------------------------------------------------------------------------

void TZov_Feuille::DefinirColonnes(const QVector<TxColonneFeuille>& colonnes)
{
    // The editor goes first: it belongs to a cell whose column is about to change meaning.
    FermerEditeur();
    FColonnes = colonnes;
    // Numbers are set to the right whatever the caller declared.
    for (TxColonneFeuille& c : FColonnes)
        if (c.TypeColonne == cfNombre)
            c.Droite = true;
    // The reference DispositionStandard returns to for widths and hidden columns, taken before the
    // user changes any.
    FColonnesDeclarees = FColonnes;
    FOrdre.clear();
    for (int i = 0; i < FColonnes.size(); ++i)
        FOrdre << i;
    const int n = int(FColonnes.size());
    // Lines are kept and their cells cut or padded by position, not matched by key: going from
    // five columns to three drops the last two cells.
    for (TxLigneFeuille& l : FLignes) {
        while (l.Cellules.size() > n)
            l.Cellules.removeLast();
        while (l.Cellules.size() < n)
            l.Cellules << QString();
    }
    FLigne = -1;
    FColonne = -1;
    OublierHauteurs();
    MajBarre();
    update();
}

// Case does not count, the first of two equal keys wins, and -1 means none.
int TZov_Feuille::IndexColonne(const QString& cle) const
{
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].Cle.compare(cle, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TZov_Feuille::ColonneTaux() const
{
    if (FGeo.Active)
        return FGeo.Taux;
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].Taux && !FColonnes[i].Cachee)
            return i;
    return -1;
}

// The rightmost column on screen, hence the walk through FOrdre from its end; the declared order
// serves while FOrdre does not match the columns in number.
int TZov_Feuille::DerniereColonneVisible() const
{
    const QVector<int>& ordre = FOrdre.size() == FColonnes.size() ? FOrdre : QVector<int>();
    for (qsizetype i = ordre.size() - 1; i >= 0; --i)
        if (!FColonnes[ordre[i]].Cachee)
            return ordre[i];
    if (ordre.isEmpty())
        for (qsizetype i = FColonnes.size() - 1; i >= 0; --i)
            if (!FColonnes[i].Cachee)
                return int(i);
    return -1;
}

int TZov_Feuille::ColonneTotal() const
{
    if (FGeo.Active)
        return FGeo.Total;
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].Total && !FColonnes[i].Cachee)
            return i;
    // Without a visible column marked as the total, the last one on screen plays the part.
    return DerniereColonneVisible();
}

// The first rich text column wins over a plain text one placed before it. This column alone makes
// a line higher, and it widens on titles, subtotals and discounts.
int TZov_Feuille::ColonneDesignation() const
{
    if (FGeo.Active)
        return FGeo.Designation;
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].TypeColonne == cfTexteRiche)
            return i;
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].TypeColonne == cfTexte)
            return i;
    return -1;
}

bool TZov_Feuille::EstDesignation(int c) const { return c >= 0 && c == ColonneDesignation(); }

QString TZov_Feuille::ColonnesCachees() const
{
    QStringList r;
    for (const TxColonneFeuille& c : FColonnes)
        if (c.Optionnelle && c.Cachee)
            r << c.Cle;
    return r.join(u';');
}

QString TZov_Feuille::ColonnesVisibles() const
{
    QStringList r;
    for (const TxColonneFeuille& c : FColonnes)
        if (c.Optionnelle && !c.Cachee)
            r << c.Cle;
    return r.join(u';');
}

// Heights are forgotten first: the bar counts the visible lines from them, and the editor is
// placed from the result.
void TZov_Feuille::ApresColonnes()
{
    OublierHauteurs();
    MajBarre();
    ReplacerEditeur();
    update();
}

// The list describes the whole state of the optional columns: with A hidden and B shown, asking
// for "B" hides B and shows A again.
void TZov_Feuille::CacherColonnes(const QString& cles)
{
    const QStringList liste = Cles(cles);
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].Optionnelle && FColonnes[i].Cachee != ContientCle(liste, FColonnes[i].Cle))
            MontrerColonne(i, FColonnes[i].Cachee);
    ApresColonnes();
}

void TZov_Feuille::MontrerColonnes(const QString& cles)
{
    const QStringList liste = Cles(cles);
    // The mirror of CacherColonnes: an optional column missing from the list is hidden.
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].Optionnelle && FColonnes[i].Cachee == ContientCle(liste, FColonnes[i].Cle))
            MontrerColonne(i, FColonnes[i].Cachee);
    ApresColonnes();
}

void TZov_Feuille::MontrerColonne(int c, bool visible)
{
    if (!EstColonne(c) || FColonnes[c].Cachee == !visible)
        return;
    // Ends an edit in this column while the column still counts as visible.
    if (!visible && FEnEdition && c == FColonne)
        AbandonnerSaisie();
    FColonnes[c].Cachee = !visible;
    // The current column must not stay on a hidden one.
    if (!visible && c == FColonne)
        FColonne = -1;
    ApresColonnes();
}

// Restores the rule the walks through FOrdre depend on: each column index exactly once. For three
// columns, {0, 2, 2} fails at the second 2 and becomes {0, 1, 2}.
void TZov_Feuille::VerifierOrdre()
{
    bool bon = FOrdre.size() == FColonnes.size();
    if (bon) {
        QVector<bool> vu(FColonnes.size(), false);
        for (int c : FOrdre) {
            if (c < 0 || c >= FColonnes.size() || vu[c]) {
                bon = false;
                break;
            }
            vu[c] = true;
        }
    }
    if (!bon) {
        FOrdre.clear();
        for (int i = 0; i < FColonnes.size(); ++i)
            FOrdre << i;
    }
}

QString TZov_Feuille::OrdreColonnes() const
{
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    QStringList r;
    for (int c : FOrdre)
        r << FColonnes[c].Cle;
    return r.join(u';');
}

void TZov_Feuille::PoserOrdreColonnes(const QString& cles)
{
    // Unknown and repeated keys are passed over. For columns A, B, C, D the text "C;A" first gives
    // C A, then B goes after A and D after C, hence C D A B, and finally A returns to the front: A
    // C D B.
    QVector<int> ordre;
    for (const QString& cle : Cles(cles)) {
        const int c = IndexColonne(cle);
        if (c >= 0 && !ordre.contains(c))
            ordre << c;
    }
    // A column missing from the text follows its declared predecessor.
    for (int c = 0; c < FColonnes.size(); ++c) {
        if (ordre.contains(c))
            continue;
        if (c == 0)
            ordre.prepend(0);
        else
            ordre.insert(ordre.indexOf(c - 1) + 1, c);
    }
    // The first declared column keeps the first place whatever the text says.
    if (!ordre.isEmpty() && ordre.first() != 0) {
        ordre.removeOne(0);
        ordre.prepend(0);
    }
    FOrdre = ordre;
    ApresColonnes();
}

QString TZov_Feuille::LargeursColonnes() const
{
    QStringList r;
    // Columns of automatic width have none to keep and are left out.
    for (const TxColonneFeuille& c : FColonnes)
        if (c.Largeur > 0)
            r << c.Cle + u':' + QString::number(c.Largeur);
    return r.join(u';');
}

void TZov_Feuille::PoserLargeursColonnes(const QString& texte)
{
    for (const QString& element : texte.split(u';')) {
        const qsizetype deuxPoints = element.indexOf(u':');
        // An element without a key before its colon is skipped, and the others still apply.
        if (deuxPoints < 1)
            continue;
        const int c = IndexColonne(Rogner(element.left(deuxPoints)));
        bool ok = false;
        const int largeur = Rogner(element.mid(deuxPoints + 1)).toInt(&ok);
        // An automatic column stays automatic even when the text gives it a width.
        if (c >= 0 && ok && FColonnes[c].Largeur > 0 && largeur >= LargeurMinTexte)
            FColonnes[c].Largeur = largeur;
    }
    ApresColonnes();
}

void TZov_Feuille::DispositionStandard()
{
    FermerEditeur();
    for (int i = 0; i < FColonnes.size() && i < FColonnesDeclarees.size(); ++i) {
        FColonnes[i].Largeur = FColonnesDeclarees[i].Largeur;
        FColonnes[i].Cachee = FColonnesDeclarees[i].Cachee;
    }
    // Restoring the declared state may have hidden the current column.
    if (EstColonne(FColonne) && FColonnes[FColonne].Cachee)
        FColonne = -1;
    // An empty text rebuilds the declared order, and the call refreshes heights, bar and editor as
    // well.
    PoserOrdreColonnes(QString());
}

bool TZov_Feuille::EstColonneInterdite(int c) const
{
    if (FColonnesInterdites.isEmpty() || !EstColonne(c))
        return false;
    // Semicolons around the list and around each key make whole keys match: REF is not found
    // inside REFERENCE.
    const QString liste = u';' + FColonnesInterdites.toUpper() + u';';
    const QString& groupe = FColonnes[c].Groupe;
    for (int i = 0; i < FColonnes.size(); ++i) {
        // One forbidden key covers its whole group, since the menu shows and hides a group as one.
        if (i != c && (groupe.isEmpty() || FColonnes[i].Groupe.compare(groupe, Qt::CaseInsensitive) != 0))
            continue;
        if (liste.contains(u';' + FColonnes[i].Cle.toUpper() + u';'))
            return true;
    }
    return false;
}

QVector<TxCodeLibelle> TZov_Feuille::ElementsDeCellule(int ligne, int c) const
{
    if (!EstColonne(c))
        return {};
    // The handler may answer with other choices for this very cell; without one, the column's own
    // list serves.
    if (OnElementsCellule)
        return OnElementsCellule(const_cast<TZov_Feuille*>(this), ligne, c, FColonnes[c].Elements);
    return FColonnes[c].Elements;
}

// ----- Column menu -------------------------------------------------------------------------

bool TZov_Feuille::ConstruireMenuColonnes()
{
    if (!FMenuColonnes)
        FMenuColonnes = new QMenu(this);
    FMenuColonnes->clear();
    // Clearing removes the entries but not the submenus, which are children of the menu and would
    // pile up at each opening.
    qDeleteAll(FMenuColonnes->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    QVector<QMenu*> rubriques;
    bool colonne = false;
    for (int c = 0; c < FColonnes.size(); ++c) {
        const TxColonneFeuille& col = FColonnes[c];
        if (!col.Optionnelle)
            continue;
        // A group has one entry, made for its first optional column; the following ones are passed
        // over.
        bool dejaVu = false;
        if (!col.Groupe.isEmpty())
            for (int a = 0; a < c && !dejaVu; ++a)
                dejaVu = FColonnes[a].Optionnelle && FColonnes[a].Groupe.compare(col.Groupe, Qt::CaseInsensitive) == 0;
        if (dejaVu)
            continue;
        QString titre = col.Groupe.isEmpty() ? col.Titre : col.TitreGroupe;
        // A forbidden column stays listed, greyed and unticked, with the reason added to its
        // title.
        const bool interdite = EstColonneInterdite(c);
        if (interdite)
            titre += u' ' + Traduire(QStringLiteral("(caché pour vous)"));
        QMenu* cible = FMenuColonnes;
        if (!col.Rubrique.isEmpty()) {
            // The submenu is looked up by title among those already made, and created at the first
            // column that needs it.
            cible = nullptr;
            for (QMenu* m : rubriques)
                if (m->title().compare(col.Rubrique, Qt::CaseInsensitive) == 0)
                    cible = m;
            if (!cible) {
                cible = new QMenu(col.Rubrique, FMenuColonnes);
                rubriques << cible;
            }
        }
        QAction* a = cible->addAction(titre);
        a->setCheckable(true);
        a->setChecked(!interdite && !col.Cachee);
        a->setEnabled(!interdite);
        a->setData(c);
        connect(a, &QAction::triggered, this, [this, c] { ClicColonneMenu(c); });
        colonne = true;
    }
    for (QMenu* m : rubriques) {
        FMenuColonnes->addMenu(m);
        // A third of the entries, rounded up: 6 give 2 and 7 give 3.
        RepartirMenuEnColonnes(m, (int(m->actions().size()) + 2) / 3);
    }
    if (OnDisposition && !FDispositions.isEmpty()) {
        if (colonne)
            FMenuColonnes->addSeparator();
        QMenu* dispositions = new QMenu(Traduire(QStringLiteral("Disposition des colonnes")), FMenuColonnes);
        FMenuColonnes->addMenu(dispositions);
        for (const QString& nom : FDispositions)
            connect(dispositions->addAction(nom), &QAction::triggered, this,
                    [this, nom] { if (OnDisposition) OnDisposition(this, adChoisir, nom); });
        dispositions->addSeparator();
        connect(dispositions->addAction(Traduire(QStringLiteral("Enregistrer la disposition sous…"))),
                &QAction::triggered, this, [this] { if (OnDisposition) OnDisposition(this, adEnregistrer, QString()); });
        // The first layout is not offered for removal, so the submenu needs at least two.
        if (FDispositions.size() >= 2) {
            QMenu* supprimer = new QMenu(Traduire(QStringLiteral("Supprimer")), dispositions);
            dispositions->addMenu(supprimer);
            for (int i = 1; i < FDispositions.size(); ++i) {
                const QString nom = FDispositions[i];
                connect(supprimer->addAction(nom), &QAction::triggered, this,
                        [this, nom] { if (OnDisposition) OnDisposition(this, adSupprimer, nom); });
            }
        }
    }
    // False for an empty menu, which OuvrirMenuColonnes then does not open.
    return !FMenuColonnes->actions().isEmpty();
}

QMenu* TZov_Feuille::MenuDesColonnes()
{
    ConstruireMenuColonnes();
    return FMenuColonnes;
}

void TZov_Feuille::OuvrirMenuColonnes(int x, int y)
{
    if (!ConstruireMenuColonnes())
        return;
    const QPoint ecran = mapToGlobal(QPoint(x, y));
    OuvrirMenu(FMenuColonnes, ecran.x(), ecran.y());
}

void TZov_Feuille::ClicColonneMenu(int c)
{
    if (!EstColonne(c) || !FColonnes[c].Optionnelle)
        return;
    QuitterSaisie();
    // Worked out once from the clicked column and applied to its whole group, so a group in mixed
    // states comes out uniform.
    const bool cachee = !FColonnes[c].Cachee;
    const QString groupe = FColonnes[c].Groupe;
    for (int i = 0; i < FColonnes.size(); ++i)
        if (i == c
            || (!groupe.isEmpty() && FColonnes[i].Optionnelle
                && FColonnes[i].Groupe.compare(groupe, Qt::CaseInsensitive) == 0)) {
            FColonnes[i].Cachee = cachee;
            if (cachee && i == FColonne)
                FColonne = -1;
        }
    ApresColonnes();
    // Raised for a choice made in the menu; CacherColonnes, MontrerColonnes and MontrerColonne
    // change the same state without it.
    if (OnColonnesChangees)
        OnColonnesChangees(this);
}

// ----- Lines ----------------------------------------------------------------------------------

TxLigneFeuille TZov_Feuille::LigneVide() const
{
    TxLigneFeuille l;
    l.Vider(int(FColonnes.size()));
    return l;
}

void TZov_Feuille::PoserLignes(const QVector<TxLigneFeuille>& lignes)
{
    FermerEditeur();
    EffacerSelection();
    const int n = int(FColonnes.size());
    // Five blank lines after the content and 30 lines at least: 10 lines give 30, 40 give 45.
    const int total = std::max(int(lignes.size()) + 5, 30);
    FLignes.clear();
    FLignes.reserve(total);
    for (const TxLigneFeuille& l : lignes) {
        TxLigneFeuille copie = l;
        // Each line is fitted to the columns, since the sheet indexes its cells by column.
        while (copie.Cellules.size() > n)
            copie.Cellules.removeLast();
        while (copie.Cellules.size() < n)
            copie.Cellules << QString();
        FLignes << copie;
    }
    while (FLignes.size() < total)
        FLignes << LigneVide();
    // The cache must have one entry for each line, and the heights of the former content are void.
    FHauteurs.fill(0, total);
    FLigne = -1;
    FColonne = -1;
    FColonneFleche = -1;
    FPremiereLigne = 0;
    // Deleted lines of the former content do not come back into this one.
    FAnnuleLignes.clear();
    FAnnuleIndex = -1;
    MajBarre();
    update();
}

// A copy: changing it does not change the sheet. Out of range, a blank line with the right number
// of cells.
TxLigneFeuille TZov_Feuille::Lignes(int index) const { return EstLigne(index) ? FLignes[index] : LigneVide(); }

// For a change held within one line: the other heights stay cached. The index must already have
// been checked. The bar follows because a new height changes how many lines fit.
void TZov_Feuille::LigneChangeeSeule(int ligne)
{
    FHauteurs[ligne] = 0;
    MajBarre();
    update();
}

void TZov_Feuille::RemplacerLigne(int index, const TxLigneFeuille& ligne)
{
    if (!EstLigne(index))
        return;
    // The editor may hold the text of the line being replaced.
    FermerEditeur();
    TxLigneFeuille copie = ligne;
    const int n = int(FColonnes.size());
    while (copie.Cellules.size() > n)
        copie.Cellules.removeLast();
    while (copie.Cellules.size() < n)
        copie.Cellules << QString();
    FLignes[index] = copie;
    LigneChangeeSeule(index);
}

void TZov_Feuille::PoserCellule(int ligne, int c, const QString& valeur)
{
    if (!EstLigne(ligne) || c < 0 || c >= FLignes[ligne].Cellules.size())
        return;
    FLignes[ligne].Cellules[c] = valeur;
    // Formatted text takes precedence when the line is measured and drawn, so it has to go or the
    // old content would stay on screen.
    if (EstDesignation(c))
        FLignes[ligne].Rtf.clear();
    // An editor open on this very cell receives the value too; otherwise it would still show the
    // former one.
    if (FEnEdition && ligne == FLigne && c == FColonne)
        Pendant(FEnMajTexte, [&] {
            switch (EditeurCourant()) {
            case 1: FEdit->setText(valeur); break;
            case 2: FRich->setPlainText(valeur); break;
            case 3: FListe->SetValeur(valeur); break;
            default: break;
            }
        });
    LigneChangeeSeule(ligne);
}

void TZov_Feuille::PoserRtf(int ligne, const QString& rtf)
{
    if (!EstLigne(ligne))
        return;
    // The cell's plain text is not derived from it: EstVide goes on reading the cells, so the
    // caller sets both.
    FLignes[ligne].Rtf = rtf;
    LigneChangeeSeule(ligne);
}

void TZov_Feuille::PoserDonnee(int ligne, int64_t valeur)
{
    // Not drawn, hence no refresh.
    if (EstLigne(ligne))
        FLignes[ligne].Donnee = valeur;
}

void TZov_Feuille::PoserType(int ligne, TxTypeLigneFeuille type)
{
    if (!EstLigne(ligne))
        return;
    // The type changes the height as well: a title is measured in bold and runs to the right edge.
    FLignes[ligne].TypeLigne = type;
    LigneChangeeSeule(ligne);
}

void TZov_Feuille::PoserNonImprimable(int ligne, bool valeur)
{
    if (!EstLigne(ligne))
        return;
    // Changes colours and strokes but no size, so a repaint is enough.
    FLignes[ligne].NonImprimable = valeur;
    update();
}

void TZov_Feuille::PoserNonCompris(int ligne, bool valeur)
{
    if (!EstLigne(ligne))
        return;
    FLignes[ligne].NonCompris = valeur;
    update();
}

void TZov_Feuille::PoserNiveau(int ligne, int niveau)
{
    if (!EstLigne(ligne))
        return;
    // A negative level counts as 0, a line that hangs from no other.
    niveau = std::max(0, niveau);
    if (FLignes[ligne].Niveau == niveau)
        return;
    FLignes[ligne].Niveau = niveau;
    update();
}

QString TZov_Feuille::Cellule(int ligne, int c) const { return EstLigne(ligne) ? FLignes[ligne].Cellule(c) : QString(); }

// Blank lines at the end do not count, those between two filled ones do; -1 when the whole sheet
// is blank.
int TZov_Feuille::DerniereLigneUtile() const
{
    for (qsizetype i = FLignes.size() - 1; i >= 0; --i)
        if (!FLignes[i].EstBlanche())
            return int(i);
    return -1;
}

void TZov_Feuille::Rafraichir()
{
    OublierHauteurs();
    MajBarre();
    ReplacerEditeur();
    update();
}

// ----- Current cell, selection, messages ------------------------------------------------

int TZov_Feuille::SelectionDebut() const { return FSelDebut < 0 ? -1 : std::min(FSelDebut, FSelFin); }
// The selection may have been made upwards, so its ends are put in order when read.
int TZov_Feuille::SelectionFin() const { return FSelDebut < 0 ? -1 : std::max(FSelDebut, FSelFin); }

void TZov_Feuille::PoserCourante(int ligne, int c)
{
    FLigne = EstLigne(ligne) ? ligne : -1;
    // A column is kept only with a valid line, and only when it is visible.
    FColonne = FLigne >= 0 && EstColonne(c) && !FColonnes[c].Cachee ? c : -1;
    update();
}

void TZov_Feuille::SelectionnerLignes(int debut, int fin)
{
    if (!EstLigne(debut) || !EstLigne(fin)) {
        EffacerSelection();
        return;
    }
    QuitterSaisie();
    FSelAncre = debut;
    PoserSelection(debut, fin);
    // A selection of whole lines has no current cell.
    FColonne = -1;
    ChangerLigneCourante(fin);
    update();
}

void TZov_Feuille::EffacerSelection()
{
    if (FSelDebut < 0 && FSelAncre < 0)
        return;
    FSelDebut = FSelFin = FSelAncre = -1;
    update();
}

void TZov_Feuille::SetLectureSeule(bool v)
{
    if (v == FLectureSeule)
        return;
    FLectureSeule = v;
    // An open editor must not outlive the right to type.
    if (v)
        FermerEditeur();
    update();
}

void TZov_Feuille::Dire(const QString& texte, bool alerte)
{
    if (texte == FMessage && alerte == FMessageAlerte)
        return;
    FMessage = texte;
    FMessageAlerte = alerte;
    // The message takes its band from the bottom of the sheet, so fewer lines may fit.
    MajBarre();
    update();
}

void TZov_Feuille::PoserInfoLigne(const QString& texte)
{
    if (texte == FInfoLigne)
        return;
    FInfoLigne = texte;
    MajBarre();
    update();
}

QString TZov_Feuille::TexteDeRtf(const QString& rtf) { return FRendu->TexteDe(rtf); }

bool TZov_Feuille::ConfirmerSuppression(int debut, int fin) const
{
    if (!FDemanderAvantSuppression)
        return true;
    // Blank lines go without a question; one filled line in the range is enough to ask. Lines are
    // shown from 1: indexes 2 to 4 read « 3 à 5 ».
    int pleines = 0;
    for (int l = std::min(debut, fin); l <= std::max(debut, fin); ++l)
        if (EstLigne(l) && !FLignes[l].EstBlanche())
            ++pleines;
    if (pleines == 0)
        return true;
    return Confirmer(Format(Traduire(QStringLiteral("Supprimer les lignes %d à %d ?")), {debut + 1, fin + 1}), {},
                     TxGenreBouton::gbDanger);
}

// ----- Geometry ---------------------------------------------------------------------------------

int TZov_Feuille::HauteurEnTete() const { return E(HauteurEnTete96); }
int TZov_Feuille::LargeurFlanc() const { return E(LargeurFlanc96); }
int TZov_Feuille::HauteurOrdinaire() const { return E(HauteurOrdinaire96); }
int TZov_Feuille::HauteurMessage() const
{
    // Without a message or an information line, the band gives its height back to the lines.
    return FMessage.isEmpty() && FInfoLigne.isEmpty() ? 0 : E(HauteurMessage96);
}
// Asked relative to the sheet, so that the bar is deducted even while the sheet itself is not on
// screen yet.
int TZov_Feuille::LargeurClient() const { return width() - (FBarreV->isVisibleTo(this) ? FBarreV->width() : 0); }
int TZov_Feuille::BasUtile() const { return height() - HauteurMessage(); }

int TZov_Feuille::LargeurColonne(int c) const
{
    // During a paint the frozen width is given; a hidden column is 0 wide, which lets the walks
    // over the columns pass it without a test.
    if (FGeo.Active)
        return EstColonne(c) ? FGeo.L[c] : 0;
    if (!EstColonne(c) || FColonnes[c].Cachee)
        return 0;
    return FColonnes[c].Largeur < 1 ? LargeurAutomatique() : E(FColonnes[c].Largeur);
}

// What the fixed columns leave is shared equally. At 96 dpi, 800 of client less 28 of margin and
// 300 of fixed columns leaves 472, so two automatic columns take 236 each.
int TZov_Feuille::LargeurAutomatique() const
{
    int fixe = LargeurFlanc(), n = 0;
    for (const TxColonneFeuille& c : FColonnes) {
        if (c.Cachee)
            continue;
        if (c.Largeur < 1)
            ++n;
        else
            fixe += E(c.Largeur);
    }
    if (n == 0)
        return 0;
    // Below the minimum the columns run past the right edge rather than vanish.
    return std::max((LargeurClient() - fixe) / n, E(LargeurAutoMin96));
}

int TZov_Feuille::XColonne(int c) const
{
    if (FGeo.Active && EstColonne(c))
        return FGeo.X[c];
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    // The widths of the columns shown before this one are added up, following the order on screen.
    int x = LargeurFlanc();
    for (int o : FOrdre) {
        if (o == c)
            break;
        x += LargeurColonne(o);
    }
    return x;
}

// Takes a place on screen, not a column index; a place equal to the number of columns gives the
// right edge of the last.
int TZov_Feuille::XDuRang(int rang) const
{
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    int x = LargeurFlanc();
    for (int i = 0; i < rang && i < FOrdre.size(); ++i)
        x += LargeurColonne(FOrdre[i]);
    return x;
}

int TZov_Feuille::RangAffiche(int c) const
{
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    return int(FOrdre.indexOf(c));
}

int TZov_Feuille::HauteurLigne(int ligne)
{
    if (!EstLigne(ligne))
        return HauteurOrdinaire();
    // A cache of the wrong size is started afresh rather than read out of range.
    if (FHauteurs.size() != FLignes.size())
        FHauteurs.fill(0, FLignes.size());
    // Measured at first need, so long sheets pay for the lines actually reached.
    if (FHauteurs[ligne] == 0)
        FHauteurs[ligne] = CalculerHauteur(ligne);
    return FHauteurs[ligne];
}

int TZov_Feuille::CalculerHauteur(int ligne)
{
    const int base = HauteurOrdinaire();
    const int d = ColonneDesignation();
    if (!EstLigne(ligne) || d < 0)
        return base;
    // The width comes from the column geometry, which is why any change of width has to forget the
    // heights.
    const int w = LargeurPourTexte(ligne, d);
    if (w <= 0)
        return base;
    const TxLigneFeuille& l = FLignes[ligne];
    int h = 0;
    if (EstRtf(l.Rtf)) {
        h = FRendu->HauteurFormatee(l.Rtf, w, PixelsParPouce(this));
    } else {
        const QString texte = l.Cellule(d);
        if (texte.isEmpty())
            return base;
        // Titles are drawn in bold, so they are measured in bold, or their last words could wrap
        // onto a line with no room.
        const QFontMetrics fm(PolicePour(Polices().Nom, Polices().Taille, l.TypeLigne == lfTitre, PixelsParPouce(this)));
        h = fm.boundingRect(QRect(0, 0, w, TxRenduRtf::HauteurMax), Qt::TextWordWrap, texte).height();
    }
    if (h <= 0)
        return base;
    // The margin counts above and below, as PeindreCellule takes it off again: at 96 dpi a text 40
    // high makes a line of 48.
    return std::max(base, h + 2 * E(Marge96));
}

void TZov_Feuille::OublierHauteurs() { FHauteurs.fill(0, FLignes.size()); }

int TZov_Feuille::HautDeLigne(int ligne)
{
    // Counted from the first visible line, which sits just under the header; a line above it gets
    // a smaller, often negative, position.
    int y = HauteurEnTete();
    if (ligne >= FPremiereLigne) {
        for (int l = FPremiereLigne; l < ligne; ++l)
            y += HauteurLigne(l);
    } else {
        for (int l = ligne; l < FPremiereLigne; ++l)
            y -= HauteurLigne(l);
    }
    return y;
}

QRect TZov_Feuille::RectDeLigne(int ligne) { return QRect(0, HautDeLigne(ligne), LargeurClient(), HauteurLigne(ligne)); }

int TZov_Feuille::DroiteDeCellule(int ligne, int c) const
{
    const int x = XColonne(c);
    const int droite = x + LargeurColonne(c);
    // On a title, subtotal or discount the text runs over its neighbours; any other cell ends with
    // its column.
    if (!EstSpeciale(ligne) || !EstDesignation(c))
        return droite;
    const TxTypeLigneFeuille type = FLignes[ligne].TypeLigne;
    if (type == lfTitre)
        return LargeurClient();
    // A discount stops before its rate, when that column lies to the right; failing that, before
    // the total like a subtotal.
    if (type == lfRemise) {
        const int taux = ColonneTaux();
        if (taux >= 0 && XColonne(taux) > x)
            return XColonne(taux);
    }
    const int total = ColonneTotal();
    if (total >= 0 && XColonne(total) > x)
        return XColonne(total);
    return LargeurClient();
}

QRect TZov_Feuille::RectDeCellule(int ligne, int c)
{
    const int haut = HautDeLigne(ligne);
    const int x = XColonne(c);
    return Bords(x, haut, DroiteDeCellule(ligne, c), haut + HauteurLigne(ligne));
}

int TZov_Feuille::LargeurPourTexte(int ligne, int c)
{
    if (!EstColonne(c))
        return 0;
    // May come out at 0 or below in a narrow column: CalculerHauteur and RectEditeur both guard
    // against it.
    int w = (EstSpeciale(ligne) && EstDesignation(c)) ? DroiteDeCellule(ligne, c) - XColonne(c) : LargeurColonne(c);
    w -= 2 * E(Marge96);
    if (FColonnes[c].Recherche)
        w -= E(24);
    return w;
}

QRect TZov_Feuille::RectLoupe(int ligne, int c)
{
    const QRect r = RectDeCellule(ligne, c);
    const int droite = r.left() + r.width();
    // The same rectangle as PeindreCellule draws: change both together, or clicks miss the
    // magnifier on screen.
    return Bords(droite - E(24), r.top(), droite - E(6), r.top() + E(24));
}

QRect TZov_Feuille::RectDuFlanc(int ligne)
{
    const int haut = HautDeLigne(ligne) + E(3);
    return QRect(E(5), haut, E(18), E(18));
}

int TZov_Feuille::LigneSous(int y)
{
    // The header and the message band belong to no line.
    if (y < HauteurEnTete() || y >= BasUtile())
        return -1;
    int haut = HauteurEnTete();
    for (int l = FPremiereLigne; l < FLignes.size() && haut < height(); ++l) {
        const int h = HauteurLigne(l);
        if (y < haut + h)
            return l;
        haut += h;
    }
    return -1;
}

int TZov_Feuille::ColonneSous(int x) const
{
    if (x < LargeurFlanc())
        return -1;
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    int g = LargeurFlanc();
    for (int c : FOrdre) {
        const int w = LargeurColonne(c);
        // A hidden column has no width, so no position falls in it.
        if (x >= g && x < g + w)
            return c;
        g += w;
    }
    return -1;
}

bool TZov_Feuille::DansFlanc(int x) const { return x >= 0 && x < LargeurFlanc(); }

bool TZov_Feuille::SurLoupe(int x, int y, int& ligne, int& c)
{
    // Both indexes are filled in even when the answer is false.
    ligne = LigneSous(y);
    c = ColonneSous(x);
    if (ligne < 0 || c < 0 || !FColonnes[c].Recherche || !CelluleModifiable(ligne, c))
        return false;
    return RectLoupe(ligne, c).contains(x, y);
}

int TZov_Feuille::BordSous(int x) const
{
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    int g = LargeurFlanc();
    for (int i = 0; i < FOrdre.size(); ++i) {
        const int c = FOrdre[i];
        const int w = LargeurColonne(c);
        g += w;
        // A hidden column has no edge to take, and the last column on screen offers none.
        if (w == 0 || i == FOrdre.size() - 1)
            continue;
        if (std::abs(g - x) <= E(Prise96))
            return c;
    }
    return -1;
}

// Chooses which column a dragged edge resizes, so that the edge follows the mouse although the
// automatic column absorbs the difference. With A fixed, D automatic and P fixed, the edge between
// A and D resizes A, while the edge between D and P resizes P in reverse: moving left widens it.
bool TZov_Feuille::CibleRedimension(int x, int& c, bool& inverse) const
{
    c = -1;
    inverse = false;
    const int b = BordSous(x);
    if (b < 0)
        return false;
    const int rangB = RangAffiche(b);
    int n = -1;
    for (int i = rangB + 1; i < FOrdre.size() && n < 0; ++i)
        if (LargeurColonne(FOrdre[i]) > 0)
            n = FOrdre[i];
    if (n < 0)
        return false;
    int a = -1;
    for (int i = 0; i < FColonnes.size() && a < 0; ++i)
        if (!FColonnes[i].Cachee && FColonnes[i].Largeur == 0)
            a = i;
    // Without an automatic column, or with it to the right of the edge, the column on the left
    // simply grows.
    if (a < 0 || RangAffiche(a) > rangB) {
        c = b;
    } else {
        c = n;
        inverse = true;
    }
    // The column chosen may itself be automatic, and then has no width to change.
    return FColonnes[c].Largeur > 0;
}

int TZov_Feuille::RangSous(int x) const
{
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    int g = LargeurFlanc();
    for (int i = 0; i < FOrdre.size(); ++i) {
        const int w = LargeurColonne(FOrdre[i]);
        if (w == 0)
            continue;
        // The middle of each column decides. At 96 dpi, with a first column 100 wide starting at
        // 28, x = 70 falls before it and x = 90 after it.
        if (g + w / 2 > x)
            return i;
        g += w;
    }
    return int(FOrdre.size());
}

int TZov_Feuille::DerniereLigneVisible()
{
    const int bas = BasUtile();
    // The last line counts even when partly cut, and the first visible line is returned at the
    // least.
    int y = HauteurEnTete(), derniere = FPremiereLigne;
    for (int l = FPremiereLigne; l < FLignes.size() && y < bas; ++l) {
        derniere = l;
        y += HauteurLigne(l);
    }
    return derniere;
}

void TZov_Feuille::RendreVisible(int ligne)
{
    if (!EstLigne(ligne))
        return;
    if (ligne < FPremiereLigne)
        FPremiereLigne = ligne;
    else
        while (FPremiereLigne < ligne && HautDeLigne(ligne) + HauteurLigne(ligne) > BasUtile())
            ++FPremiereLigne;
    MajBarre();
    update();
}

void TZov_Feuille::MajBarre()
{
    // Before the widget is created its size is not settled; showEvent comes back here.
    if (!testAttribute(Qt::WA_WState_Created))
        return;
    // Lines may have been removed since the last call.
    FPremiereLigne = std::clamp(FPremiereLigne, 0, std::max(NbLignes() - 1, 0));
    const bool besoin =
        FBarreV->Regler(NbLignes(), DerniereLigneVisible() - FPremiereLigne + 1, FPremiereLigne);
    FBarreV->setGeometry(width() - FBarreV->width(), 0, FBarreV->width(), height());
    if (FBarreV->isVisibleTo(this) != besoin) {
        FBarreV->setVisible(besoin);
        // The bar takes its width from the automatic columns, so texts wrap differently and every
        // height has to be measured again.
        OublierHauteurs();
        update();
    }
}

void TZov_Feuille::BarreChangee()
{
    // The bar already stands at this position, so it is not set again; the editor has to follow
    // its cell.
    FPremiereLigne = FBarreV->Position();
    ReplacerEditeur();
    update();
}

QRect TZov_Feuille::RectEditeur(int ligne, int c)
{
    if (!EstLigne(ligne) || !EstColonne(c))
        return {};
    QRect r = RectDeCellule(ligne, c);
    const int w = std::max(LargeurPourTexte(ligne, c), 0);
    // A cell scrolled out of view sends its editor far off rather than hiding it, since a hidden
    // widget loses the keyboard focus.
    if (r.top() + r.height() <= HauteurEnTete() || r.top() >= BasUtile())
        r.translate(0, -30000);
    // A list takes the cell's width and a single line of height, however high the line is.
    if (FColonnes[c].TypeColonne == cfListe)
        return QRect(r.left() + E(1), r.top() + 1, r.width() - E(6), HauteurOrdinaire() - 2);
    // The editor covers the whole wrapped text, and never less than one ordinary line without its
    // margins.
    if (EstDesignation(c))
        return QRect(r.left() + E(4), r.top() + E(4), w,
                     std::max(r.height() - E(8), HauteurOrdinaire() - E(8)));
    return QRect(r.left() + E(4), r.top() + 2, w, HauteurOrdinaire() - 4);
}

void TZov_Feuille::resizeEvent(QResizeEvent*)
{
    // A new width may wrap the texts differently, so the heights go before the bar and the editor
    // are placed.
    OublierHauteurs();
    MajBarre();
    ReplacerEditeur();
    update();
}

void TZov_Feuille::showEvent(QShowEvent*) { MajBarre(); }

// ----- Editability ------------------------------------------------------------------------------

bool TZov_Feuille::CelluleModifiable(int ligne, int c) const
{
    if (FLectureSeule || !EstColonne(c) || FColonnes[c].TypeColonne == cfFige || FColonnes[c].Cachee)
        return false;
    // Without a valid line the question bears on the column alone.
    if (!EstLigne(ligne))
        return true;
    switch (FLignes[ligne].TypeLigne) {
    // A discount takes its wording and its rate; its amount is displayed, not typed.
    case lfRemise: return EstDesignation(c) || c == ColonneTaux();
    // A title its owner freezes (a vehicle's, named by the document) takes no typing.
    case lfTitre:
    case lfSousTotal:
        return EstDesignation(c) && !(OnCelluleFigee && OnCelluleFigee(const_cast<TZov_Feuille*>(this), ligne, c));
    default: return !(OnCelluleFigee && OnCelluleFigee(const_cast<TZov_Feuille*>(this), ligne, c));
    }
}

int TZov_Feuille::PremiereColonneModifiable(int ligne) const
{
    const_cast<TZov_Feuille*>(this)->VerifierOrdre();
    // In the order on screen, which is also how the two methods below move from cell to cell.
    for (int c : FOrdre)
        if (CelluleModifiable(ligne, c))
            return c;
    return -1;
}

int TZov_Feuille::ColonneModifiableSuivante(int ligne, int c) const
{
    const int rang = RangAffiche(c);
    // A column that is not found has rank -1 and the search starts from the first; the method
    // below starts from the last in that case.
    for (qsizetype i = rang < 0 ? 0 : rang + 1; i < FOrdre.size(); ++i)
        if (CelluleModifiable(ligne, FOrdre[i]))
            return FOrdre[i];
    return -1;
}

int TZov_Feuille::ColonneModifiablePrecedente(int ligne, int c) const
{
    const int rang = RangAffiche(c);
    for (qsizetype i = rang < 0 ? FOrdre.size() - 1 : rang - 1; i >= 0; --i)
        if (CelluleModifiable(ligne, FOrdre[i]))
            return FOrdre[i];
    return -1;
}

// ----- Displayed text -----------------------------------------------------------------------------

QString TZov_Feuille::LibelleDeListe(int c, const QString& texte) const
{
    // Case and surrounding blanks do not count; an unknown code, or one without a label, shows as
    // it is.
    for (const TxCodeLibelle& e : FColonnes[c].Elements)
        if (e.Code.compare(Rogner(texte), Qt::CaseInsensitive) == 0)
            return e.Libelle.isEmpty() ? texte : e.Libelle;
    return texte;
}

QString TZov_Feuille::TexteAffiche(int ligne, int c) const
{
    if (!EstLigne(ligne) || !EstColonne(c))
        return {};
    const TxLigneFeuille& l = FLignes[ligne];
    // Values that are not typed come from the owner, asked at each display; without a handler they
    // are empty.
    auto fige = [&] { return OnTexteFige ? OnTexteFige(const_cast<TZov_Feuille*>(this), ligne, c) : QString(); };
    switch (l.TypeLigne) {
    case lfTitre: return EstDesignation(c) ? l.Cellule(c) : QString();
    case lfSousTotal:
        // A subtotal left without wording shows a default one, which is not written into the cell.
        if (EstDesignation(c))
            return Rogner(l.Cellule(c)).isEmpty() ? Traduire(QStringLiteral("Sous-total")) : l.Cellule(c);
        return c == ColonneTotal() ? fige() : QString();
    case lfRemise:
        if (EstDesignation(c))
            return Rogner(l.Cellule(c)).isEmpty() ? Traduire(QStringLiteral("Remise")) : l.Cellule(c);
        if (c == ColonneTaux())
            return l.Cellule(c);
        return c == ColonneTotal() ? fige() : QString();
    default: break;
    }
    switch (FColonnes[c].TypeColonne) {
    case cfFige:
        // A line with nothing typed shows no computed value.
        if (l.EstVide())
            return {};
        // Tested before the owner is asked: a line not included shows its mark in place of the
        // amount.
        if (l.NonCompris && c == ColonneTotal())
            return Traduire(QStringLiteral("nc"));
        return fige();
    case cfListe:
        // The cell keeps the code; the label exists on display alone.
        return Rogner(l.Cellule(c)).isEmpty() ? l.Cellule(c) : LibelleDeListe(c, l.Cellule(c));
    default: return l.Cellule(c);
    }
}

// ----- Painting -------------------------------------------------------------------------------------

void TZov_Feuille::paintEvent(QPaintEvent*)
{
    ++FNbPeintures;
    const int dpi = PixelsParPouce(this);
    // Fonts are rebuilt only when the family, a size or the resolution has changed.
    const QString cle = QStringLiteral("%1|%2|%3|%4").arg(Polices().Nom).arg(Polices().Taille).arg(Polices().TaillePetite).arg(dpi);
    if (cle != FClePolices) {
        FPolice = PolicePour(Polices().Nom, Polices().Taille, false, dpi);
        FPoliceGras = PolicePour(Polices().Nom, Polices().Taille, true, dpi);
        FPolicePetite = PolicePour(Polices().Nom, Polices().TaillePetite, false, dpi);
        FPolicePetiteGras = PolicePour(Polices().Nom, Polices().TaillePetite, true, dpi);
        FPoliceNumero = PolicePour(Polices().Nom, Polices().TaillePetite - 1, false, dpi);
        FClePolices = cle;
        // Widths measured with the former fonts would cut or align texts wrongly.
        for (QHash<QString, int>& l : FLargeurs)
            l.clear();
    }
    // The order must be sound before the geometry is frozen from it.
    VerifierOrdre();
    FGeo = TxGeometriePeinture();
    FGeo.Designation = ColonneDesignation();
    FGeo.Total = ColonneTotal();
    FGeo.Taux = ColonneTaux();
    for (int c = 0; c < FColonnes.size(); ++c) {
        FGeo.X << XColonne(c);
        FGeo.L << LargeurColonne(c);
    }
    // Raised after the loop: until then the accessors compute real values, from here on they read
    // these tables, which spares each cell a walk over the columns.
    FGeo.Active = true;
    // Lowers the flag however the paint ends, so that no later call reads geometry gone stale.
    struct TxFinPeinture {
        TxGeometriePeinture& Geo;
        ~TxFinPeinture() { Geo.Active = false; }
    } fin{FGeo};
    QPainter p(this);
    const QRect client(0, 0, LargeurClient(), height());
    RemplirRect(p, client, Couleurs().Surface);
    // The order counts: the header and the message are laid over the lines, and the border comes
    // last over them all.
    PeindreLignes(p);
    PeindreEnTete(p);
    PeindreMessage(p);
    TracerArrondi(p, client, 0, Couleurs().Bordure, 1);
}

void TZov_Feuille::PeindreEnTete(QPainter& p)
{
    const int h = HauteurEnTete(), largeur = LargeurClient();
    RemplirRect(p, QRect(0, 0, largeur, h), SurfaceAlternee());
    TracerLigne(p, 0, h - 1, largeur, h - 1, Couleurs().Bordure);
    p.setFont(FPolicePetite);
    p.setPen(VersQColor(TexteSecondaire()));
    p.drawText(QRect(0, 0, LargeurFlanc(), h), int(Qt::AlignCenter) | Qt::TextSingleLine, Traduire(QStringLiteral("N°")));
    VerifierOrdre();
    for (int c : FOrdre) {
        const int w = LargeurColonne(c);
        if (w <= 0)
            continue;
        const int gauche = XColonne(c), droite = gauche + w;
        // Columns come from left to right, so the first one past the edge ends the loop.
        if (gauche >= largeur)
            break;
        if (FGlisseActif && c == FGlisse)
            RemplirRect(p, Bords(gauche, 0, droite, h - 1), AccentClair());
        TexteUneLigne(p, FColonnes[c].Titre, Bords(gauche + E(4), 0, droite - E(6), h),
                      FColonnes[c].Droite ? Qt::AlignRight : Qt::AlignLeft);
        TracerLigne(p, droite - 1, E(8), droite - 1, h - E(8), Couleurs().Bordure);
    }
    // The mark shows where a dragged column would land; place 0 is left out, as the first column
    // does not move.
    if (FGlisseActif && FGlisseCible >= 1) {
        const int x = XDuRang(FGlisseCible);
        RemplirRect(p, Bords(x - E(1), 0, x + E(2), h), Couleurs().Accent);
    }
}

void TZov_Feuille::PeindreLignes(QPainter& p)
{
    const int largeur = LargeurClient(), bas = BasUtile(), he = HauteurEnTete();
    const int derniere = DerniereLigneVisible();
    const int selDebut = SelectionDebut(), selFin = SelectionFin();
    int haut = he;
    p.save();
    // The last visible line may be cut: the clip keeps it off the header and the message band.
    p.setClipRect(Bords(0, he, largeur, bas));
    for (int l = FPremiereLigne; l <= derniere && l < FLignes.size() && haut < bas; ++l) {
        const int h = HauteurLigne(l);
        const TxLigneFeuille& ligne = FLignes[l];
        const QRect bande(0, haut, largeur, h);
        TColor fond = Couleurs().Surface;
        // The selection wins over the current or hovered line, which wins over the alternate
        // colouring.
        if (selDebut >= 0 && l >= selDebut && l <= selFin)
            fond = AccentClair();
        else if (l == FLigne || l == FLigneSurvol)
            fond = Survol();
        else if (LigneColoree(l))
            fond = SurfaceAlternee();
        RemplirRect(p, QRect(0, haut, largeur, h), fond);
        // Kept for PeindreCellule, which blends its column line with this very background.
        FFondRtf = fond;
        if (Affichage().TraitLignes)
            TracerLigne(p, LargeurFlanc(), haut + h - 1, largeur, haut + h - 1, Melanger(fond, Couleurs().Bordure, 0.5f));
        TColor couleur = Couleurs().Texte;
        if (ligne.Niveau > 0)
            couleur = Couleurs().Accent;
        // Comes after the level's colour and replaces it: a line that does not print is greyed
        // even under another.
        if (ligne.NonImprimable)
            couleur = TexteSecondaire();
        for (int c = 0; c < FColonnes.size(); ++c)
            PeindreCellule(p, l, c, couleur, bande);
        PeindreFlanc(p, l);
        // Struck at the middle of the first 24 pixels at 96 dpi, so across the first row of text
        // of a high line.
        if (ligne.NonImprimable && !ligne.EstVide())
            TracerLigne(p, LargeurFlanc() + E(4), haut + E(12), largeur - E(6), haut + E(12), Erreur());
        haut += h;
    }
    p.restore();
    if (FTraineActif && FTraineCible >= 0) {
        int y = he;
        // A target past the last line is drawn under it.
        if (EstLigne(FTraineCible))
            y = HautDeLigne(FTraineCible);
        else if (!FLignes.isEmpty())
            y = HautDeLigne(NbLignes() - 1) + HauteurLigne(NbLignes() - 1);
        // Drawn outside the clip, hence this check that the mark stays between the header and the
        // message.
        if (y >= he && y <= bas)
            RemplirRect(p, Bords(0, y - E(1), largeur, y + E(2)), Couleurs().Accent);
    }
    TracerLigne(p, LargeurFlanc() - 1, he, LargeurFlanc() - 1, bas, Couleurs().Bordure);
}

void TZov_Feuille::PeindreCellule(QPainter& p, int ligne, int c, TColor couleur, const QRect& bande)
{
    const TxColonneFeuille& col = FColonnes[c];
    if (col.Cachee)
        return;
    const TxLigneFeuille& l = FLignes[ligne];
    const bool designation = EstDesignation(c);
    // On special lines the text runs over the neighbouring cells, so these are skipped entirely,
    // or their column lines would cut through it.
    switch (l.TypeLigne) {
    case lfTitre:
        if (!designation)
            return;
        break;
    case lfSousTotal:
        if (!designation && c != ColonneTotal())
            return;
        break;
    case lfRemise:
        if (!designation && c != ColonneTotal() && c != ColonneTaux())
            return;
        break;
    default: break;
    }
    const int x = XColonne(c);
    QRect R = Bords(x, bande.top(), DroiteDeCellule(ligne, c), bande.top() + bande.height());
    if (R.left() >= bande.width() || R.width() <= 0)
        return;
    if (Affichage().TraitColonnes)
        TracerLigne(p, R.left() + R.width() - 1, R.top(), R.left() + R.width() - 1, R.top() + R.height() - 1,
                    Melanger(FFondRtf, Couleurs().Bordure, 0.5f));
    R.adjust(E(Marge96), 0, -E(Marge96), 0);
    // The first column of a dependent line gives up 16 on its left to the branch drawn beside the
    // text.
    if (l.Niveau > 0 && c == 0) {
        PeindreNiveau(p, ligne, R);
        R.setLeft(R.left() + E(16));
    }
    const bool modifiable = CelluleModifiable(ligne, c);
    if (col.Recherche && modifiable) {
        const int droite = DroiteDeCellule(ligne, c);
        const QRect loupe = Bords(droite - E(24), R.top(), droite - E(6), R.top() + E(24));
        const bool courante = ligne == FLigne && c == FColonne;
        const bool survolee = ligne == FLigneSurvol && c == FColSurvol;
        // The column is stored as x and the line as y.
        if (FSurvolLoupe == QPoint(c, ligne))
            DessinerGlyphe(p, GlypheLoupe, loupe, E(14), Couleurs().Accent);
        else if (!Affichage().LoupesAuSurvol || survolee || courante)
            DessinerGlyphe(p, GlypheLoupe, loupe, E(14), TexteSecondaire());
        // The right edge of a QRect is inclusive, hence the 1 taken off: the text stops before the
        // gap left beside the magnifier.
        R.setRight(loupe.left() - E(4) - 1);
    }
    // The editor shows this text itself. Tested after the magnifier, which stays drawn beside it.
    if (FEnEdition && ligne == FLigne && c == FColonne)
        return;
    const QString t = TexteAffiche(ligne, c);
    const bool rtf = designation && EstRtf(l.Rtf);
    if (t.isEmpty() && !rtf) {
        // The hint appears on the current line alone, and only where something can be typed.
        if (!col.Indice.isEmpty() && modifiable && ligne == FLigne) {
            p.setFont(FPolice);
            p.setPen(VersQColor(TexteSecondaire()));
            TexteUneLigne(p, col.Indice, QRect(R.left(), R.top(), R.width(), HauteurOrdinaire()), Qt::AlignLeft);
        }
        return;
    }
    if (designation) {
        // The same margin CalculerHauteur added to the line, so the wrapped text fits exactly.
        R.adjust(0, E(Marge96), 0, -E(Marge96));
        if (rtf) {
            PeindreRtf(p, l.Rtf, R);
            return;
        }
        p.setFont(l.TypeLigne == lfTitre ? FPoliceGras : FPolice);
        p.setPen(VersQColor(couleur));
        p.drawText(R, int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap, t);
        return;
    }
    // The other cells hold to the first row, however high the designation makes the line.
    R.setHeight(HauteurOrdinaire());
    const bool gras = l.TypeLigne == lfSousTotal || l.TypeLigne == lfRemise;
    p.setFont(gras ? FPoliceGras : FPolice);
    p.setPen(VersQColor(!gras && col.TypeColonne == cfFige ? TexteSecondaire() : couleur));
    // The table must match the font set above: 0 for ordinary, 1 for bold.
    TexteUneLigne(p, t, R, col.Droite ? Qt::AlignRight : Qt::AlignLeft, &FLargeurs[gras ? 1 : 0]);
}

void TZov_Feuille::PeindreNiveau(QPainter& p, int ligne, const QRect& r)
{
    const int x = r.left() + E(5);
    const int haut = HautDeLigne(ligne), bas = haut + HauteurLigne(ligne);
    const int milieu = haut + E(12);
    const TColor c = FLignes[ligne].NonImprimable ? TexteSecondaire() : Couleurs().Accent;
    // The branch runs on to the next line when that one is dependent too, and otherwise stops at
    // its elbow.
    const bool suite = EstLigne(ligne + 1) && FLignes[ligne + 1].Niveau >= 1;
    TracerLigne(p, x, haut, x, suite ? bas : milieu, c);
    TracerLigne(p, x, milieu, x + E(7), milieu, c);
}

QString TZov_Feuille::TexteDuFlanc(int ligne) const
{
    if (!EstLigne(ligne))
        return {};
    const TxLigneFeuille& l = FLignes[ligne];
    switch (l.TypeLigne) {
    case lfTitre: return QStringLiteral("T");
    case lfSousTotal: return QStringLiteral("Σ");
    case lfRemise: return QStringLiteral("%");
    default:
        // Not being included wins over heading dependent lines, which wins over the number;
        // numbers start at 1.
        if (l.NonCompris)
            return Traduire(QStringLiteral("nc"));
        if (l.Niveau == 0 && EstLigne(ligne + 1) && FLignes[ligne + 1].Niveau > 0)
            return QStringLiteral("≡");
        return QString::number(ligne + 1);
    }
}

void TZov_Feuille::PeindreFlanc(QPainter& p, int ligne)
{
    const QRect boite = RectDuFlanc(ligne);
    const TxLigneFeuille& l = FLignes[ligne];
    // The same cases as in TexteDuFlanc: a number is set in the small light font, a mark in bold.
    const bool numero = l.TypeLigne == lfNormale && !l.NonCompris
        && !(l.Niveau == 0 && EstLigne(ligne + 1) && FLignes[ligne + 1].Niveau > 0);
    TColor fond = SurfaceAlternee(), texte = TexteSecondaire();
    const int selDebut = SelectionDebut();
    // The selection wins over the current line, as it does for the line's background.
    if (selDebut >= 0 && ligne >= selDebut && ligne <= SelectionFin()) {
        fond = Couleurs().Accent;
        texte = Couleurs().TexteSurAccent;
    } else if (ligne == FLigne) {
        fond = AccentClair();
        texte = Couleurs().Accent;
    }
    RemplirArrondi(p, boite, E(3), fond);
    p.setFont(numero ? FPoliceNumero : FPolicePetiteGras);
    p.setPen(VersQColor(texte));
    p.drawText(boite, int(Qt::AlignCenter) | Qt::TextSingleLine, TexteDuFlanc(ligne));
    if (l.NonImprimable) {
        const int droite = boite.left() + boite.width(), bas = boite.top() + boite.height();
        p.save();
        // Without smoothing the diagonal stays sharp in so small a box; the painter's state is
        // restored afterwards.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(VersQColor(Erreur()));
        p.drawLine(boite.left() + 2, bas - 2, droite - 2, boite.top() + 2);
        p.restore();
    }
}

void TZov_Feuille::PeindreMessage(QPainter& p)
{
    if (FMessage.isEmpty() && FInfoLigne.isEmpty())
        return;
    const QRect r = Bords(6, height() - HauteurMessage(), LargeurClient() - 2, height());
    RemplirRect(p, r, Couleurs().Surface);
    // A message hides the information line, which comes back once the message is cleared.
    const bool message = !FMessage.isEmpty();
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false,
                   message && FMessageAlerte ? CouleurAlerte(Couleurs().Surface) : TexteSecondaire(),
                   PixelsParPouce(this));
    TexteUneLigne(p, message ? FMessage : FInfoLigne, r, Qt::AlignLeft);
}

void TZov_Feuille::PeindreRtf(QPainter& p, const QString& rtf, const QRect& r)
{
    FRendu->DessinerFormate(p, rtf, r, PixelsParPouce(this));
}

} // namespace zov
