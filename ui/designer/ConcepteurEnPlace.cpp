// Texts typed on the page: the text tool opens a small edit box where the
// user clicks, a right click on a fixed text opens it over the zone. The box
// is a child of the page, so it scrolls with it; what it holds becomes a
// zone, or the zone's text, through the model when the typing ends. A field
// dragged from the data palette lands here too.
#include "core/Types.h"
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"

#include "core/Langue.h"
#include "report/preview/Peintre.h"
#include "report/templates/Modele.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include <cmath>

namespace zov {

namespace {

// Both corners of a QRect built from two points lie inside it, so the right and bottom edges step
// back one pixel. A zone from pixel 10 to pixel 40 covers 10 to 39 and is 30 wide; without the
// step it would cover 31.
QRect RectPixels(const TxEcranConcepteur& e, const report::TxRectMm& r)
{
    return QRect(QPoint(e.VersPxX(r.X), e.VersPxY(r.Y)), QPoint(e.VersPxX(r.Droite()) - 1, e.VersPxY(r.Bas()) - 1));
}

} // namespace

// One box serves every typing: it is made once, hidden, and OuvrirEnPlace moves, fills and shows
// it. The frame and the text margins are removed so that the letters start close to where the zone
// starts.
void TFConcepteur::ConstruireEditeur()
{
    FEditeur = new QLineEdit(FPage);
    FEditeur->setObjectName(QStringLiteral("EditeurEnPlace"));
    FEditeur->setFrame(false);
    FEditeur->setAutoFillBackground(true);
    QPalette pal = FEditeur->palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xF5, 0xD7));
    pal.setColor(QPalette::Window, QColor(0xFF, 0xF5, 0xD7));
    pal.setColor(QPalette::Text, Qt::black);
    FEditeur->setPalette(pal);
    FEditeur->setTextMargins(0, 0, 0, 0);
    FEditeur->hide();
    // The window sees the box's events before the box does, which lets Enter and Escape end the
    // typing.
    FEditeur->installEventFilter(this);
    connect(FEditeur, &QLineEdit::textChanged, this, [this] { AjusterEditeur(); });
}

// True means the key is used up; any other key returns false and goes on to the box. Both endings
// hide the box, so the focus is given back to the window explicitly.
bool TFConcepteur::ToucheEditeur(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        ValiderEnPlace();
        setFocus();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        AnnulerEnPlace();
        setFocus();
        return true;
    }
    return false;
}

// Takes a point in page millimetres and opens an empty box there; no zone exists until
// ValiderEnPlace. A locked template ignores the click.
void TFConcepteur::PoserTexte(const report::TxPointMm& p)
{
    if (FConcepteur->Verrouille())
        return;
    const int32_t b = FConcepteur->BlocSous(p.Y);
    if (b < 0) {
        AfficherMessage(Traduire("Cliquez dans un bloc pour y poser un texte."), false);
        return;
    }
    const report::TxModele* m = FConcepteur->Modele();
    FEnPlaceNouveau = true;
    FEnPlaceRef = {};
    FEnPlaceBloc = b;
    // The position is kept relative to the block, from the left margin and the block's top. With a
    // margin of 10, a click at X 42 gives 32 before Accrocher. The box's rectangle adds both
    // origins back to be in page coordinates.
    FEnPlaceX = FConcepteur->Accrocher(p.X - m->MargeGauche);
    FEnPlaceY = FConcepteur->Accrocher(p.Y - FConcepteur->YBloc(b));
    report::TxStyle style = report::TxStyle::ParDefaut();
    style.Police = m->PoliceParDefaut;
    style.Taille = m->TailleParDefaut;
    FEnPlaceStyle = style;
    // A line is at least 5 mm high even in a small font. ValiderEnPlace applies the same floors of
    // 5 and 30 mm, so the zone starts out like the box.
    const double h = std::max(5.0, FMesure->HauteurLigne(style));
    OuvrirEnPlace(report::TxRectMm::Creer(m->MargeGauche + FEnPlaceX, FConcepteur->YBloc(b) + FEnPlaceY, 30, h), style, {});
}

