// Formatted notes: a 200-paragraph note written into an editor from RTF
// (EcrireRtf) against the same content from HTML (setHtml), read back as
// RTF (LireRtf) against toHtml; and the spelling check of 2,000 French
// words (Fautes) against a plain hunspell spell loop over the same words.
// Runs on the offscreen platform.
#include "ui/foundation/Controles.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Orthographe.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <benchmark/benchmark.h>
#include <hunspell.hxx>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The benchmark functions receive nothing but their State, so main puts their inputs in these
// globals, and must do so before the run starts.
QString Rtf, Html, Mots;
std::vector<std::string> MotsUtf8;
// A second Hunspell object, built by main from the dictionary files and used by BoucleSpell alone.
std::unique_ptr<Hunspell> Simple;
// Borrowed from main, where the editor is a local variable: the pointer must not be used once main
// has returned.
QTextEdit* Editeur = nullptr;
// Receives the result of each pass, which DoNotOptimize then marks as used.
int Taille = 0;

// A note of 200 paragraphs: bold, italic, underlined and coloured words,
// every fourth paragraph centred, bullets in runs of three.
void Construire(QTextDocument& d)
{
    const char* const mots[] = {"Vidange", "moteur", "filtre", "à", "huile", "plaquettes", "disques", "contrôle",
                                "pneumatiques", "équilibrage", "géométrie", "courroie", "distribution", "réglage"};
    QTextCursor c(&d);
    QTextList* liste = nullptr;
    // A fixed seed, so the note has the same words and formats at each run and the timings can be
    // compared. The unsigned arithmetic below wraps around by definition.
    unsigned x = 7;
    for (int p = 0; p < 200; ++p) {
        QTextBlockFormat bf;
        bf.setAlignment(p % 4 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
        // A new document already holds one empty block. The first paragraph takes it over;
        // inserting a block there too would leave an empty paragraph at the top, 201 in place of
        // 200.
        if (p == 0)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf, QTextCharFormat());
        // Paragraphs 0, 1 and 2 of each ten are bullets: the first creates a list and the next two
        // join it. Paragraph 3 resets the pointer, so paragraph 10 starts a new list and does not
        // extend the old one. Over 200 paragraphs that makes 20 lists of three.
        if (p % 10 < 3)
            liste = liste ? (liste->add(c.block()), liste) : c.createList(QTextListFormat::ListDisc);
        else
            liste = nullptr;
        for (int m = 0; m < 12; ++m) {
            x = x * 1103515245u + 12345u;
            QTextCharFormat f;
            // Three bits of x pick the format, and the values 4 to 7 leave the word plain. The
            // word itself is drawn from x >> 8, and its modulus of 14 must stay equal to the
            // number of entries in mots.
            switch ((x >> 16) % 8) {
            case 0: f.setFontWeight(QFont::Bold); break;
            case 1: f.setFontItalic(true); break;
            case 2: f.setFontUnderline(true); break;
            case 3: f.setForeground(QColor(0xC0, 0x20, 0x20)); break;
            default: break;
            }
            c.insertText(QString::fromUtf8(mots[(x >> 8) % 14]) + u' ', f);
        }
    }
}

// Reads the character count after each write, as SetHtmlNote does, so that this extra step weighs
// on both sides alike.
void EcrireRtfNote(benchmark::State& s)
{
    for (auto _ : s) {
        zov::EcrireRtf(Editeur, Rtf);
        Taille = Editeur->document()->characterCount();
    }
    benchmark::DoNotOptimize(Taille);
}

void SetHtmlNote(benchmark::State& s)
{
    for (auto _ : s) {
        Editeur->setHtml(Html);
        Taille = Editeur->document()->characterCount();
    }
    benchmark::DoNotOptimize(Taille);
}

// Reads whatever the editor holds when it starts. Benchmarks run in the order of registration, so
// in a full run that is the note last written by SetHtmlNote, and ToHtmlNote reads the same one.
void LireRtfNote(benchmark::State& s)
{
    for (auto _ : s)
        Taille = int(zov::LireRtf(Editeur).size());
    benchmark::DoNotOptimize(Taille);
}

void ToHtmlNote(benchmark::State& s)
{
    for (auto _ : s)
        Taille = int(Editeur->toHtml().size());
    benchmark::DoNotOptimize(Taille);
}

// Passes the 2,000 words as one text, commas included, in a single call.
void FautesMots(benchmark::State& s)
{
    for (auto _ : s)
        Taille = int(zov::Fautes(Mots).size());
    benchmark::DoNotOptimize(Taille);
}

