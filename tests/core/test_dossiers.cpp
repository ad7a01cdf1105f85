/*
 * Exercises the dossier functions of TxConnexion on real folders: creating one from the model
 * database, reading and writing its dossier.ini marker, listing, moving to the trash, and telling
 * archives apart. The fixture gives each test a root folder and a configuration file that names
 * it; a test then lays the markers or the model it needs, calls the static functions, and checks
 * the results, the exact messages and what stays on disk. Since those functions find the root
 * through the configuration, a test that changes FRacine must call Configurer again before the
 * next call. The model is not laid by default, so a test that creates a dossier lays it first.
 */
#include "core/Connexion.h"
#include "core/DossierAbime.h"
#include "core/IdentitesDossier.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/core/DisquePleinDeTest.h"
#include "core/ReglagesSysteme.h"
#include "tests/support/Abimures.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QDirIterator>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <cstring>

using namespace zov;
using zov::test::ConfigDeTest;

namespace {

// Turns an expected refusal into its message. The marker text stands for "nothing was raised", so
// a test can compare against it to require silence, as the deletion test does.
QString ErreurDe(const std::function<void()>& f) { return zov::test::Refus(f, QStringLiteral("<aucune erreur>")); }

// A data root with the model database and a configuration that names it.
class Dossiers : public ::testing::Test {
protected:
    // Leaves the root empty and the model absent, which the listings before and after a refusal
    // rely on.
    void SetUp() override
    {
        FRacine = FConfig.Libre() + QStringLiteral("/donnees");
        ASSERT_TRUE(QDir().mkpath(FRacine));
        Configurer(QString());
    }
    // The text given is appended after the Local line, so keys without a section header of their
    // own would fall into [Donnees].
    void Configurer(const QString& suite)
    {
        ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(),
                                  QStringLiteral("[Donnees]\nLocal=%1\n").arg(FRacine) + suite);
    }
    // QFile::copy never overwrites: a model already in place must be removed first, or the
    // assertion fails. That assertion leaves only this helper, and the calling test goes on.
    void PoserModele() { ASSERT_TRUE(QFile::copy(test::BaseDeTest::Modele(), FConfig.ModelePaquet())); }
    void Marqueur(const QString& code, const QString& texte)
    {
        ConfigDeTest::EcrireTexte(FRacine + u'/' + code + QStringLiteral("/dossier.ini"), texte);
    }
    // Lists everything below a folder, with paths relative to it and a leading slash: X1/X1.FDB
    // gives "/X1/X1.FDB". Hidden entries are asked for because the creation lock's name starts
    // with a dot; the sort is needed because QDirIterator promises no order, and two lists are
    // compared as they stand.
    static QStringList Contenu(const QString& dossier)
    {
        QStringList l;
        QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << it.next().mid(dossier.size());
        l.sort();
        return l;
    }
    static TxParamsConnexion Base(const QString& chemin)
    {
        TxParamsConnexion p;
        p.Chemin = chemin;
        return p;
    }

    ConfigDeTest FConfig;
    QString FRacine;
};

