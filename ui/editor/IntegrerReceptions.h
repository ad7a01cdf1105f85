#pragma once
// The received lines of a supplier not yet invoiced, for a period of receipt
// dates, chosen line by line for the supplier invoice being typed: one
// transfer request per goods receipt. Nothing is saved here; the receipts
// are settled when the invoice is saved, the stock does not move.
#include "data/documents/ATransferer.h"
#include "data/documents/TransfertLot.h"
#include "ui/forms/Tableau.h"

#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

class TZov_Bouton;
class TZov_Date;
class TZov_Etiquette;
class TxFenetreDialogue;

struct TxLigneAIntegrer {
    TxLigneRecue Ligne;
    double Prise = 0;
};

// The state of one run; the rules work without the widgets.
class TxDialogueIntegrer {
public:
    int32_t FIdFournisseur = 0;
    QVector<TxLigneAIntegrer> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Date *FDtDu = nullptr, *FDtAu = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_Bouton* FBtOk = nullptr;
    TxFenetreDialogue* FForm = nullptr;

    static QVector<TxColonneTableau> Colonnes();
    // The lines of the period, each proposed whole; a failure in an error box
    // and an empty grid.
    void Chercher(DateHeure du, DateHeure au);
    void Chercher();
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void ToutPrendre();
    void Rien();
    int NbPrises() const;
    QString Explication() const;
    QVector<TxDemandeTransfert> Demandes() const;

    // The dialog showing now, for the tests.
    static TxDialogueIntegrer* Courant;

private:
    void Rafraichir();
};

// Three months before, on the same day, clamped to the month's last day.
DateHeure DebutPeriodeReceptions(DateHeure aujourdhui);
// The day the default period ends; tests set it (empty: today).
inline std::function<DateHeure()> AujourdhuiReceptions;

// True when the user confirmed at least one line; false at once for a
// supplier id of 0 or less.
bool xIntegrerReceptions(int32_t idFournisseur, const QString& nom, QVector<TxDemandeTransfert>& demandes);

} // namespace zov
