// The article form's prices by price type: one selling rule per active
// price type (and per range combination), a fixed price or a coefficient on
// the reference cost, a discount, tiers, a rounding policy. A type without a
// line sells at the base price. The lines are written with the article.
#include "screens/20-catalogue/FicheArticle.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/FicheArticleGenerale.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "screens/20-catalogue/Paliers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Tableau.h"

#include <QScrollArea>

namespace zov {

namespace {

// TarifsEcrire accepts exactly these codes and the mode list offers the same ones, since both walk
// this array. A mode added elsewhere but not here could be neither picked nor typed.
const char* const Modes[] = {"UNIQUE", "NET_QTE", "REMISE_QTE", "COEF_QTE", "REMISE_MT", "REMISE"};

// Splits the modes in two families for the grid: in these three the discount cell is open and
// shown, in the other three the coefficient and the price are open instead.
bool ModeRemise(const QString& m)
{
    return m == QLatin1String("REMISE") || m == QLatin1String("REMISE_QTE") || m == QLatin1String("REMISE_MT");
}

// The grid hands back column numbers, so this order must stay that of the columns returned by
// ColonnesTarifs. A column inserted in one and not in the other would shift every read and write
// after it.
enum { ctType, ctMode, ctCoef, ctPrix, ctRemise, ctArrondi, ctGrille, ctMargePct, ctMarge };

// ChargerTarifs calls this again at each load, because the number of price decimals is part of the
// column definition.
QVector<TxColonneTableau> ColonnesTarifs(int decimalesPrix)
{
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, int decimales = 0,
                      bool droite = false) {
        TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, type);
        c.Decimales = decimales;
        c.Droite = droite;
        return c;
    };
    TxColonneTableau type = colonne("TYPE", Traduire("Type de tarif"), 150, ceFige);
    type.Fixe = true;
    TxColonneTableau mode = colonne("MODE", Traduire("Mode"), 170, ceListe);
    for (const char* m : Modes)
        mode.Elements.push_back({QString::fromLatin1(m), TxTarifs::LibelleMode(QString::fromLatin1(m)), 0,
                                 TxTarifs::LibelleMode(QString::fromLatin1(m))});
    TxColonneTableau remise = colonne("REMISE", Traduire("Remise %"), 76, ceNombre, 2, true);
    // The same bounds as in TarifsEcrire, which checks them again and answers with its own
    // message; change both together.
    remise.Minimum = -100;
    remise.Maximum = 100;
    TxColonneTableau arrondi = colonne("ARRONDI", Traduire("Arrondi"), 130, ceListe);
    // AUCUN exists only in this list: TarifsEcrire turns it into an empty rounding code, and that
    // is what the line stores.
    arrondi.Elements.push_back({QStringLiteral("AUCUN"), Traduire("Aucun")});
    for (const TxCodeLibelle& p : TxReferences::PolitiquesArrondi())
        arrondi.Elements.push_back({p.Code, p.Code + QStringLiteral(" - ") + p.Libelle});
    return {type,
            mode,
            colonne("COEF", Traduire("Coefficient"), 84, ceNombre, 4, true),
            colonne("PRIX", Traduire("Prix"), 96, ceMontant, decimalesPrix, true),
            remise,
            arrondi,
            colonne("GRILLE", Traduire("Grille"), 76, ceFige),
            colonne("MARGE_PCT", Traduire("Marge %"), 76, ceFige, 0, true),
            colonne("MARGE", Traduire("Marge"), 90, ceFige, 0, true)};
}

} // namespace

