/*
 * Computes a mass change of prices or coefficients, then writes it in a separate step. Preparer
 * reads the articles or tariff lines that pass the filters and returns one line per value with its
 * current and new amount, writing nothing. Appliquer takes those lines, skips the unchanged ones
 * and updates the rest in one transaction, deriving the linked amounts again. The nature code in
 * each line ties the two steps: it sets how the new value is computed and which column is written.
 * Coefficients travel as amounts in ten-thousandths, so both steps use the same scale.
 */
#include "data/catalogue/MajTarifs.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/catalogue/Article.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Tarifs.h"
#include "data/reference/Arrondi.h"
#include "data/reference/TablesReference.h"
#include "data/reference/Tva.h"

#include <QHash>

#include <cfloat>
#include <cmath>
#include <memory>

namespace zov {

namespace {

// Coefficients travel in ten-thousandths inside the lines.
constexpr double DixMilliemes = 10000.0;

// Longest search kept: with its two "%" it fills the VARCHAR(250) of the query.
constexpr int LongueurRecherche = 248;

[[noreturn]] void TropGrand()
{
    throw EZov(Traduire(QStringLiteral("Une nouvelle valeur est trop grande pour un montant.")));
}

// v to d decimals (0 to 4), halves to even (pair) or away from zero. A value
// within a few units in the last place of a half counts as that half: 0.125
// or 1.005 computed in binary still round as the decimals they stand for.
Monnaie Arrondi(double v, int d, bool pair)
{
    // NaN and infinity stop here too. An amount is held in 64 bits as ten-thousandths, which ends
    // near 9.22e14, so the bound keeps the conversion below from overflowing.
    if (!std::isfinite(v) || std::fabs(v) >= 9.0e14)
        TropGrand();
    double p = 1;
    for (int i = 0; i < d; ++i)
        p *= 10;
    const double r = v * p;
    const double bas = std::floor(r);
    const double f = r - bas;
    // The margin grows with r, as the gap between neighbouring doubles does. 1.005 at two decimals
    // gives r just below 100.5, within the margin, so it counts as a half: 1.01 away from zero,
    // 1.00 to even.
    const double marge = 8 * DBL_EPSILON * std::max(1.0, std::fabs(r));
    double n = f < 0.5 ? bas : bas + 1;
    if (std::fabs(f - 0.5) <= marge) {
        // floor goes down for negatives, so -2.5 has bas = -3: to even the result is -2, away from
        // zero it is bas itself, -3.
        if (pair)
            n = std::fmod(bas, 2.0) == 0 ? bas : bas + 1;
        else
            n = r < 0 ? bas : bas + 1;
    }
    int64_t echelle = 1;
    for (int i = d; i < 4; ++i)
        echelle *= 10;
    return Monnaie::DepuisUnites(int64_t(n) * echelle);
}

double Coefficient4(double c) { return Arrondi(c, 4, false).VersDouble(); }

// One letter for one letter, as Firebird's UPPER does ("ß" stays "ß").
QString MajusculesSql(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = c.toUpper();
    return r;
}

// Preparer puts one of these codes in each line and Appliquer chooses its UPDATE by it; a line
// with another code writes nothing and adds nothing to the total.
const QString NatBaseHt = QStringLiteral("BASE_HT");
const QString NatBaseTtc = QStringLiteral("BASE_TTC");
const QString NatAchat = QStringLiteral("ACHAT");
const QString NatRevient = QStringLiteral("REVIENT");
const QString NatCoef = QStringLiteral("COEF");
const QString NatTarif = QStringLiteral("TARIF");
const QString NatPalier = QStringLiteral("PALIER");

// Article columns read for every line, in both queries.
const char* const ColonnesArticle =
    "A.ID_ARTICLE, A.CODE, A.LIBELLE, A.PRIX_BASE_HT, A.PRIX_BASE_TTC, A.DERNIER_PRIX_ACHAT, A.PRIX_REVIENT_REF, "
    "A.COEFFICIENT, A.PAMP, A.FRAIS, A.VALORISATION, V.TAUX";

struct Lecture {
    TxLigneMaj Ligne;
    Monnaie BaseTtc;
    Monnaie Achat;
    Monnaie RevientRef;
};

Lecture LireArticle(const TxRequete& q, double tvaDefaut)
{
    Lecture l;
    TxLigneMaj& m = l.Ligne;
    m.IdArticle = q["ID_ARTICLE"].Entier();
    m.Code = q["CODE"].Texte();
    m.Libelle = q["LIBELLE"].Texte();
    m.PrixBaseHt = q["PRIX_BASE_HT"].Devise();
    l.BaseTtc = q["PRIX_BASE_TTC"].Devise();
    l.Achat = q["DERNIER_PRIX_ACHAT"].Devise();
    l.RevientRef = q["PRIX_REVIENT_REF"].Devise();
    m.Coefficient = q["COEFFICIENT"].Double();
    TxPrixArticle p;
    p.DernierPrixAchat = l.Achat;
    p.Pamp = q["PAMP"].Devise();
    p.Frais = q["FRAIS"].Devise();
    p.Valorisation = Rogner(q["VALORISATION"].Texte());
    p.PrixRevientRef = l.RevientRef;
    // The line's PrixRevientRef is the cost CoutDeBase works out from purchase price, PAMP, fees
    // and valuation, not the PRIX_REVIENT_REF column, which stays in l.RevientRef.
    m.PrixRevientRef = TxTarifs::CoutDeBase(p);
    const TxChamp taux = q["TAUX"];
    // NULL means no VAT rate came with the article; a rate of 0 is a real rate and is kept.
    m.TauxTva = taux.EstNull() ? tvaDefaut : taux.Double();
    return l;
}

// Turns one line's current value into its new one. The price decimals and the rounding policy are
// read once at construction, so all the lines of a run follow the same settings.
class Calcul {
public:
    explicit Calcul(const TxDemandeMaj& d) : FDemande(d), FDecimales(TxPreferences::DecimalesPrix())
    {
        const QString code = Rogner(d.Arrondi);
        // An empty or unknown policy code is no error: prices are then rounded to the price
        // decimals alone.
        if (!code.isEmpty()) {
            const TxPolitiqueArrondi p = TxPolitiquesArrondi::Lire(code);
            if (p.Existant) {
                FAvecPolitique = true;
                FPas = p.Pas;
                FMode = ModeArrondiDeCode(p.Mode);
            }
        }
    }

