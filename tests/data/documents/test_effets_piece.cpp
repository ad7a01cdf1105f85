/*
 * Checks what a document does to the rest of the database when its effects are applied and undone:
 * quantities taken on origin lines, states of origin documents, stock movements, deposits,
 * purchase prices and payment schedules. Each test writes rows directly, builds a matching record
 * in memory and hands both to the effects functions, so no full save is involved. Results are read
 * back from the tables, because the effects work there and not on the record. Several tests apply,
 * then undo, and expect the starting figures again.
 */
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EffetsPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Financier.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/reference/ModesReglement.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// The effect supports, payment supports and module hook are global to the process, so whatever a
// test installs outlives it unless TearDown removes it.
class EffetsPiece : public PiecesEcrites {
protected:
    void TearDown() override
    {
        // The hooks go before the base fixture is torn down. The one set in the due date test
        // captures locals by reference, and would refer to dead variables if a later test called
        // it.
        P::DefinirAppuisEffets({});
        RetirerAppuisPaiements();
        xModuleEffets = nullptr;
        PiecesEcrites::TearDown();
    }
    static void Preference(const char* valeur)
    {
        TxPreferences::Ecrire(QStringLiteral("ACHATS.MAJ_PRIX_ACHAT"), QString::fromLatin1(valeur));
    }
    // Counting by state matters because an undone movement stays in the table as ANNULE; a plain
    // count would not fall after an undo.
    static int Mouvements(qint64 idPiece, const char* etat)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? AND ETAT = ?"),
                      {idPiece, QString::fromLatin1(etat)});
    }
};

TEST_F(EffetsPiece, PriseSurCommandeEtSonAnnulation)
{
    const int32_t art = ArticleStock("ART1");
    Entrer(art, 20);
    // The order line is for 10. Only its row and record are written here; the order's own effects
    // are not applied.
    const qint64 cde = Entete("CDECLI", "C1");
    const TxLigneVente lc = Ligne(cde, art, 10);

    // A partial taking transfers the order.
    const qint64 bl = Entete("BLCLI", "BL1");
    // Passing &lc ties the delivery line to the order line. That link is what lets the effects
    // find which line to charge with the 4.
    const TxPieceVente p = Piece("BLCLI", bl, {Ligne(bl, art, 4, &lc)});
    Dans([&] { P::AppliquerEffets(p, bl); });
    EXPECT_DOUBLE_EQ(Transformee(lc.Id), 4);
    EXPECT_EQ(Etat(cde), u"TRANSFORME");
    EXPECT_EQ(Mouvements(bl, "VALIDE"), 1);

    // An order taken by a delivery note may be overdelivered.
    const qint64 bl2 = Entete("BLCLI", "BL2");
    // 4 are already taken, so 7 more bring the total to 11 against 10 ordered. This is accepted
    // here, whereas a return beyond its receipt is refused in the next test.
    const TxPieceVente p2 = Piece("BLCLI", bl2, {Ligne(bl2, art, 7, &lc)});
    Dans([&] { P::AppliquerEffets(p2, bl2); });
    EXPECT_DOUBLE_EQ(Transformee(lc.Id), 11);

    // Undoing one keeps the order transferred while the other lives.
    Dans([&] { P::AnnulerEffets(p2, bl2, QStringLiteral("Bon de livraison BL2 annulé"), true, true); });
    // 11 - 7 = 4: the undo subtracts its own quantity and does not reset the line to 0.
    EXPECT_DOUBLE_EQ(Transformee(lc.Id), 4);
    EXPECT_EQ(Etat(cde), u"TRANSFORME");
    EXPECT_EQ(Mouvements(bl2, "ANNULE"), 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT MOTIF_ANNULATION FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"), {bl2}),
              u"Bon de livraison BL2 annulé");
    // The undo leaves the follow-up of BL2 alone, so the test marks it cancelled itself. BL1 is
    // then the last live taker, and undoing it can bring the order back to VALIDE.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {bl2});

    Dans([&] { P::AnnulerEffets(p, bl, QStringLiteral("Bon de livraison BL1 annulé"), true, true); });
    EXPECT_DOUBLE_EQ(Transformee(lc.Id), 0);
    EXPECT_EQ(Etat(cde), u"VALIDE");
    // Both deliveries left and came back: 20 - 4 - 7 + 7 + 4 = 20.
    EXPECT_DOUBLE_EQ(Physique(art), 20);
}