TEST_F(Dossiers, LeCodeEstVerifieAvantToutEtLaRacineEnsuite)
{
    // Without a root, every creation here must fail. The seven bad codes still get the message
    // about the code, which proves it is checked first; only the valid "OK-1_b" gets as far as the
    // missing root.
    QFile::remove(FConfig.ConfigCommune()); // no root at all
    const QString lettres = QStringLiteral("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne.");
    const struct {
        const char* Code;
        QString Message;
    } cas[] = {
        {"", QStringLiteral("Le code du dossier est obligatoire.")},
        {"  ", QStringLiteral("Le code du dossier est obligatoire.")},
        {"É1", lettres},
        {"A B", lettres},
        {"..", lettres},
        {"a/b", lettres},
        {"x.y", lettres},
        {"OK-1_b", QStringLiteral("Aucune racine de données n'est configurée : renseignez la section [Donnees] du fichier de configuration.")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ErreurDe([&] { TxConnexion::CreerDossier(QString::fromUtf8(c.Code), QStringLiteral("Nom")); }), c.Message)
            << c.Code;
}

TEST_F(Dossiers, CreerDossierCopieLeModeleEtNommeLaSociete)
{
    PoserModele();
    // The spaces around the code and the name must be gone from the returned fields, the folder,
    // the marker and the SOCIETES row alike.
    const TxDossier d = TxConnexion::CreerDossier(QStringLiteral(" RIVURA1 "), QStringLiteral(" Rorade du Centre "));
    const QString base = FRacine + QStringLiteral("/RIVURA1/RIVURA1.FDB");
    EXPECT_EQ(d.Code, QStringLiteral("RIVURA1"));
    EXPECT_EQ(d.Nom, QStringLiteral("Rorade du Centre"));
    EXPECT_EQ(d.Repertoire, FRacine + QStringLiteral("/RIVURA1"));
    EXPECT_EQ(d.Chemin, base);
    EXPECT_EQ(d.Port, 3050);
    ASSERT_TRUE(QFileInfo(base).isFile());
    // Other accounts of the machine may neither read nor write the copied database.
    EXPECT_EQ(QFileInfo(base).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);

    QString nom, fichier;
    // Starts at true so that the false expected below can only come from the reading.
    bool exemple = true;
    ASSERT_TRUE(TxConnexion::LireMarqueurExemple(d.Repertoire, nom, fichier, exemple));
    EXPECT_EQ(nom, QStringLiteral("Rorade du Centre"));
    EXPECT_EQ(fichier, QStringLiteral("RIVURA1.FDB"));
    EXPECT_FALSE(exemple);
    // An ordinary dossier does not carry the key at all, rather than carrying it with a zero.
    EXPECT_FALSE(ConfigDeTest::LireTexte(d.Repertoire + QStringLiteral("/dossier.ini")).contains(QLatin1String("Exemple")));

    // Opens the copy itself: the model's company row must have been renamed, not joined by a
    // second one, hence the count of 1 before the two readings.
    TxConnexion c;
    c.Ouvrir(Base(base));
    EXPECT_EQ(c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES"), {}, -1), 1);
    EXPECT_EQ(c.ScalaireChaine(QStringLiteral("SELECT CODE FROM SOCIETES"), {}, {}), QStringLiteral("RIVURA1"));
    EXPECT_EQ(c.ScalaireChaine(QStringLiteral("SELECT RAISON_SOCIALE FROM SOCIETES"), {}, {}), QStringLiteral("Rorade du Centre"));
    c.Fermer();

    // The second creation with the same code is refused by the existing folder; the empty name
    // plays no part, as the R2 case below shows.
    EXPECT_EQ(ErreurDe([] { TxConnexion::CreerDossier(QStringLiteral("RIVURA1"), QString()); }),
              QStringLiteral("Le dossier RIVURA1 existe déjà."));
    // Without a name the code names it.
    EXPECT_EQ(TxConnexion::CreerDossier(QStringLiteral("R2"), QString()).Nom, QStringLiteral("R2"));
}

TEST_F(Dossiers, CreerDossierSansModeleOuSansRacineNeLaisseRien)
{
    // PoserModele is not called here, so the program's folder holds no model, and the message must
    // name that folder.
    EXPECT_EQ(ErreurDe([] { TxConnexion::CreerDossier(QStringLiteral("X1"), QString()); }),
              QStringLiteral("La base modèle Modele.FDB est introuvable dans %1 : un dossier ne peut pas être créé sans elle. "
                             "Elle se construit par tools/construire-modele.sh.")
                  .arg(FConfig.Programme()));
    EXPECT_FALSE(QFileInfo::exists(FRacine + QStringLiteral("/X1")));

    // With both the root and the model missing, the model is what gets reported, and the failed
    // call must not have created the root on its way.
    FRacine = FConfig.Libre() + QStringLiteral("/absente");
    Configurer(QString());
    EXPECT_TRUE(ErreurDe([] { TxConnexion::CreerDossier(QStringLiteral("X1"), QString()); })
                    .startsWith(QStringLiteral("La base modèle Modele.FDB est introuvable")));
    EXPECT_FALSE(QFileInfo::exists(FRacine));
}

// A model a disk has damaged (its page inventory, one of its tables' data
// pages): said as the model's, with its remedy, before any engine opens the
// copy; nothing is left of the dossier.
TEST_F(Dossiers, UnModeleAbimeNeFaitAucunDossier)
{
    // The bytes come from the tests' own model, and each case writes a damaged copy where the
    // program looks for its model; the source is only read.
    QFile f(test::BaseDeTest::Modele());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sain = f.readAll();
    f.close();
    const int taille = test::TaillePageBase(sain);
    // Type 5 is a data page in a Firebird database file. The list must not be empty, since its
    // last entry is the page damaged in the second case.
    const QVector<quint32> donnees = test::PagesDuType(sain, 5);
    ASSERT_FALSE(donnees.isEmpty());
    const struct {
        const char* Nom;
        quint32 Page;
        bool Corps;
    } cas[] = {{"inventaire", 1, false}, {"donnees", donnees.last(), true}};
    // Taken before the first case and compared after each one, so that a leftover of either
    // creation would show.
    const QStringList avant = Contenu(FRacine);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        QFile::remove(FConfig.ModelePaquet());
        ConfigDeTest::Ecrire(FConfig.ModelePaquet(), test::AbimerPage(sain, c.Page, taille, c.Corps));
        EXPECT_EQ(ErreurDe([] { TxConnexion::CreerDossier(QStringLiteral("X1"), QString()); }),
                  QStringLiteral("La base modèle %1 est abîmée : aucun dossier n'en est fait. Réinstallez le programme, ou faites "
                                 "désigner une autre base modèle dans %2 ([Dossiers] Modele).")
                      .arg(FConfig.ModelePaquet(), TxReglagesSysteme::FichierAdministrateur()));
        // The creations' lock of the root stays, as after any creation.
        QStringList apres = Contenu(FRacine);
        // The lock file is taken out of the list because the first refused creation may leave it,
        // while the list taken beforehand has none.
        apres.removeAll(QStringLiteral("/.en-creation.verrou"));
        EXPECT_EQ(apres, avant);
    }
}

// A model whose counters cannot be: every generator at -1 (its generators
// page read before any engine), or one below the ids its table holds (read
// by the engine on the copy, which no program left so): refused as a
// damaged base, whose programs end in 3, and nothing is left of the dossier.
TEST_F(Dossiers, UnModeleAuxCompteursImpossiblesNeFaitAucunDossier)
{
    QFile f(test::BaseDeTest::Modele());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray moins = f.readAll();
    f.close();
    const int taille = test::TaillePageBase(moins);
    // Type 9 is a generator page. Exactly one is required, because only generateurs[0] is
    // overwritten below and a second page would keep plausible counters.
    const QVector<quint32> generateurs = test::PagesDuType(moins, 9);
    ASSERT_EQ(generateurs.size(), 1);
    // Each 64-bit value after the page's 24 bytes of head.
    for (int o = 24; o + 8 <= taille; o += 8)
        std::memset(moins.data() + qsizetype(generateurs[0]) * taille + o, 0xFF, 8);
    const QString attendu = QStringLiteral("La base modèle %1 est abîmée : aucun dossier n'en est fait. Réinstallez le programme, ou "
                                           "faites désigner une autre base modèle dans %2 ([Dossiers] Modele).")
                                .arg(FConfig.ModelePaquet(), TxReglagesSysteme::FichierAdministrateur());
    const QStringList avant = Contenu(FRacine);
    // Catches the exception itself instead of using ErreurDe, since EstAbime needs the exception
    // object and not just its text. It is run once for each kind of impossible counter, against
    // the same expected message.
    const auto refuse = [&] {
        try {
            TxConnexion::CreerDossier(QStringLiteral("X1"), QString());
            ADD_FAILURE() << "dossier fait";
        } catch (const std::exception& e) {
            EXPECT_TRUE(TxDossierAbime::EstAbime(e));
            EXPECT_EQ(QString::fromUtf8(e.what()), attendu);
        }
        QStringList apres = Contenu(FRacine);
        apres.removeAll(QStringLiteral("/.en-creation.verrou"));
        EXPECT_EQ(apres, avant);
    };
    QFile::remove(FConfig.ModelePaquet());
    ConfigDeTest::Ecrire(FConfig.ModelePaquet(), moins);
    refuse();
    // The model's counter of its mentions set back below their ids.
    QFile::remove(FConfig.ModelePaquet());
    PoserModele();
    {
        // This block alters the installed model, not the tests' source, through an ordinary
        // connection.
        TxConnexion c;
        c.Ouvrir(Base(FConfig.ModelePaquet()));
        // Guards the case itself: restarting at 3 only puts the counter behind the table if an id
        // above 3 exists. The next check shows the model was sound before the change.
        ASSERT_GT(c.ScalaireEntier(QStringLiteral("SELECT MAX(ID_MENTION) FROM MENTIONS"), {}, 0), 3);
        EXPECT_TRUE(xCompteursImpossibles(c).isEmpty());
        c.DansTransaction([&] { c.Executer(QStringLiteral("ALTER TABLE MENTIONS ALTER COLUMN ID_MENTION RESTART WITH 3")); });
        // Forty characters are exactly the length of the expected beginning; the values that
        // follow depend on the model's content and are left out.
        EXPECT_EQ(xCompteursImpossibles(c).value(0).left(40), QStringLiteral("le compteur de MENTIONS.ID_MENTION vaut "));
        // Must come before refuse(): a model still open is refused with another message, the one
        // LeModeleOuvertParUneConnexionNEstPasCopie checks.
        c.Fermer();
    }
    refuse();
}

TEST_F(Dossiers, LeModeleOuvertParUneConnexionNEstPasCopie)
{
    PoserModele();
    {
        TxConnexion c;
        c.Ouvrir(Base(FConfig.ModelePaquet()));
        // RDB$DATABASE always holds one row, so this proves the connection really holds the model
        // before the creation is tried.
        ASSERT_EQ(c.ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0), 1);
        const QString m = ErreurDe([] { TxConnexion::CreerDossier(QStringLiteral("X1"), QString()); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("La base du dossier n'a pas pu être écrite : la base modèle est ouverte"))) << m.toStdString();
        EXPECT_FALSE(QFileInfo::exists(FRacine + QStringLiteral("/X1")));
        c.Fermer();
    }
    // The same code succeeds once the connection is closed, so the refusal left nothing that
    // blocks a new attempt.
    EXPECT_TRUE(QFileInfo(TxConnexion::CreerDossier(QStringLiteral("X1"), QString()).Repertoire + QStringLiteral("/X1.FDB")).isFile());
}

