// The bank screens: the dossier's accounts and cash boxes, their list with
// the payments each received, and the form that keeps one.
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/PageBanque.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ComptesSaisie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/AvisChamps.h"
#include "ui/forms/ChampsCompte.h"
#include "ui/lists/ListeReference.h"

namespace zov {

// ----- The list ------------------------------------------------------------------------------

namespace {

// Shared by the list and the form, so both are given the same deletion. The key arrives as the
// text of an ID_BANQUE; text that is no number becomes 0.
TxServiceReference ServiceBanques()
{
    TxServiceReference s;
    s.Supprimer = [](const QString& cle) { TxBanques::Supprimer(cle.toInt()); };
    return s;
}

// Describes the list as data for TxVueListeReference. The names in Colonnes, Tri and ChampCle must
// match the columns or aliases that Sql returns.
TxListeReference ListeBanques()
{
    TxListeReference d;
    d.Titre = Traduire("Banques");
    d.CleFiche = QStringLiteral("PARAM.BANQUES.FICHE");
    d.ChampCle = QStringLiteral("ID_BANQUE");
    d.Singulier = Traduire("banque");
    d.Pluriel = Traduire("banques");
    d.Feminin = true;
    // The count is the one the deletion refuses on: customer and supplier payments.
    d.Sql = [] {
        // Two separate subqueries rather than two joins, which would multiply the rows: 3 customer
        // and 2 supplier payments count as 5 here, where joining both tables would give 6. COUNT
        // gives 0 when nothing matches, so the sum is never null and an unused bank shows 0.
        return QStringLiteral("SELECT B.ID_BANQUE, B.CODE, B.LIBELLE, B.IBAN, B.BIC, B.COMPTE_COMPTABLE, B.JOURNAL, ")
               + CasOuiNon(QStringLiteral("B.CAISSE")) + QStringLiteral(" AS CAISSE, ") + CasOuiNon(QStringLiteral("B.PAR_DEFAUT"))
               + QStringLiteral(" AS PAR_DEFAUT, ") + CasOuiNon(QStringLiteral("B.ACTIF"))
               + QStringLiteral(" AS ACTIF, "
                                "(SELECT COUNT(*) FROM REGLEMENTS_CLIENTS R WHERE R.ID_BANQUE = B.ID_BANQUE) "
                                "+ (SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS F WHERE F.ID_BANQUE = B.ID_BANQUE) AS NB_REGLEMENTS "
                                "FROM BANQUES B");
    };
    // ID_BANQUE is selected as the key but gets no column. CAISSE, PAR_DEFAUT and ACTIF are text
    // columns because the query has already turned the flags into words.
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 110, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 220, true},
                  {QStringLiteral("IBAN"), Traduire("IBAN"), tcTexte, 260},
                  {QStringLiteral("BIC"), Traduire("BIC"), tcTexte, 110},
                  {QStringLiteral("COMPTE_COMPTABLE"), Traduire("Compte comptable"), tcTexte, 130},
                  {QStringLiteral("JOURNAL"), Traduire("Journal"), tcTexte, 90},
                  {QStringLiteral("CAISSE"), Traduire("Caisse"), tcTexte, 70},
                  {QStringLiteral("PAR_DEFAUT"), Traduire("Par défaut"), tcTexte, 90},
                  {QStringLiteral("ACTIF"), Traduire("Active"), tcTexte, 70},
                  {QStringLiteral("NB_REGLEMENTS"), Traduire("Règlements"), tcEntier, 90}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Regles = [](TxListeReglesCouleur& regles) { GriserInactifs(regles); };
    d.Service = ServiceBanques();
    return d;
}

} // namespace

TxVueBanques::TxVueBanques(QWidget* parent) : TxVueListeReference(ListeBanques(), parent) {}

// ----- The form ------------------------------------------------------------------------------

