/*
 * Maps libcurl result codes to French clauses, grouping the codes that mean the same to a user.
 */
#include "platform/rtl/TexteReseau.h"

#include <curl/curl.h>

namespace zov {

QString TexteCurl(int code)
{
    switch (CURLcode(code)) {
    // Success gives a null string, so an empty result means there is nothing to report.
    case CURLE_OK: return {};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("son nom est introuvable (ce poste n'a pas de réseau, ou l'adresse est mal écrite).");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("la connexion est refusée (service arrêté, ou pare-feu).");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("il n'a pas répondu à temps.");
    // Failures of the local certificate files and of the TLS handshake share the clause for a
    // refused peer certificate.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return QStringLiteral("sa connexion sécurisée n'a pas pu être vérifiée (certificat refusé).");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("la connexion a été coupée pendant l'échange.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("l'identifiant ou le mot de passe est refusé.");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("l'adresse n'est pas une adresse valable.");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("il renvoie sans fin vers d'autres adresses.");
    default: break;
    }
    // Codes without a clause of their own keep their number in the text: 23 gives "erreur réseau
    // 23".
    return QStringLiteral("l'échange a échoué (erreur réseau %1).").arg(code);
}

} // namespace zov
