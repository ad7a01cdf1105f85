// The carrier rate grids' form: lower ends and advice as slices are typed,
// repeated bounds flagged and asked once, slices kept sorted, values brought
// back within bounds, the slice limit, and a complementary grid that would
// lead back to its own grid refused.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/GrillesTransport.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the real rate grid form against an embedded test database, so what is typed, what is
// shown and what is stored are checked together. Setting up opens an administrator session and
// installs the settings screens, which must come before a form is looked up in the registry by its
// key. Fiche creates, shows and opens a form, Nouvelle fills in the head of a new grid on top of
// it, and Tranche adds a row and types its bound. They share one window, so opening a second form
// in a test destroys the window of the first.
class GrillesEcran : public TestBaseEmbarquee {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
        TxReferences::Vider();
    }
    void TearDown() override
    {
        // The window goes first, while the session and the database its form works with are still
        // open.
        FFenetre.reset();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    static void Ecrire(const QString& sql)
    {
        // The transaction is over when this returns, so the rows are in place before a form or a
        // list is opened on them.
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    TxVueFicheGrilleTransport* Fiche(const QString& code)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(800, 660);
        // The registry gives a creator for the key, called here without a parent; the cast then
        // opens the way to the form's own columns and fields.
        auto* f = dynamic_cast<TxVueFicheGrilleTransport*>(
            TxRegistreVues::Classe(QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"))(nullptr));
        EXPECT_NE(f, nullptr);
        f->SetCle(QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"));
        FFenetre->Montrer(f);
        // An empty code opens a new grid, any other the stored grid of that code. Pending events
        // are run afterwards, so the tests start from a settled form.
        f->Ouvrir(code);
        QCoreApplication::processEvents();
        return f;
    }
    // A new grid on that criterion, code and label typed.
    TxVueFicheGrilleTransport* Nouvelle(const char* critere, const char* code)
    {
        auto* f = Fiche(QString());
        f->ChCode()->SetTexte(QString::fromLatin1(code));
        f->ChLibelle()->SetTexte(QStringLiteral("Grille d'essai"));
        f->LsCalcul()->ChoisirCode(QString::fromLatin1(critere));
        // The handler is called by hand, with the list as sender, so that the form reacts to the
        // criterion as it would to a user's choice.
        f->LsCalcul()->OnSelection(f->LsCalcul());
        return f;
    }
    static bool Tranche(TxVueFicheGrilleTransport* f, const QString& borne, QString* message = nullptr)
    {
        // The new row is taken to be the last one, hence the index NbLignes() - 1 below. The
        // message is handed back even when the bound is accepted, since a corrected value is
        // accepted with a message.
        EXPECT_TRUE(f->NouvelleLigne());
        QString m;
        const bool ok = f->EcrireCellule(f->Tableau()->NbLignes() - 1, f->ColBorne(), borne, m);
        if (message)
            *message = m;
        return ok;
    }
};

TEST_F(GrillesEcran, BornesBassesEtConseil)
{
    auto* f = Nouvelle("POIDS", "ZPOIDS");
    EXPECT_EQ(f->LsCalcul()->Message(), QStringLiteral("Il commande tout le reste"));
    EXPECT_EQ(f->EtiAide()->Texte(), QStringLiteral("Une grille sans tranche ne facture aucun port. Ajoutez-en une."));
    ASSERT_TRUE(Tranche(f, QStringLiteral("10")));
    ASSERT_TRUE(Tranche(f, QStringLiteral("30")));
    // A slice starts where the one before it ends: with bounds 10 and 30, the first has no lower
    // end and the second starts at 10,000.
    EXPECT_EQ(f->LireCellule(0, f->ColBas()), QString());
    EXPECT_EQ(f->LireCellule(1, f->ColBas()), QStringLiteral("10,000"));
    // As long as no slice is without limit, the advice names the highest bound, above which
    // nothing is charged.
    EXPECT_TRUE(f->EtiAide()->Texte().contains(QStringLiteral("Au-delà de 30,000, aucun port n'est calculé")))
        << f->EtiAide()->Texte().toStdString();
    // The criterion gives the bounds their meaning, so it can no longer be changed once slices are
    // typed.
    EXPECT_TRUE(f->LsCalcul()->LectureSeule());
    EXPECT_EQ(f->LsCalcul()->Message(), QStringLiteral("Figé : des tranches sont saisies"));
    // A negative column index means that the column is absent for this criterion: a grid by weight
    // has the complementary grid but no percentage.
    EXPECT_GE(f->ColComp(), 0);
    EXPECT_LT(f->ColPct(), 0);
    // 9999999 is the bound that stands for no limit: it is shown in words and the advice stops
    // warning about an uncovered range.
    ASSERT_TRUE(Tranche(f, QStringLiteral("9999999")));
    EXPECT_EQ(f->LireCellule(2, f->ColBorne()), QStringLiteral("Sans limite"));
    EXPECT_EQ(f->EtiAide()->Texte(), QStringLiteral("3 tranches. La dernière couvre tout le reste."));
    TxBoites boites;
    ASSERT_TRUE(f->Enregistrer());
    // The three bounds differ, so saving has nothing to ask.
    EXPECT_TRUE(boites.Vues.empty());
    EXPECT_EQ(TxGrillesTransport::Lire(QStringLiteral("ZPOIDS")).Lignes.size(), 3);
}

TEST_F(GrillesEcran, BorneRepeteeDemandeeUneFois)
{
    auto* f = Nouvelle("COLIS", "ZCOLIS");
    ASSERT_TRUE(Tranche(f, QStringLiteral("10")));
    ASSERT_TRUE(Tranche(f, QStringLiteral("10")));
    ASSERT_TRUE(Tranche(f, QStringLiteral("9999999")));
    // The second slice would run from 10 to 10, so no quantity can fall in it.
    EXPECT_EQ(f->LireCellule(1, f->ColBas()), QStringLiteral("ne s'applique jamais"));
    TColor texte = clNone;
    // The colour starts at clNone, so the test fails if the handler leaves row 1 untouched.
    f->Tableau()->OnCouleurLigne(f->Tableau(), 1, texte);
    EXPECT_EQ(texte, Couleurs().Alerte);
    EXPECT_TRUE(f->EtiAide()->Texte().contains(QStringLiteral("Deux portent la même borne")));
    TxBoites boites;
    // The answer is prepared before saving, because the question comes up during the call.
    boites.Cliquer(QStringLiteral("Oui"));
    ASSERT_TRUE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("Enregistrer quand même ?")));
    // The label is changed so that the second save has something to write; the repeated bound is
    // still there but the count of boxes stays at one.
    f->ChLibelle()->SetTexte(QStringLiteral("Encore"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(boites.Vues.size(), 1u);
}

TEST_F(GrillesEcran, TriAuChangementDeLigne)
{
    auto* f = Nouvelle("COLIS", "ZTRI");
    ASSERT_TRUE(Tranche(f, QStringLiteral("20")));
    ASSERT_TRUE(Tranche(f, QStringLiteral("5")));
    // Moving up to the row of 20.
    f->LigneChangee(0);
    EXPECT_EQ(f->LireCellule(0, f->ColBorne()), QStringLiteral("5"));
    EXPECT_EQ(f->LireCellule(1, f->ColBorne()), QStringLiteral("20"));
    // The current row follows its slice: the 20 that was moved to has gone from index 0 to index
    // 1.
    EXPECT_EQ(f->Tableau()->LigneCourante(), 1);
    // A slice without its bound is never sorted away.
    ASSERT_TRUE(f->NouvelleLigne());
    f->LigneChangee(0);
    // The row without a bound is still there, in last place behind 5 and 20.
    EXPECT_EQ(f->LireCellule(2, f->ColBorne()), QString());

    auto* p = Nouvelle("CODE_POSTAL", "ZCP");
    // Postal codes that are plain numbers sort by value, so 9 comes before 10, and 2A comes after
    // them. A plain text sort would give 10, 2A, 9.
    for (const char* cp : {"2A", "10", "9"})
        ASSERT_TRUE(Tranche(p, QString::fromLatin1(cp)));
    p->LigneChangee(1);
    EXPECT_EQ(p->LireCellule(0, p->ColBorne()) + QLatin1Char(' ') + p->LireCellule(1, p->ColBorne()) + QLatin1Char(' ')
                  + p->LireCellule(2, p->ColBorne()),
              QStringLiteral("9 10 2A"));
}

TEST_F(GrillesEcran, ValeursRamenees)
{
    auto* f = Nouvelle("MONTANT", "ZMONT");
    EXPECT_FALSE(f->LsTypeTarif()->isEnabled());
    QString m;
    // Too high a bound is not refused: 12 000 000 is brought back to the ceiling, the write
    // succeeds and the message tells the user. The spaces in it are non-breaking ones.
    ASSERT_TRUE(Tranche(f, QStringLiteral("12000000"), &m));
    EXPECT_EQ(m, QStringLiteral("Ramené à 9\u00A0999\u00A0999,99"));
    // Accepted with a message means corrected, as 150 % brought down to 100 %; refused with a
    // message means that the value is not taken. The cases are all written to row 0.
    const struct {
        int colonne;
        const char* valeur;
        bool accepte;
        const char* message;
    } cas[] = {{f->ColPct(), "150", true, "Ramené à 100 %"},
               {f->ColMontant(), "-1", false, "Un montant négatif ne se facture pas."},
               {f->ColMontant(), "abc", false, "Nombre attendu."},
               {f->ColBorne(), "0", false, "La borne doit être strictement positive."}};
    for (const auto& c : cas) {
        // Cleared so that the message of the case before cannot pass for this one.
        m.clear();
        EXPECT_EQ(f->EcrireCellule(0, c.colonne, QString::fromLatin1(c.valeur), m), c.accepte) << c.valeur;
        EXPECT_EQ(m, QString::fromUtf8(c.message)) << c.valeur;
    }
    // Just the first three characters are compared, whatever decimals follow. The refused writes
    // to other columns have left the percentage alone.
    EXPECT_EQ(f->LireCellule(0, f->ColPct()).left(3), QStringLiteral("100"));
}

TEST_F(GrillesEcran, CinqCentsTranchesAuPlus)
{
    auto* f = Nouvelle("COLIS", "ZMAX");
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(f->NouvelleLigne());
    // Rows count towards the limit even without a bound; the 501st is refused and the reason is
    // left on the table.
    EXPECT_FALSE(f->NouvelleLigne());
    EXPECT_EQ(f->Tableau()->NbLignes(), 500);
    EXPECT_EQ(f->Tableau()->MessageCourant(), QStringLiteral("Une grille ne porte pas plus de 500 tranches."));
}

TEST_F(GrillesEcran, ComplementaireQuiRevientRefusee)
{
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR, ACTIF) VALUES ('ZA', 'A', 'COLIS', TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR, ACTIF) VALUES ('ZB', 'B', 'COLIS', TRUE)"));
    // ZB already leads to ZA, so giving ZB to ZA as its complementary grid closes the loop ZA, ZB,
    // ZA.
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT, CODE_GRILLE_COMP) "
                          "VALUES ('ZB', 1, 9999999, 5, 'ZA')"));
    auto* f = Fiche(QStringLiteral("ZA"));
    ASSERT_TRUE(Tranche(f, QStringLiteral("9999999")));
    QString m;
    // The cell itself takes ZB; the loop is looked for when the grid is saved.
    ASSERT_TRUE(f->EcrireCellule(0, f->ColComp(), QStringLiteral("ZB"), m));
    TxBoites boites;
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("revient à elle-même"))) << boites.Vues[0].Texte.toStdString();
    // The refused save must leave no slice of ZA behind. The fallback of -1 keeps a missing result
    // from passing for zero.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GRILLES_TRANSPORTEUR_LIGNES WHERE CODE_GRILLE = "
                                                        "'ZA'"),
                                         {}, -1),
              0);
}