TxPageTarifsArticle::TxPageTarifsArticle(TxVueFiche* fiche, int decimalesPrix) : QObject(fiche)
{
    QWidget* p = nullptr;
    // PageDefilee sets p to the content widget, on which the controls below are then placed.
    Page = PageDefilee(fiche, 820, 450, Qt::ScrollBarAlwaysOff, p);
    TxBlocs b(fiche, p, {{.X = 20, .Largeur = 780, .Y = 12}}, 0);
    // What the combination list pushes down, where it sits without it.
    auto sous = [&](QWidget* w, int largeur, int hauteur) {
        // The place comes from the block's current position, so sous is called after the control
        // is put down and before Descendre moves on to the next row.
        const TxColonneBloc& c = b.Colonnes()[0];
        FSousCombinaisons.push_back({w, QRect(c.X, c.Y, largeur, hauteur)});
    };
    b.PoserEnBloc(0,
                  CreerEtiquette(p, TxRoleTexte::rtFaible,
                                 Traduire("Une ligne par type de tarif. Vide, le type vend au prix de base de la fiche ; "
                                          "un prix ou un coefficient la crée. Le coefficient s'applique au prix de "
                                          "revient de référence, le dernier des deux saisi fait foi ; la marge se "
                                          "mesure contre ce prix de revient.")),
                  40);
    b.Descendre(46);
    LsGammeTarif = b.TitreEnBloc(0, new TZov_ListeDeroulante, "GammeTarif", Traduire("Combinaison de gamme"), 380);
    LsGammeTarif->SetAvecCode(false);
    LsGammeTarif->SetMessage(Traduire("Une combinaison sans ligne hérite de celles de l'article"));
    // Hidden from the start because nothing moves down between the list and the grid: both begin
    // at the same height, and MontrerCombinaisons makes the room when the list is needed.
    LsGammeTarif->setVisible(false);
    TabTarifs = b.PoserEnBloc(0, new TZov_Tableau, 190);
    sous(TabTarifs, 780, 190);
    TabTarifs->setObjectName(QStringLiteral("Tarifs"));
    // The rows are the active price types, one each, so the user can fill them but not append any.
    TabTarifs->SetLignesLibres(false);
    TabTarifs->SetEntreeAvance(true);
    TabTarifs->SetMessageVide(Traduire("Aucun type de tarif actif : créez-en dans Catalogue ▸ Types de tarifs."));
    TabTarifs->DefinirColonnes(ColonnesTarifs(decimalesPrix));
    b.Descendre(200);
    TxRangeeBoutons boutons = b.RangeeBoutons(0, 20);
    auto bouton = [&](const char* nom, const QString& libelle, int largeur, int glyphe) {
        // The place is taken before Ajouter, since adding the button moves XSuivant to the next
        // free position.
        const QRect r(boutons.XSuivant(), boutons.Y(), largeur, 32);
        TZov_Bouton* bt = boutons.Ajouter(nom, libelle, largeur, TxGenreBouton::gbDiscret, glyphe);
        FSousCombinaisons.push_back({bt, r});
        return bt;
    };
    BtGrille = bouton("GrillePaliers", Traduire("Grille des paliers…"), 200, GlypheModifier);
    BtExceptions = bouton("ExceptionsTarif", Traduire("Exceptions tarifaires…"), 220, GlypheEtiquette);
    BtRetirer = bouton("RetirerTarif", Traduire("Retirer le tarif"), 180, GlypheSupprimer);
    b.Descendre(42);
    EtiDetail = b.PoserEnBloc(0, CreerEtiquette(p, TxRoleTexte::rtFaible), 60);
    sous(EtiDetail, 780, 60);
    EtiDetail->setObjectName(QStringLiteral("DetailTarif"));
}

// Places are computed from the recorded design positions and not from the current ones, so
// repeated calls don't add up. A control recorded at y 58 goes to 138 with the list shown and back
// to 58 without it; the 80 is added before scaling, so the gap follows the screen's resolution
// too.
void TxPageTarifsArticle::MontrerCombinaisons(bool montrer)
{
    LsGammeTarif->setVisible(montrer);
    const int d = montrer ? 80 : 0;
    const int ppp = PixelsParPouce(TabTarifs->parentWidget());
    for (const TxPlace& p : FSousCombinaisons)
        p.Controle->setGeometry(zov::Echelle(p.Rect.x(), ppp), zov::Echelle(p.Rect.y() + d, ppp),
                                zov::Echelle(p.Rect.width(), ppp), zov::Echelle(p.Rect.height(), ppp));
}

