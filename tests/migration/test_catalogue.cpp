/*
 * Runs one migration twice over the same folder, first as a trial and then for real, and checks
 * what each leaves behind. The test fills two in-memory source bases, takes a fingerprint of the
 * target tables, and expects the trial to deliver a full report while that fingerprint stays the
 * same. The applying run must then change it, and the rest of the test reads back vehicles,
 * articles, packages and the word search. The order matters: the fingerprint has to be taken after
 * the parameters are prepared and before the trial.
 */
#include "core/Connexion.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Rorade.h"
#include "data/reference/MotsArticles.h"
#include "data/vehicles/Vehicules.h"
#include "tests/migration/Reprise.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// What a trial must leave as it found it.
QString Etat(Reprise& r)
{
    // Opens and closes the connection itself, so a caller finds it closed afterwards and must open
    // it again before its own queries, as the test does after the second run.
    r.Ouvrir();
    QString e;
    // One line of text per query, so two fingerprints compare as plain strings. The highest
    // ID_ARTICLE stands beside the count because rows deleted and inserted again could leave the
    // count alone equal. The names are sorted in a subquery so that LIST gives the same text for
    // the same rows. A table is watched only if it has a query here.
    for (const char* sql : {"SELECT COUNT(*) || '/' || COALESCE(MAX(ID_ARTICLE), 0) FROM ARTICLES", "SELECT COUNT(*) FROM ARTICLES_RIVURA",
                            "SELECT COUNT(*) FROM ARTICLES_COMPTA", "SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS",
                            "SELECT COUNT(*) FROM ARTICLES_COMPOSANTES", "SELECT COUNT(*) FROM ARTICLES_MOTS", "SELECT COUNT(*) FROM VEHICULES",
                            "SELECT COUNT(*) FROM VEHICULES_GARANTIES", "SELECT COUNT(*) FROM VEHICULES_HISTORIQUE",
                            "SELECT LIST(NOM, ';') FROM (SELECT NOM FROM MARQUES_VEHICULE ORDER BY NOM)",
                            "SELECT LIST(NOM, ';') FROM (SELECT NOM FROM MODELES_VEHICULE ORDER BY NOM)"})
        e += Connexion().ScalaireChaine(QString::fromLatin1(sql), {}, QStringLiteral("-")) + u'\n';
    r.Fermer();
    return e;
}

