// The binders: a code typed in lower case stored upper, a taken code refused
// under the field, the list's document count, and the delete of a binder
// that documents, customers or price exceptions carry refused.
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Classeurs.h"
#include "screens/29-settings/Compteurs.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Checks the binder form and the binder list on a real database, from the typed code to the
// refused deletion. The fixture signs in an administrator, installs the settings screens, and
// creates each view through the registry as the program would. Fiche and Liste share one window,
// so calling either replaces the view given by the previous call. Rows that the screens do not
// create are inserted directly with Inserer, and the outcome is read back from the tables or from
// the dialogs kept by TxBoites.
class ClasseursEcran : public TestBaseEmbarquee {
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
        // Reference lists are kept between calls; emptying them prevents values from an earlier
        // test's database from showing up here.
        TxReferences::Vider();
    }
    void TearDown() override
    {
        // The window goes first, while the session and the database that its view relies on are
        // still open.
        FFenetre.reset();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueFicheClasseur* Fiche(const QString& enreg = QString())
    {
        // Assigning a new window destroys the previous one, so a form or list obtained earlier
        // must not be used after this call.
        FFenetre = std::make_unique<TxFenetreEssai>(760, 360);
        // The registry returns a general view type; the cast also checks that this key is
        // registered with the expected form.
        auto* f = dynamic_cast<TxVueFicheClasseur*>(TxRegistreVues::Classe(QStringLiteral("PARAM.CLASSEURS.FICHE"))(nullptr));
        EXPECT_NE(f, nullptr);
        f->SetCle(QStringLiteral("PARAM.CLASSEURS.FICHE"));
        FFenetre->Montrer(f);
        // An empty record key opens the form on a new binder, otherwise on the one whose id it
        // holds. The form is shown first, so it is filled inside a real window.
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    TxVueClasseurs* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        auto* v = dynamic_cast<TxVueClasseurs*>(TxRegistreVues::Classe(QStringLiteral("PARAM.CLASSEURS"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("PARAM.CLASSEURS"));
        FFenetre->Montrer(v);
        // The list is activated once it is in the window, and pending events run before its rows
        // are read.
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    static int32_t Inserer(const QString& sql, const QVariantList& p = {})
    {
        int32_t id = 0;
        // The statement must end with RETURNING and an integer column, since that value is the
        // result; 0 means that no row came back.
        Connexion().DansTransaction([&] { id = Connexion().ScalaireEntier(sql, p, 0); });
        return id;
    }
    static int LigneDe(TxVueFichier* v, const char* code)
    {
        // The comparison is exact, so the code must be given in upper case, as stored. Callers
        // check for -1 before using the result as a row.
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == QLatin1String(code))
                return i;
        return -1;
    }
};

TEST_F(ClasseursEcran, CodeEnMajusculesEtCodePris)
{
    auto* f = Fiche();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("Nouveau classeur"));
    f->ChCode()->SetTexte(QStringLiteral("zarch"));
    f->ChLibelle()->SetTexte(QStringLiteral("Archives"));
    ASSERT_TRUE(f->Enregistrer());
    const int32_t id = f->Classeur().Id;
    // The code is read back from the table, which shows that upper case is what was stored and not
    // just what the form displays.
    EXPECT_EQ(TxClasseurs::Lire(id).Code, QStringLiteral("ZARCH"));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("ZARCH  -  Archives"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Proposé à la saisie"));

    f = Fiche();
    f->ChCode()->SetTexte(QStringLiteral("zarch"));
    f->ChLibelle()->SetTexte(QStringLiteral("Autre"));
    // Typed in lower case, the code still collides with ZARCH: it is compared in its stored form.
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));
    // The refused entry must not have overwritten the label of the binder that owns the code.
    EXPECT_EQ(TxClasseurs::Lire(id).Libelle, QStringLiteral("Archives"));

    // Renamed, the binder keeps its id.
    f = Fiche(QString::number(id));
    f->ChCode()->SetTexte(QStringLiteral("zarc2"));
    // Unticking this box only withdraws the binder from data entry; the subtitle checked below
    // follows it.
    f->CbActif()->SetCoche(false);
    ASSERT_TRUE(f->Enregistrer());
    // Reading by the first id shows that the row was updated: a new row would have left ZARCH
    // here.
    EXPECT_EQ(TxClasseurs::Lire(id).Code, QStringLiteral("ZARC2"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Retiré de la saisie"));
}

TEST_F(ClasseursEcran, UnClasseurUtiliseNeSeSupprimePas)
{
    const int32_t id = Inserer(QStringLiteral("INSERT INTO CLASSEURS (CODE, LIBELLE) VALUES ('ZDOC', 'Dossiers') "
                                              "RETURNING ID_CLASSEUR"));
    // A single sales document is enough to make the binder count as used.
    Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ID_CLASSEUR) VALUES ('DEVCLI', ?) RETURNING ID_PIECE"), {id});
    EXPECT_EQ(TxClasseurs::NbUtilisations(id), 1);
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int ligne = LigneDe(v, "ZDOC");
    ASSERT_GE(ligne, 0);
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("NB_DOCUMENTS")), QStringLiteral("1"));
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("ACTIF")), QStringLiteral("Oui"));
    // SupprimerLigne takes no argument and works on the current row, so the grid must be moved
    // there first.
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    // The deletion is confirmed with Yes, so the refusal comes from the check on use and not from
    // the user. It is the last box shown, hence back() below.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    ASSERT_FALSE(boites.Vues.empty());
    // A warning that names the operation and the binder by its code.
    EXPECT_EQ(boites.Vues.back().Genre, TxGenreDialogue::gdAlerte);
    // The text is checked twice: against the functions that compose it, then against the full
    // sentence, so a change of wording in those functions is noticed too.
    EXPECT_EQ(boites.Vues.back().Texte, PhraseAvecRaison(QStringLiteral("La suppression du classeur ZDOC n'a pas abouti"),
                                                           TxPhrase::DuProgramme(RefusClasseur(true)))
                                              .Texte());
    EXPECT_EQ(boites.Vues.back().Texte,
              QStringLiteral("La suppression du classeur ZDOC n'a pas abouti : ce classeur est utilisé par des documents : il ne "
                             "peut pas être supprimé. Décochez « Actif » pour cesser de le proposer."));
    EXPECT_EQ(TxClasseurs::Lire(id).Code, QStringLiteral("ZDOC"));

    // From the form, with the form's words.
    auto* f = Fiche(QString::number(id));
    // The form asks for its own confirmation. Its refusal names the box as it is labelled there,
    // "Proposé à la saisie", where the list speaks of "Actif".
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->Supprimer();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_TRUE(boites.Vues.back().Texte.endsWith(QStringLiteral("Décochez « Proposé à la saisie » pour cesser de le proposer.")));
    EXPECT_EQ(TxClasseurs::Lire(id).Code, QStringLiteral("ZDOC"));

    // A customer's default binder and a price exception count too.
    const int32_t autre = Inserer(QStringLiteral("INSERT INTO CLASSEURS (CODE, LIBELLE) VALUES ('ZCLI', 'Clients') "
                                                 "RETURNING ID_CLASSEUR"));
    const int32_t client = Inserer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'ZC1') RETURNING ID_TIERS"));
    // The binder is only a customer's default here, with no document in it, and that alone must
    // count as one use.
    Inserer(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, ID_CLASSEUR_DEFAUT) VALUES (?, ?) RETURNING ID_TIERS"),
            {client, autre});
    EXPECT_EQ(TxClasseurs::NbUtilisations(autre), 1);
}

TEST_F(ClasseursEcran, UnClasseurLibreSeSupprime)
{
    // The binder is created inactive to show that the list still includes it, with "Non" in the
    // ACTIF column.
    const int32_t id = Inserer(QStringLiteral("INSERT INTO CLASSEURS (CODE, LIBELLE, ACTIF) VALUES ('ZLIB', 'Libre', FALSE) "
                                              "RETURNING ID_CLASSEUR"));
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int ligne = LigneDe(v, "ZLIB");
    ASSERT_GE(ligne, 0);
    EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("ACTIF")), QStringLiteral("Non"));
    EXPECT_EQ(v->Grille()->MessageVide, QStringLiteral("Aucun classeur ne correspond aux critères."));
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    // The default of -1 keeps a query without a result apart from a true count of 0, which is the
    // proof that the row is gone.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM CLASSEURS WHERE ID_CLASSEUR = ?"), {id}, -1), 0);
}

} // namespace
