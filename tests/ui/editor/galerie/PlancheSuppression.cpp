// Sheet of the deletion dialog of a document: an invoice of a periodic
// quote, with the choice over its origin and the period box, shown inside
// the sheet rather than as a window of its own.
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/editor/SuppressionPiece.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_suppression {

std::function<void()> PlancheSuppression(TxVue* vue, bool)
{
    TxPieceVente fac;
    fac.TypePiece = QStringLiteral("FACCLI");
    fac.Numero = QStringLiteral("FA000128");
    fac.Etat = QStringLiteral("VALIDE");
    fac.DatePiece = DateHeure::Depuis(2025, 3, 31);
    fac.TotalTtc = Monnaie::DepuisDouble(1234.56);
    fac.PeriodeDu = DateHeure::Depuis(2025, 3, 1);
    fac.PeriodeAu = DateHeure::Depuis(2025, 3, 31);
    fac.IdPieceOrigine = 1;
    TxFaitsSuppression faits;
    faits.Origines = {{1, QStringLiteral("DEVCLI"), QStringLiteral("DE000042"), QStringLiteral("TRANSFORME"), false, true}};
    faits.DevisPeriodique = QStringLiteral("DE000042");
    faits.Derniere = true;
    TxFenetreDialogue* d = CreerDialogueSuppression(fac, faits).release();
    d->setParent(vue, Qt::Widget);
    d->move(vue->Echelle(20), vue->Echelle(20));
    d->show();
    return {};
}

const bool Inscrite = InscrirePlanche(QStringLiteral("editeur-suppression"), QSize(800, 330), PlancheSuppression);

} // namespace galerie_planche_suppression

} // namespace zov::test
