// The payment dialogs' rules on tables: what the "Posé" column takes, the
// proposal of an amount, the summary, the lines that cancel out, the state
// of a payment and its buttons.
#include "screens/23-payments/ReglesReglement.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Amounts come back with no-break spaces (U+00A0 or U+202F) as separators. They are turned into
// plain spaces here so the expected sentences can be typed with ordinary ones. The parameter is a
// copy because replace() works in place.
QString Net(QString t) { return t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '); }

// `montant` is the whole instalment and `regle` what other payments already took from it, so
// Ligne("700", "200") leaves 500 to pay. The instalment id is 1 for all lines, so the tests tell
// lines apart by their index. A credit note is a line with a negative amount.
TxLigneAPoser Ligne(const char* montant, const char* regle = "0", bool litige = false)
{
    TxLigneAPoser l;
    l.IdEcheance = 1;
    l.Montant = M(montant);
    l.RegleAutres = M(regle);
    l.Litige = litige;
    return l;
}

TEST(ReglesReglement, LePoseLuOuRefuse)
{
    struct Cas {
        const char* Montant;
        int Colonne;
        const char* Tape;
        const char* Attendu; // the amount put, or nullptr when refused
        const char* Message;
    };
    // The decimal sign may be a comma or a point, and thousands may be split by a plain or a
    // no-break space. "12,345" is rounded to the cent, 12.35, and an empty text counts as zero,
    // not as an error. In the cpPoser column the text is a tick: "1" on a line of 100 poses the
    // whole 100. cpReste takes no input and refuses without a sentence.
    const Cas cas[] = {
        {"2000", cpAPoser, "1 234,50", "1234.50", ""},
        {"2000", cpAPoser, "1234.50", "1234.50", ""},
        {"2000", cpAPoser, "1\u00A0234,50", "1234.50", ""},
        {"2000", cpAPoser, "12,345", "12.35", ""},
        {"2000", cpAPoser, "", "0", ""},
        {"2000", cpAPoser, "abc", nullptr, "Un montant est attendu."},
        {"100", cpAPoser, "120", nullptr, "Il ne reste que 100,00 à régler sur cette échéance."},
        {"100", cpAPoser, "-10", nullptr, "Le montant posé est du signe de l'échéance : négatif pour un avoir."},
        {"-100", cpAPoser, "10", nullptr, "Le montant posé est du signe de l'échéance : négatif pour un avoir."},
        {"-100", cpAPoser, "-40", "-40", ""},
        {"100", cpPoser, "1", "100", ""},
        {"0", cpPoser, "1", nullptr, "Plus rien à régler sur cette échéance."},
        {"100", cpReste, "5", nullptr, ""},
    };
    for (const Cas& c : cas) {
        TxLigneAPoser l = Ligne(c.Montant);
        // The line starts with 7, an amount none of the cases expects, so a refusal that still
        // wrote something would be seen.
        l.APoser = M("7");
        QString message;
        // No payment is passed here, so the only ceiling is what the line itself has left.
        const bool ok = EcrireLigneAPoser(l, c.Colonne, U(c.Tape), message);
        EXPECT_EQ(ok, c.Attendu != nullptr) << c.Tape;
        EXPECT_EQ(Net(message), U(c.Message)) << c.Tape;
        EXPECT_EQ(l.APoser, c.Attendu ? M(c.Attendu) : M("7")) << c.Tape; // refused: the line unchanged
    }
    // Unticking sets the posed amount back to zero, even when the line was fully posed.
    TxLigneAPoser l = Ligne("100");
    l.APoser = M("100");
    QString message;
    ASSERT_TRUE(EcrireLigneAPoser(l, cpPoser, QStringLiteral("0"), message));
    EXPECT_TRUE(l.APoser.EstNul());
}

// A tick poses what is left to pay, never more than the payment still
// leaves unposed: 300,00 ticked on an invoice of 604,80 poses 300,00; once
// the payment is all posed (0,00 or less left), the line it would pay takes
// nothing, and the tick is refused with its sentence. A credit note on a
// receipt brings money: it poses its whole rest.
TEST(ReglesReglement, UneCochePoseAuPlusCeQueLeReglementApporte)
{
    struct Cas {
        const char* Reste;
        const char* Montant; // nullptr: no amount typed
        const char* Disponible;
        const char* Attendu; // nullptr: refused
    };
    // With no amount typed there is no ceiling, so 604.80 is posed although 0 is available. With
    // 700 the rest of the line is the limit, 604.80. Less than a cent (0.004) counts as nothing
    // left. A refund follows the same rule with the signs turned: -40 available on a rest of -120
    // poses -40. A credit note on a positive payment ignores what is available, even at -50.
    const Cas cas[] = {
        {"604.80", "300", "300", "300"},       {"604.80", nullptr, "0", "604.80"},
        {"604.80", "700", "700", "604.80"},    {"604.80", "604.80", "604.80", "604.80"},
        {"604.80", "300", "0", nullptr},       {"604.80", "300", "-50", nullptr},
        {"200", "300", "0.004", nullptr},      {"-120", "-200", "-40", "-40"},
        {"-120", "-100", "0", nullptr},        {"-120", "300", "30", "-120"},
        {"-120", "300", "0", "-120"},          {"-120", "300", "-50", "-120"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Reste) + " / " + (c.Montant ? c.Montant : "sans montant") + " / " + c.Disponible);
        TxLigneAPoser l = Ligne(c.Reste);
        QString message;
        // A missing amount is passed as a zero Monnaie, which the rule reads as "not typed yet".
        const TxApportReglement apport{c.Montant ? M(c.Montant) : Monnaie(), M(c.Disponible)};
        EXPECT_EQ(EcrireLigneAPoser(l, cpPoser, QStringLiteral("1"), message, &apport), c.Attendu != nullptr);
        EXPECT_EQ(l.APoser, c.Attendu ? M(c.Attendu) : Monnaie()) << "refused: the line unchanged";
        // The refusal sentence quotes the payment's amount, so each refused row of the table must
        // give one: M() is called on it without a null check.
        if (c.Attendu)
            EXPECT_TRUE(message.isEmpty());
        else
            EXPECT_EQ(Net(message), U("Rien de plus à poser : les %1 € du règlement sont déjà posés sur les autres "
                                      "lignes ; décochez-en une, ou tapez le montant reçu.")
                                        .arg(TexteMontantReglement(M(c.Montant))));
    }
}

