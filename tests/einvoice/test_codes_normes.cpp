// Unit codes and VAT categories from a context held in memory.
#include "einvoice/CodesNormes.h"

#include <gtest/gtest.h>

using namespace zov;
namespace Fe = zov::TxFactureElectronique;

namespace {

// With an empty context only the built-in table can answer. The rows pin what is ignored before
// the lookup: case, inner and outer spaces and a final dot, so "m²", "M2" and "m 2" all give MTK.
// C62 has two meanings that the flag tells apart: "forfait" and an empty text reach it as known,
// "sac" and "Mètre" as unknown.
TEST(UnitesNormees, TableIntegree)
{
    struct Cas {
        const char* Texte;
        const char* Code;
        bool Inconnue;
    };
    const Cas cas[] = {
        {"m²", "MTK", false},   {"M2", "MTK", false},     {"m 2", "MTK", false}, {"Pce.", "H87", false},
        {"ml", "LM", false},    {"kg", "KGM", false},     {"  h ", "HUR", false}, {"forfait", "C62", false},
        {"", "C62", false},     {"sac", "C62", true},     {"Mètre", "C62", true}, {"m³", "MTQ", false},
    };
    const TxFeContexte vide;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Texte);
        // Starts at the opposite of the expected value, so a call that forgets to write the flag
        // fails on the known and the unknown rows alike.
        bool inconnue = !c.Inconnue;
        EXPECT_EQ(Fe::UniteNormee(QString::fromUtf8(c.Texte), vide, inconnue), QString::fromLatin1(c.Code));
        EXPECT_EQ(inconnue, c.Inconnue);
    }
}

TEST(UnitesNormees, LUniteDuDossierPasseAvant)
{
    // In a dossier unit the norm code sits in Libelle and the text used on the lines in Code. "
    // pce " finds "PCE" once trimmed, whatever its case, and gives XPP. "Pce." keeps its dot
    // there, finds nothing and falls through to the built-in H87.
    TxFeContexte c;
    TxCodeLibelle u;
    u.Code = QStringLiteral("PCE");
    u.Libelle = QStringLiteral("XPP");
    c.Unites << u;
    bool inconnue = true;
    EXPECT_EQ(Fe::UniteNormee(QStringLiteral(" pce "), c, inconnue), u"XPP");
    EXPECT_FALSE(inconnue);
    // The stored text is looked up trimmed, the table normalises further.
    EXPECT_EQ(Fe::UniteNormee(QStringLiteral("Pce."), c, inconnue), u"H87");
}

// One row holds both sides of a case. Zone, Statut, NumeroTva and Regime go into the context,
// Taux, ServicesSeuls and Code are passed to the call itself, and the fields from Categorie on are
// the expected result.
struct CasTva {
    const char* Nom;
    double Taux;
    bool ServicesSeuls;
    const char* Code;
    const char* Zone;
    const char* Statut;
    const char* NumeroTva;
    const char* Regime;
    const char* Categorie;
    const char* Motif;
    const char* Vatex;
    const char* Note; // the only note, or ""
};

// The dossier's codes: T20 "S", EXO "E" with reason and VATEX, FRA "E" bare,
// SURE "S" (contradicted at 0), T0 and ZERO without category.
TxFeContexte ContexteTva(const CasTva& c)
{
    TxFeContexte x;
    // Positional initialisation: code, label, category, VATEX code, then the legal reason.
    // Swapping the last two would still compile, as both are strings, and only the EXO row would
    // show it.
    x.Tvas = {{QStringLiteral("T20"), QStringLiteral("TVA 20 %"), QStringLiteral("S"), {}, {}},
              {QStringLiteral("EXO"), QStringLiteral("Exonéré"), QStringLiteral("E"), QStringLiteral("VATEX-EU-132"),
               QStringLiteral("Article 261")},
              {QStringLiteral("FRA"), QStringLiteral("Franchise"), QStringLiteral("E"), {}, {}},
              {QStringLiteral("SURE"), QStringLiteral("Normal"), QStringLiteral("S"), {}, {}},
              {QStringLiteral("T0"), QStringLiteral("Taux zéro"), {}, {}, {}},
              {QStringLiteral("ZERO"), QString(), {}, {}, {}}};
    // The label list repeats the same codes, so both lists of the context agree. Labels matter to
    // the result: T0 has no reason of its own, and its "Taux zéro" is what comes out as the
    // reason.
    for (const TxFeCodeTva& t : x.Tvas) {
        TxCodeLibelle l;
        l.Code = t.Code;
        l.Libelle = t.Libelle;
        x.LibellesTva << l;
    }
    x.ZoneFacturation = QString::fromLatin1(c.Zone);
    x.ClientStatut = QString::fromLatin1(c.Statut);
    x.ClientNumeroTva = QString::fromLatin1(c.NumeroTva);
    x.RegimeTva = QString::fromLatin1(c.Regime);
    return x;
}

