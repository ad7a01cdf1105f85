/*
 * Checks what deleting a document leaves behind in the database: the document and its lines, the
 * series counter, the source documents, the audit journal and the linked payments. Each test
 * writes rows through the fixture helpers, sets the series counter to decide whether the document
 * is the last of its series, calls the deletion, then reads the tables back with SQL. The result
 * object and the stored rows are checked side by side, since a document can be removed, kept at
 * zero or refused. Refusals are compared by their full message. The deposit tests at the end also
 * need the payment hooks, installed after the common setup and removed in the shared teardown.
 */
#include "data/documents/AcomptesPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/SuppressionPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Reglements.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class SuppressionPiece : public PiecesEcrites {
protected:
    void SetUp() override
    {
        PiecesEcrites::SetUp();
        FArticle = Article("ART1");
    }
    // Removes the payment hooks before the base teardown. It runs for tests that never installed
    // them too, so that the derived deposit fixture needs no teardown of its own.
    void TearDown() override
    {
        RetirerAppuisPaiements();
        PiecesEcrites::TearDown();
    }
    static void Serie(const char* code, const char* prefixe, int valeur)
    {
        // MATCHING on code and prefix makes this an upsert: a second call for the same series
        // overwrites the value instead of adding a row, which lets a test move a counter from 42
        // to 43.
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO COMPTEURS_SERIES (CODE, PREFIXE, VALEUR) VALUES (?, ?, ?) MATCHING (CODE, PREFIXE)"),
               {QString::fromLatin1(code), QString::fromLatin1(prefixe), valeur});
    }
    static int ValeurSerie(const char* code, const char* prefixe)
    {
        return Compte(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = ? AND PREFIXE = ?"),
                      {QString::fromLatin1(code), QString::fromLatin1(prefixe)});
    }
    // The deletion's own line of the journal; empty when there is none.
    static QString Journal(qint64 id)
    {
        // The filter on ' TTC : ' picks the line that describes the whole document among other
        // SUPPR entries for the same id, and the descending order takes the latest one. The cast
        // gives a plain string of at most 2000 characters.
        return Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 CAST(DETAIL AS VARCHAR(2000)) FROM JOURNAL_AUDIT WHERE "
                                                         "ACTION = 'SUPPR' AND ID_CIBLE = ? AND DETAIL CONTAINING ' TTC : ' "
                                                         "ORDER BY ID_JOURNAL DESC"),
                                          {id}, {});
    }
    static int Existe(qint64 id)
    {
        // The table name comes from the id itself, so the same check serves sale and purchase
        // documents.
        return Compte(QStringLiteral("SELECT COUNT(*) FROM ") + P::TableDeId(id) + QStringLiteral(" WHERE ID_PIECE = ?"), {id});
    }
    static TxOptionsSuppression Options(TxSortOrigines origines = soRouvrir, const char* motif = "")
    {
        TxOptionsSuppression o;
        o.Origines = origines;
        o.Motif = QString::fromUtf8(motif);
        return o;
    }
    // A numbered, provisional document with one line of 4 and its total.
    qint64 Provisoire(const char* type, const char* numero, const TxLigneVente* origine = nullptr)
    {
        const qint64 id = Entete(type, numero);
        Ligne(id, FArticle, 4, origine);
        // The total is written straight to the row, not computed from the line. Journal checks
        // rely on this 48, which they expect as "48,00 TTC".
        Ecrire(QStringLiteral("UPDATE ") + P::TableDeId(id) + QStringLiteral(" SET TOTAL_TTC = 48 WHERE ID_PIECE = ?"), {id});
        return id;
    }

    int32_t FArticle = 0;
};

