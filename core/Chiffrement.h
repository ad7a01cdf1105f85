#pragma once
// Secrets kept in the dossier's database and read by every workstation of
// the site (mail passwords, e-invoice platform secrets and tokens):
// "AES2:" followed by the Base64 of the key's identifier (8 bytes), a 12-byte
// nonce and the AES-256-GCM ciphertext and tag of the UTF-8 text. The key is
// the site's: 32 random bytes in "cle-site" beside the machine key, drawn at
// installation (or at the first save where the folder is the account's
// own), never written in the program. The place the value is kept is its
// associated data: a value copied to another column or row does not
// decrypt there.
//
// Values of earlier versions ("AES1:", AES-256-CBC under the SHA-256 of the
// program's pass phrase, or clear) are still read, and said to be rewritten.
#include "platform/rtl/Exception.h"

#include <QString>

namespace zov {

class EChiffrement : public Exception {
public:
    using Exception::Exception;
};

// Where a secret is kept: its table and column, and its row's key column
// and value.
struct TxPlaceSecret {
    QString Table;
    QString Colonne;
    QString ColonneCle;
    QString Cle;
    QString Texte() const; // "TABLE.COLONNE|key"
};

// The site key file: "cle-site" in the common configuration folder.
QString CheminCleSite();

// The "AES2:" value of a text for that place; empty for an empty text.
// Raises EChiffrement (no usable site key, naming the file and the remedy).
QString Chiffrer(const QString& texte, const TxPlaceSecret& place);
// The secret of a stored value. ancien: set when the value is of an earlier
// form (clear, or "AES1:"), which the caller writes again by Chiffrer.
// Raises EChiffrement for a value that does not decrypt here (altered,
// moved from elsewhere, or under another site's key, which it names).
QString Dechiffrer(const QString& valeur, const TxPlaceSecret& place, bool* ancien = nullptr);
// The value is of the current form.
bool EstChiffreCourant(const QString& valeur);

} // namespace zov