// Wires the page to the form, which holds the data. A grid row r is an index into FTypesTarif,
// FTypesTtc, FTypesArrondi and FTarifsRangs alike; FTarifsRangs[r] then gives the index of the
// line in FTarifs, or -1 when the type has none for the combination shown.
void TxVueFicheArticle::ConstruirePageTarifs()
{
    FPageTarifs = new TxPageTarifsArticle(this, FDecimalesPrix);
    FPageTarifs->LsGammeTarif->OnChange = [this](QObject*) {
        // Filling the list during a load may change its value; ChargerTarifs lays the rows out
        // itself once everything is read.
        if (EnChargement())
            return;
        if (!FPageTarifs->TabTarifs->ValiderSaisie()) {
            // The grid never shows one combination's lines under another's name.
            FPageTarifs->LsGammeTarif->SetValeur(FGammeTarifMontree);
            return;
        }
        // Also records the new combination in FGammeTarifMontree, the value that a later refused
        // edit puts back.
        RangerTarifs();
    };
    TZov_Tableau* t = FPageTarifs->TabTarifs;
    t->OnLireCellule = [this](QObject*, int r, int c) { return TarifsLire(r, c); };
    t->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return TarifsEcrire(r, c, v, m);
    };
    t->OnCelluleFigee = [this](QObject*, int r, int c) { return TarifFige(r, c); };
    t->OnCouleurLigne = [this](QObject*, int r, TColor& texte) {
        const int i = r >= 0 && r < FTarifsRangs.size() ? FTarifsRangs[r] : -1;
        if (r < 0 || r >= FTypesTarif.size())
            return;
        // A type without a line is drawn faint: its price is inherited and not set here.
        if (i < 0) {
            texte = Couleurs().TexteFaible;
            return;
        }
        Monnaie prix, marge;
        double pct = 0;
        // The colour is computed from the same effective rules and cost as the margin cells, so a
        // row turns to the alert colour exactly when its margin is below zero. A zero margin keeps
        // the normal colour.
        TxTarifs::ApercuPrix(ReglesEffectives(FTarifs[i].Regles, r), 1, CoutDeBaseFiche(), FTypesTtc[r], TauxTvaChoisi(),
                             prix, marge, pct);
        if (marge < Monnaie())
            texte = Couleurs().Alerte;
    };
    t->OnLigneChangee = [this](QObject*, int) {
        MajBoutonsTarif();
        MajDetailTarif();
    };
    FPageTarifs->BtGrille->OnClick = [this](QObject*) { OuvrirGrillePaliers(); };
    FPageTarifs->BtExceptions->OnClick = [this](QObject*) { OuvrirExceptions(); };
    FPageTarifs->BtRetirer->OnClick = [this](QObject*) { RetirerTarif(); };
    Sections()->Ajouter(QStringLiteral("TARIFS"), Traduire("Tarifs"), FPageTarifs->Page, GlypheChariot);
}

// Loads in a fixed order: types first, then lines, then combinations, and RangerTarifs after them
// because it matches the three together. FCombos must already hold the article's combinations.
void TxVueFicheArticle::ChargerTarifs()
{
    // A cell still being edited belongs to the article shown before; it is dropped before the
    // lines change under it.
    FPageTarifs->TabTarifs->AbandonnerSaisie();
    FTarifsSupprimes.clear();
    FTypesTarif = TxReferences::TypesTarif();
    FTypesTtc.clear();
    FTypesArrondi.clear();
    // Both lists are filled in the order of FTypesTarif, which lets one row number serve for all
    // three.
    for (const TxCodeLibelle& t : FTypesTarif) {
        const TxTypeTarif f = TxTypesTarif::Lire(t.Code);
        FTypesTtc << f.Ttc;
        FTypesArrondi << f.Arrondi;
    }
    // A new article and a copy start without lines.
    FTarifs = FArticle.Existant ? TxTarifs::LignesArticle(FArticle.Id) : QVector<TxLigneTarif>();
    FPageTarifs->TabTarifs->DefinirColonnes(ColonnesTarifs(FDecimalesPrix));
    RemplirCombinaisonsTarif();
    FPageTarifs->TabTarifs->SetLectureSeule(Consultation());
    RangerTarifs();
    ConstruireMatrice();
}

