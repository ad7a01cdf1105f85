// Credit-transfer batches on a copy of the model: the instalments payable by
// transfer, the dates and amounts refused, one frozen payment per supplier,
// partial payments, the file checked against the EPC schema by xmllint,
// returned transfers and two workstations on one instalment.
#include "core/Connexion.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "screens/24-banking/data/Virements.h"

#include "tests/screens/24-banking/data/SepaDeTest.h"

#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// Two suppliers are ready for each test: FPieces has an IBAN typed untidily and no BIC, FPneus has
// both. The tests create invoices with FactureFou, pay them through TxVirements::Creer, then look
// at the frozen payments through Paiement, at what is still payable through Listee, and at the
// file through Valider. Expected dates and message ids rest on a clock standing at 10 March 2026,
// 09:30.
class Virements : public TestSepa {
protected:
    void SetUp() override
    {
        TestSepa::SetUp();
        // A skip raised in the base SetUp only leaves that function, so control comes back here.
        // Without this return the suppliers would be created on a fixture that isn't set up.
        if (IsSkipped())
            return;
        // Leading space, lower case, hyphen and blanks are deliberate parts of the case: the list
        // and the file must both give the tidy IbanFournisseur. The missing BIC decides whether
        // the file has a CdtrAgt element.
        FPieces = Fournisseur(QStringLiteral("F1"), QStringLiteral("Pièces Auto"), QStringLiteral(" de89-3704 0044 0532 0130 00"));
        FPneus = Fournisseur(QStringLiteral("F2"), QStringLiteral("Pneus & Cie"), IbanB, QStringLiteral("BNPAFRPP"));
    }

    // A supplier invoice dated 1 March 2026, returned as the id of its instalment. Passing {} for
    // the mode gives an invoice without payment terms, not the default VIR.
    qint64 FactureFou(int32_t tiers, const QString& numero, const char* montant, const QString& mode = QStringLiteral("VIR"))
    {
        return Facture(tiers, numero, montant, mode, J(2026, 3, 1), QStringLiteral("FACFOU"));
    }
    // Finds a payment of a batch by its reference, made of the batch number and a three-digit
    // rank, such as VF-000001-002 for the second one.
    static TxReglement Paiement(qint64 idLot, const QString& reference)
    {
        return TxReglementsFournisseurs::Lire(
            ValeurEntiere(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_FOURNISSEURS WHERE ID_VIREMENT = ? AND REFERENCE = ?"),
                   {Id64(idLot), reference}));
    }
    // The pointer leads into the vector passed in, so keep that vector alive while using it. On a
    // temporary list the result is good for a comparison with nullptr in the same expression and
    // no more. Returns nullptr when the instalment isn't listed.
    static const TxEcheanceAVirer* Listee(const QVector<TxEcheanceAVirer>& l, qint64 echeance)
    {
        for (const TxEcheanceAVirer& e : l)
            if (e.IdEcheance == echeance)
                return &e;
        return nullptr;
    }
    // Writes the file to a temporary directory, which is deleted on return, and expects exit code
    // 0 from xmllint. With --noout the document isn't echoed, so sortie is left for the messages
    // shown on failure, followed by the file itself.
    static void Valider(const QString& fichier)
    {
        QTemporaryDir dossier;
        QString sortie;
        EXPECT_EQ(Xmllint({QStringLiteral("--noout"), QStringLiteral("--schema"), SchemaPain001(),
                           EcrireFichier(dossier.path(), QStringLiteral("vir.xml"), fichier)},
                          sortie),
                  0)
            << sortie.toStdString() << fichier.toStdString();
    }

    int32_t FPieces = 0;
    int32_t FPneus = 0;
};

