/*
 * Carries the old fixed-price jobs into ARTICLES, each with a garage row, then their lines into
 * ARTICLES_COMPOSANTES. ReprendreForfaits runs LesForfaits first, which gives each job its new id
 * and registers it in the context under "F|" and its code; LesComposantes then looks up the job
 * and its component in that context. Parts ("P|") and labour ("M|") have to be registered before,
 * since a line whose component is not found is dropped with a warning.
 */
#include "migration/Forfaits.h"

#include "migration/Articles.h"
#include "migration/Cible.h"
#include "migration/Fiches.h"

namespace zov {

namespace {

const QStringList& Utilisees()
{
    static const QStringList l = NomsColonnes({"Code", "Nom", "CodeTva", "TotalHT", "Memo", "DateCreation", "DateModification", "Atelier", "Sommeil"});
    return l;
}

const QStringList& Ignorees()
{
    static const QStringList l = NomsColonnes({"TotalTVA", "TotalTTC", "Documents"});
    return l;
}

// The jobs and their garage rows, written before any component names them.
void LesForfaits(TxContexte& c, const QString& gestion, const QString& table)
{
    TxSource& s = c.Source;
    const QMap<QString, QString> constantes = s.ColonnesConstantes(gestion, table);
    const QHash<QString, double> taux = LireTauxAnciens(c);
    TxInsertion articles(QStringLiteral("INSERT INTO ARTICLES (ID_ARTICLE, CODE, LIBELLE, TYPE_ARTICLE, PRIX_BASE_HT, UNITE_VENTE, GESTION_STOCK, "
                                        "CODE_TVA, NOTE, ACTIF) VALUES (?, ?, ?, 'NOMENCLATURE', ?, 'U', FALSE, ?, ?, ?)"),
                         {tpEntier, tpTexte, tpTexte, tpMontant, tpTexte, tpMemo, tpBooleen});
    std::unique_ptr<TxInsertion> garage = InsertionGarage();
    QSet<QString> pris = CodesArticlesPris();
    QHash<QString, QString> premiers; // the first old code of each upper-cased one
    // The old jobs' codes, left alone by a new code so that each later job
    // keeps its own.
    QSet<QString> anciens;
    {
        std::unique_ptr<TxLecteur> a = s.Lire(gestion, TxRequeteAccess(table).Colonnes({QStringLiteral("Code")}));
        for (; !a->Fin(); a->Suivant())
            anciens.insert(xMajuscules(a->S(QStringLiteral("Code"))));
        a->Fermer();
    }
    std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString ancien = l->S(QStringLiteral("Code"));
        const QString cle = xMajuscules(ancien);
        // The prefix keeps jobs, parts and labour apart in one map, so a job and a part may share
        // an old code and both be found.
        const QString repere = QStringLiteral("F|") + cle;
        // An earlier job of the same code ignoring case: this one under the
        // next free code, found by its own spelling.
        const bool renomme = c.Articles.contains(repere);
        QString code = ancien;
        // Only the new code gets the suffix: job VID10 next to a part VID10 is given the code
        // VID10-F but stays registered under F|VID10, so its lines still find it.
        if (!renomme && (c.Articles.contains(QStringLiteral("P|") + cle) || c.Articles.contains(QStringLiteral("M|") + cle))) {
            c.Rapport.Avertir(QStringLiteral("forfait ") + ancien + QStringLiteral(" : une pièce ou une main-d'oeuvre porte déjà ce code, repris sous ") +
                              ancien + QStringLiteral("-F"));
            code = ancien + QStringLiteral("-F");
        }
        // Cut before the test on pris, because the cut can itself create a duplicate: two codes
        // that differ only after the fortieth character become one.
        code = xTronquer(code, 40);
        if (renomme || pris.contains(xMajuscules(code))) {
            // The old codes join a copy only. Put in pris itself, they would make each job look
            // taken by its own code and rename it.
            QSet<QString> evites = pris;
            evites.unite(anciens);
            code = xCodeLibre(evites, code, 40);
        }
        // Noted at once, so that the next job of this run sees the code as taken.
        pris.insert(xMajuscules(code));
        if (renomme) {
            c.Nb.Ajouter(QStringLiteral("codes d'articles renommes"));
            c.Rapport.Avertir(xFormat(QStringLiteral("forfait %s : même code que le forfait %s à la casse près ; repris sous le code %s, "
                                                     "ses documents le suivent"),
                                      {ancien, premiers.value(cle), code}));
        } else {
            premiers.insert(cle, ancien);
        }
        // The id is drawn in memory, so that the garage row and the register can use it without
        // reading the article back.
        const int32_t id = c.ProchainArticle++;
        QString libelle = l->S(QStringLiteral("Nom"));
        if (libelle.isEmpty())
            libelle = code;
        libelle = xTronquer(libelle, 120);
        const QString atelier = l->S(QStringLiteral("Atelier"));
        const int32_t idAtelier = atelier.isEmpty() ? 0 : c.Ateliers.value(xMajuscules(atelier), 0);
        const QString ancienCode = l->S(QStringLiteral("CodeTva"));
        // A tax code absent from the old rates counts as 20.0, and CodeTvaFiche then gives the
        // code to store for that rate.
        const double t = taux.contains(ancienCode) ? taux.value(ancienCode) : 20.0;

        articles.Entier(0, id);
        articles.Chaine(1, code, 40);
        articles.Chaine(2, libelle, 120);
        articles.Montant(3, l->C(QStringLiteral("TotalHT")));
        articles.Chaine(4, c.CodeTvaFiche(t), 10);
        articles.Memo(5, NoteReprise(l->S(QStringLiteral("Memo")), ColonnesRestantes(*l, Utilisees(), {}, constantes, Ignorees())));
        articles.Booleen(6, !l->B(QStringLiteral("Sommeil")));
        articles.Suivante();
        garage->Chaine(0, QStringLiteral("FORFAIT"), 10);
        garage->Entier(1, idAtelier, true);
        garage->Booleen(2, false);
        garage->Entier(3, id);
        garage->Suivante();

        const TxArticleRepris repris{id, QStringLiteral("NOMENCLATURE"), QStringLiteral("FORFAIT"), libelle};
        // The first job of a code is registered under its upper-cased form, a renamed one under
        // its exact spelling. With VIDANGE then Vidange, Articles keeps F|VIDANGE for the first
        // and ArticlesRenommes F|Vidange for the second. A spelling already in ArticlesRenommes
        // keeps its earlier entry.
        if (!renomme)
            c.Articles.insert(repere, repris);
        else if (!c.ArticlesRenommes.contains(QStringLiteral("F|") + ancien))
            c.ArticlesRenommes.insert(QStringLiteral("F|") + ancien, repris);
        c.Nb.Ajouter(QStringLiteral("forfaits repris"));
    }
    l->Fermer();
    articles.Poser();
    garage->Poser();
    s.Classer(gestion, table, QStringLiteral("forfaits (nomenclatures à prix fixe)"), true);
}

void LesComposantes(TxContexte& c, const QString& gestion)
{
    TxSource& s = c.Source;
    const QString table = QStringLiteral("Ligne Forfait");
    if (!s.ATable(gestion, table))
        return;
    TxInsertion composantes(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE, DESIGNATION, IMPRIMER) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {tpEntier, tpEntier, tpEntier, tpReel, tpTexte, tpBooleen});
    // Jobs whose codes differ only by case sort together: each counts its
    // own lines.
    QHash<int32_t, int32_t> ordres;
    std::unique_ptr<TxLecteur> l =
        s.Lire(gestion, TxRequeteAccess(table).Trier({QStringLiteral("CodeForfait"), QStringLiteral("NumeroLigne")}), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString forfait = l->S(QStringLiteral("CodeForfait"));
        const TxArticleRepris* job = c.Article(QStringLiteral("F|"), forfait);
        if (!job) {
            c.Rapport.Avertir(QStringLiteral("composante du forfait ") + forfait + QStringLiteral(" : forfait absent, non reprise"));
            continue;
        }
        const QString ancien = l->S(QStringLiteral("CodePieceMO"));
        // The type of the line is tried first, then part, then labour. With a code that exists as
        // both, a line typed M takes the labour, and a line without a type takes the part.
        const TxArticleRepris* composant = c.Article(xMajuscules(l->S(QStringLiteral("TypeLigne"))) + u'|', ancien);
        for (const char* prefixe : {"P|", "M|"})
            if (!composant)
                composant = c.Article(QLatin1String(prefixe), ancien);
        if (!composant) {
            c.Rapport.Avertir(xFormat(QStringLiteral("forfait %s : composante %s absente de la bibliothèque, non reprise"), {forfait, ancien}));
            continue;
        }
        double quantite = l->N(QStringLiteral("Quantite"));
        const double temps = l->N(QStringLiteral("TempsMO"));
        // For labour a TempsMO above zero replaces the quantity: 1 with a time of 1.5 is written
        // as 1.5. Without a time the quantity stands, and a quantity of 0 becomes 1 so that the
        // component still counts once.
        if (composant->Nature == QLatin1String("MO") && temps > 0)
            quantite = temps;
        if (quantite == 0)
            quantite = 1;
        composantes.Entier(0, job->Id);
        composantes.Entier(1, composant->Id);
        // Numbered from 1 in the sorted order, and only for lines that are written: old numbers
        // 10, 20 and 30 with the second one dropped give 1 and 2.
        composantes.Entier(2, ++ordres[job->Id]);
        composantes.Reel(3, Arrondi4(quantite));
        composantes.Chaine(4, l->S(QStringLiteral("Nom")), 120);
        composantes.Booleen(5, l->B(QStringLiteral("LigneImprimable")));
        composantes.Suivante();
        c.Nb.Ajouter(QStringLiteral("composantes de forfaits"));
    }
    l->Fermer();
    composantes.Poser();
    s.Classer(gestion, table, QStringLiteral("composantes des forfaits"), true);
}

} // namespace

void ReprendreForfaits(TxContexte& c)
{
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    const QString table = QStringLiteral("Forfait");
    if (!s.ATable(gestion, table) || s.Lignes(gestion, table) == 0)
        return;
    c.Rapport.Etape(QStringLiteral("Forfaits"));
    // Ids go on from the counter when it is already set. Otherwise they start after the highest
    // one in ARTICLES, or at 1 when the table is empty. This must be settled before LesForfaits
    // draws the first id.
    if (c.ProchainArticle <= 0)
        c.ProchainArticle = int32_t(xScalaireEntier(QStringLiteral("SELECT COALESCE(MAX(ID_ARTICLE), 0) + 1 FROM ARTICLES")));
    LesForfaits(c, gestion, table);
    LesComposantes(c, gestion);
    c.Rapport.Dire(QStringLiteral("  Forfaits : %s repris, %s composantes"),
                   {xFormaterEntier(c.Nb.Valeur(QStringLiteral("forfaits repris"))),
                    xFormaterEntier(c.Nb.Valeur(QStringLiteral("composantes de forfaits")))});
}

} // namespace zov
