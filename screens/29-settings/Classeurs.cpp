#include "screens/29-settings/Classeurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/TablesSimples.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

namespace zov {

namespace {

const QString Separateur = QStringLiteral("  -  ");
const QString ListeClasseurs = QStringLiteral("classeurs");

int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

TZov_Champ* Texte(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetObligatoire(true);
    c->SetLongueurMax(longueur);
    return c;
}

} // namespace

QString RefusClasseur(bool depuisListe)
{
    return depuisListe ? Traduire("Ce classeur est utilisé par des documents : il ne peut pas être supprimé. Décochez « Actif » "
                                  "pour cesser de le proposer.")
                       : Traduire("Ce classeur est utilisé par des documents : il ne peut pas être supprimé. Décochez « Proposé "
                                  "à la saisie » pour cesser de le proposer.");
}

// ----- List --------------------------------------------------------------------------------

TxVueClasseurs::TxVueClasseurs(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Classeurs"));
    Construire();
}

QString TxVueClasseurs::SqlListe()
{
    return QStringLiteral("SELECT C.ID_CLASSEUR, C.CODE, C.LIBELLE, CASE WHEN C.ACTIF THEN ") + LitteralSql(Traduire("Oui"))
        + QStringLiteral(" ELSE ") + LitteralSql(Traduire("Non"))
        + QStringLiteral(" END AS ACTIF, (SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.ID_CLASSEUR = C.ID_CLASSEUR) + "
                         "(SELECT COUNT(*) FROM PIECES_ACHAT P WHERE P.ID_CLASSEUR = C.ID_CLASSEUR) AS NB_DOCUMENTS, "
                         "C.CREE_LE FROM CLASSEURS C");
}

void TxVueClasseurs::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 140, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 320, true, true);
    AjouterColonne(QStringLiteral("NB_DOCUMENTS"), Traduire("Documents"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80, true);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Créé le"), tcDateHeure, 140, false);
}

void TxVueClasseurs::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    GriserInactifs(Disposition());
}

QString TxVueClasseurs::NomSingulier() { return Traduire("classeur"); }
QString TxVueClasseurs::NomPluriel() { return Traduire("classeurs"); }

bool TxVueClasseurs::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    if (id <= 0)
        return false;
    if (TxClasseurs::NbUtilisations(id) > 0) {
        Alerter(RefusClasseur(true));
        return false;
    }
    TxClasseurs::Supprimer(id);
    TxReferences::Vider(ListeClasseurs);
    return true;
}

// ----- Form --------------------------------------------------------------------------------

TxVueFicheClasseur::TxVueFicheClasseur(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche classeur"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 720, 160, 0xE7B8);
    FChCode = Texte(p, "Code", Traduire("Code"), 20, 20, 220, 20);
    FChCode->SetMajuscules(true);
    FChCode->SetMessage(Traduire("Renommé, ses documents le suivent"));
    FChLibelle = Texte(p, "Libelle", Traduire("Libellé"), 260, 20, 440, 100);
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
    FClasseur = id <= 0 ? TxClasseurs::Nouveau() : TxClasseurs::Lire(id);
    FChCode->SetTexte(FClasseur.Code);
    FChLibelle->SetTexte(FClasseur.Libelle);
    FCbActif->SetCoche(FClasseur.Actif);
}

bool TxVueFicheClasseur::Valider()
{
    if (TxClasseurs::CodePris(Rogner(FChCode->Texte()).toUpper(), FClasseur.Id)) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheClasseur::Ecrire()
{
    TxClasseur c = FClasseur;
    c.Code = Rogner(FChCode->Texte()).toUpper();
    c.Libelle = Rogner(FChLibelle->Texte());
    c.Actif = FCbActif->Coche();
    try {
        TxClasseurs::Enregistrer(c);
    } catch (const std::exception& x) {
        throw EZov(TxConnexion::TraduireErreurOuMessage(x));
    }
    FClasseur = c;
    TxReferences::Vider(ListeClasseurs);
    return QString::number(FClasseur.Id);
}

bool TxVueFicheClasseur::SupprimerFiche()
{
    if (TxClasseurs::NbUtilisations(FClasseur.Id) > 0) {
        Alerter(RefusClasseur(false));
        return false;
    }
    TxClasseurs::Supprimer(FClasseur.Id);
    TxReferences::Vider(ListeClasseurs);
    return true;
}

QString TxVueFicheClasseur::TitreOnglet() { return FClasseur.EstNouveau() ? Traduire("Nouveau classeur") : FClasseur.Code; }

QString TxVueFicheClasseur::TitreFiche()
{
    return FClasseur.EstNouveau() ? Traduire("Nouveau classeur") : FClasseur.Code + Separateur + FClasseur.Libelle;
}

QString TxVueFicheClasseur::SousTitreFiche()
{
    if (FClasseur.EstNouveau())
        return Traduire("Classeur de documents");
    return FCbActif->Coche() ? Traduire("Proposé à la saisie") : Traduire("Retiré de la saisie");
}

QString TxVueFicheClasseur::Designation() { return Traduire("Le classeur"); }

void InstallerClasseurs()
{
    TxRegistreVues::Enregistrer<TxVueClasseurs>(QStringLiteral("PARAM.CLASSEURS"));
    TxRegistreVues::Enregistrer<TxVueFicheClasseur>(QStringLiteral("PARAM.CLASSEURS.FICHE"));
}

} // namespace zov
