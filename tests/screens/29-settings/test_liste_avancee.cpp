// The advanced list on its real widgets: the guards and their red status
// that keeps the previous list, the key proposed and kept across runs, the
// duplicate keys and names, the completion under the caret, and the reads
// that never join a caller's transaction nor write through the text.
#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/ListeAvancee.h"
#include "screens/29-settings/data/Catalogue.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

class ListeAvanceeEcran : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TxVueListeAvancee* FVue = nullptr;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        TxCatalogue::Vider();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER; DECLARE K INTEGER = 1; BEGIN WHILE (K <= 4) DO BEGIN "
                "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'ZC' || :K) RETURNING ID_TIERS INTO :I; "
                "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (:I, "
                "DECODE(:K, 1, 'Martin', 2, 'Bernard', 3, 'Durand', 'Petit'), TRUE); K = K + 1; END END"));
        });
        FFenetre = std::make_unique<TxFenetreEssai>(1100, 640);
        FVue = dynamic_cast<TxVueListeAvancee*>(TxRegistreVues::Classe(QStringLiteral("OUTILS.LISTE_AVANCEE"))(nullptr));
        ASSERT_NE(FVue, nullptr);
        FVue->SetCle(QStringLiteral("OUTILS.LISTE_AVANCEE"));
        FFenetre->Montrer(FVue);
        FVue->Activer();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        AttendreLecturesFond(10000);
        FFenetre.reset();
        Session().Fermer();
        TxCatalogue::Vider();
        TestBaseEmbarquee::TearDown();
    }
    void Lancer(const QString& sql)
    {
        FVue->Editeur()->setPlainText(sql);
        FVue->Editeur()->setFocus();
        QTest::keyClick(FVue->Editeur(), Qt::Key_F9);
    }
    QString Etat() const { return FVue->Etat()->Texte(); }
    static QString Valeur(const char* sql) { return Connexion().ScalaireChaine(QString::fromLatin1(sql), {}, QString()); }
};

TEST_F(ListeAvanceeEcran, OuvreVideSurLaRequeteParDefaut)
{
    EXPECT_EQ(FVue->TitreOnglet(), QStringLiteral("Liste avancée"));
    EXPECT_EQ(FVue->Editeur()->toPlainText(), QStringLiteral("SELECT * FROM V_CLIENTS"));
    EXPECT_EQ(FVue->Source()->NbLignes(), 0);
    EXPECT_EQ(FVue->Grille()->MessageVide, QStringLiteral("Écrivez une requête SELECT puis Exécuter."));
    EXPECT_EQ(Etat(), QStringLiteral("SELECT seulement. Tri et filtres se posent ensuite sur la grille, comme sur les "
                                     "autres listes."));
    EXPECT_FALSE(FVue->EtatEnErreur());
    EXPECT_FALSE(FVue->ABouton(QStringLiteral("NOUVEAU")));
    EXPECT_FALSE(FVue->ABouton(QStringLiteral("SUPPRIMER")));
    EXPECT_TRUE(FVue->Editeur()->hasFocus());
    EXPECT_EQ(FVue->Editeur()->toolTip().split(u'\n').size(), 4);
}

