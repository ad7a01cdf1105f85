#pragma once
// The "Entreprise" page of the third-party forms: the facts the public
// company directory published about the company, read-only, and a button
// that asks the form to read them again (the page never calls the directory).
#include "data/reference/TiersEntreprise.h"

#include <QObject>
#include <QVector>

#include <functional>

class QWidget;

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;

class TxPageEntreprise : public QObject {
    Q_OBJECT
public:
    // Every control owned by the page's widget; the page object by proprietaire.
    TxPageEntreprise(QObject* proprietaire, QWidget* page);

    void Montrer(const TxEntrepriseTiers& entreprise);
    void Activer(bool actif);

    // Raised by the refresh button with the page as sender.
    std::function<void(QObject*)> OnActualiser;

    TZov_Bouton* BtActualiser() const { return FBtActualiser; }
    TZov_Etiquette* EtiVide() const { return FEtiVide; }
    TZov_Etiquette* EtiLuLe() const { return FEtiLuLe; }
    // The value labels, from "Dénomination" to "Dirigeants".
    const QVector<TZov_Etiquette*>& Valeurs() const { return FValeurs; }
    const QVector<TZov_Etiquette*>& Titres() const { return FTitres; }

    // "1 234 568 €": rounded to whole euros, the program's grouping.
    static QString EnEuros(Monnaie montant);

private:
    QWidget* FPage = nullptr;
    TZov_Etiquette* FEtiVide = nullptr;
    TZov_Bouton* FBtActualiser = nullptr;
    QVector<TZov_Etiquette*> FTitres, FValeurs;
    TZov_Etiquette* FEtiLuLe = nullptr;
};

} // namespace zov
