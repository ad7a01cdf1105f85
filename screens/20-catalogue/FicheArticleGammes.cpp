// The article form's "Gammes" page: the one or two ranges an article is
// declined along, and the matrix of its combinations showing either one
// price type's prices or the barcodes. Prices are ordinary tariff lines of
// the combination; both are written with the article.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/catalogue/Article.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/FicheArticleGenerale.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "ui/forms/Blocs.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QScrollArea>

#include <cmath>

namespace zov {

namespace {

// The display list holds two kinds of codes: "T:" followed by a price type, or "CB" for the
// barcodes. Code that needs the type cuts the first two characters, so "T:X" gives "X".
bool AffichePrix(const QString& code) { return code.startsWith(QLatin1String("T:")); }

} // namespace

// Builds the controls only; ConstruirePageGammes connects them and ChargerGammes fills them.
TxPageGammesArticle::TxPageGammesArticle(TxVueFiche* fiche) : QObject(fiche)
{
    QWidget* p = nullptr;
    Page = PageDefilee(fiche, 820, 540, Qt::ScrollBarAlwaysOff, p);
    // The two lists side by side, the swap after them; the help, the matrix
    // and its note take the page's width.
    constexpr int Largeur = 780;
    TxBlocs b(fiche, p,
              {{.X = 20, .Largeur = 300, .Y = 12},
               {.X = 340, .Largeur = 300, .Y = 12},
               {.X = 660, .Largeur = 130, .Y = 12}},
              0);
    // Places a faint label without moving down; the caller does that itself, which lets two
    // controls share the same spot.
    auto aide = [&](int colonne, int hauteur, int largeur, const QString& texte = {}) {
        return b.PoserEnBloc(colonne, CreerEtiquette(p, TxRoleTexte::rtFaible, texte), hauteur, largeur);
    };
    // Laid in the first column but given the full 780, so it runs across all three.
    aide(0, 40, Largeur,
         Traduire("Un article à gammes se décline selon une ou deux gammes - taille, couleur… Chaque combinaison "
                  "a son prix par type de tarif et son code-barres ; dans un devis, la matrice des quantités "
                  "fait une ligne par combinaison."));
    b.Descendre(46);
    LsGamme1 = b.TitreEnBloc(0, new TZov_ListeDeroulante, "Gamme1", Traduire("Première gamme"));
    LsGamme1->SetAvecVide(true);
    LsGamme1->SetMessage(Traduire("Ses valeurs font les rangées"));
    LsGamme2 = b.TitreEnBloc(1, new TZov_ListeDeroulante, "Gamme2", Traduire("Seconde gamme"));
    LsGamme2->SetAvecVide(true);
    LsGamme2->SetMessage(Traduire("Facultative ; ses valeurs font les colonnes"));
    // Level with the lists' boxes.
    BtInverser = b.Bouton(2, "Inverser", Traduire("Inverser"), 130, TxGenreBouton::gbDiscret, GlypheActualiser, 21);
    BtInverser->setToolTip(Traduire("Échanger la première et la seconde gamme : les prix et les codes-barres suivent"));
    b.Descendre(78);
    LsAffichage = b.TitreEnBloc(0, new TZov_ListeDeroulante, "Affichage", Traduire("La matrice montre"));
    LsAffichage->SetAvecCode(false);
    // The button for the barcodes, the margin's text for the prices: one at a time.
    BtGenererCb = b.Bouton(1, "GenererCb", Traduire("Générer les codes-barres manquants"), 300,
                           TxGenreBouton::gbDiscret, GlypheActualiser, 24);
    EtiMarge = aide(1, 60, 460);
    EtiMarge->setObjectName(QStringLiteral("Marge"));
    b.Descendre(80);
    TabMatrice = b.PoserEnBloc(0, new TZov_Tableau, 260, Largeur);
    TabMatrice->setObjectName(QStringLiteral("Matrice"));
    // The rows are the values of the first range, so the user cannot add any here.
    TabMatrice->SetLignesLibres(false);
    TabMatrice->SetEntreeAvance(true);
    TabMatrice->SetMessageVide(Traduire("Choisissez la première gamme."));
    b.Descendre(268);
    EtiMatrice = aide(0, 40, Largeur);
}

void TxVueFicheArticle::ConstruirePageGammes()
{
    FGammes = new TxPageGammesArticle(this);
    // Both lists share one handler, which looks at the pair as a whole. Code that sets the lists
    // itself raises FEnGammeChange first, so that the handler does not react to half a change.
    FGammes->LsGamme1->OnChange = [this](QObject*) { GammeChange(); };
    FGammes->LsGamme2->OnChange = [this](QObject*) { GammeChange(); };
    FGammes->BtInverser->OnClick = [this](QObject*) { InverserGammes(); };
    FGammes->LsAffichage->OnChange = [this](QObject*) { AffichageChange(); };
    FGammes->BtGenererCb->OnClick = [this](QObject*) { GenererCodesBarres(); };
    TZov_Tableau* t = FGammes->TabMatrice;
    t->OnLireCellule = [this](QObject*, int r, int c) { return MatriceLire(r, c); };
    t->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return MatriceEcrire(r, c, v, m);
    };
    // The margin text has two sources: moving to a cell passes no text and shows the stored price,
    // while typing passes the text so far and shows its effect before anything is written.
    t->OnCelluleChangee = [this](QObject*, int r, int c) { MajEtiMarge(r, c, nullptr); };
    t->OnFrappe = [this](QObject*, int r, int c, const QString& texte) { MajEtiMarge(r, c, &texte); };
    Sections()->Ajouter(QStringLiteral("GAMMES"), Traduire("Gammes"), FGammes->Page, GlypheChariot);
}

