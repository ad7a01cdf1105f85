/*
 * Runs the migration command line both in-process, by calling LireOptions and LigneDeCommande with
 * a buffer as output, and as a separate process, to pin down its French output lines, exit codes
 * and files. Four codes come out: 0 for a trial that ends well, 1 for a refusal before any work, 2
 * for a blocking or unexpected error, 3 when a table that is looked for is absent. A Reprise
 * fixture supplies the old bases, the target base, the work folder and the steps for the
 * in-process runs. Output is always cut into lines the same way, so tests can address the summary
 * by its distance from the end.
 */
#include "core/Connexion.h"
#include "migration/LigneDeCommande.h"
#include "tests/migration/Reprise.h"
#include "tests/platform/mdb/EcritureJet4.h"

#include <QBuffer>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

using namespace zov;
using namespace zov::test;

namespace {

// Empty parts are kept, because the tests locate the summary through its blank lines. Only the
// piece after the final newline is dropped: "a\n\n" splits into "a", "", "" and comes back as "a",
// "". Empty output gives an empty list.
QStringList Lignes(const QByteArray& sortie)
{
    QStringList l = QString::fromUtf8(sortie).split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Collects what an in-process run writes. The buffer must be open for writing before its address
// is handed to LigneDeCommande, hence the constructor.
struct Sortie {
    QBuffer Tampon;
    Sortie() { Tampon.open(QIODevice::WriteOnly); }
    // The leading :: is needed: inside the struct, the member's name hides the free function.
    QStringList Lignes() const { return ::Lignes(Tampon.data()); }
};

TEST(LigneDeCommandeReprise, LectureDesOptions)
{
    TxOptions o;
    QString erreur;
    // Each option is looked up on its own over the whole list, whatever the letter case of its
    // name. The word after --travail is therefore taken as its value even though it looks like an
    // option, and the same word still switches Appliquer on.
    ASSERT_TRUE(LireOptions({QStringLiteral("--GESTION"), QStringLiteral("/v"), QStringLiteral("--Base"), QStringLiteral("b.fdb"),
                             QStringLiteral("--travail"), QStringLiteral("--appliquer"), QStringLiteral("--gestion"), QStringLiteral("/autre"),
                             QStringLiteral("--sans-stock"), QStringLiteral("eq,dv"), QStringLiteral("--financier")},
                            o, erreur));
    EXPECT_EQ(o.Gestion, QStringLiteral("/v")); // the first occurrence counts
    EXPECT_EQ(o.Base, QStringLiteral("b.fdb"));
    EXPECT_EQ(o.Travail, QStringLiteral("--appliquer"));
    EXPECT_TRUE(o.Appliquer);
    EXPECT_FALSE(o.Demonstration);
    EXPECT_EQ(o.SansStock, QStringLiteral("eq,dv"));
    EXPECT_EQ(o.Financier, QString()); // given last, it has no value
    EXPECT_EQ(o.Ini, TxConnexion::CheminConfig());
    EXPECT_EQ(o.DateReprise, DateHeure());
    EXPECT_EQ(o.EpurerJusquau, DateHeure());

    struct Cas {
        QStringList Arguments;
        DateHeure Date, Epurer;
        QString Erreur;
    };
    // For --epurer, "NON" in any case gives DateHeure(-1), which stays distinct from the
    // DateHeure() of an empty or absent value. 31/02/2025 has the right shape but is no calendar
    // day, and 2025-03-15 is a real day in the wrong shape; both are refused with the option and
    // the text quoted back.
    const QVector<Cas> cas = {
        {{QStringLiteral("--epurer"), QStringLiteral("NON")}, {}, DateHeure(-1), {}},
        {{QStringLiteral("--epurer"), QString()}, {}, DateHeure(), {}},
        {{QStringLiteral("--date"), QStringLiteral("15/03/2025"), QStringLiteral("--epurer"), QStringLiteral("31/12/2022")},
         DateHeure::Depuis(2025, 3, 15), DateHeure::Depuis(2022, 12, 31), {}},
        {{QStringLiteral("--date"), QStringLiteral("31/02/2025")}, {}, {},
         QStringLiteral("La date donnée à --date n'est pas une date jj/mm/aaaa : 31/02/2025")},
        {{QStringLiteral("--epurer"), QStringLiteral("2025-03-15")}, {}, {},
         QStringLiteral("La date donnée à --epurer n'est pas une date jj/mm/aaaa : 2025-03-15")},
    };
    // The same options object serves every case, so each successful read must also reset what the
    // previous one set: the second case expects EpurerJusquau to go from DateHeure(-1) back to
    // DateHeure(). After a refusal only the message is checked, not the fields.
    for (const Cas& c : cas) {
        erreur.clear();
        EXPECT_EQ(LireOptions(c.Arguments, o, erreur), c.Erreur.isEmpty()) << c.Arguments.join(u' ').toStdString();
        EXPECT_EQ(erreur, c.Erreur);
        if (c.Erreur.isEmpty()) {
            EXPECT_EQ(o.DateReprise, c.Date);
            EXPECT_EQ(o.EpurerJusquau, c.Epurer);
        }
    }
}

TEST(LigneDeCommandeReprise, RefusAvantToutTravail)
{
    Reprise r;
    // Everything a run needs except --base, so that each case below differs from a valid call by
    // its last arguments alone.
    const QStringList requis = {QStringLiteral("--gestion"), r.Gestion, QStringLiteral("--travail"), r.Travail, QStringLiteral("--ini"), r.Ini};
    struct Cas {
        QStringList Arguments;
        QString Ligne;
    };
    // A --base without a value and one holding a single space both count as missing and bring the
    // usage line. The last two cases give a real base, so the refusal can only come from the date
    // or from the pair of contradictory switches.
    const QVector<Cas> cas = {
        {requis + QStringList{QStringLiteral("--base")}, UsageMigration()},
        {requis + QStringList{QStringLiteral("--base"), QStringLiteral(" ")}, UsageMigration()},
        {requis + QStringList{QStringLiteral("--base"), r.Base->Chemin(), QStringLiteral("--date"), QStringLiteral("31/02/2025")},
         QStringLiteral("La date donnée à --date n'est pas une date jj/mm/aaaa : 31/02/2025")},
        {requis + QStringList{QStringLiteral("--base"), r.Base->Chemin(), QStringLiteral("--demonstration"), QStringLiteral("--appliquer")},
         QStringLiteral("--demonstration ne se combine pas avec --appliquer : la démonstration est un essai, jamais une reprise définitive.")},
    };
    for (const Cas& c : cas) {
        Sortie s;
        EXPECT_EQ(LigneDeCommande(c.Arguments, &s.Tampon, r.Deroulement), 1);
        // The whole output is compared, so a refusal is exactly one line, with no progress line
        // before it.
        EXPECT_EQ(s.Lignes(), QStringList{c.Ligne});
        EXPECT_FALSE(QFileInfo::exists(r.Travail)); // nothing copied, nothing written
    }
    EXPECT_EQ(UsageMigration(), QStringLiteral("Usage : ZovRivuraMigration --gestion <dossier> [--financier <dossier>] --base <base.fdb> "
                                               "--travail <dossier> [--ini <ZovRivura.ini>] [--appliquer] [--sans-stock EQ,DV] "
                                               "[--date jj/mm/aaaa] [--epurer jj/mm/aaaa|non]"));
}

// A trial with all its tables present: the progress lines come first, then a blank line, then the
// summary. The positions checked below depend on that layout.
TEST(LigneDeCommandeReprise, EssaiSurLaSortie)
{
    Reprise r;
    r.PreparerParametres();
    r.CompleterBases();
    Sortie s;
    const QStringList arguments = {QStringLiteral("--gestion"), r.Gestion, QStringLiteral("--base"), r.Base->Chemin(),
                                   QStringLiteral("--travail"), r.Travail, QStringLiteral("--ini"), r.Ini};
    EXPECT_EQ(LigneDeCommande(arguments, &s.Tampon, r.Deroulement), 0);
    const QStringList l = s.Lignes();
    // The first blank line ends the progress part. The assertion stops the test both when there is
    // none (-1) and when the output starts with one (0), since the slice taken next would be
    // meaningless.
    const qsizetype vide = l.indexOf(QString());
    ASSERT_GT(vide, 0);
    EXPECT_EQ(l.mid(0, vide), QStringList({QStringLiteral("  .. Copie des bases de l'ancien logiciel"), QStringLiteral("  .. Relevé des tables"),
                                           QStringLiteral("  .. Contrôle du dossier Zov Rorade"),
                                           QStringLiteral("  .. Purge de la démonstration du modèle"), QStringLiteral("  .. Paramètres du dossier"),
                                           QStringLiteral("  .. Clients"), QStringLiteral("  .. Fournisseurs"),
                                           QStringLiteral("  .. Marques, modèles et véhicules"), QStringLiteral("  .. Pièces et main-d'œuvre"),
                                           QStringLiteral("  .. Devis, ordres de réparation, bons de livraison, factures et avoirs"),
                                           QStringLiteral("  .. Stock"), QStringLiteral("  .. Comptes des articles"),
                                           QStringLiteral("  .. Comptes à neuf caractères"), QStringLiteral("  .. Contrôles")}));
    EXPECT_EQ(l.value(vide + 1), QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor - ESSAI (rien ne sera gardé)"));
    // Journal() returns a path with a placeholder, filled here with the kind of run. The end of
    // the summary is read backwards: the journal path is last, a blank line precedes it, and the
    // verdict is fourth from the end. value() yields an empty string when the output is too short,
    // so the check fails instead of going out of range.
    EXPECT_EQ(l.last(), QStringLiteral("Journal : ") + r.Journal().arg(QStringLiteral("essai")));
    EXPECT_EQ(l.value(l.size() - 2), QString());
    EXPECT_EQ(l.value(l.size() - 4), QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide."));

    // A failure outside the program's family: one line and exit code 2.
    r.Remplacer(QStringLiteral("Clients"), [](TxContexte&) { throw std::runtime_error("imprevu"); });
    // A fresh buffer keeps the failed run's lines apart from the first run's. The same fixture can
    // serve again because the trial above left the target empty.
    Sortie echec;
    EXPECT_EQ(LigneDeCommande(arguments, &echec.Tampon, r.Deroulement), 2);
    EXPECT_EQ(echec.Lignes().last(), QStringLiteral("La reprise s'est arrêtée sur une erreur imprévue : imprevu"));
}

// An old base that lacks a table the run looks for (a faulty copy loses a
// catalogue row, and the table with it): the trial goes to its end, the
// summary names the table and counts it among the points to look at, and
// the exit code is 3, neither the success nor the blocking one.
TEST(LigneDeCommandeReprise, UneTableAbsenteEstDiteEtSortEnTrois)
{
    // The row of nulls is the control: with nothing left out, the run must return 0 and never
    // mention a missing table. The others pair a table with the exact summary line expected, where
    // the label is not always the table's name, as with "Entete Facture" and "Factures et avoirs".
    const struct {
        const char* Table;
        const char* Ligne;
    } cas[] = {
        {nullptr, nullptr},
        {"Vehicule", "  Véhicules : pas de table Vehicule dans GestMra.mdb"},
        {"Piece", "  Pièces : pas de table Piece dans GestMra.mdb"},
        {"Stock", "  Stock : pas de table Stock dans GestMra.mdb"},
        {"Forfait", "  Forfaits : pas de table Forfait dans GestMra.mdb"},
        {"Peinture", "  Codes peinture : pas de table Peinture dans GestMra.mdb"},
        {"Entete Facture", "  Factures et avoirs : pas de table Entete Facture dans GestMra.mdb"},
        {"Fournisseur", "  Fournisseurs : pas de table Fournisseur dans GestMra.mdb"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Table ? c.Table : "rien ne manque");
        // Each case builds its own fixture, so a base lacking one table never carries over into
        // the next case.
        Reprise r;
        r.PreparerParametres();
        r.CompleterBases(c.Table ? QStringList{QString::fromUtf8(c.Table)} : QStringList());
        Sortie s;
        const QStringList arguments = {QStringLiteral("--gestion"), r.Gestion, QStringLiteral("--base"), r.Base->Chemin(),
                                       QStringLiteral("--travail"), r.Travail, QStringLiteral("--ini"), r.Ini};
        const int code = LigneDeCommande(arguments, &s.Tampon, r.Deroulement);
        const QStringList l = s.Lignes();
        const QString tout = l.join(u'\n');
        EXPECT_EQ(l.value(l.size() - 4), QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide.")) << tout.toStdString();
        if (!c.Table) {
            EXPECT_EQ(code, 0) << tout.toStdString();
            EXPECT_FALSE(tout.contains(QStringLiteral("pas de table"))) << tout.toStdString();
            continue;
        }
        EXPECT_EQ(code, 3);
        EXPECT_EQ(l.count(QStringLiteral("Tables que la reprise cherche et ne trouve pas")), 1) << tout.toStdString();
        EXPECT_TRUE(l.contains(QString::fromUtf8(c.Ligne))) << tout.toStdString();
        // Exactly one such line in the whole output: the missing table is not reported twice, and
        // no other table is reported along with it.
        EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const QString& x) { return x.contains(QStringLiteral(" : pas de table ")); }), 1);
        const qsizetype remede = l.indexOf(QStringLiteral("  Une copie abîmée perd des tables : recopiez GestMra.mdb depuis le poste de l'ancien "
                                                          "logiciel,"));
        // indexOf gives -1 when the advice is absent, and remede + 1 would then point at the first
        // line of the output.
        ASSERT_GT(remede, 0) << tout.toStdString();
        EXPECT_EQ(l.value(remede + 1), QStringLiteral("  puis relancez la reprise. Ce qui manque aussi à l'original n'est pas repris."));
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [](const QString& x) { return x.startsWith(QStringLiteral("  1 point à regarder dans le journal")); }))
            << tout.toStdString();
        const QString journal = QString::fromUtf8(ConfigDeTest::Lire(r.Journal().arg(QStringLiteral("essai"))));
        // mid(2) takes off the summary's two-space indent, because the journal puts its own marker
        // there: "  Stock : pas de table..." becomes "  A REGARDER  Stock : pas de table...".
        EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  ") + QString::fromUtf8(c.Ligne).mid(2))) << journal.toStdString();
    }
}

