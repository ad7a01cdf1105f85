#pragma once
// The company-directory search dialog: a name, a postal code or department,
// or a SIREN or SIRET number; "Rechercher" asks the public directory (nothing
// leaves before), the establishments show in a grid and "Reprendre" takes
// one. A name that finds nothing is retried shorter, word by word.
#include "data/reference/Annuaire.h"
#include "ui/forms/Tableau.h"

#include <QObject>

namespace zov {

class TxFenetreDialogue;
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;

// The grid, raising OnActiver on a double-click after its own handling.
class TxTableauAnnuaire : public TZov_Tableau {
    Q_OBJECT
public:
    using TZov_Tableau::TZov_Tableau;
    TxSurNotification OnActiver;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TxPiloteAnnuaire : public QObject {
    Q_OBJECT
public:
    TxPiloteAnnuaire(const QString& nom, const QString& codePostal);
    ~TxPiloteAnnuaire() override;

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Champ* ChNom() const { return FNom; }
    TZov_Champ* ChCp() const { return FCp; }
    TZov_Champ* ChNumero() const { return FNumero; }
    TZov_Etiquette* EtiStatut() const { return FEti; }
    TxTableauAnnuaire* Tableau() const { return FTab; }
    TZov_Case* CbFermes() const { return FCbFermes; }
    const QVector<TxEtablissementAnnuaire>& Toutes() const { return FToutes; }
    const QVector<TxEtablissementAnnuaire>& Lignes() const { return FLignes; }

    void Chercher();
    void Filtrer();
    void Valider();
    QString Lire(int ligne, int colonne) const;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TxFenetreDialogue* FForm = nullptr;
    TZov_Champ *FNom = nullptr, *FCp = nullptr, *FNumero = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TxTableauAnnuaire* FTab = nullptr;
    TZov_Case* FCbFermes = nullptr;
    QVector<TxEtablissementAnnuaire> FToutes, FLignes;
};

// True when the user took an establishment, then in etablissement (emptied first).
bool xChercherEntreprise(const QString& nom, const QString& codePostal, TxEtablissementAnnuaire& etablissement);

} // namespace zov
