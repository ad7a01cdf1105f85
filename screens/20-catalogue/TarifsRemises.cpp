/*
 * Shows the tariff exceptions as a list under a header of filters, with a price check beneath them
 * that tells what a customer pays for an article. The header controls hold the filter:
 * FiltreCourant reads them, SqlListe turns the result into the query, and FiltreChange reloads the
 * list. Code that fills the controls lowers FPret so that their handlers stay quiet, and then does
 * itself what those handlers would have done. Creating, opening and duplicating go through Saisir
 * and then Enregistrer, and each write ends in ApresEcriture, which reloads the list and renews a
 * displayed price. A customer to show on opening waits in IdClientEnAttente until the constructor
 * or Activer takes it.
 */
#include "screens/20-catalogue/TarifsRemises.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "ui/forms/Choix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QMenu>

#include <algorithm>

namespace zov {

namespace {

// Serves both as the key under which the screen is opened and as the key of the rights asked
// before creating or modifying.
const QString CleEcran = QStringLiteral("CATALOGUE.TARIFS");

// Holds a flag down for a scope, also when it is left by an exception.
class TxSansEvenements {
public:
    // The earlier value is kept, not assumed to be true, so that guards can nest.
    // AppliquerClientEnAttente holds one while PoserClient takes another: the inner one saves
    // false and puts false back, and the flag rises again when the outer one ends.
    explicit TxSansEvenements(bool& pret) : FPret(pret), FAvant(pret) { FPret = false; }
    ~TxSansEvenements() { FPret = FAvant; }

private:
    // A reference to the view's own flag, so the guard has to end before the view does.
    bool& FPret;
    bool FAvant;
};

} // namespace

TxVueTarifsRemises::TxVueTarifsRemises(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Tarifs et remises"));
    // The object name identifies the control and the title is what the user reads. The view is the
    // Qt parent and so deletes the list.
    auto liste = [this](const char* nom, const QString& titre) {
        auto* l = new TZov_ListeDeroulante(this);
        l->setObjectName(QLatin1String(nom));
        l->SetTitre(titre);
        return l;
    };
    FLsClient = liste("Client", Traduire("Client"));
    FLsClient->SetOnRechercher([this](QObject*) { RechercherClient(FLsClient); });
    FLsClient->OnSelection = [this](QObject*) { ClientChange(); };
    FLsArticle = liste("Article", Traduire("Article"));
    FLsArticle->SetOnRechercher([this](QObject*) { RechercherArticle(FLsArticle); });
    FLsArticle->OnSelection = [this](QObject*) { ArticleChange(); };
    FLsFamille = liste("Famille", Traduire("Famille d'articles"));
    FLsFamille->SetOnRechercher([this](QObject*) { RechercherFamille(); });
    FLsFamille->OnSelection = [this](QObject*) { FamilleChange(); };
    for (TZov_ListeDeroulante* l : {FLsClient, FLsArticle, FLsFamille})
        l->SetAvecVide(true);
    FLsPortee = liste("Portee", Traduire("Pour qui"));
    FLsEtat = liste("Etat", Traduire("État"));
    // These two lists have no empty entry: "no restriction" is a choice of its own, TOUTES for the
    // scope and TOUT for the state.
    for (TZov_ListeDeroulante* l : {FLsPortee, FLsEtat}) {
        l->SetAvecVide(false);
        l->SetAvecCode(false);
        l->OnSelection = [this](QObject*) { FiltreChange(); };
    }
    FLsPortee->Ajouter(QStringLiteral("TOUTES"), Traduire("Toutes les exceptions"));
    FLsPortee->Ajouter(QStringLiteral("CLIENT"), Traduire("Client"));
    FLsPortee->Ajouter(QStringLiteral("FAMILLE_CLIENT"), Traduire("Famille de clients"));
    FLsPortee->Ajouter(QStringLiteral("CLASSEUR"), Traduire("Classeur"));
    FLsPortee->Ajouter(QStringLiteral("TARIF"), Traduire("Type de tarif"));
    FLsPortee->Ajouter(QStringLiteral("TOUS"), Traduire("Tous les clients"));
    FLsPortee->ChoisirCode(QStringLiteral("TOUTES"));
    FLsEtat->Ajouter(QStringLiteral("COURANT"), Traduire("En cours et à venir"));
    FLsEtat->Ajouter(QStringLiteral("ECHUES"), Traduire("Échues"));
    FLsEtat->Ajouter(QStringLiteral("INACTIVES"), Traduire("Inactives"));
    FLsEtat->Ajouter(QStringLiteral("TOUT"), Traduire("Toutes"));
    FLsEtat->ChoisirCode(QStringLiteral("COURANT"));
    FCaAussi = new TZov_Case(this);
    FCaAussi->setObjectName(QStringLiteral("Aussi"));
    FCaAussi->SetLibelle(Traduire("Avec ce qui s'applique aussi à ce client"));
    FCaAussi->setToolTip(
        Traduire("Les exceptions de sa famille, de son classeur, de son type de tarif, et celles de tous les clients"));
    FCaAussi->OnChange = [this](QObject*) { FiltreChange(); };
    FLsPrixClient = liste("PrixClient", Traduire("Quel prix pour ce client"));
    FLsPrixClient->SetOnRechercher([this](QObject*) { RechercherClient(FLsPrixClient); });
    FLsPrixArticle = liste("PrixArticle", Traduire("Et cet article"));
    FLsPrixArticle->SetOnRechercher([this](QObject*) { RechercherArticle(FLsPrixArticle); });
    // Both price lists share one handler, since a price needs the two of them and a change in
    // either makes the shown one stale.
    for (TZov_ListeDeroulante* l : {FLsPrixClient, FLsPrixArticle}) {
        l->SetAvecVide(true);
        l->OnSelection = [this](QObject*) { PrixCritereChange(); };
    }
    FNbPrixQuantite = new TZov_Nombre(this);
    FNbPrixQuantite->setObjectName(QStringLiteral("PrixQuantite"));
    FNbPrixQuantite->SetTitre(Traduire("Quantité"));
    FNbPrixQuantite->SetDecimales(3);
    FNbPrixQuantite->SetValeur(1);
    FDtPrixDate = new TZov_Date(this);
    FDtPrixDate->setObjectName(QStringLiteral("PrixDate"));
    FDtPrixDate->SetTitre(Traduire("Date"));
    FDtPrixDate->SetValeur(DateHeure::Aujourdhui());
    FBtPrix = new TZov_Bouton(this);
    FBtPrix->setObjectName(QStringLiteral("QuelPrix"));
    FBtPrix->SetLibelle(Traduire("Quel prix ?"));
    FBtPrix->SetGenre(TxGenreBouton::gbSecondaire);
    FBtPrix->SetGlyphe(GlypheLoupe);
    FBtPrix->OnClick = [this](QObject*) { CalculerPrix(); };
    FEtiPrix = new TZov_Etiquette(this);
    FEtiPrix->setObjectName(QStringLiteral("Prix"));
    FEtiPrix->SetMultiligne(true);

    FMenuAjouter = new QMenu(this);
    FMenuAjouter->addAction(Traduire("Pour un article…"), this, [this] { NouveauPourArticle(); });
    FMenuAjouter->addAction(Traduire("Pour une famille d'articles…"), this, [this] { NouveauPourFamille(); });

    // The handlers do nothing while FPret is down. It is raised here, once every control that they
    // read exists.
    FPret = true;
    MajCaseAussi();
    // Comes before Construire so that the header already holds the waiting customer when the
    // list's query is built from it.
    AppliquerClientEnAttente();
    Construire();
    // The handler already in place is kept and called first, so its entries stay in the row menu
    // and those of this screen follow them.
    auto avant = Grille()->OnMenuLigne;
    Grille()->OnMenuLigne = [this, avant](QObject* e, QMenu* menu, int ligne) {
        if (avant)
            avant(e, menu, ligne);
        MenuLigne(menu, ligne);
    };
}

// The id is not handed to the opening callback but left in IdClientEnAttente, where a view being
// built or activated picks it up. SurOuvrirDevant is preferred when both callbacks are set; with
// neither, nothing opens and the id is dropped.
void TxVueTarifsRemises::OuvrirPourClient(int32_t idTiers)
{
    IdClientEnAttente = idTiers;
    try {
        if (SurOuvrirDevant)
            SurOuvrirDevant(CleEcran);
        else if (SurOuvrirEcran)
            SurOuvrirEcran(CleEcran);
    } catch (...) {
        // A customer left behind by a failed opening would otherwise filter the next ordinary
        // opening of the screen.
        IdClientEnAttente = 0;
        throw;
    }
    // Normally the view has already taken the id and zeroed it; this covers the case where no view
    // did.
    IdClientEnAttente = 0;
}

// A view that already exists does not go through its constructor again, so the waiting customer is
// taken here, before the base class activates the list.
void TxVueTarifsRemises::Activer()
{
    AppliquerClientEnAttente();
    TxVueFichier::Activer();
}

void TxVueTarifsRemises::AppliquerClientEnAttente()
{
    if (IdClientEnAttente <= 0)
        return;
    const int32_t id = IdClientEnAttente;
    // Taken once: a later activation finds zero, returns early and leaves the user's own filters
    // alone.
    IdClientEnAttente = 0;
    {
        // Seven controls change in a row. With the flag up, their handlers could reload the list
        // on half-set filters; the query is changed once, after the block.
        TxSansEvenements s(FPret);
        PoserClient(FLsClient, id);
        PoserClient(FLsPrixClient, id);
        FLsArticle->Vider();
        FLsFamille->Vider();
        FLsPortee->ChoisirCode(QStringLiteral("TOUTES"));
        FLsEtat->ChoisirCode(QStringLiteral("COURANT"));
        FCaAussi->SetCoche(true);
    }
    MajCaseAussi();
    // The price check has just received another customer and the old answer no longer belongs to
    // it.
    FEtiPrix->SetTexte(QString());
    // There is no source yet when the constructor calls this; the list then gets its first query
    // from SqlListe with the header already filled.
    if (Source())
        ChangerSource(SqlListe(), ChampCle());
}

// Translates the header into a filter in which zero or an empty string means "no restriction".
// PoserFiltre goes the other way, so a new criterion belongs in both.
TxFiltreExceptions TxVueTarifsRemises::FiltreCourant() const
{
    TxFiltreExceptions f;
    f.Vider();
    if (!FLsEtat)
        return f;
    f.IdTiers = std::max(0, FLsClient->DonneeCourante());
    // The box counts only with a customer. It may still be ticked while disabled, and without this
    // test a leftover tick would reach the query.
    f.AvecCeQuiSApplique = f.IdTiers > 0 && FCaAussi->Coche();
    f.IdArticle = std::max(0, FLsArticle->DonneeCourante());
    f.FamilleArticle = Rogner(FLsFamille->Valeur());
    const QString portee = FLsPortee->Valeur();
    // TOUTES exists for the list alone; the filter expresses it as an empty scope.
    f.Portee = portee == QLatin1String("TOUTES") ? QString() : portee;
    // An empty state leaves in place whatever Vider has set.
    if (!FLsEtat->Valeur().isEmpty())
        f.Etat = FLsEtat->Valeur();
    return f;
}

// Sets the whole header from a filter. Article and family are placed as given, without the mutual
// exclusion that ArticleChange and FamilleChange apply to the user's choices.
void TxVueTarifsRemises::PoserFiltre(const TxFiltreExceptions& f)
{
    {
        TxSansEvenements s(FPret);
        PoserClient(FLsClient, f.IdTiers);
        FCaAussi->SetCoche(f.AvecCeQuiSApplique);
        PoserArticle(FLsArticle, f.IdArticle);
        PoserFamille(f.FamilleArticle);
        FLsPortee->ChoisirCode(f.Portee.isEmpty() ? QStringLiteral("TOUTES") : f.Portee);
        FLsEtat->ChoisirCode(f.Etat.isEmpty() ? QStringLiteral("TOUT") : f.Etat);
    }
    // FiltreChange was kept quiet above, so its three steps are done here: the box, the query, the
    // reload.
    MajCaseAussi();
    ChangerSource(SqlListe(), ChampCle());
    Rafraichir();
}

// Built from the controls at each call, so ChangerSource has to be called again after a change in
// the header for the list to follow it.
QString TxVueTarifsRemises::SqlListe() { return TxTarifs::SqlExceptions(FiltreCourant()); }

void TxVueTarifsRemises::DefinirColonnes()
{
    // Emptied first, so that a second call does not add the same columns twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("POUR_QUI"), Traduire("Pour qui"), tcTexte, 260, true, true);
    AjouterColonne(QStringLiteral("POUR_QUOI"), Traduire("Pour quoi"), tcTexte, 280, true);
    AjouterColonne(QStringLiteral("CONDITION_TARIF"), Traduire("Condition"), tcTexte, 240, true);
    AjouterColonne(QStringLiteral("PRIX_BASE"), Traduire("Prix de base"), tcMontant, 100, true);
    // Wide enough for "Du 01/01/2026 au 31/12/2026".
    AjouterColonne(QStringLiteral("VALIDITE"), Traduire("Validité"), tcTexte, 200, true);
    AjouterColonne(QStringLiteral("DATE_DEBUT"), Traduire("Début"), tcDate, 90, false);
    AjouterColonne(QStringLiteral("DATE_FIN"), Traduire("Fin"), tcDate, 90, false);
    AjouterColonne(QStringLiteral("ETAT"), Traduire("État"), tcTexte, 90, true);
    // The only amounts here are base prices of unrelated exceptions, and their sum would mean
    // nothing.
    for (const auto& c : Source()->Colonnes())
        c->Totalisable = false;
}

void TxVueTarifsRemises::DispositionStandard()
{
    // The base layout comes first, so that the sort and the options set below have the last word.
    TxVueFichier::DispositionStandard();
    Source()->DefinirTri({{QStringLiteral("POUR_QUI"), stCroissant}, {QStringLiteral("POUR_QUOI"), stCroissant}});
    OptionsStandard(1);
}

QString TxVueTarifsRemises::NomSingulier() { return Traduire("exception tarifaire"); }
QString TxVueTarifsRemises::NomPluriel() { return Traduire("exceptions tarifaires"); }

void TxVueTarifsRemises::AjouterBoutonsApresOuvrir()
{
    // The key comes back through ExecuterAction, which needs a branch for each TR_ button; an
    // unknown key goes on to the base class.
    AjouterBouton(QStringLiteral("TR_DUPLIQUER"), Traduire("Dupliquer"), GlypheCopier, TxGenreBouton::gbSecondaire);
}

void TxVueTarifsRemises::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("TR_ACTIVER"), Traduire("Activer / Désactiver"), GlypheCoche, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

void TxVueTarifsRemises::PlacerEntete(const QRect& r)
{
    // Fields are 72 high, each followed by a gap of 8. The customer and
    // article lists show a code and a name: they share, up to a width of
    // their own, what the price check's fixed fields and its answer leave;
    // the filters above take the same widths.
    const auto e = [this](int v) { return Echelle(v); };
    // The units are mixed: x and the width l arrive already scaled, while y and h are design units
    // scaled here. Scaling a width again at the call would enlarge it twice.
    const auto placer = [&](QWidget* w, int x, int y, int l, int h) {
        w->setGeometry(r.left() + x, r.top() + e(y), l, e(h));
    };
    constexpr int Ecart = 8, Reponse = 200;
    // At scale 1 this is 8 + 90 + 8 + 130 + 8 + 130 + 8 + 200 = 582: the quantity, the date, the
    // button and the least width of the answer, each with the gap before it.
    const int fixes = e(Ecart + 90 + Ecart + 130 + Ecart + 130 + Ecart + Reponse);
    // The last gap is the one between customer and article. A header 1200 wide leaves 1200 - 582 -
    // 8 = 610, of which the customer takes 610 * 3 / 7 = 261 and the article the remaining 349.
    const int libre = std::max(0, r.width() - fixes - e(Ecart));
    const int client = std::clamp(libre * 3 / 7, e(220), e(360));
    // Computed from the clamped customer width, so the article gains what the customer's limit
    // gives back. With 1410 free, the customer stops at 360 and the article, offered 1050, stops
    // at 480.
    const int article = std::clamp(libre - client, e(220), e(480));
    int x = 0;
    // Places a control and moves x past it and its gap, so the order of the calls is the order on
    // screen.
    auto suivant = [&](QWidget* w, int y, int largeur, int h) {
        placer(w, x, y, largeur, h);
        x += largeur + e(Ecart);
    };
    suivant(FLsClient, 0, client, 72);
    suivant(FLsArticle, 0, article, 72);
    suivant(FLsFamille, 0, e(170), 72);
    suivant(FLsPortee, 0, e(170), 72);
    suivant(FLsEtat, 0, e(170), 72);
    // Sits between the two rows: the filters end at 72, the box runs from 74 to 96 and the price
    // check begins at 100.
    placer(FCaAussi, 0, 74, e(440), 22);
    x = 0;
    suivant(FLsPrixClient, 100, client, 72);
    suivant(FLsPrixArticle, 100, article, 72);
    suivant(FNbPrixQuantite, 100, e(90), 72);
    suivant(FDtPrixDate, 100, e(130), 72);
    // Level with the fields' boxes.
    placer(FBtPrix, x, 131, e(130), 34);
    x += e(130 + Ecart);
    // The answer takes the rest of the row. In the 1200 example x has reached 1000, which leaves
    // exactly the 200 reserved for it.
    FEtiPrix->setGeometry(r.left() + x, r.top() + e(121), std::max(e(200), r.width() - x), e(50));
}

// ----- Header ------------------------------------------------------------------------------

void TxVueTarifsRemises::FiltreChange()
{
    // Code is filling the header: it updates the box and the list itself when it has finished.
    if (!FPret)
        return;
    MajCaseAussi();
    // Without a source there is nothing to reload; the query will be read from the header when the
    // list is built.
    if (!Source())
        return;
    ChangerSource(SqlListe(), ChampCle());
    Rafraichir();
}

// Enables or disables the box but keeps its tick, which applies again once a customer is chosen.
void TxVueTarifsRemises::MajCaseAussi() { FCaAussi->setEnabled(FLsClient->DonneeCourante() > 0); }

void TxVueTarifsRemises::ClientChange()
{
    if (!FPret)
        return;
    const int32_t id = FLsClient->DonneeCourante();
    // The filter's customer is offered to the price check only while that one has none, so a
    // customer picked there is not overwritten.
    if (id > 0 && FLsPrixClient->DonneeCourante() <= 0)
        PoserClient(FLsPrixClient, id);
    FiltreChange();
}

// An article and a family exclude each other as filters: choosing one clears the other. Clearing
// the article changes nothing in the family, since the id is then not positive.
void TxVueTarifsRemises::ArticleChange()
{
    if (!FPret)
        return;
    const int32_t id = FLsArticle->DonneeCourante();
    if (id > 0) {
        {
            // Without the guard, emptying the family could call FamilleChange and reload the list
            // before FiltreChange does so below.
            TxSansEvenements s(FPret);
            FLsFamille->Vider();
        }
        if (FLsPrixArticle->DonneeCourante() <= 0)
            PoserArticle(FLsPrixArticle, id);
    }
    FiltreChange();
}

void TxVueTarifsRemises::FamilleChange()
{
    if (!FPret)
        return;
    // Families are recognised by their code, not by a number, hence a test on the text where
    // ArticleChange tests an id.
    if (!Rogner(FLsFamille->Valeur()).isEmpty()) {
        TxSansEvenements s(FPret);
        FLsArticle->Vider();
    }
    FiltreChange();
}

// Answers as soon as both lists are filled and clears the answer when one is emptied. Quantity and
// date have no handler here: a new value counts at the next calculation, for which the button
// serves.
void TxVueTarifsRemises::PrixCritereChange()
{
    if (!FPret)
        return;
    if (FLsPrixClient->DonneeCourante() > 0 && FLsPrixArticle->DonneeCourante() > 0)
        CalculerPrix();
    else
        FEtiPrix->SetTexte(QString());
}

// Leaves the list with a single entry, the given customer, or empty for an id of zero or less. The
// selection handlers are kept quiet, so a caller acting for the user has to call the matching one
// afterwards.
void TxVueTarifsRemises::PoserClient(TZov_ListeDeroulante* liste, int32_t id)
{
    TxSansEvenements s(FPret);
    liste->Vider();
    if (id <= 0)
        return;
    const QString code = Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM V_CLIENTS WHERE ID_TIERS = ?"), {id}, {});
    const QString nom = Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(NOM) FROM V_CLIENTS WHERE ID_TIERS = ?"), {id}, {});
    // The id goes in as the entry's data, which is what DonneeCourante gives back to the filter
    // and to the price check.
    liste->Ajouter(code, nom, id);
    liste->ChoisirDonnee(id);
}

void TxVueTarifsRemises::PoserArticle(TZov_ListeDeroulante* liste, int32_t id)
{
    TxSansEvenements s(FPret);
    liste->Vider();
    if (id <= 0)
        return;
    const QString code = Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(CODE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, {});
    const QString lib =
        Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(LIBELLE) FROM ARTICLES WHERE ID_ARTICLE = ?"), {id}, {});
    liste->Ajouter(code, lib, id);
    liste->ChoisirDonnee(id);
}

// Works like PoserClient, but the entry is chosen by its code and its data is 0: read it through
// Valeur, not DonneeCourante.
void TxVueTarifsRemises::PoserFamille(const QString& famille)
{
    TxSansEvenements s(FPret);
    const QString code = Rogner(famille);
    FLsFamille->Vider();
    if (code.isEmpty())
        return;
    FLsFamille->Ajouter(code,
                        Connexion().ScalaireChaine(QStringLiteral("SELECT TRIM(LIBELLE) FROM FAMILLES_ARTICLE WHERE CODE = ?"),
                                                   {code}, {}),
                        0);
    FLsFamille->ChoisirCode(code);
}

void TxVueTarifsRemises::RechercherClient(TZov_ListeDeroulante* liste)
{
    int32_t id = 0;
    // A cancelled search leaves the present selection as it was.
    if (!xChoisirClientTarif(id) || id <= 0)
        return;
    PoserClient(liste, id);
    // PoserClient has silenced the event, so the handler is called by hand. It differs by list:
    // one filters the exceptions, the other computes a price.
    if (liste == FLsClient)
        ClientChange();
    else
        PrixCritereChange();
}

void TxVueTarifsRemises::RechercherArticle(TZov_ListeDeroulante* liste)
{
    int32_t id = 0;
    if (!xChoisirArticle(id) || id <= 0)
        return;
    PoserArticle(liste, id);
    // As for the customer, the list that was searched decides between filtering and pricing.
    if (liste == FLsArticle)
        ArticleChange();
    else
        PrixCritereChange();
}

// Returns true only with a code that is not empty, so callers can use it without testing it again.
bool TxVueTarifsRemises::ChoisirFamille(QString& code)
{
    // No family yet: the search would find nothing, the sentence says where one is made.
    if (TxReferences::FamillesArticle().isEmpty()) {
        Informer(TxPhrase::DuProgramme(TxReferences::TexteListeVide(QStringLiteral("famillesarticle"))));
        return false;
    }
    TxLigneChoix l;
    // The search looks in both code and label. The leading 0 fills the place of an id, which a
    // family does not have; the choice is read from l.Code.
    if (!xChoisir(Traduire("Famille d'articles"),
                  QStringLiteral("SELECT 0, F.CODE, F.LIBELLE, ''  FROM FAMILLES_ARTICLE F WHERE (UPPER(F.CODE) LIKE "
                                 "CAST(:F AS VARCHAR(250)) OR UPPER(F.LIBELLE) LIKE CAST(:F AS VARCHAR(250))) ORDER BY F.CODE"),
                  l))
        return false;
    code = Rogner(l.Code);
    return !code.isEmpty();
}

void TxVueTarifsRemises::RechercherFamille()
{
    QString code;
    if (!ChoisirFamille(code))
        return;
    PoserFamille(code);
    FamilleChange();
}

// Gives a sentence in every case, be it the price, what is still to choose or the reason of a
// failure, so the caller can show it as it is. A quantity of zero or less counts as 1 and an empty
// date as today.
QString TxVueTarifsRemises::TextePrix(int32_t idTiers, int32_t idArticle, double quantite, DateHeure date)
{
    if (idTiers <= 0 || idArticle <= 0)
        return Traduire("Choisissez un client et un article.");
    try {
        const TxDemandeTarif d = TxTarifs::DemandePourClient(idTiers, idArticle, quantite > 0 ? quantite : 1,
                                                             date.EstVide() ? DateHeure::Aujourdhui() : date);
        return TxTarifs::TexteResultat(TxTarifs::Resoudre(d));
    } catch (const std::exception& e) {
        // The label tells why there is no price.
        return TexteException(e);
    }
}

void TxVueTarifsRemises::CalculerPrix()
{
    FEtiPrix->SetTexte(TextePrix(FLsPrixClient->DonneeCourante(), FLsPrixArticle->DonneeCourante(),
                                 FNbPrixQuantite->Valeur(), FDtPrixDate->Valeur()));
}

// ----- Actions -----------------------------------------------------------------------------

bool TxVueTarifsRemises::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU"))
        Nouveau();
    else if (cle == QLatin1String("OUVRIR"))
        OuvrirException(Grille()->LigneCourante());
    else if (cle == QLatin1String("TR_DUPLIQUER"))
        Dupliquer();
    else if (cle == QLatin1String("TR_ACTIVER"))
        ActiverDesactiver();
    else {
        // Clearing concerns both this header and the base class: the header is reset and the list
        // reloaded here, then the key still goes on to the base.
        if (cle == QLatin1String("EFFACER")) {
            ViderEntete(true);
            FiltreChange();
        }
        return TxVueFichier::ExecuterAction(cle);
    }
    return true;
}

