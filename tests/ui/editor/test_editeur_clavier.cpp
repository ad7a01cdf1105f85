// The lines of a document typed with real keys into the editor's sheet:
// a code in "Référence", Tab, a quantity, Enter, and the amounts and totals
// follow; F8, Ctrl+R and Ctrl+Z reach the editor; proposals come from the
// keys typed; moving between rows starts the stock hint; a composed article
// typed on a row brings its components without losing the cursor.
#include "tests/support/Outils.h"
#include "tests/support/Attente.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/FeuilleRtf.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Popups.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>

using namespace zov;
using namespace zov::test;

namespace {

class ClavierLignes : public EditeurEmbarque {
protected:
    int32_t FArt2 = 0;
    TxVueFicheDevis* F = nullptr;
    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                 "VALUES ('COMPOSE', 'COMPOSE', 'COMPOSE') MATCHING (CODE)"));
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
        EcrireSql(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 12, CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"),
                  {FArticle});
        FArt2 = Article("ART2", "Filtre", "UNITE", 20);
    }
    int32_t Article(const char* code, const char* libelle, const char* type, double prix,
                    const QVector<TxComposanteArticle>& composantes = {}, bool impose = false)
    {
        TxArticle a = TxArticles::Nouveau(QLatin1String(type));
        a.Code = QLatin1String(code);
        a.Libelle = QString::fromUtf8(libelle);
        a.GestionStock = false;
        a.CodeTva = QStringLiteral("N20");
        a.PrixBaseHt = Monnaie::DepuisDouble(prix);
        a.Composantes = composantes;
        a.ComposeImpose = impose;
        return TxArticles::Enregistrer(a);
    }
    void Facture(QVector<TxLigneVente> lignes = {})
    {
        TxPieceVente p = PourClient("FACCLI");
        p.Lignes = lignes;
        F = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
        QApplication::processEvents();
        F->FeLignes->setFocus();
        QApplication::processEvents();
    }
    QWidget* Cible() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : F->FeLignes;
    }
    void Cle(int touche, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(Cible(), Qt::Key(touche), m);
        QApplication::processEvents();
    }
    void Ecrire(const QString& t)
    {
        QTest::keyClicks(Cible(), t);
        QApplication::processEvents();
    }
    // The cell reached as a click would: the editor open on it.
    void Aller(int ligne, int colonne)
    {
        F->FeLignes->AllerA(ligne, colonne, false);
        QApplication::processEvents();
        ASSERT_TRUE(F->FeLignes->EnEdition());
        ASSERT_EQ(F->FeLignes->ColonneCourante(), colonne);
    }
    // Tab until the cursor stands on that column of the current row.
    void TabJusqua(int colonne)
    {
        for (int i = 0; i < 20 && F->FeLignes->ColonneCourante() != colonne; ++i)
            Cle(Qt::Key_Tab);
        ASSERT_EQ(F->FeLignes->ColonneCourante(), colonne);
    }
    static TxComposanteArticle Composante(int32_t id, double q)
    {
        TxComposanteArticle c;
        c.IdComposant = id;
        c.Quantite = q;
        c.Imprimer = true;
        return c;
    }
    QString Affiche(int ligne, int colonne) const { return F->FeLignes->TexteAffiche(ligne, colonne); }
};

TEST_F(ClavierLignes, CodeTabQuantiteEntree)
{
    Facture();
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    ASSERT_EQ(F->Piece().Lignes.value(0).IdArticle, FArticle);
    EXPECT_EQ(F->FeLignes->LigneCourante(), 0);
    EXPECT_TRUE(F->FeLignes->EnEdition());
    EXPECT_EQ(F->FeLignes->Cellule(0, clRef), QStringLiteral("ART1"));
    EXPECT_EQ(F->FeLignes->Cellule(0, clPu), QStringLiteral("12,00"));
    EXPECT_EQ(F->Piece().TotalHtLignes, M("12"));
    TabJusqua(clQte);
    Ecrire(QStringLiteral("4"));
    Cle(Qt::Key_Return);
    EXPECT_EQ(F->Piece().Lignes[0].Quantite, 4);
    EXPECT_EQ(F->FeLignes->Cellule(0, clQte), QStringLiteral("4,00"));
    EXPECT_EQ(Affiche(0, clHt), QStringLiteral("48,00"));
    EXPECT_EQ(F->Piece().TotalHtLignes, M("48"));
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 48);
    EXPECT_DOUBLE_EQ(F->NbTtc->Valeur(), 57.6);
    // Enter went on to the next cell of the row, editor open.
    EXPECT_EQ(F->FeLignes->LigneCourante(), 0);
    EXPECT_NE(F->FeLignes->ColonneCourante(), clQte);
    EXPECT_TRUE(F->FeLignes->EnEdition());

    // A second row typed the same way adds to the totals.
    Aller(1, clRef);
    Ecrire(QStringLiteral("ART2"));
    Cle(Qt::Key_Tab);
    TabJusqua(clQte);
    Ecrire(QStringLiteral("2"));
    Cle(Qt::Key_Enter);
    EXPECT_EQ(F->Piece().Lignes[1].IdArticle, FArt2);
    EXPECT_EQ(Affiche(1, clHt), QStringLiteral("40,00"));
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 88);
}

