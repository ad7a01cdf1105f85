// Proposals of creation mode carried out on screen, the model played by the
// messages API peer: a quote opened unsaved in the editor, a customer
// created after a confirmation, a transfer after one restating what it
// makes, an e-mail with the document's PDF through the SMTP peer; and the
// consultation going on after each of them.
#include "assistant/Accords.h"
#include "core/FormatNombre.h"
#include "data/catalogue/Articles.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/reference/Clients.h"
#include "data/reference/Messagerie.h"
#include "report/preview/Editions.h"
#include "report/templates/Destinations.h"
#include "screens/27-assistant/Panneau.h"
#include "tests/assistant/PiecesAssistant.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/screens/27-assistant/DossierEcranAssistant.h"
#include "tests/screens/29-settings/Boites.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Builds a model reply that stops on a single tool call. nom is the tool's name, and entree goes
// in raw as the value of "input", so it must itself be a valid JSON object. Both are filled by one
// two-argument arg(), so a percent sign inside entree is not taken for another marker.
QByteArray Outil(const QString& nom, const QString& entree)
{
    return QStringLiteral("{\"stop_reason\":\"tool_use\",\"usage\":{\"input_tokens\":100,\"output_tokens\":20},"
                          "\"content\":[{\"type\":\"tool_use\",\"id\":\"t1\",\"name\":\"%1\",\"input\":%2}]}")
        .arg(nom, entree)
        .toUtf8();
}

// Fixture for proposals carried out in a real window. Queued API replies play the model, queued
// box answers play the user, and two hooks record what the screen would open or refresh. A test
// reads the outcome from the last bubble, the recorded keys and the database.
class PropositionsEcran : public DossierEcranAssistant {
protected:
    // Keeps the shown window alive for the whole test. V and Pn are plain pointers into what it
    // shows, so they must not be used once it is reset.
    std::unique_ptr<TxFenetreEssai> FFenetre;
    TxVueAssistant* V = nullptr;
    TxPanneauAssistant* Pn = nullptr;
    std::unique_ptr<TxBoites> FBoites;
    QStringList FOuvertes; // form | record key | rights key
    // Keys received by SurDonneesChangees, in order of arrival: the lists the screen asked to have
    // refreshed.
    QStringList FChangees;
    int32_t FDurand = 0;
    int32_t FVidange = 0;

