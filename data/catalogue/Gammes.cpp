/*
 * Reads and saves ranges with their lines, and the barcodes given to the combinations of a ranged
 * article. A save works on a normalised copy, writes the range and its lines in one transaction,
 * and gives the result back to the caller only after that. Deletions first count the rows that
 * name a range or a line and refuse with an EZov when there are some. The combinations of an
 * article are rebuilt from the lines of its two ranges at each read, and the stored barcodes are
 * then laid over them by line id.
 */
#include "data/catalogue/Gammes.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"

#include <QLocale>

namespace zov {

namespace {

// Upper case follows the default locale. Enregistrer applies this before its uniqueness checks, so
// "s " and "S" are the same code.
QString CodeNorme(const QString& code) { return QLocale().toUpper(Rogner(code)); }

// Tables whose rows name a range line as line 1 or 2.
const char* const TablesLignes[] = {"PIECES_VENTE_LIGNES", "PIECES_ACHAT_LIGNES", "ARTICLES_TARIFS",
                                    "TARIFS_EXCEPTIONS",   "ARTICLES_GAMMES_COMBINAISONS", "STOCK",
                                    "MOUVEMENTS_STOCK",    "INVENTAIRES_LIGNES"};

// One sub-select per table, added together. The OR makes a row that names the line in both columns
// count once.
QString SqlUsagesLigne()
{
    QStringList parties;
    for (const char* t : TablesLignes)
        parties << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE ID_LIGNE_GAMME_1 = :L OR ID_LIGNE_GAMME_2 = :L)")
                       .arg(QLatin1String(t));
    // In Firebird RDB$DATABASE holds exactly one row, so the sum comes back as one row.
    return QStringLiteral("SELECT ") + parties.join(QStringLiteral(" + ")) + QStringLiteral(" FROM RDB$DATABASE");
}

// A count whose statement names its one value several times.
int32_t Compter(const QString& sql, const QString& nom, int32_t valeur)
{
    auto q = Connexion().Requete(sql);
    q->Lier(nom, valeur);
    // A query that yields no row counts as 0, which the callers read as "not used".
    return q->Ouvrir() ? q->Champ(0).Entier() : 0;
}

// Plain 0 to 9 only: the digits of other scripts would pass QChar::isDigit but break the
// subtraction in CleGs1. An empty text gives true, so the caller tests the length as well.
bool QueDesChiffres(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// GS1 mod-10: weights 3 and 1 from the rightmost digit.
int CleGs1(const QString& chiffres)
{
    // For "1234567": 7*3 + 6 + 5*3 + 4 + 3*3 + 2 + 1*3 = 60.
    int somme = 0;
    int poids = 3;
    for (qsizetype i = chiffres.size() - 1; i >= 0; --i) {
        somme += (chiffres[i].unicode() - u'0') * poids;
        poids = poids == 3 ? 1 : 3;
    }
    // The outer modulo turns 10 into 0: a sum of 60 gives key 0, a sum of 63 gives 7.
    return (10 - somme % 10) % 10;
}

} // namespace

TxGamme TxGammes::Nouvelle() { return TxGamme(); }

// An id of 0 or less gives a blank range, but a positive id without a row throws, so a caller can
// tell a new range from one that has been deleted. Existant is set only once the row has been
// read.
TxGamme TxGammes::Lire(int32_t id)
{
    TxGamme g;
    if (id <= 0)
        return g;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT ID_GAMME, CODE, NOM, CODE_BARRE, ORDRE FROM GAMMES WHERE ID_GAMME = ?"));
    q->Lier(0, id);
    if (!q->Ouvrir())
        throw EZov(Traduire("Cette gamme n'existe plus."));
    g.Id = q->Champ(0).Entier();
    g.Code = Rogner(q->Champ(1).Texte());
    g.Nom = Rogner(q->Champ(2).Texte());
    g.CodeBarre = Rogner(q->Champ(3).Texte());
    g.Ordre = q->Champ(4).Entier();
    g.Existant = true;
    g.Lignes = Lignes(g.Id);
    return g;
}

// Sorted by stored position, then by code when positions are equal. This order carries through to
// the combinations built by Possibles.
QVector<TxLigneGamme> TxGammes::Lignes(int32_t idGamme)
{
    QVector<TxLigneGamme> r;
    if (idGamme <= 0)
        return r;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT ID_LIGNE_GAMME, ID_GAMME, CODE, NOM, CODE_BARRE, ORDRE FROM GAMMES_LIGNES WHERE ID_GAMME = ? "
        "ORDER BY ORDRE, CODE"));
    q->Lier(0, idGamme);
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        TxLigneGamme l;
        l.Id = q->Champ(0).Entier();
        l.IdGamme = q->Champ(1).Entier();
        l.Code = Rogner(q->Champ(2).Texte());
        l.Nom = Rogner(q->Champ(3).Texte());
        // A line stored without a name shows its code, so labels built from this list always have
        // something to display if the code is filled.
        if (l.Nom.isEmpty())
            l.Nom = l.Code;
        l.CodeBarre = Rogner(q->Champ(4).Texte());
        l.Ordre = q->Champ(5).Entier();
        r.push_back(l);
    }
    return r;
}

