// The follow-up and record states: the combined screen and its two lists,
// a renamed state that its documents and records follow, the domain of a
// state in use, the delete refusals, and a save after another workstation's.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Etats.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the states screens: an embedded database, an administrator's session and one window
// at a time. Tests insert rows first and open a view afterwards, so that the view loads them.
class EtatsEcran : public TestBaseEmbarquee {
protected:
    // Assigning a new window destroys the previous one, so a view pointer taken before that must
    // not be used afterwards.
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        // Needed before any lookup in TxRegistreVues, since the tests create their views by key.
        // It runs before each test, so it has to bear repeated calls in one process.
        InstallerEcransParametres();
        TxReferences::Vider();
    }
    void TearDown() override
    {
        // The window goes first, in the reverse order of SetUp, so that nothing on screen outlives
        // the session and the database it works with.
        FFenetre.reset();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // Creates the view registered under the key, casts it to F, gives it its key, shows it, then
    // opens the record. An empty enreg opens a new record, which gets its id at the first save. A
    // second call replaces the window, so the caller must take the new pointer.
    template <class F>
    F* Fiche(const char* cle, const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(980, 480);
        auto* f = dynamic_cast<F*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(nullptr));
        EXPECT_NE(f, nullptr);
        f->SetCle(QString::fromLatin1(cle));
        FFenetre->Montrer(f);
        f->Ouvrir(enreg);
        // Lets events posted by the showing and the opening run before the caller checks anything.
        QCoreApplication::processEvents();
        return f;
    }
    // The statement must hand back one integer, hence the RETURNING clause in the inserts. It runs
    // in its own transaction, so the row is committed before a form reads it.
    static int32_t Inserer(const QString& sql, const QVariantList& p = {})
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] { id = Connexion().ScalaireEntier(sql, p, 0); });
        return id;
    }
    // Gives 0 when no state has this code, so the tests also use a result above 0 as proof that a
    // state still exists.
    static int32_t IdSuivi(const char* code)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ETAT_SUIVI FROM ETATS_SUIVI WHERE CODE = ?"),
                                          {QString::fromLatin1(code)}, 0);
    }
    static int Compte(const QString& sql) { return Connexion().ScalaireEntier(sql, {}, 0); }
};

TEST_F(EtatsEcran, LEcranCombineOuvreSurLeSuiviDesDevis)
{
    // RENDS_ACTIF is not given here, yet the list is expected to show "Rend actif": that is the
    // effect of a state inserted without one.
    Inserer(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE, LIBELLE) VALUES ('CLIENT', 'ZVIP', 'Client suivi') "
                           "RETURNING ID_ETAT"));
    FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
    auto* v = dynamic_cast<TxVueEtatsTous*>(TxRegistreVues::Classe(QStringLiteral("PARAM.ETATS_TOUS"))(nullptr));
    ASSERT_NE(v, nullptr);
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->TitreOnglet(), QStringLiteral("États"));
    EXPECT_EQ(v->Sections()->CleActive(), QStringLiteral("DEVIS"));
    EXPECT_EQ(v->VueActive(), v->Devis());
    EXPECT_EQ(v->Devis()->Cle(), QStringLiteral("PARAM.ETATS_SUIVI"));
    QStringList codes;
    for (int i = 0; i < v->Devis()->Source()->NbLignes(); ++i)
        codes << v->Devis()->Source()->Valeur(i, QStringLiteral("CODE"));
    // The test never inserts ACCEPTE; it comes with the data of the test database.
    EXPECT_TRUE(codes.contains(QStringLiteral("ACCEPTE")));
    // Sorted by code, not by order.
    QStringList tries = codes;
    // Comparing with a sorted copy checks the order whatever the number of states in the database.
    tries.sort();
    EXPECT_EQ(codes, tries);
    v->Sections()->Activer(QStringLiteral("AUTRES"));
    QCoreApplication::processEvents();
    EXPECT_EQ(v->VueActive(), v->Autres());
    bool vu = false;
    for (int i = 0; i < v->Autres()->Source()->NbLignes(); ++i)
        if (v->Autres()->Source()->Valeur(i, QStringLiteral("CODE")) == u"ZVIP") {
            // Without this flag a list lacking ZVIP would pass, as the two checks below would
            // never run.
            vu = true;
            EXPECT_EQ(v->Autres()->Source()->Valeur(i, QStringLiteral("DOMAINE_LIBELLE")), QStringLiteral("Client"));
            EXPECT_EQ(v->Autres()->Source()->Valeur(i, QStringLiteral("EFFET")), QStringLiteral("Rend actif"));
        }
    EXPECT_TRUE(vu);
    EXPECT_TRUE(v->PeutFermer());
}

