/*
 * Checks the texts that describe a vehicle on a printed sales line. DescriptionVehicule lays out
 * the filled fields of a vehicle in two columns, and LibelleEnergie turns fuel codes into words;
 * both are tested on plain objects without a database. DescriptionLigne starts from a line's link,
 * finds the vehicle in the database and adds the energy label for a sale. Its three output texts
 * are replaced on each call and are left empty when the line has nothing to show.
 */
#include "data/documents/NouvellePiece.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VOVentes.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The stray spaces and small letters are deliberate: they show that values are trimmed and codes
// recognised in either case.
TxVehicule Complet()
{
    TxVehicule v;
    v.Id = 1;
    v.Immatriculation = QStringLiteral(" AB-123-CD ");
    v.Marque = QStringLiteral("Renault");
    v.Modele = QStringLiteral(" Clio ");
    v.VersionModele = QStringLiteral(" V ");
    v.Vin = QStringLiteral("VF1ABC");
    v.DateMec = DateHeure::Depuis(2019, 3, 7);
    v.Kilometrage = 1234567;
    v.Energie = QStringLiteral(" go ");
    v.Couleur = QStringLiteral("Gris");
    v.Critair = QStringLiteral("nc");
    return v;
}

TEST(DescriptionVO, NeufValeursEnDeuxColonnes)
{
    QString g, d;
    TxPiecesVO::DescriptionVehicule(Complet(), g, d);
    // The first five values go left and the other four right, joined by line breaks with none at
    // the end. Model and version share one entry: " Clio " and " V " become "Clio V".
    EXPECT_EQ(g, QStringLiteral("\u2022 Immatriculation : AB-123-CD\r\n\u2022 Marque : Renault\r\n"
                                "\u2022 Modèle : Clio V\r\n\u2022 N° de série : VF1ABC\r\n"
                                "\u2022 1re mise en circulation : 07/03/2019"));
    EXPECT_EQ(d, QStringLiteral("\u2022 Kilométrage : 1 234 567 km\r\n\u2022 Carburant : Gazole\r\n"
                                "\u2022 Couleur : Gris\r\n\u2022 Crit'Air : Non classé"));

    TxVehicule seul;
    seul.Id = 2;
    seul.Immatriculation = QStringLiteral("ZZ-999-ZZ");
    seul.Critair = QStringLiteral("2");
    // g and d still hold the first vehicle's texts, so this also shows that they are replaced and
    // not extended. Empty fields and a mileage of 0 leave no line, and a Crit'Air of "2" is
    // printed as it is.
    TxPiecesVO::DescriptionVehicule(seul, g, d);
    EXPECT_EQ(g, QStringLiteral("\u2022 Immatriculation : ZZ-999-ZZ"));
    EXPECT_EQ(d, QStringLiteral("\u2022 Crit'Air : 2"));
}

// Codes are trimmed and compared without regard to case. An unknown code is not lost: " XX " comes
// back as "XX", and an empty code stays empty.
TEST(DescriptionVO, LibellesDesEnergies)
{
    struct Cas {
        const char* code;
        const char* libelle;
    } cas[] = {{" go ", "Gazole"}, {"ES", "Essence"}, {"el", "Électricité"}, {"h2", "Hydrogène"},
               {"Gp", "GPL"},      {" XX ", "XX"},   {"", ""}};
    for (const Cas& c : cas)
        EXPECT_EQ(TxPiecesVO::LibelleEnergie(QString::fromUtf8(c.code)), QString::fromUtf8(c.libelle)) << c.code;
}

class DescriptionLigneVO : public TestVehicules {};

TEST_F(DescriptionLigneVO, LignesDuCommerceSeulement)
{
    TxVehiculeParc r = TxParcVO::Nouveau(QStringLiteral("VO"));
    r.EtiquetteEnergie = QStringLiteral(" c ");
    const int32_t parc = EnParc(QStringLiteral("AA-111-AA"), r);
    const int32_t repris = Stocker(QStringLiteral("BB-222-BB"));

    // The document is not saved: the description takes its type and mode from the object in
    // memory, and only the vehicle from the database.
    TxPieceVente piece = TxPiecesVente::Nouvelle(QStringLiteral("FACCLI"));
    piece.ModeModule = QStringLiteral("VOVN");
    TxLigneVente vente;
    vente.TypeLigne = QStringLiteral("ARTICLE");
    vente.LienModule = TxLienVO::Vente(parc);
    // Copied from the sale line, so that the link is the one difference between the two.
    TxLigneVente reprise = vente;
    reprise.LienModule = TxLienVO::Reprise(repris, QStringLiteral("MARGE"));

    QString g, d, e;
    TxPiecesVO::DescriptionLigne(piece, vente, g, d, e);
    EXPECT_EQ(g, QStringLiteral("\u2022 Immatriculation : AA-111-AA"));
    EXPECT_TRUE(d.isEmpty());
    EXPECT_EQ(e, u"C");
    TxPiecesVO::DescriptionLigne(piece, reprise, g, d, e);
    EXPECT_EQ(g, QStringLiteral("\u2022 Immatriculation : BB-222-BB"));
    EXPECT_TRUE(e.isEmpty()) << "a trade-in has no energy label";

    // Nothing for a text line, a line without link, a document outside the
    // trade, a purchase document, a vanished vehicle.
    TxLigneVente texte = vente;
    texte.TypeLigne = QStringLiteral("TEXTE");
    TxLigneVente sansLien = vente;
    sansLien.LienModule.clear();
    TxLigneVente disparu = vente;
    disparu.LienModule = TxLienVO::Vente(parc + 50);
    TxPieceVente libre = piece;
    libre.ModeModule.clear();
    TxPieceVente achat = piece;
    achat.TypePiece = QStringLiteral("FACFOU");
    // Each pair departs from the working case in one point only. The references stay valid because
    // the lines and documents outlive the table.
    const struct {
        const TxPieceVente& p;
        const TxLigneVente& l;
    } vides[] = {{piece, texte}, {piece, sansLien}, {libre, vente}, {achat, vente}, {piece, disparu}};
    for (const auto& c : vides) {
        // The texts are filled beforehand, otherwise an early return that leaves them untouched
        // would pass unnoticed.
        g = d = e = QStringLiteral("x");
        TxPiecesVO::DescriptionLigne(c.p, c.l, g, d, e);
        EXPECT_TRUE(g.isEmpty() && d.isEmpty() && e.isEmpty());
    }

    // A failing read gives three empty texts, never an error.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP VIEW V_VOVN_LIVRE_POLICE")); });
    // The views go before the tables they read, and the link tables before the stock table. Each
    // drop has its own transaction, so it is committed before the next one starts.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP VIEW V_VOVN_PARC")); });
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE VOVN_PIECES_LIGNES")); });
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE VOVN_PIECES")); });
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE VOVN_VEHICULES")); });
    g = d = e = QStringLiteral("x");
    // The line is the one that gave a full description above, so the empty texts can only come
    // from the missing tables. A printout must not fail for want of a description.
    EXPECT_NO_THROW(TxPiecesVO::DescriptionLigne(piece, vente, g, d, e));
    EXPECT_TRUE(g.isEmpty() && d.isEmpty() && e.isEmpty());
}

} // namespace
