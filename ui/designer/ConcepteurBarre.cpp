// The designer's toolbar, menus and status bar, and how their states follow
// the model (the rules are ReglesConcepteur's).
#include "core/Types.h"
#include "ui/designer/BoiteConcepteur.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/PaletteAlignement.h"
#include "ui/designer/Pastilles.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/BarreEdition.h"
#include "ui/impression/FenetresEdition.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollArea>
#include <QSplitter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace zov {

namespace {

// Offered whether installed or not; the delegate greys the absent ones. ActualiserBarre appends
// the face of a selection that is not listed here.
const char* const NomsPolices[] = {"Arial", "Arial Narrow", "Bradley Hand ITC", "Calibri", "Cambria", "Centaur",
                                   "Century Gothic", "Consolas", "Courier New", "Georgia", "Impact", "Segoe UI",
                                   "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana", "Wingdings",
                                   "Wingdings 2", "Wingdings 3"};
// Points. These are proposals, since the size box also takes typed text.
const double TaillesProposees[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

struct TxCouleurNommee {
    const char* Nom;
    // Laid out as 0xRRGGBB, the order DessinerPastille takes apart. Negative values are kept for
    // the absence of colour, which has no entry in this table.
    int32_t Rgb;
};
const TxCouleurNommee Couleurs16[] = {
    {"Noir", 0x000000},   {"Gris", 0x808080},  {"Bordeaux", 0x800000}, {"Olive", 0x808000},
    {"Vert", 0x008000},   {"Sarcelle", 0x008080}, {"Marine", 0x000080}, {"Violet", 0x800080},
    {"Blanc", 0xFFFFFF},  {"Argent", 0xC0C0C0}, {"Rouge", 0xFF0000},   {"Jaune", 0xFFFF00},
    {"Citron vert", 0x00FF00}, {"Cyan", 0x00FFFF}, {"Bleu", 0x0000FF}, {"Fuchsia", 0xFF00FF}};

// The face a font list's item is written in, italic when the font is absent.
QFont PoliceElement(double echelle, bool italique)
{
    QFont f;
    // The installed and absent variants share face and size and differ by the slant alone.
    PoserPolice(f, PoliceTexte(), 9, false, echelle);
    f.setItalic(italique);
    return f;
}

// Left and right margins of an item's name.
int MargeGaucheElement(double echelle) { return int(std::nearbyint(6 * echelle)); }
// Both margins serve the measuring in sizeHint and the drawing in DessinerElementPolice. Changing
// them in one place only would cut names short or leave a gap.
int MargeDroiteElement(double echelle) { return int(std::nearbyint(4 * echelle)); }

// The font list's items, each in the text face, grey italic when absent.
// An item is as wide as its name in either face: measured by two metrics
// kept for the list's life, not laid out per item by the style.
class TxDelegePolice : public QStyledItemDelegate {
public:
    // The metrics are built for one scale and never refreshed, so a delegate fits the scale it was
    // created with.
    TxDelegePolice(QObject* parent, double echelle)
        : QStyledItemDelegate(parent), FEchelle(echelle), FDroite(PoliceElement(echelle, false)),
          FItalique(PoliceElement(echelle, true))
    {
    }
    // The installed state is asked again at each paint and handed, with the selected and disabled
    // states, to the shared drawing function.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QString nom = i.data().toString();
        DessinerElementPolice(*p, o.rect, nom, PoliceInstallee(nom), o.state & QStyle::State_Selected, FEchelle,
                              !(o.state & QStyle::State_Enabled));
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        const QString nom = i.data().toString();
        // The wider of the two faces is taken, so the width holds whether the name is drawn
        // upright or slanted, without asking if the font is installed.
        const int texte = std::max(FDroite.horizontalAdvance(nom), FItalique.horizontalAdvance(nom));
        // The height is 18 units scaled and rounded: 18 at scale 1, 27 at 1.5.
        return {MargeGaucheElement(FEchelle) + texte + MargeDroiteElement(FEchelle), int(std::nearbyint(18 * FEchelle))};
    }

private:
    double FEchelle;
    QFontMetrics FDroite, FItalique;
};

// The font box: its list's view and delegate, as costly as the rest of the
// box, are made when it first drops down rather than with every window.
class TxBoitePolices : public QComboBox {
public:
    TxBoitePolices(QWidget* parent, double echelle) : QComboBox(parent), FEchelle(echelle) {}
    void showPopup() override
    {
        // The flag makes this a one-time step, and it comes before the base call so that the first
        // list is already measured and painted by the delegate. The box is the delegate's parent
        // and frees it.
        if (!FDelegue) {
            FDelegue = true;
            setItemDelegate(new TxDelegePolice(this, FEchelle));
        }
        QComboBox::showPopup();
    }

private:
    double FEchelle;
    bool FDelegue = false;
};

// Takes the same values as DessinerPastille, a negative colour included, and returns a picture of
// fixed size, not scaled with the screen.
QPixmap IconeCouleur(int32_t couleur)
{
    QPixmap pm(16, 16);
    pm.fill(QColor(0xFF, 0x01, 0xFE));
    QPainter p(&pm);
    DessinerPastille(p, QRect(1, 1, 14, 14), couleur);
    return pm;
}

} // namespace

