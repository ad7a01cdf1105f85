#pragma once
// The dialog listing the main window's tabs under their rubrics: filtered
// by name or rubric, a tab reached or closed from it.
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"

#include <QVector>

#include <functional>

class QListWidget;

namespace zov {

class TfrmShell;

class TxPiloteOnglets : public QObject {
public:
    TxPiloteOnglets(TfrmShell* shell, TxFenetreDialogue* form, TZov_Champ* filtre, QListWidget* liste);
    void Remplir();
    // The tab of the selected line; -1 for a header or no selection.
    int OngletChoisi() const;
    // The first tab line from index by step; -1 past the bounds.
    int LigneSelectionnable(int index, int pas) const;
    void Aller();
    void FermerOnglet();
    const QVector<int>& Indices() const { return FIndices; }
    QListWidget* Liste() const { return FListe; }
    TZov_Champ* Filtre() const { return FFiltre; }

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TfrmShell* FShell;
    TxFenetreDialogue* FForm;
    TZov_Champ* FFiltre;
    QListWidget* FListe;
    QVector<int> FIndices;
};

// Builds, shows modally and frees the dialog of the window's tabs (nothing
// without a tab).
void ListerOnglets(TfrmShell* shell);

// Tests: the dialog as built, before it shows modally.
inline std::function<void(TxFenetreDialogue*, TxPiloteOnglets*)> SurListeOnglets;

} // namespace zov
