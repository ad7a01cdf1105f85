/*
 * Lets the user edit the colour rules of a list through two nested dialogs and a swatch picker.
 * The rules dialog works on deep copies, shows each rule painted in its own colours, and gives the
 * caller's list new contents only when it is applied. Adding or changing a rule opens the
 * single-rule dialog, which loads the rule into controls, previews the result and writes back only
 * after validation. The colour clNone runs through all of it as « unchanged »: it is stored as
 * such and replaced by a theme colour only when something is painted.
 */
#include "ui/lists/Regles.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace zov {

// Background tints, in the order the swatches show them. Two positions count: clNone comes first
// because Definir selects index 0, and index 1 is the background Ajouter gives a new rule. The low
// byte is the red one, as « Rouge » 0x00C9C9F8 shows with its F8.
QVector<TxTeinte> TeintesFond()
{
    const std::pair<const char16_t*, TColor> t[] = {
        {u"Inchangé", clNone},         {u"Rouge pâle", 0x00E8E8FD},    {u"Orange pâle", 0x00DFF0FD},
        {u"Jaune pâle", 0x00D8F7FC},   {u"Vert pâle", 0x00E9F5E4},     {u"Bleu pâle", 0x00FBF1E8},
        {u"Violet pâle", 0x00F8EAF0},  {u"Gris", 0x00F2EFEC},          {u"Rose pâle", 0x00F3E7FC},
        {u"Menthe pâle", 0x00ECF4DD},  {u"Turquoise pâle", 0x00F6F3DD}, {u"Indigo pâle", 0x00FBEAE8},
        {u"Rouge", 0x00C9C9F8},        {u"Orange", 0x00B0D9F9},        {u"Jaune", 0x009AE7F6},
        {u"Vert", 0x00C8E5BF},         {u"Turquoise", 0x00EAE6B8},     {u"Bleu", 0x00F5DBC4},
        {u"Violet", 0x00EFCBD9},       {u"Gris moyen", 0x00E2DBD5},
    };
    QVector<TxTeinte> r;
    for (const auto& [nom, c] : t)
        r.append({Traduire(QString::fromUtf16(nom)), c});
    return r;
}

// Text inks, with clNone first for the same reason as in TeintesFond. They are darker than the
// backgrounds, since each is shown as a letter on the theme's surface.
QVector<TxTeinte> TeintesTexte()
{
    const std::pair<const char16_t*, TColor> t[] = {
        {u"Inchangé", clNone},       {u"Rouge", 0x002828C9},      {u"Orange", 0x000462B3},
        {u"Vert", 0x004E871D},       {u"Bleu", 0x00C46F1F},       {u"Violet", 0x00A83F6B},
        {u"Gris", 0x0085766A},       {u"Noir", 0x002E231B},       {u"Rouge foncé", 0x001B1B8E},
        {u"Rose", 0x006A30B0},       {u"Brun", 0x00124A7A},       {u"Ocre", 0x00006D8A},
        {u"Vert foncé", 0x00376213}, {u"Turquoise", 0x00867C0F},  {u"Bleu foncé", 0x007F4217},
    };
    QVector<TxTeinte> r;
    for (const auto& [nom, c] : t)
        r.append({Traduire(QString::fromUtf16(nom)), c});
    return r;
}

double Contraste(TColor a, TColor b) { return RapportContraste(a, b); }

// ===== Swatches ================================================================================

TxNuancier::TxNuancier(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the legend could not follow
    // the mouse.
    setMouseTracking(true);
}

int TxNuancier::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

// Loads a new set and selects its first tint without calling OnChange. encre says whether the
// tints are drawn as a letter or as a filled cell. FPerso is reset because a custom cell belonged
// to the former set.
void TxNuancier::Definir(const QVector<TxTeinte>& teintes, bool encre)
{
    FTeintes = teintes;
    FEncre = encre;
    FPerso = -1;
    FIndex = 0;
    FCurseur = 0;
    update();
}

TColor TxNuancier::Couleur() const
{
    // An index outside the set reads as « unchanged » rather than failing.
    return FIndex >= 0 && FIndex < FTeintes.size() ? FTeintes[FIndex].Couleur : clNone;
}

