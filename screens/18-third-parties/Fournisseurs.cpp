/*
 * Implements the supplier list and form on top of the shared third-party bases. Both ways of
 * deleting ask MotifNonSuppressionFournisseur first, so a supplier that articles still name is
 * refused from either screen. In the form, data moves between two records, FTiers and FExt, and
 * the controls: Charger fills the records and Afficher copies them to the controls, while Valider
 * and Ecrire read the controls back before they check or save. After a save the supplier is read
 * again, so the form shows what was stored.
 */
#include "screens/18-third-parties/Fournisseurs.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "ui/forms/ClesFiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Choix.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Tiers.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QScrollArea>

namespace zov {

QString MotifNonSuppressionFournisseur(int32_t id)
{
    const int32_t n = TxFournisseurs::NbArticles(id);
    // Zero or less means that no article holds the supplier back, and the empty text tells both
    // callers so.
    if (n <= 0)
        return {};
    return TexteRefusSuppression(n, Traduire("%d article nomme ce fournisseur : il ne peut pas être supprimé."),
                                 Traduire("%d articles nomment ce fournisseur : il ne peut pas être supprimé."));
}

// ----- List ------------------------------------------------------------------

TxVueFournisseurs::TxVueFournisseurs(QWidget* parent) : TxVueListeTiers(parent)
{
    SetTitre(Traduire("Fournisseurs"));
    // Called here and not in the base constructor, because virtual calls made while the base is
    // under construction would not reach this class's overrides.
    Construire();
}

void TxVueFournisseurs::AjouterColonnesEnPlus()
{
    // The key must match the column that ColonnesEnPlus adds to the SELECT. The base calls this
    // hook between EMAIL and ACTIF, which places the family before the active flag.
    AjouterColonne(QStringLiteral("FAMILLE"), Traduire("Famille"), tcTexte, 110, true);
}

QString TxVueFournisseurs::NomSingulier() { return Traduire("fournisseur"); }
QString TxVueFournisseurs::NomPluriel() { return Traduire("fournisseurs"); }

bool TxVueFournisseurs::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    const QString motif = MotifNonSuppressionFournisseur(id);
    // The list refuses by exception, with the reason as its message; true is returned only once
    // Supprimer has come back.
    if (!motif.isEmpty())
        throw EZov(motif);
    TxFournisseurs::Supprimer(id);
    return true;
}

// ----- Form ------------------------------------------------------------------

TxVueFicheFournisseur::TxVueFicheFournisseur(QWidget* parent) : TxVueFicheTiers(parent)
{
    SetTitre(Traduire("Fiche fournisseur"));
    ConstruirePages();
    ConstruireConditions();
    DefinirTailleNaturelle(900, 770);
    // The controls must exist before this call, so a new page has to be built above it.
    SurveillerControles(this);
    RemplirListes();
}

