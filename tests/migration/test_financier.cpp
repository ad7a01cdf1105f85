/*
 * Fills in-memory tables of an old financial database, runs the financial migration step on them
 * and checks what it leaves in the Zov database, the journal, the summary and the counters of
 * xFinancier(). Most tests build a Tralmo, add documents, due dates, payments and links, then call
 * Reprendre, which runs the step at a fixed time and turns an exception into false. Rows and
 * settings have to be in place before that call, since the step reads them while it runs. Results
 * are then read back through Paiements, Echeances, Texte and Compter. Two tests go through the
 * whole engine with xReprendre instead. The state behind xFinancier() and the hook
 * xAvantControlesFinancier outlive a single test, so both are reset along the way.
 */
#include "core/Connexion.h"
#include "data/payments/Reglements.h"
#include "data/reference/Clients.h"
#include "migration/Cible.h"
#include "migration/Financier.h"
#include "migration/FinancierReste.h"
#include "migration/FinancierSource.h"
#include "tests/maintenance/TotauxReglements.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Rows are added by position, so Ech has to list its values in this order: number, date, amount,
// balance, reference, kind of third party. MontantSolde is what is still due, not what was paid.
const QVector<TxColonneAccess> ColonnesEcheance = {
    {QStringLiteral("NumEch"), caEntier},       {QStringLiteral("DateE"), caDate},  {QStringLiteral("MontantDev"), caDecimal},
    {QStringLiteral("MontantSolde"), caDecimal}, {QStringLiteral("RefDoc"), caTexte}, {QStringLiteral("TypeTiers"), caTexte}};
// Paiement and the engine tests fill these fifteen columns by position; moving one here means
// moving it in each of those rows too. DateR, DateE and DateA are the three dates a payment may
// carry.
const QVector<TxColonneAccess> ColonnesReglement = {
    {QStringLiteral("TypeTiers"), caTexte}, {QStringLiteral("NumRgl"), caEntier},      {QStringLiteral("MontantDev"), caDecimal},
    {QStringLiteral("MontantPointe"), caDecimal}, {QStringLiteral("FlAvoir"), caBooleen}, {QStringLiteral("RefDoc"), caTexte},
    {QStringLiteral("FlImpaye"), caBooleen}, {QStringLiteral("DateR"), caDate},          {QStringLiteral("DateE"), caDate},
    {QStringLiteral("DateA"), caDate},      {QStringLiteral("Code"), caTexte},          {QStringLiteral("Cheque"), caTexte},
    {QStringLiteral("ModeP"), caTexte},     {QStringLiteral("Journal"), caTexte},       {QStringLiteral("FlTransfert"), caBooleen}};
// Ties an old payment to an old due date, with the date of the allocation. Point fills the three
// columns in this order.
const QVector<TxColonneAccess> ColonnesLien = {
    {QStringLiteral("DatePoint"), caDate}, {QStringLiteral("NumEch"), caEntier}, {QStringLiteral("NumRgl"), caEntier}};
// Not part of the fixture's tables: only the Banques test adds Journaux, so the other tests also
// show that the step runs without it.
const QVector<TxColonneAccess> ColonnesJournaux = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte},
                                                   {QStringLiteral("IBAN"), caTexte}, {QStringLiteral("BIC"), caTexte},
                                                   {QStringLiteral("Cmpt"), caTexte}, {QStringLiteral("FlCaisse"), caBooleen},
                                                   {QStringLiteral("ICS"), caTexte}};

// One old payment, written in the tests with designated initializers. These must follow the
// declaration order, so moving a field here breaks the calls that name it. A field left out keeps
// the default below.
struct Rgl {
    int Num = 0;
    double Montant = 0;
    // Part of the amount already allocated. What can become a credit is Montant - Pointe, as 80 -
    // 30 = 50.
    double Pointe = 0;
    QString Code = QStringLiteral("C001");
    // Left out, this date is invalid and Paiement writes it as null; the same holds for DateE.
    QDate DateR;
    QDate DateE;
    bool Avoir = false;
    QString RefDoc;
    bool Transfert = false;
    QString Journal;
    bool Impaye = false;
};

// A new dossier with the customer C001, an old financial folder whose
// tables the test fills, migrated invoices and credit notes written as the
// documents step leaves them, and the financial step run on them.
struct Tralmo : EtapesReprise {
    // Members are initialised in declaration order, and the three tables below are created through
    // Fin, so it has to stay above them. The key is the file name that the constructor also writes
    // in the folder.
    TxBaseMemoire& Fin = R.Bases[QStringLiteral("FINANCE.mdb")];
    TxTableMemoire& Echeance = Fin.AjouterTable(QStringLiteral("Echeance"), ColonnesEcheance);
    TxTableMemoire& Reglement = Fin.AjouterTable(QStringLiteral("Reglement"), ColonnesReglement);
    TxTableMemoire& Lien = Fin.AjouterTable(QStringLiteral("Lien"), ColonnesLien);
    int32_t Client = 0;
    // Stays 0 until the first Piece with compta set, which creates the documents' transfer line;
    // later ones reuse it.
    int64_t IdTransfert = 0;
    // The documents' line of transfer written as a retransfer.
    bool TransfertEnReprise = false;
    // Documents dated up to and including this day that are still due get settled by the step.
    // Reprendre copies it into the context, so set it before that call.
    DateHeure Epurer; // none unless set
    // Read once, when the transfer line is created: a test that changes it must do so before its
    // first Piece with compta.
    QDate FinDocuments = QDate(2024, 6, 30); // of the documents step's transfer line

    Tralmo()
    {
        // The folder path goes in the inherited Financier, and the folder has to exist before
        // FINANCE.mdb is written in it.
        Financier = R.Racine.path() + QStringLiteral("/Tralmo");
        QDir().mkpath(Financier);
        ConfigDeTest::Ecrire(Financier + QStringLiteral("/FINANCE.mdb"), "financier");
        // Payments are matched to this customer by code, and the code is also the default of Rgl.
        // Piece uses the id.
        Client = int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C001', 'CLIENT') RETURNING ID_TIERS")));
    }
    // The hook is global and would otherwise run in the next test as well, with the changes it
    // makes to the data.
    ~Tralmo() { xAvantControlesFinancier = {}; }

