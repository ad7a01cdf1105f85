// The first month of a garage on a dossier made as zov-creer-dossier makes
// it: only what the screens write, through the same services (customers,
// a supplier, a bank, articles of every kind), a quote that becomes a
// repair order then an invoice, payments and a cheque deposit, a supplier
// reception invoiced, and the month-end accounting transfer, whose files
// pass the FEC layout checks.
#include "core/Connexion.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Gammes.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/LignesArticles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Banques.h"
#include "data/payments/Financier.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/Reglements.h"
#include "data/payments/Remises.h"
#include "data/reference/Clients.h"
#include "data/reference/Fournisseurs.h"
#include "screens/24-banking/data/TransfertCompta.h"
#include "tests/maintenance/GarageDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/screens/24-banking/data/ComptaDeTest.h"
#include "tests/support/Outils.h"

#include <QDate>
#include <QFile>
#include <QSet>

using namespace zov;
using namespace zov::test;
using namespace zov::test::garage;
namespace P = zov::TxPiecesVente;

namespace {

DateHeure Jour(int j) { return DateHeure::Depuis(QDate(2026, 4, j)); }

class PremierMois : public TxDossierGarage {
protected:
    PremierMois() : TxDossierGarage(DateHeure::Depuis(2026, 4, 30, 18, 0)) {}

    static int32_t Article(const char* type, const char* code, const char* prix, bool stock = false)
    {
        TxArticle a = TxArticles::Nouveau(QString::fromLatin1(type));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QString::fromLatin1(code);
        a.CodeTva = QStringLiteral("N20");
        a.PrixBaseHt = M(prix);
        a.GestionStock = stock;
        a.Actif = true;
        return TxArticles::Enregistrer(a);
    }
    static TxLigneVente LigneArticle(int32_t id, double quantite)
    {
        TxLigneVente l;
        l.Vider();
        P::RemplirLigneArticle(l, id, 0, 0);
        l.Quantite = quantite;
        return l;
    }
    static QString Lire(const char* sql) { return Rogner(Connexion().ScalaireChaine(QString::fromUtf8(sql), {}, QString())); }
};

} // namespace

