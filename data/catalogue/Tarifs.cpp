/*
 * Works out an article's selling price for a customer, a quantity and a day, and stores the price
 * lines, exceptions and tiers behind it. Resoudre is the main path: it reads the article and its
 * cost, then looks for an exception, failing that a line of the price type, failing that the base
 * price. PrixPourQuantite turns the rules found into a price and a separate discount. Saves test a
 * row version and rewrite the tiers in the same transaction. SqlExceptions builds the exception
 * list's statement, putting the rules into words within the SQL itself.
 */
#include "data/catalogue/Tarifs.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/ValeursSql.h"
#include "data/reference/Arrondi.h"
#include "data/reference/TablesReference.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

namespace {

const QString Unique = QStringLiteral("UNIQUE");

// A money amount computed in floating point: to the ten-thousandth, halves to even.
Monnaie Arrondi4(double valeur)
{
    // Money is counted in ten-thousandths: 0.03125 gives 312.5 units, rounded to the even 312,
    // thus 0.0312.
    const double x = std::nearbyint(valeur * 10000.0);
    // Written as a negation so that NaN, for which a comparison is false, is refused as well. The
    // limit lies just below the largest int64_t, so the cast that follows cannot overflow.
    if (!(std::fabs(x) < 9.2e18))
        throw EZov(Format(Traduire(QStringLiteral("Prix trop grand pour être calculé : %s.")),
                          {QString::number(valeur, 'g', 15)}));
    return Monnaie::DepuisUnites(int64_t(x));
}

// The product is rounded to four decimals at once, so chained calls round at every step: their
// order matters.
Monnaie Fois(Monnaie m, double facteur) { return Arrondi4(m.VersDouble() * facteur); }

// "0.####": at most four decimals, no trailing zeros, the program's separator.
QString Motif4(double v)
{
    // 12.5 goes from "12.5000" to "12.5", and 10 from "10.0000" to "10": the loop ends once the
    // point is gone, which keeps the zero of the ten.
    QString t = QString::number(v, 'f', 4);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    // A tiny negative such as -0.00001 is written "-0.0000" and trimmed to "-0"; the sign is
    // dropped.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', SeparateurDecimal);
}

QString TexteDate(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Exact comparison: LierRegles trims and capitalises the mode before asking.
bool EstModeConnu(const QString& m)
{
    for (const char* c : {"UNIQUE", "NET_QTE", "REMISE_QTE", "COEF_QTE", "REMISE_MT", "REMISE"})
        if (m == QLatin1String(c))
            return true;
    return false;
}

// A blank code, or one that is no longer in the rounding table, leaves the price as it is instead
// of failing: a deleted policy does not stop pricing.
Monnaie AppliquerArrondi(const QString& code, Monnaie prix)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return prix;
    const TxPolitiqueArrondi p = TxPolitiquesArrondi::Lire(c);
    return p.Existant ? Arrondir(prix, p.Pas, ModeArrondiDeCode(p.Mode)) : prix;
}

// A code longer than its column is refused before anything is written.
void ExigerLongueur(const QString& texte, const char* champ)
{
    // The length is taken after trimming, so blanks around a code of 20 characters do not have it
    // refused.
    if (Rogner(texte).size() > 20)
        throw EZov(Format(Traduire(QStringLiteral("%s : le texte dépasse %d caractères.")),
                          {Traduire(QString::fromUtf8(champ)), 20}));
}

// Shared by the INSERT and UPDATE of both price lines and exceptions: each of those statements
// must carry the names MODE, COEF, PRIX, REM, FIXE and ARR. The tiers are not bound here;
// SynchroniserPaliers writes them afterwards.
void LierRegles(TxRequete& q, const TxReglesTarif& r)
{
    const QString mode = Rogner(r.Mode).toUpper();
    // An unknown mode is stopped before the statement runs; the message shows it as it was typed.
    if (!EstModeConnu(mode))
        throw EZov(Traduire(QStringLiteral("Le mode de tarif est inconnu : ")) + r.Mode);
    q.Lier(QStringLiteral("MODE"), mode);
    q.Lier(QStringLiteral("COEF"), r.Coefficient);
    q.Lier(QStringLiteral("PRIX"), QVariant::fromValue(r.Prix));
    q.Lier(QStringLiteral("REM"), r.Remise);
    q.Lier(QStringLiteral("FIXE"), r.PrixFixe);
    q.Lier(QStringLiteral("ARR"), TexteOuNull(r.Arrondi));
}

// The id stays first: Resoudre reads it as column 0. The other columns are read by name, so a
// column added here also needs its line in LireLigneTarif or LireRegles.
const char* const ColonnesLigne =
    "ID_TARIF, ID_ARTICLE, TYPE_TARIF, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, MODE, COEFFICIENT, PRIX, REMISE, "
    "PRIX_FIXE, ARRONDI, VERSION_LIGNE";

// Prefixed with E, the alias that the statements using this list give to TARIFS_EXCEPTIONS. The id
// comes first here too, for Resoudre.
const char* const ColonnesException =
    "E.ID_EXCEPTION, E.ID_ARTICLE, E.FAMILLE_ARTICLE, E.ID_LIGNE_GAMME_1, E.ID_LIGNE_GAMME_2, E.PORTEE, E.ID_TIERS, "
    "E.FAMILLE_CLIENT, E.ID_CLASSEUR, E.TYPE_TARIF, E.MODE, E.COEFFICIENT, E.PRIX, E.REMISE, E.PRIX_FIXE, E.ARRONDI, "
    "E.DATE_DEBUT, E.DATE_FIN, E.ACTIF, E.VERSION_LIGNE";

// Leaves the tiers empty. Callers load them for grid modes, once they have closed the cursor this
// row comes from.
void LireLigneTarif(const TxRequete& q, TxLigneTarif& l)
{
    l.Vider();
    l.Id = q["ID_TARIF"].Entier();
    l.IdArticle = q["ID_ARTICLE"].Entier();
    l.TypeTarif = Rogner(q["TYPE_TARIF"].Texte());
    l.IdLigneGamme1 = q["ID_LIGNE_GAMME_1"].Entier();
    l.IdLigneGamme2 = q["ID_LIGNE_GAMME_2"].Entier();
    LireRegles(q, l.Regles);
    l.VersionLigne = q["VERSION_LIGNE"].Entier();
}

// Overwrites the defaults set by Vider, among them the CLIENT scope and the active flag, with what
// the row holds. Tiers are left to the caller, as for price lines.
void LireExceptionTarif(const TxRequete& q, TxExceptionTarif& e)
{
    e.Vider();
    e.Id = q["ID_EXCEPTION"].Entier();
    e.IdArticle = q["ID_ARTICLE"].Entier();
    e.FamilleArticle = Rogner(q["FAMILLE_ARTICLE"].Texte());
    e.IdLigneGamme1 = q["ID_LIGNE_GAMME_1"].Entier();
    e.IdLigneGamme2 = q["ID_LIGNE_GAMME_2"].Entier();
    e.Portee = Rogner(q["PORTEE"].Texte());
    e.IdTiers = q["ID_TIERS"].Entier();
    e.FamilleClient = Rogner(q["FAMILLE_CLIENT"].Texte());
    e.IdClasseur = q["ID_CLASSEUR"].Entier();
    e.TypeTarif = Rogner(q["TYPE_TARIF"].Texte());
    LireRegles(q, e.Regles);
    e.DateDebut = q["DATE_DEBUT"].Date();
    e.DateFin = q["DATE_FIN"].Date();
    e.Actif = q["ACTIF"].Booleen(false);
    e.VersionLigne = q["VERSION_LIGNE"].Entier();
}

const QString TablePaliersLigne = QStringLiteral("ARTICLES_TARIFS_PALIERS");
const QString TablePaliersException = QStringLiteral("TARIFS_EXCEPTIONS_PALIERS");

// Pricing runs for every document line: its lookups are prepared once per
// connection and prepared again when the connection is reopened. Only the
// statements are kept; every call reads the data afresh.
enum RangRequete { rqArticle, rqException, rqLigne, rqNombre };

// A short-lived handle on a kept statement: the constructor finds or prepares it, the destructor
// closes its cursor for the next use. Two handles of the same rank alive together would share one
// cursor, so Resoudre gives each lookup its own block.
class TxRequetePreparee {
public:
    TxRequetePreparee(RangRequete rang, const QString& sql)
    {
        struct Cache {
            TxConnexion* Connexion = nullptr;
            int Generation = -1;
            std::unique_ptr<TxRequete> Requetes[rqNombre];
        };
        // Never freed: at exit it may outlive the engine.
        static Cache* cache = new Cache;
        TxConnexion& c = Connexion();
        // A kept statement belongs to the connection that prepared it. Another connection object,
        // or the same one with a new generation number, drops the whole set before the first is
        // prepared again.
        if (cache->Connexion != &c || cache->Generation != c.Generation()) {
            for (auto& q : cache->Requetes)
                q.reset();
            cache->Connexion = &c;
            cache->Generation = c.Generation();
        }
        // The text counts just on the first call for a rank; later calls reuse the statement
        // whatever they pass. The SQL of a rank must therefore stay constant, and what varies must
        // go through parameters.
        if (!cache->Requetes[rang])
            cache->Requetes[rang] = c.Requete(sql);
        FRequete = cache->Requetes[rang].get();
    }
    ~TxRequetePreparee()
    {
        // An exception leaving a destructor would end the program, above all while another one is
        // unwinding the block, so a failed close is swallowed.
        try {
            FRequete->Fermer();
        } catch (...) {
        }
    }
    TxRequetePreparee(const TxRequetePreparee&) = delete;
    TxRequetePreparee& operator=(const TxRequetePreparee&) = delete;
    TxRequete* operator->() const { return FRequete; }
    TxRequete& operator*() const { return *FRequete; }

private:
    TxRequete* FRequete = nullptr;
};

} // namespace

