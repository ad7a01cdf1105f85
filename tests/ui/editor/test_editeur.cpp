// The document editor on its real widgets and an embedded dossier: the
// record keys it opens under, titles, the kind layout, the page layout, the
// lines and their cells, the editing state, the checks and the save.
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/reference/Periodicites.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"

#include <QScrollArea>
#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Gives the code of the first payment mode on file, so that the payment test depends on no
// particular code. With no mode on file the code is empty.
QString ModeReglement()
{
    const auto modes = TxReferences::ModesReglement();
    return modes.isEmpty() ? QString() : modes.first().Code;
}

// Read before and after a save, this count shows whether a refusal has still written a row: a
// refused save must leave it unchanged.
int NbPieces() { return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"), {}, -1); }

TEST_F(EditeurEmbarque, ClesDeNouveauxDocuments)
{
    // None of these keys names a stored document, so the view decides the type: empty, "0",
    // "NOUVEAU:7" and "abc" each open a new one. A view the editor does not know,
    // AUTRE.ECRAN.FICHE, falls back to a customer quote, DEVCLI.
    const struct {
        const char* Vue;
        const char* Cle;
        const char* Type;
    } cas[] = {
        {"ACHATS.RENVOIS.FICHE", "", "RMFOU"},      {"AUTRE.ECRAN.FICHE", "", "DEVCLI"},
        {"VENTES.AVOIRS.FICHE", "NOUVEAU:7", "AVOCLI"}, {"VENTES.OR.FICHE", "0", "ORCLI"},
        {"VENTES.BL.FICHE", "abc", "BLCLI"},
    };
    for (const auto& c : cas) {
        TxVueFicheDevis* f = Ouvrir(QLatin1String(c.Vue), QLatin1String(c.Cle));
        EXPECT_EQ(f->Piece().TypePiece, QLatin1String(c.Type)) << c.Vue << " " << c.Cle;
        EXPECT_FALSE(f->Piece().Existant);
    }
    // With no customer chosen yet, the title has only the kind of document and "(nouveau)".
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.AVOIRS.FICHE"), QString());
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Avoir (nouveau)"));
    EXPECT_TRUE(f->Modifiee()); // a new document starts modified
}

TEST_F(EditeurEmbarque, CopieEtDocumentsEnAttente)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10"), Ligne("B", 2, "5")};
    const qint64 id = Brouillon(p);

    // The key "copier:" followed by a record number loads that document's content into a new
    // draft. The stored source is not reopened, which is why Existant is false.
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QStringLiteral("copier:") + QString::number(id));
    EXPECT_FALSE(f->Piece().Existant);
    EXPECT_TRUE(f->Piece().EstBrouillon());
    // Sheet rows count from 0, so two copied lines give 1 as the last useful row.
    EXPECT_EQ(f->FeLignes->DerniereLigneUtile(), 1);
    EXPECT_EQ(f->Piece().Lignes[1].Reference, QStringLiteral("B"));

    TxPieceVente attente = PourClient("FACCLI");
    attente.Objet = QStringLiteral("Révision");
    const QString cle = DeposerPieceEnAttente(attente);
    EXPECT_NE(cle, DeposerPieceEnAttente(attente)); // two parks, two keys
    // The key is passed in lower case on purpose: looking up a parked document must not depend on
    // the case of its key.
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), cle.toLower());
    EXPECT_EQ(f->Piece().IdTiers, FClient);
    EXPECT_EQ(f->Piece().Objet, QStringLiteral("Révision"));
    // Taken once: the same key again gives a new document of the view.
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), cle);
    EXPECT_EQ(f->Piece().IdTiers, 0);
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("FACCLI"));

    // A parked credit note without a customer is not taken up: the view opens its own new
    // document, a FACCLI with an empty subject, and "perdu" appears nowhere.
    TxPieceVente sansTiers = TxPiecesVente::Nouvelle(QStringLiteral("AVOCLI"));
    sansTiers.Objet = QStringLiteral("perdu");
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(sansTiers));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("FACCLI"));
    EXPECT_TRUE(f->Piece().Objet.isEmpty());

    // An internal transfer has no third party by nature, so here the missing customer does not
    // stop the parked document from being taken up, subject included.
    TxPieceVente cession = TxPiecesVente::Nouvelle(QStringLiteral("CESINT"));
    cession.Objet = QStringLiteral("Pneus atelier");
    f = Ouvrir(QStringLiteral("VENTES.CESSIONS.FICHE"), DeposerPieceEnAttente(cession));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("CESINT"));
    EXPECT_EQ(f->Piece().Objet, QStringLiteral("Pneus atelier"));
}

