/*
 * Tests how sales documents of the old software become rows of the new database: letters to types,
 * numbers and dates, chains between documents, customers, totals and lines. A typical test builds
 * a small old source with Entete and Ligne, calls Lancer once, then finds the new row through Id,
 * by old letter and old number, and reads its columns; counters and report lines complete the
 * proof. Source rows must be in place before Lancer, which does the reading and the writing.
 * TxIns, the batch writer, is also driven directly, since parent and child batches must reach the
 * database in the right order.
 */
#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Documents.h"
#include "migration/EntetesDocuments.h"
#include "migration/Parametres.h"
#include "migration/Tiers.h"
#include "migration/TotauxDocuments.h"
#include "tests/support/SommesLignes.h"
#include "tests/migration/Pieces.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Texte.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

TEST(ReprisePieces, LettresEtGenres)
{
    // The letter may be small, as « g » shows, and several letters may share one type: X and B
    // give a delivery note, F and E an invoice, A and K a credit note.
    const QVector<QPair<const char*, const char*>> cas = {{"D", "DEVCLI"}, {"g", "DEVCLI"}, {"O", "ORCLI"}, {"X", "BLCLI"},  {"B", "BLCLI"},
                                                          {"F", "FACCLI"}, {"E", "FACCLI"}, {"A", "AVOCLI"}, {"K", "AVOCLI"}, {"I", "CESINT"},
                                                          {"Z", ""},       {"", ""},        {"FA", ""}};
    for (const auto& [lettre, type] : cas)
        EXPECT_EQ(TypePieceDeLettre(QString::fromLatin1(lettre)), QString::fromLatin1(type)) << lettre;
    EXPECT_TRUE(EstFactureOuAvoir(QStringLiteral("FACCLI")));
    EXPECT_TRUE(EstFactureOuAvoir(QStringLiteral("AVOCLI")));
    EXPECT_FALSE(EstFactureOuAvoir(QStringLiteral("BLCLI")));
    // A total column is HT or TVA followed by a digit, with or without more words, or a name such
    // as MonnaieRef or TotalTTC. Case does not count: « ht3 MO » is one, while « HTX » and a bare
    // « TVA » are not.
    for (const char* n : {"HT0 Piece", "ht3 MO", "TVA1", "MonnaieRef", "TotalTTC"})
        EXPECT_TRUE(EstColonneDeTotal(QString::fromLatin1(n))) << n;
    for (const char* n : {"HTX", "TVA", "Acompte"})
        EXPECT_FALSE(EstColonneDeTotal(QString::fromLatin1(n))) << n;
    // Amounts for the CSV file have a decimal comma, two decimals even when whole, a zero before
    // the comma and no thousands separator: 1234567 gives 1234567,00.
    EXPECT_EQ(MontantCsv(Monnaie::DepuisDouble(119.99)), QStringLiteral("119,99"));
    EXPECT_EQ(MontantCsv(Monnaie::DepuisDouble(-0.5)), QStringLiteral("-0,50"));
    EXPECT_EQ(MontantCsv(Monnaie::DepuisDouble(1234567)), QStringLiteral("1234567,00"));
}

TEST(ReprisePieces, LotsParentsDAbord)
{
    EtapesReprise e;
    // A child that fills its batch while its parent still holds a row: the
    // parent goes first, else the foreign key would refuse the child.
    Connexion().DansTransaction([&] {
        TxIns parent(QStringLiteral("INSERT INTO PIECES_VENTE (ID_PIECE, TYPE_PIECE, NUMERO) VALUES (:p0, :p1, :p2)"),
                     {tpGrandEntier, tpTexte, tpTexte});
        TxIns enfant(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE) VALUES (:p0, :p1)"), {tpGrandEntier, tpEntier});
        // Avant names the batch to write first. It takes the address of a local, so the parent is
        // declared before the child and outlives it.
        enfant.Avant = &parent;
        parent.Entier(0, 900001);
        parent.Chaine(1, QStringLiteral("FACCLI"), 6);
        parent.Chaine(2, QStringLiteral("LOT"), 20);
        // Suivante closes the row being filled. The parent now holds one row, far from the
        // TailleLot that triggers a write, so nothing but the child can send it out in the loop
        // below.
        parent.Suivante();
        // The last turn completes the child's batch and writes it; the count further down fixes
        // that size at 2000 rows.
        for (int i = 0; i < TxIns::TailleLot; ++i) {
            enfant.Entier(0, 900001);
            enfant.Entier(1, i + 1);
            enfant.Suivante();
        }
        EXPECT_EQ(parent.EnAttente(), 0);
        EXPECT_EQ(enfant.EnAttente(), 0);
        EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = 900001"), {}, 0), 2000);
    });
}

// 4500 is two full batches of 2000 and a remainder of 500, so the run needs both the write on a
// full batch and the final write of the rest, for the headers and for their vehicles.
TEST(ReprisePieces, QuatreMilleCinqCentsEntetesParLots)
{
    Documents d;
    // i % 1000 on three digits makes the plates repeat: invoices 1, 1001, 2001, 3001 and 4001
    // share AB-001-CD. The vehicle rows must still number 4500, one for each document and not one
    // for each plate.
    for (int i = 1; i <= 4500; ++i)
        d.Entete(QStringLiteral("Entete Facture"), {{QStringLiteral("Code"), QString::number(i)}, {QStringLiteral("Type"), QStringLiteral("F")},
                                                    {QStringLiteral("Immatriculation"), QStringLiteral("AB-%1-CD").arg(i % 1000, 3, 10, QLatin1Char('0'))}});
    d.Lancer();
    EXPECT_EQ(d.Rapport.NbBloquants(), 0);
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = 'VELCOR'")), 4500);
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES V JOIN PIECES_VENTE P ON P.ID_PIECE = V.ID_PIECE")), 4500);

    // The builder writes by 2000, then the rest when asked.
    Connexion().DansTransaction([&] {
        TxIns i(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER) VALUES (:p0, :p1)"), {tpGrandEntier, tpTexte});
        // The ids are taken as consecutive from invoice 1 on, so premier + n runs through the 4500
        // invoices. This holds as long as the run hands out ids in the order of the headers,
        // without gaps.
        const int64_t premier = d.Id(QStringLiteral("F"), QStringLiteral("1"));
        QVector<int64_t> ecrits;
        for (int n = 0; n < 4500; ++n) {
            i.Entier(0, premier + n);
            i.Chaine(1, QStringLiteral("NON_DEBUTE"), 12);
            i.Suivante();
            // Nothing waiting right after Suivante means that a batch has just been written. The
            // table starts empty, as the run had no repair order, so the counts taken here are
            // 2000 and 4000.
            if (i.EnAttente() == 0)
                ecrits << Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_OR"), {}, 0);
        }
        // The last 500 rows do not fill a batch and wait in the builder until Poser; without this
        // call they would be missing from the table.
        i.Poser();
        ecrits << Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_OR"), {}, 0);
        EXPECT_EQ(ecrits, QVector<int64_t>({2000, 4000, 4500}));
    });
}

