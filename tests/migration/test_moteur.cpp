#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "data/reference/Comptabilite.h"
#include "migration/Cible.h"
#include "migration/Moteur.h"
#include "tests/migration/Reprise.h"
#include "tests/platform/mdb/EcritureJet4.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"
#include "tests/support/StatistiquesAJour.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

const QString Titre = QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor - ESSAI (rien ne sera gardé)");
const QString Debut = QStringLiteral("  15/03/2025 14:03");
const QString RienGarde = QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade.");
const QString EssaiTermine = QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide.");

QString Texte(const QString& fichier)
{
    return ConfigDeTest::LireTexte(fichier);
}

// The old customers, each saved through the customers' store under its own
// savepoint; one bank with an id the migration gives itself.
struct EtapeClients {
    QHash<QString, int32_t> Ids;
    int64_t TiersPendant = 0;
    QString Refuse; // the code of a customer the target refuses

    std::function<void(TxContexte&)> Routine()
    {
        return [this](TxContexte& c) {
            c.Rapport.Etape(QStringLiteral("Clients"));
            auto l = c.Source.Lire(QStringLiteral("GestMra.mdb"), TxRequeteAccess(QStringLiteral("Client")), QStringLiteral("Client"));
            for (; !l->Fin(); l->Suivant()) {
                const QString code = l->S(QStringLiteral("Code")), nom = l->S(QStringLiteral("Nom"));
                c.Tenter(QStringLiteral("Client ") + code, [&] {
                    if (code == Refuse)
                        throw EZov(QStringLiteral("Ce client a un code déjà pris."));
                    TxFicheClient f = TxClients::Nouveau();
                    f.Code = code;
                    f.Adresses[0].Nom = nom;
                    f.TypeTarif = QStringLiteral("BASE");
                    f.CategorieVente = QStringLiteral("CVFR");
                    Ids.insert(code, TxClients::Enregistrer(f));
                });
            }
            l->Fermer();
            c.Source.Classer(QStringLiteral("GestMra.mdb"), QStringLiteral("Client"), QStringLiteral("clients repris"), true);
            Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (ID_BANQUE, CODE, LIBELLE) VALUES (50, 'B50', 'Banque reprise')"));
            TiersPendant = xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS"));
        };
    }
};

QHash<QString, int64_t> Comptes(Reprise& r)
{
    QHash<QString, int64_t> c;
    r.Ouvrir();
    for (const QString& t : TablesControlees())
        c.insert(t, r.Compter(QStringLiteral("SELECT COUNT(*) FROM ") + t));
    r.Fermer();
    return c;
}

// A trial whose writes do not all go back is caught whatever table they
// touch: the proof counts every table of the dossier, not a list that a new
// step could leave behind.
TEST(MoteurReprise, PreuveDeLEssaiSurToutesLesTables)
{
    EXPECT_TRUE(TablesControlees().contains(QStringLiteral("TRANSFERTS_COMPTA")));
    EXPECT_TRUE(TablesControlees().contains(QStringLiteral("ARCHIVES_REGLEMENTS")));
    struct Cas {
        const char* Table;
        const char* Insertion;
    };
    const Cas cas[] = {
        {"TRANSFERTS_COMPTA", "INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, NB_ECRITURES, TOTAL_DEBIT, POSTE) "
                              "VALUES (DATE '2025-01-01', DATE '2025-01-31', 'VT', 0, 0, 'ESSAI')"},
        {"PARAMETRES", "INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('ESSAI.PREUVE', 'reste')"},
    };
    for (const Cas& c : cas) {
        Reprise r;
        r.PreparerParametres();
        // A write that the trial's rollback does not undo.
        r.Remplacer(QStringLiteral("Clients"), [&](TxContexte&) {
            Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS BEGIN IN AUTONOMOUS TRANSACTION DO %1; END")
                                     .arg(QString::fromLatin1(c.Insertion)));
        });
        TxRapport rapport;
        QString fichier;
        EXPECT_FALSE(xReprendre(r.Options(), rapport, fichier, r.Deroulement)) << c.Table;
        // The journal's own rows, written by the same triggers, are named too.
        const QString attendu = QStringLiteral("après l'essai, les tables JOURNAL_AUDIT, %1 ne sont pas revenues à leur état")
                                    .arg(QString::fromLatin1(c.Table));
        bool trouve = false;
        for (const QString& l : rapport.Journal())
            trouve = trouve || l.contains(attendu);
        EXPECT_TRUE(trouve) << c.Table << "\n" << rapport.Journal().join(u'\n').toStdString();
    }
}

