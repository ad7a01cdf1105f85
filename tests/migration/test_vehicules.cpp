/*
 * Takes the old product's vehicle cards, makes and models through ReprendreVehicules and checks
 * what reaches the dossier's database, the context and the report. A fixture saves the customers
 * and the paint code, then builds the old tables in memory. A test adds its cards or models, calls
 * Lancer once, and only then reads results, since the context's entries are filled by that run.
 * Vehicles are looked up in the context by a normalised key and read back from the store, so both
 * sides of the takeover are checked.
 */
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "data/vehicles/Vehicules.h"
#include "migration/Vehicules.h"
#include "tests/migration/Reprise.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// This order is also the order of the values in a row: LigneVehicules walks this list, so adding a
// column here needs no change in the cards the tests write.
const QVector<TxColonneAccess> ColonnesVehicule = {
    {QStringLiteral("Code Interne"), caTexte},  {QStringLiteral("Code Client"), caTexte},   {QStringLiteral("Code Modele"), caTexte},
    {QStringLiteral("Immatriculation"), caTexte}, {QStringLiteral("N°Serie"), caTexte},     {QStringLiteral("N°Chassis"), caTexte},
    {QStringLiteral("Carburant"), caTexte},     {QStringLiteral("Genre"), caTexte},         {QStringLiteral("Categorie"), caTexte},
    {QStringLiteral("Kilometrage"), caEntier},  {QStringLiteral("Code Peinture/Option"), caTexte},
    {QStringLiteral("DateFinGarantie"), caDate}, {QStringLiteral("KmGarantis"), caEntier},  {QStringLiteral("TypeGarantie"), caTexte},
    {QStringLiteral("A Faire1"), caMemo},       {QStringLiteral("A Faire2"), caMemo},       {QStringLiteral("Commentaire"), caMemo},
    {QStringLiteral("Memo"), caMemo},           {QStringLiteral("CNIT"), caTexte},          {QStringLiteral("CarrosserieCE"), caTexte},
    {QStringLiteral("Nom Client"), caTexte},    {QStringLiteral("N°Moteur"), caTexte},
};

// Turns a card given by column name into a row by position. A column the card does not set becomes
// a null QVariant, and a key that matches no column is left out, so the names used in the tests
// must be spelt exactly as in the list.
QVariantList LigneVehicules(const QHash<QString, QVariant>& v)
{
    QVariantList l;
    for (const TxColonneAccess& c : ColonnesVehicule)
        l << v.value(c.Nom);
    return l;
}

