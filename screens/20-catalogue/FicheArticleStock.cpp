/*
 * Builds and feeds the two stock pages of the article form: one with the stock by depot, by range
 * combination and the storage places, the other with lots or serial numbers. The constructor
 * creates the controls, Montrer reads the article's stock into row vectors, and the grids fetch
 * each cell's text from those vectors through callbacks. Row counts and column positions therefore
 * have to stay in step with the vectors and the reading methods. Thresholds and places are written
 * to the database at once, without waiting for the form's save. Disposer places the controls after
 * each fill and each resize.
 */
#include "screens/20-catalogue/FicheArticleStock.h"

#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/reference/FormatMonnaie.h"
#include "ui/editor/ReglesEditeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"

#include <QEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>

#include <cmath>

namespace zov {


// Declared here: the stock-taking header names a column type as the tables do.
namespace TxInventaires {
bool ArticleEnCours(int32_t idArticle, int32_t idDepot, int64_t inventaireExclu);
}

namespace {

// A column of kind ceFige, for values shown and not typed. `droite` is set for quantities and
// prices. The key goes through Latin-1, so it has to stay plain ASCII; the accented title comes
// separately as a QString.
TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Droite = droite;
    return c;
}

// Marks the first column Fixe. The list is taken by value, so the caller's own stays unchanged,
// and an empty list comes back as it is.
QVector<TxColonneTableau> PremiereFigee(QVector<TxColonneTableau> c)
{
    if (!c.isEmpty())
        c[0].Fixe = true;
    return c;
}

// The six quantities shared by the depot and combination grids. Their order is a contract:
// DepotsLire reads them as columns 1 to 6 and GammesStockLire as columns 2 to 7, so a column added
// or moved here has to be moved in both.
QVector<TxColonneTableau> ColonnesQuantites()
{
    return {Fige("PHYSIQUE", Traduire("Stock informatique"), 110, true),
            Fige("REL_FOU", Traduire("Reliquat fourn."), 90, true),
            Fige("REL_CLI", Traduire("Reliquat client"), 90, true),
            Fige("RESERVE", Traduire("Réservé"), 68, true),
            Fige("THEORIQUE", Traduire("Théorique"), 78, true),
            Fige("DISPONIBLE", Traduire("Disponible"), 78, true)};
}

QString Quantite(double q) { return TexteQuantite(q, 0); }

QString Prix(Monnaie m) { return FormaterNombre(m.VersDouble(), 4); }

// An empty date gives an empty cell, as for the exit date of an item still in stock.
QString Jour(const DateHeure& d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }

// The settings common to the four grids. The page is the parent and owns the grid; the number of
// rows comes from SetNbLignes alone, and `vide` is the text for a grid without rows.
TZov_Tableau* Grille(QWidget* page, const char* nom, const QString& vide)
{
    auto* t = new TZov_Tableau(page);
    t->setObjectName(QString::fromLatin1(nom));
    t->SetLignesLibres(false);
    t->SetMessageVide(vide);
    return t;
}

// Relays the page's resizing to the layout.
class TxSurTaille : public QObject {
public:
    TxSurTaille(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}

protected:
    // The widget already has its new size when Qt delivers the resize event, so the action can
    // measure it. The base class answers false, which lets the event go on to the widget.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            FAction();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> FAction;
};

} // namespace

