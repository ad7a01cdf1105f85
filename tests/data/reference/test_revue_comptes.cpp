/*
 * Exercises TxComptabilite on accounting codes: filling empty client and supplier accounts, a
 * catch-up that runs once per dossier, a review after the options change, and the correction of
 * accounts whose length is wrong. The tests insert rows by SQL, call the code and read back the
 * tables, the PARAMETRES rows and the audit journal. Connexion() is the shared state: options and
 * the catch-up mark are stored in the open database and affect the calls that follow. Several
 * tests check that a refusal leaves neither accounts nor options written.
 */
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/reference/Comptabilite.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// Describes one record to insert, a client unless told otherwise. A null QVariant becomes SQL
// NULL, which the completion treats as an empty account. The constructor's defaults let a test
// give just a code.
struct TxTiersDeTest {
    TxTiersDeTest(const QString& code, bool fournisseur = false, const QVariant& compte = {}, const QVariant& acompte = {},
                  const QString& nom = {})
        : Code(code), Fournisseur(fournisseur), Compte(compte), Acompte(acompte), Nom(nom)
    {
    }
    QString Code;
    bool Fournisseur;
    QVariant Compte;
    QVariant Acompte;
    QString Nom;
};

// The static Compte(int, ...) declared here hides zov::test::Compte, which runs a count. Name
// lookup stops at the member, so counts have to be written with the full name in this class and
// its tests.
class RevueComptes : public TestBaseEmbarquee {
protected:
    // The records in one transaction; their ids in the same order.
    static QVector<int> Tiers(const QVector<TxTiersDeTest>& tiers)
    {
        QVector<int> ids;
        Connexion().DansTransaction([&] {
            for (const TxTiersDeTest& t : tiers) {
                auto q = Connexion().Requete(
                    QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, ?) RETURNING ID_TIERS"));
                q->LierPositions({t.Code, t.Fournisseur ? QStringLiteral("FOURNISSEUR") : QStringLiteral("CLIENT")});
                q->Executer();
                const int id = q->Champ(0).Entier();
                // The child row is inserted even with both accounts null, so that the completion
                // has a row to update and the tests a row to read.
                Connexion().Executer(
                    t.Fournisseur ? QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, COMPTE_COMPTABLE, COMPTE_ACOMPTE) VALUES (?, ?, ?)")
                                  : QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, COMPTE_COMPTABLE, COMPTE_ACOMPTE) VALUES (?, ?, ?)"),
                    {id, t.Compte, t.Acompte});
                if (!t.Nom.isEmpty())
                    Connexion().Executer(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) "
                                                        "VALUES (?, ?, TRUE)"),
                                         {id, t.Nom});
                ids.push_back(id);
            }
        });
        return ids;
    }
    // Clients come first in the result, so ids[clients] is the first supplier. Codes are padded to
    // three digits: C000, C001, then F000.
    static QVector<TxTiersDeTest> SansCompte(int clients, int fournisseurs)
    {
        QVector<TxTiersDeTest> r;
        for (int i = 0; i < clients; ++i)
            r.push_back({QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))});
        for (int i = 0; i < fournisseurs; ++i)
            r.push_back({QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), true});
        return r;
    }
    // Column and table names cannot be bound as parameters, so they are put into the text from
    // constants of the tests; only the id is bound. A NULL account reads as "<aucune ligne>",
    // which the tests compare with for an account left empty.
    static QString Compte(int id, const char* colonne = "COMPTE_COMPTABLE", const char* table = "TIERS_CLIENT")
    {
        return Valeur(QStringLiteral("SELECT %1 FROM %2 WHERE ID_TIERS = ?").arg(QLatin1String(colonne), QLatin1String(table)),
                      {id});
    }
    static int Journal(const char* action, const char* table)
    {
        return zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = ? AND TABLE_CIBLE = ?"),
                                 {QString::fromLatin1(action), QString::fromLatin1(table)});
    }
    // Starts from a default TxOptionsComptables, not from the stored options, so what the callback
    // does not set is written with its default.
    static void Options(const std::function<void(TxOptionsComptables&)>& changer)
    {
        TxOptionsComptables o;
        changer(o);
        TxComptabilite::Ecrire(o);
    }
    // Builds a correction line by hand, including ones whose kind or column is not accepted. Ou is
    // made from the kind and column so that the refusal text can be predicted, and Coche is set
    // because unchecked lines are skipped.
    static TxCompteHorsLongueur Ligne(const char* genre, const char* colonne, const QString& cle, const QString& actuel,
                                      const QString& propose)
    {
        TxCompteHorsLongueur l;
        l.Genre = QString::fromLatin1(genre);
        l.Colonne = QString::fromLatin1(colonne);
        l.Cle = cle;
        l.Ou = QStringLiteral("Ligne %1 %2").arg(l.Genre, l.Colonne);
        l.CompteActuel = actuel;
        l.ComptePropose = propose;
        l.Coche = true;
        return l;
    }
};