// --- Records

void TxReglesTarif::Vider()
{
    *this = TxReglesTarif();
    // The starting point is one fixed price. As long as neither price nor coefficient is entered,
    // Resoudre replaces it with the article's base price.
    Mode = Unique;
    PrixFixe = true;
}

// Compares Mode as it stands, with no trimming or change of case: SynchroniserPaliers normalises
// its copy first, and LireRegles trims what it reads. Modes UNIQUE and REMISE have no tiers.
bool TxReglesTarif::AGrille() const
{
    return Mode == QLatin1String("NET_QTE") || Mode == QLatin1String("REMISE_QTE") || Mode == QLatin1String("COEF_QTE") ||
           Mode == QLatin1String("REMISE_MT");
}

// The mode, the rounding and the fixed price flag do not count: rules with a mode chosen but no
// figure are still empty.
bool TxReglesTarif::EstVide() const { return Prix.EstNul() && Coefficient == 0 && Remise == 0 && Paliers.isEmpty(); }

QString TxReglesTarif::LibelleMode() const { return TxTarifs::LibelleMode(Mode); }

void TxLigneTarif::Vider()
{
    *this = TxLigneTarif();
    Regles.Vider();
}

void TxExceptionTarif::Vider()
{
    *this = TxExceptionTarif();
    Regles.Vider();
    Portee = QStringLiteral("CLIENT");
    Actif = true;
}

// Both ends belong to the period, as in Resoudre, which compares with <= and >=.
QString TxExceptionTarif::LibellePeriode() const
{
    if (DateDebut.EstVide() && DateFin.EstVide())
        return Traduire(QStringLiteral("Toujours"));
    if (!DateDebut.EstVide() && !DateFin.EstVide())
        return Format(Traduire(QStringLiteral("Du %s au %s")), {TexteDate(DateDebut), TexteDate(DateFin)});
    if (!DateDebut.EstVide())
        return Format(Traduire(QStringLiteral("À partir du %s")), {TexteDate(DateDebut)});
    return Format(Traduire(QStringLiteral("Jusqu'au %s")), {TexteDate(DateFin)});
}

void TxDemandeTarif::Vider()
{
    *this = TxDemandeTarif();
    // A request starts as one unit bought today; DemandePourClient replaces these values when it
    // is given a date and a quantity above zero.
    Date = DateHeure::Aujourdhui();
    Quantite = 1;
}

void TxFiltreExceptions::Vider()
{
    *this = TxFiltreExceptions();
    // Current means active and not yet ended in SqlExceptions, so exceptions that start later are
    // listed as well.
    Etat = QStringLiteral("COURANT");
}

// --- Tiers

bool TrouverPalier(const QVector<TxPalierTarif>& paliers, double valeur, TxPalierTarif& palier)
{
    // A tier's bound is its upper limit, included, and the list must be in ascending order. With
    // bounds 10, 50 and 100, a quantity of 10 takes the first tier and 11 the second. False is
    // returned for an empty list alone.
    palier = TxPalierTarif();
    if (paliers.isEmpty())
        return false;
    // The margin absorbs floating point error: a quantity times a price that lands a hair above
    // the bound stays in its tier. EcrirePaliers treats bounds this close as equal.
    for (const TxPalierTarif& p : paliers)
        if (p.Borne + 0.000005 >= valeur) {
            palier = p;
            return true;
        }
    // Past the last bound the last tier goes on applying: with bounds 10, 50 and 100, a quantity
    // of 500 takes the one at 100.
    palier = paliers.last();
    return true;
}

// Stable, so tiers with equal bounds keep the order in which they were entered.
void TrierPaliers(QVector<TxPalierTarif>& paliers)
{
    std::stable_sort(paliers.begin(), paliers.end(),
                     [](const TxPalierTarif& a, const TxPalierTarif& b) { return a.Borne < b.Borne; });
}

// The order by bound is what TrouverPalier relies on. The table and column names are put into the
// text, as they cannot be parameters; callers here pass constants.
QVector<TxPalierTarif> LirePaliers(const QString& table, const QString& colonne, int32_t id)
{
    QVector<TxPalierTarif> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT BORNE, VALEUR FROM %1 WHERE %2 = :ID ORDER BY BORNE").arg(table, colonne));
    q->Lier(QStringLiteral("ID"), id);
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.push_back({q->Champ(0).Double(), q->Champ(1).Devise()});
    return r;
}

void EcrirePaliers(const QString& table, const QString& colonne, int32_t id, const QVector<TxPalierTarif>& paliers)
{
    // Sorts a copy, which leaves the caller's list alone and puts equal bounds side by side, so
    // comparing neighbours is enough to find them. The test comes before the DELETE: a refused
    // grid has changed nothing.
    QVector<TxPalierTarif> tries = paliers;
    TrierPaliers(tries);
    for (qsizetype i = 1; i < tries.size(); ++i)
        if (std::fabs(tries[i].Borne - tries[i - 1].Borne) <= 0.000005)
            throw EZov(Format(Traduire(QStringLiteral("Deux paliers portent la même borne (%s).")), {Motif4(tries[i].Borne)}));
    // The grid is replaced whole, not compared line by line. The caller must hold a transaction,
    // or an insert that fails would leave the grid half written.
    Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, colonne), {id});
    if (tries.isEmpty())
        return;
    auto q = Connexion().Requete(QStringLiteral("INSERT INTO %1 (%2, BORNE, VALEUR) VALUES (:ID, :B, :V)").arg(table, colonne));
    // One statement serves the whole grid: its three values are bound again for each tier.
    for (const TxPalierTarif& p : tries) {
        q->Lier(QStringLiteral("ID"), id);
        q->Lier(QStringLiteral("B"), p.Borne);
        q->Lier(QStringLiteral("V"), QVariant::fromValue(p.Valeur));
        q->Executer();
    }
}

// Tiers are kept only while the mode has a grid; any other mode clears them.
void SynchroniserPaliers(const QString& table, const QString& colonne, int32_t id, TxReglesTarif r)
{
    // The rules come by value, so the mode can be normalised for AGrille without touching the
    // caller's record. Going from NET_QTE to UNIQUE deletes the stored tiers.
    r.Mode = Rogner(r.Mode).toUpper();
    if (r.AGrille())
        EcrirePaliers(table, colonne, id, r.Paliers);
    else
        Connexion().Executer(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, colonne), {id});
}

// Reads by name, which lets price lines and exceptions share it although their columns sit at
// different positions. Paliers comes out empty and is the caller's to load.
void LireRegles(const TxRequete& q, TxReglesTarif& r)
{
    r.Vider();
    r.Mode = Rogner(q["MODE"].Texte());
    r.Coefficient = q["COEFFICIENT"].Double();
    r.Prix = q["PRIX"].Devise();
    r.Remise = q["REMISE"].Double();
    r.PrixFixe = q["PRIX_FIXE"].Booleen(false);
    r.Arrondi = Rogner(q["ARRONDI"].Texte());
}

// --- Price lines

QVector<TxLigneTarif> TxTarifs::LignesArticle(int32_t idArticle)
{
    QVector<TxLigneTarif> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM ARTICLES_TARIFS WHERE ID_ARTICLE = :A "
                                                "ORDER BY TYPE_TARIF, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2")
                                     .arg(QString::fromLatin1(ColonnesLigne)));
    q->Lier(QStringLiteral("A"), idArticle);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxLigneTarif t;
        LireLigneTarif(*q, t);
        r.push_back(t);
    }
    // The lines are all in memory before the tiers are read, so the cursor is closed first and no
    // tier query runs inside it. Each line with a grid then costs one query of its own.
    q->Fermer();
    for (TxLigneTarif& t : r)
        if (t.Regles.AGrille())
            t.Regles.Paliers = LirePaliers(TablePaliersLigne, QStringLiteral("ID_TARIF"), t.Id);
    return r;
}

TxLigneTarif TxTarifs::LireLigne(int32_t id)
{
    TxLigneTarif t;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT %1 FROM ARTICLES_TARIFS WHERE ID_TARIF = :ID").arg(QString::fromLatin1(ColonnesLigne)));
    q->Lier(QStringLiteral("ID"), id);
    // A line deleted since the list was shown raises an error rather than coming back blank, which
    // could otherwise be saved as a new line.
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette ligne de tarif n'existe plus.")));
    LireLigneTarif(*q, t);
    q->Fermer();
    if (t.Regles.AGrille())
        t.Regles.Paliers = LirePaliers(TablePaliersLigne, QStringLiteral("ID_TARIF"), t.Id);
    return t;
}

