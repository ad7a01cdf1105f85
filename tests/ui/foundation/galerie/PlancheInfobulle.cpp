// The sheet of the themed hint: a short one under a button, a long one that
// wraps on words and keeps its "&", each pictured where it shows.
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Infobulle.h"

#include <QCoreApplication>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_infobulle {

// The hint's picture in the view, where the window stands; the window goes.
void Photographier(TxVue* vue, const QString& texte, const QPoint& point)
{
    TxInfobulle* i = TxInfobulle::Instance();
    i->Montrer(texte, vue->mapToGlobal(point));
    QCoreApplication::processEvents();
    CopierFenetre(vue, i);
    i->Cacher();
}

std::function<void()> PlancheInfobulle(TxVue* vue)
{
    auto* imprimer = new TZov_Bouton(vue);
    imprimer->SetLibelle(QStringLiteral("Imprimer"));
    imprimer->SetGlyphe(0xE749);
    imprimer->SetGenre(TxGenreBouton::gbSecondaire);
    imprimer->setGeometry(vue->Echelle(24), vue->Echelle(24), vue->Echelle(140), vue->Echelle(34));
    auto* executer = new TZov_Bouton(vue);
    executer->SetLibelle(QStringLiteral("Exécuter  (F9)"));
    executer->SetGlyphe(0xE72C);
    executer->SetGenre(TxGenreBouton::gbPrimaire);
    executer->setGeometry(vue->Echelle(24), vue->Echelle(150), vue->Echelle(160), vue->Echelle(34));
    return [vue] {
        Photographier(vue, QStringLiteral("Imprime la liste filtrée"), QPoint(vue->Echelle(80), vue->Echelle(44)));
        Photographier(vue,
                      QStringLiteral("Pièces & main-d'œuvre : le total de la ligne reprend la quantité, le prix unitaire "
                                     "et la remise, puis la TVA de l'article. Une ligne de commentaire ne compte pas."),
                      QPoint(vue->Echelle(90), vue->Echelle(170)));
    };
}

const bool InscriteInfobulle = InscrirePlanche(QStringLiteral("infobulle"), QSize(620, 360),
                                               [](TxVue* v, bool) { return PlancheInfobulle(v); });

} // namespace galerie_planche_infobulle

} // namespace zov::test
