/*
 * Records accounting transfers in a test base and checks what each one leaves behind: its history
 * row, its files, its element rows and the validation of what it sent. A test usually creates
 * documents and payments, calls Preparer, then hands the result to Transferer with the ticked
 * journals. The element rows decide what has already left, so a later preparation skips it and a
 * second transfer of the same element is refused. Other tests cover failures and rollbacks, the
 * ECR format, the upgrade of older element tables and two workstations competing for one period.
 */
#include "core/Journal.h"
#include "screens/24-banking/data/FichiersTransfert.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/core/PosteDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include "platform/fb/Firebird.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// The -1 given as default cannot be mistaken for a count. The function also runs INSERT ...
// RETURNING, where the value read back is the new id.
qint64 Nb(const QString& sql, const QVariantList& v = {}) { return Connexion().ScalaireInt64(sql, v, -1); }

QString Texte(const QString& sql, const QVariantList& v = {}) { return Connexion().ScalaireChaine(sql, v, QString()); }

// Sales and purchases may sit in different tables, so the table is found from the id. Its name is
// joined into the text because SQL takes parameters for values only.
bool Validee(qint64 idPiece)
{
    return Nb(QStringLiteral("SELECT COUNT(*) FROM ") + TxPiecesVente::TableDeId(idPiece)
                  + QStringLiteral(" WHERE ID_PIECE = ? AND VALIDEE_LE IS NOT NULL"),
              {Id64(idPiece)})
           == 1;
}

class TransfertsCompta : public TestCompta {
protected:
    // A sale, a purchase, a customer transfer and a supplier payment of January.
    void Periode()
    {
        // With tax, the sale comes to 120 and the purchase, 50 at 20 %, to 60. With payments of
        // 250 and 80, the four debits make the 510 checked later.
        FVente = Document(TxPieceTest());
        TxPieceTest achat;
        achat.Type = QStringLiteral("FACFOU");
        achat.Lignes = {{"607000", "50", "T20"}};
        FAchat = Document(achat);
        FReglement = Reglement("250", QStringLiteral("30"));
        FReglementFou = ReglementFournisseur("80");
    }
    qint64 FVente = 0;
    qint64 FAchat = 0;
    qint64 FReglement = 0;
    qint64 FReglementFou = 0;
};

