// The payment-means screens: how payments are made, each under its code of
// the norm, with its place in the pick lists and the bank it proposes.
#include "data/reference/ComptesSaisie.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/PageBanque.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/forms/ChampsCompte.h"
#include "ui/lists/ListeReference.h"

#include <cmath>

namespace zov {

// ----- The list ------------------------------------------------------------------------------

namespace {

// The list descriptor and the form's constructor both take this service, so either one reaches the
// stored records through the same two calls, keyed by the code as text.
TxServiceReference ServiceMoyensPaiement()
{
    TxServiceReference s;
    s.Supprimer = [](const QString& cle) { TxMoyensPaiement::Supprimer(cle); };
    s.Existe = [](const QString& cle) { return TxMoyensPaiement::Existe(cle); };
    return s;
}

TxListeReference ListeMoyensPaiement()
{
    TxListeReference d;
    d.Titre = Traduire("Moyens de paiement");
    d.CleFiche = QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE");
    d.Singulier = Traduire("moyen de paiement");
    d.Pluriel = Traduire("moyens de paiement");
    // The statement is put together when the callback is called, not when the descriptor is built,
    // so its norm labels are those Normes() returns at that moment.
    d.Sql = [] {
        // A stored code outside the list shows as it is.
        QString norme = QStringLiteral("CASE M.NORME");
        // Codes and labels go through LitteralSql because they are spliced into the query text,
        // not bound as parameters. An entry of code A and label Alpha adds one branch: WHEN A THEN
        // Alpha, both as literals. The loop has to add at least one, as SQL takes no CASE without
        // a WHEN.
        for (const TxCodeLibelle& n : TxMoyensPaiement::Normes())
            norme += QStringLiteral(" WHEN ") + LitteralSql(n.Code) + QStringLiteral(" THEN ") + LitteralSql(n.Libelle);
        norme += QStringLiteral(" ELSE M.NORME END");
        // The LEFT JOIN keeps a payment means that has no bank, with an empty bank name. The
        // payments are counted in subqueries so that they neither multiply nor drop rows: 3 client
        // payments and 2 supplier payments show as 5 on one row.
        return QStringLiteral("SELECT M.CODE, M.LIBELLE, ") + norme + QStringLiteral(" AS NORME, B.LIBELLE AS BANQUE, M.ORDRE, ")
               + CasOuiNon(QStringLiteral("M.ACTIF"))
               + QStringLiteral(" AS ACTIF, "
                                "(SELECT COUNT(*) FROM REGLEMENTS_CLIENTS R WHERE R.MOYEN = M.CODE) "
                                "+ (SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS F WHERE F.MOYEN = M.CODE) AS NB_REGLEMENTS "
                                "FROM MOYENS_PAIEMENT M LEFT JOIN BANQUES B ON B.ID_BANQUE = M.ID_BANQUE");
    };
    // The names must match the columns and aliases of the select above, so rename both sides
    // together. The bank's label is aliased BANQUE because LIBELLE is already the label of the
    // payment means.
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 110, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 220, true},
                  {QStringLiteral("NORME"), Traduire("Pour la norme"), tcTexte, 220},
                  {QStringLiteral("BANQUE"), Traduire("Banque ou caisse"), tcTexte, 180},
                  {QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 70},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 70},
                  {QStringLiteral("NB_REGLEMENTS"), Traduire("Règlements"), tcEntier, 90}};
    // The list is sorted by code; ORDRE is shown as a column but plays no part in this sort.
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Regles = [](TxListeReglesCouleur& regles) { GriserInactifs(regles); };
    d.Service = ServiceMoyensPaiement();
    return d;
}

} // namespace

TxVueMoyensPaiement::TxVueMoyensPaiement(QWidget* parent) : TxVueListeReference(ListeMoyensPaiement(), parent) {}

// ----- The form ------------------------------------------------------------------------------

