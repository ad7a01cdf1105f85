// The run and its statements: how a run ends, loops, arrays, printing, Voir
// and Form, the journal of a run and the stop asked from another thread.
#include "tests/report/language/EssaiExecution.h"
#include "tests/report/language/Valeurs.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace zov::report;
using zov::report::test::TxEssai;
using zov::test::Refus;

namespace {


// Outside a loop, Arrêter ends the whole run: the Imprimer after it leaves no call, yet the layout
// still receives its Terminer. ArretVoulu stays false because the script ended itself; it turns
// true only when the stop comes from outside, as in the Voir, form and thread tests below.
TEST(ExecutionRun, ArreterFinitLaMiseEnPage)
{
    TxEssai e;
    e.Bloc(U("Corps"));
    e.Executer(U("Arrêter\nImprimer Corps"));
    EXPECT_EQ(e.Page->Appels, QStringList{U("Terminer")});
    EXPECT_FALSE(e.X->ArretVoulu());
}

TEST(ExecutionRun, SansScriptAnalyse)
{
    TxEssai e;
    // Nothing has given this run a script, so Executer must throw an ExReport; Refus hands back
    // its text for comparison.
    EXPECT_EQ(Refus<ExReport>([&] { e.Preparer().Executer(); }), U("Le modèle n'a pas de script analysé"));
}

TEST(ExecutionRun, LimiteDePages)
{
    TxEssai e;
    // The block is as tall as the usable height, so each Imprimer fills a page and the endless
    // loop below reaches the limit quickly.
    TxEssai::Texte(e.Bloc(U("Page"), e.Modele.HauteurUtile()), U("une page"));
    e.Preparer().DefinirLimitePages(3);
    e.Executer(U("Faire\n  Imprimer Page\nBoucler"));
    const TxDocumentRendu* d = e.Page->Document();
    // The limit counts pages kept: the loop goes on to a fourth page, which is dropped, and the
    // document stays at 3.
    EXPECT_EQ(d->NbPages(), 3);
    EXPECT_TRUE(d->Tronque);
    EXPECT_TRUE(e.X->Tronque());
    // A run cut by the page limit is marked truncated, which is kept apart from a stop asked by
    // the user.
    EXPECT_FALSE(e.X->ArretVoulu());
    // The poses of the page cut off left the journal with it.
    QList<int32_t> pages;
    for (const TxEvenement& ev : d->Journal().EnTableau())
        if (ev.Sorte == sePose)
            pages << ev.Page;
    EXPECT_EQ(pages, QList<int32_t>({1, 2, 3}));
    const QString note = U("Mise en page arrêtée après 3 pages : limite de pages atteinte");
    // The same sentence must reach both the run's own journal and the events stored in the
    // document, so the two texts are compared with one constant.
    EXPECT_EQ(e.Journal.last(), note);
    EXPECT_EQ(e.Evenements(ceJournal), QStringList{note});
}

TEST(ExecutionRun, VoirRefuse)
{
    TxEssai e;
    e.Bloc(U("Corps"));
    QStringList vus;
    e.Preparer().DefinirRappelVoir([&](const QString& t) {
        vus << t;
        // The return value decides whether the run goes on: true after the first text (size 1),
        // false after the second (size 2).
        return vus.size() < 2;
    });
    e.Executer(U("x = 1\nVoir \"premier\"\nRem\nx = 2\nVoir \"second \" & x\nImprimer Corps"));
    EXPECT_EQ(vus, QStringList({U("premier"), U("second 2")}));
    EXPECT_TRUE(e.X->ArretVoulu());
    EXPECT_EQ(e.Journal, QStringList{U("Édition arrêtée par l'utilisateur (Voir, ligne 5)")});
    // The event is written even for the Voir that stopped the run, with its line number before the
    // value.
    EXPECT_EQ(e.Evenements(ceVoir), QStringList({U("2 : premier"), U("5 : second 2")}));
    EXPECT_EQ(e.Page->Appels, QStringList{U("Terminer")});
}

TEST(ExecutionRun, VoirSansRappelVaAuJournal)
{
    TxEssai e;
    // With no callback set, Voir writes its value to the journal and the run goes on, as the note
    // left by the next statement shows.
    e.Executer(U("Voir 1 + 1\nSelectImprimante \"Laser\""));
    EXPECT_EQ(e.Journal, QStringList({U("Voir : 2"), U("SelectImprimante ignoré : Laser")}));
}

TEST(ExecutionRun, Formulaire)
{
    TxEssai e;
    const QString script = U("Form \"Paramètres\"\n  demander \"Remise\", Remise, TEXTE, 10\n  demander \"Quand\", Quand, DATE\n"
                             "FinForm\nR = Remise & \"/\" & Quand");
    // Without callback the form does nothing.
    e.Executer(script + U("\nGlobal R"));
    // Both variables stay empty, and the 10 given as default for Remise is not applied either, so
    // only the "/" remains.
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("/"));

