/*
 * Runs the global exports on a real database and reads the files back as raw CSV text, with
 * openpyxl or with the application's own spreadsheet reader. A test picks a set by key, prepares
 * rows in SQL or by import, and calls ExporterJeu, which returns the path of the file and sets the
 * row count through its last argument. The checks cover the catalogue, refusals, column types, the
 * limits of a period and a full round trip of customers. MaxLignesExportClasseur is shared by the
 * whole process, so a test that lowers it must put it back before anything else is exported.
 */
#include "screens/30-exchange/data/Export.h"

#include "core/Zones.h"
#include "tests/screens/30-exchange/data/ImportDeTest.h"

#include <QFile>

using namespace zov;
using namespace zov::test;

namespace {

class ExportGlobal : public TestImport {
protected:
    // Finds a set by its key. An unknown key records a failure and returns an empty set, so a
    // mistyped key cannot pass unnoticed.
    static TxJeuExport Jeu(const char* cle)
    {
        for (const TxJeuExport& j : JeuxExport())
            if (j.Cle == QLatin1String(cle))
                return j;
        ADD_FAILURE() << cle;
        return {};
    }
    // Nothing creates this folder beforehand: the first export has to do it.
    QString Sortie() const { return FDossier.filePath(QStringLiteral("exports")); }
    // Inserts a validated customer invoice and returns its id. The date and the total are bound as
    // text and converted by the server. The id comes from RETURNING, so it can only be read once
    // the statement has run.
    static qint64 Piece(const char* date, const char* ttc, int32_t client)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, ID_TIERS, DATE_PIECE, TOTAL_TTC) "
                                                        "VALUES ('FACCLI', 'VALIDE', ?, ?, ?) RETURNING ID_PIECE"));
            q->LierPositions({client, QString::fromLatin1(date), QString::fromLatin1(ttc)});
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    // The whole file as text, without its byte order mark, which would otherwise stick to the
    // first header.
    static QString Texte(const QString& chemin)
    {
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
        return QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF));
    }
};