TEST_F(ListeAvanceeEcran, LesRefusGardentLaListePrecedente)
{
    Lancer(QStringLiteral("SELECT ID_TIERS, NOM FROM V_CLIENTS WHERE CODE STARTING WITH 'ZC'"));
    ASSERT_EQ(FVue->Source()->NbLignes(), 4) << Etat().toStdString();
    const struct {
        const char* Sql;
        const char* Refus;
    } cas[] = {
        {"", "Écrivez une requête."},
        {"\n\nUPDATE TIERS SET CODE = 'X'", "Seules les requêtes SELECT sont acceptées."},
        {"SELECT NOM FROM V_CLIENTS WHERE NOM = 'a;b'", "Ni point-virgule ni commentaire dans la requête."},
        {"SELECT ID_TIERS FROM V_CLIENTS ORDER BY NOM", "Retirez le ORDER BY : le tri se pose sur les en-têtes."},
    };
    for (const auto& c : cas) {
        Lancer(QString::fromUtf8(c.Sql));
        EXPECT_EQ(Etat(), QString::fromUtf8(c.Refus)) << c.Sql;
        EXPECT_TRUE(FVue->EtatEnErreur()) << c.Sql;
        EXPECT_EQ(FVue->Etat()->Couleur(), Couleurs().Danger) << c.Sql;
        EXPECT_EQ(FVue->Source()->NbLignes(), 4) << c.Sql;
        EXPECT_TRUE(FVue->Editeur()->hasFocus()) << c.Sql;
    }
    // Only texts and dates: no key, a box, the previous list still there.
    TxBoites boites;
    Lancer(QStringLiteral("SELECT NOM, CURRENT_DATE AS LE FROM V_CLIENTS"));
    EXPECT_EQ(Etat(), QStringLiteral("Aucune colonne entière : pas de clé possible."));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.contains(QStringLiteral("Ajoutez l'identifiant de la table à votre SELECT.")));
    EXPECT_EQ(FVue->Source()->NbLignes(), 4);
    EXPECT_EQ(FVue->CleCourante(), QStringLiteral("ID_TIERS"));
}

TEST_F(ListeAvanceeEcran, LaCleProposeeEtLeChoixGarde)
{
    const QString sql = QStringLiteral("SELECT ID_TIERS AS ID_CLIENT, ID_TIERS + 1000 AS ID_VEHICULE, NOM FROM V_CLIENTS "
                                       "WHERE CODE STARTING WITH 'ZC'");
    Lancer(sql);
    EXPECT_EQ(FVue->ListeCle()->Valeur(), QStringLiteral("ID_CLIENT"));
    EXPECT_EQ(FVue->ListeCle()->NbElements(), 2);
    EXPECT_EQ(Etat(), QStringLiteral("4 lignes, 3 colonnes. Clé : ID_CLIENT."));
    ASSERT_TRUE(FVue->ListeCle()->ChoisirCode(QStringLiteral("ID_VEHICULE")));
    Lancer(sql);
    EXPECT_EQ(FVue->ListeCle()->Valeur(), QStringLiteral("ID_VEHICULE"));
    EXPECT_EQ(FVue->Source()->ChampCle(), QStringLiteral("ID_VEHICULE"));
    // The column a list shows is the query's.
    EXPECT_EQ(FVue->Source()->Colonnes().size(), 3u);
    // Zero rows reads in the singular.
    Lancer(QStringLiteral("SELECT ID_TIERS AS ID_CLIENT, NOM FROM V_CLIENTS WHERE 1 = 0"));
    EXPECT_EQ(Etat(), QStringLiteral("0 ligne, 2 colonnes. Clé : ID_CLIENT."));
    EXPECT_FALSE(FVue->EtatEnErreur());
}

