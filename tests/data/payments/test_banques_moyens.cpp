// Banks and payment means: normalisation, the one default bank, imposed
// account length, stale saves, deletion against the payments and deposits
// that use them, and the choice of a means for a norm.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/payments/Banques.h"
#include "data/payments/MoyensPaiement.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"
#include "tests/support/Outils.h"

using namespace zov;
using zov::test::Refus;

namespace {

// Saves, reads and deletes banks and payment means in the fixture's database, then compares the
// records handed back, the stored rows and the French refusal texts. Banks and means go through
// their services, so the rules under test apply to them, while third parties, payments and
// deposits are plain SQL rows that only have to exist. A save writes the normalised values and the
// row version back into the record it is given, so a test that needs an outdated copy takes it
// before the next save. Proposed defaults and orders depend on the rows already there, which makes
// the sequence of saves matter.
class BanquesMoyens : public zov::test::TestBaseEmbarquee {
protected:
    // The means each test saves, none of the model's.
    void SetUp() override
    {
        zov::test::TestBaseEmbarquee::SetUp();
        // Comes after the base set-up, which provides the database. With the table empty, the
        // tests can count on a first proposed Ordre of 1 and on lists holding just their own
        // means.
        zov::test::ViderListesLivrees({"MOYENS_PAIEMENT"});
    }
    // Returns the record after its save, so the caller has the stored Id and VersionLigne. The
    // parDefaut argument replaces what Nouveau proposes, which is true on an empty table.
    static TxBanque Banque(const char* code, bool parDefaut = false)
    {
        TxBanque b = TxBanques::Nouveau();
        b.Code = QString::fromUtf8(code);
        b.Libelle = QStringLiteral("Banque ") + b.Code;
        b.ParDefaut = parDefaut;
        TxBanques::Enregistrer(b);
        return b;
    }
    // A banque of 0 means no bank is attached; another value must be the id of an existing bank,
    // or the save is refused.
    static void Moyen(const char* code, const char* norme, int ordre, bool actif = true, int32_t banque = 0)
    {
        TxMoyenPaiement m = TxMoyensPaiement::Nouveau();
        m.Code = QString::fromUtf8(code);
        m.Libelle = QString::fromUtf8(code);
        m.Norme = QString::fromUtf8(norme);
        m.Ordre = ordre;
        m.Actif = actif;
        m.IdBanque = banque;
        TxMoyensPaiement::Enregistrer(m);
    }
    static int Compter(const QString& sql, const QVariantList& p = {})
    {
        // The fallback of -1 keeps a missing result apart from a real count of 0.
        return Connexion().ScalaireEntier(sql, p, -1);
    }
    static void Executer(const QString& sql, const QVariantList& p = {})
    {
        Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
    }
    static int32_t Client()
    {
        Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C1')"));
        // The highest id is the row just inserted, as nothing else adds to TIERS during a test.
        return Compter(QStringLiteral("SELECT MAX(ID_TIERS) FROM TIERS"));
    }
};

TEST_F(BanquesMoyens, LaPremiereBanqueEstParDefautEtIlNEnResteQuUne)
{
    EXPECT_TRUE(TxBanques::Nouveau().ParDefaut);
    const TxBanque a = Banque("A", true);
    EXPECT_FALSE(TxBanques::Nouveau().ParDefaut);
    Banque("B", true);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE PAR_DEFAUT")), 1);
    // Bank A is read again because saving B changed its row, not the local copy, which still says
    // ParDefaut.
    EXPECT_FALSE(TxBanques::Lire(a.Id).ParDefaut);
    // B leads the list although A was saved first and sorts before it: the default bank comes
    // first.
    EXPECT_EQ(TxBanques::Choix().value(0).Libelle, u"Banque B");
}

TEST_F(BanquesMoyens, LesIdentifiantsSontSansBlancsEtEnMajuscules)
{
    TxBanque b = TxBanques::Nouveau();
    b.Code = QStringLiteral("  bq1 ");
    b.Libelle = QStringLiteral(" Banque X ");
    b.Iban = QStringLiteral("fr76 3000 6000 01");
    b.Bic = QStringLiteral(" agri frpp ");
    b.Ics = QStringLiteral("fr12 zzz 123456");
    b.Journal = QStringLiteral(" bq ");
    // The save normalises b in place, so the checks below read it without reloading. Inner blanks
    // go as well as outer ones: "fr76 3000 6000 01" becomes FR763000600001.
    const int32_t id = TxBanques::Enregistrer(b);
    EXPECT_EQ(b.Id, id);
    EXPECT_TRUE(b.Existant);
    EXPECT_EQ(b.Code, u"BQ1");
    EXPECT_EQ(b.Iban, u"FR763000600001");
    EXPECT_EQ(b.Bic, u"AGRIFRPP");
    EXPECT_EQ(b.Ics, u"FR12ZZZ123456");
    EXPECT_EQ(b.Journal, u"BQ");
    // The label shows the first four and last four characters of the normalised IBAN, enough to
    // tell two accounts apart in a list.
    EXPECT_EQ(TxBanques::Choix().value(0).Libelle, QStringLiteral("Banque X  -  FR76…0001"));
    // The same code typed another way is taken.
    TxBanque autre = TxBanques::Nouveau();
    autre.Code = QStringLiteral(" Bq1");
    autre.Libelle = QStringLiteral("Autre");
    EXPECT_EQ(Refus([&] { TxBanques::Enregistrer(autre); }), u"Le code BQ1 est déjà celui d'une autre banque.");
    // Without IBAN the label stands alone.
    Banque("SANS");
    // Index 1, because BQ1 took the default mark proposed on the empty table and stays first.
    EXPECT_EQ(TxBanques::Choix().value(1).Libelle, u"Banque SANS");
}

TEST_F(BanquesMoyens, LesRefusDeSaisie)
{
    // Debut is only the start of the expected message, since the length refusals continue with
    // further detail.
    struct Cas {
        const char* Code;
        const char* Libelle;
        const char* Iban;
        const char* Debut;
    };
    // Each row breaks one rule and keeps the other fields valid. The long code has 21 letters for
    // a limit of 20, and the IBAN has 35 characters without its blanks for a limit of 34.
    const Cas cas[] = {
        {" ", "X", "", "Le code de la banque est obligatoire."},
        {"A", "  ", "", "Le libellé de la banque est obligatoire."},
        {"ABCDEFGHIJKLMNOPQRSTU", "X", "", "Le code de la banque : 20 caractères au plus"},
        {"A", "X", "FR76 3000 6000 0112 3456 7890 1891 2345 678", "L'IBAN : 34 caractères au plus"},
    };
    for (const Cas& k : cas) {
        TxBanque b = TxBanques::Nouveau();
        b.Code = QString::fromUtf8(k.Code);
        b.Libelle = QString::fromUtf8(k.Libelle);
        b.Iban = QString::fromUtf8(k.Iban);
        const TxBanque avant = b;
        const QString m = Refus([&] { TxBanques::Enregistrer(b); });
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(k.Debut))) << m.toStdString();
        // A refused save must leave the record as typed. The row with a blank code is the one that
        // proves it, as normalising would have emptied that code.
        EXPECT_EQ(b.Code, avant.Code);
    }
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES")), 0);
}