TEST_F(EditeurEmbarque, DocumentDisparuNOuvrePas)
{
    // Built by hand and not through the fixture's Ouvrir, because the opening is expected to
    // throw. The test then owns the view and deletes it itself on both paths.
    auto* f = new TxVueFicheDevis;
    f->SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
    try {
        f->Ouvrir(QStringLiteral("987654"));
        // ADD_FAILURE records the failure without leaving the function, so the delete below still
        // runs if the opening wrongly succeeds.
        ADD_FAILURE() << "ouvert";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Ce document n'existe plus."));
    }
    delete f;
}

TEST_F(EditeurEmbarque, FactureFournisseurSousUneCleDeVente)
{
    // The stored type wins over the view's key: opened as a quote, the record remains a FACFOU,
    // and the labels and fields follow the supplier kind.
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("FACFOU"));
    p.ReferenceFournisseur = QStringLiteral("FF-991");
    const qint64 id = Brouillon(p);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(id));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("FACFOU"));
    EXPECT_EQ(f->EtClient->Texte(), QStringLiteral("Fournisseur"));
    EXPECT_EQ(f->EtReference->Texte(), QStringLiteral("Réf. fournisseur"));
    EXPECT_EQ(f->EtCategorie->Texte(), QStringLiteral("Catégorie d'achat"));
    EXPECT_EQ(f->ChReference->Texte(), QStringLiteral("FF-991"));
    // isHidden tells whether the control itself was hidden. isVisible would also depend on its
    // page and window being shown, and would be false for a control on a page that is not in
    // front.
    EXPECT_FALSE(f->DtDocument->isHidden());
    EXPECT_FALSE(f->CbTvaForcee->isHidden());
    EXPECT_TRUE(f->LsTarif->isHidden());
    EXPECT_EQ(f->LsClient->DonneeCourante(), FFournisseur);
}

TEST_F(EditeurEmbarque, TitresEtOnglets)
{
    TxPieceVente p = PourClient("FACCLI");
    const qint64 id = Brouillon(p);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    // For a draft the title joins the kind, "en brouillon" and the customer's name, while the tab
    // keeps only the kind because there is no number to show yet.
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Facture en brouillon  -  Garage Lenoir"));
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("Facture"));

    TxPieceVente d = PourClient("DEVCLI");
    d.Lignes = {Ligne("A", 1, "10")};
    const qint64 v1 = TxPiecesVente::EnregistrerValide(d);
    // The new version keeps the number of the first and is told apart by a two-digit suffix:
    // version 2 shows as the number followed by ".02".
    const qint64 v2 = TxPiecesVente::NouvelleVersion(v1);
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(v2));
    EXPECT_EQ(f->TitreOnglet(), d.Numero + QStringLiteral(".02"));
}

TEST_F(EditeurEmbarque, DispositionDeLaPageGenerale)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    // Positions are checked in pixels for a given page size, so a change to a margin or row height
    // in the layout has to be carried over here.
    f->DisposerSur(1200, 700);
    EXPECT_EQ(f->ChReference->geometry(), QRect(651, 42, 238, 24));
    // The list ends at 1030 + 150 = 1180, which leaves the same margin of 20 on the right as the
    // sheet has.
    EXPECT_EQ(f->LsTarif->geometry(), QRect(1030, 12, 150, 24));
    EXPECT_EQ(f->EtCategorie->x(), 904);
    EXPECT_EQ(f->FTabConditions->height(), 194);
    // The vehicle band's row (30) lies above the sheet.
    EXPECT_EQ(f->FeLignes->geometry(), QRect(20, 142, 1160, 700 - 202 - 152));
    f->DisposerSur(900, 700);
    // On a narrower page the list shrinks to 90 but still ends at 1000, past the 900 given: the
    // page keeps a least width and does not squeeze its fields further.
    EXPECT_EQ(f->LsTarif->geometry(), QRect(910, 12, 90, 24));
    EXPECT_EQ(f->NbNet->x(), 1195 - 316 + 136); // the footer is laid out for 1195
    EXPECT_EQ(f->FTabConditions->geometry(), QRect(1195 - 316 - 269 - 349, 700 - 202, 334, 194));
    // A width of 599 is too small to lay out, so the call must move nothing. The geometry of the
    // previous call, at 900, is kept as the reference.
    const QRect avant = f->LsTarif->geometry(), feuille = f->FeLignes->geometry();
    f->DisposerSur(599, 700);
    EXPECT_EQ(f->LsTarif->geometry(), avant);
    EXPECT_EQ(f->FeLignes->geometry(), feuille);

    // An invoice puts its reference in the first row, a repair order too.
    f = Ouvrir(QStringLiteral("VENTES.OR.FICHE"), QString());
    f->DisposerSur(1200, 700);
    EXPECT_EQ(f->EtLivraison->Texte(), QStringLiteral("Restitution le"));
    EXPECT_EQ(f->ChReference->geometry(), QRect(651, 12, 238, 24));
    // Its return day sits in the repair-order row, below the vehicle band.
    EXPECT_FALSE(f->DtLivraison->isHidden());
    // The rows above are 30 apart, at 12 and 42; 102 is the fourth step of the same grid, 12 + 3 x
    // 30.
    EXPECT_EQ(f->DtLivraison->y(), 102);
    EXPECT_EQ(f->ChObjet->width(), 575 + 238);
}