// The zone is remembered by its reference, not by its pointer, because the model may change before
// the typing ends. A missing zone, or one that is not a fixed text, is ignored.
void TFConcepteur::ModifierTexte(report::TxRefZone ref)
{
    const report::TxZone* z = FConcepteur->Zone(ref);
    if (!z || z->Sorte != report::szTexte)
        return;
    FEnPlaceNouveau = false;
    FEnPlaceRef = ref;
    FEnPlaceStyle = z->Style;
    OuvrirEnPlace(FConcepteur->RectangleZone(ref), z->Style, z->Texte);
}

// Callers set the FEnPlace fields first, since ValiderEnPlace reads them later. On a fresh opening
// the text is set while FEnPlaceActif is still false, so the textChanged signal does nothing and
// the call at the end does the widening.
void TFConcepteur::OuvrirEnPlace(const report::TxRectMm& rect, const report::TxStyle& style, const QString& texte)
{
    QFont police = FEditeur->font();
    // the text shows at the size it has on the page at this zoom
    PoserPoliceDuStyle(police, style, FEcran.Echelle);
    FEditeur->setFont(police);
    const QRect r = RectPixels(FEcran, rect);
    // "Ag" has both a tall letter and a descender, so its bounds give a height that fits ordinary
    // text. A zone shorter than this on screen still gets a readable box.
    const int hauteurTexte = QFontMetrics(police).boundingRect(QStringLiteral("Ag")).height() + 2;
    FEditeur->setGeometry(r.left(), r.top(), std::max(Px(24), r.width()), std::max(r.height(), hauteurTexte));
    FEditeur->setText(texte);
    FEnPlaceActif = true;
    FEditeur->show();
    FEditeur->raise();
    FEditeur->setFocus();
    FEditeur->selectAll();
    AjusterEditeur();
}

void TFConcepteur::AjusterEditeur()
{
    if (!FEnPlaceActif)
        return;
    // it widens while typing and never narrows
    const int w = QFontMetrics(FEditeur->font()).horizontalAdvance(FEditeur->text() + QStringLiteral("M"));
    if (FEditeur->width() < w)
        FEditeur->resize(w, FEditeur->height());
}

// Ends the typing and writes it to the model. Commands that save, preview, export or leave call
// this first, so the text still in the box is counted; with no typing open it does nothing.
void TFConcepteur::ValiderEnPlace()
{
    if (!FEnPlaceActif)
        return;
    // Cleared before the box is hidden and the model is called, so that a call coming back here
    // through an event or a refresh finds nothing left to write.
    FEnPlaceActif = false;
    const QString t = FEditeur->text();
    FEditeur->hide();
    if (FEnPlaceNouveau) {
        if (!Rogner(t).isEmpty()) {
            // The width is the measured text plus 1, never under 30: a text of 42 mm gives 43, one
            // of 12 gives 30. Blank text adds no zone, yet the tool still moves on below.
            const double l = std::max(30.0, FMesure->LargeurTexte(t, FEnPlaceStyle) + 1);
            const double h = std::max(5.0, FMesure->HauteurLigne(FEnPlaceStyle));
            Tenter([&] { FConcepteur->AjouterTexte(FEnPlaceBloc, FEnPlaceX, FEnPlaceY, l, h, t); });
        }
        if (FOutil == otTexte)
            ChoisirOutil(OutilRestant(otTexte));
        return;
    }
    // Looked up again because the zone may have gone since the box opened; then nothing is
    // written.
    const report::TxZone* z = FConcepteur->Zone(FEnPlaceRef);
    // an unchanged text makes no undo step
    if (z && z->Texte != t)
        Tenter([&] { FConcepteur->DefinirTexte(FEnPlaceRef, t); });
}

