#pragma once
// Received supplier invoices: the invoice as the supplier sent it, typed in
// from paper or read from a CII, UBL or Factur-X file (kept with its
// SHA-256), stored before matching makes it a purchase invoice
// (FacturesRecuesPointage.h). Once invoiced, or once stored from a file,
// only its note changes; an invoiced one is not deleted. Refusals are EZov
// with a French message.
#include "einvoice/Modele.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxExtFournisseur;
struct TxFicheTiers;

struct TxTvaRecue {
    double Taux = 0; // percent
    Monnaie Base;
    Monnaie Montant;
};

// One line of a received document (e-invoices only).
struct TxLigneDocument {
    int32_t Ordre = 0; // 1 to n in document order
    QString Numero;    // 20 characters stored
    QString Reference; // the seller's, 50 characters
    QString Designation; // 250 characters
    double Quantite = 0;
    QString Unite;      // 10 characters
    double PrixNet = 0; // of one unit of quantity
    Monnaie MontantHt;
    double TauxTva = 0;
};

struct TxFactureRecue {
    qint64 Id = 0;       // 0 while not stored
    int32_t IdTiers = 0; // 0 = no supplier yet
    QString CodeTiers;   // read, never stored
    QString NomTiers;    // read, never stored
    QString Origine;     // "PAPIER" or "FE"
    QString Format;      // "CII", "UBL", "FACTURX"; empty for paper
    QString Reference;   // the supplier's number, 35 characters stored
    DateHeure DateDocument;
    DateHeure DateEcheance; // 0 = none
    QString ConditionsPaiement; // the terms' text, 500 characters stored
    QString MoyenPaiement;      // UNTDID 4461 code, 10 characters stored
    QString Devise;         // 3 characters; empty = none
    Monnaie TotalHt;
    Monnaie TotalTva;
    Monnaie TotalTtc;
    QVector<TxTvaRecue> Tva;
    QVector<TxLigneDocument> Lignes;
    QString NomFichier;    // without its folder, 255 characters
    QByteArray Fichier;    // only when just read from disk
    bool FichierChange = false; // written at the next save
    bool AvecFichier = false;
    QString Empreinte;     // SHA-256, 64 lower-case hexadecimal digits
    qint64 IdPiece = 0;    // the purchase invoice made from it; 0 = none
    QString NumeroPiece;   // read only
    Monnaie Ecart;         // accepted gap
    QString MotifEcart;    // 250 characters
    QString Note;          // 250 characters stored
    DateHeure CreeLe;      // set by the database
    QStringList Manques;   // what the file reader left out; never stored
    TxFePartie Vendeur;    // the seller as the file names it; never stored

    bool EstFE() const;
    bool Facturee() const;
    // "FA123 du 10/03/2026, Garage X, 1 200,00 TTC"
    QString Libelle() const;
};

namespace TxFacturesRecues {

// A new paper invoice of the supplier (0 allowed), dated today; not stored.
TxFactureRecue Nouvelle(int32_t idFournisseur);
// A new e-invoice read from the file's bytes; not stored. Refuses an empty
// file, one the reader cannot take and a credit note.
TxFactureRecue DepuisFichier(const QByteArray& octets, const QString& nomFichier);
// The supplier of the invoice's seller, by SIREN, else by VAT number; 0 when none.
int32_t FournisseurReconnu(const TxFacture& facture);
// A new supplier record, not stored, filled from the seller a file names:
// its name, SIRET (else SIREN), VAT number and postal address.
void FournisseurDuVendeur(const TxFePartie& vendeur, TxFicheTiers& tiers, TxExtFournisseur& ext);
// With its VAT and document lines, without its file.
TxFactureRecue Lire(qint64 id);
// The stored file and its name; both empty when none.
QByteArray LireFichier(qint64 id, QString& nomFichier);
// Headers of the stored invoices not yet invoiced, of one supplier or of
// all (0), by date then id.
QVector<TxFactureRecue> AFacturer(int32_t idFournisseur);
// The first failed check's message; empty when the invoice may be saved.
QString Verifier(const TxFactureRecue& facture);
// Inserts or updates in one transaction; afterwards the record has its Id
// and FichierChange is false. A failure leaves both as they were.
qint64 Enregistrer(TxFactureRecue& facture);
// Deletes one not yet invoiced; a missing one is no error.
void Supprimer(qint64 id);

// Roundings of received invoices and matching: a half goes to the even
// neighbour.
Monnaie AuCentime(double valeur);
Monnaie AuxDixMilliemes(double valeur);

} // namespace TxFacturesRecues
} // namespace zov
