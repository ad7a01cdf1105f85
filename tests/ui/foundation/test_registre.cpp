/*
 * Checks the view registry from registration to lookup: a view class is stored under a key, its
 * factory is fetched back by that key and the view it builds is examined. Two neighbours are
 * checked as well: the edition type derived from a key, and the state of the global hooks before
 * anything installs them.
 */
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAConstruire.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

class TxVueUn : public TxVue {
public:
    using TxVue::TxVue;
};
class TxVueDeux : public TxVue {
public:
    using TxVue::TxVue;
};

TEST(Registre, ClesSansEgardALaCasseNiDecoupe)
{
    TxRegistreVues::Enregistrer<TxVueUn>(QStringLiteral("tiers.clients"));
    ASSERT_TRUE(TxRegistreVues::EstInscrite(QStringLiteral("TIERS.CLIENTS")));
    std::unique_ptr<TxVue> un(TxRegistreVues::Classe(QStringLiteral("TIERS.CLIENTS"))(nullptr));
    EXPECT_TRUE(dynamic_cast<TxVueUn*>(un.get()));
    // Same key in another case: the later registration replaces the earlier one, while the view
    // already built keeps its class.
    TxRegistreVues::Enregistrer<TxVueDeux>(QStringLiteral("Tiers.Clients"));
    std::unique_ptr<TxVue> deux(TxRegistreVues::Classe(QStringLiteral("tiers.clients"))(nullptr));
    EXPECT_TRUE(dynamic_cast<TxVueDeux*>(deux.get()));
    EXPECT_FALSE(TxRegistreVues::EstInscrite(QStringLiteral(" TIERS.CLIENTS")));
    EXPECT_FALSE(TxRegistreVues::Classe(QStringLiteral("VENTES.DEVIS")));
}

TEST(Registre, TypeEditionDeCle)
{
    // Unlike the registry lookup, this ignores surrounding blanks. Dots become underscores, but
    // TIERS.CLIENTS alone shortens to CLIENTS; its FICHE key does not.
    const struct {
        const char* Cle;
        const char* Type;
    } cas[] = {{"tiers.clients", "CLIENTS"},
               {" TIERS.CLIENTS ", "CLIENTS"},
               {"TIERS.CLIENTS.FICHE", "TIERS_CLIENTS_FICHE"},
               {"ventes.devis", "VENTES_DEVIS"},
               {"ACCUEIL", "ACCUEIL"}};
    for (const auto& c : cas)
        EXPECT_EQ(TypeEditionDeCle(QString::fromLatin1(c.Cle)), QString::fromLatin1(c.Type)) << c.Cle;
}

TEST(Registre, CrochetsVidesAuDepart)
{
    EXPECT_FALSE(SurOuvrirEcran);
    EXPECT_FALSE(SurOuvrirFiche);
    EXPECT_FALSE(SurImprimer);
    EXPECT_FALSE(SurTraitementsChanges);
    TxDemandeImpression demande;
    EXPECT_TRUE(demande.Proprietaire.isNull());
    EXPECT_TRUE(DernierEnregistrement().CleVue.isEmpty());
}

} // namespace
