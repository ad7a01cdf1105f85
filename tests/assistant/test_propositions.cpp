// Proposals carried out once the user confirmed them: the document built
// unsaved from its lines, the customer created with its register data, and
// the transfer made with one link per created document.
#include "assistant/Propositions.h"
#include "assistant/Transferts.h"
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/reference/Clients.h"
#include "data/reference/TiersEntreprise.h"
#include "tests/assistant/PiecesAssistant.h"
#include "tests/data/documents/PiecesDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Dossier with the customer FClient, a 20 % VAT code and an article VIDANGE at 45 before tax.
// Tests build a proposal as the model would deliver it, pass it to the function under test and
// read the outcome from the returned document or from the database.
class Propositions : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        Tva("20", 20);
        // The dossier's default code, which a new article takes.
        Ecrire(QStringLiteral("UPDATE TVA SET PAR_DEFAUT = (CODE = '20')"));
        FVidange = Article("VIDANGE");
        // Lines proposed without a price fall back on this 45.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 45 WHERE ID_ARTICLE = ?"), {FVidange});
    }
    // Recue must be true: a proposal that was not received is refused before its content counts.
    // Lines are left empty for the caller to fill.
    static TxPropositionPiece Devis(int client)
    {
        TxPropositionPiece p;
        p.Recue = true;
        p.Genre = QStringLiteral("DEVIS");
        p.IdClient = client;
        return p;
    }
    // The zeros carry meaning: article 0 makes a text line, price 0 leaves the article's own price
    // in force, and discount 0 means none. The designation is decoded as UTF-8 because some tests
    // pass accents.
    static TxLignePropositionPiece Ligne(int article, const char* designation, double quantite, double prix = 0,
                                         double remise = 0)
    {
        TxLignePropositionPiece l;
        l.IdArticle = article;
        l.Designation = QString::fromUtf8(designation);
        l.Quantite = quantite;
        l.PrixUnitaireHt = prix;
        l.Remise = remise;
        return l;
    }
    static QString Empreinte()
    {
        // Gives the three row counts as one text such as "4/6/2", so one comparison covers
        // documents, lines and third parties. It notices rows added or removed, not rows modified
        // in place. RDB$DATABASE is Firebird's one-row system table, which lets the subqueries be
        // selected once.
        return Valeur(QStringLiteral("SELECT (SELECT COUNT(*) FROM PIECES_VENTE) || '/' || (SELECT COUNT(*) FROM "
                                     "PIECES_VENTE_LIGNES) || '/' || (SELECT COUNT(*) FROM TIERS) FROM RDB$DATABASE"));
    }
    int32_t FVidange = 0;
};

TEST_F(Propositions, DocumentNonEnregistreDeSesLignes)
{
    const QString avant = Empreinte();
    TxPropositionPiece p = Devis(FClient);
    // Longer than the subject may be: the 100 characters come back as 80.
    p.Objet = QString(100, u'x');
    p.Note = QStringLiteral("  Vérifier la viscosité.  ");
    p.Immatriculation = QStringLiteral("ZZ-999-ZZ"); // no vehicle of the dossier has it
    // Three kinds of line. Without an article, the text is trimmed and the quantity 3 is dropped
    // to 0. With an article but no designation, the article's label is used and 12.345678 is
    // rounded to four decimals, 123457 units. With a designation and no price, the proposed text
    // is kept and the price is the article's 45.
    p.Lignes = {Ligne(0, "  Contrôle des niveaux ", 3), Ligne(FVidange, "", 2, 12.345678), Ligne(FVidange, "Vidange 5W30", 1, 0, 10)};
    const TxPieceVente d = xPiecePropose(p);
    EXPECT_EQ(d.TypePiece, u"DEVCLI");
    EXPECT_FALSE(d.Existant);
    EXPECT_EQ(d.Id, 0);
    EXPECT_EQ(d.IdTiers, FClient);
    EXPECT_EQ(d.Objet, QString(80, u'x'));
    EXPECT_EQ(d.Note, u"Vérifier la viscosité.");
    EXPECT_TRUE(d.Vehicules.isEmpty());
    ASSERT_EQ(d.Lignes.size(), 3);
    EXPECT_EQ(d.Lignes[0].TypeLigne, u"TEXTE");
    EXPECT_EQ(d.Lignes[0].Libelle, u"Contrôle des niveaux");
    EXPECT_EQ(d.Lignes[0].Quantite, 0);
    EXPECT_EQ(d.Lignes[1].Libelle, u"Article VIDANGE");
    EXPECT_EQ(d.Lignes[1].Quantite, 2);
    EXPECT_EQ(d.Lignes[1].PrixUnitaireHt, Monnaie::DepuisUnites(123457));
    EXPECT_EQ(d.Lignes[1].OriginePrix, u"MANUEL");
    EXPECT_EQ(d.Lignes[1].CodeTva, u"20");
    EXPECT_EQ(d.Lignes[2].Libelle, u"Vidange 5W30");
    EXPECT_EQ(d.Lignes[2].PrixUnitaireHt, Monnaie(45));
    EXPECT_EQ(d.Lignes[2].Remise, 10);
    // The origin is MANUEL here too, although the price came from the article and not from the
    // proposal.
    EXPECT_EQ(d.Lignes[2].OriginePrix, u"MANUEL");
    // Order numbers start at 1 and follow the order of the proposal.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(d.Lignes[i].Ordre, i + 1);
    // 2 x 12.3457 + 45 less 10 %.
    EXPECT_EQ(d.TotalHtNet, Monnaie::DepuisUnites(24'6900 + 40'5000));
    // Compared last, after the document has been built and examined, to show that no row was
    // inserted on the way.
    EXPECT_EQ(Empreinte(), avant);
}