TxVueFicheBanque::TxVueFicheBanque(QWidget* parent) : TxVueFicheReference(ServiceBanques(), parent)
{
    // Creates the controls once and leaves them without a record's values: Charger supplies these
    // later through Afficher, which expects every control to exist.
    SetTitre(Traduire("Fiche banque"));
    SetTitres({.Nouveau = Traduire("Nouvelle banque"), .Objet = TxObjet::La(Traduire("banque")), .OngletParCode = true});
    QWidget* p = AjouterPage(this, Traduire("Général"), 680, 390, GlypheBanque, Qt::ScrollBarAsNeeded);
    AjouterCode(p, 20, 16, 160, 20, true);
    AjouterLibelle(p, 200, 16, 460, 60);
    FChIban = ChampPlace(p, "Iban", Traduire("IBAN"), 20, 104, 420, 42, true);
    FChBic = ChampPlace(p, "Bic", Traduire("BIC"), 460, 104, 200, 11, true);
    // Wider than its account: the hint under it is read whole.
    FChCompte = ChampPlace(p, "Compte", Traduire("Compte comptable") + MentionLongueurCompte(), 20, 192, 290, 20, false);
    FChCompte->SetMessage(Traduire("512… pour une banque, 530… pour une caisse"));
    FChJournal = ChampPlace(p, "Journal", Traduire("Journal"), 330, 192, 110, 20, true);
    FChIcs = ChampPlace(p, "Ics", Traduire("ICS (prélèvements SEPA)"), 460, 192, 200, 35, true);
    FChIcs->SetMessage(Traduire("Identifiant créancier SEPA"));
    FCbCaisse = CasePlacee(p, "Caisse", Traduire("Une caisse (les espèces), pas un compte en banque"), 20, 284, 320);
    FCbParDefaut = CasePlacee(p, "ParDefaut", Traduire("Proposée à la saisie d'un règlement (une seule)"), 20, 316, 400);
    FCbActif = CasePlacee(p, "Actif", Traduire("Active"), 20, 348, 320);
    // Starts without text; Afficher writes the number of payments here for a stored bank that has
    // some.
    FEtiReglements = xPlacer(new TZov_Etiquette, p, 360, 348, 300, 24);
    FEtiReglements->setObjectName(QStringLiteral("Reglements"));
    FEtiReglements->SetRole(TxRoleTexte::rtFaible);
    // The subtitle follows the boxes as they stand: every change marks the
    // form, which redraws its banner.
    // A wrong IBAN or BIC is told at typing, under the field; the bank still saves.
    for (TZov_Champ* c : {FChIban, FChBic})
        c->OnChange = [this](QObject*) {
            // This handler marks the form itself besides refreshing the warnings, so an edit of
            // either field counts as a change like any other.
            MarquerModifiee();
            MajAvis();
        };
    DefinirTailleNaturelle(700, 496);
    // Comes last, once all the controls of the form are in place.
    SurveillerControles(this);
}

void TxVueFicheBanque::Charger(const QString& cle)
{
    // A new record has Existant false, which later makes Valider exclude no bank from the code
    // check and Afficher skip the count.
    if (cle.isEmpty())
        FBanque = TxBanques::Nouveau();
    else {
        FBanque = TxBanques::Lire(cle.toInt());
        // Deleted since the list was read: never an empty record a save would store as new.
        if (!FBanque.Existant)
            throw EZov(Traduire("Cette banque n'existe plus."));
    }
    Afficher();
}

void TxVueFicheBanque::Afficher()
{
    ChCode()->SetTexte(FBanque.Code);
    ChLibelle()->SetTexte(FBanque.Libelle);
    FChIban->SetTexte(FBanque.Iban);
    FChBic->SetTexte(FBanque.Bic);
    // The title is composed again at each display, not only in the constructor, so the length it
    // mentions is the one in force when the record is shown.
    FChCompte->SetTitre(Traduire("Compte comptable") + MentionLongueurCompte());
    FChCompte->SetTexte(FBanque.CompteComptable);
    PreparerChampCompte(FChCompte);
    FChJournal->SetTexte(FBanque.Journal);
    FChIcs->SetTexte(FBanque.Ics);
    FCbCaisse->SetCoche(FBanque.Caisse);
    FCbParDefaut->SetCoche(FBanque.ParDefaut);
    FCbActif->SetCoche(FBanque.Actif);
    // A new bank has no payments to count, so the service is not asked. A count of 0 clears the
    // label, which may still hold the text of an earlier display; 1 takes the singular and 2 or
    // more the plural.
    const int32_t n = FBanque.Existant ? TxBanques::NbUtilisations(FBanque.Id) : 0;
    FEtiReglements->SetTexte(n > 0 ? Denombrer(n, QStringLiteral("%d règlement arrivé ici"), QStringLiteral("%d règlements arrivés ici"))
                                   : QString());
    // Last, because the warnings are worked out from the fields just filled, not from FBanque.
    MajAvis();
}

