/*
 * Finds, fills, reviews and corrects the ledger accounts of customers and suppliers, and brings
 * other stored accounts (VAT, banks, articles, document lines, options) to a given length. The
 * completion path runs from LireFichesSansCompte through PreparerComptesVides to
 * EcrireComptesVides, and RattraperComptesUneFois runs it under a mark kept in PARAMETRES. The two
 * other paths work in pairs: RevueComptes and ComptesHorsLongueur only build lists of proposals,
 * and Appliquer and MettreALongueur write back the ticked lines of such lists. Accounts already
 * given out are tracked in sets of CleCompte keys, separately for customers and suppliers and for
 * main and deposit accounts. Writes go through DansTransaction, so a list is applied as a unit.
 */
#include "data/reference/RevueComptes.h"

#include "core/EnregistrementIncertain.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/reference/AdresseFacturation.h"
#include "data/reference/Comptabilite.h"
#include "data/reference/ComptesOptions.h"
#include "core/ValeursSql.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <memory>

namespace zov {

namespace {

// The name shown for a third party: its principal billing address's.
QString SqlFiches(const char* table, const char* condition, const char* ordre)
{
    // LireFiches reads these columns by position: 0 id, 1 code, 2 name, 3 account, 4 deposit
    // account. Changing their order here means changing it there. The condition is a whole WHERE
    // clause, or empty text to take the full table.
    return QStringLiteral("SELECT C.ID_TIERS, T.CODE, %1 AS NOM, C.COMPTE_COMPTABLE, C.COMPTE_ACOMPTE "
                          "FROM %2 C JOIN TIERS T ON T.ID_TIERS = C.ID_TIERS %3 ORDER BY %4")
        .arg(SqlAdresseFacturation(QStringLiteral("C.ID_TIERS")), QLatin1String(table), QLatin1String(condition), QLatin1String(ordre));
}

// NULL and blank text both count as an empty account, so both have to be tested: TRIM of NULL is
// NULL and compares equal to nothing.
const char* const SansCompte = "WHERE C.COMPTE_COMPTABLE IS NULL OR TRIM(C.COMPTE_COMPTABLE) = ''";
// Wider filter for when each third party has its own deposit account: a record with either of the
// two missing is selected.
const char* const SansCompteNiAcompte =
    "WHERE C.COMPTE_COMPTABLE IS NULL OR TRIM(C.COMPTE_COMPTABLE) = '' "
    "OR C.COMPTE_ACOMPTE IS NULL OR TRIM(C.COMPTE_ACOMPTE) = ''";

// Both account columns are rewritten at once, so a caller that changes one of them must bind the
// other with its present value or it is lost. MajFournisseur takes its markers in the same order.
const char* const MajClient = "UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = ?, COMPTE_ACOMPTE = ? WHERE ID_TIERS = ?";
const char* const MajFournisseur =
    "UPDATE TIERS_FOURNISSEUR SET COMPTE_COMPTABLE = ?, COMPTE_ACOMPTE = ? WHERE ID_TIERS = ?";

// Key of the PARAMETRES row that RattraperComptesUneFois writes and LireRattrapage reads back.
const char* const CleRattrapage = "MAJ.COMPTES_TIERS";

// The records one statement of the completion writes at once: a statement
// a record cost more than its row (thousands of customers after an import).
constexpr int FichesParEcriture = 50;

// One statement setting the accounts of n records of the table, its
// markers record after record (account, deposit account, id).
QString SqlEcritures(const char* table, int n)
{
    // With n = 2 the parameters come out as C0, A0, I0, C1, A1, I1, followed by two UPDATEs that
    // use them by name. The values bound must therefore be a flat list of 3 * n entries in that
    // order, which is how EcrireComptesVides queues them.
    QStringList parametres, mises;
    for (int i = 0; i < n; ++i) {
        parametres << QStringLiteral("C%1 VARCHAR(20) = ?, A%1 VARCHAR(20) = ?, I%1 INTEGER = ?").arg(i);
        mises << QStringLiteral("UPDATE %1 SET COMPTE_COMPTABLE = :C%2, COMPTE_ACOMPTE = :A%2 WHERE ID_TIERS = :I%2;")
                     .arg(QLatin1String(table))
                     .arg(i);
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametres.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN ") + mises.join(u' ') +
           QStringLiteral(" END");
}

QVariant LotAudit()
{
    // The label is a context variable of the current transaction. EcrireComptesVides takes an
    // invalid QVariant as meaning that no batch is under way.
    TxConnexion& c = Connexion();
    return c.Attachement().LireContexte(c.Transaction(), QStringLiteral("USER_TRANSACTION"),
                                        QStringLiteral("ZOV_AUDIT_LOT"));
}

void RetirerLotAudit()
{
    // Setting the variable to an empty QVariant clears it. Without this, when the completion runs
    // inside a caller's transaction, the writes that follow would still carry the batch label.
    TxConnexion& c = Connexion();
    c.Attachement().PoserContexte(c.Transaction(), QStringLiteral("USER_TRANSACTION"), QStringLiteral("ZOV_AUDIT_LOT"),
                                  QVariant());
}

bool EstLeModele(const QString& chemin)
{
    // Only the last part of the path counts, and both separators are looked for since the path may
    // be in Windows or Unix form: "D:\bases\modele.fdb" gives "modele.fdb", which matches whatever
    // its case. A path without a separator is compared whole.
    QString nom = Rogner(chemin);
    const qsizetype p = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    if (p >= 0)
        nom = nom.mid(p + 1);
    return EgauxSansCasse(nom, QStringLiteral("Modele.FDB"));
}

// Accounts written back by a bulk operation come from screens: beyond the
// length rule they hold at most 20 characters, ASCII letters and digits.
void ExigerCompteLisible(const QString& compte, const QString& libelle)
{
    // Throws, so the first rule broken ends the check and, through the exception, the write in
    // progress. The message names the record or place (libelle) and the account refused.
    const auto refuser = [&](const char* message) {
        throw EZov(Format(QStringLiteral("%s %s : %s"), {libelle, compte, Traduire(QString::fromUtf8(message))}));
    };
    if (compte.size() > TxComptabilite::LongueurCompteMax)
        refuser("Un compte tient en 20 caractères au plus.");
    // The ranges are spelled out because QChar's own letter test would also accept accented and
    // non-Latin letters. An empty account passes both this loop and the length test, which lets a
    // user clear one.
    for (QChar c : compte)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            refuser("Un compte ne porte que des lettres et des chiffres.");
}

// --- The places MettreALongueur writes to. Each statement is fixed text:
// neither the column nor the table ever comes from the line handed back.

enum TxCleCible { ccIdEntier, ccCode, ccValeur };

// One place that can be written to: Genre and Colonne are what a line is matched on, and Cle tells
// MettreALongueur how to build the second value bound to Sql.
struct TxCible {
    const char* Genre;
    const char* Colonne;
    const char* Sql; // account first, then the key or the current value
    TxCleCible Cle;
};

// The ccValeur entries change in one go all rows holding the old account, which is why their key
// is that account, trimmed on both sides. Document lines whose document is already in
// TRANSFERTS_COMPTA_ELEMENTS are excluded, with the same condition as in SqlValeurs, so that the
// rows counted in the listing are the rows updated. A new entry in SqlValeurs needs its
// counterpart here, or its lines are refused as unknown.
const TxCible Cibles[] = {
    {"CLIENT", "COMPTE_COMPTABLE", "UPDATE TIERS_CLIENT SET COMPTE_COMPTABLE = ? WHERE ID_TIERS = ?", ccIdEntier},
    {"CLIENT", "COMPTE_ACOMPTE", "UPDATE TIERS_CLIENT SET COMPTE_ACOMPTE = ? WHERE ID_TIERS = ?", ccIdEntier},
    {"FOURNISSEUR", "COMPTE_COMPTABLE", "UPDATE TIERS_FOURNISSEUR SET COMPTE_COMPTABLE = ? WHERE ID_TIERS = ?",
     ccIdEntier},
    {"FOURNISSEUR", "COMPTE_ACOMPTE", "UPDATE TIERS_FOURNISSEUR SET COMPTE_ACOMPTE = ? WHERE ID_TIERS = ?", ccIdEntier},
    {"TVA", "COMPTE_TVA_COLLECTEE", "UPDATE TVA SET COMPTE_TVA_COLLECTEE = ? WHERE CODE = ?", ccCode},
    {"TVA", "COMPTE_TVA_DEDUCTIBLE", "UPDATE TVA SET COMPTE_TVA_DEDUCTIBLE = ? WHERE CODE = ?", ccCode},
    {"BANQUE", "COMPTE_COMPTABLE",
     "UPDATE BANQUES SET COMPTE_COMPTABLE = ?, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_BANQUE = ?", ccIdEntier},
    {"ARTICLE", "COMPTE_VENTE", "UPDATE ARTICLES_COMPTA SET COMPTE_VENTE = ? WHERE TRIM(COMPTE_VENTE) = ?", ccValeur},
    {"ARTICLE", "COMPTE_ACHAT", "UPDATE ARTICLES_COMPTA SET COMPTE_ACHAT = ? WHERE TRIM(COMPTE_ACHAT) = ?", ccValeur},
    {"FAMILLE", "COMPTE_VENTE", "UPDATE FAMILLES_COMPTA SET COMPTE_VENTE = ? WHERE TRIM(COMPTE_VENTE) = ?", ccValeur},
    {"FAMILLE", "COMPTE_ACHAT", "UPDATE FAMILLES_COMPTA SET COMPTE_ACHAT = ? WHERE TRIM(COMPTE_ACHAT) = ?", ccValeur},
    {"TVA_COMPTES", "COMPTE_VENTE", "UPDATE TVA_COMPTES SET COMPTE_VENTE = ? WHERE TRIM(COMPTE_VENTE) = ?", ccValeur},
    {"TVA_COMPTES", "COMPTE_ACHAT", "UPDATE TVA_COMPTES SET COMPTE_ACHAT = ? WHERE TRIM(COMPTE_ACHAT) = ?", ccValeur},
    {"LIGNE_VENTE", "COMPTE_VENTE",
     "UPDATE PIECES_VENTE_LIGNES L SET L.COMPTE_VENTE = ? WHERE TRIM(L.COMPTE_VENTE) = ? AND NOT EXISTS "
     "(SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.NATURE = 'VENTE' AND E.ID_ELEMENT = L.ID_PIECE)",
     ccValeur},
    {"LIGNE_ACHAT", "COMPTE_VENTE",
     "UPDATE PIECES_ACHAT_LIGNES L SET L.COMPTE_VENTE = ? WHERE TRIM(L.COMPTE_VENTE) = ? AND NOT EXISTS "
     "(SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.NATURE = 'ACHAT' AND E.ID_ELEMENT = L.ID_PIECE)",
     ccValeur},
};

const TxCible* CibleDe(const QString& genre, const QString& colonne)
{
    // Genre and column come back from the caller as text, so they are trimmed and upper-cased
    // before being compared with the table. The pointer returned is into the static table; nullptr
    // means that no such place exists, and the caller has to refuse the line.
    const QString g = Rogner(genre).toUpper();
    const QString c = Rogner(colonne).toUpper();
    for (const TxCible& x : Cibles)
        if (g == QLatin1String(x.Genre) && c == QLatin1String(x.Colonne))
            return &x;
    return nullptr;
}

// --- Sources of the listing of accounts of the wrong length

struct TxFicheCompte {
    int32_t Id = 0;
    QString Code;
    QString Nom;
    QString Compte;
    QString Acompte;
};

QVector<TxFicheCompte> LireFiches(const char* table)
{
    // Takes the whole table, records without accounts included. Texts are trimmed here, so the
    // callers can test for a missing account with isEmpty() and compare lengths directly.
    QVector<TxFicheCompte> r;
    auto q = Connexion().Requete(SqlFiches(table, "", "T.CODE, C.ID_TIERS"));
    // Ouvrir tells whether there is a first row and Suivant whether there is another, so an empty
    // result skips the loop body.
    for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
        TxFicheCompte f;
        f.Id = q->Champ(0).Entier();
        f.Code = Rogner(q->Champ(1).Texte());
        f.Nom = Rogner(q->Champ(2).Texte());
        f.Compte = Rogner(q->Champ(3).Texte());
        f.Acompte = Rogner(q->Champ(4).Texte());
        r.push_back(f);
    }
    return r;
}

// Distinct trimmed values of an account column with the number of rows.
const char* const SqlValeurs[][3] = {
    {"ARTICLE", "COMPTE_VENTE",
     "SELECT TRIM(COMPTE_VENTE), COUNT(*) FROM ARTICLES_COMPTA WHERE TRIM(COMPTE_VENTE) <> '' GROUP BY 1 ORDER BY 1"},
    {"ARTICLE", "COMPTE_ACHAT",
     "SELECT TRIM(COMPTE_ACHAT), COUNT(*) FROM ARTICLES_COMPTA WHERE TRIM(COMPTE_ACHAT) <> '' GROUP BY 1 ORDER BY 1"},
    {"FAMILLE", "COMPTE_VENTE",
     "SELECT TRIM(COMPTE_VENTE), COUNT(*) FROM FAMILLES_COMPTA WHERE TRIM(COMPTE_VENTE) <> '' GROUP BY 1 ORDER BY 1"},
    {"FAMILLE", "COMPTE_ACHAT",
     "SELECT TRIM(COMPTE_ACHAT), COUNT(*) FROM FAMILLES_COMPTA WHERE TRIM(COMPTE_ACHAT) <> '' GROUP BY 1 ORDER BY 1"},
    {"TVA_COMPTES", "COMPTE_VENTE",
     "SELECT TRIM(COMPTE_VENTE), COUNT(*) FROM TVA_COMPTES WHERE TRIM(COMPTE_VENTE) <> '' GROUP BY 1 ORDER BY 1"},
    {"TVA_COMPTES", "COMPTE_ACHAT",
     "SELECT TRIM(COMPTE_ACHAT), COUNT(*) FROM TVA_COMPTES WHERE TRIM(COMPTE_ACHAT) <> '' GROUP BY 1 ORDER BY 1"},
    {"LIGNE_VENTE", "COMPTE_VENTE",
     "SELECT TRIM(L.COMPTE_VENTE), COUNT(*) FROM PIECES_VENTE_LIGNES L WHERE TRIM(L.COMPTE_VENTE) <> '' "
     "AND NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.NATURE = 'VENTE' AND E.ID_ELEMENT = "
     "L.ID_PIECE) GROUP BY 1 ORDER BY 1"},
    {"LIGNE_ACHAT", "COMPTE_VENTE",
     "SELECT TRIM(L.COMPTE_VENTE), COUNT(*) FROM PIECES_ACHAT_LIGNES L WHERE TRIM(L.COMPTE_VENTE) <> '' "
     "AND NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS E WHERE E.NATURE = 'ACHAT' AND E.ID_ELEMENT = "
     "L.ID_PIECE) GROUP BY 1 ORDER BY 1"},
};

// Parallel to SqlValeurs: ComptesHorsLongueur uses one index for both, so the two arrays must keep
// the same order and the same number of entries. %d receives the number of rows holding the value.
const char* const LibellesValeurs[] = {
    "Articles : compte de vente (%d)",
    "Articles : compte d'achat (%d)",
    "Familles d'articles : compte de vente (%d)",
    "Familles d'articles : compte d'achat (%d)",
    "Paramètres de TVA : compte de vente (%d)",
    "Paramètres de TVA : compte d'achat (%d)",
    "Lignes de documents de vente pas encore transférées (%d)",
    "Lignes de documents d'achat pas encore transférées (%d)",
};

} // namespace

// Case is ignored, so an account that differs only by case is not a change and Appliquer leaves
// the record alone.
bool TxRevueCompte::Change() const { return !EgauxSansCasse(CompteActuel, ComptePropose) || !EgauxSansCasse(AcompteActuel, AcomptePropose); }

// --- Completion of the empty accounts

QVector<TxFicheSansCompte> TxComptabilite::LireFichesSansCompte(bool acomptes)
{
    // Customers and suppliers are separate records: a third party present in both tables with
    // empty accounts gives two entries, told apart by Fournisseur.
    QVector<TxFicheSansCompte> r;
    // Without deposit accounts per third party, a missing deposit account alone does not select a
    // record; it is still read, because the update writes both columns.
    const char* condition = acomptes ? SansCompteNiAcompte : SansCompte;
    for (const char* table : {"TIERS_CLIENT", "TIERS_FOURNISSEUR"}) {
        // No name: a first login reads thousands of these.
        auto q = Connexion().Requete(QStringLiteral("SELECT C.ID_TIERS, T.CODE, C.COMPTE_COMPTABLE, C.COMPTE_ACOMPTE "
                                                    "FROM %1 C JOIN TIERS T ON T.ID_TIERS = C.ID_TIERS %2 ORDER BY C.ID_TIERS")
                                         .arg(QLatin1String(table), QLatin1String(condition)));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            TxFicheSansCompte f;
            f.Id = q->Champ(0).Entier();
            f.Fournisseur = qstrcmp(table, "TIERS_FOURNISSEUR") == 0;
            f.Code = Rogner(q->Champ(1).Texte());
            f.Compte = Rogner(q->Champ(2).Texte());
            f.Acompte = Rogner(q->Champ(3).Texte());
            r.push_back(f);
        }
    }
    return r;
}

