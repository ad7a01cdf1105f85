/*
 * Checks how the old program's workshops, payment modes, families, countries and paint codes are
 * tied to rows of the dossier. A step reads its source tables, reuses a matching dossier row or,
 * except for countries, creates one, and records the link in a map of the run's context under the
 * upper-cased old code. The tests look at those maps, at the dossier tables and at the journal.
 * Existing rows keep their own labels, except paint tariffs, which are updated in place.
 */
#include "core/Connexion.h"
#include "data/vehicles/Vehicules.h"
#include "migration/References.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

const QVector<TxColonneAccess> CodeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};

int64_t IdAtelier(EtapesReprise& e, const char* code)
{
    return e.Compter(QStringLiteral("SELECT ID_ATELIER FROM ATELIERS WHERE CODE = ?"), {QString::fromLatin1(code)});
}

// Four outcomes: a1 bears the known name MECANIQUE and becomes MEC; a2 has a longer name that is
// not taken for it and keeps its code; « peinture et vernis » goes to the PEI already in the
// dossier; X9 is unknown and is created under its own code.
TEST(ReferencesReprise, Ateliers)
{
    EtapesReprise e;
    e.Ecrire(QStringLiteral("INSERT INTO ATELIERS (CODE, LIBELLE) VALUES ('PEI', 'Peinture maison')"));
    e.Table(QStringLiteral("Atelier"), CodeNom)
        .Ajouter({QStringLiteral("a1"), QStringLiteral("MECANIQUE")})
        .Ajouter({QStringLiteral("a2"), QStringLiteral("Mécanique générale")})
        .Ajouter({QStringLiteral("P"), QStringLiteral("peinture et vernis")})
        .Ajouter({QStringLiteral("X9"), QStringLiteral("  VITRAGE ")});
    e.Lancer(ReprendreAteliers);
    const TxContexte& c = *e.Contexte;
    EXPECT_EQ(c.Ateliers.value(QStringLiteral("A1")), IdAtelier(e, "MEC"));
    EXPECT_EQ(c.Ateliers.value(QStringLiteral("A2")), IdAtelier(e, "A2"));
    EXPECT_EQ(c.Ateliers.value(QStringLiteral("P")), IdAtelier(e, "PEI"));
    EXPECT_EQ(c.Ateliers.value(QStringLiteral("X9")), IdAtelier(e, "X9"));
    // value() gives 0 for a missing key, so an equality above could hold with 0 on both sides;
    // this rules that out for MEC.
    EXPECT_GT(IdAtelier(e, "MEC"), 0);
    // LIST joins rows in the order it receives them, hence the sorted subquery. The result also
    // pins the labels: VITRAGE, with spaces around it, becomes Vitrage, and PEI keeps Peinture
    // maison.
    EXPECT_EQ(e.Texte(QStringLiteral("SELECT LIST(CODE || '=' || LIBELLE, ';') FROM (SELECT CODE, LIBELLE FROM ATELIERS ORDER BY CODE)")),
              QStringLiteral("A2=Mécanique générale;MEC=Mécanique;PEI=Peinture maison;X9=Vitrage"));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  atelier MEC « Mécanique » créé")));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  atelier a1 (MECANIQUE) -> MEC")));
    EXPECT_FALSE(e.DansJournal(QStringLiteral("  atelier PEI « Peinture » créé")));
    EXPECT_EQ(e.Statut(QStringLiteral("Atelier")), QStringLiteral("ateliers"));
}