// Draws a framed swatch. A negative colour means transparent and shows as a white box crossed by a
// red diagonal; the caller's pen and brush are put back at the end.
void DessinerPastille(QPainter& p, const QRect& r, int32_t couleur)
{
    p.save();
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    if (couleur < 0) {
        p.setBrush(Qt::white);
        // With a one-pixel pen, drawRect covers one pixel more than the width and height it is
        // given. Taking one off each keeps the frame inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(QColor(0xD3, 0x2F, 0x2F));
        p.drawLine(r.bottomLeft(), r.topRight());
    } else {
        // Red is the high byte: 0x008080 gives 0, 128, 128.
        p.setBrush(QColor((couleur >> 16) & 0xFF, (couleur >> 8) & 0xFF, couleur & 0xFF));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

// Draws one name of the font list from plain values, with no need of the list's view or model. The
// background is filled too, so nothing has to be erased beforehand.
void DessinerElementPolice(QPainter& p, const QRect& r, const QString& nom, bool installee, bool choisie,
                           double echelle, bool grise)
{
    p.save();
    // A disabled item keeps the white background even when selected.
    p.fillRect(r, choisie && !grise ? QColor(0xE8, 0xF1, 0xFB) : QColor(Qt::white));
    p.setFont(PoliceElement(echelle, !installee));
    // Dark ink needs both an installed font and an enabled item; the slant tells the absent font
    // from the merely disabled one.
    p.setPen(installee && !grise ? QColor(0x1B, 0x23, 0x2E) : QColor(0x6A, 0x76, 0x85));
    p.drawText(r.adjusted(MargeGaucheElement(echelle), 0, -MargeDroiteElement(echelle), 0),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, nom);
    p.restore();
}

// Builds the window from top to bottom, and the order counts: the colour menus hook onto the bar,
// the side preview needs the splitter that already holds the page, and the status labels need
// their bar.
void TFConcepteur::Construire()
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    FMenus = new QMenuBar(this);
    colonne->setMenuBar(FMenus);
    ConstruireBarre();
    ConstruireCouleurs();
    colonne->addWidget(FBarre);

    FBoiteMessage = new TxBoiteConcepteur(this);
    FBoiteMessage->setObjectName(QStringLiteral("PanneauMessage"));
    FBoiteMessage->setFixedHeight(Px(40));
    FBoiteMessage->Peindre = [this](QPainter& p, const QRect& r) { PeindreMessage(p, r); };
    // The band is repainted when the pointer enters or leaves the closing cross, not at each move.
    FBoiteMessage->Deplacement = [this](QMouseEvent* e) {
        const bool s = RectFermerBandeau(FBoiteMessage->rect(), EchelleDpi()).contains(e->position().toPoint());
        if (s != FSurvolFermer) {
            FSurvolFermer = s;
            FBoiteMessage->update();
        }
    };
    FBoiteMessage->Sortie = [this] {
        FSurvolFermer = false;
        FBoiteMessage->update();
    };
    // The cross acts when the left button is released over it, using the same rectangle as the
    // hover test.
    FBoiteMessage->Relache = [this](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton
            && RectFermerBandeau(FBoiteMessage->rect(), EchelleDpi()).contains(e->position().toPoint()))
            MasquerMessage();
    };
    FBoiteMessage->hide();
    colonne->addWidget(FBoiteMessage);

    FPanneauRegle = new QWidget(this);
    FPanneauRegle->setObjectName(QStringLiteral("PanneauRegle"));
    FPanneauRegle->setFixedHeight(Px(22));
    auto* regle = new QHBoxLayout(FPanneauRegle);
    regle->setContentsMargins(0, 0, 0, 0);
    regle->setSpacing(0);
    FCoin = new TxBoiteConcepteur(FPanneauRegle);
    FCoin->setObjectName(QStringLiteral("BoiteCoin"));
    // As wide as the strip FMarge below it, so that the ruler starts above the page area's left
    // edge. Change both widths together.
    FCoin->setFixedWidth(Px(20));
    FCoin->Peindre = [this](QPainter& p, const QRect& r) { PeindreCoin(p, r); };
    FRegle = new TxBoiteConcepteur(FPanneauRegle);
    FRegle->setObjectName(QStringLiteral("BoiteRegle"));
    FRegle->Peindre = [this](QPainter& p, const QRect& r) { PeindreRegle(p, r); };
    regle->addWidget(FCoin);
    regle->addWidget(FRegle, 1);

    // the page's side (ruler, strip, page) and the side preview, split
    auto* separateur = new QSplitter(Qt::Horizontal, this);
    separateur->setObjectName(QStringLiteral("SeparateurApercu"));
    // No pane can be dragged down to nothing; the preview is closed through its button or its
    // commands, which keep the check marks right.
    separateur->setChildrenCollapsible(false);
    separateur->setHandleWidth(Px(4));
    auto* cotePage = new QWidget(separateur);
    cotePage->setObjectName(QStringLiteral("CotePage"));
    auto* colonnePage = new QVBoxLayout(cotePage);
    colonnePage->setContentsMargins(0, 0, 0, 0);
    colonnePage->setSpacing(0);
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    FMarge = new TxBoiteConcepteur(this);
    FMarge->setObjectName(QStringLiteral("BoiteMarge"));
    FMarge->setFixedWidth(Px(20));
    FMarge->Peindre = [this](QPainter& p, const QRect& r) { PeindreMarge(p, r); };
    FDefilement = new QScrollArea(this);
    FDefilement->setObjectName(QStringLiteral("DefilementPage"));
    FDefilement->setFrameShape(QFrame::NoFrame);
    // The page keeps the size it is given and the area scrolls over it, instead of stretching it
    // to the view.
    FDefilement->setWidgetResizable(false);
    QPalette pal = FDefilement->palette();
    pal.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    FDefilement->setPalette(pal);
    // The viewport is a widget of its own and fills the space round the page, so it needs the grey
    // palette and the automatic fill as well.
    FDefilement->viewport()->setPalette(pal);
    FDefilement->viewport()->setAutoFillBackground(true);
    FPage = new TxBoiteConcepteur(FDefilement);
    FPage->setObjectName(QStringLiteral("BoitePage"));
    FPage->Peindre = [this](QPainter& p, const QRect& r) { PeindreSurface(p, r); };
    FPage->Deplacement = [this](QMouseEvent* e) { SurvolPage(e->position().toPoint()); };
    FPage->Sortie = [this] {
        // a gesture keeps its marks while the mouse is out
        if (FGeste != gAucun)
            return;
        // A negative x is no place on the ruler; with it goes the position text, which would
        // otherwise keep the last point hovered.
        FSourisRegleX = -1;
        FRegle->update();
        FBarre->DefinirTexte(QStringLiteral("position"), {});
    };
    // The scroll area becomes the page's owner.
    FDefilement->setWidget(FPage);
    ConstruireEditeur();
    // the ruler and the strip follow the scrolled page
    for (QScrollBar* b : {FDefilement->horizontalScrollBar(), FDefilement->verticalScrollBar()})
        connect(b, &QScrollBar::valueChanged, this, [this] {
            FRegle->update();
            FMarge->update();
        });
    // The window sees the events of both widgets before they do, through its eventFilter.
    FDefilement->viewport()->installEventFilter(this);
    FPage->installEventFilter(this);
    centre->addWidget(FMarge);
    centre->addWidget(FDefilement, 1);
    // The ruler is placed within the page's side of the splitter, so it narrows with the page when
    // the preview opens.
    colonnePage->addWidget(FPanneauRegle);
    colonnePage->addLayout(centre, 1);
    separateur->addWidget(cotePage);
    // The page's side alone gets a stretch factor: widening the window gives the room to the page
    // and the preview keeps its width.
    separateur->setStretchFactor(0, 1);
    ConstruireApercuACote(separateur);
    colonne->addWidget(separateur, 1);

    // Its panes are placed by DisposerBarreEtat, after their texts.
    FBarreEtat = new QWidget(this);
    FBarreEtat->setObjectName(QStringLiteral("BarreEtat"));
    FBarreEtat->setFixedHeight(Px(24));
    FBarreEtat->installEventFilter(this);
    // Pane 0 holds the tool's help, pane 1 the messages, pane 2 the zoom. PoserEtat and
    // DisposerBarreEtat count on this order.
    for (int i = 0; i < 3; ++i) {
        FEtats[i] = new TZov_Etiquette(FBarreEtat);
        FEtats[i]->setObjectName(QStringLiteral("etat%1").arg(i));
        FEtats[i]->SetRole(TxRoleTexte::rtFaible);
    }
    colonne->addWidget(FBarreEtat);
    ConstruireMenus();
    BrancherMarge();
    BrancherPage();
    resize(Px(1100), Px(700));
}

