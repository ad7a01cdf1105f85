/*
 * Checks how a stored sales or purchase document becomes the draft of the next one: the lines and
 * quantities it takes, the charges and deposits that follow, and the requests that are refused. A
 * typical test writes source rows, adjusts them in SQL, calls P::Transformer and examines the
 * returned record or the refusal message. What has already been taken from a source line sits in
 * QUANTITE_TRANSFORMEE, which some tests set by hand and the last one leaves to real saves. Line
 * renumbering, the origin reminder and date reading are also exercised on their own. The VAT hook
 * and the fixed clock are shared by the whole process, so they are put back after use.
 */
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/SoldePiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "tests/data/documents/PiecesEcritesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

class TransformationPiece : public PiecesEcrites {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the VAT codes and articles below are written to the
        // database it prepares.
        PiecesEcrites::SetUp();
        Tva("T20", 20);
        Tva("T55", 5.5);
        FArt = ArticleStock("ART1");
        FComp = ArticleStock("COMP");
    }
    void TearDown() override
    {
        // The hook is global and outlives the test. Clearing it here covers a test that ends
        // before its own reset, which would otherwise impose the MARGE code on later deposit
        // invoices.
        xModuleTvaAcompte = nullptr;
        PiecesEcrites::TearDown();
    }
    // Sets columns of a stored document directly, to reach states that would otherwise take
    // several saves. The assignments are SQL text and may hold placeholders; the table is found
    // from the id, so the same call serves sales and purchases.
    static void Poser(qint64 idPiece, const char* affectations, const QVariantList& valeurs = {})
    {
        QVariantList v = valeurs;
        // The id goes last because the WHERE placeholder follows those of the SET clause. With
        // "ID_PIECE_ORIGINE = ?" and {devis}, the bound values are devis, then idPiece.
        v << idPiece;
        Ecrire(QStringLiteral("UPDATE ") + P::TableDeId(idPiece) + QStringLiteral(" SET ") + QString::fromLatin1(affectations)
                   + QStringLiteral(" WHERE ID_PIECE = ?"),
               v);
    }
    // Records a quantity as already taken without saving any following document. Only the line
    // changes: the state of its document stays as it was, unlike after the validated save in
    // PriseValideePuisSolde.
    static void Prise(const TxLigneVente& l, double transformee)
    {
        Ecrire(QStringLiteral("UPDATE ") + P::TableLignesDeId(l.Id) + QStringLiteral(" SET QUANTITE_TRANSFORMEE = ? WHERE ID_LIGNE = ?"),
               {transformee, l.Id});
    }
    int32_t FArt = 0;
    int32_t FComp = 0;
};

// Asks for a given quantity of one source line. As soon as one choice is passed, article lines
// that are not named are left out; with no choice at all, the whole remainder is taken.
TxChoixTransformation ChoixLigne(qint64 idLigne, double quantite)
{
    TxChoixTransformation c;
    c.IdLigne = idLigne;
    c.Quantite = quantite;
    return c;
}

} // namespace

