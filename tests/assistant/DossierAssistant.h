#pragma once
// A copy of the model with a session, for the assistant's tests: customers
// added on demand, rights set per case, the read attachment forgotten at
// the end so the next copy gets its own.
#include "assistant/VuesIa.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "tests/support/BaseDeTest.h"

namespace zov::test {

class DossierAssistant : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        Admin();
    }
    void TearDown() override
    {
        DefinirDelaiSqlIa(0);
        FermerLectureIa();
        Session().Fermer();
        Session().DefinirDroits({});
        TestBaseEmbarquee::TearDown();
    }
    static void Admin()
    {
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.Nom = QStringLiteral("Léa Martin");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        Session().DefinirDroits({});
    }
    static void Utilisateur(const TxDictionnaireDroits& droits)
    {
        TxUtilisateur u;
        u.Id = 2;
        u.Code = QStringLiteral("VENDEUR");
        u.Nom = QStringLiteral("Paul");
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
    }
    static void AjouterClients(int n)
    {
        Connexion().DansTransaction([n] {
            for (int i = 0; i < n; ++i)
                Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                                     {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
        });
    }
};

} // namespace zov::test
