#pragma once
// The currencies' list ("PARAM.DEVISES"): each currency with today's rate,
// the one dated on or before today, and its parity line; a currency that no
// rate applies to today is greyed. Its form is still to come.
#include "data/reference/FormatMonnaie.h"
#include "ui/lists/Fichier.h"

#include <QVector>

namespace zov {

class TxVueDevises : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueDevises(QWidget* parent = nullptr);

protected:
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("CODE"); }
    QString CleFiche() override { return QStringLiteral("PARAM.DEVISES.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool SupprimerCle(const QString& cle) override;
};

// The rate dialog of a currency: a date and what one euro is worth. `edite`
// is the index of the rate being edited in `cours` (it keeps its own date),
// -1 for a new one. A date another rate carries is refused under the date,
// a rate of 0 or less or above 9,999,999.999999 under the value; the dialog
// stays until the entry passes or is cancelled. True with `saisi` filled.
bool xSaisirCoursDevise(const QString& code, const QVector<TxCoursDevise>& cours, int edite, TxCoursDevise& saisi);

void InstallerDevises();

} // namespace zov
