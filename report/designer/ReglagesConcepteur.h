#pragma once
// How the designer last showed its page, per user: the zoom and whether the
// page filled the window's width. The file is shared with the preview,
// which keeps its own section there. Neither reading nor writing ever
// raises: a missing, locked or damaged file means the defaults.
#include <QString>

#include <cstdint>

namespace zov::report {

struct TxReglagesConcepteur {
    bool Largeur = false; // fitted to the window's width
    int32_t Zoom = 100;   // percent
};

// "Zov Report/concepteur.ini" under the user's own settings root; the
// folder is not created here.
QString FichierReglagesConcepteur();
// The zoom is brought between bas and haut (haut wins when bas > haut).
TxReglagesConcepteur LireReglagesConcepteur(const QString& fichier, int32_t defaut, int32_t bas, int32_t haut);
// Section "Concepteur" only; every other line of the file stays.
void EcrireReglagesConcepteur(const QString& fichier, const TxReglagesConcepteur& reglages);

} // namespace zov::report