    TxValeurs recus;
    // The callback is set on e.X and still holds for the e.Executer that follows. It receives one
    // value per demand, in the order of the demands, and what it leaves in v is assigned to the
    // variables in that order.
    e.X->DefinirRappelFormulaire([&](const QString& titre, const QVector<TxDemande>& d, TxValeurs& v) {
        EXPECT_EQ(titre, U("Paramètres"));
        EXPECT_EQ(d.size(), 2);
        // Copied before v is replaced, so that the number of values offered can be checked after
        // the run.
        recus = v;
        v = {T("5"), T("01/02/2024")};
        return true;
    });
    e.Executer(script + U("\nGlobal R"));
    EXPECT_EQ(recus.size(), 2);
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("5/01/02/2024"));

    e.X->DefinirRappelFormulaire([](const QString&, const QVector<TxDemande>&, TxValeurs& v) {
        // Returning true with a value missing must not shift or blank a variable: the counts are
        // compared and the run fails, naming the line of Form.
        v.removeLast();
        return true;
    });
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(script); }), U("Ligne 1 : Le formulaire a rendu 1 valeur pour 2 demandes"));

    // Returning false means the form was cancelled. The run stops without an exception and leaves
    // a note in the journal.
    e.X->DefinirRappelFormulaire([](const QString&, const QVector<TxDemande>&, TxValeurs&) { return false; });
    e.Executer(script);
    EXPECT_TRUE(e.X->ArretVoulu());
    EXPECT_EQ(e.Journal.last(), U("Formulaire annulé par l'utilisateur"));
}

TEST(ExecutionInstructions, PourChaqueEntre)
{
    // Tours is the value of i at each pass, joined; Fin is what i holds after the loop. From 1 to
    // 3 the body sees 1, 2, 3 and i ends on 4. From 1 to 0 the body never runs, yet i has already
    // received 1.
    const struct {
        const char* Bornes;
        const char* Tours;
        const char* Fin;
    } cas[] = {
        {"1 et 0", "", "1"},
        {"1 et 3", "123", "4"},
        {"\"2,0\" et 2", "2", "3"},
        {"x et 1", "01", "2"}, // an empty bound counts as 0
    };
    for (const auto& c : cas) {
        TxEssai e;
        e.Executer(U("Global R\nPour Chaque i Entre %1\n  R = R & i\nBoucler").arg(U(c.Bornes)));
        EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U(c.Tours)) << c.Bornes;
        EXPECT_EQ(e.X->Variable(U("i")).EnTexte(), U(c.Fin)) << c.Bornes;
    }
    TxEssai e;
    EXPECT_EQ(Refus<ExReport>([&] { e.Executer(U("\nPour Chaque i Entre \"a\" et 2\nBoucler")); }),
              U("Ligne 2 : Pour Chaque i Entre : la borne de début \"a\" n'est pas un nombre"));
}

