#pragma once
// A dossier for the e-invoices of sales documents: a company with its
// identifiers, countries, VAT codes with and without norm category, payment
// terms, articles with natures and customers of each status, on a copy of
// the model. Documents are saved by the real EnregistrerValide, at a fixed
// "now" (the tests never read the clock).
#include "core/Connexion.h"
#include "data/documents/Ventes.h"
#include "einvoice/Contexte.h"
#include "einvoice/Modele.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QStringList>

namespace zov::test {

// The company of these tests: identifiers, address, bank and electronic
// address, saved by the data layer.
void PoserSocieteFe();

// Everything the preparation of one document gives.
struct TxFePreparee {
    TxPieceVente Piece;
    TxFeContexte Contexte;
    TxFacture Facture;
    QStringList Bloquants;
    QStringList Remarques;
};

class DossierFe : public ListesFraiches<TestBaseEmbarquee> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The day the tests stand on, and the date of their documents.
    static DateHeure Aujourdhui() { return DateHeure::Depuis(2026, 3, 31); }
    static DateHeure DateDocuments() { return DateHeure::Depuis(2026, 3, 10); }

    // A customer with its billing address (also the delivery one) in the
    // country; an electronic address (scheme "0225") when given.
    static int32_t Client(const char* code, const char* statut, int typeIdentifiant, const char* identifiant,
                          const char* numeroTva, const char* pays, const char* adresseFe);
    static int32_t Article(const char* code, const char* type, const char* nature);
    static qint64 Inserer(const QString& sql, const QVariantList& params = {});

    // An article line with its label, unit, price and VAT code.
    TxLigneVente Ligne(int32_t article, double quantite, const char* prix, const char* codeTva,
                       const char* unite = "U", double remise = 0) const;
    // A new document of the kind for the customer, dated DateDocuments().
    TxPieceVente Nouvelle(const char* type, int32_t client) const;
    // Saved numbered by EnregistrerValide; the stored id.
    static qint64 Valider(TxPieceVente& piece);
    // Load, context, conversion, blocking reasons (at Aujourdhui()) and remarks.
    static TxFePreparee Preparer(qint64 id);

    int32_t FClientFr = 0;   // company, SIRET, electronic address
    int32_t FClientDe = 0;   // EU business with a VAT number
    int32_t FClientUs = 0;   // business outside the EU
    int32_t FParticulier = 0;
    int32_t FPneu = 0;       // goods
    int32_t FMainOeuvre = 0; // services
    int32_t FDiagnostic = 0; // services
};

} // namespace zov::test