// A dossier with three customers of the old product already taken over
// (C1, C2 and the garage itself, CG), one paint code, and the old makes,
// models and document headers.
struct Vehicules : EtapesReprise {
    Vehicules() : EtapesReprise(QStringLiteral("Garage Velcor"))
    {
        // Saved straight into the dossier, because the customers' own step is not run here. Ids
        // keeps the new number under the old code, for Lancer to hand to the context and for the
        // tests to compare with.
        for (const char* code : {"C1", "C2", "CG"}) {
            TxFicheClient f = TxClients::Nouveau();
            f.Code = QString::fromLatin1(code);
            f.Adresses[0].Nom = QStringLiteral("Client ") + f.Code;
            f.Adresses[0].Pays = QStringLiteral("FR");
            Connexion().DansTransaction([&] { Ids.insert(f.Code, TxClients::Enregistrer(f)); });
        }
        TxTarifPeinture p = TxTarifsPeinture::Nouveau();
        p.Code = QStringLiteral("P1");
        p.Libelle = QStringLiteral("Nacré");
        Connexion().DansTransaction([&] { Peinture = TxTarifsPeinture::Enregistrer(p); });

        const QVector<TxColonneAccess> codeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};
        // The company's name here and the name of CG below differ in case and by the ending SARL.
        // The tests still expect CG to be recognised as the garage itself.
        Table(QStringLiteral("defste"), codeNom).Ajouter({QStringLiteral("1"), QStringLiteral("GARAGE VELCOR")});
        Table(QStringLiteral("Client"), codeNom)
            .Ajouter({QStringLiteral("C1"), QStringLiteral("Durand")})
            .Ajouter({QStringLiteral("C2"), QStringLiteral("Martin")})
            .Ajouter({QStringLiteral("CG"), QStringLiteral("Garage Velcor SARL")});
        // Make R is referred to as "r" by the clio model, so the lookup has to ignore case. X has
        // a code but no name.
        Table(QStringLiteral("Marque"), codeNom).Ajouter({QStringLiteral("R"), QStringLiteral("Renault")}).Ajouter({QStringLiteral("X"), QString()});
        // The address taken is that of the table the last Ajouter returns, which lets a test add
        // models before the run. Model 208 points to make P9, which is not in the table above, and
        // carries its make and model only in the two label columns.
        Modeles = &Table(QStringLiteral("Modele"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Code Marque"), caTexte}, {QStringLiteral("Nom"), caTexte},
                                         {QStringLiteral("LibelleMarque"), caTexte}, {QStringLiteral("LibelleModele"), caTexte}})
            .Ajouter({QStringLiteral("clio"), QStringLiteral("r"), QStringLiteral("Clio"), QString(), QString()})
            .Ajouter({QStringLiteral("208"), QStringLiteral("P9"), QString(), QStringLiteral("Peugeot"), QStringLiteral("208")});
        const QVector<TxColonneAccess> entete = {
            {QStringLiteral("Immatriculation"), caTexte}, {QStringLiteral("Client"), caTexte}, {QStringLiteral("Date"), caDate}};
        // The later date comes first, so taking the last row read instead of the latest date would
        // give 2018 and fail. The customer is written both c1 and C1 for the same reason of case.
        Table(QStringLiteral("Entete Facture"), entete)
            .Ajouter({QStringLiteral("EF-456-GH"), QStringLiteral("c1"), QDate(2019, 4, 2)})
            .Ajouter({QStringLiteral("EF-456-GH"), QStringLiteral("C1"), QDate(2018, 1, 5)});
        // The same plate spelt another way, in another table and with a later date: C2 wins over
        // C1 only if both header tables are read and the plates are compared without case or
        // separators.
        Table(QStringLiteral("Entete OR"), entete).Ajouter({QStringLiteral("ef 456 gh"), QStringLiteral("C2"), QDate(2023, 1, 10)});
    }

    // The first card makes the old table.
    void Carte(const QHash<QString, QVariant>& v)
    {
        // A test that adds no card leaves the [Vehicule] table out altogether, not merely empty.
        // The makes and models test relies on that.
        if (!Cartes)
            Cartes = &Table(QStringLiteral("Vehicule"), ColonnesVehicule);
        Cartes->Ajouter(LigneVehicules(v));
    }

    // Call it after the last card, model or schema change, and before Lire or any use of Contexte.
    void Lancer()
    {
        TxContexte& c = Ouvrir();
        // A fixed clock, so that the date put on work to be done can be compared with 15 March
        // 2025.
        c.Maintenant = DateHeure::Depuis(2025, 3, 15, 14, 3, 27);
        // Stands in for the result of the earlier steps: old code to new number. The keys are in
        // capitals, while some cards write c1 or p1.
        for (auto it = Ids.constBegin(); it != Ids.constEnd(); ++it)
            c.Clients.insert(it.key(), it.value());
        c.Peintures.insert(QStringLiteral("P1"), Peinture);
        // The base name is needed: this method hides the base's Lancer, which takes the step to
        // run.
        EtapesReprise::Lancer(ReprendreVehicules);
    }
    // The key is the plate in capitals without separators, as AB123CD, or # and the internal code
    // for a card with no plate, as #V9. A missing entry fails the test but does not stop it: an
    // empty vehicle is returned and the later checks still run.
    TxVehicule Lire(const QString& cle)
    {
        const int32_t id = Contexte->Vehicules.value(cle).Id;
        EXPECT_GT(id, 0) << cle.toStdString();
        return id > 0 ? TxVehicules::Lire(id) : TxVehicule{};
    }

    QHash<QString, int32_t> Ids;
    int32_t Peinture = 0;
    // Null until the first call of Carte.
    TxTableMemoire* Cartes = nullptr;
    TxTableMemoire* Modeles = nullptr;
};

