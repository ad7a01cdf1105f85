/*
 * Assembles the queries, columns and opening layout shared by the third-party lists from fragments
 * that subclasses supply. SqlListe reads full rows from the subclass's view, while SqlCles reads a
 * lighter set straight from the tables and ColonnesLegeres names that set. A change to the key
 * columns must be made in both of the last two.
 */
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

QString TxVueListeTiers::SqlCles()
{
    // The view's columns but the first active contact's: Firebird 3 would
    // compute its subquery for every row it sorts, the keys only need the
    // name, the town and the flag.
    const QString type = TypeTiers();
    // ColonnesLegeres makes the same test, so a list without a type has neither key query nor
    // light columns.
    if (type.isEmpty())
        return {};
    QString colonnes;
    for (const QString& c : ColonnesClesEnPlus())
        colonnes += QStringLiteral(", F.") + c;
    // The billing condition stands in the ON clause so that a third party without a main billing
    // address keeps its row, with a null name; in WHERE it would vanish. A second address with the
    // flag would repeat the key.
    return QStringLiteral("SELECT T.ID_TIERS, T.CODE, A.NOM, A.CODE_POSTAL, A.VILLE, A.PAYS, T.ACTIF") + colonnes +
           QStringLiteral(" FROM TIERS T LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE") +
           JointureCles() + QStringLiteral(" WHERE T.TYPE_TIERS = '") + type + u'\'';
}

QStringList TxVueListeTiers::ColonnesLegeres()
{
    if (TypeTiers().isEmpty())
        return {};
    return QStringList{QStringLiteral("ID_TIERS"), QStringLiteral("CODE"),  QStringLiteral("NOM"),   QStringLiteral("CODE_POSTAL"),
                       QStringLiteral("VILLE"),    QStringLiteral("PAYS"), QStringLiteral("ACTIF")}
           + ColonnesClesEnPlus();
}

void TxVueListeTiers::DefinirColonnes()
{
    // Emptied first, so a second call does not double the columns.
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
    // Set after the base's layout, so that this sort and the active filter have the last word.
    Source()->DefinirTri({{QStringLiteral("NOM"), stCroissant}});
    PoserFiltreActif(Source(), true, false);
}

// "17" gives 17; "-4", "0" and "x1" give 0, which callers must take as no record.
int32_t TxVueListeTiers::IdDeCle(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok && id > 0 ? id : 0;
}

} // namespace zov