    // Runs an INSERT ... RETURNING in a transaction of its own and gives back the first returned
    // column, or 0 when no row comes back. The parameters are bound in the order of the question
    // marks.
    int64_t Inserer(const QString& sql, const QVariantList& params = {})
    {
        int64_t id = 0;
        Connexion().DansTransaction([&] {
            std::unique_ptr<TxRequete> q = Connexion().Requete(sql);
            q->LierPositions(params);
            if (q->Ouvrir())
                id = q->Champ(0).Entier64();
        });
        return id;
    }
    // A migrated invoice (net >= 0) or credit note (net < 0) and its due
    // dates ("date:amount", signed as the net).
    int64_t Piece(const QString& numero, double net, QDate date, const QVector<std::pair<QDate, double>>& echeances, bool compta = false)
    {
        // The sign of the net picks the kind of document. The net is stored without its sign while
        // the due dates keep theirs: -100 gives an AVOCLI with NET_A_PAYER 100 and a due date of
        // -100. A net of 0 counts as an invoice.
        const QString type = net < 0 ? QStringLiteral("AVOCLI") : QStringLiteral("FACCLI");
        const int64_t id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ID_TIERS, DATE_PIECE, NET_A_PAYER, REPRISE) VALUES "
                                                  "(?, ?, ?, ?, ?, 'VELCOR') RETURNING ID_PIECE"),
                                   {type, numero, Client, date, std::abs(net)});
        // Due dates are numbered from 1 in the order given, which is the order Echeances reads
        // them back in.
        int n = 0;
        for (const auto& [jour, montant] : echeances)
            Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) VALUES (?, ?, ?, ?, ?)"),
                   {QVariant::fromValue(qlonglong(id)), ++n, Client, jour, montant});
        if (compta) {
            // One transfer line serves the whole test. FinDocuments and TransfertEnReprise are
            // taken at this moment, so changing them afterwards has no effect on it.
            if (IdTransfert == 0)
                IdTransfert = Inserer(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, NB_ECRITURES, TOTAL_DEBIT, POSTE, "
                                                     "REPRISE) VALUES ('2020-01-01', ?, 'docs', 0, 0, 'REPRISE', ?) RETURNING ID_TRANSFERT"),
                                     {FinDocuments, TransfertEnReprise});
            // This row is what marks the document as passed in accounting; without it the document
            // counts as not transferred and can bound the period of the step's own line.
            Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) VALUES ('VENTE', ?, ?, 'REPRISE')"),
                   {QVariant::fromValue(qlonglong(id)), QVariant::fromValue(qlonglong(IdTransfert))});
        }
        return id;
    }
    // An old due date: montant is its full amount and solde what is still due on it, so 100 with
    // 40 means 60 were paid. The reference is the document's number. Type C is a customer, F a
    // supplier.
    void Ech(int num, const QString& ref, double montant, double solde, QDate date, const QString& type = QStringLiteral("C"))
    {
        // An invalid date goes in as null, which is how a due date without date is tested.
        Echeance.Ajouter({num, date.isValid() ? QVariant(date) : QVariant(), montant, solde, ref, type});
    }
    // The payment is a customer's, with mode CHQ and a cheque number made from its own number.
    // DateA is null here, so a row without DateR and DateE has no date at all.
    void Paiement(const Rgl& r)
    {
        Reglement.Ajouter({QStringLiteral("C"), r.Num, r.Montant, r.Pointe, r.Avoir, r.RefDoc, r.Impaye,
                           r.DateR.isValid() ? QVariant(r.DateR) : QVariant(), r.DateE.isValid() ? QVariant(r.DateE) : QVariant(), QVariant(),
                           r.Code, QStringLiteral("CHQ%1").arg(r.Num), QStringLiteral("CHQ"), r.Journal, r.Transfert});
    }
    // Says on which day the payment numRgl was allocated to the due date numEch. The tests use it
    // to date a settling payment later than its document.
    void Point(QDate date, int numEch, int numRgl) { Lien.Ajouter({date, numEch, numRgl}); }

    // The step in a transaction of its own; false when it raised (the
    // message is kept).
    QString Erreur;
    bool Reprendre()
    {
        // Opens the context afresh on each call, so a test can run the step again after a trial.
        TxContexte& c = Ouvrir();
        // The closures depend on the current day: with the clock held at 15 March 2025, February
        // is over and March is not. With the real date the expected validations would change as
        // time passes.
        c.Maintenant = DateHeure::Depuis(MaintenantReprise);
        c.EpurerJusquau = Epurer;
        // Only the project's Exception becomes a false result with its message; another kind of
        // exception goes through and fails the test.
        try {
            EtapesReprise::Lancer(ReprendreFinancier);
            return true;
        } catch (const Exception& e) {
            Erreur = e.Message();
            return false;
        }
    }
    // Joined into one string, so contains also accepts the start or the middle of a line. Tests
    // that want a whole line look it up in Rapport.Journal() itself, where the line has to be
    // equal.
    QString Journal() const { return Rapport.Journal().join(u'\n'); }
    // "nature montant valide affectations" of each payment, in id order.
    QStringList Paiements()
    {
        // Gives five fields per payment: nature, amount, date, validation and number of
        // allocations, as "REPRISE 80.00 05/01/2025 CLOTURE 2". A dash in the fourth marks a
        // payment not validated yet. Id order is the order of writing, so the lists compared by
        // the tests also check that order.
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT R.NATURE, R.MONTANT, R.DATE_REGLEMENT, COALESCE(R.GESTE_VALIDATION, '-'), (SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A "
            "WHERE A.ID_REGLEMENT = R.ID_REGLEMENT) FROM REGLEMENTS_CLIENTS R ORDER BY R.ID_REGLEMENT"));
        QStringList l;
        // The date and the validation are passed to one arg call, which fills the two lowest
        // places left, %3 and %4, in a single pass.
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q->Champ(0).Texte().trimmed())
                     .arg(q->Champ(1).Devise().VersDouble(), 0, 'f', 2)
                     .arg(q->Champ(2).Date().VersDate().toString(QStringLiteral("dd/MM/yyyy")), q->Champ(3).Texte().trimmed())
                     .arg(q->Champ(4).Entier());
        return l;
    }
    // "date:amount:settled" of each due date of the document, by number.
    QString Echeances(int64_t id)
    {
        // The settled part carries the sign of the amount: a credit note of 100 with 70 used reads
        // "-100.00:-70.00".
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "SELECT DATE_ECHEANCE, MONTANT, REGLE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ? ORDER BY NUMERO"));
        q->Lier(0, QVariant::fromValue(qlonglong(id)));
        QStringList l;
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            l << QStringLiteral("%1:%2:%3")
                     .arg(q->Champ(0).Date().VersDate().toString(QStringLiteral("dd/MM/yy")))
                     .arg(q->Champ(1).Devise().VersDouble(), 0, 'f', 2)
                     .arg(q->Champ(2).Devise().VersDouble(), 0, 'f', 2);
        return l.join(u' ');
    }
};

} // namespace

