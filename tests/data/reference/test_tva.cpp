/*
 * Checks VAT codes through TxTvas: the accounts proposed for them, the default code, exemptions,
 * deletion and the rates kept in memory. Each test starts with emptied lists and adds the article
 * types and codes it needs, through the holder or by direct SQL. Direct SQL is used to set up
 * states and to see what was really stored, because a saved object does not receive the accounts
 * completed on the way to the database. Account numbers are built from a root, zeros and the
 * characters of the code, so most expected values can be worked out by hand.
 */
#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Tva.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

using namespace zov;
using namespace zov::test;

namespace {

class Tva : public ListesFraiches<TestBaseEmbarquee> {
protected:
    // The codes of each test, none of the model's: the default code and the
    // normal rate are read among them.
    void SetUp() override
    {
        // The base SetUp has to run first: the lists can be emptied only once it has prepared the
        // database.
        ListesFraiches<TestBaseEmbarquee>::SetUp();
        ViderListesLivrees({"CATEGORIES_VENTE", "TVA", "TYPES_ARTICLE"});
    }
    // A null comportement is written as SQL NULL through an invalid QVariant, which stands for a
    // type with no behaviour of its own. The label repeats the code.
    static void Type(const char* code, const char* comportement, bool herite, bool actif = true, int ordre = 0)
    {
        Ecrire(QStringLiteral("INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, ORDRE, ACTIF, HERITE_COMPTES, COMPORTEMENT) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {QString::fromLatin1(code), QString::fromLatin1(code), ordre, actif, herite,
                comportement ? QVariant(QString::fromLatin1(comportement)) : QVariant()});
    }
    // The column name is put into the text of the query because a placeholder can bind only a
    // value. It must therefore come from a literal in the test, never from data.
    static QString Colonne(const char* colonne, const char* code)
    {
        return Valeur(QStringLiteral("SELECT %1 FROM TVA WHERE CODE = ?").arg(QLatin1String(colonne)),
                      {QString::fromLatin1(code)});
    }
    static TxTva Nouveau(const char* code, double taux)
    {
        TxTva t = TxTvas::Nouveau();
        t.Code = QString::fromLatin1(code);
        t.Libelle = QStringLiteral("TVA ") + t.Code;
        t.Taux = taux;
        return t;
    }
};

TEST_F(Tva, NouveauCodeAvecSesComptesProposes)
{
    // Four types for four cases: a service, a type without behaviour, one that inherits its
    // accounts and one that is inactive. Only MO and PIECE are to receive accounts for the new
    // code.
    Type("MO", "PRESTATION", false, true, 1);
    Type("PIECE", nullptr, false, true, 2);
    Type("HERITE", nullptr, true);
    Type("INACTIF", nullptr, false, false);
    TxTva t = Nouveau("20", 20);
    EXPECT_EQ(TxTvas::Enregistrer(t), QStringLiteral("20"));
    EXPECT_TRUE(t.Existant);
    EXPECT_TRUE(t.Comptes.isEmpty()); // completed accounts stay in the database

    // Eleven characters in all: the root 44571, then zeros, then the code 20 at the end, so 44571
    // + 0000 + 20.
    EXPECT_EQ(Colonne("COMPTE_TVA_COLLECTEE", "20"), QStringLiteral("44571000020"));
    EXPECT_EQ(Colonne("COMPTE_TVA_DEDUCTIBLE", "20"), QStringLiteral("44566000020"));
    EXPECT_EQ(Colonne("CATEGORIE_NORME", "20"), QStringLiteral("S"));
    const TxTva lu = TxTvas::Lire(QStringLiteral(" 20 "));
    ASSERT_EQ(lu.Comptes.size(), 2);
    // The type is found whatever its case. MO is a service, so its sales root is 7060 and its
    // purchase root 6040, where PIECE has 7070 for sales.
    EXPECT_EQ(lu.ComptesDe(QStringLiteral("mo")).CompteVente, QStringLiteral("70600000020"));
    EXPECT_EQ(lu.ComptesDe(QStringLiteral("MO")).CompteAchat, QStringLiteral("60400000020"));
    EXPECT_EQ(lu.ComptesDe(QStringLiteral("PIECE")).CompteVente, QStringLiteral("70700000020"));
    EXPECT_TRUE(lu.ComptesDe(QStringLiteral("HERITE")).EstVide());
    EXPECT_EQ(TxTvas::ComptesDe(QStringLiteral("20"), QStringLiteral("MO")).CompteAchat, QStringLiteral("60400000020"));
    // A blank type gives empty accounts and no error.
    EXPECT_TRUE(TxTvas::ComptesDe(QStringLiteral("20"), QStringLiteral(" ")).EstVide());
}

TEST_F(Tva, ComptesSaisisGardesComptesNusRemplaces)
{
    Type("MO", "PRESTATION", false);
    TxTva t = Nouveau("10", 10);
    t.CompteTvaCollectee = QStringLiteral("445712");
    // 70600000000 is a bare root filled up with zeros, so it counts as not chosen and becomes
    // 70600000010. 604999 was really typed and stays as it is, even though it is shorter than
    // eleven characters.
    t.DefinirComptes(QStringLiteral("MO"), QStringLiteral("70600000000"), QStringLiteral("604999"));
    TxTvas::Enregistrer(t);
    const TxTva lu = TxTvas::Lire(QStringLiteral("10"));
    EXPECT_EQ(lu.CompteTvaCollectee, QStringLiteral("445712"));
    // The deductible account was left blank, so it is completed even though the collected one
    // beside it was typed.
    EXPECT_EQ(lu.CompteTvaDeductible, QStringLiteral("44566000010"));
    EXPECT_EQ(lu.ComptesDe(QStringLiteral("MO")).CompteVente, QStringLiteral("70600000010"));
    EXPECT_EQ(lu.ComptesDe(QStringLiteral("MO")).CompteAchat, QStringLiteral("604999"));
}

TEST_F(Tva, CategorieParDefautSelonLeTaux)
{
    // With no category given, a rate of zero is stored as E and any other rate tried here as S.
    TxTva zero = Nouveau("EXO", 0);
    TxTvas::Enregistrer(zero);
    TxTva reduit = Nouveau("5,5", 5.5);
    TxTvas::Enregistrer(reduit);
    EXPECT_EQ(Colonne("CATEGORIE_NORME", "EXO"), QStringLiteral("E"));
    EXPECT_EQ(Colonne("CATEGORIE_NORME", "5,5"), QStringLiteral("S"));
    // The comma of the code does not enter the account: 5,5 gives 55, hence 44571 + 0000 + 55.
    EXPECT_EQ(Colonne("COMPTE_TVA_COLLECTEE", "5,5"), QStringLiteral("44571000055"));
    EXPECT_EQ(TxTvas::Lire(QStringLiteral("5,5")).Taux, 5.5);
}

TEST_F(Tva, LongueurImposeeAuxComptes)
{
    // With the length imposed, 8 characters apply to typed accounts as well as to proposed ones. A
    // longer account is refused, a shorter one is filled up.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QStringLiteral("OUI"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    TxTva t = Nouveau("20", 20);
    t.CompteTvaDeductible = QStringLiteral("445660020");
    EXPECT_EQ(Refus([&] { TxTvas::Enregistrer(t); }),
              QStringLiteral("Le compte de TVA déductible 445660020 fait 9 caractères : le dossier impose 8 caractères "
                             "à tous les comptes (Administration ▸ Comptabilité)."));
    // The refusal comes before anything is written, so t is still new and the next save creates
    // the code.
    EXPECT_FALSE(TxTvas::Existe(QStringLiteral("20")));
    t.CompteTvaDeductible = QStringLiteral("4456");
    TxTvas::Enregistrer(t);
    // A typed account is filled with zeros on the right, 4456 giving 44560000. A proposed one
    // keeps the code at its end: 44571 + 0 + 20.
    EXPECT_EQ(Colonne("COMPTE_TVA_DEDUCTIBLE", "20"), QStringLiteral("44560000"));
    EXPECT_EQ(Colonne("COMPTE_TVA_COLLECTEE", "20"), QStringLiteral("44571020"));
}

TEST_F(Tva, MiseAJourEtCodeDisparu)
{
    TxTva t = Nouveau("20", 20);
    // A blank exemption code must be stored as NULL, not as a space.
    t.CodeExoneration = QStringLiteral(" ");
    t.MotifExoneration = QStringLiteral("Exonération de TVA, article 262 ter I du CGI");
    TxTvas::Enregistrer(t);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = '20' AND CODE_EXONERATION IS NULL")), 1);
    EXPECT_EQ(TxTvas::Lire(QStringLiteral("20")).MotifExoneration, QStringLiteral("Exonération de TVA, article 262 ter I du CGI"));
    t.Taux = 19.6;
    TxTvas::Enregistrer(t);
    // 19.6 has no exact binary form, so this equality asks the database to give back the very same
    // double.
    EXPECT_EQ(TxTvas::Lire(QStringLiteral("20")).Taux, 19.6);
    // The row disappears behind the holder's back while t is still marked as existing. The save
    // must fail and not quietly insert the code again.
    Ecrire(QStringLiteral("DELETE FROM TVA WHERE CODE = '20'"));
    EXPECT_EQ(Refus([&] { TxTvas::Enregistrer(t); }), QStringLiteral("Le taux de TVA n'a pas pu être enregistré."));
    EXPECT_FALSE(TxTvas::Existe(QStringLiteral("20")));
}

TEST_F(Tva, LectureDUnCodeInconnu)
{
    // Reading an unknown code does not throw. It gives an active entry that does not exist and
    // whose code stays empty, so callers have to test Existant.
    const TxTva t = TxTvas::Lire(QStringLiteral("ZZ"));
    EXPECT_FALSE(t.Existant);
    EXPECT_TRUE(t.Actif);
    EXPECT_EQ(t.Code, QString());
}

TEST_F(Tva, CodeParDefaut)
{
    EXPECT_EQ(TxTvas::CodeParDefaut(), QString());
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, ACTIF) VALUES ('Z', 0, TRUE)"));
    // A zero rate is not proposed as the default, even when it is the only code.
    EXPECT_EQ(TxTvas::CodeParDefaut(), QString());
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, ACTIF) VALUES ('R', 5.5, TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, ACTIF) VALUES ('B', 20, TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, ACTIF) VALUES ('A', 20, TRUE)"));
    // Inactive, with the highest rate and the first code in sort order: it would win if the active
    // flag were ignored.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, ACTIF) VALUES ('0', 30, FALSE)"));
    // A and B share the highest active rate, 20, and the order of the codes decides between them.
    EXPECT_EQ(TxTvas::CodeParDefaut(), QStringLiteral("A"));
    Ecrire(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = TRUE WHERE CODE IN ('R', 'Z')"));
    // The PAR_DEFAUT flag goes before the rate: R at 5.5 wins over A at 20. Z is flagged too but
    // does not come out.
    EXPECT_EQ(TxTvas::CodeParDefaut(), QStringLiteral("R"));
}

