/*
 * Checks the works to plan that a sales document notes or recalls, and how they follow the
 * vehicle's own record. A noted line creates its work in TRAVAUX_A_PREVOIR, while a recalled line
 * only points to a work that already exists; much of what is tested depends on that difference.
 * The fixture saves in a fixed order: lines are checked first, then vehicles and lines are written
 * in one transaction. The tests then compare the document's lines with the vehicle's works after
 * edits, removals, new versions and deletions. The last part covers proposals, merging and the
 * printed text.
 */
#include "data/vehicles/VehiculesDocuments.h"
#include "tests/data/vehicles/VehiculesDeTest.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Gives each test one stored vehicle, which is also the only vehicle of its documents. The helpers
// rely on both fields, so SetUp has to fill them before any of them is called.
class TravauxDocuments : public TestVehicules {
protected:
    void SetUp() override
    {
        // Goes first because Stocker already writes to the database.
        TestVehicules::SetUp();
        FVehicule = Stocker(QStringLiteral("AA-111-AA"));
        FVehicules = {VehiculeDePiece(FVehicule)};
    }

    // Inserts a bare document header and returns its id, enough for lines to hang on.
    qint64 Document(DateHeure date)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(
                QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE) VALUES ('ORCLI', ?) RETURNING ID_PIECE"));
            // An empty date is bound as NULL, which gives the tests a document without a date.
            q->LierPositions({date.EstVide() ? QVariant() : QVariant(date.VersDate())});
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    }

    // Leaves the line id, the work id and the recall flag at their defaults, so the line counts as
    // newly noted and its save creates a work.
    TxTravailDePiece Note(const QString& libelle)
    {
        TxTravailDePiece t;
        t.IdVehicule = FVehicule;
        t.Libelle = libelle;
        return t;
    }

    // The save's order: checks before, writes inside, the lines read back.
    QVector<TxTravailDePiece> Enregistrer(qint64 id, QVector<TxTravailDePiece> lignes, DateHeure date = J(2025, 3, 1),
                                          const QVector<int32_t>& faits = {})
    {
        // The lines are a copy that both steps change: the check trims, limits and drops lines,
        // the save fills in the ids. Callers must therefore go on with the returned list, since
        // the one they passed still has ids of 0. A refusal here comes before the transaction
        // opens, so nothing is written.
        ControlerTravauxDocument(lignes, FVehicules);
        Connexion().DansTransaction([&] {
            EnregistrerVehiculesDocument(id, FVehicules);
            EnregistrerTravauxDocument(id, date, lignes, faits);
        });
        return lignes;
    }

    int NbTravaux() { return Compte(QStringLiteral("SELECT COUNT(*) FROM TRAVAUX_A_PREVOIR")); }
    // State and closing day in one text, such as "F/2025-03-01", or "A/" while no day is set.
    // Without COALESCE a NULL date would make the whole text NULL.
    QString Etat(int32_t idTravail)
    {
        return Valeur(QStringLiteral("SELECT ETAT || '/' || COALESCE(CAST(DATE_ETAT AS VARCHAR(10)), '') FROM "
                                     "TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"),
                      {idTravail});
    }

    int32_t FVehicule = 0;
    // The check keeps only lines whose vehicle is in this list.
    QVector<TxVehiculeDePiece> FVehicules;
};