QVector<TxFicheSansCompte> TxComptabilite::PreparerComptesVides(const TxOptionsComptables& o, TxRattrapageComptes& r)
{
    // Counters left over from an earlier call are dropped first. Nothing is written here: the
    // function returns the records that received at least one account, and r says how many there
    // are and why others got none.
    r = TxRattrapageComptes();
    QVector<TxFicheSansCompte> gardees;
    // Accounts taken per kind and column, the proposals of this pass included.
    QSet<QString> pris[2][2];
    // ComptesPris is called at most once per kind and column, when the first empty account of that
    // sort is met; calling it for each record would repeat the same reading thousands of times.
    bool lus[2][2] = {{false, false}, {false, false}};
    const auto libre = [&](const TxFicheSansCompte& f, bool acompte, const QString& propose) {
        QSet<QString>& p = pris[f.Fournisseur ? 1 : 0][acompte ? 1 : 0];
        bool& lu = lus[f.Fournisseur ? 1 : 0][acompte ? 1 : 0];
        if (!lu) {
            p = ComptesPris(f.Fournisseur, acompte);
            lu = true;
        }
        // CompteLibre chooses between the rule's proposal and its right-justified form, given the
        // accounts already taken; an empty result means that neither could be used.
        const QString c = CompteLibre(propose, CompteDroite(f.Code, f.Fournisseur, acompte, o), p);
        // The account is reserved at once: it is not in the database yet, so without this the next
        // record with a similar code could be given the same one.
        if (!c.isEmpty())
            p.insert(CleCompte(c));
        return c;
    };
    // Called once per empty account, not per record: a record for which both accounts come back
    // with issue 1 adds 2 to SansCode.
    const auto compter = [&](int32_t issue) {
        if (issue == 1)
            ++r.SansCode;
        else if (issue == 2)
            ++r.CodesTropLongs;
    };
    // Taken by value because the accounts found are put into this copy, which is then queued for
    // writing.
    for (TxFicheSansCompte f : LireFichesSansCompte(o.AcomptesParTiers)) {
        bool garder = false;
        int32_t issue = 0;
        if (f.Compte.isEmpty()) {
            f.Compte = libre(f, false, ProposerCompteImpose(f.Code, f.Fournisseur, false, o, issue));
            compter(issue);
            garder = garder || !f.Compte.isEmpty();
        }
        // An account already present is not replaced; only the empty one of the two is worked out.
        if (f.Acompte.isEmpty() && o.AcomptesParTiers) {
            f.Acompte = libre(f, true, ProposerCompteImpose(f.Code, f.Fournisseur, true, o, issue));
            compter(issue);
            garder = garder || !f.Acompte.isEmpty();
        }
        // A record for which nothing was found stays out of the list, so it is not rewritten and
        // will be found again by the next search.
        if (garder)
            gardees.push_back(f);
    }
    r.Fiches = int32_t(gardees.size());
    return gardees;
}

