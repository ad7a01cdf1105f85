// The currencies' list: today's rate, a rate dated tomorrow ignored, a
// currency without rate greyed, the euro as the reference, and the delete of
// a currency in use, or of the euro, refused.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Devises.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the currencies' list and form, shown in a small test window under an administrator
// session. Tests write their rows with Ecrire first, then call Liste, or the free function
// FicheDevise for the form, since the screens read the database when they open. FFenetre holds the
// window of either one, so opening a screen closes the one before.
class DevisesEcran : public TestBaseEmbarquee {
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
        // The reference lists are static and would outlive a test, so they are emptied to be read
        // again from this test's database.
        TxReferences::Vider();
    }
    void TearDown() override
    {
        // The window goes while the session is still open, so no view outlives the user it was
        // opened for.
        FFenetre.reset();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueDevises* Liste()
    {
        // Assigning the new window destroys the previous one, so a view pointer from an earlier
        // call must not be used again.
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
        // The view is built through the registry, as the application does from a key. The cast
        // gives null if the key leads to another class.
        auto* v = dynamic_cast<TxVueDevises*>(TxRegistreVues::Classe(QStringLiteral("PARAM.DEVISES"))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QStringLiteral("PARAM.DEVISES"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    static void Ecrire(const QString& sql)
    {
        // Each statement is committed alone, so the next one and the screens see its result.
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
    // Finds a row by its code, because the order of the list and the currencies already present
    // are not known. Returns -1 when the code is absent, hence the ASSERT_GE checks in the
    // callers.
    static int LigneDe(TxVueFichier* v, const char* code)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("CODE")) == QLatin1String(code))
                return i;
        return -1;
    }
};

TEST_F(DevisesEcran, CoursDuJour)
{
    // The euro may already be in the database: matching on the code updates it instead of failing
    // on a duplicate.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('EUR', 'Euro') MATCHING (CODE)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZUS', 'Dollar d''essai')"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZGB', 'Livre d''essai')"));
    // ZUS gets 1.02 three days ago, 1.08 today and 1.5 tomorrow. The rate in force is the latest
    // one not after today, so 1.08.
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE - 3, 1.02)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE, 1.08)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE + 1, 1.5)"));
    // Its only rate starts tomorrow, so today ZGB has none in force.
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZGB', CURRENT_DATE + 1, 0.9)"));
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int us = LigneDe(v, "ZUS"), gb = LigneDe(v, "ZGB"), eur = LigneDe(v, "EUR");
    ASSERT_GE(us, 0);
    ASSERT_GE(gb, 0);
    ASSERT_GE(eur, 0);
    EXPECT_EQ(v->Source()->Valeur(us, QStringLiteral("COURS_DU_JOUR")), QStringLiteral("1,08"));
    // The count covers all the recorded rates, tomorrow's included, unlike today's rate, which
    // leaves that one out.
    EXPECT_EQ(v->Source()->Valeur(us, QStringLiteral("NB_COURS")), QStringLiteral("3"));
    // No rate in force gives an empty cell, not a zero that could be taken for a rate.
    EXPECT_EQ(v->Source()->Valeur(gb, QStringLiteral("COURS_DU_JOUR")), QString());
    EXPECT_EQ(v->Source()->Valeur(gb, QStringLiteral("NB_COURS")), QStringLiteral("1"));
    EXPECT_EQ(v->Source()->Valeur(eur, QStringLiteral("COURS_DU_JOUR")), QString());
    EXPECT_EQ(v->Source()->Valeur(eur, QStringLiteral("NB_COURS")), QStringLiteral("0"));
    EXPECT_EQ(v->Grille()->MessageVide, QStringLiteral("Aucune devise ne correspond aux critères."));
    QStringList titres;
    // Joining the titles lets one comparison check their wording, their order and that no other
    // column is visible.
    for (TxColonneListe* c : v->Source()->ColonnesVisibles())
        titres << c->Titre;
    EXPECT_EQ(titres.join(u'|'), QStringLiteral("Code ISO|Nom|Symbole|Cours du jour|Relevés|Décimales"));
}