TEST_F(TransfertsCompta, EnregistreUneFoisAvecSesFichiers)
{
    const int32_t marie = int32_t(Nb(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('MARIE', 'Marie Curie') "
                                                    "RETURNING ID_UTILISATEUR")));
    // The transfer takes its user and workstation from the session, so both are set before it and
    // read back from the history.
    PoserContexteSession(marie, QStringLiteral("POSTE-7"));
    Periode();
    const TxPreparationTransfert p = Preparer();
    ASSERT_TRUE(p.PeutPartir()) << p.Erreurs.join(u'\n').toStdString();
    EXPECT_EQ(p.NbAValider, 4);
    // The ticks are loose: "ve" matches VE, and ZZ, which has no entries, is ignored as long as
    // another ticked journal has some.
    const qint64 id = TxTransfertsCompta::Transferer(p, {QStringLiteral("ve"), QStringLiteral("AC"), QStringLiteral("BQ"),
                                                         QStringLiteral("ZZ")});
    ASSERT_GT(id, 0);

    const QVector<TxTransfertFait> h = TxTransfertsCompta::Historique();
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0].Id, id);
    EXPECT_EQ(h[0].Du, J(2025, 1, 1));
    EXPECT_EQ(h[0].Au, J(2025, 1, 31));
    // The order is that of the preparation and not that of the ticks, which were VE, AC, BQ.
    EXPECT_EQ(h[0].Journaux, u"VE, BQ, AC");
    EXPECT_EQ(h[0].NbEcritures, 4);
    EXPECT_EQ(h[0].Utilisateur, u"Marie Curie");
    EXPECT_EQ(h[0].Poste, u"POSTE-7");
    EXPECT_FALSE(h[0].CreeLe.EstVide());
    EXPECT_FALSE(h[0].Reprise);

    // One file per journal, the writer's bytes; the totals are the files'.
    // January closed with the transfer: its closures file leaves last.
    const QVector<TxFichierTransfert> tous = TxTransfertsCompta::Fichiers(id);
    ASSERT_EQ(tous.size(), 4);
    EXPECT_GT(tous.last().IdCloture, 0);
    // Drops the closures file, which belongs to no journal and would upset the comparison and the
    // sums below.
    const QVector<TxFichierTransfert> f = tous.mid(0, 3);
    Monnaie debit;
    int32_t nb = 0;
    for (const TxFichierTransfert& x : f) {
        SCOPED_TRACE(x.Journal.toStdString());
        // Rebuilds each journal's share from the preparation and writes it again: the stored bytes
        // must be what the writer gives for the same entries and the same date, 10 February 2025.
        QVector<TxEcriture> ecritures;
        for (const TxEcriture& e : p.Ecritures)
            if (e.Journal == x.Journal)
                ecritures << e;
        EXPECT_EQ(x.Contenu, EcrireFichierFec(ecritures, J(2025, 2, 10)));
        EXPECT_EQ(x.NomFichier, NomFichierFec(x.Journal, J(2025, 1, 1), J(2025, 1, 31)));
        EXPECT_EQ(x.NbEcritures, ecritures.size());
        VerifierFec(x.Contenu);
        debit += x.TotalDebit;
        nb += x.NbEcritures;
    }
    EXPECT_EQ(f[0].Journal, u"VE");
    EXPECT_EQ(f[0].Libelle, u"Ventes");
    EXPECT_EQ(f[1].Journal, u"BQ");
    EXPECT_EQ(f[1].NbEcritures, 2);
    // The customer's 250 and the supplier's 80 pass through the same bank journal.
    EXPECT_EQ(f[1].TotalDebit, M("330"));
    EXPECT_EQ(nb, h[0].NbEcritures);
    // History, files and the amounts entered must agree, so a journal lost or counted twice shows
    // in one of these sums.
    EXPECT_EQ(debit, h[0].TotalDebit);
    EXPECT_EQ(debit, M("120") + M("60") + M("250") + M("80"));

    // Every element once, in its journal; the provisional ones validated.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE ID_TRANSFERT = ?"), {Id64(id)}), 4);
    EXPECT_EQ(Texte(QStringLiteral("SELECT JOURNAL FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'REG_FOU' AND ID_ELEMENT = ?"),
                    {Id64(FReglementFou)}),
              u"BQ");
    EXPECT_TRUE(Validee(FVente));
    EXPECT_TRUE(Validee(FAchat));
    EXPECT_EQ(Texte(QStringLiteral("SELECT GESTE_VALIDATION FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ? AND VALIDE_LE IS NOT NULL"),
                    {Id64(FReglement)}),
              u"COMPTABILITE");
    // Supplier payments keep their validation in columns of their own, FIGE_LE and GESTE_FIGE, but
    // the recorded gesture is the same.
    EXPECT_EQ(Texte(QStringLiteral("SELECT GESTE_FIGE FROM REGLEMENTS_FOURNISSEURS WHERE ID_REGLEMENT = ? AND FIGE_LE IS NOT NULL"),
                    {Id64(FReglementFou)}),
              u"COMPTABILITE");
    // The four elements are now recorded as sent, so an ordinary preparation of the same month
    // finds nothing.
    EXPECT_TRUE(Preparer().Ecritures.isEmpty());
    EXPECT_EQ(TxTransfertsCompta::DernierTransfert().Id, id);
    // The day after the end of the last transfer, 31 January.
    EXPECT_EQ(TxTransfertsCompta::DebutPropose(), J(2025, 2, 1));

    // Taken again: files only, no element row, nothing validated again.
    const TxPreparationTransfert r = Preparer(J(2025, 1, 1), J(2025, 1, 31), true);
    // The third argument of Preparer brings back what has already left. All four count as sent and
    // none is left to validate.
    EXPECT_EQ(r.NbDejaParties, 4);
    EXPECT_EQ(r.NbAValider, 0);
    const qint64 id2 = TxTransfertsCompta::Transferer(r, {QStringLiteral("VE")});
    EXPECT_GT(id2, id);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS")), 4);
    const QVector<TxFichierTransfert> f2 = TxTransfertsCompta::Fichiers(id2);
    ASSERT_EQ(f2.size(), 2);
    EXPECT_GT(f2.last().IdCloture, 0);
    EXPECT_EQ(f2[0].Contenu.size(), f[0].Contenu.size());
    EXPECT_TRUE(TxTransfertsCompta::Historique().value(0).Reprise);
    // A repeat does not become the last transfer, otherwise sending an old month again would move
    // the proposed start back.
    EXPECT_EQ(TxTransfertsCompta::DernierTransfert().Id, id);
    // The session outlives this test, so the user and workstation are taken off again.
    PoserContexteSession(0, {});
}

