/*
 * Shows a QTextEdit in a themed field and keeps a painted row of tools in step with it. A press in
 * the box is turned into a tool, then applied at once or through a menu of values; either way the
 * format change goes through Appliquer, which sends one change notice. The editor's signals come
 * back the other way: cursor and format moves refresh the pressed tools, text changes reach
 * Changement, and scrolling refreshes the bar. Changes made by the program run with FEnMaj set, so
 * that they are not reported as the user's typing. The RTF last written is kept beside the
 * document and handed back while the document stays unmodified.
 */
#include "ui/foundation/TexteRiche.h"
#include "core/Langue.h"
#include "core/Rtf.h"
#include "core/Types.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Orthographe.h"
#include "ui/foundation/Sections.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>
#include <QWheelEvent>

namespace zov {

namespace {

// One tool of the strip. The table below is indexed by int(TxOutilTexte), so its rows must follow
// the order of that enum.
struct TxOutil {
    int Glyphe;
    const char* Bulle;
    // True puts a gap of 9 px at 96 dpi before this tool, which starts a new group.
    bool Ecart;
};

// Hints are shown as they stand, without translation.
constexpr TxOutil COutils[NbOutilsTexte] = {
    {GlypheGras, "Gras", false},        {GlypheItalique, "Italique", false}, {GlypheSouligne, "Souligne", false},
    {GlypheAlignerGauche, "Aligner a gauche", true}, {GlypheCentrer, "Centrer", false}, {GlypheAlignerDroite, "Aligner a droite", false},
    {GlypheListe, "Puces", true},        {GlyphePolice, "Police", true},    {GlypheTaillePolice, "Taille", false},
    {GlyphePalette, "Couleur", false},
};

// A flag kept set while f runs, restored even when it raises.
template <class F> void Pendant(bool& drapeau, F&& f)
{
    // The former value is put back rather than false, so that a nested call does not clear the
    // flag under the outer one.
    const bool avant = drapeau;
    drapeau = true;
    try {
        f();
    } catch (...) {
        drapeau = avant;
        throw;
    }
    drapeau = avant;
}

} // namespace

// Appliquer finds a colour by Nom, ignoring case, and goes on to the end of the list. The names
// must stay distinct: with a duplicate, the later entry would win.
const QVector<TxCouleurTexte>& CouleursTexte()
{
    static const QVector<TxCouleurTexte> c = {
        {QStringLiteral("Noir"), Hex(0x000000)},   {QStringLiteral("Gris"), Hex(0x707070)},
        {QStringLiteral("Rouge"), Hex(0xC02020)},  {QStringLiteral("Orange"), Hex(0xFF8000)},
        {QStringLiteral("Vert"), Hex(0x208020)},   {QStringLiteral("Bleu"), Hex(0x2060C0)},
        {QStringLiteral("Violet"), Hex(0x9030A0)}, {QStringLiteral("Marine"), Hex(0x002060)},
    };
    return c;
}

// An index in this list gives the number of the menu action (100 + i). The sizes start at 200 and
// the colours at 300, so a list of more than 100 entries would run into the next range.
const QStringList& PolicesTexte()
{
    static const QStringList p = {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Calibri"),
                                  QStringLiteral("Times New Roman"), QStringLiteral("Verdana"), QStringLiteral("Courier New")};
    return p;
}

const QVector<int>& TaillesTexte()
{
    static const QVector<int> t = {8, 9, 10, 11, 12, 14, 16, 18, 20};
    return t;
}

TxRicheCorrige::TxRicheCorrige(QWidget* parent) : QTextEdit(parent) {}

// QTextEdit can take Ctrl + wheel as a zoom of its font. Accepting the event also stops it from
// going on to a parent that scrolls.
void TxRicheCorrige::wheelEvent(QWheelEvent* e)
{
    if (e->modifiers() & Qt::ControlModifier) {
        e->accept();
        return;
    }
    QTextEdit::wheelEvent(e);
}

TZov_TexteRiche::TZov_TexteRiche(QWidget* parent) : TZov_ChampBase(parent)
{
    // Without tracking, moves arrive only while a button is held, and the tools would show neither
    // hover nor hint.
    setMouseTracking(true);
    FRich = new TxRicheCorrige(this);
    FRich->setFrameShape(QFrame::NoFrame);
    FRich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FRich->setLineWrapMode(QTextEdit::WidgetWidth);
    // Tab goes to the next field instead of putting a tab character in the text.
    FRich->setTabChangesFocus(true);
    // MargeGauche and MargeDroite already set the text in from the box; the document's own margin
    // would add to them.
    FRich->document()->setDocumentMargin(0);
    FRich->installEventFilter(this);
    // Mouse and wheel events of a QTextEdit go to its viewport, and keyboard and focus events to
    // the editor itself, so both are watched.
    FRich->viewport()->installEventFilter(this);
    connect(FRich, &QTextEdit::textChanged, this, [this] { Changement(); });
    connect(FRich, &QTextEdit::cursorPositionChanged, this, [this] { MajOutils(); });
    connect(FRich, &QTextEdit::currentCharFormatChanged, this, [this] { MajOutils(); });
    QScrollBar* sb = FRich->verticalScrollBar();
    connect(sb, &QScrollBar::valueChanged, this, [this] { MajBarreRiche(); });
    connect(sb, &QScrollBar::rangeChanged, this, [this] { MajBarreRiche(); });
    FBarre = new TZov_Barre(this);
    FBarre->hide();
    // The bar counts in lines while QTextEdit scrolls in pixels, hence the line height, kept at 1
    // or more. The scrolling comes back through valueChanged to MajBarreRiche, but OnChange
    // answers only the user's moves, so no loop forms.
    FBarre->OnChange = [this](QObject*) {
        DefilerALaLigne(FRich, FBarre->Position(), std::max(1, QFontMetrics(FRich->font()).lineSpacing()));
        MajBarreRiche();
    };
    setFocusProxy(FRich);
    setFocusPolicy(Qt::StrongFocus);
    // Signals are already connected here; the flag keeps a text change raised by starting the
    // spelling from being announced as an edit.
    Pendant(FEnMaj, [this] { ActiverOrthographe(FRich); });
    resize(width(), HauteurPour(6, Ppp()));
    PlacerEditeur();
}

int TZov_TexteRiche::HauteurPour(int nbLignes, int ppp) { return Echelle(std::max(1, nbLignes) * 18 + 80, ppp); }

// However short the control is made, the box keeps at least the height of an ordinary field.
int TZov_TexteRiche::HauteurBoite() const { return std::max(E(Mesures().HauteurChamp), HauteurInterne() - E(21 + 17)); }

QString TZov_TexteRiche::BulleOutil(TxOutilTexte outil) { return QString::fromUtf8(COutils[int(outil)].Bulle); }

// Place of a tool at 96 dpi: 6 + 26 per tool, plus 9 for each group started up to and including
// it. The font tool (index 7) follows three group starts, so x = 6 + 182 + 27 = 215. The sum is
// scaled once, which avoids piling up rounding errors from tool to tool.
QRect TZov_TexteRiche::RectOutil(TxOutilTexte outil) const
{
    const QRect boite = RectBoite();
    const int i = int(outil);
    int x = 6 + i * 26;
    for (int k = 0; k <= i; ++k)
        if (COutils[k].Ecart)
            x += 9;
    return QRect(boite.left() + E(x), boite.top() + E(3), E(24), E(24));
}

// The gaps between tools belong to none of them and give -1, as does the text area.
int TZov_TexteRiche::OutilAuPoint(const QPoint& p) const
{
    for (int i = 0; i < NbOutilsTexte; ++i)
        if (RectOutil(TxOutilTexte(i)).contains(p))
            return i;
    return -1;
}

// Font, colours and place are set again together, since they depend on the theme, the state of the
// box and the DPI. The text starts 35 px under the top of the box, below the 30 px strip, and
// stops 5 px above its bottom (at 96 dpi).
void TZov_TexteRiche::PlacerEditeur()
{
    if (!FRich)
        return;
    const QRect boite = RectBoite();
    FRich->setFont(PolicePour(Polices().Nom, Polices().Taille, false, Ppp()));
    QPalette pal = FRich->palette();
    pal.setColor(QPalette::Base, VersQColor(CouleurBoite()));
    pal.setColor(QPalette::Window, VersQColor(CouleurBoite()));
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    pal.setColor(QPalette::Highlight, VersQColor(Couleurs().Accent));
    pal.setColor(QPalette::HighlightedText, VersQColor(Couleurs().TexteSurAccent));
    FRich->setPalette(pal);
    TZov_Barre::PlacerAvecEditeur(FBarre, FRich,
                                  QRect(boite.left() + MargeGauche(), boite.top() + E(35),
                                        boite.width() - MargeGauche() - MargeDroite(), boite.height() - E(40)),
                                  E(4), Ppp());
    MajBarreRiche();
}

// PlacerEditeur ends by calling this method, and this method may call PlacerEditeur when the bar
// appears or goes. FEnBarre breaks that circle.
void TZov_TexteRiche::MajBarreRiche() { TZov_Barre::SuivreTexte(FBarre, FRich, FEnBarre, [this] { PlacerEditeur(); }); }

void TZov_TexteRiche::DessinerInterieur(QPainter& p, const QRect& boite)
{
    const TxCouleursTheme& c = Couleurs();
    const QRect bande(boite.left() + 1, boite.top() + 1, boite.width() - 2, E(30) - 1);
    RemplirRect(p, bande, Melanger(CouleurBoite(), c.Bordure, 0.35f));
    const int bas = boite.top() + E(30) - 1;
    TracerLigne(p, boite.left() + 1, bas, boite.left() + boite.width() - 1, bas, c.Bordure);
    // An inert field still shows which formats are in force, by the pale background of the pressed
    // tools, but loses the hover and paints its glyphs faint.
    const bool inerte = LectureSeule() || !isEnabled();
    for (int i = 0; i < NbOutilsTexte; ++i) {
        const QRect r = RectOutil(TxOutilTexte(i));
        if (FEnfonce[size_t(i)])
            RemplirArrondi(p, r, E(Mesures().RayonPetit), c.AccentPale);
        else if (i == FSurvol && !inerte)
            RemplirArrondi(p, r, E(Mesures().RayonPetit), c.SurfaceEnfoncee);
        const TColor couleur = inerte ? c.TexteFaible : FEnfonce[size_t(i)] ? c.Accent : c.Texte;
        DessinerGlyphe(p, COutils[i].Glyphe, r, E(14), couleur);
    }
}

// A text that Rogner reduces to nothing gives an empty string, whatever formats or bullets the
// document still holds.
QString TZov_TexteRiche::Rtf() const
{
    if (EstVide())
        return {};
    // Nothing changed since it was written: the text as written.
    if (!FRtfEcrit.isEmpty() && !FRich->document()->isModified())
        return FRtfEcrit;
    return LireRtf(FRich);
}

void TZov_TexteRiche::SetRtf(const QString& v)
{
    Pendant(FEnMaj, [&] {
        EcrireRtf(FRich, v);
        // The flag marks the starting point for Rtf: from here on, a modified document means that
        // the written RTF no longer describes it.
        FRich->document()->setModified(false);
    });
    FRtfEcrit = v;
    MajOutils();
    MajBarreRiche();
}

QString TZov_TexteRiche::Texte() const { return FRich->toPlainText(); }

void TZov_TexteRiche::SetTexte(const QString& v)
{
    Pendant(FEnMaj, [&] { FRich->setPlainText(v); });
    // Otherwise Rtf could hand back the RTF of the former text while the document counts as
    // unmodified.
    FRtfEcrit.clear();
    MajOutils();
}

bool TZov_TexteRiche::EstVide() const { return Rogner(FRich->toPlainText()).isEmpty(); }

void TZov_TexteRiche::Focaliser()
{
    if (window()->isVisible() && FRich->isEnabled() && FRich->focusPolicy() != Qt::NoFocus)
        FRich->setFocus(Qt::OtherFocusReason);
}

// Starting or stopping the spelling is the program's doing, so both run under FEnMaj and announce
// no edit.
void TZov_TexteRiche::AppliquerLectureSeule()
{
    FRich->setReadOnly(LectureSeule());
    if (LectureSeule())
        Pendant(FEnMaj, [this] { DesactiverOrthographe(FRich); });
    else
        Pendant(FEnMaj, [this] { ActiverOrthographe(FRich); });
    update();
}

void TZov_TexteRiche::MajTheme()
{
    TZov_ChampBase::MajTheme();
    RelancerOrthographe(FRich);
}

// Tells whether the whole selection passes the test; without a selection, the format the next
// typed character would take is tested. A selection with no text fragment, such as one over empty
// paragraphs, passes.
bool TZov_TexteRiche::SelectionA(const std::function<bool(const QTextCharFormat&)>& test) const
{
    const QTextCursor c = FRich->textCursor();
    if (!c.hasSelection())
        return test(FRich->currentCharFormat());
    const int debut = c.selectionStart(), fin = c.selectionEnd();
    for (QTextBlock b = FRich->document()->findBlock(debut); b.isValid() && b.position() < fin; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Fragments that only touch the selection are left out. For a selection from 5 to 10,
            // a fragment covering 0 to 5 ends at 5 and is skipped; one covering 3 to 7 is tested.
            if (f.position() + f.length() <= debut || f.position() >= fin)
                continue;
            if (!test(f.charFormat()))
                return false;
        }
    return true;
}

// Applies a tool to the selection, or to what is typed next when there is none. FEnMaj silences
// the text signals meanwhile, so the owner gets a single notice at the end, and none when valeur
// is refused. Font, size and colour need a value; the other tools ignore it.
void TZov_TexteRiche::Appliquer(TxOutilTexte outil, const QString& valeur)
{
    bool change = true;
    Pendant(FEnMaj, [&] {
        QTextCharFormat f;
        switch (outil) {
        case TxOutilTexte::otGras:
            // A mixed selection becomes wholly bold first: with one bold word and one plain, the
            // test fails and both turn bold; a second press finds them all bold and sets them back
            // to normal. Italic and underline work alike.
            f.setFontWeight(SelectionA([](const QTextCharFormat& x) { return x.fontWeight() >= QFont::DemiBold; })
                                ? QFont::Normal
                                : QFont::Bold);
            FRich->mergeCurrentCharFormat(f);
            break;
        case TxOutilTexte::otItalique:
            f.setFontItalic(!SelectionA([](const QTextCharFormat& x) { return x.fontItalic(); }));
            FRich->mergeCurrentCharFormat(f);
            break;
        case TxOutilTexte::otSouligne:
            f.setFontUnderline(!SelectionA([](const QTextCharFormat& x) { return x.fontUnderline(); }));
            FRich->mergeCurrentCharFormat(f);
            break;
        case TxOutilTexte::otGauche: FRich->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
        case TxOutilTexte::otCentre: FRich->setAlignment(Qt::AlignHCenter); break;
        case TxOutilTexte::otDroite: FRich->setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
        case TxOutilTexte::otPuces: {
            QTextCursor c = FRich->textCursor();
            const int debut = c.selectionStart(), fin = c.selectionEnd();
            // The paragraph holding the cursor decides for the whole selection: if it is in a
            // list, bullets are removed everywhere, otherwise they are added.
            const bool retirer = c.currentList() != nullptr;
            QTextList* liste = nullptr;
            // Groups the changes to the paragraphs into one undo step.
            c.beginEditBlock();
            for (QTextBlock b = FRich->document()->findBlock(debut); b.isValid() && b.position() <= fin; b = b.next()) {
                QTextCursor cb(b);
                if (retirer) {
                    if (QTextList* l = b.textList())
                        l->remove(b);
                    // QTextList::remove hands the list's indent on to the paragraph, so it must be
                    // cleared to bring the text back to the margin. The format is read after the
                    // removal so that it no longer refers to the list. Paragraphs of the selection
                    // that were in no list lose their indent too.
                    QTextBlockFormat bf = b.blockFormat();
                    bf.setIndent(0);
                    cb.setBlockFormat(bf);
                } else if (!b.textList()) {
                    // The first paragraph without bullets creates the list and the following ones
                    // join it, so the selection shares one list. Paragraphs already in a list keep
                    // theirs.
                    if (liste)
                        liste->add(b);
                    else
                        liste = cb.createList(QTextListFormat::ListDisc);
                }
                // A block's length counts its paragraph mark. With paragraphs at 0 and 5 and a
                // selection from 0 to 5, 0 + 5 is not above 5, so the second paragraph is treated
                // as well.
                if (b.position() + b.length() > fin)
                    break;
            }
            c.endEditBlock();
            break;
        }
        case TxOutilTexte::otPolice:
            if (valeur.isEmpty()) {
                change = false;
                break;
            }
            f.setFontFamilies({valeur});
            FRich->mergeCurrentCharFormat(f);
            break;
        case TxOutilTexte::otTaille: {
            bool ok = false;
            const int t = valeur.toInt(&ok);
            // Sizes from 6 to 72 are accepted, a wider range than the menu offers; anything else
            // leaves the text alone and sends no notice.
            if (!ok || t < 6 || t > 72) {
                change = false;
                break;
            }
            f.setFontPointSize(t);
            FRich->mergeCurrentCharFormat(f);
            break;
        }
        case TxOutilTexte::otCouleur: {
            // Stays false when no colour bears that name.
            change = false;
            for (const TxCouleurTexte& c : CouleursTexte())
                if (c.Nom.compare(valeur, Qt::CaseInsensitive) == 0) {
                    f.setForeground(VersQColor(c.Couleur));
                    FRich->mergeCurrentCharFormat(f);
                    change = true;
                }
            break;
        }
        }
    });
    MajOutils();
    if (change)
        NotifierChange();
}

// Reads the state at the cursor, in the order of TxOutilTexte. Font, size and colour only open
// menus and are never shown pressed. The strip is repainted only when a state differs, since this
// runs at each cursor move.
void TZov_TexteRiche::MajOutils()
{
    if (!FRich)
        return;
    const QTextCharFormat f = FRich->currentCharFormat();
    const Qt::Alignment a = FRich->alignment() & Qt::AlignHorizontal_Mask;
    std::array<bool, NbOutilsTexte> e{};
    e[0] = f.fontWeight() >= QFont::DemiBold;
    e[1] = f.fontItalic();
    e[2] = f.fontUnderline();
    e[3] = a == Qt::AlignLeft || a == Qt::AlignLeading;
    e[4] = a == Qt::AlignHCenter;
    e[5] = a == Qt::AlignRight || a == Qt::AlignTrailing;
    e[6] = FRich->textCursor().currentList() != nullptr;
    if (e != FEnfonce) {
        FEnfonce = e;
        update();
    }
}

void TZov_TexteRiche::Changement()
{
    MajBarreRiche();
    // The squiggles being redrawn change no text and no format.
    const int revision = FRich->document()->revision();
    if (revision == FRevision)
        return;
    // Recorded even when the program made the change. Otherwise a later signal without any edit
    // would find a new revision with FEnMaj clear, and be announced as the user's.
    FRevision = revision;
    if (!FEnMaj)
        NotifierChange();
}

// The four menus are made together on first need, and the edit menu serves as the sign that they
// exist. They belong to this control, which deletes them.
void TZov_TexteRiche::FaireMenus()
{
    if (FMenuEdition)
        return;
    FMenuEdition = CreerMenuEdition(this, FRich, 400);
    FMenuPolice = new QMenu(this);
    for (int i = 0; i < PolicesTexte().size(); ++i) {
        QAction* a = FMenuPolice->addAction(PolicesTexte()[i]);
        a->setData(100 + i);
        const QString face = PolicesTexte()[i];
        connect(a, &QAction::triggered, this, [this, face] {
            Appliquer(TxOutilTexte::otPolice, face);
            // The keyboard returns to the text, so that typing goes on in the chosen format.
            FRich->setFocus(Qt::PopupFocusReason);
        });
    }
    FMenuTaille = new QMenu(this);
    for (int i = 0; i < TaillesTexte().size(); ++i) {
        const QString t = QString::number(TaillesTexte()[i]);
        QAction* a = FMenuTaille->addAction(t);
        a->setData(200 + i);
        connect(a, &QAction::triggered, this, [this, t] {
            Appliquer(TxOutilTexte::otTaille, t);
            FRich->setFocus(Qt::PopupFocusReason);
        });
    }
    FMenuCouleur = new QMenu(this);
    for (int i = 0; i < CouleursTexte().size(); ++i) {
        QAction* a = FMenuCouleur->addAction(NomCouleurTexte(i));
        a->setData(300 + i);
        // The action carries the name Appliquer looks up, which need not be the caption shown in
        // the menu.
        const QString nom = CouleursTexte()[i].Nom;
        connect(a, &QAction::triggered, this, [this, nom] {
            Appliquer(TxOutilTexte::otCouleur, nom);
            FRich->setFocus(Qt::PopupFocusReason);
        });
    }
}

QMenu* TZov_TexteRiche::PreparerMenuContextuel(const QPoint& pointEcran)
{
    FaireMenus();
    // Made at the first opening while the text can be edited; until then PreparerMenuEdition
    // receives null.
    if (!FOrtho && !FRich->isReadOnly())
        FOrtho = new TxMenuOrthographe(this);
    PreparerMenuEdition(FMenuEdition, FRich, FOrtho, &pointEcran, -1);
    return FMenuEdition;
}

void TZov_TexteRiche::mousePressEvent(QMouseEvent* e)
{
    TZov_ChampBase::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || LectureSeule() || !isEnabled())
        return;
    const int i = OutilAuPoint(e->position().toPoint());
    if (i < 0)
        return;
    const auto outil = TxOutilTexte(i);
    if (outil == TxOutilTexte::otPolice || outil == TxOutilTexte::otTaille || outil == TxOutilTexte::otCouleur) {
        FaireMenus();
        // The editor takes the keyboard before the menu opens, just under its tool.
        FRich->setFocus(Qt::MouseFocusReason);
        QMenu* menu = outil == TxOutilTexte::otPolice ? FMenuPolice : outil == TxOutilTexte::otTaille ? FMenuTaille : FMenuCouleur;
        const QPoint coin = mapToGlobal(RectOutil(outil).bottomLeft() + QPoint(0, 1));
        OuvrirMenu(menu, coin.x(), coin.y());
        return;
    }
    Appliquer(outil);
    FRich->setFocus(Qt::MouseFocusReason);
}