// Resets the filters without an event, so the caller reloads the list. The price check is left
// alone, and the box keeps its tick unless avecCase is true.
void TxVueTarifsRemises::ViderEntete(bool avecCase)
{
    TxSansEvenements s(FPret);
    FLsClient->Vider();
    FLsArticle->Vider();
    FLsFamille->Vider();
    FLsPortee->ChoisirCode(QStringLiteral("TOUTES"));
    FLsEtat->ChoisirCode(QStringLiteral("COURANT"));
    if (avecCase)
        FCaAussi->SetCoche(false);
}

// Uses what the filter already says: an article comes first, then a family, and the menu asks only
// when there is neither.
void TxVueTarifsRemises::Nouveau()
{
    if (!ExigerDroit(CleEcran, dCreer))
        return;
    const TxFiltreExceptions f = FiltreCourant();
    if (f.IdArticle > 0) {
        NouvelleException(f.IdArticle, QString());
        return;
    }
    if (!f.FamilleArticle.isEmpty()) {
        NouvelleException(0, f.FamilleArticle);
        return;
    }
    // The menu opens under the button, or at the view's top left corner when the button does not
    // exist.
    QPoint p = mapToGlobal(QPoint(0, 0));
    if (TZov_Bouton* b = Bouton(QStringLiteral("NOUVEAU")))
        p = b->mapToGlobal(QPoint(0, b->height()));
    OuvrirMenu(FMenuAjouter, p.x(), p.y());
}

