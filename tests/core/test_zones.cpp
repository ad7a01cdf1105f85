/*
 * Exercises user-defined extra fields, each made of a row in ZONES_SUPPLEMENTAIRES and a real ZS_
 * column on the target table. Tests create, change or delete through TxZones, then check both
 * halves: the column through Firebird's catalogue, the definition through TxZones::Lire or the
 * lists. Rows written straight into the definition table are followed by TxZones::Invalider, so
 * that the lists are read afresh. Refusals are mostly compared by their exact French sentence, so
 * rewording a message means changing it here too. The last group works on values alone and uses no
 * database fixture.
 */
#include "core/Zones.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QFile>

using namespace zov;

namespace {

// Builds the definition in memory and writes nothing. TxZones::Nouvelle throws on an unknown
// placement, so that refusal comes from here. The name is kept exactly as given, spaces and case
// included, which lets the tests see what TxZones makes of it.
TxZone Definir(const QString& emplacement, const QString& nom, const QString& type = QStringLiteral("TEXTE"), int longueur = 60,
               int decimales = 0)
{
    TxZone z = TxZones::Nouvelle(emplacement);
    z.Nom = nom;
    z.Libelle = QStringLiteral("Zone ") + nom.trimmed();
    z.TypeZone = type;
    z.Longueur = longueur;
    z.Decimales = decimales;
    return z;
}

// Returns the definition as TxZones::Creer left it, with its identifier, column name and any
// length or decimals brought back within bounds.
TxZone Creer(const QString& emplacement, const QString& nom, const QString& type = QStringLiteral("TEXTE"), int longueur = 60,
             int decimales = 0)
{
    TxZone z = Definir(emplacement, nom, type, longueur, decimales);
    TxZones::Creer(z);
    return z;
}

// The column as the catalogue describes it.
struct Colonne {
    // Stays false when the catalogue has no such column; the other fields then keep their zero or
    // empty defaults.
    bool Existe = false;
    int Type = 0;
    int Caracteres = 0;
    int Echelle = 0;
    QString Jeu;
    QString Collation;
};

Colonne Decrire(const QString& table, const QString& colonne)
{
    Colonne c;
    Connexion().DansTransaction([&] {
        // A collation number is unique only within its character set, hence the join on both.
        // COALESCE prefers the collation set on the column itself to that of its underlying field.
        // The outer joins keep numbers, dates and booleans, which have no character set.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_SCALE, TRIM(CS.RDB$CHARACTER_SET_NAME), TRIM(CO.RDB$COLLATION_NAME) "
            "  FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "  LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "  LEFT JOIN RDB$COLLATIONS CO ON CO.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "       AND CO.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID) "
            " WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"));
        q->LierPositions({table, colonne});
        // Leaves the lambda only: the transaction still ends normally and the caller gets Existe =
        // false.
        if (!q->Ouvrir())
            return;
        c.Existe = true;
        c.Type = q->Champ(0).Entier();
        c.Caracteres = q->Champ(1).Entier();
        c.Echelle = q->Champ(2).Entier();
        c.Jeu = q->Champ(3).Texte();
        c.Collation = q->Champ(4).Texte();
    });
    return c;
}

// STARTING WITH is used because LIKE would read the underscore of ZS_ as a wildcard. The fallback
// of -1 cannot be mistaken for a table without extra columns.
int NbColonnesZs(const QString& table)
{
    int n = 0;
    Connexion().DansTransaction([&] {
        n = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? "
                                                      "AND RDB$FIELD_NAME STARTING WITH 'ZS_'"),
                                       {table}, -1);
    });
    return n;
}

void Executer(const QString& sql, const QVariantList& p = {})
{
    Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
}

// The text in brackets stands for the absence of any refusal, so an action that wrongly succeeds
// shows up as a plain text mismatch.
QString MessageDe(const std::function<void()>& f) { return zov::test::Refus(f, QStringLiteral("(aucune erreur)")); }

// The error log of the test, as written so far.
QString JournalZones()
{
    // An absent log reads as empty. Tests that look for a message delete the file first, so that
    // an earlier failure cannot satisfy them.
    QFile f(CheminJournalErreurs());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Definition rows written straight into the table, as another program or a
// hand edit would leave them.
int32_t LigneDefinition(const QString& emplacement, const QString& table, const QString& nom, const QString& colonne, int ordre = 0)
{
    int32_t id = 0;
    // Bypasses the checks of TxZones and adds no column, so a row can hold values that
    // TxZones::Creer would refuse.
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireEntier(QStringLiteral("INSERT INTO ZONES_SUPPLEMENTAIRES (EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, LIBELLE, ORDRE) "
                                                       "VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_ZONE"),
                                        {emplacement, table, nom, colonne, nom, ordre}, 0);
    });
    // The insert did not go through TxZones, so its lists have to be told that they are out of
    // date.
    TxZones::Invalider();
    return id;
}

class Zones : public zov::test::TestBase {};

