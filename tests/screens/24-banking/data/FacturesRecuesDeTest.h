#pragma once
// The dossier of the received-invoice tests: VAT codes, a supplier known by
// its SIRET, articles with the supplier's references, reception notes and
// orders saved validated by the document service, and supplier invoices of
// the EN 16931 model written as CII, UBL or Factur-X.
#include "data/documents/Ventes.h"
#include "einvoice/Modele.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "tests/data/payments/PaiementsDeTest.h"

#include <QByteArray>
#include <QVector>

namespace zov::test {

struct TxLigneAchat {
    int32_t Article = 0;
    double Quantite = 0;
    const char* Prix = "0";
    double Remise = 0;
};

class TestFacturesRecues : public TestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    static DateHeure Aujourdhui() { return J(2026, 3, 20); }

    static int32_t Fournisseur(const QString& code, const QString& nom, const QString& identifiant, const QString& tva);
    static int32_t Article(const QString& code, const char* codeTva = "T20");
    static void ReferenceFournisseur(int32_t article, int32_t fournisseur, const QString& reference);
    // Saved validated; the stored document as read back.
    TxPieceVente Achat(const char* type, const QVector<TxLigneAchat>& lignes, int32_t fournisseur = 0,
                       DateHeure date = J(2026, 3, 2));

    // An invoice of the seller that FFournisseur is (SIREN 732829320),
    // totals computed from its lines at 20 %.
    static TxFacture Modele(const QString& numero, const QVector<TxFeLigne>& lignes);
    static TxFeLigne LigneFe(const QString& reference, const QString& designation, double quantite, double prixNet,
                             double quantiteBase = 0);
    static QByteArray FacturX(const QByteArray& xml);
    // A paper invoice of FFournisseur: HT, TVA, TTC and one VAT line at 20 %.
    TxFactureRecue Papier(const QString& reference, const char* ht = "100.00", const char* tva = "20.00",
                          const char* ttc = "120.00") const;

    static qint64 Nb(const QString& table) { return ValeurEntiere(QStringLiteral("SELECT COUNT(*) FROM ") + table); }

    int32_t FFournisseur = 0;
    int32_t FFiltre = 0;  // reference "FH-100" at the supplier
    int32_t FBougie = 0;  // found by its code "BOUGIE"
    int32_t FHuile = 0;   // 5.5 %
};

} // namespace zov::test
