#include "screens/29-settings/Etats.h"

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
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"

#include <cmath>

namespace zov {

namespace {

const QString Separateur = QStringLiteral("  -  ");

QString Cite(const char* texte) { return LitteralSql(Traduire(QString::fromUtf8(texte))); }

QString OuiNon(const char* colonne, const char* alias)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END AS %4")
        .arg(QLatin1String(colonne), Cite("Oui"), Cite("Non"), QLatin1String(alias));
}

int32_t IdDeCle(const QString& cle)
{
    bool ok = false;
    const int v = Rogner(cle).toInt(&ok);
    return ok ? v : 0;
}

// Half to the even neighbour, as the order field rounds.
int32_t Arrondi(double v) { return int32_t(std::nearbyint(v)); }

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

const QString ListeSuivi = QStringLiteral("etatssuivi");

TZov_Champ* Texte(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetObligatoire(true);
    c->SetLongueurMax(longueur);
    return c;
}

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

TZov_Case* Case(QWidget* p, const char* nom, const QString& libelle, int x, int y)
{
    auto* c = xPlacer(new TZov_Case, p, x, y, 400, 24);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    return c;
}

} // namespace

// ----- Lists -------------------------------------------------------------------------------

TxVueEtatsSuivi::TxVueEtatsSuivi(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Suivi des devis"));
    Construire();
}

QString TxVueEtatsSuivi::SqlListe()
{
    return QStringLiteral("SELECT E.ID_ETAT_SUIVI, E.CODE, E.LIBELLE, E.ORDRE, ") + OuiNon("E.BLOQUE_TRANSFERT", "BLOQUE")
        + QStringLiteral(", ") + OuiNon("E.ACTIF", "ACTIF") + QStringLiteral(", E.CREE_LE FROM ETATS_SUIVI E");
}

void TxVueEtatsSuivi::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true, true);
    AjouterColonne(QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 70, true);
    AjouterColonne(QStringLiteral("BLOQUE"), Traduire("Bloque le transfert"), tcTexte, 150, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Actif"), tcTexte, 80, true);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Créé le"), tcDateHeure, 140, false);
}

QString TxVueEtatsSuivi::NomSingulier() { return Traduire("état de suivi"); }
QString TxVueEtatsSuivi::NomPluriel() { return Traduire("états de suivi"); }

bool TxVueEtatsSuivi::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    if (id <= 0)
        return false;
    if (TxEtatsSuivi::NbUtilisations(id) > 0) {
        Alerter(RefusSuivi(true));
        return false;
    }
    TxEtatsSuivi::Supprimer(id);
    TxReferences::Vider(ListeSuivi);
    return true;
}

TxVueEtats::TxVueEtats(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("États des fiches"));
    Construire();
}

QString TxVueEtats::SqlListe()
{
    return QStringLiteral("SELECT E.ID_ETAT, E.DOMAINE, CASE E.DOMAINE WHEN 'ARTICLE' THEN ") + Cite("Article")
        + QStringLiteral(" WHEN 'CLIENT' THEN ") + Cite("Client") + QStringLiteral(" WHEN 'FOURNISSEUR' THEN ")
        + Cite("Fournisseur") + QStringLiteral(" ELSE E.DOMAINE END AS DOMAINE_LIBELLE, E.CODE, E.LIBELLE, E.ORDRE, ")
        + QStringLiteral("CASE WHEN E.RENDS_ACTIF THEN ") + Cite("Rend actif") + QStringLiteral(" ELSE ")
        + Cite("Rend inactif") + QStringLiteral(" END AS EFFET, ") + OuiNon("E.ACTIF", "ACTIF")
        + QStringLiteral(", E.CREE_LE FROM ETATS E");
}

void TxVueEtats::DefinirColonnes()
{
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("DOMAINE_LIBELLE"), Traduire("Domaine"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true, true);
    AjouterColonne(QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true, true);
    AjouterColonne(QStringLiteral("ORDRE"), Traduire("Ordre"), tcEntier, 70, true);
    AjouterColonne(QStringLiteral("EFFET"), Traduire("Quand on le choisit"), tcTexte, 130, true);
    AjouterColonne(QStringLiteral("ACTIF"), Traduire("Proposé"), tcTexte, 80, true);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Créé le"), tcDateHeure, 140, false);
}

QString TxVueEtats::NomSingulier() { return Traduire("état"); }
QString TxVueEtats::NomPluriel() { return Traduire("états"); }

bool TxVueEtats::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    if (id <= 0)
        return false;
    if (TxEtats::NbUtilisations(id) > 0) {
        Alerter(RefusEtat());
        return false;
    }
    TxEtats::Supprimer(id);
    TxReferences::ViderEtats();
    return true;
}

// ----- Follow-up state form ------------------------------------------------------------------

