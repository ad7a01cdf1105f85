// Sheets of the catalogue screens in the gallery, on a scratch copy of the
// model with a few articles: the parts list, the labour list, the article
// selector with a search, the range form, the quantity dialog with its band
// and the article form (a new part from a document line, stored labour).
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "screens/20-catalogue/Articles.h"
#include "screens/20-catalogue/DialoguesArticle.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "data/reference/Conditionnements.h"
#include "screens/20-catalogue/ReglagesCatalogue.h"
#include "screens/20-catalogue/Gammes.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/Paliers.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/20-catalogue/Peinture.h"
#include "screens/20-catalogue/TarifsRemises.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"
#include "ui/lists/Selecteur.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_catalogue {

// Draws the catalogue's screens and dialogs for the gallery, each sheet on its own scratch copy of
// the model database. InscrirePlanche registers a name, a size and a function; that function calls
// Ouvrir to copy, open and fill the base, adds its own data, then places a view with Remplir or a
// dialog with Poser. List sheets return their activation as a function, the others return an empty
// one. The state is a child of the sheet's view: it owns the dialogs and closes the shared session
// and connection when the view dies, so two sheets cannot have their base open together.
class TxEtatCatalogue : public QObject {
public:
    using QObject::QObject;
    // The dialogs are released by hand because members are destroyed only after this body, when
    // the connection would already be closed. The connection is closed only if Dossier is set:
    // without it, Ouvrir opened nothing and a connection found open belongs to someone else. The
    // temporary folder goes last, with the members, once its database file is no longer in use.
    ~TxEtatCatalogue() override
    {
        Selecteurs.clear();
        Matrices.clear();
        Fournisseur.reset();
        Colis.reset();
        Grille.reset();
        Exception.reset();
        Exceptions.reset();
        Session().Fermer();
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    // Null when no scratch base could be opened. Each sheet checks it right after Ouvrir and stops
    // there, which leaves the sheet blank.
    std::unique_ptr<QTemporaryDir> Dossier;
    // The dialogs are owned here and not by the sheet functions, because a local owner would
    // destroy its dialog on return, before the sheet is drawn.
    std::vector<std::unique_ptr<TxPiloteSelecteur>> Selecteurs;
    std::vector<std::unique_ptr<TxMatriceQuantites>> Matrices;
    std::unique_ptr<TxDialogueFournisseurArticle> Fournisseur;
    std::unique_ptr<TxDialogueConditionnementArticle> Colis;
    std::unique_ptr<TxGrilleTarif> Grille;
    std::unique_ptr<TxFicheException> Exception;
    std::unique_ptr<TxListeExceptions> Exceptions;
    // The id of the T-shirt, the one seeded article with two ranges; the quantity and range sheets
    // start from it.
    int32_t Article = 0;
};

// Stores an article and returns its id. Nature MO makes it a PRESTATION, any other nature a UNITE.
// Texts are read as UTF-8 because the labels carry accents.
int32_t Article(const char* code, const char* libelle, const char* nature, double prix, double achat, bool stock,
                bool actif = true)
{
    TxArticle a = TxArticles::Nouveau(QLatin1String(nature) == QLatin1String("MO") ? QStringLiteral("PRESTATION")
                                                                                  : QStringLiteral("UNITE"));
    a.Code = QString::fromUtf8(code);
    a.Libelle = QString::fromUtf8(libelle);
    const int32_t id = TxArticles::Enregistrer(a);
    TxArticleRivura r;
    r.IdArticle = id;
    r.Nature = QString::fromLatin1(nature);
    // The nature lives in a second record keyed by the article's id, so the article must be saved
    // before it.
    Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
    // Prices, stock and activity are written straight into the row after the save. The price
    // including tax assumes 20 %: 48.5 gives 58.2. The price is therefore bound twice, once for
    // each column.
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = ?, PRIX_BASE_TTC = ? * 1.2, "
                                        "DERNIER_PRIX_ACHAT = ?, GESTION_STOCK = ?, ACTIF = ? WHERE ID_ARTICLE = ?"),
                         {prix, prix, achat, stock, actif, id});
    return id;
}

// Stores a range whose lines carry a code and nothing else, in the order given, and returns its
// id.
int32_t Gamme(const char* code, const char* nom, std::initializer_list<const char*> valeurs)
{
    TxGamme g = TxGammes::Nouvelle();
    g.Code = QString::fromUtf8(code);
    g.Nom = QString::fromUtf8(nom);
    for (const char* v : valeurs) {
        TxLigneGamme l;
        l.Code = QString::fromUtf8(v);
        g.Lignes << l;
    }
    return TxGammes::Enregistrer(g);
}

