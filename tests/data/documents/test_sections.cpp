/*
 * Checks how the lines of a sales document are grouped into one section per vehicle, each headed
 * by a title line that the program maintains. RangerSections() compares the vehicles with the
 * titles present, then inserts, relabels or removes titles and renumbers the lines. The link
 * between a title and its vehicle is a text key made by CleVehicule. EnregistrerSections,
 * ChargerSections and CopierSections carry the same grouping to and from the table that links
 * lines to vehicles.
 */
#include "data/documents/Sections.h"
#include "tests/data/documents/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

TxVehiculeDePiece Vehicule(const char* immatriculation, int32_t km = 0)
{
    TxVehiculeDePiece v;
    v.Immatriculation = QString::fromLatin1(immatriculation);
    v.Marque = QStringLiteral("Renault");
    v.Modele = QStringLiteral("Clio");
    v.Kilometrage = km;
    return v;
}

// A parent above 0 makes the line a component of the line with that order. 0 leaves an ordinary
// line.
TxLigneVente LigneSections(int32_t ordre, const char* reference, int32_t parent = 0)
{
    TxLigneVente l;
    l.Ordre = ordre;
    l.Reference = QString::fromLatin1(reference);
    l.OrdreParent = parent;
    if (parent > 0)
        l.TypeLigne = QStringLiteral("COMPOSANT");
    return l;
}

// "T:key@order" for a section title, the reference otherwise.
std::string Plan(const TxPieceVente& p)
{
    QStringList r;
    for (const TxLigneVente& l : p.Lignes)
        r << (l.SectionVehicule.isEmpty() ? l.Reference + u'@' + QString::number(l.Ordre)
                                          : QStringLiteral("T:") + l.SectionVehicule + u'@' + QString::number(l.Ordre));
    return r.join(u' ').toStdString();
}

class Sections : public DossierPieces {
protected:
    TxPieceVente Piece(const char* type = "ORCLI")
    {
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QString::fromLatin1(type);
        p.Lignes = {LigneSections(1, "VIDANGE"), LigneSections(2, "FILTRE")};
        return p;
    }
};

} // namespace

TEST(VehiculesDePiece, CleDesignationEtTexte)
{
    TxVehiculeDePiece v = Vehicule(" ab-123.cd ", 12500);
    // The key drops blanks and punctuation and is put in upper case after a P, so the same plate
    // typed in two ways gives one section. The printed text below keeps the plate as typed, apart
    // from its outer blanks.
    EXPECT_EQ(CleVehicule(v), QStringLiteral("PAB123CD"));
    EXPECT_EQ(DesignationVehicule(v), QStringLiteral("ab-123.cd  -  Renault Clio"));
    EXPECT_EQ(TexteImprimeVehicule(v), QStringLiteral("ab-123.cd  -  Renault Clio, 12\u00A0500 km"));
    // A known vehicle id takes precedence over the plate. The key therefore changes from PAB123CD
    // to V42 when a vehicle gets its id, and existing titles have to be renamed to follow.
    v.IdVehicule = 42;
    EXPECT_EQ(CleVehicule(v), QStringLiteral("V42"));
    TxVehiculeDePiece n;
    // Without id or plate the key is N followed by the serial number in upper case, so an entirely
    // empty vehicle still has a key, "N".
    EXPECT_EQ(CleVehicule(n), QStringLiteral("N"));
    n.Vin = QStringLiteral(" vf1abc ");
    n.Heures = 350.5;
    EXPECT_EQ(CleVehicule(n), QStringLiteral("NVF1ABC"));
    EXPECT_EQ(TexteImprimeVehicule(n), QStringLiteral("vf1abc, 350,5 h"));
}

