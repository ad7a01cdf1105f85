#include "screens/29-settings/Devises.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "screens/29-settings/TablesSimples.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <memory>

namespace zov {

namespace {

QString SansCours() { return Traduire("Aucun cours aujourd'hui"); }

} // namespace

TxVueDevises::TxVueDevises(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Devises"));
    Construire();
}

QString TxVueDevises::SqlListe()
{
    // Today's rate: the latest dated on or before today, the later entry
    // among equal dates.
    return QStringLiteral("SELECT D.CODE, D.LIBELLE, D.SYMBOLE, D.DECIMALES, CASE WHEN D.ACTIF THEN ")
        + LitteralSql(Traduire("Oui")) + QStringLiteral(" ELSE ") + LitteralSql(Traduire("Non"))
        + QStringLiteral(" END AS ACTIF, R.COURS, CASE WHEN D.CODE = 'EUR' THEN ")
        + LitteralSql(Traduire("Devise de référence")) + QStringLiteral(" WHEN R.COURS IS NULL THEN ") + LitteralSql(SansCours())
        + QStringLiteral(" ELSE '' END AS PARITE FROM DEVISES D LEFT JOIN (SELECT X.CODE, (SELECT FIRST 1 C.VALEUR_EURO FROM "
                         "DEVISES_COURS C WHERE C.CODE = X.CODE AND C.DATE_COURS <= CURRENT_DATE ORDER BY C.DATE_COURS DESC, "
                         "C.ID_COURS DESC) AS COURS FROM DEVISES X) R ON R.CODE = D.CODE");
}

void TxVueDevises::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 80, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 260, true, true);
    AjouterColonne(QStringLiteral("SYMBOLE"), Traduire("Symbole"), tcTexte, 80, true);
    AjouterColonne(QStringLiteral("DECIMALES"), Traduire("Décimales"), tcEntier, 90, true);
    AjouterColonne(QStringLiteral("COURS"), Traduire("1 € vaut"), tcDecimal, 120, true);
    AjouterColonne(QStringLiteral("PARITE"), Traduire("Cours du jour"), tcTexte, 200, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80, true);
}

void TxVueDevises::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    GriserInactifs(Disposition()->Regles());
    // A currency no rate applies to today converts nothing.
    auto r = std::make_unique<TxRegleCouleur>();
    r->Colonne = QStringLiteral("PARITE");
    r->Operateur = orEgal;
    r->Valeur = SansCours();
    r->Texte = int32_t(Couleurs().TexteFaible);
    r->Cible = crLigne;
    Disposition()->Regles().push_back(std::move(r));
}

QString TxVueDevises::NomSingulier() { return Traduire("devise"); }
QString TxVueDevises::NomPluriel() { return Traduire("devises"); }

bool TxVueDevises::SupprimerCle(const QString& cle)
{
    const QString code = cle.trimmed();
    if (code.isEmpty())
        return false;
    if (code == QLatin1String("EUR") || TxDevises::NbUtilisations(code) > 0) {
        Alerter(Traduire("Cette devise est utilisée : elle ne peut pas être supprimée. Décochez « Actif » pour cesser de la "
                         "proposer."));
        return false;
    }
    TxDevises::Supprimer(code);
    TxReferences::Vider();
    return true;
}

void InstallerDevises() { TxRegistreVues::Enregistrer<TxVueDevises>(QStringLiteral("PARAM.DEVISES")); }

} // namespace zov
