#pragma once
// Web addresses found in the texts of a document, made clickable in the
// PDF: a link annotation with a URI action over each, placed by measuring
// the text. Nothing in a template marks a link; rotated texts get none.
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov::report {

struct TxAdresseWeb {
    qsizetype Debut = 0;    // its first character in the text, 0-based
    qsizetype Longueur = 0; // in UTF-16 units
    QString Uri;            // the target, percent-encoded
};

// A link of a page, its rectangle in points: left, bottom, right, top.
struct TxLienPdf {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QString Uri;
};

// The addresses beginning with http://, https:// or www. (any case), in the
// order of the text, without the punctuation that ends a sentence.
QVector<TxAdresseWeb> AdressesWeb(const QString& texte);
// Every character above U+007F as its UTF-8 bytes in "%XX" form.
QString EncoderUri(const QString& texte);

} // namespace zov::report