TEST_F(EditeurEmbarque, GenresDeDocuments)
{
    for (const char* vue : {"VENTES.RETOURS.FICHE"}) {
        TxVueFicheDevis* f = Ouvrir(QLatin1String(vue), QString());
        // A return has no validity, delivery or nature to enter. Labels are checked along with
        // their fields, since a label left alone would show as an orphan.
        for (QWidget* w : QVector<QWidget*>{f->EtValidite, f->DtValidite, f->EtLivraison, f->DtLivraison, f->EtNature, f->LsNature})
            EXPECT_TRUE(w->isHidden()) << vue;
    }
    // Two kinds share the credit note view. The parked AVACLI keeps its own type and hides the
    // nature, whereas the view's default, AVOCLI, shows it below with MARCHANDISE already chosen.
    TxPieceVente ava = TxPiecesVente::NouvellePourClient(FClient, QStringLiteral("AVACLI"));
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.AVOIRS.FICHE"), DeposerPieceEnAttente(ava));
    EXPECT_EQ(f->Piece().TypePiece, QStringLiteral("AVACLI"));
    for (QWidget* w : QVector<QWidget*>{f->EtValidite, f->DtValidite, f->EtLivraison, f->DtLivraison, f->EtNature, f->LsNature})
        EXPECT_TRUE(w->isHidden());

    f = Ouvrir(QStringLiteral("VENTES.AVOIRS.FICHE"), QString());
    EXPECT_EQ(f->LsNature->Valeur(), QStringLiteral("MARCHANDISE"));
    EXPECT_FALSE(f->LsNature->isHidden());
    EXPECT_FALSE(f->CbSurReleve->isHidden());

    f = Ouvrir(QStringLiteral("VENTES.CESSIONS.FICHE"), QString());
    const auto cachees = f->ControlesCession();
    // The exact count guards the list itself: the loop below would pass on a shorter list, so a
    // control dropped from ControlesCession would otherwise go unnoticed. Adding one means
    // changing this number.
    EXPECT_EQ(cachees.size(), 36);
    for (QWidget* w : cachees)
        EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(f->EtHtNet->Texte(), QStringLiteral("Coût de la cession"));
    EXPECT_FALSE(f->MeSuiviNote->isHidden());
    // The whole address section is masked as well, so that no entry leads to a page with nothing
    // to fill in.
    EXPECT_EQ(f->Sections()->GetRubrique(f->Sections()->IndexDe(QStringLiteral("ADRESSES"))).Masquee, true);

    f = Ouvrir(QStringLiteral("ACHATS.COMMANDES.FICHE"), QString());
    // On the merged page the delivery mode holds the representative's row, above the carrier.
    EXPECT_EQ(f->LsModeLivraison->parentWidget(), f->PageAdresses->widget());
    // One row of 30 above the carrier is shared by two controls, and the kind of document decides
    // which one shows: the delivery mode on a purchase order, the representative on the quote
    // opened further down.
    EXPECT_EQ(f->LsModeLivraison->y(), f->LsTransporteur->y() - 30);
    EXPECT_FALSE(f->LsModeLivraison->isHidden());
    EXPECT_TRUE(f->LsRepresentant->isHidden());
    EXPECT_TRUE(f->LsPeriodicite->isHidden());
    EXPECT_TRUE(f->EtiTitrePeriode->isHidden());
    EXPECT_EQ(f->EtAcompte->Texte(), QStringLiteral("Acompte à verser"));

    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    EXPECT_FALSE(f->LsPeriodicite->isHidden());
    EXPECT_FALSE(f->LsRepresentant->isHidden());
    EXPECT_EQ(f->LsRepresentant->y(), f->LsTransporteur->y() - 30);
    EXPECT_EQ(f->LsRepresentant->x(), f->LsTransporteur->x());
}

