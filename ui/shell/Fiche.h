#pragma once
// What the main window needs of a record form and of the window that hosts
// one. The record forms themselves come with their own unit; until then a
// record window is a plain separate window of the record kind.
#include "ui/shell/Fenetre.h"

namespace zov {

class TxVueFiche : public TxVue {
    Q_OBJECT
public:
    using TxVue::TxVue;
    // Loads the record of the key; empty for a new record.
    virtual void Ouvrir(const QString& cleEnreg) { (void)cleEnreg; }
    virtual void OublierModifications() {}
    // The record locks of the dossier changed.
    virtual void VerrouChange() {}
    // Another screen or workstation saved data (key of the saving screen, or empty).
    virtual void DonneesChangeesAilleurs(const QString& cle) { (void)cle; }
    virtual void TableChangeeAilleurs(const QString& table) { (void)table; }
    // Raised whenever the title changes.
    TxSurNotification OnTitreChange;
};

class TxFenetreFiche : public TxFenetreEcran {
    Q_OBJECT
public:
    static TxFenetreFiche* CreerPour(TxVueFiche* vue, const QString& cle);
    static TxFenetreFiche* Trouver(const QString& cle);
    static TxFenetreFiche* De(const QObject* vue);
    static bool ToutFermer();
    static QVector<TxFenetreFiche*> Toutes();
    TxVueFiche* Fiche() const;

private:
    TxFenetreFiche(TxVueFiche* vue, const QString& cle);
};

} // namespace zov