TEST_F(EffetsPiece, RenvoiAuDelaDuBonRefuse)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 br = Entete("BRFOU", "R1");
    const TxLigneVente lr = Ligne(br, art, 10);
    // Writes an earlier taking straight into the receipt line: 10 received less 4 leaves 6, so a
    // return of 7 is one too many.
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET QUANTITE_TRANSFORMEE = 4 WHERE ID_LIGNE = ?"), {lr.Id});
    // With 10 in stock the 7 could physically leave, so the refusal can come only from the origin
    // line.
    Entrer(art, 10);
    const qint64 rm = Entete("RMFOU", "RM1");
    const TxPieceVente p = Piece("RMFOU", rm, {Ligne(rm, art, 7, &lr)});
    // The refusal has to leave the Dans block as an exception; Refus catches it outside and gives
    // back its text. The two checks after it show that neither the taken quantity nor the stock
    // moved.
    EXPECT_EQ(Refus([&] { Dans([&] { P::AppliquerEffets(p, rm); }); }),
              u"ART1 : il ne reste que 6 à prendre sur le document d'origine (7 demandés).");
    EXPECT_DOUBLE_EQ(Transformee(lr.Id), 4);
    EXPECT_EQ(Mouvements(rm, "VALIDE"), 0);

    // A settled origin has nothing left; a gone one is named.
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_LIGNES SET SOLDE = TRUE WHERE ID_LIGNE = ?"), {lr.Id});
    const TxPieceVente un = Piece("RMFOU", rm, {Ligne(rm, art, 1, &lr)});
    // AppliquerOrigines runs the origin part without stock or prices. Its last argument is the
    // direction: 1 takes from the origin, -1 gives back, as the deposit credit note test shows.
    EXPECT_EQ(Refus([&] { Dans([&] { P::AppliquerOrigines(un, rm, 1); }); }),
              u"ART1 : il ne reste que 0 à prendre sur le document d'origine (1 demandés).");
    Ecrire(QStringLiteral("DELETE FROM PIECES_ACHAT_LIGNES WHERE ID_LIGNE = ?"), {lr.Id});
    EXPECT_EQ(Refus([&] { Dans([&] { P::AppliquerOrigines(un, rm, 1); }); }), u"ART1 : la ligne d'origine n'existe plus.");
}

TEST_F(EffetsPiece, FactureDeDeuxBonsLesFige)
{
    const int32_t art = ArticleStock("ART1");
    Entrer(art, 10);
    const qint64 bl1 = Entete("BLCLI", "BL1");
    const TxLigneVente l1 = Ligne(bl1, art, 2);
    const qint64 bl2 = Entete("BLCLI", "BL2");
    const TxLigneVente l2 = Ligne(bl2, art, 3);
    const qint64 fac = Entete("FACCLI", "F1");
    // One invoice with lines from two different notes: the origins must be followed line by line,
    // since one header link could name just one of them.
    const TxPieceVente f = Piece("FACCLI", fac, {Ligne(fac, art, 2, &l1), Ligne(fac, art, 3, &l2)});
    Dans([&] { P::AppliquerEffets(f, fac); });
    for (qint64 bl : {bl1, bl2}) {
        // Freezing sets the date but leaves ID_VALIDEE_PAR null, so a note frozen by its invoice
        // can be told from one with a named validator. A null column reads as an empty string
        // here.
        EXPECT_NE(Colonne(bl, "VALIDEE_LE"), QString());
        EXPECT_EQ(Colonne(bl, "ID_VALIDEE_PAR"), QString());
        EXPECT_EQ(Etat(bl), u"TRANSFORME");
    }
    // The invoice's lines come from delivery notes, which are the documents that move the stock. A
    // movement here would take the goods out twice.
    EXPECT_EQ(Mouvements(fac, "VALIDE"), 0);
    // An order is never frozen.
    const qint64 cde = Entete("CDECLI", "C1");
    TxPieceVente depuisCommande = Piece("FACCLI", fac, {});
    // Without lines, the header link is the only path to the order, so this checks the kind of
    // origin and not a missing link.
    depuisCommande.IdPieceOrigine = cde;
    Dans([&] { P::FigerOrigines(depuisCommande); });
    EXPECT_EQ(Colonne(cde, "VALIDEE_LE"), QString());
}

