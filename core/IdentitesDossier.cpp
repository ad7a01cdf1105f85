#include "core/IdentitesDossier.h"
#include "core/Connexion.h"
#include "core/Format.h"

namespace zov {

namespace {

constexpr int ParLot = 200;

// A name read in the system tables, quoted so that any name reads as itself.
QString Nom(const QString& nom) { return u'"' + QString(nom).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace

QStringList xCompteursImpossibles(TxConnexion& c)
{
    struct TxIdentite {
        QString Table, Colonne;
        qint64 Valeur = 0;
    };
    QVector<TxIdentite> identites;
    // A snapshot started before the counters are read: a row another
    // workstation commits after that took its id from a counter moved after
    // the value read, and must not be seen beside it.
    auto t = c.TransactionLecture(TxIsolationLecture::ilInstantane);
    {
        // GEN_ID(…, 0) reads a generator without moving it; its name comes
        // quoted into the text, which no parameter can carry.
        TxRequete q(c, *t,
                    QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABLE_, TRIM(RF.RDB$FIELD_NAME) AS COLONNE, "
                                   "TRIM(RF.RDB$GENERATOR_NAME) AS GENERATEUR FROM RDB$RELATION_FIELDS RF "
                                   "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                   "WHERE RF.RDB$GENERATOR_NAME IS NOT NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                                   "ORDER BY 1, 2"));
        QStringList generateurs;
        for (bool ok = q.Ouvrir(); ok; ok = q.Suivant()) {
            identites.push_back({q.Champ(0).Texte(), q.Champ(1).Texte()});
            generateurs << QStringLiteral("GEN_ID(%1, 0) AS V%2").arg(Nom(q.Champ(2).Texte())).arg(generateurs.size() % ParLot);
        }
        q.Fermer();
        // All of them in one statement, a few hundred at a time.
        for (qsizetype debut = 0; debut < generateurs.size(); debut += ParLot) {
            TxRequete v(c, *t,
                        QStringLiteral("SELECT ") + generateurs.mid(debut, ParLot).join(QStringLiteral(", "))
                            + QStringLiteral(" FROM RDB$DATABASE"));
            if (v.Ouvrir())
                for (int i = 0; i < v.NbChamps(); ++i)
                    identites[debut + i].Valeur = v.Champ(QStringLiteral("V%1").arg(i)).Entier64();
            v.Fermer();
        }
    }
    QStringList r;
    for (const TxIdentite& i : identites) {
        TxRequete q(c, *t, QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 > ? ORDER BY %1 DESC").arg(Nom(i.Colonne), Nom(i.Table)));
        q.Lier(0, i.Valeur);
        if (q.Ouvrir())
            r << Format(QStringLiteral("le compteur de %s.%s vaut %d quand la table a déjà l'identifiant %d"),
                        {i.Table, i.Colonne, i.Valeur, q.Champ(0).Entier64()})
                     .Texte();
        q.Fermer();
    }
    t->Valider();
    return r;
}

} // namespace zov
