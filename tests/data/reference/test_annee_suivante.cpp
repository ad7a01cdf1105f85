/*
 * Checks how a numbering series moves to the next year, first on pure date and prefix rules, then
 * against an embedded database. A prefix such as FA25 leads to a proposal; the user plans it or
 * sets it aside, and that decision, kept in PARAMETRES, steers what is later proposed, confirmed
 * or reported for a document. The passage itself changes the series, writes a reason in the
 * journal and may leave a notice. The current day is injected through DefinirAujourdhui, static
 * state that must be cleared after use.
 */
#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/reference/Compteurs.h"
#include "tests/support/BaseDeTest.h"

#include <algorithm>

using namespace zov;
using namespace zov::test;

namespace {

DateHeure Le(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

TEST(AnneeSuivante, PrefixesProposes)
{
    // A proposal opens on 1 December of the prefix's year and lasts through the following year,
    // when it is marked overdue: FA25 is refused on 30 November 2025 and overdue in March 2026,
    // when FA24 is already too old. Letters followed by two digits are proposed but marked to be
    // checked, since the digits may not be a year; a bare 99 or 2025 is not. Three or five digits
    // are no year.
    const struct {
        const char* Prefixe;
        DateHeure Date;
        bool Propose;
        const char* Suivant;
        bool AVerifier, Echue;
    } cas[] = {
        {"FA25", Le(2025, 12, 1), true, "FA26", true, false},
        {"FA25", Le(2026, 3, 15), true, "FA26", true, true},
        {"FA24", Le(2026, 3, 15), false, "", false, false},
        {"FA25", Le(2025, 11, 30), false, "", false, false},
        {"FA26", Le(2025, 12, 31), false, "", false, false},
        {"99", Le(2099, 12, 10), true, "00", false, false},
        {"00", Le(2100, 6, 1), false, "", false, false},
        {"99", Le(2100, 6, 1), true, "00", false, true},
        {"2025", Le(2025, 12, 20), true, "2026", false, false},
        {"2025", Le(2026, 1, 10), true, "2026", false, true},
        {"2025", Le(2025, 11, 10), false, "", false, false},
        {"FA124", Le(2124, 12, 1), false, "", false, false},
        {"FA", Le(2025, 12, 1), false, "", false, false},
        {"", Le(2025, 12, 1), false, "", false, false},
        {"A20251", Le(2025, 12, 1), false, "", false, false},
    };
    for (const auto& c : cas) {
        QString suivant;
        // Both flags start at true so that a refused prefix has to reset them to false to pass.
        bool aVerifier = true, echue = true;
        EXPECT_EQ(TxCompteurs::PrefixeAnneeSuivante(QString::fromLatin1(c.Prefixe), c.Date, suivant, aVerifier, echue),
                  c.Propose)
            << c.Prefixe;
        EXPECT_EQ(suivant, QString::fromLatin1(c.Suivant)) << c.Prefixe;
        EXPECT_EQ(aVerifier, c.AVerifier) << c.Prefixe;
        EXPECT_EQ(echue, c.Echue) << c.Prefixe;
    }
    QString radical;
    int32_t annee = 0, chiffres = 0;
    // The year comes back as written, 24 and not 2024, with its number of digits; the century is
    // settled elsewhere, from a date. A bare year leaves an empty radical.
    ASSERT_TRUE(TxCompteurs::AnneeDuPrefixe(QStringLiteral("FA24"), radical, annee, chiffres));
    EXPECT_EQ(radical, QStringLiteral("FA"));
    EXPECT_EQ(annee, 24);
    EXPECT_EQ(chiffres, 2);
    ASSERT_TRUE(TxCompteurs::AnneeDuPrefixe(QStringLiteral("2025"), radical, annee, chiffres));
    EXPECT_EQ(radical, QString());
    EXPECT_EQ(chiffres, 4);
}

// 5J counts working days after the given day: from Friday 19 December 2025 these are the 22nd,
// 23rd, 24th, 26th and 29th. A choice that is already past, or that falls on the same date as an
// earlier one, is left out.
TEST(AnneeSuivante, ChoixDeRappel)
{
    // Flattening the list to one string checks codes, dates, order and the absence of other
    // choices in a single comparison.
    auto dates = [](const QVector<TxChoixRappel>& v) {
        QStringList r;
        for (const auto& c : v)
            r << c.Code + u'=' + c.Date.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
        return r.join(u' ');
    };
    // A Friday: Christmas skipped, mid-December already past.
    EXPECT_EQ(dates(TxCompteurs::ChoixRappel(Le(2025, 12, 19))),
              QStringLiteral("5J=29/12/2025 FINDEC=30/12/2025 JANV=02/01/2026 MIJANV=15/01/2026"));
    // The season is that of the previous December until July.
    EXPECT_EQ(dates(TxCompteurs::ChoixRappel(Le(2026, 1, 2))), QStringLiteral("5J=09/01/2026 MIJANV=15/01/2026"));
    // The 5th working day falls on mid-January: one choice for one date.
    EXPECT_EQ(dates(TxCompteurs::ChoixRappel(Le(2026, 1, 8))), QStringLiteral("5J=15/01/2026"));
    // Mid-December 2024 is a Sunday, moved to Monday; 30 December 2028 a Saturday, moved back to Friday.
    EXPECT_EQ(TxCompteurs::ChoixRappel(Le(2024, 9, 1))[1].Date, Le(2024, 12, 16));
    // In September mid-December is still ahead, so it takes index 1 and the end of December moves
    // to index 2.
    EXPECT_EQ(TxCompteurs::ChoixRappel(Le(2028, 9, 1))[2].Date, Le(2028, 12, 29));
    // Today is a seam, never the machine's clock here.
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 19));
    EXPECT_EQ(dates(TxCompteurs::ChoixRappel()), dates(TxCompteurs::ChoixRappel(Le(2025, 12, 19))));
    EXPECT_EQ(TxCompteurs::ChoixRappel()[0].Libelle, QStringLiteral("Dans 5 jours ouvrés"));
    // This test has no fixture to clear the injected day, and the value would otherwise carry over
    // to later tests of the same process.
    TxCompteurs::DefinirAujourdhui({});
}

