// Direct-debit batches on a copy of the model: the instalments listed and
// their mandates, the refusals that write nothing, one payment per customer
// frozen with its batch in one transaction, the mandate memory and the
// sequence types it gives, the file read back and summed from outside, a
// batch that fails at its end, two workstations on one instalment, rejects.
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "data/payments/Reglements.h"
#include "screens/24-banking/data/Prelevements.h"

#include "tests/screens/24-banking/data/SepaDeTest.h"

#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

class Prelevements : public TestSepa {
protected:
    void SetUp() override
    {
        TestSepa::SetUp();
        if (IsSkipped())
            return;
        FA = Client(QStringLiteral("A"), QStringLiteral("Garage Martin"));
        TxMandat b;
        b.Iban = QStringLiteral("FR14 2004 1010 0505 0001 3M02 606");
        b.Bic.clear();
        b.Rum = QStringLiteral("RUM-B-01");
        b.Titulaire = QStringLiteral("Mme Dupont");
        FB = Client(QStringLiteral("B"), QStringLiteral("Dupont"), b);
    }

    static TxReglement Paiement(qint64 idLot, const QString& reference)
    {
        const qint64 id = ValeurEntiere(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS WHERE ID_PRELEVEMENT = ? AND REFERENCE = ?"),
                                 {Id64(idLot), reference});
        return TxReglements::Lire(id);
    }
    static QString Memoire(int32_t tiers, const char* colonne)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT %1 FROM TIERS_BANQUE WHERE ID_TIERS = ?").arg(QLatin1String(colonne)),
                                          {tiers}, QStringLiteral("<null>"));
    }
    static bool Listee(qint64 echeance)
    {
        for (const TxEcheanceAPrelever& e : TxPrelevements::EcheancesAPrelever(J(2026, 12, 31)))
            if (e.IdEcheance == echeance)
                return true;
        return false;
    }
    // The debit of the file whose end-to-end id ends with the position.
    static TxNoeudXml* Debit(TxNoeudXml* doc, const QString& reference)
    {
        for (TxNoeudXml* d : Descendants(doc, u"DrctDbtTxInf"))
            if (d->Valeur({u"PmtId", u"EndToEndId"}) == reference)
                return d;
        ADD_FAILURE() << "pas de prélèvement " << reference.toStdString();
        return nullptr;
    }
    static QString SequenceDe(TxNoeudXml* debit) { return debit->Parent->Valeur({u"PmtTpInf", u"SeqTp"}); }

    int32_t FA = 0;
    int32_t FB = 0;
};

