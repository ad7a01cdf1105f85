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

#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>

#include <cmath>

namespace zov {


namespace {

// Runs an action when the watched editor loses the focus.
class TxSurSortie : public QObject {
public:
    TxSurSortie(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            FAction();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> FAction;
};

TZov_Champ* TexteTechnique(QWidget* page, int x, int y, int largeur, const QString& titre, const QString& message, int longueur,
                  bool majuscules)
{
    auto* c = xPlacer(new TZov_Champ, page, x, y, largeur, 72);
    c->SetTitre(titre);
    c->SetMessage(message);
    c->SetLongueurMax(longueur);
    c->SetMajuscules(majuscules);
    return c;
}

TZov_ListeDeroulante* ListeTechnique(QWidget* page, int x, int y, int largeur, const QString& titre, const QStringList& codes,
                            const std::function<QString(const QString&)>& libelle = {})
{
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, largeur, 72);
    l->SetTitre(titre);
    l->SetAvecCode(false);
    l->SetAvecVide(true);
    for (const QString& c : codes)
        l->Ajouter(c, libelle ? libelle(c) : c);
    return l;
}

TZov_Case* CaseTechnique(QWidget* page, int x, int y, int largeur, const QString& libelle)
{
    auto* c = xPlacer(new TZov_Case, page, x, y, largeur, 22);
    c->SetLibelle(libelle);
    return c;
}

} // namespace

TxPagesTechniqueArticle::TxPagesTechniqueArticle(TxVue* fiche) : QObject(fiche)
{
    QWidget* p = nullptr;
    Pneu = PageDefilee(fiche, 640, 430, Qt::ScrollBarAlwaysOff, p);
    ChPneuDimension = TexteTechnique(p, 20, 12, 180, Traduire("Dimension"), Traduire("Comme 205/55 R16"), 20, true);
    ChPneuDimension->setObjectName(QStringLiteral("PneuDimension"));
    ChPneuDimension->Edit()->installEventFilter(new TxSurSortie(ChPneuDimension, [this] { DimensionSortie(); }));
    FChPneuCharge = TexteTechnique(p, 212, 12, 110, Traduire("Indice de charge"), Traduire("Comme 91"), 8, true);
    FChPneuVitesse = TexteTechnique(p, 334, 12, 110, Traduire("Indice de vitesse"), Traduire("Comme V"), 4, true);
    FLsPneuSaison = ListeTechnique(p, 456, 12, 150, Traduire("Saison"), SaisonsPneu(), LibelleSaisonPneu);
    FChPneuMarque = TexteTechnique(p, 20, 90, 240, Traduire("Marque"), QString(), 40, false);
    FChPneuProfil = TexteTechnique(p, 272, 90, 334, Traduire("Profil"), Traduire("Le nom du pneu chez son fabricant"), 60, false);
    FCbPneuRenforce = CaseTechnique(p, 20, 170, 220, Traduire("Renforcé (XL)"));
    FCbPneuRunflat = CaseTechnique(p, 250, 170, 220, Traduire("Roulage à plat"));
    auto* titre = xPlacer(new TZov_Etiquette, p, 20, 206, 586, 18);
    titre->SetRole(TxRoleTexte::rtSurtitre);
    titre->SetTexte(Traduire("Étiquette européenne"));
    xPlacer(new TZov_Filet, p, 20, 224, 586, 7);
    FLsPneuEnergie = ListeTechnique(p, 20, 236, 140, Traduire("Carburant"), ClassesEtiquettePneu());
    FLsPneuMouille = ListeTechnique(p, 172, 236, 140, Traduire("Sol mouillé"), ClassesEtiquettePneu());
    FNbPneuBruit = xPlacer(new TZov_Nombre, p, 324, 236, 130, 72);
    FNbPneuBruit->SetTitre(Traduire("Bruit (dB)"));
    FNbPneuBruit->SetDecimales(0);
    FLsPneuBruitClasse = ListeTechnique(p, 466, 236, 140, Traduire("Classe de bruit"), ClassesBruitPneu());
    FCbPneuNeige = CaseTechnique(p, 20, 318, 220, Traduire("Neige (3PMSF)"));
    FCbPneuGlace = CaseTechnique(p, 250, 318, 200, Traduire("Verglas"));
    FChPneuEprel = TexteTechnique(p, 20, 350, 180, Traduire("Identifiant EPREL"), QString(), 12, false);

    Fluide = PageDefilee(fiche, 640, 180, Qt::ScrollBarAlwaysOff, p);
    FChFluideViscosite = TexteTechnique(p, 20, 12, 160, Traduire("Viscosité"), Traduire("Comme 5W-30"), 12, true);
    FChFluideAcea = TexteTechnique(p, 192, 12, 220, Traduire("Normes ACEA"), Traduire("Comme C3"), 40, false);
    FChFluideApi = TexteTechnique(p, 424, 12, 182, Traduire("Normes API"), Traduire("Comme SP"), 20, false);
    FChFluideHomologations = TexteTechnique(p, 20, 90, 586, Traduire("Homologations des constructeurs"),
                                   Traduire("Celles que le bidon porte"), 250, false);

    Piece = PageDefilee(fiche, 640, 210, Qt::ScrollBarAlwaysOff, p);
    FChPieceRefOrigine = TexteTechnique(p, 20, 12, 280, Traduire("Référence d'origine"), Traduire("Celle du constructeur"), 40, false);
    FChPieceRemplaceePar = TexteTechnique(p, 312, 12, 294, Traduire("Remplacée par"), Traduire("La référence qui la remplace"), 40, false);
    FChPieceEquipementier = TexteTechnique(p, 20, 90, 280, Traduire("Équipementier"), Traduire("La marque de la pièce"), 40, false);
    FChPieceRefEquipementier = TexteTechnique(p, 312, 90, 294, Traduire("Référence chez l'équipementier"), QString(), 40, false);
    FCbPieceReemploi = CaseTechnique(p, 20, 170, 400, Traduire("Pièce de réemploi"));

    Forfait = PageDefilee(fiche, 640, 250, Qt::ScrollBarAlwaysOff, p);
    FChForfaitMarques = TexteTechnique(p, 20, 12, 586, Traduire("Marques"),
                              Traduire("Vide : toutes. Plusieurs : séparées par une virgule"), 120, false);
    FChForfaitModeles = TexteTechnique(p, 20, 90, 586, Traduire("Modèles"),
                              Traduire("Vide : tous. Plusieurs : séparés par une virgule"), 200, false);
    FDtForfaitDu = xPlacer(new TZov_Date, p, 20, 168, 180, 72);
    FDtForfaitDu->setObjectName(QStringLiteral("ForfaitDu"));
    FDtForfaitDu->SetTitre(Traduire("Valable du"));
    DtForfaitAu = xPlacer(new TZov_Date, p, 212, 168, 180, 72);
    DtForfaitAu->setObjectName(QStringLiteral("ForfaitAu"));
    DtForfaitAu->SetTitre(Traduire("au"));
}

void TxPagesTechniqueArticle::DimensionSortie()
{
    const QString texte = ChPneuDimension->Texte();
    int32_t largeur = 0, serie = 0;
    double diametre = 0;
    if (Rogner(texte).isEmpty() || !AnalyserDimensionPneu(texte, largeur, serie, diametre))
        return; // an unreadable size stays as typed
    TxTechniqueArticle t;
    t.PneuLargeur = largeur;
    t.PneuSerie = serie;
    t.PneuDiametre = diametre;
    const QString standard = t.Dimension();
    if (standard != texte)
        ChPneuDimension->SetTexte(standard);
}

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

bool TxPagesTechniqueArticle::Relever(TxTechniqueArticle& t) const
{
    t = TxTechniqueArticle();
    bool lue = true;
    const QString dimension = Rogner(ChPneuDimension->Texte());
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
    FPagesTechnique = new TxPagesTechniqueArticle(this);
    Sections()->Ajouter(QStringLiteral("PNEU"), Traduire("Pneu"), FPagesTechnique->Pneu, GlypheColis);
    Sections()->Ajouter(QStringLiteral("FLUIDE"), Traduire("Fluide"), FPagesTechnique->Fluide, GlypheColis);
    Sections()->Ajouter(QStringLiteral("PIECE"), Traduire("Références"), FPagesTechnique->Piece, GlypheColis);
    Sections()->Ajouter(QStringLiteral("FORFAIT"), Traduire("Marques et validité"), FPagesTechnique->Forfait, GlypheColis);
}

void TxVueFicheArticle::DimensionPneuSortie() { FPagesTechnique->DimensionSortie(); }

void TxVueFicheArticle::MontrerTechnique() { FPagesTechnique->Montrer(FTechnique); }

bool TxVueFicheArticle::ReleverTechnique(TxTechniqueArticle& t) const
{
    const bool lue = FPagesTechnique->Relever(t);
    t.IdArticle = FArticle.Id;
    return lue;
}

void TxVueFicheArticle::AppliquerNature()
{
    const QString n = FEnteteArticle->LsNatureRivura->Valeur();
    FGenerale->CbMoPeinture->setVisible(n == QLatin1String("MO"));
    for (QWidget* w : FGenerale->CoutHoraire)
        w->setVisible(n == QLatin1String("MO") && FPrixVisibles);
    // The option decides the type: offered only before the first save.
    FEnteteArticle->CbOptionNature->setVisible(!FArticle.Existant && NatureMarchandise(n));
    FEnteteArticle->CbOptionNature->SetLibelle(LibelleOptionNature(n));
    for (const char* cle : {"PNEU", "FLUIDE", "PIECE", "FORFAIT"})
        Sections()->Montrer(QString::fromLatin1(cle), n == QLatin1String(cle));
}

} // namespace zov