// A key the list proposed follows the query; the one the user chose stays
// while the query still has it.
TEST_F(ListeAvanceeEcran, LaCleProposeeSuitLaRequete)
{
    TxBoites boites;
    const QString sansId =
        QStringLiteral("SELECT CAST(1 AS INTEGER) AS UN, NOM FROM V_CLIENTS WHERE CODE STARTING WITH 'ZC'");
    const QString avecId =
        QStringLiteral("SELECT CAST(1 AS INTEGER) AS UN, ID_TIERS, NOM FROM V_CLIENTS WHERE CODE STARTING WITH 'ZC'");
    const struct {
        const QString& Sql;
        const char* Choisie; // by the user before the run, else none
        const char* Cle;
        const char* Etat;
    } cas[] = {
        {sansId, nullptr, "UN", "3 lignes partagent leur clé avec une autre : l'affichage en perdra."},
        // The identifier the box asks for, added: it becomes the key.
        {avecId, nullptr, "ID_TIERS", "4 lignes, 3 colonnes. Clé : ID_TIERS."},
        {avecId, "UN", "UN", "3 lignes partagent leur clé avec une autre : l'affichage en perdra."},
        // The user's choice stays while the query changes around it.
        {sansId, nullptr, "UN", "3 lignes partagent leur clé avec une autre : l'affichage en perdra."},
        {avecId, nullptr, "UN", "3 lignes partagent leur clé avec une autre : l'affichage en perdra."},
        {avecId, "ID_TIERS", "ID_TIERS", "4 lignes, 3 colonnes. Clé : ID_TIERS."},
        // Gone from the query, the choice goes: the next key is proposed again.
        {QStringLiteral("SELECT ID_TIERS AS ID_CLIENT, NOM FROM V_CLIENTS WHERE CODE STARTING WITH 'ZC'"), nullptr,
         "ID_CLIENT", "4 lignes, 2 colonnes. Clé : ID_CLIENT."},
        {avecId, nullptr, "ID_TIERS", "4 lignes, 3 colonnes. Clé : ID_TIERS."},
    };
    for (const auto& c : cas) {
        if (c.Choisie)
            ASSERT_TRUE(FVue->ListeCle()->ChoisirCode(QString::fromLatin1(c.Choisie))) << c.Choisie;
        Lancer(c.Sql);
        EXPECT_EQ(FVue->ListeCle()->Valeur(), QString::fromLatin1(c.Cle)) << c.Sql.toStdString();
        EXPECT_EQ(FVue->CleCourante(), QString::fromLatin1(c.Cle)) << c.Sql.toStdString();
        EXPECT_EQ(Etat(), QString::fromUtf8(c.Etat)) << c.Sql.toStdString();
    }
}

// What stops a query while it runs is said as the engine met it, in French.
TEST_F(ListeAvanceeEcran, CeQuiArreteLaRequeteSeDitEnFrancais)
{
    const struct {
        const char* Sql;
        const char* Texte;
    } cas[] = {
        {"SELECT ID_TIERS, 1 / (ID_TIERS - ID_TIERS) AS X FROM V_CLIENTS",
         "La requête s'est arrêtée sur une division par zéro."},
        {"SELECT ID_TIERS, CAST(NOM AS INTEGER) AS X FROM V_CLIENTS WHERE CODE STARTING WITH 'ZC'",
         "La requête s'est arrêtée sur le texte « "},
    };
    for (const auto& c : cas) {
        TxBoites boites;
        Lancer(QString::fromUtf8(c.Sql));
        AttendreLecturesFond(10000);
        ASSERT_TRUE(Attendre([&] { return !boites.Vues.empty(); }, 10000, 5)) << c.Sql;
        EXPECT_EQ(Etat(), QStringLiteral("La requête n'a pas abouti.")) << c.Sql;
        EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Liste avancée"));
        // Explained by the program: a warning that names what did not happen.
        EXPECT_EQ(boites.Vues[0].Genre, TxGenreDialogue::gdAlerte);
        EXPECT_TRUE(boites.Vues[0].Texte.startsWith(PhraseAvecRaison(QStringLiteral("L'exécution de la requête n'a pas abouti"),
                                                                     TxPhrase::DuProgramme(QString::fromUtf8(c.Texte)))
                                                        .Texte()))
            << boites.Vues[0].Texte.toStdString();
        EXPECT_FALSE(boites.Vues[0].Texte.contains(QStringLiteral("valeur saisie"))) << c.Sql;
    }
}

