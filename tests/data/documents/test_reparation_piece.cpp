/*
 * Checks the repair part of a repair order against the database: what a save writes to
 * PIECES_VENTE_OR, what a load gives back, and how stored codes become labels in C++ and in SQL.
 * The fixture inserts a bare ORCLI row, saves go through one transaction each, and the stored
 * columns are read back with SQL so that a save is judged apart from the load. The label test
 * needs no database, but switches the program's language for a moment.
 */
#include "core/Langue.h"
#include "data/documents/ReparationPiece.h"
#include "tests/data/documents/PiecesDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class ReparationPiece : public DossierPieces {
protected:
    // Inserts the PIECES_VENTE row alone, so a first save has no PIECES_VENTE_OR row to start
    // from.
    TxPieceVente Ordre()
    {
        TxPieceVente p;
        p.Vider();
        p.TypePiece = QStringLiteral("ORCLI");
        p.Id = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE) VALUES ('ORCLI') RETURNING ID_PIECE"));
        return p;
    }
    static void Enregistrer(TxPieceVente& p)
    {
        Connexion().DansTransaction([&] { P::EnregistrerReparation(p.Id, p); });
    }
};

} // namespace

TEST_F(ReparationPiece, EnregistreeSansRienPuisAvecAccord)
{
    TxPieceVente p = Ordre();
    Enregistrer(p);
    // In SQL a null operand makes the whole concatenation null, hence the COALESCE around each
    // column that may be empty.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT_ATELIER || '/' || COALESCE(ENTREE_LE, 'nul') || '/' || "
                                    "COALESCE(HEURE_RESTITUTION, 'nul') || '/' || ACCORD || '/' || COALESCE(ACCORD_LE, 'nul') "
                                    "|| '/' || COALESCE(ACCORD_MODE, 'nul') FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"),
                     {p.Id}),
              QStringLiteral("NON_DEBUTE/nul/nul/FALSE/nul/nul"));

    const DateHeure avant = DateHeure::Maintenant();
    p.Reparation.Accord = true;
    // A mode outside the known codes is stored as SIGNE once agreement is given.
    p.Reparation.AccordMode = QStringLiteral("inconnu");
    p.Reparation.HeureRestitution = DateHeure(0); // midnight is a time
    p.Reparation.EtatAtelier = QStringLiteral("EN_COURS");
    Enregistrer(p);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ACCORD_MODE || '/' || HEURE_RESTITUTION FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"),
                     {p.Id}),
              QStringLiteral("SIGNE/00:00:00.0000"));
    // Emptied first, so that the values checked below can only come from the load.
    TxPieceVente relue = p;
    relue.Reparation.Vider();
    P::ChargerReparation(relue);
    EXPECT_EQ(relue.Reparation.EtatAtelier, QStringLiteral("EN_COURS"));
    EXPECT_TRUE(relue.Reparation.Accord);
    // The test never sets AccordLe: the save stamps it. Jours counts in days, so 1.0 / 86400
    // allows one second of rounding.
    EXPECT_GE(relue.Reparation.AccordLe.Jours(), avant.Jours() - 1.0 / 86400);
    EXPECT_TRUE(relue.Reparation.AvecHeureRestitution());
    EXPECT_DOUBLE_EQ(relue.Reparation.HeureRestitution.Jours(), 0);

    // No return time, no agreement: both cleared.
    p.Reparation.HeureRestitution = DateHeure(-1);
    p.Reparation.Accord = false;
    Enregistrer(p);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT COALESCE(HEURE_RESTITUTION, 'nul') || '/' || COALESCE(ACCORD_LE, 'nul') || '/' || "
                                    "COALESCE(ACCORD_MODE, 'nul') FROM PIECES_VENTE_OR WHERE ID_PIECE = ?"),
                     {p.Id}),
              QStringLiteral("nul/nul/nul"));
}

TEST_F(ReparationPiece, EtatInconnuReluNonDebute)
{
    TxPieceVente p = Ordre();
    // Written directly, since this state has to reach the table without passing through the save.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_OR (ID_PIECE, ETAT_ATELIER, HEURE_RESTITUTION) VALUES (?, 'FINI', '14:30')"),
           {p.Id});
    P::ChargerReparation(p);
    EXPECT_EQ(p.Reparation.EtatAtelier, QStringLiteral("NON_DEBUTE"));
    // 14:30 is 14.5 hours, about 0.604 of a day.
    EXPECT_NEAR(p.Reparation.HeureRestitution.Jours(), 14.5 / 24, 1e-9);
    // Another kind is never read.
    p.TypePiece = QStringLiteral("DEVCLI");
    // The record still holds 14:30 from the load above, so the load must empty the repair part
    // even for a kind it does not read.
    P::ChargerReparation(p);
    EXPECT_FALSE(p.Reparation.AvecHeureRestitution());
}

TEST(LibellesAtelier, LibellesEtExpressionsSql)
{
    EXPECT_EQ(P::LibelleEtatAtelier(QStringLiteral("TERMINE")), QStringLiteral("Terminé"));
    EXPECT_TRUE(P::LibelleEtatAtelier(QString()).isEmpty());
    EXPECT_EQ(P::LibelleModeAccord(QStringLiteral("ORAL")), QStringLiteral("De vive voix"));
    EXPECT_EQ(P::SqlLibelleEtatAtelier(QStringLiteral("O.ETAT_ATELIER")),
              QStringLiteral("CASE O.ETAT_ATELIER WHEN 'NON_DEBUTE' THEN 'Non débuté' WHEN 'EN_COURS' THEN 'En cours' "
                             "WHEN 'EN_ATTENTE' THEN 'En attente' WHEN 'TERMINE' THEN 'Terminé' END"));

    QTemporaryDir racine;
    QDir(racine.path()).mkpath(QStringLiteral("lang"));
    QFile f(racine.filePath(QStringLiteral("lang/en.json")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One key carries the atelier context before the bar, the other is the bare French text. The
    // apostrophe must come out doubled, or it would end the SQL literal early.
    f.write(R"({"_langue": "English", "atelier|En cours": "Workin' on it", "Par courriel": "By e-mail"})");
    f.close();
    TxLangue::DefinirDossier(racine.filePath(QStringLiteral("lang")));
    TxLangue::Charger(QStringLiteral("en"));
    const QString sql = P::SqlLibelleEtatAtelier(QStringLiteral("ETAT"));
    const QString modes = P::SqlLibelleModeAccord(QStringLiteral("MODE"));
    // Both expressions are built while English is loaded; French and the default folder come back
    // before the checks, as the language is shared by the whole process.
    TxLangue::Charger(QStringLiteral("fr"));
    TxLangue::DefinirDossier(QString());
    EXPECT_TRUE(sql.contains(QStringLiteral("WHEN 'EN_COURS' THEN 'Workin'' on it'"))) << qPrintable(sql);
    EXPECT_TRUE(modes.contains(QStringLiteral("WHEN 'COURRIEL' THEN 'By e-mail'"))) << qPrintable(modes);
}
