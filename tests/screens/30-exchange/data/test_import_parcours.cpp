/*
 * Follows whole import runs over customers: the refusals that come before any row, the reading of
 * lines, the report with its limits, and the transactions underneath. A run either imports or
 * analyses; the analysis takes the same path and then undoes its writes, so its counts can be
 * compared with those of a real import. A fault costs one row and not the run, and the tests check
 * this by counting what the tables hold afterwards. Several tests run the same file twice, and the
 * second result depends on what the first one stored.
 */
#include "screens/30-exchange/data/ImportBilan.h"

#include "core/ConnexionPreparations.h"
#include "core/Zones.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// Rows are written by position against this list, so changing its order changes the meaning of the
// rows in the tests below: cell 2 is the status, cell 6 the representative.
const QStringList EntetesClients = {"Code", "Nom", "Statut", "Code postal", "Ville", "Téléphone", "Représentant", "Actif"};

class ParcoursImport : public TestImport {
protected:
    // A row may have fewer cells than there are headings; most tests give just a code and a name.
    TxTableauFichier Clients(const TxLignes& lignes) { return Fichier(EntetesClients, lignes); }
    TxCorrespondanceImport Devinee(const TxTableauFichier& t) { return TxImport::Deviner(qiClients, t); }

    // The rows of the third-party tables and of the journal, one number.
    static QString Comptes()
    {
        // The table name goes into the text through arg because SQL cannot bind a name as a
        // parameter. Joining the counts with slashes lets one comparison cover the tables and show
        // which of them moved.
        QStringList r;
        for (const char* t : {"TIERS", "TIERS_ADRESSES", "TIERS_CONTACTS", "TIERS_CLIENT", "TIERS_BANQUE", "TIERS_MOTS",
                              "TIERS_ENTREPRISE", "JOURNAL_AUDIT"})
            r << QString::number(Compte(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))));
        return r.join(u'/');
    }
};

// Each count of the report agrees with its words, in the analysis as in the import.
TEST(BilanImport, PhrasesAccordeesAuNombre)
{
    // One and two are enough to tell singular from plural. Ignored and rejected lines read the
    // same in both modes, as do the details; creations and updates change from "créée" to "à
    // créer".
    const struct {
        int32_t Nombre;
        bool Analyse;
        const char* Resume;
        const char* Details;
    } cas[] = {
        {1, false,
         "1 ligne lue : 1 créée, 1 mise à jour, 1 ignorée (déjà là), 1 rejetée. 1 famille d'articles créée. 1 marque créée. 1 modèle "
         "créé. 1 atelier créé.",
         "… et 1 autre véhicule qui change de client.\r\n… et 1 autre ligne signalée."},
        {2, false,
         "2 lignes lues : 2 créées, 2 mises à jour, 2 ignorées (déjà là), 2 rejetées. 2 familles d'articles créées. 2 marques créées. "
         "2 modèles créés. 2 ateliers créés.",
         "… et 2 autres véhicules qui changent de client.\r\n… et 2 autres lignes signalées."},
        {1, true,
         "1 ligne lue : 1 à créer, 1 à mettre à jour, 1 ignorée (déjà là), 1 rejetée. 1 famille d'articles à créer. 1 marque à créer. "
         "1 modèle à créer. 1 atelier à créer.",
         "… et 1 autre véhicule qui change de client.\r\n… et 1 autre ligne signalée."},
        {2, true,
         "2 lignes lues : 2 à créer, 2 à mettre à jour, 2 ignorées (déjà là), 2 rejetées. 2 familles d'articles à créer. 2 marques à "
         "créer. 2 modèles à créer. 2 ateliers à créer.",
         "… et 2 autres véhicules qui changent de client.\r\n… et 2 autres lignes signalées."},
    };
    for (const auto& c : cas) {
        TxBilanImport b;
        b.PreImport = c.Analyse;
        // The pointers give the eleven counters one value, so no phrase is left out for being zero
        // and each case exercises the whole sentence.
        for (int32_t* n : {&b.NbLues, &b.NbCreees, &b.NbMisesAJour, &b.NbIgnorees, &b.NbRejetees, &b.NbFamillesCreees, &b.NbMarquesCreees,
                           &b.NbModelesCreees, &b.NbAteliersCrees, &b.NbDetailsOmis, &b.NbClientsChanges})
            *n = c.Nombre;
        EXPECT_EQ(b.Resume(), QString::fromUtf8(c.Resume)) << c.Nombre << c.Analyse;
        EXPECT_EQ(b.TexteDetails(), QString::fromUtf8(c.Details)) << c.Nombre << c.Analyse;
    }
}

