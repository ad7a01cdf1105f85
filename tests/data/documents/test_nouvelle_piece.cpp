/*
 * Checks what happens to a sales or purchase document when a customer or supplier is put on it:
 * terms, addresses, contacts, depot, port and delivery date. The tests insert their rows through
 * the fixture's helpers, call the functions of P, then compare the resulting document with those
 * rows. The database rows and the date given to DefinirMaintenant are the state behind the
 * results, so rows have to be in place before a party is set. Refusals are checked as well, with
 * the document expected to stay as it was.
 */
#include "data/documents/NouvellePiece.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class TiersDePiece : public DossierPieces {
protected:
    void TearDown() override
    {
        // The date set through DefinirMaintenant lives outside the fixture object, so it has to be
        // reset here or a later test in the same process could still run on 10 March 2026.
        P::DefinirMaintenant({});
        DossierPieces::TearDown();
    }

    // Inserts a bare party, with neither address nor terms; a test adds what it needs with the
    // returned id. The type decides whether PoserClient or PoserFournisseur accepts it.
    static int32_t Tiers(const char* code, const char* type)
    {
        return int32_t(Inserer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS, DEVISE) VALUES (?, ?, 'EUR') "
                                              "RETURNING ID_TIERS"),
                               {QString::fromLatin1(code), QString::fromLatin1(type)}));
    }
    // The spaces around the postal code and in the address text are deliberate test data: the code
    // is expected to come back trimmed, the address text unchanged. A contact of 0 is stored as
    // NULL, meaning no default contact.
    static int32_t Adresse(int32_t tiers, int ordre, const char* nom, bool fact, bool livr, int32_t contact = 0)
    {
        return int32_t(Inserer(
            QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, ORDRE, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, "
                           "FACTURATION_PRINCIPALE, LIVRAISON_PRINCIPALE, ID_CONTACT_DEFAUT) "
                           "VALUES (?, ?, ?, ?, ' 75001 ', 'Paris', 'FR', ?, ?, ?) RETURNING ID_ADRESSE"),
            {tiers, ordre, QString::fromUtf8(nom), QStringLiteral("  1 rue Neuve\n  Bât. B "), fact, livr,
             contact > 0 ? QVariant(contact) : QVariant()}));
    }
    // A null destination is stored as NULL, which makes the contact eligible for billing and
    // delivery alike.
    static int32_t Contact(int32_t tiers, const char* nom, const char* destination, bool actif = true,
                           const char* fonction = "")
    {
        return int32_t(Inserer(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, FONCTION, DESTINATION, ACTIF) "
                                              "VALUES (?, ?, ?, ?, ?) RETURNING ID_CONTACT"),
                               {tiers, QString::fromUtf8(nom), QString::fromUtf8(fonction),
                                destination ? QVariant(QString::fromLatin1(destination)) : QVariant(), actif}));
    }
    static int32_t Depot(const char* code, bool principal)
    {
        return int32_t(Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES (?, ?, ?) "
                                              "RETURNING ID_DEPOT"),
                               {QString::fromLatin1(code), QString::fromLatin1(code), principal}));
    }
    // The customer's terms; the fixture's DUPONT has none.
    void TermesClient(int32_t id, const char* seuil, const char* port, int32_t depot = 0)
    {
        // MONTANT_PORT comes before SEUIL_FRANCO_PORT in the column list, the reverse of the
        // parameters, so port is bound before seuil. REMISE 10 and ESCOMPTE 3 differ from the foot
        // values 5 and 2, which lets a test tell which column was copied.
        Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, CATEGORIE_VENTE, MODE_REGLEMENT, REMISE_PIED, "
                              "ESCOMPTE_PIED, FRAIS_FACTURATION, MONTANT_PORT, SEUIL_FRANCO_PORT, REMISE, ESCOMPTE, "
                              "ID_DEPOT_DEFAUT) VALUES (?, 'FR', 'CHQ', 5, 2, 4.5, ?, ?, 10, 3, ?)"),
               {id, QString::fromLatin1(port), QString::fromLatin1(seuil), depot > 0 ? QVariant(depot) : QVariant()});
    }
    // Builds an unsaved document with one line of quantity 1, so the line total equals the price:
    // "120" gives TotalHtLignes 120. Totals are already computed on return, which lets the refusal
    // test compare them.
    static TxPieceVente AvecLigne(const char* typePiece, const char* prix)
    {
        TxPieceVente p = P::Nouvelle(QString::fromLatin1(typePiece));
        TxLigneVente l;
        l.Libelle = QStringLiteral("Pièce");
        l.Quantite = 1;
        l.PrixUnitaireHt = M(prix);
        p.Lignes << l;
        p.CalculerTotaux();
        return p;
    }
    void SetUp() override
    {
        DossierPieces::SetUp();
        ViderListesLivrees({"DEPOTS"}); // the principal depot is each test's
        // TermesClient writes the codes FR and CHQ, so the category and the payment mode are
        // created before any test calls it.
        Categorie("FR", true, "");
        Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('CHQ', 'Chèque')"));
    }
};

} // namespace

