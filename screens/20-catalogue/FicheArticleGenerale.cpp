/*
 * Builds the general tab of an article form, a scrolled page of numbers, drop-down lists and check
 * boxes in three columns, and later grows that page when a text of variable length comes under the
 * blocks. The constructor does all the placing through one TxBlocs, which keeps a current row per
 * column, so the order of its statements is the layout. Fields placed with a caption remember it
 * in a dynamic property, and EtiquetteDe reads it back so that lists such as CoutsEtMarges or
 * BlocFacturation hold both widgets. MontrerAutresTaux can be called again with each new text,
 * since it works out the height afresh.
 */
#include "screens/20-catalogue/FicheArticleGenerale.h"

#include "core/Langue.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QScrollArea>
#include <QVariant>

#include <algorithm>

namespace zov {


namespace {

// Three columns of narrow captions, rows 28 apart: the page holds six blocks
// on the form's natural width.
QVector<TxColonneBloc> Colonnes()
{
    // XChamp is measured from the page's left edge, not from the column: the second column's
    // fields start at 388, which is 276 + 112.
    return {{.X = 20, .Largeur = 236, .LargeurEti = 96, .XChamp = 122, .LargeurChamp = 130, .Y = 14},
            {.X = 276, .Largeur = 236, .LargeurEti = 106, .XChamp = 388, .LargeurChamp = 128, .Y = 14},
            {.X = 540, .Largeur = 236, .LargeurEti = 106, .XChamp = 652, .LargeurChamp = 126, .Y = 14}};
}

constexpr int Pas = 28;
// The blocks' height, without the other rates under them.
constexpr int HauteurPage = 444;
constexpr int LargeurCase = 238;

// The name goes through fromLatin1, so it must stay within Latin-1, unlike the captions, which go
// through Traduire.
void Nommer(QWidget* w, const char* nom) { w->setObjectName(QString::fromLatin1(nom)); }

// A caption and its field on the column's current row; `largeur` 0: the
// column's field width.
void Rangee(TxBlocs& b, int colonne, const QString& texte, QWidget* champ, int largeur = 0)
{
    TZov_Etiquette* e = b.Eti(colonne, texte);
    b.Poser(colonne, champ, QString(), true, largeur);
    // Stored as a plain QObject*, the very type EtiquetteDe asks the variant for; a different type
    // here would make it return null.
    champ->setProperty("etiquette", QVariant::fromValue<QObject*>(e));
}

// A check box at the column's left, its box on the right, on the current row.
TZov_Case* CaseDeColonne(const TxBlocs& b, int colonne, const char* nom, const QString& libelle)
{
    // Placing in block takes the TxBlocs as const and leaves the current row to the caller, who
    // moves on with Avancer when the next widget needs its own row.
    auto* cb = b.PoserEnBloc(colonne, new TZov_Case, 22, LargeurCase, 2);
    Nommer(cb, nom);
    cb->SetLibelle(libelle);
    cb->SetCocheADroite(true);
    return cb;
}

} // namespace

// Gives null for a field placed without a caption, because the missing property yields a null
// QObject* and the cast passes it on. The field itself must not be null.
QWidget* TxPageGeneraleArticle::EtiquetteDe(QWidget* champ)
{
    return qobject_cast<QWidget*>(champ->property("etiquette").value<QObject*>());
}

TxPageGeneraleArticle::TxPageGeneraleArticle(TxVue* fiche, int dp, const std::function<void(QObject*)>& nombreChange)
    : QObject(fiche)
{
    QWidget* p = nullptr;
    // PageDefilee sets p to the content widget, which is the parent of everything placed below; it
    // has to run before TxBlocs is built.
    Page = PageDefilee(fiche, 800, HauteurPage, Qt::ScrollBarAlwaysOff, p);
    Nommer(Page, "PageGenerale");
    TxBlocs b(fiche, p, Colonnes(), Pas);
    auto nombre = [&](int colonne, const char* nom, const QString& texte, int decimales, int largeur = 0) {
        auto* n = new TZov_Nombre;
        Rangee(b, colonne, texte, n, largeur);
        n->SetDecimales(decimales);
        n->OnChange = nombreChange;
        Nommer(n, nom);
        return n;
    };
    // The second number of a pair, on the row just placed, without caption.
    auto voisin = [&](int colonne, int x, int largeur) {
        // Dernier is the row last placed in the column, so this must directly follow the first
        // number of the pair. x counts from the page's left edge.
        auto* n = xPlacer(new TZov_Nombre, p, x, b.Colonnes()[colonne].Dernier, largeur, 24);
        n->SetCompact(true);
        n->SetDecimales(2);
        n->OnChange = nombreChange;
        return n;
    };
    auto liste = [&](int colonne, const char* nom, const QString& texte) {
        auto* l = new TZov_ListeDeroulante;
        Rangee(b, colonne, texte, l);
        l->SetAvecCode(false);
        Nommer(l, nom);
        return l;
    };

    b.Groupe(0, Traduire("Coût de revient"), &CoutsEtMarges);
    NbDerPa = nombre(0, "DernierPrixAchat", Traduire("Der. px achat"), dp);
    NbPamp = nombre(0, "Pamp", Traduire("PAMP"), dp);
    // The pairs of a row span up to the next column, so that neither is clipped.
    NbFraisPct = nombre(0, "FraisPourcent", Traduire("Frais"), 2, 66);
    NbFraisPct->SetUnite(QStringLiteral("%"));
    // The first field runs from 122 to 188 (66 wide), then this one from 192 to 270, just short of
    // the second column at 276.
    NbFrais = voisin(0, 192, 78);
    Nommer(NbFrais, "Frais");
    NbRevient = nombre(0, "PrixRevient", Traduire("Prix de revient"), dp);
    NbRevient->SetLectureSeule(true);
    NbRevientRef = nombre(0, "PrixRevientRef", Traduire("Px revient réf."), dp, 96);
    // Read right after the reference price is placed, so that the button lands on the same row.
    // That field ends at 122 + 96 = 218, and the button fills 222 to 252, where a field of full
    // width would end.
    const int yRef = b.Colonnes()[0].Dernier;
    BtRecalculRef = AjouterBouton(p, QString(), 222, yRef, 30, TxGenreBouton::gbSecondaire);
    Nommer(BtRecalculRef, "RecalculRef");
    // setGeometry takes real pixels, hence the scaling of each value; it also gives the button the
    // height of 24 used for the paired fields.
    BtRecalculRef->setGeometry(fiche->Echelle(222), fiche->Echelle(yRef), fiche->Echelle(30), fiche->Echelle(24));
    BtRecalculRef->SetGlyphe(GlypheActualiser);
    BtRecalculRef->setToolTip(Traduire("Reprendre le prix de revient comme prix de revient de référence"));
    EtiCoutApproche = b.PoserEnBloc(0, CreerEtiquette(p, TxRoleTexte::rtFaible), 30, 232);
    Nommer(EtiCoutApproche, "CoutApproche");
    EtiCoutApproche->setVisible(false);
    for (TZov_Nombre* n : {NbDerPa, NbPamp, NbFraisPct, NbRevient, NbRevientRef})
        CoutsEtMarges << n << EtiquetteDe(n);
    // Added apart from the loop above, since neither widget has a caption and EtiquetteDe would
    // put a null in the list.
    CoutsEtMarges << NbFrais << BtRecalculRef;

    b.Groupe(1, Traduire("Valorisation et stock"));
    {
        const TxColonneBloc& c = b.Colonnes()[1];
        CbGestionStock = xPlacer(new TZov_Case, p, c.XChamp, c.Y + 2, 152, 22);
        Nommer(CbGestionStock, "GestionStock");
        CbGestionStock->SetLibelle(Traduire("Gestion du stock"));
        // The box was placed by hand, so the column has to be moved on explicitly, here by a
        // little more than a normal row.
        b.Avancer(1, 36);
    }
    LsValorisation = liste(1, "Valorisation", Traduire("Valorisation"));
    LsValorisation->SetSaisieParCode(true);
    NbStockMin = nombre(1, "StockMin", Traduire("Stock minimum"), 4);
    NbStockMax = nombre(1, "StockMax", Traduire("Stock maximum"), 4);
    NbPeremption = nombre(1, "Peremption", Traduire("Jours péremption"), 0);

    b.Groupe(2, Traduire("Dimensions et poids"), &BlocDimensions);
    NbLongueur = nombre(2, "Longueur", Traduire("Longueur"), 4);
    NbLargeur = nombre(2, "Largeur", Traduire("Largeur"), 4);
    NbEpaisseur = nombre(2, "Epaisseur", Traduire("Épaisseur"), 4);
    NbPoidsBrut = nombre(2, "PoidsBrut", Traduire("Poids brut"), 4);
    NbTare = nombre(2, "Tare", Traduire("Tare"), 4);
    NbPoidsNet = nombre(2, "PoidsNet", Traduire("Poids net"), 4);
    NbNbParColis = nombre(2, "NbParColis", Traduire("Nb par colis"), 4);

    // The columns hold different numbers of rows so far; levelling them lets the three lower
    // blocks start at the same height.
    b.Aligner();
    b.Groupe(0, Traduire("Prix de vente"));
    NbCoefficient = nombre(0, "Coefficient", Traduire("Coefficient"), 5);
    NbPrixHt = nombre(0, "PrixHt", Traduire("Px base HT"), dp);
    LsTva = liste(0, "Tva", Traduire("Code TVA"));
    // The box shows the rate, the list the labels.
    LsTva->SetSaisieParCode(true);
    NbPrixTtc = nombre(0, "PrixTtc", Traduire("Px base TTC"), dp);
    LsTtcParTaux = liste(0, "TtcParTaux", Traduire("TTC par taux"));
    LsTtcParTaux->SetSaisieParCode(true);
    NbMarge = nombre(0, "MargeMontant", Traduire("Marge"), 2, 70);
    NbMargePct = voisin(0, 196, 74);
    Nommer(NbMargePct, "MargePourcent");
    NbMargePct->SetUnite(QStringLiteral("%"));
    // The margin sits in the selling price block but belongs to the costs list, so whatever is
    // applied to that list reaches it too.
    CoutsEtMarges << NbMarge << EtiquetteDe(NbMarge) << NbMargePct;
    // Percentages and the coefficient are left out, being ratios and not amounts. The hourly cost
    // is marked where it is created.
    for (TZov_Nombre* n : {NbDerPa, NbPamp, NbFrais, NbRevient, NbRevientRef, NbPrixHt, NbPrixTtc, NbMarge})
        n->SetEstMontant(true);

    b.Groupe(1, Traduire("Unités et équivalences"));
    LsUniteStock = liste(1, "UniteStock", Traduire("Unité stock."));
    LsUniteVente = liste(1, "UniteVente", Traduire("Unité vente"));
    NbEquivStock = nombre(1, "EquivStock", Traduire("Équiv. stockage"), 5);

    b.Groupe(2, Traduire("Facturation"), &BlocFacturation);
    NbQteMini = nombre(2, "QteMini", Traduire("Qté mini à fact."), 4);
    NbCoeffFact = nombre(2, "CoeffFact", Traduire("Coeff. fact."), 5);
    LsAtelier = liste(2, "Atelier", Traduire("Atelier"));
    LsAtelier->SetAvecVide(true);
    LsAtelier->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("ateliers")));
    CbPrestationHoraire = CaseDeColonne(b, 2, "PrestationHoraire", Traduire("Prestation horaire"));
    b.Avancer(2, Pas);
    // Shown for labour only, where the invoicing by weight never is.
    CbMoPeinture = CaseDeColonne(b, 2, "MoPeinture", Traduire("Main-d'œuvre de peinture"));
    CbMoPeinture->setVisible(false);
    LsFacturationPoids = liste(2, "FacturationPoids", Traduire("Au poids"));
    NbCoutHoraire = nombre(2, "CoutHoraire", Traduire("Coût horaire"), dp);
    NbCoutHoraire->SetEstMontant(true);
    NbCoutHoraire->SetMinimum(0);
    CoutHoraire << NbCoutHoraire << EtiquetteDe(NbCoutHoraire);
    for (QWidget* w : CoutHoraire)
        w->setVisible(false);
    // Steps back onto the hourly cost's row, which starts hidden, so the next box shares its
    // place. With the first box at y, the painting box and the weight list are both at y + 28, the
    // hourly cost and this last box both at y + 56. Showing one of a pair means hiding the other.
    b.Avancer(2, -Pas);
    CbFabricationPrealable = CaseDeColonne(b, 2, "FabricationPrealable", Traduire("Fabrication préalable"));

    for (TZov_Nombre* n : {NbLongueur, NbLargeur, NbEpaisseur, NbPoidsBrut, NbTare, NbPoidsNet, NbNbParColis})
        BlocDimensions << n << EtiquetteDe(n);
    // The element type is spelled out because numbers and lists are mixed and no common type could
    // be deduced. The hourly cost is also in CoutHoraire, so showing this whole list would reveal
    // it as well.
    for (QWidget* w : std::initializer_list<QWidget*>{NbQteMini, NbCoeffFact, LsAtelier, LsFacturationPoids, NbCoutHoraire}) {
        BlocFacturation << w;
        if (QWidget* e = EtiquetteDe(w))
            BlocFacturation << e;
    }
    BlocFacturation << CbPrestationHoraire << CbMoPeinture << CbFabricationPrealable;

    // A compact field has no line for a message: the other rates come under
    // the blocks, across the page.
    b.Aligner();
    // 756 wide from 20 reaches 776, the right edge of the third column.
    EtiAutresTaux = b.PoserEnBloc(0, CreerEtiquette(p, TxRoleTexte::rtFaible), 16, 756);
    Nommer(EtiAutresTaux, "AutresTaux");
}

void TxPageGeneraleArticle::MontrerAutresTaux(const QString& texte)
{
    EtiAutresTaux->SetTexte(texte);
    // The height must be refitted after the text is set and before the geometry is read below, or
    // the page would be sized for the previous text.
    EtiAutresTaux->AjusterHauteur();
    QWidget* p = EtiAutresTaux->parentWidget();
    // bottom() of a QRect is the last row inside it, hence the + 1. At scale 1, a label at 440
    // that is 32 high gives 471 + 1 + 10 = 482, so the minimum becomes 482 instead of 444. An
    // empty text gives 0, and the page returns to its normal height.
    const int bas = texte.isEmpty() ? 0 : EtiAutresTaux->geometry().bottom() + 1 + Echelle(10, PixelsParPouce(p));
    p->setMinimumHeight(std::max(Echelle(HauteurPage, PixelsParPouce(p)), bas));
}

} // namespace zov
