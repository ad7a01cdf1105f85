// Manufacturing and stock-taking from the running main window: an order
// planned from Stocks ▸ Fabrications then turned into a slip, and a
// stock-taking of a lot article counted and validated from Stocks ▸
// Inventaires; Stocks ▸ Mouvements shows what each wrote.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "data/catalogue/Inventaires.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/Fabrications.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/Inventaires.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/Installation.h"
#include "screens/21-stock/data/Fabrication.h"
#include "screens/28-statistics/data/Meteo.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fenetre.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the stock screens through the real shell window, with a scripted hook standing in for the
// user at every modal dialog. SetUp installs that hook before the shell starts, so a test only
// clicks buttons and then checks the record, the list rows and the stock. A test must set FChoisir
// or FParts before the click that opens the matching dialog, because the hook reads them while the
// click is still running. Vue opens a list by its key, Active picks up the record a click has
// opened, and LigneDe finds a row by its text. Message boxes are answered and their text kept in
// FBoites, which explains a failure and is itself checked.
class StockBoutEnBout : public StockPieces {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FBoites;
    QString FChoisir;  // the code the article chooser picks
    double FParts = 0; // the quantity the lots dialog puts on its first lot

    void SetUp() override
    {
        StockPieces::SetUp();
        LectureFondActive = false;
        PreparerEcranShell();
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransStock();
        // The chooser and the lots dialog answered; every question its "Oui", or OK.
        SurMontrerModal = [this](QDialog* d) {
            // A dialog is recognised by the named child it holds: "Parts" for the lots, "Lignes"
            // for the chooser, anything else being treated as a message box. The first two return
            // early, so FBoites holds message boxes only.
            if (auto* parts = d->findChild<TZov_Tableau*>(QStringLiteral("Parts"))) {
                QString m;
                // The cell handler is called directly, without an editor, on the first lot's row;
                // its refusal text comes back in m.
                EXPECT_TRUE(parts->OnEcrireCellule(parts, 0, 3, QString::number(FParts), m)) << m.toStdString();
                return int(mrOk);
            }
            if (auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"))) {
                // The rows may arrive after the dialog is shown. If none comes in time the choice
                // is cancelled, and the test fails on its own assertions.
                if (!Attendre([&] { return liste->count() > 0; }))
                    return int(mrCancel);
                for (int i = 0; i < liste->count(); ++i)
                    if (liste->item(i)->text() == FChoisir)
                        liste->setCurrentRow(i);
                return liste->currentRow() >= 0 ? int(mrOk) : int(mrCancel);
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            // The label is the outer loop, so a box offering both buttons gets "Oui" whatever the
            // order of its children. The button's own ModalResult is returned, as a real click
            // would give.
            for (const QString voulu : {QStringLiteral("Oui"), QStringLiteral("OK")})
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == voulu)
                        return b->ModalResult();
            return int(mrOk);
        };
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        // A fatal failure here leaves SetUp at once and the test body is not run, but TearDown
        // still is, so it has to cope with a shell that was never started.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        // The shell goes first, while the session and environment it was built on still exist. Its
        // deferred deletions are then flushed by hand, since no event loop will run to do it
        // before those two are released.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        SurChoisirArticle = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        StockPieces::TearDown();
    }
    // Looks for the view in the shell's active tab first, then in a separate window registered
    // under the same key. Returns null when neither holds a V, so callers assert on the result
    // before using it.
    template <class V> V* Vue(const QString& cle)
    {
        FShell->Ouvrir(cle);
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        return f ? qobject_cast<V*>(f->Vue()) : nullptr;
    }
    template <class V> V* Active() const { return qobject_cast<V*>(FShell->VueActive()); }
    // Compares displayed text and returns the first matching source row, or -1. The index holds
    // only until the list is reloaded, so the tests look it up again after each return to a list.
    static int LigneDe(TxSourceListe* s, const char* colonne, const QString& valeur)
    {
        for (int i = 0; i < s->NbLignes(); ++i)
            if (s->Valeur(i, QString::fromLatin1(colonne)) == valeur)
                return i;
        return -1;
    }
    std::string Boites() const { return FBoites.join(u'\n').toStdString(); }
};

