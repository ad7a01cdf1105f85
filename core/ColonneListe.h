#pragma once
// One column of a list: the field the list's query names, its caption and
// width, how it aligns and whether it is totalled. A column belongs to
// whoever adds it to a list.
#include "core/LitteralSql.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>

namespace zov {

enum TxAlignement { alGauche, alCentre, alDroite };

// Numbers to the right, dates and yes/no centred, texts to the left.
TxAlignement AlignementParDefaut(TxTypeColonne type);

class TxColonneListe {
public:
    // Visible, aligned by its kind, totalled for decimals and amounts only
    // (an integer column is totalled only when the caller says so).
    TxColonneListe(const QString& nom, const QString& titre, TxTypeColonne type, int32_t largeur);

    QString Nom;        // as the query's result names it; used as is in SQL
    QString Titre;
    QString TitreCourt; // shown when the caption does not fit
    TxTypeColonne TypeColonne;
    int32_t Largeur;    // pixels at 96 dpi
    TxAlignement Alignement;
    bool Visible = true;
    bool Totalisable = false;
    bool Protegee = false; // neither hidden nor moved by the user
    QString Groupe;        // the column chooser's group
    QString Filtre;        // what the user typed in the filter cell
    // For filters on a word index: the SELECT of the keys matching a word.
    std::function<QString(const QString&)> MotsDuFiltre;
    // For a column the query computes from a stored one (a quote's number
    // and its version): from what the user typed, a condition on the stored
    // column that its index serves, with "?" markers and their values
    // appended; empty when none applies. It only narrows: the column's own
    // filter still holds.
    std::function<QString(const QString& filtre, QVariantList& valeurs)> FiltreIndexe;
};

} // namespace zov
