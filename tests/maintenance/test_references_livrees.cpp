// The reference rows of db/3190 to 3194 and db/3502 in a dossier made by « Nouveau »
// from the model: what it has, and an upgrade that brings back a deleted
// row without touching what the user changed.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/reference/Tva.h"
#include "maintenance/MiseANiveau.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Outils.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class ReferencesLivrees : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), FRacine.Config().ModelePaquet()));
        FDossier = TxConnexion::CreerDossier(QStringLiteral("NEUF"), QStringLiteral("Garage neuf"));
        TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
        Connexion().Ouvrir(TxConnexion::ParamsDossier(FDossier.Chemin));
    }
    void TearDown() override
    {
        Connexion().Fermer();
        TxConnexion::DefinirDossierProgramme(QString());
    }

    static int64_t Compter(const char* sql, const QVariantList& p = {}) { return Connexion().ScalaireInt64(QString::fromUtf8(sql), p, -1); }
    static QString Texte(const char* sql, const QVariantList& p = {})
    {
        return Connexion().ScalaireChaine(QString::fromUtf8(sql), p, QStringLiteral("<aucune>"));
    }
    static void Ecrire(const char* sql) { Connexion().DansTransaction([&] { Connexion().Executer(QString::fromUtf8(sql)); }); }

    RacineDeTest FRacine;
    TxDossier FDossier;
};

TEST_F(ReferencesLivrees, UnDossierNeufALesLignesDuLogiciel)
{
    EXPECT_EQ(Texte("SELECT LIST(CODE || ':' || CATEGORIE_NORME || ':' || COALESCE(CODE_EXONERATION, '-'), ' ') FROM "
                    "(SELECT CODE, CATEGORIE_NORME, CODE_EXONERATION FROM TVA WHERE SYSTEME ORDER BY CODE)"),
              u"EXO:E:VATEX-EU-132 EXPORT:G:VATEX-EU-G FRANCHISE:E:VATEX-FR-FRANCHISE I10:S:- LIC:K:VATEX-EU-IC MARGE:E:VATEX-EU-F "
              u"N20:S:- P21:S:- R55:S:-");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA"), 9);
    // The franchise's code is the default of a company under that regime, which no other code gives.
    EXPECT_EQ(TxTvas::CodeFranchise(), u"FRANCHISE");
    // The margin scheme's code is the program's own: no article takes it.
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA WHERE CODE = 'MARGE' AND NOT ACTIF"), 1);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA_COMPTES WHERE CODE_TVA = 'MARGE'"), 0);
    EXPECT_EQ(TxTvas::CodeParDefaut(), u"N20");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA WHERE CATEGORIE_NORME <> 'S' AND (CODE_EXONERATION IS NULL OR MOTIF_EXONERATION IS NULL)"), 0);
    EXPECT_EQ(Texte("SELECT LIST(CODE || ':' || SOUMIS_TVA || ':' || COALESCE(CODE_TVA, '-') || ':' || ZONE, ' ') FROM "
                    "(SELECT * FROM CATEGORIES_VENTE WHERE SYSTEME ORDER BY CODE)"),
              u"EXPORT:FALSE:EXPORT:HORS_UE FR:TRUE:-:FR UE:FALSE:LIC:UE");

    EXPECT_GE(Compter("SELECT COUNT(*) FROM PAYS"), 240);
    struct Pays {
        const char* Code;
        const char* Zone;
        const char* Prefixe;
        const char* Circuit;
    };
    for (const Pays& p : {Pays{"FR", "FR", "FR", "FACTURE"}, Pays{"DE", "UE", "DE", "EREPORTING"}, Pays{"GR", "UE", "EL", "EREPORTING"},
                          Pays{"CH", "HORS_UE", "-", "EREPORTING"}, Pays{"RE", "DOM_TOM", "-", "FACTURE"}})
        EXPECT_EQ(Texte("SELECT ZONE || ' ' || COALESCE(PREFIXE_TVA, '-') || ' ' || CIRCUIT_FE FROM PAYS WHERE CODE = ?",
                        {QString::fromLatin1(p.Code)}),
                  QStringLiteral("%1 %2 %3").arg(QLatin1String(p.Zone), QLatin1String(p.Prefixe), QLatin1String(p.Circuit)))
            << p.Code;
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM PAYS WHERE ZONE IN ('FR', 'UE')"), 27);
    EXPECT_EQ(Texte("SELECT NOM FROM PAYS WHERE CODE = 'DE'"), u"Allemagne");

    EXPECT_EQ(Texte("SELECT LIBELLE || ' ' || SYMBOLE || ' ' || DECIMALES FROM DEVISES WHERE CODE = 'EUR'"), u"Euro € 2");
    EXPECT_EQ(Compter("SELECT DECIMALES FROM DEVISES WHERE CODE = 'JPY'"), 0);
    // Every currency reads in French, those iso-codes' catalogue leaves in English included.
    const struct {
        const char* Code;
        const char16_t* Nom;
    } devises[] = {{"USD", u"Dollar américain"}, {"GBP", u"Livre sterling"}, {"AZN", u"Manat azerbaïdjanais"},
                   {"LAK", u"Kip laotien"}, {"USN", u"Dollar américain (jour suivant)"}, {"VES", u"Bolivar souverain"}};
    for (const auto& d : devises)
        EXPECT_EQ(Texte("SELECT LIBELLE FROM DEVISES WHERE CODE = ?", {QString::fromLatin1(d.Code)}), QString::fromUtf16(d.Nom))
            << d.Code;
    EXPECT_GE(Compter("SELECT COUNT(*) FROM DEVISES"), 150);
    // The dossier's currency alone is active: a record offers no other.
    EXPECT_EQ(Texte("SELECT LIST(CODE) FROM DEVISES WHERE ACTIF"), u"EUR");

    EXPECT_EQ(Texte("SELECT LIST(NORME, ' ') FROM (SELECT NORME FROM MOYENS_PAIEMENT ORDER BY ORDRE)"), u"10 48 20 58 30 59 1");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM MODES_REGLEMENT M WHERE (SELECT SUM(POURCENTAGE) FROM MODES_REGLEMENT_LIGNES L "
                      "WHERE L.MODE_REGLEMENT = M.CODE) = 100"),
              Compter("SELECT COUNT(*) FROM MODES_REGLEMENT"));
    EXPECT_EQ(Texte("SELECT LIST(CODE || '=' || CODE_NORME, ' ') FROM (SELECT * FROM UNITES_MESURE WHERE CODE IN ('U', 'H', 'L', 'KG', 'M', 'JEU') "
                    "ORDER BY CODE)"),
              u"H=HUR JEU=SET KG=KGM L=LTR M=MTR U=C62");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM CIVILITES"), 3);
    EXPECT_EQ(Texte("SELECT CODE FROM DEPOTS WHERE PRINCIPAL"), u"PRINCIPAL");
    EXPECT_EQ(Texte("SELECT FIRST 1 CODE FROM TYPES_TARIF WHERE ACTIF ORDER BY ORDRE, CODE"), u"PUBLIC");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM ETATS_SUIVI WHERE CODE = 'ANNULE' AND BLOQUE_TRANSFERT"), 1);
    // The follow-up of a new quote is a state the states screen lists.
    EXPECT_EQ(Texte("SELECT LIBELLE FROM ETATS_SUIVI WHERE CODE = 'ATTENTE' AND ACTIF AND NOT BLOQUE_TRANSFERT"), u"En attente");
}