// Fills the page from FArticle: the lists, the values of each range, the combinations, and whether
// the ranges may still change. The matrix is not built here; ConstruireMatrice does it.
void TxVueFicheArticle::ChargerGammes()
{
    const TxListeChoix gammes = TxReferences::Gammes();
    for (TZov_ListeDeroulante* l : {FGammes->LsGamme1, FGammes->LsGamme2}) {
        l->Vider();
        l->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("gammes")));
        for (const TxCodeLibelle& g : gammes)
            l->Ajouter(g.Code, g.Libelle, g.Donnee);
        // Entries are chosen by their data, the range's id, and 0 stands for no range.
        l->ChoisirDonnee(0);
        l->Accepter();
    }
    // The ids are ignored when the article's type is not one with ranges, and a second range
    // counts only beside a first one.
    const bool gamme = TypeGamme(FArticle.TypeArticle);
    const int32_t g1 = gamme ? FArticle.IdGamme1 : 0;
    const int32_t g2 = gamme && g1 > 0 ? FArticle.IdGamme2 : 0;
    FGammes->LsGamme1->ChoisirDonnee(g1);
    FGammes->LsGamme2->ChoisirDonnee(g2);
    FGammes->LsGamme2->SetMessage(Traduire("Facultative ; ses valeurs font les colonnes"));
    FLignesG1 = g1 > 0 ? TxGammes::Lignes(g1) : QVector<TxLigneGamme>();
    FLignesG2 = g1 > 0 && g2 > 0 ? TxGammes::Lignes(g2) : QVector<TxLigneGamme>();
    // A stored article reads its combinations back, barcodes included. A new one has none stored,
    // so they are worked out from its ranges.
    FCombos = g1 <= 0                ? QVector<TxCombinaisonArticle>()
              : FArticle.Existant ? TxCombinaisonsArticle::Lire(FArticle.Id)
                                  : TxCombinaisonsArticle::Possibles(g1, g2);
    FGammeCourante1 = g1;
    FGammeCourante2 = g2;
    // Ranges are frozen once a combination has been used. A new article is never frozen, and the
    // usage is not even looked up for it.
    FGammesFigees = FArticle.Existant && g1 > 0 && TxCombinaisonsArticle::Usages(FArticle.Id) > 0;
    FGammes->LsGamme1->SetMessage(FGammesFigees ? Traduire("Figée : vendue ou stockée ; Inverser seulement")
                                                : Traduire("Ses valeurs font les rangées"));
    FGammes->LsAffichage->Vider();
    for (const TxCodeLibelle& t : TxReferences::TypesTarif())
        FGammes->LsAffichage->Ajouter(QStringLiteral("T:") + t.Code,
                                      Format(Traduire("Prix du tarif %s"), {t.Libelle.isEmpty() ? t.Code : t.Libelle}));
    FGammes->LsAffichage->Ajouter(QStringLiteral("CB"), Traduire("Codes-barres des combinaisons"));
    // The first entry is the first price type, or the barcodes when there are no price types; the
    // visibility below therefore follows the value and does not assume prices.
    FGammes->LsAffichage->SetIndexElement(0);
    const bool cb = !AffichePrix(FGammes->LsAffichage->Valeur());
    FGammes->BtGenererCb->setVisible(cb);
    FGammes->EtiMarge->setVisible(!cb);
    for (TZov_ListeDeroulante* l : {FGammes->LsGamme1, FGammes->LsGamme2})
        l->SetLectureSeule(Consultation());
    FGammes->TabMatrice->SetLectureSeule(Consultation());
    MajInverser();
}

