/*
 * Turns one description into a working list: its columns, its standard layout with sort and colour
 * rules, and the deletion of its rows. A deletion reads the service's refusal twice:
 * ConfirmerSuppression asks before the base class does its own confirming, then SupprimerCle goes
 * through SupprimerReference, which asks again just before the write. A delete that succeeds
 * empties the pick list the service names. The deletion helpers need only the service, so they
 * also work without the view.
 */
#include "ui/lists/ListeReference.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

#include <utility>

namespace zov {

QString CasOuiNon(const QString& condition)
{
    // The condition goes in as written; only the two words become SQL literals. A NULL condition
    // falls to ELSE and reads « Non ».
    return QStringLiteral("CASE WHEN ") + condition + QStringLiteral(" THEN ") + LitteralSql(Traduire("Oui"))
           + QStringLiteral(" ELSE ") + LitteralSql(Traduire("Non")) + QStringLiteral(" END");
}

std::function<QString(const QString&)> RefusSiPorte(std::function<int32_t(const QString&)> nombre,
                                                    std::function<QString(int32_t)> texte)
{
    return [nombre = std::move(nombre), texte = std::move(texte)](const QString& code) {
        // Counted afresh at each call, so the refusal follows the data; texte is never asked about
        // zero records.
        const int32_t n = nombre(code);
        return n > 0 ? texte(n) : QString();
    };
}

void ViderListesReference(const TxServiceReference& service)
{
    if (!service.Liste.isEmpty())
        TxReferences::Vider(service.Liste);
}

void AjouterGrisage(TxListeReglesCouleur& regles, const TxGrisageReference& grisage)
{
    regles.push_back(
        RegleCouleur(grisage.Colonne, grisage.Valeur, Couleurs().TexteFaible, grisage.Cellule ? crCellule : crLigne));
}

bool SupprimerReference(const TxServiceReference& service, const QString& code, const QString& echec)
{
    const QString refus = service.Refus ? service.Refus(code) : QString();
    if (!refus.isEmpty()) {
        // A service's refusal is the program's own sentence.
        Alerter(TxPhrase::DuProgramme(echec.isEmpty() ? refus : PhraseAvecRaison(echec, TxPhrase::DuProgramme(refus)).Texte()));
        return false;
    }
    if (!echec.isEmpty()) {
        try {
            service.Supprimer(code);
        } catch (const std::exception& e) {
            MontrerException(e, {}, echec);
            return false;
        }
    } else {
        service.Supprimer(code);
    }
    // Reached only after a successful delete: a refusal or a failure leaves the pick list as it
    // was.
    ViderListesReference(service);
    return true;
}

bool RefusAvantSuppression(const TxServiceReference& service, const QString& code, const TxObjet& objet)
{
    if (!service.Refus || code.isEmpty())
        return true;
    QString refus;
    try {
        // The check can fail by itself; that failure is shown and blocks the deletion just as a
        // refusal does.
        refus = service.Refus(code);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), objet));
        return false;
    }
    if (refus.isEmpty())
        return true;
    // Explained before any question: a warning naming what did not happen.
    Alerter(PhraseAvecRaison(EchecDe(Traduire("La suppression"), objet), TxPhrase::DuProgramme(refus)));
    return false;
}

TxVueListeReference::TxVueListeReference(TxListeReference description, QWidget* parent)
    : TxVueFichier(parent), FD(std::move(description))
{
    // FD is already filled by the initializer list, which the overrides rely on if Construire
    // calls them.
    SetTitre(FD.Titre);
    Construire();
}

bool TxVueListeReference::ConfirmerSuppression(int ligne)
{
    // The order of the two operands matters: a refused code never reaches the base class.
    return RefusAvantSuppression(FD.Service, Rogner(CleDeLigne(ligne)), DesignationLigne(ligne))
           && TxVueFichier::ConfirmerSuppression(ligne);
}

void TxVueListeReference::DefinirColonnes()
{
    Source()->ViderColonnes();
    for (const TxColonneReference& c : FD.Colonnes)
        AjouterColonne(c.Nom, c.Titre, c.Type, c.Largeur, c.Visible, c.Protegee);
    if (!FD.Zones.isEmpty())
        AjouterColonnesZones(FD.Zones, QString());
}

void TxVueListeReference::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    if (!FD.Tri.isEmpty())
        Source()->DefinirTri(FD.Tri);
    if (FD.Regles)
        FD.Regles(Disposition()->Regles());
    for (const TxGrisageReference& g : FD.Grisages)
        AjouterGrisage(Disposition()->Regles(), g);
    if (FD.ColonnesFigees > 0) {
        // Back to the defaults first, so that only the number of frozen columns departs from them.
        Disposition()->Options = TxOptionsListe::Defaut();
        Disposition()->Options.ColonnesFigees = FD.ColonnesFigees;
    }
}

bool TxVueListeReference::SupprimerCle(const QString& cle)
{
    const QString code = FD.CleRognee ? Rogner(cle) : cle;
    // A key made only of blanks is empty once trimmed, and nothing is deleted.
    if (FD.CleRognee && code.isEmpty())
        return false;
    // Named by its code as the list shows it, never by its id (« la banque BQ », not « la banque 1 »).
    const int ligne = Grille()->LigneCourante();
    // The current row names the record only if it carries this very key, compared before trimming;
    // otherwise the code itself does.
    const TxObjet objet = ligne >= 0 && CleDeLigne(ligne) == cle ? DesignationLigne(ligne) : ObjetListe().Suivi(code);
    return SupprimerReference(FD.Service, code,
                              FD.AlerterEchec ? EchecDe(Traduire("La suppression"), objet) : QString());
}

} // namespace zov