TEST_F(TransformationPiece, ResteDUnBonEtDepassementSurCommande)
{
    const qint64 bl = Entete("BLCLI", "BL1");
    const TxLigneVente l = Ligne(bl, FArt, 10);
    Prise(l, 4);
    // Without choices the draft takes what remains: 10 ordered less 4 already taken gives 6.
    const TxPieceVente f = P::Transformer(bl, QStringLiteral("FACCLI"));
    ASSERT_EQ(f.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(f.Lignes[0].Quantite, 6);
    EXPECT_EQ(f.Lignes[0].IdPieceOrigine, bl);
    EXPECT_EQ(f.Lignes[0].IdLigneOrigine, l.Id);
    // The ids, the number and the taken quantity start blank because the result is a new record in
    // memory. Only the origin fields tie it to the delivery note.
    EXPECT_EQ(f.Lignes[0].Id, 0);
    EXPECT_DOUBLE_EQ(f.Lignes[0].QuantiteTransformee, 0);
    EXPECT_EQ(f.Id, 0);
    EXPECT_EQ(f.Etat, u"BROUILLON");
    EXPECT_TRUE(f.Numero.isEmpty());
    EXPECT_EQ(f.IdPieceOrigine, bl);
    EXPECT_EQ(f.NumeroOrigine, u"BL1");
    EXPECT_EQ(f.IdTiers, FClient);
    // A delivery note cannot be exceeded: 8 asked against 6 left is refused, and the message names
    // the article and the remainder.
    EXPECT_EQ(Refus([&] { P::Transformer(bl, QStringLiteral("FACCLI"), {ChoixLigne(l.Id, 8)}); }),
              u"ART1 : il ne reste que 6 à prendre.");

    // An order lets a note or an invoice take more while something remains.
    const qint64 cde = Entete("CDECLI", "C1");
    const TxLigneVente lc = Ligne(cde, FArt, 10);
    Prise(lc, 4);
    // The same request of 8 against 6 left passes here for both targets, since the source is an
    // order. The quantity asked is kept as it is, not cut down to 6.
    for (const char* cible : {"BLCLI", "FACCLI"}) {
        const TxPieceVente t = P::Transformer(cde, QString::fromLatin1(cible), {ChoixLigne(lc.Id, 8)});
        ASSERT_EQ(t.Lignes.size(), 1) << cible;
        EXPECT_DOUBLE_EQ(t.Lignes[0].Quantite, 8) << cible;
    }
    // Nothing left of the order: the rest holds again.
    Prise(lc, 10);
    EXPECT_EQ(Refus([&] { P::Transformer(cde, QStringLiteral("FACCLI"), {ChoixLigne(lc.Id, 8)}); }),
              u"ART1 : il ne reste que 0 à prendre.");
    // Without choices there is no single line to blame, so the refusal names the document instead
    // of the article.
    EXPECT_EQ(Refus([&] { P::Transformer(cde, QStringLiteral("FACCLI")); }), u"Commande C1 : plus rien à transformer.");
}

TEST_F(TransformationPiece, ComposantsSuiventLeurParent)
{
    const qint64 cde = Entete("CDECLI", "C2");
    const TxLigneVente parent = Ligne(cde, FArt, 2);
    // A component is tied to its parent by the parent's Ordre, not by its line type: c1 is a
    // COMPOSANT and c2 an ordinary ARTICLE, yet both must follow.
    const TxLigneVente c1 = Ligne(cde, FComp, 4, nullptr, "COMPOSANT", parent.Ordre);
    const TxLigneVente c2 = Ligne(cde, FComp, 6, nullptr, "ARTICLE", parent.Ordre);
    const TxLigneVente autre = Ligne(cde, FComp, 3);

    // The components are not listed in the choices; their quantities follow the share taken of the
    // parent. Taking 1 of 2 halves them, so 4 becomes 2 and 6 becomes 3, while the unrelated line
    // keeps the 3 asked for it.
    const TxPieceVente moitie = P::Transformer(cde, QStringLiteral("BLCLI"), {ChoixLigne(parent.Id, 1), ChoixLigne(autre.Id, 3)});
    ASSERT_EQ(moitie.Lignes.size(), 4);
    EXPECT_DOUBLE_EQ(moitie.Lignes[0].Quantite, 1);
    EXPECT_DOUBLE_EQ(moitie.Lignes[1].Quantite, 2);
    EXPECT_DOUBLE_EQ(moitie.Lignes[2].Quantite, 3);
    EXPECT_EQ(moitie.Lignes[1].IdLigneOrigine, c1.Id);
    EXPECT_EQ(moitie.Lignes[2].IdLigneOrigine, c2.Id);
    EXPECT_EQ(moitie.Lignes[1].IdPieceOrigine, cde);
    // The link must point to the parent's order in the new document, since lines are numbered
    // afresh there.
    EXPECT_EQ(moitie.Lignes[1].OrdreParent, moitie.Lignes[0].Ordre);
    EXPECT_EQ(moitie.Lignes[3].IdLigneOrigine, autre.Id);

    // The parent not taken: its components go with it.
    const TxPieceVente sans = P::Transformer(cde, QStringLiteral("BLCLI"), {ChoixLigne(autre.Id, 1)});
    ASSERT_EQ(sans.Lignes.size(), 1);
    EXPECT_EQ(sans.Lignes[0].IdLigneOrigine, autre.Id);
    // Numbering restarts at 1 even though this was the fourth line of the order.
    EXPECT_EQ(sans.Lignes[0].Ordre, 1);
}

TEST_F(TransformationPiece, SecondeFactureSansPortNiFraisMaisAvecRemiseDePied)
{
    const qint64 cde = Entete("CDECLI", "C3");
    // Fixed charges and foot percentages are set together because they behave differently on a
    // second invoice. Only the VAT codes of the charges are given here, not their rates.
    Poser(cde,
          "PORT_HT = 15, PORT_CODE_TVA = 'T20', FRAIS_HT = 5, FRAIS_CODE_TVA = 'T20', LIBRE1_LIBELLE = 'Emballage', "
          "LIBRE1_MONTANT = 3, LIBRE1_CODE_TVA = 'T20', REMISE_PIED = 5, ESCOMPTE_PIED = 2, REMISE_PIED_MONTANT = 0");
    const TxLigneVente l1 = Ligne(cde, FArt, 10);
    // A text line has no quantity to consume, so it shows what happens to lines that cannot be
    // chosen by quantity.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, LIBELLE) VALUES (?, ?, 'TEXTE', 'Note')"),
           {cde, ++FOrdre});

    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_INGREDIENTS (ID_PIECE, RANG, PLAFONDS_PROPRES, PLAFOND_MIN, PLAFOND_MAX, "
                          "MONTANT_CALCULE, MONTANT) VALUES (?, 0, TRUE, 5, 80, 0, 0)"),
           {cde});
    // Nothing has been taken from the order yet, so this first invoice carries all the fixed
    // charges although it bills only 4 of the 10.
    const TxPieceVente premiere = P::Transformer(cde, QStringLiteral("FACCLI"), {ChoixLigne(l1.Id, 4)});
    EXPECT_EQ(premiere.PortHt, M("15"));
    EXPECT_EQ(premiere.FraisHt, M("5"));
    EXPECT_EQ(premiere.Libres[0].Libelle, u"Emballage");
    // The order was given only the code T20; the rate of 20 comes from the code declared in SetUp.
    EXPECT_DOUBLE_EQ(premiere.PortTauxTva, 20);
    ASSERT_EQ(premiere.Lignes.size(), 2); // the text line comes along without origin
    EXPECT_EQ(premiere.Lignes[1].IdLigneOrigine, 0);
    EXPECT_EQ(premiere.Lignes[1].IdPieceOrigine, 0);

    // Stands for the first invoice having been saved, as the draft above was not. Without this the
    // order would look untouched and the charges would come along again.
    Prise(l1, 4);
    const TxPieceVente seconde = P::Transformer(cde, QStringLiteral("FACCLI"));
    EXPECT_DOUBLE_EQ(seconde.Lignes[0].Quantite, 6);
    // Carriage, fees and free charges are fixed sums already billed with the first taking, so
    // repeating them would charge the customer twice. The foot discounts are percentages and apply
    // to whatever lines each invoice holds, so they stay.
    EXPECT_EQ(seconde.PortHt, Monnaie());
    EXPECT_EQ(seconde.FraisHt, Monnaie());
    EXPECT_TRUE(seconde.Libres[0].Libelle.isEmpty());
    EXPECT_EQ(seconde.Libres[0].Montant, Monnaie());
    EXPECT_DOUBLE_EQ(seconde.RemisePied, 5);
    EXPECT_DOUBLE_EQ(seconde.EscomptePied, 2);
    // The paint ceilings stay the document's own.
    EXPECT_TRUE(seconde.Ingredients.PlafondsPropres);
    EXPECT_EQ(seconde.Ingredients.PlafondMin, M("5"));
    EXPECT_EQ(seconde.Ingredients.PlafondMax, M("80"));
}

