// What the parts step costs: 20,000 old parts read from a database held in
// memory and written by the step (articles and their garage rows, by
// batches), against the same 20,000 articles saved by the articles' store
// in one transaction, and against one prepared statement per table run once
// per row. Then a whole trial (copies, checks, every step, rollback and its
// proof) over 10,000 customers and 20,000 parts, against those records saved
// by the customers' and the articles' stores in one transaction. Every round
// is rolled back, so that each one starts from the same empty tables.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/reference/Clients.h"
#include "migration/Articles.h"
#include "migration/Moteur.h"
#include "platform/mdb/BaseMemoire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int NbClients = 10000;
constexpr int NbPieces = 20000;
// Rounds for the three ways of writing parts; the whole trial and its counterpart run once each.
constexpr int NbToursPieces = 2;

// Zero-padded to six digits: 42 gives PC000042. The old database and the two sides it is compared
// with take codes, names and prices from these same functions, so they write the same records.
QString Code(int i) { return QStringLiteral("PC%1").arg(i, 6, 10, QLatin1Char('0')); }
QString Nom(int i) { return QStringLiteral("Pièce de rechange %1").arg(i); }
QString CodeClient(int i) { return QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')); }
// Prices cycle over 500 values and are never zero: i = 0 gives 1,000 units, i = 499 gives 500,000.
// The purchase price is 60% of the sale price.
zov::Monnaie Prix(int i) { return zov::Monnaie::DepuisUnites(int64_t(i % 500 + 1) * 1000); }
zov::Monnaie Achat(int i) { return zov::Monnaie::DepuisUnites(int64_t(i % 500 + 1) * 600); }
// One part in four has a memo; the others return an empty string, which NotePiece tests for.
QString Memo(int i) { return i % 4 == 0 ? QStringLiteral("Voir le fournisseur") : QString(); }

void AjouterPieces(zov::TxBaseMemoire& b)
{
    using namespace zov;
    // t refers to a table held by b, so it is used only while b stays in place. Values are added
    // below in the order of these columns, and a column inserted here has to be inserted there
    // too.
    TxTableMemoire& t = b.AjouterTable(QStringLiteral("Piece"), {{QStringLiteral("Code"), caTexte},
                                                                 {QStringLiteral("Nom"), caTexte},
                                                                 {QStringLiteral("PxVenteHT"), caDecimal},
                                                                 {QStringLiteral("PrixAchat"), caDecimal},
                                                                 {QStringLiteral("CodeTva"), caTexte},
                                                                 {QStringLiteral("GestionStock"), caBooleen},
                                                                 {QStringLiteral("Memo"), caMemo},
                                                                 {QStringLiteral("Emplacement"), caTexte}});
    for (int i = 0; i < NbPieces; ++i)
        t.Ajouter({Code(i), Nom(i), Prix(i).VersDouble(), Achat(i).VersDouble(), QStringLiteral("N"), i % 3 != 0, Memo(i),
                   QStringLiteral("E%1").arg(i % 40)});
}

// Builds the old database: VAT rates and parts, plus the customers for the whole trial. The parts
// step is given it without them.
zov::TxBaseMemoire Gestion(bool clients)
{
    using namespace zov;
    TxBaseMemoire b;
    // The parts carry code N, which this row ties to a rate of 20; the step then finds the new
    // code by that rate.
    b.AjouterTable(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}}).Ajouter({QStringLiteral("N"), 20.0});
    AjouterPieces(b);
    if (clients) {
        TxTableMemoire& t = b.AjouterTable(QStringLiteral("Client"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte},
                                                                      {QStringLiteral("FacVille"), caTexte}});
        for (int i = 0; i < NbClients; ++i)
            t.Ajouter({CodeClient(i), QStringLiteral("Client repris %1").arg(i), QStringLiteral("Ville %1").arg(i % 50)});
    }
    return b;
}

// The note as the step is expected to leave it: the old memo if there is one, a blank line, then
// what has no column of its own. Part 4 gives its memo followed by location E4, part 5 the
// location alone. The two other sides write this text so that the rows weigh the same.
QString NotePiece(int i)
{
    const QString restantes = QStringLiteral("Repris de l'ancien logiciel :\r\nEmplacement : E%1").arg(i % 40);
    return Memo(i).isEmpty() ? restantes : Memo(i) + QStringLiteral("\r\n\r\n") + restantes;
}

