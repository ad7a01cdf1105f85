/*
 * Checks rules that the database itself must keep for sales and purchase documents, whatever code
 * writes to it. The tests send SQL directly and read counts or values back, without going through
 * the document classes. They cover the separate id ranges, the rows removed along with a header or
 * a vehicle, the deletions that must be refused, the row version raised by an update, and the SQL
 * function that reads a preference.
 */
#include "core/Connexion.h"
#include "tests/data/catalogue/CatalogueDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Adds one customer and one service article to the catalogue fixture, the two records a document
// can point to in the deletion tests.
class SchemaPieces : public Catalogue {
protected:
    void SetUp() override
    {
        Catalogue::SetUp();
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
        FArticle = Article("MO1", "PRESTATION");
    }

    // Runs an INSERT ... RETURNING in its own transaction and gives back the first returned
    // column. It returns 0 when the query does not open, so a statement without a RETURNING clause
    // is of no use here.
    static qint64 Inserer(const QString& sql, const QVariantList& params = {})
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->LierPositions(params);
            if (q->Ouvrir())
                id = q->Champ(0).Entier64();
        });
        return id;
    }

    int32_t FClient = 0;
    int32_t FArticle = 0;
};

} // namespace

TEST_F(SchemaPieces, IdentifiantsDesAchatsAuDelaDeMilleMilliards)
{
    // Purchase headers and lines are numbered from 1,000,000,000,000 and the sales header stays
    // below. An id alone thus tells which side a document is on, provided it is carried in 64 bits
    // all the way.
    const qint64 achat = Inserer(QStringLiteral("INSERT INTO PIECES_ACHAT (TYPE_PIECE) VALUES ('FACFOU') RETURNING ID_PIECE"));
    const qint64 ligne = Inserer(
        QStringLiteral("INSERT INTO PIECES_ACHAT_LIGNES (ID_PIECE, LIBELLE) VALUES (?, 'Filtre') RETURNING ID_LIGNE"), {achat});
    EXPECT_GE(achat, 1000000000000LL);
    EXPECT_GE(ligne, 1000000000000LL);
    const qint64 vente = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('FACCLI') RETURNING ID_PIECE"));
    EXPECT_LT(vente, 1000000000000LL);
}

TEST_F(SchemaPieces, SupprimerUnEnTeteEmporteCeQuiEnDepend)
{
    const qint64 piece = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ID_TIERS) VALUES ('ORCLI', ?) RETURNING ID_PIECE"),
                                 {FClient});
    // A second document that is not deleted. It shows that the cleanup follows the links of the
    // first one and does not empty whole tables.
    const qint64 autre = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('ORCLI') RETURNING ID_PIECE"));
    const qint64 titre = Inserer(
        QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, TYPE_LIGNE) VALUES (?, 'TITRE') RETURNING ID_LIGNE"), {piece});
    const qint64 ligne = Inserer(
        QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ID_ARTICLE) VALUES (?, ?) RETURNING ID_LIGNE"), {piece, FArticle});
    const qint64 ligneAutre = Inserer(
        QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ID_ARTICLE) VALUES (?, ?) RETURNING ID_LIGNE"), {autre, FArticle});
    const qint64 vehicule = Inserer(QStringLiteral(
        "INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, IMMATRICULATION) VALUES (?, 1, 'AB-123-CD') RETURNING ID_PIECE_VEHICULE"),
        {piece});
    // The links to the vehicle hang from both a line and a vehicle, so deleting the header reaches
    // them by two paths. One marks a section title, the other an ordinary line.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, ID_PIECE_VEHICULE, TITRE_SECTION) VALUES (?, ?, TRUE)"),
           {titre, vehicule});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, ID_PIECE_VEHICULE) VALUES (?, ?)"), {ligne, vehicule});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_RIVURA (ID_LIGNE, INGREDIENT) VALUES (?, TRUE)"), {ligne});
    // The same flag on the line of the other document: this is the row that must be left when the
    // flags are counted at the end.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_RIVURA (ID_LIGNE, INGREDIENT) VALUES (?, TRUE)"), {ligneAutre});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_INGREDIENTS (ID_PIECE, RANG, MONTANT) VALUES (?, 2, 42)"), {piece});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER) VALUES (?, 'EN_COURS')"), {piece});

    // The document names its customer and its article: neither goes.
    EXPECT_THROW(Ecrire(QStringLiteral("DELETE FROM TIERS WHERE ID_TIERS = ?"), {FClient}), std::exception);
    // Both documents have a line on this article. The attempt has to come before the header is
    // deleted, while the first document still names the customer and the article.
    EXPECT_THROW(Ecrire(QStringLiteral("DELETE FROM ARTICLES WHERE ID_ARTICLE = ?"), {FArticle}), std::exception);

    // The only DELETE sent is on the header. Whatever disappears after it is removed by the
    // schema.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {piece});
    for (const char* sql : {"SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?",
                            "SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = ?",
                            "SELECT COUNT(*) FROM PIECES_VENTE_INGREDIENTS WHERE ID_PIECE = ?",
                            "SELECT COUNT(*) FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"})
        EXPECT_EQ(Compte(QString::fromLatin1(sql), {piece}), 0) << sql;
    // Counted without a filter, because the link rows carry no document id and all of those
    // inserted here belong to the deleted document.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_VEHICULES")), 0);
    // The other document keeps its line and its flag.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_RIVURA")), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_LIGNE = ?"), {ligneAutre}), 1);
}

