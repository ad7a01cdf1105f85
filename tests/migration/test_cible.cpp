#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Tarifs.h"
#include "data/reference/Clients.h"
#include "data/reference/Familles.h"
#include "data/reference/Fournisseurs.h"
#include "migration/Cible.h"
#include "platform/fb/MoteurIsole.h"
#include "tests/core/PosteDeTest.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

#include <QFile>

#include <csignal>

#include <signal.h>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The refusal of the checks on the prepared target, the target closed again.
QString RefusControle(Reprise& r, TxRapport& rapport)
{
    TxCible c(rapport);
    c.Ouvrir(r.Ini, r.Base->Chemin());
    const QString m = Refus<EMigration>([&] { c.Controler(); });
    c.Fermer();
    return m;
}

int32_t Client(const QString& code)
{
    TxFicheClient f = TxClients::Nouveau();
    f.Code = code;
    f.Adresses[0].Nom = QStringLiteral("Client ") + code;
    return TxClients::Enregistrer(f);
}

TEST(CibleReprise, RefusAvantLaConnexion)
{
    Reprise r;
    TxRapport rapport;
    TxCible c(rapport);
    const QString absent = r.Racine.path() + QStringLiteral("/absent.ini");
    EXPECT_EQ(Refus<EMigration>([&] { c.Ouvrir(absent, r.Base->Chemin()); }),
              QStringLiteral("Le fichier de réglages de Zov Rorade est introuvable : ") + absent);

    const QString sansChemin = r.Racine.path() + QStringLiteral("/sans-chemin.ini");
    ConfigDeTest::EcrireTexte(sansChemin, QStringLiteral("[Base]\nServeur=127.0.0.1\n"));
    EXPECT_EQ(Refus<EMigration>([&] { c.Ouvrir(sansChemin, r.Base->Chemin()); }),
              QStringLiteral("Le fichier de réglages de Zov Rorade ne dit pas où est le serveur (section [Base])."));

    // Refused on its name alone: the file is not even there.
    EXPECT_EQ(Refus<EMigration>([&] { c.Ouvrir(r.Ini, r.Racine.path() + QStringLiteral("/nulle/part/modele.fdb")); }),
              QStringLiteral("La base modèle ne reçoit jamais de reprise : créez un dossier."));

    TxParamsConnexion p = r.Base->Params();
    p.ClientLib = r.Racine.path() + QStringLiteral("/libfbclient.so.2");
    TxConnexion::EcrireParams(r.Ini, p);
    EXPECT_EQ(Refus<EMigration>([&] { c.Ouvrir(r.Ini, r.Base->Chemin()); }),
              QStringLiteral("Le client Firebird est introuvable : ") + p.ClientLib + QStringLiteral(" n'existe pas (ClientLib de la section [Base])."));
    EXPECT_FALSE(Connexion().EstOuverte());

    // Without ClientLib, the system's library, by its full path.
    p.ClientLib.clear();
    TxConnexion::EcrireParams(r.Ini, p);
    c.Ouvrir(r.Ini, r.Base->Chemin());
    EXPECT_TRUE(Connexion().EstOuverte());
    EXPECT_TRUE(c.Client().startsWith(u'/')) << c.Client().toStdString();
    EXPECT_TRUE(c.Client().contains(QStringLiteral("libfbclient.so"))) << c.Client().toStdString();
    EXPECT_EQ(c.Chemin(), r.Base->Chemin());
    // Named, it must be a file; then it is the one in use.
    p.ClientLib = c.Client();
    TxConnexion::EcrireParams(r.Ini, p);
    c.Ouvrir(r.Ini, r.Base->Chemin());
    EXPECT_EQ(c.Client(), p.ClientLib);
    c.Fermer();
    EXPECT_FALSE(Connexion().EstOuverte());
}

// A dossier of the configuration brings its own server, when its path is
// the target's to the letter.
TEST(CibleReprise, ServeurDuDossierDeLaConfiguration)
{
    Reprise r;
    TxRapport rapport;
    const QString refus = QStringLiteral("Le serveur hote.invalide demande un compte Firebird : renseignez l'utilisateur et son mot de "
                                         "passe dans la configuration.");
    for (const QString& nomme : {r.Base->Chemin().toLower(), r.Base->Chemin()}) {
        ConfigDeTest::EcrireTexte(r.Ini, QStringLiteral("[Base]\nServeur=hote.invalide\nChemin=/ailleurs/AUTRE.FDB\n"
                                                        "[Dossiers]\nD1=D1||0|%1\n")
                                             .arg(nomme));
        TxCible c(rapport);
        const QString m = Refus<EZov>([&] { c.Ouvrir(r.Ini, r.Base->Chemin()); });
        EXPECT_EQ(m, nomme == r.Base->Chemin() ? QStringLiteral("<rien>") : refus) << nomme.toStdString();
        EXPECT_EQ(Connexion().EstOuverte(), nomme == r.Base->Chemin());
        c.Fermer();
    }
}

