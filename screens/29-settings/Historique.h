#pragma once
// The change history of one record: every row the audit triggers wrote for
// it and for its child rows (addresses, contacts), newest first, with the
// whole detail of the chosen event under the list. Shown by the main
// window's history hook in a separate window keyed by CleFenetre; it only
// reads the journal.
//
// Qt forms: the list is a read-only QTableView whose cells are read on
// demand from the events read; the detail a read-only QPlainTextEdit.
#include "core/Journal.h"
#include "ui/foundation/Controles.h"

#include <QVector>

#include <cstdint>

class QPlainTextEdit;
class QTableView;

namespace zov {

class TxModeleHistorique;

class TxVueHistorique : public TxVue {
    Q_OBJECT
public:
    // "HISTORIQUE#" + the table upper-cased + "#" + the id.
    static QString CleFenetre(const QString& table, int64_t id);
    static TxVueHistorique* CreerPour(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle);

    void Activer() override;
    void Rafraichir() override;
    QString TitreOnglet() override;

    const QString& Table() const { return FTable; }
    int64_t Id() const { return FId; }
    QTableView* Tableau() const { return FTab; }
    QPlainTextEdit* Detail() const { return FDetail; }
    TZov_Etiquette* Explication() const { return FEti; }
    const QVector<TxEvenementJournal>& Evenements() const { return FEvts; }
    // Shows these events as if read (the first one chosen).
    void Montrer(const QVector<TxEvenementJournal>& evenements);
    QString LireCellule(int ligne, int colonne) const;
    void LigneChangee(int ligne);
    // What the list says when it has no row.
    QString MessageVide() const;
    // The list's own heights, in pixels.
    int HEnTete() const;
    int HLigne() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    TxVueHistorique(QWidget* proprietaire, const QString& table, int64_t id, const QString& libelle);
    void LireEvenements();
    void Placer();

    QString FTable;
    int64_t FId = 0;
    QString FLibelle;
    TZov_Etiquette* FEti = nullptr;
    QTableView* FTab = nullptr;
    QPlainTextEdit* FDetail = nullptr;
    TxModeleHistorique* FModele = nullptr;
    QVector<TxEvenementJournal> FEvts;
};

} // namespace zov
