// The small reference tables' list and form, one pattern for every member:
// each member's list, sort and empty message, then the form's flow (code
// typed, read-only once saved, duplicate refused) and the usage refusals.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/FamillesTiers.h"
#include "data/reference/Familles.h"
#include "ui/foundation/Registre.h"
#include "screens/29-settings/PaysCategories.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/Fichier.h"
#include "screens/29-settings/TablesSimples.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Each test starts with the embedded test database, an open administrator session and the settings
// screens installed. The opening helpers find a screen by its key in the registry, show it in a
// window of its own and let pending events run, so a test receives a screen already loaded. Tests
// then act on the returned pointer and check the outcome twice where it matters: in what the
// screen shows and in what the database holds.
class TablesSimplesEcran : public ListesFraiches<TestBaseEmbarquee> {
protected:
    // A single window at a time: the opening helpers and two of the tests replace it, so a screen
    // pointer from an earlier opening must not be used after the next one. This is why the tests
    // reassign f each time they reopen a form.
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        // The base fixture goes first, and TearDown runs in the reverse order.
        ListesFraiches<TestBaseEmbarquee>::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        // An administrator, because the tests grant no individual right before they open, save or
        // delete.
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
    }
    void TearDown() override
    {
        // The window goes before the session and the database fixture, so no screen is left on
        // display while what it reads from is being closed.
        FFenetre.reset();
        Session().Fermer();
        ListesFraiches<TestBaseEmbarquee>::TearDown();
    }
    TxVueTableSimple* Liste(const QString& cle)
    {
        // The new window is fully built before the assignment destroys the previous one, so the
        // two exist together for a moment.
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        // The registry gives a factory for the key, called here with no parent. The cast fails if
        // the key is bound to another kind of screen. EXPECT plus an early return is used because
        // a Google Test ASSERT cannot stand in a function that returns a value; callers test the
        // pointer themselves.
        auto* v = dynamic_cast<TxVueTableSimple*>(TxRegistreVues::Classe(cle)(nullptr));
        EXPECT_NE(v, nullptr) << cle.toStdString();
        if (!v)
            return nullptr;
        // One class serves several tables, so the key must be set before the screen is shown and
        // activated: it is what tells the screen which table it lists.
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Opens a form on the record whose code is given, or on a new record when enreg is empty. The
    // default type suits the members of TablesSimples(); forms with a class of their own name it,
    // and TxVueFiche accepts several kinds when only the common operations are needed.
    template <class F = TxVueFicheSimple>
    F* Fiche(const QString& cle, const QString& enreg = QString())
    {
        FFenetre = std::make_unique<TxFenetreEssai>(700, 500);
        auto* f = dynamic_cast<F*>(TxRegistreVues::Classe(cle)(nullptr));
        EXPECT_NE(f, nullptr) << cle.toStdString();
        if (!f)
            return nullptr;
        f->SetCle(cle);
        FFenetre->Montrer(f);
        // A form is loaded by Ouvrir with its record, where a list is loaded by Activer. It comes
        // after SetCle and Montrer, and the events it posts are handled before the test looks at
        // the fields.
        f->Ouvrir(enreg);
        QCoreApplication::processEvents();
        return f;
    }
    // Same steps as Liste, but typed on the more general TxVueFichier, so it also opens the lists
    // of countries, categories and families, which the deletion tests need.
    TxVueFichier* ListeFichier(const QString& cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        auto* v = dynamic_cast<TxVueFichier*>(TxRegistreVues::Classe(cle)(nullptr));
        EXPECT_NE(v, nullptr) << cle.toStdString();
        if (!v)
            return nullptr;
        v->SetCle(cle);
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // Gives the index of the first row carrying the code, or -1 when the list does not show it.
    // Callers check for -1 before they move the grid to that row.
    static int LigneDe(TxVueFichier* v, const QString& code)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == code)
                return i;
        return -1;
    }
    // Creates a customer with one column of its customer record filled, enough to make it a user
    // of the code under test, and returns its identifier. The column name is pasted into the SQL,
    // since a placeholder can stand for a value but not for a name; it must therefore stay a
    // literal from the tests.
    static int32_t Client(const char* code, const char* colonne, const char* valeur)
    {
        int32_t id = 0;
        // Both rows are written in one transaction, so a failure on the second does not leave a
        // customer without its record.
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireEntier(
                QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', ?) RETURNING ID_TIERS"),
                {QString::fromLatin1(code)}, 0);
            // MATCHING on the identifier updates the customer row if one already exists for this
            // party and inserts it otherwise, so the helper does not depend on which of the two
            // cases applies.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, %1) VALUES (?, ?) "
                                                "MATCHING (ID_TIERS)")
                                     .arg(QLatin1String(colonne)),
                                 {id, QString::fromLatin1(valeur)});
        });
        return id;
    }
};