// A mode is identified by its rule (days, end of month, payment day), not by its code or label.
// Six old modes end up on five dossier rows, one of which was there before.
TEST(ReferencesReprise, ModesDeReglementParLeurRegle)
{
    EtapesReprise e;
    // The dossier's own modes, not the model's: 30JFM is taken by a mode of another rule.
    e.Ecrire(QStringLiteral("DELETE FROM MODES_REGLEMENT_LIGNES"));
    e.Ecrire(QStringLiteral("DELETE FROM MODES_REGLEMENT"));
    // This row serves twice. Its code blocks 30JFM for the rule of 30 days end of month, which has
    // to fall back on 30JFMX; its own rule, 60 days without end of month, is the one 60A has to
    // find.
    e.Ecrire(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS) VALUES ('30JFM', 'Ancien', 60, FALSE)"));
    TxTableMemoire& lignes = e.Table(QStringLiteral("ModeReglementL"), {{QStringLiteral("Code"), caTexte},
                                                                       {QStringLiteral("Lig"), caEntier},
                                                                       {QStringLiteral("NJ"), caEntier},
                                                                       {QStringLiteral("Typep"), caTexte},
                                                                       {QStringLiteral("Jour"), caEntier}});
    // 3X is stored out of order, Lig 3 first: its rule has to come from Lig 1, 30 days, and not
    // from the 90 days read first. For 60A, with type X, Jour 5 is left out and plain 60 days
    // remains. CPT has no line here and counts as 0 days, COMPTANT.
    lignes.Ajouter({QStringLiteral("3X"), 3, 90, QString(), 0})
        .Ajouter({QStringLiteral("30F"), 1, 30, QStringLiteral("F"), 0})
        .Ajouter({QStringLiteral("3X"), 1, 30, QString(), 0})
        .Ajouter({QStringLiteral("30fb"), 1, 30, QStringLiteral("f"), 0})
        .Ajouter({QStringLiteral("3X"), 2, 60, QString(), 0})
        .Ajouter({QStringLiteral("45L"), 1, 45, QStringLiteral("m"), 10})
        .Ajouter({QStringLiteral("60A"), 1, 60, QStringLiteral("X"), 5});
    e.Table(QStringLiteral("ModeReglement"), CodeNom)
        .Ajouter({QStringLiteral("30F"), QStringLiteral("30 JOURS FIN DE MOIS")})
        .Ajouter({QStringLiteral("30fb"), QStringLiteral("Trente fin de mois")})
        .Ajouter({QStringLiteral("3X"), QStringLiteral("Trois fois")})
        .Ajouter({QStringLiteral("45L"), QStringLiteral("45 jours le 10")})
        .Ajouter({QStringLiteral("CPT"), QStringLiteral("Comptant")})
        .Ajouter({QStringLiteral("60A"), QStringLiteral("60 jours")});
    e.Lancer(ReprendreModes);
    const QHash<QString, QString> attendu = {{QStringLiteral("30F"), QStringLiteral("30JFMX")}, {QStringLiteral("30FB"), QStringLiteral("30JFMX")},
                                             {QStringLiteral("3X"), QStringLiteral("30J")},     {QStringLiteral("45L"), QStringLiteral("45JL10")},
                                             {QStringLiteral("CPT"), QStringLiteral("COMPTANT")}, {QStringLiteral("60A"), QStringLiteral("30JFM")}};
    EXPECT_EQ(e.Contexte->Modes, attendu);
    EXPECT_EQ(e.Texte(QStringLiteral("SELECT LIST(CODE || '/' || LIBELLE || '/' || NB_JOURS || '/' || FIN_DE_MOIS || '/' || "
                                     "COALESCE(JOUR_PAIEMENT, 0), ';') FROM (SELECT * FROM MODES_REGLEMENT ORDER BY CODE)")),
              QStringLiteral("30J/Trois fois/30/FALSE/0;30JFM/Ancien/60/FALSE/0;30JFMX/30 jours fin de mois/30/TRUE/0;"
                             "45JL10/45 jours le 10/45/FALSE/10;COMPTANT/Comptant/0/FALSE/0"));
    // Counted rather than looked up, because the same line has to appear twice: 3X has two
    // instalments after the first. The total of 2 below also means that type X of 60A raises no
    // warning.
    EXPECT_EQ(std::count(e.Rapport.Journal().begin(), e.Rapport.Journal().end(),
                         QStringLiteral("  A REGARDER  mode de règlement 3X : échéancier en plusieurs fois, seule la première échéance fait "
                                        "la règle")),
              2);
    EXPECT_EQ(e.Rapport.NbAvertissements(), 2);
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  mode de règlement 30JFMX « 30 JOURS FIN DE MOIS » créé")));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  mode de règlement 30FB « Trente fin de mois » (30 jours, fin de mois) -> 30JFMX")));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  mode de règlement 45L « 45 jours le 10 » (45 jours, le 10) -> 45JL10")));
    EXPECT_EQ(e.Statut(QStringLiteral("ModeReglementL")), QStringLiteral("règle des modes de règlement"));
}