// The range's own id is left out of the count, so saving it again under its own code is no
// duplicate. The code is trimmed but its case is kept: Enregistrer passes it already in upper
// case.
bool TxGammes::CodeExiste(const QString& code, int32_t idGamme)
{
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GAMMES WHERE CODE = ? AND ID_GAMME <> ?"),
                                      {Rogner(code), idGamme}, 0)
        > 0;
}

// An article or family with the range in both columns counts once, and the two totals are added.
int32_t TxGammes::Usages(int32_t idGamme)
{
    return Compter(QStringLiteral("SELECT (SELECT COUNT(*) FROM ARTICLES WHERE ID_GAMME_1 = :G OR ID_GAMME_2 = :G) "
                                  "+ (SELECT COUNT(*) FROM FAMILLES_ARTICLE WHERE ID_GAMME_1 = :G OR ID_GAMME_2 = :G) "
                                  "FROM RDB$DATABASE"),
                   QStringLiteral("G"), idGamme);
}

int32_t TxGammes::UsagesLigne(int32_t idLigne)
{
    // Built on the first call and kept, since the list of tables is fixed.
    static const QString sql = SqlUsagesLigne();
    return Compter(sql, QStringLiteral("L"), idLigne);
}

int32_t TxGammes::Enregistrer(TxGamme& gamme)
{
    // All the work is done on a copy: if a check or a write throws, the caller's record keeps what
    // the user typed.
    TxGamme g = gamme;
    g.Code = CodeNorme(g.Code);
    g.Nom = Rogner(g.Nom);
    if (g.Code.isEmpty())
        throw EZov(Traduire("Une gamme a besoin d'un code."));
    if (g.Nom.isEmpty())
        g.Nom = g.Code;
    if (CodeExiste(g.Code, g.Id))
        throw EZov(Traduire("Ce code de gamme est déjà attribué."));
    // Codes already met in the list. Checking here names the duplicate in a clear message before
    // anything is written.
    QStringList vus;
    for (TxLigneGamme& l : g.Lignes) {
        l.Code = CodeNorme(l.Code);
        l.Nom = Rogner(l.Nom);
        if (l.Nom.isEmpty())
            l.Nom = l.Code;
        if (l.Code.isEmpty())
            throw EZov(Traduire("Une ligne de gamme a besoin d'un code."));
        for (const QString& v : vus)
            if (v.compare(l.Code, Qt::CaseInsensitive) == 0)
                throw EZov(Format(Traduire("Deux lignes portent le code %s."), {l.Code}));
        vus << l.Code;
    }

    // The range row, the removals and the lines stand or fall together: an exception thrown below
    // also undoes the writes made before it.
    Connexion().DansTransaction([&] {
        std::unique_ptr<TxRequete> q;
        if (g.Id > 0) {
            q = Connexion().Requete(QStringLiteral(
                "UPDATE GAMMES SET CODE = ?, NOM = ?, CODE_BARRE = ?, ORDRE = ? WHERE ID_GAMME = ? RETURNING ID_GAMME"));
            q->LierPositions({g.Code, g.Nom, TexteOuNull(g.CodeBarre), g.Ordre, g.Id});
        } else {
            q = Connexion().Requete(QStringLiteral(
                "INSERT INTO GAMMES (CODE, NOM, CODE_BARRE, ORDRE) VALUES (?, ?, ?, ?) RETURNING ID_GAMME"));
            q->LierPositions({g.Code, g.Nom, TexteOuNull(g.CodeBarre), g.Ordre});
        }
        // Counted: an update that matched nothing still returns a row here.
        if (q->Executer() != 1)
            throw EZov(Traduire("Cette gamme n'existe plus."));
        // Must run before g.Id is overwritten: the old value is what tells a creation from an
        // update.
        if (g.Id <= 0)
            NoterCreation(QStringLiteral("GAMMES"), QStringLiteral("ID_GAMME"), q->Champ(0).Entier());
        // For a new range this is the id the line inserts below need.
        g.Id = q->Champ(0).Entier();

        // Removed values go first, and a stored value whose code changes
        // takes a provisional code first: written in row order, a value typed
        // again or two values swapping codes would meet the unique code.
        QVector<int32_t> gardees;
        // A stored line whose id is absent from this list was removed by the user. Lines with no
        // id are new and are inserted in the last pass.
        for (const TxLigneGamme& l : g.Lignes)
            if (l.Id > 0)
                gardees.push_back(l.Id);
        // Read before any line is written, so it still holds the old codes that the second pass
        // compares with.
        const QVector<TxLigneGamme> stockees = g.Id > 0 ? Lignes(g.Id) : QVector<TxLigneGamme>();
        for (const TxLigneGamme& stockee : stockees) {
            if (gardees.contains(stockee.Id))
                continue;
            // Throwing here cancels the whole save, including the update of the range made above.
            if (UsagesLigne(stockee.Id) > 0)
                throw EZov(Format(Traduire("La ligne %s est portée par des documents, des tarifs ou du stock : "
                                           "elle ne se retire pas."),
                                  {stockee.Code}));
            Connexion().Executer(QStringLiteral("DELETE FROM GAMMES_LIGNES WHERE ID_LIGNE_GAMME = ?"), {stockee.Id});
        }
        for (const TxLigneGamme& l : g.Lignes) {
            if (l.Id <= 0)
                continue;
            for (const TxLigneGamme& stockee : stockees)
                if (stockee.Id == l.Id && stockee.Code != l.Code)
                    // A control character no typed code holds.
                    Connexion().Executer(QStringLiteral("UPDATE GAMMES_LIGNES SET CODE = ? WHERE ID_LIGNE_GAMME = ?"),
                                         {QString(QChar(1)) + QString::number(l.Id), l.Id});
        }

        // The order of the list decides: positions are renumbered from 1 and any Ordre set by the
        // caller is replaced.
        int32_t position = 0;
        for (TxLigneGamme& l : g.Lignes) {
            ++position;
            std::unique_ptr<TxRequete> ql;
            // The update also tests ID_GAMME, so it cannot alter a line that belongs to another
            // range.
            if (l.Id > 0) {
                ql = Connexion().Requete(QStringLiteral(
                    "UPDATE GAMMES_LIGNES SET CODE = ?, NOM = ?, CODE_BARRE = ?, ORDRE = ? "
                    "WHERE ID_LIGNE_GAMME = ? AND ID_GAMME = ? RETURNING ID_LIGNE_GAMME"));
                ql->LierPositions({l.Code, l.Nom, TexteOuNull(l.CodeBarre), position, l.Id, g.Id});
            } else {
                ql = Connexion().Requete(QStringLiteral(
                    "INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE, NOM, CODE_BARRE, ORDRE) VALUES (?, ?, ?, ?, ?) "
                    "RETURNING ID_LIGNE_GAMME"));
                ql->LierPositions({g.Id, l.Code, l.Nom, TexteOuNull(l.CodeBarre), position});
            }
            if (ql->Executer() == 1)
                l.Id = ql->Champ(0).Entier();
            l.IdGamme = g.Id;
            l.Ordre = position;
        }
    });
    g.Existant = true;
    // Only now does the caller see the normalised codes, the filled-in names, the new ids and the
    // positions.
    gamme = g;
    return g.Id;
}

