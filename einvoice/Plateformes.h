#pragma once
// How the dossier's e-invoices leave, in the one row of FE_PLATEFORME: by
// hand on a portal, to SUPER PDP with an application's identifier and
// secret or through the one-click link, or to a platform of the AFNOR
// interface. Opens the matching connector, tests the link, moves the event
// marker, stores and removes the one-click link, and keeps the dossier's
// refresh token (TxCoffreDossier). Secrets are stored enciphered under the
// site key (core/Chiffrement.h).
//
// The program settings [Plateforme] Adresse, ClientProduction and
// ClientBacASable are read from the configuration file only, never from a
// per-user file: a user's file must not send the dossier's secrets elsewhere.
#include "einvoice/Accord.h"
#include "core/Chiffrement.h"
#include "einvoice/PlateformeHttp.h"

#include <memory>

namespace zov {

struct TxReglagesPlateforme {
    QString Code = QStringLiteral("MANUEL"); // MANUEL, SUPERPDP, AFNOR
    QString Environnement = QStringLiteral("BAC_A_SABLE");
    QString ModeAcces; // IDENTIFIANTS or AUTORISATION
    QString ClientId;
    bool Relie = false;
    DateHeure RelieLe;
    // Read: the deciphered secret. Saved: a new secret, or empty to keep it.
    QString Secret;
    bool ASecret = false;
    QString Nom;
    QString UrlFlux;
    QString UrlAnnuaire;
    QString UrlJeton;
    QString Entreprise;
    int64_t DernierEvenement = 0;
    DateHeure ReleveLe;
    int VersionLigne = 0;
    bool DepotALaMain = false;

    bool EstApi() const;
    bool EnvoieParApi() const { return EstApi() && !DepotALaMain; }
    bool EstAfnor() const { return Code == QLatin1String("AFNOR"); }
    bool EstBacASable() const { return EstApi() && Environnement == QLatin1String("BAC_A_SABLE"); }
    bool EstAccord() const { return Code == QLatin1String("SUPERPDP") && ModeAcces == QLatin1String("AUTORISATION"); }
    bool EnService() const;
    bool SaitControler() const { return Code == QLatin1String("SUPERPDP"); }
    bool SaitEncaisser() const { return Code == QLatin1String("SUPERPDP"); }
    QString NomPlateforme() const;
    QString EnClair() const;
};

struct TxPlateformeAfnorConnue {
    QString Nom;
    QString UrlFlux;
    QString UrlAnnuaire;
    QString UrlJeton;
};

QVector<TxPlateformeAfnorConnue> PlateformesAfnorConnues();
QString NomPlateformeAfnorConnue(const QString& urlFlux);

// The refresh token of the dossier, rotated under the row's lock in a
// transaction of its own: the platform retires the old token as it answers,
// so no rollback of the caller may bring it back. A second workstation
// waits for the lock, then renews from the new token.
class TxCoffreDossier : public TxCoffreJeton {
public:
    void Renouveler(const std::function<QString(const QString&)>& renouveler) override;
};

namespace TxPlateformes {

// Where the platform's secret and its renewal token are kept.
TxPlaceSecret PlaceSecret();
TxPlaceSecret PlaceJeton();

TxReglagesPlateforme Lire();
// Under the row version read with the settings; raises EZov when another
// workstation saved in between.
void Enregistrer(const TxReglagesPlateforme& reglages);
// The connector, or null for a deposit by hand.
std::unique_ptr<TxPlateformeFe> Ouvrir(const TxReglagesPlateforme& reglages);
std::unique_ptr<TxPlateformeFe> OuvrirDossier();
// Forgets the access tokens the connectors share (held in memory only).
void OublierAcces();
// The company name the platform gives (stored in ENTREPRISE).
QString Tester(const TxReglagesPlateforme& reglages);
// The event marker never moves back.
void PoserReleve(int64_t repere);
QString ClientAccord(const QString& environnement);
TxDemandeAccord DemandeAccord(const QString& environnement, bool emissionSeule);
QString RelierParAccord(TxAttenteAccord& attente, const QString& environnement);
void Delier();

// The SUPER PDP API base: the value set by DefinirAdresseApiSuperPdp, else
// [Plateforme] Adresse of the configuration file, else the platform's own.
QString AdresseSuperPdp();
// Tests: the one-click client identifiers in place of the configuration's
// (both empty: the configuration again).
void DefinirClientsAccord(const QString& production, const QString& bacASable);

} // namespace TxPlateformes

} // namespace zov
