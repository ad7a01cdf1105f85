/*
 * Works back from the old product's present quantities to an opening stock, books that opening,
 * then replays the movements on top of it. ReprendreStock drives the parts in a fixed order and
 * hands them one TxEtatStock, which the readers fill and the writers use. Attendu is the thread
 * through it: it starts as the opening quantities, changes with each accepted movement and each
 * correction, and ControlerLeStock compares it with the STOCK table at the end. A stock-taking
 * that does not come out as planned throws EBloquant, while a refused movement is counted and
 * reported so that the replay can go on.
 */
#include "migration/Stock.h"

#include "core/Connexion.h"
#include "core/ConnexionPreparations.h"
#include "core/FormatNombre.h"
#include "data/catalogue/Inventaires.h"
#include "migration/Cible.h"
#include "migration/Documents.h"

#include <QMap>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <deque>

namespace zov {

namespace {

// The value of REPRISE that LireLignesPieces filters on: a document without this mark never lends
// its lines to a movement.
const QString Marque = QStringLiteral("VELCOR");
// Rejouer reads the same key through a literal in its SELECT, so a change here has to be made
// there too.
const QString Preference = QStringLiteral("STOCK.NEGATIF_PHYSIQUE");

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }
QString Q2(double v) { return FormaterAuPlus(v, 2); }
QString Q4(double v) { return FormaterAuPlus(v, 4); }
// int64_t is long on some platforms, where building a QVariant from it directly is ambiguous;
// naming qlonglong settles the type.
QVariant Grand(int64_t v) { return QVariant::fromValue(qlonglong(v)); }

// Negative physical stock allowed in the dossier: the row is written even
// when the dossier has none, which reads as forbidden.
void AutoriserLeNegatif()
{
    // MATCHING (CLE) updates the row of that key or inserts it, so a second run leaves one row
    // with the same value. Rejouer runs it before the first movement; ReprendreStock runs it again
    // at the end, which also covers a run without movements.
    Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, 'AUTORISE') MATCHING (CLE)"), {Preference});
}

// "#,##0.##" with the plain blank between thousands.
QString Unites(double total)
{
    // Rounding comes first so that the whole part and the decimals are taken from the same number:
    // 1.999 becomes 2 with no rest, where cutting first would leave 1 and a rest that rounds to 1.
    const double arrondi = std::round(total * 100) / 100;
    const double entier = std::trunc(arrondi);
    QString s = xFormaterEntier(int64_t(entier));
    // An integer zero carries no sign, so the minus of -0.25 would be lost and is put back by
    // hand. -0.001 rounds to minus zero, which is not below 0, and stays unsigned.
    if (entier == 0 && arrondi < 0)
        s = u'-' + s;
    // The rest is formatted on its own and kept from the comma on: 0.25 written "0,25" adds ",25"
    // to the whole part. A rest without a comma adds nothing.
    const QString decimales = FormaterAuPlus(std::fabs(arrondi - entier), 2);
    const int virgule = decimales.indexOf(u',');
    if (virgule >= 0)
        s += decimales.mid(virgule);
    return s;
}

// What the step shares between its parts; made anew at each call.
struct TxEtatStock {
    // Held by reference: the state must not outlive the context given to ReprendreStock.
    TxContexte& C;
    int Annee = 0;
    DateHeure DebutAnnee;
    DateHeure DateStock;
    bool AvecMouvements = false;
    // Ids of the articles that keep stock in the dossier. Both readers of the old tables test
    // against it, so LireGeres has to run before them.
    QSet<int32_t> Geres;
    QHash<int32_t, double> Present;
    // Opening quantities, strictly positive ones only. A QMap walks in key order, so the
    // stock-taking receives its articles by ascending id.
    QMap<int32_t, double> FinAnnee;
    // What the STOCK table should hold per article. Whatever writes stock in this step must change
    // it by the same amount, or ControlerLeStock blocks.
    QHash<int32_t, double> Attendu;
    QVector<TxMvt> Mouvements;
    // Line ids under their CleLigne key, in document order. Rejouer takes them from the front, so
    // a line serves one movement at most.
    QHash<QString, std::deque<int64_t>> LignesPieces;
    TxCompteursNommes ParType;
    int64_t NbSansStockChoisi = 0, NbNonGeresAvecStock = 0, NbInconnus = 0, NbNegatifsFinAnnee = 0;
    // NbRefuses is the counter that ControlerLeStock blocks on; the others end up in messages.
    int64_t NbSansPiece = 0, NbMvtNonGeres = 0, NbMvtInconnus = 0, NbMvtNuls = 0, NbAcceptes = 0, NbRefuses = 0;

