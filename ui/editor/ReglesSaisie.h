#pragma once
// What typing in a row of the lines sheet does to its line, without any
// widget: the checks of the number cells, the costs and margins, the kind a
// line takes after an edit, the cells a row freezes, the replacement
// question, the stock hint under the sheet and its freshness.
#include "data/catalogue/Stocks.h"
#include "data/documents/Ventes.h"

#include <QHash>

#include <cstdint>
#include <functional>

namespace zov {

// Standard column positions of the lines sheet.
enum TxColonneLigne {
    clRef = 0, clLib = 1, clUnite = 2, clLong = 3, clLarg = 4, clEpais = 5, clQte = 6, clPu = 7, clRemise = 8,
    clTva = 9, clHt = 10, clCompte = 11, clPr = 12, clMarge = 13, clPuTtc = 14, clTtc = 15, clPoids = 16,
    clAchat = 17, clFraisPct = 18, clCoef = 19, clTarif = 20, clGamme = 21, clCb = 22, clPoste = 23,
    clRefFou = 24, clRepr = 25, clVehicule = 26, clIngr = 27, clZones = 28
};

// An amount to four decimals from a typed value.
Monnaie MontantSaisi(double valeur);

// A line whose work the user would lose: a non-article line with a label,
// or an article line whose price was typed.
bool LigneARemplacer(const TxLigneVente& ligne);
// The question before an article replaces row `ligne` (0-based); `legende`
// is the new article's "CODE - LIBELLE".
QString TexteRemplacement(int ligne, const TxLigneVente& actuelle, const QString& legende, int decimalesPrix,
                          int decimalesUnite);

// The kind after an accepted edit (titles, sub-totals and discount lines
// keep theirs).
void PoserGenreApresSaisie(TxLigneVente& ligne);

// Refusals of the number cells; empty when the value passes.
// `remiseMax` below 0: no limit.
QString RefusQuantite(double valeur, const TxLigneVente& ligne);
QString RefusRemise(double valeur, double remiseMax);
QString RefusCout(int colonne, double valeur);

// A cost cell typed (PR, MARGE, ACHAT, FRAISPCT, COEF): the line follows.
// `vide` for an erased text. True when the unit price changed.
bool AppliquerCout(TxLigneVente& ligne, int colonne, double valeur, bool vide, int decimalesPrix);
// The text of a cost cell, empty unless an article line that is not empty.
QString TexteCout(const TxLigneVente& ligne, int colonne, int decimalesPrix);

// What decides the frozen cells of a row.
struct TxContexteCellule {
    bool VoitPrixAchat = true;
    bool Achat = false;
    bool TvaImposee = false;
    bool AvecLigne = true;
    bool Composant = false; // a component row
};
bool CelluleFigeeLigne(const TxLigneVente& ligne, int colonne, const TxContexteCellule& contexte);

// The price hint of a typed price the tariff could take back.
QString TexteRappelTarif();
// "Stock : …   ·   reliquat clients : …   ·   reliquat fournisseurs : …",
// empty for an article without stock management. When other depots than
// the line's (idDepot) hold some, the stock says where: « Stock : 12 U,
// dont 0 au dépôt PRINCIPAL de la ligne et 12 au dépôt RESERVE ».
QString TexteStock(const TxSituationArticle& situation, int32_t idDepot = 0);
// The information line: both joined by five blanks, else the one there is.
QString JoindreInfoLigne(const QString& stock, const QString& rappel);

// The stock readings kept per article, fresh for 60 s on a monotonic clock
// the tests may replace.
class TxCacheStock {
public:
    static constexpr uint64_t DureeFraicheur = 60000;
    std::function<uint64_t()> Horloge; // milliseconds; monotonic by default
    TxCacheStock();
    bool Frais(int32_t idArticle) const;
    const TxSituationArticle* Lecture(int32_t idArticle) const;
    void Poser(int32_t idArticle, const TxSituationArticle& situation);
    void Vider() { FLus.clear(); }

private:
    struct TxStockLu {
        TxSituationArticle Situation;
        uint64_t Quand = 0;
    };
    QHash<int32_t, TxStockLu> FLus;
};

// The answer of a group discount laid on `lignes` lines.
QString TexteRemiseGroupe(double pourcentage, int lignes);

// A composed heading summarised from the article lines of its block: the
// common VAT code and account, the common discount, else empty / 0.
void ResumerDepuisComposants(TxLigneVente& entete, const QVector<const TxLigneVente*>& composants);

} // namespace zov
