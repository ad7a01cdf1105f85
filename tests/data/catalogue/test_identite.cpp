/*
 * Checks how a third party's identity fields are brought into line after one of them changes, and
 * when a VAT number is expected. The functions under test take plain values and return their
 * result, so no database is needed and the tests do not depend on each other.
 */
#include "data/catalogue/Identite.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// Starts each case with the sales category FRANCE, so that a category changed by mistake shows up.
TxEtatIdentite Etat(const char* statut, int32_t type, bool assujetti)
{
    TxEtatIdentite e;
    e.Statut = QString::fromLatin1(statut);
    e.TypeIdentifiant = type;
    e.AssujettiTva = assujetti;
    e.CategorieVente = QStringLiteral("FRANCE");
    return e;
}

} // namespace

TEST(Identite, AccorderApresUnChangement)
{
    struct Cas {
        const char* Statut;
        int32_t Type;
        bool Assujetti;
        uint8_t Changement;
        const char* StatutAttendu;
        int32_t TypeAttendu;
        bool AssujettiAttendu;
    };
    // The change flag says which field was just edited; the others follow it. Status PARTICULIER
    // with type 1 becomes ENTREPRISE subject to VAT when the type was edited, and stays as it is
    // with flag 0. The VAT flag moves only along with the status: ENTREPRISE edited to type 1
    // keeps its unticked box. ADMINISTRATION goes with type 1 too, and type 3 imposes no status.
    // Status is matched whatever its case and returned as typed.
    const Cas cas[] = {
        {"ENTREPRISE", 8, false, aiStatut, "ENTREPRISE", 1, true},
        // A private person is not subject to VAT unless ticked afterwards.
        {"particulier", 1, true, aiStatut, "particulier", 7, false},
        {"PARTICULIER", 1, false, aiTypeIdentifiant, "ENTREPRISE", 1, true},
        {"ENTREPRISE", 1, false, aiTypeIdentifiant, "ENTREPRISE", 1, false},
        {"ADMINISTRATION", 1, false, aiTypeIdentifiant, "ADMINISTRATION", 1, false},
        {"ENTREPRISE", 7, true, aiTypeIdentifiant, "PARTICULIER", 7, false},
        {"PARTICULIER", 3, false, aiTypeIdentifiant, "PARTICULIER", 3, false},
        {"PARTICULIER", 1, false, 0, "PARTICULIER", 1, false},
    };
    for (const auto& c : cas) {
        const TxEtatIdentite r = AccorderIdentite(Etat(c.Statut, c.Type, c.Assujetti), c.Changement, {}, QString());
        EXPECT_EQ(r.Statut, QString::fromLatin1(c.StatutAttendu)) << c.Statut << c.Type;
        EXPECT_EQ(r.TypeIdentifiant, c.TypeAttendu) << c.Statut << c.Type;
        EXPECT_EQ(r.AssujettiTva, c.AssujettiAttendu) << c.Statut << c.Type;
        EXPECT_EQ(r.CategorieVente, QStringLiteral("FRANCE"));
    }
}

TEST(Identite, CategorieDeduiteSeulementSiPermiseEtNonVide)
{
    const TxEtatIdentite e = Etat("ENTREPRISE", 1, true);
    const QString ue = QStringLiteral("UE");
    // The deduced category applies only if its field is in the set of permitted ones. An empty
    // deduction, tried last, leaves the present category alone instead of erasing it.
    EXPECT_EQ(AccorderIdentite(e, 0, {cdCategorieVente}, ue).CategorieVente, ue);
    EXPECT_EQ(AccorderIdentite(e, 0, {}, ue).CategorieVente, QStringLiteral("FRANCE"));
    EXPECT_EQ(AccorderIdentite(e, aiStatut, {cdCategorieVente}, QString()).CategorieVente, QStringLiteral("FRANCE"));
}

TEST(Identite, NumeroTvaAttendu)
{
    // The category is compared with its case, unlike the status, where "Particulier" is recognised
    // below. Outside private persons, either being subject to VAT or the category UE is enough to
    // expect a number.
    EXPECT_FALSE(NumeroTvaAttendu(QStringLiteral("ENTREPRISE"), false, QStringLiteral("ue")));
    EXPECT_TRUE(NumeroTvaAttendu(QStringLiteral("ENTREPRISE"), false, QStringLiteral("UE")));
    EXPECT_TRUE(NumeroTvaAttendu(QStringLiteral("ADMINISTRATION"), true, QString()));
    EXPECT_FALSE(NumeroTvaAttendu(QStringLiteral("Particulier"), true, QStringLiteral("UE")));
}