TEST_F(Dossiers, Marqueurs)
{
    const QString rep = FRacine + QStringLiteral("/A");
    Marqueur(QStringLiteral("A"), QStringLiteral("[Dossier]\nNom= Garage A \nBase=A.FDB\nExemple=1\nArchive=1\nOrigine= RIVURA1 \n"
                                                 "ArchiveLe=2025-02-30 10:00:00\n"));
    QString nom, base, origine;
    bool exemple = false;
    // A non-zero start value: the 0.0 expected below shows that an impossible date resets the
    // variable instead of leaving it untouched.
    DateHeure quand(1);
    ASSERT_TRUE(TxConnexion::LireMarqueurExemple(rep + u'/', nom, base, exemple));
    EXPECT_EQ(nom, QStringLiteral("Garage A"));
    EXPECT_TRUE(exemple);
    EXPECT_TRUE(TxConnexion::LireMarqueurArchive(rep, origine, quand));
    EXPECT_EQ(origine, QStringLiteral("RIVURA1"));
    EXPECT_EQ(quand.Jours(), 0.0); // the 30th of February

    // The date is read from its first 19 characters, so trailing text is ignored, while a letter O
    // in the hour, missing seconds or a month 13 give an empty date.
    const struct {
        const char* Le;
        DateHeure Attendu;
    } dates[] = {{"2025-02-28 10:00:05", DateHeure::Depuis(2025, 2, 28, 10, 0, 5)},
                 {"2025-02-28 10:00:05 et la suite", DateHeure::Depuis(2025, 2, 28, 10, 0, 5)},
                 {"2025-02-28 1O:00:05", DateHeure()},
                 {"2025-02-28 10:00", DateHeure()},
                 {"2025-13-01 10:00:00", DateHeure()}};
    for (const auto& d : dates) {
        Marqueur(QStringLiteral("A"), QStringLiteral("[Dossier]\nBase=A.FDB\nArchiveLe=%1\n").arg(QString::fromLatin1(d.Le)));
        // Without Archive=1 the answer is false, yet the date is still filled in; callers must go
        // by the returned value and not by the date.
        EXPECT_FALSE(TxConnexion::LireMarqueurArchive(rep, origine, quand));
        EXPECT_EQ(quand, d.Attendu) << d.Le;
    }

    // A marker without a usable "Base" makes no dossier.
    for (const char* texte : {"[Dossier]\nNom=N\n", "[Dossier]\nBase=\n", "[Dossier]\nBase=../../autre.FDB\n", "[Dossier]\nBase=..\n",
                              "Base=A.FDB\n", "[Dossier]\nBase=sous\\A.FDB\n"}) {
        // The refused texts cover a missing or empty Base, one holding a path with either
        // separator, "..", and a key outside its section. Each refusal must also clear base, which
        // still held A.FDB from the readings above.
        Marqueur(QStringLiteral("A"), QString::fromLatin1(texte));
        EXPECT_FALSE(TxConnexion::LireMarqueur(rep, nom, base)) << texte;
        EXPECT_EQ(base, QString());
    }
    EXPECT_FALSE(TxConnexion::LireMarqueur(FRacine + QStringLiteral("/absent"), nom, base));
    EXPECT_FALSE(TxConnexion::LireMarqueur(QStringLiteral("  "), nom, base));

    // Writing keeps the other keys; -1 leaves the sample flag alone.
    Marqueur(QStringLiteral("A"), QStringLiteral("[Dossier]\nExemple=1\nAutre=garde\n"));
    // The name contains a line break followed by a Base key. Written as it stands, it would add a
    // line to the marker and could point the dossier elsewhere; reading back A.FDB shows it did
    // not.
    TxConnexion::EcrireMarqueur(rep, QStringLiteral(" Nom\nBase=../x "), QStringLiteral(" A.FDB "), -1);
    ASSERT_TRUE(TxConnexion::LireMarqueurExemple(rep, nom, base, exemple));
    EXPECT_EQ(base, QStringLiteral("A.FDB"));
    EXPECT_TRUE(exemple);
    EXPECT_TRUE(ConfigDeTest::LireTexte(rep + QStringLiteral("/dossier.ini")).contains(QLatin1String("Autre=garde")));
    TxConnexion::EcrireMarqueur(rep, QStringLiteral("N"), QStringLiteral("A.FDB"), 0);
    ASSERT_TRUE(TxConnexion::LireMarqueurExemple(rep, nom, base, exemple));
    EXPECT_FALSE(exemple);
    // A base given with a path does not replace the one recorded: A.FDB from the previous write
    // remains. Had it been written, LireMarqueur would refuse the marker, as in the loop above.
    TxConnexion::EcrireMarqueur(rep, QStringLiteral("N"), QStringLiteral("../B.FDB"), 1);
    ASSERT_TRUE(TxConnexion::LireMarqueur(rep, nom, base));
    EXPECT_EQ(base, QStringLiteral("A.FDB"));

    const DateHeure le = DateHeure::Depuis(2024, 12, 31, 23, 59, 58);
    TxConnexion::EcrireMarqueurArchive(rep, QStringLiteral(" ORIG "), le);
    EXPECT_TRUE(TxConnexion::LireMarqueurArchive(rep, origine, quand));
    EXPECT_EQ(origine, QStringLiteral("ORIG"));
    EXPECT_EQ(quand, le);
    EXPECT_TRUE(ConfigDeTest::LireTexte(rep + QStringLiteral("/dossier.ini")).contains(QLatin1String("ArchiveLe=2024-12-31 23:59:58")));
}

