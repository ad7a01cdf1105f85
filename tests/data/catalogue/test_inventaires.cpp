/*
 * Exercises stock-takings from creation to cancellation, mostly against a test database and once
 * on plain structures in memory. A stock-taking is saved for one depot, receives article lines
 * that freeze the shown stock, moves from PREPARATION to counting, and ends as VALIDE or ANNULE.
 * Validation turns the counted gaps into stock movements and cancellation takes their effect back,
 * so several tests follow the physical quantity through these steps. The later tests cover a
 * second connection validating at the same time, and the reset to zero that runs when an article's
 * stock management is switched on again.
 */
#include "data/catalogue/Inventaires.h"
#include "data/catalogue/RepriseStock.h"
#include "tests/data/catalogue/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Adds to the stock fixture two shortcuts, one that opens a stock-taking and one that finds the
// line of an article in it. The tests then deal in ids and reread the state from the database.
class Inventaires : public StockPieces {
protected:
    // A saved stock-taking of the depot.
    static int64_t Inventaire(int32_t depot)
    {
        // Nouveau already proposes D1, so the depot is overwritten before the save to let a test
        // open one in D2 as well.
        TxInventaire i = TxInventaires::Nouveau();
        i.IdDepot = depot;
        return TxInventaires::Enregistrer(i);
    }
    // Takes the lowest line id, so an article with several lines, such as one per serial number or
    // per combination, yields just the first. Tests that need the others read them through Lire.
    static int64_t LigneDe(int64_t inventaire, int32_t article)
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_LIGNE FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? "
                                                         "AND ID_ARTICLE = ? ORDER BY ID_LIGNE"),
                                          {qlonglong(inventaire), article}, 0);
    }
};

// Works on structures in memory, without the fixture. The gap is counted minus shown, valued at
// Pamp: 12 - 10 = 2 at 2 gives +4, 4 - 5 = -1 at 3 gives -3, so the net is 1. The third line is
// not counted, so its 7 against 0 gives a gap of 0 instead of -7. The fourth is counted without a
// gap and adds to NbComptees alone.
TEST(Inventaire, EcartsEtValeurs)
{
    TxInventaire i;
    const struct {
        bool Compte;
        double Affiche, Constate, Pamp;
    } lignes[] = {{true, 10, 12, 2}, {true, 5, 4, 3}, {false, 7, 0, 1}, {true, 1, 1, 9}};
    for (const auto& l : lignes) {
        TxLigneInventaire x;
        x.Compte = l.Compte;
        x.StockAffiche = l.Affiche;
        x.Constate = l.Constate;
        x.Pamp = l.Pamp;
        i.Lignes.push_back(x);
    }
    EXPECT_EQ(i.NbComptees(), 3);
    EXPECT_EQ(i.NbEnPlus(), 1);
    EXPECT_EQ(i.NbEnMoins(), 1);
    EXPECT_DOUBLE_EQ(i.Lignes[2].Ecart(), 0);
    EXPECT_DOUBLE_EQ(i.ValeurEnPlus(), 4);
    EXPECT_DOUBLE_EQ(i.ValeurEnMoins(), -3);
    EXPECT_DOUBLE_EQ(i.ValeurNette(), 1);
    // No state was set on this structure, and it still answers as open.
    EXPECT_TRUE(i.EnCours());
    const TxTableauComptage t = i.TableauComptage();
    // An assertion that stops the test, because the checks below index columns 11 and 12 directly.
    ASSERT_EQ(t.Colonnes.size(), 13);
    EXPECT_EQ(t.Colonnes[11].Titre, QStringLiteral("Quantité comptée"));
    EXPECT_EQ(t.Colonnes[11].TypeColonne, tcDecimal);
    // An uncounted line shows an empty cell, not its 0, so that "not counted" and "counted as
    // none" stay distinct on screen.
    EXPECT_TRUE(t.Lignes[2][11].isNull());
    EXPECT_TRUE(t.Lignes[0][2].isNull());
    EXPECT_DOUBLE_EQ(t.Lignes[0][12].toDouble(), 2);
}

