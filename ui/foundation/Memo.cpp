/*
 * Converts rich text between its stored and displayed forms, and provides the multi-line note
 * editor with its edit menu and the framed memo field around it. EcrireRtf and LireRtf are the two
 * ends of the conversion: text in the theme's colour is kept as colour 0, so that it can follow
 * the theme. TZov_Memo owns a TxNoteCorrigee, hides its scroll bars behind a TZov_Barre, and
 * watches its events through eventFilter. Text changes from typing or from code pass through
 * TexteChange, which applies the length limit before it notifies.
 */
#include "ui/foundation/Memo.h"
#include "core/Langue.h"
#include "core/Rtf.h"
#include "core/Types.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Orthographe.h"
#include "ui/foundation/Sections.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>

namespace zov {

// ===== RTF and theme colours ======================================================

QString CouleurRtf(TColor couleur)
{
    return QStringLiteral("\\red%1\\green%2\\blue%3").arg(Rouge(couleur)).arg(Vert(couleur)).arg(Bleu(couleur));
}

// Points the references to one colour table entry at entry 0, leaving the table itself alone.
QString CfVersDefaut(const QString& rtf, int index)
{
    const QString motif = QStringLiteral("\\cf") + QString::number(index);
    QString r;
    r.reserve(rtf.size());
    qsizetype i = 0;
    while (i < rtf.size()) {
        const qsizetype j = rtf.indexOf(motif, i);
        if (j < 0)
            break;
        const qsizetype fin = j + motif.size();
        r += QStringView(rtf).mid(i, j - i);
        // A digit after the match means a longer number: for index 1, \cf1 becomes \cf0 but \cf12
        // is kept.
        if (fin < rtf.size() && rtf[fin].isDigit())
            r += motif;
        else
            r += QLatin1String("\\cf0");
        i = fin;
    }
    r += QStringView(rtf).mid(i);
    return r;
}

// A stored colour equal to one of these counts as plain theme text, and RtfPourAffichage shows it
// in the current text colour.
const QVector<TColor>& CouleursTexteTheme()
{
    static const QVector<TColor> couleurs = {Hex(0x1B232E), Hex(0x23221E), Hex(0xE8ECF1), Hex(0xD8DBDF), Hex(0xE5E7EB),
                                             Hex(0xF2F2F3), Hex(0x4A1230), Hex(0xF5E7EF), Hex(0x000000)};
    return couleurs;
}

namespace {

// The entries of the colour table from "{\colortbl" to its closing "}"; the
// position of that "}" in fin, -1 when there is none.
QStringList EntreesCouleurs(const QString& rtf, qsizetype debut, qsizetype& fin)
{
    fin = rtf.indexOf(u'}', debut);
    if (fin < 0)
        return {};
    const qsizetype apres = debut + qsizetype(QStringLiteral("{\\colortbl").size());
    // The position in the list is the \cf number: "{\colortbl ;\red255\green0\blue0;}" gives a
    // blank entry 0, red as entry 1 and an empty piece after the last semicolon.
    return rtf.mid(apres, fin - apres).split(u';');
}

} // namespace

// Makes entry 0 of the colour table the current text colour where it was blank, then sends
// theme-coloured text to that entry. Text that is not RTF comes back unchanged, as does RTF with
// neither a colour table nor a \pard to put one before.
QString RtfPourAffichage(const QString& rtf)
{
    if (!EstRtf(rtf))
        return rtf;
    QString r = rtf;
    const QString texte = CouleurRtf(Couleurs().Texte);
    const qsizetype table = r.indexOf(QLatin1String("{\\colortbl"));
    if (table < 0) {
        const qsizetype pard = r.indexOf(QLatin1String("\\pard"));
        if (pard < 0)
            return r;
        r.insert(pard, QStringLiteral("{\\colortbl ") + texte + QStringLiteral(";}"));
    } else {
        const qsizetype apres = table + qsizetype(QStringLiteral("{\\colortbl").size());
        const qsizetype pointVirgule = r.indexOf(u';', table);
        if (pointVirgule < 0)
            return r;
        // A blank entry 0 means the reader's automatic colour, which need not suit the theme. An
        // entry that already holds a colour is kept.
        if (Rogner(r.mid(apres, pointVirgule - apres)).isEmpty())
            r.replace(apres, pointVirgule - apres, u' ' + texte);
        qsizetype fin = -1;
        const QStringList entrees = EntreesCouleurs(r, table, fin);
        // Starts at 1 because entry 0 is the target. CfVersDefaut changes references and not the
        // table, so the indexes in entrees remain right through the loop.
        if (fin >= 0)
            for (int i = 1; i < entrees.size(); ++i) {
                const QString e = Rogner(entrees[i]);
                for (TColor c : CouleursTexteTheme())
                    if (e.compare(CouleurRtf(c), Qt::CaseInsensitive) == 0) {
                        r = CfVersDefaut(r, i);
                        break;
                    }
            }
    }
    // Placed straight after the resets, so that text with no colour of its own uses entry 0, while
    // a \cf further on still wins.
    r.replace(QLatin1String("\\pard"), QLatin1String("\\pard\\cf0"));
    r.replace(QLatin1String("\\plain"), QLatin1String("\\plain\\cf0"));
    return r;
}

// The way back from RtfPourAffichage: without it, the colour of the theme in use would be saved as
// if the user had picked it.
QString RtfPourStockage(const QString& rtf)
{
    const qsizetype table = rtf.indexOf(QLatin1String("{\\colortbl"));
    if (table < 0)
        return rtf;
    qsizetype fin = -1;
    const QStringList entrees = EntreesCouleurs(rtf, table, fin);
    if (fin < 0)
        return rtf;
    // Only the current theme's text colour is recognised here. Other theme colours stay as
    // written, and RtfPourAffichage maps those listed in CouleursTexteTheme at the next display.
    const QString texte = CouleurRtf(Couleurs().Texte);
    for (int i = 0; i < entrees.size(); ++i)
        if (Rogner(entrees[i]).compare(texte, Qt::CaseInsensitive) == 0)
            return i > 0 ? CfVersDefaut(rtf, i) : rtf;
    return rtf;
}

QString LireRtf(const QTextEdit* editeur)
{
    if (!editeur)
        return {};
    return RtfPourStockage(EcrireDocumentRtf(*editeur->document()));
}

void EcrireRtf(QTextEdit* editeur, const QString& texte)
{
    if (!editeur)
        return;
    if (EstRtf(texte))
        LireDocumentRtf(RtfPourAffichage(texte), *editeur->document());
    else
        editeur->setPlainText(texte);
}

QString NomCouleurTexte(int index)
{
    static const char* const noms[] = {"Noir", "Gris", "Rouge", "Orange", "Vert", "Bleu", "Violet", "Marine"};
    // The bounds follow the eight names above; change them together.
    if (index < 0 || index > 7)
        return {};
    return Traduire(QString::fromUtf8(noms[index]));
}

// ===== Edit menu ======================================================================

QMenu* CreerMenuEdition(QWidget* proprietaire, QTextEdit* editeur, int premierTag)
{
    auto* menu = new QMenu(proprietaire);
    const char* const libelles[] = {"Couper", "Copier", "Coller", "Tout sélectionner"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = menu->addAction(Traduire(QString::fromUtf8(libelles[i])));
        a->setData(premierTag + i);
        // Marks the entry's role for PreparerMenuEdition, which can then skip entries added by
        // others whatever their tags or labels.
        a->setProperty("ZovEdition", i);
        // With the editor as context, the connection goes when the editor is destroyed, so the
        // captured pointer is not used after that.
        QObject::connect(a, &QAction::triggered, editeur, [editeur, i] {
            switch (i) {
            case 0: editeur->cut(); break;
            case 1: editeur->copy(); break;
            case 2: editeur->paste(); break;
            default: editeur->selectAll(); break;
            }
            editeur->setFocus(Qt::PopupFocusReason);
        });
    }
    return menu;
}

// Must run before each opening, since the enabled states depend on the selection and read-only
// state of the moment. A null pointEcran means the spelling entries are placed for the character
// position rang instead of a screen point.
void PreparerMenuEdition(QMenu* menu, QTextEdit* editeur, TxMenuOrthographe* ortho, const QPoint* pointEcran, int rang)
{
    // Done before the read-only return, so that a field which has become read-only since the last
    // opening goes through it too.
    if (ortho)
        ortho->Retirer();
    const bool selection = editeur->textCursor().hasSelection();
    const bool lecture = editeur->isReadOnly();
    for (QAction* a : menu->actions()) {
        const QVariant role = a->property("ZovEdition");
        if (!role.isValid())
            continue;
        switch (role.toInt()) {
        case 0: a->setEnabled(selection && !lecture); break;
        case 1: a->setEnabled(selection); break;
        case 2: a->setEnabled(!lecture); break;
        default: a->setEnabled(true); break;
        }
    }
    if (lecture || !ortho)
        return;
    if (pointEcran)
        ortho->Poser(menu, editeur, *pointEcran);
    else
        ortho->PoserAuRang(menu, editeur, rang);
}

// ===== Note =============================================================================

TxNoteCorrigee::TxNoteCorrigee(QWidget* parent) : QTextEdit(parent)
{
    // Pasted or dropped text arrives without its formatting.
    setAcceptRichText(false);
    PoserFond(Couleurs().Surface);
}

void TxNoteCorrigee::PoserFond(TColor couleur)
{
    // PlacerEditeur calls this at each layout; stopping here spares a palette change and its
    // repaint when the colour is the same.
    if (couleur == FFond)
        return;
    FFond = couleur;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, VersQColor(couleur));
    pal.setColor(QPalette::Window, VersQColor(couleur));
    setPalette(pal);
}

