/*
 * Edits, measures and paints the formatted text of sheet cells, and offers a small bar of
 * formatting tools. For display, HauteurFormatee, DessinerFormate and TexteDe rely on Document,
 * which parses a text once and keeps the result in a cache keyed by the text itself. Preparer runs
 * before each lookup and empties that cache when the theme or the resolution has changed. The
 * palette changes no text: it reports a click through OnOutil and shows as pressed what
 * PoserEnfonce tells it.
 */
#include "ui/forms/FeuilleRtf.h"
#include "core/Langue.h"
#include "core/Rtf.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Orthographe.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Parsed documents kept per renderer; beyond that the cache starts again.
constexpr int TailleCache = 512;

// Indexed by the TxOutilFeuille value, so the order must match the names in NomOutil.
constexpr int Glyphes[NbOutilsFeuille] = {GlypheGras, GlypheItalique, GlypheSouligne, GlypheListe, GlyphePolice, GlypheTaillePolice, GlyphePalette};

TColor AccentClair() { return Couleurs().AccentPale; }
TColor FondSurvol() { return Couleurs().SurfaceEnfoncee; }

} // namespace

const QStringList& TablePolices() { return PolicesTexte(); }
const QVector<int>& TableTailles() { return TaillesTexte(); }
const QVector<TxCouleurTexte>& TableCouleurs() { return CouleursTexte(); }

// ----- TxRichCellule ------------------------------------------------------------

TxRichCellule::TxRichCellule(QWidget* parent) : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setAcceptRichText(true);
    setTabChangesFocus(false);
    document()->setDocumentMargin(0);
    ActiverOrthographe(this);
}

void TxRichCellule::PoserFond(TColor fond)
{
    QPalette pal = palette();
    // An unchanged colour returns early, which spares a palette change and the repaint it brings.
    if (pal.color(QPalette::Base) == VersQColor(fond))
        return;
    pal.setColor(QPalette::Base, VersQColor(fond));
    setPalette(pal);
}

bool TxRichCellule::focusNextPrevChild(bool) { return false; }

bool TxRichCellule::event(QEvent* e)
{
    // Tab reaches the key handler instead of moving the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QTextEdit::event(e);
}

void TxRichCellule::keyPressEvent(QKeyEvent* e)
{
    // Return and Tab are the sheet's: they never become text.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // An ignored key event goes on to the parent widget. Modifiers are not looked at, so
        // Shift+Return adds no line break either.
        e->ignore();
        return;
    default:
        QTextEdit::keyPressEvent(e);
    }
}

// ----- TxRenduRtf -----------------------------------------------------------------

TxRenduRtf::TxRenduRtf() = default;
TxRenduRtf::~TxRenduRtf() = default;

void TxRenduRtf::Preparer(int dpi)
{
    // A theme or DPI change makes every cached layout stale.
    if (dpi != FDpi || Couleurs().Texte != FTexte || Polices().Nom != FPolice || Polices().Taille != FTaille) {
        FCache.clear();
        FDpi = dpi;
        FTexte = Couleurs().Texte;
        FPolice = Polices().Nom;
        FTaille = Polices().Taille;
        // A one-pixel image serves only to give the layouts a resolution. It is set in dots per
        // metre: 96 dpi gives 96 / 0.0254, rounded to 3780.
        FSupport = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dpm = int(std::lround(dpi / 0.0254));
        FSupport.setDotsPerMeterX(dpm);
        FSupport.setDotsPerMeterY(dpm);
    }
}

// The cache owns the result, and a later call may empty it: use the pointer at once and do not
// keep it.
QTextDocument* TxRenduRtf::Document(const QString& rtf, int dpi)
{
    Preparer(dpi);
    // Cells with the same text share one document, so its width is whatever was set last;
    // measuring and painting set theirs first.
    auto it = FCache.constFind(rtf);
    if (it != FCache.constEnd())
        return it->get();
    // The 513th distinct text empties the whole cache and becomes its first entry.
    if (FCache.size() >= TailleCache)
        FCache.clear();
    auto doc = std::make_shared<QTextDocument>();
    // Set before the text is loaded, so that point sizes are laid out for dpi and not for the
    // screen.
    doc->documentLayout()->setPaintDevice(&FSupport);
    doc->setDocumentMargin(0);
    QFont f(Polices().Nom);
    f.setPointSize(std::max(1, Polices().Taille));
    doc->setDefaultFont(f);
    ++FNbLectures;
    if (EstRtf(rtf))
        LireDocumentRtf(RtfPourAffichage(rtf), *doc);
    else
        doc->setPlainText(rtf);
    FCache.insert(rtf, doc);
    return doc.get();
}

int TxRenduRtf::HauteurFormatee(const QString& rtf, int largeur, int dpi)
{
    if (largeur <= 0 || rtf.isEmpty())
        return 0;
    QTextDocument* doc = Document(rtf, dpi);
    // RTF can hold codes and no text; such a cell asks for no height.
    if (doc->isEmpty())
        return 0;
    if (doc->textWidth() != largeur)
        doc->setTextWidth(largeur);
    const double h = doc->documentLayout()->documentSize().height();
    // Rounded up so the last line is not cut: 33.2 becomes 34, within HauteurMax.
    return std::min(HauteurMax, int(std::ceil(h)));
}

