/*
 * Records exchanges with the assistant in the table ASSISTANT_ECHANGES and reads them back as raw
 * columns, costs, period statistics and a monthly question count. The tests start from the same
 * sample exchange, change the fields under test, store it with Enregistrer or EnregistrerPour,
 * then query the row by the id returned. Amounts are computed in SQL by the expression under test,
 * so a rate is checked on stored rows. The replaceable clock is state shared by the whole process,
 * which is why the fixture puts it back after a test.
 */
#include "assistant/JournalAssistant.h"
#include "tests/assistant/DossierAssistant.h"

using namespace zov;
using namespace zov::test;

namespace {

class JournalAssistant : public DossierAssistant {
protected:
    void SetUp() override
    {
        // The base opens the dossier, so it must run before the insert. MATCHING on the id turns
        // the statement into an update when user 1 is already there.
        DossierAssistant::SetUp();
        // The session's user, for the foreign key.
        Connexion().ExecuterIsole(QStringLiteral("UPDATE OR INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) "
                                                 "VALUES (1, 'ADMIN', 'Léa Martin') MATCHING (ID_UTILISATEUR)"));
    }
    void TearDown() override
    {
        // An empty function removes the fixed clock set by the monthly test; otherwise a later
        // test would still count in October 2026. It goes before the base's own cleanup.
        DefinirHorlogeAssistant({});
        DossierAssistant::TearDown();
    }
};

// The model "x" matters to the cost tests: a million input tokens of it are expected to cost 184
// centimes.
TxEchangeAssistant Echange()
{
    TxEchangeAssistant e;
    e.Conversation = QStringLiteral("{c}");
    e.Question = QStringLiteral("Combien de clients ?");
    e.Reponse = QStringLiteral("Trois.");
    e.Questions = 1;
    e.Modele = QStringLiteral("x");
    e.Issue = QStringLiteral("REPONDU");
    return e;
}

} // namespace

TEST_F(JournalAssistant, ColonnesEtLongueurs)
{
    EXPECT_TRUE(TablesAssistantPresentes());
    TxEchangeAssistant e = Echange();
    e.Modele = QString(50, u'm');
    e.Erreur = QString(800, u'e');
    e.JetonsCacheEcrit = 7;
    // User 0 is stored as NULL, as the first column read below shows. The three texts are longer
    // than their columns and are cut instead of making the insertion fail: 70 to 60 for the
    // workstation, 50 to 40 for the model, 800 to 500 for the error.
    const qint64 id = TxAssistantBase::EnregistrerPour(e, 0, QString(70, u'p'));
    ASSERT_GT(id, 0);
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_UTILISATEUR, CHAR_LENGTH(POSTE), CHAR_LENGTH(MODELE), "
                                                "CHAR_LENGTH(ERREUR), JETONS_CACHE_ECRIT, DEMANDE_LE FROM ASSISTANT_ECHANGES "
                                                "WHERE ID_ECHANGE = ?"));
    q->Lier(0, id);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_TRUE(q->Champ(0).EstNull());
    EXPECT_EQ(q->Champ(1).Entier(), 60);
    EXPECT_EQ(q->Champ(2).Entier(), 40);
    EXPECT_EQ(q->Champ(3).Entier(), 500);
    EXPECT_EQ(q->Champ(4).Entier(), 7);
    EXPECT_FALSE(q->Champ(5).EstNull());
    QString question, reponse, recherches;
    EXPECT_TRUE(LireEchange(id, question, reponse, recherches));
    EXPECT_EQ(reponse, QStringLiteral("Trois."));
    // An unknown id returns false and also empties the output texts, so the question read by the
    // call before does not linger.
    EXPECT_FALSE(LireEchange(id + 1000, question, reponse, recherches));
    EXPECT_TRUE(question.isEmpty());
    // The signed-in user is written.
    const qint64 id2 = TxAssistantBase::Enregistrer(Echange());
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM ASSISTANT_ECHANGES WHERE ID_ECHANGE = ?"),
                                         {id2}, 0),
              1);
}

TEST_F(JournalAssistant, SansColonneCacheEcritLInsertionPasse)
{
    // A dossier without this column must still accept exchanges: the value 12 is left out and the
    // insertion returns an id.
    Connexion().ExecuterIsole(QStringLiteral("ALTER TABLE ASSISTANT_ECHANGES DROP JETONS_CACHE_ECRIT"));
    EXPECT_FALSE(ColonneCacheEcritPresente());
    TxEchangeAssistant e = Echange();
    e.JetonsCacheEcrit = 12;
    EXPECT_GT(TxAssistantBase::Enregistrer(e), 0);
}

