// Sheets of the stock screens in the gallery, on a scratch copy of the model
// with two articles in stock: the movements list, the list waiting to be
// narrowed, and an exit being typed on the stock document form; the depots,
// storage locations and reasons, today's situation and a past evening, the
// replenishment list and the ordering dialog in its two modes.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "screens/21-stock/Fabrications.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/ImportComptage.h"
#include "screens/21-stock/Inventaires.h"
#include "data/catalogue/Inventaires.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Lots.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/CommanderFournisseurs.h"
#include "screens/21-stock/Reappro.h"
#include "screens/21-stock/ReferencesStock.h"
#include "screens/21-stock/SituationStock.h"
#include "screens/21-stock/data/Fabrication.h"
#include "ui/forms/AttenteEnregistrement.h"
#include "ui/forms/Tableau.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Colonnes.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_stock {

// Each sheet fills the view it is given with a real screen or dialogue, set on fixed data so that
// the picture can be repeated. Most sheets start from Ouvrir, which copies a model database into a
// temporary folder and seeds it; OuvrirFabrication and OuvrirReferences add their own rows on top,
// while the lots, columns and count file sheets work without that dossier. A sheet returns an
// empty function, or one that activates its list view later. The connection, the session and the
// reference cache are shared by the whole program, so a single dossier can be open at a time, and
// this object, a child of the view, closes it when the view goes. The constant at the end
// registers the sheets by name and size.
class TxEtatStock : public QObject {
public:
    using QObject::QObject;
    // Runs when the view deletes its children. The body finishes before the Dossier member is
    // destroyed, so the database is closed before its temporary folder is deleted. The connection
    // is closed only when Dossier is set: a failed Ouvrir may have found a connection opened by
    // somebody else, and that one is not ours to close.
    ~TxEtatStock() override
    {
        Session().Fermer();
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    // Set only once the scratch database is open, so it doubles as the success flag that callers
    // of Ouvrir test before building a screen.
    std::unique_ptr<QTemporaryDir> Dossier;
};

// Returns the id of the saved article, which the callers use for document lines and later updates.
// Labels carry accents, hence the UTF-8 conversion.
int32_t Article(const char* code, const char* libelle)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QString::fromUtf8(code);
    a.Libelle = QString::fromUtf8(libelle);
    const int32_t id = TxArticles::Enregistrer(a);
    // Stock tracking and the last purchase price are set by plain SQL after the save, since the
    // update needs the id that Enregistrer returns.
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, DERNIER_PRIX_ACHAT = 12 WHERE ID_ARTICLE = ?"),
                         {id});
    return id;
}

// A scratch dossier: one depot, two articles brought in, one exit validated.
TxEtatStock* Ouvrir(TxVue* vue, bool limite)
{
    // Owned by the view from the start and returned even on failure, so callers never delete it
    // and never get null; they look at Dossier instead.
    auto* etat = new TxEtatStock(vue);
    // The environment variable wins; without it, the model is expected beside the executable.
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/STOCK.FDB");
    // The tests run left to right, so nothing is copied when a connection is already open or the
    // model is absent. On failure the local folder is removed on return and the state object keeps
    // an empty Dossier.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : écrans du stock sans dossier\n", modele.toUtf8().constData());
        return etat;
    }
    // QFile::copy carries the permissions of the source over to the copy. A read-only model would
    // give a scratch database that the seeding below could not write to.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // Ownership of the folder moves only after the connection has opened; from here on the
    // destructor closes the connection.
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    ConnecterPatron();
    // The VAT rate is matched on its code, so it does not matter whether the model already holds
    // N20. The depot is a plain insert and counts on the model having no ATELIER.
    Connexion().DansTransaction([] {
        Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normale', 20, TRUE, TRUE) "
                           "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('ATELIER', 'Atelier', TRUE)"));
    });
    // Ids are assigned by the database, so the depot is found again by its code before being made
    // the main one.
    const int32_t depot = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ATELIER'"), {}, 0);
    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {depot});
    const int32_t plaq = Article("PLAQ-AV-308", "Plaquettes de frein avant 308");
    const int32_t huile = Article("HUILE-5W30", "Bidon d'huile moteur 5W30 5 L");
    // One entry document brings in 12 brake pads and 30 cans of oil, both at a unit price of 12.
    // It has to be validated before the exit below, which draws on the oil.
    TxPieceStock e = TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
    for (const auto& [id, q] : {std::pair{plaq, 12.0}, std::pair{huile, 30.0}}) {
        TxLignePiece l = TxPiecesStock::NouvelleLigne(id);
        l.Quantite = q;
        l.PrixUnitaire = Monnaie(12);
        e.Lignes << l;
    }
    TxPiecesStock::Valider(e, false);
    TxPieceStock s = TxPiecesStock::Nouvelle(QStringLiteral("SORSTK"));
    TxLignePiece l = TxPiecesStock::NouvelleLigne(huile);
    l.Quantite = 4;
    s.Lignes << l;
    // The exit of 4 cans is validated, then cancelled at once with a reason, which puts a
    // cancelled document among the movements. Annuler works from the id returned here.
    const int64_t sortie = TxPiecesStock::Valider(s, false);
    TxPiecesStock::Annuler(sortie, QStringLiteral("Saisie en double"));
    // The two entry lines and the exit already make more than one movement, so a limit of 1 is
    // sure to be exceeded. The preference is written before PlancheListe creates its view.
    if (limite)
        TxPreferences::Ecrire(QStringLiteral("STOCK.MOUVEMENTS.LIMITE"), QStringLiteral("1"));
    // Much of the seeding went through plain SQL, so references cached earlier are dropped before
    // a screen can read them.
    TxReferences::Vider();
    return etat;
}

