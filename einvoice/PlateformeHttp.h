#pragma once
// Base of the connectors that talk to a platform over HTTPS with JSON: the
// OAuth2 access token (by the application's credentials, or by a refresh
// token that a vault keeps and rotates), the Bearer requests, the refusals
// turned into readable French messages, and short log lines for the sink.
// No secret or token ever goes into a message or a log line, and none goes
// to an address other than https (or http on this machine's loopback).
#include "einvoice/Plateforme.h"
#include "platform/net/ClientHttp.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace zov {

using TxJournalPlateforme = std::function<void(const QString&)>;

// Where the refresh token lives. Renouveler hands the held token to the
// function and keeps what it returns, as one step no other user of the same
// token can interleave; when the function raises, the held token stays.
class TxCoffreJeton {
public:
    virtual ~TxCoffreJeton() = default;
    virtual void Renouveler(const std::function<QString(const QString&)>& renouveler) = 0;
};

// The token right after an authorization, before it is stored in a dossier.
class TxCoffreMemoire : public TxCoffreJeton {
public:
    explicit TxCoffreMemoire(QString jeton) : FJeton(std::move(jeton)) {}
    void Renouveler(const std::function<QString(const QString&)>& renouveler) override;
    QString Jeton() const;

private:
    mutable std::mutex FVerrou;
    QString FJeton;
};

// The steady clock of token lifetimes; tests move it.
using TxHorlogePlateforme = std::function<std::chrono::steady_clock::time_point()>;
// Told of each access token a connector obtains, with the moment it stops
// using it; an empty token when the platform refused the held one.
using TxGardeJeton = std::function<void(const QString& acces, std::chrono::steady_clock::time_point jusqua)>;

class TxPlateformeHttp : public TxPlateformeFe {
public:
    // Client credentials; the three values are trimmed.
    TxPlateformeHttp(const QString& urlJeton, const QString& clientId, const QString& secret);
    // Refresh-token mode (no secret); the object owns the vault.
    TxPlateformeHttp(const QString& urlJeton, const QString& clientId, std::unique_ptr<TxCoffreJeton> coffre);

    bool EstAccord() const { return bool(FCoffre); }
    TxCoffreJeton* Coffre() const { return FCoffre.get(); }
    // An access token obtained elsewhere, with its lifetime in seconds.
    void PoserAcces(const QString& acces, int duree);
    void DefinirJournal(TxJournalPlateforme journal) { FJournal = std::move(journal); }
    void DefinirHorloge(TxHorlogePlateforme horloge) { FHorloge = std::move(horloge); }
    void DefinirGardeJeton(TxGardeJeton garde) { FGardeJeton = std::move(garde); }
    // An access token another connector of the same credentials obtained,
    // used until `jusqua` (nothing when that moment is past).
    void ReprendreAcces(const QString& acces, std::chrono::steady_clock::time_point jusqua);
    // Seconds the held access token is still used without asking (0 when none).
    qint64 SecondesJeton() const;

    // "https://…", or "http://" on 127.0.0.1, ::1 or localhost.
    static bool AdresseSure(const QString& adresse);

protected:
    QString Jeton();
    QString JetonParAccord(int& duree);
    QByteArray Requete(const QByteArray& methode, const QString& adresse, const QByteArray& corps,
                       const QByteArray& typeContenu, const QString& objet, const QByteArray& accepte);
    QString RequeteJson(const QByteArray& methode, const QString& adresse, const QByteArray& corps,
                        const QByteArray& typeContenu, const QString& objet);
    // A request with the time-outs of the platform: 10 s to connect, 60 s to answer.
    net::TxRequeteHttp NouveauClient() const;
    EPlateformeFe ErreurReseau(const std::exception& e);
    EPlateformeFe ErreurHttp(int statut, const QString& objet, const QByteArray& corps);
    void Journaliser(const QString& texte);
    // Raises before anything is sent to an address that is not sure.
    void ExigerAdresseSure(const QString& adresse) const;

private:
    net::TxReponseHttp PosterFormulaire(const QList<QPair<QString, QString>>& champs);
    void Garder(const QString& jeton, int duree);
    std::chrono::steady_clock::time_point Maintenant() const;

    QString FUrlJeton;
    QString FClientId;
    QString FSecret;
    QString FJeton;
    std::chrono::steady_clock::time_point FJetonJusqua{};
    std::unique_ptr<TxCoffreJeton> FCoffre;
    TxJournalPlateforme FJournal;
    TxHorlogePlateforme FHorloge;
    TxGardeJeton FGardeJeton;
};

// The UTF-8 bytes of a text, each byte outside A-Z a-z 0-9 - . _ ~ as "%XX".
QString EncoderUrl(const QString& texte);
// "expires_in" of a token answer in seconds; 1800 when absent or unreadable.
int DureeJetonJson(const QJsonObject& reponse);
// "a=1&b=2" with both sides encoded.
QByteArray CorpsFormulaire(const QList<QPair<QString, QString>>& champs);

// One part of a multipart/form-data body; a file part has a file name.
struct TxPartieMultipart {
    QString Nom;
    QString NomFichier;
    QByteArray Type;
    QByteArray Octets;
};
// The body of the parts, and in typeContenu its content type with the
// boundary (random, and absent from every part).
QByteArray CorpsMultipart(const QList<TxPartieMultipart>& parties, QByteArray& typeContenu);

} // namespace zov