TEST(ExecutionInstructions, BouclesEtArreter)
{
    TxEssai e;
    auto& t = e.Source.CreerTable(U("L"), {U("N")});
    for (const char* n : {"a", "b", "c"})
        t.Ajouter({T(n)});
    // For row a, i = 1 and 2 are added and i = 3 leaves the inner loop, giving a1a2. Row b gives
    // b1b2, then the test on l.N leaves the outer loop, so c is never read. In the last loop n
    // starts empty, counts as 0, and stops at 3.
    e.Executer(U("Global R\nl = Liste \"L\"\nPour Chaque l\n  Pour Chaque i Entre 1 et 9\n    Si i > 2 alors Arrêter\n"
                 "    R = R & l.N & i\n  Boucler\n  Si l.N = \"b\" alors Arrêter\nBoucler\nR = R & \"/\" & l.N\n"
                 "Faire\n  n = n + 1\n  Si n = 3 alors Arrêter\nBoucler\nR = R & n"));
    // The list stays on the row where Arrêter ran; each Arrêter ends its own loop.
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("a1a2b1b2/b3"));
}

TEST(ExecutionInstructions, SelonEtSiEnLigne)
{
    TxEssai e;
    // The values 1 and 2 share the first branch, 3 takes the second and 4 falls to Sinon. One
    // letter per pass shows that a branch does not run on into the next.
    e.Executer(U("Global R\nPour Chaque i Entre 1 et 4\n  Selon i\n    si : 1, 2\n      R = R & \"a\"\n    si : 3\n"
                 "      R = R & \"b\"\n    Sinon :\n      R = R & \"c\"\n  Fin Selon\nBoucler"));
    EXPECT_EQ(e.X->Variable(U("R")).EnTexte(), U("aabc"));
}

