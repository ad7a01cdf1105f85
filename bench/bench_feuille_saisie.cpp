// Typing in the document-lines sheet, offscreen: 30 characters typed into
// the designation of line 500 of a 1,000-line sheet (each key through the
// sheet's filter, the line height adjusted, what changed painted) against
// the same keys typed into a bare QTextEdit of the same width, painted the
// same way; and Alt+Down on line 500 of plain lines followed by one paint of
// the sheet, against that paint alone.
#include "bench/Mesure.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Feuille.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// Thirty characters, the count given in the printed result.
const QString Frappe = QStringLiteral("Kit embrayage renforcé complet");

// These globals would outlive the application object if left to static destruction, and a widget
// must not, so main resets both before it returns.
std::unique_ptr<TZov_Feuille> Feuille;
std::unique_ptr<QTextEdit> Nu;
QImage Image;

void Monter()
{
    TxColonneFeuille total = ColonneFeuille(QStringLiteral("TOTAL"), QStringLiteral("Total"), 90, cfFige);
    total.Total = true;
    Feuille = std::make_unique<TZov_Feuille>();
    Feuille->OnTexteFige = [](QObject*, int l, int) { return QStringLiteral("%1,00").arg(l * 3 % 1000); };
    Feuille->DefinirColonnes({ColonneFeuille(QStringLiteral("REF"), QStringLiteral("Référence"), 100, cfTexte),
                              ColonneFeuille(QStringLiteral("LIB"), QStringLiteral("Désignation"), 0, cfTexteRiche),
                              ColonneFeuille(QStringLiteral("QTE"), QStringLiteral("Qté"), 60, cfNombre),
                              ColonneFeuille(QStringLiteral("PU"), QStringLiteral("PU"), 80, cfNombre), total});
    QVector<TxLigneFeuille> lignes;
    for (int r = 0; r < 1000; ++r) {
        TxLigneFeuille l;
        l.Cellules = {QStringLiteral("ART%1").arg(r), QStringLiteral("Pièce d'entretien %1").arg(r),
                      QString::number(r % 7 + 1), QStringLiteral("%1,50").arg(r % 300), QString()};
        lignes << l;
    }
    Feuille->resize(900, 26 + 25 * 24);
    Feuille->PoserLignes(lignes);
    Feuille->show();
    Image = QImage(Feuille->size(), QImage::Format_ARGB32_Premultiplied);
    Feuille->AllerA(500, 1, false);
    Nu = std::make_unique<QTextEdit>();
    // Without a frame the text area gets the whole of the copied size.
    Nu->setFrameShape(QFrame::NoFrame);
    Nu->resize(Feuille->Riche()->size());
    Nu->setFont(Feuille->Riche()->font());
    Nu->show();
    // Handles the events left by showing both widgets, so the first timed key does not pay for
    // them.
    QCoreApplication::processEvents();
}

// The key code is unknown on purpose of the text: the character travels in the event's text.
// Events are processed after each character, otherwise Qt would merge the repaints of several keys
// into one and the cost per key would be hidden.
void Taper(QWidget* w)
{
    for (QChar c : Frappe) {
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &appui);
        QKeyEvent relache(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &relache);
        QCoreApplication::processEvents();
    }
}

// Emptying the designation is off the clock. Without it the text would grow by 30 characters an
// iteration, up to 3,000 after 100, and later iterations would measure a longer text. It types
// into the editor Monter opened, so it has to run before DeplacementPeint, which abandons the
// entry.
void FrappeFeuille(benchmark::State& etat)
{
    for (auto _ : etat) {
        etat.PauseTiming();
        Feuille->SetTexteSaisi(QString());
        QCoreApplication::processEvents();
        etat.ResumeTiming();
        Taper(Feuille->Riche());
    }
}

// Emptied and typed in the same steps as the sheet, so the ratio compares the same work.
void FrappeNue(benchmark::State& etat)
{
    for (auto _ : etat) {
        etat.PauseTiming();
        Nu->clear();
        QCoreApplication::processEvents();
        etat.ResumeTiming();
        Taper(Nu.get());
    }
}

void DeplacementPeint(benchmark::State& etat)
{
    Feuille->AbandonnerSaisie();
    Feuille->AllerA(500, 0, false);
    bool bas = true;
    for (auto _ : etat) {
        Feuille->Touche(bas ? Qt::Key_Down : Qt::Key_Up, Qt::AltModifier);
        bas = !bas;
        Feuille->render(&Image);
    }
}

// Registered after DeplacementPeint so that it paints the sheet as that one left it, and the ratio
// compares like pages.
void PeintureSeule(benchmark::State& etat)
{
    for (auto _ : etat)
        Feuille->render(&Image);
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
    Monter();
    auto inscrire = [](const char* nom, void (*fonction)(benchmark::State&), int iterations) {
        benchmark::RegisterBenchmark(nom, fonction)->Unit(benchmark::kMillisecond)->Iterations(iterations);
    };
    inscrire("saisie/frappe_feuille", FrappeFeuille, 100);
    inscrire("saisie/frappe_nue", FrappeNue, 100);
    inscrire("saisie/alt_bas_peint", DeplacementPeint, 200);
    inscrire("saisie/peinture_seule", PeintureSeule, 200);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The count passed here has to be the one given at registration, since it is part of the
    // reported name: 100 for typing, 200 for painting.
    auto temps = [&](const char* nom, int iterations) {
        return releve.Temps[std::string(nom) + "/iterations:" + std::to_string(iterations)];
    };
    auto rapport = [&](const char* libelle, double a, double b, double objectif) {
        if (b > 0)
            std::printf("%s : rapport %.2f (objectif : %g au plus)\n", libelle, a / b, objectif);
    };
    rapport("30 caractères tapés dans la désignation de la ligne 500 sur 1 000 / dans un QTextEdit nu",
            temps("saisie/frappe_feuille", 100), temps("saisie/frappe_nue", 100), 3);
    rapport("Alt+Bas sur la ligne 500 puis une peinture / la peinture seule", temps("saisie/alt_bas_peint", 200),
            temps("saisie/peinture_seule", 200), 2);
    // The widgets go while the application object still exists.
    Feuille.reset();
    Nu.reset();
    benchmark::Shutdown();
    return 0;
}