TEST_F(JournalAssistant, CoutEstimeParModele)
{
    struct {
        const char* Modele;
        double Centimes;
    } cas[] = {{"x", 184.00}, {"claude-OPUS-5", 368.00}, {"claude-haiku", 9.20}};
    for (const auto& c : cas) {
        TxEchangeAssistant e = Echange();
        e.Modele = QString::fromLatin1(c.Modele);
        e.JetonsEntree = 1000000;
        const qint64 id = TxAssistantBase::Enregistrer(e);
        const double cout = Connexion().ScalaireReel(
            QStringLiteral("SELECT %1 FROM ASSISTANT_ECHANGES E WHERE E.ID_ECHANGE = ?").arg(ExpressionCout(QStringLiteral("E"))),
            {id});
        EXPECT_DOUBLE_EQ(cout, c.Centimes) << c.Modele;
    }
    // This row has a model but no token counts. The filter on JETONS_ENTREE isolates it, and it
    // must add 0 to the history's sum.
    Connexion().ExecuterIsole(QStringLiteral("INSERT INTO ASSISTANT_ECHANGES (MODELE) VALUES ('x')"));
    EXPECT_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT SUM(COUT) FROM (%1) WHERE JETONS_ENTREE IS NULL").arg(SqlHistoriqueCouts()),
                                       {}),
              0.0);
}

TEST_F(JournalAssistant, StatistiquesDUnePeriode)
{
    const QDate jour = QDate::currentDate();
    // Both bounds are the same day two years back, where nothing was recorded. The whole text is
    // compared: an empty period gives zeros and the note on rates, with no section per user or
    // workstation.
    const QString vide = StatistiquesAssistant(jour.addYears(-2), jour.addYears(-2));
    const QString date = jour.addYears(-2).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(vide, QStringLiteral("Du %1 au %1 : 0 échanges, 0 décomptés, coût estimé 0,00 €.\r\n"
                                   "Jetons : entrée 0, cache lu 0, cache écrit 0, sortie 0.\r\n\r\n"
                                   "Coût estimé aux tarifs d'Anthropic relevés le 06/10/2026, 1 $ = 0,92 € ; l'écriture du "
                                   "cache n'est comptée que depuis la version du logiciel qui la relève.")
                        .arg(date));
    TxEchangeAssistant e = Echange();
    e.JetonsEntree = 1000000;
    // User 0 comes out as "?" in the section per user. The period from today to today finds the
    // row, so its last day is included.
    TxAssistantBase::EnregistrerPour(e, 0, QStringLiteral("POSTE1"));
    const QString s = StatistiquesAssistant(jour, jour);
    EXPECT_TRUE(s.contains(QStringLiteral(": 1 échanges, 1 décomptés, coût estimé 1,84 €.")));
    // Thousands are separated by no-break spaces; an ordinary space in the expected text would not
    // match.
    EXPECT_TRUE(s.contains(QStringLiteral("entrée 1\u00A0000\u00A0000,")));
    EXPECT_TRUE(s.contains(QStringLiteral("\r\n\r\nPar utilisateur :\r\n- ? : 1 échanges, 1,84 €\r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("\r\n\r\nPar poste :\r\n- POSTE1 : 1 échanges, 1,84 €\r\n")));
}

TEST_F(JournalAssistant, QuestionsDuMoisDepuisLePremierAMinuit)
{
    // One second before the month begins, then its very first second: only the second row may
    // count. The result is 3, the sum of QUESTIONS, where counting rows would give 1.
    Connexion().ExecuterIsole(QStringLiteral("INSERT INTO ASSISTANT_ECHANGES (DEMANDE_LE, QUESTIONS) VALUES ('2026-09-30 23:59:59', 1)"));
    Connexion().ExecuterIsole(QStringLiteral("INSERT INTO ASSISTANT_ECHANGES (DEMANDE_LE, QUESTIONS) VALUES ('2026-10-01 00:00:00', 3)"));
    DefinirHorlogeAssistant([] { return QDateTime(QDate(2026, 10, 5), QTime(9, 0)); });
    EXPECT_EQ(QuestionsDuMois(), 3);
    // Both rows were inserted without question or answer text, so neither counts here.
    EXPECT_EQ(NbEchangesAvecTexte(), 0);
}
