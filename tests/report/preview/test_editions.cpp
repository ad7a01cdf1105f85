// Types of edition, the templates folder and the sample templates shipped
// beside the program.
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"
#include "report/templates/Versions.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Texte.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// An unreadable file and an empty one both come back as an empty array. A comparison of two reads
// would therefore pass if both files were missing, which is why the first installation test
// asserts that the text is not empty before it compares the factory copy with it.
QByteArray Lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under the folder: its bytes and modification time.
QMap<QString, QPair<QByteArray, QDateTime>> Etat(const QString& dossier)
{
    // The keys are paths relative to the folder, and the modification time is stored beside the
    // bytes, so comparing two states also catches a file that was rewritten with the same content,
    // and a file added, renamed or removed.
    QMap<QString, QPair<QByteArray, QDateTime>> etat;
    QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        etat.insert(QDir(dossier).relativeFilePath(f), {Lire(f), QFileInfo(f).lastModified()});
    }
    return etat;
}

class ModelesUsine : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = R.Chemin("modeles");
        Usine = R.Chemin("usine");
        // The shipped template lies at the root of the factory folder under a plain name.
        // Installation gives it its place: the tests find it as FACTURE/1 Facture.modele, with the
        // type as folder and the number in front of the name.
        test::TxReglagesEssai::Copier(test::FixtureEdition("facture-impression.modele"), Usine + U("/Facture.modele"));
    }
    test::TxReglagesEssai R;
    QString D, Usine;
};

TEST(TypesEdition, DixSeptDocumentsEtLesAutresSousLeursGroupes)
{
    const QVector<TxTypeEdition> types = TypesEdition();
    QMap<QString, TxTypeEdition> parCode;
    for (const auto& t : types)
        parCode.insert(t.Code, t);
    // Inserting an existing key in a QMap replaces its value, so two entries with the same code
    // would leave the map one smaller than the list. Equal sizes mean that no code is used twice.
    EXPECT_EQ(parCode.size(), types.size());
    int documents = 0;
    // The comparison gives 0 or 1, so this counts the entries placed directly under VENTES or
    // ACHATS. A document type added under either group changes the 17 expected here.
    for (const auto& t : types)
        documents += t.Parent == U("VENTES") || t.Parent == U("ACHATS");
    EXPECT_EQ(documents, 17);
    const struct {
        const char* Code;
        const char* Libelle;
    } cas[] = {{"FACTURE", "Facture"},
               {"ORDRE_REPARATION", "Ordre de réparation"},
               {"AVOIR_ACOMPTE_FOURNISSEUR", "Avoir d'acompte fournisseur"},
               {"RELANCE", "Relance"},
               {"RELEVE", "Relevé de compte"},
               {"REMISE", "Remise de chèques"},
               {"VOVN_LIVRE_POLICE", "Livre de police"},
               {"TRAIT_LIBRE", "Éditions personnalisées"},
               {"CLIENTS", "Clients"},
               {"FOURNISSEURS", "Fournisseurs"}};
    // The presence of the code is asserted first because operator[] on this non-const map would
    // silently insert an empty entry for a missing code. The label is then checked by both routes,
    // the list and LibelleTypeEdition.
    for (const auto& c : cas) {
        ASSERT_TRUE(parCode.contains(U(c.Code))) << c.Code;
        EXPECT_EQ(parCode[U(c.Code)].Libelle, U(c.Libelle));
        EXPECT_EQ(LibelleTypeEdition(U(c.Code)), U(c.Libelle));
    }
    // Every parent is a group of the list.
    for (const auto& t : types)
        if (!t.Parent.isEmpty())
            EXPECT_TRUE(parCode.contains(t.Parent)) << t.Code.toStdString();
    EXPECT_EQ(parCode[U("FACTURE_FOURNISSEUR")].Parent, U("ACHATS"));
    EXPECT_EQ(parCode[U("REMISE")].Parent, U("REGLEMENTS"));
}

