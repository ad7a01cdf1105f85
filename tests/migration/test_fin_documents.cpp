/*
 * Checks the last steps of the document migration: due dates, number counters, accounting marks
 * and default sales accounts. Two tests load source documents, run the migration with Lancer and
 * read the target. The counter and accounting tests instead put pieces straight into the context's
 * document state, keyed by type and number, then run a single step on them. That state must be
 * filled after Ouvrir, which gives the context, and before Lancer. Results are read from the
 * target tables and from the report's journal or summary.
 */
#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/CompteursDocuments.h"
#include "migration/Documents.h"
#include "migration/EcheancesDocuments.h"
#include "tests/migration/NumeroDeTest.h"
#include "tests/migration/Pieces.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// An invoice, credit note or quote of one free line at 20 %, its header
// holding the same totals.
void PieceFinDocuments(Documents& d, const QString& table, const QString& code, const QString& type, double ht, QDate date = QDate(2025, 3, 1))
{
    // The line table's name comes from the header's: "Entete Facture" gives "Ligne Facture", and
    // "EnteteFactureCpt" gives "LigneFactureCpt".
    const QString lignes = QString(table).replace(QStringLiteral("Entete"), QStringLiteral("Ligne"));
    // Tax is rounded to the cent: 41.67 gives 833.4, then 833, then 8.33, for a total of 50.00;
    // 100.01 gives 20.00, for a total of 120.01. The due date checks depend on these totals.
    const double tva = std::round(ht * 20) / 100;
    d.Entete(table, {{QStringLiteral("Code"), code}, {QStringLiteral("Type"), type}, {QStringLiteral("Date"), date},
                     {QStringLiteral("HT1 Piece"), ht}, {QStringLiteral("TVA1 Piece"), tva}, {QStringLiteral("TotalTTC"), ht + tva},
                     {QStringLiteral("CalCulTva"), true}, {QStringLiteral("PieceTrans"), true}});
    // A zero amount leaves a header without lines, the case of a document with nothing to pay.
    if (ht != 0)
        d.Ligne(lignes, {{QStringLiteral("CodeFacture"), code}, {QStringLiteral("NumeroLigne"), 1}, {QStringLiteral("TypeLigne"), QStringLiteral("R")},
                         {QStringLiteral("TotalLigneHT"), ht}, {QStringLiteral("TauxTVA"), 20.0}});
}

// Rows are added by position, so the values given by the ech helper must keep this order.
const QVector<TxColonneAccess> ColonnesEcheancier = {{QStringLiteral("TypeDoc"), caTexte},
                                                     {QStringLiteral("NumeroDoc"), caTexte},
                                                     {QStringLiteral("NLigne"), caEntier},
                                                     {QStringLiteral("MontantEcheance"), caDecimal},
                                                     {QStringLiteral("DateEcheance"), caDate}};

// "numero:amount:date" of each due date of the document, by number.
QString Echeances(Documents& d, int64_t id)
{
    std::unique_ptr<TxRequete> q = Connexion().Requete(
        QStringLiteral("SELECT NUMERO, MONTANT, DATE_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? ORDER BY NUMERO"));
    q->Lier(0, QVariant::fromValue(qlonglong(id)));
    QStringList l;
    // The year isn't printed, so the expected strings tell dates apart by day and month only. A
    // document without due dates gives an empty string.
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        l << QStringLiteral("%1:%2:%3")
                 .arg(q->Champ(0).Entier())
                 .arg(q->Champ(1).Devise().VersDouble(), 0, 'f', 2)
                 .arg(q->Champ(2).Date().VersDate().toString(QStringLiteral("dd/MM")));
    (void)d;
    return l.join(u' ');
}

// Fills only what the steps under test are given: id, target type, date and accounting flag. No
// row is written for the piece, and the counter tests pass a null date.
TxPiece PieceEnMemoire(int64_t id, const QString& type, QDate date, bool compta)
{
    TxPiece p;
    p.Id = id;
    p.TypeZov = type;
    p.DatePiece = DateHeure::Depuis(date);
    p.Compta = compta;
    return p;
}

} // namespace