int32_t TxTarifs::Enregistrer(TxLigneTarif& ligne)
{
    // Work goes on a copy: the caller's record changes once the transaction has succeeded, so
    // after a failure it still holds its old id and can be saved again.
    TxLigneTarif l = ligne;
    const int32_t id = l.Id;
    if (l.IdArticle <= 0)
        throw EZov(Traduire(QStringLiteral("La ligne de tarif n'a pas d'article.")));
    const QString type = Rogner(l.TypeTarif);
    if (type.isEmpty())
        throw EZov(Traduire(QStringLiteral("La ligne de tarif n'a pas de type de tarif.")));
    // Range lines fill from the first: a second one alone would match no combination that
    // CombinaisonsGamme can build.
    if (l.IdLigneGamme2 > 0 && l.IdLigneGamme1 <= 0)
        throw EZov(Traduire(QStringLiteral("La seconde gamme suppose la première.")));
    ExigerLongueur(type, "Type de tarif");
    ExigerLongueur(l.Regles.Arrondi, "Arrondi");
    const QString doublon = Traduire(QStringLiteral("Cet article a déjà un tarif de ce type pour cette gamme."));
    // COALESCE makes two lines without range count as the same, where a plain comparison of NULLs
    // would find nothing. The last condition leaves out the line being saved; with id 0, on
    // creation, it excludes nothing.
    if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TARIFS WHERE ID_ARTICLE = ? AND TYPE_TARIF = ? "
                                                  "AND COALESCE(ID_LIGNE_GAMME_1, 0) = ? AND COALESCE(ID_LIGNE_GAMME_2, 0) = ? "
                                                  "AND ID_TARIF <> ?"),
                                   {l.IdArticle, type, std::max(l.IdLigneGamme1, 0), std::max(l.IdLigneGamme2, 0), id}, 0) > 0)
        throw EZov(doublon);

    int32_t nouveau = 0;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (id > 0) {
            // VERSION_LIGNE must still be the one read with the line. If another workstation has
            // saved in between, no row matches, RETURNING gives nothing and the save is refused
            // below.
            q = Connexion().Requete(QStringLiteral(
                "UPDATE ARTICLES_TARIFS SET ID_ARTICLE = :A, TYPE_TARIF = :T, ID_LIGNE_GAMME_1 = :G1, ID_LIGNE_GAMME_2 = :G2, "
                "MODE = :MODE, COEFFICIENT = :COEF, PRIX = :PRIX, REMISE = :REM, PRIX_FIXE = :FIXE, ARRONDI = :ARR "
                "WHERE ID_TARIF = :ID AND VERSION_LIGNE = :VER RETURNING ID_TARIF"));
            q->Lier(QStringLiteral("ID"), id);
            q->Lier(QStringLiteral("VER"), l.VersionLigne);
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO ARTICLES_TARIFS (ID_ARTICLE, TYPE_TARIF, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, MODE, COEFFICIENT, "
                "PRIX, REMISE, PRIX_FIXE, ARRONDI) VALUES (:A, :T, :G1, :G2, :MODE, :COEF, :PRIX, :REM, :FIXE, :ARR) "
                "RETURNING ID_TARIF"));
        }
        q->Lier(QStringLiteral("A"), l.IdArticle);
        q->Lier(QStringLiteral("T"), type);
        q->Lier(QStringLiteral("G1"), IdOuNull(l.IdLigneGamme1));
        q->Lier(QStringLiteral("G2"), IdOuNull(l.IdLigneGamme2));
        // Also refuses an unknown mode, before the statement runs.
        LierRegles(*q, l.Regles);
        qint64 n = 0;
        try {
            // The earlier count cannot see a line that another workstation adds after it, so the
            // unique key has the last word; its error is given the same wording. Other errors go
            // through unchanged.
            n = q->Executer();
        } catch (const std::exception& e) {
            // Another workstation stored the same line since the test above.
            if (EstCleUnique(e))
                throw EchecExplique(EZov(doublon));
            throw;
        }
        // Stays 0 when no row came back, which for an update means that the line was changed or
        // deleted since it was read.
        nouveau = n > 0 && !q->Eof() ? q->Champ(0).Entier() : 0;
        if (nouveau <= 0)
            throw EZov(Traduire(QStringLiteral("Cette ligne de tarif a été modifiée par un autre poste depuis son ouverture. "
                                               "Rechargez-la avant d'enregistrer.")));
        // Releases the statement, and the cursor RETURNING left open, before the tiers are
        // written.
        q.reset();
        if (id <= 0)
            NoterCreation(QStringLiteral("ARTICLES_TARIFS"), QStringLiteral("ID_TARIF"), nouveau);
        // Uses the id just returned, since a new line has none before its insert. Being in the
        // same transaction, the line and its grid are stored together or not at all.
        SynchroniserPaliers(TablePaliersLigne, QStringLiteral("ID_TARIF"), nouveau, l.Regles);
    });
    ligne = l;
    ligne.Id = nouveau;
    return nouveau;
}

// No version is asked for, unlike a save: the line goes even if it was changed since it was read,
// and an id that no longer exists does nothing.
void TxTarifs::Supprimer(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_TARIFS WHERE ID_TARIF = ?"), {id}); });
}

// --- Price exceptions

QVector<TxExceptionTarif> TxTarifs::ExceptionsArticle(int32_t idArticle, bool avecFamille)
{
    QVector<TxExceptionTarif> r;
    // With the family, exceptions set on the article's family are added. Those have a NULL
    // ID_ARTICLE, which a descending sort puts last, so the article's own come first.
    const QString sql =
        avecFamille
            ? QStringLiteral("SELECT %1 FROM TARIFS_EXCEPTIONS E WHERE (E.ID_ARTICLE = :A) OR (E.FAMILLE_ARTICLE = "
                             "(SELECT A.FAMILLE FROM ARTICLES A WHERE A.ID_ARTICLE = :A2)) "
                             "ORDER BY E.ID_ARTICLE DESC, E.PORTEE, E.ID_EXCEPTION")
            : QStringLiteral("SELECT %1 FROM TARIFS_EXCEPTIONS E WHERE E.ID_ARTICLE = :A ORDER BY E.PORTEE, E.ID_EXCEPTION");
    auto q = Connexion().Requete(sql.arg(QString::fromLatin1(ColonnesException)));
    q->Lier(QStringLiteral("A"), idArticle);
    if (avecFamille)
        q->Lier(QStringLiteral("A2"), idArticle);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxExceptionTarif e;
        LireExceptionTarif(*q, e);
        r.push_back(e);
    }
    // As in LignesArticle, the cursor is closed before the tiers are read one exception at a time.
    q->Fermer();
    for (TxExceptionTarif& e : r)
        if (e.Regles.AGrille())
            e.Regles.Paliers = LirePaliers(TablePaliersException, QStringLiteral("ID_EXCEPTION"), e.Id);
    return r;
}

TxExceptionTarif TxTarifs::LireException(int32_t id)
{
    // Comes back complete with its tiers. ActiverException depends on that, as it saves the record
    // it gets from here.
    TxExceptionTarif e;
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM TARIFS_EXCEPTIONS E WHERE E.ID_EXCEPTION = :ID")
                                     .arg(QString::fromLatin1(ColonnesException)));
    q->Lier(QStringLiteral("ID"), id);
    if (!q->Ouvrir())
        throw EZov(Traduire(QStringLiteral("Cette exception tarifaire n'existe plus.")));
    LireExceptionTarif(*q, e);
    q->Fermer();
    if (e.Regles.AGrille())
        e.Regles.Paliers = LirePaliers(TablePaliersException, QStringLiteral("ID_EXCEPTION"), e.Id);
    return e;
}