TEST_F(ParcoursImport, CorrespondanceRefuseeAvantToutRien)
{
    // A file with headings alone is a valid run of zero lines, and French puts zero in the
    // singular.
    const TxTableauFichier t = Clients({});
    EXPECT_EQ(Bilan(qiClients, t, Devinee(t), true),
              "0 ligne lue : 0 à créer, 0 à mettre à jour, 0 ignorée (déjà là), 0 rejetée.");
    // A mapping guessed for suppliers has 34 entries where customers need 37, so its positions
    // would point at the wrong fields.
    EXPECT_EQ(Refus([&] { TxImport::Importer(qiClients, t, TxImport::Deviner(qiFournisseurs, t), false); }),
              "La correspondance des colonnes ne correspond pas à ce jeu.");
    // The file has no rows, so this refusal can come only from checking the mapping itself, before
    // any line is read.
    EXPECT_EQ(Refus([&] { TxImport::Importer(qiClients, t, Corr(qiClients, {{"CODE", 0}}), false); }),
              "Dites quelle colonne du fichier porte « Nom ou raison sociale ».");
    // A fixed value names it as well as a column does.
    TxCorrespondanceImport f = Corr(qiClients, {{"CODE", 0}});
    Fixer(f, qiClients, "NOM", QStringLiteral("Sans nom"));
    EXPECT_EQ(TxImport::Importer(qiClients, t, f, false).NbLues, 0);
}

// A quote never closed swallows the rest of the file into one cell: the
// report says where it opened and how many lines it took.
TEST_F(ParcoursImport, GuillemetNonFermeSignale)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("clients.csv");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Nom;Ville\n\"Garage;Paris\nDupont;Lyon\n");
    // Closed before it is read back, since buffered bytes might otherwise not be in the file yet.
    f.close();
    const TxTableauFichier t = LireFichierTableau(chemin);
    const TxBilanImport b = TxImport::Importer(qiClients, t, Devinee(t), true);
    EXPECT_EQ(b.NbLues, 1);
    EXPECT_EQ(b.NbLignesNonSeparees, 2);
    EXPECT_TRUE(b.Texte().contains("\r\nGuillemet non fermé à la ligne 2 : la fin du fichier a été lue comme une seule "
                                   "cellule. 2 lignes du fichier n'ont pas pu être séparées en cellules."))
        << b.Texte().toStdString();

    // A well-formed file says nothing of the kind.
    const TxTableauFichier bon = Clients({{"C1", "Un"}});
    EXPECT_FALSE(TxImport::Importer(qiClients, bon, Devinee(bon), true).Texte().contains("Guillemet"));
}

TEST_F(ParcoursImport, LignesVidesSauteesNumerosDeLaFeuille)
{
    const TxTableauFichier t = Clients({{"C1", "Un"}, {}, {"", "  "}, {"C2", "Deux", "Société"}, {"C3", "Trois"}});
    const TxBilanImport b = TxImport::Importer(qiClients, t, Devinee(t), false);
    // Blank rows are not counted as read, yet they keep their place in the numbering, so "Ligne 5"
    // is the line the user sees in the sheet.
    EXPECT_EQ(b.Texte(), "3 lignes lues : 2 créées, 0 mise à jour, 0 ignorée (déjà là), 1 rejetée.\r\n"
                         "Ligne 5 : statut « SOCIÉTÉ » inconnu (PARTICULIER, ENTREPRISE ou ADMINISTRATION)");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE IN ('C1', 'C3')")), 2);

    // Without a header line the first line is data, and named line 1.
    TxCorrespondanceImport c = Devinee(t);
    c.PremiereLigneEnTete = false;
    const TxBilanImport s = TxImport::Importer(qiClients, t, c, true);
    // The heading now counts as a customer: four lines read, of which C1 and C3 are already
    // stored, and the heading and C2 are refused for their status.
    EXPECT_EQ(s.NbLues, 4);
    EXPECT_EQ(s.NbIgnorees, 2);
    ASSERT_EQ(s.Details.size(), 2);
    EXPECT_EQ(s.Details[0], "Ligne 1 : statut « STATUT » inconnu (PARTICULIER, ENTREPRISE ou ADMINISTRATION)");
}