TEST(MoteurReprise, EssaiAnnuleEtProuve)
{
    Reprise r;
    r.PreparerParametres();
    r.CompleterBases();
    EtapeClients clients;
    r.Remplacer(QStringLiteral("Clients"), clients.Routine());
    const QHash<QString, int64_t> avant = Comptes(r);
    ASSERT_EQ(avant.size(), 25);

    TxRapport rapport;
    QString fichier;
    EXPECT_TRUE(xReprendre(r.Options(), rapport, fichier, r.Deroulement));
    EXPECT_EQ(clients.TiersPendant, 2);
    const QStringList& resume = rapport.Resume();
    ASSERT_GE(resume.size(), 4);
    EXPECT_EQ(resume[0], Titre);
    EXPECT_EQ(resume[1], Debut);
    EXPECT_EQ(resume[resume.size() - 2], EssaiTermine);
    EXPECT_EQ(resume.last(), QStringLiteral("  0 point à regarder dans le journal ; durée 00:00:00"));
    EXPECT_FALSE(resume.contains(RienGarde));
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  essai annulé : chaque table remplie par la reprise est revenue à son état d'avant")));
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  client Firebird : ") + TxCible::TrouverClient(QString())));
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  base de gestion : GestMra.mdb ; financier : non")));

    // Both files, UTF-8 with a byte-order mark, lines ended by CR LF.
    EXPECT_EQ(fichier, r.Journal().arg(QStringLiteral("essai")));
    EXPECT_EQ(ConfigDeTest::Lire(fichier), "\xEF\xBB\xBF" + rapport.Journal().join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    EXPECT_EQ(Texte(r.Travail + QStringLiteral("/resume_essai_20250315_140327.txt")), resume.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    EXPECT_EQ(Comptes(r), avant);
    EXPECT_FALSE(Connexion().EstOuverte());
    TxRapport second;
    EXPECT_TRUE(xReprendre(r.Options(), second, fichier, r.Deroulement));
    EXPECT_EQ(second.Resume()[second.Resume().size() - 2], EssaiTermine);
}

TEST(MoteurReprise, RepriseAppliqueeEtMarquee)
{
    Reprise r;
    r.PreparerParametres();
    EtapeClients clients;
    r.Remplacer(QStringLiteral("Clients"), clients.Routine());
    TxRapport rapport;
    QString fichier;
    ASSERT_TRUE(xReprendre(r.Options(true), rapport, fichier, r.Deroulement)) << rapport.Resume().join(u'\n').toStdString();
    EXPECT_EQ(rapport.Resume()[0], QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor - APPLICATION"));
    EXPECT_EQ(rapport.Resume()[rapport.Resume().size() - 2], QStringLiteral("Reprise appliquée."));
    EXPECT_EQ(fichier, r.Journal().arg(QStringLiteral("application")));
    EXPECT_TRUE(rapport.Journal().contains(QStringLiteral("  1 colonne d'identité recalée")));

    r.Ouvrir();
    ASSERT_EQ(clients.Ids.size(), 2);
    EXPECT_EQ(TxClients::Lire(clients.Ids.value(QStringLiteral("C001"))).Adresses.value(0).Nom, QStringLiteral("Garage Martin"));
    EXPECT_EQ(TxClients::Lire(clients.Ids.value(QStringLiteral("C002"))).Code, QStringLiteral("C002"));
    TxRequete q(Connexion(), QStringLiteral("SELECT DETAIL, CLE_FONCTION, POSTE FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT' AND TABLE_CIBLE = 'TIERS'"));
    ASSERT_TRUE(q.Ouvrir());
    EXPECT_EQ(q.Champ(0).Texte(), QStringLiteral("2 lignes ecrites\nReprise de l'ancien logiciel (Velcor)"));
    EXPECT_EQ(q.Champ(1).Texte(), QStringLiteral("REPRISE.VELCOR"));
    EXPECT_EQ(q.Champ(2).Texte(), QStringLiteral("REPRISE"));
    q.Fermer();
    // The batch marker kept the triggers from journalling row by row.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION <> 'MODIF_LOT'")), 0);
    // The next identity lies above the ids the migration gave.
    Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('B51', 'Banque')"));
    EXPECT_GT(r.Compter(QStringLiteral("SELECT ID_BANQUE FROM BANQUES WHERE CODE = 'B51'")), 50);
    Ecrire(QStringLiteral("DELETE FROM BANQUES WHERE CODE = 'B51'"));
    r.Fermer();

    // Even emptied again, the dossier refuses another migration.
    r.Ouvrir();
    Ecrire(QStringLiteral("DELETE FROM TIERS"));
    Ecrire(QStringLiteral("DELETE FROM BANQUES"));
    r.Fermer();
    TxRapport encore;
    EXPECT_FALSE(xReprendre(r.Options(true), encore, fichier, r.Deroulement));
    EXPECT_TRUE(encore.Resume().contains(QStringLiteral("  BLOQUANT  Une reprise a déjà été appliquée à ce dossier.")));
}

// Whether the transaction was committed reaches the caller: never for a
// trial or a blocked run; for a real run even when the upkeep after the
// commit fails, whose data then stay without the line saying nothing was kept.
TEST(MoteurReprise, CeQuiEstGardeEtLEntretienQuiEchoue)
{
    Reprise r;
    r.PreparerParametres();
    EtapeClients clients;
    r.Remplacer(QStringLiteral("Clients"), clients.Routine());
    QString fichier;
    bool garde = true;
    TxRapport essai;
    ASSERT_TRUE(xReprendre(r.Options(), essai, fichier, r.Deroulement, &garde));
    EXPECT_FALSE(garde);

    r.Deroulement.Entretien = [](TxCible&) { throw EZov(QStringLiteral("Les identités ne se recalent pas.")); };
    TxRapport reelle;
    EXPECT_FALSE(xReprendre(r.Options(true), reelle, fichier, r.Deroulement, &garde));
    EXPECT_TRUE(garde);
    EXPECT_TRUE(reelle.Resume().contains(QStringLiteral("  BLOQUANT  Les identités ne se recalent pas."))) << reelle.Resume().join(u'\n').toStdString();
    EXPECT_FALSE(reelle.Resume().contains(RienGarde));
    r.Ouvrir();
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT")), 2);
    r.Fermer();

    r.Deroulement.Entretien = {};
    TxRapport refusee;
    EXPECT_FALSE(xReprendre(r.Options(true), refusee, fichier, r.Deroulement, &garde));
    EXPECT_FALSE(garde);
}

// A migration writes a whole dossier in one transaction: once kept, its
// index statistics are those of what it wrote.
TEST(MoteurReprise, LesStatistiquesDesIndexSontCellesDeLaReprise)
{
    Reprise r;
    r.PreparerParametres();
    EtapeClients clients;
    r.Remplacer(QStringLiteral("Clients"), clients.Routine());
    TxRapport rapport;
    QString fichier;
    bool garde = false;
    ASSERT_TRUE(xReprendre(r.Options(true), rapport, fichier, r.Deroulement, &garde)) << rapport.Resume().join(u'\n').toStdString();
    ASSERT_TRUE(garde);
    r.Ouvrir();
    EXPECT_GT(SelectivitesIndex(Connexion()).value(QStringLiteral("PK_TIERS_CLIENT"), 0), 0.0);
    EXPECT_EQ(StatistiquesIndexAnciennesDe(Connexion()), QStringList());
    r.Fermer();
}

TEST(MoteurReprise, UneFicheRefuseeBloqueLEssaiMaisPasLaDemonstration)
{
    Reprise r;
    r.PreparerParametres();
    EtapeClients clients;
    clients.Refuse = QStringLiteral("C002");
    r.Remplacer(QStringLiteral("Clients"), clients.Routine());
    TxRapport rapport;
    QString fichier;
    EXPECT_FALSE(xReprendre(r.Options(), rapport, fichier, r.Deroulement));
    EXPECT_TRUE(rapport.Resume().contains(
        QStringLiteral("  BLOQUANT  1 fiche refusée par Zov Rorade : le journal dit laquelle et pourquoi")));
    EXPECT_TRUE(rapport.Resume().contains(RienGarde));
    EXPECT_TRUE(rapport.Journal().contains(
        QStringLiteral("  A REGARDER  Client C002 : refusé par Zov Rorade (Ce client a un code déjà pris.) [Ce client a un code déjà pris.]")));
    EXPECT_FALSE(rapport.Resume().contains(EssaiTermine));

    TxOptions demonstration = r.Options();
    demonstration.Demonstration = true;
    TxRapport demo;
    EXPECT_TRUE(xReprendre(demonstration, demo, fichier, r.Deroulement));
    EXPECT_TRUE(demo.Resume().contains(QStringLiteral("  1 fiche refusée par Zov Rorade : le journal la nomme")));
    EXPECT_TRUE(demo.Resume().contains(QStringLiteral("  DÉMONSTRATION : ce dont la reprise n'est pas encore écrite est dit, sans bloquer ; "
                                                      "jamais pour la reprise définitive")));
    EXPECT_EQ(demo.Resume()[demo.Resume().size() - 2], EssaiTermine);
}

TEST(MoteurReprise, DossierRefuseRienNEstGarde)
{
    Reprise r;
    r.CompleterBases();
    r.Ouvrir();
    Ecrire(QStringLiteral("INSERT INTO VEHICULES (IMMATRICULATION) VALUES ('AB-123-CD')"));
    r.Fermer();
    const QStringList attendu = {Titre, Debut,
                                 QStringLiteral("  BLOQUANT  Ce dossier porte déjà des véhicules : la reprise ne se fait que dans "
                                                "un dossier vide, jamais dans un dossier en service. Créez un dossier neuf."),
                                 RienGarde};
    TxRapport rapport;
    QString fichier;
    EXPECT_FALSE(xReprendre(r.Options(), rapport, fichier, r.Deroulement));
    EXPECT_EQ(rapport.Resume(), attendu);
    EXPECT_TRUE(QFileInfo::exists(fichier));
    EXPECT_FALSE(Texte(fichier).contains(QStringLiteral("Ce que devient chaque table")));

    // A journal path taken by a folder: no path handed back, the same run.
    ASSERT_TRUE(QFile::remove(fichier));
    ASSERT_TRUE(QDir().mkpath(fichier));
    TxRapport autre;
    EXPECT_FALSE(xReprendre(r.Options(), autre, fichier, r.Deroulement));
    EXPECT_EQ(fichier, QString());
    EXPECT_EQ(autre.Resume(), attendu);
}

TEST(MoteurReprise, EchecsDesEtapes)
{
    Reprise r;
    r.PreparerParametres();
    struct Cas {
        std::function<void(TxContexte&)> Routine;
        QString Bloquant;
    };
    const QVector<Cas> cas = {
        {[](TxContexte&) { throw EBloquant(QStringLiteral("table Client illisible")); }, QStringLiteral("  BLOQUANT  table Client illisible")},
        {[](TxContexte&) { Connexion().Executer(QStringLiteral("SELECT X FROM TABLE_ABSENTE")); },
         QStringLiteral("  BLOQUANT  Objet absent de la base. Le script de mise à jour du schéma n'a peut-être pas été appliqué.")},
    };
    for (const Cas& c : cas) {
        r.Remplacer(QStringLiteral("Clients"), c.Routine);
        TxRapport rapport;
        QString fichier;
        EXPECT_FALSE(xReprendre(r.Options(), rapport, fichier, r.Deroulement));
        EXPECT_TRUE(rapport.Resume().contains(c.Bloquant)) << rapport.Resume().join(u'\n').toStdString();
        EXPECT_TRUE(rapport.Resume().contains(RienGarde));
        // The context existed: the old tables are classified all the same.
        EXPECT_TRUE(rapport.Resume().contains(QStringLiteral("Ce que devient chaque table de l'ancien logiciel")));
    }
    TxRapport rapport;
    QString fichier;
    r.Remplacer(QStringLiteral("Clients"), [](TxContexte&) { Connexion().Executer(QStringLiteral("SELECT X FROM TABLE_ABSENTE")); });
    xReprendre(r.Options(), rapport, fichier, r.Deroulement);
    EXPECT_TRUE(std::any_of(rapport.Journal().begin(), rapport.Journal().end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  message de la base : Dynamic SQL Error SQL error code = -204"));
    }));

    // Outside the program's family: the target is closed, the files written,
    // and the caller hears of it.
    r.Remplacer(QStringLiteral("Clients"), [](TxContexte&) { throw std::runtime_error("imprevu"); });
    TxRapport imprevu;
    EXPECT_THROW(xReprendre(r.Options(), imprevu, fichier, r.Deroulement), std::runtime_error);
    EXPECT_FALSE(Connexion().EstOuverte());
    EXPECT_TRUE(QFileInfo::exists(fichier));
}

TEST(MoteurReprise, RepriseDefinitiveRefuseeSansToutesLesEtapes)
{
    Reprise r;
    // A step this tool would not have yet.
    for (TxEtape& e : r.Deroulement.Etapes)
        if (e.Titre == QStringLiteral("Financier : règlements et reste dû"))
            e.Routine = {};
    TxRapport rapport;
    QString fichier;
    EXPECT_FALSE(xReprendre(r.Options(true), rapport, fichier, r.Deroulement));
    EXPECT_EQ(rapport.Resume().value(2),
              QStringLiteral("  BLOQUANT  La reprise définitive attend des étapes que cet outil n'a pas encore ("
                             "Financier : règlements et reste dû) : "
                             "seul l'essai est permis."));
    EXPECT_FALSE(QFileInfo::exists(r.Travail + QStringLiteral("/copie")));

    TxOptions deux = r.Options(true);
    deux.Demonstration = true;
    r.Remplacer(QStringLiteral("Clients"), [](TxContexte&) {});
    TxRapport demo;
    EXPECT_FALSE(xReprendre(deux, demo, fichier, r.Deroulement));
    EXPECT_EQ(demo.Resume().value(2), QStringLiteral("  BLOQUANT  --demonstration ne se combine pas avec --appliquer : la "
                                                     "démonstration est un essai, jamais une reprise définitive."));
    EXPECT_FALSE(QFileInfo::exists(r.Travail + QStringLiteral("/copie")));
}

TEST(MoteurReprise, OptionsDansLeContexte)
{
    Reprise r;
    r.PreparerParametres();
    struct Cas {
        DateHeure Date, Epurer;
        DateHeure DateAttendue, EpurerAttendu;
    };
    const QVector<Cas> cas = {
        {DateHeure(), DateHeure(), DateHeure::Depuis(2025, 3, 15), DateHeure::Depuis(2023, 12, 31)},
        {DateHeure::Depuis(2024, 6, 1), DateHeure(), DateHeure::Depuis(2024, 6, 1), DateHeure::Depuis(2022, 12, 31)},
        {DateHeure(), DateHeure(-1), DateHeure::Depuis(2025, 3, 15), DateHeure()},
        {DateHeure(), DateHeure::Depuis(2020, 1, 31), DateHeure::Depuis(2025, 3, 15), DateHeure::Depuis(2020, 1, 31)},
    };
    for (const Cas& c : cas) {
        DateHeure date, epurer;
        QStringList sansStock;
        r.Remplacer(QStringLiteral("Clients"), [&](TxContexte& x) {
            date = x.DateReprise;
            epurer = x.EpurerJusquau;
            sansStock = x.SansStockOrdre;
        });
        TxOptions o = r.Options();
        o.DateReprise = c.Date;
        o.EpurerJusquau = c.Epurer;
        o.SansStock = QStringLiteral("eq, dv;EQ");
        TxRapport rapport;
        QString fichier;
        EXPECT_TRUE(xReprendre(o, rapport, fichier, r.Deroulement));
        EXPECT_EQ(date, c.DateAttendue);
        EXPECT_EQ(epurer, c.EpurerAttendu);
        EXPECT_EQ(sansStock, QStringList({QStringLiteral("EQ"), QStringLiteral("DV")}));
        EXPECT_TRUE(rapport.Resume().contains(QStringLiteral("  Pièces sans gestion de stock : EQ, DV")));
    }
}

TEST(MoteurReprise, CeQueDevientChaqueTable)
{
    Reprise r;
    TxBaseMemoire& g = r.Bases[QStringLiteral("GestMra.mdb")];
    const QVector<TxColonneAccess> colonnes = {{QStringLiteral("Code"), caTexte}};
    g.AjouterTable(QStringLiteral("Franchises"), colonnes).Ajouter({QStringLiteral("F")}).Ajouter({QStringLiteral("G")});
    g.AjouterTable(QStringLiteral("SysParam"), colonnes).Ajouter({QStringLiteral("S")});
    g.AjouterTable(QStringLiteral("Atelier"), colonnes).Ajouter({QStringLiteral("A")});
    g.AjouterTable(QStringLiteral("Vide"), colonnes);
    ConfigDeTest::Ecrire(r.Gestion + QStringLiteral("/Prmedt.mdb"), "editions");
    r.Bases[QStringLiteral("Prmedt.mdb")].AjouterTable(QStringLiteral("Etat"), colonnes).Ajouter({QStringLiteral("E")});

    TxRapport rapport;
    TxSource source(rapport);
    source.FabriqueBase = r.Deroulement.FabriqueBase;
    source.Designer(r.Gestion, {}, r.Travail);
    source.Copier();
    source.Classer(QStringLiteral("GestMra.mdb"), QStringLiteral("Client"), QStringLiteral("clients repris"), true);
    source.Classer(QStringLiteral("GestMra.mdb"), QStringLiteral("Atelier"), QStringLiteral("un seul atelier, gardé dans la note"), false);
    TxContexte contexte(rapport, source);
    ClasserLesTables(contexte);

    EXPECT_EQ(rapport.Resume(),
              QStringList({QString(), QStringLiteral("Ce que devient chaque table de l'ancien logiciel"),
                           QStringLiteral("  GestMra.mdb    Atelier                       non reprise : un seul atelier, gardé dans la note"),
                           QStringLiteral("  GestMra.mdb    Franchises                    non reprise : assurances (écartées, D16 de Rorade)"),
                           QStringLiteral("  GestMra.mdb    SysParam                      non reprise : réglages et écrans de l'ancien logiciel"),
                           QStringLiteral("  Prmedt.mdb     Etat                          non reprise : modèles d'impression de l'ancien logiciel")}));
    const QStringList& j = rapport.Journal();
    const qsizetype debut = j.indexOf(QStringLiteral("Ce que devient chaque table de l'ancien logiciel"));
    ASSERT_GE(debut, 0);
    EXPECT_EQ(j.mid(debut + 1, 2),
              QStringList({QStringLiteral("  GestMra.mdb    Client                               2  clients repris"),
                           QStringLiteral("  GestMra.mdb    Atelier                              1  non reprise : un seul atelier, gardé dans la note")}));
    EXPECT_TRUE(j.contains(QStringLiteral("  GestMra.mdb    Franchises                           2  non reprise : assurances (écartées, D16 de Rorade)")));
}

// The accounts steps on a target opened alone.
class ComptesReprise : public ::testing::Test {
protected:
    void SetUp() override
    {
        R.Ouvrir();
        // These three codes alone: the model's others are set aside.
        Ecrire(QStringLiteral("DELETE FROM TVA WHERE CODE <> 'N20'"));
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normale', 20, TRUE) MATCHING (CODE)"));
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R-10', 'Intermédiaire', 10, TRUE) MATCHING (CODE)"));
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('VIEUX', 'Ancienne', 19.6, FALSE) MATCHING (CODE)"));
        // A type whose behaviour is left empty behaves as its code.
        Ecrire(QStringLiteral("UPDATE TYPES_ARTICLE SET LIBELLE = 'Au poids', COMPORTEMENT = NULL WHERE CODE = 'POIDS'"));
    }
    void TearDown() override
    {
        xScriptComptesArticles = Livre;
        R.Fermer();
    }
    int32_t Article(const char* code, const char* type, const char* famille = nullptr)
    {
        Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, FAMILLE) VALUES (?, ?, ?, ?)"),
               {QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(type),
                famille ? QVariant(QString::fromLatin1(famille)) : QVariant()});
        return int32_t(R.Compter(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"), {QString::fromLatin1(code)}));
    }
    QString Couple(int32_t id, const char* code)
    {
        return xScalaireTexte(QStringLiteral("SELECT COALESCE(COMPTE_VENTE, '-') || '/' || COALESCE(COMPTE_ACHAT, '-') FROM ARTICLES_COMPTA "
                                             "WHERE ID_ARTICLE = ? AND CODE_TVA = ?"),
                              {id, QString::fromLatin1(code)});
    }
    void Etape(const std::function<void(TxContexte&)>& routine)
    {
        Connexion().DansTransaction([&] { routine(Contexte); });
    }

    Reprise R;
    TxRapport Rapport;
    TxSource Source{Rapport};
    TxContexte Contexte{Rapport, Source};
    const std::function<QByteArray()> Livre = xScriptComptesArticles;
};

TEST_F(ComptesReprise, UnCoupleParCodeActif)
{
    const int32_t piece = Article("P1", "UNITE");
    const int32_t mo = Article("MO1", "PRESTATION");
    const int32_t texte = Article("T1", "TEXTE");
    const int32_t poids = Article("H1", "POIDS");
    // The family's pair, two levels up; a half pair of the article itself;
    // the VAT code's pair for the type.
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('F1', 'Pneus')"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE, CODE_PARENT) VALUES ('F11', 'Été', 'F1')"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE, CODE_PARENT) VALUES ('F111', 'Été 16', 'F11')"));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_COMPTA (CODE_FAMILLE, CODE_TVA, COMPTE_VENTE) VALUES ('F1', 'N20', '707100')"));
    const int32_t pneu = Article("PN1", "UNITE", "F111");
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPTA (ID_ARTICLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) VALUES (?, 'N20', ' ', '607999')"), {piece});
    Ecrire(QStringLiteral("INSERT INTO TVA_COMPTES (CODE_TVA, TYPE_ARTICLE, COMPTE_VENTE, COMPTE_ACHAT) VALUES ('R-10', 'UNITE', '707010', '607010')"));

    Etape(ComptesDesArticles);
    EXPECT_TRUE(Rapport.Resume().contains(
        QStringLiteral("  Comptes des articles : 7 couples de comptes par taux de TVA ajoutés aux articles (db/077)")))
        << Rapport.Resume().join(u'\n').toStdString();
    EXPECT_EQ(Couple(piece, "N20"), QStringLiteral("70700000N20/607999"));
    EXPECT_EQ(Couple(piece, "R-10"), QStringLiteral("707010/607010"));
    EXPECT_EQ(Couple(mo, "N20"), QStringLiteral("70600000N20/60400000N20"));
    EXPECT_EQ(Couple(mo, "R-10"), QStringLiteral("70600000R10/60400000R10"));
    EXPECT_EQ(Couple(poids, "N20"), QStringLiteral("70720000N20/60700000N20"));
    EXPECT_EQ(Couple(pneu, "N20"), QStringLiteral("707100/60700000N20"));
    EXPECT_EQ(Couple(pneu, "R-10"), QStringLiteral("707010/607010"));
    EXPECT_EQ(R.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ?"), {texte}), 0);
    EXPECT_EQ(R.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPTA WHERE CODE_TVA = 'VIEUX'")), 0);

    TxRapport encore;
    TxContexte second(encore, Source);
    Connexion().DansTransaction([&] { ComptesDesArticles(second); });
    EXPECT_TRUE(encore.Resume().contains(
        QStringLiteral("  Comptes des articles : 0 couple de comptes par taux de TVA ajouté aux articles (db/077)")));
    EXPECT_EQ(Couple(piece, "N20"), QStringLiteral("70700000N20/607999"));
}

TEST_F(ComptesReprise, ScriptLivreOuIllisible)
{
    const QString livre = QString::fromUtf8(Livre());
    EXPECT_TRUE(livre.startsWith(QStringLiteral("-- "))) << livre.left(40).toStdString();
    EXPECT_TRUE(livre.contains(QStringLiteral("\nSET TERM ^ ;\n")));
    EXPECT_TRUE(livre.contains(QStringLiteral("\nEND^\n\nSET TERM ; ^\n\nCOMMIT;")));
    for (const char* script : {"SELECT 1 FROM RDB$DATABASE", "END^ puis EXECUTE BLOCK AS BEGIN END"}) {
        xScriptComptesArticles = [script] { return QByteArray(script); };
        EXPECT_EQ(Refus<EBloquant>([&] { Etape(ComptesDesArticles); }),
                  QStringLiteral("le script des comptes des articles (db/077) est illisible dans l'outil"));
    }
}

TEST_F(ComptesReprise, ComptesANeufCaracteres)
{
    const auto client = [](const char* code, const char* compte) {
        TxFicheClient f = TxClients::Nouveau();
        f.Code = QString::fromLatin1(code);
        f.Adresses[0].Nom = f.Code;
        const int32_t id = TxClients::Enregistrer(f);
        Ecrire(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = ? WHERE ID_TIERS = ?"),
               {compte ? QVariant(QString::fromLatin1(compte)) : QVariant(), id});
        return id;
    };
    const int32_t lettres = client("C1", "411ABC");
    const int32_t tete = client("C2", "ABC12");
    const int32_t vide = client("C3", nullptr);
    const int32_t sansCode = client("C4", nullptr);
    Ecrire(QStringLiteral("UPDATE TIERS SET CODE = '--' WHERE ID_TIERS = ?"), {sansCode});
    QString propose;
    for (const TxCompteHorsLongueur& l : TxComptabilite::ComptesHorsLongueur(9))
        if (l.CompteActuel == QStringLiteral("ABC12"))
            propose = l.ComptePropose;
    ASSERT_FALSE(propose.isEmpty());

    Etape(ComptesANeufCaracteres);
    const auto compte = [](int32_t id) {
        return xScalaireTexte(QStringLiteral("SELECT COMPTE_COMPTABLE FROM TIERS_CLIENT WHERE ID_TIERS = ?"), {id});
    };
    EXPECT_EQ(compte(lettres), QStringLiteral("411000000"));
    EXPECT_EQ(compte(tete), propose);
    EXPECT_FALSE(compte(vide).isEmpty());
    EXPECT_EQ(compte(sansCode), QString());
    const QStringList& j = Rapport.Journal();
    EXPECT_TRUE(std::any_of(j.begin(), j.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  compte mis à neuf caractères : ")) && l.contains(QStringLiteral(", 411ABC -> 411000000 (1)"));
    })) << j.join(u'\n').toStdString();
    // Every proposal differs from its account: all are applied (the
    // options' accounts among them).
    const qsizetype proposes = std::count_if(j.begin(), j.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  compte mis à neuf caractères : "));
    });
    EXPECT_GE(proposes, 2);
    EXPECT_TRUE(j.contains(QStringLiteral("  %1 comptes mis à neuf caractères").arg(proposes))) << j.join(u'\n').toStdString();
    EXPECT_TRUE(j.contains(QStringLiteral("  1 fiche sans compte a reçu celui de la règle du dossier")));
    EXPECT_TRUE(j.contains(QStringLiteral("  A REGARDER  1 fiche reste sans compte (code trop long ou sans lettre ni chiffre)")));
}

} // namespace