// Family codes are tidied before use: « GAR. » loses its dot, and « ... » has nothing left and is
// skipped, so three rows give 2 families. The code part meets the existing PART, whose label
// stays.
TEST(ReferencesReprise, FamillesEtPays)
{
    EtapesReprise e;
    e.Ecrire(QStringLiteral("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('PART', 'Particuliers maison')"));
    // FR and DE from the model; a dossier whose user took CH out.
    e.Ecrire(QStringLiteral("DELETE FROM PAYS WHERE CODE = 'CH'"));
    e.Table(QStringLiteral("Famille Client"), CodeNom)
        .Ajouter({QStringLiteral("GAR."), QStringLiteral("GARAGES")})
        .Ajouter({QStringLiteral("..."), QStringLiteral("Points")})
        .Ajouter({QStringLiteral("part"), QStringLiteral("particuliers")});
    e.Table(QStringLiteral("Famille Piece"), CodeNom).Ajouter({QStringLiteral("Pneu"), QStringLiteral("PNEUS ÉTÉ")});
    // The name decides, not the code: d with ALLEMAGNE gives DE, while DE2 with Deutschland finds
    // nothing. A country without a match stays out of the map and raises a warning.
    e.Table(QStringLiteral("Pays"), CodeNom)
        .Ajouter({QStringLiteral("F"), QStringLiteral("France")})
        .Ajouter({QStringLiteral("d"), QStringLiteral("ALLEMAGNE")})
        .Ajouter({QStringLiteral("DE2"), QStringLiteral("Deutschland")})
        .Ajouter({QStringLiteral("CH"), QStringLiteral("Suisse")});
    e.Lancer(ReprendreFamilles);
    e.Lancer(ReprendrePays);
    const TxContexte& c = *e.Contexte;
    // The outer parentheses keep the macro from taking the commas of QHash<QString, QString> as
    // argument separators.
    EXPECT_EQ(c.FamillesClient, (QHash<QString, QString>{{QStringLiteral("GAR."), QStringLiteral("GAR")}, {QStringLiteral("PART"), QStringLiteral("PART")}}));
    EXPECT_EQ(c.FamillesArticle, (QHash<QString, QString>{{QStringLiteral("PNEU"), QStringLiteral("PNEU")}}));
    EXPECT_EQ(e.Texte(QStringLiteral("SELECT LIST(CODE || '=' || LIBELLE, ';') FROM (SELECT * FROM FAMILLES_CLIENT ORDER BY CODE)")),
              QStringLiteral("GAR=Garages;PART=Particuliers maison"));
    EXPECT_EQ(e.Texte(QStringLiteral("SELECT LIBELLE FROM FAMILLES_ARTICLE WHERE CODE = 'PNEU'")), QStringLiteral("Pneus ÉtÉ"));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  Famille Client : 2 familles")));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  Famille Piece : 1 familles")));

    // Suisse is a known name the dossier lacks: not recognised either.
    EXPECT_EQ(c.Pays, (QHash<QString, QString>{{QStringLiteral("F"), QStringLiteral("FR")}, {QStringLiteral("D"), QStringLiteral("DE")}}));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  A REGARDER  pays DE2 « Deutschland » : sans correspondance, les adresses le gardent en note")));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  A REGARDER  pays CH « Suisse » : sans correspondance, les adresses le gardent en note")));
    EXPECT_EQ(e.Rapport.NbAvertissements(), 2);
    EXPECT_EQ(e.Statut(QStringLiteral("Pays")), QStringLiteral("pays des adresses"));
}

