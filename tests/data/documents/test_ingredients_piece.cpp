/*
 * Exercises the paint ingredients charge of a document: the hours of the flagged lines are summed
 * per vehicle, priced at the vehicle's paint tariff and written to one of the free footer lines.
 * Other tests cover the discount steps by hours, the pricing of paint labour, the merging of
 * charges when documents are transferred, and the storage of flags and amounts. Documents are
 * built in memory by small helpers, and the tests run against the database that the shared fixture
 * prepares, with preferences changed midway to switch a behaviour.
 */
#include "data/documents/IngredientsPiece.h"
#include "data/documents/Sections.h"
#include "tests/data/documents/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Holds one labour article and one vehicle linked to the MET tariff; the helpers build lines and
// documents from these two ids, so SetUp must have run first.
class IngredientsPiece : public DossierPieces {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the inserts below need its database.
        DossierPieces::SetUp();
        Tva("T20", 20);
        Tva("T10", 10);
        // The general rate of 20 differs from the 30 of the vehicle's tariff, so an amount tells
        // which one was used: 3.5 hours give 70 with the first and 105 with the second.
        TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENT_BASE"), QStringLiteral("20"));
        FArticle = Article("MOP", "PRESTATION");
        // The hourly rate of 55.125 has three decimals on purpose: it shows whether a price was
        // rounded to the configured number of decimals.
        Ecrire(QStringLiteral("INSERT INTO TARIFS_PEINTURE (CODE, LIBELLE, INGREDIENT, TARIF_HORAIRE) "
                              "VALUES ('MET', 'Métallisée', 30, 55.125)"));
        const int32_t tarif = Compte(QStringLiteral("SELECT ID_TARIF_PEINTURE FROM TARIFS_PEINTURE WHERE CODE = 'MET'"));
        FVehicule = int32_t(Inserer(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION, ID_TARIF_PEINTURE) "
                                                   "VALUES ('AA-111-AA', ?) RETURNING ID_VEHICULE"),
                                    {tarif}));
    }

    // The quantity is the number of hours. The BASE origin matters: it marks a price that the
    // paint tariff may still replace.
    TxLigneVente Peinture(double heures) const
    {
        TxLigneVente l;
        l.IdArticle = FArticle;
        l.Reference = QStringLiteral("MOP");
        l.TypeArticle = QStringLiteral("PRESTATION");
        l.Quantite = heures;
        l.Ingredient = true;
        l.OriginePrix = QStringLiteral("BASE");
        return l;
    }
    // Built in memory only, with no id; a test that stores lines must insert the document row
    // itself and set the id.
    TxPieceVente Ordre() const
    {
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QStringLiteral("ORCLI");
        TxVehiculeDePiece v;
        v.IdVehicule = FVehicule;
        v.Immatriculation = QStringLiteral("AA-111-AA");
        p.Vehicules = {v};
        return p;
    }
    static TxAbattementPeinture Palier(double heures, double taux)
    {
        TxAbattementPeinture a = TxAbattementsPeinture::Nouveau();
        a.HeuresMin = heures;
        a.Taux = taux;
        return a;
    }

    int32_t FArticle = 0;
    int32_t FVehicule = 0;
};

} // namespace