TEST_F(ListeAvanceeEcran, LesClesRepeteesEtLesNomsEnDouble)
{
    TxBoites boites;
    Lancer(QStringLiteral("SELECT 1 AS ID_CLIENT, NOM FROM V_CLIENTS WHERE CODE STARTING WITH 'ZC'"));
    EXPECT_EQ(Etat(), QStringLiteral("3 lignes partagent leur clé avec une autre : l'affichage en perdra."));
    EXPECT_TRUE(FVue->EtatEnErreur());
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_TRUE(boites.Vues[0].Texte.startsWith(QStringLiteral("La colonne « ID_CLIENT » ne distingue pas les lignes : "
                                                               "3 doublons.")))
        << boites.Vues[0].Texte.toStdString();
    EXPECT_GT(FVue->Source()->NbLignes(), 0);

    const QString explication = QStringLiteral("Deux colonnes portent le même nom.");
    for (const char* sql : {"SELECT A.ID_TIERS, B.ID_TIERS FROM TIERS A JOIN TIERS B ON B.ID_TIERS = A.ID_TIERS",
                            "SELECT ID_TIERS FROM TIERS A JOIN TIERS B ON B.ID_TIERS = A.ID_TIERS"}) {
        boites.Vues.clear();
        Lancer(QString::fromLatin1(sql));
        EXPECT_EQ(Etat(), QStringLiteral("La requête n'a pas abouti.")) << sql;
        ASSERT_EQ(boites.Vues.size(), 1u) << sql;
        EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Liste avancée"));
        EXPECT_EQ(boites.Vues[0].Genre, TxGenreDialogue::gdAlerte);
        EXPECT_TRUE(boites.Vues[0].Texte.startsWith(QStringLiteral("L'exécution de la requête n'a pas abouti : deux colonnes portent le même nom.")))
            << boites.Vues[0].Texte.toStdString();
    }
    // Another failure is shown alone.
    boites.Vues.clear();
    Lancer(QStringLiteral("SELECT ID_TIERS FROM TABLE_QUI_N_EXISTE_PAS"));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_FALSE(boites.Vues[0].Texte.contains(explication, Qt::CaseInsensitive));
}

TEST_F(ListeAvanceeEcran, SupprimerNeSupprimeRien)
{
    Lancer(QStringLiteral("SELECT ID_TIERS, CODE FROM TIERS WHERE CODE STARTING WITH 'ZC'"));
    ASSERT_EQ(FVue->Source()->NbLignes(), 4);
    FVue->Grille()->AllerA(0);
    TxBoites boites;
    FVue->SupprimerLigne();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Texte,
              QStringLiteral("Cette liste affiche le résultat d'une requête : il n'y a rien à supprimer ici."));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE STARTING WITH 'ZC'"), {}, 0), 4);
}

TEST_F(ListeAvanceeEcran, RienNEcritParLaRequete)
{
    const QString generateur = QStringLiteral("ZSEQ_ESSAI");
    Connexion().DansTransaction([&] { Connexion().Executer(QStringLiteral("CREATE SEQUENCE ") + generateur); });
    const auto valeurGenerateur = [&] {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generateur), {},
                                          QString());
    };
    const QString avant = valeurGenerateur();
    const QString contexte = Valeur("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE");
    for (const QString& sql :
         {QStringLiteral("SELECT GEN_ID(%1, 1) AS ID_X FROM RDB$DATABASE").arg(generateur),
          QStringLiteral("SELECT NEXT VALUE FOR %1 AS ID_X FROM RDB$DATABASE").arg(generateur),
          QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR', '999') AS ID_X FROM RDB$DATABASE")}) {
        Lancer(sql);
        EXPECT_TRUE(FVue->EtatEnErreur()) << sql.toStdString();
        EXPECT_TRUE(Etat().contains(QStringLiteral("RDB$SET_CONTEXT, GEN_ID et NEXT VALUE FOR"))) << Etat().toStdString();
    }
    EXPECT_EQ(valeurGenerateur(), avant);
    EXPECT_EQ(Valeur("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE"), contexte);

    // Inside a caller's transaction the list reads on its own: the caller's
    // row, not yet committed, is not seen, and the caller's work is kept.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'ZTX')"));
        Lancer(QStringLiteral("SELECT ID_TIERS, CODE FROM TIERS WHERE CODE = 'ZTX'"));
        EXPECT_EQ(Etat(), QStringLiteral("0 ligne, 2 colonnes. Clé : ID_TIERS."));
        EXPECT_TRUE(FVue->Source()->LectureSeule());
    });
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'ZTX'"), {}, 0), 1);
}

