#pragma once
// The small dialog that asks for one line: a parametrage's label (save
// under, rename, duplicate) or a display mask, which may be left empty.
#include <QString>

class QLineEdit;

namespace zov {

class TZov_Bouton;

class TFLibelle {
public:
    // True when validated with an acceptable answer, then trimmed into
    // libelle; libelle unchanged otherwise.
    static bool Demander(const QString& titre, const QString& invite, QString& libelle, bool videAdmis);
    // "Valider" acts on that text.
    static bool ValiderPossible(const QString& texte, bool videAdmis);
};

} // namespace zov
