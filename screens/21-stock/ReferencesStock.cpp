/*
 * Provides the list and the form for three kinds of stock reference data: depots, storage
 * locations and movement reasons. A TxListeReference describes each list (query, columns, sort),
 * and list and form of a kind share one service that knows how to delete a record. A form works on
 * a private copy of its record: Charger reads it and fills the controls, Valider checks the input,
 * and Ecrire builds a modified copy, saves it and only then replaces the form's own. The helpers
 * that set notes and locks read that copy, not the controls, so they must run after it is
 * assigned.
 */
#include "screens/21-stock/ReferencesStock.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/LiaisonVille.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

namespace zov {

namespace {

// Turns a text key into an id, with 0 for anything unusable: " 7 " gives 7, while "", "abc" and
// "-3" give 0. The Charger methods take 0 as a request for a new record.
int32_t IdDe(const QString& cle)
{
    bool ok = false;
    const int32_t id = Rogner(cle).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

// The object name is a fixed identifier, separate from the translated title, so it stays the same
// in every language.
TZov_Champ* Champ(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    return c;
}

// The object name is always "Actif", so a page should hold only one of these.
TZov_Case* Case(QWidget* p, const QString& libelle, int y)
{
    auto* c = xPlacer(new TZov_Case, p, 20, y, 300, 28);
    c->setObjectName(QStringLiteral("Actif"));
    c->SetLibelle(libelle);
    return c;
}

// Height decides wrapping: 24 is a single line, anything taller, such as 40, is multi-line.
TZov_Etiquette* Note(QWidget* p, const char* nom, int y, int w, int h)
{
    auto* e = xPlacer(new TZov_Etiquette, p, 20, y, w, h);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(h > 24);
    return e;
}

// A deletion the data refuses: its message in a warning box.
TxServiceReference ServiceDepots()
{
    // SupprimerFiche writes the id as text with QString::number and IdDe turns it back into a
    // number here.
    return {{}, [](const QString& cle) { TxDepots::Supprimer(IdDe(cle)); }, {}, QStringLiteral("depots")};
}

TxServiceReference ServiceEmplacements()
{
    return {{}, [](const QString& cle) { TxEmplacements::Supprimer(IdDe(cle)); }};
}

// Reasons are keyed by their code, not by a number, so the key is only trimmed. This service also
// supplies a code test; the depot and location forms make theirs in Valider, where it needs the
// record's own id or the chosen depot.
TxServiceReference ServiceMotifs()
{
    return {{}, [](const QString& code) { TxMotifsMouvement::Supprimer(Rogner(code)); }, &TxMotifsMouvement::CodeExiste};
}

TxListeReference ListeDepots()
{
    TxListeReference d{.Titre = Traduire("Dépôts"), .CleFiche = QStringLiteral("STOCKS.DEPOTS.FICHE"),
                       .ChampCle = QStringLiteral("ID_DEPOT"), .Singulier = Traduire("dépôt"), .Pluriel = Traduire("dépôts")};
    // NB_ARTICLES counts stock rows whose physical stock is not zero, so a row at -3 counts and a
    // row at 0 does not. It is a number of rows, not a quantity.
    d.Sql = [] {
        return TxZones::SqlAvecZones(
            QStringLiteral("DEPOT"),
            QStringLiteral("SELECT D.ID_DEPOT, D.CODE, D.LIBELLE, D.VILLE, D.RESPONSABLE,  D.TELEPHONE, D.PRINCIPAL, D.ACTIF,  "
                           "(SELECT COUNT(*) FROM STOCK S WHERE S.ID_DEPOT = D.ID_DEPOT     AND S.STOCK_PHYSIQUE <> 0) AS "
                           "NB_ARTICLES  FROM DEPOTS D"),
            {}, false);
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 110, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 260, true},
                  {QStringLiteral("PRINCIPAL"), Traduire("Principal"), tcBooleen, 90},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 70},
                  {QStringLiteral("VILLE"), Traduire("Ville"), tcTexte, 160},
                  {QStringLiteral("RESPONSABLE"), Traduire("Responsable"), tcTexte, 180},
                  {QStringLiteral("TELEPHONE"), Traduire("Téléphone"), tcTexte, 130},
                  {QStringLiteral("NB_ARTICLES"), Traduire("Articles en stock"), tcEntier, 120}};
    d.Zones = QStringLiteral("DEPOT");
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // The rule is given the translated word, not a 0, so it has to stay the same text as the one
    // used for a false value in the column.
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    d.ColonnesFigees = 1;
    d.Service = ServiceDepots();
    return d;
}

TxListeReference ListeEmplacements()
{
    TxListeReference d{.Titre = Traduire("Emplacements"), .CleFiche = QStringLiteral("STOCKS.EMPLACEMENTS.FICHE"),
                       .ChampCle = QStringLiteral("ID_EMPLACEMENT"), .Singulier = Traduire("emplacement"),
                       .Pluriel = Traduire("emplacements")};
    // The inner join supplies the depot's code, which a location's own code needs to be told
    // apart. NB_ARTICLES counts only the article links, whereas the usage note on the form speaks
    // of lots and single items as well, so the two figures can differ.
    d.Sql = [] {
        return QStringLiteral("SELECT E.ID_EMPLACEMENT, D.CODE AS DEPOT, E.CODE, E.LIBELLE, E.ACTIF,  (SELECT COUNT(*) FROM "
                              "ARTICLES_EMPLACEMENTS AE     WHERE AE.ID_EMPLACEMENT = E.ID_EMPLACEMENT) AS NB_ARTICLES  FROM "
                              "EMPLACEMENTS E JOIN DEPOTS D ON D.ID_DEPOT = E.ID_DEPOT");
    };
    d.Colonnes = {{QStringLiteral("DEPOT"), Traduire("Dépôt"), tcTexte, 110, true},
                  {QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 70},
                  {QStringLiteral("NB_ARTICLES"), Traduire("Articles"), tcEntier, 90}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    // Depot and code stay frozen together: the same code may exist in two depots, so the code
    // alone does not identify a row.
    d.ColonnesFigees = 2;
    d.Service = ServiceEmplacements();
    return d;
}

TxListeReference ListeMotifs()
{
    // No key field is named here, unlike the two other lists; the service and the form both take
    // the reason's code as the key.
    TxListeReference d{.Titre = Traduire("Motifs de mouvement"), .CleFiche = QStringLiteral("STOCKS.MOTIFS.FICHE"),
                       .Singulier = Traduire("motif de mouvement"), .Pluriel = Traduire("motifs de mouvement")};
    // The translated words are embedded in the query, so they pass through LitteralSql: an
    // apostrophe in a translation would otherwise end the SQL string. The text is built when the
    // function is called, with the language in force then.
    d.Sql = [] {
        return QStringLiteral("SELECT M.CODE, M.LIBELLE, M.SENS_AUTORISE,  CASE M.SENS_AUTORISE WHEN 1 THEN ")
            + LitteralSql(Traduire("Entrée")) + QStringLiteral(" WHEN -1 THEN ") + LitteralSql(Traduire("Sortie"))
            + QStringLiteral("    ELSE ") + LitteralSql(Traduire("Les deux"))
            + QStringLiteral(" END AS SENS_LIB,  M.SYSTEME, M.ACTIF,  (SELECT COUNT(*) FROM MOUVEMENTS_STOCK V WHERE V.MOTIF = "
                             "M.CODE)    AS NB_MOUVEMENTS  FROM MOTIFS_MOUVEMENT M");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 170, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true},
                  {QStringLiteral("SENS_LIB"), Traduire("Sens"), tcTexte, 100},
                  {QStringLiteral("SYSTEME"), Traduire("Système"), tcBooleen, 80},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 70},
                  {QStringLiteral("NB_MOUVEMENTS"), Traduire("Mouvements"), tcEntier, 110},
                  {QStringLiteral("SENS_AUTORISE"), Traduire("Sens (code)"), tcEntier, 90, false, false}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    d.ColonnesFigees = 1;
    d.Service = ServiceMotifs();
    return d;
}

} // namespace