TEST(CibleReprise, RefusDuDossierQuiNestPasNeuf)
{
    Reprise r;
    TxRapport rapport;
    const QString message = QStringLiteral("<rien>");

    // The model's sample records: 2 third parties and 5 articles pass.
    r.Ouvrir();
    Client(QStringLiteral("C1"));
    Client(QStringLiteral("C2"));
    for (int i = 1; i <= 5; ++i)
        Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES (?, 'exemple')"), {QStringLiteral("A%1").arg(i)});
    r.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), message);
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  dossier vide, à jour, personne d'autre connecté")));

    const QString pasNeuf = QStringLiteral("Ce dossier porte déjà des clients, des fournisseurs ou des articles : la reprise ne se fait que "
                                           "dans un dossier neuf, jamais dans un dossier en service. Créez un dossier neuf.");
    r.Ouvrir();
    Client(QStringLiteral("C3"));
    r.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), pasNeuf);
    r.Ouvrir();
    Ecrire(QStringLiteral("DELETE FROM TIERS WHERE CODE = 'C3'"));
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES ('A6', 'exemple')"));
    r.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), pasNeuf);

    r.Ouvrir();
    Ecrire(QStringLiteral("DELETE FROM ARTICLES WHERE CODE = 'A6'"));
    Ecrire(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION) VALUES ('AB-123-CD')"));
    r.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("Ce dossier porte déjà des véhicules : la reprise ne se fait que dans un dossier "
                                                        "vide, jamais dans un dossier en service. Créez un dossier neuf."));

    // Refused, the target is as it was.
    r.Ouvrir();
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 1);
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 2);
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 5);
    Ecrire(QStringLiteral("DELETE FROM VEHICULES"));
    Ecrire(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ACTION, CLE_FONCTION, TABLE_CIBLE) VALUES ('MODIF_LOT', 'REPRISE.VELCOR', 'TIERS')"));
    r.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("Une reprise a déjà été appliquée à ce dossier."));
}

TEST(CibleReprise, RefusDuDossierEnRetard)
{
    Reprise r;
    TxRapport rapport;
    r.Ouvrir();
    Ecrire(QStringLiteral("ALTER TABLE PIECES_VENTE_LIGNES_RIVURA DROP INGREDIENT"));
    r.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("Ce dossier n'est pas à jour (PIECES_VENTE_LIGNES_RIVURA.INGREDIENT manque) : "
                                                        "ouvrez-le une fois dans Zov Rorade, qui le met à niveau, puis relancez la reprise."));
}

TEST(CibleReprise, QuelquUnDAutreEstConnecte)
{
    Reprise r;
    TxRapport rapport;
    TxConnexion autre;
    autre.Ouvrir(r.Base->Params());
    autre.DansTransaction([] {});
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("Quelqu'un est connecté à ce dossier (Zov Rorade ouvert sur un poste ?) : fermez-le "
                                                        "partout, puis relancez la reprise."));
    autre.Fermer();
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("<rien>"));
}

// Against the server, the other workstation a program of its own.
TEST(CibleRepriseServeur, QuelquUnDAutreEstConnecte)
{
    if (!ServeurDisponible())
        GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
    Reprise r(ModeBase::Serveur);
    TxRapport rapport;
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("<rien>"));
    PosteDeTest poste(r.Base->Chemin());
    ASSERT_TRUE(poste.Demarre());
    const int n = poste.Ouvrir();
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("Quelqu'un est connecté à ce dossier (Zov Rorade ouvert sur un poste ?) : fermez-le "
                                                        "partout, puis relancez la reprise."));
    poste.Fermer(n);
    EXPECT_EQ(RefusControle(r, rapport), QStringLiteral("<rien>"));
}

