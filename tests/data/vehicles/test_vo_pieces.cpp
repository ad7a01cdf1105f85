/*
 * Checks how a sales document keeps its ties to the vehicle trade through drafts, reloads and new
 * versions. The hooks installed by the fixture are called by the ordinary document code: a save
 * stores the mode in VOVN_PIECES and one row per valid line link in VOVN_PIECES_LIGNES, and a load
 * turns both back into ModeModule and LienModule. The mode governs the links, so without it no
 * link is written. The tests count the rows of the two tables and compare the link texts that come
 * back.
 */
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// The hooks are global and would outlast a test. They are installed once the base fixture is ready
// and removed before it is taken down, so its own work runs without them.
class PiecesVO : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        InstallerCrochetsVO();
    }
    void TearDown() override
    {
        RetirerCrochetsVO();
        DossierPieces::TearDown();
    }

    // A draft order of free lines; the vehicle trade's when mode is set.
    TxPieceVente Piece(bool vo, const QStringList& liens)
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("CDECLI"));
        p.IdTiers = FClient;
        p.DatePiece = DateHeure::Depuis(2026, 12, 15);
        p.DateValidite = DateHeure();
        if (vo)
            p.ModeModule = QStringLiteral("VOVN");
        // Lines are numbered from 1 and each has one unit at 10.00. The link is set even when vo
        // is false, which lets a test offer a link without a mode.
        int i = 0;
        for (const QString& lien : liens) {
            TxLigneVente l;
            l.Reference = QStringLiteral("REF%1").arg(++i);
            l.Libelle = QStringLiteral("Ligne %1").arg(i);
            l.Quantite = 1;
            l.PrixUnitaireHt = M("10.00");
            l.LienModule = lien;
            p.Lignes << l;
        }
        return p;
    }
    // Both counts cover the whole table, so a test with several documents sees their sum.
    static int NbModes() { return Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_PIECES")); }
    static int NbLiens() { return Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_PIECES_LIGNES")); }
};

TEST_F(PiecesVO, InstallationPoseEtRetireLesSeptCrochets)
{
    EXPECT_TRUE(xModuleApresChargement && xModuleEnregistrement && xModuleEffets && xModuleAnnulation
                && xModuleNouvelleVersion && xModuleTvaAcompte && xModuleLigneEdition);
    // TearDown removes the hooks a second time after this test, so removing them when none is
    // installed has to be harmless.
    RetirerCrochetsVO();
    EXPECT_FALSE(xModuleApresChargement || xModuleEnregistrement || xModuleEffets || xModuleAnnulation
                 || xModuleNouvelleVersion || xModuleTvaAcompte || xModuleLigneEdition);
}

TEST_F(PiecesVO, ModeEtLiensSuiventLeDocument)
{
    // Trade document without linked line: its mode only.
    TxPieceVente p = Piece(true, {QString(), QString()});
    // The save also writes the ids back into p, which makes the later saves of p update this same
    // document.
    const qint64 id = P::EnregistrerBrouillon(p);
    EXPECT_EQ(NbModes(), 1);
    EXPECT_EQ(NbLiens(), 0);

    // Links to a stock vehicle and to a trade-in, read back on load; a line
    // without row loads with an empty link.
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"));
    const int32_t repris = Stocker(QStringLiteral("BB-222-BB"), FClient);
    // A sale link holds the id of the stock record, a trade-in link the id of the vehicle, because
    // a trade-in has no stock record yet. The VAT type is stored in capitals: "tva" comes back as
    // TVA.
    p.Lignes[0].LienModule = TxLienVO::Vente(parc);
    p.Lignes[1].LienModule = TxLienVO::Reprise(repris, QStringLiteral("tva"));
    TxLigneVente texte;
    texte.Libelle = QStringLiteral("Sans lien");
    // A text that is not a link does not stop the save: the line is stored without a row in the
    // link table, hence two links for three lines.
    texte.LienModule = QStringLiteral("n'importe quoi");
    p.Lignes << texte;
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(NbLiens(), 2);
    TxPieceVente lu = P::Charger(id);
    EXPECT_EQ(lu.ModeModule, u"VOVN");
    ASSERT_EQ(lu.Lignes.size(), 3);
    EXPECT_EQ(lu.Lignes[0].LienModule, QStringLiteral("VENTE:%1").arg(parc));
    EXPECT_EQ(lu.Lignes[1].LienModule, QStringLiteral("REPRISE:%1:TVA").arg(repris));
    EXPECT_TRUE(lu.Lignes[2].LienModule.isEmpty());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_PIECES_LIGNES WHERE ROLE = 'REPRISE' AND ID_VOVN "
                                    "IS NULL AND ID_VEHICULE = ? AND TYPE_TVA = 'TVA'"),
                     {repris}),
              1);

    // An unchanged second save rewrites no row: a mark left on the stored
    // row outside the link text survives it.
    Ecrire(QStringLiteral("UPDATE VOVN_PIECES_LIGNES SET ID_VEHICULE = 999 WHERE ROLE = 'VENTE'"));
    P::EnregistrerBrouillon(lu);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_PIECES_LIGNES WHERE ID_VEHICULE = 999")), 1);

    // Mode cleared: both tables emptied, links in memory not written.
    lu.ModeModule.clear();
    P::EnregistrerBrouillon(lu);
    EXPECT_EQ(NbModes(), 0);
    EXPECT_EQ(NbLiens(), 0);
    TxPieceVente relu = P::Charger(id);
    EXPECT_TRUE(relu.ModeModule.isEmpty());
    EXPECT_TRUE(relu.Lignes[0].LienModule.isEmpty());
}

