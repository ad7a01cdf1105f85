/*
 * Runs the steps that carry the old program's parameters into a dossier and pins what they write
 * and log. A test fills in-memory source tables through EtapesReprise, runs a step with Lancer,
 * then reads the result back by SQL, through the data classes, or from the run's context and
 * journal. Source rows have to be in place before Lancer; a test that changes the dossier or swaps
 * the base after a first run calls Ouvrir before the next one. Blocking refusals are compared by
 * their full message.
 */
#include "core/Connexion.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/Tva.h"
#include "migration/Parametres.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Order matters: Defste gives its values by position, so a column added or moved here has to be
// added or moved there too.
const QVector<TxColonneAccess> ColonnesDefste = {
    {QStringLiteral("Siret"), caTexte},    {QStringLiteral("NIntracommunautaire"), caTexte}, {QStringLiteral("Adr"), caTexte},
    {QStringLiteral("Adr1"), caTexte},     {QStringLiteral("CodePostal"), caTexte},          {QStringLiteral("Ville"), caTexte},
    {QStringLiteral("Tel"), caTexte},      {QStringLiteral("E-Mail"), caTexte},              {QStringLiteral("CodeAPE"), caTexte},
    {QStringLiteral("FormeJuridique"), caTexte}, {QStringLiteral("Nom"), caTexte},           {QStringLiteral("JalVentes"), caTexte},
    {QStringLiteral("JalAchat"), caTexte},
};

// 55 characters, longer than the 40 that FORME_JURIDIQUE is expected to keep: the first test
// compares with Forme.left(40), which ends at « capi ».
const QString Forme = QStringLiteral("Société à responsabilité limitée au capital variable de");

QVariantList Defste(const QString& nom)
{
    return {QStringLiteral("123 456 789 00012"), QStringLiteral("FR 12 345678901"), QStringLiteral("9 rue Ancienne"),
            QStringLiteral("Bâtiment B"), QStringLiteral("75001"), QStringLiteral("Paris"), QStringLiteral("01 02 03 04 05"),
            QStringLiteral("garage@exemple.fr"), QStringLiteral("45.20A"), Forme, nom, QStringLiteral("VENTESLONGUES"),
            QStringLiteral("HA")};
}

// COALESCE makes a NULL column readable as <NULL>, distinct from an empty string. The column name
// is pasted into the text because SQL takes no parameter in place of an identifier.
QString Societe(EtapesReprise& e, const char* colonne)
{
    return e.Texte(QStringLiteral("SELECT COALESCE(%1, '<NULL>') FROM SOCIETES").arg(QLatin1String(colonne)));
}