TEST(RepriseFinancier, LectureDesTextes)
{
    // The time is dropped: 10:00 on 5 March reads as the day alone.
    EXPECT_EQ(TxTsv::DateDe(QStringLiteral("2024-03-05 10:00:00")), DateHeure::Depuis(2024, 3, 5));
    // One digit short of yyyy-mm-dd gives an empty date, not an error.
    EXPECT_TRUE(TxTsv::DateDe(QStringLiteral("2024-03-5")).EstVide());
    // This is the zero date of Access, so it stands for no date.
    EXPECT_TRUE(TxTsv::DateDe(QStringLiteral("1899-12-30 00:00:00")).EstVide());
    EXPECT_TRUE(TxTsv::DateDe(QStringLiteral("xxxx-03-05 00:00:00")).EstVide()); // read as 1900
    try {
        // The shape is right but 30 February does not exist. That blocks the migration, and the
        // message names the table and the column so that the row can be found in the old database.
        TxTsv::DateDe(QStringLiteral("2024-02-30 00:00:00"), QStringLiteral("Reglement"), QStringLiteral("DateR"));
        // Reached only if no exception came; without it the test would pass in silence.
        ADD_FAILURE() << "date impossible acceptee";
    } catch (const EBloquant& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("financier : la table Reglement porte dans DateR la date impossible \"2024-02-30 00:00:00\""));
    }
    // Case does not matter for TRUE, and -1 is how Access stores true. A word such as "oui" is
    // false.
    const std::pair<const char*, bool> vrais[] = {{"TRUE", true}, {"true", true}, {"1", true}, {"-1", true}, {"oui", false}, {"False", false}, {"", false}};
    for (const auto& [v, attendu] : vrais)
        EXPECT_EQ(TxTsv::VraiDe(QString::fromLatin1(v)), attendu) << v;
    // Text that is not a number reads as 0 and does not raise.
    EXPECT_EQ(TxTsv::EntierDe(QStringLiteral("x")), 0);
    EXPECT_EQ(TxTsv::EntierDe(QStringLiteral("42")), 42);
    // Ties go to the even cent: 12.345 gives 12.34 but 12.355 gives 12.36, and -0.125 gives -0.12.
    // 2.675 becomes 2.68, which shows that the text is read as a decimal: the nearest double lies
    // just below the tie and would round to 2.67.
    const std::pair<const char*, const char*> montants[] = {
        {"12.345", "12.34"}, {"12.355", "12.36"}, {"-0.125", "-0.12"}, {"2.675", "2.68"}, {"100", "100"}, {"abc", "0"}, {"0.004", "0"}};
    for (const auto& [v, attendu] : montants)
        EXPECT_EQ(TxTsv::MontantDe(QString::fromLatin1(v)).Texte(), QString::fromLatin1(attendu)) << v;
}

TEST(RepriseFinancier, LectureDesReglements)
{
    // Each row below takes a different way out of the reading of payments; a single one ends as a
    // credit.
    Tralmo f;
    // Fully allocated: 100 - 100 leaves nothing, so it adds neither a credit nor a warning.
    f.Paiement({.Num = 1, .Montant = 100, .Pointe = 100, .DateR = QDate(2025, 1, 10)});
    // Allocated beyond its amount: 100 - 120 = -20. It is reported and counted in NbSurLettres,
    // and gives no credit.
    f.Paiement({.Num = 2, .Montant = 100, .Pointe = 120, .DateR = QDate(2025, 1, 10)});
    // Without DateR, the payment takes its due date, 3 February. The credit is 80 - 30 = 50.
    f.Paiement({.Num = 3, .Montant = 80, .Pointe = 30, .DateE = QDate(2025, 2, 3)});
    // A credit note without a document but with nothing left to allocate, which is why the final
    // count of credit notes without document stays at 0.
    f.Paiement({.Num = 4, .Montant = 50, .Pointe = 50, .Avoir = true, .RefDoc = QStringLiteral("av9")});
    // No customer C404 in Zov, so its 40.00 has nobody to go to and is only reported.
    f.Paiement({.Num = 5, .Montant = 40, .Code = QStringLiteral("C404"), .DateR = QDate(2025, 1, 10)});
    // The amount is open because the payment bounced; turning it into a credit would give the
    // customer money that never came in.
    f.Paiement({.Num = 6, .Montant = 40, .DateR = QDate(2025, 1, 10), .Impaye = true});
    // None of the three dates is there, and the credit cannot be dated.
    f.Paiement({.Num = 7, .Montant = 40});
    // A supplier's due date: listed with what is due and left out of the migration.
    f.Ech(1, QStringLiteral("FF1"), 70, 70, QDate(2025, 1, 1), QStringLiteral("F"));
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();

    const QString j = f.Journal();
    EXPECT_TRUE(j.contains(QStringLiteral("  AVERT    règlement 2 lettré au-delà de son montant (-20.00) : rien à reprendre"))) << j.toStdString();
    EXPECT_TRUE(j.contains(QStringLiteral("  NONREPR  règlement 5, client C404 inconnu de Zov : crédit de 40.00 non repris")));
    EXPECT_TRUE(j.contains(QStringLiteral("  NONREPR  règlement 6 impayé, reste non lettré 40.00 : pas un crédit")));
    EXPECT_TRUE(j.contains(QStringLiteral("  NONREPR  règlement 7 sans date (règlement, échéance, saisie) : crédit de 40.00 non repris")));
    EXPECT_TRUE(j.contains(QStringLiteral("  NONREPR  échéance fournisseur due : FF1, 70.00 (question 3)")));
    // Only payment 3 becomes a credit, dated at its due date; February is
    // over on 15 March: its month closed in silence validates it.
    EXPECT_EQ(f.Paiements(), QStringList{QStringLiteral("ENCAISSEMENT 50.00 03/02/2025 CLOTURE 0")});
    // The note keeps the old number, date, full amount and mode, since the payment itself only
    // carries the remaining 50.00.
    EXPECT_EQ(f.Texte(QStringLiteral("SELECT NOTE FROM REGLEMENTS_CLIENTS")),
              QStringLiteral("Reprise Velcor : reglement 3 du 03/02/2025 de 80.00 (mode CHQ), reste non lettre 50.00"));
    EXPECT_EQ(xFinancier().NbSurLettres, 1);
    EXPECT_TRUE(j.contains(QStringLiteral("  crédits non lettrés : 1 encaissements, 50.00 ; 1 sans client dans Zov, 1 sans date, 1 impayés écartés, 1 "
                                          "règlements sur-lettrés")));
    EXPECT_TRUE(j.contains(QStringLiteral("  NON REPRIS : 0 échéance client sans facture dans la gestion (0.00 dus), 0 avoir sans pièce (0.00 à "
                                          "lettrer), 1 échéance fournisseur due (70.00)")));
}

TEST(RepriseFinancier, AvoirSansResteCompte)
{
    Tralmo f;
    // Lower case here and upper case on the next payment: both have to fall under the same credit
    // note.
    f.Paiement({.Num = 4, .Montant = 50, .Pointe = 50, .Avoir = true, .RefDoc = QStringLiteral("av9")});
    f.Paiement({.Num = 5, .Montant = 30, .Pointe = 10, .Avoir = true, .RefDoc = QStringLiteral("AV9")});
    f.Point(QDate(2025, 2, 1), 0, 5);
    TxContexte& c = f.Ouvrir();
    // Only the reading part of the step runs here, so the shared state has to be reset by hand
    // before it; the rows of an earlier test could still be in it.
    xRecommencerFinancier(c);
    // Links are read before payments. The DatePoint checked below comes from the link of payment
    // 5.
    Connexion().DansTransaction([] {
        LireDocumentsEtClients();
        LireLiens();
        LireReglements();
    });
    // The key is the reference in upper case. Both payments count, though the first has nothing
    // left: Nb is 2 and the rest is (50 - 50) + (30 - 10) = 20.
    const TxAvoirA a = xFinancier().Avoirs.value(QStringLiteral("AV9"));
    EXPECT_EQ(a.Nb, 2);
    EXPECT_EQ(a.Reste, Monnaie(20));
    EXPECT_EQ(a.DatePoint, DateHeure::Depuis(2025, 2, 1));
}

