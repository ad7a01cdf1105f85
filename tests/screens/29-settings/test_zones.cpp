// The extra fields on screen: the names refused before any structure
// change, the shared names of the third-party table, the limit of a
// placement, a text lengthened or refused shortening, the choice list and
// the document filter, the typed-name deletion and the preview.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Zones.h"
#include "data/lists/Source.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Zones.h"
#include "tests/core/PosteDeTest.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the screens on the embedded database: every test runs as an administrator with the
// settings views registered. Fiche() and Liste() share the single FFenetre, and each call replaces
// the window. A view pointer taken before such a call must not be used after it, which is why the
// tests reassign f each time.
class ZonesEcran : public TestBaseEmbarquee {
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
        TxZones::Invalider();
    }
    void TearDown() override
    {
        // The window goes first, so that no view is still on screen when the session closes and
        // the database is torn down.
        FFenetre.reset();
        Session().Fermer();
        TxZones::Invalider();
        TestBaseEmbarquee::TearDown();
    }
    // Opens the form in a new window. An empty key gives a new field, and the id written as text
    // opens a stored one. The view is made through the registry, so the class registered under
    // this key is checked as well. Pending events are run before returning, so the test finds the
    // form settled.
    TxVueFicheZone* Fiche(const QString& cle = {})
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1000, 760);
        auto* f = dynamic_cast<TxVueFicheZone*>(TxRegistreVues::Classe(QStringLiteral("PARAM.ZONES_SUP.FICHE"))(nullptr));
        EXPECT_NE(f, nullptr);
        f->SetCle(QStringLiteral("PARAM.ZONES_SUP.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    // Same path as Fiche() for the list: registry, key, window, then Activer(). Fields meant to
    // appear in it must be stored before this call, unless the test is about a refresh.
    TxVueZones* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        auto* v = dynamic_cast<TxVueZones*>(TxRegistreVues::Classe(QStringLiteral("PARAM.ZONES_SUP"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("PARAM.ZONES_SUP"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Fills the form without saving it. The label is derived from the name, so DELAI gives "Zone
    // DELAI", and a refusal in these tests never comes from an empty label.
    static void Remplir(TxVueFicheZone* f, const char* emplacement, const QString& nom, const char* type = "TEXTE")
    {
        f->LsEmplacement()->ChoisirCode(QString::fromLatin1(emplacement));
        f->ChNom()->SetTexte(nom);
        f->ChLibelle()->SetTexte(QStringLiteral("Zone ") + nom);
        f->LsType()->ChoisirCode(QString::fromLatin1(type));
    }
    // A stored field made through the form.
    int Creer(const char* emplacement, const char* nom, const char* type = "TEXTE", int longueur = 60)
    {
        TxVueFicheZone* f = Fiche();
        Remplir(f, emplacement, QString::fromLatin1(nom), type);
        f->NbLongueur()->SetValeur(longueur);
        EXPECT_TRUE(f->Enregistrer()) << nom << " " << f->ChNom()->Message().toStdString();
        return f->Zone().Id;
    }
    static int Compter(const QString& sql)
    {
        return int(Connexion().ScalaireEntier(sql, {}, -1));
    }
    // Runs one statement in a transaction of its own, so a test can put values under an extra
    // field without going through a screen.
    static void Ecrire(const QString& sql)
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
};

TEST_F(ZonesEcran, NomsRefusesAvantToutChangement)
{
    // One case for each rule on the characters of a name: a space, a leading digit, a hyphen. The
    // expected texts hold accents and quotation marks, hence fromUtf8 when they are compared.
    const struct {
        const char* Nom;
        const char* Refus;
    } cas[] = {
        {"NUM CLIENT", "Pas d'espace : un tiret bas à la place"},
        {"1ER", "Commence par une lettre"},
        {"CODE-X", "« - » n'est pas permis ici"},
    };
    for (const auto& c : cas) {
        // A fresh form for each case, so a message left by the previous name cannot satisfy the
        // next check.
        TxVueFicheZone* f = Fiche();
        Remplir(f, "CLIENT", QString::fromUtf8(c.Nom));
        EXPECT_FALSE(f->Enregistrer()) << c.Nom;
        EXPECT_EQ(f->ChNom()->Message(), QString::fromUtf8(c.Refus)) << c.Nom;
    }
    // No definition row may remain from the three refusals.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ZONES_SUPPLEMENTAIRES")), 0);

    TxVueFicheZone* f = Fiche();
    // Typed in lower case on purpose: code_x is stored as CODE_X, and its column takes the ZS_
    // prefix to become ZS_CODE_X.
    Remplir(f, "CLIENT", QStringLiteral("code_x"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(f->Zone().Nom, u"CODE_X");
    EXPECT_EQ(f->Zone().Colonne, u"ZS_CODE_X");
    EXPECT_TRUE(TxZones::ColonneExiste(QStringLiteral("TIERS"), QStringLiteral("ZS_CODE_X")));
    // Stored: placement, name and type are frozen.
    EXPECT_TRUE(f->LsEmplacement()->LectureSeule());
    EXPECT_TRUE(f->ChNom()->LectureSeule());
    EXPECT_TRUE(f->LsType()->LectureSeule());
}

TEST_F(ZonesEcran, NomPartageSurLaTableDesTiers)
{
    // Supplier and customer fields both live in TIERS, so a second DELAI would need the same
    // column ZS_DELAI there.
    Creer("FOURNISSEUR", "DELAI");
    TxVueFicheZone* f = Fiche();
    Remplir(f, "CLIENT", QStringLiteral("DELAI"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChNom()->Message(), u"Ce nom est déjà pris sur cette table");
    f = Fiche();
    // The article placement has its own table, ARTICLES, so the same name is free again.
    Remplir(f, "ARTICLE", QStringLiteral("DELAI"));
    EXPECT_TRUE(f->Enregistrer());
    EXPECT_TRUE(TxZones::ColonneExiste(QStringLiteral("ARTICLES"), QStringLiteral("ZS_DELAI")));
}

TEST_F(ZonesEcran, CinquanteParEmplacement)
{
    // Fifty supplier definitions: the shared placement counts the larger side.
    Connexion().DansTransaction([] {
        // The definitions are inserted directly, which spares fifty passes through the form. Both
        // the name and the column follow the counter: 7 gives F7 and ZS_F7.
        for (int i = 1; i <= 50; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO ZONES_SUPPLEMENTAIRES (EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, "
                                                "LIBELLE) VALUES ('FOURNISSEUR', 'TIERS', 'F%1', 'ZS_F%1', 'F%1')")
                                     .arg(i));
    });
    // The rows above did not go through TxZones, so it is told to drop what it knew before the
    // form counts them.
    TxZones::Invalider();
    // With fifty supplier fields and no customer field, the shared placement counts 50, the larger
    // side, and is refused just like the supplier one.
    for (const char* emplacement : {"CLIENT_FOURNISSEUR", "FOURNISSEUR"}) {
        TxVueFicheZone* f = Fiche();
        Remplir(f, emplacement, QStringLiteral("DE_TROP"));
        // Set up just before saving so that it records the box: the limit is announced in a
        // message box, not under the name.
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer()) << emplacement;
        ASSERT_EQ(boites.Vues.size(), 1u) << emplacement;
        EXPECT_EQ(boites.Vues[0].Texte, u"La limite est de 50 zones par emplacement.");
    }
    // The customer side still has none of its own, so the limit does not stop it although TIERS
    // already has fifty definitions.
    TxVueFicheZone* f = Fiche();
    Remplir(f, "CLIENT", QStringLiteral("PERMIS"));
    EXPECT_TRUE(f->Enregistrer());
}

TEST_F(ZonesEcran, LongueurAllongeeOuRaccourcissementRefuse)
{
    // The three notes written next are 23, 22 and 20 characters long: they fit the initial 30 but
    // are all longer than the 10 tried at the end.
    const int id = Creer("CLIENT", "NOTE", "TEXTE", 30);
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS (TYPE_TIERS, CODE, ZS_NOTE) VALUES ('CLIENT', 'ZN1', "
                          "'une note de plus de dix') MATCHING (CODE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS (TYPE_TIERS, CODE, ZS_NOTE) VALUES ('CLIENT', 'ZN2', "
                          "'encore une longue note') MATCHING (CODE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS (TYPE_TIERS, CODE, ZS_NOTE) VALUES ('CLIENT', 'ZN3', "
                          "'la troisième, longue') MATCHING (CODE)"));
    TxVueFicheZone* f = Fiche(QString::number(id));
    f->NbLongueur()->SetValeur(60);
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxZones::Lire(id).Longueur, 60);
    // Lengthening must leave the stored values as they were.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ZS_NOTE = 'une note de plus de dix'")), 1);

    f = Fiche(QString::number(id));
    f->NbLongueur()->SetValeur(10);
    f->MarquerModifiee();
    EXPECT_FALSE(f->Enregistrer());
    // The refusal sits on the length itself and counts the records in the way, here all three. The
    // definition keeps its 60 and no value is cut.
    EXPECT_EQ(f->NbLongueur()->Message(), u"3 enregistrements portent une valeur plus longue");
    EXPECT_EQ(TxZones::Lire(id).Longueur, 60);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CHAR_LENGTH(ZS_NOTE) > 10")), 3);
}

TEST_F(ZonesEcran, ChoixEtTypesDeDocuments)
{
    TxVueFicheZone* f = Fiche();
    Remplir(f, "CLIENT", QStringLiteral("COULEUR"), "CHOIX");
    {
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer());
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, u"Donnez au moins une valeur possible, une par ligne.");
    }
    // The blank line is not what gets reported. Values are compared without regard to case, so
    // "rouge" repeats "Rouge", and the message quotes the second spelling.
    f->MeChoix()->SetTexte(QStringLiteral("Rouge\n\nrouge"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->MeChoix()->Message(), u"La valeur « rouge » est en double dans la liste.");

    // Sales header: the nine boxes; purchase header: eight.
    f = Fiche();
    Remplir(f, "PIECE_VENTE", QStringLiteral("SUIVI"));
    int visibles = 0;
    // isVisibleTo asks whether the box would show if the form did, so the count does not depend on
    // the state of the window.
    for (int i = 0; i < 9; ++i)
        visibles += f->CbType(i)->isVisibleTo(f) ? 1 : 0;
    EXPECT_EQ(visibles, 9);
    for (int i = 0; i < 9; ++i)
        f->CbType(i)->SetCoche(true);
    // Every box ticked is kept as an empty list, meaning no filter, rather than as nine codes.
    EXPECT_TRUE(f->ZoneSaisie().TypesPieces.isEmpty());
    // A partial choice is stored as codes joined by commas, in the order of the boxes: 5 and 6
    // give FACCLI,AVOCLI.
    for (int i = 0; i < 9; ++i)
        f->CbType(i)->SetCoche(i == 5 || i == 6);
    EXPECT_EQ(f->ZoneSaisie().TypesPieces, u"FACCLI,AVOCLI");
    // No box ticked must not end up as that same empty list, which would mean every document, so
    // saving is refused.
    for (int i = 0; i < 9; ++i)
        f->CbType(i)->SetCoche(false);
    {
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer());
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, u"Cochez au moins un type de document.");
    }
    // The placement changes on the same open form, so the boxes and their heading have to follow
    // without reopening it.
    f->LsEmplacement()->ChoisirCode(QStringLiteral("PIECE_ACHAT"));
    visibles = 0;
    for (int i = 0; i < 9; ++i)
        visibles += f->CbType(i)->isVisibleTo(f) ? 1 : 0;
    EXPECT_EQ(visibles, 8);
    EXPECT_EQ(f->EtiTypes()->Texte(), u"Sur quels documents d'achat :");

    // A yes/no field never stores the mandatory flag.
    f = Fiche();
    Remplir(f, "CLIENT", QStringLiteral("VIP"));
    // Ticked while the type is still text. Switching to yes/no then hides the box, and the stored
    // flag must be false in spite of the earlier tick.
    f->CbObligatoire()->SetCoche(true);
    f->LsType()->ChoisirCode(QStringLiteral("OUI_NON"));
    EXPECT_FALSE(f->CbObligatoire()->isVisibleTo(f));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_FALSE(TxZones::Lire(f->Zone().Id).Obligatoire);
}

TEST_F(ZonesEcran, SuppressionParLeNomTape)
{
    const int id = Creer("CLIENT", "code_x");
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS (TYPE_TIERS, CODE, ZS_CODE_X) VALUES ('CLIENT', 'ZX1', 'v') "
                          "MATCHING (CODE)"));
    TxVueZones* v = Liste();
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    // SupprimerLigne() takes no argument and works on the current row, so the grid is placed
    // first.
    v->Grille()->AllerA(0);
    // Builds the answer to the confirmation dialog: the given text goes into its input fields,
    // then the dialog ends with mrOk. The refusal in the first case therefore comes from the name,
    // not from a cancelled dialog.
    auto taper = [](const char* texte) {
        return [texte](QDialog* d) {
            for (TZov_Champ* c : d->findChildren<TZov_Champ*>())
                c->SetTexte(QString::fromLatin1(texte));
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->ModalResult() == mrOk)
                    return mrOk;
            return mrOk;
        };
    };
    {
        TxBoites boites;
        boites.Repondre(taper("autre"));
        v->SupprimerLigne();
        // Two boxes are expected: the question that quotes the name to type, then the notice that
        // nothing was done. The column and the definition are both checked afterwards.
        ASSERT_EQ(boites.Vues.size(), 2u);
        EXPECT_TRUE(boites.Vues[0].Texte.contains(u"Pour confirmer, tapez son nom : CODE_X"));
        EXPECT_EQ(boites.Vues[1].Texte, u"Le nom tapé ne correspond pas : rien n'a été fait.");
    }
    EXPECT_TRUE(TxZones::ColonneExiste(QStringLiteral("TIERS"), QStringLiteral("ZS_CODE_X")));
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ZONES_SUPPLEMENTAIRES")), 1);
    {
        TxBoites boites;
        // The name is stored as CODE_X, so this shows that the confirmation ignores case.
        boites.Repondre(taper("code_x"));
        v->SupprimerLigne();
    }
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("TIERS"), QStringLiteral("ZS_CODE_X")));
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ZONES_SUPPLEMENTAIRES")), 0);
    // The list was not reopened: the deletion itself must refresh it.
    EXPECT_EQ(v->Source()->NbLignes(), 0);
    (void)id;
}