TEST_F(Tva, Exonerations)
{
    struct Cas {
        const char* Categorie;
        int32_t Regle;
        const char* Code;
    };
    // The category is trimmed and its case ignored. Result 1 comes with a code, while 0 and 2 come
    // without one, and a blank category is treated like E.
    for (const Cas& c : {Cas{"S", 0, ""}, Cas{" m ", 0, ""}, Cas{"ae", 1, "VATEX-EU-AE"}, Cas{"G", 1, "VATEX-EU-G"},
                         Cas{"O", 1, "VATEX-EU-O"}, Cas{"E", 2, ""}, Cas{"", 2, ""}, Cas{"K", 2, ""}}) {
        // The question mark shows that the function clears the code itself when it has none to
        // give.
        QString code = QStringLiteral("?");
        EXPECT_EQ(TxTvas::ExonerationDeCategorie(QString::fromLatin1(c.Categorie), code), c.Regle) << c.Categorie;
        EXPECT_EQ(code, QString::fromLatin1(c.Code)) << c.Categorie;
    }
    // K has no code in the table above, yet one is proposed for it: a proposal goes further than
    // the rule of the category.
    EXPECT_EQ(TxTvas::ExonerationProposee(QStringLiteral("k")), QStringLiteral("VATEX-EU-IC"));
    EXPECT_EQ(TxTvas::ExonerationProposee(QStringLiteral("E")), QString());
    // For E the proposal depends on the company's VAT regime, which is compared without regard to
    // spaces or case.
    Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, REGIME_TVA) VALUES ('G', 'Garage', ' franchise ')"));
    EXPECT_EQ(TxTvas::ExonerationProposee(QStringLiteral("E")), QStringLiteral("VATEX-FR-FRANCHISE"));
    // Adding an exemption code changes this count, and the check below expects the franchise code
    // to stay last.
    EXPECT_EQ(TxTvas::CodesExoneration().size(), 9);
    EXPECT_EQ(TxTvas::CodesExoneration().last().Code, QStringLiteral("VATEX-FR-FRANCHISE"));
}