TEST_F(IngredientsPiece, PaliersArrondisEtSeuilsUniques)
{
    // 12.125 lies exactly between two hundredths and is stored as 12.12, not 12.13. Saving also
    // writes the rounded hours and the new id back into the caller's object.
    TxAbattementPeinture a = Palier(12.125, 10);
    const int32_t id = TxAbattementsPeinture::Enregistrer(a);
    EXPECT_DOUBLE_EQ(a.HeuresMin, 12.12);
    EXPECT_EQ(a.Id, id);
    TxAbattementPeinture cinq = Palier(5, 5);
    TxAbattementsPeinture::Enregistrer(cinq);
    // The starting hours are the unique key, whatever the percentage. 5.01 is accepted next to 5,
    // so steps one hundredth apart count as different.
    TxAbattementPeinture encore = Palier(5, 8);
    EXPECT_EQ(Refus([&] { TxAbattementsPeinture::Enregistrer(encore); }),
              QStringLiteral("Un palier part déjà de ce nombre d'heures."));
    TxAbattementPeinture proche = Palier(5.01, 8);
    TxAbattementsPeinture::Enregistrer(proche);
    EXPECT_EQ(TxAbattementsPeinture::Lister().size(), 3);
    // The 5 hour step comes first although 12.12 was saved before it, so the list does not follow
    // the order of entry.
    EXPECT_DOUBLE_EQ(TxAbattementsPeinture::Paliers().first().HeuresMin, 5);
    // 101 is just past the upper limit of the percentage.
    TxAbattementPeinture taux = Palier(20, 101);
    EXPECT_EQ(Refus([&] { TxAbattementsPeinture::Enregistrer(taux); }),
              QStringLiteral("L'abattement est un pourcentage, de 0 à 100."));
    TxAbattementPeinture negatif = Palier(-1, 10);
    EXPECT_EQ(Refus([&] { TxAbattementsPeinture::Enregistrer(negatif); }),
              QStringLiteral("Un palier d'abattement ne part pas d'un nombre d'heures négatif."));

    // Another workstation saved it meanwhile: the stale copy is refused.
    TxAbattementPeinture copie = cinq;
    cinq.Taux = 6;
    TxAbattementsPeinture::Enregistrer(cinq);
    copie.Taux = 7;
    // Only the first 40 characters are compared, which is the fixed start of the message.
    EXPECT_EQ(Refus([&] { TxAbattementsPeinture::Enregistrer(copie); }).left(40),
              QStringLiteral("Ce palier d'abattement a été modifié par"));
    // The refused save left the stored rate at 6; the 7 of the stale copy was not written.
    EXPECT_DOUBLE_EQ(TxAbattementsPeinture::Lire(cinq.Id).Taux, 6);
    TxAbattementsPeinture::Supprimer(cinq.Id);
    EXPECT_EQ(Refus([&] { TxAbattementsPeinture::Lire(cinq.Id); }),
              QStringLiteral("Ce palier d'abattement n'existe plus."));
}

TEST_F(IngredientsPiece, RafraichiEnPiedAvecLeTarifDuVehicule)
{
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENT_TVA"), QStringLiteral("10"));
    TxPieceVente p = Ordre();
    p.Lignes = {Peinture(2), Peinture(1.5)};
    // Only the first line has a price, so the net total is 2 x 40.00 = 80.00 of labour plus 105.00
    // of ingredients, 185.00.
    p.Lignes[0].PrixUnitaireHt = M("40");
    p.CalculerTotaux();
    // 3.5 h at the vehicle's 30.00.
    EXPECT_EQ(p.Ingredients.Montant, M("105.00"));
    // Rang counts the footer lines from 1 while Libres is indexed from 0: rank 2 is Libres[1].
    // Rank 0 means no line is held.
    EXPECT_EQ(p.Ingredients.Rang, 2);
    EXPECT_EQ(p.Libres[1].Libelle, QStringLiteral("Ingrédients peinture"));
    EXPECT_EQ(p.Libres[1].Montant, M("105.00"));
    EXPECT_EQ(p.Libres[1].CodeTva, QStringLiteral("T10"));
    ASSERT_EQ(p.Ingredients.Details.size(), 1);
    EXPECT_EQ(p.Ingredients.Details[0].CodePeinture, QStringLiteral("MET"));
    // The fingerprint ties the vehicle's id to its summed hours, 2 + 1.5 = 3.5, so a change of
    // hours changes the text.
    EXPECT_EQ(p.Ingredients.Empreinte, QStringLiteral("V%1=3.5|-").arg(FVehicule));
    EXPECT_EQ(p.TotalHtNet, M("185.00"));

    // Both footer lines taken: nowhere to go.
    TxPieceVente q = Ordre();
    // A label alone is enough to occupy a footer line: the first one has no amount and is still
    // not taken over.
    q.Lignes = {Peinture(2)};
    q.Libres[0].Libelle = QStringLiteral("Frais de dossier");
    q.Libres[1].Libelle = QStringLiteral("Consommables");
    q.Libres[1].Montant = M("4.00");
    q.RecalculerIngredients();
    EXPECT_EQ(q.Ingredients.Rang, 0);
    EXPECT_TRUE(q.Ingredients.SansPlace);
    EXPECT_EQ(q.Libres[1].Montant, M("4.00"));

    // Disabled: the document keeps what it had.
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENTS"), QStringLiteral(" non "));
    p.Lignes[1].Quantite = 10;
    p.RecalculerIngredients();
    EXPECT_EQ(p.Ingredients.Montant, M("105.00"));
}

