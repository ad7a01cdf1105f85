// The dossier's towns: the record form typed into as a user would (country
// of the company, duplicates, pairs the towns file already knows, titles)
// and the list showing what the form saved.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Villes.h"
#include "ui/lists/Grille.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Starts each test on an embedded base with two countries, a company in France, a two-town file
// and an administrator's session. FEtat is declared before FFenetre, so the interface state is set
// before a window is made and put back after the window has gone.
class Villes : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    QTemporaryDir FDossier;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // The label texts of the modal boxes opened so far, one entry per box, with its labels joined
    // by "|". Enregistrer's expectation prints them, so a refusal shown in a box can be read in
    // the failure.
    QStringList FBoites;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        // FEtat's constructor has just set 0 here, and its destructor sets 0 again, so the 96
        // lasts for this test alone.
        ForcerPixelsParPouce(96);
        // Two lines on purpose: the explanations checked below say "2 villes", and NANCY under
        // 54000 is the pair the duplicate test runs into.
        FichierVilles("54000;NANCY;FR\n54500;VANDOEUVRE LES NANCY;FR\n");
        // The countries are matched on CODE, so the statements work whether the base already holds
        // FR and BE or not. The company's FR is what a new town record is expected to propose.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('BE', 'Belgique') MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GC', 'Garage du Centre', 'FR')"));
        });
        TxReferences::Vider();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Answers mrOk for a modal box without showing it, so a test never waits for a person. The
        // lambda holds this, hence its removal in TearDown.
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrOk;
        };
        DernierEnregistrement() = {};
    }
    // The window goes first, while the session, the hooks and the base its view may use are still
    // there. The hooks go next, because they hold references to the fixture or to a test's own
    // variables.
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurFermerVue = nullptr;
        Session().Fermer();
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Replaces the whole file, then gives its path to TxVilles once it is closed and its content
    // is on disk. It returns void because ASSERT_TRUE needs that.
    void FichierVilles(const QByteArray& contenu)
    {
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
    }
    // Shows the form before opening the record; an empty key opens a new one. The window owns the
    // view, so the pointer holds until FFenetre is replaced or reset, by a second call for
    // instance.
    TxVueFicheVille* Fiche(const QString& cle = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(760, 420);
        auto* f = new TxVueFicheVille;
        f->SetCle(QStringLiteral("PARAM.VILLES.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Selects and deletes the old text by key before typing, so a field can be filled twice in one
    // test: 54035 then 54000 gives 54000, not the two joined. Taper carries accented letters too.
    void Saisir(TZov_Champ* champ, const QString& texte)
    {
        champ->Focaliser();
        champ->Edit()->selectAll();
        QTest::keyClick(champ->Edit(), Qt::Key_Delete);
        Taper(champ->Edit(), texte);
    }
};

TEST_F(Villes, NouvelleEnregistreeEtTitres)
{
    TxVueFicheVille* f = Fiche();
    EXPECT_EQ(f->LsPays()->Valeur(), QStringLiteral("FR")); // the company's country
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouvelle ville"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("France"));
    // What ships, never the whole postcode base.
    EXPECT_EQ(f->EtiInfo()->Texte(), QStringLiteral("Une ville personnalisée de ce dossier. Les 2 villes livrées avec le logiciel se "
                                                     "proposent d'elles-mêmes à la saisie et ne figurent pas dans cette liste."));
    // The spaces and the small letters are typed on purpose: the row must read back as 54035, and
    // the titles and the field must show NANCY CEDEX.
    Saisir(f->ChCodePostal(), QStringLiteral(" 54035 "));
    Saisir(f->ChVille(), QStringLiteral("nancy cedex"));
    EXPECT_TRUE(f->Modifiee());
    EXPECT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(f->Ville().Existant());
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("54035  NANCY CEDEX"));
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("54035 NANCY CEDEX"));
    EXPECT_EQ(f->ChVille()->Texte(), QStringLiteral("NANCY CEDEX"));
    EXPECT_FALSE(f->Modifiee());
    // SetUp empties this record of the last save, so the key found here comes from this test's
    // form.
    EXPECT_EQ(DernierEnregistrement().CleEnreg, QString::number(f->Ville().Id));
    const TxVilleDossier lue = TxVilles::LireVille(f->Ville().Id);
    EXPECT_EQ(lue.CodePostal, QStringLiteral("54035"));
    EXPECT_EQ(lue.Pays, QStringLiteral("FR"));

    // The same row saved again unchanged is no duplicate of itself.
    f->MarquerModifiee();
    EXPECT_TRUE(f->Enregistrer());
}