TEST_F(TransformationPiece, RefusAvantTouteConstruction)
{
    // An id with no stored document is refused with a message, not answered with an empty draft.
    EXPECT_EQ(Refus([] { P::Transformer(424242, QStringLiteral("FACCLI")); }), u"Ce document n'existe plus.");
    const qint64 brouillon = Entete("FACCLI", "", "BROUILLON");
    Ligne(brouillon, FArt, 1);
    // The draft has a line to transform, so the refusal comes from its state alone: it has no
    // number yet for the next document to refer to.
    EXPECT_EQ(Refus([&] { P::Transformer(brouillon, QStringLiteral("AVOCLI")); }),
              u"Facture en brouillon : enregistrez-la d'abord, elle aura son numéro.");
    const qint64 devis = Entete("DEVCLI", "D1");
    Ligne(devis, FArt, 1);
    // The pair of types is judged as well as the source: a quote has no path to a credit note,
    // whatever its lines hold.
    EXPECT_EQ(Refus([&] { P::Transformer(devis, QStringLiteral("AVOCLI")); }), u"Devis ne se transforme pas en avoir.");
    // A quote replaced by a later version is refused even for an order, a target that quotes
    // otherwise accept.
    Poser(devis, "SUIVI = 'REMPLACE'");
    EXPECT_EQ(Refus([&] { P::Transformer(devis, QStringLiteral("CDECLI")); }),
              u"Cette version du devis est remplacée par la suivante : c'est elle qui se transforme.");
}