    void SetUp() override
    {
        // The base fixture comes first, since the connection and the API peer used below belong to
        // it. Both hooks are in place before Activer, so nothing opened from then on goes
        // unrecorded.
        DossierEcranAssistant::SetUp();
        Consentir();
        FFenetre = std::make_unique<TxFenetreEssai>(900, 760);
        V = static_cast<TxVueAssistant*>(FFenetre->Montrer(new TxVueAssistant));
        Pn = V->Panneau();
        FBoites = std::make_unique<TxBoites>();
        // Records the request instead of opening a form. The hook is global and captures this
        // fixture, which is why TearDown has to clear it.
        SurOuvrirFiche = [this](const QString& vue, const QString& cle, const QString& droit) {
            FOuvertes << vue + u'|' + cle + u'|' + droit;
        };
        SurDonneesChangees = [this](const QString& cle) { FChangees << cle; };
        V->Activer();
        // The customer gets a code and a type but no name, and the bubbles expected below show him
        // as DURAND, his code.
        Connexion().ExecuterIsole(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DURAND', 'CLIENT')"));
        FDurand = int32_t(Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DURAND'")));
        TxArticle a = TxArticles::Nouveau(QString());
        a.Code = QStringLiteral("VIDANGE");
        a.Libelle = QStringLiteral("Vidange");
        // The base price behind the totals: a quote for two of these, with no price given by the
        // model, must come to 2 × 45 = 90 before tax.
        a.PrixBaseHt = Monnaie(45);
        FVidange = TxArticles::Enregistrer(a);
    }
    void TearDown() override
    {
        // Boxes and window go before the hooks are cleared, and the base fixture comes last,
        // mirroring SetUp.
        FBoites.reset();
        FFenetre.reset();
        SurOuvrirFiche = nullptr;
        SurDonneesChangees = nullptr;
        DossierEcranAssistant::TearDown();
    }
    static qint64 Compte(const QString& sql, const QVariantList& p = {}) { return Connexion().ScalaireEntier(sql, p, -1); }
    QVector<TxBulle> Bulles() const { return AssistantEtat().Bulles(); }
    // Needs at least one bubble, since last() on an empty list is invalid. It returns a copy, so a
    // later question does not change what a test already holds.
    TxBulle Derniere() const { return Bulles().last(); }
    // A creation question whose model makes this one tool call, then answers.
    void Creer(const QString& genre, const QString& outil, const QString& entree)
    {
        // Two replies are queued because the exchange has two rounds: the tool call, then the text
        // that closes it. A box that opens on the way must have its answer queued before this
        // helper is called, as the helper waits until the assistant is idle.
        Suite(FApi, {Outil(outil, entree), ReponseTexte(QStringLiteral("C'est préparé."))});
        AssistantEtat().Creer(QStringLiteral("Prépare-le"), genre);
        // A failed ASSERT here leaves this helper but not the calling test, which goes on to its
        // own checks.
        ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    }
    // Each call makes another one-line document for Durand and gives its id, so two calls in one
    // list stand for two distinct documents.
    qint64 Document(const char* type) const { return PieceUneLigne(type, FDurand); }
    static TxDictionnaireDroits Droits(std::initializer_list<std::pair<const char*, TxDroits>> droits)
    {
        // The right to see the assistant is always put in first. Without it a restricted user
        // would be tested on access to the assistant rather than on the rights the case is about.
        TxDictionnaireDroits d{{CleDroitNormalisee(QStringLiteral("OUTILS.ASSISTANT")), TxDroits{dVoir}}};
        for (const auto& [cle, x] : droits)
            d.insert(CleDroitNormalisee(QString::fromLatin1(cle)), x);
        return d;
    }
};

// Follows one conversation through a consultation, a creation started from the card and a second
// consultation. The quote must reach the editor without a row in the database, and the creation
// must leave no trace in what the model is sent afterwards.
TEST_F(PropositionsEcran, DevisOuvertNonEnregistrePuisLaConsultationContinue)
{
    Suite(FApi, {ReponseTexte(QStringLiteral("Un client."))});
    Pn->Saisie()->SetTexte(QStringLiteral("Combien de clients ?"));
    Pn->Bouton()->Cliquer();
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    // Taken before the creation question so that the unchanged count further down proves the card
    // came up without a call to the API.
    const int avant = FApi.NbRequetes();

    // A question asking to create something shows the card, and sends nothing.
    ASSERT_FALSE(Pn->BoutonCreer()->isHidden());
    Pn->Saisie()->SetTexte(QStringLiteral("Crée un devis pour Durand : deux vidanges"));
    Pn->Bouton()->Cliquer();
    ASSERT_TRUE(Pn->CarteProposition()->isVisible());
    EXPECT_EQ(Pn->CarteProposition()->Titre(), u"Créer un devis ?");
    EXPECT_EQ(Pn->CarteProposition()->SousTitre(), u"Cette création compte trois échanges.");
    EXPECT_EQ(Pn->CarteCreer()->Libelle(), u"Créer");
    EXPECT_EQ(FApi.NbRequetes(), avant);

    // Two kinds of line: one names an article with price 0, and the other has no article and only
    // a free designation. The total of 90 expected below shows that the first takes the article's
    // own price (2 × 45) while the second adds nothing.
    Suite(FApi, {Outil(QStringLiteral("proposer_piece"),
                       QStringLiteral("{\"type\":\"DEVIS\",\"id_client\":%1,\"immatriculation\":\"\",\"objet\":\"Entretien\","
                                      "\"lignes\":[{\"id_article\":%2,\"designation\":\"\",\"quantite\":2,\"prix_unitaire_ht\":0,"
                                      "\"remise\":0},{\"id_article\":0,\"designation\":\"Contrôle offert\",\"quantite\":1,"
                                      "\"prix_unitaire_ht\":0,\"remise\":0}],\"note\":\"\",\"nouveau_client\":{}}")
                           .arg(FDurand)
                           .arg(FVidange)),
                 ReponseTexte(QStringLiteral("Le devis est prêt."))});
    // The question typed earlier is sent only at this click, so the replies had to be queued
    // first.
    Pn->CarteCreer()->Cliquer();
    EXPECT_FALSE(Pn->CarteProposition()->isVisible());
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    ASSERT_EQ(FOuvertes.size(), 1);
    // Splits the entry recorded by the hook into form, record key and rights key. The quote has no
    // row yet, so its record key is an ATTENTE: key instead of an id.
    const QStringList o = FOuvertes[0].split(u'|');
    EXPECT_EQ(o[0], u"VENTES.DEVIS.FICHE");
    EXPECT_TRUE(o[1].startsWith(u"ATTENTE:"));
    EXPECT_EQ(o[2], u"VENTES.DEVIS");
    // The key is exchanged for the document held in memory, the same call an editor needs to show
    // a quote that is not in the database.
    const TxPieceVente d = PrendrePieceEnAttente(o[1]);
    EXPECT_EQ(d.TypePiece, u"DEVCLI");
    EXPECT_EQ(d.IdTiers, FDurand);
    EXPECT_FALSE(d.Existant);
    ASSERT_EQ(d.Lignes.size(), 2);
    EXPECT_EQ(d.Lignes[0].Quantite, 2);
    // Counted after the document was handed over: preparing and opening it must not have written
    // anything.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 0);
    const TxBulle b = Derniere();
    // The amount goes through FormaterDecimales, so the expected text follows its separators
    // instead of fixing them here.
    EXPECT_EQ(b.Texte, QStringLiteral("Devis pour DURAND : 2 lignes, %1 € HT. Le document est ouvert dans sa fenêtre : "
                                      "vérifiez-le, puis enregistrez.")
                           .arg(FormaterDecimales(Monnaie(90), 2)));
    EXPECT_EQ(b.Note, u"Rien ne s'enregistre sans vous.");
    EXPECT_FALSE(b.Erreur);

    // The next question continues the consultation, with its earlier question.
    Suite(FApi, {ReponseTexte(QStringLiteral("Deux."))});
    Pn->Saisie()->SetTexte(QStringLiteral("Et combien de devis ?"));
    Pn->Bouton()->Cliquer();
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    // The request body shows what the model is reminded of: the first consultation question is
    // there, while the creation question and its tool are not.
    const QByteArray corps = FApi.Requetes().last().Corps;
    EXPECT_TRUE(corps.contains("Combien de clients ?"));
    EXPECT_FALSE(corps.contains("Crée un devis"));
    EXPECT_FALSE(corps.contains("proposer_piece"));
}

// Covers the two ways round the card's main button: answering the question as a plain
// consultation, and asking for a creation directly with the button beside the input.
TEST_F(PropositionsEcran, CarteJusteRepondreEtBoutonCreer)
{
    Pn->Saisie()->SetTexte(QStringLiteral("Transfère les commandes de Durand en facture"));
    Pn->Bouton()->Cliquer();
    ASSERT_TRUE(Pn->CarteProposition()->isVisible());
    EXPECT_EQ(Pn->CarteProposition()->Titre(), u"Transférer des documents ?");
    EXPECT_EQ(Pn->CarteCreer()->Libelle(), u"Préparer");
    EXPECT_EQ(Pn->CarteTexte()->Texte(), u"Ce qui serait créé vous sera montré ; rien n'est transféré sans votre confirmation.");
    Suite(FApi, {ReponseTexte(QStringLiteral("Deux commandes."))});
    Pn->CarteRepondre()->Cliquer();
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    EXPECT_FALSE(Pn->CarteProposition()->isVisible());
    // The tool's name in the body tells the two modes apart: a creation request carries the name
    // of its proposal tool, a consultation does not.
    EXPECT_FALSE(FApi.Requetes().last().Corps.contains("proposer_transfert")); // a consultation
    // « Créer » beside the send button: no kind found gives a quote request.
    Suite(FApi, {ReponseTexte(QStringLiteral("Rien proposé."))});
    // The sentence has no verb of creation, so the button alone makes it a creation.
    Pn->Saisie()->SetTexte(QStringLiteral("Deux vidanges pour Durand"));
    Pn->BoutonCreer()->Cliquer();
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    EXPECT_TRUE(FApi.Requetes().last().Corps.contains("proposer_piece"));
    EXPECT_EQ(Derniere().Texte, u"Rien proposé."); // nothing proposed: no bubble of a proposal
    EXPECT_TRUE(FOuvertes.isEmpty());
}

// The same proposal is played three times, with a refusal, an acceptance and a user lacking the
// right, so the differences in outcome come from the answer or the rights and not from the input.
TEST_F(PropositionsEcran, ClientInconnuDemandeAvantDeCreer)
{
    // id_client is 0 and nouveau_client is filled, which is what brings up the question about a
    // new customer. The SIRET has spaces here, and the box must show its 14 digits joined: 123 456
    // 789 00012 becomes 12345678900012.
    const QString entree = QStringLiteral(
        "{\"type\":\"DEVIS\",\"id_client\":0,\"immatriculation\":\"\",\"objet\":\"\",\"lignes\":[{\"id_article\":%1,"
        "\"designation\":\"\",\"quantite\":1,\"prix_unitaire_ht\":0,\"remise\":0}],\"note\":\"\",\"nouveau_client\":{"
        "\"raison_sociale\":\"Garage Lefort\",\"siret\":\"123 456 789 00012\",\"nature_juridique\":\"5710\",\"adresse\":"
        "\"2 rue Neuve\",\"code_postal\":\"69003\",\"ville\":\"Lyon\",\"pays\":\"fr\",\"tva\":\"\",\"ape\":\"\",\"dirigeant\":"
        "\"\",\"qualite\":\"\",\"email\":\"\",\"telephone\":\"\"}}")
                               .arg(FVidange);
    // Baseline for the three cases: unchanged after the refusal, one more after the acceptance,
    // and still one more after the case without the right.
    const qint64 tiers = Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS"));
    FBoites->Cliquer(QStringLiteral("Non"));
    Creer(QStringLiteral("DEVIS"), QStringLiteral("proposer_piece"), entree);
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    EXPECT_EQ(FBoites->Vues[0].Titre, u"Nouveau client");
    EXPECT_TRUE(FBoites->Vues[0].Texte.contains(
        QStringLiteral("Créer la fiche client « Garage Lefort » (SIRET 12345678900012), 69003 Lyon, puis ouvrir le document ?")))
        << FBoites->Vues[0].Texte.toStdString();
    // Refusing the customer also gives up the quote, since a document cannot be opened without
    // one.
    EXPECT_EQ(Derniere().Texte, u"Le document n'est pas ouvert : il lui faut un client, ou un fournisseur pour une commande fournisseur.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), tiers);
    EXPECT_TRUE(FOuvertes.isEmpty());

    FBoites->Cliquer(QStringLiteral("Oui"));
    Creer(QStringLiteral("DEVIS"), QStringLiteral("proposer_piece"), entree);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), tiers + 1);
    // The code is not known in advance, so it is read from the newest row, the highest id being
    // the customer just created.
    const QString code = Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = (SELECT MAX(ID_TIERS) FROM TIERS)"), {}, {});
    // One bubble reports both results, the customer first and the quote after a line break. Only
    // the start is compared, as the rest holds the amount.
    EXPECT_TRUE(Derniere().Texte.startsWith(QStringLiteral("Fiche client « Garage Lefort » créée (code %1).\r\nDevis pour Garage Lefort : 1 ligne").arg(code)))
        << Derniere().Texte.toStdString();
    ASSERT_EQ(FOuvertes.size(), 1);
    EXPECT_TRUE(FOuvertes[0].startsWith(u"VENTES.DEVIS.FICHE|ATTENTE:"));

    // Without the right to create a customer: said, nothing asked, nothing written.
    Vendeur(Droits({{"VENTES.DEVIS", TxDroits{dVoir, dCreer}}, {"TIERS.CLIENTS", TxDroits{dVoir}}}));
    Creer(QStringLiteral("DEVIS"), QStringLiteral("proposer_piece"), entree);
    // Vues counts boxes since the start of the test. It stays at the two from the refusal and the
    // acceptance, so no question was put this time.
    EXPECT_EQ(FBoites->Vues.size(), 2u);
    EXPECT_EQ(Derniere().Texte, u"La fiche client n'est pas créée : vous n'avez pas le droit de créer un client.");
    EXPECT_TRUE(Derniere().Erreur);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM TIERS")), tiers + 1);
}

// The model searches the company register before proposing a customer. The search goes to a local
// HTTP peer, and the new record must hold data from that search as well as what the model
// proposed.
TEST_F(PropositionsEcran, ClientDeLAnnuaireCreeAvecSesDonnees)
{
    TxPairHttp annuaire(false);
    // Points the register search at the peer. This has to be set before the question is sent, or
    // the search would go elsewhere.
    TxConnexion::EcrireReglage(QStringLiteral("Annuaire"), QStringLiteral("Adresse"), annuaire.Adresse());
    annuaire.Repondre(200, R"json({"results": [{
      "siren": "552100554", "nom_raison_sociale": "DURAND ET FILS", "nature_juridique": "5710",
      "activite_principale": "45.20A", "etat_administratif": "A", "tva": ["FR12552100554"],
      "siege": {"siret": "55210055400012", "est_siege": true, "code_postal": "69003", "libelle_commune": "LYON"},
      "matching_etablissements": [{"siret": "55210055400012", "code_postal": "69003"}]}]})json");
    // Three replies for three rounds: the search, the proposal built on its result, then the
    // closing text. Creer() queues a single tool call, so this test queues its replies and waits
    // by itself.
    Suite(FApi, {Outil(QStringLiteral("chercher_entreprise"), QStringLiteral("{\"nom\":\"Durand et fils\",\"code_postal\":"
                                                                             "\"69003\",\"numero\":\"\"}")),
                 Outil(QStringLiteral("proposer_client"),
                       QStringLiteral("{\"raison_sociale\":\"DURAND ET FILS\",\"siret\":\"55210055400012\",\"nature_juridique\":"
                                      "\"5710\",\"code_postal\":\"69003\",\"ville\":\"LYON\",\"tva\":\"FR12552100554\"}")),
                 ReponseTexte(QStringLiteral("Je propose de créer DURAND ET FILS."))});
    FBoites->Cliquer(QStringLiteral("Oui"));
    AssistantEtat().Creer(QStringLiteral("Crée le client Durand et fils à Lyon"), QStringLiteral("CLIENT"));
    ASSERT_TRUE(Attendre([] { return !AssistantEtat().EnCours(); }));
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    // Only the part before the first bar is compared, trimmed, so whatever the box text holds
    // after it does not matter here.
    EXPECT_EQ(FBoites->Vues[0].Texte.section(u'|', 0, 0).trimmed(),
              u"Créer la fiche client « DURAND ET FILS » (SIRET 55210055400012), 69003 LYON ?");
    const int id = Connexion().ScalaireEntier(QStringLiteral("SELECT MAX(ID_TIERS) FROM TIERS"), {}, 0);
    ASSERT_EQ(FOuvertes, QStringList{QStringLiteral("TIERS.CLIENTS.FICHE|%1|TIERS.CLIENTS").arg(id)});
    // The code is read back from the saved record because it is assigned at creation. The SIREN
    // checked next is a field of the register's answer, while the proposal's input has no such
    // field.
    EXPECT_EQ(Derniere().Texte, QStringLiteral("Fiche client « DURAND ET FILS » créée (code %1), ouverte dans sa fenêtre : "
                                               "complétez-la si besoin.")
                                    .arg(TxClients::Lire(id).Code));
    // The register data the search gave came with it.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT SIREN FROM TIERS_ENTREPRISE WHERE ID_TIERS = ?"), {id}, {}),
              u"552100554");
}