TEST_F(DevisesEcran, UneDeviseUtiliseeNeSeSupprimePas)
{
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZCH', 'Franc d''essai')"));
    // The customer refers to ZCH, which is what makes the delete fail.
    Ecrire(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, DEVISE) VALUES ('CLIENT', 'ZC1', 'ZCH')"));
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int ligne = LigneDe(v, "ZCH");
    ASSERT_GE(ligne, 0);
    // SupprimerLigne takes the current row, so the grid is moved there first.
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    // Answers are queued before the call, because the question opens inside SupprimerLigne. Yes is
    // given, so the refusal comes after the confirmation and is the last box seen.
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("La suppression de la devise ZCH n'a pas abouti : cette devise est utilisée : "
                                                       "elle ne peut pas être supprimée. Décochez « Actif » pour cesser de la "
                                                       "proposer."));
    // The fallback is -1, so a failed query could not pass for a count.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DEVISES WHERE CODE = 'ZCH'"), {}, -1), 1);
}

// The rate dialog: a taken date refused (the edited rate keeps its own), 0
// and too large a value refused, the dialog kept until the entry passes.
TEST_F(DevisesEcran, DialogueDuCours)
{
    // The time is dropped, because the dates are compared as whole days further down.
    const DateHeure j = DateHeure::Aujourdhui().SansHeure();
    const QVector<TxCoursDevise> cours = {{j - 1, 1.05}, {j, 1.08}};
    TxBoites boites;
    QStringList refus;
    // Builds an answer that first notes the messages left by the previous attempt, then types a
    // new entry and confirms it. So refus[1] holds the refusal of the first entry, and refus[0]
    // what the dialog showed on opening.
    auto saisir = [&refus](DateHeure d, double v) {
        return [&refus, d, v](QDialog* f) {
            auto* date = f->findChild<TZov_Date*>(QStringLiteral("Date"));
            auto* valeur = f->findChild<TZov_Nombre*>(QStringLiteral("Valeur"));
            refus << (date->Message() + QStringLiteral(" | ") + valeur->Message());
            date->SetValeur(d);
            valeur->SetValeur(v);
            return int(mrOk);
        };
    };
    boites.Repondre(saisir(j, 1.1));          // taken by the second rate
    boites.Repondre(saisir(j + 1, 0));        // not positive
    boites.Repondre(saisir(j + 1, 1e7));      // too large
    boites.Repondre(saisir(j + 1, 1.12));     // passes
    TxCoursDevise saisi;
    // Index -1 stands for a new rate, so no date of the list is exempt from the duplicate check.
    ASSERT_TRUE(xSaisirCoursDevise(QStringLiteral("USD"), cours, -1, saisi));
    EXPECT_EQ(saisi.Date, j + 1);
    EXPECT_EQ(saisi.ValeurEuro, 1.12);
    // Four answers used means three refusals, each bringing the dialog back, then the entry that
    // passed.
    ASSERT_EQ(refus.size(), 4);
    EXPECT_TRUE(refus[1].startsWith(QStringLiteral("Un cours existe déjà à cette date"))) << refus[1].toStdString();
    EXPECT_TRUE(refus[2].endsWith(QStringLiteral("Strictement positive"))) << refus[2].toStdString();
    // 1e7 is 10,000,000, just above the limit. The thousands in the message are separated by
    // no-break spaces, so ordinary ones would not match.
    EXPECT_TRUE(refus[3].endsWith(QStringLiteral("Au plus 9\u00A0999\u00A0999,999999"))) << refus[3].toStdString();

    // The edited rate keeps its own date.
    boites.Repondre(saisir(j, 1.09));
    // Index 1 is the rate dated today. The same date was refused above for a new rate, and passes
    // here because it belongs to the rate being edited.
    ASSERT_TRUE(xSaisirCoursDevise(QStringLiteral("USD"), cours, 1, saisi));
    EXPECT_EQ(saisi.ValeurEuro, 1.09);
    // Cancelled: nothing.
    boites.Repondre([](QDialog*) { return int(mrCancel); });
    EXPECT_FALSE(xSaisirCoursDevise(QStringLiteral("USD"), cours, -1, saisi));
}

// Opens the currency form in a new window, with an empty code for a new currency. The window is
// handed back through the caller's pointer: the form lives until the next call or TearDown, and an
// earlier form pointer must be dropped.
TxVueFicheDevise* FicheDevise(std::unique_ptr<TxFenetreEssai>& fenetre, const QString& code)
{
    fenetre = std::make_unique<TxFenetreEssai>(760, 620);
    auto* f = dynamic_cast<TxVueFicheDevise*>(TxRegistreVues::Classe(QStringLiteral("PARAM.DEVISES.FICHE"))(nullptr));
    EXPECT_NE(f, nullptr);
    f->SetCle(QStringLiteral("PARAM.DEVISES.FICHE"));
    fenetre->Montrer(f);
    f->Ouvrir(code);
    QCoreApplication::processEvents();
    return f;
}