TEST(VehiculesReprise, MarquesEtModelesSansCartes)
{
    Vehicules t;
    // A model the dossier refuses, to see its entry kept.
    t.Ecrire(QStringLiteral("ALTER TABLE MODELES_VEHICULE ADD CONSTRAINT CK_ESSAI_MODELE CHECK (NOM <> 'Refusé')"));
    // The name must be the one the constraint above forbids. Its make R is valid, so only the
    // model is refused.
    t.Modeles->Ajouter({QStringLiteral("BAD"), QStringLiteral("R"), QStringLiteral("Refusé"), QString(), QString()});
    t.Lancer();

    // Clio, 208 and BAD: the refused model counts among those read.
    EXPECT_TRUE(t.DansJournal(QStringLiteral("  marques et modèles : 3 modèles lus"))) << t.Rapport.Journal().join(u'\n').toStdString();
    const TxModeleRepris clio = t.Contexte->Modeles.value(QStringLiteral("CLIO"));
    EXPECT_GT(clio.IdModele, 0);
    EXPECT_EQ(clio.Marque + u'|' + clio.Modele, QStringLiteral("Renault|Clio"));
    // A make code missing from [Marque]: the make named on the model, made.
    const TxModeleRepris p208 = t.Contexte->Modeles.value(QStringLiteral("208"));
    EXPECT_EQ(t.Texte(QStringLiteral("SELECT NOM FROM MARQUES_VEHICULE WHERE ID_MARQUE = ?"), {p208.IdMarque}), QStringLiteral("Peugeot"));
    EXPECT_EQ(t.Texte(QStringLiteral("SELECT NOM FROM MODELES_VEHICULE WHERE ID_MODELE = ?"), {p208.IdModele}), QStringLiteral("208"));
    // Refused, still known, with the make it had.
    ASSERT_TRUE(t.Contexte->Modeles.contains(QStringLiteral("BAD")));
    EXPECT_EQ(t.Contexte->Modeles.value(QStringLiteral("BAD")).IdMarque, clio.IdMarque);
    EXPECT_EQ(t.Contexte->Modeles.value(QStringLiteral("BAD")).IdModele, 0);
    EXPECT_EQ(t.Contexte->Refus(), 1);
    // Clio and BAD share Renault, which must be created once; Peugeot comes from the label of 208.
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM MARQUES_VEHICULE WHERE NOM IN ('Renault', 'Peugeot')")), 2);
    EXPECT_FALSE(t.Rapport.Resume().join(u'\n').contains(QStringLiteral("Véhicules")));
}