// The session belongs to a real user row, because planned decisions store the user's id and are
// read back with the user's name.
class AnneeCompteurs : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('JDUPONT', 'Jeanne Dupont') RETURNING ID_UTILISATEUR"));
            q->Executer();
            FUtilisateur = q->Champ(0).Entier();
        });
        // Set once the insert is committed; from here on, decisions are signed by Jeanne Dupont.
        PoserContexteSession(FUtilisateur, QStringLiteral("POSTE-1"));
    }
    void TearDown() override
    {
        TxCompteurs::DefinirAujourdhui({});
        TestBaseEmbarquee::TearDown();
    }
    static void Serie(const QString& code, const QString& prefixe)
    {
        TxCompteurs::ChangerSerie(code, prefixe, QStringLiteral("mise en place"));
    }
    // Returns a pointer into the given list, valid only while that list lives unchanged, or null
    // when the counter is not in it, which is how a test shows that nothing is proposed.
    static const TxAnneeSuivante* Ligne(const QVector<TxAnneeSuivante>& v, const char* code)
    {
        auto it = std::find_if(v.cbegin(), v.cend(), [&](const TxAnneeSuivante& a) { return a.Code == QLatin1String(code); });
        return it == v.cend() ? nullptr : &*it;
    }
    // Writes through a second connection that commits by itself, so the value reaches the database
    // without this session's code knowing of it.
    void StockerAilleurs(const QString& cle, const QString& valeur)
    {
        auto autre = AutrePoste();
        autre->DansTransaction([&] {
            autre->Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"),
                            {cle, valeur});
        });
    }
    int32_t FUtilisateur = 0;
};