TEST_F(StockBoutEnBout, OrdrePlanifiePuisTransformeEnBon)
{
    // N is made of A (x2, by batch, lot L1) and B (x1).
    const int32_t n = Article("N", "NOMENCLATURE");
    const int32_t a = ArticleLot("A");
    const int32_t b = Article("B");
    // N must be stock-managed itself for the slip's entry to show in its physical stock at the
    // end.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, FABRICATION_PREALABLE = TRUE WHERE ID_ARTICLE = ?"), {n});
    // Quantities are for one N: an order for 2 needs 2 × 2 = 4 of A and 2 × 1 = 2 of B, both
    // covered by the 10 entered below.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 1, 2)"),
           {n, a});
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 2, 1)"),
           {n, b});
    Entrer(a, D1, 10, QStringLiteral("L1"));
    Entrer(b, D1, 10);
    SurChoisirArticle = [n](int32_t& id, const QString&, const QString&, const QString&) {
        id = n;
        return true;
    };

    // Stocks ▸ Fabrications, « Nouvel ordre », the nomenclature, 2, « Enregistrer ».
    auto* liste = Vue<TxVueFabrications>(QStringLiteral("STOCKS.FABRICATIONS"));
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* ordre = Active<TxVueFicheFabrication>();
    ASSERT_TRUE(ordre) << Boites();
    EXPECT_EQ(ordre->Piece().TypePiece, QStringLiteral("ORDFAB"));
    ordre->BtAjouter()->Cliquer();
    ASSERT_EQ(ordre->Piece().Lignes.size(), 1);
    // The quantity typed in the cell's editor the new line opened on.
    ASSERT_EQ(ordre->TabLignes()->ColonneCourante(), TxVueFicheFabrication::Colonne("QTE"));
    TxEditeurCellule* saisie = ordre->TabLignes()->Editeur();
    ASSERT_TRUE(saisie && saisie->isVisible());
    // Selecting everything makes the typed 2 replace whatever the editor already shows instead of
    // being inserted into it.
    saisie->selectAll();
    QTest::keyClicks(saisie, QStringLiteral("2"));
    // The editor is still open at this point, so the quantity check that follows also proves that
    // saving takes in a value being typed.
    ASSERT_TRUE(ordre->Enregistrer()) << Boites();
    EXPECT_DOUBLE_EQ(ordre->Piece().Lignes[0].Quantite, 2);
    // A copy, so that the number and Id stay usable once the test has moved on to other views.
    const TxPieceFabrication o = ordre->Piece();
    ASSERT_GT(o.Id, 0);

    liste = Vue<TxVueFabrications>(QStringLiteral("STOCKS.FABRICATIONS"));
    ASSERT_TRUE(liste);
    ASSERT_TRUE(Attendre([&] { return LigneDe(liste->Source(), "NUMERO", o.Numero) >= 0; }));
    int r = LigneDe(liste->Source(), "NUMERO", o.Numero);
    EXPECT_EQ(liste->Source()->Valeur(r, QStringLiteral("TYPE_LIB")), QStringLiteral("Ordre"));
    EXPECT_EQ(liste->Source()->Valeur(r, QStringLiteral("ETAT_LIB")), QStringLiteral("Validé"));

    // « Transformer en bon », its component's lots, « Enregistrer ».
    liste->Grille()->AllerA(r);
    liste->Bouton(QStringLiteral("TRANSFORMER"))->Cliquer();
    auto* bon = Active<TxVueFicheFabrication>();
    ASSERT_TRUE(bon) << Boites();
    EXPECT_EQ(bon->Piece().TypePiece, QStringLiteral("BONFAB"));
    EXPECT_EQ(bon->Piece().IdPieceOrigine, o.Id);
    // The lots button works on the current need. Row 0 is A, first by ORDRE and the only component
    // held by lot.
    bon->TabBesoins()->AllerA(0, 0, false);
    ASSERT_TRUE(bon->BtVentiler()->isEnabled());
    // The whole need for A, 2 made × 2 each, taken from L1.
    FParts = 4;
    bon->BtVentiler()->Cliquer();
    EXPECT_EQ(bon->LireBesoin(0, 5), QStringLiteral("1 lot"));
    ASSERT_TRUE(bon->Enregistrer()) << Boites();
    const TxPieceFabrication s = bon->Piece();
    ASSERT_GT(s.Id, 0);

    // The order transformed, in grey; the slip valid.
    liste = Vue<TxVueFabrications>(QStringLiteral("STOCKS.FABRICATIONS"));
    ASSERT_TRUE(liste);
    // Waiting for the slip's row ensures the list has been read again since the save, before the
    // order's state is checked.
    ASSERT_TRUE(Attendre([&] { return LigneDe(liste->Source(), "NUMERO", s.Numero) >= 0; })) << Boites();
    r = LigneDe(liste->Source(), "NUMERO", o.Numero);
    ASSERT_GE(r, 0);
    EXPECT_EQ(liste->Source()->Valeur(r, QStringLiteral("ETAT_LIB")), QStringLiteral("Transformé"));
    TColor fond = 0, texte = 0;
    bool gras = false;
    // StyleLigne takes both the display row and the source row, hence the conversion; the colours
    // and bold flag come back through the last three arguments.
    liste->Grille()->StyleLigne(liste->Grille()->AffichageDeLigne(r), r, fond, texte, gras);
    EXPECT_EQ(texte, Couleurs().TexteFaible);
    const int rb = LigneDe(liste->Source(), "NUMERO", s.Numero);
    EXPECT_EQ(liste->Source()->Valeur(rb, QStringLiteral("TYPE_LIB")), QStringLiteral("Bon"));
    EXPECT_EQ(liste->Source()->Valeur(rb, QStringLiteral("ETAT_LIB")), QStringLiteral("Validé"));
    liste->Grille()->StyleLigne(liste->Grille()->AffichageDeLigne(rb), rb, fond, texte, gras);
    // The counter-check: grey must come from the transformed state and not be the colour of every
    // row.
    EXPECT_NE(texte, Couleurs().TexteFaible);

    // Stocks ▸ Mouvements: the slip's two exits and its entry, at cost (A its lot's 2.00, B its
    // last purchase price, none).
    auto* mvts = Vue<TxVueMouvements>(QStringLiteral("STOCKS.MOUVEMENTS"));
    ASSERT_TRUE(mvts);
    mvts->Rafraichir();
    QStringList duBon;
    ASSERT_TRUE(Attendre([&] {
        // The condition is run repeatedly, so rows gathered by an earlier try must be dropped or
        // they would be counted twice.
        duBon.clear();
        for (int i = 0; i < mvts->Source()->NbLignes(); ++i)
            if (mvts->Source()->Valeur(i, QStringLiteral("PIECE")) == s.Numero)
                duBon << mvts->Source()->Valeur(i, QStringLiteral("ARTICLE")) + u' '
                             + mvts->Source()->Valeur(i, QStringLiteral("QUANTITE")) + u' ' + mvts->Source()->Valeur(i, QStringLiteral("VALORISATION"));
        return duBon.size() == 3;
    })) << duBon.join(u'/').toStdString();
    // Sorting frees the comparison from the order in which the list shows the movements.
    duBon.sort();
    EXPECT_EQ(duBon, (QStringList{QStringLiteral("A -4,00 2,00"), QStringLiteral("B -2,00 0,00"), QStringLiteral("N 2,00 4,00")}))
        << duBon.join(u'/').toStdString();
    EXPECT_DOUBLE_EQ(Physique(n, D1), 2);

    // The slip reopens read-only with its cost price: (4 × 2.00 + 2 × 0) / 2.
    liste = Vue<TxVueFabrications>(QStringLiteral("STOCKS.FABRICATIONS"));
    ASSERT_TRUE(liste);
    ASSERT_TRUE(Attendre([&] { return LigneDe(liste->Source(), "NUMERO", s.Numero) >= 0; }));
    liste->OuvrirLigne(LigneDe(liste->Source(), "NUMERO", s.Numero));
    auto* relu = Active<TxVueFicheFabrication>();
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->Piece().Id, s.Id);
    EXPECT_TRUE(relu->TabLignes()->LectureSeule());
    EXPECT_DOUBLE_EQ(relu->Piece().Lignes[0].PrixUnitaire.VersDouble(), 4);
    EXPECT_FALSE(relu->LireLigne(0, TxVueFicheFabrication::Colonne("REVIENT")).isEmpty());
    EXPECT_FALSE(FBoites.join(u'\n').contains(QStringLiteral("à brancher"))) << Boites();
}