// Nine cards make five vehicles: V1, V2 and V3 share one plate, V4 and V6 another, V5, V7 and V9
// stand alone, and V8 is refused.
TEST(VehiculesReprise, UneFicheParPlaque)
{
    Vehicules t;
    // One customer's three spellings of a plate: one vehicle, the others merged.
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V1")}, {QStringLiteral("Code Client"), QStringLiteral("c1")},
             {QStringLiteral("Immatriculation"), QStringLiteral("AB-123-CD")}, {QStringLiteral("Code Modele"), QStringLiteral("clio")},
             {QStringLiteral("Commentaire"), QStringLiteral("Rayure")}});
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V2")}, {QStringLiteral("Code Client"), QStringLiteral("C1")},
             {QStringLiteral("Immatriculation"), QStringLiteral("ab 123 cd")}});
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V3")}, {QStringLiteral("Code Client"), QStringLiteral("C1")},
             {QStringLiteral("Immatriculation"), QStringLiteral("AB123CD")}, {QStringLiteral("Code Modele"), QStringLiteral("CLIO")}});
    // Two holders: the latest document decides.
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V4")}, {QStringLiteral("Code Client"), QStringLiteral("C1")},
             {QStringLiteral("Immatriculation"), QStringLiteral("EF-456-GH")}, {QStringLiteral("Memo"), QStringLiteral("Ancien")}});
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V6")}, {QStringLiteral("Code Client"), QStringLiteral("C2")},
             {QStringLiteral("Immatriculation"), QStringLiteral("EF456GH")}});
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V5")}, {QStringLiteral("Code Client"), QStringLiteral("C99")},
             {QStringLiteral("Immatriculation"), QStringLiteral("XY 1")}});
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V7")}, {QStringLiteral("Code Client"), QStringLiteral("CG")},
             {QStringLiteral("Immatriculation"), QStringLiteral("GA-001-RA")}});
    // No plate, so the VIN is enough for the store. Its small letters and spaces are expected to
    // go: VF1ABC123.
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V9")}, {QStringLiteral("Code Client"), QStringLiteral("C2")},
             {QStringLiteral("N°Serie"), QStringLiteral("vf1 abc 123")}});
    // Neither plate nor VIN: refused by the vehicles' store.
    t.Carte({{QStringLiteral("Code Interne"), QStringLiteral("V8")}, {QStringLiteral("Code Client"), QStringLiteral("C2")}});
    t.Lancer();

    const QString resume = t.Rapport.Resume().join(u'\n'), journal = t.Rapport.Journal().join(u'\n');
    // The nine cards add up: 5 vehicles, 1 former holder (V4), 2 merged doubles (V1 and V2) and 1
    // refusal (V8), which this line does not mention.
    EXPECT_TRUE(resume.contains(QStringLiteral("  Véhicules : 5 repris (9 fiches lues ; 2 plaques avaient plusieurs fiches : 1 anciens titulaires à "
                                               "l'historique, 2 doubles fondus)")))
        << resume.toStdString();
    EXPECT_TRUE(resume.contains(QStringLiteral("  Véhicules du garage : 1, au nom du garage dans l'ancien logiciel, repris sans client (D127)")));
    EXPECT_EQ(t.Contexte->Refus(), 1);
    EXPECT_TRUE(journal.contains(QStringLiteral("Indiquez l'immatriculation du véhicule, ou à défaut son VIN."))) << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  véhicule V5 : client C99 inconnu, repris sans client")));
    // V7 also ends with no customer, but because CG is the garage, so it must not be reported like
    // the unknown C99 of V5.
    EXPECT_FALSE(journal.contains(QStringLiteral("véhicule V7 : client")));
    EXPECT_TRUE(journal.contains(QStringLiteral("  client CG : le garage lui-même (son nom est celui de la société) ; ses véhicules sont repris sans client")));
    EXPECT_TRUE(journal.contains(QStringLiteral("  véhicule AB123CD : fiche V2 fondue dans la fiche V3")));
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 5);

    // Equal dates (none): the greater code is kept; its customer's other cards merged.
    const TxVehicule ab = t.Lire(QStringLiteral("AB123CD"));
    // The kept card V3 spells the plate AB123CD; the dossier holds it with hyphens.
    EXPECT_EQ(ab.Immatriculation, QStringLiteral("AB-123-CD"));
    EXPECT_EQ(t.Contexte->Vehicules.value(QStringLiteral("AB123CD")).Immat, QStringLiteral("AB-123-CD"));
    EXPECT_EQ(t.Contexte->Vehicules.value(QStringLiteral("AB123CD")).Marque + u'|' + t.Contexte->Vehicules.value(QStringLiteral("AB123CD")).Modele,
              QStringLiteral("Renault|Clio"));
    EXPECT_EQ(ab.IdClient, t.Ids.value(QStringLiteral("C1")));
    // c1 on V1 and C1 on the others are one customer, so no former holder is recorded.
    EXPECT_TRUE(ab.Historique.isEmpty());
    // The merged cards follow from the greater code down. V2 had no text and leaves only its
    // heading, while V1 brings its comment under its own.
    EXPECT_EQ(ab.Note, QStringLiteral("Autre fiche de l'ancien logiciel : V2\r\nAutre fiche de l'ancien logiciel : V1\r\nRayure"));

    // C1 last invoiced in 2019, C2 in 2023: C2's, with C1 until 2019.
    const TxVehicule ef = t.Lire(QStringLiteral("EF456GH"));
    EXPECT_EQ(ef.IdClient, t.Ids.value(QStringLiteral("C2")));
    ASSERT_EQ(ef.Historique.size(), 1);
    EXPECT_EQ(ef.Historique[0].IdClient, t.Ids.value(QStringLiteral("C1")));
    // The end of C1's time is its latest invoice, 2 April 2019, not the row of 2018.
    EXPECT_EQ(ef.Historique[0].JusquAu.SansHeure(), DateHeure::Depuis(2019, 4, 2));
    EXPECT_EQ(ef.Note, QStringLiteral("Fiche de l'ancien titulaire (V4) :\r\nAncien"));

    EXPECT_EQ(t.Lire(QStringLiteral("XY1")).IdClient, 0);
    EXPECT_EQ(t.Lire(QStringLiteral("GA001RA")).IdClient, 0);
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("vehicules du garage")), 1);
    const TxVehicule sansPlaque = t.Lire(QStringLiteral("#V9"));
    EXPECT_EQ(sansPlaque.Vin, QStringLiteral("VF1ABC123"));
    // A refused vehicle leaves no entry in the context, whereas a refused model keeps one with its
    // make.
    EXPECT_FALSE(t.Contexte->Vehicules.contains(QStringLiteral("#V8")));
}

