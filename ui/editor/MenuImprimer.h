#pragma once
// Printing one stored document: the request handed to the print hook, and
// the small menu the document lists drop down from their "Imprimer" button
// (the list, or the selected document).
#include "data/documents/Ventes.h"
#include "ui/foundation/Registre.h"

#include <QPointer>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace zov {

// The request for a document, its kind's label given (the editor's and the
// lists' differ); the owner is left to the caller. The e-mail address is
// empty when its lookup fails.
TxDemandeImpression DemandeImpressionPiece(const TxPieceVente& piece, const QString& libelleType);

// One shared menu, made on first use.
class TxMenuImprimer {
public:
    TxMenuImprimer();
    ~TxMenuImprimer();
    TxMenuImprimer(const TxMenuImprimer&) = delete;
    TxMenuImprimer& operator=(const TxMenuImprimer&) = delete;

    void Ouvrir(qint64 id, QWidget* proprietaire, int x, int y, const std::function<void()>& imprimerListe);
    QMenu* Menu() const { return FMenu; }

private:
    QMenu* FMenu = nullptr;
    qint64 FId = 0;
    QPointer<QWidget> FProprietaire;
    std::function<void()> FListe;
};

// The shared menu (made when needed) opened at a screen point; « La liste »
// only with a way to print it.
void xOuvrirMenuImprimer(qint64 id, QWidget* proprietaire, int x, int y, const std::function<void()>& imprimerListe);
// The shared menu, or nullptr before its first use.
TxMenuImprimer* MenuImprimerPartage();
// True when the request reached the print hook.
bool xImprimerPiece(qint64 id, QWidget* proprietaire);

} // namespace zov
