/*
 * Lists, edits and deletes sales representatives, with TxRepresentants doing the reads and writes.
 * The list and the form share one deletion rule, MotifNonSuppressionRepresentant, but report a
 * refusal differently: the list throws, the form alerts and returns false. In the form, controls
 * and FTiers are kept in step by Afficher one way and by Valider and Ecrire the other. The
 * commission scale is not part of FTiers: it goes through TxCommissions, keyed by the
 * representative's id. Saving and deleting both empty the "representants" reference list.
 */
#include "screens/18-third-parties/Representants.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Representants.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/28-statistics/data/Commissions.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QScrollArea>

namespace zov {

QString MotifNonSuppressionRepresentant(int32_t id)
{
    const int32_t n = TxRepresentants::NbUtilisations(id);
    // An empty text means "may be deleted"; the callers test for that, so a refusal must have
    // words in it.
    if (n <= 0)
        return {};
    return TexteRefusSuppression(n, Traduire("%d client ou famille nomme ce représentant : il ne peut pas être supprimé."),
                                 Traduire("%d clients ou familles nomment ce représentant : il ne peut pas être supprimé."));
}

TxVueRepresentants::TxVueRepresentants(QWidget* parent) : TxVueListeTiers(parent)
{
    SetTitre(Traduire("Représentants"));
    // Construire runs in this constructor, where virtual calls such as Vue() reach the overrides
    // of this class; during the base constructor they would not.
    Construire();
}

QString TxVueRepresentants::NomSingulier() { return Traduire("représentant"); }
QString TxVueRepresentants::NomPluriel() { return Traduire("représentants"); }

// The refusal leaves as an exception, before anything is deleted; the reference list is emptied
// once the record is gone.
bool TxVueRepresentants::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    const QString motif = MotifNonSuppressionRepresentant(id);
    if (!motif.isEmpty())
        throw EZov(motif);
    TxRepresentants::Supprimer(id);
    TxReferences::Vider(QStringLiteral("representants"));
    return true;
}

TxVueFicheRepresentant::TxVueFicheRepresentant(QWidget* parent) : TxVueFicheTiers(parent)
{
    SetTitre(Traduire("Fiche représentant"));
    // The pages come first: the two controls below are placed on the identity page and in the
    // header.
    ConstruirePages();
    // The header holds the code alone: the flag sits on the identity page,
    // in the gap of its address bar.
    FCbActive = CaseTiers(this, PageIdentite()->widget(), "FicheActive", Traduire("Fiche active"), 290, 13, 220);
    // Beside the code, where the other third parties show their status.
    FLsBareme = ListeTiers(this, Entete(), "Bareme", Traduire("Barème"), 210, 10, 240);
    FLsBareme->SetAvecCode(false);
    DefinirTailleNaturelle(900, 770);
    SurveillerControles(this);
    RemplirListes();
}

TxObjet TxVueFicheRepresentant::Sorte() { return TxObjet::Le(Traduire("représentant")); }

QString TxVueFicheRepresentant::LibelleCode() { return Traduire("Code représentant"); }

bool TxVueFicheRepresentant::CodePris(const QString& code, int32_t id) { return TxRepresentants::CodePris(code, id); }

void TxVueFicheRepresentant::Charger(const QString& cle)
{
    RemplirListes();
    bool ok = false;
    const int id = cle.toInt(&ok);
    // A key such as "12" loads record 12; an empty key, "abc" or "0" starts a new record.
    if (ok && id > 0)
        TxRepresentants::Lire(id, FTiers);
    else
        FTiers = TxRepresentants::Nouveau();
    Afficher();
    FLsBareme->Definir(TxCommissions::Liste());
    FLsBareme->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("baremes")));
    // The value is set after Definir has given the list its rows. A new record has no id to look a
    // scale up by, so its scale starts empty.
    FLsBareme->SetValeur(FTiers.Id > 0 ? TxCommissions::BaremeDe(FTiers.Id) : QString());
}

// Leaves the scale alone: Charger fills it, and the refresh at the end of Ecrire keeps the choice
// just saved.
void TxVueFicheRepresentant::Afficher()
{
    TiersCharge();
    AfficherIdentite();
    FCbActive->SetCoche(FTiers.Actif);
    StatutChange();
}

bool TxVueFicheRepresentant::Valider()
{
    LireIdentite();
    FTiers.Actif = FCbActive->Coche();
    return ValiderTiers();
}

QString TxVueFicheRepresentant::Ecrire()
{
    LireIdentite();
    FTiers.Actif = FCbActive->Coche();
    // Enregistrer gets a copy, so nothing it changes, nor a failed write, touches FTiers.
    TxFicheTiers tiers = FTiers;
    int32_t id = 0;
    const QString bareme = FLsBareme->Valeur();
    // The record and its scale are written together or not at all.
    Connexion().DansTransaction([&] {
        id = TxRepresentants::Enregistrer(tiers);
        // The scale needs the id that Enregistrer returns, which for a new representative exists
        // from that call on.
        TxCommissions::DefinirBareme(id, bareme);
    });
    // The customers' pick list names it: read it again next time.
    TxReferences::Vider(QStringLiteral("representants"));
    if (id <= 0)
        return {};
    // FTiers is read back from storage, so the form goes on from what was really saved.
    ExecuterEnChargement([&] {
        TxRepresentants::Lire(id, FTiers);
        Afficher();
    });
    return QString::number(id);
}

bool TxVueFicheRepresentant::SupprimerFiche()
{
    const QString motif = MotifNonSuppressionRepresentant(FTiers.Id);
    if (!motif.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(motif));
        return false;
    }
    TxRepresentants::Supprimer(FTiers.Id);
    TxReferences::Vider(QStringLiteral("representants"));
    return true;
}

QString TxVueFicheRepresentant::TitreFiche() { return TitreTiers(Traduire("Nouveau représentant")); }

QString TxVueFicheRepresentant::SousTitreFiche() { return FTiers.Code; }

} // namespace zov