TEST(RepriseFinancier, NumeroEnDoubleBloque)
{
    Tralmo f;
    // An invoice and a credit note share the number 100. The old due dates and payments name a
    // document by its number alone, so they could not be told apart, whatever their kind.
    f.Piece(QStringLiteral("100"), 120, QDate(2025, 1, 5), {{QDate(2025, 2, 5), 120}});
    f.Piece(QStringLiteral("100"), -20, QDate(2025, 1, 6), {{QDate(2025, 2, 6), -20}});
    // Would become a credit in a run that goes through; it makes the count of 0 below mean
    // something.
    f.Paiement({.Num = 3, .Montant = 80, .DateR = QDate(2025, 2, 3)});
    EXPECT_FALSE(f.Reprendre());
    // The exception only sends the reader to the journal; the number in question is in the
    // blocking line of the summary.
    EXPECT_EQ(f.Erreur, QStringLiteral("le financier ne peut pas être repris : voir le journal"));
    EXPECT_TRUE(f.Rapport.Resume().contains(QStringLiteral("  BLOQUANT  financier : deux factures ou avoirs repris portent le numéro 100")));
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE CODE = 'CAISSE'")), 0);
}

TEST(RepriseFinancier, Banques)
{
    Tralmo f;
    // A bank already in Zov under the code that the old row "bnp" carries in lower case.
    f.Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BNP', 'Déjà là')"));
    TxTableMemoire& j = f.Fin.AjouterTable(QStringLiteral("Journaux"), ColonnesJournaux);
    // Without a name the code serves as label, and both are put in upper case.
    j.Ajouter({QStringLiteral("caisse"), QString(), QString(), QString(), QString(), true, QString()});
    j.Ajouter({QStringLiteral("CA"), QStringLiteral("Crédit agricole"), QStringLiteral("FR76 3000 6000 0112 3456 7890 189"), QStringLiteral("AGRIFRPP"),
               QStringLiteral("512100"), false, QStringLiteral("FR12ZZZ123456")});
    // Matches the existing BNP whatever the case, so no second bank is created.
    j.Ajouter({QStringLiteral("bnp"), QStringLiteral("Autre"), QString(), QString(), QString(), false, QString()});
    // A row without code is passed over.
    j.Ajouter({QString(), QStringLiteral("sans code"), QString(), QString(), QString(), false, QString()});
    // The payment finds its bank by the code of its journal, case aside. The next one names a
    // journal that does not exist: it is still migrated, but without bank.
    f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 1, 10), .Journal = QStringLiteral("ca")});
    f.Paiement({.Num = 2, .Montant = 10, .DateR = QDate(2025, 1, 11), .Journal = QStringLiteral("XX")});
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();

    // The three flags read 101: a cash desk, not the default, active.
    EXPECT_EQ(f.Texte(QStringLiteral("SELECT CODE || '|' || LIBELLE || '|' || IIF(CAISSE, 1, 0) || IIF(PAR_DEFAUT, 1, 0) || IIF(ACTIF, 1, 0) || '|' "
                                     "|| COALESCE(IBAN, '-') FROM BANQUES WHERE CODE = 'CAISSE'")),
              QStringLiteral("CAISSE|CAISSE|101|-"));
    // The IBAN loses its spaces, and the code of the bank also becomes its accounting journal.
    EXPECT_EQ(f.Texte(QStringLiteral("SELECT IBAN || '|' || BIC || '|' || COMPTE_COMPTABLE || '|' || JOURNAL || '|' || ICS FROM BANQUES WHERE CODE = 'CA'")),
              QStringLiteral("FR7630006000011234567890189|AGRIFRPP|512100|CA|FR12ZZZ123456"));
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM BANQUES WHERE CODE = 'BNP'")), 1);
    // The cash desk and CA; the existing BNP and the row without code do not count.
    EXPECT_EQ(xFinancier().NbBanques, 2);
    // The left join keeps the credit without bank, shown as a dash, and the order by date makes
    // the result "CA,-".
    EXPECT_EQ(f.Texte(QStringLiteral("SELECT LIST(COALESCE(B.CODE, '-'), ',') FROM (SELECT R.ID_BANQUE FROM REGLEMENTS_CLIENTS R ORDER BY "
                                     "R.DATE_REGLEMENT) X LEFT JOIN BANQUES B ON B.ID_BANQUE = X.ID_BANQUE")),
              QStringLiteral("CA,-"));
    // Tells that the table was met in the loop; an expectation inside the loop alone would pass if
    // Journaux were missing from the list.
    bool classee = false;
    for (const TxTableSource& t : f.Source->Tables())
        if (t.Table == u"Journaux")
            classee = t.Reprise && t.Statut == u"financier client : le reste dû, les crédits, les banques (décisions 442 et 466)";
    EXPECT_TRUE(classee);
}

TEST(RepriseFinancier, SansJournauxNiBanque)
{
    Tralmo f;
    f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 1, 10), .Journal = QStringLiteral("ca")});
    // A table that the step knows but leaves behind: it must be listed with its reason, not
    // ignored.
    f.Fin.AjouterTable(QStringLiteral("Remise"), {{QStringLiteral("Code"), caTexte}}).Ajouter({QStringLiteral("1")});
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString();
    // The payment names the journal "ca", but no table describes it; the credit is written with a
    // null bank.
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_BANQUE IS NULL")), 1);
    EXPECT_EQ(xFinancier().NbBanques, 0);
    for (const TxTableSource& t : f.Source->Tables())
        if (t.Table == u"Remise")
            EXPECT_EQ(t.Statut, QStringLiteral("non reprise : remises en banque, relances et liens de transfert de l'ancien financier"));
        else if (t.Table == u"Echeance" || t.Table == u"Reglement" || t.Table == u"Lien")
            EXPECT_TRUE(t.Reprise) << t.Table.toStdString();
}

