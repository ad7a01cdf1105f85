/*
 * Checks how an accounting transfer is prepared: rounding to the cent, merging of entry lines,
 * choice of third-party accounts and the errors that keep a transfer from leaving. Some tests call
 * the rules or a TxPreparateur directly; others write options, accounts, payments and documents to
 * the test base, then run Preparer and read the entries, journals and errors it returns. Options
 * are written before the preparation they should affect. Line amounts are signed: positive is a
 * debit, negative a credit.
 */
#include "data/payments/Remises.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "screens/24-banking/data/TransfertsCompta.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"

#include <cmath>

using namespace zov;
using namespace zov::test;

namespace {

class TransfertCompta : public TestCompta {};

// A plain TEST under a suite name of its own, because GoogleTest refuses to mix TEST and TEST_F in
// one suite and these calls work on numbers alone.
TEST(TransfertComptaRegles, ArrondisAuCentimePair)
{
    struct Cas {
        double X;
        const char* Attendu;
    };
    // A half cent goes to the even cent: 0.125 gives 0.12 and 0.135 gives 0.14. The half is judged
    // on the decimal value and not on the bits: 2.675 is stored as 2.67499..., which plain
    // rounding would take to 2.67, yet 2.68 is expected. The last case asks the same of a large
    // amount, where a double has fewer decimals left.
    const Cas cas[] = {{0.125, "0.12"}, {0.135, "0.14"}, {-0.125, "-0.12"}, {1.005, "1"},  {1.015, "1.02"},
                       {2.675, "2.68"}, {0.124, "0.12"}, {0.126, "0.13"},   {1e9 + 0.005, "1000000000"}};
    for (const Cas& c : cas)
        EXPECT_EQ(MontantAuCentime(c.X), M(c.Attendu)) << c.X;
    // a x b / c, exact: 0.01 x 33.33 / 99.99 is 0.00333...
    EXPECT_EQ(PartAuCentime(M("0.01"), M("33.33"), M("99.99")), Monnaie());
    // One eighth is 0.125 and goes down to the even 0.12; three eighths are 0.375 and go up to the
    // even 0.38. The sign changes nothing to the choice.
    EXPECT_EQ(PartAuCentime(M("1"), M("1"), M("8")), M("0.12"));
    EXPECT_EQ(PartAuCentime(M("3"), M("1"), M("8")), M("0.38"));
    EXPECT_EQ(PartAuCentime(M("-3"), M("1"), M("8")), M("-0.38"));
    EXPECT_EQ(PartAuCentime(M("10"), M("60"), M("100")), M("6"));
    // A zero divisor gives a zero share and no exception.
    EXPECT_EQ(PartAuCentime(M("10"), M("60"), Monnaie()), Monnaie());
    // Beyond what an amount holds: the error, never a wrapped value.
    EXPECT_THROW(MontantAuCentime(1e18), Exception);
    EXPECT_THROW(MontantAuCentime(-1e18), Exception);
    // Comparisons with NaN are false, so a range test alone can let it through; it has to end in
    // the exception as well.
    EXPECT_THROW(MontantAuCentime(std::nan("")), Exception);
    // Each factor is an amount that can be held, but the result would be 8.1e31: the check must
    // cover the quotient and not just what goes in.
    EXPECT_THROW(PartAuCentime(M("900000000000000"), M("900000000000000"), M("0.01")), Exception);
    EXPECT_EQ(TexteTauxCompta(20), u"20");
    EXPECT_EQ(TexteTauxCompta(5.5), u"5,5");
    EXPECT_EQ(TexteTauxCompta(2.1), u"2,1");
    EXPECT_EQ(TexteTauxPourcent(19.6), u"19,6 %");
}

TEST_F(TransfertCompta, PeriodeVide)
{
    const TxPreparationTransfert p = Preparer();
    EXPECT_TRUE(p.Ecritures.isEmpty());
    EXPECT_TRUE(p.Journaux.isEmpty());
    EXPECT_TRUE(p.Erreurs.isEmpty());
    // A period with nothing to send is not an error, yet it cannot leave either: PeutPartir needs
    // more than an empty error list.
    EXPECT_FALSE(p.PeutPartir());
    // Dates in the wrong order throw at once instead of adding to Erreurs, as there is no period
    // to prepare.
    EXPECT_EQ(Refus([] { TxTransfertsCompta::Preparer(J(2025, 2, 1), J(2025, 1, 31), false); }),
              u"La fin de la période précède son début.");
}

TEST_F(TransfertCompta, LignesRassembleesParCompteEtSens)
{
    TxPreparateur p(J(2025, 1, 1), J(2025, 1, 31), false);
    TxEcriture e;
    e.Numero = QStringLiteral("X1");
    // The account is trimmed on the way in, so this line and the next one add up to a single
    // credit of 15.
    p.AjouterLigne(e, p.NouvelleLigne(QStringLiteral(" 706000 "), QStringLiteral("Ventes"), M("-10"), llProduit, {}));
    p.AjouterLigne(e, p.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), M("-5"), llProduit, {}));
    // A debit is not set off against the credits of its account: the entry keeps C 15.00 and D
    // 3.00, not a net credit of 12. The zero amount that follows adds no line.
    p.AjouterLigne(e, p.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), M("3"), llProduit, {}));
    p.AjouterLigne(e, p.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), Monnaie(), llProduit, {}));
    EXPECT_EQ(Sens(e), (QStringList{"C 15.00 706000", "D 3.00 706000"}));
    // A reference or a label tells lines apart.
    TxLigneEcriture r = p.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), M("-1"), llProduit, {});
    r.Reference = QStringLiteral("FA1");
    p.AjouterLigne(e, r);
    // The rate alone does not split lines: this one joins the credit of 15 because its label is
    // the same. The three lines are that credit, the debit and the one carrying FA1.
    p.AjouterLigne(e, p.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), M("-1"), llProduit, QStringLiteral("20")));
    EXPECT_EQ(e.Lignes.size(), 3);
    Libelles([](TxLibellesEcritures& l) { l.Ajouts[lgVentes][llProduit] = QStringLiteral("[Taux]"); });
    // A new TxPreparateur is built once the labels have changed, so the result does not depend on
    // p noticing the change. With the rate in the label, 20 and 5,5 give two different labels and
    // therefore two lines.
    TxPreparateur q(J(2025, 1, 1), J(2025, 1, 31), false);
    TxEcriture f;
    q.AjouterLigne(f, q.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), M("-1"), llProduit, QStringLiteral("20")));
    q.AjouterLigne(f, q.NouvelleLigne(QStringLiteral("706000"), QStringLiteral("Ventes"), M("-1"), llProduit, QStringLiteral("5,5")));
    EXPECT_EQ(f.Lignes.size(), 2);
}