TEST_F(TransfertsCompta, RefusSansRienEnregistrer)
{
    TxPreparationTransfert p;
    EXPECT_EQ(Refus([&] { TxTransfertsCompta::Transferer(p, {QStringLiteral("VE")}); }), u"Rien à transférer sur cette période.");
    // One blank entry gets past the "nothing to send" refusal, so the next call reaches the error
    // list.
    p.Ecritures.resize(1);
    for (int i = 1; i <= 15; ++i)
        p.Erreurs << QStringLiteral("Erreur %1.").arg(i);
    QString attendu = QStringLiteral("Le transfert ne part pas :");
    // Fifteen errors were given and the message stops at the twelfth, which keeps the dialog
    // readable.
    for (int i = 1; i <= 12; ++i)
        attendu += QStringLiteral("\r\n- Erreur %1.").arg(i);
    EXPECT_EQ(Refus([&] { TxTransfertsCompta::Transferer(p, {QStringLiteral("VE")}); }), attendu);

    Periode();
    const TxPreparationTransfert q = Preparer();
    // No tick at all and a tick on a journal without entries come to the same thing: nothing would
    // be written.
    for (const QStringList& coches : {QStringList{}, QStringList{QStringLiteral("ZZ")}})
        EXPECT_EQ(Refus([&] { TxTransfertsCompta::Transferer(q, coches); }), u"Cochez au moins un journal qui a des écritures.");
    // None of the four refusals may leave a transfer row behind.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")), 0);
}

TEST_F(TransfertsCompta, EchecAnnuleToutValidationsComprises)
{
    Periode();
    // Prepared before the other transfer appears, so p still holds the purchase. This is the
    // situation of a user who leaves the preparation open while someone else sends.
    const TxPreparationTransfert p = Preparer();
    // Sent meanwhile by another transfer, committed.
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX) VALUES ('2025-01-01', '2025-01-31', 'AC')"));
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) "
                          "SELECT 'ACHAT', ?, MAX(ID_TRANSFERT), 'AC' FROM TRANSFERTS_COMPTA"),
           {Id64(FAchat)});
    EXPECT_EQ(Refus([&] { TxTransfertsCompta::Transferer(p, {QStringLiteral("VE"), QStringLiteral("BQ"), QStringLiteral("AC")}); }),
              Numero(FAchat) + QStringLiteral(" vient de partir en comptabilité par un autre transfert : relancez la préparation."));
    // The one transfer and the one element left are those of the other transfer. The sale and the
    // payments, which had no conflict, must come back unvalidated too: a transfer is recorded
    // whole or not at all.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")), 1);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_FICHIERS")), 0);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS")), 1);
    EXPECT_FALSE(Validee(FVente));
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE VALIDE_LE IS NOT NULL")), 0);

    // Inside the caller's transaction: one commit, the caller's.
    const TxPreparationTransfert q = Preparer();
    bool abandon = false;
    try {
        Connexion().DansTransaction([&] {
            TxTransfertsCompta::Transferer(q, {QStringLiteral("VE"), QStringLiteral("BQ")});
            // Thrown after Transferer has returned normally. If it committed by itself, its
            // transfer and the sale's validation would survive this rollback.
            throw std::runtime_error("abandon");
        });
    } catch (const std::runtime_error&) {
        abandon = true;
    }
    EXPECT_TRUE(abandon);
    // Still the other transfer's row alone.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")), 1);
    EXPECT_FALSE(Validee(FVente));
}

