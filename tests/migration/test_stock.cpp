/*
 * These tests run the takeover of the old stock against a real database and compare what is booked
 * with what the old tables imply. A fixture fills in-memory old tables and creates the articles.
 * The run then works back from the present stock through the year's movements to an opening
 * stock-taking, and replays the movements on top of it. Each test reads the result back through
 * SQL and through the report's summary and journal. Articles must exist before the run starts,
 * because the code-to-id map is copied into the context just before the documents. The last test
 * skips the takeover and checks what the database keeps on the article record.
 */
#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Controles.h"
#include "migration/Documents.h"
#include "migration/Stock.h"
#include "tests/migration/Pieces.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The order of the columns matters: Stock() below adds its values by position, as code, depot,
// quantity.
const QVector<TxColonneAccess> ColonnesStock = {
    {QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeDepot"), caTexte}, {QStringLiteral("StockPhy"), caDecimal}};
// Mouvement() fills these by position too. "Type" holds the direction, E or S, while the kind of
// movement (F, R, SE...) goes in "TypeIdentifiant" and the number of its document in
// "Identifiant".
const QVector<TxColonneAccess> ColonnesMouvement = {
    {QStringLiteral("Compteur"), caEntier},     {QStringLiteral("Type"), caTexte},           {QStringLiteral("CodeArticle"), caTexte},
    {QStringLiteral("Date"), caDate},           {QStringLiteral("Quantite"), caDecimal},     {QStringLiteral("Valorisation"), caDecimal},
    {QStringLiteral("TypeIdentifiant"), caTexte}, {QStringLiteral("Identifiant"), caTexte}};

// Articles made in the dossier and known to the run as old parts, the old
// stock and movements, then the documents step and the stock step.
struct Stocks : Documents {
    // Maps the article code, as the test wrote it, to ID_ARTICLE. Article() fills it and the
    // AvantDocuments hook reads it.
    QHash<QString, int32_t> Ids;
    // Stays null until the first call to Mouvement(), so a test without movements has no
    // "MouvementStock" table at all, which is a case of its own for the stock step.
    TxTableMemoire* Mouvements = nullptr;
    // Bound when the fixture is built, so the "Stock" table is there even in a test that adds no
    // row to it.
    TxTableMemoire& Present = Table(QStringLiteral("Stock"), ColonnesStock);
    // Last number given out automatically. A movement added with its own number does not advance
    // it.
    int Compteur = 0;

    Stocks()
    {
        // The lambda reads Ids when it is called, not when it is set here, so articles added later
        // by the test are included. The key is "P|" and the code in upper case: old rows written
        // "a" and "A" can then both lead to article A.
        AvantDocuments = [this](TxContexte& c) {
            for (auto it = Ids.constBegin(); it != Ids.constEnd(); ++it)
                c.Articles.insert(QStringLiteral("P|") + it.key().toUpper(), {it.value(), QStringLiteral("UNITE"), QStringLiteral("PIECE"), it.key()});
        };
    }
    // Writes the article straight to ARTICLES in its own transaction and takes the generated id
    // from RETURNING. With gere false the article has GESTION_STOCK off, which the stock step must
    // respect by leaving it out.
    int32_t Article(const QString& code, bool gere = true)
    {
        int32_t id = 0;
        Connexion().DansTransaction([&] {
            std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
                "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK) VALUES (?, ?, 'UNITE', ?) RETURNING ID_ARTICLE"));
            q->LierPositions({code, QStringLiteral("Piece ") + code, gere});
            q->Executer();
            // The id is read inside the transaction, while the query that returned it is still
            // alive.
            id = q->Champ(0).Entier();
        });
        Ids.insert(code, id);
        return id;
    }
    void Stock(const QString& code, double q, const QString& depot = QStringLiteral("1")) { Present.Ajouter({code, depot, q}); }
    // The direction is separate from the quantity, which the tests give as a positive number. A
    // compteur of 0 means "take the next number"; a test passes its own number to decide the order
    // of two movements at the same instant.
    void Mouvement(const QString& code, const QString& sens, double q, QDateTime date, const QString& type = {}, const QString& piece = {},
                   double valeur = 0, int compteur = 0)
    {
        if (!Mouvements)
            Mouvements = &Table(QStringLiteral("MouvementStock"), ColonnesMouvement);
        Mouvements->Ajouter({compteur ? compteur : ++Compteur, sens, code, date, q, valeur, type, piece});
    }
    // Runs everything up to the documents, then the stock step by itself. The documents come first
    // because a movement is tied to the id of its taken-over document and line.
    void Reprendre()
    {
        Lancer();
        // Checked before the stock step, so that blocking lines found later can be put down to the
        // stock. A failure here leaves this helper only; the calling test goes on with its own
        // checks.
        ASSERT_EQ(Rapport.NbBloquants(), 0) << Rapport.Journal().join(u'\n').toStdString();
        Etape(ReprendreStock);
    }
    // Adds up all the depots, since one article can have a STOCK row in each.
    double Physique(int32_t id) { return Connexion().ScalaireReel(QStringLiteral("SELECT SUM(STOCK_PHYSIQUE) FROM STOCK WHERE ID_ARTICLE = ?"), {id}, 0); }
    // "motif type sens quantite valeur doc ligne" of each movement of the article, in the order booked.
    QStringList Mvts(int32_t id, const QString& sauf = QStringLiteral("INVENTAIRE"))
    {
        // The motive in sauf is left out, by default the bookings of the stock-taking, so the list
        // holds the replayed movements and any closing correction. COALESCE gives a missing
        // document type as "-" and missing ids or value as 0, which keeps eight fields in each
        // line.
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT MOTIF, TYPE_MVT, SENS, QUANTITE, COALESCE(VALORISATION, 0), COALESCE(TYPE_DOC_SOURCE, '-'), COALESCE(ID_DOC_SOURCE, 0), "
            "COALESCE(ID_LIGNE_SOURCE, 0) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = ? AND MOTIF <> ? ORDER BY ID_MOUVEMENT"));
        q->LierPositions({id, sauf});
        QStringList l;
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(q->Champ(0).Texte().trimmed(), q->Champ(1).Texte().trimmed())
                     .arg(q->Champ(2).Entier())
                     .arg(q->Champ(3).Double())
                     .arg(q->Champ(4).Double())
                     .arg(q->Champ(5).Texte().trimmed())
                     .arg(q->Champ(6).Entier64())
                     .arg(q->Champ(7).Entier64());
        return l;
    }
    // Id of the line at a given rank in a document, sorted by ORDRE. ROWS n TO n counts from 1, so
    // rang 1 is the first line; a rank beyond the last line finds no row.
    int64_t IdLigne(const QString& lettre, const QString& numero, int rang)
    {
        return Connexion().ScalaireInt64(QStringLiteral("SELECT ID_LIGNE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? ORDER BY ORDRE ROWS ") +
                                             QString::number(rang) + QStringLiteral(" TO ") + QString::number(rang),
                                         {QVariant::fromValue(qlonglong(Id(lettre, numero)))}, 0);
    }
};

