/*
 * Builds the four technical pages of the article form (tyre, fluid, part and package) and carries
 * their values between the controls and a TxTechniqueArticle. The form creates the pages once with
 * ConstruireTechnique, which must come before the other methods since they use the pages without a
 * test. MontrerTechnique then fills the controls from FTechnique and ReleverTechnique reads them
 * back into a record given by the caller. AppliquerNature shows the section that matches the
 * article's nature, but the hidden pages are filled and read as well. A tyre size is text on the
 * page and three numbers in the record, and is put in standard form when its field loses the
 * focus.
 */
#include "screens/20-catalogue/FicheArticleTechnique.h"

#include "screens/20-catalogue/FicheArticle.h"

#include "core/Langue.h"
#include "screens/20-catalogue/FicheArticleGenerale.h"
#include "screens/20-catalogue/FicheArticlePages.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Blocs.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>

#include <cmath>

namespace zov {

namespace {

// Runs an action when the watched editor loses the focus.
class TxSurSortie : public QObject {
public:
    // The parent should be the watched control, so that the filter lives as long as it does.
    // Creating the object is not enough: the caller also installs it on the editor.
    TxSurSortie(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The action runs before the editor handles the event itself. The base class then returns
        // false, so the event still reaches the editor and its normal focus handling takes place.
        if (e->type() == QEvent::FocusOut)
            FAction();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> FAction;
};

// One row of a technical page: its places side by side from the left
// margin, `ecart` apart, at `y`.
TxBlocs Rangee(QObject* proprio, QWidget* page, int y, std::initializer_list<int> largeurs, int ecart = 12)
{
    QVector<TxColonneBloc> colonnes;
    // Widths of 180, 110, 110 and 150 start at x 20, 212, 334 and 456 with the default gap, and
    // end at 606. The full rows of these pages add up to the same 586 in width, gaps included,
    // which keeps their right edges aligned.
    int x = 20;
    for (const int largeur : largeurs) {
        colonnes.push_back({.X = x, .Largeur = largeur, .Y = y});
        x += largeur + ecart;
    }
    return TxBlocs(proprio, page, colonnes, 0);
}

// Relever copies the text without measuring it, so the length given here is what limits the value
// that reaches the record.
TZov_Champ* TexteTechnique(const TxBlocs& r, int colonne, const char* nom, const QString& titre, const QString& message,
                           int longueur, bool majuscules)
{
    auto* c = r.TitreEnBloc(colonne, new TZov_Champ, nom, titre);
    c->SetMessage(message);
    c->SetLongueurMax(longueur);
    c->SetMajuscules(majuscules);
    return c;
}

// The list returns the code and displays the label, or the code itself when no label function is
// given. The empty entry lets the user leave the property unstated.
TZov_ListeDeroulante* ListeTechnique(const TxBlocs& r, int colonne, const char* nom, const QString& titre,
                                     const QStringList& codes, const std::function<QString(const QString&)>& libelle = {})
{
    auto* l = r.TitreEnBloc(colonne, new TZov_ListeDeroulante, nom, titre);
    l->SetAvecCode(false);
    l->SetAvecVide(true);
    for (const QString& c : codes)
        l->Ajouter(c, libelle ? libelle(c) : c);
    return l;
}

// The label belongs to the box, so there is no title above it; that is why the object name is set
// by hand here, while the other helpers pass it to TitreEnBloc.
TZov_Case* CaseTechnique(const TxBlocs& r, int colonne, const char* nom, const QString& libelle)
{
    auto* c = r.PoserEnBloc(colonne, new TZov_Case, 22);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    return c;
}

} // namespace

// Rows are placed at fixed heights on each page. p and r are reused from one page to the next, so
// a control must be created after the PageDefilee and Rangee calls of the page it belongs to.
TxPagesTechniqueArticle::TxPagesTechniqueArticle(TxVue* fiche) : QObject(fiche)
{
    QWidget* p = nullptr;
    Pneu = PageDefilee(fiche, 640, 430, Qt::ScrollBarAlwaysOff, p);
    TxBlocs r = Rangee(fiche, p, 12, {180, 110, 110, 150});
    ChPneuDimension = TexteTechnique(r, 0, "PneuDimension", Traduire("Dimension"), Traduire("Comme 205/55 R16"), 20, true);
    // The filter goes on the inner editor, because that is the widget that holds the focus, and it
    // is owned by the field around it.
    ChPneuDimension->Edit()->installEventFilter(new TxSurSortie(ChPneuDimension, [this] { DimensionSortie(); }));
    FChPneuCharge = TexteTechnique(r, 1, "PneuCharge", Traduire("Indice de charge"), Traduire("Comme 91"), 8, true);
    FChPneuVitesse = TexteTechnique(r, 2, "PneuVitesse", Traduire("Indice de vitesse"), Traduire("Comme V"), 4, true);
    FLsPneuSaison = ListeTechnique(r, 3, "PneuSaison", Traduire("Saison"), SaisonsPneu(), LibelleSaisonPneu);
    r = Rangee(fiche, p, 90, {240, 334});
    FChPneuMarque = TexteTechnique(r, 0, "PneuMarque", Traduire("Marque"), QString(), 40, false);
    FChPneuProfil =
        TexteTechnique(r, 1, "PneuProfil", Traduire("Profil"), Traduire("Le nom du pneu chez son fabricant"), 60, false);
    r = Rangee(fiche, p, 170, {220, 220}, 10);
    FCbPneuRenforce = CaseTechnique(r, 0, "PneuRenforce", Traduire("Renforcé (XL)"));
    FCbPneuRunflat = CaseTechnique(r, 1, "PneuRunflat", Traduire("Roulage à plat"));
    Rangee(fiche, p, 206, {586}).Groupe(0, Traduire("Étiquette européenne"));
    r = Rangee(fiche, p, 236, {140, 140, 130, 140});
    FLsPneuEnergie = ListeTechnique(r, 0, "PneuEnergie", Traduire("Carburant"), ClassesEtiquettePneu());
    FLsPneuMouille = ListeTechnique(r, 1, "PneuMouille", Traduire("Sol mouillé"), ClassesEtiquettePneu());
    FNbPneuBruit = r.TitreEnBloc(2, new TZov_Nombre, "PneuBruit", Traduire("Bruit (dB)"));
    // The record keeps the noise as a whole number, so no decimals are offered; Relever still
    // rounds the value it reads.
    FNbPneuBruit->SetDecimales(0);
    FLsPneuBruitClasse = ListeTechnique(r, 3, "PneuBruitClasse", Traduire("Classe de bruit"), ClassesBruitPneu());
    r = Rangee(fiche, p, 318, {220, 200}, 10);
    FCbPneuNeige = CaseTechnique(r, 0, "PneuNeige", Traduire("Neige (3PMSF)"));
    FCbPneuGlace = CaseTechnique(r, 1, "PneuGlace", Traduire("Verglas"));
    r = Rangee(fiche, p, 350, {180});
    FChPneuEprel = TexteTechnique(r, 0, "PneuEprel", Traduire("Identifiant EPREL"), QString(), 12, false);

    // From here p is the content of the fluid page, and the new row is made on it before any field
    // is placed.
    Fluide = PageDefilee(fiche, 640, 180, Qt::ScrollBarAlwaysOff, p);
    r = Rangee(fiche, p, 12, {160, 220, 182});
    FChFluideViscosite = TexteTechnique(r, 0, "FluideViscosite", Traduire("Viscosité"), Traduire("Comme 5W-30"), 12, true);
    FChFluideAcea = TexteTechnique(r, 1, "FluideAcea", Traduire("Normes ACEA"), Traduire("Comme C3"), 40, false);
    FChFluideApi = TexteTechnique(r, 2, "FluideApi", Traduire("Normes API"), Traduire("Comme SP"), 20, false);
    r = Rangee(fiche, p, 90, {586});
    FChFluideHomologations = TexteTechnique(r, 0, "FluideHomologations", Traduire("Homologations des constructeurs"),
                                            Traduire("Celles que le bidon porte"), 250, false);

    Piece = PageDefilee(fiche, 640, 210, Qt::ScrollBarAlwaysOff, p);
    r = Rangee(fiche, p, 12, {280, 294});
    FChPieceRefOrigine =
        TexteTechnique(r, 0, "PieceRefOrigine", Traduire("Référence d'origine"), Traduire("Celle du constructeur"), 40, false);
    FChPieceRemplaceePar = TexteTechnique(r, 1, "PieceRemplaceePar", Traduire("Remplacée par"),
                                          Traduire("La référence qui la remplace"), 40, false);
    r = Rangee(fiche, p, 90, {280, 294});
    FChPieceEquipementier =
        TexteTechnique(r, 0, "PieceEquipementier", Traduire("Équipementier"), Traduire("La marque de la pièce"), 40, false);
    FChPieceRefEquipementier =
        TexteTechnique(r, 1, "PieceRefEquipementier", Traduire("Référence chez l'équipementier"), QString(), 40, false);
    r = Rangee(fiche, p, 170, {400});
    FCbPieceReemploi = CaseTechnique(r, 0, "PieceReemploi", Traduire("Pièce de réemploi"));

    Forfait = PageDefilee(fiche, 640, 250, Qt::ScrollBarAlwaysOff, p);
    r = Rangee(fiche, p, 12, {586});
    // Brands and models stay one text with commas: it is neither split nor checked in Relever, and
    // an empty field is kept as such to mean no restriction.
    FChForfaitMarques = TexteTechnique(r, 0, "ForfaitMarques", Traduire("Marques"),
                                       Traduire("Vide : toutes. Plusieurs : séparées par une virgule"), 120, false);
    r = Rangee(fiche, p, 90, {586});
    FChForfaitModeles = TexteTechnique(r, 0, "ForfaitModeles", Traduire("Modèles"),
                                       Traduire("Vide : tous. Plusieurs : séparés par une virgule"), 200, false);
    r = Rangee(fiche, p, 168, {180, 180});
    FDtForfaitDu = r.TitreEnBloc(0, new TZov_Date, "ForfaitDu", Traduire("Valable du"));
    DtForfaitAu = r.TitreEnBloc(1, new TZov_Date, "ForfaitAu", Traduire("au"));
    // Ties the end date to the start date field, which therefore has to exist first.
    DtForfaitAu->SetDebut(FDtForfaitDu);
}

// Reads the size into three numbers and writes it back through Dimension, the same path Montrer
// uses, so a typed size and a loaded one look alike. For 205/55 R16 the numbers are 205, 55 and
// 16.
void TxPagesTechniqueArticle::DimensionSortie()
{
    const QString texte = ChPneuDimension->Texte();
    int32_t largeur = 0, serie = 0;
    double diametre = 0;
    if (Rogner(texte).isEmpty() || !AnalyserDimensionPneu(texte, largeur, serie, diametre))
        return; // an unreadable size stays as typed
    // A temporary record, used for its formatting alone; the form's own record is not touched when
    // the field is left.
    TxTechniqueArticle t;
    t.PneuLargeur = largeur;
    t.PneuSerie = serie;
    t.PneuDiametre = diametre;
    const QString standard = t.Dimension();
    // Compared with the text as typed, spaces included, and written only when different, so that
    // leaving an already standard size changes nothing in the field.
    if (standard != texte)
        ChPneuDimension->SetTexte(standard);
}

// Sets the controls of the four pages whatever the article's nature, so no value of the article
// shown before stays behind on a hidden page. It mirrors Relever field by field: a property shown
// here but not read there would be lost, as Relever starts from a blank record.
void TxPagesTechniqueArticle::Montrer(const TxTechniqueArticle& t)
{
    ChPneuDimension->SetTexte(t.Dimension());
    FChPneuCharge->SetTexte(t.PneuCharge);
    FChPneuVitesse->SetTexte(t.PneuVitesse);
    FLsPneuSaison->SetValeur(t.PneuSaison);
    FChPneuMarque->SetTexte(t.PneuMarque);
    FChPneuProfil->SetTexte(t.PneuProfil);
    FCbPneuRenforce->SetCoche(t.PneuRenforce);
    FCbPneuRunflat->SetCoche(t.PneuRunflat);
    FLsPneuEnergie->SetValeur(t.PneuEnergie);
    FLsPneuMouille->SetValeur(t.PneuMouille);
    FNbPneuBruit->SetValeur(t.PneuBruitDb);
    FLsPneuBruitClasse->SetValeur(t.PneuBruitClasse);
    FCbPneuNeige->SetCoche(t.PneuNeige);
    FCbPneuGlace->SetCoche(t.PneuGlace);
    FChPneuEprel->SetTexte(t.PneuEprel);
    FChFluideViscosite->SetTexte(t.FluideViscosite);
    FChFluideAcea->SetTexte(t.FluideAcea);
    FChFluideApi->SetTexte(t.FluideApi);
    FChFluideHomologations->SetTexte(t.FluideHomologations);
    FChPieceRefOrigine->SetTexte(t.PieceRefOrigine);
    FChPieceRemplaceePar->SetTexte(t.PieceRemplaceePar);
    FChPieceEquipementier->SetTexte(t.PieceEquipementier);
    FChPieceRefEquipementier->SetTexte(t.PieceRefEquipementier);
    FCbPieceReemploi->SetCoche(t.PieceReemploi);
    FChForfaitMarques->SetTexte(t.ForfaitMarques);
    FChForfaitModeles->SetTexte(t.ForfaitModeles);
    FDtForfaitDu->SetValeur(t.ForfaitValideDu);
    DtForfaitAu->SetValeur(t.ForfaitValideAu);
}

// Returns false when the tyre size is filled in but unreadable. The other fields are read all the
// same, and the caller decides what to do with the refusal.
bool TxPagesTechniqueArticle::Relever(TxTechniqueArticle& t) const
{
    // What t held before is wiped, the article's id included; ReleverTechnique puts the id back
    // afterwards.
    t = TxTechniqueArticle();
    bool lue = true;
    const QString dimension = Rogner(ChPneuDimension->Texte());
    // An empty size is valid: it skips the parsing, leaves the three numbers at their defaults and
    // keeps lue at true.
    if (!dimension.isEmpty())
        lue = AnalyserDimensionPneu(dimension, t.PneuLargeur, t.PneuSerie, t.PneuDiametre);
    t.PneuCharge = FChPneuCharge->Texte();
    t.PneuVitesse = FChPneuVitesse->Texte();
    t.PneuSaison = FLsPneuSaison->Valeur();
    t.PneuMarque = FChPneuMarque->Texte();
    t.PneuProfil = FChPneuProfil->Texte();
    t.PneuRenforce = FCbPneuRenforce->Coche();
    t.PneuRunflat = FCbPneuRunflat->Coche();
    t.PneuEnergie = FLsPneuEnergie->Valeur();
    t.PneuMouille = FLsPneuMouille->Valeur();
    // Rounds to the nearest whole number instead of cutting: 71.6 gives 72. In the default
    // rounding mode an exact half goes to the even side, so 70.5 gives 70.
    t.PneuBruitDb = int32_t(std::nearbyint(FNbPneuBruit->Valeur()));
    t.PneuBruitClasse = FLsPneuBruitClasse->Valeur();
    t.PneuNeige = FCbPneuNeige->Coche();
    t.PneuGlace = FCbPneuGlace->Coche();
    t.PneuEprel = FChPneuEprel->Texte();
    t.FluideViscosite = FChFluideViscosite->Texte();
    t.FluideAcea = FChFluideAcea->Texte();
    t.FluideApi = FChFluideApi->Texte();
    t.FluideHomologations = FChFluideHomologations->Texte();
    t.PieceRefOrigine = FChPieceRefOrigine->Texte();
    t.PieceRemplaceePar = FChPieceRemplaceePar->Texte();
    t.PieceEquipementier = FChPieceEquipementier->Texte();
    t.PieceRefEquipementier = FChPieceRefEquipementier->Texte();
    t.PieceReemploi = FCbPieceReemploi->Coche();
    t.ForfaitMarques = FChForfaitMarques->Texte();
    t.ForfaitModeles = FChForfaitModeles->Texte();
    t.ForfaitValideDu = FDtForfaitDu->Valeur();
    t.ForfaitValideAu = DtForfaitAu->Valeur();
    return lue;
}

// ----- The form's side --------------------------------------------------------------------

void TxVueFicheArticle::ConstruireTechnique()
{
    // The pages belong to the form through their parent. The section keys below are also the
    // nature codes that AppliquerNature compares, so a key renamed here has to be renamed there.
    FPagesTechnique = new TxPagesTechniqueArticle(this);
    Sections()->Ajouter(QStringLiteral("PNEU"), Traduire("Pneu"), FPagesTechnique->Pneu, GlypheColis);
    Sections()->Ajouter(QStringLiteral("FLUIDE"), Traduire("Fluide"), FPagesTechnique->Fluide, GlypheColis);
    Sections()->Ajouter(QStringLiteral("PIECE"), Traduire("Références"), FPagesTechnique->Piece, GlypheColis);
    Sections()->Ajouter(QStringLiteral("FORFAIT"), Traduire("Marques et validité"), FPagesTechnique->Forfait, GlypheColis);
}

// Lets the form put the size in standard form itself, without waiting for the field to lose the
// focus.
void TxVueFicheArticle::DimensionPneuSortie() { FPagesTechnique->DimensionSortie(); }

void TxVueFicheArticle::MontrerTechnique() { FPagesTechnique->Montrer(FTechnique); }

// The id is set after Relever because Relever begins by resetting the record. The result is passed
// on unchanged, so false still means an unreadable tyre size. FTechnique is not modified.
bool TxVueFicheArticle::ReleverTechnique(TxTechniqueArticle& t) const
{
    const bool lue = FPagesTechnique->Relever(t);
    t.IdArticle = FArticle.Id;
    return lue;
}

// Works from the nature chosen in the header at this moment and not from the stored article, so it
// has to run again whenever that choice or the article changes.
void TxVueFicheArticle::AppliquerNature()
{
    const QString n = FEnteteArticle->LsNatureRivura->Valeur();
    FGenerale->CbMoPeinture->setVisible(n == QLatin1String("MO"));
    for (QWidget* w : FGenerale->CoutHoraire)
        w->setVisible(n == QLatin1String("MO") && FPrixVisibles);
    // The option decides the type: offered only before the first save.
    FEnteteArticle->CbOptionNature->setVisible(!FArticle.Existant && NatureMarchandise(n));
    FEnteteArticle->CbOptionNature->SetLibelle(LibelleOptionNature(n));
    // At most one of the four sections is shown, the one whose key equals the nature; a nature
    // such as MO hides them all. Hiding a section does not clear its controls, so what was typed
    // there is still read by ReleverTechnique.
    for (const char* cle : {"PNEU", "FLUIDE", "PIECE", "FORFAIT"})
        Sections()->Montrer(QString::fromLatin1(cle), n == QLatin1String(cle));
}

} // namespace zov
