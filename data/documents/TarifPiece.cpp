/*
 * Prices sales lines from the tariff and spreads a composed article's price over its component
 * lines. AppliquerTarif builds a request from the document and the line, has TxTarifs resolve it,
 * then stores price, discount, origin and applied id on the line; LibelleOriginePrix later reads
 * the last two back for display. RepartirPrix marks the prices it changes MANUEL, the same mark
 * that makes TarifApplicable refuse a line, so a later tariff pass leaves them alone.
 */
#include "data/documents/TarifPiece.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/catalogue/Tarifs.h"

#include <cmath>

namespace zov {

namespace {

// A real number to four decimals, halves to even.
Monnaie QuatreDecimalesPair(double v)
{
    // nearbyint follows the current rounding mode, halves to even by default. The bound keeps the
    // int64_t conversion below in range, and infinities and NaN are refused with the same message.
    const double unites = std::nearbyint(v * double(Monnaie::Echelle));
    if (!std::isfinite(unites) || std::fabs(unites) > 9.0e17)
        throw EZov(Traduire(QStringLiteral("Prix hors limites : vérifiez les quantités et les prix.")));
    return Monnaie::DepuisUnites(int64_t(unites));
}

Monnaie MontantDeLigne(const TxLigneVente& l) { return ArrondiCentime(QuantiteNette(l) * l.PrixUnitaireHt.VersDouble()); }

} // namespace

double QuantiteNette(const TxLigneVente& ligne) { return ligne.Quantite * (1.0 - ligne.Remise / 100.0); }

bool TxLigneVente::TarifApplicable() const
{
    // The MANUEL test ignores case and surrounding spaces.
    return IdArticle > 0 && EstArticle() && !EstComposant() && TypeTarifable(TypeArticle) && !TypeTexte(TypeArticle)
        && Rogner(OriginePrix).compare(QLatin1String("MANUEL"), Qt::CaseInsensitive) != 0;
}

bool TxPieceVente::AppliquerTarif(TxLigneVente& ligne, const QString& familleClient) const
{
    if (!ligne.TarifApplicable())
        return false;
    if (EstCession()) {
        // A cession is priced at cost, or at purchase price when the cost is zero. False tells the
        // caller that no tariff was resolved, although price and discount have just been set; the
        // origin stays as it was.
        ligne.PrixUnitaireHt = ligne.PrixRevient.EstNul() ? ligne.PrixAchat : ligne.PrixRevient;
        ligne.Remise = 0;
        return false;
    }
    TxDemandeTarif d;
    d.Vider();
    d.IdArticle = ligne.IdArticle;
    d.IdLigneGamme1 = ligne.IdLigneGamme1;
    d.IdLigneGamme2 = ligne.IdLigneGamme2;
    d.TypeTarif = TypeTarif;
    d.Date = DatePiece.EstVide() ? DateHeure::Aujourdhui() : DatePiece;
    d.IdTiers = IdTiers;
    d.FamilleClient = familleClient;
    d.IdClasseur = IdClasseur;
    // A zero or negative quantity is priced as one unit: -3 asks for the price of 1.
    d.Quantite = ligne.Quantite > 0 ? ligne.Quantite : 1.0;
    const TxResultatTarif r = TxTarifs::Resoudre(d);
    ligne.PrixUnitaireHt = TxPiecesVente::ArrondiPair(r.PrixHt, TxPreferences::DecimalesPrix());
    ligne.Remise = r.Remise;
    ligne.OriginePrix = r.Origine;
    ligne.IdTarifApplique = r.IdApplique;
    ligne.DetailTarif = r.Detail;
    return true;
}

namespace TxPiecesVente {

Monnaie ArrondiPair(Monnaie valeur, int32_t decimales)
{
    decimales = std::clamp(decimales, 0, 4);
    int64_t pas = 1;
    for (int32_t i = decimales; i < 4; ++i)
        pas *= 10;
    const int64_t u = valeur.Unites();
    // Division truncates toward zero, hence the signed step away from it. To 2 decimals pas is
    // 100: 12.3450 gives q 1234, remainder 50, an even tie kept at 12.34, while 12.3550 gives the
    // odd 1235 and becomes 12.36.
    int64_t q = u / pas;
    const int64_t r = u % pas;
    const int64_t double_r = 2 * (r < 0 ? -r : r);
    const int64_t signe = u < 0 ? -1 : 1;
    if (double_r > pas || (double_r == pas && (q % 2) != 0))
        q += signe;
    return Monnaie::DepuisUnites(q * pas);
}

QString FamilleClient(int32_t idTiers)
{
    if (idTiers <= 0)
        return {};
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT FAMILLE FROM TIERS_CLIENT WHERE ID_TIERS = ?"),
                                             {idTiers}, QString()));
}