TEST_P(Prelevements, RefusDansLOrdreSansRienEcrire)
{
    const qint64 a = Facture(FA, QStringLiteral("FA-0001"), "60");
    const qint64 cheque = Facture(FA, QStringLiteral("FA-0002"), "10", QStringLiteral("CHQ"));
    TxMandat rien;
    rien.Bic.clear();
    rien.Rum.clear();
    const int32_t sansMandat = Client(QStringLiteral("S"), QStringLiteral("Sans Mandat"), rien);
    const qint64 s = Facture(sansMandat, QStringLiteral("FA-0003"), "10");
    const int32_t sansIcs = Banque(QStringLiteral("SANS"), IbanCreancier, {}, {});
    const int32_t icsFaux = Banque(QStringLiteral("ICS"), IbanCreancier, {}, QStringLiteral("FR12ZZZ123456"));
    const int32_t ibanFaux = Banque(QStringLiteral("IBAN"), QStringLiteral("FR7630001007941234567890186"), {}, Ics);
    const int32_t bicFaux = Banque(QStringLiteral("BIC"), IbanCreancier, QStringLiteral("BNPAFRPPX"), Ics);
    const DateHeure demain = J(2026, 3, 11);
    const DateHeure aujourdhui = J(2026, 3, 10);
    struct Cas {
        DateHeure Date;
        int32_t Banque;
        QString Schema;
        QVector<qint64> Ids;
        QString Message;
    };
    // Each case also breaks every later check: the first one wins.
    const Cas cas[] = {
        {aujourdhui, sansIcs, QStringLiteral("SEPA"), {}, QStringLiteral("Cochez au moins une échéance.")},
        {aujourdhui, sansIcs, QStringLiteral("SEPA"), {a},
         QStringLiteral("La date du prélèvement est à venir : au plus tôt demain, et la plupart des banques veulent le fichier deux "
                        "jours ouvrés avant.")},
        {J(2026, 3, 1), sansIcs, QStringLiteral("CORE"), {a},
         QStringLiteral("La date du prélèvement est à venir : au plus tôt demain, et la plupart des banques veulent le fichier deux "
                        "jours ouvrés avant.")},
        {demain, sansIcs, QStringLiteral("SEPA"), {a}, QStringLiteral("Le schéma d'un prélèvement est CORE ou B2B.")},
        {demain, 0, QStringLiteral(" b2b "), {a}, QStringLiteral("Choisissez la banque qui prélève.")},
        {demain, 999999, {}, {a}, QStringLiteral("Cette banque n'existe plus.")},
        {demain, sansIcs, QStringLiteral(" b2b "), {a},
         QStringLiteral("La banque Banque SANS n'a pas d'identifiant créancier SEPA (ICS) : il se pose sur sa fiche "
                        "(Administration ▸ Banques).")},
        {demain, icsFaux, {}, {a}, QStringLiteral("L'ICS FR12ZZZ123456 de la banque Banque ICS a une clé fausse.")},
        // The bank's account is checked as for a transfer: the same sentences, where it is mended.
        {demain, ibanFaux, {}, {a}, QStringLiteral("L'IBAN de la banque Banque IBAN est absent ou faux (Administration ▸ Banques).")},
        {demain, bicFaux, {}, {a}, QStringLiteral("Le BIC de la banque Banque BIC est faux (Administration ▸ Banques).")},
        {demain, FBanque, {}, {a, cheque},
         QStringLiteral("L'échéance de la facture FA-0002 n'est plus à prélever : réglée, en litige ou d'un autre mode.")},
        {demain, FBanque, {}, {a, s},
         QStringLiteral("FA-0003 (Sans Mandat) : Pas de mandat : la référence (RUM) manque sur la fiche du client, onglet Banque.")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Refus([&] { TxPrelevements::Creer(c.Date, c.Banque, c.Schema, c.Ids, {}); }), c.Message);
    EXPECT_EQ(Nb(QStringLiteral("LOTS_PRELEVEMENT")), 0);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_CLIENTS")), 0);
    EXPECT_EQ(ValeurCompteur("PRLV"), 0);
    EXPECT_EQ(Memoire(FA, "MANDAT_DERNIER"), u"<null>");
}

// The bank's account as its card may keep it, spaced, hyphenated, in small
// letters: checked and written compact, as a transfer's.
TEST_P(Prelevements, LeCompteDeLaBanqueSEcritCompact)
{
    QString iban = IbanCreancier.toLower();
    iban.insert(4, u'-').insert(9, u' ').insert(14, u'-');
    const int32_t banque = Banque(QStringLiteral("TIRETS"), iban, QStringLiteral("bnpa-frpp"), Ics);
    const qint64 id = TxPrelevements::Creer(J(2026, 3, 13), banque, {}, {Facture(FA, QStringLiteral("FA-0009"), "10")}, {});
    const QString fichier = TxPrelevements::Fichier(id);
    VerifierPain008(fichier);
    const auto doc = Xml(fichier);
    TxNoeudXml* bloc = Descendants(doc.get(), u"PmtInf").first();
    EXPECT_EQ(bloc->Valeur({u"CdtrAcct", u"Id", u"IBAN"}), IbanCreancier);
    EXPECT_EQ(bloc->Valeur({u"CdtrAgt", u"FinInstnId", u"BICFI"}), u"BNPAFRPP");
}

TEST_P(Prelevements, UnReglementParClientFigeAvecSonLot)
{
    const qint64 a1 = Facture(FA, QStringLiteral("FA-0001"), "60");
    const qint64 b1 = Facture(FB, QStringLiteral("FA-0002"), "25.25");
    const qint64 a2 = Facture(FA, QStringLiteral("FA-0003"), "40.50", QStringLiteral("PRLV"), J(2026, 2, 20), QStringLiteral("ACOCLI"));
    const qint64 id = TxPrelevements::Creer(J(2026, 3, 12), FBanque, QStringLiteral(" b2b "), {a1, b1, a2, a1}, QStringLiteral("  mars  "));

    const TxLotPrelevement lot = TxPrelevements::LireLot(id);
    ASSERT_TRUE(lot.Existant);
    EXPECT_EQ(lot.Numero, u"PR-000001");
    EXPECT_EQ(lot.Nb, 2);
    EXPECT_EQ(lot.Montant, M("125.75"));
    EXPECT_EQ(lot.Schema, u"B2B");
    EXPECT_EQ(lot.DatePrelevement, J(2026, 3, 12));
    EXPECT_EQ(lot.LibelleBanque, u"Banque BQ");
    EXPECT_EQ(lot.Note, u"mars");
    EXPECT_EQ(lot.IdMessage, u"ZOV-PR-000001-20260310093000");

    struct Attendu {
        QString Reference;
        int32_t Tiers;
        const char* Montant;
        int Affectations;
    };
    for (const Attendu& x : {Attendu{QStringLiteral("PR-000001-001"), FA, "100.50", 2}, Attendu{QStringLiteral("PR-000001-002"), FB, "25.25", 1}}) {
        const TxReglement r = Paiement(id, x.Reference);
        ASSERT_TRUE(r.Existant) << x.Reference.toStdString();
        EXPECT_EQ(r.IdTiers, x.Tiers);
        EXPECT_EQ(r.Nature, u"ENCAISSEMENT");
        EXPECT_EQ(r.DateReglement, J(2026, 3, 12));
        EXPECT_EQ(r.Montant, M(x.Montant));
        EXPECT_EQ(r.Affecte, M(x.Montant));
        EXPECT_EQ(r.ModeReglement, u"PRLV");
        EXPECT_EQ(r.IdBanque, FBanque);
        EXPECT_EQ(r.Note, u"Prélèvement PR-000001");
        EXPECT_TRUE(r.EstValide());
        EXPECT_EQ(r.GesteValidation, u"PRELEVEMENT");
        EXPECT_EQ(TxReglements::AffectationsDuReglement(r.Id).size(), x.Affectations);
    }
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_CLIENTS")), 2);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_CLIENTS_AFFECTATIONS")), 3);
    EXPECT_FALSE(Listee(a1) || Listee(a2) || Listee(b1));

    const QVector<TxPrelevementFait> faits = TxPrelevements::PrelevementsDuLot(id);
    ASSERT_EQ(faits.size(), 2);
    EXPECT_EQ(faits[0].NomTiers, u"Garage Martin");
    EXPECT_EQ(faits[1].Reference, u"PR-000001-002");
    EXPECT_FALSE(faits[0].Annule);

    EXPECT_EQ(Memoire(FA, "MANDAT_RUM_PRELEVE"), u"RUM-A-01");
    EXPECT_EQ(Memoire(FA, "MANDAT_IBAN_PRELEVE"), IbanA);
    EXPECT_EQ(Memoire(FA, "MANDAT_BIC_PRELEVE"), u"SOGEFRPP");
    EXPECT_EQ(JourLu(QStringLiteral("SELECT MANDAT_DERNIER FROM TIERS_BANQUE WHERE ID_TIERS = ?"), {FA}), J(2026, 3, 12));
    EXPECT_EQ(Memoire(FB, "MANDAT_IBAN_PRELEVE"), IbanB);
    EXPECT_EQ(Memoire(FB, "MANDAT_BIC_PRELEVE"), u"<null>");

    const QString fichier = TxPrelevements::Fichier(id);
    VerifierPain008(fichier);
    const auto doc = Xml(fichier);
    EXPECT_EQ(Descendants(doc.get(), u"LclInstrm").first()->Valeur({u"Cd"}), u"B2B");
    TxNoeudXml* dupont = Debit(doc.get(), QStringLiteral("PR-000001-002"));
    ASSERT_NE(dupont, nullptr);
    EXPECT_EQ(dupont->Valeur({u"Dbtr", u"Nm"}), u"Mme Dupont");
    EXPECT_EQ(dupont->Valeur({u"DbtrAcct", u"Id", u"IBAN"}), IbanB);
    EXPECT_EQ(dupont->Valeur({u"DbtrAgt", u"FinInstnId", u"Othr", u"Id"}), u"NOTPROVIDED");
    EXPECT_EQ(Debit(doc.get(), QStringLiteral("PR-000001-001"))->Valeur({u"RmtInf", u"Ustrd"}), u"Factures FA-0001, FA-0003");
    EXPECT_EQ(Descendants(doc.get(), u"Cdtr").first()->Valeur({u"Nm"}), u"Garage Riviere + Fils");
}

