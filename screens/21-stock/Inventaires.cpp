/*
 * Lists stock-takings from a single query that gives each row its depot, a translated state and
 * three counts computed from its lines. The columns bind to that query by alias, so an alias and
 * its column have to change together. Sorting uses raw fields and greying tests the raw state
 * code, so neither depends on the interface language. Deletion passes the row's key on to the data
 * layer.
 */
#include "screens/21-stock/Inventaires.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/catalogue/Inventaires.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

namespace {

// The placeholders in SqlListe stand without quotes, so the literal built here has to bring its
// own around the translated text.
QString L(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

} // namespace

TxVueInventaires::TxVueInventaires(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Inventaires"));
    Construire();
}

QString TxVueInventaires::NomSingulier() { return Traduire("inventaire"); }
QString TxVueInventaires::NomPluriel() { return Traduire("inventaires"); }

QString TxVueInventaires::SqlListe()
{
    // A state outside the four codes shows as its raw code. NB_ECARTS counts lines that generated
    // a movement: 10 lines, 8 of them counted and 2 with ID_MOUVEMENT_GENERE set, read 10, 8 and
    // 2. The user is joined loosely, so a stock-taking without one stays listed with an empty
    // name.
    return QStringLiteral("SELECT I.ID_INVENTAIRE, I.NUMERO, I.DATE_INVENTAIRE, D.CODE AS DEPOT, I.DESCRIPTION, I.ETAT, "
                          "CASE I.ETAT WHEN 'PREPARATION' THEN %1 WHEN 'COMPTAGE' THEN %2 WHEN 'VALIDE' THEN %3 "
                          "WHEN 'ANNULE' THEN %4 ELSE I.ETAT END AS ETAT_LIB, "
                          "(SELECT COUNT(*) FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = I.ID_INVENTAIRE) AS NB_LIGNES, "
                          "(SELECT COUNT(*) FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = I.ID_INVENTAIRE AND "
                          "L.STOCK_CONSTATE IS NOT NULL) AS NB_COMPTEES, "
                          "(SELECT COUNT(*) FROM INVENTAIRES_LIGNES L WHERE L.ID_INVENTAIRE = I.ID_INVENTAIRE AND "
                          "L.ID_MOUVEMENT_GENERE IS NOT NULL) AS NB_ECARTS, "
                          "I.DATE_VALIDATION, COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR FROM INVENTAIRES I "
                          "JOIN DEPOTS D ON D.ID_DEPOT = I.ID_DEPOT LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = "
                          "I.ID_UTILISATEUR")
        .arg(L("Préparation"), L("Comptage"), L("Validé"), L("Annulé"));
}

void TxVueInventaires::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_INVENTAIRE"), Traduire("Date"), tcDateHeure, 140, true, true);
    AjouterColonne(QStringLiteral("DEPOT"), Traduire("Dépôt"), tcTexte, 90);
    AjouterColonne(QStringLiteral("ETAT_LIB"), Traduire("État"), tcTexte, 100);
    AjouterColonne(QStringLiteral("DESCRIPTION"), Traduire("Description"), tcTexte, 240);
    AjouterColonne(QStringLiteral("NB_LIGNES"), Traduire("Lignes"), tcEntier, 70);
    AjouterColonne(QStringLiteral("NB_COMPTEES"), Traduire("Comptées"), tcEntier, 80);
    AjouterColonne(QStringLiteral("NB_ECARTS"), Traduire("Écarts"), tcEntier, 70);
    AjouterColonne(QStringLiteral("DATE_VALIDATION"), Traduire("Validé le"), tcDateHeure, 140);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 140);
    // Hidden, but needed: the greying rule in DispositionStandard tests this code.
    AjouterColonne(QStringLiteral("ETAT"), Traduire("Code état"), tcTexte, 90, false);
}

void TxVueInventaires::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // The identifier settles the order of stock-takings that share the same date and time.
    Source()->DefinirTri(
        {{QStringLiteral("DATE_INVENTAIRE"), stDecroissant}, {QStringLiteral("ID_INVENTAIRE"), stDecroissant}});
    GriserSi(Disposition(), QStringLiteral("ETAT"), QStringLiteral("ANNULE"));
    OptionsStandard(1);
}

bool TxVueInventaires::SupprimerCle(const QString& cle)
{
    // Nothing is caught here, so an exception from the deletion reaches the caller instead of a
    // result.
    TxInventaires::Supprimer(cle.toLongLong());
    return true;
}

} // namespace zov