// Selects a colour, adding it to the set when it is not there. OnChange is not called: loading a
// rule must stay silent, and OuvrirDialogue makes the call itself.
void TxNuancier::SetCouleur(TColor v)
{
    for (int i = 0; i < FTeintes.size(); ++i)
        if (FTeintes[i].Couleur == v) {
            FIndex = FCurseur = i;
            update();
            return;
        }
    // One custom cell at most: the first unknown colour is appended, at index 20 after the 20
    // backgrounds, and later ones overwrite it.
    if (FPerso < 0) {
        FTeintes.append({Traduire(QStringLiteral("Personnalisée")), v});
        FPerso = int(FTeintes.size()) - 1;
    } else {
        FTeintes[FPerso].Couleur = v;
    }
    FIndex = FCurseur = FPerso;
    update();
}

// Unscaled height for a number of tints in a given width. The rounding makes room for one more
// cell than there are tints, the « … » one: 20 tints in 250 give n = 256 / 30 = 8, then 28 / 8 = 3
// rows, so 3 * 30 + 20 = 110. The last 20 hold the legend.
int TxNuancier::HauteurPour(int nbTeintes, int largeur)
{
    const int n = std::max(1, (largeur + 6) / 30);
    return ((nbTeintes + n) / n) * 30 + 20;
}

// The same division as in HauteurPour, scaled; the two must change together or the rows overrun
// the height reserved. The 6 added is the gap the last cell of a row does not need.
int TxNuancier::CellulesParLigne() const { return std::max(1, (width() + E(6)) / E(30)); }

QRect TxNuancier::RectCellule(int i) const
{
    const int n = CellulesParLigne();
    // With 8 cells a row and no scaling, cell 9 is column 1 of row 1, at (32, 32). The pitch of 30
    // leaves 6 between cells, room for the selection frame that overflows by 2.
    return QRect(E(2) + (i % n) * E(30), E(2) + (i / n) * E(30), E(24), E(24));
}

int TxNuancier::CelluleSous(const QPoint& p) const
{
    // A point in the gap between two cells belongs to none and gives -1, which Choisir ignores.
    for (int i = 0; i < NbCellules(); ++i)
        if (RectCellule(i).contains(p))
            return i;
    return -1;
}

QString TxNuancier::Legende() const
{
    // The cell under the mouse is named first, the keyboard's one when the mouse is elsewhere.
    const int i = FSurvol >= 0 ? FSurvol : FCurseur;
    if (i == NbCellules() - 1)
        return Traduire(QStringLiteral("Autre couleur…"));
    return i >= 0 && i < FTeintes.size() ? FTeintes[i].Nom : QString();
}