// Uses the same words and the same cases as the CASE in ListeMotifs: 1 is in, -1 is out, any other
// value is both. Keep the two in step.
QString LibelleSensListe(int32_t sens)
{
    return sens == 1 ? Traduire("Entrée") : sens == -1 ? Traduire("Sortie") : Traduire("Les deux");
}

// The longer wording for the form, also used for its subtitle. Here too any value other than 1 and
// -1 reads as both directions.
QString LibelleSensFiche(int32_t sens)
{
    return sens == 1 ? Traduire("Entrées seulement") : sens == -1 ? Traduire("Sorties seulement")
                                                                  : Traduire("Entrées et sorties");
}

// ----- Depots: the list ----------------------------------------------------------------------

TxVueDepots::TxVueDepots(QWidget* parent) : TxVueListeReference(ListeDepots(), parent) {}

// ----- Depots: the form ----------------------------------------------------------------------

TxVueFicheDepot::TxVueFicheDepot(QWidget* parent) : TxVueFicheReference(ServiceDepots(), parent)
{
    SetTitre(Traduire("Fiche dépôt"));
    SetTitres({.Nouveau = Traduire("Nouveau dépôt"), .Objet = TxObjet::Le(Traduire("dépôt"))});
    QWidget* p = AjouterPage(this, Traduire("Général"), 680, 530, GlypheCalques, Qt::ScrollBarAsNeeded);
    AjouterCode(p, 20, 16, 160, 20, true);
    AjouterLibelle(p, 200, 16, 460, 60);
    FMmAdresse = xPlacer(new TZov_Memo, p, 20, 104, 400, 96);
    FMmAdresse->setObjectName(QStringLiteral("Adresse"));
    FMmAdresse->SetTitre(Traduire("Adresse"));
    FChCodePostal = Champ(p, "CodePostal", Traduire("Code postal"), 20, 216, 120, 10);
    FChVille = Champ(p, "Ville", Traduire("Ville"), 160, 216, 260, 60);
    FLsPays = xPlacer(new TZov_ListeDeroulante, p, 440, 216, 220, 72);
    FLsPays->setObjectName(QStringLiteral("Pays"));
    FLsPays->SetTitre(Traduire("Pays"));
    FLsPays->SetAvecVide(true);
    FChTelephone = Champ(p, "Telephone", Traduire("Téléphone"), 20, 304, 190, 25);
    FChFax = Champ(p, "Fax", Traduire("Fax"), 230, 304, 190, 25);
    FChResponsable = Champ(p, "Responsable", Traduire("Responsable"), 440, 304, 220, 60);
    FCbActif = Case(p, Traduire("Dépôt actif"), 396);
    FEtiPrincipal = Note(p, "Principal", 440, 400, 24);
    FBtPrincipal = AjouterBouton(p, Traduire("Définir comme principal"), 440, 436, 220, TxGenreBouton::gbDiscret);
    FBtPrincipal->setObjectName(QStringLiteral("DefinirPrincipal"));
    FBtPrincipal->SetGlyphe(GlypheCoche);
    // The button writes to the database at once, without waiting for the form to be saved.
    FBtPrincipal->OnClick = [this](QObject*) { DefinirPrincipal(); };
    FEtiStock = Note(p, "Usage", 476, 640, 40);
    // Takes the three controls by pointer, so they must have been created above.
    FLiaison = xLierVille(this, FChCodePostal, FChVille, FLsPays);
    DefinirTailleNaturelle(700, 640);
    SurveillerControles(this);
}