int32_t TxTarifs::EnregistrerException(TxExceptionTarif& exception)
{
    // Same course as Enregistrer: checks on a copy, a versioned write, the tiers, then the
    // caller's record once everything has succeeded.
    TxExceptionTarif x = exception;
    const int32_t id = x.Id;
    x.Portee = Rogner(x.Portee).toUpper();
    const bool article = x.IdArticle > 0;
    const bool famille = !Rogner(x.FamilleArticle).isEmpty();
    // Equality covers both bad cases at once: neither an article nor a family, or the two
    // together.
    if (article == famille)
        throw EZov(Traduire(QStringLiteral("Une exception vaut pour un article ou pour une famille d'articles, l'un des deux.")));
    const QString& p = x.Portee;
    // Each scope needs its own target: FAMILLE_CLIENT with a blank family is refused, and TOUS
    // needs none. An unknown scope fails every branch and gets the same message. A scope added
    // here also belongs in the search and ranking of Resoudre, in SqlExceptions and in both label
    // methods.
    const bool cible = (p == QLatin1String("CLIENT") && x.IdTiers > 0) ||
                       (p == QLatin1String("FAMILLE_CLIENT") && !Rogner(x.FamilleClient).isEmpty()) ||
                       (p == QLatin1String("CLASSEUR") && x.IdClasseur > 0) ||
                       (p == QLatin1String("TARIF") && !Rogner(x.TypeTarif).isEmpty()) || p == QLatin1String("TOUS");
    if (!cible)
        throw EZov(Traduire(QStringLiteral("L'exception ne dit pas pour qui elle vaut.")));
    // Equal dates are accepted and make an exception of one day. The test is skipped when either
    // end is open.
    if (!x.DateDebut.EstVide() && !x.DateFin.EstVide() && x.DateDebut > x.DateFin)
        throw EZov(Traduire(QStringLiteral("La date de fin précède la date de début.")));
    if (x.IdLigneGamme2 > 0 && x.IdLigneGamme1 <= 0)
        throw EZov(Traduire(QStringLiteral("La seconde gamme suppose la première.")));
    ExigerLongueur(x.FamilleArticle, "Famille d'articles");
    ExigerLongueur(x.FamilleClient, "Famille de clients");
    ExigerLongueur(x.TypeTarif, "Type de tarif");
    ExigerLongueur(x.Regles.Arrondi, "Arrondi");

    int32_t nouveau = 0;
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (id > 0) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE TARIFS_EXCEPTIONS SET ID_ARTICLE = :A, FAMILLE_ARTICLE = :FA, ID_LIGNE_GAMME_1 = :G1, "
                "ID_LIGNE_GAMME_2 = :G2, PORTEE = :P, ID_TIERS = :T, FAMILLE_CLIENT = :FC, ID_CLASSEUR = :C, "
                "TYPE_TARIF = :TT, MODE = :MODE, COEFFICIENT = :COEF, PRIX = :PRIX, REMISE = :REM, PRIX_FIXE = :FIXE, "
                "ARRONDI = :ARR, DATE_DEBUT = :DD, DATE_FIN = :DF, ACTIF = :ACT "
                "WHERE ID_EXCEPTION = :ID AND VERSION_LIGNE = :VER RETURNING ID_EXCEPTION"));
            q->Lier(QStringLiteral("ID"), id);
            q->Lier(QStringLiteral("VER"), x.VersionLigne);
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, FAMILLE_ARTICLE, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, PORTEE, "
                "ID_TIERS, FAMILLE_CLIENT, ID_CLASSEUR, TYPE_TARIF, MODE, COEFFICIENT, PRIX, REMISE, PRIX_FIXE, ARRONDI, "
                "DATE_DEBUT, DATE_FIN, ACTIF) VALUES (:A, :FA, :G1, :G2, :P, :T, :FC, :C, :TT, :MODE, :COEF, :PRIX, "
                ":REM, :FIXE, :ARR, :DD, :DF, :ACT) RETURNING ID_EXCEPTION"));
        }
        // The fields of other scopes are stored as received, for instance a customer id on an
        // exception for everyone. They do no harm in Resoudre, which tests the scope together with
        // its target.
        q->Lier(QStringLiteral("A"), IdOuNull(x.IdArticle));
        q->Lier(QStringLiteral("FA"), TexteOuNull(x.FamilleArticle));
        q->Lier(QStringLiteral("G1"), IdOuNull(x.IdLigneGamme1));
        q->Lier(QStringLiteral("G2"), IdOuNull(x.IdLigneGamme2));
        q->Lier(QStringLiteral("P"), x.Portee);
        q->Lier(QStringLiteral("T"), IdOuNull(x.IdTiers));
        q->Lier(QStringLiteral("FC"), TexteOuNull(x.FamilleClient));
        q->Lier(QStringLiteral("C"), IdOuNull(x.IdClasseur));
        q->Lier(QStringLiteral("TT"), TexteOuNull(x.TypeTarif));
        q->Lier(QStringLiteral("DD"), DateOuNull(x.DateDebut));
        q->Lier(QStringLiteral("DF"), DateOuNull(x.DateFin));
        q->Lier(QStringLiteral("ACT"), x.Actif);
        LierRegles(*q, x.Regles);
        // No search for a twin is made here: several exceptions may cover the same article and
        // customer, and the ranking in Resoudre settles which one applies.
        const qint64 n = q->Executer();
        // As for price lines, 0 means that the version no longer matched and no row was written.
        nouveau = n > 0 && !q->Eof() ? q->Champ(0).Entier() : 0;
        if (nouveau <= 0)
            throw EZov(Traduire(QStringLiteral("Cette exception tarifaire a été modifiée par un autre poste depuis son "
                                               "ouverture. Rechargez-la avant d'enregistrer.")));
        q.reset();
        if (id <= 0)
            NoterCreation(QStringLiteral("TARIFS_EXCEPTIONS"), QStringLiteral("ID_EXCEPTION"), nouveau);
        // For a mode without a grid this clears the tiers left from an earlier mode.
        SynchroniserPaliers(TablePaliersException, QStringLiteral("ID_EXCEPTION"), nouveau, x.Regles);
    });
    exception = x;
    exception.Id = nouveau;
    return nouveau;
}

void TxTarifs::SupprimerException(int32_t id)
{
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM TARIFS_EXCEPTIONS WHERE ID_EXCEPTION = ?"), {id}); });
}

void TxTarifs::ActiverException(int32_t id, bool actif)
{
    // Reads the whole exception, tiers included, because EnregistrerException rewrites the grid: a
    // record without its tiers would erase them. This also brings the current version number, so
    // the save tests against a fresh read.
    TxExceptionTarif e = LireException(id);
    if (e.Actif == actif)
        return;
    e.Actif = actif;
    EnregistrerException(e);
}

// Compares exactly and returns an unknown code as it is, so a list shows the raw code instead of a
// blank.
QString TxTarifs::LibelleMode(const QString& code)
{
    static const char* const Modes[][2] = {{"UNIQUE", "Prix unique"},
                                           {"NET_QTE", "Prix nets par quantité"},
                                           {"REMISE_QTE", "Remises par quantité"},
                                           {"COEF_QTE", "Coefficients par quantité"},
                                           {"REMISE_MT", "Remises par montant"},
                                           {"REMISE", "Remise"}};
    for (const auto& m : Modes)
        if (code == QLatin1String(m[0]))
            return Traduire(QString::fromUtf8(m[1]));
    return code;
}

// Names the kind of scope alone, as in the detail of a resolved price; LibellePortee adds who it
// is.
QString TxTarifs::LibelleTypePortee(const QString& code)
{
    static const char* const Portees[][2] = {{"CLIENT", "Client"},
                                             {"FAMILLE_CLIENT", "Famille de clients"},
                                             {"CLASSEUR", "Classeur"},
                                             {"TARIF", "Type de tarif"},
                                             {"TOUS", "Tous"}};
    for (const auto& p : Portees)
        if (code == QLatin1String(p[0]))
            return Traduire(QString::fromUtf8(p[1]));
    return code;
}

QString TxTarifs::LibellePortee(const TxExceptionTarif& e)
{
    const QString p = Rogner(e.Portee).toUpper();
    // Gives an empty text when nothing is found, which the customer and binder cases test to show
    // the id instead.
    const auto un = [](const char* sql, const QVariant& v) {
        return Connexion().ScalaireChaine(QString::fromLatin1(sql), {v}, QString());
    };
    if (p == QLatin1String("CLIENT")) {
        const QString t = un("SELECT TRIM(CODE) || ' - ' || TRIM(NOM) FROM V_CLIENTS WHERE ID_TIERS = ?", e.IdTiers);
        return Traduire(QStringLiteral("Client ")) + (t.isEmpty() ? QString::number(e.IdTiers) : t);
    }
    if (p == QLatin1String("FAMILLE_CLIENT")) {
        const QString f = Rogner(e.FamilleClient);
        return Traduire(QStringLiteral("Famille de clients ")) + f + QStringLiteral(" - ") +
               Rogner(un("SELECT LIBELLE FROM FAMILLES_CLIENT WHERE CODE = ?", f));
    }
    if (p == QLatin1String("CLASSEUR")) {
        const QString t = un("SELECT TRIM(CODE) || ' - ' || TRIM(LIBELLE) FROM CLASSEURS WHERE ID_CLASSEUR = ?", e.IdClasseur);
        return Traduire(QStringLiteral("Classeur ")) + (t.isEmpty() ? QString::number(e.IdClasseur) : t);
    }
    if (p == QLatin1String("TARIF")) {
        const QString t = Rogner(e.TypeTarif);
        return Traduire(QStringLiteral("Tarif ")) + t + QStringLiteral(" - ") +
               Rogner(un("SELECT LIBELLE FROM TYPES_TARIF WHERE CODE = ?", t));
    }
    // Reached by TOUS, and also by a blank or unknown scope.
    return Traduire(QStringLiteral("Tous les clients"));
}

// --- Ranges

QVector<TxCodeLibelle> TxTarifs::LignesGamme(int32_t idGamme)
{
    QVector<TxCodeLibelle> r;
    if (idGamme <= 0)
        return r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT ID_LIGNE_GAMME, CODE, NOM FROM GAMMES_LIGNES WHERE ID_GAMME = :G ORDER BY ORDRE, CODE"));
    q->Lier(QStringLiteral("G"), idGamme);
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        TxCodeLibelle c;
        c.Donnee = q->Champ(0).Entier();
        c.Code = Rogner(q->Champ(1).Texte());
        c.Libelle = Rogner(q->Champ(2).Texte());
        // A line without a name shows its code, so that no entry of a list is blank.
        if (c.Libelle.isEmpty())
            c.Libelle = c.Code;
        r.push_back(c);
    }
    return r;
}

QVector<TxCombinaisonGamme> TxTarifs::CombinaisonsGamme(int32_t idArticle)
{
    QVector<TxCombinaisonGamme> r;
    int32_t g1 = 0, g2 = 0;
    {
        // The braces end the query before the range lines are read by others. An unknown article
        // leaves both ranges at 0 and gives an empty list.
        auto q = Connexion().Requete(
            QStringLiteral("SELECT COALESCE(ID_GAMME_1, 0), COALESCE(ID_GAMME_2, 0) FROM ARTICLES WHERE ID_ARTICLE = ?"));
        q->Lier(0, idArticle);
        if (q->Ouvrir()) {
            g1 = q->Champ(0).Entier();
            g2 = q->Champ(1).Entier();
        }
    }
    if (g1 <= 0)
        return r;
    // LignesGamme returns nothing for a range of 0, so an article with one range gets one entry
    // per line, with 0 as second id. With two ranges every pair is listed: 3 lines by 2 give 6.
    const QVector<TxCodeLibelle> seconde = LignesGamme(g2);
    for (const TxCodeLibelle& a : LignesGamme(g1)) {
        if (seconde.isEmpty())
            r.push_back({a.Donnee, 0, a.Libelle});
        for (const TxCodeLibelle& b : seconde)
            r.push_back({a.Donnee, b.Donnee, a.Libelle + QStringLiteral(" / ") + b.Libelle});
    }
    return r;
}

