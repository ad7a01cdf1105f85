/*
 * Checks the accounting entries prepared from payments and cheque deposits: which account and
 * journal they use, on which side, and under which options. The tests create payments with
 * Reglement or ReglementFournisseur, adjust them by SQL where needed, run Preparer and find the
 * entry by the number read back from the database. Options and Libelles change settings that the
 * next Preparer call takes into account, so a preparation made earlier has to be run again. Items
 * recorded in TRANSFERTS_COMPTA_ELEMENTS count as already sent.
 */
#include "data/payments/Remises.h"
#include "screens/24-banking/data/EcrituresTresorerie.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Adds a ready-made cheque deposit to the accounting fixture. The members stay at zero or empty
// until DeuxChequesRemis has run, so a test must call it before using them.
class EcrituresTresorerie : public TestCompta {
protected:
    // Two cheques of two customers, deposited on 25 January.
    void DeuxChequesRemis()
    {
        FMartin = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin"), QStringLiteral("411MARTIN"));
        FCheque1 = Reglement("70", QStringLiteral("20"));
        // The zeros stand for no particular bank and no cancelled payment; they are there to reach
        // the last argument, the customer.
        FCheque2 = Reglement("30.50", QStringLiteral("20"), 0, J(2025, 1, 21), QStringLiteral("ENCAISSEMENT"), 0, FMartin);
        // The cheques must exist first, as the deposit is built from their ids.
        FRemise = TxRemises::Creer(J(2025, 1, 25), FBanque, {FCheque1, FCheque2}, {});
        // Entries carry numbers rather than ids, so the deposit's number is read back to find its
        // entry and messages.
        FNumeroRemise = Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {Id64(FRemise)}, {});
    }
    static QString NumeroReglement(qint64 id)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)}, {});
    }
    int32_t FMartin = 0;
    qint64 FCheque1 = 0;
    qint64 FCheque2 = 0;
    qint64 FRemise = 0;
    QString FNumeroRemise;
};

// With PAR_REMISE the cheques get no entry of their own: the deposit debits the bank once and
// credits each customer, 70 + 30.50 = 100.50.
TEST_F(EcrituresTresorerie, ChequesALaRemise)
{
    Options([](TxOptionsComptables& o) { o.Cheques = QStringLiteral("PAR_REMISE"); });
    DeuxChequesRemis();
    const TxPreparationTransfert p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    ASSERT_EQ(p.Ecritures.size(), 1);
    const TxEcriture& e = p.Ecritures[0];
    EXPECT_EQ(e.Numero, FNumeroRemise);
    EXPECT_EQ(e.Journal, u"BQ");
    EXPECT_EQ(e.TypePiece, u"REMISE");
    EXPECT_EQ(Sens(e), (QStringList{"D 100.50 512000", "C 70.00 411DUPONT", "C 30.50 411MARTIN"}));
    // The single entry stands for three items, the deposit and its two cheques, so that all three
    // are recorded as sent with it. The cheques are the ones to validate, not the deposit.
    ASSERT_EQ(e.Elements.size(), 3);
    EXPECT_EQ(e.Elements[0].Nature, u"REMISE");
    EXPECT_FALSE(e.Elements[0].AValider);
    EXPECT_EQ(e.Elements[1].Nature, u"REG_CLIENT");
    EXPECT_TRUE(e.Elements[1].AValider);
    EXPECT_EQ(e.Libelle, QStringLiteral("Remise %1, 2 chèque(s)").arg(FNumeroRemise));

    // A cheque already sent on its own unbalances the deposit.
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('REG_CLIENT', ?)"), {Id64(FCheque2)});
    // The sent cheque drops out of the credits but the deposit still debits its full 100.50
    // against 70, hence 30.50 out of balance. The entry is reported, not silently corrected.
    const TxPreparationTransfert q = Preparer();
    EXPECT_EQ(q.Erreurs, QStringList{FNumeroRemise + QStringLiteral(" : l'écriture est déséquilibrée de 30,50.")});
    // Taking sent items back in restores the missing credit, and the deposit balances again.
    EXPECT_EQ(Preparer(J(2025, 1, 1), J(2025, 1, 31), true).Erreurs, QStringList());
}

