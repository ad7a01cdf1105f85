/*
 * Builds small in-memory copies of the old tables, runs the takeover steps on them and compares
 * the resulting database rows, report lines and context entries with expected values. A test fills
 * the old tables through its fixture first, because the steps read them when they run. The
 * settings and supplier steps then go before the article step, and the flat-rate jobs come last,
 * since each leans on what the earlier ones left in the shared context. Checks find a new article
 * by its old code, through the context, and read its columns back as one text joined by bars.
 */
#include "core/Connexion.h"
#include "data/catalogue/Rorade.h"
#include "migration/Articles.h"
#include "migration/Forfaits.h"
#include "migration/Parametres.h"
#include "migration/Tiers.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

// Texts shown as texts when a comparison fails.
using namespace zov;
using namespace zov::test;

namespace {

// This list serves twice: it declares the table, and it gives the order in which LigneArticles
// lays out a row. Adding a column here is enough for tests to set it by name; the rows that leave
// it out get an empty value.
const QVector<TxColonneAccess> ColonnesPiece = {
    {QStringLiteral("Code"), caTexte},          {QStringLiteral("Nom"), caTexte},          {QStringLiteral("NomSuite"), caTexte},
    {QStringLiteral("FamillePiece"), caTexte},  {QStringLiteral("Atelier"), caTexte},      {QStringLiteral("PxVenteHT"), caDecimal},
    {QStringLiteral("PrixAchat"), caDecimal},   {QStringLiteral("PAMP"), caDecimal},       {QStringLiteral("CoeffPV"), caDecimal},
    {QStringLiteral("GestionStock"), caBooleen}, {QStringLiteral("StockMini"), caDecimal}, {QStringLiteral("StockMaxi"), caDecimal},
    {QStringLiteral("CodeTva"), caTexte},       {QStringLiteral("Memo"), caMemo},          {QStringLiteral("CodeBarre"), caTexte},
    {QStringLiteral("Sommeil"), caBooleen},     {QStringLiteral("DateCreation"), caDate},  {QStringLiteral("DateModification"), caDate},
    {QStringLiteral("DateMajDerPa"), caDate},   {QStringLiteral("TvaSurHuile"), caBooleen}, {QStringLiteral("Emplacement"), caTexte},
};

const QVector<TxColonneAccess> ColonnesMainOeuvre = {
    {QStringLiteral("Code"), caTexte},    {QStringLiteral("Nom"), caTexte},     {QStringLiteral("DesignationSuite"), caTexte},
    {QStringLiteral("Atelier"), caTexte}, {QStringLiteral("PrixHT"), caDecimal}, {QStringLiteral("CodeTva"), caTexte},
    {QStringLiteral("Memo"), caMemo},     {QStringLiteral("Sommeil"), caBooleen}, {QStringLiteral("Gestion Ingredient"), caBooleen},
    {QStringLiteral("Tarif MO"), caTexte},
};

// Turns values given by name into a row in column order. A name missing from the hash yields an
// invalid QVariant, so a test states just the fields it cares about. A misspelt name is dropped
// silently, because the loop walks the columns and not the hash.
QVariantList LigneArticles(const QVector<TxColonneAccess>& colonnes, const QHash<QString, QVariant>& v)
{
    QVariantList l;
    for (const TxColonneAccess& c : colonnes)
        l << v.value(c.Nom);
    return l;
}

// A dossier created as a user creates one, its settings, workshops,
// families and suppliers taken over by the earlier steps; the parts and
// labour in Biblio.mdb beside the management database, or in the latter.
struct Catalogue : EtapesReprise {
    // With biblio true the two tables go into Biblio.mdb, with false into the management database.
    // The rest of the set-up is the same, so a test can compare the two places by this flag alone.
    explicit Catalogue(bool biblio = true)
    {
        // The codes a dossier is given for today's rates.
        for (const char* sql : {"UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, PAR_DEFAUT) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('I10', 'Intermédiaire', 10) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('R55', 'Réduit', 5.5) MATCHING (CODE)",
                                "UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)",
                                "UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"})
            Ecrire(QString::fromUtf8(sql));
        const QVector<TxColonneAccess> codeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};
        // Codes 1 and 3 share the rate 19.6 on purpose: rows that cite one or the other meet under
        // a single rate, which the account test needs to produce a duplicate. Code N is already at
        // 20.
        Table(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}})
            .Ajouter({QStringLiteral("1"), 19.6})
            .Ajouter({QStringLiteral("3"), 19.6})
            .Ajouter({QStringLiteral("N"), 20.0});
        Table(QStringLiteral("Atelier"), codeNom).Ajouter({QStringLiteral("1"), QStringLiteral("Mécanique")}).Ajouter({QStringLiteral("2"), QStringLiteral("Carrosserie")});
        Table(QStringLiteral("Famille Piece"), codeNom)
            .Ajouter({QStringLiteral("PN"), QStringLiteral("Pneus été")})
            .Ajouter({QStringLiteral("HU"), QStringLiteral("Huiles moteur")})
            .Ajouter({QStringLiteral("FR"), QStringLiteral("Freinage")});
        Table(QStringLiteral("Fournisseur"), codeNom).Ajouter({QStringLiteral("FO1"), QStringLiteral("Pièces SA")}).Ajouter({QStringLiteral("FO2"), QStringLiteral("Autre")});
        // Points at the management database unless the library is wanted, so the two AjouterTable
        // calls below need not know which one they fill.
        TxBaseMemoire* b = &Gestion();
        if (biblio) {
            // The library exists both as a file in the management folder and as a base in memory
            // under the same name; the name must stay the same in both places.
            ConfigDeTest::Ecrire(R.Gestion + QStringLiteral("/Biblio.mdb"), "bibliotheque");
            b = &R.Bases[QStringLiteral("Biblio.mdb")];
        }
        // The addresses are kept for the life of the fixture and used after further tables are
        // added, so the references AjouterTable returns must stay valid.
        Pieces = &b->AjouterTable(QStringLiteral("Piece"), ColonnesPiece);
        MainOeuvre = &b->AjouterTable(QStringLiteral("MainOeuvre"), ColonnesMainOeuvre);
    }

    void Piece(const QHash<QString, QVariant>& v) { Pieces->Ajouter(LigneArticles(ColonnesPiece, v)); }
    void Mo(const QHash<QString, QVariant>& v) { MainOeuvre->Ajouter(LigneArticles(ColonnesMainOeuvre, v)); }

    // Runs what the article step depends on, without running that step. Tests that must change the
    // context or count rows in between call this and then launch the step themselves.
    void Preparer()
    {
        // The context comes from Ouvrir, so the date can be set only after it. A fixed date makes
        // the creation time of an undated card predictable: 2025-03-15 14:03:27.
        TxContexte& c = Ouvrir();
        c.Maintenant = DateHeure::Depuis(2025, 3, 15, 14, 3, 27);
        // The base class must be named here: the Lancer below takes no argument and hides the
        // inherited one that takes a step.
        EtapesReprise::Lancer(ReprendreParametres);
        EtapesReprise::Lancer(ReprendreFournisseurs);
    }
    void Lancer()
    {
        Preparer();
        EtapesReprise::Lancer(ReprendreArticles);
    }
    // The key is a prefix, P| for a part, M| for labour or F| for a job, followed by the old code
    // in capitals. An unknown key does not fail here: it gives the Id of a default entry, so a
    // wrong key shows up later as a row not found.
    int32_t Id(const QString& cle) const { return Contexte->Articles.value(cle).Id; }
    // The column list is pasted into the query as it stands, so it can be a whole expression.
    // Joining with || gives NULL as soon as one part is NULL; that is why callers wrap the columns
    // that may be empty in COALESCE.
    QString Champs(const QString& colonnes, const QString& cle)
    {
        return Texte(QStringLiteral("SELECT ") + colonnes + QStringLiteral(" FROM ARTICLES WHERE ID_ARTICLE = ?"), {Id(cle)});
    }

    // Set by the constructor and pointing into a base held by the fixture; not owned here.
    TxTableMemoire* Pieces = nullptr;
    TxTableMemoire* MainOeuvre = nullptr;
};