// A link text alone does not make a trade document: the mode decides, and the link is dropped
// without an error.
TEST_F(PiecesVO, SansModeNiLienRienNEstEcrit)
{
    TxPieceVente p = Piece(false, {QString(), QStringLiteral("VENTE:12")});
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(NbModes(), 0);
    EXPECT_EQ(NbLiens(), 0);
    TxPieceVente q = Piece(false, {QString()});
    P::EnregistrerBrouillon(q);
    EXPECT_EQ(NbModes() + NbLiens(), 0);
}

TEST_F(PiecesVO, VehiculeDisparuNEstPasLie)
{
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"));
    // The second link names a stock record that does not exist. It is skipped, while the other
    // link and the document are saved.
    TxPieceVente p = Piece(true, {TxLienVO::Vente(parc), TxLienVO::Vente(parc + 100)});
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(NbLiens(), 1);
    Ecrire(QStringLiteral("DELETE FROM VOVN_VEHICULES WHERE ID_VOVN = ?"), {parc});
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(NbLiens(), 0) << "the old row of the vanished vehicle goes";
    EXPECT_EQ(NbModes(), 1);
}

// Two lines may point to the same vehicle, each with its own row. The deletions are made in plain
// SQL, so the database itself must remove the links and the mode, without help from the hooks.
TEST_F(PiecesVO, LiensPartentAvecLigneEtDocument)
{
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"));
    TxPieceVente p = Piece(true, {TxLienVO::Vente(parc), TxLienVO::Vente(parc)});
    const qint64 id = P::EnregistrerBrouillon(p);
    ASSERT_EQ(NbLiens(), 2);
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES WHERE ID_LIGNE = ?"), {p.Lignes[1].Id});
    EXPECT_EQ(NbLiens(), 1);
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id});
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id});
    EXPECT_EQ(NbLiens() + NbModes(), 0);
}

// CopierLiens pairs the lines of two versions by their Ordre. It fills a line that has no link,
// leaves an existing link alone and ignores orders that the new version no longer has.
TEST_F(PiecesVO, NouvelleVersionGardeLesOrdresQuiRestent)
{
    const int32_t a = EnParc(QStringLiteral("AA-111-AA"));
    const int32_t b = EnParc(QStringLiteral("BB-222-BB"));
    const int32_t c = EnParc(QStringLiteral("CC-333-CC"));
    TxPieceVente ancienne = Piece(true, {TxLienVO::Vente(a), TxLienVO::Vente(b), QString()});
    const qint64 idAncienne = P::EnregistrerBrouillon(ancienne);
    // The new version: two lines only, the second already linked elsewhere.
    TxPieceVente nouvelle = Piece(true, {QString(), TxLienVO::Vente(c)});
    const qint64 idNouvelle = P::EnregistrerBrouillon(nouvelle);
    // The pairing rests on equal orders in both documents; without this the checks below would
    // prove nothing.
    ASSERT_EQ(ancienne.Lignes[0].Ordre, nouvelle.Lignes[0].Ordre);
    Connexion().DansTransaction([&] { TxPiecesVO::CopierLiens(idAncienne, idNouvelle); });
    const TxPieceVente lu = P::Charger(idNouvelle);
    EXPECT_EQ(lu.ModeModule, u"VOVN");
    ASSERT_EQ(lu.Lignes.size(), 2);
    // Old version: a, b, none. New version before the copy: none, c. After it: a, c, so b is lost
    // because its place was already taken.
    EXPECT_EQ(lu.Lignes[0].LienModule, TxLienVO::Vente(a));
    EXPECT_EQ(lu.Lignes[1].LienModule, TxLienVO::Vente(c)) << "never overwritten";
    EXPECT_EQ(NbModes(), 2);

    // A new version of a document outside the trade gets nothing.
    TxPieceVente libre = Piece(false, {QString()});
    const qint64 idLibre = P::EnregistrerBrouillon(libre);
    TxPieceVente suite = Piece(false, {QString()});
    const qint64 idSuite = P::EnregistrerBrouillon(suite);
    Connexion().DansTransaction([&] { TxPiecesVO::CopierLiens(idLibre, idSuite); });
    EXPECT_EQ(NbModes(), 2);
}

// A database without the link tables must still save, load and copy documents; the trade data is
// simply left out.
TEST_F(PiecesVO, SchemaAncienSansTablesDesLiens)
{
    Connexion().DansTransaction([] {
        // The table of the lines is dropped before the table of the documents it belongs to.
        Connexion().Executer(QStringLiteral("DROP TABLE VOVN_PIECES_LIGNES"));
        Connexion().Executer(QStringLiteral("DROP TABLE VOVN_PIECES"));
    });
    EXPECT_FALSE(TxVentesVO::Disponible());
    TxPieceVente p = Piece(true, {TxLienVO::Vente(5), QString()});
    const qint64 id = P::EnregistrerBrouillon(p);
    ASSERT_GT(id, 0);
    const TxPieceVente lu = P::Charger(id);
    EXPECT_TRUE(lu.ModeModule.isEmpty());
    EXPECT_EQ(lu.Lignes.size(), 2);
    // The copy must pass without an error when there is no table to read. Using the same document
    // twice is enough to show it.
    Connexion().DansTransaction([&] { TxPiecesVO::CopierLiens(id, id); });
}

} // namespace