// Counts the words that spell refuses. The words were converted to UTF-8 beforehand, so the
// conversion is not part of the time.
void BoucleSpell(benchmark::State& s)
{
    for (auto _ : s) {
        int fautes = 0;
        for (const std::string& m : MotsUtf8)
            fautes += Simple->spell(m) ? 0 : 1;
        Taille = fautes;
    }
    benchmark::DoNotOptimize(Taille);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin when the application object is built, so the variable has to
    // be set before that. A value already given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();

    QTextDocument modele;
    Construire(modele);
    // The same note goes through both formats: the model gives the HTML, the editor loads that
    // HTML, and the RTF is read back from the editor. The two writing benchmarks thus start from
    // the same content.
    Html = modele.toHtml();
    QTextEdit editeur;
    Editeur = &editeur;
    editeur.resize(600, 400);
    editeur.setHtml(Html);
    Rtf = zov::LireRtf(&editeur);

    // 2,000 words of a workshop's notes, a few of them misspelt.
    const QStringList phrases = {
        QStringLiteral("Le client signale un bruit au freinage depuis une semaine"),
        QStringLiteral("Remplacement des plaquettes avant et contrôle des disques"),
        QStringLiteral("La courroie de distribution est à changer avant l'hiver"),
        QStringLiteral("Vidange faite, filtre à huile neuf, niveau du liquide de refroidissement complété"),
        QStringLiteral("Prévoir un rendez-vous pour la géométrie et l'équilibrage des roues"),
        QStringLiteral("Le moteurr chauffe un peu en ville, thermostat à vérifier"),
    };
    QStringList mots;
    // The six sentences hold 59 words when split at spaces. After 33 full rounds there are 1,947
    // words, and six more sentences bring them to 2,006; the cut below drops the last six.
    for (int i = 0; mots.size() < 2000; ++i)
        mots += phrases[i % phrases.size()].split(u' ');
    mots = mots.mid(0, 2000);
    Mots = mots.join(u' ');
    zov::DefinirLocaleUtilisateur(QStringLiteral("fr_FR"));
    // Asked after the locale is set. Stopping here also avoids comparing against a Hunspell object
    // that has no dictionary to load.
    if (!zov::OrthographeDisponible()) {
        std::fprintf(stderr, "Dictionnaire français absent (paquet hunspell-fr)\n");
        return 1;
    }
    // The dictionary files are named with an underscore, so a tag such as fr-FR becomes fr_FR.
    const QString tag = zov::LangueOrthographe().replace(u'-', u'_');
    Simple = std::make_unique<Hunspell>(("/usr/share/hunspell/" + tag + ".aff").toLocal8Bit().constData(),
                                        ("/usr/share/hunspell/" + tag + ".dic").toLocal8Bit().constData());
    // The loop checks the same words as Fautes, without the punctuation.
    for (QString m : mots)
        MotsUtf8.push_back(m.remove(u',').toUtf8().toStdString());

    benchmark::RegisterBenchmark("texte_riche/ecrire_rtf", EcrireRtfNote)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::RegisterBenchmark("texte_riche/set_html", SetHtmlNote)->Unit(benchmark::kMillisecond)->Iterations(30);
    editeur.setHtml(Html);
    benchmark::RegisterBenchmark("texte_riche/lire_rtf", LireRtfNote)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::RegisterBenchmark("texte_riche/to_html", ToHtmlNote)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::RegisterBenchmark("texte_riche/fautes", FautesMots)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("texte_riche/boucle_spell", BoucleSpell)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Rebuilds the reported name, for example "texte_riche/fautes/iterations:20". The number
    // passed must match the Iterations value of the registration, or the time is not found.
    auto t = [&](const char* nom, int n) { return releve.Temps[std::string(nom) + "/iterations:" + std::to_string(n)]; };
    const double ecrire = t("texte_riche/ecrire_rtf", 30), html = t("texte_riche/set_html", 30);
    const double lire = t("texte_riche/lire_rtf", 30), versHtml = t("texte_riche/to_html", 30);
    const double fautes = t("texte_riche/fautes", 20), boucle = t("texte_riche/boucle_spell", 20);
    if (html > 0)
        std::printf("EcrireRtf d'une note de 200 paragraphes : %.2f ms ; setHtml : %.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    ecrire, html, ecrire / html);
    if (versHtml > 0)
        std::printf("LireRtf d'une note de 200 paragraphes : %.2f ms ; toHtml : %.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    lire, versHtml, lire / versHtml);
    if (boucle > 0)
        std::printf("Fautes de 2000 mots : %.2f ms ; boucle de spell : %.2f ms ; rapport %.2f (objectif : 1.3 au plus)\n", fautes,
                    boucle, fautes / boucle);
    benchmark::Shutdown();
    return 0;
}
