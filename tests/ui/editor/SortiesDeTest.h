#pragma once
// What the saves tried under a lost or a late answer work on, made the same
// way by each of their tests: the garage's bank and its direct debits, a
// kit made before it is sold, a counted inventory, a received invoice.
#include "core/Connexion.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Inventaires.h"
#include "data/reference/ListesChoix.h"
#include "screens/24-banking/data/FacturesRecues.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"
#include "ui/forms/Choix.h"
#include "ui/lists/Fichier.h"

#include <cstdint>

namespace zov::test {

// The garage's bank « BQ »; its id.
inline int32_t BanqueDuGarage()
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC) VALUES ('BQ', 'Banque du garage', "
            "'FR7630001007941234567890185', 'BNPAFRPP') RETURNING ID_BANQUE"));
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

// A bank that collects (its creditor identifier), the company that does,
// the direct debit and transfer modes, and the file question answered
// « Annuler ».
inline void PreparerSepa(int32_t banque)
{
    Ecrire(QStringLiteral("UPDATE BANQUES SET ICS = 'FR72ZZZ123456' WHERE ID_BANQUE = ?"), {banque});
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('G', 'Garage Rivière') MATCHING (CODE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('PRLV', "
                          "'Prélèvement', 0, '59') MATCHING (CODE)"));
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('VIR', "
                          "'Virement', 0, '58') MATCHING (CODE)"));
    TxReferences::Vider();
    SurDemanderFichierExport = [](QWidget*, const QString&, const QString&, const QString&, QString&, int&) { return false; };
}

// « KIT », made before it is sold, of two `composant`; the article the
// next choice gives.
inline int32_t KitAFabriquer(int32_t composant)
{
    TxArticle n = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
    n.Code = QStringLiteral("KIT");
    n.Libelle = QStringLiteral("Kit de vidange");
    n.GestionStock = true;
    n.CodeTva = QStringLiteral("N20");
    const int32_t kit = TxArticles::Enregistrer(n);
    Ecrire(QStringLiteral("UPDATE ARTICLES SET FABRICATION_PREALABLE = TRUE WHERE ID_ARTICLE = ?"), {kit});
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 1, 2)"),
           {kit, composant});
    SurChoisirArticle = [kit](int32_t& id, const QString&, const QString&, const QString&) {
        id = kit;
        return true;
    };
    return kit;
}

// An inventory of the depot in counting, the article counted 17; its id.
inline int64_t InventaireCompte(int32_t depot, int32_t article)
{
    TxInventaire i = TxInventaires::Nouveau();
    i.IdDepot = depot;
    const int64_t id = TxInventaires::Enregistrer(i);
    TxInventaires::AjouterArticle(id, article);
    TxInventaires::PasserEnComptage(id);
    for (const TxLigneInventaire& l : TxInventaires::Lire(id).Lignes)
        TxInventaires::Compter(l.Id, 17);
    return id;
}

// « F-2026-118 » of today, 50 + 10 of VAT at 20 %, saved.
inline TxFactureRecue FactureRecueEnregistree(int32_t fournisseur)
{
    TxFactureRecue f = TxFacturesRecues::Nouvelle(fournisseur);
    f.Reference = QStringLiteral("F-2026-118");
    f.DateDocument = DateHeure::Aujourdhui();
    f.TotalHt = M("50");
    f.TotalTva = M("10");
    f.TotalTtc = M("60");
    TxTvaRecue tva;
    tva.Taux = 20;
    tva.Base = M("50");
    tva.Montant = M("10");
    f.Tva = {tva};
    TxFacturesRecues::Enregistrer(f);
    return f;
}

} // namespace zov::test
