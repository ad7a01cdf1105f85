/*
 * Lists, edits and deletes carriers, with TxTransporteurs doing the reads and writes. A carrier on
 * the form is held in two halves, FTiers for the shared fields and FExt for the carrier's own,
 * which are loaded and saved together. Afficher copies both to the controls; LireIdentite and
 * LireConditions bring them back, in Valider and again in Ecrire. The list and the form ask the
 * same function whether a deletion is refused. Saving and deleting both empty the "transporteurs"
 * reference list.
 */
#include "screens/18-third-parties/Transporteurs.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Tiers.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QScrollArea>

namespace zov {

QString MotifNonSuppressionTransporteur(int32_t id)
{
    const int32_t n = TxTransporteurs::NbUtilisations(id);
    // No use found gives the empty text that both deletion paths read as permission.
    if (n <= 0)
        return {};
    return TexteRefusSuppression(n, Traduire("%d client nomme ce transporteur : il ne peut pas être supprimé."),
                                 Traduire("%d clients nomment ce transporteur : il ne peut pas être supprimé."));
}

TxVueTransporteurs::TxVueTransporteurs(QWidget* parent) : TxVueListeTiers(parent)
{
    SetTitre(Traduire("Transporteurs"));
    Construire();
}

void TxVueTransporteurs::AjouterColonnesEnPlus()
{
    // The field name must match the column that ColonnesEnPlus adds to the query.
    AjouterColonne(QStringLiteral("CODE_GRILLE"), Traduire("Grille"), tcTexte, 110, true);
}

QString TxVueTransporteurs::NomSingulier() { return Traduire("transporteur"); }
QString TxVueTransporteurs::NomPluriel() { return Traduire("transporteurs"); }

bool TxVueTransporteurs::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    const QString motif = MotifNonSuppressionTransporteur(id);
    // The list reports a refusal by throwing, where the form's SupprimerFiche alerts and returns
    // false.
    if (!motif.isEmpty())
        throw EZov(motif);
    TxTransporteurs::Supprimer(id);
    TxReferences::Vider(QStringLiteral("transporteurs"));
    return true;
}

TxVueFicheTransporteur::TxVueFicheTransporteur(QWidget* parent) : TxVueFicheTiers(parent)
{
    SetTitre(Traduire("Fiche transporteur"));
    ConstruirePages();
    // Page comes before Sections()->Ajouter, which is handed FPageConditions: the member is null
    // until then. The fields go on the widget Page returns.
    QWidget* p = Page(FPageConditions, 160);
    FLsGrille = ListeTiers(this, p, "Grille", Traduire("Grille tarifaire"), 20, 16, 320);
    FCbActive = CaseTiers(this, p, "FicheActive", Traduire("Fiche active"), 20, 84, 260);
    Sections()->Ajouter(QStringLiteral("CONDITIONS"), Traduire("Conditions"), FPageConditions, GlypheConditions);
    DefinirTailleNaturelle(900, 770);
    SurveillerControles(this);
    RemplirListes();
}

TxObjet TxVueFicheTransporteur::Sorte() { return TxObjet::Le(Traduire("transporteur")); }

QString TxVueFicheTransporteur::LibelleCode() { return Traduire("Code transporteur"); }

bool TxVueFicheTransporteur::CodePris(const QString& code, int32_t id) { return TxTransporteurs::CodePris(code, id); }

void TxVueFicheTransporteur::Charger(const QString& cle)
{
    RemplirListes();
    // The grid list gets its rows before Afficher chooses one; in the other order the stored code
    // would count as missing and be added by ChoisirCodeGarde.
    FLsGrille->Definir(TxReferences::GrillesTransporteur());
    FLsGrille->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("grilles_transporteur")));
    bool ok = false;
    const int id = cle.toInt(&ok);
    // "12" loads carrier 12; an empty, non-numeric, zero or negative key sets up a new one in both
    // FTiers and FExt.
    if (ok && id > 0)
        TxTransporteurs::Lire(id, FTiers, FExt);
    else
        TxTransporteurs::Nouveau(FTiers, FExt);
    Afficher();
}

void TxVueFicheTransporteur::Afficher()
{
    TiersCharge();
    AfficherIdentite();
    // A grid code no longer offered is added to the list, so LireConditions can read it back and
    // saving does not lose it.
    ChoisirCodeGarde(FLsGrille, FExt.CodeGrille);
    FCbActive->SetCoche(FTiers.Actif);
    StatutChange();
}

// The reverse of what Afficher does for the conditions page; a field added to that page needs its
// line in both.
void TxVueFicheTransporteur::LireConditions()
{
    FExt.CodeGrille = FLsGrille->Valeur();
    FTiers.Actif = FCbActive->Coche();
}

bool TxVueFicheTransporteur::Valider()
{
    LireIdentite();
    LireConditions();
    return ValiderTiers();
}

QString TxVueFicheTransporteur::Ecrire()
{
    // The controls are read again here, so saving does not depend on Valider having run just
    // before.
    LireIdentite();
    LireConditions();
    // The callback saves the record it is handed, t, together with FExt; the id it returns is that
    // of the carrier.
    const int32_t id = EnregistrerAvecEntreprise([this](TxFicheTiers& t) { return TxTransporteurs::Enregistrer(t, FExt); });
    // The customers' pick list names it: read it again next time.
    TxReferences::Vider(QStringLiteral("transporteurs"));
    // Without a valid id the answer is an empty key and the form is not reloaded.
    if (id <= 0)
        return {};
    ExecuterEnChargement([&] {
        TxTransporteurs::Lire(id, FTiers, FExt);
        Afficher();
    });
    return QString::number(id);
}

bool TxVueFicheTransporteur::SupprimerFiche()
{
    const QString motif = MotifNonSuppressionTransporteur(FTiers.Id);
    if (!motif.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(motif));
        return false;
    }
    TxTransporteurs::Supprimer(FTiers.Id);
    TxReferences::Vider(QStringLiteral("transporteurs"));
    return true;
}

QString TxVueFicheTransporteur::TitreFiche() { return TitreTiers(Traduire("Nouveau transporteur")); }

QString TxVueFicheTransporteur::SousTitreFiche() { return FTiers.Code; }

} // namespace zov
