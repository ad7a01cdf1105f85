/*
 * Tests the checks that run once old sales documents are in the new database, by reading the
 * report they leave. A fixture fills an old source with headers and lines, Lancer brings them in,
 * then Etape runs ControlerLaReprise, which compares what was read, what was brought in and what
 * the database holds. The expectations are mostly whole lines of the journal or the summary, so a
 * change of wording in the checks breaks them. One test goes through xReprendre instead, to see a
 * failed check undo the entire run.
 */
#include "core/Connexion.h"
#include "migration/Cible.h"
#include "migration/Controles.h"
#include "migration/Documents.h"
#include "tests/migration/Pieces.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

const QString Bloque = QStringLiteral("  BLOQUANT  point bloquant : rien n'est gardé");

// Documents whose customers have what the checks ask: a tariff type and
// the sales category of France.
struct Controles : Documents {
    Controles()
    {
        for (const char* sql : {"INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1)",
                                "INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE')"})
            Ecrire(QString::fromUtf8(sql));
    }
    // Adds a header and a single line of the same HT at 20 %, so lines, header total, VAT and TTC
    // agree. A test that wants a gap has to make it afterwards in the database.
    void Piece(const QString& table, const QString& code, const QString& type, double ht)
    {
        // 20 % of ht, rounded to the cent: ht * 20 is the VAT in cents. For 50.5 this is 1010, so
        // 10.10, and the TTC becomes 60.60.
        const double tva = std::round(ht * 20) / 100;
        Entete(table, {{QStringLiteral("Code"), code}, {QStringLiteral("Type"), type}, {QStringLiteral("HT1 Piece"), ht},
                       {QStringLiteral("TVA1 Piece"), tva}, {QStringLiteral("TotalTTC"), ht + tva}, {QStringLiteral("CalCulTva"), true},
                       {QStringLiteral("PieceTrans"), true}});
        // The line table is named after the header table: « Entete Devis » gives « Ligne Devis ».
        // CodeFacture holds the document number there too, even for a quote.
        Ligne(QString(table).replace(QStringLiteral("Entete"), QStringLiteral("Ligne")),
              {{QStringLiteral("CodeFacture"), code}, {QStringLiteral("NumeroLigne"), 1}, {QStringLiteral("TypeLigne"), QStringLiteral("R")},
               {QStringLiteral("TotalLigneHT"), ht}, {QStringLiteral("TauxTVA"), 20.0}});
    }
    // Counts the warnings whose text starts with debut. The marker and its spaces are part of the
    // match, so OK, ECHEC and BLOQUANT lines do not count.
    int Avertissements(const QString& debut) const
    {
        int n = 0;
        for (const QString& l : Rapport.Journal())
            n += l.startsWith(QStringLiteral("  A REGARDER  ") + debut);
        return n;
    }
};

} // namespace