// The lines are reached by Tab as the page reads: from the header's last
// control the next Tab enters the sheet, its cell open; Tab then moves among
// the cells, and Ctrl+Tab leaves the sheet for the next control below it
// (Ctrl+Shift+Tab for the one above), the open cell written first.
TEST_F(ClavierLignes, TabEntreDansLesLignesEtCtrlTabEnSort)
{
    Facture();
    F->LsClient->Focaliser();
    QApplication::processEvents();
    // Tab on from the client: the sheet comes before any footer control.
    QWidget* vu = nullptr;
    for (int i = 0; i < 40; ++i) {
        Cle(Qt::Key_Tab);
        vu = QApplication::focusWidget();
        if (vu == F->FeLignes || F->FeLignes->isAncestorOf(vu))
            break;
        ASSERT_FALSE(vu && (F->FTabConditions->isAncestorOf(vu) || vu == F->FTabConditions || vu == F->LsSuivi
                            || F->LsSuivi->isAncestorOf(vu)))
            << "la feuille des lignes sautée";
    }
    ASSERT_TRUE(vu == F->FeLignes || F->FeLignes->isAncestorOf(vu)) << (vu ? vu->metaObject()->className() : "rien");
    // A code, and Ctrl+Tab: written, then the next control below.
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(F->Piece().Lignes.value(0).IdArticle, FArticle);
    QWidget* apres = QApplication::focusWidget();
    ASSERT_TRUE(apres);
    EXPECT_FALSE(apres == F->FeLignes || F->FeLignes->isAncestorOf(apres));
    EXPECT_GE(apres->mapTo(F, QPoint(0, 0)).y(), F->FeLignes->mapTo(F, QPoint(0, F->FeLignes->height())).y())
        << apres->metaObject()->className() << " au-dessus de la feuille";
    // And back: Shift+Tab from there (Ctrl+Shift+Tab from a table, which
    // keeps Tab for its cells too) enters the sheet again.
    bool tableau = false;
    for (QWidget* w = apres; w && !tableau; w = w->parentWidget())
        tableau = qobject_cast<TZov_Tableau*>(w) != nullptr;
    Cle(Qt::Key_Backtab, tableau ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ShiftModifier);
    QWidget* retour = QApplication::focusWidget();
    EXPECT_TRUE(retour == F->FeLignes || F->FeLignes->isAncestorOf(retour))
        << apres->metaObject()->className() << " " << qPrintable(apres->objectName()) << " puis "
        << (retour ? retour->metaObject()->className() : "rien") << " " << (retour ? qPrintable(retour->objectName()) : "");
}

TEST_F(ClavierLignes, F8ValideLaCelluleEnCoursPuisReappliqueLeTarif)
{
    Facture();
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    Aller(0, clPu);
    Ecrire(QStringLiteral("9,5"));
    // F8 in the price being typed: the price is written first, then the
    // tariff comes back over it.
    Cle(Qt::Key_F8);
    EXPECT_EQ(F->FeLignes->MessageCourant(), QStringLiteral("Tarif réappliqué sur la ligne."));
    EXPECT_EQ(F->FeLignes->Cellule(0, clPu), QStringLiteral("12,00"));
    EXPECT_NE(F->Piece().Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 12);
    Cle(Qt::Key_F8);
    EXPECT_EQ(F->FeLignes->MessageCourant(), QStringLiteral("Cette ligne suit déjà son tarif."));
}

