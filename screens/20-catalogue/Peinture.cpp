/*
 * Builds the lists and forms for paint prices and for the table of paint-hour reductions. Each
 * list is a description holding its SQL, columns, sort and delete call, handed to the generic list
 * view, whose row key is the numeric id as text. Each form turns that key back into an id, loads a
 * record or a new one, and keeps it as a member. Valider checks for duplicates against this
 * record's id, and Ecrire saves a copy of the record with the typed values before putting it in
 * the member. Titles are built from the member, so they change after a save and not while typing.
 */
#include "screens/20-catalogue/Peinture.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "ui/forms/Blocs.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ReglesCouleur.h"


#include <memory>

namespace zov {

// At most two decimals are shown, and the number alone varies: the sentence around it is
// translated.
QString xLibelleSeuil(double heures) { return Format(Traduire("À partir de %s h"), {FormaterAuPlus(heures, 2)}); }

namespace {

// Turns a list key into a database id. "12" gives 12, while an empty key, "abc" and "-3" all give
// 0, which the Charger methods take as a request for a new record.
int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok && id > 0 ? id : 0;
}

// A faint, multi-line text across the page, at a fixed height: the caller must leave enough room
// for the longest text it will set.
TZov_Etiquette* Note(QWidget* page, int y, int hauteur, const char* nom)
{
    auto* e = xPlacer(new TZov_Etiquette(page), page, 20, y, 680, hauteur);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetRole(TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    return e;
}

// Gives the number fields of both forms the same two decimals, plus a unit and an object name.
TZov_Nombre* NombrePeinture(TxBlocs& b, int colonne, const QString& texte, const QString& unite, const char* nom)
{
    TZov_Nombre* n = b.Nombre(colonne, texte, 2, true);
    n->setObjectName(QString::fromLatin1(nom));
    n->SetUnite(unite);
    return n;
}

} // namespace

// ----- Lists -----------------------------------------------------------------------

namespace {

// The vehicle count is a subquery per price, so a price that no vehicle carries still gets a row,
// with 0.
TxListeReference ListeTarifsPeinture()
{
    TxListeReference d;
    d.Titre = Traduire("Tarifs peinture");
    d.CleFiche = QStringLiteral("VEHICULES.PEINTURE.FICHE");
    // The key is the id and not the code, because the code can be edited in the form.
    d.ChampCle = QStringLiteral("ID_TARIF_PEINTURE");
    d.Singulier = Traduire("tarif peinture");
    d.Pluriel = Traduire("tarifs peinture");
    d.Sql = [] {
        return QStringLiteral("SELECT T.ID_TARIF_PEINTURE, T.CODE, T.LIBELLE, T.INGREDIENT, T.SUPPLEMENT, "
                              " T.PRISE_EN_CHARGE, T.TARIF_HORAIRE, T.ACTIF, "
                              " (SELECT COUNT(*) FROM VEHICULES V "
                              "   WHERE V.ID_TARIF_PEINTURE = T.ID_TARIF_PEINTURE) AS NB_VEHICULES "
                              " FROM TARIFS_PEINTURE T");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code peinture"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 260, true},
                  {QStringLiteral("INGREDIENT"), Traduire("Ingrédients par heure"), tcMontant, 160},
                  {QStringLiteral("SUPPLEMENT"), Traduire("Supplément (%)"), tcDecimal, 120},
                  {QStringLiteral("PRISE_EN_CHARGE"), Traduire("Prise en charge (h)"), tcDecimal, 140},
                  {QStringLiteral("TARIF_HORAIRE"), Traduire("Taux horaire peinture"), tcMontant, 160},
                  {QStringLiteral("NB_VEHICULES"), Traduire("Véhicules"), tcEntier, 100},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcBooleen, 80}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Regles = [](TxListeReglesCouleur& regles) { GriserInactifs(regles); };
    // The list passes its key as text, so it goes through IdDeCle before reaching the delete.
    d.Service.Supprimer = [](const QString& cle) { TxTarifsPeinture::Supprimer(IdDeCle(cle)); };
    d.AlerterEchec = false;
    return d;
}

TxListeReference ListeAbattementsPeinture()
{
    TxListeReference d;
    d.Titre = Traduire("Table d'abattement");
    d.CleFiche = QStringLiteral("VEHICULES.ABATTEMENTS.FICHE");
    d.ChampCle = QStringLiteral("ID_ABATTEMENT");
    d.Singulier = Traduire("palier d'abattement");
    d.Pluriel = Traduire("paliers d'abattement");
    d.Sql = [] { return QStringLiteral("SELECT A.ID_ABATTEMENT, A.HEURES_MIN, A.TAUX FROM ABATTEMENTS_PEINTURE A"); };
    d.Colonnes = {{QStringLiteral("HEURES_MIN"), Traduire("À partir de (heures)"), tcDecimal, 200, true},
                  {QStringLiteral("TAUX"), Traduire("Abattement (%)"), tcDecimal, 180}};
    // Ascending thresholds make the table read in the order in which the tiers take effect.
    d.Tri = {{QStringLiteral("HEURES_MIN"), stCroissant}};
    d.Service.Supprimer = [](const QString& cle) { TxAbattementsPeinture::Supprimer(IdDeCle(cle)); };
    d.AlerterEchec = false;
    return d;
}

} // namespace

TxVueTarifsPeinture::TxVueTarifsPeinture(QWidget* parent) : TxVueListeReference(ListeTarifsPeinture(), parent) {}

TxVueAbattementsPeinture::TxVueAbattementsPeinture(QWidget* parent)
    : TxVueListeReference(ListeAbattementsPeinture(), parent)
{
}

// ----- Paint price form ------------------------------------------------------------

TxVueFicheTarifPeinture::TxVueFicheTarifPeinture(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche tarif peinture"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 720, 330, 59280, Qt::ScrollBarAsNeeded);
    // Lays the controls out in two columns; the first argument of the calls below is the column, 0
    // or 1. The order of the calls therefore decides the order on screen.
    TxBlocs b(this, p, 2, 720, 150);
    FChCode = b.Champ(0, Traduire("Code peinture"), 20, true);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetMajuscules(true);
    FChCode->SetObligatoire(true);
    FChLibelle = b.Champ(1, Traduire("Libellé"), 60, true);
    FChLibelle->setObjectName(QStringLiteral("Libelle"));
    FChLibelle->SetObligatoire(true);
    const QString parHeure = QStringLiteral("€/h");
    FNbIngredient = NombrePeinture(b, 0, Traduire("Ingrédients de base"), parHeure, "Ingredient");
    FNbSupplement = NombrePeinture(b, 1, TraduireContexte(QStringLiteral("peinture"), QStringLiteral("Supplément")),
                                   QStringLiteral("%"), "Supplement");
    FNbPriseEnCharge = NombrePeinture(b, 0, TraduireContexte(QStringLiteral("peinture"), QStringLiteral("Prise en charge")),
                                      QStringLiteral("h"), "PriseEnCharge");
    FNbTarifHoraire = NombrePeinture(b, 1, Traduire("Taux horaire peinture"), parHeure, "TarifHoraire");
    // Zero shows as an empty field in all four, in line with the usage note, which says that a
    // value left empty does not apply.
    for (TZov_Nombre* n : {FNbIngredient, FNbSupplement, FNbPriseEnCharge, FNbTarifHoraire})
        n->SetZeroVide(true);
    FCbActif = b.Case_(0, Traduire("Tarif actif"));
    FCbActif->setObjectName(QStringLiteral("Actif"));
    // Bas() is read after the last field has been placed, so the note sits 10 pixels below them
    // all.
    FEtiUsage = Note(p, b.Bas() + 10, 54, "Usage");
    DefinirTailleNaturelle(720, 330);
    SurveillerControles(this);
}

// Replaces the held record first, then copies it to the controls. The usage note comes last
// because it reads the record just loaded.
void TxVueFicheTarifPeinture::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    FTarif = id > 0 ? TxTarifsPeinture::Lire(id) : TxTarifsPeinture::Nouveau();
    FChCode->SetTexte(FTarif.Code);
    FChLibelle->SetTexte(FTarif.Libelle);
    FNbIngredient->SetValeur(FTarif.Ingredient.VersDouble());
    FNbSupplement->SetValeur(FTarif.Supplement);
    FNbPriseEnCharge->SetValeur(FTarif.PriseEnCharge);
    FNbTarifHoraire->SetValeur(FTarif.TarifHoraire.VersDouble());
    FCbActif->SetCoche(FTarif.Actif);
    MontrerUsage();
}