// A failure at the very end (the mandate memory refused by a trigger of the
// test copy) leaves no batch, payment, allocation, memory or number.
TEST_P(Prelevements, EchecEnFinDeLotNeLaisseRien)
{
    const qint64 a = Facture(FA, QStringLiteral("FA-0001"), "60");
    const qint64 b = Facture(FB, QStringLiteral("FA-0002"), "20");
    Ecrire(QStringLiteral("CREATE EXCEPTION E_ESSAI_FIN 'Échec voulu en fin de lot'"));
    Ecrire(QStringLiteral("CREATE TRIGGER TR_ESSAI_FIN FOR TIERS_BANQUE BEFORE UPDATE AS BEGIN "
                          "IF (NEW.MANDAT_DERNIER IS NOT NULL AND NEW.ID_TIERS = ") + QString::number(FB)
           + QStringLiteral(") THEN EXCEPTION E_ESSAI_FIN; END"));
    bool echec = false;
    try {
        Prelever({a, b});
    } catch (const std::exception& e) {
        echec = EstExceptionBase(e, QStringLiteral("E_ESSAI_FIN"));
    }
    EXPECT_TRUE(echec);
    EXPECT_EQ(Nb(QStringLiteral("LOTS_PRELEVEMENT")), 0);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_CLIENTS")), 0);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_CLIENTS_AFFECTATIONS")), 0);
    EXPECT_EQ(ValeurCompteur("PRLV"), 0);
    EXPECT_EQ(Memoire(FA, "MANDAT_DERNIER"), u"<null>");
    EXPECT_EQ(Memoire(FA, "MANDAT_RUM_PRELEVE"), u"<null>");
    EXPECT_TRUE(Listee(a) && Listee(b));
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