// The article the step makes of old part i, for the store.
zov::TxArticle Article(int i)
{
    // Must stay in line with the values bound in Instructions, or the two comparisons would no
    // longer be about the same articles.
    zov::TxArticle a = zov::TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = Code(i);
    a.Libelle = Nom(i);
    a.Nature = QStringLiteral("BIEN");
    a.Actif = true;
    a.PrixBaseHt = Prix(i);
    a.DernierPrixAchat = Achat(i);
    a.UniteVente = QStringLiteral("U");
    a.UniteStockage = QStringLiteral("U");
    a.GestionStock = i % 3 != 0;
    a.CodeTva = QStringLiteral("N20");
    a.Note = NotePiece(i);
    return a;
}

using zov::mesure::DansUnTourAnnule;

// Source keeps to the report it is built with, so Rapport has to be declared first: members are
// built in that order and destroyed in reverse.
struct Banc {
    zov::TxRapport Rapport;
    zov::TxSource Source{Rapport};
};

void Etape(benchmark::State& s, Banc* banc)
{
    int64_t reprises = 0;
    DansUnTourAnnule(s, [&] {
        // A new context for each round, so that the counters start again and the total read below
        // belongs to this round alone.
        zov::TxContexte c(banc->Rapport, banc->Source, zov::DateHeure::Depuis(2025, 3, 15));
        // Rates are looked up as text with four decimals: 20 becomes 20.0000 and leads to N20, 0
        // becomes 0.0000 and leads to EXO. main creates both codes in the target.
        c.TvaParTaux.insert(QString::number(20.0, 'f', 4), QStringLiteral("N20"));
        c.TvaParTaux.insert(QString::number(0.0, 'f', 4), QStringLiteral("EXO"));
        zov::ReprendreArticles(c);
        reprises = c.Nb.Valeur(QStringLiteral("pieces reprises"));
    });
    // A round that took over fewer parts would look faster than it is, so it is reported as an
    // error instead of a time.
    if (reprises != NbPieces)
        s.SkipWithError("des pièces manquent");
}

// The garage row needs the id the store returns, so each article is saved first and its row
// second, all within the round that is rolled back.
void Magasin(benchmark::State& s)
{
    DansUnTourAnnule(s, [] {
        for (int i = 0; i < NbPieces; ++i) {
            zov::TxArticle a = Article(i);
            const int32_t id = zov::TxArticles::Enregistrer(a);
            zov::EnregistrerArticleRivura({id, QStringLiteral("PIECE"), false, 0});
        }
    });
}

void Instructions(benchmark::State& s)
{
    using namespace zov;
    DansUnTourAnnule(s, [] {
        // Ids are numbered by hand from the highest one present, which works because nothing else
        // writes during the round. An empty table starts at 1.
        const int32_t premier = int32_t(Connexion().ScalaireInt64(QStringLiteral("SELECT COALESCE(MAX(ID_ARTICLE), 0) + 1 FROM ARTICLES"), {}, 1));
        const QDateTime maintenant(QDate(2025, 3, 15), QTime(14, 3, 27));
        // Both statements are prepared once and only bound again for each row; that makes this
        // side the floor the step is measured against.
        TxRequete a(Connexion(), QStringLiteral("INSERT INTO ARTICLES (ID_ARTICLE, CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, DERNIER_PRIX_ACHAT, PAMP, "
                                                "PRIX_BASE_HT, COEFFICIENT, UNITE_VENTE, UNITE_STOCKAGE, GESTION_STOCK, STOCK_MINIMUM, STOCK_MAXIMUM, "
                                                "PRESTATION_HORAIRE, CODE_TVA, NOTE, CODE_BARRE, ACTIF, CREE_LE, MODIFIE_LE, DATE_MAJ_DERNIER_PA, "
                                                "DESCRIPTIF, NATURE) VALUES (?, ?, ?, 'UNITE', ?, ?, ?, ?, ?, 'U', 'U', ?, ?, ?, FALSE, ?, ?, ?, TRUE, ?, "
                                                "?, ?, ?, 'BIEN')"));
        TxRequete g(Connexion(), QStringLiteral("UPDATE OR INSERT INTO ARTICLES_RIVURA (NATURE_RIVURA, ID_ATELIER, MO_PEINTURE, ID_ARTICLE) "
                                                "VALUES (?, ?, ?, ?) MATCHING (ID_ARTICLE)"));
        for (int i = 0; i < NbPieces; ++i) {
            const int32_t id = premier + i;
            // Positions count the question marks only, 18 of them from 0 to 17. Columns given as
            // literals, such as TYPE_ARTICLE, the units or ACTIF, take none, so the calls below
            // must follow the order of the marks and not of the column list.
            int n = 0;
            a.Lier(n++, id);
            a.Lier(n++, Code(i));
            a.Lier(n++, Nom(i));
            // FAMILLE: an empty variant stands for no value, as for the bar code and the last
            // three columns.
            a.Lier(n++, QVariant());
            a.Lier(n++, QVariant::fromValue(Achat(i)));
            // PAMP receives a default amount, not an empty value.
            a.Lier(n++, QVariant::fromValue(Monnaie()));
            a.Lier(n++, QVariant::fromValue(Prix(i)));
            a.Lier(n++, 0.0);
            a.Lier(n++, i % 3 != 0);
            a.Lier(n++, 0.0);
            a.Lier(n++, 0.0);
            a.Lier(n++, QStringLiteral("N20"));
            a.Lier(n++, NotePiece(i));
            a.Lier(n++, QVariant());
            // CREE_LE takes the fixed moment above, so the rows do not change from one run to
            // another.
            a.Lier(n++, QVariant::fromValue(DateHeure::Depuis(maintenant)));
            a.Lier(n++, QVariant());
            a.Lier(n++, QVariant());
            a.Lier(n++, QVariant());
            a.Executer();
            // The article's id comes last here, at position 3, and is the column MATCHING looks
            // for. The article itself has just been written.
            g.Lier(0, QStringLiteral("PIECE"));
            g.Lier(1, QVariant());
            g.Lier(2, false);
            g.Lier(3, id);
            g.Executer();
        }
    });
}