// Creates the controls once and reads no stock: the grids stay without rows until Montrer runs.
// Most controls of the first page get no position here, since Disposer computes it from the row
// counts.
TxPagesStockArticle::TxPagesStockArticle(TxVueFiche* fiche, const TxArticle& article)
    : QObject(fiche), FFiche(fiche), FArticle(article)
{
    QWidget* p = nullptr;
    QScrollArea* page = PageDefilee(fiche, 0, 0, Qt::ScrollBarAlwaysOff, p);
    // Kept because `p` is reused below for the second page, while Disposer still needs the first
    // one to measure and place.
    FPageDepots = p;
    FEtiDepots = CreerEtiquette(p, TxRoleTexte::rtFaible);
    FEtiDepots->setObjectName(QStringLiteral("AideDepots"));
    FTabDepots = Grille(p, "Depots", Traduire("Aucun dépôt actif."));
    // Wider than the others: the code takes "(principal)" after it.
    QVector<TxColonneTableau> c{Fige("DEPOT", Traduire("Dépôt"), 128)};
    c += ColonnesQuantites();
    // Narrows the physical stock from 110 to 100. The nine columns then add up to 776, within the
    // 788 that Disposer gives the grid.
    c[1].Largeur = 100;
    // The thresholds land on columns 7 and 8, the two that DepotsEcrire accepts. They are the only
    // columns of this page made with ceNombre, hence open to typing.
    for (const auto& [cle, titre] : {std::pair{"MINI", Traduire("Seuil mini")}, std::pair{"MAXI", Traduire("Seuil maxi")}}) {
        TxColonneTableau s = ColonneTableau(QString::fromLatin1(cle), titre, 72, ceNombre);
        s.Droite = true;
        s.Decimales = 4;
        c << s;
    }
    FTabDepots->DefinirColonnes(PremiereFigee(c));
    // The grid holds no copy of the data: it asks for each cell by row and column. FStocks has to
    // be filled before the grid is refreshed.
    FTabDepots->OnLireCellule = [this](QObject*, int r, int k) { return DepotsLire(r, k); };
    FTabDepots->OnEcrireCellule = [this](QObject*, int r, int k, const QString& v, QString& m) {
        return DepotsEcrire(r, k, v, m);
    };
    // Rows of a deactivated depot are written in the faint colour. The range test covers a row
    // asked for when FStocks holds fewer.
    FTabDepots->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        if (r >= 0 && r < FStocks.size() && !FStocks[r].Actif)
            texte = Couleurs().TexteFaible;
    };
    FEtiGammesStock = CreerEtiquette(
        p, TxRoleTexte::rtFaible,
        Traduire("Le stock par combinaison de gamme, tous dépôts : chaque taille, chaque couleur, même à zéro."));
    // Hidden until Montrer finds combinations; Disposer leaves no gap for the label and its grid
    // while they are hidden.
    FEtiGammesStock->setVisible(false);
    FTabGammesStock = Grille(p, "GammesStock", Traduire("Aucune combinaison."));
    c = {Fige("GAMME", Traduire("Combinaison"), 140), Fige("CB", Traduire("Code-barres"), 120)};
    c += ColonnesQuantites();
    FTabGammesStock->DefinirColonnes(PremiereFigee(c));
    FTabGammesStock->SetLectureSeule(true);
    FTabGammesStock->setVisible(false);
    FTabGammesStock->OnLireCellule = [this](QObject*, int r, int k) { return GammesStockLire(r, k); };
    FEtiEmpl = CreerEtiquette(
        p, TxRoleTexte::rtFaible,
        Traduire("Emplacements où l'article se range, par dépôt. Sans quantité : un repère de picking."));
    FTabEmpl = Grille(p, "Emplacements", Traduire("Aucun emplacement."));
    FTabEmpl->DefinirColonnes({Fige("DEPOT", Traduire("Dépôt"), 124), Fige("CODE", Traduire("Code"), 140),
                               Fige("LIBELLE", Traduire("Libellé"), 300)});
    FTabEmpl->SetLectureSeule(true);
    FTabEmpl->OnLireCellule = [this](QObject*, int r, int k) { return EmplLire(r, k); };
    FBtEmplAjouter = AjouterBouton(p, Traduire("Ajouter un emplacement"), 620, 0, 184, TxGenreBouton::gbDiscret);
    FBtEmplAjouter->setObjectName(QStringLiteral("AjouterEmplacement"));
    FBtEmplAjouter->SetGlyphe(GlypheAjouter);
    FBtEmplAjouter->OnClick = [this](QObject*) { EmplAjouter(); };
    FBtEmplRetirer = AjouterBouton(p, Traduire("Retirer"), 620, 40, 184, TxGenreBouton::gbDiscret);
    FBtEmplRetirer->setObjectName(QStringLiteral("RetirerEmplacement"));
    FBtEmplRetirer->SetGlyphe(GlypheSupprimer);
    FBtEmplRetirer->OnClick = [this](QObject*) { EmplRetirer(); };
    // The places grid stretches to the bottom of the visible area, so a change of the viewport's
    // height calls for a new layout. The flag drops the resizes that Disposer itself sets off.
    page->viewport()->installEventFilter(new TxSurTaille(page, [this] {
        if (!FDepotsEnRecomposition && FBtEmplRetirer)
            Disposer();
    }));
    Depots = page;

    // From here `page` and `p` stand for the second page. The first has to be stored in Depots
    // before this line.
    page = PageDefilee(fiche, 800, 400, Qt::ScrollBarAlwaysOff, p);
    FEtiSuivi = xPlacer(CreerEtiquette(p, TxRoleTexte::rtFaible), p, 16, 12, 760, 40);
    // Created without a caption: Montrer sets it from the kind of tracking and from FSuiviTout.
    FBtSuiviTout = AjouterBouton(p, QString(), 16, 58, 300, TxGenreBouton::gbDiscret);
    FBtSuiviTout->setObjectName(QStringLiteral("SuiviTout"));
    FBtSuiviTout->SetGlyphe(GlypheListe);
    FBtSuiviTout->OnClick = [this](QObject*) { BasculerSuivi(); };
    FTabSuivi = Grille(p, "Suivi", Traduire("Rien en stock."));
    FTabSuivi->SetLectureSeule(true);
    FTabSuivi->OnLireCellule = [this](QObject*, int r, int k) { return SuiviLire(r, k); };
    Suivi = page;
}

