/*
 * Checks the import of a counting file into an inventory. A table of text cells and a column
 * mapping go to ImporterComptage, which looks for the inventory line of each row, records the
 * quantity, and returns a TxBilanComptage made of counters and messages. The Comptage fixture
 * opens a new inventory before each test; the tests add articles to it, import, then read the
 * counts back from the saved inventory. The remaining cases check the mapping proposed from a
 * file's first row and the sentences of the report.
 */
#include "data/catalogue/ComptageInventaire.h"
#include "tests/data/catalogue/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// The width is that of the longest row. Rows may be shorter, so an import also meets cells that do
// not exist.
TxTableauFichier Tableau(std::initializer_list<QStringList> lignes)
{
    TxTableauFichier t;
    for (const QStringList& l : lignes) {
        t.Lignes.push_back(l);
        t.NbColonnes = std::max<int32_t>(t.NbColonnes, int32_t(l.size()));
    }
    return t;
}

// Columns are counted from 0, and -1 means that the file has no such column.
TxCorrespondanceComptage Colonnes(int reference, int quantite, int lot = -1, int serie = -1, int gamme = -1, bool entete = false)
{
    TxCorrespondanceComptage c;
    c.ColReference = reference;
    c.ColQuantite = quantite;
    c.ColLot = lot;
    c.ColSerie = serie;
    c.ColGamme = gamme;
    c.PremiereLigneEnTete = entete;
    return c;
}

// Holds one freshly saved inventory, in FId, which the tests fill and count.
class Comptage : public StockPieces {
protected:
    void SetUp() override
    {
        StockPieces::SetUp();
        TxInventaire i = TxInventaires::Nouveau();
        FId = TxInventaires::Enregistrer(i);
    }
    // Count recorded for an article, reread from the database. -1 means that the line exists but
    // is not counted, and -2 that no line matches, so 0 remains a real count. The detail may be a
    // lot, a serial number or a range label; without it the first line of the article answers.
    double Constate(const char* code, const char* detail = "")
    {
        for (const TxLigneInventaire& l : TxInventaires::Lire(FId).Lignes)
            if (l.CodeArticle == QLatin1String(code)
                && (!*detail || l.NumeroLot == QLatin1String(detail) || l.NumeroSerie == QLatin1String(detail)
                    || l.LibelleGamme == QString::fromUtf8(detail)))
                return l.Compte ? l.Constate : -1;
        return -2;
    }
    int64_t FId = 0;
};

TEST(CorrespondanceComptage, Propositions)
{
    TxInventaire vide;
    QStringList titres;
    // Uses the titles of the application's own counting sheet as the header row, so a sheet that
    // was printed or exported comes back with its columns recognised.
    for (const TxColonneComptage& c : vide.TableauComptage().Colonnes)
        titres << c.Titre;
    const TxCorrespondanceComptage feuille = TxInventaires::CorrespondanceProposee(Tableau({titres}));
    EXPECT_EQ(feuille.ColReference, 0);
    EXPECT_EQ(feuille.ColQuantite, 11);
    EXPECT_EQ(feuille.ColLot, 2);
    EXPECT_EQ(feuille.ColSerie, 3);
    EXPECT_EQ(feuille.ColGamme, 4);
    EXPECT_TRUE(feuille.PremiereLigneEnTete);

    // No known title here: the first two columns are proposed, and the row is kept as data instead
    // of being skipped as a header.
    const TxCorrespondanceComptage brut = TxInventaires::CorrespondanceProposee(Tableau({{"ABC12", "3"}}));
    EXPECT_EQ(brut.ColReference, 0);
    EXPECT_EQ(brut.ColQuantite, 1);
    EXPECT_FALSE(brut.PremiereLigneEnTete);

    // Titles typed by hand, with other capitals and extra spaces, are still recognised, and the
    // quantity may stand before the reference.
    const TxCorrespondanceComptage titresLibres =
        TxInventaires::CorrespondanceProposee(Tableau({{QStringLiteral("Désignation"), QStringLiteral(" Qté  comptée"),
                                                        QStringLiteral("CODE ARTICLE")}}));
    EXPECT_EQ(titresLibres.ColReference, 2);
    EXPECT_EQ(titresLibres.ColQuantite, 1);
    EXPECT_TRUE(titresLibres.PremiereLigneEnTete);
    EXPECT_EQ(TxInventaires::CorrespondanceProposee(TxTableauFichier()).ColReference, -1);

    // Reference, lot, serial number and range joined by bars, in capitals and without the spaces
    // around the slash. Two spellings of one line therefore give the same key.
    EXPECT_EQ(CleComptage(QStringLiteral(" abc "), {}, {}, QStringLiteral("35 / bleu")), QStringLiteral("ABC|||35/BLEU"));
}