// Counts the vehicles again on each call, so the note is current after a load or a save. The user
// learns from it whether the price can be deleted or should be deactivated.
void TxVueFicheTarifPeinture::MontrerUsage()
{
    QString usage;
    if (!FTarif.EstNouveau()) {
        const int32_t n = TxTarifsPeinture::NbUtilisations(FTarif.Id);
        usage = n > 0 ? Format(TraduirePluriel("%d véhicule porte ce code peinture : il ne se supprime pas, il se désactive.",
                                               "%d véhicules portent ce code peinture : il ne se supprime pas, il se désactive.", n),
                               {QVariant(n)})
                      : Traduire("Aucun véhicule ne porte ce code peinture : il peut être supprimé.");
    }
    // For a new price usage is empty, and Rogner then removes the line break left dangling at the
    // end.
    FEtiUsage->SetTexte(
        Rogner(Traduire("Une valeur laissée vide ne s'applique pas. Le code peinture se choisit dans la fiche du véhicule.")
         + QStringLiteral("\r\n") + usage));
}

// The code is trimmed as in Ecrire, so that the text tested is the text saved. The record's own id
// goes along with it, since a price being edited already owns its code.
bool TxVueFicheTarifPeinture::Valider()
{
    if (TxTarifsPeinture::CodePris(Rogner(FChCode->Texte()), FTarif.Id)) {
        FChCode->Refuser(Traduire("Ce code peinture existe déjà"));
        FChCode->Focaliser();
        return false;
    }
    return true;
}