TEST(RepriseFinDocuments, EcheancesAuNet)
{
    Documents d;
    const QString f = QStringLiteral("Entete Facture");
    // Each document is one case. The nets are 120.00 for 1, 6, 9, C7 and the quote 8, 120.01 for
    // 2, 50.00 for 3, 30.00 for the credit note 4 and zero for 5.
    PieceFinDocuments(d, f, QStringLiteral("1"), QStringLiteral("F"), 100);
    PieceFinDocuments(d, f, QStringLiteral("2"), QStringLiteral("F"), 100.01);
    PieceFinDocuments(d, f, QStringLiteral("3"), QStringLiteral("F"), 41.67);
    PieceFinDocuments(d, f, QStringLiteral("4"), QStringLiteral("A"), 25);
    PieceFinDocuments(d, f, QStringLiteral("5"), QStringLiteral("F"), 0);
    PieceFinDocuments(d, f, QStringLiteral("6"), QStringLiteral("F"), 100);
    // Invoice 9 gets no schedule below, and its own date, 10 February, shows where its single due
    // date comes from.
    PieceFinDocuments(d, f, QStringLiteral("9"), QStringLiteral("F"), 100, QDate(2025, 2, 10));
    PieceFinDocuments(d, QStringLiteral("EnteteFactureCpt"), QStringLiteral("C7"), QStringLiteral("E"), 100);
    PieceFinDocuments(d, QStringLiteral("Entete Devis"), QStringLiteral("8"), QStringLiteral("D"), 100);
    TxTableMemoire& e = d.Table(QStringLiteral("EcheancierDocument"), ColonnesEcheancier);
    const auto ech = [&](const char* type, const char* numero, int n, double montant, QDate date) {
        e.Ajouter({QString::fromLatin1(type), QString::fromLatin1(numero), n, montant, date});
    };
    for (const char* n : {"1", "2", "3"}) {
        // The lower-case "f" on documents 2 and 3 shows that the type is matched whatever its
        // case. Each of the three schedules adds up to 120.00, which suits only the first net.
        ech(n[0] == '1' ? "F" : "f", n, 1, 60, QDate(2025, 4, 1));
        ech("F", n, 2, 60, QDate(2025, 5, 1));
    }
    ech("A", "4", 1, 30, QDate(2025, 4, 1));
    // The second due date is added before the first, so the order in the target must come from
    // NLigne, not from the order of reading.
    ech("F", "6", 2, 70, QDate(2025, 5, 10));
    ech("F", "6", 1, 50, QDate(2025, 4, 10));
    // The header of C7 has type E but its schedule says F, and the two must still be joined. The
    // schedule gives no date either.
    ech("F", "C7", 1, 120, QDate());
    ech("D", "8", 1, 120, QDate(2025, 4, 1));
    ech("F", "404", 1, 10, QDate(2025, 4, 1));
    TxContexte& c = d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0) << d.Rapport.Journal().join(u'\n').toStdString();

    const auto id = [&](const char* l, const char* n) { return d.Id(QString::fromLatin1(l), QString::fromLatin1(n)); };
    EXPECT_EQ(Echeances(d, id("F", "1")), QStringLiteral("1:60.00:01/04 2:60.00:01/05"));
    // The gap is one cent, so both due dates stay and the last takes the difference: 60.00 + 60.01
    // = 120.01.
    EXPECT_EQ(Echeances(d, id("F", "2")), QStringLiteral("1:60.00:01/04 2:60.01:01/05"));
    // A schedule of 120.00 for a net of 50.00 is too far off to adjust. It is replaced by one due
    // date for the whole net, which keeps the first date of the schedule.
    EXPECT_EQ(Echeances(d, id("F", "3")), QStringLiteral("1:50.00:01/04"));
    // The source holds 30 as a positive amount; a credit note's due date takes the sign of its
    // net.
    EXPECT_EQ(Echeances(d, id("A", "4")), QStringLiteral("1:-30.00:01/04"));
    EXPECT_EQ(Echeances(d, id("F", "5")), QString());
    EXPECT_EQ(Echeances(d, id("F", "6")), QStringLiteral("1:50.00:10/04 2:70.00:10/05"));
    // Without a date in the schedule, the due date falls on the day of the document, 1 March.
    EXPECT_EQ(Echeances(d, id("E", "C7")), QStringLiteral("1:120.00:01/03"));
    // With no schedule at all, the net is due in one go on the document's date.
    EXPECT_EQ(Echeances(d, id("F", "9")), QStringLiteral("1:120.00:10/02"));
    EXPECT_EQ(Echeances(d, id("D", "8")), QString());
    // The header carries the earliest due date, 10 April, although the source gave May first. A
    // document without due dates keeps NULL.
    EXPECT_EQ(d.Champ(QStringLiteral("DATE_ECHEANCE"), id("F", "6")), QStringLiteral("2025-04-10"));
    EXPECT_EQ(d.Champ(QStringLiteral("DATE_ECHEANCE"), id("F", "5")), QStringLiteral("<nul>"));

    EXPECT_TRUE(d.DansJournal(QStringLiteral("  A REGARDER  FACCLI 2 : échéancier de 120,00 pour un net de 120,01, la dernière échéance absorbe "
                                             "l'écart")));
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  A REGARDER  FACCLI 3 : échéancier de 120,00 pour un net de 50,00, refait en une échéance au net")));
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  A REGARDER  échéance du document F 404 : document absent")));
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  1 échéance de devis, de bons de livraison ou d'ordres de réparation non reprise (seule une facture "
                                             "ou un avoir a des échéances)")));
    const TxEtatDocuments& etat = *c.Documents;
    // Two each for invoices 1, 2 and 6, and one each for 3, 4, C7 and 9, make ten. Invoice 5, the
    // quote and the unknown document 404 add none.
    EXPECT_EQ(etat.NbEcheances, 10);
    EXPECT_EQ(etat.NbEcheancesAuNet, 1);
    EXPECT_EQ(etat.NbEcheancesAjustees, 2);
    EXPECT_EQ(d.Statut(QStringLiteral("EcheancierDocument")),
              QStringLiteral("échéances des factures et des avoirs (celles des devis : non reprises, un devis n'a pas d'échéance)"));
}

