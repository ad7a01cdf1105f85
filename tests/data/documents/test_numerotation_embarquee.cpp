// Two processes of one workstation, each with the engine in-process, have
// the same dossier file open and validate documents of one series at the
// same time: neither is shut out, and the numbers stay unique and without
// a gap. The engine is shared through the program's own Firebird root.
#include "core/Connexion.h"
#include "data/reference/Compteurs.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QTemporaryDir>

#include <iostream>

using namespace zov;
using namespace zov::test;

namespace {

constexpr int ParPosteEmbarque = 60;

class NumerotationEmbarquee : public TestBaseEmbarquee {};

TEST_F(NumerotationEmbarquee, DeuxProcessusDuPosteNumerotentUneSerieSansPerteNiDoublon)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
    const qint64 client = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    const QString chemin = FBase->Chemin();
    // This runner's engine holds its files alone: it lets this one go.
    Connexion().Fermer();

    QTemporaryDir racine, verrous;
    const QStringList partage{QStringLiteral("--partage"), racine.path() + QStringLiteral("/firebird"), verrous.path()};
    PosteDeTest a(chemin, partage), b(chemin, partage);
    ASSERT_TRUE(a.Demarre());
    ASSERT_TRUE(b.Demarre());
    const QString ouvrir = QStringLiteral("valider-pieces FACCLI %1 0 0 %2").arg(client).arg(chemin);
    // Both hold the file before either saves.
    ASSERT_TRUE(a.Commande(ouvrir).startsWith(u"OK 0 0"));
    const QString ouvertB = b.Commande(ouvrir);
    ASSERT_TRUE(ouvertB.startsWith(u"OK 0 0")) << ouvertB.toStdString();

    const QString valider = QStringLiteral("valider-pieces FACCLI %1 %2 3 %3").arg(client).arg(ParPosteEmbarque).arg(chemin);
    a.Envoyer(valider);
    b.Envoyer(valider);
    int valides = 0, refus = 0;
    for (PosteDeTest* p : {&a, &b}) {
        const QString r = p->Reponse(600000);
        const QStringList m = r.split(u' ');
        ASSERT_EQ(m.value(0), u"OK") << r.toStdString();
        valides += m.value(1).toInt();
        refus += m.value(2).toInt();
        // A refusal is the numbering's own, never the engine's.
        if (m.value(2).toInt() > 0)
            EXPECT_TRUE(r.endsWith(TxCompteurs::MessageSerieOccupee())) << r.toStdString();
    }
    a.Arreter();
    b.Arreter();
    std::cout << "Validations : " << valides << ", refusées : " << refus << " sur " << 2 * ParPosteEmbarque << std::endl;
    EXPECT_EQ(valides + refus, 2 * ParPosteEmbarque);
    EXPECT_GT(valides, ParPosteEmbarque);

    Connexion().Ouvrir(FBase->Params());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), valides);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(DISTINCT NUMERO) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'")), valides);
    EXPECT_EQ(Compte(QStringLiteral("SELECT MIN(CAST(SUBSTRING(NUMERO FROM 4) AS INTEGER)) FROM PIECES_VENTE "
                                    "WHERE TYPE_PIECE = 'FACCLI'")),
              1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT MAX(CAST(SUBSTRING(NUMERO FROM 4) AS INTEGER)) FROM PIECES_VENTE "
                                    "WHERE TYPE_PIECE = 'FACCLI'")),
              valides);
    EXPECT_EQ(TxCompteurs::ValeurSerie(QStringLiteral("FACCLI"), QStringLiteral("FA")), valides);
}

} // namespace
