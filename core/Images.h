#pragma once
// Pictures attached to a record are kept small enough for the database: a
// large photograph is scaled down and stored as JPEG, a Windows bitmap is
// always re-encoded. Other files pass through unchanged.
#include <QByteArray>
#include <QString>

namespace zov {

// The content to store. When the picture was re-encoded, the name's
// extension becomes ".jpg". A file named as a JPEG, PNG or bitmap whose
// content does not decode raises EZov with the decoder's error.
QByteArray ReduireImage(const QByteArray& contenu, QString& nomFichier);

} // namespace zov