TEST_F(BanquesMoyens, LeCompteSuitLaLongueurImposee)
{
    // The two preferences work together: the first turns the imposed length on, the second sets it
    // to 8. " 512 " is then trimmed and filled with zeros on the right, giving 51200000.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    TxBanque b = TxBanques::Nouveau();
    b.Code = QStringLiteral("A");
    b.Libelle = QStringLiteral("A");
    b.CompteComptable = QStringLiteral(" 512 ");
    TxBanques::Enregistrer(b);
    EXPECT_EQ(b.CompteComptable, u"51200000");
    // Ten digits exceed the imposed 8: an account that is too long is refused, never cut, since
    // cutting would name another account.
    b.CompteComptable = QStringLiteral("5121234567");
    EXPECT_TRUE(Refus([&] { TxBanques::Enregistrer(b); }).startsWith(u"Le compte de la banque 5121234567 fait 10 caractères"));
}

TEST_F(BanquesMoyens, UneBanqueModifieeAilleursEstRefuseeEtSaVersionMonteDeUn)
{
    TxBanque b = Banque("A");
    EXPECT_EQ(b.VersionLigne, 0);
    // This copy keeps version 0 and plays the form still open on another workstation.
    TxBanque ouverte = b;
    b.Libelle = QStringLiteral("Changée");
    TxBanques::Enregistrer(b);
    // The statement adds 1 and so does the version trigger: +1 in all.
    EXPECT_EQ(b.VersionLigne, 1);
    ouverte.Libelle = QStringLiteral("Périmée");
    ouverte.ParDefaut = true;
    EXPECT_EQ(Refus<EZovConflitMaj>([&] { TxBanques::Enregistrer(ouverte); }),
              u"Cette banque a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer.");
    EXPECT_EQ(TxBanques::Lire(b.Id).Libelle, u"Changée");
    // The default marks of the refused save were rolled back too.
    Banque("B", true);
    // Read again so that both copies carry the row's current version; saving one then leaves the
    // other a version behind. B holds the default mark by now, so a mark moved by the refused save
    // would show.
    ouverte = TxBanques::Lire(b.Id);
    TxBanque stale = ouverte;
    TxBanques::Enregistrer(ouverte);
    stale.ParDefaut = true;
    EXPECT_THROW(TxBanques::Enregistrer(stale), EZovConflitMaj);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE PAR_DEFAUT AND CODE = 'B'")), 1);
}

