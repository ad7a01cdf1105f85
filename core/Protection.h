#pragma once
// Secrets kept in this machine's configuration (the database password, the
// assistant's key): AES-256-GCM under a machine key of 32 random bytes kept
// in the common configuration folder, the entropy setting as associated
// data. Only a machine holding the same key file, with the same entropy,
// reads them back. Neither function raises.
//
// Also the key files themselves and the sealing under them, which the
// secrets of the dossiers share (core/Chiffrement.h).
#include <QByteArray>
#include <QString>

namespace zov {

// The Base64 text of nonce, ciphertext and tag; empty for an empty text or
// when the protection fails (no usable machine key).
QString ProtegerTexte(const QString& texte);
// The secret; empty for a blank text, bad Base64, or a value this machine
// cannot unprotect (another key, another entropy, altered).
QString DeprotegerTexte(const QString& texte);

// The machine key file: "cle-machine" in the common configuration folder.
QString CheminCleMachine();
// Why the machine key file is there but unusable, naming the file; empty
// when it is usable or absent.
QString ProblemeCleMachine();

// A key file: 32 random bytes in a plain file that neither the group nor
// other accounts can change, owned by root or by the account that owns its
// folder (the one that installed it), never reached through a link. The
// key, or empty when the file is missing or unusable. With creer, a missing
// file is drawn once, by root or the folder's owner only, and never
// replaces one that is there.
QByteArray CleDeFichier(const QString& chemin, bool creer);
// Why that file is there but unusable (not a plain file, not 32 bytes,
// readable or writable by other accounts, owned by another account); empty
// when it is usable or absent.
QString RaisonCleInutilisable(const QString& chemin);

// AES-256-GCM under a 32-byte key: a random nonce, the ciphertext and its
// tag; empty when it fails. The associated data is bound, not kept.
QByteArray ScellerGcm(const QByteArray& cle, const QByteArray& associees, const QByteArray& clair);
// False for another key, other associated data or altered bytes.
bool OuvrirGcm(const QByteArray& cle, const QByteArray& associees, const QByteArray& scelle, QByteArray& clair);

// A program-wide secret setting of section "Donnees": the file named by
// cleFichier when that key is set (its text without the final line break),
// else the value of cle when it is not empty, else the default. False, with
// an empty value, when the named file cannot be read or is empty: a site
// that set its own secret must never silently fall back to the default.
bool LireReglageSecret(const QString& cle, const QString& cleFichier, const QString& defaut, QString& valeur);

} // namespace zov