TEST(DossierModeles, ReglageSinonDossierCommun)
{
    // Order matters: until Modeles() is called no folder is set, so the current one must be
    // Editions in the common configuration folder, itself inside the test's own "public" path.
    // After the call the folder it returned wins.
    test::TxReglagesEssai r;
    EXPECT_EQ(QDir::cleanPath(DossierModelesCourant()),
              QDir::cleanPath(TxConnexion::DossierConfigCommune() + U("/Editions")));
    EXPECT_TRUE(DossierModelesCourant().startsWith(r.Chemin("public")));
    const QString d = r.Modeles();
    EXPECT_EQ(DossierModelesCourant(), d);
    EXPECT_EQ(QDir::cleanPath(DossierModelesUsine()), QDir::cleanPath(r.Chemin("programme/editions")));
}

TEST_F(ModelesUsine, DossierVideRecoitLeModeleEtSaCopieDUsine)
{
    // An empty list means that installation had nothing to warn about. With no variant in the
    // folder the template takes number 1, and the copy under Origine has the same relative path
    // and the same bytes.
    EXPECT_TRUE(InstallerModelesUsine(D, Usine).isEmpty());
    const QByteArray modele = Lire(D + U("/FACTURE/1 Facture.modele"));
    ASSERT_FALSE(modele.isEmpty());
    EXPECT_EQ(Lire(D + U("/Origine/FACTURE/1 Facture.modele")), modele);
    EXPECT_EQ(FicheModele(D + U("/FACTURE/1 Facture.modele")).Numero, 1);
}

TEST_F(ModelesUsine, UneSecondeInstallationNeChangeRien)
{
    InstallerModelesUsine(D, Usine);
    const auto avant = Etat(D);
    // Two files are expected, the variant and its copy under Origine. The assertion also keeps the
    // comparison below from passing on two empty folders.
    ASSERT_EQ(avant.size(), 2);
    EXPECT_TRUE(InstallerModelesUsine(D, Usine).isEmpty());
    EXPECT_EQ(Etat(D), avant);
}

