// The list of parametrages refreshed over 60 types of 9 parametrages each,
// against reading the same nodes and filling a plain tree with them (goal
// 1.5 or less); and the side preview's render of a large template (a copy
// of its text, run without Execute), against the preview run of the
// template already read, both at 5 pages (goal 1.5 or less).
#include "report/language/DocumentRendu.h"
#include "report/preview/Apercu.h"
#include "report/sources/SourceMemoire.h"
#include "report/templates/ArbreParametrages.h"
#include "report/templates/Impression.h"
#include "report/templates/Modele.h"
#include "ui/designer/Parametrages.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// These three are filled by main before the benchmarks are registered, and from then on they are
// only read: Dossier is the template folder, Types its 60 types, Grand the text of the large
// template. Both sides of a comparison work on the same data this way.
QString Dossier;
QVector<report::TxTypeEdition> Types;
QString Grand;

// The parent folder is created first, because opening a file for writing does not create missing
// folders. The result is false when the file cannot be opened.
bool Ecrire(const QString& fichier, const QString& texte)
{
    QDir().mkpath(QFileInfo(fichier).path());
    QFile f(fichier);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(texte.toUtf8());
    return true;
}

// Writes 60 x 9 = 540 small templates, one subfolder per type, and records the matching entries in
// Types. The first file that cannot be opened stops everything, and main then leaves with 1
// instead of timing a partial list.
bool PreparerDossier()
{
    for (int t = 1; t <= 60; ++t) {
        // The number is padded to two digits: 7 gives T07, 60 gives T60. The code is also the
        // subfolder's name and the type written inside the template, so the three have to stay
        // equal.
        const QString code = QStringLiteral("T%1").arg(t, 2, 10, QLatin1Char('0'));
        // One type in three (3, 6, ... 60, so 20 of them) carries "Ventes"; the 40 others have a
        // null string there.
        Types.append({code, QStringLiteral("Type %1").arg(t), t % 3 == 0 ? QStringLiteral("Ventes") : QString()});
        // The last arg replaces both %3 of the path, and both %2 of the text: type T07 with n = 4
        // gives "T07/4 Liste 4.modele", whose numero is 4 and libelle "Liste 4".
        for (int n = 1; n <= 9; ++n)
            if (!Ecrire(QStringLiteral("%1/%2/%3 Liste %3.modele").arg(Dossier, code).arg(n),
                        QStringLiteral("modele\n  type %1\n  numero %2\n  libelle \"Liste %2\"\nfin\n"
                                       "bloc Corps\n  hauteur 10\n  texte 0 0 50 5 \"Liste\"\nfin\n"
                                       "script\nImprimer Corps\nfin\n")
                            .arg(code)
                            .arg(n)))
                return false;
    }
    return true;
}

// 40 blocks of 8 zones, printed three times: beyond the five pages.
QString ModeleGrand()
{
    // Every block receives these same eight zones, which mix texts, frames and a rule with
    // different options.
    static const char* const Zones[] = {
        "  texte         10     10     80      8 \"Facture\" taille 16 gras",
        "  texte         10     20     60      5 \"Prix unitaire\" aligne droite",
        "  texte         70     20     60      5 \"Client\" police Verdana",
        "  cadre          5      5    200     25 epaisseur 0.5 arrondi 2",
        "  ligne          5      2    205      2 encre 808080",
        "  texte        150      3     50      8 \"Code\"",
        "  cadre          5      5     40     20",
        "  texte         10     15     80      5 \"Conditions\"",
    };
    QStringList r{QStringLiteral("modele"), QStringLiteral("  type FACTURE"), QStringLiteral("  numero 1"),
                  QStringLiteral("  libelle \"Grand\""), QStringLiteral("fin")};
    // With a height of 30 each, the blocks add up to 40 x 30 = 1200 per pass and 3600 over the
    // three passes. Lowering the counts could bring the result under the page limit, which main
    // checks before measuring.
    for (int b = 0; b < 40; ++b) {
        r << QStringLiteral("bloc B%1").arg(b) << QStringLiteral("  hauteur 30");
        for (const char* z : Zones)
            r << QString::fromUtf8(z);
        r << QStringLiteral("fin");
    }
    // The script prints the blocks by name, so its loop has to run over the same B0 to B39 as the
    // definitions above.
    r << QStringLiteral("script") << QStringLiteral("Pour Chaque i Entre 1 et 3");
    for (int b = 0; b < 40; ++b)
        r << QStringLiteral("  Imprimer B%1").arg(b);
    r << QStringLiteral("Boucler") << QStringLiteral("fin");
    return r.join(u'\n') + u'\n';
}

// Hands the form the same folder and types that Base reads directly, so both sides list the same
// nodes.
report::TxContexteEdition ContexteListe()
{
    report::TxContexteEdition c;
    c.DossierModeles = Dossier;
    c.TypesEdition = Types;
    return c;
}