TEST(RepriseFinDocuments, DecoupageDesNumeros)
{
    struct Cas {
        const char* Numero;
        bool Ok;
        const char* Prefixe;
        int64_t Valeur;
    };
    // A number is accepted as a short run of letters followed by digits to the end. Two letters
    // pass and four don't; a dash, a letter after the digits or no digits at all means refusal.
    // The prefix comes back in capitals and leading zeros are dropped, so "fa007" gives FA and 7.
    for (const Cas& k : {Cas{"FA12345", true, "FA", 12345}, Cas{"12345", true, "", 12345}, Cas{"ABCD12", false, "", 0}, Cas{"fa007", true, "FA", 7},
                         Cas{"AV", false, "", 0}, Cas{"125B", false, "", 0}, Cas{"F-12", false, "", 0}}) {
        QString prefixe, chiffres;
        int64_t valeur = -1;
        EXPECT_EQ(DecouperNumero(QString::fromLatin1(k.Numero), prefixe, chiffres, valeur), k.Ok) << k.Numero;
        // For a refused number only the return value counts; what the outputs then hold isn't part
        // of the check.
        if (k.Ok) {
            EXPECT_EQ(prefixe, QString::fromLatin1(k.Prefixe)) << k.Numero;
            EXPECT_EQ(valeur, k.Valeur) << k.Numero;
        }
    }
}