TEST(ReprisePieces, LettresNumerosEtDates)
{
    Documents d;
    const QString f = QStringLiteral("Entete Facture");
    // K stands for a credit note elsewhere but is not expected in this table: the document is
    // taken as an invoice, counted and reported, without blocking.
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("1")}, {QStringLiteral("Type"), QStringLiteral("K")}});
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("2")}, {QStringLiteral("Type"), QStringLiteral("A")}});
    // Two characters match no known letter, so no type can be chosen and the document blocks.
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("3")}, {QStringLiteral("Type"), QStringLiteral("FA")}});
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("100")}, {QStringLiteral("Type"), QStringLiteral("F")}});
    // f and F are the same letter, so this is invoice 123 given twice, which blocks. The second
    // one gets no C- number either: that way out is for a clash between counter and workshop.
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("123")}, {QStringLiteral("Type"), QStringLiteral("f")}});
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("123")}, {QStringLiteral("Type"), QStringLiteral("F")}});
    // An invoice without a date gets a fixed one in its place, so DATE_PIECE is still filled.
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("7")}, {QStringLiteral("Type"), QStringLiteral("F")}, {QStringLiteral("Date"), QVariant()}});
    // Counter and workshop invoices come from separate tables, and both have a number 100 while
    // both become FACCLI. The workshop keeps 100 and the counter's invoice is stored as C-100.
    d.Entete(QStringLiteral("EnteteFactureCpt"), {{QStringLiteral("Code"), QStringLiteral("100")}, {QStringLiteral("Type"), QStringLiteral("E")}});
    TxContexte& c = d.Lancer();

    EXPECT_TRUE(d.DansJournal(QStringLiteral("  Entete Facture 1 : type « K » inattendu dans cette table, lu comme « F »")));
    EXPECT_EQ(c.Nb.Valeur(QStringLiteral("lettres inattendues")), 1);
    EXPECT_EQ(d.Champ(QStringLiteral("TYPE_PIECE"), d.Id(QStringLiteral("F"), QStringLiteral("1"))), QStringLiteral("FACCLI"));
    EXPECT_EQ(d.Champ(QStringLiteral("TYPE_PIECE"), d.Id(QStringLiteral("A"), QStringLiteral("2"))), QStringLiteral("AVOCLI"));
    EXPECT_EQ(d.Champ(QStringLiteral("NATURE_AVOIR"), d.Id(QStringLiteral("A"), QStringLiteral("2"))), QStringLiteral("FINANCIER"));
    EXPECT_TRUE(d.Resume(QStringLiteral("  BLOQUANT  Entete Facture : type de document « FA » inconnu (document 3)")) ||
                d.DansJournal(QStringLiteral("  BLOQUANT  Entete Facture : type de document « FA » inconnu (document 3)")))
        << d.Rapport.Journal().join(u'\n').toStdString();

    // The lookup goes by old letter and old number, so E tells the counter's 100 from the
    // workshop's although both are now FACCLI. A small letter does as well.
    const int64_t comptoir = d.Id(QStringLiteral("e"), QStringLiteral("100"));
    ASSERT_GT(comptoir, 0);
    EXPECT_EQ(d.Champ(QStringLiteral("NUMERO"), comptoir), QStringLiteral("C-100"));
    EXPECT_EQ(d.Champ(QStringLiteral("NUMERO"), d.Id(QStringLiteral("F"), QStringLiteral("100"))), QStringLiteral("100"));
    EXPECT_TRUE(d.Resume(QStringLiteral("  Numéros : 1 document du comptoir dont le numéro était déjà pris par l'atelier, repris sous C-")));
    EXPECT_GT(d.Id(QStringLiteral("f"), QStringLiteral("123")), 0);
    EXPECT_EQ(d.Id(QStringLiteral("F"), QStringLiteral("C-123")), 0);
    // C-100 exists as a NUMERO in the database but is not an old number, so the lookup does not
    // know it.
    EXPECT_EQ(d.Id(QStringLiteral("F"), QStringLiteral("C-100")), 0);
    // The two are the unknown type FA and the double 123. The letter K, the missing date and the
    // clash of numbers are settled without blocking.
    EXPECT_EQ(d.Rapport.NbBloquants(), 2);
    EXPECT_TRUE(d.Rapport.Journal().join(u'\n').contains(QStringLiteral("Entete Facture : le document 123 est en double")));
    EXPECT_EQ(d.Champ(QStringLiteral("DATE_PIECE"), d.Id(QStringLiteral("F"), QStringLiteral("7"))), QStringLiteral("2000-01-01"));
    // A document carries the tariff type of its customer: the rows where both agree must number as
    // many as the rows brought in. IS NOT DISTINCT FROM holds two nulls as equal, where = would
    // leave those rows out, and NULLIF with TRIM turns a blank type into a null.
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = 'VELCOR' AND TYPE_TARIF IS NOT DISTINCT FROM "
                                       "(SELECT NULLIF(TRIM(C.TYPE_TARIF), '') FROM TIERS_CLIENT C WHERE C.ID_TIERS = PIECES_VENTE.ID_TIERS)")),
              d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = 'VELCOR'")));

    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = 'VELCOR' AND CATEGORIE_VENTE IS NOT DISTINCT FROM "
                                       "(SELECT C.CATEGORIE_VENTE FROM TIERS_CLIENT C WHERE C.ID_TIERS = PIECES_VENTE.ID_TIERS)")),
              d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = 'VELCOR'")));

    // A step that has not run knows no document.
    TxContexte autre(d.Rapport, *d.Source);
    // The rows are in the database, yet a new context on the same report and source finds nothing:
    // the lookup lives in the context that ran the step.
    EXPECT_EQ(IdPieceReprise(autre, QStringLiteral("F"), QStringLiteral("100")), 0);
}