// Refills the list and goes back to the article itself, whatever combination was chosen. The rows
// are not laid out here, so RangerTarifs has to follow. An article whose type has no ranges gets
// an empty FCombinaisons and the list is hidden.
void TxVueFicheArticle::RemplirCombinaisonsTarif()
{
    // The combinations of the ranges in force on the form, saved or not.
    FCombinaisons.clear();
    if (TypeGamme(FArticle.TypeArticle))
        for (const TxCombinaisonArticle& c : FCombos)
            FCombinaisons.push_back({c.Id1, c.Id2, c.Libelle});
    FPageTarifs->LsGammeTarif->Vider();
    FPageTarifs->LsGammeTarif->Ajouter(QStringLiteral("0:0"), Traduire("L'article, toutes gammes"));
    // The key carries both ids: 12 and 34 give "12:34", which CombinaisonTarifCourante takes apart
    // again. "0:0" is the article without a combination.
    for (const TxCombinaisonGamme& c : FCombinaisons)
        FPageTarifs->LsGammeTarif->Ajouter(QStringLiteral("%1:%2").arg(c.Id1).arg(c.Id2), c.Libelle);
    FPageTarifs->LsGammeTarif->SetValeur(QStringLiteral("0:0"));
    FPageTarifs->MontrerCombinaisons(!FCombinaisons.isEmpty());
}

// For "12:34" the colon is at 2, so the left part gives 12 and the rest from 3 gives 34. A value
// without a colon, such as an empty one, counts as the article itself, 0 and 0.
void TxVueFicheArticle::CombinaisonTarifCourante(int32_t& id1, int32_t& id2) const
{
    const QString cle = FPageTarifs->LsGammeTarif->Valeur();
    const int i = cle.indexOf(u':');
    id1 = i < 0 ? 0 : cle.left(i).toInt();
    id2 = i < 0 ? 0 : cle.mid(i + 1).toInt();
}

// Rebuilds the link between rows and lines for the combination chosen. It must run after a change
// of combination and after a removal from FTarifs, since both make the stored indexes wrong. With
// three types and a single line, at index 0 and for the second type, FTarifsRangs becomes -1, 0,
// -1.
void TxVueFicheArticle::RangerTarifs()
{
    int32_t id1 = 0, id2 = 0;
    CombinaisonTarifCourante(id1, id2);
    FGammeTarifMontree = FPageTarifs->LsGammeTarif->Valeur();
    FTarifsRangs.clear();
    for (const TxCodeLibelle& t : FTypesTarif) {
        int trouve = -1;
        // Both ids must match exactly, so a line of the article does not appear under one of its
        // combinations, where it is merely inherited. If two lines match, the first is the one
        // shown.
        for (int i = 0; i < FTarifs.size() && trouve < 0; ++i)
            if (FTarifs[i].TypeTarif.compare(t.Code, Qt::CaseInsensitive) == 0 && FTarifs[i].IdLigneGamme1 == id1
                && FTarifs[i].IdLigneGamme2 == id2)
                trouve = i;
        FTarifsRangs << trouve;
    }
    FPageTarifs->TabTarifs->SetNbLignes(int(FTypesTarif.size()));
    FPageTarifs->TabTarifs->Rafraichir();
    MajBoutonsTarif();
    MajDetailTarif();
}