// Proposer spreads an amount over the lines, writes APoser on them and returns what it could not
// place.
TEST(ReglesReglement, ProposerRemplitDansLOrdre)
{
    struct Cas {
        const char* Montant;
        QVector<const char*> Poses;
        const char* Reste;
    };
    // The three lines have 200, 500 and 300 left. 500 equals the rest of the second line and goes
    // there whole, where filling in order would have given 200 and 300. 600 matches no line, so it
    // fills in order: 200, then 400. 1200 exceeds the total of 1000, so 200 comes back. Zero
    // clears the lines.
    const Cas cas[] = {
        {"500", {"0", "500", "0"}, "0"},
        {"600", {"200", "400", "0"}, "0"},
        {"1200", {"200", "500", "300"}, "200"},
        {"0", {"0", "0", "0"}, "0"},
    };
    for (const Cas& c : cas) {
        QVector<TxLigneAPoser> lignes{Ligne("200"), Ligne("700", "200"), Ligne("300")};
        // An amount left from before must be overwritten: three of the four cases expect 0 on this
        // line.
        lignes[2].APoser = M("5");
        const Monnaie reste = Proposer(lignes, M(c.Montant));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lignes[i].APoser, M(c.Poses[i])) << c.Montant << " ligne " << i;
        EXPECT_EQ(reste, M(c.Reste)) << c.Montant;
    }
    // Disputed lines and, for a positive amount, credit notes passed over;
    // a negative amount only on credit notes.
    QVector<TxLigneAPoser> lignes{Ligne("100", "0", true), Ligne("-50"), Ligne("300")};
    // The disputed line has exactly 100 left, so this also shows that the exact match does not
    // override the dispute.
    EXPECT_EQ(Proposer(lignes, M("100")), M("0"));
    EXPECT_EQ(lignes[0].APoser, M("0"));
    EXPECT_EQ(lignes[1].APoser, M("0"));
    EXPECT_EQ(lignes[2].APoser, M("100"));
    // The credit note takes -50 and -30 comes back. The 100 put on the third line by the previous
    // call is wiped, as a new proposal replaces the old one.
    EXPECT_EQ(Proposer(lignes, M("-80")), M("-30"));
    EXPECT_EQ(lignes[1].APoser, M("-50"));
    EXPECT_EQ(lignes[2].APoser, M("0"));
}