TEST_F(TransformationPiece, AcompteDUnDevisEtDUneCommandeTransformee)
{
    const qint64 devis = Entete("DEVCLI", "D7");
    const TxLigneVente l = Ligne(devis, FArt, 1);
    // The price and rate are chosen to agree with the total set below: 1028.80 at 20 % comes to
    // 1234.56 with tax.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_LIGNES SET PRIX_UNITAIRE_HT = 1028.80, CODE_TVA = 'T20', TAUX_TVA = 20 "
                          "WHERE ID_LIGNE = ?"),
           {l.Id});
    // The fixed deposit is left at 0 so that the 30 % rate decides the amount.
    Poser(devis, "ACOMPTE_TAUX = 30, ACOMPTE = 0, TOTAL_TTC = 1234.56");
    const TxPieceVente a = P::Transformer(devis, QStringLiteral("ACOCLI"));
    ASSERT_EQ(a.Lignes.size(), 1);
    const TxLigneVente& la = a.Lignes[0];
    EXPECT_EQ(la.Libelle, u"Acompte sur devis D7 du 10/03/2026");
    // The deposit is worked out with tax and then brought back before tax: 30 % of 1234.56 is
    // 370.368, rounded to 370.37, and 370.37 / 1.20 gives 308.64.
    EXPECT_EQ(la.PrixUnitaireHt, M("308.64"));
    EXPECT_EQ(la.MontantTtc, M("370.37"));
    EXPECT_EQ(la.CodeTva, u"T20");
    EXPECT_EQ(la.OriginePrix, u"MANUEL");
    // The deposit line is built, not copied from a quote line, so it has no line of origin. It
    // therefore consumes no quantity of the quote, and only the document is linked.
    EXPECT_EQ(la.IdLigneOrigine, 0);
    EXPECT_EQ(a.IdPieceOrigine, devis);
    EXPECT_EQ(a.TotalTtc, M("370.37"));

    // The vehicle trade may impose its own code.
    xModuleTvaAcompte = [](const TxPieceVente&, QString& code, double& taux) {
        code = QStringLiteral("MARGE");
        taux = 0;
    };
    const TxPieceVente marge = P::Transformer(devis, QStringLiteral("ACOCLI"));
    // At a rate of 0 nothing is taken out of the amount, so the price before tax equals the full
    // 370.37.
    EXPECT_EQ(marge.Lignes[0].PrixUnitaireHt, M("370.37"));
    xModuleTvaAcompte = nullptr;

    Poser(devis, "ACOMPTE_TAUX = 0, ACOMPTE = 0");
    EXPECT_EQ(Refus([&] { P::Transformer(devis, QStringLiteral("ACOCLI")); }), u"Devis D7 ne demande pas d'acompte.");

    const qint64 cde = Entete("CDECLI", "C8", "TRANSFORME");
    Ligne(cde, FArt, 1);
    // A deposit is asked for, so the refusal below can only come from the TRANSFORME state and not
    // from a missing deposit.
    Poser(cde, "ACOMPTE = 100");
    EXPECT_EQ(Refus([&] { P::Transformer(cde, QStringLiteral("ACOCLI")); }),
              u"Commande C8 est déjà transformé : la facture d'acompte part du document suivant.");

    // A deposit invoice already deducted gives no credit note.
    const qint64 aco = Entete("ACOCLI", "A1", "TRANSFORME");
    Ligne(aco, FArt, 1);
    EXPECT_EQ(Refus([&] { P::Transformer(aco, QStringLiteral("AVACLI")); }),
              u"La facture d'acompte A1 est déjà déduite ou avoirée.");
    // The same invoice is put back to VALIDE to show that the state alone blocked the credit note.
    Poser(aco, "ETAT = 'VALIDE'");
    const TxPieceVente avoir = P::Transformer(aco, QStringLiteral("AVACLI"));
    ASSERT_EQ(avoir.Lignes.size(), 1);
    EXPECT_EQ(avoir.Lignes[0].IdPieceOrigine, aco);
    // The credit note's line refers to the deposit invoice but to no line of it, unlike a line
    // taken from an order or a delivery note.
    EXPECT_EQ(avoir.Lignes[0].IdLigneOrigine, 0);
}

