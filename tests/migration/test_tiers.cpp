/*
 * Runs the steps that carry customers and suppliers from the old base into a dossier, and compares
 * what the dossier's own stores then read back with the expected values. The first tests fill
 * in-memory old tables through one fixture, which runs the parameters step, then the customers,
 * then the suppliers, and leaves the report, the counters and the map from old codes to new ids to
 * be checked. Rows must therefore be added before the run is launched. The last test drives a
 * whole run instead, first as a trial and then applied, and compares the state of the dossier
 * before and after.
 */
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/Tva.h"
#include "data/vehicles/Vehicules.h"
#include "data/reference/Fournisseurs.h"
#include "migration/Parametres.h"
#include "migration/Tiers.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The order of this list is the layout of a row: the table's columns and the values of each row
// are both built from it. A column added here needs no change in the tests, since a value that a
// test does not name stays empty.
const QStringList ColonnesClient = {
    QStringLiteral("Code"),     QStringLiteral("Nom"),         QStringLiteral("Civilite"),    QStringLiteral("Famille"),
    QStringLiteral("ModeReg"),  QStringLiteral("Remise"),      QStringLiteral("Compte"),      QStringLiteral("Memo"),
    QStringLiteral("DateCreation"), QStringLiteral("CompteBloque"), QStringLiteral("ExclureRelance"), QStringLiteral("FacAdr"),
    QStringLiteral("FacAdr1"),  QStringLiteral("FacCp"),       QStringLiteral("FacVille"),    QStringLiteral("FacPays"),
    QStringLiteral("FacTel"),   QStringLiteral("FacFax"),      QStringLiteral("FacPortable"), QStringLiteral("FacEMail"),
    QStringLiteral("FacAdInternet"), QStringLiteral("FacCorres"), QStringLiteral("LivAdr"),  QStringLiteral("LivAdr1"),
    QStringLiteral("LivCp"),    QStringLiteral("LivVille"),    QStringLiteral("LivPays"),     QStringLiteral("LivTel"),
    QStringLiteral("LivFax"),   QStringLiteral("LivPortable"), QStringLiteral("LivEMail"),    QStringLiteral("LivAdInternet"),
    QStringLiteral("LivCorres"), QStringLiteral("Secteur"),    QStringLiteral("Solde"),       QStringLiteral("Region"),
};

// Same rule as for the customers: the table and its rows must be built from this one list, or
// values would land under the wrong column.
const QStringList ColonnesFournisseur = {
    QStringLiteral("Code"),      QStringLiteral("Nom"),      QStringLiteral("Adresse"),       QStringLiteral("Adresse1"),
    QStringLiteral("CodePostal"), QStringLiteral("Ville"),   QStringLiteral("Pays"),          QStringLiteral("Telephone"),
    QStringLiteral("Fax"),       QStringLiteral("Portable"), QStringLiteral("EMail"),         QStringLiteral("AdInternet"),
    QStringLiteral("Correspondant"), QStringLiteral("Compte"), QStringLiteral("Reglement"),   QStringLiteral("Memo"),
    QStringLiteral("CA"),
};

// Turns column names into typed columns by looking each one up in a small table of exceptions.
// Text is the fallback, so a new column holding a number, a date, a boolean or a memo has to be
// entered in that table too.
QVector<TxColonneAccess> Colonnes(const QStringList& noms)
{
    // Shared by both lists of columns: Remise, Solde, DateCreation and the two booleans serve the
    // customers, CA the suppliers, and Memo both.
    static const QHash<QString, TxCategorieAccess> types = {
        {QStringLiteral("Remise"), caDecimal},         {QStringLiteral("DateCreation"), caDate}, {QStringLiteral("CompteBloque"), caBooleen},
        {QStringLiteral("ExclureRelance"), caBooleen}, {QStringLiteral("Solde"), caDecimal},     {QStringLiteral("CA"), caDecimal},
        {QStringLiteral("Memo"), caMemo},
    };
    QVector<TxColonneAccess> r;
    for (const QString& n : noms)
        r.push_back({n, types.value(n, caTexte)});
    return r;
}

// A row in the table's column order from the values given by name.
QVariantList Ligne(const QStringList& noms, const QHash<QString, QVariant>& valeurs)
{
    QVariantList l;
    // A name without a value gives an invalid QVariant, which stands for an empty field, and so
    // keeps the later values in their places. A misspelt name in the values is never looked up, so
    // it is dropped silently.
    for (const QString& n : noms)
        l << valeurs.value(n);
    return l;
}

