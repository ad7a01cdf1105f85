#include "data/documents/Ventes.h"
#include "screens/24-banking/data/EcrituresPieces.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class EcrituresPieces : public TestCompta {};

TEST_F(EcrituresPieces, RemiseDePiedSurLesComptesDeProduits)
{
    struct Cas {
        const char* Nom;
        QVector<TxLigneTest> Lignes;
        const char* Remise;
        QStringList Attendu;
    };
    const Cas cas[] = {
        {"un compte", {{"706000", "100", "T20"}}, "10", {"D 108.00 411DUPONT", "C 90.00 706000", "C 18.00 445710"}},
        {"deux comptes",
         {{"706000", "60", "T20"}, {"707000", "40", "T20"}},
         "10",
         {"D 108.00 411DUPONT", "C 54.00 706000", "C 36.00 707000", "C 18.00 445710"}},
        // Every part rounds to 0.00: the first account in ordinal order takes
        // the whole cent.
        {"trois tiers",
         {{"706100", "33.33", "T20"}, {"706000", "33.33", "T20"}, {"706200", "33.33", "T20"}},
         "0.01",
         {"D 119.98 411DUPONT", "C 33.32 706000", "C 33.33 706100", "C 33.33 706200", "C 20.00 445710"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxPieceTest d;
        d.Lignes = c.Lignes;
        d.RemisePied = c.Remise;
        const qint64 id = Document(d);
        const TxPreparationTransfert p = Preparer();
        EXPECT_EQ(p.Erreurs, QStringList());
        EXPECT_EQ(Sens(Ecriture(p, Numero(id))), c.Attendu);
        // Sent: the next case starts from an empty period.
        Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('VENTE', ?)"), {Id64(id)});
    }
}

} // namespace
