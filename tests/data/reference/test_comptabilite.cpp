/*
 * Checks how customer and supplier accounts are built from codes, and how the accounting options
 * behind that rule are stored. The first tests pass options held in memory and need no database.
 * The others write COMPTA. keys, either raw through TxPreferences to imitate odd stored values or
 * through TxComptabilite::Ecrire, and then look at what Lire and the length functions make of
 * them. Refusals are compared by their full message, with "<rien>" standing for a call that was
 * accepted.
 */
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/reference/Comptabilite.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Options not set here keep their defaults, including the 11-character length and the roots that
// the expected accounts below start with.
TxOptionsComptables Options(bool auxiliaire, bool droite)
{
    TxOptionsComptables o;
    o.ModeTiers = auxiliaire ? QStringLiteral("AUXILIAIRE") : QStringLiteral("FICHE");
    o.JustifieDroite = droite;
    return o;
}

// --- Accounts derived from codes: no database involved.

TEST(CompteTiers, DepuisLeCode)
{
    struct Cas {
        const char* Code;
        bool Auxiliaire;
        bool Droite;
        bool Fournisseur;
        const char* Attendu;
    };
    // In FICHE mode the code is stripped to capitals and digits, then fills what the root leaves
    // of 11 characters. After 411 there are 8 places: CARROSSERIESUD gives its first 8, CARROSSE,
    // or its last 8, SERIESUD, when right-justified. The short code 12 is padded with zeros after
    // it, or before it when right-justified. Auxiliary mode uses the cleaned code alone, uncut
    // even at 14 characters. A blank code gives no account.
    const Cas cas[] = {
        {"Carrosserie Sud", false, false, false, "411CARROSSE"},
        {"Carrosserie Sud", false, true, false, "411SERIESUD"},
        {"12", false, false, false, "41112000000"},
        {"12", false, true, false, "41100000012"},
        {"12", false, false, true, "40112000000"},
        {"Carrosserie Sud", true, false, false, "CARROSSERIESUD"},
        {"Électro Sàrl", true, false, false, "ELECTROSARL"},
        {"   ", false, false, false, ""},
        {"-./", false, false, false, "41100000000"}, // punctuation only: the root and zeros
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TxComptabilite::CompteTiers(QString::fromUtf8(c.Code), c.Fournisseur, Options(c.Auxiliaire, c.Droite)),
                  QString::fromLatin1(c.Attendu))
            << c.Code << (c.Droite ? " droite" : "") << (c.Auxiliaire ? " auxiliaire" : "");
}

TEST(CompteTiers, AcompteEtRacineTropLongue)
{
    TxOptionsComptables o;
    // The deposit root has 4 characters, which leaves 7 places: 4191, then 12, then five zeros.
    // The supplier root is 4091.
    EXPECT_EQ(TxComptabilite::CompteAcompteTiers(QStringLiteral("12"), false, o), QStringLiteral("41911200000"));
    EXPECT_EQ(TxComptabilite::CompteAcompteTiers(QStringLiteral("12"), true, o), QStringLiteral("40911200000"));
    o.AcomptesParTiers = false;
    EXPECT_EQ(TxComptabilite::CompteAcompteTiers(QStringLiteral("12"), false, o), QString());
    o.AcomptesParTiers = true;
    // The mode is recognised in lower case even when the options did not come through Lire. In
    // this mode the deposit account is the cleaned code, the same as the main account.
    o.ModeTiers = QStringLiteral("auxiliaire");
    EXPECT_EQ(TxComptabilite::CompteAcompteTiers(QStringLiteral("Électro Sàrl"), false, o), QStringLiteral("ELECTROSARL"));

    // A root as long as the length leaves no room for the code.
    TxOptionsComptables r;
    r.RacineClients = QStringLiteral("41100000000000");
    // The 14-character root is cut to 11 and the code disappears, so different codes would get
    // this same account.
    EXPECT_EQ(TxComptabilite::CompteTiers(QStringLiteral("12"), false, r), QStringLiteral("41100000000"));
}

TEST(CompteTiers, PropositionSousLongueurImposee)
{
    TxOptionsComptables o = Options(true, false);
    o.LongueurImposee = true;
    o.Longueur = 8;
    // Starts at a value that none of the outcomes uses, so the first check shows that the call
    // really set it.
    int32_t issue = -1;
    // The cleaned code has 14 characters and 8 are imposed. It is not cut: the result is empty and
    // the outcome is 2, too long. The code c12 does fit and is padded to C1200000, with outcome 0.
    EXPECT_EQ(TxComptabilite::ProposerCompteImpose(QStringLiteral("Carrosserie Sud"), false, false, o, issue), QString());
    EXPECT_EQ(issue, 2);
    EXPECT_EQ(TxComptabilite::ProposerCompteImpose(QStringLiteral("c12"), false, false, o, issue), QStringLiteral("C1200000"));
    EXPECT_EQ(issue, 0);
    // Outcome 1 means that the code has no letter or digit to build on. CompteTiers would return
    // the root and zeros here, but an imposed proposal stays empty.
    EXPECT_EQ(TxComptabilite::ProposerCompteImpose(QStringLiteral("-./"), false, false, Options(false, false), issue),
              QString());
    EXPECT_EQ(issue, 1);
}

