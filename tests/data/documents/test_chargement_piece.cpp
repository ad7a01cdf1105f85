/*
 * Checks how stored documents are read back: header, lines, extra zones, vehicles, due dates, and
 * the list of a third party's documents. Rows are inserted with plain SQL, so that loading is
 * tested apart from saving and odd values such as NULL or padded text can be stored. Charger reads
 * the sales or the purchase tables according to the id. Vehicles and typed due dates come through
 * readers installed from outside, and a module hook sees the finished sales document at the end.
 * Those readers and hooks are global, so the fixture takes them out after each test.
 */
#include "core/Zones.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/Sections.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/EcheancesSaisies.h"
#include "data/vehicles/VOPieces.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "platform/fb/Preparations.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Holds the helpers that insert rows, and fakes that record how often the loader calls out.
class ChargementPiece : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        FAppels = 0;
        FVehiculesLus.clear();
    }
    void TearDown() override
    {
        // The fake hook and readers capture this fixture. Left in place, they would be called in a
        // later test on an object that no longer exists.
        xModuleApresChargement = nullptr;
        P::DefinirLecturesVehicules({});
        P::DefinirLectureEcheancesSaisies({});
        RetirerAppuisPaiements();
        DossierPieces::TearDown();
    }

    // Inserts a bare document and returns its id. Colonnes lists extra columns without a leading
    // comma, and valeurs must give one value for each, in the same order; two values add ", ?, ?"
    // to the statement.
    static qint64 Piece(const char* type, const QString& colonnes = {}, const QVariantList& valeurs = {},
                        bool achat = false)
    {
        QString marques;
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            marques += QStringLiteral(", ?");
        QVariantList p{QString::fromLatin1(type)};
        p << valeurs;
        return Inserer(QStringLiteral("INSERT INTO %1 (TYPE_PIECE%2) VALUES (?%3) RETURNING ID_PIECE")
                           .arg(achat ? QStringLiteral("PIECES_ACHAT") : QStringLiteral("PIECES_VENTE"),
                                colonnes.isEmpty() ? QString() : QStringLiteral(", ") + colonnes, marques),
                       p);
    }
    // The id decides between the sales and the purchase line table, so the caller has no side to
    // give. Ordre is free: tests use equal or unsorted values to check the reading order.
    static qint64 Ligne(qint64 idPiece, int ordre, const QString& reference, const QString& colonnes = {},
                        const QVariantList& valeurs = {})
    {
        QString marques;
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            marques += QStringLiteral(", ?");
        QVariantList p{idPiece, ordre, reference};
        p << valeurs;
        return Inserer(QStringLiteral("INSERT INTO %1 (ID_PIECE, ORDRE, REFERENCE%2) VALUES (?, ?, ?%3) RETURNING ID_LIGNE")
                           .arg(P::TableLignesDeId(idPiece), colonnes.isEmpty() ? QString() : QStringLiteral(", ") + colonnes,
                                marques),
                       p);
    }
    // Fakes of the vehicle data: one vehicle for any sales document, counted.
    void FauxVehicules()
    {
        // Records each id asked for, so a test can prove that vehicles were read once, or not at
        // all.
        P::DefinirLecturesVehicules({[this](qint64 id) {
                                         FVehiculesLus << id;
                                         TxVehiculeDePiece v;
                                         // Read when the loader calls, not when the fake is
                                         // installed, so a test can set the id after inserting its
                                         // vehicle row.
                                         v.Id = FIdVehiculePiece;
                                         v.IdVehicule = 7;
                                         v.Immatriculation = QStringLiteral("AB-123-CD");
                                         return QVector<TxVehiculeDePiece>{v};
                                     },
                                     [](qint64) {
                                         TxTravailDePiece t;
                                         t.Libelle = QStringLiteral("Pneus hiver");
                                         return QVector<TxTravailDePiece>{t};
                                     }});
        // Leaves a mark on the document and counts the call: the mark shows that the hook's change
        // reaches the caller, the count that it ran once.
        xModuleApresChargement = [this](TxPieceVente& p) {
            ++FAppels;
            p.ModeModule = QStringLiteral("VU");
        };
    }

    // Runs of the module hook since SetUp.
    int FAppels = 0;
    QVector<qint64> FVehiculesLus;
    // Id of the vehicle row the fake returns. It has to match a real row when lines are linked to
    // the vehicle.
    int32_t FIdVehiculePiece = 0;
};

} // namespace