TEST(ReglesReglement, ResumeEtLignesQuiSAnnulent)
{
    QVector<TxLigneAPoser> lignes{Ligne("150"), Ligne("200")};
    // The third argument is true for a payment being entered and false for one that exists
    // already; it decides below whether lines that cancel out are announced as a compensation.
    EXPECT_EQ(Net(ResumePose(lignes, M("80"), true)), U("Rien de posé : les 80,00 € resteront au crédit du client."));
    lignes[0].APoser = M("150");
    lignes[1].APoser = M("200");
    EXPECT_EQ(Net(ResumePose(lignes, M("350"), true)), U("350,00 € posés : tout le règlement."));
    EXPECT_EQ(Net(ResumePose(lignes, M("400"), true)), U("350,00 € posés ; 50,00 € au crédit du client."));
    EXPECT_FALSE(LignesSAnnulent(lignes));
    // More ticked than the payment brings: what the save would refuse, no
    // negative credit.
    for (const char* montant : {"0", "300"})
        EXPECT_EQ(Net(ResumePose(lignes, M(montant), true)),
                  U("350,00 € cochés pour un règlement de %1 € : tapez le montant reçu, ou décochez ce qu'il ne paie pas.")
                      .arg(QString::fromLatin1(montant) == u"0" ? U("0,00") : U("300,00")));
    // The same rules hold with the signs turned: -350 is too much for a payment of -100, while
    // -400 covers it and leaves -50 as credit.
    lignes[0].APoser = M("-150");
    lignes[1].APoser = M("-200");
    EXPECT_TRUE(Net(ResumePose(lignes, M("-100"), true)).startsWith(U("-350,00 € cochés pour un règlement de -100,00 €")));
    EXPECT_EQ(Net(ResumePose(lignes, M("-400"), true)), U("-350,00 € posés ; -50,00 € au crédit du client."));
    lignes[0].APoser = M("150");
    lignes[1].APoser = M("200");

    // 120 and -120 add up to zero, which makes a compensation; the third line, with nothing posed,
    // does not count. With -100 in place of -120 the sum is 20 and the lines no longer cancel out.
    QVector<TxLigneAPoser> compense{Ligne("120"), Ligne("-120"), Ligne("40")};
    compense[0].APoser = M("120");
    compense[1].APoser = M("-120");
    EXPECT_TRUE(LignesSAnnulent(compense));
    EXPECT_EQ(ResumePose(compense, M("0"), true),
              U("Les lignes cochées s'annulent : l'enregistrement posera l'avoir sur la facture, sans argent (une "
                "compensation)."));
    // An existing payment says what it puts.
    EXPECT_EQ(Net(ResumePose(compense, M("0"), false)), U("Rien de posé : les 0,00 € resteront au crédit du client."));
    compense[1].APoser = M("-100");
    EXPECT_FALSE(LignesSAnnulent(compense));

    // The second line now holds what this payment had already put on it, -100 for -100. With true,
    // PosesDesLignes leaves it out and returns the 120 alone. With false it returns both lines.
    // The line of 40 has nothing posed and appears in neither result.
    compense[1].Propre = M("-100");
    const QVector<TxPose> nouvelles = PosesDesLignes(compense, true);
    ASSERT_EQ(nouvelles.size(), 1);
    EXPECT_EQ(nouvelles[0].Montant, M("120"));
    EXPECT_EQ(PosesDesLignes(compense, false).size(), 2);
}