TEST_F(TransfertsCompta, DebutProposeEtMarqueDeReprise)
{
    EXPECT_EQ(TxTransfertsCompta::DebutPropose(), J(2025, 2, 1));
    // An id of 0 tells that no transfer has been recorded yet, and a start date is proposed all
    // the same.
    EXPECT_EQ(TxTransfertsCompta::DernierTransfert().Id, 0);
    // The take-over marker of the migration keeps the workstation it gives.
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, POSTE) VALUES ('2000-01-01', '2025-03-31', "
                          "'Reprise de l''ancien logiciel', 'REPRISE')"));
    const TxTransfertFait t = TxTransfertsCompta::DernierTransfert();
    EXPECT_EQ(t.Poste, u"REPRISE");
    EXPECT_EQ(t.NbEcritures, 0);
    EXPECT_FALSE(t.CreeLe.EstVide());
    // The marker has no files and no entries, yet it counts as the last transfer: its end of 31
    // March moves the proposed start to 1 April.
    EXPECT_EQ(TxTransfertsCompta::DebutPropose(), J(2025, 4, 1));
    EXPECT_TRUE(TxTransfertsCompta::Fichiers(t.Id).isEmpty());
}

TEST_F(TransfertsCompta, FichiersEcr)
{
    Options([](TxOptionsComptables& o) { o.FormatFichiers = QStringLiteral("ECR"); });
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = '411100' WHERE ID_TIERS = ?"), {FClient});
    const qint64 vente = Document(TxPieceTest());
    const TxPreparationTransfert p = Preparer();
    ASSERT_TRUE(p.PeutPartir()) << p.Erreurs.join(u'\n').toStdString();
    const qint64 id = TxTransfertsCompta::Transferer(p, {QStringLiteral("VE")});
    const QVector<TxFichierTransfert> f = TxTransfertsCompta::Fichiers(id);
    // The journal, then the closures file that goes with every transfer, before any closure too.
    ASSERT_EQ(f.size(), 2);
    EXPECT_TRUE(f[1].Tetes);
    EXPECT_EQ(f[1].IdCloture, 0);
    // One file per journal, named after it. This is why the ECR format puts limits on journal
    // names.
    EXPECT_EQ(f[0].NomFichier, u"ECRVE.DAT");
    EXPECT_EQ(f[0].Contenu, EcrireFichierEcr(p.Ecritures, NomDossierBase()));
    // Three fixed records of 1284 bytes for the single sale. The offsets read below are all under
    // 1284 and so fall in the first record, the customer's line.
    ASSERT_EQ(f[0].Contenu.size(), 3 * 1284);
    // The account field is 9 characters wide, and 411100 is filled up with zeros to 411100000.
    EXPECT_EQ(f[0].Contenu.mid(8, 9), "411100000");
    EXPECT_EQ(f[0].Contenu.mid(982, 60).trimmed(), QFileInfo(FBase->Chemin()).completeBaseName().toUpper().toLatin1());
    // The record carries the id of the sale, which leads from a line in the accounts back to its
    // document.
    EXPECT_EQ(f[0].Contenu.mid(1102, 30).trimmed(), QByteArray::number(vente));
}

// A dossier of before: its elements under a plain index, with a repeat. The
// upgrade keeps the first row of each element and makes the key unique.
TEST_F(TransfertsCompta, MiseANiveauDesElementsRepetes)
{
    // Dropped and created in two transactions: Firebird carries out the drop at commit, and the
    // name is free only from then on.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP INDEX IX_TRANSFERTS_COMPTA_ELEM_NAT")); });
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("CREATE INDEX IX_TRANSFERTS_COMPTA_ELEM_NAT ON TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT)"));
    });
    // The key is the nature together with the id: the two sales numbered 7 are a repeat, while
    // deposit 7 is another element and must survive.
    for (const char* valeurs : {"'VENTE', 7, 'PREMIER'", "'VENTE', 7, 'SECOND'", "'REMISE', 7, 'SEUL'"})
        Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, JOURNAL) VALUES (%1)").arg(QLatin1String(valeurs)));

    // Runs the real upgrade script from the source tree, found through ZOV_RACINE, so that the
    // test follows the script as it changes.
    QFile f(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/db/2403-transferts-compta.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    fb::ExecuterScript(Connexion().Attachement(), fb::DecouperScript(QString::fromUtf8(f.readAll())));

    EXPECT_EQ(Texte(QStringLiteral("SELECT LIST(TRIM(JOURNAL), ',') FROM (SELECT JOURNAL FROM TRANSFERTS_COMPTA_ELEMENTS ORDER BY JOURNAL)")),
              u"PREMIER,SEUL");
    // Removing the repeat is half of the work; the index must also come back as unique, or new
    // repeats could get in.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_TRANSFERTS_COMPTA_ELEM_NAT' "
                                "AND RDB$UNIQUE_FLAG = 1")),
              1);
}