TEST_P(Prelevements, LaMemoireDuMandatChoisitLaSequence)
{
    // Collected once: first, then recurrent on the same account.
    const qint64 id1 = Prelever({Facture(FA, QStringLiteral("FA-0001"), "10")});
    EXPECT_EQ(SequenceDe(Debit(Xml(TxPrelevements::Fichier(id1)).get(), QStringLiteral("PR-000001-001"))), u"FRST");
    const qint64 id2 = Prelever({Facture(FA, QStringLiteral("FA-0002"), "10")});
    {
        const auto doc = Xml(TxPrelevements::Fichier(id2));
        TxNoeudXml* d = Debit(doc.get(), QStringLiteral("PR-000002-001"));
        EXPECT_EQ(SequenceDe(d), u"RCUR");
        EXPECT_EQ(d->Valeur({u"DrctDbtTx", u"MndtRltdInf", u"AmdmntInd"}), u"false");
    }

    // Customers whose memory says what the last batch took.
    struct Cas {
        QString Code;
        TxMandat Mandat;
        QString RumAvant, IbanAvant, BicAvant;
        QString Sequence;
        QString OrgnlMndtId; // empty: none
        bool Smnda;
        QString OrgnlDbtrAcct; // empty: none
    };
    const QString rum = QStringLiteral("RUM-A-01");
    const QString bic = QStringLiteral("SOGEFRPP");
    TxMandat autreBanque;
    autreBanque.Iban = IbanAAutreBanque;
    TxMandat memeBanque;
    memeBanque.Iban = IbanAMemeBanque;
    memeBanque.Bic = QStringLiteral("SOGEFRPPXXX");
    TxMandat autreBic = memeBanque;
    autreBic.Bic = QStringLiteral("AGRIFRPP");
    TxMandat nouvelleRum;
    nouvelleRum.Rum = QStringLiteral("RUM-A-02");
    TxMandat ponctuel;
    ponctuel.Ponctuel = true;
    const Cas cas[] = {
        {QStringLiteral("C1"), autreBanque, rum, IbanA, bic, QStringLiteral("FRST"), {}, true, {}},
        {QStringLiteral("C2"), memeBanque, rum, IbanA, bic, QStringLiteral("RCUR"), {}, false, IbanA},
        {QStringLiteral("C3"), autreBic, rum, IbanA, bic, QStringLiteral("FRST"), {}, true, {}},
        {QStringLiteral("C4"), nouvelleRum, rum, IbanA, bic, QStringLiteral("RCUR"), rum, false, {}},
        {QStringLiteral("C5"), ponctuel, {}, {}, {}, QStringLiteral("OOFF"), {}, false, {}},
    };
    QVector<qint64> echeances;
    int n = 0;
    for (const Cas& c : cas) {
        const int32_t t = Client(c.Code, QStringLiteral("Client ") + c.Code, c.Mandat);
        if (!c.IbanAvant.isEmpty())
            Ecrire(QStringLiteral("UPDATE TIERS_BANQUE SET MANDAT_RUM_PRELEVE = ?, MANDAT_IBAN_PRELEVE = ?, MANDAT_BIC_PRELEVE = ?, "
                                  "MANDAT_DERNIER = DATE '2026-01-05' WHERE ID_TIERS = ?"),
                   {c.RumAvant, c.IbanAvant, c.BicAvant, t});
        echeances << Facture(t, QStringLiteral("FB-%1").arg(++n), "15");
    }
    const qint64 id3 = Prelever(echeances);
    const QString fichier = TxPrelevements::Fichier(id3);
    VerifierPain008(fichier);
    const auto doc = Xml(fichier);
    n = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Code.toStdString());
        TxNoeudXml* d = Debit(doc.get(), QStringLiteral("PR-000003-%1").arg(++n, 3, 10, QChar(u'0')));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(SequenceDe(d), c.Sequence);
        TxNoeudXml* mandat = d->Chemin({u"DrctDbtTx", u"MndtRltdInf"});
        const bool amende = !c.OrgnlMndtId.isEmpty() || c.Smnda || !c.OrgnlDbtrAcct.isEmpty();
        EXPECT_EQ(mandat->Valeur({u"AmdmntInd"}), amende ? u"true" : u"false");
        EXPECT_EQ(mandat->Valeur({u"AmdmntInfDtls", u"OrgnlMndtId"}), c.OrgnlMndtId);
        EXPECT_EQ(mandat->Valeur({u"AmdmntInfDtls", u"OrgnlDbtrAgt", u"FinInstnId", u"Othr", u"Id"}),
                  c.Smnda ? QStringLiteral("SMNDA") : QString());
        EXPECT_EQ(mandat->Valeur({u"AmdmntInfDtls", u"OrgnlDbtrAcct", u"Id", u"IBAN"}), c.OrgnlDbtrAcct);
    }

    // Once used, the one-off mandate is listed with its anomaly and refused.
    const int32_t c5 = ValeurEntiere(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C5'"));
    const qint64 encore = Facture(c5, QStringLiteral("FB-9"), "15");
    bool vue = false;
    for (const TxEcheanceAPrelever& e : TxPrelevements::EcheancesAPrelever(J(2026, 12, 31)))
        if (e.IdEcheance == encore) {
            vue = true;
            EXPECT_EQ(e.Anomalie, u"Le mandat ponctuel a déjà servi : il en faut un nouveau.");
        }
    EXPECT_TRUE(vue);
    EXPECT_EQ(Refus([&] { Prelever({encore}); }), u"FB-9 (Client C5) : Le mandat ponctuel a déjà servi : il en faut un nouveau.");
}