void TxVueFicheBanque::MajAvis()
{
    // Works on a copy: the service sees the record with the IBAN and BIC as typed, while FBanque
    // keeps the stored values until a save.
    TxBanque b = FBanque;
    b.Iban = FChIban->Texte();
    b.Bic = FChBic->Texte();
    PoserAvis(this, {QStringLiteral("Iban"), QStringLiteral("Bic")}, TxBanques::Avertissements(b));
}

bool TxVueFicheBanque::Valider()
{
    // The bank's own Id is left out of the search, or saving bank 7 without touching its code
    // would be refused because of itself; a new bank passes 0. The code is trimmed just as Ecrire
    // trims it, so "BQ1 " is tested as the "BQ1" that would be stored.
    if (TxBanques::CodePris(Rogner(ChCode()->Texte()), FBanque.Existant ? FBanque.Id : 0)) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        // The focus goes to the refused field so the user can correct it at once.
        ChCode()->Focaliser();
        return false;
    }
    // Warnings only: the bank saves with them.
    MajAvis();
    return true;
}

QString TxVueFicheBanque::Ecrire()
{
    // Starts from the loaded record to keep its Id and whatever has no control here, then takes
    // over each control's value. FBanque is not touched yet: if Enregistrer throws, the form still
    // holds the last stored state and the typed text stays in the fields.
    TxBanque b = FBanque;
    b.Code = Rogner(ChCode()->Texte());
    b.Libelle = Rogner(ChLibelle()->Texte());
    b.Iban = Rogner(FChIban->Texte());
    b.Bic = Rogner(FChBic->Texte());
    b.CompteComptable = Rogner(FChCompte->Texte());
    b.Journal = Rogner(FChJournal->Texte());
    b.Ics = Rogner(FChIcs->Texte());
    b.Caisse = FCbCaisse->Coche();
    b.ParDefaut = FCbParDefaut->Coche();
    b.Actif = FCbActif->Coche();
    // The Id is read back from b after this call, so this is where a new bank gets the number that
    // is returned as its key.
    TxBanques::Enregistrer(b);
    FBanque = b;
    // Shows the values as stored, trimmed, and the payment count. Run as a loading because filling
    // the fields from the record is not an edit by the user.
    ExecuterEnChargement([this] { Afficher(); });
    return QString::number(FBanque.Id);
}

bool TxVueFicheBanque::SupprimerFiche()
{
    // A refusal leaves as an exception, so true is returned only when the deletion went through.
    TxBanques::Supprimer(FBanque.Id);
    return true;
}

// Uses the stored code and label: a code being typed does not rename the record before it is
// saved.
TxIdentiteReference TxVueFicheBanque::Identite() { return {FBanque.Existant, FBanque.Code, FBanque.Libelle}; }

QString TxVueFicheBanque::SousTitreFiche()
{
    // Only the parts present are joined: without an IBAN the line starts
    // with « proposée par défaut », not with a dangling dash.
    QStringList parties;
    // Read from the controls, so the line changes before any save. With no IBAN, the default box
    // ticked and the active one cleared, it reads "proposée par défaut  -  inactive".
    if (const QString iban = Rogner(FChIban->Texte()); !iban.isEmpty())
        parties << iban;
    if (FCbParDefaut->Coche())
        parties << Traduire("proposée par défaut");
    if (!FCbActif->Coche())
        parties << Traduire("inactive");
    return parties.join(QStringLiteral("  -  "));
}

} // namespace zov
