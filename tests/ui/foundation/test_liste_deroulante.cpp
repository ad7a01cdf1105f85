#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// A drop-down with the payment means, and a second field to leave it for.
class ListeDeroulante : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxFenetreEssai FFenetre{700, 500};
    TZov_ListeDeroulante* FListe = nullptr;
    TZov_Champ* FAutre = nullptr;
    QStringList FEvenements;

    void SetUp() override
    {
        ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));
        FListe = new TZov_ListeDeroulante(FFenetre.Vue());
        FListe->move(20, 20);
        FListe->Ajouter(QStringLiteral("01"), QStringLiteral("Espèces"), 1);
        FListe->Ajouter(QStringLiteral("02"), QStringLiteral("Chèque"), 2);
        FListe->Ajouter(QStringLiteral("CB"), QStringLiteral("CB"), 3);
        FListe->OnChange = [this](QObject*) { FEvenements << QStringLiteral("change"); };
        FListe->OnSelection = [this](QObject*) { FEvenements << QStringLiteral("selection"); };
        FAutre = new TZov_Champ(FFenetre.Vue());
        FAutre->move(20, 120);
        FListe->show();
        FAutre->show();
    }
    void TearDown() override { ForcerZoneDeTravail(QRect()); }

    QString Boite() const { return FListe->Edit()->text(); }
    void Entrer()
    {
        FListe->Edit()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(FListe->Edit()->hasFocus());
    }
    void Sortir() { FAutre->Edit()->setFocus(Qt::OtherFocusReason); }
};

TEST_F(ListeDeroulante, TexteDeLaBoite)
{
    FListe->SetValeur(QStringLiteral("01"));
    EXPECT_EQ(Boite(), QStringLiteral("01 - Espèces"));
    FListe->SetSaisieParCode(true);
    EXPECT_EQ(Boite(), QStringLiteral("01"));
    FListe->SetSaisieParCode(false);
    FListe->SetValeur(QStringLiteral("cb"));
    EXPECT_EQ(Boite(), QStringLiteral("CB"));
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("CB"));
    EXPECT_EQ(FListe->TexteElement(9), QString());
    EXPECT_EQ(FListe->Element(-1).Code, QString());
    EXPECT_TRUE(FEvenements.isEmpty());
}

// A narrow box out of the focus shows the beginning of a long text, not its end.
TEST_F(ListeDeroulante, TexteLongMontreSonDebut)
{
    FListe->Ajouter(QStringLiteral("DEUXFOIS"), QStringLiteral("En deux fois, à trente jours fin de mois"), 4);
    FListe->resize(120, FListe->height());
    FListe->SetValeur(QStringLiteral("DEUXFOIS"));
    EXPECT_EQ(FListe->Edit()->cursorPosition(), 0);
    Entrer();
    Sortir();
    FListe->SetValeur(QStringLiteral("DEUXFOIS"));
    EXPECT_EQ(FListe->Edit()->cursorPosition(), 0);
}

// A chosen item too wide for the box ends in an ellipsis out of the focus;
// the editor holds the whole text while it has the focus, and nothing else
// changes.
TEST_F(ListeDeroulante, TexteTropLargeAbregeHorsDuFocus)
{
    const QString long_ = QStringLiteral("DEUXFOIS - En deux fois, à trente jours fin de mois");
    FListe->Ajouter(QStringLiteral("DEUXFOIS"), QStringLiteral("En deux fois, à trente jours fin de mois"), 4);
    FListe->resize(120, FListe->height());
    FListe->SetValeur(QStringLiteral("DEUXFOIS"));
    EXPECT_TRUE(Boite().endsWith(u'…')) << Boite().toStdString();
    EXPECT_TRUE(long_.startsWith(Boite().chopped(1))) << Boite().toStdString();
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("DEUXFOIS"));
    Entrer();
    EXPECT_EQ(Boite(), long_);
    Sortir();
    EXPECT_TRUE(Boite().endsWith(u'…'));
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("DEUXFOIS"));
    EXPECT_EQ(FListe->IndexElement(), 3);
    // Wide enough, the whole text again.
    FListe->resize(600, FListe->height());
    EXPECT_EQ(Boite(), long_);
    FListe->SetValeur(QStringLiteral("01"));
    EXPECT_EQ(Boite(), QStringLiteral("01 - Espèces"));
}

