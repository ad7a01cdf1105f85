// The article form on a stored article with 20 components, 5 suppliers,
// 3 packagings and technical data, offscreen:
// - the form built and loaded (its closing untimed), against the data reads
//   it makes alone (article, garage data, technical data);
// - the form's save, against the same writes alone.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Technique.h"
#include "data/lists/LectureFond.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "ui/foundation/Theme.h"

#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// Key of the generated kit. Generer sets it once and the four benchmarks below read it, so Generer
// has to run before any of them; until then it stays 0.
int32_t FArticle = 0;

// Rows are created in the order their keys are needed: reference codes and suppliers first, then
// each component, then the kit that points to them, and last the two records that carry the kit's
// own key.
void Generer()
{
    Connexion().DansTransaction([] {
        // MATCHING (CODE) updates a row that already bears the code instead of adding a second
        // one, so the copied base may already hold these rates and types. The packagings and
        // suppliers further down are plain inserts.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) "
                                            "VALUES ('N20', 'Normale', 20, TRUE, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                            "VALUES ('UNITE', 'Unité', 'UNITE') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                            "VALUES ('NOMENCLATURE', 'Nomenclature', 'NOMENCLATURE') MATCHING (CODE)"));
        // COLIS1 to COLIS3 are the codes the kit's own packagings use again below; the two loops
        // must keep the same spelling.
        for (int i = 1; i <= 3; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO CONDITIONNEMENTS (CODE, LIBELLE, ACTIF) VALUES (?, ?, TRUE)"),
                                 {QStringLiteral("COLIS%1").arg(i), QStringLiteral("Colis %1").arg(i)});
        for (int i = 1; i <= 5; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'FOURNISSEUR')"),
                                 {QStringLiteral("FOUR%1").arg(i)});
    });
    TxArticle a = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
    a.Code = QStringLiteral("KIT-FREIN");
    a.Libelle = QStringLiteral("Kit de freinage");
    for (int i = 1; i <= 20; ++i) {
        TxArticle c = TxArticles::Nouveau(QStringLiteral("UNITE"));
        c.Code = QStringLiteral("PIECE%1").arg(i);
        c.Libelle = QStringLiteral("Pièce %1").arg(i);
        TxComposanteArticle k;
        // The component is stored before its line is added because the line refers to it by the
        // key that Enregistrer returns. Quantities follow the rank: one PIECE1, two PIECE2, up to
        // twenty PIECE20.
        k.IdComposant = TxArticles::Enregistrer(c);
        k.Quantite = i;
        k.Imprimer = true;
        a.Composantes << k;
    }
    // The suppliers' keys are read back here, since the inserts above didn't return them. The
    // query takes every supplier in the base, so the number attached to the kit is whatever it
    // yields.
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE TYPE_TIERS = 'FOURNISSEUR' ORDER BY CODE"));
    // Ouvrir already stands on the first row when it returns true, hence the field read before any
    // Suivant; an empty result skips the loop.
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxFournisseurArticle f;
        f.IdTiers = q->Champ(0).Entier();
        f.Reference = QStringLiteral("REF%1").arg(f.IdTiers);
        f.PrixAchat = Monnaie::DepuisEntier(10);
        f.Actif = true;
        // The list is empty on the first pass alone, so exactly one supplier is the main one: the
        // first by code.
        f.Principal = a.Fournisseurs.isEmpty();
        a.Fournisseurs << f;
    }
    for (int i = 1; i <= 3; ++i) {
        TxConditionnementArticle c;
        c.Code = QStringLiteral("COLIS%1").arg(i);
        // Gives quantities of 6, 12 and 18. The bar codes differ by their last digit, and the
        // first packaging alone is the default.
        c.Quantite = 6 * i;
        c.CodeBarre = QStringLiteral("376000000000%1").arg(i);
        c.ParDefaut = i == 1;
        a.Conditionnements << c;
    }
    FArticle = TxArticles::Enregistrer(a);
    TxArticleRivura r;
    // Both records are tied to the kit by this key, which exists once the save above has returned.
    r.IdArticle = FArticle;
    r.Nature = QStringLiteral("FORFAIT");
    TxTechniqueArticle t;
    t.IdArticle = FArticle;
    t.ForfaitMarques = QStringLiteral("Peugeot, Citroën");
    t.ForfaitModeles = QStringLiteral("208, 308, C3");
    Connexion().DansTransaction([&] {
        EnregistrerArticleRivura(r);
        EnregistrerTechnique(t);
    });
}