TEST_F(EditeurEmbarque, PeriodiciteDUnDevis)
{
    // Due every month (interval 1, family MOIS) on day 1, which gives the editor enough to propose
    // a next date by itself.
    TxPeriodicite p = TxPeriodicites::Nouveau();
    p.Code = QStringLiteral("MENS");
    p.Libelle = QStringLiteral("Mensuelle");
    p.Famille = QStringLiteral("MOIS");
    p.Intervalle = 1;
    p.JourMois = 1;
    p.Actif = true;
    TxPeriodicites::Enregistrer(p);
    // The reference lists are emptied after the new periodicity is stored and before the view
    // opens, so that the view's list is filled with MENS in it.
    TxReferences::Vider();
    const qint64 id = Brouillon(PourClient("DEVCLI"));
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(id));
    // A stored draft opens unmodified. Without this check the next one on Modifiee would prove
    // nothing about the choice in the list.
    EXPECT_FALSE(f->Modifiee());
    ASSERT_TRUE(f->LsPeriodicite->ChoisirCode(QStringLiteral("MENS")));
    EXPECT_TRUE(f->Modifiee());
    ASSERT_FALSE(f->DtProchaine->Valeur().EstVide()); // proposed from the periodicity
    EXPECT_TRUE(f->EtiPeriode->Texte().startsWith(QStringLiteral("Aucun document généré encore. Après la prochaine échéance : ")))
        << f->EtiPeriode->Texte().toStdString();
    // Emptied as the user clears the list.
    f->LsPeriodicite->SetValeur(QString());
    // The test calls the change handler itself, to run the same path as a choice made by the user;
    // the period text must then go blank.
    f->LsPeriodicite->OnChange(f->LsPeriodicite);
    EXPECT_TRUE(f->EtiPeriode->Texte().isEmpty());
}