TEST_P(Virements, DatesEtMontantsRefusesSansRienEcrire)
{
    // Leaves 1234.50 to pay, the ceiling that the amounts below are measured against.
    const qint64 e = FactureFou(FPieces, QStringLiteral("FF-0001"), "1234.50");
    const int32_t sansBanque = Fournisseur(QStringLiteral("F3"), QStringLiteral("Sans Banque"), {});
    const qint64 s = FactureFou(sansBanque, QStringLiteral("FF-0002"), "10");
    const int32_t ibanFaux = Banque(QStringLiteral("IBAN"), QStringLiteral("FR7630001007941234567890186"), {}, {});
    // The IBAN is a good one here, so the BIC alone is at fault: it has nine characters, where a
    // BIC has eight or eleven.
    const int32_t bicFaux = Banque(QStringLiteral("BIC"), IbanCreancier, QStringLiteral("BNPAFRPPX"), {});
    // The thousands separator is a no-break space, hence the escape; an ordinary space would look
    // the same and fail the comparison.
    const QString trop = QStringLiteral("Sur FF-0001, on vire au plus ce qui reste (1\u00A0234,50), et plus que zéro.");
    struct Cas {
        DateHeure Date;
        int32_t Banque;
        QVector<TxChoixVirement> Choix;
        QString Message;
    };
    // The order of the checks is part of what is tested, as some rows have several faults and
    // expect one message. The first row has nothing chosen, a past date and no bank, and reports
    // the empty choice; the second reports the date before the bank. 1234.51 is one cent above
    // what is left and gets the same message as zero. In the last row the first instalment is
    // payable, yet the supplier without an IBAN makes the whole batch fail.
    const Cas cas[] = {
        {J(2026, 3, 9), 0, {}, QStringLiteral("Aucune échéance à virer.")},
        {J(2026, 3, 9), 0, {TxChoixVirement::De(e, M("10"))}, QStringLiteral("La date d'exécution est passée.")},
        {J(2026, 3, 10), 0, {TxChoixVirement::De(e, M("10"))}, QStringLiteral("Choisissez la banque qui paie.")},
        {J(2026, 3, 10), ibanFaux, {TxChoixVirement::De(e, M("10"))},
         QStringLiteral("L'IBAN de la banque Banque IBAN est absent ou faux (Administration ▸ Banques).")},
        {J(2026, 3, 10), bicFaux, {TxChoixVirement::De(e, M("10"))},
         QStringLiteral("Le BIC de la banque Banque BIC est faux (Administration ▸ Banques).")},
        {J(2026, 3, 10), FBanque, {TxChoixVirement::De(999999, M("10"))}, QStringLiteral("Cette échéance n'existe plus.")},
        {J(2026, 3, 10), FBanque, {TxChoixVirement::De(e, M("0"))}, trop},
        {J(2026, 3, 10), FBanque, {TxChoixVirement::De(e, M("1234.51"))}, trop},
        {J(2026, 3, 10), FBanque, {TxChoixVirement::De(e, M("10")), TxChoixVirement::De(s, M("10"))},
         QStringLiteral("Sans Banque : Pas d'IBAN sur la fiche du fournisseur (onglet Banque).")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Refus([&] { TxVirements::Creer(c.Date, c.Banque, c.Choix, {}); }), c.Message);
    // A refusal must leave no trace, the counter included: a number used up by a refused batch
    // would leave a gap in the sequence.
    EXPECT_EQ(Nb(QStringLiteral("LOTS_VIREMENT")), 0);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_FOURNISSEURS")), 0);
    EXPECT_EQ(ValeurCompteur("VIRFOU"), 0);

    // Today, and a weekend day, are accepted.
    EXPECT_GT(TxVirements::Creer(J(2026, 3, 10), FBanque, {TxChoixVirement::De(e, M("10"))}, {}), 0);
    // 14 March 2026 is a Saturday. The same instalment can be paid from again because two
    // transfers of 10 stay well under 1234.50.
    EXPECT_GT(TxVirements::Creer(J(2026, 3, 14), FBanque, {TxChoixVirement::De(e, M("10"))}, {}), 0);
}

// Follows one batch from the choices to the file. Four instalments of two suppliers become two
// payments, and the same amounts are then found in the batch, the payments, the allocations, the
// remaining instalments and the XML.
TEST_P(Virements, UnReglementFigeParFournisseur)
{
    const qint64 p1 = FactureFou(FPieces, QStringLiteral("FA-10"), "100");
    // A second instalment on the invoice FA-10 itself, so that one invoice is paid twice within a
    // single transfer.
    const qint64 p2 = AutreEcheance(p1, "50", true);
    const qint64 p3 = FactureFou(FPieces, QStringLiteral("FA-1"), "20");
    const qint64 n1 = FactureFou(FPneus, QStringLiteral("PN-1"), "300");
    // The supplier's own reference, once stripped of its blanks, is expected in the remittance
    // text in place of our number PN-1.
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT SET REFERENCE_FOURNISSEUR = '  F2/778  ' WHERE NUMERO = 'PN-1'"));
    const QString note = QString(2000, u'n');
    // The choices of the first supplier are split by the other one's, so grouping can't rely on
    // neighbours. Pièces Auto gets 30 + 50 + 20 = 100 and Pneus & Cie 300, which makes 2 transfers
    // for 400.
    const qint64 id = TxVirements::Creer(J(2026, 3, 11), FBanque,
                                         {TxChoixVirement::De(p1, M("30")), TxChoixVirement::De(n1, M("300")),
                                          TxChoixVirement::De(p2, M("50")), TxChoixVirement::De(p3, M("20"))},
                                         note);
    const TxLotVirement lot = TxVirements::LireLot(id);
    ASSERT_TRUE(lot.Existant);
    EXPECT_EQ(lot.Numero, u"VF-000001");
    EXPECT_EQ(lot.Nb, 2);
    EXPECT_EQ(lot.Montant, M("400"));
    EXPECT_EQ(lot.DateExecution, J(2026, 3, 11));
    // Made of the batch number and the moment of creation, down to the second.
    EXPECT_EQ(lot.IdMessage, u"ZOV-VF-000001-20260310093000");
    EXPECT_EQ(lot.Note, note);
    EXPECT_EQ(lot.LibelleBanque, u"Banque BQ");

    const TxReglement a = Paiement(id, QStringLiteral("VF-000001-001"));
    const TxReglement b = Paiement(id, QStringLiteral("VF-000001-002"));
    ASSERT_TRUE(a.Existant && b.Existant);
    EXPECT_EQ(a.IdTiers, FPieces);
    EXPECT_EQ(a.Montant, M("100"));
    EXPECT_EQ(a.Nature, u"DECAISSEMENT");
    // The payment carries the execution date, 11 March, and not the day the batch was created.
    EXPECT_EQ(a.DateReglement, J(2026, 3, 11));
    EXPECT_EQ(a.ModeReglement, u"VIR");
    EXPECT_EQ(a.IdBanque, FBanque);
    EXPECT_TRUE(a.EstValide());
    EXPECT_EQ(a.GesteValidation, u"VIREMENT");
    EXPECT_EQ(b.Montant, M("300"));
    // One allocation per instalment paid: three for this supplier and one for the other, hence
    // four in the table.
    EXPECT_EQ(TxReglementsFournisseurs::AffectationsDuReglement(a.Id).size(), 3);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_FOU_AFFECTATIONS")), 4);

    // The part paid leaves its rest listed.
    const QVector<TxEcheanceAVirer> l = TxVirements::EcheancesAVirer(J(2026, 12, 31));
    ASSERT_NE(Listee(l, p1), nullptr);
    // 100 less the 30 paid. The two instalments paid in full drop out of the list.
    EXPECT_EQ(Listee(l, p1)->Reste, M("70"));
    EXPECT_EQ(Listee(l, p2), nullptr);
    EXPECT_EQ(Listee(l, n1), nullptr);

    const QVector<TxVirementFait> faits = TxVirements::VirementsDuLot(id);
    ASSERT_EQ(faits.size(), 2);
    EXPECT_EQ(faits[0].NomTiers, u"Pièces Auto");
    EXPECT_EQ(faits[1].Reference, u"VF-000001-002");

    const QString fichier = TxVirements::Fichier(id);
    Valider(fichier);
    // doc owns the tree, and the nodes collected below are plain pointers into it, so it has to
    // stay in scope until the last check.
    const auto doc = Xml(fichier);
    const QList<TxNoeudXml*> blocs = Descendants(doc.get(), u"PmtInf");
    ASSERT_EQ(blocs.size(), 1);
    // The message id followed by the rank of the block. There is one block, which is why its
    // control sum equals the one in the group header.
    EXPECT_EQ(blocs[0]->Valeur({u"PmtInfId"}), u"ZOV-VF-000001-20260310093000-1");
    EXPECT_EQ(blocs[0]->Valeur({u"NbOfTxs"}), u"2");
    EXPECT_EQ(blocs[0]->Valeur({u"CtrlSum"}), u"400.00");
    EXPECT_EQ(Descendants(doc.get(), u"GrpHdr").first()->Valeur({u"CtrlSum"}), u"400.00");
    EXPECT_EQ(blocs[0]->Valeur({u"ReqdExctnDt", u"Dt"}), u"2026-03-11");
    EXPECT_EQ(blocs[0]->Valeur({u"Dbtr", u"Nm"}), u"Garage Riviere + Fils");
    EXPECT_EQ(blocs[0]->Valeur({u"DbtrAgt", u"FinInstnId", u"BICFI"}), u"BNPAFRPP");
    const QList<TxNoeudXml*> virements = Descendants(doc.get(), u"CdtTrfTxInf");
    ASSERT_EQ(virements.size(), 2);
    EXPECT_EQ(virements[0]->Valeur({u"PmtId", u"EndToEndId"}), u"VF-000001-001");
    // Without a BIC for the supplier the whole element is left out. The paying bank is treated
    // differently, as the next test shows.
    EXPECT_EQ(virements[0]->Enfant(u"CdtrAgt"), nullptr);
    EXPECT_EQ(virements[0]->Valeur({u"CdtrAcct", u"Id", u"IBAN"}), IbanFournisseur);
    // FA-10 is named once though two of its instalments are paid, and FA-1 is still there although
    // its text is contained in FA-10: repeats are judged on whole numbers, not on a search in the
    // text so far.
    EXPECT_EQ(virements[0]->Valeur({u"RmtInf", u"Ustrd"}), u"FA-10, FA-1");
    // Names lose their accents in the file, and the ampersand becomes a plus sign, as in Pneus +
    // Cie below. The dossier keeps them as typed.
    EXPECT_EQ(virements[0]->Valeur({u"Cdtr", u"Nm"}), u"Pieces Auto");
    EXPECT_EQ(virements[1]->Valeur({u"CdtrAgt", u"FinInstnId", u"BICFI"}), u"BNPAFRPP");
    EXPECT_EQ(virements[1]->Valeur({u"RmtInf", u"Ustrd"}), u"F2/778");
    EXPECT_EQ(virements[1]->Valeur({u"Cdtr", u"Nm"}), u"Pneus + Cie");
}

TEST_P(Virements, BanqueSansBicEtUnSeulVirement)
{
    // The schema wants a debtor agent in any case, so a bank without a BIC gets the identifier
    // NOTPROVIDED where a supplier's would simply be omitted. The amount 0.5 must come out with
    // two decimals.
    const int32_t sansBic = Banque(QStringLiteral("NB"), IbanCreancier, {}, {});
    const qint64 id = TxVirements::Creer(J(2026, 3, 12), sansBic, {TxChoixVirement::De(FactureFou(FPieces, QStringLiteral("FF/1 2"), "0.5"), M("0.5"))}, {});
    const QString fichier = TxVirements::Fichier(id);
    Valider(fichier);
    const auto doc = Xml(fichier);
    EXPECT_EQ(Descendants(doc.get(), u"DbtrAgt").first()->Valeur({u"FinInstnId", u"Othr", u"Id"}), u"NOTPROVIDED");
    EXPECT_EQ(Descendants(doc.get(), u"InstdAmt").first()->Texte, u"0.50");
    EXPECT_EQ(Descendants(doc.get(), u"PmtInfId").first()->Texte.right(2), u"-1");
}

// An instalment is payable by transfer according to the means of its own terms, or the company's
// when the terms give none. NU has no means and FF-2 no terms at all, so these two follow the
// company setting, while VIR and CHQ keep their own.
TEST_P(Virements, MoyenDesTermesOuDeLaSociete)
{
    Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS) VALUES ('NU', 'Sans moyen', 0)"));
    const qint64 nu = FactureFou(FPieces, QStringLiteral("FF-1"), "10", QStringLiteral("NU"));
    const qint64 sans = FactureFou(FPieces, QStringLiteral("FF-2"), "10", {});
    const qint64 cheque = FactureFou(FPieces, QStringLiteral("FF-3"), "10", QStringLiteral("CHQ"));
    const qint64 vir = FactureFou(FPieces, QStringLiteral("FF-4"), "10");
    const qint64 litige = FactureFou(FPieces, QStringLiteral("FF-5"), "10");
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), {Id64(litige)});
    // Asks for the list again at each call, since the company setting changes between the checks.
    // The comparison also covers the order of the instalments.
    const auto ids = [&] {
        QVector<qint64> r;
        for (const TxEcheanceAVirer& e : TxVirements::EcheancesAVirer(J(2026, 3, 31)))
            r << e.IdEcheance;
        return r;
    };
    EXPECT_EQ(ids(), (QVector<qint64>{nu, sans, vir})); // no company means: "58"
    Ecrire(QStringLiteral("UPDATE SOCIETES SET MOYEN_PAIEMENT = ' 20 '"));
    // The company's means now isn't a transfer, so the two instalments that depend on it leave the
    // list; the one on VIR terms stays.
    EXPECT_EQ(ids(), (QVector<qint64>{vir}));
    Ecrire(QStringLiteral("UPDATE SOCIETES SET MOYEN_PAIEMENT = '42'"));
    EXPECT_EQ(ids(), (QVector<qint64>{nu, sans, vir}));
    // The company's means counts as a transfer at this point, and the cheque still stays out: its
    // own terms win. The disputed instalment is absent throughout, in spite of its VIR terms.
    EXPECT_TRUE(ids().indexOf(cheque) < 0);

    const int32_t sansBanque = Fournisseur(QStringLiteral("F3"), {}, {});
    const int32_t ibanFaux = Fournisseur(QStringLiteral("F4"), QStringLiteral("Iban Faux"), QStringLiteral("FR7630006000011234567890188"));
    const int32_t bicFaux = Fournisseur(QStringLiteral("F5"), QStringLiteral("Bic Faux"), IbanA, QStringLiteral("BNPAFRPPX"));
    const qint64 e3 = FactureFou(sansBanque, QStringLiteral("FF-6"), "10");
    const qint64 e4 = FactureFou(ibanFaux, QStringLiteral("FF-7"), "10");
    const qint64 e5 = FactureFou(bicFaux, QStringLiteral("FF-8"), "10");
    // Instalments with faulty bank details are listed with the reason in Anomalie instead of being
    // hidden; Creer is where they are refused. A supplier without a name appears under its code,
    // F3.
    const QVector<TxEcheanceAVirer> l = TxVirements::EcheancesAVirer(J(2026, 3, 31));
    EXPECT_EQ(Listee(l, e3)->Anomalie, u"Pas d'IBAN sur la fiche du fournisseur (onglet Banque).");
    EXPECT_EQ(Listee(l, e3)->NomTiers, u"F3");
    EXPECT_EQ(Listee(l, e4)->Anomalie, u"L'IBAN de la fiche du fournisseur est faux.");
    EXPECT_EQ(Listee(l, e5)->Anomalie, u"Le BIC de la fiche du fournisseur est faux.");
    EXPECT_EQ(Listee(l, vir)->Anomalie, QString());
    EXPECT_EQ(Listee(l, vir)->Iban, IbanFournisseur);
}

