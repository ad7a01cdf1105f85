// The company page and the contact dialog, through their widgets on a copy of
// the model (the civilities come from the dossier).
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Contact.h"
#include "ui/forms/PageEntreprise.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives two pieces of UI through their real widgets and reads the result back from labels,
// geometry and the edited record. The first test shows the same record again and again with more
// of it filled in, and checks the French text built for each row. The second needs a database
// because the dialog offers civilities, so its fixture prepares one and replaces the modal display
// with a hook that types and answers in the user's place. Pixel density is forced first in both,
// since sizes and positions are compared exactly.
const QString Nbsp = QString(QChar(0x00A0));

TEST(PageEntreprise, VideEtValeurs)
{
    TxEtatUi etat;
    ForcerPixelsParPouce(96);
    QWidget page;
    TxPageEntreprise p(&page, &page);
    int actualise = 0;
    // The sender must be the page itself, not the button that was clicked inside it.
    p.OnActualiser = [&](QObject* s) {
        EXPECT_EQ(s, &p);
        ++actualise;
    };
    TxEntrepriseTiers e;
    p.Montrer(e);
    EXPECT_FALSE(p.EtiVide()->isHidden());
    EXPECT_TRUE(p.Valeurs()[0]->isHidden());
    p.BtActualiser()->Cliquer();
    EXPECT_EQ(actualise, 1);
    // Positions are laid out even while the rows are hidden, so they can be checked before any
    // data is shown.
    EXPECT_EQ(p.Valeurs()[11]->geometry().top(), 324);
    EXPECT_EQ(p.EtiLuLe()->geometry().top(), 432);

    // Stored but empty: rows shown, "Cessée", "Aucun compte publié".
    e.Existant = true;
    p.Montrer(e);
    // isHidden() is asked rather than isVisible(): the parent page is never shown, so isVisible()
    // would be false for every child.
    EXPECT_TRUE(p.EtiVide()->isHidden());
    EXPECT_FALSE(p.Valeurs()[0]->isHidden());
    EXPECT_EQ(p.Valeurs()[6]->Texte(), QStringLiteral("Cessée"));
    EXPECT_EQ(p.Valeurs()[9]->Texte(), QStringLiteral("Aucun compte publié"));
    EXPECT_TRUE(p.EtiLuLe()->Texte().isEmpty());

    struct Cas {
        const char* Nature;
        QString Forme;
    };
    // 5499 has a label, which is followed by its code; 5308 has none and falls back to the bare
    // code; an empty code gives an empty text, not an empty pair of brackets.
    for (const Cas& c : {Cas{"5499", QStringLiteral("SARL (5499)")}, Cas{"5308", QStringLiteral("code INSEE 5308")},
                         Cas{"", QString()}}) {
        e.NatureJuridique = QString::fromLatin1(c.Nature);
        p.Montrer(e);
        EXPECT_EQ(p.Valeurs()[2]->Texte(), c.Forme) << c.Nature;
    }
    e.Categorie = QStringLiteral("PME");
    // A year of 0 means unknown and is left out, so the category ends without brackets while the
    // staff range below ends with (2022).
    e.AnneeCategorie = 0;
    e.TrancheEffectif = QStringLiteral("11");
    e.AnneeEffectif = 2022;
    e.AvecFinances = true;
    e.AnneeFinances = 2023;
    // Amounts are shown in whole euros, rounded, with no-break spaces between thousands:
    // 1234567.89 gives 1 234 568 and -1500.4 gives -1 500.
    e.ChiffreAffaires = Monnaie::DepuisDouble(1234567.89);
    e.ResultatNet = Monnaie::DepuisDouble(-1500.4);
    e.NbEtablissements = 3;
    e.NbEtablissementsOuverts = 2;
    e.Actif = true;
    e.DateCreation = DateHeure::Depuis(1998, 3, 2);
    e.LuLe = DateHeure::Depuis(2026, 12, 16, 9, 5);
    p.Montrer(e);
    EXPECT_EQ(p.Valeurs()[3]->Texte(), QStringLiteral("PME, petite ou moyenne entreprise"));
    EXPECT_EQ(p.Valeurs()[4]->Texte(), QStringLiteral("10 à 19 salariés (2022)"));
    EXPECT_EQ(p.Valeurs()[5]->Texte(), QStringLiteral("02/03/1998"));
    EXPECT_EQ(p.Valeurs()[6]->Texte(), QStringLiteral("En activité"));
    EXPECT_EQ(p.Valeurs()[8]->Texte(), QStringLiteral("2 ouverts sur 3"));
    EXPECT_EQ(p.Valeurs()[9]->Texte(), QStringLiteral("1") + Nbsp + QStringLiteral("234") + Nbsp + QStringLiteral("568 € (comptes 2023)"));
    EXPECT_EQ(p.Valeurs()[10]->Texte(), QStringLiteral("-1") + Nbsp + QStringLiteral("500 €"));
    EXPECT_EQ(p.EtiLuLe()->Texte(), QStringLiteral("Lu dans l'annuaire des entreprises de l'État le 16/12/2026 à 09:05"));
    p.Activer(false);
    EXPECT_FALSE(p.BtActualiser()->isEnabled());
    ForcerPixelsParPouce(0);
}

