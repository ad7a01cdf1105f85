// What the customers step costs beyond the saves it makes: 10,000 old
// customers read from a database held in memory and taken over by the step,
// against the same 10,000 records built in code and saved by the customers'
// store in one transaction. And what the batch builder costs: 20,000 rows
// through TxInsertion against one prepared statement run once per row.
// Every round is rolled back (outside the timing), so that each one starts
// from the same empty tables.
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "migration/Fiches.h"
#include "migration/Tiers.h"
#include "platform/mdb/BaseMemoire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The number of rounds must be the same at registration and when the best time is asked for, hence
// one constant for both uses.
constexpr int NbClients = 10000;
constexpr int NbLignes = 20000;
constexpr int NbToursClients = 2;
constexpr int NbToursInsertion = 5;

// Old titles and the codes the step turns them into, paired by index: "M. et Mme" at 4 becomes
// MMME. Both are read with i % 5, so they must keep five entries in the same order. The empty
// title stays empty.
const char* const Civilites[] = {"M.", "Mme", "SARL", "", "M. et Mme"};
const char* const Codes[] = {"M", "MME", "SARL", "", "MMME"};

// These small functions are shared by the old base and the records built in code, so that both
// sides hold the same values. Code(42) is R000042.
QString Code(int i) { return QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')); }
QString Nom(int i) { return QStringLiteral("Client repris %1").arg(i); }
QString Rue(int i) { return QStringLiteral("%1 rue de la Gare").arg(i % 200 + 1); }
QString Ville(int i) { return QStringLiteral("Ville %1").arg(i % 50); }
// The remainder is taken first, then multiplied: i = 901 gives 10000 + 1 * 100 = 10100. The
// highest value is 99900, so the result keeps five digits.
QString Cp(int i) { return QStringLiteral("%1").arg(10000 + i % 900 * 100); }
// Ten digits in all: 42 gives 0100000042.
QString Telephone(int i) { return QStringLiteral("01%1").arg(i, 8, 10, QLatin1Char('0')); }
// One customer in three has a memo; for the others the string is null, which Fiche tests with
// isEmpty.
QString Memo(int i) { return i % 3 == 0 ? QStringLiteral("Client depuis longtemps") : QString(); }

// Builds the old customer table once. Its values must remain those of Fiche, or the step and the
// store would be saving different records.
zov::TxBaseMemoire Gestion()
{
    using namespace zov;
    TxBaseMemoire b;
    TxTableMemoire& t = b.AjouterTable(QStringLiteral("Client"), {{QStringLiteral("Code"), caTexte},
                                                                  {QStringLiteral("Nom"), caTexte},
                                                                  {QStringLiteral("Civilite"), caTexte},
                                                                  {QStringLiteral("FacAdr"), caTexte},
                                                                  {QStringLiteral("FacCp"), caTexte},
                                                                  {QStringLiteral("FacVille"), caTexte},
                                                                  {QStringLiteral("FacTel"), caTexte},
                                                                  {QStringLiteral("Memo"), caMemo},
                                                                  {QStringLiteral("Secteur"), caTexte},
                                                                  {QStringLiteral("Solde"), caDecimal}});
    // The row follows the order of the columns declared above. Secteur has no field of its own in
    // Fiche and ends up in the note; Solde does not appear there at all.
    for (int i = 0; i < NbClients; ++i)
        t.Ajouter({Code(i), Nom(i), QString::fromLatin1(Civilites[i % 5]), Rue(i), Cp(i), Ville(i), Telephone(i), Memo(i),
                   QStringLiteral("S%1").arg(i % 7), 12.5 * i});
    return b;
}

// The record the step makes of old customer i.
zov::TxFicheClient Fiche(int i)
{
    // This must follow what the step produces: if the step starts filling another field, it has to
    // be added here for the ratio to compare equal saves.
    zov::TxFicheClient f = zov::TxClients::Nouveau();
    f.Code = Code(i);
    // Index 2 is SARL in both title tables, the one title that makes the customer a business.
    f.Statut = i % 5 == 2 ? QStringLiteral("ENTREPRISE") : QStringLiteral("PARTICULIER");
    f.Nature = QStringLiteral("CLIENT");
    f.Actif = true;
    f.CategorieVente = QStringLiteral("CVFR");
    // The old memo comes first, set off by a blank line, then the fields without a place of their
    // own. Customer 3 gets his memo, the blank line, the heading and "Secteur : S3"; customer 1
    // gets just the heading and "Secteur : S1".
    f.Note = (Memo(i).isEmpty() ? QString() : Memo(i) + QStringLiteral("\r\n\r\n")) + QStringLiteral("Repris de l'ancien logiciel :\r\nSecteur : S") +
             QString::number(i % 7);
    // Relies on a new record already having its first address.
    zov::TxAdresseTiers& a = f.Adresses[0];
    a.Nom = Nom(i);
    a.Civilite = QString::fromLatin1(Codes[i % 5]);
    a.Adresse = Rue(i);
    a.CodePostal = Cp(i);
    a.Ville = Ville(i);
    a.Pays = QStringLiteral("FR");
    zov::TxContactTiers k;
    // Called before the fields are set, so that it cannot undo them.
    k.Vider();
    k.Nouvelle = true;
    k.Actif = true;
    k.Nom = Nom(i);
    k.Telephone = Telephone(i);
    // Replaces the whole list, leaving this one contact.
    f.Contacts = {k};
    return f;
}

// Source is built from Rapport, which must therefore stay declared first.
struct Banc {
    zov::TxRapport Rapport;
    zov::TxSource Source{Rapport};
};

using zov::mesure::DansUnTourAnnule;

void Etape(benchmark::State& s, Banc* banc)
{
    // Copied out of the context, which ends with the round.
    int32_t refus = 0;
    DansUnTourAnnule(s, [&] {
        // A new context per round starts with no refusals and nothing remembered from earlier
        // rounds.
        zov::TxContexte c(banc->Rapport, banc->Source);
        zov::ReprendreClients(c);
        refus = c.Refus();
    });
    // A refused customer is one save less, so the time could not be set against the store's 10,000
    // saves.
    if (refus > 0)
        s.SkipWithError("des clients ont été refusés");
}

void Magasin(benchmark::State& s)
{
    DansUnTourAnnule(s, [] {
        for (int i = 0; i < NbClients; ++i) {
            // The record is built within the timed part, since the step also has to build its own
            // from the old rows.
            zov::TxFicheClient f = Fiche(i);
            zov::TxClients::Enregistrer(f);
        }
    });
}

// Both insertion benchmarks use this text and fill its seven parameters by position, counted from
// 0. A change to the columns must be carried to both loops, to the type list in ParLots and to the
// table created in main.
const QString Insertion = QStringLiteral("INSERT INTO X_MESURE_INSERTION (ID, CODE, LIBELLE, PRIX, QTE, ACTIF, LE) VALUES (?, ?, ?, ?, ?, ?, ?)");

void ParLots(benchmark::State& s)
{
    using namespace zov;
    const DateHeure jour = DateHeure::Depuis(2025, 3, 15);
    DansUnTourAnnule(s, [&] {
        // One type per parameter, in the order of the statement.
        TxInsertion i(Insertion, {tpEntier, tpTexte, tpTexte, tpMontant, tpReel, tpBooleen, tpDate});
        for (int n = 0; n < NbLignes; ++n) {
            i.Entier(0, n);
            // The lengths 20 and 60 are those of the CODE and LIBELLE columns.
            i.Chaine(1, Code(n), 20);
            i.Chaine(2, Nom(n), 60);
            // Widened to 64 bits before the product; the other benchmark uses the same expression,
            // so the amounts are equal.
            i.Montant(3, Monnaie::DepuisUnites(int64_t(n) * 125));
            i.Reel(4, n * 0.5);
            i.Booleen(5, n % 2 == 0);
            i.DateH(6, jour);
            // Ends the row, once its seven values are set.
            i.Suivante();
        }
        // Called within the round, so that the end of the batch is timed too and comes before the
        // rollback.
        i.Poser();
    });
}

void LigneALigne(benchmark::State& s)
{
    using namespace zov;
    const QDate jour(2025, 3, 15);
    DansUnTourAnnule(s, [&] {
        // One statement for the whole round: its creation is timed once, then the loop pays for
        // binding and running it 20,000 times.
        TxRequete q(Connexion(), Insertion);
        for (int n = 0; n < NbLignes; ++n) {
            q.Lier(0, n);
            q.Lier(1, Code(n));
            q.Lier(2, Nom(n));
            q.Lier(3, QVariant::fromValue(Monnaie::DepuisUnites(int64_t(n) * 125)));
            q.Lier(4, n * 0.5);
            q.Lier(5, n % 2 == 0);
            q.Lier(6, jour);
            q.Executer();
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // In a transaction of its own, ahead of the rounds: their rollback removes the rows and leaves
    // the table in place.
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("CREATE TABLE X_MESURE_INSERTION (ID INTEGER, CODE VARCHAR(20), LIBELLE VARCHAR(60), "
                                                 "PRIX NUMERIC(18,4), QTE DOUBLE PRECISION, ACTIF BOOLEAN, LE DATE)"));
    });
    zov::Connexion().DansTransaction([] {
        // The codes Fiche and the step put on addresses; the empty title needs no row. Matching on
        // the code makes this work whether or not the model already holds them.
        for (const char* c : {"M", "MME", "SARL", "MMME"})
            zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE) VALUES (?, ?) MATCHING (CODE)"),
                                      {QString::fromLatin1(c), QString::fromLatin1(c)});
        // The country and, below, the sales category that Fiche names in its records.
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)"));
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"));
    });

    // The old management folder: a file to copy, read as the base in memory.
    const QString gestion = dossier.path() + QStringLiteral("/ancien");
    QDir().mkpath(gestion);
    {
        // The inner block closes the file, and so flushes it, before Copier reads it.
        QFile f(gestion + QStringLiteral("/GestMra.mdb"));
        if (!f.open(QIODevice::WriteOnly) || f.write("base de gestion") < 0)
            return 1;
    }
    const zov::TxBaseMemoire base = Gestion();
    Banc banc;
    // Ignores the path and returns a new copy of base, which is held by reference and so is
    // declared before the bench.
    banc.Source.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(base); };
    banc.Source.Designer(gestion, {}, dossier.path() + QStringLiteral("/travail"));
    banc.Source.Copier();

    // Alternated rounds, the best of each: the first round also grows the
    // database file, which the later ones find done.
    for (int tour = 1; tour <= NbToursClients; ++tour) {
        // The two sides take turns within a round, so that a slow drift of the machine weighs on
        // both. Names end with the round, and the part before it is the key used to find the best
        // time.
        benchmark::RegisterBenchmark(("clients/magasin/" + std::to_string(tour)).c_str(), Magasin)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("clients/etape/" + std::to_string(tour)).c_str(), Etape, &banc)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    for (int tour = 1; tour <= NbToursInsertion; ++tour) {
        benchmark::RegisterBenchmark(("insertion/lots/" + std::to_string(tour)).c_str(), ParLots)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("insertion/ligne/" + std::to_string(tour)).c_str(), LigneALigne)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    // These ratios are of clock time, so waits for the disk count on both sides.
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double etape = releve.Meilleur("clients/etape", NbToursClients), magasin = releve.Meilleur("clients/magasin", NbToursClients);
    const double lots = releve.Meilleur("insertion/lots", NbToursInsertion), ligne = releve.Meilleur("insertion/ligne", NbToursInsertion);
    if (magasin > 0)
        std::printf("Étape des clients sur %d clients en mémoire / les mêmes fiches enregistrées par le magasin des clients, en une "
                    "transaction (meilleur de %d tours) : %.0f ms / %.0f ms ; rapport %.3f (objectif : 1.3 au plus)\n",
                    NbClients, NbToursClients, etape, magasin, etape / magasin);
    // Below 1 the batch builder is the faster: 180 ms against 200 ms would print 0.900.
    if (ligne > 0)
        std::printf("%d lignes par le constructeur d'insertions / une instruction préparée exécutée par ligne (meilleur de %d tours) : "
                    "%.0f ms / %.0f ms ; rapport %.3f (objectif : 1.1 au plus)\n",
                    NbLignes, NbToursInsertion, lots, ligne, lots / ligne);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    // Depends on the two reference times having been obtained; a ratio above its target does not
    // change it.
    return magasin > 0 && ligne > 0 ? 0 : 1;
}