// A draft without a number leaves no gap and no journal line, even though a reason is given. The
// second call shows that an id already deleted is refused with a message, not silently accepted.
TEST_F(SuppressionPiece, BrouillonDisparaitSansJournal)
{
    const qint64 id = Entete("FACCLI", "", "BROUILLON");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET NUMERO = NULL WHERE ID_PIECE = ?"), {id});
    const TxResultatSuppression r = P::SupprimerProvisoire(id, Options(soRouvrir, "essai"));
    EXPECT_TRUE(r.Disparue);
    EXPECT_FALSE(r.Trou);
    EXPECT_EQ(Existe(id), 0);
    EXPECT_TRUE(Journal(id).isEmpty()) << Journal(id).toStdString();
    EXPECT_EQ(Refus([&] { P::SupprimerProvisoire(id, Options()); }), u"Ce document n'existe plus.");
}

// The invoice holds number 7 and the counter stands at 7, so the deletion can take the number
// back: the counter falls to 6 and no gap is reported.
TEST_F(SuppressionPiece, DerniereDeSaSerieReculeEtRouvreSesOrigines)
{
    const qint64 bl = Entete("BLCLI", "BL-1");
    const TxLigneVente lbl = Ligne(bl, FArticle, 10);
    // The source line is marked by hand as if the invoice had consumed it: 4 of its 10 units
    // transformed, the note in state TRANSFORME. Deleting the invoice line of 4 must bring this to
    // 4 - 4 = 0 and the state back to VALIDE.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET QUANTITE_TRANSFORMEE = 4 WHERE ID_LIGNE = ?"), {lbl.Id});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ETAT = 'TRANSFORME' WHERE ID_PIECE = ?"), {bl});
    const qint64 fa = Provisoire("FACCLI", "FA-7", &lbl);
    Serie("FACCLI", "FA", 7);

    // The spaces around the reason are deliberate: the journal text expected below ends with the
    // trimmed reason.
    const TxResultatSuppression r = P::SupprimerProvisoire(fa, Options(soRouvrir, "  erreur de client "));
    EXPECT_EQ(r.Numero, u"FA-7");
    EXPECT_TRUE(r.Disparue);
    EXPECT_FALSE(r.Trou);
    EXPECT_EQ(Existe(fa), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {fa}), 0);
    EXPECT_EQ(ValeurSerie("FACCLI", "FA"), 6);
    EXPECT_EQ(Transformee(lbl.Id), 0);
    EXPECT_EQ(Etat(bl), u"VALIDE");
    EXPECT_EQ(Journal(fa), QStringLiteral("Facture FA-7 du 10/03/2026, client DUPONT, 48,00 TTC : supprimée, dernière de sa série, "
                                          "le compteur a reculé ; origines rouvertes : BL-1\nMotif : erreur de client"));
}

// Three types meet the same situation, a number below the counter, with three outcomes: the
// invoice is refused, the credit note stays as a cancelled document at zero, the delivery note
// goes and leaves a gap.
TEST_F(SuppressionPiece, SelonSaPlaceDansLaSerie)
{
    // The counters are set above the numbers used below (8 against FA-7, 5 against AV-3 and BL-3),
    // so that none of the three documents is the last of its series.
    Serie("FACCLI", "FA", 8);
    Serie("AVOCLI", "AV", 5);
    Serie("BLCLI", "BL", 5);
    const qint64 fa = Provisoire("FACCLI", "FA-7");
    EXPECT_EQ(Refus([&] { P::SupprimerProvisoire(fa, Options()); }),
              u"Facture FA-7 n'est pas la dernière de sa série : elle ne se supprime pas, la numérotation des factures ne doit "
              u"pas avoir de trou. Encore provisoire, elle se modifie ; sinon, un avoir l'annule.");
    EXPECT_EQ(Existe(fa), 1);

    const qint64 av = Provisoire("AVOCLI", "AV-3");
    const TxResultatSuppression a = P::SupprimerProvisoire(av, Options(soRouvrir, " doublon "));
    EXPECT_FALSE(a.Disparue);
    EXPECT_FALSE(a.Trou);
    EXPECT_EQ(Existe(av), 1);
    // The kept credit note must end up closed: cancelled, with the trimmed reason as its note, a
    // validation date, no lines and a zero total. Its counter stays at 5 because the number
    // remains in use.
    EXPECT_EQ(Colonne(av, "SUIVI"), u"ANNULE");
    EXPECT_EQ(Colonne(av, "SUIVI_NOTE"), u"doublon");
    EXPECT_FALSE(Colonne(av, "VALIDEE_LE").isEmpty());
    EXPECT_EQ(Colonne(av, "TOTAL_TTC"), u"0.0000");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {av}), 0);
    EXPECT_EQ(ValeurSerie("AVOCLI", "AV"), 5);
    // The journal keeps the total from before the zeroing, 48,00, although the row itself now
    // holds 0.
    EXPECT_TRUE(Journal(av).contains(u"Avoir AV-3 du 10/03/2026, client DUPONT, 48,00 TTC : annulée à zéro (pas la dernière de sa série)"))
        << Journal(av).toStdString();

    const qint64 bl = Provisoire("BLCLI", "BL-3");
    const TxResultatSuppression b = P::SupprimerProvisoire(bl, Options());
    EXPECT_TRUE(b.Disparue);
    EXPECT_TRUE(b.Trou);
    EXPECT_EQ(Existe(bl), 0);
    EXPECT_EQ(ValeurSerie("BLCLI", "BL"), 5);
    // Checking the end of the text also proves that nothing follows it: this note has no source
    // document and no reason was given.
    EXPECT_TRUE(Journal(bl).endsWith(u"supprimée, son numéro reste libre (pas la dernière de sa série)")) << Journal(bl).toStdString();
}