// Each member: its rows in its order and its empty message.
TEST_F(TablesSimplesEcran, ListesDesMembres)
{
    // Rows are inserted against the expected order, so a list that merely followed insertion would
    // fail. ZZ2 comes before ZZ1 here, and the labels Nord and Sud would also give the wrong order
    // if the sort used them.
    Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('ZZ2', 'Nord')"));
    Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('ZZ1', 'Sud')"));
    // The rank decides here: ZZB at 9001 must precede ZZA at 9002, although both the code and the
    // insertion order say the opposite.
    Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES ('ZZA', 'Garage', 9002, TRUE, FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES ('ZZB', 'Public', 9001, FALSE, TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('ZZM', 'Maître', 9002)"));
    Ecrire(QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('ZZD', 'Docteur', 9001)"));
    const struct {
        const char* Cle;
        const char* Premier;
        const char* Second;
        const char* Vide;
    } cas[] = {
        {"PARAM.SECTEURS_GEO", "ZZ1", "ZZ2", "Aucun secteur géographique ne correspond aux critères."},
        {"PARAM.TYPES_TARIFS", "ZZB", "ZZA", "Aucun type de tarif ne correspond aux critères."},
        {"PARAM.CIVILITES", "ZZD", "ZZM", "Aucune civilité ne correspond aux critères."},
    };
    for (const auto& c : cas) {
        TxVueTableSimple* v = Liste(QString::fromLatin1(c.Cle));
        ASSERT_NE(v, nullptr);
        QStringList codes;
        // The whole list is read and only relative positions are compared, so other rows present
        // in the table do not disturb the test.
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            codes << v->Source()->Valeur(i, QStringLiteral("CODE"));
        const qsizetype a = codes.indexOf(QString::fromLatin1(c.Premier));
        const qsizetype b = codes.indexOf(QString::fromLatin1(c.Second));
        // The first code needs its own check because a missing one would give -1, which is below
        // any position. A missing second code needs none: b would be -1 and the comparison below
        // would fail.
        ASSERT_GE(a, 0) << c.Cle;
        EXPECT_LT(a, b) << c.Cle;
        // The message is read from the grid's property, so the list need not be empty to check it.
        EXPECT_EQ(v->Grille()->MessageVide, QString::fromUtf8(c.Vide)) << c.Cle;
    }
}

// The form's flow: the typed code upper-cased and frozen once saved, the
// title, a duplicate refused under the field, the pick list read again.
TEST_F(TablesSimplesEcran, FicheCommune)
{
    // The loop runs over the table of members itself, so a member added there goes through the
    // same flow without a change here.
    for (const TxMembreSimple& m : TablesSimples()) {
        SCOPED_TRACE(m.Cle.toStdString());
        TxReferences::Vider();
        TxVueFicheSimple* f = Fiche(m.CleFiche);
        ASSERT_NE(f, nullptr);
        // Lower case with a trailing space on purpose: "zq " must be stored as ZQ, which the
        // checks on the data, the tab title and the banner confirm.
        f->ChCode()->SetTexte(QStringLiteral("zq "));
        f->ChLibelle()->SetTexte(QStringLiteral("Essai"));
        // NbOrdre() is null for a member that has no rank, so the field is filled only where it
        // exists.
        if (f->NbOrdre())
            f->NbOrdre()->SetValeur(3);
        ASSERT_TRUE(f->Enregistrer());
        EXPECT_TRUE(m.Existe(QStringLiteral("ZQ")));
        EXPECT_TRUE(f->ChCode()->LectureSeule());
        EXPECT_EQ(f->TitreOnglet(), QStringLiteral("ZQ"));
        EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("ZQ  -  Essai"));

        // A second new record with the code just saved. This time the code is typed in its final
        // form, so the refusal is about the duplicate alone.
        f = Fiche(m.CleFiche);
        f->ChCode()->SetTexte(QStringLiteral("ZQ"));
        f->ChLibelle()->SetTexte(QStringLiteral("Autre"));
        EXPECT_FALSE(f->Enregistrer());
        EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Ce code est déjà attribué"));
        // The stored label is still the first one: the refused save has not overwritten the
        // existing row.
        EXPECT_EQ(m.Lire(QStringLiteral("ZQ")).Libelle, QStringLiteral("Essai"));
    }
    // A price type's subtitle.
    TxVueFicheSimple* f = Fiche(QStringLiteral("PARAM.TYPES_TARIFS.FICHE"), QStringLiteral("ZQ"));
    // This reopens the ZQ price type saved by the loop above. Once the type is withdrawn from
    // entry, the subtitle says so in place of the rank, and the tax mention is added after it.
    f->CbTtc()->SetCoche(true);
    f->CbActif()->SetCoche(false);
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Retiré de la saisie  -  prix TTC"));
    // Currency and rounding must stay NULL after two saves through the form, not become an empty
    // text or a zero.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TYPES_TARIF WHERE CODE = 'ZQ' AND DEVISE IS NULL AND ARRONDI IS NULL")),
              1);
}

// A sector customers carry stays, with the count in the sentence; a free one goes.
TEST_F(TablesSimplesEcran, SuppressionsRefusees)
{
    // Three sectors for three outcomes: ZZ1 gets one customer for the singular sentence, ZZ3 gets
    // three for the plural, and ZZ0 stays free so that it can be deleted.
    for (const char* c : {"ZZ1", "ZZ3", "ZZ0"})
        Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES (?, 'Secteur')"), {QString::fromLatin1(c)});
    Client("C1", "SECTEUR_GEO", "ZZ1");
    for (const char* c : {"C2", "C3", "C4"})
        Client(c, "SECTEUR_GEO", "ZZ3");
    const TxMembreSimple& m = *MembreSimple(QStringLiteral("PARAM.SECTEURS_GEO"));
    EXPECT_EQ(MotifNonSuppressionSimple(m, QStringLiteral("ZZ1")),
              QStringLiteral("1 client est rattaché à ce secteur : il ne peut pas être supprimé."));
    EXPECT_EQ(MotifNonSuppressionSimple(m, QStringLiteral("ZZ3")),
              QStringLiteral("3 clients sont rattachés à ce secteur : il ne peut pas être supprimé."));

    TxBoites boites;
    TxVueFicheSimple* f = Fiche(m.CleFiche, QStringLiteral("ZZ1"));
    // The answer is yes, so the sector's survival cannot be put down to a user who declined.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->Supprimer();
    EXPECT_TRUE(m.Existe(QStringLiteral("ZZ1")));
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_TRUE(boites.Vues.back().Texte.contains(QStringLiteral("1 client est rattaché à ce secteur"))) << boites.Vues.back().Texte.toStdString();

    // The pick list is read before the deletion, so a copy kept from this read would still hold
    // ZZ0 and make the loop below fail.
    EXPECT_FALSE(TxReferences::SecteursGeo().isEmpty());
    f = Fiche(m.CleFiche, QStringLiteral("ZZ0"));
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->Supprimer();
    EXPECT_FALSE(m.Existe(QStringLiteral("ZZ0")));
    for (const TxCodeLibelle& e : TxReferences::SecteursGeo())
        EXPECT_NE(e.Code, QStringLiteral("ZZ0"));
}

// A code in use stays, with the count of what names it; the list adds how to
// stop offering it, the form (where the box is at hand) does not.
TEST_F(TablesSimplesEcran, RefusDeSuppressionDepuisLaListeOuLaFiche)
{
    for (const char* c : {"XZ", "XY"})
        Ecrire(QStringLiteral("INSERT INTO PAYS (CODE, NOM, ZONE, ACTIF) VALUES (?, 'Essai', 'HORS_UE', TRUE)"), {QString::fromLatin1(c)});
    for (const char* c : {"ZC1", "ZC2"})
        Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, ZONE) VALUES (?, 'Essai', FALSE, 'UE')"),
               {QString::fromLatin1(c)});
    for (const char* c : {"ZT1", "ZT2"})
        Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES (?, 'Essai', 9, TRUE)"),
               {QString::fromLatin1(c)});
    // The identifier is kept because this customer also receives the single address in XZ.
    const int32_t a = Client("Z1", "CATEGORIE_VENTE", "ZC1");
    Client("Z2", "CATEGORIE_VENTE", "ZC2");
    Client("Z3", "TYPE_TARIF", "ZT1");
    for (const char* c : {"Z4", "Z5", "Z6"})
        Client(c, "TYPE_TARIF", "ZT2");
    const int32_t fournisseur = Connexion().ScalaireEntier(
        QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('FOURNISSEUR', 'ZF1') RETURNING ID_TIERS"), {}, 0);
    // The supplier names ZC2 as its purchase category while customer Z2 has it as sales category.
    // Both count, which gives the "2 fiches" expected below.
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, CATEGORIE_ACHAT) VALUES (?, 'ZC2')"), {fournisseur});
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, PAYS) VALUES (?, 'Siège', 'XZ')"), {a});
    // Both addresses belong to the same supplier, yet the refusal must say two: addresses are
    // counted, not the parties that own them.
    for (int i = 0; i < 2; ++i)
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, PAYS) VALUES (?, 'Dépôt', 'XY')"), {fournisseur});

    const QString conseil = QStringLiteral(" Décochez « Proposé à la saisie » pour cesser de le proposer.");
    // Before any question, a warning that names the operation and the record by its code.
    const struct {
        // Conseil tells whether the list adds the advice about the entry box. It is false for the
        // categories, whose refusal is the same from the list and from the form.
        const char *Liste, *Fiche, *Code, *Table, *Objet, *Refus;
        bool Conseil;
    } cas[] = {
        {"PARAM.PAYS", "PARAM.PAYS.FICHE", "XZ", "PAYS", "du pays", "1 adresse désigne ce pays : il ne peut pas être supprimé.", true},
        {"PARAM.PAYS", "PARAM.PAYS.FICHE", "XY", "PAYS", "du pays", "2 adresses désignent ce pays : il ne peut pas être supprimé.",
         true},
        {"PARAM.CATEGORIES", "PARAM.CATEGORIES.FICHE", "ZC1", "CATEGORIES_VENTE", "de la catégorie",
         "1 fiche porte cette catégorie : elle ne peut pas être supprimée.", false},
        {"PARAM.CATEGORIES", "PARAM.CATEGORIES.FICHE", "ZC2", "CATEGORIES_VENTE", "de la catégorie",
         "2 fiches portent cette catégorie : elle ne peut pas être supprimée.", false},
        {"PARAM.TYPES_TARIFS", "PARAM.TYPES_TARIFS.FICHE", "ZT1", "TYPES_TARIF", "du type de tarif",
         "1 client porte ce type de tarif : il ne peut pas être supprimé.", true},
        {"PARAM.TYPES_TARIFS", "PARAM.TYPES_TARIFS.FICHE", "ZT2", "TYPES_TARIF", "du type de tarif",
         "3 clients portent ce type de tarif : il ne peut pas être supprimé.", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Code);
        const QString code = QString::fromLatin1(c.Code);
        // The full sentence is built once and serves both openings. For XZ it reads "La
        // suppression du pays XZ n'a pas abouti : 1 adresse désigne ce pays", followed by the rest
        // of the refusal.
        const QString refus = QStringLiteral("La suppression %1 %2 n'a pas abouti : ").arg(QString::fromUtf8(c.Objet), code)
                              + QString::fromUtf8(c.Refus);
        const QString reste = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODE = '%2'").arg(QLatin1String(c.Table), code);

        TxVueFichier* v = ListeFichier(QString::fromLatin1(c.Liste));
        ASSERT_NE(v, nullptr);
        const int ligne = LigneDe(v, code);
        ASSERT_GE(ligne, 0);
        // SupprimerLigne takes no argument and works on the current row, so the grid must be moved
        // to the right one first.
        v->Grille()->AllerA(ligne);
        {
            // The block ends this recorder before the form's part creates its own, so the two sets
            // of boxes never mix.
            TxBoites boites;
            // Two answers are queued, enough for a question followed by a message. The check then
            // reads the last box seen.
            boites.Repondre([](QDialog*) { return int(mrYes); });
            boites.Repondre([](QDialog*) { return int(mrYes); });
            v->SupprimerLigne();
            ASSERT_FALSE(boites.Vues.empty());
            EXPECT_EQ(boites.Vues.back().Texte, c.Conseil ? refus + conseil : refus);
        }
        EXPECT_EQ(Compte(reste), 1);

        // Countries, categories and price types have different form classes, so the form is taken
        // through their common base, which is enough to delete.
        auto* f = Fiche<TxVueFiche>(QString::fromLatin1(c.Fiche), code);
        ASSERT_NE(f, nullptr);
        {
            TxBoites boites;
            boites.Repondre([](QDialog*) { return int(mrYes); });
            boites.Repondre([](QDialog*) { return int(mrYes); });
            f->Supprimer();
            ASSERT_FALSE(boites.Vues.empty());
            EXPECT_EQ(boites.Vues.back().Texte, refus);
        }
        EXPECT_EQ(Compte(reste), 1);
    }
    // The box the advice names is the one on the country's form.
    auto* f = Fiche<TxVueFichePays>(QStringLiteral("PARAM.PAYS.FICHE"), QStringLiteral("XZ"));
    ASSERT_NE(f, nullptr);
    // The box is found by its object name and its label compared with the words quoted in the
    // advice, so renaming one without the other fails here.
    auto* actif = f->findChild<TZov_Case*>(QStringLiteral("Actif"));
    ASSERT_NE(actif, nullptr);
    EXPECT_EQ(actif->Libelle(), QStringLiteral("Proposé à la saisie"));
}

