/*
 * Prepares the database for received-invoice tests and makes the invoices they receive. SetUp
 * fixes the date, installs the document and payment hooks, then writes three VAT codes, a supplier
 * and three articles whose ids the tests reuse. Achat saves the purchase documents an invoice can
 * be compared with, while LigneFe and Modele build the electronic invoice, FacturX wraps its XML
 * in a PDF and Papier fills in a manual one. TearDown removes the hooks in the reverse order of
 * their installation.
 */
#include "tests/screens/24-banking/data/FacturesRecuesDeTest.h"

#include "data/documents/EnregistrementPiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "tests/einvoice/PdfFactices.h"
#include "tests/support/ListesLivrees.h"

namespace zov::test {

void TestFacturesRecues::SetUp()
{
    TestBase::SetUp();
    if (IsSkipped())
        return;
    // The same day as Aujourdhui(), which tests compare against: change both together.
    TxPiecesVente::DefinirMaintenant(DateHeure::Depuis(2026, 3, 20, 10));
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    // A rate finds its code among these three only.
    ViderListesLivrees({"CATEGORIES_VENTE", "TVA"});
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T20', 'TVA 20 %', 20, TRUE)"));
    // Same rate as T20 but inactive: a search for 20 % meets two codes, and only ACTIF tells them
    // apart.
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('A20', 'Ancienne 20 %', 20, FALSE)"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('T55', 'TVA 5,5 %', 5.5, TRUE)"));
    // The identifier is stored with spaces and 14 digits, whereas the seller in Modele carries
    // 732829320, without spaces: the two agree on the first nine digits only.
    FFournisseur = Fournisseur(QStringLiteral("PIECES69"), QStringLiteral("Pièces Auto Lyon"), QStringLiteral("732 829 320 00074"),
                               QStringLiteral("FR44732829320"));
    FFiltre = Article(QStringLiteral("FILTRE"));
    FBougie = Article(QStringLiteral("BOUGIE"));
    FHuile = Article(QStringLiteral("HUILE"), "T55");
    // Only the filter has a supplier reference; the other two articles can be recognised by their
    // own code alone.
    ReferenceFournisseur(FFiltre, FFournisseur, QStringLiteral("FH-100"));
}

void TestFacturesRecues::TearDown()
{
    RetirerAppuisPaiements();
    TxPiecesVente::DefinirAppuisTotaux({});
    TxPiecesVente::DefinirMaintenant(DateHeure());
    TestBase::TearDown();
}