// Two levels are checked, since Usages looks only at articles and families: documents, prices or
// stock may name a line even when no article carries the range. The first line in use is the one
// named in the message.
void TxGammes::Supprimer(int32_t id)
{
    if (Usages(id) > 0)
        throw EZov(Traduire("Des articles ou des familles portent cette gamme : elle ne se supprime pas."));
    for (const TxLigneGamme& l : Lignes(id))
        if (UsagesLigne(l.Id) > 0)
            throw EZov(Format(Traduire("La ligne %s est portée par des documents, des tarifs ou du stock : "
                                       "la gamme ne se supprime pas."),
                              {l.Code}));
    // The lines go with the range (cascading key).
    Connexion().DansTransaction(
        [&] { Connexion().Executer(QStringLiteral("DELETE FROM GAMMES WHERE ID_GAMME = ?"), {id}); });
}

// Gives "name 1 / name 2", or name 1 alone when the second id is 0 or less. Without a first line
// the label is empty, even if a second id is given.
QString TxGammes::LibelleCombinaison(int32_t idLigne1, int32_t idLigne2)
{
    if (idLigne1 <= 0)
        return {};
    const QString sql = QStringLiteral("SELECT NOM FROM GAMMES_LIGNES WHERE ID_LIGNE_GAMME = ?");
    QString r = Rogner(Connexion().ScalaireChaine(sql, {idLigne1}, QString()));
    if (idLigne2 > 0)
        r += QStringLiteral(" / ") + Rogner(Connexion().ScalaireChaine(sql, {idLigne2}, QString()));
    return r;
}