TEST_F(TravauxDocuments, UneLigneNoteeEnregistreeDeuxFois)
{
    const qint64 doc = Document(J(2025, 3, 1));
    TxTravailDePiece t = Note(QStringLiteral("  Plaquettes avant  "));
    t.AvantKm = 90000;
    t.Note = QStringLiteral(" à voir ");
    QVector<TxTravailDePiece> l = Enregistrer(doc, {t});
    ASSERT_EQ(l.size(), 1);
    EXPECT_GT(l[0].Id, 0);
    EXPECT_GT(l[0].IdTravail, 0);
    EXPECT_FALSE(l[0].Rappel);
    EXPECT_EQ(NbTravaux(), 1);
    const QVector<TxTravailVehicule> fiche = TxVehicules::TravauxDuVehicule(FVehicule);
    ASSERT_EQ(fiche.size(), 1);
    EXPECT_EQ(fiche[0].Libelle, QStringLiteral("Plaquettes avant"));
    EXPECT_EQ(fiche[0].NoteLe, J(2025, 3, 1));
    EXPECT_EQ(fiche[0].AvantKm, 90000);
    // Unlike the label, the note keeps its outer blanks.
    EXPECT_EQ(fiche[0].Note, QStringLiteral(" à voir "));

    const QVector<TxTravailDePiece> relues = TravauxDuDocument(doc);
    ASSERT_EQ(relues.size(), 1);
    EXPECT_TRUE(relues[0].Egal(l[0]));
    // Firebird marks a row with the transaction that last wrote it, so even an update with
    // identical values would change this number. Equal numbers after the second save prove that
    // neither the line nor its work was written again.
    const int versionLigne = Compte(
        QStringLiteral("SELECT RDB$RECORD_VERSION FROM PIECES_VENTE_TRAVAUX WHERE ID_PIECE_TRAVAIL = ?"), {l[0].Id});
    const int versionTravail =
        Compte(QStringLiteral("SELECT RDB$RECORD_VERSION FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {l[0].IdTravail});
    l = Enregistrer(doc, relues);
    EXPECT_EQ(NbTravaux(), 1);
    EXPECT_EQ(l[0].Id, relues[0].Id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT RDB$RECORD_VERSION FROM PIECES_VENTE_TRAVAUX WHERE ID_PIECE_TRAVAIL = ?"),
                     {l[0].Id}),
              versionLigne);
    EXPECT_EQ(Compte(QStringLiteral("SELECT RDB$RECORD_VERSION FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"),
                     {l[0].IdTravail}),
              versionTravail);
}

TEST_F(TravauxDocuments, LignesRetireesNoteesRappeleesOuFaites)
{
    const qint64 doc = Document(J(2025, 3, 1));
    QVector<TxTravailDePiece> l = Enregistrer(doc, {Note(QStringLiteral("Pneus")), Note(QStringLiteral("Courroie"))});
    const int32_t pneus = l[0].IdTravail;
    const int32_t courroie = l[1].IdTravail;

    // Removed noted line: its work goes while still to do.
    l = Enregistrer(doc, {l[1]});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {pneus}), 0);

    // Removed and marked done in the same save: kept, closed on the document's day.
    l = Enregistrer(doc, {}, J(2025, 3, 1), {courroie});
    EXPECT_EQ(Etat(courroie), QStringLiteral("F/2025-03-01"));

    // A recalled line removed leaves the work alone.
    TxTravailDePiece rappel = Note(QStringLiteral("Vidange"));
    // The work is noted on another document, so that doc can only recall it: the recall needs both
    // the work id and the flag.
    const qint64 autre = Document(J(2025, 2, 1));
    const int32_t vidange = Enregistrer(autre, {rappel})[0].IdTravail;
    rappel.IdTravail = vidange;
    rappel.Rappel = true;
    Enregistrer(doc, {rappel});
    Enregistrer(doc, {});
    EXPECT_EQ(Etat(vidange), QStringLiteral("A/"));

    // Done again later: the first date stays.
    Enregistrer(doc, {}, J(2025, 4, 1), {courroie});
    EXPECT_EQ(Etat(courroie), QStringLiteral("F/2025-03-01"));
    EXPECT_EQ(AvisSuppressionTravaux(autre),
              QStringLiteral("Le travail à prévoir noté sur ce document reste dans la fiche du véhicule."));
}

TEST_F(TravauxDocuments, NouvelleVersionRappelleSansJamaisSupprimer)
{
    const qint64 v1 = Document(J(2025, 3, 1));
    QVector<TxTravailDePiece> l = Enregistrer(v1, {Note(QStringLiteral("Pneus")), Note(QStringLiteral("Freins"))});
    // Two noted works give the plural form with their number; the previous test has the singular
    // for one.
    EXPECT_EQ(AvisSuppressionTravaux(v1),
              QStringLiteral("Les 2 travaux à prévoir notés sur ce document restent dans la fiche de leur véhicule."));
    const qint64 v2 = Document(J(2025, 3, 2));
    EXPECT_EQ(Refus([&] { CopierTravauxDocument(v1, v2); }),
              QStringLiteral("Les travaux à prévoir d'une nouvelle version s'écrivent dans la transaction qui la crée."));
    // Copied twice on purpose: the second call must not double the lines, and v2 still has two.
    Connexion().DansTransaction([&] {
        CopierTravauxDocument(v1, v2);
        CopierTravauxDocument(v1, v2);
    });
    QVector<TxTravailDePiece> copie = TravauxDuDocument(v2);
    ASSERT_EQ(copie.size(), 2);
    // The copies recall the works of v1 instead of creating their own. Dropping "Pneus" from v2
    // below therefore leaves both works in place.
    EXPECT_TRUE(copie[0].Rappel && copie[1].Rappel);
    EXPECT_EQ(copie[0].IdTravail, l[0].IdTravail);

    Enregistrer(v2, {copie[1]});
    EXPECT_EQ(NbTravaux(), 2);
    // Removing the noted line of v1 keeps the work v2 still recalls; the other goes.
    Enregistrer(v1, {});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {l[0].IdTravail}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {l[1].IdTravail}), 1);

    // For a copy into another document the line id goes back to 0, so that it is inserted as a new
    // line, and the flag makes it a recall.
    const QVector<TxTravailDePiece> pourCopie = TravauxPourCopie(l);
    EXPECT_TRUE(pourCopie[0].Rappel);
    EXPECT_EQ(pourCopie[0].Id, 0);
}

