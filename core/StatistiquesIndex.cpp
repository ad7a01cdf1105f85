#include "core/StatistiquesIndex.h"
#include "core/TacheFond.h"

#include "platform/rtl/JournalErreurs.h"

#include <QStringList>

#include <utility>

namespace zov {

namespace {

qint64 Pages(TxConnexion& c) { return c.ScalaireInt64(QStringLiteral("SELECT MON$PAGES FROM MON$DATABASE"), {}, 0); }

// The size the statistics were made at, in the caller's transaction.
void NoterTaille(TxConnexion& c)
{
    // Upkeep, not a change of the user's: no line of the journal (a lot
    // of the caller's transaction is given back as it was).
    c.Executer(QStringLiteral("EXECUTE BLOCK (C VARCHAR(60) = ?, V VARCHAR(1000) = ?) AS "
                              "DECLARE AVANT VARCHAR(255); DECLARE R INTEGER; BEGIN "
                              "AVANT = RDB$GET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT'); "
                              "R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'STATISTIQUES'); "
                              "UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (:C, :V) MATCHING (CLE); "
                              "R = RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', AVANT); END"),
               {QString::fromLatin1(CleStatistiquesIndex), QString::number(Pages(c))});
}

// Main thread only: the running background recompute, and whether another
// follows it, on which dossier.
int32_t gJetonFond = 0;
bool gASuivre = false;
QString gCheminSuivant;

void LancerEnFond(bool toujours)
{
    gJetonFond = TxTacheFond::Lancer(
        [toujours] {
            if (toujours)
                RecalculerStatistiquesIndex(ConnexionCourante());
            else
                RafraichirStatistiquesIndex(ConnexionCourante());
        },
        [](const QString& erreur) {
            gJetonFond = 0;
            if (!erreur.isEmpty())
                JournaliserErreur(QStringLiteral("Statistiques des index"), erreur);
            if (std::exchange(gASuivre, false) && !TxTacheFond::FinDemandee() && Connexion().EstOuverte()
                && Connexion().Params().Chemin == gCheminSuivant)
                LancerEnFond(true);
        });
}

} // namespace

int32_t RecalculerStatistiquesIndex(TxConnexion& c)
{
    QStringList noms;
    {
        auto q = c.Requete(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) AS NOM FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                          "ORDER BY 1"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            noms << q->Champ(0).Texte();
    }
    c.DansTransaction([&] {
        for (const QString& n : noms) {
            // The program ends: what is done stays, the rest waits for the
            // next opening (the key below is not written).
            if (TxTacheFond::FinDemandee())
                return;
            // The name as the catalogue holds it, quoted: nothing else enters the statement.
            QString cite = n;
            cite.replace(u'"', QStringLiteral("\"\""));
            c.Executer(QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(cite));
        }
        NoterTaille(c);
    });
    return int32_t(noms.size());
}

void NoterStatistiquesIndex(TxConnexion& c)
{
    c.DansTransaction([&] { NoterTaille(c); });
}

bool StatistiquesIndexAnciennes(TxConnexion& c)
{
    bool ok = false;
    const qint64 alors =
        c.ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = ?"), {QString::fromLatin1(CleStatistiquesIndex)}, {})
            .trimmed()
            .toLongLong(&ok);
    if (!ok || alors <= 0)
        return true;
    const qint64 maintenant = Pages(c);
    return maintenant >= alors + alors / 4 && maintenant >= alors + 128;
}

bool RafraichirStatistiquesIndex(TxConnexion& c)
{
    if (!StatistiquesIndexAnciennes(c))
        return false;
    RecalculerStatistiquesIndex(c);
    return true;
}

void RecalculerStatistiquesIndexEnFond(TxQuandStatistiques quand)
{
    if (StatistiquesIndexEnFond()) {
        if (quand == TxQuandStatistiques::Toujours) {
            gASuivre = true;
            gCheminSuivant = Connexion().Params().Chemin;
        }
        return;
    }
    LancerEnFond(quand == TxQuandStatistiques::Toujours);
}

bool StatistiquesIndexEnFond() { return gJetonFond > 0 && TxTacheFond::Vivante(gJetonFond); }

} // namespace zov