// An empty identifier or VAT number is stored as NULL, and an empty name creates no address, so a
// test can make a supplier that lacks any of these.
int32_t TestFacturesRecues::Fournisseur(const QString& code, const QString& nom, const QString& identifiant, const QString& tva)
{
    const int32_t id = Tiers(code, QStringLiteral("FOURNISSEUR"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
    Ecrire(QStringLiteral("UPDATE TIERS SET IDENTIFIANT = ?, NUMERO_TVA = ? WHERE ID_TIERS = ?"),
           {identifiant.isEmpty() ? QVariant() : QVariant(identifiant), tva.isEmpty() ? QVariant() : QVariant(tva), id});
    if (!nom.isEmpty())
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, ?, TRUE)"), {id, nom});
    return id;
}

int32_t TestFacturesRecues::Article(const QString& code, const char* codeTva)
{
    int32_t id = 0;
    Connexion().DansTransaction([&] {
        auto q = Connexion().Requete(QStringLiteral(
            "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_TVA, GESTION_STOCK, ACTIF, UNITE_VENTE) "
            "VALUES (?, ?, 'UNITE', ?, FALSE, TRUE, 'U') RETURNING ID_ARTICLE"));
        q->LierPositions({code, QStringLiteral("Article ") + code, QString::fromLatin1(codeTva)});
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

void TestFacturesRecues::ReferenceFournisseur(int32_t article, int32_t fournisseur, const QString& reference)
{
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE) VALUES (?, ?, ?)"),
           {article, fournisseur, reference});
}

TxPieceVente TestFacturesRecues::Achat(const char* type, const QVector<TxLigneAchat>& lignes, int32_t fournisseur, DateHeure date)
{
    const int32_t f = fournisseur > 0 ? fournisseur : FFournisseur;
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(f, QString::fromLatin1(type));
    p.DatePiece = date;
    for (const TxLigneAchat& a : lignes) {
        TxLigneVente l;
        // Filled in first from the article and the supplier; the quantity, price and discount of
        // the test then replace what it set.
        TxPiecesVente::RemplirLigneAchat(l, a.Article, f);
        l.Quantite = a.Quantite;
        l.PrixUnitaireHt = M(a.Prix);
        l.Remise = a.Remise;
        p.Lignes << l;
    }
    p.CalculerTotaux();
    TxPiecesVente::EnregistrerValide(p);
    return p;
}

TxFeLigne TestFacturesRecues::LigneFe(const QString& reference, const QString& designation, double quantite, double prixNet,
                                      double quantiteBase)
{
    TxFeLigne l;
    l.Numero = QString::number(qRound(quantite * 7 + prixNet)); // any identifier
    l.ReferenceVendeur = reference;
    l.Designation = designation;
    l.Quantite = quantite;
    l.Unite = QStringLiteral("C62");
    l.PrixNet = prixNet;
    l.QuantiteBase = quantiteBase;
    // The net price is for quantiteBase units, and 0 or less counts as 1: 200 units at 15.00 per
    // 100 give 200 * 15 / 100 = 30.00.
    l.MontantNet = TxFacturesRecues::AuCentime(quantite * prixNet / (quantiteBase > 0 ? quantiteBase : 1));
    l.Categorie = QStringLiteral("S");
    l.TauxTva = 20;
    return l;
}

TxFacture TestFacturesRecues::Modele(const QString& numero, const QVector<TxFeLigne>& lignes)
{
    TxFacture f;
    f.Vider();
    f.Numero = numero;
    f.DateEmission = J(2026, 3, 12);
    f.DateEcheance = J(2026, 4, 30);
    f.Vendeur.Nom = QStringLiteral("Pièces Auto Lyon SAS");
    f.Vendeur.IdentifiantLegal = {QStringLiteral("732829320"), QStringLiteral("0002")};
    f.Vendeur.NumeroTva = QStringLiteral("FR44732829320");
    f.Vendeur.Adresse.Pays = QStringLiteral("FR");
    f.Acheteur.Nom = QStringLiteral("Garage Martin");
    f.Acheteur.Adresse.Pays = QStringLiteral("FR");
    f.Lignes = lignes;
    Monnaie base;
    for (const TxFeLigne& l : lignes)
        base += l.MontantNet;
    // A single VAT group takes the sum of all the lines, whatever rate they carry, so a test with
    // another rate must replace the group and compute the totals again. On lines worth 33.33 the
    // tax is 6.666, rounded to 6.67.
    TxFeTva t;
    t.Categorie = QStringLiteral("S");
    t.Taux = 20;
    t.Base = base;
    t.Montant = TxFacturesRecues::AuCentime(base.VersDouble() * 0.2);
    f.Tva = {t};
    f.CalculerTotaux();
    return f;
}

QByteArray TestFacturesRecues::FacturX(const QByteArray& xml)
{
    TxFacturXFactice f;
    f.Xml = xml;
    return FacturXFactice(f);
}

// The three amounts are taken as given, with no check that they add up, and the VAT line repeats
// the first two. A test that changes a total afterwards has to change that line as well.
TxFactureRecue TestFacturesRecues::Papier(const QString& reference, const char* ht, const char* tva, const char* ttc) const
{
    TxFactureRecue f = TxFacturesRecues::Nouvelle(FFournisseur);
    f.Reference = reference;
    f.TotalHt = M(ht);
    f.TotalTva = M(tva);
    f.TotalTtc = M(ttc);
    f.Tva = {{20, M(ht), M(tva)}};
    return f;
}

} // namespace zov::test
