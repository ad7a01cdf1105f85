#include "screens/29-settings/PaysCategories.h"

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
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ActifEnMasse.h"
#include "ui/lists/ReglesCouleur.h"

#include <QLocale>

#include <memory>

namespace zov {

namespace {

const QString Separateur = QStringLiteral("  -  ");

void RemplirZones(TZov_ListeDeroulante* l)
{
    l->Ajouter(QStringLiteral("FR"), Traduire("France"));
    l->Ajouter(QStringLiteral("UE"), Traduire("Union européenne"));
    l->Ajouter(QStringLiteral("DOM_TOM"), Traduire("Outre-mer"));
    l->Ajouter(QStringLiteral("HORS_UE"), Traduire("Hors Union européenne"));
}

QString LibelleZone(const QString& zone)
{
    if (zone == QLatin1String("FR"))
        return Traduire("zone FR");
    if (zone == QLatin1String("UE"))
        return Traduire("zone UE");
    if (zone == QLatin1String("DOM_TOM"))
        return Traduire("outre-mer");
    return Traduire("hors UE");
}

TZov_Champ* Champ(QWidget* page, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, page, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    return c;
}

TZov_ListeDeroulante* Liste(QWidget* page, const char* nom, const QString& titre, int x, int y, int w)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, w, 72);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    return l;
}

// The list also says how to stop offering it; the form has the box at hand.
QString RefusPays(int32_t n, bool depuisListe)
{
    QString t = Format(n == 1 ? Traduire("%d adresse désigne ce pays : il ne peut pas être supprimé.")
                              : Traduire("%d adresses désignent ce pays : il ne peut pas être supprimé."),
                       {n});
    if (depuisListe)
        t += u' ' + Traduire("Décochez « Proposé à la saisie » pour cesser de le proposer.");
    return t;
}

QString RefusCategorie(int32_t n)
{
    return Format(n == 1 ? Traduire("%d fiche porte cette catégorie : elle ne peut pas être supprimée.")
                         : Traduire("%d fiches portent cette catégorie : elle ne peut pas être supprimée."),
                  {n});
}

bool DeuxLettres(const QString& s)
{
    return s.size() == 2 && s[0].isLetter() && s[1].isLetter();
}

} // namespace

QString CategorieProposeePourZone(const QString& zone)
{
    // The one a customer form offers: the first of the zone, by code.
    const QString code = Connexion().ScalaireChaine(
        QStringLiteral("SELECT FIRST 1 CODE FROM CATEGORIES_VENTE WHERE ZONE = ? ORDER BY CODE"), {zone}, QString());
    if (Rogner(code).isEmpty())
        return Traduire("Aucune catégorie de vente ne porte cette zone : rien ne sera proposé sur la fiche client.");
    return Format(Traduire("Catégorie de vente proposée : « %s »."), {Rogner(code)});
}

// ----- Countries ---------------------------------------------------------------------------

TxVuePays::TxVuePays(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Pays"));
    Construire();
}

QString TxVuePays::SqlListe()
{
    auto cite = [](const char* t) { return LitteralSql(Traduire(QString::fromUtf8(t))); };
    return QStringLiteral("SELECT P.CODE, P.NOM, CASE P.ZONE WHEN 'FR' THEN ") + cite("France métropolitaine")
        + QStringLiteral(" WHEN 'UE' THEN ") + cite("Union européenne") + QStringLiteral(" WHEN 'DOM_TOM' THEN ")
        + cite("France d'outre-mer") + QStringLiteral(" ELSE ") + cite("Hors Union européenne")
        + QStringLiteral(" END AS ZONE, P.PREFIXE_TVA, CASE WHEN P.ACTIF THEN ") + cite("Oui") + QStringLiteral(" ELSE ")
        + cite("Non")
        + QStringLiteral(" END AS ACTIF, (SELECT COUNT(*) FROM TIERS_ADRESSES A WHERE A.PAYS = P.CODE) AS NB_ADRESSES "
                         "FROM PAYS P");
}