TEST_F(AnneeCompteurs, PropositionsEtDecisions)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    Serie(QStringLiteral("DEVCLI"), QStringLiteral("2025"));
    Serie(QStringLiteral("AVOCLI"), QStringLiteral("AV23"));
    Connexion().DansTransaction([] {
        // The FA26 series exists before the passage and stands at 40, so the proposal must carry
        // on at 41 instead of starting again at 1.
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_NUM_CALER('FACCLI', 'FA26', 40, NULL, 'reprise')"));
    });

    auto decembre = TxCompteurs::AnneeSuivante(Le(2025, 12, 5));
    // AV23 is two years behind and is not proposed, which leaves FACCLI and DEVCLI.
    ASSERT_EQ(decembre.size(), 2);
    const TxAnneeSuivante* f = Ligne(decembre, "FACCLI");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->PrefixePropose, QStringLiteral("FA26"));
    EXPECT_TRUE(f->AVerifier);
    EXPECT_FALSE(f->Echue);
    EXPECT_TRUE(f->SerieExistante);
    EXPECT_EQ(f->ValeurProposee, 40);
    EXPECT_EQ(f->ProchainPropose, QStringLiteral("FA26-000041"));
    EXPECT_EQ(Ligne(decembre, "DEVCLI")->ProchainPropose, QStringLiteral("2026-000001"));
    EXPECT_FALSE(Ligne(decembre, "DEVCLI")->SerieExistante);
    EXPECT_FALSE(Ligne(decembre, "AVOCLI"));

    // Planned by the session user today; set aside for its current prefix.
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 5));
    TxCompteurs::MarquerAnneePrevue(QStringLiteral("DEVCLI"));
    // The spaces are expected to be ignored: FACCLI could not vanish from the proposals below if
    // the stored prefix did not match FA25.
    TxCompteurs::EcarterAnnee(QStringLiteral("FACCLI"), QStringLiteral(" FA25 "));
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 9));
    TxCompteurs::MarquerAnneePrevue(QStringLiteral("DEVCLI")); // already planned: kept as it was
    const TxDecisionAnnee d = TxCompteurs::LireAnneePrevue(QStringLiteral("DEVCLI"), QStringLiteral("2025"));
    EXPECT_TRUE(d.Prevu);
    EXPECT_EQ(d.PrevuPar, QStringLiteral("Jeanne Dupont"));
    // The second planning on the 9th must not replace the date of the first.
    EXPECT_EQ(d.PrevuLe, Le(2025, 12, 5));
    EXPECT_TRUE(TxCompteurs::AnneeSuivanteAProposer(Le(2025, 12, 5)).isEmpty());
    // A planned passage waits for the new year: nothing to confirm in December 2025, but DEVCLI is
    // due in March 2026. FACCLI, set aside, does not appear.
    EXPECT_TRUE(TxCompteurs::AnneeSuivanteAConfirmer(Le(2025, 12, 5)).isEmpty());
    const auto mars = TxCompteurs::AnneeSuivanteAConfirmer(Le(2026, 3, 1));
    ASSERT_EQ(mars.size(), 1);
    EXPECT_EQ(mars[0].Code, QStringLiteral("DEVCLI"));

    // The set-aside decision lapses once the prefix has changed.
    const auto res = TxCompteurs::AppliquerAnneeSuivante({*f});
    ASSERT_EQ(res.size(), 1);
    EXPECT_TRUE(res[0].Reussi) << res[0].Message.toStdString();
    EXPECT_EQ(res[0].ProchainApres, QStringLiteral("FA26-000041"));
    // FACCLI is now on FA26 while its refusal was for FA25, so it is proposed again. DEVCLI is
    // still on 2025 but remains planned, so it is not.
    const auto suivante = TxCompteurs::AnneeSuivanteAProposer(Le(2026, 12, 1));
    ASSERT_EQ(suivante.size(), 1);
    EXPECT_EQ(suivante[0].Code, QStringLiteral("FACCLI"));
    EXPECT_EQ(suivante[0].PrefixePropose, QStringLiteral("FA27"));
}

