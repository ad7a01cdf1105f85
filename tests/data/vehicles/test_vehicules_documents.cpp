/*
 * Checks how vehicles are attached to a sales document: their identity keys and printed texts, the
 * checks before saving, the writes, and what is read back from a vehicle's own file. Most tests
 * insert a bare document row, build lines in memory and pass them through a helper that checks,
 * writes, carries the readings and re-reads. The re-read lines hold the row ids, and the next save
 * relies on those to keep, reorder or delete rows. Writing functions are also called outside a
 * transaction, where they must refuse with a precise message.
 */
#include "data/vehicles/VehiculesDocuments.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

using VehiculesDocuments = TestVehicules;

// Inserts a minimal document in its own transaction and returns the id the database generated. An
// empty date and a customer id of 0 or less are stored as NULL, so the defaults give a document
// with no customer.
qint64 Document(DateHeure date, int32_t idTiers = 0, const QString& type = QStringLiteral("ORCLI"))
{
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, ID_TIERS) VALUES (?, ?, ?) RETURNING ID_PIECE"));
        q->LierPositions({type, date.EstVide() ? QVariant() : QVariant(date.VersDate()), idTiers > 0 ? QVariant(idTiers) : QVariant()});
        q->Executer();
        id = q->Champ(0).Entier64();
    });
    return id;
}

// Builds a line as typed, before any check: plate and VIN keep their spacing and case, and no row
// id is set, so a save inserts it as a new row.
TxVehiculeDePiece DePiece(const QString& immat, int32_t idVehicule = 0, const QString& vin = {})
{
    TxVehiculeDePiece v;
    v.IdVehicule = idVehicule;
    v.Immatriculation = immat;
    v.Vin = vin;
    return v;
}

// The save's order: checks before, then the writes and the re-read inside.
QVector<TxVehiculeDePiece> Enregistrer(qint64 id, QVector<TxVehiculeDePiece> vehicules, DateHeure date = {})
{
    // The check takes the list by reference and normalises it. It works here on this helper's own
    // copy, so the rows get the cleaned values while the caller's list stays as typed.
    ControlerVehiculesDocument(vehicules);
    Connexion().DansTransaction([&] {
        EnregistrerVehiculesDocument(id, vehicules);
        // Runs after the lines are written, since it receives just the document id and a date and
        // has to find the readings in the stored lines.
        ReporterReleves(id, date);
    });
    return VehiculesDuDocument(id);
}

TEST(VehiculeDePiece, CleReleveEtTexte)
{
    // The key takes the first identity available: V and the file id, else P and the plate without
    // separators, else N and the VIN. Both texts are upper-cased, and a blank plate counts as
    // none, so the third case falls through to the VIN.
    EXPECT_EQ(DePiece(QStringLiteral("AB-123-CD"), 12).Cle(), QStringLiteral("V12"));
    EXPECT_EQ(DePiece(QStringLiteral("ab-123 cd")).Cle(), QStringLiteral("PAB123CD"));
    EXPECT_EQ(DePiece(QStringLiteral(" "), 0, QStringLiteral(" vf1abc ")).Cle(), QStringLiteral("NVF1ABC"));
    EXPECT_EQ(DePiece({}).Cle(), QStringLiteral("N"));

    TxVehiculeDePiece h = DePiece({}, 0, QStringLiteral("VIN1"));
    h.Heures = 120.5;
    EXPECT_EQ(h.Releve(), QStringLiteral("120,5 h"));
    TxVehiculeDePiece h2 = h;
    // Hours compare at one decimal: 120.54 rounds to 120.5 and equals it, while 120.56 rounds to
    // 120.6 and counts as a change.
    h2.Heures = 120.54;
    EXPECT_TRUE(h.Egal(h2));
    h2.Heures = 120.56;
    EXPECT_FALSE(h.Egal(h2));
    h.Heures = 300;
    // A whole number of hours prints without a decimal, unlike 120,5 above.
    EXPECT_EQ(h.Releve(), QStringLiteral("300 h"));

    TxVehiculeDePiece k = DePiece(QStringLiteral("AB-123-CD"));
    k.Marque = QStringLiteral("Renault");
    k.Modele = QStringLiteral("Clio");
    k.Kilometrage = 52000;
    // The thousands separator is a no-break space, written as an escape because it looks like a
    // plain space in the source.
    EXPECT_EQ(k.TexteImprime(), QStringLiteral("AB-123-CD  -  Renault Clio, 52\u00A0000 km"));
    // The middle line has neither plate nor VIN and is left out, along with its separator.
    EXPECT_EQ(TexteVehiculesImprime({k, DePiece({}), DePiece(QStringLiteral("XY-1"))}),
              QStringLiteral("AB-123-CD  -  Renault Clio, 52\u00A0000 km ; XY-1"));
    EXPECT_TRUE(DePiece({}, -1).DePassage());
}