TEST_P(Prelevements, UnBlocParSequenceSommeDuDehors)
{
    TxMandat x;
    x.Rum = QStringLiteral("RUM-X");
    const int32_t cx = Client(QStringLiteral("X"), QStringLiteral("Xavier"), x);
    TxMandat y = x;
    y.Rum = QStringLiteral("RUM-Y");
    const int32_t cy = Client(QStringLiteral("Y"), QStringLiteral("Yvette"), y);
    for (int32_t t : {cx, cy})
        Ecrire(QStringLiteral("UPDATE TIERS_BANQUE SET MANDAT_RUM_PRELEVE = MANDAT_SEPA, MANDAT_IBAN_PRELEVE = IBAN, "
                              "MANDAT_BIC_PRELEVE = BIC, MANDAT_DERNIER = DATE '2026-02-01' WHERE ID_TIERS = ?"),
               {t});
    const int32_t sansBic = Banque(QStringLiteral("NB"), IbanCreancier, {}, Ics);
    const qint64 id = TxPrelevements::Creer(J(2026, 3, 13), sansBic, {},
                                            {Facture(cx, QStringLiteral("F-1"), "10.10"), Facture(cy, QStringLiteral("F-2"), "20.02"),
                                             Facture(FB, QStringLiteral("F-3"), "0.50")},
                                            {});
    const QString fichier = TxPrelevements::Fichier(id);
    VerifierPain008(fichier);
    const auto doc = Xml(fichier);
    const QList<TxNoeudXml*> blocs = Descendants(doc.get(), u"PmtInf");
    ASSERT_EQ(blocs.size(), 2);
    EXPECT_EQ(blocs[0]->Valeur({u"PmtTpInf", u"SeqTp"}), u"RCUR");
    EXPECT_EQ(blocs[0]->Valeur({u"NbOfTxs"}), u"2");
    EXPECT_EQ(blocs[0]->Valeur({u"CtrlSum"}), u"30.12");
    EXPECT_EQ(blocs[0]->Valeur({u"PmtInfId"}), u"ZOV-PR-000001-20260310093000-RCUR");
    EXPECT_EQ(blocs[1]->Valeur({u"PmtTpInf", u"SeqTp"}), u"FRST");
    EXPECT_EQ(blocs[1]->Valeur({u"NbOfTxs"}), u"1");
    EXPECT_EQ(blocs[1]->Valeur({u"CtrlSum"}), u"0.50");
    EXPECT_EQ(blocs[0]->Valeur({u"ReqdColltnDt"}), u"2026-03-13");
    EXPECT_EQ(blocs[0]->Valeur({u"CdtrAgt", u"FinInstnId", u"Othr", u"Id"}), u"NOTPROVIDED");
    EXPECT_EQ(blocs[0]->Valeur({u"CdtrSchmeId", u"Id", u"PrvtId", u"Othr", u"Id"}), Ics);
    EXPECT_EQ(Descendants(doc.get(), u"GrpHdr").first()->Valeur({u"NbOfTxs"}), u"3");

    QTemporaryDir dossier;
    const QString chemin = EcrireFichier(dossier.path(), QStringLiteral("prlv.xml"), fichier);
    QString somme;
    ASSERT_EQ(Xmllint({QStringLiteral("--xpath"), QStringLiteral("sum(//*[local-name()='InstdAmt'])"), chemin}, somme), 0) << somme.toStdString();
    bool lu = false;
    const QString lue = QString::number(somme.trimmed().toDouble(&lu), 'f', 2);
    ASSERT_TRUE(lu) << somme.toStdString();
    EXPECT_EQ(lue, Descendants(doc.get(), u"GrpHdr").first()->Valeur({u"CtrlSum"}));
    EXPECT_EQ(lue, u"30.62");
}