TEST(RepriseFinancier, ResteDu)
{
    Tralmo f;
    // E5, dated on this very day, and G6, older, fall under the purge; the documents of 2025 do
    // not.
    f.Epurer = DateHeure::Depuis(2024, 12, 31);
    // 120 with old 60/60, the first settled on 20/02/2025.
    const int64_t a = f.Piece(QStringLiteral("A1"), 120, QDate(2025, 1, 5), {{QDate(2025, 1, 31), 120}});
    // The old due dates add up to the net, 60 + 60 = 120, so they replace the document's single
    // one. The lower case reference still finds A1.
    f.Ech(11, QStringLiteral("a1"), 60, 0, QDate(2025, 2, 5));
    f.Ech(12, QStringLiteral("A1"), 60, 60, QDate(2025, 3, 5));
    // The link dates the settling payment on 20 February; without one it takes the date of the
    // document, as for B2.
    f.Point(QDate(2025, 2, 20), 11, 900);
    // Old total 100: the document's own due dates, earliest first.
    const int64_t b = f.Piece(QStringLiteral("B2"), 120, QDate(2025, 1, 5), {{QDate(2025, 2, 1), 50}, {QDate(2025, 3, 1), 70}});
    // 100 is not the net of 120, so the document keeps its own due dates. With 40 still due, 120 -
    // 40 = 80 is settled: 50 on the first and 30 on the second.
    f.Ech(21, QStringLiteral("B2"), 100, 40, QDate(2025, 2, 5));
    // Open 150 on 120: capped, nothing settled.
    const int64_t c = f.Piece(QStringLiteral("C3"), 120, QDate(2025, 1, 5), {{QDate(2025, 2, 1), 120}});
    f.Ech(31, QStringLiteral("C3"), 150, 150, QDate(2025, 2, 5));
    // Credit note -100 with 30 still to allocate.
    const int64_t d = f.Piece(QStringLiteral("D4"), -100, QDate(2025, 1, 5), {{QDate(2025, 1, 5), -100}});
    // For a credit note the rest comes from its payment row: 100 - 70 = 30 to allocate, so -70 is
    // settled on the due date of -100.
    f.Paiement({.Num = 41, .Montant = 100, .Pointe = 70, .Avoir = true, .RefDoc = QStringLiteral("D4")});
    // On the purge date with 40 due.
    const int64_t e = f.Piece(QStringLiteral("E5"), 100, QDate(2024, 12, 31), {{QDate(2025, 1, 31), 100}});
    // Two payments come out of it: 60 already paid, then 40 for the purge, both dated 31 December
    // 2024.
    f.Ech(51, QStringLiteral("E5"), 100, 40, QDate(2025, 1, 31));
    // Absent and older than the cut-off.
    const int64_t g = f.Piece(QStringLiteral("G6"), 80, QDate(2024, 6, 1), {{QDate(2024, 7, 1), 30}, {QDate(2024, 8, 1), 50}});
    // Old due date without date: the document's.
    const int64_t h = f.Piece(QStringLiteral("H7"), 90, QDate(2025, 1, 7), {{QDate(2025, 2, 7), 90}});
    f.Ech(71, QStringLiteral("H7"), 40, 0, QDate());
    // 40 + 50 = 90 equals the net, so the old due dates are taken. The one without date gets the
    // document's own date, 7 January, not its due date of 7 February.
    f.Ech(72, QStringLiteral("H7"), 50, 50, QDate(2025, 3, 7));
    // Net 0: no due date.
    f.Piece(QStringLiteral("Z0"), 0, QDate(2025, 1, 5), {});
    // No document has this number, so the 25.00 is reported and left out of the total due.
    f.Ech(91, QStringLiteral("X404"), 25, 25, QDate(2025, 1, 5));
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
    const QString j = f.Journal();

    EXPECT_EQ(f.Echeances(a), QStringLiteral("05/02/25:60.00:60.00 05/03/25:60.00:0.00"));
    // The document's own due date follows the replaced ones and is now the earliest, 5 February.
    EXPECT_EQ(f.Texte(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {QVariant::fromValue(qlonglong(a))}),
              QStringLiteral("2025-02-05"));
    EXPECT_EQ(f.Echeances(b), QStringLiteral("01/02/25:50.00:50.00 01/03/25:70.00:30.00"));
    EXPECT_EQ(f.Echeances(c), QStringLiteral("01/02/25:120.00:0.00"));
    // The rest due has to stay between 0 and the net. At the cap of 120 nothing is settled, so C3
    // has no payment in the list below.
    EXPECT_TRUE(j.contains(QStringLiteral("  AVERT    FACCLI C3 : reste dû Tralmo 150.00 hors de [0 ; 120.00], plafonné")));
    EXPECT_EQ(f.Echeances(d), QStringLiteral("05/01/25:-100.00:-70.00"));
    EXPECT_EQ(f.Echeances(e), QStringLiteral("31/01/25:100.00:100.00"));
    EXPECT_TRUE(j.contains(QStringLiteral("  EPURE    FACCLI E5 : 40.00 restant dus soldés par un règlement d'épuration")));
    // The purged invoice is settled in full and must not also be listed as due.
    EXPECT_FALSE(j.contains(QStringLiteral("DU       FACCLI E5")));
    // Absent from the old financial tables, G6 counts as wholly due, and the purge then settles
    // its 80 with one payment over two due dates.
    EXPECT_EQ(f.Echeances(g), QStringLiteral("01/07/24:30.00:30.00 01/08/24:50.00:50.00"));
    EXPECT_EQ(f.Echeances(h), QStringLiteral("07/01/25:40.00:40.00 07/03/25:50.00:0.00"));
    // A document without due date has nothing to settle; it is mentioned and not counted among the
    // invoices.
    EXPECT_TRUE(j.contains(QStringLiteral("  A REGARDER  financier : FACCLI Z0 sans échéance dans Zov : rien à reprendre")));
    EXPECT_TRUE(j.contains(QStringLiteral("  NONREPR  échéance client X404 sans facture dans la gestion, 25.00 dus (question 4)")));
    EXPECT_TRUE(j.contains(QStringLiteral("  DU       FACCLI A1 : 60.00 restent dus sur 120.00")));

    // P before Q on one date; the settling payment at the latest allocation.
    // Date then key order (P before Q on one date); the finished year 2024
    // and the months of 2025 over on 15 March closed in silence, their
    // provisional payments validated by the closure.
    EXPECT_EQ(f.Paiements(), (QStringList{QStringLiteral("REPRISE 80.00 01/06/2024 CLOTURE 2"), QStringLiteral("REPRISE 60.00 31/12/2024 CLOTURE 1"),
                                          QStringLiteral("REPRISE 40.00 31/12/2024 CLOTURE 1"), QStringLiteral("REPRISE 80.00 05/01/2025 CLOTURE 2"),
                                          QStringLiteral("REPRISE -70.00 05/01/2025 CLOTURE 1"), QStringLiteral("REPRISE 40.00 07/01/2025 CLOTURE 1"),
                                          QStringLiteral("REPRISE 60.00 20/02/2025 CLOTURE 1")}));
    const TxDonneesFinancier& x = xFinancier();
    // A1, B2, C3, E5, G6 and H7.
    EXPECT_EQ(x.NbFactures, 6);
    EXPECT_EQ(x.NbAvoirs, 1);
    // A1, E5 and H7, the documents whose old due dates add up to the net.
    EXPECT_EQ(x.NbEcheancesSource, 3);
    EXPECT_EQ(x.NbPlafonnes, 1);
    EXPECT_EQ(x.NbEpures, 2);
    // The purge also brings the expected rest to 0; otherwise the final check would still look for
    // the old 40.
    EXPECT_EQ(x.Attendu.value(e), Monnaie());
    // 60 for A1, 40 for B2, 120 for C3 and 50 for H7, less the 30 of credit note D4, make 240. E5
    // and G6 add nothing after the purge.
    EXPECT_EQ(x.TotalDu, Monnaie(240));
    EXPECT_EQ(x.NbAnnees, 1);
    EXPECT_TRUE(j.contains(QStringLiteral("  OK       reste dû de chaque facture et avoir = celui de Tralmo")));
    // 40 for E5 and 80 for G6. The summary writes amounts with a comma, the journal with a point.
    EXPECT_TRUE(f.Rapport.Resume().contains(QStringLiteral("  Financier : 2 factures ou avoirs jusqu'au 31/12/2024 encore dus sont soldés chacun par "
                                                          "son règlement d'épuration (120,00 en tout ; le journal les nomme)")));
}