TEST(ExecutionInstructions, Tableaux)
{
    TxEssai e;
    e.Executer(U("Var t : Nombre(1..5)\nt(2) = 4\nSi t(2) > 3 alors t(3) = 1 sinon t(4) = 1\nVar t : Nombre(1..2)"));
    // Valeurs counts from 0 while the array starts at 1, so t(3) is at index 2. It received 1
    // because t(2) = 4 is above 3.
    EXPECT_EQ(e.X->Tableau(U("t"))->Valeurs[2].EnTexte(), U("1"));
    // The second Var, with smaller bounds, neither resizes the array nor clears its values.
    EXPECT_EQ(e.X->Tableau(U("t"))->Valeurs.size(), 5);
    // An index is never rounded, and an unset variable used as index counts as 0, which the bounds
    // then refuse.
    const struct {
        const char* Script;
        const char* Message;
    } cas[] = {
        {"Var t : Nombre(1..5)\nt(2.5) = 1", "Ligne 2 : indice 2,5 du tableau t : ce n'est pas un entier"},
        {"Var t : Nombre(1..5)\nt(x) = 1", "Ligne 2 : indice 0 hors des bornes du tableau t (1..5)"},
        {"Var t : Nombre(1..5)\nt = 1", "Ligne 2 : t est un tableau : il s'affecte par élément, t(i) = valeur"},
        {"f(1)", "Ligne 1 : fonction inconnue : f"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Refus<ExReport>([&] { TxEssai().Executer(U(c.Script)); }), U(c.Message)) << c.Script;
}

TEST(ExecutionInstructions, Imprimer)
{
    TxEssai e;
    for (const char* b : {"A", "B", "Pied"})
        e.Bloc(U(b));
    e.Executer(U("Pour Chaque i Entre 1 et 2\n  Imprimer \"A...Z\"\nBoucler\nImprimer \"(A)\"\nImprimer \"A, B\"\n"
                 "Imprimer \"A...Pied, Z\"\nEjectePage\nModifBloc \"Pied\", \"+SAV\"\nPageDef \"A...Pied\""));
    EXPECT_EQ(e.Page->Appels, QStringList({U("Imprimer A"), U("Imprimer A"), U("ImprimerGroupe (A)"), U("ImprimerGroupe A, B"),
                                           U("ImprimerPaires A...Pied"), U("EjectePage"), U("ModifBloc Pied +SAV"),
                                           U("PageDefs A...Pied"), U("Terminer")}));
    EXPECT_EQ(e.Journal, QStringList({U("Avertissement : ligne 2 : le bloc de fin Z n'existe pas, A imprimé seul"),
                                      U("Avertissement : ligne 6 : le bloc de fin Z n'existe pas, A imprimé seul")}));
    // A missing first block is an error, unlike a missing end block, because nothing would be left
    // to print.
    EXPECT_EQ(Refus<ExReport>([&] { TxEssai().Executer(U("\nImprimer Corps")); }), U("Ligne 2 : bloc inconnu : Corps"));
    TxEssai sans;
    // Preparer(false) builds the run without a layout.
    sans.Preparer(false);
    EXPECT_EQ(Refus<ExReport>([&] { sans.Executer(U("Imprimer Corps")); }), U("Ligne 1 : Imprimer : aucune mise en page"));
}

TEST(ExecutionInstructions, ReleveDesGlobales)
{
    TxEssai e;
    e.Bloc(U("Corps"));
    auto& t = e.Source.CreerTable(U("CLIENTS"), {U("Nom")});
    t.Ajouter({T("Dupont")});
    e.Executer(U("Global Total, total, Client\nGlobal Var Lignes : Nombre(1..2)\nTotal = 5\nImprimer Corps\nImprimer Corps\n"
                 "Client = Liste \"CLIENTS\"\nImprimer Corps"));
    const QVector<TxEvenement> j = e.Page->Document()->Journal().EnTableau();
    QVector<TxEvenement> lues;
    for (const TxEvenement& ev : j)
        if (ev.Sorte == sePose)
            lues << ev;
    const QVector<TxEvenement>& poses = lues; // read only: no copy detaches
    ASSERT_EQ(poses.size(), 3);
    // Two entries only: total is the same variable as Total whatever the case, and the array
    // Lignes is not recorded. Client is listed although nothing has been assigned to it yet.
    ASSERT_EQ(poses[0].Globales.size(), 2);
    EXPECT_EQ(poses[0].Globales[0].Nom, U("Total"));
    EXPECT_EQ(poses[0].Globales[0].Valeur, U("5"));
    EXPECT_EQ(poses[0].Ligne, 4);
    // Unchanged values share one array.
    EXPECT_EQ(poses[1].Globales.constData(), poses[0].Globales.constData());
    // A global that holds a list is recorded by the name of its table, not by its rows.
    EXPECT_EQ(poses[2].Globales[1].Valeur, U("(liste CLIENTS)"));
    // The document is still read after the run, so its journal must not keep the hook that reads
    // the run's globals.
    EXPECT_FALSE(e.Page->Document()->Journal().ReleveGlobales);

    TxEssai sans;
    sans.Bloc(U("Corps"));
    sans.Preparer().DefinirSansGlobalesAuJournal(true);
    sans.Executer(U("Global Total\nImprimer Corps"));
    EXPECT_TRUE(sans.Page->Document()->Journal().EnTableau().first().Globales.isEmpty());
}

TEST(ExecutionRun, ArretDemandeDUnAutreFil)
{
    using Horloge = std::chrono::steady_clock;
    TxEssai e;
    // The run must exist before the thread starts, since the thread calls e.X.
    e.Preparer();
    Horloge::time_point demande{};
    std::thread autre([&] {
        // The delay lets the loop get going, so that the request normally arrives while statements
        // are running.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        demande = Horloge::now();
        e.X->DemanderArret();
    });
    // A loop that never prints: only the check between statements ends it.
    e.Executer(U("Faire\n  n = n + 1\nBoucler"));
    const Horloge::time_point fin = Horloge::now();
    // The join comes before demande is read: the other thread writes it without a lock, and only
    // the join orders that write before the read. fin is taken earlier, so waiting for the thread
    // is not measured.
    autre.join();
    // A guard: the loop would never end without the check.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(fin - demande).count(), 10000);
    EXPECT_TRUE(e.X->ArretVoulu());
    EXPECT_EQ(e.Journal, QStringList{U("Édition arrêtée par l'utilisateur (ligne 2)")});
    EXPECT_EQ(e.Page->Appels, QStringList{U("Terminer")});
}

} // namespace