TEST_P(Zones, UnTexteDevientUneColonneUtf8InsensibleALaCasse)
{
    const int32_t generation = GenerationZones();
    // Lower case and surrounding spaces are deliberate: placement, name and type must all come
    // back trimmed and in capitals, and the column name is built from the cleaned name.
    TxZone z = Definir(QStringLiteral("client"), QStringLiteral(" couleur "), QStringLiteral(" texte "));
    const int32_t id = TxZones::Creer(z);
    EXPECT_GT(id, 0);
    EXPECT_EQ(z.Id, id);
    EXPECT_EQ(z.Emplacement, u"CLIENT");
    EXPECT_EQ(z.TableCible, u"TIERS");
    EXPECT_EQ(z.Nom, u"COULEUR");
    EXPECT_EQ(z.Colonne, u"ZS_COULEUR");
    EXPECT_EQ(z.TypeZone, u"TEXTE");
    EXPECT_EQ(z.VersionLigne, 0);
    EXPECT_FALSE(z.CreeLe.EstVide());
    const Colonne c = Decrire(QStringLiteral("TIERS"), QStringLiteral("ZS_COULEUR"));
    ASSERT_TRUE(c.Existe);
    EXPECT_EQ(c.Type, 37); // VARCHAR
    EXPECT_EQ(c.Caracteres, 60);
    EXPECT_EQ(c.Jeu, u"UTF8");
    EXPECT_EQ(c.Collation, u"UNICODE_CI_AI");
    // Only a change of the generation counts, not by how much. Refused changes must leave it
    // alone, as UneStructureEnCoursAilleursFaitAttendre checks.
    EXPECT_NE(GenerationZones(), generation);
    ASSERT_EQ(TxZones::Toutes().size(), 1);
    EXPECT_EQ(TxZones::Toutes()[0].Colonne, u"ZS_COULEUR");
}

TEST_P(Zones, ChaqueGenreADomaineEtBornes)
{
    // Each row gives what is asked for, then what the catalogue must show. Length matters for
    // TEXTE alone: CHOIX asks for 10 and still gets 120. Echelle is the negated number of
    // decimals, so 9 decimals are cut to 6 and read back as -6.
    const struct {
        const char* Nom;
        const char* Type;
        int Longueur;
        int Decimales;
        int TypeSql;
        int Caracteres;
        int Echelle;
    } cas[] = {
        {"COURT", "TEXTE", 0, 0, 37, 1, 0},      // length kept within 1..255
        {"LONG", "TEXTE", 300, 0, 37, 255, 0},
        {"QTE", "NOMBRE", 60, 9, 16, 0, -6},     // at most 6 decimals, NUMERIC(18,6)
        {"LE", "DATE", 60, 0, 12, 0, 0},
        {"OK", "OUI_NON", 60, 0, 23, 0, 0},
        {"TEINTE", "CHOIX", 10, 0, 37, 120, 0},
    };
    for (const auto& k : cas) {
        TxZone z = Creer(QStringLiteral("DEPOT"), QString::fromLatin1(k.Nom), QString::fromLatin1(k.Type), k.Longueur, k.Decimales);
        const Colonne c = Decrire(QStringLiteral("DEPOTS"), QStringLiteral("ZS_") + QString::fromLatin1(k.Nom));
        EXPECT_EQ(c.Type, k.TypeSql) << k.Nom;
        EXPECT_EQ(c.Caracteres, k.Caracteres) << k.Nom;
        EXPECT_EQ(c.Echelle, k.Echelle) << k.Nom;
        if (QLatin1String(k.Type) == QLatin1String("TEXTE")) {
            // The bounded value must also be written back to the definition, or it would disagree
            // with its column: 0 becomes 1 and 300 becomes 255.
            EXPECT_EQ(z.Longueur, k.Caracteres) << k.Nom;
        }
        if (QLatin1String(k.Type) == QLatin1String("NOMBRE")) {
            EXPECT_EQ(z.Decimales, 6);
        }
    }
}

TEST_P(Zones, LesNomsRefusesNeTouchentPasLaTable)
{
    // The message names the first character at fault: in "a;DROP TABLE TIERS" it is the semicolon,
    // although spaces follow. Only an unaccented letter may come first, which rules out "éclat". A
    // name of blanks is trimmed to nothing and so fails on its length.
    const struct {
        QString Nom;
        const char* Message;
    } cas[] = {
        {QStringLiteral("1abc"), "Commence par une lettre"},
        {QStringLiteral("_abc"), "Commence par une lettre"},
        {QStringLiteral("éclat"), "Commence par une lettre"},
        {QStringLiteral("a b"), "Pas d'espace : un tiret bas à la place"},
        {QStringLiteral("a'b"), "« ' » n'est pas permis ici"},
        {QStringLiteral("a;DROP TABLE TIERS"), "« ; » n'est pas permis ici"},
        {QStringLiteral("a\"b"), "« \" » n'est pas permis ici"},
        {QStringLiteral("a-b"), "« - » n'est pas permis ici"},
        {QString(21, u'A'), "De 1 à 20 caractères"},
        {QString(40, u'A'), "De 1 à 20 caractères"},
        {QStringLiteral("   "), "De 1 à 20 caractères"},
    };
    // Compared again after the loop: an unchanged count shows that each refusal came without
    // leaving a column behind.
    const int avant = NbColonnesZs(QStringLiteral("TIERS"));
    for (const auto& c : cas) {
        QString message;
        EXPECT_FALSE(TxZones::NomValide(c.Nom, message)) << c.Nom.toStdString();
        EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.Nom.toStdString();
        TxZone z = Definir(QStringLiteral("CLIENT"), c.Nom);
        // Creation must apply the same rules as NomValide and give the same sentence, even when
        // the caller did not check the name beforehand.
        EXPECT_EQ(MessageDe([&] { TxZones::Creer(z); }), QString::fromUtf8(c.Message));
    }
    EXPECT_EQ(NbColonnesZs(QStringLiteral("TIERS")), avant);
    QString message;
    // Twenty characters is the inclusive limit. In the next case the spaces are trimmed before the
    // check, and digits and underscores are accepted after the first letter.
    EXPECT_TRUE(TxZones::NomValide(QString(20, u'A'), message));
    EXPECT_TRUE(TxZones::NomValide(QStringLiteral(" code_2 "), message));
    EXPECT_TRUE(message.isEmpty());
}

