// What the documents step costs: old invoices of 10 labour lines read from
// a database held in memory and written by the step (headers, vehicles and
// lines by batches, totals made again from the lines), against the same
// invoices saved by the documents' store in one transaction, with its totals
// and payments hooks. The customer and the labour article exist first,
// untimed; every round is rolled back, so that each starts from the same
// tables. Then the step's cost per document at 5,000 against 500.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Preferences.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "migration/Documents.h"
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

// Gestion and Facture both use this count, and Gestion multiplies its header totals by it, so
// changing it keeps headers, lines and both sides of the comparison in step.
constexpr int NbLignes = 10;

// The dates of the old invoices follow their numbers, as a garage's do: a
// document is numbered in the order of its date.
QDate DateFacture(int i) { return QDate(2024, 1, 1).addDays(i / 14); }
// Preparer fills these three ids; Etape and Facture read them, so Preparer must run before any
// round.
int32_t Client = 0;
int32_t Depot = 0;
int32_t Article = 0;

zov::TxBaseMemoire Gestion(int nb)
{
    using namespace zov;
    TxBaseMemoire b;
    // This reference is still used in the loop after the second AjouterTable, so it relies on that
    // call leaving earlier tables in place.
    TxTableMemoire& e = b.AjouterTable(QStringLiteral("Entete Facture"),
                                       {{QStringLiteral("Code"), caTexte},     {QStringLiteral("Type"), caTexte},     {QStringLiteral("Date"), caDate},
                                        {QStringLiteral("Client"), caTexte},   {QStringLiteral("Nom"), caTexte},      {QStringLiteral("Ville"), caTexte},
                                        {QStringLiteral("HT2 MO"), caDecimal}, {QStringLiteral("TVA2 MO"), caDecimal}, {QStringLiteral("TotalTTC"), caDecimal},
                                        {QStringLiteral("PieceTrans"), caBooleen}, {QStringLiteral("Immatriculation"), caTexte}});
    TxTableMemoire& l = b.AjouterTable(QStringLiteral("Ligne Facture"),
                                       {{QStringLiteral("CodeFacture"), caTexte}, {QStringLiteral("NumeroLigne"), caEntier},
                                        {QStringLiteral("TypeLigne"), caTexte},   {QStringLiteral("LibelleLigne"), caTexte},
                                        {QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("Quantite"), caDecimal},
                                        {QStringLiteral("PrixVente"), caDecimal}, {QStringLiteral("TotalLigneHT"), caDecimal},
                                        {QStringLiteral("TauxTVA"), caDecimal}});
    for (int i = 1; i <= nb; ++i) {
        const QString code = QString::number(i);
        // The plate repeats every 1000 invoices: 7 gives AB-007-CD and 1007 gives it again. The
        // 500 invoices thus have 500 distinct plates, while the 5000 share 1000.
        e.Ajouter({code, QStringLiteral("F"), DateFacture(i), QStringLiteral("MESURE"), QStringLiteral("Client mesuré"),
                   QStringLiteral("Lyon"), 125.0 * NbLignes, 25.0 * NbLignes, 150.0 * NbLignes, true,
                   QStringLiteral("AB-%1-CD").arg(i % 1000, 3, 10, QLatin1Char('0'))});
        // Type M with article MO1 must match the key M|MO1 that Etape puts in the context's
        // articles.
        for (int n = 1; n <= NbLignes; ++n)
            l.Ajouter({code, n, QStringLiteral("M"), QStringLiteral("Main-d'œuvre %1").arg(n), QStringLiteral("MO1"), 2.5, 50.0, 125.0, 20.0});
    }
    return b;
}

// Source is built from Rapport, and members are initialised in declaration order, so Rapport must
// stay above it. Nb is the number of invoices a round is expected to bring over.
struct Banc {
    zov::TxRapport Rapport;
    zov::TxSource Source{Rapport};
    int Nb = 0;
};

