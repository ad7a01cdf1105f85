/*
 * Decides what a typed value does to one sales line and what the sheet shows for it afterwards, as
 * plain functions on the line and the values passed in. A cost value has to pass RefusCout before
 * AppliquerCout computes with it, because the margin formula divides by a term that the refusal
 * keeps above zero. TexteCout then works margin and coefficient back from the two prices instead
 * of remembering what was typed. TxCacheStock holds stock readings that expire by its clock.
 */
#include "ui/editor/ReglesSaisie.h"

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/TarifPiece.h"
#include "ui/editor/ReglesEditeur.h"

#include <QElapsedTimer>

#include <algorithm>

#include <cmath>

namespace zov {

namespace {

bool Est(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

Monnaie PrixArrondi(double valeur, int decimales)
{
    return TxPiecesVente::ArrondiPair(Monnaie::DepuisDouble(valeur), std::clamp(decimales, 0, 4));
}

uint64_t HorlogeMonotone()
{
    // Started once, at the first call, and shared by every cache on the default clock. A first
    // call gives about 60000, and 60000 - 0 is not below DureeFraicheur, so a slot at time 0
    // counts as stale.
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Shifted so that a reading made at start is not taken for fresh by an
    // empty slot whose time is 0.
    return uint64_t(depart.elapsed()) + TxCacheStock::DureeFraicheur;
}

} // namespace

Monnaie MontantSaisi(double valeur) { return Monnaie::DepuisDouble(valeur); }

bool LigneARemplacer(const TxLigneVente& ligne)
{
    if (!ligne.EstArticle())
        return !Rogner(ligne.Libelle).isEmpty();
    return Est(ligne.OriginePrix, "MANUEL");
}

QString TexteRemplacement(int ligne, const TxLigneVente& actuelle, const QString& legende, int decimalesPrix,
                          int decimalesUnite)
{
    QString libelle = Rogner(actuelle.Libelle);
    if (libelle.size() > 40)
        libelle = libelle.left(40) + QChar(0x2026);
    if (actuelle.Quantite != 0 || !actuelle.PrixUnitaireHt.EstNul())
        libelle += QStringLiteral(", %1 à %2")
                       .arg(TexteQuantite(actuelle.Quantite, decimalesUnite),
                            TexteNombre(clPu, actuelle.PrixUnitaireHt.VersDouble(), decimalesPrix));
    // Rows count from 0 but are shown from 1. Label and legend go in by a single arg call, so a
    // "%3" typed inside the label stays text instead of taking the legend.
    return Traduire("La ligne %1 porte « %2 ». La remplacer par %3 ?").arg(ligne + 1).arg(libelle, legende)
        + QStringLiteral("\r\n\r\n")
        + Traduire("Oui : remplacer, la quantité tapée reste. Non : insérer l'article sur une nouvelle ligne "
                   "au-dessous, en gardant celle-ci. Annuler : ne rien faire.");
}

// A free line with only a label is TEXTE; giving it a quantity of 1 makes it ARTICLE, and erasing
// everything makes it VIDE. A component that gets as far as the last test keeps the kind it has.
void PoserGenreApresSaisie(TxLigneVente& l)
{
    if (l.EstTitre() || l.EstSousTotal() || l.EstRemise())
        return;
    if (l.IdArticle > 0 && Est(l.TypeArticle, "TEXTE"))
        l.TypeLigne = QStringLiteral("TEXTE");
    else if (l.IdArticle == 0 && Rogner(l.Reference).isEmpty() && l.Quantite == 0 && l.PrixUnitaireHt.EstNul())
        l.TypeLigne = Rogner(l.Libelle).isEmpty() ? QStringLiteral("VIDE") : QStringLiteral("TEXTE");
    else if (!l.EstComposant())
        l.TypeLigne = QStringLiteral("ARTICLE");
}

QString RefusQuantite(double valeur, const TxLigneVente& ligne)
{
    if (valeur < 0 && Rogner(ligne.LienModule).isEmpty())
        return Traduire("La quantité n'est pas négative.");
    return {};
}

QString RefusRemise(double valeur, double remiseMax)
{
    if (valeur < 0 || valeur > 100)
        return Traduire("La remise va de 0 à 100 %.");
    // The small tolerance absorbs floating-point error: with a limit of 10, 10.000001 passes and
    // 10.01 is refused. The range of 0 to 100 holds even without a limit.
    if (remiseMax >= 0 && valeur > remiseMax + 0.00001)
        return Traduire("Votre remise maximale est de %1 %.").arg(FormaterAuPlus(remiseMax, 2));
    return {};
}

QString RefusCout(int colonne, double valeur)
{
    // At a margin of 100, AppliquerCout would divide by 1 - 100 / 100 = 0. A negative margin
    // passes, as it only means selling below cost.
    if (colonne == clMarge) {
        if (valeur >= 100)
            return Traduire("La marge est en pourcentage du prix de vente : moins de 100 %.");
        return {};
    }
    if (valeur < 0)
        return Traduire("Un coût n'est pas négatif.");
    return {};
}

// Only margin and coefficient change the unit price. They alone look at `vide`, since an erased
// cell or a zero cost price gives them nothing to compute from. A cost of 75 at a margin of 25 %
// gives 75 / 0.75 = 100.
bool AppliquerCout(TxLigneVente& l, int colonne, double v, bool vide, int decimalesPrix)
{
    switch (colonne) {
    case clPr:
        l.PrixRevient = MontantSaisi(v);
        // Fees are worked back from the two prices: a cost of 120 on a purchase price of 100 gives
        // 20 %. A zero cost leaves them as they were, where the formula would give -100 %.
        if (v != 0 && !l.PrixAchat.EstNul())
            l.FraisPourcent = (v / l.PrixAchat.VersDouble() - 1) * 100;
        return false;
    case clMarge:
        if (vide || l.PrixRevient.EstNul())
            return false;
        l.PrixUnitaireHt = PrixArrondi(l.PrixRevient.VersDouble() / (1 - v / 100), decimalesPrix);
        return true;
    case clAchat:
        l.PrixAchat = MontantSaisi(v);
        l.PrixRevient = MontantSaisi(v * (1 + l.FraisPourcent / 100));
        return false;
    case clFraisPct:
        l.FraisPourcent = v;
        if (!l.PrixAchat.EstNul())
            l.PrixRevient = MontantSaisi(l.PrixAchat.VersDouble() * (1 + v / 100));
        return false;
    case clCoef:
        if (vide || l.PrixRevient.EstNul())
            return false;
        l.PrixUnitaireHt = PrixArrondi(l.PrixRevient.VersDouble() * v, decimalesPrix);
        return true;
    default:
        return false;
    }
}

QString TexteCout(const TxLigneVente& l, int colonne, int decimalesPrix)
{
    if (!l.EstArticle() || l.EstVide())
        return {};
    // A price of 100 over a cost of 75 shows a margin of 25 and a coefficient of about 1.33. A
    // zero on either side leaves both cells empty, which also avoids dividing by zero.
    const double pu = l.PrixUnitaireHt.VersDouble(), pr = l.PrixRevient.VersDouble();
    switch (colonne) {
    case clPr:
        return pr != 0 ? TexteNombre(clPr, pr, decimalesPrix) : QString();
    case clMarge:
        return pu != 0 && pr != 0 ? TexteNombre(clMarge, (pu - pr) / pu * 100, decimalesPrix) : QString();
    case clAchat:
        return l.PrixAchat.EstNul() ? QString() : TexteNombre(clAchat, l.PrixAchat.VersDouble(), decimalesPrix);
    case clFraisPct:
        return l.FraisPourcent != 0 ? TexteNombre(clFraisPct, l.FraisPourcent, decimalesPrix) : QString();
    case clCoef:
        return pu != 0 && pr != 0 ? TexteNombre(clCoef, pu / pr, decimalesPrix) : QString();
    default:
        return {};
    }
}

// The first test that settles the column wins, so the order counts. Hidden purchase prices and an
// imposed VAT are tested before the exit for a row without a line, so that they freeze their cells
// there too.
bool CelluleFigeeLigne(const TxLigneVente& l, int c, const TxContexteCellule& x)
{
    const bool cout = c == clPr || c == clMarge || c == clAchat || c == clFraisPct || c == clCoef;
    if (cout && !x.VoitPrixAchat)
        return true;
    if (c == clIngr)
        return x.Achat || !x.AvecLigne || !l.EstArticle() || x.Composant || l.EstComposant();
    if (c == clRepr)
        return x.Achat || !x.AvecLigne || l.EstTitre() || l.EstSousTotal() || l.EstComposant() || x.Composant
            || l.EstTexte();
    if (c == clTva && x.TvaImposee)
        return true;
    if (!x.AvecLigne)
        return c == clLong || c == clLarg || c == clEpais;
    if (l.IdArticle > 0 && Est(l.TypeArticle, "TEXTE"))
        return c != clRef && c != clLib;
    const bool prix = c == clPu || cout;
    // A component also freezes its discount, VAT and account, while the heading of a COMPOSE
    // article freezes only its prices and costs at this step.
    if (l.EstComposant() || x.Composant) {
        if (prix || c == clRemise || c == clTva || c == clCompte)
            return true;
    } else if (l.EstArticle() && Est(l.TypeArticle, "COMPOSE")) {
        if (prix)
            return true;
    }
    if (c == clLong || c == clLarg || c == clEpais) {
        if (!l.Dimensionnee())
            return true;
        return c == clEpais && !Est(l.TypeArticle, "VOLUME");
    }
    return false;
}

QString TexteRappelTarif()
{
    return Traduire("Prix ou remise tapés : le tarif ne s'applique plus à cette ligne. F8 le réapplique.");
}

QString TexteStock(const TxSituationArticle& s, int32_t idDepot)
{
    if (!s.Gere)
        return {};
    const QString point = QStringLiteral("   \u00B7   ");
    QString t = Traduire("Stock : %1").arg(FormaterNombreFeuille(s.Physique));
    if (!Rogner(s.Unite).isEmpty())
        t += QLatin1Char(' ') + Rogner(s.Unite);
    // Held elsewhere than the line's depot: which depot has how many.
    const TxStockDepot* ligne = nullptr;
    QStringList autres;
    for (const TxStockDepot& d : s.Depots) {
        if (d.IdDepot == idDepot)
            ligne = &d;
        else if (d.Physique != 0)
            autres << Traduire("%1 au dépôt %2").arg(FormaterNombreFeuille(d.Physique), d.CodeDepot);
    }
    // The breakdown needs the line's depot in the list and stock in another one; otherwise the
    // total stands alone. The last depot is taken off to follow "et": "5 au dépôt A de la ligne, 3
    // au dépôt B et 4 au dépôt C".
    if (ligne && !autres.isEmpty()) {
        const QString dernier = autres.takeLast();
        QStringList parts{Traduire("%1 au dépôt %2 de la ligne").arg(FormaterNombreFeuille(ligne->Physique), ligne->CodeDepot)};
        parts << autres;
        t += Traduire(", dont %1 et %2").arg(parts.join(QStringLiteral(", ")), dernier);
    }
    return t + point + Traduire("reliquat clients : %1").arg(FormaterNombreFeuille(s.ReliquatClient)) + point
        + Traduire("reliquat fournisseurs : %1").arg(FormaterNombreFeuille(s.ReliquatFournisseur));
}

QString JoindreInfoLigne(const QString& stock, const QString& rappel)
{
    if (!stock.isEmpty() && !rappel.isEmpty())
        return stock + QStringLiteral("     ") + rappel;
    return stock + rappel;
}

TxCacheStock::TxCacheStock() : Horloge(HorlogeMonotone) {}

bool TxCacheStock::Frais(int32_t idArticle) const
{
    auto it = FLus.constFind(idArticle);
    // Fresh at 59999 ms, stale at 60000. The subtraction is unsigned, so a replaced clock that
    // goes back before Quand wraps to a huge value and the reading counts as stale.
    return it != FLus.constEnd() && Horloge() - it.value().Quand < DureeFraicheur;
}

// Null both for an article never read and for an expired reading, which stays stored until Poser
// overwrites it or Vider clears all. The pointer leads into the hash, so it must not be kept
// across either call.
const TxSituationArticle* TxCacheStock::Lecture(int32_t idArticle) const
{
    auto it = FLus.constFind(idArticle);
    return it != FLus.constEnd() && Frais(idArticle) ? &it.value().Situation : nullptr;
}

void TxCacheStock::Poser(int32_t idArticle, const TxSituationArticle& situation)
{
    FLus.insert(idArticle, {situation, Horloge()});
}

QString TexteRemiseGroupe(double pourcentage, int lignes)
{
    const QString p = FormaterAuPlus(pourcentage, 2);
    if (lignes == 1)
        return Traduire("Remise de %1 % posée sur %2 ligne ; elle s'ajoute à celle que la ligne portait.")
            .arg(p)
            .arg(lignes);
    return Traduire("Remise de %1 % posée sur %2 lignes ; elle s'ajoute à celle que chaque ligne portait.")
        .arg(p)
        .arg(lignes);
}

// An empty block leaves the heading untouched. Each field is settled on its own against the first
// line: discounts of 10 and 5 under one VAT code give a discount of 0 but keep the code.
void ResumerDepuisComposants(TxLigneVente& entete, const QVector<const TxLigneVente*>& composants)
{
    if (composants.isEmpty())
        return;
    const TxLigneVente& premier = *composants.first();
    bool tva = true, compte = true, remise = true;
    for (const TxLigneVente* l : composants) {
        tva = tva && l->CodeTva.compare(premier.CodeTva, Qt::CaseInsensitive) == 0;
        compte = compte && l->CompteVente.compare(premier.CompteVente, Qt::CaseInsensitive) == 0;
        remise = remise && std::fabs(l->Remise - premier.Remise) <= 0.00005;
    }
    entete.CodeTva = tva ? premier.CodeTva : QString();
    entete.TauxTva = tva ? premier.TauxTva : 0;
    entete.CompteVente = compte ? premier.CompteVente : QString();
    entete.Remise = remise ? premier.Remise : 0;
}

} // namespace zov