// Swapping needs a range on both sides, and the right to edit.
void TxVueFicheArticle::MajInverser()
{
    FGammes->BtInverser->setEnabled(!Consultation() && FGammes->LsGamme1->DonneeCourante() > 0
                                    && FGammes->LsGamme2->DonneeCourante() > 0);
}

// Finds a combination by its pair of range value ids, or gives -1. With a single range the second
// id is 0, and the order counts: (4, 9) is not (9, 4).
int TxVueFicheArticle::IndexCombinaison(int32_t id1, int32_t id2) const
{
    for (int i = 0; i < FCombos.size(); ++i)
        if (FCombos[i].Id1 == id1 && FCombos[i].Id2 == id2)
            return i;
    return -1;
}

// Index in FTarifs of the line for a price type and a pair of values; the pair (0, 0) is the
// article's line without range. Without creer, a line not found gives -1 and nothing is changed.
// The index is good only until FTarifs changes.
int TxVueFicheArticle::LigneTarifCombinaison(const QString& type, int32_t id1, int32_t id2, bool creer)
{
    for (int i = 0; i < FTarifs.size(); ++i)
        if (FTarifs[i].TypeTarif.compare(type, Qt::CaseInsensitive) == 0 && FTarifs[i].IdLigneGamme1 == id1
            && FTarifs[i].IdLigneGamme2 == id2)
            return i;
    if (!creer)
        return -1;
    TxLigneTarif l;
    l.Vider();
    l.IdArticle = FArticle.Id;
    l.TypeTarif = type;
    l.IdLigneGamme1 = id1;
    l.IdLigneGamme2 = id2;
    // FTypesArrondi runs parallel to FTypesTarif, so a new line takes the rounding of its price
    // type; a type that is not listed keeps what Vider left.
    for (int k = 0; k < FTypesTarif.size(); ++k)
        if (FTypesTarif[k].Code.compare(type, Qt::CaseInsensitive) == 0)
            l.Regles.Arrondi = FTypesArrondi.value(k);
    FTarifs << l;
    return int(FTarifs.size() - 1);
}

// Rebuilds columns and rows from FLignesG1, FLignesG2 and the chosen display. It has to run after
// any change to one of these, as the cell handlers turn positions into combinations through the
// same lists.
void TxVueFicheArticle::ConstruireMatrice()
{
    // The columns are about to be replaced, so a cell still being typed would no longer belong to
    // the same combination. Callers that want to keep the entry validate it beforehand.
    FGammes->TabMatrice->AbandonnerSaisie();
    const bool prix = AffichePrix(FGammes->LsAffichage->Valeur());
    QVector<TxColonneTableau> cols;
    TxColonneTableau g1 = ColonneTableau(QStringLiteral("G1"),
                                         FGammes->LsGamme1->DonneeCourante() > 0 ? FGammes->LsGamme1->Libelle()
                                                                                 : Traduire("Gamme"),
                                         120, ceFige);
    g1.Fixe = true;
    cols << g1;
    // All value columns are of one kind, amounts with the form's price decimals or barcodes of at
    // most 20 characters, because the whole matrix shows one thing at a time.
    auto valeur = [&](const QString& cle, const QString& titre, int largeur) {
        TxColonneTableau c = ColonneTableau(cle, titre, largeur, prix ? ceMontant : ceTexte);
        if (prix) {
            c.Decimales = FDecimalesPrix;
            c.Droite = true;
        } else {
            c.LongueurMax = 20;
        }
        cols << c;
    };
    // One column for each value of the second range, or a single column when there is none. Column
    // 0 is taken by the names of the rows, so the first value is always in column 1.
    if (!FLignesG2.isEmpty())
        for (const TxLigneGamme& l : FLignesG2)
            valeur(QStringLiteral("G2_") + QString::number(l.Id), l.Nom, prix ? 72 : 120);
    else
        valeur(QStringLiteral("V"), prix ? Traduire("Prix") : Traduire("Code-barres"), prix ? 110 : 180);
    FGammes->TabMatrice->DefinirColonnes(cols);
    FGammes->TabMatrice->SetNbLignes(int(FLignesG1.size()));
    FGammes->TabMatrice->Rafraichir();
    FGammes->EtiMatrice->SetTexte(
        FLignesG1.isEmpty() ? QString()
        : prix              ? Traduire("Un prix par case : la combinaison a ce prix pour ce type de tarif, une case "
                                                    "vide hérite du tarif de l'article, puis de son prix de base. Entrée passe à "
                                                    "la case suivante.")
                            : Traduire("Un code-barres par combinaison : le lecteur pose l'article et sa gamme d'un "
                                                    "coup. Le bouton génère les manquants d'après le code-barres de l'article, à "
                                                    "défaut son code."));
    MajMessageAffichage();
    // The text described a cell of the previous display; the next move or keystroke writes it
    // again.
    FGammes->EtiMarge->SetTexte({});
}

