/*
 * Checks ranges of values such as sizes and colours, the combinations two ranges give an article,
 * their barcodes and their stock. A range is saved first, which fills in the ids of its lines;
 * articles, movements and combinations then refer to those ids. The list order of the lines is
 * what the database keeps, and it also sets the order of the combinations, so later checks pick a
 * combination by its index. Several tests end on refusals, since a value or range still in use
 * must stay, and they read the data again to see that nothing was half saved.
 */
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Stocks.h"
#include "tests/data/catalogue/StockDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Builds an unsaved range. Line names are the codes in small letters, so that a label such as "s /
// rouge" can be told from one made of codes. The range's own name stays unset, and the ids come
// with the first save.
TxGamme Gamme(const char* code, std::initializer_list<const char*> lignes)
{
    TxGamme g = TxGammes::Nouvelle();
    g.Code = QString::fromUtf8(code);
    for (const char* l : lignes) {
        TxLigneGamme x;
        x.Code = QString::fromUtf8(l);
        x.Nom = x.Code.toLower();
        g.Lignes.push_back(x);
    }
    return g;
}

// Flattens the lines into text such as "L:1 M:2", so one comparison covers the codes, the stored
// positions and the order of reading.
QString Codes(const QVector<TxLigneGamme>& lignes)
{
    QStringList r;
    for (const TxLigneGamme& l : lignes)
        r << QStringLiteral("%1:%2").arg(l.Code).arg(l.Ordre);
    return r.join(u' ');
}