// --- Completion of empty accounts

TEST_F(RevueComptes, JusquA50FichesUneLigneDeJournalParFiche)
{
    const QVector<int> ids = Tiers(SansCompte(30, 20));
    // 30 + 20 is 50 records, the largest number still journalled one by one. Each record gets a
    // single MODIF line though two of its accounts are filled.
    const TxRattrapageComptes r = TxComptabilite::CompleterComptesVides();
    EXPECT_EQ(r.Fiches, 50);
    EXPECT_EQ(r.Vides(), 0);
    // Root, code, then zeros up to eleven characters: 411 + C000 + 0000. The deposit account does
    // the same from 4191.
    EXPECT_EQ(Compte(ids[0]), QStringLiteral("411C0000000"));
    EXPECT_EQ(Compte(ids[0], "COMPTE_ACOMPTE"), QStringLiteral("4191C000000"));
    EXPECT_EQ(Compte(ids[30], "COMPTE_COMPTABLE", "TIERS_FOURNISSEUR"), QStringLiteral("401F0000000"));
    EXPECT_EQ(Journal("MODIF", "TIERS_CLIENT"), 30);
    EXPECT_EQ(Journal("MODIF", "TIERS_FOURNISSEUR"), 20);
    EXPECT_EQ(Journal("MODIF_LOT", "TIERS"), 0);
}

TEST_F(RevueComptes, AuDelaDe50UnSeulResume)
{
    // 40 + 11 = 51 goes one past the limit, so a single MODIF_LOT line replaces the 51 MODIF
    // lines.
    const QVector<int> ids = Tiers(SansCompte(40, 11));
    // Both accounts are already filled, so the completion leaves this record out of its 51 and the
    // update below is the one ordinary write.
    const int apres = Tiers({{QStringLiteral("DERNIER"), false, QStringLiteral("411DERNIER0"), QStringLiteral("4191DERNIER")}})[0];
    // The outer transaction keeps the completion and the later update together: a batch label left
    // behind in that transaction would swallow the MODIF line counted below.
    Connexion().DansTransaction([&] {
        EXPECT_EQ(TxComptabilite::CompleterComptesVides().Fiches, 51);
        // The batch label is gone once the completion is done.
        Connexion().Executer(QStringLiteral("UPDATE TIERS_CLIENT SET COMPTE_ACOMPTE = '4191X' WHERE ID_TIERS = ?"), {apres});
    });
    EXPECT_EQ(Journal("MODIF", "TIERS_CLIENT"), 1);
    EXPECT_EQ(Journal("MODIF", "TIERS_FOURNISSEUR"), 0);
    ASSERT_EQ(Journal("MODIF_LOT", "TIERS"), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF_LOT'")),
              QStringLiteral("51 lignes ecrites\nComptes vides complétés d'après les options comptables : 40 clients, "
                             "11 fournisseurs"));
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE COMPTE_COMPTABLE IS NULL")), 0);
    EXPECT_EQ(Compte(ids[50], "COMPTE_ACOMPTE", "TIERS_FOURNISSEUR"), QStringLiteral("4091F010000"));
}

// Hundreds of records after an import: each its own accounts, written by
// groups, the progress heard first while they are looked for, then after
// each statement (groups of 50, the last few one by one), so that the
// caller can say it as time passes, never after a count of records.
TEST_F(RevueComptes, DesCentainesDeFichesChacuneLaSienneEnLeDisant)
{
    const QVector<int> ids = Tiers(SansCompte(520, 3));
    QVector<std::pair<int, int>> dits;
    TxRattrapageComptes r;
    ASSERT_TRUE(TxComptabilite::RattraperComptesUneFois(r, [&](int32_t faites, int32_t nombre) { dits.push_back({faites, nombre}); }));
    EXPECT_EQ(r.Fiches, 523);
    // 523 records make ten groups of 50 and 23 single writes. The pair {0, 0} is sent before the
    // total is known, {0, 523} before the first write is reported.
    QVector<std::pair<int, int>> attendus{{0, 0}, {0, 523}};
    for (int faites = 50; faites <= 500; faites += 50)
        attendus.push_back({faites, 523});
    for (int faites = 501; faites <= 523; ++faites)
        attendus.push_back({faites, 523});
    EXPECT_EQ(dits, attendus);
    // Rows on each side of a group boundary, plus the first one past the full groups (500): an
    // offset error inside a group would give a record its neighbour's account.
    for (int i : {0, 49, 50, 99, 500, 519})
        EXPECT_EQ(Compte(ids[i]), QStringLiteral("411C%1").arg(i, 3, 10, QLatin1Char('0')).leftJustified(11, u'0')) << i;
    EXPECT_EQ(Compte(ids[519], "COMPTE_ACOMPTE"), QStringLiteral("4191C519").leftJustified(11, u'0'));
    EXPECT_EQ(Compte(ids[522], "COMPTE_COMPTABLE", "TIERS_FOURNISSEUR"), QStringLiteral("401F002").leftJustified(11, u'0'));
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE COMPTE_COMPTABLE IS NULL OR COMPTE_ACOMPTE IS NULL")),
              0);
}