// A returned transfer isn't erased: a second payment of -80 cancels it, dated the day of the
// return, 10 March, even though the transfer itself bears the 11th. The instalment becomes payable
// again.
TEST_P(Virements, VirementRevenu)
{
    const qint64 e = FactureFou(FPieces, QStringLiteral("FF-1"), "80");
    const qint64 id = TxVirements::Creer(J(2026, 3, 11), FBanque, {TxChoixVirement::De(e, M("80"))}, {});
    const TxReglement r = Paiement(id, QStringLiteral("VF-000001-001"));
    // A reason made of blanks counts as none. The refusal leaves the payment untouched, since the
    // next call succeeds on it.
    EXPECT_EQ(Refus([&] { TxVirements::Retourner(r.Id, QStringLiteral("   "), {}); }), u"Le motif du retour est obligatoire.");
    const TxReglement a = TxReglementsFournisseurs::Lire(TxVirements::Retourner(r.Id, QStringLiteral("  compte clos "), {}));
    EXPECT_EQ(a.Nature, u"ANNULATION");
    EXPECT_EQ(a.Motif, u"Virement revenu : compte clos");
    EXPECT_EQ(a.Montant, M("-80"));
    EXPECT_EQ(a.DateReglement, J(2026, 3, 10));
    EXPECT_NE(Listee(TxVirements::EcheancesAVirer(J(2026, 12, 31)), e), nullptr);
    EXPECT_TRUE(TxVirements::VirementsDuLot(id)[0].Annule);
    EXPECT_EQ(Refus([&] { TxVirements::Retourner(r.Id, QStringLiteral("encore"), {}); }),
              QStringLiteral("Le règlement %1 est déjà annulé.").arg(r.Numero));
    // The batch keeps the amount that was sent; the return shows on the transfer, through Annule,
    // not in the total.
    EXPECT_EQ(TxVirements::LireLot(id).Montant, M("80"));

    // A payment entered directly, outside any batch, can't be returned this way.
    TxReglement libre = TxReglementsFournisseurs::Nouveau(FPieces);
    libre.Montant = M("5");
    TxReglementsFournisseurs::Enregistrer(libre, {});
    EXPECT_EQ(Refus([&] { TxVirements::Retourner(libre.Id, QStringLiteral("x"), {}); }), u"Ce règlement n'est pas un virement d'un lot.");
}

