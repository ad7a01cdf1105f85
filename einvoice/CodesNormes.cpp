/*
 * Turns the dossier's free-text units, VAT codes and payment means into the codes an e-invoice
 * carries. Unit lookup asks the dossier's own table in the context first, then the built-in one,
 * and reports through a flag when neither knew the text. The VAT category is settled by the
 * dossier's code, then by the rate, then by the customer, and guesses or contradictions met on the
 * way are noted in the invoice passed in. No state is kept between calls.
 */
#include "einvoice/CodesNormes.h"

#include "core/FormatNombre.h"
#include "core/Types.h"

namespace zov::TxFactureElectronique {

namespace {

// Slots left out of a row are null pointers, and the lookup stops at the first one, so the texts
// must fill a row from the left. They must also be written in upper case without blanks or full
// stops, since only the searched unit is normalised.
struct TxUniteConnue {
    const char16_t* Textes[6];
    const char* Code;
};

// Tried in this order; the first text that matches wins.
const TxUniteConnue UnitesConnues[] = {
    {{u"", u"U", u"UN", u"UNITE"}, "C62"},
    {{u"P", u"PC", u"PCE", u"PIECE"}, "H87"},
    {{u"H", u"HR", u"HEURE"}, "HUR"},
    {{u"J", u"JR", u"JOUR"}, "DAY"},
    {{u"KG", u"KILO"}, "KGM"},
    {{u"G", u"GR"}, "GRM"},
    {{u"T", u"TONNE"}, "TNE"},
    {{u"M", u"METRE"}, "MTR"},
    {{u"ML"}, "LM"},
    {{u"CM"}, "CMT"},
    {{u"MM"}, "MMT"},
    {{u"M2", u"M\u00B2"}, "MTK"},
    {{u"M3", u"M\u00B3"}, "MTQ"},
    {{u"L", u"LITRE"}, "LTR"},
    {{u"COLIS"}, "XPK"},
    {{u"FORFAIT", u"FF", u"FT", u"FRF", u"FRS"}, "C62"},
};

bool Sans(const QString& s) { return Rogner(s).isEmpty(); }

bool CategorieTaxee(const QString& c) { return c == u"S" || c == u"L" || c == u"M"; }

} // namespace

QString CodeUniteNormalise(const QString& unite, bool& inconnue)
{
    // Only a to z change case, so signs such as the exponent in "m²" pass through and match as
    // they are. "k. g" becomes "KG" and gives "KGM".
    QString n;
    for (QChar c : Rogner(unite)) {
        if (c.isSpace() || c == u'.')
            continue;
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        n += c;
    }
    inconnue = false;
    for (const TxUniteConnue& u : UnitesConnues)
        for (const char16_t* t : u.Textes) {
            if (!t)
                break;
            if (n == QStringView(t))
                return QString::fromLatin1(u.Code);
        }
    // "C62" is also the code of recognised units, so only this flag tells a fallback from a match.
    inconnue = true;
    return QStringLiteral("C62");
}

QString UniteNormee(const QString& unite, const TxFeContexte& contexte, bool& inconnue)
{
    // This comparison ignores case but keeps inner blanks and full stops: a dossier unit "KG"
    // catches "kg", while "k.g" goes on to the built-in table.
    const QString cherche = Rogner(unite);
    for (const TxCodeLibelle& u : contexte.Unites)
        if (u.Code.compare(cherche, Qt::CaseInsensitive) == 0 && !u.Libelle.isEmpty()) {
            inconnue = false;
            return u.Libelle;
        }
    return CodeUniteNormalise(unite, inconnue);
}

QString LibelleDuCodeTva(const TxFeContexte& contexte, const QString& codeTva)
{
    for (const TxCodeLibelle& l : contexte.LibellesTva)
        if (l.Code.compare(codeTva, Qt::CaseInsensitive) == 0)
            return l.Libelle;
    return {};
}

// Decides in order: the dossier's own category if the rate agrees with it, "S" for any positive
// rate, then a deduction from the customer at zero.
TxCategorieTva CategorieTva(double taux, bool servicesSeuls, const QString& codeTva, const TxFeContexte& contexte,
                            TxFacture& facture)
{
    TxCategorieTva r;
    const TxFeCodeTva* propre = nullptr;
    for (const TxFeCodeTva& t : contexte.Tvas)
        if (t.Code.compare(codeTva, Qt::CaseInsensitive) == 0 && !t.Categorie.isEmpty()) {
            propre = &t;
            break;
        }
    if (propre) {
        const bool taxee = CategorieTaxee(propre->Categorie);
        // A taxed category needs a rate above 0 and the others a rate of 0. "E" at 20 % is
        // therefore noted as contradicted and falls through to "S", while "S" at 0 % goes on to
        // the customer rules.
        if ((taxee && taux > 0) || (!taxee && taux <= 0)) {
            r.Categorie = propre->Categorie;
            if (r.Categorie == u"S")
                return r;
            // The ground the print cites for the code.
            const TxMotifCode motif = MotifDuCode(*propre, contexte.RegimeTva);
            r.Motif = motif.Motif;
            r.Vatex = motif.Vatex;
            if (r.Motif.isEmpty())
                r.Motif = propre->Libelle;
            if (r.Vatex.isEmpty())
                facture.NoterManque(QStringLiteral("code de TVA ") + codeTva + QStringLiteral(" : motif d'exonération sans code VATEX"));
            return r;
        }
        facture.NoterManque(QStringLiteral("code de TVA %1 : catégorie %2 contredite par le taux de %3 %")
                                .arg(codeTva, propre->Categorie, FormaterAuPlus(taux, 4)));
    }

    if (taux > 0) {
        r.Categorie = QStringLiteral("S");
        return r;
    }
    const bool particulier = contexte.ClientStatut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) == 0;
    // All three conditions count: a private person, or a customer without a VAT number, ends in
    // "E" further down. One goods line in the document is enough to choose "K" over "AE".
    if (!particulier && contexte.ZoneFacturation == u"UE" && !Sans(contexte.ClientNumeroTva)) {
        if (servicesSeuls)
            r = {QStringLiteral("AE"), QStringLiteral("Autoliquidation"), QStringLiteral("VATEX-EU-AE")};
        else
            r = {QStringLiteral("K"), QStringLiteral("Livraison intracommunautaire exonérée, article 262 ter I du CGI"),
                 QStringLiteral("VATEX-EU-IC")};
        facture.NoterManque(QStringLiteral("catégorie de TVA à 0 % déduite du client (") + r.Categorie
                            + QStringLiteral(") : à poser sur le code de TVA"));
        return r;
    }
    // The customer's status is not looked at here, so a private person billed outside the EU gets
    // "G" as well.
    if (contexte.ZoneFacturation == u"HORS_UE") {
        r = {QStringLiteral("G"), QStringLiteral("Exportation exonérée, article 262 I du CGI"), QStringLiteral("VATEX-EU-G")};
        facture.NoterManque(QStringLiteral("catégorie de TVA à 0 % déduite du client (G) : à poser sur le code de TVA"));
        return r;
    }
    r.Categorie = QStringLiteral("E");
    r.Motif = LibelleDuCodeTva(contexte, codeTva);
    if (r.Motif.isEmpty())
        r.Motif = QStringLiteral("Exonération");
    facture.NoterManque(QStringLiteral("exonération sans motif légal ni code VATEX (code de TVA ") + codeTva
                        + QStringLiteral(") : motif pris dans le libellé"));
    return r;
}

bool MoyenPaiementNorme(const QString& code)
{
    // The code list of the EN 16931 rules (BR-CL-16).
    const QString c = code.trimmed();
    if (c == u"ZZZ")
        return true;
    bool ok = false;
    const int n = c.toInt(&ok);
    // Writing the number back refuses other spellings of it: "030" reads as 30, gives "30" and no
    // longer equals the text.
    if (!ok || c != QString::number(n))
        return false;
    return (n >= 1 && n <= 70) || (n >= 74 && n <= 78) || (n >= 91 && n <= 98);
}

} // namespace zov::TxFactureElectronique