// Transfers lead from quotes 10 and 11 to order 20, from there to invoice 30, then to credit note
// 31. One more starts from invoice 99, which has no header.
TEST(ReprisePieces, Chaines)
{
    Documents d;
    // The first two rows have the ids 2 and 1, in that order. Order 20 can hold a single origin
    // and is expected to take quote 11, whose transfer has the smaller Id though its row comes
    // later. The small letters of that row must be understood too.
    d.Table(QStringLiteral("TransfertDoc"), {{QStringLiteral("Id"), caEntier}, {QStringLiteral("TypeDocOrig"), caTexte}, {QStringLiteral("CodeDocOrig"), caTexte},
                                              {QStringLiteral("TypeDocDest"), caTexte}, {QStringLiteral("CodeDocDest"), caTexte}})
        .Ajouter({2, QStringLiteral("D"), QStringLiteral("10"), QStringLiteral("O"), QStringLiteral("20")})
        .Ajouter({1, QStringLiteral("d"), QStringLiteral("11"), QStringLiteral("o"), QStringLiteral("20")})
        .Ajouter({3, QStringLiteral("O"), QStringLiteral("20"), QStringLiteral("F"), QStringLiteral("30")})
        .Ajouter({4, QStringLiteral("F"), QStringLiteral("30"), QStringLiteral("A"), QStringLiteral("31")})
        .Ajouter({5, QStringLiteral("F"), QStringLiteral("99"), QStringLiteral("A"), QStringLiteral("32")});
    // Quote 12 is in no transfer and shows the state of a quote left alone.
    for (const char* n : {"10", "11", "12"})
        d.Entete(QStringLiteral("Entete Devis"), {{QStringLiteral("Code"), QString::fromLatin1(n)}});
    d.Entete(QStringLiteral("Entete OR"), {{QStringLiteral("Code"), QStringLiteral("20")}});
    d.Entete(QStringLiteral("Entete OR"), {{QStringLiteral("Code"), QStringLiteral("21")}});
    d.Entete(QStringLiteral("Entete Facture"), {{QStringLiteral("Code"), QStringLiteral("30")}, {QStringLiteral("Date"), QDate(2025, 3, 2)}});
    d.Entete(QStringLiteral("Entete Facture"),
             {{QStringLiteral("Code"), QStringLiteral("31")}, {QStringLiteral("Type"), QStringLiteral("A")}, {QStringLiteral("Date"), QDate(2025, 3, 3)}});
    d.Entete(QStringLiteral("Entete Facture"),
             {{QStringLiteral("Code"), QStringLiteral("32")}, {QStringLiteral("Type"), QStringLiteral("A")}, {QStringLiteral("Date"), QDate(2025, 3, 3)}});
    d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  chaînes : 4 documents issus d'un autre")));
    EXPECT_EQ(d.Statut(QStringLiteral("TransfertDoc")), QStringLiteral("les chaînes devis -> facture -> avoir"));
    // Both quotes count as turned into an order and accepted, although the order's
    // ID_PIECE_ORIGINE has room for just one of them.
    for (const char* n : {"10", "11"}) {
        const int64_t id = d.Id(QStringLiteral("D"), QString::fromLatin1(n));
        EXPECT_EQ(d.Champ(QStringLiteral("ETAT"), id), QStringLiteral("TRANSFORME")) << n;
        EXPECT_EQ(d.Champ(QStringLiteral("SUIVI"), id), QStringLiteral("ACCEPTE")) << n;
    }
    EXPECT_EQ(d.Champ(QStringLiteral("ETAT"), d.Id(QStringLiteral("D"), QStringLiteral("12"))), QStringLiteral("VALIDE"));
    EXPECT_EQ(d.Champ(QStringLiteral("SUIVI"), d.Id(QStringLiteral("D"), QStringLiteral("12"))), QStringLiteral("ATTENTE"));
    const int64_t ordre = d.Id(QStringLiteral("O"), QStringLiteral("20"));
    EXPECT_EQ(d.Champ(QStringLiteral("ID_PIECE_ORIGINE"), ordre), QString::number(d.Id(QStringLiteral("D"), QStringLiteral("11"))));
    // An order that led to an invoice is finished; order 21, which has no transfer, is not
    // started.
    EXPECT_EQ(d.Texte(QStringLiteral("SELECT ETAT_ATELIER FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"), {QVariant::fromValue(ordre)}), QStringLiteral("TERMINE"));
    EXPECT_EQ(d.Texte(QStringLiteral("SELECT ETAT_ATELIER FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"), {QVariant::fromValue(d.Id(QStringLiteral("O"), QStringLiteral("21")))}),
              QStringLiteral("NON_DEBUTE"));
    EXPECT_EQ(d.Champ(QStringLiteral("ID_PIECE_ORIGINE"), d.Id(QStringLiteral("A"), QStringLiteral("31"))),
              QString::number(d.Id(QStringLiteral("F"), QStringLiteral("30"))));
    // Invoice 99 is gone, so there is no id to link to: its old number is kept as text and
    // ID_PIECE_ORIGINE stays null.
    EXPECT_EQ(d.Champ(QStringLiteral("ORIGINE_PURGEE"), d.Id(QStringLiteral("A"), QStringLiteral("32"))), QStringLiteral("99"));
    EXPECT_EQ(d.Champ(QStringLiteral("ID_PIECE_ORIGINE"), d.Id(QStringLiteral("A"), QStringLiteral("32"))), QStringLiteral("<nul>"));
}

