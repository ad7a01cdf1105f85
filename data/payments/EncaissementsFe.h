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

// One status of an issued file (a row of FE_STATUTS).
struct TxStatutFacture {
    qint64 Id = 0;
    int32_t Code = 0; // 0 for a platform event without a lifecycle code
    DateHeure Date;
    QString Motif;
    Monnaie Montant;
    QString Source; // PLATEFORME or UTILISATEUR
    QString CodePlateforme;
    QString TextePlateforme;
};

// An issued e-invoice file (a row of FE_FLUX) with its statuses, oldest
// first. Id 0 stands for no file.
struct TxFluxFacture {
    int32_t Id = 0;
    qint64 IdPiece = 0;
    QString Numero;
    QString TypeCode; // 380, 381, 386, 503
    QString Format;   // CII, UBL, FACTURX
    QString NomFichier;
    int32_t Taille = 0;
    QString Empreinte;
    Monnaie TotalTtc;
    QString Plateforme; // "MANUEL" for a deposit made by hand
    QString IdPlateforme;
    DateHeure CreeLe;
    DateHeure DeposeLe;
    int32_t Statut = 0;
    DateHeure StatutLe;
    QString EtatPlateforme;
    QVector<TxStatutFacture> Statuts;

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
    // What is left to cash on the file, from the stored file; empty: from
    // the document's amount due.
    std::function<Monnaie(int32_t idFlux)> ResteAEncaisser;
    // Reads the platform's statuses; the number recorded.
    std::function<int()> Relever;
};

// The issued files as the receipts need them; the e-invoicing data adds the
// issue and the hand-over to the same names (einvoice/FluxFacture.h).
namespace TxFluxFactures {

void DefinirPort(const TxPortPlateforme& port);
const TxPortPlateforme& Port();

// One file with its statuses, or an empty record. Never reads the bytes.
TxFluxFacture Lire(int32_t idFlux);
// Every issued file of the document, oldest first (ID_FLUX order).
QVector<TxFluxFacture> DuDocument(qint64 idPiece);
// The document's last issued file; Id 0 when none.
TxFluxFacture Dernier(qint64 idPiece);
// The label of a lifecycle code (200 to 213, 501); empty for any other.
QString LibelleStatut(int32_t code);
// What remains to collect on the file: 0 with a status 212 without
// amount, else the invoice's amount due less its statuses 212, never
// below zero.
Monnaie ResteAEncaisser(int32_t idFlux);
// The checks made before a receipt goes through the platform.
void ControlerEncaissement(int32_t idFlux, Monnaie montant, DateHeure date);
// Checks, then sends through the port.
void EncaisserSurPlateforme(int32_t idFlux, Monnaie montant, DateHeure date);
// Checks, then adds a status to the file (joins the caller's transaction).
void AjouterStatut(int32_t idFlux, int32_t code, DateHeure date, const QString& motif, Monnaie montant,
                   const QString& source);
// Records one status without checks; a 200 stamps the document deposited
// (the first one wins). Joins the caller's transaction.
void InsererStatut(int32_t idFlux, int32_t code, DateHeure date, const QString& motif, Monnaie montant,
                   const QString& source, const QString& codePlateforme, const QString& textePlateforme,
                   const QString& idEvenement);

} // namespace TxFluxFactures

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
