#pragma once
// The widget half of the account fields every screen shares: a field or a
// table column set to the dossier's account length, and the one exit
// handler that completes a typed account when the user leaves its field.
// The length is read at each call, so a screen that prepares again follows
// a change of the options.
#include "ui/forms/Tableau.h"

#include <QObject>

namespace zov {

class TZov_Champ;

// Typing limited to the maximum account length; leaving the field completes
// it (AjusterCompte) when it differs from its trimmed text. Nothing for null.
void PreparerChampCompte(TZov_Champ* champ);
// The column's length limit, and the imposed length in its title.
void PreparerColonneCompte(TxColonneTableau& colonne);
// The longest account a field may take: the imposed length, else 20; 20 when
// the options cannot be read.
int LongueurMaxiCompte();

// The shared exit handler: an event filter on the fields' editors.
class TxSortieCompte : public QObject {
    Q_OBJECT
public:
    static TxSortieCompte* Instance();
    // Completes the field's account when it is a TZov_Champ; anything else is ignored.
    void Sortie(QObject* sender);

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    TxSortieCompte() = default;
};

} // namespace zov
