/*
 * Writes small translation files to a temporary folder, points TxLangue at it, loads a language
 * and checks the texts that come back. The loaded language and its folder are shared by the whole
 * process, so the fixture resets both after each test. The cases cover the lookup order, plural
 * forms, unusable files, the list of languages and the default folder.
 */
#include "core/Format.h"
#include "core/Langue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

using namespace zov;

namespace {

const QString Francais = QStringLiteral("Français");

class Langue : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FRacine.isValid());
        ASSERT_TRUE(QDir(FRacine.path()).mkdir(QStringLiteral("lang")));
        TxLangue::DefinirDossier(FRacine.filePath(QStringLiteral("lang")));
    }
    // Without this, the next test would start with this one's language and with a folder that no
    // longer exists.
    void TearDown() override
    {
        TxLangue::Charger(QStringLiteral("fr"));
        TxLangue::DefinirDossier(QString());
    }
    void Ecrire(const QString& nom, const QByteArray& contenu)
    {
        // Dossier() ends with a slash, so the name can be appended directly. The file is closed
        // when f goes out of scope, which puts the content on disk before a test loads it.
        QFile f(TxLangue::Dossier() + nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    void ChargerAnglais()
    {
        Ecrire(QStringLiteral("en.json"), R"({"_langue": "English", "Titulaire": "Holder"})");
        TxLangue::Charger(QStringLiteral("en"));
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_EQ(TxLangue::CodeLangue(), QStringLiteral("en"));
    }

    // Destroyed with the fixture, after TearDown, and takes its files with it.
    QTemporaryDir FRacine;
};

TEST_F(Langue, ContexteAvantTexteSeul)
{
    struct Cas {
        const char* Json;
        const char* Attendu;
    };
    // The entry "context|text" wins over the text alone, and with neither the French text is
    // returned. Each case rewrites en.json and loads the same code again, so a load must read the
    // file anew and forget the former entries: the last case would otherwise still give "Holder".
    const Cas cas[] = {
        {R"({"Titulaire": "Holder", "véhicule|Titulaire": "Vehicle holder"})", "Vehicle holder"},
        {R"({"Titulaire": "Holder"})", "Holder"},
        {R"({"Client": "Customer"})", "Titulaire"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Json);
        Ecrire(QStringLiteral("en.json"), c.Json);
        TxLangue::Charger(QStringLiteral("en"));
        EXPECT_EQ(TraduireContexte(QStringLiteral("véhicule"), QStringLiteral("Titulaire")),
                  QString::fromUtf8(c.Attendu));
    }
}

TEST_F(Langue, ChargerCodeEntoureDeBlancsEtMetadonnees)
{
    // The byte order mark before the JSON must not make the file invalid.
    Ecrire(QStringLiteral("en.json"),
           "\xEF\xBB\xBF" R"({"_langue": "English", "_x": "secret", "Titulaire": "Holder",
                              "Nombre": 12, "Client": "A", "Client": "Customer"})");
    // The code is trimmed and put in small letters before it is used as a file name.
    TxLangue::Charger(QStringLiteral(" EN "));
    EXPECT_EQ(TxLangue::CodeLangue(), QStringLiteral("en"));
    EXPECT_EQ(TxLangue::NomLangue(), QStringLiteral("English"));
    EXPECT_EQ(TxLangue::NomDe(QStringLiteral("en")), QStringLiteral("English"));
    EXPECT_EQ(Traduire(QStringLiteral("Titulaire")), QStringLiteral("Holder"));
    EXPECT_EQ(Traduire(QStringLiteral("Client")), QStringLiteral("Customer")); // later duplicate wins
    // Metadata and non-text values are never entries.
    EXPECT_EQ(Traduire(QStringLiteral("_x")), QStringLiteral("_x"));
    EXPECT_EQ(Traduire(QStringLiteral("_langue")), QStringLiteral("_langue"));
    EXPECT_EQ(Traduire(QStringLiteral("Nombre")), QStringLiteral("Nombre"));
}

