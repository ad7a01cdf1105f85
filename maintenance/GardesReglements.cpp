#include "maintenance/GardesReglements.h"

#include "core/Connexion.h"
#include "core/Types.h"
#include "maintenance/MiseANiveau.h"

#include <QHash>
#include <QRegularExpression>

namespace zov {

namespace {

// The tables of the payment records: the payments and their allocations,
// the payment chain's head, the closures with their head and tokens, the
// yearly archives.
bool TableDesReglements(const QString& table)
{
    for (const char* prefixe : {"REGLEMENTS_CLIENTS", "CLOTURES_REGLEMENTS", "ARCHIVES_REGLEMENTS"})
        if (table.startsWith(QLatin1String(prefixe)))
            return true;
    return false;
}

} // namespace

QStringList DeclencheursDuScript(const QString& texte)
{
    // A trigger named in a comment, or built in a string by an EXECUTE
    // STATEMENT, is none of the script's own.
    static const QRegularExpression commentaire(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression declencheur(
        QStringLiteral("\\bCREATE\\s+(?:OR\\s+ALTER\\s+)?TRIGGER\\s+([A-Z][A-Z0-9_$]*)\\s+FOR\\s+([A-Z][A-Z0-9_$]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString t = texte;
    t.replace(commentaire, QStringLiteral(" "));
    QStringList r;
    for (auto it = declencheur.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r << m.captured(1).toUpper() + u'|' + m.captured(2).toUpper();
    }
    return r;
}

QVector<TxGardeLivre> GardesReglementsLivres()
{
    const QString dossier = TxMiseANiveau::RepertoireScripts();
    QVector<TxGardeLivre> r;
    QHash<QString, qsizetype> rang;
    for (const TxEtapeMiseANiveau& e : TxMiseANiveau::LireEtapes()) {
        for (const QString& d : DeclencheursDuScript(LireScript(dossier, e.Fichier()))) {
            const QString nom = d.section(u'|', 0, 0);
            const QString table = d.section(u'|', 1, 1);
            if (!TableDesReglements(table))
                continue;
            const TxGardeLivre g{nom, table, Rogner(e.Libelle)};
            const auto it = rang.constFind(nom);
            if (it == rang.cend()) {
                rang.insert(nom, r.size());
                r << g;
            } else {
                r[*it] = g;
            }
        }
    }
    return r;
}

TxVerificationGardes VerifierGardesReglements()
{
    TxVerificationGardes v;
    if (!TxMiseANiveau::ScriptsPresents()) {
        v.ListeAbsente = true;
        return v;
    }
    const QVector<TxGardeLivre> gardes = GardesReglementsLivres();
    QHash<QString, QPair<QString, bool>> presents; // name: table, active
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), "
                                                    "COALESCE(RDB$TRIGGER_INACTIVE, 0) FROM RDB$TRIGGERS "
                                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            presents.insert(q->Champ(0).Texte(), {q->Champ(1).Texte(), q->Champ(2).Entier() == 0});
    }
    for (const TxGardeLivre& g : gardes) {
        ++v.Nb;
        const auto it = presents.constFind(g.Nom);
        // On another table, it guards nothing of its own.
        if (it == presents.cend() || it->first != g.Table)
            v.Defauts << TxGardeEnDefaut{g, true};
        else if (!it->second)
            v.Defauts << TxGardeEnDefaut{g, false};
    }
    return v;
}

} // namespace zov
