// No key throws away what was typed, in the windows the program gives its
// forms: a new invoice with a customer and lines closed by an Escape meant
// for a cell editor, then Enter on the question, is kept (as a draft); F2,
// the window's save key, ends the cell being typed as Tab does, and asks
// before it validates a stock document or numbers an invoice.
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "screens/21-stock/FichePieceStock.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

class TouchesEnregistrer : public EditeurEmbarque {
protected:
    QStringList FDefautsVus; // the button Enter chose in each question

    // Each question is answered by Enter, as a hurried person does.
    void RepondreParEntree()
    {
        FSurDialogue = [this](QDialog* d) {
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            QApplication::setActiveWindow(d);
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FMessages << textes.join(u'|');
            auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
            FDefautsVus << (b ? b->Libelle() : QString());
            QTest::keyClick(d, Qt::Key_Return);
            const int r = d->result();
            d->hide();
            return r;
        };
    }
    static void TaperCellule(TZov_Feuille* f, int ligne, int colonne, const QString& texte)
    {
        f->AllerA(ligne, colonne, false);
        ASSERT_TRUE(f->EnEdition());
        QTest::keyClicks(QApplication::focusWidget(), texte);
    }
};

TEST_F(TouchesEnregistrer, UneFactureNeuveFermeeParEchapPuisEntreeNEstPasPerdue)
{
    auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    ASSERT_TRUE(f->PrendreClient(FClient));
    for (int i = 0; i < 2; ++i) {
        TaperCellule(f->FeLignes, i, clLib, QStringLiteral("Vidange"));
        TaperCellule(f->FeLignes, i, clPu, QStringLiteral("60"));
    }
    // The Escape meant for the cell editor, then one more: the window closes.
    RepondreParEntree();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(f->FeLignes->EnEdition());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'\n').toStdString() << " ouverte " << (FFenetreFiche && FFenetreFiche->isVisible());
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("L'enregistrer en brouillon avant de fermer ?"))) << FMessages[0].toStdString();
    EXPECT_EQ(FDefautsVus.value(0), QStringLiteral("Enregistrer"));
    const int lignes = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE = L.ID_PIECE WHERE "
                       "P.TYPE_PIECE = 'FACCLI' AND P.ID_TIERS = ? AND P.ETAT = 'BROUILLON'"),
        {FClient}, -1);
    EXPECT_TRUE(lignes == 2 || (FFenetreFiche && FFenetreFiche->isVisible())) << "ni enregistrée ni ouverte : perdue";
    EXPECT_EQ(lignes, 2) << "gardée en brouillon, jamais numérotée en fermant";
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE NUMERO IS NOT NULL AND "
                                                        "TYPE_PIECE = 'FACCLI'"),
                                         {}, -1),
              0);
}

// Typed into and emptied again: nothing to keep, Enter does not save it.
TEST_F(TouchesEnregistrer, UneFactureNeuveViderNeSEnregistrePasParEntree)
{
    auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), QString());
    f->ChObjet->SetTexte(QStringLiteral("Vidange"));
    f->ChObjet->SetTexte(QString());
    RepondreParEntree();
    EXPECT_TRUE(f->PeutFermer());
    EXPECT_EQ(FDefautsVus, QStringList{QStringLiteral("Ne pas enregistrer")});
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"), {}, -1), 0);
}

TEST_F(TouchesEnregistrer, F2DansUneEntreeDeStockDemandeAvantDeValider)
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("HUILE");
    a.Libelle = QStringLiteral("Huile moteur");
    a.GestionStock = true;
    TxArticles::Enregistrer(a);
    auto* f = OuvrirEnFenetreFiche(new TxVueFichePieceStock, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"), QStringLiteral("TYPE:ENTSTK"));
    QString m;
    ASSERT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
    f->TabLignes()->AllerA(0, f->ColonneDe(QStringLiteral("QTE")), false);
    ASSERT_TRUE(f->TabLignes()->EnEdition());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    RepondreParEntree();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("Valider le document de stock ?"))) << FMessages[0].toStdString();
    EXPECT_EQ(FDefautsVus.value(0), QStringLiteral("Non"));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'ENTSTK'"), {}, -1), 0);
    ASSERT_TRUE(FFenetreFiche && FFenetreFiche->isVisible());
    // The cell was ended as Tab ends it: the 5 is the line's.
    EXPECT_EQ(f->Piece().Lignes.value(0).Quantite, 5);
    EXPECT_FALSE(f->Piece().Existant);

    // The same key answered Oui validates what was typed.
    FSurDialogue = nullptr;
    FReponses = {QStringLiteral("Oui")};
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT SUM(QUANTITE) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'ENTSTK'"),
                                         {}, -1),
              5)
        << FMessages.join(u'\n').toStdString();
}

TEST_F(TouchesEnregistrer, F2DansUneFactureTermineLaCelluleEtLaGardeEnBrouillon)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("ART1", 1, "12", 1)};
    const qint64 id = Brouillon(p);
    auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    TaperCellule(f->FeLignes, 0, clPu, QStringLiteral("6,5"));
    RepondreParEntree();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains(QStringLiteral("Le numéroter maintenant, ou le garder en brouillon ?"))) << FMessages[0].toStdString();
    EXPECT_EQ(FDefautsVus.value(0), QStringLiteral("Garder en brouillon"));
    const TxPieceVente lu = TxPiecesVente::Charger(id);
    EXPECT_TRUE(lu.EstBrouillon());
    EXPECT_TRUE(lu.Numero.isEmpty());
    EXPECT_EQ(lu.Lignes.value(0).PrixUnitaireHt, MontantDe("6.5"));
}

} // namespace
