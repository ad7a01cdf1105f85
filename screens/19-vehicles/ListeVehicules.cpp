/*
 * Shows the vehicle file as a list read from V_VEHICULES, on top of the generic behaviour of
 * TxVueFichier. The constructor starts the inspection due-date pass and builds the view; the
 * overrides supply the query, the columns, the standard layout and the deletion. The saved views
 * for active and inactive records are added at the first activation, before the base class
 * activates.
 */
#include "screens/19-vehicles/ListeVehicules.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/Commun.h"
#include "screens/19-vehicles/ControlesTechniques.h"
#include "screens/19-vehicles/Entretien.h"
#include "screens/19-vehicles/ExtensionVO.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "screens/19-vehicles/PageClient.h"
#include "screens/19-vehicles/ParcVO.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/ActifEnMasse.h"

namespace zov {

TxVueVehicules::TxVueVehicules(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Véhicules"));
    // Once per dossier, and never in the way of the list: a pass over every
    // vehicle (seconds on a big dossier) runs in the background while the
    // list opens; the due dates it moves show at the next refresh.
    if (LectureFondActive) {
        // A failure to start the task is swallowed, so the list still opens with the due dates as
        // they stand.
        try {
            TxTacheFond::Lancer([] { TxVehicules::AppliquerRegleCt(); });
        } catch (const std::exception&) {
            // Tried again at the next opening.
        }
    } else {
        // With background reading off, the pass runs here to its end before the list is built, so
        // the first display already has the updated dates.
        TxVehicules::AppliquerRegleCt();
    }
    // Called from this constructor and not from the base one, where virtual calls would not yet
    // reach this class's overrides. The menu comes after it because it attaches to the grid.
    Construire();
    FMenuActif = TxMenuActif::Brancher(this, Grille(), caVehicules, QStringLiteral("VEHICULES.FICHIER"));
}

void TxVueVehicules::Activer()
{
    if (!FVuesCreees) {
        // Set before the call, so the views are created at most once per instance, however often
        // the tab is activated.
        FVuesCreees = true;
        // The views are filed under the view's own key, with the standard list key as a fallback
        // when it has none.
        xCreerVuesActifs(Cle().isEmpty() ? QStringLiteral("VEHICULES.FICHIER") : Cle(), Source(), Grille(), false);
    }
    TxVueFichier::Activer();
}

QString TxVueVehicules::SqlListe() { return TxVehicules::SqlListe(QStringLiteral("SELECT * FROM V_VEHICULES")); }

void TxVueVehicules::DefinirColonnes()
{
    // Emptied first, so that a further call rebuilds the columns instead of adding them a second
    // time.
    Source()->ViderColonnes();
    struct Col {
        const char* Cle;
        const char* Titre;
        TxTypeColonne Type;
        int Largeur;
        bool Visible;
    };
    // The table is static and holds untranslated titles; translation happens in the loop below, at
    // each call, so it is not frozen at first use. A new column needs a key that the query
    // returns. The last field says whether it shows by default.
    static const Col colonnes[] = {
        {"IMMATRICULATION", "Immatriculation", tcTexte, 130, true},
        {"MARQUE", "Marque", tcTexte, 140, true},
        {"MODELE", "Modèle", tcTexte, 170, true},
        {"VERSION_MODELE", "Version", tcTexte, 170, false},
        {"CLIENT", "Client", tcTexte, 230, true},
        {"CODE_CLIENT", "Code client", tcTexte, 110, false},
        {"VILLE", "Ville", tcTexte, 150, false},
        {"KILOMETRAGE", "Kilométrage", tcEntier, 100, true},
        {"HEURES", "Heures", tcDecimal, 90, false},
        {"DATE_RELEVE", "Relevé le", tcDate, 100, false},
        {"NUMERO_PARC", "N° de parc", tcTexte, 100, false},
        {"VIN", "VIN", tcTexte, 180, false},
        {"DATE_MEC", "1re immatriculation", tcDate, 150, true},
        {"ENERGIE", "Énergie", tcTexte, 80, true},
        {"GENRE", "Genre", tcTexte, 80, false},
        {"PUISSANCE_FISCALE", "Puissance fiscale", tcEntier, 110, false},
        {"CYLINDREE", "Cylindrée", tcEntier, 90, false},
        {"COULEUR", "Couleur", tcTexte, 130, false},
        {"CODE_COULEUR", "Code couleur", tcTexte, 100, false},
        {"CRITAIR", "Crit'Air", tcTexte, 70, false},
        {"CT_ECHEANCE", "Contrôle technique avant le", tcDate, 170, false},
        {"TRAVAUX_A_FAIRE", "Travaux à prévoir", tcEntier, 130, false},
        {"CODE_PEINTURE", "Code peinture", tcTexte, 110, false},
        {"GARANTIE_CONSTRUCTEUR", "Garantie constructeur jusqu'au", tcDate, 210, false},
        {"GARANTIE_RIVURA", "Garantie du garage jusqu'au", tcDate, 200, false},
        {"GARANTIE_EXTENSION", "Extension de garantie jusqu'au", tcDate, 210, false},
        {"ANCIENNES_IMMAT", "Immatriculations précédentes", tcTexte, 200, false},
        {"ACTIF", "Actif", tcBooleen, 70, true},
        {"CREE_LE", "Créé le", tcDateHeure, 140, false},
        {"MODIFIE_LE", "Modifié le", tcDateHeure, 140, false},
    };
    // Keys are plain ASCII, but titles hold accents and must be decoded as UTF-8 before they are
    // looked up for translation. The final argument is true for the registration column alone.
    for (const Col& c : colonnes)
        AjouterColonne(QString::fromLatin1(c.Cle), Traduire(QString::fromUtf8(c.Titre)), c.Type, c.Largeur, c.Visible,
                       qstrcmp(c.Cle, "IMMATRICULATION") == 0);
}

// The base layout comes first, and the settings below then replace or complete it: sorted by
// registration, with the first column frozen, which is the registration as DefinirColonnes adds it
// first.
void TxVueVehicules::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("IMMATRICULATION"), stCroissant}});
    Disposition()->Options.ColonnesFigees = 1;
    GriserInactifs(Disposition());
    PoserFiltreActif(Source(), true, false);
}

QString TxVueVehicules::NomSingulier() { return Traduire("véhicule"); }
QString TxVueVehicules::NomPluriel() { return Traduire("véhicules"); }

bool TxVueVehicules::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCleVehicules(cle);
    // A key that gives no positive id deletes nothing and answers false. Otherwise the answer is
    // true as soon as Supprimer returns, so a refusal can reach the caller only as an exception.
    if (id <= 0)
        return false;
    TxVehicules::Supprimer(id);
    return true;
}

} // namespace zov