// Builds the bank page as well as the conditions. The two drop-down lists get their choices later,
// in AfficherConditions.
void TxVueFicheFournisseur::ConstruireConditions()
{
    QWidget* p = Page(FPageConditions, 300);
    FLsFamille = ListeTiers(this, p, "Famille", Traduire("Famille"), 20, 16, 280);
    FLsReglement = ListeTiers(this, p, "ModeReglement", Traduire("Mode de règlement"), 320, 16, 260);
    FChReference = ChampTiers(this, p, "ReferenceChezLui", Traduire("Notre code client chez lui"), 600, 16, 280, 40);
    FNbRemise = NombreTiers(this, p, "RemiseNegociee", Traduire("Remise négociée %"), 20, 80, 130, 2);
    FNbEscompte = NombreTiers(this, p, "EscompteNegocie", Traduire("Escompte %"), 170, 80, 130, 2);
    FNbDelai = NombreTiers(this, p, "DelaiLivraison", Traduire("Délai de livraison"), 320, 80, 130, 0);
    FNbDelai->SetUnite(Traduire("j"));
    FNbPort = NombreTiers(this, p, "MontantPort", Traduire("Port"), 20, 144, 130, 2);
    FNbFranco = NombreTiers(this, p, "SeuilFranco", Traduire("Franco de port"), 170, 144, 130, 2);
    FNbMiniCde = NombreTiers(this, p, "MontantMiniCde", Traduire("Commande minimale"), 320, 144, 130, 2);
    FCbActive = CaseTiers(this, p, "FicheActive", Traduire("Fiche active"), 20, 212, 260);
    Sections()->Ajouter(QStringLiteral("CONDITIONS"), Traduire("Conditions"), FPageConditions, GlypheConditions);
    QWidget* b = Page(FPageBanque, 160);
    FChIban = ChampTiers(this, b, "Iban", Traduire("IBAN"), 20, 16, 420, 34);
    FChIban->SetMajuscules(true);
    FChBic = ChampTiers(this, b, "Bic", Traduire("BIC"), 460, 16, 200, 11);
    FChBic->SetMajuscules(true);
    // These two fields feed the notices through LireChampsAvis, so a change refreshes them at
    // once. The handler assigned here also has to mark the form as modified itself. The account
    // holder is not read by LireChampsAvis and needs no such handler.
    for (TZov_Champ* c : {FChIban, FChBic})
        c->OnChange = [this](QObject*) {
            MarquerModifiee();
            MajAvis();
        };
    FChTitulaire = ChampTiers(this, b, "Titulaire", Traduire("Titulaire du compte"), 20, 80, 420, 100);
    Sections()->Ajouter(QStringLiteral("BANQUE"), Traduire("Banque"), FPageBanque, GlypheBanque);
}

void TxVueFicheFournisseur::AfficherConditions()
{
    // The choices go in before ChoisirCodeGarde picks the stored codes, as a code is chosen in a
    // list already filled.
    FLsFamille->Definir(TxReferences::FamillesFournisseur());
    FLsFamille->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("famillesfournisseur")));
    FLsReglement->Definir(TxReferences::ModesReglement());
    ChoisirCodeGarde(FLsFamille, FExt.Famille);
    ChoisirCodeGarde(FLsReglement, FExt.ModeReglement);
    FChReference->SetTexte(FExt.ReferenceChezLui);
    FNbRemise->SetValeur(FExt.RemiseNegociee);
    FNbEscompte->SetValeur(FExt.EscompteNegocie);
    FNbDelai->SetValeur(FExt.DelaiLivraison);
    FNbPort->SetValeur(FExt.MontantPort.VersDouble());
    FNbFranco->SetValeur(FExt.SeuilFrancoPort.VersDouble());
    FNbMiniCde->SetValeur(FExt.MontantMiniCde.VersDouble());
    // From here on the values come from the common record FTiers, not from the supplier extension
    // FExt; LireConditions must write them back to the same place.
    FCbActive->SetCoche(FTiers.Actif);
    FChIban->SetTexte(FTiers.Iban);
    FChBic->SetTexte(FTiers.Bic);
    FChTitulaire->SetTexte(FTiers.TitulaireCompte);
}

void TxVueFicheFournisseur::LireConditions()
{
    FExt.Famille = FLsFamille->Valeur();
    FExt.ModeReglement = FLsReglement->Valeur();
    FExt.ReferenceChezLui = Rogner(FChReference->Texte());
    FExt.RemiseNegociee = FNbRemise->Valeur();
    FExt.EscompteNegocie = FNbEscompte->Valeur();
    // The cast drops any fraction: 3.9 would be kept as 3 days.
    FExt.DelaiLivraison = int32_t(FNbDelai->Valeur());
    FExt.MontantPort = Monnaie::DepuisDouble(FNbPort->Valeur());
    FExt.SeuilFrancoPort = Monnaie::DepuisDouble(FNbFranco->Valeur());
    FExt.MontantMiniCde = Monnaie::DepuisDouble(FNbMiniCde->Valeur());
    FTiers.Actif = FCbActive->Coche();
    // Inner spaces go too, so an IBAN typed in groups as "AB12 3456" is kept as "AB123456".
    FTiers.Iban = Rogner(FChIban->Texte()).remove(u' ');
    FTiers.Bic = Rogner(FChBic->Texte());
    FTiers.TitulaireCompte = Rogner(FChTitulaire->Texte());
}