namespace {

// Writes the accounts of these records in one transaction, each kind by
// FichesParEcriture records, the last few one by one; one line of the
// journal for them all beyond SeuilLotAudit. ecrites grows, dire() after
// each statement.
void EcrireComptesVides(const QVector<TxFicheSansCompte>& fiches, int32_t& ecrites, const std::function<void()>& dire)
{
    Connexion().DansTransaction([&] {
        // A caller's own batch label is left as it is.
        const bool lot = fiches.size() > TxComptabilite::SeuilLotAudit && !LotAudit().isValid();
        if (lot)
            MarquerLotAudit();
        // One queue per table. Valeurs holds the values still to be written, three per record, and
        // both statements are prepared on first use, so a table without records costs nothing.
        struct TxFile {
            const char* Table;
            const char* Une;
            std::unique_ptr<TxRequete> Lot, Seule;
            QVariantList Valeurs;
        };
        TxFile files[2] = {{"TIERS_CLIENT", MajClient, {}, {}, {}}, {"TIERS_FOURNISSEUR", MajFournisseur, {}, {}, {}}};
        // Writes out full blocks, and with tout also what remains. For 120 customers, blocks leave
        // at the 50th and 100th records, then the final call writes 20 records singly: ecrites
        // goes 50, 100, 101 and so on to 120.
        const auto vider = [&](TxFile& f, bool tout) {
            while (f.Valeurs.size() >= 3 * FichesParEcriture) {
                if (!f.Lot)
                    f.Lot = Connexion().Requete(SqlEcritures(f.Table, FichesParEcriture));
                // A block takes the first 150 values, which are 50 records of three, and they
                // leave the queue only once the statement has run.
                f.Lot->LierPositions(f.Valeurs.mid(0, 3 * FichesParEcriture));
                f.Lot->Executer();
                f.Valeurs.remove(0, 3 * FichesParEcriture);
                ecrites += FichesParEcriture;
                dire();
            }
            // The remainder uses the single-record statement because the block's text is fixed at
            // FichesParEcriture records and cannot run with fewer.
            while (tout && !f.Valeurs.isEmpty()) {
                if (!f.Seule)
                    f.Seule = Connexion().Requete(QString::fromLatin1(f.Une));
                f.Seule->LierPositions(f.Valeurs.mid(0, 3));
                f.Seule->Executer();
                f.Valeurs.remove(0, 3);
                ++ecrites;
                dire();
            }
        };
        int32_t clients = 0;
        int32_t fournisseurs = 0;
        for (const TxFicheSansCompte& f : fiches) {
            TxFile& file = files[f.Fournisseur ? 1 : 0];
            // Account, deposit account, id: this order must match the markers of SqlEcritures and
            // of MajClient and MajFournisseur alike.
            file.Valeurs << TexteOuNull(f.Compte) << TexteOuNull(f.Acompte) << f.Id;
            vider(file, false);
            ++(f.Fournisseur ? fournisseurs : clients);
        }
        // These two calls are what writes the incomplete last blocks; without them up to 49
        // records per table would be counted in the journal line but not saved.
        vider(files[0], true);
        vider(files[1], true);
        if (lot) {
            JournaliserLot(QStringLiteral("TIERS"),
                           Traduire("Comptes vides complétés d'après les options comptables : ")
                               + Denombrer(clients, QStringLiteral("%d client, "), QStringLiteral("%d clients, "))
                               + Denombrer(fournisseurs, QStringLiteral("%d fournisseur"), QStringLiteral("%d fournisseurs")),
                           int32_t(fiches.size()));
            // Done only when this function set the label itself, and after the journal line, so
            // that a caller's own batch goes on undisturbed.
            RetirerLotAudit();
        }
    });
}

} // namespace