// An IBAN edited by hand in the memory still gives a file that reads back,
// while checked values keep their bytes.
TEST_P(Prelevements, TextesEchappesDansLeFichier)
{
    Ecrire(QStringLiteral("UPDATE TIERS_BANQUE SET MANDAT_RUM_PRELEVE = MANDAT_SEPA, MANDAT_IBAN_PRELEVE = 'FR7630006<00&1', "
                          "MANDAT_BIC_PRELEVE = BIC, MANDAT_DERNIER = DATE '2026-02-01' WHERE ID_TIERS = ?"),
           {FA});
    const QString fichier = TxPrelevements::Fichier(Prelever({Facture(FA, QStringLiteral("FA-1"), "10")}));
    EXPECT_TRUE(fichier.contains(u"<OrgnlDbtrAcct><Id><IBAN>FR7630006&lt;00&amp;1</IBAN>")) << fichier.toStdString();
    EXPECT_TRUE(fichier.contains(QStringLiteral("<IBAN>") + IbanA + QStringLiteral("</IBAN>")));
    const auto doc = Xml(fichier);
    EXPECT_EQ(Descendants(doc.get(), u"OrgnlDbtrAcct").first()->Valeur({u"Id", u"IBAN"}), u"FR7630006<00&1");
    QTemporaryDir dossier;
    QString sortie;
    EXPECT_EQ(Xmllint({QStringLiteral("--noout"), EcrireFichier(dossier.path(), QStringLiteral("p.xml"), fichier)}, sortie), 0)
        << sortie.toStdString();
}

