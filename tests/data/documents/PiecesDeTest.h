#pragma once
// A dossier for the document tests: the real totals seam, VAT codes laid by
// each test, a customer and articles written through their stores.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ListesLivrees.h"

namespace zov::test {

// A document of free lines: nothing of it moves stock.
inline TxPieceVente PieceLibre(const char* type, int32_t idTiers, int nbLignes = 2)
{
    TxPieceVente p = TxPiecesVente::Nouvelle(QString::fromLatin1(type));
    p.IdTiers = idTiers;
    p.DatePiece = DateHeure::Depuis(2026, 12, 15);
    p.DateValidite = DateHeure();
    for (int i = 1; i <= nbLignes; ++i) {
        TxLigneVente l;
        l.Reference = QStringLiteral("REF%1").arg(i);
        l.Libelle = QStringLiteral("Ligne %1").arg(i);
        l.Quantite = i;
        l.PrixUnitaireHt = Monnaie::DepuisEntier(10);
        p.Lignes << l;
    }
    return p;
}

// The test base of the run (embedded, or the test server's), its saves
// through the real totals and payments seams.
class TestBaseVentes : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        if (IsSkipped())
            return;
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerAppuisPaiements();
    }
    void TearDown() override
    {
        RetirerAppuisPaiements();
        TxPiecesVente::DefinirAppuisTotaux({});
        TestBase::TearDown();
    }
};

class DossierPieces : public ListesFraiches<TestBaseEmbarquee> {
protected:
    void SetUp() override
    {
        ListesFraiches<TestBaseEmbarquee>::SetUp();
        // Each test lays its own VAT codes and categories, none of the model's;
        // a line typed without a code takes the dossier's default one, exempt
        // here (0 %), as in a dossier in franchise.
        ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
        Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('D0', 'Défaut des essais', 0, "
                              "TRUE, TRUE)"));
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
        TxPiecesVente::InstallerAppuisTotaux();
    }
    void TearDown() override
    {
        TxPiecesVente::DefinirAppuisTotaux({});
        ListesFraiches<TestBaseEmbarquee>::TearDown();
    }

    static void Tva(const char* code, double taux, bool actif = true)
    {
        Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES (?, ?, ?, ?)"),
               {QString::fromLatin1(code), QString::fromLatin1(code), taux, actif});
    }
    static void Categorie(const char* code, bool soumis, const char* codeTva)
    {
        Ecrire(QStringLiteral("INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, SOUMIS_TVA, CODE_TVA) VALUES (?, ?, ?, ?)"),
               {QString::fromLatin1(code), QString::fromLatin1(code), soumis,
                *codeTva ? QVariant(QString::fromLatin1(codeTva)) : QVariant()});
    }
    static int32_t Article(const char* code, const char* type = "UNITE", const char* famille = "")
    {
        TxArticle a = TxArticles::Nouveau(QString::fromLatin1(type));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QStringLiteral("Article ") + a.Code;
        a.Famille = QString::fromLatin1(famille);
        return TxArticles::Enregistrer(a);
    }
    static qint64 Inserer(const QString& sql, const QVariantList& params = {})
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(sql);
            q->LierPositions(params);
            if (q->Ouvrir())
                id = q->Champ(0).Entier64();
        });
        return id;
    }

    int32_t FClient = 0;
};

} // namespace zov::test