TEST_F(ModelesUsine, LeModeleDeLUtilisateurGardeSonNumero)
{
    // The user's file already holds number 1, so the shipped template takes 2, both in its file
    // name and in the number written inside it. The user's bytes must stay as they are, down to
    // the comment line at the top.
    const QByteArray sien = "; le mien\nmodele\n  type FACTURE\n  numero 1\n  libelle \"Ma facture\"\nfin\n";
    QDir().mkpath(D + U("/FACTURE"));
    QFile f(D + U("/FACTURE/1 Ma facture.modele"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sien);
    // Closing flushes the buffered text to disk. Without it the installation could read an empty
    // or partial file and not see that number 1 is taken.
    f.close();
    EXPECT_TRUE(InstallerModelesUsine(D, Usine).isEmpty());
    EXPECT_EQ(Lire(D + U("/FACTURE/1 Ma facture.modele")), sien);
    EXPECT_EQ(FicheModele(D + U("/FACTURE/2 Facture.modele")).Numero, 2);
    EXPECT_EQ(Lire(D + U("/Origine/FACTURE/2 Facture.modele")), Lire(D + U("/FACTURE/2 Facture.modele")));
}

TEST_F(ModelesUsine, UnParametrageSupprimeNeRevientPas)
{
    InstallerModelesUsine(D, Usine);
    // Only the variant is removed; its copy under Origine stays, and the template does not come
    // back. UneFoisParDossierAvantLaPremiereListe removes both files, and there the variant is
    // installed again.
    ASSERT_TRUE(QFile::remove(D + U("/FACTURE/1 Facture.modele")));
    EXPECT_TRUE(InstallerModelesUsine(D, Usine).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(D + U("/FACTURE/1 Facture.modele")));
    EXPECT_TRUE(QFileInfo::exists(D + U("/Origine/FACTURE/1 Facture.modele")));
}

void Ajouter(const QString& chemin, const QByteArray& ligne)
{
    // The file is closed and flushed when f goes out of scope, so a caller may install or read
    // right after the call. A failed ASSERT returns from this helper alone and not from the
    // calling test.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(ligne);
}

// A shipped template changed after its installation: its factory copy takes
// the new text under its own identity; the variant made from it follows only
// while the user has not touched it, its old text kept as a version.
TEST_F(ModelesUsine, UnModeleLivreChangeAtteintLaVarianteRestee)
{
    const struct {
        const char* Cas;
        bool PremierPris; // the dossier had its own variant 1 first
        void (*Geste)(const QString& variante);
        bool Suit;
        bool Existe;
    } cas[] = {
        {"intacte", false, [](const QString&) {}, true, true},
        {"intacte, numéro 2", true, [](const QString&) {}, true, true},
        {"modifiée", false, [](const QString& v) { Ajouter(v, "; ma retouche\n"); }, false, true},
        {"supprimée", false, [](const QString& v) { ASSERT_TRUE(QFile::remove(v)); }, false, false},
    };
    int k = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Cas);
        // Each case has its own pair of folders with the same number, modeles-1 with usine-1 and
        // so on, because the case changes the shipped template and would otherwise pass that
        // change on to the next one.
        const QString d = R.Chemin(QStringLiteral("modeles-%1").arg(++k));
        const QString usine = R.Chemin(QStringLiteral("usine-%1").arg(k));
        test::TxReglagesEssai::Copier(Usine + U("/Facture.modele"), usine + U("/Facture.modele"));
        if (c.PremierPris)
            test::TxReglagesEssai::Copier(Usine + U("/Facture.modele"), d + U("/FACTURE/1 Ma facture.modele"));
        ASSERT_TRUE(InstallerModelesUsine(d, usine).isEmpty());
        const QString nom = c.PremierPris ? U("/FACTURE/2 Facture.modele") : U("/FACTURE/1 Facture.modele");
        const QString variante = d + nom, copie = d + U("/Origine") + nom;
        // Two readings around the gesture: installe is the text as delivered, avant the text the
        // user leaves. For "modifiée" avant is installe plus the added line; for "supprimée" it is
        // empty and is not compared.
        const QByteArray installe = Lire(variante);
        c.Geste(variante);
        const QByteArray avant = Lire(variante);

        Ajouter(usine + U("/Facture.modele"), "; corrigé à la livraison suivante\n");
        ASSERT_TRUE(InstallerModelesUsine(d, usine).isEmpty());
        const QByteArray nouveau = Lire(copie);
        EXPECT_NE(nouveau, installe);
        EXPECT_TRUE(nouveau.endsWith("; corrigé à la livraison suivante\n"));
        // The new text must not bring another number with it: the refreshed copy keeps the one
        // given at installation, 2 when the dossier already had a variant 1, otherwise 1.
        const TxFicheModele identite = FicheModele(copie);
        EXPECT_EQ(identite.Numero, c.PremierPris ? 2 : 1);
        EXPECT_EQ(identite.Libelle, U("Facture"));
        EXPECT_EQ(QFileInfo::exists(variante), c.Existe);
        if (c.Suit) {
            EXPECT_EQ(Lire(variante), nouveau);
            // Following the new text must lose nothing: there is exactly one version, and its file
            // holds the bytes that were installed. A retouched variant keeps its text, so it gets
            // no version.
            const QVector<TxVersion> versions = VersionsModele(variante);
            ASSERT_EQ(versions.size(), 1);
            EXPECT_EQ(Lire(versions[0].Fichier), installe);
        } else if (c.Existe) {
            EXPECT_EQ(Lire(variante), avant);
            EXPECT_TRUE(VersionsModele(variante).isEmpty());
        }
        if (c.PremierPris)
            EXPECT_EQ(Lire(d + U("/FACTURE/1 Ma facture.modele")), Lire(Usine + U("/Facture.modele")));
        // Followed once: installing again changes nothing.
        const auto suivi = Etat(d);
        EXPECT_TRUE(InstallerModelesUsine(d, usine).isEmpty());
        EXPECT_EQ(Etat(d), suivi);
    }
}