TxRattrapageComptes TxComptabilite::CompleterComptesVides(const TxAvancementComptes& avancement)
{
    // The callback may be empty, hence the tests. It first gets (0, 0) while the total is unknown,
    // then (0, total), then the running count after each statement, so it must not divide by the
    // total unchecked.
    const TxOptionsComptables o = Lire();
    TxRattrapageComptes r;
    if (avancement)
        avancement(0, 0); // looking for them
    const QVector<TxFicheSansCompte> fiches = PreparerComptesVides(o, r);
    // Returning early still hands back the counters: r may report records without a code or with
    // too long a code even though nothing was written.
    if (fiches.isEmpty())
        return r;
    const int32_t nombre = int32_t(fiches.size());
    if (avancement)
        avancement(0, nombre);
    // Heard after each statement: the caller says it as time passes.
    int32_t ecrites = 0;
    const auto dire = [&] {
        if (avancement)
            avancement(ecrites, nombre);
    };
    // One transaction: a completion cut short leaves no record half done.
    EcrireComptesVides(fiches, ecrites, dire);
    return r;
}

bool TxComptabilite::RattraperComptesUneFois(TxRattrapageComptes& r, const TxAvancementComptes& avancement)
{
    // Upkeep at the session's start, done again when its answer is lost.
    const TxTenuePoste tenue;
    r = TxRattrapageComptes();
    const QString marque = Connexion().ScalaireChaine(
        QStringLiteral("SELECT LEFT(VALEUR, 250) FROM PARAMETRES WHERE CLE = ?"), {QString::fromLatin1(CleRattrapage)},
        QString());
    // The mark carries the number of the rule, so a mark left without "regle=2" does not prevent a
    // new pass. The same text is written further down; the two must change together, or the
    // completion would run again at each call.
    if (marque.contains(QLatin1String("regle=2")))
        return false;
    // Dossiers are made from the model: it keeps its accounts empty.
    if (EstLeModele(Connexion().Params().Chemin))
        return false;
    // The records and the mark in one transaction.
    Connexion().DansTransaction([&] {
        // CompleterComptesVides opens a transaction block of its own inside this one. The mark
        // follows it, so a failure during the completion leaves no mark behind and the next call
        // tries again.
        r = CompleterComptesVides(avancement);
        const QString valeur =
            Format(QStringLiteral("%s;fiches=%d;codes_trop_longs=%d;sans_code=%d;le=%s"),
                   {QStringLiteral("regle=2"), r.Fiches, r.CodesTropLongs, r.SansCode,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))});
        // The mark is written even when no record needed an account, which is what stops the
        // search from being repeated. MATCHING (CLE) replaces an older mark instead of adding a
        // second row. The value reads for example
        // "regle=2;fiches=120;codes_trop_longs=3;sans_code=1", then the time.
        Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"),
            {QString::fromLatin1(CleRattrapage), valeur});
    });
    return true;
}