// Rereads everything for the current article and refills both pages. It runs again after a place
// is added or removed and after the tracking filter changes, so it has to start from empty vectors
// each time.
void TxPagesStockArticle::Montrer()
{
    if (!FTabDepots)
        return;
    // Serial numbers win over lots: a SERIALISE article valued by LOT gives serie true and lot
    // false. The type is compared exactly, the valuation without regard to case.
    const bool serie = FArticle.TypeArticle == QLatin1String("SERIALISE");
    const bool lot = !serie && FArticle.Valorisation.compare(QLatin1String("LOT"), Qt::CaseInsensitive) == 0;
    const bool stocke = FArticle.Existant && FArticle.Id > 0;
    // Cleared before the test on the saved article, so that a new article shows empty grids and
    // not the rows of an earlier fill.
    FStocks.clear();
    FLots.clear();
    FSeries.clear();
    FEmpl.clear();
    FStockGammes.clear();
    FEnInventaire.clear();
    if (!stocke) {
        FEtiDepots->SetTexte(Traduire("Enregistrez l'article : son stock apparaîtra ici."));
    } else {
        FStocks = TxStocks::ParDepot(FArticle.Id);
        if (lot)
            FLots = TxStocks::Lots(FArticle.Id, FSuiviTout);
        if (serie)
            FSeries = TxStocks::Series(FArticle.Id, FSuiviTout);
        FEmpl = TxStocks::Emplacements(FArticle.Id);
        // Combinations exist only for a type with ranges whose first range is chosen; otherwise
        // the list stays empty and its grid hidden.
        if (TypeGamme(FArticle.TypeArticle) && FArticle.IdGamme1 > 0)
            FStockGammes = TxStocks::ParCombinaison(FArticle.Id, 0);
        FEtiDepots->SetTexte(
            MultiDepot ? Traduire("Le stock informatique et ses reliquats, dépôt par dépôt, le principal en premier. Les "
                                   "quantités ne se corrigent que par un mouvement ; les seuils du dépôt se saisissent ici "
                                   "et s'enregistrent aussitôt.")
                        : Traduire("Le stock informatique et ses reliquats dans le dépôt du dossier. Les quantités ne se "
                                   "corrigent que par un mouvement ; les seuils se saisissent ici et s'enregistrent "
                                   "aussitôt."));
        // One flag per depot, in the order of FStocks: DepotsLire uses the same row index for both
        // lists.
        for (const TxStockDepot& s : FStocks)
            FEnInventaire << TxInventaires::ArticleEnCours(FArticle.Id, s.IdDepot, 0);
    }
    FTabDepots->SetLectureSeule(FFiche->Consultation());
    FTabDepots->SetNbLignes(int(FStocks.size()));
    FTabDepots->Rafraichir();
    FTabGammesStock->SetNbLignes(int(FStockGammes.size()));
    FTabGammesStock->Rafraichir();
    FEtiGammesStock->setVisible(!FStockGammes.isEmpty());
    FTabGammesStock->setVisible(!FStockGammes.isEmpty());
    FTabEmpl->SetNbLignes(int(FEmpl.size()));
    FTabEmpl->Rafraichir();
    FBtEmplAjouter->setEnabled(stocke && !FFiche->Consultation());
    // Removing also needs a row to remove, so the button goes grey when the last place has gone.
    FBtEmplRetirer->setEnabled(stocke && !FFiche->Consultation() && !FEmpl.isEmpty());

    if (serie) {
        FFiche->Sections()->Renommer(QStringLiteral("SUIVI"), Traduire("Numéros de série"));
        FEtiSuivi->SetTexte(Traduire("Les exemplaires de l'article, un numéro de série chacun, avec leur dépôt et leur "
                                     "entrée. Un exemplaire sorti garde sa trace."));
        FBtSuiviTout->SetLibelle(FSuiviTout ? Traduire("Masquer les exemplaires sortis")
                                            : Traduire("Afficher aussi les exemplaires sortis"));
        FTabSuivi->SetMessageVide(Traduire("Aucun exemplaire."));
        // The columns depend on the tracking, so they are defined at each fill, before the row
        // count. SuiviLire goes by position and not by key: ENTREE is a date here, but a quantity
        // among the lots.
        FTabSuivi->DefinirColonnes(PremiereFigee({Fige("DEPOT", Traduire("Dépôt"), 110),
                                                  Fige("NUMERO", Traduire("N° de série"), 180),
                                                  Fige("ETAT", Traduire("État"), 80), Fige("ENTREE", Traduire("Entré le"), 120),
                                                  Fige("SORTIE", Traduire("Sorti le"), 120),
                                                  Fige("PA", Traduire("Prix d'achat"), 110, true)}));
        FTabSuivi->SetNbLignes(int(FSeries.size()));
    } else if (lot) {
        FFiche->Sections()->Renommer(QStringLiteral("SUIVI"), Traduire("Lots"));
        FEtiSuivi->SetTexte(Traduire("Les lots de l'article, le plus proche de sa péremption en premier, avec leur dépôt et "
                                     "ce qu'il en reste. Un lot soldé garde sa trace."));
        FBtSuiviTout->SetLibelle(FSuiviTout ? Traduire("Masquer les lots soldés") : Traduire("Afficher aussi les lots soldés"));
        FTabSuivi->SetMessageVide(Traduire("Aucun lot."));
        FTabSuivi->DefinirColonnes(PremiereFigee(
            {Fige("DEPOT", Traduire("Dépôt"), 110), Fige("NUMERO", Traduire("N° de lot"), 150),
             Fige("RESTANTE", Traduire("Restant"), 100, true), Fige("ENTREE", Traduire("Entré"), 100, true),
             Fige("PEREMPTION", Traduire("Péremption"), 110), Fige("PA", Traduire("Prix d'achat"), 110, true),
             Fige("ETAT", Traduire("État"), 80)}));
        FTabSuivi->SetNbLignes(int(FLots.size()));
    } else {
        // Neither serial numbers nor lots: the grid is emptied and its section hidden below.
        FTabSuivi->SetNbLignes(0);
    }
    FTabSuivi->Rafraichir();
    // The tracking section shows for a saved, stockable article followed by serial number or by
    // lot. All three conditions have to hold.
    FFiche->Sections()->Montrer(QStringLiteral("SUIVI"), stocke && (serie || lot) && TypeStockable(FArticle.TypeArticle));
    FFiche->Sections()->Renommer(QStringLiteral("DEPOTS"), MultiDepot ? Traduire("Dépôts") : Traduire("Stock"));
    // Comes last because the heights depend on the row counts and on whether the combinations are
    // visible.
    Disposer();
}