// Prepares the values of a part for Catalogue::Piece. The code argument replaces a Code given in
// the hash, while a Nom given there is kept; otherwise the name is derived, for example "Pièce G1"
// for G1. The text is copied, so a temporary buffer may be passed as the code.
QHash<QString, QVariant> Piece(const char* code, const QHash<QString, QVariant>& autres = {})
{
    QHash<QString, QVariant> v = autres;
    v.insert(QStringLiteral("Code"), QString::fromLatin1(code));
    if (!v.contains(QStringLiteral("Nom")))
        v.insert(QStringLiteral("Nom"), QStringLiteral("Pièce ") + QString::fromLatin1(code));
    return v;
}

// Follows four parts and two labour items through the whole article step. Each row carries several
// special cases at once, so changing one value can move the counts in the summary as well as the
// columns compared further down.
TEST(ArticlesReprise, PiecesEtMainDOeuvre)
{
    Catalogue t;
    // Price list rows under code 2 compete with the card, those under code 3 do not. P1 goes from
    // 11.5 to 12.0 and is reported; the 10.004 of P2 leaves 10.0000 and is not counted as a
    // difference; SANS keeps 3.0 although code 3 says 55. The lower-case p1 must still reach P1.
    t.Table(QStringLiteral("Tarif"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeTarif"), caEntier}, {QStringLiteral("Prix"), caDecimal}})
        .Ajouter({QStringLiteral("p1"), 2, 12.0})
        .Ajouter({QStringLiteral("P2"), 2, 10.004})
        .Ajouter({QStringLiteral("P1"), 3, 99.0})
        .Ajouter({QStringLiteral("SANS"), 3, 55.0});
    // Sized for the label limit: 100 characters, a space and a continuation of 19 make exactly 120
    // and stay together, while a continuation of 20 would make 121.
    const QString cent(100, u'n');
    // 2 + 43 = 45 characters, five more than the 40 kept in the new code.
    const QString long45 = QStringLiteral("P4") + QString(43, u'X');
    // The values are picked to show conversions: family pn is found as PN, 7.123456 is stored as
    // 7.1235, 1.55555 as 1.5556, and a minimum stock of -2 becomes 0. The old VAT code 1, at 19.6,
    // ends on today's 20 % code.
    t.Piece(Piece("P1", {{QStringLiteral("Nom"), QStringLiteral("Pneu 205/55")}, {QStringLiteral("FamillePiece"), QStringLiteral("pn")},
                         {QStringLiteral("Atelier"), QStringLiteral("1")}, {QStringLiteral("PxVenteHT"), 11.5},
                         {QStringLiteral("PrixAchat"), 7.25}, {QStringLiteral("PAMP"), 7.123456}, {QStringLiteral("CoeffPV"), 1.55555},
                         {QStringLiteral("GestionStock"), true}, {QStringLiteral("StockMini"), -2.0}, {QStringLiteral("StockMaxi"), 8.0},
                         {QStringLiteral("CodeTva"), QStringLiteral("1")}, {QStringLiteral("CodeBarre"), QStringLiteral("abc123")},
                         {QStringLiteral("DateCreation"), QDate(2015, 6, 1)}, {QStringLiteral("DateModification"), QDate(2020, 2, 3)},
                         {QStringLiteral("DateMajDerPa"), QDate(2020, 1, 2)}, {QStringLiteral("Emplacement"), QStringLiteral("A3")},
                         {QStringLiteral("Memo"), QStringLiteral("Été")}}));
    // The bar code differs from that of P1 by case alone and counts as the same one. P1 comes
    // first and keeps abc123; this part is taken over without a bar code. Sommeil true makes it
    // inactive.
    t.Piece(Piece("P2", {{QStringLiteral("FamillePiece"), QStringLiteral("HU")}, {QStringLiteral("PxVenteHT"), 10.0},
                         {QStringLiteral("CodeBarre"), QStringLiteral("ABC123")}, {QStringLiteral("Sommeil"), true},
                         {QStringLiteral("Emplacement"), QStringLiteral("B1")}}));
    // This part has no family, and TvaSurHuile is set; its expected nature is FLUIDE. The VAT code
    // is not in the old table, and the article is expected under EXO. GestionStock is true so that
    // the later choice to drop its stock has something to override.
    t.Piece(Piece("SANS", {{QStringLiteral("Nom"), cent}, {QStringLiteral("NomSuite"), QString(19, u's')}, {QStringLiteral("TvaSurHuile"), true},
                           {QStringLiteral("GestionStock"), true}, {QStringLiteral("PxVenteHT"), 3.0}, {QStringLiteral("CodeTva"), QStringLiteral("inconnu")}}));
    t.Piece(Piece(long45.toLatin1().constData(), {{QStringLiteral("Nom"), cent}, {QStringLiteral("NomSuite"), QString(20, u's')},
                                                  {QStringLiteral("FamillePiece"), QStringLiteral("FR")}}));
    // The code P1 is already held by a part, so the labour is stored as P1-MO while its key stays
    // M|P1. Two fields have no column of their own to be compared with: the paint flag goes to the
    // garage row and the tariff T2 into the note.
    t.Mo({{QStringLiteral("Code"), QStringLiteral("P1")}, {QStringLiteral("Nom"), QStringLiteral("Peinture")},
          {QStringLiteral("DesignationSuite"), QStringLiteral("au four")}, {QStringLiteral("Atelier"), QStringLiteral("2")},
          {QStringLiteral("PrixHT"), 55.0}, {QStringLiteral("CodeTva"), QStringLiteral("N")}, {QStringLiteral("Gestion Ingredient"), true},
          {QStringLiteral("Tarif MO"), QStringLiteral("T2")}});
    // Without a name, the label must fall back on the code, MEC.
    t.Mo({{QStringLiteral("Code"), QStringLiteral("MEC")}, {QStringLiteral("PrixHT"), 48.0}, {QStringLiteral("Tarif MO"), QStringLiteral("T1")}});
    t.Preparer();
    // Has to sit between Preparer and the article step: the context is opened by the former and
    // the set is read by the latter.
    t.Contexte->SansStock.insert(QStringLiteral("SANS"));
    // The dossier may hold articles of its own, so the first new id is computed rather than
    // assumed. The checks below use it to leave those older articles out of their counts.
    const int32_t premier = int32_t(t.Compter(QStringLiteral("SELECT COALESCE(MAX(ID_ARTICLE), 0) + 1 FROM ARTICLES")));
    t.EtapesReprise::Lancer(ReprendreArticles);

    const QString resume = t.Rapport.Resume().join(u'\n'), journal = t.Rapport.Journal().join(u'\n');
    // FLUIDE counts P2 and SANS, PIECE the part with the long code, and MO the two labour items.
    EXPECT_TRUE(resume.contains(QStringLiteral("  Pièces : 4 ; main-d'œuvre : 2 (natures : PNEU 1, FLUIDE 2, PIECE 1, MO 2)"))) << resume.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  1 pièce : le prix du tarif diffère du prix de la fiche ; le tarif fait foi")))
        << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  pièce P2 : code-barres ABC123 déjà pris par une autre pièce, non repris")));
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  main-d'oeuvre P1 : une pièce porte déjà ce code, reprise sous P1-MO")));
    EXPECT_EQ(t.Statut(QStringLiteral("Tarif")), QStringLiteral("prix de vente HT des fiches (tarif de base)"));
    // Ids are handed out without gaps: 4 parts and 2 labour items move the next id by 6, and the
    // first part added gets the first one.
    EXPECT_EQ(t.Contexte->ProchainArticle, premier + 6);
    EXPECT_EQ(t.Id(QStringLiteral("P|P1")), premier);

    const QString code20 = t.Contexte->CodeTva(20);
    EXPECT_EQ(code20, QStringLiteral("N20"));
    // NATURE here is the one of the article table, BIEN or SERVICE. The garage nature, such as
    // PNEU or FLUIDE, is a separate value read through LireArticleRivura.
    EXPECT_EQ(t.Champs(QStringLiteral("CODE || '|' || LIBELLE || '|' || TYPE_ARTICLE || '|' || FAMILLE || '|' || DERNIER_PRIX_ACHAT || '|' || PAMP || '|' || "
                                     "PRIX_BASE_HT || '|' || COEFFICIENT || '|' || UNITE_VENTE || '|' || GESTION_STOCK || '|' || STOCK_MINIMUM || '|' || "
                                     "STOCK_MAXIMUM || '|' || CODE_TVA || '|' || CODE_BARRE || '|' || ACTIF || '|' || CAST(CREE_LE AS DATE) || '|' || "
                                     "CAST(MODIFIE_LE AS DATE) || '|' || DATE_MAJ_DERNIER_PA || '|' || NATURE || '|' || PRESTATION_HORAIRE"),
                      QStringLiteral("P|P1")),
              QStringLiteral("P1|Pneu 205/55|UNITE|PN|7.2500|7.1235|12.0000|1.555600000000000|U|TRUE|0.000000000000000|8.000000000000000|") + code20 +
                  QStringLiteral("|abc123|TRUE|2015-06-01|2020-02-03|2020-01-02|BIEN|FALSE"));
    // The memo comes first, then a blank line, then the old fields that have no column. Without a
    // memo, as for the labour P1 below, the note starts directly with the heading.
    EXPECT_EQ(t.Champs(QStringLiteral("NOTE"), QStringLiteral("P|P1")), QStringLiteral("Été\r\n\r\nRepris de l'ancien logiciel :\r\nEmplacement : A3"));
    EXPECT_EQ(t.Champs(QStringLiteral("COALESCE(CODE_BARRE, '-') || '|' || ACTIF || '|' || PRIX_BASE_HT"), QStringLiteral("P|P2")),
              QStringLiteral("-|FALSE|10.0000"));
    // Merged label; the codes without stock chosen at the command line.
    EXPECT_EQ(t.Champs(QStringLiteral("CHAR_LENGTH(LIBELLE) || '|' || COALESCE(DESCRIPTIF, '-') || '|' || GESTION_STOCK || '|' || CODE_TVA || '|' || "
                                     "PRIX_BASE_HT"),
                      QStringLiteral("P|SANS")),
              QStringLiteral("120|-|FALSE|EXO|3.0000"));
    // Too long together: the continuation becomes the description; an undated card is dated by the run.
    const QString cle45 = QStringLiteral("P|") + long45.toUpper();
    // The lookup uses the full 45-character code although the stored one is cut to 40, so rows
    // that cite the old code still find the article.
    EXPECT_EQ(t.Champs(QStringLiteral("CHAR_LENGTH(CODE) || '|' || LIBELLE || '|' || DESCRIPTIF || '|' || CREE_LE || '|' || COALESCE(MODIFIE_LE, '-')"), cle45),
              QStringLiteral("40|") + cent + u'|' + QString(20, u's') + QStringLiteral("|2025-03-15 14:03:27.0000|-"));
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("pieces sans gestion de stock (choix)")), 1);

    // Labour: under its old code, written apart from the part.
    EXPECT_EQ(t.Champs(QStringLiteral("CODE || '|' || LIBELLE || '|' || TYPE_ARTICLE || '|' || UNITE_VENTE || '|' || UNITE_STOCKAGE || '|' || "
                                     "PRESTATION_HORAIRE || '|' || GESTION_STOCK || '|' || PRIX_BASE_HT || '|' || NATURE || '|' || CODE_TVA || '|' || "
                                     "COALESCE(FAMILLE, '-') || COALESCE(CODE_BARRE, '-') || COALESCE(DESCRIPTIF, '-')"),
                      QStringLiteral("M|P1")),
              QStringLiteral("P1-MO|Peinture au four|PRESTATION|H|H|TRUE|FALSE|55.0000|SERVICE|") + code20 + QStringLiteral("|---"));
    EXPECT_EQ(t.Champs(QStringLiteral("NOTE"), QStringLiteral("M|P1")), QStringLiteral("Repris de l'ancien logiciel :\r\nTarif de main-d'œuvre : T2"));
    EXPECT_EQ(t.Champs(QStringLiteral("CODE || '|' || LIBELLE"), QStringLiteral("M|MEC")), QStringLiteral("MEC|MEC"));

    // The garage row of every article, read as the program reads it.
    struct Attendu {
        const char* cle;
        const char* nature;
        const char* atelier;
        bool peinture;
    };
    // An empty workshop means that none is expected, which reads back as id 0. The part with the
    // long code is checked after the loop, since its key is built at run time.
    const Attendu attendus[] = {{"P|P1", "PNEU", "1", false},  {"P|P2", "FLUIDE", "", false}, {"P|SANS", "FLUIDE", "", false},
                                {"M|P1", "MO", "2", true},     {"M|MEC", "MO", "", false}};
    for (const Attendu& a : attendus) {
        const TxArticleRivura g = LireArticleRivura(t.Id(QString::fromLatin1(a.cle)));
        EXPECT_EQ(g.Nature, QString::fromLatin1(a.nature)) << a.cle;
        EXPECT_EQ(g.IdAtelier, *a.atelier ? t.Contexte->Ateliers.value(QString::fromLatin1(a.atelier)) : 0) << a.cle;
        // Guards the line above: if the workshop were missing from the context, both sides of that
        // comparison could be 0 and still agree. Where no workshop is expected, the constant 1
        // makes this check pass.
        EXPECT_GT(*a.atelier ? g.IdAtelier : 1, 0) << a.cle;
        EXPECT_EQ(g.MoPeinture, a.peinture) << a.cle;
    }
    EXPECT_EQ(LireArticleRivura(t.Id(cle45)).Nature, QStringLiteral("PIECE"));
    // The garage table must hold one row for each of the six new articles, and the next query
    // checks that none of them lacks its search words.
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_RIVURA WHERE ID_ARTICLE >= ?"), {premier}), 6);
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES A WHERE ID_ARTICLE >= ? AND NOT EXISTS "
                                       "(SELECT 1 FROM ARTICLES_MOTS M WHERE M.ID_ARTICLE = A.ID_ARTICLE)"),
                        {premier}),
              0);
}