// Without a first line there is no label, even if a second id is given.
QString TxTarifs::LibelleGammes(int32_t idLigne1, int32_t idLigne2)
{
    if (idLigne1 <= 0)
        return {};
    const QString sql = QStringLiteral("SELECT NOM FROM GAMMES_LIGNES WHERE ID_LIGNE_GAMME = ?");
    QString r = Rogner(Connexion().ScalaireChaine(sql, {idLigne1}, QString()));
    if (idLigne2 > 0)
        r += QStringLiteral(" / ") + Rogner(Connexion().ScalaireChaine(sql, {idLigne2}, QString()));
    return r;
}

// --- Rule arithmetic

Monnaie TxReglesTarif::Appliquer(Monnaie cout) const
{
    // A cost of 8 with a coefficient of 1.5 gives 12, before rounding. Tiers and discounts play no
    // part here.
    const Monnaie p = PrixFixe ? Prix : Fois(cout, Coefficient);
    return AppliquerArrondi(Arrondi, p);
}

// The discount is handed back in remise and is not taken off the result: callers do it. borne says
// which tier applied and stays at 0 when none did.
Monnaie TxReglesTarif::PrixPourQuantite(double quantite, Monnaie cout, double& remise, double& borne) const
{
    remise = 0;
    borne = 0;
    const QString m = Rogner(Mode).toUpper();
    // The reference is what the price is when no tier changes it. In NET_QTE it is the entered
    // price even if the rules are not set to a fixed price, so a cost has no influence in that
    // mode.
    const Monnaie reference = PrixFixe || m == QLatin1String("NET_QTE") ? Prix : Fois(cout, Coefficient);
    Monnaie prix = reference;
    TxPalierTarif p;
    if (m == QLatin1String("NET_QTE")) {
        // The tier's value is the unit price itself. With an empty grid the reference price
        // stands.
        if (TrouverPalier(Paliers, quantite, p)) {
            prix = p.Valeur;
            borne = p.Borne;
        }
    } else if (m == QLatin1String("REMISE_QTE")) {
        // Here the tier's value is a percentage held in a money field: 5.0000 means 5 %. Without
        // tiers the rule's general discount applies.
        if (TrouverPalier(Paliers, quantite, p)) {
            remise = p.Valeur.VersDouble();
            borne = p.Borne;
        } else {
            remise = Remise;
        }
    } else if (m == QLatin1String("COEF_QTE")) {
        // The tier's value is now a coefficient on the cost: 10 at 1.4 gives 14. The fallback also
        // starts from the cost, even if the rules carry a fixed price.
        if (TrouverPalier(Paliers, quantite, p)) {
            prix = Fois(cout, p.Valeur.VersDouble());
            borne = p.Borne;
        } else {
            prix = Fois(cout, Coefficient);
        }
    } else if (m == QLatin1String("REMISE_MT")) {
        // The tier is chosen by amount, not by quantity: 20 units at 15 make 300, which with
        // bounds 200 and 500 takes the tier at 500. The amount is the one before discount and
        // before rounding.
        if (TrouverPalier(Paliers, quantite * reference.VersDouble(), p)) {
            remise = p.Valeur.VersDouble();
            borne = p.Borne;
        } else {
            remise = Remise;
        }
    } else if (m == QLatin1String("REMISE")) {
        remise = Remise;
    }
    // Rounding is done on the price before discount, and before Resoudre takes tax off a price
    // that includes it.
    return AppliquerArrondi(Arrondi, prix);
}

// Gives the net price, without tax, and the margin of one tier, for showing a grid row by row.
// Unlike PrixPourQuantite it takes the discount off itself.
Monnaie TxReglesTarif::PrixDuPalier(const TxPalierTarif& palier, Monnaie cout, bool ttc, double tauxTva, Monnaie& marge,
                                    double& margePourcent) const
{
    const QString m = Rogner(Mode).toUpper();
    Monnaie prix;
    if (m == QLatin1String("NET_QTE"))
        prix = AppliquerArrondi(Arrondi, palier.Valeur);
    else if (m == QLatin1String("COEF_QTE"))
        prix = AppliquerArrondi(Arrondi, Fois(cout, palier.Valeur.VersDouble()));
    else
        prix = Appliquer(cout);
    // For these modes the value is a percentage: a price of 100 with a tier of 10 comes to 90. The
    // discount comes after rounding, so the result may no longer fall on the rounding step.
    if (m == QLatin1String("REMISE_QTE") || m == QLatin1String("REMISE_MT"))
        prix = Fois(prix, 1 - palier.Valeur.VersDouble() / 100);
    if (ttc && tauxTva > 0)
        prix = Arrondi4(prix.VersDouble() / (1 + tauxTva / 100));
    marge = prix - cout;
    // The margin rate is taken on the selling price, not on the cost: sold at 100 with a cost of
    // 60, it is 40 %. A price of zero would divide by zero and gives 0.
    margePourcent = prix.EstNul() ? 0 : marge.VersDouble() / prix.VersDouble() * 100;
    return prix;
}

// The steps of Resoudre for rules not yet saved: price for the quantity, discount, then tax. No
// fallback on the base price happens here, so empty rules show a price of 0.
void TxTarifs::ApercuPrix(const TxReglesTarif& regles, double quantite, Monnaie cout, bool ttc, double tauxTva,
                          Monnaie& prixHt, Monnaie& marge, double& margePourcent)
{
    double remise = 0, borne = 0;
    Monnaie prix = regles.PrixPourQuantite(quantite, cout, remise, borne);
    if (remise != 0)
        prix = Fois(prix, 1 - remise / 100);
    // With tax at 20 %, 120 becomes 100. The margin is computed after this, as the cost is taken
    // to be without tax.
    if (ttc && tauxTva > 0)
        prix = Arrondi4(prix.VersDouble() / (1 + tauxTva / 100));
    prixHt = prix;
    marge = prix - cout;
    margePourcent = prix.EstNul() ? 0 : marge.VersDouble() / prix.VersDouble() * 100;
}

Monnaie TxTarifs::CoutDeBase(const TxPrixArticle& prix)
{
    // A reference cost price above zero overrides everything else and is returned as it is: the
    // charges are not added to it.
    if (prix.PrixRevientRef > Monnaie())
        return prix.PrixRevientRef;
    Monnaie c = prix.CoutAchatRetenu();
    if (c.EstNul())
        c = EgauxSansCasse(Rogner(prix.Valorisation), QStringLiteral("PAMP")) ? prix.DernierPrixAchat : prix.Pamp;
    return c + prix.Frais;
}

Monnaie TxTarifs::CoutDeBaseArticle(int32_t idArticle)
{
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT COALESCE(PAMP, 0), COALESCE(DERNIER_PRIX_ACHAT, 0), COALESCE(FRAIS, 0), VALORISATION, "
        "COALESCE(PRIX_REVIENT_REF, 0) FROM ARTICLES WHERE ID_ARTICLE = :ID"));
    q->Lier(QStringLiteral("ID"), idArticle);
    // An unknown article costs zero here instead of raising an error, unlike in Resoudre.
    if (!q->Ouvrir())
        return Monnaie();
    TxPrixArticle p;
    p.Pamp = q->Champ(0).Devise();
    p.DernierPrixAchat = q->Champ(1).Devise();
    p.Frais = q->Champ(2).Devise();
    p.Valorisation = Rogner(q->Champ(3).Texte());
    p.PrixRevientRef = q->Champ(4).Devise();
    return CoutDeBase(p);
}

// A blank code, an unknown type and a NULL flag all read as without tax. Resoudre does not call
// this: it fetches the same flag along with the article.
bool TxTarifs::TypeTarifTtc(const QString& code)
{
    const QString c = Rogner(code);
    if (c.isEmpty())
        return false;
    return Connexion().ScalaireEntier(
               QStringLiteral("SELECT CASE WHEN COALESCE(TTC, FALSE) THEN 1 ELSE 0 END FROM TYPES_TARIF WHERE CODE = ?"), {c},
               0) == 1;
}

// Completes the request with what the customer's record brings: price type, family and default
// binder, which Resoudre compares with the exceptions. A date or quantity of zero or below keeps
// the defaults set by Vider, today and 1.
TxDemandeTarif TxTarifs::DemandePourClient(int32_t idTiers, int32_t idArticle, double quantite, DateHeure date)
{
    TxDemandeTarif d;
    d.Vider();
    d.IdArticle = idArticle;
    d.IdTiers = idTiers;
    if (date.Jours() > 0)
        d.Date = date;
    if (quantite > 0)
        d.Quantite = quantite;
    // Without a customer, or with one not found, these stay empty. Resoudre can then still find an
    // exception for everyone, and otherwise ends on the base price.
    if (idTiers > 0) {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT TYPE_TARIF, FAMILLE, ID_CLASSEUR_DEFAUT FROM TIERS_CLIENT WHERE ID_TIERS = :T"));
        q->Lier(QStringLiteral("T"), idTiers);
        if (q->Ouvrir()) {
            d.TypeTarif = Rogner(q->Champ(0).Texte());
            d.FamilleClient = Rogner(q->Champ(1).Texte());
            d.IdClasseur = q->Champ(2).Entier();
        }
    }
    return d;
}

