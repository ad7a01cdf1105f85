#pragma once
// Small catalogue of the article and price tests: VAT codes, article types,
// articles written through the store, and rows read back.
#include "data/catalogue/Articles.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

namespace zov::test {

class Catalogue : public ListesFraiches<TestBaseEmbarquee> {
protected:
    void SetUp() override
    {
        ListesFraiches<TestBaseEmbarquee>::SetUp();
        // These three VAT codes only: an article's accounts go by code.
        ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
        Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normale', 20, TRUE, TRUE)"));
        Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R10', 'Intermédiaire', 10, TRUE)"));
        Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('VIEUX', 'Ancienne', 19.6, FALSE)"));
    }

    static int32_t Article(const char* code, const char* type = "UNITE", const char* famille = "")
    {
        TxArticle a = TxArticles::Nouveau(QString::fromLatin1(type));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QStringLiteral("Article ") + a.Code;
        a.Famille = QString::fromLatin1(famille);
        return TxArticles::Enregistrer(a);
    }
};

} // namespace zov::test