// Stacks the first page from top to bottom, `y` carrying the next free position, then sizes the
// tracking grid. Positions are in 96-dpi units and scaled when placed.
void TxPagesStockArticle::Disposer()
{
    if (FDepotsEnRecomposition || !FTabDepots)
        return;
    // Setting geometries and the minimum size can resize the viewport, whose filter calls back
    // here. The flag stops that loop.
    FDepotsEnRecomposition = true;
    const int ppp = PixelsParPouce(FPageDepots);
    // Height for a bounded number of rows: with limits 3 and 8, one depot still gets 3 rows and
    // twelve get 8. The flag passed on tells whether the columns are wider than the grid; the lots
    // add up to exactly 760 in a grid of 760, so it is false for them.
    auto hauteur = [](TZov_Tableau* t, int lignes, int mini, int maxi, int largeur) {
        int l = 0;
        for (const TxColonneTableau& c : t->Colonnes())
            l += c.Largeur;
        return TZov_Tableau::HauteurDessin(std::clamp(lignes, mini, maxi), l > largeur, false);
    };
    // Places without taking the control from its page (a new parent hides it).
    auto placer = [ppp](QWidget* w, int x, int y, int l, int h) {
        w->setGeometry(zov::Echelle(x, ppp), zov::Echelle(y, ppp), zov::Echelle(l, ppp), zov::Echelle(h, ppp));
    };
    placer(FEtiDepots, 16, 12, 788, 40);
    int h = hauteur(FTabDepots, FTabDepots->NbLignes(), 3, 8, 788);
    placer(FTabDepots, 16, 58, 788, h);
    int y = 58 + h + 14;
    // isVisibleTo and not isVisible: while the page itself is not on screen isVisible answers
    // false, and the combinations would be left out of the layout.
    if (FTabGammesStock->isVisibleTo(FPageDepots)) {
        placer(FEtiGammesStock, 16, y, 788, 24);
        h = hauteur(FTabGammesStock, FTabGammesStock->NbLignes(), 2, 10, 788);
        placer(FTabGammesStock, 16, y + 28, 788, h);
        y += 28 + h + 14;
    }
    placer(FEtiEmpl, 16, y, 588, 24);
    // The visible height brought back to 96-dpi units: 900 pixels at 144 dpi give 600. Without a
    // parent it is 0, and the grid keeps its height by rows.
    const int reste = (FPageDepots->parentWidget() ? FPageDepots->parentWidget()->height() : 0) * 96 / std::max(1, ppp);
    // Takes the room left, but never less than the height for its rows. With 600 units visible and
    // y at 272, the grid starts at 300 and gets 600 - 300 - 12 = 288 when that exceeds its rows.
    h = std::max(hauteur(FTabEmpl, FTabEmpl->NbLignes(), 3, 5, 588), reste - (y + 28) - 12);
    placer(FTabEmpl, 16, y + 28, 588, h);
    placer(FBtEmplAjouter, 620, y + 28, 184, 32);
    placer(FBtEmplRetirer, 620, y + 68, 184, 32);
    // The minimum counts the grid at its height by rows, not at its stretched height. Otherwise
    // the page could not shrink again once the window had been enlarged.
    FPageDepots->setMinimumSize(FFiche->Echelle(820), FFiche->Echelle(y + 28 + hauteur(FTabEmpl, FTabEmpl->NbLignes(), 3, 5, 588) + 12));
    placer(FTabSuivi, 16, 100, 760, hauteur(FTabSuivi, FTabSuivi->NbLignes(), 4, 14, 760));
    FDepotsEnRecomposition = false;
}

