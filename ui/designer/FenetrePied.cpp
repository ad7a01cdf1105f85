/*
 * Draws a dialog's footer as two fills over the base painting, and builds its button pair, which
 * carry modal results rather than click handlers.
 */
#include "ui/designer/FenetrePied.h"

#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Icones.h"
#include "ui/impression/FenetresEdition.h"

#include <QPainter>

#include <algorithm>

namespace zov {

void TxFenetrePied::paintEvent(QPaintEvent* e)
{
    // The base paints first, then the fills cover it from row Regle down; the tint starts one row
    // lower, or it would hide the rule.
    TxFenetreDialogue::paintEvent(e);
    QPainter p(this);
    p.fillRect(QRect(0, Regle, width(), 1), QColor(0xE4, 0xE8, 0xED));
    p.fillRect(QRect(0, Regle + 1, width(), height() - Regle - 1), QColor(0xF4, 0xF6, 0xF8));
}

TxBoutonsPied PoserBoutonsPied(QWidget* parent, const std::function<int(int)>& K, int droite, int haut)
{
    TxBoutonsPied b;
    b.Annuler = new TZov_Bouton(parent);
    b.Annuler->SetLibelle(Traduire(QStringLiteral("Annuler")));
    b.Annuler->SetModalResult(mrCancel);
    b.Valider = new TZov_Bouton(parent);
    b.Valider->SetLibelle(Traduire(QStringLiteral("Valider")));
    b.Valider->SetGlyphe(GlypheCoche);
    b.Valider->SetGenre(TxGenreBouton::gbPrimaire);
    b.Valider->SetModalResult(mrOk);
    // Label and glyph are set before the width is asked for, so a long translation widens its
    // button.
    const int la = std::max(K(96), b.Annuler->LargeurSouhaitee());
    const int lv = std::max(K(108), b.Valider->LargeurSouhaitee());
    const QVector<QRect> r = DisposerBoutons({la, lv}, droite, haut, K(34), K(8));
    b.Annuler->setGeometry(r[0]);
    b.Valider->setGeometry(r[1]);
    return b;
}

} // namespace zov
