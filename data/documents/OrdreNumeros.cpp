/*
 * Keeps each series of sales invoices and credit notes in date order at the moment a number is
 * taken. OrdonnerDateNumerotation compares the document's day with that of the last numbered one,
 * read from PIECES_VENTE, then lets it pass, raises EZov with a sentence built here, or moves the
 * date to today. Nothing here locks the series, so the answer holds only while the caller keeps it
 * held.
 */
#include "data/documents/OrdreNumeros.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"

namespace zov::TxPiecesVente {

namespace {

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// "La facture", "L'avoir": the kind as it opens a sentence.
QString TypeEnTete(const QString& typePiece)
{
    QString t = NomType(typePiece, 0);
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

} // namespace

bool NumerosChronologiques(const QString& typePiece)
{
    // Trimmed and upper-cased as in DernierNumerote, so both agree on the series of a code such as
    // " faccli ".
    const QString t = Rogner(typePiece).toUpper();
    return t == u"FACCLI" || t == u"AVOCLI" || t == u"ACOCLI" || t == u"AVACLI";
}

TxDernierNumero DernierNumerote(const QString& typePiece, qint64 idExclu)
{
    // Stays with an empty Numero when no row is found, which the caller reads as "no constraint".
    // On equal dates the higher id wins: of documents 12 and 15, both dated 18/12, 15 is returned.
    TxDernierNumero r;
    // In the order of IX_PIECES_VENTE_TYPE_DATE: the series' latest rows
    // are read first, whatever the number of its documents.
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 NUMERO, DATE_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE = ? AND NUMERO IS NOT NULL AND NUMERO <> '' "
        "AND ETAT <> 'BROUILLON' AND ID_PIECE <> ? ORDER BY DATE_PIECE DESC, ID_PIECE DESC"));
    q->LierPositions({Rogner(typePiece).toUpper(), QVariant::fromValue<qlonglong>(idExclu)});
    if (q->Ouvrir()) {
        r.Numero = Rogner(q->Champ(0).Texte());
        r.Date = q->Champ(1).Date().SansHeure();
    }
    return r;
}

QString TexteDateAvantDernier(const QString& typePiece, const QString& date, const QString& numero, const QString& numeroLe)
{
    return Format(EstFeminin(typePiece) ? Traduire(QStringLiteral("%s est datée du %s, avant %s, déjà numérotée au %s : "
                                                                  "les numéros suivent l'ordre des dates."))
                                        : Traduire(QStringLiteral("%s est daté du %s, avant %s, déjà numéroté au %s : "
                                                                  "les numéros suivent l'ordre des dates.")),
                  {TypeEnTete(typePiece), date, numero, numeroLe});
}

QString TexteNumerotationAttendue(const QString& typePiece, const QString& numero, const QString& numeroLe)
{
    return Format(EstFeminin(typePiece)
                      ? Traduire(QStringLiteral("%s ne se numérote pas encore : %s, numérotée avant elle, est datée du %s, "
                                                "après aujourd'hui. Les numéros suivent l'ordre des dates : gardez-la en "
                                                "brouillon jusque-là."))
                      : Traduire(QStringLiteral("%s ne se numérote pas encore : %s, numéroté avant lui, est daté du %s, "
                                                "après aujourd'hui. Les numéros suivent l'ordre des dates : gardez-le en "
                                                "brouillon jusque-là.")),
                  {TypeEnTete(typePiece), numero, numeroLe});
}

QString TexteDateDuJourPourOrdre(const QString& typePiece, const QString& date, const QString& numero,
                                 const QString& numeroLe, const QString& aujourdhui)
{
    // The order of the values differs from the other sentences: today comes first, then the date
    // given up. It opens in lower case, without TypeEnTete, because it continues a sentence about
    // the document.
    return Format(EstFeminin(typePiece) ? Traduire(QStringLiteral("datée du jour, le %s, et non du %s : %s est déjà "
                                                                  "numérotée au %s, les numéros suivent l'ordre des dates."))
                                        : Traduire(QStringLiteral("daté du jour, le %s, et non du %s : %s est déjà "
                                                                  "numéroté au %s, les numéros suivent l'ordre des dates.")),
                  {aujourdhui, date, numero, numeroLe});
}

bool OrdonnerDateNumerotation(TxPieceVente& piece, DateHeure aujourdhui)
{
    if (!NumerosChronologiques(piece.TypePiece))
        return false;
    const TxDernierNumero dernier = DernierNumerote(piece.TypePiece, piece.Existant ? piece.Id : 0);
    const DateHeure date = piece.DatePiece.SansHeure();
    // The test is strict: after a last document dated 18/12, another of 18/12 passes and one of
    // 17/12 does not.
    if (dernier.Numero.isEmpty() || !(date < dernier.Date))
        return false;
    const DateHeure jour = aujourdhui.SansHeure();
    // Checked before the flag, because moving the date to today would not restore the order
    // either. With the last number at 20/12 and today 18/12, a document of 10/12 is refused even
    // when DateDuJourSiHorsOrdre is set.
    if (jour < dernier.Date)
        throw EZov(TexteNumerotationAttendue(piece.TypePiece, dernier.Numero, Jour(dernier.Date)));
    if (!piece.DateDuJourSiHorsOrdre)
        throw EZov(TexteDateAvantDernier(piece.TypePiece, Jour(date), dernier.Numero, Jour(dernier.Date)));
    // Both refusals come earlier, so a refused document keeps its date. The old day survives in
    // `date` for the notice below.
    piece.DatePiece = jour;
    piece.AvisNumerotation = TexteDateDuJourPourOrdre(piece.TypePiece, Jour(date), dernier.Numero, Jour(dernier.Date), Jour(jour));
    return true;
}

} // namespace zov::TxPiecesVente
