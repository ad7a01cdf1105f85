/*
 * Exercises the invoice model: what ControlerFacture reports, how CalculerTotaux derives the
 * totals, and the small helpers for identifiers, addresses, notes and amounts. ControlerFacture
 * returns a list of texts in which warnings differ from errors only by their prefix, so the tests
 * search that list or filter it with SansAvertissements. Hand-built invoices start with Vider,
 * then receive lines and VAT breakdowns, and CalculerTotaux runs after those when the totals
 * matter. Such invoices still lack a number, a date and parties, which is why their tests look for
 * one message rather than an empty list.
 */
#include "einvoice/Modele.h"

#include "tests/einvoice/Factures.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using zov::test::M;

namespace {

// One good line and its breakdown, ready for a tolerance to be put wrong.
TxFacture Correcte()
{
    TxFacture f = zov::test::FacturesTypes().first().second;
    // Warnings are not tolerated here either: ToleranceDesTotaux takes any message at all as the
    // effect of the gap it introduces.
    EXPECT_TRUE(ControlerFacture(f).isEmpty()) << ControlerFacture(f).join(u'\n').toStdString();
    return f;
}

bool AAvertissement(const QStringList& m, const char* texte)
{
    // Both conditions must hold for the same message, so an error with the same wording does not
    // count.
    for (const QString& s : m)
        if (s.startsWith(PrefixeAvertissement) && s.contains(QString::fromUtf8(texte)))
            return true;
    return false;
}

} // namespace

TEST(Modele, FactureViderDonneLesSeptManquesDansLOrdre)
{
    TxFacture f;
    f.Vider();
    EXPECT_EQ(f.Profil, u"urn:cen.eu:en16931:2017");
    // The whole list is compared, so both the order and the absence of any other message, for
    // instance about totals, are part of the expectation.
    EXPECT_EQ(ControlerFacture(f),
              QStringList({QStringLiteral("le numéro de la facture manque (BT-1)"), QStringLiteral("la date de la facture manque (BT-2)"),
                           QStringLiteral("le nom du vendeur manque (BT-27)"), QStringLiteral("le pays du vendeur manque (BT-40)"),
                           QStringLiteral("le nom de l'acheteur manque (BT-44)"), QStringLiteral("le pays de l'acheteur manque (BT-55)"),
                           QStringLiteral("la facture n'a aucune ligne (BG-25)")}));
}

TEST(Modele, ToleranceDesTotaux)
{
    struct Cas {
        const char* Ecart;
        bool Erreur;
    };
    // The limit is half a cent and belongs to the error side: a gap of 0.005 is reported and
    // 0.0049 is not, in either direction.
    for (const Cas c : {Cas{"0.005", true}, Cas{"-0.005", true}, Cas{"0.0049", false}, Cas{"-0.0049", false}}) {
        SCOPED_TRACE(c.Ecart);
        TxFacture f = Correcte();
        // Only the sum of the lines moves. CalculerTotaux is deliberately not called, as it would
        // bring the other totals back into agreement.
        f.TotalLignes += M(c.Ecart);
        const QStringList m = ControlerFacture(f);
        EXPECT_EQ(c.Erreur, !m.isEmpty()) << m.join(u'\n').toStdString();
        if (c.Erreur) {
            EXPECT_TRUE(m.contains(QStringLiteral("le total HT ne vaut pas lignes - remises + charges (BT-109)")));
        }
    }
}

TEST(Modele, EcartDuMontantDeTva)
{
    struct Cas {
        const char* Montant;
        int Erreurs;
        bool Avertissement;
    };
    // Base 100.00 at 20 %.
    for (const Cas c : {Cas{"20.01", 0, false}, Cas{"19.99", 0, false}, Cas{"20.02", 0, true}, Cas{"21", 0, true},
                        Cas{"21.01", 1, false}}) {
        SCOPED_TRACE(c.Montant);
        TxFacture f;
        f.Vider();
        f.Lignes = {TxFeLigne()};
        f.Lignes[0].MontantNet = M("100");
        f.Lignes[0].Categorie = QStringLiteral("S");
        f.Lignes[0].TauxTva = 20;
        f.Tva = {TxFeTva{QStringLiteral("S"), 20, M("100"), M(c.Montant), {}, {}}};
        // Run after the breakdown is set, so that the invoice totals follow the altered VAT
        // amount.
        f.CalculerTotaux();
        const QStringList m = ControlerFacture(f);
        const QString erreur = QStringLiteral("TVA S à 20 % : %1 ne vaut pas 100,00 x 20 % (BT-117)")
                                   .arg(TexteMontant(M(c.Montant)));
        EXPECT_EQ(m.count(erreur), c.Erreurs) << m.join(u'\n').toStdString();
        EXPECT_EQ(AAvertissement(m, "s'écarte de plus d'un centime"), c.Avertissement) << m.join(u'\n').toStdString();
    }
}

