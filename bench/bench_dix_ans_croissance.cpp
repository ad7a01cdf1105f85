// How the reads a person meets on a big garage's dossier grow with it:
// the ten years at a tenth of a big garage, then at twice and four times
// each of its counts (bench/DossierDixAns.h), the same reads on each:
// - the statistics by article over twelve months and by customer over the
//   ten years, the payments' totals with no filter (and, as their baseline,
//   the plain sum of every payment), the search of the first
//   administrator's login for the records without an account (on the
//   history never closed), each as its cost per row it shows: a read that
//   stays within what it shows keeps that cost whatever the rest of the
//   dossier holds (t ∝ k^e, e the exponent between 1× and 4×: ×4 costing at
//   most ×1.5 is e ≤ 0.3);
// - « Vérifier l'intégrité » of the closures, which checks everything:
//   its time at each size, its growth said;
// - « Préparer » of the reminders on the dossier at 4×, its index
//   statistics those of the day it started, against the same once they
//   are current;
// - and, on the dossier at 4×, every statement its build and these reads
//   prepared: the plans that read a table without an index with the
//   statistics it keeps and through one with current statistics, and
//   those that walk an index in its order while another filters it.
// Each is the engine's work (the process's CPU time, whatever threads a
// read spreads over), the best of a few rounds taken size after size.
#include "bench/DossierDixAns.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Relances.h"
#include "data/reference/Comptabilite.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "data/reference/RevueComptes.h"
#include "data/lists/Source.h"
#include "screens/23-payments/ReglementsClients.h"
#include "screens/24-banking/Clotures.h"
#include "screens/28-statistics/data/Statistiques.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace zov;

constexpr int NbTours = 3;
// The sizes compared, in growing order: 1, 2 and 4 times the tenth, or
// those ZOV_CROISSANCE lists from 1 ("1,2" for a quicker run); the largest also
// serves « Préparer » and the plans.
std::vector<int> LireFacteurs()
{
    std::vector<int> r;
    for (const QString& f : QString::fromLocal8Bit(qgetenv("ZOV_CROISSANCE")).split(u',', Qt::SkipEmptyParts))
        if (const int k = f.trimmed().toInt(); k > 0 && (r.empty() || k > r.back()))
            r.push_back(k);
    if (r.size() < 2 || r.front() != 1)
        r = {1, 2, 4};
    return r;
}
const std::vector<int> Facteurs = LireFacteurs();
const int Plus = Facteurs.back();

// "2 et 4": the sizes after the tenth, as the figures name them.
QString AutresTailles()
{
    QStringList r;
    for (std::size_t i = 1; i < Facteurs.size(); ++i)
        r << QString::number(Facteurs[i]);
    const QString dernier = r.takeLast();
    return r.isEmpty() ? dernier : r.join(QStringLiteral(", ")) + QStringLiteral(" et ") + dernier;
}

// The process's CPU time: the engine works on the threads that call it,
// this one and those a read spreads its parts over.
double Cpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The work's CPU time, and what it said it shows.
struct TxTemps {
    double Secondes = 0;
    double Montre = 1;
};

TxTemps Chronometrer(const std::function<double()>& travail)
{
    const double avant = Cpu();
    const double montre = travail();
    return {Cpu() - avant, montre};
}

// A fresh attachment on the copy: its page cache starts empty, as a workstation's does.
bool Ouvrir(const QString& chemin)
{
    Session().Fermer();
    Connexion().Fermer();
    return mesure::OuvrirDixAns(chemin);
}

void Fermer()
{
    Session().Fermer();
    Connexion().Fermer();
}

// --- The reads ---------------------------------------------------------------------------

double StatistiquesArticles()
{
    return double(TxStatistiques::Calculer(TxDemandeStat()).Lignes.size());
}

double StatistiquesClientsDixAns()
{
    TxDemandeStat d;
    d.Axe = asTiers;
    const QDate auj = QDate::currentDate();
    d.Periode = TxPeriode::Par(cpLibre, DateHeure::Depuis(auj.addYears(-10)), DateHeure::Depuis(auj));
    return double(TxStatistiques::Calculer(d).Lignes.size());
}

