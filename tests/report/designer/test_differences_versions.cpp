/*
 * Compares two versions of a model through their texts and checks the French sentence, kind and
 * position told for each change. Texte starts from the same Base each time and applies a changer,
 * so two texts differ only by what their changers do; DifferencesTextes then gives the list under
 * test. The tests cover single changes, the identity of a version, version files read by
 * TxConcepteur, and sentences that share memory. The last ones check the pairing of lines against
 * GNU diff, against a plain table of lengths and beyond its size cap.
 */
#include "report/designer/Concepteur.h"
#include "report/designer/DifferencesVersions.h"

#include "tests/report/designer/Essai.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace zov::report;
using zov::test::Bloc;
using zov::test::RefusReport;
using zov::test::Zone;

namespace {

// Block "B" of 30 mm holding a text "a" at (10, 5), then block "Fin".
void Base(TxModele& m)
{
    m.TypeEdition = QStringLiteral("FACTURE");
    m.Libelle = QStringLiteral("Facture");
    TxBloc& b = Bloc(m, QStringLiteral("B"), 30);
    Zone(b, szTexte, 10, 5, 20, 5).Texte = QStringLiteral("a");
    Bloc(m, QStringLiteral("Fin"), 10);
    // Two lines, each ended: the script line numbers expected below count from these.
    m.Script = QStringLiteral("Imprimer \"B\"\nImprimer \"Fin\"\n");
}

// Each call starts from a fresh model, so a before and an after share no state.
QString Texte(const std::function<void(TxModele&)>& changer)
{
    TxModele m;
    Base(m);
    changer(m);
    return TexteModele(m);
}

QStringList LibellesDifferencesVersions(const QVector<TxDifference>& l)
{
    QStringList r;
    for (const TxDifference& d : l)
        r << d.Libelle;
    return r;
}

// Needs a model that Base has filled: the first block must hold a zone. The reference lives as
// long as the model.
TxZone& Premiere(TxModele& m) { return *m.Blocs[0]->Zones[0]; }

TEST(DifferencesVersions, SentencesParChangement)
{
    const auto rien = [](TxModele&) {};
    // Both changers start from Base, so a case where both sides need a rubric or a formula must
    // set it up twice. The expected sentences are compared in order.
    struct Cas {
        const char* nom;
        std::function<void(TxModele&)> avant, apres;
        QStringList attendu;
    } const cas[] = {
        {"textes égaux", rien, rien, {}},
        {"numéro et libellé", rien,
         [](TxModele& m) {
             // A new model bears number 1, hence "1 → 3". The two identity changes give two
             // sentences.
             m.Numero = 3;
             m.Libelle = QStringLiteral("Facture bis");
         },
         {U("Numéro : 1 → 3"), U("Libellé : « Facture » → « Facture bis »")}},
        {"page tournée", rien,
         [](TxModele& m) {
             // Swapped A4 sides are still recognised as A4 and told by name, not by size.
             m.LargeurPage = 297;
             m.HauteurPage = 210;
         },
         {U("Format de page : A4 portrait → A4 paysage")}},
        {"page sur mesure", rien,
         [](TxModele& m) {
             // No known format has these sides, so the new page is told in millimetres while the
             // old one keeps its name.
             m.LargeurPage = 100;
             m.HauteurPage = 150;
         },
         {U("Format de page : A4 portrait → 100 × 150 mm")}},
        {"marges", rien,
         [](TxModele& m) {
             // One sentence gives the four margins although two changed, and decimals take a
             // comma: 12.5 is written 12,5.
             m.MargeBas = 15;
             m.MargeGauche = 12.5;
         },
         {U("Marges (haut, droite, bas, gauche) : 10 / 10 / 10 / 10 → 10 / 10 / 15 / 12,5 mm")}},
        {"police et verrou", rien,
         [](TxModele& m) {
             // Only the family changes, yet the size 10 is told on both sides since the sentence
             // gives the whole font.
             m.PoliceParDefaut = QStringLiteral("Verdana");
             m.Verrouille = true;
         },
         {U("Police par défaut : Arial 10 → Verdana 10"), U("Verrouillé : non → oui")}},
        {"bloc renommé",
         rien, [](TxModele& m) { m.Blocs[1]->Nom = QStringLiteral("Pied"); },
         {U("Bloc « Fin » retiré (sans zone)"), U("Bloc « Pied » ajouté (10 mm, sans zone)")}},
        {"accent ajouté au nom d'un bloc", [](TxModele& m) { m.Blocs[1]->Nom = QStringLiteral("Ete"); },
         [](TxModele& m) { m.Blocs[1]->Nom = U("Été"); }, {}},
        {"hauteur et attributs", rien,
         [](TxModele& m) {
             // Height and attributes give separate sentences, but the two attributes share one; an
             // empty set reads "aucun".
             m.Blocs[1]->Hauteur = 12.25;
             m.Blocs[1]->Attributs = {abNonImprime, abBasDePage};
         },
         {U("Bloc « Fin » : hauteur 10 → 12,25 mm"), U("Bloc « Fin » : attributs aucun → non imprimé, imprimé en bas de page")}},
        {"texte déplacé de 2 mm", rien, [](TxModele& m) { Premiere(m).X = 12; },
         {U("Bloc « B » : texte « a » déplacé de (10 ; 5) à (12 ; 5)")}},
        {"texte retaillé", rien, [](TxModele& m) { Premiere(m).Largeur = 22.5; },
         {U("Bloc « B » : texte « a » en (10 ; 5) retaillé de 20 × 5 à 22,5 × 5 mm")}},
        {"texte changé sur place", rien, [](TxModele& m) { Premiere(m).Texte = QStringLiteral("b"); },
         {U("Bloc « B » : texte « a » en (10 ; 5) devient « b »")}},
        {"taille de police seule", rien, [](TxModele& m) { Premiere(m).Style.Taille = 14; },
         {U("Bloc « B » : texte « a » en (10 ; 5) style « police Arial taille 10 » → « police Arial taille 14 »")}},
        {"rubrique déplacée de 0,001 mm",
         [](TxModele& m) {
             Premiere(m).Sorte = szChamp;
             Premiere(m).Prefixe = QStringLiteral("Client");
             Premiere(m).Champ = QStringLiteral("Nom");
         },
         [](TxModele& m) {
             // The after model starts again from Base, so the rubric is rebuilt here; otherwise
             // its kind and field would count as changes too.
             Premiere(m).Sorte = szChamp;
             Premiere(m).Prefixe = QStringLiteral("Client");
             Premiere(m).Champ = QStringLiteral("Nom");
             // A shift of 0.001 mm vanishes in the rounding of the sentence. Rather than a move
             // from (10 ; 5) to (10 ; 5), the zone is told as changed.
             Premiere(m).X = 10.001;
         },
         {U("Bloc « B » : rubrique Client.Nom en (10 ; 5) modifiée")}},
        {"formule qui gagne une ligne",
         [](TxModele& m) {
             Premiere(m).Sorte = szFormule;
             Premiere(m).Formule = QStringLiteral("1 +");
         },
         [](TxModele& m) {
             Premiere(m).Sorte = szFormule;
             Premiere(m).Formule = QStringLiteral("1 +\n  2");
         },
         {U("Bloc « B » : formule « 1 + » en (10 ; 5) ligne 2 de la formule : (rien) → « 2 »")}},
        {"rubrique ajoutée, cadre ajouté, image retirée",
         [](TxModele& m) { Zone(*m.Blocs[1], szImage, 1, 2, 30, 8).Fichier = QStringLiteral("logo.png"); },
         [](TxModele& m) {
             // Additions in block B are told in the order in which the zones were added, then
             // block Fin follows. A line is told by its two ends, a frame by its corner and size.
             Zone(*m.Blocs[0], szChamp, 50, 5, 20, 5).Champ = QStringLiteral("Total");
             Zone(*m.Blocs[0], szCadre, 0, 0, 100, 30);
             zov::test::Trait(*m.Blocs[0], 0, 28, 100, 28);
         },
         {U("Bloc « B » : rubrique Total ajoutée en (50 ; 5), 20 × 5 mm"), U("Bloc « B » : cadre ajouté en (0 ; 0), 100 × 30 mm"),
          U("Bloc « B » : trait ajouté en (0 ; 28)–(100 ; 28)"), U("Bloc « Fin » : image « logo.png » retirée de (1 ; 2)")}},
        {"ligne de script ajoutée et retirée", rien,
         [](TxModele& m) { m.Script = QStringLiteral("Imprimer \"B\"\n\nImprimer \"Fin\" \nx = 1\n\n"); },
         {U("Script, ligne 2 ajoutée : (ligne vide)"), U("Script, ligne 4 ajoutée : x = 1")}},
        {"ligne remplacée", rien, [](TxModele& m) { m.Script = QStringLiteral("Imprimer \"B\"\nImprimer \"B\"\n"); },
         {U("Script, ligne 2 retirée : Imprimer \"Fin\""), U("Script, ligne 2 ajoutée : Imprimer \"B\"")}},
    };
    for (const Cas& k : cas) {
        const QVector<TxDifference> d = DifferencesTextes(Texte(k.avant), Texte(k.apres));
        EXPECT_EQ(LibellesDifferencesVersions(d), k.attendu) << k.nom;
        // What follows its heading is told by the difference, never read off its text.
        for (const TxDifference& x : d) {
            // Suite is the length of the heading: 13 for "Bloc « B » : ", 8 for "Script, ", 0 when
            // the sentence has none. The exact comparison catches a length too long or too short
            // by one.
            const QString tete = x.Libelle.left(x.Suite);
            if (x.Sorte == sdLigneAjoutee || x.Sorte == sdLigneRetiree)
                EXPECT_EQ(tete, U("Script, ")) << k.nom;
            else if (x.Libelle.startsWith(U("Bloc « %1 » : ").arg(x.Bloc)))
                EXPECT_EQ(tete, U("Bloc « %1 » : ").arg(x.Bloc)) << k.nom;
            else
                EXPECT_TRUE(tete.isEmpty()) << k.nom;
        }
    }
}

TEST(DifferencesVersions, SortesEtReperes)
{
    const QString avant = Texte([](TxModele&) {});
    const QString apres = Texte([](TxModele& m) {
        Premiere(m).X = 11;
        Zone(*m.Blocs[1], szTexte, 1, 1, 5, 5).Texte = QStringLiteral("n");
        m.Script += QStringLiteral("x = 2\n");
    });
    const QVector<TxDifference> d = DifferencesTextes(avant, apres);
    ASSERT_EQ(d.size(), 3);
    EXPECT_EQ(d[0].Sorte, sdZoneModifiee);
    EXPECT_EQ(d[0].Bloc, QStringLiteral("B"));
    // The index of the zone within its block, from 0; a difference that concerns no zone has -1,
    // as the script line below.
    EXPECT_EQ(d[0].Zone, 0);
    EXPECT_EQ(d[1].Sorte, sdZoneAjoutee);
    EXPECT_EQ(d[1].Bloc, QStringLiteral("Fin"));
    EXPECT_EQ(d[2].Sorte, sdLigneAjoutee);
    EXPECT_EQ(d[2].Ligne, 3);
    EXPECT_EQ(d[2].Zone, -1);
}

TEST(DifferencesVersions, BlocsReordonnes)
{
    const auto abc = [](std::initializer_list<const char*> noms) {
        TxModele m;
        for (const char* n : noms)
            Bloc(m, QString::fromLatin1(n), 10);
        return TexteModele(m);
    };
    // A and B swap places but only one move is told: B and C keep their relative order, so moving
    // A is enough. Ranks in the sentence count from 1.
    const QVector<TxDifference> d = DifferencesTextes(abc({"A", "B", "C"}), abc({"B", "A", "C"}));
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].Sorte, sdBlocDeplace);
    EXPECT_EQ(d[0].Bloc, QStringLiteral("A"));
    EXPECT_EQ(d[0].Libelle, U("Bloc « A » déplacé : rang 1 → 2"));
}