TEST_F(ZonesEcran, ZoneDisparueAvantLaSuppression)
{
    const int id = Creer("CLIENT", "PARTIE");
    TxVueZones* v = Liste();
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    v->Grille()->AllerA(0);
    // Removed behind the back of the list, which still shows the row as another workstation would.
    TxZones::Supprimer(id);
    TxBoites boites;
    v->SupprimerLigne();
    // A single box, the failure: the name is not asked for once the field is gone. The list then
    // rereads itself and drops the stale row.
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte,
              u"La suppression de la zone supplémentaire n'a pas abouti : cette zone supplémentaire n'existe plus.");
    EXPECT_EQ(v->Source()->NbLignes(), 0);
}

TEST_F(ZonesEcran, ApercuSansRienEnregistrer)
{
    TxVueFicheZone* f = Fiche();
    // Only the name is given, so the preview has to fall back on "(libellé)" as its title.
    f->ChNom()->SetTexte(QStringLiteral("ESSAI"));
    f->MontrerApercu();
    ASSERT_NE(f->Apercu(), nullptr);
    auto* champ = qobject_cast<TZov_ChampBase*>(f->Apercu());
    ASSERT_NE(champ, nullptr);
    EXPECT_EQ(champ->Titre(), u"(libellé)");
    EXPECT_TRUE(f->Apercu()->isVisibleTo(f));
    f->LsType()->ChoisirCode(QStringLiteral("OUI_NON"));
    // A yes/no field is previewed by another kind of control, so Apercu() is read again after the
    // call instead of reusing the first pointer.
    f->MontrerApercu();
    EXPECT_NE(qobject_cast<TZov_Case*>(f->Apercu()), nullptr);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ZONES_SUPPLEMENTAIRES")), 0);
}