// The deposits of a document are its own plus those of the documents it came from, so the order
// made from a quote also counts the deposit billed on that quote.
TEST_F(TransformationPiece, AcomptesFacturesLeLongDesOrigines)
{
    const qint64 devis = Entete("DEVCLI", "D9");
    const qint64 cde = Entete("CDECLI", "C9");
    Poser(cde, "ID_PIECE_ORIGINE = ?", {devis});
    // Writes one deposit invoice attached to an origin. The three values are bound in the order of
    // the assignments, before the id that Poser adds.
    const auto acompte = [&](qint64 origine, const char* etat, const char* suivi, const char* ttc) {
        const qint64 a = Entete("ACOCLI", "A", etat);
        Poser(a, "ID_PIECE_ORIGINE = ?, SUIVI = ?, TOTAL_TTC = ?", {origine, QString::fromLatin1(suivi), QString::fromLatin1(ttc)});
    };
    acompte(devis, "VALIDE", "ATTENTE", "100");
    acompte(cde, "VALIDE", "", "50");
    // Of the five invoices only two count. The 7 is cancelled, its mark being recognised in lower
    // case too, the 9 is a draft and the 11 is already TRANSFORME.
    acompte(cde, "VALIDE", "annule", "7");
    acompte(cde, "BROUILLON", "", "9");
    acompte(devis, "TRANSFORME", "", "11");
    // The order adds its own 50 to the quote's 100. The search goes only towards the origins, so
    // the quote does not see the order's 50.
    EXPECT_EQ(P::AcomptesFacturesSur(cde), M("150"));
    EXPECT_EQ(P::AcomptesFacturesSur(devis), M("100"));
    // Id 0 means no origin and gives a zero amount, not a refusal.
    EXPECT_EQ(P::AcomptesFacturesSur(0), Monnaie());

    Ligne(cde, FArt, 1);
    EXPECT_EQ(P::Transformer(cde, QStringLiteral("FACCLI")).AcomptesFactures, M("150"));
}

// Renumbering runs from 1 in list order and moves the parent links to the new numbers. A link is
// matched on the old numbers, so those must be known before any of them is overwritten.
TEST_F(TransformationPiece, RenumerotationEtLiensDeParent)
{
    const auto ligne = [](int32_t ordre, int32_t parent) {
        TxLigneVente l;
        l.Ordre = ordre;
        l.OrdreParent = parent;
        return l;
    };
    struct Cas {
        const char* Nom;
        QVector<TxLigneVente> Lignes;
        QVector<int32_t> Parents;
    } cas[] = {
        {"parent déplacé", {ligne(5, 0), ligne(6, 5), ligne(9, 5)}, {0, 1, 1}},
        {"ligne insérée devant", {ligne(0, 0), ligne(1, 0), ligne(2, 1)}, {0, 0, 2}},
        {"parent absent", {ligne(3, 0), ligne(4, 8)}, {0, 8}},
        {"premier porteur de l'ordre", {ligne(2, 0), ligne(2, 0), ligne(3, 2)}, {0, 0, 1}},
    };
    // Taken by reference because the lines are renumbered in place.
    for (auto& c : cas) {
        P::RenumeroterLignes(c.Lignes);
        for (qsizetype i = 0; i < c.Lignes.size(); ++i) {
            EXPECT_EQ(c.Lignes[i].Ordre, i + 1) << c.Nom;
            EXPECT_EQ(c.Lignes[i].OrdreParent, c.Parents[i]) << c.Nom << " " << i;
        }
    }
}