// Times the migration step on one of the two databases. The context is filled by hand with the
// matches the step needs, so nothing but ReprendreDocuments reads the old data in the round.
void Etape(benchmark::State& s, Banc* banc)
{
    int64_t reprises = 0;
    zov::mesure::DansUnTourAnnule(s, [&] {
        zov::MarquerLotAudit();
        // A new context each round keeps matches and counters from leaking into the next one. Its
        // date is fixed, and later than the last invoice: 5000 / 14 = 357 days after 1 January
        // 2024, so 23 December.
        zov::TxContexte c(banc->Rapport, banc->Source, zov::DateHeure::Depuis(2025, 3, 15));
        // The rates are keyed as text with four decimals, here 20.0000 and 0.0000; another format
        // would make different keys.
        c.TvaParTaux.insert(QString::number(20.0, 'f', 4), QStringLiteral("N20"));
        c.TvaParTaux.insert(QString::number(0.0, 'f', 4), QStringLiteral("EXO"));
        c.Clients.insert(QStringLiteral("MESURE"), Client);
        c.Articles.insert(QStringLiteral("M|MO1"), {Article, QStringLiteral("PRESTATION"), QStringLiteral("MO"), QStringLiteral("Main-d'œuvre")});
        c.IdDepot = Depot;
        zov::ReprendreDocuments(c);
        // Read inside the round, because the context and its counters end with the lambda.
        reprises = c.Nb.Valeur(QStringLiteral("FACCLI repris"));
    });
    // Fewer invoices would mean less work and a flattering time, so a wrong count turns the run
    // into an error.
    if (reprises != banc->Nb)
        s.SkipWithError("des factures manquent");
}

// Builds the new-format twin of old invoice i: same customer, date, line count, quantity and
// price, so that Magasin and Etape write comparable documents.
zov::TxPieceVente Facture(int i)
{
    zov::TxPieceVente p = zov::TxPiecesVente::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = Client;
    p.CodeTiers = QStringLiteral("MESURE");
    p.DatePiece = zov::DateHeure::Depuis(DateFacture(i));
    for (int n = 1; n <= NbLignes; ++n) {
        zov::TxLigneVente l;
        l.IdArticle = Article;
        l.Reference = QStringLiteral("MO1");
        l.Libelle = QStringLiteral("Main-d'œuvre %1").arg(n);
        l.Quantite = 2.5;
        // With the quantity above, 2.5 x 50 gives the 125 of the old line; the totals are not set
        // here.
        l.PrixUnitaireHt = zov::Monnaie(50);
        p.Lignes << l;
    }
    return p;
}

// The reference side of the first ratio: nb invoices saved one by one inside a single cancelled
// round. Building each invoice is part of the timed work.
void Magasin(benchmark::State& s, int nb)
{
    zov::mesure::DansUnTourAnnule(s, [&] {
        zov::MarquerLotAudit();
        for (int i = 1; i <= nb; ++i) {
            zov::TxPieceVente p = Facture(i);
            zov::TxPiecesVente::EnregistrerValide(p);
        }
    });
}

// Creates what both sides refer to, in a transaction of its own and not in a cancelled round, so
// the rows are still there for every round.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::MarquerLotAudit();
        auto& c = zov::Connexion();
        // The article inserted further down names N20 and PRESTATION, so these rows come first.
        // UPDATE OR INSERT accepts a model that already holds them.
        for (const char* sql : {"UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, PAR_DEFAUT) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) VALUES ('PRESTATION', 'Prestation', 'PRESTATION') "
                                "MATCHING (CODE)"})
            c.Executer(QString::fromUtf8(sql));
        auto t = c.Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        t->Executer();
        Client = t->Champ(0).Entier();
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (?) MATCHING (ID_TIERS)"), {Client});
        // Zero here means that the model has no main depot; one is then created, as Etape needs an
        // id to put in its context.
        Depot = c.ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
        if (Depot <= 0) {
            auto d = c.Requete(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('MES', 'Mesure', TRUE) RETURNING ID_DEPOT"));
            d->Executer();
            Depot = d->Champ(0).Entier();
        }
        // The doubled quote is SQL's escape for a single one. The article does not manage stock
        // and carries the N20 rate that Etape maps to 20 %.
        auto a = c.Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK, CODE_TVA) "
                                          "VALUES ('MO1', 'Main-d''œuvre', 'PRESTATION', FALSE, 'N20') RETURNING ID_ARTICLE"));
        a->Executer();
        Article = a->Champ(0).Entier();
    });
    zov::TxPreferences::Ecrire(QStringLiteral("STOCK.NEGATIF_PHYSIQUE"), QStringLiteral("AUTORISE"));
}