TEST_F(Comptage, ImportDUnFichier)
{
    const int32_t plain = Article("PLAIN");
    Entrer(plain, D1, 10);
    const int32_t lot = ArticleLot("LOTS");
    Entrer(lot, D1, 2, QStringLiteral("L1"));
    const int32_t serie = Article("SN", "SERIALISE");
    Entrer(serie, D1, 1, {}, QStringLiteral("S1"));
    const int32_t g = ArticleAGammes("BOTTE");
    // In the catalogue but left out of the loop below, so the import has to add it to the
    // inventory by itself.
    const int32_t catalogue = Article("NOUVEAU");
    const int32_t reste = Article("RESTE");
    for (int32_t a : {plain, lot, serie, g, reste})
        TxInventaires::AjouterArticle(FId, a);
    EXPECT_EQ(TxInventaires::Etat(FId), QStringLiteral("PREPARATION"));

    const TxTableauFichier t = Tableau({
        {"Réf", "Qté", "Lot", "Série", "Gamme"},
        {" plain ", "4"},
        {"PLAIN", "1.000", "XX"},
        {"LOTS", "3", "l1"},
        {"LOTS", "3"},
        {"SN", "2", "", "S1"},
        {"SN", "0", "", "s1"},
        {"BOTTE", "5", "", "", "35 / bleu"},
        {"BOTTE", "5"},
        {"BOTTE", "5", "", "", "37 / bleu"},
        {"NOUVEAU", "7"},
        {"INCONNU", "1"},
        {"", "9"},
        {"RESTE", ""},
        {"RESTE", "-2"},
        {"", ""},
    });
    const TxBilanComptage b = TxInventaires::ImporterComptage(FId, t, Colonnes(0, 1, 2, 3, 4, true));
    EXPECT_EQ(TxInventaires::Etat(FId), QStringLiteral("COMPTAGE"));
    // The second PLAIN row wins over the 4. "1.000" is read as one, not a thousand, and the lot
    // "XX" does not stop an article that has no lots.
    EXPECT_DOUBLE_EQ(Constate("PLAIN"), 1);
    EXPECT_DOUBLE_EQ(Constate("LOTS"), 3);
    // The row with 2 is refused for a serial number. The next one records a real 0, with "s1"
    // matching S1.
    EXPECT_DOUBLE_EQ(Constate("SN"), 0);
    EXPECT_DOUBLE_EQ(Constate("BOTTE", "35 / Bleu"), 5);
    EXPECT_DOUBLE_EQ(Constate("BOTTE", "36 / Bleu"), -1);
    EXPECT_DOUBLE_EQ(Constate("NOUVEAU"), 7);
    // Neither an empty cell nor "-2" counts the line: it stays open instead of falling to zero.
    EXPECT_DOUBLE_EQ(Constate("RESTE"), -1);
    // 5 counted + 1 duplicate + 1 without lot + 1 without range + 2 unknown + 2 invalid + 1
    // without quantity = 13. The row without a reference has its own counter outside this sum, and
    // the blank row has none.
    EXPECT_EQ(b.NbLues, 13);
    EXPECT_EQ(b.NbAjoutees, 1);
    EXPECT_EQ(b.NbComptees, 5);
    EXPECT_EQ(b.NbDoublons, 1);
    EXPECT_EQ(b.NbSansLot, 1);
    EXPECT_EQ(b.NbSansGamme, 1);
    // INCONNU, and the 37 / bleu combination that BOTTE does not have.
    EXPECT_EQ(b.NbInconnues, 2);
    // The 2 given for a serial number and the -2 of RESTE.
    EXPECT_EQ(b.NbQuantiteInvalide, 2);
    EXPECT_EQ(b.NbSansQuantite, 1);
    EXPECT_EQ(b.NbSansReference, 1);
    // RESTE and the 36 / Bleu line of BOTTE.
    EXPECT_EQ(b.NbRestantes, 2);
    EXPECT_TRUE(b.Details.contains(QStringLiteral("Ligne 6, SN : un exemplaire est présent (1) ou absent (0), pas « 2 ».")));
    EXPECT_TRUE(b.Details.contains(QStringLiteral("Ligne 12 : référence « INCONNU » absente de l'inventaire.")));
    EXPECT_TRUE(b.Details.contains(QStringLiteral("Ligne 15, RESTE : quantité « -2 » illisible.")));
    EXPECT_TRUE(b.Details.contains(QStringLiteral("Ligne 10, BOTTE : combinaison « 37 / bleu » absente de l'inventaire.")));
    EXPECT_TRUE(b.Texte().startsWith(
        QStringLiteral("13 lignes lues dans le fichier, 5 lignes de l'inventaire comptées. 1 article du catalogue ajouté")));
    EXPECT_NE(b.Texte().indexOf(QStringLiteral("\r\n2 lignes de l'inventaire restent à compter.\r\n\r\nLigne ")), -1);
    (void)catalogue;

    // The absent lines at zero: nothing left to count.
    TxCorrespondanceComptage zero = Colonnes(0, 1, -1, -1, -1, false);
    // Zero goes to the two lines still uncounted. LOTS, SN and the others are absent from this
    // second file too but keep their earlier counts, while PLAIN is counted anew.
    zero.AbsentsAZero = true;
    const TxBilanComptage z = TxInventaires::ImporterComptage(FId, Tableau({{"PLAIN", "6"}}), zero);
    EXPECT_EQ(z.NbAZero, 2);
    EXPECT_EQ(z.NbRestantes, 0);
    EXPECT_DOUBLE_EQ(Constate("PLAIN"), 6);
    EXPECT_NE(z.Texte().indexOf(QStringLiteral("Toutes les lignes de l'inventaire sont comptées.")), -1);
}