TEST(ReglesReglement, EtatsEtBoutons)
{
    // The base payment has 160 received and 120 posed, so 40 of credit is left. The cases below
    // depend on that rest.
    TxReglement r;
    r.Id = 7;
    r.Existant = true;
    r.Nature = QStringLiteral("ENCAISSEMENT");
    r.Montant = M("160");
    r.Affecte = M("120");
    r.CreeLe = DateHeure::Depuis(QDate(2026, 3, 2));

    struct Cas {
        const char* Nom;
        // Changes a copy of the base payment into the state under test.
        std::function<void(TxReglement&)> Poser;
        bool Supprimer, Annuler, LectureSeule, Enregistrer;
        const char* Libelle;
        const char* Etat;
    };
    // Once frozen, the save button only poses the credit left, so it is active with 40 left and
    // inactive when Affecte equals Montant. A cancelled payment shows "Annulé" although it is
    // validated too. A payment with an IdRemise can be neither deleted nor cancelled, yet its
    // label stays "Provisoire" because ValideLe is not set.
    const Cas cas[] = {
        {"provisoire", [](TxReglement&) {}, true, false, false, true, "Enregistrer", "Provisoire"},
        {"figé", [](TxReglement& x) { x.ValideLe = DateHeure::Depuis(QDate(2026, 3, 4)); }, false, true, true, true,
         "Poser le crédit", "Validé"},
        {"figé tout posé",
         [](TxReglement& x) {
             x.ValideLe = DateHeure::Depuis(QDate(2026, 3, 4));
             x.Affecte = x.Montant;
         },
         false, true, true, false, "Poser le crédit", "Validé"},
        {"annulé",
         [](TxReglement& x) {
             x.ValideLe = DateHeure::Depuis(QDate(2026, 3, 4));
             x.Annule = true;
         },
         false, false, true, false, "Poser le crédit", "Annulé"},
        {"supprimé", [](TxReglement& x) { x.SupprimeLe = DateHeure::Depuis(QDate(2026, 3, 5)); }, false, false, true,
         false, "Poser le crédit", "Supprimé"},
        {"remis", [](TxReglement& x) { x.IdRemise = 3; }, false, false, true, true, "Poser le crédit", "Provisoire"},
    };
    for (const Cas& c : cas) {
        // Each case works on its own copy, so no state leaks into the next one.
        TxReglement x = r;
        c.Poser(x);
        const TxBoutonsReglement b = BoutonsReglement(x, false, false);
        EXPECT_EQ(b.Supprimer, c.Supprimer) << c.Nom;
        EXPECT_EQ(b.AnnulerReglement, c.Annuler) << c.Nom;
        EXPECT_EQ(EtatReglement(x).LectureSeule(), c.LectureSeule) << c.Nom;
        EXPECT_EQ(b.EnregistrerActif, c.Enregistrer) << c.Nom;
        EXPECT_EQ(b.LibelleEnregistrer, U(c.Libelle)) << c.Nom;
        EXPECT_EQ(LibelleEtatReglement(x), U(c.Etat)) << c.Nom;
    }

    // Frozen: its own rows stay, the others take its credit.
    TxReglement fige = r;
    fige.ValideLe = DateHeure::Depuis(QDate(2026, 3, 4));
    // Propre is what the payment already has on the line. A frozen payment locks such a line but
    // leaves a line without Propre open to its credit. On a provisional payment even its own line
    // stays open.
    TxLigneAPoser propre = Ligne("120");
    propre.Propre = M("120");
    EXPECT_TRUE(LigneAPoserFigee(EtatReglement(fige), propre));
    EXPECT_FALSE(LigneAPoserFigee(EtatReglement(fige), Ligne("80")));
    EXPECT_FALSE(LigneAPoserFigee(EtatReglement(r), propre));

    // Geste is set into the sentence after the date of freezing, and a non-zero ADeclarer adds the
    // closing sentence about the platform.
    TxContexteEtatReglement contexte;
    contexte.Geste = QStringLiteral("remis en banque");
    contexte.ADeclarer = M("40");
    EXPECT_EQ(Net(TexteEtatReglement(fige, contexte)),
              U("Figé le 04/03/2026, remis en banque : il ne se modifie plus et ne se supprime plus. Son crédit se pose "
                "encore sur une échéance. À déclarer à la plateforme : 40,00 €."));
    EXPECT_TRUE(TexteEtatReglement(r, {}).startsWith(U("Provisoire depuis le 02/03/2026 : ")));
    TxReglement compensation = r;
    compensation.Nature = QStringLiteral("COMPENSATION");
    EXPECT_EQ(TexteEtatReglement(compensation, {}),
              U("Compensation, sans argent : elle ne se corrige pas, elle se supprime et se refait."));
    // A compensation is read-only by its nature alone: this one is neither validated nor part of a
    // remittance.
    EXPECT_TRUE(EtatReglement(compensation).LectureSeule());

    // The code is matched whatever its case, and an unknown code is shown as it stands.
    EXPECT_EQ(LibelleNatureReglement(QStringLiteral("ecart")), U("Écart de règlement"));
    EXPECT_EQ(LibelleNatureReglement(QStringLiteral("AUTRE")), QStringLiteral("AUTRE"));
}