// Thousands of records in one transaction: cut short by a record refused,
// none is written and the mark waits; the next login writes them all, one
// line of the journal for them all.
TEST_F(RevueComptes, DesMilliersDeFichesEnUneTransaction)
{
    Connexion().DansTransaction([] {
        // One block run by the server creates the 2100 clients, P0000 to P2099, without 4200
        // separate statements.
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N INTEGER = 0; DECLARE ID INTEGER; BEGIN WHILE (N < 2100) DO BEGIN "
            "INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('P' || LPAD(:N, 4, '0'), 'CLIENT') RETURNING ID_TIERS INTO :ID; "
            "INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (:ID); N = N + 1; END END"));
        Connexion().Executer(QStringLiteral("CREATE EXCEPTION E_ESSAI_REFUS 'refusé pour l''essai'"));
    });
    const int refuse = zov::test::Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'P2050'"));
    Connexion().DansTransaction([&] {
        // A trigger body takes no parameters, so the id is put into its text. P2050 was the 2051st
        // record inserted, near the end of the 2100 rather than the start.
        Connexion().Executer(QStringLiteral("CREATE TRIGGER TR_ESSAI_REFUS FOR TIERS_CLIENT BEFORE UPDATE AS BEGIN "
                                            "IF (NEW.ID_TIERS = %1) THEN EXCEPTION E_ESSAI_REFUS; END")
                                 .arg(refuse));
    });
    const QString vides = QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT WHERE COMPTE_COMPTABLE IS NULL");
    const int avant = zov::test::Compte(vides);
    ASSERT_GE(avant, 2100);
    TxRattrapageComptes r;
    EXPECT_ANY_THROW(TxComptabilite::RattraperComptesUneFois(r));
    EXPECT_EQ(zov::test::Compte(vides), avant);
    // No mark may remain after the failure, since a mark of the current rule makes the next call
    // return false without completing anything.
    EXPECT_FALSE(TxComptabilite::LireRattrapage(r));
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TRIGGER TR_ESSAI_REFUS")); });
    QVector<int> faites;
    ASSERT_TRUE(TxComptabilite::RattraperComptesUneFois(r, [&](int32_t f, int32_t) { faites << f; }));
    EXPECT_EQ(r.Fiches, avant);
    EXPECT_EQ(faites.last(), avant);
    EXPECT_EQ(zov::test::Compte(vides), 0);
    EXPECT_EQ(Journal("MODIF_LOT", "TIERS"), 1);
    EXPECT_TRUE(TxComptabilite::LireRattrapage(r));
}

TEST_F(RevueComptes, LeLotDeLAppelantResteLeSien)
{
    Tiers(SansCompte(51, 0));
    // A USER_TRANSACTION variable lives as long as its Firebird transaction, so label, completion
    // and check share one. With 51 records the completion would otherwise write its own summary;
    // it finds PURGE and leaves it in place.
    Connexion().DansTransaction([&] {
        TxConnexion& c = Connexion();
        c.Attachement().PoserContexte(c.Transaction(), QStringLiteral("USER_TRANSACTION"), QStringLiteral("ZOV_AUDIT_LOT"),
                                      QStringLiteral("PURGE"));
        TxComptabilite::CompleterComptesVides();
        EXPECT_EQ(c.Attachement()
                      .LireContexte(c.Transaction(), QStringLiteral("USER_TRANSACTION"), QStringLiteral("ZOV_AUDIT_LOT"))
                      .toString(),
                  QStringLiteral("PURGE"));
    });
    EXPECT_EQ(Journal("MODIF_LOT", "TIERS"), 0);
    EXPECT_EQ(Journal("MODIF", "TIERS_CLIENT"), 0);
}

