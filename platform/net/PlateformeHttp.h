#pragma once
// The e-invoicing platform's receipt operation over HTTP: one POST of JSON
// per receipt on the platform's id of the invoice file. The address and the
// access token come from the caller's settings; the token is sent as a
// bearer header and never appears in a message.
#include "platform/net/ClientHttp.h"
#include "platform/rtl/Monnaie.h"

#include <QDate>
#include <QString>

namespace zov::net {

// The platform answered and refused the receipt (its own checks: 400, 409,
// 422); the
// message is the platform's, or a French one naming the status.
class ExRefusPlateforme : public Exception {
public:
    ExRefusPlateforme(QString message, int statut) : Exception(std::move(message)), FStatut(statut) {}
    int Statut() const { return FStatut; }

private:
    int FStatut;
};

class TxPlateformeHttp {
public:
    explicit TxPlateformeHttp(QString adresse, QString jeton = {}, int delaiMs = 15000);

    // POST <adresse>/factures/<id>/encaissements with
    // {"montant": "60.00", "date": "2025-03-01"}. Returns on 2xx; raises
    // ExRefusPlateforme on 400, 409, 422 and ExReseau on anything else.
    void Encaisser(const QString& idPlateforme, Monnaie montant, const QDate& date) const;

private:
    QString FAdresse;
    QString FJeton;
    int FDelaiMs;
};

} // namespace zov::net