// Zero, negative and unknown ids do not fail: they give a blank draft quote with Id 0. Callers
// must therefore test Existant and not expect an error.
TEST_F(ChargementPiece, IdNulOuAbsentDonneUnEnregistrementVide)
{
    FauxVehicules();
    for (qint64 id : {qint64(0), qint64(-5), qint64(987654), qint64(1000000987654)}) {
        const TxPieceVente p = P::Charger(id);
        EXPECT_FALSE(p.Existant) << id;
        EXPECT_EQ(p.Id, 0) << id;
        EXPECT_EQ(p.TypePiece, QStringLiteral("DEVCLI")) << id;
        EXPECT_EQ(p.Etat, QStringLiteral("BROUILLON")) << id;
        EXPECT_TRUE(p.Lignes.isEmpty()) << id;
    }
    // With no document found, the loader must stop before the vehicles and the hook.
    EXPECT_EQ(FAppels, 0);
    EXPECT_TRUE(FVehiculesLus.isEmpty());
    EXPECT_TRUE(P::LignesDuDocument(0).isEmpty());
    EXPECT_TRUE(P::LignesDuDocument(987654).isEmpty());
}

// Covers which header texts are trimmed, what a NULL becomes, and which values are looked up at
// loading rather than taken from the row.
TEST_F(ChargementPiece, EnTeteLuEtRogne)
{
    Tva("T20", 20);
    Tva("T55", 5.5);
    // One user has a padded name and the other none, to check both the trimming and the fallback
    // to the code.
    const int32_t u = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('JD', ' Jeanne ') RETURNING ID_UTILISATEUR")));
    const int32_t v = int32_t(Inserer(QStringLiteral("INSERT INTO UTILISATEURS (CODE) VALUES ('PM') RETURNING ID_UTILISATEUR")));
    // Differs on purpose from the FACT_NOM stored below, so the two names cannot be confused.
    Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Dupont SARL', TRUE)"), {FClient});
    // Columns and values are matched by position, so a column added here needs its value at the
    // same place. QVariant() stores NULL.
    const qint64 id = Piece("FACCLI",
                            QStringLiteral("NUMERO, INDICE, DATE_PIECE, ID_TIERS, ETAT, OBJET, FACT_NOM, FACT_ADRESSE, "
                                           "PORT_HT, PORT_CODE_TVA, LIBRE1_CODE_TVA, TOTAL_TTC, NOTE, ID_UTILISATEUR, "
                                           "ID_VALIDEE_PAR, VALIDEE_LE, SUIVI, DATE_ECHEANCE, TVA_FORCEE, TOTAL_TVA_FORCE, "
                                           "MODIFIE_LE"),
                            {QStringLiteral(" F0001 "), QVariant(), QStringLiteral("2025-03-10"), FClient,
                             QStringLiteral("VALIDE"), QStringLiteral("\tRevision "), QStringLiteral("Dupont"),
                             QStringLiteral(" 1 rue Haute\n"), 12.5, QStringLiteral("T55"), QStringLiteral("T20"), 120,
                             QStringLiteral(" note \n"), u, v, QStringLiteral("2025-03-10 14:30:00"),
                             QStringLiteral("attente "), QVariant(), QVariant(), QVariant(),
                             QStringLiteral("2025-03-11 09:15:30")});
    const TxPieceVente p = P::Charger(id);
    ASSERT_TRUE(p.Existant);
    EXPECT_EQ(p.Id, id);
    EXPECT_EQ(p.TypePiece, QStringLiteral("FACCLI"));
    EXPECT_EQ(p.Numero, QStringLiteral("F0001"));
    EXPECT_EQ(p.Indice, 1); // NULL
    EXPECT_EQ(p.DatePiece, DateHeure::Depuis(2025, 3, 10));
    EXPECT_EQ(p.Etat, QStringLiteral("VALIDE"));
    EXPECT_EQ(p.Objet, QStringLiteral("Revision"));
    // Addresses and notes keep their spaces and line ends, unlike the number, the subject and the
    // follow-up.
    EXPECT_EQ(p.Facturation.Adresse, QStringLiteral(" 1 rue Haute\n")); // as stored
    EXPECT_EQ(p.Note, QStringLiteral(" note \n"));
    // The third party's billing name now, the document's stored one kept.
    EXPECT_EQ(p.CodeTiers, QStringLiteral("DUPONT"));
    EXPECT_EQ(p.NomTiers, QStringLiteral("Dupont SARL"));
    EXPECT_EQ(p.Facturation.Nom, QStringLiteral("Dupont"));
    EXPECT_EQ(p.NomUtilisateur, QStringLiteral("Jeanne"));
    EXPECT_EQ(p.IdValideePar, v);
    // This user has no name, so the code stands in.
    EXPECT_EQ(p.NomValideePar, QStringLiteral("PM"));
    EXPECT_EQ(p.ValideeLe, DateHeure::Depuis(2025, 3, 10, 14, 30));
    EXPECT_EQ(p.ModifieLe, DateHeure::Depuis(2025, 3, 11, 9, 15, 30));
    // Not the same field as ValideeLe above: the stored VALIDEE_LE must not spill into it.
    EXPECT_TRUE(p.ValideLe.EstVide());
    EXPECT_TRUE(p.DateEcheance.EstVide());
    EXPECT_EQ(p.Suivi, QStringLiteral("attente"));
    // A NULL flag reads as false and a NULL forced total as zero.
    EXPECT_FALSE(p.TvaForcee);
    EXPECT_EQ(p.TotalTvaForce, Monnaie());
    EXPECT_EQ(p.PortHt, M("12.50"));
    // The document has no line at all, so a recomputation could not have kept 120.
    EXPECT_EQ(p.TotalTtc, M("120")); // stored, not recomputed
    // Charge rates follow their codes; a blank charge code takes the default.
    EXPECT_DOUBLE_EQ(p.PortTauxTva, 5.5);
    EXPECT_DOUBLE_EQ(p.Libres[0].TauxTva, 20);
    // The insert leaves this code out, so it shows the default, while the carriage keeps its own
    // T55.
    EXPECT_EQ(p.FraisCodeTva, QStringLiteral("T20"));
    EXPECT_TRUE(p.NumeroOrigine.isEmpty());
}

