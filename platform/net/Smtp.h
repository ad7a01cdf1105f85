#pragma once
// One e-mail sent over SMTP through libcurl: TLS from the first byte
// ("smtps://") or a plain connection ("smtp://") upgraded by STARTTLS
// whenever the server offers it, a login only when one is given and never a
// password in clear to another machine than this one, a MIME message of a UTF-8 text and one part per
// attached file. The header names the sender, To and Cc; the blind copies
// only reach the envelope. Nothing typed can add a header line or a
// recipient: addresses, subject and names holding a control character are
// refused before any connection.
#include "platform/net/ClientHttp.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zov::net {

// The exchange with the server failed (connection, TLS, refusal, time-out):
// the message is the server's reply when it refused, else libcurl's text.
// Never carries the password.
class ExSmtp : public ExReseau {
public:
    using ExReseau::ExReseau;
};

struct TxEnvoiSmtp {
    QString Serveur;          // host name or address
    int Port = 0;             // 0: 465 with TLS, 25 without
    bool Tls = true;          // implicit TLS; false: STARTTLS when offered
    QString Identifiant;      // empty: no authentication
    QString MotDePasse;
    // The bound of each step: the connection, each reply of the server, the
    // sending of the message; a longer silence cuts the exchange at once,
    // without waiting for the reply to QUIT.
    int DelaiS = 30;
    // The longest the whole exchange may take (0: DureeMaxParDefautS): a
    // server that answers each step just before its bound still ends
    // within it.
    int DureeMaxS = 0;
    // Asked ten times a second, from a thread of the exchange's own, while
    // it runs: true cuts it at once (EAbandon).
    std::function<bool()> Arreter;
    QString Expediteur;       // address of the envelope and of From
    QString NomExpediteur;    // display name of From, may be empty
    QStringList Destinataires; // To
    QStringList Copie;        // Cc
    QStringList CopieCachee;  // envelope only
    QString Objet;
    QString Texte;
    QStringList PiecesJointes; // full paths
};

// The overall bound of one message when none is given, seconds: room for
// the eight or so steps of a server that takes 20 s over each, and for a
// few megabytes of attachments on a slow line.
inline constexpr int DureeMaxParDefautS = 300;

// Without implicit TLS, a login to a host that is not this machine needs
// STARTTLS (the send fails before AUTH when the server does not offer it);
// otherwise STARTTLS is taken when offered.
bool StarttlsExige(const TxEnvoiSmtp& envoi);

// The host is this machine: "localhost", 127.0.0.0/8 or ::1 written as an
// address (no name lookup).
bool EstBoucleLocale(const QString& serveur);

// Tests only: false makes the loopback count as another machine, so that
// the refusal of a password in clear can be tried against a local peer.
void DefinirBoucleLocaleAdmiseEssai(bool admise);

// Raises ExReseau for what is refused before connecting (a server name, an
// address, a subject or a name that cannot go into a header, an unreadable
// file), ExSmtp for a failed exchange and EAbandon when Arreter stopped it.
void EnvoyerCourriel(const TxEnvoiSmtp& envoi);

// An address that can go between "<" and ">" of the envelope and into a
// header as it is: no character below U+0021, no U+007F, no "<", ">", ",",
// ";", one "@" with text on both sides.
bool AdresseTransmissible(const QString& adresse);

// Subject and display names: no character of the C0 and C1 control sets.
bool SansCaractereDeControle(const QString& texte);

// An RFC 2047 header value: the text as it is when it is printable ASCII
// without "=?", else UTF-8 encoded words (base64) folded between words.
QByteArray EncoderEnTete(const QString& texte);

} // namespace zov::net