// The kind is matched without regard to case, and an unknown one such as "autre" falls back to a
// quote, DEVCLI, instead of being refused.
TEST_F(Propositions, TypeDuDocumentSelonLeGenre)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PIECAUTO', 'FOURNISSEUR')"));
    const int32_t fournisseur = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"));
    const struct {
        const char* Genre;
        const char* Type;
    } cas[] = {{"commande", "CDECLI"}, {"ORDRE_REPARATION", "ORCLI"}, {"DEVIS", "DEVCLI"}, {"autre", "DEVCLI"},
               {"Commande_Fournisseur", "CDEFOU"}};
    for (const auto& c : cas) {
        TxPropositionPiece p = Devis(FClient);
        p.Genre = QString::fromLatin1(c.Genre);
        // The conversion to QByteArray makes this a comparison of contents; two bare const char*
        // would be compared by address.
        const bool achat = QByteArray(c.Type) == "CDEFOU";
        // IdClient also carries the supplier when the document is a purchase order, so that case
        // needs a third party of type FOURNISSEUR in place of the customer.
        if (achat)
            p.IdClient = fournisseur;
        p.Lignes = {Ligne(FVidange, "", 4)};
        const TxPieceVente d = xPiecePropose(p);
        EXPECT_EQ(d.TypePiece, QString::fromLatin1(c.Type)) << c.Genre;
        EXPECT_EQ(d.IdTiers, achat ? fournisseur : FClient) << c.Genre;
        ASSERT_EQ(d.Lignes.size(), 1) << c.Genre;
        EXPECT_EQ(d.Lignes[0].Quantite, 4) << c.Genre;
    }
}

// Each case breaks one condition and leaves the other met: the first has a customer but was not
// received, the second was received but has customer 0. Comparing the full message shows which
// check refused it.
TEST_F(Propositions, DocumentRefuseSansPropositionNiClient)
{
    TxPropositionPiece p = Devis(FClient);
    p.Recue = false;
    const struct {
        TxPropositionPiece P;
        QString Message;
    } cas[] = {{p, u"Le modèle n'a pas livré de proposition."_qs},
               {Devis(0), u"La proposition ne désigne pas de client, ni de fournisseur."_qs}};
    for (const auto& c : cas) {
        try {
            xPiecePropose(c.P);
            // ADD_FAILURE records the failure and lets the loop go on to the next case, where FAIL
            // would leave the test.
            ADD_FAILURE() << "accepté : " << c.Message.toStdString();
        } catch (const EZov& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.Message);
        }
    }
}