TEST(Modele, MontantNetDUneLigne)
{
    struct Cas {
        double QuantiteBase;
        const char* Net;
        bool Avertissement;
    };
    // 3 x 3.335 = 10.005 to four decimals; per 10 units 1.0005.
    for (const Cas c : {Cas{0, "10.01", false}, Cas{0, "10.005", false}, Cas{0, "10.03", true}, Cas{10, "1.0005", false},
                        Cas{10, "1.02", true}}) {
        SCOPED_TRACE(c.Net);
        TxFeLigne l;
        l.Numero = QStringLiteral("7");
        l.Quantite = 3;
        l.PrixNet = 3.335;
        l.QuantiteBase = c.QuantiteBase;
        l.MontantNet = M(c.Net);
        TxFacture f;
        f.Vider();
        f.Lignes = {l};
        const QStringList m = ControlerFacture(f);
        EXPECT_EQ(AAvertissement(m, "ligne 7 : "), c.Avertissement) << m.join(u'\n').toStdString();
    }
    // The same line again with QuantiteBase at its default, this time to compare the full text:
    // decimal commas, an amount with two decimals, and a quantity without trailing zeros.
    TxFeLigne l;
    l.Numero = QStringLiteral("7");
    l.Quantite = 3;
    l.PrixNet = 3.335;
    l.MontantNet = M("10.03");
    TxFacture f;
    f.Vider();
    f.Lignes = {l};
    EXPECT_TRUE(ControlerFacture(f).contains(
        QStringLiteral("avertissement : ligne 7 : 10,03 ne vaut pas 3 x 3,335, remises et charges comprises (BT-131)")));
}

TEST(Modele, TauxRapprochesAuCentMillieme)
{
    struct Cas {
        double TauxVentilation;
        bool Rapproche;
    };
    // The line is at 5.5 %. A breakdown rate up to 0.00001 away is taken as the same rate, that
    // distance included; 5.50002 is a different rate.
    for (const Cas c : {Cas{5.500001, true}, Cas{5.50001, true}, Cas{5.50002, false}}) {
        SCOPED_TRACE(c.TauxVentilation);
        TxFacture f;
        f.Vider();
        TxFeLigne l;
        l.Numero = QStringLiteral("1");
        l.MontantNet = M("100");
        l.Categorie = QStringLiteral("S");
        l.TauxTva = 5.5;
        f.Lignes = {l};
        f.Tva = {TxFeTva{QStringLiteral("S"), c.TauxVentilation, M("100"), M("5.5"), {}, {}}};
        f.CalculerTotaux();
        const QStringList m = ControlerFacture(f);
        // A rate that finds no partner shows up twice: the line has no breakdown, and the
        // breakdown has a base that no line supports. Only the endings are tested, which leaves
        // the line number and the rate out of the comparison.
        const bool c25 = std::any_of(m.begin(), m.end(), [](const QString& s) { return s.endsWith(u"n'a pas de ventilation (BG-23)"); });
        const bool c20 = std::any_of(m.begin(), m.end(), [](const QString& s) { return s.endsWith(u"(BT-116)"); });
        EXPECT_EQ(c25, !c.Rapproche) << m.join(u'\n').toStdString();
        EXPECT_EQ(c20, !c.Rapproche) << m.join(u'\n').toStdString();
    }
}