// Opened, the list reads every label whole, however narrow its box.
TEST_F(ListeDeroulante, LaListeOuverteMontreChaqueLibelleEntier)
{
    FListe->Ajouter(QStringLiteral("DEUXFOIS"), QStringLiteral("En deux fois, à trente jours fin de mois"), 4);
    FListe->resize(120, FListe->height());
    QStringList coupes;
    DefinirSurTexteCoupe([&](const QPainter&, const QString& texte, const QRect&) { coupes << texte; });
    FListe->Derouler();
    ASSERT_TRUE(FListe->EstDeroule());
    FListe->Liste()->repaint();
    DefinirSurTexteCoupe(nullptr);
    EXPECT_GE(FListe->Liste()->width(), FListe->Liste()->LargeurSouhaitee());
    EXPECT_TRUE(coupes.isEmpty()) << coupes.join(u'|').toStdString();
    FListe->Enrouler();
}

TEST_F(ListeDeroulante, ValeurEcriteParLeProgramme)
{
    FListe->SetValeur(QStringLiteral(" 02 "));
    EXPECT_EQ(FListe->IndexElement(), 1);
    EXPECT_EQ(FListe->Libelle(), QStringLiteral("Chèque"));
    FListe->SetValeur(QStringLiteral("99"));
    EXPECT_EQ(FListe->Valeur(), QString());
    EXPECT_EQ(Boite(), QString());
    FListe->SetModifiable(true);
    FListe->SetValeur(QStringLiteral("99"));
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("99"));
    FListe->SetModifiable(false);

    EXPECT_TRUE(FListe->ChoisirDonnee(2));
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("02"));
    EXPECT_TRUE(FListe->ChoisirDonnee(0));
    EXPECT_EQ(FListe->IndexElement(), -1);
    FListe->SetValeur(QStringLiteral("01"));
    EXPECT_FALSE(FListe->ChoisirDonnee(7));
    EXPECT_EQ(FListe->IndexElement(), -1);

    // New items still holding the code keep the choice.
    FListe->SetValeur(QStringLiteral("02"));
    FListe->Definir({{QStringLiteral("02"), QStringLiteral("Chèque bancaire"), 2, {}}});
    EXPECT_EQ(FListe->IndexElement(), 0);
    EXPECT_EQ(Boite(), QStringLiteral("02 - Chèque bancaire"));
    EXPECT_TRUE(FEvenements.isEmpty()) << FEvenements.join(u',').toStdString();

    EXPECT_TRUE(FListe->ChoisirCode(QStringLiteral("02")));
    EXPECT_TRUE(FEvenements.isEmpty()) << "already chosen";
    FListe->Ajouter(QStringLiteral("VIR"), QStringLiteral("Virement"));
    EXPECT_TRUE(FListe->ChoisirCode(QStringLiteral("vir")));
    EXPECT_EQ(FEvenements, (QStringList{"change", "selection"}));
    EXPECT_FALSE(FListe->ChoisirCode(QStringLiteral("XX")));
}

TEST_F(ListeDeroulante, FrappeFiltreEtSortie)
{
    FListe->SetValeur(QStringLiteral("01"));
    Entrer();
    Taper(FListe->Edit(), QStringLiteral("chè"));
    ASSERT_TRUE(FListe->EstDeroule());
    const TxPopupListe* l = FListe->Liste();
    ASSERT_EQ(l->NbLignes(), 2); // "(aucun)" and Chèque
    EXPECT_EQ(l->ElementDeLigne(1), 1);
    EXPECT_EQ(FListe->ElementPointe(), 1);
    EXPECT_EQ(FEvenements, (QStringList{"change", "change", "change"}));
    // Leaving with the typed text goes back to the previous choice.
    Sortir();
    EXPECT_FALSE(FListe->EstDeroule());
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("01"));
    EXPECT_EQ(Boite(), QStringLiteral("01 - Espèces"));
    // A label typed without its accent names it as well on leaving.
    Entrer();
    FListe->Edit()->selectAll();
    Taper(FListe->Edit(), QStringLiteral("cheque"));
    Sortir();
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("02"));
    FListe->SetValeur(QStringLiteral("01"));
    // A label typed whole is chosen on leaving, without event.
    Entrer();
    FListe->Edit()->selectAll();
    FEvenements.clear();
    Taper(FListe->Edit(), QStringLiteral("Chèque"));
    FEvenements.clear();
    Sortir();
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("02"));
    EXPECT_TRUE(FEvenements.isEmpty());
}