// A payment goes to the account its means names (the factory cash: the
// cash account), else to its bank's; customers and suppliers alike.
TEST_F(EcrituresTresorerie, CompteDuMoyenDePaiement)
{
    struct Cas {
        const char* Moyen;
        const char* Norme;
        const char* Montant;
        const char* Nature;
        QStringList Sens;
    };
    // The sign of the amount picks the sides: the refund of -20 credits the cash account and
    // debits the customer. CB and VIR have no account of their own here and fall back on the
    // bank's 512000.
    const Cas cas[] = {
        {"ESP", "10", "50", "ENCAISSEMENT", {"D 50.00 53000000000", "C 50.00 411DUPONT"}},
        {"ESP", "10", "-20", "REMBOURSEMENT", {"C 20.00 53000000000", "D 20.00 411DUPONT"}},
        {"CB", "48", "30", "ENCAISSEMENT", {"D 30.00 512000", "C 30.00 411DUPONT"}},
        {"VIR", "30", "40", "ENCAISSEMENT", {"D 40.00 512000", "C 40.00 411DUPONT"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Moyen) + " " + c.Nature);
        const qint64 id = Reglement(c.Montant, QString::fromLatin1(c.Norme), 0, J(2025, 1, 20), QString::fromLatin1(c.Nature));
        // Reglement takes the payment code, not the company's own means, so the means is set
        // afterwards by SQL.
        Ecrire(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET MOYEN = ? WHERE ID_REGLEMENT = ?"), {QString::fromLatin1(c.Moyen), Id64(id)});
        const TxPreparationTransfert p = Preparer();
        EXPECT_EQ(p.Erreurs, QStringList());
        const TxEcriture& e = Ecriture(p, NumeroReglement(id));
        EXPECT_EQ(Sens(e), c.Sens);
        // The means changes the account but not the journal, which remains that of the bank even
        // for cash.
        EXPECT_EQ(e.Journal, u"BQ");
        // Empties the table so that each case, and the supplier payment after the loop, is
        // prepared alone.
        Ecrire(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS"));
    }

    const qint64 f = ReglementFournisseur("40");
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_FOURNISSEURS SET MOYEN = 'ESP' WHERE ID_REGLEMENT = ?"), {Id64(f)});
    const TxPreparationTransfert p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    ASSERT_EQ(p.Ecritures.size(), 1);
    // Mirror of a customer payment: the supplier is debited and the cash account credited.
    EXPECT_EQ(Sens(p.Ecritures[0]), (QStringList{"D 40.00 401PNEUS", "C 40.00 53000000000"}));
    EXPECT_EQ(p.Ecritures[0].Lignes[1].CompteLib, u"Espèces");
}

// Without any option set, cheques are booked twice: on receipt to 5112, then from 5112 to the bank
// at the deposit. The two receipts, 70 and 30.50, equal the 100.50 of the deposit, so 5112 returns
// to zero.
TEST_F(EcrituresTresorerie, ChequesEnDeuxTemps)
{
    DeuxChequesRemis();
    const TxPreparationTransfert p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    ASSERT_EQ(p.Ecritures.size(), 3);
    EXPECT_EQ(Sens(Ecriture(p, NumeroReglement(FCheque1))), (QStringList{"D 70.00 5112", "C 70.00 411DUPONT"}));
    EXPECT_EQ(Sens(Ecriture(p, NumeroReglement(FCheque2))), (QStringList{"D 30.50 5112", "C 30.50 411MARTIN"}));
    const TxEcriture& r = Ecriture(p, FNumeroRemise);
    EXPECT_EQ(Sens(r), (QStringList{"D 100.50 512000", "C 100.50 5112"}));
    // Here the deposit entry stands for itself alone, since each cheque is sent with its own
    // entry.
    EXPECT_EQ(r.Elements.size(), 1);
    EXPECT_EQ(r.Lignes[1].CompteLib, u"Chèques à encaisser");
}

TEST_F(EcrituresTresorerie, AnnulationDUnChequeRemis)
{
    DeuxChequesRemis();
    // Puts the dossier in the state that follows January's transfer. This must come before the
    // cancellation is created, or the cancellation would be marked as sent too.
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) SELECT 'REG_CLIENT', ID_REGLEMENT FROM "
                          "REGLEMENTS_CLIENTS"));
    Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('REMISE', ?)"), {Id64(FRemise)});
    // A bank with another account and journal, given to the cancellation to show that it has no
    // influence on the entry.
    const int32_t autre = Banque(QStringLiteral("CAISSE"), QStringLiteral("530000"), QStringLiteral("CA"));
    const qint64 annulation = Reglement("-70", QString(), autre, J(2025, 2, 3), QStringLiteral("ANNULATION"), FCheque1);
    // Both modes must agree: once deposited, the cheque's money has reached 512000, so the
    // cancellation takes it from there and not from 5112.
    for (const char* mode : {"DEUX_TEMPS", "PAR_REMISE"}) {
        SCOPED_TRACE(mode);
        Options([&](TxOptionsComptables& o) { o.Cheques = QString::fromLatin1(mode); });
        const TxPreparationTransfert p = Preparer(J(2025, 2, 1), J(2025, 2, 28));
        // Through the bank of the deposit, whatever the cancellation says.
        EXPECT_EQ(Sens(Ecriture(p, NumeroReglement(annulation))), (QStringList{"C 70.00 512000", "D 70.00 411DUPONT"}));
    }
}