// A whole trial over the old folder, on the target the settings name.
struct Essai {
    zov::TxOptions Options;
    zov::TxDeroulement Deroulement;
    // Kept here because the factory set in main copies it each time a base is asked for; it has to
    // live as long as the trial runs.
    zov::TxBaseMemoire Base;
};

// Unlike the other rounds this one is not wrapped in DansUnTourAnnule: the trial opens the target
// and undoes its own work.
void Reprise(benchmark::State& s, Essai* e)
{
    bool ok = true;
    for (auto _ : s) {
        zov::TxRapport rapport;
        QString fichier;
        // The call stands on the left of the && so that it is made even after an earlier failure,
        // which ok still remembers.
        ok = zov::xReprendre(e->Options, rapport, fichier, e->Deroulement) && ok;
    }
    if (!ok)
        s.SkipWithError("l'essai n'a pas abouti");
}

void Magasins(benchmark::State& s)
{
    // Customers then parts, in one transaction, the same numbers as in the old database given to
    // the trial.
    DansUnTourAnnule(s, [] {
        for (int i = 0; i < NbClients; ++i) {
            zov::TxFicheClient f = zov::TxClients::Nouveau();
            f.Code = CodeClient(i);
            f.Adresses[0].Nom = QStringLiteral("Client repris %1").arg(i);
            f.Adresses[0].Ville = QStringLiteral("Ville %1").arg(i % 50);
            // The old table has no country, so it is set here; FR is among the rows main lays in
            // the target.
            f.Adresses[0].Pays = QStringLiteral("FR");
            zov::TxClients::Enregistrer(f);
        }
        for (int i = 0; i < NbPieces; ++i) {
            zov::TxArticle a = Article(i);
            const int32_t id = zov::TxArticles::Enregistrer(a);
            zov::EnregistrerArticleRivura({id, QStringLiteral("PIECE"), false, 0});
        }
    });
}

