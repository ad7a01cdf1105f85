#pragma once
// A small blocking HTTP client on libcurl: one request, its answer. A
// transport failure (no connection, time-out, broken answer) raises
// ExReseau; any HTTP status comes back in the answer.
#include "platform/rtl/Exception.h"
#include "platform/rtl/TexteReseau.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace zov::net {

// The peer could not be reached or did not answer in time.
class ExReseau : public Exception {
public:
    using Exception::Exception;
};

// The answer was larger than the request's cap: the transfer was stopped.
class ExReponseTropGrande : public ExReseau {
public:
    using ExReseau::ExReseau;
};

// The caps of an answer's body, by kind: a JSON or text answer of a
// service, a document (an invoice with its attachments, as LireXml bounds
// it), a download whose size nobody announced.
inline constexpr qint64 TailleMaxJson = qint64(4) << 20;
inline constexpr qint64 TailleMaxDocument = qint64(64) << 20;
inline constexpr qint64 TailleMaxTelechargement = qint64(1) << 30;


struct TxRequeteHttp {
    QByteArray Methode = "GET";
    QString Url;
    QList<QPair<QByteArray, QByteArray>> EnTetes;
    QByteArray Corps;
    int DelaiMs = 30000;      // whole exchange; 0: no cap (a long download)
    int DelaiConnexionMs = 10000;
    // Ends the exchange when no byte came for this long; 0: no such limit.
    int DelaiInactiviteMs = 0;
    // A download's floor: fewer than VitesseMin bytes a second over
    // FenetreVitesseS seconds ends it, as DelaiMs does past its time, each
    // said for what it is (ExReseau); 0: none.
    qint64 VitesseMin = 0;
    int FenetreVitesseS = 0;
    // A streamed answer: each chunk of the body goes here instead of into
    // Corps, with the length the server announced (-1 when none); false stops
    // the transfer, which then raises ExReseau.
    std::function<bool(const char* donnees, qsizetype taille, qint64 annonce)> SurRecevoir;
    // The most bytes of the answer's body, streamed or not: an announced
    // length above it stops the transfer before the body, and a body that
    // passes it stops as it arrives; either raises ExReponseTropGrande.
    qint64 TailleMax = TailleMaxJson;
    // false: the caller logs its failures itself (once per run of them).
    bool Journaliser = true;
};

struct TxReponseHttp {
    int Statut = 0;
    QByteArray TypeContenu;
    QByteArray Corps;
    // The answer's headers, names in lower case, values trimmed.
    QList<QPair<QByteArray, QByteArray>> EnTetes;

    bool Reussie() const { return Statut >= 200 && Statut < 300; }
    // The first value of a header (name in any case); empty when missing.
    QByteArray EnTete(const QByteArray& nom) const
    {
        const QByteArray n = nom.toLower();
        for (const auto& [cle, valeur] : EnTetes)
            if (cle == n)
                return valeur;
        return {};
    }
};

// Only http and https addresses are followed; redirections are not.
TxReponseHttp Envoyer(const TxRequeteHttp& requete);

// Tests only: the certificate authority (PEM file) that the TLS peers of the
// tests were signed with is trusted in place of the system's, by HTTP and
// SMTP alike. Verification of the certificate and name stays on; empty goes
// back to the system's.
void DefinirAutoriteEssai(const QString& cheminPem);
QByteArray AutoriteEssai();

// "%XX" for every byte outside the unreserved set, for a path segment.
QString EncoderSegment(const QString& texte);

} // namespace zov::net