TEST_F(Villes, DoublonEtFichier)
{
    TxVilleDossier v;
    v.Pays = QStringLiteral("FR");
    v.CodePostal = QStringLiteral("54035");
    v.Ville = QStringLiteral("NANCY CEDEX");
    // Saved without the form, so the form meets a town that is already in the table.
    TxVilles::EnregistrerVille(v);

    TxVueFicheVille* f = Fiche();
    Saisir(f->ChCodePostal(), QStringLiteral("54035"));
    // Differs from the saved row in letter case only, which must still count as the same town.
    Saisir(f->ChVille(), QStringLiteral("Nancy Cedex"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChVille()->Message(), QStringLiteral("Cette ville est déjà dans la liste"));
    EXPECT_TRUE(f->Modifiee());

    // This pair is in the towns file and not in the table, hence another message; the count stays
    // at the one row saved above.
    Saisir(f->ChCodePostal(), QStringLiteral("54000"));
    Saisir(f->ChVille(), QStringLiteral("nancy"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChVille()->Message(), QStringLiteral("Déjà livrée avec le logiciel"));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VILLES"), {}, -1), 1);

    // Nothing but the country changes. The file knows 54000 NANCY for FR, so the same pair is
    // accepted for BE.
    ASSERT_TRUE(f->LsPays()->ChoisirCode(QStringLiteral("BE")));
    EXPECT_TRUE(f->Enregistrer());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VILLES WHERE PAYS = 'BE'"), {}, -1), 1);
}

TEST_F(Villes, SansFichierExplicationCourte)
{
    // A path to a file that does not exist: both screens must then drop the sentence that counts
    // the shipped towns.
    TxVilles::DefinirCheminFichier(FDossier.filePath(QStringLiteral("absent.txt")));
    TxVueFicheVille* f = Fiche();
    EXPECT_EQ(f->EtiInfo()->Texte(),
              QStringLiteral("Une ville personnalisée de ce dossier : elle se propose à la saisie du code postal et de la ville."));
    // Replacing the window destroys the form with it, so f is not to be used from here on.
    FFenetre = std::make_unique<TxFenetreEssai>(900, 500);
    auto* liste = new TxVueVilles;
    FFenetre->Montrer(liste);
    EXPECT_EQ(liste->EtiInfo()->Texte(), QStringLiteral("Cette liste ne porte que les villes personnalisées de ce dossier : "
                                                         "elles se proposent à la saisie du code postal et de la ville."));
}

TEST_F(Villes, ListeMontreLaVilleEnregistreeEtLaRouvre)
{
    InstallerEcransVilles();
    TxVilleDossier v;
    v.Pays = QStringLiteral("FR");
    v.CodePostal = QStringLiteral("54035");
    v.Ville = QStringLiteral("NANCY CEDEX");
    TxVilles::EnregistrerVille(v);

    FFenetre = std::make_unique<TxFenetreEssai>(900, 500);
    auto* liste = new TxVueVilles;
    liste->SetCle(QStringLiteral("PARAM.VILLES"));
    FFenetre->Montrer(liste);
    liste->Activer();
    // The row may arrive after Activer has returned, so the test waits for it before reading
    // values.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 1; }));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("VILLE")), QStringLiteral("NANCY CEDEX"));
    EXPECT_EQ(liste->Source()->Valeur(0, QStringLiteral("NOM_PAYS")), QStringLiteral("France"));
    EXPECT_TRUE(liste->EtiInfo()->Texte().contains(QStringLiteral("Le logiciel livre 2 villes avec leur code postal")))
        << liste->EtiInfo()->Texte().toStdString();
    EXPECT_FALSE(liste->EtiInfo()->Texte().contains(QStringLiteral("La Poste")));
    QStringList ouvertes;
    // Stands in for the opening of the form and notes what was asked. For a town of Id 7 the entry
    // reads "PARAM.VILLES.FICHE|7|PARAM.VILLES".
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString& droit) {
        ouvertes << vue + u'|' + cle + u'|' + droit;
    };
    liste->OuvrirLigne(0);
    EXPECT_EQ(ouvertes, QStringList{QStringLiteral("PARAM.VILLES.FICHE|%1|PARAM.VILLES").arg(v.Id)});
    EXPECT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("PARAM.VILLES.FICHE")));
}

} // namespace