// Returns false if the file can't be opened or is written only in part. The folder must already
// exist.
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
    QDir().mkpath(dossier.path() + QStringLiteral("/public"));
    QDir().mkpath(dossier.path() + QStringLiteral("/perso"));
    // These variables are redirected before the database is opened, so that paths derived from
    // them fall in the temporary folder and not in the user's own.
    qputenv("PUBLIC", QFile::encodeName(dossier.path() + QStringLiteral("/public")));
    qputenv("APPDATA", QFile::encodeName(dossier.path() + QStringLiteral("/perso")));
    qunsetenv("XDG_CONFIG_HOME");
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Both sets of hooks go in before any document is saved, since their cost is part of what
    // Magasin measures.
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerAppuisPaiements();
    Preparer();

    const QString ancien = dossier.path() + QStringLiteral("/ancien");
    QDir().mkpath(ancien);
    // The file holds a few words and no Access data: the tables come from FabriqueBase below.
    if (!Fichier(ancien + QStringLiteral("/GestMra.mdb"), "base de gestion"))
        return 1;
    // The two factories capture these by reference, so they must outlive every benchmark run.
    const zov::TxBaseMemoire petite = Gestion(500), grande = Gestion(5000);
    Banc bancPetit, bancGrand;
    bancPetit.Nb = 500;
    bancGrand.Nb = 5000;
    // Whatever the path, the reader receives its own copy, so no round can alter the shared
    // original. The factory is set before Designer and Copier.
    bancPetit.Source.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(petite); };
    bancGrand.Source.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(grande); };
    // Each bench has its own working folder, so the copies of the two sizes don't mix.
    bancPetit.Source.Designer(ancien, {}, dossier.path() + QStringLiteral("/travail-500"));
    bancPetit.Source.Copier();
    bancGrand.Source.Designer(ancien, {}, dossier.path() + QStringLiteral("/travail-5000"));
    bancGrand.Source.Copier();

    // Alternated rounds, the best of each.
    for (int tour = 1; tour <= 2; ++tour) {
        // One iteration per registration: the rounds are distinct benchmarks told apart by the
        // suffix, and Meilleur is asked for the best under the common prefix. The benches are
        // passed by address and must live until the run ends.
        benchmark::RegisterBenchmark(("etape/500/" + std::to_string(tour)).c_str(), Etape, &bancPetit)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("etape/5000/" + std::to_string(tour)).c_str(), Etape, &bancGrand)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RegisterBenchmark("magasin/5000/1", Magasin, 5000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double petit = releve.Meilleur("etape/500", 2), grand = releve.Meilleur("etape/5000", 2), magasin = releve.Meilleur("magasin/5000", 1);
    if (magasin > 0)
        std::printf("Étape des documents sur 5000 factures de %d lignes / les mêmes factures enregistrées par le magasin des documents, en une "
                    "transaction : %.0f ms / %.0f ms ; rapport %.3f (objectif : 0.5 au plus)\n",
                    NbLignes, grand, magasin, grand / magasin);
    // Each time is divided by its own invoice count: 5000 ms for 5000 is 1 ms each, 400 ms for 500
    // is 0.8 ms, and the ratio is 1.25.
    if (petit > 0)
        std::printf("Étape des documents : coût par facture à 5000 / à 500 : %.3f ms / %.3f ms ; rapport %.3f (objectif : 1.3 au plus)\n", grand / 5000,
                    petit / 500, (grand / 5000) / (petit / 500));
    benchmark::Shutdown();
    // The connection is closed while the temporary folder still exists; the folder is removed when
    // main returns.
    zov::mesure::FermerConnexion();
    // The exit code says that all three measures were obtained. A ratio over its target is printed
    // but doesn't fail the program.
    return petit > 0 && grand > 0 && magasin > 0 ? 0 : 1;
}