TEST_F(ParcoursImport, QuaranteDetailsAuPlus)
{
    TxLignes lignes;
    // Forty-one rows with an unknown status, one more than the report spells out.
    for (int i = 0; i < 41; ++i)
        lignes << QStringList{QStringLiteral("K%1").arg(i), QStringLiteral("Client %1").arg(i), QStringLiteral("X")};
    const TxBilanImport b = TxImport::Importer(qiClients, Clients(lignes), Devinee(Clients(lignes)), false);
    EXPECT_EQ(b.NbRejetees, 41);
    EXPECT_EQ(b.Details.size(), 40);
    // The counter of rejected lines goes on beyond the limit, 41 here, while the list stops at 40
    // and the remainder is kept as a number.
    EXPECT_EQ(b.NbDetailsOmis, 1);
    const QStringList texte = b.Texte().split(QStringLiteral("\r\n"));
    // One summary, forty details and the closing sentence make 42 lines.
    ASSERT_EQ(texte.size(), 42);
    EXPECT_EQ(texte[1], "Ligne 2 : statut « X » inconnu (PARTICULIER, ENTREPRISE ou ADMINISTRATION)");
    EXPECT_EQ(texte.back(), "… et 1 autre ligne signalée.");
}

TEST_F(ParcoursImport, DixMilleClients)
{
    TxLignes lignes;
    // Codes are padded to five digits, and the postal code is 10000 plus the row number, so any
    // row can be checked by arithmetic: C07777 must have 17777. Row 2502 alone names a
    // representative who does not exist.
    for (int i = 1; i <= 10000; ++i)
        lignes << QStringList{QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Client %1").arg(i), "",
                              QStringLiteral("%1").arg(10000 + i), "Lyon", "", i == 2502 ? "R99" : ""};
    const TxTableauFichier t = Clients(lignes);
    const TxCorrespondanceImport c = Devinee(t);
    const TxBilanImport b = TxImport::Importer(qiClients, t, c, false);
    EXPECT_EQ(b.Texte(), "10000 lignes lues : 9999 créées, 0 mise à jour, 0 ignorée (déjà là), 1 rejetée.\r\n"
                         "Ligne 2503 : représentant « R99 » inconnu");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'")), 9999);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT A.CODE_POSTAL || ' ' || A.VILLE FROM TIERS T JOIN TIERS_ADRESSES A "
                                    "ON A.ID_TIERS = T.ID_TIERS WHERE T.CODE = 'C07777'")),
              "17777 Lyon");

    // The second run finds the 9999 stored customers and leaves them alone. The refused one was
    // never stored, so it is tried and refused again.
    EXPECT_EQ(TxImport::Importer(qiClients, t, c, false).Resume(),
              "10000 lignes lues : 0 créée, 0 mise à jour, 9999 ignorées (déjà là), 1 rejetée.");

    // The analysis on a fresh copy writes nothing, journal included.
    FermerBase();
    // The customers just imported would turn the analysis into a count of ignored lines; a new
    // database lets it meet the same rows as creations.
    OuvrirBase(ModeBase::Embarque);
    const QString avant = Comptes();
    const TxBilanImport a = TxImport::Importer(qiClients, t, c, true);
    EXPECT_EQ(a.Resume(), "10000 lignes lues : 9999 à créer, 0 à mettre à jour, 0 ignorée (déjà là), 1 rejetée.");
    EXPECT_EQ(Comptes(), avant);
    // An analysis must also close what it opened; a transaction left open would take in whatever
    // the caller writes next.
    EXPECT_FALSE(Connexion().DansUneTransaction());
}

