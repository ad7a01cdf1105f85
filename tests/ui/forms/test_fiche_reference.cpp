// The form of a reference table: the titles its description gives the
// record shown (banner, tab, designation), the code field's own title, and
// the write whose failure goes back to the save.
#include "core/Types.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/FicheReference.h"
#include "ui/foundation/Controles.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

class TxFicheReferenceEssai : public TxVueFicheReference {
public:
    explicit TxFicheReferenceEssai(const TxTitresReference& titres) : TxVueFicheReference({})
    {
        SetTitres(titres);
        AjouterCode(new QWidget(this), 20, 16, 120, 3, true)->SetTitre(QStringLiteral("Code ISO"));
    }
    TxIdentiteReference Montre;
    using TxVueFicheReference::Designation;
    using TxVueFicheReference::EnregistrerParService;
    using TxVueFicheReference::TitreFiche;

protected:
    void Charger(const QString&) override {}
    QString Ecrire() override { return {}; }
    TxIdentiteReference Identite() override { return Montre; }
};

TEST(FicheReference, TitresDecrits)
{
    TxEtatUi etat;
    const TxTitresReference devise{.Nouveau = QStringLiteral("Nouvelle devise"), .Objet = TxObjet::La(QStringLiteral("devise")),
                                   .OngletParCode = true};
    const TxTitresReference taux{.Nouveau = QStringLiteral("Nouveau taux de TVA"), .NouvelOnglet = QStringLiteral("Nouveau taux"),
                                 .Objet = TxObjet::Le(QStringLiteral("taux de TVA")), .OngletParCode = true};
    const TxTitresReference unite{.Nouveau = QStringLiteral("Nouvelle unité"), .Objet = TxObjet::L(QStringLiteral("unité"), true)};
    const TxTitresReference etat2{.Nouveau = QStringLiteral("Nouvel état"), .Objet = TxObjet::L(QStringLiteral("état"))};
    const TxTitresReference depot{.Nouveau = QStringLiteral("Nouveau dépôt")};
    // The designation comes from the object: a feminine one is its own,
    // another names its form; none given, the form's own.
    const struct {
        const TxTitresReference* Titres;
        bool Existant;
        const char *Titre, *Onglet, *Designation, *ApresDe;
    } cas[] = {
        {&devise, false, "Nouvelle devise", "Nouvelle devise", "La devise", "de la devise"},
        {&devise, true, "USD  -  Dollar", "USD", "La devise", "de la devise"},
        {&taux, false, "Nouveau taux de TVA", "Nouveau taux", "La fiche du taux de TVA", "de la fiche du taux de TVA"},
        {&taux, true, "USD  -  Dollar", "USD", "La fiche du taux de TVA", "de la fiche du taux de TVA"},
        {&unite, false, "Nouvelle unité", "Nouvelle unité", "L'unité", "de l'unité"},
        {&etat2, false, "Nouvel état", "Nouvel état", "La fiche de l'état", "de la fiche de l'état"},
        // Without a tab of its own, the tab is the banner's title.
        {&depot, false, "Nouveau dépôt", "Nouveau dépôt", "La fiche", "de la fiche"},
        {&depot, true, "USD  -  Dollar", "USD  -  Dollar", "La fiche", "de la fiche"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Titre);
        TxFicheReferenceEssai f(*c.Titres);
        f.Montre = {c.Existant, QStringLiteral("USD"), QStringLiteral("Dollar")};
        EXPECT_EQ(f.TitreFiche(), QString::fromUtf8(c.Titre));
        EXPECT_EQ(f.TitreOnglet(), QString::fromUtf8(c.Onglet));
        EXPECT_EQ(f.Designation().EnTete(), QString::fromUtf8(c.Designation));
        EXPECT_EQ(f.Designation().ApresDe(), QString::fromUtf8(c.ApresDe));
    }
}

TEST(FicheReference, CodeEtEnregistrement)
{
    TxEtatUi etat;
    TxFicheReferenceEssai f({});
    ASSERT_NE(f.ChCode(), nullptr);
    EXPECT_EQ(f.ChCode()->objectName(), QStringLiteral("Code"));
    EXPECT_EQ(f.ChCode()->Titre(), QStringLiteral("Code ISO"));
    int ecritures = 0;
    f.EnregistrerParService([&] { ++ecritures; });
    EXPECT_EQ(ecritures, 1);
    // A failure goes back to the save as it was raised: the save names it
    // and its kind chooses the box.
    try {
        f.EnregistrerParService([] { throw std::runtime_error("refus"); });
        ADD_FAILURE() << "l'échec ne remonte pas";
    } catch (const EZov&) {
        ADD_FAILURE() << "l'échec a été changé en refus expliqué";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "refus");
    }
}

} // namespace