void TZov_TexteRiche::mouseMoveEvent(QMouseEvent* e)
{
    TZov_ChampBase::mouseMoveEvent(e);
    const int i = OutilAuPoint(e->position().toPoint());
    if (i == FSurvol)
        return;
    FSurvol = i;
    // Off the tools the hint is emptied, so that the last tool's hint does not linger over the
    // text.
    setToolTip(i >= 0 ? BulleOutil(TxOutilTexte(i)) : QString());
    update();
}

void TZov_TexteRiche::leaveEvent(QEvent* e)
{
    TZov_ChampBase::leaveEvent(e);
    if (FSurvol >= 0) {
        FSurvol = -1;
        setToolTip(QString());
        update();
    }
}

bool TZov_TexteRiche::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FRich || objet == FRich->viewport()) {
        switch (e->type()) {
        case QEvent::ContextMenu: {
            const QPoint point = static_cast<QContextMenuEvent*>(e)->globalPos();
            QMenu* menu = PreparerMenuContextuel(point);
            OuvrirMenu(menu, point.x(), point.y());
            // The event stops here, or QTextEdit would open its own menu as well.
            return true;
        }
        case QEvent::FocusIn:
            if (objet == FRich) {
                SetAFocus(true);
                MajOutils();
            }
            break;
        case QEvent::FocusOut:
            if (objet == FRich)
                SetAFocus(false);
            break;
        default:
            // The filter sees the event before the editor has handled it. Waiting for the next
            // turn of the event loop lets the bar read the text and scroll position as they are
            // afterwards; with this as context, the call is dropped if the control is destroyed
            // first.
            if (MessageDeplacantTexte(e->type()))
                QTimer::singleShot(0, this, [this] { MajBarreRiche(); });
            break;
        }
    }
    return TZov_ChampBase::eventFilter(objet, e);
}

} // namespace zov