TEST_F(Comptage, DoublonsEtDetailsPlafonnes)
{
    const int32_t a = Article("ABC12");
    TxInventaires::AjouterArticle(FId, a);
    // The two spellings are one reference: the last row gives the 6, and one line is counted, not
    // two.
    const TxBilanComptage d = TxInventaires::ImporterComptage(FId, Tableau({{"ABC12", "4"}, {"abc12", "6"}}), Colonnes(0, 1));
    EXPECT_DOUBLE_EQ(Constate("ABC12"), 6);
    EXPECT_EQ(d.NbComptees, 1);
    EXPECT_EQ(d.NbDoublons, 1);

    TxTableauFichier illisibles;
    illisibles.NbColonnes = 2;
    for (int i = 0; i < 20; ++i)
        illisibles.Lignes.push_back({QStringLiteral("ABC12"), QStringLiteral("x%1").arg(i)});
    // The details stop at 15 messages, and the 20 - 15 = 5 others are just numbered. The counter
    // of invalid quantities still covers the 20 rows, and the earlier count of 6 is untouched.
    const TxBilanComptage b = TxInventaires::ImporterComptage(FId, illisibles, Colonnes(0, 1));
    EXPECT_EQ(b.NbQuantiteInvalide, 20);
    EXPECT_EQ(b.Details.size(), 15);
    EXPECT_EQ(b.NbDetailsOmis, 5);
    EXPECT_TRUE(b.Texte().endsWith(QStringLiteral("\r\n… et 5 autres lignes signalées.")));
    EXPECT_DOUBLE_EQ(Constate("ABC12"), 6);
}