TEST_F(RevueComptes, RattrapageUneFoisParDossier)
{
    // In this mode the account is the code itself, without the 411 root, padded to the imposed 8
    // characters: c-3 loses its dash, is upper-cased and becomes C3000000. With deposits per
    // record off, only the main account is built.
    Options([](TxOptionsComptables& o) {
        o.ModeTiers = QStringLiteral("AUXILIAIRE");
        o.LongueurImposee = true;
        o.Longueur = 8;
        o.AcomptesParTiers = false;
    });
    const QVector<int> ids = Tiers({{QStringLiteral("C1")}, {QStringLiteral("C2")}, {QStringLiteral("c-3")},
                                    {QStringLiteral("Carrosserie Sud")}});
    TxRattrapageComptes r;
    ASSERT_TRUE(TxComptabilite::RattraperComptesUneFois(r));
    EXPECT_EQ(r.Fiches, 3);
    // Carrosserie Sud leaves 14 letters for 8 places. The code is not cut to fit: it is counted
    // here and its account stays NULL.
    EXPECT_EQ(r.CodesTropLongs, 1);
    EXPECT_EQ(r.SansCode, 0);
    EXPECT_EQ(Compte(ids[2]), QStringLiteral("C3000000"));
    EXPECT_EQ(Compte(ids[3]), QStringLiteral("<aucune ligne>")); // left NULL
    // The mark stores the rule number, the counts and the time. LireRattrapage reads the counts
    // back from it, so they remain available after a skipped call has reset r.
    const QString marque = Valeur(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'MAJ.COMPTES_TIERS'"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                       "^regle=2;fiches=3;codes_trop_longs=1;sans_code=0;le=\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                    .match(marque)
                    .hasMatch())
        << marque.toStdString();

    EXPECT_FALSE(TxComptabilite::RattraperComptesUneFois(r));
    EXPECT_EQ(r.Fiches + r.Vides(), 0);
    ASSERT_TRUE(TxComptabilite::LireRattrapage(r));
    EXPECT_EQ(r.Fiches, 3);
    EXPECT_EQ(r.CodesTropLongs, 1);
    EXPECT_EQ(r.SansCode, 0);

    // A marker of another rule lets it run again.
    Ecrire(QStringLiteral("UPDATE PARAMETRES SET VALEUR = 'regle=1;fiches=x' WHERE CLE = 'MAJ.COMPTES_TIERS'"));
    // fiches=x is not a number and reads as 0, yet the mark itself counts as present.
    ASSERT_TRUE(TxComptabilite::LireRattrapage(r));
    EXPECT_EQ(r.Fiches, 0);
    EXPECT_TRUE(TxComptabilite::RattraperComptesUneFois(r));
    EXPECT_EQ(r.Fiches, 0);
    EXPECT_EQ(r.CodesTropLongs, 1);
}