// Four transfers in a row: one invoice from two orders, two invoices left as drafts, one declined
// and one forbidden. The rights change along the way, and the number of boxes shown grows from
// case to case.
TEST_F(PropositionsEcran, TransfertConfirmeSelonLesDroits)
{
    // Writes the tool input from document ids. With ids 7 and 8 the list becomes [7,8], and
    // groupement decides whether they end in one invoice or in one each.
    const auto transfert = [](const QVector<qint64>& ids, const char* groupement) {
        QStringList t;
        for (qint64 id : ids)
            t << QString::number(id);
        return QStringLiteral("{\"cible\":\"FACTURE\",\"ids_pieces\":[%1],\"groupement\":\"%2\"}")
            .arg(t.join(u','), QString::fromLatin1(groupement));
    };
    // One invoice: numbered, the list refreshed, its form opened.
    FBoites->Cliquer(QStringLiteral("Oui"));
    // Two orders grouped as UNE_SEULE, hence a single invoice in the confirmation and in the
    // bubble.
    Creer(QStringLiteral("TRANSFERT"), QStringLiteral("proposer_transfert"),
          transfert({Document("CDECLI"), Document("CDECLI")}, "UNE_SEULE"));
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    EXPECT_EQ(FBoites->Vues[0].Titre, u"Transférer des documents");
    EXPECT_TRUE(FBoites->Vues[0].Texte.contains(QStringLiteral("1 document sera créé :")));
    EXPECT_TRUE(FBoites->Vues[0].Texte.contains(
        QStringLiteral("Les documents d'origine sont transférés en entier. Chaque document créé sera numéroté, provisoire tant "
                       "qu'il n'est pas validé.\r\n\r\nFaire ce transfert ?")))
        << FBoites->Vues[0].Texte.toStdString();
    // The invoice just made is the one with the highest id, and the form opened must be for that
    // very record.
    const qint64 facture = Compte(QStringLiteral("SELECT MAX(ID_PIECE) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI'"));
    ASSERT_GT(facture, 0);
    // Checked at both ends only, since the invoice number between them is assigned during the
    // transfer.
    EXPECT_TRUE(Derniere().Texte.startsWith(u"1 document créé : ")) << Derniere().Texte.toStdString();
    EXPECT_TRUE(Derniere().Texte.endsWith(u" DURAND."));
    EXPECT_EQ(Derniere().Note, u"Provisoires tant qu'elles ne sont pas validées.");
    EXPECT_EQ(FChangees, QStringList{u"VENTES.FACTURES"_qs});
    EXPECT_EQ(FOuvertes, QStringList{QStringLiteral("VENTES.FACTURES.FICHE|%1|VENTES.FACTURES").arg(facture)});
    // The panel is refreshed before its links are read, so that they match the latest bubble.
    Pn->Rafraichir();
    ASSERT_EQ(Pn->Liens().size(), 1);

    // Two invoices, kept as drafts for a user who may not validate: none opened, both linked.
    FOuvertes.clear();
    // The orders numbered by the administrator, who may, before the user signs in.
    const QVector<qint64> commandes{Document("CDECLI"), Document("CDECLI")};
    // Kept for the declined and the forbidden transfer further down. They are made now because the
    // session is about to pass to a user with fewer rights.
    const qint64 refusee = Document("CDECLI"), sansDroit = Document("CDECLI");
    Vendeur(Droits({{"VENTES.COMMANDES", TxDroits{dVoir}}, {"VENTES.FACTURES", TxDroits{dVoir, dCreer}}}));
    FBoites->Cliquer(QStringLiteral("Oui"));
    // The same two-order input, but with UNE_PAR_PIECE: two orders give two invoices. This user
    // may create invoices but has no right to validate them, so both stay without a number.
    Creer(QStringLiteral("TRANSFERT"), QStringLiteral("proposer_transfert"), transfert(commandes, "UNE_PAR_PIECE"));
    ASSERT_EQ(FBoites->Vues.size(), 2u);
    EXPECT_TRUE(FBoites->Vues[1].Texte.contains(
        QStringLiteral("Chaque document créé sera gardé en brouillon : vous n'avez pas le droit de numéroter.")));
    EXPECT_EQ(Derniere().Texte, u"2 documents créés : (brouillon) DURAND, (brouillon) DURAND.");
    EXPECT_TRUE(Derniere().Note.isEmpty());
    EXPECT_TRUE(FOuvertes.isEmpty());
    Pn->Rafraichir();
    ASSERT_EQ(Pn->Liens().size(), 2);
    EXPECT_EQ(Pn->Liens()[0]->Texte(), u"› (brouillon) DURAND");

    // Declined: nothing made.
    const qint64 pieces = Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE"));
    FBoites->Cliquer(QStringLiteral("Non"));
    Creer(QStringLiteral("TRANSFERT"), QStringLiteral("proposer_transfert"), transfert({refusee}, "UNE_SEULE"));
    EXPECT_EQ(Derniere().Texte, u"Le transfert n'a pas été fait.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), pieces);

    // Without the right to create the target: an error, no question.
    Vendeur(Droits({{"VENTES.COMMANDES", TxDroits{dVoir}}, {"VENTES.FACTURES", TxDroits{dVoir}}}));
    Creer(QStringLiteral("TRANSFERT"), QStringLiteral("proposer_transfert"), transfert({sansDroit}, "UNE_SEULE"));
    // Still the three boxes of the earlier cases, two accepted and one declined: the missing right
    // is found before any question is put.
    EXPECT_EQ(FBoites->Vues.size(), 3u);
    EXPECT_EQ(Derniere().Texte, u"Le transfert n'est pas fait : vous n'avez pas le droit de créer ce document (Facture).");
    EXPECT_TRUE(Derniere().Erreur);
}

// Whatever becomes of a proposal, the consultation must go on with its full history. Each case
// plays one outcome, then asks a further question and inspects the request sent for it.
TEST_F(PropositionsEcran, LaConsultationContinueApresChaqueIssue)
{
    // Returns the result of the wait instead of asserting inside, so that ASSERT_TRUE around the
    // call stops the test itself.
    const auto demander = [this](const QString& q) {
        Suite(FApi, {ReponseTexte(QStringLiteral("Réponse."))});
        AssistantEtat().Envoyer(q);
        return Attendre([] { return !AssistantEtat().EnCours(); });
    };
    ASSERT_TRUE(demander(QStringLiteral("Question 1 ?")));
    const QString piece = QStringLiteral("{\"type\":\"DEVIS\",\"id_client\":%1,\"lignes\":[{\"id_article\":0,\"designation\":"
                                         "\"Texte\",\"quantite\":1}]}");
    const QString client = QStringLiteral("{\"raison_sociale\":\"Lefort\"}");
    struct Cas {
        const char* Nom;
        QString Genre, Outil, Entree;
        // Queues the answer for the cases that open a box. Left empty when no box is expected, and
        // an empty function must not be called, hence the test in the loop.
        std::function<void()> Boite;
        // Expected text of the last bubble. Empty means the text is not compared, but the error
        // flag still is.
        QString Bulle;
        bool Erreur;
    };
    // One case per outcome: carried out, refused by the user, and failed because the customer id
    // 987654 matches no record.
    const Cas cas[] = {
        {"fait", "DEVIS", "proposer_piece", piece.arg(FDurand), {}, {}, false},
        {"refusé", "CLIENT", "proposer_client", client, [this] { FBoites->Cliquer(QStringLiteral("Non")); },
         u"La fiche client n'a pas été créée."_qs, false},
        {"en échec", "DEVIS", "proposer_piece", piece.arg(987654), {},
         u"La proposition n'a pas pu être ouverte : ce client n'existe plus."_qs, true},
    };
    // Question 1 has been asked above, so the loop numbers its own from 2 and ends at 4.
    int n = 1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        if (c.Boite)
            c.Boite();
        Creer(c.Genre, c.Outil, c.Entree);
        if (!c.Bulle.isEmpty())
            EXPECT_EQ(Derniere().Texte, c.Bulle);
        EXPECT_EQ(Derniere().Erreur, c.Erreur);
        ASSERT_TRUE(demander(QStringLiteral("Question %1 ?").arg(++n)));
        const QByteArray corps = FApi.Requetes().last().Corps;
        // The history must be complete, not just hold the last exchange: after the third case the
        // body has to contain questions 1 to 4.
        for (int i = 1; i <= n; ++i)
            EXPECT_TRUE(corps.contains(QStringLiteral("Question %1 ?").arg(i).toUtf8())) << i;
        // The fixed sentence that Creer() sends. Finding it here would mean a creation had leaked
        // into the consultation.
        EXPECT_FALSE(corps.contains("Prépare-le"));
    }
    // An answer left in the queue would mean that an expected box never opened.
    EXPECT_TRUE(FBoites->ToutRepondu());
}