// Fill-the-gaps rule: a value already in the dossier wins over the old one, an empty string counts
// as a gap, and the demonstration name counts as no name.
TEST(ParametresReprise, SocieteCompleteeEtNomDeDemonstrationRemplace)
{
    EtapesReprise e(QStringLiteral("Société de démonstration"));
    // ADRESSE1 has to keep 1 rue du Garage although defste says 9 rue Ancienne, while the emptied
    // CODE_POSTAL takes 75001.
    e.Ecrire(QStringLiteral("UPDATE SOCIETES SET ADRESSE1 = '1 rue du Garage', CODE_POSTAL = ''"));
    e.Table(QStringLiteral("defste"), ColonnesDefste).Ajouter(Defste(QStringLiteral("Garage Velcor")));
    e.Lancer(ReprendreSociete);
    const struct {
        const char* Colonne;
        QString Attendu;
    } cas[] = {
        {"SIRET", QStringLiteral("12345678900012")},  {"TVA_INTRACOM", QStringLiteral("FR12345678901")},
        {"ADRESSE1", QStringLiteral("1 rue du Garage")}, {"ADRESSE2", QStringLiteral("Bâtiment B")},
        {"CODE_POSTAL", QStringLiteral("75001")},     {"VILLE", QStringLiteral("Paris")},
        {"TELEPHONE", QStringLiteral("01 02 03 04 05")}, {"EMAIL", QStringLiteral("garage@exemple.fr")},
        {"CODE_APE", QStringLiteral("4520A")},        {"FORME_JURIDIQUE", Forme.left(40)},
        {"RAISON_SOCIALE", QStringLiteral("Garage Velcor")}, {"CODE", QStringLiteral("REPRIS")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Societe(e, c.Colonne), c.Attendu) << c.Colonne;
    EXPECT_TRUE(e.DansJournal(QStringLiteral("  société : les zones vides du dossier remplies depuis l'ancien logiciel")));
    EXPECT_EQ(e.Statut(QStringLiteral("defste")), QStringLiteral("société (ce qui était vide dans le dossier) ; les compteurs des numéros"));

    // Second step on the same source row. VENTESLONGUES is cut to its first 10 characters,
    // VENTESLONG, while HA fits as it is. The account 707INGPEI has exactly the 9 characters of
    // the imposed length.
    e.Lancer(ReprendreComptabilite);
    const TxOptionsComptables o = TxComptabilite::Lire();
    EXPECT_EQ(o.Longueur, 9);
    EXPECT_TRUE(o.LongueurImposee);
    EXPECT_EQ(o.IngredientsVentes, QStringLiteral("707INGPEI"));
    EXPECT_EQ(o.JournalVentes, QStringLiteral("VENTESLONG"));
    EXPECT_EQ(o.JournalAchats, QStringLiteral("HA"));
    EXPECT_TRUE(e.DansJournal(
        QStringLiteral("  comptes : neuf caractères, longueur imposée ; ingrédients peinture 707INGPEI ; journaux VENTESLONG et HA")));
}

TEST(ParametresReprise, UnNomDonneParLUtilisateurResteEtUnDefsteVideNeChangeRien)
{
    {
        // The inner block destroys this fixture before the second is built. TxComptabilite::Lire
        // takes no fixture, so two live dossiers would leave unclear which one it reads.
        EtapesReprise e(QStringLiteral("Garage Dupont"));
        e.Table(QStringLiteral("defste"), ColonnesDefste).Ajouter(Defste(QStringLiteral("Garage Velcor")));
        e.Lancer(ReprendreSociete);
        EXPECT_EQ(Societe(e, "RAISON_SOCIALE"), QStringLiteral("Garage Dupont"));
        EXPECT_EQ(Societe(e, "ADRESSE1"), QStringLiteral("9 rue Ancienne"));
    }
    EtapesReprise e(QStringLiteral("Société de démonstration"));
    e.Table(QStringLiteral("defste"), ColonnesDefste);
    e.Lancer(ReprendreSociete);
    e.Lancer(ReprendreComptabilite);
    EXPECT_EQ(Societe(e, "RAISON_SOCIALE"), QStringLiteral("Société de démonstration"));
    EXPECT_EQ(Societe(e, "SIRET"), QStringLiteral("<NULL>"));
    // Without a row the journals are VE and AC, yet the imposed length of 9 is the same as with
    // one.
    const TxOptionsComptables o = TxComptabilite::Lire();
    EXPECT_EQ(o.JournalVentes, QStringLiteral("VE"));
    EXPECT_EQ(o.JournalAchats, QStringLiteral("AC"));
    EXPECT_EQ(o.Longueur, 9);
    EXPECT_TRUE(o.LongueurImposee);
}

// The step goes through one row of a table that holds two, and the difference between the two
// numbers blocks it. Nothing may be left written, hence the SIRET still NULL at the end.
TEST(ParametresReprise, UnDefsteDeDeuxLignesBloque)
{
    EtapesReprise e;
    e.Table(QStringLiteral("defste"), ColonnesDefste).Ajouter(Defste(QStringLiteral("A"))).Ajouter(Defste(QStringLiteral("B")));
    EXPECT_EQ(Refus<EBloquant>([&] { e.Lancer(ReprendreSociete); }),
              QStringLiteral("La table defste de GestMra.mdb a 2 lignes, la lecture en a parcouru 1 : lecture incomplète."));
    EXPECT_EQ(Societe(e, "SIRET"), QStringLiteral("<NULL>"));
}

const QVector<TxColonneAccess> ColonnesTva = {{QStringLiteral("Code"), caTexte},
                                              {QStringLiteral("Taux"), caDecimal},
                                              {QStringLiteral("CompteV"), caTexte},
                                              {QStringLiteral("CompteA"), caTexte}};

// Old rates are tied to dossier codes by rate, not by code. With two candidates at 20 the default
// one, N20, is expected, and at 0 it is EXO rather than Z0. The rate 19.6 has no candidate and
// gets a code of its own, 196, created inactive.
TEST(ParametresReprise, TvaVersLesCodesDuDossierAvecLeursComptes)
{
    EtapesReprise e;
    // A dossier whose codes are these alone (the model's are set aside).
    e.Ecrire(QStringLiteral("DELETE FROM TVA"));
    for (const char* v : {"('N20', 'Normal', 20, TRUE, TRUE)", "('A20', 'Autre', 20, TRUE, FALSE)", "('Z0', 'Zéro', 0, TRUE, FALSE)",
                          "('EXO', 'Exonéré', 0, TRUE, FALSE)", "('R10', 'Intermédiaire', 10, TRUE, FALSE)"})
        e.Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ") + QString::fromUtf8(v));
    // Code 2 is added before code 1, both at 20: N20 still has to receive 445711 and 445661, the
    // accounts of code 1. The null accounts of codes 3 and 5 have to come back as empty strings.
    e.Table(QStringLiteral("Tva"), ColonnesTva)
        .Ajouter({QStringLiteral("4"), 19.6, QStringLiteral("445719"), QStringLiteral("445669")})
        .Ajouter({QStringLiteral("2"), 20.0, QStringLiteral("445712"), QStringLiteral("445662")})
        .Ajouter({QStringLiteral("1"), 20.0, QStringLiteral("445711"), QStringLiteral("445661")})
        .Ajouter({QStringLiteral("3"), 0.0, QStringLiteral("445700"), QString()})
        .Ajouter({QStringLiteral("5"), 10.0, QString(), QString()});
    e.Lancer(ReprendreTva);
    const TxContexte& c = *e.Contexte;

    const struct {
        const char* Code;
        const char* Collectee;
        const char* Deductible;
        bool Actif;
    } cas[] = {
        {"N20", "445711", "445661", true}, {"A20", "", "", true}, {"EXO", "445700", "", true},
        {"Z0", "", "", true},              {"R10", "", "", true}, {"196", "445719", "445669", false},
    };
    // Existant is tested as well, because empty accounts alone would not tell a code without
    // accounts from a code that is not there.
    for (const auto& x : cas) {
        const TxTva t = TxTvas::Lire(QString::fromLatin1(x.Code));
        EXPECT_TRUE(t.Existant) << x.Code;
        EXPECT_EQ(t.CompteTvaCollectee, QString::fromLatin1(x.Collectee)) << x.Code;
        EXPECT_EQ(t.CompteTvaDeductible, QString::fromLatin1(x.Deductible)) << x.Code;
        EXPECT_EQ(t.Actif, x.Actif) << x.Code;
    }
    EXPECT_EQ(e.Compter(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE STARTING WITH 'MIGRATION.TVA'")), 0);
    // Keys are the rate as text with four decimals: 19.6 is looked up as 19.6000, and a key
    // written 19.6 would give an empty string.
    EXPECT_EQ(c.TvaParTaux.value(QStringLiteral("20.0000")), QStringLiteral("N20"));
    EXPECT_EQ(c.TvaParTaux.value(QStringLiteral("0.0000")), QStringLiteral("EXO"));
    EXPECT_EQ(c.TvaParTaux.value(QStringLiteral("10.0000")), QStringLiteral("R10"));
    EXPECT_EQ(c.TvaParTaux.value(QStringLiteral("19.6000")), QStringLiteral("196"));
    EXPECT_EQ(c.Taux(QStringLiteral("A20")), 20);
    EXPECT_EQ(c.Taux(QStringLiteral("196")), 19.6);
    for (const char* l : {"  TVA 1 (20 %) -> N20", "  TVA 3 (0 %) -> EXO", "  TVA 4 (19,6 %) -> 196"})
        EXPECT_TRUE(e.DansJournal(QString::fromUtf8(l))) << l;
    EXPECT_EQ(e.Statut(QStringLiteral("Tva")), QStringLiteral("taux et comptes de TVA"));
}

// A zero rate is not enough: Z0 is at 0 and present, yet the step refuses to go on without EXO
// itself.
TEST(ParametresReprise, SansCodeExoLaRepriseSArreteAvantToutCompte)
{
    EtapesReprise e;
    // A dossier that lost the model's code EXO.
    e.Ecrire(QStringLiteral("DELETE FROM TVA WHERE CODE = 'EXO'"));
    e.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('Z0', 'Zéro', 0) MATCHING (CODE)"));
    e.Table(QStringLiteral("Tva"), ColonnesTva).Ajouter({QStringLiteral("3"), 0.0, QStringLiteral("445700"), QString()});
    EXPECT_EQ(Refus<EBloquant>([&] { e.Lancer(ReprendreTva); }), MessageSansExo());
    EXPECT_EQ(MessageSansExo(), QStringLiteral("le code de TVA EXO (taux nul) manque au dossier : mettez-le à niveau avant la reprise"));
    // Without [Tva] the step ends on the reader's refusal.
    e.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)"));
    // EXO is back, so the absent table is the one cause of refusal left. Ouvrir follows because
    // the first run took place on the earlier base.
    e.Gestion() = TxBaseMemoire();
    e.Table(QStringLiteral("Atelier"), {{QStringLiteral("Code"), caTexte}});
    e.Ouvrir();
    EXPECT_THROW(e.Lancer(ReprendreTva), EAccess);
}

// IdDepot follows the dossier's PRINCIPAL flag, not the old Depot table: the old code D yields no
// depot, and 0 stands for no principal one.
TEST(ParametresReprise, LeDepotPrincipal)
{
    EtapesReprise e;
    e.Ecrire(QStringLiteral("DELETE FROM DEPOTS")); // no principal depot yet
    // ReprendreParametres is given what the VAT step needs: the code EXO and a Tva table, which
    // may be empty.
    e.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('EXO', 'Exonéré', 0) MATCHING (CODE)"));
    e.Table(QStringLiteral("Tva"), ColonnesTva);
    e.Table(QStringLiteral("Depot"), {{QStringLiteral("Code"), caTexte}}).Ajouter({QStringLiteral("D")});
    e.Lancer(ReprendreParametres);
    EXPECT_EQ(e.Contexte->IdDepot, 0);
    EXPECT_EQ(e.Statut(QStringLiteral("Depot")), QStringLiteral("le dépôt principal du dossier"));

    // D1 comes first but without the flag, so a step that took the first depot would fail here.
    e.Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('D1', 'Annexe', FALSE)"));
    e.Ecrire(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('D2', 'Principal', TRUE)"));
    e.Ouvrir();
    e.Lancer(ReprendreParametres);
    EXPECT_EQ(e.Contexte->IdDepot, e.Compter(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'D2'")));
}

} // namespace