// A scratch dossier with a few parts, labour and a ranged T-shirt.
TxEtatCatalogue* Ouvrir(TxVue* vue)
{
    // Created before anything can fail, so callers get a valid pointer in every case and need to
    // test Dossier alone. Being a child of the view, it needs no other owner.
    auto* etat = new TxEtatCatalogue(vue);
    // The variable ZOV_MODELE names the model to copy; when it is unset or empty, Modele.FDB
    // beside the program is used.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    // Held locally until the connection is open. On the early return below, the folder is deleted
    // at once and etat->Dossier stays null.
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/CATALOGUE.FDB");
    // The order counts: a connection already open is left alone, and the copy is tried only when
    // the model exists. Any of the three cases sends the sheet away without a base.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : écrans du catalogue sans dossier\n", modele.toUtf8().constData());
        return etat;
    }
    // QFile::copy keeps the permissions of the source, so a read-only model would give a copy that
    // cannot be written to.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    // With reads done on the spot, a view has its rows as soon as it is opened or activated.
    LectureFondActive = false;
    ConnecterPatron();
    // The rate N20 is named later by the new articles' arguments and by several updates. MATCHING
    // updates the row if the model already has that code.
    Connexion().DansTransaction([] {
        Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normale', 20, TRUE, TRUE) "
                           "MATCHING (CODE)"));
    });
    // Eight ordinary articles, chosen so that the lists show varied rows: the tyre has a purchase
    // price but no sale price, the wiper blades are not kept in stock, the old filter is inactive,
    // and two are labour for the labour list.
    Article("PLAQ-AV-308", "Plaquettes de frein avant 308", "PIECE", 48.5, 21.3, true);
    Article("DISQ-AV-308", "Disques de frein avant (la paire)", "PIECE", 96, 44.1, true);
    Article("HUILE-5W30", "Bidon d'huile moteur 5W30 5 L", "FLUIDE", 39.9, 18.2, true);
    Article("205/55R16", "Pneu été 205/55 R16 91V", "PNEU", 0, 52, true);
    Article("ESSUIE", "Balais d'essuie-glace", "DIVERS", 19.9, 0, false);
    Article("ANCIEN", "Ancienne référence de filtre", "PIECE", 12, 5, true, false);
    Article("MO-MECA", "Main-d'œuvre mécanique", "MO", 62, 0, false);
    Article("MO-CARRO", "Main-d'œuvre carrosserie", "MO", 58, 0, false);
    // Three sizes and four colours make twelve combinations for the sheets that show a matrix.
    const int32_t g1 = Gamme("TAILLE", "Tailles", {"S", "M", "L"});
    const int32_t g2 = Gamme("COULEUR", "Couleurs", {"BLEU", "ROUGE", "VERT", "NOIR"});
    etat->Article = Article("TSHIRT", "T-shirt de l'atelier", "DIVERS", 15, 6, true);
    // The ranges are attached but the type stays UNITE; PlancheGammesFiche changes it to GAMME for
    // itself.
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ?, ID_GAMME_2 = ? WHERE ID_ARTICLE = ?"),
                         {g1, g2, etat->Article});
    // The rows above were partly written by direct SQL, so reference lists read before now are
    // dropped.
    TxReferences::Vider();
    return etat;
}

// Makes one widget fill the whole sheet, without margins. The layout makes the view its parent, so
// the view deletes it.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// Puts a dialog's window inside the sheet. The flag Qt::Widget turns the top-level window into a
// plain child, drawn with the view. setParent hides the widget, hence show at the end, and move
// must come after it so that the position counts from the view's corner. x and y are given
// unscaled.
void Poser(TxVue* vue, QWidget* fenetre, int x, int y)
{
    fenetre->setParent(vue, Qt::Widget);
    fenetre->move(vue->Echelle(x), vue->Echelle(y));
    fenetre->show();
}

// Serves any list view that has SetCle and Activer. The returned function captures a bare pointer,
// valid as long as the sheet's view, which owns the list, is alive.
template <class V>
std::function<void()> PlancheListe(TxVue* vue, const char* cle)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    auto* v = new V(vue);
    v->SetCle(QString::fromLatin1(cle));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlanchePieces(TxVue* vue, bool) { return PlancheListe<TxVueArticles>(vue, "CATALOGUE.ARTICLES"); }
std::function<void()> PlancheMainOeuvre(TxVue* vue, bool) { return PlancheListe<TxVueMainOeuvre>(vue, "CATALOGUE.MO"); }

std::function<void()> PlancheSelecteur(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    TxDemandeSelecteur d;
    d.Titre = QStringLiteral("Choisir un ou plusieurs articles");
    d.Cle = QStringLiteral("CHOIX.ARTICLES");
    d.ChampCle = QStringLiteral("ID_ARTICLE");
    // The rows and their keys come from two queries given the same search text and the same empty
    // options, so that both speak of the same articles.
    d.Sql = [](const QString& t) { return TxListeArticles::SqlRecherche(t, {}); };
    d.SqlCles = [](const QString& t) { return TxListeArticles::SqlRechercheCles(t, {}); };
    d.Colonnes = [](TxSourceListe& s) { TxVueArticles::PreparerSourceChoix(s, {}, {}); };
    d.Reglages = [](TxSourceListe& s, TxListeReglesCouleur& r) { TxVueArticles::ReglesStandard(s, r); };
    // Two seeded labels contain this word, those of PLAQ-AV-308 and DISQ-AV-308.
    d.Recherche = QStringLiteral("frein");
    d.Multiple = true;
    auto pilote = std::make_unique<TxPiloteSelecteur>(d);
    // The sheet is registered at 1000 by 560. Placed at 12, 12, a window of 976 by 536 leaves a
    // border of 12 on all four sides; change the sizes together.
    pilote->Fenetre()->resize(vue->Echelle(976), vue->Echelle(536));
    Poser(vue, pilote->Fenetre(), 12, 12);
    pilote->Disposer();
    etat->Selecteurs.push_back(std::move(pilote));
    return {};
}

