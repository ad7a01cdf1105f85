#include "screens/23-payments/ApercusReglements.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "data/payments/Relances.h"
#include "report/preview/ApercusEcrans.h"

namespace zov {

namespace {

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

// Each kind once: its template kind, how the screen's print fills its
// request, what a dossier without such a row lacks, its root.
struct TxApercuReglement {
    const char* Type;
    bool (*Preparer)(report::TxDemandeEdition&, report::TxSourceEditions&);
    const char* Absence;
    const char* Racine;
};

const TxApercuReglement Apercus[] = {
    {"RELANCE", PreparerRelance, "aucune relance ni échéance échue à relancer", "Relance"},
    {"RELEVE", PreparerReleve, "aucun client avec une échéance ouverte", "Releve"},
    {"REMISE", PreparerRemise, "aucune remise de chèques", "Remise"},
};

} // namespace

void InscrireApercusReglements()
{
    for (const TxApercuReglement& a : Apercus)
        report::TxApercusEcrans::Inscrire(QString::fromLatin1(a.Type), {a.Preparer, Traduire(QString::fromUtf8(a.Absence)),
                                                                        QString::fromLatin1(a.Racine)});
}

void RetirerApercusReglements()
{
    for (const TxApercuReglement& a : Apercus)
        report::TxApercusEcrans::Retirer(QString::fromLatin1(a.Type));
}

} // namespace zov
