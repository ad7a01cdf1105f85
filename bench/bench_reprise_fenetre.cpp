// What the window costs a migration: a trial of 2,000 old invoices run
// through the migration window (its worker thread, the progress queued to
// the window, the events pumped as a person's session pumps them), against
// the same trial by the engine on the main thread. Both roll back, so every
// round starts from the same new dossier; alternated rounds, the best of each.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "migration/Moteur.h"
#include "migration/fenetre/FenetreMigration.h"
#include "platform/mdb/BaseMemoire.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// One line per invoice here, as the subject is the window's overhead and not the volume of lines.
constexpr int NbFactures = 2000;
constexpr int NbTours = 3;

// Builds the old database for a complete trial, so it also carries the VAT rate and the customer
// that the invoices refer to.
zov::TxBaseMemoire Gestion()
{
    using namespace zov;
    TxBaseMemoire b;
    b.AjouterTable(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}}).Ajouter({QStringLiteral("N"), 20.0});
    b.AjouterTable(QStringLiteral("Client"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}})
        .Ajouter({QStringLiteral("MESURE"), QStringLiteral("Client mesuré")});
    // Used again in the loop after the next AjouterTable, so the reference has to survive that
    // call.
    TxTableMemoire& e = b.AjouterTable(QStringLiteral("Entete Facture"),
                                       {{QStringLiteral("Code"), caTexte},     {QStringLiteral("Type"), caTexte},       {QStringLiteral("Date"), caDate},
                                        {QStringLiteral("Client"), caTexte},   {QStringLiteral("HT1 Piece"), caDecimal}, {QStringLiteral("TVA1 Piece"), caDecimal},
                                        {QStringLiteral("TotalTTC"), caDecimal}, {QStringLiteral("CalCulTva"), caBooleen}, {QStringLiteral("PieceTrans"), caBooleen}});
    TxTableMemoire& l = b.AjouterTable(QStringLiteral("Ligne Facture"),
                                       {{QStringLiteral("CodeFacture"), caTexte}, {QStringLiteral("NumeroLigne"), caEntier},
                                        {QStringLiteral("TypeLigne"), caTexte},   {QStringLiteral("LibelleLigne"), caTexte},
                                        {QStringLiteral("TotalLigneHT"), caDecimal}, {QStringLiteral("TauxTVA"), caDecimal}});
    for (int i = 1; i <= NbFactures; ++i) {
        const QString code = QString::number(i);
        // Amounts agree with the single line: 100 + 20 = 120. Dates run over 400 days and start
        // again, so invoice 399 is dated 3 February 2025 and invoice 400 returns to 1 January
        // 2024.
        e.Ajouter({code, QStringLiteral("F"), QDate(2024, 1, 1).addDays(i % 400), QStringLiteral("MESURE"), 100.0, 20.0, 120.0, true, true});
        l.Ajouter({code, 1, QStringLiteral("R"), QStringLiteral("Réparation"), 100.0, 20.0});
    }
    return b;
}

// Shared by the two benchmarks so that both run with the same options. Fenetre is not owned: it
// points to main's window, which must outlive the run.
struct Banc {
    zov::TxOptions Options;
    zov::TxDeroulement Deroulement;
    zov::TxFenetreMigration* Fenetre = nullptr;
    bool Echec = false;
};

// The reference side: the engine called directly, blocking the main thread until the trial ends.
// Each trial gets a new report.
void ParLeMoteur(benchmark::State& s, Banc* banc)
{
    for (auto _ : s) {
        zov::TxRapport rapport;
        QString fichier;
        if (!zov::xReprendre(banc->Options, rapport, fichier, banc->Deroulement))
            banc->Echec = true;
    }
    // Echec is never reset, so one failed trial marks the later rounds of both benchmarks as
    // errors too, and main's exit code with them.
    if (banc->Echec)
        s.SkipWithError("l'essai du moteur a bloqué");
}

// Starts the trial through the window, then runs a local event loop until the window says it is no
// longer busy. The loop is what lets the progress queued by the worker thread be handled on this
// one.
void ParLaFenetre(benchmark::State& s, Banc* banc)
{
    zov::TxFenetreMigration& f = *banc->Fenetre;
    for (auto _ : s) {
        QEventLoop boucle;
        QTimer veille;
        // The end is found by polling. If the trial has ended before the loop starts, the first
        // tick closes it at once.
        QObject::connect(&veille, &QTimer::timeout, &boucle, [&] {
            if (!f.EnCours())
                boucle.quit();
        });
        // The 5 ms interval bounds the precision: a round may be counted up to about one tick too
        // long, little beside a trial of 2,000 invoices.
        veille.start(5);
        // The same 3 is given to OptionsDeLaFenetre in main, so that window and engine run the
        // same kind of trial.
        f.Lancer(3);
        boucle.exec();
        // Read only once the loop has ended, when the worker's result is in.
        if (!f.EssaiReussi())
            banc->Echec = true;
    }
    if (banc->Echec)
        s.SkipWithError("l'essai de la fenêtre a bloqué");
}

