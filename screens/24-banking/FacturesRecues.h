#pragma once
// Received supplier invoices on screen: the invoices waiting to be matched,
// one typed in from paper or read from a file, and its matching into a
// validated supplier invoice.
#include "screens/24-banking/data/FacturesRecuesPointage.h"

#include <QObject>
#include <QVector>

#include <cstdint>

namespace zov {

class TxFenetreDialogue;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Tableau;

// "Factures reçues à pointer" of one supplier or of all (0); the id of the
// supplier invoice created, 0 when none.
qint64 ChoisirFactureRecue(int32_t idFournisseur);
// The paper entry (an electronic one: its note only); true when saved.
bool xSaisirFactureRecue(TxFactureRecue& facture);
// "Fichier" or "Papier", with the file's format.
QString xOrigineFactureRecue(const TxFactureRecue& facture);
// The stored document of a received invoice, opened by the desktop.
void xVoirDocumentRecu(qint64 idFactureRecue);
// The matching; the supplier invoice's id, 0 when none was created.
qint64 xPointerFactureRecue(qint64 idFactureRecue);

// The state of "Factures reçues à pointer", a child of its form.
class TxDialogueFacturesRecues : public QObject {
    Q_OBJECT
public:
    TxDialogueFacturesRecues(TxFenetreDialogue* form, int32_t idFournisseur);
    void Charger();
    // The current row's invoice; false (with the message) when none.
    bool Courante(qint64& id) const;
    // Reads, completes and stores the file; true when stored.
    bool LireFichier(const QString& chemin);
    void ClicFichier();
    void ClicPapier();
    void ClicModifier();
    void ClicSupprimer();
    void ClicVoir();
    void ClicPointer();
    QString LireCellule(int ligne, int colonne) const;

    TxFenetreDialogue* FForm = nullptr;
    int32_t FIdFournisseur = 0;
    QVector<TxFactureRecue> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    qint64 FIdPiece = 0;
};

// The state of the matching dialog, a child of its form.
class TxDialoguePointage : public QObject {
    Q_OBJECT
public:
    TxDialoguePointage(TxFenetreDialogue* form, const TxFactureRecue& facture);
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    bool CelluleFigee(int ligne, int colonne) const;
    QString LireCelluleDocument(int ligne, int colonne) const;
    // What the taken rows answer of the document line of that order.
    double QuantitePointee(int32_t ordre) const;
    QString Resume() const;
    void AfficherEcart();
    Monnaie Ecart() const;
    bool SansEcart() const;
    // A direct line of the article chosen.
    void AjouterArticle();
    // A direct line without article, priced at what is still missing.
    void AjouterTexte();
    void Creer();

    TxFenetreDialogue* FForm = nullptr;
    TxFactureRecue FFacture;
    QVector<TxLignePointage> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Tableau* FTabDoc = nullptr;
    TZov_Etiquette* FEtiEcart = nullptr;
    qint64 FIdPiece = 0;

    // Both grids repainted, the difference rewritten.
    void Rafraichir();
};

// The dialogs built on a new form (the caller frees it), for the tests and the gallery.
TxFenetreDialogue* CreerDialogueFacturesRecues(int32_t idFournisseur, TxDialogueFacturesRecues*& etat);
// The entry of that invoice, which must outlive the form.
TxFenetreDialogue* CreerDialogueFactureRecue(TxFactureRecue& facture);
TxFenetreDialogue* CreerDialoguePointage(const TxFactureRecue& facture, TxDialoguePointage*& etat);

} // namespace zov