TEST_F(Sections, DesLePremierVehicule)
{
    TxPieceVente p = Piece();
    p.Vehicules = {Vehicule("AA-111-AA")};
    EXPECT_TRUE(p.SectionsADefaire());
    // The result is not a number of titles: a single title inserted gives 2. A label put right
    // gives 1 and a document already in order gives 0, as the rest of this test shows.
    EXPECT_EQ(p.RangerSections(), 2);
    EXPECT_EQ(Plan(p), "T:PAA111AA@1 VIDANGE@2 FILTRE@3");
    EXPECT_EQ(p.Lignes[0].TypeLigne, QStringLiteral("TITRE"));
    EXPECT_EQ(p.Lignes[0].Libelle, QStringLiteral("AA-111-AA  -  Renault Clio"));
    EXPECT_EQ(p.SectionDeLaLigne(2), QStringLiteral("PAA111AA"));
    // Nothing to do the second time; an edited label comes back.
    p.Lignes[0].Libelle = QStringLiteral("A la main");
    p.Lignes[0].Rtf = QStringLiteral("{\\rtf1}");
    EXPECT_EQ(p.RangerSections(), 1);
    EXPECT_EQ(p.Lignes[0].Libelle, QStringLiteral("AA-111-AA  -  Renault Clio"));
    EXPECT_TRUE(p.Lignes[0].Rtf.isEmpty());
    EXPECT_EQ(p.RangerSections(), 0);
}

TEST_F(Sections, APartirDuSecondVehicule)
{
    // With this preference off, a lone vehicle gets no title. Its lines still belong to it, as
    // SectionDeLaLigne shows below.
    TxPreferences::Ecrire(QStringLiteral("VEHICULES.SECTION_DES_LE_PREMIER"), QStringLiteral("non"));
    TxPieceVente p = Piece();
    p.Vehicules = {Vehicule("AA-111-AA")};
    EXPECT_EQ(p.RangerSections(), 0);
    EXPECT_EQ(Plan(p), "VIDANGE@1 FILTRE@2");
    EXPECT_EQ(p.SectionDeLaLigne(1), QStringLiteral("PAA111AA"));
    p.Vehicules.append(Vehicule("BB-222-BB"));
    EXPECT_EQ(p.RangerSections(), 2);
    // Without a requested place the new title goes to the end, so the existing lines stay with the
    // first vehicle.
    EXPECT_EQ(Plan(p), "T:PAA111AA@1 VIDANGE@2 FILTRE@3 T:PBB222BB@4");
    // Removing a vehicle removes its title; its lines go to the section above.
    p.Lignes.append(LigneSections(5, "PNEU"));
    p.Vehicules.removeFirst();
    // Taken before RangerSections(), which removes the titles and with them any trace of where
    // they stood.
    const QVector<TxPlaceSection> places = PlacesSections(p.Lignes);
    EXPECT_EQ(p.SectionDeLaLigne(1), QStringLiteral("PBB222BB")); // first title below
    // One vehicle is left and the preference is off, so both titles go, including that of the
    // vehicle still present.
    EXPECT_EQ(p.RangerSections(), 2);
    EXPECT_EQ(Plan(p), "VIDANGE@1 FILTRE@2 PNEU@3");
    // Brought back, the title returns to its place.
    p.Vehicules.append(Vehicule("BB-222-BB"));
    p.Vehicules.prepend(Vehicule("AA-111-AA"));
    // The places saved earlier put the second title back above PNEU. Without them it would be
    // added after the last line and PNEU would change vehicle.
    EXPECT_EQ(p.RangerSections(places), 2);
    EXPECT_EQ(Plan(p), "T:PAA111AA@1 VIDANGE@2 FILTRE@3 T:PBB222BB@4 PNEU@5");
}

