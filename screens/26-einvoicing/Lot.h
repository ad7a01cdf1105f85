#pragma once
// The batch e-invoice window: documents still to reach the platform and
// customer receipts still to declare, ticked by the user, then deposited
// through the platform's interface, issued into a folder for its portal, or
// marked deposited. Each action goes row by row, keeps going after a failed
// row, reads the rows again and ends with a summary of what did not go.
#include "data/payments/EncaissementsFe.h"
#include "einvoice/DepotFe.h"
#include "einvoice/Plateformes.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

enum class TxGenreLigneLot { glPiece, glPart };

struct TxLigneLot {
    TxGenreLigneLot Genre = TxGenreLigneLot::glPiece;
    TxPieceDepot Piece;
    TxDeclarationEncaissement Part;
    bool Coche = false;

    bool Cochable() const;
    qint64 IdPiece() const;
    // "P1520" for a document, "R88.301" for a receipt (payment, due date).
    QString Cle() const;
};

class TxFenetreLot : public QObject {
    Q_OBJECT
public:
    TxFenetreLot();
    ~TxFenetreLot() override;

    void Preparer(const QVector<TxPieceDepot>& pieces, const QVector<TxDeclarationEncaissement>& parts,
                  const QStringList& coches, bool tout);
    // Shows the dialog; true when something changed.
    bool Montrer();

    const QVector<TxLigneLot>& Lignes() const { return FLignes; }
    int Ecartees() const { return FEcartees; }

    // The row texts, public for the tests.
    QString TexteDocument(const TxLigneLot& l) const;
    QString TexteEtat(const TxLigneLot& l) const;
    QString TexteAction(const TxLigneLot& l) const;

private:
    QString NomAffiche() const;
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void DoubleClic();
    void MajTextes();
    TxFormatFacture FormatChoisi() const;
    void Recharger();
    void Avancer(const QString& texte);
    void ToutCocher();
    void Construire(const QVector<TxPieceDepot>& pieces, const QVector<TxDeclarationEncaissement>& parts);
    void ClicPrincipal();
    void DeposerSelection();
    void EmettreDansDossier();
    void ClicMarquer();

    QVector<TxLigneLot> FLignes;
    TxReglagesPlateforme FReglages;
    int FEcartees = 0;
    QVector<qint64> FIdsPieces;
    QVector<qint64> FIdsReglements;
    QPointer<TxFenetreDialogue> FForm;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEtiTete = nullptr;
    TZov_Etiquette* FEtiPied = nullptr;
    TZov_ListeDeroulante* FsFormat = nullptr;
    TZov_Bouton* FBtnPrincipal = nullptr;
    TZov_Bouton* FBtnMarquer = nullptr;
    TZov_Bouton* FBtnTout = nullptr;
    bool FAChange = false;
};


// From the sales document lists: the selected ids (empty unless two or more
// rows are selected), the current one, the calling screen's key.
bool xDeposerPieces(const QVector<qint64>& ids, qint64 idCourant, const QString& cleEcran);
// From the e-invoice list: the selected row keys (documents positive,
// allocations negative), the current key.
bool xDeposerDepuisListe(const QStringList& cles, qint64 courant);

} // namespace zov
