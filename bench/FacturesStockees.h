#pragma once
// Invoices of stock articles for the save measures: a customer, a main depot
// and stock articles written once, then each invoice's lines as the editor
// starts them for that customer.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/documents/NouvellePiece.h"

namespace zov::mesure {

struct TxDossierFactures {
    QVector<int32_t> Articles;
    int32_t Client = 0;
};

// The customer MESURE, a main depot when none, `nbArticles` articles ART0…
// kept in stock, and a negative stock allowed (no entry before the sales).
inline TxDossierFactures PreparerFactures(int nbArticles)
{
    TxDossierFactures d;
    auto& c = Connexion();
    c.DansTransaction([&] {
        auto t = c.Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        t->Executer();
        d.Client = t->Champ(0).Entier();
        if (c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE PRINCIPAL"), {}, 0) == 0)
            c.Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('MES', 'Mesure', TRUE)"));
        auto a = c.Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK) "
                                          "VALUES (?, ?, 'UNITE', TRUE) RETURNING ID_ARTICLE"));
        for (int i = 0; i < nbArticles; ++i) {
            a->LierPositions({QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i)});
            a->Executer();
            d.Articles << a->Champ(0).Entier();
        }
    });
    TxPreferences::Ecrire(QStringLiteral("STOCK.NEGATIF_PHYSIQUE"), QStringLiteral("AUTORISE"));
    return d;
}

// `nbLignes` lines of one article each, turning over the articles from `tour`.
inline TxPieceVente FactureStockee(const TxDossierFactures& d, int nbLignes, int tour)
{
    TxPieceVente p = TxPiecesVente::NouvellePourClient(d.Client, QStringLiteral("FACCLI"));
    const int n = int(d.Articles.size());
    for (int i = 0; i < nbLignes; ++i) {
        const int k = (tour * nbLignes + i) % n;
        TxLigneVente l;
        l.IdArticle = d.Articles[k];
        l.Reference = QStringLiteral("ART%1").arg(k);
        l.Libelle = QStringLiteral("Article %1").arg(k);
        l.Quantite = 1;
        l.PrixUnitaireHt = Monnaie::DepuisDouble(12.5);
        p.Lignes << l;
    }
    return p;
}

} // namespace zov::mesure