// True only if the file opened and all its bytes were accepted. The file is closed when f goes out
// of scope.
bool Fichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    // A machine of its own: the settings of this one are never read.
    QDir().mkpath(dossier.path() + QStringLiteral("/public"));
    QDir().mkpath(dossier.path() + QStringLiteral("/perso"));
    // Set before the connection is opened and before the migration code runs, so that settings
    // looked up through these variables lead into the temporary folder.
    qputenv("PUBLIC", QFile::encodeName(dossier.path() + QStringLiteral("/public")));
    qputenv("APPDATA", QFile::encodeName(dossier.path() + QStringLiteral("/perso")));
    qunsetenv("XDG_CONFIG_HOME");
    // An empty path means the model could not be copied.
    const QString cible = zov::mesure::CopierModele(dossier);
    if (cible.isEmpty())
        return 1;
    zov::TxParamsConnexion params;
    params.Chemin = cible;
    zov::Connexion().Ouvrir(params);
    // Laid as the schema's own rows are: in a batch, journalled by none.
    zov::Connexion().DansTransaction([] {
        // Marks the transaction before the first write, so that it covers the four statements.
        zov::MarquerLotAudit();
        // The codes both sides refer to. UPDATE OR INSERT works whether or not the model already
        // has them, and they are laid outside the rounds, so the rollbacks leave them in place.
        for (const char* sql : {"UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, PAR_DEFAUT) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"})
            zov::Connexion().Executer(QString::fromUtf8(sql));
    });

    // The old management folder: files to copy, read as the bases in memory.
    const QString ancien = dossier.path() + QStringLiteral("/ancien");
    QDir().mkpath(ancien);
    // The content is not a real database: the file only has to exist so that it can be copied,
    // since reading goes through FabriqueBase.
    if (!Fichier(ancien + QStringLiteral("/GestMra.mdb"), "base de gestion"))
        return 1;
    const zov::TxBaseMemoire pieces = Gestion(false);
    Banc banc;
    // Each request gets its own copy of pieces, captured by reference; pieces is declared before
    // banc and so outlives it.
    banc.Source.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(pieces); };
    // Designer comes before Copier, which needs the folders. The copy is made once, off the clock,
    // in a working folder distinct from the trial's.
    banc.Source.Designer(ancien, {}, dossier.path() + QStringLiteral("/travail-pieces"));
    banc.Source.Copier();

    Essai essai;
    essai.Base = Gestion(true);
    essai.Options.Gestion = ancien;
    essai.Options.Travail = dossier.path() + QStringLiteral("/travail");
    essai.Options.Ini = dossier.path() + QStringLiteral("/ZovRivura.ini");
    essai.Options.Base = cible;
    // Writes the same parameters as the open connection uses, so that the trial, which is given
    // only this file's path and the target, reaches the same database.
    zov::TxConnexion::EcrireParams(essai.Options.Ini, params);
    essai.Deroulement.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(essai.Base); };
    // A fixed clock, the same moment as in Instructions, keeps the trial from depending on the day
    // it is run.
    essai.Deroulement.Maintenant = [] { return QDateTime(QDate(2025, 3, 15), QTime(14, 3, 27)); };

    // Alternated rounds, the best of each: the first round also grows the
    // database file, which the later ones find done.
    for (int tour = 1; tour <= NbToursPieces; ++tour) {
        // The store goes first in each round, so it is the one that bears the growth of the file
        // in round 1; its best time then comes from round 2.
        benchmark::RegisterBenchmark(("pieces/magasin/" + std::to_string(tour)).c_str(), Magasin)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("pieces/instructions/" + std::to_string(tour)).c_str(), Instructions)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("pieces/etape/" + std::to_string(tour)).c_str(), Etape, &banc)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    // The trial opens the target itself.
    benchmark::ClearRegisteredBenchmarks();
    // Run while the connection is still open, since the stores use it; the trial can only come
    // after the close below.
    benchmark::RegisterBenchmark("essai/magasins/1", Magasins)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks(&releve);
    zov::Connexion().Fermer();
    // Without this the stores' benchmark would run again, this time on a closed connection.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("essai/reprise/1", Reprise, &essai)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks(&releve);

    // The best of the rounds is looked up by the name without its round number, so these prefixes
    // must match the registered ones.
    const double etape = releve.Meilleur("pieces/etape", NbToursPieces), magasin = releve.Meilleur("pieces/magasin", NbToursPieces),
                 instructions = releve.Meilleur("pieces/instructions", NbToursPieces);
    const double reprise = releve.Meilleur("essai/reprise", 1), magasins = releve.Meilleur("essai/magasins", 1);
    // Each ratio is printed only if its divisor was measured, so one missing side does not hide
    // the others.
    if (magasin > 0)
        std::printf("Étape des pièces sur %d pièces en mémoire / les mêmes articles enregistrés par le magasin des articles, en une transaction "
                    "(meilleur de %d tours) : %.0f ms / %.0f ms ; rapport %.3f (objectif : 1.0 au plus)\n",
                    NbPieces, NbToursPieces, etape, magasin, etape / magasin);
    if (instructions > 0)
        std::printf("Étape des pièces / une instruction préparée par table exécutée par ligne (meilleur de %d tours) : %.0f ms / %.0f ms ; "
                    "rapport %.3f (objectif : 1.3 au plus)\n",
                    NbToursPieces, etape, instructions, etape / instructions);
    if (magasins > 0)
        std::printf("Essai complet de %d clients et %d pièces par xReprendre / les mêmes fiches enregistrées par les magasins des clients et des "
                    "articles, en une transaction : %.0f ms / %.0f ms ; rapport %.3f (objectif : 1.5 au plus)\n",
                    NbClients, NbPieces, reprise, magasins, reprise / magasins);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    // Succeeds only if the five times were obtained. Going over a target shows in the printed
    // ratio and leaves the exit code at 0.
    return etape > 0 && magasin > 0 && instructions > 0 && reprise > 0 && magasins > 0 ? 0 : 1;
}