bool TxComptabilite::LireRattrapage(TxRattrapageComptes& r)
{
    r = TxRattrapageComptes();
    const QString marque = Rogner(Connexion().ScalaireChaine(
        QStringLiteral("SELECT LEFT(VALEUR, 250) FROM PARAMETRES WHERE CLE = ?"), {QString::fromLatin1(CleRattrapage)},
        QString()));
    // False means that no completion has been recorded, which differs from a completion that found
    // nothing: that one returns true with zeros.
    if (marque.isEmpty())
        return false;
    const QStringList parts = marque.split(u';');
    // Looks for the part starting with the name and "=", so "fiches=120" gives 120 whatever its
    // position in the mark. A missing part or one that is not a number gives 0.
    const auto lire = [&](const char* nom) {
        const QString debut = QString::fromLatin1(nom) + u'=';
        for (const QString& p : parts)
            if (p.startsWith(debut)) {
                bool ok = false;
                const int v = p.mid(debut.size()).toInt(&ok);
                return ok ? v : 0;
            }
        return 0;
    };
    r.Fiches = lire("fiches");
    r.CodesTropLongs = lire("codes_trop_longs");
    r.SansCode = lire("sans_code");
    return true;
}

void TxComptabilite::CompterComptesVides(int32_t& clients, int32_t& fournisseurs)
{
    // Counts records, not accounts: a customer lacking both accounts counts once. The same filter
    // as the completion is used, so records the completion could not fill remain in these totals.
    clients = 0;
    fournisseurs = 0;
    for (const TxFicheSansCompte& f : LireFichesSansCompte(Lire().AcomptesParTiers))
        ++(f.Fournisseur ? fournisseurs : clients);
}

void TxComptabilite::CompterComptesPartages(int32_t& valeurs, int32_t& fiches)
{
    // Each query looks at one column of one table, so a customer and a supplier with the same
    // account are not a sharing. If one account is held by 3 customers and another by 2, valeurs
    // grows by 2 and fiches by 5. A record sharing both its account and its deposit account is
    // counted once for each.
    valeurs = 0;
    fiches = 0;
    static const char* const Sql[] = {
        "SELECT COUNT(*), COALESCE(SUM(N), 0) FROM (SELECT UPPER(TRIM(COMPTE_COMPTABLE)) V, COUNT(*) N FROM "
        "TIERS_CLIENT WHERE TRIM(COMPTE_COMPTABLE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)",
        "SELECT COUNT(*), COALESCE(SUM(N), 0) FROM (SELECT UPPER(TRIM(COMPTE_ACOMPTE)) V, COUNT(*) N FROM "
        "TIERS_CLIENT WHERE TRIM(COMPTE_ACOMPTE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)",
        "SELECT COUNT(*), COALESCE(SUM(N), 0) FROM (SELECT UPPER(TRIM(COMPTE_COMPTABLE)) V, COUNT(*) N FROM "
        "TIERS_FOURNISSEUR WHERE TRIM(COMPTE_COMPTABLE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)",
        "SELECT COUNT(*), COALESCE(SUM(N), 0) FROM (SELECT UPPER(TRIM(COMPTE_ACOMPTE)) V, COUNT(*) N FROM "
        "TIERS_FOURNISSEUR WHERE TRIM(COMPTE_ACOMPTE) <> '' GROUP BY 1 HAVING COUNT(*) > 1)",
    };
    for (const char* sql : Sql) {
        auto q = Connexion().Requete(QString::fromLatin1(sql));
        // The COALESCE in the queries matters here: SUM over no group is NULL, and the total is
        // wanted as 0 when nothing is shared.
        if (q->Ouvrir()) {
            valeurs += q->Champ(0).Entier();
            fiches += q->Champ(1).Entier();
        }
    }
}

