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

// Why a received file is no readable invoice. The message is the reader's
// own detail (« XML illisible, ligne 3 : </ram:…> attendu »), for the error
// log; the person is told the kind in French (xRaisonFactureIllisible).
enum TxGenreFactureIllisible : uint8_t {
    gfXml,            // the XML does not read: cut short or damaged on its way
    gfTropGros,       // more than PlafondLectureXml
    gfEncodage,       // a character encoding or reference the reader does not take
    gfPasUneFacture,  // a readable XML, but no CII nor UBL invoice
    gfIncomplete,     // an invoice without a part it must hold, or a value that does not read
    gfSansXmlJoint,   // a PDF that carries no invoice XML
    gfJointCoupe,     // the invoice a PDF carries stops short
    gfJointTropGros,  // it inflates past PlafondFluxFacturX
    gfJointIllisible, // it does not inflate
};

class EFactureIllisible : public EXmlLecture {
public:
    EFactureIllisible(const QString& message, TxGenreFactureIllisible genre, std::exception_ptr cause = {})
        : EXmlLecture(message, std::move(cause)), Genre(genre)
    {
    }
    TxGenreFactureIllisible Genre;
};

// The syntax read. Raises EFactureIllisible for a document that does not
// read or is not an invoice; the invoice is then left empty. A date that
// does not read, or names no calendar day, is left out with a line in the
// invoice's Manques.
uint8_t LireFactureElectronique(const QByteArray& octets, TxFacture& facture);

// What the person reads of it, in French, without the reader's detail:
// « la facture XML que porte ce PDF est coupée ».
QString xRaisonFactureIllisible(TxGenreFactureIllisible genre);

} // namespace zov