TEST_F(BanquesMoyens, UneBanqueUtiliseeNeSeSupprimePasEtSesMoyensSontDetaches)
{
    const int32_t client = Client();
    const TxBanque clients = Banque("CLI");
    const TxBanque fournisseurs = Banque("FOU");
    const TxBanque remises = Banque("REM");
    const TxBanque libre = Banque("LIB");
    Executer(QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_BANQUE) "
                            "VALUES ('RC-1', 'ENCAISSEMENT', ?, CURRENT_DATE, 10, ?)"),
             {client, clients.Id});
    Executer(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, ID_BANQUE) "
                            "VALUES ('RGF-1', 'DECAISSEMENT', ?, CURRENT_DATE, 10, ?)"),
             {client, fournisseurs.Id});
    Executer(QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, ID_BANQUE) VALUES ('RQ-1', ?)"), {remises.Id});
    Moyen("CHQ", "20", 1, true, libre.Id);

    EXPECT_EQ(TxBanques::NbUtilisations(clients.Id), 1);
    EXPECT_EQ(Refus([&] { TxBanques::Supprimer(clients.Id); }),
              u"1 règlement est arrivé sur cette banque : elle ne se supprime pas. Décochez « Active » pour ne plus la proposer.");
    // Supplier payments block the deletion just as customer payments do.
    EXPECT_TRUE(Refus([&] { TxBanques::Supprimer(fournisseurs.Id); }).startsWith(u"1 règlement est arrivé"));
    // A deposit blocks it too, but with its own message, because the user has to move the deposit
    // rather than untick the bank.
    EXPECT_EQ(Refus([&] { TxBanques::Supprimer(remises.Id); }),
              u"Cette banque a encore des remises en banque : retirez-les ou rattachez-les ailleurs, puis recommencez la suppression.");
    TxBanques::Supprimer(libre.Id);
    EXPECT_FALSE(TxBanques::Lire(libre.Id).Existant);
    // A means does not hold its bank back: the deletion succeeds and the link falls to 0. The
    // lower-case code still finds CHQ.
    EXPECT_EQ(TxMoyensPaiement::Banque(QStringLiteral("chq")), 0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES")), 3);
}

TEST_F(BanquesMoyens, UnMoyenSeChoisitParSaNorme)
{
    EXPECT_EQ(TxMoyensPaiement::Nouveau().Ordre, 1);
    Moyen("VIR", "30", 1);
    Moyen("SEPA", "58", 2);
    Moyen("ESP", "10", 3);
    Moyen("CPT", "42", 5, false);
    // The proposed order is the highest one plus 1, inactive means included: orders 1, 2, 3 and 5
    // give 6, where counting the four rows would give 5.
    EXPECT_EQ(TxMoyensPaiement::Nouveau().Ordre, 6);
    struct Cas {
        const char* Norme;
        const char* Attendu;
    };
    // With CPT inactive, norm 42 falls back on the transfer of norm 30, hence VIR. Norms 20 and 59
    // have no such fallback and give an empty code. The last row is compared as a plain value, so
    // it matches nothing.
    const Cas avantCompte[] = {{"42", "VIR"}, {"58", "SEPA"}, {" 30 ", "VIR"}, {"10", "ESP"}, {"20", ""}, {"59", ""}, {"", ""},
                               {"10') OR (1 = 1", ""}};
    for (const Cas& k : avantCompte)
        EXPECT_EQ(TxMoyensPaiement::MoyenPourNorme(QString::fromUtf8(k.Norme)), QString::fromUtf8(k.Attendu)) << k.Norme;
    Moyen("CPT2", "42", 9);
    // An active means of the exact norm wins over the fallback, even though its order 9 comes
    // after VIR's 1.
    EXPECT_EQ(TxMoyensPaiement::MoyenPourNorme(QStringLiteral("42")), u"CPT2");
    EXPECT_EQ(TxMoyensPaiement::NormeDe(QStringLiteral(" CPT2 ")), u"42");
    EXPECT_TRUE(TxMoyensPaiement::NormeDe(QStringLiteral("INCONNU")).isEmpty());

    // The inactive means shows only where it is carried.
    QStringList codes;
    for (const TxCodeLibelle& c : TxMoyensPaiement::Choix(QStringLiteral("CPT")))
        codes << c.Code;
    // The carried inactive means takes its place by order, CPT at 5 before CPT2 at 9, instead of
    // being added at the end.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("VIR"), QStringLiteral("SEPA"), QStringLiteral("ESP"), QStringLiteral("CPT"),
                                  QStringLiteral("CPT2")}));
    EXPECT_EQ(TxMoyensPaiement::Choix(QStringLiteral("INCONNU")).size(), 4);
}