// --- Review after a change of rule

bool TxComptabilite::RegleComptesChangee(const TxOptionsComptables& a, const TxOptionsComptables& b)
{
    // Compares the options that shape an account, roots without regard to case or outer spaces.
    // LongueurImposee is not among them: switching it alone returns false.
    return !EgauxSansCasse(a.ModeTiers, b.ModeTiers) || !EgauxSansCasse(Rogner(a.RacineClients), Rogner(b.RacineClients))
        || !EgauxSansCasse(Rogner(a.RacineFournisseurs), Rogner(b.RacineFournisseurs)) || a.Longueur != b.Longueur
        || a.JustifieDroite != b.JustifieDroite || a.AcomptesParTiers != b.AcomptesParTiers
        || !EgauxSansCasse(Rogner(a.RacineAcompteClients), Rogner(b.RacineAcompteClients))
        || !EgauxSansCasse(Rogner(a.RacineAcompteFournisseurs), Rogner(b.RacineAcompteFournisseurs));
}

QVector<TxRevueCompte> TxComptabilite::RevueComptes(const TxOptionsComptables& o)
{
    // Works on one table at a time: first a line per record with the bare proposal of the rule,
    // then two passes per column that settle conflicts between records.
    QVector<TxRevueCompte> r;
    for (const char* table : {"TIERS_CLIENT", "TIERS_FOURNISSEUR"}) {
        const bool fournisseur = qstrcmp(table, "TIERS_FOURNISSEUR") == 0;
        const QVector<TxFicheCompte> fiches = LireFiches(table);
        // Lines are appended in the order of fiches, so r[debut + i], fiches[i] and droites[c][i]
        // all speak of the same record. The passes below depend on this, so no record may be
        // skipped while filling.
        const qsizetype debut = r.size();
        QVector<QString> droites[2];
        // Number of records holding each account today, [0] for the main account and [1] for the
        // deposit account.
        QHash<QString, int> actuels[2];
        for (const TxFicheCompte& f : fiches) {
            TxRevueCompte l;
            l.IdTiers = f.Id;
            l.Fournisseur = fournisseur;
            l.Code = f.Code;
            l.Nom = f.Nom.isEmpty() ? f.Code : f.Nom;
            l.CompteActuel = f.Compte;
            l.AcompteActuel = f.Acompte;
            l.ComptePropose = CompteTiers(f.Code, fournisseur, o);
            // When deposit accounts are not kept per third party, the proposal is the present
            // value, so the line shows no change and Appliquer writes the same account back.
            l.AcomptePropose = o.AcomptesParTiers ? CompteAcompteTiers(f.Code, fournisseur, o) : f.Acompte;
            l.Coche = true;
            r.push_back(l);
            droites[0].push_back(CompteDroite(f.Code, fournisseur, false, o));
            // An empty entry is pushed even when there is no deposit account to work out, to keep
            // the index in step with fiches.
            droites[1].push_back(o.AcomptesParTiers ? CompteDroite(f.Code, fournisseur, true, o) : QString());
            // Empty accounts are left out of the count, otherwise all the records without one
            // would seem to share it.
            if (!f.Compte.isEmpty())
                ++actuels[0][CleCompte(f.Compte)];
            if (!f.Acompte.isEmpty())
                ++actuels[1][CleCompte(f.Acompte)];
        }

        // The proposals of one kind never share an account: a record that
        // alone holds an account the rule gives it keeps it, the others take
        // the rule's proposal or its right-justified form, whichever is free.
        // [supplier][deposit][more than one other]
        const char* const Partages[2][2][2] = {
            {{"Même compte qu'un autre client", "Même compte que %d autres clients"},
             {"Même acompte qu'un autre client", "Même acompte que %d autres clients"}},
            {{"Même compte qu'un autre fournisseur", "Même compte que %d autres fournisseurs"},
             {"Même acompte qu'un autre fournisseur", "Même acompte que %d autres fournisseurs"}},
        };
        for (int c = 0; c < (o.AcomptesParTiers ? 2 : 1); ++c) {
            // These two pick the field for the current column. propose returns a reference, so
            // assigning to its result changes the line in r.
            const auto actuel = [&](const TxRevueCompte& l) -> const QString& { return c == 0 ? l.CompteActuel : l.AcompteActuel; };
            const auto propose = [&](TxRevueCompte& l) -> QString& { return c == 0 ? l.ComptePropose : l.AcomptePropose; };
            QSet<QString> pris;
            QVector<bool> garde(fiches.size(), false);
            // Reservations come first, over the whole table: if accounts were handed out in the
            // same pass, an early record could be given the account that a later one rightly
            // holds.
            for (qsizetype i = 0; i < fiches.size(); ++i) {
                TxRevueCompte& l = r[debut + i];
                const QString cle = CleCompte(actuel(l));
                if (cle.isEmpty() || actuels[c].value(cle) != 1 || pris.contains(cle))
                    continue;
                // The present account is kept if it is either form the rule can give. Copying it
                // over the proposal matters when it is the right-justified form, which would
                // otherwise appear as a change.
                if (EgauxSansCasse(actuel(l), propose(l)) || EgauxSansCasse(actuel(l), droites[c][i])) {
                    propose(l) = actuel(l);
                    pris.insert(cle);
                    garde[i] = true;
                }
            }
            for (qsizetype i = 0; i < fiches.size(); ++i) {
                TxRevueCompte& l = r[debut + i];
                // n includes the record itself, hence n - 1 in the text: with n = 3 the remark
                // says "Même compte que 2 autres clients", while n = 2 uses the wording without a
                // number.
                const int n = actuels[c].value(CleCompte(actuel(l)));
                if (!actuel(l).isEmpty() && n > 1) {
                    const QString partage = Traduire(QString::fromUtf8(Partages[fournisseur][c][n > 2 ? 1 : 0]));
                    l.Remarque = Rogner(l.Remarque + u' ' + (n > 2 ? Format(partage, {n - 1}) : partage));
                }
                if (garde[i] || propose(l).isEmpty())
                    continue;
                const QString libre = CompteLibre(propose(l), droites[c][i], pris);
                // With neither form free the line falls back to the present account, so that
                // applying it unedited changes nothing, and the remark asks the user to type one.
                if (libre.isEmpty()) {
                    propose(l) = actuel(l);
                    l.Remarque = Rogner(l.Remarque + u' '
                                        + Traduire(c == 0 ? QStringLiteral("Aucun compte libre : à saisir")
                                                          : QStringLiteral("Aucun acompte libre : à saisir")));
                } else {
                    propose(l) = libre;
                    // Reserved for the records that follow; since they are visited in code order,
                    // the first of two conflicting codes gets the rule's normal form if it is
                    // free.
                    pris.insert(CleCompte(libre));
                }
            }
        }
    }
    return r;
}