TEST_F(IngredientsPiece, HeuresCompteesParVehicule)
{
    TxPieceVente p = Ordre();
    // None of these lines may leave hours behind: text lines and lines marked as not included are
    // skipped, and 2.5 and -2.5 cancel out. A vehicle whose sum is zero is not listed at all, and
    // with no vehicle the fingerprint is empty.
    TxLigneVente texte = Peinture(3);
    texte.TypeLigne = QStringLiteral("TEXTE");
    TxLigneVente exclue = Peinture(3);
    exclue.NonCompris = true;
    p.Lignes = {Peinture(2.5), Peinture(-2.5), texte, exclue, Peinture(0)};
    QStringList cles;
    QVector<double> heures;
    p.HeuresPeintureParVehicule(cles, heures);
    EXPECT_TRUE(cles.isEmpty());
    EXPECT_TRUE(EmpreinteIngredients(p.Ingredients, cles, heures).isEmpty());
}

TEST_F(IngredientsPiece, MainOeuvrePeintureAuTarifDuVehicule)
{
    TxPieceVente p = Ordre();
    p.Lignes = {Peinture(2)};
    // The reference points into the document's own list, so the price is changed in place; adding
    // or removing lines here would leave it dangling.
    TxLigneVente& l = p.Lignes[0];
    // The result says whether the line was changed: true only while the price origin is still the
    // base price, after which the origin becomes TARIF and a second call does nothing.
    ASSERT_TRUE(p.AppliquerTarifPeinture(0, l));
    EXPECT_EQ(l.PrixUnitaireHt, M("55.125"));
    EXPECT_EQ(l.OriginePrix, QStringLiteral("TARIF"));
    EXPECT_EQ(l.DetailTarif, QStringLiteral("Tarif peinture MET"));
    // Already priced by the tariff, or typed: left alone.
    EXPECT_FALSE(p.AppliquerTarifPeinture(0, l));
    l.OriginePrix = QStringLiteral("MANUEL");
    EXPECT_FALSE(p.AppliquerTarifPeinture(0, l));
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    // The origin is recognised in lower case too. With two decimals 55.125 becomes 55.12, the same
    // tie as for the hours of a step.
    l.OriginePrix = QStringLiteral("base");
    ASSERT_TRUE(p.AppliquerTarifPeinture(0, l));
    EXPECT_EQ(l.PrixUnitaireHt, M("55.12"));
}