// The totals of the customer payments' list with its date filter cleared,
// read by the statement the list sends: three figures.
double TotauxReglements()
{
    TxVueReglementsClients vue;
    if (TxColonneListe* c = vue.Source()->Colonne(QStringLiteral("DATE_REGLEMENT")))
        c->Filtre.clear();
    QVariantList valeurs;
    const QString sql = vue.Source()->RequeteTotaux(valeurs);
    std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
    {
        TxRequete q(Connexion(), *t, sql);
        q.LierPositions(valeurs);
        for (bool l = q.Ouvrir(); l; l = q.Suivant())
            ;
    }
    t->Annuler();
    return 3;
}

// The baseline of those totals: every payment and every allocation of the
// dossier summed, as the list read them before the database kept them.
double TotauxParSomme()
{
    std::unique_ptr<fb::Transaction> t = Connexion().TransactionLecture();
    {
        TxRequete q(Connexion(), *t,
                    QStringLiteral("SELECT SUM(X.MONTANT), SUM(X.POSE), SUM(X.CREDIT) FROM (SELECT R.MONTANT, CAST(0 AS NUMERIC(18,4)) "
                                   "AS POSE, R.MONTANT AS CREDIT FROM REGLEMENTS_CLIENTS R UNION ALL SELECT CAST(0 AS NUMERIC(18,4)), "
                                   "F.MONTANT, -F.MONTANT FROM REGLEMENTS_CLIENTS_AFFECTATIONS F) X"));
        for (bool l = q.Ouvrir(); l; l = q.Suivant())
            ;
    }
    t->Annuler();
    return 3;
}

// « Recherche des tiers sans compte comptable… » of the first login: the
// records found, their accounts proposed.
double RechercheSansCompte()
{
    TxRattrapageComptes r;
    const QVector<TxFicheSansCompte> f = TxComptabilite::PreparerComptesVides(TxComptabilite::Lire(), r);
    return std::max(1.0, double(f.size()));
}

double Verifier()
{
    QStringList lignes;
    (void)TxVueClotures::Bilan(lignes);
    return 1;
}

// « Préparer » of the reminders at today, given back.
double Preparer()
{
    struct Annuler {};
    int n = 0;
    try {
        Connexion().DansTransaction([&] {
            n = TxRelances::Preparer(DateHeure::Aujourdhui());
            throw Annuler();
        });
    } catch (const Annuler&) {
    }
    return std::max(1, n);
}

struct TxLecture {
    const char* Nom;
    mesure::TxFormeDixAns Forme;
    double (*Travail)();
    bool ParLigne; // judged per row shown
    const char* Montre;
};

const TxLecture Lectures[] = {
    {"Statistiques des articles sur douze mois et leur période précédente", mesure::TxFormeDixAns::Close, StatistiquesArticles, true,
     "article montré"},
    {"Statistiques par client sur les dix ans", mesure::TxFormeDixAns::Close, StatistiquesClientsDixAns, true, "client montré"},
    {"Totaux des règlements clients sans filtre de date", mesure::TxFormeDixAns::Close, TotauxReglements, true, "total montré"},
    {"Totaux des règlements clients par la somme de chaque règlement (référence)", mesure::TxFormeDixAns::Close, TotauxParSomme, false,
     nullptr},
    {"Recherche des tiers sans compte comptable de la première connexion", mesure::TxFormeDixAns::JamaisClose, RechercheSansCompte, true,
     "fiche trouvée"},
    {"Clôtures, « Vérifier l'intégrité »", mesure::TxFormeDixAns::Close, Verifier, false, nullptr},
};

