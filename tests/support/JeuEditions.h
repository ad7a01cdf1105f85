#pragma once
// A dossier to print from, on a copy of the model: the company, a
// professional and a private customer, a supplier, articles (a kit and
// labour done in workshops), VAT at 20, 5.5 and exempt, a customer vehicle,
// a used vehicle in stock with its police number, one document of each kind,
// a cheque payment put in a deposit slip, a statement and a dunning letter.
// Documents, vehicles, payments, the slip, the statement and the letter are
// saved through the data layer with its installers set; reference rows are
// written as the settings screens leave them. The clock of the documents
// stands on Maintenant().
#include "data/documents/Ventes.h"
#include "tests/support/BaseDeTest.h"

#include <QHash>
#include <QString>

namespace zov::test {

class JeuEditions : public TestBaseEmbarquee {
protected:
    void SetUp() override;
    void TearDown() override;

    static DateHeure Maintenant() { return DateHeure::Depuis(2025, 4, 15, 10); }

    int32_t FClientPro = 0;
    int32_t FParticulier = 0;
    int32_t FFournisseur = 0;
    int32_t FKit = 0;
    int32_t FComposant = 0;
    int32_t FMainOeuvre = 0;   // workshop "MEC"
    int32_t FCarrosserie = 0;  // workshop "CAR"
    int32_t FVehiculeClient = 0;
    int32_t FVehiculeOccasion = 0; // stock record, police number "70"
    // The saved document of each kind code.
    QHash<QString, qint64> FPieces;
    qint64 FReglement = 0;
    qint64 FRemise = 0;
    qint64 FReleve = 0;
    qint64 FRelance = 0;
};

} // namespace zov::test