bool Fichier(const QString& chemin, const QByteArray& octets)
{
    // Creates the parent folder, so callers may name a path whose folder doesn't exist yet.
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when built. A value already
    // set is kept, so the window can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    QDir().mkpath(dossier.path() + QStringLiteral("/public"));
    QDir().mkpath(dossier.path() + QStringLiteral("/perso"));
    QDir().mkpath(dossier.path() + QStringLiteral("/programme"));
    qputenv("PUBLIC", QFile::encodeName(dossier.path() + QStringLiteral("/public")));
    qputenv("APPDATA", QFile::encodeName(dossier.path() + QStringLiteral("/perso")));
    qunsetenv("XDG_CONFIG_HOME");
    // Set before CheminConfig is asked for the settings file below.
    zov::TxConnexion::DefinirDossierProgramme(dossier.path() + QStringLiteral("/programme"));

    // The new dossier, with what the steps ask of it, named by the settings.
    QDir().mkpath(dossier.path() + QStringLiteral("/cible"));
    const QString base = dossier.path() + QStringLiteral("/cible/BENCH.FDB");
    // QFile::copy doesn't overwrite and fails if the source is missing, hence the message about
    // building the model.
    if (!QFile::copy(zov::mesure::ModeleBench(), base)) {
        std::fprintf(stderr, "Base modèle introuvable : %s (construisez la cible modele)\n", qPrintable(zov::mesure::ModeleBench()));
        return 1;
    }
    // The copy takes the model's permissions; without this a read-only model would give a base
    // that can't be written.
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner);
    zov::TxParamsConnexion p;
    p.Chemin = base;
    const QString ini = zov::TxConnexion::CheminConfig();
    // The window is meant to find the dossier through these settings, so they are written before
    // it is built.
    zov::TxConnexion::EcrireParams(ini, p);
    zov::Connexion().Ouvrir(p);
    zov::Connexion().DansTransaction([] {
        zov::MarquerLotAudit();
        for (const char* sql : {"UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EXO', 'Exonéré', 0, TRUE) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1) MATCHING (CODE)",
                                "INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('PRINC', 'Principal', TRUE)",
                                "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"})
            zov::Connexion().Executer(QString::fromUtf8(sql));
    });
    // Closed before the trials, which are given the base by its path in their options.
    zov::Connexion().Fermer();

    const QString ancien = dossier.path() + QStringLiteral("/Velcor");
    if (!Fichier(ancien + QStringLiteral("/GestMra.mdb"), "base de gestion"))
        return 1;
    const zov::TxBaseMemoire gestion = Gestion();

    Banc banc;
    // The factory keeps a reference to gestion and returns a copy for each opening. The window
    // receives a copy of this Deroulement, so both sides read the same data.
    banc.Deroulement.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(gestion); };
    zov::TxFenetreMigration fenetre;
    fenetre.Deroulement = banc.Deroulement;
    fenetre.show();
    // Follows the order a person would: folder typed, page 2 shown, first dossier chosen, page 3
    // shown. The options are read from the window only after that.
    fenetre.ChampGestion->setText(ancien);
    fenetre.Montrer(2);
    fenetre.ListeDossiers->setCurrentIndex(0);
    fenetre.Montrer(3);
    banc.Fenetre = &fenetre;
    banc.Options = fenetre.OptionsDeLaFenetre(3);
    // Guards the measure: if the window had picked another dossier, the engine would be given that
    // one as well.
    if (banc.Options.Base != base) {
        std::fprintf(stderr, "La fenêtre ne voit pas le dossier de la mesure.\n");
        return 1;
    }

    for (int tour = 1; tour <= NbTours; ++tour) {
        // Engine and window are registered in turn, so a slow drift of the machine weighs on both.
        // One iteration means one trial per round.
        benchmark::RegisterBenchmark(("moteur/" + std::to_string(tour)).c_str(), ParLeMoteur, &banc)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("fenetre/" + std::to_string(tour)).c_str(), ParLaFenetre, &banc)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double moteur = releve.Meilleur("moteur", NbTours), parFenetre = releve.Meilleur("fenetre", NbTours);
    // Nothing is printed after a failed trial, whose time would be meaningless. A ratio of 1.1
    // means 1100 ms by the window for 1000 ms by the engine.
    if (moteur > 0 && parFenetre > 0 && !banc.Echec)
        std::printf("Essai de %d factures par la fenêtre (fil de travail, avancement en file) / par le moteur sur le fil principal : "
                    "%.0f ms / %.0f ms ; rapport %.3f (objectif : 1.1 au plus)\n",
                    NbFactures, parFenetre, moteur, parFenetre / moteur);
    benchmark::Shutdown();
    // The connection is released before fb is stopped, and both before the temporary folder goes.
    zov::TxConnexion::Liberer();
    zov::fb::Arreter();
    // Missing measures or a failed trial give 1; missing the target does not.
    return moteur > 0 && parFenetre > 0 && !banc.Echec ? 0 : 1;
}
