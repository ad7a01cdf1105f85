// Sample sets: reading their values, finding the file, and playing the
// master-data sections into a sample dossier.
#include "core/Preferences.h"
#include "data/reference/Clients.h"
#include "data/reference/Societe.h"
#include "maintenance/LectureJeu.h"
#include "maintenance/TiersExemple.h"
#include "tests/maintenance/JeuDeTest.h"

#include <QJsonDocument>

using namespace zov;
using namespace zov::test;

namespace {

// Text that does not parse, or whose root is not an object, gives an empty object and no error, so
// a typo in a test's JSON shows up as absent keys.
QJsonObject Objet(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Runs f and returns the text of the Exception it throws, or an empty string when it returns
// normally. Other exception types are not caught here and fail the test through the framework.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(LectureJeu, LecteursDeValeurs)
{
    const QJsonObject o = Objet(R"({"a": 2.5, "b": 3.5, "c": "3", "d": 12345.67, "e": "12345", "f": 12, "g": 0.1,
                                    "h": true, "n": null, "t": [1], "grand": 3e10})");
    struct Cas {
        const char* Cle;
        int Attendu;
    };
    // Every call passes 2 as its default. Halves go to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4, which rules out both truncation and rounding up. A quoted number, a null and an
    // absent key all fall back to the default.
    for (const Cas& c : {Cas{"a", 2}, Cas{"b", 4}, Cas{"c", 2}, Cas{"n", 2}, Cas{"absent", 2}, Cas{"f", 12}})
        EXPECT_EQ(JsonEntier(o, QString::fromLatin1(c.Cle), 2), c.Attendu) << c.Cle;
    // 3e10 does not fit a 32-bit integer (maximum 2147483647): the reader throws with a message
    // and neither wraps nor returns the default.
    EXPECT_NE(Message([&] { JsonEntier(o, QStringLiteral("grand"), 0); }), QString());

    // DepuisUnites counts ten-thousandths: 12345.67 is 123456700 units.
    EXPECT_EQ(JsonMonnaie(o, QStringLiteral("d"), Monnaie(10000)), Monnaie::DepuisUnites(123456700));
    // The quoted "12345" is not converted, so the default amount comes back.
    EXPECT_EQ(JsonMonnaie(o, QStringLiteral("e"), Monnaie(10000)), Monnaie(10000));

    EXPECT_EQ(JsonTexte(o, QStringLiteral("f")), u"12");
    EXPECT_EQ(JsonTexte(o, QStringLiteral("g")), u"0.1");
    EXPECT_EQ(JsonTexte(o, QStringLiteral("h")), u"true");
    // An array is present but has no text form: it gives an empty string, not the default "x". A
    // null, on the next line, does give the default.
    EXPECT_EQ(JsonTexte(o, QStringLiteral("t"), QStringLiteral("x")), QString());
    EXPECT_EQ(JsonTexte(o, QStringLiteral("n"), QStringLiteral("x")), u"x");
    EXPECT_EQ(JsonTexte(std::nullopt, QStringLiteral("f"), QStringLiteral("x")), u"x");
    // Presence is about the key alone: a null value counts as present here, although the readers
    // above treat it as missing.
    EXPECT_TRUE(JsonPresent(o, QStringLiteral("n")));
    EXPECT_FALSE(JsonBooleen(o, QStringLiteral("c"), false));

    // Of the five elements, the text and the number never reach the callback, so it runs three
    // times. Returning false for x = 2 does not stop the loop; it only leaves that element out of
    // the result, which is 2.
    int vus = 0;
    EXPECT_EQ(JsonPourChaque(Objet(R"({"l": [{"x": 1}, "texte", 3, {"x": 2}, {"x": 3}]})"), QStringLiteral("l"),
                             [&](const QJsonObject& e) {
                                 ++vus;
                                 return JsonEntier(e, QStringLiteral("x"), 0) != 2;
                             }),
              2);
    EXPECT_EQ(vus, 3);
}

class JeuExemple : public JeuDeTest {};

TEST_F(JeuExemple, FichierDuJeu)
{
    // The three leading bytes are the UTF-8 byte order mark, which the loader has to accept.
    const QString chemin = EcrireJeu(QStringLiteral("plein"), "\xEF\xBB\xBF{\"societe\": {\"ville\": \"Essaiville\"}}");
    EXPECT_EQ(JsonTexte(JsonObjet(TxJeuExemple::ChargerJeu(chemin), QStringLiteral("societe")), QStringLiteral("ville")), u"Essaiville");
    // The same set is found by its bare name as well as by its full path.
    EXPECT_TRUE(TxJeuExemple::ChargerJeu(QStringLiteral("plein")).contains(QStringLiteral("societe")));

    // Valid JSON is not enough: a root that is an array is refused with the same message as
    // unreadable content.
    const QString tableau = EcrireJeu(QStringLiteral("tableau"), "[{}]");
    EXPECT_EQ(Message([&] { TxJeuExemple::ChargerJeu(tableau); }), QStringLiteral("Le jeu d'exemple %1 est illisible.").arg(tableau));
    // A bare name is completed with the folder and ".json". The message quotes the name as given,
    // then the full path that was tried.
    const QString absent = TxJeuExemple::DossierJeux() + QStringLiteral("absent.json");
    EXPECT_EQ(Message([&] { TxJeuExemple::ChargerJeu(QStringLiteral("absent")); }),
              QStringLiteral("Le jeu d'exemple absent est introuvable (%1).").arg(absent));
}

TEST_F(JeuExemple, JeuVidePoseLaSocieteParDefaut)
{
    const QStringList lignes = Jouer("{}", QStringLiteral("ESSAI"), QStringLiteral("Garage d'essai"));
    // The whole list is compared, so sections absent from the set must not log anything.
    EXPECT_EQ(lignes, QStringList{QStringLiteral("Société ESSAI : Garage d'essai")});
    const TxRenseignements r = TxSocieteDal::Lire();
    EXPECT_EQ(r.RaisonSociale, u"Garage d'essai");
    EXPECT_EQ(r.FormeJuridique, u"SAS");
    EXPECT_EQ(r.Capital, Monnaie(10000));
    EXPECT_EQ(QString(r.Siret).remove(u' '), u"00000000000000");
    EXPECT_EQ(r.CodePostal, u"00100");
    EXPECT_EQ(r.Ville, u"Exempleville");
    // Without dates in the set, the financial year is the current calendar year, taken from the
    // system clock.
    const int annee = QDate::currentDate().year();
    EXPECT_EQ(r.ExerciceDebut, DateHeure::Depuis(QDate(annee, 1, 1)));
    EXPECT_EQ(r.ExerciceFin, DateHeure::Depuis(QDate(annee, 12, 31)));
}

TEST_F(JeuExemple, ParametresPreferencesEtLogo)
{
    const QStringList lignes = Jouer(R"({
        "preferences": {"COMPTA.LONGUEUR_TIERS": 8, "VENTES.NOTE": "oui"},
        "logo": "../absent.png",
        "unites": [{"code": "PCE", "libelle": "Pièce", "decimales": 2.5}, {"code": "ML", "decimales": 3.5}, {"code": "MIN", "decimales": "3"}, "mot"],
        "etats_suivi": [{"code": "RELANCE", "libelle": "Relancé"}]
    })");
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QString()), u"8");
    // Decimals follow JsonEntier's rounding: 2.5 is stored as 2 and 3.5 as 4, while the quoted "3"
    // is ignored and leaves 2.
    EXPECT_EQ(Lire(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = 'PCE'")), u"2");
    EXPECT_EQ(Lire(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = 'ML'")), u"4");
    EXPECT_EQ(Lire(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = 'MIN'")), u"2");
    EXPECT_TRUE(lignes.contains(QStringLiteral("Préférences du dossier : 2")));
    // The bare "mot" in the list is not an object and is not counted.
    EXPECT_TRUE(lignes.contains(QStringLiteral("Unités de mesure : 3")));
    EXPECT_TRUE(lignes.contains(QStringLiteral("États de suivi : 1")));
    // A name that leaves the sets' folder is never copied.
    EXPECT_TRUE(lignes.contains(
        QStringLiteral("Logo %1../absent.png introuvable : le dossier n'en aura pas.").arg(TxJeuExemple::DossierJeux())));

    // A replay skips the codes it finds.
    const QStringList encore = Jouer(R"({"unites": [{"code": "PCE"}]})");
    // A section that adds nothing writes no line at all, rather than a count of zero.
    EXPECT_FALSE(encore.join(u'|').contains(QStringLiteral("Unités")));
}

TEST_F(JeuExemple, TiersComptesReferencesEtLivraison)
{
    // The account is the prefix followed by the code in capitals; the hyphen and the accented
    // letter are dropped, not replaced, so "fou-méca" becomes FOUMCA.
    EXPECT_EQ(TxTiersExemple::CompteTiers(QStringLiteral("401"), QStringLiteral("fou-méca")), u"401FOUMCA");
    // The length limit includes the prefix: 3 + 8 = 11 characters by default, and 8 in all once
    // the preference below is set.
    EXPECT_EQ(TxTiersExemple::CompteTiers(QStringLiteral("401"), QStringLiteral("ABCDEFGHIJ")), u"401ABCDEFGH");
    TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QStringLiteral("8"));
    EXPECT_EQ(TxTiersExemple::CompteTiers(QStringLiteral("401"), QStringLiteral("fou-méca")), u"401FOUMC");

    const QStringList lignes = Jouer(R"({
        "depots": [{"code": "ANNEXE", "libelle": "Annexe"}],
        "representants": [{"code": "REP1", "nom": "Léa Vendeuse"}],
        "familles_clients": [{"code": "PRO", "libelle": "Professionnels", "representant": "rep1"}],
        "fournisseurs": [{"code": "fou-méca", "nom": "Méca Fournitures"}],
        "clients": [{"code": "C1", "nom": "Jean Essai", "famille": "PRO", "depot": "  annexe ",
                     "livraison": {"adresse": "2 rue du Garage"}},
                    {"code": "C2", "nom": "Sans représentant", "famille": "PRO", "representant": "INCONNU"}]
    })");
    EXPECT_TRUE(lignes.contains(QStringLiteral("Fournisseurs : 1")));
    EXPECT_TRUE(lignes.contains(QStringLiteral("Clients : 2")));
    EXPECT_EQ(Lire(QStringLiteral("SELECT COMPTE_COMPTABLE FROM TIERS_FOURNISSEUR F JOIN TIERS T ON T.ID_TIERS = F.ID_TIERS WHERE T.CODE = ?"),
                   {QStringLiteral("fou-méca")}),
              u"401FOUMC");

    const int32_t c1 = Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C1'"));
    const TxFicheClient c = TxClients::Lire(c1);
    // The depot code is matched without regard to case or surrounding spaces.
    EXPECT_EQ(c.IdDepotDefaut, Compter(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ANNEXE'")));
    // C1 names no representative and takes the one of its family PRO, itself written "rep1" in
    // lower case.
    EXPECT_EQ(c.IdRepresentant, Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'REP1'")));
    EXPECT_EQ(c.CategorieVente, u"FR");
    // Stops here on a wrong count, before the addresses are indexed. The delivery block adds a
    // second address, which takes the customer's name because the set gives none.
    ASSERT_EQ(c.Adresses.size(), 2);
    const TxAdresseTiers& livraison = c.Adresses[c.IndexLivraisonPrincipale()];
    EXPECT_EQ(livraison.Ordre, 2);
    EXPECT_EQ(livraison.Nom, u"Jean Essai");
    EXPECT_EQ(livraison.Adresse, u"2 rue du Garage");
    EXPECT_TRUE(c.Adresses[c.IndexFacturationPrincipale()].FacturationPrincipale);
    EXPECT_FALSE(c.Adresses[c.IndexFacturationPrincipale()].LivraisonPrincipale);
    // An unknown representative leaves 0: it does not fall back to the family's, and the customer
    // is still created.
    EXPECT_EQ(TxClients::Lire(Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C2'"))).IdRepresentant, 0);
}

TEST_F(JeuExemple, RetraitDesExemplesDuModele)
{
    Jouer(R"({"unites": [{"code": "U"}], "familles_articles": [{"code": "VIEUX", "libelle": "Ancienne famille"}],
              "articles": [{"code": "ANCIEN", "libelle": "Ancien article", "unite": "U", "famille": "VIEUX"}],
              "fournisseurs": [{"code": "F-ANCIEN", "nom": "Ancien fournisseur"}]})");
    const QStringList lignes = Jouer(R"({"sans_exemples_du_modele": true})");
    // The three are the article, its family and the supplier; the unit "U" is not part of the
    // count.
    EXPECT_TRUE(lignes.contains(QStringLiteral("Exemples du modèle retirés : 3"))) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 0);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM FAMILLES_ARTICLE")), 0);
}