TEST_F(PropositionsEcran, PdfImpossibleLeCourrielPartSansLui)
{
    // No templates folder: the document cannot be printed.
    TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), QStringLiteral("/nulle/part"));
    Creer(QStringLiteral("COURRIER"), QStringLiteral("proposer_courriel"),
          QStringLiteral("{\"id_client\":%1,\"destinataire\":\"\",\"objet\":\"Devis\",\"texte\":\"Bonjour\",\"id_piece\":%2}")
              .arg(FDurand)
              .arg(Document("DEVCLI")));
    const QVector<TxBulle> b = Bulles();
    // Two bubbles are read from the end: the error about the PDF, then the e-mail itself. A failed
    // PDF is reported but does not stop the e-mail.
    ASSERT_GE(b.size(), 2);
    EXPECT_TRUE(b[b.size() - 2].Texte.startsWith(u"Le PDF du document n'a pas pu être produit : ")) << b[b.size() - 2].Texte.toStdString();
    EXPECT_TRUE(b[b.size() - 2].Erreur);
    EXPECT_TRUE(b.last().Texte.startsWith(u"La messagerie n'est pas réglée"));
    // With no PDF produced, the text to copy must not announce an attachment.
    EXPECT_FALSE(b.last().Texte.contains(u"Pièce jointe préparée"));
}