void TxNuancier::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TxCouleursTheme& c = Couleurs();
    const int ppp = PixelsParPouce(this);
    RemplirRect(p, rect(), c.Surface);
    const int derniere = NbCellules() - 1;
    for (int i = 0; i <= derniere; ++i) {
        const QRect r = RectCellule(i);
        // The last cell has no tint behind it; it must be handled before FTeintes is read at that
        // index.
        if (i == derniere) {
            RemplirRect(p, r, c.SurfaceSurvol);
            PreparerPolice(p, Polices().Nom, Polices().Taille, true, c.TexteFaible, ppp);
            EcrireTexte(p, QStringLiteral("…"), r, Qt::AlignCenter | ftLigneSeule);
        } else if (FTeintes[i].Couleur == clNone) {
            RemplirRect(p, r, c.Surface);
            // A diagonal stroke stands for « unchanged », which has no colour to show.
            TracerLigne(p, r.x() + 3, r.y() + r.height() - 4, r.x() + r.width() - 4, r.y() + 3, c.TexteFaible);
        } else if (FEncre) {
            RemplirRect(p, r, c.Surface);
            PreparerPolice(p, Polices().Nom, Polices().Taille + 2, true, FTeintes[i].Couleur, ppp);
            EcrireTexte(p, QStringLiteral("A"), r, Qt::AlignCenter | ftLigneSeule);
        } else {
            RemplirRect(p, r, FTeintes[i].Couleur);
        }
        p.setPen(VersQColor(c.Bordure));
        p.setBrush(Qt::NoBrush);
        // An outline drawn by Qt covers one pixel more than its rectangle at the right and bottom,
        // hence the -1.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (FIndex >= 0 && FIndex <= derniere) {
        const int epaisseur = hasFocus() ? 3 : 2;
        const QRect r = RectCellule(FIndex).adjusted(-2, -2, 2, 2);
        QPen pen(VersQColor(c.Accent), epaisseur);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        // The stroke is centred on its path, so the path moves in by half the pen. With focus, a
        // 24 pixel cell gives a 28 pixel frame; the 3 pixel pen follows a path of 25 and stays
        // inside it.
        const double m = epaisseur / 2.0;
        p.drawRect(QRectF(r).adjusted(m, m, -m, -m));
    }
    // The cursor leaves the selection when the arrows reach the « … » cell, which takes the cursor
    // without being chosen; a dotted frame then shows where it is.
    if (hasFocus() && FCurseur != FIndex && FCurseur >= 0 && FCurseur <= derniere) {
        QPen pen(VersQColor(c.TexteFaible), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(RectCellule(FCurseur).adjusted(-2, -2, 1, 1));
    }
    PreparerPolice(p, Polices().Nom, Polices().TaillePetite, false, c.TexteFaible, ppp);
    EcrireTexte(p, Legende(), QRect(0, height() - E(20), width(), E(20)),
                Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
}

// Common end of clicks and keys. The last cell opens the colour dialog instead of being selected,
// and an index outside the tints does nothing.
void TxNuancier::Choisir(int i)
{
    if (i == NbCellules() - 1) {
        OuvrirDialogue();
        return;
    }
    if (i < 0 || i >= FTeintes.size())
        return;
    // Moved even when the tint is already selected, because the cursor may be coming back from the
    // « … » cell. In that case OnChange stays quiet, as the colour is the same.
    FCurseur = i;
    if (i == FIndex) {
        update();
        return;
    }
    FIndex = i;
    update();
    if (OnChange)
        OnChange(this);
}

void TxNuancier::OuvrirDialogue()
{
    TColor couleur = Couleur();
    // « Unchanged » cannot open a colour dialog, so it starts from the theme colour it stands for.
    if (couleur == clNone)
        couleur = FEncre ? Couleurs().Texte : Couleurs().Surface;
    bool choisi = false;
    // When set, this callback takes the place of Qt's dialog.
    if (SurChoisirCouleur) {
        choisi = SurChoisirCouleur(this, couleur);
    } else {
        const QColor q = QColorDialog::getColor(VersQColor(couleur), window());
        // Qt returns an invalid colour when its dialog is cancelled; the selection then stays as
        // it is.
        choisi = q.isValid();
        if (choisi)
            couleur = DeQColor(q);
    }
    if (!choisi)
        return;
    SetCouleur(couleur);
    if (OnChange)
        OnChange(this);
}

void TxNuancier::mousePressEvent(QMouseEvent* e)
{
    // Focus comes before the choice, so that the frame is already the thick one and any dialog
    // opens over a focused control.
    if (focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton)
        Choisir(CelluleSous(e->position().toPoint()));
}

void TxNuancier::mouseMoveEvent(QMouseEvent* e)
{
    const int i = CelluleSous(e->position().toPoint());
    setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the cell changes, not at every move of the mouse.
    if (i != FSurvol) {
        FSurvol = i;
        update();
    }
}

void TxNuancier::leaveEvent(QEvent*)
{
    FSurvol = -1;
    update();
}

// Arrows choose as they move, a row at a time for up and down. Other keys go to the base class, so
// that the dialog can still receive them.
void TxNuancier::keyPressEvent(QKeyEvent* e)
{
    int pas = 0;
    switch (e->key()) {
    case Qt::Key_Space: Choisir(FCurseur); return;
    case Qt::Key_Left: pas = -1; break;
    case Qt::Key_Right: pas = 1; break;
    case Qt::Key_Up: pas = -CellulesParLigne(); break;
    case Qt::Key_Down: pas = CellulesParLigne(); break;
    default: QWidget::keyPressEvent(e); return;
    }
    // Clamped to the existing cells: among 21 cells in rows of 8, down from 15 aims at 23 and
    // stops at 20, the « … » cell.
    const int i = std::clamp(FCurseur + pas, 0, NbCellules() - 1);
    if (i == NbCellules() - 1) {
        // Passing over the last cell only moves the cursor; opening the dialog takes the space
        // bar, otherwise an arrow key would bring it up.
        FCurseur = i;
        update();
    } else {
        Choisir(i);
    }
}

// The frame's thickness and the dotted cursor depend on the focus, so both focus events repaint.
void TxNuancier::focusInEvent(QFocusEvent*) { update(); }

void TxNuancier::focusOutEvent(QFocusEvent*) { update(); }

// ===== One rule ====================================================================================

namespace {

// Scales a layout position to the parent's resolution; the positions in these dialogs are written
// unscaled.
QRect Place(QWidget* parent, int x, int y, int l, int h)
{
    const int ppp = PixelsParPouce(parent);
    return QRect(Echelle(x, ppp), Echelle(y, ppp), Echelle(l, ppp), Echelle(h, ppp));
}

TZov_ListeDeroulante* Liste(QWidget* parent, const char* nom, const QString& titre, int x, int y)
{
    auto* l = new TZov_ListeDeroulante(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    l->SetAvecVide(false);
    l->SetAvecCode(false);
    l->setGeometry(Place(parent, x, y, 250, 72));
    return l;
}

} // namespace

TxPiloteRegle::TxPiloteRegle(TxRegleCouleur& regle, TxSourceListe* source, const QString& titre) : FSource(source)
{
    // Both pickers share the taller height. At 250 wide the backgrounds need 110 and the inks 80;
    // the 110 also leaves the inks a third row for their custom cell. Everything below the pickers
    // is placed from h.
    const int h = std::max(TxNuancier::HauteurPour(int(TeintesFond().size()), 250),
                           TxNuancier::HauteurPour(int(TeintesTexte().size()), 250));
    FForm = CreerFenetreDialogue(titre, 560, 430 + h);
    QWidget* f = FForm;

    FLsColonne = Liste(f, "Colonne", Traduire(QStringLiteral("Colonne")), 20, 14);
    // Hidden columns are offered too, marked as such, so that a rule set on one can still be
    // opened without losing its column.
    if (FSource)
        for (const auto& col : FSource->Colonnes())
            FLsColonne->Ajouter(col->Nom, col->Visible ? col->Titre
                                                       : col->Titre + QStringLiteral("  ") +
                                                             Traduire(QStringLiteral("(colonne masquée)")));
    FLsOperateur = Liste(f, "Condition", Traduire(QStringLiteral("Condition")), 290, 14);
    const char16_t* operateurs[] = {u"est égal à",     u"est différent de", u"contient", u"commence par",
                                    u"est supérieur à", u"est inférieur à",  u"est vide", u"est renseigné"};
    // Each operator's position equals the number it carries: loading selects by position and
    // Ecrire reads the number back, so reordering the texts would change the meaning of stored
    // rules.
    for (int i = 0; i < 8; ++i)
        FLsOperateur->Ajouter(QString::number(i), Traduire(QString::fromUtf16(operateurs[i])), i);
    FChValeur = new TZov_Champ(f);
    FChValeur->setObjectName(QStringLiteral("Valeur"));
    FChValeur->SetTitre(Traduire(QStringLiteral("Valeur")));
    FChValeur->SetMessage(Traduire(QStringLiteral("Telle qu'elle s'affiche dans la liste")));
    FChValeur->SetLongueurMax(60);
    FChValeur->setGeometry(Place(f, 20, 92, 250, 72));
    FLsCible = Liste(f, "Cible", Traduire(QStringLiteral("Colorer")), 290, 92);
    FLsCible->Ajouter(QStringLiteral("L"), Traduire(QStringLiteral("La ligne entière")), 0);
    FLsCible->Ajouter(QStringLiteral("C"), Traduire(QStringLiteral("La cellule seulement")), 1);
    FLsValeurs = Liste(f, "Valeurs", Traduire(QStringLiteral("Valeurs présentes dans la liste")), 20, 170);
    // The empty entry, refused to the other lists, lets the user pick no value here.
    FLsValeurs->SetAvecVide(true);
    FLsValeurs->SetMessage(Traduire(QStringLiteral("En choisir une la recopie dans Valeur")));
    // Choosing the empty entry leaves what was typed in Valeur alone.
    FLsValeurs->OnSelection = [this](QObject*) {
        if (FLsValeurs->IndexElement() >= 0 && !FLsValeurs->Valeur().isEmpty())
            FChValeur->SetTexte(FLsValeurs->Valeur());
    };
    AjouterEtiquette(f, Traduire(QStringLiteral("Fond")), 20, 248, 250, TxRoleTexte::rtFaible);
    AjouterEtiquette(f, Traduire(QStringLiteral("Texte")), 290, 248, 250, TxRoleTexte::rtFaible);
    FNuFond = new TxNuancier(f);
    FNuFond->setObjectName(QStringLiteral("Fond"));
    FNuFond->setGeometry(Place(f, 20, 270, 250, h));
    FNuFond->Definir(TeintesFond(), false);
    FNuTexte = new TxNuancier(f);
    FNuTexte->setObjectName(QStringLiteral("Texte"));
    FNuTexte->setGeometry(Place(f, 290, 270, 250, h));
    FNuTexte->Definir(TeintesTexte(), true);
    FCbGras = new TZov_Case(f);
    FCbGras->setObjectName(QStringLiteral("Gras"));
    FCbGras->SetLibelle(Traduire(QStringLiteral("En gras")));
    FCbGras->setGeometry(Place(f, 20, 280 + h, 150, 24));
    FCbActive = new TZov_Case(f);
    FCbActive->setObjectName(QStringLiteral("Active"));
    FCbActive->SetLibelle(Traduire(QStringLiteral("Règle active")));
    FCbActive->setGeometry(Place(f, 290, 280 + h, 200, 24));
    auto* apercu = new QLabel(QStringLiteral("   ") +
                                  Traduire(QStringLiteral("Voici à quoi ressemblera une ligne retenue par cette règle.")),
                              f);
    apercu->setObjectName(QStringLiteral("Apercu"));
    apercu->setAutoFillBackground(true);
    apercu->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    apercu->setGeometry(Place(f, 20, 314 + h, 520, 28));
    FApercu = apercu;
    FEtiLisible = AjouterEtiquette(f, QString(), 20, 346 + h, 520, TxRoleTexte::rtCorps);
    FEtiLisible->setObjectName(QStringLiteral("Lisible"));
    FEtiLisible->SetCouleur(Couleurs().Danger);
    TZov_Bouton* annuler = AjouterBouton(f, Traduire(QStringLiteral("Annuler")), 310, 378 + h, 110,
                                         TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* valider =
        ToucheEnregistrer(AjouterBouton(f, Traduire(QStringLiteral("Valider")), 430, 378 + h, 114, TxGenreBouton::gbPrimaire));
    valider->setObjectName(QStringLiteral("Valider"));
    // No modal result is set on this button: the dialog must stay open when Valider refuses.
    valider->OnClick = [this](QObject*) {
        if (Valider())
            FForm->done(mrOk);
    };
    FForm->SetTag(0);

    // Loading.
    FLsColonne->SetIndexElement(FLsColonne->IndexDuCode(regle.Colonne));
    FLsOperateur->SetIndexElement(regle.Operateur);
    FChValeur->SetTexte(regle.Valeur);
    FLsCible->SetIndexElement(regle.Cible);
    FNuFond->SetCouleur(TColor(regle.Fond));
    FNuTexte->SetCouleur(TColor(regle.Texte));
    FCbGras->SetCoche(regle.Gras);
    FCbActive->SetCoche(regle.Active);
    MettreAJour();
    RemplirValeurs();
    // Connected after the loading, so that filling the controls one by one cannot run them on a
    // half-loaded rule; the two direct calls above bring the dialog up to date once.
    FLsOperateur->OnSelection = [this](QObject*) { MettreAJour(); };
    FNuFond->OnChange = [this](QObject*) { MettreAJour(); };
    FNuTexte->OnChange = [this](QObject*) { MettreAJour(); };
    FCbGras->OnChange = [this](QObject*) { MettreAJour(); };
    FLsColonne->OnSelection = [this](QObject*) { RemplirValeurs(); };
    FForm->OnMontre = [this] { FLsColonne->Focaliser(); };
}

// The controls are children of the form and go with it, together with the handlers that capture
// this object.
TxPiloteRegle::~TxPiloteRegle() { delete FForm; }

// Brings the value field, the preview and the legibility warning in line with the controls.
void TxPiloteRegle::MettreAJour()
{
    const int op = FLsOperateur->IndexElement() >= 0 ? FLsOperateur->DonneeCourante() : 0;
    const bool sansValeur = op == orVide || op == orNonVide;
    // Typed text is erased, not just disabled: going back to an operator that compares finds the
    // field empty.
    if (sansValeur)
        FChValeur->SetTexte(QString());
    FChValeur->setEnabled(!sansValeur);
    TColor fond = FNuFond->Couleur();
    // Resolved to theme colours so that the preview and the contrast work on what will be seen.
    if (fond == clNone)
        fond = Couleurs().Surface;
    TColor texte = FNuTexte->Couleur();
    if (texte == clNone)
        texte = Couleurs().Texte;
    QPalette pal = FApercu->palette();
    pal.setColor(QPalette::Window, VersQColor(fond));
    pal.setColor(QPalette::WindowText, VersQColor(texte));
    FApercu->setPalette(pal);
    FApercu->setFont(PolicePour(Polices().Nom, Polices().Taille, FCbGras->Coche(), PixelsParPouce(FApercu)));
    FApercu->update();
    // Only a warning: Valider does not look at the contrast.
    FEtiLisible->SetTexte(Contraste(fond, texte) < 3
                              ? Traduire(QStringLiteral("Peu lisible : le texte et le fond se distinguent mal."))
                              : QString());
}

void TxPiloteRegle::RemplirValeurs()
{
    // Emptied first, so that the values of the previous column never remain; without a source, a
    // column or a value the list ends up disabled.
    FLsValeurs->Vider();
    const QString colonne = FLsColonne->IndexElement() >= 0 ? FLsColonne->Valeur() : QString();
    if (FSource && !colonne.isEmpty())
        for (const QString& v : FSource->ValeursDistinctes(colonne, 60))
            FLsValeurs->Ajouter(v, v);
    FLsValeurs->setEnabled(FLsValeurs->NbElements() > 0);
}

// Refuses one thing at a time and puts the focus on it, the column before the value.
bool TxPiloteRegle::Valider()
{
    if (FLsColonne->IndexElement() < 0) {
        FLsColonne->Refuser(Traduire(QStringLiteral("Choisissez la colonne sur laquelle porte la règle")));
        FLsColonne->Focaliser();
        return false;
    }
    const int op = FLsOperateur->IndexElement() >= 0 ? FLsOperateur->DonneeCourante() : 0;
    // Operators on emptiness need no value; for the others, a value made only of blanks counts as
    // missing.
    if (op == orVide || op == orNonVide || !Rogner(FChValeur->Texte()).isEmpty())
        return true;
    FChValeur->Refuser(Traduire(QStringLiteral("Indiquez la valeur à comparer")));
    FChValeur->Focaliser();
    return false;
}

// Copies the controls into the rule. Called after Valider has passed, since it takes the column
// without checking it.
void TxPiloteRegle::Ecrire(TxRegleCouleur& regle) const
{
    regle.Colonne = FLsColonne->Valeur();
    regle.Operateur = FLsOperateur->IndexElement() >= 0 ? FLsOperateur->DonneeCourante() : 0;
    regle.Valeur = (regle.Operateur == orVide || regle.Operateur == orNonVide) ? QString() : Rogner(FChValeur->Texte());
    regle.Cible = FLsCible->IndexElement() >= 0 ? FLsCible->DonneeCourante() : 0;
    // clNone is stored as it is, not the theme colour of the preview, so the rule keeps following
    // the theme.
    regle.Fond = int32_t(FNuFond->Couleur());
    regle.Texte = int32_t(FNuTexte->Couleur());
    regle.Gras = FCbGras->Coche();
    regle.Active = FCbActive->Coche();
}

// The dialog writes nothing to the rule before this point; on cancel it is exactly what the caller
// passed.
bool xEditerRegle(TxRegleCouleur& regle, TxSourceListe* source, const QString& titre)
{
    TxPiloteRegle pilote(regle, source, titre);
    if (MontrerModal(pilote.Fenetre()) != mrOk)
        return false;
    pilote.Ecrire(regle);
    return true;
}

// ===== The rules dialog ================================================================================

namespace {

std::unique_ptr<TxRegleCouleur> Copie(const TxRegleCouleur& r) { return std::make_unique<TxRegleCouleur>(r); }

// Paints each rule as a sample of its own effect. It reads the rule by row number from the pilot's
// working copy, so the rows and that copy must keep the same order.
class TxDessinRegles : public QStyledItemDelegate {
public:
    TxDessinRegles(TxPiloteRegles& pilote, QObject* parent) : QStyledItemDelegate(parent), FPilote(pilote) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TxCouleursTheme& c = Couleurs();
        const int i = index.row();
        // A row beyond the working copy has no rule to read and is left unpainted.
        if (i < 0 || i >= int(FPilote.Travail().size()))
            return;
        const TxRegleCouleur& r = *FPilote.Travail()[size_t(i)];
        TColor fond = TColor(r.Fond) == clNone ? c.Surface : TColor(r.Fond);
        TColor texte = TColor(r.Texte) == clNone ? c.Texte : TColor(r.Texte);
        // An inactive rule loses its colours, and its bold below, since it has no effect on the
        // list.
        if (!r.Active) {
            fond = c.SurfaceSurvol;
            texte = c.TexteFaible;
        }
        const QRect rect = option.rect;
        RemplirRect(*p, rect, fond);
        // The selection is only a bar at the left edge: a full highlight would hide the background
        // the rule is there to show.
        if (option.state & QStyle::State_Selected)
            RemplirRect(*p, QRect(rect.x(), rect.y(), 3, rect.height()), c.Accent);
        PreparerPolice(*p, Polices().Nom, Polices().Taille, r.Gras && r.Active, texte, PixelsParPouce(option.widget));
        EcrireTexte(*p, FPilote.TexteRegle(r), rect.adjusted(12, 0, -4, 0),
                    Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
        TracerLigne(*p, rect.x(), rect.bottom(), rect.right() + 1, rect.bottom(), c.Bordure);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), Echelle(28, PixelsParPouce(option.widget)));
    }

private:
    TxPiloteRegles& FPilote;
};

} // namespace

TxPiloteRegles::TxPiloteRegles(const TxListeReglesCouleur& regles, TxSourceListe* source) : FSource(source)
{
    // Empty entries are skipped and the others copied, so nothing done in the dialog reaches the
    // caller's rules.
    for (const auto& r : regles)
        if (r)
            FTravail.push_back(Copie(*r));
    FForm = CreerFenetreDialogue(Traduire(QStringLiteral("Couleurs conditionnelles")), 660, 430);
    QWidget* f = FForm;
    AjouterEtiquette(f,
                     Traduire(QStringLiteral("Les règles s'appliquent de haut en bas : la dernière qui correspond "
                                             "l'emporte. Double-cliquez une règle pour la modifier.")),
                     16, 12, 628, TxRoleTexte::rtFaible);
    FListe = new TZov_Liste(f);
    FListe->setObjectName(QStringLiteral("Regles"));
    FListe->setGeometry(Place(f, 16, 56, 472, 298));
    FListe->setUniformItemSizes(true);
    // The delegate keeps a reference to this object but belongs to the list widget, so it dies
    // with the form, before the working copy does.
    FListe->setItemDelegate(new TxDessinRegles(*this, FListe));
    // Moving the selection runs Remplir as well, because the buttons depend on the selected row.
    QObject::connect(FListe, &QListWidget::currentRowChanged, FListe, [this](int) { Remplir(Selection()); });
    QObject::connect(FListe, &QListWidget::itemDoubleClicked, FListe, [this](QListWidgetItem*) { Modifier(); });
    const auto bouton = [f](const char* nom, const QString& libelle, int y, TxGenreBouton genre) {
        TZov_Bouton* b = AjouterBouton(f, libelle, 500, y, 144, genre);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    bouton("Ajouter", Traduire(QStringLiteral("Ajouter")), 56, TxGenreBouton::gbPrimaire)->OnClick = [this](QObject*) {
        Ajouter();
    };
    FBtModifier = bouton("Modifier", Traduire(QStringLiteral("Modifier")), 94, TxGenreBouton::gbSecondaire);
    FBtModifier->OnClick = [this](QObject*) { Modifier(); };
    FBtSupprimer = bouton("Supprimer", Traduire(QStringLiteral("Supprimer")), 132, TxGenreBouton::gbDanger);
    FBtSupprimer->OnClick = [this](QObject*) { Supprimer(); };
    bouton("Basculer", Traduire(QStringLiteral("Activer / désactiver")), 184, TxGenreBouton::gbSecondaire)->OnClick =
        [this](QObject*) { Basculer(); };
    FBtMonter = bouton("Monter", Traduire(QStringLiteral("Monter")), 222, TxGenreBouton::gbSecondaire);
    FBtMonter->OnClick = [this](QObject*) { Monter(); };
    FBtDescendre = bouton("Descendre", Traduire(QStringLiteral("Descendre")), 260, TxGenreBouton::gbSecondaire);
    FBtDescendre->OnClick = [this](QObject*) { Descendre(); };
    TZov_Bouton* annuler = AjouterBouton(f, Traduire(QStringLiteral("Annuler")), 410, 378, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* appliquer =
        AjouterBouton(f, Traduire(QStringLiteral("Appliquer")), 530, 378, 114, TxGenreBouton::gbPrimaire);
    appliquer->setObjectName(QStringLiteral("Appliquer"));
    appliquer->SetModalResult(mrOk);
    Remplir(0);
    FForm->OnMontre = [this] { FListe->setFocus(); };
}

TxPiloteRegles::~TxPiloteRegles() { delete FForm; }

// The selected row as an index into FTravail, or -1 when there is none; the methods below test it
// before touching the vector.
int TxPiloteRegles::Selection() const
{
    const int i = FListe->currentRow();
    return i >= 0 && i < int(FTravail.size()) ? i : -1;
}

QString TxPiloteRegles::TexteRegle(const TxRegleCouleur& r) const
{
    QString t = r.Libelle();
    if (r.Cible == crCellule)
        t += QStringLiteral("   ") + Traduire(QStringLiteral("(cellule)"));
    if (!r.Active)
        t += QStringLiteral("   ") + Traduire(QStringLiteral("(désactivée)"));
    // A column the source does not know is marked like a hidden one, as are all rules when there
    // is no source.
    const TxColonneListe* col = FSource ? FSource->Colonne(r.Colonne) : nullptr;
    if (!col || !col->Visible)
        t += QStringLiteral("   ") + Traduire(QStringLiteral("(colonne masquée : sans effet)"));
    return t;
}

// Brings the widget in line with FTravail and selects the given row. To be called after every
// change to the working copy.
void TxPiloteRegles::Remplir(int index)
{
    // Selecting a row below would otherwise emit currentRowChanged and call this method again.
    const QSignalBlocker bloque(FListe);
    // Rebuilt only when the number of rules differs; a toggle, an edit or a swap just rewrites the
    // texts.
    if (FListe->count() != int(FTravail.size())) {
        FListe->clear();
        for (const auto& r : FTravail)
            FListe->addItem(TexteRegle(*r));
    } else {
        for (int i = 0; i < FListe->count(); ++i)
            FListe->item(i)->setText(TexteRegle(*FTravail[size_t(i)]));
    }
    // The index may be one too far: with the last of three rules deleted, 2 comes back to 1.
    if (!FTravail.empty())
        FListe->setCurrentRow(std::clamp(index, 0, int(FTravail.size()) - 1));
    // A change of colour alone leaves the text identical, so the repaint has to be asked for.
    FListe->viewport()->update();
    const int s = Selection();
    FBtModifier->setEnabled(s >= 0);
    FBtSupprimer->setEnabled(s >= 0);
    FBtMonter->setEnabled(s > 0);
    FBtDescendre->setEnabled(s >= 0 && s < int(FTravail.size()) - 1);
}

void TxPiloteRegles::Ajouter()
{
    auto r = std::make_unique<TxRegleCouleur>();
    // A new rule starts with the first real tint and the first visible column, so that it already
    // has a visible effect.
    r->Fond = int32_t(TeintesFond()[1].Couleur);
    const TxColonneListe* premiere = FSource ? FSource->ColonneVisible(0) : nullptr;
    r->Colonne = premiere ? premiere->Nom : QString();
    if (!xEditerRegle(*r, FSource, Traduire(QStringLiteral("Nouvelle règle de couleur"))))
        return;
    // Added only once validated, and at the end, where it wins over the rules above it.
    FTravail.push_back(std::move(r));
    Remplir(int(FTravail.size()) - 1);
}

void TxPiloteRegles::Modifier()
{
    const int s = Selection();
    if (s < 0)
        return;
    // The dialog works directly on the rule of the working copy; a cancel leaves it untouched.
    if (xEditerRegle(*FTravail[size_t(s)], FSource, Traduire(QStringLiteral("Règle de couleur"))))
        Remplir(s);
}

void TxPiloteRegles::Supprimer()
{
    const int s = Selection();
    if (s < 0)
        return;
    // Only the working copy loses it, yet Enter must not delete a rule the
    // user spent time on: « Non » is the default, as for every deletion.
    if (!Confirmer(Format(Traduire(QStringLiteral("Supprimer la règle « %s » ?")), {FTravail[size_t(s)]->Libelle()}),
                   {}, TxGenreBouton::gbDanger))
        return;
    FTravail.erase(FTravail.begin() + s);
    // The same index now designates the rule that followed, or the new last one after the clamp in
    // Remplir.
    Remplir(s);
}

void TxPiloteRegles::Basculer()
{
    const int s = Selection();
    if (s < 0)
        return;
    FTravail[size_t(s)]->Active = !FTravail[size_t(s)]->Active;
    Remplir(s);
}

// Exchanges the rule with the one above and keeps it selected. The order is part of the result: a
// rule moved up gives way to more of the others.
void TxPiloteRegles::Monter()
{
    const int s = Selection();
    if (s <= 0)
        return;
    std::swap(FTravail[size_t(s)], FTravail[size_t(s - 1)]);
    Remplir(s - 1);
}

void TxPiloteRegles::Descendre()
{
    const int s = Selection();
    // Without a selection, or on the last rule, there is nothing below to swap with.
    if (s < 0 || s >= int(FTravail.size()) - 1)
        return;
    std::swap(FTravail[size_t(s)], FTravail[size_t(s + 1)]);
    Remplir(s + 1);
}

bool xEditerRegles(TxListeReglesCouleur& regles, TxSourceListe* source)
{
    TxPiloteRegles pilote(regles, source);
    if (MontrerModal(pilote.Fenetre()) != mrOk)
        return false;
    // Reached only on « Appliquer ». The list is replaced as a whole, with fresh copies, because
    // the pilot's own rules go away when it does. True means applied, even if nothing was changed.
    regles.clear();
    for (const auto& r : pilote.Travail())
        regles.push_back(Copie(*r));
    return true;
}

} // namespace zov
