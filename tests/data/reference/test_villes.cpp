#include "data/reference/Villes.h"
#include "core/Types.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// A towns file of its own per test, forgotten when the test ends.
class FichierVilles {
public:
    explicit FichierVilles(const QByteArray& contenu)
    {
        const QString chemin = FDossier.filePath(QStringLiteral("villes-fr.txt"));
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
        f.close();
        TxVilles::DefinirCheminFichier(chemin);
    }
    ~FichierVilles() { TxVilles::DefinirCheminFichier(QString()); }

private:
    QTemporaryDir FDossier;
};

const QByteArray Exemple = "54000;NANCY;FR\n"
                           "# commentaire;ignoré;FR\n"
                           "\n"
                           "54000;Nancy;FR;HAUSSONVILLE\n"
                           "54000;NANCY;FR;Vieille Ville\n"
                           "97100;BASSE TERRE;GP\n"
                           "54600;VILLERS;\n"
                           "deux;champs\n"
                           "98000;MONACO;MC;;en trop;encore\n";

TEST(VillesNormaliser, Cles)
{
    struct Cas {
        const char* Nom;
        const char* Cle;
    };
    const Cas cas[] = {
        {"Saint-Étienne-du-Rouvray", "ST ETIENNE DU ROUVRAY"},
        {"St Etienne du Rouvray", "ST ETIENNE DU ROUVRAY"},
        {"ST-ÉTIENNE-DU-ROUVRAY", "ST ETIENNE DU ROUVRAY"},
        {"Sainte-Marie", "STE MARIE"},
        {"STE MARIE", "STE MARIE"},
        {"Saintes-Maries", "STES MARIES"},
        {"Pons en Saintonge", "PONS EN SAINTONGE"},
        {"  L'Haÿ-les-Roses.  ", "L HAY LES ROSES"},
        {"Cœur Æ", "COEUR AE"},
        {"Åland Øster", "LAND STER"},
        {"", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TxVilles::Normaliser(QString::fromUtf8(c.Nom)), QString::fromUtf8(c.Cle)) << c.Nom;
}

TEST(VillesPays, Couverts)
{
    for (const char* p : {"FR", " fr ", "GP", "mq", "GF", "RE", "PM", "YT", "BL", "MF", "WF", "PF", "NC", "MC"})
        EXPECT_TRUE(TxVilles::PaysCouvert(QString::fromLatin1(p))) << p;
    for (const char* p : {"BE", "", "F", "FRA", "CH"})
        EXPECT_FALSE(TxVilles::PaysCouvert(QString::fromLatin1(p))) << p;
}

TEST(VillesFichier, LignesIndexEtNombre)
{
    FichierVilles f("\xEF\xBB\xBF" + Exemple);
    ASSERT_TRUE(TxVilles::Disponible());
    const auto e = TxVilles::EntreesFichier();
    ASSERT_EQ(e.size(), 6);
    EXPECT_EQ(e[1].Ville, QStringLiteral("Nancy"));
    EXPECT_EQ(e[1].CleLigne5, QStringLiteral("HAUSSONVILLE"));
    EXPECT_EQ(e[4].Pays, QString());
    EXPECT_TRUE(e[5].Ligne5.isEmpty());
    EXPECT_TRUE(e[5].CleLigne5.isEmpty());
    // NANCY twice, MONACO, BASSE TERRE, VILLERS: four distinct pairs.
    EXPECT_EQ(TxVilles::Nombre(), 4);
    EXPECT_TRUE(TxVilles::DansFichier(QStringLiteral(" 54000 "), QStringLiteral("nancy"), QStringLiteral("FR")));
    EXPECT_TRUE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("vieille-ville"), QStringLiteral("fr")));
    EXPECT_TRUE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("GP")));
    EXPECT_FALSE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("BE")));
    EXPECT_FALSE(TxVilles::DansFichier(QStringLiteral("54035"), QStringLiteral("NANCY CEDEX"), QStringLiteral("FR")));
}

TEST(VillesFichier, SansMarqueNiCommentaireMemesEntrees)
{
    int avec = 0;
    {
        FichierVilles f("\xEF\xBB\xBF# en-tete\n" + Exemple);
        avec = TxVilles::Nombre();
    }
    FichierVilles f(Exemple);
    EXPECT_EQ(TxVilles::Nombre(), avec);
}

