/*
 * Exercises the numbers of the police book: how typed text is normalised, how a number is drawn or
 * refused, and what the book view lists. Saves go through TxParcVO::Enregistrer, which normalises,
 * checks for duplicates and draws from the counter; raw SQL beside it builds states that skip
 * those steps. Two tests add a second connection, so the duplicate check is tried against a
 * committed and against a pending change. Refusals are compared by their exact text or its start,
 * then table counts confirm that a refused save left no vehicle behind.
 */
#include "data/vehicles/VO.h"
#include "tests/data/vehicles/ParcDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The counter set here writes numbers as LP-00042: the prefix, a hyphen, then the value padded to
// five digits. Expected texts rely on that form; a test that needs another form or another
// starting value calls CompteurPolice again.
class LivrePolice : public TestVehicules {
protected:
    void SetUp() override
    {
        TestVehicules::SetUp();
        CompteurPolice(QStringLiteral("LP"), 5, 0);
    }
};

// A stock record numbered as given, straight in the table.
int32_t Numerote(const QString& immatriculation, const QString& numero, const char* statut = "VENTE")
{
    // EnParc may already draw a number from the counter for the new record; the update below
    // replaces it.
    const int32_t id = EnParc(immatriculation);
    // This update passes by TxParcVO, so the number is stored exactly as written and not compared
    // with the others; just the table's own constraints apply. An empty number is bound as NULL,
    // which several rows can hold at once despite the unique key, whereas a repeated text would be
    // refused.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = ?, STATUT = ? WHERE ID_VOVN = ?"),
           {numero.isEmpty() ? QVariant() : QVariant(numero), QString::fromLatin1(statut), id});
    return id;
}

TEST_F(LivrePolice, NumeroSaisiNettoye)
{
    // Text in the counter's form is rebuilt with its padding: lp-42 and 42 both give LP-00042.
    // Text in another form is put in capitals and loses its blanks, so " lp 0042 ", which has no
    // hyphen, gives LP0042. Zero and empty text stay as they are, and LP-1234567 is longer than
    // five digits but is not cut.
    struct Cas {
        const char* saisie;
        const char* attendu;
    } cas[] = {{"lp-42", "LP-00042"}, {"42", "LP-00042"}, {" lp 0042 ", "LP0042"}, {"AB12", "AB12"},
               {"0", "0"},            {"", ""},           {"LP-1234567", "LP-1234567"}, {"mb-7", "MB-7"}};
    for (const Cas& c : cas)
        EXPECT_EQ(TxParcVO::NormaliserNumeroPolice(QString::fromLatin1(c.saisie)), QString::fromLatin1(c.attendu)) << c.saisie;
    // Without a counter, the typed text only cleaned.
    Ecrire(QStringLiteral("DELETE FROM COMPTEURS_SERIES WHERE CODE = 'LIVPOL'"));
    Ecrire(QStringLiteral("DELETE FROM COMPTEURS_JOURNAL WHERE CODE = 'LIVPOL'"));
    Ecrire(QStringLiteral("DELETE FROM COMPTEURS WHERE CODE = 'LIVPOL'"));
    EXPECT_EQ(TxParcVO::NormaliserNumeroPolice(QStringLiteral("lp 42")), QStringLiteral("LP42"));
    // The answer is the registration of the record that holds the number, or an empty string when
    // none does. A missing counter must not make this lookup fail, unlike the save below, which
    // has to draw a number.
    EXPECT_EQ(TxParcVO::PoliceDejaDonnee(QStringLiteral("LP-42"), 0), QString());
    TxVehicule v = Vehicule(QStringLiteral("AB-123-CD"));
    TxVehiculeParc r = ParcOccasion(M("1000"), M("2000"));
    EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }), QStringLiteral("Le compteur LIVPOL n'existe pas dans ce dossier."));
    // The vehicle and its stock record are saved as one unit: the refusal over the counter must
    // not leave the vehicle alone in its table.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 0);
}

