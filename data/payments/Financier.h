#pragma once
// Instalments and payments: the records the instalment and payment holders
// exchange with their callers, the row readers that fill them, the phrases
// of their messages, and the holder of the customer instalments
// (PIECES_VENTE_ECHEANCES) with the due dates computed from payment terms.
// Amounts carry the sign of their document: invoices and deposit invoices
// positive, credit notes negative.
#include "data/reference/ModesReglement.h" // TxLigneMode
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <cstdint>

namespace zov {

class TxRequete;

struct TxEcheance {
    qint64 Id = 0;
    qint64 IdPiece = 0;
    int32_t Numero = 0;
    int32_t IdTiers = 0; // who owes it (customer side) or is owed it (supplier side)
    DateHeure DateEcheance;
    Monnaie Montant;
    Monnaie Regle; // sum of the allocations, same sign as Montant
    QString ModeReglement;
    bool Litige = false;
    int32_t NiveauRelance = 0; // customer side only
    DateHeure RelanceeLe;      // customer side only
    qint64 IdPieceIndemnite = 0; // customer side only
    QString Note;
    int32_t VersionLigne = 0;
    // Read with the instalment, never written back.
    QString TypePiece;
    QString NumeroPiece;
    DateHeure DatePiece;
    QString CodeTiers;
    QString NomTiers;
    QString NomPiece; // customer side only

    Monnaie Reste() const { return Montant - Regle; }
    bool Soldee() const { return Reste().EstNul(); }
    // Days late on the day of `date`; 0 when settled, undated or not yet due.
    int32_t Retard(DateHeure date) const;
};

struct TxAffectation {
    qint64 Id = 0;
    qint64 IdReglement = 0;
    qint64 IdEcheance = 0;
    Monnaie Montant;
};

// An allocation asked for, before it becomes an allocation row.
struct TxPose {
    qint64 IdEcheance = 0;
    Monnaie Montant;

    static TxPose De(qint64 idEcheance, Monnaie montant) { return {idEcheance, montant}; }
};

struct TxReglement {
    qint64 Id = 0;
    QString Numero;
    QString Nature; // ENCAISSEMENT, DECAISSEMENT, REMBOURSEMENT, ANNULATION, REPRISE, COMPENSATION, ECART
    int32_t IdTiers = 0;
    DateHeure DateReglement;
    Monnaie Montant;
    QString ModeReglement;
    QString Moyen;
    QString MoyenNorme;
    QString Reference;
    int32_t IdBanque = 0;
    qint64 IdAnnule = 0;
    QString Motif;
    qint64 IdPiece = 0;
    QString Note;
    DateHeure CreeLe;
    DateHeure ValideLe; // customer VALIDE_LE, supplier FIGE_LE; 0 while provisional
    QString GesteValidation;
    DateHeure SupprimeLe; // customer side only
    QString Empreinte;    // customer side only
    qint64 OrdreChaine = 0; // customer side only
    qint64 IdRemise = 0;    // customer side only
    bool Existant = false;
    bool Annule = false; // another payment cancels this one
    Monnaie Affecte;
    // The key the next save writes in the row (core/EnregistrementIncertain.h);
    // empty, the save draws one. Cleared once a save is known to have landed.
    QString CleEnregistrement;

    Monnaie NonAffecte() const { return Montant - Affecte; }
    // Money really moved.
    bool EstArgent() const;
    bool EstValide() const { return !ValideLe.EstVide(); }
    // In a cheque deposit, still provisional.
    bool EstRemis() const { return IdRemise > 0 && ValideLe.EstVide(); }
};

struct TxControleEncours {
    Monnaie Autorise; // 0 = no limit
    Monnaie Encours;
    Monnaie Apres;
    QString Action; // RIEN, AVERTIR, REFUSER
    QString Message;

    bool Depasse() const { return Autorise > Monnaie() && Apres > Autorise && Apres > Encours; }
};

struct TxVerificationReglements {
    qint64 Nb = 0;
    qint64 IdRompu = 0;
    QString NumeroRompu;
    QString Motif;
    // The verdict of its own: a payment of id 0 may be the one that breaks.
    bool Rompue = false;
    // The rank missing from the chain (a validated payment deleted), 0 when
    // none; the archive that holds it gives NumeroRompu its own number.
    qint64 OrdreManquant = 0;

