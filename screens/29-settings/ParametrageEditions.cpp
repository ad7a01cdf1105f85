/*
 * Lays out a title, an explanation and one button that leads to the print-settings manager. The
 * click goes through Ouvrir to a hook filled elsewhere, so this view has no dependency on the
 * manager itself. Placement is computed by hand in Placer, once at construction and again at each
 * resize.
 */
#include "screens/29-settings/ParametrageEditions.h"

#include "core/Langue.h"
#include "core/Session.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"

#include <algorithm>

namespace zov {

namespace {

const QString CleEditions = QStringLiteral("ADMIN.EDITIONS");

} // namespace

TxVueParametrageEditions::TxVueParametrageEditions(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Paramétrage des éditions"));
    FTitre = new TZov_Etiquette(this);
    FTitre->setObjectName(QStringLiteral("TitreEditions"));
    FTitre->SetRole(TxRoleTexte::rtTitre);
    FTitre->SetTexte(Traduire("Tous les paramétrages d'impression du dossier"));
    FTexte = new TZov_Etiquette(this);
    FTexte->setObjectName(QStringLiteral("TexteEditions"));
    FTexte->SetRole(TxRoleTexte::rtCorps);
    FTexte->SetMultiligne(true);
    FTexte->SetTexte(Traduire("Depuis une liste, « Imprimer » n'offre que les paramétrages de cette liste. Ici, l'arbre "
                       "complet : une rubrique par partie du logiciel, un type par liste. On y conçoit, importe, "
                       "duplique, et l'on y restaure une version. Le concepteur s'ouvre avec la liste des paramétrages "
                       "par-dessus ; fermer la liste sans rien choisir le referme."));
    FBouton = new TZov_Bouton(this);
    FBouton->setObjectName(QStringLiteral("OuvrirEditions"));
    FBouton->SetGenre(TxGenreBouton::gbPrimaire);
    FBouton->SetLibelle(Traduire("Ouvrir le paramétrage des éditions..."));
    FBouton->SetGlyphe(GlypheImprimer);
    // Read once: the manager checks the right again when it opens.
    FBouton->setEnabled(Autorise(CleEditions, dModifier));
    // Captures the view itself, which is sound because the button is its child and goes with it.
    FBouton->OnClick = [this](QObject*) { Ouvrir(); };
    Placer();
}

void TxVueParametrageEditions::Ouvrir()
{
    // The hook is empty until something installs it; calling it then would throw, so the user gets
    // a notice instead.
    if (SurGererParametragesEditions)
        SurGererParametragesEditions();
    else
        ActionABrancher(Traduire("Paramétrage des éditions"));
}

void TxVueParametrageEditions::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueParametrageEditions::Placer()
{
    // A resize may arrive before the constructor is done. The button is created last, so once it
    // exists the two labels do too.
    if (!FBouton)
        return;
    const int m = Echelle(16);
    // At scale 1, a width of 600 gives 568, 1000 is capped at 760, and 20 gives 0 instead of a
    // negative width.
    const int w = std::max(0, std::min(width() - 2 * m, Echelle(760)));
    FTitre->setGeometry(m, m, w, Echelle(28));
    FTexte->setGeometry(m, m + Echelle(36), w, Echelle(84));
    FBouton->setGeometry(m, m + Echelle(132), Echelle(330), Echelle(34));
}

} // namespace zov