// A new currency: its code checked, a rate typed in the dialog, saved with
// the form and read back in today's line; a rate dated tomorrow ignored.
TEST_F(DevisesEcran, FicheEtSesCours)
{
    auto* f = FicheDevise(FFenetre, QString());
    ASSERT_NE(f, nullptr);
    // Two letters only, so the save must stop at the code.
    f->ChCode()->SetTexte(QStringLiteral("US"));
    f->ChLibelle()->SetTexte(QStringLiteral("Dollar d'essai"));
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->ChCode()->Message(), QStringLiteral("Trois lettres : code ISO 4217"));
    // Lower case is accepted: the currency is opened again further down as "ZUS".
    f->ChCode()->SetTexte(QStringLiteral("zus"));
    EXPECT_EQ(f->EtiParite()->Texte(), QStringLiteral("Aucun cours applicable aujourd'hui : cette devise ne peut rien convertir."));
    TxBoites boites;
    const DateHeure j = DateHeure::Aujourdhui().SansHeure();
    auto saisir = [](DateHeure d, double v) {
        return [d, v](QDialog* x) {
            x->findChild<TZov_Date*>(QStringLiteral("Date"))->SetValeur(d);
            x->findChild<TZov_Nombre*>(QStringLiteral("Valeur"))->SetValeur(v);
            return int(mrOk);
        };
    };
    // The answer must be ready before NouveauCours, which opens the dialog and waits for it.
    boites.Repondre(saisir(j, 1.08));
    f->NouveauCours();
    boites.Repondre(saisir(j + 1, 1.5));
    f->NouveauCours();
    // Both rates are in the form's list before anything is saved; Enregistrer stores them together
    // with the currency.
    EXPECT_EQ(f->ListeCours()->count(), 2);
    ASSERT_TRUE(f->Enregistrer());
    // A fresh form read from the database, so what follows checks what was stored, not what was
    // typed.
    f = FicheDevise(FFenetre, QStringLiteral("ZUS"));
    EXPECT_EQ(f->Cours().size(), 2);
    // Once the currency exists its code can no longer be edited.
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    // 100 / 1.08 = 92.59. Had tomorrow's 1.5 been used, the line would give 66.67.
    EXPECT_EQ(f->EtiParite()->Texte(), QStringLiteral("Aujourd'hui : 1 € = 1,08 USD   ·   100 USD = 92,59 €")
                                           .replace(QStringLiteral("USD"), QStringLiteral("ZUS")));
    // The latest first: removing it leaves today's.
    f->ListeCours()->setCurrentRow(0);
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->SupprimerCours();
    // The removal only marks the form as modified; the stored rate goes with the save that
    // follows.
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    ASSERT_EQ(TxDevises::Lire(QStringLiteral("ZUS")).Cours.size(), 1);
    EXPECT_EQ(TxDevises::Lire(QStringLiteral("ZUS")).Cours[0].ValeurEuro, 1.08);
}

