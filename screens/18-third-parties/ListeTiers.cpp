#include "screens/18-third-parties/ListeTiers.h"

#include "core/Langue.h"
#include "data/lists/Source.h"
#include "ui/lists/ActifEnMasse.h"

namespace zov {

TxVueListeTiers::TxVueListeTiers(QWidget* parent) : TxVueFichier(parent) {}

void TxVueListeTiers::Activer()
{
    TxVueFichier::Activer();
    xCreerVuesActifs(Cle(), Source(), Grille(), false);
}

QString TxVueListeTiers::SqlListe()
{
    return QStringLiteral("SELECT V.ID_TIERS, V.CODE, V.NOM, V.CODE_POSTAL, V.VILLE, V.PAYS, V.TELEPHONE, V.PORTABLE, V.EMAIL, V.ACTIF")
        + ColonnesEnPlus() + QStringLiteral(" FROM ") + Vue() + QStringLiteral(" V");
}

void TxVueListeTiers::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 160, true, true);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 280, true, true);
    AjouterColonne(QStringLiteral("CODE_POSTAL"), Traduire("Code postal"), tcTexte, 90, true, true);
    AjouterColonne(QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 200, true, true);
    AjouterColonne(QStringLiteral("PAYS"), Traduire("Pays"), tcTexte, 60);
    AjouterColonne(QStringLiteral("TELEPHONE"), Traduire("Téléphone"), tcTexte, 130, true);
    AjouterColonne(QStringLiteral("PORTABLE"), Traduire("Portable"), tcTexte, 130, false);
    AjouterColonne(QStringLiteral("EMAIL"), Traduire("Courriel"), tcTexte, 220, true);
    AjouterColonnesEnPlus();
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 60, false);
}

void TxVueListeTiers::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("NOM"), stCroissant}});
    PoserFiltreActif(Source(), true, false);
}

int32_t TxVueListeTiers::IdDeCle(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace zov