// Ids are given out during the import, so the checks find an article by its source code. The
// connection must already be open.
int32_t IdArticle(const char* code)
{
    return int32_t(Connexion().ScalaireInt64(QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE CODE = ?"), {QString::fromLatin1(code)}, 0));
}

TEST(DossierRepris, EssaiPuisRepriseDuParcEtDuCatalogue)
{
    Reprise r;
    r.CreerDossier(QStringLiteral("Garage Velcor"));
    r.PreparerParametres();
    r.Ouvrir();
    // MATCHING (CODE) makes this work whether or not N20 already exists. The source rows below
    // carry the code N, and the checks on PLQ expect its accounts under N20.
    r.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, PAR_DEFAUT) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)"));
    r.Fermer();

    TxBaseMemoire& g = r.Bases[QStringLiteral("GestMra.mdb")];
    // Shared by the five tables that need no more than a code and a name.
    const QVector<TxColonneAccess> codeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};
    g.AjouterTable(QStringLiteral("defste"), codeNom).Ajouter({QStringLiteral("1"), QStringLiteral("Garage Velcor")});
    g.AjouterTable(QStringLiteral("Atelier"), codeNom).Ajouter({QStringLiteral("1"), QStringLiteral("Mécanique")});
    g.AjouterTable(QStringLiteral("Client"), codeNom)
        .Ajouter({QStringLiteral("C1"), QStringLiteral("Durand")})
        .Ajouter({QStringLiteral("C2"), QStringLiteral("Martin")});
    g.AjouterTable(QStringLiteral("Fournisseur"), codeNom).Ajouter({QStringLiteral("F1"), QStringLiteral("Pièces SA")});
    g.AjouterTable(QStringLiteral("Marque"), codeNom).Ajouter({QStringLiteral("R"), QStringLiteral("Renault")});
    // "Code Marque" ties both models to brand R, which is how a vehicle card that names only CLIO
    // ends up as Renault|Clio.
    g.AjouterTable(QStringLiteral("Modele"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Code Marque"), caTexte}, {QStringLiteral("Nom"), caTexte}})
        .Ajouter({QStringLiteral("CLIO"), QStringLiteral("R"), QStringLiteral("Clio")})
        .Ajouter({QStringLiteral("MEG"), QStringLiteral("R"), QStringLiteral("Mégane")});
    // These two invoices decide who holds AA-111-AA: C1 was billed in 2019 and C2 in 2023, so C2
    // is expected as the holder and C1 as the former one.
    g.AjouterTable(QStringLiteral("Entete Facture"),
                   {{QStringLiteral("Immatriculation"), caTexte}, {QStringLiteral("Client"), caTexte}, {QStringLiteral("Date"), caDate}})
        .Ajouter({QStringLiteral("AA-111-AA"), QStringLiteral("C1"), QDate(2019, 6, 1)})
        .Ajouter({QStringLiteral("AA-111-AA"), QStringLiteral("C2"), QDate(2023, 9, 1)});
    // Values are positional, so each row below must follow this column order.
    TxTableMemoire& cartes = g.AjouterTable(
        QStringLiteral("Vehicule"), {{QStringLiteral("Code Interne"), caTexte}, {QStringLiteral("Code Client"), caTexte},
                                     {QStringLiteral("Code Modele"), caTexte}, {QStringLiteral("Immatriculation"), caTexte},
                                     {QStringLiteral("DateFinGarantie"), caDate}, {QStringLiteral("KmGarantis"), caEntier},
                                     {QStringLiteral("A Faire1"), caMemo}, {QStringLiteral("Couleur"), caTexte}});
    // Six cards for four plates. V1 and V2 are one plate with different customers, V4 and V5 one
    // plate with the same customer; both pairs are spelled differently on purpose of the matching.
    // V6 names a customer, C9, that the Client table does not hold.
    cartes.Ajouter({QStringLiteral("V1"), QStringLiteral("C1"), QStringLiteral("CLIO"), QStringLiteral("AA-111-AA"), QVariant(), 0, QString(), QStringLiteral("Bleu")})
        .Ajouter({QStringLiteral("V2"), QStringLiteral("C2"), QStringLiteral("CLIO"), QStringLiteral("aa111aa"), QDate(2026, 12, 31), 100000,
                  QStringLiteral("Courroie"), QStringLiteral("Bleu")})
        .Ajouter({QStringLiteral("V3"), QStringLiteral("C2"), QStringLiteral("MEG"), QStringLiteral("BB-222-BB"), QVariant(), 0, QString(), QStringLiteral("Gris")})
        .Ajouter({QStringLiteral("V4"), QStringLiteral("C1"), QString(), QStringLiteral("CC 333 CC"), QVariant(), 0, QString(), QStringLiteral("Noir")})
        .Ajouter({QStringLiteral("V5"), QStringLiteral("C1"), QString(), QStringLiteral("cc-333-cc"), QVariant(), 0, QString(), QStringLiteral("Noir")})
        .Ajouter({QStringLiteral("V6"), QStringLiteral("C9"), QString(), QStringLiteral("DD-444-DD"), QVariant(), 0, QString(), QStringLiteral("Rouge")});

    ConfigDeTest::Ecrire(r.Gestion + QStringLiteral("/Biblio.mdb"), "bibliotheque");
    TxBaseMemoire& b = r.Bases[QStringLiteral("Biblio.mdb")];
    // Parts and labour live in this second base, while their prices, accounts, suppliers and
    // packages are in the first one and refer to them by article code.
    b.AjouterTable(QStringLiteral("Piece"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}, {QStringLiteral("Atelier"), caTexte},
                                             {QStringLiteral("PxVenteHT"), caDecimal}, {QStringLiteral("CodeTva"), caTexte},
                                             {QStringLiteral("GestionStock"), caBooleen}})
        .Ajouter({QStringLiteral("PLQ"), QStringLiteral("Plaquettes de frein avant"), QStringLiteral("1"), 40.0, QStringLiteral("N"), true})
        .Ajouter({QStringLiteral("FH"), QStringLiteral("Filtre à huile"), QString(), 9.0, QStringLiteral("N"), true});
    b.AjouterTable(QStringLiteral("MainOeuvre"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}, {QStringLiteral("PrixHT"), caDecimal},
                                                  {QStringLiteral("CodeTva"), caTexte}, {QStringLiteral("Gestion Ingredient"), caBooleen}})
        .Ajouter({QStringLiteral("MO1"), QStringLiteral("Mécanique"), 55.0, QStringLiteral("N"), false})
        .Ajouter({QStringLiteral("MOP"), QStringLiteral("Peinture"), 60.0, QStringLiteral("N"), true});
    // Differs from the 40.0 on the part's own card, so the price check can tell which of the two
    // was taken.
    g.AjouterTable(QStringLiteral("Tarif"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeTarif"), caEntier}, {QStringLiteral("Prix"), caDecimal}})
        .Ajouter({QStringLiteral("PLQ"), 1, 42.0});
    g.AjouterTable(QStringLiteral("ArticleCompta"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("Compte"), caTexte},
                                                     {QStringLiteral("Tva"), caTexte}, {QStringLiteral("TypeCategorie"), caTexte}})
        .Ajouter({QStringLiteral("PLQ"), QStringLiteral("707100"), QStringLiteral("N"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("PLQ"), QStringLiteral("607100"), QStringLiteral("N"), QStringLiteral("A")});
    g.AjouterTable(QStringLiteral("FournisseurArticle"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeFournisseur"), caTexte},
                                                          {QStringLiteral("Principal"), caBooleen}, {QStringLiteral("Reference"), caTexte},
                                                          {QStringLiteral("PrixAchat"), caDecimal}})
        .Ajouter({QStringLiteral("PLQ"), QStringLiteral("F1"), true, QStringLiteral("BR-77"), 21.5});
    g.AjouterTable(QStringLiteral("Forfait"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}, {QStringLiteral("CodeTva"), caTexte},
                                               {QStringLiteral("TotalHT"), caDecimal}})
        .Ajouter({QStringLiteral("FRE"), QStringLiteral("Freins avant"), QStringLiteral("N"), 129.0})
        .Ajouter({QStringLiteral("REV"), QStringLiteral("Révision"), QStringLiteral("N"), 199.0});
    g.AjouterTable(QStringLiteral("Ligne Forfait"), {{QStringLiteral("CodeForfait"), caTexte}, {QStringLiteral("NumeroLigne"), caEntier},
                                                     {QStringLiteral("TypeLigne"), caTexte}, {QStringLiteral("CodePieceMO"), caTexte},
                                                     {QStringLiteral("Quantite"), caDecimal}, {QStringLiteral("TempsMO"), caDecimal},
                                                     {QStringLiteral("Nom"), caTexte}, {QStringLiteral("LigneImprimable"), caBooleen}})
        .Ajouter({QStringLiteral("FRE"), 1, QStringLiteral("P"), QStringLiteral("PLQ"), 1.0, 0.0, QStringLiteral("Plaquettes"), true})
        .Ajouter({QStringLiteral("FRE"), 2, QStringLiteral("M"), QStringLiteral("MO1"), 1.0, 0.8, QStringLiteral("Pose"), true})
        .Ajouter({QStringLiteral("REV"), 1, QStringLiteral("P"), QStringLiteral("FH"), 1.0, 0.0, QStringLiteral("Filtre"), true})
        .Ajouter({QStringLiteral("REV"), 2, QStringLiteral("F"), QStringLiteral("FRE"), 1.0, 0.0, QStringLiteral("Freins"), false});

    const QString avant = Etat(r);
    TxRapport essai;
    QString fichier;
    // A failed run stops the test here and prints the journal, since the later checks would have
    // nothing to examine.
    ASSERT_TRUE(xReprendre(r.Options(), essai, fichier, r.Deroulement)) << essai.Journal().join(u'\n').toStdString();
    const QString resume = essai.Resume().join(u'\n');
    // Six cards less one former holder (V1) and one merged double (V4 with V5) leave four
    // vehicles.
    EXPECT_TRUE(resume.contains(QStringLiteral("  Véhicules : 4 repris (6 fiches lues ; 2 plaques avaient plusieurs fiches : 1 anciens titulaires à "
                                               "l'historique, 1 doubles fondus)")))
        << resume.toStdString();
    EXPECT_TRUE(resume.contains(QStringLiteral("  Pièces : 2 ; main-d'œuvre : 2 (natures : PIECE 2, MO 2)")));
    EXPECT_TRUE(resume.contains(QStringLiteral("  Forfaits : 2 repris, 4 composantes")));
    EXPECT_TRUE(essai.Journal().contains(QStringLiteral("  marques et modèles : 2 modèles lus")));
    // An unknown customer does not drop the vehicle: V6 is reported and still counts among the
    // four.
    EXPECT_TRUE(essai.Journal().contains(QStringLiteral("  A REGARDER  véhicule V6 : client C9 inconnu, repris sans client")));
    // The report above describes the rows as taken over, yet the watched tables must read as
    // before.
    EXPECT_EQ(Etat(r), avant);

    r.Completer();
    TxRapport application;
    ASSERT_TRUE(xReprendre(r.Options(true), application, fichier, r.Deroulement)) << application.Journal().join(u'\n').toStdString();
    EXPECT_NE(Etat(r), avant);
    r.Ouvrir();

    const int32_t c1 = int32_t(r.Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C1' AND TYPE_TIERS = 'CLIENT'")));
    const int32_t c2 = int32_t(r.Compter(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'C2' AND TYPE_TIERS = 'CLIENT'")));
    // V2 writes this plate as aa111aa, so finding it under the hyphenated form relies on both
    // cards having been brought to one spelling.
    const TxVehicule aa = TxVehicules::Lire(int32_t(r.Compter(QStringLiteral("SELECT ID_VEHICULE FROM VEHICULES WHERE IMMATRICULATION = 'AA-111-AA'"))));
    EXPECT_EQ(aa.IdClient, c2);
    EXPECT_EQ(aa.Marque + u'|' + aa.Modele, QStringLiteral("Renault|Clio"));
    // Only V2 has an end date and a mileage; V1, with no date and 0 km, must not add an empty
    // guarantee.
    ASSERT_EQ(aa.Garanties.size(), 1);
    EXPECT_EQ(aa.Garanties[0].Fin.SansHeure(), DateHeure::Depuis(2026, 12, 31));
    EXPECT_EQ(aa.Garanties[0].Km, 100000);
    ASSERT_EQ(aa.Travaux.size(), 1);
    EXPECT_EQ(aa.Travaux[0].Libelle, QStringLiteral("Courroie"));
    EXPECT_EQ(aa.Travaux[0].NoteLe.SansHeure(), DateHeure::Depuis(2025, 3, 15));
    ASSERT_EQ(aa.Historique.size(), 1);
    EXPECT_EQ(aa.Historique[0].IdClient, c1);
    // C1's end date as holder is the date of its invoice for this plate, 1 June 2019.
    EXPECT_EQ(aa.Historique[0].JusquAu.SansHeure(), DateHeure::Depuis(2019, 6, 1));
    // Neither "CC 333 CC" nor "cc-333-cc" is stored as typed; the two cards give one row in the
    // normal form.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM VEHICULES WHERE IMMATRICULATION = 'CC-333-CC'")), 1);

    const TxArticle plq = TxArticles::Lire(IdArticle("PLQ"));
    // The Tarif row wins over the card: 42, not 40.
    EXPECT_EQ(plq.PrixBaseHt, Monnaie(42));
    EXPECT_TRUE(plq.ACompte(QStringLiteral("N20")));
    // The V and A rows of ArticleCompta join into one entry, as sale and purchase accounts, and
    // the six digits are padded with zeros to nine: 707100 becomes 707100000.
    EXPECT_EQ(plq.CompteDe(QStringLiteral("N20")).CompteVente + u'|' + plq.CompteDe(QStringLiteral("N20")).CompteAchat,
              QStringLiteral("707100000|607100000"));
    ASSERT_EQ(plq.Fournisseurs.size(), 1);
    EXPECT_EQ(plq.Fournisseurs[0].CodeTiers + u'|' + plq.Fournisseurs[0].Reference, QStringLiteral("F1|BR-77"));
    EXPECT_TRUE(plq.Fournisseurs[0].Principal);
    EXPECT_EQ(LireArticleRivura(plq.Id).Nature, QStringLiteral("PIECE"));
    EXPECT_GT(LireArticleRivura(plq.Id).IdAtelier, 0);
    // Comes from "Gestion Ingredient", which is true for MOP and false for MO1.
    EXPECT_TRUE(LireArticleRivura(IdArticle("MOP")).MoPeinture);
    EXPECT_EQ(LireArticleRivura(IdArticle("MO1")).Nature, QStringLiteral("MO"));

    const TxArticle rev = TxArticles::Lire(IdArticle("REV"));
    EXPECT_EQ(rev.TypeArticle, QStringLiteral("NOMENCLATURE"));
    EXPECT_EQ(LireArticleRivura(rev.Id).Nature, QStringLiteral("FORFAIT"));
    ASSERT_EQ(rev.Composantes.size(), 2);
    // Components keep the order of NumeroLigne, and the nested package FRE stays a single
    // component instead of being replaced by its own lines.
    EXPECT_EQ(rev.Composantes[0].CodeComposant + u'|' + rev.Composantes[1].CodeComposant, QStringLiteral("FH|FRE"));
    const TxArticle fre = TxArticles::Lire(IdArticle("FRE"));
    ASSERT_EQ(fre.Composantes.size(), 2);
    // For a labour line the quantity is the time, 0.8, not the 1.0 in Quantite.
    EXPECT_DOUBLE_EQ(fre.Composantes[1].Quantite, 0.8);

    // The article search of the program finds a part by a word of its label.
    const QString ids = TxMotsArticles::SelectionIds(TxMotsArticles::Mots(QStringLiteral("plaquettes")));
    // Despite its name, ids holds the text of a query, which is run just below, so it must not be
    // empty.
    ASSERT_FALSE(ids.isEmpty());
    QVector<int32_t> trouves;
    TxRequete q(Connexion(), ids);
    // Ouvrir already stands on the first row, so the row is read before Suivant moves on.
    for (bool ok = q.Ouvrir(); ok; ok = q.Suivant())
        trouves << q.Champ(0).Entier();
    EXPECT_TRUE(trouves.contains(plq.Id));
    r.Fermer();
}

} // namespace