// The list: a grid a carrier uses is not deleted.
TEST_F(GrillesEcran, ListeEtRefusDeSuppression)
{
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR) VALUES ('ZUTIL', 'Utilisee', 'COLIS')"));
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR) VALUES ('ZLIB', 'Libre', 'COLIS')"));
    // ZUTIL is used here by another grid, not by a carrier; the refusal counts both kinds of use
    // together, hence its "1 transporteur ou grille".
    Ecrire(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, CODE_GRILLE_COMP) "
                          "VALUES ('ZLIB', 1, 9999999, 'ZUTIL')"));
    FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
    auto* v = dynamic_cast<TxVueGrillesTransport*>(TxRegistreVues::Classe(QStringLiteral("PARAM.GRILLES_TRANSPORT"))(nullptr));
    ASSERT_NE(v, nullptr);
    v->SetCle(QStringLiteral("PARAM.GRILLES_TRANSPORT"));
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    // The row is found by its key, as the list may hold other grids; -1 means not found.
    int ligne = -1;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->CleDeLigne(i) == QLatin1String("ZUTIL"))
            ligne = i;
    ASSERT_GE(ligne, 0);
    // The one slice inserted belongs to ZLIB and merely points to ZUTIL, which has none of its
    // own.
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("NB_TRANCHES")), QStringLiteral("0"));
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    // Each box is answered yes, so the confirmation lets the deletion go ahead and the refusal is
    // the last box seen.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_EQ(boites.Vues.back().Texte,
              QStringLiteral("La suppression de la grille de tarifs ZUTIL n'a pas abouti : 1 transporteur ou grille s'appuie sur "
                             "celle-ci : elle ne peut pas être supprimée."));
    EXPECT_TRUE(TxGrillesTransport::Existe(QStringLiteral("ZUTIL")));
}

} // namespace