void TxVueFicheDepot::Charger(const QString& cle)
{
    // The country list is refilled on each load and its former choice put back; the record's own
    // country replaces it further down.
    const QString pays = FLsPays->Valeur();
    FLsPays->Definir(TxReferences::Pays());
    FLsPays->ChoisirCode(pays);
    const int32_t id = IdDe(cle);
    // A key without a usable id opens a blank record, whose Existant flag then steers the notes,
    // the locks and the button.
    FDepot = id > 0 ? TxDepots::Lire(id) : TxDepots::Nouveau();
    ChCode()->SetTexte(FDepot.Code);
    ChLibelle()->SetTexte(FDepot.Libelle);
    FMmAdresse->SetTexte(FDepot.Adresse);
    FChCodePostal->SetTexte(FDepot.CodePostal);
    FChVille->SetTexte(FDepot.Ville);
    // A country missing from the list clears the choice. Otherwise the country of the previously
    // loaded depot could stay selected and Ecrire would store it with this one.
    if (!FLsPays->ChoisirCode(FDepot.Pays))
        FLsPays->SetIndexElement(-1);
    FChTelephone->SetTexte(FDepot.Telephone);
    FChFax->SetTexte(FDepot.Fax);
    FChResponsable->SetTexte(FDepot.Responsable);
    FCbActif->SetCoche(FDepot.Actif);
    MajPrincipal();
    MajUsage();
}