TEST_P(Zones, LesTiersPartagentNomsEtColonnes)
{
    // CLIENT and FOURNISSEUR both store their fields in TIERS, so "x", once in capitals, collides
    // with X despite the different placement.
    Creer(QStringLiteral("CLIENT"), QStringLiteral("X"));
    EXPECT_EQ(MessageDe([] { Creer(QStringLiteral("FOURNISSEUR"), QStringLiteral("x")); }), u"Une zone « X » existe déjà sur cette table.");
    // A column of that name that no definition describes.
    TxZones::Ddl(QStringLiteral("ALTER TABLE TIERS ADD ZS_Y INTEGER"));
    EXPECT_EQ(MessageDe([] { Creer(QStringLiteral("CLIENT"), QStringLiteral("Y")); }),
              u"La colonne ZS_Y existe déjà dans la table TIERS : choisissez un autre nom.");
    EXPECT_EQ(MessageDe([] { Creer(QStringLiteral("PIECE"), QStringLiteral("Z")); }), u"Emplacement de zone inconnu : « PIECE ».");
}

TEST_P(Zones, CinquanteZonesParEmplacementEnComptantLesPartagees)
{
    // Thirty rows go to CLIENT and twenty to the shared placement. They are inserted directly,
    // without columns, because only the definitions are counted here. ORDRE runs backwards from 50
    // for Z0 to 1 for Z49.
    Connexion().DansTransaction([] {
        for (int i = 0; i < 50; ++i) {
            const QString emp = i < 30 ? QStringLiteral("CLIENT") : QStringLiteral("CLIENT_FOURNISSEUR");
            const QString nom = QStringLiteral("Z%1").arg(i);
            Connexion().Executer(QStringLiteral("INSERT INTO ZONES_SUPPLEMENTAIRES (EMPLACEMENT, TABLE_CIBLE, NOM, COLONNE, ORDRE) "
                                                "VALUES (?, 'TIERS', ?, ?, ?)"),
                                 {emp, nom, QStringLiteral("ZS_") + nom, 50 - i});
        }
    });
    TxZones::Invalider();
    // Shared fields count on both sides: CLIENT has 30 + 20 = 50 and FOURNISSEUR 0 + 20 = 20. The
    // shared placement also counts 50, since one more shared field would be a fifty-first for
    // CLIENT.
    EXPECT_EQ(TxZones::NombrePour(QStringLiteral("CLIENT")), 50);
    EXPECT_EQ(TxZones::NombrePour(QStringLiteral("FOURNISSEUR")), 20);
    EXPECT_EQ(TxZones::NombrePour(QStringLiteral("client_fournisseur")), 50);
    for (const char* emp : {"CLIENT", "CLIENT_FOURNISSEUR"})
        EXPECT_EQ(MessageDe([&] { Creer(QString::fromLatin1(emp), QStringLiteral("DE_TROP")); }), u"La limite est de 50 zones par emplacement.")
            << emp;
    // A refusal for the limit must not leave a column behind.
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("TIERS"), QStringLiteral("ZS_DE_TROP")));
    // FOURNISSEUR holds 20 of its 50, so it still accepts a field while CLIENT is full; this makes
    // the 21 expected below.
    EXPECT_NO_THROW(Creer(QStringLiteral("FOURNISSEUR"), QStringLiteral("ENCORE")));

    // The placement's own fields and the shared ones, by ORDRE then NOM.
    const QVector<TxZone> clients = TxZones::PourEmplacement(QStringLiteral(" client "));
    ASSERT_EQ(clients.size(), 50);
    // Z49 has ORDRE 50 - 49 = 1 and Z0 has 50, so the list is the reverse of the insertion order.
    EXPECT_EQ(clients.first().Nom, u"Z49");
    EXPECT_EQ(clients.last().Nom, u"Z0");
    // Unlike NombrePour, which gave 50, the list for the shared placement holds its own 20 rows
    // only.
    EXPECT_EQ(TxZones::PourEmplacement(QStringLiteral("CLIENT_FOURNISSEUR")).size(), 20);
    EXPECT_EQ(TxZones::PourEmplacement(QStringLiteral("FOURNISSEUR")).size(), 21);
    EXPECT_TRUE(TxZones::PourEmplacement(QString()).isEmpty());
}