TEST_P(Prelevements, EcheancesListeesAvecLeursMandats)
{
    TxMandat vieux;
    vieux.Rum = QStringLiteral("RUM-V");
    vieux.Signe = J(2023, 3, 15);
    const int32_t v = Client(QStringLiteral("V"), QStringLiteral("Vieux Mandat"), vieux);
    const qint64 ev = Facture(v, QStringLiteral("FA-0001"), "30", QStringLiteral("PRLV"), J(2026, 2, 1));
    const qint64 litige = Facture(FA, QStringLiteral("FA-0002"), "10");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_ECHEANCE = ?"), {Id64(litige)});
    const qint64 tard = Facture(FA, QStringLiteral("FA-0003"), "10", QStringLiteral("PRLV"), J(2026, 4, 1));
    const qint64 cheque = Facture(FA, QStringLiteral("FA-0004"), "10", QStringLiteral("CHQ"));
    const qint64 devis = Facture(FA, QStringLiteral("DE-0001"), "10", QStringLiteral("PRLV"), J(2026, 3, 1), QStringLiteral("DEVCLI"));
    const qint64 avoir = Facture(FA, QStringLiteral("AV-0001"), "10", QStringLiteral("PRLV"), J(2026, 3, 1), QStringLiteral("AVOCLI"));
    const qint64 ok = Facture(FA, QStringLiteral("FA-0005"), "10", QStringLiteral("PRLV"), J(2026, 3, 1));
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'BROUILLON' WHERE NUMERO = 'DE-0001'"));

    Horloge(DateHeure::Depuis(2026, 3, 15, 18, 0, 0));
    QVector<TxEcheanceAPrelever> l = TxPrelevements::EcheancesAPrelever(J(2026, 3, 31));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].IdEcheance, ev);
    EXPECT_EQ(l[1].IdEcheance, ok);
    EXPECT_EQ(l[0].Anomalie, QString());
    EXPECT_EQ(l[0].NomTiers, u"Vieux Mandat");
    EXPECT_EQ(l[0].CodeTiers, u"V");
    EXPECT_EQ(l[0].Rum, u"RUM-V");
    EXPECT_EQ(l[0].DateMandat, J(2023, 3, 15));
    EXPECT_EQ(l[0].Reste, M("30"));
    EXPECT_EQ(l[0].ModeReglement, u"PRLV");
    EXPECT_EQ(l[0].TypePiece, u"FACCLI");
    EXPECT_EQ(l[1].Bic, u"SOGEFRPP");

    Horloge(DateHeure::Depuis(2026, 3, 16, 8, 0, 0));
    l = TxPrelevements::EcheancesAPrelever(J(2026, 3, 31));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Anomalie, u"Le mandat a expiré : 36 mois sans prélèvement. Il en faut un nouveau.");
    EXPECT_EQ(Refus([&] { TxPrelevements::Creer(J(2026, 3, 18), FBanque, {}, {ev}, {}); }),
              u"FA-0001 (Vieux Mandat) : Le mandat a expiré : 36 mois sans prélèvement. Il en faut un nouveau.");
    EXPECT_EQ(TxPrelevements::EcheancesAPrelever(J(2026, 12, 31)).size(), 3); // the late one too
    (void)tard;
    (void)cheque;
    (void)devis;
    (void)avoir;
}

