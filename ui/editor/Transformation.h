#pragma once
// Making the next document of the chain from a stored one: the transfer
// menu, the line-by-line dialog and the transfer core. The actions load the
// source, check it, ask what is needed, have the document services build the
// new draft in memory, park it and open it in the editor; they save only the
// settling and unsettling of source lines, the deletion of older drafts on
// request, and supplier orders. Each answers true when a document opened, a
// settling was done or supplier orders were created. Main thread only.
#include "core/Types.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/Ventes.h"
#include "ui/forms/Tableau.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class QMenu;

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TxFenetreDialogue;

// Loads a source: a gone document is told "Ce document n'existe plus.", a
// failure in an error box; false for both.
bool xChargerPiece(qint64 id, TxPieceVente& piece);
// The kinds the document may be transferred into, with their captions; none
// for a draft, a replaced version, an unsaved document or a follow-up that
// blocks transfers.
QVector<TxCodeLibelle> xCiblesTransfert(const TxPieceVente& piece, bool avecAcompte);
// The core: unsettles, settles, asks about older drafts, builds and opens.
bool xTransfererPiece(const TxPieceVente& piece, const QString& cible, const QVector<TxChoixTransformation>& choix,
                      const QString& cleDroit);
bool xTransfererVers(qint64 id, const QString& cible, const QString& cleDroit);
bool xTransfererLigneALigne(qint64 id, const QString& cleDroit);
bool xCopierPiece(qint64 id, const QString& cleDroit);
bool xFactureAcompte(qint64 id, const QString& cleDroit);
bool xCommanderAuxFournisseurs(qint64 id);

// ----- The shared transfer menu

class TxMenuTransfert : public QObject {
    Q_OBJECT
public:
    TxMenuTransfert();
    ~TxMenuTransfert() override;

    // Fills the menu for the document and pops it up at the screen point,
    // or tells that nothing transfers.
    void Ouvrir(qint64 idOrigine, const QString& cleDroit, int x, int y, bool avecCopie,
                const std::function<void()>& apres);
    // The entry of that tag, as a click runs it.
    void Clic(int tag);
    QMenu* Menu() const { return FMenu; }
    const QStringList& Codes() const { return FCodes; }

private:
    void Ajouter(const QString& code, const QString& libelle, bool separateur);

    QMenu* FMenu = nullptr;
    qint64 FId = 0;
    TxPieceVente FPiece; // as loaded when the menu opened
    QString FCleDroit;
    std::function<void()> FApres;
    QStringList FCodes;
};

// The one menu of the program, made on first use.
TxMenuTransfert& MenuTransfert();
void xOuvrirMenuTransfert(qint64 idOrigine, const QString& cleDroit, int x, int y, bool avecCopie,
                          const std::function<void()>& apres);

// ----- Line-by-line dialog

struct TxLigneAPrendre {
    qint64 IdLigne = 0;
    QString Reference;
    QString Libelle;
    double Quantite = 0;
    double Transformee = 0;
    double Reste = 0;
    double Prise = 0;
    bool Solde = false;
    bool Solder = false;
    bool Desolder = false;
    int Decimales = -1; // -1 without unit
};

// The dialog's state for one run; the rules work without the widgets, which
// are set only while the dialog shows.
class TxDialogueTransformation {
public:
    QVector<TxLigneAPrendre> FLignes;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
    TZov_ListeDeroulante* FListe = nullptr;
    TZov_Bouton* FBtOk = nullptr;
    bool FOrigineCommande = false;
    bool FOrigineDevis = false;
    QVector<int> FLogiques;
    QString FCible;
    TxFenetreDialogue* FForm = nullptr;

    // Source kind, origin flags and the offered lines.
    void Preparer(const TxPieceVente& piece);
    bool LigneALigne() const;
    bool SurLivraisonPermise() const;
    double Disponible(const TxLigneAPrendre& l) const;
    int ColonneLogique(int index) const;
    QVector<TxColonneTableau> Colonnes() const;
    void CibleChangee(const QString& cible);
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void ToutPrendre();
    void Rien();
    QString Explication() const;
    // The choices of a confirmation; false (with the warning) when nothing is taken.
    bool Choix(QVector<TxChoixTransformation>& choix, QString& refus) const;
    int DecimalesUnite(const QString& code);

    // The dialog showing now, for the tests.
    static TxDialogueTransformation* Courant;

private:
    void Rafraichir();
    QString Nombre(const TxLigneAPrendre& l, double v) const;
    QHash<QString, int> FUnites;
};

// ----- What the dialogs that take lines share (this one and the received lines)

// A column of their grids: numbers with 4 decimals.
TxColonneTableau ColonneDePrise(const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite);
// A typed quantity: "." or "," as separator, blanks dropped, empty is 0;
// false with the message for a text or a negative number.
bool LireQuantitePrise(const QString& valeur, double& quantite, QString& message);
// The explanation, several lines in the faint role.
TZov_Etiquette* EtiquetteDePrise(QWidget* parent, int x, int y, int largeur, int hauteur);
// The grid: no added rows, Enter moves on, no cell frozen beyond its kind.
TZov_Tableau* TableauDePrise(QWidget* parent, int x, int y, int largeur, int hauteur, const QString& messageVide,
                             const std::function<QString(int, int)>& lire,
                             const std::function<bool(int, int, const QString&, QString&)>& ecrire);
// "Tout prendre", "Rien", "Annuler" and the confirming button (returned) on
// the row y.
TZov_Bouton* BoutonsDePrise(QWidget* parent, int y, int xAnnuler, int xOk, const QString& libelleOk,
                            const std::function<void()>& toutPrendre, const std::function<void()>& rien);
// Shows until cancelled (false), or until the grid commits its cell and
// `confirmer` accepts (true).
bool MontrerPrise(TxFenetreDialogue* form, TZov_Tableau* tab, const std::function<bool()>& confirmer);

// The line-by-line choice on a loaded source; true when confirmed.
bool xChoisirTransformation(const TxPieceVente& piece, QString& cible, QVector<TxChoixTransformation>& choix);

} // namespace zov