std::function<void()> PlancheFicheGamme(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    auto* f = new TxVueFicheGamme(vue);
    f->SetCle(QStringLiteral("CATALOGUE.GAMMES.FICHE"));
    Remplir(vue, f);
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = 'COULEUR'"), {}, 0);
    f->Ouvrir(QString::number(id));
    QString m;
    // COULEUR has four values, in rows 0 to 3, so row 4 is the entry row after the last one. The
    // value is typed and not saved, and the form is shown in the middle of an entry.
    f->EcrireCellule(4, 0, QStringLiteral("blanc"), m);
    return {};
}

// Three policies: the cent, the step of 0,05 upwards, the ",99" ending.
void Arrondis()
{
    for (const auto& [code, libelle, pas, mode] :
         {std::tuple{"CENT", "Au centime", 0.01, "PROCHE"}, std::tuple{"CINQ", "Aux 5 centimes supérieurs", 0.05, "SUPERIEUR"},
          std::tuple{"PSY99", "Finir en ,99", 0.99, "PSY_PROCHE"}}) {
        TxPolitiqueArrondi p = TxPolitiquesArrondi::Nouveau();
        p.Code = QString::fromLatin1(code);
        p.Libelle = QString::fromUtf8(libelle);
        p.Pas = Monnaie::DepuisDouble(pas);
        p.Mode = QString::fromLatin1(mode);
        // A code the model already has is left as it is, so its stored settings are the ones
        // shown.
        if (!TxPolitiquesArrondi::Existe(p.Code))
            TxPolitiquesArrondi::Enregistrer(p);
    }
}