TEST_F(VehiculesDocuments, ControlesAvantLEnregistrement)
{
    // Both spellings reduce to the key PAB123CD, so they are one vehicle. The message shows the
    // formatted plate rather than the text typed.
    QVector<TxVehiculeDePiece> deux{DePiece(QStringLiteral("ab 123 cd")), DePiece(QStringLiteral("AB-123-CD"))};
    EXPECT_EQ(Refus([&] { ControlerVehiculesDocument(deux); }),
              QStringLiteral("Le véhicule AB-123-CD figure deux fois sur le document."));

    const int32_t id = Stocker(QStringLiteral("EF-456-GH"));
    // The plates differ but the file id is shared, so both keys are V plus that id. The message
    // names the second line, the one that repeats.
    QVector<TxVehiculeDePiece> memeFiche{DePiece(QStringLiteral("EF-456-GH"), id), DePiece(QStringLiteral("ZZ-1"), id)};
    EXPECT_EQ(Refus([&] { ControlerVehiculesDocument(memeFiche); }),
              QStringLiteral("Le véhicule ZZ-1 figure deux fois sur le document."));

    // Lines known just by their VIN are not refused as duplicates, even when the VINs match once
    // upper-cased.
    QVector<TxVehiculeDePiece> vins{DePiece({}, 0, QStringLiteral("vf1")), DePiece({}, 0, QStringLiteral("VF1"))};
    EXPECT_NO_THROW(ControlerVehiculesDocument(vins));
    EXPECT_EQ(vins[0].Vin, QStringLiteral("VF1"));

    // A file id alone is not enough: a blank plate with no VIN is refused even though the line
    // points to an existing vehicle.
    QVector<TxVehiculeDePiece> rien{DePiece(QStringLiteral("  "), id)};
    EXPECT_EQ(Refus([&] { ControlerVehiculesDocument(rien); }),
              QStringLiteral("Un véhicule du document n'a ni immatriculation ni VIN : rien ne l'identifie."));

    // Negative readings are brought back to 0 instead of being refused, and the plate and texts
    // are cleaned in place.
    QVector<TxVehiculeDePiece> negatif{DePiece(QStringLiteral("ab123cd"))};
    negatif[0].Kilometrage = -5;
    negatif[0].Heures = -1;
    negatif[0].Marque = QStringLiteral("  Peugeot ");
    ControlerVehiculesDocument(negatif);
    EXPECT_EQ(negatif[0].Immatriculation, QStringLiteral("AB-123-CD"));
    EXPECT_EQ(negatif[0].Kilometrage, 0);
    EXPECT_EQ(negatif[0].Heures, 0);
    EXPECT_EQ(negatif[0].Marque, QStringLiteral("Peugeot"));

    QVector<TxVehiculeDePiece> long_{DePiece(QStringLiteral("AB-123-CD"))};
    // One character over the limit of 60.
    long_[0].Marque = QString(61, u'M');
    EXPECT_EQ(Refus([&] { ControlerVehiculesDocument(long_); }),
              QStringLiteral("Marque du véhicule : 60 caractères au plus."));
}

TEST_F(VehiculesDocuments, EcritureDansLaTransactionDuDocument)
{
    // The helper's transaction has ended when it returns, so the three calls below run outside any
    // transaction and must be refused.
    const qint64 doc = Document(J(2025, 3, 1));
    EXPECT_EQ(Refus([&] { EnregistrerVehiculesDocument(doc, {DePiece(QStringLiteral("AB-123-CD"))}); }),
              QStringLiteral("Les véhicules du document s'écrivent dans la transaction qui l'enregistre."));
    EXPECT_EQ(Refus([&] { ReporterReleves(doc, J(2025, 3, 1)); }),
              QStringLiteral("Les relevés du document se reportent dans la transaction qui l'enregistre."));
    // The target document is created while the arguments are evaluated; its transaction is closed
    // again before the copy starts.
    EXPECT_EQ(Refus([&] { CopierVehiculesDocument(doc, Document(J(2025, 3, 1))); }),
              QStringLiteral("Les véhicules d'une nouvelle version s'écrivent dans la transaction qui la crée."));
    EXPECT_TRUE(VehiculesDuDocument(doc).isEmpty());
    // Document id 0 is accepted without error even outside a transaction, so that case is let
    // through before the transaction check.
    EXPECT_NO_THROW(EnregistrerVehiculesDocument(0, {DePiece(QStringLiteral("AB-123-CD"))}));
}