// The accounts of the French chart at the dossier's length: VAT collected
// and deductible, the rate as suffix; cash on the cash account.
TEST_F(ReferencesLivrees, LesComptesDuPlanComptableFrancais)
{
    EXPECT_EQ(Texte("SELECT LIST(CODE || ':' || COMPTE_TVA_COLLECTEE || ':' || COMPTE_TVA_DEDUCTIBLE, ' ') FROM "
                    "(SELECT * FROM TVA WHERE SYSTEME ORDER BY CODE)"),
              u"EXO:44571000000:44566000000 EXPORT:44571000000:44566000000 FRANCHISE:44571000000:44566000000 "
              u"I10:44571000010:44566000010 "
              u"LIC:44571000000:44566000000 N20:44571000020:44566000020 P21:44571000021:44566000021 "
              u"R55:44571000055:44566000055");
    EXPECT_EQ(Texte("SELECT LIST(CODE || ':' || COALESCE(COMPTE_COMPTABLE, '-'), ' ') FROM (SELECT * FROM MOYENS_PAIEMENT ORDER BY ORDRE)"),
              u"ESP:53000000000 CB:- CHQ:- VIRSEPA:- VIR:- PRLSEPA:- LCR:-");
}

// A dossier made before them receives the accounts it lacks, at its own
// lengths, and keeps those it has.
TEST_F(ReferencesLivrees, UnDossierRecoitLesComptesQuiLuiManquent)
{
    struct Cas {
        const char* Nom;
        const char* Preferences;
        const char* N20;
        const char* P21;
        const char* Especes;
    };
    const Cas cas[] = {
        {"longueurs des classes", "('COMPTA.LONGUEUR_TVA', '8'), ('COMPTA.LONGUEUR_TRESO', '7')", "44571020:44566020",
         "44571021:44566021", "5300000"},
        {"longueur imposée", "('COMPTA.LONGUEUR_IMPOSEE', 'OUI'), ('COMPTA.LONGUEUR_TIERS', '9'), ('COMPTA.LONGUEUR_TVA', '8')",
         "445710020:445660020", "445710021:445660021", "530000000"},
        {"longueur illisible", "('COMPTA.LONGUEUR_TVA', 'douze'), ('COMPTA.LONGUEUR_TRESO', '4')", "44571000020:44566000020",
         "44571000021:44566000021", "530000"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        Ecrire("DELETE FROM PARAMETRES WHERE CLE STARTING WITH 'COMPTA.'");
        Ecrire("UPDATE TVA SET COMPTE_TVA_COLLECTEE = NULL, COMPTE_TVA_DEDUCTIBLE = '  ' WHERE CODE = 'N20'");
        Ecrire("UPDATE TVA SET COMPTE_TVA_COLLECTEE = '4457199' WHERE CODE = 'I10'");
        Ecrire("UPDATE MOYENS_PAIEMENT SET COMPTE_COMPTABLE = NULL WHERE CODE = 'ESP'");
        Ecrire("UPDATE MOYENS_PAIEMENT SET COMPTE_COMPTABLE = '5115' WHERE CODE = 'CB'");
        Ecrire("DELETE FROM TVA WHERE CODE = 'P21'");
        const QString valeurs = QString::fromLatin1(c.Preferences);
        for (const QString& v : valeurs.split(QStringLiteral("), ("))) {
            const QStringList kv = QString(v).remove(u'(').remove(u')').remove(u'\'').split(QStringLiteral(", "));
            Connexion().DansTransaction(
                [&] { Connexion().Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?)"), {kv[0], kv[1]}); });
        }
        EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 1);
        EXPECT_EQ(Texte("SELECT COMPTE_TVA_COLLECTEE || ':' || COMPTE_TVA_DEDUCTIBLE FROM TVA WHERE CODE = 'N20'"),
                  QString::fromLatin1(c.N20));
        EXPECT_EQ(Texte("SELECT COMPTE_TVA_COLLECTEE || ':' || COMPTE_TVA_DEDUCTIBLE FROM TVA WHERE CODE = 'P21'"),
                  QString::fromLatin1(c.P21));
        EXPECT_EQ(Texte("SELECT COMPTE_TVA_COLLECTEE || ':' || COMPTE_TVA_DEDUCTIBLE FROM TVA WHERE CODE = 'I10'"),
                  u"4457199:44566000010");
        EXPECT_EQ(Texte("SELECT COMPTE_COMPTABLE FROM MOYENS_PAIEMENT WHERE CODE = 'ESP'"), QString::fromLatin1(c.Especes));
        EXPECT_EQ(Texte("SELECT COMPTE_COMPTABLE FROM MOYENS_PAIEMENT WHERE CODE = 'CB'"), u"5115");
    }
}

// The article types the rules know, and for every VAT code the accounts the
// rate's form proposes for each type that keeps its own: a line without an
// account of its own transfers from the first day.
TEST_F(ReferencesLivrees, LesTypesDArticleEtLeursComptesParCodeDeTva)
{
    EXPECT_EQ(Texte("SELECT LIST(CODE || ':' || COMPORTEMENT || ':' || IIF(HERITE_COMPTES, 'H', '-'), ' ') FROM "
                    "(SELECT * FROM TYPES_ARTICLE WHERE ACTIF ORDER BY ORDRE)"),
              u"UNITE:UNITE:- SERIALISE:SERIALISE:- PRESTATION:PRESTATION:- NOMENCLATURE:NOMENCLATURE:- COMPOSE:COMPOSE:- "
              u"TEXTE:TEXTE:H POIDS:POIDS:- SURFACE:SURFACE:- VOLUME:VOLUME:- GAMME:GAMME:-");
    EXPECT_EQ(Texte("SELECT COMPTE_VENTE || ':' || COMPTE_ACHAT FROM TVA_COMPTES WHERE CODE_TVA = 'N20' AND TYPE_ARTICLE = 'UNITE'"),
              u"70700000N20:60700000N20");
    EXPECT_EQ(Texte("SELECT COMPTE_VENTE || ':' || COMPTE_ACHAT FROM TVA_COMPTES WHERE CODE_TVA = 'N20' AND TYPE_ARTICLE = 'PRESTATION'"),
              u"70600000N20:60400000N20");
    // Each row is what the software itself proposes for the pair; nothing for the text.
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA_COMPTES"), 8 * 9);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA_COMPTES WHERE TYPE_ARTICLE = 'TEXTE'"), 0);
    TxRequete q(Connexion(), QStringLiteral("SELECT CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT FROM TVA_COMPTES"));
    for (bool ok = q.Ouvrir(); ok && !q.Eof(); ok = q.Suivant()) {
        const TxComptesTva p = TxTvas::ComptesProposes(Rogner(q.Champ(1).Texte()), Rogner(q.Champ(0).Texte()));
        EXPECT_EQ(Rogner(q.Champ(2).Texte()) + u':' + Rogner(q.Champ(3).Texte()), p.CompteVente + u':' + p.CompteAchat)
            << q.Champ(0).Texte().toStdString() << " " << q.Champ(1).Texte().toStdString();
    }
}