TEST_F(SuppressionPiece, BrouillonIssuRefuseLaSuppression)
{
    const qint64 bl = Provisoire("BLCLI", "BL-2");
    // The counter equals the number of the note, so its place in the series cannot be the cause of
    // the refusal. The draft that points to it through ID_PIECE_ORIGINE is.
    Serie("BLCLI", "BL", 2);
    Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, ID_TIERS, DATE_PIECE, ID_PIECE_ORIGINE) "
                           "VALUES ('FACCLI', 'BROUILLON', ?, '2025-03-05', ?) RETURNING ID_PIECE"),
            {FClient, bl});
    EXPECT_EQ(Refus([&] { P::SupprimerProvisoire(bl, Options()); }),
              u"Un brouillon en est issu (Facture brouillon du 05/03/2025) : supprimez-le d'abord.");
    EXPECT_EQ(Existe(bl), 1);
    // A refusal must leave the counter alone as well as the document.
    EXPECT_EQ(ValeurSerie("BLCLI", "BL"), 2);
}

// With soAnnuler, a source is cancelled only if no other document draws on it. DE-1 feeds FA-2
// alone and is cancelled; DE-2 also feeds FA-1 and must stay open.
TEST_F(SuppressionPiece, AnnulerLesOriginesQuePersonneNePrend)
{
    const qint64 seul = Entete("DEVCLI", "DE-1");
    const TxLigneVente l1 = Ligne(seul, FArticle, 4);
    const qint64 partage = Entete("DEVCLI", "DE-2");
    const TxLigneVente l2 = Ligne(partage, FArticle, 8);
    const qint64 autre = Entete("FACCLI", "FA-1");
    Ligne(autre, FArticle, 4, &l2);
    const qint64 fa = Entete("FACCLI", "FA-2");
    Ligne(fa, FArticle, 4, &l1);
    Ligne(fa, FArticle, 4, &l2);
    // Makes FA-2 the last of its series; otherwise the invoice would be refused before its sources
    // are touched.
    Serie("FACCLI", "FA", 2);

    const TxResultatSuppression r = P::SupprimerProvisoire(fa, Options(soAnnuler));
    EXPECT_TRUE(r.Disparue);
    EXPECT_EQ(Colonne(seul, "SUIVI"), u"ANNULE");
    EXPECT_EQ(Colonne(seul, "SUIVI_NOTE"), u"Facture FA-2 supprimé");
    EXPECT_NE(Colonne(partage, "SUIVI"), u"ANNULE");
    EXPECT_TRUE(Journal(fa).endsWith(u" ; origines annulées : DE-1, DE-2")) << Journal(fa).toStdString();
}

