// The currencies' list: today's rate, a rate dated tomorrow ignored, a
// currency without rate greyed, the euro as the reference, and the delete of
// a currency in use refused.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Devises.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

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
        TxReferences::Vider();
    }
    void TearDown() override
    {
        FFenetre.reset();
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueDevises* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 600);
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
        Connexion().DansTransaction([&] { Connexion().Executer(sql); });
    }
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
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('EUR', 'Euro') MATCHING (CODE)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZUS', 'Dollar d''essai')"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZGB', 'Livre d''essai')"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE - 3, 1.02)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE, 1.08)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZUS', CURRENT_DATE + 1, 1.5)"));
    Ecrire(QStringLiteral("INSERT INTO DEVISES_COURS (CODE, DATE_COURS, VALEUR_EURO) VALUES ('ZGB', CURRENT_DATE + 1, 0.9)"));
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int us = LigneDe(v, "ZUS"), gb = LigneDe(v, "ZGB"), eur = LigneDe(v, "EUR");
    ASSERT_GE(us, 0);
    ASSERT_GE(gb, 0);
    ASSERT_GE(eur, 0);
    EXPECT_EQ(v->Source()->Valeur(us, QStringLiteral("COURS")), QStringLiteral("1,08"));
    EXPECT_EQ(v->Source()->Valeur(us, QStringLiteral("PARITE")), QString());
    EXPECT_EQ(v->Source()->Valeur(gb, QStringLiteral("COURS")), QString());
    EXPECT_EQ(v->Source()->Valeur(gb, QStringLiteral("PARITE")), QStringLiteral("Aucun cours aujourd'hui"));
    EXPECT_EQ(v->Source()->Valeur(eur, QStringLiteral("PARITE")), QStringLiteral("Devise de référence"));
    EXPECT_EQ(v->Grille()->MessageVide, QStringLiteral("Aucune devise ne correspond aux critères."));
}

TEST_F(DevisesEcran, UneDeviseUtiliseeNeSeSupprimePas)
{
    Ecrire(QStringLiteral("INSERT INTO DEVISES (CODE, LIBELLE) VALUES ('ZCH', 'Franc d''essai')"));
    Ecrire(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE, DEVISE) VALUES ('CLIENT', 'ZC1', 'ZCH')"));
    auto* v = Liste();
    ASSERT_NE(v, nullptr);
    const int ligne = LigneDe(v, "ZCH");
    ASSERT_GE(ligne, 0);
    v->Grille()->AllerA(ligne);
    TxBoites boites;
    boites.Repondre([](QDialog*) { return int(mrYes); });
    v->SupprimerLigne();
    ASSERT_FALSE(boites.Vues.empty());
    EXPECT_EQ(boites.Vues.back().Texte, QStringLiteral("Cette devise est utilisée : elle ne peut pas être supprimée. Décochez "
                                                       "« Actif » pour cesser de la proposer."));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DEVISES WHERE CODE = 'ZCH'"), {}, -1), 1);
}

} // namespace