    // Nature, Actuel and, for ajRevient, the cost and coefficient must be filled before the call.
    // On a COEF line, 10 percent more takes 15000 to 16500 (1.5 to 1.65) with no scaling, while
    // adding 0.1 must be scaled to 1000 first.
    Monnaie Nouveau(const TxLigneMaj& l) const
    {
        const bool coef = l.Nature == NatCoef;
        // A coefficient given plain counts in ten-thousandths on a COEF line.
        const double echelle = coef ? DixMilliemes : 1.0;
        const double v = FDemande.Valeur;
        const double actuel = l.Actuel.VersDouble();
        double n = actuel;
        switch (FDemande.Action) {
        case ajPourcent:
            n = actuel * (1 + v / 100);
            break;
        case ajMultiplier:
            n = actuel * v;
            break;
        case ajAjouter:
            n = actuel + v * echelle;
            break;
        case ajFixer:
            n = v * echelle;
            break;
        case ajRevient: {
            // A value of 0 means no coefficient was given, so the line's own is used. Cost 80 at
            // 1.5 gives 120, and 144 for a TTC base price with 20 % VAT.
            const double c = v != 0 ? v : l.Coefficient;
            if (coef)
                n = c * DixMilliemes;
            else {
                n = l.PrixRevientRef.VersDouble() * c;
                if (l.Nature == NatBaseTtc)
                    n *= 1 + l.TauxTva / 100;
            }
            break;
        }
        }
        // Whole ten-thousandths are the coefficient's four decimals; the price decimals and the
        // rounding policy do not apply to it.
        if (coef)
            return Arrondi(n, 0, true);
        if (!FAvecPolitique)
            return Arrondi(n, FDecimales, true);
        // Checked here because DepuisDouble converts the value before Arrondi can refuse it.
        if (!std::isfinite(n) || std::fabs(n) >= 9.0e14)
            TropGrand();
        const Monnaie m = Arrondir(Monnaie::DepuisDouble(n), FPas, FMode);
        // The policy's step may leave more decimals than prices keep, so its result is rounded
        // once more.
        return Arrondi(m.VersDouble(), FDecimales, true);
    }

private:
    const TxDemandeMaj& FDemande;
    int FDecimales;
    bool FAvecPolitique = false;
    Monnaie FPas;
    TxModeArrondi FMode = maAucun;
};

// The filters both queries share, bound by LierFiltres.
QString Filtres(const TxDemandeMaj& d)
{
    // The tests here and in LierFiltres must stay alike: each parameter put in the text needs its
    // value bound there.
    QString sql;
    if (!Rogner(d.Famille).isEmpty())
        sql += QStringLiteral(" AND A.FAMILLE = :FAM");
    if (d.ActifsSeulement)
        sql += QStringLiteral(" AND A.ACTIF");
    if (!Rogner(d.Recherche).isEmpty())
        sql += QStringLiteral(" AND (UPPER(A.CODE) LIKE CAST(:R AS VARCHAR(250)) OR UPPER(A.LIBELLE) LIKE CAST(:R AS VARCHAR(250)))");
    return sql;
}

void LierFiltres(TxRequete& q, const TxDemandeMaj& d)
{
    const QString famille = Rogner(d.Famille);
    if (!famille.isEmpty())
        q.Lier(QStringLiteral("FAM"), famille);
    // MajusculesSql keeps the length, so the text cut here still fits with its two "%".
    const QString recherche = Rogner(d.Recherche).left(LongueurRecherche);
    if (!recherche.isEmpty())
        q.Lier(QStringLiteral("R"), QStringLiteral("%") + MajusculesSql(recherche) + QStringLiteral("%"));
}

// An article without a VAT code is priced at the rate a document gives such
// a line: the code marked default, else the active code of the highest
// positive rate (no code is marked in a new dossier).
double TauxTvaParDefaut()
{
    const QString code = TxTvas::CodeParDefaut();
    return code.isEmpty() ? 0 : TxTvas::Taux(code);
}

void PreparerArticles(const TxDemandeMaj& d, const Calcul& calcul, QVector<TxLigneMaj>& r)
{
    const double tvaDefaut = TauxTvaParDefaut();
    // COALESCE keeps the articles without a type: NULL NOT IN (...) is not true, so they would
    // drop out.
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM ARTICLES A LEFT JOIN TVA V ON V.CODE = A.CODE_TVA "
                                                "WHERE UPPER(COALESCE(A.TYPE_ARTICLE, '')) NOT IN ('COMPOSE', 'TEXTE')%2 "
                                                "ORDER BY A.CODE, A.ID_ARTICLE")
                                     .arg(QString::fromLatin1(ColonnesArticle), Filtres(d)));
    LierFiltres(*q, d);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        Lecture a = LireArticle(*q, tvaDefaut);
        TxLigneMaj& m = a.Ligne;
        switch (d.Cible) {
        case cjPrixBaseHt:
            m.Nature = NatBaseHt;
            m.Actuel = m.PrixBaseHt;
            break;
        case cjPrixBaseTtc:
            m.Nature = NatBaseTtc;
            m.Actuel = a.BaseTtc;
            m.Ttc = true;
            break;
        case cjPrixAchat:
            m.Nature = NatAchat;
            m.Actuel = a.Achat;
            break;
        case cjRevientRef:
            m.Nature = NatRevient;
            m.Actuel = a.RevientRef;
            break;
        // Only cjCoefficient comes here, as Preparer sends cjTarif elsewhere. A coefficient of
        // 1.25 becomes 12500.
        default:
            m.Nature = NatCoef;
            m.Actuel = Monnaie::DepuisDouble(m.Coefficient * DixMilliemes);
            break;
        }
        // Comes after the switch because the computation reads Nature and Actuel. Unchanged lines
        // are returned too; Appliquer skips them.
        m.Nouveau = calcul.Nouveau(m);
        r.push_back(m);
    }
}