TEST_F(TravauxDocuments, EditionsSeulementTantQueAFaire)
{
    const qint64 doc = Document(J(2025, 3, 1));
    QVector<TxTravailDePiece> l = Enregistrer(doc, {Note(QStringLiteral("Pneus"))});
    // Even as a recall, the line passes its new label on to the work, as long as that work is
    // still to do.
    l[0].Rappel = true;
    l[0].Libelle = QStringLiteral("Pneus arrière");
    l = Enregistrer(doc, l);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIBELLE FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {l[0].IdTravail}),
              QStringLiteral("Pneus arrière"));
    // Closes the work behind the document's back. From then on the new label stays on the line:
    // the document reads "Pneus hiver", the work keeps "Pneus arrière".
    Ecrire(QStringLiteral("UPDATE TRAVAUX_A_PREVOIR SET ETAT = 'F' WHERE ID_TRAVAIL = ?"), {l[0].IdTravail});
    l[0].Libelle = QStringLiteral("Pneus hiver");
    l = Enregistrer(doc, l);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIBELLE FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {l[0].IdTravail}),
              QStringLiteral("Pneus arrière"));
    EXPECT_EQ(TravauxDuDocument(doc)[0].Libelle, QStringLiteral("Pneus hiver"));
    // The only line is now a recall of a finished work, so deleting the document calls for no
    // notice.
    EXPECT_TRUE(AvisSuppressionTravaux(doc).isEmpty());
}

TEST_F(TravauxDocuments, ControlesEtVehiculesTouches)
{
    const qint64 doc = Document(DateHeure());
    // Values outside the limits are brought back, not refused: 130 characters become 120, urgency
    // 7 becomes 3 and urgency 0 becomes 1.
    TxTravailDePiece longue = Note(QString(130, u'x'));
    longue.Urgence = 7;
    TxTravailDePiece basse = Note(QStringLiteral("Essuie-glace"));
    basse.Urgence = 0;
    TxTravailDePiece etranger = Note(QStringLiteral("Autre"));
    // This vehicle exists but is not on the document, so its line is dropped without a message:
    // three lines go in, two come out.
    etranger.IdVehicule = Stocker(QStringLiteral("ZZ-999-ZZ"));
    // Set far back so that the year alone shows whether saving the document also marked the
    // vehicle as changed.
    Ecrire(QStringLiteral("UPDATE VEHICULES SET MODIFIE_LE = '2020-01-01 00:00:00' WHERE ID_VEHICULE = ?"), {FVehicule});
    const QVector<TxTravailDePiece> l = Enregistrer(doc, {longue, basse, etranger}, DateHeure());
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Libelle.size(), 120);
    EXPECT_EQ(l[0].Urgence, 3);
    EXPECT_EQ(l[1].Urgence, 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CHAR_LENGTH(LIBELLE) FROM PIECES_VENTE_TRAVAUX WHERE ID_PIECE_TRAVAIL = ?"),
                     {l[0].Id}),
              QStringLiteral("120"));
    EXPECT_GT(Compte(QStringLiteral("SELECT EXTRACT(YEAR FROM MODIFIE_LE) FROM VEHICULES WHERE ID_VEHICULE = ?"),
                     {FVehicule}),
              2020);
    // With no date on the document, the work is noted on the current day.
    EXPECT_EQ(TxVehicules::TravauxDuVehicule(FVehicule)[0].NoteLe, DateHeure::Aujourdhui());

    QVector<TxTravailDePiece> vide{Note(QStringLiteral("   "))};
    EXPECT_EQ(Refus([&] { ControlerTravauxDocument(vide, FVehicules); }),
              QStringLiteral("Un travail à prévoir du document n'a pas de texte."));
    QVector<TxTravailDePiece> hors{Note(QStringLiteral("x"))};
    EXPECT_EQ(Refus([&] {
                  QVector<TxTravailDePiece> copie = hors;
                  // A transaction that has already ended does not count: the write below runs
                  // outside any and must be refused.
                  Connexion().DansTransaction([] {});
                  EnregistrerTravauxDocument(doc, DateHeure(), copie, {});
              }),
              QStringLiteral("Les travaux à prévoir du document s'écrivent dans la transaction qui l'enregistre."));
}