// A dossier made before the types receives them at its upgrade, the accounts
// at its own lengths and for its own VAT codes too; an account the garage
// set, and a type it made inherit, stay as they are.
TEST_F(ReferencesLivrees, UnDossierSansTypesLesRecoitALaMiseANiveau)
{
    Ecrire("DELETE FROM TVA_COMPTES");
    Ecrire("DELETE FROM TYPES_ARTICLE");
    Ecrire("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('ZP', 'Zone particulière', 8.5, TRUE)");
    Ecrire("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE) VALUES ('N20', 'UNITE', '706100')");
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_VENTES"), QStringLiteral("8"));
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_ACHATS"), QStringLiteral("9"));
    ASSERT_EQ(TxMiseANiveau::EtapesManquantes().size(), 1);
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 1);
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TYPES_ARTICLE"), 10);
    EXPECT_EQ(Texte("SELECT COMPTE_VENTE || ':' || COALESCE(COMPTE_ACHAT, '-') FROM TVA_COMPTES WHERE CODE_TVA = 'N20' AND TYPE_ARTICLE = 'UNITE'"),
              u"706100:-");
    EXPECT_EQ(Texte("SELECT COMPTE_VENTE || ':' || COMPTE_ACHAT FROM TVA_COMPTES WHERE CODE_TVA = 'N20' AND TYPE_ARTICLE = 'PRESTATION'"),
              u"70600N20:604000N20");
    EXPECT_EQ(Texte("SELECT COMPTE_VENTE || ':' || COMPTE_ACHAT FROM TVA_COMPTES WHERE CODE_TVA = 'ZP' AND TYPE_ARTICLE = 'SERIALISE'"),
              u"707500ZP:6070000ZP");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA_COMPTES"), 9 * 9);

    // A VAT code deleted comes back with its accounts, but not for a type
    // the garage made inherit; a second pass adds nothing.
    Ecrire("UPDATE TYPES_ARTICLE SET HERITE_COMPTES = TRUE WHERE CODE = 'GAMME'");
    Ecrire("DELETE FROM TVA WHERE CODE = 'P21'");
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 1);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA_COMPTES WHERE CODE_TVA = 'P21'"), 8);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM TVA_COMPTES WHERE TYPE_ARTICLE = 'GAMME'"), 8);
    const QString avant = Texte("SELECT LIST(CODE_TVA || TYPE_ARTICLE || COALESCE(COMPTE_VENTE, '') || COALESCE(COMPTE_ACHAT, ''), '|') FROM "
                                "(SELECT * FROM TVA_COMPTES ORDER BY CODE_TVA, TYPE_ARTICLE)");
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    EXPECT_EQ(Texte("SELECT LIST(CODE_TVA || TYPE_ARTICLE || COALESCE(COMPTE_VENTE, '') || COALESCE(COMPTE_ACHAT, ''), '|') FROM "
                    "(SELECT * FROM TVA_COMPTES ORDER BY CODE_TVA, TYPE_ARTICLE)"),
              avant);
}