TEST_F(Tva, RacinesDesTypes)
{
    Type("KG", "POIDS", false);
    Type("MO", "PRESTATION", false);
    Type("LIBRE", nullptr, false);
    struct Cas {
        const char* Type;
        const char* Vente;
        const char* Achat;
    };
    // KG has a row, so its behaviour POIDS decides and gives 7072, just as POIDS given directly
    // does. LIBRE has a row without behaviour and falls back on 7070 and 6070, like a blank type.
    for (const Cas& c : {Cas{"", "7070", "6070"}, Cas{"gamme", "7071", "6070"}, Cas{"KG", "7072", "6070"},
                         Cas{"POIDS", "7072", "6070"}, Cas{"SURFACE", "7073", "6070"}, Cas{"VOLUME", "7074", "6070"},
                         Cas{"SERIALISE", "7075", "6070"}, Cas{"mo", "7060", "6040"}, Cas{"LIBRE", "7070", "6070"},
                         Cas{"PRESTATION", "7060", "6040"}}) { // no row: the code is the behaviour
        QString v, a;
        TxTvas::RacinesDuType(QString::fromLatin1(c.Type), v, a);
        EXPECT_EQ(v + u'/' + a, QString::fromLatin1(c.Vente) + u'/' + QString::fromLatin1(c.Achat)) << c.Type;
    }
    // A blank type does have default roots, as seen above, but no accounts are proposed for it.
    EXPECT_TRUE(TxTvas::ComptesProposes(QStringLiteral(" "), QStringLiteral("20")).EstVide());
    // Each root takes the length of its class.
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_VENTES"), QStringLiteral("8"));
    // Only the unaccented letters and the digits of the code are kept, in capitals: 20B. One zero
    // fills the gap up to 8 characters: 7070 + 0 + 20B.
    EXPECT_EQ(TxTvas::CompteDepuisRacine(QStringLiteral("7070"), QStringLiteral(" é20-b ")), QStringLiteral("7070020B"));
    // The root leaves room for four characters, so a longer code loses its beginning: 123456 gives
    // 3456.
    EXPECT_EQ(TxTvas::CompteDepuisRacine(QStringLiteral("7070"), QStringLiteral("123456")), QStringLiteral("70703456"));
}