TEST_F(EditeurEmbarque, LignesEtRangs)
{
    TxPieceVente p = PourClient("DEVCLI");
    // Orders 1, 2 and 5 leave a gap. The sheet keeps each line at its rank and fills ranks 3 and 4
    // with VIDE lines, so there are 5 rows and index 3 holds order 4.
    p.Lignes = {Ligne("A", 1, "10", 1), Ligne("B", 1, "10", 2), Ligne("E", 1, "10", 5)};
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
    EXPECT_EQ(f->FeLignes->DerniereLigneUtile() + 1, 5);
    EXPECT_EQ(f->Piece().Lignes[3].TypeLigne, QStringLiteral("VIDE"));
    EXPECT_EQ(f->Piece().Lignes[3].Ordre, 4);

    // C repeats order 2, already held by B. No line may be lost or overwritten: C goes to index 3
    // after an empty row at index 2, and reading the sheet back gives it order 4, its index plus
    // one.
    p.Lignes = {Ligne("A", 1, "10", 1), Ligne("B", 1, "10", 2), Ligne("C", 1, "10", 2)};
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
    ASSERT_EQ(f->FeLignes->DerniereLigneUtile() + 1, 4);
    EXPECT_EQ(f->FeLignes->Cellule(3, 0), QStringLiteral("C"));
    EXPECT_TRUE(f->FeLignes->Cellule(2, 0).isEmpty());
    f->LireFeuille();
    EXPECT_EQ(f->Piece().Lignes[3].Ordre, 4);
    EXPECT_EQ(f->Piece().Lignes[3].Reference, QStringLiteral("C"));

    // An empty price cell keeps the price, an empty quantity gives 0.
    f->FeLignes->PoserCellule(0, 7, QString());
    // In this sheet column 0 is the reference, 6 the quantity and 7 the unit price. PoserCellule
    // only changes the sheet's text; LireLigneFeuille then carries the row into the document.
    f->FeLignes->PoserCellule(0, 6, QString());
    f->LireLigneFeuille(0);
    EXPECT_EQ(f->Piece().Lignes[0].PrixUnitaireHt, M("10"));
    EXPECT_EQ(f->Piece().Lignes[0].Quantite, 0);

    // A known code in a new row becomes an article line, not yet stored.
    const int n = f->FeLignes->DerniereLigneUtile() + 1;
    // SaisirCellule goes through the editor's own entry, unlike PoserCellule, so the document is
    // up to date without reading the sheet back. Row n is one past the last useful row.
    ASSERT_TRUE(f->SaisirCellule(n, 0, QStringLiteral("ART1")));
    EXPECT_EQ(f->Piece().Lignes[n].TypeLigne, QStringLiteral("ARTICLE"));
    EXPECT_EQ(f->Piece().Lignes[n].Id, 0);
    // On failure the message prints how many ART1 articles the database holds, which tells a
    // missing article from a lookup that went wrong.
    EXPECT_EQ(f->Piece().Lignes[n].IdArticle, FArticle) << Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE = 'ART1'"), {}, -1);
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(EditeurEmbarque, ArticleDUneLigneEtBlocs)
{
    QStringList ouvertes;
    // Stands in for the program's opening of records and notes view, record and right as one text,
    // so that a single comparison checks all three.
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        ouvertes << vue + u'|' + enreg + u'|' + droit;
    };
    TxPieceVente p = PourClient("DEVCLI");
    TxLigneVente kit = Ligne("KIT", 1, "100", 1);
    kit.IdArticle = FArticle;
    kit.TypeArticle = QStringLiteral("COMPOSE");
    TxLigneVente c1 = Ligne("C1", 1, "0", 2), c2 = Ligne("C2", 2, "0", 3);
    c1.TypeLigne = c2.TypeLigne = QStringLiteral("COMPOSANT");
    // OrdreParent refers to the kit's Ordre, which counts from 1, while FinDeBloc and LigneParente
    // work with row indexes from 0. The kit of order 1 is thus row 0, and its block ends at row 2.
    c1.OrdreParent = c2.OrdreParent = 1;
    p.Lignes = {kit, c1, c2, Ligne("T", 1, "5", 4)};
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
    EXPECT_EQ(f->FinDeBloc(0), 2);
    EXPECT_EQ(f->FinDeBloc(1), 1);
    EXPECT_EQ(f->LigneParente(2), 0);
    // A line outside any block has no parent, shown by -1; 0 would mean the first row.
    EXPECT_EQ(f->LigneParente(3), -1);
    f->FeLignes->OnFiche(f->FeLignes, 0);
    EXPECT_EQ(ouvertes, QStringList{QStringLiteral("CATALOGUE.ARTICLES.FICHE|%1|CATALOGUE.ARTICLES").arg(FArticle)});
    // Row 3 has no article, so no record opens. The sheet explains why in a plain message, not an
    // alert, because nothing went wrong.
    f->FeLignes->OnFiche(f->FeLignes, 3);
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Cette ligne ne porte pas d'article."));
    EXPECT_FALSE(f->FeLignes->MessageAlerte());
}

TEST_F(EditeurEmbarque, TextesDesCellules)
{
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    TxPieceVente p = PourClient("DEVCLI");
    auto l = [](const char* ref, double q, const char* unite) {
        TxLigneVente x = Ligne(ref, q, "12.5");
        x.Unite = QLatin1String(unite);
        return x;
    };
    // Four cases of quantity format. U shows only the decimals needed, rounded to four (1.23456
    // gives 1,2346); KG always pads to three (1.5 gives 1,500); an unknown unit shows two (1,50).
    p.Lignes = {l("A", 2.5, "U"), l("B", 1.5, "KG"), l("C", 1.23456, "U"), l("D", 1.5, "INCONNUE")};
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
    EXPECT_EQ(f->DecimalesPrix(), 2);
    EXPECT_EQ(f->FeLignes->Cellule(0, 6), QStringLiteral("2,5"));
    EXPECT_EQ(f->FeLignes->Cellule(1, 6), QStringLiteral("1,500"));
    EXPECT_EQ(f->FeLignes->Cellule(2, 6), QStringLiteral("1,2346"));
    EXPECT_EQ(f->FeLignes->Cellule(3, 6), QStringLiteral("1,50"));
    EXPECT_EQ(f->FeLignes->Cellule(0, 7), QStringLiteral("12,50"));
    // The unit's code is trimmed and compared without regard to case. An unknown unit answers -1,
    // which differs from a unit set to 0 decimals.
    EXPECT_EQ(f->DecimalesUnite(QStringLiteral(" kg ")), 3);
    EXPECT_EQ(f->DecimalesUnite(QStringLiteral("INCONNUE")), -1);
    // Typed texts read back in the program's number format.
    ASSERT_TRUE(f->SaisirCellule(0, 7, QStringLiteral("1 234,50")));
    EXPECT_EQ(f->Piece().Lignes[0].PrixUnitaireHt, M("1234.5"));
    // A quantity cell also accepts a calculation after an equals sign: 2*3 is stored as 6.
    ASSERT_TRUE(f->SaisirCellule(0, 6, QStringLiteral("=2*3")));
    EXPECT_EQ(f->Piece().Lignes[0].Quantite, 6);
}

