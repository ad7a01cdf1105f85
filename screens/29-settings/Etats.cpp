/*
 * Builds the lists and the forms of two kinds of states, and a screen that switches between the
 * two lists. A list is driven by a description holding its SQL, its columns and its deletion
 * callbacks. A form loads a record by id into FEtat, fills its controls from it, and on saving
 * writes the controls into a copy that replaces FEtat once stored. Ids travel as text, and zero or
 * less means no record. A state in use is refused deletion from the list and from the form alike,
 * and the forms empty the cached pick lists after each save or deletion.
 */
#include "screens/29-settings/Etats.h"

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
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"

#include <cmath>

namespace zov {

namespace {

// Translated before it is quoted, and called while the SQL is being built, so the words in the
// query follow the language of that moment.
QString Cite(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

// "12" gives 12; an empty key or "12a" gives 0. A negative number passes as it is, which is why
// callers test for zero or less and not just for 0.
int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

// Half to the even neighbour, as the order field rounds.
int32_t Arrondi(double v) { return int32_t(std::nearbyint(v)); }

// The same field is labelled « Actif » in the list and « Proposé à la saisie » in the form, so the
// advice names the label the user has in view.
QString RefusSuivi(bool depuisListe)
{
    return depuisListe ? Traduire("Cet état de suivi est porté par des devis : il ne peut pas être supprimé. Décochez « Actif » "
                                  "pour cesser de le proposer.")
                       : Traduire("Cet état de suivi est porté par des devis : il ne peut pas être supprimé. Décochez « Proposé "
                                  "à la saisie » pour cesser de le proposer.");
}

QString RefusEtat()
{
    return Traduire("Cet état est porté par des fiches : il ne peut pas être supprimé. Décochez « Proposé à la saisie » pour "
                    "cesser de le proposer.");
}

// Shared by the list's service and the form, so that both refer to the same cached pick list.
const QString ListeSuivi = QStringLiteral("etatssuivi");

// Shared by both forms. With bounds of 0 and 999 and no decimals, the value stays far inside what
// Arrondi can cast to an int32_t.
TZov_Nombre* Ordre(QWidget* p, int x, int y, int w, const QString& message)
{
    auto* n = xPlacer(new TZov_Nombre, p, x, y, w, 72);
    n->setObjectName(QStringLiteral("Ordre"));
    n->SetTitre(Traduire("Ordre d'affichage"));
    n->SetDecimales(0);
    n->SetMinimum(0);
    n->SetMaximum(999);
    n->SetMessage(message);
    return n;
}

// `nom` is the object name and is read as Latin-1, so keep it plain ASCII; `libelle` comes already
// translated.
TZov_Case* Case(QWidget* p, const char* nom, const QString& libelle, int x, int y)
{
    auto* c = xPlacer(new TZov_Case, p, x, y, 400, 24);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    return c;
}

TxListeReference DescriptionSuivi()
{
    TxListeReference d;
    d.Titre = Traduire("Suivi des devis");
    d.CleFiche = QStringLiteral("PARAM.ETATS_SUIVI.FICHE");
    d.ChampCle = QStringLiteral("ID_ETAT_SUIVI");
    d.Singulier = Traduire("état de suivi");
    d.Pluriel = Traduire("états de suivi");
    // The names and aliases selected here must match those in Colonnes below. The id is selected
    // without a column of its own because ChampCle needs it to identify the row.
    d.Sql = [] {
        return QStringLiteral("SELECT E.ID_ETAT_SUIVI, E.CODE, E.LIBELLE, E.ORDRE, ")
            + CasOuiNon(QStringLiteral("E.BLOQUE_TRANSFERT")) + QStringLiteral(" AS BLOQUE, ")
            + CasOuiNon(QStringLiteral("E.ACTIF")) + QStringLiteral(" AS ACTIF, E.CREE_LE FROM ETATS_SUIVI E");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                  {QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 70},
                  {QStringLiteral("BLOQUE"), Traduire("Bloque le transfert"), tcTexte, 150},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80},
                  {QStringLiteral("CREE_LE"), Traduire("Créé le"), tcDateHeure, 140, false, false}};
    // An empty text lets the deletion go on; any other text is the reason for refusing it.
    d.Service.Refus = [](const QString& cle) {
        return TxEtatsSuivi::NbUtilisations(IdDeCle(cle)) > 0 ? RefusSuivi(true) : QString();
    };
    d.Service.Supprimer = [](const QString& cle) { TxEtatsSuivi::Supprimer(IdDeCle(cle)); };
    d.Service.Liste = ListeSuivi;
    d.AlerterEchec = false;
    return d;
}

TxListeReference DescriptionEtats()
{
    TxListeReference d;
    d.Titre = Traduire("États des fiches");
    d.CleFiche = QStringLiteral("PARAM.ETATS.FICHE");
    d.ChampCle = QStringLiteral("ID_ETAT");
    d.Singulier = Traduire("état");
    d.Pluriel = Traduire("états");
    d.Sql = [] {
        // A domain outside the three known ones shows its raw code through the ELSE. In the EFFET
        // column, a null RENDS_ACTIF would read as « Rend inactif », since a CASE takes its ELSE
        // when the condition is not true.
        return QStringLiteral("SELECT E.ID_ETAT, E.DOMAINE, CASE E.DOMAINE WHEN 'ARTICLE' THEN ") + Cite("Article")
            + QStringLiteral(" WHEN 'CLIENT' THEN ") + Cite("Client") + QStringLiteral(" WHEN 'FOURNISSEUR' THEN ")
            + Cite("Fournisseur") + QStringLiteral(" ELSE E.DOMAINE END AS DOMAINE_LIBELLE, E.CODE, E.LIBELLE, E.ORDRE, ")
            + QStringLiteral("CASE WHEN E.RENDS_ACTIF THEN ") + Cite("Rend actif") + QStringLiteral(" ELSE ")
            + Cite("Rend inactif") + QStringLiteral(" END AS EFFET, ") + CasOuiNon(QStringLiteral("E.ACTIF"))
            + QStringLiteral(" AS ACTIF, E.CREE_LE FROM ETATS E");
    };
    d.Colonnes = {{QStringLiteral("DOMAINE_LIBELLE"), Traduire("Domaine"), tcTexte, 110, true},
                  {QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                  {QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 70},
                  {QStringLiteral("EFFET"), Traduire("Quand on le choisit"), tcTexte, 130},
                  {QStringLiteral("ACTIF"), Traduire("Proposé"), tcTexte, 80},
                  {QStringLiteral("CREE_LE"), Traduire("Créé le"), tcDateHeure, 140, false, false}};
    d.Service.Refus = [](const QString& cle) { return TxEtats::NbUtilisations(IdDeCle(cle)) > 0 ? RefusEtat() : QString(); };
    // The record states' pick lists are emptied together.
    d.Service.Supprimer = [](const QString& cle) {
        TxEtats::Supprimer(IdDeCle(cle));
        TxReferences::ViderEtats();
    };
    d.AlerterEchec = false;
    return d;
}

} // namespace

// ----- Lists -------------------------------------------------------------------------------

TxVueEtatsSuivi::TxVueEtatsSuivi(QWidget* parent) : TxVueListeReference(DescriptionSuivi(), parent) {}

// The id is tested first and && stops there, so an unreadable or empty key never reaches the base
// class's deletion.
bool TxVueEtatsSuivi::SupprimerCle(const QString& cle)
{
    return IdDeCle(cle) > 0 && TxVueListeReference::SupprimerCle(cle);
}

TxVueEtats::TxVueEtats(QWidget* parent) : TxVueListeReference(DescriptionEtats(), parent) {}

bool TxVueEtats::SupprimerCle(const QString& cle) { return IdDeCle(cle) > 0 && TxVueListeReference::SupprimerCle(cle); }

// ----- Follow-up state form ------------------------------------------------------------------

TxVueFicheEtatSuivi::TxVueFicheEtatSuivi(QWidget* parent) : TxVueFicheReference({}, parent)
{
    SetTitre(Traduire("Fiche état de suivi"));
    SetTitres({.Nouveau = Traduire("Nouvel état de suivi"), .NouvelOnglet = Traduire("Nouvel état"),
               .Objet = TxObjet::L(Traduire("état de suivi")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 720, 210, GlypheColis);
    AjouterCode(p, 20, 20, 220, 20, true)->SetMessage(Traduire("Les devis le portent ; renommé, il les suit"));
    AjouterLibelle(p, 260, 20, 440, 60);
    FNbOrdre = Ordre(p, 20, 110, 180, Traduire("Dans la liste de choix du devis"));
    FCbBloque = Case(p, "Bloque", Traduire("Bloque le transfert en commande (refusé, annulé)"), 260, 134);
    FCbActif = Case(p, "Actif", Traduire("Proposé à la saisie"), 260, 168);
    DefinirTailleNaturelle(740, 330);
    // Comes after the controls are created, so that they can be watched; add any new control above
    // this line.
    SurveillerControles(this);
}

// Must stay the same test as in Charger, or a form could be taken for new while it shows a stored
// record.
bool TxVueFicheEtatSuivi::EstNouvelle(const QString& cle) { return IdDeCle(cle) <= 0; }

void TxVueFicheEtatSuivi::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    // FEtat then serves as the reference: its id goes into the checks and its values are the
    // starting point of the next save.
    FEtat = id <= 0 ? TxEtatsSuivi::Nouveau() : TxEtatsSuivi::Lire(id);
    ChCode()->SetTexte(FEtat.Code);
    ChLibelle()->SetTexte(FEtat.Libelle);
    FNbOrdre->SetValeur(FEtat.Ordre);
    FCbBloque->SetCoche(FEtat.BloqueTransfert);
    FCbActif->SetCoche(FEtat.Actif);
}

bool TxVueFicheEtatSuivi::Valider()
{
    // The record's own id goes along so that its own code does not count as taken by another.
    if (TxEtatsSuivi::CodePris(Rogner(ChCode()->Texte()), FEtat.Id)) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheEtatSuivi::Ecrire()
{
    // The work is done on a copy: if Enregistrer throws, FEtat still holds the record as loaded
    // and the user can try again.
    TxEtatSuivi e = FEtat;
    // Codes are stored in capitals: "ab1" typed becomes "AB1".
    e.Code = Rogner(ChCode()->Texte()).toUpper();
    e.Libelle = Rogner(ChLibelle()->Texte());
    // A half goes to the even side: 2.5 would give 2 and 3.5 would give 4.
    e.Ordre = Arrondi(FNbOrdre->Valeur());
    e.BloqueTransfert = FCbBloque->Coche();
    e.Actif = FCbActif->Coche();
    TxEtatsSuivi::Enregistrer(e);
    FEtat = e;
    // Emptied after the save and not before; otherwise a read in between could fill the cache
    // again with the old rows.
    TxReferences::Vider(ListeSuivi);
    return QString::number(FEtat.Id);
}

bool TxVueFicheEtatSuivi::SupprimerFiche()
{
    // The form deletes by its own path, without the Refus callback of the list, so it repeats the
    // usage check.
    if (TxEtatsSuivi::NbUtilisations(FEtat.Id) > 0) {
        Alerter(TxPhrase::DuProgramme(RefusSuivi(false)));
        return false;
    }
    TxEtatsSuivi::Supprimer(FEtat.Id);
    TxReferences::Vider(ListeSuivi);
    return true;
}

// Built from FEtat, so text typed but not yet saved does not change the identity.
TxIdentiteReference TxVueFicheEtatSuivi::Identite() { return {!FEtat.EstNouveau(), FEtat.Code, FEtat.Libelle}; }

QString TxVueFicheEtatSuivi::SousTitreFiche()
{
    if (FEtat.EstNouveau())
        return Traduire("État de suivi des devis");
    // Reads the box and not FEtat, so the subtitle can reflect a tick that is not saved yet.
    return FCbBloque->Coche() ? Traduire("Bloque le transfert en commande") : Traduire("N'empêche rien");
}

// ----- Record state form ---------------------------------------------------------------------

TxVueFicheEtat::TxVueFicheEtat(QWidget* parent) : TxVueFicheReference({}, parent)
{
    SetTitre(Traduire("Fiche état"));
    SetTitres({.Nouveau = Traduire("Nouvel état"), .Objet = TxObjet::L(Traduire("état")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 920, 190, GlypheColis);
    FLsDomaine = xPlacer(new TZov_ListeDeroulante, p, 20, 20, 200, 72);
    FLsDomaine->setObjectName(QStringLiteral("Domaine"));
    FLsDomaine->SetTitre(Traduire("Domaine"));
    FLsDomaine->SetAvecCode(false);
    FLsDomaine->SetAvecVide(false);
    // These codes are the values stored in Domaine, and the same ones the list's SQL tests in its
    // CASE; a new domain has to be added in both places.
    for (const char* d : {"ARTICLE", "CLIENT", "FOURNISSEUR"})
        FLsDomaine->Ajouter(QString::fromLatin1(d), TxEtats::LibelleDomaine(QString::fromLatin1(d)));
    FLsDomaine->SetMessage(Traduire("Les fiches qui le proposent"));
    AjouterCode(p, 240, 20, 200, 20, true)->SetMessage(Traduire("Les fiches le portent ; renommé, il les suit"));
    AjouterLibelle(p, 460, 20, 440, 60);
    FNbOrdre = Ordre(p, 20, 110, 200, Traduire("Dans la liste de choix de la fiche"));
    FLsEffet = xPlacer(new TZov_ListeDeroulante, p, 240, 110, 200, 72);
    FLsEffet->setObjectName(QStringLiteral("Effet"));
    FLsEffet->SetTitre(Traduire("Quand on le choisit"));
    FLsEffet->SetAvecCode(false);
    FLsEffet->SetAvecVide(false);
    // These two codes exist only in this form: Charger derives them from the boolean RendsActif
    // and Ecrire turns them back into it.
    FLsEffet->Ajouter(QStringLiteral("ACTIF"), Traduire("Rend actif"));
    FLsEffet->Ajouter(QStringLiteral("INACTIF"), Traduire("Rend inactif"));
    FLsEffet->SetMessage(Traduire("La case Actif de la fiche suit ; elle reste libre après"));
    FCbActif = Case(p, "Actif", Traduire("Proposé à la saisie"), 460, 134);
    DefinirTailleNaturelle(940, 306);
    SurveillerControles(this);
}

bool TxVueFicheEtat::EstNouvelle(const QString& cle) { return IdDeCle(cle) <= 0; }

void TxVueFicheEtat::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    // The domain list offers no empty choice, so a new state starts as an ARTICLE one.
    FEtat = id <= 0 ? TxEtats::Nouveau(QStringLiteral("ARTICLE")) : TxEtats::Lire(id);
    FLsDomaine->SetValeur(FEtat.Domaine);
    ChCode()->SetTexte(FEtat.Code);
    ChLibelle()->SetTexte(FEtat.Libelle);
    FNbOrdre->SetValeur(FEtat.Ordre);
    FLsEffet->SetValeur(FEtat.RendsActif ? QStringLiteral("ACTIF") : QStringLiteral("INACTIF"));
    FCbActif->SetCoche(FEtat.Actif);
}

bool TxVueFicheEtat::Valider()
{
    if (TxEtats::CodePris(Rogner(ChCode()->Texte()), FEtat.Id)) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        ChCode()->Focaliser();
        return false;
    }
    // Only a stored state whose domain really changes is counted, as the usage query comes last. A
    // CLIENT state carried by one customer cannot become a FOURNISSEUR one; unused, it can.
    if (!FEtat.EstNouveau() && FLsDomaine->Valeur() != FEtat.Domaine && TxEtats::NbUtilisations(FEtat.Id) > 0) {
        Alerter(TraduirePhrase("Cet état est porté par des fiches : son domaine ne change plus. Créez un autre état pour l'autre "
                         "domaine."));
        return false;
    }
    return true;
}

QString TxVueFicheEtat::Ecrire()
{
    TxEtat e = FEtat;
    e.Domaine = FLsDomaine->Valeur();
    e.Code = Rogner(ChCode()->Texte()).toUpper();
    e.Libelle = Rogner(ChLibelle()->Texte());
    e.Ordre = Arrondi(FNbOrdre->Valeur());
    // Anything other than INACTIF, even an empty value, is saved as making the record active.
    e.RendsActif = FLsEffet->Valeur() != QLatin1String("INACTIF");
    e.Actif = FCbActif->Coche();
    TxEtats::Enregistrer(e);
    FEtat = e;
    // A save may move the state from one domain to another and so alter two pick lists; emptying
    // them all covers both.
    TxReferences::ViderEtats();
    return QString::number(FEtat.Id);
}

bool TxVueFicheEtat::SupprimerFiche()
{
    if (TxEtats::NbUtilisations(FEtat.Id) > 0) {
        Alerter(TxPhrase::DuProgramme(RefusEtat()));
        return false;
    }
    TxEtats::Supprimer(FEtat.Id);
    TxReferences::ViderEtats();
    return true;
}

TxIdentiteReference TxVueFicheEtat::Identite() { return {!FEtat.EstNouveau(), FEtat.Code, FEtat.Libelle}; }

QString TxVueFicheEtat::SousTitreFiche()
{
    if (FEtat.EstNouveau())
        return Traduire("État d'un article, d'un client ou d'un fournisseur");
    // Both parts come from the drop-down lists, so the subtitle can differ from the stored record
    // until the save.
    const QString domaine = TxEtats::LibelleDomaine(FLsDomaine->Valeur());
    return FLsEffet->Valeur() == QLatin1String("INACTIF") ? Format(Traduire("%s - rend inactif"), {domaine})
                                                           : Format(Traduire("%s - rend actif"), {domaine});
}

// ----- The combined screen -------------------------------------------------------------------

TxVueEtatsTous::TxVueEtatsTous(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("États"));
    FSections = new TZov_Sections(this);
    FDevis = new TxVueEtatsSuivi;
    // Each embedded list gets the key it has as a screen of its own.
    FDevis->SetCle(QStringLiteral("PARAM.ETATS_SUIVI"));
    // The order of the two Ajouter calls sets the indexes VueActive relies on: 0 for the quotes, 1
    // for the others.
    FSections->Ajouter(QStringLiteral("DEVIS"), Traduire("Suivi des devis"), FDevis, GlypheChariot);
    FAutres = new TxVueEtats;
    FAutres->SetCle(QStringLiteral("PARAM.ETATS"));
    FSections->Ajouter(QStringLiteral("AUTRES"), Traduire("Articles, clients et fournisseurs"), FAutres, GlypheColis);
    // Set once both sections exist, so a change signalled while they are being added cannot
    // activate a list too early.
    FSections->OnChangement = [this](QObject*) {
        if (TxVueFichier* v = VueActive())
            v->Activer();
    };
}

TxVueFichier* TxVueEtatsTous::VueActive() const
{
    // Any index but 1, even a negative one, falls back to the quotes' list, so the result is not
    // null once the constructor is done. The casts give both branches the one type that the
    // conditional operator needs.
    return FSections->IndexActif() == 1 ? static_cast<TxVueFichier*>(FAutres) : static_cast<TxVueFichier*>(FDevis);
}

void TxVueEtatsTous::Activer()
{
    TxVue::Activer();
    // Only the visible list is activated; the other waits until its section is chosen and
    // OnChangement fires.
    VueActive()->Activer();
}

bool TxVueEtatsTous::PeutFermer()
{
    // Both lists are asked before the answers are joined; a direct && would skip the second as
    // soon as the first refused.
    const bool devis = FDevis->PeutFermer();
    const bool autres = FAutres->PeutFermer();
    return devis && autres;
}

void TxVueEtatsTous::Rafraichir()
{
    TxVue::Rafraichir();
    VueActive()->Rafraichir();
}

void TxVueEtatsTous::MajTheme()
{
    TxVue::MajTheme();
    // Both lists are updated, the hidden one too, because changing section does not call MajTheme.
    FDevis->MajTheme();
    FAutres->MajTheme();
}

bool TxVueEtatsTous::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    // The key goes to the visible list alone. It is passed by reference, so whatever that list
    // does to it reaches the caller.
    return VueActive()->TraiterTouche(touche, shift);
}

void TxVueEtatsTous::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    FSections->setGeometry(rect());
}

} // namespace zov
