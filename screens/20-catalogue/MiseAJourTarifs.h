#pragma once
// The bulk price update ("CATALOGUE.MAJ_TARIFS"): a target, a filter, an
// action and a value give prepared lines with their current and new values
// and the sale prices that would follow; a new value may be retouched or a
// line dropped, then every changing line is written in one transaction.
// Nothing is written before "Appliquer la mise à jour".
#include "data/catalogue/MajTarifs.h"
#include "ui/foundation/Controles.h"

#include <QString>
#include <QVector>

namespace zov {

class TZov_Champ;
class TZov_Jauge;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TZov_Tableau;

class TxVueMajTarifs : public TxVue {
    Q_OBJECT
public:
    explicit TxVueMajTarifs(QWidget* parent = nullptr);

    void Activer() override;

    TxDemandeMaj Demande() const;
    const QVector<TxLigneMaj>& Lignes() const { return FLignes; }
    // The text of a cell, by column key ("NOUVEAU", "HT"...); empty outside.
    QString Cellule(int ligne, const QString& cle) const;
    // The sale prices excl. and incl. VAT the line would give.
    void VenteDeLigne(const TxLigneMaj& l, Monnaie& ht, Monnaie& ttc) const;
    QString TexteValeur(const TxLigneMaj& l, Monnaie v) const;
    // The retouch of a line's new value, as the grid writes it.
    bool EcrireNouveau(int ligne, const QString& texte, QString& message);

    void ClicPreparer();
    void ClicAppliquer();
    void ClicRetirer();
    void ClicVider();

    TZov_ListeDeroulante* LsCible() const { return FLsCible; }
    TZov_Champ* ChRecherche() const { return FChRecherche; }
    TZov_ListeDeroulante* LsFamille() const { return FLsFamille; }
    TZov_ListeDeroulante* LsActifs() const { return FLsActifs; }
    TZov_ListeDeroulante* LsAction() const { return FLsAction; }
    TZov_Nombre* NbValeur() const { return FNbValeur; }
    TZov_ListeDeroulante* LsArrondi() const { return FLsArrondi; }
    TZov_Bouton* BtPreparer() const { return FBtPreparer; }
    TZov_Bouton* BtAppliquer() const { return FBtAppliquer; }
    TZov_Bouton* BtRetirer() const { return FBtRetirer; }
    TZov_Bouton* BtVider() const { return FBtVider; }
    TZov_Jauge* Jauge() const { return FJauge; }
    TZov_Etiquette* Bandeau() const { return FBandeau; }
    TZov_Tableau* Tableau() const { return FTab; }
    // The column of a key, -1 when absent.
    int Colonne(const QString& cle) const;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Construire();
    void DefinirColonnes(bool avecGamme);
    void ActionChange();
    void CibleChange();
    void MajBandeau();
    QString LireCellule(int ligne, int colonne) const;
    void CouleurLigne(int ligne, TColor& texte) const;

    bool FConstruit = false;
    int FDecimales = 2;
    QVector<TxLigneMaj> FLignes;
    QStringList FCles; // the grid's column keys, in order
    TZov_ListeDeroulante *FLsCible = nullptr, *FLsFamille = nullptr, *FLsActifs = nullptr, *FLsAction = nullptr,
                         *FLsArrondi = nullptr;
    TZov_Champ* FChRecherche = nullptr;
    TZov_Nombre* FNbValeur = nullptr;
    TZov_Bouton *FBtPreparer = nullptr, *FBtAppliquer = nullptr, *FBtRetirer = nullptr, *FBtVider = nullptr;
    TZov_Jauge* FJauge = nullptr;
    TZov_Etiquette* FBandeau = nullptr;
    TZov_Tableau* FTab = nullptr;
};

} // namespace zov
