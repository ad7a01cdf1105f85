// The VAT-on-receipts screen: the table rebuilt when the screen opens, a
// receipt over two rates in two rate groups, a line without payment
// answered before anything opens.
#include "core/Session.h"
#include "data/lists/Source.h"
#include "screens/23-payments/TvaEncaissements.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Runs on the embedded test database with an administrator session open, and holds the window that
// each test fills with the view under test.
class EcranTvaEncaissements : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
    }
    void TearDown() override
    {
        // The window is destroyed while the session and database it was shown on are still open.
        // The modal hook is cleared because the last test installs a lambda holding a reference to
        // its local string, which no longer exists by now.
        FFenetre.reset();
        SurMontrerModal = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    std::unique_ptr<TxFenetreEssai> FFenetre;
};

TEST_F(EcranTvaEncaissements, ReconstruiteALOuverture)
{
    const int32_t client = Tiers(QStringLiteral("CTV"));
    const int32_t service = ArticleDeNature(QStringLiteral("SERVICE"));
    zov::test::TxEnTete e;
    e.Type = QStringLiteral("FACCLI");
    e.Numero = QStringLiteral("FA-TV1");
    e.IdTiers = client;
    // Two lines of 100 before tax, at 20 and 10 percent, come to 120 + 110 = 230: the amount of
    // the due date and of the receipt, so the payment covers both rates in full.
    const qint64 piece = Document(e, {{"100", 20, service}, {"100", 10, service}});
    const qint64 echeance = EcheanceDe(piece, client, M("230"));
    TxReglementEcrit r;
    r.Montant = "230";
    r.IdTiers = client;
    r.Nature = QStringLiteral("ENCAISSEMENT");
    Poser(ReglementEcrit(r), echeance, "230");

    FFenetre = std::make_unique<TxFenetreEssai>(1200, 500);
    auto* v = new TxVueTvaEncaissements;
    v->SetCle(QStringLiteral("FINANCIER.TVA_ENCAISSEMENTS"));
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    // Nothing rebuilt the table before the screen did.
    ASSERT_EQ(v->Source()->NbLignes(), 2);
    QStringList taux;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        taux << QString::number(v->Source()->Valeur(i, QStringLiteral("TAUX")).replace(u',', u'.').toDouble());
    taux.sort();
    EXPECT_EQ(taux, (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(v->Source()->NbGroupes(), 2);
    EXPECT_FALSE(v->ABouton(QStringLiteral("NOUVEAU")));
    EXPECT_TRUE(v->ABouton(QStringLiteral("OUVRIR")));
}

TEST_F(EcranTvaEncaissements, SansLigneRienNeSOuvre)
{
    FFenetre = std::make_unique<TxFenetreEssai>(1200, 500);
    auto* v = new TxVueTvaEncaissements;
    v->SetCle(QStringLiteral("FINANCIER.TVA_ENCAISSEMENTS"));
    FFenetre->Montrer(v);
    v->Activer();
    QCoreApplication::processEvents();
    ASSERT_EQ(v->Source()->NbLignes(), 0);
    QString vu;
    // Stands in for showing the dialog: it gathers the label texts and answers at once, so the
    // call below returns without anyone clicking.
    SurMontrerModal = [&](QDialog* d) {
        for (TZov_Etiquette* et : d->findChildren<TZov_Etiquette*>())
            vu += et->Texte();
        return int(mrOk);
    };
    v->OuvrirReglement();
    EXPECT_TRUE(vu.contains(QStringLiteral("Choisissez d'abord le règlement."))) << vu.toStdString();
}

} // namespace