TEST_F(EtatsEcran, UnEtatDeSuiviRenommeEmporteSesDevis)
{
    // A sales document holds the code of its state, not its id, so renaming the state has to
    // rewrite this row too.
    const int32_t devis = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, SUIVI) VALUES ('DEVCLI', 'ACCEPTE') "
                                                 "RETURNING ID_PIECE"));
    const int32_t id = IdSuivi("ACCEPTE");
    ASSERT_GT(id, 0);
    auto* f = Fiche<TxVueFicheEtatSuivi>("PARAM.ETATS_SUIVI.FICHE", QString::number(id));
    EXPECT_FALSE(f->ChCode()->LectureSeule());
    // Another state's code is taken; its own is not.
    f->ChCode()->SetTexte(QStringLiteral("REFUSE"));
    // The refusal goes to the field's message and the form stays open, so the test can type
    // another code and save again.
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));
    // Typed in lower case and expected as SIGNE below: the code is put in capitals on its way to
    // the database.
    f->ChCode()->SetTexte(QStringLiteral("signe"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT SUIVI FROM PIECES_VENTE WHERE ID_PIECE = ?"), {devis}, QString()),
              QStringLiteral("SIGNE"));
    // The one use is the quote inserted at the top, still counted after the rename.
    EXPECT_EQ(TxEtatsSuivi::NbUtilisations(id), 1);
    EXPECT_EQ(f->TitreOnglet(), QStringLiteral("SIGNE"));
    // Saved again from the same form: its version was read back.
    f->ChLibelle()->SetTexte(QStringLiteral("Signé"));
    ASSERT_TRUE(f->Enregistrer());
    // Another workstation saves meanwhile: the next save is refused.
    {
        auto autre = AutrePoste();
        autre->DansTransaction([&] {
            // This statement bypasses the form, so it raises VERSION_LIGNE itself. The form then
            // holds a version one behind the row's, and its next save is refused.
            autre->Executer(QStringLiteral("UPDATE ETATS_SUIVI SET LIBELLE = 'Ailleurs', VERSION_LIGNE = VERSION_LIGNE + 1 "
                                           "WHERE ID_ETAT_SUIVI = ?"),
                            {id});
        });
    }
    f->ChLibelle()->SetTexte(QStringLiteral("Encore"));
    // Created before the save, because it records the boxes shown from here on and gives them the
    // queued answers.
    TxBoites boites;
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    // The replace turns "cet état a été modifié" into "cet état de suivi a été modifié". The
    // earlier "l'état de suivi" does not match and stays as it is.
    EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("L'enregistrement de la fiche de l'état de suivi n'a pas abouti : "
                                                   "cet état a été modifié par un autre poste depuis son ouverture. "
                                                   "Rechargez-le avant d'enregistrer.")
                                        .replace(QStringLiteral("cet état"), QStringLiteral("cet état de suivi")));
    EXPECT_TRUE(f->Modifiee());
    // Its delete is refused, from the form with the form's words.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    // Drops the refused text first, with the Yes queued just above; the Yes queued next is for the
    // delete.
    f->Annuler();
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->Supprimer();
    ASSERT_FALSE(boites.Vues.empty());
    // Earlier boxes are in the list as well, so the last one is read. The advice names the form's
    // own check box; the list's delete says « Actif » instead.
    EXPECT_TRUE(boites.Vues.back().Texte.endsWith(QStringLiteral("Décochez « Proposé à la saisie » pour cesser de le proposer.")));
    EXPECT_GT(IdSuivi("SIGNE"), 0);
}