// Deleting the March draft gives its period back to the quote. The next period returns from April
// to March, and the last one becomes January, not February, because the February invoice is
// cancelled and does not count as billed.
TEST_F(SuppressionPiece, BrouillonPeriodiqueRendSaPeriode)
{
    const qint64 devis = Entete("DEVCLI", "DE-9");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET PERIODICITE = 'MOIS', PERIODE_PROCHAINE = '2026-04-01', "
                          "PERIODE_DERNIERE = '2026-03-01' WHERE ID_PIECE = ?"),
           {devis});
    const auto facture = [&](const char* du, const char* etat, const char* suivi) {
        // A null suivi is bound as an invalid QVariant, which stores SQL NULL.
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, SUIVI, ID_TIERS, ID_PIECE_ORIGINE, PERIODE_DU) "
                                      "VALUES ('FACCLI', ?, ?, ?, ?, ?) RETURNING ID_PIECE"),
                       {QString::fromLatin1(etat), suivi ? QVariant(QString::fromLatin1(suivi)) : QVariant(), FClient, devis,
                        QString::fromLatin1(du)});
    };
    facture("2026-01-01", "VALIDE", nullptr);
    facture("2026-02-01", "VALIDE", "ANNULE");
    const qint64 mars = facture("2026-03-01", "BROUILLON", nullptr);
    TxOptionsSuppression o = Options();
    // Asks for the schedule to be moved back.
    o.RemettreEcheance = true;
    EXPECT_TRUE(P::SupprimerProvisoire(mars, o).Disparue);
    EXPECT_EQ(Colonne(devis, "PERIODE_PROCHAINE"), u"2026-03-01");
    EXPECT_EQ(Colonne(devis, "PERIODE_DERNIERE"), u"2026-01-01");
}

// Deleting a purchase invoice must not delete the received document matched to it: that row
// survives, with its link, its difference and the reason for the difference set back to NULL.
TEST_F(SuppressionPiece, AchatDefaitSonRapprochement)
{
    const qint64 ff = Provisoire("FACFOU", "FF-4");
    Serie("FACFOU", "FF", 4);
    Ecrire(QStringLiteral("INSERT INTO FACTURES_RECUES (ID_PIECE, ECART, MOTIF_ECART, ID_TIERS, ORIGINE, REFERENCE, DATE_DOCUMENT) "
                          "SELECT ID_PIECE, 1.5, 'port', ID_TIERS, 'PAPIER', 'FF-4', CURRENT_DATE FROM PIECES_ACHAT "
                          "WHERE ID_PIECE = ?"),
           {ff});
    const TxResultatSuppression r = P::SupprimerProvisoire(ff, Options(soLaisser));
    EXPECT_TRUE(r.Disparue);
    EXPECT_EQ(ValeurSerie("FACFOU", "FF"), 3);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES WHERE ID_PIECE IS NULL AND ECART IS NULL AND "
                                    "MOTIF_ECART IS NULL")),
              1);
    // Reads the journal directly because the target table matters here: the entry must name
    // PIECES_ACHAT, not the sales table.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'PIECES_ACHAT' AND ID_CIBLE = ? AND "
                                    "DETAIL CONTAINING 'supprimée, dernière de sa série'"),
                     {ff}),
              1);
}

// A number without a dash is compared whole with its counter: 42 is the last while the counter
// says 42, and no longer once it says 43. Id 0 gives false, not an error.
TEST_F(SuppressionPiece, DerniereDeSerieSansTiret)
{
    const qint64 bl = Entete("BLCLI", "42");
    Serie("BLCLI", "", 42);
    EXPECT_TRUE(P::DerniereDeSerie(bl));
    Serie("BLCLI", "", 43);
    EXPECT_FALSE(P::DerniereDeSerie(bl));
    EXPECT_FALSE(P::DerniereDeSerie(0));
}