// Fills the toolbar and wires it. Each element's name is its key: the clicks, the hosted boxes,
// the menus and the states computed by EtatsBarre all find it by that name, so a rename must be
// made everywhere.
void TFConcepteur::ConstruireBarre()
{
    FBarre = new TxBarre(this);
    FBarre->setObjectName(QStringLiteral("barre"));
    QVector<TxElementBarre> e = {
        ElementIcone(QStringLiteral("ouvrir"), GlypheDossierOuvert, QStringLiteral("O"), Traduire("Ouvrir un paramétrage (Ctrl+O)")),
        ElementIcone(QStringLiteral("enregistrer"), GlypheEnregistrer, QStringLiteral("E"), Traduire("Enregistrer (Ctrl+S)")),
        ElementIcone(QStringLiteral("apercu"), GlypheVoir, QStringLiteral("A"), Traduire("Aperçu avant impression")),
        ElementBascule(QStringLiteral("apercuacote"), GlypheApercuACote, QStringLiteral(">"),
                       Traduire("Aperçu à côté : l'édition se refait à chaque modification, dans un panneau à droite")),
        ElementSeparateur(),
        ElementBascule(QStringLiteral("selection"), GlypheSouris, QStringLiteral("S"),
                       Traduire("Sélection : cliquer, glisser, tirer une poignée")),
        ElementBascule(QStringLiteral("texte"), GlypheTexte, QStringLiteral("T"), Traduire("Texte : cliquer dans un bloc et taper")),
        ElementBascule(QStringLiteral("rubrique"), GlypheFichier, QStringLiteral("R"),
                       Traduire("Rubrique : glisser un champ de la palette Données dans un bloc")),
        ElementBascule(QStringLiteral("formule"), GlypheFormule, QStringLiteral("F"), Traduire("Formule de calcul : cliquer dans un bloc")),
        ElementBascule(QStringLiteral("image"), GlyphePhoto, QStringLiteral("I"),
                       Traduire("Image : cliquer dans un bloc puis choisir le fichier ; l'image d'un champ (DefSte.Logo) se "
                         "glisse de la palette Données")),
        ElementBascule(QStringLiteral("trait"), GlypheTrait, QStringLiteral("/"),
                       Traduire("Trait : cliquer-glisser, autant de fois ; clic droit pour quitter")),
        ElementBascule(QStringLiteral("cadre"), GlypheCaseVide, QStringLiteral("[]"),
                       Traduire("Cadre : cliquer-glisser, sur plusieurs blocs si besoin ; clic droit pour quitter")),
        ElementSeparateur(),
        ElementIcone(QStringLiteral("aligner"), GlypheAlignerGauche, QStringLiteral("="),
                     Traduire("Aligner : la palette Alignement (la première zone sélectionnée est la référence)")),
        ElementSeparateur(),
        ElementControle(QStringLiteral("police"), 150, QStringLiteral("Arial"),
                        Traduire("Police (en italique grise : absente de ce poste, l'écran la remplace par Arial)")),
        ElementControle(QStringLiteral("taille"), 56, QStringLiteral("10"), Traduire("Taille (points)")),
        ElementBasculeLettre(QStringLiteral("gras"), QStringLiteral("G"), slGras, Traduire("Gras"), true),
        ElementBasculeLettre(QStringLiteral("italique"), QStringLiteral("I"), slItalique, Traduire("Italique")),
        ElementBasculeLettre(QStringLiteral("souligne"), QStringLiteral("S"), slSouligne, Traduire("Souligné")),
        ElementIcone(QStringLiteral("encre"), GlypheCouleurTexte, QStringLiteral("E"), Traduire("Couleur d'encre"), true),
        ElementIcone(QStringLiteral("fond"), GlypheRemplissage, QStringLiteral("F"), Traduire("Couleur de fond")),
        ElementSeparateur(),
        ElementIcone(QStringLiteral("annuler"), GlypheDefaire, QStringLiteral("<"), Traduire("Annuler (Ctrl+Z)")),
        ElementIcone(QStringLiteral("retablir"), GlypheRetablir, QStringLiteral(">"), Traduire("Rétablir (Ctrl+Y)")),
        ElementSeparateur(),
        ElementBascule(QStringLiteral("verrou"), GlypheCadenas, QStringLiteral("V"),
                       Traduire("Verrouillé : le paramétrage refuse toute modification")),
        ElementIcone(QStringLiteral("script"), GlypheCode, QStringLiteral("{}"), Traduire("Script (Ctrl+F12)")),
        ElementRessort(),
        ElementLibelle(QStringLiteral("position"), {}, 110, Traduire("Position de la souris dans le bloc, en mm")),
    };
    // Index 5 is "selection", after four buttons and a separator. An element inserted before it
    // shifts the index and would check another button at the start.
    e[5].Coche = true;
    FBarre->AjouterTous(e);
    FBarre->DefinirClic(QStringLiteral("ouvrir"), [this] { OuvrirLaListe(); });
    FBarre->DefinirClic(QStringLiteral("enregistrer"), [this] { Enregistrer(); });
    FBarre->DefinirClic(QStringLiteral("apercu"), [this] { Apercu(); });
    // the toggle has flipped already: the panel follows the previous state
    FBarre->DefinirClic(QStringLiteral("apercuacote"), [this] { MontrerApercuACote(!ApercuACoteVisible()); });
    // Counts on the tools from otSelection to otCadre having consecutive values, and on NomOutil
    // giving the names used in the element list above.
    for (int i = otSelection; i <= otCadre; ++i)
        FBarre->DefinirClic(NomOutil(TxOutil(i)), [this, i] { ChoisirOutil(TxOutil(i)); });
    FBarre->DefinirClic(QStringLiteral("aligner"), [this] { MontrerPaletteAlignement(); });
    // The captured pointer outlives the loop because it points to a string literal.
    for (const char* n : {"gras", "italique", "souligne"})
        FBarre->DefinirClic(QString::fromLatin1(n), [this, n] { BasculerStyle(QString::fromLatin1(n)); });
    FBarre->DefinirClic(QStringLiteral("annuler"), [this] { AnnulerModification(); });
    FBarre->DefinirClic(QStringLiteral("retablir"), [this] { RetablirModification(); });
    FBarre->DefinirClic(QStringLiteral("verrou"), [this] { BasculerVerrou(); });
    // Zero stands for no particular line; a double click in the side preview passes the event's
    // line, above zero.
    FBarre->DefinirClic(QStringLiteral("script"), [this] { OuvrirScript(0); });

    // Both boxes are born in the bar: one made alone would be a window that
    // the bar turns into a child, resolving its font and style twice.
    FPolices = new TxBoitePolices(FBarre, EchelleDpi());
    FPolices->setObjectName(QStringLiteral("polices"));
    // Focus comes by a click and not by the Tab key.
    FPolices->setFocusPolicy(Qt::ClickFocus);
    FPolices->setMaxVisibleItems(16);
    for (const char* n : NomsPolices)
        FPolices->addItem(QString::fromLatin1(n));
    // activated is emitted for a choice made by the user, not for setCurrentIndex. ActualiserBarre
    // can thus show the selection's font without applying it back to the zones.
    connect(FPolices, &QComboBox::activated, this, [this] { ChoisirPolice(); });
    FBarre->Heberger(QStringLiteral("police"), FPolices);

    FTailles = new QComboBox(FBarre);
    FTailles->setObjectName(QStringLiteral("tailles"));
    // Editable through its own line edit: setEditable would ask the style
    // as a box not yet editable, which builds the list's popup container
    // with every window; the list is then made when it first drops down.
    auto* saisie = new QLineEdit(FTailles);
    // The line edit is made by hand, so it is given the box's palette by hand too.
    saisie->setPalette(FTailles->palette());
    FTailles->setLineEdit(saisie);
    FTailles->setFocusPolicy(Qt::ClickFocus);
    FTailles->setMaxVisibleItems(16);
    for (double t : TaillesProposees)
        FTailles->addItem(TexteTaille(t));
    FTailles->setCurrentText(QStringLiteral("10"));
    // A typed size is applied without joining the list of proposals.
    FTailles->setInsertPolicy(QComboBox::NoInsert);
    // A choice in the list applies the size, then hands the focus back to the window.
    // ActualiserBarre leaves the box alone while it has the focus, so keeping it here would stop
    // the size from following the selection.
    connect(FTailles, &QComboBox::textActivated, this, [this](const QString& t) {
        FTailles->setCurrentText(t);
        AppliquerTaille();
        setFocus();
    });
    // Enter or leaving the box
    connect(FTailles->lineEdit(), &QLineEdit::editingFinished, this, [this] { AppliquerTaille(); });
    FBarre->Heberger(QStringLiteral("taille"), FTailles);
}