// A dossier with what the customers need, the old reference tables, and
// the first step already run (nine-character accounts imposed, maps made).
struct Tiers : EtapesReprise {
    // Prepares both sides that the steps have to match: the reference rows of the dossier first,
    // then the old tables that point to them. The steps themselves are not run here, so a test can
    // still add rows and tables.
    Tiers()
    {
        // Each statement matches on CODE, so it works whether or not the dossier already has that
        // row. The price types are a trap: ZZ has the lowest ORDRE, 0, but is inactive, and TTC is
        // written before BASE although its ORDRE is 2 against 1. The customer is expected to get
        // BASE, the first active one by ORDRE.
        for (const char* sql : {"UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('DE', 'Allemagne', 'UE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVUE', 'Union', 'UE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES ('ZZ', 'Inactif', 0, FALSE) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('TTC', 'Public', 2) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1) MATCHING (CODE)"})
            Ecrire(QString::fromUtf8(sql));
        const QVector<TxColonneAccess> codeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};
        Table(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}});
        // The old codes differ from those of the dossier, so the names make the link: F is France
        // and gives FR, D is Allemagne and gives DE. X is named Deutschland, which no country of
        // the dossier is called, and serves as the country without correspondence.
        Table(QStringLiteral("Pays"), codeNom)
            .Ajouter({QStringLiteral("F"), QStringLiteral("France")})
            .Ajouter({QStringLiteral("D"), QStringLiteral("Allemagne")})
            .Ajouter({QStringLiteral("X"), QStringLiteral("Deutschland")});
        Table(QStringLiteral("Famille Client"), codeNom)
            .Ajouter({QStringLiteral("PART"), QStringLiteral("Particuliers")})
            .Ajouter({QStringLiteral("RIV"), QStringLiteral("Rivuras")});
        Table(QStringLiteral("ModeReglement"), codeNom).Ajouter({QStringLiteral("CH"), QStringLiteral("Chèque")});
        // The address of the table is kept so that the tests can go on adding customers after the
        // constructor has returned.
        Clients = &Table(QStringLiteral("Client"), Colonnes(ColonnesClient));
    }
    // Adds one old customer from the values a test names; the other columns stay empty.
    void Client(QHash<QString, QVariant> v)
    {
        // Region gets the same value on each row, over any value the test gave, so that the column
        // is constant across the table. The steps must then report it once in the journal instead
        // of copying it into the notes.
        v.insert(QStringLiteral("Region"), QStringLiteral("IDF"));
        Clients->Ajouter(Ligne(ColonnesClient, v));
    }
    // Hides the base's Lancer, which takes the step to run; hence the qualified calls below.
    void Lancer()
    {
        // The order matters: the parameters step makes the maps by which the next two translate
        // families, payment modes and countries, and it sets the account length that they must
        // respect.
        EtapesReprise::Lancer(ReprendreParametres);
        EtapesReprise::Lancer(ReprendreClients);
        EtapesReprise::Lancer(ReprendreFournisseurs);
    }
    // Gives the new id recorded for an old code, or 0 when there is none. Keys are in upper case,
    // so a customer whose old code is c1 is found under C1, and a supplier's key starts with F|,
    // as in F|C1.
    int32_t Id(const QString& cle) const { return Contexte->Clients.value(cle); }

    // Points into the old base and owns nothing; null until the end of the constructor.
    TxTableMemoire* Clients = nullptr;
};

// The message expected for an account longer than the nine characters imposed. 41100000012 has
// eleven, and unlike a short account it cannot be brought to the length by adding zeros.
const QString Refuse = QStringLiteral("Le compte 41100000012 fait 11 caractères : le dossier impose 9 caractères à tous les comptes "
                                      "(Administration ▸ Comptabilité).");