std::function<void()> PlancheArrondis(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Arrondis();
    auto* v = new TxVueArrondis(vue);
    v->SetCle(QStringLiteral("PARAM.ARRONDIS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheFicheArrondi(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Arrondis();
    auto* f = new TxVueFicheArrondi(vue);
    f->SetCle(QStringLiteral("PARAM.ARRONDIS.FICHE"));
    Remplir(vue, f);
    // Opened by code, not by number; Arrondis must have run before, since it is what guarantees
    // that PSY99 exists.
    f->Ouvrir(QStringLiteral("PSY99"));
    return {};
}

std::function<void()> PlancheUnites(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    auto* v = new TxVueUnites(vue);
    v->SetCle(QStringLiteral("PARAM.UNITES"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheFicheUnite(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    // No unit is seeded here, so the sheet takes the first one of the model in code order, and its
    // content follows the model.
    const QString code = Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 CODE FROM UNITES_MESURE ORDER BY CODE"), {}, QString());
    auto* f = new TxVueFicheUnite(vue);
    f->SetCle(QStringLiteral("PARAM.UNITES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(code);
    return {};
}

// Two packaging units, the carton carried by the oil can.
void Colis()
{
    // Writes packaging records and touches no article. The pallet is inactive, so that the list
    // shows both states.
    for (const auto& [code, libelle, unite, quantite, tare, actif] :
         {std::tuple{"CARTON12", "Carton de 12", "U", 12.0, 0.35, true}, std::tuple{"PALETTE", "Palette Europe", "U", 480.0, 25.0, false}}) {
        // Codes already present are skipped, so the function can run on a model that has its own
        // CARTON12.
        if (TxConditionnements::Existe(QString::fromLatin1(code)))
            continue;
        TxConditionnement c = TxConditionnements::Nouveau();
        c.Code = QString::fromLatin1(code);
        c.Libelle = QString::fromLatin1(libelle);
        c.UniteMesure = QString::fromLatin1(unite);
        c.Quantite = quantite;
        c.Tare = tare;
        c.Actif = actif;
        TxConditionnements::Enregistrer(c);
    }
}

std::function<void()> PlancheConditionnements(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Colis();
    auto* v = new TxVueConditionnements(vue);
    v->SetCle(QStringLiteral("CATALOGUE.CONDITIONNEMENTS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheFicheConditionnement(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Colis();
    auto* f = new TxVueFicheConditionnement(vue);
    f->SetCle(QStringLiteral("CATALOGUE.CONDITIONNEMENTS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QStringLiteral("CARTON12"));
    return {};
}

// The garage's workshops, the body shop no longer offered.
int32_t Ateliers()
{
    int32_t meca = 0;
    for (const auto& [code, libelle, actif] : {std::tuple{"MECA", "Mécanique", true}, std::tuple{"CARRO", "Carrosserie", false},
                                               std::tuple{"PNEUS", "Pneumatiques", true}}) {
        int32_t id = TxAteliers::IdParCode(QString::fromLatin1(code));
        if (id <= 0) {
            TxAtelier a = TxAteliers::Nouveau();
            a.Code = QString::fromLatin1(code);
            a.Libelle = QString::fromUtf8(libelle);
            a.Actif = actif;
            id = TxAteliers::Enregistrer(a);
        }
        // Only the first turn finds zero here. If MECA has id 4 and CARRO id 5, meca becomes 4 and
        // the later turns leave it alone.
        if (!meca)
            meca = id;
    }
    return meca;
}

std::function<void()> PlancheAteliers(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Ateliers();
    auto* v = new TxVueAteliers(vue);
    v->SetCle(QStringLiteral("CATALOGUE.ATELIERS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheFicheAtelier(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    const int32_t id = Ateliers();
    auto* f = new TxVueFicheAtelier(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ATELIERS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    return {};
}

std::function<void()> PlancheQuantites(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    // The band's texts are fixed and do not follow the cell. The margin agrees with the seeded
    // T-shirt: sold at 15 and bought at 6, it earns 9, which is 60 %. The one thing that depends
    // on the quantity is a flag of the margin panel, set above zero.
    auto m = std::make_unique<TxMatriceQuantites>(
        etat->Article, QStringLiteral("T-shirt de l'atelier"), 0, [](int32_t, int32_t, double q) {
            return QVector<TxPanneauInfoGamme>{
                {QStringLiteral("Prix unitaire"), QStringLiteral("15,00 €"), QStringLiteral("HT"), false, false, 0},
                {QStringLiteral("Marge"), QStringLiteral("60 %"), {}, false, q > 0, 110},
                {QStringLiteral("Stock"), QStringLiteral("0"), QStringLiteral("à commander"), true, false, 160}};
        });
    QString msg;
    m->EcrireCellule(0, 1, QStringLiteral("2"), msg);
    // The same cell is filled, selected and described in the band; the three calls must keep the
    // same coordinates for the band to match the cursor.
    m->EcrireCellule(1, 2, QStringLiteral("1"), msg);
    m->Tableau()->AllerA(1, 2, false);
    m->MajInfo(1, 2, QString(), false);
    Poser(vue, m->Fenetre(), 12, 12);
    etat->Matrices.push_back(std::move(m));
    return {};
}

// With a code, opens the stored article. With null, or a code that is not found, the id stays 0
// and a new part is opened from a prefilled argument, its fields separated by '|', the way a
// document line hands one over.
std::function<void()> PlancheFicheArticle(TxVue* vue, const char* code)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    auto* f = new TxVueFicheArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    Remplir(vue, f);
    const int32_t id = code ? Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"),
                                                          {QString::fromLatin1(code)}, 0)
                            : 0;
    f->Ouvrir(id > 0 ? QString::number(id)
                     : QStringLiteral("NOUVEAU:NATURE=PIECE|CODE=FILTRE-HUILE|LIB=Filtre à huile 308|PU=12.5|TVA=N20"));
    return {};
}
std::function<void()> PlancheNouvellePiece(TxVue* vue, bool) { return PlancheFicheArticle(vue, nullptr); }

// A new tyre on its technical page, its size typed compact and put in shape.
std::function<void()> PlanchePneu(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    auto* f = new TxVueFicheArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QStringLiteral("NOUVEAU:NATURE=PNEU|CODE=205-55-16-V|LIB=Pneu été 205/55 R16 91V|PU=89.9|TVA=N20"));
    // The digits read as 205, 55 and 16, the size given in the label. The field is found by its
    // object name, so renaming it in the form would break this line.
    f->findChild<TZov_Champ*>(QStringLiteral("PneuDimension"))->SetTexte(QStringLiteral("2055516"));
    // No focus moves on a sheet, so the step normally taken on leaving the field is called by
    // hand.
    f->DimensionPneuSortie();
    f->Sections()->Activer(QStringLiteral("PNEU"));
    return {};
}

// A composed article on its components page, three parts in it.
std::function<void()> PlancheCompose(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    TxArticle kit = TxArticles::Nouveau(QStringLiteral("COMPOSE"));
    kit.Code = QStringLiteral("KIT-FREIN-308");
    kit.Libelle = QStringLiteral("Kit freinage avant 308");
    int i = 0;
    for (const char* code : {"PLAQ-AV-308", "DISQ-AV-308", "HUILE-5W30"}) {
        TxComposanteArticle c;
        // The components are looked up by code among the articles seeded by Ouvrir; the kit stores
        // their ids, not their codes.
        c.IdComposant = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"),
                                                   {QString::fromLatin1(code)}, 0);
        // The counter is raised before the comparison, so the pads and the discs get 1 and the
        // third, the oil can, gets 0.5, which shows a fractional quantity.
        c.Quantite = ++i == 3 ? 0.5 : 1;
        c.Imprimer = true;
        kit.Composantes << c;
    }
    const int32_t id = TxArticles::Enregistrer(kit);
    auto* f = new TxVueFicheArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    return {};
}
// The supplier dialog on a stored line, and the packaging dialog on a new one.
std::function<void()> PlancheDialogueFournisseur(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    // This line exists in memory alone: nothing is written, and IdTiers 1 is not looked up here.
    // The fixed date keeps the sheet the same from one run to the next.
    TxFournisseurArticle f;
    f.IdTiers = 1;
    f.CodeTiers = QStringLiteral("AUTODIS");
    f.NomTiers = QStringLiteral("Autodistribution Rhône");
    f.Reference = QStringLiteral("FH-308-2");
    f.PrixAchat = Monnaie::DepuisDouble(6.85);
    f.Devise = QStringLiteral("EUR");
    f.DatePrixAchat = DateHeure::Depuis(2026, 11, 3);
    f.UniteAchat = QStringLiteral("U");
    f.EquivStockageAchat = 1;
    f.DelaiLivraison = 2;
    f.MiniCommande = 10;
    f.Principal = f.Actif = true;
    // The line is passed twice, as the one being edited and as the sole item of the list of lines.
    etat->Fournisseur = std::make_unique<TxDialogueFournisseurArticle>(f, QVector<TxFournisseurArticle>{f});
    Poser(vue, etat->Fournisseur->Fenetre(), 12, 12);
    return {};
}

std::function<void()> PlancheDialogueColis(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    Connexion().Executer(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, UNITE_MESURE, QUANTITE, TARE, ACTIF) "
                                        "VALUES ('CARTON12', 'Carton de 12', 'U', 12, 0.35, TRUE)"));
    // The carton was inserted by direct SQL. Without this call a list read earlier would lack it,
    // and choosing it below by its code would find nothing.
    TxReferences::Vider();
    TxConditionnementArticle c;
    c.Quantite = 1;
    etat->Colis = std::make_unique<TxDialogueConditionnementArticle>(c, 0, QVector<TxConditionnementArticle>{});
    TZov_ListeDeroulante* l = etat->Colis->Fenetre()->findChild<TZov_ListeDeroulante*>(QStringLiteral("Colis"));
    // Chosen after the dialog is built, on its own list, so that the dialog reacts as to a user's
    // choice. The line it received was blank but for the quantity 1.
    l->ChoisirCode(QStringLiteral("CARTON12"));
    Poser(vue, etat->Colis->Fenetre(), 12, 12);
    return {};
}

// Two price types, the professional one by quantity with three tiers.
TxVueFicheArticle* FicheTarifee(TxVue* vue)
{
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES "
                                        "('PUBLIC', 'Prix public', 1, TRUE) MATCHING (CODE)"));
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES "
                                        "('PRO', 'Prix professionnels', 2, TRUE) MATCHING (CODE)"));
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES "
                                        "('COMPTOIR', 'Comptoir TTC', 3, TRUE, TRUE) MATCHING (CODE)"));
    TxReferences::Vider();
    const int32_t id =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'PLAQ-AV-308'"), {}, 0);
    // The coefficient fits the seeded prices: 21.3 bought, times 2.2770, gives 48.50, the sale
    // price of the pads.
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET CODE_TVA = 'N20', COEFFICIENT = 2.2770 WHERE ID_ARTICLE = ?"), {id});
    TxLigneTarif l;
    // Vider brings the line to its blank state, so it must come before the fields are set, or it
    // would wipe them.
    l.Vider();
    l.IdArticle = id;
    l.TypeTarif = QStringLiteral("PRO");
    l.Regles.Mode = QStringLiteral("NET_QTE");
    l.Regles.Prix = Monnaie::DepuisDouble(42);
    // Three bounds in rising order with falling prices. The first tier repeats the line's own
    // price, 42.
    for (const auto& [borne, prix] : {std::pair{4.0, 42.0}, std::pair{10.0, 39.5}, std::pair{50.0, 36.0}})
        l.Regles.Paliers.push_back({borne, Monnaie::DepuisDouble(prix)});
    TxTarifs::Enregistrer(l);
    auto* f = new TxVueFicheArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    QString m;
    // Typed after the form is opened and not saved, with a decimal comma as a user would enter it.
    // The form is thus shown with a price row being changed.
    f->TarifsEcrire(0, 2, QStringLiteral("2,5"), m);
    f->Sections()->Activer(QStringLiteral("TARIFS"));
    f->findChild<TZov_Tableau*>(QStringLiteral("Tarifs"))->AllerA(1, 0, false);
    return f;
}

std::function<void()> PlancheTarifsFiche(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    FicheTarifee(vue);
    return {};
}

// The T-shirt declined in sizes and colours: combination prices, or barcodes.
std::function<void()> PlancheGammesFiche(TxVue* vue, bool codesBarres)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES "
                                        "('PUBLIC', 'Prix public', 1, TRUE) MATCHING (CODE)"));
    // The type must be changed before the form is opened, since the form reads the article from
    // the base. The tax rate is set in the same update.
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET TYPE_ARTICLE = 'GAMME', CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"),
                         {etat->Article});
    TxReferences::Vider();
    auto* f = new TxVueFicheArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(etat->Article));
    QString m;
    // Three combinations get a price of their own; the other cells keep what the form gives them.
    f->MatriceEcrire(1, 2, QStringLiteral("16,5"), m);
    f->MatriceEcrire(2, 2, QStringLiteral("17"), m);
    f->MatriceEcrire(2, 4, QStringLiteral("17"), m);
    f->Sections()->Activer(QStringLiteral("GAMMES"));
    if (codesBarres) {
        // The display is switched to barcodes before they are generated, so the matrix on view is
        // the one being filled.
        f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Affichage"))->ChoisirCode(QStringLiteral("CB"));
        f->GenererCodesBarres();
    } else {
        f->findChild<TZov_Tableau*>(QStringLiteral("Matrice"))->AllerA(1, 2, false);
        // The margin label is refreshed by hand for the cell just selected, the one priced at 16,5
        // above. Keep both pairs of coordinates equal.
        f->MajEtiMarge(1, 2, nullptr);
    }
    return {};
}
std::function<void()> PlancheGammesPrix(TxVue* vue, bool) { return PlancheGammesFiche(vue, false); }
std::function<void()> PlancheGammesCodesBarres(TxVue* vue, bool) { return PlancheGammesFiche(vue, true); }

