#pragma once
// The dossier of the accounting-transfer tests: VAT codes with their
// accounts, a customer and a supplier with theirs, a bank with its journal,
// documents saved through the real document save (numbered, still
// provisional), payments and cheque deposits written as the payment units
// leave them; and the readers of the transfer files.
#include "data/documents/Ventes.h"
#include "data/reference/Comptabilite.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/support/Texte.h"

#include <functional>
#include <ostream>

// Texts shown as texts in failure messages.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << "\n  \"" << s.toStdString() << '"';
    *os << " }";
}

namespace zov::test {

// One line of a test document: its account, amount excluding VAT and code.
struct TxLigneTest {
    const char* Compte = "706000";
    const char* Ht = "100";
    const char* CodeTva = "T20";
    const char* Libelle = "Pièce";
};

struct TxPieceTest {
    QString Type = QStringLiteral("FACCLI");
    QVector<TxLigneTest> Lignes = {TxLigneTest()};
    const char* RemisePied = "0"; // an amount
    DateHeure Date = J(2025, 1, 15);
    QString Devise;
    int32_t IdTiers = 0; // 0: the test customer, or supplier for a purchase
    QString ReferenceFournisseur;
    std::function<void(TxPieceVente&)> Retouche;
};

// Embedded only (TestBaseEmbarquee), or in both modes (TestBase).
template <class Base>
class TestComptaDe : public Base {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stored options, changed and written again.
    static void Options(const std::function<void(TxOptionsComptables&)>& changer);
    static void Libelles(const std::function<void(TxLibellesEcritures&)>& changer);
    static void Tva(const char* code, double taux, const char* collectee, const char* deductible);
    static int32_t Banque(const QString& code, const QString& compte, const QString& journal, bool parDefaut = false);
    int32_t Client(const QString& code, const QString& nom, const QString& compte, const QString& acompte = {});
    int32_t Fournisseur(const QString& code, const QString& nom, const QString& compte);

    // Saved numbered (provisional for an invoice kind); its id.
    qint64 Document(const TxPieceTest& d);
    static QString Numero(qint64 idPiece);

    // A customer payment of that nature, provisional; its id.
    qint64 Reglement(const char* montant, const QString& moyen, int32_t idBanque = 0, DateHeure date = J(2025, 1, 20),
                     const QString& nature = QStringLiteral("ENCAISSEMENT"), qint64 idAnnule = 0, int32_t idTiers = 0);
    qint64 ReglementFournisseur(const char* montant, int32_t idBanque = 0, DateHeure date = J(2025, 1, 20));

    static TxPreparationTransfert Preparer(DateHeure du = J(2025, 1, 1), DateHeure au = J(2025, 1, 31), bool reprise = false);

    int32_t FClient = 0;
    int32_t FFournisseur = 0;
    int32_t FBanque = 0;
};

using TestCompta = TestComptaDe<TestBaseEmbarquee>;
using TestComptaModes = TestComptaDe<TestBase>;

// --- Reading results

// The entry of that number; fails the test when there is none.
const TxEcriture& Ecriture(const TxPreparationTransfert& p, const QString& numero);
// "D 108.00 411DUPONT", "C 90.00 706000": one text per line, in order;
// the auxiliary account when there is one.
QStringList Sens(const TxEcriture& e);
// The period prepared and sent whole, every journal ticked, as « Préparer »
// then « Transférer » do: the transfer's files, empty (the test failed) when
// the preparation did not let it go.
QVector<TxFichierTransfert> TransfererLaPeriode(DateHeure du, DateHeure au);
// Every check a FEC-column file must pass without a validator: the exact
// header, 18 fields per line, CR LF, amounts as "123,45", each entry
// balanced. The decoded lines, header excluded.
QVector<QStringList> VerifierFec(const QByteArray& octets);

} // namespace zov::test
