#include "screens/29-settings/Journal.h"

#include "core/CataloguePreferences.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "data/documents/ReparationPiece.h"
#include "data/documents/Ventes.h"
#include "data/lists/Modele.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

QString TxVueJournal::SqlNomFiche()
{
    // Document labels are "<kind code> <number>" as the triggers write them.
    const QString espace = QStringLiteral("POSITION(' ' IN J.LIBELLE_CIBLE)");
    QString genre = QStringLiteral("CASE LEFT(J.LIBELLE_CIBLE, ") + espace + QStringLiteral(" - 1)");
    for (const QString& code : TxPiecesVente::TypesConnus())
        genre += QStringLiteral(" WHEN ") + LitteralSql(code) + QStringLiteral(" THEN ")
            + LitteralSql(TxPiecesVente::LibelleType(code));
    genre += QStringLiteral(" END");
    // A setting is named by its label in the settings screen.
    QString reglage = QStringLiteral("CASE UPPER(TRIM(J.LIBELLE_CIBLE))");
    for (const TxDefinitionPreference& d : DefinitionsPreferences())
        if (!d.Libelle.isEmpty())
            reglage += QStringLiteral(" WHEN ") + LitteralSql(d.Cle.toUpper()) + QStringLiteral(" THEN ")
                + LitteralSql(d.Libelle);
    reglage += QStringLiteral(" END");
    return QStringLiteral("CASE WHEN J.TABLE_CIBLE IN ('PARAMETRES', 'PARAMETRES_UTILISATEURS') THEN COALESCE(TRIM(") + reglage
        + QStringLiteral("), J.LIBELLE_CIBLE) WHEN J.TABLE_CIBLE IN ('PIECES_VENTE', 'PIECES_ACHAT') AND ") + espace
        + QStringLiteral(" > 1 THEN COALESCE(TRIM(TRIM(") + genre + QStringLiteral(") || SUBSTRING(J.LIBELLE_CIBLE FROM ")
        + espace + QStringLiteral(")), J.LIBELLE_CIBLE) WHEN J.TABLE_CIBLE = 'PIECES_VENTE_OR' THEN COALESCE(TRIM(")
        + TxPiecesVente::SqlLibelleEtatAtelier(QStringLiteral("J.LIBELLE_CIBLE"))
        + QStringLiteral("), J.LIBELLE_CIBLE) ELSE J.LIBELLE_CIBLE END");
}

QString TxVueJournal::SqlListe() { return SqlJournalAudit(SqlNomFiche()); }

TxVueJournal::TxVueJournal(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Journal des événements"));
    Construire();
}

QString TxVueJournal::NomSingulier() { return Traduire("événement"); }
QString TxVueJournal::NomPluriel() { return Traduire("événements"); }

void TxVueJournal::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("QUAND"), Traduire("Quand"), tcDateHeure, 150, true, true);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Utilisateur"), tcTexte, 160);
    AjouterColonne(QStringLiteral("ACTION_LIB"), Traduire("Action"), tcTexte, 130);
    AjouterColonne(QStringLiteral("FICHE"), Traduire("Fiche"), tcTexte, 220);
    AjouterColonne(QStringLiteral("TABLE_CIBLE"), Traduire("Table"), tcTexte, 150);
    AjouterColonne(QStringLiteral("ID_CIBLE"), Traduire("Id"), tcEntier, 70);
    AjouterColonne(QStringLiteral("RESUME"), Traduire("Détail"), tcTexte, 420);
    AjouterColonne(QStringLiteral("POSTE"), Traduire("Poste"), tcTexte, 130);
    AjouterColonne(QStringLiteral("CLE_FONCTION"), Traduire("Écran"), tcTexte, 170);
}

void TxVueJournal::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("QUAND"), stDecroissant}, {QStringLiteral("ID_JOURNAL"), stDecroissant}});
    if (TxColonneListe* c = Source()->Colonne(QStringLiteral("QUAND")))
        c->Filtre = Traduire("12 mois");
    AjouterRegleLigne(Disposition(), QStringLiteral("ACTION_LIB"), Traduire("Suppression"), Couleurs().Danger);
    AjouterRegleLigne(Disposition(), QStringLiteral("ACTION_LIB"), Traduire("Connexion refusée"), Couleurs().Danger);
}

QString TxVueJournal::TexteEvenement(const TxEvenementJournal& e)
{
    return Format(QStringLiteral("%s  -  %s\r\n%s  %s  %s\r\n\r\n%s"),
                  {e.Quand.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), e.Utilisateur,
                   Traduire(e.ActionLisible()), e.Table_,
                   e.IdCible > 0 ? QStringLiteral("#") + QString::number(e.IdCible) : QString(), Rogner(e.Detail)});
}

void TxVueJournal::OuvrirSansFiche(int ligne)
{
    bool ok = false;
    const qint64 id = CleDeLigne(ligne).toLongLong(&ok);
    if (!ok)
        return;
    TxEvenementJournal e;
    if (!LireEvenementJournal(id, e))
        return;
    Informer(TexteEvenement(e), Traduire("Détail de l'événement"));
}

void AjouterRegleLigne(TxDispositionListe* disposition, const QString& colonne, const QString& valeur, TColor texte)
{
    disposition->AjouterRegle(RegleCouleur(colonne, valeur, texte));
}

} // namespace zov