// Against the server: the other workstation is a process of its own.
class ZonesAutrePoste : public TestBase {
protected:
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        TestBase::SetUp();
        // A skip in the base set-up only leaves that function, so it is tested here before a
        // session is opened. GoogleTest still runs TearDown() after a skip, and its steps must
        // bear that.
        if (IsSkipped())
            return;
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
        TxZones::Invalider();
    }
    void TearDown() override
    {
        FFenetre.reset();
        Session().Fermer();
        TxZones::Invalider();
        TestBase::TearDown();
    }
    // Here the view is built directly instead of through the registry. The rest follows the same
    // order: key, window, then opening.
    TxVueFicheZone* Fiche(const QString& cle = {})
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1000, 760);
        auto* f = new TxVueFicheZone;
        f->SetCle(QStringLiteral("PARAM.ZONES_SUP.FICHE"));
        FFenetre->Montrer(f);
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
};

TEST_P(ZonesAutrePoste, LibelleOuiLongueurNon)
{
    // Placement and type are left as a new form proposes them. Only the name, the label and the
    // length matter here.
    TxVueFicheZone* f = Fiche();
    f->ChNom()->SetTexte(QStringLiteral("NOTE"));
    f->ChLibelle()->SetTexte(QStringLiteral("Note"));
    f->NbLongueur()->SetValeur(30);
    ASSERT_TRUE(f->Enregistrer());
    const int id = f->Zone().Id;
    // Started once the field is stored, so its creation does not run with a second connection
    // present.
    PosteDeTest poste(FBase->Chemin());
    ASSERT_TRUE(poste.Demarre());
    poste.Ouvrir();

    f = Fiche(QString::number(id));
    // A label is only a value in the definition row, so it can change while the other workstation
    // is connected.
    f->ChLibelle()->SetTexte(QStringLiteral("Note d'atelier"));
    EXPECT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxZones::Lire(id).Libelle, u"Note d'atelier");

    f = Fiche(QString::number(id));
    // A new length alters the column itself, which is refused while another connection uses the
    // database. The box gives their number, 1, and the stored length stays at 30.
    f->NbLongueur()->SetValeur(60);
    f->MarquerModifiee();
    TxBoites boites;
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(u"1 autre connexion utilise ce dossier. "));
    EXPECT_EQ(TxZones::Lire(id).Longueur, 30);
}

// Runs in server mode only, since the test needs a second process connected to the same database.
INSTANTIATE_TEST_SUITE_P(Serveur, ZonesAutrePoste, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