std::function<void()> PlanchePaliers(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    TxReglesTarif r;
    r.Vider();
    r.Mode = QStringLiteral("NET_QTE");
    // The last price, 20, is below the 21.3 passed to the grid on the next statement, while 42 and
    // 39.5 are above it, so the sheet shows both situations.
    for (const auto& [borne, prix] : {std::pair{4.0, 42.0}, std::pair{10.0, 39.5}, std::pair{50.0, 20.0}})
        r.Paliers.push_back({borne, Monnaie::DepuisDouble(prix)});
    etat->Grille = std::make_unique<TxGrilleTarif>(r, Monnaie::DepuisDouble(21.3), false, 20,
                                                   QStringLiteral("Grille du tarif Prix professionnels"));
    Poser(vue, etat->Grille->Fenetre(), 12, 12);
    return {};
}

// Two exceptions of the brake pads: a customer's net price, a tier grid for all.
int32_t ExceptionsPlaquettes(int32_t& client)
{
    const int32_t id =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'PLAQ-AV-308'"), {}, 0);
    // Takes the first active customer of the model if there is one. Otherwise one is created with
    // its address in a single transaction, so that a failure cannot leave a customer without an
    // address.
    client = Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_TIERS FROM V_CLIENTS WHERE ACTIF ORDER BY CODE"), {}, 0);
    if (client <= 0)
        Connexion().DansTransaction([&] {
            client = int32_t(Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('GARAGE-DURAND', 'CLIENT') RETURNING ID_TIERS"), {},
                0));
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) "
                                                "VALUES (?, 'Garage Durand', 'Lyon', TRUE)"),
                                 {client});
        });
    TxExceptionTarif e;
    e.Vider();
    e.IdArticle = id;
    e.IdTiers = client;
    e.Regles.Prix = Monnaie::DepuisDouble(39.9);
    e.DateDebut = DateHeure::Depuis(2026, 1, 1);
    e.DateFin = DateHeure::Depuis(2026, 12, 31);
    TxTarifs::EnregistrerException(e);
    TxExceptionTarif t;
    // The blank state first, then a rule that differs from the other in every respect: no
    // customer, the scope TOUS, no fixed price but the coefficient 2.2770, and discounts of 5, 8
    // and 12 by quantity.
    t.Vider();
    t.IdArticle = id;
    t.Portee = QStringLiteral("TOUS");
    t.Regles.Mode = QStringLiteral("REMISE_QTE");
    t.Regles.PrixFixe = false;
    t.Regles.Coefficient = 2.2770;
    for (const auto& [borne, remise] : {std::pair{10.0, 5.0}, std::pair{50.0, 8.0}, std::pair{100.0, 12.0}})
        t.Regles.Paliers.push_back({borne, Monnaie::DepuisDouble(remise)});
    TxTarifs::EnregistrerException(t);
    return id;
}