TxVueFicheMoyenPaiement::TxVueFicheMoyenPaiement(QWidget* parent) : TxVueFicheReference(ServiceMoyensPaiement(), parent)
{
    SetTitre(Traduire("Fiche moyen de paiement"));
    SetTitres({.Nouveau = Traduire("Nouveau moyen de paiement"), .Objet = TxObjet::Le(Traduire("moyen de paiement")),
               .OngletParCode = true});
    QWidget* p = AjouterPage(this, Traduire("Général"), 680, 320, GlypheBanque, Qt::ScrollBarAsNeeded);
    AjouterCode(p, 20, 16, 160, 20, true);
    AjouterLibelle(p, 200, 16, 460, 60);
    FLsNorme = xPlacer(new TZov_ListeDeroulante, p, 20, 104, 320, 72);
    FLsNorme->setObjectName(QStringLiteral("Norme"));
    FLsNorme->SetTitre(Traduire("Pour la norme"));
    // There is no empty row to pick, yet Afficher can leave the list with nothing selected. Ecrire
    // then passes an empty norm to Enregistrer.
    FLsNorme->SetAvecVide(false);
    FLsNorme->SetAvecCode(false);
    FLsNorme->Definir(TxMoyensPaiement::Normes());
    FLsBanque = xPlacer(new TZov_ListeDeroulante, p, 360, 104, 300, 72);
    FLsBanque->setObjectName(QStringLiteral("Banque"));
    FLsBanque->SetTitre(Traduire("Banque ou caisse proposée"));
    // The bank is optional: with nothing selected, Ecrire stores 0 as its identifier.
    FLsBanque->SetAvecVide(true);
    FLsBanque->SetAvecCode(false);
    FLsBanque->SetIndication(Traduire("Celle par défaut"));
    FNbOrdre = xPlacer(new TZov_Nombre, p, 20, 192, 160, 72);
    FNbOrdre->setObjectName(QStringLiteral("Ordre"));
    FNbOrdre->SetTitre(Traduire("Ordre dans la liste"));
    FNbOrdre->SetDecimales(0);
    FNbOrdre->SetMinimum(0);
    FNbOrdre->SetMaximum(999);
    FCbActif = CasePlacee(p, "Actif", Traduire("Actif"), 200, 222, 140);
    // The length note in this title is worked out again by Afficher, so the title set here only
    // serves until the first display.
    FChCompte = ChampPlace(p, "Compte", Traduire("Compte comptable") + MentionLongueurCompte(), 360, 192, 300, 20, false);
    FChCompte->SetMessage(Traduire("Vide : celui de la banque du règlement"));
    FEtiReglements = xPlacer(new TZov_Etiquette, p, 20, 280, 640, 24);
    FEtiReglements->setObjectName(QStringLiteral("Reglements"));
    FEtiReglements->SetRole(TxRoleTexte::rtFaible);
    DefinirTailleNaturelle(700, 438);
    // Comes last, so that the controls above already exist when the form starts to watch them.
    SurveillerControles(this);
}

// An empty key starts a new record and any other key reads a stored one. When the read finds
// nothing, the throw comes before Afficher: the controls are left as they were, although FMoyen
// already holds the result of the read.
void TxVueFicheMoyenPaiement::Charger(const QString& cle)
{
    if (cle.isEmpty())
        FMoyen = TxMoyensPaiement::Nouveau();
    else {
        FMoyen = TxMoyensPaiement::Lire(cle);
        // Deleted since the list was read: never an empty record a save would store as new.
        if (!FMoyen.Existant)
            throw EZov(Traduire("Ce moyen de paiement n'existe plus."));
    }
    Afficher();
}

