#pragma once
// The article form's technical pages, one per garage nature that has some:
// tyre (size, indexes, EU label), fluid grades, part references, and the
// makes, models and period of a flat rate. They show and read back the
// article's technical record; the form adds them and says which one shows.
#include "data/catalogue/Technique.h"

#include <QObject>

class QScrollArea;

namespace zov {

class TxVue;
class TZov_Case;
class TZov_Champ;
class TZov_Date;
class TZov_ListeDeroulante;
class TZov_Nombre;

class TxPagesTechniqueArticle : public QObject {
public:
    explicit TxPagesTechniqueArticle(TxVue* fiche);

    void Montrer(const TxTechniqueArticle& t);
    // False for a non-empty size that does not read; the record keeps what was read.
    bool Relever(TxTechniqueArticle& t) const;
    // The tyre size put in its standard form; an unreadable one stays as typed.
    void DimensionSortie();

    QScrollArea *Pneu = nullptr, *Fluide = nullptr, *Piece = nullptr, *Forfait = nullptr;
    TZov_Champ* ChPneuDimension = nullptr;
    TZov_Date* DtForfaitAu = nullptr;

private:
    TZov_Champ *FChPneuCharge = nullptr, *FChPneuVitesse = nullptr, *FChPneuMarque = nullptr,
               *FChPneuProfil = nullptr, *FChPneuEprel = nullptr, *FChFluideViscosite = nullptr,
               *FChFluideAcea = nullptr, *FChFluideApi = nullptr, *FChFluideHomologations = nullptr,
               *FChPieceRefOrigine = nullptr, *FChPieceRemplaceePar = nullptr, *FChPieceEquipementier = nullptr,
               *FChPieceRefEquipementier = nullptr, *FChForfaitMarques = nullptr, *FChForfaitModeles = nullptr;
    TZov_ListeDeroulante *FLsPneuSaison = nullptr, *FLsPneuEnergie = nullptr, *FLsPneuMouille = nullptr,
                         *FLsPneuBruitClasse = nullptr;
    TZov_Nombre* FNbPneuBruit = nullptr;
    TZov_Case *FCbPneuRenforce = nullptr, *FCbPneuRunflat = nullptr, *FCbPneuNeige = nullptr, *FCbPneuGlace = nullptr,
              *FCbPieceReemploi = nullptr;
    TZov_Date* FDtForfaitDu = nullptr;
};

} // namespace zov
