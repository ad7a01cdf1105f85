#pragma once
// Received supplier invoices on screen: the invoices waiting to be matched,
// one typed in from paper or read from a file, and its matching into a
// validated supplier invoice.
#include "screens/24-banking/data/FacturesRecuesPointage.h"

#include <QObject>
#include <QVector>

#include <cstdint>

namespace zov {

class TxAttenteEnregistrement;
class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_Nombre;
class TZov_Tableau;

// "Factures reçues à pointer" of one supplier or of all (0); the id of the
// supplier invoice created, 0 when none.
qint64 ChoisirFactureRecue(int32_t idFournisseur);
// The paper entry (an electronic one: its note only); true when saved.
bool xSaisirFactureRecue(TxFactureRecue& facture);
// "Facture électronique CII", "Papier, PDF joint" or "Papier".
QString xOrigineFactureRecue(const TxFactureRecue& facture);
// The stored document of a received invoice, opened by the desktop.
void xVoirDocumentRecu(qint64 idFactureRecue);
// The supplier of a file whose seller was not recognised: the chooser with
// its search started on the seller's name, whose "Créer sa fiche…" opens
// the new supplier filled from the file. False when cancelled.
bool xFournisseurDuDocument(const TxFactureRecue& facture, int32_t& idFournisseur);
// The new supplier entry filled from a file's seller; the id once saved.
bool xCreerFournisseurDuVendeur(const TxFePartie& vendeur, int32_t& idFournisseur);
// That entry's window, filled (the gallery shows it); the caller frees it.
TxFenetreDialogue* CreerDialogueFournisseurDuVendeur(const TxFePartie& vendeur);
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
    // Reads, completes and stores the file, then opens its matching; true
    // when stored.
    bool LireFichier(const QString& chemin);
    // The matching of one; the list closes when it made the supplier invoice.
    void Pointer(qint64 id);
    // The note after an intake: the first eight items the reader left out.
    static QString TexteManques(const QStringList& manques);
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
    qint64 FIdPiece = 0; // the supplier invoice created; 0 while none
};

// The state of the entry dialog, a child of its form.
class TxDialogueSaisie : public QObject {
    Q_OBJECT
public:
    TxDialogueSaisie(TxFenetreDialogue* form, const TxFactureRecue& facture);
    // Electronic, or already invoiced: only the note changes.
    bool Figee() const;
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    // Total HT and Total TVA from the rows.
    void Recalculer();
    void AfficherDocument();
    void ChoisirLeFournisseur();
    QString TexteFournisseur() const;
    void Joindre(const QString& chemin);
    void Retirer();
    void Collecter();
    // Checked and stored; false (the entry kept) when refused.
    bool Enregistrer();

    TxFenetreDialogue* FForm = nullptr;
    TxFactureRecue FF;
    QVector<TxTvaRecue> FTva;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEtiFou = nullptr;
    TZov_Etiquette* FEtiPdf = nullptr;
    TZov_Champ* FChRef = nullptr;
    TZov_Champ* FChNote = nullptr;
    TZov_Date* FDtDoc = nullptr;
    TZov_Date* FDtEch = nullptr;
    TZov_Nombre* FNbHt = nullptr;
    TZov_Nombre* FNbTva = nullptr;
    TZov_Nombre* FNbTtc = nullptr;
    TZov_Bouton* FBtJoindre = nullptr;
    TZov_Bouton* FBtVoir = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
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
    // The wait of a booking whose answer was lost.
    TxAttenteEnregistrement* FAttente = nullptr;

    // Both grids repainted, the difference rewritten.
    void Rafraichir();
};

// The dialogs built on a new form (the caller frees it), for the tests and the gallery.
TxFenetreDialogue* CreerDialogueFacturesRecues(int32_t idFournisseur, TxDialogueFacturesRecues*& etat);
TxFenetreDialogue* CreerDialogueFactureRecue(const TxFactureRecue& facture, TxDialogueSaisie*& etat);
TxFenetreDialogue* CreerDialoguePointage(const TxFactureRecue& facture, TxDialoguePointage*& etat);

} // namespace zov