TEST_F(AnneeCompteurs, DecisionsLuesSansCache)
{
    const QString cle = QStringLiteral("COMPTEURS.ANNEE.C.FACCLI");
    // A stored decision is OUI;user id;yyyymmdd or NON;prefix, read without regard to case, with
    // %1 replaced by the session user's id. A plan stands even when its user or date cannot be
    // read, as with month 13, and those fields stay empty. A refusal counts only for the prefix it
    // names, so a bare NON decides nothing.
    const struct {
        const char* Valeur;
        const char* Prefixe;
        bool Prevu, Ecarte;
        bool AvecNom;
        DateHeure Le_;
    } cas[] = {
        {"OUI;%1;20251215", "FA25", true, false, true, Le(2025, 12, 15)},
        {"oui;abc;2025", "FA25", true, false, false, {}},
        {"OUI", "FA25", true, false, false, {}},
        {"OUI;%1;20251315", "FA25", true, false, true, {}},
        {"NON;fa25", "FA25", false, true, false, {}},
        {"NON;FA25", "FA26", false, false, false, {}},
        {"NON", "FA25", false, false, false, {}},
        {"peut-être", "FA25", false, false, false, {}},
    };
    for (const auto& c : cas) {
        // Written by another workstation: seen at once.
        StockerAilleurs(cle, QString::fromUtf8(c.Valeur).replace(QStringLiteral("%1"), QString::number(FUtilisateur)));
        // The same session reads the same key on every turn, so a cached value would return the
        // previous case's decision.
        const TxDecisionAnnee d = TxCompteurs::LireAnneePrevue(QStringLiteral("FACCLI"), QString::fromLatin1(c.Prefixe));
        EXPECT_EQ(d.Prevu, c.Prevu) << c.Valeur;
        EXPECT_EQ(d.Ecarte, c.Ecarte) << c.Valeur;
        EXPECT_EQ(d.PrevuPar, c.AvecNom ? QStringLiteral("Jeanne Dupont") : QString()) << c.Valeur;
        EXPECT_EQ(d.PrevuLe, c.Le_) << c.Valeur;
    }

    TxCompteurs::FixerRappel(Le(2025, 12, 20));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'COMPTEURS.ANNEE.RAPPEL'"),
                                         {}, QString()),
              QStringLiteral("20251220"));
    EXPECT_EQ(TxCompteurs::DateRappel(), Le(2025, 12, 20));
    StockerAilleurs(QStringLiteral("COMPTEURS.ANNEE.RAPPEL"), QStringLiteral("2025-12"));
    // A reminder that is not a full yyyymmdd date reads as no date instead of raising an error.
    EXPECT_EQ(TxCompteurs::DateRappel(), DateHeure());
    TxCompteurs::FixerRappel(Le(2026, 1, 2));
    // An empty date deletes the row instead of storing a blank. A reminder is set just before so
    // that there is one to remove, and the default of -1 cannot pass for a count of 0.
    TxCompteurs::FixerRappel({});
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'COMPTEURS.ANNEE.RAPPEL'"),
                                         {}, -1),
              0);
}