// Adds what an e-mail with a printed document needs: a folder of installed templates, a contact
// with an address, and a quote whose number can be looked for in the PDF.
class CourrielEcran : public PropositionsEcran {
protected:
    QTemporaryDir FModeles;
    void SetUp() override
    {
        PropositionsEcran::SetUp();
        TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), FModeles.path());
        // Called here and again in TearDown, because each test has its own temporary template
        // folder and must not rely on what was installed in another's.
        report::OublierInstallations();
        // ZOV_RACINE must name the folder that contains editions; when it is unset the path
        // becomes /editions.
        report::InstallerModelesUsine(FModeles.path(), qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
        // This contact is the address the dialog falls back on when the model gives none that can
        // be used.
        Connexion().ExecuterIsole(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, EMAIL, ACTIF) VALUES (%1, "
                                                 "'Compta', 'compta@durand.fr', TRUE)")
                                      .arg(FDurand));
        FDevis = Document("DEVCLI");
        FNumero = P::Charger(FDevis).NumeroAffiche();
    }
    void TearDown() override
    {
        report::OublierInstallations();
        PropositionsEcran::TearDown();
    }
    QString Entree(const char* destinataire) const
    {
        // The doubled backslash leaves a JSON escape in the input, so the model's text holds a
        // real line break. The values are filled one after another, so destinataire must contain
        // neither quotes nor a percent marker.
        return QStringLiteral("{\"id_client\":%1,\"destinataire\":\"%2\",\"objet\":\"Votre devis\",\"texte\":\"Bonjour,\\nvoici "
                              "le devis.\",\"id_piece\":%3}")
            .arg(FDurand)
            .arg(QString::fromUtf8(destinataire))
            .arg(FDevis);
    }
    // Gets the text of a PDF through the pdftotext program, which must be on the path; the two
    // dashes make it read standard input and write standard output. If it cannot run, the result
    // is empty and the search for the quote number fails.
    static QString Texte(const QByteArray& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-"), QStringLiteral("-")});
        p.write(pdf);
        // Signals the end of the input. Without it the program would keep waiting for more data
        // until the 20-second limit.
        p.closeWriteChannel();
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    qint64 FDevis = 0;
    QString FNumero;
};

