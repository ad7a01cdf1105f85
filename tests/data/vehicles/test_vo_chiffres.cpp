/*
 * Checks the figures and texts of the vehicle trade without a database: margins and VAT,
 * normalising of prices, reservations, SQL fragments, and the links between document lines and
 * vehicles. Normaliser comes first for the figures: it completes the prices and rates from the tax
 * scheme, and Chiffres then computes from the completed record. The rest are functions fed with
 * small records or tables of cases, where the edge inputs matter most.
 */
#include "data/vehicles/VO.h"
#include "data/vehicles/VOVentes.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds a normalised record ready for Chiffres. The rate serves twice: as purchase and sale rate
// under normal VAT, and as the default margin rate handed to Normaliser.
TxVehiculeParc Fiche(const char* genre, const char* regime, const char* achat, const char* vente, double taux)
{
    TxVehiculeParc r;
    r.Genre = QString::fromLatin1(genre);
    r.TypeTva = QString::fromLatin1(regime);
    r.Statut = QStringLiteral("VENTE");
    // Prices go on the side that the scheme starts from: tax included for MARGE, before tax
    // otherwise. Normaliser derives the other side.
    if (r.TypeTva == QLatin1String("MARGE")) {
        r.PrixAchatTTC = M(achat);
        r.PrixVenteTTC = M(vente);
    } else {
        r.PrixAchatHT = M(achat);
        r.PrixVenteHT = M(vente);
        r.TauxTvaAchat = r.TauxTvaVente = taux;
    }
    r.Normaliser(taux);
    return r;
}

TEST(ChiffresVO, MargeEtTvaSurLaMarge)
{
    // Under MARGE at 20 %, 10000 - 8000 = 2000 includes the tax, so the base is 2000 / 1.2 =
    // 1666.67 and the VAT 333.33. Cessions of 300 raise the cost to 8300 and cut the planned
    // margin to 1366.67, but leave base and VAT alone. Under TVA, the VAT is 20 % of 10000 and the
    // margin 2000, or 1500 after cessions of 500.
    struct Cas {
        const char* regime;
        const char* achat;
        const char* vente;
        const char* cessions;
        const char* base;
        const char* tva;
        const char* avant;
        const char* revient;
        const char* prevue;
        bool avecPrix;
    } cas[] = {
        {"MARGE", "8000", "10000", "0", "1666.67", "333.33", "1666.67", "8000", "1666.67", true},
        {"MARGE", "8000", "10000", "300", "1666.67", "333.33", "1666.67", "8300", "1366.67", true},
        // A loss: no VAT, the base shows it.
        {"MARGE", "9000", "8500", "0", "-500", "0", "-500", "9000", "-500", true},
        // No sale price: every margin 0, the cost kept.
        {"MARGE", "8000", "0", "250", "0", "0", "0", "8250", "0", false},
        {"TVA", "8000", "0", "250", "0", "0", "0", "8250", "0", false},
        {"TVA", "8000", "10000", "500", "0", "2000", "2000", "8500", "1500", true},
    };
    for (const Cas& c : cas) {
        const TxVehiculeParc r = Fiche("VO", c.regime, c.achat, c.vente, 20);
        const TxChiffresVO f = r.Chiffres(M(c.cessions));
        const std::string nom = std::string(c.regime) + " " + c.achat + "/" + c.vente + "+" + c.cessions;
        EXPECT_EQ(f.BaseTvaMarge, M(c.base)) << nom;
        EXPECT_EQ(f.TvaVente, M(c.tva)) << nom;
        EXPECT_EQ(f.MargeAvantCessions, M(c.avant)) << nom;
        EXPECT_EQ(f.PrixRevient, M(c.revient)) << nom;
        EXPECT_EQ(f.MargePrevue, M(c.prevue)) << nom;
        EXPECT_EQ(f.Cessions, M(c.cessions)) << nom;
        // Tells a margin of 0 for lack of a sale price from a real one.
        EXPECT_EQ(f.AvecPrixDeVente, c.avecPrix) << nom;
    }
}