// Same step with the parts kept in the management database. The summary lists the natures that
// occur and leaves out those at zero: "PIECE 1" with no mention of MO.
TEST(ArticlesReprise, SansBibliothequeLesPiecesDeLaGestion)
{
    Catalogue t(false);
    t.Piece(Piece("G1"));
    t.Lancer();
    EXPECT_TRUE(t.Rapport.Resume().contains(QStringLiteral("  Pièces : 1 ; main-d'œuvre : 0 (natures : PIECE 1)")))
        << t.Rapport.Resume().join(u'\n').toStdString();
    EXPECT_GT(t.Id(QStringLiteral("P|G1")), 0);
    EXPECT_EQ(t.Statut(QStringLiteral("Piece")), QStringLiteral("pièces (articles)"));
}

// Codes that differ only by case: the later part or labour gets the next
// free code, keeping its spelling; the report names both, and what cites an
// old code (documents, stock, supplier rows) finds the article made for it.
TEST(ArticlesReprise, CodesQueLaCasseSeuleDistingue)
{
    Catalogue t;
    t.Piece(Piece("AB", {{QStringLiteral("Nom"), QStringLiteral("Premier")}}));
    t.Piece(Piece("ab", {{QStringLiteral("Nom"), QStringLiteral("Deuxième")}}));
    // Read after ab, yet ab must not take ab-2: the expected result is ab-3. A free code therefore
    // has to be looked for against the codes still to come, not just those already written. Ab
    // then finds -2 and -3 taken and gets Ab-4.
    t.Piece(Piece("ab-2", {{QStringLiteral("Nom"), QStringLiteral("Déjà ainsi")}}));
    t.Piece(Piece("Ab", {{QStringLiteral("Nom"), QStringLiteral("Troisième")}}));
    t.Mo({{QStringLiteral("Code"), QStringLiteral("MEC")}, {QStringLiteral("Nom"), QStringLiteral("Mécanique")}});
    t.Mo({{QStringLiteral("Code"), QStringLiteral("mec")}, {QStringLiteral("Nom"), QStringLiteral("Mécanique bis")}});
    t.Lancer();
    // A clash of case is a notice in the journal; it must not count among the blocking errors.
    EXPECT_EQ(t.Rapport.NbBloquants(), 0);
    const QString journal = t.Rapport.Journal().join(u'\n');
    for (const char* avis : {"pièce ab : même code que la pièce AB à la casse près ; reprise sous le code ab-3, ses documents la suivent",
                             "pièce Ab : même code que la pièce AB à la casse près ; reprise sous le code Ab-4, ses documents la suivent",
                             "main-d'oeuvre mec : même code que la main-d'oeuvre MEC à la casse près ; reprise sous le code mec-2, ses "
                             "documents la suivent"})
        EXPECT_TRUE(journal.contains(QString::fromUtf8(avis))) << avis << "\n" << journal.toStdString();
    // The three are ab, Ab and mec; the first spelling met, AB or MEC, keeps its code.
    EXPECT_EQ(t.Contexte->Nb.Valeur(QStringLiteral("codes d'articles renommes")), 3);
    struct Cas {
        const char* Prefixe;
        const char* Ancien;
        const char* Code;
        const char* Libelle;
    };
    // An exact spelling wins: ab leads to ab-3 and not to AB. A spelling that no old row has falls
    // back on a match without case, so aB gives AB and AB-2 gives ab-2.
    for (const Cas& c : {Cas{"P|", "AB", "AB", "Premier"}, Cas{"P|", "ab", "ab-3", "Deuxième"}, Cas{"P|", "Ab", "Ab-4", "Troisième"},
                         Cas{"P|", "aB", "AB", "Premier"}, Cas{"P|", "AB-2", "ab-2", "Déjà ainsi"}, Cas{"M|", "MEC", "MEC", "Mécanique"},
                         Cas{"M|", "mec", "mec-2", "Mécanique bis"}}) {
        const TxArticleRepris* a = t.Contexte->Article(QString::fromLatin1(c.Prefixe), QString::fromLatin1(c.Ancien));
        // Must stop the test when it fails, as the next line reads through the pointer.
        ASSERT_TRUE(a) << c.Ancien;
        EXPECT_EQ(t.Texte(QStringLiteral("SELECT CODE || '|' || LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"), {a->Id}),
                  QString::fromUtf8(c.Code) + u'|' + QString::fromUtf8(c.Libelle))
            << c.Ancien;
    }
    // Here the code is searched without a prefix; no part is spelled mec, so the labour must be
    // found, and the one spelled mec rather than MEC.
    EXPECT_EQ(TrouverArticle(*t.Contexte, QStringLiteral("mec"))->Id, t.Contexte->Article(QStringLiteral("M|"), QStringLiteral("mec"))->Id);
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE CODE IN ('AB', 'ab-3', 'Ab-4', 'ab-2', 'MEC', 'mec-2')")), 6);
}