// The origin's number comes from the linked document when it still exists, otherwise from the text
// kept in ORIGINE_PURGEE, otherwise it is empty.
TEST_F(ChargementPiece, NumeroDOrigine)
{
    // An index above 1 is added to the number on two digits, so 3 gives D000123.03. Index 1 adds
    // nothing, as the next document shows.
    const qint64 d3 = Piece("DEVCLI", QStringLiteral("NUMERO, INDICE"), {QStringLiteral("D000123"), 3});
    const qint64 d1 = Piece("DEVCLI", QStringLiteral("NUMERO, INDICE"), {QStringLiteral("D000124"), 1});
    struct Cas {
        QVariant Origine;
        QVariant Purgee;
        const char* Attendu;
    };
    const Cas cas[] = {
        {d3, QVariant(), "D000123.03"},
        {d1, QVariant(), "D000124"},
        {QVariant(), QStringLiteral("F0042 "), "F0042"},
        {qint64(888888), QStringLiteral("F0042"), "F0042"}, // origin purged since
        {QVariant(), QVariant(), ""},
    };
    for (const Cas& c : cas) {
        // Stores an index of 0, which must be read as 1, the lowest index.
        const qint64 id = Piece("CDECLI", QStringLiteral("ID_PIECE_ORIGINE, ORIGINE_PURGEE, INDICE"), {c.Origine, c.Purgee, 0});
        const TxPieceVente p = P::Charger(id);
        EXPECT_EQ(p.NumeroOrigine, QString::fromLatin1(c.Attendu));
        EXPECT_EQ(p.Indice, 1);
    }
}