// Nouveau has asked for the right to create before it opens the menu that leads here and to
// NouveauPourFamille.
void TxVueTarifsRemises::NouveauPourArticle()
{
    int32_t id = 0;
    if (xChoisirArticle(id) && id > 0)
        NouvelleException(id, QString());
}

void TxVueTarifsRemises::NouveauPourFamille()
{
    QString code;
    if (ChoisirFamille(code))
        NouvelleException(0, code);
}

// Starts an exception on an article or on a family: a positive idArticle wins and the family is
// then ignored. A customer in the filter is proposed as the scope, and nothing is written unless
// the form is accepted.
void TxVueTarifsRemises::NouvelleException(int32_t idArticle, const QString& famille)
{
    TxExceptionTarif ex;
    ex.Vider();
    if (idArticle > 0)
        ex.IdArticle = idArticle;
    else
        ex.FamilleArticle = Rogner(famille);
    const int32_t client = FiltreCourant().IdTiers;
    if (client > 0) {
        ex.Portee = QStringLiteral("CLIENT");
        ex.IdTiers = client;
    }
    if (Saisir(ex))
        Enregistrer(ex);
}

// Returns 0 for a row outside the list, such as -1 when none is current, and for a key that is not
// a number. Callers take zero as "no row".
int32_t TxVueTarifsRemises::IdDeLigne(int ligne) const
{
    if (ligne < 0 || ligne >= Source()->NbLignes())
        return 0;
    return Source()->Cle(ligne).toInt();
}