std::function<void()> PlancheException(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    int32_t client = 0;
    const int32_t id = ExceptionsPlaquettes(client);
    // value(0) gives a default exception if the list is empty, where an index would fail.
    TxExceptionTarif e = TxTarifs::ExceptionsArticle(id, true).value(0);
    etat->Exception = std::make_unique<TxFicheException>(e, id, QStringLiteral("PLAQ-AV-308 - Plaquettes de frein avant 308"),
                                                         QStringLiteral("FREIN"), QVector<TxCombinaisonGamme>{},
                                                         Monnaie::DepuisDouble(21.3), 20);
    Poser(vue, etat->Exception->Fenetre(), 12, 12);
    return {};
}

std::function<void()> PlancheExceptions(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    int32_t client = 0;
    const int32_t id = ExceptionsPlaquettes(client);
    etat->Exceptions = std::make_unique<TxListeExceptions>(id, QStringLiteral("PLAQ-AV-308 - Plaquettes de frein avant 308"),
                                                           QString(), QVector<TxCombinaisonGamme>{},
                                                           Monnaie::DepuisDouble(21.3), 20, false);
    etat->Exceptions->Tableau()->AllerA(0, 0, false);
    Poser(vue, etat->Exceptions->Fenetre(), 12, 12);
    return {};
}

// The price exceptions opened from a customer, with the price check answered.
std::function<void()> PlancheTarifsRemises(TxVue* vue, bool)
{
    TxEtatCatalogue* etat = Ouvrir(vue);
    if (!etat->Dossier)
        return {};
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    int32_t client = 0;
    const int32_t id = ExceptionsPlaquettes(client);
    // The customer is passed through a static member and not as an argument, so it must be set
    // before the view is created and activated.
    TxVueTarifsRemises::IdClientEnAttente = client;
    auto* v = new TxVueTarifsRemises(vue);
    v->SetCle(QStringLiteral("CATALOGUE.TARIFS"));
    v->PoserArticle(v->LsPrixArticle(), id);
    Remplir(vue, v);
    // The price is asked for after the activation and not before, because activation is what
    // prepares the view. The article was put in the price check while the sheet was built.
    return [v] {
        v->Activer();
        v->CalculerPrix();
    };
}

// A raise of 5 % prepared on the base prices, one line retouched lower.
std::function<void()> PlancheMajTarifs(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    auto* v = new TxVueMajTarifs(vue);
    v->SetCle(QStringLiteral("CATALOGUE.MAJ_TARIFS"));
    Remplir(vue, v);
    return [v] {
        v->Activer();
        // The percentage is set before the preparation, which creates the lines. The wiper blades
        // at 19.90 would go to 20.895 before rounding; the typed 18,90 is lower even than the old
        // price and stands out in the table.
        v->NbValeur()->SetValeur(5);
        v->ClicPreparer();
        // The line is found by its code, as its position depends on how the view sorts. Without
        // the preparation above, there would be no line to find.
        for (int i = 0; i < v->Lignes().size(); ++i)
            if (v->Lignes()[i].Code == QLatin1String("ESSUIE")) {
                QString m;
                v->EcrireNouveau(i, QStringLiteral("18,90"), m);
            }
    };
}