TEST(RepriseControles, UnEssaiPropre)
{
    Controles d;
    d.Piece(QStringLiteral("Entete Facture"), QStringLiteral("1"), QStringLiteral("F"), 100);
    d.Piece(QStringLiteral("Entete Facture"), QStringLiteral("2"), QStringLiteral("F"), 50.5);
    d.Piece(QStringLiteral("Entete Facture"), QStringLiteral("3"), QStringLiteral("A"), 20);
    d.Piece(QStringLiteral("Entete Devis"), QStringLiteral("7"), QStringLiteral("D"), 10);
    // A header without a number is read but not brought in, and that is no failure: the quotes end
    // at 1 in the database, 1 brought in and 2 read. It has no line, so the line count stays at 4.
    d.Entete(QStringLiteral("Entete Devis"), {{QStringLiteral("Code"), QString()}, {QStringLiteral("Type"), QStringLiteral("D")}});
    d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    d.Etape(ControlerLaReprise);
    EXPECT_EQ(d.Rapport.NbBloquants(), 0) << d.Rapport.Journal().join(u'\n').toStdString();
    // The figures follow from the documents: invoices 100 + 50.5 = 150,50, and 2 invoices + 1
    // credit note = 3 marked as passed to accounting. There is no repair order, and that check
    // passes on 0 = 0 = 0.
    for (const char* l : {"  OK      FACCLI : 2 en base = 2 repris = 2 lus", "  OK      AVOCLI : 1 en base = 1 repris = 1 lus",
                          "  OK      DEVCLI : 1 en base = 1 repris = 2 lus", "  OK      ORCLI : 0 en base = 0 repris = 0 lus",
                          "  OK      lignes en base = lignes lues (4)", "  OK      les échéances de chaque facture font son net à payer",
                          "  OK      factures notées passées en comptabilité (3)", "  OK      aucune facture reprise marquée déposée",
                          "  OK      chaque document a son client", "  OK      chaque client a son tarif et sa catégorie de vente",
                          "  OK      chaque article est dans l'index des mots",
                          "  OK      FACCLI : total HT en base 150,50 = total HT de l'ancien logiciel 150,50 + écart de ses lignes 0,00",
                          "  OK      chaque document : HT net + TVA = TTC, TTC - acompte = net"})
        EXPECT_TRUE(d.DansJournal(QString::fromUtf8(l))) << l;
    for (const char* l : {"  FACCLI : total HT 150,50", "  AVOCLI : total HT 20,00", "  DEVCLI : total HT 10,00",
                          "  Chaque document : ses lignes font le total de son en-tête, au centime."})
        EXPECT_TRUE(d.Resume(QString::fromUtf8(l))) << l;
    EXPECT_EQ(d.Rapport.Resume().count(QStringLiteral("Contrôles")), 1);
}

// A dossier made by « Nouveau » from the model, with its reference rows and
// nothing seeded: its customers find the tariff type and the sales category
// of France there, and the check of every customer passes.
TEST(RepriseControles, UnDossierNeufAvecLesLignesDeReference)
{
    // Documents and not Controles, whose constructor would add a tariff type and a category of its
    // own and could hide a missing reference row.
    Documents d;
    d.Entete(QStringLiteral("Entete Facture"), {{QStringLiteral("Code"), QStringLiteral("1")}, {QStringLiteral("Type"), QStringLiteral("F")}});
    d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0) << d.Rapport.Journal().join(u'\n').toStdString();
    d.Etape(ControlerLaReprise);
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  OK      chaque client a son tarif et sa catégorie de vente")))
        << d.Rapport.Journal().join(u'\n').toStdString();
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  OK      chaque document a son tarif et sa catégorie de vente")));
    // LIST(DISTINCT) joins the different pairs found, so a customer with another pair would
    // lengthen the text and fail the comparison.
    EXPECT_EQ(d.Texte(QStringLiteral("SELECT LIST(DISTINCT TYPE_TARIF || '/' || CATEGORIE_VENTE) FROM TIERS_CLIENT")), u"PUBLIC/FR");
}

TEST(RepriseControles, UnEchecNArretePasLesAutres)
{
    Controles d;
    d.Piece(QStringLiteral("Entete Facture"), QStringLiteral("1"), QStringLiteral("F"), 100);
    for (int n = 1; n <= 600; ++n)
        d.Piece(QStringLiteral("Entete Devis"), QString::number(n), QStringLiteral("D"), 10);
    d.Lancer();
    ASSERT_EQ(d.Rapport.NbBloquants(), 0);
    // Lines apart from their header: reported, not blocking.
    d.Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES L SET L.MONTANT_HT = L.MONTANT_HT + 1 WHERE EXISTS (SELECT 1 FROM PIECES_VENTE P WHERE "
                            "P.ID_PIECE = L.ID_PIECE AND P.TYPE_PIECE = 'DEVCLI')"));
    d.Etape(ControlerLaReprise);
    EXPECT_EQ(d.Rapport.NbBloquants(), 0);
    // Naming stops at 500 lines while the summary still counts the 600, so the journal stays
    // bounded and the total stays exact.
    EXPECT_EQ(d.Avertissements(QStringLiteral("total des lignes <> total de l'en-tête : DEVCLI ")), 500);
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  A REGARDER  total des lignes <> total de l'en-tête : DEVCLI 1 (en-tête 10,00, lignes 11,00)")));
    EXPECT_TRUE(d.Resume(QStringLiteral("  600 documents dont les lignes ne font pas le total de l'en-tête au centime : repris tels quels, nommés "
                                        "dans le journal")));

    // A document marked as deposited: that check fails, the others still run.
    d.Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET DEPOSEE_LE = CURRENT_TIMESTAMP WHERE TYPE_PIECE = 'FACCLI'"));
    // The second pass writes to the same report, after the lines of the first.
    d.Etape(ControlerLaReprise);
    EXPECT_EQ(d.Rapport.NbBloquants(), 1);
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  ECHEC   aucune facture reprise marquée déposée")));
    EXPECT_TRUE(d.DansJournal(QStringLiteral("  BLOQUANT  contrôle d'après en échec : aucune facture reprise marquée déposée")));
    // Two equal lines, one from each pass: this check also ran in the pass where the deposit check
    // failed.
    EXPECT_EQ(d.Rapport.Journal().count(QStringLiteral("  OK      chaque document : HT net + TVA = TTC, TTC - acompte = net")), 2);
}