TEST_F(RevueComptes, RienACompleterMaisLaMarqueEstPosee)
{
    TxRattrapageComptes r;
    EXPECT_FALSE(TxComptabilite::LireRattrapage(r));
    Tiers({{QStringLiteral("C1"), false, QStringLiteral("411C1"), QStringLiteral("4191C1")}});
    r = TxComptabilite::CompleterComptesVides();
    EXPECT_EQ(r.Fiches + r.Vides(), 0);
    EXPECT_EQ(Journal("MODIF", "TIERS_CLIENT"), 0);
    // Having nothing to fill still counts as done: the call returns true and sets a mark with zero
    // counts, at which a later call stops. The text is compared up to le= because the time varies.
    EXPECT_TRUE(TxComptabilite::RattraperComptesUneFois(r));
    EXPECT_TRUE(Valeur(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'MAJ.COMPTES_TIERS'"))
                    .startsWith(QStringLiteral("regle=2;fiches=0;codes_trop_longs=0;sans_code=0;le=")));
}

TEST_F(RevueComptes, CodeTropLongCompteDeuxFoisEnAuxiliaire)
{
    Options([](TxOptionsComptables& o) {
        o.ModeTiers = QStringLiteral("AUXILIAIRE");
        o.LongueurImposee = true;
        o.Longueur = 8;
    });
    // Each record lacks two accounts, the main one and the deposit, as deposits per record are on
    // by default. The long code therefore counts twice, and so does "...", which keeps no letter
    // or digit; 2 + 2 gives Vides() = 4.
    Tiers({{QStringLiteral("Carrosserie Sud")}, {QStringLiteral("..."), true}});
    const TxRattrapageComptes r = TxComptabilite::CompleterComptesVides();
    EXPECT_EQ(r.Fiches, 0);
    EXPECT_EQ(r.CodesTropLongs, 2);
    EXPECT_EQ(r.SansCode, 2);
    EXPECT_EQ(r.Vides(), 4);
    int32_t clients = 0, fournisseurs = 0;
    // This count is of records, not accounts: one client and one supplier, each with two empty
    // accounts.
    TxComptabilite::CompterComptesVides(clients, fournisseurs);
    EXPECT_EQ(clients, 1);
    EXPECT_EQ(fournisseurs, 1);
}

TEST_F(RevueComptes, JamaisSurLeModele)
{
    const int id = Tiers({{QStringLiteral("C1")}})[0];
    // Closed before the copy so that the connection no longer holds the file while it is read.
    Connexion().Fermer();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString modele = QDir(dossier.path()).filePath(QStringLiteral("modele.fdb"));
    ASSERT_TRUE(QFile::copy(FBase->Chemin(), modele));
    TxParamsConnexion p = FBase->Params();
    // Same settings, another file: the copy holds the same client with an empty account, so there
    // is work the catch-up could do, and it still declines.
    p.Chemin = modele;
    Connexion().Ouvrir(p);
    TxRattrapageComptes r;
    EXPECT_FALSE(TxComptabilite::RattraperComptesUneFois(r));
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'MAJ.COMPTES_TIERS'")), 0);
    EXPECT_EQ(Compte(id), QStringLiteral("<aucune ligne>"));
    // Closed before dossier goes out of scope, since QTemporaryDir removes the directory and an
    // open file can prevent that.
    Connexion().Fermer();
}

TEST_F(RevueComptes, ComptesVidesEtPartages)
{
    Options([](TxOptionsComptables& o) { o.AcomptesParTiers = false; });
    // A is the one empty client and F the one empty supplier: missing deposits do not count while
    // deposits per record are off. 411X is shared by B and C once case and spaces are ignored,
    // 4091 by E and F, which gives two values and four records.
    Tiers({{QStringLiteral("A")},
           {QStringLiteral("B"), false, QStringLiteral("411X")},
           {QStringLiteral("C"), false, QStringLiteral(" 411x ")},
           {QStringLiteral("D"), false, QStringLiteral("411Y")},
           {QStringLiteral("E"), true, QStringLiteral("411X"), QStringLiteral("4091")},
           {QStringLiteral("F"), true, QVariant(), QStringLiteral("4091 ")}});
    int32_t clients = 0, fournisseurs = 0;
    TxComptabilite::CompterComptesVides(clients, fournisseurs);
    EXPECT_EQ(clients, 1);
    EXPECT_EQ(fournisseurs, 1);
    int32_t valeurs = 0, fiches = 0;
    TxComptabilite::CompterComptesPartages(valeurs, fiches);
    EXPECT_EQ(valeurs, 2);
    EXPECT_EQ(fiches, 4);
}

// --- Review after a change of rule

TEST_F(RevueComptes, RevueEtApplication)
{
    // The review lists clients by code and then the supplier, so its order differs from ids:
    // lignes[0] is A1, whose id is ids[1], and lignes[1] is B2, whose id is ids[0].
    const QVector<int> ids = Tiers({{QStringLiteral("B2"), false, QStringLiteral("411B2000000"), QStringLiteral("4191B200000"), QStringLiteral("Garage Bleu")},
                                    {QStringLiteral("A1"), false, QStringLiteral("411A1000000"), QVariant()},
                                    {QStringLiteral("Z9"), true, QStringLiteral("401Z9000000"), QStringLiteral("4091Z900000")}});
    TxOptionsComptables o;
    EXPECT_FALSE(TxComptabilite::RegleComptesChangee(o, TxComptabilite::Lire()));
    o.RacineClients = QStringLiteral("4110");
    o.CollectifClients = QStringLiteral("411999"); // collectives are no part of the rule
    EXPECT_TRUE(TxComptabilite::RegleComptesChangee(o, TxComptabilite::Lire()));

    QVector<TxRevueCompte> lignes = TxComptabilite::RevueComptes(o);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0].Code, QStringLiteral("A1"));
    EXPECT_EQ(lignes[0].Nom, QStringLiteral("A1"));
    EXPECT_EQ(lignes[1].Nom, QStringLiteral("Garage Bleu"));
    EXPECT_TRUE(lignes[2].Fournisseur);
    // 4110 + A1 padded to eleven characters. The deposit root did not change, but the deposit is
    // NULL and is therefore proposed too.
    EXPECT_EQ(lignes[0].ComptePropose, QStringLiteral("4110A100000"));
    EXPECT_EQ(lignes[0].AcomptePropose, QStringLiteral("4191A100000"));
    EXPECT_TRUE(lignes[0].Change());
    EXPECT_FALSE(lignes[2].Change());
    lignes[1].Coche = false;
    // A proposal edited by hand is trimmed but otherwise kept as typed: no upper case and, as no
    // length is imposed, no zeros.
    lignes[0].ComptePropose = QStringLiteral(" 4110a1 ");

    // One record is written, though two of its accounts change; B2 is unchecked. The options are
    // saved by the same call.
    EXPECT_EQ(TxComptabilite::Appliquer(o, lignes), 1);
    EXPECT_EQ(Compte(ids[1]), QStringLiteral("4110a1"));
    EXPECT_EQ(Compte(ids[1], "COMPTE_ACOMPTE"), QStringLiteral("4191A100000"));
    EXPECT_EQ(Compte(ids[0]), QStringLiteral("411B2000000"));
    EXPECT_EQ(TxComptabilite::Lire().RacineClients, QStringLiteral("4110"));

    // Options refused: no account is written either.
    o.Longueur = 5;
    // Checked again so that there is an account to write: its staying put shows that refused
    // options stop the accounts as well.
    lignes[1].Coche = true;
    EXPECT_EQ(Refus([&] { TxComptabilite::Appliquer(o, lignes); }),
              QStringLiteral("La longueur des comptes de tiers va de 6 à 20 caractères."));
    EXPECT_EQ(Compte(ids[0]), QStringLiteral("411B2000000"));
}