TEST_P(Zones, LesChampsDEnTeteSuiventLesGenresDeDocuments)
{
    TxZone z = Definir(QStringLiteral("PIECE_VENTE"), QStringLiteral("CHANTIER"));
    // The kinds are separated by commas; spaces and case must not matter, either here or in the
    // kind asked for.
    z.TypesPieces = QStringLiteral(" faccli , DEVCLI");
    TxZones::Creer(z);
    const struct {
        const char* Genre;
        // Kinds match whole, so "FAC" does not select FACCLI. An empty kind means no filter, and
        // the field applies.
        bool Applique;
    } cas[] = {{"FACCLI", true}, {"devcli", true}, {" DEVCLI ", true}, {"AVOCLI", false}, {"FAC", false}, {"", true}};
    for (const auto& c : cas) {
        EXPECT_EQ(z.SAppliqueA(QString::fromLatin1(c.Genre)), c.Applique) << c.Genre;
        EXPECT_EQ(TxZones::PourEmplacement(QStringLiteral("PIECE_VENTE"), QString::fromLatin1(c.Genre)).size(), c.Applique ? 1 : 0) << c.Genre;
    }
    // One matching kind in the list is enough, and the field is returned once. An empty list
    // filters nothing, like an empty kind.
    EXPECT_EQ(TxZones::PourEmplacementTypes(QStringLiteral("PIECE_VENTE"), {QStringLiteral("AVOCLI"), QStringLiteral("FACCLI")}).size(), 1);
    EXPECT_TRUE(TxZones::PourEmplacementTypes(QStringLiteral("PIECE_VENTE"), {QStringLiteral("AVOCLI")}).isEmpty());
    EXPECT_EQ(TxZones::PourEmplacementTypes(QStringLiteral("PIECE_VENTE"), {}).size(), 1);
    // A definition that names no kinds applies to whichever one is asked for.
    TxZone tous;
    EXPECT_TRUE(tous.SAppliqueA(QStringLiteral("AVOCLI")));
}

