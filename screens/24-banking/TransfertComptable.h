#pragma once
// "Transfert comptable": a period prepared journal by journal, its entries
// looked at, the ticked journals transferred once and for all and their
// files written into the accountant's folder; below, every past transfer,
// whose files can be written out again.
#include "screens/24-banking/data/TransfertCompta.h"
#include "ui/foundation/Controles.h"

#include <QObject>
#include <QString>
#include <QVector>

class QScrollArea;

namespace zov {

class TxAttenteEnregistrement;
class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Case;
class TZov_Date;
class TZov_Etiquette;
class TZov_Tableau;

class TxVueTransfertCompta : public TxVue {
    Q_OBJECT
public:
    explicit TxVueTransfertCompta(QWidget* parent = nullptr);

    void Activer() override;
    void Rafraichir() override;
    bool PeutFermer() override;

    void PreparerPeriode();
    void VoirEcritures();
    void ClicTransferer();
    void ClicRetelecharger();

    TZov_Etiquette* EtiDernier() const { return FEtiDernier; }
    TZov_Etiquette* EtiEtat() const { return FEtiEtat; }
    TZov_Date* DtDu() const { return FDtDu; }
    TZov_Date* DtAu() const { return FDtAu; }
    TZov_Case* CbReprise() const { return FCbReprise; }
    TZov_Bouton* BtPreparer() const { return FBtPreparer; }
    TZov_Bouton* BtVoir() const { return FBtVoir; }
    TZov_Bouton* BtTransferer() const { return FBtTransferer; }
    TZov_Bouton* BtRetelecharger() const { return FBtRetelecharger; }
    TZov_Tableau* TabJournaux() const { return FTabJ; }
    TZov_Tableau* TabHistorique() const { return FTabH; }
    const TxPreparationTransfert& Preparation() const { return FPrep; }
    bool Prepare() const { return FPrepare; }
    const QVector<TxTransfertFait>& Historique() const { return FHisto; }
    QString LireJournal(int ligne, int colonne) const;
    QString LireHistorique(int ligne, int colonne) const;

private:
    void PeriodeChangee();
    void EffacerPreparation();
    void AfficherDernier();
    void AfficherEtat();

    QScrollArea* FPage = nullptr;
    TZov_Etiquette *FEtiDernier = nullptr, *FEtiEtat = nullptr;
    TZov_Date *FDtDu = nullptr, *FDtAu = nullptr;
    TZov_Case* FCbReprise = nullptr;
    TZov_Bouton *FBtPreparer = nullptr, *FBtVoir = nullptr, *FBtTransferer = nullptr, *FBtRetelecharger = nullptr;
    TZov_Tableau *FTabJ = nullptr, *FTabH = nullptr;
    TxPreparationTransfert FPrep;
    bool FPrepare = false;
    QVector<bool> FCoches;
    QVector<TxTransfertFait> FHisto;
    bool FRemplissage = false;
    // While the transfer's folder and question are open, a refresh waits:
    // the screen behind keeps showing what is being confirmed.
    bool FEnQuestion = false, FRafraichirApres = false;
    TxAttenteEnregistrement* FAttente = nullptr;
};

// The proposed period of a first opening: from `debut` to the end of its
// month, or to today when earlier, never before the start.
void xPeriodeProposee(DateHeure debut, DateHeure aujourdhui, DateHeure& du, DateHeure& au);

// One line of the entries dialog.
struct TxLigneEcritureVue {
    QString Journal, Numero, Libelle, Compte, CompteAux, CompteLib;
    DateHeure DateEcriture;
    Monnaie Debit, Credit;
};

class TxDialogueEcritures : public QObject {
    Q_OBJECT
public:
    explicit TxDialogueEcritures(QObject* parent = nullptr) : QObject(parent) {}
    QString LireCellule(int ligne, int colonne) const;

    QVector<TxLigneEcritureVue> FLignes;
    QStringList FErreurs;
};

// "Les écritures du … au …" of a preparation (the caller frees the form).
TxFenetreDialogue* CreerDialogueEcritures(const TxPreparationTransfert& preparation);

// The folder question of the transfer files, from the options' folder or the
// user's last one (made when missing); false when cancelled.
bool ChoisirDossierTransfert(QString& dossier, bool ecr);
// The folder handed to the desktop.
bool OuvrirDossier(const QString& dossier);

} // namespace zov
