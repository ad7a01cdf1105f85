/*
 * Checks the rules that documents and their lines apply in memory, with no database: which lines
 * count, what is left to transfer, how dimensions and quantity drive each other, when a document
 * may be changed and how it is named. Two helpers build the records and tables of cases hold the
 * expected answers. The last test looks at the module hooks, which must be empty at the start.
 */
#include "data/documents/CrochetsModules.h"
#include "data/documents/Ventes.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

TxLigneVente LignePieces(const char* type, const char* reference = "", const char* libelle = "", int32_t article = 0)
{
    TxLigneVente l;
    l.TypeLigne = QString::fromLatin1(type);
    l.Reference = QString::fromLatin1(reference);
    l.Libelle = QString::fromLatin1(libelle);
    l.IdArticle = article;
    return l;
}

TxPieceVente Piece(const char* type)
{
    TxPieceVente p;
    // Must come before the kind is set, because Vider() puts TypePiece back to DEVCLI.
    p.Vider();
    p.TypePiece = QString::fromLatin1(type);
    return p;
}

// A stored address of a third party, as the third parties hand it over.
struct AdresseTiers {
    // DepuisTiers() accepts this local type, so it works from the names of these fields, which
    // must stay as they are.
    QString Civilite, Nom, Adresse, CodePostal, Ville, Pays;
    int32_t IdContactDefaut = 0;
};

} // namespace

TEST(LignesPiece, CeQuiCompte)
{
    struct Cas {
        TxLigneVente L;
        bool Vide, Compte, Blanche;
    };
    TxLigneVente nonCompris = LignePieces("ARTICLE", "REF");
    nonCompris.NonCompris = true;
    TxLigneVente videNonImprimable = LignePieces("ARTICLE", "  ", " ");
    videNonImprimable.NonImprimable = true;
    // Text is trimmed first, so blanks leave a line empty, while an article id of 12 is enough to
    // fill it. A discount counts like an article; texts, titles, subtotals, components and lines
    // marked NonCompris do not. Blanche asks for more than Vide: an empty line marked
    // NonImprimable is not blank.
    const Cas cas[] = {
        {LignePieces("REMISE"), false, true, false},
        {LignePieces("ARTICLE", "", "Main-d'oeuvre"), false, true, false},
        {LignePieces("ARTICLE", " ", "  "), true, false, true},
        {LignePieces("ARTICLE", "", "", 12), false, true, false},
        {LignePieces("TEXTE", "", "Un texte"), false, false, false},
        {LignePieces("SOUS_TOTAL"), false, false, false},
        {LignePieces("TITRE"), false, false, false},
        {LignePieces("COMPOSANT", "C1"), false, false, false},
        {nonCompris, false, false, false},
        {videNonImprimable, true, false, false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.L.EstVide(), c.Vide) << qPrintable(c.L.TypeLigne) << qPrintable(c.L.Reference);
        EXPECT_EQ(c.L.Compte(), c.Compte) << qPrintable(c.L.TypeLigne) << qPrintable(c.L.Reference);
        EXPECT_EQ(c.L.EstBlanche(), c.Blanche) << qPrintable(c.L.TypeLigne) << qPrintable(c.L.Reference);
    }
}

TEST(LignesPiece, ResteATransferer)
{
    TxLigneVente l = LignePieces("ARTICLE", "A");
    l.Quantite = 5;
    l.QuantiteTransformee = 2;
    EXPECT_DOUBLE_EQ(l.Reste(), 3);
    // Taking 7 out of 5 leaves 0 and not -2. Further down, a line marked Solde has nothing left
    // although 5 - 1 = 4 were not taken.
    l.QuantiteTransformee = 7;
    EXPECT_DOUBLE_EQ(l.Reste(), 0);
    l.QuantiteTransformee = 1;
    l.Solde = true;
    EXPECT_DOUBLE_EQ(l.Reste(), 0);

    TxPieceVente p = Piece("CDECLI");
    TxLigneVente a = LignePieces("ARTICLE", "A");
    a.Quantite = 4;
    // Too little for the document to count as transformed, which 0.0001 is below, yet still
    // deducted: 4 - 0.00005 = 3.99995. The excluded copy adds nothing, or the total would be near
    // 8.
    a.QuantiteTransformee = 0.00005;
    TxLigneVente exclue = a;
    exclue.NonCompris = true;
    p.Lignes = {a, exclue, LignePieces("TEXTE", "", "note")};
    EXPECT_FALSE(p.Transformee());
    EXPECT_NEAR(p.ResteATransformer(), 3.99995, 1e-12);
    EXPECT_EQ(p.NbLignesArticle(), 1);
    p.Lignes[0].QuantiteTransformee = 0.0001;
    EXPECT_TRUE(p.Transformee());
}