TEST_F(ListeDeroulante, EntreeValideLaLignePointee)
{
    Entrer();
    Taper(FListe->Edit(), QStringLiteral("ch"));
    QTest::keyClick(FListe->Edit(), Qt::Key_Return);
    EXPECT_FALSE(FListe->EstDeroule());
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("02"));
    EXPECT_EQ(FEvenements.mid(2), (QStringList{"change", "selection"}));
    // "(aucun)" validated clears the choice: OnChange, then OnSelection.
    FEvenements.clear();
    QTest::keyClick(FListe->Edit(), Qt::Key_F4);
    ASSERT_TRUE(FListe->EstDeroule());
    EXPECT_EQ(FListe->ElementPointe(), 1);
    QTest::keyClick(FListe->Edit(), Qt::Key_Up);
    EXPECT_EQ(FListe->ElementPointe(), 0);
    QTest::keyClick(FListe->Edit(), Qt::Key_Up);
    EXPECT_EQ(FListe->ElementPointe(), -1);
    QTest::keyClick(FListe->Edit(), Qt::Key_Return);
    EXPECT_EQ(FListe->IndexElement(), -1);
    EXPECT_EQ(FEvenements, (QStringList{"change", "selection"}));
    // The row already chosen only rewrites the box.
    FListe->SetValeur(QStringLiteral("CB"));
    FEvenements.clear();
    QTest::keyClick(FListe->Edit(), Qt::Key_Down);
    QTest::keyClick(FListe->Edit(), Qt::Key_Return);
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("CB"));
    EXPECT_TRUE(FEvenements.isEmpty());
    // Escape closes without a choice.
    QTest::keyClick(FListe->Edit(), Qt::Key_Down);
    QTest::keyClick(FListe->Edit(), Qt::Key_Down);
    QTest::keyClick(FListe->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(FListe->EstDeroule());
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("CB"));
}