// The step is all or nothing: when the database refuses one article, the exception gets out and
// the articles inserted before it are gone too.
TEST(ArticlesReprise, UneLigneRefuseeParLeDossierArreteLaReprise)
{
    Catalogue t;
    // The refusal is set up in the database itself, so the failure arises from the insert and not
    // from a check made beforehand. The part OK passes the constraint, KO does not.
    t.Ecrire(QStringLiteral("ALTER TABLE ARTICLES ADD CONSTRAINT CK_ESSAI_ARTICLE CHECK (LIBELLE <> 'Refusé')"));
    t.Piece(Piece("OK"));
    t.Piece(Piece("KO", {{QStringLiteral("Nom"), QStringLiteral("Refusé")}}));
    t.Preparer();
    // Counted after the earlier steps, so that the comparison bears on the article step alone.
    const int64_t avant = t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES"));
    EXPECT_ANY_THROW(t.EtapesReprise::Lancer(ReprendreArticles));
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), avant);
}

// Covers the rows that hang on an article: its accounts by VAT rate and its purchase prices by
// supplier. Both tables mix valid rows with duplicates, unknown codes and values out of range.
TEST(ArticlesReprise, ComptesEtFournisseurs)
{
    Catalogue t;
    t.Piece(Piece("P1"));
    t.Piece(Piece("P2"));
    t.Mo({{QStringLiteral("Code"), QStringLiteral("MEC")}, {QStringLiteral("Nom"), QStringLiteral("Mécanique")}});
    // Of these eight rows three accounts remain. For P1, codes 1 and 3 are the same 19.6, so
    // 706300 is a duplicate and is dropped, while 601100, of type a, fills the purchase side of
    // the same row. P2 repeats an identical account, which is not reported. Its empty account
    // gives no row, and DISPARU has no article.
    t.Table(QStringLiteral("ArticleCompta"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("Compte"), caTexte},
                                              {QStringLiteral("Tva"), caTexte}, {QStringLiteral("TypeCategorie"), caTexte}})
        .Ajouter({QStringLiteral("P1"), QStringLiteral("706100"), QStringLiteral("1"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("p1"), QStringLiteral("706300"), QStringLiteral("3"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("P1"), QStringLiteral("601100"), QStringLiteral("3"), QStringLiteral("a")})
        .Ajouter({QStringLiteral("P2"), QStringLiteral("706200"), QStringLiteral("1"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("P2"), QStringLiteral("706200"), QStringLiteral("3"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("P2"), QString(), QStringLiteral("N"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("MEC"), QStringLiteral("706500"), QStringLiteral("N"), QStringLiteral("V")})
        .Ajouter({QStringLiteral("DISPARU"), QStringLiteral("707"), QStringLiteral("N"), QStringLiteral("V")});
    // Three of five rows remain. For P1 the delay 40000 is brought down to 32000 and -3 up to 0,
    // the 45-character reference is cut to 40, and only the first supplier stays the main one. FX
    // is an unknown supplier and NOPE an unknown article; mec must reach MEC.
    t.Table(QStringLiteral("FournisseurArticle"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeFournisseur"), caTexte},
                                                   {QStringLiteral("Principal"), caBooleen}, {QStringLiteral("Reference"), caTexte},
                                                   {QStringLiteral("PrixAchat"), caDecimal}, {QStringLiteral("DatePa"), caDate},
                                                   {QStringLiteral("DelaiLivraison"), caEntier}})
        .Ajouter({QStringLiteral("P1"), QStringLiteral("fo1"), true, QStringLiteral("REF-1"), 8.5, QDate(2024, 1, 2), 40000})
        .Ajouter({QStringLiteral("P1"), QStringLiteral("FO2"), true, QString(45, u'R'), 9.0, QVariant(), -3})
        .Ajouter({QStringLiteral("P2"), QStringLiteral("FX"), false, QStringLiteral("X"), 1.0, QVariant(), 1})
        .Ajouter({QStringLiteral("NOPE"), QStringLiteral("FO1"), false, QStringLiteral("Y"), 1.0, QVariant(), 1})
        .Ajouter({QStringLiteral("mec"), QStringLiteral("FO1"), false, QStringLiteral("H"), 30.0, QVariant(), 2});
    t.Lancer();

    const QString journal = t.Rapport.Journal().join(u'\n');
    EXPECT_TRUE(journal.contains(QStringLiteral("  comptes d'articles : 3 ; fournisseurs d'articles : 3"))) << journal.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  1 compte d'article en double pour un même taux (ancien code de TVA 1 et 3 à 19,6 %) : le "
                                                "premier est gardé")));
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  1 compte d'article de l'ancien logiciel pour un article qui n'existe plus : non repris")));
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  article P1 : plusieurs fournisseurs principaux, le premier le reste")));
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  2 prix d'achat par fournisseur pour un article ou un fournisseur inconnu : non repris")));

    // The old rate itself, not moved to today's.
    const QString code196 = t.Contexte->CodeTva(19.6), code20 = t.Contexte->CodeTva(20);
    // Gives the accounts of an article as one text, a row being rate code/sales/purchase. The
    // inner ORDER BY fixes the order in which LIST joins the rows; without it the comparison could
    // vary.
    const auto comptes = [&](const char* cle) {
        return t.Texte(QStringLiteral("SELECT LIST(CODE_TVA || '/' || COALESCE(COMPTE_VENTE, '-') || '/' || COALESCE(COMPTE_ACHAT, '-'), ';') FROM "
                                      "(SELECT * FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ? ORDER BY CODE_TVA)"),
                       {t.Id(QString::fromLatin1(cle))});
    };
    EXPECT_EQ(comptes("P|P1"), code196 + QStringLiteral("/706100/601100"));
    EXPECT_EQ(comptes("P|P2"), code196 + QStringLiteral("/706200/-"));
    EXPECT_EQ(comptes("M|MEC"), code20 + QStringLiteral("/706500/-"));

    // Rows come out by supplier id, so the expected text needs FO1 to have the lower one. LIST
    // skips NULL: a row with an empty field not covered by COALESCE would vanish from the text
    // instead of showing a gap.
    const auto prix = [&](const char* cle) {
        return t.Texte(QStringLiteral("SELECT LIST(T.CODE || '/' || F.REFERENCE || '/' || F.PRIX_ACHAT || '/' || COALESCE(F.DATE_PRIX_ACHAT, '-') || '/' "
                                      "|| F.DELAI_LIVRAISON || '/' || F.PRINCIPAL, ';') FROM (SELECT * FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? "
                                      "ORDER BY ID_TIERS) F JOIN TIERS T ON T.ID_TIERS = F.ID_TIERS"),
                       {t.Id(QString::fromLatin1(cle))});
    };
    EXPECT_EQ(prix("P|P1"), QStringLiteral("FO1/REF-1/8.5000/2024-01-02/32000/TRUE;FO2/") + QString(40, u'R') + QStringLiteral("/9.0000/-/0/FALSE"));
    EXPECT_EQ(prix("M|MEC"), QStringLiteral("FO1/H/30.0000/-/2/FALSE"));
    // The single price of P2 named the unknown supplier FX, so nothing may be left for it.
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {t.Id(QStringLiteral("P|P2"))}), 0);
}