TEST(CodeBarreCombinaison, Propositions)
{
    // A 13 or 8 digit base loses its last digit, the position is added to the rest, and a new EAN
    // check digit is computed. For position 1, 301234567890 becomes 301234567891; its weighted sum
    // is 28 + 3 x 21 = 91, so the check digit is 9 and the result 3012345678919. Other bases are
    // joined to the codes with hyphens, ignoring the position: parts are trimmed, a blank code is
    // skipped, and a blank base proposes nothing.
    const struct {
        const char* Base;
        const char* Code1;
        const char* Code2;
        int Position;
        const char* Attendu;
    } cas[] = {
        {"3012345678900", "S", "", 1, "3012345678919"},
        {"3012345678900", "S", "", 2, "3012345678926"},
        {"3012345678900", "S", "", 3, "3012345678933"},
        {"00012345", "S", "", 1, "00012355"},
        {"1234567", "M", "ROUGE", 1, "1234567-M-ROUGE"},
        {" TSHIRT ", " M ", " ", 4, "TSHIRT-M"},
        {"  ", "M", "ROUGE", 1, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TxCombinaisonsArticle::CodeBarreCombinaison(QString::fromLatin1(c.Base), QString::fromLatin1(c.Code1),
                                                             QString::fromLatin1(c.Code2), c.Position),
                  QString::fromLatin1(c.Attendu))
            << c.Base << " " << c.Position;
}

using Gammes = TestBaseEmbarquee;

TEST_F(Gammes, EnregistrerNormalise)
{
    TxGamme g = Gamme(" tailles ", {"l", "m", "s"});
    const int32_t id = TxGammes::Enregistrer(g);
    EXPECT_EQ(g.Code, QStringLiteral("TAILLES"));
    // No name was given, so the save takes the normalised code as the name.
    EXPECT_EQ(g.Nom, QStringLiteral("TAILLES"));
    EXPECT_TRUE(g.Existant);
    TxGamme lue = TxGammes::Lire(id);
    EXPECT_EQ(lue.Nom, QStringLiteral("TAILLES"));
    EXPECT_EQ(Codes(lue.Lignes), QStringLiteral("L:1 M:2 S:3"));

    // Reordered and one removed: positions follow the list.
    std::swap(lue.Lignes[0], lue.Lignes[2]);
    // After the swap the list reads S, M, L, so this drops L; S and M are then renumbered from 1.
    lue.Lignes.removeLast();
    TxGammes::Enregistrer(lue);
    EXPECT_EQ(Codes(TxGammes::Lignes(id)), QStringLiteral("S:1 M:2"));

    // The two codes differ as typed but are equal once normalised, so duplicates have to be looked
    // for after that step.
    TxGamme double_ = Gamme("T2", {"s", "S"});
    EXPECT_EQ(Refus([&] { TxGammes::Enregistrer(double_); }), QStringLiteral("Deux lignes portent le code S."));
    TxGamme meme = Gamme("tailles", {});
    EXPECT_EQ(Refus([&] { TxGammes::Enregistrer(meme); }), QStringLiteral("Ce code de gamme est déjà attribué."));
    TxGamme sansCode = Gamme(" ", {});
    EXPECT_EQ(Refus([&] { TxGammes::Enregistrer(sansCode); }), QStringLiteral("Une gamme a besoin d'un code."));
    TxGamme ligneSansCode = Gamme("T3", {" "});
    EXPECT_EQ(Refus([&] { TxGammes::Enregistrer(ligneSansCode); }), QStringLiteral("Une ligne de gamme a besoin d'un code."));
    // None of the four refused saves left a range behind; the one counted is TAILLES.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM GAMMES")), 1);

    // Deleting the range removes its lines.
    TxGammes::Supprimer(id);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM GAMMES_LIGNES")), 0);
    EXPECT_EQ(Refus([&] { TxGammes::Lire(id); }), QStringLiteral("Cette gamme n'existe plus."));
    // Id 0 gives back a blank range instead of a refusal, unlike the id of a deleted range just
    // above.
    EXPECT_EQ(TxGammes::Lire(0).Id, 0);
}

TEST_F(Gammes, CombinaisonsEtCodesBarres)
{
    TxGamme tailles = Gamme("TAILLES", {"S", "M", "L"});
    TxGammes::Enregistrer(tailles);
    TxGamme couleurs = Gamme("COULEURS", {"ROUGE", "BLEU"});
    TxGammes::Enregistrer(couleurs);
    TxGamme vide = Gamme("VIDE", {});
    TxGammes::Enregistrer(vide);

    // The first range varies slowest: 3 sizes by 2 colours give 6 entries, index 1 being s / bleu
    // and index 3 m / bleu. The indexes used below rest on this order.
    const QVector<TxCombinaisonArticle> six = TxCombinaisonsArticle::Possibles(tailles.Id, couleurs.Id);
    QStringList libelles;
    for (const TxCombinaisonArticle& c : six)
        libelles << c.Libelle;
    EXPECT_EQ(libelles.join(u','), QStringLiteral("s / rouge,s / bleu,m / rouge,m / bleu,l / rouge,l / bleu"));
    // A second range without lines counts as no second range: the sizes stand alone with Id2 at 0,
    // instead of a product with nothing that would be empty.
    const QVector<TxCombinaisonArticle> trois = TxCombinaisonsArticle::Possibles(tailles.Id, vide.Id);
    ASSERT_EQ(trois.size(), 3);
    EXPECT_EQ(trois[2].Libelle, QStringLiteral("l"));
    EXPECT_EQ(trois[2].Id2, 0);
    // Without a first range there is no combination, even if the second one has lines.
    EXPECT_TRUE(TxCombinaisonsArticle::Possibles(0, couleurs.Id).isEmpty());

    const int32_t article = NouvelArticle(QStringLiteral("TSHIRT"));
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ?, ID_GAMME_2 = ? WHERE ID_ARTICLE = ?"),
           {tailles.Id, couleurs.Id, article});
    // Nothing is stored yet for this article, and the read still lists the six possible
    // combinations.
    QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Lire(article);
    ASSERT_EQ(c.size(), 6);
    c[1].CodeBarre = QStringLiteral(" 111 ");
    c[2].CodeBarre = QStringLiteral("  ");
    // Of the six entries passed, only the one with a real barcode gets a row: " 111 " is trimmed
    // to "111", and the blank one counts as having none.
    TxCombinaisonsArticle::Enregistrer(article, c);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_GAMMES_COMBINAISONS")), 1);
    EXPECT_EQ(TxCombinaisonsArticle::Lire(article).at(1).CodeBarre, QStringLiteral("111"));
    int32_t a = 0, l1 = 0, l2 = 0;
    EXPECT_TRUE(TxCombinaisonsArticle::ParCodeBarre(QStringLiteral("111 "), a, l1, l2));
    EXPECT_EQ(a, article);
    EXPECT_EQ(l1, c[1].Id1);
    EXPECT_EQ(l2, c[1].Id2);
    // A blank barcode matches nothing, although five combinations have none, and the failed search
    // resets the article id left by the successful one to 0.
    EXPECT_FALSE(TxCombinaisonsArticle::ParCodeBarre(QStringLiteral(" "), a, l1, l2));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(TxGammes::LibelleCombinaison(c[1].Id1, c[1].Id2), QStringLiteral("s / bleu"));

    // A range an article carries cannot be deleted; nor can one a family carries.
    EXPECT_EQ(Refus([&] { TxGammes::Supprimer(couleurs.Id); }),
              QStringLiteral("Des articles ou des familles portent cette gamme : elle ne se supprime pas."));
    Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, ID_GAMME_2) VALUES ('VET', ?)"), {vide.Id});
    EXPECT_EQ(TxGammes::Usages(vide.Id), 1);
    // Refus answers "<rien>" when nothing was refused, so this accepts any refusal message.
    EXPECT_NE(Refus([&] { TxGammes::Supprimer(vide.Id); }), QStringLiteral("<rien>"));

    // Stock per combination, with one never moved still listed.
    const int32_t depot = NouveauDepot(QStringLiteral("D"));
    // Direction 1 and quantity 4: an entry of four pieces, placed on m / bleu by the two lines set
    // next.
    TxAppelMouvement e = Appel(article, depot, 1, 4);
    e.IdLigneGamme1 = c[3].Id1;
    e.IdLigneGamme2 = c[3].Id2;
    Mouvementer(e);
    EXPECT_EQ(TxCombinaisonsArticle::Usages(article), 2);
    const QVector<TxStockCombinaison> s = TxStocks::ParCombinaison(article, depot);
    ASSERT_EQ(s.size(), 6);
    EXPECT_DOUBLE_EQ(s[3].Physique, 4);
    EXPECT_DOUBLE_EQ(s[0].Physique, 0);
    EXPECT_EQ(s[1].CodeBarre, QStringLiteral("111"));
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueCombinaison(article, depot, c[3].Id1, c[3].Id2), 4);
    // 0, 0 stands for stock held without a combination, not for the article's total, hence 0 and
    // not 4.
    EXPECT_DOUBLE_EQ(TxStocks::PhysiqueCombinaison(article, depot, 0, 0), 0);
}