TEST_F(PremierMois, DuDevisAuTransfertSansToucherALaBase)
{
    // Nothing but the model and the company row.
    ASSERT_EQ(Lire("SELECT COUNT(*) FROM TIERS"), u"0");
    ASSERT_EQ(Lire("SELECT COUNT(*) FROM ARTICLES"), u"0");
    try {
        const int32_t dupont = Client("DUPONT", "Jean Dupont");
        const int32_t martin = Client("MARTIN", "Claire Martin");
        const int32_t fournisseur = Fournisseur();
        const int32_t banque = Banque();

        // One article of every kind a sale line carries an amount for.
        struct Genre {
            const char* Type;
            const char* Code;
            const char* Prix;
            bool Stock = false;
        };
        const Genre genres[] = {{"UNITE", "FILTRE", "12.50", true}, {"SERIALISE", "BATTERIE", "95"}, {"PRESTATION", "MO", "60"},
                                {"NOMENCLATURE", "VIDANGE", "89"},  {"COMPOSE", "FREINS", "140"},  {"POIDS", "GRAISSE", "8"},
                                {"SURFACE", "TOLE", "30"},          {"VOLUME", "HUILE-VRAC", "4"}};
        QVector<TxLigneVente> lignes;
        for (const Genre& g : genres)
            lignes << LigneArticle(Article(g.Type, g.Code, g.Prix, g.Stock), 1);
        // The ranged tyre is sold in one of its sizes.
        TxGamme tailles = TxGammes::Nouvelle();
        tailles.Code = QStringLiteral("TAILLE");
        tailles.Nom = QStringLiteral("Taille");
        for (const char* t : {"16", "17"}) {
            TxLigneGamme l;
            l.Code = l.Nom = QString::fromLatin1(t);
            l.Ordre = int32_t(tailles.Lignes.size()) + 1;
            tailles.Lignes << l;
        }
        const int32_t idTailles = TxGammes::Enregistrer(tailles);
        TxArticle pneu = TxArticles::Nouveau(QStringLiteral("GAMME"));
        pneu.Code = pneu.Libelle = QStringLiteral("PNEU");
        pneu.CodeTva = QStringLiteral("N20");
        pneu.PrixBaseHt = M("75");
        pneu.IdGamme1 = idTailles;
        pneu.GestionStock = false;
        pneu.Actif = true;
        const int32_t idPneu = TxArticles::Enregistrer(pneu);
        const QVector<TxLigneGamme> lignesTailles = TxGammes::Lignes(idTailles);
        ASSERT_EQ(lignesTailles.size(), 2);
        TxLigneVente lignePneu;
        lignePneu.Vider();
        P::RemplirLigneArticle(lignePneu, idPneu, lignesTailles[0].Id, 0);
        lignePneu.Quantite = 4;
        lignes << lignePneu;
        lignes << LigneLibre("Essai sur route", "25");
        for (int i = 0; i < lignes.size(); ++i)
            lignes[i].Ordre = i + 1;

        // Ten filters received from the supplier, then his invoice.
        const int32_t filtre = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = 'FILTRE'"), {}, 0);
        TxPieceVente reception = P::NouvellePourFournisseur(fournisseur, QStringLiteral("BRFOU"));
        reception.DatePiece = Jour(2);
        TxLigneVente achat;
        achat.Vider();
        P::RemplirLigneAchat(achat, filtre, fournisseur);
        achat.Quantite = 10;
        achat.PrixUnitaireHt = M("6.5");
        achat.Ordre = 1;
        reception.Lignes = {achat};
        P::EnregistrerValide(reception);
        TxPieceVente factureFournisseur = P::Transformer(reception.Id, QStringLiteral("FACFOU"));
        factureFournisseur.DatePiece = Jour(3);
        factureFournisseur.ReferenceFournisseur = QStringLiteral("PO-4471");
        P::EnregistrerValide(factureFournisseur);
        EXPECT_EQ(P::Charger(factureFournisseur.Id).TotalHtLignes, M("65"));

        // The quote, accepted, becomes a repair order, then the invoice.
        TxPieceVente devis = P::NouvellePourClient(dupont, QStringLiteral("DEVCLI"));
        devis.DatePiece = Jour(6);
        devis.DateValidite = Jour(30);
        devis.Lignes = lignes;
        P::EnregistrerValide(devis);
        TxPieceVente ordre = P::Transformer(devis.Id, QStringLiteral("ORCLI"));
        ordre.DatePiece = Jour(8);
        P::EnregistrerValide(ordre);
        TxPieceVente facture = P::Transformer(ordre.Id, QStringLiteral("FACCLI"));
        facture.DatePiece = Jour(9);
        P::EnregistrerValide(facture);
        const TxPieceVente f1 = P::Charger(facture.Id);
        ASSERT_GT(f1.NetAPayer, Monnaie());

        // A counter sale of a single free line.
        TxPieceVente comptoir = P::NouvellePourClient(martin, QStringLiteral("FACCLI"));
        comptoir.DatePiece = Jour(14);
        comptoir.Lignes = {LigneLibre("Réglage des phares", "18")};
        P::EnregistrerValide(comptoir);
        const TxPieceVente f2 = P::Charger(comptoir.Id);

        // Paid by cheque, which goes to the bank, and in cash.
        const qint64 cheque = Payer(dupont, f1, "CHQ", Jour(15)).Id;
        Payer(martin, f2, "ESP", Jour(14));
        QVector<qint64> aRemettre;
        for (const TxChequeRemise& c : TxRemises::ChequesARemettre())
            aRemettre << c.IdReglement;
        EXPECT_EQ(aRemettre, QVector<qint64>{cheque});
        TxRemises::Remettre(Jour(16), banque, aRemettre, QString());

        // The month goes to the accountant at the first attempt.
        const QVector<TxFichierTransfert> fichiers = TransfererLaPeriode(Jour(1), Jour(30));
        QSet<QString> parJournal;
        QSet<QString> comptes;
        int tetes = 0;
        for (const TxFichierTransfert& fi : fichiers) {
            // The first sending carries its closures file too, before any closure.
            if (fi.Tetes) {
                ++tetes;
                EXPECT_EQ(fi.IdCloture, 0);
                EXPECT_TRUE(QString::fromUtf8(fi.Contenu).contains(u"\r\n# Clôtures : 0, dont 0 nouvelle depuis le transfert précédent\r\n"));
                continue;
            }
            parJournal << fi.Journal;
            for (const QStringList& c : VerifierFec(fi.Contenu)) {
                EXPECT_NE(c[4], u"?") << c.join(u'|').toStdString();
                comptes << c[4];
            }
        }
        EXPECT_EQ(tetes, 1);
        EXPECT_EQ(parJournal.size() + 1, fichiers.size());
        EXPECT_GE(fichiers.size(), 3) << QStringList(parJournal.values()).join(u' ').toStdString();
        // The free lines go where the plain article goes; labour to its own account.
        for (const char* compte : {"70700000N20", "70600000N20", "70750000N20", "60700000N20", "44571000020", "44566000020", "512000"})
            EXPECT_TRUE(comptes.contains(QString::fromLatin1(compte))) << compte;
    } catch (const Exception& e) {
        FAIL() << e.Message().toStdString();
    }
}