// When it returns false the user has already been told why, so callers just stop. Errors other
// than EZov pass through to the caller.
bool TxVueTarifsRemises::LireExceptionDeLigne(int32_t id, TxExceptionTarif& ex)
{
    if (id <= 0) {
        Informer(TraduirePhrase("Choisissez d'abord une ligne."));
        return false;
    }
    try {
        ex = TxTarifs::LireException(id);
        return true;
    } catch (const EZov& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::L(Traduire("exception tarifaire"))));
        // The row on screen could not be read, so the list is loaded again to show the present
        // state.
        Rafraichir();
        return false;
    }
}

void TxVueTarifsRemises::OuvrirException(int ligne)
{
    TxExceptionTarif ex;
    // The order of the tests matters: the right to modify is asked last, so the form can be
    // consulted without it and only saving requires it.
    if (LireExceptionDeLigne(IdDeLigne(ligne), ex) && Saisir(ex) && ExigerDroit(CleEcran, dModifier))
        Enregistrer(ex);
}

void TxVueTarifsRemises::Dupliquer()
{
    if (!ExigerDroit(CleEcran, dCreer))
        return;
    TxExceptionTarif ex;
    if (!LireExceptionDeLigne(IdDeLigne(Grille()->LigneCourante()), ex))
        return;
    // Without its id and its row version the copy no longer refers to the row it was read from,
    // and is saved as a separate exception.
    ex.Id = 0;
    ex.VersionLigne = 0;
    if (Saisir(ex))
        Enregistrer(ex);
}

