// The cash forecast on its real query: each open instalment as money in or
// out with its sense and situation, the Monday of its week, the rows that
// open their document.
#include "tests/screens/24-banking/EcransBanque.h"

#include "data/lists/Source.h"
#include "screens/24-banking/Tresorerie.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"

using namespace zov;
using namespace zov::test;

namespace {

// Helpers that write invoices and their instalments straight into the tables. SetUp must have
// filled FClient and FFournisseur before they are used, as the rows they write point to them.
class EcranTresorerie : public EcranBanque {
protected:
    void SetUp() override
    {
        EcranBanque::SetUp();
        // Both instalment tables are emptied, so the row counts in the tests cover only what the
        // tests insert.
        Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_ECHEANCES"));
        Ecrire(QStringLiteral("DELETE FROM PIECES_ACHAT_ECHEANCES"));
        FClient = Client(QStringLiteral("CTR"));
        FFournisseur = Fournisseur(QStringLiteral("FTR"));
    }
    // Returns the ID_PIECE of the new sale. The type stays FACCLI even for AVT-1: its refund comes
    // only from the negative amount of its instalment.
    qint64 Vente(const char* numero)
    {
        return Inserer(
            QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE) "
                           "VALUES ('FACCLI', ?, 'VALIDE', ?, DATE '2026-03-01') RETURNING ID_PIECE"),
            {QString::fromLatin1(numero), FClient});
    }
    qint64 Achat(const char* numero)
    {
        return Inserer(QStringLiteral("INSERT INTO PIECES_ACHAT (TYPE_PIECE, NUMERO, ID_TIERS, DATE_PIECE) "
                                                        "VALUES ('FACFOU', ?, ?, DATE '2026-03-01') RETURNING ID_PIECE"),
                                         {QString::fromLatin1(numero), FFournisseur});
    }
    // achat picks both the table and the third party, so piece must come from Achat when it is
    // true and from Vente when it is false. NUMERO is always 1: each document of these tests has a
    // single instalment.
    qint64 Echeance(bool achat, qint64 piece, const char* date, double montant, double regle, bool litige = false)
    {
        return Inserer(
            QStringLiteral("INSERT INTO %1 (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, LITIGE) "
                           "VALUES (?, 1, ?, ?, ?, ?, ?) RETURNING ID_ECHEANCE")
                .arg(achat ? QStringLiteral("PIECES_ACHAT_ECHEANCES") : QStringLiteral("PIECES_VENTE_ECHEANCES")),
            {piece, achat ? FFournisseur : FClient, QString::fromLatin1(date), montant, regle, litige});
    }
    // Committed: the list reads in its own transaction.
    static qint64 Inserer(const QString& sql, const QVariantList& p)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] { id = Connexion().ScalaireInt64(sql, p, 0); });
        return id;
    }
    int32_t FClient = 0, FFournisseur = 0;
};