TEST_F(LivrePolice, UnNumeroNeSeDonneQuUneFois)
{
    Numerote(QStringLiteral("AA-111-AA"), QStringLiteral("LP-42"));
    const QString message = QStringLiteral(
        "Le n° LP-00042 du livre de police est déjà celui de AA-111-AA : un numéro ne se donne jamais deux fois.");
    // The three spellings normalise to LP-00042 before the comparison, and the message shows that
    // form rather than what was typed.
    for (const char* saisie : {"LP-00042", "42", "lp-042"}) {
        TxVehicule v = Vehicule(QStringLiteral("BB-222-BB"));
        TxVehiculeParc r = ParcOccasion(M("1000"), M("2000"));
        r.NumeroPolice = QString::fromLatin1(saisie);
        EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }), message) << saisie;
    }
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES")), 1);
    // Without prefix: 0042 and 42 are one number, X42 another.
    CompteurPolice(QString(), 5, 0);
    // Stored raw to keep four digits where the counter would pad to five. The match with 42
    // therefore has to be made on the value, not on the text.
    Numerote(QStringLiteral("CC-333-CC"), QStringLiteral("0042"));
    EXPECT_EQ(TxParcVO::PoliceDejaDonnee(QStringLiteral("42"), 0), QStringLiteral("CC-333-CC"));
    // The digits are still 42, but X is not the counter's prefix, which is empty here, so the row
    // no longer counts as number 42.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = 'X42' WHERE NUMERO_POLICE = '0042'"));
    EXPECT_EQ(TxParcVO::PoliceDejaDonnee(QStringLiteral("42"), 0), QString());
    // Whatever the program checked, the database holds one row per number.
    EXPECT_ANY_THROW(Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = 'X42'")));
}

TEST_F(LivrePolice, NumeroPrisParUnAutrePoste)
{
    const int32_t autreId = EnParc(QStringLiteral("AA-111-AA"));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {autreId});
    auto autre = AutrePoste();
    // The transaction commits before the save below starts, so the ordinary duplicate check can
    // see the number and name its holder.
    autre->DansTransaction([&] {
        autre->Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = 'LP-00070' WHERE ID_VOVN = ?"), {autreId});
    });
    TxVehicule v = Vehicule(QStringLiteral("BB-222-BB"));
    TxVehiculeParc r = ParcOccasion(M("1000"), M("2000"));
    r.NumeroPolice = QStringLiteral("70");
    EXPECT_EQ(Refus([&] { TxParcVO::Enregistrer(v, r); }),
              QStringLiteral("Le n° LP-00070 du livre de police est déjà celui de AA-111-AA : un numéro ne se donne "
                             "jamais deux fois."));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 1);
}

TEST_F(LivrePolice, LaCleUniqueArreteLeSecondPoste)
{
    // The other workstation's number is not committed yet when this one
    // checks: the key still refuses the second, with the same message.
    const int32_t autreId = EnParc(QStringLiteral("AA-111-AA"));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL WHERE ID_VOVN = ?"), {autreId});
    auto autre = AutrePoste();
    // Run outside DansTransaction, so the change stays pending while this connection tries to save
    // the same number.
    autre->Executer(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = 'LP-00070' WHERE ID_VOVN = ?"), {autreId});
    TxVehicule v = Vehicule(QStringLiteral("BB-222-BB"));
    TxVehiculeParc r = ParcOccasion(M("1000"), M("2000"));
    r.NumeroPolice = QStringLiteral("70");
    const QString message = Refus([&] { TxParcVO::Enregistrer(v, r); });
    // Just the start is compared: the holder's number is still uncommitted, so the registration at
    // the end of the message is left open.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Le n° LP-00070 du livre de police est déjà celui de "))) << message.toStdString();
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VEHICULES")), 1);
    autre->DansTransaction([] {});
}

TEST_F(LivrePolice, CompteurCaleSurLePlusHautNumero)
{
    // The counter starts at 10 and the save brings 57 by hand. The next automatic number must be
    // 58; 11 would start a run that later collides with 57.
    CompteurPolice(QStringLiteral("LP"), 5, 10);
    TxVehicule v = Vehicule(QStringLiteral("AA-111-AA"));
    TxVehiculeParc r = ParcOccasion(M("1000"), M("2000"));
    r.NumeroPolice = QStringLiteral("LP-00057");
    TxParcVO::Enregistrer(v, r);
    EXPECT_EQ(r.NumeroPolice, QStringLiteral("LP-00057"));
    const int32_t suivant = EnParc(QStringLiteral("BB-222-BB"));
    EXPECT_EQ(TxParcVO::Lire(suivant).NumeroPolice, QStringLiteral("LP-00058"));
    // The jump of the counter leaves a journal row with its reason, found here by the new value
    // 57.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT MOTIF FROM COMPTEURS_JOURNAL WHERE CODE = 'LIVPOL' AND NOUVELLE_VALEUR = 57")),
              QStringLiteral("Livre de police : un numéro plus haut est déjà porté"));
    EXPECT_EQ(PlusHautNumeroPolice(QStringLiteral("LP")), 58);
    // A refused save draws nothing.
    TxVehicule w = Vehicule(QStringLiteral("BB-222-BB"));
    // BB-222-BB is already in stock, so this save is refused. Had it used up LP-00059, CC-333-CC
    // would get LP-00060 and the book would show a gap.
    TxVehiculeParc x = ParcOccasion(M("1000"), M("2000"));
    EXPECT_FALSE(Refus([&] { TxParcVO::Enregistrer(w, x); }).isEmpty());
    EXPECT_EQ(TxParcVO::Lire(EnParc(QStringLiteral("CC-333-CC"))).NumeroPolice, QStringLiteral("LP-00059"));
}