QString TxTarifs::TexteResultat(const TxResultatTarif& r)
{
    // Shows at least two decimals and at most the four that money amounts hold, whatever the
    // preference says.
    const int d = std::clamp(TxPreferences::DecimalesPrix(), 2, 4);
    const auto prix = [d](double v) { return QString::number(v, 'f', d).replace(u'.', SeparateurDecimal); };
    // PrixHt is before discount, so the net is worked out here: 50 with a discount of 10 % shows a
    // net of 45.
    if (r.Remise != 0)
        return Format(Traduire(QStringLiteral("Prix %s HT, remise %s %%, net %s HT : %s")),
                      {prix(r.PrixHt.VersDouble()), Motif4(r.Remise), prix(r.PrixHt.VersDouble() * (1 - r.Remise / 100)),
                       r.Detail});
    return Format(Traduire(QStringLiteral("Prix %s HT : %s")), {prix(r.PrixHt.VersDouble()), r.Detail});
}

// Tries the sources from the most particular to the most general and stops at the first that
// answers; their prices are not compared, so an exception applies even when it is dearer than the
// price line.
TxResultatTarif TxTarifs::Resoudre(const TxDemandeTarif& demande)
{
    TxResultatTarif r;
    r.Origine = QStringLiteral("BASE");
    r.Mode = Unique;
    // Without an article there is nothing to look up: the result stays at its defaults, with the
    // base origin.
    if (demande.IdArticle <= 0)
        return r;
    // The time is dropped because exceptions are dated by day: one that ends on the requested day
    // still holds in the evening.
    const DateHeure date = demande.Date.Jours() > 0 ? demande.Date.SansHeure() : DateHeure::Aujourdhui();

    // The article, its cost basis and whether the price type includes tax, in one read.
    const QString typeTarif = Rogner(demande.TypeTarif);
    Monnaie baseHt, baseTtc, cout;
    QString famille;
    double taux = 0;
    bool ttc = false;
    {
        // The base price, tax rate, cost fields and tax flag come in one read, since this runs for
        // every document line. The columns are read by position, so the list and the calls below
        // change together.
        TxRequetePreparee q(rqArticle, QStringLiteral(
            "SELECT A.PRIX_BASE_HT, A.PRIX_BASE_TTC, A.FAMILLE, COALESCE(V.TAUX, 0), COALESCE(A.PAMP, 0), "
            "COALESCE(A.DERNIER_PRIX_ACHAT, 0), COALESCE(A.FRAIS, 0), A.VALORISATION, COALESCE(A.PRIX_REVIENT_REF, 0), "
            "(SELECT CASE WHEN COALESCE(T.TTC, FALSE) THEN 1 ELSE 0 END FROM TYPES_TARIF T WHERE T.CODE = :TT) "
            "FROM ARTICLES A LEFT JOIN TVA V ON V.CODE = A.CODE_TVA WHERE A.ID_ARTICLE = :ID"));
        q->Lier(QStringLiteral("ID"), demande.IdArticle);
        q->Lier(QStringLiteral("TT"), typeTarif);
        if (!q->Ouvrir())
            throw EZov(Traduire(QStringLiteral("Cet article n'existe plus.")));
        baseHt = q->Champ(0).Devise();
        baseTtc = q->Champ(1).Devise();
        famille = Rogner(q->Champ(2).Texte());
        taux = q->Champ(3).Double();
        TxPrixArticle p;
        p.Pamp = q->Champ(4).Devise();
        p.DernierPrixAchat = q->Champ(5).Devise();
        p.Frais = q->Champ(6).Devise();
        p.Valorisation = Rogner(q->Champ(7).Texte());
        p.PrixRevientRef = q->Champ(8).Devise();
        cout = CoutDeBase(p);
        // The subquery gives NULL for a blank or unknown price type, which reads as 0, thus
        // without tax.
        ttc = !typeTarif.isEmpty() && q->Champ(9).Entier(0) == 1;
    }

    TxReglesTarif regles;
    bool trouve = false;
    {
        // Ranked by scope first, then an exception on the article before one on its family, then
        // the most precise range, then the lowest id. So a customer's exception on a family wins
        // over one for everyone on the article itself. The rank uses no dates: a temporary
        // exception does not come before a permanent one of the same level.
        TxRequetePreparee q(rqException, QStringLiteral(
            "SELECT FIRST 1 %1 FROM TARIFS_EXCEPTIONS E WHERE E.ACTIF "
            "AND ((E.ID_ARTICLE = :A) OR (E.FAMILLE_ARTICLE IS NOT NULL AND E.FAMILLE_ARTICLE = :FA)) "
            "AND ((E.DATE_DEBUT IS NULL) OR (E.DATE_DEBUT <= :D)) AND ((E.DATE_FIN IS NULL) OR (E.DATE_FIN >= :D2)) "
            "AND ((E.PORTEE = 'CLIENT' AND E.ID_TIERS = :T) OR (E.PORTEE = 'FAMILLE_CLIENT' AND E.FAMILLE_CLIENT = :FC) "
            "OR (E.PORTEE = 'CLASSEUR' AND E.ID_CLASSEUR = :C) OR (E.PORTEE = 'TARIF' AND E.TYPE_TARIF = :TT) "
            "OR (E.PORTEE = 'TOUS')) "
            "AND ((E.ID_LIGNE_GAMME_1 IS NULL) OR (E.ID_LIGNE_GAMME_1 = :G1)) "
            "AND ((E.ID_LIGNE_GAMME_2 IS NULL) OR (E.ID_LIGNE_GAMME_2 = :G2)) "
            "ORDER BY CASE E.PORTEE WHEN 'CLIENT' THEN 1 WHEN 'FAMILLE_CLIENT' THEN 2 WHEN 'CLASSEUR' THEN 3 "
            "WHEN 'TARIF' THEN 4 ELSE 5 END, CASE WHEN E.ID_ARTICLE IS NOT NULL THEN 0 ELSE 1 END, "
            "CASE WHEN E.ID_LIGNE_GAMME_2 IS NOT NULL THEN 0 WHEN E.ID_LIGNE_GAMME_1 IS NOT NULL THEN 1 ELSE 2 END, "
            "E.ID_EXCEPTION")
                                         .arg(QString::fromLatin1(ColonnesException)));
        q->Lier(QStringLiteral("A"), demande.IdArticle);
        q->Lier(QStringLiteral("FA"), famille);
        q->Lier(QStringLiteral("D"), date.VersDate());
        q->Lier(QStringLiteral("D2"), date.VersDate());
        q->Lier(QStringLiteral("T"), demande.IdTiers);
        q->Lier(QStringLiteral("FC"), Rogner(demande.FamilleClient));
        q->Lier(QStringLiteral("C"), demande.IdClasseur);
        q->Lier(QStringLiteral("TT"), typeTarif);
        // Without a range line the bound id is 0, which no stored line equals, so just exceptions
        // open to all range lines remain.
        q->Lier(QStringLiteral("G1"), demande.IdLigneGamme1);
        q->Lier(QStringLiteral("G2"), demande.IdLigneGamme2);
        if (q->Ouvrir()) {
            trouve = true;
            LireRegles(*q, regles);
            r.Origine = QStringLiteral("EXCEPTION");
            // The id is column 0 of ColonnesException.
            r.IdApplique = q->Champ(0).Entier();
            r.Mode = regles.Mode;
            // Read before the cursor is closed below, as it takes the scope from the current row.
            r.Detail = Format(Traduire(QStringLiteral("Exception %s")),
                              {LibelleTypePortee(Rogner(q->Champ(QStringLiteral("PORTEE")).Texte())).toLower()});
            if (regles.AGrille()) {
                q->Fermer();
                regles.Paliers = LirePaliers(TablePaliersException, QStringLiteral("ID_EXCEPTION"), r.IdApplique);
            }
        }
    }
    // Price lines belong to a price type, so a customer without one goes straight to the base
    // price. A line for both range lines comes before one for the first, and that one before the
    // general line.
    if (!trouve && !typeTarif.isEmpty()) {
        TxRequetePreparee q(rqLigne, QStringLiteral(
            "SELECT FIRST 1 %1, (SELECT T.LIBELLE FROM TYPES_TARIF T WHERE T.CODE = ARTICLES_TARIFS.TYPE_TARIF) "
            "AS TYPE_LIBELLE FROM ARTICLES_TARIFS WHERE ID_ARTICLE = :A AND TYPE_TARIF = :TT "
            "AND ((ID_LIGNE_GAMME_1 IS NULL) OR (ID_LIGNE_GAMME_1 = :G1)) "
            "AND ((ID_LIGNE_GAMME_2 IS NULL) OR (ID_LIGNE_GAMME_2 = :G2)) "
            "ORDER BY CASE WHEN ID_LIGNE_GAMME_2 IS NOT NULL THEN 0 WHEN ID_LIGNE_GAMME_1 IS NOT NULL THEN 1 ELSE 2 END")
                                         .arg(QString::fromLatin1(ColonnesLigne)));
        q->Lier(QStringLiteral("A"), demande.IdArticle);
        q->Lier(QStringLiteral("TT"), typeTarif);
        q->Lier(QStringLiteral("G1"), demande.IdLigneGamme1);
        q->Lier(QStringLiteral("G2"), demande.IdLigneGamme2);
        if (q->Ouvrir()) {
            trouve = true;
            LireRegles(*q, regles);
            r.Origine = QStringLiteral("TARIF");
            r.IdApplique = q->Champ(0).Entier();
            r.Mode = regles.Mode;
            const QString libelle = Rogner(q->Champ(QStringLiteral("TYPE_LIBELLE")).Texte());
            // A type named "Tarif public" is kept as it is, and "Public" becomes "Tarif Public",
            // so the word is not doubled.
            r.Detail = libelle.startsWith(QStringLiteral("Tarif"), Qt::CaseInsensitive)
                           ? libelle
                           : Format(Traduire(QStringLiteral("Tarif %s")), {libelle});
            if (regles.AGrille()) {
                q->Fermer();
                regles.Paliers = LirePaliers(TablePaliersLigne, QStringLiteral("ID_TARIF"), r.IdApplique);
            }
        }
    }
    if (!trouve) {
        r.Detail = Traduire(QStringLiteral("Prix de base"));
        // When the type includes tax, the price starts from the article's price with tax and has
        // the tax taken out: 120 at 20 % gives 100. No rounding rule applies to a base price.
        if (ttc) {
            r.Ttc = true;
            r.PrixHt = Arrondi4(baseTtc.VersDouble() / (1 + taux / 100));
        } else {
            r.PrixHt = baseHt;
        }
        return r;
    }
    // Rules with neither price nor coefficient work from the base price. A plain discount of 10 %
    // on an article at 80 thus gives 80 with 10 % kept apart. The base with tax is taken when the
    // type includes tax, as the tax is removed further down.
    if (regles.Prix.EstNul() && regles.Coefficient == 0) {
        regles.PrixFixe = true;
        regles.Prix = ttc ? baseTtc : baseHt;
    }
    double remise = 0, borne = 0;
    Monnaie prix = regles.PrixPourQuantite(demande.Quantite, cout, remise, borne);
    // Tax comes off last, after tiers and rounding, so it is the price with tax that falls on the
    // rounding step. For instance 119.90 at 20 % ends as 99.9167.
    if (ttc) {
        r.Ttc = true;
        prix = Arrondi4(prix.VersDouble() / (1 + taux / 100));
    }
    r.PrixHt = prix;
    // Handed on as a percentage, not taken off PrixHt: whoever uses the result must apply both.
    r.Remise = remise;
    r.Palier = borne;
    // Added just when a tier was used, since PrixPourQuantite leaves the bound at 0 otherwise.
    if (borne > 0)
        r.Detail += Format(Traduire(QStringLiteral(", palier %s")), {Motif4(borne)});
    return r;
}