// What is typed in a drop-down is read as a person means it, case and
// accents aside: the list shows the rows that hold it, Enter takes only the
// row it names (its code, its label, or the only row found) and otherwise
// leaves the list open on what was typed; Down, from there or from the
// closed box, goes to the first row found, never back to the whole list.
TEST_F(ListeDeroulante, LeTexteTapeSansAccentNiCasseNommeEtFiltre)
{
    auto* moyens = new TZov_ListeDeroulante(FFenetre.Vue());
    moyens->move(20, 220);
    moyens->SetAvecCode(false);
    moyens->Ajouter(QStringLiteral("CHQ"), QStringLiteral("Chèque"), 1);
    moyens->Ajouter(QStringLiteral("CHQCAD"), QStringLiteral("Chèques cadeaux"), 2);
    moyens->Ajouter(QStringLiteral("CB"), QStringLiteral("CB"), 3);
    moyens->Ajouter(QStringLiteral("CBANC"), QStringLiteral("Carte bancaire"), 4);
    moyens->show();
    const struct {
        const char* Tape;
        QStringList Montres; // the labels the open list shows
        const char* Entree; // what Enter takes; empty: nothing, the list stays open
        const char* Bas;    // what Down then Enter take: the first row found, or the one after the named one
    } cas[] = {
        {"Cheque", {"Chèque", "Chèques cadeaux"}, "CHQ", "CHQCAD"},
        {"CHÈQUE", {"Chèque", "Chèques cadeaux"}, "CHQ", "CHQCAD"},
        {"cheques", {"Chèques cadeaux"}, "CHQCAD", "CHQCAD"},
        {"che", {"Chèque", "Chèques cadeaux"}, "", "CHQ"},
        {"cb", {"CB", "Carte bancaire"}, "CB", "CBANC"},
        {"ca", {"Chèques cadeaux", "Carte bancaire"}, "", "CHQCAD"},
        {"carte bancaire", {"Carte bancaire"}, "CBANC", "CBANC"},
        {"xyz", {}, "", ""}, // Down takes the empty entry, the only row
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Tape);
        for (const bool parBas : {false, true}) {
            moyens->SetValeur(QString());
            moyens->Edit()->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(moyens->Edit()->hasFocus());
            Taper(moyens->Edit(), QString::fromUtf8(c.Tape));
            ASSERT_TRUE(moyens->EstDeroule());
            QStringList montres;
            for (int l = 0; l < moyens->Liste()->NbLignes(); ++l)
                if (const int e = moyens->Liste()->ElementDeLigne(l); e >= 0)
                    montres << moyens->Element(e).Libelle;
            EXPECT_EQ(montres, c.Montres);
            if (parBas) {
                // Closed without a choice, the box keeps the text; Down opens on it.
                QTest::keyClick(moyens->Edit(), Qt::Key_Escape);
                ASSERT_FALSE(moyens->EstDeroule());
                QTest::keyClick(moyens->Edit(), Qt::Key_Down);
                ASSERT_TRUE(moyens->EstDeroule());
                QStringList apres;
                for (int l = 0; l < moyens->Liste()->NbLignes(); ++l)
                    if (const int e = moyens->Liste()->ElementDeLigne(l); e >= 0)
                        apres << moyens->Element(e).Libelle;
                EXPECT_EQ(apres, c.Montres) << "Bas montre ce qui est tapé";
                QTest::keyClick(moyens->Edit(), Qt::Key_Down);
            }
            QTest::keyClick(moyens->Edit(), Qt::Key_Return);
            const char* attendu = parBas ? c.Bas : c.Entree;
            EXPECT_EQ(moyens->Valeur(), QString::fromUtf8(attendu)) << (parBas ? "Bas puis Entrée" : "Entrée");
            EXPECT_EQ(moyens->EstDeroule(), !parBas && *attendu == 0) << (parBas ? "Bas puis Entrée" : "Entrée");
            moyens->Enrouler();
        }
    }
}

TEST_F(ListeDeroulante, ToucheAvantPuisValider)
{
    QList<int> vues;
    int valide = 0;
    FListe->OnValider = [&](QObject*) { ++valide; };
    FListe->OnToucheAvant = [&](QObject*, int& touche, Qt::KeyboardModifiers) {
        vues << touche;
        if (touche == Qt::Key_Tab)
            touche = 0;
    };
    Entrer();
    QTest::keyClick(FListe->Edit(), Qt::Key_Tab);
    EXPECT_TRUE(FListe->Edit()->hasFocus()) << "the screen swallowed Tab";
    QTest::keyClick(FListe->Edit(), Qt::Key_Return);
    EXPECT_EQ(vues, (QList<int>{Qt::Key_Tab, Qt::Key_Return}));
    EXPECT_EQ(valide, 1);
    EXPECT_FALSE(FListe->Edit()->hasFocus()) << "Enter passes to the next field";
}