// Covers the order of the lines and what each one takes from its article and range values: label,
// barcode, weight, active flag.
TEST_F(ChargementPiece, LignesDansLOrdreAvecGammeEtCodeBarre)
{
    const int32_t art = Article("TSHIRT");
    // The article's own barcode serves only when no combination matches. ACTIF is set to FALSE
    // because a line without an article reads as active, so the two cases can be told apart.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET CODE_BARRE = ' 3000 ', ACTIF = FALSE, POIDS_NET = 0.25 WHERE ID_ARTICLE = ?"), {art});
    const int32_t g = int32_t(Inserer(QStringLiteral("INSERT INTO GAMMES (CODE, NOM) VALUES ('COUL', 'Couleur') RETURNING ID_GAMME")));
    auto ligneGamme = [&](const char* code, const char* nom) {
        return int32_t(Inserer(QStringLiteral("INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE, NOM) VALUES (?, ?, ?) RETURNING ID_LIGNE_GAMME"),
                               {g, QString::fromLatin1(code), QString::fromLatin1(nom)}));
    };
    const int32_t rouge = ligneGamme("R", " Rouge ");
    const int32_t xl = ligneGamme("XL", "XL");
    const int32_t vert = ligneGamme("V", "Vert");
    // Two combinations share the red value, one with XL and one without. Each line must match both
    // values, a missing second one included, to get 4001 or 4002. Green has no combination.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_GAMMES_COMBINAISONS (ID_ARTICLE, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, CODE_BARRE) "
                          "VALUES (?, ?, ?, ' 4001 ')"),
           {art, rouge, xl});
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_GAMMES_COMBINAISONS (ID_ARTICLE, ID_LIGNE_GAMME_1, CODE_BARRE) VALUES (?, ?, '4002')"),
           {art, rouge});
    const qint64 id = Piece("DEVCLI");
    const QString cols = QStringLiteral("ID_ARTICLE, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, LIBELLE");
    // Inserted first but placed second in the order, so reading by id alone would fail. The next
    // two lines share order 1 and must come out by id, which gives l1, l2, l3, l4.
    const qint64 l3 = Ligne(id, 2, QStringLiteral("C"), cols, {art, vert, QVariant(), QStringLiteral(" Tee-shirt ")});
    const qint64 l1 = Ligne(id, 1, QStringLiteral(" A "), cols, {art, rouge, xl, QStringLiteral("Tee-shirt - Rouge / XL")});
    const qint64 l2 = Ligne(id, 1, QStringLiteral("B"), cols, {art, rouge, QVariant(), QVariant()});
    const qint64 l4 = Ligne(id, 3, QStringLiteral("D"), QStringLiteral("TYPE_LIGNE, SOLDE"), {QStringLiteral("TEXTE"), QVariant()});

    const QVector<TxLigneVente> l = P::LignesDuDocument(id);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ((QVector<qint64>{l[0].Id, l[1].Id, l[2].Id, l[3].Id}), (QVector<qint64>{l1, l2, l3, l4}));
    EXPECT_EQ(l[0].Reference, QStringLiteral("A"));
    // The range label joins the trimmed names with " / ", and a single value gives its name alone.
    EXPECT_EQ(l[0].LibelleGamme, QStringLiteral("Rouge / XL"));
    EXPECT_EQ(l[0].CodeBarre, QStringLiteral("4001"));
    // The label already contains the range and must come back unchanged, not with the range added
    // again.
    EXPECT_EQ(l[0].Libelle, QStringLiteral("Tee-shirt - Rouge / XL"));
    EXPECT_TRUE(l[0].Rtf.isEmpty());
    EXPECT_EQ(l[1].LibelleGamme, QStringLiteral("Rouge"));
    EXPECT_EQ(l[1].CodeBarre, QStringLiteral("4002"));
    EXPECT_EQ(l[2].LibelleGamme, QStringLiteral("Vert"));
    EXPECT_EQ(l[2].CodeBarre, QStringLiteral("3000")); // no combination: the article's
    EXPECT_EQ(l[2].Libelle, QStringLiteral(" Tee-shirt ")); // as stored
    EXPECT_FALSE(l[0].ArticleActif);
    EXPECT_DOUBLE_EQ(l[0].PoidsUnitaire, 0.25);
    EXPECT_EQ(l[0].TypeArticle, QStringLiteral("UNITE"));
    // No article: active, no weight, no range.
    EXPECT_EQ(l[3].TypeLigne, QStringLiteral("TEXTE"));
    EXPECT_TRUE(l[3].ArticleActif);
    // SOLDE was stored as NULL, which reads as not settled.
    EXPECT_FALSE(l[3].Solde);
    EXPECT_TRUE(l[3].LibelleGamme.isEmpty());
    EXPECT_TRUE(l[3].CodeBarre.isEmpty());
}