// A part valued by lot, held in two depots, the second one by two lots.
std::function<void()> PlancheDepots(TxVue* vue, bool)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    // Turned on before the form is built, so that the form opens with several depots allowed.
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('CARRO', 'Atelier carrosserie', TRUE)"));
    const int32_t id =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'HUILE-5W30'"), {}, 0);
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET VALORISATION = 'LOT' WHERE ID_ARTICLE = ?"), {id});
    // The main depot comes from the model and CARRO from the insert above; both ids are needed by
    // the stock, lot and location rows that follow.
    const int32_t principal = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
    const int32_t carro = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'CARRO'"), {}, 0);
    Connexion().Executer(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE, RELIQUAT_CLIENT, "
                                        "STOCK_MINIMUM, STOCK_MAXIMUM) VALUES (?, ?, 14, 2, 6, 24)"),
                         {id, principal});
    Connexion().Executer(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) VALUES (?, ?, 5)"), {id, carro});
    // One lot in the main depot, 9 left of 12, and one in CARRO below, 5 left of 6. They have
    // different expiry dates and purchase prices, so the two rows can be told apart on the lots
    // sheet.
    Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_LOTS (ID_ARTICLE, ID_DEPOT, NUMERO_LOT, QUANTITE_ENTREE, "
                                        "QUANTITE_RESTANTE, DATE_PEREMPTION, PRIX_ACHAT) VALUES (?, ?, 'L2609-114', 12, 9, "
                                        "DATE '2027-09-30', 18.2)"),
                         {id, principal});
    Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_LOTS (ID_ARTICLE, ID_DEPOT, NUMERO_LOT, QUANTITE_ENTREE, "
                                        "QUANTITE_RESTANTE, DATE_PEREMPTION, PRIX_ACHAT) VALUES (?, ?, 'L2611-020', 6, 5, "
                                        "DATE '2028-01-31', 17.95)"),
                         {id, carro});
    Connexion().Executer(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE) VALUES (?, 'B-02', 'Baie 2, huiles')"),
                         {principal});
    // The SELECT supplies the location's id from its code, which spares reading it back after the
    // insert.
    Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_EMPLACEMENTS (ID_ARTICLE, ID_EMPLACEMENT) SELECT ?, "
                                        "ID_EMPLACEMENT FROM EMPLACEMENTS WHERE CODE = 'B-02'"),
                         {id});
    auto* f = new TxVueFicheArticle(vue);
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    f->Sections()->Activer(QStringLiteral("DEPOTS"));
    return {};
}

std::function<void()> PlancheLots(TxVue* vue, bool v)
{
    // Reuses the whole depots sheet, data included, then moves to another section. Without a base
    // no form has been made, findChild gives null and the sheet stays blank.
    PlancheDepots(vue, v);
    if (auto* f = vue->findChild<TxVueFicheArticle*>())
        f->Sections()->Activer(QStringLiteral("SUIVI"));
    return {};
}

std::function<void()> PlancheMainOeuvreFiche(TxVue* vue, bool) { return PlancheFicheArticle(vue, "MO-MECA"); }

// Two paint prices, one carried by a vehicle and one deactivated, and three tiers.
void Peintures()
{
    // Stores one price and returns its id. The handling time and the hourly rate are the same for
    // both prices; the other fields come from the arguments.
    auto tarif = [](const char* code, const char* libelle, double ingredient, double supplement, bool actif) {
        TxTarifPeinture t = TxTarifsPeinture::Nouveau();
        t.Code = QString::fromLatin1(code);
        t.Libelle = QString::fromUtf8(libelle);
        t.Ingredient = Monnaie::DepuisDouble(ingredient);
        t.Supplement = supplement;
        t.PriseEnCharge = 0.5;
        t.TarifHoraire = Monnaie::DepuisDouble(58);
        t.Actif = actif;
        return TxTarifsPeinture::Enregistrer(t);
    };
    const int32_t gris = tarif("LY7C", "Gris graphite métallisé", 32.5, 10, true);
    tarif("KAD", "Rouge Lucifer nacré", 41, 15, false);
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("AB-123-CD");
    // Ties the vehicle to the grey, whose id had to be kept for this; the red, inactive, has no
    // vehicle. The list thus shows a price in use beside one that is not.
    v.IdTarifPeinture = gris;
    TxVehicules::Enregistrer(v);
    // Thresholds in hours with their rate, the last one at a half hour to show a decimal.
    // PlancheFichePalier looks for the tier at 15, so that rate must stay in this list.
    for (const auto& [heures, taux] : {std::pair{4.0, 5.0}, std::pair{10.0, 15.0}, std::pair{20.5, 25.0}}) {
        TxAbattementPeinture a = TxAbattementsPeinture::Nouveau();
        a.HeuresMin = heures;
        a.Taux = taux;
        TxAbattementsPeinture::Enregistrer(a);
    }
}

template <class V>
std::function<void()> PlanchePeinture(TxVue* vue, const char* cle)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Peintures();
    auto* v = new V(vue);
    v->SetCle(QString::fromLatin1(cle));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// The argument table holds a full query that returns one id, not a table's name. It runs after