TEST(DifferencesVersions, LIdentiteDUneVersionNeComptePas)
{
    // Gives the old version another number, label and type, which must not hide the one real
    // change of content, Y from 5 to 6.
    const QString version = Texte([](TxModele& m) {
        m.Numero = 4;
        m.Libelle = QStringLiteral("Ancien nom");
        m.TypeEdition = QStringLiteral("DEVIS");
    });
    const QString actuel = Texte([](TxModele& m) { Premiere(m).Y = 6; });
    // Sets the identity of the version aside before comparing, so the moved text is all that is
    // left.
    const QStringList l = LibellesDifferencesVersions(ReprendreIdentite(version, actuel));
    EXPECT_EQ(l, QStringList{U("Bloc « B » : texte « a » déplacé de (10 ; 5) à (10 ; 6)")});
    // A direct comparison does tell the identity, and tells it first: type, number, then label.
    EXPECT_EQ(LibellesDifferencesVersions(DifferencesTextes(version, actuel)).mid(0, 3),
              (QStringList{U("Type d'édition : DEVIS → FACTURE"), U("Numéro : 4 → 1"), U("Libellé : « Ancien nom » → « Facture »")}));
}

TEST(DifferencesVersions, ComparerUnFichierDeVersion)
{
    QTemporaryDir dossier;
    TxConcepteur c;
    // The path doesn't exist either, but the missing model is refused first.
    EXPECT_EQ(RefusReport([&] { c.ComparerVersion(QStringLiteral("x")); }), U("Aucun modèle n'est chargé dans le concepteur"));
    // The open model says "b" and the file written below says "a", which fixes the direction: from
    // the version to the open model.
    c.ChargerTexte(Texte([](TxModele& m) { Premiere(m).Texte = QStringLiteral("b"); }), QStringLiteral("essai"));
    const QString absente = dossier.filePath(QStringLiteral("20260101-120000.modele"));
    EXPECT_EQ(RefusReport([&] { c.ComparerVersion(absente); }), U("Version introuvable : ") + absente);

    QFile f(absente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark and bears number 7. Neither may appear among
    // the differences.
    f.write("\xEF\xBB\xBF" + Texte([](TxModele& m) { m.Numero = 7; }).toUtf8());
    f.close();
    EXPECT_EQ(LibellesDifferencesVersions(c.ComparerVersion(absente)), QStringList{U("Bloc « B » : texte « a » en (10 ; 5) devient « b »")});

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Opens and ends like a model but holds an unknown key, so the reading must refuse it rather
    // than compare half a model.
    f.write("modele\n  inconnu 1\nfin\n");
    f.close();
    // Any refusal will do here: only the answer "<rien>" is ruled out, and the wording is left
    // open.
    EXPECT_NE(RefusReport([&] { c.ComparerVersion(absente); }), QStringLiteral("<rien>"));
    EXPECT_NE(RefusReport([&] { DifferencesTextes(QStringLiteral("bloc"), Texte([](TxModele&) {})); }), QStringLiteral("<rien>"));
}

// The script's sentences share their memory: each stays its own text,
// changed, grown or outliving the others.
TEST(DifferencesVersions, LesPhrasesDuScriptRestentDesTextesDistincts)
{
    // No line is common to the two scripts, so the three old ones are removed and the two new ones
    // added, five sentences side by side.
    TxModele a, b;
    a.Script = QStringLiteral("x = 1\ny = 2\nz = 3");
    b.Script = QStringLiteral("u = 1\nv = 2");
    const QStringList attendu{"Script, ligne 1 retirée : x = 1", "Script, ligne 2 retirée : y = 2",
                              "Script, ligne 3 retirée : z = 3", "Script, ligne 1 ajoutée : u = 1",
                              "Script, ligne 2 ajoutée : v = 2"};
    QVector<TxDifference> d = DifferencesTextes(TexteModele(a), TexteModele(b));
    ASSERT_EQ(LibellesDifferencesVersions(d), attendu);
    // One sentence is overwritten in place, one grown by 40000 characters and one cut short. A
    // write through shared memory would show up in a neighbour, which is why the untouched
    // sentences 0 and 3 are checked as well.
    d[1].Libelle[0] = u'#';
    d[2].Libelle += QString(40000, u'x');
    d[4].Libelle.chop(1);
    EXPECT_EQ(d[0].Libelle, attendu[0]);
    EXPECT_EQ(d[1].Libelle, u'#' + attendu[1].mid(1));
    EXPECT_EQ(d[2].Libelle, attendu[2] + QString(40000, u'x'));
    EXPECT_EQ(d[3].Libelle, attendu[3]);
    EXPECT_EQ(d[4].Libelle, attendu[4].chopped(1));
    // Taken before the list is cleared: the copy must keep its text alive alone, and still be able
    // to grow.
    QString seule = d[3].Libelle;
    d.clear();
    seule += QString(100, u'!');
    EXPECT_EQ(seule, attendu[3] + QString(100, u'!'));
}

TEST(DifferencesVersions, LignesDe)
{
    // CR LF, a lone CR and a lone LF each end a line. Spaces and tabs at the end of lines go, then
    // the empty lines at the end of the text, which leaves three lines.
    EXPECT_EQ(LignesDe(QStringLiteral("a \r\nb\rc\t\n\n \n")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(LignesDe(QString()), QStringList{});
}

// GNU diff finds a longest common subsequence too: the numbers of removed
// and added lines must be its own.
TEST(DifferencesVersions, AppariementCommeDiffMinimal)
{
    QTemporaryDir dossier;
    // A fixed seed gives the same scripts on every run, so the number of a failing try is enough
    // to find it again.
    QRandomGenerator alea(20261216);
    const auto script = [&](int lignes) {
        QStringList l;
        // Six possible lines for up to 119 places: repeats are frequent and many pairings compete.
        for (int i = 0; i < lignes; ++i)
            l << QStringLiteral("x = %1").arg(alea.bounded(6));
        return l;
    };
    for (int essai = 0; essai < 30; ++essai) {
        const QStringList a = script(int(alea.bounded(1, 120))), b = script(int(alea.bounded(1, 120)));
        const QString fa = dossier.filePath(QStringLiteral("a")), fb = dossier.filePath(QStringLiteral("b"));
        // Each file is closed as its turn of the loop ends, so both are complete before diff
        // starts. The last line break spares diff its remark on a missing one.
        for (const auto& [nom, lignes] : {std::pair{fa, a}, std::pair{fb, b}}) {
            QFile f(nom);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((lignes.join(u'\n') + u'\n').toUtf8());
        }
        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("--minimal"), fa, fb});
        // Fails when no diff program can be started, as well as when it takes more than ten
        // seconds.
        ASSERT_TRUE(diff.waitForFinished(10000));
        int moins = 0, plus = 0;
        for (const QString& l : QString::fromUtf8(diff.readAllStandardOutput()).split(u'\n')) {
            // In the default format of diff, '<' opens a removed line and '>' an added one. The
            // range and separator lines open with neither, and each test adds 0 or 1.
            moins += l.startsWith(u'<');
            plus += l.startsWith(u'>');
        }
        TxModele ma, mb;
        ma.Script = a.join(u'\n');
        mb.Script = b.join(u'\n');
        int retirees = 0, ajoutees = 0;
        for (const TxDifference& d : DifferencesTextes(TexteModele(ma), TexteModele(mb))) {
            retirees += d.Sorte == sdLigneRetiree;
            ajoutees += d.Sorte == sdLigneAjoutee;
        }
        // Only the numbers are compared: two longest pairings may keep different lines, but they
        // leave as many without partner on each side.
        EXPECT_EQ(retirees, moins) << essai;
        EXPECT_EQ(ajoutees, plus) << essai;
    }
}

// The pairing the table of lengths gives, ties to the older text's next
// line: the reference the bit rows must match, pair for pair.
std::pair<QVector<int32_t>, QVector<int32_t>> AppariementDeReference(const QStringList& a, const QStringList& b)
{
    const qsizetype n = a.size(), m = b.size();
    // L[i][j] is the length of the longest common subsequence of a from line i and b from line j.
    // The extra row and column stay at 0, for when one side is used up, and spare the loops a
    // bounds test.
    std::vector<std::vector<int32_t>> L(size_t(n + 1), std::vector<int32_t>(size_t(m + 1), 0));
    // Goes from the end to the start because each cell needs the ones below, to the right and
    // across.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            L[size_t(i)][size_t(j)] = a[i] == b[j] ? L[size_t(i + 1)][size_t(j + 1)] + 1
                                                   : std::max(L[size_t(i + 1)][size_t(j)], L[size_t(i)][size_t(j + 1)]);
    // -1 means no partner, and stays for the lines that are left when the other list ends first.
    QVector<int32_t> ra(n, -1), rb(m, -1);
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (a[i] == b[j]) {
            ra[i] = int32_t(j);
            rb[j] = int32_t(i);
            ++i;
            ++j;
        } else if (L[size_t(i + 1)][size_t(j)] < L[size_t(i)][size_t(j + 1)]) {
            // Skips a line of b only when that keeps a strictly longer pairing; a tie skips a line
            // of a. With a = {x, y} and b = {y, x}, L[1][0] and L[0][1] are both 1, so x of a is
            // skipped and y pairs: {-1, 0} and {1, -1}.
            ++j;
        } else {
            ++i;
        }
    }
    return {ra, rb};
}

