#pragma once
// Customer statements: the list, the statements to make, one statement
// with what remains due, and its settling by one payment.
#include "data/payments/Releves.h"
#include "ui/lists/Fichier.h"

namespace zov {

class TxFenetreDialogue;

class TxVueRelevesClients : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueRelevesClients(QWidget* parent = nullptr);
    static QString Sql();
    void ClicNouveau();
    void ClicOuvrir();
    void ClicRegler();
    void ClicSupprimer();

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("REGLER")};
    }
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_RELEVE"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool ExecuterAction(const QString& cle) override;
    void AjouterBoutonsActions() override;
    bool SupprimerCle(const QString& cle) override;
    void OuvrirSansFiche(int ligne) override;
};

// The last day of the month before `jour`.
QDate FinMoisPrecedent(const QDate& jour);

// "Relevés à faire"; true when statements were made.
bool xFaireReleves();
// One statement; true when a payment was saved from it.
bool xMontrerReleve(qint64 id);
// The payment over the statement's open instalments; true when saved.
bool xReglerReleve(qint64 id);

class TZov_Date;
class TZov_Etiquette;
class TZov_Tableau;

struct TxLigneAFaire {
    TxReleveAFaire R;
    bool Coche = true;
};

// The state of "Relevés à faire", a child of its form.
class TxDialogueAFaire : public QObject {
    Q_OBJECT
public:
    explicit TxDialogueAFaire(TxFenetreDialogue* form);
    void Charger();
    void Relire();
    void Generer();
    bool EcrireCellule(int ligne, int colonne, const QString& valeur);
    QString Resume() const;
    QString LireCellule(int ligne, int colonne) const;

    TxFenetreDialogue* FForm = nullptr;
    QVector<TxLigneAFaire> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Date* FJusquau = nullptr;
    TZov_Date* FDateReleve = nullptr;
    TZov_Etiquette* FEti = nullptr;
    int FNb = 0;
};

// The dialogs built on a new form (the caller frees it), for the tests and the gallery.
TxFenetreDialogue* CreerDialogueAFaire(TxDialogueAFaire*& etat);
TxFenetreDialogue* CreerDialogueReleve(const TxReleve& r);

} // namespace zov
