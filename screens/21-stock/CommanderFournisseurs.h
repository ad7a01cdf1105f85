#pragma once
// Needs turned into draft supplier orders: the lines proposed for customer
// orders (with the delivery choice) or for the stock below its thresholds,
// a supplier given where one lacks, quantities retouched, then one draft
// order per supplier, all or none.
#include "data/documents/CommandesFournisseurs.h"

#include <QString>
#include <QVector>

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;
class TxFenetreDialogue;

// A line is ordered with a supplier and a quantity above 0.00005.
bool ACommander(const TxPropositionAchat& p);
// The dialog's summary line; the replenishment mode ignores the delivery mode.
QString ResumeCommande(const QVector<TxPropositionAchat>& propositions, bool depuisStock, const QString& mode);
// A typed proposed quantity: blanks dropped, a point or a comma as decimal
// mark, empty 0. Empty message when it reads.
QString LireQuantiteProposee(const QString& texte, double& quantite);
// The row gets the supplier, and so do the rows of the same article that
// have none; rows with a supplier keep theirs.
void AffecterFournisseur(QVector<TxPropositionAchat>& propositions, int ligne, int32_t id, const QString& code,
                         const QString& nom);

class TxDialogueCommander {
public:
    explicit TxDialogueCommander(bool depuisStock);
    ~TxDialogueCommander();
    TxDialogueCommander(const TxDialogueCommander&) = delete;
    TxDialogueCommander& operator=(const TxDialogueCommander&) = delete;

    // The dialog being run (tests answer it).
    static TxDialogueCommander* Courant();

    QVector<qint64> FIds;
    QVector<TxPropositionAchat> FProps;
    QString FMode = QStringLiteral("SOCIETE");
    bool FDepuisStock = false;
    int FLigne = -1;

    // Order mode: the proposals of the customer orders in the current mode.
    void Charger();
    // Shows the dialog until orders are made (true, their ids) or it is cancelled.
    bool Executer(const QString& titre, QVector<qint64>& crees);
    // The window over the current proposals, not shown (the gallery's).
    void Construire(const QString& titre);

    TxFenetreDialogue* Fenetre() const { return FForm; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_ListeDeroulante* ListeMode() const { return FListeMode; }
    TZov_Etiquette* Resume() const { return FEti; }
    TZov_Bouton* BtFournisseur() const { return FBtFournisseur; }
    TZov_Bouton* BtTous() const { return FBtTous; }
    TZov_Bouton* BtOk() const { return FBtOk; }

    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& texte, QString& message);
    int ColonneDe(const QString& cle) const;
    void ChoisirFournisseur(int ligne, const QString& texte);
    void ToutesAuMemeFournisseur();
    void ChangerMode(const QString& mode);
    void MajResume();

private:
    void Donner(int ligne, int32_t id, const QString& code, const QString& nom);
    void Repeindre();
    QVector<qint64> Creer();

    TxFenetreDialogue* FForm = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_ListeDeroulante* FListeMode = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_Bouton *FBtFournisseur = nullptr, *FBtTous = nullptr, *FBtOk = nullptr;
    bool FEnMode = false;
    TxDialogueCommander* FPrecedent = nullptr;
};

// From customer orders (all of them orders): true with the ids of the drafts made.
bool CommanderFournisseurs(const QVector<qint64>& ids, QVector<qint64>& crees);
// From the replenishment list's proposals, delivered to the company.
bool CommanderReappro(const QVector<TxPropositionAchat>& propositions, QVector<qint64>& crees);

} // namespace zov