TEST(DifferencesVersions, LAppariementEstCeluiDeLaTableDesLongueurs)
{
    // Few distinct lines, so that ties abound, and lengths on each side of
    // the 64-line words, the first and last lines differing so that the
    // whole list is the middle.
    QRandomGenerator alea(236);
    // A list has one line more than its number here, the two end lines included: 63 gives 64
    // lines, 64 gives 65, 127 gives 128.
    const int longueurs[] = {1, 2, 63, 64, 65, 127, 128, 129, 200, 300};
    int essais = 0;
    for (const int na : longueurs)
        for (const int nb : longueurs)
            for (const int sortes : {2, 5, 40}) {
                // The number of kinds sets how often lines repeat: two kinds give ties almost
                // everywhere, forty give sparse matches.
                QStringList a{QStringLiteral("debut a")}, b{QStringLiteral("debut b")};
                for (int i = 1; i < na; ++i)
                    a << QStringLiteral("l%1").arg(alea.bounded(sortes));
                for (int j = 1; j < nb; ++j)
                    b << QStringLiteral("l%1").arg(alea.bounded(sortes));
                a << QStringLiteral("fin a");
                b << QStringLiteral("fin b");
                const auto attendu = AppariementDeReference(a, b);
                const auto obtenu = Apparier(a, b);
                // Compares the partners themselves, not just their number, so another pairing of
                // the same length fails too. The first mismatch ends the test.
                ASSERT_EQ(obtenu.first, attendu.first) << na << " x " << nb << ", " << sortes << " sortes";
                ASSERT_EQ(obtenu.second, attendu.second) << na << " x " << nb << ", " << sortes << " sortes";
                ++essais;
            }
    // Ten lengths by ten by three kinds: guards against a loop that would run less than planned.
    EXPECT_EQ(essais, 300);
}