TEST_F(IngredientsPiece, ReprisDesDocumentsTransferes)
{
    TxPieceVente a = Ordre();
    a.Ingredients.Rang = 1;
    a.Ingredients.Montant = M("120");
    a.Ingredients.MontantCalcule = M("120");
    a.Libres[0].CodeTva = QStringLiteral("T20");
    TxPieceVente b = Ordre();
    // The charge sits on a different footer line in each source, and the second source has no VAT
    // code.
    b.Ingredients.Rang = 2;
    b.Ingredients.Montant = M("80");
    b.Ingredients.MontantCalcule = M("90");
    TxPieceVente f = Ordre();
    f.TypePiece = QStringLiteral("FACCLI");
    // Charged and calculated amounts are summed apart: 120 + 80 = 200 and 120 + 90 = 210. The
    // result goes to the second footer line and takes the VAT code found on the first source.
    f.ReprendreIngredients({a, b});
    EXPECT_EQ(f.Ingredients.Rang, 2);
    EXPECT_EQ(f.Libres[1].Montant, M("200"));
    EXPECT_EQ(f.Libres[1].CodeTva, QStringLiteral("T20"));
    EXPECT_EQ(f.Ingredients.MontantCalcule, M("210"));
}

TEST_F(IngredientsPiece, StockageDesDrapeauxEtDeLaLigne)
{
    // The document and its lines are inserted directly because the flags are stored by line id,
    // which must exist before the save.
    const qint64 piece = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('ORCLI') RETURNING ID_PIECE"));
    TxPieceVente p = Ordre();
    p.Id = piece;
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Libelle = QStringLiteral("Peinture de la portière");
    // A flag on a text line is not kept: no row is written for it and it reads back as false.
    texte.Ingredient = true;
    p.Lignes = {Peinture(2), texte, Peinture(1)};
    p.Lignes[2].Ingredient = false;
    for (TxLigneVente& l : p.Lignes)
        l.Id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE) VALUES (?) RETURNING ID_LIGNE"), {piece});
    // A row left with its flag down is raised for a flagged line.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_RIVURA (ID_LIGNE, INGREDIENT) VALUES (?, FALSE)"), {p.Lignes[0].Id});
    // Rank 3 is beyond the two footer lines and is stored as 2.
    p.Ingredients.Rang = 3;
    p.Ingredients.Montant = M("50");
    p.Ingredients.MontantCalcule = M("60");
    p.Ingredients.Empreinte = QStringLiteral("V1=2|-");
    // The save is called inside a transaction opened by the caller, so the charge and the line
    // flags are written together or not at all.
    Connexion().DansTransaction([&] { EnregistrerIngredientsPiece(piece, p); });
    EXPECT_EQ(Compte(QStringLiteral("SELECT RANG FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ?"), {piece}), 2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_RIVURA WHERE INGREDIENT")), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_RIVURA")), 1);

    // Flags are cleared on the copy before loading, so a raised one can only come from the
    // database.
    TxPieceVente relue = p;
    for (TxLigneVente& l : relue.Lignes)
        l.Ingredient = false;
    ChargerIngredientsPiece(relue);
    EXPECT_TRUE(relue.Lignes[0].Ingredient);
    EXPECT_FALSE(relue.Lignes[1].Ingredient);
    EXPECT_EQ(relue.Ingredients.Plafond, piMaximum);
    EXPECT_EQ(relue.Ingredients.Montant, M("50"));
    EXPECT_FALSE(relue.Ingredients.SansPlace);

    // Copied onto another document by line order.
    const qint64 copie = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('ORCLI') RETURNING ID_PIECE"));
    for (int ordre : {0, 1})
        Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE) VALUES (?, ?) RETURNING ID_LIGNE"),
                {copie, ordre});
    Connexion().DansTransaction([&] { CopierIngredientsPiece(piece, copie); });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ?"), {copie}), 1);

    // Unflagged and emptied: rows go.
    p.Lignes[0].Ingredient = false;
    // A default charge stands for none: the save deletes the stored row instead of writing zeros.
    // The counts are limited to this document because the copy made above has a row of its own.
    p.Ingredients = TxIngredientsPiece();
    Connexion().DansTransaction([&] { EnregistrerIngredientsPiece(piece, p); });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ?"), {piece}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_RIVURA G JOIN PIECES_VENTE_LIGNES L "
                                    "ON L.ID_LIGNE = G.ID_LIGNE WHERE L.ID_PIECE = ?"),
                     {piece}),
              0);
}