TEST_F(EffetsPiece, BonProvisoireEnregistreDeNouveau)
{
    const int32_t art = ArticleStock("ART1");
    const int32_t autre = ArticleStock("ART2");
    Entrer(art, 10);
    Entrer(autre, 10);
    const qint64 bl = Entete("BLCLI", "BL7");
    // The first version takes 3 of ART1 and 1 of ART2; the second drops ART2 altogether, which a
    // line by line adjustment could miss.
    const TxPieceVente v1 = Piece("BLCLI", bl, {Ligne(bl, art, 3), Ligne(bl, autre, 1)});
    Dans([&] { P::AppliquerEffets(v1, bl); });
    const TxPieceVente v2 = Piece("BLCLI", bl, {Ligne(bl, art, 5)});
    Dans([&] {
        // The undo gets v1, the content whose effects are in place, and must run before v2 is
        // applied. Undoing with v2 would look at lines that never moved anything.
        P::AnnulerEffets(v1, bl, QStringLiteral("Bon de livraison BL7 modifié"), true, false);
        P::AppliquerEffets(v2, bl);
    });
    EXPECT_EQ(Mouvements(bl, "ANNULE"), 2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? "
                                    "AND MOTIF_ANNULATION = 'Bon de livraison BL7 modifié'"),
                     {bl}),
              2);
    EXPECT_EQ(Mouvements(bl, "VALIDE"), 1);
    // 10 - 3 + 3 - 5 = 5, and ART2 is back at 10 although v2 no longer mentions it.
    EXPECT_DOUBLE_EQ(Physique(art), 5);
    EXPECT_DOUBLE_EQ(Physique(autre), 10);
}

// An order reserves without moving goods: no stock is entered, yet validation succeeds and
// RELIQUAT_CLIENT rises by the 4 ordered. The undo must bring it back to 0.
TEST_F(EffetsPiece, CommandeValideeReserveEtRend)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 cde = Entete("CDECLI", "C1");
    const TxPieceVente c = Piece("CDECLI", cde, {Ligne(cde, art, 4)});
    Dans([&] { P::AppliquerEffets(c, cde); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 4);
    Dans([&] { P::AnnulerEffets(c, cde, QStringLiteral("Commande C1 annulé"), true, true); });
    EXPECT_DOUBLE_EQ(Reliquat("RELIQUAT_CLIENT", art), 0);
}