TEST(ChiffresVO, Normalisation)
{
    // Margin scheme: prices taken TTC, rates 0, the default margin rate.
    TxVehiculeParc r;
    r.Genre = QStringLiteral("VO");
    r.TypeTva = QStringLiteral("MARGE");
    r.PrixAchatTTC = M("8000");
    r.PrixVenteTTC = M("10000");
    r.TauxTvaAchat = r.TauxTvaVente = 20;
    // The argument is a default for the margin rate, which was not set. The 20 % entered on both
    // prices is cleared, because under the margin scheme no VAT is shown on them and both sides of
    // a price are equal.
    r.Normaliser(5.5);
    EXPECT_EQ(r.PrixAchatHT, M("8000"));
    EXPECT_EQ(r.PrixVenteHT, M("10000"));
    EXPECT_EQ(r.TauxTvaAchat, 0);
    EXPECT_EQ(r.TauxTvaVente, 0);
    EXPECT_EQ(r.TauxTvaMarge, 5.5);

    // New vehicles are never on the margin; an unknown kind is a used one.
    r.Genre = QStringLiteral("VN");
    // The record still carries MARGE from above, and the kind VN forces it to TVA.
    r.Normaliser(20);
    EXPECT_EQ(r.TypeTva, QStringLiteral("TVA"));
    r.Genre = QStringLiteral("XX");
    r.Normaliser(20);
    EXPECT_EQ(r.Genre, QStringLiteral("VO"));

    // Normal VAT entered TTC only, then both ways: HT wins.
    TxVehiculeParc t;
    t.Genre = QStringLiteral("VO");
    t.TypeTva = QStringLiteral("TVA");
    t.TauxTvaVente = 20;
    t.PrixVenteTTC = M("12000");
    t.TauxTvaMarge = 20;
    // Only the tax-included price is known, so 12000 / 1.2 gives 10000 before tax. The margin rate
    // has no meaning under normal VAT and goes back to 0.
    t.Normaliser(20);
    EXPECT_EQ(t.PrixVenteHT, M("10000"));
    EXPECT_EQ(t.TauxTvaMarge, 0);
    // The 12000 from the first pass is now stale: 9000 × 1.2 = 10800 replaces it.
    t.PrixVenteHT = M("9000");
    t.Normaliser(20);
    EXPECT_EQ(t.PrixVenteTTC, M("10800"));
    // The negative rate is brought to 0, so the tax-included price is the price itself, rounded up
    // from 100.005 to 100.01.
    t.PrixAchatHT = M("100.005");
    t.TauxTvaAchat = -5;
    t.Normaliser(20);
    EXPECT_EQ(t.TauxTvaAchat, 0);
    EXPECT_EQ(t.PrixAchatTTC, M("100.01"));
}

TEST(ChiffresVO, ArrondiAuCentime)
{
    // Halves round away from zero, on both signs. A double often sits just under the half it
    // stands for, as 2.675 does, so a tiny tolerance is needed: 1.00499999999 goes up to 1.01,
    // whereas 1.004999 is too far off and stays at 1.00.
    struct Cas {
        double x;
        const char* attendu;
    } cas[] = {{2.675, "2.68"},         {-2.675, "-2.68"}, {1.004999, "1.00"}, {1.00499999999, "1.01"},
               {0, "0"},                {0.005, "0.01"},   {-0.004, "0"},      {12345678.125, "12345678.13"}};
    for (const Cas& c : cas)
        EXPECT_EQ(ArrondirAuCentime(c.x), M(c.attendu)) << c.x;
}

TEST(ChiffresVO, JoursEtPieceIdentite)
{
    TxVehiculeParc r;
    // With no entry date there is nothing to count from, and the result is 0.
    EXPECT_EQ(r.Jours(DateHeure::Depuis(2025, 1, 10)), 0);
    r.DateEntree = DateHeure::Depuis(2025, 1, 1);
    // From 1 to 10 January is 9 days, and the hour of 18 adds nothing.
    EXPECT_EQ(r.Jours(DateHeure::Depuis(2025, 1, 10, 18)), 9);
    // An exit date before the entry would give a negative stay, which is held at 0.
    r.DateSortie = DateHeure::Depuis(2024, 12, 1);
    EXPECT_EQ(r.Jours(DateHeure::Depuis(2025, 1, 10)), 0);

    // The parts are trimmed and joined with their own separators. Once nature, number and date are
    // emptied below, no stray "n°", "du" or comma may remain.
    r.PieceNature = QStringLiteral(" CNI ");
    r.PieceNumero = QStringLiteral("123");
    r.PieceDate = DateHeure::Depuis(2020, 3, 4);
    r.PieceAutorite = QStringLiteral(" Préfecture ");
    EXPECT_EQ(r.PieceIdentite(), QStringLiteral("CNI n° 123 du 04/03/2020, Préfecture"));
    r.PieceNature.clear();
    r.PieceNumero.clear();
    r.PieceDate = DateHeure();
    EXPECT_EQ(r.PieceIdentite(), QStringLiteral("Préfecture"));
}

