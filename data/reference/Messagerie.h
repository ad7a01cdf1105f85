#pragma once
// All the e-mail of the program: the sending settings of the dossier and of
// each account, how the two combine, how typed addresses are read, and the
// sending of one message with its attachments over SMTP. Every caller that
// sends asks Reglages for the signed-in user's effective settings and hands
// them unchanged to Envoyer.
#include "platform/rtl/Exception.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zov {

// A refusal or a failure of the mail, with its French message ready to show.
// Not an EZov: the send dialog shows it and lets the user correct and retry.
class ExMessagerie : public Exception {
public:
    using Exception::Exception;
};

// One set of SMTP settings: a dossier's, an account's own, or their combination.
struct TxReglagesMessagerie {
    QString Serveur;          // empty: not set
    int32_t Port = 0;         // 0: not set
    QString Securite;         // "SSL" or "AUCUNE", upper-case once read; empty: not set
    QString Identifiant;      // empty: no login
    QString MotDePasse;       // in clear in memory only
    QString Expediteur;
    QString NomExpediteur;
    bool CopieExpediteur = false;  // blind copy of every message to the sender
    bool CopieRenseignee = false;  // CopieExpediteur is a choice of its own
    int32_t DelaiS = 0;            // the bound of each step of the exchange, seconds

    void Vider() { *this = TxReglagesMessagerie(); }
    bool ServeurRenseigne() const;
    // Nothing set at all (DelaiS and CopieExpediteur aside).
    bool Vides() const;
    // "\"Name\" <address>", or the bare address without a name.
    QString De() const;
};

// One message to send.
struct TxCourriel {
    QStringList Destinataires; // To
    QStringList Copie;         // Cc
    QStringList CopieCachee;   // Bcc
    QString Objet;
    QString Texte;             // plain text
    QStringList PiecesJointes; // full paths
};

class TxMessagerie {
public:
    TxMessagerie() = delete;

    static constexpr int32_t PortSsl = 465;
    static constexpr int32_t PortClair = 25;
    static constexpr int32_t DelaiParDefaut = 30;

    // The dossier's settings; without a row: port 465, "SSL", 30 s.
    static TxReglagesMessagerie LireDossier();
    // One transaction. Port 0 becomes 465, an empty security "SSL", a delay
    // of 0 or less 30. Raises ExMessagerie for a value the columns cannot take.
    static void EnregistrerDossier(const TxReglagesMessagerie& reglages);
    // The account's own settings, empty when it has none.
    static TxReglagesMessagerie LireUtilisateur(int32_t idUtilisateur);
    // One transaction: writes the account's row, or deletes it when the
    // settings are Vides. Raises EZov without an account.
    static void EnregistrerUtilisateur(int32_t idUtilisateur, const TxReglagesMessagerie& reglages);
    // The effective settings, group by group (no database access).
    static TxReglagesMessagerie Combiner(const TxReglagesMessagerie& dossier, const TxReglagesMessagerie& utilisateur,
                                         const QString& emailCompte, const QString& nomCompte);
    // Dossier, account's own settings and account e-mail and name, combined.
    static TxReglagesMessagerie Reglages(int32_t idUtilisateur);

    // One address, trimmed: one "@" with text before, a dot after it but not
    // right after it nor last, no blank, control character, ";", "," or "<".
    static bool AdresseValide(const QString& adresse);
    // A typed list: "," and ";" separate, pieces trimmed, empty ones dropped.
    static QStringList Adresses(const QString& texte);
    static QString LibelleSecurite(const QString& securite);

    // Checks first (sample dossier: EZov; then ExMessagerie for the server,
    // the sender, the recipients, each address, each attachment, a control
    // character in the subject or the sender's name), then sends. A failure
    // of the exchange comes back as ExMessagerie with the server's reply.
    static void Envoyer(const TxReglagesMessagerie& reglages, const TxCourriel& courriel);
    // The checks of Envoyer alone; main thread (the sample dossier is read).
    static void Controler(const TxReglagesMessagerie& reglages, const TxCourriel& courriel);
    // The exchange of Envoyer alone, once Controler passed; any thread, no
    // database. arreter, asked while it waits, aborts it (EAbandon). Each
    // step is bounded (DelaiS) and the whole message too
    // (net::DureeMaxParDefautS).
    static void Transmettre(const TxReglagesMessagerie& reglages, const TxCourriel& courriel,
                            const std::function<bool()>& arreter = {});
};

} // namespace zov