TEST_F(ClavierLignes, CtrlRRemiseLeGroupe)
{
    Facture();
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    Aller(0, clRemise);
    Ecrire(QStringLiteral("10"));
    // Ctrl+R in the discount being typed: the 10 is written first.
    int questions = 0;
    SurMontrerModal = [&](QDialog* d) {
        ++questions;
        for (TZov_Champ* c : d->findChildren<TZov_Champ*>())
            c->SetTexte(QStringLiteral("10"));
        return int(mrOk);
    };
    Cle(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(F->Piece().Lignes[0].Remise, 19);
    EXPECT_EQ(F->FeLignes->Cellule(0, clRemise), QStringLiteral("19"));
    EXPECT_EQ(F->FeLignes->MessageCourant(),
              QStringLiteral("Remise de 10 % posée sur 1 ligne ; elle s'ajoute à celle que la ligne portait."));
    EXPECT_EQ(F->Piece().Lignes[0].Quantite, 1) << F->FeLignes->Cellule(0, clQte).toStdString();
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 9.72);
}

TEST_F(ClavierLignes, CtrlZRendLesRangeesPuisLaLigneAvantLArticle)
{
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Quantite = 0;
    texte.Libelle = QStringLiteral("Révision des 30 000 km");
    TxLigneVente autre = Ligne("X", 1, "5");
    Facture({texte, autre});
    // Deleted rows come back first.
    Aller(1, clRef);
    Cle(Qt::Key_F10);
    ASSERT_EQ(F->Piece().TotalHtLignes, M("0"));
    ASSERT_TRUE(F->FeLignes->PeutAnnulerSuppression());
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(F->FeLignes->Cellule(1, clRef), QStringLiteral("X"));
    EXPECT_EQ(F->Piece().TotalHtLignes, M("5"));

    // Then, with none left, the last article placed over a text line.
    FReponses = {QStringLiteral("Oui")};
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(F->Piece().Lignes[0].IdArticle, FArticle);
    ASSERT_FALSE(F->FeLignes->PeutAnnulerSuppression());
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(F->Piece().Lignes[0].IdArticle, 0);
    EXPECT_EQ(F->FeLignes->Cellule(0, clLib), QStringLiteral("Révision des 30 000 km"));
    EXPECT_EQ(F->FeLignes->MessageCourant(), QStringLiteral("La ligne est rendue telle qu'elle était avant l'article."));
    EXPECT_EQ(F->Piece().TotalHtLignes, M("5"));
}

TEST_F(ClavierLignes, PropositionsALaFrappe)
{
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PROPOSITIONS"), QStringLiteral("OUI"));
    Facture();
    Aller(0, clRef);
    const int avant = F->NbRecherchesArticles();
    Ecrire(QStringLiteral("ART2"));
    ASSERT_NE(F->FeLignes->PopupPropositions(), nullptr);
    EXPECT_TRUE(F->FeLignes->PopupPropositions()->Ouvert());
    EXPECT_GT(F->NbRecherchesArticles(), avant);
    // Enter takes the proposal pointed at, and the article is placed.
    Cle(Qt::Key_Return);
    EXPECT_FALSE(F->FeLignes->PopupPropositions()->Ouvert());
    EXPECT_EQ(F->Piece().Lignes.value(0).IdArticle, FArt2);
    EXPECT_EQ(F->FeLignes->Cellule(0, clPu), QStringLiteral("20,00"));
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 20);

    // Two letters that match nothing, then a third: one query.
    Aller(1, clRef);
    Ecrire(QStringLiteral("ZQ"));
    const int apres = F->NbRecherchesArticles();
    Ecrire(QStringLiteral("W"));
    EXPECT_EQ(F->NbRecherchesArticles(), apres);
    EXPECT_FALSE(F->FeLignes->PopupPropositions()->Ouvert());
}