TEST(ReprisePieces, ClientsDisparusCivilitesEtNote)
{
    Documents d;
    const QString f = QStringLiteral("Entete Facture");
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("1")}, {QStringLiteral("Client"), QStringLiteral("PARTI")}, {QStringLiteral("Nom"), QStringLiteral("Dupont")},
                 {QStringLiteral("Cp"), QStringLiteral("75001")}, {QStringLiteral("Date"), QDate(2025, 3, 1)}});
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("2")}, {QStringLiteral("Client"), QStringLiteral("parti")}, {QStringLiteral("Nom"), QStringLiteral("Autre")},
                 {QStringLiteral("Date"), QDate(2025, 3, 2)}, {QStringLiteral("Civilite"), QStringLiteral("Sa Grâce")},
                 {QStringLiteral("Memo"), QStringLiteral("Client pressé")}, {QStringLiteral("Assureur"), QStringLiteral("MAAF")},
                 {QStringLiteral("CODETVA1"), QStringLiteral("N")}, {QStringLiteral("TotalTTC"), 0.0}});
    TxContexte& c = d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'PARTI' AND ACTIF = FALSE")), 1);
    // One customer is recreated for the two invoices, « PARTI » and « parti »: codes are compared
    // without case, and the second invoice reuses what the first one caused to be created.
    EXPECT_EQ(c.Nb.Valeur(QStringLiteral("clients disparus recrees")), 1);
    const int64_t premier = d.Id(QStringLiteral("F"), QStringLiteral("1")), second = d.Id(QStringLiteral("F"), QStringLiteral("2"));
    EXPECT_EQ(d.Champ(QStringLiteral("ID_TIERS"), premier), d.Champ(QStringLiteral("ID_TIERS"), second));
    EXPECT_TRUE(d.Resume(QStringLiteral("  Clients disparus : 1 client supprimé dans l'ancien logiciel mais cité par des documents, recréé "
                                        "inactif depuis ces documents")));
    // The old title is not taken as a known one, so it is kept in front of the name and
    // FACT_CIVILITE stays null. Nothing of what the old document showed is lost.
    EXPECT_EQ(d.Champ(QStringLiteral("FACT_NOM"), second), QStringLiteral("Sa Grâce Autre"));
    EXPECT_EQ(d.Champ(QStringLiteral("FACT_CIVILITE"), second), QStringLiteral("<nul>"));
    // The memo comes first, then a blank line, a heading and the old field as « name : value ».
    // Lines end in CR LF, which the comparison includes.
    EXPECT_EQ(d.Champ(QStringLiteral("NOTE"), second), QStringLiteral("Client pressé\r\n\r\nRepris de l'ancien logiciel :\r\nAssureur : MAAF"));
}

namespace {

// One document of the totals test: what the old software stored, then what the run must work out
// again from the lines.
struct CasTotaux {
    const char* Numero;
    QDate Date;
    double Ttc;
    double Tva;       // old VAT of the header
    // Zero means that no second line is written; otherwise it is taxed at 5.5 %.
    double HtLignes2; // the second line's HT (the first is 100.00 at 20 %)
    double HtEntete;
    bool CalculTva;
    double Peinture;
    double Port;
    // Expected
    double HtNet;
    double TvaCalcul;
    double TtcCalcul;
    // Label of the free line at the foot that takes up a rounding gap.
    const char* Libre1;
    const char* Genre; // "" for no record
};

} // namespace