TEST_F(RevueComptes, ApplicationToutOuRien)
{
    // In each case A1 keeps its valid proposal and B2 gets the bad one. A1 comes first, so its
    // unchanged account shows that nothing is kept from a partly valid list.
    const QVector<int> ids = Tiers({{QStringLiteral("A1"), false, QStringLiteral("411A1")}, {QStringLiteral("B2"), false, QStringLiteral("411B2")}});
    struct Cas {
        QString Propose;
        bool Impose;
        QString Message;
    };
    // The same 30 characters meet two different limits: the general maximum of 20, or the
    // dossier's own length of 11 when that is imposed.
    const QString trente(30, u'4');
    const Cas cas[] = {
        {QStringLiteral("411 B2"), false, QStringLiteral("B2, le compte 411 B2 : Un compte ne porte que des lettres et des chiffres.")},
        {QStringLiteral("411É"), false, QStringLiteral("B2, le compte 411É : Un compte ne porte que des lettres et des chiffres.")},
        {QStringLiteral("411'--"), false, QStringLiteral("B2, le compte 411'-- : Un compte ne porte que des lettres et des chiffres.")},
        {trente, false, QStringLiteral("B2, le compte ") + trente + QStringLiteral(" : Un compte tient en 20 caractères au plus.")},
        {trente, true, QStringLiteral("B2, le compte ") + trente + QStringLiteral(" fait 30 caractères : le dossier impose 11 "
                                                                                  "caractères à tous les comptes (Administration ▸ Comptabilité).")},
    };
    for (const Cas& c : cas) {
        TxOptionsComptables o;
        o.LongueurImposee = c.Impose;
        // A changed option that would be saved with the accounts; the absence of COMPTA. rows
        // below shows that it was not.
        o.JournalVentes = QStringLiteral("VT");
        QVector<TxRevueCompte> lignes = TxComptabilite::RevueComptes(o);
        ASSERT_EQ(lignes.size(), 2);
        lignes[1].ComptePropose = c.Propose;
        EXPECT_EQ(Refus([&] { TxComptabilite::Appliquer(o, lignes); }), c.Message);
        EXPECT_EQ(Compte(ids[0]), QStringLiteral("411A1"));
        EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE STARTING WITH 'COMPTA.'")), 0);
    }
}

// --- Accounts of the wrong length

TEST_F(RevueComptes, ComptesHorsLongueur)
{
    Options([](TxOptionsComptables&) {});
    // C1 and C2 differ only after the eleventh character: both are cut to 41100000000, which C4
    // already has, hence both remarks. C3 is short and only padded. C4's main account has the
    // right length, so its deposit alone is listed.
    const QVector<int> ids = Tiers({{QStringLiteral("C1"), false, QStringLiteral("4110000000001"), QVariant(), QStringLiteral("Dupont")},
                                    {QStringLiteral("C2"), false, QStringLiteral("4110000000002")},
                                    {QStringLiteral("C3"), false, QStringLiteral("411C3")},
                                    {QStringLiteral("C4"), false, QStringLiteral("41100000000"), QStringLiteral("4191C4")}});
    Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE, COMPTE_COMPTABLE) VALUES ('BNP', 'Banque Nationale', ' 512 ')"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, COMPTE_TVA_COLLECTEE, COMPTE_TVA_DEDUCTIBLE) VALUES ('20', 20, '445710', '44566000020')"));

    const QVector<TxCompteHorsLongueur> l = TxComptabilite::ComptesHorsLongueur(11);
    ASSERT_GE(l.size(), 7);
    EXPECT_EQ(l[0].Ou, QStringLiteral("Client C1 Dupont : compte"));
    EXPECT_EQ(l[0].ComptePropose, QStringLiteral("41100000000"));
    EXPECT_EQ(l[0].Remarque, QStringLiteral("Coupé : à vérifier Même compte qu'un autre client"));
    EXPECT_EQ(l[1].Ou, QStringLiteral("Client C2 : compte"));
    EXPECT_EQ(l[1].Remarque, QStringLiteral("Coupé : à vérifier Même compte qu'un autre client"));
    EXPECT_EQ(l[2].Cle, QString::number(ids[2]));
    EXPECT_EQ(l[2].ComptePropose, QStringLiteral("411C3000000"));
    EXPECT_EQ(l[2].Remarque, QString());
    EXPECT_EQ(l[3].Colonne, QStringLiteral("COMPTE_ACOMPTE"));
    EXPECT_EQ(l[3].Ou, QStringLiteral("Client C4 : compte d'acompte"));
    EXPECT_EQ(l[4].Genre, QStringLiteral("TVA"));
    EXPECT_EQ(l[4].Ou, QStringLiteral("Taux de TVA 20 : TVA collectée"));
    EXPECT_EQ(l[4].ComptePropose, QStringLiteral("44571000000"));
    EXPECT_EQ(l[5].Genre, QStringLiteral("BANQUE"));
    EXPECT_EQ(l[5].Ou, QStringLiteral("Banque BNP Banque Nationale"));
    EXPECT_EQ(l[5].CompteActuel, QStringLiteral("512"));
    EXPECT_EQ(l[5].ComptePropose, QStringLiteral("51200000000"));
    EXPECT_EQ(l[6].Genre, QStringLiteral("OPTION"));
    EXPECT_EQ(l[6].Cle, QStringLiteral("COMPTA.COLLECTIF_CLIENTS"));
    EXPECT_EQ(l[6].Ou, QStringLiteral("Administration ▸ Comptabilité : Collectif clients"));
    EXPECT_EQ(l.size(), 6 + 14);
    // A length of 0 means that none is required, so no account is listed and, further down, none
    // is corrected.
    EXPECT_TRUE(TxComptabilite::ComptesHorsLongueur(0).isEmpty());

    // Writing back: the bank's row version moves by one, an option goes
    // through the preference store, a row edited back is left alone.
    QVector<TxCompteHorsLongueur> a = l;
    // Put back to its current value, this proposal is no change and is skipped, as is the
    // unchecked C3: 20 - 2 = 18 writes.
    a[1].ComptePropose = QStringLiteral("4110000000002");
    a[2].Coche = false;
    const int version = zov::test::Compte(QStringLiteral("SELECT VERSION_LIGNE FROM BANQUES"));
    EXPECT_EQ(TxComptabilite::MettreALongueur(11, a), 20 - 2);
    EXPECT_EQ(Compte(ids[0]), QStringLiteral("41100000000"));
    EXPECT_EQ(Compte(ids[1]), QStringLiteral("4110000000002"));
    EXPECT_EQ(Compte(ids[2]), QStringLiteral("411C3"));
    EXPECT_EQ(Compte(ids[3], "COMPTE_ACOMPTE"), QStringLiteral("4191C400000"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_COMPTABLE FROM BANQUES")), QStringLiteral("51200000000"));
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT VERSION_LIGNE FROM BANQUES")), version + 1);
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("COMPTA.COMPTE_CHEQUES"), {}), QStringLiteral("51120000000"));
    EXPECT_EQ(TxComptabilite::MettreALongueur(0, a), 0);
}