TEST_F(ListeDeroulante, ClicOuvreEtFerme)
{
    QTest::mouseClick(FListe, Qt::LeftButton, Qt::NoModifier, FListe->RectBouton().center());
    ASSERT_TRUE(FListe->EstDeroule());
    EXPECT_TRUE(FListe->Edit()->hasFocus());
    // A click in a box that only shows a choice opens as a button does.
    FListe->Enrouler();
    QTest::mouseClick(FListe->Edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(FListe->EstDeroule());
    FListe->Enrouler();
}

TEST_F(ListeDeroulante, ModeRecherche)
{
    int recherches = 0;
    FListe->SetOnRechercher([&](QObject*) { ++recherches; });
    FListe->SetValeur(QStringLiteral("02"));
    EXPECT_TRUE(FListe->Edit()->isReadOnly());
    Entrer();
    QTest::keyClick(FListe->Edit(), Qt::Key_Down);
    EXPECT_EQ(recherches, 1);
    QTest::keyClick(FListe->Edit(), Qt::Key_Delete);
    EXPECT_EQ(FListe->Valeur(), QString());
    EXPECT_EQ(FEvenements, (QStringList{"change", "selection"}));
    QTest::keyClick(FListe->Edit(), Qt::Key_Delete);
    EXPECT_EQ(FEvenements.size(), 2);
}

// A letter typed on a search box (a vehicle's customer) is not lost: it
// opens the search, whose own field receives it, as the person goes on
// typing there.
TEST_F(ListeDeroulante, UneLettreTapeeOuvreLaRechercheEtSyEcrit)
{
    QString tape;
    int recherches = 0;
    FListe->SetOnRechercher([&](QObject*) {
        ++recherches;
        QDialog d(FListe->window());
        auto* recherche = new QLineEdit(&d);
        d.show();
        QApplication::setActiveWindow(&d);
        recherche->setFocus(Qt::OtherFocusReason);
        Attendre([&] { return !recherche->text().isEmpty(); }, 5000);
        tape = recherche->text();
    });
    Entrer();
    QTest::keyClick(FListe->Edit(), Qt::Key_M, Qt::NoModifier);
    EXPECT_EQ(recherches, 1);
    EXPECT_EQ(tape, QStringLiteral("m"));
    // Back in the box, nothing typed there.
    EXPECT_EQ(Boite(), QString());
}

TEST_F(ListeDeroulante, ModePropositions)
{
    QStringList demandes;
    QList<TxCodeLibelle> choisies;
    FListe->SetOnRechercher([](QObject*) {});
    FListe->SetOnProposer([&](QObject*, const QString& t) {
        demandes << t;
        if (t.startsWith(u'x'))
            throw std::runtime_error("panne");
        return QVector<TxCodeLibelle>{{QStringLiteral("V1"), QStringLiteral("Virement SEPA"), 11, {}},
                                      {QStringLiteral("V2"), QStringLiteral("Virement"), 12, {}}};
    });
    bool remplir = true;
    FListe->OnProposition = [&](QObject*, const TxCodeLibelle& e) {
        choisies << e;
        if (remplir) {
            FListe->Ajouter(e.Code, e.Libelle, e.Donnee);
            FListe->ChoisirDonnee(e.Donnee);
        }
    };
    EXPECT_TRUE(FListe->Tapable());
    FListe->SetValeur(QStringLiteral("01"));
    Entrer();
    Taper(FListe->Edit(), QStringLiteral("vir"));
    EXPECT_EQ(demandes, (QStringList{"v", "vi", "vir"}));
    ASSERT_TRUE(FListe->EstDeroule());
    QTest::keyClick(FListe->Edit(), Qt::Key_Down);
    QTest::keyClick(FListe->Edit(), Qt::Key_Return);
    EXPECT_TRUE(choisies.isEmpty()) << "handed over after the key";
    QTest::qWait(1);
    ASSERT_EQ(choisies.size(), 1);
    EXPECT_EQ(choisies[0].Code, QStringLiteral("V2"));
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("V2"));

    // A handler that sets no value leaves the previous choice (the proposal
    // named by its code, so that Enter takes it).
    remplir = false;
    FListe->Edit()->selectAll();
    Taper(FListe->Edit(), QStringLiteral("v1"));
    QTest::keyClick(FListe->Edit(), Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("V2"));
    EXPECT_EQ(Boite(), QStringLiteral("V2 - Virement"));

    // A failing search: no proposal, the list closes.
    FListe->Edit()->selectAll();
    Taper(FListe->Edit(), QStringLiteral("x"));
    EXPECT_FALSE(FListe->EstDeroule());
    EXPECT_TRUE(FListe->Propositions().isEmpty());
}