// Gives the view its layout and makes the widget fill it edge to edge. A widget holds a single
// layout, so this is called once per view.
void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

// Common body of the two movement list sheets. The returned function keeps a bare pointer to the
// list, which belongs to the view, so it must not be called after the view is gone.
std::function<void()> PlancheListe(TxVue* vue, bool limite)
{
    if (!Ouvrir(vue, limite)->Dossier)
        return {};
    auto* v = new TxVueMouvements(vue);
    v->SetCle(QStringLiteral("STOCKS.MOUVEMENTS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// The sheet functions share the signature that registration expects; the unnamed bool is ignored,
// and the choice between the two lists is fixed here.
std::function<void()> PlancheMouvements(TxVue* vue, bool) { return PlancheListe(vue, false); }
std::function<void()> PlancheAttente(TxVue* vue, bool) { return PlancheListe(vue, true); }

std::function<void()> PlancheDocument(TxVue* vue, bool)
{
    if (!Ouvrir(vue, false)->Dossier)
        return {};
    auto* f = new TxVueFichePieceStock(vue);
    f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    Remplir(vue, f);
    // The form opens either on a new document, asked for as TYPE: followed by the type code, or on
    // an existing one given by its id, as PlancheDocumentRetrouve does.
    f->Ouvrir(QStringLiteral("TYPE:SORSTK"));
    QString m;
    // Columns are looked up by code rather than by position, so the sheet does not depend on their
    // order. The article is typed before its quantity, and the second line gets no typed quantity.
    // The exit is left unsaved, and the message in m is not read.
    f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("PLAQ-AV-308"), m);
    f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("2"), m);
    f->EcrireCellule(1, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE-5W30"), m);
    return {};
}

// A validation whose answer was lost, found landed at the server's return:
// the document read again, the strip saying so.
std::function<void()> PlancheDocumentRetrouve(TxVue* vue, bool)
{
    if (!Ouvrir(vue, false)->Dossier)
        return {};
    // The highest id still in the VALIDE state, that is the latest document that stands; 0 when
    // there is none.
    const int64_t id = Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_PIECE) FROM PIECES_STOCK WHERE ETAT = 'VALIDE'"), {}, 0);
    auto* f = new TxVueFichePieceStock(vue);
    f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    // Comes after Ouvrir because the text quotes the number of the document that the form has just
    // loaded.
    f->MontrerIssueEnregistrement(
        TxRechercheEnregistrement::TexteRetour(true, TxObjet::Le(QStringLiteral("document de stock")).Suivi(f->Piece().Numero), false), false);
    return {};
}

// The manufacturing sheets: a service kit made of the oil and a filter
// followed by batch; one order planned, one slip made from another.
struct TxAtelierFabrication {
    // Stays 0 when the scratch dossier could not be opened; the sheets test this instead of
    // Dossier.
    int32_t Kit = 0;
    // Id of the validated slip, opened by the VALIDE sheet.
    int64_t Bon = 0;
};

// Adds to the base dossier, in order, the filter and the kit, the kit's components, a batch of
// filters, then the orders and the slip. Each step uses ids or stock left by the ones before it.
TxAtelierFabrication OuvrirFabrication(TxVue* vue)
{
    TxAtelierFabrication r;
    if (!Ouvrir(vue, false)->Dossier)
        return r;
    // Makes sure the article type exists before the kit is switched to it below; matching on the
    // code leaves a single row if the model already has it.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES "
                                            "('NOMENCLATURE', 'Nomenclature', 'NOMENCLATURE') MATCHING (CODE)"));
    });
    const int32_t huile = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'HUILE-5W30'"), {}, 0);
    const int32_t filtre = Article("FILTRE-HU716", "Filtre à huile HU 716");
    r.Kit = Article("KIT-VIDANGE", "Kit vidange 308 1.6 HDi");
    Connexion().DansTransaction([&] {
        // The filter is switched to batch valuation before its first entry, because that entry
        // already carries a batch number.
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET VALORISATION = 'LOT' WHERE ID_ARTICLE = ?"), {filtre});
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET TYPE_ARTICLE = 'NOMENCLATURE', FABRICATION_PREALABLE = TRUE "
                                            "WHERE ID_ARTICLE = ?"),
                             {r.Kit});
        // The kit takes one can of oil in position 1 and one filter in position 2. The slip
        // further down reaches the filter as Besoins[1], so changing these positions means
        // changing that index too.
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) "
                                            "VALUES (?, ?, 1, 1)"),
                             {r.Kit, huile});
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) "
                                            "VALUES (?, ?, 2, 1)"),
                             {r.Kit, filtre});
    });
    TxPieceStock e = TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
    TxLignePiece l = TxPiecesStock::NouvelleLigne(filtre);
    l.Quantite = 20;
    l.PrixUnitaire = Monnaie(7);
    // The batch split must add up to the line: a single batch of 20 for a line of 20.
    TxVentilation v;
    v.NumeroLot = QStringLiteral("F2503");
    v.Quantite = 20;
    l.Ventilation = {v};
    e.Lignes << l;
    TxPiecesStock::Valider(e, false);
    // The batch row comes from validating the entry, so its id can only be read afterwards.
    const int64_t lot = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_LOT FROM ARTICLES_LOTS WHERE NUMERO_LOT = 'F2503'"), {});
    // Two orders are needed: the first, for 4 kits, stays planned, while the second, for 3, is
    // turned into a slip. The list then shows both situations.
    TxPieceFabrication o = TxFabrication::Nouvelle(QStringLiteral("ORDFAB"));
    o.Lignes << TxFabrication::NouvelleLigne(r.Kit, 4);
    TxFabrication::Valider(o);
    TxPieceFabrication o2 = TxFabrication::Nouvelle(QStringLiteral("ORDFAB"));
    o2.Lignes << TxFabrication::NouvelleLigne(r.Kit, 3);
    TxFabrication::Valider(o2);
    // Transformer starts from the id of the order, so o2 has to be validated first.
    TxPieceFabrication b = TxFabrication::Transformer(o2.Id);
    TxVentilation pris;
    pris.IdLot = lot;
    pris.NumeroLot = QStringLiteral("F2503");
    pris.Quantite = 3;
    // Three kits at one filter each need 3 filters, all taken from batch F2503, which held 20. The
    // need at index 1 is the filter, the second component of the kit.
    b.Lignes[0].Besoins[1].Ventilation = {pris};
    r.Bon = TxFabrication::Valider(b);
    TxReferences::Vider();
    return r;
}