void PreparerTarifs(const TxDemandeMaj& d, const Calcul& calcul, QVector<TxLigneMaj>& r)
{
    const QString type = Rogner(d.TypeTarif);
    const bool ttc = TxTarifs::TypeTarifTtc(type);
    const double tvaDefaut = TauxTvaParDefaut();
    // The rows are held here until their query is released; the labels and tiers are then read by
    // further queries in the second loop.
    struct Rang {
        TxLigneMaj Ligne;
        QString Mode;
        Monnaie Prix;
        bool Fixe = false;
        int32_t Gamme1 = 0;
        int32_t Gamme2 = 0;
    };
    QVector<Rang> rangs;
    {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT %1, T.ID_TARIF, T.MODE, T.PRIX, T.PRIX_FIXE, T.ID_LIGNE_GAMME_1, T.ID_LIGNE_GAMME_2 "
                           "FROM ARTICLES_TARIFS T JOIN ARTICLES A ON A.ID_ARTICLE = T.ID_ARTICLE "
                           "LEFT JOIN TVA V ON V.CODE = A.CODE_TVA WHERE T.TYPE_TARIF = :TT%2 "
                           "ORDER BY A.CODE, T.ID_LIGNE_GAMME_1, T.ID_LIGNE_GAMME_2")
                .arg(QString::fromLatin1(ColonnesArticle), Filtres(d)));
        q->Lier(QStringLiteral("TT"), type);
        LierFiltres(*q, d);
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            Rang g;
            g.Ligne = LireArticle(*q, tvaDefaut).Ligne;
            g.Ligne.IdTarif = (*q)["ID_TARIF"].Entier();
            g.Ligne.Ttc = ttc;
            g.Mode = Rogner((*q)["MODE"].Texte()).toUpper();
            g.Prix = (*q)["PRIX"].Devise();
            g.Fixe = (*q)["PRIX_FIXE"].Booleen(false);
            g.Gamme1 = (*q)["ID_LIGNE_GAMME_1"].Entier();
            g.Gamme2 = (*q)["ID_LIGNE_GAMME_2"].Entier();
            rangs.push_back(g);
        }
    }
    // Many articles share the lines of one range: each label is read once.
    QHash<QPair<int32_t, int32_t>, QString> gammes;
    for (Rang& g : rangs) {
        TxLigneMaj& m = g.Ligne;
        if (g.Gamme1 > 0) {
            const QPair<int32_t, int32_t> cle(g.Gamme1, g.Gamme2);
            auto it = gammes.constFind(cle);
            if (it == gammes.constEnd())
                it = gammes.insert(cle, TxGammes::LibelleCombinaison(g.Gamme1, g.Gamme2));
            m.Gamme = *it;
        }
        // A NET_QTE tariff yields one line per tier, whatever its fixed flag, and its own PRIX is
        // not offered. Borne goes with the line because IdTarif alone does not tell the tiers
        // apart when writing.
        if (g.Mode == QLatin1String("NET_QTE")) {
            for (const TxPalierTarif& p : LirePaliers(QStringLiteral("ARTICLES_TARIFS_PALIERS"), QStringLiteral("ID_TARIF"), m.IdTarif)) {
                TxLigneMaj t = m;
                t.Nature = NatPalier;
                t.Borne = p.Borne;
                t.Actuel = p.Valeur;
                t.Nouveau = calcul.Nouveau(t);
                r.push_back(t);
            }
        } else if (g.Fixe && g.Mode != QLatin1String("COEF_QTE")) {
            // Tariff lines whose price is not fixed, and those in COEF_QTE mode, give no line at
            // all.
            m.Nature = NatTarif;
            m.Actuel = g.Prix;
            m.Nouveau = calcul.Nouveau(m);
            r.push_back(m);
        }
    }
}

} // namespace