TEST_P(Zones, AllongerGardeLaCollationEtLesValeurs)
{
    TxZone z = Creer(QStringLiteral("PIECE_STOCK"), QStringLiteral("NOTE"));
    Executer(QStringLiteral("INSERT INTO PIECES_STOCK (ZS_NOTE) VALUES ('Élan')"));
    z.Longueur = 100;
    TxZones::Modifier(z);
    EXPECT_EQ(z.Longueur, 100);
    // Modifier raises the row version from 0 to 1 and writes it back into z, so the same object
    // can be saved again without reading it anew.
    EXPECT_EQ(z.VersionLigne, 1);
    const Colonne c = Decrire(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE"));
    EXPECT_EQ(c.Caracteres, 100);
    EXPECT_EQ(c.Collation, u"UNICODE_CI_AI");
    // "elan" finds "Élan" only if the longer column still ignores case and accents, and only if
    // the value survived.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE ZS_NOTE = 'elan'"), {}, 0), 1);
}

TEST_P(Zones, RaccourcirSeulementSansValeurPlusLongue)
{
    TxZone z = Creer(QStringLiteral("PIECE_STOCK"), QStringLiteral("NOTE"));
    // Three values of 50 characters exceed the new length of 40 and "Été" does not, which gives
    // the 3 in the expected message.
    Connexion().DansTransaction([] {
        for (int i = 0; i < 3; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_STOCK (ZS_NOTE) VALUES (?)"), {QString(50, QChar(u'a' + i))});
        Connexion().Executer(QStringLiteral("INSERT INTO PIECES_STOCK (ZS_NOTE) VALUES ('Été')"));
    });
    z.Longueur = 40;
    // The refused attempt works on a copy, so z stays as it was for the second attempt further
    // down.
    TxZone refusee = z;
    EXPECT_EQ(MessageDe([&] { TxZones::Modifier(refusee); }),
              u"3 enregistrements portent une valeur plus longue que 40 caractères : la zone ne peut pas être raccourcie.");
    // After the refusal, column and definition must still agree on 60: a change to one without the
    // other would leave them out of step.
    EXPECT_EQ(Decrire(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE")).Caracteres, 60);
    EXPECT_EQ(TxZones::Lire(z.Id).Longueur, 60);

    // Without longer values the column is rebuilt through its copy.
    Executer(QStringLiteral("UPDATE PIECES_STOCK SET ZS_NOTE = LEFT(ZS_NOTE, 30)"));
    // Read after the UPDATE that cuts the values, so that only what Modifier itself does to the
    // rows could alter the sum.
    const int versions = Connexion().ScalaireEntier(QStringLiteral("SELECT SUM(VERSION_LIGNE) FROM PIECES_STOCK"), {}, -1);
    TxZones::Modifier(z);
    EXPECT_EQ(z.Longueur, 40);
    const Colonne c = Decrire(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE"));
    EXPECT_EQ(c.Caracteres, 40);
    EXPECT_EQ(c.Collation, u"UNICODE_CI_AI");
    // ZS_NOTE_T is the working column that holds the values during the rebuild. It must be gone
    // afterwards.
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE_T")));
    Connexion().DansTransaction([&] {
        // Checks that whole values came back through the copy. The next query searches for "ETE"
        // to show that the rebuilt column still ignores case and accents.
        EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE ZS_NOTE = ?"), {QString(30, u'b')}, 0), 1);
        EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_STOCK WHERE ZS_NOTE = 'ETE'"), {}, 0), 1);
        // The copies left the rows' versions as they were.
        EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT SUM(VERSION_LIGNE) FROM PIECES_STOCK"), {}, -1), versions);
    });
}

TEST_P(Zones, UnRaccourciEmpecheAilleursLaisseLaColonneIntacte)
{
    TxZone z = Creer(QStringLiteral("PIECE_STOCK"), QStringLiteral("NOTE"));
    Executer(QStringLiteral("INSERT INTO PIECES_STOCK (ZS_NOTE) VALUES ('gardée')"));
    // Another workstation is changing a row and has not committed.
    auto b = AutrePoste();
    // Setting a column to its own value changes nothing visible, but it leaves an uncommitted row
    // version, which is enough to get in the way of the rebuild.
    b->Executer(QStringLiteral("UPDATE PIECES_STOCK SET VERSION_LIGNE = VERSION_LIGNE"));
    z.Longueur = 40;
    const QString m = MessageDe([&] { TxZones::Modifier(z); });
    // Only the start of the sentence is checked; what follows the colon is left open here.
    EXPECT_TRUE(m.startsWith(u"Les autres postes doivent fermer le dossier : ")) << m.toStdString();
    // Closing the other connection ends its pending transaction, without which the second attempt
    // at the end would be refused as well.
    b->Fermer();
    EXPECT_EQ(Decrire(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE")).Caracteres, 60);
    // The attempt must clean up after itself: no working column left, the old one still at 60
    // characters and its value readable.
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE_T")));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT ZS_NOTE FROM PIECES_STOCK"), {}, QString()), u"gardée");
    EXPECT_EQ(TxZones::Lire(z.Id).Longueur, 60);
    // Once alone, it goes through.
    TxZones::Modifier(z);
    EXPECT_EQ(Decrire(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_NOTE")).Caracteres, 40);
}

TEST_P(Zones, UneDefinitionChangeeAilleursEstRefusee)
{
    TxZone z = Creer(QStringLiteral("ARTICLE"), QStringLiteral("MARQUE"));
    // Both objects hold the same row version. Saving this one raises the stored version, so z
    // becomes out of date and its own save has to be refused.
    TxZone ailleurs = TxZones::Lire(z.Id);
    ailleurs.Libelle = QStringLiteral("Marque d'origine");
    TxZones::Modifier(ailleurs);
    z.Libelle = QStringLiteral("Perdu");
    // The length changes along with the label so that the test also covers the column: a stale
    // save must be refused without altering the table, which stays at 60.
    z.Longueur = 80;
    EXPECT_EQ(MessageDe([&] { TxZones::Modifier(z); }),
              u"Cette zone a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant d'enregistrer.");
    EXPECT_EQ(TxZones::Lire(z.Id).Libelle, u"Marque d'origine");
    EXPECT_EQ(Decrire(QStringLiteral("ARTICLES"), QStringLiteral("ZS_MARQUE")).Caracteres, 60);

    TxZone genre = TxZones::Lire(z.Id);
    // A change of type is never taken as an ordinary edit, since the values would be lost; the
    // caller has to ask for it through ChangerType.
    genre.TypeZone = QStringLiteral("NOMBRE");
    EXPECT_EQ(MessageDe([&] { TxZones::Modifier(genre); }), u"Changer le type d'une zone passe par ChangerType : les valeurs sont perdues.");

    // Name, placement and column never change.
    TxZone nom = TxZones::Lire(z.Id);
    // These edits are discarded, not refused: the save succeeds and the object comes back with the
    // stored name, column and table. The SQL text placed in Colonne therefore has no effect.
    nom.Nom = QStringLiteral("AUTRE");
    nom.Colonne = QStringLiteral("ZS_AUTRE; DROP TABLE TIERS");
    nom.TableCible = QStringLiteral("VERROUS");
    TxZones::Modifier(nom);
    EXPECT_EQ(nom.Nom, u"MARQUE");
    EXPECT_EQ(nom.Colonne, u"ZS_MARQUE");
    EXPECT_EQ(nom.TableCible, u"ARTICLES");
}

TEST_P(Zones, DecimalesQueFirebirdNeChangePas)
{
    TxZone z = Creer(QStringLiteral("PIECE_STOCK"), QStringLiteral("POIDS"), QStringLiteral("NOMBRE"), 0, 2);
    // The column is NUMERIC(18,2), with room for 16 digits before the point. A third decimal would
    // leave 15, and Firebird does not alter a column in place when existing values might no longer
    // fit.
    z.Decimales = 3;
    QFile::remove(CheminJournalErreurs());
    const QString m = MessageDe([&] { TxZones::Modifier(z); });
    // The French sentence alone; the engine's own words go to the log.
    EXPECT_EQ(m, u"Firebird refuse de changer les décimales de cette zone en place : changez son type (les valeurs sont "
                 u"perdues) ou créez une autre zone.");
    EXPECT_TRUE(JournalZones().contains(QStringLiteral("EBase : "))) << JournalZones().toStdString();
    EXPECT_EQ(TxZones::Lire(z.Id).Decimales, 2);
    // Starts again from the stored row, because z still carries the refused 3. Going down to one
    // decimal leaves 17 digits before the point, so Firebird accepts it.
    z = TxZones::Lire(z.Id);
    z.Decimales = 1;
    TxZones::Modifier(z);
    EXPECT_EQ(Decrire(QStringLiteral("PIECES_STOCK"), QStringLiteral("ZS_POIDS")).Echelle, -1);
}

TEST_P(Zones, UneListeDeChoixFautiveNAjouteRien)
{
    TxZone z = Definir(QStringLiteral("ARTICLE"), QStringLiteral("TEINTE"), QStringLiteral("CHOIX"));
    // Mixed line endings, a blank line, spaces and a repeated value in another case. ListeChoix
    // trims and skips blanks but keeps the duplicate; it is TxZones::Creer that refuses it,
    // ignoring case.
    z.Choix = QStringLiteral("Rouge\r\n\r\n  Vert \nrouge\n");
    EXPECT_EQ(z.ListeChoix(), (QStringList{QStringLiteral("Rouge"), QStringLiteral("Vert"), QStringLiteral("rouge")}));
    EXPECT_EQ(MessageDe([&] { TxZones::Creer(z); }), u"La valeur « rouge » est en double dans la liste.");
    // One character over the limit of 120, which is also the fixed width of a CHOIX column.
    z.Choix = QStringLiteral("Rouge\n") + QString(121, u'v');
    EXPECT_EQ(MessageDe([&] { TxZones::Creer(z); }), QStringLiteral("La valeur « %1 » dépasse 120 caractères.").arg(QString(121, u'v')));
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("ARTICLES"), QStringLiteral("ZS_TEINTE")));
    z.Choix = QStringLiteral("Rouge\n\nVert");
    TxZones::Creer(z);
    // The text is stored as typed, blank line included; it is cleaned only when split into a list.
    EXPECT_EQ(TxZones::Lire(z.Id).Choix, u"Rouge\n\nVert");
}

TEST_P(Zones, UnEchecDEcritureRetireLaColonne)
{
    TxZone z = Definir(QStringLiteral("DEPOT"), QStringLiteral("LONG_LIBELLE"));
    z.Libelle = QString(101, u'L'); // LIBELLE holds 100
    // The failure must leave neither half behind: a column without its definition would block the
    // name for later attempts, as the ZS_Y case above shows.
    EXPECT_ANY_THROW(TxZones::Creer(z));
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("DEPOTS"), QStringLiteral("ZS_LONG_LIBELLE")));
    EXPECT_TRUE(TxZones::Toutes().isEmpty());
}

TEST_P(Zones, SupprimerRetireColonneEtDefinition)
{
    TxZone a = Creer(QStringLiteral("DEPOT"), QStringLiteral("A"));
    TxZone b = Creer(QStringLiteral("DEPOT"), QStringLiteral("B"));
    TxZones::Supprimer(a.Id);
    EXPECT_FALSE(TxZones::ColonneExiste(QStringLiteral("DEPOTS"), QStringLiteral("ZS_A")));
    EXPECT_EQ(MessageDe([&] { TxZones::Lire(a.Id); }), u"Cette zone supplémentaire n'existe plus.");
    // A column already gone is no error.
    TxZones::Ddl(QStringLiteral("ALTER TABLE DEPOTS DROP ZS_B"));
    // Its definition must still go; otherwise a field whose column was dropped by hand could never
    // be removed.
    EXPECT_NO_THROW(TxZones::Supprimer(b.Id));
    EXPECT_TRUE(TxZones::Toutes().isEmpty());
}

TEST_P(Zones, DesDefinitionsRetoucheesALaMainSontIgnorees)
{
    // The rows cover SQL text in the column name, a table that no placement uses, an unknown
    // placement, a space in the name, lower case, and a column without the ZS_ prefix.
    const struct {
        const char* Emplacement;
        const char* Table;
        const char* Nom;
        const char* Colonne;
        const char* Message;
    } cas[] = {
        {"CLIENT", "TIERS", "X", "ZS_X; DROP TABLE VERROUS", "« ZS_X; DROP TABLE VERROUS » n'est pas permis ici"},
        {"CLIENT", "VERROUS", "ECRAN", "ZS_ECRAN", "Emplacement de zone inconnu : « VERROUS »."},
        {"AILLEURS", "TIERS", "Y", "ZS_Y", "Emplacement de zone inconnu : « AILLEURS »."},
        {"CLIENT", "TIERS", "A B", "ZS_A B", "Pas d'espace : un tiret bas à la place"},
        {"CLIENT", "TIERS", "w", "ZS_w", "« w » n'est pas permis ici"},
        {"CLIENT", "TIERS", "ECRAN", "ECRAN", "« ECRAN » n'est pas permis ici"},
    };
    // Counted before and after the loop, to show that no planted row led to a change in the
    // structure of VERROUS.
    const int colonnesVerrous = Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VERROUS'"), {}, -1);
    for (const auto& c : cas) {
        const int32_t id = LigneDefinition(QString::fromLatin1(c.Emplacement), QString::fromLatin1(c.Table), QString::fromLatin1(c.Nom),
                                           QString::fromLatin1(c.Colonne));
        // Reading skips a bad row without raising anything, so one damaged definition does not
        // stop the lists from loading.
        EXPECT_TRUE(TxZones::Toutes().isEmpty()) << c.Colonne;
        EXPECT_TRUE(TxZones::PourEmplacement(QStringLiteral("CLIENT")).isEmpty()) << c.Colonne;
        // With no valid field left, the query must come back exactly as given, with nothing from
        // the bad row in it.
        EXPECT_TRUE(TxZones::SqlAvecZones(QStringLiteral("CLIENT"), QStringLiteral("SELECT ID_TIERS FROM TIERS"), {}, true)
                        == u"SELECT ID_TIERS FROM TIERS");
        // Unlike reading, deleting and changing do raise an error: column and table names come
        // from the stored row and would end up in an ALTER TABLE, so they are checked first.
        EXPECT_EQ(MessageDe([&] { TxZones::Supprimer(id); }), QString::fromUtf8(c.Message)) << c.Colonne;
        TxZone z;
        // Only the identifier is set, so the message can come only from what the stored row
        // contains.
        z.Id = id;
        EXPECT_EQ(MessageDe([&] { TxZones::Modifier(z); }), QString::fromUtf8(c.Message)) << c.Colonne;
        // The row is deleted directly because TxZones::Supprimer has just refused it. Without
        // this, it would still be there for the next case.
        Executer(QStringLiteral("DELETE FROM ZONES_SUPPLEMENTAIRES"));
        TxZones::Invalider();
    }
    Connexion().DansTransaction([&] {
        EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'VERROUS'"), {}, -1),
                  colonnesVerrous);
    });
}

TEST_P(Zones, SansLaTableDesDefinitions)
{
    // Without the table, reading behaves as if no field were defined, and only an attempt to
    // create one raises an error.
    Executer(QStringLiteral("DROP TABLE ZONES_SUPPLEMENTAIRES"));
    EXPECT_FALSE(TxZones::Disponible());
    EXPECT_TRUE(TxZones::Toutes().isEmpty());
    EXPECT_TRUE(TxZones::PourEmplacement(QStringLiteral("CLIENT")).isEmpty());
    EXPECT_EQ(MessageDe([] { Creer(QStringLiteral("CLIENT"), QStringLiteral("X")); }),
              u"Ce dossier n'a pas la table des zones supplémentaires : mettez-le à jour.");
    EXPECT_TRUE(TxZones::ValeursDeLArticle(1, QStringLiteral("PIECE_VENTE_LIGNE")).isEmpty());
    // A connection that was never opened must answer false instead of throwing.
    TxConnexion fermee;
    EXPECT_FALSE(TxZones::Disponible(&fermee));
}

TEST_P(Zones, UneStructureEnCoursAilleursFaitAttendre)
{
    TxZone z = Creer(QStringLiteral("PIECE_STOCK"), QStringLiteral("NOTE"));
    const int32_t generation = GenerationZones();
    // Loads the list before the refused change, so that the length read at the end shows whether
    // the failure disturbed it.
    ASSERT_EQ(TxZones::Toutes().size(), 1);
    // Another workstation changes the same column and has not committed.
    auto b = AutrePoste();
    // The uncommitted ALTER holds the structure of the table, so the change made through TxZones
    // cannot go through until this connection closes.
    b->Executer(QStringLiteral("ALTER TABLE PIECES_STOCK ALTER ZS_NOTE TYPE VARCHAR(200)"));
    z.Longueur = 100;
    QFile::remove(CheminJournalErreurs());
    const QString m = MessageDe([&] { TxZones::Modifier(z); });
    EXPECT_EQ(m, u"Les autres postes doivent fermer le dossier : la structure d'une table ne change pas tant qu'elle est "
                 u"utilisée ailleurs.");
    // The database's own message goes to the log.
    EXPECT_TRUE(JournalZones().contains(QStringLiteral("EBase : "))) << JournalZones().toStdString();
    // A failed change must not announce a new generation: nothing that depends on the definitions
    // has changed.
    EXPECT_EQ(GenerationZones(), generation);
    EXPECT_EQ(TxZones::Toutes()[0].Longueur, 60);
    b->Fermer();
}

TEST_P(Zones, SeulSurLeDossier)
{
    // Starts at -1 so that the 0 expected below has to be written by the call.
    int32_t n = -1;
    EXPECT_TRUE(TxZones::SeulSurLeDossier(n, true));
    EXPECT_EQ(n, 0);
    // This second connection is opened from the test program itself. It counts as another user
    // when the last argument is true and is ignored when it is false.
    auto b = AutrePoste();
    EXPECT_FALSE(TxZones::SeulSurLeDossier(n, true));
    EXPECT_EQ(n, 1);
    // This program's own connections count only when asked.
    EXPECT_TRUE(TxZones::SeulSurLeDossier(n, false));
    EXPECT_EQ(n, 0);
}

ZOV_INSTANCIER_MODES(Zones);

// Here the other workstation is a separate process, so its connection counts even when the
// program's own are left out.
class ZonesAutreProcessus : public zov::test::TestBase {};

TEST_P(ZonesAutreProcessus, UnAutrePosteEmpecheLaStructure)
{
    TxZone z = Creer(QStringLiteral("CLIENT"), QStringLiteral("NOTE"));
    zov::test::PosteDeTest autre(FBase->Chemin());
    ASSERT_TRUE(autre.Demarre());
    const int n = autre.Ouvrir();
    int32_t nb = -1;
    EXPECT_FALSE(TxZones::SeulSurLeDossier(nb, false));
    EXPECT_EQ(nb, 1);
    // The answer must arrive before Modifier runs, so that the other side's ALTER is already in
    // place and still pending.
    ASSERT_EQ(autre.Garder(n, QStringLiteral("ALTER TABLE TIERS ALTER ZS_NOTE TYPE VARCHAR(90)")), u"OK 0");
    z.Longueur = 80;
    const QString m = MessageDe([&] { TxZones::Modifier(z); });
    EXPECT_EQ(m, u"Les autres postes doivent fermer le dossier : la structure d'une table ne change pas tant qu'elle est "
                 u"utilisée ailleurs.");
    EXPECT_EQ(TxZones::Lire(z.Id).Longueur, 60);
}

INSTANTIATE_TEST_SUITE_P(Serveur, ZonesAutreProcessus, ::testing::Values(zov::test::ModeBase::Serveur), zov::test::NomDuMode);

TEST(ZonesSansBase, GenresLibellesEtEmplacements)
{
    // Text width follows the length between a floor and a ceiling: 5 characters give 80, 30 give
    // 210, and 999, cut to 255, gives 260. An unknown type is treated as text, and its length of 0
    // becomes 1. A NOMBRE without decimals displays as a whole number, though its column is still
    // NUMERIC.
    const struct {
        const char* Type;
        int Longueur;
        int Decimales;
        TxTypeColonne Colonne;
        int Largeur;
        const char* Domaine;
        const char* Libelle;
    } cas[] = {
        {"TEXTE", 5, 0, tcTexte, 80, "VARCHAR(5) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI", "Texte"},
        {"TEXTE", 30, 0, tcTexte, 210, "VARCHAR(30) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI", "Texte"},
        {"TEXTE", 999, 0, tcTexte, 260, "VARCHAR(255) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI", "Texte"},
        {"NOMBRE", 0, 0, tcEntier, 90, "NUMERIC(18,0)", "Nombre"},
        {"nombre", 0, 2, tcDecimal, 90, "NUMERIC(18,2)", "Nombre"},
        {"NOMBRE", 0, 9, tcDecimal, 90, "NUMERIC(18,6)", "Nombre"},
        {"DATE", 0, 0, tcDate, 100, "DATE", "Date"},
        {"OUI_NON", 0, 0, tcBooleen, 70, "BOOLEAN", "Oui / Non"},
        {"CHOIX", 3, 0, tcTexte, 140, "VARCHAR(120) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI", "Choix dans une liste"},
        {"AUTRE", 0, 0, tcTexte, 80, "VARCHAR(1) CHARACTER SET UTF8 COLLATE UNICODE_CI_AI", "Texte"},
    };
    for (const auto& c : cas) {
        TxZone z;
        z.TypeZone = QString::fromLatin1(c.Type);
        z.Longueur = c.Longueur;
        z.Decimales = c.Decimales;
        EXPECT_EQ(z.TypeColonne(), c.Colonne) << c.Type << c.Decimales;
        EXPECT_EQ(z.LargeurColonne(), c.Largeur) << c.Type << c.Longueur;
        EXPECT_EQ(z.DomaineSql(), QString::fromLatin1(c.Domaine)) << c.Type;
        EXPECT_EQ(TxZones::LibelleType(z.TypeZone), QString::fromUtf8(c.Libelle));
    }
    // Codes are read without regard to case, and an unknown one gives the label for text left as
    // typed.
    EXPECT_EQ(TxZones::LibelleMajuscules(QStringLiteral("premiere")), u"Première lettre en majuscule");
    EXPECT_EQ(TxZones::LibelleMajuscules(QStringLiteral("TOUTES")), u"Tout en majuscules");
    EXPECT_EQ(TxZones::LibelleMajuscules(QStringLiteral("?")), u"Tel quel");

    const QVector<TxEmplacementZone> e = TxZones::Emplacements();
    // Size and positions are fixed here, so adding or moving a placement means revising these
    // indexes. Entries 7 and 8 sit on either side of a change in the Pro flag.
    ASSERT_EQ(e.size(), 12);
    EXPECT_EQ(e[2].Code, u"CLIENT_FOURNISSEUR");
    EXPECT_EQ(e[8].Table, u"PIECES_VENTE_LIGNES");
    EXPECT_EQ(e[8].Cle, u"ID_LIGNE");
    EXPECT_TRUE(e[8].Pro);
    EXPECT_FALSE(e[7].Pro);
    EXPECT_EQ(TxZones::EmplacementDe(QStringLiteral(" piece_stock ")).Table, u"PIECES_STOCK");
    EXPECT_EQ(TxZones::LibelleEmplacement(QStringLiteral("DEPOT")), u"Dépôts");
    // For an unknown code the label falls back to the code itself, while EmplacementDe and
    // Nouvelle throw. Their message quotes the input untrimmed, hence the double space in the next
    // expectation.
    EXPECT_EQ(TxZones::LibelleEmplacement(QStringLiteral("XYZ")), u"XYZ");
    EXPECT_EQ(MessageDe([] { TxZones::EmplacementDe(QStringLiteral(" xyz")); }), u"Emplacement de zone inconnu : «  xyz ».");
    EXPECT_EQ(MessageDe([] { TxZones::Nouvelle(QStringLiteral("XYZ")); }), u"Emplacement de zone inconnu : « XYZ ».");

    TxZone v;
    // Puts back the values a new definition starts from, including the absence of an identifier
    // that EstNouvelle relies on.
    v.Vider();
    EXPECT_EQ(v.TypeZone, u"TEXTE");
    EXPECT_EQ(v.Longueur, 60);
    EXPECT_EQ(v.Majuscules, u"AUCUNE");
    EXPECT_TRUE(v.EstNouvelle());
    EXPECT_EQ(TxZones::MaxParEmplacement(), 50);
}

} // namespace
