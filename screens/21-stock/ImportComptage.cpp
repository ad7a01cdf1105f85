/*
 * Asks the user which column of a table file holds what for a stock count, then writes the answer
 * into the caller's mapping. The dialog is built once from the file and the mapping passed in.
 * Five drop-downs carry column indexes as decimal text, and -1 stands for no column. A change in
 * one of them goes through the link object, which recolours the preview and scrolls it to that
 * column. The modal loop reopens the same window until the answer is acceptable or the user gives
 * up.
 */
#include "screens/21-stock/ImportComptage.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

namespace zov {

namespace {

// Unscaled units: the preview passes them through Echelle at paint time, and the dialog uses
// LargeurCol raw because it scales the total itself.
constexpr int LargeurCol = 100, HauteurLigne = 24, MargeApercu = 4, MargeTexte = 6;

// Averages two colours channel by channel, so a chosen column keeps the alternating row shades
// under its tint. Alpha is not carried over.
QColor Mi(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

QString LibelleColonneFichier(const TxTableauFichier& tableau, int colonne)
{
    QString s = TxTableauFichier::LettreColonne(colonne);
    QString cellule = Rogner(tableau.Cellule(0, colonne));
    if (cellule.isEmpty())
        return s;
    // A cell of 28 characters stays whole; one of 29 becomes 27 plus the ellipsis, so the label's
    // cell part never exceeds 28.
    if (cellule.size() > 28)
        cellule = cellule.left(27) + QChar(0x2026);
    return s + QStringLiteral(" : ") + cellule;
}

// Leaves one neighbouring column in sight beside the target. With columns of 100, a margin of 4
// and 940 visible, column 12 spans 1204 to 1304: from position 0 the result is 1304 - 940 + 100 =
// 464. Going back to column 2, which starts at 204, gives 104. The result may pass the end of the
// scroll range; the scroll bar clamps it.
int DefilementPourColonne(int colonne, int position, int visible, int largeurColonne, int marge)
{
    if (colonne < 0)
        return position;
    const int gauche = marge + colonne * largeurColonne;
    const int droite = gauche + largeurColonne;
    if (gauche < position)
        return std::max(0, gauche - largeurColonne);
    if (droite > position + visible)
        return droite - visible + largeurColonne;
    return position;
}

// ----- Preview ------------------------------------------------------------------------------

TxApercuTableau::TxApercuTableau(QWidget* parent) : QWidget(parent) {}

// Copies the cells of the first rows, so painting never goes back to the table. The column count
// comes from the table, not from the length of a row.
void TxApercuTableau::Definir(const TxTableauFichier& tableau)
{
    FLignes.clear();
    FNbCol = tableau.NbColonnes;
    for (int j = 0; j < std::min(tableau.NbLignes(), NbLignesMax); ++j) {
        QStringList l;
        for (int c = 0; c < FNbCol; ++c)
            l << tableau.Cellule(j, c);
        FLignes << l;
    }
    update();
}

// An entry of -1 is harmless here, since painting looks up columns from 0 upwards.
void TxApercuTableau::Choisir(const QVector<int>& colonnes)
{
    FChoisies = colonnes;
    update();
}

// Computed from the widget's current pixel density at each call, so painting, wheel steps and
// scroll positions share the same width.
int TxApercuTableau::LargeurColonne() const { return Echelle(LargeurCol, PixelsParPouce(this)); }
int TxApercuTableau::Marge() const { return Echelle(MargeApercu, PixelsParPouce(this)); }

void TxApercuTableau::paintEvent(QPaintEvent*)
{
    const int ppp = PixelsParPouce(this);
    const auto E = [ppp](int v) { return Echelle(v, ppp); };
    const TxCouleursTheme& c = Couleurs();
    QPainter p(this);
    p.fillRect(rect(), VersQColor(c.Surface));
    // The letters take the first band and row j starts at m + (j + 1) * h. Eight rows and the
    // letters need 4 + 9 * 24 = 220 units, within the 226 the dialog gives.
    const int w = LargeurColonne(), h = E(HauteurLigne), m = E(MargeApercu), mt = E(MargeTexte);
    p.fillRect(QRect(m, m, FNbCol * w, h), VersQColor(c.SurfaceSurvol));
    QFont gras = font();
    gras.setBold(true);
    for (int col = 0; col < FNbCol; ++col) {
        const QRect r(m + col * w, m, w, h);
        const bool choisie = FChoisies.contains(col);
        if (choisie)
            p.fillRect(r, VersQColor(c.AccentPale));
        p.setFont(gras);
        p.setPen(VersQColor(choisie ? c.Accent : c.TexteFaible));
        p.drawText(r, Qt::AlignCenter, TxTableauFichier::LettreColonne(col));
        p.setPen(VersQColor(c.Bordure));
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    // Back to the regular font before the cells: the elision below measures with the painter's
    // current font, which the header loop left bold.
    p.setFont(font());
    for (int j = 0; j < FLignes.size(); ++j) {
        const QColor fond = VersQColor(j % 2 == 0 ? c.Surface : c.SurfaceSurvol);
        for (int col = 0; col < FNbCol; ++col) {
            const QRect r(m + col * w, m + (j + 1) * h, w, h);
            p.fillRect(r, FChoisies.contains(col) ? Mi(fond, VersQColor(c.AccentPale)) : fond);
            const QRect t = r.adjusted(mt, 0, -mt, 0);
            p.setPen(VersQColor(c.Texte));
            p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       p.fontMetrics().elidedText(FLignes[j].value(col), Qt::ElideRight, t.width()));
        }
    }
    // The outline comes last, or the cell backgrounds would cover it. The half-pixel inset centres
    // the one-pixel pen on the edge pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(VersQColor(c.Bordure), 1));
    p.setBrush(Qt::NoBrush);
    const qreal rayon = E(Mesures().RayonPetit);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
}

// Turns the vertical wheel into sideways scrolling. A scroll area makes its viewport the widget's
// parent, hence the two steps up; placed anywhere else, the preview leaves the event to QWidget.
void TxApercuTableau::wheelEvent(QWheelEvent* e)
{
    QWidget* vue = parentWidget();
    auto* cadre = vue ? qobject_cast<QScrollArea*>(vue->parentWidget()) : nullptr;
    if (!cadre) {
        QWidget::wheelEvent(e);
        return;
    }
    // Qt reports 120 per notch, positive away from the user: 240 moves two columns to the left.
    const int crans = e->angleDelta().y() / 120;
    QScrollBar* barre = cadre->horizontalScrollBar();
    barre->setValue(barre->value() - crans * LargeurColonne());
    e->accept();
}

// ----- Link ---------------------------------------------------------------------------------

int TxLiaisonApercu::Choix(const TZov_ListeDeroulante* liste)
{
    if (!liste)
        return -1;
    bool ok = false;
    const int n = liste->Valeur().toInt(&ok);
    return ok && !liste->Valeur().isEmpty() ? n : -1;
}

// All the values passed are in device pixels, the frame's width included, so they can be compared
// with the bar's position.
void TxLiaisonApercu::Montrer(int colonne)
{
    if (colonne < 0 || !Cadre || !Apercu)
        return;
    QScrollBar* barre = Cadre->horizontalScrollBar();
    barre->setValue(DefilementPourColonne(colonne, barre->value(), Cadre->width(), Apercu->LargeurColonne(),
                                          Apercu->Marge()));
}

void TxLiaisonApercu::Selection(QObject* sender)
{
    // The five choices are read again whichever list changed, so a column that was dropped loses
    // its tint.
    if (Apercu)
        Apercu->Choisir({Choix(Ref), Choix(Qte), Choix(Lot), Choix(Serie), Choix(Gamme)});
    // The null test on l matters because sender may be null as well: a null sender recolours
    // without scrolling.
    for (TZov_ListeDeroulante* l : {Ref, Qte, Lot, Serie, Gamme})
        if (l && sender == l)
            Montrer(Choix(l));
}

// ----- Dialog -------------------------------------------------------------------------------

TxDialogueCorrespondance CreerDialogueCorrespondance(const TxTableauFichier& tableau, const TxCorrespondanceComptage& corr,
                                                     const QString& fichier)
{
    TxDialogueCorrespondance r;
    // Held on the heap because the drop-down callbacks keep its raw address, which must survive
    // the move of the result to the caller.
    r.Liaison = std::make_unique<TxLiaisonApercu>();
    r.Fenetre.reset(CreerFenetreDialogue(Traduire("Importer le comptage"), 980, 560));
    TxLiaisonApercu* liaison = r.Liaison.get();
    TxFenetreDialogue* fen = r.Fenetre.get();
    fen->setObjectName(QStringLiteral("ImportComptage"));
    const int ppp = PixelsParPouce(fen);
    const auto E = [ppp](int v) { return Echelle(v, ppp); };
    TZov_Etiquette* phrase =
        AjouterEtiquette(fen,
                         QFileInfo(fichier).fileName() + QStringLiteral(" : ")
                             + Denombrer(tableau.NbLignes(), QStringLiteral("%d ligne, "), QStringLiteral("%d lignes, "))
                             + Denombrer(tableau.NbColonnes, QStringLiteral("%d colonne."), QStringLiteral("%d colonnes."))
                             + u' '
                             + Traduire("Dites quelle colonne porte quoi ; l'aperçu défile, les colonnes choisies sont surlignées."),
                         20, 14, 940, TxRoleTexte::rtCorps);
    phrase->setObjectName(QStringLiteral("Phrase"));

    auto* cadre = new QScrollArea(fen);
    cadre->setObjectName(QStringLiteral("Cadre"));
    cadre->setGeometry(E(20), E(42), E(940), E(248));
    cadre->setFrameShape(QFrame::NoFrame);
    cadre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cadre->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cadre->setWidgetResizable(false);
    QPalette pal = cadre->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    cadre->setPalette(pal);
    cadre->viewport()->setPalette(pal);
    cadre->viewport()->setAutoFillBackground(true);
    auto* apercu = new TxApercuTableau;
    apercu->setObjectName(QStringLiteral("Apercu"));
    // Twelve columns give 1208 units, five stay at 940 to fill the frame. The 22 units between 226
    // and the frame's 248 leave room for the horizontal bar.
    apercu->setFixedSize(E(std::max(940, tableau.NbColonnes * LargeurCol + 8)), E(226));
    apercu->Definir(tableau);
    // The scroll area takes ownership of the preview, which was created without a parent; the link
    // merely points to it.
    cadre->setWidget(apercu);
    liaison->Apercu = apercu;
    liaison->Cadre = cadre;

    QVector<TxCodeLibelle> colonnes;
    // The code is the zero-based index as text, which Choix turns back into a number.
    for (int c = 0; c < tableau.NbColonnes; ++c)
        colonnes.push_back({QString::number(c), LibelleColonneFichier(tableau, c)});
    // Takes the link's pointer by reference in order to fill it. The empty entry is offered for
    // lot, serial and combination, which a file may lack.
    const auto liste = [&](TZov_ListeDeroulante*& l, const char* nom, const char* titre, int x, int largeur, bool vide,
                           int choisie) {
        l = static_cast<TZov_ListeDeroulante*>(xPlacer(new TZov_ListeDeroulante, fen, x, 306, largeur, 72));
        l->setObjectName(QString::fromLatin1(nom));
        l->SetTitre(Traduire(titre));
        l->SetAvecCode(false);
        l->SetAvecVide(vide);
        l->Definir(colonnes);
        if (choisie >= 0)
            l->ChoisirCode(QString::number(choisie));
        // Hooked after the list is filled and preselected, so the callback cannot run while other
        // lists are still missing. It captures the link's pointer by value, since it outlives this
        // function.
        l->OnSelection = [liaison](QObject* s) { liaison->Selection(s); };
    };
    liste(liaison->Ref, "Reference", "Référence", 20, 190, false, corr.ColReference);
    liste(liaison->Qte, "Quantite", "Quantité comptée", 222, 190, false, corr.ColQuantite);
    liste(liaison->Lot, "Lot", "Lot", 424, 160, true, corr.ColLot);
    liste(liaison->Serie, "Serie", "N° de série", 596, 170, true, corr.ColSerie);
    liste(liaison->Gamme, "Gamme", "Gamme", 778, 182, true, corr.ColGamme);

    auto* entete = static_cast<TZov_Case*>(xPlacer(new TZov_Case, fen, 20, 388, 400, 24));
    entete->setObjectName(QStringLiteral("EnTete"));
    entete->SetLibelle(Traduire("La première ligne est un en-tête, pas un article"));
    entete->SetCoche(corr.PremiereLigneEnTete);
    auto* zero = static_cast<TZov_Case*>(xPlacer(new TZov_Case, fen, 20, 420, 560, 24));
    zero->setObjectName(QStringLiteral("AZero"));
    zero->SetLibelle(Traduire("Compter à zéro les articles de l'inventaire absents du fichier"));
    zero->SetCoche(corr.AbsentsAZero);
    TZov_Etiquette* aide = AjouterEtiquette(
        fen,
        Traduire("Un article suivi par lot ou n° de série se compte lot par lot, un article à gammes combinaison par combinaison "
          "(« 35 / Bleu ») : sans la colonne, ses lignes restent à compter à l'écran. Une référence présente deux fois : "
          "la dernière l'emporte. Un seul point ou une seule virgule dans une quantité est une décimale : 1.000 vaut 1."),
        20, 452, 940, TxRoleTexte::rtFaible);
    aide->SetMultiligne(true);
    aide->setGeometry(E(20), E(452), E(940), E(40));
    TZov_Bouton* annuler = AjouterBouton(fen, Traduire("Annuler"), 710, 508, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* compter = AjouterBouton(fen, Traduire("Compter"), 830, 508, 130, TxGenreBouton::gbPrimaire);
    compter->setObjectName(QStringLiteral("Compter"));
    compter->SetModalResult(mrOk);
    fen->resize(fen->width(), E(508 + Mesures().HauteurBouton + 16));
    liaison->Ref->setFocus();
    // The preselected columns get their tint here, as no callback was attached when they were
    // chosen.
    liaison->Selection(nullptr);
    // Frameless, without vertical bar: the viewport is the box's width, known before any layout.
    cadre->horizontalScrollBar()->setRange(0, std::max(0, apercu->width() - cadre->width()));
    // With its range still at zero the bar would clamp the next call to 0. Twelve columns at scale
    // 1 give a maximum of 1208 - 940 = 268, and a quantity in column 10 then scrolls to 264.
    cadre->horizontalScrollBar()->setPageStep(cadre->width());
    liaison->Montrer(TxLiaisonApercu::Choix(liaison->Qte));
    r.EnTete = entete;
    r.AZero = zero;
    return r;
}

bool xChoisirCorrespondance(const TxTableauFichier& tableau, TxCorrespondanceComptage& corr, const QString& fichier)
{
    TxDialogueCorrespondance r = CreerDialogueCorrespondance(tableau, corr, fichier);
    TxLiaisonApercu* liaison = r.Liaison.get();
    for (;;) {
        // A refused answer comes back to this line with the same window, so the user's other
        // choices are kept. A result other than mrOk counts as a cancel.
        if (MontrerModal(r.Fenetre.get()) != mrOk)
            return false;
        const int ref = TxLiaisonApercu::Choix(liaison->Ref), qte = TxLiaisonApercu::Choix(liaison->Qte);
        if (ref < 0) {
            liaison->Ref->Refuser(Traduire("Dites quelle colonne porte la référence"));
            continue;
        }
        if (qte < 0) {
            liaison->Qte->Refuser(Traduire("Dites quelle colonne porte la quantité"));
            continue;
        }
        if (ref == qte) {
            liaison->Qte->Refuser(Traduire("La référence et la quantité ne peuvent pas être la même colonne"));
            continue;
        }
        // The caller's mapping is first touched here, after the checks have passed. An optional
        // list left empty writes -1, which clears a column set earlier.
        corr.ColReference = ref;
        corr.ColQuantite = qte;
        corr.ColLot = TxLiaisonApercu::Choix(liaison->Lot);
        corr.ColSerie = TxLiaisonApercu::Choix(liaison->Serie);
        corr.ColGamme = TxLiaisonApercu::Choix(liaison->Gamme);
        corr.PremiereLigneEnTete = r.EnTete->Coche();
        corr.AbsentsAZero = r.AZero->Coche();
        return true;
    }
}

} // namespace zov