TEST_F(ExportGlobal, CatalogueEtRefus)
{
    QStringList cles, fichiers;
    for (const TxJeuExport& j : JeuxExport()) {
        cles << j.Cle;
        fichiers << j.Fichier;
    }
    // Compared as one string, so a set added, removed or moved shows up at once.
    EXPECT_EQ(cles.join(u' '), "CLIENTS FOURNISSEURS ARTICLES FAMILLES_ARTICLE VEHICULES STOCK PIECES_VENTE "
                               "PIECES_VENTE_LIGNES PIECES_ACHAT PIECES_ACHAT_LIGNES MOUVEMENTS REGLEMENTS_CLIENTS");
    EXPECT_EQ(fichiers[11], "reglements-clients");
    EXPECT_TRUE(Jeu("STOCK").Sql.endsWith(" WHERE A.GESTION_STOCK ORDER BY A.CODE, D.CODE"));
    EXPECT_FALSE(Jeu("CLIENTS").AvecPeriode);
    EXPECT_TRUE(Jeu("MOUVEMENTS").AvecPeriode);

    // Starts at -1 to tell two refusals apart: JSON is turned down before the count is touched,
    // while the folder failure further on leaves it at 0.
    int n = -1;
    EXPECT_EQ(Refus([&] { ExporterJeu(Jeu("CLIENTS"), feJson, Sortie(), {}, {}, n); }),
              "Les exports globaux s'écrivent en Excel ou en CSV ; le JSON reste aux listes.");
    EXPECT_EQ(n, -1) << "refused before anything else";
    // A plain file stands where a parent folder is needed, so creating the subfolder has to fail.
    QFile bouchon(FDossier.filePath("fichier"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    const QString impossible = FDossier.filePath("fichier/sous-dossier");
    EXPECT_EQ(Refus([&] { ExporterJeu(Jeu("CLIENTS"), feCsv, impossible, {}, {}, n); }),
              QStringLiteral("Le dossier de sortie %1 n'a pas pu être créé.").arg(impossible));
    EXPECT_EQ(n, 0);

    // Every set reads on a dossier of this schema, empty ones included.
    for (const TxJeuExport& j : JeuxExport()) {
        // The period is passed to all sets, including those such as CLIENTS that do not use one.
        const QString f = ExporterJeu(j, feCsv, Sortie(), DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 1, 31), n);
        EXPECT_EQ(n, 0) << j.Cle.toStdString();
        EXPECT_TRUE(Texte(f).endsWith("\r\n")) << j.Cle.toStdString();
        EXPECT_EQ(Texte(f).count(QStringLiteral("\r\n")), 1) << "the header alone: " << j.Cle.toStdString();
    }
}

TEST_F(ExportGlobal, GenresDesColonnes)
{
    // A set built by hand, outside the catalogue. RDB$DATABASE is Firebird's one-row system table,
    // so the query gives exactly one row with a column for each type to check.
    TxJeuExport j;
    j.Libelle = QStringLiteral("Genres");
    j.Fichier = QStringLiteral("genres");
    j.Sql = QStringLiteral("SELECT CAST(12.345 AS NUMERIC(9,3)) AS DECIMAL3, CAST(9000000000 AS BIGINT) AS GRAND, "
                           "TIME '08:30:05' AS HEURE, TRUE AS VRAI, DATE '2025-03-01' AS JOUR, "
                           "TIMESTAMP '2025-03-01 10:00:00' AS MOMENT, CAST(2.5 AS DOUBLE PRECISION) AS REEL, "
                           "CAST(NULL AS VARCHAR(5)) AS RIEN FROM RDB$DATABASE");
    auto q = Connexion().Requete(j.Sql);
    ASSERT_TRUE(q->Ouvrir());
    QVector<TxTypeColonne> genres;
    for (int i = 0; i < q->NbChamps(); ++i)
        genres << TypeColonneChamp(q->Champ(i));
    // Releases the query before the export runs the same SQL.
    q.reset();
    // A time has no type of its own and goes out as text, while NUMERIC and DOUBLE PRECISION both
    // become decimals.
    EXPECT_EQ(genres, QVector<TxTypeColonne>({tcDecimal, tcEntier, tcTexte, tcBooleen, tcDate, tcDateHeure, tcDecimal, tcTexte}));
    int n = 0;
    const QString f = ExporterJeu(j, feXlsx, Sortie(), {}, {}, n);
    // Row 2 is the first below the headers. 9000000000 does not fit in 32 bits, so it would expose
    // a narrowing. The boolean arrives as "Oui", the plain date as midnight and the null as an
    // empty cell.
    EXPECT_EQ(Python(QStringLiteral("import sys, openpyxl\nf = openpyxl.load_workbook(sys.argv[1]).active\n"
                                    "print([x.value for x in f[2]])"),
                     {f}),
              "[12.345, 9000000000, '08:30:05', 'Oui', datetime.datetime(2025, 3, 1, 0, 0), "
              "datetime.datetime(2025, 3, 1, 10, 0), 2.5, None]\n");
}

TEST_F(ExportGlobal, VentesDeLaPeriodeLuesParOpenpyxl)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C1', 'CLIENT')"));
    const int32_t c1 = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C1'"));
    // The field is created through TxZones so that the column ZS_SINISTRE exists before the update
    // below fills it.
    TxZone z = TxZones::Nouvelle(QStringLiteral("PIECE_VENTE"));
    z.Nom = QStringLiteral("SINISTRE");
    z.Libelle = QStringLiteral("N° de sinistre");
    TxZones::Creer(z);
    // Four invoices around March: the day before the period, one inside it, its last day and the
    // day after. Only the middle two may come out.
    Piece("2025-02-28", "10", c1);
    const qint64 mars = Piece("2025-03-15", "120.5", c1);
    Piece("2025-03-31", "99.99", c1);
    Piece("2025-04-01", "1", c1);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ZS_SINISTRE = 'S-42' WHERE ID_PIECE = ?"), {mars});

    int n = 0;
    // The start carries a time, 18:30, of which the file name keeps nothing.
    const QString f = ExporterJeu(Jeu("PIECES_VENTE"), feXlsx, Sortie(), DateHeure::Depuis(2025, 3, 1, 18, 30),
                                  DateHeure::Depuis(2025, 3, 31), n);
    EXPECT_EQ(f, Sortie() + "/pieces-vente-20250301-20250331.xlsx");
    EXPECT_EQ(n, 2);
    // The script prints five lines: the sheet name, the expected headers that were found, whether
    // the raw column name leaked out, the first data row and the number of rows.
    const QStringList l = Python(QStringLiteral(R"(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])
f = c.active
print(c.sheetnames[0])
t = [x.value for x in f[1]]
print("|".join(n for n in ("ID_PIECE", "DATE_PIECE", "TOTAL_TTC", "IMMATRICULATION", "ACCORD_CLIENT", "N° de sinistre") if n in t))
print("ZS_SINISTRE" in t)
r = [x.value for x in f[2]]
print(repr(r[t.index("TOTAL_TTC")]), r[t.index("DATE_PIECE")], r[t.index("N° de sinistre")], r[t.index("TYPE_PIECE")])
print(f.max_row)
)"),
                                  {f})
                              .split(u'\n');
    ASSERT_GE(l.size(), 5);
    // Excel allows 31 characters in a sheet name and the label has 32, so its last letter is cut.
    EXPECT_EQ(l[0], "Documents de vente de la périod");
    EXPECT_EQ(l[1], "ID_PIECE|DATE_PIECE|TOTAL_TTC|IMMATRICULATION|ACCORD_CLIENT|N° de sinistre");
    EXPECT_EQ(l[2], "False");
    EXPECT_EQ(l[3], "120.5 2025-03-15 00:00:00 S-42 FACCLI");
    // One header row and two invoices.
    EXPECT_EQ(l[4], "3");

    // Past a workbook's last row the set goes to CSV only, nothing written.
    MaxLignesExportClasseur = 1;
    // The refused export would use the same file name, so the earlier file is removed first.
    // Otherwise the later check that nothing was written would find the old one.
    QFile::remove(f);
    EXPECT_EQ(Refus([&] { ExporterJeu(Jeu("PIECES_VENTE"), feXlsx, Sortie(), DateHeure::Depuis(2025, 3, 1),
                                      DateHeure::Depuis(2025, 3, 31), n); }),
              "« Documents de vente de la période » compte plus de 1 lignes : un classeur Excel n'en tient pas "
              "davantage. Exportez ce jeu en CSV.");
    // Put back at once, because the variable outlives this test. Refus() catches the refusal, so
    // this line is reached.
    MaxLignesExportClasseur = MaxLignesClasseur;
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_EQ(n, 0);

    // One day, the same date twice in the name.
    const QString j = ExporterJeu(Jeu("PIECES_VENTE"), feCsv, Sortie(), DateHeure::Depuis(2025, 3, 31),
                                  DateHeure::Depuis(2025, 3, 31), n);
    EXPECT_TRUE(j.endsWith("/pieces-vente-20250331-20250331.csv"));
    EXPECT_EQ(n, 1);
    // A decimal comma is quoted, so that no reader takes it for the separator.
    EXPECT_TRUE(Texte(j).contains(";\"99,99\";")) << Texte(j).toStdString();

    // A movement late on the last day belongs to the period.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES ('A1', 'Article')"));
    Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt')"));
    Ecrire(QStringLiteral("INSERT INTO MOTIFS_MOUVEMENT (CODE) VALUES ('ESSAI')"));
    // One second separates the two movements, on either side of midnight. Only the first may be
    // exported.
    for (const char* quand : {"2025-03-31 23:59:59", "2025-04-01 00:00:00"})
        Ecrire(QStringLiteral("INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, MOTIF, DATE_MVT, QUANTITE) "
                              "SELECT A.ID_ARTICLE, D.ID_DEPOT, 'ENTREE', 1, 'ESSAI', ?, 1 FROM ARTICLES A, DEPOTS D WHERE D.CODE = 'D1'"),
               {QString::fromLatin1(quand)});
    // The end is given as noon, yet the movement of 23:59:59 is kept: the period runs to the end
    // of its last day. The file shows the time without its seconds.
    const QString m = ExporterJeu(Jeu("MOUVEMENTS"), feCsv, Sortie(), DateHeure::Depuis(2025, 3, 1),
                                  DateHeure::Depuis(2025, 3, 31, 12, 0), n);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(Texte(m).contains(";31/03/2025 23:59;")) << Texte(m).toStdString();
}