TEST_F(TransfertCompta, LigneDeTiersSelonLeMode)
{
    struct Cas {
        const char* Mode;
        bool ParTiers;
        bool Acompte;
        const char* Compte;
        const char* CompteLib;
        const char* Aux;
        // True when the line names one customer: through the auxiliary account in AUXILIAIRE mode,
        // through the account itself in FICHE mode. An advance that is not kept per third party
        // names none.
        bool Tiers;
    };
    // AUXILIAIRE posts to the collective account and puts 411DUPONT beside it; FICHE posts
    // straight to 411DUPONT. With advances kept per third party, FICHE uses 4191DUPONT; without,
    // both modes fall back to 419100, though FICHE still labels it with the customer's name.
    // ParTiers plays no part in lines that are not advances, so those have one case per mode.
    const Cas cas[] = {
        {"AUXILIAIRE", true, false, "411000", "Clients", "411DUPONT", true},
        {"AUXILIAIRE", true, true, "419100", "Acomptes clients", "411DUPONT", true},
        {"AUXILIAIRE", false, true, "419100", "Acomptes clients", "", false},
        {"FICHE", true, false, "411DUPONT", "Dupont SA", "", true},
        {"FICHE", true, true, "4191DUPONT", "Dupont SA", "", true},
        {"FICHE", false, true, "419100", "Dupont SA", "", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Mode) + (c.ParTiers ? " par tiers" : "") + (c.Acompte ? " acompte" : ""));
        Options([&](TxOptionsComptables& o) {
            o.ModeTiers = QString::fromLatin1(c.Mode);
            o.AcomptesParTiers = c.ParTiers;
        });
        // Built inside the loop, after the options of the case are written, so that each case is
        // prepared under its own mode.
        TxPreparateur p(J(2025, 1, 1), J(2025, 1, 31), false);
        const TxLigneEcriture l = p.LigneTiers(FClient, false, c.Acompte, M("12"), QStringLiteral("20"));
        EXPECT_EQ(l.Compte, QString::fromUtf8(c.Compte));
        EXPECT_EQ(l.CompteLib, QString::fromUtf8(c.CompteLib));
        EXPECT_EQ(l.CompteAux, QString::fromUtf8(c.Aux));
        // The auxiliary label goes with the auxiliary account: one is empty whenever the other is.
        EXPECT_EQ(l.CompteAuxLib, *c.Aux ? QStringLiteral("Dupont SA") : QString());
        EXPECT_EQ(l.Tiers, c.Tiers);
        EXPECT_EQ(l.Sorte, c.Acompte ? llAcompte : llTiers);
        EXPECT_EQ(l.Taux, u"20");
    }
    // An unknown third party gives an empty record, kept.
    TxPreparateur p(J(2025, 1, 1), J(2025, 1, 31), false);
    EXPECT_EQ(p.TiersCompta(987654, false).Code, QString());
}