// One run over seven customers, each built for its own cases, then each read back through the
// customer store. They share one run because the constant-column rule and the totals depend on the
// whole table.
TEST(TiersReprise, ClientsParLeMagasinDesClients)
{
    Tiers t;
    // The full record. Its family and payment mode are in lower case while the old tables have
    // PART and CH, so the links must hold whatever the case. Solde is filled in too, but the
    // expected note does not mention it.
    t.Client({{QStringLiteral("Code"), QStringLiteral("C1")}, {QStringLiteral("Nom"), QStringLiteral("Durand")},
              {QStringLiteral("Civilite"), QStringLiteral("Mme")}, {QStringLiteral("Famille"), QStringLiteral("part")},
              {QStringLiteral("ModeReg"), QStringLiteral("ch")}, {QStringLiteral("Remise"), 5.0},
              {QStringLiteral("Compte"), QStringLiteral("411")}, {QStringLiteral("Memo"), QStringLiteral("Bon client")},
              {QStringLiteral("DateCreation"), QDate(2019, 5, 4)}, {QStringLiteral("CompteBloque"), true},
              {QStringLiteral("FacAdr"), QStringLiteral("1 rue A")}, {QStringLiteral("FacAdr1"), QStringLiteral("Bât. 2")},
              {QStringLiteral("FacCp"), QStringLiteral("75001")}, {QStringLiteral("FacVille"), QStringLiteral("Paris")},
              {QStringLiteral("FacPays"), QStringLiteral("f")}, {QStringLiteral("FacTel"), QStringLiteral("0102")},
              {QStringLiteral("FacEMail"), QStringLiteral("d@x.fr")}, {QStringLiteral("Secteur"), QStringLiteral("Nord")},
              {QStringLiteral("Solde"), 100.0}});
    // Famille is not a title the dossier knows, so the word must not be lost: it goes back in
    // front of the name, giving Famille Dupont with an empty title.
    t.Client({{QStringLiteral("Code"), QStringLiteral("C2")}, {QStringLiteral("Nom"), QStringLiteral("Dupont")},
              {QStringLiteral("Civilite"), QStringLiteral("Famille")}, {QStringLiteral("ExclureRelance"), true}});
    // No name at all, and a title written with a full stop and in lower case: the code has to
    // serve as the name, and sarl. has to be recognised as SARL.
    t.Client({{QStringLiteral("Code"), QStringLiteral("C3")}, {QStringLiteral("Civilite"), QStringLiteral("sarl.")},
              {QStringLiteral("Famille"), QStringLiteral("RIV")}});
    // Delivery elsewhere by its postcode alone, with a phone of its own.
    t.Client({{QStringLiteral("Code"), QStringLiteral("C4")}, {QStringLiteral("Nom"), QStringLiteral("Martin")},
              {QStringLiteral("FacAdr"), QStringLiteral("2 rue B")}, {QStringLiteral("FacCp"), QStringLiteral("69001")},
              {QStringLiteral("FacVille"), QStringLiteral("Lyon")}, {QStringLiteral("LivAdr"), QStringLiteral("2 rue B")},
              {QStringLiteral("LivCp"), QStringLiteral("69002")}, {QStringLiteral("LivVille"), QStringLiteral("Lyon")},
              {QStringLiteral("LivPays"), QStringLiteral("D")}, {QStringLiteral("LivTel"), QStringLiteral("0499")}});
    // The same place told by case only; delivery contact fields repeating the billing ones.
    t.Client({{QStringLiteral("Code"), QStringLiteral("C5")}, {QStringLiteral("Nom"), QStringLiteral("Petit")},
              {QStringLiteral("FacAdr"), QStringLiteral("3 rue C")}, {QStringLiteral("FacVille"), QStringLiteral("Nice")},
              {QStringLiteral("LivAdr"), QStringLiteral("3 RUE C")}, {QStringLiteral("LivVille"), QStringLiteral("NICE")},
              {QStringLiteral("FacTel"), QStringLiteral("01")}, {QStringLiteral("FacCorres"), QStringLiteral("Jean")},
              {QStringLiteral("LivTel"), QStringLiteral("01")}, {QStringLiteral("LivCorres"), QStringLiteral("JEAN")},
              {QStringLiteral("LivAdInternet"), QStringLiteral("www.petit.fr")}});
    // The only row to be refused, for its account of eleven characters. The rows after it must
    // still be carried over, which C8 shows.
    t.Client({{QStringLiteral("Code"), QStringLiteral("C7")}, {QStringLiteral("Nom"), QStringLiteral("Trop long")},
              {QStringLiteral("Compte"), QStringLiteral("41100000012")}});
    t.Client({{QStringLiteral("Code"), QStringLiteral("C8")}, {QStringLiteral("Nom"), QStringLiteral("Schmidt")},
              {QStringLiteral("FacPays"), QStringLiteral("X")}});
    t.Lancer();

    // Seven rows are read and one is refused, which leaves six. The journal is printed on failure
    // because it tells which row was refused and why.
    EXPECT_TRUE(t.Rapport.Resume().contains(QStringLiteral("  Clients : 6 repris sur 7"))) << t.Rapport.Resume().join(u'\n').toStdString();
    EXPECT_EQ(t.Contexte->Refus(), 1);
    // Only the start of the line is compared, up to the opening bracket, so the test does not
    // depend on what the journal puts between the brackets.
    const QString avertissement = QStringLiteral("  A REGARDER  client C7 : refusé par Zov Rorade (") + Refuse + QStringLiteral(") [");
    EXPECT_TRUE(std::any_of(t.Rapport.Journal().begin(), t.Rapport.Journal().end(),
                            [&](const QString& l) { return l.startsWith(avertissement); }))
        << t.Rapport.Journal().join(u'\n').toStdString();
    // A refused customer must leave nothing behind: neither an id in the map, which later steps
    // would follow, nor a row in TIERS.
    EXPECT_FALSE(t.Contexte->Clients.contains(QStringLiteral("C7")));
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'C7'")), 0);
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("clients lus")), 7);
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("civilites remises devant le nom")), 1);
    // Only C4 counts: its delivery place really differs, while that of C5 is the billing address
    // in capitals.
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("adresses de livraison")), 1);

    const TxFicheClient c1 = TxClients::Lire(t.Id(QStringLiteral("C1")));
    EXPECT_EQ(c1.Code, QStringLiteral("C1"));
    EXPECT_EQ(c1.Statut, QStringLiteral("PARTICULIER"));
    EXPECT_EQ(c1.Famille, QStringLiteral("PART"));
    EXPECT_EQ(c1.ModeReglement, QStringLiteral("COMPTANT"));
    EXPECT_EQ(c1.Remise, 5);
    EXPECT_EQ(c1.TypeTarif, QStringLiteral("BASE"));
    EXPECT_EQ(c1.CategorieVente, QStringLiteral("CVFR"));
    // The old account 411 is filled on the right with zeros up to nine characters.
    EXPECT_EQ(c1.CompteComptable, QStringLiteral("411000000"));
    EXPECT_TRUE(c1.CompteBloque);
    EXPECT_FALSE(c1.ExclureRelances);
    // The note is the old memo, a blank line, then a heading and one line for each old value that
    // has no field of its own. Secteur is kept because only this row fills it, so the column is
    // not constant.
    EXPECT_EQ(c1.Note, QStringLiteral("Bon client\r\n\r\nRepris de l'ancien logiciel :\r\nSecteur : Nord"));
    // The old column gives a date, so the time of day is left out of the comparison.
    EXPECT_EQ(c1.CreeLe.SansHeure(), DateHeure::Depuis(2019, 5, 4));
    ASSERT_EQ(c1.Adresses.size(), 1);
    EXPECT_EQ(c1.Adresses[0].Nom, QStringLiteral("Durand"));
    EXPECT_EQ(c1.Adresses[0].Civilite, QStringLiteral("MME"));
    EXPECT_EQ(c1.Adresses[0].Adresse, QStringLiteral("1 rue A\r\nBât. 2"));
    EXPECT_EQ(c1.Adresses[0].CodePostal + u' ' + c1.Adresses[0].Ville + u' ' + c1.Adresses[0].Pays, QStringLiteral("75001 Paris FR"));
    // Without a delivery address, the single address must be the main one for both billing and
    // delivery.
    EXPECT_TRUE(c1.Adresses[0].FacturationPrincipale && c1.Adresses[0].LivraisonPrincipale);
    ASSERT_EQ(c1.Contacts.size(), 1);
    EXPECT_EQ(c1.Contacts[0].Nom, QStringLiteral("Durand"));
    EXPECT_EQ(c1.Contacts[0].Telephone + u' ' + c1.Contacts[0].Email, QStringLiteral("0102 d@x.fr"));
    // An empty destination is a contact not reserved for deliveries; compare C4, whose contact
    // comes from the delivery phone and is marked LIVRAISON.
    EXPECT_EQ(c1.Contacts[0].Destination, QString());

    const TxFicheClient c2 = TxClients::Lire(t.Id(QStringLiteral("C2")));
    EXPECT_EQ(c2.Adresses.value(0).Nom, QStringLiteral("Famille Dupont"));
    EXPECT_EQ(c2.Adresses.value(0).Civilite, QString());
    // No old country at all gives France. This differs from C8, whose old country is filled but
    // unknown: there the country stays empty and the old text goes into the note.
    EXPECT_EQ(c2.Adresses.value(0).Pays, QStringLiteral("FR"));
    EXPECT_EQ(c2.CategorieVente, QStringLiteral("CVFR"));
    EXPECT_EQ(c2.Statut, QStringLiteral("PARTICULIER"));
    EXPECT_TRUE(c2.ExclureRelances);
    // No phone, mail or correspondent on the old row, so no contact may be made from the name
    // alone.
    EXPECT_TRUE(c2.Contacts.isEmpty());
    // A constant column is said once, never repeated in the notes.
    EXPECT_EQ(c2.Note, QString());
    // The start of the line and the column are looked for separately because other constant
    // columns may be listed on the same line.
    EXPECT_TRUE(std::any_of(t.Rapport.Journal().begin(), t.Rapport.Journal().end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  Client : valeurs par défaut, les mêmes sur toutes les lignes, non reprises : ")) &&
               l.contains(QStringLiteral("REGION = « IDF »"));
    }));

    const TxFicheClient c3 = TxClients::Lire(t.Id(QStringLiteral("C3")));
    EXPECT_EQ(c3.Adresses.value(0).Nom, QStringLiteral("C3"));
    EXPECT_EQ(c3.Adresses.value(0).Civilite, QStringLiteral("SARL"));
    EXPECT_EQ(c3.Statut, QStringLiteral("ENTREPRISE"));

    const TxFicheClient c4 = TxClients::Lire(t.Id(QStringLiteral("C4")));
    ASSERT_EQ(c4.Adresses.size(), 2);
    const int livraison = c4.IndexLivraisonPrincipale();
    // Checked with an assertion because the index is used just below; a negative one would read
    // outside the list.
    ASSERT_GE(livraison, 0);
    EXPECT_EQ(c4.Adresses[livraison].Ordre, 2);
    EXPECT_EQ(c4.Adresses[livraison].Nom, QStringLiteral("Martin"));
    EXPECT_EQ(c4.Adresses[livraison].CodePostal, QStringLiteral("69002"));
    EXPECT_EQ(c4.Adresses[livraison].Pays, QStringLiteral("DE"));
    EXPECT_FALSE(c4.Adresses[livraison].FacturationPrincipale);
    EXPECT_EQ(c4.Adresses[c4.IndexFacturationPrincipale()].CodePostal, QStringLiteral("69001"));
    // The billing side of C4 has no phone, so one contact is expected, not two. It takes the
    // customer's name because no correspondent is given.
    ASSERT_EQ(c4.Contacts.size(), 1);
    EXPECT_EQ(c4.Contacts[0].Destination, QStringLiteral("LIVRAISON"));
    EXPECT_EQ(c4.Contacts[0].Nom + u' ' + c4.Contacts[0].Telephone, QStringLiteral("Martin 0499"));

    const TxFicheClient c5 = TxClients::Lire(t.Id(QStringLiteral("C5")));
    // 3 RUE C, NICE is the billing place again once case is ignored, so there is no second
    // address. The delivery phone and correspondent repeat the billing ones in the same way, and
    // the delivery web site does not bring a second contact.
    EXPECT_EQ(c5.Adresses.size(), 1);
    ASSERT_EQ(c5.Contacts.size(), 1);
    EXPECT_EQ(c5.Contacts[0].Nom, QStringLiteral("Jean"));

    // An old country without correspondence: no country, the category of
    // France, and the old text in the note as the country step said.
    const TxFicheClient c8 = TxClients::Lire(t.Id(QStringLiteral("C8")));
    EXPECT_EQ(c8.Adresses.value(0).Pays, QString());
    EXPECT_EQ(c8.CategorieVente, QStringLiteral("CVFR"));
    EXPECT_EQ(c8.Note, QStringLiteral("Repris de l'ancien logiciel :\r\nFacPays : X"));

    EXPECT_EQ(t.Statut(QStringLiteral("Client")), QStringLiteral("clients"));
    // No [Fournisseur]: no step, no line.
    EXPECT_FALSE(t.Rapport.Journal().join(u'\n').contains(QStringLiteral("Fournisseurs")));
}

