/*
 * Lists, edits and deletes document binders through two views that plug into the shared reference
 * list and reference form classes. The views are handed a key as text, and IdDeCle turns it into
 * an id, with 0 standing for no usable binder. In the form, FClasseur holds the binder being
 * edited: Charger copies it into the fields and Ecrire copies them back. Ecrire makes no check of
 * its own, so Valider has to run before it. The list and the form both count a binder's uses
 * before deleting it and share the refusal text.
 */
#include "screens/29-settings/Classeurs.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

namespace zov {

namespace {

const QString ListeClasseurs = QStringLiteral("classeurs");

// Spaces around the key are dropped, so " 12 " gives 12. An empty key, letters or a number too
// large for an int give 0, which the callers treat as a new binder or as nothing to delete.
int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// The advice names the setting as the user sees it: the list has a column "Actif", while the form
// has a box "Proposé à la saisie". A change to either caption has to be repeated here.
QString RefusClasseur(bool depuisListe)
{
    return depuisListe ? Traduire("Ce classeur est utilisé par des documents : il ne peut pas être supprimé. Décochez « Actif » "
                                  "pour cesser de le proposer.")
                       : Traduire("Ce classeur est utilisé par des documents : il ne peut pas être supprimé. Décochez « Proposé "
                                  "à la saisie » pour cesser de le proposer.");
}

// ----- List --------------------------------------------------------------------------------

namespace {

TxListeReference DescriptionClasseurs()
{
    TxListeReference d;
    d.Titre = Traduire("Classeurs");
    d.CleFiche = QStringLiteral("PARAM.CLASSEURS.FICHE");
    d.ChampCle = QStringLiteral("ID_CLASSEUR");
    d.Singulier = Traduire("classeur");
    d.Pluriel = Traduire("classeurs");
    // The count adds sales and purchase documents: three of the first and two of the second show
    // 5. The column names used below must match the aliases of this query.
    d.Sql = [] {
        return QStringLiteral("SELECT C.ID_CLASSEUR, C.CODE, C.LIBELLE, ") + CasOuiNon(QStringLiteral("C.ACTIF"))
            + QStringLiteral(" AS ACTIF, (SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.ID_CLASSEUR = C.ID_CLASSEUR) + "
                             "(SELECT COUNT(*) FROM PIECES_ACHAT P WHERE P.ID_CLASSEUR = C.ID_CLASSEUR) AS NB_DOCUMENTS, "
                             "C.CREE_LE FROM CLASSEURS C");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 320, true},
                  {QStringLiteral("NB_DOCUMENTS"), Traduire("Documents"), tcEntier, 100},
                  {QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80},
                  {QStringLiteral("CREE_LE"), Traduire("Créé le"), tcDateHeure, 140, false, false}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}};
    // An empty string means that the delete may go ahead; any other text is the reason for
    // refusing it.
    d.Service.Refus = [](const QString& cle) {
        return TxClasseurs::NbUtilisations(IdDeCle(cle)) > 0 ? RefusClasseur(true) : QString();
    };
    d.Service.Supprimer = [](const QString& cle) { TxClasseurs::Supprimer(IdDeCle(cle)); };
    d.Service.Liste = ListeClasseurs;
    d.AlerterEchec = false;
    return d;
}

} // namespace

TxVueClasseurs::TxVueClasseurs(QWidget* parent) : TxVueListeReference(DescriptionClasseurs(), parent) {}

bool TxVueClasseurs::SupprimerCle(const QString& cle)
{
    // A key that gives no positive id stops here, before the base class starts its own delete.
    return IdDeCle(cle) > 0 && TxVueListeReference::SupprimerCle(cle);
}

// ----- Form --------------------------------------------------------------------------------

TxVueFicheClasseur::TxVueFicheClasseur(QWidget* parent) : TxVueFicheReference({}, parent)
{
    SetTitre(Traduire("Fiche classeur"));
    SetTitres({.Nouveau = Traduire("Nouveau classeur"), .Objet = TxObjet::Le(Traduire("classeur")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 720, 160, GlypheColis);
    AjouterCode(p, 20, 20, 220, 20, true)->SetMessage(Traduire("Renommé, ses documents le suivent"));
    AjouterLibelle(p, 260, 20, 440, 100);
    FCbActif = xPlacer(new TZov_Case, p, 260, 110, 400, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    DefinirTailleNaturelle(740, 280);
    SurveillerControles(this);
}

bool TxVueFicheClasseur::EstNouvelle(const QString& cle) { return IdDeCle(cle) <= 0; }

void TxVueFicheClasseur::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    // A new binder starts from the defaults of TxClasseurs::Nouveau, so the fields below are
    // filled the same way in both cases.
    FClasseur = id <= 0 ? TxClasseurs::Nouveau() : TxClasseurs::Lire(id);
    ChCode()->SetTexte(FClasseur.Code);
    ChLibelle()->SetTexte(FClasseur.Libelle);
    FCbActif->SetCoche(FClasseur.Actif);
}

bool TxVueFicheClasseur::Valider()
{
    // The code is tested in the same trimmed, upper-case form that Ecrire stores; otherwise "ab"
    // could pass the test and then be saved as "AB".
    if (TxClasseurs::CodePris(Rogner(ChCode()->Texte()).toUpper(), FClasseur.Id)) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheClasseur::Ecrire()
{
    // The edits go into a copy, so FClasseur keeps its former content if Enregistrer throws.
    TxClasseur c = FClasseur;
    c.Code = Rogner(ChCode()->Texte()).toUpper();
    c.Libelle = Rogner(ChLibelle()->Texte());
    c.Actif = FCbActif->Coche();
    TxClasseurs::Enregistrer(c);
    FClasseur = c;
    TxReferences::Vider(ListeClasseurs);
    return QString::number(FClasseur.Id);
}

bool TxVueFicheClasseur::SupprimerFiche()
{
    // The uses are counted at the moment of the delete, as documents may have been filed since the
    // form was loaded.
    if (TxClasseurs::NbUtilisations(FClasseur.Id) > 0) {
        Alerter(TxPhrase::DuProgramme(RefusClasseur(false)));
        return false;
    }
    TxClasseurs::Supprimer(FClasseur.Id);
    TxReferences::Vider(ListeClasseurs);
    return true;
}

TxIdentiteReference TxVueFicheClasseur::Identite() { return {!FClasseur.EstNouveau(), FClasseur.Code, FClasseur.Libelle}; }

QString TxVueFicheClasseur::SousTitreFiche()
{
    if (FClasseur.EstNouveau())
        return Traduire("Classeur de documents");
    // This follows the box as it stands on screen, even before the form is saved.
    return FCbActif->Coche() ? Traduire("Proposé à la saisie") : Traduire("Retiré de la saisie");
}

} // namespace zov