void TxVueTarifsRemises::ActiverDesactiver()
{
    if (!ExigerDroit(CleEcran, dModifier))
        return;
    TxExceptionTarif ex;
    if (!LireExceptionDeLigne(IdDeLigne(Grille()->LigneCourante()), ex))
        return;
    try {
        // The new state is the opposite of the one just read from the database, not of the one
        // displayed, which may be out of date.
        TxTarifs::ActiverException(ex.Id, !ex.Actif);
    } catch (const std::exception& e) {
        // ex still holds the state before the change: an active exception means that it was the
        // deactivation that failed.
        const QString operation = ex.Actif ? Traduire("La désactivation") : Traduire("L'activation");
        MontrerException(e, {}, EchecDe(operation, TxObjet::L(Traduire("exception tarifaire"))));
    }
    ApresEcriture();
}

// Gathers what the form needs around the exception. For an article, that is its label, family,
// range combinations, base cost and VAT rate; for a family, the family alone, the others staying
// empty or zero. Returns the form's answer, so false means that nothing is to be saved.
bool TxVueTarifsRemises::Saisir(TxExceptionTarif& ex)
{
    QString article, famille;
    QVector<TxCombinaisonGamme> combinaisons;
    Monnaie cout;
    double taux = 0;
    if (ex.IdArticle > 0) {
        const QVariantList id{ex.IdArticle};
        article = Connexion().ScalaireChaine(
            QStringLiteral("SELECT TRIM(CODE) || ' - ' || TRIM(LIBELLE) FROM ARTICLES WHERE ID_ARTICLE = ?"), id, {});
        famille = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT FAMILLE FROM ARTICLES WHERE ID_ARTICLE = ?"), id, {}));
        combinaisons = TxTarifs::CombinaisonsGamme(ex.IdArticle);
        cout = TxTarifs::CoutDeBaseArticle(ex.IdArticle);
        // The LEFT JOIN keeps an article whose VAT code is missing or unknown, and COALESCE then
        // gives it a rate of 0.
        taux = Connexion().ScalaireReel(QStringLiteral("SELECT COALESCE(V.TAUX, 0) FROM ARTICLES A  LEFT JOIN TVA V ON "
                                                       "V.CODE = A.CODE_TVA WHERE A.ID_ARTICLE = ?"),
                                        id, 0);
    } else
        famille = Rogner(ex.FamilleArticle);
    return xSaisirException(ex, ex.IdArticle, article, famille, combinaisons, cout, taux);
}