// A refusal has to come before the first change to the document. The values set below are markers
// that a partly applied customer or supplier would overwrite.
TEST_F(TiersDePiece, RefusLaissentLaPieceIntacte)
{
    const int32_t fournisseur = Tiers("FOU1", "FOURNISSEUR");
    TxPieceVente p = AvecLigne("FACCLI", "120");
    p.IdTiers = 7;
    p.Facturation.Nom = QStringLiteral("Avant");
    p.PortHt = M("9.90");
    p.CategorieVente = QStringLiteral("AVANT");
    struct Cas {
        std::function<void(TxPieceVente&)> appel;
        QString message;
    };
    // An id of zero or less asks the user to choose; an id that is unknown, or belongs to a party
    // of the other type, is reported as no longer existing.
    const QVector<Cas> cas{
        {[](TxPieceVente& x) { P::PoserClient(x, 0); }, QStringLiteral("Choisissez le client.")},
        {[](TxPieceVente& x) { P::PoserClient(x, -4); }, QStringLiteral("Choisissez le client.")},
        {[](TxPieceVente& x) { P::PoserClient(x, 99999); },
         QStringLiteral("Ce client n'existe plus.")},
        {[&](TxPieceVente& x) { P::PoserClient(x, fournisseur); },
         QStringLiteral("Ce client n'existe plus.")},
        {[](TxPieceVente& x) { P::PoserFournisseur(x, 0); }, QStringLiteral("Choisissez le fournisseur.")},
        {[](TxPieceVente& x) { P::PoserFournisseur(x, 99999); },
         QStringLiteral("Ce fournisseur n'existe plus.")},
        {[&](TxPieceVente& x) { P::PoserFournisseur(x, FClient); },
         QStringLiteral("Ce fournisseur n'existe plus.")},
    };
    for (const Cas& c : cas) {
        // Each case gets a fresh copy, so a change made by one refusal cannot affect the next.
        TxPieceVente x = p;
        EXPECT_EQ(Refus([&] { c.appel(x); }), c.message);
        EXPECT_EQ(x.IdTiers, 7) << c.message.toStdString();
        EXPECT_EQ(x.Facturation.Nom, QStringLiteral("Avant"));
        EXPECT_EQ(x.PortHt, M("9.90"));
        EXPECT_EQ(x.CategorieVente, QStringLiteral("AVANT"));
        EXPECT_EQ(x.TotalHtLignes, M("120"));
        EXPECT_EQ(x.Lignes.size(), 1);
    }
    EXPECT_THROW(P::NouvellePourClient(0, QStringLiteral("DEVCLI")), EZov);
    EXPECT_THROW(P::NouvellePourFournisseur(99999, QStringLiteral("CDEFOU")), EZov);
}

