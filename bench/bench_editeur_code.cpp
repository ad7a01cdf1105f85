// The script editor over a 5,000-line script: a keystroke (its line
// coloured again, the pairing around the caret) against the tokens of that
// line alone (goal 3 or less); and opening the script (ChargerTexte)
// against its tokens and setPlainText (goal 1.5 or less).
#include "report/designer/ColorationScript.h"
#include "report/designer/Concepteur.h"
#include "ui/designer/EditeurCode.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

QString Script()
{
    QStringList r;
    r << QStringLiteral("Lignes = Table \"LIGNES_VENTE\"");
    while (r.size() < 5000) {
        const int i = int(r.size());
        r << QStringLiteral("' bloc %1 : totaux de la ligne").arg(i)
          << QStringLiteral("Si Lignes.QUANTITE > %1 Alors").arg(i)
          << QStringLiteral("  Total = Total + Lignes.QUANTITE * Lignes.PRIX_UNITAIRE")
          << QStringLiteral("  Libelle = \"Ligne \" & Lignes.NUMERO_LIGNE")
          << QStringLiteral("Sinon")
          << QStringLiteral("  Imprimer Ligne")
          << QStringLiteral("FinSi");
    }
    r.resize(5000);
    return r.join(QStringLiteral("\r\n"));
}

const QString& Texte()
{
    static const QString t = Script();
    return t;
}

report::TxConcepteur* Concepteur()
{
    static report::TxConcepteur c;
    if (!c.Modele()) {
        c.ChargerTexte(QStringLiteral("modele\n  type FACTURE\n  numero 1\nfin\nbloc Ligne\n  hauteur 5\nfin\nscript\n")
                           + QString(Texte()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + QStringLiteral("\nfin\n"),
                       {});
    }
    return &c;
}

void Touche(QWidget* w, int touche, const QString& texte)
{
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(w, &appui);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(w, &relache);
}

// The editor shown, the step run in it.
void DansLEditeur(const std::function<void(TFEditeurCode*)>& etape)
{
    SurMontrerModal = [&](QDialog* d) {
        auto* f = static_cast<TFEditeurCode*>(d);
        f->resize(1200, 720);
        f->show();
        QCoreApplication::processEvents();
        etape(f);
        return mrCancel;
    };
    TFEditeurCode::ModifierScript(Concepteur(), {});
    SurMontrerModal = nullptr;
}

void LigneSeule(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(report::xJetonsDeLaLigne(Texte(), 2502));
}

void Frappe(benchmark::State& s)
{
    DansLEditeur([&](TFEditeurCode* f) {
        QPlainTextEdit* e = f->Editeur();
        QTextCursor c = e->textCursor();
        c.setPosition(e->document()->findBlockByNumber(2501).position() + 4);
        e->setTextCursor(c);
        e->ensureCursorVisible();
        bool efface = false;
        for (auto _ : s) {
            if (efface)
                Touche(e, Qt::Key_Backspace, {});
            else
                Touche(e, Qt::Key_X, QStringLiteral("x"));
            efface = !efface;
        }
    });
}

void OuvertureBase(benchmark::State& s)
{
    QPlainTextEdit e;
    for (auto _ : s) {
        benchmark::DoNotOptimize(report::xJetonsColores(Texte()));
        e.setPlainText(QString(Texte()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void Ouverture(benchmark::State& s)
{
    DansLEditeur([&](TFEditeurCode* f) {
        for (auto _ : s)
            f->ChargerTexte(Texte());
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    benchmark::RegisterBenchmark("editeur/ligne_seule", LigneSeule)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("editeur/frappe", Frappe)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("editeur/ouverture_base", OuvertureBase)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("editeur/ouverture", Ouverture)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double frappe = releve.Temps["editeur/frappe"], ligne = releve.Temps["editeur/ligne_seule"];
    const double ouverture = releve.Temps["editeur/ouverture"], base = releve.Temps["editeur/ouverture_base"];
    if (ligne > 0)
        std::printf("Frappe dans un script de 5 000 lignes : %.1f µs ; jetons de la ligne seuls : %.1f µs ; rapport %.2f "
                    "(objectif : 3 au plus)\n",
                    frappe, ligne, frappe / ligne);
    if (base > 0)
        std::printf("Ouverture du script : %.2f ms ; jetons et setPlainText seuls : %.2f ms ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    ouverture, base, ouverture / base);
    benchmark::Shutdown();
    return 0;
}