TEST_F(RevueComptes, LignesDeDocumentsPasEncoreTransferees)
{
    Connexion().DansTransaction([] {
        // Documents 1 and 2 get 20 lines each and document 3 gets five; document 3 is marked
        // transferred as a sale, so 40 lines remain to correct. Transfers are matched on nature as
        // well as id, as document 1 shows.
        for (int i = 0; i < 40; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, COMPTE_VENTE) VALUES (?, '7070')"),
                                 {1 + i % 2});
        for (int i = 0; i < 5; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, COMPTE_VENTE) VALUES (3, '7070')"));
        Connexion().Executer(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('VENTE', 3)"));
        // A purchase document with the same id, transferred as a purchase only.
        Connexion().Executer(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT) VALUES ('ACHAT', 1)"));
        Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE) VALUES ('F')"));
        Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, TAUX) VALUES ('20', 20)"));
        Connexion().Executer(QStringLiteral("INSERT INTO FAMILLES_COMPTA (CODE_FAMILLE, CODE_TVA, COMPTE_ACHAT) VALUES ('F', '20', '607')"));
        // Two articles with the same account apart from a trailing space: they form one line with
        // a count of 2.
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_COMPTA (COMPTE_VENTE) VALUES ('7071')"));
        Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_COMPTA (COMPTE_VENTE) VALUES ('7071 ')"));
    });
    QVector<TxCompteHorsLongueur> l;
    for (const TxCompteHorsLongueur& x : TxComptabilite::ComptesHorsLongueur(11))
        if (x.Genre != QLatin1String("OPTION") && x.Genre != QLatin1String("TVA"))
            l.push_back(x);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Ou, QStringLiteral("Articles : compte de vente (2)"));
    EXPECT_EQ(l[0].Nombre, 2);
    EXPECT_EQ(l[1].Ou, QStringLiteral("Familles d'articles : compte d'achat (1)"));
    EXPECT_EQ(l[2].Genre, QStringLiteral("LIGNE_VENTE"));
    EXPECT_EQ(l[2].Nombre, 40);
    EXPECT_EQ(l[2].Cle, QString());
    EXPECT_EQ(l[2].Ou, QStringLiteral("Lignes de documents de vente pas encore transférées (40)"));

    // Returns the number of lines, not of rows: 3, for 2 + 1 + 40 rows updated.
    EXPECT_EQ(TxComptabilite::MettreALongueur(11, l), 3);
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE COMPTE_VENTE = '70700000000'")), 40);
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE COMPTE_VENTE = '7070'")), 5);
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_COMPTA WHERE COMPTE_VENTE = '70710000000'")), 2);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_ACHAT FROM FAMILLES_COMPTA")), QStringLiteral("60700000000"));
}