TEST_F(LivrePolice, LeLivreEstCompletEtOrdonne)
{
    // The rows are created out of order on purpose, with the number 100 before 99 and the
    // free-form AB12 before 101.
    const int32_t a = Numerote(QStringLiteral("AA-100-AA"), QStringLiteral("LP-00100"), "SORTI");
    const int32_t b = Numerote(QStringLiteral("AA-099-AA"), QStringLiteral("LP-00099"), "VENDU");
    const int32_t c = Numerote(QStringLiteral("AA-001-AA"), QStringLiteral("AB12"), "DETRUIT");
    // A cancelled record that has a number keeps its place in the book.
    const int32_t d = Numerote(QStringLiteral("AA-002-AA"), QStringLiteral("LP-00101"), "ANNULE");
    // The three records without a number stay out of the book. The destroyed one and the one for
    // sale make up the 2 of the final count; the sold one is not counted.
    Numerote(QStringLiteral("AA-003-AA"), QString(), "DETRUIT");
    Numerote(QStringLiteral("AA-004-AA"), QString(), "VENDU");
    Numerote(QStringLiteral("AA-005-AA"), QString(), "VENTE");
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET ACHETEUR = 'Martin', DATE_SORTIE = '2025-05-06' WHERE ID_VOVN = ?"), {b});
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET VENDEUR_PIECE_NATURE = 'CNI', VENDEUR_PIECE_NUMERO = '12', "
                          "VENDEUR_PIECE_AUTORITE = 'Préfecture' WHERE ID_VOVN = ?"),
           {a});
    QVector<int32_t> ordre;
    auto q = Connexion().Requete(QStringLiteral("SELECT * FROM V_VOVN_LIVRE_POLICE ORDER BY NUMERO_TRI, DATE_ENTREE, ID_VOVN"));
    // Ouvrir already stands on the first row and returns false when there is none, so Suivant is
    // called after the row has been read.
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const int32_t id = q->Champ(QStringLiteral("ID_VOVN")).Entier();
        ordre << id;
        if (id == b) {
            EXPECT_EQ(Rogner(q->Champ(QStringLiteral("SORTIE")).Texte()), QStringLiteral("Vendu"));
            EXPECT_EQ(Rogner(q->Champ(QStringLiteral("ACHETEUR")).Texte()), QStringLiteral("Martin"));
            EXPECT_EQ(q->Champ(QStringLiteral("DATE_SORTIE")).Date(), DateHeure::Depuis(2025, 5, 6));
        }
        if (id == a) {
            // The view joins the three identity columns into one text: nature, number after "n°",
            // then authority.
            EXPECT_EQ(Rogner(q->Champ(QStringLiteral("PIECE_IDENTITE")).Texte()), QStringLiteral("CNI n° 12, Préfecture"));
            EXPECT_EQ(Rogner(q->Champ(QStringLiteral("SORTIE")).Texte()), QStringLiteral("Sorti du parc"));
            EXPECT_TRUE(q->Champ(QStringLiteral("ACHETEUR")).EstNull());
        }
    }
    // Fixes the width of the view: a column added or removed fails here and must be matched by a
    // new count.
    EXPECT_EQ(q->NbChamps(), 26);
    q.reset();
    EXPECT_EQ(ordre, (QVector<int32_t>{b, a, d, c}));
    // The notice counts what is still in stock or destroyed without number.
    EXPECT_EQ(TxParcVO::NbSansNumeroPolice(), 2);
}

} // namespace