TEST_F(Sections, JamaisEntreUnComposeEtSesComposants)
{
    TxPieceVente p = Piece();
    p.Lignes = {LigneSections(1, "KIT"), LigneSections(2, "C1", 1), LigneSections(3, "C2", 1), LigneSections(4, "PNEU")};
    p.Vehicules = {Vehicule("AA-111-AA"), Vehicule("BB-222-BB")};
    // The title asked for at 1 lands above KIT and the one asked for at 3 lands below C2, so no
    // title comes between KIT and its components.
    EXPECT_EQ(p.RangerSections({{CleVehicule(p.Vehicules[0]), 1}, {CleVehicule(p.Vehicules[1]), 3}}), 2);
    EXPECT_EQ(Plan(p), "T:PAA111AA@1 KIT@2 C1@3 C2@4 T:PBB222BB@5 PNEU@6");
    // KIT moved from order 1 to order 2 when the title was put above it. The components must
    // follow, as they find their parent by its order.
    EXPECT_EQ(p.Lignes[2].OrdreParent, 2);
    EXPECT_EQ(p.Lignes[3].OrdreParent, 2);
}

TEST_F(Sections, PasDeSectionsSurUneFactureDAcompte)
{
    TxPieceVente p = Piece("ACOCLI");
    // Two vehicles would bring titles on another sales document, whatever the preference; here the
    // kind of document rules them out.
    p.Vehicules = {Vehicule("AA-111-AA"), Vehicule("BB-222-BB")};
    EXPECT_FALSE(p.SectionsActives());
    EXPECT_EQ(p.RangerSections(), 0);
    EXPECT_EQ(Plan(p), "VIDANGE@1 FILTRE@2");
}

TEST_F(Sections, RattachementsEnregistresEtRelus)
{
    const qint64 piece = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('ORCLI') RETURNING ID_PIECE"));
    TxPieceVente p = Piece();
    p.Id = piece;
    // RangerSections() drops this empty line, which is why the plan below has four entries and no
    // gap in the numbering.
    p.Lignes.insert(1, TxLigneVente()); // blank, outside sections
    p.Vehicules = {Vehicule("AA-111-AA"), Vehicule("BB-222-BB")};
    p.RangerSections();
    ASSERT_EQ(Plan(p), "T:PAA111AA@1 VIDANGE@2 FILTRE@3 T:PBB222BB@4");
    // The stored vehicles are a separate list, in the same order as those of the document but with
    // their row ids. The links are written from these ids.
    QVector<TxVehiculeDePiece> stockes = p.Vehicules;
    for (int i = 0; i < stockes.size(); ++i)
        stockes[i].Id = int32_t(Inserer(
            QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, IMMATRICULATION) VALUES (?, ?, ?) "
                           "RETURNING ID_PIECE_VEHICULE"),
            {piece, i + 1, stockes[i].Immatriculation}));
    // The lines need their rows first, since each link refers to an ID_LIGNE.
    for (TxLigneVente& l : p.Lignes)
        l.Id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE) VALUES (?, ?) RETURNING ID_LIGNE"),
                       {piece, l.Ordre});
    const auto compte = [] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_VEHICULES")); };

    // A stored list of another length writes nothing.
    Connexion().DansTransaction([&] { EnregistrerSections(piece, p, stockes.mid(0, 1)); });
    EXPECT_EQ(compte(), 0);
    Connexion().DansTransaction([&] { EnregistrerSections(piece, p, stockes); });
    // One row per line, titles included: two titles and the two lines under the first vehicle.
    EXPECT_EQ(compte(), 4);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_VEHICULES WHERE TITRE_SECTION")), 2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT ID_PIECE_VEHICULE FROM PIECES_VENTE_LIGNES_VEHICULES WHERE ID_LIGNE = ?"),
                     {p.Lignes[2].Id}),
              stockes[0].Id);

    TxPieceVente relue = p;
    relue.Vehicules = stockes;
    // The keys are wiped so that the plan can only match again if ChargerSections() rebuilds them
    // from the table.
    for (TxLigneVente& l : relue.Lignes)
        l.SectionVehicule.clear();
    relue.ChargerSections();
    EXPECT_EQ(Plan(relue), Plan(p));

    // The second vehicle's title goes: its row goes, the lines move over.
    p.Lignes.removeLast();
    Connexion().DansTransaction([&] { EnregistrerSections(piece, p, stockes); });
    // The title of the first vehicle, VIDANGE and FILTRE remain. Saving again replaces what was
    // stored and does not leave the old title row behind.
    EXPECT_EQ(compte(), 3);
}