// The place written is chosen from the line's kind among fixed
// statements; anything else stops the whole correction.
TEST_F(RevueComptes, MiseALongueurRefuseLesLignesInconnues)
{
    const QVector<int> ids = Tiers({{QStringLiteral("A1"), false, QStringLiteral("411A1")}});
    // Two rates share one account, so that only the key can tell them apart in the checks at the
    // end.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, COMPTE_TVA_COLLECTEE) VALUES ('20', 20, '44571')"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, TAUX, COMPTE_TVA_COLLECTEE) VALUES ('10', 10, '44571')"));
    const QString id = QString::number(ids[0]);
    // A valid line placed before each bad one. Its account has to stay 411A1, which shows that a
    // refusal stops the whole call and not just the bad line.
    const TxCompteHorsLongueur bonne = Ligne("CLIENT", "COMPTE_COMPTABLE", id, QStringLiteral("411A1"), QStringLiteral("411A1000000"));
    // Kind, column and key are wrong in turn: a column that is no account, text that is more than
    // a column name, a kind not accepted, a key that is not a number, an option that holds no
    // account.
    const TxCompteHorsLongueur inconnues[] = {
        Ligne("CLIENT", "CODE", id, QStringLiteral("411A1"), QStringLiteral("41100000000")),
        Ligne("CLIENT", "COMPTE_COMPTABLE = '1', COMPTE_ACOMPTE", id, QStringLiteral("411A1"), QStringLiteral("41100000000")),
        Ligne("TIERS", "COMPTE_COMPTABLE", id, QStringLiteral("411A1"), QStringLiteral("41100000000")),
        Ligne("CLIENT", "COMPTE_COMPTABLE", id + QStringLiteral(" OR 1=1"), QStringLiteral("411A1"), QStringLiteral("41100000000")),
        Ligne("LIGNE_ACHAT", "COMPTE_ACHAT", QString(), QStringLiteral("607"), QStringLiteral("60700000000")),
        Ligne("BANQUE", "LIBELLE", QStringLiteral("1"), QStringLiteral("512"), QStringLiteral("51200000000")),
        Ligne("OPTION", "", QStringLiteral("COMPTA.MODE_TIERS"), QStringLiteral("FICHE"), QStringLiteral("FICHE000000")),
        Ligne("OPTION", "", QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("8"), QStringLiteral("80000000000")),
    };
    for (const TxCompteHorsLongueur& x : inconnues) {
        EXPECT_EQ(Refus([&] { TxComptabilite::MettreALongueur(11, {bonne, x}); }), QStringLiteral("Ligne inconnue : ") + x.Ou + u'.')
            << x.Ou.toStdString();
        EXPECT_EQ(Compte(ids[0]), QStringLiteral("411A1"));
    }
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE STARTING WITH 'COMPTA.'")), 0);

    // Kind, column and key are valid here; the account is what fails, through a space, an accented
    // letter or a length of 30.
    const TxCompteHorsLongueur illisibles[] = {
        Ligne("CLIENT", "COMPTE_ACOMPTE", id, QString(), QStringLiteral("4191 A1")),
        Ligne("CLIENT", "COMPTE_ACOMPTE", id, QString(), QStringLiteral("4191É")),
        Ligne("CLIENT", "COMPTE_ACOMPTE", id, QString(), QString(30, u'4')),
    };
    for (const TxCompteHorsLongueur& x : illisibles) {
        EXPECT_NE(Refus([&] { TxComptabilite::MettreALongueur(11, {bonne, x}); }), QStringLiteral("<rien>"));
        EXPECT_EQ(Compte(ids[0]), QStringLiteral("411A1"));
    }
    // The proposal is padded before it is checked, so the message shows 4191 A10000 with eleven
    // characters instead of the 4191 A1 given.
    EXPECT_EQ(Refus([&] { TxComptabilite::MettreALongueur(11, {illisibles[0]}); }),
              QStringLiteral("Ligne CLIENT COMPTE_ACOMPTE : 4191 A10000 : Un compte ne porte que des lettres et des chiffres."));

    // A key is a bound value: a code made up to reach other rows reaches none.
    TxCompteHorsLongueur tva = Ligne("TVA", "COMPTE_TVA_COLLECTEE", QStringLiteral("2' OR '1"), QStringLiteral("44571"),
                                     QStringLiteral("44571000000"));
    // The whole text is compared with the codes, neither of which equals it, so both rates keep
    // 44571.
    TxComptabilite::MettreALongueur(11, {tva});
    EXPECT_EQ(zov::test::Compte(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE COMPTE_TVA_COLLECTEE = '44571'")), 2);
    // Outer spaces of a key are ignored: " 20 " finds rate 20, while rate 10 keeps its account
    // although it was the same one.
    tva.Cle = QStringLiteral(" 20 ");
    EXPECT_EQ(TxComptabilite::MettreALongueur(11, {bonne, tva}), 2);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_TVA_COLLECTEE FROM TVA WHERE CODE = '20'")), QStringLiteral("44571000000"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COMPTE_TVA_COLLECTEE FROM TVA WHERE CODE = '10'")), QStringLiteral("44571"));
    EXPECT_EQ(Compte(ids[0]), QStringLiteral("411A1000000"));
}

} // namespace
