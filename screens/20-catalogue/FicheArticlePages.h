#pragma once
// The article form's header band and its pages beside "Général", the
// stock, accounting and technical ones: designation, ranges, prices by
// price type, components, suppliers and packagings. Each page lays out its
// controls on TxBlocs and keeps them; the form fills and reads them and
// answers their changes.
#include "ui/forms/Blocs.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QVector>

class QScrollArea;
class QWidget;

namespace zov {

class TxVueFiche;
class TZov_Bouton;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;
class TZov_TexteRiche;
enum class TxGenreBouton;

// Code, barcode, nature, fiscal nature, label, family and state; "Actif" in
// the banner.
class TxEnteteArticle : public QObject {
public:
    explicit TxEnteteArticle(TxVueFiche* fiche);

    TZov_Champ *ChCode = nullptr, *ChCodeBarre = nullptr, *ChLibelle = nullptr;
    TZov_ListeDeroulante *LsType = nullptr, *LsNatureRivura = nullptr, *LsNature = nullptr, *LsFamille = nullptr,
                         *LsEtat = nullptr;
    TZov_Case *CbOptionNature = nullptr, *CbActif = nullptr;
};

// What documents print for the article, formatting included.
class TxPageDesignationArticle : public QObject {
public:
    explicit TxPageDesignationArticle(TxVueFiche* fiche);

    QScrollArea* Page = nullptr;
    TZov_TexteRiche* TxtDesignation = nullptr;
};

// The one or two ranges and the matrix of their combinations.
class TxPageGammesArticle : public QObject {
public:
    explicit TxPageGammesArticle(TxVueFiche* fiche);

    QScrollArea* Page = nullptr;
    TZov_ListeDeroulante *LsGamme1 = nullptr, *LsGamme2 = nullptr, *LsAffichage = nullptr;
    TZov_Bouton *BtInverser = nullptr, *BtGenererCb = nullptr;
    TZov_Tableau* TabMatrice = nullptr;
    TZov_Etiquette *EtiMarge = nullptr, *EtiMatrice = nullptr;
};

// One line per price type, the combination they are for, and their detail.
class TxPageTarifsArticle : public QObject {
public:
    TxPageTarifsArticle(TxVueFiche* fiche, int decimalesPrix);

    // The combination list shows above the grid, which moves down for it.
    void MontrerCombinaisons(bool montrer);

    QScrollArea* Page = nullptr;
    TZov_ListeDeroulante* LsGammeTarif = nullptr;
    TZov_Tableau* TabTarifs = nullptr;
    TZov_Bouton *BtGrille = nullptr, *BtExceptions = nullptr, *BtRetirer = nullptr;
    TZov_Etiquette* EtiDetail = nullptr;

private:
    struct TxPlace {
        QWidget* Controle;
        QRect Rect; // 96-dpi units, without the combination list
    };
    QVector<TxPlace> FSousCombinaisons;
};

// The components grid and, for a composed article, its own VAT code,
// accounts and prices above it and its totals below.
class TxPageComposantesArticle : public QObject {
public:
    explicit TxPageComposantesArticle(TxVueFiche* fiche);

    // The composed article's zones shown or hidden; the grid makes room
    // for them. The two totals against the price show with a price only.
    void MontrerZonesCompose(bool montrer);

    struct TxTotal {
        TZov_Etiquette* Intitule;
        TZov_Nombre* Montant;
    };
    QScrollArea* Page = nullptr;
    TZov_Etiquette* EtiCumul = nullptr;
    TZov_Tableau* Tab = nullptr;
    TZov_Bouton* BtRetirer = nullptr;
    TZov_ListeDeroulante* LsTva = nullptr;
    TZov_Champ *ChVente = nullptr, *ChAchat = nullptr;
    TZov_Nombre *NbHt = nullptr, *NbTtc = nullptr;
    TZov_Case* CbImpose = nullptr;
    // Purchase, cost, sale, incl. VAT, margin, then the gap and the margin
    // against the composed price.
    QVector<TxTotal> Totaux;

private:
    TxVueFiche* FFiche;
    bool FDecale = false;
};

// A help text, an editable grid and a row of buttons under it: the
// suppliers page and the packagings page.
class TxPageListeArticle : public QObject {
public:
    TxPageListeArticle(TxVueFiche* fiche, const char* nom, const QString& aide, const QString& vide);

    // The next button of the row under the grid.
    TZov_Bouton* Bouton(const char* nom, const QString& libelle, int largeur, TxGenreBouton genre, int glyphe);

    QScrollArea* Page = nullptr;
    TZov_Tableau* Tab = nullptr;
    QVector<TZov_Bouton*> Boutons;

private:
    TxRangeeBoutons FBoutons;
};

} // namespace zov
