/*
 * Carries two old tables over to the new dossier: ArticleCompta into ARTICLES_COMPTA, then
 * FournisseurArticle into ARTICLES_FOURNISSEURS. Both passes turn the old article code into a new
 * id through TrouverArticle, so the migrated articles, and for the prices the suppliers in
 * c.Clients, must be in the context beforehand. Accounts are merged in memory first, because
 * several old rows can feed one new row; supplier prices go from reader to insertion row by row. A
 * pass returns at once when its table is absent, and otherwise ends by warning of what it left out
 * and classing the table.
 */
#include "migration/ArticlesLiens.h"

#include "migration/Articles.h"
#include "migration/Fiches.h"

#include <algorithm>

namespace zov {

namespace {

// One new row in the making. An empty side means that no old row has given that account yet, and
// it is written empty if none does.
struct TxPaire {
    QString Vente;
    QString Achat;
};

} // namespace

void LesComptes(TxContexte& c, const TxTauxAncien& tauxAncien)
{
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    const QString table = QStringLiteral("ArticleCompta");
    if (!s.ATable(gestion, table))
        return;
    // One row per article and dossier code, in the order the old rows came.
    QHash<QString, TxPaire> paires;
    // QHash iterates in no defined order, so this list keeps the keys as they were first met.
    QStringList ordre;
    int32_t sansArticle = 0, doubles = 0;
    std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        // The article is looked up before the account is read, so an orphan row counts in
        // sansArticle even when its account is blank.
        const TxArticleRepris* article = TrouverArticle(c, l->S(QStringLiteral("CodeArticle")));
        if (!article) {
            ++sansArticle;
            continue;
        }
        // Skipping a blank account before the key is made means no row is written with both sides
        // empty.
        const QString compte = l->S(QStringLiteral("Compte"));
        if (compte.isEmpty())
            continue;
        // The old rate itself: old documents keep their rates.
        const QString code = c.CodeTva(tauxAncien(l->S(QStringLiteral("Tva"))));
        // Article 12 under code X gives "12|X". Two old VAT codes with the same rate give the same
        // key, and so share one pair.
        const QString cle = QString::number(article->Id) + u'|' + code;
        auto it = paires.find(cle);
        if (it == paires.end()) {
            it = paires.insert(cle, {});
            ordre << cle;
        }
        // Only "A", in either case, is a purchase account; any other category, blank included,
        // goes to the sales side.
        QString& cote = xMajuscules(l->S(QStringLiteral("TypeCategorie"))) == QLatin1String("A") ? it->Achat : it->Vente;
        // The first account stays. After 707100, a second 707100 passes silently, while 707200
        // adds one to doubles and is dropped.
        if (cote.isEmpty())
            cote = compte;
        else if (xMajuscules(cote) != xMajuscules(compte))
            ++doubles;
    }
    l->Fermer();

    {
        TxInsertion i(QStringLiteral("INSERT INTO ARTICLES_COMPTA (ID_ARTICLE, CODE_TVA, COMPTE_VENTE, COMPTE_ACHAT) VALUES (:p0, :p1, :p2, :p3)"),
                      {tpEntier, tpTexte, tpTexte, tpTexte});
        for (const QString& cle : ordre) {
            // The id holds digits only, so the first bar is the separator, even if the code had a
            // bar of its own.
            const qsizetype barre = cle.indexOf(u'|');
            const TxPaire& p = paires[cle];
            i.Entier(0, cle.left(barre).toInt());
            i.Chaine(1, cle.mid(barre + 1), 10);
            i.Chaine(2, p.Vente, 20);
            i.Chaine(3, p.Achat, 20);
            i.Suivante();
            c.Nb.Ajouter(QStringLiteral("comptes d'articles"));
        }
        i.Poser();
    }
    if (sansArticle > 0)
        c.Rapport.Avertir(xAccorder(sansArticle,
                                    QStringLiteral("%d compte d'article de l'ancien logiciel pour un article qui n'existe plus : non repris"),
                                    QStringLiteral("%d comptes d'article de l'ancien logiciel pour un article qui n'existe plus : non repris"),
                                    {QString::number(sansArticle)}));
    if (doubles > 0)
        c.Rapport.Avertir(xAccorder(doubles,
                                    QStringLiteral("%d compte d'article en double pour un même taux (ancien code de TVA 1 et 3 à 19,6 %%) : le "
                                                   "premier est gardé"),
                                    QStringLiteral("%d comptes d'article en double pour un même taux (ancien code de TVA 1 et 3 à 19,6 %%) : le "
                                                   "premier est gardé"),
                                    {QString::number(doubles)}));
    s.Classer(gestion, table, QStringLiteral("comptes de vente et d'achat des articles, par taux"), true);
}

void LesFournisseurs(TxContexte& c)
{
    TxSource& s = c.Source;
    const QString gestion = s.Gestion();
    const QString table = QStringLiteral("FournisseurArticle");
    if (!s.ATable(gestion, table))
        return;
    TxInsertion i(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, DATE_PRIX_ACHAT, DELAI_LIVRAISON, "
                                 "PRINCIPAL) VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6)"),
                  {tpEntier, tpEntier, tpTexte, tpMontant, tpDate, tpPetitEntier, tpBooleen});
    // New ids of the articles that already have their main supplier.
    QSet<int32_t> principaux;
    int32_t inconnus = 0;
    std::unique_ptr<TxLecteur> l = s.Lire(gestion, TxRequeteAccess(table), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString code = l->S(QStringLiteral("CodeArticle"));
        const TxArticleRepris* article = TrouverArticle(c, code);
        // Supplier keys carry the "F|" prefix and an upper-cased code. 0 marks a supplier that was
        // not found, so no real id may be 0.
        const int32_t fournisseur = c.Clients.value(QStringLiteral("F|") + xMajuscules(l->S(QStringLiteral("CodeFournisseur"))), 0);
        // A row with both article and supplier unknown counts once.
        if (!article || fournisseur == 0) {
            ++inconnus;
            continue;
        }
        bool principal = false;
        if (l->B(QStringLiteral("Principal"))) {
            // A further main supplier loses only the flag: its row is still written, with
            // PRINCIPAL false.
            if (principaux.contains(article->Id))
                c.Rapport.Avertir(xFormat(QStringLiteral("article %s : plusieurs fournisseurs principaux, le premier le reste"), {code}));
            else {
                principal = true;
                principaux.insert(article->Id);
            }
        }
        i.Entier(0, article->Id);
        i.Entier(1, fournisseur);
        i.Chaine(2, l->S(QStringLiteral("Reference")), 40);
        i.Montant(3, l->C(QStringLiteral("PrixAchat")));
        i.DateH(4, l->D(QStringLiteral("DatePa")));
        // Keeps the delay within a 16-bit column: -3 becomes 0 and 45000 becomes 32000.
        i.Entier(5, std::clamp(l->E(QStringLiteral("DelaiLivraison")), 0, 32000));
        i.Booleen(6, principal);
        i.Suivante();
        c.Nb.Ajouter(QStringLiteral("fournisseurs d'articles"));
    }
    l->Fermer();
    i.Poser();
    if (inconnus > 0)
        c.Rapport.Avertir(xFormat(QStringLiteral("%d prix d'achat par fournisseur pour un article ou un fournisseur inconnu : non repris"),
                                  {QString::number(inconnus)}));
    s.Classer(gestion, table, QStringLiteral("fournisseurs des articles et prix d'achat"), true);
}

} // namespace zov
