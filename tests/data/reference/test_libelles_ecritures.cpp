/*
 * Checks how the labels of accounting entries are built from templates with fields in square
 * brackets, and how these templates are stored. A label is the start chosen by the kind of entry,
 * followed by an addition chosen by the group and the kind of line. The first tests work on values
 * in memory; those on LibellesStockes write to PARAMETRES and read back. Storage keeps the
 * differences from the defaults, so the number of rows is itself part of what is checked.
 */
#include "core/Connexion.h"
#include "data/reference/Comptabilite.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// Sample values shared by the tests. The fields not set here, such as the reference, stay empty,
// and some cases rely on that.
TxValeursLibelle Valeurs()
{
    TxValeursLibelle v;
    v.Numero = QStringLiteral("FA123");
    v.NomTiers = QStringLiteral("Garage Martin");
    v.Moyen = QStringLiteral("CHQ");
    return v;
}

TEST(LibellesEcritures, ModelesRemplis)
{
    struct Cas {
        const char* Modele;
        const char* Attendu;
    };
    // A known field is replaced, an unknown one or an unclosed bracket stays as written. Tabs and
    // line breaks become blanks, runs of blanks shrink to one and the ends are trimmed.
    const Cas cas[] = {
        {"[Numéro] [Nom tiers]", "FA123 Garage Martin"},
        // Names compare without case, accents or blanks.
        {"[numero] [nom tiers] [NomTiers] [NOM TIERS]", "FA123 Garage Martin Garage Martin Garage Martin"},
        // An empty field leaves no double blank.
        {"[Numéro]  [Référence] [Nom tiers]", "FA123 Garage Martin"},
        {"[Client] [Numéro]", "[Client] FA123"},
        {"Règlement [Numéro sans fin", "Règlement [Numéro sans fin"},
        {"[[Numéro]]", "[FA123]"},
        {"\t[Moyen]\r\n[Numéro] ", "CHQ FA123"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RemplirModele(QString::fromUtf8(c.Modele), Valeurs()), QString::fromUtf8(c.Attendu)) << c.Modele;

    // The same cleaning applies to blanks that come from a value, so a name on two lines cannot
    // break a label.
    TxValeursLibelle v = Valeurs();
    v.NomTiers = QStringLiteral("Garage\nMartin\tet fils");
    EXPECT_EQ(RemplirModele(QStringLiteral("[Nom tiers]"), v), QStringLiteral("Garage Martin et fils"));
    EXPECT_EQ(TxComptabilite::ChampsInconnus(QStringLiteral("[Client] [Numéro] [] [Client]")),
              QStringList({QStringLiteral("[Client]"), QStringLiteral("[]"), QStringLiteral("[Client]")}));
}

TEST(LibellesEcritures, ParDefautEtLignes)
{
    const TxLibellesEcritures l = TxComptabilite::LibellesParDefaut();
    TxValeursLibelle v;
    v.Numero = QStringLiteral("R12");
    v.NbCheques = QStringLiteral("3");
    EXPECT_EQ(l.Debut(leRemise, v), QStringLiteral("Remise R12, 3 chèque(s)"));
    // The same values have no third-party name, and the label ends without a trailing blank.
    EXPECT_EQ(l.Debut(leFacture, v), QStringLiteral("R12"));
    EXPECT_EQ(l.Ligne(leReglementClient, llBanque, Valeurs()), l.Debut(leReglementClient, Valeurs()));

    TxLibellesEcritures m = l;
    // Additions belong to a group, not to a kind of entry: set for lgVentes, this one shows up on
    // a leAvoir line below.
    m.Ajouts[lgVentes][llTva] = QStringLiteral("TVA [Taux] %");
    TxValeursLibelle t = Valeurs();
    t.Taux = QStringLiteral("20");
    EXPECT_EQ(m.Ligne(leAvoir, llTva, t), QStringLiteral("FA123 Garage Martin TVA 20 %"));

    EXPECT_EQ(TxComptabilite::GroupeDe(leAcompteFou), lgAchats);
    EXPECT_EQ(TxComptabilite::SortesDuGroupe(lgTresorerie),
              QVector<TxSorteEcriture>({leReglementClient, leRemise, leReglementFou}));
    EXPECT_EQ(TxComptabilite::LignesDuGroupe(lgTresorerie), QVector<TxSorteLigne>({llTiers, llBanque, llEcart}));
    EXPECT_EQ(TxComptabilite::CleLibelle(leFacture), QStringLiteral("COMPTA.LIBELLE.FACTURE"));
    EXPECT_EQ(TxComptabilite::CleAjout(lgTresorerie, llEcart), QStringLiteral("COMPTA.AJOUT.TRESORERIE.ECART"));
    const QVector<TxChampLibelle> champs = TxComptabilite::ChampsLibelle();
    ASSERT_EQ(champs.size(), 12);
    EXPECT_EQ(champs.first().Nom, QStringLiteral("[Numéro]"));
    EXPECT_EQ(champs.last().Nom, QStringLiteral("[Journal]"));
}

TEST(LibellesEcritures, ChampCite)
{
    // A field counts as cited when a start of the group or the addition of that very line names
    // it. The starts serve the whole group, while an addition for llProduit says nothing about
    // llTva.
    TxLibellesEcritures l = TxComptabilite::LibellesParDefaut();
    EXPECT_FALSE(l.Cite(lgTresorerie, llTiers, QStringLiteral("Facture")));
    // Named by a start of the group only.
    l.Debuts[leRemise] = QStringLiteral("Remise [Numéro] [Facture]");
    EXPECT_TRUE(l.Cite(lgTresorerie, llTiers, QStringLiteral("facture")));
    EXPECT_FALSE(l.Cite(lgVentes, llTiers, QStringLiteral("Facture")));
    l.Ajouts[lgVentes][llProduit] = QStringLiteral("[FACTURE]");
    EXPECT_TRUE(l.Cite(lgVentes, llProduit, QStringLiteral("Facture")));
    EXPECT_FALSE(l.Cite(lgVentes, llTva, QStringLiteral("Facture")));
}

class LibellesStockes : public TestBaseEmbarquee {
protected:
    // Counts the stored starts and additions together; a template left at its default has no row.
    static int NbCles()
    {
        return Compte(QStringLiteral(
            "SELECT COUNT(*) FROM PARAMETRES WHERE CLE STARTING WITH 'COMPTA.LIBELLE.' OR CLE STARTING WITH 'COMPTA.AJOUT.'"));
    }
};

TEST_F(LibellesStockes, EcrireEtRelire)
{
    TxLibellesEcritures l = TxComptabilite::LireLibelles();
    EXPECT_EQ(l.Debuts[leRemise], QStringLiteral("Remise [Numéro], [Chèques] chèque(s)"));
    l.Debuts[leFacture] = QStringLiteral("  Fact. [Numéro]  ");
    l.Debuts[leAvoir] = QString(); // back to the default
    l.Ajouts[lgTresorerie][llEcart] = QStringLiteral(" écart ");
    TxComptabilite::EcrireLibelles(l);
    // Two rows, the invoice start and the écart addition. The emptied start is not stored, and
    // reading gives its default back.
    EXPECT_EQ(NbCles(), 2);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'COMPTA.LIBELLE.FACTURE'")),
              QStringLiteral("Fact. [Numéro]"));
    const TxLibellesEcritures lu = TxComptabilite::LireLibelles();
    EXPECT_EQ(lu.Debuts[leFacture], QStringLiteral("Fact. [Numéro]"));
    EXPECT_EQ(lu.Debuts[leAvoir], QStringLiteral("[Numéro] [Nom tiers]"));
    EXPECT_EQ(lu.Ajouts[lgTresorerie][llEcart], QStringLiteral("écart"));

    // A template equal to its default is removed, and so is an emptied addition.
    TxLibellesEcritures d = TxComptabilite::LibellesParDefaut();
    TxComptabilite::EcrireLibelles(d);
    EXPECT_EQ(NbCles(), 0);
}

TEST_F(LibellesStockes, DeuxCentsCaracteresAuPlus)
{
    TxLibellesEcritures l = TxComptabilite::LibellesParDefaut();
    // 202 characters as typed but 200 once trimmed: the limit applies after trimming.
    l.Debuts[leFacture] = QStringLiteral(" ") + QString(200, u'x') + QStringLiteral(" ");
    EXPECT_EQ(Refus([&] { TxComptabilite::EcrireLibelles(l); }), QStringLiteral("<rien>"));
    EXPECT_EQ(NbCles(), 1);

    l.Debuts[leAvoir] = QStringLiteral("Avoir [Numéro]");
    l.Ajouts[lgAchats][llFrais] = QString(201, u'y');
    // One label too long refuses the whole set. The valid leAvoir start is not written either, and
    // the single row from the first save remains.
    EXPECT_EQ(Refus([&] { TxComptabilite::EcrireLibelles(l); }), QStringLiteral("Un libellé tient en 200 caractères au plus."));
    EXPECT_EQ(NbCles(), 1);
    EXPECT_EQ(TxComptabilite::LireLibelles().Debuts[leAvoir], QStringLiteral("[Numéro] [Nom tiers]"));
}

} // namespace