TEST_F(EditeurEmbarque, ColonnesSelonLesDroits)
{
    // The saved setting asks for cost columns and the weight. POIDS must appear, which proves the
    // setting was read, while the cost columns stay out for this user.
    TxConnexion::EcrireReglage(QStringLiteral("Feuilles"), QStringLiteral("DEVIS.VISIBLES"), QStringLiteral("PR;MARGE;ACHAT;POIDS"));
    SessionAvec(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer, dModifier, dValider}}}, 1, false);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    // Split into whole names, so that PR is not found inside a longer column name.
    const QStringList visibles = f->FeLignes->ColonnesVisibles().split(u';', Qt::SkipEmptyParts);
    EXPECT_TRUE(visibles.contains(QStringLiteral("POIDS")));
    for (const char* c : {"PR", "MARGE", "ACHAT", "FRAISPCT", "COEF"}) {
        EXPECT_FALSE(visibles.contains(QLatin1String(c))) << c;
        // Hiding is not enough: the column must also be forbidden, or the user could show it
        // again. FRAISPCT and COEF are forbidden too, although the setting never asked for them.
        EXPECT_TRUE(f->FeLignes->EstColonneInterdite(f->FeLignes->IndexColonne(QLatin1String(c)))) << c;
    }

    SessionAvec(true, {});
    f = Ouvrir(QStringLiteral("ACHATS.COMMANDES.FICHE"), QString());
    EXPECT_TRUE(f->FeLignes->ColonnesVisibles().contains(QStringLiteral("REFFOU")));
    // Even an administrator cannot bring back columns that a purchase order does not use. REFFOU
    // in the same request shows that the rest of it is still honoured.
    f->FeLignes->MontrerColonnes(QStringLiteral("REPR;VEHICULE;INGR;REFFOU"));
    const QString achat = f->FeLignes->ColonnesVisibles();
    for (const char* c : {"REPR", "VEHICULE", "INGR"})
        EXPECT_FALSE(achat.contains(QLatin1String(c))) << c;
    EXPECT_TRUE(achat.contains(QStringLiteral("REFFOU")));
}

TEST_F(EditeurEmbarque, EtatDEdition)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    Connexion().DansTransaction([&] {
        // The validation date is written straight to the table, before the view opens, because the
        // editing state is worked out from the record as loaded.
        Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    });
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    ASSERT_TRUE(f->Piece().EstValidee());
    EXPECT_TRUE(f->FeLignes->LectureSeule());
    EXPECT_FALSE(f->MeNote->LectureSeule()); // touch-up: the note stays open
    EXPECT_TRUE(f->ChObjet->LectureSeule());
    EXPECT_FALSE(f->LsUtilisateur->LectureSeule()); // an administrator, a stored document

    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    EXPECT_TRUE(f->LsUtilisateur->LectureSeule()); // new: never
    // The right over all documents is not enough to change the document's user: only the
    // administrator's session above could.
    SessionAvec(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer, dModifier, dValider, dTous}}});
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    EXPECT_TRUE(f->LsUtilisateur->LectureSeule());

    // Below cost, with the preference on.
    SessionAvec(true, {});
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    TxPreferences::Ecrire(QStringLiteral("VENTES.ALERTE_PRIX_REVIENT"), QStringLiteral("OUI"));
    TxPieceVente d = PourClient("DEVCLI");
    // Sold at 9.99 against a cost of 10.00: one cent apart, and the two decimals set above keep
    // both figures distinct in the alert.
    TxLigneVente l = Ligne("A", 1, "9.99");
    l.PrixRevient = M("10.00");
    d.Lignes = {l};
    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(d));
    EXPECT_EQ(f->AlertePrixLigne(0), QStringLiteral("Prix de vente 9,99 sous le prix de revient 10,00."));
}