// A paint code may come from Peinture, from BaseCalculPeinture or from both. M1 is in both: its
// amounts are those of BaseCalculPeinture and its label that of Peinture.
TEST(ReferencesReprise, CodesPeintureEtCeQueCouteChacun)
{
    EtapesReprise e;
    TxTarifPeinture ancien = TxTarifsPeinture::Nouveau();
    ancien.Code = QStringLiteral("M1");
    ancien.Libelle = QStringLiteral("Ancien");
    ancien.Ingredient = M("1");
    int32_t idM1 = 0;
    // The id is kept to prove that the step updates this tariff instead of adding a second M1
    // beside it.
    Connexion().DansTransaction([&] { idM1 = TxTarifsPeinture::Enregistrer(ancien); });
    const QVector<TxColonneAccess> couts = {{QStringLiteral("Ingredient Base"), caDecimal},
                                            {QStringLiteral("Supplement Peinture"), caDecimal}};
    // m1 here and « M1 » with a trailing space below are one code, and the two tables spell Prise
    // en Charge with different capitals. The blank code is skipped, so five rows make three
    // tariffs.
    e.Table(QStringLiteral("Peinture"), CodeNom + couts + QVector<TxColonneAccess>{{QStringLiteral("Prise en Charge"), caDecimal}})
        .Ajouter({QStringLiteral("m1"), QStringLiteral("metallisee"), 10.0, 5.0, 1.0})
        .Ajouter({QStringLiteral("V3"), QString(), 8.0, -2.0, 0.5})
        .Ajouter({QStringLiteral(" "), QStringLiteral("vide"), 1.0, 1.0, 1.0});
    e.Table(QStringLiteral("BaseCalculPeinture"), QVector<TxColonneAccess>{{QStringLiteral("CodePeinture"), caTexte}, {QStringLiteral("Nom"), caTexte}} +
                                                      couts +
                                                      QVector<TxColonneAccess>{{QStringLiteral("Prise En Charge"), caDecimal},
                                                                               {QStringLiteral("TP"), caDecimal}})
        .Ajouter({QStringLiteral("M1 "), QStringLiteral("autre"), 12.5, -3.0, 1.5, 45.0})
        .Ajouter({QStringLiteral("B2"), QStringLiteral("nacree"), 9.0, 2.0, 0.0, 40.0});
    e.Lancer(ReprendrePeinture);
    const TxContexte& c = *e.Contexte;
    EXPECT_EQ(c.Peintures.size(), 3);
    EXPECT_EQ(c.Peintures.value(QStringLiteral("M1")), idM1);
    EXPECT_EQ(e.Compter(QStringLiteral("SELECT COUNT(*) FROM TARIFS_PEINTURE")), 3);
    // Negative supplements, -3 for M1 and -2 for V3, come out as 0, while the 2 of B2 is kept. V3
    // has no name, so its code serves as label, and no TP value, so its hourly rate is 0.
    const struct {
        const char* Code;
        const char* Libelle;
        const char* Ingredient;
        double Supplement, PriseEnCharge;
        const char* Horaire;
    } cas[] = {
        {"M1", "Métallisée", "12.5", 0, 1.5, "45"},
        {"B2", "Nacrée", "9", 2, 0, "40"},
        {"V3", "V3", "8", 0, 0.5, "0"},
    };
    for (const auto& x : cas) {
        const TxTarifPeinture t = TxTarifsPeinture::Lire(c.Peintures.value(QString::fromLatin1(x.Code)));
        EXPECT_EQ(t.Code, QString::fromLatin1(x.Code));
        EXPECT_EQ(t.Libelle, QString::fromUtf8(x.Libelle)) << x.Code;
        EXPECT_EQ(t.Ingredient, M(x.Ingredient)) << x.Code;
        EXPECT_EQ(t.Supplement, x.Supplement) << x.Code;
        EXPECT_EQ(t.PriseEnCharge, x.PriseEnCharge) << x.Code;
        EXPECT_EQ(t.TarifHoraire, M(x.Horaire)) << x.Code;
        EXPECT_TRUE(t.Actif);
    }
    EXPECT_TRUE(e.Rapport.Resume().contains(QStringLiteral("  Codes peinture : 3 repris de l'ancien logiciel, avec ce que coûte chacun")));
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  code peinture M1 « Métallisée » : ingrédients 12,50/h, taux horaire 45,00")));
    EXPECT_EQ(e.Statut(QStringLiteral("BaseCalculPeinture")), QStringLiteral("ce que coûte chaque code peinture"));

    // Known shades are recognised without accents, in capitals, after a leading space or with a
    // single L. The unknown « VERNIS mat » just gets sentence case, and an empty text stays empty.
    const struct {
        const char* Texte;
        const char* Libelle;
    } teintes[] = {{" nacree", "Nacrée"}, {"METALISEE", "Métallisée"}, {"metallise", "Métallisée"}, {"VERNIS mat", "Vernis mat"}, {"", ""}};
    for (const auto& t : teintes)
        EXPECT_EQ(LibelleTeinte(QString::fromLatin1(t.Texte)), QString::fromUtf8(t.Libelle)) << t.Texte;
}

// Unlike the VAT step, which throws when its table is absent, these five do nothing then. The list
// in braces compiles because they share one signature.
TEST(ReferencesReprise, TablesAbsentesRienNiMessage)
{
    EtapesReprise e;
    for (const auto& etape : {ReprendreAteliers, ReprendreModes, ReprendreFamilles, ReprendrePays, ReprendrePeinture})
        e.Lancer(etape);
    const TxContexte& c = *e.Contexte;
    EXPECT_TRUE(c.Ateliers.isEmpty() && c.Modes.isEmpty() && c.FamillesClient.isEmpty() && c.FamillesArticle.isEmpty() && c.Pays.isEmpty() &&
                c.Peintures.isEmpty());
    const QStringList& j = e.Rapport.Journal();
    // The journal may hold other lines, so the check looks for these subjects instead of asking
    // for an empty journal, and prints it whole on failure.
    EXPECT_TRUE(std::none_of(j.begin(), j.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("  atelier")) || l.startsWith(QStringLiteral("  mode")) || l.contains(QStringLiteral("familles")) ||
               l.contains(QStringLiteral("pays")) || l.contains(QStringLiteral("peinture"));
    })) << j.join(u'\n').toStdString();
    EXPECT_TRUE(e.Rapport.Resume().isEmpty());
}

} // namespace