// Sets the note, the button and the lock of the active box from the saved state, in three cases:
// new, main, secondary. The box is locked for the main depot whatever the mode, as that depot
// cannot be disabled; in the two other cases only consultation locks it.
void TxVueFicheDepot::MajPrincipal()
{
    if (!FDepot.Existant) {
        // Only the dossier's first depot becomes its main one.
        FEtiPrincipal->SetTexte(TxDepots::Principal() > 0
                                    ? Traduire("Il sera secondaire : le dossier a déjà son dépôt principal.")
                                    : Traduire("Le premier dépôt créé devient le principal."));
        FBtPrincipal->setVisible(false);
        FCbActif->setEnabled(!Consultation());
    } else if (FDepot.Principal) {
        FEtiPrincipal->SetTexte(Traduire("Dépôt principal du dossier : il ne peut être ni supprimé ni désactivé."));
        FBtPrincipal->setVisible(false);
        FCbActif->setEnabled(false);
    } else {
        FEtiPrincipal->SetTexte(Traduire("Dépôt secondaire."));
        // Tests the saved flag, not the box: unticking the box does not hide the button until the
        // depot is saved.
        FBtPrincipal->setVisible(FDepot.Actif);
        FCbActif->setEnabled(!Consultation());
    }
}

// The order of the tests matters. Stock blocks even disabling, while a history blocks only
// deletion, so a depot with both must get the stronger message. A new depot has nothing to look up
// and gets an empty note.
void TxVueFicheDepot::MajUsage()
{
    if (!FDepot.Existant)
        FEtiStock->SetTexte(QString());
    else if (TxDepots::PorteStock(FDepot.Id))
        FEtiStock->SetTexte(Traduire("Ce dépôt porte du stock, des reliquats ou des réservations : il ne peut pas être "
                                     "désactivé. Transférez d'abord."));
    else if (TxDepots::AHistorique(FDepot.Id))
        FEtiStock->SetTexte(
            Traduire("Ce dépôt a des mouvements : il peut être désactivé, pas supprimé. Son historique reste lisible."));
    else
        FEtiStock->SetTexte(Traduire("Ce dépôt n'a encore servi à rien : il peut être supprimé."));
}