TEST_F(EditeurEmbarque, NouveauDevisCurseurSurLeClient)
{
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    // Keyboard focus needs an active window, and the editor places the cursor through queued work,
    // hence the wait and not an immediate check.
    FFenetre->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(Attendre([&] { return f->LsClient->AFocus(); }));
    // Closed before its turn: the queued work does nothing.
    QPointer<TxVueFicheDevis> g(Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString()));
    // Destroying the window destroys the view it holds while its focus work is still queued.
    // Processing events then gives that work its chance to run on a dead view, and the null
    // QPointer confirms the view is gone.
    FFenetre.reset();
    QApplication::processEvents();
    EXPECT_FALSE(g);
}

TEST_F(EditeurEmbarque, DevisDUnAutreUtilisateur)
{
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (7, 'MARTIN', 'Martin') "
                             "MATCHING (ID_UTILISATEUR)"));
    TxPieceVente d = PourClient("DEVCLI");
    const qint64 id = Brouillon(d);
    // The draft is first stored under the current user and then handed to user 7, so the next
    // opening finds someone else's quote. The session below lacks dTous, hence consultation only.
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET ID_UTILISATEUR = 7 WHERE ID_PIECE = ?"), {id});
    SessionAvec(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer, dModifier, dValider}}});
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(id));
    EXPECT_TRUE(f->Consultation());
    EXPECT_EQ(f->FeLignes->MessageCourant(), QStringLiteral("Devis de Martin : se consulte. Modifier demande le droit de "
                                                           "gérer tous les documents de ce type."));
    EXPECT_TRUE(f->FeLignes->LectureSeule());
}

TEST_F(EditeurEmbarque, ControlesAvantEnregistrement)
{
    const int avant = NbPieces();
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Choisissez le client."))) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(NbPieces(), avant);

    // The refusal's own field takes the keyboard.
    EXPECT_TRUE(f->LsClient->isAncestorOf(f->window()->focusWidget()));

    f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(PourClient("DEVCLI")));
    f->DtValidite->SetValeur(f->DtDate->Valeur() - 3);
    // Focus is first put elsewhere, on the customer, so that finding it on the validity date
    // afterwards can only come from the refusal.
    f->LsClient->Focaliser();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("La date de validité précède la date du devis.")));
    EXPECT_TRUE(f->DtValidite->isAncestorOf(f->window()->focusWidget()));
    EXPECT_EQ(NbPieces(), avant);

    f = Ouvrir(QStringLiteral("VENTES.BL.FICHE"), DeposerPieceEnAttente(PourClient("BLCLI")));
    f->DtLivraison->SetValeur(f->DtDate->Valeur() - 2);
    f->LsClient->Focaliser();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("La date de livraison précède la date du document.")));
    EXPECT_TRUE(f->DtLivraison->isAncestorOf(f->window()->focusWidget()));
    EXPECT_EQ(NbPieces(), avant);

    // A transferred order is frozen.
    TxPieceVente c = PourClient("CDECLI");
    const qint64 idc = Brouillon(c);
    EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {idc});
    f = Ouvrir(QStringLiteral("VENTES.COMMANDES.FICHE"), QString::number(idc));
    // Nothing was typed, so the document is marked as modified by hand to make the save a real
    // attempt to change it.
    f->MarquerModifiee();
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Commande : transformé, remplacé ou validé, ce document ne se modifie plus.")));
}

TEST_F(EditeurEmbarque, BrouillonDHierNumerote)
{
    TxPieceVente d = PourClient("DEVCLI");
    d.DatePiece = DateHeure::Aujourdhui() - 1;
    d.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = Brouillon(d);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(id));
    EXPECT_TRUE(f->BtnEnregistrer()->isEnabled()); // a stored draft saves unchanged
    // Answers given in advance to the question about the old date. Cancelling must leave the draft
    // as it was, without a number.
    FReponses = {QStringLiteral("Annuler")};
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Le devis est daté du ")));
    EXPECT_TRUE(TxPiecesVente::Charger(id).EstBrouillon());

    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    // Read again from the database, not from the view, to check what was really stored: a number,
    // and today's date in place of yesterday's.
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    EXPECT_FALSE(lu.EstBrouillon());
    EXPECT_FALSE(lu.Numero.isEmpty());
    EXPECT_EQ(lu.DatePiece.SansHeure(), DateHeure::Aujourdhui());
}