TEST(RepriseFinancier, DatesDeLaLigneDeTransfert)
{
    // Transferred credits on 3 March and 20 May, an invoice of 10 April not transferred.
    {
        Tralmo f;
        f.Piece(QStringLiteral("F1"), 50, QDate(2025, 4, 10), {{QDate(2025, 5, 10), 50}});
        // Added before the earlier payment on purpose: the period and the order of writing have to
        // come from the dates, not from the order of the rows.
        f.Paiement({.Num = 2, .Montant = 20, .DateR = QDate(2025, 5, 20), .Transfert = true});
        f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 3, 3), .Transfert = true});
        // The first item not passed in accounting. The period has to end before it, on 3 March,
        // which is also the day of the first transferred payment.
        f.Paiement({.Num = 3, .Montant = 5, .DateR = QDate(2025, 3, 4)});
        ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
        EXPECT_EQ(f.Texte(QStringLiteral("SELECT DATE_DU || ' ' || DATE_AU || ' ' || POSTE || ' ' || IIF(REPRISE, 'oui', 'non') || ' ' || JOURNAUX FROM "
                                         "TRANSFERTS_COMPTA")),
                  QStringLiteral("2025-03-03 2025-03-03 REPRISE non Reprise Velcor : reglements passes en comptabilite dans Velcor"))
            << "le credit non transfere du 4 mars ferme la periode la veille";
    }
    {
        Tralmo f;
        // Without the credit of 4 March, this invoice is the first item not transferred, and the
        // period runs to the day before it, 9 April.
        f.Piece(QStringLiteral("F1"), 50, QDate(2025, 4, 10), {{QDate(2025, 5, 10), 50}});
        f.Paiement({.Num = 2, .Montant = 20, .DateR = QDate(2025, 5, 20), .Transfert = true});
        f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 3, 3), .Transfert = true});
        ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
        EXPECT_EQ(f.Texte(QStringLiteral("SELECT DATE_DU || ' ' || DATE_AU FROM TRANSFERTS_COMPTA")), QStringLiteral("2025-03-03 2025-04-09"));
        // Credits in date order, each transferred one validated for accounting and marked.
        EXPECT_EQ(f.Paiements(), (QStringList{QStringLiteral("ENCAISSEMENT 10.00 03/03/2025 COMPTABILITE 0"),
                                              QStringLiteral("ENCAISSEMENT 20.00 20/05/2025 COMPTABILITE 0")}));
        // Both credits are marked, the one of 20 May too, although it lies after the end of the
        // period.
        EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'REG_CLIENT' AND JOURNAL = 'REPRISE'")), 2);
        const QString j = f.Journal();
        EXPECT_TRUE(j.contains(QStringLiteral("  OK       la ligne de reprise est la dernière, à sa date")));
        EXPECT_TRUE(j.contains(QStringLiteral("  OK       règlements notés transférés (2)")));
    }
    // Everything else transferred, the documents' line closing on 30 June.
    {
        Tralmo f;
        f.FinDocuments = QDate(2025, 6, 30);
        // Passed in accounting, so nothing is left to cut the period short: it runs to the end of
        // the documents' line, 30 June.
        f.Piece(QStringLiteral("F1"), 50, QDate(2025, 1, 10), {{QDate(2025, 2, 10), 50}}, true);
        f.Paiement({.Num = 2, .Montant = 20, .DateR = QDate(2025, 5, 20), .Transfert = true});
        ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
        // The documents' line also has POSTE 'REPRISE'; the text of JOURNAUX tells the two apart.
        EXPECT_EQ(f.Texte(QStringLiteral("SELECT DATE_DU || ' ' || DATE_AU FROM TRANSFERTS_COMPTA WHERE POSTE = 'REPRISE' AND JOURNAUX STARTING 'Reprise'")),
                  QStringLiteral("2025-05-20 2025-06-30"));
    }
    // Only settling payments: the day before the first payment, both ends.
    {
        Tralmo f;
        // A transfer's period and kind never change once written: written a retransfer.
        f.TransfertEnReprise = true;
        f.Piece(QStringLiteral("F1"), 50, QDate(2025, 1, 10), {{QDate(2025, 2, 10), 50}}, true);
        // Created without transfer and attached by hand further down, to the line that the
        // previous call created.
        f.Piece(QStringLiteral("F2"), 30, QDate(2025, 1, 12), {{QDate(2025, 2, 12), 30}});
        f.Ech(1, QStringLiteral("F1"), 50, 0, QDate(2025, 2, 10));
        f.Ech(2, QStringLiteral("F2"), 30, 0, QDate(2025, 2, 12));
        // Needs IdTransfert, which is set only because F1 was written with compta.
        f.Ecrire(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) SELECT 'VENTE', ID_PIECE, ?, "
                                "'REPRISE' FROM PIECES_VENTE WHERE NUMERO = 'F2'"),
                 {QVariant::fromValue(qlonglong(f.IdTransfert))});
        ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
        // The documents' line is a retransfer here, so this condition leaves the line written by
        // the step. The first payment is of 10 January, hence 9 January at both ends.
        EXPECT_EQ(f.Texte(QStringLiteral("SELECT DATE_DU || ' ' || DATE_AU FROM TRANSFERTS_COMPTA WHERE NOT REPRISE")),
                  QStringLiteral("2025-01-09 2025-01-09"));
        // Settling payments of transferred documents are validated as REPRISE when written, so the
        // closure of January finds nothing to validate.
        EXPECT_EQ(f.Paiements(), (QStringList{QStringLiteral("REPRISE 50.00 10/01/2025 REPRISE 1"), QStringLiteral("REPRISE 30.00 12/01/2025 REPRISE 1")}));
    }
}