TEST_F(BanquesMoyens, LesRefusDesMoyens)
{
    TxMoyenPaiement m = TxMoyensPaiement::Nouveau();
    m.Code = QStringLiteral("x");
    m.Libelle = QStringLiteral("X");
    m.Norme = QStringLiteral("31");
    EXPECT_EQ(Refus([&] { TxMoyensPaiement::Enregistrer(m); }), u"Choisissez ce que le moyen de paiement est pour la norme.");
    m.Norme = QStringLiteral("1");
    m.IdBanque = 999;
    EXPECT_EQ(Refus([&] { TxMoyensPaiement::Enregistrer(m); }), u"Cette banque n'existe plus.");
    m.IdBanque = 0;
    // A means is identified by its code, so the save returns the normalised code where a bank's
    // save returns an id.
    EXPECT_EQ(TxMoyensPaiement::Enregistrer(m), u"X");
    TxMoyenPaiement double_ = TxMoyensPaiement::Nouveau();
    double_.Code = QStringLiteral(" x ");
    double_.Libelle = QStringLiteral("Y");
    EXPECT_EQ(Refus([&] { TxMoyensPaiement::Enregistrer(double_); }), u"Le code X est déjà celui d'un autre moyen de paiement.");
    // Copied after the first save, so it holds version 0 while the next save takes the row to 1.
    TxMoyenPaiement perime = m;
    m.Libelle = QStringLiteral("Z");
    TxMoyensPaiement::Enregistrer(m);
    EXPECT_EQ(m.VersionLigne, 1);
    EXPECT_EQ(Refus<EZovConflitMaj>([&] { TxMoyensPaiement::Enregistrer(perime); }),
              u"Ce moyen de paiement a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer.");

    const int32_t client = Client();
    // The payment refers to the means by its code, not by an id, so uses are counted on that text.
    Executer(QStringLiteral("INSERT INTO REGLEMENTS_FOURNISSEURS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN) "
                            "VALUES ('RGF-1', 'DECAISSEMENT', ?, CURRENT_DATE, 10, 'X')"),
             {client});
    EXPECT_EQ(TxMoyensPaiement::NbUtilisations(QStringLiteral("X")), 1);
    EXPECT_TRUE(Refus([] { TxMoyensPaiement::Supprimer(QStringLiteral("X")); }).startsWith(u"1 règlement porte ce moyen"));
    EXPECT_TRUE(TxMoyensPaiement::Existe(QStringLiteral("x")));
}

// A wrong IBAN key is a warning of the service; the bank still saves, and a
// BIC with digits in its first four characters (ISO 9362:2014) is none.
TEST_F(BanquesMoyens, AvisIbanEtBic)
{
    TxBanque b = TxBanques::Nouveau();
    b.Code = QStringLiteral("BQX");
    b.Libelle = QStringLiteral("Banque aux clés fausses");
    b.Iban = QStringLiteral("FR76 3000 4008 1900 0123 4567 878");
    b.Bic = QStringLiteral("1234FRPP");
    const TxAvisChamps avis = TxBanques::Avertissements(b);
    ASSERT_EQ(avis.size(), 1);
    EXPECT_EQ(avis[0].Champ, QStringLiteral("Iban"));
    EXPECT_EQ(avis[0].Message, QStringLiteral("La clé de cet IBAN ne correspond pas : vérifiez les 27 caractères."));
    EXPECT_GT(TxBanques::Enregistrer(b), 0);
    EXPECT_EQ(TxBanques::Lire(b.Id).Iban, QStringLiteral("FR7630004008190001234567878"));
    // The last digit goes from 8 to 9, which makes the key right, so the single warning left must
    // come from the BIC. Its digit falls in the country letters, the fifth and sixth characters,
    // here F1.
    b.Iban = QStringLiteral("FR7630004008190001234567879");
    b.Bic = QStringLiteral("BNPAF1PP");
    const TxAvisChamps bic = TxBanques::Avertissements(b);
    ASSERT_EQ(bic.size(), 1);
    EXPECT_EQ(bic[0].Champ, QStringLiteral("Bic"));
}

} // namespace