// An extra zone belongs to one kind of line, here sales lines. Its values must reach the right
// line and no other.
TEST_F(ChargementPiece, ZonesDesLignesDuBonCote)
{
    TxZone z = TxZones::Nouvelle(QStringLiteral("PIECE_VENTE_LIGNE"));
    z.Nom = QStringLiteral("LOT");
    z.Libelle = QStringLiteral("Lot");
    z.TypeZone = QStringLiteral("TEXTE");
    z.Longueur = 20;
    // Must come before the UPDATE below, which writes to the zone's ZS_LOT column.
    TxZones::Creer(z);
    const qint64 id = Piece("DEVCLI");
    const qint64 a = Ligne(id, 1, QStringLiteral("A"));
    const qint64 b = Ligne(id, 2, QStringLiteral("B"));
    // A line of another document with the same value, which must not turn up in the result.
    const qint64 autre = Ligne(Piece("DEVCLI"), 1, QStringLiteral("X"));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET ZS_LOT = 'L-42' WHERE ID_LIGNE IN (?, ?)"), {a, autre});
    const QVector<TxLigneVente> l = P::LignesDuDocument(id);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(TxZones::Valeur(l[0].Zones, QStringLiteral("LOT")).toString(), QStringLiteral("L-42"));
    // A line whose zone holds nothing carries no entry, rather than an empty one.
    EXPECT_TRUE(l[1].Zones.isEmpty());
    EXPECT_EQ(l[1].Id, b);
    // A purchase document has its own placement: no field there.
    const qint64 achat = Piece("CDEFOU", {}, {}, true);
    Ligne(achat, 1, QStringLiteral("A"));
    const QVector<TxLigneVente> la = P::LignesDuDocument(achat);
    ASSERT_EQ(la.size(), 1);
    EXPECT_TRUE(la[0].Zones.isEmpty());
}

// A full sales document, to check that vehicles, planned work, line sections and workshop data are
// put together before the hook runs.
TEST_F(ChargementPiece, VenteAvecVehiculesSectionsEtCrochet)
{
    FauxVehicules();
    const qint64 id = Piece("ORCLI");
    // The fake reader returns this id, so the link stored for the title line can be matched to the
    // vehicle.
    FIdVehiculePiece = int32_t(Inserer(
        QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE) VALUES (?, 1) RETURNING ID_PIECE_VEHICULE"), {id}));
    const qint64 titre = Ligne(id, 1, QStringLiteral(""), QStringLiteral("TYPE_LIGNE"), {QStringLiteral("TITRE")});
    Ligne(id, 2, QStringLiteral("A"));
    // Ties the title to the vehicle and marks it as the head of that vehicle's section. The second
    // line gets no such row and must stay without a section.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, ID_PIECE_VEHICULE, TITRE_SECTION) VALUES (?, ?, TRUE)"),
           {titre, FIdVehiculePiece});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER) VALUES (?, 'EN_COURS')"), {id});

    const TxPieceVente p = P::Charger(id);
    ASSERT_TRUE(p.Existant);
    // One entry only: the vehicles are read a single time for a load.
    EXPECT_EQ(FVehiculesLus, QVector<qint64>{id});
    ASSERT_EQ(p.Vehicules.size(), 1);
    ASSERT_EQ(p.Travaux.size(), 1);
    EXPECT_EQ(p.Travaux[0].Libelle, QStringLiteral("Pneus hiver"));
    ASSERT_EQ(p.Lignes.size(), 2);
    // The stored row id is turned into the vehicle's key, so the section is compared through
    // CleVehicule and not by number.
    EXPECT_EQ(p.Lignes[0].SectionVehicule, CleVehicule(p.Vehicules[0]));
    EXPECT_TRUE(p.Lignes[1].SectionVehicule.isEmpty());
    EXPECT_EQ(p.Reparation.EtatAtelier, QStringLiteral("EN_COURS"));
    // The hook runs last, once, on the whole document.
    EXPECT_EQ(FAppels, 1);
    EXPECT_EQ(p.ModeModule, QStringLiteral("VU"));
}

