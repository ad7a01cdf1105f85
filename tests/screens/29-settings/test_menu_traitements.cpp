// The processing menu maintained: moves that renumber, the kinds that empty
// what they do not use, new entries at the end, inactive rows greyed, the
// main window told after each change, a missing script kept, and a dossier
// without the table.
#include "core/Connexion.h"
#include "core/MenuTraitements.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/ListeTraitements.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// These tests work the processing menu's list and its record through the view registry, then read
// the table back to see what was really stored. Liste and Fiche each build a fresh window, show
// the view in it and let pending events run before handing it over. Inserer writes rows straight
// to the table, so prepared data never counts as a change made on screen. The hooks set in SetUp
// stand in for the main window: one counts its notifications, the other supplies the screens an
// entry may open.
class MenuEcran : public TestBaseEmbarquee {
protected:
    // Liste and Fiche replace this window, destroying the former one, so a test takes what it
    // needs from a view before asking for the next and uses the new pointer afterwards.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // GoogleTest builds a new fixture for each test, so the count starts at zero every time.
    int FAppels = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
        // The lambda holds the fixture's address, so TearDown must clear it before the fixture
        // goes away.
        SurTraitementsChanges = [this] { ++FAppels; };
        // A single screen is offered, which lets a test expect exactly one element in the record's
        // screen list.
        SurEcransDuMenu = [] {
            TxCodeLibelle e;
            e.Code = QStringLiteral("TIERS.CLIENTS");
            e.Libelle = QStringLiteral("Tiers ▸ Clients");
            return QVector<TxCodeLibelle>{e};
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks, the session and the database its view may use
        // are still there.
        FFenetre.reset();
        SurTraitementsChanges = nullptr;
        SurEcransDuMenu = nullptr;
        SurDemanderFichierOuvrir = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueMenuTraitements* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        auto* v = dynamic_cast<TxVueMenuTraitements*>(
            TxRegistreVues::Classe(QStringLiteral("ADMIN.MENU_TRAITEMENTS"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("ADMIN.MENU_TRAITEMENTS"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    TxVueFicheMenuTraitement* Fiche(const QString& cle = {})
    {
        FFenetre = std::make_unique<TxFenetreEssai>(760, 640);
        auto* f = dynamic_cast<TxVueFicheMenuTraitement*>(
            TxRegistreVues::Classe(QStringLiteral("ADMIN.MENU_TRAITEMENTS.FICHE"))(nullptr));
        EXPECT_NE(f, nullptr);
        f->SetCle(QStringLiteral("ADMIN.MENU_TRAITEMENTS.FICHE"));
        FFenetre->Montrer(f);
        // An empty key starts a new entry; otherwise the key is the entry's identifier written as
        // text.
        f->Ouvrir(cle);
        QCoreApplication::processEvents();
        return f;
    }
    static int Inserer(int ordre, const char* libelle, const char* sorte = "ADRESSE", const char* cible = "https://a.fr",
                       bool actif = true)
    {
        int id = 0;
        Connexion().DansTransaction([&] {
            // RETURNING hands back the generated identifier in the same statement. Labels are read
            // as UTF-8 because some carry accents; the kind and target are plain ASCII.
            id = int(Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO MENU_TRAITEMENTS (ORDRE, LIBELLE, SORTE, CIBLE, ACTIF) VALUES (?, ?, ?, ?, ?) "
                               "RETURNING ID_TRAITEMENT"),
                {ordre, QString::fromUtf8(libelle), QString::fromLatin1(sorte), QString::fromLatin1(cible), actif}, 0));
        });
        return id;
    }
    static int Ordre(int id)
    {
        // The default of -1 stands for a missing row, which is how the deletion test knows that
        // the entry is gone.
        return int(Connexion().ScalaireEntier(QStringLiteral("SELECT ORDRE FROM MENU_TRAITEMENTS WHERE ID_TRAITEMENT = ?"),
                                              {id}, -1));
    }
    static int Ligne(TxVueFichier* v, int id) { return v->Source()->IndexDeCle(QString::number(id)); }
};

TEST_F(MenuEcran, DeplacerRenumerote)
{
    // The orders have gaps on purpose: 1, 2, 5, 9. Moving C up must pass B and also close the
    // gaps, giving A 1, C 2, B 3, D 4, so D's order changes although D does not move in the list.
    const int a = Inserer(1, "A"), b = Inserer(2, "B"), c = Inserer(5, "C"), d = Inserer(9, "D");
    TxVueMenuTraitements* v = Liste();
    ASSERT_EQ(v->Source()->NbLignes(), 4);
    v->Grille()->AllerA(Ligne(v, c));
    EXPECT_TRUE(v->Action(QStringLiteral("MONTER")));
    EXPECT_EQ(Ordre(a), 1);
    EXPECT_EQ(Ordre(c), 2);
    EXPECT_EQ(Ordre(b), 3);
    EXPECT_EQ(Ordre(d), 4);
    // One move means one notification, however many rows were renumbered.
    EXPECT_EQ(FAppels, 1);
    // The row is looked up again after the move: the selection must follow the entry, not stay at
    // its old position.
    EXPECT_EQ(v->Grille()->LigneCourante(), Ligne(v, c));

    // First up, last down: nothing, not even the main window told.
    v->Grille()->AllerA(Ligne(v, a));
    v->Action(QStringLiteral("MONTER"));
    v->Grille()->AllerA(Ligne(v, d));
    v->Action(QStringLiteral("DESCENDRE"));
    EXPECT_EQ(Ordre(a), 1);
    EXPECT_EQ(Ordre(d), 4);
    EXPECT_EQ(FAppels, 1);
}

TEST_F(MenuEcran, SortesQuiVidentCeQuiNeSertPlus)
{
    TxVueFicheMenuTraitement* f = Fiche();
    EXPECT_EQ(f->SorteChoisie(), u"EDITION");
    f->LsSorte()->ChoisirCode(QStringLiteral("PROGRAMME"));
    // isVisibleTo asks whether the field would show if the record did, so the answer depends on
    // the chosen kind and not on the state of the window.
    EXPECT_TRUE(f->ChArguments()->isVisibleTo(f));
    EXPECT_TRUE(f->BtParcourir()->isVisibleTo(f));
    f->ChLibelle()->SetTexte(QStringLiteral("Sauvegarde"));
    f->ChCible()->SetTexte(QStringLiteral("/usr/bin/rsync"));
    f->ChArguments()->SetTexte(QStringLiteral("-a %REPERTOIRE% /srv"));
    f->ChMotsCles()->SetTexte(QStringLiteral("copie"));
    ASSERT_TRUE(f->Enregistrer());
    // The identifier is kept now because the next call to Fiche replaces this record.
    const int id = f->Entree().Id;
    EXPECT_EQ(FAppels, 1);
    EXPECT_EQ(TxMenuTraitements::Charger(id).Arguments, u"-a %REPERTOIRE% /srv");
    // A new entry lands at the end.
    Inserer(7, "Avant");
    f = Fiche();
    f->LsSorte()->ChoisirCode(QStringLiteral("ADRESSE"));
    f->ChLibelle()->SetTexte(QStringLiteral("Site"));
    f->ChCible()->SetTexte(QStringLiteral("https://exemple.fr"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Ordre(f->Entree().Id), 8);

    f = Fiche(QString::number(id));
    EXPECT_EQ(f->ChArguments()->Texte(), u"-a %REPERTOIRE% /srv");
    // Changing the kind hides the arguments at once; the stored value is checked after the save,
    // which empties it.
    f->LsSorte()->ChoisirCode(QStringLiteral("ADRESSE"));
    EXPECT_FALSE(f->ChArguments()->isVisibleTo(f));
    f->ChCible()->SetTexte(QStringLiteral("https://exemple.fr"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_TRUE(TxMenuTraitements::Charger(id).Arguments.isEmpty());

    f = Fiche(QString::number(id));
    // A separator needs no label, so the save is accepted, and it clears the label, target,
    // arguments and keywords left by the former kind.
    f->LsSorte()->ChoisirCode(QStringLiteral("SEPARATEUR"));
    EXPECT_FALSE(f->ChLibelle()->isEnabled());
    ASSERT_TRUE(f->Enregistrer());
    const TxTraitementMenu e = TxMenuTraitements::Charger(id);
    EXPECT_TRUE(e.Libelle.isEmpty());
    EXPECT_TRUE(e.Cible.isEmpty());
    EXPECT_TRUE(e.Arguments.isEmpty());
    EXPECT_TRUE(e.MotsCles.isEmpty());
    EXPECT_EQ(f->TitreOnglet(), u"Séparateur");
    TxVueMenuTraitements* v = Liste();
    // The dashes exist only in the list's display; the stored label is empty, as checked above.
    EXPECT_EQ(v->Source()->Valeur(Ligne(v, id), QStringLiteral("LIBELLE")), u"----------");
}

TEST_F(MenuEcran, ParcourirDonneLaCible)
{
    TxVueFicheMenuTraitement* f = Fiche();
    QString filtres, depart;
    // The last parameter works both ways: it arrives with the starting path and leaves with the
    // chosen file. Returning true means that a file was picked.
    SurDemanderFichierOuvrir = [&](QWidget*, const QString&, const QString& fl, QString& fichier) {
        filtres = fl;
        depart = fichier;
        fichier = QStringLiteral("/opt/outils/inventaire.sh");
        return true;
    };
    // A program: executables and scripts first, then every file.
    f->LsSorte()->ChoisirCode(QStringLiteral("PROGRAMME"));
    // The surrounding spaces must be gone from the path the dialog starts from.
    f->ChCible()->SetTexte(QStringLiteral("  /usr/bin/ancien  "));
    f->BtParcourir()->Cliquer();
    EXPECT_EQ(depart, u"/usr/bin/ancien");
    EXPECT_TRUE(filtres.contains(u"*.sh"));
    EXPECT_TRUE(filtres.endsWith(u"Tous les fichiers (*)|*"));
    EXPECT_EQ(f->ChCible()->Texte(), u"/opt/outils/inventaire.sh");
    // A document: every file only; a cancelled question keeps the target.
    f->LsSorte()->ChoisirCode(QStringLiteral("DOCUMENT"));
    f->BtParcourir()->Cliquer();
    EXPECT_EQ(filtres, u"Tous les fichiers (*)|*");
    SurDemanderFichierOuvrir = [](QWidget*, const QString&, const QString&, QString&) { return false; };
    f->BtParcourir()->Cliquer();
    EXPECT_EQ(f->ChCible()->Texte(), u"/opt/outils/inventaire.sh");
}

TEST_F(MenuEcran, RefusDeLaFiche)
{
    // Each case fills in just enough to reach one refusal: no label, then a label without a
    // target, then a print entry without a script.
    const struct {
        const char* Sorte;
        const char* Libelle;
        const char* Refus; // on the field, else in a box
        const char* Boite;
    } cas[] = {
        {"ADRESSE", "", "Le libellé est obligatoire", nullptr},
        {"DOCUMENT", "Procédure", "Dites ce que l'entrée ouvre", nullptr},
        {"EDITION", "Relevé", nullptr, "Choisissez le script d'impression que l'entrée lance."},
    };
    for (const auto& c : cas) {
        // A new record for each case keeps a message from the previous one out of the check.
        TxVueFicheMenuTraitement* f = Fiche();
        f->LsSorte()->ChoisirCode(QString::fromLatin1(c.Sorte));
        f->ChLibelle()->SetTexte(QString::fromUtf8(c.Libelle));
        TxBoites boites;
        EXPECT_FALSE(f->Enregistrer()) << c.Sorte;
        if (c.Refus) {
            // An empty label is reported on the label's own field; once there is a label, the
            // refusal is expected on the target.
            const QString m = c.Libelle[0] ? f->ChCible()->Message() : f->ChLibelle()->Message();
            EXPECT_EQ(m, QString::fromUtf8(c.Refus)) << c.Sorte;
        } else {
            ASSERT_EQ(boites.Vues.size(), 1u) << c.Sorte;
            EXPECT_EQ(boites.Vues[0].Texte, QString::fromUtf8(c.Boite));
        }
    }
    // A refused save must neither notify the main window nor leave a row. Lister(false) includes
    // inactive entries, so a row saved as inactive would be seen too.
    EXPECT_EQ(FAppels, 0);
    EXPECT_TRUE(TxMenuTraitements::Lister(false).isEmpty());
}

TEST_F(MenuEcran, EcranChoisiEtScriptAbsentGarde)
{
    TxVueFicheMenuTraitement* f = Fiche();
    f->LsSorte()->ChoisirCode(QStringLiteral("ECRAN"));
    ASSERT_EQ(f->LsEcran()->NbElements(), 1);
    f->LsEcran()->ChoisirCode(QStringLiteral("TIERS.CLIENTS"));
    f->ChLibelle()->SetTexte(QStringLiteral("Les clients"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxMenuTraitements::Charger(f->Entree().Id).Cible, u"TIERS.CLIENTS");

    // The target names script 12, which the database does not have. The record must show it as
    // absent and keep it when only the label changes, rather than empty the target.
    const int id = Inserer(3, "Relevé", "EDITION", "12");
    f = Fiche(QString::number(id));
    EXPECT_EQ(f->LsScript()->Libelle(), u"12 (absent du dossier)");
    f->ChLibelle()->SetTexte(QStringLiteral("Relevé mensuel"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxMenuTraitements::Charger(id).Cible, u"12");
}

TEST_F(MenuEcran, InactiveGriseeEtSuppressionDite)
{
    const int id = Inserer(1, "Ancien", "ADRESSE", "https://a.fr", false);
    TxVueMenuTraitements* v = Liste();
    ASSERT_EQ(v->Source()->NbLignes(), 1);
    // It is enough that one of the layout's rules bears on the ACTIF column; the colour itself is
    // not checked.
    bool grise = false;
    for (const auto& r : v->Disposition()->Regles())
        grise = grise || r->Colonne == u"ACTIF";
    EXPECT_TRUE(grise);
    // Lister(true) leaves out the inactive entry, while the maintenance list above still shows it.
    EXPECT_TRUE(TxMenuTraitements::Lister(true).isEmpty());
    v->Grille()->AllerA(0);
    TxBoites boites;
    // The deletion asks for confirmation, and this answers yes in the user's place.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    EXPECT_EQ(FAppels, 1);
    EXPECT_EQ(Ordre(id), -1);
}

TEST_F(MenuEcran, DossierSansLaTable)
{
    // The table is dropped before the list is built, so the view meets its absence on opening.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE MENU_TRAITEMENTS")); });
    TxVueMenuTraitements* v = Liste();
    EXPECT_TRUE(v->TableAbsente());
    EXPECT_EQ(v->Source()->NbLignes(), 0);
    const QString message = QStringLiteral("Ce dossier n'est pas à niveau : la table du menu Traitements manque. "
                                           "Mettez-le à niveau dans Paramètres ▸ Maintenance de la base.");
    EXPECT_EQ(v->Grille()->MessageVide, message);
    // Each action must answer true and show the same message instead of reaching for the table.
    // The capture is renewed at each turn, so one box is expected every time.
    for (const char* b : {"NOUVEAU", "OUVRIR", "SUPPRIMER", "MONTER", "DESCENDRE"}) {
        TxBoites boites;
        EXPECT_TRUE(v->Action(QString::fromLatin1(b))) << b;
        ASSERT_EQ(boites.Vues.size(), 1u) << b;
        EXPECT_EQ(boites.Vues[0].Texte, message);
    }
}

} // namespace
