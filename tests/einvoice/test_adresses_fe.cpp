// Customers' electronic addresses on a real dossier: shapes and rules of a
// typed address, the first one made default and the one default kept by
// the database, the version guard, the directory read through the platform
// played over TLS, its lines taken in and the stored ones verified.
#include "core/Connexion.h"
#include "einvoice/AdressesFe.h"
#include "einvoice/Plateformes.h"
#include "tests/einvoice/DossierFe.h"
#include "tests/einvoice/ServiceJetons.h"

using namespace zov;
using namespace zov::test;
namespace A = zov::TxAdressesFe;

namespace {

// Joins a real dossier with a platform played on this machine: the calls meant for the platform's
// API are led to the local service for the length of each test.
class AdressesFe : public DossierFe {
protected:
    void SetUp() override
    {
        DossierFe::SetUp();
        DefinirAdresseApiSuperPdp(FService.Pair().Adresse());
    }
    void TearDown() override
    {
        // The address is not held by the fixture, so it would outlast the test and point to a
        // service that is gone.
        DefinirAdresseApiSuperPdp(QString());
        DossierFe::TearDown();
    }
    // Builds an unsaved address of the dossier's French customer. Type and default flag are left
    // alone because Enregistrer works them out and writes them back.
    TxAdresseFe Nouvelle(const QString& adresse, const QString& libelle = {})
    {
        TxAdresseFe a;
        a.IdTiers = FClientFr;
        a.Adresse = adresse;
        a.Libelle = libelle;
        return a;
    }
    // Runs a call and hands back the message of its refusal, or an empty text when it went
    // through. Comparing with an expected message thus also proves that it threw; an exception of
    // another family passes on and fails the test.
    static QString Refus(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const EZov& e) {
            return e.Message();
        }
        return {};
    }

    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
};

} // namespace