// A price type's rank is the whole number nearest the one typed, a half going
// to the even one; the banner follows the fields before the form is saved.
TEST_F(TablesSimplesEcran, RangDuTypeDeTarif)
{
    // The fields accept a calculation after an equals sign. 5/2 is 2.5 and goes down to 2, 7/2 is
    // 3.5 and goes up to 4, 17/5 is 3.4 and gives 3, 28/5 is 5.6 and gives 6. The withdrawn cases
    // show no rank in the banner, so their rounding is checked only in the table.
    const struct {
        const char* Saisi;
        bool Actif, Ttc;
        const char* SousTitre;
        int32_t Range;
    } cas[] = {
        {"=5/2", true, false, "Rang 2 dans le déroulant", 2},
        {"=7/2", true, false, "Rang 4 dans le déroulant", 4},
        {"=17/5", true, true, "Rang 3 dans le déroulant  -  prix TTC", 3},
        {"=28/5", false, false, "Retiré de la saisie", 6},
        {"7", false, true, "Retiré de la saisie  -  prix TTC", 7},
    };
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Saisi);
        // The codes run from ZR1 to ZR5: rows saved by earlier cases are still there, and a
        // repeated code would be refused.
        const QString code = QStringLiteral("ZR%1").arg(++n);
        auto* f = Fiche(QStringLiteral("PARAM.TYPES_TARIFS.FICHE"));
        ASSERT_NE(f, nullptr);
        f->ChCode()->SetTexte(code);
        f->ChLibelle()->SetTexte(QStringLiteral("Essai"));
        f->NbOrdre()->Focaliser();
        // The existing content is selected so that the keystrokes replace it instead of being
        // added to it. Real keystrokes are sent because the typed text, and not a ready-made
        // number, is under test.
        f->NbOrdre()->Edit()->selectAll();
        QTest::keyClicks(f->NbOrdre()->Edit(), QString::fromLatin1(c.Saisi));
        // Moving the focus away ends the entry in the rank field, and the events are handled
        // before the banner is read.
        f->ChLibelle()->Focaliser();
        QCoreApplication::processEvents();
        f->CbActif()->SetCoche(c.Actif);
        f->CbTtc()->SetCoche(c.Ttc);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->Bandeau()->SousTitre(), QString::fromUtf8(c.SousTitre));
        ASSERT_TRUE(f->Enregistrer());
        EXPECT_EQ(f->Bandeau()->SousTitre(), QString::fromUtf8(c.SousTitre));
        // Compte serves here to read one integer, the stored rank, and not to count rows.
        EXPECT_EQ(Compte(QStringLiteral("SELECT ORDRE FROM TYPES_TARIF WHERE CODE = '%1'").arg(code)), c.Range);
    }
}