TEST_F(AnneeCompteurs, SituationDUnDocument)
{
    const DateHeure le2janvier = Le(2026, 1, 2);
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    EXPECT_EQ(TxCompteurs::SituationAnnee(QStringLiteral("FACCLI"), le2janvier).Ecart, eaAucun); // not planned

    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 15));
    TxCompteurs::MarquerAnneePrevue(QStringLiteral("FACCLI"));
    // The code is given in mixed case on purpose: the counter must be found all the same.
    TxSituationAnnee s = TxCompteurs::SituationAnnee(QStringLiteral("facCLI"), le2janvier);
    // The document is of 2026 and the counter of 2025, one year behind. No FA26 series exists yet,
    // so the proposed number starts at 000001.
    EXPECT_EQ(s.Ecart, eaCompteurEnRetard);
    EXPECT_EQ(s.AnneeCompteur, 2025);
    EXPECT_EQ(s.AnneePiece, 2026);
    EXPECT_EQ(s.PrefixePropose, QStringLiteral("FA26"));
    EXPECT_EQ(s.ProchainPropose, QStringLiteral("FA26-000001"));
    EXPECT_EQ(s.ProchainActuel, QStringLiteral("FA25-000001"));
    EXPECT_EQ(s.PrevuPar, QStringLiteral("Jeanne Dupont"));

    // A bare year is followed whether planned or not, unless set aside.
    Serie(QStringLiteral("AVOCLI"), QStringLiteral("25"));
    EXPECT_EQ(TxCompteurs::SituationAnnee(QStringLiteral("AVOCLI"), le2janvier).Ecart, eaCompteurEnRetard);
    TxCompteurs::EcarterAnnee(QStringLiteral("AVOCLI"), QStringLiteral("25"));
    EXPECT_EQ(TxCompteurs::SituationAnnee(QStringLiteral("AVOCLI"), le2janvier).Ecart, eaAucun);
    // The refusal was for prefix 25 and no longer applies to 27, and 2027 against a document of
    // 2026 puts the counter ahead.
    Serie(QStringLiteral("AVOCLI"), QStringLiteral("27"));
    EXPECT_EQ(TxCompteurs::SituationAnnee(QStringLiteral("AVOCLI"), le2janvier).Ecart, eaCompteurEnAvance);

    // Two digits are read in the document's century, within 50 years.
    Serie(QStringLiteral("DEVCLI"), QStringLiteral("99"));
    s = TxCompteurs::SituationAnnee(QStringLiteral("DEVCLI"), Le(2001, 3, 1));
    // For a document of 2001, 99 could be 1999 or 2099, and the nearer one wins. A counter two
    // years behind is not reported as late.
    EXPECT_EQ(s.AnneeCompteur, 1999);
    EXPECT_EQ(s.Ecart, eaAucun);
    Serie(QStringLiteral("DEVCLI"), QStringLiteral("00"));
    s = TxCompteurs::SituationAnnee(QStringLiteral("DEVCLI"), Le(2099, 3, 1));
    // From 2099 the nearest year ending in 00 is 2100, one year ahead, not 2000.
    EXPECT_EQ(s.AnneeCompteur, 2100);
    EXPECT_EQ(s.Ecart, eaCompteurEnAvance);

    EXPECT_EQ(TxCompteurs::SituationAnnee(QStringLiteral("FACCLI"), DateHeure()).Ecart, eaAucun);
    // Neither a document without a date nor an unknown counter raises an error: both simply report
    // no gap.
    EXPECT_EQ(TxCompteurs::SituationAnnee(QStringLiteral("INCONNU"), le2janvier).Ecart, eaAucun);
}