void TxRenduRtf::DessinerFormate(QPainter& p, const QString& rtf, const QRect& r, int dpi)
{
    if (r.width() <= 0 || r.height() <= 0 || rtf.isEmpty())
        return;
    QTextDocument* doc = Document(rtf, dpi);
    if (doc->textWidth() != r.width())
        doc->setTextWidth(r.width());
    p.save();
    p.translate(r.topLeft());
    const QRectF clip(0, 0, r.width(), r.height());
    // Intersecting keeps the clip already set by the caller; text taller than r is cut at its
    // edge.
    p.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    doc->documentLayout()->draw(&p, ctx);
    p.restore();
}

QString TxRenduRtf::TexteDe(const QString& rtf)
{
    if (!EstRtf(rtf))
        return rtf;
    // Reusing the last resolution leaves the cache valid; 96 serves only while none has been set.
    QString t = Document(rtf, FDpi > 0 ? FDpi : 96)->toPlainText();
    qsizetype n = t.size();
    while (n > 0 && (t[n - 1].isSpace() || t[n - 1] == QChar(QChar::LineSeparator) || t[n - 1] == QChar(QChar::ParagraphSeparator)))
        --n;
    t.truncate(n);
    return t;
}

// ----- TxPaletteTexte --------------------------------------------------------------

TxPaletteTexte::TxPaletteTexte(QWidget* parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and hovering would go
    // unseen.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    hide();
}

int TxPaletteTexte::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

// Painting and hit testing both use this, so they agree on where a tool is. Before scaling, each
// tool is 24 wide on a step of 26, with 6 more before ofPuces and ofPolice.
QRect TxPaletteTexte::RectOutil(TxOutilFeuille outil) const
{
    int x = E(5);
    for (int i = 0; i < int(outil); ++i) {
        x += E(26);
        if (i + 1 == ofPuces || i + 1 == ofPolice)
            x += E(6);
    }
    return QRect(x, E(3), E(24), E(24));
}

// outil is written only when true is returned; the gaps between tools belong to none.
bool TxPaletteTexte::OutilSous(const QPoint& p, TxOutilFeuille& outil) const
{
    for (int i = 0; i < NbOutilsFeuille; ++i)
        if (RectOutil(TxOutilFeuille(i)).contains(p)) {
            outil = TxOutilFeuille(i);
            return true;
        }
    return false;
}

void TxPaletteTexte::PoserEnfonce(TxOutilFeuille outil, bool valeur)
{
    if (FEnfonce[size_t(outil)] == valeur)
        return;
    FEnfonce[size_t(outil)] = valeur;
    update();
}

QString TxPaletteTexte::NomOutil(TxOutilFeuille outil)
{
    static const char* const noms[NbOutilsFeuille] = {"Gras (Ctrl+G)", "Italique (Ctrl+I)", "Souligné (Ctrl+U)",
                                                      "Puces", "Police", "Taille", "Couleur"};
    return Traduire(QString::fromUtf8(noms[int(outil)]));
}

// The index is held to 0..7, so 12 gives 7. The zov:: prefix is needed: without it the name would
// mean this method, which would call itself.
QString TxPaletteTexte::NomCouleurTexte(int index) { return zov::NomCouleurTexte(std::clamp(index, 0, 7)); }

void TxPaletteTexte::paintEvent(QPaintEvent*)
{
    ++FNbPeintures;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int rayon = E(Mesures().RayonPetit);
    const QRect r = rect();
    RemplirArrondi(p, r, rayon, Couleurs().Surface);
    TracerArrondi(p, r, rayon, Couleurs().BordureForte, 1);
    for (int i = 0; i < NbOutilsFeuille; ++i) {
        const QRect b = RectOutil(TxOutilFeuille(i));
        if (FEnfonce[size_t(i)])
            RemplirArrondi(p, b, rayon, AccentClair());
        else if (i == FSurvol)
            RemplirArrondi(p, b, rayon, FondSurvol());
        DessinerGlyphe(p, Glyphes[i], b, E(14), FEnfonce[size_t(i)] ? Couleurs().Accent : Couleurs().Texte);
    }
}

void TxPaletteTexte::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    TxOutilFeuille outil;
    if (!OutilSous(e->position().toPoint(), outil))
        return;
    const QRect b = RectOutil(outil);
    // Screen coordinates let the handler place a window by the tool without knowing the palette.
    const QRect ecran(mapToGlobal(b.topLeft()), mapToGlobal(b.bottomRight()));
    if (OnOutil)
        OnOutil(this, outil, ecran);
}

void TxPaletteTexte::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    TxOutilFeuille outil;
    const int sous = OutilSous(e->position().toPoint(), outil) ? int(outil) : -1;
    // Moves within one tool change nothing, so they cost no repaint.
    if (sous == FSurvol)
        return;
    FSurvol = sous;
    setToolTip(sous >= 0 ? NomOutil(TxOutilFeuille(sous)) : QString());
    if (sous < 0)
        QToolTip::hideText();
    update();
}

void TxPaletteTexte::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // No move event comes once the mouse is outside, so the highlight is removed here.
    if (FSurvol >= 0) {
        FSurvol = -1;
        setToolTip({});
        update();
    }
}

} // namespace zov