// Codes that differ only by case: the second customer gets the next free
// code, the report names both, and what cites its old code finds it.
TEST(TiersReprise, CodesQueLaCasseSeuleDistingue)
{
    // The expected codes depend on the order of the rows and on what the dossier holds before the
    // run.
    Tiers t;
    // A code the dossier already has is not free either.
    TxFicheClient deja = TxClients::Nouveau();
    deja.Code = QStringLiteral("abc-2");
    deja.Adresses[0].Nom = QStringLiteral("Déjà là");
    deja.Adresses[0].Pays = QStringLiteral("FR");
    // Saved before the run, so that abc-2 is already taken when the step looks for a free code.
    Connexion().DansTransaction([&] { TxClients::Enregistrer(deja); });
    // ABC comes first and keeps its code. For abc, the suffix 2 is taken by the dossier, so it
    // becomes abc-3. For Abc, both 2 and 3 are taken once case is ignored, so it becomes Abc-4.
    // XYZ clashes with nothing and is unchanged.
    for (const char* code : {"ABC", "abc", "Abc", "XYZ"})
        t.Client({{QStringLiteral("Code"), QString::fromLatin1(code)}, {QStringLiteral("Nom"), QStringLiteral("Client ") + QString::fromLatin1(code)}});
    t.Lancer();
    // A customer given another code is carried over, not refused, so it must not count among the
    // refusals that block a run.
    EXPECT_EQ(t.Contexte->Refus(), 0) << t.Rapport.Journal().join(u'\n').toStdString();
    const QString journal = t.Rapport.Journal().join(u'\n');
    EXPECT_TRUE(journal.contains(QStringLiteral("client abc : même code que le client ABC à la casse près ; repris sous le code abc-3, "
                                                "ses documents le suivent")))
        << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("client Abc : même code que le client ABC à la casse près ; repris sous le code Abc-4")));
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("clients repris")), 4);
    struct Cas {
        const char* Ancien;
        const char* Code;
        const char* Nom;
    };
    // An exact old code must lead to its own customer, even a renamed one. The spelling aBC
    // belongs to no row and must fall back, ignoring case, on the customer that kept the code,
    // ABC.
    for (const Cas& c : {Cas{"ABC", "ABC", "Client ABC"}, Cas{"abc", "abc-3", "Client abc"}, Cas{"Abc", "Abc-4", "Client Abc"},
                         Cas{"aBC", "ABC", "Client ABC"}, Cas{"XYZ", "XYZ", "Client XYZ"}}) {
        const int32_t id = t.Contexte->IdClient(QString::fromLatin1(c.Ancien));
        // An id of 0 or less would mean the code was not found; the test stops there rather than
        // read a record that does not exist.
        ASSERT_GT(id, 0) << c.Ancien;
        const TxFicheClient f = TxClients::Lire(id);
        EXPECT_EQ(f.Code, QString::fromLatin1(c.Code)) << c.Ancien;
        EXPECT_EQ(f.Adresses.value(0).Nom, QString::fromLatin1(c.Nom)) << c.Ancien;
    }
}