// A card whose customer the old product no longer has is kept with no
// customer, and the report names it, alone or beside another card of its plate.
TEST(VehiculesReprise, CarteDontLeClientManque)
{
    Vehicules t;
    struct Carte {
        const char* Code;
        const char* Client;
        const char* Plaque;
    };
    // Five cards on three plates: ZZ with two missing customers, YY with a known and a missing
    // one, XX alone. No document mentions these plates, so the greater code is kept: V21 over V20,
    // and V23 over V22 even though V22's customer is known.
    for (const Carte& k : {Carte{"V20", "C98", "ZZ-001-ZZ"}, Carte{"V21", "C99", "ZZ 001 ZZ"}, Carte{"V22", "C1", "YY-001-YY"},
                           Carte{"V23", "C97", "YY001YY"}, Carte{"V24", "C96", "XX-001-XX"}})
        t.Carte({{QStringLiteral("Code Interne"), QString::fromLatin1(k.Code)}, {QStringLiteral("Code Client"), QString::fromLatin1(k.Client)},
                 {QStringLiteral("Immatriculation"), QString::fromLatin1(k.Plaque)}});
    t.Lancer();
    const QString journal = t.Rapport.Journal().join(u'\n');
    // A missing customer is a point to look at in the report, not a refusal.
    EXPECT_EQ(t.Contexte->Refus(), 0) << journal.toStdString();
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 3);
    // Each missing customer is named, whichever card its plate kept.
    struct Cas {
        const char* Plaque;
        // The card kept for the plate, which the message about the other card names.
        const char* Gardee;
        const char* Autre;  // the other card, kept in the history
        const char* Client; // its missing customer
    };
    for (const Cas& c : {Cas{"ZZ001ZZ", "V21", "V20", "C98"}, Cas{"YY001YY", "V23", "V22", nullptr}}) {
        const TxVehicule v = t.Lire(QString::fromLatin1(c.Plaque));
        EXPECT_EQ(v.IdClient, 0) << c.Plaque;
        // Stops here if the history is empty, since its first row is read next.
        ASSERT_EQ(v.Historique.size(), 1) << c.Plaque << "\n" << journal.toStdString();
        // A null Client means that the other card's customer is known: the history then holds its
        // number. Otherwise the number is 0 and the old code survives in a text.
        if (c.Client) {
            EXPECT_EQ(v.Historique[0].IdClient, 0);
            EXPECT_EQ(v.Historique[0].Client, QStringLiteral("client %1 de l'ancien logiciel (inconnu)").arg(QString::fromLatin1(c.Client)));
            EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  véhicule %1 : client %2 inconnu, fiche gardée sans client à l'historique du "
                                                        "véhicule %3")
                                             .arg(QString::fromLatin1(c.Autre), QString::fromLatin1(c.Client), QString::fromLatin1(c.Gardee))))
                << journal.toStdString();
        } else
            EXPECT_EQ(v.Historique[0].IdClient, t.Ids.value(QStringLiteral("C1")));
    }
    // Each piece fills the middle of the message, giving for example "véhicule V21 : client C99
    // inconnu, repris sans client". V24 checks the card that is alone on its plate.
    for (const char* k : {"V21 : client C99", "V23 : client C97", "V24 : client C96"})
        EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  véhicule %1 inconnu, repris sans client").arg(QString::fromLatin1(k)))) << k;
}