TEST_F(Comptage, RefusAvantToutEcrit)
{
    const TxTableauFichier t = Tableau({{"A", "1"}});
    // The inventory is still empty at this point; the mapping is refused before its lines matter.
    EXPECT_EQ(Refus([&] { TxInventaires::ImporterComptage(FId, t, Colonnes(0, -1)); }),
              QStringLiteral("Dites quelle colonne du fichier porte la référence et laquelle la quantité."));
    EXPECT_EQ(Refus([&] { TxInventaires::ImporterComptage(FId, t, Colonnes(1, 1)); }),
              QStringLiteral("La référence et la quantité ne peuvent pas être la même colonne."));
    const int32_t a = Article("A");
    TxInventaires::AjouterArticle(FId, a);
    // The article is in the inventory and the mapping is valid, so the cancelled state is what
    // causes the refusal.
    TxInventaires::Annuler(FId, QString());
    EXPECT_EQ(Refus([&] { TxInventaires::ImporterComptage(FId, t, Colonnes(0, 1)); }),
              QStringLiteral("Seul un inventaire en cours reçoit un fichier de comptage."));

    // A file naming an article open in another stock-taking of the depot adds nothing.
    TxInventaire i = TxInventaires::Nouveau();
    const int64_t premier = TxInventaires::Enregistrer(i);
    const int32_t b = Article("B");
    TxInventaires::AjouterArticle(premier, b);
    TxInventaire j = TxInventaires::Nouveau();
    const int64_t second = TxInventaires::Enregistrer(j);
    // C is free and stands first in the file, so it could be added before B is refused. The zero
    // lines and the unchanged state checked below show that the refusal leaves no half-done
    // import.
    Article("C");
    EXPECT_EQ(Refus([&] { TxInventaires::ImporterComptage(second, Tableau({{"C", "1"}, {"B", "1"}}), Colonnes(0, 1)); }),
              QStringLiteral("B est déjà dans un autre inventaire en cours de ce dépôt."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ?"), {qlonglong(second)}), 0);
    EXPECT_EQ(TxInventaires::Etat(second), QStringLiteral("PREPARATION"));
}

} // namespace

TEST(BilanComptage, PhrasesAccordeesAuNombre)
{
    // One full report for 1 and one for 2, to check the agreement of nouns, verbs and participles
    // in each sentence, as well as their order and line breaks.
    const struct {
        int32_t Nombre;
        const char* Attendu;
    } cas[] = {
        {1, "1 ligne lue dans le fichier, 1 ligne de l'inventaire comptée. 1 article du catalogue ajouté à l'inventaire par le "
            "fichier. 1 ligne absente du fichier comptée à zéro. 1 référence inconnue de l'inventaire. 1 ligne sans lot ni n° de "
            "série pour un article suivi. 1 ligne sans combinaison de gamme pour un article à gammes. 1 quantité illisible. 1 ligne "
            "sans quantité, laissée telle quelle. 1 ligne sans référence. 1 référence en double dans le fichier, la dernière "
            "l'emporte.\r\n1 ligne de l'inventaire reste à compter.\r\n… et 1 autre ligne signalée."},
        {2, "2 lignes lues dans le fichier, 2 lignes de l'inventaire comptées. 2 articles du catalogue ajoutés à l'inventaire par "
            "le fichier. 2 lignes absentes du fichier comptées à zéro. 2 références inconnues de l'inventaire. 2 lignes sans lot ni "
            "n° de série pour un article suivi. 2 lignes sans combinaison de gamme pour un article à gammes. 2 quantités "
            "illisibles. 2 lignes sans quantité, laissées telles quelles. 2 lignes sans référence. 2 références en double dans le "
            "fichier, la dernière l'emporte.\r\n2 lignes de l'inventaire restent à compter.\r\n… et 2 autres lignes signalées."},
    };
    for (const auto& c : cas) {
        TxBilanComptage b;
        // Goes through the counters by address to give them the same number. A counter added to
        // the report has to join this list, or its sentence is not covered here.
        for (int32_t* n : {&b.NbLues, &b.NbComptees, &b.NbAjoutees, &b.NbAZero, &b.NbInconnues, &b.NbSansLot, &b.NbSansGamme,
                           &b.NbQuantiteInvalide, &b.NbSansQuantite, &b.NbSansReference, &b.NbDoublons, &b.NbRestantes,
                           &b.NbDetailsOmis})
            *n = c.Nombre;
        // The expected texts contain accents, hence the UTF-8 conversion. Details is left empty,
        // so the line on omitted messages directly follows the one on remaining lines.
        EXPECT_EQ(b.Texte(), QString::fromUtf8(c.Attendu)) << c.Nombre;
    }
}