namespace {

// The combination of a cell; false outside the matrix's combinations.
bool CelluleCombinaison(const QVector<TxLigneGamme>& g1, const QVector<TxLigneGamme>& g2, int r, int c, int32_t& id1,
                        int32_t& id2)
{
    // Column 0 holds names, so values start at 1: with two ranges, column 3 is the third value,
    // g2[2]. With a single range only column 1 is valid and id2 is 0, as IndexCombinaison and
    // LigneTarifCombinaison expect.
    if (r < 0 || r >= g1.size() || c < 1)
        return false;
    id1 = g1[r].Id;
    id2 = 0;
    if (!g2.isEmpty()) {
        if (c - 1 >= g2.size())
            return false;
        id2 = g2[c - 1].Id;
    } else if (c > 1) {
        return false;
    }
    return true;
}

} // namespace

// Text of a cell: the row's name in column 0, then the barcode or the price of the combination,
// depending on the display. An empty cell means that the combination has nothing of its own.
QString TxVueFicheArticle::MatriceLire(int r, int c) const
{
    if (r < 0 || r >= FLignesG1.size())
        return {};
    if (c == 0)
        return FLignesG1[r].Nom;
    int32_t id1 = 0, id2 = 0;
    if (!CelluleCombinaison(FLignesG1, FLignesG2, r, c, id1, id2))
        return {};
    const QString code = FGammes->LsAffichage->Valeur();
    if (!AffichePrix(code)) {
        const int i = IndexCombinaison(id1, id2);
        return i < 0 ? QString() : FCombos[i].CodeBarre;
    }
    // The cast is needed because the lookup can also create lines; with creer false it changes
    // nothing, so reading a cell stays a read.
    const int i = const_cast<TxVueFicheArticle*>(this)->LigneTarifCombinaison(code.mid(2), id1, id2, false);
    if (i < 0 || FTarifs[i].Regles.EstVide())
        return {};
    // The stored rules are applied to the current base cost, so a price that depends on the cost
    // follows it on the next refresh.
    return FormaterPrix(FTarifs[i].Regles.Appliquer(CoutDeBaseFiche()));
}