TEST(RepriseFinDocuments, CompteursALaSuite)
{
    // The same pieces are run twice, without and then with the old program's own counters, to show
    // which of the two sources sets the next invoice number.
    for (const bool avecDefste : {false, true}) {
        EtapesReprise d;
        // FA300 is the next number to give, not the last one given: it is taken as it stands, and
        // wins because it is above 251, the number after the highest invoice.
        if (avecDefste)
            d.Table(QStringLiteral("defste"), {{QStringLiteral("NumFactureReparation"), caTexte}, {QStringLiteral("NumOrdreReparation"), caTexte}})
                .Ajouter({QStringLiteral("FA300"), QStringLiteral("OR15")});
        TxContexte& c = d.Ouvrir();
        TxEtatDocuments& e = EtatDocuments(c);
        int64_t id = 1;
        for (int n = 100; n <= 250; ++n)
            e.Pieces.insert(ClePiece(QStringLiteral("F"), QStringLiteral("FA%1").arg(n)), PieceEnMemoire(id++, QStringLiteral("FACCLI"), {}, false));
        e.Pieces.insert(ClePiece(QStringLiteral("A"), QStringLiteral("AV3")), PieceEnMemoire(id++, QStringLiteral("AVOCLI"), {}, false));
        // Quotes 1 to 42 have no prefix, so the counter gets an empty one, a length of 2 digits
        // and 43 as its next number.
        for (int n = 1; n <= 42; ++n)
            e.Pieces.insert(ClePiece(QStringLiteral("D"), QString::number(n)), PieceEnMemoire(id++, QStringLiteral("DEVCLI"), {}, false));
        // Numbers that aren't cleanly split still count by their leading digits: "000123" gives
        // 123, "125B" gives 125 and "ABC" nothing. The highest is 125, so the series goes on at
        // 126.
        for (const char* n : {"000123", "125B", "ABC"})
            e.Pieces.insert(ClePiece(QStringLiteral("I"), QString::fromLatin1(n)), PieceEnMemoire(id++, QStringLiteral("CESINT"), {}, false));
        // Read before the step runs, to compare with the counter afterwards: no repair order is in
        // the state, and OR15 in the old counters is not enough to change it.
        const QString orAvant = d.Texte(QStringLiteral("SELECT COALESCE(PREFIXE, '') || '/' || LONGUEUR FROM COMPTEURS WHERE CODE = 'ORCLI'"));
        d.Lancer(CalerCompteurs);

        const QString suivante = avecDefste ? QStringLiteral("FA-00300") : QStringLiteral("FA-00251");
        EXPECT_TRUE(d.Rapport.Resume().contains(QStringLiteral("  Numéros : la suite des factures part de ") + suivante)) << avecDefste;
        // The length is 5 although the old numbers have three digits, hence FA-00251 with its
        // zeros.
        EXPECT_EQ(d.Texte(QStringLiteral("SELECT PREFIXE || '/' || LONGUEUR FROM COMPTEURS WHERE CODE = 'FACCLI'")), QStringLiteral("FA/5"));
        // Asking for the next number doesn't use it up: the second call, just below, must return
        // the same one.
        EXPECT_EQ(NumeroSuivantDuDossier(QStringLiteral("FACCLI")), NumeroFormateDuDossier(QStringLiteral("FA"), 5, avecDefste ? 300 : 251));
        EXPECT_EQ(NumeroSuivantDuDossier(QStringLiteral("FACCLI")), suivante);
        EXPECT_TRUE(d.Rapport.Resume().contains(QStringLiteral("  Numéros : la suite des devis part de 43")));
        EXPECT_EQ(d.Texte(QStringLiteral("SELECT COALESCE(PREFIXE, '') || '/' || LONGUEUR FROM COMPTEURS WHERE CODE = 'DEVCLI'")), QStringLiteral("/2"));
        EXPECT_EQ(NumeroSuivantDuDossier(QStringLiteral("DEVCLI")), QStringLiteral("43"));
        EXPECT_EQ(d.Texte(QStringLiteral("SELECT COALESCE(PREFIXE, '') || '/' || LONGUEUR FROM COMPTEURS WHERE CODE = 'ORCLI'")), orAvant);
        EXPECT_TRUE(d.Rapport.Resume().contains(QStringLiteral("  Numéros : la suite des cessions internes part de CI-0000126")));
        // A series without any piece is left out of the summary.
        for (const QString& l : d.Rapport.Resume())
            EXPECT_FALSE(l.contains(QStringLiteral("ordres de réparation")) || l.contains(QStringLiteral("bons de livraison"))) << l.toStdString();
    }
}