// Needs the bar to exist already. The menus are created empty and hooked to their buttons at once,
// and their entries come at the first opening.
void TFConcepteur::ConstruireCouleurs()
{
    FEncres = new QMenu(this);
    FEncres->setObjectName(QStringLiteral("encres"));
    FFonds = new QMenu(this);
    FFonds->setObjectName(QStringLiteral("fonds"));
    // Their colours are painted when one of them first drops down: most
    // openings of the designer never change a colour.
    const auto remplir = [this] {
        // The background menu tells for both: they are filled in the same pass, so when it has
        // entries the ink menu has them too. Without this test each opening would add the colours
        // again.
        if (!FFonds->isEmpty())
            return;
        // Transparent is offered for the background alone, and its data of -1 is the value the
        // swatch draws crossed out.
        QAction* transparent = FFonds->addAction(IconeCouleur(-1), Traduire("Transparent"));
        transparent->setData(-1);
        for (const TxCouleurNommee& c : Couleurs16) {
            const QIcon icone(IconeCouleur(c.Rgb)); // painted once for both menus
            FEncres->addAction(icone, Traduire(c.Nom))->setData(c.Rgb);
            FFonds->addAction(icone, Traduire(c.Nom))->setData(c.Rgb);
        }
    };
    connect(FEncres, &QMenu::aboutToShow, this, remplir);
    connect(FFonds, &QMenu::aboutToShow, this, remplir);
    // The first argument tells background from ink, and the colour travels in the entry's data.
    // One connection per menu serves all the entries, even those added later.
    connect(FEncres, &QMenu::triggered, this, [this](QAction* a) { AppliquerCouleur(false, a->data().toInt()); });
    connect(FFonds, &QMenu::triggered, this, [this](QAction* a) { AppliquerCouleur(true, a->data().toInt()); });
    FBarre->DefinirMenu(QStringLiteral("encre"), FEncres);
    FBarre->DefinirMenu(QStringLiteral("fond"), FFonds);
}