// A moment in 2025. As the hour defaults to 10, two movements given the same month and day fall at
// exactly the same instant, and their numbers have to settle the order.
QDateTime Le(int mois, int jour, int heure = 10) { return QDateTime(QDate(2025, mois, jour), QTime(heure, 0)); }

} // namespace

// Tests the pure functions without a database: old kind to document letter, document type and
// motive, then the motive against the direction, then the rounding.
TEST(RepriseStock, MotifsDesMouvements)
{
    struct Cas {
        const char* Ancien;
        const char* Lettre;
        const char* Type;
        const char* Motif;
    };
    // The kind is matched without regard to case or outer spaces: " e " gives E and "b" gives B.
    // Stock-only kinds (R, SE, SS) have a motive but no letter or document type, and a blank or
    // unknown kind falls back to CORRECTION.
    for (const Cas& k : {Cas{"F", "F", "FACCLI", "FACTURE_DIRECTE"}, Cas{" e ", "E", "FACCLI", "FACTURE_DIRECTE"}, Cas{"A", "A", "AVOCLI", "AVOIR"},
                         Cas{"K", "K", "AVOCLI", "AVOIR"}, Cas{"b", "B", "BLCLI", "LIVRAISON"}, Cas{"X", "X", "BLCLI", "LIVRAISON"},
                         Cas{"I", "I", "CESINT", "CESSION_INTERNE"}, Cas{"R", "", "", "RECEPTION"}, Cas{"SE", "", "", "ENTREE"},
                         Cas{"SS", "", "", "SORTIE"}, Cas{"", "", "", "CORRECTION"}, Cas{"ZZ", "", "", "CORRECTION"}}) {
        QString lettre, type, motif;
        xMotifDuMouvement(QString::fromLatin1(k.Ancien), lettre, type, motif);
        EXPECT_EQ(lettre, QString::fromLatin1(k.Lettre)) << k.Ancien;
        EXPECT_EQ(type, QString::fromLatin1(k.Type)) << k.Ancien;
        EXPECT_EQ(motif, QString::fromLatin1(k.Motif)) << k.Ancien;
    }
    // A motive that does not fit the direction becomes CORRECTION: goods cannot come in (1) on a
    // direct invoice, nor go out (-1) on a reception.
    EXPECT_EQ(MotifDansLeSens(QStringLiteral("FACTURE_DIRECTE"), 1), QStringLiteral("CORRECTION"));
    EXPECT_EQ(MotifDansLeSens(QStringLiteral("FACTURE_DIRECTE"), -1), QStringLiteral("FACTURE_DIRECTE"));
    EXPECT_EQ(MotifDansLeSens(QStringLiteral("RECEPTION"), -1), QStringLiteral("CORRECTION"));
    EXPECT_EQ(MotifDansLeSens(QStringLiteral("AVOIR"), 1), QStringLiteral("AVOIR"));
    // Four decimals, with a half going to the even digit: 0.00025 drops to 0.0002 while 0.00035
    // rises to 0.0004, and 0.00005 becomes 0. Plain half-up rounding would fail the first two of
    // these checks.
    EXPECT_EQ(xArrondi4(0.00005), 0.0);
    EXPECT_EQ(xArrondi4(0.00025), 0.0002);
    EXPECT_EQ(xArrondi4(0.00035), 0.0004);
    EXPECT_EQ(xArrondi4(-1.23456), -1.2346);
}