TEST(RepriseControles, SansEtapeDesDocuments)
{
    // No document step has run here, so the checks have nothing to compare: they write their
    // heading, neither OK nor ECHEC, and block nothing.
    EtapesReprise d;
    d.Lancer(ControlerLaReprise);
    EXPECT_TRUE(d.Rapport.Resume().contains(QStringLiteral("Contrôles")));
    for (const QString& l : d.Rapport.Journal())
        EXPECT_FALSE(l.startsWith(QStringLiteral("  OK")) || l.startsWith(QStringLiteral("  ECHEC"))) << l.toStdString();
    EXPECT_EQ(d.Rapport.NbBloquants(), 0);
}

// A due date left on a quote by a step before the checks: the trial keeps nothing.
TEST(RepriseControles, UneEcheanceSurUnDevisBloqueLEssai)
{
    Reprise r;
    r.PreparerParametres();
    TxBaseMemoire& g = r.Bases[QStringLiteral("GestMra.mdb")];
    g.AjouterTable(QStringLiteral("Entete Devis"), ColonnesEntete)
        .Ajouter(Rangee(ColonnesEntete, {{QStringLiteral("Code"), QStringLiteral("5")}, {QStringLiteral("Type"), QStringLiteral("D")},
                                         {QStringLiteral("Client"), QStringLiteral("C001")}, {QStringLiteral("Date"), QDate(2025, 3, 2)}}));
    // Puts this insertion in place of a named step. That step has to come after the documents: the
    // row is copied from the quotes, and with none in the database the INSERT would add nothing
    // and the check would pass.
    r.Remplacer(QStringLiteral("Comptes à neuf caractères"), [](TxContexte&) {
        Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, MONTANT) SELECT ID_PIECE, 1, ID_TIERS, 10 "
                                            "FROM PIECES_VENTE WHERE TYPE_PIECE = 'DEVCLI'"));
    });
    TxRapport rapport;
    QString fichier;
    EXPECT_FALSE(xReprendre(r.Options(), rapport, fichier, r.Deroulement));
    const QStringList& j = rapport.Journal();
    // The quote was in the database when the checks counted it; its absence further down comes
    // from the run being undone.
    EXPECT_TRUE(j.contains(QStringLiteral("  OK      DEVCLI : 1 en base = 1 repris = 1 lus"))) << j.join(u'\n').toStdString();
    EXPECT_TRUE(j.contains(QStringLiteral("  ECHEC   aucune échéance sur un devis, un bon de livraison ou un ordre de réparation")));
    EXPECT_TRUE(j.contains(QStringLiteral("  BLOQUANT  contrôle d'après en échec : aucune échéance sur un devis, un bon de livraison ou un ordre de "
                                          "réparation")));
    EXPECT_TRUE(j.contains(Bloque));
    r.Ouvrir();
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 0);
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES")), 0);
}