TEST(ReprisePieces, TotauxRefaitsDesLignes)
{
    // The common base is 100 at 20 %, so 20.00, and 50 at 5.5 %, so 2.75: HT 150.00, VAT 22.75,
    // TTC 172.75. Case 2 has an old TTC one cent higher, and the cent becomes a free line: HT
    // 150.01. Cases 3 and 4 have the same gap of 0.50 on either side of a new year: the later one
    // gets a free line, the earlier one keeps 172.75 and is recorded. In case 5 the old VAT agrees
    // and the TTC alone is off, hence another genre.
    const QVector<CasTotaux> cas = {
        {"1", QDate(2015, 5, 1), 172.75, 22.75, 50, 150, true, 0, 0, 150.00, 22.75, 172.75, "", ""},
        {"2", QDate(2015, 5, 1), 172.76, 22.76, 50, 150, true, 0, 0, 150.01, 22.75, 172.76, "Divers", ""},
        {"3", QDate(2024, 1, 1), 173.25, 23.25, 50, 150, true, 0, 0, 150.50, 22.75, 173.25, "Divers", ""},
        {"4", QDate(2023, 12, 31), 173.25, 23.25, 50, 150, true, 0, 0, 150.00, 22.75, 172.75, "", "TVA arrondie par nature"},
        {"5", QDate(2023, 12, 31), 173.25, 22.75, 50, 150, true, 0, 0, 150.00, 22.75, 172.75, "", "TTC arrondi"},
        {"6", QDate(2025, 3, 1), 119.99, 20.0, 0, 100, true, 0, 0, 99.99, 20.00, 119.99, "", "lignes et en-tête"},
        {"7", QDate(2025, 3, 1), 120.00, 20.0, 0, 100, false, 0, 0, 100.00, 0.00, 100.00, "", "sans TVA"},
        {"8", QDate(2025, 3, 1), 172.75, 22.75, 50, 150, true, 30, 0, 150.00, 22.75, 172.75, "", ""},
        {"9", QDate(2025, 3, 1), 184.75, 24.75, 50, 150, true, 0, 10, 160.00, 24.75, 184.75, "", ""},
    };
    Documents d;
    for (const CasTotaux& k : cas) {
        const QString n = QString::fromLatin1(k.Numero);
        // Case 7 turns CalCulTva off, so its line at 20 % bears no VAT: 100.00 against the old
        // 120.00. Case 9 adds a carriage of 10 whose own rate is 0 but which is expected at 20 %:
        // VAT 22.75 + 2.00 = 24.75 and TTC 160 + 24.75 = 184.75.
        d.Entete(QStringLiteral("Entete Facture"),
                 {{QStringLiteral("Code"), n}, {QStringLiteral("Type"), QStringLiteral("F")}, {QStringLiteral("Date"), k.Date},
                  {QStringLiteral("HT1 Piece"), k.HtEntete}, {QStringLiteral("TVA1 Piece"), k.Tva}, {QStringLiteral("TotalTTC"), k.Ttc},
                  {QStringLiteral("CalCulTva"), k.CalculTva}, {QStringLiteral("Montant Peint"), k.Peinture}, {QStringLiteral("PortHT"), k.Port},
                  {QStringLiteral("TauxTvaPort"), 0.0}, {QStringLiteral("PieceTrans"), true}});
        // Case 6 has a line of 99.99 under a header of 100. Its VAT of 19.998 rounds to 20.00 and
        // its TTC of 119.99 equals the old one, yet it is recorded because lines and header
        // differ. The std::string makes this compare text and not pointers.
        const double premiere = std::string(k.Numero) == "6" ? 99.99 : 100.0;
        d.Ligne(QStringLiteral("Ligne Facture"), {{QStringLiteral("CodeFacture"), n}, {QStringLiteral("NumeroLigne"), 1}, {QStringLiteral("TypeLigne"), QStringLiteral("R")},
                                                  {QStringLiteral("TotalLigneHT"), premiere}, {QStringLiteral("TauxTVA"), 20.0}});
        if (k.HtLignes2 != 0)
            d.Ligne(QStringLiteral("Ligne Facture"), {{QStringLiteral("CodeFacture"), n}, {QStringLiteral("NumeroLigne"), 2}, {QStringLiteral("TypeLigne"), QStringLiteral("R")},
                                                      {QStringLiteral("TotalLigneHT"), k.HtLignes2}, {QStringLiteral("TauxTVA"), 5.5}});
    }
    TxContexte& c = d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    // The gaps are gathered during Lancer, under the id of the document. One without a record
    // gives a default string from value(), so an unexpected record fails the test as well as a
    // missing one.
    QHash<int64_t, QString> genres;
    for (const TxEcartCentimes& e : c.Documents->EcartsCentimes)
        genres.insert(e.IdPiece, e.Genre);
    for (const CasTotaux& k : cas) {
        const int64_t id = d.Id(QStringLiteral("F"), QString::fromLatin1(k.Numero));
        const auto montant = [&](const char* col) { return d.Champ(QString::fromLatin1(col), id).toDouble(); };
        EXPECT_NEAR(montant("TOTAL_HT_NET"), k.HtNet, 0.0001) << k.Numero;
        EXPECT_NEAR(montant("TOTAL_TVA"), k.TvaCalcul, 0.0001) << k.Numero;
        EXPECT_NEAR(montant("TOTAL_TTC"), k.TtcCalcul, 0.0001) << k.Numero;
        // These two equalities must hold for the new totals even where they leave the old ones: HT
        // + VAT is the TTC, and the TTC less the deposit is what remains to pay.
        EXPECT_NEAR(montant("TOTAL_HT_NET") + montant("TOTAL_TVA"), montant("TOTAL_TTC"), 0.00001) << k.Numero;
        EXPECT_NEAR(montant("TOTAL_TTC") - montant("ACOMPTE"), montant("NET_A_PAYER"), 0.00001) << k.Numero;
        EXPECT_EQ(d.Champ(QStringLiteral("COALESCE(LIBRE1_LIBELLE, '')"), id), QString::fromLatin1(k.Libre1)) << k.Numero;
        EXPECT_EQ(genres.value(id), QString::fromUtf8(k.Genre)) << k.Numero;
    }
    const int64_t divers = d.Id(QStringLiteral("F"), QStringLiteral("2"));
    // EXO keeps the rounding line out of the VAT, so 0.01 more HT moves the TTC by exactly 0.01
    // and leaves the VAT at 22.75.
    EXPECT_EQ(d.Champ(QStringLiteral("LIBRE1_CODE_TVA"), divers), QStringLiteral("EXO"));
    EXPECT_NEAR(d.Champ(QStringLiteral("LIBRE1_MONTANT"), divers).toDouble(), 0.01, 0.00001);
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  FACCLI 2 : arrondi du TTC de l'ancien logiciel (0,01) mis en ligne libre du pied, sans TVA")));
    // The paint amount of case 8 was not billed: the old TTC of 172.75 is reached without its 30.
    // It is therefore left out of the second free line and counted below.
    EXPECT_NEAR(d.Champ(QStringLiteral("LIBRE2_MONTANT"), d.Id(QStringLiteral("F"), QStringLiteral("8"))).toDouble(), 0, 0.00001);
    EXPECT_EQ(c.Nb.Valeur(QStringLiteral("ingredients non factures")), 1);
    // Reads the rate through the VAT code stored for the carriage: 20, though the header gave 0.
    EXPECT_EQ(d.Texte(QStringLiteral("SELECT T.TAUX FROM PIECES_VENTE P JOIN TVA T ON T.CODE = P.PORT_CODE_TVA WHERE P.ID_PIECE = ?"),
                      {QVariant::fromValue(d.Id(QStringLiteral("F"), QStringLiteral("9")))})
                  .toDouble(),
              20.0);
    // The lines add up to the header's line total.
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.REPRISE = 'VELCOR' AND P.TOTAL_HT_LIGNES <> "
                                       "(SELECT COALESCE(SUM(L.MONTANT_HT), 0) FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE)")),
              0);
    // Each keeps the sums of its article lines the statistics read.
    EXPECT_EQ(DocumentsAuxSommesEcartees(), u"");

    // The list of differences.
    Connexion().DansTransaction([&] { RapporterEcartsCentimes(c); });
    // The stamp in the name is a constant here, so the time of the run has to come from the
    // fixture and not from the clock.
    const QString nom = QStringLiteral("ecarts_centimes_20250315_140327.csv");
    // The four are cases 4 to 7, the ones with a genre. Cases 2 and 3 had a gap too, but their
    // free line closes it.
    EXPECT_TRUE(d.Resume(QStringLiteral("  Totaux : 4 documents n'ont pas, au centime, le TTC de l'ancien logiciel ; Zov Rorade refait leurs totaux "
                                        "de leurs lignes. Liste et raison : ") + nom));
    EXPECT_TRUE(d.Resume(QStringLiteral("    TVA arrondie par nature : 1 document, dont 1 facture ou avoir sans règlement")));
    QFile fichier(d.R.Travail + u'/' + nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray octets = fichier.readAll();
    // The file opens with the UTF-8 byte order mark, which lets a spreadsheet recognise the
    // accents, then the row of titles. Semicolons separate the fields, as the amounts already use
    // the comma.
    EXPECT_TRUE(octets.startsWith(QByteArray("\xEF\xBB\xBF") +
                                  QStringLiteral("Type;Numéro;Date;HT ancien logiciel;TVA ancien logiciel;TTC ancien logiciel;HT Zov Rorade;TVA Zov "
                                                 "Rorade;TTC Zov Rorade;Écart TTC;Genre;Raison;Réglé;Reste dû\r\n")
                                      .toUtf8()));
    // The row of case 6 has a TTC gap of 0,00, so its reason has to explain why it is listed: it
    // gives the two HT amounts. Nothing was paid, hence « non » and 119,99 still due.
    EXPECT_TRUE(octets.contains(QStringLiteral("FACCLI;6;01/03/2025;100,00;20,00;119,99;99,99;20,00;119,99;0,00;lignes et en-tête;les lignes ne font "
                                               "pas le HT de l'en-tête dans l'ancien logiciel (lignes 99,99, en-tête 100,00);non;119,99\r\n")
                                    .toUtf8()))
        << octets.toStdString();
}