void TxVuePays::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 80, true, true);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 280, true, true);
    AjouterColonne(QStringLiteral("ZONE"), Traduire("Zone"), tcTexte, 200, true);
    AjouterColonne(QStringLiteral("PREFIXE_TVA"), Traduire("Préfixe TVA"), tcTexte, 110, true);
    AjouterColonne(QStringLiteral("NB_ADRESSES"), Traduire("Adresses"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80, true);
}

void TxVuePays::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("NOM"), stCroissant}});
    GriserInactifs(Disposition());
}

QString TxVuePays::NomSingulier() { return Traduire("pays"); }
QString TxVuePays::NomPluriel() { return Traduire("pays"); }

bool TxVuePays::SupprimerCle(const QString& cle)
{
    const int32_t n = TxListePays::NbUtilisations(cle);
    if (n > 0) {
        Alerter(RefusPays(n, true));
        return false;
    }
    TxListePays::Supprimer(cle);
    TxReferences::Vider(QStringLiteral("pays"));
    return true;
}

TxVueFichePays::TxVueFichePays(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche pays"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 640, 300, GlypheColis);
    FChCode = Champ(p, "Code", Traduire("Code ISO"), 20, 16, 110, 2);
    FChCode->SetObligatoire(true);
    FChCode->SetMajuscules(true);
    FChNom = Champ(p, "Nom", Traduire("Nom"), 150, 16, 300, 60);
    FChNom->SetObligatoire(true);
    FCbActif = xPlacer(new TZov_Case, p, 470, 40, 170, 28);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    FLdZone = Liste(p, "Zone", Traduire("Zone"), 20, 100, 240);
    RemplirZones(FLdZone);
    FLdZone->OnChange = [this](QObject*) { MajCategorie(); };
    FChPrefixe = Champ(p, "Prefixe", Traduire("Préfixe TVA"), 280, 100, 150, 2);
    FChPrefixe->SetMajuscules(true);
    FLdCircuit = Liste(p, "Circuit", Traduire("Circuit électronique"), 450, 100, 170);
    FLdCircuit->SetAvecCode(false);
    FLdCircuit->Ajouter(QStringLiteral("EREPORTING"), Traduire("E-reporting"));
    FLdCircuit->Ajouter(QStringLiteral("FACTURE"), Traduire("Facture électronique"));
    FEtiCategorie = xPlacer(new TZov_Etiquette, p, 20, 184, 600, 40);
    FEtiCategorie->setObjectName(QStringLiteral("Categorie"));
    FEtiCategorie->SetRole(TxRoleTexte::rtFaible);
    FEtiCategorie->SetMultiligne(true);
    DefinirTailleNaturelle(660, 420);
    SurveillerControles(this);
}