// The catalogue above and the old flat-rate jobs on it.
struct Forfaits : Catalogue {
    Forfaits()
    {
        // The leading :: is needed: inside this class, Piece names the inherited method, which
        // hides the function that builds the values.
        Piece(::Piece("P1"));
        Piece(::Piece("P2"));
        Mo({{QStringLiteral("Code"), QStringLiteral("MEC")}, {QStringLiteral("Nom"), QStringLiteral("Mécanique")}});
        // Rows for this table and the next are given by position, unlike parts and labour, so a
        // column inserted here shifts the values in each Ajouter call that fills it.
        Jobs = &Table(QStringLiteral("Forfait"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}, {QStringLiteral("CodeTva"), caTexte},
                                                  {QStringLiteral("TotalHT"), caDecimal}, {QStringLiteral("Atelier"), caTexte}, {QStringLiteral("Memo"), caMemo},
                                                  {QStringLiteral("Sommeil"), caBooleen}, {QStringLiteral("TotalTTC"), caDecimal},
                                                  {QStringLiteral("Remarque"), caTexte}});
        Lignes = &Table(QStringLiteral("Ligne Forfait"), {{QStringLiteral("CodeForfait"), caTexte}, {QStringLiteral("NumeroLigne"), caEntier},
                                                          {QStringLiteral("TypeLigne"), caTexte}, {QStringLiteral("CodePieceMO"), caTexte},
                                                          {QStringLiteral("Quantite"), caDecimal}, {QStringLiteral("TempsMO"), caDecimal},
                                                          {QStringLiteral("Nom"), caTexte}, {QStringLiteral("LigneImprimable"), caBooleen}});
    }
    // The article step has to come first: the lines of a job cite parts and labour by old code,
    // and a job's own code is checked against theirs.
    void Tout()
    {
        Lancer();
        EtapesReprise::Lancer(ReprendreForfaits);
    }
    TxTableMemoire* Jobs = nullptr;
    TxTableMemoire* Lignes = nullptr;
};