TEST_F(Propositions, ClientCreeAvecSesDonneesDeLAnnuaire)
{
    TxPropositionPiece p;
    p.Recue = true;
    p.Genre = QStringLiteral("CLIENT");
    // Tried while the new customer is still blank: the creation must throw before anything is
    // filled in. The same proposal is then completed and used again.
    try {
        xCreerClientPropose(p, {});
        ADD_FAILURE() << "un client sans nom est créé";
    } catch (const EZov& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), u"La proposition ne décrit pas le nouveau client.");
    }
    // A reference into p: the fields set through n are those the creation reads, and the checks
    // further down compare the record with them.
    TxNouveauClientProposition& n = p.NouveauClient;
    n.RaisonSociale = QStringLiteral("  Garage Durand  ");
    n.Siret = QStringLiteral("12345678900012");
    n.NatureJuridique = QStringLiteral("5710");
    n.Adresse = QStringLiteral("3 rue des Lilas");
    n.CodePostal = QStringLiteral("69003");
    n.Ville = QStringLiteral("Lyon");
    n.Pays = QStringLiteral("FRANCE"); // a name, not a code
    n.Tva = QStringLiteral("FR12123456789");
    n.Ape = QStringLiteral("4520A-BIS-EXTRA");
    n.Dirigeant = QStringLiteral("Jean DURAND");
    n.Qualite = QStringLiteral("Président");
    n.Email = QStringLiteral("jean@durand.fr");
    // Two register entries, of which the creation must take the one whose SIRET equals the
    // proposal's. The wrong one comes first in the list, so simply taking the first would give
    // another SIREN.
    TxEtablissementAnnuaire autre, retenu;
    autre.Siret = QStringLiteral("99999999900011");
    autre.RaisonSociale = QStringLiteral("AUTRE");
    retenu.Siret = n.Siret;
    retenu.Siren = QStringLiteral("123456789");
    retenu.RaisonSociale = QStringLiteral("GARAGE DURAND");
    retenu.NatureJuridique = n.NatureJuridique;
    const int id = xCreerClientPropose(p, {autre, retenu});
    ASSERT_GT(id, 0);
    const TxFicheClient c = TxClients::Lire(id);
    EXPECT_TRUE(c.Code.startsWith(u"CLI"));
    EXPECT_EQ(c.Nature, u"CLIENT");
    EXPECT_TRUE(c.Actif);
    EXPECT_EQ(c.TypeIdentifiant, 1);
    EXPECT_EQ(c.Identifiant, n.Siret);
    // The APE code is cut to ten characters: "4520A-BIS-EXTRA" leaves "4520A-BIS-".
    EXPECT_EQ(c.CodeApe, u"4520A-BIS-");
    // The proposal has no field set for this; the presence of a VAT number makes the customer
    // liable.
    EXPECT_TRUE(c.AssujettiTva);
    EXPECT_EQ(c.NumeroTva, n.Tva);
    ASSERT_EQ(c.Adresses.size(), 1);
    // The name is the proposal's, trimmed, and not the register's spelling in capitals.
    EXPECT_EQ(c.Adresses[0].Nom, u"Garage Durand");
    EXPECT_EQ(c.Adresses[0].Ville, u"Lyon");
    // "FRANCE" is no two-letter code, so the company's own country replaces it.
    EXPECT_EQ(c.Adresses[0].Pays, TxTiers::PaysSociete());
    ASSERT_EQ(c.Contacts.size(), 1);
    EXPECT_EQ(c.Contacts[0].Nom, u"Jean DURAND");
    EXPECT_EQ(c.Contacts[0].Fonction, u"Président");
    EXPECT_EQ(c.Contacts[0].Email, u"jean@durand.fr");
    const TxEntrepriseTiers e = TxTiersEntreprise::Lire(id);
    EXPECT_TRUE(e.Existant);
    // The SIREN is not set in the proposal: it can only come from the matching register entry.
    EXPECT_EQ(e.Siren, u"123456789");

    // A two-letter country is kept; no director, e-mail or phone: no contact.
    TxPropositionPiece q;
    // Neither Recue nor Genre is set on q, and the creation goes through with a name alone. No
    // SIRET is given either, although a register entry is passed.
    q.NouveauClient.RaisonSociale = QStringLiteral("Belge SA");
    q.NouveauClient.Pays = QStringLiteral("BE");
    const TxFicheClient b = TxClients::Lire(xCreerClientPropose(q, {retenu}));
    EXPECT_EQ(b.Adresses[0].Pays, u"BE");
    EXPECT_TRUE(b.Contacts.isEmpty());
}