void TxVueTarifsRemises::Enregistrer(TxExceptionTarif& ex)
{
    try {
        TxTarifs::EnregistrerException(ex);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::L(Traduire("exception tarifaire"))));
    }
    // Also reached after a failure, once the message has been shown, so the list then displays
    // what is really stored.
    ApresEcriture();
}

void TxVueTarifsRemises::ApresEcriture()
{
    Rafraichir();
    // The exception just written may change the displayed price, so it is computed again. A blank
    // answer stays blank, and a mere invitation to choose is cleared if a criterion is missing.
    if (!FEtiPrix->Texte().isEmpty())
        PrixCritereChange();
}

bool TxVueTarifsRemises::SupprimerCle(const QString& cle)
{
    TxTarifs::SupprimerException(cle.toInt());
    // There is no false result: a deletion that fails can be signalled by an exception alone.
    return true;
}

bool TxVueTarifsRemises::ConfirmerSuppression(int ligne)
{
    const QString quoi = Rogner(Source()->Valeur(ligne, QStringLiteral("POUR_QUOI")));
    const QString qui = Rogner(Source()->Valeur(ligne, QStringLiteral("POUR_QUI")));
    // The question names both sides of the exception; if either text is missing, the base class
    // asks its general question instead.
    if (quoi.isEmpty() || qui.isEmpty())
        return TxVueFichier::ConfirmerSuppression(ligne);
    return Confirmer(Format(Traduire("Supprimer l'exception tarifaire de « %s » pour « %s » ?"), {quoi, qui}), {},
                     TxGenreBouton::gbDanger);
}