void TxVueFichePays::Charger(const QString& cle)
{
    FP = cle.isEmpty() ? TxListePays::Nouveau() : TxListePays::Lire(cle);
    if (!cle.isEmpty() && !FP.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    Afficher();
}

void TxVueFichePays::Afficher()
{
    FChCode->SetTexte(FP.Code);
    FChCode->SetLectureSeule(FP.Existant);
    FChNom->SetTexte(FP.Nom);
    FLdZone->SetValeur(FP.Zone);
    FChPrefixe->SetTexte(FP.PrefixeTva);
    FLdCircuit->SetValeur(FP.CircuitFe.isEmpty() ? QStringLiteral("EREPORTING") : FP.CircuitFe);
    FCbActif->SetCoche(FP.Actif);
    MajCategorie();
}

void TxVueFichePays::MajCategorie()
{
    try {
        FEtiCategorie->SetTexte(CategorieProposeePourZone(FLdZone->Valeur()));
    } catch (const std::exception&) {
        FEtiCategorie->SetTexte(QString());
    }
}

bool TxVueFichePays::Valider()
{
    auto refuser = [](TZov_Champ* c, const QString& m) {
        c->Refuser(m);
        c->Focaliser();
        return false;
    };
    const QString code = QLocale().toUpper(Rogner(FChCode->Texte()));
    if (!FP.Existant) {
        if (!DeuxLettres(code))
            return refuser(FChCode, Traduire("Deux lettres exactement (code ISO)"));
        if (TxListePays::Existe(code))
            return refuser(FChCode, Traduire("Ce code est déjà attribué"));
    }
    if (Rogner(FChNom->Texte()).isEmpty())
        return refuser(FChNom, Traduire("Ce champ est obligatoire"));
    const QString prefixe = QLocale().toUpper(Rogner(FChPrefixe->Texte()));
    if (prefixe.isEmpty() && FLdZone->Valeur() == QLatin1String("UE"))
        return refuser(FChPrefixe, Traduire("Obligatoire en zone UE"));
    if (!prefixe.isEmpty() && !DeuxLettres(prefixe))
        return refuser(FChPrefixe, Traduire("Deux lettres exactement"));
    // A company record that names the country instead of coding it follows its new name.
    const QString ancien = Rogner(FP.Nom), nouveau = Rogner(FChNom->Texte());
    if (FP.Existant && !ancien.isEmpty() && ancien != nouveau
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES WHERE PAYS = ?"), {ancien}, 0) > 0)
        return Confirmer(Format(Traduire("Les renseignements généraux désignent ce pays par son nom « %s ». Il y sera remplacé "
                                         "par « %s ». Continuer ?"),
                                {ancien, nouveau}));
    return true;
}

QString TxVueFichePays::Ecrire()
{
    TxPays p = FP;
    if (!p.Existant)
        p.Code = QLocale().toUpper(Rogner(FChCode->Texte()));
    p.Nom = Rogner(FChNom->Texte());
    p.Zone = FLdZone->Valeur();
    p.PrefixeTva = QLocale().toUpper(Rogner(FChPrefixe->Texte()));
    p.CircuitFe = FLdCircuit->Valeur();
    p.Actif = FCbActif->Coche();
    try {
        TxListePays::Enregistrer(p, FP.Nom);
    } catch (const std::exception& e) {
        throw EZov(TxConnexion::TraduireErreurOuMessage(e));
    }
    TxReferences::Vider(QStringLiteral("pays"));
    ExecuterEnChargement([&] {
        FP = TxListePays::Lire(p.Code);
        Afficher();
    });
    return FP.Code;
}

bool TxVueFichePays::SupprimerFiche()
{
    try {
        const int32_t n = TxListePays::NbUtilisations(FP.Code);
        if (n > 0) {
            Alerter(RefusPays(n, false));
            return false;
        }
        TxListePays::Supprimer(FP.Code);
        TxReferences::Vider(QStringLiteral("pays"));
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    return true;
}

QString TxVueFichePays::TitreFiche() { return FP.Existant ? FP.Code + Separateur + FP.Nom : Traduire("Nouveau pays"); }

QString TxVueFichePays::SousTitreFiche()
{
    if (!FP.Existant)
        return {};
    QString s = LibelleZone(FP.Zone);
    if (!FP.Actif)
        s += Separateur + Traduire("inactif");
    return s;
}

QString TxVueFichePays::TitreOnglet() { return FP.Existant ? FP.Code : Traduire("Nouveau pays"); }

// ----- Sales categories --------------------------------------------------------------------

TxVueCategoriesVente::TxVueCategoriesVente(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Catégories achats et ventes"));
    Construire();
}

QString TxVueCategoriesVente::SqlListe()
{
    return QStringLiteral("SELECT V.CODE, V.LIBELLE, V.ZONE, V.CODE_TVA, CASE WHEN V.SOUMIS_TVA THEN ")
        + LitteralSql(Traduire("Oui")) + QStringLiteral(" ELSE ") + LitteralSql(Traduire("Non"))
        + QStringLiteral(" END AS SOUMIS_TVA, (SELECT COUNT(*) FROM TIERS_CLIENT C WHERE C.CATEGORIE_VENTE = V.CODE) AS "
                         "NB_CLIENTS, (SELECT COUNT(*) FROM TIERS_FOURNISSEUR F WHERE F.CATEGORIE_ACHAT = V.CODE) AS "
                         "NB_FOURNISSEURS FROM CATEGORIES_VENTE V");
}

void TxVueCategoriesVente::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 130, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true, true);
    AjouterColonne(QStringLiteral("ZONE"), Traduire("Zone"), tcTexte, 110, true);
    AjouterColonne(QStringLiteral("SOUMIS_TVA"), Traduire("Soumis TVA"), tcTexte, 110, true);
    AjouterColonne(QStringLiteral("CODE_TVA"), Traduire("Taux imposé"), tcTexte, 110, true);
    AjouterColonne(QStringLiteral("NB_CLIENTS"), Traduire("Clients"), tcEntier, 100, true);
    AjouterColonne(QStringLiteral("NB_FOURNISSEURS"), Traduire("Fournisseurs"), tcEntier, 120, true);
}

void TxVueCategoriesVente::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("CODE"), stCroissant}});
    // Not subject to VAT: only that cell is faint.
    Disposition()->AjouterRegle(RegleCouleur(QStringLiteral("SOUMIS_TVA"), Traduire("Non"), Couleurs().TexteFaible, crCellule));
}