// ---------------------------------------------------------------------------

QVector<TxCombinaisonArticle> TxCombinaisonsArticle::Possibles(int32_t idGamme1, int32_t idGamme2)
{
    // Two lines in the first range and three in the second give six entries, with the three of the
    // first line coming first.
    QVector<TxCombinaisonArticle> r;
    if (idGamme1 <= 0)
        return r;
    const QVector<TxLigneGamme> l1 = TxGammes::Lignes(idGamme1);
    // Lignes returns an empty list for an id of 0, so an article with one range takes the
    // single-line branch below.
    const QVector<TxLigneGamme> l2 = TxGammes::Lignes(idGamme2);
    for (const TxLigneGamme& a : l1) {
        if (l2.isEmpty()) {
            r.push_back({a.Id, 0, a.Code, QString(), a.Nom, QString()});
            continue;
        }
        for (const TxLigneGamme& b : l2)
            r.push_back({a.Id, b.Id, a.Code, b.Code, a.Nom + QStringLiteral(" / ") + b.Nom, QString()});
    }
    return r;
}

// The list comes from the article's present ranges, not from the stored rows: a combination
// without a barcode is still listed, with CodeBarre empty.
QVector<TxCombinaisonArticle> TxCombinaisonsArticle::Lire(int32_t idArticle)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_GAMME_1, ID_GAMME_2 FROM ARTICLES WHERE ID_ARTICLE = ?"));
    q->Lier(0, idArticle);
    if (!q->Ouvrir())
        return {};
    QVector<TxCombinaisonArticle> r = Possibles(q->Champ(0).Entier(), q->Champ(1).Entier());
    if (r.isEmpty())
        return r;
    // COALESCE turns a null second line into 0, the value Possibles uses for "none", so that the
    // pairs can be compared.
    auto c = Connexion().Requete(QStringLiteral(
        "SELECT ID_LIGNE_GAMME_1, COALESCE(ID_LIGNE_GAMME_2, 0), CODE_BARRE FROM ARTICLES_GAMMES_COMBINAISONS "
        "WHERE ID_ARTICLE = ?"));
    c->Lier(0, idArticle);
    for (c->Ouvrir(); !c->Eof(); c->Suivant()) {
        const int32_t id1 = c->Champ(0).Entier();
        const int32_t id2 = c->Champ(1).Entier();
        // A stored pair that the present ranges no longer produce matches nothing and is left out.
        for (TxCombinaisonArticle& x : r)
            if (x.Id1 == id1 && x.Id2 == id2)
                x.CodeBarre = Rogner(c->Champ(2).Texte());
    }
    return r;
}