// Gives the index in FTarifs of row r's line. With creer, a row without a line gets one, appended
// at the end so that the indexes already held in FTarifsRangs stay right. An r outside the types
// gives -1 even with creer, so callers that index directly check r first.
int TxVueFicheArticle::LigneDeTarif(int r, bool creer)
{
    if (r < 0 || r >= FTypesTarif.size())
        return -1;
    if (FTarifsRangs[r] >= 0 || !creer)
        return FTarifsRangs[r];
    TxLigneTarif l;
    l.Vider();
    // Provisional for a new article: EnregistrerTarifs puts the final id on the copies it writes.
    l.IdArticle = FArticle.Id;
    l.TypeTarif = FTypesTarif[r].Code;
    CombinaisonTarifCourante(l.IdLigneGamme1, l.IdLigneGamme2);
    // A new line starts with the rounding of its price type; the user can then change it for this
    // article.
    l.Regles.Arrondi = FTypesArrondi.value(r);
    FTarifs << l;
    FTarifsRangs[r] = int(FTarifs.size() - 1);
    return FTarifsRangs[r];
}

// The single source of the reference cost for the cells, the colours, the detail text and the
// dialogs, so they agree with one another.
Monnaie TxVueFicheArticle::CoutDeBaseFiche() const { return TxTarifs::CoutDeBase(LirePrix()); }

// Works on a copy. The stored line keeps its zero price and therefore goes on following the base
// price when that changes. With a pre-tax price of 50 on the form, a discount line without a price
// is computed as a fixed price of 50, while FTarifs still holds 0.
TxReglesTarif TxVueFicheArticle::ReglesEffectives(const TxReglesTarif& regles, int r) const
{
    TxReglesTarif e = regles;
    // A price typed as 0 also ends here, because it leaves both values at zero: the line then
    // sells at the base price and not for nothing.
    if (regles.Prix.EstNul() && regles.Coefficient == 0) {
        // A line that only discounts works on the base price.
        e.PrixFixe = true;
        // The base price is taken with tax for a type whose prices include it, otherwise before
        // tax, so that it is in the same terms as the type's own prices.
        e.Prix = Monnaie::DepuisDouble(r >= 0 && r < FTypesTtc.size() && FTypesTtc[r] ? FGenerale->NbPrixTtc->Valeur()
                                                                                       : FGenerale->NbPrixHt->Valeur());
    }
    return e;
}

QString TxVueFicheArticle::FormaterPrix(Monnaie m) const { return FormaterNombre(m.VersDouble(), FDecimalesPrix); }

// Cells are computed from the effective rules at each read, so a refresh is enough after a change
// of cost, tax or base price. A type without a line shows its name and nothing else.
QString TxVueFicheArticle::TarifsLire(int r, int c) const
{
    if (r < 0 || r >= FTypesTarif.size())
        return {};
    if (c == ctType)
        return FTypesTarif[r].Libelle.isEmpty() ? FTypesTarif[r].Code : FTypesTarif[r].Libelle;
    const int i = FTarifsRangs.value(r, -1);
    if (i < 0)
        return {};
    const TxReglesTarif R = ReglesEffectives(FTarifs[i].Regles, r);
    const Monnaie K = CoutDeBaseFiche();
    Monnaie prix, marge;
    double pct = 0;
    switch (c) {
    case ctMode:
        return R.Mode;
    case ctCoef:
        // For a fixed price the coefficient shown is worked out from today's cost: 30 over a cost
        // of 20 gives 1.5000. Without a positive cost there is no ratio and the cell stays blank.
        if (R.PrixFixe)
            return K > Monnaie() ? FormaterNombre(R.Prix.VersDouble() / K.VersDouble(), 4) : QString();
        return FormaterNombre(R.Coefficient, 4);
    case ctPrix:
        return FormaterPrix(R.Appliquer(K));
    case ctRemise:
        // Changing the mode does not clear the discount stored in the line, so it is hidden here
        // when the mode is not a discount.
        return ModeRemise(R.Mode) ? FormaterNombre(R.Remise, 2) : QString();
    case ctArrondi:
        return R.Arrondi;
    case ctGrille:
        return R.AGrille() ? Format(TraduirePluriel("%d palier", "%d paliers", int(R.Paliers.size())),
                                    {int(R.Paliers.size())})
                           : QString();
    case ctMargePct:
    case ctMarge:
        TxTarifs::ApercuPrix(R, 1, K, FTypesTtc[r], TauxTvaChoisi(), prix, marge, pct);
        return c == ctMarge ? FormaterPrix(marge) : FormaterNombre(pct, 2);
    default:
        return {};
    }
}