TEST(LongueurCompte, CompleterEtImposer)
{
    // Completing trims, then adds zeros on the right up to the length: 706 gets eight of them. It
    // does not shorten, so the 12-character account on the next line comes back whole, and a blank
    // one stays empty.
    EXPECT_EQ(TxComptabilite::CompleterCompte(QStringLiteral(" 706 "), 11), QStringLiteral("70600000000"));
    EXPECT_EQ(TxComptabilite::CompleterCompte(QStringLiteral("411000000000"), 11), QStringLiteral("411000000000"));
    EXPECT_EQ(TxComptabilite::CompleterCompte(QStringLiteral("  "), 11), QString());
    EXPECT_EQ(TxComptabilite::ImposerLongueur(8, QStringLiteral("658"), QStringLiteral("X")), QStringLiteral("65800000"));
    // A length of 0 means that none is imposed: the account is trimmed but not padded.
    EXPECT_EQ(TxComptabilite::ImposerLongueur(0, QStringLiteral(" 6580000000 "), QStringLiteral("X")),
              QStringLiteral("6580000000"));
    // An account that is too long is refused, not cut, since cutting would silently point to
    // another account. The label passed in opens the message.
    EXPECT_EQ(Refus([] { TxComptabilite::ImposerLongueur(8, QStringLiteral("6580000000"), QStringLiteral("Le compte d'écart (charge)")); }),
              QStringLiteral("Le compte d'écart (charge) 6580000000 fait 10 caractères : le dossier impose 8 caractères "
                             "à tous les comptes (Administration ▸ Comptabilité)."));
}

// --- Options stored in the dossier

class Comptabilite : public TestBaseEmbarquee {
protected:
    // Counts the stored accounting options. A count of 0 shows that a refused or abandoned write
    // left nothing behind.
    static int NbClesCompta()
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE STARTING WITH 'COMPTA.'"));
    }
    // Reads the text as stored, without the defaults and corrections that Lire applies. A missing
    // key gives "<aucune ligne>".
    static QString Cle(const char* cle)
    {
        return Valeur(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = ?"), {QString::fromLatin1(cle)});
    }
};

TEST_F(Comptabilite, SansOptionsLesValeursParDefaut)
{
    const TxOptionsComptables o = TxComptabilite::Lire();
    const TxOptionsComptables d = TxComptabilite::OptionsParDefaut();
    EXPECT_EQ(o.ModeTiers, QStringLiteral("FICHE"));
    EXPECT_EQ(o.Longueur, 11);
    EXPECT_TRUE(o.AcomptesParTiers);
    EXPECT_FALSE(o.LongueurImposee);
    EXPECT_EQ(o.IngredientsVentes, QStringLiteral("707900"));
    EXPECT_EQ(o.EscompteObtenu, d.EscompteObtenu);
    EXPECT_EQ(o.DossierDuFormat(), QString());
    // Here 0 means that no length is imposed, although the options do hold a length of 11. The
    // maximum is then the general limit of 20.
    EXPECT_EQ(TxComptabilite::LongueurImposee(), 0);
    EXPECT_EQ(TxComptabilite::LongueurMaxi(), 20);
}