TEST_F(EditeurEmbarque, NumeroterSansLeDroit)
{
    // The user may create and modify but lacks dValider, the right that numbering asks for. The
    // refused save writes nothing and leaves the view modified, so the work can still be kept as a
    // draft, which adds exactly one row.
    SessionAvec(false, {{QStringLiteral("VENTES"), TxDroits{dVoir, dCreer, dModifier}}});
    const int avant = NbPieces();
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(PourClient("DEVCLI")));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("vous n'avez pas le droit de numéroter ce document : Garder en brouillon, en bas, "
                                  "l'enregistre sans numéro.")));
    EXPECT_EQ(NbPieces(), avant);
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->GarderEnBrouillon());
    EXPECT_EQ(NbPieces(), avant + 1);
    EXPECT_TRUE(f->Piece().EstBrouillon());
}

TEST_F(EditeurEmbarque, AnneeDeNumerotationGardeLeBrouillon)
{
    int appels = 0;
    // With the answer 1 the save succeeds but gives no number: the document is stored and stays a
    // draft. The counter checks that the question is put once only.
    SurConfirmerAnneeNumerotation = [&](const QString&, DateHeure) {
        ++appels;
        return 1;
    };
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(PourClient("DEVCLI")));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(f->Piece().EstBrouillon());
}

TEST_F(EditeurEmbarque, AcompteNumeroteAvecSonPaiement)
{
    // Replaces the payment entry with a fixed payment of 300.00 and accepts it. The amount is
    // below the 360.00 of the first document, which forces the editor to deal with the difference.
    SurSaisirPaiementAcompte = [](const TxPieceVente&, TxPaiementAcompte& p) {
        p.Montant = M("300.00");
        p.ModeReglement = ModeReglement();
        return true;
    };
    TxPieceVente a = PourClient("ACOCLI");
    a.Lignes = {Ligne("A", 1, "150"), Ligne("B", 1, "150")};
    a.CalculerTotaux();
    // The two lines of 150 make 300 before tax and 360 with it. The refusal below quotes this
    // amount, so the test stops here if the tax assumed does not hold.
    ASSERT_EQ(a.NetAPayer, M("360.00"));
    const int avant = NbPieces();
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Le paiement est de 300,00 € et le document de 360,00 €, sur plusieurs lignes : "
                                  "corrigez ses lignes pour qu'il porte le montant du paiement, puis enregistrez.")));
    EXPECT_EQ(NbPieces(), avant);

    // With a single line the editor can adjust the document to the payment by itself: the net ends
    // at 300.00, and the payment is attached to the stored document. With several lines it could
    // not tell which one to change.
    a.Lignes = {Ligne("A", 1, "300")};
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    ASSERT_TRUE(f->Enregistrer()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(f->Piece().Numero.isEmpty());
    EXPECT_EQ(f->Piece().NetAPayer, M("300.00"));
    EXPECT_EQ(TxPiecesVente::ReglementsAffectes(f->Piece().Id).size(), 1);

    // Without the payment entry: nothing saved.
    SurSaisirPaiementAcompte = nullptr;
    const int apres = NbPieces();
    f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("Action « Paiement de l'acompte » à brancher.")));
    EXPECT_EQ(NbPieces(), apres);
}

TEST_F(EditeurEmbarque, ConflitAvecUnAutrePoste)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "10")};
    const qint64 id = Brouillon(p);
    TxVueFicheDevis* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    // A second connection plays the other workstation. Its change is committed after the view has
    // loaded the record, which is what makes the view's copy out of date.
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Autre poste' WHERE ID_PIECE = ?"), {id});
    });
    ASSERT_TRUE(f->SaisirCellule(1, 0, QStringLiteral("ART1")));
    ASSERT_TRUE(f->SaisirCellule(1, 6, QStringLiteral("2")));
    // Counted just before the save: a refused save must leave the user's rows on screen, the ART1
    // line included, and the view still modified.
    const int lignes = f->FeLignes->NbLignes();
    f->ChObjet->SetTexte(QStringLiteral("Le mien"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(Vu(QStringLiteral("ce document a été modifié par un autre poste depuis son ouverture. Rechargez-le avant "
                                  "d'enregistrer.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(f->Modifiee());
    EXPECT_EQ(f->FeLignes->NbLignes(), lignes);
    // The other workstation's subject is still the stored one, so "Le mien" has overwritten
    // nothing.
    EXPECT_EQ(TxPiecesVente::Charger(id).Objet, QStringLiteral("Autre poste"));
}

} // namespace
