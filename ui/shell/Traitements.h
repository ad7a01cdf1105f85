#pragma once
// What the main window does with the user-defined "Traitements" menu: the
// active entries become navigation nodes under TRAIT, and an entry's node
// opened runs it. A program never goes through a shell: its stored
// arguments are split into an argument list, then each element is
// substituted, so a %BASE% holding a blank stays one argument.
//
// A program starts detached with its argument list (LancerDetache: it keeps
// none of the embedded engine's open files); web addresses and documents go
// through one opener, QDesktopServices.
#include "core/Types.h"
#include "ui/impression/TraitementLibre.h"
#include "ui/shell/Navigation.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

class QWidget;

namespace zov {

// The active entries of the dossier's menu into the tree (the tree's change
// event follows); a failed read gives an empty menu.
void ChargerTraitements();

// A node of the menu: it carries a kind.
bool EstTraitement(const TxNoeudNav* noeud);

// Runs the entry of a node, once its right is granted; proprietaire owns
// the print dialogs. Nothing happens for a node that is no entry.
void ExecuterTraitement(const TxNoeudNav* noeud, QWidget* proprietaire);

// The screens an "ECRAN" entry may open: the children of every heading but
// TRAIT and ADMIN, as (key, "Rubrique ▸ Écran").
QVector<TxCodeLibelle> EcransPourTraitements();

// The heading TRAIT opened while it has no entry.
void OuvrirTraitementsVide();

// The program and its argument list of a "PROGRAMME" entry, variables
// substituted; the program is empty when there is nothing to start.
void PreparerProgramme(const QString& cible, const QString& arguments, QString& programme, QStringList& argv);
// The address a "ADRESSE" or "DOCUMENT" target opens.
QUrl AdresseDeCible(const QString& sorte, const QString& cible);

// Opens an address or a document with the system's handler; replaced by
// tests. Empty: QDesktopServices::openUrl.
inline std::function<bool(const QUrl&)> SurOuvrirAdresse;

// SurFichierTraitementLibre (ui/impression/TraitementLibre.h), empty when absent.
QString FichierTraitementLibre(int numero);

} // namespace zov