TEST_F(Gammes, LigneNommeeParUnMouvementReste)
{
    TxGamme g = Gamme("TAILLES", {"S", "M"});
    TxGammes::Enregistrer(g);
    const int32_t article = NouvelArticle(QStringLiteral("A"));
    TxAppelMouvement e = Appel(article, NouveauDepot(QStringLiteral("D")), 1, 1);
    // The movement names M alone; the save above filled in this id.
    e.IdLigneGamme1 = g.Lignes[1].Id;
    const TxResultatMouvement r = Mouvementer(e);
    Ecrire(QStringLiteral("EXECUTE PROCEDURE SP_ETAT_MOUVEMENT(?, 'ANNULE', 'x')"), {qlonglong(r.IdMouvement)});
    // Only the cancelled movement names it now (its stock row holds 0).
    Ecrire(QStringLiteral("DELETE FROM STOCK"));
    EXPECT_EQ(TxGammes::UsagesLigne(g.Lignes[1].Id), 1);

    TxGamme sansM = TxGammes::Lire(g.Id);
    sansM.Nom = QStringLiteral("Tailles");
    sansM.Lignes.removeLast();
    EXPECT_EQ(Refus([&] { TxGammes::Enregistrer(sansM); }),
              QStringLiteral("La ligne M est portée par des documents, des tarifs ou du stock : elle ne se retire pas."));
    // The refused save had also changed the name. Reading "TAILLES" and both lines again shows
    // that it was undone as a whole.
    const TxGamme relue = TxGammes::Lire(g.Id);
    EXPECT_EQ(relue.Nom, QStringLiteral("TAILLES"));
    EXPECT_EQ(Codes(relue.Lignes), QStringLiteral("S:1 M:2"));
    // Deleting the range is blocked by the same line, and the message names it.
    EXPECT_EQ(Refus([&] { TxGammes::Supprimer(g.Id); }),
              QStringLiteral("La ligne M est portée par des documents, des tarifs ou du stock : la gamme ne se supprime pas."));

    // S is named here through the second range's column, though TAILLES served as a first range
    // above: the usage count has to look at both columns.
    Ecrire(QStringLiteral("INSERT INTO PIECES_ACHAT_LIGNES (ID_PIECE, ID_LIGNE_GAMME_2) VALUES (1, ?)"), {g.Lignes[0].Id});
    EXPECT_EQ(TxGammes::UsagesLigne(g.Lignes[0].Id), 1);
}


// Rows are written in grid order: a value removed then typed again, and two
// unused values swapping codes, both save in one go.
TEST_F(Gammes, ValeurRetapeeEtCodesEchanges)
{
    TxGamme g = Gamme("TAILLES", {"S", "M", "L"});
    TxGammes::Enregistrer(g);
    // Kept to tell a row that was renamed from one that was deleted and created again, which the
    // codes alone cannot show.
    const int32_t idS = g.Lignes[0].Id, idM = g.Lignes[1].Id;

    TxGamme retape = TxGammes::Lire(g.Id);
    retape.Lignes.removeFirst();
    // The retyped value has no id, so it is a new row, and the old S has to be gone before the
    // same code is written again.
    TxLigneGamme s;
    s.Code = QStringLiteral("S");
    retape.Lignes.push_back(s);
    TxGammes::Enregistrer(retape);
    EXPECT_EQ(Codes(TxGammes::Lignes(g.Id)), QStringLiteral("M:1 L:2 S:3"));
    EXPECT_NE(TxGammes::Lignes(g.Id)[2].Id, idS);

    TxGamme echange = TxGammes::Lire(g.Id);
    // The row of M takes L while the next row still holds that code. Writing the rows one after
    // the other must get past this clash.
    echange.Lignes[0].Code = QStringLiteral("L");
    echange.Lignes[1].Code = QStringLiteral("M");
    TxGammes::Enregistrer(echange);
    const QVector<TxLigneGamme> lues = TxGammes::Lignes(g.Id);
    EXPECT_EQ(Codes(lues), QStringLiteral("L:1 M:2 S:3"));
    EXPECT_EQ(lues[0].Id, idM); // the same row renamed, not recreated
}

} // namespace