TEST_F(ListeAvanceeEcran, LaCompletionSousLeCurseur)
{
    QPlainTextEdit* e = FVue->Editeur();
    QApplication::setActiveWindow(FFenetre.get());
    e->setFocus();
    // An alias, with or without AS, opens the columns of its view.
    for (const char* debut : {"SELECT  FROM V_CLIENTS C", "SELECT  FROM V_CLIENTS AS C"}) {
        e->setPlainText(QString::fromLatin1(debut));
        QTextCursor c = e->textCursor();
        c.setPosition(7);
        e->setTextCursor(c);
        QTest::keyClicks(e, QStringLiteral("C."));
        ASSERT_TRUE(FVue->Completion()->Ouverte()) << debut;
        QStringList mots;
        for (const TxChoix& x : FVue->Completion()->Filtres())
            mots << x.Mot;
        EXPECT_TRUE(mots.contains(QStringLiteral("NOM"))) << mots.join(u',').toStdString();
        EXPECT_TRUE(mots.contains(QStringLiteral("ID_TIERS")));
        QTest::keyClicks(e, QStringLiteral("NO"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_FALSE(FVue->Completion()->Ouverte());
        EXPECT_TRUE(e->toPlainText().startsWith(QStringLiteral("SELECT C.NOM FROM"))) << e->toPlainText().toStdString();
    }
    // "?" inside a literal is typed; outside it lists the tables.
    e->setPlainText(QStringLiteral("SELECT * FROM V_CLIENTS WHERE NOM = '"));
    e->moveCursor(QTextCursor::End);
    QTest::keyClicks(e, QStringLiteral("?"));
    EXPECT_FALSE(FVue->Completion()->Ouverte());
    EXPECT_TRUE(e->toPlainText().endsWith(QStringLiteral("'?")));
    e->setPlainText(QStringLiteral("SELECT * FROM "));
    e->moveCursor(QTextCursor::End);
    QTest::keyClicks(e, QStringLiteral("?"));
    ASSERT_TRUE(FVue->Completion()->Ouverte());
    EXPECT_EQ(e->toPlainText(), QStringLiteral("SELECT * FROM "));
    bool vue = false;
    for (const TxChoix& x : FVue->Completion()->Filtres())
        if (x.Mot == u"V_CLIENTS")
            vue = x.Mention == u"vue";
    EXPECT_TRUE(vue);
    QTest::keyClicks(e, QStringLiteral("V_CLI"));
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->toPlainText(), QStringLiteral("SELECT * FROM V_CLIENTS"));
    // Ctrl+T from the grid: the focus goes to the editor, the tables open.
    FVue->Grille()->setFocus();
    int touche = Qt::Key_T;
    EXPECT_TRUE(FVue->TraiterTouche(touche, Qt::ControlModifier));
    EXPECT_EQ(touche, 0);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_TRUE(FVue->Completion()->Ouverte());
    FVue->Completion()->Fermer();
}

} // namespace

// A statement that would run for minutes: « Arrêter » stops it (the guard,
// twenty seconds, is ten times what a cancel takes), the window answers meanwhile, nothing of it stays, and the next
// query runs as usual.
const QString RequeteSansFin = QStringLiteral(
    "SELECT COUNT(*) AS ID FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C");

TEST_F(ListeAvanceeEcran, UneRequeteSansFinSArreteParLeBouton)
{
    QElapsedTimer depuisClic;
    bool vuEnCours = false;
    // Clicked once the reading runs, as a user would, from the event loop.
    QTimer clic;
    clic.setInterval(50);
    QObject::connect(&clic, &QTimer::timeout, [&] {
        if (!FVue->LectureEnCours() || depuisClic.isValid())
            return;
        vuEnCours = FVue->BtArreter()->isVisible() && !FVue->BtExecuter()->isVisible();
        QTest::qWait(300);
        depuisClic.start();
        QTest::mouseClick(FVue->BtArreter(), Qt::LeftButton);
    });
    clic.start();
    Lancer(RequeteSansFin);
    clic.stop();
    ASSERT_TRUE(depuisClic.isValid()) << Etat().toStdString();
    EXPECT_LT(depuisClic.elapsed(), 20000);
    EXPECT_TRUE(vuEnCours);
    EXPECT_EQ(Etat(), QStringLiteral("Requête arrêtée : rien n'est affiché. Modifiez-la ou relancez-la."));
    EXPECT_TRUE(FVue->EtatEnErreur());
    EXPECT_FALSE(FVue->LectureEnCours());
    EXPECT_TRUE(FVue->BtExecuter()->isVisible());
    EXPECT_FALSE(FVue->BtArreter()->isVisible());
    EXPECT_TRUE(FVue->SqlCourant().isEmpty());
    EXPECT_TRUE(AttendreLecturesFond(5000));
    Lancer(QStringLiteral("SELECT ID_TIERS, CODE FROM TIERS WHERE CODE STARTING WITH 'ZC'"));
    EXPECT_EQ(Etat(), QStringLiteral("4 lignes, 2 colonnes. Clé : ID_TIERS."));
}

