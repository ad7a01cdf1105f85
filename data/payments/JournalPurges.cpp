/*
 * Reads one row of PURGES at a time and words it for display. PurgeJusqua and DernierePurge each
 * add their own filter and order to the same SELECT, and Lire fills the record that NommerPurge
 * then puts into words. Nothing is written here.
 */
#include "data/payments/JournalPurges.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/TacheFond.h"
#include "core/Types.h"

#include <QDate>

namespace zov {

namespace {

// Lire takes the columns by position, so their order here must not change alone.
const QString SelectPurge = QStringLiteral(
    "SELECT FIRST 1 P.ID_PURGE, P.CREE_LE, P.DATE_LIMITE, COALESCE(U.NOM, U.CODE, ''), COALESCE(P.POSTE, '') FROM PURGES P "
    "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = P.ID_UTILISATEUR ");

TxPurgeFaite Lire(const QString& sql, const QVariantList& valeurs)
{
    TxPurgeFaite p;
    auto q = ConnexionCourante().Requete(sql);
    q->LierPositions(valeurs);
    // No row leaves the default record, whose Id 0 is how callers learn that there is no such
    // purge.
    if (!q->Ouvrir())
        return p;
    p.Id = q->Champ(0).Entier64();
    p.Le = q->Champ(1).Date();
    p.Jusquau = q->Champ(2).Date().SansHeure();
    p.Par = Rogner(q->Champ(3).Texte());
    p.Poste = Rogner(q->Champ(4).Texte());
    return p;
}

} // namespace

TxPurgeFaite PurgeJusqua(DateHeure au)
{
    // By ID, not by limit day: with purges up to 31/12/2023 then 31/12/2025, asking for 30/06/2024
    // gives the second.
    return Lire(SelectPurge + QStringLiteral("WHERE P.DATE_LIMITE >= ? ORDER BY P.ID_PURGE"), {au.VersDate()});
}

TxPurgeFaite DernierePurge(int32_t* nombre)
{
    if (nombre)
        *nombre = ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PURGES"), {}, 0);
    return Lire(SelectPurge + QStringLiteral("ORDER BY P.ID_PURGE DESC"), {});
}

QString NommerPurge(const TxPurgeFaite& p)
{
    const QDateTime le = p.Le.VersDateHeure();
    QString t = Format(Traduire(QStringLiteral("la purge du %s à %s, jusqu'au %s")),
                       {le.toString(QStringLiteral("dd/MM/yyyy")), le.toString(QStringLiteral("HH:mm")),
                        p.Jusquau.VersDate().toString(QStringLiteral("dd/MM/yyyy"))});
    if (!p.Par.isEmpty())
        t += Format(Traduire(QStringLiteral(", par %s")), {p.Par});
    if (!p.Poste.isEmpty())
        t += Format(Traduire(QStringLiteral(" sur %s")), {p.Poste});
    return t;
}

} // namespace zov
