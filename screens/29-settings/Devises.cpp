#include "screens/29-settings/Devises.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/TablesReference.h"
#include "screens/29-settings/TablesSimples.h"
#include "screens/29-settings/data/Devises.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Nombre.h"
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

bool xSaisirCoursDevise(const QString& code, const QVector<TxCoursDevise>& cours, int edite, TxCoursDevise& saisi)
{
    const bool nouveau = edite < 0 || edite >= cours.size();
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(
        Format(nouveau ? Traduire("Nouveau cours - %s") : Traduire("Modifier le cours - %s"), {code}), 460, 260));
    const int ppp = PixelsParPouce(f.get());
    auto* date = xPlacer(new TZov_Date, f.get(), 20, 20, 200, 72);
    date->setObjectName(QStringLiteral("Date"));
    date->SetTitre(Traduire("Date du cours"));
    date->SetObligatoire(true);
    auto* valeur = xPlacer(new TZov_Nombre, f.get(), 240, 20, 200, 72);
    valeur->setObjectName(QStringLiteral("Valeur"));
    valeur->SetTitre(Format(Traduire("1 € vaut (%s)"), {code}));
    valeur->SetDecimales(6);
    // Bounds are ours, checked at the validation with their message.
    valeur->SetMinimum(-1e12);
    valeur->SetMaximum(1e12);
    valeur->SetObligatoire(true);
    if (nouveau) {
        date->SetValeur(DateHeure::Aujourdhui());
    } else {
        date->SetValeur(cours[edite].Date);
        valeur->SetValeur(cours[edite].ValeurEuro);
    }
    const int y = 120;
    AjouterBouton(f.get(), Traduire("Annuler"), 170, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Valider"), 290, y, 150, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    f->setFixedSize(Echelle(460, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    valeur->Focaliser();
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        const DateHeure d = date->Valeur().SansHeure();
        if (d.EstVide()) {
            date->Refuser(Traduire("Obligatoire"));
            date->Focaliser();
            continue;
        }
        bool prise = false;
        for (int i = 0; i < cours.size(); ++i)
            prise = prise || (i != edite && cours[i].Date.SansHeure() == d);
        if (prise) {
            date->Refuser(Traduire("Un cours existe déjà à cette date"));
            date->Focaliser();
            continue;
        }
        // Read as typed: the field's own bounds do not apply.
        const double v = valeur->Valeur();
        const QString refus = ControleCoursDevise(v);
        if (!refus.isEmpty()) {
            valeur->Refuser(refus);
            valeur->Focaliser();
            continue;
        }
        saisi.Date = d;
        saisi.ValeurEuro = v;
        return true;
    }
}

void InstallerDevises() { TxRegistreVues::Enregistrer<TxVueDevises>(QStringLiteral("PARAM.DEVISES")); }

} // namespace zov