// The fakes would answer for any id, so empty vehicles and a zero count prove that the loader
// never asks for a purchase.
TEST_F(ChargementPiece, AchatSansVehiculesNiCrochet)
{
    FauxVehicules();
    int lectures = 0;
    // Counts its calls and checks the side it is given. The local counter is captured by
    // reference, so this reader is only valid during the test.
    P::DefinirLectureEcheancesSaisies([&](bool achat, qint64) {
        ++lectures;
        EXPECT_TRUE(achat);
        return QVector<TxEcheanceSaisie>{TxEcheanceSaisie::De(DateHeure::Depuis(2025, 4, 1), M("10"))};
    });
    const qint64 cde = Piece("CDEFOU", QStringLiteral("NUMERO"), {QStringLiteral("CF01")}, true);
    // The origin is itself a purchase document, so its number must be looked up in the purchase
    // table.
    const qint64 fac = Piece("FACFOU", QStringLiteral("ID_PIECE_ORIGINE"), {cde}, true);
    ASSERT_TRUE(P::EstIdAchat(fac));
    Ligne(fac, 1, QStringLiteral("A"));

    const TxPieceVente f = P::Charger(fac);
    ASSERT_TRUE(f.Existant);
    EXPECT_EQ(f.TypePiece, QStringLiteral("FACFOU"));
    EXPECT_EQ(f.NumeroOrigine, QStringLiteral("CF01"));
    EXPECT_EQ(f.Lignes.size(), 1);
    EXPECT_EQ(f.EcheancesSaisies.size(), 1);
    EXPECT_TRUE(f.Vehicules.isEmpty());
    EXPECT_TRUE(FVehiculesLus.isEmpty());
    EXPECT_EQ(FAppels, 0);
    // An order has no typed due dates.
    EXPECT_TRUE(P::Charger(cde).EcheancesSaisies.isEmpty());
    // Two documents were loaded but the reader ran once, for the invoice: the order is ruled out
    // before the call.
    EXPECT_EQ(lectures, 1);
}

// The same due dates are saved for an invoice and a quote, so the difference at loading comes from
// the document type and not from the data.
TEST_F(ChargementPiece, EcheancesSaisiesParLesPaiements)
{
    InstallerAppuisPaiements();
    const qint64 fac = Piece("FACCLI");
    const qint64 devis = Piece("DEVCLI");
    const QVector<TxEcheanceSaisie> saisies{TxEcheanceSaisie::De(DateHeure::Depuis(2025, 4, 1), M("40")),
                                            TxEcheanceSaisie::De(DateHeure::Depuis(2025, 5, 1), M("60"))};
    // Both saves share one transaction, so they are stored together or not at all.
    Connexion().DansTransaction([&] {
        EnregistrerEcheancesSaisies(false, fac, saisies);
        EnregistrerEcheancesSaisies(false, devis, saisies);
    });
    const TxPieceVente f = P::Charger(fac);
    ASSERT_EQ(f.EcheancesSaisies.size(), 2);
    EXPECT_EQ(f.EcheancesSaisies[1].Montant, M("60"));
    EXPECT_EQ(f.EcheancesSaisies[1].DateEcheance, DateHeure::Depuis(2025, 5, 1));
    EXPECT_TRUE(P::Charger(devis).EcheancesSaisies.isEmpty()); // a quote never reads them
    RetirerAppuisPaiements();
    // The rows are still stored. Without the installed reader the loader has no way to them and
    // returns none, without failing.
    EXPECT_TRUE(P::Charger(fac).EcheancesSaisies.isEmpty());
}