// --- Exception list

namespace {

// A translated fragment as an SQL expression: quoted runs, and the
// characters a list source would take for markers written as ASCII_CHAR.
QString Litteral(const QString& texte)
{
    // Without this case the join below would give an empty text, and the SQL around it would lose
    // an operand.
    if (texte.isEmpty())
        return QStringLiteral("''");
    QStringList morceaux;
    QString courant;
    for (QChar c : texte) {
        // For example "A:B" becomes 'A' || ASCII_CHAR(58) || 'B'. The run read so far is closed
        // first, which keeps the order of the text, and its quotes are doubled: Jusqu'au is
        // written 'Jusqu''au'.
        if (QStringLiteral("!&:?{}").contains(c)) {
            if (!courant.isEmpty())
                morceaux << u'\'' + QString(courant).replace(u'\'', QStringLiteral("''")) + u'\'';
            courant.clear();
            morceaux << QStringLiteral("ASCII_CHAR(%1)").arg(int(c.unicode()));
        } else {
            courant += c;
        }
    }
    if (!courant.isEmpty())
        morceaux << u'\'' + courant.replace(u'\'', QStringLiteral("''")) + u'\'';
    return morceaux.join(QStringLiteral(" || "));
}

QString T(const char* texte) { return Litteral(Traduire(QString::fromUtf8(texte))); }

// The fragment cut at each "%s", the expressions in their places.
QString Modele(const char* fragment, const QStringList& expressions)
{
    // The fragment is translated before it is cut, so words may move around the markers. "Du %s au
    // %s" gives 'Du ' || start || ' au ' || end. The expressions go in by position: a translation
    // must keep the markers in the same order.
    const QStringList pieces = Traduire(QString::fromUtf8(fragment)).split(QStringLiteral("%s"));
    QStringList r;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // A marker at the start or end leaves an empty piece, which is skipped rather than joined
        // as an empty literal.
        if (!pieces[i].isEmpty())
            r << Litteral(pieces[i]);
        if (i + 1 < pieces.size() && i < expressions.size())
            r << expressions[i];
    }
    return r.join(QStringLiteral(" || "));
}

QString Coupe(const QString& x, int n)
{
    // Cuts before casting, because a longer text would make the cast fail. The column also gets a
    // fixed, known length whatever the length of the translated fragments.
    return QStringLiteral("CAST(SUBSTRING(TRIM(%1) FROM 1 FOR %2) AS VARCHAR(%2))").arg(x).arg(n);
}

QString TexteDateSql(const QString& x)
{
    // Same layout as TexteDate, with day and month padded to two digits: day 3 of month 5 starts
    // with 03/05. A NULL date makes the whole text NULL, so callers test the date first.
    return QStringLiteral("LPAD(CAST(EXTRACT(DAY FROM %1) AS VARCHAR(2)), 2, '0') || '/' || "
                          "LPAD(CAST(EXTRACT(MONTH FROM %1) AS VARCHAR(2)), 2, '0') || '/' || "
                          "CAST(EXTRACT(YEAR FROM %1) AS VARCHAR(4))")
        .arg(x);
}

} // namespace