TEST_F(VehiculesDocuments, LignesGardeesReordonneesEtSupprimees)
{
    const int32_t a = Stocker(QStringLiteral("AA-111-AA"));
    const qint64 doc = Document(J(2025, 3, 1));
    // One line comes from a vehicle file, the other is just a typed plate. The second keeps file
    // id 0: saving a document does not attach it to a file.
    QVector<TxVehiculeDePiece> v = Enregistrer(doc, {VehiculeDePiece(a), DePiece(QStringLiteral("bb-222-bb"))});
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].IdVehicule, a);
    EXPECT_EQ(v[1].Immatriculation, QStringLiteral("BB-222-BB"));
    EXPECT_EQ(v[1].IdVehicule, 0);
    const int32_t cle0 = v[0].Id;
    const int32_t cle1 = v[1].Id;

    // The second first: the same rows, only their order changes.
    const int version = Compte(
        QStringLiteral("SELECT RDB$RECORD_VERSION FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE_VEHICULE = ?"), {cle0});
    v = Enregistrer(doc, {v[1], v[0]});
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0].Id, cle1);
    EXPECT_EQ(v[1].Id, cle0);
    EXPECT_EQ(v[1].IdVehicule, a);
    // ORDRE counts from 1, so the line now in front holds 1.
    EXPECT_EQ(Compte(QStringLiteral("SELECT ORDRE FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE_VEHICULE = ?"), {cle1}), 1);

    // Saved again unchanged: no row is rewritten.
    const int avant = Compte(
        QStringLiteral("SELECT RDB$RECORD_VERSION FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE_VEHICULE = ?"), {cle0});
    // The record version is the number of the transaction that last wrote the row. It differs here
    // because the move from first to second place updated the row.
    EXPECT_NE(avant, version);
    Enregistrer(doc, v);
    // The save ran in a new transaction, so an update, even with identical values, would have
    // changed this number.
    EXPECT_EQ(Compte(QStringLiteral("SELECT RDB$RECORD_VERSION FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE_VEHICULE = ?"),
                     {cle0}),
              avant);

    // A changed vehicle keeps its row.
    v[0].Kilometrage = 1234;
    v = Enregistrer(doc, v);
    EXPECT_EQ(v[0].Id, cle1);
    EXPECT_EQ(v[0].Kilometrage, 1234);

    // All removed: the kept list is just 0.
    EXPECT_TRUE(Enregistrer(doc, {}).isEmpty());
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES")), 0);
}

TEST_F(VehiculesDocuments, RelevesReportesSurLaFiche)
{
    TxVehicule f = Vehicule(QStringLiteral("AA-111-AA"));
    f.Kilometrage = 55000;
    f.DateReleve = J(2025, 3, 10);
    const int32_t id = TxVehicules::Enregistrer(f);

    TxVehiculeDePiece v = VehiculeDePiece(id);
    // Lower and older than the file: 52,000 km on 1 March against 55,000 km on 10 March. Neither
    // the mileage nor its date may go back.
    v.Kilometrage = 52000;
    Enregistrer(Document(J(2025, 3, 1)), {v}, J(2025, 3, 1));
    TxVehicule lu = TxVehicules::Lire(id);
    EXPECT_EQ(lu.Kilometrage, 55000);
    EXPECT_EQ(lu.DateReleve, J(2025, 3, 10));

    // Higher but older: not carried either.
    v.Kilometrage = 60000;
    Enregistrer(Document(J(2025, 3, 5)), {v}, J(2025, 3, 5));
    EXPECT_EQ(TxVehicules::Lire(id).Kilometrage, 55000);

    v.Kilometrage = 61000;
    v.Heures = 12.5;
    // Later than 10 March and higher than 55,000, so mileage, hours and reading date all move to
    // the file together.
    Enregistrer(Document(J(2025, 4, 2)), {v}, J(2025, 4, 2));
    lu = TxVehicules::Lire(id);
    EXPECT_EQ(lu.Kilometrage, 61000);
    EXPECT_EQ(lu.Heures, 12.5);
    EXPECT_EQ(lu.DateReleve, J(2025, 4, 2));

    // A document without date reads on today.
    v.Kilometrage = 70000;
    Enregistrer(Document(DateHeure()), {v}, DateHeure());
    lu = TxVehicules::Lire(id);
    EXPECT_EQ(lu.Kilometrage, 70000);
    EXPECT_EQ(lu.DateReleve, DateHeure::Aujourdhui());
}