// Without a movement table there is no year to work back through, so the present stock itself
// becomes the stock-taking, dated at the moment of the run.
TEST(RepriseStock, StockDeDepartSansMouvements)
{
    Stocks s;
    const int32_t a = s.Article(QStringLiteral("A"));
    s.Article(QStringLiteral("B"));
    const int32_t c = s.Article(QStringLiteral("C"));
    s.Article(QStringLiteral("N"), false);
    s.Article(QStringLiteral("M"));
    s.Stock(QStringLiteral("M"), 1234.5);
    // The same article under two spellings and in two depots: 3 + 4 must end as one line of 7.
    s.Stock(QStringLiteral("a"), 3, QStringLiteral("1"));
    s.Stock(QStringLiteral("A"), 4, QStringLiteral("2"));
    s.Stock(QStringLiteral("B"), 0);
    // Rounds to 0 at four decimals, so C gets no stock-taking line.
    s.Stock(QStringLiteral("C"), 0.00004);
    s.Stock(QStringLiteral("N"), 5);
    s.Stock(QStringLiteral("INCONNU"), 2);
    // An unknown code with zero stock is not reported; the journal counts one unknown article,
    // INCONNU.
    s.Stock(QStringLiteral("RIEN"), 0);
    // Guards the last check of this test, which would prove nothing about the stock step if the
    // row were already there.
    ASSERT_EQ(s.Compter(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'STOCK.NEGATIF_PHYSIQUE'")), 0);
    const DateHeure avant = DateHeure::Maintenant();
    // The steps are called by hand here instead of through Reprendre(), because SansStock and
    // DateReprise have to be set on the context after it is opened and before the stock step reads
    // it. AvantDocuments is called directly for the same reason: it puts the articles in the
    // context and no documents step runs.
    s.Ouvrir();
    s.Contexte->SansStock.insert(QStringLiteral("B"));
    TxContexte& ctx = *s.Contexte;
    ctx.DateReprise = DateHeure::Depuis(2025, 3, 15);
    Connexion().DansTransaction([&] {
        ReprendreParametres(ctx);
        ReprendreClients(ctx);
        s.AvantDocuments(ctx);
        ReprendreStock(ctx);
    });
    const DateHeure apres = DateHeure::Maintenant();
    EXPECT_EQ(s.Rapport.NbBloquants(), 0) << s.Rapport.Journal().join(u'\n').toStdString();

    EXPECT_EQ(s.Texte(QStringLiteral("SELECT DESCRIPTION || ' ' || ETAT FROM INVENTAIRES")), QStringLiteral("Stock de départ repris de l'ancien logiciel VALIDE"));
    // Turns the timestamp into days since 30 December 1899, the scale of Jours(): milliseconds
    // divided by 86,400,000. The 1e-6 of a day allowed below is about 86 ms. The date must lie
    // between the two clock readings, and so is not the DateReprise of 15 March.
    const double date = Connexion().ScalaireReel(QStringLiteral("SELECT DATEDIFF(MILLISECOND FROM TIMESTAMP '1899-12-30 00:00:00' TO DATE_INVENTAIRE) "
                                                                "/ 86400000e0 FROM INVENTAIRES"),
                                                 {});
    EXPECT_GE(date, avant.Jours() - 1e-6);
    EXPECT_LE(date, apres.Jours() + 1e-6);
    // Only A (7) and M (1234.5) are left: B and C count as zero, N does not manage stock and the
    // other two codes are unknown. Their sum is the 1 241,5 units of the summary.
    EXPECT_EQ(s.Compter(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES")), 2);
    EXPECT_EQ(s.Compter(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_ARTICLE = ? AND STOCK_CONSTATE = 7"), {a}), 1);
    EXPECT_DOUBLE_EQ(s.Physique(a), 7);
    EXPECT_DOUBLE_EQ(s.Physique(c), 0);
    EXPECT_EQ(s.Statut(QStringLiteral("Stock")), QStringLiteral("stock des pièces (l'inventaire du 31 décembre, puis les mouvements de l'année)"));
    const QString jour = avant.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QStringList& r = s.Rapport.Resume();
    for (const QString& l : {QStringLiteral("  Stock au %1 : un inventaire validé, 2 pièces en stock, 1 241,5 unités").arg(jour),
                             QStringLiteral("  Stock : le stock négatif est autorisé dans le dossier repris"),
                             QStringLiteral("  Stock : 1 pièce choisie sans gestion de stock, ni inventaire ni mouvement"),
                             QStringLiteral("  Stock : 1 pièce avait du stock sans gérer de stock, hors inventaire (le journal la nomme)")})
        EXPECT_TRUE(r.contains(l)) << l.toStdString() << '\n' << r.join(u'\n').toStdString();
    for (const char* l : {"  stock de B (0) : pièce choisie sans gestion de stock, ni inventaire ni mouvement",
                          "  A REGARDER  stock de N (5) : la pièce ne gère pas de stock dans l'ancien logiciel, hors inventaire",
                          "  A REGARDER  stock de INCONNU : article absent de la bibliothèque, non repris", "  stock : 1 d'un article inconnu",
                          "  OK      le stock de chaque pièce = son inventaire + ses mouvements de l'année"})
        EXPECT_TRUE(s.DansJournal(QString::fromUtf8(l))) << l;
    // The dossier had no row for the preference: it has one now.
    EXPECT_EQ(s.Texte(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'STOCK.NEGATIF_PHYSIQUE'")), QStringLiteral("AUTORISE"));
}

// The movement of 0.00001 rounds to zero, so it is counted as "quantité nulle" and not replayed.
// With nothing in stock at the end of 2024, no empty stock-taking is created.
TEST(RepriseStock, AucunStockPasDInventaire)
{
    Stocks s;
    s.Article(QStringLiteral("A"));
    s.Stock(QStringLiteral("A"), 0);
    s.Mouvement(QStringLiteral("A"), QStringLiteral("S"), 0.00001, Le(2, 1));
    s.Reprendre();
    EXPECT_EQ(s.Compter(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES")), 0);
    EXPECT_TRUE(s.Resume(QStringLiteral("  Stock : aucune pièce n'avait de stock au 31/12/2024, pas d'inventaire")));
    EXPECT_TRUE(s.DansJournal(QStringLiteral("  mouvements : 0 sans leur pièce reprise, 0 d'une pièce sans gestion de stock, 0 d'un article inconnu, 1 de "
                                             "quantité nulle")));
}

// The full case. The opening stock is the present stock less the net movements of 2025; one below
// zero starts from zero, and one that ends below zero after the replay gets a correction back to
// zero.
TEST(RepriseStock, InventaireDuTrenteEtUnPuisMouvementsDeLAnnee)
{
    Stocks s;
    // Reference rows for the invoice's takeover. UPDATE OR INSERT works whether or not the
    // database already has them.
    for (const char* t : {"UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1) MATCHING (CODE)",
                          "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)",
                          "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"})
        s.Ecrire(QString::fromUtf8(t));
    const int32_t a = s.Article(QStringLiteral("A")), b = s.Article(QStringLiteral("B")), c = s.Article(QStringLiteral("C")),
                  d = s.Article(QStringLiteral("D")), e = s.Article(QStringLiteral("E"));
    s.Article(QStringLiteral("N"), false);
    // Gives B the nature that the last check of this test reads back as TYPEP.
    s.Ecrire(QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, NATURE_RIVURA) VALUES (?, 'PIECE')"), {b});
    // An invoice of two lines of B and one of A.
    s.Entete(QStringLiteral("Entete Facture"), {{QStringLiteral("Code"), QStringLiteral("1")}, {QStringLiteral("Type"), QStringLiteral("F")},
                                                {QStringLiteral("Date"), QDate(2025, 2, 1)}, {QStringLiteral("HT1 Piece"), 30.0},
                                                {QStringLiteral("TVA1 Piece"), 6.0}, {QStringLiteral("TotalTTC"), 36.0}, {QStringLiteral("CalCulTva"), true}});
    for (int n = 1; n <= 3; ++n)
        s.Ligne(QStringLiteral("Ligne Facture"),
                {{QStringLiteral("CodeFacture"), QStringLiteral("1")}, {QStringLiteral("NumeroLigne"), n}, {QStringLiteral("TypeLigne"), QStringLiteral("P")},
                 {QStringLiteral("CodeArticle"), n == 2 ? QStringLiteral("A") : QStringLiteral("B")}, {QStringLiteral("Quantite"), 1.0},
                 {QStringLiteral("PrixVente"), 10.0}, {QStringLiteral("TotalLigneHT"), 10.0}, {QStringLiteral("TauxTVA"), 20.0}});
    s.Stock(QStringLiteral("A"), 2);
    s.Stock(QStringLiteral("B"), 10);
    s.Stock(QStringLiteral("C"), 3);
    s.Stock(QStringLiteral("D"), 7);
    s.Stock(QStringLiteral("E"), -2);
    // A: entries above its present stock; it starts from zero.
    s.Mouvement(QStringLiteral("A"), QStringLiteral("E"), 5, Le(1, 10), QStringLiteral("SE"));
    // B: three exits on the invoice, one entry on it, one on an invoice not taken over.
    for (int n = 0; n < 3; ++n)
        s.Mouvement(QStringLiteral("B"), QStringLiteral("S"), 1, Le(2, 1), QStringLiteral("F"), QStringLiteral("1"));
    s.Mouvement(QStringLiteral("B"), QStringLiteral("E"), 1, Le(2, 2), QStringLiteral("F"), QStringLiteral("1"));
    // The lower-case "s" must be read as an exit, like "S".
    s.Mouvement(QStringLiteral("B"), QStringLiteral("s"), 1, Le(2, 3), QStringLiteral("F"), QStringLiteral("999"));
    // C: a valued reception, the same leaving, a movement without kind and one of an unknown kind.
    s.Mouvement(QStringLiteral("C"), QStringLiteral("E"), 2, Le(3, 1), QStringLiteral("R"), {}, 12.5);
    s.Mouvement(QStringLiteral("C"), QStringLiteral("S"), 1, Le(3, 2), QStringLiteral("R"), {}, 12.5);
    s.Mouvement(QStringLiteral("C"), QStringLiteral("E"), 1, Le(3, 3), {}, QStringLiteral("7"));
    s.Mouvement(QStringLiteral("C"), QStringLiteral("S"), 1, Le(3, 4), QStringLiteral("ZZ"), QStringLiteral("7"));
    // D: two movements at one instant, replayed by their old number; one of last year is not read.
    s.Mouvement(QStringLiteral("D"), QStringLiteral("S"), 2, Le(4, 1), QStringLiteral("SS"), {}, 0, 900);
    s.Mouvement(QStringLiteral("D"), QStringLiteral("S"), 1, Le(4, 1), QStringLiteral("SS"), {}, 0, 800);
    s.Mouvement(QStringLiteral("D"), QStringLiteral("S"), 3, QDateTime(QDate(2024, 12, 31), QTime(18, 0)), QStringLiteral("SS"));
    // E: below zero after the year.
    s.Mouvement(QStringLiteral("E"), QStringLiteral("S"), 2, Le(5, 1), QStringLiteral("SS"));
    s.Mouvement(QStringLiteral("N"), QStringLiteral("S"), 1, Le(5, 1), QStringLiteral("SS"));
    // Gets number 14 automatically, as the 900 and 800 of D do not advance the counter; the
    // journal names "mouvement 14" below.
    s.Mouvement(QStringLiteral("INCONNU"), QStringLiteral("S"), 1, Le(5, 1), QStringLiteral("SS"));
    s.Reprendre();
    EXPECT_EQ(s.Rapport.NbBloquants(), 0) << s.Rapport.Journal().join(u'\n').toStdString();

    // The stock-taking of 31 December: B 10 + 3 = 13, C 3 - 1 = 2, D 7 + 3 = 10; A starts from zero, E has none.
    EXPECT_EQ(s.Texte(QStringLiteral("SELECT DESCRIPTION || ' ' || ETAT || ' ' || DATE_INVENTAIRE FROM INVENTAIRES")),
              QStringLiteral("Stock au 31/12/2024 repris de l'ancien logiciel VALIDE 2024-12-31 23:59:59.0000"));
    EXPECT_EQ(s.Texte(QStringLiteral("SELECT LIST(DISTINCT DATE_COMPTAGE) FROM INVENTAIRES_LIGNES")), QStringLiteral("2024-12-31 23:59:59.0000"));
    EXPECT_EQ(s.Texte(QStringLiteral("SELECT LIST(ID_ARTICLE || '=' || CAST(STOCK_CONSTATE AS INTEGER)) FROM (SELECT ID_ARTICLE, STOCK_CONSTATE FROM "
                                     "INVENTAIRES_LIGNES ORDER BY ID_ARTICLE)")),
              QStringLiteral("%1=13,%2=2,%3=10").arg(b).arg(c).arg(d));
    // A has 2 now after an entry of 5, so it would have started at 2 - 5 = -3.
    EXPECT_TRUE(s.DansJournal(QStringLiteral("  stock négatif au 31/12/2024 ramené à zéro : article %1 (-3)").arg(a)));
    EXPECT_TRUE(s.Resume(QStringLiteral("  Stock au 31/12/2024 : un inventaire validé, 3 pièces en stock, 25 unités")));
    EXPECT_TRUE(s.Resume(QStringLiteral("  Stock : 1 pièce en stock négatif au 31/12/2024 part de zéro (le journal la nomme)")));

    const QString facture = QString::number(s.Id(QStringLiteral("F"), QStringLiteral("1")));
    const QString l1 = QString::number(s.IdLigne(QStringLiteral("F"), QStringLiteral("1"), 1)),
                  l3 = QString::number(s.IdLigne(QStringLiteral("F"), QStringLiteral("1"), 3));
    EXPECT_EQ(s.Mvts(b), QStringList({QStringLiteral("FACTURE_DIRECTE SORTIE -1 1 0 FACCLI ") + facture + u' ' + l1,
                                      QStringLiteral("FACTURE_DIRECTE SORTIE -1 1 0 FACCLI ") + facture + u' ' + l3,
                                      QStringLiteral("FACTURE_DIRECTE SORTIE -1 1 0 FACCLI ") + facture + QStringLiteral(" 0"),
                                      QStringLiteral("CORRECTION ENTREE 1 1 0 FACCLI ") + facture + QStringLiteral(" 0"),
                                      QStringLiteral("FACTURE_DIRECTE SORTIE -1 1 0 - 0 0")}));
    // The value of 12.5 is kept on the reception that comes in. The exit of the same kind turns
    // into CORRECTION and is booked with no value.
    EXPECT_EQ(s.Mvts(c), QStringList({QStringLiteral("RECEPTION ENTREE 1 2 12.5 - 0 0"), QStringLiteral("CORRECTION SORTIE -1 1 0 - 0 0"),
                                      QStringLiteral("CORRECTION ENTREE 1 1 0 - 0 0"), QStringLiteral("CORRECTION SORTIE -1 1 0 - 0 0")}));
    // Quantity 1 (number 800) comes before quantity 2 (number 900). The exit of 2024 is absent: it
    // is already part of the opening stock.
    EXPECT_EQ(s.Mvts(d), QStringList({QStringLiteral("SORTIE SORTIE -1 1 0 - 0 0"), QStringLiteral("SORTIE SORTIE -1 2 0 - 0 0")}));
    EXPECT_EQ(s.Mvts(a), QStringList({QStringLiteral("ENTREE ENTREE 1 5 0 - 0 0")}));
    // E starts from -2 + 2 = 0, falls to -2 with its exit, and the added entry of 2 brings it back
    // to zero.
    EXPECT_EQ(s.Mvts(e), QStringList({QStringLiteral("SORTIE SORTIE -1 2 0 - 0 0"), QStringLiteral("CORRECTION ENTREE 1 2 0 - 0 0")}));
    // The movements of E are dated 1 May, so a later date shows that the correction is booked at
    // the day of the run.
    EXPECT_GT(s.Compter(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = ? AND MOTIF = 'CORRECTION' AND DATE_MVT > '2025-06-01'"),
                        {e}),
              0);
    // B, C and D come back to their old present stock. A ends at 5 instead of 2 because it started
    // at zero instead of -3, and E at 0 instead of -2.
    EXPECT_DOUBLE_EQ(s.Physique(a), 5);
    EXPECT_DOUBLE_EQ(s.Physique(b), 10);
    EXPECT_DOUBLE_EQ(s.Physique(c), 3);
    EXPECT_DOUBLE_EQ(s.Physique(d), 7);
    EXPECT_DOUBLE_EQ(s.Physique(e), 0);

    // The 13 are A 1, B 5, C 4, D 2 and E 1. The movement without a kind is counted under an empty
    // name, hence "( 1".
    for (const char* l : {"  Mouvements de stock de 2025 : 13 rejoués dans l'ordre de l'ancien logiciel ( 1, F 5, R 2, SE 1, SS 3, ZZ 1)",
                          "  Stock : 1 pièce en négatif après les mouvements de l'année remonte à zéro (une correction du jour ; le journal la nomme)",
                          "  Stock : le stock négatif est autorisé dans le dossier repris"})
        EXPECT_TRUE(s.Resume(QString::fromUtf8(l))) << l << '\n' << s.Rapport.Resume().join(u'\n').toStdString();
    for (const QString& l : {QStringLiteral("  mouvements : 1 sans leur pièce reprise, 1 d'une pièce sans gestion de stock, 1 d'un article inconnu, 0 de "
                                            "quantité nulle"),
                             QStringLiteral("  mouvement 14 : article INCONNU absent de la bibliothèque, non rejoué"),
                             QStringLiteral("  stock négatif après les mouvements ramené à zéro : article %1 (-2)").arg(e),
                             QStringLiteral("  stock négatif autorisé dans le dossier (il était INTERDIT)"),
                             QStringLiteral("  OK      le stock de chaque pièce = son inventaire + ses mouvements de l'année")})
        EXPECT_TRUE(s.DansJournal(l)) << l.toStdString();
    EXPECT_EQ(s.Statut(QStringLiteral("MouvementStock")), QStringLiteral("mouvements de stock de 2025 rejoués ; ceux d'avant font l'inventaire du 31 décembre 2024"));

    // The checks of the articles hold on what the triggers keep.
    s.Etape(ControlerLaReprise);
    for (const char* l : {"  OK      chaque article a la nature garage de sa fiche (TYPEP)", "  OK      chaque article a pour stock total celui de ses dépôts",
                          "  OK      chaque article est dans l'index des mots"})
        EXPECT_TRUE(s.DansJournal(QString::fromUtf8(l))) << l;
    EXPECT_EQ(s.Texte(QStringLiteral("SELECT TYPEP || ' ' || CAST(STOCK_TOTAL AS INTEGER) FROM ARTICLES WHERE ID_ARTICLE = ?"), {b}), QStringLiteral("PIECE 10"));
}

// A movement the database refuses must not stop the replay: it is logged and counted, and the
// following ones are still booked.
TEST(RepriseStock, MouvementsRefusesEtStockInattendu)
{
    Stocks s;
    const int32_t g = s.Article(QStringLiteral("G"));
    const int32_t h = s.Article(QStringLiteral("H"));
    s.Stock(QStringLiteral("G"), 0);
    // 201 is one more than the refusals the journal spells out, so the test sees both the limit of
    // 200 detailed lines and the full total in the blocking line.
    for (int n = 0; n < 201; ++n)
        s.Mouvement(QStringLiteral("G"), QStringLiteral("E"), 7, Le(2, 1), QStringLiteral("SE"), QStringLiteral("X%1").arg(n));
    s.Mouvement(QStringLiteral("G"), QStringLiteral("E"), 1, Le(2, 2), QStringLiteral("SE"));
    // Refusals only this test makes, and a stock the old product never had.
    s.Ecrire(QStringLiteral("CREATE EXCEPTION E_ESSAI_REFUS 'refus d''essai'"));
    // The quantity 7 marks the movements to refuse; the last one of G, with quantity 1, gets past
    // the trigger.
    s.Ecrire(QStringLiteral("CREATE TRIGGER TR_ESSAI_REFUS FOR MOUVEMENTS_STOCK ACTIVE BEFORE INSERT AS BEGIN IF (NEW.QUANTITE = 7) THEN EXCEPTION "
                            "E_ESSAI_REFUS; END"));
    // Puts 0.5 in the first depot with no old stock and no movement to account for it.
    s.Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) SELECT ?, MIN(ID_DEPOT), 0.5 FROM DEPOTS"), {h});
    s.Reprendre();

    int refus = 0;
    for (const QString& l : s.Rapport.Journal())
        refus += l.startsWith(QStringLiteral("  A REGARDER  mouvement ")) && l.contains(QStringLiteral(" refusé : "));
    EXPECT_EQ(refus, 200);
    EXPECT_TRUE(s.DansJournal(QStringLiteral("  BLOQUANT  201 mouvements de stock refusés par Zov Rorade (le journal dit lesquels et pourquoi)")));
    EXPECT_TRUE(s.DansJournal(QStringLiteral("  BLOQUANT  stock : 1 pièce n'a pas en base le stock attendu (inventaire + mouvements)")))
        << s.Rapport.Journal().join(u'\n').toStdString();
    // A refused movement leaves nothing; the one after it is booked.
    EXPECT_EQ(s.Compter(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = ?"), {g}), 1);
    EXPECT_DOUBLE_EQ(s.Physique(g), 1);
    // Refused movements are left out of both the total and the count by kind.
    EXPECT_TRUE(s.Resume(QStringLiteral("  Mouvements de stock de 2025 : 1 rejoués dans l'ordre de l'ancien logiciel (SE 1)")));
    EXPECT_FALSE(s.DansJournal(QStringLiteral("  stock de l'article %1 : 0,5 en base, 0 attendu").arg(h)));
}

// What the dossier keeps on the article's record by itself: its workshop
// nature and its total stock, without a new row version nor a journal line.
TEST(RepriseStock, NatureEtStockTotalDeLaFiche)
{
    Stocks s;
    const int32_t a = s.Article(QStringLiteral("A"));
    s.Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('SEC', 'Second')"));
    // One line with the nature, the total stock and the row version. The expected texts below
    // reuse the version read at the start, so a trigger that raised VERSION_LIGNE while updating
    // the record would fail each comparison.
    const auto fiche = [&] {
        return s.Texte(QStringLiteral("SELECT COALESCE(TYPEP, '-') || ' ' || CAST(STOCK_TOTAL AS NUMERIC(9, 2)) || ' v' || VERSION_LIGNE FROM ARTICLES "
                                      "WHERE ID_ARTICLE = ?"),
                       {a});
    };
    const QString version = s.Texte(QStringLiteral("SELECT VERSION_LIGNE FROM ARTICLES WHERE ID_ARTICLE = ?"), {a});
    const QString articlesAudites = QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'ARTICLES'");
    // Taken as a starting count, since creating the article may already have left lines in the
    // audit journal.
    const int64_t journal = s.Compter(articlesAudites);
    EXPECT_EQ(fiche(), QStringLiteral("- 0.00 v") + version);
    s.Ecrire(QStringLiteral("INSERT INTO ARTICLES_RIVURA (ID_ARTICLE, NATURE_RIVURA) VALUES (?, 'PNEU')"), {a});
    EXPECT_EQ(fiche(), QStringLiteral("PNEU 0.00 v") + version);
    s.Ecrire(QStringLiteral("UPDATE ARTICLES_RIVURA SET NATURE_RIVURA = 'FLUIDE' WHERE ID_ARTICLE = ?"), {a});
    EXPECT_EQ(fiche(), QStringLiteral("FLUIDE 0.00 v") + version);
    // The five parameters are the article, the depot code, the movement type, the direction and
    // the quantity. The quantity stays positive even for an exit; the direction of -1 carries the
    // sign.
    const QString mouvement = QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, (SELECT MIN(ID_DEPOT) FROM DEPOTS WHERE CODE = ?), NULL, NULL, ?, ?, "
                                             "'CORRECTION', NULL, ?, 'STOCK', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                                             "NULL, NULL, NULL, FALSE, FALSE)");
    s.Ecrire(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('STOCK.NEGATIF_PHYSIQUE', 'AUTORISE') MATCHING (CLE)"));
    s.Ecrire(mouvement, {a, QStringLiteral("PRINC"), QStringLiteral("ENTREE"), 1, 2.5});
    s.Ecrire(mouvement, {a, QStringLiteral("SEC"), QStringLiteral("ENTREE"), 1, 4.0});
    s.Ecrire(mouvement, {a, QStringLiteral("PRINC"), QStringLiteral("SORTIE"), -1, 1.0});
    // 2.5 in PRINC plus 4 in SEC less 1 from PRINC makes 5.5 over both depots.
    EXPECT_EQ(fiche(), QStringLiteral("FLUIDE 5.50 v") + version);
    // Removes rows directly, without a stock movement. The total must drop by the 4 of SEC to 1.5,
    // and the nature must go back to empty, shown as "-".
    s.Ecrire(QStringLiteral("DELETE FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = (SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'SEC')"), {a});
    s.Ecrire(QStringLiteral("DELETE FROM ARTICLES_RIVURA WHERE ID_ARTICLE = ?"), {a});
    EXPECT_EQ(fiche(), QStringLiteral("- 1.50 v") + version);
    EXPECT_EQ(s.Compter(articlesAudites), journal);
    // CORRECTION serves for entries and exits alike in these tests, so its row must not be tied to
    // one direction.
    EXPECT_EQ(s.Compter(QStringLiteral("SELECT COUNT(*) FROM MOTIFS_MOUVEMENT WHERE CODE = 'CORRECTION' AND SENS_AUTORISE = 0 AND SYSTEME")), 1);
}