TEST_F(Dossiers, ListeDesDossiers)
{
    // Of the five folders only A and B count: SansBase has no Base, _supprimes is the trash
    // whatever its case, and Vide has no marker.
    const QString r = FRacine;
    Marqueur(QStringLiteral("B"), QStringLiteral("[Dossier]\nNom=Garage B\nBase=B.FDB\nExemple=1\n"));
    Marqueur(QStringLiteral("A"), QStringLiteral("[Dossier]\nNom=Garage A\nBase=base-a.fdb\nArchive=1\nOrigine=B\nArchiveLe=2025-01-02 03:04:05\n"));
    Marqueur(QStringLiteral("SansBase"), QStringLiteral("[Dossier]\nNom=Rien\n"));
    Marqueur(QStringLiteral("_supprimes"), QStringLiteral("[Dossier]\nBase=S.FDB\n"));
    QDir().mkpath(r + QStringLiteral("/Vide"));
    // Four entries test the reading of [Dossiers]: "trois" lacks the path and is dropped, "meme"
    // names A's database in another case and is not listed twice, "loin" has an unreadable port
    // and falls back to 3050, and "sanscode" takes its code from the file name.
    Configurer(QStringLiteral("[Base]\nServeur=srv\nPort=3051\nChemin=%1/B/B.FDB\n"
                              "[Dossiers]\n"
                              "trois=X|srv|3050\n"
                              "meme=AUTRE|ailleurs|1|%1/A/BASE-A.FDB\n"
                              "loin=LOIN|hote2|abc|/ailleurs/loin.fdb\n"
                              "sanscode= |hote3|3052|/ailleurs/Sans Code.FDB\n")
                   .arg(r));
    const QVector<TxDossier> l = TxConnexion::Dossiers();
    // Two folders of the root plus two remote entries. The assertion stops the test here, as the
    // lines below index the list.
    ASSERT_EQ(l.size(), 4);

    EXPECT_EQ(l[0].Code, QStringLiteral("A"));
    EXPECT_EQ(l[0].Nom, QStringLiteral("Garage A"));
    EXPECT_EQ(l[0].Chemin, r + QStringLiteral("/A/base-a.fdb"));
    EXPECT_EQ(l[0].Repertoire, r + QStringLiteral("/A"));
    // A dossier found in the root has no server of its own in its marker: server and port come
    // from [Base].
    EXPECT_EQ(l[0].Serveur, QStringLiteral("srv"));
    EXPECT_EQ(l[0].Port, 3051);
    EXPECT_TRUE(l[0].Archive);
    EXPECT_EQ(l[0].Origine, QStringLiteral("B"));
    EXPECT_EQ(l[0].ArchiveLe, DateHeure::Depuis(2025, 1, 2, 3, 4, 5));
    EXPECT_FALSE(l[0].ParDefaut);

    // The configured database is also a folder of the root: listed once.
    EXPECT_EQ(l[1].Code, QStringLiteral("B"));
    EXPECT_TRUE(l[1].ParDefaut);
    EXPECT_TRUE(l[1].Exemple);
    EXPECT_FALSE(l[1].Archive);

    EXPECT_EQ(l[2].Code, QStringLiteral("LOIN"));
    EXPECT_EQ(l[2].Serveur, QStringLiteral("hote2"));
    EXPECT_EQ(l[2].Port, 3050);
    EXPECT_EQ(l[2].Repertoire, QStringLiteral("/ailleurs"));
    EXPECT_EQ(l[3].Code, QStringLiteral("Sans Code"));
    EXPECT_EQ(l[3].Port, 3052);

    // ParamsDossier: that entry's server, port and path, the account of the configuration.
    TxParamsConnexion p = TxConnexion::ParamsDossier(QStringLiteral(" /AILLEURS/LOIN.FDB "));
    EXPECT_EQ(p.Serveur, QStringLiteral("hote2"));
    EXPECT_EQ(p.Chemin, QStringLiteral("/ailleurs/loin.fdb"));
    // An unknown path falls back to the configured database instead of raising an error.
    p = TxConnexion::ParamsDossier(QStringLiteral("/inconnu.fdb"));
    EXPECT_EQ(p.ChaineBase(), QStringLiteral("srv/3051:%1/B/B.FDB").arg(r));
}

