// Random and damaged inputs through the parser and the template reader:
// each returns or raises ExReport, never anything else, and a template read
// from anything writes back the same text after a second read.
#include "report/language/Analyse.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace zov::report;

namespace {

// ZOV_RACINE must name the root of the sources. A file that does not open is reported here without
// stopping, and gives an empty text that the caller has to check for.
QString FixtureRobustesse(const char* nom)
{
    QFile f(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/tests/report/fixtures/") + QLatin1String(nom));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nom;
    return QString::fromUtf8(f.readAll());
}

// Tries the same text as a script, a formula and a template, separately, so that a refusal by one
// does not hide the others. Only ExReport is caught: any other exception leaves the function and
// fails the test.
void Essayer(const QString& texte)
{
    try {
        AnalyserScript(texte);
    } catch (const ExReport&) {
    }
    try {
        AnalyserFormule(texte);
    } catch (const ExReport&) {
    }
    std::unique_ptr<TxModele> m;
    try {
        m = LireModeleTexte(texte, QStringLiteral("essai.modele"));
    } catch (const ExReport&) {
    }
    if (!m)
        return;
    // The first writing is the reference, not the text received, since the writer may lay out the
    // same content differently. From then on reading and writing must change nothing.
    const QString ecrit = TexteModele(*m);
    try {
        const QString reecrit = TexteModele(*LireModeleTexte(ecrit));
        EXPECT_EQ(reecrit, ecrit) << "lu depuis : " << texte.toStdString();
    } catch (const ExReport& e) {
        // Here a refusal is a failure, unlike above: the writer must not produce a text that the
        // reader rejects. The three texts are needed to replay the case.
        ADD_FAILURE() << e.Message().toStdString() << "\nécrit : " << ecrit.toStdString() << "\nlu depuis : " << texte.toStdString();
    }
}

const QStringList& Vocabulaire()
{
    // Built on the first call and kept until the end of the program, so the returned reference
    // remains valid.
    static const QStringList v = [] {
        QStringList r = QString::fromUtf8(
                            "Si alors Sinon FinSi Selon si Fin FinSelon Pour Chaque Entre et ou non Comme Boucler Faire Arrêter Var "
                            "Global Nombre Texte Table RefChamp Date Entier Liste ListeParam courante classée par de dans Filtre Lit "
                            "LitSupEgal LitPremier LitDernier LitSuivant LitPrécédent Form FinForm demander TEXTE MULTI DATE PLUSIEURS "
                            "Imprimer PageDef EjectePage ModifBloc SelectImprimante Voir Execute Affiche NoCopyRight Rem Maintenant "
                            "_finlignes a b Clients t i 0 1 2.5 12 3..1 + - * / % ^ & = < > <> <= >= @ ( ) , . : [Nom] [x] × ' "
                            "modele bloc script fin type numero libelle page A4 A5 paysage marges police verrouille hauteur attributs "
                            "SAV texte champ formule ligne cadre image codebarre gras taille aligne droite encre 00FF00 lien ouvert "
                            "haut bas ; L.C DefSte.Logo logo.png [L].[C d]")
                            .split(u' ');
        // Pieces that splitting on spaces cannot give: strings containing blanks, lone quotes and
        // brackets, the line endings, a null character and unpaired surrogates.
        r << QStringLiteral("\"select * from T where A = ?\"") << QStringLiteral("\"A...B, (C)\"") << QStringLiteral("\"\"")
          << QStringLiteral("\"x\"\"y\"") << QStringLiteral("\"") << QStringLiteral("[") << QStringLiteral("]")
          << QStringLiteral("\n") << QStringLiteral("\r\n") << QStringLiteral("\r") << QStringLiteral("\n  fin\n")
          << QString(QChar(0)) << QString(QChar(0xD800)) << QString(QChar(0xDC00)) << QString(QChar(0xFFFF));
        return r;
    }();
    return v;
}

TEST(Robustesse, TextesAuHasard)
{
    // A fixed seed gives the same draws on each run, so a failure can be repeated. The
    // distributions are not specified to the digit, and another standard library may produce other
    // texts.
    std::mt19937 alea(20261215);
    const QStringList& v = Vocabulaire();
    // Both bounds are included, hence size - 1. The length may be 0, which also tries an empty
    // text. One time in four no space follows a word, which glues neighbours into new tokens:
    // "Fin" then "Si" gives "FinSi".
    std::uniform_int_distribution<int> mot(0, int(v.size()) - 1), longueur(0, 200), espace(0, 3);
    for (int n = 0; n < 5000; ++n) {
        QString texte;
        for (int k = longueur(alea); k > 0; --k) {
            texte += v[mot(alea)];
            if (espace(alea))
                texte += u' ';
        }
        Essayer(texte);
    }
}

// Texts shaped like templates, so that many of them read and go through the
// writer: sections with lines of random words of the format.
TEST(Robustesse, ModelesAuHasard)
{
    std::mt19937 alea(1512);
    const QStringList entetes = QString::fromUtf8("type numero libelle page marges police verrouille fin").split(u' ');
    const QStringList sortes = QString::fromUtf8("texte champ formule ligne cadre image codebarre hauteur attributs").split(u' ');
    // The split also cuts quoted names: "Times New" becomes two halves, each with an unclosed
    // quote.
    const QStringList valeurs = QString::fromUtf8(
                                    "0 1 2,5 -3 1e2 10.0004 0.3002 1/3 A4 A5 Letter paysage portrait largeur hauteur Arial \"Times New\" "
                                    "\"x\"\"y\" \"\" L.C [a]b [L].[C d] a]b.c [x]y] L.[a.b] DefSte.Logo logo.png L.png [] "
                                    "gras italique souligne aligne centre droite vertical milieu bas encre fond 00FF00 abcdef "
                                    "format stat somme deborde basdebloc replie epaisseur arrondi type EAN-13 \"Code 128\" double "
                                    "orientation gauche inverse texteinclus lien ouvert haut police taille C SAV SAP B V ; "
                                    "\u00A0 \u0085 \u2028")
                                    .split(u' ');
    const QStringList fins = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")};
    std::uniform_int_distribution<int> de(0, 99);
    // The draw goes from 0 to 99, so a list longer than 100 would have entries never chosen. With
    // the 75 values above, draws 75 to 99 wrap round and the first 25 come twice as often.
    const auto un = [&](const QStringList& l) { return l[de(alea) % l.size()]; };
    for (int n = 0; n < 2000; ++n) {
        QString t;
        // Each line draws its own ending, so a single text may mix the three kinds.
        const auto ligne = [&](const QString& l) { t += l + un(fins); };
        if (de(alea) < 30)
            ligne(QStringLiteral("; tête ") + un(valeurs));
        ligne(QStringLiteral("modele"));
        for (int k = de(alea) % 3; k > 0; --k)
            ligne(QStringLiteral("  ") + un(entetes) + u' ' + un(valeurs) + (de(alea) < 50 ? u' ' + un(valeurs) : QString()));
        ligne(QStringLiteral("fin"));
        // Counts down, so that two blocks are B2 then B1 and never share a name.
        for (int b = de(alea) % 3; b > 0; --b) {
            ligne(QStringLiteral("bloc B") + QString::number(b));
            for (int k = de(alea) % 4; k > 0; --k) {
                QString z = QStringLiteral("  ") + un(sortes);
                // From 5 to 10 words per zone. The first four are mostly numbers from -20 to 79,
                // so that many zones read while negative or misplaced values still occur.
                for (int m = 0, n = 5 + de(alea) % 6; m < n; ++m)
                    z += u' ' + (m < 4 && de(alea) < 90 ? QString::number(de(alea) - 20) : un(valeurs));
                ligne(z);
                // A formula zone goes on with a body and its own "fin". The extra carriage return
                // merges with a following line feed into one ending, or else leaves an empty line.
                if (z.startsWith(QStringLiteral("  formule")))
                    ligne(un(valeurs) + (de(alea) < 50 ? QStringLiteral("\r") : QString()));
                if (z.startsWith(QStringLiteral("  formule")))
                    ligne(QStringLiteral("  fin"));
            }
            ligne(QStringLiteral("fin"));
        }
        ligne(QStringLiteral("script"));
        ligne(un(valeurs) + (de(alea) < 50 ? QStringLiteral("\r") : QString()));
        // Added without a line ending, so the text stops right on its last word.
        t += QStringLiteral("fin");
        Essayer(t);
    }
}

TEST(Robustesse, PrefixesEtRemplacements)
{
    // The null character is appended apart because fromUtf16 stops at the first one it meets.
    const QString remplacements = QString::fromUtf16(u"\"[];:\n\r x0.()-=,'\u00D7") + QChar(0) + QChar(0xD800) + QChar(0xFFFF);
    for (const char* nom : {"facture.modele", "complet.script"}) {
        const QString texte = FixtureRobustesse(nom);
        ASSERT_FALSE(texte.isEmpty());
        // Goes up to the full size included: the first prefix is empty and the last is the whole
        // file. Both files go through the three readers, whatever their kind.
        for (qsizetype i = 0; i <= texte.size(); ++i)
            Essayer(texte.left(i));
        for (qsizetype i = 0; i < texte.size(); ++i) {
            QString t = texte;
            // One replacement per position, taken in turn: of the 21 characters, the quote falls
            // on positions 0, 21, 42. Changing t leaves texte intact for the next position.
            t[i] = remplacements[i % remplacements.size()];
            Essayer(t);
        }
    }
}

} // namespace