TEST(LignesPiece, Dimensions)
{
    TxLigneVente l = LignePieces("ARTICLE", "TOLE", "", 7);
    l.TypeArticle = QStringLiteral("surface");
    l.Quantite = 3;
    l.PoserDimension(qdLongueur, -2);
    EXPECT_DOUBLE_EQ(l.Longueur, 0);
    l.PoserDimension(qdLargeur, 1.5);
    EXPECT_DOUBLE_EQ(l.Quantite, 3); // the length is still missing
    l.PoserDimension(qdLongueur, 4);
    // The area replaces the quantity set before: 4 x 1.5 = 6 instead of 3.
    EXPECT_DOUBLE_EQ(l.Quantite, 6);
    // Setting the quantity works back to the length and keeps the width: 9 / 1.5 = 6. The -1 that
    // follows is stored as it is and leaves the length alone.
    l.PoserQuantite(9);
    EXPECT_DOUBLE_EQ(l.Longueur, 6);
    EXPECT_DOUBLE_EQ(l.Largeur, 1.5);
    l.PoserQuantite(-1);
    EXPECT_DOUBLE_EQ(l.Quantite, -1);
    EXPECT_DOUBLE_EQ(l.Longueur, 6);

    TxLigneVente libre = l;
    libre.IdArticle = 0; // a free line is never dimensioned
    libre.PoserDimension(qdLongueur, 10);
    EXPECT_DOUBLE_EQ(libre.Quantite, -1);
}

TEST(Pieces, ViderEtNumeroAffiche)
{
    TxPieceVente p;
    p.Numero = QStringLiteral("X");
    p.Lignes = {LignePieces("TEXTE")};
    p.Vider();
    EXPECT_EQ(p.TypePiece, QStringLiteral("DEVCLI"));
    EXPECT_EQ(p.Etat, QStringLiteral("BROUILLON"));
    EXPECT_EQ(p.Suivi, QStringLiteral("ATTENTE"));
    EXPECT_FALSE(p.SuiviLe.EstVide());
    EXPECT_EQ(p.Indice, 1);
    EXPECT_TRUE(p.Lignes.isEmpty());
    EXPECT_EQ(p.Reparation.EtatAtelier, QStringLiteral("NON_DEBUTE"));
    EXPECT_FALSE(p.Reparation.AvecHeureRestitution());

    TxLigneVente l;
    l.Libelle = QStringLiteral("x");
    l.Quantite = 4;
    l.Vider();
    EXPECT_TRUE(l.EstArticle());
    EXPECT_DOUBLE_EQ(l.Quantite, 1);
    EXPECT_TRUE(l.Libelle.isEmpty());

    struct Cas {
        const char* Numero;
        int32_t Indice;
        const char* Affiche;
    };
    // The index is shown from 2 up, on two digits; 0 and 1 are left out, and a document without a
    // number shows nothing even at index 3.
    const Cas cas[] = {{"", 3, ""}, {"D-25-0012", 1, "D-25-0012"}, {"D-25-0012", 2, "D-25-0012.02"},
                       {"D-25-0012", 12, "D-25-0012.12"}, {"D-25-0012", 0, "D-25-0012"}};
    for (const auto& c : cas) {
        p.Numero = QString::fromLatin1(c.Numero);
        p.Indice = c.Indice;
        EXPECT_EQ(p.NumeroAffiche(), QString::fromLatin1(c.Affiche)) << c.Numero << c.Indice;
    }
}

TEST(Pieces, Modifiable)
{
    TxPieceVente p = Piece("FACCLI");
    p.Etat = QStringLiteral("TRANSFORME");
    EXPECT_TRUE(p.Modifiable()); // a new document always is
    // Once stored, the document is bound by its state, its validation date and its follow-up,
    // which the steps below change in turn.
    p.Existant = true;
    EXPECT_FALSE(p.Modifiable());
    p.Etat = QStringLiteral("VALIDE");
    EXPECT_TRUE(p.Modifiable());
    EXPECT_FALSE(p.EstValidee());
    p.ValideeLe = DateHeure::Maintenant();
    EXPECT_TRUE(p.EstValidee());
    EXPECT_FALSE(p.Modifiable());
    p.ValideeLe = DateHeure();
    p.Suivi = QStringLiteral(" remplace ");
    EXPECT_TRUE(p.EstRemplacee());
    EXPECT_FALSE(p.Modifiable());
    // The same follow-up has no effect on a document that is not stored yet.
    p.Existant = false;
    EXPECT_FALSE(p.EstRemplacee());
}

