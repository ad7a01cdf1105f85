/*
 * Builds, shows and reads a one-line question inside a single static call. One test,
 * ValiderPossible, both greys the OK button while the user types and judges the final answer, so
 * the two cannot disagree. The caller's string supplies the initial text and is written only on
 * success.
 */
#include "ui/designer/Libelle.h"

#include "core/Langue.h"
#include "core/Types.h"
#include "ui/designer/FenetrePied.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/CadreChamp.h"
#include "ui/impression/FenetresEdition.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace zov {

// Blanks count as empty: "   " trims to nothing and is refused unless videAdmis is true.
bool TFLibelle::ValiderPossible(const QString& texte, bool videAdmis) { return videAdmis || !Rogner(texte).isEmpty(); }

bool TFLibelle::Demander(const QString& titre, const QString& invite, QString& libelle, bool videAdmis)
{
    auto f = std::make_unique<TxFenetrePied>(QApplication::activeWindow());
    f->setObjectName(QStringLiteral("libelle"));
    f->setWindowTitle(titre);
    HabillerFenetre(f.get(), Hex(0xFFFFFF));
    const double k = PixelsParPouce(f.get()) / 96.0;
    const auto K = [k](int v) { return int(std::nearbyint(v * k)); };
    f->setFixedSize(K(420), K(158));
    f->Regle = K(99);
    auto* etiquette = new QLabel(invite, f.get());
    etiquette->setObjectName(QStringLiteral("invite"));
    etiquette->setGeometry(K(16), K(16), K(388), K(18));
    auto* champ = new QLineEdit(libelle, f.get());
    champ->setObjectName(QStringLiteral("champ"));
    champ->setGeometry(K(16), K(40), K(388), K(34));
    (new TxCadreChamp(f.get()))->Envelopper(champ);
    etiquette->setBuddy(champ);
    const TxBoutonsPied pied = PoserBoutonsPied(f.get(), K, K(420) - K(12), K(100) + K(12));
    pied.Annuler->setObjectName(QStringLiteral("annuler"));
    pied.Valider->setObjectName(QStringLiteral("valider"));
    TZov_Bouton* valider = pied.Valider;
    const auto majValider = [valider, champ, videAdmis] { valider->setEnabled(ValiderPossible(champ->text(), videAdmis)); };
    QObject::connect(champ, &QLineEdit::textChanged, f.get(), majValider);
    // The connection fires only on later edits, so this first call sets the button for the initial
    // text, which may be empty.
    majValider();
    f->SetTag(mrOk);
    CentrerFenetre(f.get());
    champ->setFocus();
    champ->selectAll();
    const int resultat = MontrerModal(f.get());
    // The field belongs to the window, so its text must be taken before f goes out of scope and
    // destroys both.
    const QString reponse = Rogner(champ->text());
    if (resultat != mrOk || !ValiderPossible(reponse, videAdmis))
        return false;
    libelle = reponse;
    return true;
}

} // namespace zov