// Third parties whose entries name one same account of theirs are points to
// correct, in both modes; the collective accounts are no such account.
TEST_F(TransfertCompta, ComptesDeTiersPartages)
{
    for (const char* mode : {"FICHE", "AUXILIAIRE"}) {
        SCOPED_TRACE(mode);
        Options([&](TxOptionsComptables& o) { o.ModeTiers = QString::fromLatin1(mode); });
        TxPreparateur p(J(2025, 1, 1), J(2025, 1, 31), false);
        // The mode is part of the code because both turns of the loop add customers to the same
        // base. The account is typed in lower case on purpose: 411dupont and 411DUPONT must count
        // as one account.
        const int32_t martin = Client(QStringLiteral("MARTIN%1").arg(QLatin1String(mode)), QStringLiteral("Martin"),
                                      QStringLiteral("411dupont"));
        const int32_t seul = Client(QStringLiteral("SEUL%1").arg(QLatin1String(mode)), QStringLiteral("Seul"), QStringLiteral("411SEUL"));
        TxEcriture e;
        p.AjouterLigne(e, p.LigneTiers(FClient, false, false, M("10"), QString()));
        p.AjouterLigne(e, p.LigneTiers(martin, false, false, M("10"), QString()));
        p.AjouterLigne(e, p.LigneTiers(seul, false, false, M("10"), QString()));
        // The second argument selects the supplier side. This supplier and the customer before it
        // each have an account to themselves and must not be reported.
        p.AjouterLigne(e, p.LigneTiers(FFournisseur, true, false, M("-10"), QString()));
        // Called once the lines are in, since the sharing is looked for among the third parties
        // the entries have used.
        p.SignalerComptesPartages();
        // The whole list is compared: in AUXILIAIRE mode the three customers also share the
        // collective account, and that must add no message.
        EXPECT_EQ(p.Resultat().Erreurs,
                  QStringList{QStringLiteral("Le compte 411DUPONT est celui de 2 clients (DUPONT, MARTIN%1) : donnez à chacun le "
                                             "sien (sa fiche, onglet Comptabilité).")
                                  .arg(QLatin1String(mode))});
    }
    // Through a whole preparation: two invoices of two customers on one account.
    const int32_t martin = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin"), QStringLiteral("411DUPONT"));
    Options([](TxOptionsComptables& o) { o.ModeTiers = QStringLiteral("FICHE"); });
    Document(TxPieceTest());
    TxPieceTest autre;
    autre.IdTiers = martin;
    Document(autre);
    const TxPreparationTransfert p = Preparer();
    // The customers made in the loop also carry 411dupont but have no document in the period, so
    // the count stays at 2.
    EXPECT_TRUE(p.Erreurs.contains(QStringLiteral("Le compte 411DUPONT est celui de 2 clients (DUPONT, MARTIN) : donnez à "
                                                  "chacun le sien (sa fiche, onglet Comptabilité).")))
        << p.Erreurs.join(u'\n').toStdString();
    EXPECT_FALSE(p.PeutPartir());
}