int32_t TxComptabilite::Appliquer(const TxOptionsComptables& o, const QVector<TxRevueCompte>& lignes)
{
    // The new options and the accounts go in one transaction, so a line refused below does not
    // leave the options saved without the accounts that follow from them.
    int32_t n = 0;
    Connexion().DansTransaction([&] {
        Ecrire(o);
        const int32_t longueur = o.LongueurImposee ? o.Longueur : 0;
        auto client = Connexion().Requete(QString::fromLatin1(MajClient));
        auto fournisseur = Connexion().Requete(QString::fromLatin1(MajFournisseur));
        for (const TxRevueCompte& l : lignes) {
            if (!l.Coche || !l.Change())
                continue;
            // Only an account that really changes is brought to the length and checked. An older
            // one with, say, a dot in it does not block the record when just the other account is
            // being changed; it is written back trimmed.
            const auto ajuster = [&](const QString& propose, const QString& actuel, const char* format) {
                QString c = Rogner(propose);
                if (!EgauxSansCasse(c, Rogner(actuel))) {
                    const QString libelle = Format(Traduire(QString::fromUtf8(format)), {l.Code});
                    c = ImposerLongueur(longueur, c, libelle);
                    ExigerCompteLisible(c, libelle);
                }
                return c;
            };
            const QString compte = ajuster(l.ComptePropose, l.CompteActuel, "%s, le compte");
            const QString acompte = ajuster(l.AcomptePropose, l.AcompteActuel, "%s, le compte d'acompte");
            // The two statements are prepared once and rebound for each line. Both columns are
            // bound even if a single one changed, as the UPDATE sets both.
            TxRequete& q = l.Fournisseur ? *fournisseur : *client;
            q.LierPositions({TexteOuNull(compte), TexteOuNull(acompte), l.IdTiers});
            q.Executer();
            // Counts the records written, whether one or both of their accounts changed.
            ++n;
        }
    });
    return n;
}

// --- Accounts of the wrong length

