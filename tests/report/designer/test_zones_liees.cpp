/*
 * Checks how a frame or straight line taller than its block is split into linked pieces, one in
 * each block it crosses, and how such a chain is measured, moved, resized, repaired and dissolved.
 * RangerDansBlocs makes the pieces and gives them a shared link number; PlageDuLien then reads the
 * chain back as one range, which the resizing functions change before it is written to the model.
 * A piece is marked open on the sides where its neighbours continue it.
 */
#include "report/designer/ZonesLiees.h"

#include "tests/report/designer/Essai.h"

#include <limits>

using namespace zov::report;
using zov::test::Bloc;
using zov::test::Trait;
using zov::test::Zone;

namespace {

// The part of a zone that splitting changes. The defaulted comparison lets whole vectors of pieces
// be compared at once.
struct Piece {
    double Y, Hauteur;
    bool OuvertHaut, OuvertBas;
    bool operator==(const Piece&) const = default;
};

// GoogleTest finds this through the namespace of Piece, so it must stay beside that type; failures
// then show the values instead of raw bytes.
void PrintTo(const Piece& p, std::ostream* os)
{
    *os << "Y " << p.Y << " H " << p.Hauteur << (p.OuvertHaut ? " ouvert haut" : "") << (p.OuvertBas ? " ouvert bas" : "");
}

Piece DePiece(const TxZone& z) { return {z.Y, z.Hauteur, z.Ouvert.Contient(bcHaut), z.Ouvert.Contient(bcBas)}; }

TEST(ZonesLiees, UnCadreQuiDebordeSeLieOuSeRange)
{
    struct Cas {
        const char* nom;
        std::vector<double> hauteurs; // the frame lies in block 0 unless it is alone
        int32_t bloc;
        // The frame covers 10 to 40. Heights 20, 5 and 30 take 10, 5 and the remaining 15. With 20
        // and 15 the last 5 mm have no block to go to and are cut off, and a single block of 20
        // keeps 10 mm without a link.
        std::vector<Piece> pieces;
    };
    // A frame at Y 10, 30 mm high.
    const Cas cas[] = {
        {"sur deux blocs", {20, 30}, 0, {{10, 10, false, true}, {0, 20, true, false}}},
        {"dernier bloc trop court", {20, 15}, 0, {{10, 10, false, true}, {0, 15, true, false}}},
        {"sur trois blocs", {20, 5, 30}, 0, {{10, 10, false, true}, {0, 5, true, true}, {0, 15, true, false}}},
        {"dans le dernier bloc", {20}, 0, {{10, 10, false, false}}},
    };
    for (const Cas& k : cas) {
        TxModele m;
        for (double h : k.hauteurs)
            Bloc(m, QStringLiteral("B"), h);
        TxZone& z = Zone(*m.Blocs[size_t(k.bloc)], szCadre, 5, 10, 40, 30);
        z.Epaisseur = 0.7;
        const TxRefZone r = RangerDansBlocs(m, {k.bloc, 0});
        EXPECT_EQ(r, (TxRefZone{k.bloc, 0})) << k.nom;
        std::vector<Piece> pieces;
        for (const auto& b : m.Blocs)
            for (const auto& p : b->Zones) {
                pieces.push_back(DePiece(*p));
                EXPECT_EQ(p->Lien, k.pieces.size() > 1 ? 1 : 0) << k.nom;
                EXPECT_EQ(p->Epaisseur, 0.7) << k.nom;
                EXPECT_EQ(p->X, 5) << k.nom;
                EXPECT_EQ(p->Largeur, 40) << k.nom;
            }
        EXPECT_EQ(pieces, k.pieces) << k.nom;
    }
}

TEST(ZonesLiees, UnTraitPencheNeSeLieNiNeSeRange)
{
    TxModele m;
    Bloc(m, QStringLiteral("A"), 20);
    Bloc(m, QStringLiteral("B"), 20);
    TxZone& t = Trait(*m.Blocs[0], 0, 10, 5, 30);
    // X goes from 0 to 5, so the line is slanted and stays whole, even though its end at 30 lies
    // below the 20 mm block.
    EXPECT_EQ(RangerDansBlocs(m, {0, 0}), (TxRefZone{0, 0}));
    EXPECT_EQ((std::array{t.Y, t.Y2, double(t.Lien)}), (std::array<double, 3>{10, 30, 0}));
    EXPECT_TRUE(m.Blocs[1]->Zones.empty());

    TxZone& v = Trait(*m.Blocs[1], 3, -8, 3, 4); // vertical, from block B up into A
    const TxRefZone r = RangerDansBlocs(m, {1, 0});
    EXPECT_EQ(r, (TxRefZone{0, 1})); // the head piece is now in the top block
    // The original object itself moves up to block A and a new piece takes its place in B, so v is
    // still valid and now names the top piece. From 8 mm above B the line covers 12 to 20 in A,
    // then 0 to 4 in B.
    EXPECT_EQ(&v, m.Blocs[0]->Zones[1].get());
    EXPECT_EQ((std::array{v.Y, v.Y2}), (std::array<double, 2>{12, 20}));
    const TxZone& bas = *m.Blocs[1]->Zones[0];
    EXPECT_EQ((std::array{bas.X, bas.X2, bas.Y, bas.Y2}), (std::array<double, 4>{3, 3, 0, 4}));
    EXPECT_EQ(bas.Lien, v.Lien);
}

TEST(ZonesLiees, LesNumerosDeLienRestentPositifs)
{
    TxModele m;
    Bloc(m, QStringLiteral("A"), 20);
    Bloc(m, QStringLiteral("B"), 20);
    Zone(*m.Blocs[0], szCadre, 0, 0, 5, 5).Lien = std::numeric_limits<int32_t>::max();
    Zone(*m.Blocs[0], szCadre, 0, 0, 5, 5).Lien = 1;
    Zone(*m.Blocs[0], szCadre, 0, 15, 5, 10);
    // One more than the highest number would overflow here, so the lowest free one is taken: 1 is
    // in use, which gives 2.
    EXPECT_EQ(LienLibre(m), 2);
    RangerDansBlocs(m, {0, 2});
    EXPECT_EQ(m.Blocs[1]->Zones[0]->Lien, 2);
    EXPECT_EQ(LienLibre(m), 3);
}

TEST(ZonesLiees, ReparerFermeUnePieceSeuleEtLaisseUnLienDouteux)
{
    TxModele m;
    Bloc(m, QStringLiteral("A"), 20);
    Bloc(m, QStringLiteral("B"), 20);
    TxZone& seule = Zone(*m.Blocs[0], szCadre, 0, 10, 5, 10);
    seule.Lien = 3;
    seule.Ouvert.Ajouter(bcBas);
    TxZone& d1 = Zone(*m.Blocs[1], szCadre, 0, 0, 5, 5);
    TxZone& d2 = Zone(*m.Blocs[1], szCadre, 0, 6, 5, 5);
    d1.Lien = d2.Lien = 8;
    d1.Ouvert.Ajouter(bcHaut);
    TxPlageLiee p;
    // Two pieces of link 8 in the same block do not form a chain, so no range can be read.
    EXPECT_FALSE(PlageDuLien(m, 8, p));
    ReparerLiens(m);
    // A lone piece has nothing to join and becomes an ordinary frame again. The doubtful link 8 is
    // left exactly as it was, open side included.
    EXPECT_EQ(seule.Lien, 0);
    EXPECT_TRUE(seule.Ouvert.EstVide());
    EXPECT_EQ((std::array{d1.Lien, d2.Lien}), (std::array<int32_t, 2>{8, 8}));
    EXPECT_TRUE(d1.Ouvert.Contient(bcHaut));
}

TEST(ZonesLiees, DeplacerEtRetaillerUnObjetLie)
{
    TxModele m;
    Bloc(m, QStringLiteral("A"), 20);
    Bloc(m, QStringLiteral("B"), 30);
    Zone(*m.Blocs[0], szCadre, 5, 10, 40, 30);
    RangerDansBlocs(m, {0, 0});
    TxPlageLiee p;
    ASSERT_TRUE(PlageDuLien(m, 1, p));
    // Haut is measured in the top block and Bas in the bottom one: the frame starts 10 mm down
    // block A and ends 20 mm down block B.
    EXPECT_EQ((std::array{double(p.BlocHaut), double(p.BlocBas), p.Haut, p.Bas, p.X, p.Largeur}),
              (std::array<double, 6>{0, 1, 10, 20, 5, 40}));
    EXPECT_DOUBLE_EQ(BornerDecalage(m, p, 25), 9.5); // down to 0.5 mm left in the top block
    // Upwards the limit is the top of block A, 10 mm away.
    EXPECT_DOUBLE_EQ(BornerDecalage(m, p, -25), -10);
    TxPlageLiee plein = p;
    plein.Haut = 0;
    plein.Bas = 30;
    // The bottom already touches the end of the 30 mm block B, which leaves no room to go down.
    EXPECT_DOUBLE_EQ(BornerDecalage(m, plein, 5), 0);

    // The bottom dragged up above the top: one ordinary frame of the top block, 0.5 mm high.
    RetaillerPlage(p, 6, 0, -40);
    // False means that the range no longer spans several blocks; DelierPlage then removes the
    // other piece and returns the zone that remains.
    EXPECT_FALSE(NormaliserPlage(m, p));
    TxZone* z = DelierPlage(m, p);
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(m.Blocs[1]->Zones.empty());
    ASSERT_EQ(m.Blocs[0]->Zones.size(), 1u);
    EXPECT_EQ(z->Lien, 0);
    EXPECT_TRUE(z->Ouvert.EstVide());
    EXPECT_DOUBLE_EQ(z->Y, 10);
    EXPECT_DOUBLE_EQ(z->Hauteur, 0.5);
}

} // namespace
