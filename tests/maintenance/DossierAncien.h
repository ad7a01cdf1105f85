#pragma once
// Dossiers of an older program: a new database file built with the real
// list of db/ cut after one of its scripts (then its last, unguarded line,
// as every build ends), at the level that cut had, and filled by plain
// inserts of what its tables can hold.
#include "core/Versions.h"
#include "maintenance/MiseANiveau.h"
#include "platform/fb/Firebird.h"
#include "tests/support/Sql.h"

#include <QDir>
#include <QStringList>

#include <stdexcept>

namespace zov::test {

inline QString DossierScripts() { return QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/db"); }

// The steps of the real list up to (and with) the given script, then the last line.
inline QVector<TxEtapeMiseANiveau> EtapesJusqua(const QString& dernier)
{
    const QVector<TxEtapeMiseANiveau> toutes =
        LireListeEtapes(LireFichierUtf8(DossierScripts() + QStringLiteral("/mise-a-niveau.txt")));
    QVector<TxEtapeMiseANiveau> r;
    for (const TxEtapeMiseANiveau& e : toutes) {
        r << e;
        if (e.Fichier() == dernier)
            break;
    }
    if (r.size() == toutes.size())
        throw std::runtime_error("coupure introuvable dans la liste");
    r << toutes.back();
    return r;
}

inline int NombreEtapesGardees() 
{
    int n = 0;
    for (const TxEtapeMiseANiveau& e : LireListeEtapes(LireFichierUtf8(DossierScripts() + QStringLiteral("/mise-a-niveau.txt"))))
        if (!e.Rejouable())
            ++n;
    return n;
}

inline void Executer(fb::Attachement& att, const QString& sql, const QVariantList& valeurs = {})
{
    fb::Transaction t(att);
    fb::Instruction i(t, sql);
    i.LierPositions(valeurs);
    i.Executer();
    t.Valider();
}

inline bool TableExiste(fb::Attachement& att, const char* table)
{
    fb::Transaction t(att, true);
    fb::Instruction i(t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"));
    i.Lier(0, QString::fromLatin1(table));
    i.Executer();
    const bool r = i.Suivante() && i[0].Entier() > 0;
    i.Fermer();
    t.Valider();
    return r;
}

// The rows each filled table holds, as text, for a before/after comparison.
inline QStringList LignesRemplies(fb::Attachement& att)
{
    static const char* const Requetes[][2] = {
        {"SOCIETES", "SELECT ID_SOCIETE, CODE, RAISON_SOCIALE FROM SOCIETES ORDER BY 1"},
        {"TIERS", "SELECT ID_TIERS, CODE, TYPE_TIERS FROM TIERS ORDER BY 1"},
        {"TIERS_CLIENT", "SELECT ID_TIERS FROM TIERS_CLIENT ORDER BY 1"},
        {"ARTICLES", "SELECT ID_ARTICLE, CODE, LIBELLE FROM ARTICLES ORDER BY 1"},
        {"PIECES_VENTE", "SELECT ID_PIECE, TYPE_PIECE, NUMERO, ID_TIERS FROM PIECES_VENTE ORDER BY 1"},
        {"PIECES_VENTE_LIGNES", "SELECT ID_LIGNE, ID_PIECE, ID_ARTICLE, QUANTITE, PRIX_UNITAIRE_HT FROM PIECES_VENTE_LIGNES ORDER BY 1"},
        {"REGLEMENTS_CLIENTS", "SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT FROM REGLEMENTS_CLIENTS ORDER BY 1"},
    };
    QStringList r;
    for (const auto& q : Requetes) {
        if (!TableExiste(att, q[0]))
            continue;
        fb::Transaction t(att, true);
        fb::Instruction i(t, QString::fromLatin1(q[1]));
        i.Executer();
        while (i.Suivante()) {
            QStringList champs;
            for (int k = 0; k < i.NbChamps(); ++k)
                champs << i[k].Texte();
            r << QString::fromLatin1(q[0]) + u':' + champs.join(u'|');
        }
        i.Fermer();
        t.Valider();
    }
    return r;
}

// The list of the 1.3.2 release, that garages ran (kept beside these tests),
// each script under its name of today: the steps this release renumbered
// above the level of 1.3.2 kept their text and their guard.
inline QString ListeDe132() { return QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/tests/maintenance/donnees/mise-a-niveau-1.3.2.txt"); }
inline QVector<TxEtapeMiseANiveau> EtapesDe132()
{
    static const char* const Renumerotees[][2] = {{"db/668-module-empreintes.sql", "db/3501-module-empreintes.sql"},
                                                  {"db/3195-types-article.sql", "db/3502-types-article.sql"}};
    QVector<TxEtapeMiseANiveau> r = LireListeEtapes(LireFichierUtf8(ListeDe132()));
    for (TxEtapeMiseANiveau& e : r)
        for (const auto& n : Renumerotees)
            if (e.Script == QLatin1String(n[0]))
                e.Script = QString::fromLatin1(n[1]);
    return r;
}

// Builds a new file with these steps, at their level and this program
// version, and fills it; the number of guarded steps it has.
inline int ConstruireAvec(const QString& chemin, const QVector<TxEtapeMiseANiveau>& etapes, const QString& version,
                          int32_t niveau)
{
    fb::ParametresAttachement p;
    p.Base = chemin;
    p.Embarque = true;
    p.EcrituresForcees = 0;
    auto att = fb::Attachement::Creer(p);
    NommerOutil(*att);
    for (const TxEtapeMiseANiveau& e : etapes)
        ExecuterCommandesScript(*att, LireScript(DossierScripts(), e.Fichier()));
    Executer(*att, QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.NIVEAU', ?) MATCHING (CLE)"),
             {QString::number(niveau)});
    Executer(*att, QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('SCHEMA.VERSION', ?) MATCHING (CLE)"),
             {version});

    Executer(*att, QStringLiteral("INSERT INTO SOCIETES (ID_SOCIETE, CODE, RAISON_SOCIALE) VALUES (1, 'ANCIEN', 'Garage ancien')"));
    if (TableExiste(*att, "TIERS"))
        Executer(*att, QStringLiteral("INSERT INTO TIERS (ID_TIERS, CODE, TYPE_TIERS) VALUES (1, 'CLI0000001', 'CLIENT')"));
    if (TableExiste(*att, "TIERS_CLIENT"))
        Executer(*att, QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (1)"));
    if (TableExiste(*att, "ARTICLES"))
        Executer(*att, QStringLiteral("INSERT INTO ARTICLES (ID_ARTICLE, CODE, LIBELLE) VALUES (1, 'FILTRE', 'Filtre à huile')"));
    if (TableExiste(*att, "PIECES_VENTE")) {
        Executer(*att, QStringLiteral("INSERT INTO PIECES_VENTE (ID_PIECE, TYPE_PIECE, NUMERO, ID_TIERS) VALUES (1, 'FA', 'FA000001', 1)"));
        for (int l = 1; l <= 2; ++l)
            Executer(*att, QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_LIGNE, ID_PIECE, ID_ARTICLE, QUANTITE, PRIX_UNITAIRE_HT) "
                                          "VALUES (?, 1, 1, ?, 12.5)"),
                     {l, l});
    }
    if (TableExiste(*att, "REGLEMENTS_CLIENTS"))
        Executer(*att, QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS (ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                                      "VALUES (1, 'REG000001', 'ENCAISSEMENT', 1, DATE '2025-01-10', 37.5)"));
    // The rows above carry their ids, as no program of the garage wrote
    // them: each counter set past its table's, as a program's inserts leave it.
    Executer(*att, QStringLiteral("EXECUTE BLOCK AS DECLARE T VARCHAR(63); DECLARE C VARCHAR(63); DECLARE N BIGINT; BEGIN "
                                  "FOR SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                  "WHERE RF.RDB$GENERATOR_NAME IS NOT NULL INTO :T, :C DO BEGIN "
                                  "EXECUTE STATEMENT 'SELECT MAX(\"' || C || '\") FROM \"' || T || '\"' INTO :N; "
                                  "IF (N IS NOT NULL) THEN EXECUTE STATEMENT 'ALTER TABLE \"' || T || '\" ALTER COLUMN \"' || C || "
                                  "'\" RESTART WITH ' || N; END END"));
    int gardees = 0;
    for (const TxEtapeMiseANiveau& e : etapes)
        if (!e.Rejouable())
            ++gardees;
    att->Detacher();
    return gardees;
}

// Builds the cut file and fills it; the number of guarded steps it has.
inline int ConstruireAncien(const QString& chemin, const QString& dernier)
{
    const QVector<TxEtapeMiseANiveau> etapes = EtapesJusqua(dernier);
    return ConstruireAvec(chemin, etapes, QStringLiteral("1.3.1"), NiveauDesEtapes(etapes));
}

} // namespace zov::test