    explicit TxEtatStock(TxContexte& c) : C(c) {}

    // The prefix is fixed here so that stock and movements look their articles up in the same way.
    // Callers test the result for null, which means the code has no migrated article.
    const TxArticleRepris* Article(const QString& code) const
    {
        return C.Article(QStringLiteral("P|"), code);
    }
};

// An article counts as managed if its flag is true and its type is outside the three listed. A
// NULL in either column makes the condition unknown in SQL, which leaves the article out.
void LireGeres(TxEtatStock& e)
{
    std::unique_ptr<TxRequete> q = Connexion().Requete(
        QStringLiteral("SELECT ID_ARTICLE FROM ARTICLES WHERE GESTION_STOCK AND TYPE_ARTICLE NOT IN ('PRESTATION', 'COMPOSE', 'NOMENCLATURE')"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        e.Geres.insert(q->Champ(0).Entier());
}

// Sorts each row of the old stock into one case: no migrated article, chosen without stock,
// managed, or not managed. Only the managed case feeds Present; the others are counted and
// reported, and a zero quantity passes silently unless the article was chosen without stock.
void LireStockPresent(TxEtatStock& e)
{
    TxSource& s = e.C.Source;
    TxRapport& r = e.C.Rapport;
    const QString table = QStringLiteral("Stock");
    std::unique_ptr<TxLecteur> l = s.Lire(
        s.Gestion(), TxRequeteAccess(table).Colonnes({QStringLiteral("CodeArticle"), QStringLiteral("CodeDepot"), QStringLiteral("StockPhy")}), table);
    for (; !l->Fin(); l->Suivant()) {
        const QString code = l->S(QStringLiteral("CodeArticle"));
        const double q = l->N(QStringLiteral("StockPhy"));
        const TxArticleRepris* a = e.Article(code);
        if (!a) {
            if (q != 0) {
                ++e.NbInconnus;
                r.Avertir(xFormat(QStringLiteral("stock de %s : article absent de la bibliothèque, non repris"), {code}));
            }
            continue;
        }
        // The lookup is in upper case, so the set must hold its codes that way. This test comes
        // before the managed one: the choice wins even for an article that Geres contains.
        if (e.C.SansStock.contains(code.toUpper())) {
            ++e.NbSansStockChoisi;
            r.Noter(QStringLiteral("  stock de %s (%s) : pièce choisie sans gestion de stock, ni inventaire ni mouvement"), {code, Q2(q)});
        } else if (e.Geres.contains(a->Id)) {
            // Adds rather than assigns, because an article can have several rows: 3 in one depot
            // and 2 in another give 5.
            e.Present[a->Id] += q;
        } else if (q != 0) {
            ++e.NbNonGeresAvecStock;
            r.Avertir(xFormat(QStringLiteral("stock de %s (%s) : la pièce ne gère pas de stock dans l'ancien logiciel, hors inventaire"), {code, Q2(q)}));
        }
    }
    l->Fermer();
    s.Classer(s.Gestion(), table, QStringLiteral("stock des pièces (l'inventaire du 31 décembre, puis les mouvements de l'année)"), true);
}

// Keeps the movements that can be replayed, with a signed quantity and the new article id, then
// sorts them. A movement falls under the first reason that excludes it, so a null quantity on an
// unknown article is counted as null only.
void LireLesMouvements(TxEtatStock& e)
{
    TxSource& s = e.C.Source;
    const QString table = QStringLiteral("MouvementStock");
    std::unique_ptr<TxLecteur> l = s.Lire(s.Gestion(), TxRequeteAccess(table)
                                                           .Colonnes({QStringLiteral("Compteur"), QStringLiteral("Type"), QStringLiteral("CodeArticle"),
                                                                      QStringLiteral("Date"), QStringLiteral("Quantite"), QStringLiteral("Valorisation"),
                                                                      QStringLiteral("TypeIdentifiant"), QStringLiteral("Identifiant")})
                                                           .DepuisLe(QStringLiteral("Date"), e.DebutAnnee));
    for (; !l->Fin(); l->Suivant()) {
        TxMvt m;
        // The counter is read as a double, so it is rounded to the nearest integer rather than
        // cut.
        m.Compteur = int64_t(std::llround(l->N(QStringLiteral("Compteur"))));
        m.Date = l->D(QStringLiteral("Date"));
        m.Article = l->S(QStringLiteral("CodeArticle"));
        m.TypeId = l->S(QStringLiteral("TypeIdentifiant"));
        m.Identifiant = l->S(QStringLiteral("Identifiant"));
        m.Valorisation = l->N(QStringLiteral("Valorisation"));
        m.Delta = xArrondi4(l->N(QStringLiteral("Quantite")));
        // Type "S" reverses the sign and any other type keeps it: 5 with "S" becomes -5, and -2
        // with "S" becomes +2.
        if (l->S(QStringLiteral("Type")).trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
            m.Delta = -m.Delta;
        // Delta already has 4 decimals, so anything under half of the last one is zero: 0.00004
        // was rounded to 0 and stops here, 0.0001 goes on.
        if (std::fabs(m.Delta) < 0.00005) {
            ++e.NbMvtNuls;
            continue;
        }
        const TxArticleRepris* a = e.Article(m.Article);
        if (!a) {
            ++e.NbMvtInconnus;
            e.C.Rapport.Noter(QStringLiteral("  mouvement %d : article %s absent de la bibliothèque, non rejoué"), {QString::number(m.Compteur), m.Article});
            continue;
        }
        // The same exclusions as in LireStockPresent. They must stay alike: a movement kept for an
        // article whose present stock was skipped would be subtracted from 0 in ReprendreStock and
        // give a false opening.
        if (e.C.SansStock.contains(m.Article.toUpper()) || !e.Geres.contains(a->Id)) {
            ++e.NbMvtNonGeres;
            continue;
        }
        m.IdArticle = a->Id;
        e.Mouvements << m;
    }
    l->Fermer();
    // Date first, then the old counter for movements of the same instant. The order matters in
    // Rejouer, where movements take document lines in turn.
    std::stable_sort(e.Mouvements.begin(), e.Mouvements.end(),
                     [](const TxMvt& a, const TxMvt& b) { return a.Date != b.Date ? a.Date < b.Date : a.Compteur < b.Compteur; });
    s.Classer(s.Gestion(), table,
              xFormat(QStringLiteral("mouvements de stock de %d rejoués ; ceux d'avant font l'inventaire du 31 décembre %d"),
                      {QString::number(e.Annee), QString::number(e.Annee - 1)}),
              true);
}

// Books FinAnnee as one stock-taking: header, articles, counting, quantities, validation. Any step
// that does not give the expected result throws, so the replay does not start on a partial
// opening.
void FaireLInventaire(TxEtatStock& e)
{
    TxRapport& r = e.C.Rapport;
    if (e.FinAnnee.isEmpty()) {
        r.Dire(QStringLiteral("  Stock : aucune pièce n'avait de stock au %s, pas d'inventaire"), {Jour(e.DateStock)});
        return;
    }
    // Each article is taken, then counted, by the same few statements: a
    // batch that prepares each once.
    const TxPreparationsGardees preparations(Connexion());
    TxInventaire inv = TxInventaires::Nouveau();
    inv.IdDepot = e.C.IdDepot;
    inv.DateInventaire = e.DateStock;
    inv.Description = e.AvecMouvements ? xFormat(QStringLiteral("Stock au 31/12/%d repris de l'ancien logiciel"), {QString::number(e.Annee - 1)})
                                       : QStringLiteral("Stock de départ repris de l'ancien logiciel");
    const int64_t id = TxInventaires::Enregistrer(inv);
    for (auto it = e.FinAnnee.constBegin(); it != e.FinAnnee.constEnd(); ++it)
        if (TxInventaires::AjouterArticle(id, it.key()) != 1)
            throw EBloquant(QStringLiteral("l'inventaire du stock n'a pas pu prendre un article"));
    TxInventaires::PasserEnComptage(id);
    // Read back because Compter needs the ids of the lines, which are known only once the articles
    // have been added.
    const TxInventaire lu = TxInventaires::Lire(id, false);
    // A missing or extra line would shift the opening stock away from Attendu, so the sizes must
    // agree before anything is counted.
    if (lu.Lignes.size() != e.FinAnnee.size())
        throw EBloquant(xFormat(QStringLiteral("l'inventaire du stock porte %d lignes au lieu de %d"),
                                {QString::number(lu.Lignes.size()), QString::number(e.FinAnnee.size())}));
    double total = 0;
    for (const TxLigneInventaire& l : lu.Lignes) {
        const double q = e.FinAnnee.value(l.IdArticle);
        TxInventaires::Compter(l.Id, q);
        total += q;
    }
    // Gives the count of each line the same instant as the header, DateStock.
    Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET DATE_COMPTAGE = ? WHERE ID_INVENTAIRE = ?"),
                         {QVariant::fromValue(e.DateStock), Grand(id)});
    TxInventaires::Valider(id);
    // The state is read from the database, so validation is judged by what was stored.
    if (xScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES WHERE ID_INVENTAIRE = ? AND ETAT = 'VALIDE'"), {Grand(id)}) != 1)
        throw EBloquant(QStringLiteral("l'inventaire du stock n'est pas valide"));
    r.Dire(xAccorder(e.FinAnnee.size(), QStringLiteral("  Stock au %s : un inventaire validé, %s pièce en stock, %s unités"),
                     QStringLiteral("  Stock au %s : un inventaire validé, %s pièces en stock, %s unités"),
                     {Jour(e.DateStock), xFormaterEntier(e.FinAnnee.size()), Unites(total)}));
}

// The separator keeps pairs apart: document 1 with article 23 gives "1|23", document 12 with
// article 3 gives "12|3".
QString CleLigne(int64_t idPiece, int32_t idArticle) { return QString::number(idPiece) + u'|' + QString::number(idArticle); }

// Queues the lines of the migrated documents dated from 1 January on. A movement whose document is
// older still gets its document id in Rejouer, but no line. "ID_PIECE + 0" is an expression, which
// keeps Firebird from using an index on that column for the join; the rows are the same.
void LireLignesPieces(TxEtatStock& e)
{
    std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
        "SELECT L.ID_PIECE, L.ID_ARTICLE, L.ID_LIGNE FROM PIECES_VENTE_LIGNES L JOIN PIECES_VENTE P ON P.ID_PIECE + 0 = L.ID_PIECE WHERE P.REPRISE = :R "
        "AND P.DATE_PIECE >= :D AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI', 'BLCLI', 'CESINT') AND L.ID_ARTICLE IS NOT NULL ORDER BY L.ID_PIECE, L.ORDRE"));
    q->Lier(QStringLiteral("R"), Marque);
    q->Lier(QStringLiteral("D"), QVariant::fromValue(e.DebutAnnee));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        e.LignesPieces[CleLigne(q->Champ(0).Entier64(), q->Champ(1).Entier())].push_back(q->Champ(2).Entier64());
}

// Sends each movement through one prepared call, binding all its parameters again on each turn so
// that nothing stays from the movement before.
void Rejouer(TxEtatStock& e)
{
    TxRapport& r = e.C.Rapport;
    // Read before the setting is overwritten, since the closing note tells what it was.
    const QString avant = xScalaireTexte(QStringLiteral("SELECT CAST(VALEUR AS VARCHAR(40)) FROM PARAMETRES WHERE CLE = 'STOCK.NEGATIF_PHYSIQUE'"));
    AutoriserLeNegatif();
    std::unique_ptr<TxRequete> q = Connexion().Requete(
        QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(:A, :D, NULL, NULL, :T, :S, :M, :DT, :Q, 'STOCK', :V, :TD, :ID, :IL, NULL, NULL, NULL, "
                       "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, FALSE, FALSE)"));
    for (const TxMvt& m : std::as_const(e.Mouvements)) {
        const int sens = m.Delta > 0 ? 1 : -1;
        QString lettre, typePiece, motif;
        xMotifDuMouvement(m.TypeId, lettre, typePiece, motif);
        motif = MotifDansLeSens(motif, sens);
        int64_t idPiece = 0, idLigne = 0;
        if (!lettre.isEmpty()) {
            idPiece = IdPieceReprise(e.C, lettre, m.Identifiant);
            if (idPiece > 0) {
                // Two movements of one article on one document take its first and second line in
                // turn; a third finds the queue empty and keeps the document without a line. The
                // line is used up even if the movement is then refused.
                auto it = e.LignesPieces.find(CleLigne(idPiece, m.IdArticle));
                if (it != e.LignesPieces.end() && !it->empty()) {
                    idLigne = it->front();
                    it->pop_front();
                }
            } else {
                // Counted only when the kind calls for a document; the movement is replayed all
                // the same, without a link.
                ++e.NbSansPiece;
            }
        }
        q->Lier(QStringLiteral("A"), m.IdArticle);
        q->Lier(QStringLiteral("D"), e.C.IdDepot);
        q->Lier(QStringLiteral("T"), sens == 1 ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE"));
        q->Lier(QStringLiteral("S"), QVariant::fromValue(int16_t(sens)));
        q->Lier(QStringLiteral("M"), motif);
        q->Lier(QStringLiteral("DT"), QVariant::fromValue(m.Date));
        // The quantity goes in unsigned, since T and S carry the direction: a Delta of -2 is sent
        // as SORTIE, -1 and 2.
        q->Lier(QStringLiteral("Q"), std::fabs(m.Delta));
        // A value is passed only for an entry valued above zero; otherwise the procedure receives
        // NULL.
        q->Lier(QStringLiteral("V"), sens == 1 && m.Valorisation > 0 ? QVariant(m.Valorisation) : QVariant());
        q->Lier(QStringLiteral("TD"), idPiece > 0 ? QVariant(typePiece) : QVariant());
        q->Lier(QStringLiteral("ID"), idPiece > 0 ? Grand(idPiece) : QVariant());
        q->Lier(QStringLiteral("IL"), idPiece > 0 && idLigne > 0 ? Grand(idLigne) : QVariant());
        try {
            q->Ouvrir();
            q->Fermer();
        } catch (const std::exception& ex) {
            // The statement failed whole: nothing of it is left, the run goes on.
            ++e.NbRefuses;
            // The journal names the first 200 refusals, while the count goes on for
            // ControlerLeStock.
            if (e.NbRefuses <= 200)
                r.Avertir(xFormat(QStringLiteral("mouvement %d (%s %s, %s) refusé : %s"),
                                  {QString::number(m.Compteur), m.TypeId, m.Identifiant, m.Article, TxConnexion::TraduireErreurOuMessage(ex)}));
            continue;
        }
        ++e.NbAcceptes;
        e.ParType.Ajouter(m.TypeId.trimmed().toUpper());
        // Reached only after success, so a refused movement is missing from both the database and
        // Attendu. The comparison can then still agree, which is why refusals block on their own.
        e.Attendu[m.IdArticle] += m.Delta;
        if (e.NbAcceptes % 2000 == 0)
            r.Avancer(xFormat(QStringLiteral("mouvements de stock : %s"), {xFormaterEntier(e.NbAcceptes)}));
    }
    if (avant != u"AUTORISE")
        r.Noter(QStringLiteral("  stock négatif autorisé dans le dossier (il était %s)"), {avant.isEmpty() ? QStringLiteral("INTERDIT") : avant});
}

// Enters the missing quantity for each article of the depot below zero: -3 gets an entry of 3, and
// Attendu rises by 3 as well so that the final control still holds.
void RamenerLesNegatifs(TxEtatStock& e)
{
    TxRapport& r = e.C.Rapport;
    // The rows are gathered first and the query ends with its block, so no cursor is reading STOCK
    // while the corrections change it.
    QVector<QPair<int32_t, double>> negatifs;
    {
        std::unique_ptr<TxRequete> q =
            Connexion().Requete(QStringLiteral("SELECT ID_ARTICLE, STOCK_PHYSIQUE FROM STOCK WHERE ID_DEPOT = :D AND STOCK_PHYSIQUE < 0"));
        q->Lier(QStringLiteral("D"), e.C.IdDepot);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            negatifs.push_back({q->Champ(0).Entier(), q->Champ(1).Double()});
    }
    for (const auto& [article, quantite] : std::as_const(negatifs)) {
        Connexion().Executer(
            QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, NULL, NULL, 'ENTREE', 1, 'CORRECTION', ?, ?, 'STOCK', NULL, NULL, NULL, NULL, NULL, "
                           "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, FALSE, FALSE)"),
            {article, e.C.IdDepot, QVariant::fromValue(DateHeure::Maintenant()), -quantite});
        e.Attendu[article] += -quantite;
        r.Noter(QStringLiteral("  stock négatif après les mouvements ramené à zéro : article %d (%s)"), {QString::number(article), Q4(quantite)});
    }
    if (!negatifs.isEmpty())
        r.Dire(xAccorder(negatifs.size(),
                         QStringLiteral("  Stock : %s pièce en négatif après les mouvements de l'année remonte à zéro (une correction du jour ; "
                                        "le journal la nomme)"),
                         QStringLiteral("  Stock : %s pièces en négatif après les mouvements de l'année remontent à zéro (une correction du "
                                        "jour ; le journal les nomme)"),
                         {xFormaterEntier(negatifs.size())}));
}

// Compares both ways: expected articles against the database, then database articles nobody
// expected. An article without a STOCK row counts as 0, and gaps under 0.0001 are taken as
// floating-point noise.
void ControlerLeStock(TxEtatStock& e)
{
    TxRapport& r = e.C.Rapport;
    if (e.NbRefuses > 0)
        r.Bloquer(xAccorder(e.NbRefuses, QStringLiteral("%d mouvement de stock refusé par Zov Rorade (le journal dit lequel et pourquoi)"),
                            QStringLiteral("%d mouvements de stock refusés par Zov Rorade (le journal dit lesquels et pourquoi)"),
                            {QString::number(e.NbRefuses)}));
    QHash<int32_t, double> enBase;
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral("SELECT ID_ARTICLE, SUM(STOCK_PHYSIQUE) FROM STOCK GROUP BY ID_ARTICLE"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            enBase.insert(q->Champ(0).Entier(), q->Champ(1).Double());
    }
    int64_t differences = 0;
    QList<int32_t> articles = e.Attendu.keys();
    std::sort(articles.begin(), articles.end());
    for (int32_t a : std::as_const(articles)) {
        const double stocke = enBase.value(a, 0), attendu = e.Attendu.value(a);
        // The increment sits after the && so that each real gap is counted, while only the first
        // 50, by ascending id, are written out.
        if (std::fabs(stocke - attendu) >= 0.0001 && ++differences <= 50)
            r.Noter(QStringLiteral("  stock de l'article %d : %s en base, %s attendu"), {QString::number(a), Q4(stocke), Q4(attendu)});
    }
    for (auto it = enBase.constBegin(); it != enBase.constEnd(); ++it)
        if (!e.Attendu.contains(it.key()) && std::fabs(it.value()) >= 0.0001)
            ++differences;
    if (differences > 0)
        r.Bloquer(xAccorder(differences, QStringLiteral("stock : %d pièce n'a pas en base le stock attendu (inventaire + mouvements)"),
                            QStringLiteral("stock : %d pièces n'ont pas en base le stock attendu (inventaire + mouvements)"),
                            {QString::number(differences)}));
    else
        r.Noter(QStringLiteral("  OK      le stock de chaque pièce = son inventaire + ses mouvements de l'année"));
}

} // namespace