TEST_F(TravauxDocuments, PropositionsFusionEtTexteImprime)
{
    const qint64 doc = Document(J(2025, 3, 1));
    QVector<TxTravailDePiece> l = Enregistrer(doc, {Note(QStringLiteral("Pneus"))});
    // On an empty list value(0) gives a default work instead of failing, and Vider resets it in
    // either case.
    TxTravailVehicule w = TxVehicules::Nouveau().Travaux.value(0);
    w.Vider();
    w.Libelle = QStringLiteral("Rotule");
    w.NoteLe = J(2025, 1, 1);
    // Read again so that the list already holds "Pneus" from the document; "Rotule" is added to it
    // and does not replace it.
    TxVehicule v = TxVehicules::Lire(FVehicule);
    v.Travaux.push_back(w);
    TxVehicules::Enregistrer(v);
    // "Pneus" is left out because a line of the document already carries it. The last argument
    // leaves out further works by id, which empties the list in the second call.
    const QVector<TxTravailVehicule> p = TravauxAProposer(FVehicule, l, {});
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].Libelle, QStringLiteral("Rotule"));
    EXPECT_TRUE(TravauxAProposer(FVehicule, l, {p[0].Id}).isEmpty());
    EXPECT_EQ(VehiculeDuTravail(p[0].Id), FVehicule);
    EXPECT_EQ(VehiculeDuTravail(0), 0);

    QVector<TxTravailDePiece> cible{Note(QStringLiteral("ROTULE"))};
    TxTravailDePiece autre = Note(QStringLiteral("rotule"));
    // Labels are compared without regard to case, so "rotule" is taken as already present. "Pneus"
    // is added as a recall of its existing work: one line plus two candidates gives two.
    FusionnerTravaux(cible, {autre, l[0]});
    ASSERT_EQ(cible.size(), 2);
    EXPECT_TRUE(cible[1].Rappel);
    EXPECT_EQ(cible[1].IdTravail, l[0].IdTravail);

    // Urgency 3 prints as "urgent" and 1 as "à surveiller". Date and mileage are joined by "ou"
    // when both are set, and thousands are split by a no-break space.
    TxTravailDePiece t = Note(QStringLiteral("Pneus"));
    t.Urgence = 3;
    t.AvantLe = J(2025, 6, 1);
    t.AvantKm = 90000;
    EXPECT_EQ(t.TexteImprime(), QStringLiteral("Pneus (urgent), avant le 01/06/2025 ou 90\u00A0000 km"));
    TxTravailDePiece u = Note(QStringLiteral("Freins"));
    u.Urgence = 1;
    u.AvantKm = 5000;
    EXPECT_EQ(u.TexteImprime(), QStringLiteral("Freins (à surveiller), avant 5\u00A0000 km"));
    // The second vehicle has no work of its own, so it gets no line in the text. With two vehicles
    // each work starts with a dash and its plate; the single work of a single vehicle prints bare.
    // Lines are joined by CR LF, with none after the last.
    TxVehiculeDePiece passage;
    passage.Immatriculation = QStringLiteral("BB-222-BB");
    EXPECT_EQ(TexteTravauxImprime({t, u}, {FVehicules[0], passage}),
              QStringLiteral("- AA-111-AA : Pneus (urgent), avant le 01/06/2025 ou 90\u00A0000 km\r\n"
                             "- AA-111-AA : Freins (à surveiller), avant 5\u00A0000 km"));
    EXPECT_EQ(TexteTravauxImprime({u}, FVehicules), QStringLiteral("Freins (à surveiller), avant 5\u00A0000 km"));

    // Goes from line to work and back: label and urgency survive, and the work starts in the state
    // "A", still to do.
    TxTravailDePiece pris;
    pris.Prendre(t.EnTravail(J(2025, 3, 1)));
    EXPECT_EQ(pris.Libelle, QStringLiteral("Pneus"));
    EXPECT_EQ(pris.Urgence, 3);
    EXPECT_EQ(t.EnTravail(J(2025, 3, 1)).Etat, QStringLiteral("A"));
}

TEST_F(TravauxDocuments, TravailSupprimeDeLaFicheLaisseLaLigne)
{
    const qint64 doc = Document(J(2025, 3, 1));
    const QVector<TxTravailDePiece> l = Enregistrer(doc, {Note(QStringLiteral("Pneus"))});
    Ecrire(QStringLiteral("DELETE FROM TRAVAUX_A_PREVOIR WHERE ID_TRAVAIL = ?"), {l[0].IdTravail});
    const QVector<TxTravailDePiece> relues = TravauxDuDocument(doc);
    ASSERT_EQ(relues.size(), 1);
    // Deleting the work clears the link but keeps the line and its text on the document. A work id
    // of 0 on a line that already has its own id thus means that its work is gone, not that one
    // has to be created.
    EXPECT_EQ(relues[0].IdTravail, 0);
    // Saved again: no new work is made for the line.
    Enregistrer(doc, relues);
    EXPECT_EQ(NbTravaux(), 0);
    // Deleting the document takes its lines with it.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {doc});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_TRAVAUX")), 0);
}

} // namespace
