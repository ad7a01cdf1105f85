// Sample scenarios: documents made, transformed, followed up and paid
// through the document and payment units, on a fixed day.
#include "data/documents/ChargementPiece.h"
#include "maintenance/ScenariosExemple.h"
#include "tests/maintenance/JeuDeTest.h"

#include <QJsonDocument>

using namespace zov;
using namespace zov::test;

namespace {

// Only the inner members of a JSON object, with no outer braces and a comma after the last one, so
// it does not parse until Jeu wraps it. The scenarios below rely on the codes C1, CB, FILTRE and
// MO declared here.
const QByteArray Base = R"(
    "unites": [{"code": "U", "libelle": "Unité"}],
    "types_tarif": [{"code": "PUBLIC", "libelle": "Public"}],
    "modes_reglement": [{"code": "CB", "libelle": "Carte bancaire"}],
    "etats_suivi": [{"code": "ACCEPTE", "libelle": "Accepté"}],
    "clients": [{"code": "C1", "nom": "Jean Essai", "mode_reglement": "CB"}],
    "articles": [{"code": "FILTRE", "libelle": "Filtre à huile", "unite": "U", "prix": 12, "tva": "N20"},
                 {"code": "MO", "libelle": "Main-d'œuvre", "unite": "U", "prix": 60, "tva": "N20"}],
)";

// Takes the scenario objects without their array brackets, which are added here. Several scenarios
// need commas between them.
QByteArray Jeu(const QByteArray& scenarios)
{
    return "{" + Base + R"("scenarios": [)" + scenarios + "]}";
}

// Malformed JSON raises nothing: fromJson gives a null document and object() an empty object, so a
// typing slip in a case would be read like {}.
QJsonObject Etape(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(ScenariosExemple, DatesEtTypes)
{
    TxJeuExemple::DefinirAujourdhui(DateHeure::Depuis(QDate(2026, 3, 2)));
    struct Cas {
        const char* Etape;
        int Jour;
    };
    // Today is 2 March. Three days back would be 27 February, but the date is held to the 1st of
    // the current month; five days ahead would be the 7th, but it is held to today. A given day
    // gets the same bounds: 28 becomes 2 and 0 becomes 1. With no date, the step falls today.
    for (const Cas& c : {Cas{R"({"il_y_a": 3})", 1}, Cas{R"({"il_y_a": -5})", 2}, Cas{R"({})", 2}, Cas{R"({"jour": 28})", 2},
                         Cas{R"({"jour": 0})", 1}})
        EXPECT_EQ(TxScenariosExemple::DateDuScenario(Etape(c.Etape)), DateHeure::Depuis(QDate(2026, 3, c.Jour))) << c.Etape;
    // The fixed day is static state, so it is put back to a default value before other tests run.
    TxJeuExemple::DefinirAujourdhui(DateHeure());

    // Case and surrounding spaces do not matter in the name of a type.
    EXPECT_EQ(TxScenariosExemple::TypeDePiece(QStringLiteral(" Devis ")), u"DEVCLI");
    EXPECT_EQ(TxScenariosExemple::TypeDePiece(QStringLiteral("ordre_reparation")), u"ORCLI");
    try {
        TxScenariosExemple::TypeDePiece(QStringLiteral("devis_client"));
        // Reached only when nothing was thrown; without it, a missing refusal would pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), u"Le jeu d'exemple demande un document « devis_client », que le moteur ne connaît pas.");
    }
}

class ScenarioExemple : public JeuDeTest {};

TEST_F(ScenarioExemple, DevisCiteTransformeEnPartieEtFacturePayee)
{
    Aujourdhui(2026, 3, 12);
    // The number after # counts documents of that type in order of creation: devis#1 holds the
    // filters, devis#2 the labour.
    const QStringList lignes = Jouer(Jeu(R"({"titre": "Vidange", "client": "C1", "etapes": [
        {"faire": "devis", "lignes": [{"article": "FILTRE", "quantite": 3}]},
        {"faire": "devis", "lignes": [{"article": "MO", "quantite": 1}]},
        {"faire": "suivi", "de": "devis#1"},
        {"faire": "transformer", "de": "devis#1", "en": "commande", "prises": [{"article": "FILTRE", "quantite": 1}]},
        {"faire": "transformer", "de": "devis#2", "en": "or", "entree_heure": "14h30"},
        {"faire": "transformer", "en": "facture", "valider": true},
        {"faire": "reglement", "mode": "CB"},
        {"faire": "reglement"}
    ]})"));
    EXPECT_TRUE(lignes.contains(QStringLiteral("Scénarios joués : 1"))) << lignes.join(u'\n').toStdString();

    // The first quote gave the order one filter of three: two remain.
    const qint64 devis1 = Compter(QStringLiteral("SELECT MIN(ID_PIECE) FROM PIECES_VENTE WHERE TYPE_PIECE = 'DEVCLI'"));
    const TxPieceVente d = TxPiecesVente::Charger(devis1);
    // Stops the test here if the count differs, since the next check reads Lignes[0].
    ASSERT_EQ(d.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(d.Lignes[0].Reste(), 2);
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'CDECLI' AND ID_PIECE_ORIGINE = ?"), {devis1}), 1);

    const qint64 ordre = Compter(QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE = 'ORCLI'"));
    // The step gives only an hour, 14h30; its day comes from the fixed date.
    EXPECT_EQ(TxPiecesVente::Charger(ordre).Reparation.EntreeLe, DateHeure::Depuis(2026, 3, 12, 14, 30));

    // One payment: the second finds nothing left to pay.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 1);
    // Counts instalments paid too little or too much, so zero means each one is settled exactly.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE REGLE <> MONTANT")), 0);
}

TEST_F(ScenarioExemple, RefusArreteLeJeu)
{
    QStringList lignes;
    EXPECT_EQ(Refus(Jeu(R"({"titre": "Faux", "client": "C1", "etapes": [{"faire": "devis_client"}]})")),
              u"Le jeu d'exemple demande un document « devis_client », que le moteur ne connaît pas.");
    EXPECT_EQ(Refus(Jeu(R"({"titre": "Faux", "client": "C1", "etapes": [{"faire": "transformer", "de": "devis", "en": "facture"}]})"), &lignes),
              u"Le scénario cite le document « devis », qui n'a pas été créé.");
    // The rows saved before the refusal stay.
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM ARTICLES")), 2);
}