TEST_F(EffetsPiece, AcompteDeduitPuisRestitue)
{
    const qint64 ordre = Entete("ORCLI", "OR1");
    const qint64 acompte = Entete("ACOCLI", "A1");
    // The deposit hangs on the order, not on the invoice. The invoice finds it through their
    // common origin, which is why f.IdPieceOrigine is set to the same order below.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {ordre, acompte});
    // A draft deposit on the same order must stay out of the deduction: only the validated one
    // changes state.
    const qint64 brouillon = Entete("ACOCLI", "", "BROUILLON");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {ordre, brouillon});
    const qint64 fac = Entete("FACCLI", "F1");
    TxPieceVente f = Piece("FACCLI", fac, {});
    f.IdPieceOrigine = ordre;
    f.AcomptesFactures = M("100");
    f.DateEcheance = DateHeure::Depuis(2026, 4, 10);
    Dans([&] { P::AppliquerEffets(f, fac); });
    EXPECT_EQ(Etat(acompte), u"TRANSFORME");
    // The deposit keeps the id of the invoice that deducted it, so the undo can find it again and
    // clear the link.
    EXPECT_EQ(Colonne(acompte, "ID_DEDUITE_PAR"), QString::number(fac));
    EXPECT_EQ(Etat(brouillon), u"BROUILLON");

    Dans([&] { P::AnnulerEffets(f, fac, QStringLiteral("x"), true, false); });
    EXPECT_EQ(Etat(acompte), u"VALIDE");
    EXPECT_EQ(Colonne(acompte, "ID_DEDUITE_PAR"), QString());

    // A live deposit credit note keeps the deposit deducted.
    Dans([&] { P::DeduireAcomptes(f, fac); });
    const qint64 avoir = Entete("AVACLI", "AA1");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_PIECE_ORIGINE = ? WHERE ID_PIECE = ?"), {acompte, avoir});
    // Giving back would normally return the deposit to VALIDE. The credit note has already used it
    // up, so it must stay TRANSFORME even though the invoice lets go of it.
    Dans([&] { P::RestituerAcomptes(f, fac); });
    EXPECT_EQ(Etat(acompte), u"TRANSFORME");
}

// A deposit credit note acts on its origin through the header link alone, without lines. Direction
// 1 marks the deposit used and -1 frees it.
TEST_F(EffetsPiece, AvoirDAcompteTransformeLAcompte)
{
    const qint64 acompte = Entete("ACOCLI", "A1");
    const qint64 avoir = Entete("AVACLI", "AA1");
    TxPieceVente a = Piece("AVACLI", avoir, {});
    a.IdPieceOrigine = acompte;
    a.DateEcheance = DateHeure::Depuis(2026, 4, 10);
    Dans([&] { P::AppliquerOrigines(a, avoir, 1); });
    EXPECT_EQ(Etat(acompte), u"TRANSFORME");
    Dans([&] { P::AppliquerOrigines(a, avoir, -1); });
    EXPECT_EQ(Etat(acompte), u"VALIDE");
}

