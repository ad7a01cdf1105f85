#pragma once
// Cheque deposits: their list, a new deposit of the cheques ticked for one
// bank with its slip printed, a deposit opened with its cheques, and a
// deposit deleted while none of its cheques is frozen.
#include "data/payments/Remises.h"
#include "ui/lists/Fichier.h"

#include <QObject>

namespace zov {

class TxAttenteEnregistrement;
class TxFenetreDialogue;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

class TxVueRemisesCheques : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueRemisesCheques(QWidget* parent = nullptr);
    static QString Sql();
    void ClicNouveau();
    void ClicOuvrir();
    void ClicImprimer();
    void ClicSupprimer();

protected:
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_REMISE"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void AjouterBoutonsActions() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    void OuvrirSansFiche(int) override { ClicOuvrir(); }
};

// "Nouvelle remise de chèques"; the new deposit's id, 0 when none was made.
qint64 NouvelleRemise();
// The deposit slip through the print hook.
void ImprimerRemise(qint64 idRemise);

struct TxLigneRemise {
    TxChequeRemise C;
    bool Coche = true;
};

// The state of the new deposit dialog, a child of its form.
class TxDialogueRemise : public QObject {
    Q_OBJECT
public:
    TxDialogueRemise(TxFenetreDialogue* form, const QVector<TxChequeRemise>& cheques);
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur);
    QString Resume() const;
    void Remettre();

    TxFenetreDialogue* FForm = nullptr;
    QVector<TxLigneRemise> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Date* FDate = nullptr;
    TZov_ListeDeroulante* FBanque = nullptr;
    TZov_Champ* FNote = nullptr;
    TZov_Etiquette* FEti = nullptr;
    qint64 FIdRemise = 0;
    // The wait of a deposit whose answer was lost.
    TxAttenteEnregistrement* FAttente = nullptr;
};

// Built on a new form (the caller frees it), for the tests and the gallery.
TxFenetreDialogue* CreerDialogueRemise(const QVector<TxChequeRemise>& cheques, TxDialogueRemise*& etat);

} // namespace zov