TEST(AdressesFeRegles, FormesEtMessages)
{
    // The type follows from the shape alone: nine digits, then possibly one underscore and a part,
    // which makes a SIRET when it is 14 digits. An empty part, a second underscore or only eight
    // leading digits fall into AUTRE.
    const struct {
        const char* Adresse;
        const char* Type;
    } formes[] = {{"123456789", "SIREN"},    {"123456789_12345678900011", "SIRET"}, {"123456789_COMPTA", "SUFFIXE"},
                  {"123456789_", "AUTRE"},   {"123456789_A_B", "AUTRE"},            {"12345678_9", "AUTRE"}};
    for (const auto& f : formes)
        EXPECT_EQ(A::TypeDe(QLatin1String(f.Adresse)), QLatin1String(f.Type)) << f.Adresse;

    const QString siren = QStringLiteral("123456789");
    // Each case gives the address, the customer's SIREN and the message expected, empty when the
    // address is accepted. Without a SIREN the comparison with the customer is skipped, so the
    // same 987654321_SERVICE passes in one case and is refused in another. The length limit is met
    // exactly: 9 + 116 = 125 characters pass, 126 do not.
    const struct {
        QString Adresse;
        QString Siren;
        QString Message;
    } cas[] = {
        {QStringLiteral("  "), {}, QStringLiteral("L'adresse est vide.")},
        {siren + QString(116, u'A'), {}, {}},
        {siren + QString(117, u'A'), {}, QStringLiteral("L'adresse dépasse 125 caractères.")},
        {QStringLiteral("123456789@x"), {}, QStringLiteral("L'adresse contient un caractère qu'un annuaire n'admet pas : « @ ».")},
        {QStringLiteral("12345678"), {}, QStringLiteral("Une adresse de l'annuaire commence par le SIREN, neuf chiffres.")},
        {QStringLiteral("987654321_SERVICE"), siren, QStringLiteral("L'adresse ne commence pas par le SIREN du client (123456789).")},
        {QStringLiteral("987654321_SERVICE"), {}, {}},
        {QStringLiteral("123456789_98765432100011"), {}, QStringLiteral("Le SIRET de l'adresse n'est pas un établissement de ce SIREN.")},
        {QStringLiteral("123456789_12345678900011"), siren, {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(A::ErreurAdresse(c.Adresse, c.Siren), c.Message) << c.Adresse.toStdString();
    // A space within the address is refused like other unadmitted characters, not silently
    // removed.
    EXPECT_EQ(A::ErreurAdresse(QStringLiteral("123456789_A B"), {}), QStringLiteral("L'adresse contient un caractère qu'un annuaire n'admet pas : «   »."));

    // Composer cleans what was typed in separate fields: the SIRET loses its inner spaces, the
    // SIREN and the suffix those around them.
    EXPECT_EQ(A::Composer(QStringLiteral("SIRET"), QStringLiteral(" 123456789 "), QStringLiteral("123 456 789 00011")),
              QStringLiteral("123456789_12345678900011"));
    EXPECT_EQ(A::Composer(QStringLiteral("SUFFIXE"), QStringLiteral("123456789"), QStringLiteral(" COMPTA ")), QStringLiteral("123456789_COMPTA"));
    TxAdresseFe a;
    a.Adresse = QStringLiteral("123456789_12345678900011");
    // The type is set by hand because this address has not gone through Enregistrer. The plain
    // wording relies on it to present the part after the underscore as an establishment number.
    a.TypeAdresse = QStringLiteral("SIRET");
    a.Libelle = QStringLiteral("Atelier");
    EXPECT_EQ(a.EnClair(), QStringLiteral("123456789_12345678900011 (établissement 12345678900011) - Atelier"));
}

TEST_F(AdressesFe, LaPremiereEstParDefautEtUneSeuleLeReste)
{
    EXPECT_EQ(A::SirenDuClient(FClientFr), QStringLiteral("542107651"));
    // Empties the customer's list first: an address is made default on its own only when it is the
    // first.
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ?"), {FClientFr}); });
    // The spaces around the address are dropped and the label of 80 characters is cut to 60
    // without a refusal, as the reads below confirm.
    TxAdresseFe premiere = Nouvelle(QStringLiteral(" 542107651 "), QString(80, u'L'));
    A::Enregistrer(premiere);
    EXPECT_TRUE(premiere.ParDefaut);
    EXPECT_EQ(premiere.TypeAdresse, QStringLiteral("SIREN"));
    TxAdresseFe seconde = Nouvelle(QStringLiteral("542107651_COMPTA"));
    A::Enregistrer(seconde);
    EXPECT_FALSE(seconde.ParDefaut);
    QVector<TxAdresseFe> l = A::Lire(FClientFr);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Id, premiere.Id);
    EXPECT_EQ(l[0].Libelle.size(), 60);
    EXPECT_EQ(l[0].Etat, TxEtatAnnuaire::eaInconnu);

    // The list puts the default address first, so moving the default also swaps the two lines.
    A::PoserParDefaut(seconde.Id);
    l = A::Lire(FClientFr);
    EXPECT_EQ(l[0].Id, seconde.Id);
    EXPECT_FALSE(l[1].ParDefaut); // the database keeps a single default

    // A duplicate is refused with a message of its own that names the address, rather than a raw
    // database error.
    EXPECT_EQ(Refus([&] { TxAdresseFe d = Nouvelle(QStringLiteral("542107651")); A::Enregistrer(d); }),
              QStringLiteral("Le client a déjà l'adresse 542107651."));
    EXPECT_EQ(Refus([&] { TxAdresseFe d = Nouvelle(QStringLiteral("123456789")); A::Enregistrer(d); }),
              QStringLiteral("L'adresse ne commence pas par le SIREN du client (542107651)."));
    // A stale version: nothing written.
    TxAdresseFe vieille = l[1];
    vieille.Libelle = QStringLiteral("vieille");
    // The line was just read, so its version is current; one less imitates a workstation that
    // opened it before another one saved.
    --vieille.VersionLigne;
    EXPECT_EQ(Refus([&] { A::Enregistrer(vieille); }),
              QStringLiteral("Cette adresse a été modifiée par un autre poste depuis son ouverture : rouvrez la fiche avant d'enregistrer."));
    A::Supprimer(seconde.Id);
    EXPECT_EQ(A::Lire(FClientFr).size(), 1);
}

TEST_F(AdressesFe, LAnnuaireSeLitParLaPlateforme)
{
    // The SIREN is not cleaned of inner spaces here, so this text counts as no SIREN at all.
    // Spaces around a good one are accepted, as the later read shows.
    EXPECT_EQ(Refus([] { A::LireAnnuaire(QStringLiteral("123 456 789")); }),
              QStringLiteral("Le client n'a pas de SIREN : l'annuaire se lit par le SIREN (fiche du client, en-tête)."));
    // Has to run before the platform is saved below: it checks the refusal of a dossier that is
    // not linked yet.
    EXPECT_TRUE(Refus([] { A::LireAnnuaire(QStringLiteral("542107651")); }).startsWith(QStringLiteral("Le dossier n'est relié à aucune plateforme")));

    // The settings are read, changed and saved, so that the fields not touched here keep their
    // values.
    TxReglagesPlateforme r = TxPlateformes::Lire();
    r.Code = QStringLiteral("SUPERPDP");
    r.ClientId = FService.ClientId;
    r.Secret = FService.Secret;
    TxPlateformes::Enregistrer(r);
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ?"), {FClientFr}); });
    TxAdresseFe saisie = Nouvelle(QStringLiteral("542107651_COMPTA"));
    A::Enregistrer(saisie);
    // Saving the only address made it the default. The flag is removed directly in the table so
    // that the intake finds a customer without a default and has to choose one.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET PAR_DEFAUT = FALSE WHERE ID_TIERS = ?"), {FClientFr});
    });
    // The inactive line comes first on purpose: the default must go to the first active line, not
    // simply to the first. The scheme prefix before the colon is not part of the address kept.
    FService.Pair().RepondreA("/v1.beta/french_directory/", 200,
                              R"({"data":[{"identifier":"0225:542107651_COMPTA","is_active":false},{"identifier":"0225:542107651","is_active":true}]})");
    const QVector<TxAdresseFe> lignes = A::LireAnnuaire(QStringLiteral(" 542107651 "));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[1].TypeAdresse, QStringLiteral("SIREN"));
    // Counts the lines added. The address typed earlier is already there, so it is not doubled and
    // not counted, yet its directory state is brought up to date.
    EXPECT_EQ(A::Integrer(FClientFr, lignes, QString()), 1);
    QVector<TxAdresseFe> l = A::Lire(FClientFr);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Adresse, QStringLiteral("542107651")); // the first active line became the default
    EXPECT_EQ(l[0].Source, QStringLiteral("ANNUAIRE"));
    EXPECT_EQ(l[1].Etat, TxEtatAnnuaire::eaInactive);
    EXPECT_EQ(A::Verifier(FClientFr), 1);
    // The check leaves its date on the inactive address as well, not only on the active one.
    EXPECT_FALSE(A::Lire(FClientFr)[1].VerifieeLe.EstVide());
}