TEST_F(EffetsPiece, PrixDAchatSelonLaPreference)
{
    const int32_t art = ArticleStock("ART1");
    const qint64 br = Entete("BRFOU", "R1");
    TxLigneVente l = Ligne(br, art, 10);
    l.PrixUnitaireHt = M("5.00");
    // The stored price is net of the discount: 5.00 less 10 % gives 4.50. The spaces around the
    // reference below check that it is trimmed before it is stored.
    l.Remise = 10;
    l.ReferenceFournisseur = QStringLiteral(" REF-9 ");
    const TxPieceVente p = Piece("BRFOU", br, {l});
    // The price is read as text so that all four decimals count; a missing row gives the marker
    // text instead of an empty price.
    const auto prix = [&] {
        return Valeur(QStringLiteral("SELECT CAST(PRIX_ACHAT AS VARCHAR(20)) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"),
                      {art, FFournisseur});
    };

    // Under FACTURE a goods receipt must write nothing, not even a supplier row without a price.
    Preference("FACTURE");
    Dans([&] { P::MettreAJourPrixAchat(p); });
    EXPECT_EQ(prix(), u"<aucune ligne>");
    Preference("RECEPTION");
    Dans([&] { P::MettreAJourPrixAchat(p); });
    EXPECT_EQ(prix(), u"4.5000");
    EXPECT_EQ(Valeur(QStringLiteral("SELECT REFERENCE FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {art}), u"REF-9");
    // The article had no supplier row before, and the one just created becomes the principal
    // supplier.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CAST(PRINCIPAL AS VARCHAR(5)) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {art}), u"TRUE");
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CAST(DERNIER_PRIX_ACHAT AS VARCHAR(20)) FROM ARTICLES WHERE ID_ARTICLE = ?"), {art}), u"4.5000");
    EXPECT_EQ(Valeur(QStringLiteral("SELECT CAST(DATE_MAJ_DERNIER_PA AS VARCHAR(10)) FROM ARTICLES WHERE ID_ARTICLE = ?"), {art}),
              QDate::currentDate().toString(Qt::ISODate));

    // The row is updated, not doubled.
    TxPieceVente f = Piece("FACFOU", Entete("FACFOU", "FF1"), {l});
    f.Lignes[0].PrixUnitaireHt = M("6.00");
    Dans([&] { P::MettreAJourPrixAchat(f); });
    EXPECT_EQ(prix(), u"5.4000");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ?"), {art}), 1);
    Preference("JAMAIS");
    // 7.00 less 10 % would be 6.30, so an unchanged 5.40 proves that JAMAIS stopped the write.
    f.Lignes[0].PrixUnitaireHt = M("7.00");
    Dans([&] { P::MettreAJourPrixAchat(f); });
    EXPECT_EQ(prix(), u"5.4000");
}

TEST_F(EffetsPiece, EcheanceDUneFactureValideeSansDate)
{
    InstallerAppuisPaiements();
    TxModeReglement m = TxModesReglement::Nouveau();
    m.Code = QStringLiteral("TRENTE");
    m.Libelle = m.Code;
    m.NbJours = 30;
    TxLigneMode lm;
    lm.Ordre = 1;
    lm.Pourcentage = 100;
    lm.NbJours = 30;
    m.Lignes << lm;
    TxModesReglement::Enregistrer(m);
    // The effects know schedules only through these two functions, one to generate and one to
    // delete. The flag tells a purchase from a sale, since each side keeps its schedule through a
    // different class.
    P::DefinirAppuisEffets({[](bool achat, qint64 id) { achat ? TxEcheancierFournisseurs::Generer(id) : TxEcheancier::Generer(id); },
                            [](bool achat, qint64 id) {
                                achat ? TxEcheancierFournisseurs::SupprimerDuDocument(id) : TxEcheancier::SupprimerDuDocument(id);
                            }});

    const qint64 fac = Entete("FACCLI", "F1");
    // The schedule functions receive only an id, so the terms and the net must be in the row as
    // well as in the record built below.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET MODE_REGLEMENT = 'TRENTE', NET_A_PAYER = 120 WHERE ID_PIECE = ?"), {fac});
    // Read after the update above, so the comparison further down measures only what the effects
    // do to the version.
    const int version = Colonne(fac, "VERSION_LIGNE").toInt();
    TxPieceVente f = Piece("FACCLI", fac, {});
    f.ModeReglement = QStringLiteral("TRENTE");
    f.NetAPayer = M("120");
    int appels = 0;
    xModuleEffets = [&](qint64 id, const TxPieceVente&) {
        EXPECT_EQ(id, fac);
        ++appels;
    };
    Dans([&] { P::AppliquerEffets(f, fac); });
    // No due date was given, so it is worked out from the terms: 30 days after 10 March 2026 is 9
    // April.
    EXPECT_EQ(Colonne(fac, "DATE_ECHEANCE"), u"2026-04-09");
    // The save gave the caller its version before the effects.
    EXPECT_EQ(Colonne(fac, "VERSION_LIGNE").toInt(), version);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"), {fac}), 1);
    EXPECT_EQ(appels, 1);

    Dans([&] { P::AnnulerEffets(f, fac, QStringLiteral("x"), true, true); });
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"), {fac}), 0);
    // Not undone.
    EXPECT_EQ(Colonne(fac, "DATE_ECHEANCE"), u"2026-04-09");

    // A purchase document calls no sales hook.
    const qint64 ff = Entete("FACFOU", "FF1");
    Dans([&] { P::AppliquerEffets(Piece("FACFOU", ff, {}), ff); });
    // Still 1 after an undo and a purchase: neither calls the module hook.
    EXPECT_EQ(appels, 1);
}

} // namespace
