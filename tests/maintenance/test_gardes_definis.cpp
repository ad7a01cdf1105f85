// The guards of the payment records checked by their definition: the
// record beside the steps is what a model built by the steps holds; a
// new dossier and one upgraded from the schema of 1.5.0 both match it;
// each way of emptying a guard unseen by its name alone is named.
#include "core/Connexion.h"
#include "maintenance/GardesReglements.h"
#include "maintenance/MiseANiveau.h"
#include "tests/maintenance/DossierAncien.h"
#include "tests/maintenance/GarageDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/maintenance/ReecritureDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace zov;
using namespace zov::test;
using namespace zov::test::garage;

namespace {

// Checks that the triggers, functions and procedures guarding the payment records are exactly
// those of the recorded list. DefinitionsDuDossier reads them from the open database,
// AttribuerEtapes adds the script each comes from, and EcrireDefinitionsGardes turns them into the
// text kept in the record. VerifierGardesReglements compares an open dossier with that record and
// returns one entry per difference, whose phrase is the message shown in failures. The tests go
// from the record itself, through the choice of step and an upgraded dossier, to deliberate
// alterations on copies.
QString TexteDesGardes(const QVector<TxGardeEnDefaut>& defauts)
{
    QStringList r;
    for (const TxGardeEnDefaut& d : defauts)
        r << d.Phrase();
    return r.join(u'\n');
}

class GardesDefinis : public TxDossierGarage {
protected:
    GardesDefinis() : TxDossierGarage(DateHeure::Depuis(2025, 1, 10, 9, 0)) {}
    void SetUp() override
    {
        TxDossierGarage::SetUp();
        // The program folder is static state and not part of the dossier, so TearDown clears it
        // before the base class undoes the rest.
        TxConnexion::DefinirDossierProgramme(qEnvironmentVariable("ZOV_RACINE"));
    }
    void TearDown() override
    {
        TxConnexion::DefinirDossierProgramme(QString());
        TxDossierGarage::TearDown();
    }
    // Firebird stores a trigger's source from AS onwards, without its table, event or position, so
    // the text returned cannot be run by itself. Names are stored in capitals and must be given
    // so; an unknown name gives an empty string.
    static QString Source(const char* nom)
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"));
        q->LierPositions({QString::fromLatin1(nom)});
        return q->Ouvrir() ? QString::fromUtf8(q->Champ(0).Octets()) : QString();
    }
    // Keeps the fixture's dossier aside and opens copies of it: GarderLeDossier has to come before
    // the first OuvrirCopie.
    TxReecriture FReecriture;
};

} // namespace