TEST_F(TiersDePiece, ClientCopieSesConditionsSurLaPieceEnCours)
{
    const int32_t principal = Depot("PRINC", true);
    const int32_t propre = Depot("ATELIER", false);
    const int32_t dupont = FClient;
    Ecrire(QStringLiteral("UPDATE TIERS SET DEVISE = 'EUR' WHERE ID_TIERS = ?"), {dupont});
    // Inserted first but ranked second: taking Facturation by insertion order or Livraison by rank
    // would give the wrong name. The spaces around the name must be gone once it is copied.
    Adresse(dupont, 2, "  Dupont Livraison ", false, true);
    Adresse(dupont, 1, "Dupont SA", true, false);
    TermesClient(dupont, "0", "12.50", propre);
    const int32_t sansAdresse = Tiers("NU", "CLIENT"); // no terms either

    TxPieceVente p = AvecLigne("FACCLI", "100");
    p.Numero = QStringLiteral("F0001");
    // A foot discount entered as an amount must give way to the customer's percentage. The 3 is
    // cleared, and 5 % of the 100 line gives the TotalRemisePied of 5 expected below.
    p.RemisePiedMontant = M("3");
    P::PoserClient(p, dupont);
    EXPECT_EQ(p.IdTiers, dupont);
    EXPECT_EQ(p.CodeTiers, QStringLiteral("DUPONT"));
    // The party's name is taken from the billing address; without an address it falls back to the
    // code, as NU shows further down.
    EXPECT_EQ(p.NomTiers, QStringLiteral("Dupont SA"));
    EXPECT_EQ(p.Facturation.Nom, QStringLiteral("Dupont SA"));
    EXPECT_EQ(p.Facturation.CodePostal, QStringLiteral("75001"));
    EXPECT_EQ(p.Livraison.Nom, QStringLiteral("Dupont Livraison"));
    EXPECT_EQ(p.CategorieVente, QStringLiteral("FR"));
    EXPECT_EQ(p.ModeReglement, QStringLiteral("CHQ"));
    EXPECT_EQ(p.Devise, QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(p.RemisePied, 5);
    EXPECT_DOUBLE_EQ(p.EscomptePied, 2);
    EXPECT_TRUE(p.RemisePiedMontant.EstNul());
    EXPECT_EQ(p.FraisHt, M("4.5"));
    EXPECT_EQ(p.PortHt, M("12.50"));
    // The customer's own depot wins over the principal one, which serves as the fallback when the
    // terms name none.
    EXPECT_EQ(p.IdDepot, propre);
    // The document itself is kept and recomputed with the new terms.
    EXPECT_EQ(p.TypePiece, QStringLiteral("FACCLI"));
    EXPECT_EQ(p.Numero, QStringLiteral("F0001"));
    EXPECT_EQ(p.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(p.Lignes[0].Remise, 0); // the customer's line discount is not copied
    EXPECT_EQ(p.TotalRemisePied, M("5"));

    // Another customer: its empty addresses replace the previous ones.
    P::PoserClient(p, sansAdresse);
    EXPECT_EQ(p.NomTiers, QStringLiteral("NU"));
    EXPECT_TRUE(p.Facturation.EstVide());
    EXPECT_TRUE(p.Livraison.EstVide());
    EXPECT_TRUE(p.Facturation.Nom.isEmpty());
    EXPECT_EQ(p.IdDepot, principal);
    // With no terms row for this customer, the category left by DUPONT must be cleared, not kept.
    EXPECT_TRUE(p.CategorieVente.isEmpty());

    const TxPieceVente n = P::NouvellePourClient(dupont, QStringLiteral("DEVCLI"));
    EXPECT_EQ(n.IdTiers, dupont);
    EXPECT_EQ(n.Etat, QStringLiteral("BROUILLON"));
    EXPECT_FALSE(n.DateValidite.EstVide());
}

TEST_F(TiersDePiece, FrancoDePortAPartirDuSeuil)
{
    struct Cas {
        const char* seuil;
        const char* lignes;
        const char* port;
    };
    // The threshold is inclusive: 500 reaches 500 and port is 0, while 499.99 pays 25. A zero or
    // negative threshold means there is none, so even 10000 pays. The comparison uses the line
    // total alone: the 5 % foot discount would bring 500 down to 475, and the 4.5 fees would lift
    // 499.99 to 504.49, yet neither changes the result.
    const Cas cas[] = {
        {"500", "500", "0"}, {"500", "499.99", "25"}, {"500", "650", "0"}, {"0", "10000", "25"}, {"-1", "600", "25"}};
    for (const Cas& c : cas) {
        // The terms of the previous case are removed first, so the customer has a single terms row
        // when PoserClient reads it.
        Ecrire(QStringLiteral("DELETE FROM TIERS_CLIENT"));
        TermesClient(FClient, c.seuil, "25");
        TxPieceVente p = AvecLigne("CDECLI", c.lignes);
        P::PoserClient(p, FClient);
        EXPECT_EQ(p.PortHt, M(c.port)) << c.seuil << " / " << c.lignes;
    }
}

TEST_F(TiersDePiece, ContactSupprimeRemplaceParLeSeulPossible)
{
    const int32_t ancien = Contact(FClient, "Ancien", "FACTURATION");
    Adresse(FClient, 1, "Dupont SA", true, false, ancien);
    Adresse(FClient, 2, "Entrepôt", false, true);
    const int32_t marie = Contact(FClient, " Marie ", "FACTURATION");
    // Being without a destination, this contact would suit both addresses; if inactive contacts
    // counted, Marie and Paul would no longer be sole candidates and neither would be chosen.
    Contact(FClient, "Inactif", nullptr, false);
    const int32_t paul = Contact(FClient, "Paul", "LIVRAISON");
    Ecrire(QStringLiteral("DELETE FROM TIERS_CONTACTS WHERE ID_CONTACT = ?"), {ancien});

    TxPieceVente p = P::NouvellePourClient(FClient, QStringLiteral("FACCLI"));
    EXPECT_EQ(p.Facturation.IdContact, marie);
    EXPECT_EQ(p.Facturation.Contact, QStringLiteral("Marie"));
    EXPECT_EQ(p.Livraison.IdContact, paul);
    EXPECT_EQ(p.Livraison.Contact, QStringLiteral("Paul"));

    // An address still naming a contact deleted since.
    TxAdressePiece a;
    a.IdContact = ancien;
    a.Contact = QStringLiteral("Ancien");
    P::CompleterContact(a, FClient, QStringLiteral("FACTURATION"));
    EXPECT_EQ(a.IdContact, marie);
    EXPECT_EQ(a.Contact, QStringLiteral("Marie"));
    a.IdContact = ancien;
    // Without a party there is nobody to choose from, so both the stale id and its name are
    // cleared.
    P::CompleterContact(a, 0, QStringLiteral("FACTURATION"));
    EXPECT_EQ(a.IdContact, 0);
    EXPECT_TRUE(a.Contact.isEmpty());
    // A contact that exists is kept, whatever its destination.
    a.IdContact = paul;
    P::CompleterContact(a, FClient, QStringLiteral("FACTURATION"));
    // The name was emptied by the call with party 0, so "Paul" here was read again from the
    // contact's row.
    EXPECT_EQ(a.Contact, QStringLiteral("Paul"));

    // Two candidates: none is chosen.
    Contact(FClient, "Zoé", "");
    a.IdContact = 0;
    // Zoé now competes with Marie for billing. The name Paul left from the previous call must go
    // too, or the address would show a contact with no id.
    P::CompleterContact(a, FClient, QStringLiteral("FACTURATION"));
    EXPECT_EQ(a.IdContact, 0);
    EXPECT_TRUE(a.Contact.isEmpty());
}

TEST_F(TiersDePiece, LivraisonCopieDeLaFacturationSansAdresseDeLivraison)
{
    const int32_t marie = Contact(FClient, "Marie", "FACTURATION");
    Adresse(FClient, 1, "Dupont SA", false, false, marie);
    const TxPieceVente p = P::NouvellePourClient(FClient, QStringLiteral("BLCLI"));
    EXPECT_EQ(p.Facturation.Nom, QStringLiteral("Dupont SA")); // first address, none principal
    EXPECT_EQ(p.Livraison.Nom, QStringLiteral("Dupont SA"));
    // Marie is a billing contact, so a search by delivery destination would not find her; she
    // arrives because the whole billing address is copied, contact included.
    EXPECT_EQ(p.Livraison.IdContact, marie);
    EXPECT_EQ(p.Livraison.Contact, QStringLiteral("Marie"));
}

TEST_F(TiersDePiece, FournisseurEtDelaiDeLivraison)
{
    const int32_t principal = Depot("PRINC", true);
    const int32_t fou = Tiers("FOU1", "FOURNISSEUR");
    // Flagged for delivery too, yet Livraison must stay empty on the order: a supplier's address
    // is used for billing only.
    Adresse(fou, 1, "Grossiste", true, true);
    Categorie("ACH", true, "");
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS, CATEGORIE_ACHAT, MODE_REGLEMENT, DELAI_LIVRAISON, "
                          "MONTANT_PORT, SEUIL_FRANCO_PORT, REMISE_NEGOCIEE, ESCOMPTE_NEGOCIE, FRAIS_FACTURATION) "
                          "VALUES (?, 'ACH', 'CHQ', 3, 15, 300, 4, 1, 2)"),
           {fou});
    P::DefinirMaintenant(DateHeure::Depuis(2026, 3, 10, 9, 15, 0, 0));

    TxPieceVente c = P::NouvellePourFournisseur(fou, QStringLiteral("CDEFOU"));
    // Three days of lead time from 10 March give 13 March, and the 9:15 of the current time is
    // dropped.
    EXPECT_EQ(c.DateLivraison, DateHeure::Depuis(2026, 3, 13));
    EXPECT_EQ(c.IdTiers, fou);
    EXPECT_EQ(c.NomTiers, QStringLiteral("Grossiste"));
    EXPECT_EQ(c.Facturation.Nom, QStringLiteral("Grossiste"));
    EXPECT_TRUE(c.Livraison.EstVide());
    EXPECT_EQ(c.CategorieAchat, QStringLiteral("ACH"));
    EXPECT_TRUE(c.CategorieVente.isEmpty());
    EXPECT_EQ(c.ModeReglement, QStringLiteral("CHQ"));
    EXPECT_EQ(c.ModeLivraison, QStringLiteral("SOCIETE"));
    // The negotiated discount and escompte go to the foot of the document, unlike a customer's
    // REMISE, which is not copied.
    EXPECT_DOUBLE_EQ(c.RemisePied, 4);
    EXPECT_DOUBLE_EQ(c.EscomptePied, 1);
    EXPECT_EQ(c.FraisHt, M("2"));
    // The new order has no lines, so its total of 0 is below the 300 threshold and port is
    // charged.
    EXPECT_EQ(c.PortHt, M("15"));
    EXPECT_EQ(c.IdDepot, principal);

    // A stored order keeps its date; other kinds get none.
    TxPieceVente stockee = P::Nouvelle(QStringLiteral("CDEFOU"));
    stockee.Existant = true;
    stockee.DateLivraison = DateHeure::Depuis(2026, 4, 1);
    P::PoserFournisseur(stockee, fou);
    EXPECT_EQ(stockee.DateLivraison, DateHeure::Depuis(2026, 4, 1));
    EXPECT_TRUE(P::NouvellePourFournisseur(fou, QStringLiteral("FACFOU")).DateLivraison.EstVide());
    // This kind takes the current day itself, without the three days of lead time.
    EXPECT_EQ(P::NouvellePourFournisseur(fou, QStringLiteral("BRFOU")).DateLivraison,
              DateHeure::Depuis(2026, 3, 10));

    // A supplier in place of a customer: the sales terms go.
    TxPieceVente v = AvecLigne("CDEFOU", "300");
    v.CategorieVente = QStringLiteral("FR");
    v.IdRepresentant = 5;
    P::PoserFournisseur(v, fou);
    EXPECT_TRUE(v.CategorieVente.isEmpty());
    EXPECT_EQ(v.IdRepresentant, 0);
    // The 300 line just reaches the supplier's threshold of 300, so the port of 15 is waived,
    // inclusive as for customers.
    EXPECT_TRUE(v.PortHt.EstNul());
}