// Follows the two steps of a transfer: the analysis checks t and prepares it, then the execution
// creates the documents and fills one link per document. The same t, liens and erreurs serve both
// rounds, so leftovers of the first would show in the second.
TEST_F(Propositions, TransfertFaitEtLiensDesDocumentsCrees)
{
    const auto document = [this](const char* type) { return PieceUneLigne(type, FClient); };
    // Two orders of one customer into one invoice.
    TxTransfertProposition t;
    t.Cible = QStringLiteral("FACCLI");
    t.Groupement = QStringLiteral("UNE_SEULE");
    t.Ids = {document("CDECLI"), document("CDECLI")};
    QString message;
    ASSERT_TRUE(xAnalyserTransfert(t, message)) << message.toStdString();
    QVector<TxLienAssistant> liens;
    QString erreurs;
    // With false the invoice is numbered at once; with true, further down, the documents stay
    // drafts. The result is the number of documents created, here one for two orders.
    ASSERT_EQ(xExecuterTransfert(t, false, liens, erreurs), 1) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.isEmpty());
    ASSERT_EQ(liens.size(), 1);
    EXPECT_EQ(liens[0].Genre, u"PIECE");
    // Reloaded by the link's id, which proves that the link leads to a document really stored and
    // not just to a label.
    const TxPieceVente f = P::Charger(liens[0].Id);
    EXPECT_EQ(f.TypePiece, u"FACCLI");
    EXPECT_FALSE(f.EstBrouillon());
    EXPECT_EQ(liens[0].Libelle, f.Numero + QStringLiteral(" DUPONT"));

    // Kept as drafts: one per source, each link "(brouillon)" and the customer.
    t.Groupement = QStringLiteral("UNE_PAR_PIECE");
    // New quotes are needed as sources: two documents grouped UNE_PAR_PIECE give two invoices.
    t.Ids = {document("DEVCLI"), document("DEVCLI")};
    ASSERT_TRUE(xAnalyserTransfert(t, message)) << message.toStdString();
    ASSERT_EQ(xExecuterTransfert(t, true, liens, erreurs), 2) << erreurs.toStdString();
    // The loop covers the whole list, so the numbered link of the first round must have been
    // replaced: its label would not read "(brouillon) DUPONT".
    for (const TxLienAssistant& l : liens) {
        EXPECT_EQ(l.Libelle, u"(brouillon) DUPONT");
        EXPECT_TRUE(P::Charger(l.Id).EstBrouillon());
    }
    EXPECT_NE(liens[0].Id, liens[1].Id);
}

// The assistant's transfer numbers by the same save: while the last invoice
// of the series is dated after today, it numbers none and says why.
TEST_F(Propositions, TransfertDansLOrdreDesDates)
{
    // DateHeure counts in days: + 5 is five days ahead, and the 0.4 added to the clock below is a
    // time within that day. The document's date must come back without that fraction, equal to
    // plusTard.
    const DateHeure plusTard = DateHeure::Aujourdhui() + 5;
    P::DefinirMaintenant(plusTard + 0.4);
    const TxPieceVente derniere = P::Charger(PieceUneLigne("FACCLI", FClient));
    // The real clock returns before the order is created and transferred, so the new invoice would
    // be dated today, five days before the last one numbered.
    P::DefinirMaintenant({});
    ASSERT_EQ(derniere.DatePiece, plusTard);
    TxTransfertProposition t;
    t.Cible = QStringLiteral("FACCLI");
    t.Groupement = QStringLiteral("UNE_SEULE");
    t.Ids = {PieceUneLigne("CDECLI", FClient)};
    QString message;
    ASSERT_TRUE(xAnalyserTransfert(t, message)) << message.toStdString();
    QVector<TxLienAssistant> liens;
    QString erreurs;
    // The refusal is not an exception: the count is 0, no link is given and the reason is in
    // erreurs. The analysis just above accepted the same transfer, since the order of dates is
    // enforced on saving.
    EXPECT_EQ(xExecuterTransfert(t, false, liens, erreurs), 0);
    EXPECT_TRUE(liens.isEmpty());
    EXPECT_TRUE(erreurs.contains(QStringLiteral("La facture ne se numérote pas encore : %1, numérotée avant elle, est datée du %2, "
                                                "après aujourd'hui.")
                                     .arg(derniere.Numero, plusTard.VersDate().toString(QStringLiteral("dd/MM/yyyy")))))
        << erreurs.toStdString();
}

} // namespace