// Stores one cell, a barcode in FCombos or a price in FTarifs. Nothing reaches the database here;
// the article's save writes both.
bool TxVueFicheArticle::MatriceEcrire(int r, int c, const QString& texte, QString& message)
{
    int32_t id1 = 0, id2 = 0;
    if (!CelluleCombinaison(FLignesG1, FLignesG2, r, c, id1, id2))
        return false;
    if (Consultation()) {
        message = Traduire("Vous n'avez pas le droit de modifier cet article.");
        return false;
    }
    const QString v = Rogner(texte);
    const QString code = FGammes->LsAffichage->Valeur();
    if (!AffichePrix(code)) {
        const int i = IndexCombinaison(id1, id2);
        if (i < 0)
            return false;
        // Only the combinations of this article are compared, and empty codes are not. Codes
        // carried by other articles are checked at the save, in EnregistrerCodesBarres.
        for (int k = 0; k < FCombos.size(); ++k)
            if (k != i && !v.isEmpty() && Rogner(FCombos[k].CodeBarre).compare(v, Qt::CaseInsensitive) == 0) {
                message = Format(Traduire("Ce code-barres est déjà celui de %s."), {FCombos[k].Libelle});
                return false;
            }
        FCombos[i].CodeBarre = v;
        MarquerModifiee();
        return true;
    }
    double x = 0;
    // An empty cell leaves x at 0 and so joins a typed zero below: both remove the combination's
    // own price.
    if (!v.isEmpty() && !LireNombre(NettoyerMontantSaisi(v), x)) {
        message = Traduire("Un nombre est attendu.");
        return false;
    }
    if (x < 0) {
        message = Traduire("Pas de prix négatif.");
        return false;
    }
    const QString type = code.mid(2);
    // No price means no line, not a line at zero, so that the combination inherits again. A line
    // already stored has its id noted for deletion by the save; one that was never stored simply
    // disappears.
    if (x == 0) {
        const int i = LigneTarifCombinaison(type, id1, id2, false);
        if (i >= 0) {
            if (FTarifs[i].Id > 0)
                FTarifsSupprimes << FTarifs[i].Id;
            FTarifs.removeAt(i);
            MarquerModifiee();
            RangerTarifs();
        }
        return true;
    }
    const int i = LigneTarifCombinaison(type, id1, id2, true);
    // This refers to an element of FTarifs, so it must be used up before RangerTarifs, which works
    // on that list.
    TxReglesTarif& R = FTarifs[i].Regles;
    R.Mode = QStringLiteral("UNIQUE");
    // Prices keep four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    R.Prix = Monnaie::DepuisDouble(std::round(x * 10000) / 10000);
    R.PrixFixe = true;
    const Monnaie K = CoutDeBaseFiche();
    // The price is the fixed part; the coefficient is worked out from it. A price of 12 on a cost
    // of 8 gives 1.5, and without a positive cost it is 0, which also avoids a division by zero.
    R.Coefficient = K > Monnaie() ? x / K.VersDouble() : 0;
    MarquerModifiee();
    RangerTarifs();
    MajEtiMarge(r, c, nullptr);
    return true;
}

// Writes the margin line for a cell. frappe is the text being typed, or null to use the stored
// price. Nothing is stored, so it can run on every keystroke.
void TxVueFicheArticle::MajEtiMarge(int r, int c, const QString* frappe)
{
    // Asks whether the label itself is shown, even if its page is not in front at the moment. It
    // is hidden while the matrix shows barcodes, and the work is then skipped.
    if (!FGammes->EtiMarge->isVisibleTo(FGammes->EtiMarge->parentWidget()))
        return;
    // Clears the alert colour left by a previous cell before any of the exits below.
    FGammes->EtiMarge->SetCouleur(clNone);
    const QString code = FGammes->LsAffichage->Valeur();
    if (r < 0 || r >= FLignesG1.size() || c == 0 || !AffichePrix(code)) {
        FGammes->EtiMarge->SetTexte({});
        return;
    }
    int32_t id1 = 0, id2 = 0;
    if (!CelluleCombinaison(FLignesG1, FLignesG2, r, c, id1, id2))
        return;
    QString L = FLignesG1[r].Nom;
    if (!FLignesG2.isEmpty())
        L += QStringLiteral(" / ") + FLignesG2[c - 1].Nom;
    const QString type = code.mid(2);
    const Monnaie K = CoutDeBaseFiche();
    double P = 0;
    if (frappe) {
        // Text that is not a number yet counts as no price while typing; refusing it is the job of
        // MatriceEcrire when the cell is left.
        if (!LireNombre(NettoyerMontantSaisi(*frappe), P))
            P = 0;
    } else {
        const int i = LigneTarifCombinaison(type, id1, id2, false);
        if (i >= 0 && !FTarifs[i].Regles.EstVide())
            P = FTarifs[i].Regles.Appliquer(K).VersDouble();
    }
    if (P <= 0) {
        FGammes->EtiMarge->SetTexte(
            Format(Traduire("%s : pas de prix propre, la combinaison hérite du tarif de l'article, puis "
                            "de son prix de base."),
                   {L}));
        return;
    }
    TxReglesTarif R;
    // A throwaway rule with the price fixed, so that typed and stored prices go through the same
    // preview. It yields the margin in money and in percent, using the chosen VAT rate and whether
    // the price type includes tax.
    R.Mode = QStringLiteral("UNIQUE");
    R.PrixFixe = true;
    R.Prix = Monnaie::DepuisDouble(P);
    const bool ttc = TxTarifs::TypeTarifTtc(type);
    Monnaie prix, marge;
    double pct = 0;
    TxTarifs::ApercuPrix(R, 1, K, ttc, TauxTvaChoisi(), prix, marge, pct);
    FGammes->EtiMarge->SetTexte(
        Format(Traduire("%s : %s %s. Prix de revient de référence %s, marge %s (%s %%)."),
               {L, FormaterPrix(Monnaie::DepuisDouble(P)), ttc ? QStringLiteral("TTC") : QStringLiteral("HT"),
                FormaterPrix(K), FormaterPrix(marge), FormaterNombre(pct, 2)}));
    // Only a loss is coloured; a margin of exactly zero is not.
    if (marge < Monnaie())
        FGammes->EtiMarge->SetCouleur(Couleurs().Alerte);
}