TEST(Modele, CategoriesEnMinusculesNeSontPasCellesDeLaNorme)
{
    TxFacture f;
    f.Vider();
    TxFeLigne l;
    l.Numero = QStringLiteral("1");
    l.MontantNet = M("10");
    l.Categorie = QStringLiteral("S");
    l.TauxTva = 0;
    f.Lignes = {l};
    // Category codes are compared with their case. Lower-case s and e escape the rules for the
    // standard rate and for exemptions, and the S line finds no breakdown.
    f.Tva = {TxFeTva{QStringLiteral("s"), 0, M("0"), M("0"), {}, {}}, TxFeTva{QStringLiteral("e"), 0, M("0"), M("0"), {}, {}}};
    f.CalculerTotaux();
    const QStringList m = ControlerFacture(f);
    EXPECT_FALSE(m.contains(QStringLiteral("TVA au taux normal sans taux (BT-119)")));
    EXPECT_FALSE(m.contains(QStringLiteral("TVA e sans motif d'exonération (BT-120 ou BT-121)")));
    EXPECT_TRUE(m.contains(QStringLiteral("ligne 1 : sa TVA S à 0 % n'a pas de ventilation (BG-23)")));
    // With the codes in capitals, the same zero rate and the same missing reason now trigger both
    // rules.
    f.Tva[0].Categorie = QStringLiteral("S");
    f.Tva[1].Categorie = QStringLiteral("E");
    f.Tva[0].Base = M("10");
    const QStringList n = ControlerFacture(f);
    EXPECT_TRUE(n.contains(QStringLiteral("TVA au taux normal sans taux (BT-119)")));
    EXPECT_TRUE(n.contains(QStringLiteral("TVA E sans motif d'exonération (BT-120 ou BT-121)")));
}

TEST(Modele, LesFacturesTypesPassentLesControles)
{
    // Warnings are filtered out, so a sample invoice may carry some and still pass.
    for (const auto& [nom, f] : zov::test::FacturesTypes())
        EXPECT_TRUE(SansAvertissements(ControlerFacture(f)).isEmpty()) << nom.toStdString();
}

TEST(Modele, SansAvertissementsGardeLesErreurs)
{
    // The prefix is matched with its case: the text with a capital A is kept as an error.
    EXPECT_EQ(SansAvertissements({QStringLiteral("a"), QStringLiteral("avertissement : b"), QStringLiteral("Avertissement : c")}),
              QStringList({QStringLiteral("a"), QStringLiteral("Avertissement : c")}));
}

TEST(Modele, Siren)
{
    struct Cas {
        const char* Texte;
        const char* Siren;
        bool Valide;
    };
    // SirenDe drops plain spaces and accepts 9 or 14 digits, keeping the first nine; other
    // lengths, a letter or a no-break space give an empty string. SirenValide wants nine digits
    // whose Luhn sum is a multiple of ten: 732829320 sums to 40, 123456789 to 47. A 14-digit
    // number therefore yields a SIREN without being valid as one.
    for (const Cas c : {Cas{"123 456 789 00012", "123456789", false}, Cas{"732829320", "732829320", true},
                        Cas{"732 829 320", "732829320", true}, Cas{"123456789", "123456789", false},
                        Cas{"73282932000014", "732829320", false}, Cas{"12345678", "", false}, Cas{"12345678A", "", false},
                        Cas{"732\u00a0829\u00a0320", "", false}, Cas{"", "", false}}) {
        SCOPED_TRACE(c.Texte);
        EXPECT_EQ(SirenDe(QString::fromUtf8(c.Texte)), QString::fromUtf8(c.Siren));
        EXPECT_EQ(SirenValide(QString::fromUtf8(c.Texte)), c.Valide);
    }
    // An empty string sums to zero and passes the key, so emptiness has to be tested separately,
    // as SirenValide does.
    EXPECT_TRUE(CleLuhnValide(QString()));
    EXPECT_EQ(GarderChiffres(QStringLiteral("FR 44-732.829a320")), u"44732829320");
}