// The list runs from the newest date to the oldest and, on the same date, from the highest id to
// the lowest.
TEST_F(ChargementPiece, PiecesDuTiers)
{
    const int32_t autre = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT') RETURNING ID_TIERS")));
    const QString cols = QStringLiteral("ID_TIERS, NUMERO, INDICE, DATE_PIECE, SUIVI, OBJET, TOTAL_HT_NET, TOTAL_TTC");
    // The oldest date is inserted first, and the two quotes below share a date. The expected order
    // b, a, vieux is thus the reverse of insertion.
    const qint64 vieux = Piece("FACCLI", cols, {FClient, QStringLiteral("F1"), 1, QStringLiteral("2025-01-05"), QVariant(), QVariant(), 100, 120});
    const qint64 a = Piece("DEVCLI", cols, {FClient, QStringLiteral("D7"), 2, QStringLiteral("2025-02-01"), QStringLiteral(" ACCEPTE"),
                                            QStringLiteral("Freins"), 50, 60});
    // No number, index or follow-up: those checked must come back as empty texts and the row must
    // still be listed.
    const qint64 b = Piece("DEVCLI", cols, {FClient, QVariant(), QVariant(), QStringLiteral("2025-02-01"), QVariant(), QVariant(), 0, 0});
    // Newer than the rest but owned by someone else, so it would come first if the filter failed.
    Piece("FACCLI", cols, {autre, QStringLiteral("F9"), 1, QStringLiteral("2025-06-01"), QVariant(), QVariant(), 1, 1});

    const QVector<TxPieceDuTiers> l = P::PiecesDuTiers(FClient, false, 10);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ((QVector<qint64>{l[0].Id, l[1].Id, l[2].Id}), (QVector<qint64>{b, a, vieux}));
    EXPECT_TRUE(l[0].Numero.isEmpty());
    EXPECT_TRUE(l[0].Suivi.isEmpty());
    // Written as for an origin: D7 with index 2 gives D7.02.
    EXPECT_EQ(l[1].Numero, QStringLiteral("D7.02"));
    EXPECT_EQ(l[1].Suivi, QStringLiteral("ACCEPTE"));
    EXPECT_EQ(l[1].Objet, QStringLiteral("Freins"));
    EXPECT_EQ(l[1].TypePiece, QStringLiteral("DEVCLI"));
    EXPECT_EQ(l[1].DatePiece, DateHeure::Depuis(2025, 2, 1));
    EXPECT_EQ(l[2].TotalHt, M("100"));
    EXPECT_EQ(l[2].TotalTtc, M("120"));
    // ETAT was not given at insertion, so this is the state a new row starts with.
    EXPECT_EQ(l[2].Etat, QStringLiteral("BROUILLON"));

    EXPECT_EQ(P::PiecesDuTiers(FClient, false, 2).size(), 2);
    // A limit of 0 is raised to 1, so the newest document is still returned.
    const QVector<TxPieceDuTiers> un = P::PiecesDuTiers(FClient, false, 0);
    ASSERT_EQ(un.size(), 1);
    EXPECT_EQ(un[0].Id, b);
    // Id 0 means no third party and gives an empty list.
    EXPECT_TRUE(P::PiecesDuTiers(0, false, 5).isEmpty());
    EXPECT_TRUE(P::PiecesDuTiers(FClient, true, 5).isEmpty()); // the purchase table
    const qint64 achat = Piece("CDEFOU", QStringLiteral("ID_TIERS"), {FClient}, true);
    const QVector<TxPieceDuTiers> la = P::PiecesDuTiers(FClient, true, 5);
    ASSERT_EQ(la.size(), 1);
    EXPECT_EQ(la[0].Id, achat);
}

