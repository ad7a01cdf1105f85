/*
 * Resolves old identifiers and VAT rates to those of the target, and runs actions whose refusal
 * must not end the run. The lookups read maps kept in the context; CodeTva also fills its map,
 * creating a missing code in the target on first need.
 */
#include "migration/Contexte.h"

#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "migration/Cible.h"

#include <cmath>

namespace zov {

QString xSurUneLigne(const QString& s)
{
    QString r = s;
    // The pair goes first, or each CR LF would leave two blanks.
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    r.replace(u'\r', u' ');
    r.replace(u'\n', u' ');
    return r;
}

TxContexte::TxContexte(TxRapport& rapport, TxSource& source, DateHeure aujourdhui)
    : Rapport(rapport), Source(source), DateReprise(aujourdhui.SansHeure()), Maintenant(aujourdhui),
      EpurerJusquau(CoupureParDefaut(aujourdhui))
{
}

// The last day of the year two years back: any date in 2025 gives 31/12/2023.
DateHeure TxContexte::CoupureParDefaut(DateHeure date)
{
    return DateHeure::Depuis(QDate(date.Annee() - 2, 12, 31));
}

// Renamed clients are looked up by exact spelling before the upper-cased search, which could
// otherwise return another client whose code differs only by case. 0 means unknown.
int32_t TxContexte::IdClient(const QString& ancien) const
{
    if (const auto it = ClientsRenommes.constFind(ancien); it != ClientsRenommes.constEnd())
        return *it;
    return Clients.value(xMajuscules(ancien), 0);
}

// Searches in the same order as IdClient. The pointer leads into the map itself: do not keep it
// across a change to that map.
const TxArticleRepris* TxContexte::Article(const QString& prefixe, const QString& ancien) const
{
    if (const auto it = ArticlesRenommes.constFind(prefixe + ancien); it != ArticlesRenommes.constEnd())
        return &*it;
    const auto it = Articles.constFind(prefixe + xMajuscules(ancien));
    return it == Articles.constEnd() ? nullptr : &*it;
}

// Catches whatever derives from Exception, EBloquant included; the refusal is counted and
// journaled, and false tells the caller.
bool TxContexte::Tenter(const QString& quoi, const std::function<void()>& action)
{
    try {
        Connexion().DansPointDeReprise(action);
        return true;
    } catch (const Exception& e) {
        ++FRefus;
        Rapport.Avertir(quoi + QStringLiteral(" : refusé par Zov Rorade (") + TxConnexion::TraduireErreurOuMessage(e) + QStringLiteral(") [") +
                        xSurUneLigne(e.Message()) + u']');
        return false;
    }
}

QString TxContexte::CodeTva(double taux)
{
    const QString cle = QString::number(taux, 'f', 4);
    if (auto it = TvaParTaux.constFind(cle); it != TvaParTaux.constEnd())
        return *it;
    if (std::fabs(taux) < 0.0001) {
        // The target carries this code.
        TvaParTaux.insert(cle, QStringLiteral("EXO"));
        return QStringLiteral("EXO");
    }
    // "0.##" read the invariant way, its decimal point dropped: 19.6 gives
    // 196, 5.5 gives 55, 7 gives 07.
    const QString lisible = FormaterAuPlus(taux, 2);
    QString code = QString(lisible).remove(SeparateurDecimal);
    if (code.size() == 1)
        code.prepend(u'0');
    // Two rates can give the same digits: 5.5 and 55 both read 55, so the second becomes T55.
    if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TVA WHERE CODE = ?"), {code}) > 0)
        code.prepend(u'T');
    // Inactive: it serves the old documents, never a new one.
    Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES (?, ?, ?, FALSE, 'S')"),
                         {code, QStringLiteral("Taux de ") + lisible + QStringLiteral(" % (ancien taux)"), taux});
    Rapport.Noter(QStringLiteral("  TVA : code %s créé pour le taux de %s %% (documents d'avant), inactif"), {code, lisible});
    Nb.Ajouter(QStringLiteral("TVA creees"));
    // Remembered only after the insert, so a failed insert leaves no code in the map.
    TvaParTaux.insert(cle, code);
    TauxDuCode.insert(code, taux);
    return code;
}

// Cards move to the rate that replaced theirs, 19.6 to 20 and 7 to 10, while CodeTva called
// directly keeps the old rate.
QString TxContexte::CodeTvaFiche(double taux)
{
    const auto vaut = [&](double x) { return std::fabs(taux - x) < 0.0001; };
    if (vaut(19.6))
        return CodeTva(20);
    if (vaut(7))
        return CodeTva(10);
    return CodeTva(taux);
}

} // namespace zov