TEST(ChiffresVO, LibellesEtSql)
{
    // Unknown codes still get a label: the status falls back to "En préparation" and the kind to
    // "Occasion".
    EXPECT_EQ(LibelleStatutVO(QStringLiteral("INCONNU")), QStringLiteral("En préparation"));
    EXPECT_EQ(LibelleGenreVO(QStringLiteral("XX")), QStringLiteral("Occasion"));
    EXPECT_EQ(LibelleTypeTvaVO(QStringLiteral("MARGE")), QStringLiteral("TVA sur la marge"));
    EXPECT_EQ(LibelleOrigineVO(QStringLiteral("REPRISE")), QStringLiteral("Reprise"));
    EXPECT_EQ(StatutsSaisissablesVO(), QStringList({QStringLiteral("PREPARATION"), QStringLiteral("VENTE"),
                                                    QStringLiteral("RESERVE"), QStringLiteral("DETRUIT")}));
    const QString s = SqlLibelleStatutVO(QStringLiteral("P.STATUT"));
    // Each label is cast to the same type, so the branches of the CASE agree whatever the length
    // of their text.
    EXPECT_TRUE(s.startsWith(QStringLiteral("CASE P.STATUT WHEN 'PREPARATION' THEN CAST('En préparation' AS VARCHAR(40))")));
    EXPECT_TRUE(s.contains(QStringLiteral(" WHEN 'ANNULE' THEN CAST('Reprise annulée' AS VARCHAR(40)) END")));
    EXPECT_EQ(SqlLibelleGenreVO(QStringLiteral("G")),
              QStringLiteral("CASE G WHEN 'VN' THEN CAST('Neuf' AS VARCHAR(40)) ELSE CAST('Occasion' AS VARCHAR(40)) END"));
    // The prefix is trimmed and upper-cased, then a dash is added: LP- takes three characters, so
    // the digits start at the fourth.
    EXPECT_EQ(SqlChiffresPolice(QStringLiteral(" lp ")),
              QStringLiteral("CASE WHEN P.NUMERO_POLICE STARTING WITH 'LP-' THEN SUBSTRING(P.NUMERO_POLICE FROM 4) END"));
    // The quote is doubled in the SQL literal but is one character in the data. O'- therefore also
    // measures three, and the start stays at 4.
    EXPECT_EQ(SqlChiffresPolice(QStringLiteral("O'")),
              QStringLiteral("CASE WHEN P.NUMERO_POLICE STARTING WITH 'O''-' THEN SUBSTRING(P.NUMERO_POLICE FROM 4) END"));
    EXPECT_EQ(SqlChiffresPolice(QString()), QStringLiteral("P.NUMERO_POLICE"));
    // Eighteen digits is the longest accepted number, and any such value fits a signed 64-bit
    // integer, which is not true of nineteen.
    for (const char* oui : {"0", "42", "123456789012345678"})
        EXPECT_TRUE(EstNumeroSimple(QString::fromLatin1(oui))) << oui;
    // The last entry holds full-width digits, which Unicode counts as digits but which are refused
    // here. It is also why this loop decodes UTF-8 and not Latin-1.
    for (const char* non : {"", "1234567890123456789", "4 2", "-4", "４２"})
        EXPECT_FALSE(EstNumeroSimple(QString::fromUtf8(non))) << non;
}

