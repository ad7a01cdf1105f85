#pragma once
// The payment screens: entering a customer payment and allocating it to
// instalments, and the small routines the other screens call around
// payments (labels, picking a customer, declaring receipts to the
// e-invoicing platform).
#include "screens/23-payments/Installation.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/Ventes.h"
#include "screens/23-payments/ReglesReglement.h"

#include <QObject>

#include <QString>
#include <QVector>

namespace zov {

struct TxOptionsChoix;

// A customer payment: an existing one (idReglement > 0), else a new one for
// the customer (picked first when idTiers <= 0), the instalments given
// ticked. True when an action went through; the caller refreshes.
bool SaisirReglement(int32_t idTiers, qint64 idReglement, const QVector<qint64>& echeances, const QString& droit = {});
// One new payment over the instalments, all of one customer.
bool ReglerEcheances(const QVector<qint64>& echeances, const QString& droit = {});
bool ChoisirClient(int32_t& idTiers);
// Declares the receipts of the payments; only those the platform takes
// through its interface unless toutes. The number declared.
int DeclarerEncaissements(const QVector<qint64>& reglements, bool toutes);

// A supplier payment, the twin of the customer's: free, frozen or
// cancelled; no compensation, no declaration.
bool SaisirReglementFournisseur(int32_t idTiers, qint64 idReglement, const QVector<qint64>& echeances,
                                const QString& droit = {});
bool ReglerEcheancesFournisseur(const QVector<qint64>& echeances, const QString& droit = {});
bool ChoisirFournisseur(int32_t& idTiers);
// The same chooser, its search started with texte, with the options of
// xChoisirAvecOptions (a free-entry button among them): true with idTiers 0
// when that button closed it.
bool ChoisirFournisseur(int32_t& idTiers, const QString& texte, TxOptionsChoix& options);

// The payment a deposit invoice is numbered with, asked before numbering:
// a new one, or a payment already entered with money left to allocate.
// Writes nothing; false when cancelled or when the box could not be built.
bool SaisirPaiementAcompte(const TxPieceVente& piece, TxPaiementAcompte& paiement);

class TxFenetreDialogue;
class TZov_Etiquette;
class TZov_Date;
class TZov_Nombre;
class TZov_ListeDeroulante;
class TZov_Champ;

// The deposit payment box, a child of its form.
class TxBoitePaiementAcompte : public QObject {
    Q_OBJECT
public:
    TxBoitePaiementAcompte(TxFenetreDialogue* form, const TxPieceVente& piece);

    TxPieceVente FPiece;
    QVector<TxReglementPiece> FCredits;
    QString FMoyenPropose;
    int32_t FBanquePropose = 0;
    TZov_Etiquette* EtiTexte = nullptr;
    TZov_Date* DtDate = nullptr;
    TZov_Nombre* NbMontant = nullptr;
    TZov_ListeDeroulante* LsMoyen = nullptr;
    TZov_Champ* ChReference = nullptr;
    TZov_ListeDeroulante* LsBanque = nullptr;
    TZov_ListeDeroulante* LsCredit = nullptr; // absent without credits

    TxPaiementAcompte Paiement() const;
    // Why the input cannot go; empty when it can.
    QString Refus() const;
    void ChoisirCredit(qint64 idReglement);

private:
    void AppliquerCredit();
    const TxReglementPiece* CreditChoisi() const;
};
// Builds the box on a new form (the caller frees the form).
TxFenetreDialogue* CreerBoitePaiementAcompte(const TxPieceVente& piece);

// The dialog's modal results beyond mrCancel (Fermer).
inline constexpr int mrEnregistrerReglement = 100, mrSupprimerReglement = 101, mrAnnulerReglement = 102,
                     mrDeclarerReglement = 103;

} // namespace zov
