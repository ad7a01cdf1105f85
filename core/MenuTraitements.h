#pragma once
// The user-defined "Traitements" menu of a dossier (table MENU_TRAITEMENTS):
// reading, checking, saving, deleting and reordering its entries, the labels
// of the kinds and the variables substituted into targets. A stored entry
// runs on every workstation, so only the holders of the right on
// "ADMIN.MENU_TRAITEMENTS" (administrators) change the menu.
#include "core/Types.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxTraitementMenu {
    int32_t Id = 0;
    int32_t Ordre = 0;
    QString Libelle, Sorte, Cible, Arguments, MotsCles;
    bool Actif = true;
    bool Existant = false; // read from the table

    // Everything empty, then kind "EDITION", active.
    void Vider();
    bool EstSeparateur() const;
    // "TRAIT.T" and the id.
    QString CleNav() const;
};

// The screens an "ECRAN" entry may open (key, "Rubrique ▸ Écran"), the
// headings TRAIT and ADMIN left out: the main window, which knows the
// navigation, installs it; empty until then.
inline std::function<QVector<TxCodeLibelle>()> SurEcransDuMenu;

struct TxVariablesTraitement {
    QString Dossier, Repertoire, Base, Serveur, Utilisateur;
};

class TxMenuTraitements {
public:
    TxMenuTraitements() = delete;

    // The right the changes of the menu ask for.
    static inline const QString CleDroit = QStringLiteral("ADMIN.MENU_TRAITEMENTS");

    static TxTraitementMenu Nouvelle();
    // Ordered by ORDRE, then ID_TRAITEMENT.
    static QVector<TxTraitementMenu> Lister(bool activesSeules);
    // Raises EZov when no row has the id.
    static TxTraitementMenu Charger(int32_t id);
    // Checks, inserts or updates; entree then holds the cleaned values, its
    // id and Existant. Raises EZovDroitRefuse without the right, EZov for a
    // refused entry (nothing written).
    static int32_t Enregistrer(TxTraitementMenu& entree);
    // No error for a missing entry.
    static void Supprimer(int32_t id);
    // One place up (-1) or down (+1), every order rewritten densely from 1;
    // true when it moved.
    static bool Deplacer(int32_t id, int sens);
    static bool TableExiste();

    static bool SorteValide(const QString& sorte);
    // A text that is no kind comes back unchanged.
    static QString LibelleSorte(const QString& sorte);
    static QVector<TxCodeLibelle> Sortes();
    static TxVariablesTraitement Variables();
    // %DOSSIER%, %REPERTOIRE%, %BASE%, %SERVEUR% and %UTILISATEUR%, case ignored.
    static QString Substituer(const QString& texte, const TxVariablesTraitement& variables);
    static QString CleDeTraitement(int32_t id);
};

} // namespace zov
