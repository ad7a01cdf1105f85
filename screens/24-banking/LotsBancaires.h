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

namespace zov {

class TxFenetreDialogue;
class TZov_Etiquette;
class TZov_Tableau;

class TxVuePrelevements : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVuePrelevements(QWidget* parent = nullptr);
    qint64 LotCourant() const;
    static QString Sql();
    bool ExecuterAction(const QString& cle) override;

protected:
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_LOT"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString&) override { return false; }
    void AjouterBoutonsActions() override;
    void OuvrirSansFiche(int ligne) override;
};

class TxVueVirements : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueVirements(QWidget* parent = nullptr);
    qint64 LotCourant() const;
    static QString Sql();
    bool ExecuterAction(const QString& cle) override;

protected:
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_LOT"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    void AjouterBoutonsActions() override;
    void OuvrirSansFiche(int ligne) override;
};

// The batch made (its file then offered), 0 when none.
qint64 xNouveauLotPrelevements();
qint64 xNouveauLotVirements();
void xEnregistrerFichierPrelevements(qint64 idLot);
void xEnregistrerFichierVirements(qint64 idLot);
// True when a reject, or a return, was recorded.
bool xSaisirRejetPrelevement(qint64 idLot);
bool xSaisirRetourVirement(qint64 idLot);

// The states of the dialogs, children of their forms.
class TxDialogueLot : public QObject {
    Q_OBJECT
public:
    explicit TxDialogueLot(QObject* parent) : QObject(parent) {}
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void Resumer();

    QVector<TxEcheanceAPrelever> Echeances;
    QVector<bool> Coches;
    TZov_Tableau* Tableau = nullptr;
    TZov_Etiquette* Resume = nullptr;
};

class TxDialogueLotVirements : public QObject {
    Q_OBJECT
public:
    explicit TxDialogueLotVirements(QObject* parent) : QObject(parent) {}
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void Resumer();

    QVector<TxEcheanceAVirer> Echeances;
    QVector<bool> Coches;
    QVector<Monnaie> Montants;
    TZov_Tableau* Tableau = nullptr;
    TZov_Etiquette* Resume = nullptr;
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