// Gives a cell's text by column position, as the constructor laid them out. A row outside FStocks
// gives an empty text.
QString TxPagesStockArticle::DepotsLire(int r, int c) const
{
    if (r < 0 || r >= FStocks.size())
        return {};
    const TxStockDepot& s = FStocks[r];
    switch (c) {
    case 0: {
        // The code may take two additions: its status, where principal comes before deactivated,
        // then the stock-taking in progress, as in "D1 (principal) · en inventaire".
        QString t = s.CodeDepot;
        if (s.Principal)
            t += u' ' + Traduire("(principal)");
        else if (!s.Actif)
            t += u' ' + Traduire("(désactivé)");
        if (r < FEnInventaire.size() && FEnInventaire[r])
            t += u' ' + Traduire("· en inventaire");
        return t;
    }
    case 1:
        return Quantite(s.Physique);
    case 2:
        return Quantite(s.ReliquatFournisseur);
    case 3:
        return Quantite(s.ReliquatClient);
    case 4:
        return Quantite(s.Reserve);
    case 5:
        return Quantite(s.Theorique);
    case 6:
        return Quantite(s.Disponible);
    case 7:
        // A depot without thresholds shows a blank, which keeps it apart from one whose threshold
        // is set to zero.
        return s.AvecSeuils ? Quantite(s.StockMinimum) : QString();
    case 8:
        return s.AvecSeuils ? Quantite(s.StockMaximum) : QString();
    default:
        return {};
    }
}

