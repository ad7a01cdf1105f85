#pragma once
// Secrets kept in the dossier's database and read by every workstation (mail
// password, platform secrets and tokens): "AES1:" followed by the Base64 of a
// 16-byte vector and the AES-256-CBC ciphertext (PKCS#7) of the UTF-8 text.
// The key is the SHA-256 of the application pass phrase, a setting that every
// workstation of a site shares.
#include "platform/rtl/Exception.h"

#include <QString>

namespace zov {

class EChiffrement : public Exception {
public:
    using Exception::Exception;
};

// The "AES1:" value of a text; empty for an empty text. Raises EChiffrement.
QString Chiffrer(const QString& texte);
// The secret of an "AES1:" value (prefix case-sensitive); any other value is
// returned as it is, so values saved in clear stay readable. Raises
// EChiffrement for a value that does not decrypt.
QString Dechiffrer(const QString& valeur);

} // namespace zov