// A supplier may have the same code as a customer: they must become two separate records, each
// found under its own key.
TEST(TiersReprise, FournisseursAPartDesClients)
{
    Tiers t;
    t.Client({{QStringLiteral("Code"), QStringLiteral("c1")}, {QStringLiteral("Nom"), QStringLiteral("Client")}});
    // This table is not part of the fixture. It must exist before the run, since the supplier step
    // does nothing without it.
    t.Table(QStringLiteral("Fournisseur"), Colonnes(ColonnesFournisseur))
        .Ajouter(Ligne(ColonnesFournisseur, {{QStringLiteral("Code"), QStringLiteral("C1")},
                                             {QStringLiteral("Nom"), QStringLiteral("Pièces SA")},
                                             {QStringLiteral("Adresse"), QStringLiteral("Zone Nord")},
                                             {QStringLiteral("CodePostal"), QStringLiteral("59000")},
                                             {QStringLiteral("Ville"), QStringLiteral("Lille")},
                                             {QStringLiteral("Pays"), QStringLiteral("D")},
                                             {QStringLiteral("AdInternet"), QStringLiteral("www.pieces.fr")},
                                             {QStringLiteral("Compte"), QStringLiteral("401")},
                                             {QStringLiteral("Reglement"), QStringLiteral("CH")},
                                             {QStringLiteral("CA"), 5000.0},
                                             {QStringLiteral("Memo"), QStringLiteral("Livre le mardi")}}))
        .Ajouter(Ligne(ColonnesFournisseur, {{QStringLiteral("Code"), QStringLiteral("F2")},
                                             {QStringLiteral("Telephone"), QStringLiteral("03")},
                                             {QStringLiteral("Correspondant"), QStringLiteral("Paul")},
                                             {QStringLiteral("EMail"), QStringLiteral("paul@f2.fr")}}));
    t.Lancer();
    EXPECT_TRUE(t.Rapport.Resume().contains(QStringLiteral("  Fournisseurs : 2 repris")));
    EXPECT_EQ(t.Statut(QStringLiteral("Fournisseur")), QStringLiteral("fournisseurs"));
    // Both ids come from the same map; the F| prefix is what keeps supplier C1 from replacing
    // customer c1 there.
    const int32_t client = t.Id(QStringLiteral("C1")), fournisseur = t.Id(QStringLiteral("F|C1"));
    EXPECT_GT(client, 0);
    EXPECT_GT(fournisseur, 0);
    EXPECT_NE(client, fournisseur);

    TxFicheTiers f;
    TxExtFournisseur e;
    TxFournisseurs::Lire(fournisseur, f, e);
    EXPECT_EQ(f.Code, QStringLiteral("C1"));
    EXPECT_EQ(f.Statut, QStringLiteral("ENTREPRISE"));
    EXPECT_TRUE(f.Contacts.isEmpty()); // a web site alone
    ASSERT_EQ(f.Adresses.size(), 1);
    EXPECT_EQ(f.Adresses[0].Nom + u'|' + f.Adresses[0].Adresse + u'|' + f.Adresses[0].CodePostal + u'|' + f.Adresses[0].Ville + u'|' +
                  f.Adresses[0].Pays,
              QStringLiteral("Pièces SA|Zone Nord|59000|Lille|DE"));
    // Same rule as for customers: 401 is filled with zeros up to nine characters, and the payment
    // mode CH becomes COMPTANT.
    EXPECT_EQ(e.CompteComptable, QStringLiteral("401000000"));
    EXPECT_EQ(e.ModeReglement, QStringLiteral("COMPTANT"));
    // The note is the memo alone, with no heading after it: neither the web site nor the CA value
    // is added to it.
    EXPECT_EQ(f.Note, QStringLiteral("Livre le mardi"));

    // The same two variables are filled again, so the single contact checked below must come from
    // F2. Having no name, this supplier takes its code as name, as customer C3 did.
    TxFournisseurs::Lire(t.Id(QStringLiteral("F|F2")), f, e);
    EXPECT_EQ(f.Adresses.value(0).Nom, QStringLiteral("F2"));
    ASSERT_EQ(f.Contacts.size(), 1);
    EXPECT_EQ(f.Contacts[0].Nom + u' ' + f.Contacts[0].Telephone + u' ' + f.Contacts[0].Email, QStringLiteral("Paul 03 paul@f2.fr"));
}

