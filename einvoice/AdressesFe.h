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
    // A directory line that breaks the rules of a typed address: the rule's
    // message; such a line is never stored.
    QString Refus;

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
// The directory lines of a SIREN, not stored; each one checked by the rules
// of a typed address for that SIREN (`Refus` set when it breaks one).
QVector<TxAdresseFe> LireAnnuaire(const QString& siren);
// "• 732829320 : L'adresse ne commence pas…": a refused line for a list,
// its control characters written as codes.
QString LigneRefusee(const TxAdresseFe& ligne);
// Takes directory lines in; the number of rows added. A line that breaks
// the rules of a typed address for the customer is not stored: `refusees`,
// when given, receives it with its `Refus` set.
int Integrer(int32_t idTiers, const QVector<TxAdresseFe>& adresses, const QString& defaut,
             QVector<TxAdresseFe>* refusees = nullptr);
// The number of stored addresses the directory does not give as active.
int Verifier(int32_t idTiers);

} // namespace TxAdressesFe

} // namespace zov