TEST_F(TransformationPiece, RappelDOrigineUneSeuleFois)
{
    const qint64 devis = Entete("DEVCLI", "D5");
    Ligne(devis, FArt, 2);
    TxPieceVente origine = Piece("DEVCLI", devis, {});
    TxPieceVente cde = P::Transformer(devis, QStringLiteral("CDECLI"));

    TxPreferences::Ecrire(QStringLiteral("VENTES.RAPPEL_ORIGINE"), QStringLiteral("NON"));
    // A copy is tried with the preference off, so that cde is still without a reminder for the
    // second half.
    TxPieceVente sans = cde;
    P::AjouterRappelOrigine(sans, origine);
    EXPECT_EQ(sans.Lignes.size(), cde.Lignes.size());

    TxPreferences::Ecrire(QStringLiteral("VENTES.RAPPEL_ORIGINE"), QStringLiteral("OUI"));
    // Confirms that the preference is read back as on; otherwise a missing reminder below could be
    // blamed on the wrong thing.
    ASSERT_TRUE(TxPreferences::RappelOrigine(false));
    P::AjouterRappelOrigine(cde, origine);
    ASSERT_EQ(cde.Lignes.size(), 2);
    EXPECT_EQ(cde.Lignes[0].TypeLigne, u"TEXTE");
    EXPECT_EQ(cde.Lignes[0].Libelle, u"- Devis n° D5 du 10/03/2026");
    // The reminder goes in front and the lines are renumbered, so the article line moves from 1 to
    // 2.
    EXPECT_EQ(cde.Lignes[0].Ordre, 1);
    EXPECT_EQ(cde.Lignes[1].Ordre, 2);

    // Already there, in another case and place: not again.
    cde.Lignes[0].Libelle = QStringLiteral("  - DEVIS N° D5 DU 10/03/2026 ");
    cde.Lignes.move(0, 1);
    // The existing reminder is looked for in the whole list, ignoring case and surrounding spaces,
    // so one that the user moved or retyped is not doubled.
    P::AjouterRappelOrigine(cde, origine);
    EXPECT_EQ(cde.Lignes.size(), 2);

    // Nothing across sides nor on a deposit invoice.
    TxPieceVente achat = P::Nouvelle(QStringLiteral("CDEFOU"));
    achat.Lignes << TxLigneVente();
    P::AjouterRappelOrigine(achat, origine);
    EXPECT_EQ(achat.Lignes.size(), 1);
}

