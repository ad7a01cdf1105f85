// The document-lines sheet, offscreen, heights cached: one page of a
// 1,000-line sheet of plain lines against the same fills and texts drawn by
// plain QPainter calls; the same with one designation in three formatted,
// against the same documents already parsed and drawn by drawContents; and
// the first page of 10,000 lines against 100 lines, heights forgotten before
// each paint (only the painted lines may be measured).
#include "bench/Mesure.h"
#include "core/Rtf.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Feuille.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// PageDirecte runs its column loop on this count and indexes the sheet's columns with it, so it
// has to equal the number of entries Colonnes() returns.
constexpr int NbColonnes = 7;

// The order matters. Monter fills the cells in this order, and PageDirecte knows two columns by
// index: 1 is the wrapped designation, 6 the total.
QVector<TxColonneFeuille> Colonnes()
{
    TxColonneFeuille total = ColonneFeuille(QStringLiteral("TOTAL"), QStringLiteral("Total"), 90, cfFige);
    total.Total = true;
    return {ColonneFeuille(QStringLiteral("REF"), QStringLiteral("Référence"), 100, cfTexte),
            ColonneFeuille(QStringLiteral("LIB"), QStringLiteral("Désignation"), 0, cfTexteRiche),
            ColonneFeuille(QStringLiteral("QTE"), QStringLiteral("Qté"), 60, cfNombre),
            ColonneFeuille(QStringLiteral("UNITE"), QStringLiteral("Unité"), 60, cfTexte),
            ColonneFeuille(QStringLiteral("PU"), QStringLiteral("PU"), 80, cfNombre),
            ColonneFeuille(QStringLiteral("TAUX"), QStringLiteral("Taux"), 60, cfNombre),
            total};
}

// The RTF text of one formatted designation. The number varies with i, so no two formatted lines
// share the same text.
QString RtfFormate(int i)
{
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    cur.insertText(QStringLiteral("Pièce formatée %1 ").arg(i), gras);
    cur.insertText(QStringLiteral("avec un peu de texte"));
    return EcrireDocumentRtf(doc);
}

// One sheet with the image it is painted into and its expected totals. Monter leaves a callback in
// the sheet that captures this object's address, so a bench must stay where it is once mounted.
struct TxBanc {
    std::unique_ptr<TZov_Feuille> Feuille;
    QImage Image;
    // Text of the total column by line. The sheet gets it through OnTexteFige and PageDirecte
    // reads it directly, so both sides draw the same strings.
    QStringList Totaux;

    // Fills the sheet, shows it and paints it once, so the work of a first paint is done before
    // any timing.
    void Monter(int nbLignes, bool formates)
    {
        QVector<TxLigneFeuille> lignes;
        for (int r = 0; r < nbLignes; ++r) {
            TxLigneFeuille l;
            l.Cellules = {QStringLiteral("ART%1").arg(r), QStringLiteral("Pièce d'entretien %1").arg(r),
                          QString::number(r % 7 + 1), QStringLiteral("U"), QStringLiteral("%1,50").arg(r % 300),
                          QString(), QString()};
            if (formates && r % 3 == 0)
                l.Rtf = RtfFormate(r);
            lignes << l;
            Totaux << QStringLiteral("%1,00").arg(r * 3 % 1000);
        }
        Feuille = std::make_unique<TZov_Feuille>();
        // A line past the end of the list gets an empty text instead of an out-of-range read.
        Feuille->OnTexteFige = [this](QObject*, int l, int) { return l < Totaux.size() ? Totaux[l] : QString(); };
        Feuille->DefinirColonnes(Colonnes());
        // A header of 26 pixels and 25 lines of 24. PageDirecte draws with the same 26 and 24, so
        // a change here has to be made there too.
        Feuille->resize(900, 26 + 25 * 24);
        Feuille->PoserLignes(lignes);
        Feuille->show();
        Image = QImage(Feuille->size(), QImage::Format_ARGB32_Premultiplied);
        Feuille->render(&Image);
    }
};

// The functions registered in main capture nothing and reach their bench through these pointers,
// which main sets to its own locals before the run.
TxBanc* Simple = nullptr;
TxBanc* Formate = nullptr;
TxBanc* Cent = nullptr;
TxBanc* DixMille = nullptr;

void PagePeinte(benchmark::State& etat, TxBanc* banc)
{
    for (auto _ : etat)
        banc->Feuille->render(&banc->Image);
}