TEST(VillesFichier, LieuDitVuAvantLaVille)
{
    FichierVilles f("54000;NANCY;FR;LAXOU\n54520;LAXOU;FR\n54000;LAXOU;FR\n");
    // 54000|NANCY, 54520|LAXOU, then 54000|LAXOU turns from a place name into a town.
    EXPECT_EQ(TxVilles::Nombre(), 3);
}

TEST(VillesFichier, Absent)
{
    QTemporaryDir d;
    TxVilles::DefinirCheminFichier(d.filePath(QStringLiteral("absent.txt")));
    EXPECT_FALSE(TxVilles::Disponible());
    EXPECT_EQ(TxVilles::Nombre(), 0);
    EXPECT_FALSE(TxVilles::DansFichier(QStringLiteral("54000"), QStringLiteral("NANCY"), QStringLiteral("FR")));
    TxVilles::DefinirCheminFichier(QString());
}

class VillesDossier : public TestBase {};

TEST_P(VillesDossier, EnregistrerLireDoublonSupprimer)
{
    EXPECT_TRUE(TxVilles::AvecTableDossier(&Connexion()));
    TxVilleDossier v;
    v.Pays = QStringLiteral(" fr ");
    v.CodePostal = QStringLiteral(" 54035 ");
    v.Ville = QStringLiteral(" nancy cedex ");
    EXPECT_FALSE(v.Existant());
    const int32_t id = TxVilles::EnregistrerVille(v);
    EXPECT_GT(id, 0);
    EXPECT_EQ(v.Id, id);
    EXPECT_EQ(v.Pays, QStringLiteral("FR"));
    EXPECT_EQ(v.CodePostal, QStringLiteral("54035"));
    EXPECT_EQ(v.Ville, QStringLiteral("NANCY CEDEX"));

    const TxVilleDossier lue = TxVilles::LireVille(id);
    EXPECT_EQ(lue.Ville, QStringLiteral("NANCY CEDEX"));
    EXPECT_EQ(lue.CodePostal, QStringLiteral("54035"));

    EXPECT_TRUE(TxVilles::Doublon(QStringLiteral("fr"), QStringLiteral("54035 "), QStringLiteral("Nancy Cedex"), 0));
    EXPECT_FALSE(TxVilles::Doublon(QStringLiteral("FR"), QStringLiteral("54035"), QStringLiteral("NANCY CEDEX"), id));
    EXPECT_FALSE(TxVilles::Doublon(QStringLiteral("BE"), QStringLiteral("54035"), QStringLiteral("NANCY CEDEX"), 0));

    v.Ville = QStringLiteral("Nancy Cedex 2");
    EXPECT_EQ(TxVilles::EnregistrerVille(v), id);
    EXPECT_EQ(TxVilles::LireVille(id).Ville, QStringLiteral("NANCY CEDEX 2"));

    // Every write goes to the journal.
    EXPECT_GE(Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'VILLES' AND ID_CIBLE = ?"), {id}), 2);

    TxVilles::SupprimerVille(id);
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::LireVille(id); }), QStringLiteral("Cette ville n'existe plus."));
    // An update of a row deleted meanwhile is no silent success.
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::EnregistrerVille(v); }), QStringLiteral("Cette ville n'existe plus."));
}

TEST_P(VillesDossier, ChampsObligatoiresEtLongueurs)
{
    TxVilleDossier v;
    v.Pays = QStringLiteral("FR");
    v.Ville = QStringLiteral("   ");
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::EnregistrerVille(v); }), QStringLiteral("La ville est obligatoire."));
    v.Ville = QStringLiteral("X");
    v.Pays = QString();
    EXPECT_EQ(Refus<EZov>([&] { TxVilles::EnregistrerVille(v); }), QStringLiteral("Le pays est obligatoire."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VILLES")), 0);

    v.Pays = QStringLiteral("be");
    v.CodePostal = QStringLiteral("123456789012");
    v.Ville = QString(70, u'é');
    TxVilles::EnregistrerVille(v);
    EXPECT_EQ(v.CodePostal, QStringLiteral("1234567890"));
    EXPECT_EQ(v.Ville, QString(60, u'É'));
    EXPECT_EQ(TxVilles::LireVille(v.Id).Ville, QString(60, u'É'));
}

ZOV_INSTANCIER_MODES(VillesDossier);

} // namespace
