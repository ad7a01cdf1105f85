#pragma once
// The window that hosts a record form outside the tabs: a separate window
// of the record kind.
#include "ui/forms/Fiche.h"
#include "ui/shell/Fenetre.h"

namespace zov {

class TxFenetreFiche : public TxFenetreEcran {
    Q_OBJECT
public:
    static TxFenetreFiche* CreerPour(TxVueFiche* vue, const QString& cle);
    static TxFenetreFiche* Trouver(const QString& cle);
    static TxFenetreFiche* De(const QObject* vue);
    static bool ToutFermer();
    static QVector<TxFenetreFiche*> Toutes();
    TxVueFiche* Fiche() const;
    // Caption from the form; once the record has a key, view key + "#" + key.
    void MajTitre();
    // The client size from the form's natural size and content; the first
    // time also centred on the main window and, for an elastic form, the
    // geometry kept. Later, once the form's record is loaded, a fixed
    // window only grows to what its pages now hold.
    void Ajuster(bool premiere);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TxFenetreFiche(TxVueFiche* vue, const QString& cle);
};

} // namespace zov
