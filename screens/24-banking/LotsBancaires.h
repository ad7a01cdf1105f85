#pragma once
// The SEPA batches on screen: the lists of the direct-debit and the
// credit-transfer batches, the dialogs that make a batch from the open
// instalments, the saving of its bank file, and the recording of a debit
// rejected or a transfer sent back by the bank. The rules live in
// TxPrelevements and TxVirements; these windows show and hand over.
#include "screens/24-banking/data/Prelevements.h"
#include "screens/24-banking/data/Virements.h"
#include "ui/lists/Fichier.h"

#include <QObject>
#include <QVector>

#include <optional>

namespace zov {

class TxFenetreDialogue;
class TZov_Etiquette;
class TZov_Tableau;

// A list of batches, of direct debits or of transfers: a new batch, the file
// of the current one (also its double click), the payment the bank sent
// back. No batch is deleted: its payments are validated.
class TxVueLotsSepa : public TxVueFichier {
    Q_OBJECT
public:
    qint64 LotCourant() const { return IdCourant(); }
    bool ExecuterAction(const QString& cle) override;

protected:
    // The bar's actions on the current row.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("FICHIER"), QStringLiteral("RETOUR"), QStringLiteral("REJET")};
    }
    TxVueLotsSepa(QWidget* parent, bool virements);
    // The batch's date column, the list sorted on it.
    QString ColonneDate() const;
    // The columns emptied, then the batch's number, its date and its bank.
    void AjouterColonnesLot(const QString& titreNumero, const QString& titreDate, int largeurBanque);
    // File, then the payment sent back, between separators.
    void AjouterBoutonsLot(const QString& libelleRetour, int glypheRetour);
    QString ChampCle() override { return QStringLiteral("ID_LOT"); }
    QString CleFiche() override { return {}; }
    bool SupprimerCle(const QString&) override { return false; }
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void OuvrirSansFiche(int ligne) override;

private:
    bool FVirements = false;
};

class TxVuePrelevements : public TxVueLotsSepa {
    Q_OBJECT
public:
    explicit TxVuePrelevements(QWidget* parent = nullptr);
    static QString Sql();
    bool ExecuterAction(const QString& cle) override;

protected:
    QString SqlListe() override { return Sql(); }
    void DefinirColonnes() override;
    void AjouterBoutonsActions() override;
};

class TxVueVirements : public TxVueLotsSepa {
    Q_OBJECT
public:
    explicit TxVueVirements(QWidget* parent = nullptr);
    static QString Sql();

protected:
    QString SqlListe() override { return Sql(); }
    bool AvecFiche() override { return false; }
    void DefinirColonnes() override;
    void AjouterBoutonsActions() override;
};

// The batch made (its file then offered), 0 when none.
qint64 xNouveauLotPrelevements();
qint64 xNouveauLotVirements();
void xEnregistrerFichierPrelevements(qint64 idLot);
void xEnregistrerFichierVirements(qint64 idLot);
// True when a reject, or a return, was recorded.
bool xSaisirRejetPrelevement(qint64 idLot);
bool xSaisirRetourVirement(qint64 idLot);

// The states of the dialogs, children of their forms. What both batch
// dialogs share: a tick a row, a row that cannot go refused with its reason,
// the summary under the table.
class TxDialogueLotSepa : public QObject {
    Q_OBJECT
public:
    explicit TxDialogueLotSepa(QObject* parent) : QObject(parent) {}
    QString LireCellule(int ligne, int colonne) const;
    virtual bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message) = 0;
    // The columns typed in: the tick.
    virtual bool Saisissable(int colonne) const { return colonne == 0; }
    // The batch of the rows ticked at that date from that bank, its row
    // carrying cle; nullopt when none is.
    virtual std::optional<qint64> Creer(DateHeure date, int banque, const QString& cle = {}) const = 0;
    void Resumer();

    QVector<bool> Coches;
    TZov_Tableau* Tableau = nullptr;
    TZov_Etiquette* Resume = nullptr;
    QString TexteResume; // "%s" the rows ticked (« 2 échéances cochées »), "%s" their total

protected:
    virtual int NbLignes() const = 0;
    virtual QString Anomalie(int ligne) const = 0;
    // A row's cell after the tick (colonne > 0), the last one its readiness.
    virtual QString Cellule(int ligne, int colonne) const = 0;
    // What a ticked row adds to the total.
    virtual Monnaie MontantCoche(int ligne) const = 0;
    // The tick of a row written; false, with the reason, for a row that cannot go.
    bool Cocher(int ligne, const QString& valeur, QString& message);
    // The table and the summary after a change.
    void Montrer();
};

// The batch dialog over its kind of instalments.
template <class Ligne>
class TxDialogueLotDe : public TxDialogueLotSepa {
public:
    using TxDialogueLotSepa::TxDialogueLotSepa;
    QVector<Ligne> Echeances;

protected:
    int NbLignes() const override { return int(Echeances.size()); }
    QString Anomalie(int ligne) const override { return Echeances[ligne].Anomalie; }
};

class TxDialogueLot : public TxDialogueLotDe<TxEcheanceAPrelever> {
    Q_OBJECT
public:
    using TxDialogueLotDe::TxDialogueLotDe;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message) override;
    // With the scheme chosen in the dialog.
    std::optional<qint64> Creer(DateHeure date, int banque, const QString& cle = {}) const override;

protected:
    QString Cellule(int ligne, int colonne) const override;
    Monnaie MontantCoche(int ligne) const override { return Echeances[ligne].Reste; }
};

class TxDialogueLotVirements : public TxDialogueLotDe<TxEcheanceAVirer> {
    Q_OBJECT
public:
    using TxDialogueLotDe::TxDialogueLotDe;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message) override;
    // The tick and the amount to transfer.
    bool Saisissable(int colonne) const override { return colonne == 0 || colonne == 7; }
    std::optional<qint64> Creer(DateHeure date, int banque, const QString& cle = {}) const override;

    QVector<Monnaie> Montants;

protected:
    QString Cellule(int ligne, int colonne) const override;
    Monnaie MontantCoche(int ligne) const override { return Montants[ligne]; }
};

// The reject and the return: one payment chosen among the batch's.
class TxDialogueRejet : public QObject {
    Q_OBJECT
public:
    TxDialogueRejet(QObject* parent, bool virements) : QObject(parent), FVirements(virements) {}
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);

    QVector<TxReglementDeLot> Prelevements;
    int Choisi = -1;
    TZov_Tableau* Tableau = nullptr;

private:
    bool FVirements = false;
};

// The dialogs built over their rows (the caller frees the form).
TxFenetreDialogue* CreerDialogueLotPrelevements(const QVector<TxEcheanceAPrelever>& echeances, TxDialogueLot*& etat);
TxFenetreDialogue* CreerDialogueLotVirements(const QVector<TxEcheanceAVirer>& echeances, TxDialogueLotVirements*& etat);
TxFenetreDialogue* CreerDialogueRejet(const TxLotPrelevement& lot, const QVector<TxReglementDeLot>& prelevements,
                                      TxDialogueRejet*& etat);
TxFenetreDialogue* CreerDialogueRetour(const TxLotVirement& lot, const QVector<TxReglementDeLot>& virements,
                                       TxDialogueRejet*& etat);

} // namespace zov