TEST(TiersReprise, LAvancementToutesLesCinquanteLignes)
{
    Tiers t;
    // The codes run from K000 to K119, all different, so that no row is renamed or refused.
    for (int i = 0; i < 120; ++i)
        t.Client({{QStringLiteral("Code"), QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))}, {QStringLiteral("Nom"), QStringLiteral("Client")}});
    uint32_t tic = 0;
    QStringList details;
    // The clock moves on by 1000 at each reading, so the result does not depend on how fast the
    // machine is. It is replaced before the run starts.
    t.Rapport.Horloge = [&] { return tic += 1000; };
    t.Rapport.Progression = [&](const QString& etape, const QString& detail) {
        // Other steps report progress through the same callback, and a step may be announced
        // without a detail; both are left out.
        if (etape == QStringLiteral("Clients") && !detail.isEmpty())
            details << detail;
    };
    t.Lancer();
    // One message at the start, then one each fifty rows: 0, 50 and 100. The total of 120 is not a
    // multiple of fifty and appears in the summary instead.
    EXPECT_EQ(details, QStringList({QStringLiteral("0 clients"), QStringLiteral("50 clients"), QStringLiteral("100 clients")}));
    EXPECT_TRUE(t.Rapport.Resume().contains(QStringLiteral("  Clients : 120 repris sur 120")));
}

} // namespace

namespace {

// The dossier's state a trial must leave as it found it.
QString EtatReprise(Reprise& r)
{
    // Opens the dossier and closes it again at the end, so it is to be called while the dossier is
    // closed, and the run that follows finds it closed.
    r.Ouvrir();
    QString e;
    // In SQL, a null in a concatenation makes the whole text null, and LIST skips nulls: without
    // COALESCE a row with one empty field would vanish from the state. The sorted subqueries keep
    // the order steady between two calls. Only the columns named here are compared, and among the
    // parameters only the keys starting with COMPTA.
    for (const char* sql :
         {"SELECT LIST(CODE, ';') FROM (SELECT CODE FROM TIERS ORDER BY CODE)",
          "SELECT LIST(CODE || '/' || COALESCE(TAUX, 0) || '/' || COALESCE(COMPTE_TVA_COLLECTEE, '') || '/' || "
          "COALESCE(COMPTE_TVA_DEDUCTIBLE, '') || '/' || ACTIF, ';') FROM (SELECT * FROM TVA ORDER BY CODE)",
          "SELECT LIST(COALESCE(RAISON_SOCIALE, '') || '/' || COALESCE(SIRET, '') || '/' || COALESCE(ADRESSE1, '') || '/' || "
          "COALESCE(CODE_APE, '') || '/' || COALESCE(FORME_JURIDIQUE, ''), ';') FROM SOCIETES",
          "SELECT LIST(CLE || '=' || COALESCE(VALEUR, ''), ';') FROM (SELECT * FROM PARAMETRES WHERE CLE STARTING WITH 'COMPTA.' ORDER BY CLE)",
          "SELECT LIST(CODE, ';') FROM (SELECT CODE FROM TARIFS_PEINTURE ORDER BY CODE)"})
        e += Connexion().ScalaireChaine(QString::fromLatin1(sql), {}, QStringLiteral("-")) + u'\n';
    r.Fermer();
    return e;
}

// The type is needed along with the code because C1 is both a customer and a supplier here. The
// counting helper serves to read the single number the query returns, in this case an id.
int32_t IdTiers(Reprise& r, const char* code, const char* type)
{
    return int32_t(r.Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ? AND TYPE_TIERS = ?"),
                             {QString::fromLatin1(code), QString::fromLatin1(type)}));
}