// Without a line, the discount and the rounding are closed: the line has to be created through its
// mode, coefficient or price. With one, the mode decides which side is open. The type, grid and
// margin columns are already fixed by their definition.
bool TxVueFicheArticle::TarifFige(int r, int c)
{
    const int i = r >= 0 && r < FTarifsRangs.size() ? FTarifsRangs[r] : -1;
    if (i < 0)
        return c == ctRemise || c == ctArrondi;
    const bool remise = ModeRemise(FTarifs[i].Regles.Mode);
    return ((c == ctCoef || c == ctPrix) && remise) || (c == ctRemise && !remise);
}

// Returns false to refuse the entry, with the reason in message where there is one. The checks of
// each branch come before LigneDeTarif(r, true), so a refused entry leaves no new line behind.
bool TxVueFicheArticle::TarifsEcrire(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FTypesTarif.size())
        return false;
    if (!Autorise(Cle(), dModifier)) {
        message = Traduire("Vous n'avez pas le droit de modifier cet article.");
        return false;
    }
    const QString v = Rogner(valeur);
    const bool aLigne = FTarifsRangs.value(r, -1) >= 0;
    if (c == ctMode) {
        if (v.isEmpty()) {
            // Leaving an empty cell on a type without a line is accepted and creates nothing; the
            // other columns do the same below.
            if (!aLigne)
                return true;
            message = Traduire("Pour ôter ce tarif, utilisez « Retirer le tarif ».");
            return false;
        }
        const QString m = v.toUpper();
        bool connu = false;
        for (const char* k : Modes)
            connu = connu || m == QLatin1String(k);
        if (!connu) {
            message = Traduire("Mode inconnu.");
            return false;
        }
        // The reference is taken after LigneDeTarif returns, because appending a line can move the
        // contents of FTarifs in memory.
        TxReglesTarif& R = FTarifs[LigneDeTarif(r, true)].Regles;
        R.Mode = m;
        // Tiers survive a switch between two tiered modes and are dropped when the new mode has no
        // grid.
        if (!R.AGrille())
            R.Paliers.clear();
    } else if (c == ctArrondi) {
        if (v.isEmpty() && !aLigne)
            return true;
        FTarifs[LigneDeTarif(r, true)].Regles.Arrondi =
            v.compare(QLatin1String("AUCUN"), Qt::CaseInsensitive) == 0 ? QString() : v.toUpper();
    } else if (c == ctCoef || c == ctPrix || c == ctRemise) {
        double n = 0;
        if (!xLireDecimal(v, n)) {
            message = Traduire("Un nombre est attendu.");
            return false;
        }
        if (v.isEmpty() && !aLigne)
            return true;
        // The discount is left out of this test because it may be negative, down to -100.
        if (c != ctRemise && n < 0) {
            message = Traduire("Pas de valeur négative.");
            return false;
        }
        if (c == ctRemise && (n < -100 || n > 100)) {
            message = Traduire("Entre -100 et 100.");
            return false;
        }
        TxReglesTarif& R = FTarifs[LigneDeTarif(r, true)].Regles;
        const Monnaie K = CoutDeBaseFiche();
        if (c == ctCoef) {
            // The coefficient and the flag are set before Appliquer, which computes from the rule
            // as it then stands. The resulting price is stored beside the coefficient, but
            // PrixFixe at false keeps the coefficient in charge.
            R.Coefficient = n;
            R.PrixFixe = false;
            R.Prix = R.Appliquer(K);
        } else if (c == ctPrix) {
            R.Prix = Monnaie::DepuisDouble(n);
            R.PrixFixe = true;
            // The matching coefficient is kept as well: a price of 30 on a cost of 20 stores 1.5.
            // Without a positive cost it is 0, which avoids dividing by zero, and the fixed price
            // alone counts.
            R.Coefficient = K > Monnaie() ? n / K.VersDouble() : 0;
        } else {
            R.Remise = n;
        }
    } else {
        return false;
    }
    MarquerModifiee();
    FPageTarifs->TabTarifs->Rafraichir();
    MajDetailTarif();
    // A rounding does not change the mode, and its cell is closed on a type without a line, so the
    // buttons cannot be affected.
    if (c != ctArrondi)
        MajBoutonsTarif();
    return true;
}