// The program as a script runs it, without a display.
struct Programme {
    QProcess P;
    explicit Programme(const QString& publicDir)
    {
        // The child keeps the runner's environment apart from these changes. QT_QPA_PLATFORM goes
        // with the two display variables, as a runner that sets it to "offscreen" would let Qt
        // open windows without a display and the no-screen answer would not be exercised. PUBLIC
        // points to a folder chosen by the test rather than the machine's own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("PUBLIC"), publicDir);
        P.setProcessEnvironment(env);
        P.setProgram(QStringLiteral(ZOV_PROGRAMME_MIGRATION));
    }
    // Returns the program's exit code, or a negative value that no exit code can take: -1 if it
    // did not start or was not done within two minutes, -2 if it crashed. A child still running
    // after the timeout is killed when the QProcess is destroyed.
    int Lancer(const QStringList& arguments)
    {
        P.setArguments(arguments);
        P.start();
        if (!P.waitForFinished(120000))
            return -1;
        return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -2;
    }
    // Reading empties the process's buffer, so a second call would return nothing; callers keep
    // the list. Standard error is a separate channel and is not included.
    QStringList Lignes() { return ::Lignes(P.readAllStandardOutput()); }
};

TEST(LigneDeCommandeReprise, LeProgramme)
{
    QTemporaryDir racine;
    // Without argument the window is asked for: without a display, the
    // program says so and gives the usage line, never a Qt abort.
    Programme sansArgument(racine.path());
    EXPECT_EQ(sansArgument.Lancer({}), 1);
    EXPECT_EQ(sansArgument.Lignes(),
              (QStringList{QStringLiteral("La fenêtre de la reprise demande un écran : sans écran, lancez-la avec ses options."), UsageMigration()}));

    // This folder does not exist yet. The run creates it and leaves its two files there even
    // though it is blocked by the missing management folder.
    const QString travail = racine.path() + QStringLiteral("/travail");
    Programme absent(racine.path());
    EXPECT_EQ(absent.Lancer({QStringLiteral("--gestion"), racine.path() + QStringLiteral("/absent"), QStringLiteral("--base"),
                             racine.path() + QStringLiteral("/D1/D1.FDB"), QStringLiteral("--travail"), travail}),
              2);
    const QStringList l = absent.Lignes();
    EXPECT_TRUE(l.contains(QStringLiteral("  BLOQUANT  Le dossier de gestion est introuvable : ") + racine.path() +
                           QStringLiteral("/absent")))
        << l.join(u'\n').toStdString();
    // Sorting by name puts "rapport_" before "resume_", which fixes the two indexes below and lets
    // the last output line be matched to the report, not the summary.
    const QStringList fichiers = QDir(travail).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(fichiers.size(), 2) << fichiers.join(u' ').toStdString();
    EXPECT_TRUE(fichiers[0].startsWith(QStringLiteral("rapport_essai_")));
    EXPECT_TRUE(fichiers[1].startsWith(QStringLiteral("resume_essai_")));
    EXPECT_EQ(l.last(), QStringLiteral("Journal : ") + travail + u'/' + fichiers[0]);
}