// Checks one typed threshold and saves it at once. False means refused: `message` says why, or
// stays empty when the cell is not a threshold or the row does not exist.
bool TxPagesStockArticle::DepotsEcrire(int r, int c, const QString& texte, QString& message)
{
    message.clear();
    if (r < 0 || r >= FStocks.size() || (c != 7 && c != 8))
        return false;
    if (!FArticle.Existant || FArticle.Id <= 0) {
        message = Traduire("Enregistrez l'article avant de poser des seuils par dépôt.");
        return false;
    }
    if (!Autorise(FFiche->Cle(), dModifier)) {
        message = Traduire("Vous n'avez pas le droit de modifier cet article.");
        return false;
    }
    QString t = Rogner(texte);
    t.replace(u',', u'.');
    double v = 0;
    if (!t.isEmpty()) {
        bool ok = false;
        v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v)) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        if (v < 0) {
            message = Traduire("Un seuil n'est pas négatif.");
            return false;
        }
    }
    // Works on a copy, so a failed save leaves the row shown with its former thresholds.
    TxStockDepot s = FStocks[r];
    (c == 7 ? s.StockMinimum : s.StockMaximum) = v;
    // An emptied cell and a typed 0 differ. With 5 and 0 stored, emptying the 5 leaves nothing and
    // removes the thresholds; typing 0 keeps them, both at zero. Emptying the minimum while the
    // maximum is 20 keeps them, with a minimum of 0.
    s.AvecSeuils = s.StockMinimum != 0 || s.StockMaximum != 0 || !t.isEmpty();
    if (!s.AvecSeuils)
        s.StockMinimum = s.StockMaximum = 0;
    try {
        TxStocks::EnregistrerSeuils(FArticle.Id, s.IdDepot, s.AvecSeuils, s.StockMinimum, s.StockMaximum);
    } catch (const std::exception& e) {
        message = TexteException(e);
        return false;
    }
    FStocks[r] = s; // written at once: the form stays as it was
    return true;
}

