// The number cells of the grids where a garage types figures, on their real
// screens: each cell is reached by the keyboard as a user tabs into it, with
// its value already there, then clicked once, « 6,5 » typed and the screen's
// save run; the database reads 6.5. A first click that lost the selection
// would make 65 or 650 of it.
#include "core/Preferences.h"
#include "data/lists/LectureFond.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "data/payments/Financier.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/ReglesReglement.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Sections.h"

#include <QApplication>
#include <QTest>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

// A grid of a screen, its prefilled cell, the screen's save and the
// database value the typed figure reaches.
struct TxCelluleEssai {
    QWidget* Grille = nullptr;
    int Ligne = 0;
    int Colonne = 0;
    std::function<void()> Enregistrer;
    std::function<double()> Lire;
};

class SaisieGrilles : public EditeurEmbarque {
protected:
    int32_t FStocke = 0; // an article followed in stock, 20 in the main depot
    int32_t FPrincipal = 0;
    std::unique_ptr<TxFenetreEssai> FAutre;

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        LectureFondActive = false;
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("HUILE");
        a.Libelle = QStringLiteral("Huile moteur");
        a.GestionStock = true;
        a.Valorisation = QStringLiteral("PAMP");
        a.CodeTva = QStringLiteral("N20");
        a.PrixBaseHt = M("12");
        FStocke = TxArticles::Enregistrer(a);
        FPrincipal = TxDepots::Principal();
        TxAppelMouvement m;
        m.IdArticle = FStocke;
        m.IdDepot = FPrincipal;
        m.Sens = 1;
        m.TypeMvt = m.Motif = QStringLiteral("ENTREE");
        m.DateMvt = DateHeure::Depuis(2026, 3, 2, 10);
        m.Quantite = 20;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(m); });
        EcrireSql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('ANNEXE', 'Annexe', TRUE)"));
        TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
        TxReferences::Vider();
        InstallerEcransPaiements();
    }
    void TearDown() override
    {
        SurChoisirArticle = nullptr;
        FAutre.reset();
        ForcerZoneDeTravail(QRect());
        EditeurEmbarque::TearDown();
    }
    template <class T> T* Montrer(T* vue, const QString& cle, const QString& enreg, int largeur = 1200, int hauteur = 760)
    {
        vue->SetCle(cle);
        FAutre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        FAutre->Montrer(vue);
        if constexpr (std::is_base_of_v<TxVueFiche, T>)
            vue->Ouvrir(enreg);
        else
            vue->Activer();
        QCoreApplication::processEvents();
        return vue;
    }
    static double Valeur(const QString& sql, const QVariantList& p = {})
    {
        auto q = Connexion().Requete(sql);
        q->LierPositions(p);
        return q->Ouvrir() ? q->Champ(0).Double() : -1;
    }
    // Reached as Tab reaches it, one click, « 6,5 », Tab.
    static void TaperDansLaCellule(QWidget* grille, int ligne, int colonne)
    {
        if (auto* t = qobject_cast<TZov_Tableau*>(grille)) {
            t->AllerA(ligne, colonne, false);
            ASSERT_TRUE(t->EnEdition());
            ClicSouris(t, t->RectDeCellule(ligne, colonne).center());
        } else if (auto* f = qobject_cast<TZov_Feuille*>(grille)) {
            f->AllerA(ligne, colonne, false);
            ASSERT_TRUE(f->EnEdition());
            ClicSouris(f, f->RectDeCellule(ligne, colonne).center());
        } else {
            FAIL() << "grille inconnue";
        }
        QWidget* editeur = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editeur));
        EXPECT_TRUE(qobject_cast<QLineEdit*>(editeur)->hasSelectedText()) << "la valeur déjà là, choisie";
        QTest::keyClicks(editeur, QStringLiteral("6,5"));
        QTest::keyClick(editeur, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    TxCelluleEssai Reception()
    {
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("BRFOU"));
        TxLigneVente l = Ligne("HUILE", 10, "0", 1);
        l.IdArticle = FStocke;
        p.Lignes = {l};
        TxVueFicheDevis* f = Ouvrir(QStringLiteral("ACHATS.BR.FICHE"), DeposerPieceEnAttente(p));
        return {f->FeLignes, 0, clPu, [f] { ASSERT_TRUE(f->Enregistrer()); }, [f] {
                    return Valeur(QStringLiteral("SELECT PRIX_UNITAIRE_HT FROM PIECES_ACHAT_LIGNES WHERE ID_PIECE = ?"),
                                  {QVariant::fromValue<qlonglong>(f->Piece().Id)});
                }};
    }
    TxCelluleEssai PieceStock(const char* type, const char* colonne, const char* sens)
    {
        auto* f = Montrer(new TxVueFichePieceStock, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:") + QLatin1String(type),
                          940, 700);
        if (f->LsDepotDest()->isVisible())
            EXPECT_TRUE(f->LsDepotDest()->ChoisirDonnee(
                Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ANNEXE'"), {}, 0)));
        QString m;
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("2"), m)) << m.toStdString();
        if (f->Piece().TypePiece == u"ENTSTK")
            EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("PRIX")), QStringLiteral("3"), m)) << m.toStdString();
        const QString lecture = QStringLiteral("SELECT FIRST 1 %1 FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = ? AND SENS = %2 "
                                               "ORDER BY ID_MOUVEMENT DESC")
                                    .arg(QLatin1String(colonne == std::string("PRIX") ? "VALORISATION" : "QUANTITE"), QLatin1String(sens));
        return {f->TabLignes(), 0, f->ColonneDe(QLatin1String(colonne)), [f] { ASSERT_TRUE(f->Enregistrer()); },
                [lecture, type] { return Valeur(lecture, {QString::fromLatin1(type)}); }};
    }
    TxCelluleEssai Inventaire()
    {
        FSurDialogue = [](QDialog* d) {
            if (auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"))) {
                for (int i = 0; i < liste->count(); ++i)
                    if (liste->item(i)->text() == QLatin1String("HUILE"))
                        liste->setCurrentRow(i);
                return liste->currentRow() >= 0 ? int(mrOk) : int(mrCancel);
            }
            return int(mrNone);
        };
        auto* f = Montrer(new TxVueFicheInventaire, QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString(), 980, 700);
        f->AjouterArticle();
        f->PasserAuComptage();
        QString m;
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("CONSTATE")), QStringLiteral("19"), m)) << m.toStdString();
        return {f->TabLignes(), 0, f->ColonneDe(QStringLiteral("CONSTATE")), [f] { ASSERT_TRUE(f->Enregistrer()); }, [] {
                    return Valeur(QStringLiteral("SELECT FIRST 1 STOCK_CONSTATE FROM INVENTAIRES_LIGNES ORDER BY 1 DESC"));
                }};
    }
    TxCelluleEssai MiseAJourTarifs()
    {
        auto* v = Montrer(new TxVueMajTarifs, QStringLiteral("CATALOGUE.MAJ_TARIFS"), QString());
        v->ChRecherche()->SetTexte(QStringLiteral("HUILE"));
        v->NbValeur()->SetValeur(10);
        v->BtPreparer()->Cliquer();
        int ligne = -1;
        for (int i = 0; i < v->Lignes().size(); ++i)
            if (v->Lignes()[i].IdArticle == FStocke)
                ligne = i;
        EXPECT_GE(ligne, 0);
        FReponses = {QStringLiteral("Oui"), QStringLiteral("OK")};
        return {v->Tableau(), ligne, v->Colonne(QStringLiteral("NOUVEAU")), [v] { v->BtAppliquer()->Cliquer(); }, [this] {
                    return Valeur(QStringLiteral("SELECT PRIX_BASE_HT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FStocke});
                }};
    }
    // The payment dialog of an invoice of 120: its line prefilled with what
    // it still owes.
    TxCelluleEssai Affectation()
    {
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = {Ligne("ART1", 1, "100", 1)};
        const qint64 facture = TxPiecesVente::EnregistrerValide(p);
        QVector<qint64> echeances;
        for (const TxEcheance& e : TxEcheancier::DuDocument(facture))
            echeances << e.Id;
        auto fait = std::make_shared<bool>(false);
        FSurDialogue = [fait](QDialog* d) {
            if (d->objectName() != QLatin1String("DialogueReglement"))
                return int(mrNone);
            if (*fait)
                return int(mrCancel);
            *fait = true;
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            QApplication::setActiveWindow(d);
            TaperDansLaCellule(d->findChild<TZov_Tableau*>(QStringLiteral("TabEcheances")), 0, cpAPoser);
            return mrEnregistrerReglement;
        };
        // The dialog is the grid's screen: typed and saved while it shows.
        return {nullptr, 0, 0, [echeances] { ReglerEcheances(echeances, {}); }, [facture] {
                    return Valeur(QStringLiteral("SELECT SUM(A.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN PIECES_VENTE_ECHEANCES E ON "
                                                 "E.ID_ECHEANCE = A.ID_ECHEANCE WHERE E.ID_PIECE = ?"),
                                  {QVariant::fromValue<qlonglong>(facture)});
                }};
    }
    // An order to make a flat-rate kit of one oil, one to make.
    TxCelluleEssai Fabrication()
    {
        TxArticle n = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
        n.Code = QStringLiteral("KIT-VIDANGE");
        n.Libelle = QStringLiteral("Kit vidange");
        n.GestionStock = true;
        const int32_t kit = TxArticles::Enregistrer(n);
        EcrireSql(QStringLiteral("UPDATE ARTICLES SET FABRICATION_PREALABLE = TRUE WHERE ID_ARTICLE = ?"), {kit});
        EcrireSql(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 1, 1)"),
                  {kit, FStocke});
        auto* f = Montrer(new TxVueFicheFabrication, QStringLiteral("STOCKS.FABRICATIONS.FICHE"), QStringLiteral("ORDFAB"), 960, 760);
        SurChoisirArticle = [kit](int32_t& id, const QString&, const QString&, const QString&) {
            id = kit;
            return true;
        };
        f->AjouterNomenclature();
        EXPECT_EQ(f->Piece().Lignes.size(), 1);
        return {f->TabLignes(), 0, TxVueFicheFabrication::Colonne("QTE"), [f] { ASSERT_TRUE(f->Enregistrer()); }, [kit] {
                    return Valeur(QStringLiteral("SELECT FIRST 1 QUANTITE FROM PIECES_STOCK_LIGNES WHERE ID_ARTICLE = ? "
                                                 "ORDER BY ID_LIGNE DESC"),
                                  {kit});
                }};
    }
};

