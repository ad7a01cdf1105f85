#pragma once
// The electronic addresses of a customer in the national directory
// (scheme 0225): its SIREN, SIREN_SIRET of an establishment or
// SIREN_suffix of a service. Several per customer, one default, which the
// e-invoice reads as the buyer's address; typed by the user or taken from
// the directory through the dossier's platform, and checked against it.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

enum class TxEtatAnnuaire { eaInconnu, eaActive, eaInactive };

struct TxAdresseFe {
    int32_t Id = 0;
    int32_t IdTiers = 0;
    QString TypeAdresse; // SIREN, SIRET, SUFFIXE, AUTRE
    QString Adresse;
    QString Schema;
    QString Libelle;
    bool ParDefaut = false;
    TxEtatAnnuaire Etat = TxEtatAnnuaire::eaInconnu;
    QString Source; // SAISIE, ANNUAIRE
    DateHeure VerifieeLe;
    int VersionLigne = 0;

    QString EnClair() const;
};

namespace TxAdressesFe {

QVector<TxAdresseFe> Lire(int32_t idTiers);
QString SirenDuClient(int32_t idTiers);
QString Composer(const QString& type, const QString& siren, const QString& complement);
QString TypeDe(const QString& adresse);
// Empty when acceptable, else the message of the first rule broken.
QString ErreurAdresse(const QString& adresse, const QString& sirenClient);
// Checks, completes and saves; the id (also set in the record).
int32_t Enregistrer(TxAdresseFe& adresse);
void Supprimer(int32_t id);
void PoserParDefaut(int32_t id);
// The directory lines of a SIREN, not stored.
QVector<TxAdresseFe> LireAnnuaire(const QString& siren);
// Takes directory lines in; the number of rows added.
int Integrer(int32_t idTiers, const QVector<TxAdresseFe>& adresses, const QString& defaut);
// The number of stored addresses the directory does not give as active.
int Verifier(int32_t idTiers);

} // namespace TxAdressesFe

} // namespace zov