TEST_F(Dossiers, RacineVueSelonLaMachine)
{
    // Keeps only the part before the first dot, so a full name such as "poste.local" is compared
    // as "poste".
    const QString hote = QSysInfo::machineHostName().section(u'.', 0, 0);
    const struct {
        QString Machine;
        bool Hote;
        QString Vue;
    } cas[] = {
        {QString(), true, QStringLiteral("/srv/local/")},
        {hote.toUpper(), true, QStringLiteral("/srv/local/")},
        {QStringLiteral("une-autre-machine"), false, QStringLiteral("//serveur/zov/")},
    };
    for (const auto& c : cas) {
        ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(),
                                  QStringLiteral("[Donnees]\nMachine=%1\nLocal= /srv/local \nUNC=//serveur/zov\n").arg(c.Machine));
        EXPECT_EQ(TxConnexion::EstMachineHote(), c.Hote) << c.Machine.toStdString();
        // The server's own root is Local on every machine, trimmed and closed by a slash; only
        // RacineVue switches to the UNC path away from the host.
        EXPECT_EQ(TxConnexion::RacineServeur(), QStringLiteral("/srv/local/"));
        EXPECT_EQ(TxConnexion::RacineVue(), c.Vue);
        EXPECT_EQ(TxConnexion::DossierMiseAJour(), c.Vue + QStringLiteral("MiseAJour/"));
    }
    // A Windows server's root keeps its separator.
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nLocal=D:\\Zov\n"));
    EXPECT_EQ(TxConnexion::RacineServeur(), QStringLiteral("D:\\Zov\\"));
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Base]\n"));
    EXPECT_EQ(TxConnexion::RacineVue(), QString());
    // With no root to look in, updates are sought beside the common configuration file.
    EXPECT_EQ(TxConnexion::DossierMiseAJour(), TxConnexion::DossierConfigCommune() + QStringLiteral("/MiseAJour/"));
}

