#pragma once
// The dialog of the dossier's user groups: create, rename, delete a group
// and open its rights. An account follows its group's rights as long as it
// has none of its own.
#include "core/Groupes.h"

#include <QVector>

namespace zov {

class TxFenetreDialogue;
class TZov_Etiquette;
class TZov_Tableau;

class TxDialogueGroupes {
public:
    ~TxDialogueGroupes();
    bool Executer();

    // For the tests: the dialog while it shows.
    static inline TxDialogueGroupes* Courant = nullptr;
    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Etiquette* Etiquette() const { return FEti; }
    const QVector<TxGroupe>& Groupes() const { return FGroupes; }

    void Nouveau();
    void Renommer();
    void Droits();
    void Supprimer();

private:
    void Relire();
    void DefinirColonnes();
    QString LireCellule(int r, int c) const;
    bool GroupeChoisi(TxGroupe& g);

    QVector<TxGroupe> FGroupes;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TxFenetreDialogue* FForm = nullptr;
    bool FEcrit = false;
};

// True when a group was created, changed, deleted or had its rights saved.
bool xGererGroupes();

} // namespace zov