TEST_F(SaisieGrilles, UnNombreTapeApresUnClicEstCeQuiSEnregistre)
{
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("4"));
    const struct {
        const char* Nom;
        std::function<TxCelluleEssai()> Monter;
    } cas[] = {
        {"réception fournisseur, PU", [this] { return Reception(); }},
        {"entrée de stock, prix", [this] { return PieceStock("ENTSTK", "PRIX", "1"); }},
        {"transfert entre dépôts, quantité", [this] { return PieceStock("TRFDEP", "QTE", "1"); }},
        {"inventaire, constaté", [this] { return Inventaire(); }},
        {"mise à jour des tarifs, nouvelle valeur", [this] { return MiseAJourTarifs(); }},
        {"règlement, montant posé", [this] { return Affectation(); }},
        {"ordre de fabrication, quantité", [this] { return Fabrication(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxCelluleEssai e = c.Monter();
        // A grid in a dialog is typed while the dialog shows, by its save.
        if (e.Grille) {
            ASSERT_GE(e.Colonne, 0);
            TaperDansLaCellule(e.Grille, e.Ligne, e.Colonne);
        }
        e.Enregistrer();
        EXPECT_DOUBLE_EQ(e.Lire(), 6.5) << FMessages.join(u'\n').toStdString();
        FSurDialogue = nullptr;
        FMessages.clear();
        FReponses.clear();
    }
}

} // namespace
