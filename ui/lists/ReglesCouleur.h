#pragma once
// The colour rules a list puts in its standard layout: one rule made in one
// line, and the muted rows of inactive records that most lists share.
#include "data/lists/Modele.h"
#include "ui/foundation/Theme.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace zov {

// A rule that paints the text (the row, or only its cell) where the column
// matches. Fond and Gras stay as a rule leaves them; set them on the result.
std::unique_ptr<TxRegleCouleur> RegleCouleur(const QString& colonne, const QString& valeur, TColor texte,
                                             int cible = crLigne, int operateur = orEgal);

// The whole row in the muted text colour where the column reads the value.
void GriserSi(TxListeReglesCouleur& regles, const QString& colonne, const QString& valeur);
void GriserSi(TxDispositionListe* disposition, const QString& colonne, const QString& valeur);

// The whole row in the muted text colour when ACTIF reads "Non" (rules
// compare the shown value, and a boolean cell shows "Non").
void GriserInactifs(TxListeReglesCouleur& regles);
void GriserInactifs(TxDispositionListe* disposition);

} // namespace zov
