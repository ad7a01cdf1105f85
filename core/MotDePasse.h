#pragma once
// User passwords: the stored form (PBKDF2-HMAC-SHA256, random salt), the
// check of a typed password against it, the wiping of secret buffers and
// the strength shown under a new-password field.
#include <QByteArray>
#include <QString>

namespace zov {

// What every new or changed password gets, and every older stored form at
// the next successful login.
constexpr int IterationsPbkdf2 = 600000;
constexpr int TailleSelPbkdf2 = 16;
constexpr int TailleClePbkdf2 = 32;

// Overwrites every byte with 0, then empties the array.
void EffacerOctets(QByteArray& octets);

// 16 random bytes from the system's cryptographic generator.
QByteArray GenererSel();

// RFC 8018 PBKDF2 with HMAC-SHA256 over the UTF-8 bytes of the password.
QByteArray Pbkdf2Sha256(const QString& motDePasse, const QByteArray& sel, int iterations, int longueurCle);

// The stored form of a new password: Base64 key and salt, iteration count.
void HacherMotDePasse(const QString& motDePasse, QString& cle, QString& sel, int& iterations);

// True when the password matches the stored form. The key length and the
// count come from the stored values; a damaged form answers false.
bool VerifierHachage(const QString& motDePasse, const QString& cle, const QString& sel, int iterations);
// After a failed check of a form stored at a lower count: spends the
// iterations that make it cost what a check at the current count costs, so
// that the answer time does not tell an older account from an unknown code.
void EgaliserCoutVerification(int iterationsStockees);
// True when a stored form was made at a lower count than new ones get.
bool HachageARenouveler(int iterationsStockees);

// Score from 0 to 100, and its label.
int ForceMotDePasse(const QString& motDePasse);
QString LibelleForceMotDePasse(const QString& motDePasse);

} // namespace zov