namespace {

// An old management database cut short (at every page boundary of its
// first 16 pages among them), not an Access file, or whose catalogue is
// damaged (a row read empty, a user table flagged as a system one among
// them): the real run, on the real reader, is refused as the copies are
// listed, before any step, the file named, a cut said as one, with what to
// do; the dossier keeps nothing.
TEST(MoteurReprise, UneBaseAccessCoupeeOuAbimeeEstRefuseeEntiere)
{
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}};
    for (int i = 0; i < 3000; ++i)
        client.Lignes << QVariantList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Client %1").arg(i)};
    const QByteArray entier = EcrireJet4({client});
    ASSERT_GT(entier.size(), 16 * 4096);
    QByteArray catalogue = entier;
    for (int i = 2 * 4096 + 64; i < 3 * 4096; ++i)
        catalogue[i] = char(0xFF);
    // One byte of the catalogue's definition: where its usage map lies.
    QByteArray carte = entier;
    carte[2 * 4096 + 55] = char(carte[2 * 4096 + 55] ^ 0xFF);
    struct Cas {
        QString Nom;
        QByteArray Octets;
        QString Raison;
    };
    QVector<Cas> cas = {
        {QStringLiteral("coupée au milieu d'une page"), entier.left(3 * 4096 + 100),
         QStringLiteral("ses 12388 octets ne font pas un nombre entier de pages")},
        {QStringLiteral("pas une base Access"), QByteArray(8192, 'x'), QStringLiteral("ce n'est pas une base Access.")},
        {QStringLiteral("catalogue illisible"), catalogue,
         QStringLiteral("son catalogue des tables compte 2 objets, 0 seulement se lisent : il a été coupé ou abîmé.")},
        {QStringLiteral("un octet de la définition du catalogue"), carte,
         QStringLiteral("la carte des pages de son catalogue des tables ne se lit pas.")},
    };
    // The catalogue's row of a table read with its fields empty (its null
    // mask damaged), or giving a user table for a system one: the table
    // would be missing from the listing.
    TxTableJet vehicule;
    vehicule.Nom = QStringLiteral("Vehicule");
    vehicule.Colonnes = {{QStringLiteral("Code Interne"), tjTexte}};
    vehicule.Lignes << QVariantList{QStringLiteral("V1")};
    vehicule.NulsAuCatalogue = {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Type")};
    cas << Cas{QStringLiteral("une ligne du catalogue vide"), EcrireJet4({client, vehicule}),
               QStringLiteral("une ligne de son catalogue des tables n'a pas son numéro, son nom ou son genre : il a été abîmé. "
                              "Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise.")};
    vehicule.NulsAuCatalogue.clear();
    vehicule.Drapeaux = qlonglong(0x80000002LL);
    cas << Cas{QStringLiteral("une table donnée pour une table système"), EcrireJet4({client, vehicule}),
               QStringLiteral("son catalogue donne la table Vehicule pour une table système : il a été abîmé. "
                              "Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise.")};
    for (int n = 1; n <= 16; ++n)
        cas << Cas{QStringLiteral("coupée après %1 pages").arg(n), entier.left(n * 4096), QString()};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom.toStdString());
        Reprise r;
        r.Deroulement.FabriqueBase = nullptr; // libmdb, as the program reads
        ConfigDeTest::Ecrire(r.Gestion + QStringLiteral("/GestMra.mdb"), c.Octets);
        EtapeClients clients;
        r.Remplacer(QStringLiteral("Clients"), clients.Routine());
        r.Ouvrir();
        const int64_t tiers = r.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS"));
        r.Fermer();
        TxRapport rapport;
        QString fichier;
        EXPECT_FALSE(xReprendre(r.Options(true), rapport, fichier, r.Deroulement));
        const QString resume = rapport.Resume().join(u'\n');
        EXPECT_TRUE(resume.contains(QStringLiteral("  BLOQUANT  Le fichier GestMra.mdb est incomplet ou abîmé : ") + c.Raison))
            << resume.toStdString();
        if (c.Raison.isEmpty())
            EXPECT_TRUE(resume.contains(QStringLiteral("il a été coupé"))) << resume.toStdString();
        // Whatever the damage, what to do.
        EXPECT_TRUE(resume.contains(QStringLiteral(". Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise.")))
            << resume.toStdString();
        EXPECT_TRUE(rapport.Resume().contains(RienGarde)) << resume.toStdString();
        EXPECT_TRUE(clients.Ids.isEmpty()) << "no step ran";
        r.Ouvrir();
        EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS")), tiers);
        EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE CODE = 'B50'")), 0);
        r.Fermer();
    }
}

} // namespace