// The index is tested before FTarifs is read, so no current row or a type without a line simply
// disables the grid and removal buttons. Exceptions depend on the article being saved and not on
// the row.
void TxVueFicheArticle::MajBoutonsTarif()
{
    const int i = LigneDeTarif(FPageTarifs->TabTarifs->LigneCourante(), false);
    FPageTarifs->BtGrille->setEnabled(!Consultation() && i >= 0 && FTarifs[i].Regles.AGrille());
    FPageTarifs->BtRetirer->setEnabled(!Consultation() && i >= 0);
    FPageTarifs->BtExceptions->setEnabled(FArticle.Existant); // a new article first gets saved
}

void TxVueFicheArticle::OuvrirExceptions()
{
    if (!FArticle.Existant)
        return;
    // The combinations, cost and tax rate passed are those of the form at this moment, and the
    // dialog is told when the form is in consultation.
    xEditerExceptionsArticle(FArticle.Id, Format(QStringLiteral("%s - %s"), {FArticle.Code, FArticle.Libelle}),
                             FArticle.Famille, FCombinaisons, CoutDeBaseFiche(), TauxTvaChoisi(), Consultation());
}

void TxVueFicheArticle::MajDetailTarif()
{
    const int r = FPageTarifs->TabTarifs->LigneCourante();
    if (r < 0 || r >= FTypesTarif.size()) {
        FPageTarifs->EtiDetail->SetTexte(QString());
        return;
    }
    const QString type = FTypesTarif[r].Libelle.isEmpty() ? FTypesTarif[r].Code : FTypesTarif[r].Libelle;
    const int i = FTarifsRangs.value(r, -1);
    if (i < 0) {
        // Two different texts for a type without a line: the article itself falls back on the
        // form's base price, whereas a combination first inherits the article's line for that
        // type.
        const QString cle = FPageTarifs->LsGammeTarif->Valeur();
        FPageTarifs->EtiDetail->SetTexte(
            cle.isEmpty() || cle == QLatin1String("0:0")
                ? Format(Traduire("%s : pas de ligne, le prix de base de la fiche s'applique (%s HT)."),
                         {type, FormaterPrix(Monnaie::DepuisDouble(FGenerale->NbPrixHt->Valeur()))})
                : Format(Traduire(
                             "%s : pas de prix propre, la combinaison hérite du tarif de l'article, puis de son prix "
                             "de base."),
                         {FPageTarifs->LsGammeTarif->Libelle()}));
        return;
    }
    const TxReglesTarif R = ReglesEffectives(FTarifs[i].Regles, r);
    const Monnaie K = CoutDeBaseFiche();
    Monnaie prix, marge;
    double pct = 0;
    TxTarifs::ApercuPrix(R, 1, K, FTypesTtc[r], TauxTvaChoisi(), prix, marge, pct);
    QString t = Format(Traduire("%s : %s. Prix de référence %s%s, prix de revient de référence %s, marge %s (%s %%)."),
                       {type, R.LibelleMode(), FormaterPrix(R.Appliquer(K)),
                        FTypesTtc[r] ? QStringLiteral(" TTC") : QStringLiteral(" HT"), FormaterPrix(K), FormaterPrix(marge),
                        FormaterNombre(pct, 2)});
    if (R.AGrille()) {
        if (R.Paliers.isEmpty()) {
            t += Traduire(" Grille vide : la ligne vaut pour toute quantité.");
        } else {
            QStringList paliers;
            // At most six tiers are written out, and a seventh or more become a single ellipsis,
            // to keep the text within its label.
            for (int k = 0; k < R.Paliers.size() && k < 6; ++k)
                paliers << QStringLiteral("%1 → %2")
                               .arg(FormaterNombre(R.Paliers[k].Borne, 2), FormaterNombre(R.Paliers[k].Valeur.VersDouble(), 2));
            if (R.Paliers.size() > 6)
                paliers << QStringLiteral("…");
            t += Traduire(" Grille : ") + paliers.join(QStringLiteral(" ; ")) + QStringLiteral(".");
        }
    }
    FPageTarifs->EtiDetail->SetTexte(t);
}

