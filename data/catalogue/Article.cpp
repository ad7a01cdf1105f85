/*
 * Holds the article rules that work from values alone: what a type or valuation code implies, the
 * price chain, and the link between dimensions and quantity. RecalculerPrixArticle hands a copy of
 * the chain to Recalculer, which settles the reference cost first, then the price excluding tax,
 * then the price including tax, and leaves the margins to CalculerDerives, since each step reads
 * the one before. DimensionsDepuisQuantite undoes QuantiteDesDimensions by dividing the quantity
 * by the other dimensions.
 */
#include "data/catalogue/Article.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <cmath>

namespace zov {

namespace {

// Nothing is trimmed here, so a code with a trailing blank does not match.
bool Est(const QString& type, const char* code)
{
    return type.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

// A price computed in floating point, to the nearest ten-thousandth with
// halves to even (the default rounding of the processor).
Monnaie PrixCalcule(double valeur)
{
    // For 0.03125 the product is 312.5, which goes to the even 312, so the amount is 0.0312.
    const double x = std::nearbyint(valeur * 10000.0);
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // infinity. The bound stays under the largest int64_t, about 9.22e18, which keeps the cast
    // below defined.
    if (!(std::fabs(x) < 9.2e18))
        throw EZov(Format(Traduire(QStringLiteral("Prix trop grand pour être calculé : %s.")),
                          {QString::number(valeur, 'g', 15)}));
    return Monnaie::DepuisUnites(int64_t(x));
}

} // namespace

bool TypeStockable(const QString& type)
{
    return !Est(type, "PRESTATION") && !Est(type, "COMPOSE") && !Est(type, "TEXTE");
}

bool TypeDimensionne(const QString& type) { return Est(type, "SURFACE") || Est(type, "VOLUME"); }

bool TypeAuPoids(const QString& type) { return Est(type, "POIDS"); }

bool TypeACompositions(const QString& type) { return Est(type, "NOMENCLATURE") || Est(type, "COMPOSE"); }

bool TypeNonSerialise(const QString& type) { return !Est(type, "SERIALISE"); }

bool TypeTarifable(const QString& type) { return !Est(type, "COMPOSE") && !Est(type, "TEXTE"); }

bool TypeTexte(const QString& type) { return Est(type, "TEXTE"); }

bool TypeGamme(const QString& type) { return Est(type, "GAMME"); }

bool ValorisationParEntrees(const QString& valorisation)
{
    return Est(valorisation, "LIFO") || Est(valorisation, "FIFO") || Est(valorisation, "LOT");
}

Monnaie TxPrixArticle::CoutAchatRetenu() const { return Est(Valorisation, "PAMP") ? Pamp : DernierPrixAchat; }

Monnaie TxPrixArticle::CoutRevientCalcule() const { return CoutAchatRetenu() + Frais; }

void TxPrixArticle::CalculerDerives()
{
    const Monnaie achat = CoutAchatRetenu();
    PrixRevient = achat + Frais;
    // The margin starts from the reference cost, which may differ from PrixRevient once the user
    // has set it by hand. A price of 100 on a reference of 80 gives 20, or 20 percent of the
    // price.
    Marge = PrixHt - PrixRevientRef;
    MargePourcent = PrixHt.EstNul() ? 0.0 : (PrixHt - PrixRevientRef).VersDouble() / PrixHt.VersDouble() * 100.0;
    FraisPourcent = achat.EstNul() ? 0.0 : Frais.VersDouble() / achat.VersDouble() * 100.0;
}

namespace {

TxPrixArticle Recalculer(const TxPrixArticle& prix, uint8_t mode)
{
    TxPrixArticle r = prix;
    // The percentage must become an amount before the next step, which adds Frais to the purchase
    // cost. A purchase at 50 with 10 percent gives 5 and a reference of 55; a coefficient of 1.6
    // then gives 88 excluding tax.
    if (mode == mpFraisPourcent)
        r.Frais = PrixCalcule(r.CoutAchatRetenu().VersDouble() * r.FraisPourcent / 100.0);
    if (mode == mpPrixAchat || mode == mpFrais || mode == mpFraisPourcent)
        r.PrixRevientRef = r.CoutRevientCalcule();

    const Monnaie ref = r.PrixRevientRef;
    const auto coefficientDuPrix = [&] {
        // With no reference cost the coefficient keeps its value, as there is nothing to divide
        // by.
        if (!ref.EstNul())
            r.Coefficient = r.PrixHt.VersDouble() / ref.VersDouble();
    };
    switch (mode) {
    case mpAucun:
        break;
    case mpPrixHt:
        coefficientDuPrix();
        break;
    case mpPrixTtc:
        r.PrixHt = PrixCalcule(r.PrixTtc.VersDouble() / (1.0 + r.TauxTva / 100.0));
        coefficientDuPrix();
        break;
    case mpMarge:
        r.PrixHt = ref + r.Marge;
        coefficientDuPrix();
        break;
    case mpMargePourcent:
        // At 100 percent or more the divisor would be zero or negative, so the price stays and
        // CalculerDerives restores the real percentage. A reference of 80 at 20 percent gives 80 /
        // 0.8 = 100.
        if (r.MargePourcent < 100) {
            r.PrixHt = PrixCalcule(ref.VersDouble() / (1.0 - r.MargePourcent / 100.0));
            coefficientDuPrix();
        }
        break;
    // A changed cost or coefficient lands here, as does an unknown mode: the coefficient is held
    // and the price follows.
    default:
        r.PrixHt = PrixCalcule(ref.VersDouble() * r.Coefficient);
        break;
    }
    // A price including tax that the user typed is kept as typed, not rebuilt from the rounded
    // price excluding tax.
    if (mode != mpPrixTtc)
        r.PrixTtc = PrixCalcule(r.PrixHt.VersDouble() * (1.0 + r.TauxTva / 100.0));
    r.CalculerDerives();
    return r;
}

} // namespace

TxPrixArticle RecalculerPrixArticle(const TxPrixArticle& prix, uint8_t mode)
{
    try {
        return Recalculer(prix, mode);
    } catch (const EZov&) {
        throw;
    } catch (const Exception&) {
        // a sum of amounts beyond capacity
        throw EchecExplique(EZov(Traduire(QStringLiteral("Prix trop grand pour être calculé."))));
    }
}

int32_t TxDimensions::Connues(const QString& type) const
{
    int32_t n = (Longueur > 0) + (Largeur > 0);
    if (Est(type, "VOLUME") && Epaisseur > 0)
        ++n;
    return n;
}

double QuantiteDesDimensions(const QString& type, const TxDimensions& d)
{
    if (Est(type, "SURFACE"))
        return d.Longueur > 0 && d.Largeur > 0 ? d.Longueur * d.Largeur : 0.0;
    if (Est(type, "VOLUME"))
        return d.Longueur > 0 && d.Largeur > 0 && d.Epaisseur > 0 ? d.Longueur * d.Largeur * d.Epaisseur : 0.0;
    return 0;
}

bool DimensionsDepuisQuantite(const QString& type, double quantite, TxDimensions& d)
{
    if (quantite <= 0 || !TypeDimensionne(type))
        return false;
    const int32_t n = d.Connues(type);
    // The thickness plays no part for a surface. For a quantity of 12 on 2 x 3, the width of 3 is
    // kept and the length becomes 4.
    if (Est(type, "SURFACE")) {
        if (n == 2)
            d.Longueur = quantite / d.Largeur;
        else if (d.Longueur > 0)
            d.Largeur = quantite / d.Longueur;
        else if (d.Largeur > 0)
            d.Longueur = quantite / d.Largeur;
        else
            return false;
        return true;
    }
    // A volume needs two known dimensions to solve the third: 24 with a length of 4 and a width of
    // 3 gives a thickness of 2.
    if (n < 2)
        return false;
    if (n == 3)
        d.Longueur = quantite / (d.Largeur * d.Epaisseur);
    else if (d.Longueur <= 0)
        d.Longueur = quantite / (d.Largeur * d.Epaisseur);
    else if (d.Largeur <= 0)
        d.Largeur = quantite / (d.Longueur * d.Epaisseur);
    else
        d.Epaisseur = quantite / (d.Longueur * d.Largeur);
    return true;
}

} // namespace zov
