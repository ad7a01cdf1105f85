/*
 * Builds one long script per process, wraps it in a small template held by a single shared
 * designer, and opens the code editor on it. DansLEditeur takes over the modal display with a hook
 * that runs the caller's step on the shown dialog, then answers cancel; Touche sends keys to a
 * widget. The script and the designer are static, so later calls reuse them.
 */
#pragma once
// What the script editor's measures share: a 5,000-line script, a template
// holding it, and the editor shown on it.
#include "report/designer/Concepteur.h"
#include "ui/designer/EditeurCode.h"
#include "ui/foundation/Dialogues.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>

#include <functional>

namespace zov::mesure {

inline QString Script()
{
    QStringList r;
    r << QStringLiteral("Lignes = Liste \"LIGNES_VENTE\"");
    while (r.size() < 5000) {
        const int i = int(r.size());
        r << QStringLiteral("' bloc %1 : totaux de la ligne").arg(i)
          << QStringLiteral("Si Lignes.QUANTITE > %1 Alors").arg(i)
          << QStringLiteral("  Total = Total + Lignes.QUANTITE * Lignes.PRIX_UNITAIRE")
          << QStringLiteral("  Libelle = \"Ligne \" & Lignes.NUMERO_LIGNE")
          << QStringLiteral("Sinon")
          << QStringLiteral("  Imprimer Ligne")
          << QStringLiteral("FinSi");
    }
    // One line plus 7 a turn goes from 4999 to 5006, so the cut keeps only the comment line of the
    // last block and leaves no Si without its FinSi.
    r.resize(5000);
    return r.join(QStringLiteral("\r\n"));
}

inline const QString& Texte()
{
    static const QString t = Script();
    return t;
}

inline report::TxConcepteur* Concepteur()
{
    static report::TxConcepteur c;
    if (!c.Modele()) {
        c.ChargerTexte(QStringLiteral("modele\n  type FACTURE\n  numero 1\nfin\nbloc Ligne\n  hauteur 5\nfin\nscript\n")
                           + QString(Texte()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QStringLiteral("\nfin\n"),
                       {});
    }
    return &c;
}

inline void Touche(QWidget* w, int touche, const QString& texte)
{
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(w, &appui);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(w, &relache);
}

// The editor shown, the step run in it.
inline void DansLEditeur(const std::function<void(TFEditeurCode*)>& etape)
{
    SurMontrerModal = [&](QDialog* d) {
        auto* f = static_cast<TFEditeurCode*>(d);
        f->resize(1200, 720);
        f->show();
        QCoreApplication::processEvents();
        etape(f);
        return mrCancel;
    };
    // The hook must be set before this call and cleared after it, as its lambda refers to this
    // call's `etape`.
    TFEditeurCode::ModifierScript(Concepteur(), {});
    SurMontrerModal = nullptr;
}

} // namespace zov::mesure