// Each series is named with its article: « la suite des ordres de
// réparation », never « la suite de ordres ».
TEST(RepriseFinDocuments, SuiteDesOrdresEtDesBons)
{
    EtapesReprise d;
    TxContexte& c = d.Ouvrir();
    TxEtatDocuments& e = EtatDocuments(c);
    int64_t id = 1;
    for (int n = 1; n <= 20; ++n)
        e.Pieces.insert(ClePiece(QStringLiteral("O"), QString::number(n)), PieceEnMemoire(id++, QStringLiteral("ORCLI"), {}, false));
    for (int n = 1; n <= 7; ++n)
        e.Pieces.insert(ClePiece(QStringLiteral("X"), QStringLiteral("BL%1").arg(n)), PieceEnMemoire(id++, QStringLiteral("BLCLI"), {}, false));
    // Orders 1 to 20 have no prefix and go on at 21. Delivery notes BL1 to BL7 go on at BL-8, with
    // a dash after the prefix and no padding.
    d.Lancer(CalerCompteurs);
    EXPECT_TRUE(d.Rapport.Resume().contains(QStringLiteral("  Numéros : la suite des ordres de réparation part de 21")))
        << d.Rapport.Resume().join(u'\n').toStdString();
    EXPECT_TRUE(d.Rapport.Resume().contains(QStringLiteral("  Numéros : la suite des bons de livraison part de BL-8")))
        << d.Rapport.Resume().join(u'\n').toStdString();
    for (const QString& l : d.Rapport.Resume())
        EXPECT_FALSE(l.contains(QStringLiteral("la suite de "))) << l.toStdString();
}