// A designation typed on a line without code, then Tab or Enter: the
// typing goes on in an open editor that has the focus, the caret in it;
// a proposal taken that way places its article and goes on in the quantity.
TEST_F(ClavierLignes, ApresUneDesignationLaSaisieContinue)
{
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PROPOSITIONS"), QStringLiteral("OUI"));
    const struct {
        const char* Texte;
        int Touche;
        bool Article;
    } cas[] = {
        {"Nettoyage de l'atelier", Qt::Key_Return, false},
        {"Nettoyage de l'atelier", Qt::Key_Tab, false},
        {"Filtre huile", Qt::Key_Tab, true},
        {"Filtre huile", Qt::Key_Return, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Texte) + (c.Touche == Qt::Key_Tab ? " Tab" : " Entrée"));
        Facture();
        Aller(0, clLib);
        Ecrire(QString::fromUtf8(c.Texte));
        ASSERT_EQ(F->FeLignes->PopupPropositions()->Ouvert(), c.Article);
        Cle(c.Touche);
        QApplication::processEvents();
        EXPECT_EQ(F->Piece().Lignes.value(0).IdArticle, c.Article ? FArticle : 0);
        ASSERT_TRUE(F->FeLignes->EnEdition());
        EXPECT_EQ(F->FeLignes->LigneCourante(), 0);
        if (c.Article)
            EXPECT_EQ(F->FeLignes->ColonneCourante(), clQte);
        else
            EXPECT_GT(F->FeLignes->ColonneCourante(), clLib);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_TRUE(edit->isVisible());
        EXPECT_TRUE(F->FeLignes->isAncestorOf(edit));
        EXPECT_EQ(edit->cursorPosition(), int(edit->text().size()));
        if (c.Article) {
            // What is typed next is the quantity.
            Ecrire(QStringLiteral("3"));
            Cle(Qt::Key_Return);
            EXPECT_EQ(F->Piece().Lignes[0].Quantite, 3);
        } else {
            EXPECT_EQ(F->Piece().Lignes[0].Libelle, QString::fromUtf8(c.Texte));
        }
    }
}

// Every cell of an article line entered by Tab opens with its value chosen
// whole, whatever its editor (a plain cell, the rich designation, a list):
// the character typed then replaces the value, never lands after it (« 5 »
// typed in « Désignation » after « Référence » ran into the article's label).
TEST_F(ClavierLignes, ChaqueCelluleJointeParTabSOuvreChoisieEtLaFrappeLaRemplace)
{
    Facture();
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    ASSERT_EQ(F->Piece().Lignes.value(0).IdArticle, FArticle);
    TZov_Feuille* f = F->FeLignes;
    int essayees = 0;
    QStringList genres;
    for (int c = f->ColonneModifiableSuivante(0, clRef); c >= 0; c = f->ColonneModifiableSuivante(0, c)) {
        const QString nom = f->Colonnes()[c].Titre;
        SCOPED_TRACE(nom.toStdString());
        const QString avant = f->Cellule(0, c);
        Aller(0, f->ColonneModifiablePrecedente(0, c));
        Cle(Qt::Key_Tab);
        ASSERT_EQ(f->ColonneCourante(), c);
        ASSERT_TRUE(f->EnEdition());
        QString tape;
        if (TxRichCellule* r = f->Riche(); r && r->isVisible()) {
            genres << QStringLiteral("riche");
            const QTextCursor cur = r->textCursor();
            EXPECT_EQ(cur.selectionStart(), 0);
            EXPECT_EQ(cur.selectionEnd(), r->document()->characterCount() - 1) << "la désignation choisie entière";
            Ecrire(QStringLiteral("5"));
            tape = r->toPlainText();
        } else if (TZov_ListeDeroulante* l = f->ListeEditeur(); l && l->isVisible()) {
            genres << QStringLiteral("liste");
            Ecrire(QStringLiteral("5"));
            tape = l->Edit()->text();
        } else {
            genres << QStringLiteral("texte");
            QLineEdit* e = f->Editeur();
            ASSERT_TRUE(e && e->isVisible());
            EXPECT_EQ(e->selectedText(), e->text()) << "la valeur choisie entière";
            Ecrire(QStringLiteral("5"));
            tape = e->text();
        }
        EXPECT_EQ(tape, QStringLiteral("5")) << "avant : « " << avant.toStdString() << " »";
        ++essayees;
        // Nothing written: Escape closes what is open, then the cell.
        for (int i = 0; i < 3 && f->EnEdition(); ++i)
            Cle(Qt::Key_Escape);
        EXPECT_EQ(f->Cellule(0, c), avant);
    }
    EXPECT_GE(essayees, 4);
    EXPECT_TRUE(genres.contains(QStringLiteral("riche")));
    std::printf("Cellules jointes par Tab : %d (%s)\n", essayees, qPrintable(genres.join(u',')));
}