// The same small old base goes through three runs: a trial blocked by a refused customer, a trial
// that succeeds, and a run that is applied. Only the last may change the dossier.
TEST(DossierRepris, EssaiPuisRepriseDUnPetitDossier)
{
    Reprise r;
    r.CreerDossier(QStringLiteral("Société de démonstration"));
    r.PreparerParametres();
    r.Ouvrir();
    // The dossier's own rate of 20, with no account given. The old rate of 20 must be matched to
    // it and bring it its accounts, not create a second rate.
    r.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, PAR_DEFAUT) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)"));
    r.Fermer();

    TxBaseMemoire& g = r.Bases[QStringLiteral("GestMra.mdb")];
    const QVector<TxColonneAccess> codeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};
    // The SIRET is written with spaces and must arrive as its fourteen digits alone. The name must
    // become that of the company, and VT its sales journal.
    g.AjouterTable(QStringLiteral("defste"), {{QStringLiteral("Siret"), caTexte}, {QStringLiteral("Nom"), caTexte},
                                              {QStringLiteral("JalVentes"), caTexte}})
        .Ajouter({QStringLiteral("123 456 789 00012"), QStringLiteral("Garage Velcor"), QStringLiteral("VT")});
    // Two cases: 20 exists in the dossier as N20, which receives 445710 as 445710000; 19.6 does
    // not exist and is created under the code 196, inactive, so that old documents can still refer
    // to it.
    g.AjouterTable(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal},
                                           {QStringLiteral("CompteV"), caTexte}, {QStringLiteral("CompteA"), caTexte}})
        .Ajouter({QStringLiteral("1"), 20.0, QStringLiteral("445710"), QStringLiteral("445660")})
        .Ajouter({QStringLiteral("2"), 19.6, QStringLiteral("445719"), QStringLiteral("445669")});
    g.AjouterTable(QStringLiteral("Atelier"), codeNom).Ajouter({QStringLiteral("1"), QStringLiteral("Mécanique")});
    // The detail of payment mode 30: one line with 30 and F which, with the mode named 30 jours
    // fin de mois, must lead to 30JFM.
    g.AjouterTable(QStringLiteral("ModeReglementL"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Lig"), caEntier},
                                                      {QStringLiteral("NJ"), caEntier}, {QStringLiteral("Typep"), caTexte}})
        .Ajouter({QStringLiteral("30"), 1, 30, QStringLiteral("F")});
    g.AjouterTable(QStringLiteral("ModeReglement"), codeNom).Ajouter({QStringLiteral("30"), QStringLiteral("30 jours fin de mois")});
    g.AjouterTable(QStringLiteral("Famille Client"), codeNom).Ajouter({QStringLiteral("GAR"), QStringLiteral("Garages")});
    g.AjouterTable(QStringLiteral("Famille Piece"), codeNom).Ajouter({QStringLiteral("PN"), QStringLiteral("Pneus")});
    g.AjouterTable(QStringLiteral("Pays"), codeNom).Ajouter({QStringLiteral("F"), QStringLiteral("France")});
    // The ingredient figure is 7 here and 11 in the calculation table below. The expected result
    // is 11, so the calculation table must win when both have one.
    g.AjouterTable(QStringLiteral("Peinture"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte},
                                                {QStringLiteral("Ingredient Base"), caDecimal}})
        .Ajouter({QStringLiteral("V1"), QStringLiteral("vernis"), 7.0});
    g.AjouterTable(QStringLiteral("BaseCalculPeinture"), {{QStringLiteral("CodePeinture"), caTexte}, {QStringLiteral("Ingredient Base"), caDecimal},
                                                          {QStringLiteral("TP"), caDecimal}})
        .Ajouter({QStringLiteral("V1"), 11.0, 48.0});
    TxTableMemoire& clients = g.AjouterTable(QStringLiteral("Client"), Colonnes(ColonnesClient));
    // Adds a customer to the old base. A null account gives an empty field, for which the dossier
    // must make an account itself. Secteur repeats the code so that it differs from row to row;
    // with one value throughout, it would be treated as a constant column and left out of the
    // notes.
    const auto client = [&](const char* code, const char* nom, const char* compte) {
        clients.Ajouter(Ligne(ColonnesClient, {{QStringLiteral("Code"), QString::fromLatin1(code)},
                                               {QStringLiteral("Nom"), QString::fromLatin1(nom)},
                                               {QStringLiteral("Famille"), QStringLiteral("GAR")},
                                               {QStringLiteral("ModeReg"), QStringLiteral("30")},
                                               {QStringLiteral("Compte"), compte ? QVariant(QString::fromLatin1(compte)) : QVariant()},
                                               {QStringLiteral("FacAdr"), QStringLiteral("1 place du Marché")},
                                               {QStringLiteral("FacPays"), QStringLiteral("F")},
                                               {QStringLiteral("FacTel"), QStringLiteral("0102030405")},
                                               {QStringLiteral("Memo"), QStringLiteral("Client fidèle")},
                                               {QStringLiteral("Secteur"), QString::fromLatin1(code)}}));
    };
    client("C1", "Garage Martin", "4111");
    client("C2", "Durand", nullptr);
    client("C3", "Petit", nullptr);
    // Must stay the last customer added: it is taken off the end of the table before the second
    // run.
    client("C9", "Refuse", "41100000012");
    g.AjouterTable(QStringLiteral("Fournisseur"), Colonnes(ColonnesFournisseur))
        .Ajouter(Ligne(ColonnesFournisseur, {{QStringLiteral("Code"), QStringLiteral("F1")}, {QStringLiteral("Nom"), QStringLiteral("Pièces SA")},
                                             {QStringLiteral("Correspondant"), QStringLiteral("Paul")}, {QStringLiteral("Reglement"), QStringLiteral("30")}}))
        .Ajouter(Ligne(ColonnesFournisseur, {{QStringLiteral("Code"), QStringLiteral("C1")}, {QStringLiteral("Nom"), QStringLiteral("Huiles")}}));

    // Taken once the dossier is fully prepared; the state after each trial is compared with it.
    const QString avant = EtatReprise(r);
    TxRapport refus;
    QString fichier;
    // A refused customer: the trial goes to its end, then blocks.
    EXPECT_FALSE(xReprendre(r.Options(), refus, fichier, r.Deroulement));
    EXPECT_TRUE(refus.Resume().contains(QStringLiteral("  Clients : 3 repris sur 4"))) << refus.Resume().join(u'\n').toStdString();
    EXPECT_TRUE(refus.Resume().contains(QStringLiteral("  Fournisseurs : 2 repris")));
    EXPECT_TRUE(refus.Resume().contains(QStringLiteral("  BLOQUANT  1 fiche refusée par Zov Rorade : le journal dit laquelle et pourquoi")));
    EXPECT_TRUE(refus.Resume().contains(QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade.")));
    EXPECT_EQ(EtatReprise(r), avant);

    // Removes C9, the refused customer, which leaves three rows and nothing to block the run.
    clients.Lignes.removeLast();
    TxRapport essai;
    ASSERT_TRUE(xReprendre(r.Options(), essai, fichier, r.Deroulement)) << essai.Resume().join(u'\n').toStdString();
    EXPECT_TRUE(essai.Resume().contains(QStringLiteral("  Clients : 3 repris sur 3")));
    EXPECT_TRUE(essai.Resume().contains(QStringLiteral("  Codes peinture : 1 repris de l'ancien logiciel, avec ce que coûte chacun")));
    // A successful trial must leave no more trace than a blocked one.
    EXPECT_EQ(EtatReprise(r), avant);

    r.Completer();
    TxRapport application;
    // The argument true asks for the result to be kept; both runs above called Options without it.
    ASSERT_TRUE(xReprendre(r.Options(true), application, fichier, r.Deroulement)) << application.Resume().join(u'\n').toStdString();
    // Also shows that the state compared above does react to a run, so that its being equal after
    // the trials means something.
    EXPECT_NE(EtatReprise(r), avant);
    r.Ouvrir();
    const TxFicheClient c1 = TxClients::Lire(IdTiers(r, "C1", "CLIENT"));
    EXPECT_EQ(c1.Adresses.value(0).Nom + u'|' + c1.Adresses.value(0).Adresse + u'|' + c1.Adresses.value(0).Pays,
              QStringLiteral("Garage Martin|1 place du Marché|FR"));
    EXPECT_EQ(c1.Contacts.value(0).Telephone, QStringLiteral("0102030405"));
    // The memo is the same on each row and yet stays in the note, unlike other constant columns.
    EXPECT_EQ(c1.Note, QStringLiteral("Client fidèle\r\n\r\nRepris de l'ancien logiciel :\r\nSecteur : C1"));
    // 4111 is filled with zeros on the right up to nine characters, as 411 was.
    EXPECT_EQ(c1.CompteComptable, QStringLiteral("411100000"));
    EXPECT_EQ(c1.Famille + u'|' + c1.ModeReglement + u'|' + c1.CategorieVente, QStringLiteral("GAR|30JFM|CVFR"));
    EXPECT_EQ(c1.Statut, QStringLiteral("ENTREPRISE"));
    // Accounts left empty are given by the dossier's rule, at nine characters.
    EXPECT_EQ(TxClients::Lire(IdTiers(r, "C2", "CLIENT")).CompteComptable.size(), 9);
    TxFicheTiers f;
    TxExtFournisseur e;
    TxFournisseurs::Lire(IdTiers(r, "F1", "FOURNISSEUR"), f, e);
    EXPECT_EQ(f.Adresses.value(0).Nom + u'|' + f.Contacts.value(0).Nom + u'|' + e.ModeReglement, QStringLiteral("Pièces SA|Paul|30JFM"));
    // Supplier C1 exists beside customer C1, this time in the dossier itself rather than in the
    // map of a step.
    EXPECT_GT(IdTiers(r, "C1", "FOURNISSEUR"), 0);
    const TxTva ancien = TxTvas::Lire(QStringLiteral("196"));
    EXPECT_TRUE(ancien.Existant);
    EXPECT_FALSE(ancien.Actif);
    // The old accounts, brought to nine characters by the step of the accounts.
    EXPECT_EQ(ancien.CompteTvaCollectee + u'|' + ancien.CompteTvaDeductible, QStringLiteral("445719000|445669000"));
    // The account comes from the old rate of 20; the dossier's rate had been written without one.
    EXPECT_EQ(TxTvas::Lire(QStringLiteral("N20")).CompteTvaCollectee, QStringLiteral("445710000"));
    const TxTarifPeinture v1 = TxTarifsPeinture::Lire(TxTarifsPeinture::IdParCode(QStringLiteral("V1")));
    // The name gets a capital letter, and both figures come from the calculation table: 11 for the
    // ingredients and 48 for the hourly rate.
    EXPECT_EQ(v1.Libelle + u'|' + xFormaterMontant(v1.Ingredient) + u'|' + xFormaterMontant(v1.TarifHoraire), QStringLiteral("Vernis|11,00|48,00"));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT RAISON_SOCIALE || '/' || SIRET FROM SOCIETES"), {}, {}),
              QStringLiteral("Garage Velcor/12345678900012"));
    const TxOptionsComptables o = TxComptabilite::Lire();
    // The length imposed also holds for the accounts the dossier provides: 707INGPEI has exactly
    // nine characters.
    EXPECT_EQ(QString::number(o.Longueur) + u'|' + o.JournalVentes + u'|' + o.IngredientsVentes, QStringLiteral("9|VT|707INGPEI"));
    r.Fermer();
}

} // namespace