TEST_F(TransfertCompta, EcritureDesequilibreeEtTiersSansCompte)
{
    Options([](TxOptionsComptables& o) {
        o.Cheques = QStringLiteral("PAR_REMISE");
        o.ModeTiers = QStringLiteral("AUXILIAIRE");
    });
    const int32_t sansCompte = Client(QStringLiteral("NOUVEAU"), QStringLiteral("Nouveau client"), QString());
    const qint64 c1 = Reglement("70", QStringLiteral("20"));
    const qint64 c2 = Reglement("30", QStringLiteral("20"), 0, J(2025, 1, 21), QStringLiteral("ENCAISSEMENT"), 0, sansCompte);
    const qint64 remise = TxRemises::Creer(J(2025, 1, 25), FBanque, {c1, c2}, {});
    // Changes the deposit behind the application's back: the bank side becomes 100.01 while the
    // two payments still add up to 100, which is the 0,01 reported below.
    Ecrire(QStringLiteral("UPDATE REMISES_BANQUE SET MONTANT = MONTANT + 0.01 WHERE ID_REMISE = ?"), {Id64(remise)});
    const QString n = Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REMISES_BANQUE WHERE ID_REMISE = ?"), {Id64(remise)}, {});
    const TxPreparationTransfert p = Preparer();
    // Both problems of one deposit are reported in the same pass, each beginning with the
    // deposit's number, so the user can correct them together.
    EXPECT_EQ(p.Erreurs, (QStringList{n + QStringLiteral(" : l'écriture est déséquilibrée de 0,01."),
                                      n + QStringLiteral(" : Nouveau client n'a pas de compte (sa fiche, onglet Comptabilité).")}));
    EXPECT_FALSE(p.PeutPartir());
    // The entries with problems count in their journal all the same.
    ASSERT_EQ(p.Journaux.size(), 1);
    EXPECT_EQ(p.Journaux[0].TotalDebit, M("100.01"));
    EXPECT_EQ(p.Journaux[0].TotalCredit, M("100"));
    // Two to validate for a single deposit: it holds two payments.
    EXPECT_EQ(p.NbAValider, 2);
}

TEST_F(TransfertCompta, LongueurImposee)
{
    // Three characters where the parameters below impose 8: a short third-party account is filled
    // up with zeros, 411 becoming 41100000.
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = '411' WHERE ID_TIERS = ?"), {FClient});
    // Ten characters, over the imposed 8. The account is not cut, which could make it another
    // account; it stays whole in the entry and is reported.
    Ecrire(QStringLiteral("UPDATE BANQUES SET COMPTE_COMPTABLE = '5120000001' WHERE ID_BANQUE = ?"), {FBanque});
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('COMPTA.LONGUEUR_IMPOSEE', 'OUI') MATCHING (CLE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('COMPTA.LONGUEUR_TIERS', '8') MATCHING (CLE)"));
    Libelles([](TxLibellesEcritures& l) { l.Ajouts[lgTresorerie][llTiers] = QStringLiteral("[Compte]"); });
    const qint64 id = Reglement("10", QStringLiteral("30"));
    const QString n = Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)}, {});
    TxPieceTest d;
    // The first value is the revenue account; left empty, it makes the preparation write "?" in
    // its place.
    d.Lignes = {{"", "10", "T20"}};
    Document(d);
    const TxPreparationTransfert p = Preparer();
    const TxEcriture& e = Ecriture(p, n);
    EXPECT_EQ(Sens(e), (QStringList{"D 10.00 5120000001", "C 10.00 41100000"}));
    // The label shows the account as the files carry it.
    EXPECT_TRUE(e.Lignes[1].Libelle.endsWith(QStringLiteral(" 41100000"))) << e.Lignes[1].Libelle.toStdString();
    EXPECT_TRUE(p.Erreurs.contains(QStringLiteral("Le compte 5120000001 fait 10 caractères : le dossier impose 8 caractères à tous les "
                                                  "comptes (Administration ▸ Comptabilité).")))
        << p.Erreurs.join(u'\n').toStdString();
    // "?" stays as it is.
    bool interrogation = false;
    for (const TxEcriture& x : p.Ecritures)
        for (const TxLigneEcriture& l : x.Lignes)
            interrogation = interrogation || l.Compte == u"?";
    // Filling up "?" to 8 characters would make a missing account look like a real one.
    EXPECT_TRUE(interrogation);
}