TEST_F(ClavierLignes, ChangerDeRangeeLanceLeStock)
{
    EcrireSql(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE WHERE ID_ARTICLE IN (?, ?)"), {FArticle, FArt2});
    TxLigneVente a = Ligne("ART1", 1, "12"), b = Ligne("ART2", 1, "20");
    a.IdArticle = FArticle;
    b.IdArticle = FArt2;
    Facture({a, b});
    Aller(0, clQte);
    F->MinuterieStock()->stop();
    Cle(Qt::Key_Down);
    EXPECT_EQ(F->FeLignes->LigneCourante(), 1);
    EXPECT_TRUE(F->MinuterieStock()->isActive());
    EXPECT_EQ(F->NbLecturesStock(), 0);
}

// An article held in another depot than the line's: its stock line says
// which depot has how many, where the invoice would be refused.
TEST_F(ClavierLignes, LeStockDitLeDepotQuiEnA)
{
    EcrireSql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('RESERVE', 'Réserve', TRUE)"));
    const int32_t reserve =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'RESERVE'"), {}, 0);
    const int32_t huile = HuileEnStock(reserve, 12, DateHeure::Maintenant());
    TxLigneVente l = Ligne("HUILE", 4, "12");
    l.IdArticle = huile;
    Facture({l});
    Aller(0, clQte);
    ASSERT_TRUE(Attendre([this] { return F->NbLecturesStock() > 0; }, 5000));
    QApplication::processEvents();
    const QString info = Plat(F->FeLignes->InfoLigne());
    EXPECT_TRUE(info.startsWith(QStringLiteral("Stock : 12"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral(", dont 0 au dépôt CENTRAL de la ligne et 12 au dépôt RESERVE   ·   ")))
        << info.toStdString();
}

TEST_F(ClavierLignes, ArticleComposeTapeGardeLeCurseur)
{
    const int32_t a = Article("VIS", "Vis", "UNITE", 10), b = Article("ECROU", "Écrou", "UNITE", 30);
    Article("KIT", "Kit", "COMPOSE", 60, {Composante(a, 1), Composante(b, 1)}, true);
    Facture({Ligne("X", 1, "5")});
    Aller(1, clRef);
    Ecrire(QStringLiteral("KIT"));
    Cle(Qt::Key_Tab);
    ASSERT_EQ(F->FinDeBloc(1), 3);
    EXPECT_EQ(F->FeLignes->Lignes(2).Niveau, 1);
    EXPECT_EQ(F->FeLignes->Lignes(3).Niveau, 1);
    // The cursor went on in the heading's row, its editor open.
    EXPECT_EQ(F->FeLignes->LigneCourante(), 1);
    EXPECT_TRUE(F->FeLignes->EnEdition());
    EXPECT_EQ(F->FeLignes->Cellule(1, clRef), QStringLiteral("KIT"));
    EXPECT_EQ(F->Piece().TotalHtLignes, M("65"));
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 65);
    // The quantity of the heading typed with keys goes to its components.
    TabJusqua(clQte);
    Ecrire(QStringLiteral("2"));
    Cle(Qt::Key_Return);
    EXPECT_EQ(F->Piece().Lignes[2].Quantite, 2);
    EXPECT_EQ(F->Piece().Lignes[3].Quantite, 2);
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 125);
}

} // namespace

namespace {

TEST_F(ClavierLignes, UnRefusGardeLaCelluleEnSaisie)
{
    Facture();
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    Aller(0, clQte);
    Ecrire(QStringLiteral("-1"));
    Cle(Qt::Key_Tab);
    EXPECT_EQ(F->FeLignes->MessageCourant(), QStringLiteral("La quantité n'est pas négative."));
    EXPECT_TRUE(F->FeLignes->EnEdition());
    EXPECT_EQ(F->FeLignes->LigneCourante(), 0);
    EXPECT_EQ(F->FeLignes->ColonneCourante(), clQte);
    EXPECT_EQ(F->FeLignes->TexteSaisi(), QStringLiteral("-1"));
    EXPECT_EQ(F->Piece().Lignes[0].Quantite, 1);
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 12);
    // Corrected, it goes through.
    F->FeLignes->SetTexteSaisi(QString());
    Ecrire(QStringLiteral("2"));
    Cle(Qt::Key_Tab);
    EXPECT_EQ(F->Piece().Lignes[0].Quantite, 2);
    EXPECT_DOUBLE_EQ(F->NbHtNet->Valeur(), 24);
}

