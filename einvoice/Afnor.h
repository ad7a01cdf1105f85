#pragma once
// The connector of any platform that offers the AFNOR flow and directory
// interfaces (XP Z12-013): deposit, flow search, lifecycle messages (CDAR)
// and directory lines, with the application's credentials only. No check
// before sending, no paid status and no e-reporting through this interface.
//
// Its event marker counts the microseconds since 1970-01-01 00:00:00 UTC of
// the latest flow update read.
#include "einvoice/PlateformeHttp.h"

namespace zov {

class TxApiAfnor : public TxPlateformeHttp {
public:
    TxApiAfnor(const QString& nom, const QString& urlFlux, const QString& urlAnnuaire, const QString& urlJeton,
               const QString& clientId, const QString& secret, bool bacASable);

    QString Nom() const override { return FNom; }
    QString Entreprise() override;
    bool EstBacASable() const override { return FBacASable; }
    TxRapportPlateforme Controler(const QByteArray& octets, const QString& nomFichier) override;
    QString Envoyer(const QByteArray& octets, const QString& syntaxe, const QString& reference) override;
    QVector<TxEvenementPlateforme> Evenements(int64_t& repere, bool& encore) override;
    QString Encaisser(const QString& idFacture, const TxEncaissement& encaissement) override;
    QVector<TxEntreeAnnuaire> Annuaire(const QString& siren) override;

    QString UrlFlux() const { return FUrlFlux; }

    // The events of one lifecycle message (CDAR) of a flow; an unreadable
    // document gives none.
    static QVector<TxEvenementPlateforme> EvenementsCycle(const QByteArray& xml, const QString& idFlux, DateHeure date);

private:
    QVector<TxEvenementPlateforme> MessageCycle(const QString& idFlux, DateHeure date);

    QString FNom;
    QString FUrlFlux;
    QString FUrlAnnuaire;
    bool FBacASable = false;
    QString FEntreprise;
};

// The marker as "yyyy-mm-ddThh:mm:ss.uuuuuuZ" (a negative one as 0).
QString HorodatageAfnor(int64_t repere);
// An updatedAt into a marker; 0 when it does not read.
int64_t RepereAfnor(const QString& horodatage);
// The marker of an instant.
int64_t RepereAfnor(const QDateTime& instant);

} // namespace zov