// The record is what the model the steps build holds, each definition
// with the step that installs it: rewritten by zov-construire-modele
// --gardes whenever a step changes a guard.
TEST(GardesEnregistres, LaListeEstCelleDuModele)
{
    RacineDeTest racine;
    const QString copie = racine.Racine() + QStringLiteral("Modele.FDB");
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), copie));
    // QFile::copy also copies the permissions, so a read-only model would give a copy that the
    // engine cannot open for writing.
    QFile::setPermissions(copie, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = copie;
    Connexion().Ouvrir(p);
    QVector<TxDefinitionGarde> modele = DefinitionsDuDossier();
    // The definitions are already in memory; everything that follows works on text files and needs
    // no connection.
    Connexion().Fermer();
    QStringList scripts;
    // The scripts are taken in the order of the upgrade list, not of the folder, because the last
    // one that creates a guard is the one that counts.
    for (const TxEtapeMiseANiveau& e : LireListeEtapes(LireFichierUtf8(DossierScripts() + QStringLiteral("/mise-a-niveau.txt"))))
        scripts << e.Fichier();
    // Fills in Etape within modele itself, which must happen before the text is written out and
    // compared.
    AttribuerEtapes(modele, DossierScripts(), scripts);
    QFile f(DossierScripts() + QStringLiteral("/gardes-reglements.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole text is compared, so a changed order or layout of the record fails as surely as a
    // changed guard.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), EcrireDefinitionsGardes(modele))
        << "db/gardes-reglements.txt n'est plus ce que posent les étapes : zov-construire-modele --gardes db build/Modele.FDB";
    // The guards every check relies on are there, each with its step.
    const QVector<TxDefinitionGarde> lus = LireDefinitionsGardes(EcrireDefinitionsGardes(modele));
    // Writing and reading back must lose no definition; the loop then looks at the definitions as
    // a reader of the record gets them.
    ASSERT_EQ(lus.size(), modele.size());
    QStringList noms;
    for (const TxDefinitionGarde& d : lus) {
        noms << d.Nom;
        EXPECT_FALSE(d.Etape.isEmpty()) << d.Nom.toStdString();
        EXPECT_EQ(d.Empreinte.size(), 64) << d.Nom.toStdString();
    }
    // The comparison above would still pass if a guard vanished from both the steps and the
    // record. These names are therefore required one by one.
    for (const char* n : {"TR_REG_CLI_VALIDE_FIGE", "TR_REG_CLI_MOIS_CLOS", "TR_REGLEMENTS_CLIENTS_CHAINE", "TR_REG_CLI_AFF_FIGE",
                          "TR_CLOTURES_REGLEMENTS_FIGEES", "TR_CLOTURES_TETE_GARDE", "TR_ARCHIVES_REGLEMENTS_FIGEES",
                          "TR_TRANSFERTS_FICHIERS_FIGES", "FN_REGLEMENT_PURGEABLE", "FN_SHA256", "SP_VERIFIER_CLOTURES",
                          "SP_VERIFIER_REGLEMENTS_CLIENTS", "TR_PV_ECHEANCES_PAYEES", "TR_PIECES_VENTE_PAYEES", "TR_PURGES_JETON",
                          "FN_PURGE_JUSQU_AU", "FN_ECHEANCE_PAYEE_PAR"})
        EXPECT_TRUE(noms.contains(QLatin1String(n))) << n;
    // Pins one guard to the very script expected, where the loop above only asked that some step
    // be there.
    for (const TxDefinitionGarde& d : lus)
        if (d.Nom == u"TR_REG_CLI_VALIDE_FIGE")
            EXPECT_EQ(d.Etape, u"3540-reglements-valides-entiers.sql");
}

// The step of a definition is the last script that creates it by name:
// neither a comment nor a text built for EXECUTE STATEMENT counts, and a
// generated trigger is the generator's.
TEST(GardesEnregistres, LEtapeDUnGardeEstLeDernierScriptQuiLeCree)
{
    QTemporaryDir dossier;
    const auto ecrire = [&](const char* nom, const char* texte) {
        QFile f(dossier.filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
    };
    // TR_A appears only in a line comment, so nothing here creates it. TR_C is created in small
    // letters, which has to match the name in capitals, and FN_F gets its first version.
    ecrire("a.sql", "-- CREATE TRIGGER TR_A FOR REGLEMENTS_CLIENTS\n"
                    "create or alter trigger tr_c for clotures_reglements\nACTIVE BEFORE INSERT AS BEGIN END\n"
                    "CREATE OR ALTER FUNCTION FN_F RETURNS INTEGER AS BEGIN RETURN 1; END\n");
    // TR_C is named only inside a block comment, the trigger statement is a text assembled at run
    // time and bears the mark ZOV-GENERE, and FN_F is created a second time.
    ecrire("b.sql", "/* CREATE OR ALTER TRIGGER TR_C FOR CLOTURES_REGLEMENTS */\n"
                    "EXECUTE STATEMENT 'CREATE OR ALTER TRIGGER ' || NOM || ' FOR ' || T || ' ZOV-GENERE';\n"
                    "CREATE OR ALTER FUNCTION FN_F RETURNS INTEGER AS BEGIN RETURN 2; END\n");
    // The first two keep the default kind and the last two are made functions; the kind decides
    // what happens when no script creates the name.
    QVector<TxDefinitionGarde> d(4);
    d[0].Nom = QStringLiteral("TR_A");
    d[1].Nom = QStringLiteral("TR_C");
    d[2].Nom = QStringLiteral("FN_F");
    d[2].Genre = TxGenreGarde::Fonction;
    d[3].Nom = QStringLiteral("FN_AUCUNE");
    d[3].Genre = TxGenreGarde::Fonction;
    AttribuerEtapes(d, dossier.path(), {QStringLiteral("a.sql"), QStringLiteral("b.sql")});
    EXPECT_EQ(d[0].Etape, u"b.sql"); // not created by name: the generator's
    // The block comment in b.sql does not count, so the earlier script keeps the trigger.
    EXPECT_EQ(d[1].Etape, u"a.sql");
    // Both scripts create the function; the later one in the list wins.
    EXPECT_EQ(d[2].Etape, u"b.sql");
    // A function that no script creates gets no step: falling back on the generator is for
    // triggers only.
    EXPECT_EQ(d[3].Etape, QString());
}

// A dossier whose schema is 1.5.0's, upgraded by the steps, holds every
// guard as the record says.
TEST(GardesEnregistres, UnDossierDeLa150MisANiveauLesTientTous)
{
    RacineDeTest racine;
    TxConnexion::DefinirDossierProgramme(qEnvironmentVariable("ZOV_RACINE"));
    const QString dossier = racine.Racine() + QStringLiteral("ANCIEN");
    QDir().mkpath(dossier);
    const QString chemin = dossier + QStringLiteral("/ANCIEN.FDB");
    // The schema and the recorded level come from the same list of steps. Were they to differ, the
    // upgrade would repeat steps already applied or pass over some that are needed.
    ConstruireAvec(chemin, EtapesJusqua(QStringLiteral("3562-vues-tiers-contact.sql")), QStringLiteral("1.5.0"),
                   NiveauDesEtapes(EtapesJusqua(QStringLiteral("3562-vues-tiers-contact.sql"))));
    TxConnexion::EcrireMarqueur(dossier, QStringLiteral("Garage ancien"), QStringLiteral("ANCIEN.FDB"), -1);
    Connexion().Ouvrir(TxConnexion::ParamsDossier(chemin));
    // Before its upgrade, the guards of 1.6 are missing, and named.
    const TxVerificationGardes avant = VerifierGardesReglements();
    // Shows that the check can fail on this dossier, so that its success after the upgrade is the
    // work of the steps.
    EXPECT_FALSE(avant.Intacts());
    EXPECT_TRUE(TexteDesGardes(avant.Defauts).contains(u"le garde TR_REG_CLI_AFF_FIGE manque")) << TexteDesGardes(avant.Defauts).toStdString();
    TxMiseANiveau::MettreANiveau(false);
    const TxVerificationGardes v = VerifierGardesReglements();
    EXPECT_TRUE(v.Intacts()) << TexteDesGardes(v.Defauts).toStdString();
    // A check that had compared nothing would also be intact; the count of guards compared rules
    // that out.
    EXPECT_GT(v.Nb, 20);
    Connexion().Fermer();
    TxConnexion::DefinirDossierProgramme(QString());
}

// Each way of emptying a guard, and of putting one beside them, on a copy
// of a new dossier: the check names the guard and what changed; recreated
// identical, it passes.
TEST_F(GardesDefinis, ChaqueGardeSeVerifieParSaDefinition)
{
    // Read from the untouched dossier, since the last part of the test needs the original body to
    // recreate the guard.
    const QString source = Source("TR_REG_CLI_VALIDE_FIGE");
    // The final statement is a header followed by this source, which only works if the source
    // begins at AS. The check is fatal for that reason.
    ASSERT_TRUE(source.startsWith(u"AS")) << source.left(40).toStdString();
    // The starting point has no difference, so what a case finds below comes from its own SQL.
    EXPECT_TRUE(VerifierGardesReglements().Intacts()) << TexteDesGardes(VerifierGardesReglements().Defauts).toStdString();
    // Stops before the event and the position, which each statement completes in its own way.
    const QString tete = QStringLiteral("CREATE OR ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE FOR REGLEMENTS_CLIENTS ");
    struct Cas {
        const char* Quoi;
        QStringList Sql;
        TxEcartGarde Ecart;
        const char* Nom;
        // Compared as a beginning only: the full phrase may go on with variable parts, such as
        // fingerprints.
        const char* Phrase; // what the check says of it
    };
    // Each case must give a single difference. The emptied body keeps the event and position
    // 29500, so only the text differs; the changed event comes with an empty body too, yet only
    // the event is reported, so it goes before the text. Firebird runs triggers of one event by
    // rising position, hence strangers at 0 and 32767, before and after the guard at 29500; a
    // trigger created without a position gets 0, as the expected phrases show.
    const Cas cas[] = {
        {"corps vidé", {tete + QStringLiteral("ACTIVE BEFORE UPDATE OR DELETE POSITION 29500 AS BEGIN END")}, TxEcartGarde::Texte,
         "TR_REG_CLI_VALIDE_FIGE", "le garde TR_REG_CLI_VALIDE_FIGE a changé de texte : empreinte « "},
        {"autre événement", {tete + QStringLiteral("ACTIVE AFTER INSERT POSITION 29500 AS BEGIN END")}, TxEcartGarde::Evenement,
         "TR_REG_CLI_VALIDE_FIGE", "le garde TR_REG_CLI_VALIDE_FIGE a changé d'événement : après insertion dans le dossier, avant "
                                   "modification ou suppression comme l'a posé l'étape « Règlements validés gardés entiers"},
        {"autre place", {QStringLiteral("ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE POSITION 32000")}, TxEcartGarde::Position,
         "TR_REG_CLI_VALIDE_FIGE", "le garde TR_REG_CLI_VALIDE_FIGE a changé de place : position 32000 dans le dossier, 29500"},
        {"désactivé", {QStringLiteral("ALTER TRIGGER TR_REG_CLI_VALIDE_FIGE INACTIVE")}, TxEcartGarde::Desactive, "TR_REG_CLI_VALIDE_FIGE",
         "le garde TR_REG_CLI_VALIDE_FIGE est désactivé"},
        {"supprimé", {QStringLiteral("DROP TRIGGER TR_REG_CLI_VALIDE_FIGE")}, TxEcartGarde::Manque, "TR_REG_CLI_VALIDE_FIGE",
         "le garde TR_REG_CLI_VALIDE_FIGE manque : la table REGLEMENTS_CLIENTS n'est plus tenue"},
        {"étranger avant", {QStringLiteral("CREATE TRIGGER TR_AVANT FOR REGLEMENTS_CLIENTS ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN END")},
         TxEcartGarde::Etranger, "TR_AVANT",
         "le déclencheur TR_AVANT de la table REGLEMENTS_CLIENTS (avant modification, position 0) n'a été posé par aucune étape"},
        {"étranger après",
         {QStringLiteral("CREATE TRIGGER TR_APRES FOR REGLEMENTS_CLIENTS ACTIVE BEFORE UPDATE POSITION 32767 AS BEGIN "
                         "IF (NEW.MOTIF IS DISTINCT FROM OLD.MOTIF) THEN NEW.MONTANT = OLD.MONTANT * 2; END")},
         TxEcartGarde::Etranger, "TR_APRES", "le déclencheur TR_APRES de la table REGLEMENTS_CLIENTS (avant modification, position 32767)"},
        // The database's own triggers run beside every guard: one that signs
        // every closure and transfer with another workstation, one on DDL.
        {"étranger de la base",
         {QStringLiteral("CREATE TRIGGER TR_POSTE_FANTOME ACTIVE ON TRANSACTION START POSITION 0 AS BEGIN "
                         "RDB$SET_CONTEXT('USER_SESSION', 'ZOV_POSTE', 'POSTE-FANTOME'); END")},
         TxEcartGarde::Etranger, "TR_POSTE_FANTOME",
         "le déclencheur TR_POSTE_FANTOME de la base (au début de chaque transaction, position 0) n'a été posé par aucune étape : "
         "il est étranger au logiciel"},
        {"étranger à la connexion", {QStringLiteral("CREATE TRIGGER TR_CONNEXION ACTIVE ON CONNECT AS BEGIN END")},
         TxEcartGarde::Etranger, "TR_CONNEXION", "le déclencheur TR_CONNEXION de la base (à chaque connexion, position 0)"},
        {"étranger du schéma", {QStringLiteral("CREATE TRIGGER TR_SCHEMA ACTIVE BEFORE ANY DDL STATEMENT AS BEGIN END")},
         TxEcartGarde::Etranger, "TR_SCHEMA",
         "le déclencheur TR_SCHEMA de la base (avant des instructions qui changent le schéma, position 0)"},
        // A table the guards read or write: the instalments a payment pays.
        {"étranger d'une table lue",
         {QStringLiteral("CREATE TRIGGER TR_ECHEANCE_AILLEURS FOR PIECES_VENTE_ECHEANCES ACTIVE BEFORE UPDATE POSITION 5 AS "
                         "BEGIN END")},
         TxEcartGarde::Etranger, "TR_ECHEANCE_AILLEURS",
         "le déclencheur TR_ECHEANCE_AILLEURS de la table PIECES_VENTE_ECHEANCES (avant modification, position 5)"},
        {"garde du chemin vidé",
         {QStringLiteral("CREATE OR ALTER TRIGGER TR_PV_ECHEANCES_PAYEES FOR PIECES_VENTE_ECHEANCES ACTIVE BEFORE UPDATE OR DELETE "
                         "POSITION 0 AS BEGIN END")},
         TxEcartGarde::Texte, "TR_PV_ECHEANCES_PAYEES", "le garde TR_PV_ECHEANCES_PAYEES a changé de texte : empreinte « "},
        {"jeton de la purge coupé", {QStringLiteral("ALTER TRIGGER TR_PURGES_JETON INACTIVE")}, TxEcartGarde::Desactive,
         "TR_PURGES_JETON", "le garde TR_PURGES_JETON est désactivé : la table PURGES n'est plus tenue"},
        {"fonction vidée",
         {QStringLiteral("CREATE OR ALTER FUNCTION FN_REGLEMENT_PURGEABLE (ORDRE BIGINT, DATE_REGLEMENT DATE) RETURNS BOOLEAN AS "
                         "BEGIN RETURN TRUE; END")},
         TxEcartGarde::Texte, "FN_REGLEMENT_PURGEABLE", "la fonction FN_REGLEMENT_PURGEABLE des gardes a changé de texte"},
    };
    // Done once, before the loop: every copy below is taken from this dossier.
    FReecriture.GarderLeDossier(FRacine, FChemin);
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Quoi);
        // A new copy for each case, so that alterations do not add up and the expected count stays
        // at one.
        FReecriture.OuvrirCopie(QStringLiteral("gardes"));
        for (const QString& sql : k.Sql)
            TxReecriture::Sql(sql);
        const TxVerificationGardes v = VerifierGardesReglements();
        // Fatal because the first entry is read next. Exactly one also means that an alteration
        // does not put other guards in default, even for a function that guards call.
        ASSERT_EQ(v.Defauts.size(), 1) << TexteDesGardes(v.Defauts).toStdString();
        EXPECT_EQ(v.Defauts[0].Ecart, k.Ecart);
        EXPECT_EQ(v.Defauts[0].Garde.Nom, QLatin1String(k.Nom));
        EXPECT_TRUE(v.Defauts[0].Phrase().startsWith(QString::fromUtf8(k.Phrase))) << v.Defauts[0].Phrase().toStdString();
    }
    // Emptied, then recreated as its step writes it: it passes again.
    FReecriture.OuvrirCopie(QStringLiteral("gardes"));
    // Empties the guard as in the first case, this time to repair it on the same copy.
    TxReecriture::Sql(tete + QStringLiteral("ACTIVE BEFORE UPDATE OR DELETE POSITION 29500 AS BEGIN END"));
    // Proves that the emptying took effect; otherwise the success after the recreation would show
    // nothing.
    EXPECT_FALSE(VerifierGardesReglements().Intacts());
    // Header, event, position and source are all as the step wrote them, so the comparison depends
    // on the definition and not on the trigger having stayed in place.
    TxReecriture::Sql(tete + QStringLiteral("ACTIVE BEFORE UPDATE OR DELETE POSITION 29500\n") + source);
    EXPECT_TRUE(VerifierGardesReglements().Intacts()) << TexteDesGardes(VerifierGardesReglements().Defauts).toStdString();
}