// Gives each test an embedded database holding the civility M, and takes away the modal hook
// afterwards.
class ContactDialogue : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        // Emptied before the test and again after it, so that lists read from one test's database
        // do not serve the next.
        TxReferences::Vider();
        // MATCHING (CODE) makes this an update when M is already there, so the row is not
        // duplicated.
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('M', 'Monsieur', 1) MATCHING (CODE)"));
        });
    }
    void TearDown() override
    {
        // The hook holds references to locals of the test body, which are gone by now, so it is
        // dropped before anything else.
        SurMontrerModal = nullptr;
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
};

TEST_F(ContactDialogue, NomObligatoireEtRetour)
{
    TxContactTiers c;
    c.Vider();
    c.Id = 12;
    c.Nouvelle = true;
    int montre = 0;
    QStringList refus;
    // Stands in for the user: its return value is the dialog's answer. The first pass accepts a
    // name made of spaces, which is refused, so the hook is called a second time on the dialog.
    SurMontrerModal = [&](QDialog* d) {
        ++montre;
        EXPECT_EQ(d->width(), 620);
        EXPECT_EQ(d->height(), 428);
        auto* nom = d->findChild<TZov_Champ*>(QStringLiteral("Nom"));
        if (montre == 1) {
            nom->SetTexte(QStringLiteral("   "));
            d->findChild<TZov_Champ*>(QStringLiteral("Fonction"))->SetTexte(QStringLiteral("  Comptable  "));
            return mrOk;
        }
        // Read on the second pass, before the name is typed again, while the refusal is still
        // displayed on the field.
        refus << nom->Message();
        // Everything typed is still there.
        EXPECT_EQ(d->findChild<TZov_Champ*>(QStringLiteral("Fonction"))->Texte(), QStringLiteral("  Comptable  "));
        nom->SetTexte(QStringLiteral("  Jeanne Martin "));
        d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Civilite"))->ChoisirCode(QStringLiteral("M"));
        d->findChild<TZov_Memo*>(QStringLiteral("Note"))->SetTexte(QStringLiteral("  ligne 1\r\nligne 2 "));
        d->findChild<TZov_Case*>(QStringLiteral("Actif"))->SetCoche(false);
        return mrOk;
    };
    ASSERT_TRUE(xSaisirContact(c, QStringLiteral("Nouveau contact")));
    EXPECT_EQ(montre, 2);
    EXPECT_EQ(refus, QStringList({QStringLiteral("Le nom est obligatoire")}));
    EXPECT_EQ(c.Nom, QStringLiteral("Jeanne Martin"));
    EXPECT_EQ(c.Fonction, QStringLiteral("Comptable"));
    EXPECT_EQ(c.Civilite, QStringLiteral("M"));
    // The name and function are trimmed, but the note keeps its outer spaces and its line break
    // exactly as typed.
    EXPECT_EQ(c.Note, QStringLiteral("  ligne 1\r\nligne 2 "));
    EXPECT_TRUE(c.Destination.isEmpty());
    EXPECT_FALSE(c.Actif);
    // The identifier and the new-record mark are not edited in the dialog and must come back as
    // they went in.
    EXPECT_EQ(c.Id, 12);
    EXPECT_TRUE(c.Nouvelle);

    // Cancelling after a refused name leaves the contact untouched.
    montre = 0;
    SurMontrerModal = [&](QDialog* d) {
        // The counter moves on while the text is chosen: the first call types an empty name and,
        // with montre at 1, answers mrOk; the second types Autre and, with montre at 2, cancels.
        d->findChild<TZov_Champ*>(QStringLiteral("Nom"))->SetTexte(montre++ == 0 ? QString() : QStringLiteral("Autre"));
        return montre == 1 ? mrOk : mrCancel;
    };
    const TxContactTiers avant = c;
    EXPECT_FALSE(xSaisirContact(c, QStringLiteral("Contact : Jeanne Martin")));
    EXPECT_EQ(c.Nom, avant.Nom);
    EXPECT_EQ(montre, 2);
}

} // namespace
