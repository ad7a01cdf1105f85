#include "data/documents/NouvellePiece.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/SuiviPiece.h"
#include "tests/data/documents/PiecesDeTest.h"

#include <QDateTime>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class NouvellePiece : public DossierPieces {
protected:
    void TearDown() override
    {
        P::DefinirMaintenant({});
        DossierPieces::TearDown();
    }
};

class SuiviPiece : public DossierPieces {};

TxOrigineDe Origine(const char* type, const char* numero)
{
    TxOrigineDe o;
    o.TypePiece = QString::fromLatin1(type);
    o.Numero = QString::fromLatin1(numero);
    return o;
}

} // namespace

TEST_F(NouvellePiece, DefautsDuType)
{
    P::DefinirMaintenant(DateHeure::Depuis(2026, 3, 10, 10, 42, 37, 250));
    TxPreferences::Ecrire(QStringLiteral("VENTES.ACOMPTE_DEFAUT"), QStringLiteral("30"));
    const DateHeure jour = DateHeure::Depuis(2026, 3, 10);

    const TxPieceVente dem = P::Nouvelle(QStringLiteral("DEMPRX"));
    EXPECT_EQ(dem.DatePiece, jour);
    EXPECT_EQ(dem.DateValidite, jour + 30);
    EXPECT_DOUBLE_EQ(dem.AcompteTaux, 0);
    EXPECT_EQ(dem.ModeLivraison, QStringLiteral("SOCIETE"));

    const TxPieceVente dev = P::Nouvelle(QStringLiteral("DEVCLI"));
    EXPECT_EQ(dev.DateValidite, jour + 30);
    EXPECT_DOUBLE_EQ(dev.AcompteTaux, 30);
    EXPECT_TRUE(dev.ModeLivraison.isEmpty());

    const TxPieceVente avo = P::Nouvelle(QStringLiteral("AVOFOU"));
    EXPECT_EQ(avo.NatureAvoir, QStringLiteral("MARCHANDISE"));
    EXPECT_EQ(avo.ModeLivraison, QStringLiteral("SOCIETE"));
    EXPECT_TRUE(avo.DateValidite.EstVide());

    EXPECT_EQ(P::Nouvelle(QStringLiteral("RMFOU")).DateLivraison, jour);
    EXPECT_EQ(P::Nouvelle(QStringLiteral("BLCLI")).DateLivraison, jour);
    EXPECT_TRUE(P::Nouvelle(QStringLiteral("FACCLI")).DateLivraison.EstVide());

    const TxPieceVente orc = P::Nouvelle(QStringLiteral("ORCLI"));
    EXPECT_EQ(orc.Reparation.EntreeLe.VersDateHeure(), QDateTime(QDate(2026, 3, 10), QTime(10, 42, 0, 0)));
    EXPECT_EQ(orc.Etat, QStringLiteral("BROUILLON"));
    EXPECT_EQ(orc.IdTiers, 0);
    EXPECT_TRUE(orc.Numero.isEmpty());
    EXPECT_TRUE(P::Nouvelle(QStringLiteral("DEVCLI")).Reparation.EntreeLe.EstVide());
}

TEST(TexteOrigines, GroupeParTypeDansLOrdreDApparition)
{
    const QVector<TxOrigineDe> o{Origine("DEVCLI", "A"), Origine("CDECLI", "B"), Origine("DEVCLI", "C")};
    EXPECT_EQ(P::TexteOrigines(o, false), QStringLiteral("des devis A, C et de la commande B"));
    EXPECT_EQ(P::TexteOrigines({Origine("BLCLI", "L1")}, true), P::NomType(QStringLiteral("BLCLI"), 0) + " L1");
    EXPECT_TRUE(P::TexteOrigines({}, true).isEmpty());
}

TEST_F(SuiviPiece, LibelleEtBlocage)
{
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, ACTIF, BLOQUE_TRANSFERT) VALUES "
                          "('ATTENTE', 'En attente', TRUE, FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, ACTIF, BLOQUE_TRANSFERT) VALUES "
                          "('VIEUX', 'Ancien état', FALSE, TRUE)"));
    EXPECT_EQ(P::LibelleSuivi(QStringLiteral(" attente ")), QStringLiteral("En attente"));
    EXPECT_EQ(P::LibelleSuivi(QStringLiteral("VIEUX")), QStringLiteral("Ancien état"));
    EXPECT_EQ(P::LibelleSuivi(QStringLiteral("  inconnu ")), QStringLiteral("inconnu"));
    EXPECT_TRUE(P::LibelleSuivi(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(P::SuiviBloqueTransfert(QStringLiteral(" VIEUX ")));
    EXPECT_FALSE(P::SuiviBloqueTransfert(QStringLiteral("ATTENTE")));
    EXPECT_FALSE(P::SuiviBloqueTransfert(QStringLiteral("")));
}