// Peintures, whose rows it looks for.
template <class F>
std::function<void()> PlancheFichePeinture(TxVue* vue, const char* cle, const char* table)
{
    if (!Ouvrir(vue)->Dossier)
        return {};
    Peintures();
    const int32_t id = Connexion().ScalaireEntier(QString::fromLatin1(table), {}, 0);
    auto* f = new F(vue);
    f->SetCle(QString::fromLatin1(cle));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    return {};
}

std::function<void()> PlancheTarifs(TxVue* vue, bool) { return PlanchePeinture<TxVueTarifsPeinture>(vue, "VEHICULES.PEINTURE"); }
std::function<void()> PlancheAbattements(TxVue* vue, bool)
{
    return PlanchePeinture<TxVueAbattementsPeinture>(vue, "VEHICULES.ABATTEMENTS");
}
std::function<void()> PlancheFicheTarif(TxVue* vue, bool)
{
    return PlancheFichePeinture<TxVueFicheTarifPeinture>(vue, "VEHICULES.PEINTURE.FICHE",
                                                         "SELECT ID_TARIF_PEINTURE FROM TARIFS_PEINTURE WHERE CODE = 'LY7C'");
}
std::function<void()> PlancheFichePalier(TxVue* vue, bool)
{
    // MIN brings the result down to a single id, even if the model already had a tier at the same
    // rate.
    return PlancheFichePeinture<TxVueFicheAbattementPeinture>(vue, "VEHICULES.ABATTEMENTS.FICHE",
                                                              "SELECT MIN(ID_ABATTEMENT) FROM ABATTEMENTS_PEINTURE WHERE TAUX = 15");
}

// Registers the sheets while the program's static data is initialised, with no call from
// elsewhere. The && chain goes on only while each registration returns true, so a refusal would
// also drop the sheets after it. Each size must leave room for its content: sheets with a dialog
// count the offset of 12 given to Poser.
const bool Inscrites = InscrirePlanche(QStringLiteral("peinture-tarifs"), QSize(1200, 300), PlancheTarifs)
    && InscrirePlanche(QStringLiteral("peinture-abattements"), QSize(700, 300), PlancheAbattements)
    && InscrirePlanche(QStringLiteral("peinture-fiche-tarif"), QSize(760, 440), PlancheFicheTarif)
    && InscrirePlanche(QStringLiteral("peinture-fiche-palier"), QSize(760, 380), PlancheFichePalier)
    && InscrirePlanche(QStringLiteral("catalogue-pieces"), QSize(1200, 480), PlanchePieces)
    && InscrirePlanche(QStringLiteral("catalogue-main-oeuvre"), QSize(1200, 360), PlancheMainOeuvre)
    && InscrirePlanche(QStringLiteral("catalogue-selecteur"), QSize(1000, 560), PlancheSelecteur)
    && InscrirePlanche(QStringLiteral("catalogue-gamme"), QSize(940, 600), PlancheFicheGamme)
    && InscrirePlanche(QStringLiteral("catalogue-quantites"), QSize(850, 450), PlancheQuantites)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-piece"), QSize(860, 800), PlancheNouvellePiece)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-main-oeuvre"), QSize(860, 800), PlancheMainOeuvreFiche)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-pneu"), QSize(860, 800), PlanchePneu)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-compose"), QSize(860, 800), PlancheCompose)
    && InscrirePlanche(QStringLiteral("catalogue-dialogue-fournisseur"), QSize(650, 450), PlancheDialogueFournisseur)
    && InscrirePlanche(QStringLiteral("catalogue-dialogue-conditionnement"), QSize(590, 360), PlancheDialogueColis)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-tarifs"), QSize(860, 800), PlancheTarifsFiche)
    && InscrirePlanche(QStringLiteral("catalogue-dialogue-paliers"), QSize(790, 510), PlanchePaliers)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-gammes"), QSize(860, 800), PlancheGammesPrix)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-codes-barres"), QSize(860, 800), PlancheGammesCodesBarres)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-depots"), QSize(860, 800), PlancheDepots)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-lots"), QSize(860, 800), PlancheLots)
    && InscrirePlanche(QStringLiteral("catalogue-dialogue-exception"), QSize(804, 540), PlancheException)
    && InscrirePlanche(QStringLiteral("catalogue-liste-exceptions"), QSize(1004, 564), PlancheExceptions)
    && InscrirePlanche(QStringLiteral("catalogue-tarifs-remises"), QSize(1280, 420), PlancheTarifsRemises)
    && InscrirePlanche(QStringLiteral("catalogue-maj-tarifs"), QSize(1280, 560), PlancheMajTarifs)
    && InscrirePlanche(QStringLiteral("catalogue-arrondis"), QSize(900, 300), PlancheArrondis)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-arrondi"), QSize(680, 470), PlancheFicheArrondi)
    && InscrirePlanche(QStringLiteral("catalogue-unites"), QSize(1100, 360), PlancheUnites)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-unite"), QSize(620, 400), PlancheFicheUnite)
    && InscrirePlanche(QStringLiteral("catalogue-conditionnements"), QSize(1000, 300), PlancheConditionnements)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-conditionnement"), QSize(660, 370), PlancheFicheConditionnement)
    && InscrirePlanche(QStringLiteral("catalogue-ateliers"), QSize(800, 300), PlancheAteliers)
    && InscrirePlanche(QStringLiteral("catalogue-fiche-atelier"), QSize(720, 250), PlancheFicheAtelier);

} // namespace galerie_planche_catalogue

} // namespace zov::test