TEST_F(Tva, DefinirComptes)
{
    TxTva t = TxTvas::Nouveau();
    t.DefinirComptes(QStringLiteral("MO"), QStringLiteral(" 706 "), QString());
    ASSERT_EQ(t.Comptes.size(), 1);
    EXPECT_EQ(t.Comptes[0].CompteVente, QStringLiteral("706"));
    // The same type in another case replaces the entry instead of adding a second one. Both
    // accounts are replaced together, so the empty sales account clears 706.
    t.DefinirComptes(QStringLiteral("mo"), QString(), QStringLiteral("604"));
    ASSERT_EQ(t.Comptes.size(), 1);
    EXPECT_EQ(t.Comptes[0].CompteVente, QString());
    EXPECT_EQ(t.Comptes[0].CompteAchat, QStringLiteral("604"));
    // An entry whose two accounts are blank is removed and not kept empty.
    t.DefinirComptes(QStringLiteral("Mo"), QStringLiteral(" "), QString());
    EXPECT_TRUE(t.Comptes.isEmpty());
}

TEST_F(Tva, SuppressionDesCodes)
{
    TxTva t = Nouveau("20", 20);
    TxTvas::Enregistrer(t);
    // Written by direct SQL in order to set the SYSTEME flag, which is what makes the deletion
    // refused.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, ACTIF, SYSTEME) VALUES ('MARGE', 0, TRUE, TRUE)"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE_TVA) VALUES ('20')"));
    EXPECT_EQ(TxTvas::NbUtilisations(QStringLiteral(" 20 ")), 1);
    EXPECT_EQ(Refus([] { TxTvas::Supprimer(QStringLiteral("MARGE")); }),
              QStringLiteral("Ce code de TVA est posé par le logiciel : il ne se supprime pas."));
    EXPECT_TRUE(TxTvas::Existe(QStringLiteral("MARGE")));
    // The article counted above does not prevent the deletion. A caller who wants to warn or to
    // stop has to ask NbUtilisations beforehand.
    TxTvas::Supprimer(QStringLiteral(" 20 "));
    EXPECT_FALSE(TxTvas::Existe(QStringLiteral("20")));
}