// Drops the typing without touching the model. Actualiser also comes here when the edited zone has
// disappeared.
void TFConcepteur::AnnulerEnPlace()
{
    if (!FEnPlaceActif)
        return;
    FEnPlaceActif = false;
    FEditeur->hide();
    if (FEnPlaceNouveau && FOutil == otTexte)
        ChoisirOutil(OutilApresEchap(otTexte));
}

// Packs four parts separated by line feeds: prefix, field, "1" or "0" for the brackets, and the
// sort as a number. LireMimeFeuille depends on this order. The object has no parent, so whoever
// receives it must take ownership.
QMimeData* TFConcepteur::MimeFeuille(const report::TxFeuille& feuille)
{
    auto* mime = new QMimeData;
    const QStringList champs{feuille.Prefixe, feuille.Champ, feuille.Crochets ? QStringLiteral("1") : QStringLiteral("0"),
                             QString::number(int(feuille.Sorte))};
    mime->setData(FormatFeuilleConcepteur(), champs.join(QChar('\n')).toUtf8());
    // The script text travels as plain text too, for targets that do not know the designer's own
    // format.
    mime->setText(feuille.TexteScript);
    return mime;
}

// Fills the prefix, field, brackets and sort; the script text is not read back. A refusal leaves
// the output untouched.
bool TFConcepteur::LireMimeFeuille(const QMimeData* mime, report::TxFeuille& feuille)
{
    if (!mime || !mime->hasFormat(FormatFeuilleConcepteur()))
        return false;
    const QStringList champs = QString::fromUtf8(mime->data(FormatFeuilleConcepteur())).split(QChar('\n'));
    bool ok = false;
    // Any count other than four leaves ok false and refuses the drop, so a line feed inside a
    // name, which makes five parts, is refused as well. The sort is checked against its range
    // before the cast.
    const int sorte = champs.size() == 4 ? champs[3].toInt(&ok) : -1;
    if (!ok || Rogner(champs[1]).isEmpty() || sorte < report::scInconnue || sorte > report::scImage)
        return false;
    feuille.Prefixe = champs[0];
    feuille.Champ = champs[1];
    feuille.Crochets = champs[2] == QStringLiteral("1");
    feuille.Sorte = report::TxSorteChamp(sorte);
    return true;
}

// Changes nothing, so it can be asked repeatedly during a drag. The model is tested before the
// block lookup.
bool TFConcepteur::AccepterDepot(const QMimeData* mime, const QPoint& px) const
{
    report::TxFeuille f;
    return FConcepteur && FConcepteur->Modele() && !FEnModale && !FConcepteur->Verrouille() && LireMimeFeuille(mime, f)
        && FConcepteur->BlocSous(VersMm(px).Y) >= 0;
}

bool TFConcepteur::Deposer(const QMimeData* mime, const QPoint& px)
{
    report::TxFeuille f;
    // The acceptance is checked again at the drop itself; past this line the model exists and the
    // point lies in a block.
    if (!AccepterDepot(mime, px) || !LireMimeFeuille(mime, f))
        return false;
    const report::TxPointMm p = VersMm(px);
    const int32_t b = FConcepteur->BlocSous(p.Y);
    const double xb = FConcepteur->Accrocher(p.X - FConcepteur->Modele()->MargeGauche);
    const double yb = FConcepteur->Accrocher(p.Y - FConcepteur->YBloc(b));
    // If the model throws, the message bar tells why and the drop still counts as handled.
    Tenter([&] {
        if (f.Sorte == report::scImage)
            FConcepteur->AjouterImageChamp(b, xb, yb, 0, 0, f.Prefixe, f.Champ, f.Crochets);
        else
            FConcepteur->AjouterRubrique(b, xb, yb, 0, 0, f.Prefixe, f.Champ, f.Crochets);
    });
    if (FOutil == otRubrique)
        ChoisirOutil(OutilRestant(otRubrique));
    activateWindow();
    setFocus();
    return true;
}

} // namespace zov
