#pragma once
// Copies of customer files written for another program to open: one private
// folder of the user ("Zov Rorade" under the cache folder, owner-only, never
// a link), files written whole and owner-only, names cleaned, then opened by
// the desktop's program for their kind.
#include "core/NomFichier.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace zov {

// The sub-folder of the private folder, created owner-only when missing;
// throws a French message when it cannot be made or is not the user's own.
QString DossierPrive(const QString& sousDossier);
// Writes the contents under that name in the folder (TxFichierPartage, mode 0600,
// replacing a file of that name); returns the path; throws on failure.
QString EcrireFichierPrive(const QString& dossier, const QString& nom, const QByteArray& contenu);

// The tests record what would be opened.
inline std::function<bool(const QString& chemin)> SurOuvrirAvecLeBureau;
// Hands the file to the desktop's program (xdg-open, detached: the child
// holds none of the engine's files); false when it could not start.
bool OuvrirAvecLeBureau(const QString& chemin);

} // namespace zov