// The target is opened first by the engine of zov-moteur-isole: a file that
// makes that engine fall is refused as damaged, with its remedy, before
// the migration's own engine touches it, and nothing of it changes; the
// same file, once it opens there, is the migration's.
TEST(CibleReprise, UnDossierQuiFaitTomberLeMoteurEstRefuseAbime)
{
    Reprise r;
    TxRapport rapport;
    const QString chemin = r.Base->Chemin();
    const auto octets = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray avant = octets();
    ASSERT_FALSE(avant.isEmpty());
    int enfants = 0;
    fb::SurMoteurIsoleLance = [&](qint64 pid) {
        ++enfants;
        ::kill(pid_t(pid), SIGSEGV);
    };
    TxCible c(rapport);
    QString refus;
    bool abime = false;
    try {
        c.Ouvrir(r.Ini, chemin);
    } catch (const std::exception& e) {
        abime = TxDossierAbime::EstAbime(e);
        refus = TxConnexion::TraduireErreurOuMessage(e);
    }
    fb::SurMoteurIsoleLance = nullptr;
    EXPECT_EQ(enfants, 1);
    EXPECT_TRUE(abime) << refus.toStdString();
    EXPECT_TRUE(refus.contains(QStringLiteral(" est abîmé (%1) : n'y enregistrez plus rien").arg(chemin))) << refus.toStdString();
    EXPECT_FALSE(Connexion().EstOuverte());
    EXPECT_EQ(octets(), avant);
    TxDossierAbime::Oublier(chemin);
    fb::SurMoteurIsoleLance = [&](qint64) { ++enfants; };
    c.Ouvrir(r.Ini, chemin);
    fb::SurMoteurIsoleLance = nullptr;
    EXPECT_EQ(enfants, 2);
    EXPECT_TRUE(Connexion().EstOuverte());
    c.Fermer();
}