// Creates a menu entry and records it under its name, which Action and the state tables use to
// find it. Names must be unique, since a second entry with the same name would replace the first
// in FActions.
QAction* TFConcepteur::Entree(QMenu* menu, const char* nom, const QString& libelle, std::function<void()> action,
                              const QKeySequence& raccourci)
{
    QAction* a = menu->addAction(libelle);
    a->setObjectName(QString::fromLatin1(nom));
    if (!raccourci.isEmpty()) {
        // Registered for the whole window, so the key works wherever the focus is inside it.
        a->setShortcut(raccourci);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // An empty function is accepted: the entry then exists and can be found by name, but triggers
    // nothing.
    if (action)
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    FActions.insert(a->objectName(), a);
    return a;
}

// Builds the four menus and fills FActions. Until it has run, a lookup by name finds no entry, and
// callers such as SynchroniserApercuACote test for that.
void TFConcepteur::ConstruireMenus()
{
    // A submenu is recorded through its own action, so that it can be enabled or greyed by name
    // like a plain entry.
    const auto sousMenu = [this](QMenu* parent, const char* nom, const QString& libelle) {
        QMenu* m = parent->addMenu(libelle);
        m->menuAction()->setObjectName(QString::fromLatin1(nom));
        FActions.insert(m->menuAction()->objectName(), m->menuAction());
        return m;
    };
    // Checks are set here without side effects: setChecked does not emit triggered, the signal
    // that runs an entry's function.
    const auto cochable = [](QAction* a, bool coche = false) {
        a->setCheckable(true);
        a->setChecked(coche);
        return a;
    };

    QMenu* p = FMenus->addMenu(Traduire("&Paramétrage"));
    p->setObjectName(QStringLiteral("MenuParametrage"));
    Entree(p, "mniOuvrir", Traduire("Ouvrir"), [this] { OuvrirLaListe(); }, QKeySequence(Qt::CTRL | Qt::Key_O));
    Entree(p, "mniEnregistrer", Traduire("Enregistrer"), [this] { Enregistrer(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
    Entree(p, "mniEnregistrerSous", Traduire("Enregistrer sous"), [this] { EnregistrerSous(); });
    p->addSeparator();
    Entree(p, "mniImporter", Traduire("Importer"), [this] { Importer(); });
    Entree(p, "mniExporter", Traduire("Exporter"), [this] { Exporter(); });
    Entree(p, "mniVersions", Traduire("Versions…"), [this] { Versions(); });
    Entree(p, "mniAccepter", Traduire("Accepter le fichier"), [this] { AccepterFichier(); });
    p->addSeparator();
    Entree(p, "mniMiseEnPage", Traduire("Mise en page"), [this] { MiseEnPage(); });
    Entree(p, "mniApercu", Traduire("Aperçu avant impression"), [this] { Apercu(); });
    p->addSeparator();
    Entree(p, "mniQuitter", Traduire("Quitter"), [this] { close(); });

    QMenu* e = FMenus->addMenu(Traduire("&Édition"));
    e->setObjectName(QStringLiteral("MenuEdition"));
    // Text after a tab is shown in the shortcut column and registers no key. The keys of these
    // entries are therefore not claimed from a text box that has the focus.
    Entree(e, "mniAnnuler", Traduire("Annuler\tCtrl+Z"), [this] { AnnulerModification(); });
    Entree(e, "mniRetablir", Traduire("Rétablir\tCtrl+Y"), [this] { RetablirModification(); });
    e->addSeparator();
    Entree(e, "mniSupprimer", Traduire("Supprimer\tSuppr"), [this] { SupprimerZones(); });
    Entree(e, "mniCouper", Traduire("Couper\tCtrl+X"), [this] { CopierZones(true); });
    Entree(e, "mniCopier", Traduire("Copier\tCtrl+C"), [this] { CopierZones(false); });
    Entree(e, "mniColler", Traduire("Coller\tCtrl+V"), [this] { CollerZones(); });
    e->addSeparator();
    Entree(e, "mniAvantPlan", Traduire("Avant-plan"), [this] { OrdreDeDessin(true); });
    Entree(e, "mniArrierePlan", Traduire("Arrière-plan"), [this] { OrdreDeDessin(false); });
    e->addSeparator();
    Entree(e, "mniSelectionnerTout", Traduire("Sélectionner tout\tCtrl+A"), [this] { SelectionnerToutLeBloc(); });
    e->addSeparator();
    cochable(Entree(e, "mniVerrouille", Traduire("Verrouillé"), [this] { BasculerVerrou(); }));
    // aboutToShow comes before the menu is displayed, which leaves time to bring its entries up to
    // date.
    connect(e, &QMenu::aboutToShow, this, [this] { OuvertureMenuEdition(); });

    QMenu* a = FMenus->addMenu(Traduire("A&ffichage"));
    a->setObjectName(QStringLiteral("MenuAffichage"));
    // Qt flips the check before emitting triggered, so isChecked already gives the wanted state.
    // The ruler starts visible, hence the entry checked from the start.
    cochable(Entree(a, "mniRegle", Traduire("Règle"), [this] { FPanneauRegle->setVisible(Action(QStringLiteral("mniRegle"))->isChecked()); }), true);
    cochable(Entree(a, "mniBarreEtat", Traduire("Barre d'état"),
                    [this] { FBarreEtat->setVisible(Action(QStringLiteral("mniBarreEtat"))->isChecked()); }),
             true);
    cochable(Entree(a, "mniReperes", Traduire("Repères"),
                    [this] { FAvecReperes = Action(QStringLiteral("mniReperes"))->isChecked(); }),
             true);
    a->addSeparator();
    QMenu* z = sousMenu(a, "mniZoom", Traduire("Zoom"));
    FGroupeZoom = new QActionGroup(this);
    // A tag of 0 means page width, the others are percentages. The tag chooses the label and the
    // call, and is kept as the entry's data.
    const std::pair<const char*, int> zooms[] = {{"mniZoomLargeur", 0}, {"mniZoom50", 50},   {"mniZoom100", 100},
                                                 {"mniZoom150", 150},   {"mniZoom200", 200}, {"mniZoom250", 250},
                                                 {"mniZoom300", 300},   {"mniZoom400", 400}};
    // The tag is copied into the lambda under its own name because a structured binding cannot be
    // captured directly before C++20.
    for (const auto& [nom, tag] : zooms) {
        QAction* item = cochable(
            Entree(z, nom, tag ? Format(Traduire("%d %%"), {tag}) : Traduire("Largeur de page"),
                   [this, tag = tag] { tag ? SetZoom(tag) : ZoomLargeurPage(); }),
            tag == 100);
        item->setData(tag);
        // The group is exclusive: checking one zoom unchecks the one before.
        FGroupeZoom->addAction(item);
    }
    a->addSeparator();
    // The panel's state decides and not the check mark, which Qt has already flipped;
    // MontrerApercuACote then puts the menu and the bar in agreement.
    cochable(Entree(a, "mniApercuACote", Traduire("Aperçu à côté"), [this] { MontrerApercuACote(!ApercuACoteVisible()); }));
    // Turning the option on schedules a render at once, to catch up with changes made while it was
    // off.
    cochable(Entree(a, "mniRechargerApercu", Traduire("Recharger l'aperçu à chaque modification"), [this] {
                 if (Action(QStringLiteral("mniRechargerApercu"))->isChecked())
                     ProgrammerApercu();
             }),
             true);

    QMenu* v = FMenus->addMenu(Traduire("A&vancé"));
    v->setObjectName(QStringLiteral("MenuAvance"));
    Entree(v, "mniFormat", Traduire("Format…"), [this] { ModifierFormatZones(); }, QKeySequence(Qt::CTRL | Qt::Key_F));
    QMenu* rotation = sousMenu(v, "mniRotation", Traduire("Rotation"));
    Entree(rotation, "mniRotationAucune", Traduire("Aucune"), {});
    Entree(rotation, "mniRotation90", Traduire("90°"), {});
    Entree(rotation, "mniRotation270", Traduire("270°"), {});
    QMenu* position = sousMenu(v, "mniPositionTexte", Traduire("Position du texte"));
    // Two exclusive groups let one horizontal and one vertical position be checked together. Tags
    // under 10 are horizontal, 11 to 13 vertical, and "Par défaut" belongs to the horizontal
    // group.
    auto* horizontal = new QActionGroup(this);
    auto* vertical = new QActionGroup(this);
    const std::tuple<const char*, const char*, int> positions[] = {
        {"mniPositionDefaut", "Par défaut", 0}, {"mniPositionGauche", "À gauche", 1},
        {"mniPositionCentre", "Centrer", 2},    {"mniPositionDroite", "À droite", 3},
        {"mniPositionHaut", "En haut", 11},     {"mniPositionMilieu", "Au milieu", 12},
        {"mniPositionBas", "En bas", 13}};
    for (const auto& [nom, libelle, tag] : positions) {
        // Tag 11 is the first vertical position, so the separator falls between the two families.
        // Reordering the table would move it.
        if (tag == 11)
            position->addSeparator();
        QAction* item = cochable(Entree(position, nom, Traduire(libelle), [this, tag = tag] { PositionTexte(tag); }));
        item->setData(tag);
        (tag < 10 ? horizontal : vertical)->addAction(item);
    }
    QMenu* debordement = sousMenu(v, "mniDebordement", Traduire("Débordement"));
    cochable(Entree(debordement, "mniDebordementActiver", Traduire("Activer"), [this] { BasculerDebordement(false); }))->setData(0);
    cochable(Entree(debordement, "mniDebordementBas", Traduire("Bas de bloc"), [this] { BasculerDebordement(true); }))->setData(1);
    QMenu* epaisseur = sousMenu(v, "mniEpaisseur", Traduire("Épaisseur de trait"));
    auto* niveaux = new QActionGroup(this);
    const std::pair<const char*, const char*> traits[] = {
        {"mniEpaisseur0", "Minimum"}, {"mniEpaisseur1", "1 pt"}, {"mniEpaisseur2", "2 pt"}, {"mniEpaisseur3", "3 pt"}};
    int tag = 0;
    for (const auto& [nom, libelle] : traits) {
        // The lambda copies tag before the next line increments it, so "mniEpaisseur2" calls
        // Epaisseur(2).
        QAction* item = cochable(Entree(epaisseur, nom, Traduire(libelle), [this, tag] { Epaisseur(tag); }));
        item->setData(tag++);
        niveaux->addAction(item);
    }
    // Left out of the thickness group, so that a double line can be checked alongside a thickness.
    cochable(Entree(epaisseur, "mniEpaisseurDouble", Traduire("Double"), [this] { BasculerDoubleTrait(); }))->setData(4);
    cochable(Entree(v, "mniCoinsArrondis", Traduire("Coins arrondis"), [this] { BasculerCoinsArrondis(); }));
    Entree(v, "mniCodeBarre", Traduire("Code-barres…"), [this] { MontrerPaletteCodeBarre(); });
    Entree(v, "mniAlignement", Traduire("Alignement…"), [this] { MontrerPaletteAlignement(); });
    v->addSeparator();
    Entree(v, "mniScript", Traduire("Script"), [this] { OuvrirScript(0); }, QKeySequence(Qt::CTRL | Qt::Key_F12));
    // The entries are attached to the window as well, so their shortcuts do not hang on the menus
    // alone. Submenu contents are not included, and none of them has a shortcut.
    for (QMenu* m : {p, e, a, v})
        for (QAction* x : m->actions())
            addAction(x);
}

// Makes a tool current. The edit in place is settled and the gesture reset before FOutil changes,
// so that a drag begun with one tool is not continued by another.
void TFConcepteur::ChoisirOutil(TxOutil outil)
{
    ValiderEnPlace();
    FGeste = gAucun;
    FOutil = outil;
    // The page is tested here and below, so a tool can also be chosen before the page exists.
    if (FPage)
        FPage->setCursor(CurseurOutil(outil));
    if (outil == otRubrique)
        MontrerPaletteDonnees();
    // The help line is asked for even without a designer, with a null model in that case.
    PoserEtat(0, TexteAide(FConcepteur ? FConcepteur->Modele() : nullptr, {}, -1, outil));
    ActualiserBarre();
    if (FPage)
        FPage->update();
}

// Brings the bar in line with the model, the tool and the selection, then the menus. Without a
// model it changes nothing; GriserMenus handles that state.
void TFConcepteur::ActualiserBarre()
{
    if (!FBarre || !FConcepteur || !FConcepteur->Modele())
        return;
    const TxEtatsCommandes etats = EtatsBarre(*FConcepteur, FOutil, ApercuACoteVisible());
    for (auto i = etats.cbegin(); i != etats.cend(); ++i) {
        FBarre->DefinirActif(i.key(), i->Actif);
        FBarre->DefinirCoche(i.key(), i->Coche);
    }
    report::TxStyle style;
    // The font and size boxes show the selection's style. An empty font name leaves the font box
    // as it was.
    StyleSelection(FConcepteur.get(), style);
    if (!Rogner(style.Police).isEmpty()) {
        // The whole name is compared without regard to case, so "arial" finds "Arial" instead of
        // adding a second entry.
        int n = FPolices->findText(style.Police, Qt::MatchFixedString);
        if (n < 0) {
            // A font the list does not know is added at the end, and the box can show it. It stays
            // there for the life of the window, and the next search finds it.
            FPolices->addItem(style.Police);
            n = FPolices->count() - 1;
        }
        FPolices->setCurrentIndex(n);
    }
    // While the user is typing a size, the text is left alone; otherwise a refresh would overwrite
    // it.
    if (!FTailles->hasFocus())
        FTailles->setCurrentText(TexteTaille(style.Taille));
    ActualiserMenus();
}

// Applies the states computed from the model to the entries that exist; a key without an entry is
// skipped.
void TFConcepteur::ActualiserMenus()
{
    if (!FConcepteur || !FConcepteur->Modele())
        return;
    const TxEtatsCommandes etats = EtatsMenus(*FConcepteur, ApercuACoteVisible());
    for (auto i = etats.cbegin(); i != etats.cend(); ++i)
        if (QAction* a = Action(i.key())) {
            a->setEnabled(i->Actif);
            // These four entries hold a display choice of the user. Their check is the state
            // itself, read back by their own functions and by ProgrammerApercu, so it must not be
            // overwritten from the model's rules.
            if (a->isCheckable() && i.key() != QLatin1String("mniRegle") && i.key() != QLatin1String("mniBarreEtat")
                && i.key() != QLatin1String("mniReperes") && i.key() != QLatin1String("mniRechargerApercu"))
                a->setChecked(i->Coche);
        }
    // Only a file the dossier does not take as it is can be accepted.
    if (QAction* a = Action(QStringLiteral("mniAccepter")))
        a->setEnabled(!FEmpreinte.Utilisable());
}

// Greys what needs a model, or lifts the greying. Lifting it enables the commands without looking
// at the selection; the finer states come from ActualiserBarre, which has to run afterwards.
void TFConcepteur::GriserMenus(bool grises)
{
    // A repeated call stops here, and so does not undo the finer states set since.
    if (grises == FMenusGrises)
        return;
    FMenusGrises = grises;
    for (QAction* a : std::as_const(FActions)) {
        const QString n = a->objectName();
        // The exact name is tested before the prefix: the submenu itself stays disabled in both
        // cases, while its entries are skipped and keep their own state.
        if (n == QLatin1String("mniRotation"))
            a->setEnabled(false);
        else if (n.startsWith(QLatin1String("mniRotation")))
            continue;
        else
            a->setEnabled(!grises || ActifSansModele(n));
    }
    // Elements without a name cannot be addressed by the bar and are passed over.
    for (const TxElementBarre& e : FBarre->Elements())
        if (!e.Nom.isEmpty())
            FBarre->DefinirActif(e.Nom, !grises || ActifSansModele(e.Nom));
    FBarre->DefinirTexte(QStringLiteral("position"), {});
}

// Chooses the message pane's text: a formula error comes first, then the alignment legend while
// its palette is open. With neither, the pane is emptied.
void TFConcepteur::ActualiserEtat()
{
    if (!FConcepteur)
        return;
    QString t = TexteErreurFormule(*FConcepteur);
    if (t.isEmpty() && FPaletteAlignement && FPaletteAlignement->isVisible())
        t = LegendeReferenceAlignement(FConcepteur.get());
    PoserEtat(1, t);
}

// An unchanged text stops here, which spares a new layout on repeated refreshes. A new one may
// change the widths of both text panes and the bar's height.
void TFConcepteur::PoserEtat(int panneau, const QString& texte)
{
    if (FEtats[panneau]->Texte() == texte)
        return;
    FEtats[panneau]->SetTexte(texte);
    DisposerBarreEtat();
}

// The zoom keeps its width; the help and the message share the rest, each at
// its design share (560 and 420) unless the other can spare: a text still
// longer than its pane wraps, and the bar grows to its lines.
void TFConcepteur::DisposerBarreEtat()
{
    const int marge = Px(8), espace = Px(8), haut = Px(2), ligne = Px(20), zoom = Px(90);
    // What is left for the two texts: at scale 1, a bar 1100 wide leaves 1100 - 16 - 16 - 90 =
    // 978. A bar too narrow gives 0, not a negative width.
    const int dispo = std::max(0, FBarreEtat->width() - 2 * marge - 2 * espace - zoom);
    int besoin[2], largeur[2];
    for (int i = 0; i < 2; ++i) {
        const QString& t = FEtats[i]->Texte();
        // The natural width on one line, with a little slack; an empty text asks for nothing and
        // can yield its room.
        besoin[i] = t.isEmpty() ? 0 : QFontMetrics(FEtats[i]->PoliceRole()).horizontalAdvance(t) + Px(2);
    }
    // With 978 to share, the help gets 978 * 560 / 980 = 558 and the message the other 420. Texts
    // needing 300 and 600 then give 300 and 678; texts needing 700 and 100 give 878 and 100.
    largeur[0] = dispo * 560 / 980;
    largeur[1] = dispo - largeur[0];
    // Both too long: both wrap in their shares.
    if (besoin[0] <= largeur[0] && besoin[1] > largeur[1])
        largeur[0] = besoin[0];
    else if (besoin[1] <= largeur[1] && besoin[0] > largeur[0])
        largeur[0] = dispo - besoin[1];
    // Taken as the remainder, so that the two widths always add up to the room available, whatever
    // the integer division dropped.
    largeur[1] = dispo - largeur[0];
    int hauteur = ligne;
    int x = marge;
    for (int i = 0; i < 2; ++i) {
        // Still true after the sharing when neither text could give way, or when the room given up
        // was not enough.
        const bool lignes = besoin[i] > largeur[i];
        FEtats[i]->SetMultiligne(lignes);
        int h = ligne;
        // The height of 100000 leaves the wrapped text free to grow downwards, and a pane of zero
        // width is measured as one pixel wide. The result is never under one line.
        if (lignes)
            h = std::max(ligne, QFontMetrics(FEtats[i]->PoliceRole())
                                    .boundingRect(QRect(0, 0, std::max(1, largeur[i]), 100000), Qt::TextWordWrap,
                                                  AvecEspacesInsecables(FEtats[i]->Texte()))
                                    .height());
        FEtats[i]->setGeometry(x, haut, largeur[i], h);
        hauteur = std::max(hauteur, h);
        x += largeur[i] + espace;
    }
    // x has moved past both text panes and their gaps, so the zoom lands at the right end and
    // keeps a single line.
    FEtats[2]->setGeometry(x, haut, zoom, ligne);
    // The tallest pane sets the bar's height. At scale 1, a single line gives 20 + 2 * 2 = 24, the
    // height set in Construire.
    FBarreEtat->setFixedHeight(hauteur + 2 * haut);
}

// Shows the mouse's place relative to the block under it. Outside any block, or without a model,
// the text stays empty and so clears the previous position.
void TFConcepteur::AfficherPosition(const report::TxPointMm& mm)
{
    const report::TxModele* m = FConcepteur ? FConcepteur->Modele() : nullptr;
    QString t;
    if (m) {
        // Across, the position counts from the left margin, and down, from the block's top. At X
        // 35.4 and Y 62, with a margin of 10 and a block starting at 50, the bar shows "25 : 12
        // mm".
        const int32_t b = FConcepteur->BlocSous(mm.Y);
        if (b >= 0)
            t = Format(Traduire("%d : %d mm"), {int(std::lround(mm.X - m->MargeGauche)),
                                         int(std::lround(mm.Y - FConcepteur->YBloc(b)))});
    }
    FBarre->DefinirTexte(QStringLiteral("position"), t);
}

} // namespace zov
