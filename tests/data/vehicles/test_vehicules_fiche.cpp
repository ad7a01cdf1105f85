/*
 * Checks the rules and texts of the vehicle file on objects in memory, with no database fixture.
 * They cover how plates and VINs are normalised, when a guarantee still runs, how guarantees are
 * worded, and how file sizes and vehicle names are shown. Guarantees are built by one small
 * helper, then queried alone, through a vehicle or through the workshop summary. A mileage of 0
 * passed to a vehicle or a summary means its own stored mileage.
 */
#include "core/FormatNombre.h"
#include "data/vehicles/Vehicules.h"
#include "tests/data/vehicles/VehiculesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Taken from the number formatter, so the expected texts follow whatever separator it uses.
const QString Nbsp(SeparateurMilliers);

// An empty end date or a mileage of 0 means that this limit does not exist.
TxGarantieVehicule Garantie(const char* nature, DateHeure fin, int32_t km, const char* libelle = "")
{
    TxGarantieVehicule g;
    g.Nature = QString::fromLatin1(nature);
    g.Fin = fin;
    g.Km = km;
    g.Libelle = QString::fromUtf8(libelle);
    return g;
}

TEST(FicheVehicule, ImmatriculationsEtVin)
{
    // The display form puts dashes in the two-letter, three-digit, two-letter pattern whatever
    // separators were typed. Other plates keep their groups, upper-cased and with single spaces.
    // The key drops every separator, so all spellings of one plate compare equal.
    struct {
        const char* Saisie;
        const char* Affichage;
        const char* Cle;
    } cas[] = {
        {" ab 123 cd ", "AB-123-CD", "AB123CD"},
        {"AB.123.CD", "AB-123-CD", "AB123CD"},
        {"AB-123-CD", "AB-123-CD", "AB123CD"},
        {"1234  ab   56", "1234 AB 56", "1234AB56"},
        {"", "", ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(FormaterImmatriculation(QString::fromLatin1(c.Saisie)), QString::fromLatin1(c.Affichage)) << c.Saisie;
        EXPECT_EQ(CleImmatriculation(QString::fromLatin1(c.Saisie)), QString::fromLatin1(c.Cle)) << c.Saisie;
    }
    // A VIN has 17 characters, with outer spaces and case ignored. The refused ones contain the
    // letter I, have 16 characters, or contain the letter Q.
    EXPECT_TRUE(VinValide(QStringLiteral("VF1RFB00X12345678")));
    EXPECT_TRUE(VinValide(QStringLiteral(" vf1rfb00x12345678 ")));
    EXPECT_FALSE(VinValide(QStringLiteral("VF1RFB00I12345678")));
    EXPECT_FALSE(VinValide(QStringLiteral("VF1RFB00X1234567")));
    EXPECT_FALSE(VinValide(QStringLiteral("VF1RFB00Q12345678")));
}

TEST(FicheVehicule, GarantieEnCoursBornesIncluses)
{
    const DateHeure aujourdhui = DateHeure::Aujourdhui();
    // The last day is still covered and the following one is not; the mileage limit works the same
    // way, 60,000 in and 60,001 out.
    const TxGarantieVehicule date = Garantie("CONSTRUCTEUR", aujourdhui, 0);
    EXPECT_TRUE(date.EnCours(aujourdhui, 0));
    EXPECT_FALSE(date.EnCours(aujourdhui + 1, 0));
    const TxGarantieVehicule km = Garantie("RIVURA", {}, 60000);
    EXPECT_TRUE(km.EnCours(J(2040, 1, 1), 60000));
    EXPECT_FALSE(km.EnCours(J(2040, 1, 1), 60001));
    // With both limits set, the first one passed ends the guarantee: a day late at 10 km, or in
    // time at 60,001 km.
    const TxGarantieVehicule deux = Garantie("EXTENSION", aujourdhui, 60000);
    EXPECT_FALSE(deux.EnCours(aujourdhui + 1, 10));
    EXPECT_FALSE(deux.EnCours(aujourdhui, 60001));
    // With no limit at all a guarantee counts as not running, rather than as endless.
    EXPECT_FALSE(Garantie("CONSTRUCTEUR", {}, 0).EnCours(aujourdhui, 0));

    TxVehicule v = TxVehicules::Nouveau();
    v.Garanties = {Garantie("CONSTRUCTEUR", {}, 0)};
    EXPECT_EQ(v.TexteGarantie({}, 0), QStringLiteral("Garantie terminée"));
    EXPECT_EQ(v.ResumeGarantie({}, 0), QStringLiteral("Garantie terminée"));
    v.Garanties = {Garantie("RIVURA", {}, 1000)};
    EXPECT_TRUE(v.SousGarantie({}, 0)) << "mileage 0: the vehicle's own, 0";
    // Three ended guarantees switch the summary to the plural; a single one above gave the
    // singular.
    v.Garanties = {Garantie("CONSTRUCTEUR", J(2000, 1, 1), 0), Garantie("RIVURA", J(2000, 1, 1), 0),
                   Garantie("EXTENSION", J(2000, 1, 1), 0)};
    EXPECT_EQ(v.ResumeGarantie({}, 0), QStringLiteral("Garanties terminées"));
    // No guarantee recorded gives empty texts, which keeps it distinct from a guarantee that has
    // ended.
    v.Garanties.clear();
    EXPECT_TRUE(v.TexteGarantie({}, 0).isEmpty());
    EXPECT_TRUE(v.ResumeGarantie({}, 0).isEmpty());
}

TEST(FicheVehicule, TextesDesGaranties)
{
    const DateHeure jour = J(2026, 1, 15);
    TxVehicule v = TxVehicules::Nouveau();
    v.Kilometrage = 42000;
    // Two guarantees share a nature: one has both limits and a label, the other just a date. The
    // third has a mileage limit alone.
    v.Garanties = {Garantie("CONSTRUCTEUR", J(2027, 3, 31), 100000, "programme"),
                   Garantie("CONSTRUCTEUR", J(2027, 3, 31), 0), Garantie("EXTENSION", {}, 150000)};
    EXPECT_EQ(v.Garanties[0].Bornes(), QStringLiteral("jusqu'au 31/03/2027 ou 100") + Nbsp + QStringLiteral("000 km"));
    EXPECT_EQ(v.Garanties[0].Nom(), QStringLiteral("Garantie constructeur (programme)"));
    EXPECT_EQ(v.Garanties[2].Bornes(), QStringLiteral("jusqu'à 150") + Nbsp + QStringLiteral("000 km"));
    EXPECT_EQ(v.TexteGarantie(jour, 0),
              QStringLiteral("Garantie constructeur (programme) jusqu'au 31/03/2027 ou 100") + Nbsp
                  + QStringLiteral("000 km  \u00B7  Garantie constructeur jusqu'au 31/03/2027  \u00B7  "
                                   "Extension de garantie jusqu'à 150")
                  + Nbsp + QStringLiteral("000 km"));
    // A nature is named once, although two manufacturer guarantees are running.
    EXPECT_EQ(v.NaturesEnCours(jour, 0), QStringLiteral("constructeur, extension"));
    EXPECT_EQ(v.ResumeGarantie(jour, 0), QStringLiteral("Sous garantie (constructeur, extension)"));
    // At 120,000 km the first guarantee is over, past its 100,000. The second has no mileage limit
    // and the extension goes to 150,000, so the text stays the same.
    EXPECT_EQ(v.NaturesEnCours(jour, 120000), QStringLiteral("constructeur, extension"));

    TxVehicule seule = TxVehicules::Nouveau();
    seule.Garanties = {Garantie("CONSTRUCTEUR", J(2027, 3, 31), 100000)};
    EXPECT_EQ(seule.TexteGarantie(jour, 10),
              QStringLiteral("Garantie constructeur jusqu'au 31/03/2027 ou 100") + Nbsp + QStringLiteral("000 km"));

    TxAtelierVehicule a;
    a.CodePeinture = QStringLiteral("NV676");
    a.Garanties = {Garantie("RIVURA", {}, 50000)};
    a.Kilometrage = 1000;
    // The summary gives the natures in short form, the detail gives full names and limits. The
    // mileage of 0 falls back to the stored 1,000 km, under the 50,000 limit.
    EXPECT_EQ(a.Resume(jour, 0), QStringLiteral("Peinture : NV676  \u00B7  Sous garantie (rivura)"));
    EXPECT_EQ(a.Detail(jour, 0),
              QStringLiteral("Peinture : NV676  \u00B7  Garantie du garage jusqu'à 50") + Nbsp + QStringLiteral("000 km"));
    // An unknown code gives an empty label, not the code itself.
    EXPECT_EQ(TxGarantieVehicule::LibelleNature(QStringLiteral("XYZ")), QString());
    EXPECT_EQ(TxPieceJointeVehicule::LibelleNature(QStringLiteral("XYZ")), QString());
}

TEST(FicheVehicule, TailleLisibleEtDesignation)
{
    // Sizes in Ko are whole numbers, with at least 1 for a tiny file: 1,536 bytes are 1.5 Ko and
    // show as 2. The change to Mo happens at exactly 1,048,576 bytes, so one byte less still reads
    // 1 024 Ko.
    struct {
        qint64 Taille;
        QString Texte;
    } cas[] = {{3, QStringLiteral("1 Ko")},
               {1536, QStringLiteral("2 Ko")},
               {1048575, QStringLiteral("1") + Nbsp + QStringLiteral("024 Ko")},
               {1048576, QStringLiteral("1,0 Mo")},
               {20971520, QStringLiteral("20,0 Mo")}};
    for (const auto& c : cas) {
        TxPieceJointeVehicule p;
        p.Taille = c.Taille;
        EXPECT_EQ(p.TailleLisible(), c.Texte) << c.Taille;
    }

    TxVehicule v = TxVehicules::Nouveau();
    // The name starts with the plate, or with the VIN when there is no plate, followed by make and
    // model. Missing parts take their separator with them.
    EXPECT_EQ(v.Designation(), QString());
    v.Marque = QStringLiteral("Renault");
    EXPECT_EQ(v.Designation(), QStringLiteral("Renault"));
    v.Immatriculation = QStringLiteral("AB-123-CD");
    EXPECT_EQ(v.Designation(), QStringLiteral("AB-123-CD  -  Renault"));
    v.Immatriculation.clear();
    v.Vin = QStringLiteral("VF1RFB00X12345678");
    v.Modele = QStringLiteral("Clio");
    EXPECT_EQ(v.Designation(), QStringLiteral("VF1RFB00X12345678  -  Renault Clio"));
    EXPECT_EQ(v.Compteur, QStringLiteral("KM"));
    EXPECT_EQ(v.RegimeCt, QStringLiteral("AUTO"));
    EXPECT_TRUE(v.Actif);
    // Two inspections that differ just by their row id are equal, so an id alone does not count as
    // a change.
    TxControleVehicule a, b;
    a.Id = 1;
    b.Id = 2;
    EXPECT_TRUE(a.Egal(b));
}

} // namespace