// Adds the payment hooks to the common setup, for documents that carry a payment.
class SuppressionAcompte : public SuppressionPiece {
protected:
    void SetUp() override
    {
        SuppressionPiece::SetUp();
        InstallerAppuisPaiements();
    }
    // Builds a deposit invoice in memory only, with its totals computed; the tests store it
    // through ValiderAcompte.
    TxPieceVente Acompte(const char* prix)
    {
        TxPieceVente p = P::Nouvelle(QStringLiteral("ACOCLI"));
        p.IdTiers = FClient;
        p.DatePiece = DateHeure::Depuis(2026, 12, 15);
        TxLigneVente l;
        l.Reference = QStringLiteral("ACOMPTE");
        l.PrixUnitaireHt = M(prix);
        p.Lignes << l;
        p.CalculerTotaux();
        return p;
    }
};

// One payment of 150 covers two deposits, of 100 and 50. Deleting the first only detaches the
// payment, since the second still uses it; deleting the second leaves it without any use, so it
// goes too.
TEST_F(SuppressionAcompte, ReglementPartageDetacheEtReglementSeulSupprime)
{
    TxPieceVente a = Acompte("100");
    TxPaiementAcompte paiement;
    paiement.Montant = M("150");
    const qint64 ida = P::ValiderAcompte(a, paiement);
    // This query has no filter, so it must run while the table holds a single payment.
    const qint64 reg = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS"), {});
    const QString numero = TxReglements::Lire(reg).Numero;
    TxPieceVente b = Acompte("50");
    paiement.Montant = M("50");
    // Assigns the second deposit to the first payment, so no new one is created.
    paiement.IdReglementExistant = reg;
    const qint64 idb = P::ValiderAcompte(b, paiement);

    const TxResultatSuppression ra = P::SupprimerProvisoire(ida, Options());
    EXPECT_EQ(ra.ReglementsGardes, numero);
    EXPECT_TRUE(ra.ReglementsSupprimes.isEmpty());
    EXPECT_FALSE(ra.Disparue); // not the last of its series: kept at zero
    EXPECT_EQ(Colonne(ida, "SUIVI"), u"ANNULE");
    // Of the two assignments, only the one to the second deposit remains.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {reg}), 1);
    EXPECT_TRUE(Journal(ida).endsWith(QStringLiteral(" ; règlement gardé au crédit du tiers : ") + numero));

    const TxResultatSuppression rb = P::SupprimerProvisoire(idb, Options());
    EXPECT_EQ(rb.ReglementsSupprimes, numero);
    EXPECT_TRUE(rb.Disparue);
    // Accepts three forms of a deleted payment: no row, a deletion date, or an amount of zero.
    EXPECT_FALSE(TxReglements::Lire(reg).Existant && TxReglements::Lire(reg).SupprimeLe.EstVide()
                 && !TxReglements::Lire(reg).Montant.EstNul());
}

// A validated payment blocks the deletion of the deposit it was posted on. The document and the
// assignment must both still be there after the refusal.
TEST_F(SuppressionAcompte, ReglementValideRefuseLaSuppression)
{
    TxPieceVente a = Acompte("30");
    TxPaiementAcompte paiement;
    paiement.Montant = M("30");
    const qint64 id = P::ValiderAcompte(a, paiement);
    const qint64 reg = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS"), {});
    // An assertion, because without exactly one validated payment the refusal below would prove
    // nothing.
    ASSERT_EQ(TxReglements::Valider({reg}, QStringLiteral("REMISE")), 1);
    // The invoice itself kept provisional, so that the payment is what stops it.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = NULL, ID_VALIDEE_PAR = NULL WHERE ID_PIECE = ?"), {id});
    EXPECT_EQ(Refus([&] { P::SupprimerProvisoire(id, Options()); }),
              QStringLiteral("Le règlement %1 posé sur facture d'acompte %2 est validé : elle ne se supprime plus. "
                             "Un avoir d'acompte l'annule.")
                  .arg(TxReglements::Lire(reg).Numero, a.NumeroAffiche()));
    EXPECT_EQ(Existe(id), 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"), {reg}), 1);
}

} // namespace
