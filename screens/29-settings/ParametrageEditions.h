#pragma once
// The door to every print setting of the dossier: a short explanation and
// the button that opens the print-settings manager on the whole tree. The
// manager lives in the designer; its installer fills the hook that opens it.
#include "ui/forms/CrochetEditions.h"
#include "ui/foundation/Controles.h"

namespace zov {

class TxVueParametrageEditions : public TxVue {
    Q_OBJECT
public:
    explicit TxVueParametrageEditions(QWidget* parent = nullptr);

    TZov_Etiquette* EtiTitre() const { return FTitre; }
    TZov_Etiquette* EtiTexte() const { return FTexte; }
    TZov_Bouton* Bouton() const { return FBouton; }
    void Ouvrir();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Placer();

    TZov_Etiquette* FTitre = nullptr;
    TZov_Etiquette* FTexte = nullptr;
    TZov_Bouton* FBouton = nullptr;
};

} // namespace zov