double xArrondi4(double x)
{
    // The default rounding mode sends halves to the even neighbour.
    return std::nearbyint(x * 10000.0) / 10000.0;
}

// Sets all three outputs on each call, so callers may reuse their variables. Kinds that share a
// type keep their own letter, because IdPieceReprise searches by letter: " k " gives K, AVOCLI and
// AVOIR. An empty or unlisted kind falls to CORRECTION without a document.
void xMotifDuMouvement(const QString& ancien, QString& lettre, QString& typePiece, QString& motif)
{
    const QString k = ancien.trimmed().toUpper();
    lettre.clear();
    typePiece.clear();
    if (k == u"F" || k == u"E") {
        lettre = k;
        typePiece = QStringLiteral("FACCLI");
        motif = QStringLiteral("FACTURE_DIRECTE");
    } else if (k == u"A" || k == u"K") {
        lettre = k;
        typePiece = QStringLiteral("AVOCLI");
        motif = QStringLiteral("AVOIR");
    } else if (k == u"B" || k == u"X") {
        lettre = k;
        typePiece = QStringLiteral("BLCLI");
        motif = QStringLiteral("LIVRAISON");
    } else if (k == u"I") {
        lettre = k;
        typePiece = QStringLiteral("CESINT");
        motif = QStringLiteral("CESSION_INTERNE");
    } else if (k == u"R") {
        motif = QStringLiteral("RECEPTION");
    } else if (k == u"SE") {
        motif = QStringLiteral("ENTREE");
    } else if (k == u"SS") {
        motif = QStringLiteral("SORTIE");
    } else {
        motif = QStringLiteral("CORRECTION");
    }
}