TEST_F(ListeAvanceeEcran, UneRequeteTropLongueSArreteAuDelaiDesReglages)
{
    // The setting goes to a program folder of the test's own, not to the
    // one the runners of the build share.
    ConfigDeTest config;
    EXPECT_EQ(DelaiListeAvancee(), 30);
    TxConnexion::EcrireReglage(QStringLiteral("ListeAvancee"), QStringLiteral("DelaiSecondes"), QStringLiteral("1"));
    ASSERT_EQ(DelaiListeAvancee(), 1);
    TxBoites boites;
    QElapsedTimer chrono;
    chrono.start();
    Lancer(RequeteSansFin);
    // Stopped at its second: the guard is ten times that and its cancel.
    EXPECT_GE(chrono.elapsed(), 1000);
    EXPECT_LT(chrono.elapsed(), 20000);
    EXPECT_EQ(Etat(), QStringLiteral("La requête a dépassé 1 seconde : elle a été arrêtée."));
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Liste avancée"));
    EXPECT_TRUE(FVue->SqlCourant().isEmpty());
    EXPECT_TRUE(AttendreLecturesFond(5000));
    TxConnexion::EcrireReglage(QStringLiteral("ListeAvancee"), QStringLiteral("DelaiSecondes"), QString());
}

// A query the engine refuses says so in French; its English goes to the log.
TEST_F(ListeAvanceeEcran, UnRefusDuMoteurSeDitEnFrancais)
{
    TxBoites boites;
    Lancer(QStringLiteral("SELECT ID_TIERS, CODE_INCONNU FROM TIERS"));
    EXPECT_EQ(Etat(), QStringLiteral("La requête n'a pas abouti."));
    ASSERT_EQ(boites.Vues.size(), 1u);
    const QString texte = boites.Vues[0].Texte;
    EXPECT_TRUE(texte.contains(QStringLiteral("n'a pas abouti : la colonne CODE_INCONNU n'existe pas"))) << texte.toStdString();
    for (const char* anglais : {"Dynamic SQL Error", "Column unknown", "SQL error code", "BLR"})
        EXPECT_FALSE(texte.contains(QLatin1String(anglais))) << texte.toStdString();
}

namespace {

// A statement over the system's tables whose column N costs what the test
// asks, by the CODE_APE of the tiers ZC1: nothing without a mark, about a
// second and a half a row with « MOYEN », for ever with « LENT » (Firebird 3
// computes every column of the derived table for the keys too). The mark is
// changed between two reads, so that a page or a sort may run for ever
// after keys that came at once.
QString RequeteLente(const QString& condition = QString())
{
    return QStringLiteral(
               "SELECT R.RDB$RELATION_ID AS ID, TRIM(R.RDB$RELATION_NAME) AS NOM, "
               "(SELECT COUNT(*) FROM TIERS Z, RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C "
               "WHERE Z.CODE = 'ZC1' AND Z.CODE_APE = 'LENT' AND A.RDB$FIELD_POSITION <> R.RDB$RELATION_ID) + "
               "(SELECT COUNT(*) FROM TIERS Z, RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B "
               "WHERE Z.CODE = 'ZC1' AND Z.CODE_APE = 'MOYEN' AND A.RDB$FIELD_POSITION <> R.RDB$RELATION_ID) AS N "
               "FROM RDB$RELATIONS R")
           + condition;
}
const QString EtatArretee = QStringLiteral("Requête arrêtée : rien n'est affiché. Modifiez-la ou relancez-la.");

// The main thread's turns while a statement runs: a 10 ms timer that counts
// its ticks while the screen says a reading is under way. A statement read
// on the main thread would hold it for its whole run, and no tick would come
// (the window's longest silence is measured in bench_liste_avancee).
class TxSonde {
public:
    explicit TxSonde(std::function<bool()> lecture) : FLecture(std::move(lecture))
    {
        FMinuterie.setInterval(10);
        QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
            if (FLecture())
                ++FTours;
        });
        FMinuterie.start();
    }
    int ToursPendantLecture() const { return FTours; }