QVector<TxCompteHorsLongueur> TxComptabilite::ComptesHorsLongueur(int32_t longueur)
{
    // A length of zero or less means that there is nothing to measure against, so the list is
    // empty.
    QVector<TxCompteHorsLongueur> r;
    if (longueur <= 0)
        return r;
    // All sources pass through here, so the filter and the proposal are the same for each. For a
    // length of 6, "41100012" is cut to "411000" with a remark, since digits are lost, and "4110"
    // goes to CompleterCompte. Empty accounts and those of the right length give no line.
    const auto ajouter = [&](const char* genre, const QString& ou, const char* colonne, const QString& cle,
                             int32_t nombre, const QString& valeur) {
        const QString v = Rogner(valeur);
        if (v.isEmpty() || v.size() == longueur)
            return;
        TxCompteHorsLongueur l;
        l.Genre = QString::fromLatin1(genre);
        l.Ou = ou;
        l.Colonne = QString::fromLatin1(colonne);
        l.Cle = cle;
        l.Nombre = nombre;
        l.CompteActuel = v;
        if (v.size() > longueur) {
            l.ComptePropose = v.left(longueur);
            l.Remarque = Traduire("Coupé : à vérifier");
        } else {
            l.ComptePropose = CompleterCompte(v, longueur);
        }
        l.Coche = true;
        r.push_back(l);
    };

    // Customers and suppliers, then the note on proposals that would
    // give two records of one table the same account.
    struct TxTiersSource {
        const char* Table;
        const char* Genre;
        const char* Compte;
        const char* Acompte;
        const char* Doublon;
    };
    const TxTiersSource Tiers[] = {
        {"TIERS_CLIENT", "CLIENT", "Client %s : compte", "Client %s : compte d'acompte",
         "Même compte qu'un autre client"},
        {"TIERS_FOURNISSEUR", "FOURNISSEUR", "Fournisseur %s : compte", "Fournisseur %s : compte d'acompte",
         "Même compte qu'un autre fournisseur"},
    };
    for (const TxTiersSource& s : Tiers) {
        const QVector<TxFicheCompte> fiches = LireFiches(s.Table);
        const auto nom = [](const TxFicheCompte& f) { return f.Nom.isEmpty() ? f.Code : f.Code + u' ' + f.Nom; };
        // The lines from debut up to fin are the main accounts of this table. fin is taken before
        // the deposit accounts are added, which keeps those out of the search for duplicates.
        const qsizetype debut = r.size();
        for (const TxFicheCompte& f : fiches)
            ajouter(s.Genre, Format(Traduire(QString::fromUtf8(s.Compte)), {nom(f)}), "COMPTE_COMPTABLE",
                    QString::number(f.Id), 1, f.Compte);
        const qsizetype fin = r.size();
        for (const TxFicheCompte& f : fiches)
            ajouter(s.Genre, Format(Traduire(QString::fromUtf8(s.Acompte)), {nom(f)}), "COMPTE_ACOMPTE",
                    QString::number(f.Id), 1, f.Acompte);

        // nombres counts the accounts as they would be after the change: the proposal for a listed
        // record, the present account for the others. With a length of 6, customers at 4110001 and
        // 4110002 would both become 411000, so that account counts 2 and both lines get the note.
        QSet<QString> listes;
        QHash<QString, int> nombres;
        for (qsizetype i = debut; i < fin; ++i) {
            listes.insert(r[i].Cle);
            ++nombres[r[i].ComptePropose.toUpper()];
        }
        // Records with a line are skipped because their future account is already counted; adding
        // the present one too would announce duplicates that the change removes.
        for (const TxFicheCompte& f : fiches)
            if (!f.Compte.isEmpty() && !listes.contains(QString::number(f.Id)))
                ++nombres[f.Compte.toUpper()];
        const QString note = Traduire(QString::fromUtf8(s.Doublon));
        // The note is added after any remark already there, so a cut account keeps its warning. It
        // informs only: the line stays ticked.
        for (qsizetype i = debut; i < fin; ++i)
            if (nombres.value(r[i].ComptePropose.toUpper()) > 1)
                r[i].Remarque = Rogner(r[i].Remarque + u' ' + note);
    }

    {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT CODE, COMPTE_TVA_COLLECTEE, COMPTE_TVA_DEDUCTIBLE FROM TVA ORDER BY CODE"));
        // The rates are held in memory because they are gone through twice, so that all the
        // collected VAT accounts are listed before the deductible ones.
        QVector<QStringList> tva;
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            tva.push_back({Rogner(q->Champ(0).Texte()), q->Champ(1).Texte(), q->Champ(2).Texte()});
        for (const QStringList& t : tva)
            ajouter("TVA", Format(Traduire("Taux de TVA %s : TVA collectée"), {t[0]}), "COMPTE_TVA_COLLECTEE", t[0], 1,
                    t[1]);
        for (const QStringList& t : tva)
            ajouter("TVA", Format(Traduire("Taux de TVA %s : TVA déductible"), {t[0]}), "COMPTE_TVA_DEDUCTIBLE", t[0],
                    1, t[2]);
    }

    {
        // COALESCE is needed because joining text with NULL gives NULL: a bank without a code
        // would otherwise lose its label too. The id ends the ordering so that banks with equal
        // labels keep a stable order.
        auto q = Connexion().Requete(QStringLiteral(
            "SELECT ID_BANQUE, TRIM(COALESCE(CODE, '') || ' ' || COALESCE(LIBELLE, '')) AS QUOI, COMPTE_COMPTABLE "
            "FROM BANQUES ORDER BY 2, 1"));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant())
            ajouter("BANQUE", Format(Traduire("Banque %s"), {Rogner(q->Champ(1).Texte())}), "COMPTE_COMPTABLE",
                    QString::number(q->Champ(0).Entier()), 1, q->Champ(2).Texte());
    }

    // One line stands for all the rows with the same account, with their number in Nombre. Such a
    // line has no key of its own: MettreALongueur finds the rows again by CompteActuel, which must
    // come back unaltered.
    for (size_t i = 0; i < std::size(SqlValeurs); ++i) {
        auto q = Connexion().Requete(QString::fromLatin1(SqlValeurs[i][2]));
        for (bool ok = q->Ouvrir(); ok; ok = q->Suivant()) {
            const int32_t nombre = q->Champ(1).Entier();
            ajouter(SqlValeurs[i][0], Format(Traduire(QString::fromUtf8(LibellesValeurs[i])), {nombre}),
                    SqlValeurs[i][1], QString(), nombre, q->Champ(0).Texte());
        }
    }

    // Options live in the preferences, not in a column, so the line is identified by its Cle.
    // Champ is a pointer to a member of TxOptionsComptables and reads the matching value from o.
    const TxOptionsComptables o = Lire();
    for (const TxCompteOption& c : ComptesOptions())
        ajouter("OPTION",
                Format(Traduire("Administration ▸ Comptabilité : %s"), {Traduire(QString::fromUtf8(c.LibelleListe))}),
                "", QString::fromLatin1(c.Cle), 1, o.*c.Champ);
    return r;
}

int32_t TxComptabilite::MettreALongueur(int32_t longueur, const QVector<TxCompteHorsLongueur>& lignes)
{
    if (longueur <= 0)
        return 0;
    // One unknown or refused line throws out of the block, so the lines before it are not kept on
    // their own.
    int32_t n = 0;
    Connexion().DansTransaction([&] {
        for (const TxCompteHorsLongueur& l : lignes) {
            if (!l.Coche)
                continue;
            const QString propose = Rogner(l.ComptePropose);
            const QString actuel = Rogner(l.CompteActuel);
            // A line whose account was put back to its present value is passed over before the
            // checks, so it can neither fail nor be counted.
            if (EgauxSansCasse(propose, actuel))
                continue;
            const QString libelle = l.Ou + QStringLiteral(" :");
            // The user may have edited the proposal since it was listed, so the length is applied
            // again, and the characters are checked on the result.
            const QString compte = ImposerLongueur(longueur, propose, libelle);
            const QString inconnue = Format(Traduire("Ligne inconnue : %s."), {l.Ou});
            ExigerCompteLisible(compte, libelle);
            if (Rogner(l.Genre).toUpper() == QLatin1String("OPTION")) {
                // The option is looked up among the known ones, and its own key is written rather
                // than the text handed back, so a line cannot create an arbitrary preference.
                const TxCompteOption* option = CompteOptionDeCle(l.Cle);
                if (!option)
                    throw EZov(inconnue);
                TxPreferences::Ecrire(QString::fromLatin1(option->Cle), compte);
            } else {
                const TxCible* cible = CibleDe(l.Genre, l.Colonne);
                if (!cible)
                    throw EZov(inconnue);
                QVariant cle;
                // Ids travel as text in the line; one that does not convert is refused, since
                // toInt would otherwise leave 0 as the key.
                if (cible->Cle == ccIdEntier) {
                    bool ok = false;
                    const int id = Rogner(l.Cle).toInt(&ok);
                    if (!ok)
                        throw EZov(inconnue);
                    cle = id;
                } else if (cible->Cle == ccCode) {
                    cle = Rogner(l.Cle);
                } else {
                    // The rows are found by the account they hold now, trimmed like the TRIM(...)
                    // in the statement.
                    cle = actuel;
                }
                Connexion().Executer(QString::fromLatin1(cible->Sql), {TexteOuNull(compte), cle});
            }
            // Counts lines, not rows: moving the sales account of 40 articles adds 1.
            ++n;
        }
    });
    return n;
}

} // namespace zov