std::function<void()> PlancheFabrications(TxVue* vue, bool)
{
    if (!OuvrirFabrication(vue).Kit)
        return {};
    auto* v = new TxVueFabrications(vue);
    v->SetCle(QStringLiteral("STOCKS.FABRICATIONS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

// The type is either VALIDE, which opens the finished slip read from the dossier, or a document
// type code handed as it stands to the form to start a new document.
std::function<void()> PlancheFicheFabrication(TxVue* vue, const char* type)
{
    const TxAtelierFabrication a = OuvrirFabrication(vue);
    if (!a.Kit)
        return {};
    auto* f = new TxVueFicheFabrication(vue);
    f->SetCle(QStringLiteral("STOCKS.FABRICATIONS.FICHE"));
    Remplir(vue, f);
    // qstrcmp compares the characters; == on two const char pointers would compare addresses.
    if (qstrcmp(type, "VALIDE") == 0) {
        f->Ouvrir(QString::number(a.Bon));
        return {};
    }
    f->Ouvrir(QString::fromLatin1(type));
    // Takes the place of the article chooser, so that AjouterNomenclature gets the kit without
    // waiting for a user. The function captures a local by reference, so it must be removed before
    // this sheet returns.
    SurChoisirArticle = [&a](int32_t& id, const QString&, const QString&, const QString&) {
        id = a.Kit;
        return true;
    };
    f->AjouterNomenclature();
    SurChoisirArticle = nullptr;
    QString m;
    // The quantity goes to the line just added. With one can and one filter per kit, 2 kits call
    // for 2 of each.
    f->EcrireLigne(0, TxVueFicheFabrication::Colonne("QTE"), QStringLiteral("2"), m);
    f->TabBesoins()->AllerA(1, 0, false);
    return {};
}

std::function<void()> PlancheOrdre(TxVue* vue, bool) { return PlancheFicheFabrication(vue, "ORDFAB"); }
std::function<void()> PlancheBon(TxVue* vue, bool) { return PlancheFicheFabrication(vue, "BONFAB"); }
std::function<void()> PlancheBonValide(TxVue* vue, bool) { return PlancheFicheFabrication(vue, "VALIDE"); }

// A stock-taking of the scratch dossier's two articles at the given stage;
// once counted, the pads are one short.
int64_t Inventaire(const char* etape)
{
    // The stages follow on from one another: PREPARATION stops after the articles are added,
    // COMPTAGE after one of the two lines is counted, and any other value goes on to validation.
    TxInventaire inv = TxInventaires::Nouveau();
    inv.IdDepot = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ATELIER'"), {}, 0);
    inv.Description = QStringLiteral("Inventaire tournant des consommables");
    const int64_t id = TxInventaires::Enregistrer(inv);
    for (const char* code : {"PLAQ-AV-308", "HUILE-5W30"})
        TxInventaires::AjouterArticle(
            id, Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"), {QString::fromLatin1(code)}, 0));
    if (qstrcmp(etape, "PREPARATION") == 0)
        return id;
    TxInventaires::PasserEnComptage(id);
    // Read back from the database because inv was saved before the articles were added, so it has
    // neither their line ids nor their displayed stock.
    const TxInventaire lu = TxInventaires::Lire(id);
    // The count is taken from the stock shown by this very stock-taking, so the gap is one unit
    // whatever earlier ones did: a line showing 12 is counted as 11.
    TxInventaires::Compter(lu.Lignes[0].Id, lu.Lignes[0].StockAffiche - 1);
    if (qstrcmp(etape, "COMPTAGE") == 0)
        return id;
    // Counted exactly as shown, so this line has no gap, and both lines have a count when the
    // document is validated.
    TxInventaires::Compter(lu.Lignes[1].Id, lu.Lignes[1].StockAffiche);
    TxInventaires::Valider(id);
    return id;
}

std::function<void()> PlancheInventaires(TxVue* vue, bool)
{
    if (!Ouvrir(vue, false)->Dossier)
        return {};
    // Three documents give the list one validated, one cancelled and one still being counted. The
    // open one is made last, after the other two are finished.
    Inventaire("VALIDE");
    TxInventaires::Annuler(Inventaire("VALIDE"), QStringLiteral("Comptage refait"));
    Inventaire("COMPTAGE");
    TxReferences::Vider();
    auto* v = new TxVueInventaires(vue);
    v->SetCle(QStringLiteral("STOCKS.INVENTAIRES"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheFicheInventaire(TxVue* vue, const char* etape)
{
    if (!Ouvrir(vue, false)->Dossier)
        return {};
    const int64_t id = Inventaire(etape);
    TxReferences::Vider();
    auto* f = new TxVueFicheInventaire(vue);
    f->SetCle(QStringLiteral("STOCKS.INVENTAIRES.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(id));
    return {};
}

std::function<void()> PlancheInventairePreparation(TxVue* vue, bool) { return PlancheFicheInventaire(vue, "PREPARATION"); }
std::function<void()> PlancheInventaireComptage(TxVue* vue, bool) { return PlancheFicheInventaire(vue, "COMPTAGE"); }
std::function<void()> PlancheInventaireValide(TxVue* vue, bool) { return PlancheFicheInventaire(vue, "VALIDE"); }

// Keeps the dialogue's remaining parts and the temporary folder alive with the view once
// PlancheCorrespondance has returned.
class TxEtatCorrespondance : public QObject {
public:
    using QObject::QObject;
    TxDialogueCorrespondance Dialogue;
    QTemporaryDir Dossier;
};

// A filled count sheet of 12 columns, the quantity chosen far right.
std::function<void()> PlancheCorrespondance(TxVue* vue, bool)
{
    auto* etat = new TxEtatCorrespondance(vue);
    const QString chemin = etat->Dossier.filePath(QStringLiteral("Inventaire-INV-000004.csv"));
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The header has 12 columns and each row 12 fields, empty ones included; a missing semicolon
    // would shift the values under the wrong headings. Counts of 11, 30 and 19 against stocks of
    // 12, 30 and 20 give two gaps of one and one exact line.
    f.write(QStringLiteral("Référence;Désignation;Lot;N° série;Gamme;Unité;Famille;Stock informatique;Valorisation;"
                           "Dernier prix d'achat;Prix moyen;Quantité comptée\n"
                           "PLAQ-AV-308;Plaquettes de frein avant 308;;;;U;FREIN;12;CMUP;12;12;11\n"
                           "HUILE-5W30;Bidon d'huile moteur 5W30 5 L;;;;U;HUILE;30;CMUP;12;12;30\n"
                           "FILTRE-HU716;Filtre à huile HU 716;F2503;;;U;FILTRE;20;LOT;7;7;19\n")
                .toUtf8());
    // Closing writes out the buffered text; the reader below opens the file again by its path.
    f.close();
    const TxTableauFichier t = LireFichierTableau(chemin);
    TxCorrespondanceComptage c = TxInventaires::CorrespondanceProposee(t);
    etat->Dialogue = CreerDialogueCorrespondance(t, c, chemin);
    // The sheet owns the window from now on.
    QWidget* d = etat->Dialogue.Fenetre.release();
    // With Qt::Widget the dialogue stops being a window of its own and is drawn inside the view.
    // Changing the parent hides a widget, so show() has to come afterwards. The other dialogue
    // sheets follow the same steps.
    d->setParent(vue, Qt::Widget);
    d->move(vue->Echelle(12), vue->Echelle(12));
    d->show();
    etat->Dialogue.Liaison->Montrer(c.ColQuantite);
    return {};
}

// Holds the dialogue object for as long as the view lives; a local in PlancheLots would be
// destroyed on return, while its window is still to be drawn.
class TxEtatLots : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TxDialogueLots> Dialogue;
};

// Serves the four modes from hand-made batches and serial numbers, without opening a dossier.
std::function<void()> PlancheLots(TxVue* vue, TxModeLots mode)
{
    TxLignePiece l;
    l.CodeArticle = QStringLiteral("HUILE-5W30");
    l.Valorisation = mode == TxModeLots::mlSeriesEntree || mode == TxModeLots::mlSeriesSortie ? QStringLiteral("SERIE")
                                                                                             : QStringLiteral("LOT");
    // The batch exit asks for 10 so that the quantity has to be spread over several batches; the
    // other modes need only 2.
    l.Quantite = mode == TxModeLots::mlLotsSortie ? 10 : 2;
    QVector<TxLotEnStock> lots;
    QVector<TxSerieEnStock> series;
    const char* numeros[] = {"L2411", "L2502", "L2507"};
    const double restes[] = {4, 3, 8};
    // Gives batches with 4, 3 and 8 left, of which the first alone has an expiry date, and serial
    // numbers SN-0041 to SN-0043, since i + 41 follows the fixed SN-00.
    for (int i = 0; i < 3; ++i) {
        TxLotEnStock x;
        x.IdLot = i + 1;
        x.NumeroLot = QString::fromLatin1(numeros[i]);
        x.Restante = restes[i];
        if (i == 0)
            x.Peremption = DateHeure::Depuis(2027, 3, 31);
        lots << x;
        TxSerieEnStock s;
        s.IdSerie = i + 1;
        s.NumeroSerie = QStringLiteral("SN-00%1").arg(i + 41);
        series << s;
    }
    auto* etat = new TxEtatLots(vue);
    // The entry modes offer the depot's storage places.
    const QVector<TxCodeLibelle> places = {{QStringLiteral("A-01"), QStringLiteral("Allée A, niveau 1"), 1, {}},
                                           {QStringLiteral("B-03"), QStringLiteral("Bac 3"), 2, {}}};
    etat->Dialogue = std::make_unique<TxDialogueLots>(l, mode, lots, series, places);
    TxDialogueLots* d = etat->Dialogue.get();
    QString m;
    switch (mode) {
    case TxModeLots::mlLotsEntree:
        // The batch and the place are typed in lower case, while the place on offer is A-01, so
        // the sheet shows how the dialogue treats case. Column 2 is left untouched.
        d->EcrireCellule(0, 0, QStringLiteral("l2512"), m);
        d->EcrireCellule(0, 1, QStringLiteral("31/12/2027"), m);
        d->EcrireCellule(0, 3, QStringLiteral("a-01"), m);
        break;
    case TxModeLots::mlLotsSortie:
        // 4 + 3 + 3 makes the 10 asked for: the first two batches are used up and 5 of the 8
        // remain in the third.
        d->EcrireCellule(0, 3, QStringLiteral("4"), m);
        d->EcrireCellule(1, 3, QStringLiteral("3"), m);
        d->EcrireCellule(2, 3, QStringLiteral("3"), m);
        break;
    case TxModeLots::mlSeriesEntree:
        // One serial number for a quantity of 2, so the sheet shows an entry still under way.
        d->EcrireCellule(0, 0, QStringLiteral("sn-0051"), m);
        d->EcrireCellule(0, 1, QStringLiteral("B-03"), m);
        break;
    case TxModeLots::mlSeriesSortie:
        // Picks the second serial number, SN-0042; one of the two wanted is still to be chosen.
        d->EcrireCellule(1, 1, QStringLiteral("1"), m);
        break;
    }
    d->Fenetre()->setParent(vue, Qt::Widget);
    d->Fenetre()->move(vue->Echelle(12), vue->Echelle(12));
    d->Fenetre()->show();
    return {};
}

std::function<void()> PlancheLotsEntree(TxVue* vue, bool) { return PlancheLots(vue, TxModeLots::mlLotsEntree); }
std::function<void()> PlancheLotsSortie(TxVue* vue, bool) { return PlancheLots(vue, TxModeLots::mlLotsSortie); }
std::function<void()> PlancheSeriesEntree(TxVue* vue, bool) { return PlancheLots(vue, TxModeLots::mlSeriesEntree); }
std::function<void()> PlancheSeriesSortie(TxVue* vue, bool) { return PlancheLots(vue, TxModeLots::mlSeriesSortie); }

class TxEtatColonnes : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TxPiloteColonnes> Pilote;
};

// Shows the column chooser on a catalogue made up here, so neither a dossier nor a document form
// is needed.
std::function<void()> PlancheColonnes(TxVue* vue, bool)
{
    QVector<TxColonneTableau> catalogue;
    const char* cols[][2] = {{"ARTICLE", "Code article"}, {"LIBELLE", "Désignation"}, {"QTE", "Quantité"},
                             {"PRIX", "Prix unitaire"},   {"TOTAL", "Total"},         {"FOURN", "Code fournisseur"},
                             {"VENTIL", "Lots / n°"},     {"APRES", "Stock après"}};
    for (int i = 0; i < 8; ++i) {
        catalogue << ColonneTableau(QString::fromLatin1(cols[i][0]), QString::fromUtf8(cols[i][1]), 80, ceTexte);
        // The first three columns, article, label and quantity, are marked as fixed.
        catalogue.last().Fixe = i < 3;
    }
    auto* etat = new TxEtatColonnes(vue);
    // Six of the eight catalogue codes are in use; TOTAL and FOURN are left out, so the dialogue
    // has columns both in use and not. The codes must be spelled as in the catalogue.
    etat->Pilote = std::make_unique<TxPiloteColonnes>(
        catalogue, QStringList{"ARTICLE", "LIBELLE", "QTE", "PRIX", "VENTIL", "APRES"});
    TxFenetreDialogue* f = etat->Pilote->Fenetre();
    f->setParent(vue, Qt::Widget);
    f->move(vue->Echelle(12), vue->Echelle(12));
    f->show();
    return {};
}

// ----- Depots, locations, reasons, situation, replenishment ---------------------------------

// The scratch dossier and a second depot, a few thresholds, two suppliers,
// one location and a reason of the dossier.
bool OuvrirReferences(TxVue* vue)
{
    // Returns false, with nothing added, when the base dossier could not be opened; callers then
    // leave the sheet empty.
    if (!Ouvrir(vue, false)->Dossier)
        return false;
    TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    Connexion().DansTransaction([] {
        const auto x = [](const QString& sql, const QVariantList& p = {}) { Connexion().Executer(sql, p); };
        x(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, VILLE, RESPONSABLE, TELEPHONE, ACTIF) VALUES ('MAGASIN', "
                         "'Magasin de pièces', 'Villeurbanne', 'Julie Bernard', '04 78 00 11 22', TRUE)"));
        // An inactive depot, so that the depots sheet has both kinds in its data.
        x(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, VILLE, ACTIF) VALUES ('ANCIEN', 'Ancien hangar', 'Bron', FALSE)"));
        x(QStringLiteral("UPDATE DEPOTS SET VILLE = 'Lyon', RESPONSABLE = 'Camille Martin' WHERE CODE = 'ATELIER'"));
        // The depot id is found by code inside the insert. A code that matches no depot would
        // insert nothing and raise no error, so these codes must follow the depots above.
        x(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE, ACTIF) SELECT ID_DEPOT, 'A-01', 'Allée A, niveau 1', "
                         "TRUE FROM DEPOTS WHERE CODE = 'ATELIER'"));
        x(QStringLiteral("INSERT INTO EMPLACEMENTS (ID_DEPOT, CODE, LIBELLE, ACTIF) SELECT ID_DEPOT, 'B-03', 'Bac 3', TRUE FROM "
                         "DEPOTS WHERE CODE = 'MAGASIN'"));
        // The doubled quote is SQL's way of writing one apostrophe inside a text. Matching on the
        // code allows for a model that already has this reason.
        x(QStringLiteral("UPDATE OR INSERT INTO MOTIFS_MOUVEMENT (CODE, LIBELLE, SENS_AUTORISE, SYSTEME, ACTIF) VALUES ('CASSE', "
                         "'Casse à l''atelier', -1, FALSE, TRUE) MATCHING (CODE)"));
        // The thresholds are chosen against the stock entered by Ouvrir: 12 pads are 8 below a
        // minimum of 20, while 30 cans of oil lie between 6 and 40.
        x(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 20 WHERE CODE = 'PLAQ-AV-308'"));
        x(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 6, STOCK_MAXIMUM = 40, VALORISATION = 'DERPA' WHERE CODE = "
                         "'HUILE-5W30'"));
        // The TIERS row goes in first because the address and the supplier rows look up its id by
        // code.
        for (const auto& [code, nom] : {std::pair{"FREINEX", "Freinex distribution"}, std::pair{"LUBRA", "Lubra Lyon"}}) {
            x(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, ACTIF) VALUES (?, 'FOURNISSEUR', TRUE)"), {QString::fromLatin1(code)});
            x(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) SELECT ID_TIERS, ?, 'Lyon', "
                             "TRUE FROM TIERS WHERE CODE = ?"),
              {QString::fromUtf8(nom), QString::fromLatin1(code)});
            x(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) SELECT ID_TIERS FROM TIERS WHERE CODE = ?"),
              {QString::fromLatin1(code)});
        }
        // The pads alone get a linked supplier, with a minimum order of 10, more than the 8 they
        // lack. The oil and the filter have none.
        x(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, PRINCIPAL, MINI_COMMANDE) "
                         "SELECT A.ID_ARTICLE, T.ID_TIERS, 'FX-3081', 18.5, TRUE, 10 FROM ARTICLES A, TIERS T WHERE A.CODE = "
                         "'PLAQ-AV-308' AND T.CODE = 'FREINEX'"));
    });
    const int32_t filtre = Article("FILTRE-HU716", "Filtre à huile HU 716");
    const int32_t magasin = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'MAGASIN'"), {}, 0);
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET STOCK_MINIMUM = 4 WHERE ID_ARTICLE = ?"), {filtre});
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET UNITE_STOCKAGE = 'U' WHERE UNITE_STOCKAGE IS NULL"));
    // The families are created before the articles are assigned to them just below.
    for (const auto& [famille, libelle] : {std::pair{"FREINAGE", "Freinage"}, std::pair{"ENTRETIEN", "Entretien"}})
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES (?, ?) MATCHING (CODE)"),
                             {QString::fromLatin1(famille), QString::fromLatin1(libelle)});
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET FAMILLE = IIF(CODE STARTING WITH 'PLAQ', 'FREINAGE', 'ENTRETIEN') "
                                        "WHERE CODE IN ('PLAQ-AV-308', 'HUILE-5W30', 'FILTRE-HU716')"));
    TxPieceStock e = TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
    // The other entries leave the depot as Nouvelle set it; this one goes to MAGASIN, so that both
    // active depots hold stock. It brings in 3 filters against the minimum of 4 set above, one too
    // few.
    e.IdDepot = magasin;
    TxLignePiece l = TxPiecesStock::NouvelleLigne(filtre);
    l.Quantite = 3;
    l.PrixUnitaire = Monnaie(7);
    e.Lignes << l;
    TxPiecesStock::Valider(e, false);
    // Ouvrir emptied the cache before these rows were written, so it has to be emptied again.
    TxReferences::Vider();
    return true;
}