TEST_F(SchemaPieces, UnVehiculeRetireEmporteSesRattachements)
{
    const qint64 piece = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('FACCLI') RETURNING ID_PIECE"));
    const qint64 ligne = Inserer(
        QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, LIBELLE) VALUES (?, 'Vidange') RETURNING ID_LIGNE"), {piece});
    const qint64 vehicule = Inserer(QStringLiteral(
        "INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE) VALUES (?, 1) RETURNING ID_PIECE_VEHICULE"), {piece});
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES_VEHICULES (ID_LIGNE, ID_PIECE_VEHICULE) VALUES (?, ?)"), {ligne, vehicule});
    // Deleting in the other direction: the link goes with the vehicle, but the line, which is what
    // gets invoiced, must remain on the document.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE_VEHICULE = ?"), {vehicule});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_VEHICULES")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {piece}), 1);
}

TEST_F(SchemaPieces, UneMiseAJourAjouteUnALaVersion)
{
    // Run on both header tables, since each must keep the rule on its own. The kind is the same
    // for both because it plays no part in the version.
    for (const char* table : {"PIECES_VENTE", "PIECES_ACHAT"}) {
        const QString t = QString::fromLatin1(table);
        const qint64 id = Inserer(QStringLiteral("INSERT INTO %1 (TYPE_PIECE) VALUES ('DEVCLI') RETURNING ID_PIECE").arg(t));
        EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM %1 WHERE ID_PIECE = ?").arg(t), {id}), 0) << table;
        // The statement does not mention VERSION_LIGNE, yet the value goes from 0 to 1. Checks for
        // stale data elsewhere depend on this, even when a row is changed by direct SQL.
        Ecrire(QStringLiteral("UPDATE %1 SET OBJET = 'Révision' WHERE ID_PIECE = ?").arg(t), {id});
        EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM %1 WHERE ID_PIECE = ?").arg(t), {id}), 1) << table;
        // A statement that adds 1 itself still ends one above.
        Ecrire(QStringLiteral("UPDATE %1 SET VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ?").arg(t), {id});
        EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM %1 WHERE ID_PIECE = ?").arg(t), {id}), 2) << table;
    }
    // The rule is not limited to documents: a settings table raises its version in the same way.
    Ecrire(QStringLiteral("INSERT INTO ABATTEMENTS_PEINTURE (HEURES_MIN, TAUX) VALUES (5, 10)"));
    Ecrire(QStringLiteral("UPDATE ABATTEMENTS_PEINTURE SET TAUX = 12"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM ABATTEMENTS_PEINTURE")), 1);
}

TEST_F(SchemaPieces, PreferenceLueEnSql)
{
    // RDB$DATABASE is the one-row system table Firebird uses to evaluate an expression. COALESCE
    // makes the NULL of an unknown key visible as text, which sets it apart from an empty value.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COALESCE(FN_PREF('X'), '<null>') FROM RDB$DATABASE")), QStringLiteral("<null>"));
    Ecrire(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('PEINTURE.INGREDIENTS', '  NON ')"));
    // The key is found despite its leading blank and lower case, and the stored value '  NON '
    // comes back trimmed as 'NON'.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT FN_PREF(' peinture.ingredients') FROM RDB$DATABASE")), QStringLiteral("NON"));
}