// A new rate is proposed today at the rate in force today; removing one asks
// first, naming its date; the subtitle counts the rates as edited.
TEST_F(DevisesEcran, CoursProposeRetraitDemandeEtReleves)
{
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZUS', 'Dollar d''essai')"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE - 3, 1.02)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE + 1, 1.5)"));
    auto* f = FicheDevise(FFenetre, QStringLiteral("ZUS"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("2 relevés de cours"));

    const DateHeure j = DateHeure::Aujourdhui().SansHeure();
    TxBoites boites;
    DateHeure datePropose;
    // The value starts at -1, so 1.02 can only come from the dialog.
    double valeurProposee = -1;
    // The answer changes nothing and confirms, so the rate added is exactly the one proposed.
    boites.Repondre([&](QDialog* x) {
        datePropose = x->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur().SansHeure();
        valeurProposee = x->findChild<TZov_Nombre*>(QStringLiteral("Valeur"))->Valeur();
        return int(mrOk);
    });
    f->NouveauCours();
    EXPECT_EQ(datePropose, j);
    // 1.02, dated three days ago, is still in force today. The 1.5 dated tomorrow is not proposed.
    EXPECT_EQ(valeurProposee, 1.02);
    ASSERT_EQ(f->Cours().size(), 3);
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("3 relevés de cours"));

    // The list shows the latest first: row 2 is the oldest.
    const QString oubli = QStringLiteral("Retirer le cours du %1 ? Les documents de cette période se convertiront au "
                                         "relevé précédent.")
                              .arg((j - 3).VersDate().toString(QStringLiteral("dd/MM/yyyy")));
    f->ListeCours()->setCurrentRow(2);
    // Answering No must leave all three rates in place, though the question was asked.
    boites.Repondre([](QDialog*) { return int(mrNo); });
    f->SupprimerCours();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_EQ(boites.Vues.back().Texte, oubli);
    EXPECT_EQ(f->Cours().size(), 3);
    // The row is selected again, so the second try aims at the same rate whatever the first did to
    // the selection.
    f->ListeCours()->setCurrentRow(2);
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->SupprimerCours();
    EXPECT_EQ(boites.Vues.back().Texte, oubli);
    ASSERT_EQ(f->Cours().size(), 2);
    // Cours() runs from the oldest to the latest, the reverse of the list on screen. With the rate
    // of three days ago gone, index 0 is today's.
    EXPECT_EQ(f->Cours()[0].Date, j);
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("2 relevés de cours"));

    // One rate: the singular.
    f->ListeCours()->setCurrentRow(0);
    boites.Repondre([](QDialog*) { return int(mrYes); });
    f->SupprimerCours();
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("1 relevé de cours"));

    // Without any rate in force, nothing is proposed as the value.
    f = FicheDevise(FFenetre, QString());
    ASSERT_NE(f, nullptr);
    f->ChCode()->SetTexte(QStringLiteral("ZCH"));
    // Set back to -1, or the 1.02 read earlier could hide a dialog that never opened.
    valeurProposee = -1;
    boites.Repondre([&](QDialog* x) {
        datePropose = x->findChild<TZov_Date*>(QStringLiteral("Date"))->Valeur().SansHeure();
        valeurProposee = x->findChild<TZov_Nombre*>(QStringLiteral("Valeur"))->Valeur();
        return int(mrCancel);
    });
    f->NouveauCours();
    EXPECT_EQ(datePropose, j);
    // With no rate to start from, the value is 0, which the dialog refuses if confirmed as it is.
    // The answer here is Cancel, so nothing is added.
    EXPECT_EQ(valeurProposee, 0);
    EXPECT_TRUE(f->Cours().isEmpty());
}

TEST_F(DevisesEcran, LEuroEstLaReference)
{
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('EUR', 'Euro') MATCHING (CODE)"));
    auto* f = FicheDevise(FFenetre, QStringLiteral("EUR"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->EtiParite()->Texte(), QStringLiteral("Devise de référence"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("Devise de référence"));
    EXPECT_EQ(f->ListeCours()->count(), 0);
    // The three buttons are off, so the form offers no way to give the reference currency a rate.
    EXPECT_FALSE(f->BtnNouveauCours()->isEnabled());
    EXPECT_FALSE(f->BtnModifierCours()->isEnabled());
    EXPECT_FALSE(f->BtnSupprimerCours()->isEnabled());
}

// The euro never goes, from the form as from the list, with the one refusal.
TEST_F(DevisesEcran, LEuroNeSeSupprimePas)
{
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('EUR', 'Euro') MATCHING (CODE)"));
    // Both ways of deleting go through the same checks. Each pass has its own TxBoites, so the
    // last box read cannot be left over from the pass before.
    for (const bool depuisListe : {false, true}) {
        SCOPED_TRACE(depuisListe ? "liste" : "fiche");
        TxBoites boites;
        // The delete is confirmed, so it is the rule on the euro that stops it and not the user's
        // answer.
        boites.Repondre([](QDialog*) { return int(mrYes); });
        if (depuisListe) {
            auto* v = Liste();
            ASSERT_NE(v, nullptr);
            const int ligne = LigneDe(v, "EUR");
            ASSERT_GE(ligne, 0);
            v->Grille()->AllerA(ligne);
            v->SupprimerLigne();
        } else {
            auto* f = FicheDevise(FFenetre, QStringLiteral("EUR"));
            ASSERT_NE(f, nullptr);
            f->Supprimer();
        }
        ASSERT_FALSE(boites.Vues.empty());
        // From the list as from the form: the currency named by its code.
        EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("La suppression de la devise EUR n'a pas abouti : cette devise est "
                                                           "utilisée : elle ne peut pas être supprimée. Décochez « Actif » pour "
                                                           "cesser de la proposer."));
        EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DEVISES WHERE CODE = 'EUR'"), {}, -1), 1);
    }
}

} // namespace