    bool Intacte() const { return !Rompue; }
};

// What a customer instalment has lived, kept across a regeneration.
struct TxVecuEcheance {
    int32_t Numero = 0;
    bool Litige = false;
    QString Note;
    int32_t Niveau = 0;
    DateHeure RelanceeLe;
    qint64 IdIndemnite = 0;
};

// Row readers: the record emptied, then filled from the current row by
// column name.
TxEcheance EcheanceDeRequete(const TxRequete& q);
TxReglement ReglementDeRequete(const TxRequete& q);
QVector<TxEcheance> EcheancesDeRequete(const QString& sql, const QVariantList& valeurs);

// "1 234,50 €".
QString MontantEnTexte(Monnaie montant);
// "la facture FA-00012"; empty when the document does not exist.
QString LibellePiece(qint64 idPiece);
QString LibellePieceAchat(qint64 idPiece);
// First letter a to z upper-cased; anything else left as it is.
QString Capitaliser(const QString& texte);
int SigneMontant(Monnaie montant);

// The document's typed due dates adjusted to the total, as amounts and
// dates; false when there are none or when they no longer fit (those are
// then deleted, so that the payment terms apply).
bool EcheancesSaisiesAjustees(bool achat, qint64 idPiece, Monnaie total, QVector<Monnaie>& montants,
                              QVector<DateHeure>& dates);
// For a document not yet validated, the typed due dates become its current
// instalments (a single one becomes the document's own due date).
void MemoriserEcheancesSaisies(bool achat, qint64 idPiece);

class TxEcheancier {
public:
    TxEcheancier() = delete;

    // Due dates from payment terms.
    static QVector<TxLigneMode> LignesDuMode(const QString& mode);
    static DateHeure DateDeLigne(DateHeure base, const TxLigneMode& ligne);
    // Each line but the last its share to the cent; the last the rest.
    static QVector<Monnaie> RepartirMontant(Monnaie total, const QVector<TxLigneMode>& lignes);

    // Inside the document's saving transaction.
    static void Generer(qint64 idPiece);
    static void SupprimerDuDocument(qint64 idPiece);

    static TxEcheance Lire(qint64 id);
    static QVector<TxEcheance> DuDocument(qint64 idPiece);
    // The instalments a payment is allocated to, by due date then id.
    static QVector<TxEcheance> DuReglement(qint64 idReglement);
    // Owed by the customer, or payable by him as the payer of others'
    // documents; by due date then id.
    static QVector<TxEcheance> Ouvertes(int32_t idTiers);

    static void Reporter(qint64 id, DateHeure nouvelleDate);
    // The new instalment's id.
    static qint64 Fractionner(qint64 id, Monnaie montant, DateHeure date);
    static DateHeure DateProposeeFraction(const TxEcheance& echeance) { return echeance.DateEcheance; }
    static void PoserLitige(qint64 id, bool litige, const QString& note);

    static Monnaie Du(int32_t idTiers);
    static Monnaie ResteDuDocument(qint64 idPiece);
    static Monnaie RegleDuDocument(qint64 idPiece);

    // The customer's outstanding apart from a document (0: none): open
    // instalments, what is delivered or ordered and not yet transferred,
    // less his credit.
    static Monnaie Encours(int32_t idTiers, qint64 idPieceExclue);
    // The answer asked before saving a document that raises the outstanding
    // by `montant`; never a refusal, the caller acts on Action.
    static TxControleEncours ControlerEncours(int32_t idTiers, qint64 idPiece, Monnaie montant);
};

// Shared with the supplier side (data/payments/FinancierFournisseurs.h).
namespace financier {

// The part of a split: |montant| to the even cent, with the sign of `signeDe`.
Monnaie PartFraction(Monnaie montant, Monnaie signeDe);
// Inside the caller's transaction: detaches `montant` from the read
// instalment `e` into a new one due at `date`, of the purchase side when
// `achat`; the new instalment's id.
qint64 DetacherPart(bool achat, const TxEcheance& e, Monnaie montant, DateHeure date);
// Days of a date (its time dropped).
DateHeure Jour(DateHeure d);
QVariant DateSql(DateHeure d);
QString TexteRogne(const TxRequete& q, const QString& colonne);
bool EstAvoir(const QString& typePiece); // AVOCLI, AVACLI, AVOFOU, AVAFOU

} // namespace financier

} // namespace zov
