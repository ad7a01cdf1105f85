/*
 * Checks what is worked out around a document rather than its lines: the defaults of a new
 * document by type, the wording that names its source documents, the label and transfer lock of a
 * follow-up state, and who may change a document that belongs to another user. The defaults depend
 * on a replaceable clock and on preferences, and the ownership rule depends on the open session.
 * The clock and the session are shared by the whole program, so the fixtures that touch them put
 * them back in TearDown before the database is closed down.
 */
#include "data/documents/NouvellePiece.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/SuiviPiece.h"
#include "core/Session.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

#include <QDateTime>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class NouvellePiece : public DossierPieces {
protected:
    void TearDown() override
    {
        // The replaced clock would outlive the test and give later tests a frozen date.
        P::DefinirMaintenant({});
        DossierPieces::TearDown();
    }
};

class SuiviPiece : public DossierPieces {};

// Only the type and the number are filled in, which is what the wording needs.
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
    // The seconds and milliseconds are there to be dropped: dates keep the day alone, and the
    // entry time of an ORCLI keeps 10:42:00.
    P::DefinirMaintenant(DateHeure::Depuis(2026, 3, 10, 10, 42, 37, 250));
    // The default deposit reaches DEVCLI but not DEMPRX, which keeps 0.
    TxPreferences::Ecrire(QStringLiteral("VENTES.ACOMPTE_DEFAUT"), QStringLiteral("30"));
    const DateHeure jour = DateHeure::Depuis(2026, 3, 10);

    const TxPieceVente dem = P::Nouvelle(QStringLiteral("DEMPRX"));
    EXPECT_EQ(dem.DatePiece, jour);
    // Thirty days after 10 March is 9 April. DEMPRX and DEVCLI get this limit, AVOFOU gets none.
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

    // RMFOU and BLCLI are delivered on the day they are created; FACCLI leaves the delivery date
    // empty.
    EXPECT_EQ(P::Nouvelle(QStringLiteral("RMFOU")).DateLivraison, jour);
    EXPECT_EQ(P::Nouvelle(QStringLiteral("BLCLI")).DateLivraison, jour);
    EXPECT_TRUE(P::Nouvelle(QStringLiteral("FACCLI")).DateLivraison.EstVide());

    const TxPieceVente orc = P::Nouvelle(QStringLiteral("ORCLI"));
    EXPECT_EQ(orc.Reparation.EntreeLe.VersDateHeure(), QDateTime(QDate(2026, 3, 10), QTime(10, 42, 0, 0)));
    EXPECT_EQ(orc.Etat, QStringLiteral("BROUILLON"));
    // A new document has no customer or supplier and no number yet.
    EXPECT_EQ(orc.IdTiers, 0);
    EXPECT_TRUE(orc.Numero.isEmpty());
    EXPECT_TRUE(P::Nouvelle(QStringLiteral("DEVCLI")).Reparation.EntreeLe.EstVide());
}

TEST(TexteOrigines, GroupeParTypeDansLOrdreDApparition)
{
    // C joins A although B stands between them: groups follow the first appearance of their type.
    // Two numbers give the plural "des devis", one gives the singular "de la commande". The flag
    // chooses between this form and the bare noun with its article.
    const QVector<TxOrigineDe> o{Origine("DEVCLI", "A"), Origine("CDECLI", "B"), Origine("DEVCLI", "C")};
    EXPECT_EQ(P::TexteOrigines(o, false), QStringLiteral("des devis A, C et de la commande B"));
    EXPECT_EQ(P::TexteOrigines({Origine("BLCLI", "L1")}, true), P::NomType(QStringLiteral("BLCLI"), 0) + " L1");
    EXPECT_TRUE(P::TexteOrigines({}, true).isEmpty());
}