TEST_F(AnneeCompteurs, PassageConfirmeEtAvis)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    Serie(QStringLiteral("AVOCLI"), QStringLiteral("2025"));
    TxCompteurs::DefinirAujourdhui(Le(2025, 12, 15));
    TxCompteurs::MarquerAnneePrevue(QStringLiteral("FACCLI"));
    TxCompteurs::DefinirAujourdhui(Le(2026, 1, 2));
    TxAvisAnnee avis;
    EXPECT_FALSE(TxCompteurs::LireAvisAnnee(avis));

    // Unconfirmed passage: a plain reason, no notice.
    const TxSituationAnnee a = TxCompteurs::SituationAnnee(QStringLiteral("AVOCLI"), Le(2026, 1, 2));
    // AVOCLI was never planned, but its bare year is followed anyway, so there is a passage to
    // make.
    EXPECT_EQ(TxCompteurs::PasserAnnee(a, false), QStringLiteral("2026-000001"));
    // Index 0 is the latest entry, the passage itself and not the setting up of the series before
    // it.
    EXPECT_EQ(TxCompteurs::Journal(QStringLiteral("AVOCLI"))[0].Motif, QStringLiteral("Année suivante"));
    EXPECT_FALSE(TxCompteurs::LireAvisAnnee(avis));

    const TxSituationAnnee f = TxCompteurs::SituationAnnee(QStringLiteral("FACCLI"), Le(2026, 1, 2));
    ASSERT_EQ(f.Ecart, eaCompteurEnRetard);
    // With true the passage is confirmed: the reason names who planned it and when, and a notice
    // is left for the users.
    EXPECT_EQ(TxCompteurs::PasserAnnee(f, true), QStringLiteral("FA26-000001"));
    EXPECT_EQ(TxCompteurs::Journal(QStringLiteral("FACCLI"))[0].Motif,
              QStringLiteral("Année suivante, prévue par Jeanne Dupont le 15/12/2025"));
    ASSERT_TRUE(TxCompteurs::LireAvisAnnee(avis));
    EXPECT_EQ(avis.Utilisateur, QStringLiteral("Jeanne Dupont"));
    // The notice carries the injected day, not the machine's date.
    EXPECT_EQ(avis.Date, Le(2026, 1, 2));
    // The journal is dated by the server's clock: bring its rows to the
    // notice's day. Only the planned passages confirmed that day are listed.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE COMPTEURS_JOURNAL SET HORODATAGE = TIMESTAMP '2026-01-02 10:00:00'"));
    });
    ASSERT_TRUE(TxCompteurs::LireAvisAnnee(avis));
    // AVOCLI passed on the same day, but unconfirmed, so only FACCLI is listed.
    EXPECT_EQ(avis.Lignes, QStringLiteral("  Facture : FA25 → FA26"));
    TxCompteurs::EffacerAvisAnnee();
    EXPECT_FALSE(TxCompteurs::LireAvisAnnee(avis));

    // The series moved since the question was asked.
    TxSituationAnnee perime = f;
    // The situation still describes FA25 although the passage above moved the counter to FA26;
    // PasserAnnee must compare it with the stored series before writing.
    perime.PrefixeActuel = QStringLiteral("FA25");
    try {
        TxCompteurs::PasserAnnee(perime, false);
        // Reaching this line means the outdated situation was accepted, so the test fails here
        // rather than passing for want of an exception.
        ADD_FAILURE() << "passage sur une série changée";
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Un autre poste a changé de série depuis l'ouverture de la fiche - c'est "
                                              "maintenant la série FA26 : rien n'est écrit."));
    }
}

TEST_F(AnneeCompteurs, PassageDePlusieursCompteurs)
{
    Serie(QStringLiteral("FACCLI"), QStringLiteral("FA25"));
    Serie(QStringLiteral("AVOCLI"), QStringLiteral("AV25"));
    Serie(QStringLiteral("DEVCLI"), QStringLiteral("DE25"));
    const auto lignes = TxCompteurs::AnneeSuivante(Le(2025, 12, 20));
    ASSERT_EQ(lignes.size(), 3);
    // The second one changed elsewhere since the proposal.
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        // The code comes from the proposal itself, so the test changes the second line whichever
        // counter it is.
        autre->ScalaireEntier(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SERIE(?, 'XX', NULL, 'ailleurs')"), {lignes[1].Code}, 0);
    });
    const auto res = TxCompteurs::AppliquerAnneeSuivante(lignes);
    // Each counter succeeds or fails by itself: the refused second line neither stops the third
    // nor undoes the first, and there is still one result per line.
    ASSERT_EQ(res.size(), 3);
    EXPECT_TRUE(res[0].Reussi);
    EXPECT_FALSE(res[1].Reussi);
    EXPECT_EQ(res[1].Message, QStringLiteral("Sa série a changé depuis la proposition - c'est maintenant la série XX : rien n'est fait."));
    EXPECT_TRUE(res[2].Reussi);
    for (int i : {0, 2}) {
        // The prefix is read again from the counter, so a result that merely claims success would
        // not pass.
        EXPECT_EQ(TxCompteurs::Lire(res[i].Code).Prefixe, res[i].PrefixeApres);
        EXPECT_EQ(res[i].ProchainApres, res[i].PrefixeApres + QStringLiteral("-000001"));
    }
    // The series chosen by the other workstation is left as it was.
    EXPECT_EQ(TxCompteurs::Lire(res[1].Code).Prefixe, QStringLiteral("XX"));
}

} // namespace
