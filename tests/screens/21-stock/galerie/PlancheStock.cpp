// Sheets of the stock screens in the gallery, on a scratch copy of the model
// with two articles in stock: the movements list, the list waiting to be
// narrowed, and an exit being typed on the stock document form.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Lots.h"
#include "screens/21-stock/Mouvements.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/forms/Colonnes.h"
#include "ui/foundation/Dialogues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace zov::test {

namespace {

class TxEtatStock : public QObject {
public:
    using QObject::QObject;
    ~TxEtatStock() override
    {
        Session().Fermer();
        if (Dossier)
            Connexion().Fermer();
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
};

int32_t Article(const char* code, const char* libelle)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QString::fromUtf8(code);
    a.Libelle = QString::fromUtf8(libelle);
    const int32_t id = TxArticles::Enregistrer(a);
    Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, DERNIER_PRIX_ACHAT = 12 WHERE ID_ARTICLE = ?"),
                         {id});
    return id;
}

// A scratch dossier: one depot, two articles brought in, one exit validated.
TxEtatStock* Ouvrir(TxVue* vue, bool limite)
{
    auto* etat = new TxEtatStock(vue);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/STOCK.FDB");
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : écrans du stock sans dossier\n", modele.toUtf8().constData());
        return etat;
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("patron");
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    Connexion().DansTransaction([] {
        Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normale', 20, TRUE, TRUE) "
                           "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('UNITE', 'Unité', 'UNITE')"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('ATELIER', 'Atelier', TRUE)"));
    });
    const int32_t depot = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ATELIER'"), {}, 0);
    Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {depot});
    const int32_t plaq = Article("PLAQ-AV-308", "Plaquettes de frein avant 308");
    const int32_t huile = Article("HUILE-5W30", "Bidon d'huile moteur 5W30 5 L");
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
    const int64_t sortie = TxPiecesStock::Valider(s, false);
    TxPiecesStock::Annuler(sortie, QStringLiteral("Saisie en double"));
    if (limite)
        TxPreferences::Ecrire(QStringLiteral("STOCK.MOUVEMENTS.LIMITE"), QStringLiteral("1"));
    TxReferences::Vider();
    return etat;
}

void Remplir(TxVue* vue, QWidget* w)
{
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(w);
}

std::function<void()> PlancheListe(TxVue* vue, bool limite)
{
    if (!Ouvrir(vue, limite)->Dossier)
        return {};
    auto* v = new TxVueMouvements(vue);
    v->SetCle(QStringLiteral("STOCKS.MOUVEMENTS"));
    Remplir(vue, v);
    return [v] { v->Activer(); };
}

std::function<void()> PlancheMouvements(TxVue* vue, bool) { return PlancheListe(vue, false); }
std::function<void()> PlancheAttente(TxVue* vue, bool) { return PlancheListe(vue, true); }

std::function<void()> PlancheDocument(TxVue* vue, bool)
{
    if (!Ouvrir(vue, false)->Dossier)
        return {};
    auto* f = new TxVueFichePieceStock(vue);
    f->SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    Remplir(vue, f);
    f->Ouvrir(QStringLiteral("TYPE:SORSTK"));
    QString m;
    f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("PLAQ-AV-308"), m);
    f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("2"), m);
    f->EcrireCellule(1, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE-5W30"), m);
    return {};
}

class TxEtatLots : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TxDialogueLots> Dialogue;
};

std::function<void()> PlancheLots(TxVue* vue, TxModeLots mode)
{
    TxLignePiece l;
    l.CodeArticle = QStringLiteral("HUILE-5W30");
    l.Valorisation = mode == TxModeLots::mlSeriesEntree || mode == TxModeLots::mlSeriesSortie ? QStringLiteral("SERIE")
                                                                                             : QStringLiteral("LOT");
    l.Quantite = mode == TxModeLots::mlLotsSortie ? 10 : 2;
    QVector<TxLotEnStock> lots;
    QVector<TxSerieEnStock> series;
    const char* numeros[] = {"L2411", "L2502", "L2507"};
    const double restes[] = {4, 3, 8};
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
        d->EcrireCellule(0, 0, QStringLiteral("l2512"), m);
        d->EcrireCellule(0, 1, QStringLiteral("31/12/2027"), m);
        d->EcrireCellule(0, 3, QStringLiteral("a-01"), m);
        break;
    case TxModeLots::mlLotsSortie:
        d->EcrireCellule(0, 3, QStringLiteral("4"), m);
        d->EcrireCellule(1, 3, QStringLiteral("3"), m);
        d->EcrireCellule(2, 3, QStringLiteral("3"), m);
        break;
    case TxModeLots::mlSeriesEntree:
        d->EcrireCellule(0, 0, QStringLiteral("sn-0051"), m);
        d->EcrireCellule(0, 1, QStringLiteral("B-03"), m);
        break;
    case TxModeLots::mlSeriesSortie:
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

std::function<void()> PlancheColonnes(TxVue* vue, bool)
{
    QVector<TxColonneTableau> catalogue;
    const char* cols[][2] = {{"ARTICLE", "Code article"}, {"LIBELLE", "Désignation"}, {"QTE", "Quantité"},
                             {"PRIX", "Prix unitaire"},   {"TOTAL", "Total"},         {"FOURN", "Code fournisseur"},
                             {"VENTIL", "Lots / n°"},     {"APRES", "Stock après"}};
    for (int i = 0; i < 8; ++i) {
        catalogue << ColonneTableau(QString::fromLatin1(cols[i][0]), QString::fromUtf8(cols[i][1]), 80, ceTexte);
        catalogue.last().Fixe = i < 3;
    }
    auto* etat = new TxEtatColonnes(vue);
    etat->Pilote = std::make_unique<TxPiloteColonnes>(
        catalogue, QStringList{"ARTICLE", "LIBELLE", "QTE", "PRIX", "VENTIL", "APRES"});
    TxFenetreDialogue* f = etat->Pilote->Fenetre();
    f->setParent(vue, Qt::Widget);
    f->move(vue->Echelle(12), vue->Echelle(12));
    f->show();
    return {};
}

const bool Inscrites = InscrirePlanche(QStringLiteral("stock-mouvements"), QSize(1200, 420), PlancheMouvements)
    && InscrirePlanche(QStringLiteral("stock-mouvements-attente"), QSize(1200, 300), PlancheAttente)
    && InscrirePlanche(QStringLiteral("stock-document"), QSize(940, 684), PlancheDocument)
    && InscrirePlanche(QStringLiteral("stock-lots-entree"), QSize(590, 450), PlancheLotsEntree)
    && InscrirePlanche(QStringLiteral("stock-lots-sortie"), QSize(590, 450), PlancheLotsSortie)
    && InscrirePlanche(QStringLiteral("stock-series-entree"), QSize(590, 450), PlancheSeriesEntree)
    && InscrirePlanche(QStringLiteral("stock-series-sortie"), QSize(590, 450), PlancheSeriesSortie)
    && InscrirePlanche(QStringLiteral("stock-colonnes"), QSize(550, 550), PlancheColonnes);

} // namespace

} // namespace zov::test