// What the list of the parametrages says of a shipped template that changed
// since the text a parametrage last followed: each release it did not know,
// for the one that follows the new text and for the one the garage retouched
// and keeps; nothing for a deleted one, nor for one installed at its text. A
// parametrage two releases behind sees both, one a release behind the last.
TEST_F(ModelesUsine, LesModelesLivresChangesDepuisLeTexteSuivi)
{
    const struct {
        const char* Cas;
        bool Retouche, Supprime;
    } cas[] = {{"intacte", false, false}, {"retouchée", true, false}, {"supprimée", false, true}};
    int k = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Cas);
        const QString d = R.Chemin(QStringLiteral("changes-%1").arg(++k));
        const QString usine = R.Chemin(QStringLiteral("usine-changes-%1").arg(k));
        test::TxReglagesEssai::Copier(Usine + U("/Facture.modele"), usine + U("/Facture.modele"));
        // This line is in the shipped text before the first installation, so 9.9.7 is part of what
        // the parametrage already follows and must not be announced below.
        Ajouter(usine + U("/Facture.modele"), "; Changé dans la version 9.9.7 : le pied.\n");
        ASSERT_TRUE(InstallerModelesUsine(d, usine).isEmpty());
        const QString variante = d + U("/FACTURE/1 Facture.modele");
        EXPECT_TRUE(ModelesLivresChanges(d).isEmpty()) << "installé à ce texte : rien de changé pour lui";
        if (c.Retouche)
            Ajouter(variante, "; ma retouche\n");
        if (c.Supprime)
            ASSERT_TRUE(QFile::remove(variante));

        // Two releases later: the two it skipped.
        Ajouter(usine + U("/Facture.modele"),
                "; Changé dans la version 9.9.8 : la remise de chaque ligne.\n; Changé dans la version 9.9.9 : les décimales.\n");
        ASSERT_TRUE(InstallerModelesUsine(d, usine).isEmpty());
        QVector<TxModeleLivreChange> changes = ModelesLivresChanges(d);
        if (c.Supprime) {
            EXPECT_TRUE(changes.isEmpty());
            continue;
        }
        // One entry for the single variant, with two changes, since 9.9.7 was known at
        // installation. From "; Changé dans la version 9.9.8 : la remise de chaque ligne." come
        // the version "9.9.8" and the text without its final full stop.
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes[0].Fichier, CheminAbsolu(variante));
        ASSERT_EQ(changes[0].Changements.size(), 2);
        EXPECT_EQ(changes[0].Changements[0].Version, U("9.9.8"));
        EXPECT_EQ(changes[0].Changements[0].Quoi, U("la remise de chaque ligne"));
        EXPECT_EQ(changes[0].Changements[1].Version, U("9.9.9"));
        EXPECT_EQ(changes[0].Suivi, !c.Retouche);
        EXPECT_EQ(MarqueModeleLivreChange(changes[0]), U("modèle livré changé en 9.9.8 et 9.9.9"));
        EXPECT_EQ(TexteModeleLivreChange(changes[0]),
                  U("Modèle livré changé dans la version 9.9.8 : la remise de chaque ligne. Modèle livré changé dans la "
                    "version 9.9.9 : les décimales. ")
                      + (c.Retouche ? U("Ce paramétrage, retouché, garde son texte ; le nouveau modèle livré est dans le "
                                        "dossier « Origine » des modèles.")
                                    : U("Ce paramétrage suit le nouveau texte ; l'ancien est gardé dans ses versions.")));

        // The next release: the one that follows knows 9.9.9 now; a retouched one still lacks all three.
        Ajouter(usine + U("/Facture.modele"), "; Changé dans la version 9.9.10 : le titre.\n");
        ASSERT_TRUE(InstallerModelesUsine(d, usine).isEmpty());
        changes = ModelesLivresChanges(d);
        // The two outcomes part here. The variant that followed took in 9.9.8 and 9.9.9 at the
        // previous installation and is told of 9.9.10 alone; the retouched one still starts from
        // its first text and is told of three, with commas and a last "et".
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(MarqueModeleLivreChange(changes[0]),
                  c.Retouche ? U("modèle livré changé en 9.9.8, 9.9.9 et 9.9.10") : U("modèle livré changé en 9.9.10"));
    }
}