QString TxVueCategoriesVente::NomSingulier() { return Traduire("catégorie"); }
QString TxVueCategoriesVente::NomPluriel() { return Traduire("catégories"); }

bool TxVueCategoriesVente::SupprimerCle(const QString& cle)
{
    const int32_t n = TxCategoriesVente::NbUtilisations(cle);
    if (n > 0) {
        Alerter(RefusCategorie(n));
        return false;
    }
    // A category laid by the software: the data layer's refusal, in the error box.
    TxCategoriesVente::Supprimer(cle);
    TxReferences::Vider(QStringLiteral("categoriesvente"));
    return true;
}

TxVueFicheCategorieVente::TxVueFicheCategorieVente(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche catégorie"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 640, 220, GlypheColis);
    FChCode = Champ(p, "Code", Traduire("Code"), 20, 16, 140, 20);
    FChCode->SetObligatoire(true);
    FChCode->SetMajuscules(true);
    FChLibelle = Champ(p, "Libelle", Traduire("Libellé"), 180, 16, 300, 60);
    FChLibelle->SetObligatoire(true);
    FLdZone = Liste(p, "Zone", Traduire("Zone"), 500, 16, 120);
    FLdZone->Ajouter(QStringLiteral("FR"), QStringLiteral("FR"));
    FLdZone->Ajouter(QStringLiteral("UE"), QStringLiteral("UE"));
    FLdZone->Ajouter(QStringLiteral("DOM_TOM"), QStringLiteral("DOM_TOM"));
    FLdZone->Ajouter(QStringLiteral("HORS_UE"), QStringLiteral("HORS_UE"));
    FCbSoumis = xPlacer(new TZov_Case, p, 20, 124, 200, 28);
    FCbSoumis->setObjectName(QStringLiteral("Soumis"));
    FCbSoumis->SetLibelle(Traduire("Soumis à la TVA"));
    FCbSoumis->OnChange = [this](QObject*) {
        if (!FCbSoumis->Coche())
            FLdTva->SetValeur(QString());
        MajTva();
    };
    FLdTva = Liste(p, "Tva", Traduire("TVA imposée"), 240, 100, 240);
    FLdTva->SetAvecVide(true);
    FLdTva->OnChange = [this](QObject*) { MajTva(); };
    DefinirTailleNaturelle(660, 380);
    SurveillerControles(this);
}