TEST_F(Inventaires, NumeroLignesEtArticleEnCours)
{
    TxInventaire i = TxInventaires::Nouveau();
    EXPECT_EQ(i.IdDepot, D1);
    EXPECT_TRUE(i.Numero.isEmpty());
    // Read after Nouveau and before the save, which ties the counter's advance to Enregistrer. The
    // number is also written back into i, so the caller's copy changes.
    const QString avant = Compteur("INVENT");
    const int64_t id = TxInventaires::Enregistrer(i);
    EXPECT_NE(Compteur("INVENT"), avant);
    EXPECT_FALSE(i.Numero.isEmpty());
    EXPECT_EQ(TxInventaires::Etat(id), QStringLiteral("PREPARATION"));

    const int32_t lot = ArticleLot("LOTS");
    Entrer(lot, D1, 2, QStringLiteral("A"));
    Entrer(lot, D1, 1, QStringLiteral("B"));
    TxAppelMouvement s;
    s.IdArticle = lot;
    s.IdDepot = D1;
    s.Sens = -1;
    s.TypeMvt = s.Motif = QStringLiteral("SORTIE");
    s.Quantite = 1;
    // Takes the single unit of lot B back out, which leaves that lot at 0. Lot A still holds 2,
    // and this is why adding the article gives one line and not two.
    s.IdLot = Lot(lot, D1, "B");
    Connexion().DansTransaction([&] { TxStocks::Mouvementer(s); });
    EXPECT_EQ(TxInventaires::AjouterArticle(id, lot), 1);
    const int32_t plain = Article("PLAIN");
    Entrer(plain, D1, 4);
    EXPECT_EQ(TxInventaires::AjouterArticle(id, plain), 1);
    // Adding an article that already has its line is not an error: it adds nothing and returns 0.
    EXPECT_EQ(TxInventaires::AjouterArticle(id, plain), 0);
    const TxInventaire lu = TxInventaires::Lire(id);
    ASSERT_EQ(lu.Lignes.size(), 2);
    EXPECT_EQ(lu.Lignes[0].NumeroLot, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(lu.Lignes[0].StockAffiche, 2);
    EXPECT_DOUBLE_EQ(lu.Lignes[1].StockAffiche, 4);
    EXPECT_DOUBLE_EQ(lu.Lignes[1].Pamp, 2);

    // The depot of a stock-taking with lines stays.
    i.IdDepot = D2;
    // The first save filled i in, so this call addresses the stock-taking that now has two lines,
    // not a new one. Moving it to D2 would leave those lines with the stock shown for D1.
    EXPECT_EQ(Refus([&] { TxInventaires::Enregistrer(i); }),
              QStringLiteral("Le dépôt d'un inventaire qui a des lignes ne change plus : retirez-les d'abord."));

    // Frozen in the depot while the first one is open.
    const int64_t autre = Inventaire(D1);
    // The freeze goes by article and depot: the open line in D1 blocks PLAIN there and leaves it
    // free in D2.
    EXPECT_TRUE(TxInventaires::ArticleEnCours(plain, D1, autre));
    EXPECT_FALSE(TxInventaires::ArticleEnCours(plain, D2, 0));
    EXPECT_EQ(Refus([&] { TxInventaires::AjouterArticle(autre, plain); }),
              QStringLiteral("PLAIN est déjà dans un autre inventaire en cours de ce dépôt."));
    const int32_t libre = Article("LIBRE");
    Article("SERVICE", "PRESTATION");
    // Two articles are held by the first stock-taking and SERVICE carries no stock, which leaves
    // LIBRE. Its lack of any stock entry does not exclude it.
    EXPECT_EQ(TxInventaires::AjouterTout(autre), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ?"), {qlonglong(autre)}), 1);
    EXPECT_EQ(LigneDe(autre, libre) > 0, true);
    // Nothing is frozen in D2, so the lot article, PLAIN and LIBRE are taken even though none has
    // stock there.
    EXPECT_EQ(TxInventaires::AjouterTout(Inventaire(D2)), 3);

    // Releasing the article lifts its freeze at once, while the first stock-taking is still open.
    EXPECT_EQ(TxInventaires::LibererArticle(id, plain), 1);
    EXPECT_FALSE(TxInventaires::ArticleEnCours(plain, D1, autre));
    // The line of the lot article is still in place here, so the count of 0 below shows that
    // deletion takes the lines along.
    TxInventaires::Supprimer(id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ?"), {qlonglong(id)}), 0);
    EXPECT_EQ(Refus([&] { TxInventaires::Lire(id); }), QStringLiteral("Cet inventaire n'existe plus."));
}

TEST_F(Inventaires, RefusAvantToutEcrit)
{
    TxInventaire sans = TxInventaires::Nouveau();
    sans.IdDepot = 0;
    EXPECT_EQ(Refus([&] { TxInventaires::Enregistrer(sans); }), QStringLiteral("Choisissez le dépôt."));
    const int64_t id = Inventaire(D1);
    EXPECT_EQ(Refus([&] { TxInventaires::PasserEnComptage(id); }), QStringLiteral("Ajoutez au moins un article avant de compter."));
    const int32_t mo = Article("MO", "PRESTATION");
    EXPECT_EQ(Refus([&] { TxInventaires::AjouterArticle(id, mo); }),
              QStringLiteral("MO ne gère pas de stock : prestation, composé, ou nomenclature sans fabrication préalable."));
    // MO would be refused as well, but the message is about the stock-taking, so its existence is
    // checked before the article.
    EXPECT_EQ(Refus([&] { TxInventaires::AjouterArticle(4242, mo); }), QStringLiteral("Cet inventaire n'existe plus."));
    const int32_t a = Article("A");
    TxInventaires::AjouterArticle(id, a);
    // Validation is accepted straight from PREPARATION. The line was never counted, so it has no
    // gap and no movement is booked.
    TxInventaires::Valider(id);
    EXPECT_EQ(TxInventaires::Etat(id), QStringLiteral("VALIDE"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK")), 0);
    const QString fige = QStringLiteral("Cet inventaire n'est plus en cours : il ne se modifie plus.");
    // Once validated, removing a line, filling in every article and saving the header are all
    // refused with the same message.
    EXPECT_EQ(Refus([&] { TxInventaires::RetirerLigne(LigneDe(id, a)); }), fige);
    EXPECT_EQ(Refus([&] { TxInventaires::AjouterTout(id); }), fige);
    TxInventaire lu = TxInventaires::Lire(id);
    lu.Description = QStringLiteral("trop tard");
    EXPECT_EQ(Refus([&] { TxInventaires::Enregistrer(lu); }), fige);
    // Compter answers with its own message because it requires the counting state, which is
    // narrower than being open.
    EXPECT_EQ(Refus([&] { TxInventaires::Compter(LigneDe(id, a), 1); }),
              QStringLiteral("Le comptage se saisit sur un inventaire passé au comptage."));
}

TEST_F(Inventaires, GammesUneLigneParCombinaison)
{
    const int32_t g = ArticleAGammes("BOTTE");
    const QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Lire(g);
    ASSERT_EQ(c.size(), 2);
    // Stock enters for the second combination alone, yet both get a line below: a combination
    // without stock still has to be counted.
    Entrer(g, D1, 4, {}, {}, c[1].Id1, c[1].Id2);
    const int64_t id = Inventaire(D1);
    EXPECT_EQ(TxInventaires::AjouterArticle(id, g), 2);
    EXPECT_EQ(TxInventaires::AjouterArticle(id, g), 0);
    const TxInventaire lu = TxInventaires::Lire(id);
    ASSERT_EQ(lu.Lignes.size(), 2);
    EXPECT_EQ(lu.Lignes[1].LibelleGamme, QStringLiteral("36 / Bleu"));
    // The combination is appended to the article's label after " - ", and is also kept apart in
    // LibelleGamme, which feeds column 4 of the counting table.
    EXPECT_EQ(lu.Lignes[1].LibelleArticle, QStringLiteral("Article BOTTE - 36 / Bleu"));
    EXPECT_DOUBLE_EQ(lu.Lignes[1].StockAffiche, 4);
    EXPECT_EQ(lu.TableauComptage().Lignes[1][4].toString(), QStringLiteral("36 / Bleu"));
}

TEST_F(Inventaires, Comptage)
{
    const int32_t serie = Article("SN", "SERIALISE");
    Entrer(serie, D1, 1, {}, QStringLiteral("S-1"));
    Entrer(serie, D1, 1, {}, QStringLiteral("S-2"));
    const int64_t id = Inventaire(D1);
    // A serialised article gets one line for each unit in stock, here S-1 and S-2.
    EXPECT_EQ(TxInventaires::AjouterArticle(id, serie), 2);
    const TxInventaire lu = TxInventaires::Lire(id);
    const int64_t l1 = lu.Lignes[0].Id, l2 = lu.Lignes[1].Id;
    EXPECT_EQ(lu.Lignes[1].NumeroSerie, QStringLiteral("S-2"));

    EXPECT_EQ(Refus([&] { TxInventaires::Compter(l1, 1); }),
              QStringLiteral("Le comptage se saisit sur un inventaire passé au comptage."));
    TxInventaires::PasserEnComptage(id);
    EXPECT_EQ(Refus([&] { TxInventaires::PasserEnComptage(id); }),
              QStringLiteral("Seul un inventaire en préparation passe au comptage."));
    // A serialised line accepts 0 or 1. The -1 below gets the message on negative quantities, so
    // the sign is tested before this rule.
    EXPECT_EQ(Refus([&] { TxInventaires::Compter(l1, 2); }), QStringLiteral("Un exemplaire est présent (1) ou absent (0)."));
    EXPECT_EQ(Refus([&] { TxInventaires::Compter(l1, -1); }), QStringLiteral("Une quantité constatée n'est pas négative."));
    EXPECT_EQ(Refus([&] { TxInventaires::Compter(4242, 1); }), QStringLiteral("Ligne d'inventaire introuvable."));

    TxInventaires::Compter(l1, 1);
    // COALESCE turns a missing date into the text NULL, so that "no date" can be compared like any
    // other value.
    const QString date = QStringLiteral("SELECT COALESCE(CAST(DATE_COMPTAGE AS VARCHAR(30)), 'NULL') FROM INVENTAIRES_LIGNES "
                                        "WHERE ID_LIGNE = ?");
    EXPECT_NE(Valeur(date, {qlonglong(l1)}), QStringLiteral("NULL"));
    EXPECT_EQ(Valeur(date, {qlonglong(l2)}), QStringLiteral("NULL"));
    // Counting 0 means the unit was looked for and is absent. The line becomes counted and
    // receives a date, unlike a line left alone.
    TxInventaires::Compter(l2, 0);
    // The two counts were entered by separate calls, yet the lines share one date, which gives the
    // stock-taking a single reference moment.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(DISTINCT DATE_COMPTAGE) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ?"),
                     {qlonglong(id)}),
              1);
    // Undoing a count clears its date too, so l1 remains as the one counted line.
    TxInventaires::Decompter(l2);
    EXPECT_EQ(Valeur(date, {qlonglong(l2)}), QStringLiteral("NULL"));
    EXPECT_EQ(TxInventaires::Lire(id).NbComptees(), 1);
}

TEST_F(Inventaires, ValidationEtAnnulation)
{
    const int32_t a = Article("A10");
    Entrer(a, D1, 10);
    const int64_t id = Inventaire(D1);
    TxInventaires::AjouterArticle(id, a);
    TxInventaires::PasserEnComptage(id);
    const int64_t ligne = LigneDe(id, a);
    TxInventaires::Compter(ligne, 8);
    // A movement dated after the count stays on top of it.
    TxAppelMouvement plus;
    plus.IdArticle = a;
    plus.IdDepot = D1;
    plus.Sens = 1;
    plus.TypeMvt = plus.Motif = QStringLiteral("ENTREE");
    // Dated ahead of the clock so that it falls after the count even when both happen in the same
    // instant.
    plus.DateMvt = DateHeure::Maintenant() + 1.0;
    plus.Quantite = 5;
    Connexion().DansTransaction([&] { TxStocks::Mouvementer(plus); });

    TxInventaires::Valider(id);
    const TxInventaire v = TxInventaires::Lire(id);
    EXPECT_EQ(v.Etat, QStringLiteral("VALIDE"));
    EXPECT_GT(v.DateValidation.Jours(), 0);
    ASSERT_GT(v.Lignes[0].IdMouvementGenere, 0);
    EXPECT_EQ(v.NbEcarts(), 1);
    // Builds one text from the generated movement: direction times quantity, whether its date
    // equals the count date, and its source. The gap of 8 - 10 = -2 is booked at the moment of the
    // count, not of the validation, which keeps the later entry on top.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT (SENS * CAST(QUANTITE AS INTEGER)) || '|' || IIF(M.DATE_MVT = L.DATE_COMPTAGE, 'compte', 'autre') "
                                    "|| '|' || TYPE_DOC_SOURCE FROM MOUVEMENTS_STOCK M JOIN INVENTAIRES_LIGNES L "
                                    "ON L.ID_MOUVEMENT_GENERE = M.ID_MOUVEMENT WHERE L.ID_LIGNE = ?"),
                     {qlonglong(ligne)}),
              QStringLiteral("-2|compte|INVENT"));
    // 10 in stock, less the gap of 2, plus the later entry of 5. Setting the stock to the counted
    // 8 would have lost that entry.
    EXPECT_DOUBLE_EQ(Physique(a, D1), 13);

    // Validating again books nothing more.
    EXPECT_EQ(ExceptionBase([&] { TxInventaires::Valider(id); }), QStringLiteral("E_INVENTAIRE_ETAT"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'INVENT'")), 1);
    EXPECT_EQ(Refus([&] { TxInventaires::Supprimer(id); }).left(40), QStringLiteral("Un inventaire validé ou annulé ne se sup"));

    // The reason has 80 characters and the movement keeps the first 60, so an overlong text is cut
    // instead of failing the cancellation. The stock returns to 10 + 5 = 15.
    TxInventaires::Annuler(id, QString(80, u'x'));
    EXPECT_DOUBLE_EQ(Physique(a, D1), 15);
    EXPECT_EQ(TxInventaires::Etat(id), QStringLiteral("ANNULE"));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CHAR_LENGTH(MOTIF_ANNULATION) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'INVENT'")),
              QStringLiteral("60"));
    EXPECT_EQ(Refus([&] { TxInventaires::Annuler(id, QString()); }), QStringLiteral("Cet inventaire est déjà annulé."));

    // The cancel procedure takes only a validated stock-taking.
    const int64_t ouvert = Inventaire(D2);
    EXPECT_EQ(ExceptionBase([&] {
                  Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_ANNULER(?, 'x')"), {qlonglong(ouvert)});
              }),
              QStringLiteral("E_INVENTAIRE_NON_VALIDE"));
    // Annuler also accepts an open stock-taking and an empty reason, although the procedure just
    // refused this same one.
    TxInventaires::Annuler(ouvert, QString());
    EXPECT_EQ(TxInventaires::Etat(ouvert), QStringLiteral("ANNULE"));
}

// The plain round trip, with no movement between count and validation: 10 becomes the counted 8,
// then 10 again.
TEST_F(Inventaires, CompteAffichePuisAnnule)
{
    const int32_t a = Article("A10");
    Entrer(a, D1, 10);
    const int64_t id = Inventaire(D1);
    TxInventaires::AjouterArticle(id, a);
    TxInventaires::PasserEnComptage(id);
    TxInventaires::Compter(LigneDe(id, a), 8);
    TxInventaires::Valider(id);
    EXPECT_DOUBLE_EQ(Physique(a, D1), 8);
    TxInventaires::Annuler(id, QStringLiteral("Erreur"));
    EXPECT_DOUBLE_EQ(Physique(a, D1), 10);
}

TEST_F(Inventaires, DeuxPostesValidentUneFois)
{
    const int32_t a = Article("A");
    Entrer(a, D1, 10);
    const int64_t id = Inventaire(D1);
    TxInventaires::AjouterArticle(id, a);
    TxInventaires::PasserEnComptage(id);
    TxInventaires::Compter(LigneDe(id, a), 7);

    auto autre = AutrePoste();
    // Runs on a second connection whose transaction stays open, so its changes are still pending
    // when this connection tries to validate.
    autre->Executer(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_VALIDER(?)"), {qlonglong(id)});
    bool conflit = false;
    try {
        TxInventaires::Valider(id);
    } catch (const std::exception& e) {
        conflit = EstConflitVerrou(e);
    }
    // An empty transaction on the other connection completes its pending work. The checks that
    // follow see its single movement and the stock of 7.
    autre->DansTransaction([] {});
    EXPECT_TRUE(conflit);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = 'INVENT'")), 1);
    EXPECT_DOUBLE_EQ(Physique(a, D1), 7);
    // With the other validation now visible, a new attempt fails on the state and no longer on the
    // lock.
    EXPECT_EQ(ExceptionBase([&] { TxInventaires::Valider(id); }), QStringLiteral("E_INVENTAIRE_ETAT"));
}

TEST_F(Inventaires, RepriseAZeroParLaFiche)
{
    const int32_t a = Article("REPRISE");
    const int32_t dA = D1, dB = D2;
    Entrer(a, dA, 5);
    // D2 gets a client backlog but no physical stock. DepotsAZero must still report it, since a
    // backlog also has to be cleared.
    Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, RELIQUAT_CLIENT) VALUES (?, ?, 2)"), {a, dB});
    const QVector<TxDepotAZero> depots = TxInventaires::DepotsAZero(a);
    ASSERT_EQ(depots.size(), 2);
    EXPECT_EQ(depots[1].CodeDepot, QStringLiteral("D2"));
    EXPECT_DOUBLE_EQ(depots[1].ReliquatClient, 2);

    TxArticle fiche = TxArticles::Lire(a);
    // Two saves are needed, because the reset belongs to the passage from unmanaged to managed
    // stock.
    fiche.GestionStock = false;
    TxArticles::Enregistrer(fiche);
    fiche.GestionStock = true;
    TxArticles::Enregistrer(fiche);

    EXPECT_DOUBLE_EQ(Physique(a, dA), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT SUM(RELIQUAT_CLIENT) FROM STOCK WHERE ID_ARTICLE = ?"), {a}), 0);
    // LIST joins every stock-taking in the table, so the single D1 entry also proves that none was
    // made for D2, whose backlog was cleared without one.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(D.CODE || ':' || I.ETAT || ':' || I.DESCRIPTION) FROM INVENTAIRES I "
                                    "JOIN DEPOTS D ON D.ID_DEPOT = I.ID_DEPOT")),
              QStringLiteral("D1:VALIDE:Réactivation du stock de REPRISE : reprise à zéro"));
    EXPECT_TRUE(TxInventaires::DepotsAZero(a).isEmpty());
    EXPECT_EQ(TxInventaires::RepriseAZero(a, QStringLiteral("x")), 0);

    // Frozen by an open stock-taking of its depot, the save fails whole.
    const int32_t b = Article("GELE");
    Entrer(b, dA, 5);
    TxInventaires::AjouterArticle(Inventaire(dA), b);
    // Switched off by direct SQL, which leaves the stock and the open line in place. The save
    // below then counts as a reactivation and needs a stock-taking of its own in D1, where the
    // article is already held.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = FALSE WHERE ID_ARTICLE = ?"), {b});
    TxArticle gele = TxArticles::Lire(b);
    gele.GestionStock = true;
    gele.Libelle = QStringLiteral("changé");
    EXPECT_EQ(Refus([&] { TxArticles::Enregistrer(gele); }),
              QStringLiteral("GELE est déjà dans un autre inventaire en cours de ce dépôt."));
    // The label was changed in the same save and is still the old one, so the refusal rolled the
    // article back too.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {b}), QStringLiteral("Article GELE"));
}

TEST_F(Inventaires, RepriseDeuxDepotsCompteUn)
{
    const int32_t a = Article("R2");
    Entrer(a, D1, 5);
    Ecrire(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, RELIQUAT_CLIENT) VALUES (?, ?, 2)"), {a, D2});
    // The result counts stock-takings, not depots: both depots are reset, but D2 had just a
    // backlog.
    EXPECT_EQ(TxInventaires::RepriseAZero(a, QStringLiteral("Reprise")), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES WHERE ETAT = 'VALIDE' AND ID_DEPOT = ?"), {D1}), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES WHERE ID_DEPOT = ?"), {D2}), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT RELIQUAT_CLIENT FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ?"), {a, D2}), 0);
}

} // namespace