TEST_F(ExportGlobal, ClientsExportesPuisReimportes)
{
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT_FOURNISSEUR"));
    z.Nom = QStringLiteral("FLOTTE");
    z.Libelle = QStringLiteral("Flotte");
    TxZones::Creer(z);
    // The three customers cover an active one, an inactive one and one with nearly everything left
    // blank. The headers are the labels from which Deviner() finds the mapping.
    const TxTableauFichier t = Fichier({"Code", "Nom", "Code postal", "Ville", "Téléphone", "Actif", "Flotte"},
                                       {{"C001", "Garage de l'Est", "67000", "Strasbourg", "03 88 00 00 01", "oui", "12"},
                                        {"C002", "Taxis Durand", "69003", "Lyon", "04 78 00 00 02", "non", ""},
                                        {"C003", "Mme Petit", "", "", "", "", ""}});
    ASSERT_EQ(TxImport::Importer(qiClients, t, TxImport::Deviner(qiClients, t), false).NbCreees, 3);
    // Reads the customers as a single text, ordered by code. COALESCE is needed because in SQL a
    // null joined to a text makes the whole null, and LIST would then drop that customer.
    const QString lecture = QStringLiteral(
        "SELECT LIST(V.CODE || '|' || COALESCE(V.NOM, '') || '|' || COALESCE(V.CODE_POSTAL, '') || '|' || "
        "COALESCE(V.VILLE, '') || '|' || COALESCE(V.TELEPHONE, '') || '|' || IIF(V.ACTIF, 'O', 'N'), '/') "
        "FROM (SELECT * FROM V_CLIENTS ORDER BY CODE) V");
    const QString avant = Valeur(lecture);
    // Three customers joined by two slashes.
    EXPECT_EQ(avant.count(u'/'), 2);

    int n = 0;
    const QString f = ExporterJeu(Jeu("CLIENTS"), feXlsx, Sortie(), {}, {}, n);
    EXPECT_EQ(n, 3);
    // Read into memory now, because the database is replaced before the import back.
    const TxTableauFichier relu = LireFichierTableau(f);
    QStringList titres;
    for (int c = 0; c < relu.NbColonnes; ++c)
        titres << relu.Cellule(0, c);
    EXPECT_TRUE(titres.contains("Flotte")) << titres.join(u',').toStdString();
    EXPECT_FALSE(titres.contains("ZS_FLOTTE"));
    // The label must head one column only, which a search in the titles alone would not show.
    EXPECT_EQ(Python(QStringLiteral("import sys, openpyxl\nf = openpyxl.load_workbook(sys.argv[1]).active\n"
                                    "print([x.value for x in f[1]].count('Flotte'), f.title)"),
                     {f}),
              "1 Clients\n");

    // Reopened so that the import starts without these customers: the report has to say three
    // created, not already there.
    FermerBase();
    OuvrirBase(ModeBase::Embarque);
    const TxBilanImport b = TxImport::Importer(qiClients, relu, TxImport::Deviner(qiClients, relu), false);
    EXPECT_EQ(b.Texte(), "3 lignes lues : 3 créées, 0 mise à jour, 0 ignorée (déjà là), 0 rejetée.");
    // Code, name, postcode, town, telephone and active flag must all be the same as before the
    // export.
    EXPECT_EQ(Valeur(lecture), avant);
}

} // namespace
