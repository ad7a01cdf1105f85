#pragma once
// A received electronic invoice (CII, UBL 2.1 Invoice or CreditNote, or the
// XML a Factur-X PDF carries) read into the EN 16931 model. Values are taken
// as the file holds them: nothing is recomputed or checked here, and every
// element not taken over is noted in Manques as "non lu : " and its French
// name, value, party and line ("non lu : la référence de l'acheteur
// PNEU-20555R16 (ligne 1)"), never as an XML path; a date that does not read
// is noted too.
#include "einvoice/LectureXml.h"
#include "einvoice/Modele.h"

#include <QByteArray>

#include <cstdint>

namespace zov {

inline constexpr uint8_t SyntaxeCii = 1;
inline constexpr uint8_t SyntaxeUbl = 2;
inline constexpr uint8_t SyntaxeFacturX = 3;

// The syntax read. Raises EXmlLecture for a document that does not read or
// is not an invoice, and a plain Exception for an unknown encoding or a
// character reference outside Unicode; the invoice is then left empty. A
// date that does not read, or names no calendar day, is left out with a line
// in the invoice's Manques.
uint8_t LireFactureElectronique(const QByteArray& octets, TxFacture& facture);

} // namespace zov