// The program with an output whose reader is gone before it starts: every
// write fails (EPIPE), and the run goes on to its end all the same.
TEST(LigneDeCommandeReprise, LeProgrammeSansLecteur)
{
    QTemporaryDir racine;
    const QString travail = racine.path() + QStringLiteral("/travail");
    const QByteArray programme = QByteArrayLiteral(ZOV_PROGRAMME_MIGRATION);
    // This list owns the bytes that argv points into, so it must stay alive and unmodified until
    // execve. The first entry is the program itself, as argv[0] is by convention.
    const QList<QByteArray> arguments = {programme, "--gestion", QFile::encodeName(racine.path() + QStringLiteral("/absent")), "--base",
                                         QFile::encodeName(racine.path() + QStringLiteral("/D1.FDB")), "--travail", QFile::encodeName(travail)};
    std::vector<char*> argv;
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    // execve finds the end of both arrays by a null pointer, here and for envp below.
    argv.push_back(nullptr);
    // Everything the child needs is made before the fork: it only calls
    // what is safe between fork and exec.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PUBLIC"), racine.path());
    QList<QByteArray> variables;
    for (const QString& v : env.toStringList())
        variables << v.toLocal8Bit();
    std::vector<char*> envp;
    for (const QByteArray& v : variables)
        envp.push_back(const_cast<char*>(v.constData()));
    envp.push_back(nullptr);
    // tube[0] is the reading end. It is closed before the fork so that neither process holds a
    // copy; if one stayed open, the child's writes would succeed and the test would prove nothing.
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    ::close(tube[0]);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action, whatever this runner does with the signal.
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(tube[1], 1);
        ::close(tube[1]);
        ::execve(programme.constData(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(tube[1]);
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    // With the default action restored before execve, a program that did nothing about SIGPIPE
    // would be killed at its first write and land here with the signal's number. Exiting normally
    // shows that it deals with the signal itself.
    ASSERT_TRUE(WIFEXITED(etat)) << "signal " << (WIFSIGNALED(etat) ? WTERMSIG(etat) : 0);
    // The same code as for a missing management folder with a working output, so the broken pipe
    // does not alter the result. A failed execve would show as 127.
    EXPECT_EQ(WEXITSTATUS(etat), 2);
    EXPECT_EQ(QDir(travail).entryList(QDir::Files).size(), 2);
}

// The tables of a whole management base, empty but those given, as a real
// Access file holds them; `sauf` left out.
QByteArray GestionEntiere(const QVector<TxTableJet>& donnees, const QString& sauf = {})
{
    // The search below runs over this growing copy, not over `donnees`, so a table that
    // TablesCherchees lists more than once is added only once. `sauf` holds back only the empty
    // tables added here: a table passed in `donnees` is kept even if it has that name.
    QVector<TxTableJet> tables = donnees;
    for (const TxTableCherchee& t : TablesCherchees()) {
        if (t.Base == bcFinancier || t.Table == sauf ||
            std::any_of(tables.begin(), tables.end(), [&](const TxTableJet& d) { return d.Nom == t.Table; }))
            continue;
        TxTableJet vide;
        vide.Nom = t.Table;
        // An added table gets every column the migration looks for, each with a type matching its
        // category and text as the fallback. Tables that were passed in keep only their own
        // columns.
        for (const TxColonneAccess& c : ColonnesCherchees(t.Table))
            vide.Colonnes.append({c.Nom, c.Categorie == caEntier ? tjEntierLong
                                         : c.Categorie == caDecimal ? tjDouble
                                         : c.Categorie == caDate    ? tjDate
                                                                    : tjTexte});
        tables << vide;
    }
    return EcrireJet4(tables);
}

// The shipped steps, a real Access file and a new dossier, end to end; the
// same file without its vehicles' table (as a damaged copy loses it) ends
// with the table named and exit code 3.
TEST(LigneDeCommandeReprise, LeProgrammeEssaieUnDossierNeuf)
{
    Reprise r;
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}};
    client.Lignes << QVariantList{QStringLiteral("C001"), QStringLiteral("Martin")};
    TxTableJet tva;
    tva.Nom = QStringLiteral("Tva");
    tva.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Taux"), tjDouble}};
    tva.Lignes << QVariantList{QStringLiteral("N"), 20.0};
    ConfigDeTest::Ecrire(r.Gestion + QStringLiteral("/GestMra.mdb"), GestionEntiere({client, tva}));
    r.Ouvrir();
    // MATCHING (CODE) updates the row if the code is already there and inserts it otherwise, so
    // this setup works whatever rows the base starts with.
    r.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EXO', 'Exonéré', 0, TRUE) MATCHING (CODE)"));
    // What the end checks ask of every customer: a tariff type and a sales category.
    r.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1) MATCHING (CODE)"));
    r.Ecrire(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)"));
    r.Ecrire(QStringLiteral("UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"));
    // The base is closed before the program, which is another process, opens the same file.
    r.Fermer();
    Programme p(r.Config.Public());
    EXPECT_EQ(p.Lancer({QStringLiteral("--gestion"), r.Gestion, QStringLiteral("--base"), r.Base->Chemin(), QStringLiteral("--travail"),
                        r.Travail, QStringLiteral("--ini"), r.Ini}),
              0);
    const QStringList l = p.Lignes();
    EXPECT_EQ(l.value(l.size() - 4), QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide.")) << l.join(u'\n').toStdString();
    // The single row C001 written to the Access file, counted both as read and as taken over.
    EXPECT_TRUE(l.contains(QStringLiteral("  Clients : 1 repris sur 1"))) << l.join(u'\n').toStdString();
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("pas de table"))) << l.join(u'\n').toStdString();

    // The same dossier can be used again because the first run was a trial and cancelled
    // everything. Only the Access file changes, so the difference between codes 0 and 3 comes from
    // the absent table.
    ConfigDeTest::Ecrire(r.Gestion + QStringLiteral("/GestMra.mdb"), GestionEntiere({client, tva}, QStringLiteral("Vehicule")));
    Programme sansVehicules(r.Config.Public());
    EXPECT_EQ(sansVehicules.Lancer({QStringLiteral("--gestion"), r.Gestion, QStringLiteral("--base"), r.Base->Chemin(), QStringLiteral("--travail"),
                                    r.Travail, QStringLiteral("--ini"), r.Ini}),
              3);
    const QStringList m = sansVehicules.Lignes();
    EXPECT_TRUE(m.contains(QStringLiteral("  Véhicules : pas de table Vehicule dans GestMra.mdb"))) << m.join(u'\n').toStdString();
    // The missing table does not stop the other steps: the customer is still taken over and the
    // trial reaches its usual end.
    EXPECT_TRUE(m.contains(QStringLiteral("  Clients : 1 repris sur 1"))) << m.join(u'\n').toStdString();
    EXPECT_EQ(m.value(m.size() - 4), QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide.")) << m.join(u'\n').toStdString();
}

} // namespace