// The other workstation allocates the full 80 and holds its transaction open while this one tries
// to pay the same instalment. Two different refusals are expected: a conflict while the outcome is
// still unknown, then a plain lack of anything left to pay.
TEST_P(Virements, DeuxPostesSurUneEcheance)
{
    const qint64 e = FactureFou(FPieces, QStringLiteral("FF-1"), "80");
    auto autre = AutrePoste();
    QString refus;
    autre->DansTransaction([&] {
        auto q = autre->Requete(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                               "VALUES ('RF-AUTRE', 'DECAISSEMENT', ?, DATE '2026-03-12', 80) RETURNING ID_REGLEMENT"));
        q->LierPositions({FPieces});
        q->Executer();
        const qint64 reglement = q->Champ(0).Entier64();
        q.reset();
        autre->Executer(QStringLiteral("INSERT INTO REGLEMENTS_FOU_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 80)"),
                        {Id64(reglement), Id64(e)});
        // Must run inside the lambda, before the other transaction ends; after it there would be
        // no conflict to meet, only the second refusal.
        refus = Refus([&] { TxVirements::Creer(J(2026, 3, 11), FBanque, {TxChoixVirement::De(e, M("80"))}, {}); });
    });
    EXPECT_EQ(refus, u"Fiche en cours de modification sur un autre poste. Réessayez dans un instant.");
    // The conflict has undone the whole attempt, number included, and the one allocation found is
    // the other workstation's.
    EXPECT_EQ(Nb(QStringLiteral("LOTS_VIREMENT")), 0);
    EXPECT_EQ(ValeurCompteur("VIRFOU"), 0);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOU_AFFECTATIONS WHERE ID_ECHEANCE = ?"), {Id64(e)}), 1);
    // The other transaction is now committed, so the rest is 80 - 80 = 0 and the message speaks of
    // the amount, no longer of another workstation.
    EXPECT_EQ(Refus([&] { TxVirements::Creer(J(2026, 3, 11), FBanque, {TxChoixVirement::De(e, M("80"))}, {}); }),
              QStringLiteral("Sur FF-1, on vire au plus ce qui reste (0,00), et plus que zéro."));
    autre->Fermer();
}

// TEST_P only declares the cases; they run through this instantiation, once per parameter.
ZOV_INSTANCIER_MODES(Virements);

} // namespace