// FOrthographe keeps what was asked for even while the note is read-only, so checking resumes when
// it becomes writable again. Both setters must therefore end here.
void TxNoteCorrigee::MajOrthographe()
{
    if (FOrthographe && !isReadOnly())
        ActiverOrthographe(this);
    else
        DesactiverOrthographe(this);
}

void TxNoteCorrigee::SetIndication(const QString& v)
{
    if (v == FIndication)
        return;
    FIndication = v;
    // The text area is painted on the viewport, which an update of the editor itself would not
    // repaint.
    viewport()->update();
}

void TxNoteCorrigee::SetOrthographe(bool v)
{
    if (v == FOrthographe)
        return;
    FOrthographe = v;
    MajOrthographe();
}

void TxNoteCorrigee::SetLongueurMax(int v)
{
    // Negative values mean no limit. Couper runs even when the limit is unchanged, and TexteChange
    // relies on this to cut new text.
    FLongueurMax = std::max(0, v);
    Couper();
}

void TxNoteCorrigee::SetReadOnly(bool v)
{
    setReadOnly(v);
    MajOrthographe();
}

// The text beyond the maximum length goes (0: no limit).
void TxNoteCorrigee::Couper()
{
    // characterCount includes the final paragraph mark: "abc" counts 4, hence the minus one.
    if (FLongueurMax <= 0 || document()->characterCount() - 1 <= FLongueurMax)
        return;
    QTextCursor c(document());
    // The surplus goes from the end, wherever the insertion was: with a limit of 3, typing X
    // before "abc" leaves "Xab".
    c.setPosition(FLongueurMax);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void TxNoteCorrigee::paintEvent(QPaintEvent* e)
{
    QTextEdit::paintEvent(e);
    // The hint shows only in an empty note without the focus, painted over what the editor has
    // drawn.
    if (FIndication.isEmpty() || hasFocus() || !document()->isEmpty())
        return;
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(VersQColor(Couleurs().TexteFaible));
    const qreal marge = document()->documentMargin();
    p.drawText(viewport()->rect().adjusted(int(marge), int(marge), -int(marge), 0),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FIndication);
}

void TxNoteCorrigee::wheelEvent(QWheelEvent* e)
{
    // The note cannot be zoomed.
    if (e->modifiers() & Qt::ControlModifier) {
        e->accept();
        return;
    }
    QTextEdit::wheelEvent(e);
}

// ===== Memo ==============================================================================

TZov_Memo::TZov_Memo(QWidget* parent) : TZov_ChampBase(parent)
{
    FMemo = new TxNoteCorrigee(this);
    FMemo->setFrameShape(QFrame::NoFrame);
    // The built-in bars are hidden, yet the vertical one still holds the scroll range and
    // position; its signals keep FBarre up to date.
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->setLineWrapMode(QTextEdit::WidgetWidth);
    FMemo->setTabChangesFocus(true);
    FMemo->document()->setDocumentMargin(0);
    // Both need the filter: focus events reach the editor, while mouse and wheel events reach its
    // viewport.
    FMemo->installEventFilter(this);
    FMemo->viewport()->installEventFilter(this);
    connect(FMemo, &QTextEdit::textChanged, this, [this] { TexteChange(); });
    QScrollBar* sb = FMemo->verticalScrollBar();
    connect(sb, &QScrollBar::valueChanged, this, [this] { MajBarreMemo(); });
    connect(sb, &QScrollBar::rangeChanged, this, [this] { MajBarreMemo(); });
    FBarre = new TZov_Barre(this);
    FBarre->hide();
    FBarre->OnChange = [this](QObject*) {
        QFontMetrics fm(FMemo->font());
        // FBarre counts in lines, so its position is converted with the line spacing, kept at 1 or
        // more.
        DefilerALaLigne(FMemo, FBarre->Position(), std::max(1, fm.lineSpacing()));
        MajBarreMemo();
    };
    setFocusProxy(FMemo);
    setFocusPolicy(Qt::StrongFocus);
    resize(width(), HauteurPour(3, Ppp()));
    PlacerEditeur();
}

// Allows 18 units a line plus 52 for the surroundings: the 21 + 17 that HauteurBoite takes off and
// the 14 of inner margins in PlacerEditeur. Three lines need 106 before scaling; an inner height
// of 106 leaves a box of 68 and 54 for text, which is three times 18. Change these numbers
// together.
int TZov_Memo::HauteurPour(int nbLignes, int ppp) { return Echelle(std::max(1, nbLignes) * 18 + 52, ppp); }

int TZov_Memo::HauteurBoite() const
{
    if (Compact())
        return std::max(HauteurInterne(), E(16));
    return std::max(HauteurInterne() - E(21 + 17), E(Mesures().HauteurChamp));
}

void TZov_Memo::PlacerEditeur()
{
    if (!FMemo)
        return;
    const QRect boite = RectBoite();
    FMemo->setFont(PolicePour(Polices().Nom, Polices().Taille, false, Ppp()));
    QPalette pal = FMemo->palette();
    pal.setColor(QPalette::Text, VersQColor(Couleurs().Texte));
    pal.setColor(QPalette::Highlight, VersQColor(Couleurs().Accent));
    pal.setColor(QPalette::HighlightedText, VersQColor(Couleurs().TexteSurAccent));
    FMemo->setPalette(pal);
    // Comes after setPalette, because PoserFond starts from the palette in place and adds the
    // background to it; in the other order it could return early or be overwritten.
    FMemo->PoserFond(CouleurBoite());
    TZov_Barre::PlacerAvecEditeur(FBarre, FMemo,
                                  QRect(boite.left() + MargeGauche(), boite.top() + E(7),
                                        boite.width() - MargeGauche() - MargeDroite(), boite.height() - E(14)),
                                  E(4), Ppp());
    MajBarreMemo();
}

// PlacerEditeur ends by calling this and is also the callback passed on, so the two can nest; a
// change to either must not set them calling each other without end.
void TZov_Memo::MajBarreMemo() { TZov_Barre::SuivreTexte(FBarre, FMemo, FEnBarre, [this] { PlacerEditeur(); }); }

void TZov_Memo::AppliquerLectureSeule()
{
    FMemo->SetReadOnly(LectureSeule());
}

void TZov_Memo::MajTheme()
{
    TZov_ChampBase::MajTheme();
    RelancerOrthographe(FMemo);
}

bool TZov_Memo::Orthographe() const { return FMemo->Orthographe(); }
void TZov_Memo::SetOrthographe(bool v) { FMemo->SetOrthographe(v); }

void TZov_Memo::SetAvecDefilement(bool v)
{
    if (v == FAvecDefilement)
        return;
    FAvecDefilement = v;
    PlacerEditeur();
}

void TZov_Memo::SetIndication(const QString& v)
{
    if (v == FIndication)
        return;
    FIndication = v;
    FMemo->SetIndication(v);
}

// An empty note gives a list of one empty line, not an empty list.
QStringList TZov_Memo::Lignes() const { return FMemo->toPlainText().split(u'\n'); }
void TZov_Memo::SetLignes(const QStringList& v) { SetTexte(v.join(u'\n')); }

int TZov_Memo::LongueurMax() const { return FMemo->LongueurMax(); }
void TZov_Memo::SetLongueurMax(int v) { FMemo->SetLongueurMax(v); }

// Line ends go out as CR LF, while the editor works with LF alone; SetTexte does the reverse.
QString TZov_Memo::Texte() const
{
    QString t = FMemo->toPlainText();
    t.replace(u'\n', QLatin1String("\r\n"));
    return t;
}

void TZov_Memo::SetTexte(const QString& v)
{
    QString t = v;
    // Pairs go first: if lone CRs were replaced before them, "a\r\nb" would gain an empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    // Setting the same text again leaves the cursor and the undo history alone, both of which
    // setPlainText resets. A different text goes through TexteChange as typing does.
    if (t == FMemo->toPlainText())
        return;
    FMemo->setPlainText(t);
}

void TZov_Memo::TexteChange()
{
    // Cutting changes the text and so brings control back here; the nested call sees EnInterne,
    // refreshes the bar and stops. The outer call then compares the text after the cut: with a
    // limit of 5, a sixth letter typed at the end of "abcde" notifies nothing.
    if (!FMemo->EnInterne() && FMemo->LongueurMax() > 0)
        FMemo->EnInterne([this] { FMemo->SetLongueurMax(FMemo->LongueurMax()); });
    MajBarreMemo();
    if (FMemo->EnInterne())
        return;
    const QString t = FMemo->toPlainText();
    // textChanged also fires for changes of format alone, which must not count as an edit.
    if (t == FTexteConnu)
        return;
    FTexteConnu = t;
    NotifierChange();
}

bool TZov_Memo::EstVide() const { return Rogner(FMemo->toPlainText()).isEmpty(); }

void TZov_Memo::Focaliser()
{
    // Does nothing when the window is hidden or the editor is disabled or refuses the focus.
    if (window()->isVisible() && FMemo->isEnabled() && FMemo->focusPolicy() != Qt::NoFocus)
        FMemo->setFocus(Qt::OtherFocusReason);
}

// The menu and its spelling helper are made on first use, then reused at each opening.
void TZov_Memo::PreparerMenu()
{
    if (!FMenuNote)
        FMenuNote = CreerMenuEdition(this, FMemo, 1);
    if (!FOrtho)
        FOrtho = new TxMenuOrthographe(this);
}

// Prepares the same menu as a right click but does not open it. The field keeps the menu, so the
// caller must not delete it.
QMenu* TZov_Memo::MenuNoteAuRang(int rang)
{
    PreparerMenu();
    PreparerMenuEdition(FMenuNote, FMemo, FOrtho, nullptr, rang);
    return FMenuNote;
}

bool TZov_Memo::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FMemo || objet == FMemo->viewport()) {
        switch (e->type()) {
        case QEvent::ContextMenu: {
            auto* menu = static_cast<QContextMenuEvent*>(e);
            PreparerMenu();
            const QPoint point = menu->globalPos();
            PreparerMenuEdition(FMenuNote, FMemo, FOrtho, &point, -1);
            OuvrirMenu(FMenuNote, point.x(), point.y());
            // Stops the event here, otherwise the editor would open its own standard menu as well.
            return true;
        }
        case QEvent::FocusIn:
            if (objet == FMemo)
                SetAFocus(true);
            break;
        case QEvent::FocusOut:
            if (objet == FMemo)
                SetAFocus(false);
            break;
        default:
            // The filter runs before the editor handles the event, so the scroll position is still
            // the old one. The zero timer reads it once the event is done, and is dropped if the
            // field is destroyed first.
            if (MessageDeplacantTexte(e->type()))
                QTimer::singleShot(0, this, [this] { MajBarreMemo(); });
            break;
        }
    }
    return TZov_ChampBase::eventFilter(objet, e);
}

} // namespace zov