// Follows jobs into articles of type NOMENCLATURE and their lines into components, with a code
// clash, a missing component, a missing job and a job used inside another.
TEST(ForfaitsReprise, ForfaitsEtComposantes)
{
    Forfaits t;
    // A part already has this code in capitals, so the job becomes p1-F, its own spelling kept,
    // and is found under F|P1. Its VAT code is empty and the article ends on the 20 % code.
    t.Jobs->Ajouter({QStringLiteral("p1"), QStringLiteral("Montage"), QString(), 30.0, QStringLiteral("1"), QStringLiteral("Rapide"), false, 36.0,
                     QStringLiteral("r1")});
    t.Jobs->Ajouter({QStringLiteral("VID"), QStringLiteral("Vidange"), QStringLiteral("1"), 89.9, QString(), QString(), true, 107.88, QStringLiteral("r2")});
    t.Jobs->Ajouter({QStringLiteral("PACK"), QString(), QStringLiteral("N"), 120.0, QString(), QString(), false, 144.0, QStringLiteral("r3")});
    // Read sorted by job and line number, whatever the table's order.
    t.Lignes->Ajouter({QStringLiteral("VID"), 4, QStringLiteral("P"), QStringLiteral("P1"), 2.0, 3.0, QStringLiteral("Filtre"), false});
    // A quantity of zero is taken over as 1.
    t.Lignes->Ajouter({QStringLiteral("VID"), 1, QStringLiteral("P"), QStringLiteral("p2"), 0.0, 0.0, QStringLiteral("Huile"), true});
    // For labour the expected quantity is 1.5, so the time counts here; the quantity of 1.0 alone
    // would have given 1.
    t.Lignes->Ajouter({QStringLiteral("VID"), 2, QStringLiteral("M"), QStringLiteral("MEC"), 1.0, 1.5, QStringLiteral("Main-d'œuvre"), true});
    t.Lignes->Ajouter({QStringLiteral("VID"), 3, QStringLiteral("P"), QStringLiteral("ABSENT"), 1.0, 0.0, QString(), true});
    // Type F cites another job, so a job can itself be a component; it is looked up among the jobs
    // and not among the parts.
    t.Lignes->Ajouter({QStringLiteral("PACK"), 1, QStringLiteral("F"), QStringLiteral("VID"), 1.0, 0.0, QStringLiteral("Vidange"), true});
    // Two lines for a job that does not exist: the message is expected once per line, hence the
    // count of 2 below.
    t.Lignes->Ajouter({QStringLiteral("GONE"), 1, QStringLiteral("P"), QStringLiteral("P1"), 1.0, 0.0, QString(), true});
    t.Lignes->Ajouter({QStringLiteral("GONE"), 2, QStringLiteral("P"), QStringLiteral("P2"), 1.0, 0.0, QString(), true});
    t.Tout();

    const QString resume = t.Rapport.Resume().join(u'\n'), journal = t.Rapport.Journal().join(u'\n');
    // Four components: three for VID, one for PACK. The ABSENT line and the two lines of GONE are
    // left out.
    EXPECT_TRUE(resume.contains(QStringLiteral("  Forfaits : 3 repris, 4 composantes"))) << resume.toStdString();
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  forfait p1 : une pièce ou une main-d'oeuvre porte déjà ce code, repris sous p1-F")))
        << journal.toStdString();
    EXPECT_EQ(journal.count(QStringLiteral("  A REGARDER  composante du forfait GONE : forfait absent, non reprise")), 2);
    EXPECT_TRUE(journal.contains(QStringLiteral("  A REGARDER  forfait VID : composante ABSENT absente de la bibliothèque, non reprise")));
    EXPECT_EQ(t.Statut(QStringLiteral("Ligne Forfait")), QStringLiteral("composantes des forfaits"));

    const QString code20 = t.Contexte->CodeTva(20);
    EXPECT_EQ(t.Champs(QStringLiteral("CODE || '|' || LIBELLE || '|' || TYPE_ARTICLE || '|' || PRIX_BASE_HT || '|' || UNITE_VENTE || '|' || "
                                     "GESTION_STOCK || '|' || CODE_TVA || '|' || ACTIF || '|' || NOTE"),
                      QStringLiteral("F|P1")),
              QStringLiteral("p1-F|Montage|NOMENCLATURE|30.0000|U|FALSE|") + code20 +
                  QStringLiteral("|TRUE|Rapide\r\n\r\nRepris de l'ancien logiciel :\r\nRemarque : r1"));
    // 19.6 % then is today's 20 %; a job without name is named by its code.
    EXPECT_EQ(t.Champs(QStringLiteral("CODE_TVA || '|' || ACTIF"), QStringLiteral("F|VID")), code20 + QStringLiteral("|FALSE"));
    EXPECT_EQ(t.Champs(QStringLiteral("LIBELLE"), QStringLiteral("F|PACK")), QStringLiteral("PACK"));
    const TxArticleRivura montage = LireArticleRivura(t.Id(QStringLiteral("F|P1")));
    EXPECT_EQ(montage.Nature, QStringLiteral("FORFAIT"));
    EXPECT_EQ(montage.IdAtelier, t.Contexte->Ateliers.value(QStringLiteral("1")));
    EXPECT_GT(montage.IdAtelier, 0);
    EXPECT_EQ(LireArticleRivura(t.Id(QStringLiteral("F|VID"))).IdAtelier, 0);
    // The type must also be in the context entry, not just in the database row.
    EXPECT_EQ(t.Contexte->Articles.value(QStringLiteral("F|VID")).TypeArticle, QStringLiteral("NOMENCLATURE"));

    // Lists order, code, quantity, label and print flag of each component. The join goes through
    // the new article, so the codes shown are the new ones.
    const auto composantes = [&](const char* cle) {
        return t.Texte(QStringLiteral("SELECT LIST(C.ORDRE || '/' || A.CODE || '/' || C.QUANTITE || '/' || COALESCE(C.DESIGNATION, '-') || '/' || "
                                      "C.IMPRIMER, ';') FROM (SELECT * FROM ARTICLES_COMPOSANTES WHERE ID_ARTICLE = ? ORDER BY ORDRE) C "
                                      "JOIN ARTICLES A ON A.ID_ARTICLE = C.ID_COMPOSANT"),
                       {t.Id(QString::fromLatin1(cle))});
    };
    EXPECT_EQ(composantes("F|VID"), QStringLiteral("1/P2/1.000000000000000/Huile/TRUE;2/MEC/1.500000000000000/Main-d'œuvre/TRUE;"
                                                   "3/P1/2.000000000000000/Filtre/FALSE"));
    EXPECT_EQ(composantes("F|PACK"), QStringLiteral("1/VID/1.000000000000000/Vidange/TRUE"));
}