TEST(RepriseFinancier, ChaineEtCloturesSilencieuses)
{
    Tralmo f;
    // Transferred and settled without a link: its payment is dated 10 March 2022, and 2022 is thus
    // the first year to close.
    f.Piece(QStringLiteral("F1"), 50, QDate(2022, 3, 10), {{QDate(2022, 4, 10), 50}}, true);
    f.Ech(1, QStringLiteral("F1"), 50, 0, QDate(2022, 4, 10));
    // Not transferred: written provisional, then validated by the closure, unlike the next one,
    // which is validated for accounting at once.
    f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2023, 5, 3)});
    f.Paiement({.Num = 2, .Montant = 15, .DateR = QDate(2022, 6, 3), .Transfert = true});
    // In March, not over on the 15th: its month stays open.
    f.Paiement({.Num = 3, .Montant = 12, .DateR = QDate(2025, 3, 3)});
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
    // The years are closed without a gap from the first payment on: 2024 has none and is closed
    // all the same. Each year has its archive.
    EXPECT_EQ(xFinancier().NbAnnees, 3); // 2022, 2023, 2024
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 3);
    EXPECT_EQ(f.Paiements(), (QStringList{QStringLiteral("REPRISE 50.00 10/03/2022 REPRISE 1"), QStringLiteral("ENCAISSEMENT 15.00 03/06/2022 COMPTABILITE 0"),
                                          QStringLiteral("ENCAISSEMENT 10.00 03/05/2023 CLOTURE 0"), QStringLiteral("ENCAISSEMENT 12.00 03/03/2025 - 0")}));
    // Payments validated when written take the first places in the chain, in the order of writing;
    // the one validated by a closure is left out of this query.
    EXPECT_EQ(f.Texte(QStringLiteral("SELECT LIST(ORDRE_CHAINE, ',') FROM (SELECT ORDRE_CHAINE FROM REGLEMENTS_CLIENTS WHERE GESTE_VALIDATION IN "
                                     "('REPRISE', 'COMPTABILITE') ORDER BY ID_REGLEMENT)")),
              QStringLiteral("1,2"));
    const QString j = f.Journal();
    EXPECT_TRUE(j.contains(QStringLiteral("  OK       chaîne des règlements intacte (")));
    EXPECT_TRUE(j.contains(QStringLiteral("  OK       clôtures intactes")));
    EXPECT_TRUE(j.contains(QStringLiteral("  OK       archives des règlements intactes")));
    // The credits of 10.00 and 12.00 are provisional when written. The closure validates the
    // first, of 2023, and leaves the second, of March 2025.
    EXPECT_TRUE(j.contains(QStringLiteral("  INFO     règlements laissés provisoires à l'écriture : 2 ; provisoires après la clôture silencieuse : 1")));
    EXPECT_TRUE(f.Rapport.Resume().contains(QStringLiteral("  Financier : 1 règlement de pièces non passées en comptabilité reste provisoire, avec "
                                                          "son numéro : supprimé, sa facture redevient modifiable")));
    // Checks the chain once more after the step has ended, apart from the step's own control line.
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
}

TEST(RepriseFinancier, AucunReglement)
{
    Tralmo f;
    // The tables exist but are empty: the step has to go through and still print its controls and
    // its balance.
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString();
    const QString j = f.Journal();
    EXPECT_TRUE(j.contains(QStringLiteral("  OK       chaîne des règlements intacte (0)"))) << j.toStdString();
    EXPECT_FALSE(j.contains(QStringLiteral("avant le Du proposé")));
    const QStringList attendues = {QStringLiteral("  ===== BILAN"),
                                   QStringLiteral("  factures 0, avoirs 0 ; 0 absents du financier passés en compta, 0 absents du financier en tout, tous dus (D466)"),
                                   QStringLiteral("  reprises : 0 règlements REPRISE, 0.00 ; 0 affectations ; 0 pièces aux échéances de la source ; 0 restes plafonnés"),
                                   QStringLiteral("  reste dû des pièces reprises : 0.00"),
                                   QStringLiteral("  crédits non lettrés : 0 encaissements, 0.00 ; 0 sans client dans Zov, 0 sans date, 0 impayés écartés, 0 règlements "
                                                  "sur-lettrés"),
                                   QStringLiteral("  banques créées : 0 ; règlements notés transférés : 0 ; années closes en silence : 0"),
                                   QStringLiteral("  NON REPRIS : 0 échéance client sans facture dans la gestion (0.00 dus), 0 avoir sans pièce (0.00 à lettrer), 0 "
                                                  "échéance fournisseur due (0.00)")};
    // indexOf gives -1 when the heading is absent. The assertion after it also makes sure that a
    // line exists before it, since i - 1 is read next.
    const qsizetype i = f.Rapport.Journal().indexOf(attendues.first());
    ASSERT_GE(i, 1);
    EXPECT_EQ(f.Rapport.Journal().value(i - 1), QStringLiteral("  "));
    // Compares the balance as one run of lines, so a line added, dropped or moved inside it fails
    // the test.
    EXPECT_EQ(f.Rapport.Journal().mid(i, attendues.size()), attendues);
    EXPECT_TRUE(f.Rapport.Resume().contains(
        QStringLiteral("  Financier : 0 reprise de ce qui était réglé (0,00), 0 encaissement non lettré (0,00), reste dû 0,00 ; 0 banque")));
}

TEST(RepriseFinancier, SansDossierFinancier)
{
    Tralmo f;
    // With no folder named, the step has nothing to read. It must not take the silence for
    // payments: the documents stay due.
    f.Financier.clear();
    TxContexte& c = f.Ouvrir();
    // Taken after Ouvrir, so that only the lines added by the step itself are compared.
    const qsizetype avant = f.Rapport.Journal().size();
    f.Lancer(ReprendreFinancier);
    (void)c;
    EXPECT_EQ(f.Rapport.Journal().mid(avant),
              QStringList{QStringLiteral("  Financier : aucun dossier financier désigné ; toutes les factures et tous les avoirs restent dus (ce n'est pas la "
                                         "reprise qui solde une échéance sans règlement)")});
}

TEST(RepriseFinancier, EcartsDuResteArretent)
{
    Tralmo f;
    // One more than the 50 gaps that the journal lists, to show that the list stops there.
    for (int n = 1; n <= 51; ++n)
        f.Piece(QStringLiteral("F%1").arg(n), 10, QDate(2025, 1, 5), {{QDate(2025, 2, 5), 10}});
    f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 3, 3)});
    // Runs after the writing and before the controls. Each amount goes from 10 to 11 while the
    // expected rest stays at 10, so all 51 documents differ.
    xAvantControlesFinancier = [] { Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET MONTANT = MONTANT + 1")); };
    EXPECT_FALSE(f.Reprendre());
    EXPECT_EQ(f.Erreur, QStringLiteral("contrôle du financier en échec : reste dû de chaque facture et avoir = celui de Tralmo"));
    int ecarts = 0;
    for (const QString& l : f.Rapport.Journal())
        if (l.startsWith(QStringLiteral("  ECART    pièce ")))
            ++ecarts;
    EXPECT_EQ(ecarts, 50);
    EXPECT_TRUE(f.Rapport.Journal().contains(QStringLiteral("  ECHEC    reste dû de chaque facture et avoir = celui de Tralmo")));
    EXPECT_TRUE(f.Journal().contains(QStringLiteral(" : reste dû 11.00, attendu 10.00")));
    // The failed control undoes the whole step, including the credit of 10.00 already written.
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
}

TEST(RepriseFinancier, EssaiPuisRepriseDansLeMemeProcessus)
{
    Tralmo f;
    f.Piece(QStringLiteral("F1"), 50, QDate(2025, 1, 10), {{QDate(2025, 2, 10), 50}});
    // 50 - 20 = 30 has been paid, which gives the one REPRISE payment. The two payments below are
    // the credits.
    f.Ech(1, QStringLiteral("F1"), 50, 20, QDate(2025, 2, 10));
    f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 3, 3)});
    f.Paiement({.Num = 2, .Montant = 12, .DateR = QDate(2023, 3, 3)});
    // The trial: everything rolled back, closures and archives too.
    TxContexte& essai = f.Ouvrir();
    essai.Maintenant = DateHeure::Depuis(MaintenantReprise);
    // The step is called directly, not through Lancer, so that the exception falls in the same
    // transaction and undoes its writes.
    EXPECT_THROW(Connexion().DansTransaction([&] {
        ReprendreFinancier(essai);
        throw EEssai();
    }),
                 EEssai);
    // The counters live in memory and survive the rollback, while the tables are empty again. The
    // years are 2023, from the oldest credit, and 2024.
    EXPECT_EQ(xFinancier().NbAnnees, 2);
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 0);
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
    // If the second run did not start its counters from zero, they would also hold those of the
    // trial: 2 and 4 instead of 1 and 2.
    EXPECT_EQ(xFinancier().NbReprises, 1);
    EXPECT_EQ(xFinancier().NbCredits, 2);
    EXPECT_EQ(xFinancier().NbAnnees, 2);
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 3);
    EXPECT_EQ(f.Compter(QStringLiteral("SELECT COUNT(*) FROM ARCHIVES_REGLEMENTS")), 2);
}

