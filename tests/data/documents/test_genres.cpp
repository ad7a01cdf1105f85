/*
 * Checks the rules that sort document type codes into a sales side and a purchase side. One test
 * walks a list of codes and verifies that side, tables, mirror type, transfer targets, printed
 * type, labels and rights key agree with one another, so a code changed in one lookup but not in
 * another shows up. The other test pins exact answers for particular codes, for an unknown code
 * and for the ids on either side of the sales/purchase limit. No fixture is used: the lookups are
 * plain functions of a code or an id.
 */
#include "data/documents/Ventes.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace zov;
namespace P = zov::TxPiecesVente;

namespace {

// The eighteen codes are written out by hand, ten for sales and eight for purchases. A code that
// is not added here gets none of the cross-checks below.
const QStringList Genres = {
    u"DEVCLI"_qs, u"CDECLI"_qs, u"ORCLI"_qs,  u"CESINT"_qs, u"BLCLI"_qs,  u"BRCLI"_qs,
    u"FACCLI"_qs, u"AVOCLI"_qs, u"ACOCLI"_qs, u"AVACLI"_qs, u"DEMPRX"_qs, u"CDEFOU"_qs,
    u"BRFOU"_qs,  u"RMFOU"_qs,  u"FACFOU"_qs, u"AVOFOU"_qs, u"ACOFOU"_qs, u"AVAFOU"_qs,
};

} // namespace

TEST(GenresPiece, CoherenceDesDeuxCotes)
{
    QSet<QString> editions;
    for (const QString& g : Genres) {
        // An unknown code ends the test at once, since the lookups below answer unknown codes with
        // fallbacks that would only blur the failure.
        ASSERT_TRUE(P::EstTypeConnu(g)) << qPrintable(g);
        const bool achat = P::EstTypeAchat(g);
        // DEMPRX is the one purchase code without the FOU ending, so the suffix alone cannot
        // decide the side.
        EXPECT_EQ(achat, g.endsWith(u"FOU") || g == u"DEMPRX") << qPrintable(g);
        EXPECT_EQ(P::TableDuType(g), achat ? u"PIECES_ACHAT"_qs : u"PIECES_VENTE"_qs);
        EXPECT_EQ(P::TableLignesDuType(g), P::TableDuType(g) + u"_LIGNES"_qs);
        // Through the purchase mirror and back again, the sales equivalent.
        const QString miroir = P::TypeDuCote(g, true);
        // CESINT has no purchase mirror: asked for the purchase side, it stays CESINT and so
        // remains a sales type.
        EXPECT_EQ(P::EstTypeAchat(miroir), g != u"CESINT") << qPrintable(g);
        // The round trip can lose detail. ORCLI mirrors to CDEFOU, which comes back as CDECLI, the
        // same answer TypeEquivalentVente gives for ORCLI.
        EXPECT_EQ(P::TypeDuCote(miroir, false), P::TypeEquivalentVente(g)) << qPrintable(g);
        EXPECT_FALSE(P::EstTypeAchat(P::TypeEquivalentVente(g))) << qPrintable(g);
        for (const QString& c : P::CiblesTransfert(g)) {
            EXPECT_TRUE(P::EstTypeConnu(c)) << qPrintable(g);
            EXPECT_EQ(P::EstTypeAchat(c), achat) << qPrintable(g) << " -> " << qPrintable(c);
        }
        EXPECT_TRUE(P::EstTypeEditionPiece(P::TypeEdition(g))) << qPrintable(g);
        editions.insert(P::TypeEdition(g));
        EXPECT_NE(P::LibelleType(g), g);
        for (uint8_t f = 0; f < 5; ++f)
            EXPECT_FALSE(P::NomType(g, f).isEmpty()) << qPrintable(g) << int(f);
        // A feminine noun takes "la" or "cette".
        EXPECT_EQ(P::NomType(g, 4).startsWith(u"cette "), P::EstFeminin(g)) << qPrintable(g);
        EXPECT_EQ(P::CleDroits(g).startsWith(achat ? u"ACHATS."_qs : u"VENTES."_qs), true) << qPrintable(g);
    }
    EXPECT_EQ(editions.size(), 17); // the internal transfer prints as a quote
}