TEST_F(EcrituresTresorerie, VirementEtEcart)
{
    const int32_t autre = Banque(QStringLiteral("CCP"), QStringLiteral("514000"), QStringLiteral(""));
    const qint64 virement = Reglement("250", QStringLiteral("30"), autre);
    // A payment difference has no bank movement: its counterpart is 658000 when positive and
    // 758000 when negative.
    const qint64 ecart = Reglement("0.40", QString(), 0, J(2025, 1, 22), QStringLiteral("ECART"));
    const qint64 ecartNegatif = Reglement("-0.30", QString(), 0, J(2025, 1, 23), QStringLiteral("ECART"));
    // Judged by its sign alone, -0.40 would go to 758000. A cancellation must instead reverse the
    // account used by the payment it cancels, so 658000 is credited and comes back to zero.
    const qint64 annule = Reglement("-0.40", QString(), 0, J(2025, 1, 24), QStringLiteral("ANNULATION"), ecart);
    const TxPreparationTransfert p = Preparer();
    EXPECT_EQ(p.Erreurs, QStringList());
    const TxEcriture& v = Ecriture(p, NumeroReglement(virement));
    EXPECT_EQ(Sens(v), (QStringList{"D 250.00 514000", "C 250.00 411DUPONT"}));
    // A bank without journal takes its code.
    EXPECT_EQ(v.Journal, u"CCP");
    EXPECT_EQ(v.JournalLib, u"Banque CCP");
    EXPECT_EQ(v.TypePiece, u"REGCLI");
    EXPECT_EQ(Sens(Ecriture(p, NumeroReglement(ecart))), (QStringList{"D 0.40 658000", "C 0.40 411DUPONT"}));
    EXPECT_EQ(Ecriture(p, NumeroReglement(ecart)).Lignes[0].Sorte, llEcart);
    EXPECT_EQ(Sens(Ecriture(p, NumeroReglement(ecartNegatif))), (QStringList{"C 0.30 758000", "D 0.30 411DUPONT"}));
    EXPECT_EQ(Sens(Ecriture(p, NumeroReglement(annule))), (QStringList{"C 0.40 658000", "D 0.40 411DUPONT"}));
    // No bank account is touched, but the entry still needs a journal and takes that of the
    // default bank.
    EXPECT_EQ(Ecriture(p, NumeroReglement(ecart)).Journal, u"BQ");
}

TEST_F(EcrituresTresorerie, SansBanqueActive)
{
    // Done before the payment is created, so that no active bank can be found for it.
    Ecrire(QStringLiteral("UPDATE BANQUES SET ACTIF = FALSE"));
    const qint64 id = Reglement("10", QStringLiteral("10"));
    const TxPreparationTransfert p = Preparer();
    const QString n = NumeroReglement(id);
    // Two messages for one cause: no bank means no journal, and also no account. The second has
    // nothing between its quotes because the missing bank has no name to give.
    EXPECT_EQ(p.Erreurs, (QStringList{n + QStringLiteral(" : aucune banque pour ce règlement (Administration ▸ Banques)."),
                                      n + QStringLiteral(" : pas de compte pour «  ».")}));
    EXPECT_EQ(Ecriture(p, n).Journal, QString());
    // The entry without journal is still counted, under an empty code, so it does not vanish from
    // the summary.
    ASSERT_EQ(p.Journaux.size(), 1);
    EXPECT_EQ(p.Journaux[0].Code, QString());

    // A bank without account, once active again.
    Ecrire(QStringLiteral("UPDATE BANQUES SET ACTIF = TRUE, COMPTE_COMPTABLE = NULL"));
    const TxPreparationTransfert q = Preparer();
    // Only the first message is compared. It names the bank, not the payment, since the account is
    // to be filled in there.
    EXPECT_EQ(q.Erreurs.value(0), QStringLiteral("La banque Banque BQ n'a pas de compte comptable (Administration ▸ Banques)."));
}

TEST_F(EcrituresTresorerie, ReglementsFournisseursSelonLOption)
{
    const qint64 id = ReglementFournisseur("80");
    Options([](TxOptionsComptables& o) { o.TransfererFournisseurs = false; });
    // Turned off, the option leaves the payment out without any message; the same payment appears
    // once it is turned on.
    EXPECT_TRUE(Preparer().Ecritures.isEmpty());
    Options([](TxOptionsComptables& o) { o.TransfererFournisseurs = true; });
    const TxPreparationTransfert p = Preparer();
    ASSERT_EQ(p.Ecritures.size(), 1);
    const TxEcriture& e = p.Ecritures[0];
    EXPECT_EQ(Sens(e), (QStringList{"D 80.00 401PNEUS", "C 80.00 512000"}));
    EXPECT_EQ(e.TypePiece, u"REGFOU");
    EXPECT_EQ(e.Elements.value(0).Nature, u"REG_FOU");
    EXPECT_EQ(e.Elements.value(0).Id, id);
    EXPECT_TRUE(e.Elements.value(0).AValider);
}