QString TxTarifs::SqlExceptions(const TxFiltreExceptions& f)
{
    const QString s = Litteral(QString(SeparateurDecimal));
    const int d = std::clamp(TxPreferences::DecimalesPrix(), 0, 4);
    // A price reads with two decimals, and with those of the dossier's
    // precision only when it has them: 72,00, 72,125.
    auto texte = [&](int k) {
        return QStringLiteral("REPLACE(CAST(CAST(E.PRIX AS NUMERIC(15,%1)) AS VARCHAR(24)), '.', %2)").arg(k).arg(s);
    };
    // Built from the inside out: the full precision is the last resort, and each turn wraps it in
    // a test for one decimal less, two ending outermost. With a precision of 4, 72.5 shows as
    // 72,50 and 72.125 as 72,125. With 2 or less the loop does not run.
    QString prix = texte(d);
    for (int k = d - 1; k >= 2; --k)
        prix = QStringLiteral("CASE WHEN E.PRIX = CAST(E.PRIX AS NUMERIC(15,%1)) THEN %2 ELSE %3 END")
                   .arg(k)
                   .arg(texte(k), prix);
    // Through NUMERIC(18,4) first: the text of a double would carry an exponent.
    const auto nombre = [&](const QString& x) {
        return QStringLiteral("TRIM(TRAILING %1 FROM TRIM(TRAILING '0' FROM REPLACE(CAST(CAST(%2 AS NUMERIC(18,4)) "
                              "AS VARCHAR(24)), '.', %1)))")
            .arg(s, x);
    };
    // Zeros go first, then the separator if it is left at the end: 1.3500 gives 1,35 and 10.0000
    // gives 10. Trimming in the other order would leave a bare separator.
    const QString coef = nombre(QStringLiteral("E.COEFFICIENT"));
    const QString remise = nombre(QStringLiteral("COALESCE(E.REMISE, 0)"));
    const QString paliers =
        QStringLiteral("(SELECT COUNT(*) FROM TARIFS_EXCEPTIONS_PALIERS P WHERE P.ID_EXCEPTION = E.ID_EXCEPTION)");

    // The same wording as LibellePortee, but in SQL, so that the list can sort and search on it
    // without a query per row. Joining a NULL would make the whole text NULL, hence the COALESCE
    // around each name.
    const QString pourQui =
        QStringLiteral("CASE E.PORTEE WHEN 'CLIENT' THEN ") + T("Client ") +
        QStringLiteral(" || COALESCE(TRIM(VC.CODE) || ' - ' || TRIM(VC.NOM), '') WHEN 'FAMILLE_CLIENT' THEN ") +
        T("Famille de clients ") +
        QStringLiteral(" || COALESCE(TRIM(E.FAMILLE_CLIENT), '') || COALESCE(' - ' || TRIM(FC.LIBELLE), '') "
                       "WHEN 'CLASSEUR' THEN ") +
        T("Classeur ") + QStringLiteral(" || COALESCE(TRIM(CL.CODE) || ' - ' || TRIM(CL.LIBELLE), '') WHEN 'TARIF' THEN ") +
        T("Tarif ") +
        QStringLiteral(" || COALESCE(TRIM(E.TYPE_TARIF), '') || COALESCE(' - ' || TRIM(TT.LIBELLE), '') ELSE ") +
        T("Tous les clients") + QStringLiteral(" END");
    // The article or its family, followed by the range lines in brackets when there are some.
    const QString pourQuoi =
        QStringLiteral("CASE WHEN E.ID_ARTICLE IS NOT NULL THEN COALESCE(TRIM(A.CODE), '') || ' - ' || "
                       "COALESCE(TRIM(A.LIBELLE), '') ELSE ") +
        T("Famille ") +
        QStringLiteral(" || COALESCE(TRIM(E.FAMILLE_ARTICLE), '') || COALESCE(' - ' || TRIM(FA.LIBELLE), '') END || "
                       "CASE WHEN G1.NOM IS NOT NULL THEN ' (' || TRIM(G1.NOM) || COALESCE(' / ' || TRIM(G2.NOM), '') "
                       "|| ')' ELSE '' END");
    // Follows what Resoudre does: a fixed price if not zero, else a coefficient, else the base
    // price. A discount names the price it starts from when that is not the base price, and a grid
    // shows its mode and number of tiers. A new mode must get its branch here, as the last ELSE
    // calls anything else a discount by amount.
    const QString condition =
        QStringLiteral("CASE E.MODE WHEN 'UNIQUE' THEN CASE WHEN E.PRIX_FIXE AND E.PRIX <> 0 THEN ") +
        Modele("Prix net %s", {prix}) + QStringLiteral(" WHEN NOT E.PRIX_FIXE AND E.COEFFICIENT <> 0 THEN ") +
        Modele("Coefficient %s", {coef}) + QStringLiteral(" ELSE ") + T("Prix de base") +
        QStringLiteral(" END WHEN 'REMISE' THEN ") + Modele("Remise %s", {remise}) +
        QStringLiteral(" || ' %' || CASE WHEN E.PRIX_FIXE AND E.PRIX <> 0 THEN ' ' || ") +
        Modele("sur le prix net %s", {prix}) +
        QStringLiteral(" WHEN NOT E.PRIX_FIXE AND E.COEFFICIENT <> 0 THEN ' ' || ") +
        Modele("sur le coefficient %s", {coef}) + QStringLiteral(" ELSE '' END ELSE TRIM(CASE E.MODE WHEN 'NET_QTE' THEN ") +
        T("Prix nets par quantité") + QStringLiteral(" WHEN 'REMISE_QTE' THEN ") + T("Remises par quantité") +
        QStringLiteral(" WHEN 'COEF_QTE' THEN ") + T("Coefficients par quantité") + QStringLiteral(" ELSE ") +
        T("Remises par montant") + QStringLiteral(" END) || ', ' || (CASE ") + paliers + QStringLiteral(" WHEN 1 THEN ") +
        Modele("%s palier", {QStringLiteral("'1'")}) + QStringLiteral(" ELSE ") +
        Modele("%s paliers", {QStringLiteral("CAST(") + paliers + QStringLiteral(" AS VARCHAR(10))")}) +
        QStringLiteral(" END) END");
    // Same four cases and wording as LibellePeriode, open ends included.
    const QString validite =
        QStringLiteral("CASE WHEN E.DATE_DEBUT IS NULL AND E.DATE_FIN IS NULL THEN ") + T("Toujours") +
        QStringLiteral(" WHEN E.DATE_DEBUT IS NOT NULL AND E.DATE_FIN IS NOT NULL THEN ") +
        Modele("Du %s au %s", {TexteDateSql(QStringLiteral("E.DATE_DEBUT")), TexteDateSql(QStringLiteral("E.DATE_FIN"))}) +
        QStringLiteral(" WHEN E.DATE_DEBUT IS NOT NULL THEN ") +
        Modele("À partir du %s", {TexteDateSql(QStringLiteral("E.DATE_DEBUT"))}) + QStringLiteral(" ELSE ") +
        Modele("Jusqu'au %s", {TexteDateSql(QStringLiteral("E.DATE_FIN"))}) + QStringLiteral(" END");
    // The order decides: an exception switched off reads as inactive even if its dates are past or
    // to come. The day is the database server's, not the workstation's.
    const QString etat = QStringLiteral("CASE WHEN NOT E.ACTIF THEN ") + T("Inactive") +
                         QStringLiteral(" WHEN E.DATE_FIN IS NOT NULL AND E.DATE_FIN < CURRENT_DATE THEN ") + T("Échue") +
                         QStringLiteral(" WHEN E.DATE_DEBUT IS NOT NULL AND E.DATE_DEBUT > CURRENT_DATE THEN ") +
                         T("À venir") + QStringLiteral(" ELSE ") + T("En cours") + QStringLiteral(" END");

    // The true condition at the end lets each filter below start with AND, whichever of them come
    // first. The left joins keep an exception whose article, family or customer is absent.
    QString sql = QStringLiteral("SELECT E.ID_EXCEPTION, ") + Coupe(pourQui, 250) + QStringLiteral(" AS POUR_QUI, ") +
                  Coupe(pourQuoi, 250) + QStringLiteral(" AS POUR_QUOI, ") + Coupe(condition, 250) +
                  QStringLiteral(" AS CONDITION_TARIF, A.PRIX_BASE_HT AS PRIX_BASE, ") + Coupe(validite, 60) +
                  QStringLiteral(" AS VALIDITE, E.DATE_DEBUT, E.DATE_FIN, ") + Coupe(etat, 30) +
                  QStringLiteral(" AS ETAT FROM TARIFS_EXCEPTIONS E"
                                 " LEFT JOIN ARTICLES A ON A.ID_ARTICLE = E.ID_ARTICLE"
                                 " LEFT JOIN FAMILLES_ARTICLE FA ON FA.CODE = E.FAMILLE_ARTICLE"
                                 " LEFT JOIN GAMMES_LIGNES G1 ON G1.ID_LIGNE_GAMME = E.ID_LIGNE_GAMME_1"
                                 " LEFT JOIN GAMMES_LIGNES G2 ON G2.ID_LIGNE_GAMME = E.ID_LIGNE_GAMME_2"
                                 " LEFT JOIN V_CLIENTS VC ON VC.ID_TIERS = E.ID_TIERS"
                                 " LEFT JOIN FAMILLES_CLIENT FC ON FC.CODE = E.FAMILLE_CLIENT"
                                 " LEFT JOIN CLASSEURS CL ON CL.ID_CLASSEUR = E.ID_CLASSEUR"
                                 " LEFT JOIN TYPES_TARIF TT ON TT.CODE = E.TYPE_TARIF"
                                 " WHERE 1 = 1");
    if (f.IdTiers > 0) {
        const QString t = QString::number(f.IdTiers);
        // Either what applies to the customer through family, binder, price type or everyone, or
        // just what is set on the customer by name. A customer without a family matches no family
        // exception, since comparing with NULL is not true.
        if (f.AvecCeQuiSApplique)
            sql += QStringLiteral(
                       " AND ((E.PORTEE = 'CLIENT' AND E.ID_TIERS = %1)"
                       " OR (E.PORTEE = 'FAMILLE_CLIENT' AND E.FAMILLE_CLIENT = (SELECT TC.FAMILLE FROM TIERS_CLIENT TC WHERE TC.ID_TIERS = %1))"
                       " OR (E.PORTEE = 'CLASSEUR' AND E.ID_CLASSEUR = (SELECT TC.ID_CLASSEUR_DEFAUT FROM TIERS_CLIENT TC WHERE TC.ID_TIERS = %1))"
                       " OR (E.PORTEE = 'TARIF' AND E.TYPE_TARIF = (SELECT TC.TYPE_TARIF FROM TIERS_CLIENT TC WHERE TC.ID_TIERS = %1))"
                       " OR (E.PORTEE = 'TOUS'))")
                       .arg(t);
        else
            sql += QStringLiteral(" AND E.PORTEE = 'CLIENT' AND E.ID_TIERS = %1").arg(t);
    }
    // Exceptions on the article's family are kept as well, as they also act on its price.
    if (f.IdArticle > 0)
        sql += QStringLiteral(" AND ((E.ID_ARTICLE = %1) OR (E.FAMILLE_ARTICLE = (SELECT A2.FAMILLE FROM ARTICLES A2 "
                              "WHERE A2.ID_ARTICLE = %1)))")
                   .arg(f.IdArticle);
    // Finds exceptions on the family itself and those on an article belonging to it. The typed
    // text goes in through Litteral, as the statement has no parameters.
    const QString famille = Rogner(f.FamilleArticle);
    if (!famille.isEmpty())
        sql += QStringLiteral(" AND (E.FAMILLE_ARTICLE = %1 OR A.FAMILLE = %1)").arg(Litteral(famille));
    const QString portee = Rogner(f.Portee);
    if (!portee.isEmpty())
        sql += QStringLiteral(" AND E.PORTEE = ") + Litteral(portee);
    // Follows the order of the state column: ended ones must still be active, and switched off
    // ones form a group of their own. Another value, blank included, adds no condition and lists
    // everything.
    if (f.Etat == QLatin1String("COURANT"))
        sql += QStringLiteral(" AND E.ACTIF AND (E.DATE_FIN IS NULL OR E.DATE_FIN >= CURRENT_DATE)");
    else if (f.Etat == QLatin1String("ECHUES"))
        sql += QStringLiteral(" AND E.ACTIF AND E.DATE_FIN < CURRENT_DATE");
    else if (f.Etat == QLatin1String("INACTIVES"))
        sql += QStringLiteral(" AND NOT E.ACTIF");
    return sql;
}

} // namespace zov