// A dossier made while the currencies iso-codes leaves untranslated shipped
// under that name: its upgrade names them in French where the name is still
// exactly the shipped one, and keeps every name the garage chose.
TEST_F(ReferencesLivrees, UneMiseANiveauNommeEnFrancaisLesDevisesLivreesEnAnglais)
{
    const struct {
        const char* Code;
        const char16_t* Avant;
        const char16_t* Apres;
    } cas[] = {
        {"AZN", u"Azerbaijan Manat", u"Manat azerbaïdjanais"},
        {"VES", u"Bolívar Soberano", u"Bolivar souverain"},
        {"MXV", u"Mexican Unidad de Inversion (UDI)", u"Unité d'investissement mexicaine (UDI)"},
        // Trailing blanks count for nothing, as the database compares.
        {"USN", u"US Dollar (Next day) ", u"Dollar américain (jour suivant)"},
        // Renamed by the garage, or no longer exactly the shipped name.
        {"LAK", u"Kip (Laos)", u"Kip (Laos)"},
        {"CHE", u"wir euro", u"wir euro"},
        // Never shipped under another name.
        {"USD", u"Dollar des États-Unis", u"Dollar des États-Unis"},
    };
    for (const auto& c : cas)
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE DEVISES SET LIBELLE = ? WHERE CODE = ?"),
                                 {QString::fromUtf16(c.Avant), QString::fromLatin1(c.Code)});
        });
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    for (const auto& c : cas)
        EXPECT_EQ(Texte("SELECT LIBELLE FROM DEVISES WHERE CODE = ?", {QString::fromLatin1(c.Code)}), QString::fromUtf16(c.Apres))
            << c.Code;
    // Replayed, it changes nothing more.
    const QString avant = Texte("SELECT LIST(CODE || '=' || LIBELLE, '|') FROM (SELECT * FROM DEVISES ORDER BY CODE)");
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    EXPECT_EQ(Texte("SELECT LIST(CODE || '=' || LIBELLE, '|') FROM (SELECT * FROM DEVISES ORDER BY CODE)"), avant);
}

