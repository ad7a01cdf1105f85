#pragma once
// A mode another screen folder plugs into the document editor without the
// editor knowing it (the vehicle-trade sale does so): hooks at display,
// layout, reference proposals and typing, save, deposit numbering and
// printing. One class at most is in force, set by the unit that brings it.
#include "core/Types.h"
#include "data/documents/Ventes.h"

#include <QString>
#include <QVector>

#include <functional>

class QWidget;

namespace zov {

class TxVueFicheDevis;
struct TxDemandeImpression;

class TxExtensionDocument {
public:
    // The editor and its general page; neither is owned.
    TxExtensionDocument(TxVueFicheDevis* fiche, QWidget* page) : FFiche(fiche), FPage(page) {}
    virtual ~TxExtensionDocument() = default;
    TxExtensionDocument(const TxExtensionDocument&) = delete;
    TxExtensionDocument& operator=(const TxExtensionDocument&) = delete;

    // Brings its controls up to the document (PieceCourante).
    virtual void Montrer() {}
    // Places its controls from (x, y) on the third row, 96-dpi units; the
    // width used, the vehicle band starting that much further right.
    virtual int Disposer(int x, int y)
    {
        (void)x;
        (void)y;
        return 0;
    }
    // True: the vehicle band is hidden (and, on a mode change, the document
    // loses its vehicles and work).
    virtual bool CacheVehicules() { return false; }
    // Proposals for a reference being typed, before the articles'.
    virtual QVector<TxCodeLibelle> Proposer(const QString& texte)
    {
        (void)texte;
        return {};
    }
    // True when the typed reference is the module's: the line then replaces
    // the sheet's once the cell's edit is over.
    virtual bool LigneDeReference(const QString& texte, TxLigneVente& ligne)
    {
        (void)texte;
        ligne.Vider();
        return false;
    }
    virtual void ApresEnregistrement() {}
    // False: the deposit invoice stays a draft.
    virtual bool AvantNumeroAcompte() { return true; }
    virtual void AvantImpression(TxDemandeImpression& demande) { (void)demande; }

protected:
    TxVueFicheDevis* FFiche;
    QWidget* FPage;
};

// The extension class in force: builds one instance per editor; empty for
// none.
using TxClasseExtension = std::function<TxExtensionDocument*(TxVueFicheDevis* fiche, QWidget* page)>;
inline TxClasseExtension ClasseExtensionDocument;

} // namespace zov
