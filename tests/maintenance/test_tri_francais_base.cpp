// Names sorted by the database as a French reader sorts them, on a fresh
// model dossier (embedded and server) and on a dossier brought up to date.
#include "maintenance/MiseANiveau.h"
#include "tests/maintenance/DossierAncien.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace zov;
using namespace zov::test;

namespace {

const char* const Noms[] = {"alain Martin", "Àlbert Durand", "Edouard Bas",   "élise girard", "Élise Girard",
                            "Émile Lefèvre", "eric Petit",   "Œuvre Sociale", "Thomas Leroux", "Zoé Château"};

QStringList Attendu()
{
    QStringList r;
    for (const char* n : Noms)
        r << QString::fromUtf8(n);
    return r;
}

// Customers and articles under codes and ids the model does not ship, given in reverse order.
void Remplir()
{
    const QStringList noms = Attendu();
    Connexion().DansTransaction([&] {
        for (qsizetype i = noms.size() - 1; i >= 0; --i) {
            const QString code = QStringLiteral("ZTRI%1").arg(i, 2, 10, QLatin1Char('0'));
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {code});
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) "
                                                "SELECT ID_TIERS, ?, ?, TRUE FROM TIERS WHERE CODE = ?"),
                                 {noms[i], noms[i], code});
            Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES (?, ?)"), {code, noms[i]});
        }
    });
}

QStringList Lire(const QString& sql)
{
    QStringList r;
    auto q = Connexion().Requete(sql);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        r << q->Champ(0).Texte();
    return r;
}

void VerifierOrdre()
{
    const QStringList attendu = Attendu();
    const char* const requetes[] = {
        "SELECT NOM FROM V_CLIENTS WHERE CODE STARTING WITH 'ZTRI' ORDER BY NOM",
        "SELECT NOM FROM IA_CLIENTS WHERE CODE STARTING WITH 'ZTRI' ORDER BY NOM",
        "SELECT A.VILLE FROM TIERS_ADRESSES A JOIN TIERS T ON T.ID_TIERS = A.ID_TIERS WHERE T.CODE STARTING WITH 'ZTRI' ORDER BY A.VILLE",
        "SELECT LIBELLE FROM ARTICLES WHERE CODE STARTING WITH 'ZTRI' ORDER BY LIBELLE",
        // Read along the index of the name, and an equality still exact.
        "SELECT LIBELLE FROM ARTICLES WHERE CODE STARTING WITH 'ZTRI' AND LIBELLE > '' ORDER BY LIBELLE DESC",
    };
    for (const char* sql : requetes) {
        QStringList lu = Lire(QString::fromLatin1(sql));
        if (QByteArray(sql).contains("DESC"))
            std::reverse(lu.begin(), lu.end());
        EXPECT_EQ(lu, attendu) << sql;
    }
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE STARTING WITH 'ZTRI' "
                                                        "AND LIBELLE = 'Élise Girard'"),
                                         {}, -1),
              1);
}

class TriFrancaisBase : public TestBase {};

TEST_P(TriFrancaisBase, DossierNeuf)
{
    Remplir();
    VerifierOrdre();
}

ZOV_INSTANCIER_MODES(TriFrancaisBase);

// A dossier left before the step: the upgrade gives its columns the French
// order, keeps its rows, and does not run the step again.
TEST(TriFrancaisMiseANiveau, DossierAncien)
{
    RacineDeTest racine;
    QDir().mkpath(racine.Racine() + QStringLiteral("ANCIEN"));
    const QString chemin = racine.Racine() + QStringLiteral("ANCIEN/ANCIEN.FDB");
    // Cut just before the step: every other guarded step is there already.
    const QVector<TxEtapeMiseANiveau> etapes =
        LireListeEtapes(LireFichierUtf8(DossierScripts() + QStringLiteral("/mise-a-niveau.txt")));
    QString avant;
    int manquantes = 0; // the step and the guarded ones listed after it
    for (qsizetype i = 1; i < etapes.size(); ++i) {
        if (etapes[i].Fichier() == u"113-tri-francais.sql")
            avant = etapes[i - 1].Fichier();
        if (!avant.isEmpty() && !etapes[i].Rejouable())
            ++manquantes;
    }
    ASSERT_FALSE(avant.isEmpty());
    ConstruireAncien(chemin, avant);
    TxConnexion::EcrireMarqueur(racine.Racine() + QStringLiteral("ANCIEN"), QStringLiteral("Garage ancien"),
                                QStringLiteral("ANCIEN.FDB"), -1);
    TxConnexion::DefinirDossierProgramme(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")));
    Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    Remplir();
    EXPECT_NE(Lire(QStringLiteral("SELECT LIBELLE FROM ARTICLES WHERE CODE STARTING WITH 'ZTRI' ORDER BY LIBELLE")), Attendu());
    // The upgrade opens the dossier before anything else runs in it.
    Connexion().Fermer();
    Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    QStringList journal;
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(true, [&](const QString& l) { journal << l; }), manquantes)
        << journal.join(u'\n').toStdString();
    EXPECT_TRUE(TxMiseANiveau::EtapesManquantes().isEmpty());
    VerifierOrdre();
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                                        "WHERE RDB$CONSTRAINT_NAME IN ('UQ_MARQUES_VEHICULE_NOM', 'UQ_MODELES_VEHICULE_NOM')"),
                                         {}, -1),
              2);
    EXPECT_EQ(TxMiseANiveau::MettreANiveau(false), 0);
    Connexion().Fermer();
}

} // namespace
