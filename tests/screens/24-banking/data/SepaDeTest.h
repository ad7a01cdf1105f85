#pragma once
// The dossier of the SEPA tests: a company, a collecting bank with its
// creditor identifier, direct-debit and transfer terms, customers with
// their mandates and suppliers with their accounts, documents with their
// instalments written by SQL, a fixed clock; and the readers of the files
// (parsed back, xmllint from outside).
#include "einvoice/LectureXml.h"
#include "screens/24-banking/data/Prelevements.h"
#include "tests/einvoice/Factures.h" // Descendants, Lancer, Normes
#include "tests/data/payments/PaiementsDeTest.h"

#include <memory>

namespace zov::test {

// Tuesday 10 March 2026, 09:30.
inline DateHeure MomentSepa() { return DateHeure::Depuis(2026, 3, 10, 9, 30, 0); }

inline const QString IbanA = QStringLiteral("FR7630006000011234567890189");
// Same bank code as IbanA (30006), another account.
inline const QString IbanAMemeBanque = QStringLiteral("FR7030006000011234567890200");
// Another bank code (10278).
inline const QString IbanAAutreBanque = QStringLiteral("FR3810278000011234567890189");
inline const QString IbanB = QStringLiteral("FR1420041010050500013M02606");
inline const QString IbanCreancier = QStringLiteral("FR7630001007941234567890185");
inline const QString IbanFournisseur = QStringLiteral("DE89370400440532013000");
inline const QString Ics = QStringLiteral("FR72ZZZ123456");

struct TxMandat {
    QString Iban = IbanA;
    QString Bic = QStringLiteral("SOGEFRPP");
    QString Rum = QStringLiteral("RUM-A-01");
    DateHeure Signe = J(2025, 1, 10);
    bool Ponctuel = false;
    QString Titulaire;
};

class TestSepa : public TestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the clock of the SEPA units.
    static void Horloge(DateHeure maintenant);

    static int32_t Banque(const QString& code, const QString& iban, const QString& bic, const QString& ics);
    // A customer with his billing name and, unless the IBAN is empty, his bank row.
    int32_t Client(const QString& code, const QString& nom, const TxMandat& m = {});
    int32_t Fournisseur(const QString& code, const QString& nom, const QString& iban, const QString& bic = {});
    // A validated invoice (or supplier invoice) of that number with one
    // instalment of `montant` due on `echeance` on terms `mode`; the instalment id.
    qint64 Facture(int32_t tiers, const QString& numero, const char* montant, const QString& mode = QStringLiteral("PRLV"),
                   DateHeure echeance = J(2026, 3, 1), const QString& type = QStringLiteral("FACCLI"));
    // Another instalment of the document of `echeance`.
    qint64 AutreEcheance(qint64 echeance, const char* montant, bool achat = false);
    // A batch of the given instalments collected on 12 March 2026.
    qint64 Prelever(const QVector<qint64>& echeances);

    static qint64 Nb(const QString& table);
    static qint64 ValeurCompteur(const char* code);

    int32_t FBanque = 0;
};

// --- The files

std::unique_ptr<TxNoeudXml> Xml(const QString& texte);
// The names of the children, in order.
QStringList Enfants(TxNoeudXml* noeud);
// Every check of the direct-debit message that needs no schema: it reads
// back, its lines break where the writer breaks them, each element holds
// its children in the message's order, every text keeps to the SEPA set
// and its length, and the counts and sums of the header and of each block
// are those of their debits.
void VerifierPain008(const QString& texte);
// The file written into a temporary folder; its path.
QString EcrireFichier(const QString& dossier, const QString& nom, const QString& texte);
// xmllint with those arguments: its exit code, its output in `sortie`.
int Xmllint(const QStringList& arguments, QString& sortie);
QString SchemaPain001();

} // namespace zov::test