TEST_F(Langue, TexteAbsentRenduTelQuel)
{
    ChargerAnglais();
    // The placeholders must survive untouched: a lookup formats nothing.
    const QString texte = QStringLiteral("Facture %s du %d : %1");
    EXPECT_EQ(Traduire(texte), texte);
}

TEST_F(Langue, PlurielSelonLeNombre)
{
    Ecrire(QStringLiteral("en.json"), R"({"%d véhicule": "%d vehicle", "%d véhicules": "%d vehicles"})");
    TxLangue::Charger(QStringLiteral("en"));
    struct Cas {
        int32_t Nombre;
        const char* Attendu;
    };
    // The singular goes with 0, 1 and -1, so the sign does not count. INT32_MIN is there because
    // its absolute value does not fit in an int32_t, and it must still take the plural.
    const Cas cas[] = {{0, "%d vehicle"},   {1, "%d vehicle"},   {-1, "%d vehicle"},
                       {2, "%d vehicles"},  {-5, "%d vehicles"}, {INT32_MIN, "%d vehicles"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nombre);
        EXPECT_EQ(TraduirePluriel(QStringLiteral("%d véhicule"), QStringLiteral("%d véhicules"), c.Nombre),
                  QString::fromUtf8(c.Attendu));
    }
}

// The count written into the form that agrees with it, translated.
TEST_F(Langue, DenombrerEcritLeNombreDansSaForme)
{
    EXPECT_EQ(Denombrer(1, QStringLiteral("%d page envoyée"), QStringLiteral("%d pages envoyées")).Texte(), u"1 page envoyée");
    EXPECT_EQ(Denombrer(3, QStringLiteral("%d page envoyée"), QStringLiteral("%d pages envoyées")).Texte(), u"3 pages envoyées");
    // The plural is translated with an extra word, "sent", so the result shows that the translated
    // form was used and not the text passed in.
    Ecrire(QStringLiteral("en.json"), R"({"%d page": "%d page", "%d pages": "%d pages sent"})");
    TxLangue::Charger(QStringLiteral("en"));
    EXPECT_EQ(Denombrer(2, QStringLiteral("%d page"), QStringLiteral("%d pages")).Texte(), u"2 pages sent");
    EXPECT_EQ(Denombrer(0, QStringLiteral("%d page"), QStringLiteral("%d pages")).Texte(), u"0 page");
}

TEST_F(Langue, JsonInvalideGardeLaLanguePrecedente)
{
    ChargerAnglais();
    // The JSON breaks off after a comma. The code and name of the previous language stay, but its
    // entries do not: "Titulaire" is no longer rendered as "Holder".
    Ecrire(QStringLiteral("de.json"), R"({"Titulaire": "Inhaber", )");
    TxLangue::Charger(QStringLiteral("de"));
    EXPECT_EQ(TxLangue::CodeLangue(), QStringLiteral("en"));
    EXPECT_EQ(TxLangue::NomLangue(), QStringLiteral("English"));
    EXPECT_EQ(Traduire(QStringLiteral("Titulaire")), QStringLiteral("Titulaire"));
}

TEST_F(Langue, FichierInutilisableRevientAuFrancais)
{
    // A valid JSON that is no object, a missing file, a code that would leave
    // the folder: French each time.
    Ecrire(QStringLiteral("tableau.json"), R"(["Titulaire", "Holder"])");
    Ecrire(QStringLiteral("nombre.json"), "42");
    Ecrire(QStringLiteral("texte.json"), R"("Holder")");
    // This file is valid and lies just above the language folder, where "../dehors" would lead.
    // Falling back to French therefore cannot be put down to a missing or broken file.
    QFile dehors(FRacine.filePath(QStringLiteral("dehors.json")));
    ASSERT_TRUE(dehors.open(QIODevice::WriteOnly));
    dehors.write(R"({"_langue": "Dehors", "Titulaire": "Holder"})");
    dehors.close();
    for (const char* code : {"tableau", "nombre", "texte", "absent", "../dehors"}) {
        SCOPED_TRACE(code);
        // English is loaded again for each code, so that French is the result of this load and not
        // left over from the previous one.
        ChargerAnglais();
        TxLangue::Charger(QString::fromUtf8(code));
        EXPECT_EQ(TxLangue::CodeLangue(), QStringLiteral("fr"));
        EXPECT_EQ(TxLangue::NomLangue(), Francais);
        EXPECT_EQ(Traduire(QStringLiteral("Titulaire")), QStringLiteral("Titulaire"));
    }
}