TEST_F(TransfertCompta, ControlesDuFormatEcr)
{
    // Written in lower case here to show that the format is recognised whatever its case.
    Options([](TxOptionsComptables& o) { o.FormatFichiers = QStringLiteral("ecr"); });
    struct Cas {
        const char* Journal;
        const char* CompteBanque;
        QStringList Attendu;
    };
    // A journal becomes a file name of up to 5 letters or digits: BQ-1 fails on its hyphen, BANQUE
    // on its 6 characters. An account must begin with two digits and fit in 9 characters, so BQ512
    // fails on the first rule and 5120000001, with 10, on the second.
    const Cas cas[] = {
        {"BQ1", "512", {}},
        {"BQ-1", "512", {QStringLiteral("Le journal BQ-1 ne fait pas un nom de fichier ECR : 5 lettres ou chiffres au plus.")}},
        {"BANQUE", "512", {QStringLiteral("Le journal BANQUE ne fait pas un nom de fichier ECR : 5 lettres ou chiffres au plus.")}},
        {"BQ1", "BQ512", {QStringLiteral("Le compte BQ512 ne commence pas par deux chiffres : le format ECR ne le porte pas.")}},
        {"BQ1",
         "5120000001",
         {QStringLiteral("Le compte 5120000001 dépasse 9 caractères : le format ECR ne le porte pas (Administration ▸ Comptabilité, ou "
                         "la fiche).")}},
    };
    Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = '411' WHERE ID_TIERS = ?"), {FClient});
    Reglement("10", QStringLiteral("30"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Journal) + " " + c.CompteBanque);
        Ecrire(QStringLiteral("UPDATE BANQUES SET JOURNAL = ?, COMPTE_COMPTABLE = ? WHERE ID_BANQUE = ?"),
               {QString::fromLatin1(c.Journal), QString::fromLatin1(c.CompteBanque), FBanque});
        // Nothing is sent, so the same payment is prepared again in each case and the bank's row
        // is all that changes.
        EXPECT_EQ(Preparer().Erreurs, c.Attendu);
    }
}

TEST_F(TransfertCompta, MessagesRepetesUneFois)
{
    // Two banks whose labels differ only by case, both without account.
    const int32_t autre = Banque(QStringLiteral("BQ2"), QString(), QStringLiteral("BQ2"));
    // No WHERE clause: all the banks lose their account, and the next statement then changes the
    // case of one label.
    Ecrire(QStringLiteral("UPDATE BANQUES SET COMPTE_COMPTABLE = NULL, LIBELLE = 'Banque du port'"));
    Ecrire(QStringLiteral("UPDATE BANQUES SET LIBELLE = 'BANQUE DU PORT' WHERE ID_BANQUE = ?"), {autre});
    Reglement("10", QStringLiteral("30"));
    Reglement("20", QStringLiteral("30"), autre);
    const TxPreparationTransfert p = Preparer();
    // The filter ignores case so that a second message in capitals would show up here. The one
    // kept is spelled as it was first met.
    EXPECT_EQ(p.Erreurs.filter(QStringLiteral("n'a pas de compte comptable"), Qt::CaseInsensitive),
              QStringList{QStringLiteral("La banque Banque du port n'a pas de compte comptable (Administration ▸ Banques).")});
    // Only the message is merged; the payments still go to the journals of their two banks.
    EXPECT_EQ(p.Journaux.size(), 2);
}

} // namespace