// Two workstations record the same period: the second one fails while the
// first still holds its transaction, and after it committed.
class TransfertsComptaPostes : public TestComptaModes {};

TEST_P(TransfertsComptaPostes, DeuxPostesSurLaMemePeriode)
{
    const qint64 vente = Document(TxPieceTest());
    const TxPreparationTransfert p = Preparer();
    const QString ecrire = QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX) VALUES ('2025-01-01', '2025-01-31', 'VE')");
    // Reads the transfer's id with MAX, so it must run after the first statement and in the same
    // transaction, where the row not yet committed is visible.
    const QString element = QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) "
                                           "SELECT 'VENTE', %1, MAX(ID_TRANSFERT), 'VE' FROM TRANSFERTS_COMPTA")
                                .arg(vente);
    std::unique_ptr<TxConnexion> autre;
    std::unique_ptr<PosteDeTest> poste;
    int n = 0;
    // In server mode the other workstation is a PosteDeTest opened on the same base; in the other
    // modes a second connection plays the part. Either way both inserts stay uncommitted, so the
    // key is taken while its row is still invisible to this side.
    if (Mode() == ModeBase::Serveur) {
        poste = std::make_unique<PosteDeTest>(FBase->Chemin());
        ASSERT_TRUE(poste->Demarre());
        n = poste->Ouvrir();
        ASSERT_TRUE(poste->Garder(n, ecrire).startsWith(u"OK"));
        ASSERT_TRUE(poste->Garder(n, element).startsWith(u"OK"));
    } else {
        autre = AutrePoste();
        autre->Executer(ecrire);
        autre->Executer(element);
    }
    const QString attendu =
        Numero(vente) + QStringLiteral(" vient de partir en comptabilité par un autre transfert : relancez la préparation.");
    EXPECT_EQ(Refus([&] { TxTransfertsCompta::Transferer(p, {QStringLiteral("VE")}); }), attendu);
    // Zero and not one: the other side's row is uncommitted and cannot be seen from here, and
    // whatever this attempt wrote has been undone.
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")), 0);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_FICHIERS")), 0);
    EXPECT_FALSE(Validee(vente));

    // Commits the other side. For the second connection, an empty DansTransaction is enough to
    // commit the two statements left pending.
    if (poste)
        EXPECT_TRUE(poste->Valider(n).startsWith(u"OK"));
    else
        autre->DansTransaction([] {});
    // The same preparation is tried again and gets the same message, although the obstacle is now
    // a committed row and no longer an open transaction.
    EXPECT_EQ(Refus([&] { TxTransfertsCompta::Transferer(p, {QStringLiteral("VE")}); }), attendu);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")), 1);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'VENTE' AND ID_ELEMENT = ?"), {Id64(vente)}), 1);
    EXPECT_TRUE(Preparer().Ecritures.isEmpty());
    // Two elements of one key never stand, whoever writes them.
    bool refuse = false;
    // A direct insert, without going through Transferer: the unique index itself has to refuse it,
    // so the rule does not rest on the application's own checks.
    try {
        Ecrire(element);
    } catch (const std::exception&) {
        refuse = true;
    }
    EXPECT_TRUE(refuse);
    EXPECT_EQ(Nb(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS")), 1);
}

// A TEST_P runs only once its suite is instantiated; without this line the test above would not
// run in any mode.
ZOV_INSTANCIER_MODES(TransfertsComptaPostes);

} // namespace