TEST_F(Langue, CodeVideSansFichierDuSysteme)
{
    ChargerAnglais();
    // The folder is now empty, so whichever language an empty code stands for, it finds no file
    // and French is used.
    QFile::remove(TxLangue::Dossier() + QStringLiteral("en.json"));
    TxLangue::Charger(QString());
    EXPECT_EQ(TxLangue::CodeLangue(), QStringLiteral("fr"));
    EXPECT_EQ(TxLangue::NomLangue(), Francais);
}

TEST_F(Langue, Disponibles)
{
    // French must appear once, in first place, even though fr.json exists. reference.json is not a
    // language, and notes.txt has the wrong extension.
    for (const char* nom : {"en.json", "fr.json", "reference.json", "de.json"})
        Ecrire(QString::fromUtf8(nom), "{}");
    Ecrire(QStringLiteral("notes.txt"), "{}");
    const QStringList codes = TxLangue::Disponibles();
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.first(), QStringLiteral("fr"));
    EXPECT_EQ(codes.count(QStringLiteral("fr")), 1);
    // The order after French is not part of the contract, so the rest is sorted before it is
    // compared.
    QStringList autres = codes.mid(1);
    autres.sort();
    EXPECT_EQ(autres, QStringList({QStringLiteral("de"), QStringLiteral("en")}));

    // A folder that does not exist still leaves French.
    TxLangue::DefinirDossier(FRacine.filePath(QStringLiteral("absent")));
    EXPECT_EQ(TxLangue::Disponibles(), QStringList{QStringLiteral("fr")});
}

TEST_F(Langue, NomDe)
{
    Ecrire(QStringLiteral("de.json"), R"({"Titulaire": "Inhaber"})");
    Ecrire(QStringLiteral("it.json"), R"({"_langue": 5})");
    Ecrire(QStringLiteral("es.json"), R"({"_langue": "Español")");
    Ecrire(QStringLiteral("pt.json"), R"({"_langue": "Português"})");
    struct Cas {
        const char* Code;
        const char* Attendu;
    };
    // The code itself serves as the name when the file has no "_langue", when that value is a
    // number, when the JSON is not closed or when there is no file. "FR" gives "Français" without
    // any fr.json, and in capitals.
    const Cas cas[] = {{"FR", "Français"}, {"pt", "Português"}, {"de", "de"},
                       {"it", "it"},       {"es", "es"},        {"nl", "nl"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(TxLangue::NomDe(QString::fromUtf8(c.Code)), QString::fromUtf8(c.Attendu));
    }
    // Asking for a name loads nothing.
    EXPECT_EQ(TxLangue::CodeLangue(), QStringLiteral("fr"));
}

TEST_F(Langue, DossierDuProgrammeParDefaut)
{
    // This folder need not exist; only the added final slash is checked.
    TxLangue::DefinirDossier(QStringLiteral("/ailleurs/langues"));
    EXPECT_EQ(TxLangue::Dossier(), QStringLiteral("/ailleurs/langues/"));
    TxLangue::DefinirDossier(QString());
    // On Linux this link leads to the running program, so the default folder is expected beside
    // the executable and not in the working directory.
    const QString programme = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    EXPECT_EQ(TxLangue::Dossier(), programme + QStringLiteral("/lang/"));
}

} // namespace