TEST(Modele, PoserLignesDUneAdresse)
{
    TxFeAdresse a;
    a.Ville = QStringLiteral("Lyon");
    // Mixes the three kinds of line ending. Blank lines are dropped, the others trimmed, and
    // everything from the third onwards is joined with a comma so that no text is lost.
    a.PoserLignes(QStringLiteral("12 rue des Tilleuls\r\n\r\n Bâtiment B \nEscalier 3\rÉtage 2"));
    EXPECT_EQ(a.Ligne1, u"12 rue des Tilleuls");
    EXPECT_EQ(a.Ligne2, u"Bâtiment B");
    EXPECT_EQ(a.Ligne3, u"Escalier 3, Étage 2");
    EXPECT_EQ(a.Ville, u"Lyon");
    TxFeAdresse s;
    s.Subdivision = QStringLiteral("Rhône");
    // A subdivision alone does not make an address count as filled in.
    EXPECT_TRUE(s.EstVide());
}

TEST(Modele, ManquesNotesEtFacturesAnterieures)
{
    TxFacture f;
    f.Vider();
    f.NoterManque(QStringLiteral("BT-10 manque"));
    f.NoterManque(QStringLiteral("BT-10 manque"));
    // Only an exact repeat is dropped; a different case makes a second entry.
    f.NoterManque(QStringLiteral("bt-10 manque"));
    EXPECT_EQ(f.Manques.size(), 2);
    f.AjouterNote(QStringLiteral(" \t\n"), QStringLiteral("AAI"));
    // The text is trimmed and a blank one is ignored, but the subject is stored as given.
    f.AjouterNote(QStringLiteral("  texte  "), QStringLiteral(" REG "));
    ASSERT_EQ(f.Notes.size(), 1);
    EXPECT_EQ(f.Notes[0].Texte, u"texte");
    EXPECT_EQ(f.Notes[0].Sujet, u" REG ");
    f.AjouterFactureAnterieure(QStringLiteral("fa-1"), DateHeure::Depuis(2024, 1, 2));
    // Numbers are compared trimmed and without regard to case, and the first entry wins along with
    // its date.
    f.AjouterFactureAnterieure(QStringLiteral(" FA-1 "), DateHeure::Depuis(2024, 3, 4));
    f.AjouterFactureAnterieure(QStringLiteral("  "), DateHeure::Depuis(2024, 3, 4));
    ASSERT_EQ(f.FacturesAnterieures.size(), 1);
    EXPECT_EQ(f.FacturesAnterieures[0].Numero, u"fa-1");
    EXPECT_EQ(f.FacturesAnterieures[0].Date, DateHeure::Depuis(2024, 1, 2));
}

TEST(Modele, CalculerTotaux)
{
    TxFacture f;
    f.Vider();
    f.Lignes = {TxFeLigne(), TxFeLigne()};
    // Four decimals are summed before any rounding: 100.1234 - 0.1234 = 100. The total before tax
    // is then 100 - 10 + 2.5 = 92.5.
    f.Lignes[0].MontantNet = M("100.1234");
    f.Lignes[1].MontantNet = M("-0.1234");
    // The leading flag separates an allowance (false), which is subtracted, from a charge (true),
    // which is added.
    f.RemisesCharges = {TxFeRemiseCharge{false, M("10"), {}, 0, {}, {}, {}, 0},
                        TxFeRemiseCharge{true, M("2.5"), {}, 0, {}, {}, {}, 0}};
    f.Tva = {TxFeTva{QStringLiteral("S"), 20, M("92.5"), M("18.5"), {}, {}}};
    f.DejaPaye = M("50");
    f.Arrondi = M("0.01");
    f.CalculerTotaux();
    EXPECT_EQ(f.TotalLignes, M("100"));
    EXPECT_EQ(f.TotalRemises, M("10"));
    EXPECT_EQ(f.TotalCharges, M("2.5"));
    EXPECT_EQ(f.TotalHt, M("92.5"));
    // VAT is the sum of the breakdown amounts, giving 92.5 + 18.5 = 111 with tax and 111 - 50 +
    // 0.01 = 61.01 to pay.
    EXPECT_EQ(f.TotalTva, M("18.5"));
    EXPECT_EQ(f.TotalTtc, M("111"));
    EXPECT_EQ(f.NetAPayer, M("61.01"));
    // Halves go to the even cent: 12.125 becomes 12,12 and 0.135 becomes 0,14. Thousands are not
    // separated.
    EXPECT_EQ(TexteMontant(M("-12.125")), u"-12,12");
    EXPECT_EQ(TexteMontant(M("1234567.135")), u"1234567,14");
}