TEST_F(VehiculesDocuments, CopieFusionEtLecturesDeLaFiche)
{
    const int32_t client = Client(QStringLiteral("C1"), QStringLiteral("Garage Martin"));
    const int32_t a = Stocker(QStringLiteral("AA-111-AA"));
    const qint64 source = Document(J(2025, 3, 1), client);
    TxVehiculeDePiece va = VehiculeDePiece(a);
    va.Kilometrage = 1000;
    Enregistrer(source, {va, DePiece(QStringLiteral("BB-222-BB"))});
    const qint64 cible = Document(J(2025, 3, 2), client);
    Connexion().DansTransaction([&] {
        CopierVehiculesDocument(source, cible);
        // Copying twice must not double the lines: the target still has two afterwards. A copy
        // onto itself and a copy from document 0 are accepted and leave the target as it is.
        CopierVehiculesDocument(source, cible);
        CopierVehiculesDocument(source, source);
        CopierVehiculesDocument(0, cible);
    });
    const QVector<TxVehiculeDePiece> copie = VehiculesDuDocument(cible);
    ASSERT_EQ(copie.size(), 2);
    EXPECT_EQ(copie[0].IdVehicule, a);
    EXPECT_EQ(copie[1].Immatriculation, QStringLiteral("BB-222-BB"));

    // The typed plate has the same key as the second copied line, so merging adds just the other
    // vehicle. 1 line plus 2, less 1 duplicate, gives 2.
    QVector<TxVehiculeDePiece> fusion{DePiece(QStringLiteral("bb 222 bb"))};
    FusionnerVehicules(fusion, copie);
    ASSERT_EQ(fusion.size(), 2);
    EXPECT_EQ(fusion[1].IdVehicule, a);
    // The added line loses the row id it had on the other document; keeping it would tie the new
    // line to a row of that document.
    EXPECT_EQ(fusion[1].Id, 0);
    EXPECT_TRUE(VehiculesPourCopie(copie)[0].Id == 0);

    const QVector<TxDocumentDeVehicule> docs = DocumentsDuVehicule(a);
    ASSERT_EQ(docs.size(), 2);
    // Most recent document first: the copy is dated 2 March, its source 1 March.
    EXPECT_EQ(docs[0].IdPiece, cible);
    EXPECT_EQ(docs[0].Client, QStringLiteral("Garage Martin"));
    EXPECT_EQ(docs[1].Kilometrage, 1000);
    EXPECT_TRUE(docs[1].Numero.isEmpty());
    EXPECT_TRUE(DocumentsDuVehicule(0).isEmpty());

    // The type CESINT is what makes this document appear among the vehicle's cessions; its subject
    // and net total are set by SQL and come back as Objet and Cout.
    const qint64 cession = Document(J(2025, 5, 1), 0, QStringLiteral("CESINT"));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Préparation', TOTAL_HT_NET = 250 WHERE ID_PIECE = ?"),
                         {cession});
    Enregistrer(cession, {VehiculeDePiece(a)});
    const QVector<TxCessionDeVehicule> c = CessionsDuVehicule(a);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Objet, QStringLiteral("Préparation"));
    EXPECT_EQ(c[0].Cout, M("250"));
    EXPECT_TRUE(c[0].Brouillon);

    // Rows go with their document.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {source});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = ?"), {source}), 0);
    EXPECT_EQ(Refus([&] { VehiculeDePiece(999999); }), QStringLiteral("Ce véhicule n'existe plus."));
}

TEST_F(VehiculesDocuments, ListeGardeeAuDelaDeLaLimiteDuMoteur)
{
    const qint64 doc = Document(J(2025, 3, 1));
    // The loop runs inside the database as a single statement, creating plates P-0 to P-1599 with
    // orders 1 to 1600. This avoids sending 1,600 inserts.
    Ecrire(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1600) DO BEGIN "
                          "INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, IMMATRICULATION) VALUES (%1, :I + 1, "
                          "'P-' || :I); I = I + 1; END END")
               .arg(doc));
    QVector<TxVehiculeDePiece> v = VehiculesDuDocument(doc);
    ASSERT_EQ(v.size(), 1600);
    v.resize(1501); // more kept ids than an IN list takes
    // Writes directly, without the checks. The 99 lines cut from the list must be deleted and the
    // 1,501 others kept.
    Connexion().DansTransaction([&] { EnregistrerVehiculesDocument(doc, v); });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = ?"), {doc}), 1501);
    EXPECT_EQ(VehiculesDuDocument(doc).last().Id, v.last().Id);
}

} // namespace