TEST_F(StockBoutEnBout, InventaireDUnArticleALotsCompteEtValide)
{
    // Holds 5 + 3 = 8 over two lots. Counting 5 and 2 leaves 7, with a single difference of -1 on
    // L2.
    const int32_t h = ArticleLot("HUILE");
    Entrer(h, D1, 5, QStringLiteral("L1"));
    Entrer(h, D1, 3, QStringLiteral("L2"));

    // Stocks ▸ Inventaires, « Nouveau », the depot, « Ajouter un article »: one line a lot.
    auto* liste = Vue<TxVueInventaires>(QStringLiteral("STOCKS.INVENTAIRES"));
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("NOUVEAU"))->Cliquer();
    auto* f = Active<TxVueFicheInventaire>();
    ASSERT_TRUE(f) << Boites();
    f->LsDepot()->ChoisirDonnee(D1);
    FChoisir = QStringLiteral("HUILE");
    f->BtArticle()->Cliquer();
    // The test has not called a save: adding the article is enough for the inventory to exist and
    // have the number used below.
    ASSERT_TRUE(f->Inventaire().Existant) << Boites();
    ASSERT_EQ(f->Inventaire().Lignes.size(), 2) << Boites();
    const QString numero = f->Inventaire().Numero;

    // « Passer au comptage », L1 as held, L2 one short.
    f->BtComptage()->Cliquer();
    EXPECT_FALSE(f->TabLignes()->LectureSeule()) << Boites();
    for (int i = 0; i < 2; ++i) {
        // The lot is read from each line, so the test does not depend on the order in which the
        // lots were listed.
        const bool l1 = f->Inventaire().Lignes[i].NumeroLot == QLatin1String("L1");
        QString m;
        ASSERT_TRUE(f->EcrireCellule(i, f->ColonneDe(QStringLiteral("CONSTATE")), l1 ? QStringLiteral("5") : QStringLiteral("2"), m))
            << m.toStdString();
    }
    // Asserted first because clicking a disabled button would do nothing, and the failure would
    // only show later as a wrong stock.
    ASSERT_TRUE(f->BtValider()->isEnabled());
    f->BtValider()->Cliquer();
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("Valider l'inventaire %1 ?").arg(numero))) << Boites();
    EXPECT_DOUBLE_EQ(Physique(h, D1), 7);

    // The list: validated, one difference.
    liste = Vue<TxVueInventaires>(QStringLiteral("STOCKS.INVENTAIRES"));
    ASSERT_TRUE(liste);
    // Waits for the state as well as the row, since the inventory may already be listed with its
    // earlier state.
    ASSERT_TRUE(Attendre([&] {
        const int r = LigneDe(liste->Source(), "NUMERO", numero);
        return r >= 0 && liste->Source()->Valeur(r, QStringLiteral("ETAT_LIB")) == QStringLiteral("Validé");
    })) << Boites();
    EXPECT_EQ(liste->Source()->Valeur(LigneDe(liste->Source(), "NUMERO", numero), QStringLiteral("NB_ECARTS")),
              QStringLiteral("1"));

    // Stocks ▸ Mouvements: the one inventory movement, on L2.
    auto* mvts = Vue<TxVueMouvements>(QStringLiteral("STOCKS.MOUVEMENTS"));
    ASSERT_TRUE(mvts);
    mvts->Rafraichir();
    QStringList duComptage;
    ASSERT_TRUE(Attendre([&] {
        duComptage.clear();
        for (int i = 0; i < mvts->Source()->NbLignes(); ++i)
            if (mvts->Source()->Valeur(i, QStringLiteral("PIECE")) == numero)
                duComptage << mvts->Source()->Valeur(i, QStringLiteral("NUMERO_LOT")) + u' '
                                  + mvts->Source()->Valeur(i, QStringLiteral("QUANTITE"));
        // Stops at the first movement found; the exact comparison below then rejects any extra
        // one, such as a zero movement for L1.
        return !duComptage.isEmpty();
    }));
    EXPECT_EQ(duComptage, QStringList{QStringLiteral("L2 -1,00")}) << duComptage.join(u'/').toStdString();
    EXPECT_FALSE(FBoites.join(u'\n').contains(QStringLiteral("à brancher"))) << Boites();
}

} // namespace