// Copies FMoyen over whatever the controls hold. It runs at the end of Charger and again after a
// save, so anything typed must have been read by Ecrire before it is called.
void TxVueFicheMoyenPaiement::Afficher()
{
    ChCode()->SetTexte(FMoyen.Code);
    // Payments refer to their means by this code, as the counts in the list query show, so
    // changing it on a stored record would cut them off. A new record keeps the field open.
    FigerCode(FMoyen.Existant, Traduire("Figé : les règlements le portent"));
    ChLibelle()->SetTexte(FMoyen.Libelle);
    // A norm outside the list selects nothing: the save asks for one.
    FLsNorme->SetIndexElement(FLsNorme->IndexDuCode(FMoyen.Norme));
    // The banks are read again at each display, and before the selection below, which looks for
    // its code among these entries.
    FLsBanque->Definir(TxBanques::Choix());
    FLsBanque->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("banques")));
    // Identifiers are numbers in the record and text in the list: bank 7 is looked up as "7" and
    // Ecrire turns it back into 7. With 0, the index is -1, which Ecrire reads back as 0.
    FLsBanque->SetIndexElement(FMoyen.IdBanque > 0 ? FLsBanque->IndexDuCode(QString::number(FMoyen.IdBanque)) : -1);
    FNbOrdre->SetValeur(FMoyen.Ordre);
    FChCompte->SetTitre(Traduire("Compte comptable") + MentionLongueurCompte());
    FChCompte->SetTexte(FMoyen.Compte);
    PreparerChampCompte(FChCompte);
    FCbActif->SetCoche(FMoyen.Actif);
    // A new record has no stored code to count by, so the query is skipped and the label stays
    // empty.
    const int32_t n = FMoyen.Existant ? TxMoyensPaiement::NbUtilisations(FMoyen.Code) : 0;
    FEtiReglements->SetTexte(n > 0 ? Denombrer(n, QStringLiteral("%d règlement le porte"), QStringLiteral("%d règlements le portent"))
                                   : QString());
}

// A stored record passes at once, its code being fixed. For a new one the code is trimmed exactly
// as in Ecrire, so the code checked is the code stored.
bool TxVueFicheMoyenPaiement::Valider() { return FMoyen.Existant || !RefuserCodePris(Rogner(ChCode()->Texte())); }

QString TxVueFicheMoyenPaiement::Ecrire()
{
    // The edits go into a copy. If Enregistrer throws, FMoyen still holds the previous record and
    // the controls still hold what was typed. Members that have no control on the form are carried
    // over by the copy.
    TxMoyenPaiement m = FMoyen;
    if (!m.Existant)
        m.Code = Rogner(ChCode()->Texte());
    m.Libelle = Rogner(ChLibelle()->Texte());
    m.Norme = FLsNorme->IndexElement() >= 0 ? FLsNorme->Valeur() : QString();
    m.IdBanque = FLsBanque->IndexElement() >= 0 ? FLsBanque->Valeur().toInt() : 0;
    // The control's value is rounded, not cut, so that 11.9999 would give 12 and not 11.
    m.Ordre = int32_t(std::lround(FNbOrdre->Valeur()));
    m.Compte = Rogner(FChCompte->Texte());
    m.Actif = FCbActif->Coche();
    TxMoyensPaiement::Enregistrer(m);
    FMoyen = m;
    ExecuterEnChargement([this] { Afficher(); });
    return FMoyen.Code;
}

bool TxVueFicheMoyenPaiement::SupprimerFiche()
{
    // Deletes by the code of the loaded record, not by the text in the field. The true below is
    // reached only when the deletion has not thrown.
    TxMoyensPaiement::Supprimer(FMoyen.Code);
    return true;
}

// Comes from the record, so a label being typed does not show here until it is saved.
TxIdentiteReference TxVueFicheMoyenPaiement::Identite() { return {FMoyen.Existant, FMoyen.Code, FMoyen.Libelle}; }

QString TxVueFicheMoyenPaiement::SousTitreFiche()
{
    // Read from the controls, unlike Identite, so the subtitle can follow a norm or a check box
    // changed but not yet saved.
    QString s = FLsNorme->IndexElement() >= 0 ? FLsNorme->Element(FLsNorme->IndexElement()).Libelle : QString();
    if (!FCbActif->Coche())
        s += QStringLiteral("  -  ") + Traduire("inactif");
    return Rogner(s);
}

} // namespace zov
