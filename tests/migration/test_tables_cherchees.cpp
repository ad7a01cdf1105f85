// The old tables a run looks for: the list the summary checks is the one
// the steps look for and read; a catalogue damaged byte after byte never
// loses a table without a word; a table read short says so in the table
// report.
#include "core/Connexion.h"
#include "migration/TablesCherchees.h"
#include "platform/mdb/BaseMdb.h"
#include "tests/migration/Reprise.h"
#include "tests/platform/mdb/EcritureJet4.h"
#include "tests/support/Enfant.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace zov;
using namespace zov::test;

namespace {

// Every shipped step, one after the other, on whole old bases (each table
// a run looks for, empty) with a financial one: each table a step looks for
// or reads is one of the list, and each of the list is looked for or read.
TEST(TablesCherchees, CellesQueLesEtapesCherchentEtLisent)
{
    EtapesReprise e;
    e.Financier = e.R.Racine.path() + QStringLiteral("/Tralmo");
    QDir().mkpath(e.Financier);
    ConfigDeTest::Ecrire(e.Financier + QStringLiteral("/FINANCE.mdb"), "financier");
    e.R.Bases[TxSource::Financier];
    e.Gestion().AjouterTable(QStringLiteral("Tva"), ColonnesCherchees(QStringLiteral("Tva"))).Ajouter({QStringLiteral("N"), 20.0});
    // A flat-rate job: the step reads its lines only when there is one.
    e.Gestion().AjouterTable(QStringLiteral("Forfait"), ColonnesCherchees(QStringLiteral("Forfait"))).Ajouter({QStringLiteral("F1"), QStringLiteral("Vidange")});
    e.R.CompleterBases();
    e.Ecrire(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EXO', 'Exonéré', 0, TRUE) MATCHING (CODE)"));
    e.Ouvrir();
    std::set<std::pair<QString, QString>> vues;
    e.Source->OnChercher = [&](const QString& base, const QString& table) { vues.insert({base, table}); };
    for (const TxEtape& etape : EtapesLivrees()) {
        SCOPED_TRACE(etape.Titre.toStdString());
        if (etape.Titre != QStringLiteral("Contrôles")) // the end checks of a run, not of steps run one by one
            e.Lancer(etape.Routine);
    }
    std::set<std::pair<QString, QString>> liste;
    for (const TxTableCherchee& t : TablesCherchees())
        liste.insert({BaseCherchee(*e.Source, t.Base), t.Table});
    for (const auto& [base, table] : vues)
        EXPECT_TRUE(liste.count({base, table})) << "cherchée sans être de la liste : " << base.toStdString() << " " << table.toStdString();
    for (const auto& [base, table] : liste)
        EXPECT_TRUE(vues.count({base, table})) << "de la liste sans être cherchée : " << base.toStdString() << " " << table.toStdString();
}

// The tables of a real management base: two of them the migration looks
// for, one it does not.
QByteArray TroisTables()
{
    TxTableJet client;
    client.Nom = QStringLiteral("Client");
    client.Colonnes = {{QStringLiteral("Code"), tjTexte}, {QStringLiteral("Nom"), tjTexte}};
    for (int i = 0; i < 300; ++i)
        client.Lignes << QVariantList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Client %1").arg(i)};
    TxTableJet vehicule;
    vehicule.Nom = QStringLiteral("Vehicule");
    vehicule.Colonnes = {{QStringLiteral("Code Interne"), tjTexte}, {QStringLiteral("Immatriculation"), tjTexte}};
    for (int i = 0; i < 40; ++i)
        vehicule.Lignes << QVariantList{QStringLiteral("V%1").arg(i), QStringLiteral("AA-%1-BB").arg(100 + i)};
    TxTableJet franchises;
    franchises.Nom = QStringLiteral("Franchises");
    franchises.Colonnes = {{QStringLiteral("Code"), tjTexte}};
    franchises.Lignes << QVariantList{QStringLiteral("F")};
    return EcrireJet4({client, vehicule, franchises});
}

// What a run makes of the old folder, in a child: "refusée : " and the
// refusal, or the tables listed with their rows, then the summary's lines
// of the tables it looks for and does not find.
std::string Relever(const QString& gestion, const QString& travail)
{
    TxRapport rapport;
    TxSource source(rapport);
    source.Designer(gestion, {}, travail);
    try {
        source.Copier();
    } catch (const EMigration& e) {
        return "refusée : " + e.Message().toStdString();
    }
    std::string t = "listées :";
    for (const TxTableSource& s : source.Tables())
        t += " " + s.Table.toStdString() + "=" + std::to_string(s.Lignes);
    xSignalerTablesAbsentes(source, rapport);
    for (const QString& l : rapport.Resume())
        t += "\n" + l.toStdString();
    return t;
}

// One byte of the catalogue flipped, at each byte of its definition and of
// the page that holds its rows (a faulty copy of the old base): the base is
// refused whole with what to do, or each table it held is listed with all
// its rows, or named in the summary as missing — never lost without a word.
// A flipped null mask (the row read with its fields empty) is among the
// refusals.
TEST(TablesCherchees, UnOctetDuCatalogueRetourneNePerdJamaisUneTableSansLeDire)
{
    const QByteArray entier = TroisTables();
    const int pages = int(entier.size() / 4096);
    Reprise r;
    const QString fichier = r.Gestion + QStringLiteral("/GestMra.mdb");
    ConfigDeTest::Ecrire(fichier, entier);
    const std::string sain = Relever(r.Gestion, r.Travail);
    ASSERT_EQ(sain.rfind("listées : Client=300 Vehicule=40 Franchises=1\n", 0), 0u) << sain;

    QVector<int> octets;
    for (int i = 0; i < 512; ++i)
        octets << 2 * 4096 + i;
    // The rows lie at the end of the last page, its header at its start.
    for (int i = 0; i < 16; ++i)
        octets << (pages - 1) * 4096 + i;
    for (int i = 4096 - 400; i < 4096; ++i)
        octets << (pages - 1) * 4096 + i;
    int refusees = 0, videes = 0;
    for (const int o : octets) {
        QByteArray b = entier;
        b[o] = char(b[o] ^ 0xFF);
        ConfigDeTest::Ecrire(fichier, b);
        const TxIssueEnfant e = DansUnEnfantBorne([&] { return Relever(r.Gestion, r.Travail); }, 512, 30);
        SCOPED_TRACE(o);
        ASSERT_TRUE(e.Fini) << e.Texte;
        if (e.Texte.rfind("refusée : ", 0) == 0) {
            ++refusees;
            EXPECT_NE(e.Texte.find("Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise."), std::string::npos)
                << e.Texte;
            if (e.Texte.find("n'a pas son numéro, son nom ou son genre") != std::string::npos)
                ++videes;
            continue;
        }
        ASSERT_EQ(e.Texte.rfind("listées :", 0), 0u) << e.Texte;
        for (const auto& [table, lignes, sujet] : {std::tuple("Client", 300, "Clients"), std::tuple("Vehicule", 40, "Véhicules")}) {
            const bool listee = e.Texte.find(std::string(" ") + table + "=") != std::string::npos;
            if (listee)
                EXPECT_NE(e.Texte.find(std::string(" ") + table + "=" + std::to_string(lignes)), std::string::npos) << e.Texte;
            else
                EXPECT_NE(e.Texte.find(std::string("\n  ") + sujet + " : pas de table " + table + " dans GestMra.mdb"), std::string::npos)
                    << e.Texte;
        }
    }
    EXPECT_GT(refusees, 0);
    EXPECT_GT(videes, 0) << "a null mask flipped empties a row";
}

// A table the file gives fewer rows of than its definition counts: the run
// stops and keeps nothing, and the table report says the table was read
// short, not that it has no place in the dossier.
TEST(TablesCherchees, UneTableLueTropCourteLeDitDansLaListeDesTables)
{
    Reprise r;
    r.PreparerParametres();
    r.CompleterBases();
    TxTableMemoire* client = r.Bases[QStringLiteral("GestMra.mdb")].Table(QStringLiteral("Client"));
    ASSERT_NE(client, nullptr);
    client->Compte = 3; // two rows given back
    TxRapport rapport;
    QString fichier;
    EXPECT_FALSE(xReprendre(r.Options(), rapport, fichier, r.Deroulement));
    const QStringList& l = rapport.Resume();
    const QString tout = l.join(u'\n');
    EXPECT_TRUE(l.contains(QStringLiteral("  BLOQUANT  La table Client de GestMra.mdb a 3 lignes, la lecture en a parcouru 2 : lecture incomplète. "
                                          "Recopiez GestMra.mdb depuis le poste de l'ancien logiciel, puis relancez la reprise.")))
        << tout.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("  GestMra.mdb    Client                        non reprise : lecture incomplète, 2 lignes lues sur 3")))
        << tout.toStdString();
    EXPECT_FALSE(tout.contains(QStringLiteral("Client                        non reprise : pas de place"))) << tout.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade.")));
}

} // namespace