// The exponent e of t = a k^e fitted over the sizes (least squares in logs).
double Exposant(const std::vector<std::pair<double, double>>& points)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [k, t] : points) {
        const double x = std::log(k), y = std::log(std::max(t, 1e-6));
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = double(points.size());
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// --- Plans -------------------------------------------------------------------------------

// The tables a plan reads without an index ("T NATURAL"), by their alias.
QStringList Naturelles(const QString& plan)
{
    static const QRegularExpression naturel(QStringLiteral("(\\S+) NATURAL"));
    QStringList r;
    for (auto it = naturel.globalMatch(plan); it.hasNext();)
        r << it.next().captured(1);
    r.sort();
    return r;
}

// The tables a plan walks through one index in its order while another
// index filters it: the walk covers the whole order index, whatever the
// filter keeps ("T ORDER PK_T INDEX (FK_T)").
QStringList ParcoursEnOrdre(const QString& plan)
{
    static const QRegularExpression parcours(QStringLiteral("(\\S+) ORDER (\\S+) INDEX \\(([^)]*)\\)"));
    QStringList r;
    for (auto it = parcours.globalMatch(plan); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList filtres = m.captured(3).split(u',');
        for (QString& f : filtres)
            f = f.trimmed();
        if (!filtres.contains(m.captured(2)))
            r << m.captured(1);
    }
    return r;
}

// Each statement's plan on the attachment now open; empty for one it
// cannot prepare there (a temporary table of another run, a name gone).
std::map<QString, QString> Plans(const QStringList& instructions)
{
    std::map<QString, QString> r;
    // A transaction that may write, as a write is prepared in one; never
    // committed, nothing runs.
    fb::Transaction t(Connexion().Attachement());
    for (const QString& sql : instructions) {
        try {
            fb::Instruction i(t, sql, true);
            r[sql] = i.Plan().simplified();
        } catch (const std::exception&) {
            r[sql] = QString();
        }
    }
    t.Annuler();
    return r;
}

bool Mesurer()
{
    QTemporaryDir dossier;
    struct TxCopies {
        QString Close, JamaisClose;
    };
    std::map<int, TxCopies> copies;
    for (int k : Facteurs) {
        const mesure::TxTailleDixAns taille = mesure::TailleDixiemeFois(k);
        const QString sous = dossier.path() + QStringLiteral("/x%1").arg(k);
        QDir().mkpath(sous + QStringLiteral("/clos"));
        QDir().mkpath(sous + QStringLiteral("/jamais"));
        copies[k] = {mesure::CopieDossierDixAns(taille, sous + QStringLiteral("/clos")),
                     mesure::CopieDossierDixAns(taille, sous + QStringLiteral("/jamais"), mesure::TxFormeDixAns::JamaisClose)};
        if (copies[k].Close.isEmpty() || copies[k].JamaisClose.isEmpty())
            return false;
    }

    // Best time per read and size, and what the read showed.
    std::map<std::pair<int, int>, TxTemps> meilleurs;
    mesure::TxInstructionsNotees notees;
    for (int tour = 0; tour < NbTours; ++tour)
        for (int k : Facteurs)
            for (const mesure::TxFormeDixAns forme : {mesure::TxFormeDixAns::Close, mesure::TxFormeDixAns::JamaisClose}) {
                if (!Ouvrir(forme == mesure::TxFormeDixAns::Close ? copies[k].Close : copies[k].JamaisClose))
                    return false;
                for (int i = 0; i < int(std::size(Lectures)); ++i) {
                    if (Lectures[i].Forme != forme)
                        continue;
                    const TxTemps t = Chronometrer(Lectures[i].Travail);
                    auto it = meilleurs.find({i, k});
                    if (it == meilleurs.end() || t.Secondes < it->second.Secondes)
                        meilleurs[{i, k}] = t;
                }
                Fermer();
            }

    for (int i = 0; i < int(std::size(Lectures)); ++i) {
        const TxLecture& l = Lectures[i];
        std::vector<std::pair<double, double>> parLigne, total;
        QStringList dits;
        for (int k : Facteurs) {
            const TxTemps& t = meilleurs[{i, k}];
            parLigne.push_back({double(k), t.Secondes / t.Montre});
            total.push_back({double(k), t.Secondes});
            dits << (l.ParLigne ? QStringLiteral("%1× %2 s (%3)").arg(k).arg(t.Secondes, 0, 'f', 3).arg(t.Montre, 0, 'f', 0)
                                : QStringLiteral("%1× %2 s").arg(k).arg(t.Secondes, 0, 'f', 3));
        }
        std::printf("%s, dossier de dix ans au dixième, puis fois %s : %s\n", l.Nom, qPrintable(AutresTailles()),
                    qPrintable(dits.join(QStringLiteral(", "))));
        if (l.ParLigne)
            std::printf("%s, coût par %s, exposant de croissance du dossier au dixième à fois %d : %.2f (objectif : 0.3 au plus)\n", l.Nom,
                        l.Montre, Plus, Exposant(parLigne));
        else
            std::printf("%s, exposant de croissance du dossier au dixième à fois %d : %.2f\n", l.Nom, Plus, Exposant(total));
    }

    // The payments' totals the database keeps, against a plain sum of the
    // payments and their allocations, on each size: exact to the cent.
    for (int k : Facteurs) {
        if (!Ouvrir(copies[k].Close))
            return false;
        const double ecart = Connexion().ScalaireReel(
            QStringLiteral("SELECT ABS((SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS_CUMULS)"
                           " - (SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS))"
                           " + ABS((SELECT COALESCE(SUM(POSE), 0) FROM REGLEMENTS_CLIENTS_CUMULS)"
                           " - (SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS_AFFECTATIONS)) FROM RDB$DATABASE"),
            {}, -1);
        const qint64 lignes = Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_CUMULS"), {}, -1);
        Fermer();
        std::printf("Totaux des règlements clients tenus par la base, dossier de dix ans au dixième fois %d : %lld lignes tenues, "
                    "écart à la somme de chaque règlement et affectation %.4f (objectif : 0 au plus)\n",
                    k, lignes, ecart);
    }

    // « Préparer » at the largest size, the statistics it keeps against current ones, in
    // alternated rounds.
    const QString gardees = copies[Plus].Close;
    const QString ajour = dossier.path() + QStringLiteral("/x%1/ajour.fdb").arg(Plus);
    if (!QFile::copy(gardees, ajour) || !Ouvrir(ajour))
        return false;
    RecalculerStatistiquesIndex(Connexion());
    Fermer();
    double avecGardees = 0, avecAJour = 0;
    for (int tour = 0; tour < NbTours; ++tour)
        for (const QString& chemin : {gardees, ajour}) {
            if (!Ouvrir(chemin))
                return false;
            const double t = Chronometrer(Preparer).Secondes;
            double& m = chemin == gardees ? avecGardees : avecAJour;
            m = m == 0 ? t : std::min(m, t);
            Fermer();
        }
    std::printf("Relances, « Préparer », dossier de dix ans au dixième fois %d : %.2f s, statistiques des index gardées ; %.2f s, "
                "à jour\n",
                Plus, avecGardees, avecAJour);
    std::printf("Relances, « Préparer », dossier de dix ans au dixième fois %d, statistiques gardées sur à jour : %.2f (objectif : 1.5 au "
                "plus)\n",
                Plus, avecAJour > 0 ? avecGardees / avecAJour : 0.0);

    // Every statement of the build and of these reads, planned on both.
    QStringList instructions = mesure::InstructionsDixAns(mesure::TailleDixiemeFois(Plus), mesure::TxFormeDixAns::Close) + notees.Textes();
    instructions.removeDuplicates();
    if (!Ouvrir(gardees))
        return false;
    const std::map<QString, QString> anciens = Plans(instructions);
    Fermer();
    if (!Ouvrir(ajour))
        return false;
    const std::map<QString, QString> actuels = Plans(instructions);
    Fermer();
    int changes = 0, sansIndex = 0, enOrdre = 0;
    for (const QString& sql : instructions) {
        const QString& a = anciens.at(sql);
        const QString& b = actuels.at(sql);
        if (const QStringList t = ParcoursEnOrdre(a) + ParcoursEnOrdre(b); !t.isEmpty()) {
            ++enOrdre;
            std::printf("  Plan qui parcourt un index dans son ordre en filtrant par un autre (%s) :\n    %s\n    %s\n",
                        qPrintable(t.join(QStringLiteral(", "))), qPrintable(sql.simplified().left(400)), qPrintable(b));
        }
        if (a == b)
            continue;
        ++changes;
        // A table the current plan reaches through an index, read whole
        // with the kept statistics.
        QStringList naturelles = Naturelles(a);
        for (const QString& t : Naturelles(b))
            naturelles.removeOne(t);
        if (naturelles.isEmpty())
            continue;
        ++sansIndex;
        std::printf("  Plan qui dépend des statistiques (%s sans index) :\n    %s\n    gardées : %s\n    à jour : %s\n",
                    qPrintable(naturelles.join(QStringLiteral(", "))), qPrintable(sql.simplified().left(400)), qPrintable(a),
                    qPrintable(b));
    }
    std::printf("Instructions du dossier de dix ans au dixième fois %d (sa construction et ces lectures) : %lld, dont %d au plan "
                "différent selon les statistiques\n",
                Plus, qlonglong(instructions.size()), changes);
    std::printf("Instructions du dossier de dix ans au dixième fois %d qui lisent une table sans index avec ses statistiques gardées "
                "et par un index à jour : %d (objectif : 0 au plus)\n",
                Plus, sansIndex);
    std::printf("Instructions du dossier de dix ans au dixième fois %d qui parcourent un index dans son ordre en filtrant par un "
                "autre : %d (objectif : 0 au plus)\n",
                Plus, enOrdre);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxAvantApplication avant;
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    mesure::InstallerAppuisDixAns();
    const bool ok = Mesurer();
    mesure::FermerConnexion();
    return ok ? 0 : 1;
}