// Works for a list view V that is a widget built on a TxVue and has SetCle and Activer. Activation
// is left to the returned function.
template <class V>
std::function<void()> PlancheListeDe(TxVue* vue, const char* cle)
{
    if (!OuvrirReferences(vue))
        return {};
    auto* v = new V(vue);
    v->SetCle(QString::fromLatin1(cle));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

template <class F>
std::function<void()> PlancheFicheDe(TxVue* vue, const char* cle, const QString& enreg)
{
    if (!OuvrirReferences(vue))
        return {};
    auto* f = new F(vue);
    f->SetCle(QString::fromLatin1(cle));
    Remplir(vue, f);
    f->Ouvrir(enreg);
    return {};
}

std::function<void()> PlancheDepots(TxVue* vue, bool) { return PlancheListeDe<TxVueDepots>(vue, "STOCKS.DEPOTS"); }
std::function<void()> PlancheFicheDepot(TxVue* vue, bool)
{
    if (!OuvrirReferences(vue))
        return {};
    auto* f = new TxVueFicheDepot(vue);
    f->SetCle(QStringLiteral("STOCKS.DEPOTS.FICHE"));
    Remplir(vue, f);
    // The id exists only in the scratch copy, so it is looked up here, after OuvrirReferences has
    // run.
    f->Ouvrir(QString::number(
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'MAGASIN'"), {}, 0)));
    return {};
}
std::function<void()> PlancheFicheEmplacement(TxVue* vue, bool)
{
    if (!OuvrirReferences(vue))
        return {};
    auto* f = new TxVueFicheEmplacement(vue);
    f->SetCle(QStringLiteral("STOCKS.EMPLACEMENTS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QString::number(
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_EMPLACEMENT FROM EMPLACEMENTS WHERE CODE = 'A-01'"), {}, 0)));
    return {};
}
std::function<void()> PlancheFicheMotif(TxVue* vue, bool)
{
    if (!OuvrirReferences(vue))
        return {};
    auto* f = new TxVueFicheMotifMouvement(vue);
    f->SetCle(QStringLiteral("STOCKS.MOTIFS.FICHE"));
    Remplir(vue, f);
    // Reasons are opened by code, not by a numeric id. The first system reason in code order is
    // taken, with ENTREE as the fallback when the query finds none.
    f->Ouvrir(Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 CODE FROM MOTIFS_MOUVEMENT WHERE SYSTEME ORDER BY CODE"),
                                         {}, QStringLiteral("ENTREE")));
    return {};
}

std::function<void()> PlancheSituation(TxVue* vue, bool passe)
{
    if (!OuvrirReferences(vue))
        return {};
    // The movements dated early March: the gallery's evening reads them back.
    if (passe)
        Connexion().DansTransaction([] {
            // Every movement in the scratch copy moves to 2 March 2026, before the 13 March
            // evening asked for below. With the dates of the day the sheet is run, that evening
            // could come before any stock had arrived.
            Connexion().Executer(QStringLiteral("UPDATE MOUVEMENTS_STOCK SET DATE_MVT = TIMESTAMP '2026-03-02 10:00:00'"));
        });
    auto* v = new TxVueSituationStock(vue);
    v->SetCle(QStringLiteral("STOCKS.SITUATION"));
    Remplir(vue, v);
    if (passe) {
        const DateHeure veille = DateHeure::Depuis(2026, 3, 13);
        v->DtDate()->SetValeur(veille);
        // The view's timer is stopped and the date applied directly, so the sheet does not depend
        // on when the timer would have fired.
        v->Minuterie()->stop();
        v->AppliquerDate(veille);
    }
    return [v] { v->Activer(); };
}
std::function<void()> PlancheSituationJour(TxVue* vue, bool) { return PlancheSituation(vue, false); }
std::function<void()> PlancheSituationSoir(TxVue* vue, bool) { return PlancheSituation(vue, true); }

std::function<void()> PlancheReappro(TxVue* vue, bool) { return PlancheListeDe<TxVueReappro>(vue, "STOCKS.REAPPRO"); }

class TxEtatCommander : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TxDialogueCommander> Dialogue;
};

// Prepares the dialogue's data by hand, then builds and embeds it. Construire comes after the data
// in both modes: the replenishment mode fills FProps itself, the customer order mode sets FIds and
// FMode and calls Charger.
std::function<void()> PlancheCommander(TxVue* vue, bool depuisStock)
{
    if (!OuvrirReferences(vue))
        return {};
    auto* etat = new TxEtatCommander(vue);
    etat->Dialogue = std::make_unique<TxDialogueCommander>(depuisStock);
    TxDialogueCommander* d = etat->Dialogue.get();
    if (depuisStock) {
        d->FProps = TxPiecesVente::PropositionsReappro(2, 0, 0);
        d->Construire(QStringLiteral("Réapprovisionner : commander aux fournisseurs"));
    } else {
        // The replenishment mode needs only the thresholds, but this one needs a customer order,
        // written here directly as already validated.
        Connexion().DansTransaction([] {
            const auto x = [](const QString& sql) { Connexion().Executer(sql); };
            x(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('GARAGE-DUPONT', 'CLIENT')"));
            x(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, ID_DEPOT) SELECT 'CDECLI', "
                             "'CC-0412', 'VALIDE', T.ID_TIERS, '2026-03-10', D.ID_DEPOT FROM TIERS T, DEPOTS D WHERE T.CODE = "
                             "'GARAGE-DUPONT' AND D.CODE = 'ATELIER'"));
            int ordre = 0;
            for (const char* a : {"PLAQ-AV-308", "HUILE-5W30", "FILTRE-HU716"}) {
                ++ordre;
                // Each arg call fills the lowest numbered marker left, so the calls must follow
                // the order of %1, %2 and %3. The lines ask for 16 pads, 40 cans and 16 filters,
                // each more than the 12, 30 and 3 brought in.
                x(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, "
                                 "QUANTITE, UNITE) SELECT P.ID_PIECE, %1, 'ARTICLE', A.ID_ARTICLE, A.CODE, A.LIBELLE, %2, 'U' "
                                 "FROM PIECES_VENTE P, ARTICLES A WHERE P.NUMERO = 'CC-0412' AND A.CODE = '%3'")
                      .arg(ordre)
                      .arg(ordre == 2 ? 40 : 16)
                      .arg(QString::fromLatin1(a)));
            }
        });
        d->FIds = {Connexion().ScalaireInt64(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE NUMERO = 'CC-0412'"), {}, 0)};
        // Straight to the customer: every line proposed.
        d->FMode = QStringLiteral("CLIENT");
        // Charger reads for the orders in FIds and the mode in FMode, so both are set before it is
        // called.
        d->Charger();
        d->Construire(QStringLiteral("Commander aux fournisseurs"));
        QString m;
        // Types a supplier on the second line, by column code. LUBRA is one of the two suppliers
        // added by OuvrirReferences and is not linked to any article there.
        d->EcrireCellule(1, d->ColonneDe(QStringLiteral("FOU")), QStringLiteral("LUBRA"), m);
    }
    d->Fenetre()->setParent(vue, Qt::Widget);
    d->Fenetre()->move(vue->Echelle(12), vue->Echelle(12));
    d->Fenetre()->show();
    return {};
}
std::function<void()> PlancheCommanderCommandes(TxVue* vue, bool) { return PlancheCommander(vue, false); }
std::function<void()> PlancheCommanderReappro(TxVue* vue, bool) { return PlancheCommander(vue, true); }

// Initialising this constant registers the sheets at program start, without any explicit call. The
// && chain stops at the first registration that returns false, and the sheets after it would then
// not be registered. A new sheet needs its own name, a size that fits its content and a function
// taking the view and a bool.
const bool Inscrites = InscrirePlanche(QStringLiteral("stock-mouvements"), QSize(1200, 420), PlancheMouvements)
    && InscrirePlanche(QStringLiteral("stock-mouvements-attente"), QSize(1200, 300), PlancheAttente)
    && InscrirePlanche(QStringLiteral("stock-document"), QSize(940, 684), PlancheDocument)
    && InscrirePlanche(QStringLiteral("stock-document-retrouve"), QSize(940, 684), PlancheDocumentRetrouve)
    && InscrirePlanche(QStringLiteral("stock-lots-entree"), QSize(590, 450), PlancheLotsEntree)
    && InscrirePlanche(QStringLiteral("stock-lots-sortie"), QSize(590, 450), PlancheLotsSortie)
    && InscrirePlanche(QStringLiteral("stock-series-entree"), QSize(590, 450), PlancheSeriesEntree)
    && InscrirePlanche(QStringLiteral("stock-series-sortie"), QSize(590, 450), PlancheSeriesSortie)
    && InscrirePlanche(QStringLiteral("stock-colonnes"), QSize(550, 550), PlancheColonnes)
    && InscrirePlanche(QStringLiteral("stock-fabrications"), QSize(1200, 360), PlancheFabrications)
    && InscrirePlanche(QStringLiteral("stock-fabrication-ordre"), QSize(960, 760), PlancheOrdre)
    && InscrirePlanche(QStringLiteral("stock-fabrication-bon"), QSize(960, 760), PlancheBon)
    && InscrirePlanche(QStringLiteral("stock-fabrication-bon-valide"), QSize(960, 760), PlancheBonValide)
    && InscrirePlanche(QStringLiteral("stock-inventaires"), QSize(1200, 360), PlancheInventaires)
    && InscrirePlanche(QStringLiteral("stock-inventaire-preparation"), QSize(980, 680), PlancheInventairePreparation)
    && InscrirePlanche(QStringLiteral("stock-inventaire-comptage"), QSize(980, 680), PlancheInventaireComptage)
    && InscrirePlanche(QStringLiteral("stock-inventaire-valide"), QSize(980, 680), PlancheInventaireValide)
    && InscrirePlanche(QStringLiteral("stock-inventaire-correspondance"), QSize(1010, 620), PlancheCorrespondance)
    && InscrirePlanche(QStringLiteral("stock-depots"), QSize(1200, 300), PlancheDepots)
    && InscrirePlanche(QStringLiteral("stock-depot-fiche"), QSize(720, 700), PlancheFicheDepot)
    && InscrirePlanche(QStringLiteral("stock-emplacement-fiche"), QSize(660, 500), PlancheFicheEmplacement)
    && InscrirePlanche(QStringLiteral("stock-motif-fiche"), QSize(660, 500), PlancheFicheMotif)
    && InscrirePlanche(QStringLiteral("stock-situation"), QSize(1400, 400), PlancheSituationJour)
    && InscrirePlanche(QStringLiteral("stock-situation-soir"), QSize(1400, 400), PlancheSituationSoir)
    && InscrirePlanche(QStringLiteral("stock-reappro"), QSize(1400, 380), PlancheReappro)
    && InscrirePlanche(QStringLiteral("stock-commander-commandes"), QSize(1070, 630), PlancheCommanderCommandes)
    && InscrirePlanche(QStringLiteral("stock-commander-reappro"), QSize(1070, 630), PlancheCommanderReappro);

} // namespace galerie_planche_stock

} // namespace zov::test