TEST_F(Sections, TitreEnTeteEtRenommage)
{
    TxPieceVente p = Piece("FACCLI");
    p.Lignes.prepend(TxLigneVente()); // blank, outside sections
    p.Vehicules = {Vehicule("AA-111-AA")};
    TxLigneVente titre;
    // Tells whether a title is due at the head of the document and fills it in, without inserting
    // it. Once the titles are in place it returns false and empties titre, so an old key cannot be
    // reused by mistake.
    ASSERT_TRUE(p.TitreSectionEnTete(titre));
    EXPECT_EQ(titre.TypeLigne, QStringLiteral("TITRE"));
    EXPECT_EQ(titre.SectionVehicule, QStringLiteral("PAA111AA"));
    p.RangerSections();
    EXPECT_FALSE(p.TitreSectionEnTete(titre));
    EXPECT_TRUE(titre.SectionVehicule.isEmpty());
    // Changes the key on the title lines in place, as needed when a vehicle known by its plate
    // receives an id.
    RenommerSection(p.Lignes, QStringLiteral("PAA111AA"), QStringLiteral("V7"));
    EXPECT_EQ(Plan(p), "T:V7@1 VIDANGE@2 FILTRE@3");
    TxPieceVente achat = Piece("FACFOU");
    // The purchase invoice is given the same vehicle, so the absence of sections comes from its
    // kind and not from an empty list.
    achat.Vehicules = p.Vehicules;
    EXPECT_FALSE(achat.TitreSectionEnTete(titre));
    EXPECT_EQ(achat.RangerSections(), 0);
}

TEST_F(Sections, CopieParOrdreDesLignesEtDesVehicules)
{
    // Creates a stored quote with lines numbered from 1 and a single vehicle of order 1. These
    // orders are what allows two documents to be matched.
    const auto document = [&](int nbLignes) {
        const qint64 id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('DEVCLI') RETURNING ID_PIECE"));
        for (int o = 1; o <= nbLignes; ++o)
            Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE) VALUES (?, ?) RETURNING ID_LIGNE"), {id, o});
        Inserer(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE) VALUES (?, 1) RETURNING ID_PIECE_VEHICULE"),
                {id});
        return id;
    };
    const qint64 source = document(2);
    // One line against two in the source: the link of the second source line has no counterpart
    // here and must simply be left out.
    const qint64 cible = document(1);
    // Links both source lines to the vehicle and marks the first as the title, through the
    // comparison L.ORDRE = 1.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, ID_PIECE_VEHICULE, TITRE_SECTION) "
                          "SELECT L.ID_LIGNE, V.ID_PIECE_VEHICULE, L.ORDRE = 1 FROM PIECES_VENTE_LIGNES L "
                          "JOIN PIECES_VENTE_VEHICULES V ON V.ID_PIECE = L.ID_PIECE WHERE L.ID_PIECE = ?"),
           {source});
    Connexion().DansTransaction([&] { CopierSections(source, cible); });
    Connexion().DansTransaction([&] { CopierSections(source, cible); }); // kept, not doubled
    // The join accepts a link only if its vehicle belongs to the same document as its line. A copy
    // that still pointed to the vehicle of the source would count 0, and a doubled one 2.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_VEHICULES X JOIN PIECES_VENTE_LIGNES L "
                                    "ON L.ID_LIGNE = X.ID_LIGNE JOIN PIECES_VENTE_VEHICULES V ON V.ID_PIECE_VEHICULE = "
                                    "X.ID_PIECE_VEHICULE AND V.ID_PIECE = L.ID_PIECE WHERE L.ID_PIECE = ? AND X.TITRE_SECTION"),
                     {cible}),
              1);
}
