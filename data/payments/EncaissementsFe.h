#pragma once
// Receipts to declare to the e-invoicing platform: for each allocation of a
// customer payment to an invoice's due date, whether that money is to be
// declared, how much, on which issued file and by which channel, and the
// declarations themselves (FE_ENCAISSEMENTS). A declaration through the
// platform's interface is recorded first, then sent: a failed send keeps it
// pending for Renvoyer, a refusal by the platform removes it.
//
// What the declarations need of the e-invoice files (FE_FLUX, FE_STATUTS)
// is here too, with the platform's receipt call behind a port that the
// holder of the platform's client installs (TxFluxFactures::DefinirPort).
#include "core/Types.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

struct TxDeclarationEncaissement {
    int32_t IdFlux = 0; // 0 when the part is not declarable because of its invoice or payment
    qint64 IdPiece = 0;
    qint64 IdReglement = 0;
    qint64 IdEcheance = 0;
    Monnaie Montant;
    DateHeure DateReglement; // today when the payment is dated later
    bool ParApi = false;     // the file went through the platform's interface
    QString NumeroReglement;
    QString NumeroPiece;
    QString Client;
    QString Motif; // empty when the part is to be declared
};

// An issued e-invoice file.
struct TxFluxFacture {
    int32_t Id = 0;
    qint64 IdPiece = 0;
    QString Plateforme; // "MANUEL" for a deposit made by hand
    QString IdPlateforme;
    DateHeure DeposeLe;
    int32_t Statut = 0;
    QString EtatPlateforme;

    bool EstEnvoye() const { return !IdPlateforme.trimmed().isEmpty(); }
    bool EstRejete() const;
    bool EstDeposeALaMain() const;
};

// The platform's own checks refused the receipt (the message is for the user).
class ERefusPlateforme : public EZov {
public:
    using EZov::EZov;
};

// The platform's receipt operation for a file sent through its interface:
// returns once the platform took the receipt; raises ERefusPlateforme when
// the platform refused it, anything else when it was not reached.
struct TxPortPlateforme {
    std::function<void(const TxFluxFacture& flux, Monnaie montant, DateHeure date)> Encaisser;
};

class TxFluxFactures {
public:
    TxFluxFactures() = delete;

    static void DefinirPort(const TxPortPlateforme& port);
    static const TxPortPlateforme& Port();

    // The document's issued file of highest id; Id 0 when none.
    static TxFluxFacture DernierDuDocument(qint64 idPiece);
    static TxFluxFacture Lire(int32_t idFlux);
    // What remains to collect on the file: 0 with a status 212 without
    // amount, else the invoice's amount due less its statuses 212, never
    // below zero.
    static Monnaie ResteAEncaisser(int32_t idFlux);
    // The checks made before a receipt goes through the platform.
    static void ControlerEncaissement(int32_t idFlux, Monnaie montant, DateHeure date);
    // Checks, then sends through the port.
    static void EncaisserSurPlateforme(int32_t idFlux, Monnaie montant, DateHeure date);
    // Adds a status to the file (joins the caller's transaction).
    static void AjouterStatut(int32_t idFlux, int32_t code, DateHeure date, const QString& motif, Monnaie montant,
                              const QString& source);
};

class TxEncaissementsFe {
public:
    TxEncaissementsFe() = delete;

    // The declarable parts of the payments.
    static QVector<TxDeclarationEncaissement> PourReglements(const QVector<qint64>& ids);
    // Every part of the payments with its reason, then one entry per payment
    // set on no invoice.
    static QVector<TxDeclarationEncaissement> ADeclarer(const QVector<qint64>& ids);
    // The declarable parts on invoices deposited or sent to the platform.
    static QVector<TxDeclarationEncaissement> EnAttente();
    // Declares one part as it stands now. True when it is declared and, for
    // the platform's interface, received; false when it is kept to go again
    // (then `avis`, when given, tells the user so).
    static bool Declarer(const TxDeclarationEncaissement& declaration, QString* avis = nullptr);
    // Sends the declarations still pending; the number the platform took.
    static int Renvoyer();
    static Monnaie DeclareSurReglement(qint64 idReglement);
    static bool PorteDesServices(qint64 idPiece);
};

} // namespace zov