// The smallest step of an amount is 0.0001, so the threshold lets through each real difference and
// ignores noise from the conversion to double.
bool TxLigneMaj::Change() const { return std::fabs((Nouveau - Actuel).VersDouble()) > 0.000005; }

// In percent of the current value: 80 to 100 gives 25. A current value of zero gives 0 instead of
// a division by zero, so use Change() to know whether the line moves.
double TxLigneMaj::Ecart() const
{
    if (Actuel.EstNul())
        return 0;
    return (Nouveau - Actuel).VersDouble() / Actuel.VersDouble() * 100;
}

QString LibelleCibleMaj(TxCibleMaj cible)
{
    switch (cible) {
    case cjPrixBaseHt:
        return Traduire(QStringLiteral("Prix de base HT"));
    case cjPrixBaseTtc:
        return Traduire(QStringLiteral("Prix de base TTC"));
    case cjPrixAchat:
        return Traduire(QStringLiteral("Dernier prix d'achat"));
    case cjRevientRef:
        return Traduire(QStringLiteral("Prix de revient de référence"));
    case cjCoefficient:
        return Traduire(QStringLiteral("Coefficient de la fiche"));
    case cjTarif:
        return Traduire(QStringLiteral("Lignes d'un type de tarif"));
    }
    return {};
}