TEST(CibleReprise, DeclarerSessionSansUtilisateur)
{
    Reprise r;
    TxRapport rapport;
    TxCible c(rapport);
    c.Ouvrir(r.Ini, r.Base->Chemin());
    c.DeclarerSession();
    EXPECT_EQ(xScalaireTexte(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE') FROM RDB$DATABASE")), QStringLiteral("REPRISE"));
    EXPECT_EQ(xScalaireTexte(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION') FROM RDB$DATABASE")),
              QStringLiteral("REPRISE.VELCOR"));
    EXPECT_EQ(xScalaireTexte(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE")), QString());
    c.Fermer();
}

TEST(CibleReprise, PurgeDesExemplesDuModele)
{
    Reprise r;
    r.Ouvrir();
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normale', 20, TRUE, TRUE) MATCHING (CODE)"));
    // Families four deep.
    QString parent;
    for (const char* code : {"F1", "F11", "F111", "F1111"}) {
        TxFamilleArticle f = TxFamillesArticle::Nouveau();
        f.Code = QString::fromLatin1(code);
        f.Libelle = f.Code;
        f.CodeParent = parent;
        TxFamillesArticle::Enregistrer(f);
        parent = f.Code;
    }
    TxFicheClient client = TxClients::Nouveau();
    client.Code = QStringLiteral("C1");
    client.Adresses[0].Nom = QStringLiteral("Garage exemple");
    TxContactTiers contact;
    contact.Nom = QStringLiteral("Jean");
    contact.Telephone = QStringLiteral("0102030405");
    contact.Actif = true;
    contact.Nouvelle = true;
    client.Contacts << contact;
    TxClients::Enregistrer(client);
    TxFicheTiers fournisseur;
    TxExtFournisseur ext;
    TxFournisseurs::Nouveau(fournisseur, ext);
    fournisseur.Code = QStringLiteral("F1");
    fournisseur.Adresses[0].Nom = QStringLiteral("Pièces auto");
    const int32_t idFournisseur = TxFournisseurs::Enregistrer(fournisseur, ext);

    QVector<int32_t> articles;
    for (int i = 1; i <= 4; ++i) {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QStringLiteral("P%1").arg(i);
        a.Libelle = a.Code;
        a.Famille = QStringLiteral("F1111");
        if (i == 1) {
            TxFournisseurArticle f;
            f.IdTiers = idFournisseur;
            f.Principal = true;
            f.Actif = true;
            f.PrixAchat = Monnaie::DepuisUnites(125000);
            a.Fournisseurs << f;
        }
        articles << TxArticles::Enregistrer(a);
    }
    TxArticle kit = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
    kit.Code = QStringLiteral("KIT");
    TxComposanteArticle c;
    c.IdComposant = articles[0];
    c.Quantite = 2;
    kit.Composantes << c;
    TxArticles::Enregistrer(kit);
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels') MATCHING (CODE)"));
    TxLigneTarif tarif;
    tarif.Vider();
    tarif.IdArticle = articles[1];
    tarif.TypeTarif = QStringLiteral("PRO");
    tarif.Regles.Prix = Monnaie::DepuisUnites(200000);
    TxTarifs::Enregistrer(tarif);
    TxExceptionTarif exception;
    exception.Vider();
    exception.Portee = QStringLiteral("TARIF");
    exception.IdArticle = articles[2];
    exception.TypeTarif = QStringLiteral("PRO");
    exception.Regles.Prix = Monnaie::DepuisUnites(150000);
    TxTarifs::EnregistrerException(exception);
    for (const char* t : {"TIERS", "TIERS_CONTACTS", "TIERS_CLIENT", "TIERS_FOURNISSEUR", "ARTICLES", "ARTICLES_COMPTA",
                          "ARTICLES_FOURNISSEURS", "ARTICLES_COMPOSANTES", "ARTICLES_TARIFS", "TARIFS_EXCEPTIONS", "FAMILLES_ARTICLE"})
        ASSERT_GT(r.Compter(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;

    TxRapport rapport;
    Connexion().DansTransaction([&] { TxCible(rapport).PurgerDemonstration(); });
    for (const char* t : {"TIERS", "ARTICLES", "FAMILLES_ARTICLE", "TIERS_CONTACTS", "ARTICLES_TARIFS", "TARIFS_EXCEPTIONS", "ARTICLES_COMPOSANTES"})
        EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    const QStringList& j = rapport.Journal();
    for (const char* ligne : {"  démonstration du modèle : 5 lignes de ARTICLES supprimées",
                              "  démonstration du modèle : 4 lignes de FAMILLES_ARTICLE supprimées",
                              "  démonstration du modèle : 2 lignes de TIERS supprimées",
                              "  démonstration du modèle : 1 ligne de ARTICLES_COMPOSANTES supprimée",
                              "  démonstration du modèle : 1 ligne de ARTICLES_FOURNISSEURS supprimée",
                              "  démonstration du modèle : 1 ligne de TIERS_CONTACTS supprimée",
                              "  démonstration du modèle : 1 ligne de TIERS_CLIENT supprimée"})
        EXPECT_TRUE(j.contains(QString::fromUtf8(ligne))) << ligne << "\n" << j.join(u'\n').toStdString();
    EXPECT_TRUE(std::any_of(j.begin(), j.end(), [](const QString& l) { return l.contains(QStringLiteral("de ARTICLES_TARIFS supprimée")); }));
    EXPECT_TRUE(std::none_of(j.begin(), j.end(), [](const QString& l) { return l.contains(QStringLiteral("démonstration du modèle : 0 ligne")); }));
}

// Tables, columns, generators and indexes named with quotes and blanks
// read as themselves.
TEST(CibleReprise, RecalerLesIdentitesEtLesStatistiques)
{
    Reprise r;
    r.Ouvrir();
    Ecrire(QStringLiteral("CREATE TABLE \"Reprise \"\"x\"\"\" (\"Id x\" INTEGER GENERATED BY DEFAULT AS IDENTITY, NOM VARCHAR(10))"));
    Ecrire(QStringLiteral("CREATE INDEX \"ix reprise\" ON \"Reprise \"\"x\"\"\" (NOM)"));
    // Ids the migration gives itself, and a table whose generator is ahead.
    Ecrire(QStringLiteral("INSERT INTO \"Reprise \"\"x\"\"\" (\"Id x\", NOM) VALUES (40, 'a')"));
    Ecrire(QStringLiteral("INSERT INTO BANQUES (ID_BANQUE, CODE, LIBELLE) VALUES (7, 'B7', 'Banque')"));
    Ecrire(QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('AT1', 'Atelier')"));
    TxRapport rapport;
    TxCible c(rapport);
    c.RecalerIdentites();
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  2 colonnes d'identité recalées"))) << rapport.Journal().join(u'\n').toStdString();
    Ecrire(QStringLiteral("INSERT INTO \"Reprise \"\"x\"\"\" (NOM) VALUES ('b')"));
    EXPECT_GT(r.Compter(QStringLiteral("SELECT MAX(\"Id x\") FROM \"Reprise \"\"x\"\"\"")), 40);
    Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('B8', 'Banque')"));
    EXPECT_GT(r.Compter(QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'B8'")), 7);
    // Once ahead, nothing more to do.
    TxRapport second;
    TxCible(second).RecalerIdentites();
    EXPECT_TRUE(second.Journal().contains(QStringLiteral("  0 colonne d'identité recalée")));

    EXPECT_NO_THROW(c.RecalculerStatistiques());
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'ix reprise' AND RDB$STATISTICS > 0")), 1);
}

TEST(CibleReprise, NomSqlEntreGuillemets)
{
    EXPECT_EQ(xNomSql(QStringLiteral("TIERS")), QStringLiteral("\"TIERS\""));
    EXPECT_EQ(xNomSql(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

} // namespace