TEST_F(Dossiers, SupprimerNeDeplaceQuUnDossierDeLaRacine)
{
    Marqueur(QStringLiteral("D1"), QStringLiteral("[Dossier]\nBase=D1.FDB\n"));
    ConfigDeTest::EcrireTexte(FRacine + QStringLiteral("/D1/D1.FDB"), QStringLiteral("données"));
    QDir().mkpath(FRacine + QStringLiteral("/Simple"));
    // Lists the parent of the root, so a folder moved out of the root would show as well.
    const QStringList avant = Contenu(FConfig.Libre());

    EXPECT_EQ(ErreurDe([] { TxConnexion::SupprimerDossier(QStringLiteral("..")); }),
              QStringLiteral("Le code ne peut porter que des lettres, des chiffres, le tiret et le souligne."));
    // An empty code, an unknown one, a folder without a marker and the trash itself are passed
    // over without error; only a malformed code raises one.
    for (const char* code : {"", "Absent", "Simple", "_Supprimes"})
        EXPECT_EQ(ErreurDe([&] { TxConnexion::SupprimerDossier(QString::fromLatin1(code)); }), QStringLiteral("<aucune erreur>"));
    EXPECT_EQ(Contenu(FConfig.Libre()), avant);

    // The trash name keeps whole seconds only: a deletion at 10:00:05.700 reads back as
    // 10:00:05.000, before the moment it was asked. One second of margin absorbs that.
    const QDateTime debut = QDateTime::currentDateTime().addSecs(-1);
    TxConnexion::SupprimerDossier(QStringLiteral(" D1 "));
    EXPECT_FALSE(QFileInfo::exists(FRacine + QStringLiteral("/D1")));
    const QStringList supprimes = QDir(FRacine + QStringLiteral("/_Supprimes")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(supprimes.size(), 1);
    const QString nom = supprimes[0];
    ASSERT_TRUE(nom.startsWith(QLatin1String("D1_")));
    // The first three characters are "D1_"; the rest is the time of the deletion.
    const QDateTime quand = QDateTime::fromString(nom.mid(3), QStringLiteral("yyyyMMdd_HHmmss"));
    EXPECT_TRUE(quand >= debut && quand <= QDateTime::currentDateTime()) << nom.toStdString();
    EXPECT_EQ(ConfigDeTest::LireTexte(FRacine + QStringLiteral("/_Supprimes/") + nom + QStringLiteral("/D1.FDB")), QStringLiteral("données"));
    EXPECT_TRUE(QFileInfo::exists(FRacine + QStringLiteral("/Simple")));
}

TEST_F(Dossiers, ArchiveOuverte)
{
    PoserModele();
    const TxDossier d = TxConnexion::CreerDossier(QStringLiteral("ARC"), QStringLiteral("Archive"));
    EXPECT_FALSE(TxConnexion::EstArchiveOuverte()); // nothing open
    // Goes through the process-wide connection, because EstArchiveOuverte takes no argument and
    // judges whatever that one has open.
    Connexion().Ouvrir(Base(d.Chemin));
    EXPECT_FALSE(TxConnexion::EstArchiveOuverte());
    TxConnexion::EcrireMarqueurArchive(d.Repertoire, QStringLiteral("RIVURA1"), DateHeure::Maintenant());
    // The answer changes with no reopening, so the marker is consulted at the time of the call.
    EXPECT_TRUE(TxConnexion::EstArchiveOuverte());
    // Closing turns the answer back to false although the marker still says archive; it also
    // releases a connection that other tests share.
    Connexion().Fermer();
    EXPECT_FALSE(TxConnexion::EstArchiveOuverte());
}

TEST_F(Dossiers, DernierDossierParUtilisateur)
{
    EXPECT_EQ(TxConnexion::DernierDossier(), QString());
    TxConnexion::MemoriserDossier(QStringLiteral("/srv/A/A.FDB"));
    EXPECT_EQ(TxConnexion::DernierDossier(), QStringLiteral("/srv/A/A.FDB"));
    // The last dossier is remembered for the user, and must not leak into the configuration all
    // users share.
    EXPECT_FALSE(ConfigDeTest::LireTexte(FConfig.ConfigCommune()).contains(QLatin1String("DernierDossier")));
}

TEST_F(Dossiers, LaCorbeilleEtLesCodesTropLongsSontRefuses)
{
    PoserModele();
    const QString corbeille = QStringLiteral("Le code _Supprimes est réservé aux dossiers supprimés.");
    const QString long_ = QStringLiteral("Le code du dossier tient en 20 caractères au plus.");
    // The trash code is refused in any case and with outer spaces. The long codes start just above
    // the limit, at 21; 251 and 252 give file names of 255 and 256 characters with ".FDB", either
    // side of the usual file system limit, and must still get the plain message about 20.
    const struct {
        QString Code;
        QString Message;
    } cas[] = {
        {QStringLiteral("_Supprimes"), corbeille},
        {QStringLiteral(" _SUPPRIMES "), corbeille},
        {QStringLiteral("_supprimes"), corbeille},
        {QString(21, u'A'), long_},
        {QString(251, u'b'), long_},
        {QString(252, u'c'), long_},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ErreurDe([&] { TxConnexion::CreerDossier(c.Code, QStringLiteral("Nom")); }), c.Message) << c.Code.toStdString();
    // Not even the creation lock is there: these refusals come before anything is written in the
    // root.
    EXPECT_EQ(Contenu(FRacine), QStringList());
    // Twenty characters, the longest code allowed, must go through.
    const TxDossier d = TxConnexion::CreerDossier(QString(20, u'Z'), QString());
    EXPECT_TRUE(QFileInfo(d.Repertoire + QStringLiteral("/dossier.ini")).isFile());
}

TEST_F(Dossiers, UnMarqueurQuiNePeutPasSEcrireDefaitLeDossier)
{
    // The model lies outside a disk just large enough for its copy: the
    // marker is what no longer fits.
    const QString modele = FConfig.ModelePaquet();
    ASSERT_TRUE(QFile::copy(test::BaseDeTest::Modele(), modele));
    // Rounds up to whole 4096-byte blocks: 10000 bytes give 3. Multiplied by 4, that is the same
    // size in KiB.
    const qint64 pages = (QFileInfo(modele).size() + 4095) / 4096;
    test::DisquePlein disque(FConfig.Libre() + QStringLiteral("/plein"), pages * 4);
    // Where such a disk cannot be mounted, the test is skipped with the reason instead of failing.
    if (!disque.Monte())
        GTEST_SKIP() << disque.Raison().toStdString();
    // The root moves onto the small disk, and the configuration must be rewritten to follow it.
    FRacine = disque.Point();
    Configurer(QString());
    const QString m = ErreurDe([] { TxConnexion::CreerDossier(QStringLiteral("PLEIN"), QStringLiteral("Plein")); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Le dossier PLEIN n'a pas pu être créé : le fichier %1/PLEIN/dossier.ini n'a pas pu être écrit")
                                 .arg(FRacine)))
        << m.toStdString();
    // Nothing but the lock the creations of the root share.
    EXPECT_EQ(Contenu(FRacine), QStringList{QStringLiteral("/.en-creation.verrou")});
    EXPECT_TRUE(TxConnexion::Dossiers().isEmpty());
}

} // namespace
