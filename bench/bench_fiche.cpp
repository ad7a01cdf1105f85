// Record forms, offscreen: Ouvrir of a form over a customer with 12
// supplementary zones (its load, the record lock, the journal mark, the
// zones' values) against the same reads and lock raw through the layer; the change detection on a 200,000-row journal against a
// one-row select by key.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Session.h"
#include "core/Verrous.h"
#include "core/Zones.h"
#include "tests/ui/lists/support/ClientsEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// The printed results spell out 200 000 and 12 in their text, so a change to either constant has
// to be carried there.
constexpr int NbJournal = 200000;
constexpr int NbZones = 12;
int32_t IdClient = 0;
// Select of the zone columns for one customer. Main builds it once the zones are created, as the
// column names come from them.
QString SqlZones;

// Read by position: field 0 is the identifier, field 1 the code.
const QString SqlClient = QStringLiteral("SELECT T.ID_TIERS, T.CODE, T.ACTIF, T.CREE_LE FROM TIERS T WHERE T.ID_TIERS = ?");

// A minimal form for timing the base class: it loads one row, writes nothing, and names the table
// and zones that Ouvrir has to deal with. Its key is the one LecturesBrutes locks under, so both
// sides take the same kind of lock.
class TxFicheMesure : public TxVueFiche {
public:
    TxFicheMesure()
    {
        SetCle(QStringLiteral("TIERS.CLIENTS.FICHE"));
        resize(1000, 640);
    }

protected:
    void Charger(const QString& cle) override
    {
        auto q = Connexion().Requete(SqlClient);
        q->Lier(0, cle.toInt());
        q->Ouvrir();
        FCode = q->Champ(1).Texte();
    }
    QString Ecrire() override { return {}; }
    QString TitreFiche() override { return FCode; }
    // Names the journal entries that concern this record. A key that is empty or not a number
    // converts to 0, and the form then reports no target.
    bool CibleHistorique(QString& table, int64_t& id) override
    {
        table = QStringLiteral("TIERS");
        id = CleEnreg().toLongLong();
        return id > 0;
    }
    QString TableZones() override { return QStringLiteral("CLIENT"); }

private:
    QString FCode;
};

// The form is built and destroyed inside the timed loop, so its construction counts as part of
// opening it.
void Ouvrir(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxFicheMesure f;
        f.Ouvrir(QString::number(IdClient));
        benchmark::DoNotOptimize(f.TientVerrou());
    }
}

// The floor for Ouvrir: the customer's row, its zones, the lock in a transaction, the last journal
// number, then the release. Each query is dropped before the next step.
void LecturesBrutes(benchmark::State& etat)
{
    for (auto _ : etat) {
        auto q = Connexion().Requete(SqlClient);
        q->Lier(0, IdClient);
        q->Ouvrir();
        benchmark::DoNotOptimize(q->Champ(1).Texte());
        q.reset();
        auto z = Connexion().Requete(SqlZones);
        z->Lier(0, IdClient);
        z->Ouvrir();
        benchmark::DoNotOptimize(z->Champ(0).Texte());
        z.reset();
        TxVerrouInfo info;
        const QString cle = QString::number(IdClient);
        Connexion().DansTransaction([&] { TxVerrous::Prendre(QStringLiteral("TIERS.CLIENTS.FICHE"), cle, info); });
        // MAX over no rows is null, which COALESCE turns into 0. For this customer it runs over
        // the 40 entries main writes for it among the 200,000.
        benchmark::DoNotOptimize(Connexion().ScalaireInt64(
            QStringLiteral("SELECT COALESCE(MAX(ID_JOURNAL), 0) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = ? AND ID_CIBLE = ?"),
            {QStringLiteral("TIERS"), qint64(IdClient)}, 0));
        // Released within the iteration, so the next one starts again from a record this loop does
        // not hold.
        Connexion().DansTransaction([&] { TxVerrous::Relacher(QStringLiteral("TIERS.CLIENTS.FICHE"), cle); });
    }
}

// The form Detection questions. Main opens it once, after the journal is filled, so that opening
// it is not part of the timing.
TxFicheMesure* FicheOuverte = nullptr;

// One iteration is 100 calls, as in SelectParCle, so the ratio of the two is also the ratio per
// call. A single call would be short for a benchmark registered with one iteration.
void Detection(benchmark::State& etat)
{
    for (auto _ : etat)
        for (int i = 0; i < 100; ++i)
            FicheOuverte->TableChangeeAilleurs(QStringLiteral("TIERS"));
}