void TxVueFicheArticle::OuvrirGrillePaliers()
{
    // The pending edit is written first because it may change the mode, and with it whether there
    // is a grid to open. The row's line is looked up after that.
    if (!FPageTarifs->TabTarifs->ValiderSaisie())
        return;
    const int r = FPageTarifs->TabTarifs->LigneCourante();
    const int i = LigneDeTarif(r, false);
    if (i < 0 || !FTarifs[i].Regles.AGrille())
        return;
    TxReglesTarif R = ReglesEffectives(FTarifs[i].Regles, r);
    const QString type = FTypesTarif[r].Libelle.isEmpty() ? FTypesTarif[r].Code : FTypesTarif[r].Libelle;
    if (!xEditerPaliers(R, CoutDeBaseFiche(), FTypesTtc[r], TauxTvaChoisi(), Format(Traduire("Grille du tarif %s"), {type})))
        return;
    // R may carry the form's base price filled in by ReglesEffectives. Copying the whole rule back
    // would fix that price in the line, which would then stop following the form.
    FTarifs[i].Regles.Paliers = R.Paliers; // only the tiers come back
    MarquerModifiee();
    FPageTarifs->TabTarifs->Rafraichir();
    MajDetailTarif();
}

// Removes the line from the form and leaves the database alone until the save. A line already
// stored leaves its id in FTarifsSupprimes for EnregistrerTarifs; one not yet saved has nothing to
// delete.
void TxVueFicheArticle::RetirerTarif()
{
    FPageTarifs->TabTarifs->AbandonnerSaisie();
    const int i = LigneDeTarif(FPageTarifs->TabTarifs->LigneCourante(), false);
    if (i < 0 || Consultation())
        return;
    if (FTarifs[i].Id > 0)
        FTarifsSupprimes << FTarifs[i].Id;
    FTarifs.removeAt(i);
    MarquerModifiee();
    // Removing index 1 makes the former index 2 the new 1, so the indexes in FTarifsRangs have to
    // be rebuilt before the grid reads them.
    RangerTarifs();
}

// The caller passes the id, since a new article has none while its lines are being typed.
// FTarifsSupprimes is left as it is, this method being const, and is emptied by the next
// ChargerTarifs.
void TxVueFicheArticle::EnregistrerTarifs(int32_t idArticle) const
{
    // On copies, inside the article's transaction: a refusal leaves the form's lines as they were.
    for (int32_t id : FTarifsSupprimes)
        TxTarifs::Supprimer(id);
    QVector<TxLigneTarif> lignes = FTarifs;
    for (TxLigneTarif& l : lignes) {
        l.IdArticle = idArticle;
        bool garder = true;
        // A line tied to a combination is kept only while its pair of ids is among the form's
        // current combinations; lines of the article itself skip this test.
        if (l.IdLigneGamme1 > 0) {
            garder = false;
            for (const TxCombinaisonGamme& c : FCombinaisons)
                garder = garder || (c.Id1 == l.IdLigneGamme1 && c.Id2 == l.IdLigneGamme2);
        }
        // A rule left empty is the same as no line, so it is not written, and the final branch
        // deletes it if it was stored before.
        if (garder && l.Regles.EstVide())
            garder = false;
        if (garder)
            TxTarifs::Enregistrer(l);
        else if (l.Id > 0)
            TxTarifs::Supprimer(l.Id);
    }
}

} // namespace zov
