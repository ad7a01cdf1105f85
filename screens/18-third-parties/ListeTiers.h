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
    // The light statement of the keys, when the kind gives its own: its
    // TYPE_TIERS, and the join and columns of its own table (alias F).
    virtual QString TypeTiers() { return {}; }
    virtual QString JointureCles() { return {}; }
    virtual QStringList ColonnesClesEnPlus() { return {}; }
    QString SqlListe() override;
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    QString ChampCle() override { return QStringLiteral("ID_TIERS"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    // The id of a list key; 0 when it is none.
    static int32_t IdDeCle(const QString& cle);
};

} // namespace zov
