#pragma once
// The list layouts published for everybody, over every list screen: which
// one a screen imposes on those without the common-layouts right, and their
// deletion. Layouts are published from the lists themselves; none is
// created here.
#include "data/lists/Dispositions.h"
#include "ui/foundation/Controles.h"

#include <QVector>

#include <functional>

namespace zov {

class TZov_Tableau;

// The path of a list screen in the navigation tree ("Tiers  /  Clients");
// empty, or absent, for a key the tree does not know. The shell fills it.
inline std::function<QString(const QString& cle)> SurCheminEcran;

class TxVueDispositionsCommunes : public TxVue {
    Q_OBJECT
public:
    explicit TxVueDispositionsCommunes(QWidget* parent = nullptr);

    void Activer() override;
    void Rafraichir() override { Lire(); }

    TZov_Etiquette* Intro() const { return FEtiIntro; }
    TZov_Tableau* Tableau() const { return FTab; }
    TZov_Bouton* BtSupprimer() const { return FBtSupprimer; }
    TZov_Bouton* BtActualiser() const { return FBtActualiser; }
    const QVector<TxEntreeDisposition>& Entrees() const { return FEntrees; }
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message);
    void Supprimer();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Lire();
    void Placer();

    TZov_Etiquette* FEtiIntro = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtSupprimer = nullptr;
    TZov_Bouton* FBtActualiser = nullptr;
    QVector<TxEntreeDisposition> FEntrees;
};

} // namespace zov