// Full replacement: a combination missing from the list loses its barcode, and an empty list
// erases them all. The transaction keeps the old set if an insert fails.
void TxCombinaisonsArticle::Enregistrer(int32_t idArticle, const QVector<TxCombinaisonArticle>& combinaisons)
{
    if (idArticle <= 0)
        return;
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("DELETE FROM ARTICLES_GAMMES_COMBINAISONS WHERE ID_ARTICLE = ?"), {idArticle});
        for (const TxCombinaisonArticle& c : combinaisons) {
            const QString code = Rogner(c.CodeBarre);
            if (c.Id1 <= 0 || code.isEmpty())
                continue;
            Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_GAMMES_COMBINAISONS (ID_ARTICLE, ID_LIGNE_GAMME_1, "
                                                "ID_LIGNE_GAMME_2, CODE_BARRE) VALUES (?, ?, ?, ?)"),
                                 {idArticle, c.Id1, IdOuNull(c.Id2), code});
        }
    });
}

// The three outputs are zeroed first, so they hold 0 whenever the result is false. The code is
// trimmed as it was when stored.
bool TxCombinaisonsArticle::ParCodeBarre(const QString& codeBarre, int32_t& idArticle, int32_t& idLigne1,
                                         int32_t& idLigne2)
{
    idArticle = idLigne1 = idLigne2 = 0;
    const QString code = Rogner(codeBarre);
    if (code.isEmpty())
        return false;
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT FIRST 1 ID_ARTICLE, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2 FROM ARTICLES_GAMMES_COMBINAISONS "
        "WHERE CODE_BARRE = ?"));
    q->Lier(0, code);
    if (!q->Ouvrir())
        return false;
    idArticle = q->Champ(0).Entier();
    idLigne1 = q->Champ(1).Entier();
    idLigne2 = q->Champ(2).Entier();
    return true;
}

// Counts the rows that tie the article to a combination. The first line alone is tested because a
// combination always has one, and a stock row counts only while one of its four quantities is not
// zero.
int32_t TxCombinaisonsArticle::Usages(int32_t idArticle)
{
    if (idArticle <= 0)
        return 0;
    return Compter(
        QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_ARTICLE = :A AND ID_LIGNE_GAMME_1 IS NOT NULL) "
            "+ (SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_ARTICLE = :A AND ID_LIGNE_GAMME_1 IS NOT NULL) "
            "+ (SELECT COUNT(*) FROM STOCK WHERE ID_ARTICLE = :A AND ID_LIGNE_GAMME_1 IS NOT NULL "
            "   AND (STOCK_PHYSIQUE <> 0 OR RELIQUAT_CLIENT <> 0 OR RELIQUAT_FOURNISSEUR <> 0 OR RESERVE_CLIENT <> 0)) "
            "FROM RDB$DATABASE"),
        QStringLiteral("A"), idArticle);
}

// A blank base gives no barcode. The position serves only the digit branch, the line codes only
// the other one.
QString TxCombinaisonsArticle::CodeBarreCombinaison(const QString& base, const QString& code1, const QString& code2,
                                                    int32_t position)
{
    const QString b = Rogner(base);
    if (b.isEmpty())
        return {};
    if (b.size() >= 8 && b.size() <= 14 && QueDesChiffres(b)) {
        // The last digit of the base is dropped, whatever it is, and computed again for the new
        // body. Base "12345670" with position 1: body 1234567 becomes 1234568, whose key is 7,
        // giving "12345687".
        const QString corps = b.left(b.size() - 1);
        const qint64 somme = corps.toLongLong() + position;
        // The number loses its leading zeros, so they are put back: body "0000001" plus 1 gives
        // "0000002".
        const QString chiffres = QString::number(somme).rightJustified(corps.size(), u'0');
        return chiffres + QString::number(CleGs1(chiffres));
    }
    // "ABC" with S and RED gives "ABC-S-RED", or "ABC-S" without a second code.
    QString r = b + u'-' + Rogner(code1);
    const QString c2 = Rogner(code2);
    if (!c2.isEmpty())
        r += u'-' + c2;
    return r;
}

} // namespace zov