// Three e-mails go out through one SMTP peer: to the model's address, to the document's contact,
// and without the PDF for a user who may not print. Addresses and attachments are read in the
// dialog, messages at the peer.
TEST_F(CourrielEcran, EnvoyeAvecLePdfParLePairSmtp)
{
    TxPairSmtp pair;
    TxMessagerie::EnregistrerDossier({.Serveur = QStringLiteral("127.0.0.1"), .Port = pair.PortClair(),
                                      .Securite = QStringLiteral("AUCUNE"), .Expediteur = QStringLiteral("atelier@garage.fr"),
                                      .DelaiS = 5});
    QStringList destinataires, pieces;
    // Run on the open dialog and reads its fields by object name while they still exist. The
    // results add up over the test, so the third e-mail is found at index 2.
    const auto lire = [&](QDialog* d) {
        destinataires << d->findChild<TZov_Champ*>(QStringLiteral("A"))->Texte();
        pieces << d->findChild<TZov_Etiquette*>(QStringLiteral("Pieces"))->Texte();
    };
    // The model's address when it holds.
    FBoites->Cliquer(QStringLiteral("Envoyer"), lire);
    Creer(QStringLiteral("COURRIER"), QStringLiteral("proposer_courriel"), Entree("durand@exemple.fr"));
    ASSERT_EQ(destinataires.size(), 1) << Derniere().Texte.toStdString();
    EXPECT_EQ(destinataires[0], u"durand@exemple.fr");
    EXPECT_EQ(Derniere().Texte, u"Courriel en cours d'envoi à durand@exemple.fr : le panneau des envois dit quand il est parti.");
    EXPECT_EQ(Derniere().Note, u"Rien ne part sans vous.");
    // Sending goes on after the assistant is idle, so the peer's messages are read only once the
    // queue has emptied.
    ASSERT_TRUE(AttendreEnvois(60000));
    EXPECT_TRUE(JournalEnvois().last().endsWith(u"Envoi du courriel, terminé : 1 envoyé.")) << JournalEnvois().join(u'/').toStdString();
    const QVector<QJsonObject> messages = pair.Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][QStringLiteral("objet")].toString(), u"Votre devis");
    const QJsonArray jointes = messages[0][QStringLiteral("pieces")].toArray();
    ASSERT_EQ(jointes.size(), 1);
    const QJsonObject pj = jointes[0].toObject();
    EXPECT_TRUE(pj[QStringLiteral("nom")].toString().startsWith(QStringLiteral("Devis ") + FNumero))
        << pj[QStringLiteral("nom")].toString().toStdString();
    // The peer gives the attachment in base64. It is decoded and read as a PDF, which proves that
    // the right quote was attached and not merely a file with the right name.
    EXPECT_TRUE(Texte(QByteArray::fromBase64(pj[QStringLiteral("octets")].toString().toLatin1())).contains(FNumero));
    // The private copy is gone once the dialog closed.
    const QString essai = report::FichierCourriel(QStringLiteral("essai"));
    // The file named essai serves only to learn which folder such copies go to. It is removed at
    // once, before the folder is listed.
    const QDir dossier = QFileInfo(essai).dir();
    QFile::remove(essai);
    EXPECT_TRUE(dossier.entryList({QStringLiteral("Devis *")}, QDir::Files).isEmpty());

    // No address from the model: the document's contact.
    FBoites->Cliquer(QStringLiteral("Envoyer"), lire);
    // The model's text is not an address, so the one expected is that of the contact added in
    // SetUp.
    Creer(QStringLiteral("COURRIER"), QStringLiteral("proposer_courriel"), Entree("pas une adresse"));
    ASSERT_EQ(destinataires.size(), 2);
    EXPECT_EQ(destinataires[1], u"compta@durand.fr");
    ASSERT_TRUE(AttendreEnvois(60000));
    EXPECT_EQ(pair.Messages().size(), 2);
    EXPECT_TRUE(dossier.entryList({QStringLiteral("Devis *")}, QDir::Files).isEmpty());

    // A user who may not print the quote: the e-mail goes without it.
    Vendeur(Droits({{"VENTES.DEVIS", TxDroits{dVoir}}}));
    FBoites->Cliquer(QStringLiteral("Envoyer"), lire);
    Creer(QStringLiteral("COURRIER"), QStringLiteral("proposer_courriel"), Entree("durand@exemple.fr"));
    const QVector<TxBulle> b = Bulles();
    // The warning comes just before the e-mail's own bubble, hence the second from the end.
    EXPECT_EQ(b[b.size() - 2].Texte, u"Le PDF n'est pas joint : vous n'avez pas le droit d'imprimer ce document.");
    EXPECT_TRUE(b[b.size() - 2].Erreur);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[2], u"Aucune pièce jointe");
    ASSERT_TRUE(AttendreEnvois(60000));
    EXPECT_EQ(pair.Messages().size(), 3);
}