TxVueFicheEtatSuivi::TxVueFicheEtatSuivi(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche état de suivi"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 720, 210, 0xE7B8);
    FChCode = Texte(p, "Code", Traduire("Code"), 20, 20, 220, 20);
    FChCode->SetMajuscules(true);
    FChCode->SetMessage(Traduire("Les devis le portent ; renommé, il les suit"));
    FChLibelle = Texte(p, "Libelle", Traduire("Libellé"), 260, 20, 440, 60);
    FNbOrdre = Ordre(p, 20, 110, 180, Traduire("Dans la liste de choix du devis"));
    FCbBloque = Case(p, "Bloque", Traduire("Bloque le transfert en commande (refusé, annulé)"), 260, 134);
    FCbActif = Case(p, "Actif", Traduire("Proposé à la saisie"), 260, 168);
    DefinirTailleNaturelle(740, 330);
    SurveillerControles(this);
}

bool TxVueFicheEtatSuivi::EstNouvelle(const QString& cle) { return IdDeCle(cle) <= 0; }

void TxVueFicheEtatSuivi::Charger(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    FEtat = id <= 0 ? TxEtatsSuivi::Nouveau() : TxEtatsSuivi::Lire(id);
    FChCode->SetTexte(FEtat.Code);
    FChLibelle->SetTexte(FEtat.Libelle);
    FNbOrdre->SetValeur(FEtat.Ordre);
    FCbBloque->SetCoche(FEtat.BloqueTransfert);
    FCbActif->SetCoche(FEtat.Actif);
}

bool TxVueFicheEtatSuivi::Valider()
{
    if (TxEtatsSuivi::CodePris(Rogner(FChCode->Texte()), FEtat.Id)) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheEtatSuivi::Ecrire()
{
    TxEtatSuivi e = FEtat;
    e.Code = Rogner(FChCode->Texte()).toUpper();
    e.Libelle = Rogner(FChLibelle->Texte());
    e.Ordre = Arrondi(FNbOrdre->Valeur());
    e.BloqueTransfert = FCbBloque->Coche();
    e.Actif = FCbActif->Coche();
    try {
        TxEtatsSuivi::Enregistrer(e);
    } catch (const std::exception& x) {
        throw EZov(TxConnexion::TraduireErreurOuMessage(x));
    }
    FEtat = e;
    TxReferences::Vider(ListeSuivi);
    return QString::number(FEtat.Id);
}

bool TxVueFicheEtatSuivi::SupprimerFiche()
{
    if (TxEtatsSuivi::NbUtilisations(FEtat.Id) > 0) {
        Alerter(RefusSuivi(false));
        return false;
    }
    TxEtatsSuivi::Supprimer(FEtat.Id);
    TxReferences::Vider(ListeSuivi);
    return true;
}

QString TxVueFicheEtatSuivi::TitreOnglet() { return FEtat.EstNouveau() ? Traduire("Nouvel état") : FEtat.Code; }

QString TxVueFicheEtatSuivi::TitreFiche()
{
    return FEtat.EstNouveau() ? Traduire("Nouvel état de suivi") : FEtat.Code + Separateur + FEtat.Libelle;
}

QString TxVueFicheEtatSuivi::SousTitreFiche()
{
    if (FEtat.EstNouveau())
        return Traduire("État de suivi des devis");
    return FCbBloque->Coche() ? Traduire("Bloque le transfert en commande") : Traduire("N'empêche rien");
}

QString TxVueFicheEtatSuivi::Designation() { return Traduire("L'état de suivi"); }

// ----- Record state form ---------------------------------------------------------------------

TxVueFicheEtat::TxVueFicheEtat(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche état"));
    QWidget* p = AjouterPage(this, Traduire("Général"), 920, 190, 0xE7B8);
    FLsDomaine = xPlacer(new TZov_ListeDeroulante, p, 20, 20, 200, 72);
    FLsDomaine->setObjectName(QStringLiteral("Domaine"));
    FLsDomaine->SetTitre(Traduire("Domaine"));
    FLsDomaine->SetAvecCode(false);
    FLsDomaine->SetAvecVide(false);
    for (const char* d : {"ARTICLE", "CLIENT", "FOURNISSEUR"})
        FLsDomaine->Ajouter(QString::fromLatin1(d), TxEtats::LibelleDomaine(QString::fromLatin1(d)));
    FLsDomaine->SetMessage(Traduire("Les fiches qui le proposent"));
    FChCode = Texte(p, "Code", Traduire("Code"), 240, 20, 200, 20);
    FChCode->SetMajuscules(true);
    FChCode->SetMessage(Traduire("Les fiches le portent ; renommé, il les suit"));
    FChLibelle = Texte(p, "Libelle", Traduire("Libellé"), 460, 20, 440, 60);
    FNbOrdre = Ordre(p, 20, 110, 200, Traduire("Dans la liste de choix de la fiche"));
    FLsEffet = xPlacer(new TZov_ListeDeroulante, p, 240, 110, 200, 72);
    FLsEffet->setObjectName(QStringLiteral("Effet"));
    FLsEffet->SetTitre(Traduire("Quand on le choisit"));
    FLsEffet->SetAvecCode(false);
    FLsEffet->SetAvecVide(false);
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
    FEtat = id <= 0 ? TxEtats::Nouveau(QStringLiteral("ARTICLE")) : TxEtats::Lire(id);
    FLsDomaine->SetValeur(FEtat.Domaine);
    FChCode->SetTexte(FEtat.Code);
    FChLibelle->SetTexte(FEtat.Libelle);
    FNbOrdre->SetValeur(FEtat.Ordre);
    FLsEffet->SetValeur(FEtat.RendsActif ? QStringLiteral("ACTIF") : QStringLiteral("INACTIF"));
    FCbActif->SetCoche(FEtat.Actif);
}

bool TxVueFicheEtat::Valider()
{
    if (TxEtats::CodePris(Rogner(FChCode->Texte()), FEtat.Id)) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    if (!FEtat.EstNouveau() && FLsDomaine->Valeur() != FEtat.Domaine && TxEtats::NbUtilisations(FEtat.Id) > 0) {
        Alerter(Traduire("Cet état est porté par des fiches : son domaine ne change plus. Créez un autre état pour l'autre "
                         "domaine."));
        return false;
    }
    return true;
}

QString TxVueFicheEtat::Ecrire()
{
    TxEtat e = FEtat;
    e.Domaine = FLsDomaine->Valeur();
    e.Code = Rogner(FChCode->Texte()).toUpper();
    e.Libelle = Rogner(FChLibelle->Texte());
    e.Ordre = Arrondi(FNbOrdre->Valeur());
    e.RendsActif = FLsEffet->Valeur() != QLatin1String("INACTIF");
    e.Actif = FCbActif->Coche();
    try {
        TxEtats::Enregistrer(e);
    } catch (const std::exception& x) {
        throw EZov(TxConnexion::TraduireErreurOuMessage(x));
    }
    FEtat = e;
    TxReferences::ViderEtats();
    return QString::number(FEtat.Id);
}

bool TxVueFicheEtat::SupprimerFiche()
{
    if (TxEtats::NbUtilisations(FEtat.Id) > 0) {
        Alerter(RefusEtat());
        return false;
    }
    TxEtats::Supprimer(FEtat.Id);
    TxReferences::ViderEtats();
    return true;
}

QString TxVueFicheEtat::TitreOnglet() { return FEtat.EstNouveau() ? Traduire("Nouvel état") : FEtat.Code; }

QString TxVueFicheEtat::TitreFiche()
{
    return FEtat.EstNouveau() ? Traduire("Nouvel état") : FEtat.Code + Separateur + FEtat.Libelle;
}

QString TxVueFicheEtat::SousTitreFiche()
{
    if (FEtat.EstNouveau())
        return Traduire("État d'un article, d'un client ou d'un fournisseur");
    const QString domaine = TxEtats::LibelleDomaine(FLsDomaine->Valeur());
    return FLsEffet->Valeur() == QLatin1String("INACTIF") ? Format(Traduire("%s - rend inactif"), {domaine})
                                                           : Format(Traduire("%s - rend actif"), {domaine});
}

QString TxVueFicheEtat::Designation() { return Traduire("L'état"); }

// ----- The combined screen -------------------------------------------------------------------

TxVueEtatsTous::TxVueEtatsTous(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("États"));
    FSections = new TZov_Sections(this);
    FDevis = new TxVueEtatsSuivi;
    FDevis->SetCle(QStringLiteral("PARAM.ETATS_SUIVI"));
    FSections->Ajouter(QStringLiteral("DEVIS"), Traduire("Suivi des devis"), FDevis, 0xE7BF);
    FAutres = new TxVueEtats;
    FAutres->SetCle(QStringLiteral("PARAM.ETATS"));
    FSections->Ajouter(QStringLiteral("AUTRES"), Traduire("Articles, clients et fournisseurs"), FAutres, 0xE7B8);
    FSections->OnChangement = [this](QObject*) {
        if (TxVueFichier* v = VueActive())
            v->Activer();
    };
}