TEST_F(ModelesUsine, UnFichierIllisibleAvertitEtLesAutresPassent)
{
    QFile f(Usine + U("/Casse.modele"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has a block but no "modele" section, so it cannot be read as a template. It must
    // cost one warning that names it and its reason, while the valid template beside it is still
    // installed.
    f.write("bloc B\n  hauteur 5\nfin\n");
    f.close();
    const QStringList avertissements = InstallerModelesUsine(D, Usine);
    ASSERT_EQ(avertissements.size(), 1);
    EXPECT_EQ(avertissements[0], U("Le modèle d'exemple « Casse.modele » n'a pas pu être copié dans %1 : "
                                   "section modele absente (Casse.modele)")
                                     .arg(D));
    EXPECT_TRUE(QFileInfo::exists(D + U("/FACTURE/1 Facture.modele")));
}

TEST_F(ModelesUsine, UneFoisParDossierAvantLaPremiereListe)
{
    // Here the template goes where DossierModelesUsine looks, because nothing calls the
    // installation directly: asking for the parametrages of a type triggers it.
    test::TxReglagesEssai::Copier(Usine + U("/Facture.modele"), R.Chemin("programme/editions/Facture.modele"));
    const QString d = R.Modeles();
    TxParametrages p;
    ASSERT_TRUE(ParametragesDuType(U("FACTURE"), p));
    EXPECT_EQ(p.Numeros, QVector<int32_t>{1});
    EXPECT_EQ(p.Libelles, QStringList{U("Facture")});
    ASSERT_TRUE(QFile::remove(d + U("/Origine/FACTURE/1 Facture.modele")));
    ASSERT_TRUE(QFile::remove(d + U("/FACTURE/1 Facture.modele")));
    // Not again in this run.
    EXPECT_FALSE(ParametragesDuType(U("FACTURE"), p));
    // The program remembers, for the length of a run, that a folder has been served. Forgetting
    // this makes the next request install again, and since both files are gone the template
    // returns.
    OublierInstallations();
    EXPECT_TRUE(ParametragesDuType(U("FACTURE"), p));
}

TEST_F(ModelesUsine, VarianteChoisieEtImprimanteRetenue)
{
    const QString d = R.Modeles();
    // Numbers 1 and 3 leave a gap on purpose, so the list has to give the numbers the files hold
    // and not their positions. No shipped template is put beside the program here, so these two
    // are the whole list.
    for (const auto& [n, libelle] : {std::pair{1, "Standard"}, std::pair{3, "Détaillée"}}) {
        QDir().mkpath(d + U("/FACTURE"));
        QFile f(d + U("/FACTURE/%1 %2.modele").arg(n).arg(U(libelle)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("modele\n  type FACTURE\n  numero %1\n  libelle \"%2\"\nfin\n").arg(n).arg(U(libelle)).toUtf8());
    }
    TxConnexion::EcrireReglage(U("Editions"), U("Imprimante.FACTURE"), U("Atelier"));
    TxParametrages p;
    ASSERT_TRUE(ParametragesDuType(U("FACTURE"), p));
    EXPECT_EQ(p.Numeros, (QVector<int32_t>{1, 3}));
    EXPECT_EQ(p.Imprimante, U("Atelier"));
    EXPECT_TRUE(ChoisirModele(U("FACTURE"), 3, d).endsWith(U("3 Détaillée.modele")));
    // An unknown number such as 7 falls back to the first variant. 0 means that none was asked
    // for: it gives the first variant too, until the setting "Dernier.FACTURE" names another, here
    // 3.
    EXPECT_TRUE(ChoisirModele(U("FACTURE"), 7, d).endsWith(U("1 Standard.modele")));
    EXPECT_TRUE(ChoisirModele(U("FACTURE"), 0, d).endsWith(U("1 Standard.modele")));
    TxConnexion::EcrireReglage(U("Editions"), U("Dernier.FACTURE"), U("3"));
    EXPECT_TRUE(ChoisirModele(U("FACTURE"), 0, d).endsWith(U("3 Détaillée.modele")));
    EXPECT_TRUE(FichierTraitementLibre(1).isEmpty());
    // A type without a template is an error with a message and not an empty path. FAIL() catches
    // the case where nothing is thrown.
    try {
        ChoisirModele(U("DEVIS"), 0, d);
        FAIL();
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(), U("Aucun modèle du type DEVIS dans %1").arg(d));
    }
}

} // namespace
