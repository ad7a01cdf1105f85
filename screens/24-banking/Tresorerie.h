#pragma once
// The cash forecast: every open instalment of both sides as money in or
// out, by week, read-only; a row opens its document.
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueTresorerie : public TxVueConsultation {
    Q_OBJECT
public:
    explicit TxVueTresorerie(QWidget* parent = nullptr);

    // The forecast query, both halves; labels as SQL literals.
    static QString Sql();

protected:
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("CLE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void OuvrirSansFiche(int ligne) override;
};

} // namespace zov