// Two jobs whose codes differ only by case: the later one under the next
// free code, each with its own lines.
TEST(ForfaitsReprise, CodesQueLaCasseSeuleDistingue)
{
    Forfaits t;
    t.Jobs->Ajouter({QStringLiteral("VID"), QStringLiteral("Vidange"), QString(), 89.9, QString(), QString(), false, 107.88, QString()});
    t.Jobs->Ajouter({QStringLiteral("vid"), QStringLiteral("Vidange courte"), QString(), 49.9, QString(), QString(), false, 59.88, QString()});
    t.Lignes->Ajouter({QStringLiteral("VID"), 1, QStringLiteral("P"), QStringLiteral("P1"), 1.0, 0.0, QStringLiteral("Filtre"), true});
    t.Lignes->Ajouter({QStringLiteral("vid"), 1, QStringLiteral("P"), QStringLiteral("P2"), 1.0, 0.0, QStringLiteral("Huile"), true});
    // Added after the line of vid on purpose: the lines of the two jobs are interleaved. Grouping
    // them without regard to case would give one job the lines of the other.
    t.Lignes->Ajouter({QStringLiteral("VID"), 2, QStringLiteral("M"), QStringLiteral("MEC"), 1.0, 1.0, QStringLiteral("Main-d'œuvre"), true});
    t.Tout();
    EXPECT_EQ(t.Rapport.NbBloquants(), 0);
    const QString journal = t.Rapport.Journal().join(u'\n');
    EXPECT_TRUE(journal.contains(QStringLiteral("forfait vid : même code que le forfait VID à la casse près ; repris sous le code vid-2, "
                                                "ses documents le suivent")))
        << journal.toStdString();
    const TxArticleRepris* grand = t.Contexte->Article(QStringLiteral("F|"), QStringLiteral("VID"));
    const TxArticleRepris* petit = t.Contexte->Article(QStringLiteral("F|"), QStringLiteral("vid"));
    // Both entries must exist before their ids are compared. Different ids prove that the second
    // job got its own article instead of overwriting the first.
    ASSERT_TRUE(grand && petit);
    EXPECT_NE(grand->Id, petit->Id);
    const auto composantes = [&](int32_t id) {
        return t.Texte(QStringLiteral("SELECT LIST(C.ORDRE || '/' || A.CODE, ';') FROM (SELECT * FROM ARTICLES_COMPOSANTES WHERE ID_ARTICLE = ? "
                                      "ORDER BY ORDRE) C JOIN ARTICLES A ON A.ID_ARTICLE = C.ID_COMPOSANT"),
                       {id});
    };
    EXPECT_EQ(t.Texte(QStringLiteral("SELECT CODE FROM ARTICLES WHERE ID_ARTICLE = ?"), {petit->Id}), QStringLiteral("vid-2"));
    EXPECT_EQ(composantes(grand->Id), QStringLiteral("1/P1;2/MEC"));
    EXPECT_EQ(composantes(petit->Id), QStringLiteral("1/P2"));
}

