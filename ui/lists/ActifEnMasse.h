#pragma once
// "Rendre inactif" / "Rendre actif" in the row menu of a list of articles,
// customers or vehicles, applied to the whole selection in one go; the
// common views "Actifs" and "Inactifs" made once per list; the ACTIF filter.
#include "core/ActifEnMasse.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QMenu;

namespace zov {

class TxGrilleListe;
class TxSourceListe;
class TxVue;

class TxMenuActif : public QObject {
    Q_OBJECT
public:
    // Owned by the view; chains the grid's row-menu handler already there.
    static TxMenuActif* Brancher(TxVue* vue, TxGrilleListe* grille, TxCibleActif cible, const QString& cleDefaut);

    TxCibleActif Cible() const { return FCible; }
    QString CleEcran() const;
    QStringList ClesVisees(int ligne) const;
    TxBilanActif Appliquer(bool actif, int ligne);
    int LigneMenu() const { return FLigneMenu; }
    void AppliquerDepuisMenu(bool actif);

    static QString LibelleMenu(bool actif, int nb);
    static QString TexteQuestion(bool actif, int nb, TxCibleActif cible);
    static QString TexteBilan(bool actif, const TxBilanActif& bilan);

private:
    TxMenuActif(TxVue* vue, TxGrilleListe* grille, TxCibleActif cible, const QString& cleDefaut);
    void CompleterMenu(QObject* emetteur, QMenu* menu, int ligne);

    TxVue* FVue;
    TxGrilleListe* FGrille;
    TxCibleActif FCible;
    QString FCleDefaut;
    std::function<void(QObject*, QMenu*, int)> FMenuAvant;
    int FLigneMenu = -1;
};

void xCreerVuesActifs(const QString& cleListe, TxSourceListe* source, TxGrilleListe* grille, bool texteBrut);
void PoserFiltreActif(TxSourceListe* source, bool actif, bool texteBrut);

} // namespace zov