TEST(CategoriesTva, ParCodeEtParClient)
{
    const char* const k = "catégorie de TVA à 0 % déduite du client (K) : à poser sur le code de TVA";
    // A rate above 0 gives S even for T10, which the dossier doesn't know. At 0 the category of
    // the code comes first, found in lower case too ("exo"). Without one the customer decides: an
    // EU business with a VAT number gives K, or AE when there are only services; a blank number or
    // a private person falls back to E. Outside the EU it is G, even for a private person. The
    // "franchise" regime replaces the bare reason of FRA with the legal text and its VATEX code.
    const CasTva cas[] = {
        {"normal", 20, false, "T20", "FR", "ENTREPRISE", "", "", "S", "", "", ""},
        {"taux sans categorie", 10, false, "T10", "FR", "ENTREPRISE", "", "", "S", "", "", ""},
        {"exonere du dossier", 0, false, "exo", "FR", "ENTREPRISE", "", "", "E", "Article 261", "VATEX-EU-132", ""},
        {"E sans VATEX", 0, false, "FRA", "FR", "ENTREPRISE", "", "", "E", "Franchise", "",
         "code de TVA FRA : motif d'exonération sans code VATEX"},
        {"franchise", 0, false, "FRA", "FR", "ENTREPRISE", "", "franchise", "E", "TVA non applicable, article 293 B du CGI",
         "VATEX-FR-FRANCHISE", ""},
        {"UE biens", 0, false, "T0", "UE", "ENTREPRISE", "DE123456789", "", "K",
         "Livraison intracommunautaire exonérée, article 262 ter I du CGI", "VATEX-EU-IC", k},
        {"UE services", 0, true, "T0", "UE", "ENTREPRISE", "DE123456789", "", "AE", "Autoliquidation", "VATEX-EU-AE",
         "catégorie de TVA à 0 % déduite du client (AE) : à poser sur le code de TVA"},
        {"UE sans numero", 0, false, "T0", "UE", "ENTREPRISE", " ", "", "E", "Taux zéro", "",
         "exonération sans motif légal ni code VATEX (code de TVA T0) : motif pris dans le libellé"},
        {"UE particulier", 0, false, "T0", "UE", "particulier", "DE123456789", "", "E", "Taux zéro", "",
         "exonération sans motif légal ni code VATEX (code de TVA T0) : motif pris dans le libellé"},
        {"hors UE particulier", 0, false, "T0", "HORS_UE", "PARTICULIER", "", "", "G", "Exportation exonérée, article 262 I du CGI",
         "VATEX-EU-G", "catégorie de TVA à 0 % déduite du client (G) : à poser sur le code de TVA"},
        {"France sans libelle", 0, false, "ZERO", "FR", "ENTREPRISE", "", "", "E", "Exonération", "",
         "exonération sans motif légal ni code VATEX (code de TVA ZERO) : motif pris dans le libellé"},
        {"zone vide", 0, false, "", "", "ENTREPRISE", "", "", "E", "Exonération", "",
         "exonération sans motif légal ni code VATEX (code de TVA ) : motif pris dans le libellé"},
    };
    for (const CasTva& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new invoice for each row, because notes pile up in Manques and the comparison below is
        // on the whole list.
        TxFacture f;
        const Fe::TxCategorieTva r = Fe::CategorieTva(c.Taux, c.ServicesSeuls, QString::fromLatin1(c.Code), ContexteTva(c), f);
        EXPECT_EQ(r.Categorie, QString::fromLatin1(c.Categorie));
        // The reasons and notes carry accents and are read as UTF-8; the codes are plain ASCII,
        // for which Latin-1 is enough.
        EXPECT_EQ(r.Motif, QString::fromUtf8(c.Motif));
        EXPECT_EQ(r.Vatex, QString::fromLatin1(c.Vatex));
        // A row with an empty note demands an empty list, so a superfluous note fails as surely as
        // a missing one.
        EXPECT_EQ(f.Manques, *c.Note ? QStringList{QString::fromUtf8(c.Note)} : QStringList());
    }
}

TEST(CategoriesTva, CategorieContrediteParLeTaux)
{
    // SURE says S but the rate is 0, so the category is set aside and the customer decides: zone
    // UE, a business, number DE1, not only services, hence K. Two notes come out, the
    // contradiction first and the deduction second, and the list comparison holds them to that
    // order.
    const CasTva c{"", 0, false, "SURE", "UE", "ENTREPRISE", "DE1", "", "", "", "", ""};
    TxFacture f;
    const Fe::TxCategorieTva r = Fe::CategorieTva(0, false, QStringLiteral("SURE"), ContexteTva(c), f);
    EXPECT_EQ(r.Categorie, u"K");
    EXPECT_EQ(f.Manques, (QStringList{QStringLiteral("code de TVA SURE : catégorie S contredite par le taux de 0 %"),
                                      QStringLiteral("catégorie de TVA à 0 % déduite du client (K) : à poser sur le code de TVA")}));
    // The other way round, and each note once however often it comes.
    Fe::CategorieTva(5.5, false, QStringLiteral("EXO"), ContexteTva(c), f);
    // The same call again must add nothing: two notes from before plus one for EXO make 3. The
    // rate is written the French way, 5,5.
    Fe::CategorieTva(5.5, false, QStringLiteral("EXO"), ContexteTva(c), f);
    EXPECT_EQ(f.Manques.size(), 3);
    EXPECT_EQ(f.Manques.last(), u"code de TVA EXO : catégorie E contredite par le taux de 5,5 %");
    // The code is found whatever its case, and an unknown one gives an empty label, not an error.
    EXPECT_EQ(Fe::LibelleDuCodeTva(ContexteTva(c), QStringLiteral("t0")), u"Taux zéro");
    EXPECT_EQ(Fe::LibelleDuCodeTva(ContexteTva(c), QStringLiteral("NUL")), u"");
}

} // namespace