TEST(VehiculesReprise, ChampsDeLaCarte)
{
    Vehicules t;
    struct Cas {
        const char* code;
        const char* carburant;
        const char* categorie;
        const char* peinture;
    };
    // The two cards take opposite branches. K1 has a fuel that is not recognised, a valid category
    // and a known paint code; K2 has a known fuel, an unrecognised category and an unknown paint
    // code.
    const Cas cas[] = {{"K1", "essence", "M1", "p1"}, {"K2", "go", "B", "ZZ9"}};
    // Raised inside the card's braces, at the plate. Entries of a braced list are evaluated in
    // order, so those after the plate see 1 for K1 and 2 for K2; an entry that tests n must stay
    // below it.
    int n = 0;
    for (const Cas& c : cas)
        t.Carte({{QStringLiteral("Code Interne"), QString::fromLatin1(c.code)},
                 {QStringLiteral("Code Client"), QStringLiteral("C1")},
                 {QStringLiteral("Immatriculation"), QStringLiteral("KK-00%1-KK").arg(++n)},
                 {QStringLiteral("Carburant"), QString::fromLatin1(c.carburant)},
                 {QStringLiteral("Categorie"), QString::fromLatin1(c.categorie)},
                 {QStringLiteral("Code Peinture/Option"), QString::fromLatin1(c.peinture)},
                 {QStringLiteral("Code Modele"), n == 2 ? QStringLiteral("INCONNU") : QString()},
                 {QStringLiteral("KmGarantis"), n == 1 ? 100000 : 0},
                 {QStringLiteral("A Faire1"), n == 1 ? QStringLiteral("Vidange\nà prévoir") : QString()},
                 {QStringLiteral("A Faire2"), n == 2 ? QString(250, u't') : QString()},
                 {QStringLiteral("CNIT"), QString(35, u'C')},
                 {QStringLiteral("CarrosserieCE"), QString(12, u'E')},
                 {QStringLiteral("N°Moteur"), QStringLiteral("M%1").arg(n)}});
    t.Lancer();
    ASSERT_EQ(t.Contexte->Refus(), 0) << t.Rapport.Journal().join(u'\n').toStdString();

    const TxVehicule k1 = t.Lire(QStringLiteral("KK001KK"));
    // "essence" gives no energy code, so the field stays empty and the word goes to the note
    // checked below.
    EXPECT_EQ(k1.Energie, QString());
    EXPECT_EQ(k1.Categorie, QStringLiteral("M1"));
    // A known paint code is kept as a link and the free colour code stays empty; K2 shows the
    // reverse.
    EXPECT_EQ(k1.IdTarifPeinture, t.Peinture);
    EXPECT_EQ(k1.CodeCouleur, QString());
    // The kilometres alone are enough to make a warranty. With no type on the card its nature is
    // CONSTRUCTEUR, and with no end date Fin stays unset.
    ASSERT_EQ(k1.Garanties.size(), 1);
    EXPECT_EQ(k1.Garanties[0].Nature, QStringLiteral("CONSTRUCTEUR"));
    EXPECT_EQ(k1.Garanties[0].Km, 100000);
    EXPECT_LE(k1.Garanties[0].Fin.Jours(), 0);
    ASSERT_EQ(k1.Travaux.size(), 1);
    // Line ends become CR LF. The text fits the label, so the note does not repeat it.
    EXPECT_EQ(k1.Travaux[0].Libelle, QStringLiteral("Vidange\r\nà prévoir"));
    EXPECT_EQ(k1.Travaux[0].NoteLe.SansHeure(), DateHeure::Depuis(2025, 3, 15));
    // The dossier's widths, narrower than the old product's.
    EXPECT_EQ(k1.Cnit.size(), 30);
    EXPECT_EQ(k1.CarrosserieCe.size(), 10);
    // The whole note is compared, so its order counts too: engine number first, then the fuel that
    // found no field.
    EXPECT_EQ(k1.Note, QStringLiteral("Repris de l'ancien logiciel :\r\nNuméro de moteur : M1\r\nCarburant : essence"));

    const TxVehicule k2 = t.Lire(QStringLiteral("KK002KK"));
    EXPECT_EQ(k2.Energie, QStringLiteral("GO"));
    EXPECT_EQ(k2.Categorie, QString());
    EXPECT_EQ(k2.IdTarifPeinture, 0);
    EXPECT_EQ(k2.CodeCouleur, QStringLiteral("ZZ9"));
    // Zero kilometres and no end date make no warranty.
    EXPECT_TRUE(k2.Garanties.isEmpty());
    // Longer than the dossier's label: cut there, whole in the note.
    ASSERT_EQ(k2.Travaux.size(), 1);
    EXPECT_EQ(k2.Travaux[0].Libelle, QString(200, u't'));
    // What found no place in the fields is kept here: the full 250 characters of the work cut to
    // 200, category B and the unknown model code. The paint code is absent because CodeCouleur
    // holds it.
    EXPECT_EQ(k2.Note, QStringLiteral("Repris de l'ancien logiciel :\r\nNuméro de moteur : M2\r\nTravail à prévoir : ") + QString(250, u't') +
                           QStringLiteral("\r\nCatégorie : B\r\nModèle : INCONNU"));
    // Only K1's paint code was found, and only K1 has a warranty; both cards have one piece of
    // work, K1 from the first column and K2 from the second.
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("vehicules avec leur code peinture")), 1);
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("garanties")), 1);
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("travaux a prevoir")), 2);
}

} // namespace