QString TxPagesStockArticle::GammesStockLire(int r, int c) const
{
    if (r < 0 || r >= FStockGammes.size())
        return {};
    const TxStockCombinaison& s = FStockGammes[r];
    // Same order as ColonnesQuantites, behind the label and the barcode: column 2 reads q[0],
    // column 7 reads q[5]. The bound on `c` below protects this index.
    const double q[6] = {s.Physique, s.ReliquatFournisseur, s.ReliquatClient, s.Reserve, s.Theorique, s.Disponible};
    if (c == 0)
        return s.Libelle;
    if (c == 1)
        return s.CodeBarre;
    return c >= 2 && c < 8 ? Quantite(q[c - 2]) : QString();
}

QString TxPagesStockArticle::EmplLire(int r, int c) const
{
    if (r < 0 || r >= FEmpl.size())
        return {};
    const TxEmplacementArticle& e = FEmpl[r];
    return c == 0 ? e.CodeDepot : c == 1 ? e.Code : c == 2 ? e.Libelle : QString();
}

// Chooses between serial numbers and lots by the same type test as Montrer, which defined the
// columns. No test for lots is needed: FLots is empty for an article without them.
QString TxPagesStockArticle::SuiviLire(int r, int c) const
{
    if (FArticle.TypeArticle == QLatin1String("SERIALISE")) {
        if (r < 0 || r >= FSeries.size())
            return {};
        const TxSerieEnStock& s = FSeries[r];
        switch (c) {
        case 0:
            return s.CodeDepot;
        case 1:
            return s.NumeroSerie;
        case 2:
            return s.Sorti ? Traduire("sorti") : Traduire("présent");
        case 3:
            return Jour(s.DateEntree);
        case 4:
            return Jour(s.DateSortie);
        case 5:
            return Prix(s.PrixAchat);
        default:
            return {};
        }
    }
    if (r < 0 || r >= FLots.size())
        return {};
    const TxLotEnStock& l = FLots[r];
    switch (c) {
    case 0:
        return l.CodeDepot;
    case 1:
        return l.NumeroLot;
    case 2:
        return Quantite(l.Restante);
    case 3:
        return Quantite(l.QuantiteEntree);
    case 4:
        return Jour(l.Peremption);
    case 5:
        return Prix(l.PrixAchat);
    case 6:
        return l.Solde ? Traduire("soldé") : Traduire("en stock");
    default:
        return {};
    }
}

// The places still open to this article: active, in an active depot and not yet linked to it. The
// identifier comes first, for the link made from the choice. Code, label and depot are put in
// upper case before LIKE, so :F has to be in upper case too. A place without a label shows its
// code instead.
QString TxPagesStockArticle::SqlEmplacementsLibres() const
{
    return QStringLiteral("SELECT E.ID_EMPLACEMENT, E.CODE, COALESCE(E.LIBELLE, E.CODE), D.CODE FROM EMPLACEMENTS E "
                          "JOIN DEPOTS D ON D.ID_DEPOT = E.ID_DEPOT WHERE E.ACTIF AND D.ACTIF AND E.ID_EMPLACEMENT NOT IN "
                          "(SELECT AE.ID_EMPLACEMENT FROM ARTICLES_EMPLACEMENTS AE WHERE AE.ID_ARTICLE = %1) AND "
                          "(UPPER(E.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(E.LIBELLE) LIKE CAST(:F AS VARCHAR(250)) "
                          "OR UPPER(D.CODE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY D.CODE, E.CODE FETCH FIRST 200 ROWS ONLY")
        .arg(FArticle.Id);
}