TEST(ChiffresVO, Reservations)
{
    TxVehiculeParc r;
    r.Statut = QStringLiteral("RESERVE");
    r.ReservePour = QStringLiteral("Martin");
    r.IdReserve = 12;
    r.IdPieceCommande = 5;
    r.NumeroCommande = QStringLiteral("CC-000005");
    r.DateReservation = DateHeure::Depuis(2025, 6, 2);
    EXPECT_EQ(TxParcVO::TexteReservation(r), QStringLiteral("Réservé pour Martin · bon de commande CC-000005 du 02/06/2025"));
    // By an order: its customer only.
    EXPECT_TRUE(TxParcVO::RefusReservation(r, 12, QStringLiteral("AB-123-CD")).isEmpty());
    EXPECT_TRUE(TxParcVO::RefusReservation(r, 13, QStringLiteral("AB-123-CD"))
                    .startsWith(QStringLiteral("AB-123-CD est réservé pour Martin par le bon de commande CC-000005 du 02/06/2025.")));
    r.IdReserve = 0;
    // Two customer ids of 0 are not a match: an order with no known customer blocks everybody.
    EXPECT_FALSE(TxParcVO::RefusReservation(r, 0, QStringLiteral("X")).isEmpty());
    // By hand: a typed name alone blocks nobody.
    r.IdPieceCommande = 0;
    EXPECT_TRUE(TxParcVO::RefusReservation(r, 13, QStringLiteral("X")).isEmpty());
    // A reservation by hand blocks other customers once it names one by id. The message then
    // points to the status on the record, since there is no order to refer to.
    r.IdReserve = 12;
    EXPECT_EQ(TxParcVO::RefusReservation(r, 13, QStringLiteral("X")),
              QStringLiteral("X est réservé pour Martin. Pour le vendre à un autre client, repassez d'abord son statut à "
                             "« En vente » sur sa fiche."));
    // The status decides: the reservation fields are still filled in, yet they count for nothing
    // once the vehicle is back on sale.
    r.Statut = QStringLiteral("VENTE");
    EXPECT_TRUE(TxParcVO::TexteReservation(r).isEmpty());
    EXPECT_TRUE(TxParcVO::RefusReservation(r, 13, QStringLiteral("X")).isEmpty());
}

TEST(LiensVO, LectureEtEcriture)
{
    // A link is valid only when Role is filled. Other fields may keep what was parsed from a
    // refused text: "VENTE:-3" leaves -3 in IdParc and "REPRISE:0:TVA" leaves TVA. A trade-in
    // without a scheme takes MARGE.
    struct Cas {
        const char* texte;
        const char* role;
        int parc;
        int vehicule;
        const char* tva;
    } cas[] = {
        {"vente:12", "VENTE", 12, 0, ""},       {"VENTE:0", "", 0, 0, ""},         {"VENTE:x", "", 0, 0, ""},
        {"VENTE", "", 0, 0, ""},                {"VENTE:", "", 0, 0, ""},          {"AUTRE:12", "", 0, 0, ""},
        {"REPRISE:845", "REPRISE", 0, 845, "MARGE"}, {"reprise:845:tva", "REPRISE", 0, 845, "TVA"},
        {"REPRISE:0:TVA", "", 0, 0, "TVA"},     {"  ", "", 0, 0, ""},              {"VENTE:-3", "", -3, 0, ""},
    };
    for (const Cas& c : cas) {
        const TxLienVO l = TxLienVO::De(QString::fromLatin1(c.texte));
        EXPECT_EQ(l.Role, QString::fromLatin1(c.role)) << c.texte;
        EXPECT_EQ(l.IdParc, c.parc) << c.texte;
        EXPECT_EQ(l.IdVehicule, c.vehicule) << c.texte;
        EXPECT_EQ(l.TypeTva, QString::fromLatin1(c.tva)) << c.texte;
    }
    EXPECT_EQ(TxLienVO::Vente(12), QStringLiteral("VENTE:12"));
    // Writing upper-cases the scheme and fills in MARGE when it is empty, so the text written
    // always names one.
    EXPECT_EQ(TxLienVO::Reprise(845, QStringLiteral("tva")), QStringLiteral("REPRISE:845:TVA"));
    EXPECT_EQ(TxLienVO::Reprise(845, QString()), QStringLiteral("REPRISE:845:MARGE"));
}