QString LibelleActionMaj(TxActionMaj action)
{
    switch (action) {
    case ajPourcent:
        return Traduire(QStringLiteral("Augmenter de … % (négatif : baisser)"));
    case ajMultiplier:
        return Traduire(QStringLiteral("Multiplier par …"));
    case ajAjouter:
        return Traduire(QStringLiteral("Ajouter … (négatif : retirer)"));
    case ajFixer:
        return Traduire(QStringLiteral("Fixer à …"));
    case ajRevient:
        return Traduire(QStringLiteral("Recalculer depuis le prix de revient × coefficient"));
    }
    return {};
}

QString LibelleNatureMaj(const QString& nature)
{
    // The table holds the source texts; the translation runs at each lookup, not when the static
    // table is built. An unknown code comes back as it is.
    static const struct {
        const QString& Code;
        const char* Libelle;
    } libelles[] = {
        {NatBaseHt, "Prix de base HT"},
        {NatBaseTtc, "Prix de base TTC"},
        {NatAchat, "Dernier prix d'achat"},
        {NatRevient, "Prix de revient de réf."},
        {NatCoef, "Coefficient"},
        {NatTarif, "Prix du tarif"},
        {NatPalier, "Palier"},
    };
    for (const auto& l : libelles)
        if (nature == l.Code)
            return Traduire(QString::fromUtf8(l.Libelle));
    return nature;
}

QVector<TxLigneMaj> TxMajTarifs::Preparer(const TxDemandeMaj& demande)
{
    QVector<TxLigneMaj> r;
    const Calcul calcul(demande);
    if (demande.Cible == cjTarif)
        PreparerTarifs(demande, calcul, r);
    else
        PreparerArticles(demande, calcul, r);
    return r;
}