// A directory line passes the rules of a typed address: another company's
// SIREN or a control character is refused with its reason and not stored,
// even when a caller hands it in without reading it through the directory.
TEST_F(AdressesFe, UneLigneDeLAnnuairePasseLesReglesDUneSaisie)
{
    TxReglagesPlateforme r = TxPlateformes::Lire();
    r.Code = QStringLiteral("SUPERPDP");
    r.ClientId = FService.ClientId;
    r.Secret = FService.Secret;
    TxPlateformes::Enregistrer(r);
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("DELETE FROM TIERS_ADRESSES_FE WHERE ID_TIERS = ?"), {FClientFr}); });
    FService.Pair().RepondreA("/v1.beta/french_directory/", 200,
                              R"({"data":[{"identifier":"0225:732829320","is_active":true},)"
                              R"({"identifier":"0225:542107651_ATELIER\u0001","is_active":true},)"
                              R"({"identifier":"0225:542107651_54210765100017","is_active":true},)"
                              R"({"identifier":"0225:542107651_73282932000074","is_active":true},)"
                              R"({"identifier":"0225:542107651","is_active":true}]})");
    const QVector<TxAdresseFe> lignes = A::LireAnnuaire(A::SirenDuClient(FClientFr));
    // Refused lines stay in the list with their reason, so the user can be told why they were not
    // taken.
    ASSERT_EQ(lignes.size(), 5);
    struct Cas {
        const char* Refus;
        const char* Ligne;
    };
    // In the same order as the lines read. The text for display writes the control character as
    // [U+0001], since it would otherwise be invisible.
    const Cas attendus[] = {
        {"L'adresse ne commence pas par le SIREN du client (542107651).",
         "• 732829320 : L'adresse ne commence pas par le SIREN du client (542107651)."},
        {"L'adresse contient un caractère qu'un annuaire n'admet pas : « U+0001 ».",
         "• 542107651_ATELIER[U+0001] : L'adresse contient un caractère qu'un annuaire n'admet pas : « U+0001 »."},
        {"", ""},
        {"Le SIRET de l'adresse n'est pas un établissement de ce SIREN.",
         "• 542107651_73282932000074 : Le SIRET de l'adresse n'est pas un établissement de ce SIREN."},
        {"", ""},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lignes[i].Refus, QString::fromUtf8(attendus[i].Refus)) << i;
        if (!lignes[i].Refus.isEmpty())
            EXPECT_EQ(A::LigneRefusee(lignes[i]), QString::fromUtf8(attendus[i].Ligne)) << i;
    }

    // Handed in whole, with their verdicts wiped: only the two good ones are stored.
    QVector<TxAdresseFe> sansVerdict = lignes;
    // With the reasons erased, Integrer can refuse only by judging each address again itself.
    for (TxAdresseFe& l : sansVerdict)
        l.Refus.clear();
    QVector<TxAdresseFe> refusees;
    // The default asked for is one of the refused lines, which must not bring it in. The five
    // lines split into two stored and three given back, in their original order and with their
    // reasons restored.
    EXPECT_EQ(A::Integrer(FClientFr, sansVerdict, QStringLiteral("732829320"), &refusees), 2);
    ASSERT_EQ(refusees.size(), 3);
    EXPECT_EQ(refusees[0].Adresse, u"732829320");
    EXPECT_EQ(refusees[0].Refus, QString::fromUtf8(attendus[0].Refus));
    const QVector<TxAdresseFe> stockees = A::Lire(FClientFr);
    ASSERT_EQ(stockees.size(), 2);
    for (const TxAdresseFe& a : stockees) {
        EXPECT_TRUE(A::ErreurAdresse(a.Adresse, QStringLiteral("542107651")).isEmpty()) << a.Adresse.toStdString();
        EXPECT_EQ(a.Source, u"ANNUAIRE");
    }
    // The refused default is not taken: the first good active line is.
    EXPECT_EQ(stockees[0].Adresse, u"542107651_54210765100017");
    EXPECT_TRUE(stockees[0].ParDefaut);
    // Looks at the table itself and across all customers, so a refused address stored under
    // another one would be found too.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES_FE WHERE ADRESSE STARTING WITH "
                                                        "'732829320' OR POSITION(ASCII_CHAR(1) IN ADRESSE) > 0"),
                                         {}, -1),
              0);
}