// FACTURE_DIRECTE with +1 and AVOIR with -1 both become CORRECTION. A motif in neither list, or a
// sens of 0, comes back unchanged.
QString MotifDansLeSens(const QString& motif, int sens)
{
    static const QStringList sortants = {QStringLiteral("FACTURE_DIRECTE"), QStringLiteral("LIVRAISON"), QStringLiteral("SORTIE"),
                                         QStringLiteral("CESSION_INTERNE")};
    static const QStringList entrants = {QStringLiteral("RECEPTION"), QStringLiteral("ENTREE"), QStringLiteral("AVOIR")};
    if ((sens > 0 && sortants.contains(motif)) || (sens < 0 && entrants.contains(motif)))
        return QStringLiteral("CORRECTION");
    return motif;
}

// Runs the step from start to end. Without a Stock table it returns at once and leaves the
// dossier's setting untouched.
void ReprendreStock(TxContexte& c)
{
    TxSource& s = c.Source;
    TxRapport& r = c.Rapport;
    if (!s.ATable(s.Gestion(), QStringLiteral("Stock")))
        return;
    r.Etape(QStringLiteral("Stock"));
    TxEtatStock e(c);
    e.Annee = c.DateReprise.Annee();
    e.DebutAnnee = DateHeure::Depuis(e.Annee, 1, 1);
    e.AvecMouvements = s.ATable(s.Gestion(), QStringLiteral("MouvementStock"));
    // For a migration in 2024 the opening is dated 31/12/2023 23:59:59, just before the first
    // movement that can be replayed.
    e.DateStock = e.AvecMouvements ? DateHeure::Depuis(e.Annee - 1, 12, 31, 23, 59, 59, 0) : DateHeure::Maintenant();

    LireGeres(e);
    LireStockPresent(e);
    if (e.AvecMouvements)
        LireLesMouvements(e);
    // Undoes the year: a present stock of 7 after +5 and -2 gives 7 - 5 + 2 = 4 at the opening,
    // and the replay leads from 4 back to 7. An article with movements but no present stock starts
    // from 0.
    QHash<int32_t, double> fin = e.Present;
    for (const TxMvt& m : std::as_const(e.Mouvements))
        fin[m.IdArticle] -= m.Delta;
    QList<int32_t> articles = fin.keys();
    std::sort(articles.begin(), articles.end());
    for (int32_t a : std::as_const(articles)) {
        const double q = xArrondi4(fin.value(a));
        // A negative opening is not booked, so the article starts from 0: a present stock of 1
        // after an entry of 4 gives -3, and the replay then ends at 4.
        if (q < -0.00005) {
            ++e.NbNegatifsFinAnnee;
            r.Noter(QStringLiteral("  stock négatif au %s ramené à zéro : article %d (%s)"), {Jour(e.DateStock), QString::number(a), Q2(q)});
        } else if (q > 0.00005) {
            e.FinAnnee.insert(a, q);
        }
    }
    // Must precede Rejouer, which adds to these values; an article outside the stock-taking starts
    // there from 0.
    for (auto it = e.FinAnnee.constBegin(); it != e.FinAnnee.constEnd(); ++it)
        e.Attendu.insert(it.key(), it.value());

    FaireLInventaire(e);
    if (e.AvecMouvements) {
        LireLignesPieces(e);
        Rejouer(e);
        QStringList types = e.ParType.Cles();
        std::sort(types.begin(), types.end());
        QStringList parType;
        for (const QString& t : std::as_const(types))
            parType << t + u' ' + xFormaterEntier(e.ParType.Valeur(t));
        r.Dire(QStringLiteral("  Mouvements de stock de %d : %s rejoués dans l'ordre de l'ancien logiciel (%s)"),
               {QString::number(e.Annee), xFormaterEntier(e.NbAcceptes), parType.join(QStringLiteral(", "))});
        r.Noter(QStringLiteral("  mouvements : %d sans leur pièce reprise, %d d'une pièce sans gestion de stock, %d d'un article inconnu, %d de quantité "
                               "nulle"),
                {QString::number(e.NbSansPiece), QString::number(e.NbMvtNonGeres), QString::number(e.NbMvtInconnus), QString::number(e.NbMvtNuls)});
    }
    // After the replay, because an article may dip below zero and recover within the year; before
    // the control, which counts the corrections in.
    RamenerLesNegatifs(e);
    ControlerLeStock(e);

    AutoriserLeNegatif();
    r.Dire(QStringLiteral("  Stock : le stock négatif est autorisé dans le dossier repris"));
    if (e.NbSansStockChoisi > 0)
        r.Dire(xAccorder(e.NbSansStockChoisi, QStringLiteral("  Stock : %s pièce choisie sans gestion de stock, ni inventaire ni mouvement"),
                         QStringLiteral("  Stock : %s pièces choisies sans gestion de stock, ni inventaire ni mouvement"),
                         {xFormaterEntier(e.NbSansStockChoisi)}));
    if (e.NbNonGeresAvecStock > 0)
        r.Dire(xAccorder(e.NbNonGeresAvecStock,
                         QStringLiteral("  Stock : %s pièce avait du stock sans gérer de stock, hors inventaire (le journal la nomme)"),
                         QStringLiteral("  Stock : %s pièces avaient du stock sans gérer de stock, hors inventaire (le journal les nomme)"),
                         {xFormaterEntier(e.NbNonGeresAvecStock)}));
    if (e.NbNegatifsFinAnnee > 0)
        r.Dire(xAccorder(e.NbNegatifsFinAnnee, QStringLiteral("  Stock : %s pièce en stock négatif au %s part de zéro (le journal la nomme)"),
                         QStringLiteral("  Stock : %s pièces en stock négatif au %s partent de zéro (le journal les nomme)"),
                         {xFormaterEntier(e.NbNegatifsFinAnnee), Jour(e.DateStock)}));
    r.Noter(QStringLiteral("  stock : %d d'un article inconnu"), {QString::number(e.NbInconnus)});
}

} // namespace zov