int32_t TxMajTarifs::Appliquer(const QVector<TxLigneMaj>& lignes, const TxProgresMaj& progres)
{
    const TxDroitNomme droit(QStringLiteral("CATALOGUE.MAJ_TARIFS"), dModifier);
    int32_t ecrites = 0;
    Connexion().DansTransaction([&] {
        const int d = TxPreferences::DecimalesPrix();
        // Each statement is prepared at its first line, then only rebound.
        std::unique_ptr<TxRequete> prix, achat, revient, tarif, palier;
        // The SQL text counts only while q is empty, so each pointer must serve one statement.
        const auto preparer = [](std::unique_ptr<TxRequete>& q, const char* sql) -> TxRequete& {
            if (!q)
                q = Connexion().Requete(QString::fromLatin1(sql));
            return *q;
        };
        const int32_t n = int32_t(lignes.size());
        for (int32_t i = 0; i < n; ++i) {
            // Runs before the unchanged lines are skipped, so progress covers them. 45 lines
            // report 1, 21, 41 and 45.
            if (progres && (i % 20 == 0 || i == n - 1))
                progres(i + 1, n);
            const TxLigneMaj& l = lignes[i];
            if (!l.Change())
                continue;
            const double x = 1 + l.TauxTva / 100;
            const double pr = l.PrixRevientRef.VersDouble();
            qint64 k = 0;
            if (l.Nature == NatBaseHt || l.Nature == NatBaseTtc || l.Nature == NatCoef) {
                Monnaie ht, ttc;
                double coef = 0;
                // The new amount is kept as it stands and the others are derived. At 20 % VAT, a
                // new TTC of 120 gives HT 100; a coefficient of 15000 on a cost of 80 gives HT 120
                // and TTC 144. Derived amounts round halves away from zero and skip the rounding
                // policy.
                if (l.Nature == NatBaseTtc) {
                    ttc = l.Nouveau;
                    ht = Arrondi(ttc.VersDouble() / x, d, false);
                } else {
                    ht = l.Nature == NatBaseHt ? l.Nouveau : Arrondi(pr * l.Nouveau.VersDouble() / DixMilliemes, d, false);
                    ttc = Arrondi(ht.VersDouble() * x, d, false);
                }
                // A new coefficient is stored as given; otherwise it follows the new HT, 120 on a
                // cost of 80 giving 1.5. Without a cost the old one stays, as there is nothing to
                // divide by.
                if (l.Nature == NatCoef)
                    coef = l.Nouveau.VersDouble() / DixMilliemes;
                else
                    coef = pr > 0 ? Coefficient4(ht.VersDouble() / pr) : l.Coefficient;
                TxRequete& q = preparer(prix, "UPDATE ARTICLES SET PRIX_BASE_HT = :HT, PRIX_BASE_TTC = :TTC, COEFFICIENT = :COEF, "
                                              "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                              "WHERE ID_ARTICLE = :ID");
                q.Lier(QStringLiteral("HT"), QVariant::fromValue(ht));
                q.Lier(QStringLiteral("TTC"), QVariant::fromValue(ttc));
                q.Lier(QStringLiteral("COEF"), coef);
                q.Lier(QStringLiteral("ID"), l.IdArticle);
                k = q.Executer();
            } else if (l.Nature == NatAchat) {
                TxRequete& q = preparer(achat, "UPDATE ARTICLES SET DERNIER_PRIX_ACHAT = :P, DATE_MAJ_DERNIER_PA = CURRENT_DATE, "
                                               "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                               "WHERE ID_ARTICLE = :ID");
                q.Lier(QStringLiteral("P"), QVariant::fromValue(l.Nouveau));
                q.Lier(QStringLiteral("ID"), l.IdArticle);
                k = q.Executer();
            } else if (l.Nature == NatRevient) {
                // The base price stays: the coefficient follows the new cost.
                const double coef = l.Nouveau > Monnaie() ? Coefficient4(l.PrixBaseHt.VersDouble() / l.Nouveau.VersDouble())
                                                          : l.Coefficient;
                // A base price of 120 on a new cost of 100 gives 1.2. A new cost of zero keeps the
                // coefficient and avoids the division.
                TxRequete& q = preparer(revient, "UPDATE ARTICLES SET PRIX_REVIENT_REF = :P, COEFFICIENT = :COEF, "
                                                 "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                 "WHERE ID_ARTICLE = :ID");
                q.Lier(QStringLiteral("P"), QVariant::fromValue(l.Nouveau));
                q.Lier(QStringLiteral("COEF"), coef);
                q.Lier(QStringLiteral("ID"), l.IdArticle);
                k = q.Executer();
            } else if (l.Nature == NatTarif) {
                TxRequete& q = preparer(tarif, "UPDATE ARTICLES_TARIFS SET PRIX = :P, PRIX_FIXE = TRUE, "
                                               "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                               "WHERE ID_TARIF = :ID");
                q.Lier(QStringLiteral("P"), QVariant::fromValue(l.Nouveau));
                q.Lier(QStringLiteral("ID"), l.IdTarif);
                k = q.Executer();
            } else if (l.Nature == NatPalier) {
                // A tier is found by its tariff and its bound, so l.Borne must be the value read
                // by Preparer.
                TxRequete& q = preparer(palier, "UPDATE ARTICLES_TARIFS_PALIERS SET VALEUR = :P WHERE ID_TARIF = :ID AND BORNE = :B");
                q.Lier(QStringLiteral("P"), QVariant::fromValue(l.Nouveau));
                q.Lier(QStringLiteral("ID"), l.IdTarif);
                q.Lier(QStringLiteral("B"), l.Borne);
                k = q.Executer();
            }
            // Adds the rows the UPDATE touched, not the lines handled: an article deleted since
            // the reading adds 0.
            ecrites += int32_t(k);
        }
    });
    return ecrites;
}

} // namespace zov