// A whole run through the engine: the customer C001 from the management
// database, an old financial module with no due date nor link; its
// payments table, and the options naming that module.
TxTableMemoire& RepriseFinanciereParLeMoteur(Reprise& r, TxOptions& o, bool appliquer)
{
    r.PreparerParametres();
    // A credit whose customer code is unknown is not migrated, so the step that creates customers
    // is replaced by one that saves just C001, with the fields given here.
    r.Remplacer(QStringLiteral("Clients"), [](TxContexte&) {
        TxFicheClient f = TxClients::Nouveau();
        f.Code = QStringLiteral("C001");
        f.Adresses[0].Nom = QStringLiteral("Garage Martin");
        f.TypeTarif = QStringLiteral("BASE");
        f.CategorieVente = QStringLiteral("CVFR");
        TxClients::Enregistrer(f);
    });
    const QString dossier = r.Racine.path() + QStringLiteral("/Tralmo");
    QDir().mkpath(dossier);
    ConfigDeTest::Ecrire(dossier + QStringLiteral("/FINANCE.mdb"), "financier");
    TxBaseMemoire& fin = r.Bases[QStringLiteral("FINANCE.mdb")];
    fin.AjouterTable(QStringLiteral("Echeance"), ColonnesEcheance);
    fin.AjouterTable(QStringLiteral("Lien"), ColonnesLien);
    // Options gives a whole new set, so the folder has to be named after it or it would be lost.
    o = r.Options(appliquer);
    o.Financier = dossier;
    // The reference points into the base held by r. The caller adds its payments through it before
    // starting the engine, and r has to live as long.
    return fin.AjouterTable(QStringLiteral("Reglement"), ColonnesReglement);
}

TEST(RepriseFinancier, EssaiPuisRepriseParLeMoteur)
{
    Reprise r;
    TxOptions o;
    RepriseFinanciereParLeMoteur(r, o, false)
        .Ajouter({QStringLiteral("C"), 1, 10.0, 0.0, false, QString(), false, QDate(2025, 3, 3), QVariant(), QVariant(), QStringLiteral("C001"),
                  QStringLiteral("CHQ1"), QStringLiteral("CHQ"), QString(), true});
    // The trial comes first, then the real run, with the same options and the same source; only
    // Appliquer changes.
    for (bool appliquer : {false, true}) {
        o.Appliquer = appliquer;
        TxRapport rapport;
        QString fichier;
        ASSERT_TRUE(xReprendre(o, rapport, fichier, r.Deroulement)) << rapport.Journal().join(u'\n').toStdString();
        const QStringList& j = rapport.Journal();
        EXPECT_TRUE(j.contains(QStringLiteral("  ===== CONTROLES DE FIN")));
        EXPECT_TRUE(j.contains(QStringLiteral("  ===== BILAN")));
        // Each run counts its own payments only.
        EXPECT_TRUE(j.contains(QStringLiteral("  OK       règlements (0 reprises + 1 crédits)"))) << appliquer;
        // One transferred payment of 10.00 with nothing allocated. The figures are the same for
        // both runs, so the second must not add to the first.
        EXPECT_TRUE(rapport.Resume().contains(
            QStringLiteral("  Financier : 0 reprise de ce qui était réglé (0,00), 1 encaissement non lettré (10,00), reste dû 0,00 ; 0 banque")));
    }
    r.Ouvrir();
    // One and not two: the trial left nothing in the database.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE GESTE_VALIDATION = 'COMPTABILITE'")), 1);
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'REG_CLIENT'")), 1);
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
    r.Fermer();
}

// A kept migration leaves its payments' totals in one row of the kept
// totals, also those of a month still open that no closure folded: the
// first login does not fold the history's writes.
TEST(RepriseFinancier, LaRepriseLaisseSesTotauxEnUneLigne)
{
    Reprise r;
    TxOptions o;
    // Empty when returned; the rows go in before xReprendre reads them.
    TxTableMemoire& reglements = RepriseFinanciereParLeMoteur(r, o, true);
    // Today's month is open: no closure of the run folds these.
    for (int i = 1; i <= 3; ++i)
        reglements.Ajouter({QStringLiteral("C"), i, 10.0 * i, 0.0, false, QString(), false, QDate::currentDate(), QVariant(), QVariant(),
                            QStringLiteral("C001"), QStringLiteral("CHQ%1").arg(i), QStringLiteral("CHQ"), QString(), false});
    TxRapport rapport;
    QString fichier;
    ASSERT_TRUE(xReprendre(o, rapport, fichier, r.Deroulement)) << rapport.Journal().join(u'\n').toStdString();
    r.Ouvrir();
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 3);
    // The payments are all in the current month, so there is no finished month or year to close.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM CLOTURES_REGLEMENTS")), 0);
    // Three payments, one row: the totals were folded by the run itself, not by a closure.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_CUMULS")), 1);
    // The kept totals have to equal the sums of the payments, or folding them has lost or doubled
    // an amount.
    EXPECT_EQ(TotauxReglementsTenus(), TotauxReglementsSommes());
    r.Fermer();
}

TEST(RepriseFinancier, RepriseNumeroteeAvantLeCreditDuMemeJour)
{
    // In March, still open on the 15th: both stay provisional.
    Tralmo f;
    // Added before the invoice and dated the same day as its settling payment, so neither the date
    // nor the order of the calls puts the REPRISE first.
    f.Paiement({.Num = 1, .Montant = 10, .DateR = QDate(2025, 3, 10)});
    f.Piece(QStringLiteral("F1"), 50, QDate(2025, 3, 10), {{QDate(2025, 4, 10), 50}});
    // Fully paid and without a link, so the settling payment takes the invoice's date, 10 March.
    f.Ech(1, QStringLiteral("F1"), 50, 0, QDate(2025, 4, 10));
    ASSERT_TRUE(f.Reprendre()) << f.Erreur.toStdString() << f.Journal().toStdString();
    EXPECT_EQ(f.Paiements(), (QStringList{QStringLiteral("REPRISE 50.00 10/03/2025 - 1"), QStringLiteral("ENCAISSEMENT 10.00 10/03/2025 - 0")}));
    // The order of the ids is checked above; this checks that the numbers follow it too. They are
    // compared as text.
    EXPECT_LT(f.Texte(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE NATURE = 'REPRISE'")),
              f.Texte(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE NATURE = 'ENCAISSEMENT'")));
}