void TxVueFicheCategorieVente::Charger(const QString& cle)
{
    FC = cle.isEmpty() ? TxCategoriesVente::Nouveau() : TxCategoriesVente::Lire(cle);
    if (!cle.isEmpty() && !FC.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    Afficher();
}

void TxVueFicheCategorieVente::Afficher()
{
    QVector<TxCodeLibelle> taux = TxReferences::TauxTva();
    FLdTva->Definir(taux);
    FChCode->SetTexte(FC.Code);
    FChCode->SetLectureSeule(FC.Existant);
    FChCode->SetMessage(FC.Systeme ? Traduire("Figé : posé par le logiciel") : QString());
    FChLibelle->SetTexte(FC.Libelle);
    FLdZone->SetValeur(FC.Zone.isEmpty() ? QStringLiteral("FR") : FC.Zone);
    FCbSoumis->SetCoche(FC.SoumisTva);
    FCbSoumis->setEnabled(!FC.Systeme);
    FLdTva->SetValeur(FC.CodeTva);
    FLdTva->SetLectureSeule(FC.Systeme);
    MajTva();
}

void TxVueFicheCategorieVente::MajTva()
{
    if (FC.Systeme)
        FLdTva->SetMessage(Traduire("Figé : posé par le logiciel"));
    else if (FCbSoumis->Coche() && Rogner(FLdTva->Valeur()).isEmpty())
        FLdTva->SetMessage(Traduire("TVA calculée au taux porté par chaque article."));
    else
        FLdTva->SetMessage(QString());
    FLdTva->setEnabled(FCbSoumis->Coche() || FC.Systeme);
}

bool TxVueFicheCategorieVente::Valider()
{
    if (!FC.Existant) {
        const QString code = QLocale().toUpper(Rogner(FChCode->Texte()));
        if (TxCategoriesVente::Existe(code)) {
            FChCode->Refuser(Traduire("Ce code est déjà attribué"));
            FChCode->Focaliser();
            return false;
        }
    }
    return true;
}

QString TxVueFicheCategorieVente::Ecrire()
{
    TxCategorieVente c = FC;
    if (!c.Existant)
        c.Code = QLocale().toUpper(Rogner(FChCode->Texte()));
    c.Libelle = Rogner(FChLibelle->Texte());
    c.Zone = FLdZone->Valeur();
    if (!c.Systeme) {
        // The software's own categories keep their VAT rule.
        c.SoumisTva = FCbSoumis->Coche();
        c.CodeTva = c.SoumisTva ? Rogner(FLdTva->Valeur()) : QString();
    }
    try {
        TxCategoriesVente::Enregistrer(c);
    } catch (const std::exception& e) {
        throw EZov(TxConnexion::TraduireErreurOuMessage(e));
    }
    TxReferences::Vider(QStringLiteral("categoriesvente"));
    ExecuterEnChargement([&] {
        FC = TxCategoriesVente::Lire(c.Code);
        Afficher();
    });
    return FC.Code;
}

bool TxVueFicheCategorieVente::SupprimerFiche()
{
    if (FC.Systeme) {
        Alerter(Traduire("Cette catégorie est posée par le logiciel : elle ne se supprime pas."));
        return false;
    }
    try {
        const int32_t n = TxCategoriesVente::NbUtilisations(FC.Code);
        if (n > 0) {
            Alerter(RefusCategorie(n));
            return false;
        }
        TxCategoriesVente::Supprimer(FC.Code);
        TxReferences::Vider(QStringLiteral("categoriesvente"));
    } catch (const std::exception& e) {
        AfficherErreur(TxConnexion::TraduireErreurOuMessage(e));
        return false;
    }
    return true;
}

QString TxVueFicheCategorieVente::TitreFiche()
{
    return FC.Existant ? FC.Code + Separateur + FC.Libelle : Traduire("Nouvelle catégorie");
}

QString TxVueFicheCategorieVente::SousTitreFiche()
{
    const bool soumis = FC.Existant ? FC.SoumisTva : FCbSoumis->Coche();
    const QString zone = FC.Existant ? FC.Zone : FLdZone->Valeur();
    return (soumis ? Traduire("Soumis à TVA") : Traduire("Non soumis à TVA")) + Separateur + LibelleZone(zone);
}

QString TxVueFicheCategorieVente::TitreOnglet() { return FC.Existant ? FC.Code : Traduire("Nouvelle catégorie"); }

} // namespace zov