TxVueFichier* TxVueEtatsTous::VueActive() const
{
    return FSections->IndexActif() == 1 ? static_cast<TxVueFichier*>(FAutres) : static_cast<TxVueFichier*>(FDevis);
}

void TxVueEtatsTous::Activer()
{
    TxVue::Activer();
    VueActive()->Activer();
}

bool TxVueEtatsTous::PeutFermer()
{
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
    FDevis->MajTheme();
    FAutres->MajTheme();
}

bool TxVueEtatsTous::TraiterTouche(int& touche, Qt::KeyboardModifiers shift)
{
    return VueActive()->TraiterTouche(touche, shift);
}

void TxVueEtatsTous::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    FSections->setGeometry(rect());
}

void InstallerEtats()
{
    TxRegistreVues::Enregistrer<TxVueEtatsSuivi>(QStringLiteral("PARAM.ETATS_SUIVI"));
    TxRegistreVues::Enregistrer<TxVueFicheEtatSuivi>(QStringLiteral("PARAM.ETATS_SUIVI.FICHE"));
    TxRegistreVues::Enregistrer<TxVueEtats>(QStringLiteral("PARAM.ETATS"));
    TxRegistreVues::Enregistrer<TxVueFicheEtat>(QStringLiteral("PARAM.ETATS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueEtatsTous>(QStringLiteral("PARAM.ETATS_TOUS"));
}

} // namespace zov