TEST(ReglesReglement, CoteFournisseur)
{
    TxReglement r;
    r.Id = 9;
    r.Existant = true;
    r.Nature = QStringLiteral("REPRISE");
    r.Montant = M("50");
    r.CreeLe = DateHeure::Depuis(QDate(2026, 4, 1));
    // A take-over stays free on the supplier side.
    EXPECT_FALSE(EtatReglement(r, true).LectureSeule());
    EXPECT_EQ(TexteEtatReglement(r, {}, true), U("Libre depuis le 01/04/2026 : il se corrige ou se supprime, chaque geste au journal."));
    // The last argument selects the supplier side, where Declarer stays off even with both other
    // flags set.
    TxBoutonsReglement b = BoutonsReglement(r, true, true, true);
    EXPECT_TRUE(b.Supprimer);
    EXPECT_FALSE(b.Declarer);
    // Validation swaps the two ways out: deleting is no longer offered, cancelling is.
    r.ValideLe = DateHeure::Depuis(QDate(2026, 4, 2));
    b = BoutonsReglement(r, false, false, true);
    EXPECT_FALSE(b.Supprimer);
    EXPECT_TRUE(b.AnnulerReglement);
    EXPECT_EQ(b.LibelleEnregistrer, U("Poser le crédit"));
    EXPECT_TRUE(TexteEtatReglement(r, {}, true).startsWith(U("Figé le 02/04/2026 (remis en banque")));

    QVector<TxLigneAPoser> compense{Ligne("120"), Ligne("-120")};
    compense[0].APoser = M("120");
    compense[1].APoser = M("-120");
    // On the supplier side, lines of 120 and -120 on a new payment are not announced as a
    // compensation. The customer-side call with the same figures and the same third argument gives
    // the compensation sentence.
    EXPECT_EQ(Net(ResumePose(compense, M("0"), true, true)),
              U("Rien de posé : les 0,00 € resteront au crédit du fournisseur."));

    // The label is built from the type's wording, the piece number, the other reference trimmed of
    // its spaces, and the instalment number in brackets.
    TxEcheance e;
    e.TypePiece = QStringLiteral("FACFOU");
    e.NumeroPiece = QStringLiteral("FF0007");
    e.Numero = 2;
    EXPECT_EQ(LibelleLigneAPayer(e, QStringLiteral(" F-881 ")), U("Facture fournisseur FF0007 - F-881 (2)"));
}

} // namespace