// Shows under the list the price that a combination without its own would fall back on: the
// article's line for this type if it has rules, otherwise the base price of the form, with or
// without tax to match the type.
void TxVueFicheArticle::MajMessageAffichage()
{
    const QString code = FGammes->LsAffichage->Valeur();
    if (!AffichePrix(code)) {
        FGammes->LsAffichage->SetMessage(QString());
        return;
    }
    const QString type = code.mid(2);
    const bool ttc = TxTarifs::TypeTarifTtc(type);
    const int i = LigneTarifCombinaison(type, 0, 0, false);
    Monnaie prix;
    QString source;
    if (i >= 0 && !FTarifs[i].Regles.EstVide()) {
        // Position of the price type among those of the form, or -1 when it is not there;
        // ReglesEffectives receives it with the line's rules.
        int rang = -1;
        for (int k = 0; k < FTypesTarif.size(); ++k)
            if (FTypesTarif[k].Code.compare(type, Qt::CaseInsensitive) == 0)
                rang = k;
        prix = ReglesEffectives(FTarifs[i].Regles, rang).Appliquer(CoutDeBaseFiche());
        source = Traduire("ligne du tarif sans gamme");
    } else {
        prix = Monnaie::DepuisDouble(ttc ? FGenerale->NbPrixTtc->Valeur() : FGenerale->NbPrixHt->Valeur());
        source = Traduire("prix de base de la fiche");
    }
    FGammes->LsAffichage->SetMessage(
        Format(Traduire("Sans gamme : %s %s (%s)"),
               {FormaterPrix(prix), ttc ? QStringLiteral("TTC") : QStringLiteral("HT"), source}));
}

void TxVueFicheArticle::AffichageChange()
{
    // Filling the list while the form loads also changes its value; the matrix must not be rebuilt
    // from a half-loaded article.
    if (EnChargement())
        return;
    if (!FGammes->TabMatrice->ValiderSaisie())
        return;
    const bool cb = !AffichePrix(FGammes->LsAffichage->Valeur());
    FGammes->BtGenererCb->setVisible(cb);
    FGammes->EtiMarge->setVisible(!cb);
    ConstruireMatrice();
}

// Puts both lists back on the ranges the matrix is showing, after a change that was refused or
// cancelled. The flag keeps the two choices from calling GammeChange again, and the second list
// also loses any refusal it displayed.
void TxVueFicheArticle::RetablirGammes()
{
    FEnGammeChange = true;
    FGammes->LsGamme1->ChoisirDonnee(FGammeCourante1);
    FGammes->LsGamme2->ChoisirDonnee(FGammeCourante2);
    FEnGammeChange = false;
    FGammes->LsGamme2->Accepter();
    FGammes->LsGamme2->SetMessage(Traduire("Facultative ; ses valeurs font les colonnes"));
    MajInverser();
}

