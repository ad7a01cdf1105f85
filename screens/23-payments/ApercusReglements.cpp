#include "screens/23-payments/ApercusReglements.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "data/payments/Relances.h"
#include "report/preview/ApercusEcrans.h"

namespace zov {

namespace {

const char* const Types[] = {"RELANCE", "RELEVE", "REMISE"};

// The last letter a run prepared; before any run, the first one the next
// run would prepare, computed without writing.
bool PreparerRelance(report::TxDemandeEdition& demande, report::TxSourceEditions& source)
{
    if (const qint64 id = TxRelances::Derniere(); id > 0) {
        demande.Document = QString::number(id);
        return true;
    }
    const TxRelance r = TxRelances::Prochaine({});
    if (r.Niveau == 0)
        return false;
    source.DeclarerRelanceDe(r);
    return true;
}

// The customer of the latest document still open.
bool PreparerReleve(report::TxDemandeEdition& demande, report::TxSourceEditions&)
{
    const int32_t id = Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 E.ID_TIERS FROM PIECES_VENTE_ECHEANCES E JOIN PIECES_VENTE P ON P.ID_PIECE = "
                       "E.ID_PIECE WHERE E.MONTANT <> E.REGLE ORDER BY P.DATE_PIECE DESC, E.ID_ECHEANCE DESC"),
        {}, 0);
    if (id <= 0)
        return false;
    demande.Document = QString::number(id);
    return true;
}

// The latest deposit that still holds cheques.
bool PreparerRemise(report::TxDemandeEdition& demande, report::TxSourceEditions&)
{
    const qint64 id = Connexion().ScalaireInt64(
        QStringLiteral("SELECT FIRST 1 ID_REMISE FROM REMISES_BANQUE WHERE NB > 0 ORDER BY DATE_REMISE DESC, ID_REMISE DESC"),
        {}, 0);
    if (id <= 0)
        return false;
    demande.Document = QString::number(id);
    return true;
}

} // namespace

void InscrireApercusReglements()
{
    report::TxApercusEcrans::Inscrire(
        QStringLiteral("RELANCE"), {PreparerRelance, Traduire("aucune relance ni échéance échue à relancer"),
                                    QStringLiteral("Relance")});
    report::TxApercusEcrans::Inscrire(
        QStringLiteral("RELEVE"), {PreparerReleve, Traduire("aucun client avec une échéance ouverte"), QStringLiteral("Releve")});
    report::TxApercusEcrans::Inscrire(QStringLiteral("REMISE"),
                                      {PreparerRemise, Traduire("aucune remise de chèques"), QStringLiteral("Remise")});
}

void RetirerApercusReglements()
{
    for (const char* t : Types)
        report::TxApercusEcrans::Retirer(QString::fromLatin1(t));
}

} // namespace zov