bool TxVueFicheDepot::Valider()
{
    // The depot's own id is passed along so that an existing depot that keeps its code is not
    // refused because of itself.
    if (TxDepots::CodeExiste(Rogner(ChCode()->Texte()), FDepot.Id)) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheDepot::Ecrire()
{
    // Starting from the loaded record keeps what the form has no field for, such as the id and the
    // main-depot flag.
    TxDepot d = FDepot;
    d.Code = Rogner(ChCode()->Texte());
    d.Libelle = Rogner(ChLibelle()->Texte());
    d.Adresse = FMmAdresse->Texte();
    d.CodePostal = Rogner(FChCodePostal->Texte());
    d.Ville = Rogner(FChVille->Texte());
    d.Pays = FLsPays->Valeur();
    d.Telephone = Rogner(FChTelephone->Texte());
    d.Fax = Rogner(FChFax->Texte());
    d.Responsable = Rogner(FChResponsable->Texte());
    d.Actif = FCbActif->Coche();
    EnregistrerParService([&] {
        // The first depot of a file without a principal one becomes it,
        // in the save's own transaction.
        Connexion().DansTransaction([&] {
            // The save and the possible promotion share one transaction, so a failure in the
            // second does not leave a first depot saved without being the main one. The question
            // is asked after the save, when the new depot already has an id to promote.
            const int32_t id = TxDepots::Enregistrer(d);
            if (TxDepots::Principal() <= 0) {
                TxDepots::DefinirPrincipal(id);
                // Read again because the promotion happened in the database: d would still say
                // secondary, and MajPrincipal would show the wrong note and button.
                d = TxDepots::Lire(id);
            }
        });
    });
    // Reached only once the save call has returned; an exception leaves the form's copy as it was.
    // The two updates below read FDepot and must follow.
    FDepot = d;
    MajPrincipal();
    MajUsage();
    return QString::number(FDepot.Id);
}

void TxVueFicheDepot::DefinirPrincipal()
{
    // Nothing happens for an unsaved depot, for the one that is already main, or without the right
    // to modify.
    if (!FDepot.Existant || FDepot.Principal || !ExigerDroit(Cle(), dModifier))
        return;
    if (!Confirmer(Format(Traduire("Faire de %s le dépôt principal du dossier ? L'actuel devient secondaire."), {FDepot.Code}), {}, TxGenreBouton::gbPrimaire))
        return;
    try {
        TxDepots::DefinirPrincipal(FDepot.Id);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le choix"), TxObjet::Le(Traduire("dépôt principal"))));
        return;
    }
    // Two depots have changed, this one and the former main one, so the reference lists are
    // dropped rather than one record being corrected.
    ViderListesReference(Service());
    // Only the record copy is replaced; the text fields are not refilled, so input not yet saved
    // stays on screen.
    FDepot = TxDepots::Lire(FDepot.Id);
    MajPrincipal();
    MajUsage();
    MajBandeau();
}

bool TxVueFicheDepot::SupprimerFiche() { return SupprimerParService(QString::number(FDepot.Id)); }

QString TxVueFicheDepot::SousTitreFiche()
{
    // Being the main depot comes before the town; a disabled depot shows its state instead of its
    // town.
    if (FDepot.Principal)
        return Traduire("Dépôt principal");
    return FDepot.Actif ? FDepot.Ville : Traduire("Désactivé");
}

// ----- Storage locations: the list -----------------------------------------------------------

TxVueEmplacements::TxVueEmplacements(QWidget* parent) : TxVueListeReference(ListeEmplacements(), parent) {}

// ----- Storage locations: the form -----------------------------------------------------------

TxVueFicheEmplacement::TxVueFicheEmplacement(QWidget* parent) : TxVueFicheReference(ServiceEmplacements(), parent)
{
    SetTitre(Traduire("Fiche emplacement"));
    SetTitres({.Objet = TxObjet::L(Traduire("emplacement"))});
    QWidget* p = AjouterPage(this, Traduire("Général"), 620, 330, GlypheCalques, Qt::ScrollBarAsNeeded);
    FLsDepot = xPlacer(new TZov_ListeDeroulante, p, 20, 16, 300, 72);
    FLsDepot->setObjectName(QStringLiteral("Depot"));
    FLsDepot->SetTitre(Traduire("Dépôt"));
    FLsDepot->SetAvecVide(false);
    // Wide enough for the note that says why the code is frozen.
    AjouterCode(p, 340, 16, 260, 20, true);
    // Unlike the code, the label may stay empty on a location.
    AjouterLibelle(p, 20, 104, 480, 60)->SetObligatoire(false);
    FCbActif = Case(p, Traduire("Emplacement actif"), 192);
    FEtiRole = Note(p, "Role", 236, 600, 40);
    FEtiRole->SetTexte(Traduire("Un emplacement range et sert au picking : il ne porte aucune quantité. Un article peut en "
                                "occuper plusieurs dans un même dépôt, ou aucun."));
    FEtiUsage = Note(p, "Usage", 288, 600, 24);
    DefinirTailleNaturelle(640, 436);
    SurveillerControles(this);
}

void TxVueFicheEmplacement::Charger(const QString& cle)
{
    // Only active depots are offered, so that a new location cannot be put in a disabled one.
    FLsDepot->Definir(TxDepots::Actifs());
    const int32_t id = IdDe(cle);
    // A new location starts in the main depot, which is also the only possible choice when the
    // multi-depot preference is off.
    FEmplacement = id > 0 ? TxEmplacements::Lire(id) : TxEmplacements::Nouveau(TxDepots::Principal());
    // The selection is attempted for new records too, but the missing entry is added only for an
    // existing one. A new location with no depot found stays without one until Valider refuses it.
    if (!FLsDepot->ChoisirDonnee(FEmplacement.IdDepot) && FEmplacement.Existant) {
        // An inactive depot still shows on its own locations.
        FLsDepot->Ajouter(FEmplacement.CodeDepot, FEmplacement.CodeDepot, FEmplacement.IdDepot);
        FLsDepot->ChoisirDonnee(FEmplacement.IdDepot);
    }
    ChCode()->SetTexte(FEmplacement.Code);
    ChLibelle()->SetTexte(FEmplacement.Libelle);
    FCbActif->SetCoche(FEmplacement.Actif);
    Figer();
    MajUsage();
}

// Depot and code together identify a location, so both freeze once it exists. It reads
// FEmplacement, so call it after each assignment of that record.
void TxVueFicheEmplacement::Figer()
{
    const bool stocke = FEmplacement.Existant;
    ChCode()->SetLectureSeule(stocke || Consultation());
    // Without the multi-depot preference the list is disabled even for a new location, which then
    // keeps the main depot chosen by Charger.
    FLsDepot->setEnabled(!stocke && TxPreferences::MultiDepot());
    ChCode()->SetMessage(stocke ? Traduire("Figé : les articles et les lots le portent") : Traduire("Il ne pourra plus changer"));
}

void TxVueFicheEmplacement::MajUsage()
{
    if (!FEmplacement.Existant) {
        FEtiUsage->SetTexte(Traduire("Pas encore enregistré."));
        return;
    }
    // The count picks the sentence and is then inserted into it: 1 gives the singular form, 5 the
    // plural, and 0 the message that deletion is possible.
    const int n = TxEmplacements::NbUtilisations(FEmplacement.Id);
    FEtiUsage->SetTexte(n > 0 ? Format(TraduirePluriel(QStringLiteral("%d article, lot ou exemplaire le porte : il se "
                                                                      "désactive, il ne se supprime pas."),
                                                       QStringLiteral("%d articles, lots ou exemplaires le portent : il se "
                                                                      "désactive, il ne se supprime pas."),
                                                       n),
                                       {n})
                              : Traduire("Rien ne le référence : il peut être supprimé."));
}

bool TxVueFicheEmplacement::Valider()
{
    // An existing location answers with its stored depot, as its list is frozen; a new one with
    // the current choice.
    const int32_t depot = FEmplacement.Existant ? FEmplacement.IdDepot : FLsDepot->DonneeCourante();
    if (depot <= 0) {
        Alerter(TraduirePhrase("Choisissez le dépôt de l'emplacement."));
        return false;
    }
    // Uniqueness is tested within the depot, which is why the depot is checked first. An existing
    // location skips the test since its code cannot change.
    if (!FEmplacement.Existant && TxEmplacements::CodeExiste(depot, Rogner(ChCode()->Texte()), 0)) {
        ChCode()->Refuser(Traduire("Ce code existe déjà dans ce dépôt"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheEmplacement::Ecrire()
{
    TxEmplacement e = FEmplacement;
    // For an existing location the depot and code stay as loaded, whatever the controls hold.
    if (!e.Existant) {
        e.IdDepot = FLsDepot->DonneeCourante();
        e.Code = Rogner(ChCode()->Texte());
    }
    e.Libelle = Rogner(ChLibelle()->Texte());
    e.Actif = FCbActif->Coche();
    EnregistrerParService([&] { TxEmplacements::Enregistrer(e); });
    // A new record has an id for its depot but may lack the depot's code, which TitreFiche shows.
    // The list's value is that code.
    if (e.CodeDepot.isEmpty())
        e.CodeDepot = FLsDepot->Valeur();
    FEmplacement = e;
    // Shows the code as kept in the record: typed as " A1 ", it reappears as "A1".
    ChCode()->SetTexte(e.Code);
    Figer();
    MajUsage();
    return QString::number(FEmplacement.Id);
}

bool TxVueFicheEmplacement::SupprimerFiche() { return SupprimerParService(QString::number(FEmplacement.Id)); }

QString TxVueFicheEmplacement::TitreFiche()
{
    // For example depot "DEP1" and code "A-01" give "DEP1 / A-01".
    return FEmplacement.Existant ? FEmplacement.CodeDepot + QStringLiteral(" / ") + FEmplacement.Code
                                 : Traduire("Nouvel emplacement");
}

QString TxVueFicheEmplacement::SousTitreFiche() { return FEmplacement.Libelle; }

// ----- Movement reasons: the list ------------------------------------------------------------

TxVueMotifsMouvement::TxVueMotifsMouvement(QWidget* parent) : TxVueListeReference(ListeMotifs(), parent) {}

// ----- Movement reasons: the form ------------------------------------------------------------

TxVueFicheMotifMouvement::TxVueFicheMotifMouvement(QWidget* parent) : TxVueFicheReference(ServiceMotifs(), parent)
{
    SetTitre(Traduire("Fiche motif de mouvement"));
    SetTitres({.Nouveau = Traduire("Nouveau motif de mouvement"), .Objet = TxObjet::Le(Traduire("motif de mouvement"))});
    QWidget* p = AjouterPage(this, Traduire("Général"), 620, 330, GlypheCalques, Qt::ScrollBarAsNeeded);
    AjouterCode(p, 20, 16, 200, 20, true);
    AjouterLibelle(p, 240, 16, 380, 60);
    FLsSens = xPlacer(new TZov_ListeDeroulante, p, 20, 104, 300, 72);
    FLsSens->setObjectName(QStringLiteral("Sens"));
    FLsSens->SetTitre(Traduire("Sens autorisé"));
    FLsSens->SetAvecVide(false);
    // Each direction is stored both as text and as data. Charger selects by the text and Ecrire
    // converts it back, so "-1" must stay a plain number.
    for (int32_t s : {0, 1, -1})
        FLsSens->Ajouter(QString::number(s), LibelleSensFiche(s), s);
    FCbActif = Case(p, Traduire("Motif actif"), 192);
    FEtiSysteme = Note(p, "Systeme", 236, 600, 40);
    FEtiUsage = Note(p, "Usage", 288, 600, 24);
    DefinirTailleNaturelle(640, 436);
    SurveillerControles(this);
}

void TxVueFicheMotifMouvement::Charger(const QString& cle)
{
    const QString code = Rogner(cle);
    // The code itself is the key, so an empty one means a new reason.
    FMotif = code.isEmpty() ? TxMotifsMouvement::Nouveau() : TxMotifsMouvement::Lire(code);
    ChCode()->SetTexte(FMotif.Code);
    ChLibelle()->SetTexte(FMotif.Libelle);
    FLsSens->ChoisirCode(QString::number(FMotif.SensAutorise));
    FCbActif->SetCoche(FMotif.Actif);
    // Movements refer to a reason by its code, hence the lock once it exists. The direction is
    // locked only for system reasons; a reason of the dossier may still change it.
    ChCode()->SetLectureSeule(FMotif.Existant || Consultation());
    FLsSens->setEnabled(!FMotif.Systeme);
    if (FMotif.Systeme) {
        ChCode()->SetMessage(Traduire("Motif posé par le logiciel"));
        FEtiSysteme->SetTexte(Traduire("Motif système : le moteur de stock l'emploie par son nom. Son code et son sens ne "
                                       "changent pas, il ne se supprime pas ; seuls le libellé et l'activité sont à vous."));
    } else {
        ChCode()->SetMessage(FMotif.Existant ? Traduire("Figé : les mouvements le portent") : Traduire("Il ne pourra plus changer"));
        FEtiSysteme->SetTexte(Traduire("Motif du dossier : réassort, casse, don, vol... Il regroupe les éditions de stock."));
    }
    MajUsage();
}

// Counts by the saved code, so an unsaved reason returns before any query.
void TxVueFicheMotifMouvement::MajUsage()
{
    if (!FMotif.Existant) {
        FEtiUsage->SetTexte(Traduire("Pas encore enregistré."));
        return;
    }
    const int n = TxMotifsMouvement::NbMouvements(FMotif.Code);
    FEtiUsage->SetTexte(
        n > 0 ? Format(TraduirePluriel(
                           QStringLiteral("%d mouvement porte ce motif : il se désactive, il ne se supprime pas."),
                           QStringLiteral("%d mouvements portent ce motif : il se désactive, il ne se supprime pas."), n),
                       {n})
              : Traduire("Aucun mouvement ne porte ce motif."));
}

bool TxVueFicheMotifMouvement::Valider()
{
    // Only a new reason is tested: an existing code is read-only and would be found as taken by
    // itself.
    return FMotif.Existant || !RefuserCodePris(Rogner(ChCode()->Texte()));
}

QString TxVueFicheMotifMouvement::Ecrire()
{
    // Working on a copy keeps the Systeme flag and, for an existing reason, the code it was loaded
    // with.
    TxMotifMouvement m = FMotif;
    if (!m.Existant)
        m.Code = Rogner(ChCode()->Texte());
    m.Libelle = Rogner(ChLibelle()->Texte());
    // A system reason keeps its stored direction without reading the list. For the others "-1"
    // becomes -1, and a value that does not convert becomes 0, both directions.
    if (!m.Systeme) {
        bool ok = false;
        const int32_t s = FLsSens->Valeur().toInt(&ok);
        m.SensAutorise = ok ? s : 0;
    }
    m.Actif = FCbActif->Coche();
    EnregistrerParService([&] { TxMotifsMouvement::Enregistrer(m); });
    FMotif = m;
    ChCode()->SetTexte(m.Code);
    // After a first save the code is fixed, so the field is locked here without waiting for
    // another Charger. A system reason keeps the message Charger gave it.
    ChCode()->SetLectureSeule(true);
    if (!m.Systeme)
        ChCode()->SetMessage(Traduire("Figé : les mouvements le portent"));
    MajUsage();
    // The key returned is the code, the form Charger expects, where the depot and location forms
    // return an id.
    return FMotif.Code;
}

bool TxVueFicheMotifMouvement::SupprimerFiche() { return SupprimerParService(FMotif.Code); }

// Follows the loaded or last saved direction, not a choice still pending in the list.
QString TxVueFicheMotifMouvement::SousTitreFiche() { return LibelleSensFiche(FMotif.SensAutorise); }

} // namespace zov
