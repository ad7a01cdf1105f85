#include "screens/29-settings/Journal.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/lists/Modele.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

namespace {

QString T(const char* t) { return Traduire(QString::fromUtf8(t)); }

} // namespace

TxVueJournal::TxVueJournal(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(T("Journal des événements"));
    Construire();
}

QString TxVueJournal::NomSingulier() { return T("événement"); }
QString TxVueJournal::NomPluriel() { return T("événements"); }

void TxVueJournal::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("QUAND"), T("Quand"), tcDateHeure, 150, true, true);
    AjouterColonne(QStringLiteral("UTILISATEUR"), T("Utilisateur"), tcTexte, 160);
    AjouterColonne(QStringLiteral("ACTION_LIB"), T("Action"), tcTexte, 130);
    AjouterColonne(QStringLiteral("FICHE"), T("Fiche"), tcTexte, 220);
    AjouterColonne(QStringLiteral("TABLE_CIBLE"), T("Table"), tcTexte, 150);
    AjouterColonne(QStringLiteral("ID_CIBLE"), T("Id"), tcEntier, 70);
    AjouterColonne(QStringLiteral("RESUME"), T("Détail"), tcTexte, 420);
    AjouterColonne(QStringLiteral("POSTE"), T("Poste"), tcTexte, 130);
    AjouterColonne(QStringLiteral("CLE_FONCTION"), T("Écran"), tcTexte, 170);
}

void TxVueJournal::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("QUAND"), stDecroissant}, {QStringLiteral("ID_JOURNAL"), stDecroissant}});
    if (TxColonneListe* c = Source()->Colonne(QStringLiteral("QUAND")))
        c->Filtre = T("12 mois");
    AjouterRegleLigne(Disposition(), QStringLiteral("ACTION_LIB"), T("Suppression"), Couleurs().Danger);
    AjouterRegleLigne(Disposition(), QStringLiteral("ACTION_LIB"), T("Connexion refusée"), Couleurs().Danger);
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
    Informer(TexteEvenement(e), T("Détail de l'événement"));
}

void AjouterRegleLigne(TxDispositionListe* disposition, const QString& colonne, const QString& valeur, TColor texte)
{
    disposition->AjouterRegle(RegleCouleur(colonne, valeur, texte));
}

void InstallerJournal() { TxRegistreVues::Enregistrer<TxVueJournal>(QStringLiteral("ADMIN.JOURNAL")); }

} // namespace zov