// The query is created, bound and opened anew each time, so the floor is a complete select and not
// a repeated fetch.
void SelectParCle(benchmark::State& etat)
{
    for (auto _ : etat)
        for (int i = 0; i < 100; ++i) {
            auto q = Connexion().Requete(SqlClient);
            q->Lier(0, IdClient);
            q->Ouvrir();
            benchmark::DoNotOptimize(q->Champ(0).Entier());
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    test::CreerClientsEssai(200);
    IdClient = Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS"), {}, 0);
    // Twelve fields of every kind, filled for the measured customer.
    static const char* const Genres[] = {"TEXTE", "NOMBRE", "DATE", "OUI_NON", "CHOIX", "TEXTE"};
    QVariantList valeurs;
    // The kind and the value are both picked with i % 6, so the two lists must keep the same
    // order. Zone 9 (i = 8) is a DATE and gets 9 January 2026; zone 8 (i = 7) is a NOMBRE and gets
    // 19.5.
    for (int i = 0; i < NbZones; ++i) {
        TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
        z.Nom = QStringLiteral("MESURE%1").arg(i + 1);
        z.Libelle = QStringLiteral("Mesure %1").arg(i + 1);
        z.TypeZone = QString::fromLatin1(Genres[i % 6]);
        z.Ordre = i + 1;
        z.Decimales = 2;
        // Set on each zone whatever its kind. The value written for the CHOIX zones, "Deux", has
        // to be one of these lines.
        z.Choix = QStringLiteral("Un\nDeux\nTrois");
        TxZones::Creer(z);
        const QVariant v[] = {QStringLiteral("Texte %1").arg(i), 12.5 + i, QVariant::fromValue(DateHeure::Depuis(2026, 1, 1 + i)),
                              true, QStringLiteral("Deux"), QStringLiteral("Autre")};
        valeurs << v[i % 6];
    }
    Connexion().DansTransaction([&] {
        TxZones::Ecrire(QStringLiteral("CLIENT"), IdClient, TxZones::PourEmplacement(QStringLiteral("CLIENT")), valeurs);
    });
    SqlZones = QStringLiteral("SELECT %1 FROM TIERS WHERE ID_TIERS = ?")
                   .arg(TxZones::Colonnes(QStringLiteral("CLIENT"), {}).join(QStringLiteral(", ")));
    QElapsedTimer montre;
    montre.start();
    // The journal of a busy dossier: other records, and this one's own entries.
    Connexion().DansTransaction([&] {
        // The loop runs inside the database server, one statement instead of 200,000 round trips.
        // MOD spreads the entries over 5,000 identifiers starting at the measured customer, which
        // gets those for I = 0, 5000, 10000 and so on: 40 entries. The last of them is I = 195000,
        // with 4,999 entries of other records after it.
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
            "INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, ACTION, TABLE_CIBLE, ID_CIBLE) "
            "VALUES (1, 'POSTE-1', 'MODIF', 'TIERS', MOD(:I, 5000) + %2); I = I + 1; END END").arg(NbJournal).arg(IdClient));
    });
    std::printf("%d lignes de journal écrites en %.1f s\n", NbJournal, double(montre.elapsed()) / 1000);
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    // Opened after the session, under the signed-in user, and after the journal is filled, so the
    // mark it takes already covers those rows.
    TxFicheMesure ouverte;
    ouverte.Ouvrir(QString::number(IdClient));
    FicheOuverte = &ouverte;

    constexpr int Tours = 5;
    // Each round runs the four measures in turn, so a slow or fast spell of the machine touches
    // both sides of a ratio, and the best round of each is kept.
    for (int tour = 1; tour <= Tours; ++tour) {
        const std::string n = "/" + std::to_string(tour);
        benchmark::RegisterBenchmark(("fiche/ouvrir" + n).c_str(), Ouvrir)->Unit(benchmark::kMillisecond)->Iterations(20);
        benchmark::RegisterBenchmark(("fiche/lectures_brutes" + n).c_str(), LecturesBrutes)->Unit(benchmark::kMillisecond)->Iterations(20);
        benchmark::RegisterBenchmark(("fiche/detection" + n).c_str(), Detection)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("fiche/select_cle" + n).c_str(), SelectParCle)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The iteration counts repeat those of the registration above, 20 for opening and 1 for
    // detection; they have to change together.
    const double ouvrir = releve.Meilleur("fiche/ouvrir", Tours, 20),
                 brutes = releve.Meilleur("fiche/lectures_brutes", Tours, 20);
    const double detection = releve.Meilleur("fiche/detection", Tours, 1),
                 cle = releve.Meilleur("fiche/select_cle", Tours, 1);
    if (brutes > 0)
        std::printf("Ouvrir une fiche client à 12 zones supplémentaires (lecture, verrou, repère du journal, zones) / "
                    "mêmes lectures et verrou bruts : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    ouvrir / brutes);
    if (cle > 0)
        std::printf("Détection des modifications sur 200 000 lignes de journal / select d'une ligne par clé : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    detection / cle);
    benchmark::Shutdown();
    FicheOuverte = nullptr;
    mesure::FermerConnexion();
    return 0;
}