// A document is loaded again and again (a list's print, the VAT on receipts,
// a transfer): each of its reads runs a statement its attachment keeps, so a
// second load of any kind prepares nothing, with the program's readings
// installed, in or out of a transaction, in franchise or not. (The values
// of the lines' extra zones are read afresh: another workstation's DDL
// changes their text.)
TEST_F(ChargementPiece, UnDocumentRechargeNePrepareAucuneInstruction)
{
    // The VAT codes come first, because the sale categories below name them.
    Tva("T20", 20);
    Tva("FRANCHISE", 0);
    Categorie("FRANCE", true, "T20");
    Categorie("EXPORT", false, "FRANCHISE");
    InstallerAppuisPaiements();
    // The real readers replace the fakes here, since the statements they run are part of what is
    // counted.
    P::DefinirLecturesVehicules({&VehiculesDuDocument, &TravauxDuDocument});
    InstallerCrochetsVO();
    const int32_t art = Article("FILTRE");
    const QString cols = QStringLiteral("ID_TIERS, ETAT, CATEGORIE_VENTE, PORT_HT");
    struct Cas {
        const char* Type;
        const char* Categorie;
        bool Achat;
    };
    // The order matters further down: entry 1, an invoice without a category, is the one whose
    // default VAT code is checked, and entry 3 is the repair order that gets the vehicle.
    const Cas cas[] = {{"FACCLI", "FRANCE", false}, {"FACCLI", "", false}, {"AVOCLI", "EXPORT", false}, {"ORCLI", "", false},
                       {"DEVCLI", "FRANCE", false}, {"FACFOU", "", true}};
    QVector<qint64> ids;
    for (const Cas& c : cas) {
        // Sales documents get a carriage amount without a VAT code, which makes the loader look
        // for a default. Purchases are inserted with the third party alone.
        const qint64 id = c.Achat ? Piece(c.Type, QStringLiteral("ID_TIERS"), {FClient}, true)
                                  : Piece(c.Type, cols, {FClient, QStringLiteral("VALIDE"),
                                         *c.Categorie ? QVariant(QString::fromLatin1(c.Categorie)) : QVariant(), 5});
        Ligne(id, 1, QStringLiteral("FILTRE"), QStringLiteral("ID_ARTICLE, QUANTITE"), {art, 2});
        Ligne(id, 2, QStringLiteral("MO"));
        ids << id;
    }
    // The repair order has a vehicle, and its planned work is read.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, IMMATRICULATION) VALUES (?, 1, 'AB-123-CD')"), {ids[3]});
    // The loop changes the VAT regime with an UPDATE, which needs a row to act on.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('GARAGE', 'Garage')"));
    QStringList preparees;
    // Called with the text of each statement as it is prepared. The hook is global and refers to a
    // local list, so it has to be removed before the test ends.
    fb::SurPreparation = [&preparees](const QString& sql) { preparees << sql; };
    for (const char* regime : {"REEL", "FRANCHISE"}) {
        Ecrire(QStringLiteral("UPDATE SOCIETES SET REGIME_TVA = ?"), {QString::fromLatin1(regime)});
        for (bool enTransaction : {false, true})
            for (qsizetype i = 0; i < ids.size(); ++i) {
                // The first load may prepare whatever it needs. The list is then emptied, which
                // also drops the regime's UPDATE, so what remains comes from the second load
                // alone.
                const auto charger = [&] {
                    P::Charger(ids[i]);
                    preparees.clear();
                    const TxPieceVente p = P::Charger(ids[i]);
                    EXPECT_TRUE(p.Existant);
                    // The charge takes the default code of the regime.
                    if (i == 1)
                        EXPECT_EQ(p.PortCodeTva, QLatin1String(*regime == 'F' ? "D0" : "T20")) << regime;
                };
                // Each document is loaded outside a transaction, then inside one, as a statement
                // kept for one case might not serve the other.
                if (enTransaction)
                    Connexion().DansTransaction(charger);
                else
                    charger();
                // On failure the message gives the case and the text of the statements prepared,
                // which points to the read that keeps none.
                EXPECT_TRUE(preparees.isEmpty()) << cas[i].Type << " " << cas[i].Categorie << " " << regime << " "
                                                 << enTransaction << "\n" << preparees.join(QStringLiteral("\n")).toStdString();
            }
    }
    // Must be cleared while the list it writes to still exists; a later preparation would
    // otherwise write to a destroyed object.
    fb::SurPreparation = nullptr;
    RetirerCrochetsVO();
}