TEST_F(SuiviPiece, LibelleEtBlocage)
{
    // MATCHING on the code lets this work whether or not the state is already in the table.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO ETATS_SUIVI (CODE, LIBELLE, ACTIF, BLOQUE_TRANSFERT) VALUES "
                          "('ATTENTE', 'En attente', TRUE, FALSE) MATCHING (CODE)"));
    // An inactive state must still give its label and still block, since documents may go on
    // carrying it.
    Ecrire(QStringLiteral("INSERT INTO ETATS_SUIVI (CODE, LIBELLE, ACTIF, BLOQUE_TRANSFERT) VALUES "
                          "('VIEUX', 'Ancien état', FALSE, TRUE)"));
    // Codes are trimmed and matched whatever their case. An unknown code comes back trimmed but in
    // the case it was typed, and a blank one gives nothing.
    EXPECT_EQ(P::LibelleSuivi(QStringLiteral(" attente ")), QStringLiteral("En attente"));
    EXPECT_EQ(P::LibelleSuivi(QStringLiteral("VIEUX")), QStringLiteral("Ancien état"));
    EXPECT_EQ(P::LibelleSuivi(QStringLiteral("  inconnu ")), QStringLiteral("inconnu"));
    EXPECT_TRUE(P::LibelleSuivi(QStringLiteral("  ")).isEmpty());
    EXPECT_TRUE(P::SuiviBloqueTransfert(QStringLiteral(" VIEUX ")));
    EXPECT_FALSE(P::SuiviBloqueTransfert(QStringLiteral("ATTENTE")));
    // No state means no lock.
    EXPECT_FALSE(P::SuiviBloqueTransfert(QStringLiteral("")));
}

namespace {

// Creates two users so that a document can belong to one while the other is signed in.
class Proprietaire : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        FA = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('A', 'A') RETURNING ID_UTILISATEUR")));
        FB = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('B', 'B') RETURNING ID_UTILISATEUR")));
    }
    void TearDown() override
    {
        // The session is global: left open, it would apply its user's rights to the tests that
        // follow.
        Session().Fermer();
        DossierPieces::TearDown();
    }
    // Replaces the whole set of rights at each call. Called without rights, it signs in a user who
    // is allowed nothing beyond what ownership gives.
    void Signer(int32_t id, const TxDictionnaireDroits& droits = {})
    {
        TxUtilisateur u;
        u.Id = id;
        u.Code = QStringLiteral("U");
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
    }
    // The owner is a variant so that a null one can be stored, for a document that belongs to
    // nobody.
    qint64 Piece(const char* type, const char* numero, const QVariant& proprietaire)
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ID_UTILISATEUR) VALUES (?, ?, ?) "
                                      "RETURNING ID_PIECE"),
                       {QString::fromLatin1(type), QString::fromLatin1(numero), proprietaire});
    }
    int32_t FA = 0;
    int32_t FB = 0;
};

} // namespace

TEST_F(Proprietaire, AutreUtilisateurSansDroitDeToutGerer)
{
    const qint64 devis = Piece("DEVCLI", "D000001", FA);
    const qint64 ordre = Piece("ORCLI", "OR000045", FA);
    const qint64 orphelin = Piece("DEVCLI", "D000002", QVariant());
    // No session: everything passes.
    P::ExigerProprietaire(devis);
    Signer(FB);
    EXPECT_EQ(Refus<EZovDroitRefuse>([&] { P::ExigerProprietaire(devis); }),
              QStringLiteral("Ce devis est celui de A : le modifier ou le supprimer demande le droit de gérer tous les "
                             "devis."));
    // The quote has a sentence of its own; other types use a general one that starts with the
    // type's label and the number.
    EXPECT_EQ(Refus<EZovDroitRefuse>([&] { P::ExigerProprietaire(ordre); }),
              P::LibelleType(QStringLiteral("ORCLI"))
                  + QStringLiteral(" OR000045 est celui de A : le modifier ou le supprimer demande le droit de gérer "
                                   "tous les documents de ce type."));
    EXPECT_TRUE(P::LibelleType(QStringLiteral("ORCLI")).startsWith(QStringLiteral("Ordre de réparation")));
    // No owner, no id and an unknown id let the user through: the rule only refuses when it finds
    // another owner.
    P::ExigerProprietaire(orphelin);
    P::ExigerProprietaire(0);
    P::ExigerProprietaire(999999); // not stored: left to the caller
    EXPECT_FALSE(P::UtilisateurPeutAgir(FA, QStringLiteral("DEVCLI")));
    EXPECT_TRUE(P::UtilisateurPeutAgir(FB, QStringLiteral("DEVCLI")));
    // The right is looked up under the key of the document's type, so this one lifts the refusal
    // for quotes alone.
    Signer(FB, {{P::CleDroits(QStringLiteral("DEVCLI")), TxDroits{dTous}}});
    P::ExigerProprietaire(devis);
    // The owner needs no right at all to act on the document.
    Signer(FA);
    P::ExigerProprietaire(ordre);
}