// The job tables exist here but hold no rows, and the step must then leave the journal without a
// line on jobs, not even one announcing zero.
TEST(ForfaitsReprise, SansForfaitRienNEstDit)
{
    Forfaits t;
    t.Tout();
    const QString journal = t.Rapport.Journal().join(u'\n');
    EXPECT_FALSE(journal.contains(QStringLiteral("Forfaits"))) << journal.toStdString();
}

} // namespace

namespace {

// Checks that progress is announced by blocks of 500 parts: 1200 parts give 0, 500 and 1000, with
// no last message at 1200.
TEST(ArticlesReprise, LAvancementToutesLesCinqCentsPieces)
{
    Catalogue t;
    // Codes run from Q0000 to Q1199, padded to four digits, so they are all different and share
    // the first letter used by the query at the end.
    for (int i = 0; i < 1200; ++i)
        t.Piece(Piece(QStringLiteral("Q%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1().constData()));
    uint32_t tic = 0;
    QStringList details;
    // A false clock that moves on by 1000 at each reading, so the messages do not depend on how
    // fast the test runs. It has to be in place before Lancer, like the progress callback.
    t.Rapport.Horloge = [&] { return tic += 1000; };
    t.Rapport.Progression = [&](const QString& etape, const QString& detail) {
        // Other steps report through the same callback, and this step may also report without a
        // detail; both are filtered out.
        if (etape == QStringLiteral("Pièces et main-d'œuvre") && !detail.isEmpty())
            details << detail;
    };
    t.Lancer();
    EXPECT_EQ(details, QStringList({QStringLiteral("0 pièces"), QStringLiteral("500 pièces"), QStringLiteral("1 000 pièces")}));
    // The join proves that each of the 1200 parts has its garage row as well, including those
    // after the last full block of 500.
    EXPECT_EQ(t.Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_RIVURA R JOIN ARTICLES A ON A.ID_ARTICLE = R.ID_ARTICLE WHERE A.CODE STARTING WITH 'Q'")),
              1200);
}

} // namespace