private:
    QTimer FMinuterie;
    std::function<bool()> FLecture;
    int FTours = 0;
};

} // namespace

class ListeAvanceeLente : public ListeAvanceeEcran {
protected:
    // The default time limit, whatever another runner of the build wrote.
    ConfigDeTest FConfig;
    // A box would wait for an answer: the time limit must not be reached.
    TxBoites FBoites;
    void TearDown() override
    {
        EXPECT_TRUE(FBoites.Vues.empty()) << FBoites.Vues.front().Texte.toStdString();
        ListeAvanceeEcran::TearDown();
    }

    static void Marquer(const char* marque)
    {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE TIERS SET CODE_APE = ? WHERE CODE = 'ZC1'"),
                                 {marque ? QVariant(QString::fromLatin1(marque)) : QVariant()});
        });
    }
    // A click on the header of a visible column, as a user sorts.
    void ClicEnTete(const QString& colonne)
    {
        TxGrilleListe* g = FVue->Grille();
        int k = -1;
        for (int i = 0; i < g->Source()->NbColonnesVisibles(); ++i)
            if (g->Source()->ColonneVisible(i)->Nom == colonne)
                k = i;
        ASSERT_GE(k, 0) << colonne.toStdString();
        const QPoint p(g->GaucheColonne(k) + g->LargeurColonne(k) / 2, g->ZoneEnTete().center().y());
        QTest::mousePress(g, Qt::LeftButton, {}, p);
        QTest::mouseRelease(g, Qt::LeftButton, {}, p);
    }
    // Every read over, the first page there (the grid may not have painted
    // yet between the keys and the page).
    bool PageVenue()
    {
        return Attendre(
            [&] {
                TxSourceListe* s = FVue->Source();
                return !FVue->LectureEnCours() && !s->PageEnCours() && !s->PageEnAttente(0);
            },
            120000, 5);
    }
};

// The keys, the first page, a sort by a column header and F9 after it: the
// window's event loop turns while each of them is read, « Arrêter » shows while each
// statement runs, and a page still coming says so.
TEST_F(ListeAvanceeLente, LaFenetreRepondPendantChaqueLecture)
{
    Marquer("MOYEN");
    const QString requete = RequeteLente(QStringLiteral(" WHERE R.RDB$RELATION_ID = 1"));
    const QString etat = QStringLiteral("1 ligne, 3 colonnes. Clé : ID.");
    TxSonde sonde([this] { return FVue->LectureEnCours(); });
    Lancer(requete);
    ASSERT_EQ(Etat(), etat);
    // The first page, off the main thread: its rows show that they wait.
    ASSERT_TRUE(Attendre([&] { return FVue->Source()->PageEnCours() && FVue->LectureEnCours(); }, 10000, 5));
    EXPECT_TRUE(FVue->Source()->PageEnAttente(0));
    EXPECT_TRUE(FVue->BtArreter()->isVisible());
    EXPECT_FALSE(FVue->BtExecuter()->isVisible());
    EXPECT_EQ(Etat(), QStringLiteral("Lecture d'une page en cours… « Arrêter » l'interrompt."));
    ASSERT_TRUE(PageVenue());
    EXPECT_EQ(FVue->Source()->Valeur(0, QStringLiteral("NOM")), QStringLiteral("RDB$DATABASE"));
    EXPECT_FALSE(FVue->Source()->Valeur(0, QStringLiteral("N")).isEmpty());
    EXPECT_EQ(Etat(), etat);
    EXPECT_TRUE(FVue->BtExecuter()->isVisible());

    // A sort reads the keys again, then the page, both watched.
    ClicEnTete(QStringLiteral("NOM"));
    ASSERT_EQ(FVue->Source()->NbTris(), 1);
    EXPECT_EQ(FVue->Source()->Tris()[0].Colonne, QStringLiteral("NOM"));
    ASSERT_TRUE(Attendre([&] { return FVue->LectureEnCours(); }, 5000, 5));
    EXPECT_TRUE(FVue->Source()->LectureEnFond());
    EXPECT_TRUE(FVue->BtArreter()->isVisible());
    EXPECT_EQ(Etat(), QStringLiteral("Lecture en cours… « Arrêter » l'interrompt."));
    ASSERT_TRUE(PageVenue());
    EXPECT_EQ(FVue->Source()->NbLignesLues(), 1);
    EXPECT_EQ(FVue->Source()->Valeur(0, QStringLiteral("NOM")), QStringLiteral("RDB$DATABASE"));
    EXPECT_EQ(Etat(), etat);

    // F9 after the sort: the same again, the window never frozen.
    Lancer(requete);
    EXPECT_EQ(Etat(), etat);
    ASSERT_TRUE(PageVenue());
    EXPECT_EQ(FVue->Source()->Valeur(0, QStringLiteral("NOM")), QStringLiteral("RDB$DATABASE"));
    EXPECT_GT(sonde.ToursPendantLecture(), 0);
}

