// Sales documents held in memory converted to the model, with their context.
#include "einvoice/Conversion.h"
#include "einvoice/Eligibilite.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;
namespace Fe = zov::TxFactureElectronique;

namespace {

// Article ids that Contexte() ties to the natures BIEN and SERVICE. A line with another id, such
// as 0 or 9 below, has no nature of its own in the context.
constexpr int32_t Bien = 1;
constexpr int32_t Service = 2;

// The default code "T" is in no list of the context, which holds no VAT codes, so the category of
// such a line comes from its rate.
TxLigneVente L(int32_t article, double quantite, const char* prix, double taux, const char* code = "T", double remise = 0)
{
    TxLigneVente l;
    l.IdArticle = article;
    l.Reference = QStringLiteral("REF%1").arg(article);
    // The line break inside the label is deliberate: the converted designation must be on one
    // line, "Article 1".
    l.Libelle = QStringLiteral("Article\r\n%1").arg(article);
    l.Quantite = quantite;
    l.Unite = QStringLiteral("U");
    l.PrixUnitaireHt = M(prix);
    l.Remise = remise;
    l.TauxTva = taux;
    l.CodeTva = QString::fromLatin1(code);
    return l;
}

// The lines are taken by value because they get their Ordre here, from 1. The totals are computed
// last, from the numbered lines; a test that then sets a discount, carriage or deposit must call
// CalculerTotaux again before it compares totals.
TxPieceVente Piece(const char* type, QVector<TxLigneVente> lignes)
{
    TxPieceVente p;
    p.Vider();
    // Shows up again in the number of a draft, BROUILLON-42.
    p.Id = 42;
    p.TypePiece = QString::fromLatin1(type);
    p.Numero = QStringLiteral("FA-1");
    p.Etat = QStringLiteral("VALIDE");
    p.DatePiece = DateHeure::Depuis(2026, 3, 10);
    p.Facturation.Nom = QStringLiteral("Client SA");
    p.Facturation.Ville = QStringLiteral("Lyon");
    p.Facturation.Pays = QStringLiteral("FR");
    for (int i = 0; i < lignes.size(); ++i)
        lignes[i].Ordre = i + 1;
    p.Lignes = lignes;
    p.CalculerTotaux();
    return p;
}

// The least a conversion needs to go without unwanted notes: seller, business customer, electronic
// address, terms, and one mention, whose absence would be noted. Donnee holds the article id,
// which is how a line finds its nature.
TxFeContexte Contexte()
{
    TxFeContexte c;
    c.Vendeur.Nom = QStringLiteral("Garage");
    c.Vendeur.Adresse.Pays = QStringLiteral("FR");
    c.ClientStatut = QStringLiteral("ENTREPRISE");
    c.ClientAdresseElectronique = {QStringLiteral("552100554"), QStringLiteral("0225")};
    c.LibelleReglement = QStringLiteral("Comptant");
    c.Mentions = {{QStringLiteral("Pénalités"), QStringLiteral("PMD"), QStringLiteral("TOUJOURS")}};
    TxCodeLibelle b, s;
    b.Code = QStringLiteral("BIEN");
    b.Donnee = Bien;
    s.Code = QStringLiteral("SERVICE");
    s.Donnee = Service;
    c.Natures = {b, s};
    return c;
}

// Compares whole notes, not parts of them, so a changed word in a message fails the test.
bool Note(const TxFacture& f, const QString& texte) { return f.Manques.contains(texte); }

TEST(Conversion, LignesEtPrix)
{
    // Five lines go in and three come out: the text line and the one marked NonCompris are
    // dropped. The numbers aren't closed up: the free line was fourth and stays "4", so it can be
    // found again in the document.
    TxLigneVente texte;
    texte.TypeLigne = QStringLiteral("TEXTE");
    texte.Libelle = QStringLiteral("Texte");
    TxLigneVente exclue = L(Bien, 1, "5.00", 20);
    exclue.NonCompris = true;
    TxLigneVente gratuite = L(Bien, 1, "0.00", 20);
    gratuite.Unite = QStringLiteral("sac");
    gratuite.Libelle = QStringLiteral("  ");
    TxPieceVente p = Piece("FACCLI", {L(Bien, 1, "12.34", 20, "T", 10), texte, exclue, gratuite, L(Service, 2, "30.00", 20)});

    const TxFacture f = Fe::Convertir(p, Contexte());
    ASSERT_EQ(f.Lignes.size(), 3);
    const TxFeLigne& r = f.Lignes[0];
    EXPECT_EQ(r.Numero, u"1");
    EXPECT_EQ(r.Designation, u"Article 1");
    EXPECT_DOUBLE_EQ(r.PrixBrut, 12.34);
    // The discount on the price isn't rounded: 10 % of 12.34 is 1.234, leaving 11.106. Only the
    // line amount is rounded, to 11.11, and that is the figure the totals are built on.
    EXPECT_DOUBLE_EQ(r.RemisePrix, 1.234);
    EXPECT_NEAR(r.PrixNet, 11.106, 1e-12);
    EXPECT_EQ(r.MontantNet, M("11.11"));
    EXPECT_EQ(r.Categorie, u"S");
    EXPECT_FALSE(r.EstService);
    // A counting line of amount 0 is a line; a blank label takes the reference.
    EXPECT_EQ(f.Lignes[1].Numero, u"4");
    EXPECT_EQ(f.Lignes[1].Designation, u"REF1");
    EXPECT_EQ(f.Lignes[1].Unite, u"C62");
    EXPECT_DOUBLE_EQ(f.Lignes[1].PrixBrut, 0);
    EXPECT_TRUE(f.Lignes[2].EstService);
    EXPECT_TRUE(Note(f, QStringLiteral("unité « sac » sans code normalisé : C62 (l'unité)")));
    // One article of goods and one service make a mixed invoice, hence M.
    EXPECT_EQ(f.CadreFacturation, u"M1");
    EXPECT_EQ(f.TotalHt, p.TotalHtNet);
    EXPECT_EQ(f.TotalTtc, p.TotalTtc);
    // A difference between converted and original totals would appear as a note starting with
    // ÉCART; none may be there.
    for (const QString& m : f.Manques)
        EXPECT_FALSE(m.startsWith(QStringLiteral("ÉCART"))) << m.toStdString();
    EXPECT_EQ(SansAvertissements(ControlerFacture(f)), QStringList());
}

TEST(Conversion, TypeEtNumero)
{
    const QString essai = QStringLiteral("document qui n'est pas une facture : converti comme une facture, pour essai");
    // A quote is converted all the same, as type 380, and the note says it is a trial.
    TxFacture f = Fe::Convertir(Piece("DEVCLI", {L(Bien, 1, "10.00", 20)}), Contexte());
    EXPECT_EQ(f.TypeCode, u"380");
    EXPECT_TRUE(Note(f, essai));

    TxPieceVente brouillon = Piece("FACCLI", {L(Bien, 1, "10.00", 20)});
    // Without a number the id is used, 42 here. A draft is still an invoice type, so the trial
    // note must not come.
    brouillon.Numero.clear();
    brouillon.Etat = QStringLiteral("BROUILLON");
    f = Fe::Convertir(brouillon, Contexte());
    EXPECT_EQ(f.Numero, u"BROUILLON-42");
    EXPECT_TRUE(Note(f, QStringLiteral("document non numéroté : numéro de brouillon")));
    EXPECT_FALSE(Note(f, essai));

    f = Fe::Convertir(Piece("AVACLI", {L(Bien, 1, "10.00", 20)}), Contexte());
    EXPECT_EQ(f.TypeCode, u"503");
    EXPECT_TRUE(Note(f, QStringLiteral("avoir sans la facture qu'il corrige (BT-25) : la règle française BR-FR-CO-05 le refuse")));

    TxFeContexte c = Contexte();
    // A type set in the context wins: the same DEVCLI that gave 380 above now gives 389.
    c.TypeCode = QStringLiteral("389");
    c.FacturesAnterieures = {{QStringLiteral("FA-0"), DateHeure::Depuis(2026, 1, 5)}};
    // Notes of the context are kept and come before those of the conversion.
    c.Manques = {QStringLiteral("du contexte")};
    c.Mentions.clear();
    f = Fe::Convertir(Piece("DEVCLI", {L(Bien, 1, "10.00", 20)}), c);
    EXPECT_EQ(f.TypeCode, u"389");
    ASSERT_EQ(f.FacturesAnterieures.size(), 1);
    EXPECT_EQ(f.Manques.first(), u"du contexte");
    EXPECT_TRUE(Note(f, QStringLiteral("aucune mention : pénalités, indemnité de 40 €, escompte (BT-22)")));
}

TEST(Conversion, RemiseEtEscompteParTaux)
{
    TxPieceVente p = Piece("FACCLI", {L(Bien, 3, "33.33", 20), L(Bien, 1, "19.99", 10, "T10"), L(Bien, 2, "7.77", 20)});
    p.RemisePied = 5;
    p.EscomptePied = 2;
    // Piece computed its totals before the two percentages were set, so they are computed again.
    p.CalculerTotaux();
    // Guards against an empty proof: with a discount or an early-payment discount rounded to
    // nothing, the comparisons below would say little.
    ASSERT_FALSE(p.TotalRemisePied.EstNul());
    ASSERT_FALSE(p.TotalEscompte.EstNul());

    const TxFacture f = Fe::Convertir(p, Contexte());
    ASSERT_EQ(f.Tva.size(), 2);
    // The discount and the early-payment discount are merged into one allowance per VAT rate: two
    // rates, two allowances, in the same order as the VAT breakdown.
    ASSERT_EQ(f.RemisesCharges.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const TxFeRemiseCharge& rc = f.RemisesCharges[i];
        EXPECT_FALSE(rc.EstCharge);
        EXPECT_EQ(rc.Motif, u"Remise, escompte");
        EXPECT_EQ(rc.CodeMotif, u"95");
        EXPECT_DOUBLE_EQ(rc.TauxTva, f.Tva[i].Taux);
        Monnaie lignes;
        for (const TxFeLigne& l : f.Lignes)
            if (l.TauxTva == rc.TauxTva)
                lignes += l.MontantNet;
        // The allowance is the gap between the lines of a rate and its VAT base, not a percentage
        // worked out again, so no cent is lost in rounding. At 20 % the lines are 99.99 + 15.54 =
        // 115.53, and the allowance is 115.53 less the base.
        EXPECT_EQ(rc.Montant, lignes - f.Tva[i].Base);
    }
    EXPECT_EQ(SansAvertissements(ControlerFacture(f)), QStringList());
    EXPECT_TRUE(MontantsEgaux(f.NetAPayer, p.NetAPayer));
}

TEST(Conversion, PortEtFraisLibres)
{
    TxPieceVente p = Piece("FACCLI", {L(Bien, 1, "100.00", 10, "T10"), L(Bien, 1, "50.00", 5.5, "T5")});
    p.PortHt = M("15.00");
    p.PortCodeTva = QStringLiteral("T20");
    p.PortTauxTva = 20;
    // Given no VAT code, so its rate has to be found from the rest of the document: 10, 5.5 and
    // the carriage's 20.
    p.FraisHt = M("8.00");
    p.Libres[0].Libelle = QStringLiteral("Emballage");
    p.Libres[0].Montant = M("4.00");
    p.Libres[1].Libelle = QStringLiteral("Geste");
    // A negative free amount becomes an allowance, whereas the positive ones are charges.
    p.Libres[1].Montant = M("-3.00");
    p.CalculerTotaux();

    const TxFacture f = Fe::Convertir(p, Contexte());
    // Only a minimum, since the test fixes the places of the first three entries and finds "Geste"
    // by its sign.
    ASSERT_GE(f.RemisesCharges.size(), 3);
    const TxFeRemiseCharge& port = f.RemisesCharges[0];
    EXPECT_TRUE(port.EstCharge);
    EXPECT_EQ(port.Motif, u"Port");
    EXPECT_EQ(port.CodeMotif, u"FC");
    EXPECT_DOUBLE_EQ(port.TauxTva, 20);
    EXPECT_EQ(port.Categorie, u"S");
    // Without a code the fees take the highest rate met, the carriage's.
    EXPECT_EQ(f.RemisesCharges[1].Motif, u"Frais");
    EXPECT_DOUBLE_EQ(f.RemisesCharges[1].TauxTva, 20);
    EXPECT_EQ(f.RemisesCharges[2].Motif, u"Emballage");
    for (const TxFeRemiseCharge& rc : f.RemisesCharges)
        if (!rc.EstCharge)
            EXPECT_EQ(rc.Motif, u"Geste");
    EXPECT_EQ(SansAvertissements(ControlerFacture(f)), QStringList());
    for (const QString& m : f.Manques)
        EXPECT_FALSE(m.startsWith(QStringLiteral("ÉCART"))) << m.toStdString();

    // Carriage without a code or rate takes the highest rate of the lines, 10 against 5.5.
    TxPieceVente sansCode = Piece("FACCLI", {L(Bien, 1, "100.00", 10, "T10"), L(Bien, 1, "50.00", 5.5, "T5")});
    sansCode.PortHt = M("15.00");
    sansCode.CalculerTotaux();
    const TxFacture g = Fe::Convertir(sansCode, Contexte());
    ASSERT_FALSE(g.RemisesCharges.isEmpty());
    EXPECT_DOUBLE_EQ(g.RemisesCharges[0].TauxTva, 10);

    // With no line and no code there is no rate to take. The carriage is then left out of the
    // charges and a note tells why.
    TxPieceVente vide = Piece("FACCLI", {});
    vide.PortHt = M("15.00");
    const TxFacture h = Fe::Convertir(vide, Contexte());
    EXPECT_TRUE(h.RemisesCharges.isEmpty());
    EXPECT_TRUE(Note(h, QStringLiteral("Port sans ligne ni code de TVA : le document ne lui donne aucune TVA")));
}

TEST(Conversion, NatureDuDocument)
{
    // A deposit of a services-only origin: its free line is a service too.
    TxLigneVente libre = L(0, 1, "100.00", 20);
    TxFeContexte c = Contexte();
    // Article 0 has no nature in the context, so the nature of the original document decides: "S"
    // makes the line a service and the invoice S1.
    c.NatureOrigine = QStringLiteral("S");
    TxFacture f = Fe::Convertir(Piece("ACOCLI", {libre}), c);
    EXPECT_EQ(f.CadreFacturation, u"S1");
    ASSERT_EQ(f.Lignes.size(), 1);
    EXPECT_TRUE(f.Lignes[0].EstService);

    struct Cas {
        QVector<int32_t> Articles;
        const char* Cadre;
    };
    // The letter follows the natures of the lines, B, S or M for both, and the digit goes from 1
    // to 4 once invoiced deposits are deducted. The 60.00 must come back as the amount already
    // paid.
    for (const Cas& k : {Cas{{Bien}, "B4"}, Cas{{Service}, "S4"}, Cas{{Bien, Service}, "M4"}}) {
        QVector<TxLigneVente> lignes;
        for (int32_t a : k.Articles)
            lignes << L(a, 1, "100.00", 20);
        TxPieceVente p = Piece("FACCLI", lignes);
        p.AcomptesFactures = M("60.00");
        p.CalculerTotaux();
        f = Fe::Convertir(p, Contexte());
        EXPECT_EQ(f.CadreFacturation, QString::fromLatin1(k.Cadre));
        EXPECT_EQ(f.DejaPaye, M("60.00"));
        EXPECT_TRUE(MontantsEgaux(f.NetAPayer, p.NetAPayer));
    }

    // Article 9 isn't among the natures; as a COMPOSE line it is counted as goods, B1.
    TxLigneVente kit = L(9, 1, "80.00", 20);
    kit.TypeArticle = QStringLiteral("COMPOSE");
    EXPECT_EQ(Fe::Convertir(Piece("FACCLI", {kit}), Contexte()).CadreFacturation, u"B1");
}

TEST(Conversion, EcartAvecLeDocument)
{
    TxPieceVente p = Piece("FACCLI", {L(Bien, 1, "100.00", 20)});
    // Only the total is altered after the calculation, to fake a difference. 0.0049 stays silent;
    // 0.0001 more makes 0.0050, and the note appears with 120 against 120,005. The tolerance is
    // thus under half a cent, the half itself excluded.
    p.TotalTtc += M("0.0049");
    EXPECT_TRUE(Fe::Remarques(Fe::Convertir(p, Contexte())).isEmpty());
    p.TotalTtc += M("0.0001");
    const TxFacture f = Fe::Convertir(p, Contexte());
    EXPECT_TRUE(Note(f, QStringLiteral("ÉCART avec le document : HT 100 / 100, TVA 20 / 20, TTC 120 / 120,005")));
    // NetAPayer of the document wasn't touched, so a second note about it would be wrong.
    EXPECT_EQ(f.Manques.filter(QStringLiteral("net à payer")), QStringList());
    EXPECT_TRUE(Fe::Bloquants(p, Contexte(), f, DateHeure::Depuis(2026, 3, 31))
                    .contains(QStringLiteral("La facture ne reprend pas les totaux du document (ÉCART avec le document : HT 100 / 100, "
                                             "TVA 20 / 20, TTC 120 / 120,005) : signalez-le au support.")));
    // The difference is already reported as blocking, and so is left out of the plain remarks.
    EXPECT_TRUE(Fe::Remarques(f).filter(QStringLiteral("ÉCART")).isEmpty());
}

} // namespace
