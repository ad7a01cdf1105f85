// The warnings of a data service under the fields of a form: each named
// field shows its own, and a name the form does not bear (a field renamed,
// a warning for a field it does not show) is reported instead of lost.
#include "platform/rtl/JournalErreurs.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/AvisChamps.h"
#include "ui/foundation/Controles.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

TEST(AvisChamps, UnNomInconnuEstSignale)
{
    TxEtatUi etat;
    QWidget fiche;
    fiche.setObjectName(QStringLiteral("FicheBanque"));
    auto* iban = new TZov_Champ(&fiche);
    iban->setObjectName(QStringLiteral("Iban"));
    auto* bic = new TZov_Champ(&fiche);
    bic->setObjectName(QStringLiteral("Bic"));
    QFile::remove(CheminJournalErreurs());

    const TxAvisChamps avis = {{QStringLiteral("Iban"), QStringLiteral("La clé de l'IBAN est fausse.")},
                               {QStringLiteral("Siret"), QStringLiteral("La clé du SIRET est fausse.")}};
    EXPECT_EQ(PoserAvis(&fiche, {QStringLiteral("Iban"), QStringLiteral("Bic"), QStringLiteral("Swift")}, avis),
              (QStringList{QStringLiteral("Swift"), QStringLiteral("Siret")}));
    EXPECT_TRUE(iban->Signale());
    EXPECT_EQ(iban->Message(), QStringLiteral("La clé de l'IBAN est fausse."));
    EXPECT_FALSE(bic->Signale());
    QFile journal(CheminJournalErreurs());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString lu = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(lu.contains(QStringLiteral("champ introuvable : Swift, Siret"))) << lu.toStdString();
    journal.close();

    // Every name found, every warning placed: nothing to report.
    QFile::remove(CheminJournalErreurs());
    EXPECT_TRUE(PoserAvis(&fiche, {QStringLiteral("Iban"), QStringLiteral("Bic")}, {}).isEmpty());
    EXPECT_FALSE(iban->Signale());
    EXPECT_FALSE(QFile::exists(CheminJournalErreurs()));
}

} // namespace