TxObjet TxVueFicheFournisseur::Sorte() { return TxObjet::Le(Traduire("fournisseur")); }

QString TxVueFicheFournisseur::LibelleCode() { return Traduire("Code fournisseur"); }

bool TxVueFicheFournisseur::CodePris(const QString& code, int32_t id) { return TxFournisseurs::CodePris(code, id); }

// Accepts three kinds of key: a copy key, tested first, loads the source supplier as a copy; a
// positive number such as "42" reads that supplier; anything else, such as "0" or "abc", starts a
// new one.
void TxVueFicheFournisseur::Charger(const QString& cle)
{
    RemplirListes();
    int32_t copie = 0;
    if (EstCleCopie(cle, Qt::CaseSensitive)) {
        copie = int32_t(IdDeCleCopie(cle));
        TxFournisseurs::Copier(copie, FTiers, FExt);
    } else {
        bool ok = false;
        const int id = cle.toInt(&ok);
        if (ok && id > 0)
            TxFournisseurs::Lire(id, FTiers, FExt);
        else
            TxFournisseurs::Nouveau(FTiers, FExt);
    }
    // Runs once the records are filled. Afficher comes last because it copies them to the
    // controls: what ReprendreEntrepriseCopiee brings in for a copy would otherwise not be shown.
    TiersCharge();
    if (copie > 0)
        ReprendreEntrepriseCopiee(copie);
    Afficher();
}

void TxVueFicheFournisseur::Afficher()
{
    AfficherIdentite();
    AfficherConditions();
    // An empty currency is shown as EUR, but FTiers.Devise itself stays empty.
    PoserDevise(xLibelleDevise(FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise));
    StatutChange();
}

bool TxVueFicheFournisseur::Valider()
{
    LireIdentite();
    LireConditions();
    return ValiderTiers();
}

QString TxVueFicheFournisseur::Ecrire()
{
    // Reads the controls again, so the save does not depend on Valider having run just before.
    LireIdentite();
    LireConditions();
    // On copies: a failure leaves the form with what it had (no id taken).
    const int32_t id = EnregistrerAvecEntreprise([this](TxFicheTiers& t) { return TxFournisseurs::Enregistrer(t, FExt); });
    // No valid id means nothing to read back: the empty key reports it and the controls are left
    // alone.
    if (id <= 0)
        return {};
    // Done as a load because Afficher writes to the IBAN and BIC controls, whose change handler
    // marks the form as modified.
    ExecuterEnChargement([&] {
        TxFournisseurs::Lire(id, FTiers, FExt);
        TiersCharge();
        Afficher();
    });
    return QString::number(id);
}

bool TxVueFicheFournisseur::SupprimerFiche()
{
    const QString motif = MotifNonSuppressionFournisseur(FTiers.Id);
    // Here the refusal is shown to the user and returned as false, where the list throws EZov for
    // the same reason.
    if (!motif.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(motif));
        return false;
    }
    TxFournisseurs::Supprimer(FTiers.Id);
    return true;
}

QString TxVueFicheFournisseur::TitreFiche() { return TitreTiers(Traduire("Nouveau fournisseur")); }

QString TxVueFicheFournisseur::SousTitreFiche() { return FTiers.Code; }

// Passes the text as it stands in the fields, so the IBAN may still hold the grouping spaces that
// LireConditions removes.
void TxVueFicheFournisseur::LireChampsAvis(TxFicheTiers& tiers)
{
    tiers.Iban = FChIban->Texte();
    tiers.Bic = FChBic->Texte();
}

} // namespace zov
