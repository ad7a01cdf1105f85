#pragma once
// The accounts-per-VAT-code table the article and the family forms show:
// its columns, the cells both read the same way, and how a typed account is
// taken.
#include "ui/forms/Tableau.h"

#include <QString>
#include <QVector>

namespace zov {

// Rate (right-aligned), VAT code, label, sales and purchase accounts, all in
// capitals; the two accounts take the dossier's length and its mention.
QVector<TxColonneTableau> ColonnesComptesTva(int largeurLibelle, int largeurCompte);

// Cells 1 to 4 of a line: code, label, sales and purchase accounts; empty
// for any other column.
template <class Ligne>
QString CelluleCompteTva(const Ligne& ligne, int colonne)
{
    switch (colonne) {
    case 1: return ligne.CodeTva;
    case 2: return ligne.LibelleTva;
    case 3: return ligne.CompteVente;
    case 4: return ligne.CompteAchat;
    default: return {};
    }
}

// A typed account as these columns take it: trimmed, in capitals, letters and
// digits only, 20 at most (false, with the message, otherwise), then completed
// to the dossier's length; empty stays empty.
bool LireCompteTva(const QString& texte, QString& compte, QString& message);

} // namespace zov