// Works on a copy of the held record, so fields that have no control keep their values. FTarif is
// replaced only after Enregistrer has returned; if it throws, the form still holds the record as
// it was before.
QString TxVueFicheTarifPeinture::Ecrire()
{
    TxTarifPeinture t = FTarif;
    t.Code = Rogner(FChCode->Texte());
    t.Libelle = Rogner(FChLibelle->Texte());
    t.Ingredient = Monnaie::DepuisDouble(FNbIngredient->Valeur());
    t.Supplement = FNbSupplement->Valeur();
    t.PriseEnCharge = FNbPriseEnCharge->Valeur();
    t.TarifHoraire = Monnaie::DepuisDouble(FNbTarifHoraire->Valeur());
    t.Actif = FCbActif->Coche();
    const int32_t id = TxTarifsPeinture::Enregistrer(t);
    // The copy does not carry the id given to a new record, so it is set separately. From here on
    // EstNouveau, the titles and a later save see an existing price.
    FTarif = t;
    FTarif.Id = id;
    // Shows the code as saved, without outer blanks. Done as a load, so that this write is not
    // taken for typing by the user.
    ExecuterEnChargement([&] { FChCode->SetTexte(FTarif.Code); });
    MontrerUsage();
    return id > 0 ? QString::number(id) : QString();
}

// An exception from Supprimer skips the return, so true means that the call ran to its end.
bool TxVueFicheTarifPeinture::SupprimerFiche()
{
    TxTarifsPeinture::Supprimer(FTarif.Id);
    return true;
}

QString TxVueFicheTarifPeinture::TitreFiche()
{
    return FTarif.EstNouveau() ? Traduire("Nouveau tarif peinture") : FTarif.Code + QStringLiteral("  -  ") + FTarif.Libelle;
}

// The tab has little room, so it shows the code without the label that TitreFiche adds.
QString TxVueFicheTarifPeinture::TitreOnglet() { return FTarif.EstNouveau() ? Traduire("Nouveau tarif peinture") : FTarif.Code; }

QString TxVueFicheTarifPeinture::SousTitreFiche()
{
    if (FTarif.EstNouveau())
        return Traduire("Code peinture du garage");
    return FTarif.Actif ? QString() : Traduire("Désactivé");
}