TEST_F(EcranTresorerie, MouvementsParEcheance)
{
    // 100 due less 30 settled leaves 70 to come in. The year 2099 keeps the date ahead, and 2
    // March 2099 is itself a Monday, so the week starts on the same day.
    const qint64 c = Echeance(false, Vente("FTR-1"), "2099-03-02", 100, 30);
    // 8 March 2099 is a Sunday, the last day of the week begun on Monday the 2nd; a week counted
    // from Sunday would fail here.
    const qint64 f = Echeance(true, Achat("AFT-1"), "2099-03-08", 100, 0);
    // A negative sale is money out: -50 gives 50 in SORTIES and -50 in FLUX. 1 March 2020 is a
    // Sunday, so its week begins in the month before, on 24 February.
    const qint64 a = Echeance(false, Vente("AVT-1"), "2020-03-01", -50, 0);
    // Same date and amount as the next one, apart from the dispute: the past date alone gives « En
    // retard », the dispute takes precedence over it.
    const qint64 l = Echeance(false, Vente("FTR-2"), "2020-01-15", 80, 0, true);
    const qint64 r = Echeance(false, Vente("FTR-3"), "2020-01-15", 80, 0);
    // The mirror case on the purchase side: -40 owed to a supplier becomes 40 in ENTREES.
    const qint64 af = Echeance(true, Achat("AFA-1"), "2099-03-03", -40, 0);
    // 80 less 80 leaves nothing open, so this one must not appear.
    Echeance(false, Vente("FTR-4"), "2099-01-15", 80, 80);
    TxVueFichier* v = Liste(QStringLiteral("FINANCIER.TRESORERIE"));
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->ABouton(QStringLiteral("NOUVEAU")));
    // Cle is the instalment's id behind a letter, C for a sale and F for a purchase, which tells
    // the two tables apart.
    const struct {
        QString Cle;
        const char* Entrees;
        const char* Sorties;
        const char* Flux;
        const char* Sens;
        const char* Situation;
        const char* Semaine;
    } cas[] = {
        {QStringLiteral("C%1").arg(c), "70", "0", "70", "Encaissement", "À venir", "2099-03-02"},
        {QStringLiteral("F%1").arg(f), "0", "100", "-100", "Paiement à un fournisseur", "À venir", "2099-03-02"},
        {QStringLiteral("C%1").arg(a), "0", "50", "-50", "Remboursement à un client", "En retard", "2020-02-24"},
        {QStringLiteral("C%1").arg(l), "80", "0", "80", "Encaissement", "En litige", "2020-01-13"},
        {QStringLiteral("C%1").arg(r), "80", "0", "80", "Encaissement", "En retard", "2020-01-13"},
        {QStringLiteral("F%1").arg(af), "40", "0", "40", "Remboursement d'un fournisseur", "À venir", "2099-03-02"},
    };
    // Straight from the query: raw values, as stored.
    auto q = Connexion().Requete(TxVueTresorerie::Sql() + QStringLiteral(" WHERE X.CLE = ?"));
    for (const auto& e : cas) {
        SCOPED_TRACE(e.Cle.toStdString());
        q->LierPositions({e.Cle});
        ASSERT_TRUE(q->Ouvrir());
        // Exact comparison of doubles holds here because the expected amounts are whole numbers.
        EXPECT_EQ(q->Champ(QStringLiteral("ENTREES")).Double(), QString::fromLatin1(e.Entrees).toDouble());
        EXPECT_EQ(q->Champ(QStringLiteral("SORTIES")).Double(), QString::fromLatin1(e.Sorties).toDouble());
        EXPECT_EQ(q->Champ(QStringLiteral("FLUX")).Double(), QString::fromLatin1(e.Flux).toDouble());
        EXPECT_EQ(q->Champ(QStringLiteral("SENS")).Texte(), QString::fromUtf8(e.Sens));
        EXPECT_EQ(q->Champ(QStringLiteral("SITUATION")).Texte(), QString::fromUtf8(e.Situation));
        EXPECT_EQ(q->Champ(QStringLiteral("SEMAINE")).Date().VersDate(), QDate::fromString(QString::fromLatin1(e.Semaine), Qt::ISODate));
    }
    // The settled one is absent; the list holds the six others.
    EXPECT_EQ(v->Source()->NbLignes(), 6);
    EXPECT_EQ(v->Grille()->MessageVide, QStringLiteral("Aucune échéance ne correspond aux critères."));
}

// Opens two rows after the instalment behind one of them has been deleted: only the purchase may
// open, and under the id of its document, not that of its instalment.
TEST_F(EcranTresorerie, UneLigneOuvreSonDocument)
{
    const qint64 achat = Achat("AFT-9");
    const qint64 vente = Vente("FTR-9");
    Echeance(true, achat, "2099-04-01", 10, 0);
    const qint64 e = Echeance(false, vente, "2099-04-02", 10, 0);
    QStringList ouverts;
    SurOuvrirFiche = [&](const QString& cle, const QString& enreg, const QString&) { ouverts << cle + u':' + enreg; };
    TxVueFichier* v = Liste(QStringLiteral("FINANCIER.TRESORERIE"));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->Source()->NbLignes(), 2);
    // The list is already loaded with two rows, so the sale's row is still there but its
    // instalment is gone.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), {e});
    // Both rows are opened, so the test does not depend on which one comes first.
    v->OuvrirLigne(0);
    v->OuvrirLigne(1);
    SurOuvrirFiche = nullptr;
    ASSERT_EQ(ouverts.size(), 1) << ouverts.join(u',').toStdString();
    EXPECT_TRUE(ouverts[0].startsWith(QStringLiteral("ACHATS."))) << ouverts[0].toStdString();
    EXPECT_TRUE(ouverts[0].endsWith(u':' + QString::number(achat))) << ouverts[0].toStdString();
}

} // namespace