// A payment can cite an invoice only if all its allocations lead to the same one. The label does
// so when its template contains [Facture], and the bank line's reference when the file format is
// ECR.
TEST_F(EcrituresTresorerie, FactureDuReglementQuandLesLibellesLaCitent)
{
    TxPieceTest d;
    const qint64 f1 = Document(d);
    const qint64 f2 = Document(d);
    // Adds an instalment of 60 to the document, copying its customer and date, and returns the new
    // id. Two of them cover the 120 of an invoice.
    const auto echeance = [](qint64 piece, int numero) {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, "
                                                        "MONTANT) SELECT ID_PIECE, ?, ID_TIERS, DATE_PIECE, 60 FROM PIECES_VENTE "
                                                        "WHERE ID_PIECE = ? RETURNING ID_ECHEANCE"));
            q->LierPositions({numero, Id64(piece)});
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    };
    const qint64 e11 = echeance(f1, 1), e12 = echeance(f1, 2), e21 = echeance(f2, 1);
    const auto affecter = [](qint64 reglement, qint64 echeance, const char* montant) {
        Ecrire(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, ?)"),
               {Id64(reglement), Id64(echeance), QVariant::fromValue(M(montant))});
    };
    // One invoice over two of its due dates, then two invoices.
    const qint64 une = Reglement("90", QStringLiteral("30"));
    // Two allocations, but both on instalments of the first invoice: it can be cited.
    affecter(une, e11, "60");
    affecter(une, e12, "30");
    const qint64 deux = Reglement("90", QStringLiteral("30"));
    // 30 on the first invoice and 60 on the second: no single invoice to name.
    affecter(deux, e12, "30");
    affecter(deux, e21, "60");

    // Prepares again at each call, so it sees the settings changed between the checks. It returns
    // the label of the customer line (1) and the reference of the bank line (0).
    const auto lignes = [&](qint64 reglement) {
        const TxPreparationTransfert p = Preparer();
        const TxEcriture& e = Ecriture(p, NumeroReglement(reglement));
        return std::make_pair(e.Lignes.value(1).Libelle, e.Lignes.value(0).Reference);
    };
    const QString suffixe = QStringLiteral(" Dupont SA");
    // Neither cited nor ECR: nothing of the allocations is read.
    EXPECT_TRUE(lignes(une).first.endsWith(suffixe));
    Libelles([](TxLibellesEcritures& l) { l.Ajouts[lgTresorerie][llTiers] = QStringLiteral("fact. [Facture]"); });
    EXPECT_TRUE(lignes(une).first.endsWith(QStringLiteral(" fact. ") + Numero(f1))) << lignes(une).first.toStdString();
    // The placeholder becomes empty and the space before it is dropped, leaving just the fixed
    // text.
    EXPECT_TRUE(lignes(deux).first.endsWith(QStringLiteral(" fact.")));
    // Citing the invoice in the label does not fill the reference; that depends on the format.
    EXPECT_EQ(lignes(une).second, QString());
    // ECR: the bank line carries the invoice it settles.
    Options([](TxOptionsComptables& o) { o.FormatFichiers = QStringLiteral("ECR"); });
    EXPECT_EQ(lignes(une).second, Numero(f1));
    EXPECT_EQ(lignes(deux).second, QString());
}

// Several payment codes share one short code, for example 30, 31, 42, 58 for VIR. A code that is
// unknown or empty gives back the second argument unchanged.
TEST(EcrituresTresorerieRegles, CodeMoyen)
{
    struct Cas {
        const char* Moyen;
        const char* Attendu;
    };
    const Cas cas[] = {{"20", "CHQ"}, {"30", "VIR"}, {"31", "VIR"}, {"42", "VIR"}, {"58", "VIR"}, {"49", "PRLV"}, {"59", "PRLV"},
                       {"48", "CB"},  {"54", "CB"},  {"55", "CB"},  {"10", "ESP"}, {"97", "Traite"}, {"", "Traite"}};
    for (const Cas& c : cas)
        EXPECT_EQ(CodeMoyen(QString::fromLatin1(c.Moyen), QStringLiteral("Traite")), QString::fromLatin1(c.Attendu)) << c.Moyen;
}

} // namespace