// No mail server is set in this test, so no dialog opens. The bubble gives the prepared message to
// copy, with the path of the PDF left on disk.
TEST_F(CourrielEcran, MessagerieNonRegleeLeCourrielAcopier)
{
    Creer(QStringLiteral("COURRIER"), QStringLiteral("proposer_courriel"), Entree("durand@exemple.fr"));
    EXPECT_TRUE(FBoites->Vues.empty());
    const QString t = Derniere().Texte;
    // Two kinds of line break are expected: the screen's own parts are joined with \r\n, while the
    // model's text keeps its single \n.
    ASSERT_TRUE(t.startsWith(u"La messagerie n'est pas réglée (Paramètres ▸ Messagerie) : voici le courriel préparé, à copier."
                             "\r\n\r\nObjet : Votre devis\r\n\r\nBonjour,\nvoici le devis.\r\n\r\nPièce jointe préparée : "))
        << t.toStdString();
    // The path is whatever follows the last " : " in the bubble, and the 3 skips that separator.
    const QString chemin = t.mid(t.lastIndexOf(u" : ") + 3);
    const QFileInfo f(chemin);
    ASSERT_TRUE(f.exists()) << chemin.toStdString();
    EXPECT_TRUE(f.fileName().startsWith(QStringLiteral("Devis ") + FNumero));
    // The user's private mail folder, never the shared temporary one.
    EXPECT_TRUE(f.absolutePath().endsWith(u"/Zov Report/Courriel")) << chemin.toStdString();
    EXPECT_NE(f.absolutePath(), QDir::tempPath());
    // The document is a customer's, so neither the group nor other users may have read permission
    // on the file.
    EXPECT_EQ(f.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QFile pdf(chemin);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Texte(pdf.readAll()).contains(FNumero));
    // Nothing else in the test deletes this copy: it lies in the mail folder, not in a temporary
    // directory that removes itself.
    QFile::remove(chemin);
}

} // namespace