// A family's form fits the window it opens in: no scroll bar.
TEST_F(TablesSimplesEcran, FamilleClientSansBarreDeDefilement)
{
    auto* f = Fiche<TxVueFicheFamilleClient>(QStringLiteral("TIERS.FAMILLES.FICHE"));
    ASSERT_NE(f, nullptr);
    // The helper's window is 700 by 500, so it is resized to the size under test and the layout is
    // given time to settle before measuring.
    FFenetre->resize(780, 740);
    QCoreApplication::processEvents();
    int pages = 0;
    for (QScrollArea* a : f->findChildren<QScrollArea*>()) {
        // Areas hidden inside the form are skipped. Visibility is asked relative to the form, so
        // the state of the window around it does not matter.
        if (!a->isVisibleTo(f))
            continue;
        ++pages;
        EXPECT_FALSE(a->verticalScrollBar()->isVisibleTo(f)) << a->widget()->minimumHeight() << " > " << a->viewport()->height();
    }
    // Without this check the test would pass if the loop had found no visible area at all.
    EXPECT_GT(pages, 0);
}

// A family: its customers refuse its deletion; its descendants are not offered as parent.
TEST_F(TablesSimplesEcran, FamilleClient)
{
    auto* f = Fiche<TxVueFicheFamilleClient>(QStringLiteral("TIERS.FAMILLES.FICHE"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EtiClients()->Texte(), QStringLiteral("Les clients rattachés s'afficheront ici une fois la famille enregistrée."));
    f->ChCode()->SetTexte(QStringLiteral("zhaut"));
    f->ChLibelle()->SetTexte(QStringLiteral("Haut"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->EtiClients()->Texte(), QStringLiteral("Aucun client n'est rattaché à cette famille."));
    f = Fiche<TxVueFicheFamilleClient>(QStringLiteral("TIERS.FAMILLES.FICHE"));
    f->ChCode()->SetTexte(QStringLiteral("zbas"));
    f->ChLibelle()->SetTexte(QStringLiteral("Bas"));
    // The new form must already offer the family saved a moment ago. The check precedes the
    // selection, which would mean nothing if the code were missing from the list.
    ASSERT_GE(f->LsParent()->IndexDuCode(QStringLiteral("ZHAUT")), 0);
    f->LsParent()->SetValeur(QStringLiteral("ZHAUT"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxFamillesClient::Lire(QStringLiteral("ZBAS")).CodeParent, QStringLiteral("ZHAUT"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Rattachée à ZHAUT"));

    f = Fiche<TxVueFicheFamilleClient>(QStringLiteral("TIERS.FAMILLES.FICHE"), QStringLiteral("ZHAUT"));
    // A negative index means the code is not offered. The family is excluded along with its child,
    // since either choice would close a loop.
    EXPECT_LT(f->LsParent()->IndexDuCode(QStringLiteral("ZBAS")), 0);
    EXPECT_LT(f->LsParent()->IndexDuCode(QStringLiteral("ZHAUT")), 0);

    // The customer is attached to the child family, and the form is reopened so that it reads the
    // new count.
    const int32_t client = Client("C1", "FAMILLE", "ZBAS");
    f = Fiche<TxVueFicheFamilleClient>(QStringLiteral("TIERS.FAMILLES.FICHE"), QStringLiteral("ZBAS"));
    EXPECT_EQ(f->EtiClients()->Texte(),
              QStringLiteral("1 client est rattaché. Les valeurs ci-dessus ne seront PAS réappliquées à sa fiche."));
    ASSERT_EQ(f->Clients().size(), 1);
    QStringList ouvertes;
    // The hook takes the place of the real opening and records its three arguments joined by bars.
    // It captures a local list by reference, so it must be removed before the test ends.
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString& droit) { ouvertes << vue + u'|' + cle + u'|' + droit; };
    f->OuvrirClient(0);
    SurOuvrirFiche = nullptr;
    // The customer form is asked for by the identifier returned at insertion, not by the code C1,
    // and with the right of the customer list.
    EXPECT_EQ(ouvertes, QStringList{QStringLiteral("TIERS.CLIENTS.FICHE|%1|TIERS.CLIENTS").arg(client)});
    TxBoites boites;
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->Supprimer();
    // The refusal comes first, alone: no « Supprimer définitivement… ? » before it.
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("La suppression de la famille client ZBAS n'a pas abouti : 1 client est "
                                                       "rattaché à cette famille : elle ne peut pas être supprimée."));
    EXPECT_TRUE(TxFamillesClient::Existe(QStringLiteral("ZBAS")));
    // From the list as well.
    boites.Vues.clear();
    TxVueFichier* l = ListeFichier(QStringLiteral("TIERS.FAMILLES"));
    ASSERT_NE(l, nullptr);
    int ligne = -1;
    for (int i = 0; i < l->Source()->NbLignes(); ++i)
        if (l->Source()->Valeur(i, QStringLiteral("CODE")) == QStringLiteral("ZBAS"))
            ligne = i;
    ASSERT_GE(ligne, 0);
    l->Grille()->AllerA(ligne);
    l->SupprimerLigne();
    EXPECT_TRUE(TxFamillesClient::Existe(QStringLiteral("ZBAS")));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("La suppression de la famille client ZBAS n'a pas abouti : 1 client est "
                                                       "rattaché à cette famille : elle ne peut pas être supprimée."));
}

// These functions build sentences from their arguments alone, so limits are tested without
// creating hundreds of rows. The first argument is true for a family not yet saved. With 250
// customers and 200 listed the sentence gives both numbers; with 3 and 3 the second is left out.
TEST_F(TablesSimplesEcran, TextesDesFamilles)
{
    EXPECT_EQ(TexteClientsDeFamille(false, 250, 200),
              QStringLiteral("250 clients sont rattachés, les 200 premiers sont listés. Les valeurs ci-dessus ne seront PAS "
                             "réappliquées à leurs fiches."));
    EXPECT_EQ(TexteClientsDeFamille(false, 3, 3),
              QStringLiteral("3 clients sont rattachés. Les valeurs ci-dessus ne seront PAS réappliquées à leurs fiches."));
    EXPECT_EQ(TexteFournisseursDeFamille(false, 2), QStringLiteral("2 fournisseurs portent cette famille."));
    EXPECT_EQ(TexteFournisseursDeFamille(true, 0), QStringLiteral("Aucun fournisseur encore : la famille n'est pas enregistrée."));
}

// A cycle reached through another workstation's chain: the data layer's refusal.
TEST_F(TablesSimplesEcran, FamilleFournisseurEtCycle)
{
    auto* f = Fiche<TxVueFicheFamilleFournisseur>(QStringLiteral("TIERS.FAMILLES_FOURNISSEUR.FICHE"));
    ASSERT_NE(f, nullptr);
    f->ChCode()->SetTexte(QStringLiteral("za"));
    f->ChLibelle()->SetTexte(QStringLiteral("A"));
    ASSERT_TRUE(f->Enregistrer());
    // Written straight into the table, as another workstation would do, so the open form knows
    // nothing of it. ZB already has ZA as parent; giving ZA the parent ZB would close the chain
    // ZA, ZB, ZA.
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_FOURNISSEUR (CODE, LIBELLE, CODE_PARENT) VALUES ('ZB', 'B', 'ZA')"));
    // The form was filled before ZB existed: ZB is offered there as it would be by a stale list.
    f->LsParent()->Ajouter(QStringLiteral("ZB"), QStringLiteral("B"));
    f->LsParent()->SetValeur(QStringLiteral("ZB"));
    TxBoites boites;
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte,
              QStringLiteral("L'enregistrement de la famille fournisseur n'a pas abouti : cette famille serait son propre "
                             "parent, directement ou par la chaîne de ses parents."));
    // The stored parent is still empty, so the refusal came before anything was written.
    EXPECT_TRUE(TxFamillesFournisseur::Lire(QStringLiteral("ZA")).CodeParent.isEmpty());
    EXPECT_EQ(f->EtiFournisseurs()->Texte(), QStringLiteral("Aucun fournisseur ne porte cette famille."));
}

// The country form's refusals, in their order, then a save.
TEST_F(TablesSimplesEcran, FichePays)
{
    auto* f = Fiche<TxVueFichePays>(QStringLiteral("PARAM.PAYS.FICHE"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LdCircuit()->Valeur(), QStringLiteral("EREPORTING"));
    // The three cases use the same open form, so each one sets all four fields again. A one-letter
    // code is refused on the code; a UE country without prefix, then a one-letter prefix outside
    // the UE, are refused on the prefix.
    const struct {
        const char *Code, *Zone, *Prefixe, *Message;
        bool SurCode;
    } cas[] = {
        {"F", "UE", "", "Deux lettres exactement (code ISO)", true},
        {"xz", "UE", "", "Obligatoire en zone UE", false},
        {"xz", "HORS_UE", "X", "Deux lettres exactement", false},
    };
    for (const auto& c : cas) {
        f->ChCode()->SetTexte(QString::fromLatin1(c.Code));
        f->ChNom()->SetTexte(QStringLiteral("Essai"));
        f->LdZone()->SetValeur(QString::fromLatin1(c.Zone));
        f->ChPrefixe()->SetTexte(QString::fromLatin1(c.Prefixe));
        EXPECT_FALSE(f->Enregistrer()) << c.Message;
        // SurCode picks the field that must carry the message, so a right sentence under the wrong
        // field also fails.
        EXPECT_EQ((c.SurCode ? f->ChCode() : f->ChPrefixe())->Message(), QString::fromUtf8(c.Message));
        EXPECT_FALSE(TxListePays::Existe(QStringLiteral("XZ")));
    }
    // The code and name left by the last case are valid, so only the zone and prefix are
    // corrected. The prefix typed as "xz" must be stored in upper case, like the code.
    f->LdZone()->SetValeur(QStringLiteral("UE"));
    f->ChPrefixe()->SetTexte(QStringLiteral("xz"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("XZ  -  Essai"));
    const TxPays p = TxListePays::Lire(QStringLiteral("XZ"));
    EXPECT_EQ(p.PrefixeTva, QStringLiteral("XZ"));
    // The circuit was never touched: the default seen at opening is what gets saved.
    EXPECT_EQ(p.CircuitFe, QStringLiteral("EREPORTING"));
    bool offert = false;
    for (const TxCodeLibelle& e : TxReferences::Pays())
        offert = offert || e.Code == QStringLiteral("XZ");
    EXPECT_TRUE(offert);
}

// The first check needs a database with no sales category in this zone. When several carry it, the
// lowest code is proposed: ZD1 is inserted first, yet ZD0 is the answer.
TEST_F(TablesSimplesEcran, CategorieProposee)
{
    EXPECT_EQ(CategorieProposeePourZone(QStringLiteral("DOM_TOM")),
              QStringLiteral("Aucune catégorie de vente ne porte cette zone : rien ne sera proposé sur la fiche client."));
    for (const char* c : {"ZD1", "ZD0"})
        Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, ZONE) VALUES (?, 'Essai', FALSE, 'DOM_TOM')"),
               {QString::fromLatin1(c)});
    EXPECT_EQ(CategorieProposeePourZone(QStringLiteral("DOM_TOM")), QStringLiteral("Catégorie de vente proposée : « ZD0 »."));
}

// A category laid by the software: code and VAT rule frozen, its label saved, not deleted.
TEST_F(TablesSimplesEcran, FicheCategorie)
{
    Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, ZONE, SYSTEME) "
                          "VALUES ('ZSYS', 'Logiciel', FALSE, 'UE', TRUE)"));
    auto* f = Fiche<TxVueFicheCategorieVente>(QStringLiteral("PARAM.CATEGORIES.FICHE"), QStringLiteral("ZSYS"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Figé : posé par le logiciel"));
    EXPECT_FALSE(f->CbSoumis()->isEnabled());
    f->ChLibelle()->SetTexte(QStringLiteral("Renommée"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIBELLE FROM CATEGORIES_VENTE WHERE CODE = 'ZSYS'")), QStringLiteral("Renommée"));
    // The label has changed but the VAT rule is still the inserted one: saving a form with a
    // disabled box must not rewrite its value.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM CATEGORIES_VENTE WHERE CODE = 'ZSYS' AND SOUMIS_TVA = FALSE")), 1);
    TxBoites boites;
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->Supprimer();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_TRUE(boites.Vues.back().Texte.contains(QStringLiteral("Cette catégorie est posée par le logiciel : elle ne se supprime pas.")))
        << boites.Vues.back().Texte.toStdString();
    EXPECT_TRUE(TxCategoriesVente::Existe(QStringLiteral("ZSYS")));

    // A new category, to check the values a form starts with and the sentences derived from them
    // before anything is typed.
    f = Fiche<TxVueFicheCategorieVente>(QStringLiteral("PARAM.CATEGORIES.FICHE"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Soumis à TVA  -  zone FR"));
    EXPECT_EQ(f->LdTva()->Message(), QStringLiteral("TVA calculée au taux porté par chaque article."));
}

// A company record naming the country: the question, then the name replaced or nothing written.
TEST_F(TablesSimplesEcran, NomDuPaysDansLesRenseignementsGeneraux)
{
    Ecrire(QStringLiteral("INSERT INTO PAYS (CODE, NOM, ZONE, ACTIF) VALUES ('ZY', 'Zylande', 'HORS_UE', TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('ZG', 'Garage', 'Zylande')"));
    const QString question = QStringLiteral("Les renseignements généraux désignent ce pays par son nom « Zylande ». Il y sera "
                                            "remplacé par « Zyland ». Continuer ?");
    // The refusal runs first because it must leave both tables as they were, so the acceptance
    // then starts from the same data and meets the same question.
    for (const char* reponse : {"Non", "Oui"}) {
        auto* f = Fiche<TxVueFichePays>(QStringLiteral("PARAM.PAYS.FICHE"), QStringLiteral("ZY"));
        f->ChNom()->SetTexte(QStringLiteral("Zyland"));
        TxBoites boites;
        boites.Cliquer(QString::fromLatin1(reponse));
        // The first letter is enough to tell the two answers apart. It gives the expected result
        // of the save and the name expected in both tables.
        const bool oui = *reponse == 'O';
        EXPECT_EQ(f->Enregistrer(), oui);
        ASSERT_EQ(boites.Vues.size(), 1u);
        EXPECT_EQ(boites.Vues[0].Texte, question);
        EXPECT_EQ(Valeur(QStringLiteral("SELECT PAYS FROM SOCIETES WHERE CODE = 'ZG'")),
                  oui ? QStringLiteral("Zyland") : QStringLiteral("Zylande"));
        // The country and the company record change together or not at all: a refusal that still
        // renamed the country would leave the company with a name no country has.
        EXPECT_EQ(TxListePays::Lire(QStringLiteral("ZY")).Nom, oui ? QStringLiteral("Zyland") : QStringLiteral("Zylande"));
    }
    // No company row holds the name: no question.
    Ecrire(QStringLiteral("UPDATE SOCIETES SET PAYS = 'ZY' WHERE CODE = 'ZG'"));
    // The country is now called Zyland and the company row holds the code ZY. Renaming the country
    // leaves that reference valid, so the save goes through without any box.
    auto* f = Fiche<TxVueFichePays>(QStringLiteral("PARAM.PAYS.FICHE"), QStringLiteral("ZY"));
    f->ChNom()->SetTexte(QStringLiteral("Zylandie"));
    TxBoites boites;
    EXPECT_TRUE(f->Enregistrer());
    EXPECT_TRUE(boites.Vues.empty());
}

// Both family lists read their rows, the count of carriers beside each.
TEST_F(TablesSimplesEcran, ListesDesFamilles)
{
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('ZF1', 'Flottes')"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_FOURNISSEUR (CODE, LIBELLE) VALUES ('ZP1', 'Pièces')"));
    Client("C1", "FAMILLE", "ZF1");
    const struct {
        const char *Cle, *Code, *Nombre, *Vide;
    } cas[] = {
        {"TIERS.FAMILLES", "ZF1", "NB_CLIENTS", "Aucune famille client ne correspond aux critères."},
        {"TIERS.FAMILLES_FOURNISSEUR", "ZP1", "NB_FOURNISSEURS", "Aucune famille fournisseur ne correspond aux critères."},
    };
    for (const auto& c : cas) {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        auto* v = dynamic_cast<TxVueFichier*>(TxRegistreVues::Classe(QString::fromLatin1(c.Cle))(nullptr));
        ASSERT_NE(v, nullptr) << c.Cle;
        v->SetCle(QString::fromLatin1(c.Cle));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        int ligne = -1;
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == QLatin1String(c.Code))
                ligne = i;
        ASSERT_GE(ligne, 0) << c.Cle;
        // The second letter separates the two cases: ZF1 has one customer and expects 1, ZP1 has
        // no supplier and expects 0 rather than an empty cell.
        EXPECT_EQ(v->Source()->Valeur(ligne, QString::fromLatin1(c.Nombre)), *c.Code == 'Z' && c.Code[1] == 'F' ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(v->Grille()->MessageVide, QString::fromUtf8(c.Vide)) << c.Cle;
    }
    // The customer families' keys are read without counting any customer;
    // a sort on the count reads the whole statement, in the same order.
    FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('ZF2', 'Artisans')"));
    // ZF2 receives two customers against one for ZF1, so a descending sort on the count must put
    // the later family first, whatever its code or label.
    Client("C2", "FAMILLE", "ZF2");
    Client("C3", "FAMILLE", "ZF2");
    auto* v = dynamic_cast<TxVueFichier*>(TxRegistreVues::Classe(QStringLiteral("TIERS.FAMILLES"))(nullptr));
    ASSERT_NE(v, nullptr);
    v->SetCle(QStringLiteral("TIERS.FAMILLES"));
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    QVariantList valeurs;
    // The text of the key query is inspected, not its result: under the default sort it must not
    // touch the customer table, which would make opening the list pay for the counts.
    EXPECT_FALSE(v->Source()->RequeteCles(valeurs).contains(QStringLiteral("TIERS_CLIENT")));
    // The sort is set first and the reload applies it. Sorting on the count brings the customer
    // table into the key query, and the rows must then come as ZF2 with 2, then ZF1 with 1.
    v->Source()->DefinirTri({{QStringLiteral("NB_CLIENTS"), stDecroissant}});
    v->Source()->Recharger();
    EXPECT_TRUE(v->Source()->RequeteCles(valeurs).contains(QStringLiteral("TIERS_CLIENT")));
    ASSERT_GE(v->Source()->NbLignes(), 2);
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("CODE")), QStringLiteral("ZF2"));
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("NB_CLIENTS")), QStringLiteral("2"));
    EXPECT_EQ(v->Source()->Valeur(1, QStringLiteral("CODE")), QStringLiteral("ZF1"));
}