// « Arrêter » stops each phase: the keys, a page, a sort's keys, each a
// statement that would run for hours. It is cancelled (its reader ends),
// nothing of the query stays, and the window answered all along.
TEST_F(ListeAvanceeLente, ArreterArreteChaquePhase)
{
    enum TxPhase { phCles, phPage, phTri };
    for (const TxPhase phase : {phCles, phPage, phTri}) {
        SCOPED_TRACE(int(phase));
        Marquer(nullptr);
        TxSonde sonde([this] { return FVue->LectureEnCours(); });
        if (phase == phCles) {
            Marquer("LENT");
            bool clic = false;
            QTimer minuterie;
            minuterie.setInterval(50);
            QObject::connect(&minuterie, &QTimer::timeout, [&] {
                if (!FVue->LectureEnCours() || clic)
                    return;
                clic = true;
                QTest::mouseClick(FVue->BtArreter(), Qt::LeftButton);
            });
            minuterie.start();
            Lancer(RequeteLente());
            minuterie.stop();
            ASSERT_TRUE(clic);
        } else {
            Lancer(RequeteLente());
            // One row per relation of the dossier, whatever the steps add.
            const int relations = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"), {}, 0);
            ASSERT_EQ(Etat(), QStringLiteral("%1 lignes, 3 colonnes. Clé : ID.").arg(relations));
            ASSERT_TRUE(PageVenue());
            Marquer("LENT");
            if (phase == phTri) {
                ClicEnTete(QStringLiteral("N"));
                ASSERT_TRUE(Attendre([&] { return FVue->Source()->LectureEnFond(); }, 5000, 5));
            } else {
                // The second page, read when its rows show.
                FVue->Grille()->AllerA(222);
                ASSERT_TRUE(Attendre([&] { return FVue->Source()->PageEnCours(); }, 10000, 5));
                EXPECT_TRUE(FVue->Source()->PageEnAttente(222));
            }
            ASSERT_TRUE(Attendre([&] { return FVue->BtArreter()->isVisible(); }, 5000, 5));
            QTest::mouseClick(FVue->BtArreter(), Qt::LeftButton);
        }
        EXPECT_EQ(Etat(), EtatArretee);
        EXPECT_TRUE(FVue->EtatEnErreur());
        EXPECT_FALSE(FVue->LectureEnCours());
        EXPECT_TRUE(FVue->BtExecuter()->isVisible());
        EXPECT_FALSE(FVue->BtArreter()->isVisible());
        EXPECT_TRUE(FVue->SqlCourant().isEmpty());
        // Cancelled: left to run, the statement would take hours.
        EXPECT_TRUE(AttendreLecturesFond(10000));
        EXPECT_GT(sonde.ToursPendantLecture(), 0);
    }
    Marquer(nullptr);
}