QString LibelleOriginePrix(const TxLigneVente& ligne)
{
    const QString o = Rogner(ligne.OriginePrix).toUpper();
    if (o == QLatin1String("MANUEL"))
        return Traduire(QStringLiteral("Tapé"));
    if (o == QLatin1String("BASE"))
        return Traduire(QStringLiteral("Prix de base"));
    if (o == QLatin1String("TARIF")) {
        // IdTarifApplique is a tariff line's id here but an exception's id under EXCEPTION, so the
        // origin must be tested first.
        if (ligne.IdTarifApplique > 0) {
            try {
                const TxLigneTarif t = TxTarifs::LireLigne(ligne.IdTarifApplique);
                return Format(Traduire(QStringLiteral("Tarif %s")), {t.TypeTarif});
            } catch (const EZov&) {
                // The tariff line is gone: the plain word stays.
            }
        }
        return Traduire(QStringLiteral("Tarif"));
    }
    if (o == QLatin1String("EXCEPTION")) {
        if (ligne.IdTarifApplique > 0) {
            try {
                const TxExceptionTarif e = TxTarifs::LireException(ligne.IdTarifApplique);
                return Format(Traduire(QStringLiteral("Exception : %s")), {TxTarifs::LibellePortee(e)});
            } catch (const EZov&) {
            }
        }
        return Traduire(QStringLiteral("Exception"));
    }
    return {};
}

void RepartirPrix(QVector<TxLigneVente>& lignes, int32_t debut, int32_t fin, Monnaie prix, double quantite,
                  bool arrondiSeul)
{
    if (prix <= Monnaie() || quantite <= 0 || debut < 0 || fin >= lignes.size() || debut > fin)
        return;
    const Monnaie cible = ArrondiCentime(prix.VersDouble() * quantite);
    Monnaie somme;
    int32_t cloture = -1;
    for (int32_t i = debut; i <= fin; ++i) {
        somme += MontantDeLigne(lignes[i]);
        // The closing line is the last one with a net quantity and a price; its price is found by
        // dividing by that quantity.
        if (QuantiteNette(lignes[i]) != 0 && !lignes[i].PrixUnitaireHt.EstNul())
            cloture = i;
    }
    if (somme <= Monnaie() || cloture < 0 || somme == cible)
        return;
    const Monnaie ecart = somme > cible ? somme - cible : cible - somme;
    // Three lines tolerate a gap of 0.06; the 1e-9 absorbs binary error at the limit.
    if (arrondiSeul && ecart.VersDouble() > 0.02 * double(fin - debut + 1) + 1e-9)
        return;
    const double ratio = cible.VersDouble() / somme.VersDouble();
    Monnaie place;
    for (int32_t i = debut; i <= fin; ++i) {
        if (i == cloture)
            continue;
        TxLigneVente& l = lignes[i];
        if (!arrondiSeul && !l.PrixUnitaireHt.EstNul()) {
            l.PrixUnitaireHt = QuatreDecimalesPair(l.PrixUnitaireHt.VersDouble() * ratio);
            l.OriginePrix = QStringLiteral("MANUEL");
        }
        place += MontantDeLigne(l);
    }
    TxLigneVente& c = lignes[cloture];
    // The closing line takes what the others leave. Prices 60 and 30 for a target of 100 give a
    // ratio of 1.1111: the first becomes 66.6667, amounting to 66.67, and the last gets 33.33.
    c.PrixUnitaireHt = QuatreDecimalesPair((cible - place).VersDouble() / QuantiteNette(c));
    c.OriginePrix = QStringLiteral("MANUEL");
}

} // namespace TxPiecesVente

} // namespace zov
