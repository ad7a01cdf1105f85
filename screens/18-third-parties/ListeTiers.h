#pragma once
// The list of one kind of third party over its view V_...: code, name,
// town, phone, e-mail and the active flag; active rows by default, the
// common views "Actifs" and "Inactifs".
#include "ui/lists/Fichier.h"

namespace zov {

class TxVueListeTiers : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueListeTiers(QWidget* parent = nullptr);
    void Activer() override;

protected:
    virtual QString Vue() = 0;
    virtual QString ColonnesEnPlus() { return {}; }
    virtual void AjouterColonnesEnPlus() {}
    QString SqlListe() override;
    QString ChampCle() override { return QStringLiteral("ID_TIERS"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    // The id of a list key; 0 when it is none.
    static int32_t IdDeCle(const QString& cle);
};

} // namespace zov