TEST_P(Prelevements, RejetsEtCodes)
{
    const qint64 a = Facture(FA, QStringLiteral("FA-0001"), "60");
    const qint64 b = Facture(FB, QStringLiteral("FA-0002"), "20");
    const qint64 id = Prelever({a, b});
    const TxReglement ra = Paiement(id, QStringLiteral("PR-000001-001"));
    const TxReglement rb = Paiement(id, QStringLiteral("PR-000001-002"));

    const qint64 annulation = TxPrelevements::Rejeter(ra.Id, QStringLiteral("  am04 "), J(2026, 3, 20));
    const TxReglement x = TxReglements::Lire(annulation);
    EXPECT_EQ(x.Nature, u"ANNULATION");
    EXPECT_EQ(x.Motif, u"Prélèvement rejeté, AM04 : Provision insuffisante");
    EXPECT_EQ(x.Montant, M("-60"));
    EXPECT_EQ(x.IdAnnule, ra.Id);
    EXPECT_EQ(x.DateReglement, J(2026, 3, 20));
    EXPECT_TRUE(Listee(a));
    EXPECT_FALSE(Listee(b));
    EXPECT_TRUE(TxPrelevements::PrelevementsDuLot(id)[0].Annule);
    EXPECT_EQ(Refus([&] { TxPrelevements::Rejeter(ra.Id, QStringLiteral("AM04"), {}); }),
              QStringLiteral("Le règlement %1 est déjà annulé.").arg(ra.Numero));

    EXPECT_EQ(Refus([&] { TxPrelevements::Rejeter(rb.Id, QStringLiteral("  "), {}); }),
              u"Le code du rejet est obligatoire : la banque le donne avec le rejet.");
    const TxReglement y = TxReglements::Lire(TxPrelevements::Rejeter(rb.Id, QStringLiteral(" xx99"), {}));
    EXPECT_EQ(y.Motif, u"Prélèvement rejeté, XX99 : Rejet de la banque");
    EXPECT_EQ(y.DateReglement, J(2026, 3, 10));

    // Neither the batch nor the memory moves.
    const TxLotPrelevement lot = TxPrelevements::LireLot(id);
    EXPECT_EQ(lot.Nb, 2);
    EXPECT_EQ(lot.Montant, M("80"));
    EXPECT_EQ(Memoire(FA, "MANDAT_IBAN_PRELEVE"), IbanA);

    TxReglement libre = TxReglements::Nouveau(FA);
    libre.Montant = M("5");
    TxReglements::Enregistrer(libre, {});
    EXPECT_EQ(Refus([&] { TxPrelevements::Rejeter(libre.Id, QStringLiteral("AM04"), {}); }),
              QStringLiteral("Le règlement %1 ne vient pas d'un prélèvement.").arg(libre.Numero));
    EXPECT_EQ(Refus([&] { TxPrelevements::Rejeter(999999, QStringLiteral("AM04"), {}); }), u"Ce règlement n'existe plus.");

    const QVector<TxCodeRejet> codes = TxPrelevements::CodesRejet();
    ASSERT_EQ(codes.size(), 22);
    EXPECT_EQ(codes.first().Code, u"AM04");
    EXPECT_EQ(codes[4].Libelle, u"Compte de particulier : le prélèvement B2B est refusé");
    EXPECT_EQ(codes.last().Code, u"FF01");
}

// Another workstation is collecting the same instalment in a transaction
// still open: this batch fails at once and writes nothing; the instalment is
// settled once.
TEST_P(Prelevements, DeuxPostesSurUneEcheance)
{
    const qint64 a = Facture(FA, QStringLiteral("FA-0001"), "60");
    const qint64 b = Facture(FB, QStringLiteral("FA-0002"), "20");
    auto autre = AutrePoste();
    QString refus;
    autre->DansTransaction([&] {
        auto q = autre->Requete(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                               "VALUES ('RC-AUTRE', 'ENCAISSEMENT', ?, DATE '2026-03-12', 60) RETURNING ID_REGLEMENT"));
        q->LierPositions({FA});
        q->Executer();
        const qint64 reglement = q->Champ(0).Entier64();
        q.reset();
        autre->Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 60)"),
                        {Id64(reglement), Id64(a)});
        refus = Refus([&] { Prelever({b, a}); });
    });
    EXPECT_EQ(refus, u"Fiche en cours de modification sur un autre poste. Réessayez dans un instant.");
    EXPECT_EQ(Nb(QStringLiteral("LOTS_PRELEVEMENT")), 0);
    EXPECT_EQ(ValeurCompteur("PRLV"), 0);
    EXPECT_EQ(ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_ECHEANCE = ?"), {Id64(a)}), 1);
    EXPECT_EQ(Nb(QStringLiteral("REGLEMENTS_CLIENTS")), 1);
    EXPECT_EQ(Refus([&] { Prelever({b, a}); }),
              QStringLiteral("L'échéance de la facture FA-0001 n'est plus à prélever : réglée, en litige ou d'un autre mode."));
    autre->Fermer();
}

ZOV_INSTANCIER_MODES(Prelevements);

} // namespace
