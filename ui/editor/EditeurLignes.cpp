// The bridge between the lines sheet and the document's lines: columns and
// the user's column settings, a row from a line and back, the tokens that
// let a moved row find its line, the decimals of units.
#include "ui/editor/Editeur.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/IngredientsPiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/TarifPiece.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ComptesSaisie.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tva.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/MessagesErreur.h"

#include <QLocale>

namespace zov {

namespace {

// Group name under which the column settings are read; the keys inside it start with the prefix
// that CleFeuille gives for the document.
constexpr const char* SectionFeuilles = "Feuilles";

// Compares without regard to case. The second argument goes through QLatin1String, so pass only
// plain Latin-1 literals, not UTF-8 text with wider characters.
bool Est(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// Rebuilds the sheet's columns from the kind of document, then lays the user's settings over them.
// The order matters: columns must exist before their visibility, order and widths can be applied,
// and the forbidden purchase-price columns are filtered after the saved visibility, so a saved
// layout cannot bring them back.
void TxVueFicheDevis::DefinirColonnesLignes()
{
    const bool achat = FPiece.EstAchat();
    QVector<TxColonneFeuille> colonnes =
        ColonnesLignes(achat, FPiece.EstCession(), FDecimalesPrix, IngredientsActifs(), MentionLongueurCompte(),
                       TxComptabilite::LongueurMaxi(), TxReferences::TauxTva(), TxReferences::Representants());
    for (TxColonneFeuille& c : colonnes)
        if (c.Cle == QLatin1String("REPR"))
            c.TexteVide = TxReferences::TexteListeVide(QStringLiteral("representants"));
    // Emptied first, so that without supplementary zones the loops over it here and in
    // LigneDeFeuille simply do nothing.
    FZonesLigne.clear();
    if (TxZones::Disponible())
        FZonesLigne = TxZones::PourEmplacement(TxZones::EmplacementLigne(achat));
    // The zone columns go after the fixed ones, in the order of FZonesLigne. LigneDeFeuille relies
    // on that order when it writes zone k into column 28 + k.
    for (const TxZone& z : FZonesLigne)
        colonnes << ColonneDeZone(z);
    FeLignes->DefinirColonnes(colonnes);
    const QString prefixe = CleFeuille(FPiece);
    const QString section = QLatin1String(SectionFeuilles);
    // No setting yet: the declared visibility stays (REFFOU shown on purchases).
    const QString montrees = TxConnexion::LireReglage(section, prefixe + QStringLiteral(".VISIBLES"));
    if (!montrees.isEmpty())
        FeLignes->MontrerColonnes(montrees);
    // Purchase prices stay out of reach of a user who may not see them,
    // whatever the saved layout lists.
    const QString interdites = ColonnesInterdites(Session().VoitPrixAchat());
    FeLignes->SetColonnesInterdites(interdites);
    if (!interdites.isEmpty()) {
        const QString visibles = FeLignes->ColonnesVisibles();
        // The visible list is read back from the sheet, so the filter works on what is really
        // shown, whether that came from a saved setting or from the declared defaults. The columns
        // are set again only if something was removed.
        const QString permises = VisiblesPermises(visibles, interdites);
        if (permises != visibles)
            FeLignes->MontrerColonnes(permises);
    }
    FeLignes->PoserOrdreColonnes(TxConnexion::LireReglage(section, prefixe + QStringLiteral(".ORDRE")));
    FeLignes->PoserLargeursColonnes(TxConnexion::LireReglage(section, prefixe + QStringLiteral(".LARGEURS")));
    ListerDispositions();
}

// Number of decimals for a unit's quantities, or -1 when the unit is blank, unknown or cannot be
// read. The code is trimmed and put in capitals first, so "kg" and " KG " share one cache entry
// and one query.
int TxVueFicheDevis::DecimalesUnite(const QString& unite)
{
    const QString code = QLocale().toUpper(Rogner(unite));
    if (code.isEmpty())
        return -1;
    auto it = FDecUnites.constFind(code);
    if (it != FDecUnites.constEnd())
        return it.value();
    int d = -1;
    try {
        d = Connexion().ScalaireEntier(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = ?"), {code}, -1);
    } catch (const std::exception&) {
        d = -1;
    }
    // A result of -1 is cached too. Filling a sheet asks for every article row's unit, and an
    // unknown one would otherwise cost a query each time.
    FDecUnites.insert(code, d);
    return d;
}

// Stores a copy of the line under a fresh number that the row carries in Donnee. Rows may then
// move in the sheet while the line's unseen values, such as its Id or article, stay reachable.
// Tokens are above zero; zero or less means that a row has no line behind it.
qint64 TxVueFicheDevis::NouveauJeton(const TxLigneVente& ligne)
{
    const qint64 j = ++FProchainJeton;
    FJetons.insert(j, ligne);
    return j;
}

// Copies the document's line back into the token its row carries. LireLigneFeuille starts from
// that copy, so without this step a later read of the row would bring back values from before the
// last computation. Row and line must share the same index when it is called.
void TxVueFicheDevis::RafraichirJeton(int index)
{
    if (index < 0 || index >= FPiece.Lignes.size() || index >= FeLignes->NbLignes())
        return;
    const qint64 j = FeLignes->Lignes(index).Donnee;
    if (j <= 0)
        return;
    // Assigned in place: every recomputation refreshes all of them.
    const auto it = FJetons.find(j);
    if (it != FJetons.end())
        *it = FPiece.Lignes[index];
    else
        FJetons.insert(j, FPiece.Lignes[index]);
}

// Builds the sheet row for one document line and gives it a new token. An index outside the
// document returns a blank row with no token. Numbers equal to zero are mostly left as empty
// cells.
TxLigneFeuille TxVueFicheDevis::LigneDeFeuille(int index)
{
    TxLigneFeuille r = FeLignes->LigneVide();
    if (index < 0 || index >= FPiece.Lignes.size())
        return r;
    const TxLigneVente& l = FPiece.Lignes[index];
    // The tests run in this order and the first match wins; whatever is not a title, subtotal or
    // discount becomes a normal row, texts and blank lines included.
    r.TypeLigne = l.EstTitre() ? lfTitre : l.EstSousTotal() ? lfSousTotal : l.EstRemise() ? lfRemise : lfNormale;
    r.NonImprimable = l.NonImprimable;
    r.NonCompris = l.NonCompris;
    // The sheet knows two levels only: 1 for a line that has a parent or is a component, 0 for the
    // others. FinDeBloc, LigneParente and LireFeuille find the blocks again from this level.
    r.Niveau = (l.OrdreParent > 0 || l.EstComposant()) ? 1 : 0;
    // A column number beyond the row's cells is ignored, so the calls below need not check how
    // many columns the sheet has.
    auto poser = [&](int c, const QString& t) {
        if (c < r.Cellules.size())
            r.Cellules[c] = t;
    };
    poser(0, l.Reference);
    poser(1, l.Libelle);
    r.Rtf = l.Rtf;
    poser(24, l.ReferenceFournisseur);
    if (l.EstArticle() && l.Ingredient)
        poser(27, Traduire("Oui"));
    // Fixed columns end at 27, so the first zone is column 28 and the third (k = 2) is column 30.
    for (int k = 0; k < FZonesLigne.size(); ++k)
        poser(28 + k, TxZones::TexteValeur(FZonesLigne[k], TxZones::Valeur(l.Zones, FZonesLigne[k].Nom)));
    // A discount line shows its rate here because the block below, which fills the priced columns,
    // leaves it out.
    if (l.EstRemise() && l.Remise != 0)
        poser(8, TexteNombre(8, l.Remise, FDecimalesPrix));
    if (!l.EstTitre() && !l.EstSousTotal() && !l.EstRemise() && !l.EstBlanche() && l.TypeLigne != QLatin1String("VIDE")) {
        poser(2, l.Unite);
        const double dims[] = {l.Longueur, l.Largeur, l.Epaisseur};
        for (int k = 0; k < 3; ++k)
            if (dims[k] != 0)
                poser(3 + k, TexteNombre(3 + k, dims[k], FDecimalesPrix));
        if (l.Quantite != 0)
            poser(6, TexteQuantite(l.Quantite, DecimalesUnite(l.Unite)));
        // An article shows its price even at zero, so a free article reads as such. Another line
        // shows one only if it is not zero.
        if ((l.EstArticle() && !l.EstVide()) || !l.PrixUnitaireHt.EstNul())
            poser(7, TexteNombre(7, l.PrixUnitaireHt.VersDouble(), FDecimalesPrix));
        if (l.Remise != 0)
            poser(8, TexteNombre(8, l.Remise, FDecimalesPrix));
        poser(9, l.CodeTva);
        poser(11, l.CompteVente);
        auto cout = [&](int c, double v) {
            if (v != 0)
                poser(c, TexteNombre(c, v, FDecimalesPrix));
        };
        cout(17, l.PrixAchat.VersDouble());
        cout(18, l.FraisPourcent);
        cout(12, l.PrixRevient.VersDouble());
        poser(21, l.LibelleGamme);
        for (int c : {clMarge, clCoef})
            poser(c, TexteCout(l, c, FDecimalesPrix));
        // The tariff detail comes first; the label of the price's origin stands in only when the
        // detail is empty and an origin is known.
        if (l.EstArticle() && l.IdArticle > 0)
            poser(clTarif, l.DetailTarif.isEmpty() && !l.OriginePrix.isEmpty() ? TxPiecesVente::LibelleOriginePrix(l)
                                                                            : l.DetailTarif);
    }
    r.Donnee = NouveauJeton(l);
    return r;
}

// Loads the whole sheet from the document. Old tokens are dropped, and since the counter is not
// reset here, a number given out earlier is not reused for another line. The lines are arranged
// before the rows are built, so row i and FPiece.Lignes[i] match from the start.
void TxVueFicheDevis::RemplirFeuille()
{
    FJetons.clear();
    FPiece.Lignes = RangerLignes(FPiece.Lignes);
    QVector<TxLigneFeuille> lignes;
    lignes.reserve(FPiece.Lignes.size());
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        lignes << LigneDeFeuille(i);
    FeLignes->PoserLignes(lignes);
    CompleterLignes();
}

// Adds empty lines until the document has at least as many as the sheet has rows; it never removes
// one. Orders count from 1: with 3 lines and 5 rows, the new lines get 4 and 5.
void TxVueFicheDevis::CompleterLignes()
{
    while (FPiece.Lignes.size() < FeLignes->NbLignes())
        FPiece.Lignes << NouvelleLigneVide(int(FPiece.Lignes.size()) + 1);
}

// Turns one sheet row back into a document line. It starts from the token's copy, or from a new
// line filled by the typed article code, then lays the cells over it, settles the line's type and
// stores the result in both the document and the token. Values without a cell survive only through
// that copy.
void TxVueFicheDevis::LireLigneFeuille(int r)
{
    if (r < 0 || r >= FeLignes->NbLignes())
        return;
    CompleterLignes();
    TxLigneFeuille row = FeLignes->Lignes(r);
    auto cellule = [&](int c) { return row.Cellule(c); };
    TxLigneVente l;
    auto it = row.Donnee > 0 ? FJetons.constFind(row.Donnee) : FJetons.constEnd();
    // A token of a row never typed in counts as none: a code typed there
    // still names its article.
    const bool vierge = it != FJetons.constEnd() && it.value().Id == 0 && it.value().IdArticle == 0
        && it.value().TypeLigne == QLatin1String("VIDE");
    if (it != FJetons.constEnd() && !vierge) {
        l = it.value();
    } else {
        l.Vider();
        l.Quantite = 0;
        const QString code = Rogner(cellule(0));
        if (row.TypeLigne == lfNormale && !code.isEmpty()) {
            try {
                const int32_t idArticle = TxPiecesVente::ArticleParCode(code);
                if (idArticle > 0) {
                    if (FPiece.EstAchat())
                        TxPiecesVente::RemplirLigneAchat(l, idArticle, FPiece.IdTiers);
                    else
                        TxPiecesVente::RemplirLigneArticle(l, idArticle);
                }
            } catch (const std::exception& e) {
                // The article may have been half filled when the failure came, so the line is
                // emptied again. The row is read anew because its code cell has just been cleared,
                // and the cell reader below looks at this same variable.
                l.Vider();
                l.Quantite = 0;
                FeLignes->PoserCellule(r, 0, QString());
                DireEchecLignes(e);
                row = FeLignes->Lignes(r);
            }
        }
        l.Id = 0;
        if (!FPiece.EstAchat() && Est(cellule(27), "Oui"))
            l.Ingredient = true;
        // A blank row already has a token and keeps it; only a row without one receives a new
        // number, which must also be written into the sheet.
        if (!vierge) {
            const qint64 j = NouveauJeton(l);
            FeLignes->PoserDonnee(r, j);
            row.Donnee = j;
        }
    }
    // Taken now, while the type is still the one from the token: the type is chosen again further
    // down, and would otherwise lose the fact that the line was a component.
    const bool composant = row.Niveau > 0 && l.EstComposant();
    l.Ordre = r + 1;
    l.NonImprimable = row.NonImprimable;
    l.NonCompris = row.NonCompris;
    l.Rtf = row.Rtf;
    l.Reference = Rogner(cellule(0));
    // Only trailing blanks are removed from the label; spaces the user put in front stay.
    QString lib = cellule(1);
    while (!lib.isEmpty() && lib.back().isSpace())
        lib.chop(1);
    l.Libelle = lib;
    l.Unite = Rogner(cellule(2));
    l.ReferenceFournisseur = Rogner(cellule(24));
    l.CompteVente = Rogner(cellule(11));
    // A cell that does not read as a number leaves the field at the value it had in the token's
    // copy.
    auto nombre = [&](int c, double& champ) {
        double v = 0;
        if (LireNombreFeuille(cellule(c), v))
            champ = v;
    };
    nombre(3, l.Longueur);
    nombre(4, l.Largeur);
    nombre(5, l.Epaisseur);
    nombre(6, l.Quantite);
    nombre(8, l.Remise);
    nombre(18, l.FraisPourcent);
    auto prix = [&](int c, Monnaie& champ) {
        double v = 0;
        if (LireNombreFeuille(cellule(c), v))
            champ = Monnaie::DepuisDouble(v);
    };
    prix(17, l.PrixAchat);
    prix(12, l.PrixRevient);
    // An empty price cell keeps the line's price.
    if (!Rogner(cellule(7)).isEmpty())
        prix(7, l.PrixUnitaireHt);
    const QString tva = Rogner(cellule(9));
    // The rate is looked up only when the code changes. A line whose code is the same, even in
    // another case, keeps the rate it already carries.
    if (tva.compare(l.CodeTva, Qt::CaseInsensitive) != 0) {
        l.CodeTva = tva;
        l.TauxTva = tva.isEmpty() ? 0 : TxTvas::Taux(tva);
    }
    // Without a reference the line is no longer tied to an article, so its costs, weight and
    // dimensions go. This has to follow the reading of the cells above, which would put them back.
    // Quantity and unit price stay, for a free line may be priced.
    if (l.Reference.isEmpty()) {
        l.IdArticle = 0;
        l.PrixRevient = Monnaie();
        l.PrixAchat = Monnaie();
        l.FraisPourcent = 0;
        l.TypeArticle.clear();
        l.PoidsUnitaire = 0;
        l.Longueur = l.Largeur = l.Epaisseur = 0;
    }
    // The row's own kind decides first, then the content. With no reference, a quantity of 2 makes
    // an article line; a label alone makes a text; nothing at all makes an empty line.
    if (row.TypeLigne == lfTitre)
        l.TypeLigne = QStringLiteral("TITRE");
    else if (row.TypeLigne == lfSousTotal)
        l.TypeLigne = QStringLiteral("SOUS_TOTAL");
    else if (row.TypeLigne == lfRemise)
        l.TypeLigne = QStringLiteral("REMISE");
    else if (l.IdArticle > 0 && Est(l.TypeArticle, "TEXTE"))
        l.TypeLigne = QStringLiteral("TEXTE");
    else if (l.IdArticle > 0 || !l.Reference.isEmpty() || l.Quantite != 0 || !l.PrixUnitaireHt.EstNul())
        l.TypeLigne = composant ? QStringLiteral("COMPOSANT") : QStringLiteral("ARTICLE");
    else
        l.TypeLigne = Rogner(l.Libelle).isEmpty() ? QStringLiteral("VIDE") : QStringLiteral("TEXTE");
    // Titles, subtotals and discounts carry no article values, so any left from a former kind of
    // row are wiped before totals are computed. Only a discount line keeps its rate.
    if (l.EstTitre() || l.EstSousTotal() || l.EstRemise()) {
        l.IdArticle = 0;
        l.Reference.clear();
        l.Unite.clear();
        l.Quantite = 0;
        l.PrixUnitaireHt = Monnaie();
        l.CodeTva.clear();
        l.TauxTva = 0;
        l.PrixRevient = Monnaie();
        l.CompteVente.clear();
        l.TypeArticle.clear();
        l.PoidsUnitaire = 0;
        l.Longueur = l.Largeur = l.Epaisseur = 0;
        if (!l.EstRemise())
            l.Remise = 0;
    }
    FPiece.Lignes[r] = l;
    FJetons.insert(row.Donnee, l);
}

// Rebuilds all the document's lines from the sheet, then sets the parents in a second pass. The
// first pass needs the list already at full size, because LireLigneFeuille writes to index r; the
// second needs the types found by the first.
void TxVueFicheDevis::LireFeuille()
{
    const int n = FeLignes->NbLignes();
    FPiece.Lignes.clear();
    for (int i = 0; i < n; ++i)
        FPiece.Lignes << NouvelleLigneVide(i + 1);
    for (int i = 0; i < n; ++i)
        LireLigneFeuille(i);
    // Last unindented article (a) and last unindented composed article or bill of materials (c),
    // or -1. If row 0 is a "NOMENCLATURE" and rows 1 and 2 are indented, both get parent order 1;
    // an unindented row 3 ends the block.
    int a = -1, c = -1;
    for (int i = 0; i < n; ++i) {
        TxLigneVente& l = FPiece.Lignes[i];
        const bool indentee = FeLignes->Lignes(i).Niveau > 0;
        if (!indentee) {
            l.OrdreParent = 0;
            a = l.EstArticle() ? i : -1;
            c = l.EstArticle() && (Est(l.TypeArticle, "NOMENCLATURE") || Est(l.TypeArticle, "COMPOSE")) ? i : -1;
        } else if (c >= 0) {
            l.OrdreParent = c + 1;
        } else if (a >= 0 && l.EstComposant()) {
            l.OrdreParent = a + 1;
        } else {
            // An indented row with nothing valid above it is brought back to level 0, in the sheet
            // as well, so that both sides agree. A component left alone this way becomes an
            // ordinary article.
            l.OrdreParent = 0;
            l.QuantiteComposition = 0;
            if (l.EstComposant())
                l.TypeLigne = QStringLiteral("ARTICLE");
            FeLignes->PoserNiveau(i, 0);
        }
        RafraichirJeton(i);
    }
}

bool TxVueFicheDevis::EstLigneCompose(int index) const
{
    return index >= 0 && index < FPiece.Lignes.size() && FPiece.Lignes[index].EstArticle()
        && Est(FPiece.Lignes[index].TypeArticle, "COMPOSE");
}

// Last row of the block that starts at this row: with levels 0, 1, 1, 0, row 0 gives 2. An
// indented row, a row with no children or one out of range gives itself back, so loops from the
// next row up to this end run zero times.
int TxVueFicheDevis::FinDeBloc(int ligne) const
{
    const int n = FeLignes->NbLignes();
    if (ligne < 0 || ligne >= n || FeLignes->Lignes(ligne).Niveau > 0)
        return ligne;
    int fin = ligne;
    while (fin + 1 < n && FeLignes->Lignes(fin + 1).Niveau > 0)
        ++fin;
    return fin;
}

// Climbs from an indented row to the nearest unindented one and returns it only if it is a
// "COMPOSE" article. An unindented row, or a block under another kind of line, gives -1.
int TxVueFicheDevis::LigneParente(int ligne) const
{
    if (ligne <= 0 || ligne >= FeLignes->NbLignes() || FeLignes->Lignes(ligne).Niveau == 0)
        return -1;
    int r = ligne - 1;
    while (r > 0 && FeLignes->Lignes(r).Niveau > 0)
        --r;
    return FeLignes->Lignes(r).Niveau == 0 && EstLigneCompose(r) ? r : -1;
}

// Sums the net amounts of the rows under this one; the row's own amount is not included, and a row
// without children gives zero.
Monnaie TxVueFicheDevis::TotalHtComposants(int index) const
{
    Monnaie t;
    for (int i = index + 1; i <= FinDeBloc(index) && i < FPiece.Lignes.size(); ++i)
        t = t + FPiece.Lignes[i].MontantHt;
    return t;
}

Monnaie TxVueFicheDevis::TotalTtcComposants(int index) const
{
    Monnaie t;
    for (int i = index + 1; i <= FinDeBloc(index) && i < FPiece.Lignes.size(); ++i)
        t = t + FPiece.Lignes[i].MontantTtc;
    return t;
}

void TxVueFicheDevis::OuvrirArticleDeLigne(int ligne)
{
    CompleterLignes();
    if (ligne >= 0 && ligne < FPiece.Lignes.size() && FPiece.Lignes[ligne].IdArticle > 0) {
        TxVueFiche::OuvrirFiche(QStringLiteral("CATALOGUE.ARTICLES.FICHE"), QStringLiteral("CATALOGUE.ARTICLES"),
                                QString::number(FPiece.Lignes[ligne].IdArticle));
        return;
    }
    FeLignes->Dire(Traduire("Cette ligne ne porte pas d'article."), false);
}

// Text of the cells that are computed rather than typed. Composed articles show the sum of their
// components, subtotals and discounts show only their net amount, and texts or empty lines show
// nothing.
QString TxVueFicheDevis::TexteFige(int ligne, int colonne)
{
    if (ligne < 0 || ligne >= FPiece.Lignes.size())
        return {};
    if (colonne == clVehicule)
        return VehiculeDeLigne(ligne);
    const TxLigneVente& l = FPiece.Lignes[ligne];
    if (l.EstSousTotal() || l.EstRemise())
        return colonne == clHt ? FormaterDecimales(l.MontantHt, 2) : QString();
    if (EstLigneCompose(ligne)) {
        if (colonne == clHt)
            return FormaterDecimales(TotalHtComposants(ligne), 2);
        if (colonne == clTtc)
            return FormaterDecimales(TotalTtcComposants(ligne), 2);
        return {};
    }
    if (!l.EstArticle() || l.EstVide())
        return {};
    switch (colonne) {
    case clHt:
        return l.Compte() ? FormaterDecimales(l.MontantHt, 2) : QString();
    case clTtc:
        return l.Compte() ? FormaterDecimales(l.MontantTtc, 2) : QString();
    case clPuTtc:
        // The unit price with VAT is worked out for display only: 100 at a rate of 20 gives 100 ×
        // 1.20 = 120.
        return FormaterDecimales(l.PrixUnitaireHt.VersDouble() * (1 + l.TauxTva / 100), FDecimalesPrix);
    case clPoids:
        return l.PoidsUnitaire != 0 ? FormaterAuPlus(l.Quantite * l.PoidsUnitaire, 3) : QString();
    case clTarif:
        return ligne < FeLignes->NbLignes() ? FeLignes->Cellule(ligne, clTarif) : QString();
    case clGamme:
        return l.LibelleGamme;
    case clCb:
        return l.CodeBarre;
    case clPoste:
        return l.Poste;
    default:
        return {};
    }
}

// Writes a value into a cell from code, through the same validation as typing. A row number equal
// to the row count adds a row first; a read-only sheet or a number further out is refused.
bool TxVueFicheDevis::SaisirCellule(int ligne, int colonne, const QString& texte)
{
    if (ligne < 0 || ligne > FeLignes->NbLignes() || FeLignes->LectureSeule())
        return false;
    if (ligne == FeLignes->NbLignes()) {
        FeLignes->InsererRangees(ligne, {FeLignes->LigneVide()});
        CompleterLignes();
    }
    QString valeur = Rogner(texte);
    // The sheet asks only for a text that differs from the cell's.
    if (valeur == FeLignes->Cellule(ligne, colonne))
        return true;
    QString message;
    if (!FeLignes->OnEcrireCellule || !FeLignes->OnEcrireCellule(FeLignes, ligne, colonne, valeur, message)) {
        FeLignes->Dire(message, true);
        return false;
    }
    // The validation has set the line behind the row and the other cells.
    FeLignes->PoserCellule(ligne, colonne, valeur);
    if (!message.isEmpty())
        FeLignes->Dire(message, false);
    MarquerModifiee();
    return true;
}

void TxVueFicheDevis::Recalculer(bool totauxCalcules)
{
    try {
        if (!totauxCalcules)
            FPiece.CalculerTotaux();
        // Free carriage once the lines reach the third party's threshold,
        // unless the carriage was typed.
        if (FSeuilFranco > Monnaie() && !FPortManuel && !FPiece.PortHt.EstNul() && FPiece.PortHt == FPortClient
            && FPiece.TotalHtLignes >= FSeuilFranco) {
            FPiece.PortHt = Monnaie();
            FPiece.CalculerTotaux();
            FMessageRecalcul = Traduire("Franco de port atteint : le port est retiré.");
            FeLignes->Dire(FMessageRecalcul, false);
        }
    } catch (const std::exception& e) {
        DireEchecLignes(e);
    }
    // Totals change the amounts inside the lines, so each token's copy must follow. This and the
    // refreshes below run even after a failed computation, so the screen shows the document's
    // present state.
    for (int i = 0; i < FPiece.Lignes.size(); ++i)
        RafraichirJeton(i);
    SurveillerIngredients();
    AfficherTotaux();
    FeLignes->Rafraichir();
}

} // namespace zov