TEST_F(TiersDePiece, AdressesEtContactsDuTiers)
{
    // Inserted out of rank, and sharing rank 2 with the third address: the list goes by ORDRE,
    // then ties keep the order of insertion.
    const int32_t a2 = Adresse(FClient, 2, "  Deuxième ", false, true);
    const int32_t a1 = Adresse(FClient, 1, "Première", true, false);
    const int32_t a3 = Adresse(FClient, 2, "Troisième", false, false);
    const QVector<TxAdresseTiers> adresses = P::AdressesDuTiers(FClient);
    ASSERT_EQ(adresses.size(), 3);
    EXPECT_EQ(adresses[0].Id, a1);
    EXPECT_EQ(adresses[1].Id, a2);
    EXPECT_EQ(adresses[2].Id, a3);
    EXPECT_EQ(adresses[1].Nom, QStringLiteral("Deuxième"));
    EXPECT_EQ(adresses[1].Adresse, QStringLiteral("  1 rue Neuve\n  Bât. B "));
    EXPECT_EQ(adresses[1].CodePostal, QStringLiteral("75001"));
    EXPECT_TRUE(adresses[0].FacturationPrincipale);
    EXPECT_TRUE(adresses[1].LivraisonPrincipale);
    EXPECT_EQ(adresses[0].IdContactDefaut, 0);
    EXPECT_TRUE(P::AdressesDuTiers(0).isEmpty());

    const int32_t bob = Contact(FClient, "Bob", "LIVRAISON", true, " Chef ");
    const int32_t alice = Contact(FClient, "Alice", nullptr);
    // Aaron would come first by name, so listing inactive contacts would shift every position
    // checked below.
    Contact(FClient, "Aaron", "FACTURATION", false);
    const int32_t carl = Contact(FClient, "Carl", "FACTURATION");
    const int32_t dan = Contact(FClient, "Dan", "  ");
    Ecrire(QStringLiteral("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, DESTINATION) VALUES (?, 'Eve', 'FACTURATION')"),
           {FClient}); // ACTIF left NULL
    auto ids = [](const QVector<TxContactTiers>& v) {
        QVector<int32_t> r;
        for (const auto& c : v)
            r << c.Id;
        return r;
    };
    const QVector<TxContactTiers> tous = P::ContactsDuTiers(FClient, QString());
    // Five of the six contacts: Eve counts as active because a NULL ACTIF is not a refusal, and
    // Aaron is left out.
    ASSERT_EQ(tous.size(), 5);
    // Sorted by name, since Bob was inserted before Alice. Eve's id was not kept, hence the
    // comparison of the first four.
    EXPECT_EQ(ids(tous).mid(0, 4), (QVector<int32_t>{alice, bob, carl, dan}));
    EXPECT_TRUE(tous[1].Actif);
    EXPECT_EQ(tous[1].Fonction, QStringLiteral("Chef"));
    // The requested destination is trimmed before matching. Alice with NULL and Dan with blanks
    // fit any destination, so they appear in both filtered lists.
    EXPECT_EQ(P::ContactsDuTiers(FClient, QStringLiteral(" LIVRAISON ")).size(), 3); // Alice, Bob, Dan
    EXPECT_EQ(ids(P::ContactsDuTiers(FClient, QStringLiteral("LIVRAISON"))), (QVector<int32_t>{alice, bob, dan}));
    EXPECT_EQ(P::ContactsDuTiers(FClient, QStringLiteral("FACTURATION")).size(), 4); // Alice, Carl, Dan, Eve
    EXPECT_TRUE(P::ContactsDuTiers(0, QString()).isEmpty());

    EXPECT_EQ(P::NomContact(bob), QStringLiteral("Bob"));
    EXPECT_TRUE(P::NomContact(0).isEmpty());
    // An unknown id gives an empty name instead of an exception.
    EXPECT_TRUE(P::NomContact(987654).isEmpty());
    EXPECT_EQ(P::LibelleContact(tous[1]), QStringLiteral("Bob, Chef"));
    TxContactTiers sansFonction;
    sansFonction.Nom = QStringLiteral(" Alice ");
    sansFonction.Fonction = QStringLiteral("  ");
    // A function made of blanks counts as none, so no comma follows the trimmed name.
    EXPECT_EQ(P::LibelleContact(sansFonction), QStringLiteral("Alice"));
}