void TxVueTarifsRemises::MenuLigne(QMenu* menu, int ligne)
{
    // Kept because the entries added below run later, once the user clicks, and find their row
    // through it.
    FLigneDuMenu = ligne;
    const int32_t id = IdDeLigne(ligne);
    if (id <= 0 || !menu)
        return;
    TxExceptionTarif ex;
    try {
        ex = TxTarifs::LireException(id);
    } catch (const EZov&) {
        // The menu is only being prepared, so an unreadable row raises no message: it simply lacks
        // the two entries.
        return;
    }
    menu->addSeparator();
    // An exception on a family has no article and one on a wider scope has no customer, so the
    // matching entry is shown disabled.
    menu->addAction(Traduire("Ouvrir l'article"), this, [this] { OuvrirArticle(); })->setEnabled(ex.IdArticle > 0);
    menu->addAction(Traduire("Ouvrir le client"), this, [this] { OuvrirClient(); })->setEnabled(ex.IdTiers > 0);
}

void TxVueTarifsRemises::OuvrirArticle()
{
    TxExceptionTarif ex;
    // The exception is read again at the click, so the article opened is the one it carries now,
    // not the one it had when the menu was built.
    if (LireExceptionDeLigne(IdDeLigne(FLigneDuMenu), ex) && ex.IdArticle > 0 && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("CATALOGUE.ARTICLES.FICHE"), QString::number(ex.IdArticle),
                       QStringLiteral("CATALOGUE.ARTICLES"));
}

void TxVueTarifsRemises::OuvrirClient()
{
    TxExceptionTarif ex;
    // Follows the same path as OuvrirArticle; the last argument names the list to which the record
    // belongs.
    if (LireExceptionDeLigne(IdDeLigne(FLigneDuMenu), ex) && ex.IdTiers > 0 && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QString::number(ex.IdTiers), QStringLiteral("TIERS.CLIENTS"));
}

} // namespace zov