TEST_F(ReferencesLivrees, RejoueesEllesRendentLesLignesSansToucherAuxRetouches)
{
    TxTva n20 = TxTvas::Lire(QStringLiteral("N20"));
    n20.Libelle = QStringLiteral("TVA 20 % (garage)");
    TxTvas::Enregistrer(n20);
    TxTva i10 = TxTvas::Lire(QStringLiteral("I10"));
    i10.ParDefaut = true;
    TxTvas::Enregistrer(i10);
    Ecrire("UPDATE PAYS SET NOM = 'Deutschland' WHERE CODE = 'DE'");
    Ecrire("DELETE FROM TVA WHERE CODE = 'P21'");
    Ecrire("DELETE FROM PAYS WHERE CODE = 'CH'");
    Ecrire("DELETE FROM ETATS_SUIVI WHERE CODE = 'ANNULE'");
    Ecrire("DELETE FROM CATEGORIES_VENTE WHERE CODE = 'UE'");
    // A user's own row of a code the software does not know stays too.
    Ecrire("UPDATE OR INSERT INTO CIVILITES (CODE, LIBELLE, ORDRE) VALUES ('Dr', 'Docteur', 4) MATCHING (CODE)");
    // A VAT code missing: the dossier is behind, and its upgrade runs the
    // VAT step again (after a backup) with every replayable one.
    EXPECT_EQ(TxMiseANiveau::EtapesManquantes().size(), 1);
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(true), 1);
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    EXPECT_EQ(Texte("SELECT LIBELLE FROM TVA WHERE CODE = 'N20'"), u"TVA 20 % (garage)");
    EXPECT_EQ(Texte("SELECT NOM FROM PAYS WHERE CODE = 'DE'"), u"Deutschland");
    EXPECT_EQ(Texte("SELECT LIBELLE || ' ' || CAST(TAUX AS NUMERIC(5, 1)) || ' ' || SYSTEME FROM TVA WHERE CODE = 'P21'"),
              u"Taux particulier 2,1 % 2.1 TRUE");
    EXPECT_EQ(Texte("SELECT NOM FROM PAYS WHERE CODE = 'CH'"), u"Suisse");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM ETATS_SUIVI WHERE CODE = 'ANNULE'"), 1);
    EXPECT_EQ(Texte("SELECT CODE_TVA || ' ' || ZONE FROM CATEGORIES_VENTE WHERE CODE = 'UE'"), u"LIC UE");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM CIVILITES"), 4);
    // The user's own default stands.
    EXPECT_EQ(TxTvas::CodeParDefaut(), u"I10");

    // Nothing left to add: a second upgrade changes nothing.
    const QString avant = Texte("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM PAYS) || '/' || (SELECT COUNT(*) FROM DEVISES) || '/' || "
                                "(SELECT COUNT(*) FROM MOYENS_PAIEMENT) FROM TVA");
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    EXPECT_EQ(Texte("SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM PAYS) || '/' || (SELECT COUNT(*) FROM DEVISES) || '/' || "
                    "(SELECT COUNT(*) FROM MOYENS_PAIEMENT) FROM TVA"),
              avant);
}

} // namespace