void TxPagesStockArticle::EmplAjouter()
{
    // The link is stored under the article's identifier, which exists only once the article is
    // saved.
    if (!FArticle.Existant || FArticle.Id <= 0) {
        Alerter(TraduirePhrase("Enregistrez l'article avant de lui donner un emplacement."));
        return;
    }
    if (!ExigerDroit(FFiche->Cle(), dModifier))
        return;
    TxLigneChoix choisi;
    if (!xChoisirColonnes(Traduire("Emplacement à ajouter"), SqlEmplacementsLibres(),
                          {Traduire("Code"), Traduire("Libellé"), Traduire("Détail")}, {}, choisi))
        return;
    LierEmplacement(choisi.Id);
}

// Stores the link, then rereads the pages so that the new place appears and Retirer becomes
// available. On failure the error is shown, the grid keeps its rows and the caller gets false.
bool TxPagesStockArticle::LierEmplacement(int32_t idEmplacement)
{
    try {
        TxStocks::LierEmplacement(FArticle.Id, idEmplacement);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::L(Traduire("emplacement"))));
        return false;
    }
    Montrer();
    return true;
}

void TxPagesStockArticle::EmplRetirer()
{
    const int r = FTabEmpl->LigneCourante();
    if (r < 0 || r >= FEmpl.size() || !ExigerDroit(FFiche->Cle(), dModifier))
        return;
    // A copy and not a reference: the confirmation lets other events run, and a refill of FEmpl
    // meanwhile would leave a reference dangling. The error text uses it too.
    const TxEmplacementArticle e = FEmpl[r];
    if (!Confirmer(Format(Traduire("Retirer l'emplacement %s / %s de cet article ?"), {e.CodeDepot, e.Code}), {},
                   TxGenreBouton::gbDanger))
        return;
    try {
        TxStocks::DelierEmplacement(FArticle.Id, e.IdEmplacement);
    } catch (const std::exception& x) {
        MontrerException(x, {},
                         EchecDe(Traduire("Le retrait"), TxObjet::L(Format(Traduire("emplacement %s / %s"), {e.CodeDepot, e.Code}))));
        return;
    }
    Montrer();
}

void TxPagesStockArticle::BasculerSuivi()
{
    // The filter is applied when the lots or serial numbers are read, so switching it takes a full
    // reread and not just a repaint.
    FSuiviTout = !FSuiviTout;
    Montrer();
}

// ----- The form's side --------------------------------------------------------------------

void TxVueFicheArticle::ConstruireStock()
{
    // Has to run before the methods below, which all go through FStock. The section names given
    // here are provisional: Montrer renames them from the number of depots and the kind of
    // tracking.
    FStock = new TxPagesStockArticle(this, FArticle);
    Sections()->Ajouter(QStringLiteral("DEPOTS"), Traduire("Dépôts"), FStock->Depots, GlypheCalques);
    Sections()->Ajouter(QStringLiteral("SUIVI"), Traduire("Lots"), FStock->Suivi, GlypheListe);
}

const QVector<TxStockDepot>& TxVueFicheArticle::Stocks() const { return FStock->Stocks(); }
void TxVueFicheArticle::MontrerStock()
{
    // The stock by depot, its lots and places are read for their two pages only.
    RemplirALaPremiereApparition({FStock->Depots, FStock->Suivi}, [this] { FStock->Montrer(); });
}
QString TxVueFicheArticle::DepotsLire(int ligne, int colonne) const { return FStock->DepotsLire(ligne, colonne); }
bool TxVueFicheArticle::DepotsEcrire(int ligne, int colonne, const QString& texte, QString& message)
{
    return FStock->DepotsEcrire(ligne, colonne, texte, message);
}
QString TxVueFicheArticle::EmplLire(int ligne, int colonne) const { return FStock->EmplLire(ligne, colonne); }
QString TxVueFicheArticle::SqlEmplacementsLibres() const { return FStock->SqlEmplacementsLibres(); }
bool TxVueFicheArticle::LierEmplacement(int32_t idEmplacement) { return FStock->LierEmplacement(idEmplacement); }
void TxVueFicheArticle::EmplRetirer() { FStock->EmplRetirer(); }

} // namespace zov
