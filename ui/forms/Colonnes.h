#pragma once
// The column chooser of editable sheets: which columns of a TZov_Tableau
// show, in which order, kept as one text "A|B|C". Imposed columns (Fixe)
// always show, first.
#include "ui/forms/Tableau.h"

#include <QStringList>
#include <QVector>

namespace zov {

QString JoindreColonnes(const QStringList& cles);
// The text trimmed, split at "|", empty pieces dropped; pieces not trimmed.
QStringList SeparerColonnes(const QString& texte);
// The imposed columns in catalogue order, then the choice's other known keys
// in its order, once each (keys compared without regard to case).
QStringList AppliquerColonnes(const QVector<TxColonneTableau>& catalogue, const QStringList& choix);

// The model behind the chooser's dialog.
class TxPiloteColonnes {
public:
    TxPiloteColonnes(const QVector<TxColonneTableau>& catalogue, const QStringList& choix);
    ~TxPiloteColonnes();

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Tableau* Tableau() const { return FTab; }
    const QStringList& Cles() const { return FCles; }

    QString Lire(int ligne, int colonne) const;
    bool Ecrire(int ligne, int colonne, const QString& valeur, QString& message);
    void Monter();
    void Descendre();
    QStringList Resultat() const;

private:
    bool Imposee(const QString& cle) const;
    void Echanger(int a, int b);

    QVector<TxColonneTableau> FCatalogue;
    QStringList FCles;
    QVector<bool> FRetenues;
    TxFenetreDialogue* FForm = nullptr;
    TZov_Tableau* FTab = nullptr;
};

// False, the choice unchanged, when cancelled or for an empty catalogue.
bool ChoisirColonnes(const QString& titre, const QVector<TxColonneTableau>& catalogue, QStringList& choix);

} // namespace zov