TEST_F(ClavierLignes, ComposantsPosesSansPerdreLesRangeesSupprimeesNiLeDefilement)
{
    const int32_t a = Article("VIS", "Vis", "UNITE", 10), b = Article("ECROU", "Écrou", "UNITE", 30);
    Article("KIT", "Kit", "COMPOSE", 60, {Composante(a, 1), Composante(b, 1)}, true);
    QVector<TxLigneVente> lignes;
    for (int i = 0; i < 60; ++i)
        lignes << Ligne(QStringLiteral("L%1").arg(i).toLatin1().constData(), 1, "1");
    Facture(lignes);
    // A row deleted first can still be given back after the kit.
    Aller(50, clRef);
    Cle(Qt::Key_F10);
    ASSERT_TRUE(F->FeLignes->PeutAnnulerSuppression());
    Aller(55, clRef);
    const int haut = F->FeLignes->PremiereLigne();
    ASSERT_GT(haut, 0);
    F->FeLignes->SetTexteSaisi(QString());
    Ecrire(QStringLiteral("KIT"));
    Cle(Qt::Key_Tab);
    ASSERT_EQ(F->FinDeBloc(55), 57);
    EXPECT_EQ(F->FeLignes->PremiereLigne(), haut);
    EXPECT_EQ(F->FeLignes->LigneCourante(), 55);
    EXPECT_TRUE(F->FeLignes->PeutAnnulerSuppression());
    Cle(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(F->FeLignes->Cellule(50, clRef), QStringLiteral("L50"));
    EXPECT_EQ(F->FeLignes->Cellule(56, clRef), QStringLiteral("KIT"));
    EXPECT_EQ(F->FinDeBloc(56), 58);
    EXPECT_EQ(F->Piece().TotalHtLignes, M("119"));
}

} // namespace

// Tab into the "TVA" cell of a typed line opens its list with the codes the
// sales category allows: the code of a category not subject to VAT is not
// offered, unless the line already carries it.
TEST_F(ClavierLignes, ListeTvaDeLaCategorie)
{
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EX0', 'Export', 0, TRUE)"));
    EcrireSql(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduit', 5.5, TRUE)"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA) "
                             "VALUES ('EXPORT', 'Export', FALSE, 'EX0')"));
    EcrireSql(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA) VALUES ('FRANCE', 'France', TRUE)"));
    TxReferences::Vider();
    Facture();
    F->CategorieVenteChoisie(QStringLiteral("FRANCE"));
    Aller(0, clRef);
    Ecrire(QStringLiteral("ART1"));
    Cle(Qt::Key_Tab);
    TabJusqua(clTva);
    TZov_ListeDeroulante* liste = F->FeLignes->ListeEditeur();
    ASSERT_TRUE(liste->isVisible());
    QStringList codes;
    for (int i = 0; i < liste->NbElements(); ++i)
        codes << liste->Element(i).Code;
    codes.sort();
    EXPECT_EQ(codes, QStringList({QStringLiteral("N20"), QStringLiteral("R55")}));
    EXPECT_EQ(liste->Valeur(), QStringLiteral("N20"));
    Cle(Qt::Key_Tab);

    // A line left on the exempt code after going back to "FRANCE" (answered
    // "Non") is offered its own code too: Tab through the cell keeps it.
    F->CategorieVenteChoisie(QStringLiteral("EXPORT"));
    FReponses = {QStringLiteral("Non")};
    F->CategorieVenteChoisie(QStringLiteral("FRANCE"));
    ASSERT_EQ(F->Piece().Lignes[0].CodeTva, QStringLiteral("EX0"));
    Aller(0, clTva);
    EXPECT_EQ(liste->Valeur(), QStringLiteral("EX0"));
    EXPECT_EQ(liste->NbElements(), 3);
    Cle(Qt::Key_Tab);
    EXPECT_NE(F->FeLignes->ColonneCourante(), clTva);
    EXPECT_EQ(F->FeLignes->Cellule(0, clTva), QStringLiteral("EX0"));
    EXPECT_EQ(F->Piece().Lignes[0].CodeTva, QStringLiteral("EX0"));
}