TEST(LiensVO, TextesDuVehicule)
{
    TxVehicule v;
    // With no plate the VIN serves as reference, cut from 60 to 50 characters. The plate set below
    // takes precedence, trimmed.
    v.Vin = QString(60, u'V');
    EXPECT_EQ(TxVentesVO::ReferenceVehicule(v), QString(50, u'V'));
    v.Immatriculation = QStringLiteral(" AB-123-CD ");
    EXPECT_EQ(TxVentesVO::ReferenceVehicule(v), QStringLiteral("AB-123-CD"));
    v.Marque = QStringLiteral(" Rivura ");
    // Runs of spaces inside the text shrink to one, and the missing model leaves no gap.
    v.VersionModele = QStringLiteral("1.5   dCi");
    EXPECT_EQ(TxVentesVO::DesignationVehicule(v), QStringLiteral("Rivura 1.5 dCi"));

    const QString mention = QStringLiteral("Régime particulier - Biens d'occasion");
    EXPECT_EQ(TxVentesVO::LibelleVente(v, true), QStringLiteral("Rivura 1.5 dCi. ") + mention);
    EXPECT_EQ(TxVentesVO::LibelleVente(v, false), QStringLiteral("Rivura 1.5 dCi"));
    // When the label is too long the description gives way, not the legal mention, which must stay
    // whole at the end within 250 characters.
    v.VersionModele = QString(400, u'x');
    const QString l = TxVentesVO::LibelleVente(v, true);
    EXPECT_LE(l.size(), 250);
    EXPECT_TRUE(l.endsWith(mention));
    // With nothing to describe, the mention stands alone, without the ". " that normally precedes
    // it.
    EXPECT_EQ(TxVentesVO::LibelleVente(TxVehicule(), true), mention);
}

TEST(LiensVO, PiecesEtAcompte)
{
    TxPieceVente p;
    p.TypePiece = QStringLiteral("FACCLI");
    EXPECT_TRUE(TxVentesVO::PieceVendable(p));
    p.TypePiece = QStringLiteral("FACFOU");
    EXPECT_FALSE(TxVentesVO::PieceVendable(p));
    p.TypePiece = QStringLiteral("AVOCLI");
    EXPECT_FALSE(TxVentesVO::PieceVendable(p));

    p.TypePiece = QStringLiteral("CDECLI");
    TxLigneVente l;
    l.Reference = QStringLiteral("AB-123-CD");
    l.CodeTva = QStringLiteral("marge");
    l.LienModule = TxLienVO::Vente(3);
    p.Lignes = {l};
    // TvaAcompte takes both values by reference and changes them only when the document calls for
    // it, so they start with the normal rate.
    QString code = QStringLiteral("N20");
    double taux = 20;
    TxVentesVO::TvaAcompte(p, code, taux);
    EXPECT_EQ(code, QStringLiteral("N20")) << "pas une pièce du négoce";
    // The document belongs to the trade through this mode, compared without regard to case or
    // outer spaces. Before it was set, the same margin line had no effect.
    p.ModeModule = QStringLiteral(" vovn ");
    TxVentesVO::TvaAcompte(p, code, taux);
    EXPECT_EQ(code, QStringLiteral("MARGE"));
    EXPECT_EQ(taux, 0);
    // The first counting sale line decides.
    code = QStringLiteral("N20");
    taux = 20;
    // The first line now carries N20 and the margin line comes second. If a later line could win,
    // the code would turn to MARGE and the rate to 0.
    p.Lignes[0].CodeTva = QStringLiteral("N20");
    p.Lignes.push_back(l);
    TxVentesVO::TvaAcompte(p, code, taux);
    EXPECT_EQ(code, QStringLiteral("N20"));
    EXPECT_EQ(taux, 20);
}

TEST(LiensVO, NumeroDeModele)
{
    // 0 stands for the latest template, and whatever is not a positive number leads to it: the
    // word "dernier" in any case, a negative number, letters or an empty text.
    struct Cas {
        const char* valeur;
        int attendu;
    } cas[] = {{"dernier", 0}, {" DERNIER ", 0}, {"-3", 0}, {"abc", 0}, {"2", 2}, {"0", 0}, {"", 0}};
    for (const Cas& c : cas)
        EXPECT_EQ(TxVentesVO::NumeroModele(QString::fromLatin1(c.valeur)), c.attendu) << c.valeur;
}

} // namespace