// Times construction, sizing and loading of a new form on each pass, so nothing a previous form
// holds is reused.
void FicheOuverte(benchmark::State& etat)
{
    for (auto _ : etat) {
        // Held by pointer so that its destruction can be placed between PauseTiming and
        // ResumeTiming. A local object would be destroyed at the end of the loop body, after the
        // clock has restarted.
        auto f = std::make_unique<TxVueFicheArticle>();
        f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
        f->resize(860, 720);
        f->Ouvrir(QString::number(FArticle));
        benchmark::DoNotOptimize(f->Article().Composantes.size());
        // Its closing follows what the figure names.
        etat.PauseTiming();
        f.reset();
        etat.ResumeTiming();
    }
}

// The floor for FicheOuverte: the same article read through the three data calls, with no widget
// involved.
void LecturesSeules(benchmark::State& etat)
{
    for (auto _ : etat) {
        const TxArticle a = TxArticles::Lire(FArticle);
        const TxArticleRivura r = LireArticleRivura(FArticle);
        const TxTechniqueArticle t = LireTechnique(FArticle);
        // One sum uses a member of each of the three results, so none of the reads can be dropped
        // as unused.
        benchmark::DoNotOptimize(a.Composantes.size() + r.Nature.size() + t.ForfaitMarques.size());
    }
}

// The form is built and opened once, ahead of the loop, so the figure holds saves and no loading.
void FicheEnregistree(benchmark::State& etat)
{
    TxVueFicheArticle f;
    f.SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    f.resize(860, 720);
    f.Ouvrir(QString::number(FArticle));
    for (auto _ : etat) {
        // Repeated before each save and inside the timed part, so its cost counts with that of
        // Enregistrer.
        f.MarquerModifiee();
        benchmark::DoNotOptimize(f.Enregistrer());
    }
}

// The floor for FicheEnregistree. The three records are read once before the loop and the same
// objects are written again on each pass.
void EcrituresSeules(benchmark::State& etat)
{
    TxArticle a = TxArticles::Lire(FArticle);
    TxArticleRivura r = LireArticleRivura(FArticle);
    TxTechniqueArticle t = LireTechnique(FArticle);
    // Each pass groups its three writes in one transaction, so the cost of opening and ending that
    // transaction is part of the figure.
    for (auto _ : etat)
        Connexion().DansTransaction([&] {
            TxArticles::Enregistrer(a);
            EnregistrerArticleRivura(r);
            EnregistrerTechnique(t);
        });
}

} // namespace

int main(int argc, char** argv)
{
    // Declared first in main and so destroyed last, after everything that relies on it. When it
    // did not open, main leaves with 1 before touching the database.
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // Set before any form is built, so every timed opening runs under the same setting.
    LectureFondActive = false;
    mesure::ConnecterAdministrateur();
    Generer();
    // Untimed passes: the engine's warm-up goes to neither side.
    for (int k = 0; k < 3; ++k)
        TxArticles::Lire(FArticle);

    mesure::TxTours tours(5, 5);
    // These names are also the keys given to Meilleur below; a name changed here has to be changed
    // there.
    tours.Inscrire({{"fiche/ouverte", FicheOuverte},
                    {"fiche/lectures", LecturesSeules},
                    {"fiche/enregistree", FicheEnregistree},
                    {"fiche/ecritures", EcrituresSeules}});
    tours.Lancer(argc, argv);
    // Must follow Lancer, which produces the times being looked up.
    const double ouverte = tours.Meilleur("fiche/ouverte"), lectures = tours.Meilleur("fiche/lectures");
    const double enregistree = tours.Meilleur("fiche/enregistree"), ecritures = tours.Meilleur("fiche/ecritures");
    // Without a time for the baseline the line is left out rather than divided by zero. With 30
    // for the form and 20 for the reads it would print 1.50, within the objective.
    if (lectures > 0)
        std::printf("Fiche article ouverte / lectures seules : rapport %.2f (objectif : 2 au plus)\n", ouverte / lectures);
    if (ecritures > 0)
        std::printf("Fiche article enregistrée / écritures seules : rapport %.2f (objectif : 1.5 au plus)\n",
                    enregistree / ecritures);
    benchmark::Shutdown();
    // The session is closed while the connection is still open; the connection goes last. The exit
    // code stays 0 even when a ratio exceeds its objective, which is printed for the reader and
    // not checked.
    Session().Fermer();
    mesure::FermerConnexion();
    return 0;
}
