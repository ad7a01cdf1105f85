#pragma once
// The page of a menu entry whose work the program does elsewhere: it says,
// in the garage's words, what the program does not do here and what to use
// instead, with a button to each of those screens. Never a key name: the
// entry stays in the menu that the garage knows, and leads somewhere.
#include "ui/foundation/Controles.h"

#include <QVector>

#include <utility>

namespace zov {

struct TxAilleurs {
    // What the program does not do from this entry, then what does it.
    QString Constat;
    QString Ailleurs;
    // The screens that do it: caption of the button, screen key.
    QVector<std::pair<QString, QString>> Ecrans;
};

class TxVueAilleurs : public TxVue {
    Q_OBJECT
public:
    TxVueAilleurs(QWidget* parent, TxAilleurs ailleurs);

    // Registers the page under the key (texts already translated).
    static void Inscrire(const QString& cle, const TxAilleurs& ailleurs);

    void Activer() override;
    void MajTheme() override;
    bool TailleFenetre(int& largeur, int& hauteur) override;

    const TxAilleurs& Ailleurs() const { return FPage; }
    const QVector<TZov_Bouton*>& Boutons() const { return FBoutons; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* e) override;

private:
    void Placer();

    TxAilleurs FPage;
    TZov_Etiquette* FTitre = nullptr;
    TZov_Etiquette* FConstat = nullptr;
    TZov_Etiquette* FTexteAilleurs = nullptr;
    QVector<TZov_Bouton*> FBoutons;
};

} // namespace zov