TEST(DifferencesVersions, AuDelaDuPlafondLeMilieuResteSansPartenaire)
{
    // A line common to both middles, which a pairing within the cap finds.
    const auto paire = [](int n) {
        QStringList a{QStringLiteral("debut")}, b{QStringLiteral("debut"), QStringLiteral("commun")};
        for (int i = 0; i < n; ++i) {
            a << QStringLiteral("a%1").arg(i);
            b << QStringLiteral("b%1").arg(i);
        }
        a << QStringLiteral("commun") << QStringLiteral("fin.");
        b << QStringLiteral("fin.");
        return std::pair{a, b};
    };
    const auto [a, b] = paire(5000);
    const auto [pa, pb] = Apparier(a, b);
    EXPECT_EQ(pa[0], 0);
    // The equal first and last lines are paired in spite of the cap, which bears only on the
    // middle between them.
    EXPECT_EQ(pa[5002], 5002);
    EXPECT_EQ(pa[5001], -1);
    // The lines of b without partner: "commun" and the 5000 b lines.
    EXPECT_EQ(std::count(pb.begin(), pb.end(), -1), 5001);

    const auto [c, d] = paire(4000);
    const auto [pc, pd] = Apparier(c, d);
    EXPECT_EQ(pc[4001], 1);
    EXPECT_EQ(pd[1], 4001);
}

} // namespace