TxObjet TxVueFicheTarifPeinture::Designation() { return TxObjet::La(Traduire("fiche du tarif peinture")); }

// ----- Reduction tier form ---------------------------------------------------------

TxVueFicheAbattementPeinture::TxVueFicheAbattementPeinture(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche palier d'abattement"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 720, 260, 59280, Qt::ScrollBarAsNeeded);
    TxBlocs b(this, p, 2, 720, 150);
    FNbHeures = NombrePeinture(b, 0, Traduire("À partir de"), QStringLiteral("h"), "Heures");
    FNbTaux = NombrePeinture(b, 1, Traduire("Abattement"), QStringLiteral("%"), "Taux");
    // A reduction is a share of the hours, so the field is limited to 0 to 100 and Valider has no
    // range test of its own.
    FNbTaux->SetMinimum(0);
    FNbTaux->SetMaximum(100);
    FEtiAide = Note(p, b.Bas() + 10, 72, "Aide");
    FEtiAide->SetTexte(Traduire("À partir de ce nombre d'heures de peinture sur un véhicule, ce pourcentage d'heures est "
                                "retiré avant de compter les ingrédients. Le palier retenu est le plus haut que les heures "
                                "atteignent ; sous le premier palier, rien n'est retiré."));
    DefinirTailleNaturelle(720, 260);
    SurveillerControles(this);
}

// Holds the tier first, because Valider, Ecrire and the titles all need its id.
void TxVueFicheAbattementPeinture::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    FPalier = id > 0 ? TxAbattementsPeinture::Lire(id) : TxAbattementsPeinture::Nouveau();
    FNbHeures->SetValeur(FPalier.HeuresMin);
    FNbTaux->SetValeur(FPalier.Taux);
}

// Two tiers starting at the same number of hours would leave no way to tell which one applies, so
// the threshold must be unique. The tier's own id is passed so that it can be saved again with its
// threshold unchanged.
bool TxVueFicheAbattementPeinture::Valider()
{
    if (TxAbattementsPeinture::SeuilExiste(FNbHeures->Valeur(), FPalier.Id)) {
        FNbHeures->Refuser(Traduire("Un palier part déjà de ce nombre d'heures"));
        FNbHeures->Focaliser();
        return false;
    }
    return true;
}

// Follows the same steps as the paint price form: copy, overlay, save, then take over the copy and
// the id.
QString TxVueFicheAbattementPeinture::Ecrire()
{
    TxAbattementPeinture a = FPalier;
    a.HeuresMin = FNbHeures->Valeur();
    a.Taux = FNbTaux->Valeur();
    const int32_t id = TxAbattementsPeinture::Enregistrer(a);
    FPalier = a;
    FPalier.Id = id;
    // Puts the held values back in the fields as a load, so the form does not look modified right
    // after its save.
    ExecuterEnChargement([&] {
        FNbHeures->SetValeur(FPalier.HeuresMin);
        FNbTaux->SetValeur(FPalier.Taux);
    });
    return id > 0 ? QString::number(id) : QString();
}

bool TxVueFicheAbattementPeinture::SupprimerFiche()
{
    TxAbattementsPeinture::Supprimer(FPalier.Id);
    return true;
}

// An existing tier has no name, so its threshold serves as the title, for instance 10.5 hours
// gives "À partir de 10,5 h".
QString TxVueFicheAbattementPeinture::TitreFiche()
{
    return FPalier.EstNouveau() ? Traduire("Nouveau palier d'abattement") : xLibelleSeuil(FPalier.HeuresMin);
}

QString TxVueFicheAbattementPeinture::TitreOnglet() { return TitreFiche(); }

QString TxVueFicheAbattementPeinture::SousTitreFiche()
{
    if (FPalier.EstNouveau())
        return Traduire("Table d'abattement des ingrédients peinture");
    // The doubled percent sign yields a single one in the text; a rate of 12.5 reads "12,5 %
    // d'abattement".
    return Format(Traduire("%s %% d'abattement"), {FormaterAuPlus(FPalier.Taux, 2)});
}

TxObjet TxVueFicheAbattementPeinture::Designation() { return TxObjet::La(Traduire("fiche du palier d'abattement")); }

} // namespace zov