TEST(ReprisePieces, SansEcartNiFichier)
{
    Documents d;
    d.Entete(QStringLiteral("Entete Facture"), {{QStringLiteral("Code"), QStringLiteral("1")}});
    TxContexte& c = d.Lancer();
    Connexion().DansTransaction([&] { RapporterEcartsCentimes(c); });
    EXPECT_TRUE(d.Resume(QStringLiteral("  Totaux : chaque document a, au centime, le TTC de l'ancien logiciel.")));
    // The wildcard catches a list of differences whatever its stamp, so no file may be left even
    // under another time.
    EXPECT_TRUE(QDir(d.R.Travail).entryList({QStringLiteral("ecarts_centimes_*")}).isEmpty());
}

TEST(ReprisePieces, Lignes)
{
    Documents d;
    const QString f = QStringLiteral("Entete Facture"), lf = QStringLiteral("Ligne Facture");
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("1")}, {QStringLiteral("Immatriculation"), QStringLiteral("AB-123-CD")}});
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("2")}, {QStringLiteral("CalCulTva"), false}});
    d.Entete(f, {{QStringLiteral("Code"), QStringLiteral("3")}, {QStringLiteral("CalCulTva"), true}});
    // Adds the key columns to the values given. v is taken by value, so the insertions stay inside
    // the lambda.
    const auto ligne = [&](const char* piece, int n, const char* type, Valeurs v) {
        v.insert(QStringLiteral("CodeFacture"), QString::fromLatin1(piece));
        v.insert(QStringLiteral("NumeroLigne"), n);
        v.insert(QStringLiteral("TypeLigne"), QString::fromLatin1(type));
        d.Ligne(lf, v);
    };
    // 45 characters, against the 40 that REFERENCE keeps.
    const QString longue = QString(45, u'R');
    // The old total tells which figure was billed: 1.5 × 60 = 90 is the time, so the quantity
    // becomes 1.5, in hours. The next line has the same time but a total of 60 = 1 × 60, so its
    // quantity stays 1.
    ligne("1", 1, "M", {{QStringLiteral("Quantite"), 1.0}, {QStringLiteral("Temps Facture"), 1.5}, {QStringLiteral("PrixVente"), 60.0},
                        {QStringLiteral("TotalLigneHT"), 90.0}, {QStringLiteral("TauxTVA"), 20.0}, {QStringLiteral("CodeArticle"), QStringLiteral("MO1")},
                        {QStringLiteral("LibelleLigne"), QStringLiteral("Vidange")}});
    ligne("1", 2, "M", {{QStringLiteral("Quantite"), 1.0}, {QStringLiteral("Temps Facture"), 1.5}, {QStringLiteral("PrixVente"), 60.0},
                        {QStringLiteral("TotalLigneHT"), 60.0}, {QStringLiteral("TauxTVA"), 20.0}});
    // A text line with a label becomes TEXTE and one without becomes VIDE. The third has an amount
    // of 12: it stays a text with an amount of 0, and the journal keeps the trace of the 12,00.
    ligne("1", 3, "T", {{QStringLiteral("LibelleLigne"), QStringLiteral("Merci")}});
    ligne("1", 4, "T", {});
    ligne("1", 5, "T", {{QStringLiteral("LibelleLigne"), QStringLiteral("Forfait")}, {QStringLiteral("TotalLigneHT"), 12.0}});
    // AB123CD is the plate of the header without its dashes, so it must not be reported, unlike
    // ZZ-999-ZZ on the next line. Gestion Peinture marks the line as an ingredient in the
    // companion table.
    ligne("1", 6, "P", {{QStringLiteral("CodeArticle"), longue}, {QStringLiteral("Quantite"), 2.0}, {QStringLiteral("TotalLigneHT"), 10.0},
                        {QStringLiteral("TauxTVA"), 20.0}, {QStringLiteral("Gestion Peinture"), true}, {QStringLiteral("Immat"), QStringLiteral("AB123CD")}});
    ligne("1", 7, "R", {{QStringLiteral("TotalLigneHT"), 5.0}, {QStringLiteral("TauxTVA"), 20.0}, {QStringLiteral("Immat"), QStringLiteral("ZZ-999-ZZ")}});
    // The header has CalCulTva off, which wins over the rate of 20 on the line: rate and VAT are 0
    // and the code is EXO.
    ligne("2", 1, "R", {{QStringLiteral("TotalLigneHT"), 10.0}, {QStringLiteral("TauxTVA"), 20.0}});
    // No header has the number 88. Its two lines are dropped and both counted, while the journal
    // names the document once.
    ligne("88", 1, "R", {{QStringLiteral("TotalLigneHT"), 1.0}});
    ligne("88", 2, "R", {{QStringLiteral("TotalLigneHT"), 1.0}});
    // Read unsorted: its number is a long text, which the old engine does not sort.
    const QVector<TxColonneAccess> memo = {{QStringLiteral("CodeFacture"), caMemo}, {QStringLiteral("NumeroLigne"), caEntier}, {QStringLiteral("TypeLigne"), caTexte},
                                           {QStringLiteral("LibelleLigne"), caTexte}};
    // Numbers may repeat or go back in an unsorted read. One that is not above the last order used
    // becomes that order plus 1: 1, 2, 2, 3 gives 1, 2, 3, 4 and, for the next quote, 5, 2 gives
    // 5, 6.
    for (int n : {1, 2, 2, 3})
        d.Ligne(QStringLiteral("Ligne Devis"), {{QStringLiteral("CodeFacture"), QStringLiteral("3")}, {QStringLiteral("NumeroLigne"), n},
                                                {QStringLiteral("LibelleLigne"), QStringLiteral("x")}}, memo);
    for (int n : {5, 2})
        d.Ligne(QStringLiteral("Ligne Devis"), {{QStringLiteral("CodeFacture"), QStringLiteral("4")}, {QStringLiteral("NumeroLigne"), n},
                                                {QStringLiteral("LibelleLigne"), QStringLiteral("y")}}, memo);
    d.Entete(QStringLiteral("Entete Devis"), {{QStringLiteral("Code"), QStringLiteral("3")}});
    d.Entete(QStringLiteral("Entete Devis"), {{QStringLiteral("Code"), QStringLiteral("4")}});
    TxContexte& c = d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);

    const int64_t un = d.Id(QStringLiteral("F"), QStringLiteral("1"));
    // Reads one column of a line as text. The column name goes into the SQL itself, since a name
    // cannot be bound as a parameter, and a null comes back as <nul> so that it differs from an
    // empty text.
    const auto champ = [&](int64_t piece, int ordre, const char* col) {
        return d.Texte(QStringLiteral("SELECT COALESCE(CAST(") + QString::fromLatin1(col) +
                           QStringLiteral(" AS VARCHAR(200)), '<nul>') FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? AND ORDRE = ?"),
                       {QVariant::fromValue(piece), ordre});
    };
    EXPECT_EQ(champ(un, 1, "QUANTITE").toDouble(), 1.5);
    EXPECT_EQ(champ(un, 1, "UNITE"), QStringLiteral("H"));
    EXPECT_EQ(champ(un, 2, "QUANTITE").toDouble(), 1.0);
    EXPECT_EQ(champ(un, 3, "TYPE_LIGNE"), QStringLiteral("TEXTE"));
    EXPECT_EQ(champ(un, 4, "TYPE_LIGNE"), QStringLiteral("VIDE"));
    EXPECT_EQ(champ(un, 5, "TYPE_LIGNE"), QStringLiteral("TEXTE"));
    EXPECT_EQ(champ(un, 5, "MONTANT_HT").toDouble(), 0.0);
    EXPECT_TRUE(d.Rapport.Journal().join(u'\n').contains(QStringLiteral("Ligne Facture 1 ligne 5 : ligne de texte avec un montant (12,00), reprise en texte")));
    EXPECT_EQ(champ(un, 6, "REFERENCE"), longue.left(40));
    // The code matches no article in this run: the line keeps its shortened reference and its
    // depot, without a link to an article.
    EXPECT_EQ(champ(un, 6, "ID_ARTICLE"), QStringLiteral("<nul>"));
    EXPECT_EQ(champ(un, 6, "ID_DEPOT"), QString::number(c.IdDepot));
    EXPECT_EQ(champ(un, 7, "REFERENCE"), QStringLiteral("<nul>"));
    // Each document keeps the sums of its article lines the statistics read.
    EXPECT_EQ(DocumentsAuxSommesEcartees(), u"");
    // Backs up the check above, which would also pass if the sums were zero on both sides.
    EXPECT_GT(d.Texte(QStringLiteral("SELECT QUANTITE_LIGNES FROM PIECES_VENTE WHERE ID_PIECE = ?"), {QVariant::fromValue(un)}).toDouble(), 0);
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES_RIVURA R JOIN PIECES_VENTE_LIGNES L ON L.ID_LIGNE = R.ID_LIGNE "
                                       "WHERE L.ID_PIECE = ? AND L.ORDRE = 6 AND R.INGREDIENT"),
                        {QVariant::fromValue(un)}),
              1);
    const QString journal = d.Rapport.Journal().join(u'\n');
    EXPECT_FALSE(journal.contains(QStringLiteral("Ligne Facture 1 ligne 6 : la ligne porte une autre plaque")));
    EXPECT_TRUE(journal.contains(QStringLiteral("Ligne Facture 1 ligne 7 : la ligne porte une autre plaque que le document")));
    const int64_t sansTva = d.Id(QStringLiteral("F"), QStringLiteral("2"));
    EXPECT_EQ(champ(sansTva, 1, "TAUX_TVA").toDouble(), 0.0);
    EXPECT_EQ(champ(sansTva, 1, "MONTANT_TVA").toDouble(), 0.0);
    EXPECT_EQ(champ(sansTva, 1, "CODE_TVA"), QStringLiteral("EXO"));
    EXPECT_EQ(journal.count(QStringLiteral("Ligne Facture : lignes du document 88, absent des en-têtes de l'ancien logiciel : non reprises")), 1);
    EXPECT_EQ(c.Nb.Valeur(QStringLiteral("lignes sans en-tete")), 2);
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  Ligne Facture : 1 lignes de main-d'oeuvre prennent le temps facturé pour quantité ; 3 sans article")));

    EXPECT_TRUE(journal.contains(QStringLiteral("  Ligne Devis : lignes que l'ancien logiciel ne sait pas trier (")));
    const auto ordres = [&](const char* numero) {
        QVector<int64_t> l;
        // Sorted by ID_LIGNE and not by ORDRE: a sort by ORDRE would hide a line stored with an
        // order lower than the one before it.
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral("SELECT ORDRE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? ORDER BY ID_LIGNE"));
        q->Lier(0, QVariant::fromValue(d.Id(QStringLiteral("D"), QString::fromLatin1(numero))));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            l << q->Champ(0).Entier64();
        return l;
    };
    EXPECT_EQ(ordres("3"), QVector<int64_t>({1, 2, 3, 4}));
    EXPECT_EQ(ordres("4"), QVector<int64_t>({5, 6}));
    // COALESCE makes a document without lines count as 0, so invoice 3, which has none, is
    // compared as well.
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.REPRISE = 'VELCOR' AND P.TOTAL_HT_LIGNES <> "
                                       "(SELECT COALESCE(SUM(L.MONTANT_HT), 0) FROM PIECES_VENTE_LIGNES L WHERE L.ID_PIECE = P.ID_PIECE)")),
              0);
    EXPECT_EQ(d.Statut(lf), QStringLiteral("lignes des documents de vente"));
}