TEST_F(Comptabilite, ValeursStockeesHorsNormes)
{
    struct Cas {
        const char* Longueur;
        int32_t Lue;
    };
    // Lengths outside 6 to 20 are brought to the nearer limit, and text that is not a number gives
    // the default of 11. Keep 8 as the last case: it stays stored, and the checks further down
    // depend on it.
    for (const Cas& c : {Cas{"4", 6}, Cas{"25", 20}, Cas{"onze", 11}, Cas{"8", 8}}) {
        TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QString::fromLatin1(c.Longueur));
        EXPECT_EQ(TxComptabilite::Lire().Longueur, c.Lue) << c.Longueur;
    }
    // Lire tolerates loose values. Case is ignored for the mode and the file format, and 1 and
    // TRUE both count as yes. An unknown CHEQUES value falls back to its default, but an unknown
    // yes/no value reads as no, even for ACOMPTES_PAR_TIERS, whose default is yes.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.MODE_TIERS"), QStringLiteral("auxiliaire"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.CHEQUES"), QStringLiteral("n'importe"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.FORMAT_FICHIERS"), QStringLiteral("ecr"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.JUSTIFIE_DROITE"), QStringLiteral("1"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.ACOMPTES_PAR_TIERS"), QStringLiteral("peut-être"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("TRUE"));
    TxOptionsComptables o = TxComptabilite::Lire();
    EXPECT_EQ(o.ModeTiers, QStringLiteral("AUXILIAIRE"));
    EXPECT_TRUE(o.Auxiliaire());
    EXPECT_EQ(o.Cheques, QStringLiteral("DEUX_TEMPS"));
    EXPECT_TRUE(o.Ecr());
    EXPECT_TRUE(o.JustifieDroite);
    EXPECT_FALSE(o.AcomptesParTiers);
    // Only the ingredients account is fitted on reading.
    EXPECT_TRUE(o.LongueurImposee);
    EXPECT_EQ(o.IngredientsVentes, QStringLiteral("70790000"));
    EXPECT_EQ(o.EcartDebit, QStringLiteral("658000"));
    // The length rule itself accepts only "OUI".
    EXPECT_EQ(TxComptabilite::LongueurImposee(), 0);
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("oui"));
    // Lower case is accepted here too. The length now in force is the 8 stored earlier, and it
    // also becomes the maximum.
    EXPECT_EQ(TxComptabilite::LongueurImposee(), 8);
    EXPECT_EQ(TxComptabilite::LongueurMaxi(), 8);
    TxPreferences::Ecrire(QStringLiteral("COMPTA.MODE_TIERS"), QStringLiteral("AUTRE"));
    // An unknown mode goes back to the default and does not keep the AUXILIAIRE read before.
    EXPECT_EQ(TxComptabilite::Lire().ModeTiers, QStringLiteral("FICHE"));
}

TEST_F(Comptabilite, EcrireRefuseAvantToutEcrit)
{
    TxOptionsComptables o;
    o.Longueur = 21;
    EXPECT_EQ(Refus([&] { TxComptabilite::Ecrire(o); }),
              QStringLiteral("La longueur des comptes de tiers va de 6 à 20 caractères."));

    // The options are reset before each case so that a single rule is broken at a time and the
    // message can come from no other.
    o = TxOptionsComptables();
    o.RacineFournisseurs = QStringLiteral("  ");
    EXPECT_EQ(Refus([&] { TxComptabilite::Ecrire(o); }),
              QStringLiteral("En mode compte de la fiche, les racines clients et fournisseurs sont obligatoires."));

    o = TxOptionsComptables();
    o.ModeTiers = QStringLiteral("AUXILIAIRE");
    o.CollectifFournisseurs.clear();
    EXPECT_EQ(Refus([&] { TxComptabilite::Ecrire(o); }),
              QStringLiteral("En mode auxiliaire, les collectifs clients et fournisseurs sont obligatoires."));

    o = TxOptionsComptables();
    o.LongueurImposee = true;
    o.Longueur = 8;
    o.EcartDebit = QStringLiteral("6580000000");
    EXPECT_EQ(Refus([&] { TxComptabilite::Ecrire(o); }),
              QStringLiteral("Le compte d'écart (charge) 6580000000 fait 10 caractères : le dossier impose 8 caractères "
                             "à tous les comptes (Administration ▸ Comptabilité)."));
    // This check has to stay ahead of the last case, which is accepted and does write keys.
    EXPECT_EQ(NbClesCompta(), 0);

    // Auxiliary mode does without roots.
    o = TxOptionsComptables();
    o.ModeTiers = QStringLiteral("AUXILIAIRE");
    o.RacineClients.clear();
    o.RacineFournisseurs.clear();
    EXPECT_EQ(Refus([&] { TxComptabilite::Ecrire(o); }), QStringLiteral("<rien>"));
}