// Each statement is prepared once for a whole run, the analysis's as the
// import's: the run keeps them in a scope of its own, which frees them when
// no caller's holds them; inside a caller's scope what the run kept stays,
// below the attachment's bound (48, the oldest freed first) and the same for
// ten lines as for forty.
TEST_F(ParcoursImport, UneInstructionParTexteLeTempsDeLaPasse)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('R1', 'REPRESENTANT')"));
    // The first number shifts the codes, so a second file creates new customers instead of meeting
    // known ones. Odd numbers have a representative and multiples of three are inactive, so that
    // rows of both kinds run through the same statements.
    const auto fichier = [&](int premier, int nb) {
        TxLignes lignes;
        for (int i = premier; i < premier + nb; ++i)
            lignes << QStringList{QStringLiteral("P%1").arg(i), QStringLiteral("Client %1").arg(i), "ENTREPRISE", "69001",
                                  "Lyon", "0102030405", i % 2 ? "R1" : "", i % 3 ? "oui" : "non"};
        return Clients(lignes);
    };
    fb::Attachement& att = Connexion().Attachement();
    // A statement kept outside any scope, so that the count starts at 1 and the return to 0 below
    // can be told from nothing having happened.
    Connexion().RequeteGardee(QStringLiteral("SELECT 1 FROM RDB$DATABASE"))->Ouvrir();
    ASSERT_EQ(att.InstructionsGardees(), 1);
    const TxTableauFichier t = fichier(0, 10);
    EXPECT_EQ(TxImport::Importer(qiClients, t, Devinee(t), true).NbCreees, 10);
    EXPECT_EQ(att.InstructionsGardees(), 0); // the run's scope, the outermost, freed them all
    {
        // Holds the kept statements until the end of this block, so that their number can be read
        // after the run.
        const TxPreparationsGardees appelant(Connexion());
        // The same ten rows can be created now because the analysis above left none of them
        // behind.
        EXPECT_EQ(TxImport::Importer(qiClients, t, Devinee(t), false).NbCreees, 10);
        const int gardees = att.InstructionsGardees();
        EXPECT_GT(gardees, 10);
        EXPECT_LT(gardees, 48);
        const TxTableauFichier u = fichier(10, 40);
        EXPECT_EQ(TxImport::Importer(qiClients, u, Devinee(u), false).NbCreees, 40);
        // Forty more rows add no statement. A text that contained a row's values would be a new
        // statement each time and push this number up.
        EXPECT_EQ(att.InstructionsGardees(), gardees);
    }
    EXPECT_EQ(att.InstructionsGardees(), 0);
    // Of P0 to P49, the 25 odd numbers were given R1; reused statements must not carry a
    // representative over to the next, even row.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT C JOIN TIERS T ON T.ID_TIERS = C.ID_TIERS "
                                    "WHERE T.CODE STARTING 'P' AND C.ID_REPRESENTANT IS NOT NULL")),
              25);
}

TEST_F(ParcoursImport, AnalyseCommeLImport)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('R1', 'REPRESENTANT')"));
    // D1 appears twice on purpose: the second one is known only if the analysis sees the row it
    // has just written.
    const TxTableauFichier t = Clients({{"D1", "Premier", "", "", "", "", "R1"}, {"D1", "Encore"}, {"D2", "Autre"}});
    TxCorrespondanceImport c = Devinee(t);
    EXPECT_EQ(Bilan(qiClients, t, c, true),
              "3 lignes lues : 2 à créer, 0 à mettre à jour, 1 ignorée (déjà là), 0 rejetée.");
    // With updating on, the second D1 becomes an update of a record that exists nowhere but inside
    // the analysis.
    c.MettreAJour = true;
    EXPECT_EQ(Bilan(qiClients, t, c, true),
              "3 lignes lues : 2 à créer, 1 à mettre à jour, 0 ignorée (déjà là), 0 rejetée.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'CLIENT'")), 0);

    // Inside a caller's transaction, the analysis undoes only its own writes.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('R2', 'REPRESENTANT')"));
        EXPECT_EQ(TxImport::Importer(qiClients, t, c, true).NbCreees, 2);
        // R1 and R2 remain, while the two customers are gone: undoing the whole transaction would
        // have taken R2 along.
        EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), 2);
    });
    // Counted again after the block, to show that the caller's own insert was kept.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE TYPE_TIERS = 'REPRESENTANT'")), 2);
}