TEST(GenresPiece, CasParticuliers)
{
    EXPECT_EQ(P::TypeEquivalentVente(u"ORCLI"_qs), u"CDECLI"_qs);
    EXPECT_EQ(P::TypeEquivalentVente(u"CESINT"_qs), u"CESINT"_qs);
    // An unknown code is handed back unchanged by the conversions and falls on the sales side for
    // tables and rights.
    EXPECT_EQ(P::TypeEquivalentVente(u"XYZ"_qs), u"XYZ"_qs);
    EXPECT_EQ(P::TypeDuCote(u"ORCLI"_qs, true), u"CDEFOU"_qs);
    EXPECT_EQ(P::TypeDuCote(u"CESINT"_qs, true), u"CESINT"_qs);
    EXPECT_EQ(P::TypeDuCote(u"FACFOU"_qs, false), u"FACCLI"_qs);
    EXPECT_EQ(P::TypeDuCote(u"XYZ"_qs, true), u"XYZ"_qs);
    EXPECT_EQ(P::TableDuType(u"XYZ"_qs), u"PIECES_VENTE"_qs);
    EXPECT_FALSE(P::EstTypeConnu(u"devcli"_qs)); // codes compare exactly
    // The id alone tells the side: purchase ids start at 1000000000000, and the value just below
    // still belongs to the sales tables.
    EXPECT_FALSE(P::EstIdAchat(999999999999LL));
    EXPECT_TRUE(P::EstIdAchat(1000000000000LL));
    EXPECT_EQ(P::TableDeId(1000000000000LL), u"PIECES_ACHAT"_qs);
    EXPECT_EQ(P::TableLignesDeId(999999999999LL), u"PIECES_VENTE_LIGNES"_qs);
    EXPECT_EQ(P::TypeEdition(u"CESINT"_qs), u"DEVIS"_qs);
    EXPECT_EQ(P::NomEdition(u"CESINT"_qs), u"Devis"_qs);
    EXPECT_EQ(P::CleDroits(u"CESINT"_qs), u"VENTES.CESSIONS"_qs);
    EXPECT_EQ(P::CleDroits(u"XYZ"_qs), u"VENTES.DEVIS"_qs);
    EXPECT_EQ(P::NomEdition(u"ACOFOU"_qs), u"FactureAcompteFournisseur"_qs);
    EXPECT_EQ(P::CiblesTransfert(u"DEVCLI"_qs),
              QStringList({u"ORCLI"_qs, u"CDECLI"_qs, u"BLCLI"_qs, u"FACCLI"_qs, u"ACOCLI"_qs}));
    for (const char* c : {"AVOCLI", "AVACLI", "CESINT", "AVOFOU", "XYZ"})
        EXPECT_TRUE(P::CiblesTransfert(QString::fromLatin1(c)).isEmpty()) << c;
    // Unlike type codes, printed types are matched whatever their case, but only as a whole: the
    // plural FACTURES is refused.
    EXPECT_TRUE(P::EstTypeEditionPiece(u"facture"_qs));
    EXPECT_FALSE(P::EstTypeEditionPiece(u"FACTURES"_qs));
    EXPECT_FALSE(P::EstTypeEditionPiece(QString()));
    EXPECT_EQ(P::LibelleType(u"ORCLI"_qs), u"Ordre de réparation"_qs);
    EXPECT_EQ(P::LibelleType(u"XYZ"_qs), u"XYZ"_qs);
    EXPECT_EQ(P::NomType(u"ORCLI"_qs, 1), u"de l'ordre de réparation"_qs);
    EXPECT_EQ(P::NomType(u"XYZ"_qs, 0), u"XYZ"_qs);
    EXPECT_EQ(P::LibelleEtat(u"VALIDE"_qs), u"Enregistré"_qs);
    EXPECT_EQ(P::LibelleEtat(u"TRANSFORME"_qs), u"Transféré"_qs);
    EXPECT_EQ(P::LibelleEtat(u"AUTRE"_qs), u"AUTRE"_qs);
}