// Enter takes a proposal only when the text names it (its exact code, the
// only one) or the person pointed it; otherwise the search opens on what was
// typed, never the first proposal taken unseen.
TEST_F(ListeDeroulante, EntreeNePrendQueLaPropositionNommee)
{
    int recherches = 0;
    QStringList choisies;
    FListe->SetOnRechercher([&](QObject*) { ++recherches; });
    FListe->SetOnProposer([](QObject*, const QString& t) {
        QVector<TxCodeLibelle> r;
        for (const auto& [code, nom] : {std::pair{"LEROUX-M", "Leroux Marie"}, std::pair{"LEROUX-T", "Leroux Thomas"},
                                         std::pair{"MARTIN", "Martin Paul"}})
            if (QString::fromLatin1(code).contains(t, Qt::CaseInsensitive) || QString::fromLatin1(nom).contains(t, Qt::CaseInsensitive))
                r.push_back({QString::fromLatin1(code), QString::fromLatin1(nom), 0, {}});
        return r;
    });
    FListe->OnProposition = [&](QObject*, const TxCodeLibelle& e) { choisies << e.Code; };
    const struct {
        const char* Tape;
        bool Bas; // Down before Enter
        const char* Prise; // nullptr: the search opens
    } cas[] = {
        {"leroux", false, nullptr}, {"leroux-t", false, "LEROUX-T"}, {"martin", false, "MARTIN"}, {"leroux", true, "LEROUX-T"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.Tape) + (c.Bas ? " + Bas" : ""));
        recherches = 0;
        choisies.clear();
        Entrer();
        FListe->Edit()->selectAll();
        Taper(FListe->Edit(), QString::fromLatin1(c.Tape));
        ASSERT_TRUE(FListe->EstDeroule());
        if (c.Bas)
            QTest::keyClick(FListe->Edit(), Qt::Key_Down);
        QTest::keyClick(FListe->Edit(), Qt::Key_Return);
        QTest::qWait(1);
        EXPECT_EQ(choisies, c.Prise ? QStringList{QString::fromLatin1(c.Prise)} : QStringList());
        EXPECT_EQ(recherches, c.Prise ? 0 : 1);
    }
}

TEST_F(ListeDeroulante, SaisieCorrecte)
{
    FListe->SetObligatoire(true);
    EXPECT_FALSE(FListe->SaisieCorrecte());
    EXPECT_EQ(FListe->Message(), QStringLiteral("Ce champ est obligatoire"));
    FListe->SetObligatoire(false);
    Entrer();
    Taper(FListe->Edit(), QStringLiteral("zz"));
    EXPECT_FALSE(FListe->SaisieCorrecte());
    EXPECT_EQ(FListe->Message(), QStringLiteral("Valeur absente de la liste"));
    FListe->SetModifiable(true);
    EXPECT_TRUE(FListe->SaisieCorrecte());
    EXPECT_EQ(FListe->Valeur(), QStringLiteral("zz"));
    EXPECT_EQ(FListe->TexteRecherche(), QStringLiteral("zz"));
}

TEST_F(ListeDeroulante, BoutonsPeints)
{
    FListe->SetOnGerer([](QObject*) {});
    const QImage image = Capture(FListe);
    const QRect gerer = FListe->RectGerer();
    const QRect bouton = FListe->RectBouton();
    EXPECT_EQ(bouton.width(), 29);
    EXPECT_EQ(gerer.left() + gerer.width(), bouton.left());
    // The editor ends before the manage button.
    EXPECT_LE(FListe->Edit()->geometry().right(), gerer.left());
    // Some pixel of each glyph near the faint text colour (anti-aliased
    // strokes of 12 px glyphs).
    auto glyphe = [&](const QRect& r) {
        int meilleur = 255 * 3;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const TColor c = Pixel(image, x, y);
                const TColor t = Couleurs().TexteFaible;
                meilleur = std::min(meilleur, std::abs(Rouge(c) - Rouge(t)) + std::abs(Vert(c) - Vert(t)) + std::abs(Bleu(c) - Bleu(t)));
            }
        return meilleur;
    };
    EXPECT_LT(glyphe(bouton), 70);
    EXPECT_LT(glyphe(gerer), 70);
    EXPECT_GT(glyphe(QRect(gerer.left() - 40, gerer.top() + 4, 10, 10)), 300) << "no glyph over the editor";
}

} // namespace
