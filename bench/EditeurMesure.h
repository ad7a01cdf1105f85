#pragma once
// What the document editor's measuring programs share besides the screen
// bench: long spare-parts documents.
#include "data/documents/Ventes.h"

#include "bench/EcranMesure.h"

namespace zov::mesure {

// The editor's benches were the first screen ones: same bench, older name.
using TxBancEditeur = TxBancEcran;

// The i-th line (from 0) of the long spare-parts documents, at 20 % VAT.
inline TxLigneVente LigneDeRechange(int i)
{
    TxLigneVente l;
    l.Ordre = i + 1;
    l.Reference = QStringLiteral("REF-%1").arg(i, 4, 10, QLatin1Char('0'));
    l.Libelle = QStringLiteral("Pièce de rechange numéro %1").arg(i);
    l.Quantite = 1 + i % 7;
    l.Unite = QStringLiteral("U");
    l.PrixUnitaireHt = Monnaie::DepuisDouble(3.5 + i);
    l.CodeTva = QStringLiteral("N20");
    l.TauxTva = 20;
    return l;
}

} // namespace zov::mesure
