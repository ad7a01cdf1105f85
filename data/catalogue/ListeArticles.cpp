/*
 * Assembles the SQL text behind article lists and choosers from one shared select list, a main
 * FROM that doubles as a marker, and optional joins, filters and extra zones. A chooser search
 * runs in two steps: ModeRecherche probes the word index and settles on a mode, then SqlSelonMode
 * turns that mode into the complete SELECT or the lighter key SELECT. The article count and the
 * last search analysis are cached per connection. The name lists must follow the select items they
 * describe, because nothing here checks one against the other.
 */
#include "data/catalogue/ListeArticles.h"

#include "core/CacheConnexion.h"
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "core/Zones.h"
#include "data/catalogue/Rorade.h"
#include "data/catalogue/Technique.h"
#include "data/reference/MotsArticles.h"

#include <QElapsedTimer>

#include <atomic>

namespace zov {

namespace {

// The two spaces in front are part of a marker: SqlSelonMode looks for this exact text to swap the
// main FROM, and the sub-selects in Sql() have a single space there, so they do not match.
const QString FromArticles = QStringLiteral("  FROM ARTICLES A");
const QString Emplacement = QStringLiteral("ARTICLE");

QString Oui() { return LitteralSql(Traduire(QStringLiteral("Oui"))); }
QString Non() { return LitteralSql(Traduire(QStringLiteral("Non"))); }

// -1 stands for not counted yet, so an empty ARTICLES table, whose count is 0, is not counted
// again.
struct TxCompteArticles {
    qint64 Nb = -1;
};

TxCacheConnexion<TxCompteArticles>& CacheCompte()
{
    static TxCacheConnexion<TxCompteArticles> c;
    return c;
}

// The last analysis of a chooser search, on one connection opening.
struct TxAnalyseRecherche {
    bool Posee = false;
    QString Texte, Condition, SousRequete;
    TxModeRecherche Mode = TxModeRecherche::mrAucunTexte;
    qint64 Moment = 0;
};

TxCacheConnexion<TxAnalyseRecherche>& CacheRecherche()
{
    static TxCacheConnexion<TxAnalyseRecherche> c;
    return c;
}

constexpr qint64 DureeAnalyse = 2000;

qint64 Maintenant()
{
    static QElapsedTimer horloge = [] {
        QElapsedTimer h;
        h.start();
        return h;
    }();
    return horloge.elapsed();
}

std::atomic<int> Analyses{0};

QString Majuscules(const QString& texte) { return Rogner(texte).toUpper(); }

} // namespace

QStringList TxListeArticles::NaturesPieces()
{
    return {QStringLiteral("PIECE"), QStringLiteral("PNEU"), QStringLiteral("FLUIDE"), QStringLiteral("DIVERS"),
            QStringLiteral("TEXTE")};
}

QStringList TxListeArticles::NomsCommuns()
{
    return QStringLiteral("ID_ARTICLE CODE LIBELLE TYPE_ARTICLE NATURE_RIVURA NATURE_LIBELLE STOCK_TOTAL FAMILLE ACTIF "
                          "ETAT PRIX_BASE_HT PRIX_BASE_TTC DERNIER_PRIX_ACHAT PAMP FRAIS COEFFICIENT VALORISATION "
                          "DATE_MAJ_DERNIER_PA MARGE UNITE_VENTE UNITE_STOCKAGE EQUIV_STOCKAGE_VENTE GESTION_STOCK "
                          "STOCK_MINIMUM STOCK_MAXIMUM LONGUEUR LARGEUR EPAISSEUR POIDS_BRUT POIDS_NET TARE CODE_TVA "
                          "CREE_LE MODIFIE_LE")
        .split(u' ');
}

// The first three names get real values from ChampsSimples() and the rest a NULL, so their place
// matters. Sql() yields the same names in a different order: match its columns by name.
QStringList TxListeArticles::NomsDescriptifs()
{
    return QStringLiteral("FAMILLE_LIBELLE ETAT_LIBELLE CODE_BARRE ATELIER_LIBELLE PNEU_DIMENSION PNEU_CLE PNEU_MARQUE "
                          "FLUIDE_VISCOSITE PIECE_REF_ORIGINE PIECE_EQUIPEMENTIER PIECE_REF_EQUIPEMENTIER")
        .split(u' ');
}

// STOCK_TOTAL is NULL, not 0, for an article without stock keeping. MARGE is a percentage of the
// selling price: a base price of 100 and a purchase price of 80 give 20.00. It is NULL unless both
// prices are above zero, which also rules out a division by zero.
QString TxListeArticles::SelectCommun()
{
    return QStringLiteral("SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.TYPE_ARTICLE, A.TYPEP AS NATURE_RIVURA, ")
         + SqlLibelleNature(QStringLiteral("A.TYPEP"))
         + QStringLiteral(" AS NATURE_LIBELLE, CASE WHEN A.GESTION_STOCK THEN A.STOCK_TOTAL END AS STOCK_TOTAL, "
                          "A.FAMILLE, CASE WHEN A.ACTIF THEN ")
         + Oui() + QStringLiteral(" ELSE ") + Non()
         + QStringLiteral(" END AS ACTIF, A.ETAT, A.PRIX_BASE_HT, A.PRIX_BASE_TTC, A.DERNIER_PRIX_ACHAT, A.PAMP, A.FRAIS, "
                          "A.COEFFICIENT, A.VALORISATION, A.DATE_MAJ_DERNIER_PA, "
                          "CASE WHEN A.PRIX_BASE_HT > 0 AND A.DERNIER_PRIX_ACHAT > 0 THEN CAST((A.PRIX_BASE_HT - "
                          "A.DERNIER_PRIX_ACHAT) * 100 / A.PRIX_BASE_HT AS NUMERIC(15,2)) END AS MARGE, "
                          "A.UNITE_VENTE, A.UNITE_STOCKAGE, A.EQUIV_STOCKAGE_VENTE, CASE WHEN A.GESTION_STOCK THEN ")
         + Oui() + QStringLiteral(" ELSE ") + Non()
         + QStringLiteral(" END AS GESTION_STOCK, A.STOCK_MINIMUM, A.STOCK_MAXIMUM, A.LONGUEUR, A.LARGEUR, A.EPAISSEUR, "
                          "A.POIDS_BRUT, A.POIDS_NET, A.TARE, A.CODE_TVA, A.CREE_LE, A.MODIFIE_LE");
}

// LEFT JOINs keep the articles that lack a family, state, workshop or technical row. The barcode
// comes from a scalar sub-select, so it relies on one default packaging at most per article:
// Firebird raises an error on a second row.
QString TxListeArticles::Sql()
{
    return SelectCommun() + QStringLiteral(", ATL.LIBELLE AS ATELIER_LIBELLE, ") + SqlDimensionPneu(QStringLiteral("TQ"))
         + QStringLiteral(" AS PNEU_DIMENSION, TQ.PNEU_CLE, TQ.PNEU_MARQUE, TQ.FLUIDE_VISCOSITE, TQ.PIECE_REF_ORIGINE, "
                          "TQ.PIECE_EQUIPEMENTIER, TQ.PIECE_REF_EQUIPEMENTIER, F.LIBELLE AS FAMILLE_LIBELLE, "
                          "ET.LIBELLE AS ETAT_LIBELLE, (SELECT CD.CODE_BARRE FROM ARTICLES_CONDITIONNEMENTS CD WHERE "
                          "CD.ID_ARTICLE = A.ID_ARTICLE AND CD.PAR_DEFAUT) AS CODE_BARRE, (SELECT COUNT(*) FROM "
                          "ARTICLES_COMPOSANTES K WHERE K.ID_ARTICLE = A.ID_ARTICLE) AS NB_COMPOSANTES")
         + FromArticles
         + QStringLiteral(" LEFT JOIN FAMILLES_ARTICLE F ON F.CODE = A.FAMILLE LEFT JOIN ETATS ET ON ET.CODE = A.ETAT "
                          "LEFT JOIN ARTICLES_RIVURA GA ON GA.ID_ARTICLE = A.ID_ARTICLE LEFT JOIN ATELIERS ATL ON "
                          "ATL.ID_ATELIER = GA.ID_ATELIER LEFT JOIN ARTICLES_TECHNIQUE TQ ON TQ.ID_ARTICLE = A.ID_ARTICLE");
}

namespace {

QString ChampsSimples()
{
    QString r = QStringLiteral(", A.FAMILLE AS FAMILLE_LIBELLE, A.ETAT AS ETAT_LIBELLE, A.CODE_BARRE");
    const QStringList vides = TxListeArticles::NomsDescriptifs().mid(3);
    for (const QString& n : vides)
        r += QStringLiteral(", CAST(NULL AS VARCHAR(1)) AS ") + n;
    return r;
}

} // namespace

QString TxListeArticles::SqlSimple()
{
    return SelectCommun() + ChampsSimples() + QStringLiteral(", CAST(NULL AS INTEGER) AS NB_COMPOSANTES") + FromArticles;
}

QString TxListeArticles::ClauseNatures(const QStringList& natures)
{
    const QString c = SqlDansListe(QStringLiteral("A.TYPEP"), natures);
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c;
}

QString TxListeArticles::SqlListe(bool simple, const QStringList& natures)
{
    const QString sql = (simple ? SqlSimple() : Sql()) + ClauseNatures(natures);
    return TxZones::SqlAvecZones(Emplacement, sql, {}, false);
}

// Descriptive columns appear in the simple form alone, since the complete one takes them from
// joins this SELECT does not make. NB_COMPOSANTES is in neither.
QString TxListeArticles::SqlCles(bool simple, const QStringList& natures)
{
    return SelectCommun() + (simple ? ChampsSimples() : QString()) + TxZones::ColonnesSql(Emplacement, QStringLiteral("A"), {})
         + FromArticles + ClauseNatures(natures);
}

QStringList TxListeArticles::ColonnesLegeres(bool simple)
{
    QStringList r = NomsCommuns();
    if (simple)
        r << NomsDescriptifs();
    r << TxZones::Colonnes(Emplacement, {});
    return r;
}

bool TxListeArticles::GrosCatalogue()
{
    TxConnexion& c = Connexion();
    auto compte = CacheCompte().De(c);
    // One COUNT(*) serves until the cache entry is renewed, so articles created meanwhile do not
    // move the result. 50,000 articles give false, 50,001 true.
    if (compte->Nb < 0)
        compte->Nb = c.ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM ARTICLES"), {}, 0);
    return EstGros(compte->Nb);
}

QString TxListeArticles::ColonneSiComptes(const QString& expression, const QString& alias)
{
    if (TxPreferences::ComptesArticles(GrosCatalogue()))
        return QStringLiteral("  (") + expression + QStringLiteral(") AS ") + alias;
    return QStringLiteral("  CAST(NULL AS INTEGER) AS ") + alias;
}

QString TxListeArticles::FiltreParMots(const QString& texte)
{
    const QString t = NettoyerRecherche(texte);
    const QStringList mots = TxMotsArticles::Mots(t);
    if (mots.isEmpty())
        return {};
    // FIRST 1 inside the derived table ends the probe at its first hit, so the count is 0 or 1.
    // The label is tested as well because an article may hold all the words, yet not the typed
    // text as one run.
    const QString sonde = QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 A.ID_ARTICLE FROM ")
                        + TxMotsArticles::ConditionRecherche(mots, QString())
                        + QStringLiteral(" K  JOIN ARTICLES A ON A.ID_ARTICLE = K.ID_ARTICLE WHERE A.LIBELLE CONTAINING "
                                         "CAST(? AS VARCHAR(250)))");
    // Cut to the 250 characters of the CAST, which would otherwise fail on a longer text.
    if (Connexion().ScalaireEntier(sonde, {Rogner(t).left(250)}, 0) <= 0)
        return {};
    return TxMotsArticles::SelectionIds(mots);
}

// ----- Chooser search ------------------------------------------------------------

QString TxListeArticles::NettoyerRecherche(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    // Control characters are dropped, not replaced: a tab between "vis" and "M8" gives "visM8".
    // Spaces stay, so callers trim where they need to.
    for (QChar ch : texte)
        if (ch.category() != QChar::Other_Control)
            r += ch;
    return r;
}

// Looks for a recent answer, else probes the word index under the caller's condition. Words or a
// tyre key with a hit give mrMots and the sub-select; with no hit the LIKE search takes over,
// which also finds text in the middle of a word.
TxModeRecherche TxListeArticles::ModeRecherche(const QString& texteBrut, const QString& condition, QString& sousRequete)
{
    sousRequete.clear();
    const QString texte = NettoyerRecherche(texteBrut);
    if (Rogner(texte).isEmpty())
        return TxModeRecherche::mrAucunTexte;
    TxConnexion& c = Connexion();
    auto cache = CacheRecherche().De(c);
    const qint64 maintenant = Maintenant();
    // The condition is compared too, because the same words may have a hit under one condition and
    // none under another. The age runs from the start of the stored analysis, its query time
    // included.
    if (cache->Posee && cache->Texte == texte && cache->Condition == condition
        && maintenant - cache->Moment < DureeAnalyse) {
        sousRequete = cache->SousRequete;
        return cache->Mode;
    }
    ++Analyses;
    const QStringList mots = TxMotsArticles::Mots(texte);
    const QString clePneu = ClePneuDeTexte(texte);
    TxModeRecherche mode = TxModeRecherche::mrTexte;
    if (!mots.isEmpty() || !clePneu.isEmpty()) {
        sousRequete = TxMotsArticles::ConditionRecherche(mots, clePneu);
        const QString cond = Rogner(condition);
        QString sonde = QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST 1 K.ID_ARTICLE FROM ") + sousRequete
                      + QStringLiteral(" K");
        if (!cond.isEmpty())
            sonde += QStringLiteral(" JOIN ARTICLES A ON A.ID_ARTICLE = K.ID_ARTICLE WHERE (") + cond + u')';
        sonde += u')';
        int n = 0;
        try {
            n = c.ScalaireEntier(sonde, {}, 0);
        } catch (const std::exception&) {
            n = 0; // a condition the word query cannot join: the LIKE search
        }
        if (n > 0)
            mode = TxModeRecherche::mrMots;
        else
            sousRequete.clear();
    } else if (Rogner(texte).size() == 1) {
        // Reached only when the text yields neither word nor tyre key; a single character that
        // does yield one goes through the probe above.
        mode = TxModeRecherche::mrUnCaractere;
    }
    cache->Posee = true;
    cache->Texte = texte;
    cache->Condition = condition;
    cache->SousRequete = sousRequete;
    cache->Mode = mode;
    cache->Moment = maintenant;
    return mode;
}

int TxListeArticles::NbAnalyses() { return Analyses.load(); }

QString TxListeArticles::SqlSelonMode(TxModeRecherche mode, const QString& sousRequete, const QString& texteBrut,
                                      const QString& condition, bool cles)
{
    const QString base = cles ? SelectCommun() + FromArticles : Sql();
    const QString c = Rogner(condition);
    const QString texte = Rogner(NettoyerRecherche(texteBrut));
    const QString apres = c.isEmpty() ? QString() : QStringLiteral(" WHERE (") + c + u')';
    switch (mode) {
    case TxModeRecherche::mrAucunTexte:
        return base + apres;
    case TxModeRecherche::mrMots: {
        QString s = base;
        // The first match is the main FROM. The word sub-select takes its place, while the joins
        // that follow in Sql() still find the alias A.
        const qsizetype i = s.indexOf(FromArticles);
        if (i >= 0)
            s.replace(i, FromArticles.size(),
                      QStringLiteral("  FROM ") + sousRequete + QStringLiteral(" K  JOIN ARTICLES A ON A.ID_ARTICLE = K.ID_ARTICLE"));
        return s + apres;
    }
    case TxModeRecherche::mrUnCaractere: {
        // The letter is raised to upper case and compared with the columns as stored; a prefix
        // test without UPPER leaves an index on them usable.
        const QString u = LitteralSql(texte.toUpper());
        QString s = base + QStringLiteral(" WHERE (A.CODE STARTING WITH ") + u + QStringLiteral(" OR A.LIBELLE STARTING WITH ")
                  + u + u')';
        if (!c.isEmpty())
            s += QStringLiteral(" AND (") + c + u')';
        return s;
    }
    case TxModeRecherche::mrTexte:
        break;
    }
    // The condition stays in brackets so that an OR inside it cannot loosen the AND with the text
    // search.
    QString w = c.isEmpty() ? QString() : u'(' + c + u')';
    if (!texte.isEmpty()) {
        if (!w.isEmpty())
            w += QStringLiteral(" AND ");
        const QString p = LitteralSql(u'%' + Majuscules(texte) + u'%');
        QString t = SqlRechercheTechnique(QStringLiteral("TQ"), texte);
        // The complete SELECT already joins TQ, the key SELECT does not, so there the technical
        // test moves into an EXISTS that brings its own TQ. mid(4) drops the leading " OR ", which
        // would be a syntax error right after the bracket.
        if (cles && !t.isEmpty())
            t = QStringLiteral(" OR EXISTS (SELECT 1 FROM ARTICLES_TECHNIQUE TQ WHERE TQ.ID_ARTICLE = A.ID_ARTICLE AND (")
              + t.mid(4) + QStringLiteral("))");
        w += QStringLiteral("(UPPER(A.CODE) LIKE ") + p + QStringLiteral(" OR UPPER(A.LIBELLE) LIKE ") + p + t + u')';
    }
    return w.isEmpty() ? base : base + QStringLiteral(" WHERE ") + w;
}

QString TxListeArticles::SqlRecherche(const QString& texte, const QString& condition)
{
    QString sous;
    const TxModeRecherche mode = ModeRecherche(texte, condition, sous);
    return SqlSelonMode(mode, sous, texte, condition, false);
}

// Called within 2000 ms of SqlRecherche() with the same text and condition, it reuses that
// analysis, so list and keys follow the same mode.
QString TxListeArticles::SqlRechercheCles(const QString& texte, const QString& condition)
{
    QString sous;
    const TxModeRecherche mode = ModeRecherche(texte, condition, sous);
    return SqlSelonMode(mode, sous, texte, condition, true);
}

TxPreparationRecherche TxListeArticles::PreparerRecherche(const QString& texte, bool parLibelle, bool sansRecherche)
{
    TxPreparationRecherche p;
    p.SansRecherche = sansRecherche;
    p.TexteRecherche = texte;
    if (!sansRecherche)
        return p;
    p.TexteRecherche.clear();
    p.Colonne = parLibelle ? QStringLiteral("LIBELLE") : QStringLiteral("CODE");
    const QString t = Rogner(NettoyerRecherche(texte));
    // Searching "vis" by label gives the filter "*vis", by code "vis". A blank text leaves the
    // filter empty though the column is set.
    if (!t.isEmpty())
        p.Filtre = parLibelle ? u'*' + t : t;
    return p;
}

} // namespace zov
