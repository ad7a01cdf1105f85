// The record lock against a second workstation in a process of its own, on
// the test server: the form opens read-only, "Ouvrir quand même" takes it
// over, and the other's release is heard through the lock event.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Verrous.h"
#include "data/reference/Villes.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Villes.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class FicheServeur : public ::testing::Test, protected BaseOuverte {
protected:
    TxEtatUi FEtat;
    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "pas de serveur d'essai";
        OuvrirBase(ModeBase::Serveur);
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
    }
    void TearDown() override
    {
        Session().Fermer();
        FermerBase();
    }
};

TEST_F(FicheServeur, VerrouDUnAutrePoste)
{
    TxVilleDossier v;
    v.Pays = QStringLiteral("BE");
    v.CodePostal = QStringLiteral("1000");
    v.Ville = QStringLiteral("BRUXELLES");
    const QString cle = QString::number(TxVilles::EnregistrerVille(v));
    PosteDeTest autre(FBase->Chemin());
    ASSERT_TRUE(autre.Demarre());
    const int n = autre.Ouvrir();
    ASSERT_TRUE(autre.Sql(n, QStringLiteral("INSERT INTO VERROUS (ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, CONNEXION) "
                                            "VALUES ('PARAM.VILLES.FICHE', '%1', 2, 'Dominique Petit', 'ATELIER-2', "
                                            "CURRENT_CONNECTION)")
                                 .arg(cle))
                    .startsWith(QStringLiteral("OK")));

    TxFenetreEssai fenetre(760, 420);
    auto* f = new TxVueFicheVille;
    f->SetCle(QStringLiteral("PARAM.VILLES.FICHE"));
    fenetre.Montrer(f);
    f->Ouvrir(cle);
    EXPECT_TRUE(f->Consultation());
    EXPECT_TRUE(f->Bandeau()->Avis().startsWith(QStringLiteral("Ouverte par Dominique Petit sur ATELIER-2")));
    EXPECT_TRUE(f->ChVille()->LectureSeule());

    // The holder lets go: the lock event reloads the form, which takes it.
    ASSERT_TRUE(autre.Sql(n, QStringLiteral("DELETE FROM VERROUS WHERE CONNEXION = CURRENT_CONNECTION")).startsWith(QStringLiteral("OK")));
    f->VerrouChange();
    EXPECT_TRUE(f->TientVerrou());
    EXPECT_FALSE(f->Consultation());
    EXPECT_FALSE(f->ChVille()->LectureSeule());
    autre.Fermer(n);
}

} // namespace
