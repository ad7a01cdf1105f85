#pragma once
// The norm's codes for what the dossier writes freely: the UN/ECE
// Recommendation 20 code of a line's unit, and the EN 16931 VAT category of
// a rate and VAT code, with its exemption reason and VATEX code. What had to
// be guessed is noted in the invoice being built.
#include "einvoice/Contexte.h"
#include "einvoice/Modele.h"

#include <QString>

namespace zov::TxFactureElectronique {

// The dossier's unit with a norm code first, else the built-in table;
// `inconnue` is set when the text was not recognised (the code is then "C62").
QString UniteNormee(const QString& unite, const TxFeContexte& contexte, bool& inconnue);
// The built-in table: trimmed, a to z upper-cased, blanks and full stops removed.
QString CodeUniteNormalise(const QString& unite, bool& inconnue);

struct TxCategorieTva {
    QString Categorie;
    QString Motif;   // BT-120; empty for "S"
    QString Vatex;   // BT-121; empty for "S"
};

// The category of a rate (percent) for the dossier's VAT code, the
// services-only flag of the whole document and the customer of the context.
TxCategorieTva CategorieTva(double taux, bool servicesSeuls, const QString& codeTva, const TxFeContexte& contexte,
                            TxFacture& facture);
// A payment means code of UNTDID 4461 as EN 16931 lists it ("30", "58",
// "ZZZ"...), compared trimmed.
bool MoyenPaiementNorme(const QString& code);

// The label of the VAT code (case-insensitive), or empty.
QString LibelleDuCodeTva(const TxFeContexte& contexte, const QString& codeTva);

} // namespace zov::TxFactureElectronique