TEST_F(EtatsEcran, UnEtatDeFicheSonDomaineEtSonEffet)
{
    auto* f = Fiche<TxVueFicheEtat>("PARAM.ETATS.FICHE");
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("État d'un article, d'un client ou d'un fournisseur"));
    f->ChCode()->SetTexte(QStringLiteral("zbloq"));
    f->ChLibelle()->SetTexte(QStringLiteral("Bloqué"));
    f->LsEffet()->SetValeur(QStringLiteral("INACTIF"));
    ASSERT_TRUE(f->Enregistrer());
    // The save fills in the id of the new record, which NbUtilisations needs further down.
    const int32_t id = f->Etat().Id;
    ASSERT_GT(id, 0);
    // The domain was never set on the form: ARTICLE is the value a new record starts with. INACTIF
    // is stored as RENDS_ACTIF = FALSE.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ETATS WHERE CODE = 'ZBLOQ' AND RENDS_ACTIF = FALSE "
                                    "AND DOMAINE = 'ARTICLE'")),
              1);
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Article - rend inactif"));
    const int32_t article = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, ETAT) VALUES ('ZA1', 'Article', "
                                                   "'ZBLOQ') RETURNING ID_ARTICLE"));
    // In use: the domain stays.
    f->LsDomaine()->SetValeur(QStringLiteral("CLIENT"));
    {
        // In a block of its own, so that the count of one box covers this save alone.
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer());
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, QStringLiteral("Cet état est porté par des fiches : son domaine ne change plus. Créez un "
                                                       "autre état pour l'autre domaine."));
    }
    // Renamed: the article follows.
    f->LsDomaine()->SetValeur(QStringLiteral("ARTICLE"));
    // The domain was first put back to its stored value; otherwise this save would meet the same
    // refusal. The code itself may change while in use.
    f->ChCode()->SetTexte(QStringLiteral("ZSTOP"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ETAT FROM ARTICLES WHERE ID_ARTICLE = ?"), {article}, QString()),
              QStringLiteral("ZSTOP"));
    EXPECT_EQ(TxEtats::NbUtilisations(id), 1);
    // A customer state renamed takes its customers along.
    const int32_t etat = Inserer(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE, LIBELLE) VALUES ('CLIENT', 'ZC1', 'C') "
                                                "RETURNING ID_ETAT"));
    const int32_t client = Inserer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, ETAT) VALUES ('CLIENT', 'ZT1', 'ZC1') "
                                                  "RETURNING ID_TIERS"));
    f = Fiche<TxVueFicheEtat>("PARAM.ETATS.FICHE", QString::number(etat));
    f->ChCode()->SetTexte(QStringLiteral("ZC2"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ETAT FROM TIERS WHERE ID_TIERS = ?"), {client}, QString()),
              QStringLiteral("ZC2"));
    // An unused one moves to another domain.
    const int32_t libre = Inserer(QStringLiteral("INSERT INTO ETATS (DOMAINE, CODE, LIBELLE) VALUES ('ARTICLE', 'ZL', 'L') "
                                                 "RETURNING ID_ETAT"));
    f = Fiche<TxVueFicheEtat>("PARAM.ETATS.FICHE", QString::number(libre));
    f->LsDomaine()->SetValeur(QStringLiteral("FOURNISSEUR"));
    // Accepted because no record carries ZL, where the same change was refused for ZBLOQ once an
    // article had it.
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxEtats::Lire(libre).Domaine, QStringLiteral("FOURNISSEUR"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Fournisseur - rend actif"));
}

TEST_F(EtatsEcran, SuppressionDepuisLaListe)
{
    // This quote puts REFUSE in use, which is what makes the delete below fail.
    Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, SUIVI) VALUES ('DEVCLI', 'REFUSE') RETURNING ID_PIECE"));
    FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
    auto* v = dynamic_cast<TxVueEtatsSuivi*>(TxRegistreVues::Classe(QStringLiteral("PARAM.ETATS_SUIVI"))(nullptr));
    ASSERT_NE(v, nullptr);
    // Set by hand, since this list is created on its own and not inside the combined screen.
    v->SetCle(QStringLiteral("PARAM.ETATS_SUIVI"));
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    int ligne = -1;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Valeur(i, QStringLiteral("CODE")) == u"REFUSE")
            ligne = i;
    ASSERT_GE(ligne, 0);
    // SupprimerLigne takes no row: it acts on the grid's current one, so the cursor must be on
    // REFUSE first.
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_TRUE(boites.Vues.back().Texte.endsWith(QStringLiteral("Décochez « Actif » pour cesser de le proposer.")))
        << boites.Vues.back().Texte.toStdString();
    // The Yes confirmed the delete, and the state is still there: being in use outweighs the
    // answer.
    EXPECT_GT(IdSuivi("REFUSE"), 0);
}

} // namespace