TEST_F(Comptabilite, EcrireAjusteEtRelit)
{
    TxOptionsComptables o;
    o.LongueurImposee = true;
    o.Longueur = 8;
    // With 8 characters imposed, the account is trimmed and padded to 65800000 before it is
    // stored. The customers' collective account, left at its default here, is fitted in the same
    // way.
    o.EcartDebit = QStringLiteral(" 658 ");
    o.FraisVentes = QStringLiteral("  ");
    o.RacineClients = QStringLiteral("4110"); // roots are not fitted
    o.DossierFec = QStringLiteral(" /srv/compta/fec ");
    TxComptabilite::Ecrire(o);
    EXPECT_EQ(Cle("COMPTA.ECART_DEBIT"), QStringLiteral("65800000"));
    EXPECT_EQ(Cle("COMPTA.COLLECTIF_CLIENTS"), QStringLiteral("41100000"));
    EXPECT_EQ(Cle("COMPTA.RACINE_CLIENTS"), QStringLiteral("4110"));
    EXPECT_EQ(Cle("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    EXPECT_EQ(Cle("COMPTA.FORMAT_FICHIERS"), QStringLiteral("FEC"));
    // An empty option removes its key and reads back as its default.
    EXPECT_EQ(Cle("COMPTA.FRAIS_VENTES"), QStringLiteral("<aucune ligne>"));
    const TxOptionsComptables lu = TxComptabilite::Lire();
    EXPECT_EQ(lu.FraisVentes, QStringLiteral("708800"));
    // The folder returned is the one for the current file format, FEC here, with its outer spaces
    // removed.
    EXPECT_EQ(lu.DossierDuFormat(), QStringLiteral("/srv/compta/fec"));

    // A blank folder removes the key instead of storing empty text. Passing false selects the FEC
    // folder.
    TxComptabilite::EcrireDossier(QStringLiteral("  "), false);
    EXPECT_EQ(Cle("COMPTA.DOSSIER_FEC"), QStringLiteral("<aucune ligne>"));
    EXPECT_EQ(TxComptabilite::Lire().DossierDuFormat(), QString());
}

TEST_F(Comptabilite, EcrireSeJointALaTransactionDeLAppelant)
{
    TxOptionsComptables o;
    o.JournalVentes = QStringLiteral("VT");
    try {
        // Ecrire must work inside a transaction that is already open. If it committed by itself,
        // VT would survive the exception thrown after it.
        Connexion().DansTransaction([&] {
            TxComptabilite::Ecrire(o);
            throw EZov(QStringLiteral("abandon"));
        });
    } catch (const EZov&) {
    }
    EXPECT_EQ(NbClesCompta(), 0);
    // The default is back, so Lire does not hold on to a value from the abandoned write.
    EXPECT_EQ(TxComptabilite::Lire().JournalVentes, QStringLiteral("VE"));
}

TEST_F(Comptabilite, ComptesDUneFiche)
{
    // A new record receives proposals; the caller's length check refuses
    // one that is too long.
    TxOptionsComptables o;
    o.ModeTiers = QStringLiteral("AUXILIAIRE");
    o.LongueurImposee = true;
    o.Longueur = 8;
    TxComptabilite::Ecrire(o);
    QString compte, acompte;
    // The proposal ignores the imposed length and returns 14 characters where 8 are allowed.
    // Refusing it is left to ControlerLongueurCompte, so a caller that skips that check would keep
    // an account of the wrong length.
    TxComptabilite::ProposerComptesTiers(QStringLiteral("Carrosserie Sud"), false, compte, acompte);
    EXPECT_EQ(compte, QStringLiteral("CARROSSERIESUD"));
    EXPECT_NE(Refus([&] { TxComptabilite::ControlerLongueurCompte(compte, QStringLiteral("Le compte")); }),
              QStringLiteral("<rien>"));
    // An existing record keeps an empty account instead.
    compte.clear();
    acompte.clear();
    // Completing fills in an account only when it fits the imposed length. This code does not, so
    // both stay empty and nothing is refused.
    TxComptabilite::CompleterComptesTiers(QStringLiteral("Carrosserie Sud"), false, compte, acompte);
    EXPECT_EQ(compte, QString());
    EXPECT_EQ(acompte, QString());
    // C12 fits and is padded to 8 characters. Both accounts are equal because auxiliary mode
    // builds them from the code alone.
    TxComptabilite::CompleterComptesTiers(QStringLiteral("C12"), false, compte, acompte);
    EXPECT_EQ(compte, QStringLiteral("C1200000"));
    EXPECT_EQ(acompte, QStringLiteral("C1200000"));
    // Accounts already there are left as they are.
    QString c2 = QStringLiteral("X"), a2 = QStringLiteral("Y");
    // Only empty accounts receive a proposal, so values already typed in can be passed through
    // this call without being lost.
    TxComptabilite::ProposerComptesTiers(QStringLiteral("C12"), false, c2, a2);
    EXPECT_EQ(c2 + a2, QStringLiteral("XY"));

    // Without an imposed length the check only trims, however long.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("NON"));
    EXPECT_EQ(TxComptabilite::ControlerLongueurCompte(QStringLiteral(" 4110000000000000000000000 "), QStringLiteral("Le compte")),
              QStringLiteral("4110000000000000000000000"));
}

} // namespace