// Takes a new choice of ranges through its checks, then replaces the values and combinations
// together. Up to the confirmation every exit leaves the combinations and prices alone; after it
// nothing can be cancelled any more.
void TxVueFicheArticle::GammeChange()
{
    if (EnChargement() || FEnGammeChange)
        return;
    if (!FGammes->TabMatrice->ValiderSaisie()) {
        // The lists always describe the ranges the matrix shows.
        RetablirGammes();
        return;
    }
    const int32_t g1 = FGammes->LsGamme1->DonneeCourante();
    int32_t g2 = FGammes->LsGamme2->DonneeCourante();
    // An article cannot cross a range with itself. The second list is emptied and marked, and the
    // change goes on as if it had been left blank.
    if (g2 > 0 && g2 == g1) {
        FEnGammeChange = true;
        FGammes->LsGamme2->ChoisirDonnee(0);
        FEnGammeChange = false;
        FGammes->LsGamme2->Refuser(Traduire("La même gamme deux fois"));
        g2 = 0;
    }
    // Nothing differs from what the matrix shows, for example after a duplicate was just cleared.
    // Stopping here keeps the article from being marked modified.
    if (g1 == FGammeCourante1 && g2 == FGammeCourante2) {
        MajInverser();
        return;
    }
    const QVector<TxCombinaisonArticle> N = g1 > 0 ? TxCombinaisonsArticle::Possibles(g1, g2) : QVector<TxCombinaisonArticle>();
    auto dans = [&N](int32_t a, int32_t b) {
        for (const TxCombinaisonArticle& c : N)
            if (c.Id1 == a && c.Id2 == b)
                return true;
        return false;
    };
    // A pure swap: ranges 3 and 7 becoming 7 and 3. Every combination still exists with its ids
    // the other way round, so nothing is lost, and it is the one change allowed on frozen ranges.
    const bool echange = g1 > 0 && g2 > 0 && g1 == FGammeCourante2 && g2 == FGammeCourante1;
    if (FGammesFigees && !echange) {
        Alerter(TraduirePhrase("Gammes figées : cet article a été vendu ou stocké par combinaison. Seule l'inversion des deux "
                         "gammes est possible, par le bouton Inverser ; pour une autre gamme, créez un nouvel article."));
        RetablirGammes();
        return;
    }
    if (!echange) {
        // Counts what would be lost: prices and barcodes whose pair of values is not among the new
        // combinations. Lines without range, whose first id is 0, are not counted. The user is
        // asked only when the total is above zero.
        int P = 0, B = 0;
        for (const TxLigneTarif& l : FTarifs)
            P += l.IdLigneGamme1 > 0 && !l.Regles.EstVide() && !dans(l.IdLigneGamme1, l.IdLigneGamme2);
        for (const TxCombinaisonArticle& c : FCombos)
            B += !Rogner(c.CodeBarre).isEmpty() && !dans(c.Id1, c.Id2);
        if (P + B > 0
            && !Confirmer(TxPhrase::DuProgramme(Format(Traduire("Changer de gamme retire %d prix par combinaison et %d codes-barres, qui ne "
                                          "reviendront pas."),
                                 {P, B})
                              + QStringLiteral("\r\n\r\n") + Traduire("Continuer ?")),
                          {}, TxGenreBouton::gbDanger)) {
            RetablirGammes();
            return;
        }
    }
    FLignesG1 = g1 > 0 ? TxGammes::Lignes(g1) : QVector<TxLigneGamme>();
    FLignesG2 = g1 > 0 && g2 > 0 ? TxGammes::Lignes(g2) : QVector<TxLigneGamme>();
    // The old combinations are kept aside, since the new ones come without the barcodes already
    // entered.
    const QVector<TxCombinaisonArticle> anciennes = FCombos;
    FCombos = N;
    // Price lines refer to value ids by position, so a swap must turn them too, or they would no
    // longer match any cell. Lines without range have no pair and stay as they are.
    if (echange)
        for (TxLigneTarif& l : FTarifs)
            if (l.IdLigneGamme1 > 0 && l.IdLigneGamme2 > 0)
                std::swap(l.IdLigneGamme1, l.IdLigneGamme2);
    // Barcodes follow their pair of values, read crosswise for a swap: the code of (4, 9) goes to
    // (9, 4). A new combination without an old counterpart keeps what it came with.
    for (TxCombinaisonArticle& c : FCombos)
        for (const TxCombinaisonArticle& a : anciennes)
            if (echange ? (a.Id1 == c.Id2 && a.Id2 == c.Id1) : (a.Id1 == c.Id1 && a.Id2 == c.Id2))
                c.CodeBarre = a.CodeBarre;
    // Recorded once everything has been accepted: the next change is compared with this pair, and
    // RetablirGammes returns to it.
    FGammeCourante1 = g1;
    FGammeCourante2 = g2;
    RemplirCombinaisonsTarif();
    RangerTarifs();
    ConstruireMatrice();
    MajInverser();
    MarquerModifiee();
}

// Sets both lists to the swapped pair, then lets GammeChange do the real work, so the button and
// the lists follow the same path.
void TxVueFicheArticle::InverserGammes()
{
    const int32_t g1 = FGammes->LsGamme1->DonneeCourante(), g2 = FGammes->LsGamme2->DonneeCourante();
    if (Consultation() || g1 <= 0 || g2 <= 0)
        return;
    if (!FGammes->TabMatrice->ValiderSaisie())
        return;
    // Both choices are made before the handler may look. Going from (3, 7), the lists pass through
    // (7, 7), which GammeChange would take for the same range twice and answer by clearing the
    // second.
    FEnGammeChange = true;
    FGammes->LsGamme1->ChoisirDonnee(g2);
    FGammes->LsGamme2->ChoisirDonnee(g1);
    FEnGammeChange = false;
    FGammes->LsGamme2->Accepter();
    FGammes->LsGamme2->SetMessage(Traduire("Facultative ; ses valeurs font les colonnes"));
    GammeChange();
}