// The rates the totals ask for on every keystroke: read once per connection,
// read again once the table has changed.
TEST_F(Tva, TauxLusUneFoisParConnexion)
{
    TxTva t20 = Nouveau("T20", 20);
    TxTvas::Enregistrer(t20);
    TxTva t55 = Nouveau("T55", 5.5);
    TxTvas::Enregistrer(t55);
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral(" T20 ")), 20);
    // An unknown or blank code gives a rate of 0 and no error, so the result alone does not tell
    // it from a real zero rate.
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral("ZZ")), 0);
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral(" ")), 0);
    QString code;
    double taux = 0;
    // The normal rate is the highest one here, T20 at 20 before T55 at 5.5.
    ASSERT_TRUE(TxTvas::TauxNormal(code, taux));
    EXPECT_EQ(code + u' ' + QString::number(taux), QStringLiteral("T20 20"));

    // Another workstation changes a rate: this one keeps what it read...
    auto autre = AutrePoste();
    autre->DansTransaction([&] { autre->Executer(QStringLiteral("UPDATE TVA SET TAUX = 21 WHERE CODE = 'T20'")); });
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral("T20")), 20);
    // ...but a transaction reads the table.
    double dedans = 0;
    // Both reads happen inside the transaction and must find the 21 committed by the other
    // workstation, not the 20 kept in memory.
    Connexion().DansTransaction([&] {
        dedans = TxTvas::Taux(QStringLiteral("T20"));
        TxTvas::TauxNormal(code, taux);
    });
    EXPECT_DOUBLE_EQ(dedans, 21);
    EXPECT_DOUBLE_EQ(taux, 21);
    // The table said changed, the next answer reads it.
    TxCacheConnexionBase::TableModifiee(QStringLiteral("TVA"));
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral("T20")), 21);

    // A write of this workstation through the holder is seen at once.
    t55.Taux = 30;
    // Saving must drop the rates kept in memory by itself. T55 at 30 then also becomes the normal
    // rate, so both answers have to be renewed.
    TxTvas::Enregistrer(t55);
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral("T55")), 30);
    ASSERT_TRUE(TxTvas::TauxNormal(code, taux));
    EXPECT_EQ(code, QStringLiteral("T55"));
    // Deleting drops them as well: T55 answers 0 again and T20 is the normal rate once more.
    TxTvas::Supprimer(QStringLiteral("T55"));
    EXPECT_DOUBLE_EQ(TxTvas::Taux(QStringLiteral("T55")), 0);
    ASSERT_TRUE(TxTvas::TauxNormal(code, taux));
    EXPECT_EQ(code, QStringLiteral("T20"));
}

} // namespace