// The reference time for the list. The tree widget is created once outside the loop, while reading
// the nodes, clearing the old items and filling the tree are all timed.
void Base(benchmark::State& s)
{
    QTreeWidget arbre;
    for (auto _ : s) {
        const QVector<report::TxNoeudParametrage> noeuds =
            report::NoeudsParametrages(Types, Dossier, nullptr, true);
        arbre.clear();
        // Holds the item made for the node of the same index. Since Parent is an index into the
        // same vector, a parent has to come before its children; its slot would still be null
        // otherwise.
        QVector<QTreeWidgetItem*> items(noeuds.size(), nullptr);
        for (int i = 0; i < noeuds.size(); ++i) {
            const report::TxNoeudParametrage& n = noeuds[i];
            // A node with an empty Libelle shows its LibelleType instead.
            const QString texte = n.Libelle.isEmpty() ? n.LibelleType : n.Libelle;
            items[i] = n.Parent >= 0 ? new QTreeWidgetItem(items[n.Parent], {texte})
                                     : new QTreeWidgetItem(&arbre, {texte});
        }
        benchmark::DoNotOptimize(arbre.topLevelItemCount());
    }
}

void Rafraichir(benchmark::State& s)
{
    // The timed loop runs inside the hook that receives the dialog, so building the form stays out
    // of the measure and only Rafraichir is timed. The cast relies on Choisir passing a
    // TFParametrages. Returning mrCancel ends the call without a choice.
    SurMontrerModal = [&](QDialog* d) {
        auto* l = static_cast<TFParametrages*>(d);
        for (auto _ : s)
            l->Rafraichir({});
        return mrCancel;
    };
    report::TxNoeudParametrage choisi;
    TFParametrages::Choisir(ContexteListe(), choisi);
    // The lambda holds a reference to s, which ends with this call, so the hook must not outlive
    // the function.
    SurMontrerModal = nullptr;
}

// Built on the first call, which main makes once the application object exists, then shared by the
// check in main and by both render benchmarks.
report::TxSourceMemoire& Source()
{
    static report::TxSourceMemoire s;
    return s;
}

// The reference time for the side preview. The template is read and prepared once, ahead of the
// loop, so that an iteration is the render alone, with the same page limit as RenduACote.
void RenduSeul(benchmark::State& s)
{
    const std::unique_ptr<report::TxModele> modele = report::LireModeleTexte(Grand);
    report::PreparerModele(modele.get());
    report::TxContexteEdition c;
    c.Source = Source().Source();
    for (auto _ : s) {
        std::unique_ptr<report::TxDocumentRendu> d;
        report::RendreApercu(modele.get(), c, PagesApercuACote, d);
        benchmark::DoNotOptimize(d->NbPages());
    }
}

// Starts from the text at each iteration, so whatever has to be done with that text before
// rendering is part of the time.
void RenduACote(benchmark::State& s)
{
    report::TxContexteEdition c;
    c.Source = Source().Source();
    for (auto _ : s) {
        std::unique_ptr<report::TxDocumentRendu> d;
        RendreApercuACote(Grand, c, d);
        benchmark::DoNotOptimize(d->NbPages());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while the application object is constructed, so this has to
    // be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    QTemporaryDir dossier;
    qputenv("APPDATA", dossier.path().toUtf8());
    Dossier = dossier.filePath(QStringLiteral("modeles"));
    if (!PreparerDossier())
        return 1;
    Grand = ModeleGrand();
    {
        // the measure means something only when both runs stop at the limit
        report::TxContexteEdition c;
        c.Source = Source().Source();
        std::unique_ptr<report::TxDocumentRendu> d;
        RendreApercuACote(Grand, c, d);
        // The null test comes first because the other two read d. A document of exactly the limit
        // that is not marked Tronque is refused too: it would have ended by itself.
        if (!d || d->NbPages() != PagesApercuACote || !d->Tronque) {
            std::fprintf(stderr, "Le grand paramétrage ne donne pas %d pages tronquées.\n", PagesApercuACote);
            return 1;
        }
    }
    // These names are the keys looked up in releve.Temps below. They carry no suffix, since no
    // iteration count or minimum time is set here.
    benchmark::RegisterBenchmark("parametrages/base", Base)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("parametrages/rafraichir", Rafraichir)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("apercu/rendu", RenduSeul)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("apercu/acote", RenduACote)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The test on base avoids a division by zero when the reference has no time. As an example, 12
    // ms against 10 ms prints a ratio of 1.20.
    const double base = releve.Temps["parametrages/base"], liste = releve.Temps["parametrages/rafraichir"];
    if (base > 0)
        std::printf("Liste des paramétrages rafraîchie, 60 types de 9 : %.2f ms ; nœuds lus et arbre simple rempli : "
                    "%.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    liste, base, liste / base);
    const double rendu = releve.Temps["apercu/rendu"], acote = releve.Temps["apercu/acote"];
    if (rendu > 0)
        std::printf("Aperçu à côté d'un grand paramétrage, 5 pages : %.2f ms ; aperçu du modèle déjà lu : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    acote, rendu, acote / rendu);
    benchmark::Shutdown();
    return 0;
}