TEST_F(ParcoursImport, LigneTenueAilleursOuZoneRefuseeNeLaisseRien)
{
    // The extra field comes first, because the trigger below refers to its column ZS_FLOTTE.
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
    z.Nom = QStringLiteral("FLOTTE");
    z.Libelle = QStringLiteral("Flotte");
    TxZones::Creer(z);
    // A refusal that only the write of the extra field meets, after the
    // customer itself was saved.
    Ecrire(QStringLiteral("CREATE EXCEPTION E_TEST_FLOTTE 'flotte refusée'"));
    // The trigger fires on update, not on insert, so F2 is refused after its record and address
    // have been written.
    Ecrire(QStringLiteral("CREATE TRIGGER TR_TEST_FLOTTE FOR TIERS BEFORE UPDATE AS BEGIN "
                          "IF (NEW.ZS_FLOTTE = 'PANNE') THEN EXCEPTION E_TEST_FLOTTE; END"));
    const QStringList entetes = {"Code", "Nom", "Flotte"};
    TxTableauFichier t = Fichier(entetes, {{"F1", "Un", "BLEUE"}, {"F2", "Deux", "PANNE"}, {"F3", "Trois"}});
    TxCorrespondanceImport c = TxImport::Deviner(qiClients, t);
    // If the heading were not mapped to the extra field, no row would ever reach the trigger and
    // the test would prove nothing.
    ASSERT_EQ(c.Colonne(TxImport::Champs(qiClients), QStringLiteral("ZS_FLOTTE")), 2);
    const TxBilanImport b = TxImport::Importer(qiClients, t, c, false);
    EXPECT_EQ(b.NbCreees, 2);
    ASSERT_EQ(b.Details.size(), 1);
    EXPECT_TRUE(b.Details[0].startsWith("Ligne 3 : ")) << b.Details[0].toStdString();
    EXPECT_TRUE(b.Details[0].contains("flotte refusée")) << b.Details[0].toStdString();
    // The record and its address were both written before the fault, so both tables must be empty
    // of F2.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'F2'")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_ADRESSES WHERE NOM = 'Deux'")), 0);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ZS_FLOTTE FROM TIERS WHERE CODE = 'F1'")), "BLEUE");

    // A customer held by another workstation: that line alone is refused.
    auto autre = AutrePoste();
    // The update is left uncommitted, so the other connection holds the row of F1 while the import
    // tries to change it.
    autre->Executer(QStringLiteral("UPDATE TIERS SET NOTE = 'tenu' WHERE CODE = 'F1'"));
    t = Fichier(entetes, {{"F1", "Un bis"}, {"F4", "Quatre"}});
    c.MettreAJour = true;
    // F4 comes after the refused line and is still created: the conflict on F1 does not stop the
    // run.
    const TxBilanImport d = TxImport::Importer(qiClients, t, c, false);
    EXPECT_EQ(d.Texte(), "2 lignes lues : 1 créée, 0 mise à jour, 0 ignorée (déjà là), 1 rejetée.\r\n"
                         "Ligne 2 : Fiche en cours de modification sur un autre poste. Réessayez dans un instant.");
    // Ends the other connection's hold on F1 and drops its note; the name read below must then
    // still be the one from the first import.
    autre->Transaction().Annuler();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'F4'")), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT A.NOM FROM TIERS T JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS "
                                    "WHERE T.CODE = 'F1'")),
              "Un");
}

} // namespace