TEST_F(TransformationPiece, LireDateSansHeure)
{
    // RDB$DATABASE is Firebird's one-row system table, used here to get typed values without any
    // data. The timestamp must lose its 14:30, the null must give an empty date, and the plain
    // date must pass unchanged.
    auto q = Connexion().Requete(QStringLiteral("SELECT CAST('2026-03-10 14:30:00' AS TIMESTAMP) AS T, CAST(NULL AS DATE) AS N, "
                                                "CAST('2026-03-11' AS DATE) AS D FROM RDB$DATABASE"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(P::LireDate(q->Champ("T")), DateHeure::Depuis(2026, 3, 10));
    EXPECT_TRUE(P::LireDate(q->Champ("N")).EstVide());
    EXPECT_EQ(P::LireDate(q->Champ("D")), DateHeure::Depuis(2026, 3, 11));
}

TEST_F(TransformationPiece, CommandeFournisseurLivreeApresLeDelai)
{
    Ecrire(QStringLiteral("UPDATE TIERS_FOURNISSEUR SET DELAI_LIVRAISON = 5 WHERE ID_TIERS = ?"), {FFournisseur});
    // Fixes the clock so that the expected dates are known. The hour of 10 also shows that the
    // document's date drops the time.
    P::DefinirMaintenant(DateHeure::Depuis(2026, 4, 1, 10));
    const qint64 demande = Entete("DEMPRX", "DP1");
    const TxLigneVente l = Ligne(demande, FArt, 3);
    const TxPieceVente cde = P::Transformer(demande, QStringLiteral("CDEFOU"));
    // An empty moment ends the fixed clock; the receiving slip below is compared with today's
    // date.
    P::DefinirMaintenant(DateHeure());
    EXPECT_EQ(cde.DatePiece, DateHeure::Depuis(2026, 4, 1));
    // The delivery date is the order's date plus the supplier's 5 days: April 1 gives April 6.
    EXPECT_EQ(cde.DateLivraison, DateHeure::Depuis(2026, 4, 6));
    EXPECT_EQ(cde.IdTiers, FFournisseur);
    ASSERT_EQ(cde.Lignes.size(), 1);
    EXPECT_EQ(cde.Lignes[0].IdLigneOrigine, l.Id);
    EXPECT_EQ(cde.Lignes[0].IdPieceOrigine, demande);

    // A receiving slip is dated of its own day.
    Poser(demande, "DATE_LIVRAISON = '2026-05-02'");
    const qint64 cdf = Entete("CDEFOU", "CF1");
    Ligne(cdf, FArt, 2);
    Poser(cdf, "DATE_LIVRAISON = '2026-05-02'");
    EXPECT_EQ(P::Transformer(cdf, QStringLiteral("BRFOU")).DateLivraison, DateHeure::Aujourdhui());
    // An invoice made from the same order keeps the planned delivery date, unlike the receiving
    // slip.
    EXPECT_EQ(P::Transformer(cdf, QStringLiteral("FACFOU")).DateLivraison, DateHeure::Depuis(2026, 5, 2));
}

// Saved, the draft credits its source: the first validated partial taking
// already makes the order transferred; the rest then goes without the
// charges, and once settled nothing is left.
TEST_F(TransformationPiece, PriseValideePuisSolde)
{
    InstallerAppuisPaiements();
    TxPieceVente cde = P::Nouvelle(QStringLiteral("CDECLI"));
    cde.IdTiers = FClient;
    cde.PortHt = M("12");
    TxLigneVente l;
    l.Reference = QStringLiteral("LIBRE");
    l.Libelle = QStringLiteral("Pose");
    l.Quantite = 10;
    l.PrixUnitaireHt = M("10.00");
    cde.Lignes << l;
    const qint64 id = P::EnregistrerValide(cde);
    // The save writes the new ids back into the caller's record, so the line id can be read from
    // it without a query.
    const qint64 ligne = cde.Lignes[0].Id;

    TxPieceVente f = P::Transformer(id, QStringLiteral("FACCLI"), {ChoixLigne(ligne, 4)});
    EXPECT_EQ(f.PortHt, M("12"));
    P::EnregistrerValide(f);
    // One partial taking is enough to change the order's state, so TRANSFORME does not mean used
    // up: 6 of the 10 can still be taken just below.
    EXPECT_EQ(Etat(id), u"TRANSFORME");
    EXPECT_DOUBLE_EQ(Transformee(ligne), 4);

    const TxPieceVente reste = P::Transformer(id, QStringLiteral("FACCLI"));
    ASSERT_EQ(reste.Lignes.size(), 1);
    EXPECT_DOUBLE_EQ(reste.Lignes[0].Quantite, 6);
    EXPECT_EQ(reste.PortHt, Monnaie());

    // Settling closes the 6 that remain without any document taking them, so the next
    // transformation finds nothing left.
    P::SolderLignes(id, {ligne});
    EXPECT_EQ(Etat(id), u"TRANSFORME");
    EXPECT_EQ(Refus([&] { P::Transformer(id, QStringLiteral("FACCLI")); }),
              QStringLiteral("Commande %1 : plus rien à transformer.").arg(cde.NumeroAffiche()));
    P::DesolderLignes(id, {ligne});
    // Reopening the line does not bring the order back to its earlier state while 4 of its 10 are
    // still on a validated invoice.
    EXPECT_EQ(Etat(id), u"TRANSFORME"); // the invoice still takes it
    RetirerAppuisPaiements();
}