// The lists' displays: zone labels, Oui/Non texts and the usage counts.
TEST_F(TablesSimplesEcran, AffichagesDesListes)
{
    // The values are chosen so that the displayed text differs from the stored one: a zone code
    // becomes its label, and booleans become Oui or Non.
    Ecrire(QStringLiteral("INSERT INTO PAYS (CODE, NOM, ZONE, ACTIF) VALUES ('ZY', 'Zylande', 'UE', FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, ZONE) VALUES ('ZCAT', 'Essai', FALSE, 'UE')"));
    Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('ZS1', 'Nord')"));
    // ZS2 stays without customers next to ZS1, which has one, so a count that ignored the sector
    // would show in one of the two.
    Ecrire(QStringLiteral("INSERT INTO SECTEURS_GEO (CODE, LIBELLE) VALUES ('ZS2', 'Sud')"));
    Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF, TTC) VALUES ('ZTA', 'Garage', 9002, FALSE, TRUE)"));
    Client("C1", "SECTEUR_GEO", "ZS1");
    Client("C2", "CATEGORIE_VENTE", "ZCAT");
    const struct {
        const char *Cle, *Code, *Colonne, *Attendu;
    } cas[] = {
        {"PARAM.PAYS", "ZY", "ZONE", "Union européenne"},
        {"PARAM.PAYS", "ZY", "ACTIF", "Non"},
        {"PARAM.PAYS", "ZY", "NB_ADRESSES", "0"},
        {"PARAM.CATEGORIES", "ZCAT", "SOUMIS_TVA", "Non"},
        {"PARAM.CATEGORIES", "ZCAT", "NB_CLIENTS", "1"},
        {"PARAM.CATEGORIES", "ZCAT", "NB_FOURNISSEURS", "0"},
        {"PARAM.SECTEURS_GEO", "ZS1", "NB_CLIENTS", "1"},
        {"PARAM.SECTEURS_GEO", "ZS2", "NB_CLIENTS", "0"},
        {"PARAM.TYPES_TARIFS", "ZTA", "ACTIF", "Non"},
        {"PARAM.TYPES_TARIFS", "ZTA", "TTC", "Oui"},
    };
    for (const auto& c : cas) {
        // The list is reopened for each case, even when the key is the same as before, so no case
        // depends on the state left by the previous one.
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        auto* v = dynamic_cast<TxVueFichier*>(TxRegistreVues::Classe(QString::fromLatin1(c.Cle))(nullptr));
        ASSERT_NE(v, nullptr) << c.Cle;
        v->SetCle(QString::fromLatin1(c.Cle));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        int ligne = -1;
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == QLatin1String(c.Code))
                ligne = i;
        ASSERT_GE(ligne, 0) << c.Cle << " " << c.Code;
        // The value compared is the text the source gives for the cell, counts included, which is
        // why the expected numbers are written as strings.
        EXPECT_EQ(v->Source()->Valeur(ligne, QString::fromLatin1(c.Colonne)), QString::fromUtf8(c.Attendu))
            << c.Cle << " " << c.Colonne;
    }
}

} // namespace
