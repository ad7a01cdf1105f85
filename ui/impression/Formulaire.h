#pragma once
// The questions window of a script's Form and the window of its Voir
// statement: the callbacks a preview gives a run that has none.
#include "report/language/Arbre.h"
#include "report/language/Interfaces.h"

#include <QString>
#include <QVector>

namespace zov {

class TFFormulaire {
public:
    TFFormulaire() = delete;
    // One row per question, filled from valeurs; OK gives one value per
    // question (text, choice or date), Escape false. A question with a search
    // gets a button when rappelRecherche is given.
    static bool Saisir(const QString& titre, const QVector<report::TxDemande>& demandes, report::TxValeurs& valeurs,
                       const report::TxRappelRecherche& rappelRecherche);
};

// The text with "Continuer" and "Arrêter l'édition" (false).
bool VoirParDefaut(const QString& texte);

} // namespace zov