TEST(RepriseFinDocuments, MarquesDeComptabilite)
{
    EtapesReprise d;
    TxContexte& c = d.Ouvrir();
    // The limit used in the messages is the first day of this month, 01/03/2025, not the 15th.
    c.DateReprise = DateHeure::Depuis(2025, 3, 15);
    TxEtatDocuments& e = EtatDocuments(c);
    // Only this invoice and the next credit note are flagged as passed to accounting, so their
    // dates, 3 June 2022 and 30 November 2024, become the bounds of the transfer. The quote is
    // older than both but must not widen the period.
    e.Pieces.insert(QStringLiteral("F|1"), PieceEnMemoire(11, QStringLiteral("FACCLI"), QDate(2022, 6, 3), true));
    e.Pieces.insert(QStringLiteral("A|2"), PieceEnMemoire(12, QStringLiteral("AVOCLI"), QDate(2024, 11, 30), true));
    e.Pieces.insert(QStringLiteral("D|3"), PieceEnMemoire(13, QStringLiteral("DEVCLI"), QDate(2021, 1, 1), false));
    int64_t id = 100;
    // Three invoices from May to July 2023 and twelve in 2024, one a month, none passed to
    // accounting. They make the 15 of the summary, split by year, and the oldest gives its start
    // date, 02/05/2023.
    for (int n = 0; n < 3; ++n)
        e.Pieces.insert(QStringLiteral("F|23%1").arg(n), PieceEnMemoire(id++, QStringLiteral("FACCLI"), QDate(2023, 5 + n, 2), false));
    for (int n = 0; n < 12; ++n)
        e.Pieces.insert(QStringLiteral("F|24%1").arg(n), PieceEnMemoire(id++, QStringLiteral("FACCLI"), QDate(2024, 1 + n, 5), false));
    // The step doesn't work out this count from the pieces: it reads it from the context's
    // counters, where it is set by hand here.
    c.Nb.Ajouter(QStringLiteral("transferts forces"), 4);
    d.Lancer(MarquerComptabilite);

    // Everything already passed goes into a single transfer that carries no entries, as
    // NB_ECRITURES is 0.
    EXPECT_EQ(d.Texte(QStringLiteral("SELECT DATE_DU || ' ' || DATE_AU || ' ' || JOURNAUX || ' ' || POSTE || ' ' || IIF(REPRISE, 'oui', 'non') || ' ' "
                                     "|| NB_ECRITURES FROM TRANSFERTS_COMPTA")),
              QStringLiteral("2022-06-03 2024-11-30 Reprise Velcor : passees en comptabilite dans l'ancien logiciel REPRISE non 0"));
    // The credit note is recorded with the same nature, VENTE, as the invoice; both hang on the
    // one transfer and keep their piece ids.
    EXPECT_EQ(d.Compter(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS E JOIN TRANSFERTS_COMPTA T ON T.ID_TRANSFERT = E.ID_TRANSFERT "
                                       "WHERE E.NATURE = 'VENTE' AND E.JOURNAL = 'REPRISE' AND E.ID_ELEMENT IN (11, 12)")),
              2);
    EXPECT_EQ(e.NbNotesComptabilite, 2);
    const QStringList& r = d.Rapport.Resume();
    EXPECT_TRUE(r.contains(QStringLiteral("  Comptabilité : 4 factures ou avoirs d'avant le 01/03/2025, non transférés par l'ancien logiciel, sont "
                                          "notés transférés (le journal les nomme)")));
    EXPECT_TRUE(r.contains(QStringLiteral("  Comptabilité : depuis le 01/03/2025, chaque facture garde l'état de l'ancien logiciel (transférée ou non)")));
    EXPECT_TRUE(r.contains(QStringLiteral("  Comptabilité : 15 factures ou avoirs que l'ancien logiciel n'avait pas transférés en comptabilité "
                                          "(2023 : 3, 2024 : 12) : le premier transfert comptable de Zov Rorade les proposera, à partir du 02/05/2023.")))
        << r.join(u'\n').toStdString();

    // Nothing passed to accounting: no transfer and not a word.
    EtapesReprise aucun;
    TxContexte& c2 = aucun.Ouvrir();
    c2.DateReprise = DateHeure::Depuis(2025, 3, 15);
    // An invoice of the current month that isn't passed is not enough to bring out the accounting
    // messages when no piece at all is flagged.
    EtatDocuments(c2).Pieces.insert(QStringLiteral("F|1"), PieceEnMemoire(11, QStringLiteral("FACCLI"), QDate(2025, 3, 3), false));
    aucun.Lancer(MarquerComptabilite);
    EXPECT_EQ(aucun.Compter(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA")), 0);
    for (const QString& l : aucun.Rapport.Journal())
        EXPECT_FALSE(l.contains(QStringLiteral("Comptabilité"))) << l.toStdString();
}

TEST(RepriseFinDocuments, CompteDeVenteParDefaut)
{
    Documents d;
    // Seven invoices of one line each give seven free lines at the same rate, an odd number that
    // can't split evenly between two accounts.
    for (int n = 1; n <= 7; ++n)
        PieceFinDocuments(d, QStringLiteral("Entete Facture"), QString::number(n), QStringLiteral("F"), 10);
    TxContexte& c = d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    // The map is keyed by the rate written with four decimals, so "20" would find nothing.
    const QString code = c.TvaParTaux.value(QStringLiteral("20.0000"));
    ASSERT_FALSE(code.isEmpty());
    // The accounts are set once the lines exist and before the step runs: the first two lines get
    // 706200, the other five 706100.
    d.Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET COMPTE_VENTE = IIF(ID_LIGNE IN (SELECT FIRST 2 L.ID_LIGNE FROM PIECES_VENTE_LIGNES L "
                            "ORDER BY L.ID_LIGNE), '706200', '706100')"));
    d.Etape(ComptesVenteParDefaut);
    // The account carried by most lines wins, five against two, and is set for both goods and
    // services at that rate.
    EXPECT_EQ(d.Texte(QStringLiteral("SELECT LIST(TRIM(TYPE_ARTICLE) || '=' || TRIM(COMPTE_VENTE), ' ') FROM (SELECT TYPE_ARTICLE, COMPTE_VENTE FROM "
                                     "TVA_COMPTES WHERE CODE_TVA = ? AND TYPE_ARTICLE IN ('UNITE', 'PRESTATION') ORDER BY TYPE_ARTICLE)"),
                      {code}),
              QStringLiteral("PRESTATION=706100 UNITE=706100"));
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  compte de vente par défaut du taux %1 : 706100 (5 lignes libres le portent)").arg(code)));
}