// Gives a barcode to each combination without one and leaves the others untouched, so it can be
// run again after adding values. A cell being typed is validated first, so that its code counts as
// already there.
void TxVueFicheArticle::GenererCodesBarres()
{
    if (Consultation() || !FGammes->TabMatrice->ValiderSaisie())
        return;
    // The base is read from the header's fields, not from FArticle, so a code just typed counts
    // before it is saved. The barcode comes first, then the article's code.
    QString base = Rogner(FEnteteArticle->ChCodeBarre->Texte());
    if (base.isEmpty())
        base = Rogner(FEnteteArticle->ChCode->Texte());
    if (base.isEmpty()) {
        Alerter(TraduirePhrase("Donnez d'abord un code, ou un code-barres, à l'article."));
        return;
    }
    int n = 0;
    // The combination's rank, counted from 1, goes along with the two value codes when its barcode
    // is made up.
    for (int i = 0; i < FCombos.size(); ++i)
        if (Rogner(FCombos[i].CodeBarre).isEmpty()) {
            FCombos[i].CodeBarre = TxCombinaisonsArticle::CodeBarreCombinaison(base, FCombos[i].Code1, FCombos[i].Code2,
                                                                              int32_t(i + 1));
            ++n;
        }
    FGammes->TabMatrice->Rafraichir();
    // Nothing was generated, so the article is not marked modified.
    if (n == 0) {
        FGammes->TabMatrice->Dire(Traduire("Toutes les combinaisons ont déjà leur code-barres."), false);
        return;
    }
    MarquerModifiee();
    FGammes->TabMatrice->Dire(Format(TraduirePluriel("%d code-barres généré d'après « %s ».",
                                                     "%d codes-barres générés d'après « %s ».", n),
                                     {n, base}),
                              false);
}

// Part of the article's save, for types with ranges only. Throwing EZov is how it refuses, so the
// caller has to run it inside the transaction that it rolls back on failure.
void TxVueFicheArticle::EnregistrerCodesBarres(int32_t idArticle) const
{
    if (!TypeGamme(FArticle.TypeArticle))
        return;
    TxCombinaisonsArticle::Enregistrer(idArticle, FCombos);
    // Written first, then checked in two reads: another article's
    // combination, or another article itself, may carry the code already;
    // the refusal undoes the whole save.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 A.CODE, C.ID_LIGNE_GAMME_1, C.ID_LIGNE_GAMME_2 FROM ARTICLES_GAMMES_COMBINAISONS M "
        "JOIN ARTICLES_GAMMES_COMBINAISONS C ON C.CODE_BARRE = M.CODE_BARRE AND C.ID_ARTICLE <> M.ID_ARTICLE "
        "JOIN ARTICLES A ON A.ID_ARTICLE = C.ID_ARTICLE WHERE M.ID_ARTICLE = ?"));
    // The query starts from the rows just written and looks for the same code on a different
    // article, so duplicates within this article are left to the check in MatriceEcrire. One match
    // is enough to refuse.
    q->Lier(0, idArticle);
    if (q->Ouvrir())
        throw EZov(Format(Traduire("Ce code-barres est déjà celui de %s."),
                          {Rogner(q->Champ(0).Texte()) + QStringLiteral(" ")
                           + TxGammes::LibelleCombinaison(q->Champ(1).Entier(), q->Champ(2).Entier())}));
    // The second read compares with the barcodes that articles carry themselves, as these sit in
    // another table. This article's own barcode is left out.
    auto a = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 A.CODE FROM ARTICLES_GAMMES_COMBINAISONS M "
        "JOIN ARTICLES A ON A.CODE_BARRE = M.CODE_BARRE AND A.ID_ARTICLE <> M.ID_ARTICLE WHERE M.ID_ARTICLE = ?"));
    a->Lier(0, idArticle);
    if (a->Ouvrir())
        throw EZov(Format(Traduire("Ce code-barres est déjà celui de %s."), {Rogner(a->Champ(0).Texte())}));
}

} // namespace zov