// The sheet's bands and texts, laid out as the sheet does, drawn directly;
// formatted designations from documents parsed beforehand.
void PageDirecte(benchmark::State& etat, TxBanc* banc, bool formates)
{
    TZov_Feuille& f = *banc->Feuille;
    const int largeur = f.LargeurClient(), derniere = f.DerniereLigneVisible();
    // One slot per painted line, the last one included. A slot left null marks a line whose
    // designation is drawn as plain text.
    std::vector<std::unique_ptr<QTextDocument>> documents(derniere + 1);
    if (formates)
        for (int r = 0; r <= derniere; ++r)
            if (EstRtf(f.Lignes(r).Rtf)) {
                // Parsing stays outside the timed loop. The margin is set to 0 because Qt's
                // default would shift the text, and the width is the one the sheet itself gives
                // column 1, so lines break at the same width.
                documents[r] = std::make_unique<QTextDocument>();
                LireDocumentRtf(f.Lignes(r).Rtf, *documents[r]);
                documents[r]->setDocumentMargin(0);
                documents[r]->setTextWidth(f.LargeurPourTexte(r, 1));
            }
    // Built for 96 pixels per inch, the value main forces for the sheet. With another value the
    // two sides would draw texts of different sizes.
    const QFont police = PolicePour(Polices().Nom, Polices().Taille, false, 96);
    const QFont petite = PolicePour(Polices().Nom, Polices().TaillePetite, false, 96);
    for (auto _ : etat) {
        // A new painter for each iteration, so that starting and ending a paint is part of the
        // floor.
        QPainter p(&banc->Image);
        p.fillRect(QRect(0, 0, largeur, f.height()), VersQColor(Couleurs().Surface));
        for (int r = 0; r <= derniere; ++r) {
            const QRect bande = f.RectDeLigne(r);
            p.fillRect(bande, VersQColor(LigneColoree(r) ? Couleurs().SurfaceSurvol : Couleurs().Surface));
            p.fillRect(QRect(5, bande.top() + 3, 18, 18), VersQColor(Couleurs().SurfaceSurvol));
            p.setFont(petite);
            p.drawText(QRect(5, bande.top() + 3, 18, 18), Qt::AlignCenter, QString::number(r + 1));
            p.setFont(police);
            for (int c = 0; c < NbColonnes; ++c) {
                const QRect cel = f.RectDeCellule(r, c).adjusted(4, 0, -4, 0);
                if (c == 1) {
                    const QRect t = cel.adjusted(0, 4, 0, -4);
                    if (documents[r]) {
                        // drawContents draws from the document's own origin, so the painter is
                        // moved to the cell, then restored for the next cells, which are placed in
                        // sheet coordinates.
                        p.save();
                        p.translate(t.topLeft());
                        documents[r]->drawContents(&p, QRectF(0, 0, t.width(), t.height()));
                        p.restore();
                    } else {
                        p.drawText(t, Qt::TextWordWrap, f.Cellule(r, c));
                    }
                    continue;
                }
                // The total's cell was left empty by Monter, so its text comes from the bench.
                const QString texte = c == 6 ? banc->Totaux[r] : f.Cellule(r, c);
                // A fixed height of 24 keeps one-line texts on the first text line when a wrapped
                // designation makes the row taller.
                p.drawText(QRect(cel.left(), cel.top(), cel.width(), 24),
                           (f.Colonnes()[c].Droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter
                               | Qt::TextSingleLine,
                           texte);
            }
        }
        p.fillRect(QRect(0, 0, largeur, 26), VersQColor(Couleurs().SurfaceSurvol));
        p.setFont(petite);
        for (int c = 0; c < NbColonnes; ++c)
            p.drawText(QRect(f.XColonne(c) + 4, 0, f.LargeurColonne(c) - 10, 26),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, f.Colonnes()[c].Titre);
    }
}

// Forgetting the heights is part of the timed work, so each paint has to measure again. A sheet
// that measured all its lines would have a hundred times more to do with 10,000 lines than with
// 100, far above the ratio of 1.5 printed as the target.
void PremierePage(benchmark::State& etat, TxBanc* banc)
{
    for (auto _ : etat) {
        banc->Feuille->OublierHauteurs();
        banc->Feuille->render(&banc->Image);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is built, so this has to come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    TxBanc simple, formate, cent, dixMille;
    simple.Monter(1000, false);
    formate.Monter(1000, true);
    cent.Monter(100, false);
    dixMille.Monter(10000, false);
    Simple = &simple;
    Formate = &formate;
    Cent = &cent;
    DixMille = &dixMille;
    // The fixed count of 200 becomes part of the name the library reports, as in
    // "feuille/page_peinte/iterations:200". The lookup in temps spells out that suffix, so both
    // numbers change together.
    auto inscrire = [](const char* nom, auto fonction) {
        benchmark::RegisterBenchmark(nom, fonction)->Unit(benchmark::kMillisecond)->Iterations(200);
    };
    inscrire("feuille/page_peinte", [](benchmark::State& e) { PagePeinte(e, Simple); });
    inscrire("feuille/page_directe", [](benchmark::State& e) { PageDirecte(e, Simple, false); });
    inscrire("feuille/formatee_peinte", [](benchmark::State& e) { PagePeinte(e, Formate); });
    inscrire("feuille/formatee_directe", [](benchmark::State& e) { PageDirecte(e, Formate, true); });
    inscrire("feuille/premiere_page_100", [](benchmark::State& e) { PremierePage(e, Cent); });
    inscrire("feuille/premiere_page_10000", [](benchmark::State& e) { PremierePage(e, DixMille); });
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    auto temps = [&](const char* nom) { return releve.Temps[std::string(nom) + "/iterations:200"]; };
    // Prints a time of 3 ms against 2 ms as 1.50. Nothing is printed when the floor has no time,
    // which also avoids dividing by zero, and a missed target does not change the exit code.
    auto rapport = [&](const char* libelle, const char* a, const char* b, double objectif) {
        if (temps(b) > 0)
            std::printf("%s : rapport %.2f (objectif : %g au plus)\n", libelle, temps(a) / temps(b), objectif);
    };
    rapport("Page de la feuille peinte / remplissages et textes seuls", "feuille/page_peinte", "feuille/page_directe", 2);
    rapport("Page avec une désignation sur trois formatée / documents déjà lus dessinés", "feuille/formatee_peinte",
            "feuille/formatee_directe", 3);
    rapport("Première page de 10 000 lignes / de 100 lignes", "feuille/premiere_page_10000",
            "feuille/premiere_page_100", 1.5);
    benchmark::Shutdown();
    simple.Feuille.reset();
    formate.Feuille.reset();
    cent.Feuille.reset();
    dixMille.Feuille.reset();
    return 0;
}