// A line cites its article by the old code as written: two articles whose
// codes differ only by case each get their own lines.
TEST(ReprisePieces, LignesDesArticlesRenommes)
{
    Documents d;
    int32_t grand = 0, petit = 0;
    // Fills the two article tables of the context ahead of the document step, which looks the
    // lines up in them. A key is the type of the line, a bar and the old code. The second article
    // has the new code ab-2 but is found under its old one, ab.
    d.AvantDocuments = [&](TxContexte& c) {
        grand = int32_t(xScalaireEntier(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES ('AB', 'Premier') RETURNING ID_ARTICLE")));
        petit = int32_t(xScalaireEntier(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES ('ab-2', 'Second') RETURNING ID_ARTICLE")));
        c.Articles.insert(QStringLiteral("P|AB"), {grand, QStringLiteral("UNITE"), QStringLiteral("PIECE"), QStringLiteral("Premier")});
        c.ArticlesRenommes.insert(QStringLiteral("P|ab"), {petit, QStringLiteral("UNITE"), QStringLiteral("PIECE"), QStringLiteral("Second")});
    };
    d.Entete(QStringLiteral("Entete Facture"), {{QStringLiteral("Code"), QStringLiteral("1")}});
    int n = 0;
    // « ab » is an exact key of the renamed articles and gives the second one. « AB » and « aB »
    // are not, and fall back on Articles without regard to case, which gives the first.
    for (const char* code : {"AB", "ab", "aB"})
        d.Ligne(QStringLiteral("Ligne Facture"), {{QStringLiteral("CodeFacture"), QStringLiteral("1")}, {QStringLiteral("NumeroLigne"), ++n},
                                                  {QStringLiteral("TypeLigne"), QStringLiteral("P")}, {QStringLiteral("CodeArticle"), QString::fromLatin1(code)},
                                                  {QStringLiteral("Quantite"), 1.0}, {QStringLiteral("TotalLigneHT"), 10.0},
                                                  {QStringLiteral("TauxTVA"), 20.0}});
    d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral("SELECT ID_ARTICLE FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? ORDER BY ORDRE"));
    q->Lier(0, QVariant::fromValue(d.Id(QStringLiteral("F"), QStringLiteral("1"))));
    QVector<int32_t> articles;
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        articles << q->Champ(0).Entier();
    // grand and petit are set while Lancer runs, through the captures by reference, so they can be
    // compared only after it.
    EXPECT_EQ(articles, QVector<int32_t>({grand, petit, grand}));
}

TEST(ReprisePieces, TablesSansReprise)
{
    {
        Documents d;
        // One table has a row and the other none. The first gets a status with the reason it is
        // left out; the empty one gets no status, as it has nothing to lose.
        d.Table(QStringLiteral("EnteteInventaire"), {{QStringLiteral("Code"), caTexte}}).Ajouter({QStringLiteral("1")});
        d.Table(QStringLiteral("EnteteVide"), {{QStringLiteral("Code"), caTexte}});
        d.Lancer();
        EXPECT_EQ(d.Rapport.NbBloquants(), 0);
        EXPECT_TRUE(d.Statut(QStringLiteral("EnteteInventaire")).startsWith(QStringLiteral("non reprise : documents de stock (")));
        EXPECT_EQ(d.Statut(QStringLiteral("EnteteVide")), QString());
        EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE REPRISE = 'VELCOR'")), 0);
        EXPECT_TRUE(d.Resume(QStringLiteral("  Devis : 0 ; ordres de réparation : 0 ; cessions internes : 0 ; bons de livraison : 0 ; factures : 0 ; "
                                            "avoirs : 0 ; lignes : 0")));
    }
    // The same unknown table with one row, in both modes. A normal run blocks, so that its
    // documents are not left behind unnoticed; a demonstration goes on and names the table in the
    // summary.
    for (bool demonstration : {false, true}) {
        Documents d;
        d.Table(QStringLiteral("LigneAutre"), {{QStringLiteral("Code"), caTexte}}).Ajouter({QStringLiteral("1")});
        d.Lancer(demonstration);
        EXPECT_EQ(d.Rapport.NbBloquants(), demonstration ? 0 : 1);
        // Both messages are compared with the mode, so the test also fails if one of them appears
        // where it does not belong.
        EXPECT_EQ(d.Resume(QStringLiteral("  Non repris (démonstration) : la table LigneAutre, dont la reprise n'est pas encore écrite")), demonstration);
        EXPECT_EQ(d.Rapport.Journal().join(u'\n').contains(QStringLiteral("la table LigneAutre porte des documents dont la reprise n'est pas encore écrite")),
                  !demonstration);
    }
}