TEST(Pieces, GenresDeLaPiece)
{
    EXPECT_TRUE(Piece("ORCLI").EstCommande());
    EXPECT_TRUE(Piece("CDEFOU").EstCommande());
    EXPECT_TRUE(Piece("DEMPRX").EstDevis());
    EXPECT_TRUE(Piece("DEMPRX").EstDemandePrix());
    EXPECT_FALSE(Piece("DEVCLI").EstDemandePrix());
    EXPECT_TRUE(Piece("CESINT").EstCession());
    EXPECT_FALSE(Piece("DEVCLI").EstCession());
    EXPECT_TRUE(Piece("RMFOU").EstRetour());
    EXPECT_TRUE(Piece("AVAFOU").EstAvoirAcompte());
    EXPECT_TRUE(Piece("BRFOU").EstLivraison());
    EXPECT_TRUE(Piece("BRFOU").EstAchat());
    EXPECT_FALSE(Piece("BRCLI").EstAchat());

    struct Cas {
        const char* Type;
        bool HorsFacturation, Figee, Stock;
    };
    // Figee serves for both FigeeUneFoisNumerotee() and RegimeProvisoire(), which must agree for
    // the kinds listed. Freezing does not imply a stock movement: AVOCLI and ACOCLI freeze and
    // leave the stock alone.
    const Cas cas[] = {
        {"DEVCLI", true, false, false}, {"ORCLI", true, false, false}, {"CESINT", true, true, true},
        {"BLCLI", true, true, true},    {"RMFOU", true, true, true},   {"FACFOU", false, true, true},
        {"AVOCLI", false, true, false}, {"ACOCLI", false, true, false}, {"AVAFOU", false, true, false},
        {"CDEFOU", true, false, false},
    };
    for (const auto& c : cas) {
        const TxPieceVente p = Piece(c.Type);
        EXPECT_EQ(p.HorsFacturation(), c.HorsFacturation) << c.Type;
        EXPECT_EQ(p.FigeeUneFoisNumerotee(), c.Figee) << c.Type;
        EXPECT_EQ(p.RegimeProvisoire(), c.Figee) << c.Type;
        EXPECT_EQ(p.BougeLeStock(), c.Stock) << c.Type;
    }
    // For this credit note the nature decides on the stock, and it is read without regard to case
    // or outer spaces.
    TxPieceVente avoir = Piece("AVOFOU");
    avoir.NatureAvoir = QStringLiteral("  marchandise ");
    EXPECT_TRUE(avoir.BougeLeStock());
    avoir.NatureAvoir = QStringLiteral("FINANCIER");
    EXPECT_FALSE(avoir.BougeLeStock());
}

TEST(Pieces, AdressesEtLibelles)
{
    AdresseTiers a{u"M."_qs, u"Garage Martin"_qs, u"3 rue Haute"_qs, u"69001"_qs, u"Lyon"_qs, u"France"_qs, 42};
    TxAdressePiece ad;
    // A contact left from before must be wiped, or the new address would carry the old one's
    // contact.
    ad.Contact = QStringLiteral("ancien");
    ad.DepuisTiers(a);
    EXPECT_EQ(ad.Nom, a.Nom);
    EXPECT_EQ(ad.IdContact, 42);
    EXPECT_TRUE(ad.Contact.isEmpty());
    EXPECT_EQ(ad.Resume(), QStringLiteral("Garage Martin, 69001 Lyon"));
    ad.Nom = QStringLiteral("  ");
    EXPECT_EQ(ad.Resume(), QStringLiteral("69001 Lyon"));
    ad.Ville.clear();
    EXPECT_EQ(ad.Resume(), QStringLiteral("69001"));
    EXPECT_FALSE(ad.EstVide());
    ad.Adresse = QStringLiteral(" ");
    EXPECT_TRUE(ad.EstVide()); // a postcode alone is no address

    TxLigneVente l = LignePieces("ARTICLE", "  PNEU-1 ", "Pneu");
    EXPECT_EQ(TxPiecesVente::LibelleLigne(l), QStringLiteral("PNEU-1"));
    l.Reference.clear();
    // With no reference the name comes from the label, here its first 28 characters once the
    // leading spaces are gone. With neither, the line's order number serves.
    l.Libelle = QStringLiteral("  Vidange moteur avec filtre à huile et contrôle");
    EXPECT_EQ(TxPiecesVente::LibelleLigne(l), QStringLiteral("Vidange moteur avec filtre à"));
    l.Libelle.clear();
    l.Ordre = 7;
    EXPECT_EQ(TxPiecesVente::LibelleLigne(l), QStringLiteral("Ligne 7"));
}

// The hooks belong to the whole process, so a test that fills one of these and leaves it set makes
// this one fail when it runs later.
TEST(Pieces, CrochetsDuCommerceDeVehiculesVidesAuDepart)
{
    EXPECT_FALSE(xModuleApresChargement);
    EXPECT_FALSE(xModuleEnregistrement);
    EXPECT_FALSE(xModuleEffets);
    EXPECT_FALSE(xModuleAnnulation);
    EXPECT_FALSE(xModuleNouvelleVersion);
    EXPECT_FALSE(xModuleTvaAcompte);
    EXPECT_FALSE(xModuleLigneEdition);
}
