#include "ui/forms/ChampsCompte.h"

#include "core/Types.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ComptesSaisie.h"
#include "ui/foundation/Controles.h"

#include <QEvent>
#include <QLineEdit>

namespace zov {

namespace {

// The editor's field: the handler sits on the inner line edit.
TZov_Champ* ChampDe(QObject* o)
{
    if (auto* c = qobject_cast<TZov_Champ*>(o))
        return c;
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        auto* c = qobject_cast<TZov_Champ*>(edit->parent());
        if (c && c->Edit() == edit)
            return c;
    }
    return nullptr;
}

} // namespace

int LongueurMaxiCompte()
{
    try {
        const int32_t n = TxComptabilite::LongueurMaxi();
        return n > 0 && n <= 20 ? int(n) : 20;
    } catch (...) {
        // A lost connection: the bound of every account.
        return 20;
    }
}

void PreparerChampCompte(TZov_Champ* champ)
{
    if (!champ)
        return;
    champ->SetLongueurMax(LongueurMaxiCompte());
    TxSortieCompte* s = TxSortieCompte::Instance();
    // Installed once per field: preparing again does not stack handlers.
    champ->Edit()->removeEventFilter(s);
    champ->Edit()->installEventFilter(s);
}

void PreparerColonneCompte(TxColonneTableau& colonne)
{
    colonne.LongueurMax = LongueurMaxiCompte();
    colonne.Titre += MentionLongueurCompte();
}

TxSortieCompte* TxSortieCompte::Instance()
{
    static TxSortieCompte* s = new TxSortieCompte;
    return s;
}

void TxSortieCompte::Sortie(QObject* sender)
{
    TZov_Champ* c = ChampDe(sender);
    if (!c || c->LectureSeule())
        return;
    const QString texte = c->Texte();
    const QString ajuste = AjusterCompte(texte);
    // Surrounding blanks alone never rewrite the field.
    if (ajuste != Rogner(texte))
        c->SetTexte(ajuste);
}

bool TxSortieCompte::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        Sortie(objet);
    return false;
}

} // namespace zov
